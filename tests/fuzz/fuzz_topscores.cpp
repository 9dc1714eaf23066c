// The top-scores reader and the field splitter on arbitrary bytes. Besides
// crashes it checks what must hold for every input: the reader, fed the
// bytes in pieces of any size or reading the file in small pieces, gives
// what NextField gives on each whole line (a name cut where a name is kept
// shorter, to a prefix that is UTF-8 when the name is), no name holds a line end,
// no name shows with anything that breaks or turns its row, the splitter only
// ever shortens the line from the front, the writer always writes exactly ten
// lines, every name the writer keeps intact (no blank, no leading apostrophe)
// reads back with its level and score and looks the same, a Windows-1252 name
// that needs no change keeps its bytes, and any name typed at the prompt,
// entered and saved by AddHighScore, reads back from the file with its own
// level and score and looks the same.

#include "platform/text.h"
#include "platform/textlines.h"
#include "records/highscores.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

namespace {

void Require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

template <typename Destination>
void CheckSplit(const std::string& original, Destination destination)
{
    std::string line = original;
    const std::string rest = records::NextField(line, destination);
    Require(rest == line, "the result is the rest left in the line");
    Require(line.size() <= original.size(), "the line never grows");
    Require(original.compare(original.size() - line.size(), line.size(), line) == 0,
        "the rest is the end of the line");
}

// The UTF-8 of the characters that must not reach a row: line and paragraph
// separators and the bidirectional embeddings, overrides and isolates.
constexpr std::string_view kRowBreakers[] = {"\u2028", "\u2029", "\u202A", "\u202B", "\u202C", "\u202D", "\u202E",
    "\u2066", "\u2067", "\u2068", "\u2069"};

std::size_t RowBreakerAt(std::string_view utf8, std::size_t i)
{
    for (const std::string_view breaker : kRowBreakers) {
        if (utf8.substr(i, breaker.size()) == breaker)
            return breaker.size();
    }
    return 0;
}

// How a name looks in the table: read as UTF-8 or else as Windows-1252;
// control characters, separators, bidirectional controls and no-break spaces
// look like blanks, a typographic apostrophe at the start like a plain one,
// trailing blanks like nothing, and a name of nothing but blanks is "None".
std::string Looks(std::string_view name)
{
    const std::string text = platform::TextAsUtf8(name);
    std::string looks;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t breaker = RowBreakerAt(text, i)) {
            looks += ' ';
            i += breaker;
        } else if (text.compare(i, 2, "\xC2\xA0") == 0) {
            looks += ' ';
            i += 2;
        } else if (i == 0 && text.compare(0, 3, "\xE2\x80\x99") == 0) {
            looks += '\'';
            i += 3;
        } else {
            const auto byte = static_cast<unsigned char>(text[i++]);
            looks += byte < 0x20 || byte == 0x7F ? ' ' : static_cast<char>(byte);
        }
    }
    looks.erase(looks.find_last_not_of(' ') + 1);
    return looks.empty() ? "None" : looks;
}

void CheckShown(std::string_view name)
{
    const std::string shown = records::ShownName(name);
    Require(platform::IsUtf8(shown), "a name shows as UTF-8");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        Require(byte >= 0x20 && byte != 0x7F, "no control character shows");
        Require(RowBreakerAt(shown, i) == 0, "no separator or bidirectional control shows");
    }
    Require(Looks(shown) == Looks(name), "a name shows as it looks");
}

// A name of Windows-1252 bytes that the writer need not change: nothing
// below a blank but the reader's one trailing blank, and no leading apostrophe.
bool IsPlainWindows1252(std::string_view name)
{
    if (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return !name.empty() && name.front() != '\'' && !platform::IsUtf8(name)
        && std::none_of(name.begin(), name.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte <= 0x20 || byte == 0x7F;
           });
}

void CheckRoundTrip(const records::HighScoreTable& table)
{
    const std::string text = records::TopScoresText(table);
    Require(std::count(text.begin(), text.end(), '\n') == 10, "ten line feeds");
    Require(std::count(text.begin(), text.end(), '\r') == 10, "ten carriage returns");

    records::HighScoreTable readBack;
    records::ApplyTopScoresText(readBack, text);

    std::size_t begin = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t end = text.find("\r\n", begin);
        Require(end != std::string::npos, "every line ends in CR LF");
        const std::string_view line = std::string_view(text).substr(begin, end - begin);
        begin = end + 2;
        const std::string expectedTail = " " + std::to_string(table[i].Level) + " " + std::to_string(table[i].Score);
        Require(line.size() >= expectedTail.size() && line.substr(line.size() - expectedTail.size()) == expectedTail,
            "a line ends in level and score");
        const std::string_view name = line.substr(0, line.size() - expectedTail.size());
        if (IsPlainWindows1252(table[i].Name))
            Require(table[i].Name.compare(0, name.size(), name) == 0 && table[i].Name.size() - name.size() <= 1,
                "a Windows-1252 name keeps its bytes");
        if (name.find(' ') != std::string_view::npos || (!name.empty() && name.front() == '\''))
            continue;
        if (name.size() + 1 > records::kMaxNameBytes)
            continue;
        Require(readBack[i].Name == std::string(name) + " ", "the name reads back");
        Require(Looks(readBack[i].Name) == Looks(table[i].Name), "the name looks the same");
        Require(readBack[i].Level == table[i].Level, "the level reads back");
        Require(readBack[i].Score == table[i].Score, "the score reads back");
    }
}

// A name prompt that answers with the name the input gives.
class Answering final : public platform::Dialogs {
public:
    explicit Answering(std::string name)
        : m_name(std::move(name))
    {
    }
    void message(const std::string&, const std::string&, platform::MessageIcon) override {}
    std::string prompt(const std::string&, const std::string&) override { return m_name; }

private:
    std::string m_name;
};

// A folder of its own for the saved table, in memory where the machine has
// one, so that every run does not wait for a disk; removed at the end.
class SaveFolder {
public:
    SaveFolder()
    {
        std::error_code error;
        const std::filesystem::path base
            = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string name = (base / "fuzz_topscores.XXXXXX").native();
        Require(::mkdtemp(name.data()) != nullptr, "a folder for the saved table");
        m_path = name;
    }
    ~SaveFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    static const std::filesystem::path& path()
    {
        static const SaveFolder folder;
        return folder.m_path;
    }

private:
    std::filesystem::path m_path;
};

records::HighScoreTable HeldTable()
{
    records::HighScoreTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].Name = "held";
        table[i].Level = static_cast<std::int16_t>(i);
        table[i].Score = static_cast<std::int32_t>(i * 100);
    }
    return table;
}

// The table as NextField splits each whole line, at most ten of them, and
// how many lines there were.
struct WholeRead {
    records::HighScoreTable table = HeldTable();
    std::size_t lines = 0;
};

WholeRead WholeLines(std::string_view bytes)
{
    WholeRead read;
    std::string name;
    std::int16_t level = 0;
    std::int32_t score = 0;
    for (std::size_t begin = 0; begin < bytes.size() && read.lines < read.table.size(); ++read.lines) {
        const platform::TextLine line = platform::LineAt(bytes, begin);
        std::string rest(bytes.substr(begin, line.end - begin));
        records::NextField(rest, name);
        records::NextField(rest, level);
        records::NextField(rest, score);
        read.table[read.lines] = {name, score, level};
        begin = line.next;
    }
    return read;
}

records::HighScoreTable InPieces(std::string_view bytes, std::size_t pieceBytes, std::size_t nameKeep)
{
    records::HighScoreTable table = HeldTable();
    records::TopScoresReader reader(table, nameKeep);
    for (std::size_t at = 0; at < bytes.size(); at += pieceBytes)
        reader.feed(bytes.substr(at, pieceBytes));
    reader.end();
    return table;
}

void CheckSameTable(const records::HighScoreTable& read, const WholeRead& whole, std::size_t nameKeep)
{
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (i >= whole.lines) {
            Require(read[i].Name == whole.table[i].Name && read[i].Level == whole.table[i].Level
                    && read[i].Score == whole.table[i].Score,
                "the entries below the last line keep their values");
            continue;
        }
        Require(read[i].Level == whole.table[i].Level, "a read in pieces gives the level of the whole line");
        Require(read[i].Score == whole.table[i].Score, "a read in pieces gives the score of the whole line");
        const std::string& name = read[i].Name;
        const std::string& full = whole.table[i].Name;
        if (full.size() <= nameKeep) {
            Require(name == full, "a read in pieces gives the name of the whole line");
            continue;
        }
        Require(full.compare(0, name.size(), name) == 0, "a cut name is the start of the whole name");
        Require(name.size() <= nameKeep && name.size() + 3 >= nameKeep, "a name is cut where a name is kept");
        Require(!platform::IsUtf8(full) || platform::IsUtf8(name), "a UTF-8 name is cut between characters");
    }
}

// The bytes as the file, read in pieces of pieceBytes.
void CheckFileInPieces(std::string_view bytes, std::size_t pieceBytes, const WholeRead& whole)
{
    const std::filesystem::path file = SaveFolder::path() / "pieces.dat";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    records::HighScoreTable read = HeldTable();
    Require(records::ReadTopScores(read, file, pieceBytes).ok(), "the file reads");
    CheckSameTable(read, whole, records::kMaxNameBytes);
}

void CheckEntered(const std::string& typed, std::int16_t level, std::int32_t score)
{
    game::GameState state;
    for (game::HighScoreEntry& entry : state.HighScores)
        entry = {"Low", std::numeric_limits<std::int32_t>::min(), 0};
    state.Score = score;
    state.CurrentLevel = level;
    Answering prompt(typed);
    const records::AddResult added = records::AddHighScore(state, prompt, SaveFolder::path());
    if (score == std::numeric_limits<std::int32_t>::min()) {
        Require(added == records::AddResult::NotEntered, "a score that beats nothing is not entered");
        return;
    }
    Require(added == records::AddResult::Written, "the table is saved");

    records::HighScoreTable read;
    Require(records::ReadTopScores(read, records::TopScoresPath(SaveFolder::path())).ok(), "the saved table reads");
    Require(read[0].Level == level, "the typed name's level reads back");
    Require(read[0].Score == score, "the typed name's score reads back");
    Require(Looks(read[0].Name) == Looks(typed), "the typed name looks the same");
    Require(read[1].Name == "Low ", "the entry below reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    records::HighScoreTable table = HeldTable();
    records::ApplyTopScoresText(table, bytes);
    for (const game::HighScoreEntry& entry : table) {
        Require(entry.Name.find_first_of("\r\n") == std::string::npos, "no line end in a name");
        Require(entry.Name.size() <= records::kMaxNameBytes, "a name is kept whole or cut");
        CheckShown(entry.Name);
    }

    // In pieces of any size, as the file in small pieces, and with a name
    // kept as short as the first byte says.
    const WholeRead whole = WholeLines(bytes);
    CheckSameTable(table, whole, records::kMaxNameBytes);
    const std::size_t pieceBytes = size > 0 ? 1 + data[0] % 23 : 1;
    const std::size_t nameKeep = size > 0 ? data[0] % 37 : 0;
    CheckSameTable(InPieces(bytes, pieceBytes, records::kMaxNameBytes), whole, records::kMaxNameBytes);
    CheckSameTable(InPieces(bytes, pieceBytes, nameKeep), whole, nameKeep);
    CheckFileInPieces(bytes, platform::kLeastPiece + pieceBytes, whole);

    const std::string firstLine(bytes.substr(0, std::min<std::size_t>(bytes.find_first_of("\r\n"), 512)));
    CheckSplit(firstLine, std::string("kept"));
    CheckSplit(firstLine, std::int16_t {7});
    CheckSplit(firstLine, std::int32_t {7});

    // What was read, written and read again, and arbitrary names too.
    CheckRoundTrip(table);
    records::HighScoreTable typed = table;
    typed[0].Name = std::string(bytes.substr(0, 64));
    typed[0].Score = -1;
    records::ApplyNoneRule(typed);
    CheckRoundTrip(typed);

    // The first bytes as level and score, the rest as the name typed.
    std::int16_t level = 0;
    std::int32_t score = 0;
    const std::size_t figures = std::min(size, sizeof level + sizeof score);
    std::memcpy(&level, data, std::min(figures, sizeof level));
    if (figures > sizeof level)
        std::memcpy(&score, data + sizeof level, figures - sizeof level);
    CheckEntered(std::string(bytes.substr(figures)), level, score);
    return 0;
}
