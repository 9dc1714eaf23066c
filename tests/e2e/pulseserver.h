#pragma once

// A PulseAudio server of the test's own, whose only output is a null sink,
// and a recorder of what reaches that sink: what a speaker would play.

#include "tests/support/fakes.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace e2e {

// Runs for as long as the object lives, with its runtime, state and home
// folders in a temporary folder, so it neither finds nor disturbs a daemon of
// the user's or of the system. Clients reach it only through clientEnvironment().
class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool running() const { return m_failure.isEmpty(); }
    // Why the server is not running.
    const QString& failure() const { return m_failure; }

    // What a client (the game, parec, pactl) needs in its environment to
    // play into this server and no other.
    QProcessEnvironment clientEnvironment() const;
    QString monitor() const;
    std::filesystem::path folder() const { return m_folder.path(); }

    // Runs pactl against this server; nothing when it failed.
    std::optional<QString> control(const QStringList& arguments) const;
    // Suspends the null sink and wakes it again. The sink starts a new block
    // at once, and every client that follows the server's devices is told
    // that the sink changed.
    bool changeSink() const;
    // The processes that hold a connection to the server, by their ids;
    // nothing when pactl failed.
    std::optional<std::set<qint64>> clientProcesses() const;
    // The daemon's own process.
    qint64 pid() const { return m_daemon.processId(); }

    // Stops the daemon where it stands (SIGSTOP) and lets it go on again:
    // a server that stalls.
    void pause() const;
    void resume() const;
    // Kills the daemon and starts a new one at the same address, as a
    // crash and a restart would.
    bool restart();

private:
    void start();
    void signal(int number) const;

    testing_support::TempFolder m_folder;
    QProcess m_daemon;
    QString m_failure;
};

// parec on the null sink's monitor, writing raw samples to a file, from
// construction to destruction.
class Recorder {
public:
    static constexpr int kRate = 16000;

    Recorder(const PulseServer& server, const std::filesystem::path& file);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool running() const { return m_failure.isEmpty(); }
    const QString& failure() const { return m_failure; }

    // Everything recorded so far: mono, 16 bits, kRate samples a second.
    std::vector<std::int16_t> samples() const;
    std::size_t sampleCount() const { return static_cast<std::size_t>(size() / 2); }

private:
    std::uintmax_t size() const;

    std::filesystem::path m_file;
    QProcess m_parec;
    QString m_failure;
};

// Why a test cannot listen to the server's sink (no server, or no recorder
// of it); nothing when it can.
std::optional<std::string> WhyNothingCanBeHeard(const PulseServer& server);

// The stretches of a recording that are not silent: a sound that is off
// leaves the null sink at exact zero, give or take the converter's rounding.
// Two stretches lie at least gap samples of silence apart.
struct Sounding {
    std::size_t first;
    std::size_t length;
};
std::vector<Sounding> Soundings(const std::vector<std::int16_t>& samples, std::size_t gap);

} // namespace e2e
