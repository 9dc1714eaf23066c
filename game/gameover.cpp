#include "game/gameover.h"

#include "game/explosions.h"
#include "game/scorekeeper.h"

namespace game {

std::string GameOverMessage(std::int32_t score)
{
    return "Game Over - Your Score Was: " + std::to_string(score) + "\nThank you for playing.";
}

void GameOver(Game& g)
{
    // Marked before the first box opens, so nothing that runs while the
    // boxes are up can end this game a second time.
    if (g.GameOverDone)
        return;
    g.GameOverDone = true;

    StartExplosion(g, g.state.Player.X, g.state.Player.Y);
    g.services.dialogs.message(GameOverMessage(g.state.Score), "Morvella", platform::MessageIcon::None);
    g.tmrGame.setEnabled(false);
    if (g.scores) {
        g.scores->AddHighScore();
        g.scores->LoadHighScores();
        g.scores->ShowHighScores();
    }
}

} // namespace game
