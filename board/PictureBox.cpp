#include "board/PictureBox.h"

#include <QPainter>

namespace {

constexpr int kBorderWidth = 1;

} // namespace

PictureBox::PictureBox(QWidget* parent, const QRect& place)
    : QFrame(parent) {
    setGeometry(place);
    setLineWidth(kBorderWidth);
    setMidLineWidth(0);
    setFlat(false);
}

void PictureBox::setPicture(const QImage& picture) {
    // Only the top-left part that fits inside the border ever shows, and a box keeps its size
    // while it shows a picture, so the rest of a large picture is not kept.
    const QRect shown = QRect(QPoint(0, 0), contentsRect().size()) & picture.rect();
    m_picture = shown == picture.rect() ? picture : picture.copy(shown);
    update();
}

void PictureBox::setFlat(bool flat) {
    m_flat = flat;
    // The board sets every border at each lay-out; an unchanged one is left alone.
    const int style = flat ? (QFrame::Box | QFrame::Plain) : (QFrame::Panel | QFrame::Sunken);
    if (frameStyle() != style)
        setFrameStyle(style);
    if (lineWidth() != kBorderWidth)
        setLineWidth(kBorderWidth);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    painter.drawImage(inside.topLeft(), m_picture);
}
