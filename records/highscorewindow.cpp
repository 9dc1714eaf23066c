/*
 * Builds the fixed-size high-score window from pixel coordinates: three headings, ten rows of
 * three bordered labels, a separator and two buttons over a backdrop image. The constructor does
 * nearly all the work, and its last step hands the finished window to the load callback, which can
 * then fill the labels. The backdrop is tiled once into m_image, and paintEvent only copies it to
 * the screen. A click on "Clear Scores" leaves as a signal, while "&Ok" accepts the dialog
 * directly.
 */
#include "records/highscorewindow.h"

#include "game/drawing.h"
#include "platform/surfaceview.h"
#include "platform/widgets.h"
#include "platform/windowframe.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace records {

namespace {

constexpr int kFirstRowTop = 32;
// Row 9 starts at 32 + 24 * 9 = 248 and ends at 268, above the buttons at 288; the pitch leaves 4
// pixels between rows.
constexpr int kRowPitch = 24;
constexpr int kRowHeight = 20;

struct Column {
    int left;
    int width;
};
constexpr Column kNameColumn {8, 209};
constexpr Column kLevelColumn {224, 81};
constexpr Column kScoreColumn {312, 129};

// Green bold text straight on the star field.
QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, QRect place, bool border)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Names come from the player and the file: shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setFont(platform::SansFont(9.75, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::BgrColour(0x00FF00));
    label->setPalette(palette);
    if (border) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
        // Text starts just inside the border, not half an "x" further in.
        label->setIndent(1);
    }
    return label;
}

QLabel* AddRowLabel(QWidget* parent, const char* array, int row, Column column)
{
    // The text stays empty until a load fills it; row 3 of "lblName" gets the object name
    // lblName3.
    return AddLabel(parent, QString(array) + QString::number(row), {},
        {column.left, kFirstRowTop + kRowPitch * row, column.width, kRowHeight}, true);
}

} // namespace

HighScoreWindow::HighScoreWindow(const platform::Surface& starField,
    const std::function<void(HighScoreWindow&)>& load, QWidget* parent)
    : DialogWithoutCancel(parent, platform::kDialogNoControlBox)
    , m_image(kHighClientWidth, kHighClientHeight)
{
    setObjectName("frmHigh");
    setWindowTitle("High Scores");
    platform::SetFixedClientSize(*this, kHighClientWidth, kHighClientHeight);
    // The kept image covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);

    AddLabel(this, "Label1", "Name:", {8, 8, 209, 33}, false);
    AddLabel(this, "Label2", "Level:", {224, 8, 81, 41}, false);
    AddLabel(this, "Label3", "Score:", {312, 8, 129, 41}, false);
    // Created after the headings, the rows lie on top where the two overlap: the name heading
    // reaches down to 41, while row 0 starts at 32.
    for (int row = 0; row < kHighRows; ++row) {
        const auto i = static_cast<std::size_t>(row);
        m_lblName[i] = AddRowLabel(this, "lblName", row, kNameColumn);
        m_lblLevel[i] = AddRowLabel(this, "lblLevel", row, kLevelColumn);
        m_lblScore[i] = AddRowLabel(this, "lblScore", row, kScoreColumn);
    }

    platform::AddEtchedSeparator(this, 0, 8, 440, 280, 9, 440);

    // Created in tab order: "&Ok" first, so it has the focus when the window opens.
    m_cmdOk = new QPushButton("&Ok", this);
    m_cmdOk->setObjectName("cmdOk");
    m_cmdOk->setGeometry(376, 288, 65, 25);
    m_cmdOk->setDefault(true);
    m_cmdClear = new QPushButton("Clear Scores", this);
    m_cmdClear->setObjectName("cmdClear");
    m_cmdClear->setGeometry(8, 288, 89, 25);
    setTabOrder(m_cmdOk, m_cmdClear);
    m_cmdOk->setFocus();

    connect(m_cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdClear, &QPushButton::clicked, this, &HighScoreWindow::clearScoresClicked);

    platform::CentreOnScreen(*this);

    // Load: the backdrop first, then the table.
    game::TileBackground(m_image, platform::outerSize({kHighClientWidth, kHighClientHeight}, false), starField);
    // Every label must exist by now, as the callback reaches them through lblName, lblLevel and
    // lblScore.
    load(*this);
}

void HighScoreWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With WA_OpaquePaintEvent set, Qt does not erase the area first, so an image smaller than the
    // client area would leave stale pixels.
    painter.drawImage(QPoint(0, 0), platform::asImage(m_image));
}

} // namespace records
