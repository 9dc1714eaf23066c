#include "platform/widgets.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <optional>

namespace platform {

namespace {

const QScreen* ScreenOf(const QWidget& window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// Centres a shown window again by its frame as soon as the window system
// reports one. Before the first show the frame is unknown; on X11 the window
// manager reparents the window and sets _NET_FRAME_EXTENTS only after it is
// mapped, and the window hears of it by the move, expose or activation that
// follows. The margins come from the native window, which reads them afresh,
// where QWidget's own frame strut can lag behind.
class FrameCentring final : public QObject {
public:
    explicit FrameCentring(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("FrameCentring"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::WindowActivate:
            if (!m_pending && frame()) {
                // Not inside the event that told us: the window may be painting.
                m_pending = true;
                QMetaObject::invokeMethod(this, &FrameCentring::centre, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::optional<QMargins> frame() const
    {
        const QWindow* handle = m_window.windowHandle();
        if (!m_window.isVisible() || !handle)
            return std::nullopt;
        const QMargins margins = handle->frameMargins();
        // While the window manager is still putting its frame round the
        // window, the frame may be a pixel wide, smaller than the window: the
        // margins on its right and bottom come out negative. Such a frame is
        // no frame yet.
        if (margins.isNull() || margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
            return std::nullopt;
        return margins;
    }

    void centre()
    {
        m_pending = false;
        const std::optional<QMargins> margins = frame();
        const QScreen* screen = ScreenOf(m_window);
        if (!margins || !screen)
            return;
        const QPoint frameTopLeft = CentredOrigin(screen->availableGeometry(), m_window.size().grownBy(*margins));
        m_window.setGeometry(QRect(frameTopLeft + QPoint(margins->left(), margins->top()), m_window.size()));
        // Once only: from here on the window is where the player puts it.
        m_window.removeEventFilter(this);
        deleteLater();
    }

    QWidget& m_window;
    bool m_pending = false;
};

} // namespace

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
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    window.move(CentredOrigin(screen->availableGeometry(), window.size()));
    if (!window.findChild<QObject*>(QStringLiteral("FrameCentring"), Qt::FindDirectChildrenOnly))
        new FrameCentring(window);
}

QPoint CentredOrigin(const QRect& area, const QSize& size)
{
    // Rounded down also when the box is larger than the area.
    auto half = [](int spare) { return static_cast<int>(std::floor(spare / 2.0)); };
    return area.topLeft() + QPoint(half(area.width() - size.width()), half(area.height() - size.height()));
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
