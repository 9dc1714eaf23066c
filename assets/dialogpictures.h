#pragma once

// The pictures of the windows around the game: the ship dialog's three ships,
// the title logo of the start-up window, the help window's icons and the
// program's icon. All are palette pictures painted by our own code; the help
// window's bonus strip is the game's own (GamePictures::shieldSprite).

#include <QIcon>
#include <QImage>

namespace assets {

// The ship of shipType (0 Executioner 75 by 62, 1 Dreadnaut 102 by 64,
// 2 Speeder 37 by 30), nose up on black, 8 bits per pixel with at most 256
// colours. A null image for any other type.
QImage ShipPicture(int shipType);

// The title logo, 275 by 63, 8 bits per pixel with at most 256 colours: a small
// grey ship and the title in yellow. Entry 0 is black with alpha 0, so the star
// field shows through round the figure. Needs a QGuiApplication (fonts).
QImage TitleLogo();
inline constexpr int kLogoWidth = 275;
inline constexpr int kLogoHeight = 63;

// Keyboard keys close up, 32 by 32 or 16 by 16 (a null image for any other
// size); 16 colours, entry 0 transparent.
QImage KeyboardIcon(int size);

// A small dialog window on grey, 32 by 32, 16 colours.
QImage OptionsIcon();

// The program's icon as one picture: 32 by 32 in 2 or 16 colours, or 16 by 16
// in 16 colours (a null image otherwise); entry 0 transparent.
QImage ProgramIconImage(int size, int colours);

// The program's window icon, 32 by 32 and 16 by 16 in 16 colours.
QIcon ProgramIcon();

} // namespace assets
