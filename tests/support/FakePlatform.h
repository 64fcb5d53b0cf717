#pragma once

#include "app/AppTitleCaption.h"
#include "platform/Clock.h"
#include "platform/DesktopPlatform.h"
#include "platform/FilePictures.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/RandomSource.h"
#include "platform/Session.h"
#include "platform/Shell.h"
#include "platform/Sound.h"

#include <QByteArrayList>
#include <QList>
#include <QStringList>

#include <functional>

class FakeClock : public Clock {
public:
    QString timeOfDay() override { return time; }
    QString time = QStringLiteral("12:00:00");
};

// Hands out the given values in turn, from the first again after the last.
class FakeRandom : public RandomSource {
public:
    float next() override;
    QList<float> values{0.5f};
    int draws = 0;
};

class FakeSound : public Sound {
public:
    void beep() override;
    int beeps = 0;
    std::function<void()> onBeep;
};

// Records each text with the caption that the installed caption source gives as it shows.
class FakeMessages : public Messages {
public:
    void show(const QString& text) override;
    QStringList texts;
    QStringList captions;
};

// Records every shell request. The file test is the desktop shell's own, on the real file
// system; a program is recorded, not run, when the desktop shell could start it: an
// executable regular file at the path ("\" read as "/").
class FakeShell : public Shell {
public:
    bool openDocument(const QByteArray& address) override;
    void startProgram(const QString& path) override;
    QString existingFileName(const QString& path) override;

    QByteArrayList opened;
    bool openResult = true;
    QStringList started;
    QStringList fileTests;
    bool startFails = false;

private:
    DesktopShell m_desktop;
};

// Reads the real files and records every path it loads, in order.
class RecordingPictures : public Pictures {
public:
    QImage load(const QString& path, const QSize& shown) override;
    QStringList loaded;

private:
    FilePictures m_files;
};

// Records the end of the program and hides every window, as the desktop session does.
class FakeSession : public Session {
public:
    void endAtOnce(int exitStatus) override;
    bool hasEnded() const override { return ended; }
    bool ended = false;
    int exitStatus = -1;
};

// Installs the fakes for its lifetime; on destruction it closes every window.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    FakeClock clock;
    FakeRandom random;
    FakeSound sound;
    FakeMessages messages;
    // The program's own caption source: AppInfo's title.
    AppTitleCaption caption;
    FakeShell shell;
    RecordingPictures pictures;
    FakeSession session;

    // Puts the given services in place of the fakes, such as a registry or a real shell;
    // the services left null stay as they are.
    void install(const PlatformServices& services);

private:
    PlatformServices m_previous;
};

// Runs pending deferred deletions, so that unloaded windows are really gone.
void flushDeletes();
