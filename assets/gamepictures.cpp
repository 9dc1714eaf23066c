#include "assets/pictures.h"

#include "assets/canvas.h"
#include "assets/effectart.h"
#include "assets/shipart.h"

#include <functional>

namespace assets {

namespace {

using detail::NewLayer;
using detail::PutOnBlack;

// Paints one cell on its own layer and lays it into the sheet at (x, y); the
// layer is the cell, so a figure cannot reach into its neighbours.
void PaintCell(platform::Surface& sheet, int x, int y, int width, int height, const std::function<void(QPainter&)>& paint)
{
    QImage layer = NewLayer(width, height);
    QPainter painter;
    detail::StartPainter(painter, layer);
    paint(painter);
    painter.end();
    PutOnBlack(sheet, x, y, layer);
}

platform::Surface ShipSheet(int shipType)
{
    const int w = kShipFrameWidth[static_cast<std::size_t>(shipType)];
    const int h = kShipFrameHeight[static_cast<std::size_t>(shipType)];
    platform::Surface sheet(w * kShipFrames, h);
    // Flame length per frame 1 to 3: the Executioner's grows, the Dreadnaut's
    // shrinks and the Speeder's is longest first; frame 0 stays blank.
    constexpr std::array<std::array<double, 3>, 3> flames {{{6.0, 8.5, 11.0}, {11.5, 8.0, 4.5}, {8.5, 5.0, 6.5}}};
    for (int frame = 1; frame < kShipFrames; ++frame) {
        const double flame = flames[static_cast<std::size_t>(shipType)][static_cast<std::size_t>(frame - 1)];
        PaintCell(sheet, w * frame, 0, w, h, [&](QPainter& painter) {
            switch (shipType) {
            case 0:
                detail::PaintExecutioner(painter, QRectF(3, 1, 48, 43), flame);
                break;
            case 1:
                detail::PaintDreadnaut(painter, flame);
                break;
            default:
                detail::PaintSpeeder(painter, flame);
                break;
            }
        });
    }
    return sheet;
}

platform::Surface EnemySheet()
{
    platform::Surface sheet(kEnemyWidth, kEnemySheetHeight);
    // Only the top rows of a cell hold art, so the third frame fits above the
    // sheet's last row; what the game reads past it is nothing.
    for (int frame = 1; frame <= 3; ++frame)
        PaintCell(sheet, 0, kEnemyFramePitch * frame, kEnemyWidth, detail::kEnemyArtHeight,
            [frame](QPainter& painter) { detail::PaintEnemy(painter, frame); });
    return sheet;
}

platform::Surface ExplosionStrip()
{
    platform::Surface strip(kExplosionStripWidth, kExplosionHeight);
    for (int frame = 1; frame <= 6; ++frame)
        PaintCell(strip, kExplosionWidth * frame, 0, kExplosionWidth, kExplosionHeight,
            [frame](QPainter& painter) { detail::PaintExplosion(painter, frame); });
    return strip;
}

platform::Surface BonusStrip()
{
    platform::Surface strip(kBonusSize * kBonusKinds, kBonusSize);
    for (int kind = 0; kind < kBonusKinds; ++kind)
        PaintCell(strip, kBonusSize * kind, 0, kBonusSize, kBonusSize, [kind](QPainter& painter) { detail::PaintBonus(painter, kind); });
    return strip;
}

} // namespace

GamePictures DrawGamePictures()
{
    GamePictures pictures;
    pictures.picBack = detail::DrawStarField(detail::kStarFieldSeed);
    for (int type = 0; type < 3; ++type) {
        const auto t = static_cast<std::size_t>(type);
        pictures.picSprite[t] = ShipSheet(type);
        pictures.picMask[t] = MaskFor(pictures.picSprite[t]);
    }
    pictures.EnemySprite = EnemySheet();
    pictures.EnemyMask = MaskFor(pictures.EnemySprite);
    pictures.ExplodeSprite = ExplosionStrip();
    pictures.ExplodeMask = MaskFor(pictures.ExplodeSprite);
    pictures.shieldSprite = BonusStrip();
    pictures.shieldMask = MaskFor(pictures.shieldSprite);
    pictures.ShotSprite = platform::Surface(kShotSize, kShotSize);
    PaintCell(pictures.ShotSprite, 0, 0, kShotSize, kShotSize, detail::PaintShot);
    pictures.ShotMask = MaskFor(pictures.ShotSprite);
    return pictures;
}

} // namespace assets
