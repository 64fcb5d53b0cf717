#pragma once

#include "platform/Label.h"

class QMouseEvent;

// A label that shows a web address as a link. Its window sets it up at load with setUp()
// and reacts to clicked(), which fires when the left button is pressed and released on
// the label itself. A double-click is that one click and then the double-click, which
// does not click again.
class LinkLabel : public Label {
    Q_OBJECT

public:
    LinkLabel(QWidget* parent, const QRect& place, const QString& caption = QString());

    // With auto-size on, the label takes the size of its text in its font, one line, and
    // keeps its top-left corner.
    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }
    void setCaption(const QString& caption);

    // The link's look, in this order: auto-size on, the address as caption, pure blue
    // text, the label's own font underlined.
    void setUp(const QString& address);

signals:
    void clicked();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void fitToText();

    bool m_autoSize = false;
    bool m_pressed = false;
};
