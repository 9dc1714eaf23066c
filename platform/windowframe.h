#pragma once

// The outer size of one of our windows: its client area plus a fixed single
// border, the title bar and, for a window with menus, the one-line menu bar.
// Window managers draw these differently; the game only needs a consistent
// figure for tiling a backdrop, so these are the classic desktop metrics.

namespace platform {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

constexpr int kFrameBorder = 3;
constexpr int kCaptionHeight = 19;
constexpr int kMenuBarHeight = 19;

constexpr Size outerSize(Size client, bool hasMenuBar)
{
    return {client.width + 2 * kFrameBorder,
        client.height + 2 * kFrameBorder + kCaptionHeight + (hasMenuBar ? kMenuBarHeight : 0)};
}

} // namespace platform
