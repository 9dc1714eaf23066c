/*
 * Exercises WriteFileAtomically and ReadFileStart against a real file system, in temporary folders
 * made for each test. Helpers set up what stands at a path, then the tests compare contents,
 * kinds, owners and the sorted names in the folder, where a leftover temporary file would show up.
 * Cases that need a second process or another user fork a child, which answers through a pipe or
 * its exit status because the parent cannot see its memory. Tests that need root, or root and the
 * account nobody, skip themselves when they lack them.
 */
#include "platform/files.h"

#include "tests/support/fakes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::FileRead;
using platform::ReadFileStart;
using platform::WriteFileAtomically;

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the file or empties an existing one first. The stream is a temporary, so it is flushed
// and closed before the function returns and the caller can read the bytes back at once.
void WriteBytes(const fs::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Directory iteration has no set order, so the names are sorted to compare equal to a list written
// in sorted order. They are taken as native bytes, which lets a name that is not valid UTF-8 be
// compared exactly.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
}

// What stands at a path, without following a link.
fs::file_type KindOf(const fs::path& path)
{
    return fs::symlink_status(path).type();
}

// One thing that may stand where a regular file is expected. The maker gets the folder as well as
// the path, so that a link case can put the link's target beside the link.
struct Target {
    const char* what;
    FileRead read; // what the reader makes of it
    // Makes the target at path; false when this machine cannot have one.
    std::function<bool(const fs::path& folder, const fs::path& path)> make;
};

bool MakeDevice(const fs::path& path)
{
    // A node of its own, like /dev/null, so that nothing real is at stake.
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// Binding is what creates the socket's entry in the folder, and that entry stays after the
// descriptor is closed. No process needs to listen for the test.
bool MakeSocket(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The comparison is >= because one byte must remain for the terminating NUL: a path of exactly
    // sizeof sun_path bytes is refused. The zeroed structure supplies that NUL, as copy() adds
    // none.
    if (fd < 0 || path.native().size() >= sizeof address.sun_path)
        return false;
    path.native().copy(address.sun_path, path.native().size());
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

const Target kRefusedTargets[] = {
    {"a folder", FileRead::Failed, [](const fs::path&, const fs::path& p) { return fs::create_directory(p); }},
    {"a FIFO", FileRead::Failed, [](const fs::path&, const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }},
    {"a socket", FileRead::Failed, [](const fs::path&, const fs::path& p) { return MakeSocket(p); }},
    {"a link to a FIFO", FileRead::Failed,
        [](const fs::path& folder, const fs::path& p) {
            // The link is made first and dangles until the next line creates its target, which
            // symlink creation allows.
            fs::create_symlink(folder / "fifo", p);
            return ::mkfifo((folder / "fifo").c_str(), 0666) == 0;
        }},
    {"a link to a folder", FileRead::Failed,
        [](const fs::path& folder, const fs::path& p) {
            fs::create_symlink(folder / "inside", p);
            return fs::create_directory(folder / "inside");
        }},
    {"a dangling link", FileRead::Missing,
        [](const fs::path& folder, const fs::path& p) {
            // The target is never created, so following the link finds nothing; hence the reader's
            // answer here is Missing and not Failed.
            fs::create_symlink(folder / "nothing", p);
            return true;
        }},
};

// Only root may make a device node.
const Target kRefusedDevices[] = {
    {"a device", FileRead::Failed, [](const fs::path&, const fs::path& p) { return MakeDevice(p); }},
    {"a link to a device", FileRead::Failed,
        [](const fs::path& folder, const fs::path& p) {
            fs::create_symlink(folder / "device", p);
            return MakeDevice(folder / "device");
        }},
};

// Takes a snapshot of the kind and the names, tries one write and one read, and checks that both
// are refused and the snapshot still holds. A target that cannot be made is a failure here, not a
// skip.
void ExpectNeitherOpenedNorReplaced(const Target& target)
{
    SCOPED_TRACE(target.what);
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "TopScores.dat";
    if (!target.make(folder.path(), file)) {
        ADD_FAILURE() << "could not make " << target.what;
        return;
    }
    const fs::file_type before = KindOf(file);
    const std::vector<std::string> names = Names(folder.path());

    // A FIFO opened for writing would block here until a reader came.
    EXPECT_FALSE(WriteFileAtomically(file, "None 0 0\r\n"));
    // Starts non-empty so that the check below proves the reader clears its output even when it
    // reads nothing.
    std::string bytes = "stale";
    EXPECT_EQ(ReadFileStart(file, bytes), target.read);
    EXPECT_TRUE(bytes.empty());

    EXPECT_EQ(KindOf(file), before) << "the target is still what it was";
    EXPECT_EQ(Names(folder.path()), names) << "no file was added or replaced";
    // The list of names alone would not notice a FIFO replaced by a regular file of the same name,
    // so the kind of a link's target is checked too. Cases without these entries pass over the
    // check.
    for (const char* inner : {"fifo", "device"}) {
        if (fs::exists(fs::symlink_status(folder.path() / inner))) {
            EXPECT_NE(KindOf(folder.path() / inner), fs::file_type::regular) << "a link's target stays";
        }
    }
}

TEST(WriteFileAtomically, NeverOpensOrReplacesWhatIsNoRegularFile)
{
    for (const Target& target : kRefusedTargets)
        ExpectNeitherOpenedNorReplaced(target);
}

TEST(WriteFileAtomically, NeverOpensOrReplacesADeviceNode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a device node";
    for (const Target& target : kRefusedDevices)
        ExpectNeitherOpenedNorReplaced(target);
}

// "TopScores.dat" in folder, a link to a file "scores" holding "old" in a
// folder "real" beside it.
struct LinkedFile {
    fs::path link;
    fs::path real;
};

// Link and target are in different folders, so a test can tell whether a save worked beside the
// link or beside the file it leads to.
LinkedFile MakeLinkedFile(const fs::path& folder)
{
    fs::create_directory(folder / "real");
    const LinkedFile linked {folder / "TopScores.dat", folder / "real" / "scores"};
    WriteBytes(linked.real, "old");
    fs::create_symlink(linked.real, linked.link);
    return linked;
}

TEST(WriteFileAtomically, WritesThroughALinkToARegularFile)
{
    testing_support::TempFolder folder;
    const LinkedFile linked = MakeLinkedFile(folder.path());

    ASSERT_TRUE(WriteFileAtomically(linked.link, "new"));
    // A save that renamed its new file over the link itself would leave a regular file here and
    // "old" in the real one.
    EXPECT_EQ(KindOf(linked.link), fs::file_type::symlink) << "the link stays a link";
    EXPECT_EQ(ReadBytes(linked.real), "new");
    EXPECT_EQ(Names(folder.path() / "real"), std::vector<std::string> {"scores"});
}

TEST(WriteFileAtomically, KeepsTheFilesPermissions)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "morvella.ini";
    WriteBytes(file, "old");
    // Owner read and write plus group read is 0640, set explicitly so that the expected mode does
    // not depend on the umask.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteFileAtomically, WritesThePiecesInOrder)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "data";
    // The empty piece must add nothing, and the last one needs its explicit length because it
    // begins with a NUL. The sizes are 5 + 0 + 5 + 2, which gives the 12 bytes expected below.
    const std::string_view pieces[] = {"[s]\r\n", "", "k=1\r\n", std::string_view("\0x", 2)};
    ASSERT_TRUE(WriteFileAtomically(file, pieces));
    EXPECT_EQ(ReadBytes(file), std::string("[s]\r\nk=1\r\n\0x", 12));
}

TEST(WriteFileAtomically, RemovesWhatAnInterruptedSaveLeftBehind)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "TopScores.dat";
    WriteBytes(file, "old");
    // Left by saves that were killed before their rename.
    WriteBytes(folder.path() / "TopScores.dat.saving-a1B2c3", "half");
    // Both leftovers end in exactly six letters or digits. The names kept below break that pattern
    // with 0, 3 or 7 characters, or with a dot among six, or belong to another file.
    WriteBytes(folder.path() / "TopScores.dat.saving-ZZZZZZ", "");
    // Not ours: other names, another file's leftover, a folder.
    const std::vector<std::string> kept {"TopScores.dat.saving-", "TopScores.dat.saving-abc", "TopScores.dat.saving-abcdefg",
        "TopScores.dat.saving-ab.def", "morvella.ini.saving-a1B2c3"};
    for (const std::string& name : kept)
        WriteBytes(folder.path() / name, "mine");
    // "Folder" has six letters and so fits the pattern of a leftover; only its being a directory
    // keeps it.
    fs::create_directory(folder.path() / "TopScores.dat.saving-Folder");

    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    std::vector<std::string> expected = kept;
    expected.push_back("TopScores.dat");
    expected.push_back("TopScores.dat.saving-Folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder.path()), expected);
    EXPECT_EQ(ReadBytes(file), "new");
}

// Another running copy of the game, as far as its save in progress goes: a
// child process that holds a temporary file locked until it is told to end.
class LockingProcess {
public:
    // Returns only once the child has reported whether it holds the lock, so the caller needs no
    // sleep. The file must not exist yet, as the child creates it with O_EXCL.
    explicit LockingProcess(const fs::path& file)
    {
        // The child sends one byte through ready, and waits on stop for the end of file that comes
        // when the parent closes its end. Each side closes the ends it does not use: a child that
        // kept stop's write end would never see that end of file.
        int ready[2];
        int stop[2];
        if (::pipe(ready) != 0 || ::pipe(stop) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(stop[1]);
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            // Blocks here with the file still open, because the lock lasts only as long as the
            // descriptor. The exit that follows releases it, and _exit keeps the child from
            // running the parent's test teardown.
            char ignored;
            (void)!::read(stop[0], &ignored, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(stop[0]);
        // Stays 'n' if the child dies before it reports: the parent has closed its own write end,
        // so the read then returns 0 instead of waiting forever.
        char ok = 'n';
        m_locked = m_pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
        m_stop = stop[1];
    }
    ~LockingProcess()
    {
        // Closing must come before waiting. The child ends only when this pipe closes, so the
        // other order would hang.
        if (m_stop >= 0)
            ::close(m_stop);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    // A copy would close the same descriptor and wait for the same child a second time.
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;

    bool locked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    int m_stop = -1;
    bool m_locked = false;
};

TEST(WriteFileAtomically, LeavesASaveInProgressAndRemovesAnAbandonedOne)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "TopScores.dat";
    WriteBytes(file, "old");
    const fs::path inProgress = folder.path() / "TopScores.dat.saving-AbCdEf";
    const fs::path abandoned = folder.path() / "TopScores.dat.saving-XyZ123";
    WriteBytes(abandoned, "half");
    // An hour old: age does not matter, only that nobody holds it.
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, abandoned.c_str(), anHourAgo, 0), 0);
    // Declared after the folder and therefore destroyed before it, so the child has ended by the
    // time the folder goes away.
    const LockingProcess other(inProgress);
    ASSERT_TRUE(other.locked());

    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string> {"TopScores.dat", "TopScores.dat.saving-AbCdEf"}));
}

TEST(WriteFileAtomically, TwoCopiesSavingOneFileAtOnceNeverBreakEachOthersSaves)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "TopScores.dat";
    constexpr int kSaves = 300;
    const pid_t child = ::fork();
    if (child == 0) {
        // A test failure noted in the child would be lost to the parent, so the child counts
        // failed saves and turns the count into its exit status.
        int failed = 0;
        for (int i = 0; i < kSaves; ++i)
            failed += WriteFileAtomically(file, std::string(4096, 'c')) ? 0 : 1;
        ::_exit(failed == 0 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int failed = 0;
    for (int i = 0; i < kSaves; ++i)
        failed += WriteFileAtomically(file, std::string(4096, 'p')) ? 0 : 1;
    int status = 0;
    // The child must have ended before the names are compared, since its save in progress may have
    // a temporary file in the folder.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_EQ(failed, 0) << "saves of this copy that failed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saves of the other copy failed";
    EXPECT_EQ(Names(folder.path()), std::vector<std::string> {"TopScores.dat"});
}

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

// Looks up both names and copies the ids out, because the pointers refer to storage that later
// lookups may overwrite. Empty when either the user or the group is absent, which makes the tests
// skip.
std::optional<Account> Nobody()
{
    const passwd* user = ::getpwnam("nobody");
    const group* group = ::getgrnam("nogroup");
    if (user == nullptr || group == nullptr)
        return std::nullopt;
    return Account {user->pw_uid, group->gr_gid};
}

struct Ownership {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    bool operator==(const Ownership&) const = default;
};

// Lets GoogleTest print a mismatch readably, for example 0:0 444. The stream is set back to
// decimal, as the ids of the next value go through it too.
std::ostream& operator<<(std::ostream& out, const Ownership& o)
{
    return out << o.uid << ":" << o.gid << " " << std::oct << o.mode << std::dec;
}

Ownership OwnershipOf(const fs::path& file)
{
    struct stat status {};
    ::stat(file.c_str(), &status);
    // The mask drops the file type and keeps the permission, set-ID and sticky bits: 0100644
    // becomes 0644.
    return {status.st_uid, status.st_gid, status.st_mode & 07777};
}

// The owner is set before the mode, since chown may clear set-ID bits that chmod has just set.
void SetOwnership(const fs::path& file, const Ownership& o)
{
    ASSERT_EQ(::chown(file.c_str(), o.uid, o.gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), o.mode), 0);
}

TEST(WriteFileAtomically, RootKeepsTheOwnerGroupAndModeOfAUsersFile)
{
    const std::optional<Account> nobody = Nobody();
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    // Set-ID bits included: a change of owner clears them.
    for (const mode_t mode : {0640, 0444, 0600, 04755, 02750, 06644}) {
        // The trace shows the mode in decimal, so 0640 appears as 416.
        SCOPED_TRACE(mode);
        testing_support::TempFolder folder;
        const LinkedFile linked = MakeLinkedFile(folder.path());
        // The file belongs to nobody while root does the saving, so a replacement that simply kept
        // its creator's ids would show as 0:0.
        const Ownership users {nobody->uid, nobody->gid, mode};
        SetOwnership(linked.real, users);

        ASSERT_TRUE(WriteFileAtomically(linked.link, "new"));
        EXPECT_EQ(ReadBytes(linked.real), "new");
        EXPECT_EQ(OwnershipOf(linked.real), users);
    }
}

// Runs what in a child process as nobody:nogroup with no other groups; its
// result, or false when the child could not become nobody.
bool AsNobody(const Account& nobody, const std::function<bool()>& what)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: setuid comes last because, once root's id is given up, the process
        // may no longer change its groups.
        const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(nobody.gid) == 0 && ::setuid(nobody.uid) == 0;
        ::_exit(became && what() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(WriteFileAtomically, AnotherUserKeepsWhatTheyMayAndNeverReplacesWhatTheyMayNotWrite)
{
    const std::optional<Account> nobody = Nobody();
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    // The file's ownership before the save, whether nobody's save should succeed, and the
    // ownership expected afterwards.
    struct Case {
        const char* what;
        Ownership before;
        bool written;
        Ownership after;
    };
    // Where the save succeeds, the owner turns from root to nobody, as an ordinary user cannot
    // give a file away. In the 0666 case group 0 becomes nobody's group for the same reason, while
    // the mode survives. The last case is refused although nobody owns the file and could change
    // its mode.
    const Case cases[] = {
        {"read-only for everyone", {0, 0, 0444}, false, {0, 0, 0444}},
        {"writable by its owner only", {0, nobody->gid, 0644}, false, {0, nobody->gid, 0644}},
        {"writable by nobody's group", {0, nobody->gid, 0664}, true, {nobody->uid, nobody->gid, 0664}},
        {"writable by all, in a group nobody is not in", {0, 0, 0666}, true, {nobody->uid, nobody->gid, 0666}},
        {"nobody's own, read-only", {nobody->uid, nobody->gid, 0444}, false, {nobody->uid, nobody->gid, 0444}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::TempFolder folder(testing_support::TempFolder::For::AnyUser);
        // A folder nobody may write in: only the file's own rights protect it.
        ASSERT_EQ(::chown(folder.path().c_str(), nobody->uid, nobody->gid), 0);
        const fs::path file = folder.path() / "TopScores.dat";
        WriteBytes(file, "old");
        SetOwnership(file, c.before);

        // False also comes back when the child could not become nobody, so the two cases that
        // expect true show that the switch of user works.
        EXPECT_EQ(AsNobody(*nobody, [&] { return WriteFileAtomically(file, "new"); }), c.written);
        EXPECT_EQ(ReadBytes(file), c.written ? "new" : "old");
        EXPECT_EQ(OwnershipOf(file), c.after);
        EXPECT_EQ(Names(folder.path()), std::vector<std::string> {"TopScores.dat"});
    }
}

TEST(Files, ARelativePathIsNeverOpened)
{
    testing_support::TempFolder folder;
    const fs::path before = fs::current_path();
    // With the folder as the current one, "morvella.ini" would resolve to a file that exists.
    // Failed instead of Ok or Missing thus shows that the path itself is refused.
    fs::current_path(folder.path());
    WriteBytes(folder.path() / "morvella.ini", "[options]\r\nsound=1\r\n");

    std::string bytes;
    EXPECT_EQ(ReadFileStart("morvella.ini", bytes), FileRead::Failed);
    EXPECT_FALSE(WriteFileAtomically("TopScores.dat", "x"));
    EXPECT_FALSE(WriteFileAtomically("", "x"));
    // Restored for the tests that follow. The checks above are EXPECT and not ASSERT, so a failure
    // cannot return before this line.
    fs::current_path(before);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string> {"morvella.ini"});
}

TEST(Files, AFolderNameThatIsNoUtf8IsKeptAsItsBytes)
{
    testing_support::TempFolder folder;
    // A lone E9 byte starts a UTF-8 sequence that never continues, so any conversion to text and
    // back would alter the name.
    const fs::path latin1 = folder.path() / "caf\xE9";
    fs::create_directory(latin1);
    const fs::path file = latin1 / "TopScores.dat";

    ASSERT_TRUE(WriteFileAtomically(file, "Ann 4 700\r\n"));
    // The second save has to find the folder and file of the first one again and replace its
    // contents.
    ASSERT_TRUE(WriteFileAtomically(file, "Bob 2 350\r\n"));
    std::string bytes;
    EXPECT_EQ(ReadFileStart(file, bytes), FileRead::Ok);
    EXPECT_EQ(bytes, "Bob 2 350\r\n");
    EXPECT_EQ(Names(latin1), std::vector<std::string> {"TopScores.dat"});
    EXPECT_EQ(Names(folder.path()), std::vector<std::string> {"caf\xE9"}) << "no look-alike folder beside it";
}

TEST(ReadFileStart, ReadsTheWholeFileOrItsStart)
{
    testing_support::TempFolder folder;
    const fs::path file = folder.path() / "data";
    // 300 * 1024 is 307200 bytes. The NUL at index 1 would cut the result to one character if it
    // were handled as a C string.
    std::string contents(300 * 1024, 'x');
    contents[1] = '\0';
    WriteBytes(file, contents);

    std::string bytes;
    EXPECT_EQ(ReadFileStart(file, bytes), FileRead::Ok);
    EXPECT_EQ(bytes, contents);
    EXPECT_EQ(ReadFileStart(file, bytes, 10), FileRead::Ok);
    EXPECT_EQ(bytes, contents.substr(0, 10));
    EXPECT_EQ(ReadFileStart(folder.path() / "missing", bytes), FileRead::Missing);
    // An empty file is Ok with no bytes, which keeps it distinct from a missing one.
    WriteBytes(file, "");
    EXPECT_EQ(ReadFileStart(file, bytes), FileRead::Ok);
    EXPECT_TRUE(bytes.empty());
}

} // namespace
