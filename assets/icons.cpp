// The small icons are pixel art in the sixteen icon colours, set pixel by pixel:
// at 16 and 32 pixels antialiasing would only smear into colours the palette
// lacks.

#include "assets/dialogpictures.h"

#include "assets/palette.h"

#include <QPixmap>

#include <array>
#include <string_view>

namespace assets {

namespace {

constexpr QRgb kClear = 0x00000000u;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kNavy = 0xFF000080u;
constexpr QRgb kSilver = 0xFFC0C0C0u;
constexpr QRgb kGrey = 0xFF808080u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kMaroon = 0xFF800000u;
constexpr QRgb kYellow = 0xFFFFFF00u;
constexpr QRgb kCyan = 0xFF00FFFFu;
constexpr QRgb kBlue = 0xFF0000FFu;

class Pixels {
public:
    Pixels(int width, int height, QRgb fill = kClear)
        : m_image(width, height, QImage::Format_ARGB32)
    {
        m_image.fill(fill);
    }

    // Points off the picture are dropped: keys run off the icon's edges.
    void put(int x, int y, QRgb colour)
    {
        if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height())
            m_image.setPixel(x, y, colour);
    }

    void fill(int x, int y, int width, int height, QRgb colour)
    {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                put(column, row, colour);
    }

    // Rows of characters; each character names a colour, '.' leaves the pixel.
    void draw(int x, int y, std::initializer_list<std::string_view> rows)
    {
        int row = y;
        for (std::string_view line : rows) {
            for (std::size_t i = 0; i < line.size(); ++i)
                if (line[i] != '.')
                    put(x + static_cast<int>(i), row, colourOf(line[i]));
            ++row;
        }
    }

    QImage indexed() const { return detail::ToPalette(m_image, detail::IconPalette()); }

private:
    static QRgb colourOf(char code)
    {
        switch (code) {
        case 'k': return kBlack;
        case 'n': return kNavy;
        case 's': return kSilver;
        case 'g': return kGrey;
        case 'w': return kWhite;
        case 'r': return kRed;
        case 'm': return kMaroon;
        case 'y': return kYellow;
        case 'c': return kCyan;
        case 'b': return kBlue;
        default: return kClear;
        }
    }

    QImage m_image;
};

// ---- keyboard ----

// Capitals for the key tops: 5 by 5 on the large keys, 3 by 3 on the small.
std::array<std::string_view, 5> GlyphFor(char letter)
{
    switch (letter) {
    case 'Q': return {".###.", "#...#", "#.#.#", "#..#.", ".##.#"};
    case 'W': return {"#...#", "#...#", "#.#.#", "##.##", "#...#"};
    case 'E': return {"#####", "#....", "####.", "#....", "#####"};
    case 'R': return {"####.", "#...#", "####.", "#..#.", "#...#"};
    case 'A': return {".###.", "#...#", "#####", "#...#", "#...#"};
    case 'S': return {".####", "#....", ".###.", "....#", "####."};
    case 'D': return {"####.", "#...#", "#...#", "#...#", "####."};
    case 'F': return {"#####", "#....", "####.", "#....", "#...."};
    case 'Z': return {"#####", "...#.", "..#..", ".#...", "#####"};
    case 'X': return {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
    case 'C': return {".####", "#....", "#....", "#....", ".####"};
    case 'V': return {"#...#", "#...#", "#...#", ".#.#.", "..#.."};
    default: return {};
    }
}

std::array<std::string_view, 3> SmallGlyphFor(char letter)
{
    switch (letter) {
    case 'A': return {".#.", "###", "#.#"};
    case 'S': return {".##", ".#.", "##."};
    case 'Z': return {"##.", ".#.", ".##"};
    case 'X': return {"#.#", ".#.", "#.#"};
    default: return {};
    }
}

// One key: a square top with a light upper-left edge, pushed out towards the
// lower left by depth pixels, which gives the close-up its slant.
template <typename GlyphRows>
void PaintKey(Pixels& pixels, int x, int y, int face, int depth, const GlyphRows& glyph)
{
    // The outline of the whole key, then its sides, then the top over them.
    for (int d = 0; d <= depth; ++d)
        pixels.fill(x - d, y + d, face, face, kBlack);
    for (int d = 1; d <= depth; ++d)
        pixels.fill(x - d + 1, y + d + 1, face - 2, face - 2, kGrey);
    pixels.fill(x + 1, y + 1, face - 2, face - 2, kSilver);
    pixels.fill(x + 1, y + 1, face - 2, 1, kWhite);
    pixels.fill(x + 1, y + 1, 1, face - 2, kWhite);
    pixels.fill(x + face - 2, y + 2, 1, face - 3, kGrey);
    pixels.fill(x + 2, y + face - 2, face - 4, 1, kGrey);
    for (std::size_t gy = 0; gy < glyph.size(); ++gy)
        for (std::size_t gx = 0; gx < glyph[gy].size(); ++gx)
            if (glyph[gy][gx] == '#')
                pixels.put(x + 2 + static_cast<int>(gx), y + 2 + static_cast<int>(gy), kBlack);
}

QImage PaintKeyboard(int size)
{
    Pixels pixels(size, size);
    const bool large = size == 32;
    const int face = large ? 9 : 7;
    const int depth = large ? 2 : 1;
    const int pitch = face + depth + 1;
    const std::array<std::string_view, 3> rows = large ? std::array<std::string_view, 3> {"QWER", "ASDF", "ZXCV"}
                                                       : std::array<std::string_view, 3> {"AS", "ZX", ""};
    // Rows staggered like a real keyboard; keys run off the edges. Upper rows
    // first, so each lower row's sides lie over the row above.
    for (int r = 0; r < 3; ++r) {
        const std::string_view letters = rows[static_cast<std::size_t>(r)];
        const int y = 1 + r * pitch;
        const int x0 = depth + 1 + r * (large ? 4 : 3) - (large ? 4 : 3);
        for (int k = -1; k <= static_cast<int>(letters.size()); ++k) {
            const bool lettered = k >= 0 && k < static_cast<int>(letters.size());
            const char letter = lettered ? letters[static_cast<std::size_t>(k)] : ' ';
            if (large)
                PaintKey(pixels, x0 + k * pitch, y, face, depth, GlyphFor(letter));
            else
                PaintKey(pixels, x0 + k * pitch, y, face, depth, SmallGlyphFor(letter));
        }
    }
    return pixels.indexed();
}

// ---- window icons ----

// A raised window frame with a navy title bar, outer box at (x, y).
void PaintWindow(Pixels& pixels, int x, int y, int width, int height, int titleHeight, QRgb client)
{
    pixels.fill(x, y, width, height, kBlack);
    pixels.fill(x, y, width - 1, height - 1, kWhite);
    pixels.fill(x + 1, y + 1, width - 2, height - 2, kGrey);
    pixels.fill(x + 1, y + 1, width - 3, height - 3, kSilver);
    pixels.fill(x + 2, y + 2, width - 4, titleHeight, kNavy);
    pixels.fill(x + 2, y + 3 + titleHeight, width - 4, height - titleHeight - 5, client);
}

QImage PaintOptions()
{
    Pixels pixels(32, 32, kGrey);
    pixels.fill(2, 2, 29, 29, kBlack); // drop shadow
    PaintWindow(pixels, 1, 1, 29, 29, 4, kSilver);
    // Caption text and the close box.
    pixels.fill(4, 4, 9, 1, kWhite);
    pixels.draw(23, 3, {"wwwk", "wskk", "wssk", "kkkk"});
    // Lines of fields: a label and a sunken white box each.
    for (int row = 0; row < 3; ++row) {
        const int y = 9 + row * 5;
        pixels.fill(4, y + 2, 5, 1, kBlack);
        pixels.fill(11, y, 15, 1, kGrey);
        pixels.fill(11, y, 1, 4, kGrey);
        pixels.fill(12, y + 1, 14, 3, kWhite);
        pixels.fill(13, y + 2, row == 1 ? 4 : 8, 1, kBlack);
    }
    // A ticked check box and a button.
    pixels.draw(4, 24, {"gggg", "gwwk", "gkwk", "gwww"});
    pixels.draw(15, 23, {"wwwwwwwwwwk", "wsssssssssk", "wssskkkkssk", "wsssssssssk", "kkkkkkkkkkk"});
    return pixels.indexed();
}

// The program icon: a window with a ship flying through stars.
QImage PaintProgramIcon(int size, int colours)
{
    Pixels pixels(size, size);
    const bool mono = colours == 2;
    if (size == 32) {
        if (mono) {
            pixels.fill(1, 2, 30, 28, kBlack);
            pixels.fill(2, 7, 28, 22, kWhite);
            pixels.fill(3, 4, 10, 1, kWhite);
            pixels.draw(24, 3, {"www", "wkw", "www"});
        } else {
            PaintWindow(pixels, 1, 2, 30, 28, 4, kBlack);
            pixels.fill(4, 4, 9, 1, kWhite);
            pixels.draw(24, 3, {"ssg", "skg", "ggg"});
        }
        const QRgb stars = mono ? kBlack : kWhite;
        for (const auto& [x, y] : std::array<std::pair<int, int>, 7> {{{5, 10}, {25, 9}, {8, 22}, {27, 19}, {21, 26}, {4, 16}, {12, 12}}})
            pixels.put(x, y, stars);
        if (mono) {
            pixels.draw(9, 10, {
                "......k......",
                ".....kwk.....",
                ".....kwk.....",
                "....kwkwk....",
                "....kwwwk....",
                "...kwwwwwk...",
                "..kwwwwwwwk..",
                ".kwwkwwwkwwk.",
                "kwwk.kwk.kwwk",
                "kkk..kkk..kkk",
                ".....k.k.....",
                "......k......",
            });
        } else {
            pixels.draw(9, 10, {
                "......w......",
                ".....wsg.....",
                ".....sbg.....",
                "....wsbsg....",
                "....ssssg....",
                "...wsssssg...",
                "..wsssssssg..",
                ".wssgsssgssg.",
                "wssg.sss.gssg",
                "sgg..ggg..ggg",
                ".....rrr.....",
                "......y......",
            });
        }
    } else {
        PaintWindow(pixels, 0, 1, 16, 14, 2, kBlack);
        pixels.fill(3, 3, 4, 1, kWhite);
        pixels.draw(12, 3, {"ss"});
        pixels.put(3, 8, kWhite);
        pixels.put(12, 7, kWhite);
        pixels.put(11, 12, kWhite);
        pixels.draw(5, 6, {
            "..w..",
            ".sbs.",
            "wsbsg",
            "sgsgg",
            "..r..",
        });
    }
    return pixels.indexed();
}

} // namespace

QImage KeyboardIcon(int size)
{
    if (size != 32 && size != 16)
        return {};
    return PaintKeyboard(size);
}

QImage OptionsIcon()
{
    return PaintOptions();
}

QImage ProgramIconImage(int size, int colours)
{
    if (!((size == 32 && (colours == 2 || colours == 16)) || (size == 16 && colours == 16)))
        return {};
    const QImage icon = PaintProgramIcon(size, colours);
    // The two-colour picture keeps just transparent, black and white in its table.
    if (colours == 2)
        return detail::ToPalette(icon, {qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return icon;
}

QIcon ProgramIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(ProgramIconImage(32, 16)));
    icon.addPixmap(QPixmap::fromImage(ProgramIconImage(16, 16)));
    return icon;
}

} // namespace assets
