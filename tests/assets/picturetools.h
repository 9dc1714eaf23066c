#pragma once

// Small measurements on pictures shared by the asset tests.

#include "platform/surface.h"

#include <algorithm>
#include <cstdint>

namespace assets_test {

struct Rect {
    int x;
    int y;
    int w;
    int h;
};

inline bool IsBlack(platform::Pixel pixel)
{
    return (pixel & 0x00FFFFFFu) == 0;
}

inline int Red(platform::Pixel p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int Green(platform::Pixel p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int Blue(platform::Pixel p) { return static_cast<int>(p & 0xFF); }

template <typename Test>
int CountPixels(const platform::Surface& s, Rect r, Test test)
{
    int count = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (test(s.pixel(x, y)))
                ++count;
    return count;
}

inline int FigurePixels(const platform::Surface& s, Rect r)
{
    return CountPixels(s, r, [](platform::Pixel p) { return !IsBlack(p); });
}

inline bool AllBlack(const platform::Surface& s, Rect r)
{
    return FigurePixels(s, r) == 0;
}

// The region r of s as a surface of its own.
inline platform::Surface Cut(const platform::Surface& s, Rect r)
{
    platform::Surface part(r.w, r.h);
    platform::BitBlt(part, 0, 0, r.w, r.h, s, r.x, r.y, platform::RasterOp::SrcCopy);
    return part;
}

// The lowest row of r holding a figure pixel, relative to r's top; -1 if none.
inline int LowestFigureRow(const platform::Surface& s, Rect r)
{
    for (int y = r.h - 1; y >= 0; --y)
        if (FigurePixels(s, {r.x, r.y + y, r.w, 1}) > 0)
            return y;
    return -1;
}

} // namespace assets_test
