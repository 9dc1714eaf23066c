#include "frontend/aboutwindow.h"

#include "platform/widgets.h"

namespace frontend {

namespace {

// A fixed single border with the system menu and the close box, but no
// minimise or maximise button.
constexpr Qt::WindowFlags kFixedWindowWithCloseBox = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, kFixedWindowWithCloseBox)
{
    setWindowTitle(QStringLiteral("Form1"));
    platform::SetFixedClientSize(*this, 312, 213);
    platform::CentreOnScreen(*this);
}

} // namespace frontend
