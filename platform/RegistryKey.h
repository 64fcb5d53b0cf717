#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <memory>

// One registry value: its type code and its data as the 8-bit calls return them.
struct RegistryValue {
    quint32 type = 0;
    QByteArray data;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// A key of a registry tree with its values and sub-keys. Names of keys and values are
// matched with letter case ignored, as the registry does.
class RegistryKey {
public:
    RegistryKey() = default;
    // Takes the tree apart level by level, so that a key nested any depth deep is destroyed
    // without one stack frame per level.
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // The key at the backslash-separated path below this one (the empty path is this
    // key), or nullptr when it is not there.
    const RegistryKey* find(QStringView path) const;
    // The key at the path, created with any missing keys on the way.
    RegistryKey& create(const QStringList& names);
    // Removes the key at the path with everything below it.
    void remove(const QStringList& names);

    const RegistryValue* value(QStringView name) const;
    void setValue(const QString& name, RegistryValue value);
    void removeValue(const QString& name);

    // Names as they were first written, in the order of their folded forms.
    QStringList subKeyNames() const;
    QStringList valueNames() const;

private:
    struct Child {
        QString name;
        std::unique_ptr<RegistryKey> key;
    };
    struct NamedValue {
        QString name;
        RegistryValue value;
    };

    std::map<QString, Child> m_subKeys;
    std::map<QString, NamedValue> m_values;
};
