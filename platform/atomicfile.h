#pragma once

// Replacing a whole file so that a reader sees either the old contents or the
// new ones, never half of each: the bytes go to a temporary file beside the
// target, which is renamed over it only once everything is written.

#include <filesystem>
#include <string_view>

namespace platform {

// False on any failure (folder missing or not writable, disk full, the target
// is a folder); the previous file, if any, is then left as it was.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace platform
