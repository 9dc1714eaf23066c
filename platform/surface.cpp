/*
 * Copies pixel blocks between surfaces, either at equal size with a raster operation or scaled.
 * BitBlt first clips each axis through clipAxis, and only the surviving spans reach the row loops,
 * which therefore index without further checks. StretchPaint clips against dest alone, because its
 * scaling maps each visible pixel back inside src.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Negative sizes become 0. The pixel count uses the clamped members, so both must stay declared
// before m_pixels.
Surface::Surface(int width, int height, Pixel fill)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill)
{
}

void Surface::fill(Pixel value)
{
    std::fill(m_pixels.begin(), m_pixels.end(), value);
}

namespace {

// The span [start, start + length) of one axis after clipping against both the
// destination and the source; returns false when nothing is left.
struct Span {
    long long dest = 0;
    long long src = 0;
    long long length = 0;
};

bool clipAxis(long long destStart, long long srcStart, long long length, long long destSize, long long srcSize, Span& out)
{
    if (length <= 0)
        return false;
    // Skip what lies before either surface's first pixel.
    const long long skip = std::max({0LL, -destStart, -srcStart});
    // Both starts move by the same amount, so each source pixel keeps its destination. With
    // destStart -3, srcStart 0, length 10, destSize 5 and srcSize 20, skip is 3 and the span
    // becomes dest 0, src 3, length 5.
    destStart += skip;
    srcStart += skip;
    length -= skip;
    // Drop what lies past either surface's last pixel.
    length = std::min({length, destSize - destStart, srcSize - srcStart});
    if (length <= 0)
        return false;
    out = {destStart, srcStart, length};
    return true;
}

template <typename Combine>
void blitRows(Surface& dest, const Span& xs, const Span& ys, const Surface& src, Combine combine)
{
    const auto count = static_cast<std::size_t>(xs.length);
    for (long long r = 0; r < ys.length; ++r) {
        Pixel* to = dest.row(static_cast<int>(ys.dest + r)) + xs.dest;
        const Pixel* from = src.row(static_cast<int>(ys.src + r)) + xs.src;
        for (std::size_t i = 0; i < count; ++i)
            to[i] = combine(to[i], from[i]);
    }
}

} // namespace

void BitBlt(Surface& dest, int x, int y, int w, int h, const Surface& src, int sx, int sy, RasterOp op)
{
    Span xs;
    Span ys;
    if (!clipAxis(x, sx, w, dest.width(), src.width(), xs) || !clipAxis(y, sy, h, dest.height(), src.height(), ys))
        return;

    switch (op) {
    case RasterOp::SrcCopy: {
        const auto bytes = static_cast<std::size_t>(xs.length) * sizeof(Pixel);
        for (long long r = 0; r < ys.length; ++r) {
            // memmove: a surface may be copied onto itself.
            std::memmove(dest.row(static_cast<int>(ys.dest + r)) + xs.dest, src.row(static_cast<int>(ys.src + r)) + xs.src, bytes);
        }
        break;
    }
    case RasterOp::SrcAnd:
        blitRows(dest, xs, ys, src, [](Pixel d, Pixel s) { return d & s; });
        break;
    case RasterOp::SrcPaint:
        blitRows(dest, xs, ys, src, [](Pixel d, Pixel s) { return d | s; });
        break;
    }
}

void StretchPaint(Surface& dest, int x, int y, int w, int h, const Surface& src)
{
    if (w <= 0 || h <= 0 || src.width() == 0 || src.height() == 0)
        return;
    const int top = std::max(y, 0);
    // Added in 64 bits, since y + h may exceed the int range before the clamp.
    const auto bottom = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, dest.height()));
    const int left = std::max(x, 0);
    const auto right = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, dest.width()));
    for (int dy = top; dy < bottom; ++dy) {
        // Measured from y, not from the clipped top, so clipping does not shift the picture. A
        // source 2 rows high drawn with h = 5 gives rows 0, 0, 0, 1, 1.
        const auto sy = static_cast<int>((static_cast<long long>(dy - y) * src.height()) / h);
        const Pixel* from = src.row(sy);
        Pixel* to = dest.row(dy);
        for (int dx = left; dx < right; ++dx)
            to[dx] = from[(static_cast<long long>(dx - x) * src.width()) / w];
    }
}

} // namespace platform
