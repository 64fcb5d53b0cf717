/*
 * Checks two layers. RegistryExport parses the bytes of a registry export file into a tree of
 * RegistryKey objects under the HKEY_LOCAL_MACHINE root. ExportFileRegistry serves openKey,
 * queryValue and closeKey calls from such a file on disk. Parsing accepts a version 4 or 5 header,
 * UTF-16 input or a UTF-8 byte-order mark, and stops at the first faulty line: it keeps what came
 * before and reports that line through faultLine, where zero means none. ExportFileRegistry reads
 * the file anew on each openKey, so every handle keeps the contents it was opened on, and it
 * denies requests for rights that change the registry.
 */
#include "platform/ExportFileRegistry.h"
#include "platform/Registry.h"
#include "platform/RegistryExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray version4(const QByteArray& body) {
    return "REGEDIT4\r\n\r\n" + body;
}

// Same layout with the version 5 header, but the bytes stay 8-bit as in a UTF-8 file.
QByteArray version5(const QByteArray& body) {
    return "Windows Registry Editor Version 5.00\r\n\r\n" + body;
}

// A version 5 file as the registry editor writes it: UTF-16 with its byte-order mark.
QByteArray version5Utf16(const QString& body) {
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + body;
    // The byte-order mark comes first, then each QChar as two bytes, low byte first: 'A' becomes
    // 41 00.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Text data as the parser stores it: the bytes plus one terminating zero, so sz("x") is two bytes
// long.
QByteArray sz(const QByteArray& text) {
    return text + '\0';
}

// Looks a value up below the HKEY_LOCAL_MACHINE root. It returns null when either the key or the
// value is absent.
const RegistryValue* findValue(const RegistryExport& file, const QString& key,
                               const QString& name) {
    const RegistryKey* found = file.localMachine()->find(key);
    return found ? found->value(name) : nullptr;
}

// Truncating on open means a rewrite fully replaces what a later openKey will read.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sub-key path of the key that every file written by the handle tests contains.
const QByteArray kTestKey = "SOFTWARE\\Test";

// A key path of the given number of keys below the root, each named a.
QByteArray deepPath(int levels) {
    // Each level adds one separator and one name. deepPath(2) gives HKEY_LOCAL_MACHINE\a\a.
    QByteArray path = "HKEY_LOCAL_MACHINE";
    for (int level = 0; level < levels; ++level)
        path += "\\a";
    return path;
}

// Far more levels than one stack frame each would fit in the stack.
constexpr int kDeepLevels = 200000;

} // namespace

class tst_RegistryExport : public QObject {
    Q_OBJECT

private slots:
    void readsValues_data();
    void readsValues();
    void keepsOnlyLocalMachineKeys_data();
    void keepsOnlyLocalMachineKeys();
    void stopsAtTheFirstFault_data();
    void stopsAtTheFirstFault();
    void missingOrSpecialFileHasNoKeys();
    void keysAsDeepAsTheRegistryAllowsAreRead();
    void deepTreesAreBuiltSearchedAndDestroyed();
    void aFileOverTheSizeLimitReadsAsMalformed_data();
    void aFileOverTheSizeLimitReadsAsMalformed();

    void opensKeysForReadingOnly_data();
    void opensKeysForReadingOnly();
    void queryFillsTheStartOfTheBuffer();
    void queryRefusesDataOverTheBufferSize();
    void queryNeedsTheRightToReadValues();
    void queryReportsAMissingValue();
    void unknownHandlesAreRefused();
    void opensBelowAnOpenKey();
    void eachOpenReadsTheFileAnew();
    void readsTheKeysBeforeAFault();
};

void tst_RegistryExport::readsValues_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("data");

    const QByteArray section = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n";
    const QString key = QString::fromLatin1(kTestKey);

    QTest::newRow("version 4 text") << version4(section + "\"Name\"=\"some text\"\r\n") << key
                                    << "Name" << Reg::Type::Sz << sz("some text");
    // UTF-16 input still yields 8-bit data: the non-ASCII letter comes back as its two UTF-8
    // bytes, followed by the terminating zero.
    QTest::newRow("version 5 text, UTF-16 file")
        << version5Utf16(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n"
                                        "\"Name\"=\"Caf\u00e9 text\"\r\n"))
        << key << "Name" << Reg::Type::Sz << sz("Caf\xc3\xa9 text");
    // The UTF-8 byte-order mark before the header is skipped, and the text bytes pass through
    // unchanged.
    QTest::newRow("version 5 text, UTF-8 file with byte-order mark")
        << "\xEF\xBB\xBF" + version5(section + "\"Name\"=\"Caf\xc3\xa9\"\r\n") << key << "Name"
        << Reg::Type::Sz << sz("Caf\xc3\xa9");
    // chopped(2) drops the section's CR LF, so every line, the header too, ends in a line feed
    // alone.
    QTest::newRow("line feeds alone")
        << QByteArray("REGEDIT4\n\n" + section.chopped(2) + "\n\"Name\"=\"x\"\n") << key << "Name"
        << Reg::Type::Sz << sz("x");
    // After C++ unescaping, the file holds doubled backslashes and backslash-quote pairs. The
    // parser turns each into a single backslash or quote.
    QTest::newRow("escaped backslashes and quotes")
        << version4(section + "\"Path\"=\"C:\\\\Tools\\\\a \\\"b\\\"\"\r\n") << key << "Path"
        << Reg::Type::Sz << sz("C:\\Tools\\a \"b\"");
    QTest::newRow("escaped quote in the value's name")
        << version4(section + "\"say \\\"hi\\\"\"=\"x\"\r\n") << key << "say \"hi\""
        << Reg::Type::Sz << sz("x");
    QTest::newRow("empty text") << version4(section + "\"Name\"=\"\"\r\n") << key << "Name"
                                << Reg::Type::Sz << sz("");
    QTest::newRow("text with = and ; inside") << version4(section + "\"Name\"=\"a=b; c\"\r\n")
                                              << key << "Name" << Reg::Type::Sz << sz("a=b; c");
    // @ names the default value, which is looked up by the empty name.
    QTest::newRow("default value")
        << version4(section + "@=\"default\"\r\n") << key << "" << Reg::Type::Sz << sz("default");
    // The dword digits are hex and are stored as four little-endian bytes: 0x10a becomes 0a 01 00
    // 00.
    QTest::newRow("dword") << version4(section + "\"Number\"=dword:0000010a\r\n") << key << "Number"
                           << Reg::Type::Dword << QByteArray("\x0a\x01\x00\x00", 4);
    // Capital digits and fewer than eight digits are accepted. FF is widened to ff 00 00 00.
    QTest::newRow("dword in capitals, short")
        << version4(section + "\"Number\"=dword:FF\r\n") << key << "Number" << Reg::Type::Dword
        << QByteArray("\xff\x00\x00\x00", 4);
    QTest::newRow("dword at its largest")
        << version4(section + "\"Number\"=dword:ffffffff\r\n") << key << "Number"
        << Reg::Type::Dword << QByteArray("\xff\xff\xff\xff", 4);
    // hex: yields Binary data with the bytes as listed, whatever the letter case of their digits.
    QTest::newRow("raw bytes") << version4(section + "\"Bytes\"=hex:01,02,ff,0A\r\n") << key
                               << "Bytes" << Reg::Type::Binary << QByteArray("\x01\x02\xff\x0a", 4);
    QTest::newRow("no bytes") << version4(section + "\"Bytes\"=hex:\r\n") << key << "Bytes"
                              << Reg::Type::Binary << QByteArray();
    // A trailing backslash continues the byte list onto the next line, and that line's leading
    // spaces are skipped.
    QTest::newRow("bytes continued over lines")
        << version4(section + "\"Bytes\"=hex:01,02,\\\r\n  03,04,\\\r\n  05\r\n") << key << "Bytes"
        << Reg::Type::Binary << QByteArray("\x01\x02\x03\x04\x05", 5);
    // The number in hex(...) becomes the value's type. The qword row's b shows that this number is
    // read in hex.
    QTest::newRow("bytes of a named type") << version4(section + "\"Link\"=hex(6):41,42\r\n") << key
                                           << "Link" << Reg::Type::Link << QByteArray("AB");
    QTest::newRow("bytes of type none") << version4(section + "\"None\"=hex(0):\r\n") << key
                                        << "None" << Reg::Type::None << QByteArray();
    QTest::newRow("bytes of type qword")
        << version4(section + "\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n") << key << "Big"
        << Reg::Type::Qword << QByteArray("\x01\0\0\0\0\0\0\0", 8);
    // In a version 4 file, the bytes of typed hex data are kept exactly as written.
    QTest::newRow("version 4 expandable text stays 8-bit")
        << version4(section + "\"Exp\"=hex(2):25,41,25,00\r\n") << key << "Exp"
        << Reg::Type::ExpandSz << QByteArray("%A%\0", 4);
    // In a version 5 file, ExpandSz bytes are UTF-16 and come out as UTF-8. The five units 25 00,
    // 41 00, 25 00, e9 00 and 00 00 give %, A, %, two bytes for the last letter and one zero: six
    // bytes.
    QTest::newRow("version 5 expandable text read as 8-bit")
        << version5(section + "\"Exp\"=hex(2):25,00,41,00,25,00,e9,00,00,00\r\n") << key << "Exp"
        << Reg::Type::ExpandSz << QByteArray("%A%\xc3\xa9\0", 6);
    // Each UTF-16 zero unit becomes a single zero byte, so the strings a and b and the closing
    // empty string give a\0b\0\0, five bytes.
    QTest::newRow("version 5 multi-text read as 8-bit")
        << version5(section + "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n") << key
        << "Multi" << Reg::Type::MultiSz << QByteArray("a\0b\0\0", 5);
    // Sz given as hex is converted the same way. Its inner zero unit survives as a zero byte, so
    // four units give four bytes.
    QTest::newRow("version 5 text in bytes keeps its zero")
        << version5(section + "\"Name\"=hex(1):41,00,00,00,42,00,00,00\r\n") << key << "Name"
        << Reg::Type::Sz << QByteArray("A\0B\0", 4);
    // Binary data is never converted, even in a version 5 file.
    QTest::newRow("version 5 raw bytes stay as they are")
        << version5(section + "\"Bytes\"=hex:41,00,42,00\r\n") << key << "Bytes"
        << Reg::Type::Binary << QByteArray("A\0B\0", 4);
    QTest::newRow("key names ignore letter case")
        << version4("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shared Tools]\r\n\"A\"=\"1\"\r\n")
        << "SOFTWARE\\MICROSOFT\\shared tools"
        << "A" << Reg::Type::Sz << sz("1");
    QTest::newRow("root name ignores letter case")
        << version4("[hkey_local_machine\\SOFTWARE\\Test]\r\n\"A\"=\"1\"\r\n") << key << "A"
        << Reg::Type::Sz << sz("1");
    QTest::newRow("value names ignore letter case")
        << version4(section + "\"Path\"=\"1\"\r\n") << key << "PATH" << Reg::Type::Sz << sz("1");
    // Meeting a section a second time adds to the key rather than replacing it, so A from the
    // first visit is still found.
    QTest::newRow("a key met twice keeps both values")
        << version4(section + "\"A\"=\"1\"\r\n[HKEY_LOCAL_MACHINE\\Other]\r\n" + section +
                    "\"B\"=\"2\"\r\n")
        << key << "A" << Reg::Type::Sz << sz("1");
    // Because value names ignore case, the lower-case a overwrites A, type included.
    QTest::newRow("a later value replaces an earlier one")
        << version4(section + "\"A\"=\"1\"\r\n\"a\"=dword:00000002\r\n") << key << "A"
        << Reg::Type::Dword << QByteArray("\x02\0\0\0", 4);
    // Comment lines, indented ones too, and blank lines pass without a fault, and the
    // commented-out value never reaches the key.
    QTest::newRow("comments and blank lines")
        << version4(
               "; exported by hand\r\n\r\n" + section +
               "; \"Name\"=\"commented out\"\r\n   ; indented comment\r\n\"Name\"=\"kept\"\r\n")
        << key << "Name" << Reg::Type::Sz << sz("kept");
    QTest::newRow("spaces around =")
        << version4(section + "\"Name\" = \"x\"\r\n") << key << "Name" << Reg::Type::Sz << sz("x");
}

// Each row must parse with no faulty line and yield its value with exactly the expected type and
// bytes.
void tst_RegistryExport::readsValues() {
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(quint32, type);
    QFETCH(QByteArray, data);

    const RegistryExport parsed = RegistryExport::parse(file);
    QCOMPARE(parsed.faultLine(), 0);
    const RegistryValue* value = findValue(parsed, key, name);
    QVERIFY(value);
    QCOMPARE(value->type, type);
    QCOMPARE(value->data, data);
}

void tst_RegistryExport::keepsOnlyLocalMachineKeys_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Sections under other roots are skipped. A exists only under HKEY_CURRENT_USER, so it must
    // not turn up under the kept key.
    QTest::newRow("other roots are left out")
        << version4("[HKEY_CURRENT_USER\\SOFTWARE\\Test]\r\n\"A\"=\"1\"\r\n"
                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kept]\r\n\"B\"=\"2\"\r\n")
        << QStringList{"SOFTWARE\\Kept:B"} << QStringList{"SOFTWARE\\Test", "SOFTWARE\\Kept:A"};
    // Naming A\B\C creates A and A\B on the way. B does not hang from the root, nor C from A.
    QTest::newRow("keys on the way exist")
        << version4("[HKEY_LOCAL_MACHINE\\A\\B\\C]\r\n") << QStringList{"A", "A\\B", "A\\B\\C"}
        << QStringList{"B", "A\\C"};
    // The [-...] line removes A\B together with its value X. The Y line after that deletion is
    // read without a fault but is found neither under A nor under A\C.
    QTest::newRow("a deleted key goes with its sub-keys")
        << version4("[HKEY_LOCAL_MACHINE\\A\\B]\r\n\"X\"=\"1\"\r\n[HKEY_LOCAL_MACHINE\\A\\C]\r\n"
                    "[-HKEY_LOCAL_MACHINE\\A\\B]\r\n\"Y\"=\"2\"\r\n")
        << QStringList{"A", "A\\C"} << QStringList{"A\\B", "A:Y", "A\\C:Y"};
    // "x"=- deletes X despite the difference in case, and leaves Y in place.
    QTest::newRow("a deleted value")
        << version4("[HKEY_LOCAL_MACHINE\\A]\r\n\"X\"=\"1\"\r\n\"Y\"=\"2\"\r\n\"x\"=-\r\n")
        << QStringList{"A:Y"} << QStringList{"A:X"};
    // Deleting a key under another root changes nothing here and is no fault.
    QTest::newRow("a deletion of another root")
        << version4("[HKEY_LOCAL_MACHINE\\A]\r\n\"X\"=\"1\"\r\n[-HKEY_CURRENT_USER\\A]\r\n")
        << QStringList{"A:X"} << QStringList{};
    // find refuses any path that has an empty name in it, whether from a doubled, a leading or a
    // trailing separator.
    QTest::newRow("a key path with an empty name finds nothing")
        << version4("[HKEY_LOCAL_MACHINE\\A\\B]\r\n") << QStringList{"A\\B"}
        << QStringList{"A\\\\B", "\\A", "A\\B\\"};
}

void tst_RegistryExport::keepsOnlyLocalMachineKeys() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    const RegistryExport parsed = RegistryExport::parse(file);
    QCOMPARE(parsed.faultLine(), 0);
    // "key:value" names a value, a bare path a key.
    const auto exists = [&](const QString& entry) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        return parts.size() == 1 ? parsed.localMachine()->find(parts.at(0)) != nullptr
                                 : findValue(parsed, parts.at(0), parts.at(1)) != nullptr;
    };
    // Every present entry must exist and every absent one must not. The entry's text is printed
    // when a check fails.
    for (const QString& entry : present)
        QVERIFY2(exists(entry), qPrintable(entry));
    for (const QString& entry : absent)
        QVERIFY2(!exists(entry), qPrintable(entry));
}

void tst_RegistryExport::stopsAtTheFirstFault_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("faultLine");
    QTest::addColumn<QStringList>("values");

    // The header is line 1; A and its value X fill lines 3 and 4, B line 5; faults sit on line 6.
    const QByteArray before =
        "[HKEY_LOCAL_MACHINE\\A]\r\n\"X\"=\"1\"\r\n[HKEY_LOCAL_MACHINE\\B]\r\n";
    const QByteArray after = "\r\n\"Z\"=\"3\"\r\n[HKEY_LOCAL_MACHINE\\C]\r\n\"W\"=\"4\"\r\n";
    // Only A's value X precedes the fault. B has no values, so it adds nothing to the list.
    const QStringList kept{"A:X"};

    QTest::newRow("empty file") << QByteArray() << 1 << QStringList{};
    QTest::newRow("blank lines only") << QByteArray("\r\n\r\n") << 1 << QStringList{};
    QTest::newRow("no header") << QByteArray(before + "\"Y\"=\"2\"\r\n") << 1 << QStringList{};
    QTest::newRow("unknown header")
        << QByteArray("REGEDIT5\r\n" + before + "\"Y\"=\"2\"\r\n") << 1 << QStringList{};
    // The header must match in letter case, unlike key and value names.
    QTest::newRow("header in other letter case")
        << QByteArray("regedit4\r\n" + before) << 1 << QStringList{};
    // Input that is not text faults on the header line.
    QTest::newRow("binary bytes") << QByteArray("\x7f\x45\x4c\x46\x02\x01\x00\x00\xff\xfe\x00", 11)
                                  << 1 << QStringList{};
    QTest::newRow("UTF-16 file cut in the middle of a character")
        << version5Utf16(QString::fromLatin1(before)).chopped(1) << 5 << kept;
    QTest::newRow("value before any key")
        << version4("\"Y\"=\"2\"\r\n" + before) << 3 << QStringList{};
    QTest::newRow("unterminated text") << version4(before + "\"Y\"=\"2" + after) << 6 << kept;
    QTest::newRow("unterminated name") << version4(before + "\"Y=\"2\"" + after) << 6 << kept;
    // After C++ unescaping, the file holds a backslash before T, which is not one of the escapes
    // the parser accepts.
    QTest::newRow("unknown escape")
        << version4(before + "\"Y\"=\"C:\\Tools\"" + after) << 6 << kept;
    QTest::newRow("text after the closing quote")
        << version4(before + "\"Y\"=\"2\" junk" + after) << 6 << kept;
    QTest::newRow("no =") << version4(before + "\"Y\" \"2\"" + after) << 6 << kept;
    QTest::newRow("no data") << version4(before + "\"Y\"=" + after) << 6 << kept;
    QTest::newRow("unknown data kind") << version4(before + "\"Y\"=qword:1" + after) << 6 << kept;
    QTest::newRow("dword with a bad digit")
        << version4(before + "\"Y\"=dword:0000010g" + after) << 6 << kept;
    // A dword takes at most eight digits, even when the extra digit is a leading zero.
    QTest::newRow("dword with nine digits")
        << version4(before + "\"Y\"=dword:000000001" + after) << 6 << kept;
    QTest::newRow("dword without digits") << version4(before + "\"Y\"=dword:" + after) << 6 << kept;
    QTest::newRow("byte with a bad digit")
        << version4(before + "\"Y\"=hex:01,0g" + after) << 6 << kept;
    QTest::newRow("byte of three digits")
        << version4(before + "\"Y\"=hex:001" + after) << 6 << kept;
    // A trailing comma without a continuation backslash leaves an empty byte.
    QTest::newRow("comma after the last byte")
        << version4(before + "\"Y\"=hex:01,02," + after) << 6 << kept;
    QTest::newRow("type without its bracket")
        << version4(before + "\"Y\"=hex(2:01" + after) << 6 << kept;
    QTest::newRow("type that is no number")
        << version4(before + "\"Y\"=hex(x):01" + after) << 6 << kept;
    QTest::newRow("continued past the end of the file")
        << version4(before + "\"Y\"=hex:01,02,\\\r\n") << 6 << kept;
    QTest::newRow("continued into a bad line")
        << version4(before + "\"Y\"=hex:01,02,\\\r\n  zz" + after) << 6 << kept;
    QTest::newRow("key without its closing bracket")
        << version4(before + "[HKEY_LOCAL_MACHINE\\D" + after) << 6 << kept;
    QTest::newRow("key path with an empty name")
        << version4(before + "[HKEY_LOCAL_MACHINE\\D\\\\E]" + after) << 6 << kept;
    QTest::newRow("empty key path") << version4(before + "[]" + after) << 6 << kept;
    QTest::newRow("line of no known kind") << version4(before + "Y=2" + after) << 6 << kept;
    // 513 levels is one more than keysAsDeepAsTheRegistryAllowsAreRead accepts.
    QTest::newRow("key deeper than the registry allows")
        << version4(before + "[" + deepPath(513) + "]" + after) << 6 << kept;
    QTest::newRow("key nested far deeper than the stack allows")
        << version4(before + "[" + deepPath(kDeepLevels) + "]" + after) << 6 << kept;
}

// Collects the values of keys A to D, in that order, as key:name pairs and compares them with the
// row's list. A value read after the fault, or lost before it, fails the row.
void tst_RegistryExport::stopsAtTheFirstFault() {
    QFETCH(QByteArray, file);
    QFETCH(int, faultLine);
    QFETCH(QStringList, values);

    const RegistryExport parsed = RegistryExport::parse(file);
    QCOMPARE(parsed.faultLine(), faultLine);
    QStringList found;
    for (const QString key : {"A", "B", "C", "D"}) {
        const RegistryKey* read = parsed.localMachine()->find(key);
        for (const QString& name : read ? read->valueNames() : QStringList())
            found << key + QLatin1Char(':') + name;
    }
    QCOMPARE(found, values);
    // C is named only after the fault, so it must not exist at all, not even without values.
    QVERIFY(!parsed.localMachine()->find(QStringLiteral("C")));
}

void tst_RegistryExport::missingOrSpecialFileHasNoKeys() {
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A directory with a .reg name, so that one read meets something that is not a regular file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.reg")));
    for (const QString& path :
         {dir.filePath(QStringLiteral("missing.reg")), dir.filePath(QStringLiteral("folder.reg")),
          QStringLiteral("/dev/zero"), QString()}) {
        // Each read must yield a root with no sub-keys and no values rather than fail.
        const RegistryExport read = RegistryExport::read(path);
        QVERIFY2(read.localMachine()->subKeyNames().isEmpty(), qPrintable(path));
        QVERIFY2(read.localMachine()->valueNames().isEmpty(), qPrintable(path));
    }
}

void tst_RegistryExport::opensKeysForReadingOnly_data() {
    QTest::addColumn<QByteArray>("subKey");
    QTest::addColumn<quint32>("access");
    QTest::addColumn<Reg::Status>("result");

    const QByteArray key = kTestKey;
    // Read, QueryValue alone and no rights at all succeed. Every other rights mask in these rows
    // is denied.
    QTest::newRow("read") << key << Reg::Access::Read << Reg::Result::Success;
    QTest::newRow("query alone") << key << Reg::Access::QueryValue << Reg::Result::Success;
    QTest::newRow("no rights") << key << quint32(0) << Reg::Result::Success;
    QTest::newRow("read with set, create and link")
        << key << quint32(0x2003F) << Reg::Result::AccessDenied;
    QTest::newRow("set value") << key << Reg::Access::SetValue << Reg::Result::AccessDenied;
    QTest::newRow("write") << key << Reg::Access::Write << Reg::Result::AccessDenied;
    QTest::newRow("create link") << key << Reg::Access::CreateLink << Reg::Result::AccessDenied;
    QTest::newRow("all rights") << key << quint32(0xF003F) << Reg::Result::AccessDenied;
    // A missing key gives FileNotFound whatever rights are asked for.
    QTest::newRow("missing key, read")
        << QByteArray("SOFTWARE\\Missing") << Reg::Access::Read << Reg::Result::FileNotFound;
    QTest::newRow("missing key, write")
        << QByteArray("SOFTWARE\\Missing") << quint32(0x2003F) << Reg::Result::FileNotFound;
    // An empty sub-key opens the root itself, which still yields a new handle.
    QTest::newRow("the root itself") << QByteArray() << Reg::Access::Read << Reg::Result::Success;
    QTest::newRow("other letter case")
        << QByteArray("software\\TEST") << Reg::Access::Read << Reg::Result::Success;
}

void tst_RegistryExport::opensKeysForReadingOnly() {
    QFETCH(QByteArray, subKey);
    QFETCH(quint32, access);
    QFETCH(Reg::Status, result);

    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"A\"=\"1\"\r\n"));
    ExportFileRegistry registry(path);

    // Starting nonzero lets the failure branch prove that openKey clears the handle.
    Reg::Key key = 0xDEAD;
    QCOMPARE(registry.openKey(Reg::kLocalMachine, subKey, 0, access, key), result);
    if (result == Reg::Result::Success) {
        // Success hands out a fresh handle, neither zero nor the root constant, and it has to
        // close cleanly.
        QVERIFY(key != 0 && key != Reg::kLocalMachine);
        QCOMPARE(registry.closeKey(key), Reg::Result::Success);
    } else {
        QCOMPARE(key, Reg::Key(0));
    }
}

void tst_RegistryExport::queryFillsTheStartOfTheBuffer() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"A\"=\"abc\"\r\n"
                             "\"N\"=dword:0000010a\r\n"));
    ExportFileRegistry registry(path);
    Reg::Key key = 0;
    QCOMPARE(registry.openKey(Reg::kLocalMachine, kTestKey, 0, Reg::Access::Read, key),
             Reg::Result::Success);

    // The 0xAA fill shows exactly which bytes queryValue writes.
    QByteArray buffer(16, '\xAA');
    quint32 size = 16;
    quint32 type = 0;
    // The name a matches A. size changes from the capacity of 16 to the 4 bytes written, three
    // letters plus a zero, and the other 12 bytes keep their fill.
    QCOMPARE(registry.queryValue(key, "a", type, buffer.data(), size), Reg::Result::Success);
    QCOMPARE(type, Reg::Type::Sz);
    QCOMPARE(size, 4u);
    QCOMPARE(buffer, QByteArray("abc\0", 4) + QByteArray(12, '\xAA'));

    // A buffer exactly as large as a dword is enough.
    size = 4;
    QCOMPARE(registry.queryValue(key, "N", type, buffer.data(), size), Reg::Result::Success);
    QCOMPARE(type, Reg::Type::Dword);
    QCOMPARE(size, 4u);
    QCOMPARE(buffer.left(4), QByteArray("\x0a\x01\x00\x00", 4));

    // With no buffer and a size of 0, the call still succeeds and reports the 4 bytes that are
    // needed.
    size = 0;
    QCOMPARE(registry.queryValue(key, "A", type, nullptr, size), Reg::Result::Success);
    QCOMPARE(size, 4u);
    QCOMPARE(registry.closeKey(key), Reg::Result::Success);
}

void tst_RegistryExport::queryRefusesDataOverTheBufferSize() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"A\"=\"abcd\"\r\n"));
    ExportFileRegistry registry(path);
    Reg::Key key = 0;
    QCOMPARE(registry.openKey(Reg::kLocalMachine, kTestKey, 0, Reg::Access::Read, key),
             Reg::Result::Success);

    QByteArray buffer(8, '\xAA');
    quint32 size = 4;
    quint32 type = 0;
    // Four bytes cannot hold abcd plus its zero. The call returns MoreData, sets size to the 5
    // bytes needed and writes nothing.
    QCOMPARE(registry.queryValue(key, "A", type, buffer.data(), size), Reg::Result::MoreData);
    QCOMPARE(size, 5u);
    QCOMPARE(buffer, QByteArray(8, '\xAA'));

    size = 5;
    // At 5 the data fits, and the three bytes past it keep their fill.
    QCOMPARE(registry.queryValue(key, "A", type, buffer.data(), size), Reg::Result::Success);
    QCOMPARE(buffer, QByteArray("abcd\0", 5) + QByteArray(3, '\xAA'));
    registry.closeKey(key);
}

void tst_RegistryExport::queryNeedsTheRightToReadValues() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"A\"=\"abc\"\r\n"));
    ExportFileRegistry registry(path);
    Reg::Key key = 0;
    // Opening with Notify alone succeeds. Querying then needs the right to read values, so it is
    // denied and the buffer stays zero.
    QCOMPARE(registry.openKey(Reg::kLocalMachine, kTestKey, 0, Reg::Access::Notify, key),
             Reg::Result::Success);
    QByteArray buffer(8, '\0');
    quint32 size = 8;
    quint32 type = 0;
    QCOMPARE(registry.queryValue(key, "A", type, buffer.data(), size), Reg::Result::AccessDenied);
    QCOMPARE(buffer, QByteArray(8, '\0'));
    registry.closeKey(key);
}

void tst_RegistryExport::queryReportsAMissingValue() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"A\"=\"abc\"\r\n"));
    ExportFileRegistry registry(path);
    Reg::Key key = 0;
    QCOMPARE(registry.openKey(Reg::kLocalMachine, kTestKey, 0, Reg::Access::Read, key),
             Reg::Result::Success);
    QByteArray buffer(8, '\0');
    quint32 size = 8;
    quint32 type = 0;
    // An unknown name and the empty default-value name both give FileNotFound and leave the buffer
    // untouched.
    QCOMPARE(registry.queryValue(key, "B", type, buffer.data(), size), Reg::Result::FileNotFound);
    // The key has no default value.
    QCOMPARE(registry.queryValue(key, "", type, buffer.data(), size), Reg::Result::FileNotFound);
    QCOMPARE(buffer, QByteArray(8, '\0'));
    registry.closeKey(key);
}

void tst_RegistryExport::unknownHandlesAreRefused() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"A\"=\"abc\"\r\n"));
    ExportFileRegistry registry(path);

    Reg::Key key = 0;
    // A parent handle that the registry does not recognise is refused.
    QCOMPARE(registry.openKey(0x80000001, kTestKey, 0, Reg::Access::Read, key),
             Reg::Result::InvalidHandle);
    QCOMPARE(registry.openKey(Reg::kLocalMachine, kTestKey, 0, Reg::Access::Read, key),
             Reg::Result::Success);
    // Once closed, the same number is stale. Queries and a second close are refused, and so is
    // closing zero.
    QCOMPARE(registry.closeKey(key), Reg::Result::Success);

    QByteArray buffer(8, '\0');
    quint32 size = 8;
    quint32 type = 0;
    QCOMPARE(registry.queryValue(key, "A", type, buffer.data(), size), Reg::Result::InvalidHandle);
    QCOMPARE(registry.closeKey(key), Reg::Result::InvalidHandle);
    QCOMPARE(registry.closeKey(0), Reg::Result::InvalidHandle);
}

void tst_RegistryExport::opensBelowAnOpenKey() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Inner]\r\n\"A\"=\"abc\"\r\n"));
    ExportFileRegistry registry(path);

    Reg::Key outer = 0;
    Reg::Key inner = 0;
    QCOMPARE(registry.openKey(Reg::kLocalMachine, "SOFTWARE", 0, Reg::Access::Read, outer),
             Reg::Result::Success);
    // A relative path below an open key resolves against that key, ignoring case, and gets a
    // handle of its own.
    QCOMPARE(registry.openKey(outer, "test\\inner", 0, Reg::Access::Read, inner),
             Reg::Result::Success);
    QVERIFY(inner != outer);
    QByteArray buffer(8, '\0');
    quint32 size = 8;
    quint32 type = 0;
    QCOMPARE(registry.queryValue(inner, "A", type, buffer.data(), size), Reg::Result::Success);
    QCOMPARE(buffer.left(4), QByteArray("abc\0", 4));
    QCOMPARE(registry.closeKey(inner), Reg::Result::Success);
    QCOMPARE(registry.closeKey(outer), Reg::Result::Success);
}

void tst_RegistryExport::eachOpenReadsTheFileAnew() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    // Creating the registry does not need the file. The first open simply reports the key missing.
    ExportFileRegistry registry(path);
    QCOMPARE(registry.filePath(), path);

    Reg::Key key = 0;
    QCOMPARE(registry.openKey(Reg::kLocalMachine, kTestKey, 0, Reg::Access::Read, key),
             Reg::Result::FileNotFound);

    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"A\"=\"old\"\r\n"));
    Reg::Key first = 0;
    QCOMPARE(registry.openKey(Reg::kLocalMachine, kTestKey, 0, Reg::Access::Read, first),
             Reg::Result::Success);

    // Rewriting the file while first is open must not change what first sees. Only second reads
    // the new text.
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"A\"=\"new\"\r\n"));
    Reg::Key second = 0;
    QCOMPARE(registry.openKey(Reg::kLocalMachine, kTestKey, 0, Reg::Access::Read, second),
             Reg::Result::Success);

    // An open key keeps what the file held when it was opened.
    const auto read = [&](Reg::Key handle) {
        QByteArray buffer(8, '\0');
        quint32 size = 8;
        quint32 type = 0;
        registry.queryValue(handle, "A", type, buffer.data(), size);
        // The constructor from constData stops at the first zero, which drops the terminator so
        // the result compares with plain text.
        return QByteArray(buffer.constData());
    };
    QCOMPARE(read(first), QByteArray("old"));
    QCOMPARE(read(second), QByteArray("new"));
    registry.closeKey(first);
    registry.closeKey(second);

    // Once the file is removed, the next open fails again, so nothing carries over between opens.
    QVERIFY(QFile::remove(path));
    QCOMPARE(registry.openKey(Reg::kLocalMachine, kTestKey, 0, Reg::Access::Read, key),
             Reg::Result::FileNotFound);
}

void tst_RegistryExport::readsTheKeysBeforeAFault() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\Before]\r\n\"A\"=\"1\"\r\n"
                             "\"B\"=\"unterminated\r\n[HKEY_LOCAL_MACHINE\\After]\r\n"));
    ExportFileRegistry registry(path);
    Reg::Key key = 0;
    QCOMPARE(registry.openKey(Reg::kLocalMachine, "After", 0, Reg::Access::Read, key),
             Reg::Result::FileNotFound);
    QCOMPARE(registry.openKey(Reg::kLocalMachine, "Before", 0, Reg::Access::Read, key),
             Reg::Result::Success);
    QByteArray buffer(8, '\0');
    quint32 size = 8;
    quint32 type = 0;
    QCOMPARE(registry.queryValue(key, "A", type, buffer.data(), size), Reg::Result::Success);
    QCOMPARE(registry.queryValue(key, "B", type, buffer.data(), size), Reg::Result::FileNotFound);
    registry.closeKey(key);
}

void tst_RegistryExport::keysAsDeepAsTheRegistryAllowsAreRead() {
    // A path of 512 names below the root, the deepest accepted, parses with no fault.
    const RegistryExport parsed =
        RegistryExport::parse(version4("[" + deepPath(512) + "]\r\n\"X\"=\"1\"\r\n"));
    QCOMPARE(parsed.faultLine(), 0);
    // The lookup path repeats the 512 names without the root: the first name with no separator,
    // then 511 more.
    QString path = QStringLiteral("a");
    for (int level = 1; level < 512; ++level)
        path += QStringLiteral("\\a");
    const RegistryKey* deepest = parsed.localMachine()->find(path);
    QVERIFY(deepest);
    QCOMPARE(deepest->valueNames(), QStringList{"X"});
}

void tst_RegistryExport::deepTreesAreBuiltSearchedAndDestroyed() {
    // The tree is built straight through RegistryKey, so the parser's depth limit does not apply.
    // Building, finding, removing and destroying must each cope with 200000 levels.
    const QStringList names(kDeepLevels, QStringLiteral("a"));
    auto root = std::make_unique<RegistryKey>();
    // create makes every missing key along names and returns the deepest one, where X is set.
    root->create(names).setValue(QStringLiteral("X"), {Reg::Type::Sz, sz("1")});
    QVERIFY(root->find(names.join(QLatin1Char('\\'))));
    QVERIFY(root->find(names.join(QLatin1Char('\\')))->value(QStringLiteral("X")));

    // Removing the key below the root takes the whole deep tree with it.
    root->create({QStringLiteral("b")});
    // remove takes names relative to this key. Removing a frees its whole chain and leaves the
    // sibling b.
    root->remove({QStringLiteral("a")});
    QCOMPARE(root->subKeyNames(), QStringList{"b"});

    // A second deep chain is built only so that reset frees it, whose destructor must cope with
    // the depth.
    root->create(names);
    root.reset();
    QVERIFY(!root);
}

void tst_RegistryExport::aFileOverTheSizeLimitReadsAsMalformed_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("faultLine");
    QTest::addColumn<bool>("keyRead");
    // The key on lines 3 and 4, then zero bytes up to the size: a line of no known kind.
    QTest::newRow("at the limit") << RegistryExport::kMaxFileBytes << 5 << true;
    QTest::newRow("over the limit") << RegistryExport::kMaxFileBytes + 1 << 1 << false;
}

void tst_RegistryExport::aFileOverTheSizeLimitReadsAsMalformed() {
    QFETCH(qint64, size);
    QFETCH(int, faultLine);
    QFETCH(bool, keyRead);
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.reg"));
    writeFile(path, version4("[HKEY_LOCAL_MACHINE\\A]\r\n\"X\"=\"1\"\r\n"));
    // QFile::resize pads the written text with zero bytes up to the chosen size.
    QVERIFY(QFile::resize(path, size));

    const RegistryExport read = RegistryExport::read(path);
    QCOMPARE(read.faultLine(), faultLine);
    QCOMPARE(bool(findValue(read, QStringLiteral("A"), QStringLiteral("X"))), keyRead);
}

QTEST_GUILESS_MAIN(tst_RegistryExport)
#include "tst_registryexport.moc"
