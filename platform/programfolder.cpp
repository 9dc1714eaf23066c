/*
 * Reads the kernel's link to the running executable; a failed read gives an empty path, not an
 * exception.
 */
#include "platform/programfolder.h"

namespace platform {

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute())
        return {};
    return executable.parent_path();
}

} // namespace platform
