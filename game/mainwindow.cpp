#include "game/mainwindow.h"

#include "game/drawing.h"
#include "game/startgame.h"
#include "game/tick.h"
#include "platform/surfaceview.h"
#include "platform/windowframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace game {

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
    , m_game(std::make_unique<Game>(Game {state, services, *m_tmrGame, pictures, {}}))
{
    setWindowTitle("Morvella");

    m_client = new ClientArea(this);
    setCentralWidget(m_client);
    buildMenus();

    m_picField = new platform::SurfaceView(m_game->screen.picField, platform::SurfaceView::Border::Sunken, m_client);
    m_picField->setObjectName("picField");
    m_picField->setGeometry(8, 7, kFieldWidth + 4, kFieldHeight + 4);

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

void MainWindow::StartGame()
{
    game::StartGame(*m_game);
}

void MainWindow::onGameTimer()
{
    // A modal box opened inside a tick runs its own event loop, in which the
    // timer goes on firing: those events are dropped, never run as a tick
    // inside the tick.
    if (m_inTick)
        return;
    m_inTick = true;
    Tick(*m_game);
    m_inTick = false;
    showFrame();
}

void MainWindow::showFrame()
{
    m_picField->update();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program at once; no other window's
    // closing steps run and nothing is written.
    event->accept();
    QCoreApplication::quit();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* where = screen())
            move(where->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
}

} // namespace game
