/*
 * Keeps the top-ten table in the game state, the score file and the rows of the high-score window
 * in step. A load reads the file into the table and then copies the table into the labels; adding
 * and clearing write the file, and clearing then loads it again. Creating the window starts a load
 * from within its constructor, so one load can run inside another. During that time m_loading
 * names the window, which stops the inner load from creating a second one.
 */
#include "records/highscoreboard.h"

#include <QLabel>

namespace records {

namespace {

constexpr const char* kTitle = "Morvella";

} // namespace

HighScoreBoard::HighScoreBoard(game::GameState& state, platform::Dialogs& dialogs,
    const assets::GamePictures& pictures, std::filesystem::path programFolder)
    : m_state(state)
    , m_dialogs(dialogs)
    , m_pictures(pictures)
    , m_folder(std::move(programFolder))
    , m_frmHigh([this] {
        // The callback runs before created has a value, so it works on the reference it is given.
        auto* created = new HighScoreWindow(m_pictures.picBack, [this](HighScoreWindow& w) { onWindowLoad(w); });
        QObject::connect(created, &HighScoreWindow::clearScoresClicked, created, [this] { onClearScores(); });
        return created;
    })
{
}

// The window slot deletes the window, if it exists.
HighScoreBoard::~HighScoreBoard() = default;

ReadResult HighScoreBoard::TryLoadHighScores()
{
    ReadResult read = readTopScores(m_state.HighScores);
    if (!read.ok())
        return read;
    if (!windowExists())
        m_frmHigh.get();
    fill(*window());
    return read;
}

void HighScoreBoard::LoadHighScores()
{
    TryLoadHighScores();
}

void HighScoreBoard::ShowHighScores()
{
    m_frmHigh.show();
}

void HighScoreBoard::AddHighScore()
{
    // The qualifier picks the free function; the bare name would find this member, which takes no
    // arguments.
    if (records::AddHighScore(m_state, m_dialogs, m_folder) == AddResult::WriteFailed)
        m_dialogs.message("The top scores could not be saved to the file " + topScoresFile().string() + ".",
            kTitle, platform::MessageIcon::Critical);
}

HighScoreWindow* HighScoreBoard::window() const
{
    return m_loading ? m_loading : m_frmHigh.peek();
}

ReadResult HighScoreBoard::readTopScores(HighScoreTable& table)
{
    return ReadTopScores(table, topScoresFile());
}

void HighScoreBoard::onWindowLoad(HighScoreWindow& window)
{
    m_loading = &window;
    // A missing file leaves the rows empty; the window opens all the same.
    TryLoadHighScores();
    m_loading = nullptr;
}

void HighScoreBoard::onClearScores()
{
    if (!WriteClearedTopScores(topScoresFile())) {
        // The file still holds the old table, and so do the table and the rows.
        m_dialogs.message("The top scores could not be cleared: the file " + topScoresFile().string()
                + " could not be written.",
            kTitle, platform::MessageIcon::Critical);
        return;
    }
    // Reading back the ten lines "None 0 0" sets each entry's level and score to 0, in the table
    // and then in the rows.
    LoadHighScores();
}

void HighScoreBoard::fill(HighScoreWindow& window) const
{
    for (int row = 0; row < kHighRows; ++row) {
        const game::HighScoreEntry& entry = m_state.HighScores[static_cast<std::size_t>(row)];
        window.lblName(row).setText(QString::fromStdString(ShownName(entry.Name)));
        window.lblLevel(row).setText(QString::number(entry.Level));
        window.lblScore(row).setText(QString::number(entry.Score));
    }
}

} // namespace records
