#include "frontend/splashwindow.h"

#include "assets/dialogpictures.h"
#include "frontend/picturebox.h"
#include "platform/surfaceview.h"
#include "platform/widgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace frontend {

namespace {

constexpr int kClientWidth = 346;
constexpr int kClientHeight = 140;
// The picture box does not size itself: it shows the top-left of the star field.
constexpr QSize kPictureInner {323, 82};

} // namespace

SplashWindow::SplashWindow(const assets::GamePictures& pictures, QWidget* parent)
    : QDialog(parent, platform::kDialogNoControlBox)
{
    setWindowTitle(QStringLiteral("Morvella"));
    setFont(platform::SansFont(platform::kDefaultPointSize));

    auto* picture1 = new PictureBox(platform::asImage(pictures.picBack).copy(QRect(QPoint(0, 0), kPictureInner)), this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->move(12, 7);

    // Black is transparent in the logo, so the stars show around the letters.
    auto* image1 = new QLabel(picture1);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPixmap(QPixmap::fromImage(assets::TitleLogo().convertToFormat(QImage::Format_ARGB32)));
    image1->setGeometry(PictureBox::kBorder + 25, PictureBox::kBorder + 12, assets::kLogoWidth, assets::kLogoHeight);

    platform::AddEtchedSeparator(this, 0, 20, 329, 100, 21, 329);

    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setGeometry(8, 108, 182, 22);
    m_lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setGeometry(197, 107, 64, 25);
    m_cmdOk->setDefault(true);
    m_cmdOk->setEnabled(false);
    connect(m_cmdOk, &QPushButton::clicked, this, &SplashWindow::okClicked);

    m_cmdCancel = new QPushButton(QStringLiteral("&Exit"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(271, 107, 64, 25);
    m_cmdCancel->setEnabled(false);
    connect(m_cmdCancel, &QPushButton::clicked, this, &SplashWindow::exitClicked);

    setTabOrder(picture1, m_cmdOk);
    setTabOrder(m_cmdOk, m_cmdCancel);

    m_timer1.setInterval(1);
    m_timer1.start();

    platform::SetFixedClientSize(*this, kClientWidth, kClientHeight);
    platform::CentreOnScreen(*this);
}

void SplashWindow::setStatus(const QString& text)
{
    m_lblInfo->setText(text);
}

void SplashWindow::enableOk()
{
    m_cmdOk->setEnabled(true);
}

void SplashWindow::enableExit()
{
    m_cmdCancel->setEnabled(true);
}

void SplashWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc is "&Exit", once that is enabled; QDialog would close the window
    // whatever the button's state.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        if (m_cmdCancel->isEnabled())
            m_cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SplashWindow::closeEvent(QCloseEvent* event)
{
    // No control box: the window closes through its buttons only, which
    // close it from the program's side.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace frontend
