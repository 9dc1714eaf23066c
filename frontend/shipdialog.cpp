#include "frontend/shipdialog.h"

#include "assets/dialogpictures.h"
#include "frontend/textbox.h"
#include "game/gamestate.h"
#include "game/mainwindow.h"
#include "platform/widgets.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>

namespace frontend {

namespace {

constexpr auto kLineEnd = "\r\n";

// The dialog's own texts. Their figures match the ship table, but they are
// written out, not worked out, and keep their author's spelling.
struct ShipText {
    std::array<const char*, 5> figures;
    const char* details;
};

constexpr std::array<ShipText, 3> kShipTexts {{
    {{"Ship Name: Executioner", "Speed: 10", "Hull: 2500", "Shields: 500", "Shots: 20"},
        "Details: This is a good ship. It is basicly in the middle of two extremes. It has a descent ammount of "
        "shielding and speed."},
    {{"Ship Name: Dreadnaut", "Speed: 3", "Hull: 5000", "Shields: 1000", "Shots: 40"},
        "Details: This is a dreadnaught class ship. It is extremly slow but heavily armed and it can take a beating."},
    {{"Ship Name: Speeder", "Speed: 12", "Hull: 1500", "Shields: 250", "Shots: 10"},
        "Details: This is a small extremly fast ship. It's lightly armed and armored though so it's pilot must be "
        "quick and rely on the ships small size to avoid enemies"},
}};

constexpr std::array<const char*, 5> kTemplate {"Ship Name: ", "Speed: ", "Hull: ", "Shields: ", "Shots: "};

QString JoinLines(const std::array<const char*, 5>& lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromLatin1(line);
    return list.join(QLatin1String(kLineEnd));
}

// The buttons stand in screen order "Ship 1", "Ship 2", "Ship 3", which is
// ship types 2, 0, 1.
struct ButtonPlace {
    const char* caption;
    int left;
};
constexpr std::array<ButtonPlace, 3> kButtonPlaces {{{"Ship 2", 144}, {"Ship 3", 279}, {"Ship 1", 8}}};

// The classic picture button keeps its caption at the bottom whatever the
// picture's size. A tool button centres picture and caption together, so each
// picture goes into a transparent band as tall as the tallest ship, and the
// three captions line up.
constexpr int kPictureBand = 64;

QPixmap InBand(const QImage& picture)
{
    QImage band(picture.width(), kPictureBand, QImage::Format_ARGB32);
    band.fill(Qt::transparent);
    QPainter painter(&band);
    painter.drawImage(0, (kPictureBand - picture.height()) / 2, picture);
    painter.end();
    return QPixmap::fromImage(band);
}

} // namespace

ShipDialog::ShipDialog(game::GameState& state, game::MainWindow& mainWindow, QWidget* parent)
    : DialogWithoutCancel(parent, platform::kDialogNoControlBox)
    , m_state(state)
    , m_mainWindow(mainWindow)
{
    setWindowTitle(QStringLiteral("Choose Your Ship"));
    setFont(platform::SansFont(platform::kDefaultPointSize));

    for (int type = 0; type < 3; ++type) {
        const ButtonPlace& place = kButtonPlaces[static_cast<std::size_t>(type)];
        const QImage picture = assets::ShipPicture(type);
        auto* button = new QToolButton(this);
        button->setObjectName(platform::ArrayName("optShip", type));
        button->setGeometry(place.left, 7, 129, 97);
        button->setText(QString::fromLatin1(place.caption));
        button->setIcon(InBand(picture));
        button->setIconSize({picture.width(), kPictureBand});
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QToolButton::clicked, this, [this, type] { optShipClick(type); });
        m_optShip[static_cast<std::size_t>(type)] = button;
    }

    m_lblInfo = new TextBox(this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setGeometry(8, 112, 401, 73);

    platform::AddEtchedSeparator(this, 0, 8, 401, 192, 9, 405);

    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(347, 201, 62, 30);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);

    auto* command1 = new QPushButton(QStringLiteral("&Ok"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(279, 201, 62, 30);
    command1->setDefault(true);
    connect(command1, &QPushButton::clicked, this, &ShipDialog::command1Click);

    const std::array<QWidget*, 6> focusOrder {m_optShip[0], m_optShip[1], m_lblInfo, cmdCancel, command1, m_optShip[2]};
    for (std::size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
    m_optShip[0]->setFocus();

    // Load: the empty template.
    m_lblInfo->setText(JoinLines(kTemplate));

    platform::SetFixedClientSize(*this, 419, 239);
    platform::CentreOnScreen(*this);
}

QString ShipDialog::infoText() const
{
    return m_lblInfo->text();
}

void ShipDialog::optShipClick(int index)
{
    // The three buttons are one group: the chosen one stays pressed in, the
    // others come out. A QButtonGroup would do this too, but it makes the
    // group a single tab stop, and each button has its own place in the tab order.
    for (int type = 0; type < 3; ++type)
        m_optShip[static_cast<std::size_t>(type)]->setChecked(type == index);
    const ShipText& ship = kShipTexts[static_cast<std::size_t>(index)];
    m_lblInfo->setText(JoinLines(ship.figures) + kLineEnd + kLineEnd + QString::fromLatin1(ship.details));
}

void ShipDialog::command1Click()
{
    // With no button chosen the Speeder flies.
    m_state.ShipType = m_optShip[0]->isChecked() ? 0 : m_optShip[1]->isChecked() ? 1 : 2;
    // Closing only schedules the deletion, so the main window is still ours to call.
    close();
    m_mainWindow.StartGame();
}

} // namespace frontend
