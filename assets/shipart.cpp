/*
 * Paints the player's ships and the enemy as layered vector shapes on a painter supplied by the
 * caller. Each craft is built from back to front, so later shapes hide the rough ends of earlier
 * ones, and one side is usually drawn by hand and mirrored for the other. Details are clipped to
 * their shape between save and restore; the outline follows after the clip is gone, or its outer
 * half would be cut away. PaintExecutioner scales with the hull it is given, while the other craft
 * use fixed coordinates.
 */
#include "assets/shipart.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>

namespace assets::detail {

namespace {

// Dark but not pure black: MaskFor counts pure black as background, so in a sprite masked by it a
// pure black outline would vanish.
const QColor kOutline(22, 24, 30);

// A sphere-like shading: light from the upper left.
QRadialGradient MetalShade(const QRectF& box, const QColor& light, const QColor& mid, const QColor& dark)
{
    // The highlight sits 36% across and 28% down the box. For the 42 by 57 hull at (30, 1) that is
    // about (45.1, 17), with a radius of 0.8 * 57 = 45.6; beyond the radius the dark colour
    // carries on.
    const QPointF centre(box.left() + box.width() * 0.36, box.top() + box.height() * 0.28);
    QRadialGradient shade(centre, std::max(box.width(), box.height()) * 0.8, centre);
    shade.setColorAt(0.0, light);
    shade.setColorAt(0.4, mid);
    shade.setColorAt(1.0, dark);
    return shade;
}

void Outline(QPainter& painter, const QPainterPath& path, double width = 1.0, const QColor& colour = kOutline)
{
    painter.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Maps x to 2 * axis - x and leaves y alone: about axis 51, x 38 becomes 64 and x 4 becomes 98.
QPainterPath Mirrored(const QPainterPath& path, double axis)
{
    return QTransform(-1, 0, 0, 1, 2 * axis, 0).map(path);
}

// A soft round glow: white in the middle, then red, and nothing.
void PaintGlow(QPainter& painter, QPointF centre, double radius)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, QColor(255, 255, 255));
    glow.setColorAt(0.3, QColor(255, 235, 220));
    glow.setColorAt(0.55, QColor(255, 90, 60, 235));
    glow.setColorAt(0.8, QColor(225, 25, 25, 160));
    glow.setColorAt(1.0, QColor(200, 20, 10, 0));
    // Only the brush is set here, so drawEllipse also strokes the rim with whatever pen the
    // painter holds. Afterwards the brush is cleared, not put back to the caller's.
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

// Draws three nested tongues, the largest and reddest first and the small white core last. Each is
// w wide at the root and comes to a point at l. Width 8 and length 10 give tongues of 8 by 10,
// 5.28 by 7 and 3.2 by 4.5. A length of zero or less draws nothing.
void PaintFlame(QPainter& painter, QPointF root, double width, double length, double direction)
{
    if (length <= 0)
        return;
    painter.save();
    painter.translate(root);
    // Direction multiplies y after the move to root: 1 sends the flame down the picture, -1 turns
    // it upwards, and other values would stretch it too.
    painter.scale(1.0, direction);
    const auto tongue = [&](double w, double l, const QColor& nozzle, const QColor& tip) {
        QPainterPath path;
        path.moveTo(-w / 2, 0);
        path.cubicTo(-w / 2, l * 0.45, -w * 0.15, l * 0.8, 0, l);
        path.cubicTo(w * 0.15, l * 0.8, w / 2, l * 0.45, w / 2, 0);
        path.closeSubpath();
        QLinearGradient fade(0, 0, 0, l);
        fade.setColorAt(0.0, nozzle);
        fade.setColorAt(1.0, tip);
        painter.fillPath(path, fade);
    };
    tongue(width, length, QColor(255, 80, 30), QColor(190, 20, 10, 70));
    tongue(width * 0.66, length * 0.7, QColor(255, 215, 90), QColor(255, 110, 20, 120));
    tongue(width * 0.4, length * 0.45, QColor(255, 255, 255), QColor(255, 245, 200, 200));
    painter.restore();
}

// Sizes are fractions of the hull, many with a floor in pixels so that details survive on a small
// hull. The slot, for instance, is 7.5% of the width but never under 2.5 pixels, a floor that
// applies below a width of about 33. The engine reaches 12% of the hull's height below its bottom
// edge, and the flame lies beyond that, so the caller must leave room there.
void PaintExecutioner(QPainter& painter, const QRectF& hull, double flame)
{
    const double w = hull.width();
    const double h = hull.height();
    const double cx = hull.center().x();
    const double gap = std::max(2.5, w * 0.075);

    // Engine and flame first: the hull's rim covers the engine's top.
    const QRectF engine(cx - w * 0.15, hull.bottom() - h * 0.1, w * 0.3, h * 0.22);
    // The root lies one pixel inside the engine, which is painted next and hides the flame's flat
    // end.
    PaintFlame(painter, QPointF(cx, engine.bottom() - 1.0), engine.width() * 0.85, flame);
    QLinearGradient engineShade(engine.topLeft(), engine.topRight());
    engineShade.setColorAt(0.0, QColor(70, 74, 84));
    engineShade.setColorAt(0.4, QColor(150, 154, 164));
    engineShade.setColorAt(1.0, QColor(50, 52, 60));
    QPainterPath enginePath;
    enginePath.addRoundedRect(engine, engine.width() * 0.18, engine.width() * 0.18);
    painter.fillPath(enginePath, engineShade);
    painter.save();
    painter.setClipPath(enginePath);
    const double stripe = std::max(1.2, engine.height() * 0.16);
    // Starts 38% down, just above the part the hull leaves in view, and stops early enough for the
    // last stripe to fit whole.
    for (double y = engine.top() + engine.height() * 0.38; y < engine.bottom() - stripe; y += stripe * 2.1)
        painter.fillRect(QRectF(engine.left(), y, engine.width(), stripe), QColor(60, 130, 255));
    painter.restore();
    Outline(painter, enginePath, 0.8);

    QPainterPath sphere;
    sphere.addEllipse(hull);

    // The slot between the halves: dark, with blue stripes across it.
    QPainterPath slotBox;
    // Half a pixel wider than the gap on each side, so the dark runs under the edges of both
    // halves and no background shows through along the join.
    slotBox.addRect(QRectF(cx - gap / 2 - 0.5, hull.top(), gap + 1.0, h));
    const QPainterPath slot = sphere.intersected(slotBox);
    painter.fillPath(slot, QColor(16, 20, 34));
    painter.save();
    painter.setClipPath(slot);
    const double band = std::max(1.3, h * 0.035);
    for (double y = hull.top() + h * 0.16; y < hull.bottom() - h * 0.12; y += band * 2.6) {
        QLinearGradient blue(cx - gap / 2, 0, cx + gap / 2, 0);
        blue.setColorAt(0.0, QColor(30, 70, 200));
        blue.setColorAt(0.5, QColor(120, 190, 255));
        blue.setColorAt(1.0, QColor(30, 70, 200));
        painter.fillRect(QRectF(cx - gap / 2, y, gap, band), blue);
    }
    painter.restore();

    QPainterPath leftBox;
    // The box ends exactly at the slot's left edge, and starts a pixel outside the hull so that
    // only the slot side cuts the ellipse.
    leftBox.addRect(QRectF(hull.left() - 1, hull.top() - 1, cx - gap / 2 - hull.left() + 1, h + 2));
    const QPainterPath left = sphere.intersected(leftBox);
    const QPainterPath right = Mirrored(left, cx);
    // One gradient over the whole hull serves both halves. The right half is mirrored in shape but
    // not in light, so it stays the darker one.
    const QRadialGradient shade = MetalShade(hull, QColor(240, 242, 246), QColor(165, 170, 180), QColor(48, 50, 60));
    painter.fillPath(left, shade);
    painter.fillPath(right, shade);

    // A groove curving round each half and a bright lip along the slot make the
    // halves read as two curved shells.
    painter.save();
    painter.setClipPath(left.united(right));
    const QRectF groove = hull.adjusted(w * 0.14, h * 0.14, -w * 0.14, -h * 0.14);
    painter.setPen(QPen(QColor(70, 74, 86, 200), std::max(0.8, w * 0.02)));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. These arcs
    // run from 100 to 260 and from -80 to 80 degrees, leaving 20 degrees open at the top and
    // bottom, where the slot passes.
    painter.drawArc(groove, 100 * 16, 160 * 16);
    painter.drawArc(groove, -80 * 16, 160 * 16);
    painter.setPen(QPen(QColor(255, 255, 255, 150), std::max(0.8, w * 0.02)));
    painter.drawLine(QPointF(cx - gap / 2 - 0.8, hull.top() + h * 0.1), QPointF(cx - gap / 2 - 0.8, hull.bottom() - h * 0.25));
    painter.setPen(QPen(QColor(40, 42, 50, 200), std::max(0.8, w * 0.02)));
    painter.drawLine(QPointF(cx + gap / 2 + 0.8, hull.top() + h * 0.1), QPointF(cx + gap / 2 + 0.8, hull.bottom() - h * 0.25));
    painter.restore();
    // Running lights at the two widest points.
    const double light = std::max(1.0, w * 0.03);
    painter.setBrush(QColor(255, 60, 50));
    painter.drawEllipse(QPointF(hull.left() + w * 0.09, hull.center().y()), light, light);
    painter.setBrush(QColor(90, 200, 255));
    painter.drawEllipse(QPointF(hull.right() - w * 0.09, hull.center().y()), light, light);
    painter.setBrush(Qt::NoBrush);
    Outline(painter, left);
    Outline(painter, right);
}

// Coordinates are fixed for a frame 102 wide with its centre line at x 51, so paired parts have x
// values that add up to 102, such as 19 and 83 or 29 and 73.
void PaintDreadnaut(QPainter& painter, double flame)
{
    constexpr double cx = 51.0;

    // Wing flames hang from the pods at the wings' rear.
    constexpr std::array<double, 2> podX {19.0, 102.0 - 19.0};
    for (double x : podX)
        PaintFlame(painter, QPointF(x, 52.5), 8.0, flame);

    // Left wing, swept back from the hull, then mirrored.
    QPainterPath wing;
    // The root edge at x 38 needs no finish: the hull painted later reaches out to x 30 and covers
    // it. The two wings do not touch, so the united path keeps two separate pieces.
    wing.moveTo(38, 17);
    wing.lineTo(4, 41);
    wing.lineTo(2, 49);
    wing.lineTo(12, 50);
    wing.lineTo(38, 47);
    wing.closeSubpath();
    const QPainterPath wings = wing.united(Mirrored(wing, cx));
    QLinearGradient red(0, 17, 0, 50);
    red.setColorAt(0.0, QColor(255, 90, 70));
    red.setColorAt(0.45, QColor(205, 30, 24));
    red.setColorAt(1.0, QColor(105, 10, 10));
    painter.fillPath(wings, red);
    painter.save();
    painter.setClipPath(wings);
    // A lighter leading edge and a dark seam parallel to it.
    painter.setPen(QPen(QColor(255, 170, 150), 1.4));
    painter.drawLine(QPointF(38, 18), QPointF(4, 42));
    painter.drawLine(QPointF(64, 18), QPointF(98, 42));
    painter.setPen(QPen(QColor(90, 8, 8), 1.0));
    painter.drawLine(QPointF(36, 27), QPointF(10, 45.5));
    painter.drawLine(QPointF(66, 27), QPointF(92, 45.5));
    painter.restore();
    Outline(painter, wings);

    // Engine pods under the flames.
    for (double x : podX) {
        const QRectF pod(x - 5, 42, 10, 11);
        QLinearGradient metal(pod.topLeft(), pod.topRight());
        metal.setColorAt(0.0, QColor(70, 72, 80));
        metal.setColorAt(0.4, QColor(180, 184, 192));
        metal.setColorAt(1.0, QColor(50, 52, 60));
        QPainterPath podPath;
        podPath.addRoundedRect(pod, 3, 3);
        painter.fillPath(podPath, metal);
        Outline(painter, podPath, 0.8);
    }

    // Gun spikes on the wings, over the shot positions.
    for (double x : {29.0, 73.0}) {
        QPainterPath spike;
        // At x 29 the wing's front edge is at about y 23.4, so a base at y 28 rests on the wing
        // while the tip stands some 19 pixels clear of it.
        spike.moveTo(x - 1.3, 28);
        spike.lineTo(x, 4);
        spike.lineTo(x + 1.3, 28);
        spike.closeSubpath();
        QLinearGradient steel(x - 1.3, 0, x + 1.3, 0);
        steel.setColorAt(0.0, QColor(120, 124, 134));
        steel.setColorAt(0.5, QColor(235, 238, 244));
        steel.setColorAt(1.0, QColor(90, 92, 100));
        painter.fillPath(spike, steel);
        Outline(painter, spike, 0.6);
    }

    // The egg-shaped hull, narrow end forward.
    QPainterPath egg;
    // Control points on either side of each join lie on one line, vertical at the flanks and
    // horizontal at the ends, so the four curves meet without a corner. Moving one means moving
    // its partner.
    egg.moveTo(cx, 1);
    egg.cubicTo(cx + 13, 1, cx + 21, 24, cx + 21, 38);
    egg.cubicTo(cx + 21, 52, cx + 12, 58, cx, 58);
    egg.cubicTo(cx - 12, 58, cx - 21, 52, cx - 21, 38);
    egg.cubicTo(cx - 21, 24, cx - 13, 1, cx, 1);
    egg.closeSubpath();
    painter.fillPath(egg, MetalShade(QRectF(cx - 21, 1, 42, 57), QColor(242, 244, 248), QColor(168, 172, 182), QColor(50, 52, 62)));
    painter.save();
    painter.setClipPath(egg);
    // Blue tip.
    QLinearGradient blue(cx - 12, 0, cx + 12, 0);
    blue.setColorAt(0.0, QColor(30, 60, 190));
    blue.setColorAt(0.4, QColor(110, 180, 255));
    blue.setColorAt(1.0, QColor(20, 40, 150));
    // Wider than the hull on purpose; the clip trims it to the egg's curve, and the line at 10.5
    // then covers its lower edge.
    painter.fillRect(QRectF(cx - 22, 0, 44, 10.5), blue);
    painter.setPen(QPen(kOutline, 1.0));
    painter.drawLine(QPointF(cx - 22, 10.5), QPointF(cx + 22, 10.5));
    // Hull plating: a ring and a keel line.
    painter.setPen(QPen(QColor(80, 84, 96, 210), 1.0));
    // drawEllipse fills with the painter's current brush, so this is an open ring only while that
    // brush is empty. The keel lines stop at its top and bottom, y 22 and 50.
    painter.drawEllipse(QRectF(cx - 13, 22, 26, 28));
    painter.drawLine(QPointF(cx, 11), QPointF(cx, 22));
    painter.drawLine(QPointF(cx, 50), QPointF(cx, 58));
    painter.restore();
    // Dark viewport in the ring.
    QRadialGradient glass(QPointF(cx - 3, 31), 11);
    glass.setColorAt(0.0, QColor(150, 200, 255));
    glass.setColorAt(0.35, QColor(40, 80, 160));
    glass.setColorAt(1.0, QColor(10, 16, 40));
    painter.setBrush(glass);
    painter.drawEllipse(QRectF(cx - 8, 27, 16, 18));
    painter.setBrush(Qt::NoBrush);
    Outline(painter, egg);
}

// Fixed coordinates again, for a frame 37 wide with its centre at 18.5. The flame starts at y
// 21.5, one pixel above the craft's lowest point, so the craft painted over it hides the root.
void PaintSpeeder(QPainter& painter, double flame)
{
    constexpr double cx = 18.5;
    PaintFlame(painter, QPointF(cx, 21.5), 8.0, flame);

    // A crescent: two curved wing halves meeting at the bottom centre, horns
    // forward carrying the guns.
    QPainterPath half;
    half.moveTo(7.5, 0.5);
    half.cubicTo(1.0, 6.0, 0.5, 17.0, cx, 22.5);
    // Past the middle a little, so the halves overlap and unite without a seam.
    half.lineTo(cx + 0.5, 22.4);
    // This half reaches x 19 and its mirror image x 18, giving an overlap one pixel wide. Halves
    // that only met at 18.5 could stay separate shapes, with a line between them in the outline.
    half.lineTo(cx + 0.5, 12.5);
    half.lineTo(cx, 12.5);
    half.cubicTo(12.0, 12.5, 8.5, 8.0, 7.5, 0.5);
    half.closeSubpath();
    const QPainterPath craft = half.united(Mirrored(half, cx));

    // Centred on the left wing and not mirrored: the right horn is about 19 of the 22 pixels away
    // and comes out nearly at the darkest green.
    QRadialGradient green(QPointF(12, 8), 22, QPointF(12, 8));
    green.setColorAt(0.0, QColor(190, 255, 170));
    green.setColorAt(0.35, QColor(70, 200, 70));
    green.setColorAt(1.0, QColor(12, 70, 24));
    painter.fillPath(craft, green);
    painter.save();
    painter.setClipPath(craft);
    QLinearGradient blue(0, 14.5, 0, 18.0);
    blue.setColorAt(0.0, QColor(130, 200, 255));
    blue.setColorAt(1.0, QColor(20, 60, 190));
    // The belt covers y 14.5 to 18, and the seam is drawn in two pieces that stop at its edges.
    painter.fillRect(QRectF(0, 14.5, 37, 3.5), blue);
    // The seam between the halves.
    painter.setPen(QPen(QColor(30, 120, 40, 150), 0.8));
    painter.drawLine(QPointF(cx, 12.5), QPointF(cx, 14.5));
    painter.drawLine(QPointF(cx, 18.0), QPointF(cx, 23));
    // A bright lip along each inner edge.
    QPainterPath lip;
    lip.moveTo(8.2, 2.5);
    lip.cubicTo(9.5, 8.5, 12.5, 13.2, cx - 0.8, 13.2);
    painter.strokePath(lip, QPen(QColor(220, 255, 200, 170), 0.8));
    // The mirrored lip is dark green where the left one is pale, in keeping with light from the
    // left.
    painter.strokePath(Mirrored(lip, cx), QPen(QColor(40, 120, 40, 170), 0.8));
    painter.restore();
    Outline(painter, craft, 0.9);
}

// The frame changes only the engine glow and flame; wings, body and cockpit come out the same each
// time. Coordinates are for a frame 62 wide, centred on x 31.
void PaintEnemy(QPainter& painter, int frame)
{
    constexpr double cx = 31.0;
    struct Glow {
        double radius;
        double tongue;
    };
    constexpr std::array<Glow, 3> glows {{{5.0, 5.5}, {6.5, 7.5}, {3.8, 3.5}}};
    // Frames count from 1 while the array counts from 0. Values out of range are clamped, so 0
    // draws as frame 1 and 7 as frame 3, and the index stays inside the array.
    const Glow glow = glows[static_cast<std::size_t>(std::clamp(frame, 1, 3) - 1)];

    // Wings swept back towards the engines at the top; the nose points down.
    QPainterPath wing;
    wing.moveTo(cx - 4, 29);
    wing.lineTo(2, 17);
    wing.lineTo(1.5, 11.5);
    wing.lineTo(6, 11.5);
    wing.lineTo(cx - 4, 17);
    wing.closeSubpath();
    const QPainterPath wings = wing.united(Mirrored(wing, cx));
    QLinearGradient green(0, 11, 0, 29);
    green.setColorAt(0.0, QColor(40, 120, 40));
    green.setColorAt(0.45, QColor(110, 215, 95));
    green.setColorAt(1.0, QColor(26, 90, 30));
    painter.fillPath(wings, green);
    painter.save();
    painter.setClipPath(wings);
    // Blue stripes along each wing.
    painter.setPen(QPen(QColor(70, 140, 255), 1.6));
    painter.drawLine(QPointF(cx - 6, 24), QPointF(4, 15.5));
    painter.drawLine(QPointF(cx + 6, 24), QPointF(58, 15.5));
    painter.setPen(QPen(QColor(40, 90, 220), 1.0));
    painter.drawLine(QPointF(cx - 6, 20.5), QPointF(8, 14));
    painter.drawLine(QPointF(cx + 6, 20.5), QPointF(54, 14));
    painter.restore();
    Outline(painter, wings);

    // Fuselage tapering to the nose.
    QPainterPath body;
    body.moveTo(cx - 5, 7);
    body.lineTo(cx + 5, 7);
    body.cubicTo(cx + 7, 17, cx + 5, 27, cx, 34.2);
    body.cubicTo(cx - 5, 27, cx - 7, 17, cx - 5, 7);
    body.closeSubpath();
    QLinearGradient hull(cx - 7, 0, cx + 7, 0);
    hull.setColorAt(0.0, QColor(30, 100, 34));
    hull.setColorAt(0.4, QColor(150, 235, 130));
    hull.setColorAt(1.0, QColor(24, 80, 28));
    painter.fillPath(body, hull);
    painter.save();
    painter.setClipPath(body);
    painter.fillRect(QRectF(cx - 1, 7.5, 2, 10), QColor(60, 120, 255));
    painter.restore();
    Outline(painter, body);

    // Engine pods at the rear, the hot glow over their nozzles.
    constexpr std::array<double, 2> engines {cx - 7.5, cx + 7.5};
    for (double x : engines) {
        const QRectF pod(x - 3, 8.5, 6, 11.5);
        QLinearGradient metal(pod.topLeft(), pod.topRight());
        metal.setColorAt(0.0, QColor(60, 64, 70));
        metal.setColorAt(0.45, QColor(170, 174, 182));
        metal.setColorAt(1.0, QColor(46, 48, 56));
        QPainterPath podPath;
        podPath.addRoundedRect(pod, 2, 2);
        painter.fillPath(podPath, metal);
        Outline(painter, podPath, 0.8);
    }
    for (double x : engines) {
        // Glow and flame are sized together so that the tip stays within the glow: in frame 2 the
        // glow's top is 8 - 6.5 = 1.5 and the flame's tip is 9 - 7.5 = 1.5. A longer tongue would
        // stick out, and soon leave the top of the frame.
        PaintGlow(painter, QPointF(x, 8.0), glow.radius);
        PaintFlame(painter, QPointF(x, 9.0), 4.0, glow.tongue, -1.0);
    }

    // Grey cockpit towards the nose.
    QRadialGradient glass(QPointF(cx - 1, 22.5), 5);
    glass.setColorAt(0.0, QColor(245, 245, 250));
    glass.setColorAt(0.45, QColor(150, 154, 162));
    glass.setColorAt(1.0, QColor(60, 62, 70));
    QPainterPath canopy;
    // Spans y 19.2 to 28.8, clear of the blue stripe that ends at 17.5. Filling and stroking a
    // path leaves the painter's own pen and brush out of it.
    canopy.addEllipse(QPointF(cx, 24), 2.8, 4.8);
    painter.fillPath(canopy, glass);
    Outline(painter, canopy, 0.7);
}

} // namespace assets::detail
