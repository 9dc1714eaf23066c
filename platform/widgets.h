#pragma once

// Small pieces that every window of the game shares: the fixed dialog frame,
// centring, the fonts, line controls and the holder of a window that is
// created on demand and destroyed when it closes.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

// A fixed single border with a title and no control box: no system menu and
// no close, minimise or maximise button. Such a window closes only through its
// own buttons.
inline constexpr Qt::WindowFlags kDialogNoControlBox =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// A dialog without a cancel button: Escape does nothing, where a QDialog
// would close itself. Enter still presses the default button.
class DialogWithoutCancel : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Gives a window a fixed client area of width by height pixels.
void SetFixedClientSize(QWidget& window, int width, int height);

// Moves a window so that it stands in the middle of its screen, frame and
// all. Until the window system has framed the window, its client area is
// centred; once a shown window reports its frame, it is centred again as a
// whole, once. Where nothing reports a frame (no window manager), the client
// area stays centred.
void CentreOnScreen(QWidget& window);

// Where a box of the given size stands centred in area: the area's origin plus
// half the spare space, rounded down. Not QRect::center(), which halves from
// the last pixel and so stands a pixel short wherever the spare space is even.
QPoint CentredOrigin(const QRect& area, const QSize& size);

// The free sans-serif the game uses in place of the classic dialog font, at
// the given point size. The whole program uses it at 8.25 points by default.
QFont SansFont(double pointSize, bool bold = false);
inline constexpr double kDefaultPointSize = 8.25;

// A colour written &HBBGGRR.
QColor BgrColour(unsigned bbggrr);

// A one-pixel line control from (x1, y) to (x2, y) in its parent's client
// coordinates, drawn like a pen line: the end point itself stays unpainted.
// Half of an etched separator.
QWidget* AddHorizontalLine(QWidget* parent, int x1, int x2, int y, unsigned bbggrr);
// A control array's member is named like the array with its index,
// "optShip(0)", so that tests and outside tools find it by its design name.
QString ArrayName(const char* array, int index);

// An etched separator: a grey line at y and a white one two pixels lower,
// each with its own start and end. They are members 2 * pair and 2 * pair + 1
// of the window's line array Line1.
void AddEtchedSeparator(QWidget* parent, int pair, int greyX1, int greyX2, int y, int whiteX1, int whiteX2);

// Calls back when a window that has been shown is hidden again.
class HideWatcher final : public QObject {
public:
    HideWatcher(QWidget& window, std::function<void()> hidden);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_hidden;
};

// A window that exists at most once: created on demand, destroyed when it
// closes (WA_DeleteOnClose), and created afresh from its design the next time.
// A closed window is forgotten at once, although Qt deletes it only when the
// event loop comes round again: nothing reaches a window on its way out.
template <typename Window>
class WindowSlot {
public:
    explicit WindowSlot(std::function<Window*()> create)
        : m_create(std::move(create))
    {
    }
    // A window still there when the program ends goes with its slot.
    ~WindowSlot() { delete m_window.data(); }
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

    // The window, creating it hidden when it does not exist.
    Window& get()
    {
        if (!m_window) {
            m_window = m_create();
            m_window->setAttribute(Qt::WA_DeleteOnClose);
            new HideWatcher(*m_window, [this] { m_window = nullptr; });
        }
        return *m_window;
    }
    bool exists() const { return !m_window.isNull(); }
    Window* peek() const { return m_window.data(); }

    // Shows the window modeless, creating it first when needed; a window that
    // is already shown only comes to the front.
    Window& show()
    {
        Window& window = get();
        window.show();
        window.raise();
        window.activateWindow();
        return window;
    }

private:
    std::function<Window*()> m_create;
    QPointer<Window> m_window;
};

} // namespace platform
