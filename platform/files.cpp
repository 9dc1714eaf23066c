#include "platform/files.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <fstream>

namespace platform {

FileRead ReadFileStart(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return FileRead::Missing;
    if (error || status.type() != std::filesystem::file_type::regular)
        return FileRead::Failed;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return FileRead::Failed;
    // In pieces, so that a limit far beyond the file's size costs nothing.
    constexpr std::size_t kPiece = 64 * 1024;
    while (bytes.size() < maxBytes && in) {
        const std::size_t had = bytes.size();
        const std::size_t want = std::min(kPiece, maxBytes - had);
        bytes.resize(had + want);
        in.read(bytes.data() + had, static_cast<std::streamsize>(want));
        bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    }
    return in.bad() ? FileRead::Failed : FileRead::Ok;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    // decodeName undoes what the file system holds, whatever the names' encoding.
    QSaveFile out(QFile::decodeName(file.native().c_str()));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // commit() renames even when its own flush failed (a full disk, a file-size
    // limit), which would put a cut-off file in place of the old one: flush and
    // check first. Without a commit the temporary file is removed.
    const auto size = static_cast<qint64>(bytes.size());
    if (out.write(bytes.data(), size) != size || !out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace platform
