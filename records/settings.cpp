#include "records/settings.h"

#include "platform/profile.h"

namespace records {

namespace {

// A value is read as into a 255-character buffer that keeps a terminating
// zero, so a longer one comes back cut to its first 254 characters.
constexpr std::size_t kMaxValueLength = 254;

std::string FlagText(bool on)
{
    return on ? "1" : "0";
}

} // namespace

std::string ReadIni(std::string_view section, std::string_view key, const std::filesystem::path& filePath)
{
    std::string value = platform::ReadProfileString(section, key, filePath);
    if (value.size() > kMaxValueLength)
        value.resize(kMaxValueLength);
    return value;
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
    bool allWritten = WriteIni("options", "sound", FlagText(sound), filePath);
    allWritten = WriteIni("options", "enemy", FlagText(enemy), filePath) && allWritten;
    allWritten = WriteIni("options", "player", FlagText(player), filePath) && allWritten;
    allWritten = WriteIni("Level", "level", std::to_string(level), filePath) && allWritten;
    return allWritten;
}

} // namespace records
