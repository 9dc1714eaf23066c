#pragma once

// Our private-profile (INI) files: sections opened by a line "[name]", entries
// "key=value" below them. A file is plain 8-bit text and is read and written as
// bytes; nothing is converted.
//
// Reading:
// - Lines end in CR LF, LF or a lone CR (platform/textlines.h). A UTF-8
//   byte-order mark before the first line is skipped.
// - Blanks (spaces and tabs) at either end of a line, around a section name,
//   around a key and around a value are ignored. Blank lines are ignored.
// - A line whose first character is ';' is a comment.
// - A line starting with '[' and holding a ']' opens the section named by the
//   text between them; anything after the ']' is ignored. A '[' without ']' is
//   no section line.
// - An entry's key is the text before the first '=', its value the text after
//   it. A value held in a pair of double or single quotes loses them, so
//   "  a " reads as two blanks, a and a blank.
// - Section and key names are matched without regard to ASCII case. Entries
//   before the first section belong to none and are never found. When a
//   section or a key is there twice, the first entry in the file wins.
// - A missing file, section or key reads as the empty text.
//
// Writing one entry replaces the value of the entry that a read would find and
// keeps every other byte of the file, the key's own spelling and the blanks
// before and after the value included. A missing key is added after the last
// entry of the section (right after its header when it has none); a missing
// section goes at the end of the file, header and entry, with no blank line.
// New lines end the way the file's first line does, CR LF for a new or
// single-line file; a CR that ends a CR LF file gets its LF first. A value
// that would not read back as written (blanks at either end, or enclosed in
// quotes) is written in double quotes.
//
// A write is refused, and the file left untouched, when it could break the
// format or could not be read back: a line break in the value; an empty
// section or key; a control character, or a blank at either end, in a name; a
// ']' in the section; an '=' in the key, or a key starting with '[' or ';'.

#include "platform/files.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The value of key in section of the file's text.
std::string FindProfileValue(std::string_view fileText, std::string_view section, std::string_view key);

// Setting key in section to value: bytes [begin, end) of the file's text give
// way to insert. Nothing when the write is refused.
struct ProfileEdit {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string insert;
};
std::optional<ProfileEdit> PlanProfileEdit(
    std::string_view fileText, std::string_view section, std::string_view key, std::string_view value);

// The file's text with key in section set to value, or nothing when the write
// is refused.
std::optional<std::string> SetProfileValue(
    std::string_view fileText, std::string_view section, std::string_view key, std::string_view value);

// The same on a file, at most the value's first maxLength bytes, in time
// linear in the file's size. The file is read in pieces of pieceBytes
// (ReadFileInLines), and memory stays at one piece and the start of the
// value, however long the file and its lines are. Reading never fails; a file
// that cannot be read reads as empty.
std::string ReadProfileString(std::string_view section, std::string_view key, const std::filesystem::path& file,
    std::size_t maxLength = std::string::npos, std::size_t pieceBytes = kLinePiece);

struct ProfileSetting {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

// Sets the entries in order and replaces the file atomically, once: the new
// file is byte for byte what one write after another would leave. A refused
// setting is left out and the others are written. False when a setting is
// refused, when the file exists but cannot be read (it is then not
// overwritten), or when writing fails; after a failed write the file is as it
// was. Memory stays at about the file's size.
bool WriteProfileStrings(std::span<const ProfileSetting> settings, const std::filesystem::path& file);

bool WriteProfileString(
    std::string_view section, std::string_view key, std::string_view value, const std::filesystem::path& file);

} // namespace platform
