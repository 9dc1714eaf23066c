#include "platform/profile.h"

#include "platform/files.h"
#include "platform/textlines.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool IsQuoted(std::string_view value)
{
    return value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back();
}

enum class LineKind { Comment, Section, Entry, Other };

// How much of a line's name and value is worth keeping: a name longer than
// every name asked for matches none of them, and a read wants only the start
// of a value.
struct Keep {
    std::size_t name = 0;
    std::size_t value = 0;
};

// What one line that is not blank says.
struct Line {
    LineKind kind = LineKind::Other;
    std::string name;           // section name or key, blanks around it excluded; at most Keep::name bytes
    bool nameCut = false;       // the name is longer than that
    std::size_t begin = 0;      // where the line starts in the text searched
    std::size_t valueBegin = 0; // an entry's value, blanks around it excluded, counted from begin
    std::size_t valueEnd = 0;
    std::string value;          // the value's first Keep::value bytes, as they stand
    char valueLast = 0;

    bool named(std::string_view asked) const { return !nameCut && SameName(name, asked); }
};

// Gathers what a line says from its bytes in order, so that a line can come
// in pieces of any size and be as long as it likes: only a name up to Keep's
// length and the start of a value are kept, and a run of blanks is counted,
// not stored. Fed the whole of a line at once, it classifies that line.
class LineReader {
public:
    LineReader(Keep keep, std::size_t begin)
        : m_keep(keep)
    {
        m_line.begin = begin;
    }

    // The next bytes of the line, without its line end.
    void feed(std::string_view bytes)
    {
        for (std::size_t at = 0; at < bytes.size() && m_state != State::Done;)
            at = step(bytes, at);
        m_fed += bytes.size();
    }

    Line finish()
    {
        if (m_state == State::ValueLead)
            m_line.valueBegin = m_line.valueEnd = m_afterEquals;
        if (m_state == State::ValueLead || m_state == State::Value) {
            m_line.kind = LineKind::Entry;
            m_line.value.resize(std::min(m_line.value.size(), m_line.valueEnd - m_line.valueBegin));
        }
        return std::move(m_line);
    }

private:
    enum class State { Lead, SectionName, Key, ValueLead, Value, Done };

    // Takes bytes from at on; returns where the next step goes on.
    std::size_t step(std::string_view bytes, std::size_t at)
    {
        switch (m_state) {
        case State::Lead:
            if (IsBlank(bytes[at]))
                return at + 1;
            m_state = bytes[at] == ';' ? State::Done : bytes[at] == '[' ? State::SectionName : State::Key;
            if (m_state == State::Done)
                m_line.kind = LineKind::Comment;
            return m_state == State::Key ? at : at + 1;
        case State::SectionName:
        case State::Key: {
            const std::size_t stop = bytes.find(m_state == State::Key ? '=' : ']', at);
            addToName(bytes.substr(at, stop == std::string_view::npos ? std::string_view::npos : stop - at));
            if (stop == std::string_view::npos)
                return bytes.size();
            if (m_state == State::SectionName) {
                m_line.kind = LineKind::Section;
                m_state = State::Done;
            } else if (m_line.name.empty() && !m_line.nameCut) {
                m_state = State::Done; // an '=' with no key before it
            } else {
                m_afterEquals = m_fed + stop + 1;
                m_state = State::ValueLead;
            }
            return stop + 1;
        }
        case State::ValueLead:
            if (IsBlank(bytes[at]))
                return at + 1;
            m_line.valueBegin = m_fed + at;
            m_state = State::Value;
            return at;
        case State::Value:
            addToValue(bytes, at);
            return bytes.size();
        case State::Done:
            break;
        }
        return bytes.size();
    }

    void addToName(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (m_line.nameCut)
                return;
            if (IsBlank(c)) {
                if (!m_line.name.empty())
                    ++m_pendingBlanks;
                continue;
            }
            if (m_line.name.size() + m_pendingBlanks >= m_keep.name) {
                m_line.nameCut = true;
                m_line.name.clear();
                return;
            }
            m_line.name.append(m_pendingBlanks, ' ');
            m_line.name += c;
            m_pendingBlanks = 0;
        }
    }

    // bytes[at, end) lie inside the value; which blanks end it is known only
    // once the line has ended.
    void addToValue(std::string_view bytes, std::size_t at)
    {
        if (m_line.value.size() < m_keep.value)
            m_line.value.append(bytes.substr(at, m_keep.value - m_line.value.size()));
        std::size_t last = bytes.size();
        while (last > at && IsBlank(bytes[last - 1]))
            --last;
        if (last > at) {
            m_line.valueEnd = m_fed + last;
            m_line.valueLast = bytes[last - 1];
        }
    }

    Keep m_keep;
    Line m_line;
    State m_state = State::Lead;
    std::size_t m_fed = 0; // bytes of the line fed before the current ones
    std::size_t m_pendingBlanks = 0;
    std::size_t m_afterEquals = 0;
};

bool IsBlankOrLineEnd(char c)
{
    return IsBlank(c) || c == '\r' || c == '\n';
}

// The first position from at on that is neither a blank nor a line end: a run
// of blank lines is passed sixteen bytes at a time where the processor can.
std::size_t SkipBlankLines(std::string_view text, std::size_t at)
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i ret = _mm_set1_epi8('\r');
    const __m128i feed = _mm_set1_epi8('\n');
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, ret), _mm_cmpeq_epi8(bytes, feed)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(blank));
        if (mask != 0xFFFF)
            return at + static_cast<std::size_t>(std::countr_one(mask));
    }
#endif
    while (at < text.size() && IsBlankOrLineEnd(text[at]))
        ++at;
    return at;
}

// Where one line that is not blank lies in the text.
struct LineSpan {
    std::size_t begin = 0; // its first byte that is no blank
    std::size_t end = 0;   // end of its content, before its line end
    std::size_t next = 0;  // first byte of the following line, or the text's size
};

// Walks the lines that are not blank, one at a time: no list of lines is
// built, and a run of blank lines is passed in one sweep over its bytes, so
// reading any text costs one pass over it and no memory beyond it.
class LineScanner {
public:
    // fileStart: the text starts the file, so a byte-order mark may lead it.
    explicit LineScanner(std::string_view text, bool fileStart = true)
        : m_text(text)
        , m_at(fileStart && text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0)
    {
    }

    bool next(LineSpan& span)
    {
        m_at = SkipBlankLines(m_text, m_at);
        if (m_at == m_text.size())
            return false;
        const TextLine line = LineAt(m_text, m_at);
        span = {m_at, line.end, line.next};
        m_at = line.next;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_at;
};

Line Classify(std::string_view text, const LineSpan& span, Keep keep)
{
    LineReader reader(keep, span.begin);
    reader.feed(text.substr(span.begin, span.end - span.begin));
    return reader.finish();
}

// Looks for the entry a read finds, the first in the file, through one piece
// of the file after another. A line may go on from one piece into the next.
class EntrySearch {
public:
    EntrySearch(std::string_view section, std::string_view key, std::size_t valueKeep)
        : m_section(section)
        , m_key(key)
        , m_keep {std::max(section.size(), key.size()), valueKeep}
    {
    }

    // The entry in this piece, which follows the pieces searched before.
    std::optional<Line> in(std::string_view piece)
    {
        std::optional<Line> found;
        std::size_t at = 0;
        if (m_open) {
            at = FirstLineEnd(piece);
            m_open->feed(piece.substr(0, at));
            if (at < piece.size())
                found = closeOpenLine();
        }
        LineScanner scanner(piece.substr(at), m_read == 0);
        for (LineSpan span; !found && scanner.next(span);) {
            span.begin += at;
            span.end += at;
            if (span.end == piece.size()) {
                // No line end yet: the line may go on in the next piece.
                m_open.emplace(m_keep, m_read + span.begin);
                m_open->feed(piece.substr(span.begin));
            } else {
                found = consider(Classify(piece, span, m_keep), m_read);
            }
        }
        m_read += piece.size();
        return found;
    }

    // The file has ended: its last line, if that had no line end.
    std::optional<Line> end() { return m_open ? closeOpenLine() : std::nullopt; }

private:
    std::optional<Line> closeOpenLine()
    {
        Line line = m_open->finish();
        m_open.reset();
        return consider(std::move(line), 0);
    }

    // The line, its place counted from the file's start, when it is the entry.
    std::optional<Line> consider(Line line, std::size_t pieceStart)
    {
        line.begin += pieceStart;
        if (line.kind == LineKind::Section)
            m_inSection = line.named(m_section);
        else if (m_inSection && line.kind == LineKind::Entry && line.named(m_key))
            return line;
        return std::nullopt;
    }

    std::string_view m_section;
    std::string_view m_key;
    Keep m_keep;
    std::size_t m_read = 0; // bytes of the pieces before
    bool m_inSection = false;
    std::optional<LineReader> m_open;
};

std::optional<Line> FindEntry(std::string_view text, std::string_view section, std::string_view key,
    std::size_t valueKeep)
{
    EntrySearch search(section, key, valueKeep);
    std::optional<Line> found = search.in(text);
    return found ? found : search.end();
}

// The value a read gives of an entry, at most maxLength bytes of it, from
// the first bytes of the value as it stands: all of them, or at least
// maxLength + 1.
std::string ReadValue(std::string_view start, const Line& entry, std::size_t maxLength)
{
    const std::size_t length = entry.valueEnd - entry.valueBegin;
    if (length >= 2 && IsQuote(start.front()) && start.front() == entry.valueLast)
        start = start.substr(1, std::min(start.size(), length - 1) - 1);
    return std::string(start.substr(0, maxLength));
}

bool ValidSection(std::string_view section)
{
    if (section.empty() || IsBlank(section.front()) || IsBlank(section.back()))
        return false;
    for (const char c : section) {
        if (IsControl(c) || c == ']')
            return false;
    }
    return true;
}

bool ValidKey(std::string_view key)
{
    if (key.empty() || IsBlank(key.front()) || IsBlank(key.back()) || key.front() == '[' || key.front() == ';')
        return false;
    for (const char c : key) {
        if (IsControl(c) || c == '=')
            return false;
    }
    return true;
}

std::optional<std::string> EncodeValue(std::string_view value)
{
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    const bool needsQuotes
        = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
    if (!needsQuotes)
        return std::string(value);
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal
    // added in front of a temporary string.
    std::string quoted = "\"";
    quoted.append(value).append("\"");
    return quoted;
}

// The line end of the file's first line; CR LF for a file without one.
std::string_view LineEndOf(std::string_view text)
{
    const TextLine first = LineAt(text, 0);
    if (first.end == text.size() || first.next - first.end == 2)
        return "\r\n";
    if (text[first.end] == '\n')
        return "\n";
    // A CR that ends the file may be the first half of a CR LF.
    return first.next == text.size() ? "\r\n" : "\r";
}

// What must follow text[0, at) so that new lines can start there: nothing
// after a complete line, the missing LF after a final CR of a CR LF file, or
// a whole line end.
std::string_view LineEndNeededAt(std::string_view text, std::size_t at, std::string_view lineEnd)
{
    if (at == 0 || text[at - 1] == '\n')
        return {};
    if (text[at - 1] == '\r')
        return at == text.size() && lineEnd == "\r\n" ? "\n" : "";
    return lineEnd;
}

} // namespace

std::string FindProfileValue(std::string_view fileText, std::string_view section, std::string_view key)
{
    const std::optional<Line> found = FindEntry(fileText, section, key, 0);
    if (!found)
        return {};
    const std::size_t begin = found->begin + found->valueBegin;
    return ReadValue(fileText.substr(begin, found->valueEnd - found->valueBegin), *found, std::string::npos);
}

std::optional<ProfileEdit> PlanProfileEdit(
    std::string_view fileText, std::string_view section, std::string_view key, std::string_view value)
{
    if (!ValidSection(section) || !ValidKey(key))
        return std::nullopt;
    const std::optional<std::string> encoded = EncodeValue(value);
    if (!encoded)
        return std::nullopt;
    if (const std::optional<Line> found = FindEntry(fileText, section, key, 0))
        return ProfileEdit {found->begin + found->valueBegin, found->begin + found->valueEnd, *encoded};

    const std::string_view lineEnd = LineEndOf(fileText);
    const std::string entry = std::string(key) + "=" + *encoded;

    // A new key goes after the last entry of the first section of that name.
    std::optional<std::size_t> insertAt;
    bool inSection = false;
    LineScanner scanner(fileText);
    for (LineSpan span; scanner.next(span);) {
        const Line line = Classify(fileText, span, Keep {section.size(), 0});
        if (line.kind == LineKind::Section) {
            if (insertAt)
                break;
            inSection = line.named(section);
            if (inSection)
                insertAt = span.next;
        } else if (inSection && line.kind == LineKind::Entry) {
            insertAt = span.next;
        }
    }

    ProfileEdit edit;
    if (insertAt) {
        edit.begin = edit.end = *insertAt;
        edit.insert.append(LineEndNeededAt(fileText, *insertAt, lineEnd)).append(entry).append(lineEnd);
        return edit;
    }
    edit.begin = edit.end = fileText.size();
    edit.insert.append(LineEndNeededAt(fileText, fileText.size(), lineEnd));
    edit.insert.append("[").append(section).append("]").append(lineEnd);
    edit.insert.append(entry).append(lineEnd);
    return edit;
}

std::optional<std::string> SetProfileValue(
    std::string_view fileText, std::string_view section, std::string_view key, std::string_view value)
{
    const std::optional<ProfileEdit> edit = PlanProfileEdit(fileText, section, key, value);
    if (!edit)
        return std::nullopt;
    std::string result;
    result.reserve(fileText.size() - (edit->end - edit->begin) + edit->insert.size());
    result.append(fileText.substr(0, edit->begin)).append(edit->insert).append(fileText.substr(edit->end));
    return result;
}

std::string ReadProfileString(std::string_view section, std::string_view key, const std::filesystem::path& file,
    std::size_t maxLength, std::size_t pieceBytes)
{
    // Piece by piece, so that a read holds no more than a piece of any file
    // and the start of the value, and stops at the entry.
    const std::size_t valueKeep = maxLength == std::string::npos ? maxLength : maxLength + 1;
    EntrySearch search(section, key, valueKeep);
    std::optional<Line> found;
    const FileRead read = ReadFileInLines(file, [&](std::string_view piece) {
        found = search.in(piece);
        return !found;
    }, pieceBytes);
    if (!found && read == FileRead::Ok)
        found = search.end();
    return found ? ReadValue(found->value, *found, maxLength) : std::string();
}

bool WriteProfileStrings(std::span<const ProfileSetting> settings, const std::filesystem::path& file)
{
    // The most one edit adds besides its names and value: line ends before
    // and after the section line and the entry, the brackets, the equals
    // sign and a value's quotes.
    constexpr std::size_t kMostAddedAround = 16;
    std::size_t room = 0;
    for (const ProfileSetting& setting : settings)
        room += setting.section.size() + setting.key.size() + setting.value.size() + kMostAddedAround;

    // Each edit is planned on the text the edits before it left, exactly as
    // one write after another would place it, and applied in place, in the
    // room kept for it: the file is in memory once, and replaced once.
    std::string bytes;
    if (ReadFileStart(file, bytes, std::string::npos, room) == FileRead::Failed)
        return false;
    bool allPlanned = true;
    bool anyPlanned = false;
    for (const ProfileSetting& setting : settings) {
        const std::optional<ProfileEdit> edit = PlanProfileEdit(bytes, setting.section, setting.key, setting.value);
        if (!edit) {
            allPlanned = false;
            continue;
        }
        bytes.replace(edit->begin, edit->end - edit->begin, edit->insert);
        anyPlanned = true;
    }
    return anyPlanned && WriteFileAtomically(file, bytes) && allPlanned;
}

bool WriteProfileString(
    std::string_view section, std::string_view key, std::string_view value, const std::filesystem::path& file)
{
    const ProfileSetting setting {section, key, value};
    return WriteProfileStrings(std::span(&setting, 1), file);
}

} // namespace platform
