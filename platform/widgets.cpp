#include "platform/widgets.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace platform {

HideWatcher::HideWatcher(QWidget& window, std::function<void()> hidden)
    : QObject(&window)
    , m_hidden(std::move(hidden))
{
    window.installEventFilter(this);
}

bool HideWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // A window created hidden gets no hide event until it has been shown.
    if (event->type() == QEvent::Hide && !static_cast<QWidget*>(watched)->isVisible())
        m_hidden();
    return QObject::eventFilter(watched, event);
}

void DialogWithoutCancel::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SetFixedClientSize(QWidget& window, int width, int height)
{
    window.setFixedSize(width, height);
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

QFont SansFont(double pointSize, bool bold)
{
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QColor BgrColour(unsigned bbggrr)
{
    return QColor(static_cast<int>(bbggrr & 0xFF), static_cast<int>((bbggrr >> 8) & 0xFF),
        static_cast<int>((bbggrr >> 16) & 0xFF));
}

QWidget* AddHorizontalLine(QWidget* parent, int x1, int x2, int y, unsigned bbggrr)
{
    auto* line = new QWidget(parent);
    line->setGeometry(x1, y, x2 - x1, 1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, BgrColour(bbggrr));
    line->setPalette(palette);
    return line;
}

QString ArrayName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

void AddEtchedSeparator(QWidget* parent, int pair, int greyX1, int greyX2, int y, int whiteX1, int whiteX2)
{
    AddHorizontalLine(parent, greyX1, greyX2, y, 0x808080)->setObjectName(ArrayName("Line1", 2 * pair));
    AddHorizontalLine(parent, whiteX1, whiteX2, y + 2, 0xFFFFFF)->setObjectName(ArrayName("Line1", 2 * pair + 1));
}

} // namespace platform
