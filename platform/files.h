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
// everything is written and flushed to the disk. A temporary file that a
// killed program left behind is removed before the next write of that file.
//
// The program ignores SIGXFSZ (see main), so a file-size limit fails the
// write like a full disk does instead of ending the program.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class FileRead { Ok, Missing, Failed };

// At most maxBytes from the start of the file into bytes; on a read error,
// what came before it. Anything but a regular file (a folder, a pipe, a
// device) fails before it can block or pass for an empty file; so does a
// relative path.
FileRead ReadFileStart(const std::filesystem::path& file, std::string& bytes,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The whole file, when it holds at most maxSize bytes; a larger file fails
// before anything of it is read. What counts as a file is as for ReadFileStart.
FileRead ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::size_t maxSize);

// Reads the file from its start in pieces that end at a line end (a CR or an
// LF) or at the end of the file, and hands them to take in order, until take
// returns false. A piece is at most about kLinePiece bytes, or one line when a
// line is longer, so memory stays at that however big the file is. A CR LF
// may be split between two pieces, so the next piece can start with its LF.
// What counts as a file is as for ReadFileStart.
inline constexpr std::size_t kLinePiece = 256 * 1024;
FileRead ReadFileInLines(const std::filesystem::path& file, const std::function<bool(std::string_view piece)>& take);

// Replaces the file with the pieces, one after the other. A link to a regular
// file has that file replaced and stays a link. False on any failure (folder
// missing or not writable, disk full, a file-size limit, a relative path) and
// when the target exists but is no regular file (a folder, a pipe, a device,
// a socket, a dangling link), which is then never opened; the previous file,
// if any, is left as it was.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::string_view> pieces);
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace platform
