/*
 * Tests the numbered sequential-file calls on file number 1 against real files in fresh temporary
 * folders. It covers formatted item input, whole-line input, output by printLine and close, and
 * the failure text of each step. Each case drives SequentialFiles through its static calls and
 * compares either the result or the RuntimeError text caught by failureOf. That text is a failure
 * name, a colon and the path. Output cases check that the old file stays whole until close puts
 * the new content in its place, and that FIFOs, devices and folders are refused. cleanup closes
 * number 1 after every case, so no case inherits an open file.
 */
#include "FifoGuard.h"

#include "platform/EightBitText.h"
#include "platform/RuntimeError.h"
#include "platform/SequentialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The one file number that every case and cleanup use, so they must agree on it.
constexpr int kFile = 1;

// Replaces any earlier contents of value.dat in the given folder and returns its path whether or
// not the open succeeded.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("value.dat"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as an empty array, which none of the expected contents in
    // these cases equals.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The failure text of the RuntimeError that the call raises, or "" when it raises none.
template <typename Call> QString failureOf(Call&& call) {
    try {
        call();
    } catch (const RuntimeError& error) {
        return error.message();
    }
    // A call that returns normally yields the empty string, so comparing against QString() asserts
    // that the call succeeded.
    return QString();
}

} // namespace

// QTest runs each slot once per row that its _data twin adds, pairing the two by name.
class SequentialFilesTest : public QObject {
    Q_OBJECT

private slots:
    // A case that failed half-way may leave a file open whose close fails too.
    void cleanup() {
        // The raised error is swallowed here; closing a number that is already closed raises
        // nothing, as the last step of the failed-replace case shows.
        failureOf([] { SequentialFiles::close(kFile); });
    }

    // Each row pairs raw file bytes with the item formatted input should return: quotes are
    // dropped and protect commas, an unquoted item stops at a comma, spaces and tabs around it are
    // trimmed, and blank lines before it are skipped.
    void formattedInputReadsTheFirstItem_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("item");
        QTest::newRow("plain line") << QByteArray("no\r\n") << "no";
        QTest::newRow("no line ending") << QByteArray("no") << "no";
        QTest::newRow("quoted") << QByteArray("\"no\"\r\n") << "no";
        QTest::newRow("quoted keeps commas") << QByteArray("\"a, b\",c\r\n") << "a, b";
        QTest::newRow("up to a comma") << QByteArray("no,more\r\n") << "no";
        // The leading comma ends an item of length zero, which is returned rather than skipped.
        QTest::newRow("empty item before a comma") << QByteArray(",no\r\n") << "";
        QTest::newRow("blanks around the item") << QByteArray(" \tno \t\r\n") << "no";
        // CRLF and a lone LF both end a line here, and a line of only blanks counts as blank.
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

    // A file of blank lines holds no item, so it fails in the same way as an empty one.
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
        // The expected text joins the failure name, ": " and the exact path that openForInput was
        // given.
        QCOMPARE(failureOf([] { SequentialFiles::inputItem(kFile); }),
                 QStringLiteral("Input past end of file: ") + path);
    }

    // Each row names an entry prepared in the slot below. A name that resolves to nothing,
    // directly or through a link, gives File not found. One that exists but is not a regular file
    // gives Path/File access error.
    void openingForInputNamesTheFailureAndFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        QTest::newRow("missing file") << "missing.dat"
                                      << "File not found";
        QTest::newRow("a folder") << "folder"
                                  << "Path/File access error";
        QTest::newRow("a FIFO") << "fifo"
                                << "Path/File access error";
        // The link resolves to a character device that never ends, and opening it is refused like
        // the FIFO rather than read.
        QTest::newRow("a link to an endless device") << "zero"
                                                     << "Path/File access error";
        QTest::newRow("a link to a folder") << "folder link"
                                            << "Path/File access error";
        QTest::newRow("a link to nothing") << "dangling link"
                                           << "File not found";
    }

    void openingForInputNamesTheFailureAndFile() {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        // Every entry is made for every row, so the rows differ only in the name they open.
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("folder")),
                            dir.filePath(QStringLiteral("folder link"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing.dat")),
                            dir.filePath(QStringLiteral("dangling link"))));
        // The FIFO is made for every row and made() is verified before any open is tried.
        const FifoGuard fifo(dir.filePath(QStringLiteral("fifo")));
        QVERIFY(fifo.made());
        const QString path = dir.filePath(name);
        // The lambda holds path by reference, which is sound because failureOf runs it at once.
        QCOMPARE(failureOf([&] { SequentialFiles::openForInput(kFile, path); }),
                 failure + QStringLiteral(": ") + path);
    }

    // Unlike the refused links above, a link to a regular file is followed for input.
    void inputThroughALinkReadsItsFile() {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("link.dat"));
        QVERIFY(QFile::link(writeFile(dir, "no\r\n"), link));
        SequentialFiles::openForInput(kFile, link);
        QCOMPARE(SequentialFiles::inputItem(kFile), QStringLiteral("no"));
    }

    // Each row sets a file's size just at or just past SequentialFiles::kMaxTextBytes. The start
    // byte begins the item or line, so the zero bytes that follow belong to it.
    void inputOfOneItemOrLineIsBounded_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("lineInput");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("fails");
        // Sparse files: the start, then zero bytes up to the size, with no line ending.
        const qint64 bound = SequentialFiles::kMaxTextBytes;
        QTest::newRow("item at the bound") << QByteArray("n") << false << bound << false;
        QTest::newRow("item past the bound") << QByteArray("n") << false << bound + 1 << true;
        // After the quote, bound + 2 bytes leave bound + 1 characters of content, one past the
        // bound.
        QTest::newRow("quoted item past the bound")
            << QByteArray("\"n") << false << bound + 2 << true;
        QTest::newRow("line at the bound") << QByteArray("n") << true << bound << false;
        QTest::newRow("line past the bound") << QByteArray("n") << true << 4 * bound << true;
    }

    void inputOfOneItemOrLineIsBounded() {
        QFETCH(QByteArray, start);
        QFETCH(bool, lineInput);
        QFETCH(qint64, size);
        QFETCH(bool, fails);
        QTemporaryDir dir;
        const QString path = writeFile(dir, start);
        // Resizing pads the file with zero bytes after start, and none of them ends a line, so the
        // whole file is one item or one line.
        QVERIFY(QFile::resize(path, size));
        SequentialFiles::openForInput(kFile, path);
        QString text;
        // text is assigned only when the read returns, so after a failure it stays empty and is
        // not checked.
        const QString failure = failureOf([&] {
            text =
                lineInput ? SequentialFiles::lineInput(kFile) : SequentialFiles::inputItem(kFile);
        });
        if (fails) {
            // The failure names the file's path, not its number.
            QCOMPARE(failure, QStringLiteral("Out of string space: ") + path);
        } else {
            QCOMPARE(failure, QString());
            // At the bound every byte is kept, zeros included: n plus bound − 1 zeros comes to
            // exactly bound characters, the file size.
            QCOMPARE(text.size(), size);
        }
    }

    // CRLF, LF and a lone CR each end a line, and the last line needs no ending at all.
    void lineInputSplitsAtEveryLineEnding() {
        QTemporaryDir dir;
        SequentialFiles::openForInput(kFile, writeFile(dir, "one\r\ntwo\nthree\rfour"));
        QStringList lines;
        // atEnd turns true once the last line has been read, so the loop never raises an
        // input-past-end failure.
        while (!SequentialFiles::atEnd(kFile))
            lines << SequentialFiles::lineInput(kFile);
        QCOMPARE(lines, QStringList({"one", "two", "three", "four"}));
    }

    // Unlike formatted input, which skips blank lines, line input returns the empty line between a
    // and b.
    void lineInputKeepsEmptyLines() {
        QTemporaryDir dir;
        SequentialFiles::openForInput(kFile, writeFile(dir, "a\r\n\r\nb\r\n"));
        QStringList lines;
        while (!SequentialFiles::atEnd(kFile))
            lines << SequentialFiles::lineInput(kFile);
        QCOMPARE(lines, QStringList({"a", "", "b"}));
    }

    // The new file starts empty, so the old, longer contents leave no tail behind the single new
    // line.
    void printLineReplacesTheFileWithOneLine() {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "\"no\",and a much longer rest\r\nsecond line\r\n");
        SequentialFiles::openForOutput(kFile, path);
        SequentialFiles::printLine(kFile, QStringLiteral("yes"));
        SequentialFiles::close(kFile);
        // printLine ends its line with CR LF.
        QCOMPARE(readFile(path), QByteArray("yes\r\n"));
    }

    // While the number is open the new line is kept apart from path, so readers still see the old
    // contents until close.
    void theOldFileStaysWholeUntilTheNumberIsClosed() {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "no\r\n");
        SequentialFiles::openForOutput(kFile, path);
        QCOMPARE(readFile(path), QByteArray("no\r\n"));
        SequentialFiles::printLine(kFile, QStringLiteral("yes"));
        QCOMPARE(readFile(path), QByteArray("no\r\n"));
        SequentialFiles::close(kFile);
        QCOMPARE(readFile(path), QByteArray("yes\r\n"));
    }

    // Moving the folder after printLine takes away the path at which close would put the new
    // contents.
    void aCloseThatCannotReplaceTheFileFailsAndKeepsIt() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("program")));
        const QString path = dir.filePath(QStringLiteral("program/value.dat"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("no\r\n");
        old.close();
        SequentialFiles::openForOutput(kFile, path);
        SequentialFiles::printLine(kFile, QStringLiteral("yes"));
        // The folder vanishes from under the open file.
        QVERIFY(QDir(dir.path()).rename(QStringLiteral("program"), QStringLiteral("moved")));

        // Close reports Device I/O error with the original path, although the folder has moved.
        QCOMPARE(failureOf([] { SequentialFiles::close(kFile); }),
                 QStringLiteral("Device I/O error: ") + path);
        // The old file moved with its folder and kept its old contents, and nothing new appears at
        // the old path.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("moved/value.dat"))), QByteArray("no\r\n"));
        QVERIFY(!QFileInfo::exists(path));
        // The failed close still released the number, so a second close raises nothing.
        QCOMPARE(failureOf([] { SequentialFiles::close(kFile); }), QString());
    }

    // openForOutput needs no existing file at the path.
    void openingForOutputCreatesAMissingFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.dat"));
        SequentialFiles::openForOutput(kFile, path);
        SequentialFiles::printLine(kFile, QStringLiteral("yes"));
        SequentialFiles::close(kFile);
        QCOMPARE(readFile(path), QByteArray("yes\r\n"));
    }

    // A folder at the path is refused at open, and the check below shows it is still there
    // afterwards.
    void openingAFolderForOutputFailsAndChangesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("value.dat"));
        QDir(dir.path()).mkdir(QStringLiteral("value.dat"));
        QCOMPARE(failureOf([&] { SequentialFiles::openForOutput(kFile, path); }),
                 QStringLiteral("Path/File access error: ") + path);
        QVERIFY(QFileInfo(path).isDir());
    }

    // Rows cover a FIFO and a character device, each placed either at the path itself or behind a
    // link from another folder.
    void outputReplacesNothingButARegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughALink");
        for (const char* kind : {"FIFO", "device"}) {
            QTest::addRow("a %s", kind) << kind << false;
            QTest::addRow("a link to a %s", kind) << kind << true;
        }
    }

    void outputReplacesNothingButARegularFile() {
        QFETCH(QString, kind);
        QFETCH(bool, throughALink);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString path = dir.filePath(QStringLiteral("value.dat"));
        // A linked node lives in a second temporary folder, so dir holds only the link and the
        // listing below expects one name.
        const QString node = (throughALink ? elsewhere : dir).filePath(QStringLiteral("node"));
        const QByteArray name = QFile::encodeName(node);
        // This one value serves both as the type bits for mknod and for the later st_mode check.
        const mode_t type = kind == QLatin1String("FIFO") ? S_IFIFO : S_IFCHR;
        // A node of its own, like the system's /dev/null, that a broken save may replace.
        if (::mknod(name.constData(), type | 0666, type == S_IFCHR ? makedev(1, 3) : 0) != 0)
            QSKIP("this user may not make a device node");
        // Renaming puts the node itself at value.dat. Linking leaves it elsewhere and makes
        // value.dat a symbolic link to it.
        if (throughALink)
            QVERIFY(QFile::link(node, path));
        else
            QVERIFY(QFile::rename(node, path));

        QCOMPARE(failureOf([&] { SequentialFiles::openForOutput(kFile, path); }),
                 QStringLiteral("Path/File access error: ") + path);
        // After a refused open the number is not open, so printing to it fails without naming a
        // path.
        QCOMPARE(failureOf([] { SequentialFiles::printLine(kFile, QStringLiteral("yes")); }),
                 QStringLiteral("Bad file name or number"));
        // stat follows a link, so this checks the node's own type and shows that it was not
        // replaced by a regular file.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & S_IFMT, type);
        QCOMPARE(QFileInfo(path).isSymLink(), throughALink);
        // QDir::System is needed for the listing to show FIFOs, devices and links. A single
        // value.dat shows that no other file was left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{QStringLiteral("value.dat")});
    }

    // Output through a link rewrites the link's target, and the path stays a link rather than
    // becoming a regular file.
    void outputThroughALinkReplacesItsFile() {
        QTemporaryDir dir;
        const QString target = writeFile(dir, "no\r\n");
        const QString path = dir.filePath(QStringLiteral("link.dat"));
        QVERIFY(QFile::link(target, path));
        SequentialFiles::openForOutput(kFile, path);
        SequentialFiles::printLine(kFile, QStringLiteral("yes"));
        SequentialFiles::close(kFile);
        QCOMPARE(readFile(target), QByteArray("yes\r\n"));
        QVERIFY(QFileInfo(path).isSymLink());
    }

    // Closing first rules out a number left open; any failure text at all is accepted.
    void readingAClosedNumberFails() {
        SequentialFiles::close(kFile);
        QVERIFY(!failureOf([] { SequentialFiles::inputItem(kFile); }).isEmpty());
    }

    // Valid UTF-8 must decode as UTF-8, while a byte that is not valid UTF-8 decodes as Latin-1,
    // so no byte is dropped.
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

// QTest runs every private slot as a test under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(SequentialFilesTest)
#include "tst_sequentialfiles.moc"
