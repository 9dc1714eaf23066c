#include "records/settings.h"

#include "platform/profile.h"

namespace records {

namespace {

// A value is read as into a 255-character buffer that keeps a terminating
// zero, so a longer one comes back cut to its first 254 characters.
constexpr std::size_t kMaxValueLength = 254;

std::string_view FlagText(bool on)
{
    return on ? "1" : "0";
}

} // namespace

std::string ReadIni(std::string_view section, std::string_view key, const std::filesystem::path& filePath)
{
    return platform::ReadProfileString(section, key, filePath, kMaxValueLength);
}

bool WriteIni(std::string_view section, std::string_view key, std::string_view value,
    const std::filesystem::path& filePath)
{
    return platform::WriteProfileString(section, key, value, filePath);
}

std::filesystem::path SettingsPath(const std::filesystem::path& programFolder)
{
    return programFolder / "morvella.ini";
}

bool WriteSettings(bool sound, bool enemy, bool player, int level, const std::filesystem::path& filePath)
{
    const std::string levelText = std::to_string(level);
    const platform::ProfileSetting settings[] = {
        {"options", "sound", FlagText(sound)},
        {"options", "enemy", FlagText(enemy)},
        {"options", "player", FlagText(player)},
        {"Level", "level", levelText},
    };
    return platform::WriteProfileStrings(settings, filePath);
}

} // namespace records
