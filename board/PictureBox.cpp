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
    m_picture = picture;
    update();
}

void PictureBox::setFlat(bool flat) {
    m_flat = flat;
    setFrameStyle(flat ? (QFrame::Box | QFrame::Plain) : (QFrame::Panel | QFrame::Sunken));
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
