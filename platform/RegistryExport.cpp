/*
 * Turns the bytes of a registry editor export into a RegistryKey tree for HKEY_LOCAL_MACHINE.
 * decodeFile picks the text encoding from a byte-order mark. Parser then splits the text into
 * lines, checks the header and walks the lines in order, carrying the current section and key from
 * one line to the next. A hex value may take in following lines by advancing the shared line
 * index. parse hands the parser the result's own tree and stores the line where reading stopped,
 * while read opens only regular files and checks the size before reading.
 */
#include "platform/RegistryExport.h"

#include "platform/EightBitText.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace {

const QLatin1String kVersion4Header("REGEDIT4");
const QLatin1String kVersion5Header("Windows Registry Editor Version 5.00");
const QLatin1String kLocalMachineRoot("HKEY_LOCAL_MACHINE");
const QLatin1String kDwordPrefix("dword:");
const QLatin1String kHexPrefix("hex");
constexpr qsizetype kMaxHexDigits = 8;
constexpr qsizetype kMaxByteDigits = 2;
// A key path deeper than the registry itself allows reads as malformed.
constexpr qsizetype kMaxKeyDepth = 512;

QString decodeUtf16(QByteArrayView bytes) {
    // Little-endian, with no byte-order mark expected: callers either strip the mark or pass raw
    // value bytes.
    QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    return utf16.decode(bytes);
}

QString decodeFile(const QByteArray& bytes) {
    // The UTF-16 little-endian mark FF FE or the UTF-8 mark is dropped before decoding; any other
    // text is taken as 8-bit.
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    return EightBitText::decode(bytes);
}

int hexDigit(QChar c) {
    const char16_t code = c.unicode();
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    if (code >= u'a' && code <= u'f')
        return code - u'a' + 10;
    if (code >= u'A' && code <= u'F')
        return code - u'A' + 10;
    return -1;
}

// Reads 1 to maxDigits hex digits, most significant first; with at most 8 digits a quint32 cannot
// overflow. Example: "2a" gives 0x2, then 0x2a = 42, while "" or "0x2a" give nullopt.
std::optional<quint32> hexNumber(QStringView digits, qsizetype maxDigits) {
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    quint32 number = 0;
    for (QChar digit : digits) {
        const int nibble = hexDigit(digit);
        if (nibble < 0)
            return std::nullopt;
        number = number << 4 | quint32(nibble);
    }
    return number;
}

// A quoted text at pos, with the escapes \\ and \"; pos moves past the closing quote.
std::optional<QString> readQuoted(QStringView line, qsizetype& pos) {
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return std::nullopt;
    QString text(QLatin1String(""));
    // An escape takes the character after the backslash as it is. Only a backslash or a quote may
    // follow it, and a line that ends inside the text fails. Example: "a\"b" at pos 0 yields a"b,
    // with pos just past the final quote.
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return text;
        }
        if (c == QLatin1Char('\\')) {
            if (++pos == line.size())
                return std::nullopt;
            c = line[pos];
            if (c != QLatin1Char('\\') && c != QLatin1Char('"'))
                return std::nullopt;
        }
        text += c;
    }
    return std::nullopt;
}

// An empty list is zero bytes. Otherwise each comma-separated item must be one or two hex digits,
// so "01, ff" gives 01 FF, and "01,,02" or "100" fail.
std::optional<QByteArray> readHexList(QStringView list) {
    QByteArray bytes;
    list = list.trimmed();
    if (list.isEmpty())
        return bytes;
    for (QStringView item : list.split(QLatin1Char(','))) {
        const std::optional<quint32> byte = hexNumber(item.trimmed(), kMaxByteDigits);
        if (!byte)
            return std::nullopt;
        bytes.append(char(*byte));
    }
    return bytes;
}

bool isTextType(quint32 type) {
    return type == Reg::Type::Sz || type == Reg::Type::ExpandSz || type == Reg::Type::MultiSz;
}

// Reads m_lines once. m_index is the current line, and readHexData advances it over continuation
// lines so that run resumes after them.
class Parser {
public:
    Parser(const QString& text, RegistryKey& localMachine)
        : m_lines(text.split(QLatin1Char('\n')))
        , m_localMachine(localMachine) {
        // Lines are split at LF; a CR before it is cut so that CR LF files split the same way.
        for (QString& line : m_lines)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
    }

    // Returns 0, or the line where reading stopped.
    int run() {
        if (!readHeader())
            return m_index + 1;
        for (++m_index; m_index < m_lines.size(); ++m_index) {
            // Blank lines and lines starting with a semicolon are comments.
            const QString line = m_lines.at(m_index).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            // A value continued over several lines is faulty at the line where it begins.
            const qsizetype start = m_index;
            if (!readLine(line))
                return start + 1;
        }
        return 0;
    }

private:
    enum class Section { None, LocalMachine, OtherRoot, Deleted };

    bool readHeader() {
        for (m_index = 0; m_index < m_lines.size(); ++m_index) {
            const QString line = m_lines.at(m_index).trimmed();
            if (line.isEmpty())
                continue;
            // 8-bit texts in version 5 files are written as UTF-16 bytes.
            m_utf16Texts = line == kVersion5Header;
            return m_utf16Texts || line == kVersion4Header;
        }
        m_index = 0;
        return false;
    }

    bool readLine(const QString& line) {
        if (line.startsWith(QLatin1Char('[')))
            return readSection(line);
        // Inside a deleted key's section every other line is skipped unchecked, including
        // continuation lines of its values.
        if (m_section == Section::Deleted)
            return true;
        // A value line before any section fails; under another root it is still checked but not
        // stored.
        if (m_section != Section::None &&
            (line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('@'))))
            return readValue(line);
        return false;
    }

    bool readSection(const QString& line) {
        if (!line.endsWith(QLatin1Char(']')))
            return false;
        // The brackets are stripped and a leading minus marks a deletion; "[]" leaves one empty
        // name and fails.
        QStringView path = QStringView(line).sliced(1, line.size() - 2);
        const bool deletion = path.startsWith(QLatin1Char('-'));
        if (deletion)
            path = path.sliced(1);
        QStringList names;
        for (QStringView name : path.split(QLatin1Char('\\'))) {
            // The root comes first, then at most kMaxKeyDepth keys below it.
            if (name.isEmpty() || names.size() > kMaxKeyDepth)
                return false;
            names << name.toString();
        }
        // The root is matched in any case and then taken out, so names is the path below it;
        // [HKEY_LOCAL_MACHINE] alone selects the root key itself.
        const bool localMachine =
            names.takeFirst().compare(kLocalMachineRoot, Qt::CaseInsensitive) == 0;
        if (deletion) {
            // A deletion under another root still opens a deleted section, so its lines are
            // skipped.
            if (localMachine)
                m_localMachine.remove(names);
            m_section = Section::Deleted;
        } else if (localMachine) {
            m_key = &m_localMachine.create(names);
            m_section = Section::LocalMachine;
        } else {
            m_section = Section::OtherRoot;
        }
        return true;
    }

    bool readValue(const QString& line) {
        qsizetype pos = 0;
        QString name(QLatin1String(""));
        // @ is the key's default value, stored under the empty name.
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (std::optional<QString> quoted = readQuoted(line, pos)) {
            name = *quoted;
        } else {
            return false;
        }
        const QStringView rest = QStringView(line).sliced(pos).trimmed();
        if (!rest.startsWith(QLatin1Char('=')))
            return false;
        const QStringView data = rest.sliced(1).trimmed();
        // A lone dash removes the value instead of setting it.
        if (data == QLatin1String("-")) {
            if (m_section == Section::LocalMachine)
                m_key->removeValue(name);
            return true;
        }
        const std::optional<RegistryValue> value = readData(data);
        if (!value)
            return false;
        // m_key is set by readSection whenever the section is LocalMachine.
        if (m_section == Section::LocalMachine)
            m_key->setValue(name, *value);
        return true;
    }

    std::optional<RegistryValue> readData(QStringView data) {
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype pos = 0;
            const std::optional<QString> text = readQuoted(data, pos);
            // The closing quote must end the data; the text is stored as 8-bit bytes plus a
            // terminating NUL.
            if (!text || pos != data.size())
                return std::nullopt;
            return RegistryValue{Reg::Type::Sz, EightBitText::encode(*text) + '\0'};
        }
        if (data.startsWith(kDwordPrefix, Qt::CaseInsensitive)) {
            const std::optional<quint32> number =
                hexNumber(data.sliced(kDwordPrefix.size()), kMaxHexDigits);
            if (!number)
                return std::nullopt;
            QByteArray bytes;
            // Stored little-endian: dword:12345678 gives the bytes 78 56 34 12.
            for (int shift = 0; shift < 32; shift += 8)
                bytes.append(char(*number >> shift & 0xFF));
            return RegistryValue{Reg::Type::Dword, bytes};
        }
        if (data.startsWith(kHexPrefix, Qt::CaseInsensitive))
            return readHexData(data.sliced(kHexPrefix.size()));
        return std::nullopt;
    }

    // After "hex": ":" for raw bytes, or "(N):" for type N; the list may go on over
    // further lines, each line but the last ending in a backslash.
    std::optional<RegistryValue> readHexData(QStringView data) {
        quint32 type = Reg::Type::Binary;
        if (data.startsWith(QLatin1Char('('))) {
            const qsizetype close = data.indexOf(QLatin1Char(')'));
            if (close < 0)
                return std::nullopt;
            // The type code is hex too: hex(7): gives type 7 and hex(a): type 10.
            const std::optional<quint32> code = hexNumber(data.sliced(1, close - 1), kMaxHexDigits);
            if (!code)
                return std::nullopt;
            type = *code;
            data = data.sliced(close + 1);
        }
        if (!data.startsWith(QLatin1Char(':')))
            return std::nullopt;
        QString list = data.sliced(1).toString();
        // Each trailing backslash pulls in the next line. A file that ends on one fails, and run
        // reports the fault at the value's first line.
        while (list.endsWith(QLatin1Char('\\'))) {
            list.chop(1);
            if (++m_index == m_lines.size())
                return std::nullopt;
            list += m_lines.at(m_index).trimmed();
        }
        std::optional<QByteArray> bytes = readHexList(list);
        if (!bytes)
            return std::nullopt;
        // Version 5 writes text types as UTF-16 bytes; they are decoded and stored as 8-bit bytes,
        // as quoted texts are.
        if (m_utf16Texts && isTextType(type))
            *bytes = EightBitText::encode(decodeUtf16(*bytes));
        return RegistryValue{type, *bytes};
    }

    QStringList m_lines;
    qsizetype m_index = 0;
    RegistryKey& m_localMachine;
    RegistryKey* m_key = nullptr;
    Section m_section = Section::None;
    bool m_utf16Texts = false;
};

} // namespace

RegistryExport::RegistryExport()
    : m_localMachine(std::make_shared<RegistryKey>()) {}

RegistryExport RegistryExport::parse(const QByteArray& bytes) {
    RegistryExport result;
    // The parser writes straight into the result's tree, so keys read before a fault stay in the
    // result.
    Parser parser(decodeFile(bytes), *result.m_localMachine);
    result.m_faultLine = parser.run();
    return result;
}

RegistryExport RegistryExport::read(const QString& path) {
    QFile file;
    if (RegularFile::openForReading(path, file) != RegularFile::Status::Opened)
        return RegistryExport();
    const qint64 size = file.size();
    // A file that is too large is not read at all.
    if (size > kMaxFileBytes) {
        RegistryExport tooLarge;
        tooLarge.m_faultLine = 1;
        return tooLarge;
    }
    // A file that grows while it is read is read up to the size it had.
    return parse(file.read(size));
}
