#pragma once

// A picture box on the screen: shows a surface, optionally inside a 2-pixel
// sunken border. It only paints the finished image; all drawing goes into the
// surface by block copies.

#include "platform/surface.h"

#include <QImage>
#include <QWidget>

class QPainter;

namespace platform {

// The surface's pixels seen as an image, without a copy. Valid while the
// surface lives and keeps its size.
QImage asImage(const Surface& surface);

class SurfaceView final : public QWidget {
    Q_OBJECT
public:
    enum class Border { None, Sunken };

    SurfaceView(const Surface& surface, Border border, QWidget* parent = nullptr);

    // Repaints the drawing area with the surface's new frame.
    void showFrame();
    // Repaints only when the surface differs from what was last painted: the
    // heads-up boxes are drawn every tick but rarely change.
    void refresh();
    int borderWidth() const { return m_border == Border::Sunken ? 2 : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Surface* m_surface; // resized in place by its owner, never replaced
    Border m_border;
    Surface m_shown;
};

// Draws the 2-pixel sunken 3-D border of a picture box inside rect.
void paintSunkenBorder(QPainter& painter, const QRect& rect);

} // namespace platform
