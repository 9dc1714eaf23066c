// Morvella: pick a ship, fly it over the star field, shoot the descending
// enemies.

#include "assets/dialogpictures.h"
#include "assets/pictures.h"
#include "game/gamestate.h"
#include "frontend/program.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "platform/programfolder.h"
#include "platform/sdlsound.h"
#include "platform/random.h"
#include "platform/widgets.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

namespace {

// The game has no log. The toolkit's own notes (a missing runtime folder, say)
// are no business of the player's; only real errors reach the console.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    // Past a file-size limit the kernel sends SIGXFSZ, which would end the
    // game in the middle of a save; ignored, the write fails instead, and the
    // save takes its failure path with the old file whole.
    std::signal(SIGXFSZ, SIG_IGN);
    qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Morvella");
    QApplication::setApplicationVersion("1.00");
    // The main window ends the program when it closes, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(platform::SansFont(platform::kDefaultPointSize));
    QApplication::setWindowIcon(assets::ProgramIcon());

    platform::KeyboardMonitor keyboard;
    platform::SystemClock clock;
    platform::TimeSeededRandom random;
    platform::QtDialogs dialogs;
    platform::SdlSoundPlayer sound;

    game::GameState state;
    const assets::GamePictures pictures = assets::DrawGamePictures();
    const game::Services services {clock, keyboard, random, dialogs, sound, platform::ProgramFolder()};

    frontend::Program program(state, services, pictures);
    program.Start();
    return QApplication::exec();
}
