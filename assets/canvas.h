#pragma once

// Tools the picture painters share. Every figure is painted antialiased on its
// own transparent layer, one layer per grid cell, so nothing can spill into a
// neighbouring frame; the layer is then laid on black. A pixel the figure only
// grazes stays pure black, because on a sheet anything not pure black is part
// of the figure and would cover what lies behind it.

#include "platform/surface.h"

#include <QImage>
#include <QPainter>

#include <cstdint>

namespace assets::detail {

// Coverage (alpha, 0 to 255) below which a layer pixel counts as background.
inline constexpr int kCoverage = 28;

// A transparent layer to paint one figure on.
QImage NewLayer(int width, int height);

// A painter on a layer with antialiasing switched on.
void StartPainter(QPainter& painter, QImage& layer);

// The layer laid on black, as an opaque image: background pure black, every
// covered pixel at least a little above black.
QImage OnBlack(const QImage& layer);

// The layer laid on black and copied to (x, y) of dest; rows and columns past
// dest's edges are dropped.
void PutOnBlack(platform::Surface& dest, int x, int y, const QImage& layer);

// A small fixed-seed generator (splitmix64): the same pictures on every run and
// every platform, which the standard distributions do not promise.
class Rng {
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double low, double high) { return low + (high - low) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::uint64_t m_state;
};

} // namespace assets::detail
