/*
 * Turns a figure painted on a transparent layer into opaque pixels on black. The caller makes a
 * layer with NewLayer, paints it through a painter opened by StartPainter, ends the painter, and
 * then has OnBlack build a new image or PutOnBlack copy straight into a surface. Both go through
 * the same per-pixel rule, so their results agree.
 */
#include "assets/canvas.h"

#include <algorithm>

namespace assets::detail {

QImage NewLayer(int width, int height)
{
    QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

void StartPainter(QPainter& painter, QImage& layer)
{
    painter.begin(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
}

namespace {

// One premultiplied layer pixel over black, which is the premultiplied colour
// itself; a covered pixel that came out black is lifted so it stays opaque.
platform::Pixel overBlack(QRgb premultiplied)
{
    // With kCoverage at 28, alpha 27 gives pure black and alpha 28 is kept. Half-covered white,
    // stored as 0x80808080, comes out as 0xFF808080.
    if (qAlpha(premultiplied) < kCoverage)
        return platform::kBlack;
    const platform::Pixel colour = 0xFF000000u | (premultiplied & 0x00FFFFFFu);
    return colour == platform::kBlack ? 0xFF010101u : colour;
}

} // namespace

QImage OnBlack(const QImage& layer)
{
    const QImage source = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            to[x] = overBlack(from[x]);
    }
    return result;
}

void PutOnBlack(platform::Surface& dest, int x, int y, const QImage& layer)
{
    const QImage source = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The limits are in layer coordinates: at y = -3 the copy starts with layer row 3. For a layer
    // wholly outside dest the start is not below the end, so nothing is written.
    const int top = std::max(0, -y);
    const int bottom = std::min(source.height(), dest.height() - y);
    const int left = std::max(0, -x);
    const int right = std::min(source.width(), dest.width() - x);
    for (int row = top; row < bottom; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        platform::Pixel* to = dest.row(y + row) + x;
        for (int column = left; column < right; ++column)
            to[column] = overBlack(from[column]);
    }
}

} // namespace assets::detail
