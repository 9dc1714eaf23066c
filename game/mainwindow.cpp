#include "game/mainwindow.h"

#include "game/drawing.h"
#include "game/headsup.h"
#include "game/startgame.h"
#include "game/tick.h"
#include "platform/surfaceview.h"
#include "platform/widgets.h"
#include "platform/windowframe.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>

namespace game {

namespace {

void SetTextColour(QWidget& widget, std::uint32_t bbggrr)
{
    const QColor colour = platform::BgrColour(bbggrr);
    if (widget.palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

// A heads-up frame: a black box with its caption in light blue set into the
// top of an etched border, the way a classic frame draws it, so that the
// border runs above the frame's contents rather than through them.
class HeadsUpFrame final : public QGroupBox {
public:
    HeadsUpFrame(const QString& caption, QWidget* parent)
        : QGroupBox(caption, parent)
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, platform::BgrColour(0xFFC0C0));
        setPalette(palette);
        setStyleSheet(QStringLiteral(
            "QGroupBox { border: 2px groove #808080; margin-top: 6px; }"
            "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 7px; padding: 0 2px; }"));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(rect(), Qt::black);
        QGroupBox::paintEvent(event);
    }
};

QGroupBox* AddFrame(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* frame = new HeadsUpFrame(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(place);
    return frame;
}

QLabel* AddLabel(QWidget* frame, const char* name, QRect place, double pointSize, Qt::Alignment alignment,
    std::uint32_t colour, const QString& text = {})
{
    auto* label = new QLabel(text, frame);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setFont(platform::SansFont(pointSize));
    label->setAlignment(alignment | Qt::AlignTop);
    SetTextColour(*label, colour);
    return label;
}

void SetText(QLabel& label, const std::string& text)
{
    // QLabel repaints only when the text really changes.
    label.setText(QString::fromStdString(text));
}

} // namespace

OvalShape::OvalShape(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OvalShape::setBorderColour(std::uint32_t bbggrr)
{
    if (bbggrr == m_colour)
        return;
    m_colour = bbggrr;
    update();
}

void OvalShape::paintEvent(QPaintEvent*)
{
    // Not antialiased: every pixel of the outline is the band's colour.
    // An aliased outline of a rectangle covers one pixel more than its width
    // and height, so the box shrinks by one to stay inscribed.
    QPainter painter(this);
    painter.setPen(QPen(platform::BgrColour(m_colour), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

ClientArea::ClientArea(QWidget* parent)
    : QWidget(parent)
    , m_image(kClientWidth, kClientHeight, platform::kBlack)
{
    setObjectName("clientArea");
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), platform::asImage(m_image));
}

MainWindow::MainWindow(GameState& state, const Services& services, const assets::GamePictures& pictures)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_tmrGame(std::make_unique<platform::QtTimer>(kTickIntervalMs, [this] { onGameTimer(); }))
    , m_game(std::make_unique<Game>(state, services, *m_tmrGame, pictures))
{
    setWindowTitle("Morvella");

    m_client = new ClientArea(this);
    setCentralWidget(m_client);
    buildMenus();

    m_picField = new platform::SurfaceView(m_game->screen.picField, platform::SurfaceView::Border::Sunken, m_client);
    m_picField->setObjectName("picField");
    m_picField->setGeometry(8, 7, kFieldWidth + 4, kFieldHeight + 4);

    buildHeadsUp();

    // The backdrop goes onto the kept image before the window is first shown.
    TileBackground(m_client->image(), platform::outerSize({kClientWidth, kClientHeight}, true), pictures.picBack);

    // The user cannot resize the window.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        return action;
    };

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File");
    connect(addItem(file, "new", "&New Game", QKeySequence("Ctrl+N")), &QAction::triggered, this, &MainWindow::newGameRequested);
    connect(addItem(file, "options", "&Options", QKeySequence("Ctrl+O")), &QAction::triggered, this, &MainWindow::optionsRequested);
    file->addSeparator()->setObjectName("bar0");
    connect(addItem(file, "pause", "&Pause", QKeySequence(Qt::Key_F3)), &QAction::triggered, this, [this] { PauseCommand(*m_game); });
    file->addSeparator()->setObjectName("bar3");
    connect(addItem(file, "high", "&High Scores", {}), &QAction::triggered, this, &MainWindow::highScoresRequested);
    file->addSeparator()->setObjectName("bar1");
    connect(addItem(file, "exit", "&Exit", {}), &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu("Help");
    help->setObjectName("help");
    // "&Readme" and "&About" are there to be seen; they do nothing.
    addItem(help, "readme", "&Readme", QKeySequence("Ctrl+R"));
    connect(addItem(help, "how", "&How To Play", {}), &QAction::triggered, this, &MainWindow::howToPlayRequested);
    help->addSeparator()->setObjectName("bar5");
    addItem(help, "about", "&About", QKeySequence("Ctrl+A"));
}

void MainWindow::buildHeadsUp()
{
    const auto centred = Qt::AlignHCenter;
    const std::uint32_t green = 0x00FF00;

    m_frame1 = AddFrame(m_client, "Frame1", "Shields", {423, 7, 136, 215});
    // Drawn first, so the ship icon and the texts lie over the ring.
    m_shpShield = new OvalShape(m_frame1);
    m_shpShield->setObjectName("ShpShield");
    m_shpShield->setGeometry(6, 33, 125, 132);
    m_lblShields = AddLabel(m_frame1, "lblShields", {20, 130, 99, 21}, 13.5, centred, green);
    AddLabel(m_frame1, "Label2", {10, 168, 106, 16}, platform::kDefaultPointSize, Qt::AlignLeft, 0xFFC0C0, "Hull:");
    m_label3 = AddLabel(m_frame1, "Label3", {8, 184, 125, 25}, 13.5, centred, green);
    m_picShields = new platform::SurfaceView(m_game->screen.picShields, platform::SurfaceView::Border::None, m_frame1);
    m_picShields->setObjectName("picShields");
    placeShipIcon();

    QGroupBox* frame2 = AddFrame(m_client, "Frame2", "Shots", {424, 228, 135, 66});
    m_picShots = new platform::SurfaceView(m_game->screen.PicShots, platform::SurfaceView::Border::None, frame2);
    m_picShots->setObjectName("PicShots");
    m_picShots->setGeometry(15, 16, 111, 44);

    QGroupBox* frame3 = AddFrame(m_client, "Frame3", "Score", {425, 299, 135, 60});
    m_label4 = AddLabel(frame3, "Label4", {8, 19, 123, 27}, 18, centred, green);

    QGroupBox* frame4 = AddFrame(m_client, "Frame4", "Current Level", {425, 365, 135, 60});
    m_lblLevel = AddLabel(frame4, "lblLevel", {7, 20, 123, 27}, 18, centred, green);
}

void MainWindow::placeShipIcon()
{
    const BoxPlace& place = m_game->screen.picShieldsPlace;
    m_picShields->setGeometry(place.left, place.top, place.width, place.height);
    m_picShields->update();
}

void MainWindow::StartGame()
{
    game::StartGame(*m_game);
    placeShipIcon();
}

void MainWindow::onGameTimer()
{
    // A modal box opened inside a tick runs its own event loop. No tick may
    // run inside the tick: Qt holds back a timer whose event is still being
    // handled, and this guard keeps it so whatever the event dispatcher does.
    if (m_inTick)
        return;
    m_inTick = true;
    Tick(*m_game);
    m_inTick = false;
    showFrame();
}

void MainWindow::showFrame()
{
    m_picField->showFrame();
    m_picShields->refresh();
    m_picShots->refresh();
    const HeadsUp& hud = m_game->hud;
    m_shpShield->setBorderColour(hud.ringColour);
    SetTextColour(*m_lblShields, hud.shieldsTextColour);
    SetText(*m_lblShields, hud.lblShields);
    SetText(*m_label3, hud.Label3);
    SetText(*m_label4, hud.Label4);
    SetText(*m_lblLevel, hud.lblLevel);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program at once; no other window's
    // closing steps run and nothing is written.
    event->accept();
    QCoreApplication::exit(0);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        platform::CentreOnScreen(*this);
    }
}

} // namespace game
