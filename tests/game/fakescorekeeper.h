#pragma once

#include "game/scorekeeper.h"

#include <string>
#include <vector>

namespace testing_support {

// Records what the game-over step asks of the top-ten table.
class FakeScoreKeeper final : public game::ScoreKeeper {
public:
    void AddHighScore() override { calls.push_back("AddHighScore"); }
    void LoadHighScores() override { calls.push_back("LoadHighScores"); }
    void ShowHighScores() override { calls.push_back("ShowHighScores"); }
    std::vector<std::string> calls;
};

} // namespace testing_support
