#pragma once

// Text that another program may have written in a file that names no
// character set: valid UTF-8 is read as UTF-8, anything else as Windows-1252,
// the Western Windows code page.

#include <string>
#include <string_view>

namespace platform {

// Strict UTF-8: no overlong forms, surrogates or truncated sequences.
bool IsUtf8(std::string_view bytes);

// The bytes as UTF-8: unchanged when they are valid UTF-8, otherwise read as
// Windows-1252. The five bytes that code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for no character and become U+FFFD.
std::string TextAsUtf8(std::string_view bytes);

} // namespace platform
