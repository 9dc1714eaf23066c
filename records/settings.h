#pragma once

// The settings file "morvella.ini" in the program's folder: section "options"
// with "sound", "enemy" and "player" ("0" or "1"), and section "Level" with
// "level" in decimal. The start-up sequence reads each value with ReadIni and
// converts it itself (platform::ToFlag, platform::ToInt16); the options
// dialog's OK writes all four with WriteSettings.

#include <filesystem>
#include <string>
#include <string_view>

namespace records {

// At most the first 254 characters of the value; the empty text when the file,
// the section or the key is missing. Never fails.
std::string ReadIni(std::string_view section, std::string_view key, const std::filesystem::path& filePath);

// Sets one value, creating file, section and key as needed. Callers in the
// game ignore the result; false means the file still holds what it held.
bool WriteIni(std::string_view section, std::string_view key, std::string_view value,
    const std::filesystem::path& filePath);

std::filesystem::path SettingsPath(const std::filesystem::path& programFolder);

// The four entries in the order the file is laid out in when written from
// scratch: sound, enemy, player, then level, each placed as WriteIni would
// place it, in one replacement of the file: a save that fails or is cut
// short leaves the file with all four old values, never a mix. True when it
// was written.
bool WriteSettings(bool sound, bool enemy, bool player, int level, const std::filesystem::path& filePath);

} // namespace records
