#pragma once

#include "board/PictureBox.h"

#include <QString>

#include <optional>

class Form1;
class QMimeData;

// A cell of a colour lane: a picture box with a text tag that starts a drag as soon as the
// mouse button goes down on it and takes drops of cells of its own board.
class LaneCell : public PictureBox {
    Q_OBJECT

public:
    LaneCell(Form1* board, int index, const QRect& place);

    int index() const { return m_index; }
    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The source cell of a drag that may land here, or nothing when it may not.
    std::optional<int> acceptedSource(const QMimeData* data) const;

    Form1* m_board;
    int m_index;
    QString m_tag;
};
