/*
 * Gathers the names of files opened or read in a folder from inotify events. Each query first
 * drains the pending events into two sets; touched() then empties both.
 */
#include "tests/support/filewatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <utility>

namespace testing_support {

FileWatch::FileWatch(const std::filesystem::path& folder)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd >= 0 && inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS) < 0) {
        close(m_fd);
        m_fd = -1;
    }
}

FileWatch::~FileWatch()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::set<std::string> FileWatch::touched()
{
    collect();
    std::set<std::string> touched = std::exchange(m_opened, {});
    // merge leaves names that are already in touched behind in m_read, hence the clear.
    touched.merge(m_read);
    m_read.clear();
    return touched;
}

const std::set<std::string>& FileWatch::opened()
{
    collect();
    return m_opened;
}

const std::set<std::string>& FileWatch::read()
{
    collect();
    return m_read;
}

void FileWatch::collect()
{
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    // The descriptor is non-blocking, so an empty queue makes read fail and ends the loop instead
    // of waiting.
    while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // An event without a name concerns the folder itself.
            const std::string name = event->len > 0 ? event->name : ".";
            (event->mask & IN_OPEN ? m_opened : m_read).insert(name);
            at += sizeof(inotify_event) + event->len;
        }
    }
}

} // namespace testing_support
