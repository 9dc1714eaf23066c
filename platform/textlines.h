#pragma once

// Lines of the game's text files. A line ends in CR LF, LF or a lone CR,
// whichever comes first; the last line may have no line end at all. Both the
// settings file and the top-scores file are read by this one rule.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace platform {

struct TextLine {
    std::size_t end = 0;  // end of the line's content, before its line end
    std::size_t next = 0; // start of the following line, or the text's size
};

// The line that starts at begin. A plain loop: scanning for two characters
// with find_first_of costs several times more per byte.
constexpr TextLine LineAt(std::string_view text, std::size_t begin)
{
    std::size_t end = begin;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    if (end == text.size())
        return {end, end};
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    return {end, end + (crLf ? 2 : 1)};
}

// Where the first line of text ends: its first CR or LF, or the text's size
// when it has neither. Two memchr calls are many times faster than LineAt's
// loop on a long line, but the first looks as far as the first LF, which in
// a text of lone CRs is its end: fit for a few lines that may be long, not
// for walking many short ones.
inline std::size_t FirstLineEnd(std::string_view text)
{
    const auto* feed = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    const auto* ret = static_cast<const char*>(std::memchr(text.data(), '\r', feed ? feed - text.data() : text.size()));
    const char* first = ret ? ret : feed;
    return first ? static_cast<std::size_t>(first - text.data()) : text.size();
}

} // namespace platform
