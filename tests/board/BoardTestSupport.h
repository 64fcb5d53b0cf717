#pragma once

#include "tests/support/FakePlatform.h"
#include "tests/support/ProgramFolder.h"

#include <QImage>
#include <QList>
#include <QString>

class Form1;
class QWidget;

// Opens the frame, then the board through the frame's "Start" menu, as a user does.
// Returns the open board, or nullptr when it did not open.
Form1* openBoard();

// The board opened as a player opens it, on a program folder holding every shipped file, with
// the fakes in place for the fixture's lifetime. board is nullptr when it did not open.
struct OpenedBoard {
    OpenedBoard();

    FakePlatform fake;
    ProgramFolder folder;
    Form1* board = nullptr;
};

// The picture of a file that ships in data/, read apart from the program.
QImage shippedPicture(const QString& name);

// The path the board reads a program file from.
QString programFile(const QString& name);

// The cells of the board that show their lane's piece picture.
QList<int> cellsShowingPieces(const Form1* board);

// The cells of lanes 0 to 120 that show neither their lane's empty nor its piece picture.
QList<int> cellsShowingNeither(const Form1* board);

// The paths of one lay-out, each file once, in the order the board first reads them.
QStringList layOutReads();

// The border that a picture box shows, read from its painted pixels: "flat" when its four
// one-pixel edges are all one colour, "three-dimensional" when the top and left edges are
// one darker colour and the bottom and right edges another, lighter one, as a sunken box
// shows; otherwise a description of the edges.
QString paintedBorder(QWidget* box);
