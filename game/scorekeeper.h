#pragma once

// Where the game-over step hands the finished game: the top-ten table, its
// file and its window. The game knows only this interface.

namespace game {

class ScoreKeeper {
public:
    virtual ~ScoreKeeper() = default;
    // Enters Score at CurrentLevel into the table when it beats an entry,
    // asking the player's name, and writes the top-scores file.
    virtual void AddHighScore() = 0;
    // Reads the top-scores file back into the table and the high-score window.
    virtual void LoadHighScores() = 0;
    // Shows the high-score window modeless, creating it first when needed.
    virtual void ShowHighScores() = 0;
};

} // namespace game
