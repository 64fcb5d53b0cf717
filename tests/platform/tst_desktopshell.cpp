/*
 * Tests the desktop shell and desktop platform against real files in a temporary folder: which
 * paths count as existing files, how program starts fail or run, which registry file the desktop
 * reads, what message boxes show, and how web addresses reach the desktop's URL handlers.
 * initTestCase builds the shared folder once, before any data function names files inside it, and
 * one DesktopShell in m_shell serves every case. A program start is proven by a marker file that a
 * small shell script creates; QTRY_VERIFY polls for it because the script runs apart from the
 * test.
 */
#include "MessageBoxWatcher.h"

#include "app/AppTitleCaption.h"
#include "platform/DesktopPlatform.h"
#include "platform/ExportFileRegistry.h"
#include "platform/RuntimeError.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

namespace {

// Checks the open and the full byte count with QTest macros; a failure is recorded for the running
// test and returns from this helper only.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A shell script that creates the marker file when it runs.
void writeMarkerScript(const QString& path, const QString& marker) {
    // The marker path sits in single quotes, so a space, semicolon or dollar sign in it reaches
    // touch as one word.
    writeFile(path, "#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
    // The owner's execute bit lets startProgram run the script directly, and its #! line picks
    // /bin/sh.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Turns every '/' into a backslash, e.g. "/tmp/a/b" into "\tmp\a\b", so rows can check that
// Windows-style separators are accepted.
QString backslashed(QString path) {
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// A caption that the test changes between two boxes.
class SettableCaption : public CaptionSource {
public:
    // Returns whatever current holds at the call, so changing it between two boxes shows which
    // caption each box read.
    QString text() const override { return current; }
    QString current;
};

// Stands in for the desktop's web browser: receives what the desktop is asked to open.
class BrowserStandIn : public QObject {
    Q_OBJECT

public:
    // Every URL handed over, in call order; a test expects exactly one.
    QList<QUrl> opened;

public slots:
    // A slot, because QDesktopServices::setUrlHandler calls the handler by its method name.
    void openUrl(const QUrl& url) { opened << url; }
};

} // namespace

class tst_DesktopShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void fileTestNamesOnlyVisibleRegularFiles_data();
    void fileTestNamesOnlyVisibleRegularFiles();
    void malformedPathsRaise_data();
    void malformedPathsRaise();
    void programsThatCannotStartRaise_data();
    void programsThatCannotStartRaise();
    void startsTheProgramAtItsExactPath_data();
    void startsTheProgramAtItsExactPath();
    void neverStartsTheProgramOfTheFirstWord();
    void desktopReadsTheRegistryFileChosenAtBuildTime();
    void messageBoxShowsTheCaptionOfTheMomentAndOkAlone();
    void webAddressesReachTheDesktopAsWebAddresses_data();
    void webAddressesReachTheDesktopAsWebAddresses();

private:
    // Holds the tree that initTestCase builds, for the whole run.
    QTemporaryDir m_dir;
    DesktopShell m_shell;
};

// Each entry gives a different answer: a plain file, a hidden file, a name with a space, semicolon
// and dollar, a nested upper-case NAME.EXE, a visible file in a hidden folder, a link to
// plain.txt, a dangling link to "missing", and a named pipe.
void tst_DesktopShell::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    writeFile(dir.filePath(QStringLiteral("plain.txt")), "x");
    writeFile(dir.filePath(QStringLiteral(".hidden")), "x");
    writeFile(dir.filePath(QStringLiteral("with space; and $dollar")), "x");
    QVERIFY(dir.mkpath(QStringLiteral("folder/inner")));
    writeFile(dir.filePath(QStringLiteral("folder/inner/NAME.EXE")), "x");
    QVERIFY(dir.mkpath(QStringLiteral(".hidden folder")));
    writeFile(dir.filePath(QStringLiteral(".hidden folder/visible")), "x");
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("plain.txt")),
                        dir.filePath(QStringLiteral("link"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing")),
                        dir.filePath(QStringLiteral("dangling"))));
    // mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600),
             0);
}

// Each row pairs a path with the name existingFileName must give: the last part of a visible
// regular file, or empty for anything else.
void tst_DesktopShell::fileTestNamesOnlyVisibleRegularFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    const QDir dir(m_dir.path());
    QTest::newRow("regular file") << dir.filePath("plain.txt") << "plain.txt";
    QTest::newRow("regular file with space, ; and $")
        << dir.filePath("with space; and $dollar") << "with space; and $dollar";
    QTest::newRow("backslashes between folders")
        << backslashed(dir.filePath("folder/inner/NAME.EXE")) << "NAME.EXE";
    // Two backslashes in a row still leave NAME.EXE as the name.
    QTest::newRow("two backslashes before the name")
        << dir.filePath("folder/inner") + "\\\\NAME.EXE"
        << "NAME.EXE";
    // Letter case counts: name.exe does not find NAME.EXE.
    QTest::newRow("name in other letter case") << dir.filePath("folder/inner/name.exe") << "";
    QTest::newRow("visible file in a hidden folder")
        << dir.filePath(".hidden folder/visible") << "visible";
    // A link to a regular file is named by the link, not by its target.
    QTest::newRow("link to a regular file") << dir.filePath("link") << "link";
    QTest::newRow("folder") << dir.filePath("folder") << "";
    QTest::newRow("folder with a slash after it") << dir.filePath("folder") + "/"
                                                  << "";
    // A slash after a file's name makes it no file.
    QTest::newRow("file with a slash after it") << dir.filePath("plain.txt") + "/"
                                                << "";
    QTest::newRow("hidden file") << dir.filePath(".hidden") << "";
    QTest::newRow("hidden file, backslashes") << backslashed(dir.filePath(".hidden")) << "";
    QTest::newRow("hidden folder") << dir.filePath(".hidden folder") << "";
    QTest::newRow("named pipe") << dir.filePath("pipe") << "";
    QTest::newRow("dangling link") << dir.filePath("dangling") << "";
    QTest::newRow("missing file") << dir.filePath("missing") << "";
    QTest::newRow("empty text") << ""
                                << "";
    QTest::newRow("device") << "/dev/null"
                            << "";
}

void tst_DesktopShell::fileTestNamesOnlyVisibleRegularFiles() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(m_shell.existingFileName(path), name);
}

void tst_DesktopShell::malformedPathsRaise_data() {
    QTest::addColumn<QString>("path");
    const QString plain = QDir(m_dir.path()).filePath(QStringLiteral("plain.txt"));
    // A NUL cannot appear in a POSIX path, so each of these must raise rather than be cut short.
    QTest::newRow("NUL inside") << plain + QChar(u'\0') + QStringLiteral("more");
    QTest::newRow("NUL at the end") << plain + QChar(u'\0');
    QTest::newRow("NUL alone") << QString(QChar(u'\0'));
}

void tst_DesktopShell::malformedPathsRaise() {
    QFETCH(QString, path);
    QVERIFY_THROWS_EXCEPTION(RuntimeError, m_shell.existingFileName(path));
    // The program file's name would be cut at the NUL: nothing may start at all.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, m_shell.startProgram(path));
}

void tst_DesktopShell::programsThatCannotStartRaise_data() {
    QTest::addColumn<QString>("path");
    const QDir dir(m_dir.path());
    QTest::newRow("empty text") << "";
    QTest::newRow("missing file") << dir.filePath("missing");
    QTest::newRow("file that is not executable") << dir.filePath("plain.txt");
    QTest::newRow("folder") << dir.filePath("folder");
    QTest::newRow("dangling link") << dir.filePath("dangling");
}

void tst_DesktopShell::programsThatCannotStartRaise() {
    QFETCH(QString, path);
    // The error must carry the path exactly as given, even an empty one.
    try {
        m_shell.startProgram(path);
        QFAIL("the program start did not fail");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.path(), path);
    }
}

void tst_DesktopShell::startsTheProgramAtItsExactPath_data() {
    QTest::addColumn<bool>("backslashes");
    QTest::newRow("slashes") << false;
    QTest::newRow("backslashes") << true;
}

void tst_DesktopShell::startsTheProgramAtItsExactPath() {
    QFETCH(bool, backslashes);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("ran"));
    // The space, semicolon and $HOME would split the name or expand the variable if it went
    // through a shell; the marker appears only if the file runs at its exact path.
    const QString program = dir.filePath(QStringLiteral("my tool; echo $HOME"));
    writeMarkerScript(program, marker);

    m_shell.startProgram(backslashes ? backslashed(program) : program);
    // Polls with the default timeout, since the script runs in its own process.
    QTRY_VERIFY(QFile::exists(marker));
}

void tst_DesktopShell::neverStartsTheProgramOfTheFirstWord() {
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString firstWordMarker = dir.filePath(QStringLiteral("first word ran"));
    const QString wholeMarker = dir.filePath(QStringLiteral("whole path ran"));
    // "tool" exists first and "tool second" does not, so a start that split the path at its space
    // would run the wrong script.
    const QString firstWord = dir.filePath(QStringLiteral("tool"));
    const QString whole = dir.filePath(QStringLiteral("tool second"));
    writeMarkerScript(firstWord, firstWordMarker);

    // Only the first word names a program: the path names none, so nothing starts.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, m_shell.startProgram(whole));

    // Both exist: the whole path's program runs, and the first word's never does.
    writeMarkerScript(whole, wholeMarker);
    m_shell.startProgram(whole);
    QTRY_VERIFY(QFile::exists(wholeMarker));
    // Checked once the whole path's marker exists.
    QVERIFY(!QFile::exists(firstWordMarker));
}

// The registry that Platform::services() holds after a DesktopPlatform is built must be an
// ExportFileRegistry on the build-time file.
void tst_DesktopShell::desktopReadsTheRegistryFileChosenAtBuildTime() {
    const AppTitleCaption caption;
    const DesktopPlatform desktop(caption);
    auto* registry = dynamic_cast<ExportFileRegistry*>(Platform::services().registry);
    QVERIFY(registry);
    QCOMPARE(registry->filePath(), QStringLiteral(GLEANERY_REGISTRY_FILE));
}

// The caption is read at each show: the first box must carry "Gleanery" and the second "Gleanery
// Hunt", each with no icon and OK as its only button.
void tst_DesktopShell::messageBoxShowsTheCaptionOfTheMomentAndOkAlone() {
    SettableCaption caption;
    caption.current = QStringLiteral("Gleanery");
    const DesktopPlatform desktop(caption);
    MessageBoxWatcher watcher;

    // The watcher records each box as it is shown, so the two calls can run here in order.
    Platform::messages().show(QStringLiteral("File not found: /x/agree.dat"));
    caption.current = QStringLiteral("Gleanery Hunt");
    Platform::messages().show(QStringLiteral("File not found: /x/rw.bmp"));

    QCOMPARE(watcher.boxes.size(), 2);
    QCOMPARE(watcher.boxes.at(0).caption, QStringLiteral("Gleanery"));
    QCOMPARE(watcher.boxes.at(0).text, QStringLiteral("File not found: /x/agree.dat"));
    QCOMPARE(watcher.boxes.at(1).caption, QStringLiteral("Gleanery Hunt"));
    QCOMPARE(watcher.boxes.at(1).text, QStringLiteral("File not found: /x/rw.bmp"));
    for (const MessageBoxWatcher::Box& box : watcher.boxes) {
        QVERIFY(!box.hasIcon);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    }
}

void tst_DesktopShell::webAddressesReachTheDesktopAsWebAddresses_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QString>("scheme");
    // Both schemes, with paths, a query, a fragment, capitals, an encoded space, a port and a
    // user, to show that each reaches the handler whole.
    QTest::newRow("home page") << QByteArray("https://www.valtmoor.example/") << "https";
    QTest::newRow("page in a folder")
        << QByteArray("https://catalogue.valtmoor.example/software.html") << "https";
    QTest::newRow("plain http with a query and a fragment")
        << QByteArray("http://www.valtmoor.example/find?a=1&b=two#top") << "http";
    QTest::newRow("capitals and an encoded space in the path")
        << QByteArray("https://www.valtmoor.example/Games/Gleanery%20Hunt.html") << "https";
    QTest::newRow("a port and a user")
        << QByteArray("http://guest@www.valtmoor.example:8080/games/") << "http";
}

void tst_DesktopShell::webAddressesReachTheDesktopAsWebAddresses() {
    QFETCH(QByteArray, address);
    QFETCH(QString, scheme);
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "openUrl");

    const bool handed = m_shell.openDocument(address);

    // Removed before any check, since a failing QVERIFY returns at once and would leave later
    // tests routed to this destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QVERIFY(handed);
    QCOMPARE(browser.opened.size(), 1);
    const QUrl& url = browser.opened.first();
    QCOMPARE(url.scheme(), scheme);
    QVERIFY(!url.isLocalFile());
    // The fully encoded form must match the input byte for byte, so "%20", "&", "#top", ":8080"
    // and "guest@" all arrive unchanged.
    QCOMPARE(url.toString(QUrl::FullyEncoded).toLatin1(), address);
}

QTEST_MAIN(tst_DesktopShell)
#include "tst_desktopshell.moc"
