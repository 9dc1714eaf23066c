#include "platform/qtsound.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include <system_error>

namespace platform {

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const std::filesystem::path& wavFile)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(wavFile, error))
        return;

    std::unique_ptr<QSoundEffect>& effect = m_effects[wavFile];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(QFile::decodeName(wavFile.native().c_str())));
    }
    if (m_playing && m_playing != effect.get())
        m_playing->stop();
    // Played again from the start when it is the one still sounding.
    effect->stop();
    effect->play();
    m_playing = effect.get();
}

} // namespace platform
