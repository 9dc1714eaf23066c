// The top-scores reader and the field splitter on arbitrary bytes. Besides
// crashes it checks what must hold for every input: no name holds a line end,
// the splitter only ever shortens the line from the front, the writer always
// writes exactly ten lines, and every name the writer keeps intact (no blank,
// no leading apostrophe) reads back with its level and score.

#include "records/highscores.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
        if (name.find(' ') != std::string_view::npos || (!name.empty() && name.front() == '\''))
            continue;
        if (name.size() + 1 > records::kMaxLineBytes)
            continue;
        Require(readBack[i].Name == std::string(name) + " ", "the name reads back");
        Require(readBack[i].Level == table[i].Level, "the level reads back");
        Require(readBack[i].Score == table[i].Score, "the score reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    records::HighScoreTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].Name = "held";
        table[i].Level = static_cast<std::int16_t>(i);
        table[i].Score = static_cast<std::int32_t>(i * 100);
    }
    records::ApplyTopScoresText(table, bytes);
    for (const game::HighScoreEntry& entry : table) {
        Require(entry.Name.find_first_of("\r\n") == std::string::npos, "no line end in a name");
        Require(entry.Name.size() <= records::kMaxLineBytes, "a name fits in a line");
    }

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
    return 0;
}
