#pragma once

// The ship choice dialog (frmShip): three picture buttons show the ships,
// choosing one shows its figures and description, "&Ok" stores the choice in
// ShipType and starts a new game through the main window, "&Cancel" only
// closes. It does not pause a running game. The program holds it in a
// platform::WindowSlot, so each opening starts afresh with nothing chosen.

#include "platform/widgets.h"

#include <QDialog>
#include <QString>

#include <array>

class QPushButton;
class QToolButton;

namespace game {
struct GameState;
class MainWindow;
} // namespace game

namespace frontend {

class TextBox;

class ShipDialog final : public platform::DialogWithoutCancel {
    Q_OBJECT
public:
    ShipDialog(game::GameState& state, game::MainWindow& mainWindow, QWidget* parent = nullptr);

    // lblInfo's text exactly as set: lines joined by CR LF, no line end at the end.
    QString infoText() const;

private:
    void optShipClick(int index);
    void command1Click();

    game::GameState& m_state;
    game::MainWindow& m_mainWindow;
    std::array<QToolButton*, 3> m_optShip {}; // by ship type
    TextBox* m_lblInfo = nullptr;
};

} // namespace frontend
