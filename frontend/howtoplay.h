#pragma once

// The how-to-play window (frmHow): three headed sections, each a picture and
// a read-only text, on the keyboard controls, the options and the bonuses.
// "&Ok" (or Enter) closes it; Escape does not, as it has no cancel button. It
// does not pause a running game.

#include "platform/widgets.h"

#include <QDialog>


namespace assets {
struct GamePictures;
}

namespace frontend {

class HowToPlayWindow final : public platform::DialogWithoutCancel {
    Q_OBJECT
public:
    // The bonus strip is the game's own; the window keeps a copy of it.
    explicit HowToPlayWindow(const assets::GamePictures& pictures, QWidget* parent = nullptr);
};

} // namespace frontend
