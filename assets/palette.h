#pragma once

// Turning painted pictures into palette pictures: the dialog pictures are
// 8 bits per pixel with at most 256 colours, the icons 16 colours.

#include <QImage>
#include <QList>

namespace assets::detail {

// The icons' palette: entry 0 is transparent, the others are the classic
// sixteen display colours less magenta, which no icon uses.
const QList<QRgb>& IconPalette();

// An Indexed8 copy of image with the colours of palette, each pixel the nearest
// entry. Pixels less than half opaque take entry 0 when it is transparent.
QImage ToPalette(const QImage& image, const QList<QRgb>& palette);

// An Indexed8 copy of an opaque image with at most 256 colours, chosen by median
// cut. Pure black is entry 0 and only pure black maps to it; with
// blackTransparent, entry 0 has alpha 0 so black lets the background show.
QImage Quantise(const QImage& image, bool blackTransparent);

} // namespace assets::detail
