#pragma once

// The craft: the player's three ships and the enemy fighter, painted in the
// coordinates of their frames. The ship dialog and the title logo use the same
// painters, so a ship looks the same on every screen.

#include <QPainter>
#include <QRectF>

namespace assets::detail {

// An exhaust flame hanging from root: a red outer tongue, a yellow one inside
// and a white-hot core. direction 1 points down, -1 up.
void PaintFlame(QPainter& painter, QPointF root, double width, double length, double direction = 1.0);

// The Executioner: a sphere split by a slot, hull being the sphere's box; the
// engine sits under the hull's bottom centre and the flame hangs below it.
void PaintExecutioner(QPainter& painter, const QRectF& hull, double flame);

// The Dreadnaut in its 102 by 64 frame; flame is the length of both wing flames.
void PaintDreadnaut(QPainter& painter, double flame);

// The Speeder in its 37 by 30 frame.
void PaintSpeeder(QPainter& painter, double flame);

// The enemy fighter, nose down, within the top 35 rows of its 62 by 38 frame;
// frame 1 to 3 sets the engine glow.
void PaintEnemy(QPainter& painter, int frame);
inline constexpr int kEnemyArtHeight = 35;

} // namespace assets::detail
