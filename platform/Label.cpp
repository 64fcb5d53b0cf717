/*
 * Shows the caption as wrapped plain text, aligned top-left, at the given rectangle.
 */
#include "platform/Label.h"

Label::Label(QWidget* parent, const QRect& place, const QString& caption)
    : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometry(place);
}
