#pragma once

#include <QByteArray>
#include <QString>

class Shell {
public:
    virtual ~Shell() = default;

    // Hands a document or web address to the desktop's default handler, as the user's
    // shell would open it. The result is the handler's own; callers may ignore it.
    virtual bool openDocument(const QByteArray& address) = 0;

    // Starts the program file at exactly this path, with no shell and no splitting into
    // words, and returns at once. Raises a RuntimeError when it cannot be started.
    virtual void startProgram(const QString& path) = 0;

    // The file-existence test: the name of the regular, not hidden file at the path, or
    // the empty text when there is none. Raises a RuntimeError for a malformed path.
    virtual QString existingFileName(const QString& path) = 0;
};
