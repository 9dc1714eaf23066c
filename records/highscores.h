#pragma once

// The top-ten table and its file "TopScores.dat" in the program's folder.
//
// The file is plain 8-bit text, ten lines best first, each "name level score"
// with single blanks and ended by CR LF; names are kept as the bytes the name
// prompt gives (UTF-8). The reader splits each line with NextField, which
// leaves one trailing blank on the name it reads back. A name read from the
// file is kept as its bytes; one that is no valid UTF-8 shows as
// Windows-1252, as other programs may have written it.
//
// The writer writes every name so that it reads back with its own level and
// score and looks the same in the table:
// - Control characters (bytes below 0x20, and 0x7F), and in UTF-8 the line
//   and paragraph separators and the bidirectional controls, become blanks,
//   both in the file and in the table: a pasted line break cannot split the
//   file into extra lines, nor a name hide or reverse itself in its row.
// - Trailing blanks go: a second one would read back as a field of its own,
//   and the level would be taken for the score. A name of nothing but blanks
//   is written, and from then on held in the table, as "None", like an empty
//   one.
// - The reader splits at the first blank and reads a leading apostrophe as a
//   quote, so a blank inside a name is written as a no-break space and a
//   leading apostrophe as a typographic one (a Windows-1252 name that needs
//   either is then written as UTF-8). The writer never quotes.
//
// The reader takes lines ended by CR LF, LF or a lone CR (platform/textlines.h),
// at most ten, whatever their length, and never reads the file past the
// tenth. It reads the file in pieces (platform::ReadFileInLines) and splits
// each line as it comes, by the same rules as NextField on the whole line,
// so its memory does not grow with a line and its time grows with the file:
// a name field longer than kMaxNameBytes is cut to that many bytes (less a
// UTF-8 character the cut would split), while the level and score after it
// are still read, and a number field of any length converts exactly as the
// whole field would. The longest name the prompt accepts (32767 characters,
// at most three bytes each) is never cut.

#include "game/gamestate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numbers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace records {

using HighScoreTable = std::array<game::HighScoreEntry, 10>;

// The most of a name field that a read keeps.
inline constexpr std::size_t kMaxNameBytes = 128 * 1024;

inline constexpr std::string_view kNamePrompt = "You have achieved a high score. Please enter your name";
inline constexpr std::string_view kNameTitle = "High Score!! :)";

// The text less its trailing blanks.
std::string TrimTrailingBlank(std::string_view text);

// Where NextField's field ends, found from a line's bytes (without its line
// end) as they come, in pieces of any size: a field that begins with an
// apostrophe runs to the next apostrophe, any other to its first blank, blank
// included, or else to the line's end. Only the state of the search is kept,
// so a field may be as long as it likes. NextField and the file's reader both
// split by it.
class FieldSplit {
public:
    enum class End {
        Split,     // the field ended before the line did; the rest follows it
        WholeRest, // the field is the rest of the line, which the line still holds
        NoField,   // an apostrophe with none after it: nothing taken, the line as it was
    };

    // Of a piece of the line: the field's own bytes in it (no apostrophe),
    // and how many of its bytes the field used: all of them while it goes on,
    // else up to and including its closing apostrophe or its blank.
    struct Piece {
        std::string_view field;
        std::size_t used = 0;
    };
    Piece feed(std::string_view bytes);

    bool ended() const { return m_state == State::Done; }
    // How the field ended, once it or the line has.
    End end() const;

private:
    enum class State { Start, Quoted, Plain, Done };
    State m_state = State::Start;
};

// Splits the next field off line and returns the rest, which line then holds.
// A line starting with an apostrophe gives the text up to the next apostrophe
// (nothing is taken, and line stays as it is, when there is none); any other
// line gives the text up to and including its first blank, or the whole line
// when it has none, which is then left unchanged. A field that does not fit
// the destination (not a number, out of range, or no field at all) leaves the
// destination as it was; numbers may have blanks around them.
std::string NextField(std::string& line, std::string& destination);
std::string NextField(std::string& line, std::int16_t& destination);
std::string NextField(std::string& line, std::int32_t& destination);

// A name as the table shows it: UTF-8, with every character that counts as
// a blank shown as one.
std::string ShownName(std::string_view name);

std::filesystem::path TopScoresPath(const std::filesystem::path& programFolder);

// Sets every name that the writer writes as "None" to "None".
void ApplyNoneRule(HighScoreTable& table);

// The ten lines the writer writes for table.
std::string TopScoresText(const HighScoreTable& table);

// Ten lines "None 0 0", as "Clear Scores" writes them.
std::string ClearedTopScoresText();

// Both replace the file atomically; false leaves the previous file as it was.
bool WriteTopScores(const HighScoreTable& table, const std::filesystem::path& file);
bool WriteClearedTopScores(const std::filesystem::path& file);

enum class AddResult {
    NotEntered,  // the score exceeds no entry: no prompt, table and file unchanged
    Written,
    WriteFailed, // the table holds the new entry, the file what it held before
};

// Enters the game that has just ended (state.Score at state.CurrentLevel) above
// the first entry whose score it strictly exceeds, asks the name and writes
// the table to TopScores.dat in programFolder.
AddResult AddHighScore(game::GameState& state, platform::Dialogs& dialogs, const std::filesystem::path& programFolder);

enum class ReadStatus { Ok, Missing, Unreadable };

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    std::string description; // names the file; empty when Ok
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the lines of a top-scores file into table, entry n from line n, from
// the file's bytes in order, in pieces split anywhere (a CR LF too). Entries
// below the last line keep their values. The name, level and score that a
// line does not give are those of the line before (empty, 0, 0 at the start).
// A line counts once its line end has come, or at the end of the file.
class TopScoresReader {
public:
    // nameKeep: the most of a name field kept, less only to test the cut.
    explicit TopScoresReader(HighScoreTable& table, std::size_t nameKeep = kMaxNameBytes);

    // The file's next bytes; false once ten lines are read and no more are wanted.
    bool feed(std::string_view bytes);
    // The file has ended: a last line without a line end counts too. Not
    // called after a read error, so that a line cut short by it does not.
    void end();

private:
    void feedLine(std::string_view bytes);
    void keep(std::string_view fieldBytes);
    void endField();
    void give();
    void endLine();

    HighScoreTable& m_table;
    std::size_t m_nameKeep;
    std::size_t m_lines = 0;
    bool m_lineOpen = false; // bytes of a line have come since the last line end
    bool m_afterCr = false;  // the bytes so far end in a CR, whose LF may come next

    // The holding values, set once per read, not per line: a field that does
    // not convert takes what the line before left.
    std::string m_name;
    std::int16_t m_level = 0;
    std::int32_t m_score = 0;

    // The field under way: which of the three, from 0 (3 once all are
    // split), where it ends, and what it gives.
    std::size_t m_field = 0;
    FieldSplit m_split;
    std::string m_text; // its first bytes, as far as a name keeps them
    bool m_cut = false; // more came than that
    platform::NumberReader m_number;
};

// A top-scores file's bytes, all in memory, read as the file would be.
void ApplyTopScoresText(HighScoreTable& table, std::string_view fileBytes);

// The read phase of loading the table, in pieces of pieceBytes. A missing
// file, or one that is no regular file or cannot be read, changes nothing
// (except the entries of the lines that came whole before a read error) and
// is reported.
ReadResult ReadTopScores(
    HighScoreTable& table, const std::filesystem::path& file, std::size_t pieceBytes = platform::kLinePiece);

} // namespace records
