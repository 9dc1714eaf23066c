#pragma once

// frmSplash: the first window of the program. It shows the star field with
// the title, a status line and two buttons that stay disabled until the
// start-up sequence has run; its one-shot timer starts that sequence.

#include "assets/pictures.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace frontend {

class SplashWindow final : public QDialog {
    Q_OBJECT
public:
    explicit SplashWindow(const assets::GamePictures& pictures, QWidget* parent = nullptr);

    void setStatus(const QString& text);
    // "&OK" and "&Exit" become usable; Enter and Esc act from then on.
    void enableOk();
    void enableExit();

    QTimer& Timer1() { return m_timer1; }
    QLabel& lblInfo() { return *m_lblInfo; }
    QPushButton& cmdOk() { return *m_cmdOk; }
    QPushButton& cmdCancel() { return *m_cmdCancel; }

signals:
    void okClicked();
    void exitClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_lblInfo = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QTimer m_timer1;
};

} // namespace frontend
