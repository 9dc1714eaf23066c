#include "platform/programfolder.h"

#include <QCoreApplication>

namespace platform {

std::filesystem::path ProgramFolder()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

} // namespace platform
