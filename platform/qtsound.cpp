#include "platform/qtsound.h"

#include <QSoundEffect>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Qt names a sound's file by text, which cannot hold every byte that a folder
// name may have. So the file is opened here by its bytes, and the effect reads
// it through the descriptor's own name, which is plain ASCII. The descriptor
// stays open for as long as the effect is kept.
struct QtSoundPlayer::Effect {
    explicit Effect(int descriptor)
        : fd(descriptor)
    {
        sound.setSource(QUrl::fromLocalFile(QStringLiteral("/proc/self/fd/%1").arg(fd)));
    }
    ~Effect() { ::close(fd); }
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    int fd;
    QSoundEffect sound;
};

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const std::filesystem::path& wavFile)
{
    std::unique_ptr<Effect>& effect = m_effects[wavFile];
    if (!effect) {
        // Only a regular file in a folder we know: a relative path would mean
        // the working folder, and a pipe could block.
        const int fd = wavFile.is_absolute() ? ::open(wavFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            // Looked for again next time: the file may have been put there since.
            m_effects.erase(wavFile);
            return;
        }
        effect = std::make_unique<Effect>(fd);
    }
    // A newer sound stops the one still playing by ending its effect, and
    // plays on a fresh one: on PulseAudio, Qt 6.4 ends an effect started
    // again after stop() when the old stream's stop comes through, and from
    // then on that effect stays silent. A fresh effect finds the samples
    // loaded and starts at once.
    m_playing.reset();
    m_playing = std::make_unique<QSoundEffect>();
    m_playing->setSource(effect->sound.source());
    m_playing->play();
}

} // namespace platform
