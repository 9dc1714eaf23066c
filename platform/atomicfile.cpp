#include "platform/atomicfile.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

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
