/*
 * Lets a test hold a real FTP conversation without an outside server. The constructor opens the
 * listening socket and starts the accepting thread, which gives each connection a thread running
 * Session until the client quits or the connection ends. A session answers one command at a time;
 * for a transfer the client first sends PASV or EPSV, and the next LIST, RETR or STOR takes its
 * data connection from the listener this opened. The destructor ends the accepting thread before
 * the sessions, so that none is added while it joins them.
 */
#pragma once
// A small FTP server of the tests in this process: plain sockets on the
// loopback at a free port, one thread accepting and one per session,
// passive transfers only, its files under a temporary Root. It knows the
// commands a client of the program sends (login, directories, listings,
// fetch, store, delete, rename). Cut makes every fetch send half its file and
// break off; FailRenameTo refuses a rename onto that name; Logins counts the
// accepted logins. The account is User and Password.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace karbo::test {

// A listening socket on the loopback at a free port.
inline int Listen(int& Port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port zero lets the system choose a free one, so servers running side by side do not collide;
    // getsockname reads the choice back below.
    a.sin_port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 8) != 0) {
        ::close(s);
        // On failure Port keeps the value it had.
        return -1;
    }
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    Port = ntohs(a.sin_port);
    return s;
}

inline void SendAll(int Socket, const QByteArray& Data)
{
    // One send may take only a part: if it takes 4096 of 10000 bytes, the next starts at offset
    // 4096.
    qsizetype sent = 0;
    while (sent < Data.size()) {
        // MSG_NOSIGNAL turns a write to a connection the client has closed into an error; the
        // signal sent otherwise would end the whole test process.
        const ssize_t n = ::send(Socket, Data.constData() + sent, size_t(Data.size() - sent), MSG_NOSIGNAL);
        // The rest is dropped and the caller is not told; a session notices a lost client at its
        // next recv.
        if (n <= 0)
            return;
        sent += n;
    }
}

class TFtpServer
{
public:
    QString User = QStringLiteral("karbo");
    QString Password = QStringLiteral("Tajné-heslo-FTP-91");
    karbo::test::TempDir Dir;
    // Initialised from Dir, so it must stay declared after it.
    QString Root = Dir.path();
    int Port = 0;
    // Atomic, because the test switches it while session threads read it.
    std::atomic<bool> Cut{false};
    // Listings are refused (550) after a good login.
    std::atomic<bool> RefuseList{false};
    // A plain string that session threads read without a lock, so it has to be set before the
    // client connects. Empty refuses nothing.
    QString FailRenameTo;
    std::atomic<int> Logins{0};

    TFtpServer()
    {
        // Must come before the thread starts, which accepts on FListen. Port is known and the
        // socket listens once the constructor returns, so a client can connect at once.
        FListen = Listen(Port);
        FAccept = std::thread([this] { AcceptLoop(); });
    }
    ~TFtpServer()
    {
        // Set before the shutdown, which wakes the waiting accept with an error and so ends the
        // loop.
        FStop = true;
        ::shutdown(FListen, SHUT_RDWR);
        ::close(FListen);
        // After this join no session can be added, so the list of threads can be walked below
        // without the lock.
        FAccept.join();
        {
            std::lock_guard lock(FMutex);
            // A session waiting in recv on its command connection gets an end of data and returns;
            // without this the join below would wait for the client to hang up.
            for (int s : FSessions)
                ::shutdown(s, SHUT_RDWR);
        }
        for (std::thread& t : FThreads)
            t.join();
    }
    QString File(const QString& Name) const { return Root + QLatin1Char('/') + Name; }
    void Write(const QString& Name, const QByteArray& Data) const
    {
        // A fatal assertion leaves only this method, not the calling test, which goes on after the
        // recorded failure.
        QFile f(File(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Data);
    }
    QByteArray Read(const QString& Name) const
    {
        QFile f(File(Name));
        // A missing file and an empty one both give no bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    int FListen = -1;
    std::atomic<bool> FStop{false};
    std::thread FAccept;
    std::vector<std::thread> FThreads;
    std::vector<int> FSessions;
    std::mutex FMutex;

    void AcceptLoop()
    {
        while (!FStop) {
            const int c = ::accept(FListen, nullptr, nullptr);
            if (c < 0)
                return;
            // Held while both lists grow, as the destructor reads FSessions under the same lock.
            std::lock_guard lock(FMutex);
            FSessions.push_back(c);
            // The socket is captured by value, since the variable ends with this round of the
            // loop. The thread closes it once Session returns, so Session can return from anywhere
            // without closing it.
            FThreads.emplace_back([this, c] {
                Session(c);
                ::close(c);
            });
        }
    }

    // The disk path of a path of the session; empty when it leaves the root.
    QString Disk(const QString& Cwd, const QString& Arg) const
    {
        // Dots are resolved in the path as the client sees it, before the root is put in front:
        // "../b.txt" from "/a" becomes "/b.txt" under Root. A name with two dots inside, such as
        // "a..b", is refused as well.
        const QString virt = QDir::cleanPath(Arg.startsWith(QLatin1Char('/')) ? Arg : Cwd + QLatin1Char('/') + Arg);
        if (virt.contains(QStringLiteral("..")))
            return {};
        return QDir::cleanPath(Root + virt);
    }

    static QByteArray ListLine(const QFileInfo& f)
    {
        // The C locale keeps the month names English on any machine, and the size is padded to
        // twelve places so that the columns line up. Directories are listed with size 0.
        return QStringLiteral("%1rw-r--r--   1 owner    group %2 %3 %4\r\n")
            .arg(QChar(f.isDir() ? u'd' : u'-'))
            .arg(f.isDir() ? 0 : f.size(), 12)
            .arg(QLocale::c().toString(f.lastModified(), QStringLiteral("MMM dd  yyyy")), f.fileName())
            .toUtf8();
    }

    void Session(int C)
    {
        QString cwd = QStringLiteral("/");
        // Login takes two steps: user records whether the name matched, in whether the password
        // did too.
        bool user = false, in = false;
        // The listener of the last PASV or EPSV, or -1 when none is open.
        int data = -1;
        QString renameFrom;
        const auto reply = [C](const QString& Text) { SendAll(C, Text.toUtf8() + "\r\n"); };
        const auto openData = [&]() -> int {
            if (data < 0)
                return -1;
            // Waits for the client to connect. The listener is closed afterwards, so it serves one
            // transfer and the next needs a new PASV or EPSV.
            const int d = ::accept(data, nullptr, nullptr);
            ::close(data);
            data = -1;
            return d;
        };
        reply(QStringLiteral("220 Karbolinex test FTP"));
        QByteArray buffer;
        while (true) {
            qsizetype eol;
            // A recv may bring part of a command or several at once. From "NOOP\r\nPW" the first
            // round takes "NOOP" and leaves "PW" in the buffer for the next.
            while ((eol = buffer.indexOf("\r\n")) < 0) {
                char chunk[1024];
                const ssize_t n = ::recv(C, chunk, sizeof chunk, 0);
                if (n <= 0)
                    return;
                buffer.append(chunk, n);
            }
            const QString line = QString::fromUtf8(buffer.left(eol));
            buffer.remove(0, eol + 2);
            const QString cmd = line.section(u' ', 0, 0).toUpper();
            // Everything after the first space, so "STOR my file.txt" keeps the space in the name.
            const QString arg = line.section(u' ', 1);
            if (cmd == QLatin1String("USER")) {
                user = arg == User;
                // The reply is the same for a wrong name; the client learns of it only after PASS.
                reply(QStringLiteral("331 Password required"));
            } else if (cmd == QLatin1String("PASS")) {
                in = user && arg == Password;
                if (in)
                    ++Logins;
                reply(in ? QStringLiteral("230 Logged in") : QStringLiteral("530 Login incorrect."));
            } else if (cmd == QLatin1String("QUIT")) {
                reply(QStringLiteral("221 Bye"));
                return;
            } else if (cmd == QLatin1String("AUTH") || cmd == QLatin1String("PBSZ") || cmd == QLatin1String("PROT")) {
                // Comes before the login check, because a client asks for TLS before it logs in.
                reply(QStringLiteral("502 TLS not offered"));
            } else if (!in) {
                // The branches below are reached only after a login, so a command that must work
                // without one belongs above this.
                reply(QStringLiteral("530 Please login"));
            } else if (cmd == QLatin1String("PWD")) {
                reply(QStringLiteral("257 \"%1\" is current").arg(cwd));
            } else if (cmd == QLatin1String("CWD") || cmd == QLatin1String("CDUP")) {
                const QString target = cmd == QLatin1String("CDUP") ? QStringLiteral("..") : arg;
                const QString virt = QDir::cleanPath(target.startsWith(u'/') ? target : cwd + u'/' + target);
                const QString disk = Disk(cwd, target);
                if (!disk.isEmpty() && QFileInfo(disk).isDir()) {
                    // Keeps the path as the client sees it, not the one on disk, and changes only
                    // when the directory exists.
                    cwd = virt;
                    reply(QStringLiteral("250 OK"));
                } else {
                    reply(QStringLiteral("550 No such directory"));
                }
            } else if (cmd == QLatin1String("TYPE") || cmd == QLatin1String("NOOP")) {
                reply(QStringLiteral("200 OK"));
            } else if (cmd == QLatin1String("EPSV") || cmd == QLatin1String("PASV")) {
                int port = 0;
                // A repeated PASV or EPSV replaces a listener that was not used; without the close
                // its descriptor would leak.
                if (data >= 0)
                    ::close(data);
                data = Listen(port);
                if (cmd == QLatin1String("EPSV"))
                    reply(QStringLiteral("229 Entering Extended Passive Mode (|||%1|)").arg(port));
                else
                    reply(QStringLiteral("227 Entering Passive Mode (127,0,0,1,%1,%2)").arg(port / 256).arg(port % 256));
            } else if (cmd == QLatin1String("SIZE") || cmd == QLatin1String("MDTM")) {
                const QFileInfo f(Disk(cwd, arg));
                if (!f.isFile())
                    reply(QStringLiteral("550 No such file"));
                else if (cmd == QLatin1String("SIZE"))
                    reply(QStringLiteral("213 %1").arg(f.size()));
                else
                    reply(QStringLiteral("213 ") + f.lastModified().toUTC().toString(QStringLiteral("yyyyMMddHHmmss")));
            } else if (cmd == QLatin1String("REST")) {
                reply(QStringLiteral("350 Restarting"));
            } else if ((cmd == QLatin1String("LIST") || cmd == QLatin1String("NLST")) && RefuseList.load()) {
                reply(QStringLiteral("550 Permission denied"));
            } else if (cmd == QLatin1String("LIST") || cmd == QLatin1String("NLST")) {
                QString name = arg;
                // Options such as "-la" are taken as no name, which lists the current directory.
                if (name.startsWith(u'-'))
                    name.clear();
                QFileInfoList files;
                const QFileInfo target(Disk(cwd, name));
                if (name.isEmpty())
                    files = QDir(Disk(cwd, QString())).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
                else if (target.exists())
                    files << target;
                // Only a name that was asked for and not found is an error; an empty directory
                // gives an empty listing.
                if (!name.isEmpty() && files.isEmpty()) {
                    reply(QStringLiteral("450 No such file"));
                    continue;
                }
                // Sent before openData waits, so a client that connects only after this reply is
                // not kept waiting.
                reply(QStringLiteral("150 Listing"));
                const int d = openData();
                for (const QFileInfo& f : files)
                    SendAll(d, cmd == QLatin1String("LIST") ? ListLine(f) : f.fileName().toUtf8() + "\r\n");
                ::close(d);
                // Follows the close of the data connection, which is what marks the end of the
                // listing for the client.
                reply(QStringLiteral("226 Done"));
            } else if (cmd == QLatin1String("RETR")) {
                QFile f(Disk(cwd, arg));
                if (!f.open(QIODevice::ReadOnly)) {
                    reply(QStringLiteral("550 No such file"));
                    continue;
                }
                const QByteArray bytes = f.readAll();
                reply(QStringLiteral("150 Sending"));
                const int d = openData();
                if (Cut) {
                    // Of 11 bytes 5 are sent; the 426 after the close tells the client that the
                    // transfer did not complete.
                    SendAll(d, bytes.left(bytes.size() / 2));
                    ::close(d);
                    reply(QStringLiteral("426 Connection closed; transfer aborted"));
                } else {
                    SendAll(d, bytes);
                    ::close(d);
                    reply(QStringLiteral("226 Done"));
                }
            } else if (cmd == QLatin1String("STOR")) {
                reply(QStringLiteral("150 Receiving"));
                const int d = openData();
                QByteArray bytes;
                char chunk[4096];
                ssize_t n;
                // The client marks the end of the file by closing the data connection. The target
                // is opened only after that, so an existing file keeps its content during the
                // upload.
                while ((n = ::recv(d, chunk, sizeof chunk, 0)) > 0)
                    bytes.append(chunk, n);
                ::close(d);
                QFile f(Disk(cwd, arg));
                if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
                    reply(QStringLiteral("226 Stored"));
                else
                    reply(QStringLiteral("553 Cannot store"));
            } else if (cmd == QLatin1String("DELE")) {
                reply(QFile::remove(Disk(cwd, arg)) ? QStringLiteral("250 Deleted") : QStringLiteral("550 Not deleted"));
            } else if (cmd == QLatin1String("MKD")) {
                // Makes one level only: a missing parent or an existing directory gives 550.
                reply(QDir().mkdir(Disk(cwd, arg)) ? QStringLiteral("257 Created") : QStringLiteral("550 Not created"));
            } else if (cmd == QLatin1String("RNFR")) {
                // Kept as a disk path, so a CWD between RNFR and RNTO does not change which file
                // is renamed.
                renameFrom = Disk(cwd, arg);
                reply(QFileInfo::exists(renameFrom) ? QStringLiteral("350 Ready") : QStringLiteral("550 No such file"));
            } else if (cmd == QLatin1String("RNTO")) {
                const QString to = Disk(cwd, arg);
                // With FailRenameTo "a.txt", a rename of "a.txt.new" to it is refused, while
                // "a.txt.old~0" may still go back to that name. The refusal comes before the disk
                // is touched, so both files stay as they were.
                if (!FailRenameTo.isEmpty() && QFileInfo(to).fileName() == FailRenameTo &&
                    QFileInfo(renameFrom).fileName() != FailRenameTo + QStringLiteral(".old~0"))
                    reply(QStringLiteral("550 Rename refused"));
                else
                    reply(QFile::rename(renameFrom, to) ? QStringLiteral("250 Renamed") : QStringLiteral("550 Not renamed"));
            } else {
                reply(QStringLiteral("502 Not implemented"));
            }
        }
    }
};

} // namespace karbo::test
