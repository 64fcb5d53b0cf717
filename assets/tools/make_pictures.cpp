// Draws every picture that the game ships: the nine square pictures, the publisher logo in
// its two sizes and cell 0's plain yellow picture (built in as resources), and the eight
// lane and piece pictures that lie beside the executable.
//
// Usage: make-pictures <pictures folder> <data folder>

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>
#include <QTextStream>

#include <array>
#include <cmath>
#include <optional>

namespace {

// One square picture: its output file, the word drawn on it, and its background and word colours,
// which squareIsSound requires to be the only two colours present.
struct SquareWord {
    const char* file;
    const char* word;
    QRgb ground;
    QRgb ink;
};

constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb black = qRgb(0, 0, 0);

// Nine entries, one per square picture; all words are fitted at one shared size, so the widest or
// tallest word limits the size of all.
constexpr std::array<SquareWord, 9> squareWords{{
    {"start.bmp", "Start", white, black},
    {"rest.bmp", "Rest", white, black},
    {"pears.bmp", "Pears", qRgb(0, 255, 255), black},
    {"apples.bmp", "Apples", qRgb(255, 0, 0), white},
    {"lemons.bmp", "Lemons", qRgb(255, 255, 0), black},
    {"peaches.bmp", "Peaches", white, black},
    {"grapes.bmp", "Grapes", qRgb(255, 0, 255), white},
    {"limes.bmp", "Limes", qRgb(0, 255, 0), black},
    {"oranges.bmp", "Oranges", qRgb(255, 128, 64), black},
}};

// The picture is 89 pixels square, while the word box spans columns 6 to 64 and rows 29 to 49,
// which makes it 59 by 21 pixels.
constexpr QSize squareSize(89, 89);
// Every word pixel must lie in this box, which also lies inside the 80 x 80 pixels that a
// Square shows.
constexpr QRect wordBox(QPoint(6, 29), QPoint(64, 49));
// makePictures refuses to run unless this family in bold is the face actually found, since a
// substitute would fit the words differently.
const QString serifFamily = QStringLiteral("Liberation Serif");

// One colour of lane: the file for its empty cell, the file for the cell holding its piece, and
// the ground colour both share.
struct LanePicture {
    const char* emptyFile;
    const char* pieceFile;
    QRgb ground;
};

constexpr std::array<LanePicture, 4> lanePictures{{
    {"rw.bmp", "vred.bmp", qRgb(224, 40, 40)},
    {"gw.bmp", "vgreen.bmp", qRgb(40, 176, 64)},
    {"bw.bmp", "vblue.bmp", qRgb(48, 88, 224)},
    {"yw.bmp", "vyellow.bmp", qRgb(250, 218, 40)},
}};

constexpr int lanePictureSide = 21;
constexpr QSize logoSize(239, 203);
constexpr QSize smallLogoSize(83, 71);
constexpr QSize cell0Size(25, 25);
constexpr QRgb cell0Yellow = qRgb(255, 255, 0);

// A single stderr stream shared by every message; Qt::endl after each message flushes it.
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// Which pixels a word inks, in one colour, and where its baseline origin lies in the mask.
struct WordMask {
    // A one-bit mask the size of the drawing canvas, where index 1 marks an inked pixel.
    QImage ink;
    QPoint origin;
    // The bounding box of the inked pixels, relative to the baseline origin, so its top is
    // negative for ink above the baseline.
    QRect inked;
};

WordMask drawWordMask(const QString& word, const QFont& font) {
    // The canvas is generous: at pixel size 42, "Oranges" gets margin 84, width 42 x 7 + 168 =
    // 462, height 126 and origin (84, 84).
    const int margin = font.pixelSize() * 2;
    const int canvasWidth = font.pixelSize() * word.size() + 2 * margin;
    const int canvasHeight = font.pixelSize() * 3;
    QImage canvas(canvasWidth, canvasHeight, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    const QPoint origin(margin, font.pixelSize() * 2);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(origin, word);
    }
    // Smooth text thresholded to one colour spaces the letters more evenly than aliased text.
    QImage ink(canvas.size(), QImage::Format_Mono);
    ink.fill(0);
    QRect inked;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // An alpha of at least 128 counts as ink; fainter edge pixels are dropped.
            if (qAlpha(canvas.pixel(x, y)) >= 128) {
                ink.setPixel(x, y, 1);
                inked |= QRect(x, y, 1, 1);
            }
        }
    }
    return {ink, origin, inked.translated(-origin)};
}

QFont squareFont(int pixelSize) {
    QFont font(serifFamily);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    // Vertical-only hinting leaves horizontal glyph spacing unsnapped while rows stay sharp.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

// The largest common size at which every word, on one shared baseline, fits the word box.
std::optional<std::array<WordMask, squareWords.size()>> fitWords() {
    // Starts at twice the box height, 42 pixels, and steps down one pixel at a time to 6; the
    // first size that passes is the largest.
    for (int pixelSize = wordBox.height() * 2; pixelSize >= 6; --pixelSize) {
        const QFont font = squareFont(pixelSize);
        std::array<WordMask, squareWords.size()> masks;
        QRect all;
        bool fits = true;
        for (std::size_t i = 0; i < squareWords.size(); ++i) {
            masks[i] = drawWordMask(QString::fromLatin1(squareWords[i].word), font);
            // Each word's width is checked alone, because each word is centred on its own.
            fits = fits && masks[i].inked.width() <= wordBox.width();
            all |= masks[i].inked;
        }
        // Height is checked on the union of all masks because every word shares one baseline: the
        // tallest ascent and the deepest descent together must fit in 21 rows.
        if (fits && all.height() <= wordBox.height())
            return masks;
    }
    return std::nullopt;
}

QImage drawSquare(const SquareWord& square, const WordMask& mask, int baselineY) {
    QImage image(squareSize, QImage::Format_RGB32);
    image.fill(square.ground);
    // Centres the word's ink, not its advance, in the box: a word 47 pixels wide gets left = 6 +
    // (59 - 47) / 2 = 12.
    const int left = wordBox.left() + (wordBox.width() - mask.inked.width()) / 2;
    // Moves mask coordinates so the ink's left edge lands at left and the mask's origin row lands
    // on the shared baseline.
    const QPoint shift(left - mask.inked.left() - mask.origin.x(), baselineY - mask.origin.y());
    for (int y = 0; y < mask.ink.height(); ++y) {
        for (int x = 0; x < mask.ink.width(); ++x) {
            if (mask.ink.pixelIndex(x, y) == 1)
                image.setPixel(QPoint(x, y) + shift, square.ink);
        }
    }
    return image;
}

// Refuses a square picture that breaks its rules rather than shipping it.
bool squareIsSound(const QImage& image, const SquareWord& square) {
    QSet<QRgb> colours;
    bool inked = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Forces alpha to opaque so pixels compare equal to the qRgb colours in the table.
            const QRgb pixel = image.pixel(x, y) | 0xff000000u;
            colours.insert(pixel);
            if (pixel == square.ink) {
                inked = true;
                if (!wordBox.contains(x, y))
                    return false;
            }
        }
    }
    // Requires at least one word pixel and exactly the two colours, so any stray shade or a
    // missing word fails.
    return inked && colours == QSet<QRgb>{square.ground, square.ink};
}

void drawWheatStalk(QPainter& painter, qreal angle) {
    const QColor straw(226, 176, 52);
    const QColor grain(246, 204, 84);
    painter.save();
    // Rotation is about the painter's current origin, the tie point set by drawLogo, so the stalks
    // fan out from one foot.
    painter.rotate(angle);
    painter.setPen(QPen(straw.darker(115), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, 26), QPointF(0, -40));
    painter.setPen(QPen(straw.darker(140), 0.8));
    painter.setBrush(grain);
    // Five pairs of grains climb from y -40 in steps of 4.2 up to -56.8, each tilted 28 degrees
    // outward; one upright grain caps the ear at -64.
    for (int row = 0; row < 5; ++row) {
        const qreal y = -40 - row * 4.2;
        for (int side : {-1, 1}) {
            painter.save();
            painter.translate(side * 2.6, y);
            painter.rotate(side * 28);
            painter.drawEllipse(QRectF(-2.0, -3.6, 4.0, 7.2));
            painter.restore();
        }
    }
    painter.drawEllipse(QRectF(-1.8, -64, 3.6, 6.4));
    painter.restore();
}

void drawApple(QPainter& painter, QPointF centre) {
    QRadialGradient skin(centre + QPointF(-4, -5), 17);
    skin.setColorAt(0, QColor(255, 120, 110));
    skin.setColorAt(0.6, QColor(214, 32, 40));
    skin.setColorAt(1, QColor(150, 16, 24));
    QPainterPath body;
    // Two overlapping ellipses under winding fill are simplified into one outline, so the outline
    // is stroked once with no seam through the middle.
    body.setFillRule(Qt::WindingFill);
    body.addEllipse(centre + QPointF(-5, 1), 9.5, 11.5);
    body.addEllipse(centre + QPointF(5, 1), 9.5, 11.5);
    painter.setPen(QPen(QColor(110, 12, 20), 1.2));
    painter.setBrush(skin);
    painter.drawPath(body.simplified());
    painter.setPen(QPen(QColor(96, 60, 28), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(0, -9), centre + QPointF(2, -15));
    painter.setPen(QPen(QColor(30, 100, 40), 0.8));
    painter.setBrush(QColor(72, 170, 70));
    painter.save();
    painter.translate(centre + QPointF(7, -14));
    painter.rotate(-25);
    painter.drawEllipse(QRectF(-5.5, -2.5, 11, 5));
    painter.restore();
}

void drawPear(QPainter& painter, QPointF centre) {
    QRadialGradient skin(centre + QPointF(-3, 0), 19);
    skin.setColorAt(0, QColor(246, 248, 150));
    skin.setColorAt(0.6, QColor(190, 214, 60));
    skin.setColorAt(1, QColor(120, 150, 30));
    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    // A round base and a smaller, taller top are merged into one outline, as with the apple.
    body.addEllipse(centre + QPointF(0, 5), 10.5, 10.5);
    body.addEllipse(centre + QPointF(0, -6), 6.5, 8);
    painter.setPen(QPen(QColor(90, 110, 20), 1.2));
    painter.setBrush(skin);
    painter.drawPath(body.simplified());
    painter.setPen(QPen(QColor(96, 60, 28), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(0, -13), centre + QPointF(-2, -19));
}

// Valtmoor Associates' emblem: a tied sheaf of wheat with an apple and a pear at its foot,
// in a gold-ringed green medallion over the firm's name; drawn in 239 x 203 design units.
void drawLogo(QPainter& painter) {
    // All coordinates are in 239 x 203 design units; drawLogoImage scales them to the target size.
    const QRectF page(QPointF(0, 0), QSizeF(logoSize));
    QLinearGradient paper(page.topLeft(), page.bottomLeft());
    paper.setColorAt(0, QColor(255, 250, 236));
    paper.setColorAt(1, QColor(250, 222, 182));
    painter.fillRect(page, paper);

    // The medallion is centred horizontally: 119.5 is half the 239-unit width.
    const QPointF centre(119.5, 72);
    const qreal radius = 64;
    QRadialGradient field(centre + QPointF(-14, -18), radius * 1.3);
    field.setColorAt(0, QColor(70, 150, 96));
    field.setColorAt(1, QColor(22, 80, 52));
    painter.setPen(QPen(QColor(200, 146, 30), 5));
    painter.setBrush(field);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(250, 214, 110), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius - 6, radius - 6);

    painter.save();
    painter.translate(centre + QPointF(0, 26));
    for (qreal angle : {-30.0, -15.0, 0.0, 15.0, 30.0})
        drawWheatStalk(painter, angle);
    painter.setPen(QPen(QColor(120, 60, 20), 1));
    painter.setBrush(QColor(176, 40, 44));
    // Drawn after the stalks so the band covers their feet at the tie point.
    painter.drawRoundedRect(QRectF(-9, -3.5, 18, 7), 2.5, 2.5);
    painter.restore();

    drawApple(painter, centre + QPointF(-27, 40));
    drawPear(painter, centre + QPointF(27, 38));

    QFont name(serifFamily);
    name.setBold(true);
    name.setPixelSize(25);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    painter.setFont(name);
    painter.setPen(QColor(24, 82, 54));
    painter.drawText(QRectF(0, 141, page.width(), 32), Qt::AlignCenter, QStringLiteral("VALTMOOR"));

    QFont firm(serifFamily);
    firm.setPixelSize(15);
    firm.setLetterSpacing(QFont::AbsoluteSpacing, 3.5);
    painter.setFont(firm);
    painter.setPen(QColor(150, 60, 30));
    painter.drawText(QRectF(0, 172, page.width(), 22), Qt::AlignCenter,
                     QStringLiteral("ASSOCIATES"));

    painter.setPen(QPen(QColor(200, 146, 30), 1.5));
    // A rule between the two lines of text, spanning 36 to 203 units.
    painter.drawLine(QPointF(36, 173), QPointF(203, 173));
}

QImage drawLogoImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Separate x and y factors fit the design to any size; the small logo uses 83 / 239 and 71 /
    // 203, about 0.347 and 0.350.
    painter.scale(qreal(size.width()) / logoSize.width(), qreal(size.height()) / logoSize.height());
    drawLogo(painter);
    return image;
}

QImage drawLaneCell(const LanePicture& lane, bool withPiece) {
    const QColor ground = QColor::fromRgb(lane.ground);
    QImage image(lanePictureSide, lanePictureSide, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setPen(ground.darker(130));
    // A width-0 pen draws one-pixel lines, so a rectangle to 20, 20 outlines the outermost pixels
    // of the 21-pixel cell.
    painter.drawRect(0, 0, lanePictureSide - 1, lanePictureSide - 1);
    if (withPiece) {
        // Antialiasing is switched on only after the border is drawn, so the border stays crisp.
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(lanePictureSide / 2.0, lanePictureSide / 2.0);
        QRadialGradient body(centre + QPointF(-2, -2), 8);
        body.setColorAt(0, ground.lighter(125));
        body.setColorAt(1, ground.darker(190));
        painter.setPen(QPen(QColor(24, 24, 24), 1.6));
        painter.setBrush(body);
        painter.drawEllipse(centre, 7, 7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawEllipse(centre + QPointF(-2.5, -2.5), 1.8, 1.8);
    }
    return image;
}

bool save(const QImage& image, const QString& path, const char* format) {
    // JPEG is written at quality 95; other formats are first converted to 32-bit RGB.
    const bool saved = format == QByteArrayLiteral("JPEG")
                           ? image.save(path, format, 95)
                           : image.convertToFormat(QImage::Format_RGB32).save(path, format);
    if (!saved)
        err() << "make-pictures: cannot write " << path << Qt::endl;
    return saved;
}

int makePictures(const QDir& pictures, const QDir& data) {
    // Creates pictures/squares and the data folder itself, including any missing parent folders.
    if (!pictures.mkpath(QStringLiteral("squares")) || !data.mkpath(QStringLiteral("."))) {
        err() << "make-pictures: cannot create the output folders" << Qt::endl;
        return 1;
    }
    // Asks which face the box-height request actually resolves to; a different family or a face
    // that is not bold stops the run before anything is written.
    const QFontInfo face(squareFont(wordBox.height()));
    if (face.family() != serifFamily || !face.bold()) {
        err() << "make-pictures: " << serifFamily << " Bold is not installed" << Qt::endl;
        return 1;
    }
    const auto masks = fitWords();
    if (!masks) {
        err() << "make-pictures: the words do not fit their box" << Qt::endl;
        return 1;
    }
    QRect all;
    for (const WordMask& mask : *masks)
        all |= mask.inked;
    // Centres the union of all inks vertically in the box: with a union top of -15 and height 20,
    // baselineY = 29 + 0 + 15 = 44.
    const int baselineY = wordBox.top() + (wordBox.height() - all.height()) / 2 - all.top();

    bool ok = true;
    for (std::size_t i = 0; i < squareWords.size(); ++i) {
        const QImage square = drawSquare(squareWords[i], (*masks)[i], baselineY);
        // A broken square stops the whole run at once, while failed saves are only gathered in ok.
        if (!squareIsSound(square, squareWords[i])) {
            err() << "make-pictures: " << squareWords[i].file << " breaks its rules" << Qt::endl;
            return 1;
        }
        // save is called before && ok, so every file is still attempted after an earlier failure.
        ok = save(square, pictures.filePath(QStringLiteral("squares/%1").arg(squareWords[i].file)),
                  "BMP") &&
             ok;
    }
    ok = save(drawLogoImage(logoSize), pictures.filePath(QStringLiteral("logo.jpg")), "JPEG") && ok;
    ok = save(drawLogoImage(smallLogoSize), pictures.filePath(QStringLiteral("logo-small.bmp")),
              "BMP") &&
         ok;
    QImage cell0(cell0Size, QImage::Format_RGB32);
    cell0.fill(cell0Yellow);
    ok = save(cell0, pictures.filePath(QStringLiteral("cell0-yellow.bmp")), "BMP") && ok;
    for (const LanePicture& lane : lanePictures) {
        ok = save(drawLaneCell(lane, false), data.filePath(QString::fromLatin1(lane.emptyFile)),
                  "BMP") &&
             ok;
        ok = save(drawLaneCell(lane, true), data.filePath(QString::fromLatin1(lane.pieceFile)),
                  "BMP") &&
             ok;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Uses the offscreen platform when none is set, so the tool runs without a display; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Exactly two arguments must follow the program name; anything else prints the usage and
    // returns 2, which differs from the failure status 1.
    if (arguments.size() != 3) {
        err() << "usage: make-pictures <pictures folder> <data folder>" << Qt::endl;
        return 2;
    }
    return makePictures(QDir(arguments.at(1)), QDir(arguments.at(2)));
}
