// The FTP manager against a small FTP server in this process (plain sockets
// on the loopback, passive transfers): sending, fetching, listing, renaming
// and deleting for real, the refused login, the time-outs, the fetch that
// may not leave its folder, the broken transfer and the failed rename that
// keep the old files, the listing formats, and the password kept out of the
// log.
#include "kernel/base/ftp/FtpMgr.h"

#include "support/LogCapture.h"
#include "support/LoopbackFtp.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ftpmgrtest {

namespace {

const QString cUser = QStringLiteral("karbo");
// Unusual enough that finding it in a log line can only mean the password itself was written
// there. It also holds a letter outside ASCII, which the login has to carry over.
const QString cPassword = QStringLiteral("Tajné-heslo-FTP-91");

using karbo::test::Listen;
using karbo::test::TFtpServer;

// Each test gets its own server, manager and folder, so login counts and files never carry over.
// Members are destroyed in reverse order: the manager goes before the server it may still be
// connected to, and the log capture goes last.
class Ftp : public testing::Test
{
protected:
    // Built from the running server, because its port is known only then. Tests that need
    // something else take this set and change single fields.
    tFtpParam Param() const
    {
        tFtpParam p;
        p.Host = QStringLiteral("127.0.0.1");
        p.Port = Server.Port;
        p.User = cUser;
        p.Password = cPassword;
        return p;
    }
    // SetParam only stores the settings, so it has to come before Connect. The time-out is in
    // milliseconds.
    bool Connect()
    {
        Mgr.SetParam(Param());
        return Mgr.Connect(5000);
    }
    karbo::test::LogCapture Log;
    TFtpServer Server;
    tFTPMgr Mgr;
    karbo::test::TempDir Local;
};

} // namespace

TEST_F(Ftp, PutStoresTheBareNameAndGetFetchesItBack)
{
    ASSERT_TRUE(Connect());
    const QString local = Local.file(QStringLiteral("nehody.csv"));
    {
        // The block closes the file and so writes it out before Put reads it.
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("id;datum\n1;18.12.2026\n");
    }
    // Put gets the full local path, but the server stores the file under its last part only.
    ASSERT_TRUE(Mgr.Put(local));
    EXPECT_EQ(Server.Read(QStringLiteral("nehody.csv")), QByteArray("id;datum\n1;18.12.2026\n"));
    EXPECT_TRUE(Mgr.Exists(QStringLiteral("nehody.csv")));
    EXPECT_FALSE(Mgr.Exists(QStringLiteral("chybi.csv")));

    karbo::test::TempDir dest;
    ASSERT_TRUE(Mgr.Get(QStringLiteral("nehody.csv"), dest.path()));
    QFile back(dest.file(QStringLiteral("nehody.csv")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("id;datum\n1;18.12.2026\n"));
    // The connection is kept: one login for all of it.
    EXPECT_EQ(Server.Logins.load(), 1);
}

TEST_F(Ftp, DirectoriesTouchDeleteAndListings)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Mgr.MakeDir(QStringLiteral("data")));
    EXPECT_TRUE(QFileInfo(Server.File(QStringLiteral("data"))).isDir());
    EXPECT_FALSE(Mgr.ChangeDir(QStringLiteral("chybi")));
    ASSERT_TRUE(Mgr.ChangeDir(QStringLiteral("data")));
    ASSERT_TRUE(Mgr.Touch(QStringLiteral("prazdny.txt")));
    EXPECT_TRUE(QFileInfo::exists(Server.File(QStringLiteral("data/prazdny.txt"))));
    // Written straight into the server's folder, past the manager. Its 3000 bytes are the size
    // expected from the parsed listing below.
    Server.Write(QStringLiteral("data/velky.bin"), QByteArray(3000, 'x'));
    QStringList names;
    Mgr.ReadList(names, false);
    // The comparison includes the order, and the later checks of dirs[1] rely on velky.bin being
    // second.
    EXPECT_EQ(names, (QStringList{QStringLiteral("prazdny.txt"), QStringLiteral("velky.bin")}));
    QStringList lines;
    Mgr.ReadList(lines, true);
    ASSERT_EQ(lines.size(), 2);
    tFtpDirs dirs;
    EXPECT_TRUE(Mgr.ReadList(dirs));
    ASSERT_EQ(dirs.size(), 2) << lines.join(u'|').toStdString();
    // A listing the server refuses is a failure, not an empty folder.
    Server.RefuseList = true;
    // The list starts with an old entry, so finding it empty proves that a failed listing clears
    // it too.
    QStringList refused{QStringLiteral("stale")};
    EXPECT_FALSE(Mgr.ReadList(refused, false));
    EXPECT_TRUE(refused.isEmpty());
    tFtpDirs refusedDirs;
    EXPECT_FALSE(Mgr.ReadList(refusedDirs));
    Server.RefuseList = false;
    EXPECT_EQ(dirs[1].FileName, QStringLiteral("velky.bin"));
    EXPECT_EQ(dirs[1].Size, 3000);
    // Only the sign is checked, since the file gets its time while the test runs.
    EXPECT_GT(dirs[1].Date, 0);
    ASSERT_TRUE(Mgr.Delete(QStringLiteral("prazdny.txt")));
    EXPECT_FALSE(QFileInfo::exists(Server.File(QStringLiteral("data/prazdny.txt"))));
    // The file is already gone, so the server refuses with 550 and LastReplyCode keeps that
    // answer.
    EXPECT_FALSE(Mgr.Delete(QStringLiteral("prazdny.txt")));
    EXPECT_EQ(Mgr.LastReplyCode(), 550);
    // Names are relative to the current folder, so data can be found only after going back up.
    ASSERT_TRUE(Mgr.ChangeDir(QStringLiteral("..")));
    EXPECT_TRUE(Mgr.Exists(QStringLiteral("data")));
}

TEST_F(Ftp, RenameOntoAnExistingNameReplacesIt)
{
    ASSERT_TRUE(Connect());
    Server.Write(QStringLiteral("novy.txt"), "novy");
    Server.Write(QStringLiteral("cil.txt"), "stary");
    ASSERT_TRUE(Mgr.Rename(QStringLiteral("novy.txt"), QStringLiteral("cil.txt")));
    EXPECT_EQ(Server.Read(QStringLiteral("cil.txt")), QByteArray("novy"));
    EXPECT_FALSE(QFileInfo::exists(Server.File(QStringLiteral("novy.txt"))));
    // The listing shows the target alone, so nothing set aside during the replacement is left
    // over.
    EXPECT_EQ(QDir(Server.Root).entryList(QDir::Files), QStringList{QStringLiteral("cil.txt")});
}

TEST_F(Ftp, AFailedRenameKeepsTheOldTarget)
{
    ASSERT_TRUE(Connect());
    Server.Write(QStringLiteral("novy.txt"), "novy");
    Server.Write(QStringLiteral("cil.txt"), "stary");
    // Makes the server refuse a rename to this name. Both files must then still have their own
    // content, and the count of two shows that no extra file remains.
    Server.FailRenameTo = QStringLiteral("cil.txt");
    EXPECT_FALSE(Mgr.Rename(QStringLiteral("novy.txt"), QStringLiteral("cil.txt")));
    EXPECT_EQ(Mgr.LastReplyCode(), 550);
    EXPECT_EQ(Server.Read(QStringLiteral("cil.txt")), QByteArray("stary"));
    EXPECT_EQ(Server.Read(QStringLiteral("novy.txt")), QByteArray("novy"));
    EXPECT_EQ(QDir(Server.Root).entryList(QDir::Files).size(), 2);
}

TEST_F(Ftp, GetRefusesNamesThatLeaveTheDestination)
{
    ASSERT_TRUE(Connect());
    karbo::test::TempDir dest;
    // The destination is a subfolder, so a file fetched as "../x" would land in dest itself, where
    // the last check looks. That check lists files only and does not count the folder "in".
    QDir(dest.path()).mkdir(QStringLiteral("in"));
    for (const char* name : {"../x", "..", "a/b", "a\\b"})
        EXPECT_FALSE(Mgr.Get(QString::fromLatin1(name), dest.file(QStringLiteral("in")))) << name;
    EXPECT_EQ(QDir(dest.path()).entryList(QDir::Files), QStringList());
}

TEST_F(Ftp, ABrokenTransferLeavesNoPartialFileAndKeepsTheOlderOne)
{
    ASSERT_TRUE(Connect());
    Server.Write(QStringLiteral("data.bin"), QByteArray(200000, 'n'));
    // The server breaks off transfers from here on, so both fetches fail: the first with no local
    // file, the second with an older one that must survive.
    Server.Cut = true;
    karbo::test::TempDir dest;
    EXPECT_FALSE(Mgr.Get(QStringLiteral("data.bin"), dest.path()));
    EXPECT_FALSE(QFileInfo::exists(dest.file(QStringLiteral("data.bin"))));
    {
        // The block closes the older file before the second fetch, so its content is on disk by
        // then.
        QFile old(dest.file(QStringLiteral("data.bin")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
    }
    EXPECT_FALSE(Mgr.Get(QStringLiteral("data.bin"), dest.path()));
    QFile kept(dest.file(QStringLiteral("data.bin")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("older"));
    EXPECT_EQ(QDir(dest.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.bin")});
}

TEST_F(Ftp, AWrongPasswordAnswers530)
{
    tFtpParam p = Param();
    p.Password = QStringLiteral("spatne");
    Mgr.SetParam(p);
    EXPECT_FALSE(Mgr.Connect(5000));
    EXPECT_EQ(Mgr.LastReplyCode(), 530);
    EXPECT_FALSE(Mgr.Connected());
    // TestConnect is static and works from the parameters it is given, independent of Mgr. The
    // accepted login after it shows that the refusal came from the password and not from the
    // server.
    EXPECT_FALSE(tFTPMgr::TestConnect(p, 5000));
    EXPECT_TRUE(tFTPMgr::TestConnect(Param(), 5000));
}

TEST_F(Ftp, EveryOperationAnswersFalseWhileNotConnected)
{
    // Settings alone open no connection, and no operation below opens one by itself: the login
    // count is still 0 after all of them.
    Mgr.SetParam(Param());
    karbo::test::TempDir dest;
    EXPECT_FALSE(Mgr.Exists(QStringLiteral("x")));
    EXPECT_FALSE(Mgr.Put(dest.file(QStringLiteral("x"))));
    EXPECT_FALSE(Mgr.Get(QStringLiteral("x"), dest.path()));
    EXPECT_FALSE(Mgr.Delete(QStringLiteral("x")));
    EXPECT_FALSE(Mgr.Touch(QStringLiteral("x")));
    EXPECT_FALSE(Mgr.ChangeDir(QStringLiteral("x")));
    EXPECT_FALSE(Mgr.MakeDir(QStringLiteral("x")));
    EXPECT_FALSE(Mgr.Rename(QStringLiteral("x"), QStringLiteral("y")));
    QStringList names{QStringLiteral("stale")};
    Mgr.ReadList(names, true);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(Server.Logins.load(), 0);
    // After a disconnect as well.
    ASSERT_TRUE(Mgr.Connect(5000));
    Mgr.Disconnect();
    EXPECT_FALSE(Mgr.Exists(QStringLiteral("x")));
}

TEST_F(Ftp, GetParamWithoutProxyGivesNoProxy)
{
    tFtpParam p = Param();
    p.ProxyHost.clear();
    // Without a proxy host the port means nothing: 8080 goes in and GetParam gives 0.
    p.ProxyPort = 8080;
    p.PassivMode = false;
    Mgr.SetParam(p);
    tFtpParam back;
    // Set beforehand to show that GetParam leaves the proxy type alone when there is no proxy
    // host.
    back.ProxyType = fpcmSocks5;
    Mgr.GetParam(back);
    EXPECT_EQ(back.ProxyPort, 0);
    EXPECT_TRUE(back.ProxyHost.isEmpty());
    EXPECT_EQ(back.ProxyType, fpcmSocks5);
    EXPECT_EQ(back.Host, p.Host);
    EXPECT_EQ(back.User, p.User);
    EXPECT_EQ(back.Password, p.Password);
    EXPECT_FALSE(back.PassivMode);
}

TEST_F(Ftp, AProxyKindThatCannotBeServedDoesNotConnect)
{
    tFtpParam p = Param();
    p.ProxyHost = QStringLiteral("127.0.0.1");
    // The proxy address is the test server's own and the login is right, so a manager that ignored
    // the proxy kind would get in and the count would be 1.
    p.ProxyPort = Server.Port;
    p.ProxyType = fpcmNovellBorder;
    Mgr.SetParam(p);
    EXPECT_FALSE(Mgr.Connect(2000));
    EXPECT_EQ(Server.Logins.load(), 0);
}

TEST_F(Ftp, TheLoginGatewayTakesTheServerInTheUserName)
{
    // The gateway here is the server itself, which knows no "user@host".
    tFtpParam p = Param();
    p.ProxyHost = QStringLiteral("127.0.0.1");
    p.ProxyPort = Server.Port;
    // The same user and password are accepted without a proxy, so the 530 shows that the user name
    // was sent in another form.
    p.ProxyType = fpcmUserSite;
    Mgr.SetParam(p);
    EXPECT_FALSE(Mgr.Connect(5000));
    EXPECT_EQ(Mgr.LastReplyCode(), 530);
}

TEST_F(Ftp, TheRequiredTlsRefusesAServerWithoutIt)
{
    tFtpParam p = Param();
    // The login data are right, so only the missing TLS can stop the connection, and it has to do
    // so before any login succeeds.
    p.RequireTls = true;
    Mgr.SetParam(p);
    EXPECT_FALSE(Mgr.Connect(5000));
    EXPECT_EQ(Server.Logins.load(), 0);
}

TEST_F(Ftp, ThePasswordAppearsInNoLogAndNoReply)
{
    ASSERT_TRUE(Connect());
    Mgr.Exists(QStringLiteral("x"));
    tFtpParam wrong = Param();
    // The wrong password contains the right one, so a single search finds either of them in the
    // log and in the replies.
    wrong.Password = cPassword + QStringLiteral("-x");
    tFTPMgr other;
    other.SetParam(wrong);
    EXPECT_FALSE(other.Connect(5000));
    for (TMsgType kind : {mtErr, mtWrn, mtInf})
        for (const QString& line : Log.Lines(kind))
            EXPECT_FALSE(line.contains(cPassword)) << "a log line holds the password";
    EXPECT_FALSE(Mgr.LastReplyText().contains(cPassword));
    EXPECT_FALSE(other.LastReplyText().contains(cPassword));
}

TEST(FtpTimeOut, ARefusedPortAnswersFalseWithinTheTimeOut)
{
    int port = 0;
    // Listen fills in the port. Closing the socket at once leaves a port number where nobody
    // listens, so the connection is refused.
    const int s = Listen(port);
    ::close(s);
    tFTPMgr mgr;
    tFtpParam p;
    p.Host = QStringLiteral("127.0.0.1");
    p.Port = port;
    p.User = cUser;
    p.Password = cPassword;
    mgr.SetParam(p);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(mgr.Connect(1000));
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(FtpTimeOut, AServerThatNeverRepliesAnswersFalseWithinTheTimeOutAndASecond)
{
    int port = 0;
    const int s = Listen(port);
    // It accepts and says nothing.
    std::atomic<int> accepted{-1};
    // Accepting runs in its own thread because Connect blocks this one. The connection itself
    // succeeds, and the manager then waits for a greeting that never comes.
    std::thread acceptor([&] { accepted = ::accept(s, nullptr, nullptr); });
    tFTPMgr mgr;
    tFtpParam p;
    p.Host = QStringLiteral("127.0.0.1");
    p.Port = port;
    p.User = cUser;
    p.Password = cPassword;
    mgr.SetParam(p);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(mgr.Connect(1000));
    EXPECT_LT(t.elapsed(), 2000);
    ::shutdown(s, SHUT_RDWR);
    // The shutdown above wakes an accept that is still waiting; without it the join would hang if
    // no client had come. The listening socket is closed only after the join, because the thread
    // uses it until then.
    acceptor.join();
    // Stays -1 or becomes -1 when no connection was accepted, and then there is nothing to close.
    if (accepted >= 0)
        ::close(accepted);
    ::close(s);
}

// Lines of detailed listings and what they say.
struct TListCase
{
    const char* name;
    const char* Line;
    const char* FileName;
    // 64 bits wide, since 5000000000 is already above the 4294967296 that 32 bits can count.
    int64_t Size;
    const char* Date; // yyyy-MM-dd HH:mm
};

void PrintTo(const TListCase& c, std::ostream* os) { *os << c.name; }

class FtpListLine : public testing::TestWithParam<TListCase>
{
};

// Names keep their spaces, and a link's name ends before the arrow. Unix lines with a year carry
// no time and give 00:00. DOS dates are month-day-year with a 12-hour clock: 02:15PM is 14:15 and
// 12:05AM is 00:05. A DOS directory has no size and gives 0, while a Unix one keeps its 4096.
const TListCase cListCases[] = {
    {"UnixWithYear", "-rw-r--r--   1 ftp      ftp          1024 Mar 10  2019 nehody 2019.csv", "nehody 2019.csv", 1024,
     "2019-03-10 00:00"},
    {"UnixAbove4GiB", "-rw-r--r--   1 ftp      ftp    5000000000 Jan  2  2026 velky.zip", "velky.zip", 5000000000LL,
     "2026-01-02 00:00"},
    {"UnixWithoutYearThisYear", "-rw-r--r--   1 ftp ftp 77 Dec 17 08:30 dnes.txt", "dnes.txt", 77,
     "2026-12-17 08:30"},
    {"UnixWithoutYearLastYear", "-rw-r--r--   1 ftp ftp 77 Dec 30 23:59 loni.txt", "loni.txt", 77,
     "2025-12-30 23:59"},
    {"UnixWithoutGroup", "-rw-r--r--   1 ftp 12 Feb 28  2024 bez.txt", "bez.txt", 12, "2024-02-28 00:00"},
    {"UnixDirectory", "drwxr-xr-x   2 ftp ftp 4096 Jun  1  2025 data", "data", 4096, "2025-06-01 00:00"},
    {"UnixLink", "lrwxrwxrwx   1 ftp ftp 9 Jun  1  2025 posledni -> data/x.csv", "posledni", 9, "2025-06-01 00:00"},
    {"DosFile", "03-10-26  02:15PM           5368709121 archiv.zip", "archiv.zip", 5368709121LL, "2026-03-10 14:15"},
    {"DosDirectory", "12-01-25  12:05AM       <DIR>          Podklady", "Podklady", 0, "2025-12-01 00:05"},
};

TEST_P(FtpListLine, GivesNameSizeAndDate)
{
    const TListCase& c = GetParam();
    tFtpDir e;
    // The fixed date stands for today and decides the year where a line has none. Dec 17 lies
    // before 18 December 2026 and stays in 2026, while Dec 30 would be in the future and becomes
    // 2025.
    ASSERT_TRUE(tFTPMgr::ParseListLine(QString::fromUtf8(c.Line), e, QDate(2026, 12, 18)));
    EXPECT_EQ(e.FileName, QString::fromUtf8(c.FileName));
    EXPECT_EQ(e.Size, c.Size);
    EXPECT_EQ(DateTimeToQDateTime(e.Date).toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::fromUtf8(c.Date));
}

INSTANTIATE_TEST_SUITE_P(Cases, FtpListLine, testing::ValuesIn(cListCases), karbo::test::CaseName());

TEST(FtpListLines, OtherLinesAreNoEntries)
{
    tFtpDir e;
    // The summary line, an empty line and plain text are refused. The last one has the shape of a
    // Unix entry, but Foo is no month.
    for (const char* line : {"total 12", "", "garbage line", "-rw-r--r-- 1 a b 10 Foo 10 2019 x"})
        EXPECT_FALSE(tFTPMgr::ParseListLine(QString::fromLatin1(line), e, QDate(2026, 12, 18))) << line;
}

} // namespace ftpmgrtest
