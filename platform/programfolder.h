#pragma once

// The program's folder: the one that holds the executable. The settings file,
// the top-scores file and the sound folder live there.

#include <filesystem>

namespace platform {

// Found as bytes, from the executable's own path, so that a folder whose name
// is no valid UTF-8 is found all the same. Empty when it cannot be found: the
// game then never falls back to the working folder (the file layer opens only
// absolute paths), and the start-up sequence reports it.
std::filesystem::path ProgramFolder();

} // namespace platform
