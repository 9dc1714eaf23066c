/*
 * Gives the sound tests their set-up, numbered recordings (the first is recording-1.raw) and a
 * single key tap.
 */
#include "tests/e2e/audible.h"

#include <optional>
#include <string>

namespace e2e {

void Audible::SetUp()
{
    EndToEnd::SetUp();
    // GTEST_SKIP in the base's SetUp() returns only from there, so its skip has to be checked
    // here.
    if (IsSkipped())
        return;
    if (const std::optional<std::string> why = WhyNothingCanBeHeard(pulse))
        GTEST_SKIP() << *why;
}

std::unique_ptr<Recorder> Audible::record()
{
    return std::make_unique<Recorder>(pulse, pulse.folder() / ("recording-" + std::to_string(++m_recordings) + ".raw"));
}

void Audible::press() const
{
    x.run("xdotool", {"key", "--window", m_main, "space"});
}

} // namespace e2e
