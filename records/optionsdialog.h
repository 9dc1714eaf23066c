#pragma once

// frmOptions: the four settings. Every opening pauses a running game and
// shows the settings as they are held at that moment; closing, by "&Ok",
// "&Cancel", Esc or a close request, resumes the game if this dialog paused
// it, whatever the pause command did meanwhile, but never a game that has
// ended meanwhile. "&Ok" stores the four settings and writes
// the settings file. The dialog is destroyed when it closes: the app holds it
// in a WindowSlot and creates it afresh.

#include "game/game.h"

#include <QDialog>

#include <filesystem>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace records {

inline constexpr int kOptionsClientWidth = 228;
inline constexpr int kOptionsClientHeight = 166;
inline constexpr int kMinLevel = 1;
inline constexpr int kMaxLevel = 20;

class OptionsDialog final : public QDialog {
    Q_OBJECT
public:
    // Creating the dialog is no opening: it pauses nothing and shows the
    // controls' design values until Open or the start-up sequence sets them.
    // The game's state and timer are those it pauses and resumes.
    OptionsDialog(game::Game& game, std::filesystem::path settingsFile, QWidget* parent = nullptr);

    // The opening: pause, fill the controls from the settings, show modeless.
    // Only for a dialog that is not open; an open one is only raised.
    void Open();

    // True while the game is paused by this dialog.
    bool PausedByOptions() const { return m_pausedByOptions; }

    // The controls, which the start-up sequence sets on the hidden dialog.
    QCheckBox& chkSound() { return *m_chkSound; }
    QCheckBox& chkEnemy() { return *m_chkEnemy; }
    QCheckBox& chkPlayer() { return *m_chkPlayer; }
    QLabel& lblLevel() { return *m_lblLevel; }
    QScrollBar& lvlScroll() { return *m_lvlScroll; }
    QPushButton& cmdOk() { return *m_cmdOk; }
    QPushButton& Command1() { return *m_command1; }

    // Puts the scroll bar at value, whose change handler writes the label.
    // The bar takes only 1 to 20: any other value is refused (false) and the
    // bar keeps its value.
    bool SetLevelBar(int value);

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void showLevel(int value);
    void cmdOkClick();

    game::Game& m_game; // its state, and tmrGame, which this dialog pauses and resumes
    std::filesystem::path m_settingsFile;
    bool m_pausedByOptions = false;

    QCheckBox* m_chkSound = nullptr;
    QCheckBox* m_chkEnemy = nullptr;
    QCheckBox* m_chkPlayer = nullptr;
    QLabel* m_lblLevel = nullptr;
    QScrollBar* m_lvlScroll = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_command1 = nullptr;
};

} // namespace records
