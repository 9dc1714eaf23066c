#include "records/highscores.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/textlines.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace records {

namespace {

// Name, level and score.
constexpr std::size_t kFields = 3;

// The field a whole line gives, into the destination by assign, and the rest
// left in line.
template <typename Assign>
std::string TakeField(std::string& line, Assign assign)
{
    FieldSplit split;
    const FieldSplit::Piece piece = split.feed(line);
    switch (split.end()) {
    case FieldSplit::End::Split:
        assign(piece.field);
        line.erase(0, piece.used);
        break;
    case FieldSplit::End::WholeRest:
        assign(piece.field);
        break;
    case FieldSplit::End::NoField:
        break;
    }
    return line;
}

// A name cut short may end inside a UTF-8 character: that part goes, so that
// a UTF-8 name still shows as UTF-8 and not as Windows-1252.
void DropSplitCharacter(std::string& name)
{
    for (std::size_t back = 1; back <= 3 && back <= name.size(); ++back) {
        const auto byte = static_cast<unsigned char>(name[name.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back)
            name.erase(name.size() - back);
        return;
    }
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

FieldSplit::Piece FieldSplit::feed(std::string_view bytes)
{
    std::size_t at = 0;
    if (m_state == State::Start && !bytes.empty()) {
        m_state = bytes.front() == '\'' ? State::Quoted : State::Plain;
        at = m_state == State::Quoted ? 1 : 0;
    }
    if (m_state == State::Done || at == bytes.size())
        return {{}, at};
    const bool quoted = m_state == State::Quoted;
    const std::size_t stop = bytes.find(quoted ? '\'' : ' ', at);
    if (stop == std::string_view::npos)
        return {bytes.substr(at), bytes.size()};
    m_state = State::Done;
    // A blank ends the field and belongs to it; a closing apostrophe does not.
    return {bytes.substr(at, stop - at + (quoted ? 0 : 1)), stop + 1};
}

FieldSplit::End FieldSplit::end() const
{
    switch (m_state) {
    case State::Done:
        return End::Split;
    case State::Quoted:
        return End::NoField;
    case State::Start:
    case State::Plain:
        break;
    }
    return End::WholeRest;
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

TopScoresReader::TopScoresReader(HighScoreTable& table, std::size_t nameKeep)
    : m_table(table)
    , m_nameKeep(nameKeep)
{
}

bool TopScoresReader::feed(std::string_view bytes)
{
    while (!bytes.empty() && m_lines < m_table.size()) {
        // The LF of a CR LF, in this piece or the next, ends no line of its own.
        if (std::exchange(m_afterCr, false) && bytes.front() == '\n') {
            bytes.remove_prefix(1);
            continue;
        }
        const std::size_t lineEnd = platform::FirstLineEnd(bytes);
        feedLine(bytes.substr(0, lineEnd));
        if (lineEnd == bytes.size())
            break;
        m_afterCr = bytes[lineEnd] == '\r';
        bytes.remove_prefix(lineEnd + 1);
        endLine();
    }
    return m_lines < m_table.size();
}

void TopScoresReader::end()
{
    if (m_lineOpen && m_lines < m_table.size())
        endLine();
}

void TopScoresReader::feedLine(std::string_view bytes)
{
    m_lineOpen = m_lineOpen || !bytes.empty();
    while (m_field < kFields) {
        const FieldSplit::Piece piece = m_split.feed(bytes);
        keep(piece.field);
        bytes.remove_prefix(piece.used);
        if (!m_split.ended())
            return;
        endField();
    }
}

// The number is read from every field, the text only from the name's: a
// name field without a blank is the whole line, and also the level and the
// score.
void TopScoresReader::keep(std::string_view fieldBytes)
{
    if (m_field == 0) {
        const std::size_t room = m_nameKeep - m_text.size();
        m_text.append(fieldBytes.substr(0, room));
        m_cut = m_cut || fieldBytes.size() > room;
    }
    m_number.feed(fieldBytes);
}

void TopScoresReader::endField()
{
    switch (m_split.end()) {
    case FieldSplit::End::Split:
        give();
        break;
    case FieldSplit::End::WholeRest:
        // The rest stays as it was, so every field after this one is the same text again.
        while (m_field < kFields)
            give();
        break;
    case FieldSplit::End::NoField:
        // The line stays as it was, so every field after this one fails the same way.
        m_field = kFields;
        break;
    }
    m_split = {};
    m_text.clear();
    m_cut = false;
    m_number = {};
}

// The field under way into its holding value; the next field is then under way.
void TopScoresReader::give()
{
    switch (m_field++) {
    case 0:
        m_name = m_text;
        if (m_cut)
            DropSplitCharacter(m_name);
        break;
    case 1:
        m_level = m_number.int16().value_or(m_level);
        break;
    default:
        m_score = m_number.int32().value_or(m_score);
        break;
    }
}

void TopScoresReader::endLine()
{
    if (m_field < kFields)
        endField();
    game::HighScoreEntry& entry = m_table[m_lines++];
    entry.Name = m_name;
    entry.Level = m_level;
    entry.Score = m_score;
    m_field = 0;
    m_lineOpen = false;
}

void ApplyTopScoresText(HighScoreTable& table, std::string_view fileBytes)
{
    TopScoresReader reader(table);
    reader.feed(fileBytes);
    reader.end();
}

ReadResult ReadTopScores(HighScoreTable& table, const std::filesystem::path& file, std::size_t pieceBytes)
{
    TopScoresReader reader(table);
    switch (platform::ReadFileInLines(file, [&](std::string_view piece) { return reader.feed(piece); }, pieceBytes)) {
    case platform::FileRead::Ok:
        reader.end();
        return {};
    case platform::FileRead::Missing:
        return {ReadStatus::Missing, "File not found: " + file.string()};
    case platform::FileRead::Failed:
        break;
    }
    // The lines that came whole before a read error count; the one it cut short does not.
    return {ReadStatus::Unreadable, "Cannot read the file " + file.string()};
}

} // namespace records
