#include "platform/profile.h"

#include "platform/files.h"
#include "platform/textlines.h"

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

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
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

// One line of the file that is not blank, as offsets into its text.
struct Line {
    std::size_t next = 0;       // first byte of the following line
    LineKind kind = LineKind::Other;
    std::string_view name;      // section name or key
    std::size_t valueBegin = 0; // an entry's value, blanks around it excluded
    std::size_t valueEnd = 0;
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

// Walks the lines that are not blank, one at a time: no list of lines is
// built, and a run of blank lines is passed in one sweep over its bytes, so
// reading any file costs one pass over it and no memory beyond its text.
class LineScanner {
public:
    // fileStart: the text starts the file, so a byte-order mark may lead it.
    explicit LineScanner(std::string_view text, bool fileStart = true)
        : m_text(text)
        , m_at(fileStart && text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0)
    {
    }

    bool next(Line& line)
    {
        m_at = SkipBlankLines(m_text, m_at);
        if (m_at == m_text.size())
            return false;
        const TextLine span = LineAt(m_text, m_at);
        line = Line {};
        line.next = span.next;
        classify(Trim(m_text.substr(m_at, span.end - m_at)), line);
        m_at = span.next;
        return true;
    }

private:
    void classify(std::string_view content, Line& line) const
    {
        if (content.front() == ';') {
            line.kind = LineKind::Comment;
        } else if (content.front() == '[') {
            const std::size_t close = content.find(']');
            if (close != std::string_view::npos) {
                line.kind = LineKind::Section;
                line.name = Trim(content.substr(1, close - 1));
            }
        } else if (const std::size_t equals = content.find('='); equals != std::string_view::npos) {
            const std::string_view key = Trim(content.substr(0, equals));
            if (!key.empty()) {
                const std::string_view value = Trim(content.substr(equals + 1));
                line.kind = LineKind::Entry;
                line.name = key;
                line.valueBegin = static_cast<std::size_t>(value.data() - m_text.data());
                line.valueEnd = line.valueBegin + value.size();
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at;
};

// Looks for the entry a read finds, the first in the file, through one
// piece of the file after another.
class EntrySearch {
public:
    EntrySearch(std::string_view section, std::string_view key)
        : m_section(section)
        , m_key(key)
    {
    }

    // The entry in this piece, which follows the pieces searched before.
    std::optional<Line> in(std::string_view piece)
    {
        LineScanner scanner(piece, m_fileStart);
        m_fileStart = false;
        for (Line line; scanner.next(line);) {
            if (line.kind == LineKind::Section)
                m_inSection = SameName(line.name, m_section);
            else if (m_inSection && line.kind == LineKind::Entry && SameName(line.name, m_key))
                return line;
        }
        return std::nullopt;
    }

private:
    std::string_view m_section;
    std::string_view m_key;
    bool m_fileStart = true;
    bool m_inSection = false;
};

std::optional<Line> FindEntry(std::string_view text, std::string_view section, std::string_view key)
{
    return EntrySearch(section, key).in(text);
}

// An entry's value as a read gives it.
std::string ValueOf(std::string_view text, const Line& entry)
{
    std::string_view value = text.substr(entry.valueBegin, entry.valueEnd - entry.valueBegin);
    if (IsQuoted(value))
        value = value.substr(1, value.size() - 2);
    return std::string(value);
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
    const std::optional<Line> found = FindEntry(fileText, section, key);
    return found ? ValueOf(fileText, *found) : std::string();
}

std::optional<ProfileEdit> PlanProfileEdit(
    std::string_view fileText, std::string_view section, std::string_view key, std::string_view value)
{
    if (!ValidSection(section) || !ValidKey(key))
        return std::nullopt;
    const std::optional<std::string> encoded = EncodeValue(value);
    if (!encoded)
        return std::nullopt;
    if (const std::optional<Line> found = FindEntry(fileText, section, key))
        return ProfileEdit {found->valueBegin, found->valueEnd, *encoded};

    const std::string_view lineEnd = LineEndOf(fileText);
    const std::string entry = std::string(key) + "=" + *encoded;

    // A new key goes after the last entry of the first section of that name.
    std::optional<std::size_t> insertAt;
    bool inSection = false;
    LineScanner scanner(fileText);
    for (Line line; scanner.next(line);) {
        if (line.kind == LineKind::Section) {
            if (insertAt)
                break;
            inSection = SameName(line.name, section);
            if (inSection)
                insertAt = line.next;
        } else if (inSection && line.kind == LineKind::Entry) {
            insertAt = line.next;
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

std::string ReadProfileString(std::string_view section, std::string_view key, const std::filesystem::path& file)
{
    // Piece by piece, so that a read holds no more than a piece of any file,
    // and stops at the entry.
    EntrySearch search(section, key);
    std::string value;
    ReadFileInLines(file, [&](std::string_view piece) {
        const std::optional<Line> found = search.in(piece);
        if (found)
            value = ValueOf(piece, *found);
        return !found;
    });
    return value;
}

bool WriteProfileString(
    std::string_view section, std::string_view key, std::string_view value, const std::filesystem::path& file)
{
    std::string bytes;
    if (ReadFileStart(file, bytes) == FileRead::Failed)
        return false;
    const std::optional<ProfileEdit> edit = PlanProfileEdit(bytes, section, key, value);
    if (!edit)
        return false;
    // Written in three pieces straight from the old text: no second copy of the file.
    const std::string_view text = bytes;
    const std::string_view pieces[] = {text.substr(0, edit->begin), edit->insert, text.substr(edit->end)};
    return WriteFileAtomically(file, pieces);
}

} // namespace platform
