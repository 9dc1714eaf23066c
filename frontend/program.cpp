/*
 * Runs the program from the start-up window to the main window. Start shows the start-up window,
 * whose timer launches a sequence that builds the other windows, reads the settings into the
 * shared game state and the options dialog, and loads the top scores. The steps depend on that
 * order, as the settings are written into a dialog that must exist by then. A failed step does not
 * stop the sequence: it leaves a record, and the last one is reported at the end. The start-up
 * window's OK then hands over to the main window.
 */
#include "frontend/program.h"

#include "platform/numbers.h"
#include "records/settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

namespace frontend {

namespace {

std::string NotANumber(const char* key, const char* section, const std::filesystem::path& file)
{
    return "The setting \"" + std::string(key) + "\" in section \"" + section + "\" of " + file.string()
        + " is missing or is not a number.";
}

constexpr const char* kNoProgramFolder
    = "The program's folder could not be found, so the settings and the top scores can be neither read nor saved.";

// Lets the event loop handle what is pending, the start-up window's repaints
// among them.
void Yield()
{
    // Timer ticks and button clicks are handled in here too, so members may have changed when it
    // returns.
    QCoreApplication::processEvents();
}

} // namespace

std::string StartupReportText(const StartupFailure& failure)
{
    return "Error: " + std::to_string(failure.number) + "\n" + failure.description;
}

std::string StartupReportTitle(const StartupFailure& failure)
{
    return "Error: " + std::to_string(failure.number);
}

// The state and the pictures are held by reference and must outlive this object; the services are
// copied.
Program::Program(game::GameState& state, const game::Services& services, const assets::GamePictures& pictures)
    : m_state(state)
    , m_services(services)
    , m_pictures(pictures)
    , m_board(state, services.dialogs, pictures, services.programFolder)
{
}

Program::~Program()
{
    // The dialogs refer to the main window and its timer: they go first.
    m_ship.reset();
    m_options.reset();
    // The remaining members go in reverse order of declaration, so the main window, whose game
    // points to m_board, is destroyed before the board.
    m_how.reset();
}

void Program::Start()
{
    m_splash = std::make_unique<SplashWindow>(m_pictures);
    // The timer has been running since the window's constructor, but it fires only from the event
    // loop, so connecting now misses no tick. The window is also the context of these connections,
    // which end with it.
    QObject::connect(&m_splash->Timer1(), &QTimer::timeout, m_splash.get(), [this] { RunStartupSequence(); });
    QObject::connect(m_splash.get(), &SplashWindow::okClicked, m_splash.get(), [this] { splashOk(); });
    QObject::connect(m_splash.get(), &SplashWindow::exitClicked, m_splash.get(), [this] { splashExit(); });
    m_splash->show();
}

void Program::fail(std::int32_t number, std::string description)
{
    // Only the last failure of the sequence is kept and reported.
    m_failure = StartupFailure {number, std::move(description)};
}

void Program::RunStartupSequence()
{
    // The timer may fire again during a yield: the sequence runs once.
    if (m_sequenceStarted)
        return;
    // Set before the first Yield, or a tick handled inside it would pass the test above and run
    // the steps twice.
    m_sequenceStarted = true;
    auto status = [this](const char* text) {
        if (m_splash)
            m_splash->setStatus(QString::fromLatin1(text));
    };

    Yield();
    status("Loading Forms");
    createWindows();
    Yield();
    status("Reading Ini");
    readSettings();
    Yield();
    status("Reading Top Scores");
    readTopScores();
    Yield();
    status("Complete");
    if (m_splash) {
        // The buttons are enabled only now because splashOk uses m_main, which does not exist
        // before createWindows.
        m_splash->enableOk();
        m_splash->enableExit();
        m_splash->Timer1().stop();
    }
    // With an unreadable "sound" setting and a missing score file, the box reports number 3 alone.
    if (m_failure) {
        m_services.dialogs.message(StartupReportText(*m_failure), StartupReportTitle(*m_failure),
            platform::MessageIcon::Critical);
    }
}

void Program::createWindows()
{
    m_main = std::make_unique<game::MainWindow>(m_state, m_services, m_pictures);
    m_main->game().scores = &m_board;
    game::MainWindow* main = m_main.get();
    // m_ship, m_options and m_how are filled further down; the lambdas look them up when a signal
    // arrives, not here.
    QObject::connect(main, &game::MainWindow::newGameRequested, main, [this] { m_ship->show(); });
    QObject::connect(main, &game::MainWindow::optionsRequested, main, [this] { openOptions(); });
    QObject::connect(main, &game::MainWindow::highScoresRequested, main, [this] { m_board.ShowHighScores(); });
    QObject::connect(main, &game::MainWindow::howToPlayRequested, main, [this] { m_how->show(); });

    const std::filesystem::path settings = records::SettingsPath(m_services.programFolder);
    // The factory outlives this function, so it captures the path by value.
    m_options = std::make_unique<platform::WindowSlot<records::OptionsDialog>>(
        [this, settings] { return new records::OptionsDialog(m_main->game(), settings); });
    m_options->get();
    m_ship = std::make_unique<platform::WindowSlot<ShipDialog>>([this] { return new ShipDialog(m_state, *m_main); });
    m_ship->get();
    m_how = std::make_unique<platform::WindowSlot<HowToPlayWindow>>([this] { return new HowToPlayWindow(m_pictures); });
    m_how->get();
    m_about = std::make_unique<AboutWindow>();
}

void Program::readSettings()
{
    if (m_services.programFolder.empty()) {
        fail(kProgramFolderUnknown, kNoProgramFolder);
    } else {
        const std::filesystem::path file = records::SettingsPath(m_services.programFolder);
        // Each reading stands alone: a setting that does not convert keeps its
        // value and the next is read all the same.
        auto readFlag = [&](const char* key, bool& setting) {
            if (const auto value = platform::ToFlag(records::ReadIni("options", key, file)))
                setting = *value;
            else
                fail(kSettingUnreadable, NotANumber(key, "options", file));
        };
        readFlag("enemy", m_state.EnemyCollisions);
        readFlag("sound", m_state.SoundOn);
        readFlag("player", m_state.PlayerCollisions);
        if (const auto level = platform::ToInt16(records::ReadIni("level", "level", file)))
            m_state.StartLevel = *level;
        else
            fail(kSettingUnreadable, NotANumber("level", "Level", file));
    }

    // The dialog is filled from the game state, not from the file, so a setting that could not be
    // read shows the value the state already had.
    records::OptionsDialog& options = m_options->get();
    options.chkEnemy().setChecked(m_state.EnemyCollisions);
    options.chkSound().setChecked(m_state.SoundOn);
    options.chkPlayer().setChecked(m_state.PlayerCollisions);
    options.lblLevel().setText(QStringLiteral("Starting Level: %1").arg(m_state.StartLevel));
    // A level of 25 is kept in the state and shown in the label, while the bar refuses it and
    // failure 2 is recorded.
    if (!options.SetLevelBar(m_state.StartLevel)) {
        fail(kLevelNotShown, "The starting level " + std::to_string(m_state.StartLevel)
                + " lies outside the options dialog's range of 1 to 20.");
    }
}

void Program::readTopScores()
{
    if (m_services.programFolder.empty()) {
        fail(kProgramFolderUnknown, kNoProgramFolder);
        return;
    }
    // Any status other than the two tested below records nothing, so a failure from the settings
    // still stands.
    const records::ReadResult result = m_board.TryLoadHighScores();
    if (result.status == records::ReadStatus::Missing)
        fail(kTopScoresMissing, result.description);
    else if (result.status == records::ReadStatus::Unreadable)
        fail(kTopScoresUnreadable, result.description);
}

void Program::openOptions()
{
    // An open dialog only comes to the front, with the user's changes.
    if (records::OptionsDialog* open = m_options->peek(); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // Reached when there is no dialog yet or it is hidden, as after start-up.
    m_options->get().Open();
}

void Program::splashOk()
{
    m_splash->close();
    // This runs inside a click signal from the window's own button, so the deletion has to wait
    // for the event loop. Releasing the pointer first leaves m_splash null and keeps the window
    // from being deleted twice.
    m_splash.release()->deleteLater();
    m_main->show();
}

void Program::splashExit()
{
    m_splash->close();
    // This only asks the event loop to return; m_splash still owns the window and deletes it with
    // the Program.
    QCoreApplication::exit(0);
}

} // namespace frontend
