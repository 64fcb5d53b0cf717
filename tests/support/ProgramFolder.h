#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary program folder, made AppInfo's for the fixture's lifetime.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    void remove(const QString& name) const;

    // Copies a file that ships in data/ into the folder.
    void copyShipped(const QString& name) const;
    // Copies everything that ships in data/.
    void copyAllShipped() const;

private:
    QTemporaryDir m_dir;
    QString m_previousFolder;
};
