#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class VirtualDisplay;

// A copy of the built program folder (the executable with its data files) in a temporary
// folder, with the agree.dat that ships, and the real executable started from there as a
// separate process. A program still running when the object goes is killed.
class InstalledProgram {
public:
    InstalledProgram();
    ~InstalledProgram();

    InstalledProgram(const InstalledProgram&) = delete;
    InstalledProgram& operator=(const InstalledProgram&) = delete;

    // Empty once the folder is in place; otherwise what went wrong.
    QString failure() const { return m_failure; }

    QString folder() const { return m_folder.path(); }
    // Where the program runs from: a folder of its own, apart from its program folder.
    QString workingFolder() const { return m_workingFolder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    void remove(const QString& name) const;

    // Starts the executable on the display, from a working folder of its own, so that it
    // finds its files beside itself and nowhere else.
    void start(const VirtualDisplay& display);
    // Starts it with the given environment alone, such as one that names no display.
    void start(const QProcessEnvironment& environment);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the program to end by itself; false if it is still running at the deadline.
    bool waitForExit();
    bool exitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    int exitCode() const { return m_process.exitCode(); }
    // Ends a program that is still running, as a test's clean-up does.
    void stop();
    // What the program wrote on its error channel, for a failure's message.
    QString errorOutput();

private:
    QString m_failure;
    QTemporaryDir m_folder;
    QTemporaryDir m_workingFolder;
    QProcess m_process;
    QByteArray m_errorOutput;
};
