#pragma once

// A read-only text box of several lines with a vertical scroll bar. It keeps
// its text exactly as it was set, CR LF pairs and all: Qt's text widgets store
// line ends their own way, and the windows' texts are part of their design.

#include <QPlainTextEdit>
#include <QString>

namespace frontend {

class TextBox final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Replaces the whole content. Each CR LF pair ends a line on the screen.
    void setText(const QString& text);
    // The text as it was set.
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace frontend
