#pragma once

// The end-to-end fixture for sound: the game plays into a PulseAudio server
// of the test's own, and a recorder hears what reaches its sink.

#include "tests/e2e/endtoend.h"
#include "tests/e2e/pulseserver.h"

#include <memory>

namespace e2e {

class Audible : public EndToEnd {
protected:
    // Skips, saying why, when nothing could be heard.
    void SetUp() override;

    // A recorder of the sink from now on, in a file of its own.
    std::unique_ptr<Recorder> record();

    // A tap of Space on the game's main window: one firing. The tap is sent
    // to the window as events alone; the server's keymap never holds the key
    // down, so however late xdotool comes to let go of it, no tick sees Space
    // held and fires again. The game counts a tap between two ticks anyway.
    void press() const;

    PulseServer pulse;
    QString m_main; // the main window of the game that press() fires in

private:
    int m_recordings = 0;
};

} // namespace e2e
