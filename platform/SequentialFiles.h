#pragma once

#include <QFile>
#include <QString>

#include <map>
#include <memory>

// Sequential text files opened by file number, one file per number. Texts are 8-bit
// (EightBitText). Every failure raises a RuntimeError naming the file.
class SequentialFiles {
public:
    // Closing a number that has no open file does nothing.
    static void close(int fileNumber);

    static void openForInput(int fileNumber, const QString& path);
    // Empties the file, or creates it.
    static void openForOutput(int fileNumber, const QString& path);

    // Formatted input of one item. Leading spaces, tabs and blank lines are skipped. An item
    // that begins with a double quote is the text up to the next double quote; any other
    // item runs up to the first comma or the end of its line, without trailing blanks. The
    // comma or line end after the item is consumed.
    static QString inputItem(int fileNumber);

    // The next line without its line ending (CR LF, LF or CR).
    static QString lineInput(int fileNumber);

    static bool atEnd(int fileNumber);

    // Writes the text followed by CR LF.
    static void printLine(int fileNumber, const QString& text);

private:
    static QFile& openFile(int fileNumber);
    static std::map<int, std::unique_ptr<QFile>>& files();
};
