/*
 * Draws the explosion frames, the bonus icons, the shot and the star field from paths, gradients
 * and seeded random numbers. The figure painters work at fixed coordinates of their own cell, on a
 * painter the caller has opened with no pen set. The helpers share that painter's pen and brush,
 * so whoever sets a pen clears it again before a disc or a plain shape is filled. DrawStarField
 * stands apart: it makes its own image, opens its own painter and hands back a finished surface.
 */
#include "assets/effectart.h"

#include "assets/canvas.h"
#include "assets/pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace assets::detail {

namespace {

const QColor kOutline(22, 24, 30);

// The line is centred on the path, so half its width falls outside: at width 1 the figure grows by
// 0.5 all round, and shapes need that room inside their cell. The pen goes straight to strokePath,
// which leaves the painter's own pen alone.
void Outline(QPainter& painter, const QPainterPath& path, double width = 1.0)
{
    painter.strokePath(path, QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// One colour of a radial fill; at runs from 0 in the centre to 1 at the rim.
struct Stop {
    double at;
    QColor colour;
};

// The gradient and the ellipse share centre and radius, so the stop at 1.0 lies exactly on the
// rim, and a clear colour there makes the disc fade out with no edge. The ellipse is also drawn
// with the current pen, so a pen left set would put a ring round it. Afterwards the brush is
// empty, not what it was before.
void FillDisc(QPainter& painter, QPointF centre, double radius, std::initializer_list<Stop> stops)
{
    QRadialGradient fill(centre, radius);
    for (const Stop& stop : stops)
        fill.setColorAt(stop.at, stop.colour);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
}

// Scales the alpha the colour already has instead of replacing it: at 0.8 an opaque colour gets
// 0.8 and a half-clear one 0.4.
QColor Faded(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * alpha));
    return colour;
}

// ---- explosion ----

// A flame puff: hot in the middle, red at its edge.
void Puff(QPainter& painter, QPointF centre, double radius, double heat, double alpha)
{
    // Heat is only a switch at 0.5: the 0.6 of explosion frame 3 gives a pale yellow middle, while
    // 0.3 or less gives orange. The rim colour is clear whatever alpha is.
    FillDisc(painter, centre, radius,
        {{0.0, Faded(heat > 0.5 ? QColor(255, 240, 170) : QColor(255, 170, 60), alpha)},
            {0.5, Faded(QColor(255, 120, 30), alpha)},
            {0.85, Faded(QColor(200, 30, 10), alpha * 0.8)},
            {1.0, QColor(160, 10, 0, 0)}});
}

// Puffs scattered round a circle, for a lumpy rim.
void PuffRing(QPainter& painter, Rng& rng, QPointF centre, int count, double distance, double spread,
    double minRadius, double maxRadius, double heat, double alpha)
{
    for (int i = 0; i < count; ++i) {
        // A puff strays at most 0.3 of its slot to either side, so neighbours stay at least 0.4 of
        // a slot apart in angle and the ring keeps its shape. With a count of 10 a slot is 36
        // degrees and the stray at most 10.8.
        const double angle = (i + rng.range(-0.3, 0.3)) * 2 * std::numbers::pi / count;
        const double d = distance + rng.range(-spread, spread);
        Puff(painter, centre + QPointF(std::cos(angle) * d, std::sin(angle) * d), rng.range(minRadius, maxRadius), heat, alpha);
    }
}

// The limits from and to apply to the outer end of a spark; its tail lies 2.5 nearer the centre on
// the same ray, so the streak points outwards. The pen is cleared at the end because the disc
// fills must not find one.
void Sparks(QPainter& painter, Rng& rng, QPointF centre, int count, double from, double to, const QColor& colour)
{
    for (int i = 0; i < count; ++i) {
        const double angle = rng.range(0, 2 * std::numbers::pi);
        const double d = rng.range(from, to);
        const QPointF at = centre + QPointF(std::cos(angle) * d, std::sin(angle) * d);
        const QPointF tail = centre + QPointF(std::cos(angle) * (d - 2.5), std::sin(angle) * (d - 2.5));
        painter.setPen(QPen(colour, 1.1, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(tail, at);
    }
    painter.setPen(Qt::NoPen);
}

// ---- bonus icons ----

void PaintBomb(QPainter& painter)
{
    const QPointF centre(13.5, 17.5);
    QPainterPath ball;
    ball.addEllipse(centre, 10, 10);
    // The middle of the gradient sits 3 left of and 4 above the ball's centre, so the light seems
    // to come from the upper left. That is a distance of 5, and with the ball's radius of 10 the
    // farthest point of the rim is 15 away, just where the darkest colour is reached.
    QRadialGradient grey(QPointF(10.5, 13.5), 15, QPointF(10, 13));
    grey.setColorAt(0.0, QColor(245, 245, 248));
    grey.setColorAt(0.3, QColor(150, 152, 160));
    grey.setColorAt(1.0, QColor(38, 40, 46));
    painter.fillPath(ball, grey);
    Outline(painter, ball);

    // Cap and fuse at the upper right.
    painter.save();
    // This point is 6.8 right of and 6.8 above the ball's centre, about 9.6 away and so just
    // inside the rim. After the turn by 45 degrees, up in the cap's own coordinates points
    // straight out of the ball.
    painter.translate(20.3, 10.7);
    painter.rotate(45);
    QPainterPath cap;
    cap.addRoundedRect(QRectF(-3.2, -2.4, 6.4, 4.2), 1, 1);
    QLinearGradient metal(-3.2, 0, 3.2, 0);
    metal.setColorAt(0.0, QColor(70, 72, 80));
    metal.setColorAt(0.5, QColor(200, 202, 210));
    metal.setColorAt(1.0, QColor(60, 62, 70));
    painter.fillPath(cap, metal);
    Outline(painter, cap, 0.8);
    painter.restore();
    QPainterPath fuse;
    fuse.moveTo(21.6, 9.2);
    // The curve ends at (24.6, 5.0), where the spark is drawn; if one moves, the other has to
    // follow.
    fuse.cubicTo(22.5, 6.5, 25.5, 8.5, 24.6, 5.0);
    painter.strokePath(fuse, QPen(QColor(200, 160, 100), 1.4, Qt::SolidLine, Qt::RoundCap));

    // The spark on the fuse.
    const QPointF spark(24.6, 5.0);
    FillDisc(painter, spark, 3.4,
        {{0.0, QColor(255, 255, 255)}, {0.3, QColor(255, 240, 120)}, {0.7, QColor(255, 120, 20, 200)}, {1.0, QColor(255, 60, 0, 0)}});
    painter.setPen(QPen(QColor(255, 250, 180), 0.9, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        // Six rays 60 degrees apart; the extra 0.3 radians, about 17 degrees, keeps them all off
        // the horizontal and the vertical.
        const double angle = i * std::numbers::pi / 3 + 0.3;
        painter.drawLine(spark + QPointF(std::cos(angle) * 1.8, std::sin(angle) * 1.8),
            spark + QPointF(std::cos(angle) * 3.4, std::sin(angle) * 3.4));
    }
    painter.setPen(Qt::NoPen);
}

void PaintChip(QPainter& painter)
{
    // Pins on all four sides.
    for (int i = 0; i < 4; ++i) {
        // The pins start at 9, 13, 17 and 21 and are 2 wide, so the last ends at 23, within the
        // body's side from 6.5 to 23.5. The body is painted later and hides their inner ends,
        // which leaves 3.5 of each pin in view.
        const double at = 9.0 + i * 4.0;
        for (const QRectF& pin : {QRectF(3, at, 5, 2), QRectF(22, at, 5, 2), QRectF(at, 3, 2, 5), QRectF(at, 22, 2, 5)}) {
            QLinearGradient silver(pin.topLeft(), pin.bottomRight());
            silver.setColorAt(0.0, QColor(235, 235, 240));
            silver.setColorAt(1.0, QColor(120, 122, 130));
            painter.fillRect(pin, silver);
        }
    }
    QPainterPath body;
    body.addRoundedRect(QRectF(6.5, 6.5, 17, 17), 1.5, 1.5);
    QLinearGradient red(6.5, 6.5, 23.5, 23.5);
    red.setColorAt(0.0, QColor(255, 110, 90));
    red.setColorAt(0.45, QColor(210, 30, 25));
    red.setColorAt(1.0, QColor(110, 8, 8));
    painter.fillPath(body, red);
    Outline(painter, body);
    // The die in the middle, and the notch that marks pin 1.
    QPainterPath die;
    die.addRect(QRectF(11, 11, 8, 8));
    QLinearGradient dark(11, 11, 19, 19);
    dark.setColorAt(0.0, QColor(120, 14, 12));
    dark.setColorAt(1.0, QColor(60, 4, 4));
    painter.fillPath(die, dark);
    painter.strokePath(die, QPen(QColor(255, 200, 120), 0.8));
    painter.setBrush(QColor(70, 6, 6));
    painter.drawEllipse(QPointF(9.3, 9.3), 1.2, 1.2);
    painter.setBrush(Qt::NoBrush);
}

void PaintShield(QPainter& painter)
{
    QPainterPath shield;
    shield.moveTo(15, 2.5);
    shield.cubicTo(19, 4.5, 23, 4.5, 26, 4);
    shield.cubicTo(26.5, 15, 23, 23, 15, 27.5);
    shield.cubicTo(7, 23, 3.5, 15, 4, 4);
    shield.cubicTo(7, 4.5, 11, 4.5, 15, 2.5);
    shield.closeSubpath();
    QLinearGradient blue(4, 3, 26, 27);
    blue.setColorAt(0.0, QColor(150, 200, 255));
    blue.setColorAt(0.4, QColor(40, 100, 235));
    blue.setColorAt(1.0, QColor(12, 28, 110));
    painter.fillPath(shield, blue);
    painter.save();
    // The clip keeps the lighter half inside the curved edge. It has to be gone again before the
    // outline is drawn, or the outer half of that line would be cut away.
    painter.setClipPath(shield);
    // The left half lighter, as if the shield were bent round its middle.
    QPainterPath lit;
    lit.addRect(QRectF(0, 0, 15, 30));
    painter.fillPath(lit, QColor(255, 255, 255, 45));
    painter.restore();
    // A silver rim inside the edge.
    const QPainterPath rim = QTransform::fromTranslate(15, 15).scale(0.78, 0.8).translate(-15, -15).map(shield);
    // The rim is the shield shrunk towards (15, 15); its top point, for example, moves from y 2.5
    // to y 5.
    painter.strokePath(rim, QPen(QColor(225, 232, 245), 1.3));
    Outline(painter, shield);
}

void PaintSkull(QPainter& painter)
{
    // Crossbones behind the skull.
    const auto bone = [&](QPointF a, QPointF b) {
        // A light stroke 2.6 wide over a dark one 4.2 wide leaves a dark edge of 0.8 on both
        // sides.
        painter.setPen(QPen(QColor(40, 40, 44), 4.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(a, b);
        painter.setPen(QPen(QColor(235, 232, 222), 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(a, b);
        // A step of length 1 along the bone; turned by a right angle it places two knobs at each
        // end, 1.6 to either side of the line. The two ends must differ, because their distance is
        // the divisor.
        const QPointF along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
        const QPointF across(-along.y(), along.x());
        for (const QPointF& end : {a, b})
            for (double side : {-1.0, 1.0}) {
                const QPointF knob = end + across * (1.6 * side);
                painter.setPen(QPen(QColor(40, 40, 44), 0.8));
                painter.setBrush(QColor(245, 242, 232));
                painter.drawEllipse(knob, 1.9, 1.9);
            }
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
    };
    bone(QPointF(5, 15.5), QPointF(25, 25));
    bone(QPointF(25, 15.5), QPointF(5, 25));

    QPainterPath skull;
    skull.addEllipse(QRectF(7, 2.5, 16, 15));
    QPainterPath jaw;
    jaw.addRoundedRect(QRectF(10.5, 13, 9, 9), 2.5, 2.5);
    // Joined into one path, skull and jaw get a single gradient and an outline with no line where
    // they overlap.
    skull = skull.united(jaw);
    QRadialGradient bone_white(QPointF(12.5, 7), 14, QPointF(12, 6.5));
    bone_white.setColorAt(0.0, QColor(255, 255, 255));
    bone_white.setColorAt(0.5, QColor(235, 232, 225));
    bone_white.setColorAt(1.0, QColor(150, 146, 140));
    painter.fillPath(skull, bone_white);
    Outline(painter, skull);
    // Eyes, nose and teeth in near-black: they stay part of the figure.
    const QColor hollow(24, 20, 22);
    painter.setBrush(hollow);
    painter.drawEllipse(QPointF(11.8, 10.2), 2.3, 2.5);
    painter.drawEllipse(QPointF(18.2, 10.2), 2.3, 2.5);
    QPainterPath nose;
    nose.moveTo(15, 13);
    nose.lineTo(13.8, 15.4);
    nose.lineTo(16.2, 15.4);
    nose.closeSubpath();
    painter.drawPath(nose);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hollow, 0.8));
    for (double x : {12.8, 15.0, 17.2})
        painter.drawLine(QPointF(x, 18.2), QPointF(x, 21.4));
    painter.setPen(Qt::NoPen);
}

void PaintHelmet(QPainter& painter)
{
    // Horns curving up and out from the sides of the dome.
    QPainterPath horn;
    horn.moveTo(9, 19.5);
    horn.cubicTo(3.5, 18, 1.5, 11, 3, 2.5);
    horn.cubicTo(5, 8.5, 8, 11, 11, 12);
    horn.closeSubpath();
    // The right horn is the left one mirrored in the 30 wide cell: x becomes 30 - x, so the tip at
    // 3 appears again at 27. Both go on before the dome, which hides their inner ends.
    const QPainterPath horns = horn.united(QTransform(-1, 0, 0, 1, 30, 0).map(horn));
    QLinearGradient ivory(0, 3, 0, 18);
    ivory.setColorAt(0.0, QColor(255, 252, 235));
    ivory.setColorAt(1.0, QColor(190, 170, 130));
    painter.fillPath(horns, ivory);
    Outline(painter, horns, 0.9);

    QPainterPath dome;
    dome.moveTo(6, 22);
    dome.cubicTo(6, 11, 10, 6.5, 15, 6.5);
    dome.cubicTo(20, 6.5, 24, 11, 24, 22);
    dome.closeSubpath();
    QRadialGradient orange(QPointF(12, 11), 15, QPointF(11.5, 10.5));
    orange.setColorAt(0.0, QColor(255, 225, 150));
    orange.setColorAt(0.35, QColor(255, 145, 30));
    orange.setColorAt(1.0, QColor(140, 55, 5));
    painter.fillPath(dome, orange);
    painter.save();
    // Both the clip and the seam's pen end with the restore, so the dome's outline is drawn whole
    // and the rivets further down get no ring round them.
    painter.setClipPath(dome);
    painter.setPen(QPen(QColor(150, 65, 10), 1.0));
    painter.drawLine(QPointF(15, 6.5), QPointF(15, 20));
    painter.restore();
    Outline(painter, dome);

    // Rim band with rivets, and the nose guard.
    QPainterPath band;
    band.addRoundedRect(QRectF(4.5, 19.5, 21, 4.5), 1.2, 1.2);
    QPainterPath guard;
    guard.addRect(QRectF(13.6, 22, 2.8, 6));
    // The guard starts at y 22, inside the band, which ends at 24, so the union is one shape with
    // one outline. Painted last, it also covers the lower edge of the dome.
    band = band.united(guard);
    QLinearGradient brass(0, 19.5, 0, 28);
    brass.setColorAt(0.0, QColor(255, 190, 90));
    brass.setColorAt(1.0, QColor(170, 80, 10));
    painter.fillPath(band, brass);
    Outline(painter, band, 0.9);
    painter.setBrush(QColor(255, 240, 200));
    for (double x : {7.5, 11.0, 19.0, 22.5})
        painter.drawEllipse(QPointF(x, 21.7), 0.9, 0.9);
    painter.setBrush(Qt::NoBrush);
}

// ---- star field ----

void PaintStarGlow(QPainter& painter, QPointF at, double radius, double brightness, bool spikes)
{
    // Brightness only scales the two violet stops: at 0.8 their alphas are 152 and 64. The white
    // middle and the clear rim are the same for all stars.
    FillDisc(painter, at, radius,
        {{0.0, QColor(255, 255, 255)},
            {0.12, QColor(235, 215, 255)},
            {0.3, QColor(175, 110, 255, static_cast<int>(190 * brightness))},
            {0.6, QColor(120, 55, 215, static_cast<int>(80 * brightness))},
            {1.0, QColor(60, 20, 140, 0)}});
    if (spikes) {
        // The rays go a little past the glow. DrawStarField allows 1.2 times the radius when it
        // decides which copies touch the field, so longer rays need a larger allowance there, or
        // they would be missing across an edge.
        const double reach = radius * 1.1;
        for (const QPointF& direction : {QPointF(1, 0), QPointF(0, 1)}) {
            QLinearGradient ray(at - direction * reach, at + direction * reach);
            ray.setColorAt(0.0, QColor(200, 160, 255, 0));
            ray.setColorAt(0.5, QColor(245, 235, 255, 230));
            ray.setColorAt(1.0, QColor(200, 160, 255, 0));
            painter.setPen(QPen(QBrush(ray), 1.0));
            painter.drawLine(at - direction * reach, at + direction * reach);
        }
        painter.setPen(Qt::NoPen);
    }
    FillDisc(painter, at, 1.6, {{0.0, QColor(255, 255, 255)}, {0.6, QColor(255, 255, 255, 200)}, {1.0, QColor(255, 255, 255, 0)}});
}

// Adds a small star's light to a pixel, wrapping round the edges.
void AddLight(QImage& field, int x, int y, int level, int blueShift)
{
    // The remainder of a negative number is negative in C++, hence the added width and the second
    // remainder: in a field 407 wide, -1 becomes 406 and 407 becomes 0.
    x = (x % field.width() + field.width()) % field.width();
    y = (y % field.height() + field.height()) % field.height();
    // The row is read as 32-bit pixels, so the image must have such a format, as the RGB32 field
    // does.
    auto* pixel = reinterpret_cast<QRgb*>(field.scanLine(y)) + x;
    // The shift is taken from red in full, from green by half and from blue not at all: level 90
    // with shift 40 adds 50, 70 and 90. Sums stop at 255, so overlapping stars turn white instead
    // of wrapping to dark.
    const int red = std::min(255, qRed(*pixel) + level - blueShift);
    const int green = std::min(255, qGreen(*pixel) + level - blueShift / 2);
    const int blue = std::min(255, qBlue(*pixel) + level);
    *pixel = qRgb(std::max(red, 0), std::max(green, 0), blue);
}

} // namespace

// The blast swells over frames 1 to 4, with discs of radius 13, 20, 23 and 25, turns dark in the
// middle from frame 3 on, and falls apart in frames 5 and 6, which have no central disc. The
// nearest edge of the cell is 25.5 from the centre, and what reaches further is cut off by the
// layer. Any other frame number draws nothing.
void PaintExplosion(QPainter& painter, int frame)
{
    const QPointF centre(kExplosionWidth / 2.0, kExplosionHeight / 2.0);
    // Each frame has its own seed, so frames differ but every run draws the same.
    Rng rng(0xE4B10u + static_cast<unsigned>(frame));
    switch (frame) {
    case 1:
        // The puffs go under the disc and only show past it: they reach up to 12 + 5.5 = 17.5 from
        // the centre, the disc 13.
        PuffRing(painter, rng, centre, 7, 10, 2, 3.5, 5.5, 0.2, 1.0);
        FillDisc(painter, centre, 13,
            {{0.0, QColor(255, 255, 255)}, {0.3, QColor(255, 250, 210)}, {0.5, QColor(255, 220, 80)},
                {0.75, QColor(255, 120, 20)}, {0.92, QColor(215, 35, 10, 220)}, {1.0, QColor(180, 20, 0, 0)}});
        break;
    case 2:
        PuffRing(painter, rng, centre, 10, 16, 3, 4.5, 7.0, 0.2, 1.0);
        FillDisc(painter, centre, 20,
            {{0.0, QColor(255, 255, 255)}, {0.35, QColor(255, 245, 190)}, {0.55, QColor(255, 200, 60)},
                {0.78, QColor(250, 100, 20)}, {0.93, QColor(200, 30, 10, 200)}, {1.0, QColor(160, 10, 0, 0)}});
        Sparks(painter, rng, centre, 6, 21, 24, QColor(255, 230, 150));
        break;
    case 3:
        PuffRing(painter, rng, centre, 12, 19, 3, 4.5, 6.5, 0.6, 1.0);
        // The brightest colour now sits at 0.72 of the radius, about 16.6 from the centre, which
        // turns the ball into a ring of fire round a dark core.
        FillDisc(painter, centre, 23,
            {{0.0, QColor(45, 8, 6)}, {0.35, QColor(110, 20, 8)}, {0.55, QColor(230, 90, 20)},
                {0.72, QColor(255, 235, 160)}, {0.85, QColor(255, 140, 30)}, {0.95, QColor(200, 30, 10, 180)}, {1.0, QColor(150, 10, 0, 0)}});
        Sparks(painter, rng, centre, 8, 22, 25, QColor(255, 220, 130));
        break;
    case 4:
        PuffRing(painter, rng, centre, 14, 21, 2.5, 3.5, 5.5, 0.3, 0.9);
        FillDisc(painter, centre, 25,
            {{0.0, QColor(30, 4, 4, 180)}, {0.5, QColor(70, 12, 6, 220)}, {0.68, QColor(200, 60, 15)},
                {0.8, QColor(255, 170, 60)}, {0.9, QColor(220, 60, 15, 220)}, {1.0, QColor(150, 10, 0, 0)}});
        break;
    case 5:
        // The ring breaks into burning fragments.
        PuffRing(painter, rng, centre, 11, 20, 3, 2.5, 5.5, 0.0, 0.85);
        // A second, fainter ring of small puffs further in; between them the cell stays clear.
        PuffRing(painter, rng, centre, 5, 10, 4, 2.0, 4.0, 0.0, 0.5);
        Sparks(painter, rng, centre, 7, 18, 25, QColor(255, 170, 80));
        break;
    case 6:
        // Unlike in PuffRing the angles are wholly random, so the last embers may bunch together
        // or leave gaps.
        for (int i = 0; i < 9; ++i) {
            const double angle = rng.range(0, 2 * std::numbers::pi);
            const double d = rng.range(12, 23);
            FillDisc(painter, centre + QPointF(std::cos(angle) * d, std::sin(angle) * d), rng.range(1.8, 3.6),
                {{0.0, QColor(230, 100, 30, 200)}, {0.6, QColor(150, 30, 10, 150)}, {1.0, QColor(90, 10, 0, 0)}});
        }
        Sparks(painter, rng, centre, 6, 20, 25, QColor(200, 80, 30));
        break;
    default:
        break;
    }
}

// The kind is also the icon's place in the strip that BonusStrip builds, so swapping cases here
// changes which picture a number stands for. An unknown kind leaves the cell blank.
void PaintBonus(QPainter& painter, int kind)
{
    switch (kind) {
    case 0:
        PaintBomb(painter);
        break;
    case 1:
        PaintChip(painter);
        break;
    case 2:
        PaintShield(painter);
        break;
    case 3:
        PaintSkull(painter);
        break;
    case 4:
        PaintHelmet(painter);
        break;
    default:
        break;
    }
}

void PaintShot(QPainter& painter)
{
    const QPointF centre(5, 5);
    // The blue disc ends 0.2 short of the picture's edge. The red ball on it is smaller and sits
    // 0.4 up and to the left, so the blue rim is 0.8 wide on the left and 1.6 on the right.
    FillDisc(painter, centre, 4.8, {{0.0, QColor(60, 120, 255)}, {0.75, QColor(50, 100, 255)}, {1.0, QColor(20, 40, 200, 120)}});
    FillDisc(painter, QPointF(4.6, 4.6), 3.6, {{0.0, QColor(255, 90, 70)}, {0.6, QColor(225, 25, 20)}, {1.0, QColor(140, 10, 10)}});
    FillDisc(painter, QPointF(3.7, 3.6), 1.6, {{0.0, QColor(255, 255, 255)}, {0.6, QColor(255, 230, 230, 200)}, {1.0, QColor(255, 200, 200, 0)}});
}

// Works in two passes: single-pixel stars are written straight into the image, then a painter adds
// the large glowing ones. Both take their numbers from one generator in turn, so one draw more or
// less changes all the stars after it.
platform::Surface DrawStarField(std::uint64_t seed)
{
    QImage field(kFieldWidth, kFieldHeight, QImage::Format_RGB32);
    field.fill(Qt::black);
    Rng rng(seed);

    // Dust of faint and bright single-pixel stars, a few bluish.
    for (int i = 0; i < 520; ++i) {
        const int x = rng.below(kFieldWidth);
        const int y = rng.below(kFieldHeight);
        const double roll = rng.uniform();
        // About 60 in 100 stars get a level from 60 to 129, 32 in 100 one from 130 to 219, and the
        // rest exactly 255. The middle group cannot reach 255, so the test below picks out the
        // last group alone.
        const int level = roll < 0.6 ? 60 + rng.below(70) : roll < 0.92 ? 130 + rng.below(90) : 255;
        const int blueShift = rng.uniform() < 0.25 ? 40 : 0;
        AddLight(field, x, y, level, blueShift);
        if (level == 255) {
            // The brightest get a faint cross round them.
            for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4> {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}})
                AddLight(field, x + dx, y + dy, 90, blueShift);
        }
    }

    // Large stars with violet glows, painted once more across each edge they touch.
    QPainter painter(&field);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Light adds up: a glow over a star brightens it instead of covering it.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    for (int i = 0; i < 22; ++i) {
        const QPointF at(rng.range(0, kFieldWidth), rng.range(0, kFieldHeight));
        const double radius = rng.range(5.0, 13.0);
        const double brightness = rng.range(0.6, 1.0);
        // Radii run from 5 to 13, so about half of the large stars get rays.
        const bool spikes = radius > 9.0;
        // Nine places are tried for each star, one field width or height apart. A star at x 3 with
        // radius 10 reaches 12, so its copy at 410 is painted too, as it extends back to 398.
        // Position, radius and brightness are drawn before these loops, which makes the copies
        // identical, and the seam would show if they were not.
        for (int dx : {-kFieldWidth, 0, kFieldWidth})
            for (int dy : {-kFieldHeight, 0, kFieldHeight}) {
                const QPointF copy = at + QPointF(dx, dy);
                const double reach = radius * 1.2;
                // Skips the copies that lie wholly outside the field.
                if (copy.x() + reach < 0 || copy.x() - reach > kFieldWidth || copy.y() + reach < 0 || copy.y() - reach > kFieldHeight)
                    continue;
                PaintStarGlow(painter, copy, radius, brightness, spikes);
            }
    }
    painter.end();

    platform::Surface surface(kFieldWidth, kFieldHeight);
    for (int y = 0; y < kFieldHeight; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(field.constScanLine(y));
        // Setting the top byte makes the pixels opaque, whatever the painting left there.
        std::transform(from, from + kFieldWidth, surface.row(y), [](QRgb pixel) { return pixel | 0xFF000000u; });
    }
    return surface;
}

} // namespace assets::detail
