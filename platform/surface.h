#pragma once

// A drawing surface: a block of 24-bit colour pixels that block copies read and
// write. Pixels are held the way QImage::Format_RGB32 lays them out (0xFFRRGGBB),
// so a surface can be shown without conversion; the raster operations are bitwise
// and work on every bit alike, so the channel order does not change their result.
// Colours written &HBBGGRR (blue in the high byte) are converted at the edge.

#include <cstdint>
#include <vector>

namespace platform {

using Pixel = std::uint32_t;

// &HBBGGRR to a pixel. The top byte is always 0xFF and AND, OR and copy keep it so.
constexpr Pixel fromBgr(std::uint32_t bbggrr)
{
    const std::uint32_t red = bbggrr & 0xFFu;
    const std::uint32_t green = (bbggrr >> 8) & 0xFFu;
    const std::uint32_t blue = (bbggrr >> 16) & 0xFFu;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

constexpr std::uint32_t toBgr(Pixel pixel)
{
    const std::uint32_t red = (pixel >> 16) & 0xFFu;
    const std::uint32_t green = (pixel >> 8) & 0xFFu;
    const std::uint32_t blue = pixel & 0xFFu;
    return (blue << 16) | (green << 8) | red;
}

constexpr Pixel kBlack = fromBgr(0x000000);
constexpr Pixel kWhite = fromBgr(0xFFFFFF);

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = kBlack);

    int width() const { return m_width; }
    int height() const { return m_height; }

    Pixel pixel(int x, int y) const { return m_pixels[index(x, y)]; }
    void setPixel(int x, int y, Pixel value) { m_pixels[index(x, y)] = value; }

    Pixel* row(int y) { return m_pixels.data() + index(0, y); }
    const Pixel* row(int y) const { return m_pixels.data() + index(0, y); }
    const Pixel* data() const { return m_pixels.data(); }
    Pixel* data() { return m_pixels.data(); }

    void fill(Pixel value);

    bool operator==(const Surface&) const = default;

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
};

enum class RasterOp {
    SrcCopy,  // destination := source
    SrcAnd,   // destination := destination AND source
    SrcPaint, // destination := destination OR source
};

// Copies the w by h rectangle at (sx, sy) of src to (x, y) of dest. Whatever falls
// outside dest's drawing area is dropped, and so is whatever the source rectangle
// reaches beyond src: those pixels of dest stay as they were.
void BitBlt(Surface& dest, int x, int y, int w, int h, const Surface& src, int sx, int sy, RasterOp op);

// Paints the whole of src into the w by h rectangle at (x, y) of dest, scaled by
// nearest neighbour (pixel art stays crisp) and clipped to dest.
void StretchPaint(Surface& dest, int x, int y, int w, int h, const Surface& src);

} // namespace platform
