/*
 * Turns a Label into a link. With auto-size on, the label is resized to its sizeHint whenever its
 * caption or font changes. m_pressed ties a left press to the left release that follows it.
 * clicked() fires only when that release lands inside the label, and a double-click clears the
 * flag.
 */
#include "info/LinkLabel.h"

#include "platform/WindowStyle.h"

#include <QEvent>
#include <QMouseEvent>

namespace {

constexpr quint32 kPureBlue = 0x00FF0000;

} // namespace

LinkLabel::LinkLabel(QWidget* parent, const QRect& place, const QString& caption)
    : Label(parent, place, caption) {}

void LinkLabel::setAutoSize(bool on) {
    m_autoSize = on;
    if (m_autoSize) {
        setWordWrap(false);
        // Fits at once, so turning auto-size on resizes the label without waiting for a new
        // caption.
        fitToText();
    }
}

void LinkLabel::setCaption(const QString& caption) {
    setText(caption);
    // setText alone does not resize, so each caption change refits here.
    fitToText();
}

void LinkLabel::setUp(const QString& address) {
    setAutoSize(true);
    setCaption(address);
    WindowStyle::setForeground(this, WindowStyle::bgr(kPureBlue));
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void LinkLabel::fitToText() {
    if (m_autoSize)
        resize(sizeHint());
}

void LinkLabel::changeEvent(QEvent* event) {
    Label::changeEvent(event);
    // The underlined font that setUp sets arrives here, so the label grows to the new text
    // metrics.
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        Label::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no recorded press, such as one after a double-click, goes to the base class.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        Label::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    // Moving off the label before releasing cancels the click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// The toolkit delivers the second press of a double-click as a press and then this event;
// that press belongs to the double-click, so its release must not click.
void LinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        Label::mouseDoubleClickEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
}
