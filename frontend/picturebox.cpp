/*
 * Paints a picture inside a sunken border, in a widget sized once, at construction.
 */
#include "frontend/picturebox.h"

#include "platform/surfaceview.h"

#include <QPainter>

namespace frontend {

PictureBox::PictureBox(QImage picture, QWidget* parent)
    : QWidget(parent)
    , m_picture(std::move(picture))
{
    setFocusPolicy(Qt::StrongFocus);
    // Read from m_picture, as the parameter has been moved from. A 32 by 32 picture gives a 36 by
    // 36 box.
    resize(m_picture.width() + 2 * kBorder, m_picture.height() + 2 * kBorder);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    // Nearest neighbour when the screen scales us: the icons stay crisp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(kBorder, kBorder), m_picture);
    platform::paintSunkenBorder(painter, rect());
}

} // namespace frontend
