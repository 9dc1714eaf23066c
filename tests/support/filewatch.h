#pragma once

// Watches a folder for files being opened or read (inotify).

#include <filesystem>
#include <set>
#include <string>

namespace testing_support {

class FileWatch {
public:
    explicit FileWatch(const std::filesystem::path& folder);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    bool watching() const { return m_fd >= 0; }

    // The names of the files opened or read since the last call, which
    // starts afresh.
    std::set<std::string> touched();
    // The names of the files opened, or read, since the watch began or since
    // the last touched().
    const std::set<std::string>& opened();
    const std::set<std::string>& read();

private:
    void collect();

    int m_fd;
    std::set<std::string> m_opened;
    std::set<std::string> m_read;
};

} // namespace testing_support
