#pragma once

#include "platform/RegistryKey.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The text that the registry editor exports: a header line ("REGEDIT4" or "Windows
// Registry Editor Version 5.00"), [key] sections and "name"=data lines. Only the keys
// under HKEY_LOCAL_MACHINE are kept.
class RegistryExport {
public:
    // A larger file reads as malformed at its first line, so that reading it cannot take all
    // memory; the keys the game reads fit in a few hundred bytes.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // Reads the file's bytes: UTF-16 with its byte-order mark, UTF-8, or 8-bit text. A file
    // without a known header reads as no keys. Reading stops at the first line that does
    // not follow the format, keeping every key and value before that line; a key path more
    // than 512 keys deep, as the registry allows, is such a line.
    static RegistryExport parse(const QByteArray& bytes);

    // Reads the file at the path; a missing or unreadable file, or anything but a regular
    // file once links are followed, reads as no keys. Reading never waits on a writer.
    static RegistryExport read(const QString& path);

    std::shared_ptr<const RegistryKey> localMachine() const { return m_localMachine; }

    // 0 when the whole text was read; otherwise the line, from 1, where reading stopped.
    int faultLine() const { return m_faultLine; }

private:
    RegistryExport();

    std::shared_ptr<RegistryKey> m_localMachine;
    int m_faultLine = 0;
};
