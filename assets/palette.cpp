/*
 * Turns 32-bit pictures into 8-bit indexed ones, either with a palette handed in or with one
 * worked out from the picture itself. Quantise counts the non-black colours, splits them into
 * boxes and averages each box into a palette entry. Both it and ToPalette then give MapPixels a
 * rule that picks an index for a colour. Index 0 can stand for transparency, so Nearest passes
 * over entries whose alpha is 0.
 */
#include "assets/palette.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

namespace assets::detail {

const QList<QRgb>& IconPalette()
{
    static const QList<QRgb> palette {
        qRgba(0, 0, 0, 0),
        qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
        qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0),
        qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
        qRgb(0x00, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
    };
    return palette;
}

namespace {

// Alpha plays no part. The largest result, black against white, is 9 * 255 * 255 = 585225, well
// inside an int.
int Distance(QRgb a, QRgb b)
{
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    // Weighted roughly by how strongly the eye sees each channel.
    return 3 * red * red + 4 * green * green + 2 * blue * blue;
}

// Searches from first onwards, so a caller can keep earlier entries out of the running. The strict
// comparison lets the earlier entry win a tie; if no entry is usable, first itself comes back.
int Nearest(QRgb colour, const QList<QRgb>& palette, int first)
{
    int best = first;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = first; i < palette.size(); ++i) {
        if (qAlpha(palette[i]) == 0)
            continue;
        const int d = Distance(colour, palette[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Maps every pixel through a colour cache: pictures have few distinct colours.
template <typename Choose>
QImage MapPixels(const QImage& source, const QList<QRgb>& palette, Choose choose)
{
    // Indices are stored as uchar, so palette may hold at most 256 entries. Scan lines are read as
    // QRgb, so source must already be in a 32-bit format.
    QImage result(source.size(), QImage::Format_Indexed8);
    result.setColorTable(palette);
    std::map<QRgb, uchar> chosen;
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* to = result.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            auto [at, fresh] = chosen.try_emplace(from[x], uchar {0});
            if (fresh)
                at->second = static_cast<uchar>(choose(from[x]));
            to[x] = at->second;
        }
    }
    return result;
}

struct Entry {
    QRgb colour;
    long long count;
};

int Channel(QRgb colour, int channel)
{
    return channel == 0 ? qRed(colour) : channel == 1 ? qGreen(colour) : qBlue(colour);
}

// A box of the median cut: a run of entries and its widest channel.
struct Box {
    std::size_t begin;
    std::size_t end;
    int channel = 0;
    int extent = 0;
};

Box Measure(const std::vector<Entry>& entries, std::size_t begin, std::size_t end)
{
    Box box {begin, end};
    for (int channel = 0; channel < 3; ++channel) {
        int low = 255;
        int high = 0;
        for (std::size_t i = begin; i < end; ++i) {
            low = std::min(low, Channel(entries[i].colour, channel));
            high = std::max(high, Channel(entries[i].colour, channel));
        }
        if (high - low > box.extent) {
            box.extent = high - low;
            box.channel = channel;
        }
    }
    return box;
}

// Weights each colour by its pixel count and rounds to nearest by adding half the weight. The box
// must not be empty, or the division would be by zero.
QRgb Average(const std::vector<Entry>& entries, const Box& box)
{
    std::array<long long, 3> sum {};
    long long weight = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int channel = 0; channel < 3; ++channel)
            sum[static_cast<std::size_t>(channel)] += Channel(entries[i].colour, channel) * entries[i].count;
        weight += entries[i].count;
    }
    // Channels round separately, so non-black colours can average to black: one pixel each of
    // (1,0,0), (0,1,0) and (0,0,1) gives (1 + 1) / 3 = 0 in all three.
    std::array<int, 3> mean {};
    for (std::size_t channel = 0; channel < 3; ++channel)
        mean[channel] = static_cast<int>((sum[channel] + weight / 2) / weight);
    // Black is the background's entry alone.
    if (mean == std::array<int, 3> {})
        mean = {1, 1, 1};
    return qRgb(mean[0], mean[1], mean[2]);
}

} // namespace

QImage ToPalette(const QImage& image, const QList<QRgb>& palette)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const bool clear = !palette.isEmpty() && qAlpha(palette.front()) == 0;
    return MapPixels(source, palette, [&](QRgb colour) {
        if (clear && qAlpha(colour) < 128)
            return 0;
        return Nearest(colour, palette, 0);
    });
}

QImage Quantise(const QImage& image, bool blackTransparent)
{
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, long long> histogram;
    for (int y = 0; y < source.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            if ((row[x] & 0x00FFFFFFu) != 0)
                ++histogram[row[x] | 0xFF000000u];
    }
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [colour, count] : histogram)
        entries.push_back({colour, count});

    constexpr std::size_t kColours = 255; // besides black
    std::vector<Box> boxes;
    if (!entries.empty())
        boxes.push_back(Measure(entries, 0, entries.size()));
    while (boxes.size() < kColours) {
        // Split the box with the widest spread at the weighted median of its widest channel.
        const auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.extent < b.extent; });
        // Entries differ in colour, so extent 0 means a box of one colour. A picture with at most
        // 255 non-black colours ends here with an exact palette; an all-black one has no boxes at
        // all.
        if (widest == boxes.end() || widest->extent == 0)
            break;
        const Box box = *widest;
        const auto first = entries.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = entries.begin() + static_cast<std::ptrdiff_t>(box.end);
        std::stable_sort(first, last, [&](const Entry& a, const Entry& b) { return Channel(a.colour, box.channel) < Channel(b.colour, box.channel); });
        const long long total = std::accumulate(first, last, 0LL, [](long long s, const Entry& e) { return s + e.count; });
        long long running = 0;
        std::size_t cut = box.begin;
        // Counts 5, 1, 1, 1 stop at once, since 5 * 2 is not below 8, and split as 1 and 3
        // entries. Counts 1, 1, 6 run to the last entry, where the clamp keeps the split at 2 and
        // 1. Neither half is ever empty.
        while (cut < box.end - 1 && (running += entries[cut].count) * 2 < total)
            ++cut;
        cut = std::clamp(cut + 1, box.begin + 1, box.end - 1);
        *widest = Measure(entries, box.begin, cut);
        // This comes after the write through widest because push_back may reallocate boxes and
        // leave that iterator dangling.
        boxes.push_back(Measure(entries, cut, box.end));
    }

    QList<QRgb> palette {blackTransparent ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0)};
    for (const Box& box : boxes)
        palette.push_back(Average(entries, box));
    // Starting at 1 keeps dark colours from turning into the background. A non-black pixel implies
    // at least one box, so entry 1 exists whenever it is needed.
    return MapPixels(source, palette, [&](QRgb colour) { return (colour & 0x00FFFFFFu) == 0 ? 0 : Nearest(colour, palette, 1); });
}

} // namespace assets::detail
