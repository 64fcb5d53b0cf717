/*
 * Implements recording fakes for the platform services, and FakePlatform, which installs them for
 * its lifetime. The constructor points every service but the registry at its own members and keeps
 * the set it replaced. The destructor unloads forms, runs deferred deletions, closes file number 1
 * and reinstalls the earlier set, so a test leaves no window or open file behind.
 */
#include "FakePlatform.h"

#include "app/AppInfo.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/SequentialFiles.h"
#include "platform/ShellPath.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

// Indexes by draws modulo the count, so values {0.1, 0.9} give 0.1, 0.9, 0.1 and so on.
float FakeRandom::next() {
    const float value = values.at(draws % values.size());
    ++draws;
    return value;
}

void FakeSound::beep() {
    ++beeps;
    if (onBeep)
        onBeep();
}

void FakeMessages::show(const QString& text) {
    texts << text;
    // The caption is read as each text is shown, so a later change of title leaves earlier records
    // as they were.
    captions << Platform::caption().text();
}

bool FakeShell::openDocument(const QByteArray& address) {
    opened << address;
    return openResult;
}

void FakeShell::startProgram(const QString& path) {
    const QFileInfo program(ShellPath::local(path));
    // The path goes through ShellPath::local before the file checks. startFails forces the same
    // File not found failure even for a runnable program.
    if (startFails || path.isEmpty() || !program.isFile() || !program.isExecutable())
        throw RuntimeError(QStringLiteral("File not found"), path);
    started << path;
}

QString FakeShell::existingFileName(const QString& path) {
    fileTests << path;
    return m_desktop.existingFileName(path);
}

QImage RecordingPictures::load(const QString& path, const QSize& shown) {
    loaded << path;
    return m_files.load(path, shown);
}

void FakeSession::endAtOnce(int status) {
    ended = true;
    exitStatus = status;
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
}

FakePlatform::FakePlatform() {
    PlatformServices services;
    services.clock = &clock;
    services.random = &random;
    services.sound = &sound;
    services.messages = &messages;
    services.caption = &caption;
    services.shell = &shell;
    services.pictures = &pictures;
    services.session = &session;
    // Platform::install returns the set it replaces, which the destructor puts back.
    m_previous = Platform::install(services);
    AppInfo::setTitle(QStringLiteral("Gleanery"));
}

FakePlatform::~FakePlatform() {
    // Forms are unloaded before deferred deletions are flushed, so their windows are deleted
    // before the earlier services return.
    Forms::unloadAll();
    flushDeletes();
    SequentialFiles::close(1);
    Platform::install(m_previous);
}

void FakePlatform::install(const PlatformServices& services) {
    PlatformServices merged = Platform::services();
    // A null given pointer keeps the currently installed service, starting from what is installed
    // now rather than from the fakes.
    auto take = [](auto*& installed, auto* given) {
        if (given)
            installed = given;
    };
    take(merged.clock, services.clock);
    take(merged.random, services.random);
    take(merged.sound, services.sound);
    take(merged.messages, services.messages);
    take(merged.caption, services.caption);
    take(merged.shell, services.shell);
    take(merged.registry, services.registry);
    take(merged.pictures, services.pictures);
    take(merged.session, services.session);
    Platform::install(merged);
}

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
