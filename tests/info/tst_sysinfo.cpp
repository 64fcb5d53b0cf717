/*
 * Tests SysInfoLauncher, which looks up the system information tool in the registry and starts it,
 * or shows the "unavailable" message captioned with the application title. StartSysInfo reads PATH
 * under the MSINFO key first. Only when that look-up fails does it read MSINFO under the Shared
 * Tools Location key and test that folder plus the tool file name with the shell. GetKeyValue
 * reads one value as text into KeyVal, with read rights and a 1024-byte buffer. The registry is an
 * ExportFileRegistry parsed from an export file written for each test and wrapped in
 * RecordingRegistry, so every open, query and close is logged with its status and compared with
 * expected call lists.
 */
#include "FakePlatform.h"

#include "app/AppInfo.h"
#include "info/SysInfoLauncher.h"
#include "platform/EightBitText.h"
#include "platform/ExportFileRegistry.h"
#include "platform/Registry.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <new>

#include <sys/stat.h>

namespace {

const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");
const QString kToolFile = QStringLiteral("\\MSINFO32.EXE");
const QString kOpenTool = QStringLiteral("open SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kOpenFolder = QStringLiteral("open SOFTWARE\\Microsoft\\Shared Tools Location");
// Every query must pass this capacity in bytes.
constexpr int kBufferSize = 1024;

// Passes every call on to the registry under test and notes what was asked and answered.
class RecordingRegistry : public Registry {
public:
    // Hooks run before a call is logged or forwarded, so a throw from them leaves no log entry.
    // masks and sizes keep the access and capacity passed in, not what the registry answers;
    // closeKey has no hook.
    explicit RecordingRegistry(Registry& registry)
        : m_registry(registry) {}

    Reg::Status openKey(Reg::Key root, const QByteArray& subKey, quint32 options, quint32 access,
                        Reg::Key& key) override {
        if (onOpen)
            onOpen();
        masks << access;
        const Reg::Status result = m_registry.openKey(root, subKey, options, access, key);
        calls << QStringLiteral("open %1 -> %2").arg(EightBitText::decode(subKey)).arg(result);
        return result;
    }

    Reg::Status queryValue(Reg::Key key, const QByteArray& valueName, quint32& type, char* data,
                           quint32& size) override {
        if (onQuery)
            onQuery();
        sizes << size;
        const Reg::Status result = m_registry.queryValue(key, valueName, type, data, size);
        calls << QStringLiteral("query %1 -> %2").arg(EightBitText::decode(valueName)).arg(result);
        return result;
    }

    Reg::Status closeKey(Reg::Key key) override {
        const Reg::Status result = m_registry.closeKey(key);
        calls << QStringLiteral("close -> %1").arg(result);
        return result;
    }

    QStringList calls;
    QList<quint32> masks;
    QList<quint32> sizes;
    std::function<void()> onOpen;
    std::function<void()> onQuery;

private:
    Registry& m_registry;
};

// A shell whose file test or program start raises, as a drive that is not ready does.
class FailingShell : public FakeShell {
public:
    // Both hooks run before FakeShell records anything, so a throw leaves no file test or start
    // behind.
    QString existingFileName(const QString& path) override {
        if (onFileTest)
            onFileTest();
        return FakeShell::existingFileName(path);
    }
    void startProgram(const QString& path) override {
        if (onStart)
            onStart();
        FakeShell::startProgram(path);
    }
    std::function<void()> onFileTest;
    std::function<void()> onStart;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void writeProgram(const QString& path) {
    writeFile(path, "#!/bin/sh\nexit 0\n");
    // Only the owner may read, write and execute, which makes the script a program to the file
    // tests.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QString backslashed(QString path) {
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// A text as a registry export writes it between quotes.
QByteArray quoted(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace("\\", "\\\\");
    bytes.replace("\"", "\\\"");
    return '"' + bytes + '"';
}

QByteArray hexList(const QByteArray& bytes) {
    QByteArrayList items;
    for (char byte : bytes)
        items << QByteArray::number(quint8(byte), 16).rightJustified(2, '0');
    return items.join(',');
}

QByteArray utf16(const QByteArray& text) {
    QByteArray bytes;
    for (QChar c : QString::fromUtf8(text)) {
        // The text is read as UTF-8, and each character is written low byte first; for example A
        // gives 41,00.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray textValue(const QByteArray& name, const QString& text) {
    return '"' + name + "\"=" + quoted(text);
}

QByteArray bytesValue(const QByteArray& name, const QByteArray& kind, const QByteArray& bytes) {
    return '"' + name + "\"=" + kind + ':' + hexList(bytes);
}

// Text types given as bytes: the 8-bit text, written as UTF-16 the way version 5 files hold it.
QByteArray textBytesValue(const QByteArray& name, const QByteArray& kind, const QByteArray& text) {
    return bytesValue(name, kind, utf16(text));
}

QByteArray registryFile(const QByteArray& body) {
    return "Windows Registry Editor Version 5.00\r\n\r\n" + body;
}

QByteArray toolKey(const QByteArray& lines) {
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n" + lines + "\r\n";
}

QByteArray folderKey(const QByteArray& lines) {
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\r\n" + lines + "\r\n";
}

QStringList lookUp(const QString& open, const QString& value, Reg::Status query) {
    // The log of one look-up whose key opens with status 0: one query with the given status, then
    // the close.
    return {open + " -> 0", QStringLiteral("query %1 -> %2").arg(value).arg(query),
            QStringLiteral("close -> 0")};
}

const QStringList kToolFound = lookUp(kOpenTool, "PATH", Reg::Result::Success);
const QStringList kToolValueMissing = lookUp(kOpenTool, "PATH", Reg::Result::FileNotFound);
// An open that fails with status 2, followed by no query and no close.
const QStringList kToolKeyMissing{kOpenTool + " -> 2"};
const QStringList kFolderFound = lookUp(kOpenFolder, "MSINFO", Reg::Result::Success);
const QStringList kFolderValueMissing = lookUp(kOpenFolder, "MSINFO", Reg::Result::FileNotFound);
const QStringList kFolderKeyMissing{kOpenFolder + " -> 2"};

} // namespace

class tst_SysInfo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void startsTheToolOrSaysItIsUnavailable_data();
    void startsTheToolOrSaysItIsUnavailable();
    void readsValuesAsText_data();
    void readsValuesAsText();
    void fullBufferWithoutZeroRaises_data();
    void fullBufferWithoutZeroRaises();
    void opensWithReadRightsWhereTheOldMaskIsRefused();
    void everyClickRunsEverythingAnew_data();
    void everyClickRunsEverythingAnew();
    void errorsOnTheWayShowTheMessageOnce_data();
    void errorsOnTheWayShowTheMessageOnce();
    void noRegistryMeansNoKeys();
    void startsTheRealToolThroughTheDesktopShell();

private:
    QString program(const QString& name) const { return m_programs.filePath(name); }
    QString registryPath() const { return m_programs.filePath(QStringLiteral("registry.reg")); }

    QTemporaryDir m_programs;
    // A path to the program "tool" of 1023 characters: with its zero it fills the buffer.
    QString m_longToolPath;
};

void tst_SysInfo::initTestCase() {
    QVERIFY(m_programs.isValid());
    const QDir dir(m_programs.path());
    writeProgram(program("tool"));
    writeFile(program("not executable"), "x");
    QVERIFY(dir.mkpath("with tool"));
    writeProgram(program("with tool/MSINFO32.EXE"));
    QVERIFY(dir.mkpath("without tool"));
    writeProgram(program("without tool/OTHER.EXE"));
    QVERIFY(dir.mkpath("lower case"));
    writeProgram(program("lower case/msinfo32.exe"));
    QVERIFY(dir.mkpath("tool is a folder/MSINFO32.EXE"));
    QVERIFY(dir.mkpath("tool is a pipe"));
    // A named pipe stands where the tool file should be, so a name exists that is not a regular
    // file.
    QCOMPARE(::mkfifo(QFile::encodeName(program("tool is a pipe/MSINFO32.EXE")).constData(), 0700),
             0);

    // Repeated slashes name the same folder, so the path can be made as long as needed.
    const qsizetype padding = kBufferSize - 1 - program("tool").size();
    // Path plus (padding + 1) slashes plus "tool" adds up to 1023 characters; for example, if
    // program("tool") is 40 characters, padding is 983 and 984 slashes give 1023. Together with
    // its zero, this fills the 1024-byte buffer exactly.
    m_longToolPath = m_programs.path() + QString(padding + 1, QLatin1Char('/')) + "tool";
    QCOMPARE(m_longToolPath.toUtf8().size(), kBufferSize - 1);
}

void tst_SysInfo::startsTheToolOrSaysItIsUnavailable_data() {
    QTest::addColumn<QByteArray>("registry");
    QTest::addColumn<QStringList>("fileTests");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QStringList>("calls");

    const QString tool = program("tool");
    const QString withTool = program("with tool");
    const QString toolInFolder = withTool + kToolFile;
    // A working folder value, so that a second look-up that should not happen would show.
    const QByteArray workingFolder = folderKey(textValue("MSINFO", withTool));
    const QStringList none;
    const QByteArray toolBytes = tool.toUtf8();

    QTest::newRow("PATH names a program")
        << registryFile(toolKey(textValue("PATH", tool)) + workingFolder) << none
        << QStringList{tool} << kToolFound;
    QTest::newRow("PATH with backslashes")
        << registryFile(toolKey(textValue("PATH", backslashed(tool))) + workingFolder) << none
        << QStringList{backslashed(tool)} << kToolFound;
    // Key paths and value names match regardless of letter case.
    QTest::newRow("keys and value named in other letter case")
        << registryFile("[HKEY_LOCAL_MACHINE\\software\\MICROSOFT\\shared tools\\MsInfo]\r\n" +
                        textValue("path", tool) + "\r\n")
        << none << QStringList{tool} << kToolFound;
    // Text ends at its first zero, so the bytes after it are dropped.
    QTest::newRow("PATH with a zero inside")
        << registryFile(
               toolKey(textBytesValue("PATH", "hex(1)", toolBytes + QByteArray("\0junk\0", 6))))
        << none << QStringList{tool} << kToolFound;
    QTest::newRow("PATH that just fits the buffer")
        << registryFile(toolKey(textValue("PATH", m_longToolPath)) + workingFolder) << none
        << QStringList{m_longToolPath} << kToolFound;

    // Once PATH is found, a program that is missing, empty, a folder or not executable ends the
    // search. No file test is made, the folder is never read, and the message is shown.
    QTest::newRow("PATH names a missing program")
        << registryFile(toolKey(textValue("PATH", program("missing"))) + workingFolder) << none
        << none << kToolFound;
    QTest::newRow("PATH is empty") << registryFile(toolKey(textValue("PATH", "")) + workingFolder)
                                   << none << none << kToolFound;
    QTest::newRow("PATH names a folder")
        << registryFile(toolKey(textValue("PATH", withTool)) + workingFolder) << none << none
        << kToolFound;
    QTest::newRow("PATH names a file that is no program")
        << registryFile(toolKey(textValue("PATH", program("not executable"))) + workingFolder)
        << none << none << kToolFound;
    // Here the query succeeds, but only plain text and numbers yield usable text, so nothing is
    // started and there is no fallback.
    QTest::newRow("PATH is expandable text")
        << registryFile(toolKey(textBytesValue("PATH", "hex(2)", toolBytes + '\0')) + workingFolder)
        << none << none << kToolFound;
    QTest::newRow("PATH is multi-text")
        << registryFile(toolKey(textBytesValue("PATH", "hex(7)", toolBytes + QByteArray(2, '\0'))) +
                        workingFolder)
        << none << none << kToolFound;
    QTest::newRow("PATH is raw bytes")
        << registryFile(toolKey(bytesValue("PATH", "hex", toolBytes + '\0')) + workingFolder)
        << none << none << kToolFound;
    QTest::newRow("PATH is a number")
        << registryFile(toolKey("\"PATH\"=dword:0000010a") + workingFolder) << none << none
        << kToolFound;
    // A full buffer with no zero raises inside GetKeyValue. StartSysInfo shows the message and
    // does not read the folder.
    QTest::newRow("PATH fills the buffer without a zero byte")
        << registryFile(toolKey(bytesValue("PATH", "hex", QByteArray(kBufferSize, 'A'))) +
                        workingFolder)
        << none << none << kToolFound;

    // Only a failed PATH look-up falls back to the folder: a value too long for the buffer, a
    // missing value or a missing key.
    QTest::newRow("PATH over the buffer, folder holds the tool")
        << registryFile(toolKey(textValue("PATH", m_longToolPath + "x")) + workingFolder)
        << QStringList{toolInFolder} << QStringList{toolInFolder}
        << lookUp(kOpenTool, "PATH", Reg::Result::MoreData) + kFolderFound;
    QTest::newRow("no PATH value, folder holds the tool")
        << registryFile(toolKey("\"Other\"=\"x\"") + workingFolder) << QStringList{toolInFolder}
        << QStringList{toolInFolder} << kToolValueMissing + kFolderFound;
    QTest::newRow("no PATH key, folder holds the tool")
        << registryFile(workingFolder) << QStringList{toolInFolder} << QStringList{toolInFolder}
        << kToolKeyMissing + kFolderFound;
    QTest::newRow("folder with backslashes")
        << registryFile(folderKey(textValue("MSINFO", backslashed(withTool))))
        << QStringList{backslashed(withTool) + kToolFile}
        << QStringList{backslashed(withTool) + kToolFile} << kToolKeyMissing + kFolderFound;
    // The folder text is used as stored, and the tool name, which begins with a backslash, is
    // appended untrimmed. A trailing backslash or slash therefore stays in the tested path.
    QTest::newRow("folder ending in a backslash")
        << registryFile(folderKey(textValue("MSINFO", withTool + "\\")))
        << QStringList{withTool + "\\\\MSINFO32.EXE"} << QStringList{withTool + "\\\\MSINFO32.EXE"}
        << kToolKeyMissing + kFolderFound;
    QTest::newRow("folder ending in a slash")
        << registryFile(folderKey(textValue("MSINFO", withTool + "/")))
        << QStringList{withTool + "/" + kToolFile} << QStringList{withTool + "/" + kToolFile}
        << kToolKeyMissing + kFolderFound;
    QTest::newRow("folder with a zero inside")
        << registryFile(folderKey(
               textBytesValue("MSINFO", "hex(1)", withTool.toUtf8() + QByteArray("\0x\0", 3))))
        << QStringList{toolInFolder} << QStringList{toolInFolder} << kToolKeyMissing + kFolderFound;

    QTest::newRow("folder without the tool")
        << registryFile(folderKey(textValue("MSINFO", program("without tool"))))
        << QStringList{program("without tool") + kToolFile} << none
        << kToolKeyMissing + kFolderFound;
    // The file test looks only for the name in upper case, so a lower-case file is not started.
    QTest::newRow("tool name in other letter case")
        << registryFile(folderKey(textValue("MSINFO", program("lower case"))))
        << QStringList{program("lower case") + kToolFile} << none << kToolKeyMissing + kFolderFound;
    QTest::newRow("tool name is a folder")
        << registryFile(folderKey(textValue("MSINFO", program("tool is a folder"))))
        << QStringList{program("tool is a folder") + kToolFile} << none
        << kToolKeyMissing + kFolderFound;
    QTest::newRow("tool name is not a regular file")
        << registryFile(folderKey(textValue("MSINFO", program("tool is a pipe"))))
        << QStringList{program("tool is a pipe") + kToolFile} << none
        << kToolKeyMissing + kFolderFound;
    // A folder value of an unusable type leaves the text empty, so the bare tool name is tested. A
    // number becomes its decimal text: 0x10a gives 266.
    QTest::newRow("folder is expandable text")
        << registryFile(folderKey(textBytesValue("MSINFO", "hex(2)", withTool.toUtf8() + '\0')))
        << QStringList{kToolFile} << none << kToolKeyMissing + kFolderFound;
    QTest::newRow("folder is a number")
        << registryFile(folderKey("\"MSINFO\"=dword:0000010a")) << QStringList{"266" + kToolFile}
        << none << kToolKeyMissing + kFolderFound;
    QTest::newRow("folder fills the buffer without a zero byte")
        << registryFile(folderKey(bytesValue("MSINFO", "hex", QByteArray(kBufferSize, 'A'))))
        << none << none << kToolKeyMissing + kFolderFound;
    // A folder value too long for the buffer ends with the message, and no file test is made.
    QTest::newRow("folder over the buffer")
        << registryFile(folderKey(textValue("MSINFO", m_longToolPath + "x"))) << none << none
        << kToolKeyMissing + lookUp(kOpenFolder, "MSINFO", Reg::Result::MoreData);

    QTest::newRow("neither value") << registryFile(toolKey("") + folderKey("")) << none << none
                                   << kToolValueMissing + kFolderValueMissing;
    QTest::newRow("neither key") << registryFile("") << none << none
                                 << kToolKeyMissing + kFolderKeyMissing;
    QTest::newRow("no registry file")
        << QByteArray() << none << none << kToolKeyMissing + kFolderKeyMissing;
    QTest::newRow("keys of another root only")
        << registryFile("[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n" +
                        textValue("PATH", tool) + "\r\n")
        << none << none << kToolKeyMissing + kFolderKeyMissing;
    // The single backslash is not escaped the way quoted writes it, so the value line is faulty.
    // The key before it opens, but the value is missing and the later folder key is never read.
    QTest::newRow("faulty file keeps the keys before the fault")
        << registryFile(toolKey("\"PATH\"=\"C:\\Tools\"") + workingFolder) << none << none
        << kToolValueMissing + kFolderKeyMissing;
}

void tst_SysInfo::startsTheToolOrSaysItIsUnavailable() {
    QFETCH(QByteArray, registry);
    QFETCH(QStringList, fileTests);
    QFETCH(QStringList, started);
    QFETCH(QStringList, calls);

    // Any earlier row's file is removed first, so a null registry row really has no file.
    QFile::remove(registryPath());
    if (!registry.isNull())
        writeFile(registryPath(), registry);
    ExportFileRegistry file(registryPath());
    RecordingRegistry recording(file);
    FakePlatform fake;
    fake.install({.registry = &recording});
    AppInfo::setTitle(QStringLiteral("Gleanery Hunt"));

    SysInfoLauncher::StartSysInfo();

    QCOMPARE(recording.calls, calls);
    QCOMPARE(fake.shell.fileTests, fileTests);
    QCOMPARE(fake.shell.started, started);
    // The message, captioned with the title set above, appears exactly when nothing was started.
    const bool unavailable = started.isEmpty();
    QCOMPARE(fake.messages.texts, unavailable ? QStringList{kUnavailable} : QStringList());
    QCOMPARE(fake.messages.captions,
             unavailable ? QStringList{QStringLiteral("Gleanery Hunt")} : QStringList());
    for (quint32 mask : recording.masks)
        QCOMPARE(mask, Reg::Access::Read);
    for (quint32 size : recording.sizes)
        QCOMPARE(size, quint32(kBufferSize));
    QVERIFY(!fake.session.ended);
}

void tst_SysInfo::readsValuesAsText_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");

    const QString before = QStringLiteral("held before");
    QTest::newRow("text") << textValue("V", "C:\\Tools\\a b.exe") << "V" << true
                          << "C:\\Tools\\a b.exe";
    QTest::newRow("empty text") << textValue("V", "") << "V" << true << "";
    QTest::newRow("8-bit text") << textValue("V", "Caf\u00e9") << "V" << true << "Caf\u00e9";
    QTest::newRow("text with a zero inside")
        << textBytesValue("V", "hex(1)", QByteArray("left\0right\0", 11)) << "V" << true << "left";
    QTest::newRow("text that starts with a zero")
        << textBytesValue("V", "hex(1)", QByteArray("\0right\0", 7)) << "V" << true << "";
    QTest::newRow("text without its zero")
        << textBytesValue("V", "hex(1)", "abc") << "V" << true << "abc";
    QTest::newRow("text of 1023 characters") << textValue("V", QString(kBufferSize - 1, 'x')) << "V"
                                             << true << QString(kBufferSize - 1, 'x');
    QTest::newRow("the default value") << QByteArray("@=\"default\"") << "" << true << "default";
    QTest::newRow("value name in other letter case")
        << textValue("Value", "x") << "VALUE" << true << "x";
    QTest::newRow("number 0A 01 00 00")
        << QByteArray("\"V\"=dword:0000010a") << "V" << true << "266";
    QTest::newRow("number 00 01 00 00")
        << QByteArray("\"V\"=dword:00000100") << "V" << true << "256";
    QTest::newRow("number zero") << QByteArray("\"V\"=dword:00000000") << "V" << true << "0";
    // Numbers are read unsigned, so the top bit gives 2147483648 and not a negative number.
    QTest::newRow("number 2^31") << QByteArray("\"V\"=dword:80000000") << "V" << true
                                 << "2147483648";
    QTest::newRow("number at its largest")
        << QByteArray("\"V\"=dword:ffffffff") << "V" << true << "4294967295";
    QTest::newRow("number written as bytes")
        << bytesValue("V", "hex(4)", "\x0a\x01\x00\x00") << "V" << true << "266";
    // A number stored in fewer than four bytes is still read: the single byte 0A gives 10.
    QTest::newRow("number of fewer bytes")
        << bytesValue("V", "hex(4)", "\x0a") << "V" << true << "10";
    QTest::newRow("expandable text keeps KeyVal")
        << textBytesValue("V", "hex(2)", QByteArray("a\0", 2)) << "V" << true << before;
    QTest::newRow("multi-text keeps KeyVal")
        << textBytesValue("V", "hex(7)", QByteArray("a\0\0", 3)) << "V" << true << before;
    QTest::newRow("raw bytes keep KeyVal")
        << bytesValue("V", "hex", "abc") << "V" << true << before;
    QTest::newRow("typeless bytes keep KeyVal")
        << bytesValue("V", "hex(0)", "") << "V" << true << before;
    QTest::newRow("big-endian number keeps KeyVal")
        << bytesValue("V", "hex(5)", QByteArray("\0\0\x01\x0a", 4)) << "V" << true << before;
    QTest::newRow("missing value empties KeyVal") << textValue("V", "x") << "W" << false << "";
    // 1024 characters plus their zero exceed the buffer, so the read fails and KeyVal is emptied;
    // 1023 characters still fit.
    QTest::newRow("text over the buffer empties KeyVal")
        << textValue("V", QString(kBufferSize, 'x')) << "V" << false << "";
    QTest::newRow("raw bytes over the buffer empty KeyVal")
        << bytesValue("V", "hex", QByteArray(kBufferSize + 1, '\0')) << "V" << false << "";
}

void tst_SysInfo::readsValuesAsText() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(QString, text);

    writeFile(registryPath(), registryFile("[HKEY_LOCAL_MACHINE\\Test]\r\n" + lines + "\r\n"));
    ExportFileRegistry file(registryPath());
    RecordingRegistry recording(file);
    FakePlatform fake;
    fake.install({.registry = &recording});

    // The row's expected text shows whether KeyVal is replaced, kept as "held before", or emptied.
    QString KeyVal = QStringLiteral("held before");
    QCOMPARE(SysInfoLauncher::GetKeyValue(Reg::kLocalMachine, "Test", name, KeyVal), result);
    QCOMPARE(KeyVal, text);
    // Open, query and close each happen once, whether or not the value is found.
    QCOMPARE(recording.calls.size(), 3);
    QCOMPARE(recording.calls.last(), QStringLiteral("close -> 0"));
}

void tst_SysInfo::fullBufferWithoutZeroRaises_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("raw bytes") << bytesValue("V", "hex", QByteArray(kBufferSize, 'A'));
    QTest::newRow("text") << textBytesValue("V", "hex(1)", QByteArray(kBufferSize, 'A'));
    QTest::newRow("expandable text") << textBytesValue("V", "hex(2)", QByteArray(kBufferSize, 'A'));
}

void tst_SysInfo::fullBufferWithoutZeroRaises() {
    QFETCH(QByteArray, line);
    writeFile(registryPath(), registryFile("[HKEY_LOCAL_MACHINE\\Test]\r\n" + line + "\r\n"));
    ExportFileRegistry file(registryPath());
    RecordingRegistry recording(file);
    FakePlatform fake;
    fake.install({.registry = &recording});

    QString KeyVal = QStringLiteral("held before");
    QVERIFY_THROWS_EXCEPTION(RuntimeError,
                             SysInfoLauncher::GetKeyValue(Reg::kLocalMachine, "Test", "V", KeyVal));
    // The key is closed even though the read raised.
    QCOMPARE(recording.calls, lookUp("open Test", "V", Reg::Result::Success));
}

void tst_SysInfo::opensWithReadRightsWhereTheOldMaskIsRefused() {
    writeFile(registryPath(), registryFile(toolKey(textValue("PATH", program("tool")))));
    ExportFileRegistry file(registryPath());
    Reg::Key key = 0;
    // The export registry refuses this access mask, so the tool can be started only if the
    // launcher opens with the mask logged below.
    QCOMPARE(file.openKey(Reg::kLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", 0,
                          0x2003F, key),
             Reg::Result::AccessDenied);

    RecordingRegistry recording(file);
    FakePlatform fake;
    fake.install({.registry = &recording});
    SysInfoLauncher::StartSysInfo();
    QCOMPARE(fake.shell.started, QStringList{program("tool")});
    QCOMPARE(recording.masks, QList<quint32>{0x20019});
    QVERIFY(fake.messages.texts.isEmpty());
}

void tst_SysInfo::everyClickRunsEverythingAnew_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<int>("messages");

    const QByteArray working = registryFile(toolKey(textValue("PATH", program("tool"))));
    const QByteArray missing = registryFile(toolKey(textValue("PATH", program("missing"))));
    QTest::newRow("tool there both times")
        << working << working << QStringList{program("tool"), program("tool")} << 0;
    QTest::newRow("tool missing both times") << missing << missing << QStringList{} << 2;
    QTest::newRow("registry file appears after the first click")
        << QByteArray() << working << QStringList{program("tool")} << 1;
    QTest::newRow("value changed after the first click")
        << working << missing << QStringList{program("tool")} << 1;
}

void tst_SysInfo::everyClickRunsEverythingAnew() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QStringList, started);
    QFETCH(int, messages);

    // The registry is made before the file exists. The second call must read the rewritten file,
    // so nothing from the first look-up may be reused.
    ExportFileRegistry file(registryPath());
    RecordingRegistry recording(file);
    FakePlatform fake;
    fake.install({.registry = &recording});

    QFile::remove(registryPath());
    if (!first.isNull())
        writeFile(registryPath(), first);
    SysInfoLauncher::StartSysInfo();
    const QStringList firstCalls = recording.calls;
    QVERIFY(!firstCalls.isEmpty());

    writeFile(registryPath(), second);
    SysInfoLauncher::StartSysInfo();

    QCOMPARE(fake.shell.started, started);
    QCOMPARE(fake.messages.texts, QStringList(messages, kUnavailable));
    QVERIFY(recording.calls.size() > firstCalls.size());
    // The second click's log is added after the first one, and every key that opened is closed.
    QCOMPARE(recording.calls.mid(0, firstCalls.size()), firstCalls);
    QCOMPARE(recording.calls.count(QStringLiteral("close -> 0")),
             recording.calls.filter(QRegularExpression("^open .* -> 0$")).size());
}

void tst_SysInfo::errorsOnTheWayShowTheMessageOnce_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("error");

    // Each of the four points raises one of three kinds: RuntimeError, std::bad_alloc, or a plain
    // int. Every kind must be caught.
    for (const QString where : {"open", "query", "file test", "start"})
        for (const QString error : {"runtime error", "out of memory", "anything"})
            QTest::addRow("%s raises %s", qPrintable(where), qPrintable(error)) << where << error;
}

void tst_SysInfo::errorsOnTheWayShowTheMessageOnce() {
    QFETCH(QString, where);
    QFETCH(QString, error);

    // Only the folder key exists, so the PATH look-up fails and the run goes on to query, file
    // test and start.
    writeFile(registryPath(), registryFile(folderKey(textValue("MSINFO", program("with tool")))));
    ExportFileRegistry file(registryPath());
    RecordingRegistry recording(file);
    FailingShell shell;
    FakePlatform fake;
    fake.install({.shell = &shell, .registry = &recording});

    const std::function<void()> raise = [error] {
        if (error == QLatin1String("runtime error"))
            throw RuntimeError(QStringLiteral("Device unavailable"), QStringLiteral("X:"));
        if (error == QLatin1String("out of memory"))
            throw std::bad_alloc();
        throw 52;
    };
    if (where == QLatin1String("open"))
        recording.onOpen = raise;
    else if (where == QLatin1String("query"))
        recording.onQuery = raise;
    else if (where == QLatin1String("file test"))
        shell.onFileTest = raise;
    else
        shell.onStart = raise;

    SysInfoLauncher::StartSysInfo();

    QCOMPARE(fake.messages.texts, QStringList{kUnavailable});
    QVERIFY(shell.started.isEmpty());
    QVERIFY(!fake.session.ended);
    // A key opened before the error is closed all the same.
    QCOMPARE(recording.calls.count(QStringLiteral("close -> 0")),
             recording.calls.filter(QRegularExpression("^open .* -> 0$")).size());
}

void tst_SysInfo::noRegistryMeansNoKeys() {
    FakePlatform fake;
    // With no registry installed, GetKeyValue returns false and empties KeyVal. StartSysInfo shows
    // the message without testing any file.
    QVERIFY(!Platform::services().registry);
    QString KeyVal = QStringLiteral("held before");
    QVERIFY(!SysInfoLauncher::GetKeyValue(Reg::kLocalMachine, "SOFTWARE", "PATH", KeyVal));
    QCOMPARE(KeyVal, QString());

    SysInfoLauncher::StartSysInfo();
    QCOMPARE(fake.messages.texts, QStringList{kUnavailable});
    QVERIFY(fake.shell.fileTests.isEmpty());
    QVERIFY(fake.shell.started.isEmpty());
}

void tst_SysInfo::startsTheRealToolThroughTheDesktopShell() {
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The space and semicolon in the folder name must survive into the started path. The registry
    // holds the folder with backslashes.
    const QString folder = dir.filePath(QStringLiteral("System Tools; x"));
    QVERIFY(QDir().mkpath(folder));
    const QString marker = dir.filePath(QStringLiteral("tool ran"));
    const QString tool = folder + QStringLiteral("/MSINFO32.EXE");
    writeFile(tool, "#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    writeFile(registryPath(), registryFile(folderKey(textValue("MSINFO", backslashed(folder)))));

    ExportFileRegistry registry(registryPath());
    DesktopShell shell;
    FakePlatform fake;
    fake.install({.shell = &shell, .registry = &registry});

    SysInfoLauncher::StartSysInfo();
    QVERIFY(fake.messages.texts.isEmpty());
    // The script runs in a process of its own, so the test polls until the marker file appears.
    QTRY_VERIFY(QFile::exists(marker));
}

QTEST_MAIN(tst_SysInfo)
#include "tst_sysinfo.moc"
