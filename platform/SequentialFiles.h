#pragma once

#include <QFileDevice>
#include <QString>

#include <map>
#include <memory>

// Sequential text files opened by file number, one file per number. Texts are 8-bit
// (EightBitText). Every failure raises a RuntimeError naming the file.
class SequentialFiles {
public:
    // The longest item or line that one input call reads; a longer one raises "Out of string
    // space", so that a huge file cannot take all memory.
    static constexpr qsizetype kMaxTextBytes = 16 * 1024 * 1024;

    // Closing a number that has no open file does nothing. Closing a file opened for output
    // puts its new text in place of the old file; when that fails, the old file stays as it
    // was and a RuntimeError names it.
    static void close(int fileNumber);

    // Only a regular file (once links are followed) is opened; anything else fails at once.
    static void openForInput(int fileNumber, const QString& path);
    // Starts a new text that replaces the file, or creates it, when the number is closed.
    // Until then the old file stays whole. Only a regular file (once links are followed) or
    // none is replaced; anything else fails at once. Where the folder lets no new file be
    // made beside it, the text is written over the start of the file itself, and the close
    // cuts the file to that text and flushes it to disk: on the way the file holds either its
    // old bytes or the new text at its start, never nothing, and a step that fails puts the
    // old bytes back. Such a file may hold at most kMaxTextBytes.
    static void openForOutput(int fileNumber, const QString& path);

    // Formatted input of one item. Leading spaces, tabs and blank lines are skipped. An item
    // that begins with a double quote is the text up to the next double quote; any other
    // item runs up to the first comma or the end of its line, without trailing blanks. The
    // comma or line end after the item is consumed.
    static QString inputItem(int fileNumber);

    // The next line without its line ending (CR LF, LF or CR).
    static QString lineInput(int fileNumber);

    static bool atEnd(int fileNumber);

    // Raises "Out of string space" naming the number's file when a text gathered from many
    // inputs has grown past kMaxTextBytes, the bound of one item or line.
    static void checkGatheredText(int fileNumber, qsizetype size);

    // Writes the text followed by CR LF. A failed write closes the number, leaving the old
    // file as it was.
    static void printLine(int fileNumber, const QString& text);

private:
    // Output goes to a new file renamed over the old one, or else into the old file itself.
    enum class Mode { Input, NewFile, InPlace };

    struct OpenFile {
        std::unique_ptr<QFileDevice> device;
        QString path;
        Mode mode = Mode::Input;
    };

    static OpenFile& openFile(int fileNumber);
    static std::map<int, OpenFile>& files();
};
