#include "records/optionsdialog.h"

#include "game/sound.h"
#include "platform/widgets.h"
#include "records/settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace records {

namespace {

QCheckBox* AddCheckBox(QWidget* parent, const char* name, const QString& caption, QRect place, bool ticked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setChecked(ticked);
    return box;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

QString LevelCaption(int level)
{
    return QStringLiteral("Starting Level: ") + QString::number(level);
}

bool IsBarLevel(int value)
{
    return value >= kMinLevel && value <= kMaxLevel;
}

} // namespace

OptionsDialog::OptionsDialog(game::Game& game, std::filesystem::path settingsFile, QWidget* parent)
    : QDialog(parent, platform::kDialogNoControlBox)
    , m_game(game)
    , m_settingsFile(std::move(settingsFile))
{
    setObjectName("frmOptions");
    setWindowTitle("Options");
    platform::SetFixedClientSize(*this, kOptionsClientWidth, kOptionsClientHeight);

    m_chkSound = AddCheckBox(this, "chkSound", "Play Sounds", {8, 15, 196, 18}, true);
    m_chkEnemy = AddCheckBox(this, "chkEnemy", "Enemy Collisions (Not Recomended)", {8, 36, 211, 18}, false);
    m_chkPlayer = AddCheckBox(this, "chkPlayer", "Player - Enemy Collisions", {8, 56, 185, 17}, true);

    m_lblLevel = new QLabel("Starting Level", this);
    m_lblLevel->setObjectName("lblLevel");
    // It shows a level read from the file.
    m_lblLevel->setTextFormat(Qt::PlainText);
    m_lblLevel->setGeometry(9, 83, 210, 21);
    m_lblLevel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_lvlScroll = new QScrollBar(Qt::Horizontal, this);
    m_lvlScroll->setObjectName("lvlScroll");
    m_lvlScroll->setGeometry(9, 101, 214, 14);
    m_lvlScroll->setRange(kMinLevel, kMaxLevel);
    m_lvlScroll->setSingleStep(1);
    m_lvlScroll->setPageStep(1);
    m_lvlScroll->setValue(kMinLevel);
    // A scroll bar that takes the focus by Tab and by click, like the others here.
    m_lvlScroll->setFocusPolicy(Qt::StrongFocus);

    platform::AddEtchedSeparator(this, 0, 5, 222, 120, 6, 223);

    m_cmdOk = AddButton(this, "cmdOk", "&Ok", {103, 130, 58, 26});
    m_cmdOk->setDefault(true);
    m_command1 = AddButton(this, "Command1", "&Cancel", {165, 130, 58, 26});

    setTabOrder(m_chkSound, m_chkEnemy);
    setTabOrder(m_chkEnemy, m_cmdOk);
    setTabOrder(m_cmdOk, m_command1);
    setTabOrder(m_command1, m_lvlScroll);
    setTabOrder(m_lvlScroll, m_chkPlayer);
    m_chkSound->setFocus();

    // Change and Scroll: the label follows the thumb while it is dragged.
    connect(m_lvlScroll, &QScrollBar::valueChanged, this, &OptionsDialog::showLevel);
    connect(m_lvlScroll, &QScrollBar::sliderMoved, this, &OptionsDialog::showLevel);
    connect(m_cmdOk, &QPushButton::clicked, this, &OptionsDialog::cmdOkClick);
    // The cancel button; Esc rejects the dialog the same way.
    connect(m_command1, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::Open()
{
    // Pause a running game. One already paused by "&Pause" stays the main
    // window's to resume.
    if (!m_game.state.Paused && m_game.tmrGame.isEnabled()) {
        m_game.state.Paused = true;
        m_pausedByOptions = true;
        m_game.tmrGame.setEnabled(false);
    }

    m_chkEnemy->setChecked(m_game.state.EnemyCollisions);
    m_chkSound->setChecked(m_game.state.SoundOn);
    m_chkPlayer->setChecked(m_game.state.PlayerCollisions);
    // 0 on a first run, or a hand-edited level, cannot stand on the bar.
    SetLevelBar(IsBarLevel(m_game.state.StartLevel) ? m_game.state.StartLevel : kMinLevel);
    // Last, so that the label shows the level also when the bar cannot.
    m_lblLevel->setText(LevelCaption(m_game.state.StartLevel));

    show();
    raise();
    activateWindow();
}

bool OptionsDialog::SetLevelBar(int value)
{
    if (!IsBarLevel(value))
        return false;
    m_lvlScroll->setValue(value);
    return true;
}

void OptionsDialog::showLevel(int value)
{
    m_lblLevel->setText(LevelCaption(value));
}

void OptionsDialog::cmdOkClick()
{
    game::SetSoundOn(m_game, m_chkSound->isChecked());
    m_game.state.EnemyCollisions = m_chkEnemy->isChecked();
    m_game.state.StartLevel = static_cast<std::int16_t>(m_lvlScroll->value());
    m_game.state.PlayerCollisions = m_chkPlayer->isChecked();
    // A failed write goes unnoticed: the settings hold for this run, and the
    // next run reads what the file still holds.
    WriteSettings(m_chkSound->isChecked(), m_chkEnemy->isChecked(), m_chkPlayer->isChecked(), m_lvlScroll->value(),
        m_settingsFile);
    accept();
}

void OptionsDialog::done(int result)
{
    // Every closing ends here, once: the buttons, Esc and a close request.
    // Destroying the dialog, as the end of the program does, does not.
    // The pause command may have toggled the game meanwhile; that is not
    // looked at. But a game started by "&New Game" while the dialog was open
    // may have ended since: a finished game never ticks again.
    if (m_pausedByOptions) {
        if (game::GameInProgress(m_game))
            m_game.tmrGame.setEnabled(true);
        m_game.state.Paused = false;
        m_pausedByOptions = false;
    }
    QDialog::done(result);
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    // Where the window system puts a new window; QDialog would centre it.
    QWidget::showEvent(event);
}

} // namespace records
