/*
 * Each call builds its own parentless dialog and waits in exec(), whose event loop keeps timers
 * firing meanwhile.
 */
#include "platform/dialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace platform {

void QtDialogs::message(const std::string& text, const std::string& title, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
        QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok);
    // Otherwise Qt would guess the format and could render text resembling markup as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::string QtDialogs::prompt(const std::string& prompt, const std::string& title)
{
    QInputDialog dialog;
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    // Callers can't tell cancelling from accepting an empty line.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().toStdString();
}

} // namespace platform
