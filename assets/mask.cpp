#include "assets/pictures.h"

#include <algorithm>

namespace assets {

platform::Surface MaskFor(const platform::Surface& sprite)
{
    platform::Surface mask(sprite.width(), sprite.height());
    // Pure black means all 24 colour bits clear; the top byte carries no colour.
    std::transform(sprite.data(), sprite.data() + static_cast<std::ptrdiff_t>(sprite.width()) * sprite.height(), mask.data(),
        [](platform::Pixel pixel) { return (pixel & 0x00FFFFFFu) == 0 ? platform::kWhite : platform::kBlack; });
    return mask;
}

} // namespace assets
