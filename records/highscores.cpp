#include "records/highscores.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/textlines.h"

#include <algorithm>
#include <optional>

namespace records {

namespace {

// The piece NextField takes off the front of a line, if there is one, and the
// rest it leaves.
struct Split {
    std::optional<std::string_view> field;
    std::string_view rest;
};

Split SplitField(std::string_view line)
{
    if (!line.empty() && line.front() == '\'') {
        const std::size_t close = line.find('\'', 1);
        if (close == std::string_view::npos)
            return {std::nullopt, line};
        return {line.substr(1, close - 1), line.substr(close + 1)};
    }
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return {line, line};
    return {line.substr(0, blank + 1), line.substr(blank + 1)};
}

template <typename Assign>
std::string TakeField(std::string& line, Assign assign)
{
    const Split split = SplitField(line);
    if (split.field)
        assign(*split.field);
    line = std::string(split.rest);
    return line;
}

// Characters that would end a name's row early, hide it or turn it around
// count as blanks: control characters (bytes below 0x20, and 0x7F) and, in a
// UTF-8 name, the line and paragraph separators and the bidirectional
// embeddings, overrides and isolates. Windows-1252 has none of the latter.
bool BreaksTheRow(char32_t c)
{
    return c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// In valid UTF-8, the lead byte 0xE2 starts a character of three bytes from
// U+2000 to U+2FFF.
bool BreaksTheRowAt(std::string_view utf8, std::size_t i)
{
    if (static_cast<unsigned char>(utf8[i]) != 0xE2 || utf8.size() - i < 3)
        return false;
    const auto second = static_cast<unsigned char>(utf8[i + 1]);
    const auto third = static_cast<unsigned char>(utf8[i + 2]);
    return BreaksTheRow(0x2000 | static_cast<char32_t>(((second & 0x3F) << 6) | (third & 0x3F)));
}

std::string Blanked(std::string_view name, bool utf8)
{
    std::string text;
    text.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F) {
            text += ' ';
        } else if (utf8 && BreaksTheRowAt(name, i)) {
            text += ' ';
            i += 2;
        } else {
            text += name[i];
        }
    }
    return text;
}

std::string Sanitised(std::string_view name)
{
    return Blanked(name, platform::IsUtf8(name));
}

// Nothing but blanks, or nothing at all: written, and from then on held, as "None".
bool IsNoName(std::string_view sanitised)
{
    return sanitised.find_first_not_of(' ') == std::string_view::npos;
}

// The reader splits at the first blank and takes a leading apostrophe as a
// quote, so "Jo Ann" would come back as "Jo" with its level read as its
// score, and "'Ace" would not come back at all. A blank inside a name is
// written as a no-break space and a leading apostrophe as a typographic one:
// both look the same in the table and read back whole with their figures.
std::string Readable(std::string_view trimmed)
{
    static constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    static constexpr std::string_view kRightQuote = "\xE2\x80\x99";
    std::string readable;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == ' ')
            readable += kNoBreakSpace;
        else if (trimmed[i] == '\'' && i == 0)
            readable += kRightQuote;
        else
            readable += trimmed[i];
    }
    return readable;
}

// The name as the writer writes it.
std::string WrittenName(std::string_view name)
{
    const bool utf8 = platform::IsUtf8(name);
    const std::string sanitised = Blanked(name, utf8);
    if (IsNoName(sanitised))
        return "None";
    std::string trimmed = TrimTrailingBlank(sanitised);
    // A Windows-1252 name keeps its bytes, unless it needs a no-break space
    // or a typographic apostrophe: then it is written as UTF-8, since their
    // UTF-8 bytes could join with its own into other characters.
    if (!utf8 && (trimmed.find(' ') != std::string::npos || trimmed.front() == '\''))
        trimmed = platform::TextAsUtf8(trimmed);
    return Readable(trimmed);
}

} // namespace

std::string TrimTrailingBlank(std::string_view text)
{
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

std::string NextField(std::string& line, std::string& destination)
{
    return TakeField(line, [&](std::string_view field) { destination = std::string(field); });
}

std::string NextField(std::string& line, std::int16_t& destination)
{
    return TakeField(line, [&](std::string_view field) {
        if (const std::optional<std::int16_t> number = platform::ToInt16(field))
            destination = *number;
    });
}

std::string NextField(std::string& line, std::int32_t& destination)
{
    return TakeField(line, [&](std::string_view field) {
        if (const std::optional<std::int32_t> number = platform::ToInt32(field))
            destination = *number;
    });
}

std::string ShownName(std::string_view name)
{
    return Blanked(platform::TextAsUtf8(name), true);
}

std::filesystem::path TopScoresPath(const std::filesystem::path& programFolder)
{
    return programFolder / "TopScores.dat";
}

void ApplyNoneRule(HighScoreTable& table)
{
    for (game::HighScoreEntry& entry : table) {
        if (IsNoName(Sanitised(entry.Name)))
            entry.Name = "None";
    }
}

std::string TopScoresText(const HighScoreTable& table)
{
    std::string text;
    for (const game::HighScoreEntry& entry : table) {
        text += WrittenName(entry.Name);
        text += ' ';
        text += std::to_string(entry.Level);
        text += ' ';
        text += std::to_string(entry.Score);
        text += "\r\n";
    }
    return text;
}

std::string ClearedTopScoresText()
{
    std::string text;
    for (std::size_t i = 0; i < HighScoreTable {}.size(); ++i)
        text += "None 0 0\r\n";
    return text;
}

bool WriteTopScores(const HighScoreTable& table, const std::filesystem::path& file)
{
    return platform::WriteFileAtomically(file, TopScoresText(table));
}

bool WriteClearedTopScores(const std::filesystem::path& file)
{
    return platform::WriteFileAtomically(file, ClearedTopScoresText());
}

AddResult AddHighScore(game::GameState& state, platform::Dialogs& dialogs, const std::filesystem::path& programFolder)
{
    HighScoreTable& table = state.HighScores;
    std::size_t entered = 0;
    while (entered < table.size() && state.Score <= table[entered].Score)
        ++entered;
    if (entered == table.size())
        return AddResult::NotEntered;

    // Equal scores stay above the new one: it goes in below them.
    for (std::size_t j = table.size() - 1; j > entered; --j)
        table[j] = table[j - 1];
    game::HighScoreEntry& entry = table[entered];
    entry.Level = state.CurrentLevel;
    entry.Score = state.Score;
    entry.Name = dialogs.prompt(std::string(kNamePrompt), std::string(kNameTitle));

    ApplyNoneRule(table);
    return WriteTopScores(table, TopScoresPath(programFolder)) ? AddResult::Written : AddResult::WriteFailed;
}

void ApplyTopScoresText(HighScoreTable& table, std::string_view fileBytes)
{
    fileBytes = fileBytes.substr(0, kMaxReadBytes);

    // Set once per read, not per line: a field that does not convert takes
    // what the line before left.
    std::string name;
    std::int16_t level = 0;
    std::int32_t score = 0;

    std::size_t begin = 0;
    for (game::HighScoreEntry& entry : table) {
        if (begin >= fileBytes.size())
            break;
        const platform::TextLine span = platform::LineAt(fileBytes, begin);
        std::string line(fileBytes.substr(begin, std::min(span.end - begin, kMaxLineBytes)));

        NextField(line, name);
        NextField(line, level);
        NextField(line, score);
        entry.Name = name;
        entry.Level = level;
        entry.Score = score;
        begin = span.next;
    }
}

ReadResult ReadTopScores(HighScoreTable& table, const std::filesystem::path& file)
{
    std::string bytes;
    switch (platform::ReadFileStart(file, bytes, kMaxReadBytes)) {
    case platform::FileRead::Ok:
        ApplyTopScoresText(table, bytes);
        return {};
    case platform::FileRead::Missing:
        return {ReadStatus::Missing, "File not found: " + file.string()};
    case platform::FileRead::Failed:
        break;
    }
    // The lines that came whole before a read error still count.
    const std::size_t lastLineEnd = bytes.find_last_of("\r\n");
    if (lastLineEnd != std::string::npos)
        ApplyTopScoresText(table, std::string_view(bytes).substr(0, lastLineEnd + 1));
    return {ReadStatus::Unreadable, "Cannot read the file " + file.string()};
}

} // namespace records
