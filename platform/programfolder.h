#pragma once

// The program's folder: the one that holds the executable. The settings file,
// the top-scores file and the sound folder live there.

#include <filesystem>

namespace platform {

std::filesystem::path ProgramFolder();

} // namespace platform
