#pragma once

#include <QLabel>

// A label with a fixed place and size that shows its caption as plain text, every space
// kept, and wraps it at word boundaries within its width.
class Label : public QLabel {
    Q_OBJECT

public:
    Label(QWidget* parent, const QRect& place, const QString& caption = QString());
};
