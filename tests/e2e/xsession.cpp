/*
 * Runs a private X display with Xvfb, optionally with openbox on it, and a copy of the game as its
 * client, so that a test can drive the game as a user would. Once the display number is known,
 * windows are found, measured and sent input by short-lived command line tools such as xdotool,
 * xprop and xwininfo, each started with DISPLAY set to that server and waited for. Windows pass
 * between the methods as the id text those tools print. The game gets its own home folder and
 * environment, and its printed output is gathered for the test. The functions at the end handle
 * plain files, screenshots and sanitizer options.
 */
#include "tests/e2e/xsession.h"

#include "tests/support/eventually.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef MORVELLA_BINARY
#error "MORVELLA_BINARY names the game's executable"
#endif
#ifndef MORVELLA_SCREENSHOTS
#error "MORVELLA_SCREENSHOTS names the folder for screenshots"
#endif

namespace e2e {

using testing_support::Eventually;

namespace {

void Sleep(std::chrono::milliseconds ms)
{
    QThread::msleep(static_cast<unsigned long>(ms.count()));
}

// The position and size in what xwininfo prints.
QRect WindowInfoGeometry(const QString& info)
{
    // Label matching is case-sensitive, so "Width" does not pick up the "Border width" line. The
    // minus sign is accepted because a window may start left of or above the screen. A missing
    // label gives -1, which as a width or height makes the rectangle invalid.
    auto field = [&](const char* label) {
        const QRegularExpression pattern(QString::fromLatin1(label) + R"(:\s*(-?\d+))");
        const auto match = pattern.match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

using std::filesystem::perms;
// Together the two masks make 0755: 0644 here and 0111 below. Alone, this one suits files that are
// only read.
constexpr perms kReadableByAll = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
constexpr perms kRunnableByAll = perms::owner_exec | perms::group_exec | perms::others_exec;

} // namespace

// If Xvfb does not start or reports no number in time, m_display is not set here. The constructor
// blocks until one or the other is settled.
XServer::XServer()
{
    // Xvfb picks a free display and writes its number to the file descriptor
    // we give it; 3 is the first one QProcess leaves to the child, so the
    // number comes back on its standard output instead.
    m_xvfb.setProgram("Xvfb");
    m_xvfb.setArguments({"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    // Xvfb's messages go to standard error and must not mix with the number read from standard
    // output.
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb.start();
    if (!m_xvfb.waitForStarted(5000))
        return;
    QElapsedTimer timer;
    timer.start();
    QByteArray number;
    // The newline marks the number as complete: a first read could bring just the "1" of "12".
    // Each wait is short so that the ten-second limit is checked regularly.
    while (!number.contains('\n') && timer.elapsed() < 10000) {
        m_xvfb.waitForReadyRead(100);
        number += m_xvfb.readAllStandardOutput();
    }
    if (number.contains('\n'))
        m_display = ":" + QString::fromLatin1(number.trimmed());
}

// The window manager goes first, while the server it is connected to still runs. Each process is
// asked to end, killed after three seconds if it has not, and then waited for, so that neither is
// still running when its QProcess is destroyed.
XServer::~XServer()
{
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(3000))
            m_windowManager.kill();
        m_windowManager.waitForFinished(1000);
    }
    m_xvfb.terminate();
    if (!m_xvfb.waitForFinished(3000))
        m_xvfb.kill();
    m_xvfb.waitForFinished(1000);
}

// Returns true only once openbox manages the screen, not merely when its process has started.
// Needs a running server.
bool XServer::startWindowManager()
{
    if (!running())
        return false;
    // Its own configuration and cache folder: nothing of the user's is read
    // or written, and no menu file is needed until someone clicks the desktop.
    m_windowManagerHome = std::make_unique<QTemporaryDir>();
    if (!m_windowManagerHome->isValid())
        return false;
    const QString home = m_windowManagerHome->path();
    const QString config = home + "/rc.xml";
    WriteFile(config.toStdString(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
        "  <theme><name>Clearlooks</name></theme>\n"
        "  <desktops><number>1</number></desktops>\n"
        "</openbox_config>\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    environment.insert("XDG_CONFIG_HOME", home);
    environment.insert("XDG_CACHE_HOME", home);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.start("openbox", {"--sm-disable", "--config-file", config});
    if (!m_windowManager.waitForStarted(5000))
        return false;
    // The window manager has taken the screen once it names its check window.
    QElapsedTimer timer;
    timer.start();
    do {
        const auto check = run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        // xprop also succeeds when the property is absent and then prints that it was not found,
        // so the text has to be checked as well as the exit code.
        if (check && check->contains("window id"))
            return true;
        Sleep(50ms);
    } while (timer.elapsed() < 10000 && m_windowManager.state() == QProcess::Running);
    // Reached when ten seconds have passed or openbox has ended early.
    return false;
}

std::optional<QMargins> XServer::frameExtents(const QString& window) const
{
    const auto property = run("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
    if (!property)
        return std::nullopt;
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const auto match = QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(*property);
    if (!match.hasMatch())
        return std::nullopt;
    // The property's order differs from QMargins, which takes left, top, right, bottom; hence
    // captures 1, 3, 2, 4. For "= 1, 2, 20, 5" the result is left 1, top 20, right 2, bottom 5.
    return QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
        match.captured(4).toInt());
}

// The work area leaves out panels and docks and lists x, y, width and height for each desktop; the
// first four numbers are the first desktop's. Without a window manager to set it, the whole root
// window is taken instead, and a null rectangle means that this failed too.
QRect XServer::availableArea() const
{
    if (const auto area = run("xprop", {"-root", "_NET_WORKAREA"})) {
        const auto match = QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(*area);
        if (match.hasMatch()) {
            return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                match.captured(4).toInt()};
        }
    }
    const auto root = run("xwininfo", {"-root"});
    return root ? WindowInfoGeometry(*root) : QRect();
}

// Gives the standard output of a tool, or nothing if it could not start, ran over 15 seconds,
// crashed or exited with a code other than 0. No shell is involved, so arguments need no quoting.
std::optional<QString> XServer::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(15000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QStringList XServer::findWindows(const QString& name) const
{
    // xdotool exits with 1 when it finds nothing.
    const auto found = run("xdotool", {"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(name) + "$"});
    return found ? found->split('\n', Qt::SkipEmptyParts) : QStringList {};
}

std::optional<QString> XServer::findWindow(const QString& name) const
{
    const QStringList ids = findWindows(name);
    if (ids.isEmpty())
        return std::nullopt;
    return ids.last();
}

std::optional<QString> XServer::waitForWindow(const QString& name, std::chrono::milliseconds timeout) const
{
    std::optional<QString> window;
    // The condition stores what it finds, so window holds the result of the last attempt and is
    // empty after a timeout.
    Eventually(timeout, 20ms, [&] { return (window = findWindow(name)).has_value(); });
    return window;
}

bool XServer::waitForNoWindow(const QString& name, std::chrono::milliseconds timeout) const
{
    return Eventually(timeout, 20ms, [&] { return !findWindow(name); });
}

// The id comes back in hexadecimal, as xprop prints it, while xdotool search prints decimal ids;
// convert before comparing the two.
std::optional<QString> XServer::clientLeader(const QString& window) const
{
    // "WM_CLIENT_LEADER(WINDOW): window id # 0x200008"
    const auto property = run("xprop", {"-id", window, "WM_CLIENT_LEADER"});
    if (!property)
        return std::nullopt;
    const auto match = QRegularExpression(R"(#\s*(0x[0-9a-fA-F]+))").match(*property);
    return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
}

bool XServer::waitForGone(const QString& window, std::chrono::milliseconds timeout) const
{
    // xwininfo fails on a window that is not there.
    return Eventually(timeout, 10ms, [&] { return !run("xwininfo", {"-id", window}); });
}

QRect XServer::geometry(const QString& window) const
{
    const auto info = run("xwininfo", {"-id", window});
    return info ? WindowInfoGeometry(*info) : QRect();
}

// Does not go through run(), which turns the output into text and would spoil the PNG bytes. A
// failed capture gives a null image; otherwise the pixels are 32-bit RGB whatever the PNG's own
// format was.
QImage XServer::screenshot(const QString& window) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    process.setProcessEnvironment(environment);
    process.start("import", {"-window", window, "png:-"});
    if (!process.waitForFinished(15000))
        return {};
    return QImage::fromData(process.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// With --sync, xdotool returns only after the focus has arrived. The key methods depend on this,
// since they name no window and their keys go to whichever has the focus.
void XServer::focus(const QString& window) const
{
    run("xdotool", {"windowfocus", "--sync", window});
}

// Spaces separate key presses and a plus joins a chord: "alt+f x" presses Alt+F, then X.
void XServer::key(const QString& window, const QString& keys) const
{
    focus(window);
    run("xdotool", QStringList {"key", "--delay", "40"} + keys.split(' '));
}

// The key stays down after the call, until keyUp() is called for it.
void XServer::keyDown(const QString& window, const QString& key) const
{
    focus(window);
    run("xdotool", {"keydown", key});
}

void XServer::keyUp(const QString& window, const QString& key) const
{
    focus(window);
    run("xdotool", {"keyup", key});
}

void XServer::type(const QString& window, const QString& text) const
{
    focus(window);
    // The text is a single argument, so its spaces are typed, unlike those in key().
    run("xdotool", {"type", "--delay", "40", text});
}

// Presses the first key to open the menu, waits for the menu's window to appear, then sends the
// remaining keys. Sent too early, they could reach the main window instead.
void XServer::menu(const QString& window, const QString& keys) const
{
    // A menu is a window of the program's own, above the others: one more
    // visible window of its class.
    const auto wmClass = run("xprop", {"-id", window, "WM_CLASS"});
    // WM_CLASS holds two quoted strings, and the first, the instance name, is the one --classname
    // searches. The raw string needs its "re" delimiter because the pattern itself contains a
    // bracket followed by a quote.
    const auto match = QRegularExpression(R"re(=\s*"([^"]*)")re").match(wmClass.value_or(QString()));
    const auto windows = [&] {
        return run("xdotool", {"search", "--onlyvisible", "--classname", "^" + QRegularExpression::escape(match.captured(1)) + "$"});
    };
    // Has to be taken before the first key, or the menu might already be in the list and no change
    // would be seen.
    const auto before = windows();
    QStringList rest = keys.split(' ');
    key(window, rest.takeFirst());
    if (match.hasMatch())
        Eventually(5s, 20ms, [&] { return windows() != before; });
    // Sent without key(), which would first move the focus back to the main window while the menu
    // is open.
    run("xdotool", QStringList {"key", "--delay", "40"} + rest);
}

// The point is relative to the window's upper left corner: (10, 20) in a window at (100, 50)
// clicks at (110, 70) on the screen.
void XServer::click(const QString& window, QPoint at) const
{
    const QRect where = geometry(window);
    const QString x = QString::number(where.x() + at.x());
    const QString y = QString::number(where.y() + at.y());
    // --sync waits for the pointer to move, which it never does when it is
    // there already.
    const auto location = run("xdotool", {"getmouselocation"});
    // The space after %2 matters: without it, "y:7" would also match a pointer at "y:70".
    if (!location || !location->startsWith(QString("x:%1 y:%2 ").arg(x, y)))
        run("xdotool", {"mousemove", "--sync", x, y});
    run("xdotool", {"click", "1"});
}

Game::Game(const XServer& x, const std::filesystem::path& folder)
    : m_x(x)
    , m_folder(folder)
    , m_home(std::make_unique<QTemporaryDir>())
{
    const std::filesystem::path binary = folder / "morvella";
    std::filesystem::copy_file(MORVELLA_BINARY, binary, std::filesystem::copy_options::overwrite_existing);
    // Whatever the build's umask was, any user may run it, as a test that
    // starts it as another user needs.
    std::filesystem::permissions(binary, kReadableByAll | kRunnableByAll);
}

// Waits after the kill so that the game is gone before its home folder is removed with the
// members.
Game::~Game()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool Game::start(const Launch& launch)
{
    if (!m_home->isValid())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_x.display());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("QT_LOGGING_RULES");
    // A home and a runtime folder of its own: the runner's may be unwritable
    // (nobody's home is /nonexistent) or lead to a real audio server.
    environment.insert("HOME", m_home->path());
    environment.insert("XDG_RUNTIME_DIR", m_home->path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(name);
    // Inserted last, so that a test's own variables win over the defaults set above.
    environment.insert(m_extra);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Throws if something already exists at the link's path.
    if (!launch.link.empty())
        std::filesystem::create_symlink(m_folder / "morvella", launch.link);
    const std::filesystem::path binary = launch.link.empty() ? m_folder / "morvella" : launch.link;
    const std::filesystem::path working = launch.workingFolder.empty() ? m_folder : launch.workingFolder;
    m_process.setWorkingDirectory(QFile::decodeName(working.c_str()));
    QStringList command = launch.wrapper;
    command.append(QFile::decodeName(binary.c_str()));
    // The first word is the program and the rest its arguments. With a wrapper of "env", "A=1",
    // env is started with "A=1" and the game's path; without one, the game is started directly.
    // With a wrapper, m_process is the wrapper's process.
    m_process.start(command.takeFirst(), command);
    return m_process.waitForStarted(5000);
}

// Waits up to timeout for the game to end, and returns early if it does. A timeout of zero only
// looks at the state QProcess knows at that moment.
bool Game::running(std::chrono::milliseconds timeout)
{
    if (timeout.count() > 0)
        m_process.waitForFinished(static_cast<int>(timeout.count()));
    return m_process.state() != QProcess::NotRunning;
}

QString Game::output()
{
    // readAll() hands over each byte once, so the text is added up here and every call returns all
    // the output so far.
    m_output += QString::fromLocal8Bit(m_process.readAll());
    return m_output;
}

std::filesystem::path ScreenshotFolder()
{
    return MORVELLA_SCREENSHOTS;
}

void SaveScreenshot(const QImage& image, const std::string& name)
{
    std::filesystem::create_directories(ScreenshotFolder());
    image.save(QString::fromStdString((ScreenshotFolder() / (name + ".png")).string()));
}

// Copies the suppression lists named in the sanitizer variables into folder, readable by any user,
// and returns the variables pointing at the copies. Variables that are not set are left out.
QProcessEnvironment SanitizerOptionsIn(const std::filesystem::path& folder)
{
    // Read as the sanitizers read them: name=value flags apart by any of
    // these, a value either quoted or running to the next of them.
    constexpr std::string_view kApart = " ,:\n\t\r";
    QProcessEnvironment options;
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* given = ::getenv(name);
        if (given == nullptr)
            continue;
        const std::string_view flags(given);
        std::string kept;
        // Traced for halt_on_error=0:suppressions='my list.txt': the first flag runs from 0 to its
        // end at 15; the second starts at 16 with its equals sign at 28, the quotes at 29 and 41
        // enclose the value, and end is 42.
        for (std::size_t at = flags.find_first_not_of(kApart); at != std::string_view::npos;
             at = flags.find_first_not_of(kApart, at)) {
            // A failed find returns npos; clamping it to the size here and below keeps substr()
            // from being given a start past the end, which throws.
            const std::size_t equals = std::min(flags.find('=', at), flags.size());
            const std::size_t start = std::min(equals + 1, flags.size());
            std::string_view value;
            std::size_t end = 0;
            if (start < flags.size() && (flags[start] == '\'' || flags[start] == '"')) {
                const std::size_t close = std::min(flags.find(flags[start], start + 1), flags.size());
                value = flags.substr(start + 1, close - start - 1);
                end = std::min(close + 1, flags.size());
            } else {
                end = std::min(flags.find_first_of(kApart, start), flags.size());
                value = flags.substr(start, end - start);
            }
            if (!kept.empty())
                kept += ':';
            if (flags.substr(at, equals - at) == "suppressions" && !value.empty()) {
                // Named after the variable, so that lists given to different sanitizers do not
                // overwrite each other.
                const std::filesystem::path copy = folder / (std::string(name) + ".supp");
                // A relative path is resolved here against the test's working folder, which need
                // not be the game's. A list that cannot be copied throws.
                std::filesystem::copy_file(std::filesystem::path(std::string(value)), copy,
                    std::filesystem::copy_options::overwrite_existing);
                std::filesystem::permissions(copy, kReadableByAll);
                // Quoted so that a space or colon in the folder's path does not end the value.
                kept += "suppressions=\"" + copy.native() + '"';
            } else {
                // Other flags are kept as written, quotes included; only the separators between
                // flags become colons.
                kept += flags.substr(at, end - at);
            }
            at = end;
        }
        options.insert(name, QFile::decodeName(kept.c_str()));
    }
    return options;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    // Replaces any earlier content. The temporary stream is closed at the end of the statement, so
    // the bytes are written out before the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace e2e
