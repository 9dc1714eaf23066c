#pragma once

// The program's windows and how they meet. At start only the start-up window
// shows; its sequence creates every other window hidden, reads the settings
// and the top scores, and then offers OK, which shows the main window.

#include "assets/pictures.h"
#include "frontend/aboutwindow.h"
#include "frontend/howtoplay.h"
#include "frontend/shipdialog.h"
#include "frontend/splashwindow.h"
#include "game/game.h"
#include "game/mainwindow.h"
#include "records/highscoreboard.h"
#include "records/optionsdialog.h"
#include "platform/widgets.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace frontend {

// A step of the start-up sequence that failed; the last one is reported.
struct StartupFailure {
    std::int32_t number;
    std::string description;
    bool operator==(const StartupFailure&) const = default;
};

// The numbers that each kind of failure carries.
inline constexpr std::int32_t kSettingUnreadable = 1;  // a setting missing or no number
inline constexpr std::int32_t kLevelNotShown = 2;      // the scroll bar refuses the starting level
inline constexpr std::int32_t kTopScoresMissing = 3;
inline constexpr std::int32_t kTopScoresUnreadable = 4;
inline constexpr std::int32_t kProgramFolderUnknown = 5; // neither file can be read or saved

// The report of the last failure: text and title of the critical box.
std::string StartupReportText(const StartupFailure& failure);
std::string StartupReportTitle(const StartupFailure& failure);

class Program {
public:
    Program(game::GameState& state, const game::Services& services, const assets::GamePictures& pictures);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the start-up window; its timer runs the start-up sequence.
    void Start();
    // The start-up sequence, run once however often it is called.
    void RunStartupSequence();

    SplashWindow* splash() const { return m_splash.get(); }
    game::MainWindow* mainWindow() const { return m_main.get(); }
    records::OptionsDialog* options() const { return m_options ? m_options->peek() : nullptr; }
    ShipDialog* shipDialog() const { return m_ship ? m_ship->peek() : nullptr; }
    HowToPlayWindow* howToPlay() const { return m_how ? m_how->peek() : nullptr; }
    AboutWindow* about() const { return m_about.get(); }
    records::HighScoreBoard& highScores() { return m_board; }
    const std::optional<StartupFailure>& lastFailure() const { return m_failure; }

private:
    void createWindows();
    void readSettings();
    void readTopScores();
    void fail(std::int32_t number, std::string description);
    void openOptions();
    void splashOk();
    void splashExit();

    game::GameState& m_state;
    game::Services m_services;
    const assets::GamePictures& m_pictures;
    records::HighScoreBoard m_board;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<game::MainWindow> m_main;
    std::unique_ptr<platform::WindowSlot<records::OptionsDialog>> m_options;
    std::unique_ptr<platform::WindowSlot<ShipDialog>> m_ship;
    std::unique_ptr<platform::WindowSlot<HowToPlayWindow>> m_how;
    std::unique_ptr<AboutWindow> m_about;
    bool m_sequenceStarted = false;
    std::optional<StartupFailure> m_failure;
};

} // namespace frontend
