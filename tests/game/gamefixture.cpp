#include "tests/game/gamefixture.h"

namespace testing_support {

platform::Pixel StarPixel(int x, int y)
{
    return 0xFF000000u | (static_cast<platform::Pixel>(y) << 9) | static_cast<platform::Pixel>(x);
}

platform::Pixel ShipPixel(int shipType, int frame, int x, int y)
{
    if (frame == 0)
        return platform::kBlack;
    return 0xFF000000u | (static_cast<platform::Pixel>(shipType + 1) << 22) | (static_cast<platform::Pixel>(frame) << 20)
        | (static_cast<platform::Pixel>(y) << 10) | static_cast<platform::Pixel>(x);
}

assets::GamePictures TracerPictures()
{
    assets::GamePictures p;
    p.picBack = platform::Surface(assets::kFieldWidth, assets::kFieldHeight);
    for (int y = 0; y < p.picBack.height(); ++y) {
        for (int x = 0; x < p.picBack.width(); ++x)
            p.picBack.setPixel(x, y, StarPixel(x, y));
    }
    for (int type = 0; type < 3; ++type) {
        const int w = assets::kShipFrameWidth[type];
        const int h = assets::kShipFrameHeight[type];
        platform::Surface sheet(w * assets::kShipFrames, h);
        for (int f = 0; f < assets::kShipFrames; ++f) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x)
                    sheet.setPixel(f * w + x, y, ShipPixel(type, f, x, y));
            }
        }
        p.picMask[type] = assets::MaskFor(sheet);
        p.picSprite[type] = std::move(sheet);
    }
    return p;
}

void GameFixture::start(int shipType)
{
    state.ShipType = static_cast<std::int16_t>(shipType);
    game::StartGame(game);
}

void GameFixture::runTicks(int count)
{
    for (int i = 0; i < count; ++i) {
        clock.advance(20);
        game::Tick(game);
    }
}

} // namespace testing_support
