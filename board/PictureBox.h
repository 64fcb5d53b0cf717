#pragma once

#include <QFrame>
#include <QImage>

// A picture box: shows its picture unscaled from the top-left inner corner, cut off at its
// edges, inside a one-pixel single-line border that is either flat or three-dimensional.
class PictureBox : public QFrame {
    Q_OBJECT

public:
    PictureBox(QWidget* parent, const QRect& place);

    // Keeps the part of the picture that the box can show.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    void setFlat(bool flat);
    bool isFlat() const { return m_flat; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    bool m_flat = false;
};
