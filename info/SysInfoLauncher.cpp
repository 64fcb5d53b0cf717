#include "info/SysInfoLauncher.h"

#include "platform/EightBitText.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/Registry.h"
#include "platform/RuntimeError.h"
#include "platform/Shell.h"

#include <QByteArray>

namespace {

const QString kToolKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kToolValue = QStringLiteral("PATH");
const QString kFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kFolderValue = QStringLiteral("MSINFO");
const QString kToolFile = QStringLiteral("\\MSINFO32.EXE");
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

constexpr quint32 kOpenOptions = 0;
// Read rights only: the launcher reads, and asking for more is refused to ordinary users.
constexpr quint32 kOpenAccess = Reg::Access::Read;
constexpr quint32 kBufferSize = 1024;
constexpr int kDwordBytes = 4;

// Closes the key when the look-up leaves, an error included.
class KeyCloser {
public:
    KeyCloser(Registry& registry, Reg::Key key)
        : m_registry(registry)
        , m_key(key) {}
    ~KeyCloser() { m_registry.closeKey(m_key); }
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;

private:
    Registry& m_registry;
    Reg::Key m_key;
};

quint32 littleEndianNumber(const QByteArray& bytes) {
    quint32 number = 0;
    for (int i = kDwordBytes - 1; i >= 0; --i)
        number = number << 8 | quint8(bytes.at(i));
    return number;
}

// Both look-ups in turn; true once the tool has been started. Errors pass to the caller.
bool startTool() {
    QString SysInfoPath;
    if (!SysInfoLauncher::GetKeyValue(Reg::kLocalMachine, kToolKey, kToolValue, SysInfoPath)) {
        if (!SysInfoLauncher::GetKeyValue(Reg::kLocalMachine, kFolderKey, kFolderValue,
                                          SysInfoPath))
            return false;
        if (Platform::shell().existingFileName(SysInfoPath + kToolFile).isEmpty())
            return false;
        SysInfoPath += kToolFile;
    }
    Platform::shell().startProgram(SysInfoPath);
    return true;
}

} // namespace

// The one place that catches errors: whatever fails on the way, the user sees one message.
void SysInfoLauncher::StartSysInfo() {
    bool started = false;
    try {
        started = startTool();
    } catch (...) {
    }
    if (!started)
        Platform::messages().show(kUnavailable);
}

bool SysInfoLauncher::GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                                  QString& KeyVal) {
    // Without a registry service there are no keys to open.
    Registry* registry = Platform::services().registry;
    Reg::Key hKey = 0;
    if (!registry || registry->openKey(KeyRoot, EightBitText::encode(KeyName), kOpenOptions,
                                       kOpenAccess, hKey) != Reg::Result::Success) {
        KeyVal.clear();
        return false;
    }
    const KeyCloser closer(*registry, hKey);

    QByteArray tmpVal(kBufferSize, '\0');
    quint32 KeyValSize = kBufferSize;
    quint32 KeyValType = 0;
    if (registry->queryValue(hKey, EightBitText::encode(SubKeyRef), KeyValType, tmpVal.data(),
                             KeyValSize) != Reg::Result::Success) {
        KeyVal.clear();
        return false;
    }

    const qsizetype end = tmpVal.indexOf('\0');
    if (end < 0)
        throw RuntimeError(QStringLiteral("Value holds no end of text"), SubKeyRef);
    const QByteArray text = tmpVal.left(end);

    if (KeyValType == Reg::Type::Sz)
        KeyVal = EightBitText::decode(text);
    else if (KeyValType == Reg::Type::Dword)
        KeyVal = QString::number(littleEndianNumber(tmpVal));
    return true;
}
