#include "platform/qtsound.h"
#include "tests/support/fakes.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class QtSoundTest : public ::testing::Test {
protected:
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& message) { s_messages.append(message); }

    void SetUp() override
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(Collect);
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    // Plays and waits a little for the background loading, timing the call itself.
    qint64 PlayAndWait(const std::filesystem::path& file)
    {
        QElapsedTimer timer;
        timer.start();
        player.play(file);
        const qint64 took = timer.elapsed();
        QTest::qWait(150);
        return took;
    }

    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
    testing_support::TempFolder folder;
    platform::QtSoundPlayer player;
};

TEST_F(QtSoundTest, GoodFilesPlayAndReturnAtOnce)
{
    testing_support::WriteToneWav(folder.path() / "fire.wav", 300);
    testing_support::WriteToneWav(folder.path() / "explode.wav", 300);
    EXPECT_LT(PlayAndWait(folder.path() / "fire.wav"), 50);
    // A newer sound, and the same sound again while it still plays.
    EXPECT_LT(PlayAndWait(folder.path() / "explode.wav"), 50);
    EXPECT_LT(PlayAndWait(folder.path() / "explode.wav"), 50);
}

TEST_F(QtSoundTest, MissingOrBrokenFilesGiveSilence)
{
    std::filesystem::create_directory(folder.path() / "folder.wav");
    PlayAndWait(folder.path() / "missing.wav");
    PlayAndWait(folder.path() / "snds" / "missing.wav");
    PlayAndWait(folder.path() / "folder.wav");
    EXPECT_TRUE(s_messages.isEmpty()) << "nothing is even tried: " << qPrintable(s_messages.join("\n"));

    // A broken file fails to decode in the background (the toolkit notes it,
    // the program's message handler keeps that off the console) and stays silent.
    std::ofstream(folder.path() / "broken.wav") << "RIFF? not a sound at all";
    EXPECT_LT(PlayAndWait(folder.path() / "broken.wav"), 50);
    EXPECT_LT(PlayAndWait(folder.path() / "broken.wav"), 50);
}

} // namespace
