#pragma once

// The game's own files, read and written as bytes.
//
// Replacing a whole file so that a reader sees either the old contents or the
// new ones, never half of each: the bytes go to a temporary file beside the
// target, which is renamed over it only once everything is written.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace platform {

enum class FileRead { Ok, Missing, Failed };

// At most maxBytes from the start of the file into bytes; on a read error,
// what came before it. Anything but a regular file (a folder, a pipe, a
// device) fails before it can block or pass for an empty file.
FileRead ReadFileStart(const std::filesystem::path& file, std::string& bytes,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// False on any failure (folder missing or not writable, disk full, the target
// is a folder); the previous file, if any, is then left as it was.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace platform
