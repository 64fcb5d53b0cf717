#include "platform/EightBitText.h"
#include "platform/RuntimeError.h"
#include "platform/SequentialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kFile = 1;

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("value.dat"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The failure text of the RuntimeError that the call raises, or "" when it raises none.
template <typename Call> QString failureOf(Call&& call) {
    try {
        call();
    } catch (const RuntimeError& error) {
        return error.message();
    }
    return QString();
}

} // namespace

class SequentialFilesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SequentialFiles::close(kFile); }

    void formattedInputReadsTheFirstItem_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("item");
        QTest::newRow("plain line") << QByteArray("no\r\n") << "no";
        QTest::newRow("no line ending") << QByteArray("no") << "no";
        QTest::newRow("quoted") << QByteArray("\"no\"\r\n") << "no";
        QTest::newRow("quoted keeps commas") << QByteArray("\"a, b\",c\r\n") << "a, b";
        QTest::newRow("up to a comma") << QByteArray("no,more\r\n") << "no";
        QTest::newRow("empty item before a comma") << QByteArray(",no\r\n") << "";
        QTest::newRow("blanks around the item") << QByteArray(" \tno \t\r\n") << "no";
        QTest::newRow("blank lines first") << QByteArray("\r\n\n  \r\nyes\r\n") << "yes";
        QTest::newRow("LF line ending") << QByteArray("yes\nno\n") << "yes";
        QTest::newRow("letter case kept") << QByteArray("No\r\n") << "No";
        QTest::newRow("number") << QByteArray("42\r\n") << "42";
        QTest::newRow("only the first line counts") << QByteArray("yes\r\nno\r\n") << "yes";
    }

    void formattedInputReadsTheFirstItem() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, item);
        QTemporaryDir dir;
        SequentialFiles::openForInput(kFile, writeFile(dir, bytes));
        QCOMPARE(SequentialFiles::inputItem(kFile), item);
    }

    void formattedInputPastTheEndFails_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("blank lines only") << QByteArray("\r\n  \r\n");
    }

    void formattedInputPastTheEndFails() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = writeFile(dir, bytes);
        SequentialFiles::openForInput(kFile, path);
        QCOMPARE(failureOf([] { SequentialFiles::inputItem(kFile); }),
                 QStringLiteral("Input past end of file: ") + path);
    }

    void openingForInputNamesTheFailureAndFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        QTest::newRow("missing file") << "missing.dat"
                                      << "File not found";
        QTest::newRow("a folder") << "folder"
                                  << "Path/File access error";
    }

    void openingForInputNamesTheFailureAndFile() {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        const QString path = dir.filePath(name);
        QCOMPARE(failureOf([&] { SequentialFiles::openForInput(kFile, path); }),
                 failure + QStringLiteral(": ") + path);
    }

    void lineInputSplitsAtEveryLineEnding() {
        QTemporaryDir dir;
        SequentialFiles::openForInput(kFile, writeFile(dir, "one\r\ntwo\nthree\rfour"));
        QStringList lines;
        while (!SequentialFiles::atEnd(kFile))
            lines << SequentialFiles::lineInput(kFile);
        QCOMPARE(lines, QStringList({"one", "two", "three", "four"}));
    }

    void lineInputKeepsEmptyLines() {
        QTemporaryDir dir;
        SequentialFiles::openForInput(kFile, writeFile(dir, "a\r\n\r\nb\r\n"));
        QStringList lines;
        while (!SequentialFiles::atEnd(kFile))
            lines << SequentialFiles::lineInput(kFile);
        QCOMPARE(lines, QStringList({"a", "", "b"}));
    }

    void printLineReplacesTheFileWithOneLine() {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "\"no\",and a much longer rest\r\nsecond line\r\n");
        SequentialFiles::openForOutput(kFile, path);
        SequentialFiles::printLine(kFile, QStringLiteral("yes"));
        SequentialFiles::close(kFile);
        QCOMPARE(readFile(path), QByteArray("yes\r\n"));
    }

    void openingForOutputCreatesAMissingFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.dat"));
        SequentialFiles::openForOutput(kFile, path);
        SequentialFiles::printLine(kFile, QStringLiteral("yes"));
        SequentialFiles::close(kFile);
        QCOMPARE(readFile(path), QByteArray("yes\r\n"));
    }

    void openingAFolderForOutputFailsAndChangesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("value.dat"));
        QDir(dir.path()).mkdir(QStringLiteral("value.dat"));
        QCOMPARE(failureOf([&] { SequentialFiles::openForOutput(kFile, path); }),
                 QStringLiteral("Path/File access error: ") + path);
        QVERIFY(QFileInfo(path).isDir());
    }

    void readingAClosedNumberFails() {
        SequentialFiles::close(kFile);
        QVERIFY(!failureOf([] { SequentialFiles::inputItem(kFile); }).isEmpty());
    }

    void eightBitTextLosesNoByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("License") << "License";
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("caf\xc3\xa9");
        QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9") << QString::fromLatin1("caf\xe9");
    }

    void eightBitTextLosesNoByte() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(EightBitText::decode(bytes), text);
    }
};

QTEST_GUILESS_MAIN(SequentialFilesTest)
#include "tst_sequentialfiles.moc"
