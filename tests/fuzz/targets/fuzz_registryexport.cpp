// The registry export reader and the key look-ups of the System Information launcher: the
// file is parsed, its whole key tree walked, and both values read through the registry
// calls with the launcher's 1024-byte buffer.
#include "MemoryFile.h"

#include "platform/ExportFileRegistry.h"
#include "platform/Registry.h"
#include "platform/RegistryExport.h"
#include "platform/RegistryKey.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr quint32 kLauncherMask = 0x2003F;
constexpr quint32 kBufferSize = 1024;

struct LookUp {
    const char* key;
    const char* value;
};
constexpr std::array<LookUp, 2> kLookUps{{
    {"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"},
    {"SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"},
}};

// Visits every key and value without recursion, checking that each name finds its own entry.
void walk(const RegistryKey& root) {
    std::vector<const RegistryKey*> pending{&root};
    while (!pending.empty()) {
        const RegistryKey* key = pending.back();
        pending.pop_back();
        for (const QString& name : key->valueNames()) {
            if (!key->value(name))
                std::abort();
        }
        for (const QString& name : key->subKeyNames()) {
            const RegistryKey* child = key->find(name);
            if (!child)
                std::abort();
            pending.push_back(child);
        }
    }
}

void readThroughTheRegistryCalls(const QString& path) {
    ExportFileRegistry registry(path);
    for (const LookUp& lookUp : kLookUps) {
        Reg::Key key = 0;
        registry.openKey(Reg::kLocalMachine, lookUp.key, 0, kLauncherMask, key);
        if (registry.openKey(Reg::kLocalMachine, lookUp.key, 0, Reg::Access::Read, key) !=
            Reg::Result::Success)
            continue;
        std::array<char, kBufferSize> buffer{};
        quint32 type = 0;
        quint32 size = kBufferSize;
        if (registry.queryValue(key, lookUp.value, type, buffer.data(), size) ==
                Reg::Result::Success &&
            size > kBufferSize)
            std::abort();
        registry.closeKey(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RegistryExport parsed = RegistryExport::parse(bytes);
    walk(*parsed.localMachine());
    for (const LookUp& lookUp : kLookUps) {
        if (const RegistryKey* key = parsed.localMachine()->find(QString::fromLatin1(lookUp.key)))
            key->value(QString::fromLatin1(lookUp.value));
    }

    static MemoryFile file;
    if (file.isValid() && file.fill(data, size))
        readThroughTheRegistryCalls(file.path());
    return 0;
}
