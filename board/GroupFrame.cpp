#include "board/GroupFrame.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Where the caption's text begins, and the gap kept in the border line on each side of it.
constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;

} // namespace

GroupFrame::GroupFrame(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent) {}

// Painted here rather than by the widget style, which shades the inside and sets the
// caption above the border.
void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));

    const QFontMetrics metrics(font());
    const int lineTop = metrics.height() / 2;
    // Etched: a shadow line with a highlight line one pixel below and right of it.
    const QRect shadow(0, lineTop, width() - 1, height() - lineTop - 1);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawRect(shadow.translated(1, 1));
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawRect(shadow);

    if (title().isEmpty())
        return;
    const int textWidth = metrics.horizontalAdvance(title());
    const QRect behindText(kCaptionIndent - kCaptionGap, 0, textWidth + 2 * kCaptionGap,
                           metrics.height());
    painter.fillRect(behindText, colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(QRect(kCaptionIndent, 0, textWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}
