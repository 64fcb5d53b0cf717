/*
 * Serves read-only registry lookups from an export file. openKey finds a subkey under a resolved
 * handle and hands out a new handle mapping to that key and the tree holding it; queryValue and
 * closeKey resolve it again. The local-machine root is never stored, so each use of it rereads the
 * file.
 */
#include "platform/ExportFileRegistry.h"

#include "platform/EightBitText.h"
#include "platform/RegistryExport.h"

#include <cstring>

namespace {
// Handles of opened keys count up from here in steps of 4, clear of the predefined roots.
constexpr Reg::Key kFirstHandle = 0x100;
constexpr Reg::Key kHandleStep = 4;
constexpr Reg::Key kLastHandle = 0x7FFFFFFC;
} // namespace

ExportFileRegistry::ExportFileRegistry(QString filePath)
    : m_filePath(std::move(filePath))
    , m_nextHandle(kFirstHandle) {}

ExportFileRegistry::OpenKey ExportFileRegistry::resolve(Reg::Key handle) const {
    if (handle == Reg::kLocalMachine) {
        const std::shared_ptr<const RegistryKey> tree =
            RegistryExport::read(m_filePath).localMachine();
        return {tree, tree.get(), Reg::Access::Read};
    }
    const auto found = m_open.find(handle);
    return found == m_open.end() ? OpenKey() : found->second;
}

Reg::Status ExportFileRegistry::openKey(Reg::Key root, const QByteArray& subKey, quint32,
                                        quint32 access, Reg::Key& key) {
    // Zeroed first, so that a failed open leaves no stale handle in the caller's variable.
    key = 0;
    const OpenKey base = resolve(root);
    if (!base.key)
        return Reg::Result::InvalidHandle;
    const RegistryKey* found = base.key->find(EightBitText::decode(subKey));
    if (!found)
        return Reg::Result::FileNotFound;
    // Checked after the lookup, so a missing key reports FileNotFound even when write access is
    // asked for.
    if (access & ~Reg::Access::Read)
        return Reg::Result::AccessDenied;
    Reg::Key handle = 0;
    do {
        handle = m_nextHandle;
        // After kLastHandle the counter wraps to kFirstHandle; the loop skips handles still open.
        m_nextHandle = m_nextHandle < kLastHandle ? m_nextHandle + kHandleStep : kFirstHandle;
    } while (m_open.contains(handle));
    m_open[handle] = {base.tree, found, access};
    key = handle;
    return Reg::Result::Success;
}

Reg::Status ExportFileRegistry::queryValue(Reg::Key key, const QByteArray& valueName, quint32& type,
                                           char* data, quint32& size) {
    const OpenKey open = resolve(key);
    if (!open.key)
        return Reg::Result::InvalidHandle;
    if (!(open.access & Reg::Access::QueryValue))
        return Reg::Result::AccessDenied;
    const RegistryValue* value = open.key->value(EightBitText::decode(valueName));
    if (!value)
        return Reg::Result::FileNotFound;
    type = value->type;
    const auto length = quint32(value->data.size());
    // A buffer too small gets MoreData and the needed size, with nothing copied; a null buffer
    // just learns the size.
    if (data && length > size) {
        size = length;
        return Reg::Result::MoreData;
    }
    if (data)
        std::memcpy(data, value->data.constData(), length);
    size = length;
    return Reg::Result::Success;
}

Reg::Status ExportFileRegistry::closeKey(Reg::Key key) {
    // The root is never stored, so closing it succeeds; an unknown handle gives InvalidHandle.
    if (key == Reg::kLocalMachine)
        return Reg::Result::Success;
    return m_open.erase(key) ? Reg::Result::Success : Reg::Result::InvalidHandle;
}
