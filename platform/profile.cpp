#include "platform/profile.h"

#include "platform/files.h"

#include <vector>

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

enum class LineKind { Blank, Comment, Section, Entry, Other };

// One line of the file, as offsets into its text.
struct Line {
    std::size_t begin = 0;      // first byte of the line
    std::size_t end = 0;        // end of its content, before the line end
    std::size_t next = 0;       // first byte of the following line
    LineKind kind = LineKind::Other;
    std::string_view name;      // section name or key
    std::size_t valueBegin = 0; // an entry's value, blanks around it excluded
    std::size_t valueEnd = 0;
};

void Classify(std::string_view text, Line& line)
{
    std::size_t start = line.begin;
    if (start == 0 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        start = kByteOrderMark.size();
    const std::string_view content = Trim(text.substr(start, line.end - start));
    if (content.empty()) {
        line.kind = LineKind::Blank;
    } else if (content.front() == ';') {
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
            line.valueBegin = static_cast<std::size_t>(value.data() - text.data());
            line.valueEnd = line.valueBegin + value.size();
        }
    }
}

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        Line line;
        line.begin = begin;
        const std::size_t feed = text.find('\n', begin);
        line.next = feed == std::string_view::npos ? text.size() : feed + 1;
        line.end = feed == std::string_view::npos ? text.size() : feed;
        if (line.end > begin && text[line.end - 1] == '\r')
            --line.end;
        Classify(text, line);
        lines.push_back(line);
        begin = line.next;
    }
    return lines;
}

// The index of the entry a read finds, or of nothing.
std::optional<std::size_t> FindEntry(
    const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Section)
            inSection = SameName(line.name, section);
        else if (inSection && line.kind == LineKind::Entry && SameName(line.name, key))
            return i;
    }
    return std::nullopt;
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

std::string_view LineEndOf(std::string_view text)
{
    const std::size_t feed = text.find('\n');
    if (feed != std::string_view::npos && (feed == 0 || text[feed - 1] != '\r'))
        return "\n";
    return "\r\n";
}

// What must follow text[0, at) so that new lines can start there: nothing
// after a complete line, the missing LF after a final CR, or a whole line end.
std::string_view LineEndNeededAt(std::string_view text, std::size_t at, std::string_view lineEnd)
{
    if (at == 0 || text[at - 1] == '\n')
        return {};
    if (text[at - 1] == '\r')
        return "\n";
    return lineEnd;
}

} // namespace

std::string FindProfileValue(std::string_view fileText, std::string_view section, std::string_view key)
{
    const std::vector<Line> lines = SplitLines(fileText);
    const std::optional<std::size_t> found = FindEntry(lines, section, key);
    if (!found)
        return {};
    const Line& line = lines[*found];
    std::string_view value = fileText.substr(line.valueBegin, line.valueEnd - line.valueBegin);
    if (IsQuoted(value))
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::optional<std::string> SetProfileValue(
    std::string_view fileText, std::string_view section, std::string_view key, std::string_view value)
{
    if (!ValidSection(section) || !ValidKey(key))
        return std::nullopt;
    const std::optional<std::string> encoded = EncodeValue(value);
    if (!encoded)
        return std::nullopt;

    const std::vector<Line> lines = SplitLines(fileText);
    std::string result;
    if (const std::optional<std::size_t> found = FindEntry(lines, section, key)) {
        const Line& line = lines[*found];
        result.reserve(fileText.size() + encoded->size());
        result.append(fileText.substr(0, line.valueBegin));
        result.append(*encoded);
        result.append(fileText.substr(line.end));
        return result;
    }

    const std::string_view lineEnd = LineEndOf(fileText);
    const std::string entry = std::string(key) + "=" + *encoded;

    // A new key goes after the last entry of the first section of that name.
    std::optional<std::size_t> insertAfter;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Section) {
            if (insertAfter)
                break;
            inSection = SameName(line.name, section);
            if (inSection)
                insertAfter = i;
        } else if (inSection && line.kind == LineKind::Entry) {
            insertAfter = i;
        }
    }

    if (insertAfter) {
        const std::size_t at = lines[*insertAfter].next;
        result.append(fileText.substr(0, at));
        result.append(LineEndNeededAt(fileText, at, lineEnd));
        result.append(entry);
        result.append(lineEnd);
        result.append(fileText.substr(at));
        return result;
    }

    result.append(fileText);
    result.append(LineEndNeededAt(fileText, fileText.size(), lineEnd));
    result.append("[").append(section).append("]").append(lineEnd);
    result.append(entry).append(lineEnd);
    return result;
}

std::string ReadProfileString(std::string_view section, std::string_view key, const std::filesystem::path& file)
{
    std::string bytes;
    if (ReadFileStart(file, bytes) != FileRead::Ok)
        return {};
    return FindProfileValue(bytes, section, key);
}

bool WriteProfileString(
    std::string_view section, std::string_view key, std::string_view value, const std::filesystem::path& file)
{
    std::string bytes;
    if (ReadFileStart(file, bytes) == FileRead::Failed)
        return false;
    const std::optional<std::string> updated = SetProfileValue(bytes, section, key, value);
    if (!updated)
        return false;
    return WriteFileAtomically(file, *updated);
}

} // namespace platform
