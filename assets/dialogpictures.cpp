/*
 * Paints a ship or the title logo on a transparent layer, lays the layer on black and passes the
 * result through Quantise to get a palette picture. The ship figures come from the shared ship
 * painters; the lettering is a font outline handled as a path, so it can be stretched, slanted and
 * filled with a gradient.
 */
#include "assets/dialogpictures.h"

#include "assets/canvas.h"
#include "assets/palette.h"
#include "assets/shipart.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>

#include <array>

namespace assets {

QImage ShipPicture(int shipType)
{
    struct Size {
        int width;
        int height;
    };
    constexpr std::array<Size, 3> sizes {{{75, 62}, {102, 64}, {37, 30}}};
    // Checked before the array is indexed; past this point the default case of the switch can only
    // mean type 2.
    if (shipType < 0 || shipType > 2)
        return {};
    const Size size = sizes[static_cast<std::size_t>(shipType)];
    QImage layer = detail::NewLayer(size.width, size.height);
    QPainter painter;
    detail::StartPainter(painter, layer);
    switch (shipType) {
    case 0:
        detail::PaintExecutioner(painter, QRectF(6.5, 1, 62, 50), 5.5);
        break;
    case 1:
        detail::PaintDreadnaut(painter, 10.0);
        break;
    default:
        detail::PaintSpeeder(painter, 7.5);
        break;
    }
    painter.end();
    return detail::Quantise(detail::OnBlack(layer), false);
}

QImage TitleLogo()
{
    QImage layer = detail::NewLayer(kLogoWidth, kLogoHeight);
    QPainter painter;
    detail::StartPainter(painter, layer);

    // The ship, tilted as if banking towards the title.
    painter.save();
    // The calls act on the ship from last to first: its point (24, 27) goes to the origin, is
    // turned by 12 degrees and lands at (29, 31).
    painter.translate(29, 31);
    painter.rotate(12);
    painter.translate(-24, -27);
    detail::PaintExecutioner(painter, QRectF(2, 1, 44, 41), 9.0);
    painter.restore();

    // The lettering: an outline in any bold sans font, fitted to its box, so a
    // different font on another system still fills the same place.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(48);
    QPainterPath text;
    text.addText(0, 0, font, QStringLiteral("Morvella"));
    const QRectF box(64, 9, 200, 46);
    const QRectF bounds = text.boundingRect();
    QTransform fit;
    // Maps the top left of the measured outline to (64, 9) and its bottom right to (264, 55).
    fit.translate(box.left(), box.top());
    fit.scale(box.width() / bounds.width(), box.height() / bounds.height());
    fit.translate(-bounds.left(), -bounds.top());
    // Lean the letters forward.
    const QTransform lean(1, 0, -0.18, 1, 0.18 * box.bottom(), 0);
    // The fit is applied first, then the lean, which moves x by 0.18 * (55 - y): the bottom edge
    // stays put and the top edge, at y 9, shifts right by 8.28.
    text = (fit * lean).map(text);
    const QRectF lettering = text.boundingRect();

    // Stroked before the fill, which covers the inner half of the 4 wide line and leaves a rim of
    // 2.
    painter.strokePath(text, QPen(QColor(90, 36, 0), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient gold(0, lettering.top(), 0, lettering.bottom());
    gold.setColorAt(0.0, QColor(255, 255, 215));
    gold.setColorAt(0.3, QColor(255, 238, 80));
    gold.setColorAt(0.55, QColor(255, 200, 20));
    gold.setColorAt(0.58, QColor(235, 150, 0));
    gold.setColorAt(1.0, QColor(255, 215, 60));
    painter.fillPath(text, gold);
    painter.strokePath(text, QPen(QColor(255, 250, 200, 150), 0.8));
    painter.end();
    return detail::Quantise(detail::OnBlack(layer), true);
}

} // namespace assets
