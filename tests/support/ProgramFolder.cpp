/*
 * Points AppInfo's program folder at a fresh temporary folder while the object lives and restores
 * the earlier one when it is destroyed. The file helpers resolve names inside that folder and
 * ignore failures to open, copy or remove.
 */
#include "ProgramFolder.h"

#include "app/AppInfo.h"

#include <QDir>
#include <QFile>

ProgramFolder::ProgramFolder()
    : m_previousFolder(AppInfo::programFolder()) {
    AppInfo::setProgramFolder(m_dir.path());
}

ProgramFolder::~ProgramFolder() {
    // Read-only files or folders left by a test must not keep the folder from going away.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only files at the top level of the folder, hidden ones included, are listed and made
    // writable again.
    const QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        QFile::setPermissions(filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    // Runs in the destructor body, before m_dir's own destructor deletes the folder.
    AppInfo::setProgramFolder(m_previousFolder);
}

void ProgramFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile file(filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray ProgramFolder::read(const QString& name) const {
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ProgramFolder::exists(const QString& name) const {
    return QFile::exists(filePath(name));
}

void ProgramFolder::remove(const QString& name) const {
    QFile::remove(filePath(name));
}

void ProgramFolder::copyShipped(const QString& name) const {
    // QFile::copy does not overwrite an existing file, so any earlier copy goes first; the new
    // copy is then made owner-writable for tests to change.
    QFile::remove(filePath(name));
    QFile::copy(QStringLiteral(GLEANERY_DATA_DIR "/") + name, filePath(name));
    QFile::setPermissions(filePath(name), QFile::ReadOwner | QFile::WriteOwner);
}

void ProgramFolder::copyAllShipped() const {
    const QStringList names = QDir(QStringLiteral(GLEANERY_DATA_DIR)).entryList(QDir::Files);
    for (const QString& name : names)
        copyShipped(name);
}
