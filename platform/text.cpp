#include "platform/text.h"

#include <QString>
#include <QStringDecoder>

#include <array>

namespace platform {

namespace {

// Windows-1252 is Latin-1 except for 0x80 to 0x9F. Qt offers the code page
// only through ICU, which reads the undefined bytes as C1 controls; those
// would show as nothing or as a box.
constexpr char16_t kUndefined = 0xFFFD;
constexpr std::array<char16_t, 32> kFrom0x80 {
    0x20AC, kUndefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined, // 0x88
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178, // 0x98
};

QString FromWindows1252(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? kFrom0x80[byte - 0x80] : char16_t {byte});
    }
    return text;
}

} // namespace

bool IsUtf8(std::string_view bytes)
{
    // A leading byte order mark is a character like any other here; only
    // decoding the whole text tells whether an error was met.
    QStringDecoder decoder(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString decoded = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

std::string TextAsUtf8(std::string_view bytes)
{
    if (IsUtf8(bytes))
        return std::string(bytes);
    return FromWindows1252(bytes).toStdString();
}

} // namespace platform
