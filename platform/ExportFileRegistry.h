#pragma once

#include "platform/Registry.h"
#include "platform/RegistryKey.h"

#include <QString>

#include <map>
#include <memory>

// HKEY_LOCAL_MACHINE read from a registry export file. Each open of a key under the root
// reads the file anew, so a changed file counts from the next open; no file means no
// keys. The registry is read-only: an open that asks for any right beyond read access is
// refused, as the platform refuses an ordinary user on that root.
class ExportFileRegistry : public Registry {
public:
    explicit ExportFileRegistry(QString filePath);

    const QString& filePath() const { return m_filePath; }

    Reg::Status openKey(Reg::Key root, const QByteArray& subKey, quint32 options, quint32 access,
                        Reg::Key& key) override;
    Reg::Status queryValue(Reg::Key key, const QByteArray& valueName, quint32& type, char* data,
                           quint32& size) override;
    Reg::Status closeKey(Reg::Key key) override;

private:
    struct OpenKey {
        // Keeps the tree that key belongs to alive while the handle is open.
        std::shared_ptr<const RegistryKey> tree;
        const RegistryKey* key = nullptr;
        quint32 access = 0;
    };

    // The key a handle stands for, or an empty one for an unknown handle.
    OpenKey resolve(Reg::Key handle) const;

    QString m_filePath;
    std::map<Reg::Key, OpenKey> m_open;
    Reg::Key m_nextHandle;
};
