#include "tests/e2e/pulseserver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>
#include <fstream>

#include <signal.h>

namespace e2e {

namespace {

constexpr const char* kSink = "morvella_test";

QString Path(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

PulseServer::PulseServer()
{
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty() || QStandardPaths::findExecutable("pactl").isEmpty()) {
        m_failure = "pulseaudio or pactl is not installed (Debian packages pulseaudio, pulseaudio-utils)";
        return;
    }
    const std::filesystem::path root = m_folder.path();
    for (const char* name : {"run", "state", "home", "config"})
        std::filesystem::create_directory(root / name);
    std::ofstream(root / "client.conf") << "autospawn = no\n";
    // One rate for the sink and its monitor. Otherwise, when a stream comes
    // to the sink while it is suspended, the server may switch the monitor
    // alone to its alternate rate (48000 Hz), and what is recorded of the
    // sink then runs fast, every tone shifted up.
    std::ofstream(root / "daemon.conf") << "default-sample-rate = 44100\nalternate-sample-rate = 44100\n";
    start();
}

void PulseServer::start()
{
    const std::filesystem::path root = m_folder.path();
    m_failure.clear();

    // Everything the daemon would look for lives in our folder. Without a
    // session bus or an X display it cannot meet, or be met by, another
    // daemon; it complains about running as root but runs.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "PULSE_SERVER", "PULSE_SINK", "PULSE_COOKIE"})
        environment.remove(name);
    environment.insert("HOME", Path(root / "home"));
    environment.insert("XDG_RUNTIME_DIR", Path(root / "run"));
    environment.insert("XDG_CONFIG_HOME", Path(root / "config"));
    environment.insert("PULSE_RUNTIME_PATH", Path(root / "run"));
    environment.insert("PULSE_STATE_PATH", Path(root / "state"));
    environment.insert("PULSE_CLIENTCONFIG", Path(root / "client.conf"));
    environment.insert("PULSE_CONFIG", Path(root / "daemon.conf"));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    // A null sink renders ahead of time and takes back what a new stream
    // replaces; without rewinds its monitor carries exactly what it played,
    // in order. -n loads no default script: nothing but these two modules.
    // The daemon takes the priority of a desktop's audio server where it may
    // (as root): a null sink that renders late on a busy machine plays the
    // game's stream dry, and leaves silences in the middle of its sounds
    // that a sound card's buffer would have covered.
    m_daemon.start("pulseaudio",
        {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "--use-pid-file=no",
            "--realtime=yes", "--high-priority=yes", "--no-cpu-limit=yes", "--log-target=stderr", "--log-level=error",
            "-L", QString("module-null-sink sink_name=%1 rate=44100 channels=1 norewinds=1").arg(kSink),
            "-L", QString("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(Path(root / "run" / "native"))});
    if (!m_daemon.waitForStarted(5000)) {
        m_failure = "pulseaudio did not start: " + m_daemon.errorString();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 && m_daemon.state() == QProcess::Running) {
        if (control({"info"}))
            return;
        QThread::msleep(50);
    }
    m_failure = "pulseaudio did not answer: " + QString::fromLocal8Bit(m_daemon.readAll()).trimmed();
}

PulseServer::~PulseServer()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    resume();
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
    m_daemon.waitForFinished(1000);
}

void PulseServer::signal(int number) const
{
    // Never 0: that would be our own process group.
    if (const auto pid = static_cast<pid_t>(m_daemon.processId()); pid > 0)
        ::kill(pid, number);
}

void PulseServer::pause() const
{
    signal(SIGSTOP);
}

void PulseServer::resume() const
{
    signal(SIGCONT);
}

bool PulseServer::restart()
{
    resume();
    m_daemon.kill();
    m_daemon.waitForFinished(3000);
    start();
    return running();
}

QProcessEnvironment PulseServer::clientEnvironment() const
{
    QProcessEnvironment environment;
    environment.insert("PULSE_SERVER", "unix:" + Path(m_folder.path() / "run" / "native"));
    environment.insert("PULSE_CLIENTCONFIG", Path(m_folder.path() / "client.conf"));
    environment.insert("PULSE_SINK", kSink);
    return environment;
}

QString PulseServer::monitor() const
{
    return QString(kSink) + ".monitor";
}

std::optional<QString> PulseServer::control(const QStringList& arguments) const
{
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(clientEnvironment());
    pactl.setProcessEnvironment(environment);
    pactl.start("pactl", arguments);
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(pactl.readAllStandardOutput());
}

bool PulseServer::changeSink() const
{
    return control({"suspend-sink", kSink, "1"}) && control({"suspend-sink", kSink, "0"});
}

std::optional<std::set<qint64>> PulseServer::clientProcesses() const
{
    const std::optional<QString> clients = control({"list", "clients"});
    if (!clients)
        return std::nullopt;
    // Each client says, among its properties: application.process.id = "1234"
    static const QRegularExpression processId(R"re(application\.process\.id = "(\d+)")re");
    std::set<qint64> processes;
    for (QRegularExpressionMatchIterator match = processId.globalMatch(*clients); match.hasNext();)
        processes.insert(match.next().captured(1).toLongLong());
    return processes;
}

Recorder::Recorder(const PulseServer& server, const std::filesystem::path& file)
    : m_file(file)
{
    if (QStandardPaths::findExecutable("parec").isEmpty()) {
        m_failure = "parec is not installed (Debian package pulseaudio-utils)";
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(server.clientEnvironment());
    m_parec.setProcessEnvironment(environment);
    m_parec.setStandardOutputFile(Path(file));
    // A short latency makes the sink render in short blocks, so a sound
    // reaches the monitor about when a speaker would play it.
    m_parec.start("parec", {"--device=" + server.monitor(), "--format=s16le", "--rate=" + QString::number(kRate),
                               "--channels=1", "--raw", "--latency-msec=20"});
    if (!m_parec.waitForStarted(5000)) {
        m_failure = "parec did not start: " + m_parec.errorString();
        return;
    }
    auto waitForData = [&](std::uintmax_t beyond) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000 && m_parec.state() == QProcess::Running) {
            if (size() > beyond)
                return true;
            QThread::msleep(10);
        }
        return false;
    };
    // The sink may still be inside a long block begun before anyone asked
    // for a short latency; a suspend and resume starts the next block now.
    if (!waitForData(0) || !server.changeSink() || !waitForData(size())) {
        m_failure = "parec records nothing: " + QString::fromLocal8Bit(m_parec.readAllStandardError()).trimmed();
    }
}

Recorder::~Recorder()
{
    if (m_parec.state() == QProcess::NotRunning)
        return;
    m_parec.terminate();
    if (!m_parec.waitForFinished(3000))
        m_parec.kill();
    m_parec.waitForFinished(1000);
}

std::uintmax_t Recorder::size() const
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(m_file, error);
    return error ? 0 : bytes;
}

std::vector<std::int16_t> Recorder::samples() const
{
    std::ifstream in(m_file, std::ios::binary);
    std::vector<std::int16_t> samples(size() / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
    return samples;
}

std::optional<std::string> WhyNothingCanBeHeard(const PulseServer& server)
{
    if (!server.running())
        return "no PulseAudio server to listen to: " + server.failure().toStdString();
    // A recorder that cannot start says so before anything is played.
    const Recorder probe(server, server.folder() / "probe.raw");
    if (!probe.running())
        return "cannot record the PulseAudio sink: " + probe.failure().toStdString();
    return std::nullopt;
}

std::vector<Sounding> Soundings(const std::vector<std::int16_t>& samples, std::size_t gap)
{
    constexpr int kSilence = 16;
    std::vector<Sounding> soundings;
    std::size_t quiet = gap;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= kSilence) {
            ++quiet;
            continue;
        }
        if (quiet >= gap)
            soundings.push_back({i, 0});
        soundings.back().length = i + 1 - soundings.back().first;
        quiet = 0;
    }
    return soundings;
}

} // namespace e2e
