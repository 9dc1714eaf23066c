#pragma once

// The real program in a real X server: a private Xvfb for each test, the
// game copied into a fresh program folder, and xdotool, xwininfo and
// ImageMagick's import to drive it and look at it as a player would.

#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QTemporaryDir;

namespace e2e {

using namespace std::chrono_literals;

// An Xvfb server on a display of its own, for as long as the object lives.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const QString& display() const { return m_display; }
    bool running() const { return !m_display.isEmpty(); }

    // Runs a command against this display and returns what it printed, or
    // nothing when it failed.
    std::optional<QString> run(const QString& program, const QStringList& arguments) const;

    // The visible top-level window whose title is exactly name, waiting for
    // it to appear.
    std::optional<QString> waitForWindow(const QString& name, std::chrono::milliseconds timeout = 5s) const;
    // Waits until no visible window has that title.
    bool waitForNoWindow(const QString& name, std::chrono::milliseconds timeout = 5s) const;
    std::optional<QString> findWindow(const QString& name) const;
    // Every visible top-level window with that title, oldest first.
    QStringList findWindows(const QString& name) const;

    // The window that stands for the connection of the client that made
    // window: the client leader its top-level windows name, which goes only
    // when the connection closes.
    std::optional<QString> clientLeader(const QString& window) const;
    // Waits until the window with that id is gone.
    bool waitForGone(const QString& window, std::chrono::milliseconds timeout) const;

    // Geometry of a window: its position on the screen and its size.
    QRect geometry(const QString& window) const;

    // Starts a window manager that frames, places and focuses windows
    // (openbox, with a configuration of its own and quiet), and waits until
    // it has taken the screen. False when it cannot.
    bool startWindowManager();
    // The frame a window manager has put round a window, from
    // _NET_FRAME_EXTENTS; nothing while none is reported.
    std::optional<QMargins> frameExtents(const QString& window) const;
    // The part of the screen for windows: the window manager's work area,
    // or the whole screen without one.
    QRect availableArea() const;
    QImage screenshot(const QString& window) const;

    // Gives a window the keyboard, then types or presses keys into it.
    void focus(const QString& window) const;
    void key(const QString& window, const QString& keys) const;
    void keyDown(const QString& window, const QString& key) const;
    void keyUp(const QString& window, const QString& key) const;
    void type(const QString& window, const QString& text) const;
    // Opens a menu with the first of keys (alt+f), waits until it shows, then
    // presses the rest: a key pressed before the menu is up may go to the
    // window under it, and be lost.
    void menu(const QString& window, const QString& keys) const;
    // Clicks at a point of a window's client area.
    void click(const QString& window, QPoint at) const;

private:
    QProcess m_xvfb;
    QString m_display;
    QProcess m_windowManager;
    std::unique_ptr<QTemporaryDir> m_windowManagerHome;
};

// The game started from a program folder of its own.
class Game {
public:
    // Copies the binary into folder, which then holds the game's files.
    Game(const XServer& x, const std::filesystem::path& folder);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Variables added to the program's environment at the next start.
    void setEnvironment(const QProcessEnvironment& extra) { m_extra = extra; }

    // How the program is started, when not plainly from its folder.
    struct Launch {
        // A link to the program, started in its place: the link's name is
        // text, whatever bytes the program folder's name holds.
        std::filesystem::path link;
        // The working folder; the program's folder when empty.
        std::filesystem::path workingFolder;
        // A command that the program runs under, such as prlimit and its arguments.
        QStringList wrapper;
    };
    bool start(const Launch& launch);
    bool start() { return start(Launch {}); }
    // Whether the program is still running after waiting up to timeout for it to end.
    bool running(std::chrono::milliseconds timeout = 0ms);
    // Everything the program printed so far.
    QString output();
    qint64 pid() const { return m_process.processId(); }

private:
    const XServer& m_x;
    std::filesystem::path m_folder;
    std::unique_ptr<QTemporaryDir> m_home;
    QProcess m_process;
    QProcessEnvironment m_extra;
    QString m_output;
};

// The folder that screenshots for review are written to.
std::filesystem::path ScreenshotFolder();
void SaveScreenshot(const QImage& image, const std::string& name);

// The sanitizers' options of this process, for a program that runs as
// another user: every suppressions file they name is copied into folder,
// where that user may read it, and named there instead. Empty in a build
// without the sanitizers' options set.
QProcessEnvironment SanitizerOptionsIn(const std::filesystem::path& folder);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

} // namespace e2e
