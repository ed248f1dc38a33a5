#include "kernel/controls/SystemRoutines.h"

#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace systemroutinestest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// --- a second instance of this executable -----------------------------------

// Started with one of these arguments, the test executable becomes another
// instance of itself that waits until it is ended; it says "ready" on its
// standard output once it waits. This runs before main, so the child never
// starts the tests.
constexpr char WaitArg[] = "--karbo-wait-for-signal";
constexpr char WaitIgnoringTermArg[] = "--karbo-wait-ignoring-sigterm";

int waitAsChildWhenAsked()
{
    const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[512] = {};
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    const char* arg1 = buffer + std::strlen(buffer) + 1;
    if (arg1 >= buffer + n)
        return 0;
    const bool ignoreTerm = std::strcmp(arg1, WaitIgnoringTermArg) == 0;
    if (!ignoreTerm && std::strcmp(arg1, WaitArg) != 0)
        return 0;
    if (ignoreTerm)
        ::signal(SIGTERM, SIG_IGN);
    if (::write(STDOUT_FILENO, "ready\n", 6) != 6)
        ::_exit(3);
    for (;;)
        ::pause();
}

[[maybe_unused]] const int childMode = waitAsChildWhenAsked();

// A waiting instance of this executable, killed and reaped when the test
// leaves it behind.
class WaitingChild
{
public:
    explicit WaitingChild(const char* Arg)
    {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        const QByteArray exe = QFile::encodeName(QCoreApplication::applicationFilePath());
        char* argv[] = {const_cast<char*>(exe.constData()), const_cast<char*>(Arg), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.constData(), &actions, nullptr, argv, environ) == 0)
            FPid = pid;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        // Wait until it has set itself up.
        pollfd p{pipeFds[0], POLLIN, 0};
        char ready[6] = {};
        FReady = FPid > 0 && ::poll(&p, 1, 30000) == 1 && ::read(pipeFds[0], ready, 6) == 6 &&
                 std::memcmp(ready, "ready\n", 6) == 0;
        ::close(pipeFds[0]);
    }
    ~WaitingChild()
    {
        if (FPid > 0 && !FReaped) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
    }

    uint32_t Pid() const { return static_cast<uint32_t>(FPid); }
    bool Ready() const { return FReady; }
    // The signal that ended it; 0 when it ended otherwise.
    int WaitForEndSignal()
    {
        int status = 0;
        if (::waitpid(FPid, &status, 0) != FPid)
            return -1;
        FReaped = true;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

private:
    pid_t FPid = -1;
    bool FReady = false;
    bool FReaped = false;
};

// Installs a process reader for the life of the object.
class ProcessReaderScope
{
public:
    explicit ProcessReaderScope(TProcessReader Reader) : FPrevious(SetProcessReader(std::move(Reader))) {}
    ~ProcessReaderScope() { SetProcessReader(std::move(FPrevious)); }

private:
    TProcessReader FPrevious;
};

// The real process table cut down to the given processes: other runs of this
// test executable may be going on at the same time and must not be touched.
QList<TProcessEntry> realEntriesOf(const QList<uint32_t>& Pids)
{
    QList<TProcessEntry> result;
    for (const TProcessEntry& e : ReadProcTable()) {
        if (Pids.contains(e.ProcessId))
            result << e;
    }
    return result;
}

uint32_t ownPid() { return static_cast<uint32_t>(::getpid()); }

// --- a process table of our own ---------------------------------------------

// Numbers above the largest process number the kernel hands out, so that no
// signal can ever reach a real process through them.
constexpr uint32_t FakePid = 5000000;

class FakeProcTable
{
public:
    FakeProcTable() { QDir().mkpath(Root()); QDir().mkpath(Bin()); }
    QString Root() const { return FDir.file(u("proc")); }
    QString Bin() const { return FDir.file(u("bin")); }

    // An empty file that stands for a foreign executable.
    QString Program(const QString& Name)
    {
        const QString path = Bin() + u'/' + Name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // A process folder: the executable link (none when Exe is empty), the
    // status file with its name and user, the command line.
    void Add(uint32_t Pid, const QString& Exe, uid_t Uid, const QByteArray& CmdLine = QByteArray(),
             const QString& Name = u("proc"))
    {
        const QString folder = Root() + u'/' + QString::number(Pid);
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!Exe.isEmpty()) {
            ASSERT_TRUE(QFile::link(Exe, folder + u("/exe")));
        }
        const QByteArray uid = QByteArray::number(Uid);
        write(folder + u("/status"), "Name:\t" + Name.toUtf8() + "\nState:\tS (sleeping)\nUid:\t" + uid + '\t' +
                                         uid + '\t' + uid + '\t' + uid + '\n');
        write(folder + u("/cmdline"), CmdLine);
    }
    QList<TProcessEntry> Read() const { return ReadProcTable(Root()); }

private:
    static void write(const QString& Path, const QByteArray& Data)
    {
        QFile f(Path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Data);
    }
    karbo::test::TempDir FDir;
};

// --- names ------------------------------------------------------------------

struct NameCase
{
    const char* Name;
    uint32_t Pid; // 0: no such process
};

// Characters that a test filter reads as separators become "_".
void PrintTo(const NameCase& c, std::ostream* os)
{
    std::string name = c.Name[0] ? c.Name : "empty";
    std::replace_if(name.begin(), name.end(), [](char ch) { return ch == ':' || ch == '/'; }, '_');
    *os << name;
}

class ProcessNames : public ::testing::TestWithParam<NameCase>
{
protected:
    void SetUp() override
    {
        Table.Add(FakePid + 1, Table.Program(u("Notepad.EXE")), ::getuid());
        Table.Add(FakePid + 2, Table.Program(u("gedit")), ::getuid());
        Table.Add(FakePid + 3, Table.Program(u("Notepad.old.exe")), ::getuid());
        // Another user's process: its executable is out of reach, its
        // command line names it.
        Table.Add(FakePid + 4, QString(), 54321, QByteArray("/usr/sbin/Cupsd.Bin\0-l\0", 23));
        // A kernel thread: no executable, no command line.
        Table.Add(FakePid + 5, QString(), 0, QByteArray(), u("kworker/0:1"));
    }
    FakeProcTable Table;
};

TEST_P(ProcessNames, RunningAndFound)
{
    const NameCase& c = GetParam();
    ProcessReaderScope reader([this] { return Table.Read(); });
    EXPECT_EQ(IsProcessRunning(u(c.Name)), c.Pid != 0);
    EXPECT_EQ(FindProcessId(u(c.Name)), c.Pid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProcessNames,
    ::testing::Values(NameCase{"notepad", FakePid + 1}, NameCase{"NOTEPAD.exe", FakePid + 1},
                      NameCase{"notepad.com", 0}, NameCase{"Notepad.EXE.bak", 0}, NameCase{"note", 0},
                      NameCase{"GEDIT", FakePid + 2}, NameCase{"gedit.exe", 0},
                      // A name with an extension is compared whole.
                      NameCase{"notepad.OLD", 0}, NameCase{"notepad.old.exe", FakePid + 3},
                      NameCase{"cupsd", FakePid + 4}, NameCase{"cupsd.bin", FakePid + 4},
                      NameCase{"KWORKER/0:1", FakePid + 5}, NameCase{"", 0}));

TEST(Processes, ListedOncePerNumberWithNamesFromTheTable)
{
    FakeProcTable table;
    table.Add(FakePid + 1, table.Program(u("Notepad.EXE")), ::getuid());
    table.Add(FakePid + 2, table.Program(u("gedit")), ::getuid());
    table.Add(FakePid + 4, QString(), 54321, QByteArray("/usr/sbin/cupsd\0", 16));
    // The same number twice in one reading.
    ProcessReaderScope reader([&table] { return table.Read() + table.Read(); });

    QList<TProcessItem> list{{u("stale"), 7}};
    ListProcesses(list);
    ASSERT_EQ(list.size(), 3);
    QMap<uint32_t, QString> byPid;
    for (const TProcessItem& item : list)
        byPid.insert(item.ProcessId, item.ExeName);
    EXPECT_EQ(byPid.value(FakePid + 1), u("Notepad.EXE"));
    EXPECT_EQ(byPid.value(FakePid + 2), u("gedit"));
    EXPECT_EQ(byPid.value(FakePid + 4), u("cupsd"));

    ListProcesses(list, u("NOTEPAD.exe"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].ProcessId, FakePid + 1);
    EXPECT_EQ(list[0].ExeName, u("Notepad.EXE"));
    // The list compares whole file names.
    ListProcesses(list, u("notepad"));
    EXPECT_TRUE(list.isEmpty());
}

TEST(Processes, TheRealTableShowsThisProcess)
{
    const QList<TProcessEntry> table = ReadProcTable();
    int count = 0;
    for (const TProcessEntry& e : table) {
        if (e.ProcessId != ownPid())
            continue;
        ++count;
        EXPECT_EQ(e.ExeName, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        EXPECT_EQ(e.Uid, ::getuid());
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), &st), 0);
        EXPECT_TRUE(e.ExeKnown);
        EXPECT_EQ(e.ExeDevice, st.st_dev);
        EXPECT_EQ(e.ExeInode, st.st_ino);
    }
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(ReadProcTable(u("/no/such/folder")).isEmpty());
}

// --- instances --------------------------------------------------------------

TEST(Instances, SameNameIsNotEnoughAndOtherUsersAreLeftAlone)
{
    const QString ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    FakeProcTable table;
    // Our executable run by another user.
    table.Add(FakePid + 10, QCoreApplication::applicationFilePath(), ::getuid() + 1000);
    // A different executable of the same name, run by us.
    table.Add(FakePid + 11, table.Program(ownName), ::getuid());
    ProcessReaderScope reader([&table] { return table.Read() + realEntriesOf({ownPid()}); });

    QList<TProcessItem> list;
    ListProcesses(list, ownName);
    EXPECT_EQ(list.size(), 3); // listing goes by name
    EXPECT_TRUE(GetOtherInstanceIds().isEmpty());

    for (const uint32_t pid : {FakePid + 10, FakePid + 11}) {
        karbo::test::LogCapture log;
        EXPECT_FALSE(TerminateProcessById(pid)) << pid;
        const QStringList lines = log.Lines(mtWrn);
        ASSERT_EQ(lines.size(), 1) << pid;
        EXPECT_TRUE(lines[0].startsWith(u("Proces ") + QString::number(pid))) << lines[0].toStdString();
    }
    EXPECT_TRUE(TerminateOtherInstances());
}

TEST(Instances, SystemProcessesAndOurselfAreNeverEnded)
{
    ProcessReaderScope reader([] { return realEntriesOf({ownPid()}); });
    for (const uint32_t pid : {0u, 1u, ownPid(), FakePid + 99}) {
        karbo::test::LogCapture log;
        EXPECT_FALSE(TerminateProcessById(pid)) << pid;
        EXPECT_EQ(log.Lines(mtWrn).size(), 1) << pid;
    }
    EXPECT_FALSE(TerminateProcessByName(u("no-such-program")));
    EXPECT_TRUE(GetOtherInstanceIds().isEmpty());
    EXPECT_TRUE(TerminateOtherInstances());
}

TEST(Instances, AnotherInstanceIsFoundAndEnded)
{
    WaitingChild child(WaitArg);
    ASSERT_TRUE(child.Ready());
    ProcessReaderScope reader([&child] { return realEntriesOf({ownPid(), child.Pid()}); });

    EXPECT_EQ(GetOtherInstanceIds(), QList<uint32_t>{child.Pid()});
    EXPECT_TRUE(IsProcessRunning(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    EXPECT_TRUE(TerminateOtherInstances());
    EXPECT_EQ(child.WaitForEndSignal(), SIGTERM);
    EXPECT_TRUE(GetOtherInstanceIds().isEmpty());
}

TEST(Instances, OneThatIgnoresTermIsKilled)
{
    WaitingChild child(WaitIgnoringTermArg);
    ASSERT_TRUE(child.Ready());
    ProcessReaderScope reader([&child] { return realEntriesOf({ownPid(), child.Pid()}); });

    EXPECT_TRUE(TerminateProcessById(child.Pid()));
    EXPECT_EQ(child.WaitForEndSignal(), SIGKILL);
}

// --- files and user ---------------------------------------------------------

TEST(SystemFiles, TempDirFollowsTheEnvironmentAndEndsWithSlash)
{
    karbo::test::TempDir dir;
    const QByteArray previous = qgetenv("TMPDIR");
    const bool had = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString temp = GetTempDir();
    if (had)
        qputenv("TMPDIR", previous);
    else
        qunsetenv("TMPDIR");
    EXPECT_EQ(temp, QDir(dir.path()).canonicalPath() + u'/');
    EXPECT_TRUE(GetTempDir().endsWith(u'/'));
}

TEST(SystemFiles, ModuleNameAndItsSiblings)
{
    const QString module = GetAppModuleName();
    struct stat mine{}, self{};
    ASSERT_EQ(::stat(QFile::encodeName(module).constData(), &mine), 0);
    ASSERT_EQ(::stat("/proc/self/exe", &self), 0);
    EXPECT_EQ(mine.st_ino, self.st_ino);
    EXPECT_TRUE(QFileInfo(module).isAbsolute());
    // The test executable's name has no extension, so one is added.
    ASSERT_FALSE(QFileInfo(module).fileName().contains(u'.'));
    EXPECT_EQ(GetAppFileWithExt(u(".log")), module + u(".log"));
    EXPECT_EQ(GetAppFileWithExt(QString()), module);
}

TEST(SystemFiles, FileVersionIsOursOnlyForOurExecutable)
{
    TFileVersion expected;
    const QStringList parts = QStringLiteral(KARBO_VERSION).split(u'.');
    expected.Major = parts.value(0).toUShort();
    expected.Minor = parts.value(1).toUShort();
    expected.Release = parts.value(2).toUShort();
    expected.Build = parts.value(3).toUShort();
    ASSERT_NE(FileVersionToStr(expected), QString());

    EXPECT_EQ(FileVersionToStr(ReadFileVersion(GetAppModuleName())), FileVersionToStr(expected));
    // The same file under another name is still ours.
    karbo::test::TempDir dir;
    ASSERT_TRUE(QFile::link(GetAppModuleName(), dir.file(u("link"))));
    EXPECT_EQ(FileVersionToStr(ReadFileVersion(dir.file(u("link")))), FileVersionToStr(expected));

    QFile other(dir.file(u("other.exe")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    for (const QString& file : {other.fileName(), dir.file(u("missing.exe")), QString()}) {
        const TFileVersion v = ReadFileVersion(file);
        EXPECT_EQ(v.Major + v.Minor + v.Release + v.Build, 0) << file.toStdString();
    }
}

TEST(SystemFiles, LoginUserNameIsTheAccountName)
{
    QProcess id;
    id.start(u("id"), {u("-un")});
    ASSERT_TRUE(id.waitForFinished(10000));
    const QString expected = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(GetLoginUserName(), expected);
}

// --- keys -------------------------------------------------------------------

struct TSeenKey
{
    QEvent::Type Type;
    int Key;
    QString Text;
    Qt::KeyboardModifiers Modifiers;
};

class KeyTarget : public QWidget
{
public:
    KeyTarget() { setFocusPolicy(Qt::StrongFocus); }
    std::vector<TSeenKey> Seen;

protected:
    void keyPressEvent(QKeyEvent* e) override { Seen.push_back({e->type(), e->key(), e->text(), e->modifiers()}); }
    void keyReleaseEvent(QKeyEvent* e) override { Seen.push_back({e->type(), e->key(), e->text(), e->modifiers()}); }
};

class Keys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Target.show();
        Target.activateWindow();
        Target.setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &Target);
    }
    void Press(int VirtualKey, int ScanCode)
    {
        SendKeyEvent(VirtualKey, ScanCode, true);
        SendKeyEvent(VirtualKey, ScanCode, false);
        QCoreApplication::processEvents();
    }
    KeyTarget Target;
};

struct KeyCase
{
    const char* Label;
    int VirtualKey;
    int ScanCode;
    int Key; // 0: nothing is sent
    const char* Text;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Label; }

class KeyTable : public Keys, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyTable, PressAndReleaseReachTheFocusedWidget)
{
    const KeyCase& c = GetParam();
    Press(c.VirtualKey, c.ScanCode);
    if (c.Key == 0) {
        EXPECT_TRUE(Target.Seen.empty());
        return;
    }
    ASSERT_EQ(Target.Seen.size(), 2u);
    EXPECT_EQ(Target.Seen[0].Type, QEvent::KeyPress);
    EXPECT_EQ(Target.Seen[1].Type, QEvent::KeyRelease);
    for (const TSeenKey& seen : Target.Seen) {
        EXPECT_EQ(seen.Key, c.Key);
        EXPECT_EQ(seen.Text, u(c.Text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeyTable,
    ::testing::Values(KeyCase{"left_by_vk", VK_LEFT, KeyCodeMissing, Qt::Key_Left, ""},
                      KeyCase{"down_by_vk_minus_one_scan", VK_DOWN, -1, Qt::Key_Down, ""},
                      KeyCase{"up_by_scan", KeyCodeMissing, 0x48, Qt::Key_Up, ""},
                      KeyCase{"a_by_vk", 0x41, KeyCodeMissing, Qt::Key_A, "a"},
                      KeyCase{"a_by_scan", KeyCodeMissing, 0x1E, Qt::Key_A, "a"},
                      KeyCase{"vk_decides_over_scan", 0x41, 0x30, Qt::Key_A, "a"},
                      KeyCase{"digit_by_vk", 0x37, KeyCodeMissing, Qt::Key_7, "7"},
                      KeyCase{"both_missing", KeyCodeMissing, KeyCodeMissing, 0, ""},
                      KeyCase{"both_minus_one", -1, -1, 0, ""},
                      KeyCase{"negative_vk", -5, KeyCodeMissing, 0, ""},
                      KeyCase{"negative_scan", KeyCodeMissing, -3, 0, ""},
                      KeyCase{"unknown_vk", 0x07, KeyCodeMissing, 0, ""},
                      KeyCase{"unknown_scan", KeyCodeMissing, 0x7F, 0, ""},
                      KeyCase{"vk_beyond_16_bits", 0x10041, KeyCodeMissing, 0, ""}));

TEST_F(Keys, ShiftHeldByTheProgramGivesCapitals)
{
    constexpr int VK_SHIFT = 0x10;
    SendKeyEvent(VK_SHIFT, KeyCodeMissing, true);
    Press(0x41, KeyCodeMissing);
    SendKeyEvent(VK_SHIFT, KeyCodeMissing, false);
    Press(0x41, KeyCodeMissing);
    ASSERT_EQ(Target.Seen.size(), 6u);
    EXPECT_EQ(Target.Seen[1].Text, u("A"));
    EXPECT_TRUE(Target.Seen[1].Modifiers & Qt::ShiftModifier);
    EXPECT_EQ(Target.Seen[4].Text, u("a"));
    EXPECT_FALSE(Target.Seen[4].Modifiers & Qt::ShiftModifier);
}

TEST_F(Keys, StartMenuTypesNothing)
{
    StartProgramFromStartMenu(u("NOTEPAD"), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Target.Seen.empty());
}

TEST_F(Keys, WithoutFocusNothingIsSent)
{
    Target.clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    Press(VK_LEFT, KeyCodeMissing);
    EXPECT_TRUE(Target.Seen.empty());
}

} // namespace

} // namespace systemroutinestest
