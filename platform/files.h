#pragma once

// The game's own files, read and written as bytes. Paths stay bytes from
// where they are found to where they are opened; nothing converts them to
// text on the way.
//
// Every file the game uses lies in the program's folder, so only absolute
// paths are opened: a relative one would mean the working folder, which is
// never the game's.
//
// Replacing a whole file so that a reader sees either the old contents or the
// new ones, never half of each: the bytes go to a temporary file beside the
// target, named "<target>.saving-XXXXXX", which is renamed over it only once
// everything is written and flushed to the disk. The temporary file is held
// locked (flock) from its creation to its rename; before a write, a temporary
// file of that target whose lock can be taken at once was left behind by a
// killed program and is removed. One that another copy of the game is still
// writing is locked, and stays.
//
// The program ignores SIGXFSZ (see main), so a file-size limit fails the
// write like a full disk does instead of ending the program.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class FileRead { Ok, Missing, Failed };

// At most maxBytes from the start of the file into bytes; on a read error,
// what came before it. Anything but a regular file (a folder, a pipe, a
// device) fails before it can block or pass for an empty file; so does a
// relative path, and so does a file too big for the memory there is. bytes
// keeps room for that many more bytes, so that a caller can add them without
// a second copy of the file.
FileRead ReadFileStart(const std::filesystem::path& file, std::string& bytes,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max(), std::size_t room = 0);

// The whole file, when it holds at most maxSize bytes; a larger file fails
// before anything of it is read. What counts as a file is as for ReadFileStart.
FileRead ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::size_t maxSize);

// Reads the file from its start in pieces of at most pieceBytes (at least
// kLeastPiece) and hands them to take in order, until take returns false.
// Memory stays at one piece however big the file and its lines are. A piece
// ends at a line end (a CR or an LF) or at the end of the file, except that
// a line longer than a piece comes in several: every piece but its last holds
// no line end at all and is a whole piece long. A CR LF may be split between
// two pieces, so the next piece can start with its LF. What counts as a file
// is as for ReadFileStart.
inline constexpr std::size_t kLinePiece = 256 * 1024;
inline constexpr std::size_t kLeastPiece = 16;
FileRead ReadFileInLines(const std::filesystem::path& file, const std::function<bool(std::string_view piece)>& take,
    std::size_t pieceBytes = kLinePiece);

// What tells one version of a file from the next without reading it: a write
// changes the size or the modification time (to the nanosecond), and a file
// renamed into the place is another inode.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file, following links; nothing for a relative path
// or anything but a regular file. Never opens the file.
std::optional<FileStamp> StampOfFile(const std::filesystem::path& file);

// Replaces the file with the pieces, one after the other. A link to a regular
// file has that file replaced and stays a link. The new file keeps the old
// one's mode, and its owner and group where this user may set them: root
// keeps both, anyone else the group when they belong to it. False on any
// failure (folder missing or not writable, disk full, a file-size limit, a
// relative path), when the target exists but is no regular file (a folder, a
// pipe, a device, a socket, a dangling link), which is then never opened, and
// when this user may not write the target (access(2)); the previous file, if
// any, is left as it was.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::string_view> pieces);
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace platform
