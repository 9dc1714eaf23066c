/*
 * Lays out a fixed-size help window by hand, in pixel coordinates, without a Qt layout. Small
 * helpers create the headings, pictures and texts as children of the window, so Qt deletes them
 * together with it. The constructor does the rest in one pass: it builds the three sections from
 * top to bottom, adds the button and the separators, and only then links the tab order, which
 * needs the widgets to exist.
 */
#include "frontend/howtoplay.h"

#include "assets/dialogpictures.h"
#include "assets/pictures.h"
#include "frontend/picturebox.h"
#include "frontend/textbox.h"
#include "platform/surfaceview.h"
#include "platform/widgets.h"

#include <QLabel>
#include <QPushButton>

#include <array>
#include <initializer_list>

namespace frontend {

namespace {

// Every line, the last included, ends with CR LF, so each text ends on an
// empty line. The texts keep their author's spelling.
QString Lines(std::initializer_list<const char*> lines)
{
    QString text;
    // Lines({"a", "b"}) gives "a\r\nb\r\n", and an empty string in the list becomes a blank line.
    // The conversion is Latin-1, so the literals must stay within that character set.
    for (const char* line : lines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    // QLabel centres its text vertically by default; aligned to the top, a heading starts at its y
    // coordinate whether its label is 17 or 25 pixels high.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

PictureBox* AddPicture(QWidget* parent, const char* name, QImage picture, QPoint place)
{
    auto* box = new PictureBox(std::move(picture), parent);
    box->setObjectName(name);
    // Only the position is set, as the box has already taken its size from the picture in its
    // constructor.
    box->move(place);
    return box;
}

TextBox* AddText(QWidget* parent, const char* name, const QString& text, QRect place)
{
    auto* box = new TextBox(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setText(text);
    return box;
}

} // namespace

HowToPlayWindow::HowToPlayWindow(const assets::GamePictures& pictures, QWidget* parent)
    : DialogWithoutCancel(parent, platform::kDialogNoControlBox)
{
    setWindowTitle(QStringLiteral("How To Play"));
    setFont(platform::SansFont(platform::kDefaultPointSize));

    AddLabel(this, "Label1", QStringLiteral("Controls"), {8, 8, 161, 17});
    AddLabel(this, "Label2", QStringLiteral("Options:"), {8, 128, 145, 25});
    AddLabel(this, "Label3", QStringLiteral("Bonuses"), {8, 232, 121, 17});

    PictureBox* picture1 = AddPicture(this, "Picture1", assets::KeyboardIcon(32), {8, 40});
    TextBox* txtControl = AddText(this, "txtControl",
        Lines({"All game control is done through the keyboard. ", "The controls you can use are as follows:", "",
            "Left Arrow - Fly Left", "Right Arrow - Fly Right", "Up Arrow - Fly Up", "Down Arrow - Fly Down",
            "Spacebar - Fire Shot"}),
        {64, 40, 241, 65});

    PictureBox* picture2 = AddPicture(this, "Picture2", assets::OptionsIcon(), {8, 160});
    TextBox* txtOptions = AddText(this, "txtOptions",
        Lines({"You can configure a few options in this game. The Following options can be changed", "",
            "Sound - Weather or not to play sound", "",
            "Enemy Collision - Weather or not enemies can run into eachother. (Not the best idea in the world "
            "makes the game a bit to easy)",
            "",
            "Starting Level - Initial Level you start at when playing a new game (affects difficulty, and number "
            "of bonuses)"}),
        {64, 160, 241, 49});

    // A copy: the window may outlive any one set of the game's pictures.
    PictureBox* picture3 = AddPicture(this, "Picture3", platform::asImage(pictures.shieldSprite).copy(), {8, 256});
    TextBox* txtBonuses = AddText(this, "txtBonuses",
        Lines({"Those are bonuses. They appear at random in the game and can be picked up to earn points. Be "
               "careful though some may cause you damage :)"}),
        {168, 256, 137, 49});

    auto* cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(224, 320, 81, 25);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    // Under "Controls", above and under "Options:", above and under
    // "Bonuses", above "&Ok".
    int pair = 0;
    // The counter runs from 0 to 5, so each separator of this window gets a number of its own.
    for (const int y : {24, 120, 144, 224, 248, 312})
        platform::AddEtchedSeparator(this, pair++, 8, 304, y, 9, 304);

    // Without this chain Tab would follow the order of creation, with picture2 before txtOptions;
    // here the options text comes first. Seven widgets need six links, each starting where the
    // last one ended, so the loop begins at 1 and looks back.
    const std::array<QWidget*, 7> focusOrder {picture1, txtControl, txtOptions, picture2, picture3, txtBonuses, cmdOK};
    for (std::size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
    picture1->setFocus();

    // The texts and the button share a right edge at 305 (64 + 241, 168 + 137, 224 + 81), which
    // leaves 12 pixels to the window's edge.
    platform::SetFixedClientSize(*this, 317, 356);
    platform::CentreOnScreen(*this);
}

} // namespace frontend
