/*
 * Sets up a private copy of the built program folder with the shipped agree.dat, and runs the
 * copied executable as a child process. The constructor records the first failure in m_failure and
 * stops there, so a test checks failure() before start(). Both start() overloads run it from a
 * separate working folder, and stop() or the destructor kills it.
 */
#include "InstalledProgram.h"

#include "Deadline.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kExecutable = QStringLiteral("gleanery-hunt");

} // namespace

InstalledProgram::InstalledProgram() {
    if (!m_folder.isValid() || !m_workingFolder.isValid()) {
        m_failure = QStringLiteral("no temporary folder for the program");
        return;
    }
    const QDir built(QStringLiteral(GLEANERY_PROGRAM_DIR));
    // Checked before any copy, so a missing build gives one message naming the path.
    if (!QFileInfo(built.filePath(kExecutable)).isExecutable()) {
        m_failure = QStringLiteral("no built program at ") + built.filePath(kExecutable);
        return;
    }
    // QDir::Files lists only plain files at the top level, so subfolders are not copied.
    for (const QFileInfo& file : built.entryInfoList(QDir::Files)) {
        if (!QFile::copy(file.filePath(), m_folder.filePath(file.fileName()))) {
            m_failure = QStringLiteral("cannot copy ") + file.filePath();
            return;
        }
    }
    // The build folder keeps an acceptance made by hand; a test starts from the shipped file.
    QFile::remove(m_folder.filePath(QStringLiteral("agree.dat")));
    if (!QFile::copy(QStringLiteral(GLEANERY_SHIPPED_DATA_DIR "/agree.dat"),
                     m_folder.filePath(QStringLiteral("agree.dat"))))
        m_failure = QStringLiteral("cannot copy the shipped agree.dat");
}

InstalledProgram::~InstalledProgram() {
    stop();
}

void InstalledProgram::stop() {
    if (!isRunning())
        return;
    // Killed outright, with no chance to save anything; the wait lets QProcess collect its end
    // within kStopMs.
    m_process.kill();
    m_process.waitForFinished(Deadline::kStopMs);
}

QByteArray InstalledProgram::read(const QString& name) const {
    QFile file(filePath(name));
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void InstalledProgram::write(const QString& name, const QByteArray& bytes) const {
    QFile file(filePath(name));
    // Truncate replaces the whole file; a failed open writes nothing and reports nothing.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void InstalledProgram::remove(const QString& name) const {
    QFile::remove(filePath(name));
}

void InstalledProgram::start(const VirtualDisplay& display) {
    start(display.environment());
}

void InstalledProgram::start(const QProcessEnvironment& environment) {
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(m_workingFolder.path());
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is discarded; the error channel stays readable for errorOutput().
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(filePath(kExecutable), {});
    // A test learns whether the start succeeded from isRunning().
    m_process.waitForStarted(Deadline::kWaitMs);
}

bool InstalledProgram::waitForExit() {
    // A program that already ended, or never started, counts as exited.
    if (!isRunning())
        return true;
    return m_process.waitForFinished(Deadline::kWaitMs);
}

QString InstalledProgram::errorOutput() {
    // Appends because readAllStandardError empties QProcess's buffer; each call returns everything
    // written so far.
    m_errorOutput += m_process.readAllStandardError();
    return QString::fromLocal8Bit(m_errorOutput);
}
