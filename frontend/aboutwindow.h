#pragma once

// The about window (frmAbout): an empty window with a close box. The program
// creates it and keeps it hidden; nothing shows it.

#include <QWidget>

namespace frontend {

class AboutWindow final : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

} // namespace frontend
