#pragma once

#include <QGroupBox>

// A frame that groups controls: filled with its back colour edge to edge, with an etched
// border whose top line runs through the middle of the caption, the caption standing on
// it with the back colour behind its text. Children are placed from the frame's top-left.
class GroupFrame : public QGroupBox {
    Q_OBJECT

public:
    GroupFrame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
