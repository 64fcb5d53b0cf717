#pragma once

#include "platform/Clock.h"
#include "platform/ExportFileRegistry.h"
#include "platform/FilePictures.h"
#include "platform/FixedStartRandom.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/Session.h"
#include "platform/Shell.h"
#include "platform/Sound.h"

#include <memory>

class SystemClock : public Clock {
public:
    QString timeOfDay() override;
};

class SystemSound : public Sound {
public:
    void beep() override;
};

class MessageBoxes : public Messages {
public:
    void show(const QString& text) override;
};

class DesktopShell : public Shell {
public:
    bool openDocument(const QByteArray& address) override;
    void startProgram(const QString& path) override;
    QString existingFileName(const QString& path) override;
};

// Ends the program by leaving the event loop with the status, after hiding every window.
class DesktopSession : public Session {
public:
    void endAtOnce(int exitStatus) override;
    bool hasEnded() const override { return m_ended; }
    int exitStatus() const { return m_exitStatus; }

private:
    bool m_ended = false;
    int m_exitStatus = 0;
};

// The production services, installed for the lifetime of the object. Message boxes take their
// caption from the given source, which must outlive the object.
class DesktopPlatform {
public:
    explicit DesktopPlatform(const CaptionSource& caption);
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;
    ~DesktopPlatform();

    const DesktopSession& session() const { return m_session; }

private:
    SystemClock m_clock;
    FixedStartRandom m_random;
    SystemSound m_sound;
    MessageBoxes m_messages;
    DesktopShell m_shell;
    ExportFileRegistry m_registry;
    FilePictures m_pictures;
    DesktopSession m_session;
    PlatformServices m_previous;
};
