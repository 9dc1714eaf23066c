#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <stdexcept>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kSavingInfix = ".saving-";
constexpr std::string_view kNameAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now; false when the close reports a late write error.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The file that a write replaces, and what of the old one the new one keeps.
struct Target {
    std::filesystem::path file;
    std::optional<struct stat> old; // none for a new file
};

// Nothing when the path names something that exists and is not a regular
// file, or a link that leads to no regular file: such a target is refused.
std::optional<Target> ReplaceableTarget(const std::filesystem::path& file)
{
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0)
        return errno == ENOENT ? std::optional<Target>(Target {file, std::nullopt}) : std::nullopt;
    if (S_ISLNK(status.st_mode)) {
        // Written through: the file the link leads to is replaced, the link stays.
        std::error_code error;
        std::filesystem::path real = std::filesystem::canonical(file, error);
        if (error || ::lstat(real.c_str(), &status) != 0)
            return std::nullopt;
        if (!S_ISREG(status.st_mode))
            return std::nullopt;
        return Target {std::move(real), status};
    }
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    return Target {file, status};
}

// A file its user may not write, such as one made read-only, is not replaced
// either, though the folder would allow it. Root may write what the kernel
// lets it.
bool MayWrite(const Target& target)
{
    return !target.old || ::faccessat(AT_FDCWD, target.file.c_str(), W_OK, AT_EACCESS) == 0;
}

bool InGroup(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// The old file's owner and group, where this user may set them (root always;
// anyone else only a group they belong to), then its mode. The mode comes
// last because a change of owner clears the set-user-ID and set-group-ID bits.
bool KeepOwnerAndMode(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (::geteuid() == 0) {
        if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            return false;
    } else if (now.st_gid != old.st_gid && InGroup(old.st_gid)) {
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
            return false;
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Both a file descriptor and the file it has open still stand at path.
bool StillNamed(int fd, const std::filesystem::path& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

bool IsSavingName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kRandomLength || name.substr(0, prefix.size()) != prefix)
        return false;
    return name.substr(prefix.size()).find_first_not_of(kNameAlphabet) == std::string_view::npos;
}

// Temporary files of an earlier write that never reached its rename. A
// write in progress, of this program or another copy of it, holds its
// temporary file locked; only one whose lock can be taken at once was
// abandoned, and it is removed while that lock is held.
void RemoveLeftovers(const std::filesystem::path& target)
{
    const std::string prefix = target.filename().native() + std::string(kSavingInfix);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& leftover = entry->path();
        struct stat status {};
        if (!IsSavingName(leftover.filename().native(), prefix) || ::lstat(leftover.c_str(), &status) != 0
            || !S_ISREG(status.st_mode))
            continue;
        const FileDescriptor fd(::open(leftover.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
        if (fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && StillNamed(fd.get(), leftover))
            ::unlink(leftover.c_str());
    }
}

// Creates a new temporary file beside target, never one that exists.
std::optional<std::filesystem::path> CreateTemporary(const Target& target, int& fd)
{
    static std::minstd_rand pick(std::random_device {}());
    std::uniform_int_distribution<std::size_t> letter(0, kNameAlphabet.size() - 1);
    std::string name = target.file.filename().native() + std::string(kSavingInfix);
    const std::size_t randomAt = name.size();
    name.resize(randomAt + kRandomLength);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = randomAt; i < name.size(); ++i)
            name[i] = kNameAlphabet[letter(pick)];
        std::filesystem::path temporary = target.file.parent_path() / name;
        // 0666 less the umask for a new file, as any program creates one.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno != EEXIST)
                return std::nullopt;
            continue;
        }
        // Locked until its rename. Another copy's clean-up may have taken the
        // new file for a leftover in the moment before the lock: then it is
        // gone from its name, or going, and another name is tried.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, temporary))
            return temporary;
        ::close(fd);
        fd = -1;
    }
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// So that the rename itself survives a crash of the machine.
void SyncFolder(const std::filesystem::path& folder)
{
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// Opens a regular file for reading; nothing, with why, for anything else.
FileRead OpenForReading(const std::filesystem::path& file, int& fd, struct stat& status)
{
    fd = -1;
    if (!file.is_absolute())
        return FileRead::Failed;
    if (::stat(file.c_str(), &status) != 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    if (!S_ISREG(status.st_mode))
        return FileRead::Failed;
    // Opened without blocking, so that a pipe put in the file's place since
    // the look above cannot hold the game up; then looked at once more.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        fd = -1;
        return FileRead::Failed;
    }
    return FileRead::Ok;
}

// The last CR or LF in text at or after from; memrchr is many times faster
// than a search for two characters at once.
std::size_t LastLineEnd(std::string_view text, std::size_t from)
{
    const std::string_view part = text.substr(from);
    const auto* feed = static_cast<const char*>(::memrchr(part.data(), '\n', part.size()));
    const auto* ret = static_cast<const char*>(::memrchr(part.data(), '\r', part.size()));
    const char* last = std::max(feed, ret, [](const char* a, const char* b) { return std::less<const char*>()(a, b); });
    return last ? from + static_cast<std::size_t>(last - part.data()) : std::string_view::npos;
}

// Reads into bytes[from, end), as much as one read gives; -1 on an error.
ssize_t ReadSome(int fd, std::string& bytes, std::size_t from)
{
    for (;;) {
        const ssize_t got = ::read(fd, bytes.data() + from, bytes.size() - from);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// At most maxBytes of an opened file into bytes, with room for that many
// more; on a read error, what came before it. A file too big for the memory
// we may have fails like an unreadable one.
FileRead ReadOpened(int fd, const struct stat& status, std::string& bytes, std::size_t maxBytes, std::size_t room)
try
{
    // Room for the whole file and one byte more, which shows its end: memory
    // stays at about the file's size. Only a file that grows meanwhile needs more.
    constexpr std::size_t kLeastGrowth = 64 * 1024;
    const auto expected = static_cast<std::size_t>(status.st_size);
    bytes.reserve(std::min(maxBytes, expected + 1) + room);
    bytes.resize(std::min(maxBytes, expected + 1));
    std::size_t had = 0;
    bool failed = false;
    while (had < maxBytes) {
        if (had == bytes.size())
            bytes.resize(std::min(maxBytes, had + std::max(had, kLeastGrowth)));
        const ssize_t got = ReadSome(fd, bytes, had);
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        had += static_cast<std::size_t>(got);
    }
    bytes.resize(had);
    return failed ? FileRead::Failed : FileRead::Ok;
} catch (const std::bad_alloc&) {
    bytes = std::string();
    return FileRead::Failed;
} catch (const std::length_error&) {
    bytes = std::string();
    return FileRead::Failed;
}

// At most maxBytes of a regular file that holds at most maxSize bytes; a
// larger one fails before anything of it is read.
FileRead ReadRegular(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes,
    std::uintmax_t maxSize, std::size_t room)
{
    bytes.clear();
    int rawFd = -1;
    struct stat status {};
    if (const FileRead opened = OpenForReading(file, rawFd, status); opened != FileRead::Ok)
        return opened;
    const FileDescriptor fd(rawFd);
    if (static_cast<std::uintmax_t>(status.st_size) > maxSize)
        return FileRead::Failed;
    return ReadOpened(fd.get(), status, bytes, maxBytes, room);
}

} // namespace

FileRead ReadFileStart(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes, std::size_t room)
{
    return ReadRegular(file, bytes, maxBytes, std::numeric_limits<std::uintmax_t>::max(), room);
}

FileRead ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::size_t maxSize)
{
    // One byte past the limit shows a file that grew since it was looked at.
    const FileRead read = ReadRegular(file, bytes, maxSize + 1, maxSize, 0);
    if (read == FileRead::Ok && bytes.size() > maxSize) {
        bytes.clear();
        return FileRead::Failed;
    }
    return read;
}

FileRead ReadFileInLines(const std::filesystem::path& file,
    const std::function<bool(std::string_view piece)>& take, std::size_t pieceBytes)
{
    int rawFd = -1;
    struct stat status {};
    if (const FileRead opened = OpenForReading(file, rawFd, status); opened != FileRead::Ok)
        return opened;
    const FileDescriptor fd(rawFd);

    // One buffer of a fixed size, used again for every piece: no memory grows
    // with the file or with a line.
    std::string buffer(std::max(pieceBytes, kLeastPiece), '\0');
    std::size_t filled = 0;
    for (;;) {
        const ssize_t got = ReadSome(fd.get(), buffer, filled);
        if (got < 0)
            return FileRead::Failed;
        if (got == 0)
            break;
        const std::size_t start = filled;
        filled += static_cast<std::size_t>(got);
        // What came before holds no line end: only the new bytes are searched.
        const std::size_t lastEnd = LastLineEnd(std::string_view(buffer.data(), filled), start);
        if (lastEnd == std::string_view::npos) {
            if (filled < buffer.size())
                continue;
            // A line longer than the buffer goes on in the next piece.
            if (!take(std::string_view(buffer.data(), filled)))
                return FileRead::Ok;
            filled = 0;
            continue;
        }
        const std::string_view text(buffer.data(), filled);
        if (!take(text.substr(0, lastEnd + 1)))
            return FileRead::Ok;
        filled -= lastEnd + 1;
        std::memmove(buffer.data(), buffer.data() + lastEnd + 1, filled);
    }
    if (filled > 0)
        take(std::string_view(buffer.data(), filled));
    return FileRead::Ok;
}

std::optional<FileStamp> StampOfFile(const std::filesystem::path& file)
{
    struct stat status {};
    if (!file.is_absolute() || ::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::string_view> pieces)
{
    if (!file.is_absolute())
        return false;
    const std::optional<Target> target = ReplaceableTarget(file);
    if (!target || !MayWrite(*target))
        return false;
    RemoveLeftovers(target->file);

    int rawFd = -1;
    const std::optional<std::filesystem::path> temporary = CreateTemporary(*target, rawFd);
    if (!temporary)
        return false;
    FileDescriptor fd(rawFd);
    // A second descriptor of the same open file holds the lock through the
    // rename, after the first one's close has been checked.
    const FileDescriptor lock(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    bool written = lock.get() >= 0 && (!target->old || KeepOwnerAndMode(fd.get(), *target->old));
    for (const std::string_view piece : pieces)
        written = written && WriteAll(fd.get(), piece);
    written = written && ::fsync(fd.get()) == 0;
    written = fd.close() && written;
    if (!written || ::rename(temporary->c_str(), target->file.c_str()) != 0) {
        ::unlink(temporary->c_str());
        return false;
    }
    SyncFolder(target->file.parent_path());
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    return WriteFileAtomically(file, std::span<const std::string_view>(&bytes, 1));
}

} // namespace platform
