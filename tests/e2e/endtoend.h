#pragma once

// The fixture of the end-to-end tests: an X server of its own, the game in a
// program folder of its own, and the steps that take the game to its main
// window and look at the main window's client area.

#include "tests/e2e/xsession.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

namespace e2e {

// A top-scores file as "Clear Scores" writes it.
extern const char* const kCleared;

void Pause(std::chrono::milliseconds ms);

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override;

    std::filesystem::path file(const char* name) const { return folder.path() / name; }

    // Settings and top scores that the start-up reads without a complaint.
    void writeGoodFiles();

    // Starts the game and takes it past the start-up window to the main window.
    QString startToMainWindow(bool expectErrorBox);
    // Presses "&OK" in the start-up window once it is enabled, and returns
    // the main window.
    QString passSplash(const QString& splash);

    // The main window, told from the other windows titled "Morvella" (the
    // start-up window, the game-over box) by its width.
    std::optional<QString> mainWindow(std::chrono::milliseconds timeout) const;

    // Where the client area starts inside the main window: below the menu
    // bar, found by the play field's sunken border at (8, 7) of the client
    // area, grey on its top edge.
    int clientTop(const QImage& main) const;

    QImage playField(const QString& main) const;

    // A window titled "Morvella" other than the main window, such as a
    // message box, if one is there.
    std::optional<QString> otherWindow(const QString& main) const;
    // Flies the ship to and fro, half a second each way, until such a window
    // (the game over) comes or timeout has passed; afterSweep runs after each way.
    std::optional<QString> flyUntilOtherWindow(const QString& main, std::chrono::milliseconds timeout,
        const std::function<void()>& afterSweep = {}) const;

    void newGame(const QString& main, int shipButtonLeft);
    // A new game of the Speeder, the weakest hull, flown into the enemies
    // until it is over; confirms the game-over box and returns the name
    // prompt that follows, if one comes.
    std::optional<QString> playToTheNamePrompt(const QString& main);

    // File > Exit ends the program within `within` of the moment it is
    // chosen, and it printed nothing. The program's own end is when it lets
    // go of the display, the last thing its main() does; what follows (the
    // runtime's teardown, a sanitizer's leak check) has only to end.
    void expectCleanExit(const QString& main, Game& which, std::chrono::milliseconds within = std::chrono::seconds(3));
    void expectCleanExit(const QString& main) { expectCleanExit(main, game); }

    XServer x;
    testing_support::TempFolder folder;
    Game game {x, folder.path()};
};

// The panel of remaining shots, cut out of a screenshot of the main window.
QImage ShotsPanel(const QImage& main, int clientTop);
// Red pixels in the shots panel: the shot icons are red balls.
int RedInShotsPanel(const QImage& main, int clientTop);
// The shots left in the magazine, counted from the icons of the shots panel.
int ShotsInPanel(const QImage& main, int clientTop);

} // namespace e2e
