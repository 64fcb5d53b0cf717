#include "platform/DesktopPlatform.h"

#include "platform/EightBitText.h"
#include "platform/RuntimeError.h"
#include "platform/ShellPath.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QTime>
#include <QUrl>
#include <QWidget>

QString SystemClock::timeOfDay() {
    const QTime now = QTime::currentTime();
    return QString::asprintf("%02d:%02d:%02d", now.hour(), now.minute(), now.second());
}

void SystemSound::beep() {
    QApplication::beep();
}

void MessageBoxes::show(const QString& text) {
    QMessageBox box;
    box.setWindowTitle(Platform::caption().text());
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool DesktopShell::openDocument(const QByteArray& address) {
    return QDesktopServices::openUrl(QUrl(EightBitText::decode(address)));
}

// The path is one program file: no shell reads it, so spaces, quotes and ";" stay part of
// the name.
void DesktopShell::startProgram(const QString& path) {
    const QString program = ShellPath::local(path);
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        throw RuntimeError(Failure::kFileNotFound, path);
}

QString DesktopShell::existingFileName(const QString& path) {
    const QFileInfo info(ShellPath::local(path));
    if (path.isEmpty() || !info.isFile() || info.fileName().startsWith(QLatin1Char('.')))
        return QString();
    return info.fileName();
}

void DesktopSession::endAtOnce(int exitStatus) {
    m_ended = true;
    m_exitStatus = exitStatus;
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    // With no event loop running yet (an end during start-up), leaving one now would make the
    // next loop, such as a later message box's, return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitStatus);
}

DesktopPlatform::DesktopPlatform(const CaptionSource& caption)
    : m_registry(QStringLiteral(GLEANERY_REGISTRY_FILE)) {
    PlatformServices services;
    services.clock = &m_clock;
    services.random = &m_random;
    services.sound = &m_sound;
    services.messages = &m_messages;
    services.caption = &caption;
    services.shell = &m_shell;
    services.registry = &m_registry;
    services.pictures = &m_pictures;
    services.session = &m_session;
    m_previous = Platform::install(services);
}

DesktopPlatform::~DesktopPlatform() {
    Platform::install(m_previous);
}
