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
#include "platform/qtsound.h"
#include "platform/random.h"
#include "platform/widgets.h"

#include <QApplication>

#include <cstdio>

namespace {

// The game has no log. The toolkit's own notes (a missing runtime folder, an
// absent audio device) are no business of the player's; only real errors reach
// the console.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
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
    platform::QtSoundPlayer sound;

    game::GameState state;
    const assets::GamePictures pictures = assets::DrawGamePictures();
    const game::Services services {clock, keyboard, random, dialogs, sound, platform::ProgramFolder()};

    frontend::Program program(state, services, pictures);
    program.Start();
    return QApplication::exec();
}
