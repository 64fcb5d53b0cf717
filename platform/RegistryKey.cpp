/*
 * Holds a registry tree in maps keyed by case-folded names, each entry keeping its name as first
 * written. Lookup, creation and removal fold each name before searching, so paths in different
 * cases reach the same key. The destructor takes nested keys apart through an explicit list
 * instead of recursion.
 */
#include "platform/RegistryKey.h"

#include <vector>

namespace {
QString folded(QStringView name) {
    return name.toString().toCaseFolded();
}
} // namespace

RegistryKey::~RegistryKey() {
    std::vector<std::unique_ptr<RegistryKey>> pending;
    const auto takeSubKeys = [&pending](RegistryKey& key) {
        for (auto& [foldedName, child] : key.m_subKeys)
            pending.push_back(std::move(child.key));
        key.m_subKeys.clear();
    };
    takeSubKeys(*this);
    while (!pending.empty()) {
        std::unique_ptr<RegistryKey> key = std::move(pending.back());
        pending.pop_back();
        // Its sub-keys move to the list first, so its own destruction recurses no further.
        takeSubKeys(*key);
    }
}

const RegistryKey* RegistryKey::find(QStringView path) const {
    if (path.isEmpty())
        return this;
    const RegistryKey* key = this;
    for (QStringView name : path.split(QLatin1Char('\\'))) {
        const auto found = key->m_subKeys.find(folded(name));
        // An empty name, as from a doubled or trailing backslash, finds nothing.
        if (name.isEmpty() || found == key->m_subKeys.end())
            return nullptr;
        key = found->second.key.get();
    }
    return key;
}

RegistryKey& RegistryKey::create(const QStringList& names) {
    RegistryKey* key = this;
    for (const QString& name : names) {
        // operator[] adds an empty entry for a new name and the first spelling stays: create
        // "Soft" then "SOFT" gives one key named Soft. An empty list returns this key.
        Child& child = key->m_subKeys[folded(name)];
        if (!child.key) {
            child.name = name;
            child.key = std::make_unique<RegistryKey>();
        }
        key = child.key.get();
    }
    return *key;
}

void RegistryKey::remove(const QStringList& names) {
    if (names.isEmpty())
        return;
    RegistryKey* key = this;
    // Walks only to the parent, and a missing key on the way leaves the tree unchanged. Erasing
    // the last name destroys its subtree through the iterative destructor.
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        const auto found = key->m_subKeys.find(folded(names.at(i)));
        if (found == key->m_subKeys.end())
            return;
        key = found->second.key.get();
    }
    key->m_subKeys.erase(folded(names.last()));
}

const RegistryValue* RegistryKey::value(QStringView name) const {
    const auto found = m_values.find(folded(name));
    return found == m_values.end() ? nullptr : &found->second.value;
}

void RegistryKey::setValue(const QString& name, RegistryValue value) {
    // Setting a value again under another case keeps its first name but takes the new data.
    const auto [entry, added] = m_values.try_emplace(folded(name));
    if (added)
        entry->second.name = name;
    entry->second.value = std::move(value);
}

void RegistryKey::removeValue(const QString& name) {
    m_values.erase(folded(name));
}

QStringList RegistryKey::subKeyNames() const {
    QStringList names;
    for (const auto& [foldedName, child] : m_subKeys)
        names << child.name;
    return names;
}

QStringList RegistryKey::valueNames() const {
    QStringList names;
    for (const auto& [foldedName, entry] : m_values)
        names << entry.name;
    return names;
}
