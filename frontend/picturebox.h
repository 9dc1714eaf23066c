#pragma once

// A picture box of the help window: a picture at the inner top-left corner of
// a 2-pixel sunken border, sized to the picture. Transparent parts of the
// picture show the box's background. Like the classic control it takes the
// focus, so it has its place in the tab order.

#include <QImage>
#include <QWidget>

namespace frontend {

class PictureBox final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorder = 2;

    explicit PictureBox(QImage picture, QWidget* parent = nullptr);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace frontend
