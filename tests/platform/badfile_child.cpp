// Runs one part of the program on files that a test has put in place, and prints what a user
// would have seen, so that the test survives a run that hangs or crashes. With fake platform
// services as in the other suites:
//   badfile_child start FOLDER            start-up, as main() does
//   badfile_child board FOLDER            start-up, then the frame's "Start" menu
//   badfile_child board-changing FOLDER FILE  the same, with FILE read as a file that is
//                                         being rewritten while it is read
//   badfile_child sysinfo FOLDER REGISTRY start-up, then "System Info..." on that export
//   badfile_child accept FOLDER [LIMIT]   start-up, then the accept option and "Next >", with
//                                         files limited to LIMIT bytes when given
//   badfile_child accept-as-nobody FOLDER [LIMIT]  the same as the unprivileged user
//   badfile_child fault-as-nobody FOLDER CALL ERROR  accept-as-nobody, with the first CALL
//                                         (ftruncate, fsync or close) on agree.dat after
//                                         the acceptance failing with ERROR (EIO, ENOSPC,
//                                         EPERM)
// and on the file layer alone:
//   badfile_child write FILE STAGE        opens FILE for output, writes "yes" unless STAGE
//                                         is "opened", closes it too if STAGE is "closed",
//                                         prints "ready" and waits for its input to end.
//   badfile_child write-as-nobody FILE STAGE  the same as the unprivileged user; STAGE "cut"
//                                         writes and closes, but stops at the flush of
//                                         FILE to disk, printing "ready" there instead;
//                                         STAGE "restoring" has that flush fail and stops
//                                         where the old bytes are put back, at the cut of
//                                         FILE to its old length.
// Printed: "message TEXT" for every message shown, "shown CLASS" for every window shown,
// then "ended STATUS" or "running", then "peak KIB", the most memory the run held.
#include "FakePlatform.h"

#include "app/AppInfo.h"
#include "app/MDIForm1.h"
#include "app/frmAgree.h"
#include "info/SysInfoLauncher.h"
#include "platform/EventGuard.h"
#include "platform/ExportFileRegistry.h"
#include "platform/Forms.h"
#include "platform/SequentialFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Far above what the program needs, and low enough that an endless read ends in an
// allocation failure instead of taking the machine's memory.
constexpr rlim_t kAddressSpace = rlim_t(4) * 1024 * 1024 * 1024;

class ShowRecorder : public QObject {
public:
    ShowRecorder() { qApp->installEventFilter(this); }
    ~ShowRecorder() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const QString name = QString::fromLatin1(watched->metaObject()->className());
            if (!shown.contains(name))
                shown << name;
        }
        return false;
    }
    QStringList shown;
};

void print(const QString& line) {
    std::cout << line.toStdString() << '\n';
}

void startUp() {
    EventGuard::run([] { Forms::load<frmAgree>(); });
}

void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Root may write anywhere, so a folder that forbids new files needs an ordinary user.
bool becomeNobody() {
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    return nobody && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
}

void accept() {
    frmAgree* agreement = Forms::find<frmAgree>();
    if (!agreement)
        return;
    agreement->Option1->click();
    agreement->Command1->click();
}

void readyThenWait() {
    print(QStringLiteral("ready"));
    std::cout.flush();
    std::string line;
    while (std::getline(std::cin, line)) {
    }
}

// The file whose flush to disk stops the child, in the "cut" stage.
QString stopAtFlushOf;

bool isFile(int fd, const QString& path) {
    struct stat open {};
    struct stat named {};
    return !path.isEmpty() && ::fstat(fd, &open) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool isStopFile(int fd) {
    return isFile(fd, stopAtFlushOf);
}

// The file whose first cut once a fault has struck stops the child, in the "restoring" stage.
QString stopAtRestoreOf;

// The call that fails once on a file, as a disk that reports an error would have it fail.
struct Fault {
    QString path;
    QString call;
    int error = 0;
};
Fault fault;

// True, with errno set, when this call is the one that fails; the fault is then spent.
bool strikes(const char* call, int fd) {
    if (fault.call != QLatin1String(call) || !isFile(fd, fault.path))
        return false;
    fault.call.clear();
    return true;
}

int errorNumber(const QString& name) {
    if (name == QLatin1String("EIO"))
        return EIO;
    if (name == QLatin1String("ENOSPC"))
        return ENOSPC;
    if (name == QLatin1String("EPERM"))
        return EPERM;
    return 0;
}

// The file that reads as one being rewritten, in the "board-changing" scenario: the first
// read finds only the start that a writer has put in place so far; once its size shows it
// whole, the writer has started it again and nothing more is there to read.
struct ChangingFile {
    bool set = false;
    dev_t device = 0;
    ino_t inode = 0;
    int reads = 0;
};
ChangingFile changing;
constexpr size_t kWrittenSoFar = 100;

bool markChanging(const QString& path) {
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    changing = {true, named.st_dev, named.st_ino, 0};
    return true;
}

bool isChangingFile(int fd) {
    struct stat open {};
    return changing.set && ::fstat(fd, &open) == 0 && open.st_dev == changing.device &&
           open.st_ino == changing.inode;
}

int writeStage(const QString& path, const QString& stage) {
    constexpr int kFile = 1;
    const bool restoring = stage == QLatin1String("restoring");
    const bool cut = stage == QLatin1String("cut") || restoring;
    if (restoring) {
        fault = {path, QStringLiteral("fsync"), EIO};
        stopAtRestoreOf = path;
    } else if (cut) {
        stopAtFlushOf = path;
    }
    try {
        SequentialFiles::openForOutput(kFile, path);
        if (stage != QLatin1String("opened"))
            SequentialFiles::printLine(kFile, QStringLiteral("yes"));
        if (stage == QLatin1String("closed") || cut)
            SequentialFiles::close(kFile);
    } catch (const RuntimeError& error) {
        print(QStringLiteral("message ") + error.message());
        return 1;
    }
    if (cut) {
        print(QStringLiteral("closed with no stop on the way"));
        return 1;
    }
    readyThenWait();
    return 0;
}

} // namespace

// Stand in for the C library's calls within this program, so that the "cut" stage can stop
// between the cut of the file and its flush to disk, and a fault can make one call fail.
extern "C" int fsync(int fd) {
    if (isStopFile(fd))
        readyThenWait();
    if (strikes("fsync", fd)) {
        errno = fault.error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
    if (fault.call.isEmpty() && isFile(fd, stopAtRestoreOf))
        readyThenWait();
    if (strikes("ftruncate", fd)) {
        errno = fault.error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}

// As the kernel does, a close that reports an error still releases the descriptor.
extern "C" int close(int fd) {
    const bool fails = strikes("close", fd);
    const int closed = static_cast<int>(::syscall(SYS_close, fd));
    if (!fails)
        return closed;
    errno = fault.error;
    return -1;
}

// Stands in for the C library's read within this program, for the "board-changing" scenario.
extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    if (isChangingFile(fd)) {
        if (++changing.reads > 1)
            return 0;
        count = std::min(count, kWrittenSoFar);
    }
    return static_cast<ssize_t>(::syscall(SYS_read, fd, buffer, count));
}

int main(int argc, char* argv[]) {
    const rlimit addressSpace{kAddressSpace, kAddressSpace};
    ::setrlimit(RLIMIT_AS, &addressSpace);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const QString& scenario = args.at(0);
    if (scenario == QLatin1String("write") && args.size() == 3)
        return writeStage(args.at(1), args.at(2));
    if (scenario == QLatin1String("write-as-nobody") && args.size() == 3)
        return becomeNobody() ? writeStage(args.at(1), args.at(2)) : 2;
    if ((scenario == QLatin1String("accept-as-nobody") ||
         scenario == QLatin1String("fault-as-nobody")) &&
        !becomeNobody())
        return 2;

    int status = 0;
    {
        FakePlatform fake;
        AppInfo::setProgramFolder(args.at(1));
        ShowRecorder recorder;
        startUp();
        if (scenario == QLatin1String("board-changing") &&
            (args.size() != 3 || !markChanging(args.at(2))))
            return 2;
        if (scenario.startsWith(QLatin1String("board")) && Forms::frame())
            EventGuard::run([] { Forms::find<MDIForm1>()->mnuStart->trigger(); });
        if (scenario == QLatin1String("sysinfo") && args.size() == 3) {
            ExportFileRegistry registry(args.at(2));
            PlatformServices services;
            services.registry = &registry;
            fake.install(services);
            EventGuard::run([] { SysInfoLauncher::StartSysInfo(); });
        }
        if (scenario.startsWith(QLatin1String("accept")) && args.size() == 3)
            limitFileSize(args.at(2).toULongLong());
        if (scenario == QLatin1String("fault-as-nobody") && args.size() == 4)
            fault = {QDir(args.at(1)).filePath(QStringLiteral("agree.dat")), args.at(2),
                     errorNumber(args.at(3))};
        if (scenario.startsWith(QLatin1String("accept")) || !fault.call.isEmpty())
            accept();

        for (const QString& text : fake.messages.texts)
            print(QStringLiteral("message ") + text);
        for (const QString& name : recorder.shown)
            print(QStringLiteral("shown ") + name);
        if (fake.session.ended) {
            print(QStringLiteral("ended %1").arg(fake.session.exitStatus));
            status = fake.session.exitStatus;
        } else {
            print(QStringLiteral("running"));
        }
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    print(QStringLiteral("peak %1").arg(usage.ru_maxrss));
    return status;
}
