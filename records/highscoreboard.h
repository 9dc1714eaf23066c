#pragma once

// The top-ten table's side of the program: it loads TopScores.dat into the
// table and into the high-score window frmHigh, which it owns, enters a
// finished game, and carries out the window's "Clear Scores".
//
// Loading has a read phase and a fill phase. A fill that finds no window
// creates it, hidden, and the window's Load then runs a complete load of its
// own into the window being created (which counts as existing from then on),
// before the outer fill goes on: the file is read twice, and the rows end up
// with its contents either way.

#include "assets/pictures.h"
#include "game/gamestate.h"
#include "game/scorekeeper.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "records/highscores.h"
#include "records/highscorewindow.h"

#include <filesystem>

namespace records {

class HighScoreBoard : public game::ScoreKeeper {
public:
    // pictures.picBack is the window's backdrop; it must outlive the board.
    HighScoreBoard(game::GameState& state, platform::Dialogs& dialogs, const assets::GamePictures& pictures,
        std::filesystem::path programFolder);
    // Destroys the window, if it exists; run it while the QApplication lives.
    ~HighScoreBoard() override;
    HighScoreBoard(const HighScoreBoard&) = delete;
    HighScoreBoard& operator=(const HighScoreBoard&) = delete;

    // LoadHighScores with its outcome, for the start-up sequence, which
    // reports a failure: a missing or unreadable file stops the load before
    // the fill phase, so no label is filled and no window is created.
    ReadResult TryLoadHighScores();

    // The game-over step's calls. A failed load is passed over; a failed
    // write of a new entry is told to the player (the table keeps the entry).
    void AddHighScore() override;
    void LoadHighScores() override;
    // Modeless; a window that does not exist is created first (its Load reads
    // the file), a hidden one is only shown, a visible one comes to the front.
    void ShowHighScores() override;

    // Null while the window does not exist (before its creation, and after
    // "&Ok" has destroyed it).
    HighScoreWindow* window() const;
    bool windowExists() const { return window() != nullptr; }

protected:
    // The read phase's access to the file; a test counts the reads.
    virtual ReadResult readTopScores(HighScoreTable& table);

private:
    void onWindowLoad(HighScoreWindow& window);
    void onClearScores();
    void fill(HighScoreWindow& window) const;
    std::filesystem::path topScoresFile() const { return TopScoresPath(m_folder); }

    game::GameState& m_state;
    platform::Dialogs& m_dialogs;
    const assets::GamePictures& m_pictures;
    std::filesystem::path m_folder;
    platform::WindowSlot<HighScoreWindow> m_frmHigh;
    // The window whose Load is running: it exists before the slot holds it.
    HighScoreWindow* m_loading = nullptr;
};

} // namespace records
