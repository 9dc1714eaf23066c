#include "platform/surfaceview.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

QImage asImage(const Surface& surface)
{
    return QImage(reinterpret_cast<const uchar*>(surface.data()), surface.width(), surface.height(),
        surface.width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
}

SurfaceView::SurfaceView(const Surface& surface, Border border, QWidget* parent)
    : QWidget(parent)
    , m_surface(&surface)
    , m_border(border)
{
    // Every pixel is painted each time: nothing of the parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SurfaceView::refresh()
{
    if (*m_surface == m_shown)
        return;
    m_shown = *m_surface;
    update();
}

void SurfaceView::showFrame()
{
    // Only the drawing area: the border stays as it was painted.
    const int b = borderWidth();
    update(QRect(b, b, m_surface->width(), m_surface->height()));
}

void SurfaceView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const int b = borderWidth();
    const QRect picture(b, b, m_surface->width(), m_surface->height());
    // What the picture does not cover, if the box is larger, is black.
    if (!picture.contains(event->rect()))
        painter.fillRect(QRegion(event->rect()).subtracted(picture).boundingRect(), Qt::black);
    // Nearest neighbour when the screen scales us: pixel art stays crisp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(b, b), asImage(*m_surface));
    if (m_border == Border::Sunken && !picture.contains(event->rect()))
        paintSunkenBorder(painter, rect());
}

void paintSunkenBorder(QPainter& painter, const QRect& r)
{
    // Outer ring: grey top-left, white bottom-right; inner ring: dark top-left, light grey bottom-right.
    const QColor grey(0x80, 0x80, 0x80), white(0xFF, 0xFF, 0xFF), dark(0x40, 0x40, 0x40), light(0xD4, 0xD0, 0xC8);
    const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    painter.setPen(grey);
    painter.drawLine(x0, y0, x1 - 1, y0);
    painter.drawLine(x0, y0, x0, y1 - 1);
    painter.setPen(white);
    painter.drawLine(x0, y1, x1, y1);
    painter.drawLine(x1, y0, x1, y1);
    painter.setPen(dark);
    painter.drawLine(x0 + 1, y0 + 1, x1 - 2, y0 + 1);
    painter.drawLine(x0 + 1, y0 + 1, x0 + 1, y1 - 2);
    painter.setPen(light);
    painter.drawLine(x0 + 1, y1 - 1, x1 - 1, y1 - 1);
    painter.drawLine(x1 - 1, y0 + 1, x1 - 1, y1 - 1);
}

} // namespace platform
