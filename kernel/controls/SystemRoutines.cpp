#include "kernel/controls/SystemRoutines.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMutex>
#include <QSet>
#include <QWidget>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
// glibc 2.36 declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/stat.h>
#include <unistd.h>

#ifndef KARBO_VERSION
#error "KARBO_VERSION (the project's version, e.g. \"0.1\") must be defined for this file"
#endif

namespace {

QString exeFilePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// The identity of a file (following symbolic links); false when it cannot be read.
bool fileIdentity(const QString& Path, dev_t& Device, ino_t& Inode)
{
    struct stat st{};
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0)
        return false;
    Device = st.st_dev;
    Inode = st.st_ino;
    return true;
}

struct TOwnExe
{
    bool Known = false;
    dev_t Device = 0;
    ino_t Inode = 0;
};

// Our executable as the kernel sees it, wherever it was started from.
TOwnExe ownExe()
{
    TOwnExe own;
    own.Known = fileIdentity(QStringLiteral("/proc/self/exe"), own.Device, own.Inode);
    return own;
}

bool isOwnExe(const TProcessEntry& Entry, const TOwnExe& Own)
{
    return Own.Known && Entry.ExeKnown && Entry.ExeDevice == Own.Device && Entry.ExeInode == Own.Inode;
}

// A small file of the process table; /proc files report no size, so they are
// read up to their end.
QByteArray readSmallFile(const QByteArray& Path)
{
    constexpr qsizetype MaxSize = 64 * 1024;
    QByteArray data;
    const int fd = ::open(Path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, n);
        if (data.size() >= MaxSize)
            break;
    }
    ::close(fd);
    return data;
}

QString fileNamePart(const QString& Path)
{
    return Path.mid(Path.lastIndexOf(u'/') + 1);
}

// The file name without its extension (the part from its last dot on).
QString withoutExtension(const QString& Name)
{
    const qsizetype dot = Name.lastIndexOf(u'.');
    return dot >= 0 ? Name.left(dot) : Name;
}

bool hasExtension(const QString& Name)
{
    return Name.lastIndexOf(u'.') >= 0;
}

// The value of a "Key:\tvalue..." line of a status file.
QByteArray statusField(const QByteArray& Status, const QByteArray& Key)
{
    for (const QByteArray& line : Status.split('\n')) {
        if (line.startsWith(Key) && line.size() > Key.size() && line.at(Key.size()) == ':')
            return line.mid(Key.size() + 1).trimmed();
    }
    return QByteArray();
}

bool readEntry(const QByteArray& Folder, uint32_t Pid, TProcessEntry& Entry)
{
    const QByteArray status = readSmallFile(Folder + "/status");
    // The real user is the first of the four numbers.
    const QList<QByteArray> uids = statusField(status, "Uid").simplified().split(' ');
    bool ok = false;
    const uint uid = uids.value(0).toUInt(&ok);
    if (!ok)
        return false; // gone meanwhile, or not a process folder
    Entry.ProcessId = Pid;
    Entry.Uid = static_cast<uid_t>(uid);

    const QByteArray exeLink = Folder + "/exe";
    char target[PATH_MAX];
    const ssize_t n = ::readlink(exeLink.constData(), target, sizeof target - 1);
    if (n > 0) {
        QString path = QFile::decodeName(QByteArray(target, n));
        // An executable replaced on disk while it runs.
        if (path.endsWith(QStringLiteral(" (deleted)")))
            path.chop(10);
        Entry.ExeName = fileNamePart(path);
    }
    struct stat st{};
    if (::stat(exeLink.constData(), &st) == 0) {
        Entry.ExeKnown = true;
        Entry.ExeDevice = st.st_dev;
        Entry.ExeInode = st.st_ino;
    }
    if (Entry.ExeName.isEmpty()) {
        // Another user's process: the name it was started by; a kernel
        // thread: its own name.
        const QByteArray cmdline = readSmallFile(Folder + "/cmdline");
        const QByteArray arg0 = cmdline.left(cmdline.indexOf('\0'));
        Entry.ExeName = arg0.isEmpty() ? QString::fromUtf8(statusField(status, "Name"))
                                       : fileNamePart(QFile::decodeName(arg0));
    }
    return true;
}

struct TProcessReaderHolder
{
    QMutex Lock;
    TProcessReader Reader;
};

TProcessReaderHolder& processReader()
{
    static TProcessReaderHolder holder;
    return holder;
}

QList<TProcessEntry> snapshot()
{
    TProcessReader reader;
    {
        TProcessReaderHolder& h = processReader();
        QMutexLocker lock(&h.Lock);
        reader = h.Reader;
    }
    return reader ? reader() : ReadProcTable();
}

bool findEntry(uint32_t Pid, TProcessEntry& Entry)
{
    for (const TProcessEntry& e : snapshot()) {
        if (e.ProcessId == Pid) {
            Entry = e;
            return true;
        }
    }
    return false;
}

void logRefusal(uint32_t Pid, const QString& Name, const QString& Reason)
{
    if (Name.isEmpty())
        WriteLogLineFmt(mtWrn, QStringLiteral("Proces %d nelze ukončit: %s"), {int(Pid), Reason});
    else
        WriteLogLineFmt(mtWrn, QStringLiteral("Proces %d (%s) nelze ukončit: %s"), {int(Pid), Name, Reason});
}

// Why the process may not be ended; empty when it may.
// Own is the executable a process may run to be ended: ours, or the
// program file the caller names.
QString refusalReason(const TProcessEntry& Entry, const TOwnExe& Own)
{
    if (Entry.Uid != ::getuid())
        return QStringLiteral("patří jinému uživateli");
    if (!isOwnExe(Entry, Own))
        return QStringLiteral("není to instance tohoto programu");
    return QString();
}

TOwnExe programExe(const QString& ProgramFile)
{
    TOwnExe exe;
    exe.Known = !ProgramFile.isEmpty() && fileIdentity(ProgramFile, exe.Device, exe.Inode);
    return exe;
}

// True when the process behind the descriptor ended within the time.
bool waitForExit(int PidFd, int TimeoutMs)
{
    pollfd p{PidFd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, TimeoutMs);
        if (r < 0 && errno == EINTR)
            continue; // the wait starts again; a signal here is rare
        return r > 0;
    }
}

uint32_t findByName(const QString& Name)
{
    if (Name.isEmpty())
        return 0;
    const bool compareWhole = hasExtension(Name);
    for (const TProcessEntry& e : snapshot()) {
        if (AnsiSameText(compareWhole ? e.ExeName : withoutExtension(e.ExeName), Name))
            return e.ProcessId;
    }
    return 0;
}

} // namespace

QString GetTempDir()
{
    const QString dir = QDir::tempPath();
    if (dir.isEmpty())
        return dir;
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

QString GetAppModuleName()
{
    return exeFilePath();
}

QString GetAppFileWithExt(const QString& Ext)
{
    const QString path = GetAppModuleName();
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot > path.lastIndexOf(u'/') ? path.left(dot) : path) + Ext;
}

TFileVersion ReadFileVersion(const QString& FileName)
{
    TFileVersion version;
    const TOwnExe own = ownExe();
    dev_t device = 0;
    ino_t inode = 0;
    if (!own.Known || !fileIdentity(FileName, device, inode) || device != own.Device || inode != own.Inode)
        return version;
    const QStringList parts = QStringLiteral(KARBO_VERSION).split(u'.');
    uint16_t* fields[] = {&version.Major, &version.Minor, &version.Release, &version.Build};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = parts.at(i).toUShort();
    return version;
}

QString GetLoginUserName()
{
    passwd pw{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

QList<TProcessEntry> ReadProcTable(const QString& Root)
{
    QList<TProcessEntry> result;
    const QByteArray root = QFile::encodeName(Root);
    DIR* dir = ::opendir(root.constData());
    if (!dir)
        return result;
    while (const dirent* d = ::readdir(dir)) {
        char* end = nullptr;
        errno = 0;
        const unsigned long pid = std::strtoul(d->d_name, &end, 10);
        if (d->d_name[0] < '0' || d->d_name[0] > '9' || *end != '\0' || errno != 0 || pid == 0 || pid > UINT32_MAX)
            continue;
        TProcessEntry entry;
        if (readEntry(root + '/' + d->d_name, static_cast<uint32_t>(pid), entry))
            result << entry;
    }
    ::closedir(dir);
    return result;
}

TProcessReader SetProcessReader(TProcessReader Reader)
{
    TProcessReaderHolder& h = processReader();
    QMutexLocker lock(&h.Lock);
    std::swap(h.Reader, Reader);
    return Reader;
}

void ListProcesses(QList<TProcessItem>& List, const QString& ExeName)
{
    List.clear();
    QSet<uint32_t> seen;
    for (const TProcessEntry& e : snapshot()) {
        if (!ExeName.isEmpty() && !AnsiSameText(e.ExeName, ExeName))
            continue;
        if (seen.contains(e.ProcessId))
            continue;
        seen.insert(e.ProcessId);
        List << TProcessItem{e.ExeName, e.ProcessId};
    }
}

bool IsProcessRunning(const QString& Name)
{
    return findByName(Name) != 0;
}

uint32_t FindProcessId(const QString& Name)
{
    return findByName(Name);
}

namespace {

bool terminateRunning(uint32_t ProcessId, const TOwnExe& own)
{
    if (ProcessId <= 1 || ProcessId == static_cast<uint32_t>(::getpid())) {
        logRefusal(ProcessId, QString(), QStringLiteral("systémový proces nebo tento program"));
        return false;
    }
    TProcessEntry entry;
    if (!findEntry(ProcessId, entry)) {
        logRefusal(ProcessId, QString(), QStringLiteral("proces neběží"));
        return false;
    }
    if (const QString reason = refusalReason(entry, own); !reason.isEmpty()) {
        logRefusal(ProcessId, entry.ExeName, reason);
        return false;
    }
    // The descriptor holds on to this very process, so that a number reused
    // by a new process in the meantime is never signalled.
    const int fd = ::pidfd_open(static_cast<pid_t>(ProcessId), 0);
    if (fd < 0) {
        if (errno == ESRCH)
            return true; // ended on its own meanwhile
        logRefusal(ProcessId, entry.ExeName, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    bool gone = false;
    TProcessEntry now;
    if (!findEntry(ProcessId, now)) {
        gone = true;
    } else if (const QString reason = refusalReason(now, own); !reason.isEmpty()) {
        logRefusal(ProcessId, now.ExeName, reason);
    } else {
        QString failure = QStringLiteral("neskončil ani po SIGKILL");
        for (const int sig : {SIGTERM, SIGKILL}) {
            if (::pidfd_send_signal(fd, sig, nullptr, 0) != 0) {
                gone = errno == ESRCH;
                failure = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (waitForExit(fd, ProcessKillWaitMs)) {
                gone = true;
                break;
            }
        }
        if (!gone)
            logRefusal(ProcessId, entry.ExeName, failure);
    }
    ::close(fd);
    return gone;
}

} // namespace

bool TerminateProcessById(uint32_t ProcessId)
{
    return terminateRunning(ProcessId, ownExe());
}

QList<uint32_t> GetProgramProcessIds(const QString& ProgramFile)
{
    QList<uint32_t> result;
    const TOwnExe exe = programExe(ProgramFile);
    const uint32_t self = static_cast<uint32_t>(::getpid());
    for (const TProcessEntry& e : snapshot())
        if (e.ProcessId != self && e.Uid == ::getuid() && isOwnExe(e, exe) && !result.contains(e.ProcessId))
            result << e.ProcessId;
    return result;
}

bool TerminateProgramProcess(uint32_t ProcessId, const QString& ProgramFile)
{
    return terminateRunning(ProcessId, programExe(ProgramFile));
}

bool TerminateProcessByName(const QString& Name)
{
    const uint32_t pid = FindProcessId(Name);
    return pid != 0 && TerminateProcessById(pid);
}

QList<uint32_t> GetOtherInstanceIds()
{
    QList<uint32_t> result;
    const TOwnExe own = ownExe();
    const uint32_t self = static_cast<uint32_t>(::getpid());
    for (const TProcessEntry& e : snapshot()) {
        if (e.ProcessId != self && e.Uid == ::getuid() && isOwnExe(e, own) && !result.contains(e.ProcessId))
            result << e.ProcessId;
    }
    return result;
}

bool TerminateOtherInstances()
{
    bool all = true;
    for (const uint32_t pid : GetOtherInstanceIds())
        all = TerminateProcessById(pid) && all;
    return all;
}

// --- keys -------------------------------------------------------------------

namespace {

struct TKeyDef
{
    int VirtualKey;
    int ScanCode; // keyboard set 1
    Qt::Key Key;
    char Text; // typed without Shift; 0 for none
};

// The keys the program can send: letters, digits, function keys, the
// editing and moving keys and the modifiers, on the US layout.
const TKeyDef KeyDefs[] = {
    {0x08, 0x0E, Qt::Key_Backspace, '\b'}, {0x09, 0x0F, Qt::Key_Tab, '\t'},
    {0x0D, 0x1C, Qt::Key_Return, '\r'},    {0x10, 0x2A, Qt::Key_Shift, 0},
    {0x11, 0x1D, Qt::Key_Control, 0},      {0x12, 0x38, Qt::Key_Alt, 0},
    {0x1B, 0x01, Qt::Key_Escape, '\x1b'},  {0x20, 0x39, Qt::Key_Space, ' '},
    {0x21, 0x49, Qt::Key_PageUp, 0},       {0x22, 0x51, Qt::Key_PageDown, 0},
    {0x23, 0x4F, Qt::Key_End, 0},          {0x24, 0x47, Qt::Key_Home, 0},
    {0x25, 0x4B, Qt::Key_Left, 0},         {0x26, 0x48, Qt::Key_Up, 0},
    {0x27, 0x4D, Qt::Key_Right, 0},        {0x28, 0x50, Qt::Key_Down, 0},
    {0x2D, 0x52, Qt::Key_Insert, 0},       {0x2E, 0x53, Qt::Key_Delete, 0},
    {0x30, 0x0B, Qt::Key_0, '0'},          {0x31, 0x02, Qt::Key_1, '1'},
    {0x32, 0x03, Qt::Key_2, '2'},          {0x33, 0x04, Qt::Key_3, '3'},
    {0x34, 0x05, Qt::Key_4, '4'},          {0x35, 0x06, Qt::Key_5, '5'},
    {0x36, 0x07, Qt::Key_6, '6'},          {0x37, 0x08, Qt::Key_7, '7'},
    {0x38, 0x09, Qt::Key_8, '8'},          {0x39, 0x0A, Qt::Key_9, '9'},
    {0x41, 0x1E, Qt::Key_A, 'a'},          {0x42, 0x30, Qt::Key_B, 'b'},
    {0x43, 0x2E, Qt::Key_C, 'c'},          {0x44, 0x20, Qt::Key_D, 'd'},
    {0x45, 0x12, Qt::Key_E, 'e'},          {0x46, 0x21, Qt::Key_F, 'f'},
    {0x47, 0x22, Qt::Key_G, 'g'},          {0x48, 0x23, Qt::Key_H, 'h'},
    {0x49, 0x17, Qt::Key_I, 'i'},          {0x4A, 0x24, Qt::Key_J, 'j'},
    {0x4B, 0x25, Qt::Key_K, 'k'},          {0x4C, 0x26, Qt::Key_L, 'l'},
    {0x4D, 0x32, Qt::Key_M, 'm'},          {0x4E, 0x31, Qt::Key_N, 'n'},
    {0x4F, 0x18, Qt::Key_O, 'o'},          {0x50, 0x19, Qt::Key_P, 'p'},
    {0x51, 0x10, Qt::Key_Q, 'q'},          {0x52, 0x13, Qt::Key_R, 'r'},
    {0x53, 0x1F, Qt::Key_S, 's'},          {0x54, 0x14, Qt::Key_T, 't'},
    {0x55, 0x16, Qt::Key_U, 'u'},          {0x56, 0x2F, Qt::Key_V, 'v'},
    {0x57, 0x11, Qt::Key_W, 'w'},          {0x58, 0x2D, Qt::Key_X, 'x'},
    {0x59, 0x15, Qt::Key_Y, 'y'},          {0x5A, 0x2C, Qt::Key_Z, 'z'},
    {0x70, 0x3B, Qt::Key_F1, 0},           {0x71, 0x3C, Qt::Key_F2, 0},
    {0x72, 0x3D, Qt::Key_F3, 0},           {0x73, 0x3E, Qt::Key_F4, 0},
    {0x74, 0x3F, Qt::Key_F5, 0},           {0x75, 0x40, Qt::Key_F6, 0},
    {0x76, 0x41, Qt::Key_F7, 0},           {0x77, 0x42, Qt::Key_F8, 0},
    {0x78, 0x43, Qt::Key_F9, 0},           {0x79, 0x44, Qt::Key_F10, 0},
    {0x7A, 0x57, Qt::Key_F11, 0},          {0x7B, 0x58, Qt::Key_F12, 0},
};

bool isMissing(int Code)
{
    return (Code & 0xFFFF) == 0xFFFF;
}

const TKeyDef* findKey(int VirtualKey, int ScanCode)
{
    const bool vkMissing = isMissing(VirtualKey);
    const bool scanMissing = isMissing(ScanCode);
    if (vkMissing && scanMissing)
        return nullptr;
    if (!vkMissing && VirtualKey < 0)
        return nullptr;
    if (vkMissing && ScanCode < 0)
        return nullptr;
    for (const TKeyDef& k : KeyDefs) {
        if (vkMissing ? k.ScanCode == ScanCode : k.VirtualKey == VirtualKey)
            return &k;
    }
    return nullptr;
}

Qt::KeyboardModifier modifierOf(Qt::Key Key)
{
    switch (Key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}

// The modifiers the program itself holds down through SendKeyEvent; the
// keys typed after a sent Shift come out in capitals.
Qt::KeyboardModifiers& sentModifiers()
{
    static Qt::KeyboardModifiers modifiers;
    return modifiers;
}

} // namespace

void SendKeyEvent(int VirtualKey, int ScanCode, bool Down)
{
    const TKeyDef* key = findKey(VirtualKey, ScanCode);
    if (!key)
        return;
    Qt::KeyboardModifiers& modifiers = sentModifiers();
    modifiers.setFlag(modifierOf(key->Key), Down);
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QString text;
    if (key->Text && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        text = QString(QLatin1Char(key->Text));
        if (modifiers & Qt::ShiftModifier)
            text = text.toUpper();
    }
    QCoreApplication::postEvent(target, new QKeyEvent(Down ? QEvent::KeyPress : QEvent::KeyRelease, key->Key,
                                                      modifiers, quint32(key->ScanCode), quint32(key->VirtualKey),
                                                      0, text));
}

void StartProgramFromStartMenu(const QString& Text, int DelayMs)
{
    // The program is started through a Start menu only where one exists.
    (void)Text;
    (void)DelayMs;
}
