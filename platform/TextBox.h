#pragma once

#include <QPlainTextEdit>

// A multi-line text box whose text, like the platform's own text boxes, separates lines
// with CR LF, and in which Tab takes the focus to the next control.
class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent);

    QString text() const;
    void setText(const QString& text);
};
