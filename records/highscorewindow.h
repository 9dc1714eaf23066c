#pragma once

// frmHigh: the top-ten table in thirty labels over the tiled star field, with
// "Clear Scores" and "&Ok". The window only lays out its controls and wires
// them; what goes into the labels and what clearing does to the file belong
// to the HighScoreBoard that owns the window.
//
// The row labels are named lblName0 to lblName9, lblLevel0 to lblLevel9 and
// lblScore0 to lblScore9 (Qt objectName), row 0 the best.

#include "platform/surface.h"

#include "platform/widgets.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace records {

inline constexpr int kHighClientWidth = 449;
inline constexpr int kHighClientHeight = 321;
inline constexpr int kHighRows = 10;

class HighScoreWindow final : public platform::DialogWithoutCancel {
    Q_OBJECT
public:
    // Builds the window hidden and centred, then runs its Load: the star
    // field is tiled over the kept image and load is called with the window,
    // still inside this constructor, to load the table into it.
    HighScoreWindow(const platform::Surface& starField, const std::function<void(HighScoreWindow&)>& load,
        QWidget* parent = nullptr);

    QLabel& lblName(int row) { return *m_lblName.at(static_cast<std::size_t>(row)); }
    QLabel& lblLevel(int row) { return *m_lblLevel.at(static_cast<std::size_t>(row)); }
    QLabel& lblScore(int row) { return *m_lblScore.at(static_cast<std::size_t>(row)); }
    QPushButton& cmdClear() { return *m_cmdClear; }
    QPushButton& cmdOk() { return *m_cmdOk; }

    // What is painted behind the controls: the client area's kept image.
    const platform::Surface& keptImage() const { return m_image; }

signals:
    void clearScoresClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Surface m_image;
    std::array<QLabel*, kHighRows> m_lblName {};
    std::array<QLabel*, kHighRows> m_lblLevel {};
    std::array<QLabel*, kHighRows> m_lblScore {};
    QPushButton* m_cmdClear = nullptr;
    QPushButton* m_cmdOk = nullptr;
};

} // namespace records
