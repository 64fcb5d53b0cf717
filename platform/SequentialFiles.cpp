#include "platform/SequentialFiles.h"

#include "platform/EightBitText.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFileNotFound = QStringLiteral("File not found");
const QString kPermissionDenied = QStringLiteral("Permission denied");
const QString kPathFileAccessError = QStringLiteral("Path/File access error");
const QString kBadFileNumber = QStringLiteral("Bad file name or number");
const QString kInputPastEnd = QStringLiteral("Input past end of file");
const QString kDeviceError = QStringLiteral("Device I/O error");

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Reads one byte; false at the end of the file.
bool readByte(QFile& file, char& c) {
    return file.getChar(&c);
}

bool peekByte(QFile& file, char& c) {
    return file.peek(&c, 1) == 1;
}

// Consumes a line ending that starts with the byte already read: CR LF counts as one.
void finishLineEnd(QFile& file, char first) {
    char next;
    if (first == '\r' && peekByte(file, next) && next == '\n')
        file.getChar(&next);
}

QString openFailure(const QString& path, bool forInput) {
    const QFileInfo info(path);
    if (forInput && !info.exists())
        return kFileNotFound;
    if (info.isDir() || !info.dir().exists())
        return kPathFileAccessError;
    return kPermissionDenied;
}

} // namespace

std::map<int, std::unique_ptr<QFile>>& SequentialFiles::files() {
    static std::map<int, std::unique_ptr<QFile>> open;
    return open;
}

QFile& SequentialFiles::openFile(int fileNumber) {
    const auto it = files().find(fileNumber);
    if (it == files().end())
        throw RuntimeError(kBadFileNumber, QString());
    return *it->second;
}

void SequentialFiles::close(int fileNumber) {
    files().erase(fileNumber);
}

void SequentialFiles::openForInput(int fileNumber, const QString& path) {
    close(fileNumber);
    auto file = std::make_unique<QFile>(path);
    if (QFileInfo(path).isDir() || !file->open(QIODevice::ReadOnly))
        throw RuntimeError(openFailure(path, true), path);
    files()[fileNumber] = std::move(file);
}

void SequentialFiles::openForOutput(int fileNumber, const QString& path) {
    close(fileNumber);
    auto file = std::make_unique<QFile>(path);
    if (QFileInfo(path).isDir() || !file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw RuntimeError(openFailure(path, false), path);
    files()[fileNumber] = std::move(file);
}

QString SequentialFiles::inputItem(int fileNumber) {
    QFile& file = openFile(fileNumber);
    char c = 0;
    do {
        if (!readByte(file, c))
            throw RuntimeError(kInputPastEnd, file.fileName());
    } while (isBlank(c) || isLineEnd(c));

    QByteArray item;
    if (c == '"') {
        while (readByte(file, c) && c != '"')
            item.append(c);
        // After the closing quote, the rest of the item up to its separator is dropped.
        while (readByte(file, c) && c != ',' && !isLineEnd(c)) {
        }
        if (isLineEnd(c))
            finishLineEnd(file, c);
        return EightBitText::decode(item);
    }

    bool more = true;
    while (more && c != ',' && !isLineEnd(c)) {
        item.append(c);
        more = readByte(file, c);
    }
    if (more && isLineEnd(c))
        finishLineEnd(file, c);
    while (!item.isEmpty() && isBlank(item.back()))
        item.chop(1);
    return EightBitText::decode(item);
}

QString SequentialFiles::lineInput(int fileNumber) {
    QFile& file = openFile(fileNumber);
    if (file.atEnd())
        throw RuntimeError(kInputPastEnd, file.fileName());
    QByteArray line;
    char c = 0;
    while (readByte(file, c)) {
        if (isLineEnd(c)) {
            finishLineEnd(file, c);
            break;
        }
        line.append(c);
    }
    return EightBitText::decode(line);
}

bool SequentialFiles::atEnd(int fileNumber) {
    return openFile(fileNumber).atEnd();
}

void SequentialFiles::printLine(int fileNumber, const QString& text) {
    QFile& file = openFile(fileNumber);
    const QByteArray bytes = EightBitText::encode(text) + "\r\n";
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw RuntimeError(kDeviceError, file.fileName());
}
