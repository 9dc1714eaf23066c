#pragma once

// The game's main window: the play field, the heads-up column, the menus and
// the game timer. It only lays out its controls and wires them; the game's
// procedures work on the Game it owns.

#include "game/game.h"
#include "platform/surface.h"
#include "platform/timer.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QGroupBox;
class QLabel;

namespace platform {
class SurfaceView;
}

namespace game {

// The shield ring: an oval outline inscribed in its box, one pixel wide, not filled.
class OvalShape final : public QWidget {
    Q_OBJECT
public:
    explicit OvalShape(QWidget* parent);
    void setBorderColour(std::uint32_t bbggrr);
    std::uint32_t borderColour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t m_colour = 0x00FF00;
};

inline constexpr int kClientWidth = 562;
inline constexpr int kClientHeight = 507;
inline constexpr int kTickIntervalMs = 20;

// The client area with its kept image: what is painted on it stays behind
// the controls.
class ClientArea final : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget* parent);
    platform::Surface& image() { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Surface m_image;
};

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(GameState& state, const Services& services, const assets::GamePictures& pictures);
    ~MainWindow() override;

    // Starts a game for the current ShipType.
    void StartGame();

    Game& game() { return *m_game; }
    platform::Timer& tmrGame() { return m_game->tmrGame; }
    ClientArea& clientArea() { return *m_client; }

signals:
    void newGameRequested();
    void optionsRequested();
    void highScoresRequested();
    void howToPlayRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildHeadsUp();
    void placeShipIcon();
    void onGameTimer();
    void showFrame();

    std::unique_ptr<platform::Timer> m_tmrGame;
    std::unique_ptr<Game> m_game;
    ClientArea* m_client = nullptr;
    platform::SurfaceView* m_picField = nullptr;
    QGroupBox* m_frame1 = nullptr;
    OvalShape* m_shpShield = nullptr;
    platform::SurfaceView* m_picShields = nullptr;
    QLabel* m_lblShields = nullptr;
    QLabel* m_label3 = nullptr;
    platform::SurfaceView* m_picShots = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_lblLevel = nullptr;
    bool m_inTick = false;
    bool m_centred = false;
};

} // namespace game
