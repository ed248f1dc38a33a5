#pragma once
// A throwaway PostgreSQL server for one test program: a cluster of its own
// in a temporary folder (mode 0700), SCRAM logins with a generated superuser
// password, a Unix socket in that folder and 127.0.0.1 at a free port. It
// starts on first use and is stopped and removed when the program ends; a
// watcher process removes it too when the program dies. initdb refuses root,
// so under root the cluster belongs to the system user "postgres" that the
// Debian package creates. The package's own cluster is never touched.
//
// A missing server fails the tests that need it; only KARBO_SKIP_PG=1 skips them.
#include "platform/engine/PgBackend.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <arpa/inet.h>
#include <cstdlib>
#include <functional>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>


class TPgCluster
{
public:
    static TPgCluster& Get()
    {
        static TPgCluster cluster;
        return cluster;
    }
    // A cluster of a test's own, whose configuration Configure changes (it
    // gets the data folder) after the defaults are written and before the
    // server starts.
    using TConfigure = std::function<void(const QString& DataFolder)>;
    explicit TPgCluster(TConfigure Configure) : FConfigure(std::move(Configure))
    {
        if (qEnvironmentVariableIntValue("KARBO_SKIP_PG") == 1) {
            FError = QStringLiteral("skipped by KARBO_SKIP_PG=1");
            return;
        }
        FOk = Start();
    }
    ~TPgCluster() { Stop(); }
    TPgCluster(const TPgCluster&) = delete;
    TPgCluster& operator=(const TPgCluster&) = delete;
    bool Ok() const { return FOk; }
    const QString& Error() const { return FError; }
    // The superuser's login on the socket (Tcp: on 127.0.0.1) to Database.
    TPgConnectInfo Info(const QString& database = QStringLiteral("karbo"), bool tcp = false) const
    {
        TPgConnectInfo i;
        i.Host = tcp ? QStringLiteral("127.0.0.1") : FFolder;
        i.Port = FPort;
        i.Database = database;
        i.User = QStringLiteral("karbo");
        i.Password = FPassword;
        return i;
    }
    const QString& Folder() const { return FFolder; }
    QString LogFile() const { return FFolder + QStringLiteral("/server.log"); }
    qint64 ServerPid() const { return FPid; }
    // Restarts the server as its administrator does for maintenance: every
    // session ends at once ("terminating connection due to administrator
    // command"); true when the server is up again.
    bool Restart() const
    {
        return Run(AsOwner(QStringLiteral("%1/pg_ctl -D %2/data -l %2/server.log -m fast -w -t 60 restart "
                                          "> %2/pg_ctl.log 2>&1")
                               .arg(FBin, FFolder))) == 0;
    }
    // Runs Sql through psql as the superuser; its output. Only for setting up
    // and inspecting tests, never for the code under test.
    QString Psql(const QString& sql, const QString& database = QStringLiteral("karbo")) const
    {
        const QString out = FFolder + QStringLiteral("/psql.out");
        // The password from a file of the owner's alone, never on a command line.
        const QString cmd = QStringLiteral("PGPASSFILE=%1/pgpass %2/psql -X -q -A -t -h %3 -p %4 -U karbo -d %5 -c %6 > %7 2>&1")
                                .arg(FFolder, FBin, FFolder)
                                .arg(FPort)
                                .arg(database, Shell(sql), out);
        Run(cmd);
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).trimmed();
    }

    // In a test (gtest included): fails it, or skips it under KARBO_SKIP_PG=1,
    // without a server.
#define KARBO_REQUIRE_PG()                                                                              \
    do {                                                                                                \
        if (qEnvironmentVariableIntValue("KARBO_SKIP_PG") == 1)                                         \
            GTEST_SKIP() << "KARBO_SKIP_PG=1";                                                          \
        ASSERT_TRUE(TPgCluster::Get().Ok()) << "PostgreSQL: " << TPgCluster::Get().Error().toStdString(); \
    } while (0)

private:
    TPgCluster() : TPgCluster(TConfigure()) {}

    static QString Shell(const QString& s)
    {
        QString r = s;
        r.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        return u'\'' + r + u'\'';
    }
    static int Run(const QString& cmd) { return std::system(cmd.toLocal8Bit().constData()); }
    // Runs Cmd as the cluster's owner.
    QString AsOwner(const QString& cmd) const
    {
        return FRoot ? QStringLiteral("runuser -u postgres -- sh -c ") + Shell(cmd) : cmd;
    }

    bool Start()
    {
        // The server of the installed package: its versioned folder, never
        // whatever the search path finds first.
        {
            FILE* p = popen("pg_config --bindir 2>/dev/null", "r");
            char buf[512] = {};
            if (p) {
                if (!fgets(buf, sizeof buf, p))
                    buf[0] = 0;
                pclose(p);
            }
            FBin = QString::fromLocal8Bit(buf).trimmed();
        }
        if (FBin.isEmpty() || !QFile::exists(FBin + QStringLiteral("/initdb")) ||
            !QFile::exists(FBin + QStringLiteral("/pg_ctl"))) {
            FError = QStringLiteral("no initdb/pg_ctl in the folder that pg_config --bindir names (%1); "
                                    "install postgresql and libpq-dev (scripts/setup.sh)")
                         .arg(FBin);
            return false;
        }
        FRoot = geteuid() == 0;
        uid_t uid = 0;
        gid_t gid = 0;
        if (FRoot) {
            const passwd* pw = getpwnam("postgres");
            if (!pw) {
                FError = QStringLiteral("running as root, but there is no system user postgres");
                return false;
            }
            uid = pw->pw_uid;
            gid = pw->pw_gid;
        }
        // Not the test's own temporary folder: the server's user must reach
        // the cluster, and a socket's path must stay short.
        QByteArray tmpl = "/tmp/karbo-pg-XXXXXX";
        if (!mkdtemp(tmpl.data())) {
            FError = QStringLiteral("no temporary folder");
            return false;
        }
        FFolder = QString::fromLocal8Bit(tmpl);
        chmod(tmpl.constData(), 0700);
        if (FRoot && chown(tmpl.constData(), uid, gid) != 0) {
            FError = QStringLiteral("cannot hand the folder to postgres");
            return false;
        }
        // Removed with the cluster whenever this process ends, however it ends.
        Run(QStringLiteral("setsid sh -c %1 >/dev/null 2>&1 < /dev/null &")
                .arg(Shell(QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; %2; rm -rf %3")
                               .arg(getpid())
                               .arg(AsOwner(QStringLiteral("%1/pg_ctl -D %2/data -m immediate stop")
                                                .arg(FBin, FFolder)) +
                                        QStringLiteral(" >/dev/null 2>&1"),
                                    FFolder))));
        FPassword = QString::number(QRandomGenerator::system()->generate64(), 16) +
                    QString::number(QRandomGenerator::system()->generate64(), 16);
        const QString pwfile = FFolder + QStringLiteral("/pw");
        {
            QFile f(pwfile);
            if (!f.open(QIODevice::WriteOnly)) {
                FError = QStringLiteral("cannot write the password file");
                return false;
            }
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            f.write(FPassword.toLatin1() + '\n');
        }
        if (FRoot && chown(pwfile.toLocal8Bit().constData(), uid, gid) != 0) {
            FError = QStringLiteral("cannot hand the password file to postgres");
            return false;
        }
        const QString initLog = FFolder + QStringLiteral("/initdb.log");
        int rc = Run(AsOwner(QStringLiteral("%1/initdb -D %2/data -U karbo --auth=scram-sha-256 --pwfile=%3 -E UTF8 "
                                            "--locale=C.UTF-8 --no-sync > %4 2>&1")
                                 .arg(FBin, FFolder, pwfile, initLog)));
        QFile::remove(pwfile);
        if (rc != 0) {
            QFile f(initLog);
            f.open(QIODevice::ReadOnly);
            FError = QStringLiteral("initdb failed: ") + QString::fromLocal8Bit(f.readAll());
            return false;
        }
        FPort = FreePort();
        {
            QFile conf(FFolder + QStringLiteral("/data/postgresql.conf"));
            if (!conf.open(QIODevice::Append)) {
                FError = QStringLiteral("cannot write postgresql.conf");
                return false;
            }
            conf.write(QStringLiteral("\nport = %1\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '%2'\n"
                                      "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
                                      "max_connections = 60\nshared_buffers = 32MB\n"
                                      "log_statement = 'all'\nlog_parameter_max_length = 0\n"
                                      "log_parameter_max_length_on_error = 0\nlog_min_messages = warning\n")
                           .arg(FPort)
                           .arg(FFolder)
                           .toUtf8());
        }
        if (FConfigure)
            FConfigure(FFolder + QStringLiteral("/data"));
        rc = Run(AsOwner(QStringLiteral("%1/pg_ctl -D %2/data -l %2/server.log -w -t 60 start > %2/pg_ctl.log 2>&1")
                             .arg(FBin, FFolder)));
        if (rc != 0) {
            QFile f(FFolder + QStringLiteral("/server.log"));
            f.open(QIODevice::ReadOnly);
            FError = QStringLiteral("the server did not start: ") + QString::fromLocal8Bit(f.readAll());
            return false;
        }
        FStarted = true;
        {
            QFile pass(FFolder + QStringLiteral("/pgpass"));
            if (!pass.open(QIODevice::WriteOnly)) {
                FError = QStringLiteral("cannot write the password file of psql");
                return false;
            }
            pass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            pass.write("*:*:*:karbo:" + FPassword.toLatin1() + '\n');
        }
        {
            QFile pid(FFolder + QStringLiteral("/data/postmaster.pid"));
            if (pid.open(QIODevice::ReadOnly))
                FPid = pid.readLine().trimmed().toLongLong();
        }
        const QString made = Psql(QStringLiteral("CREATE DATABASE karbo"), QStringLiteral("postgres"));
        if (!made.isEmpty() && !made.contains(QLatin1String("already exists"))) {
            FError = QStringLiteral("CREATE DATABASE: ") + made;
            return false;
        }
        return true;
    }
    void Stop()
    {
        if (FFolder.isEmpty())
            return;
        if (FStarted)
            Run(AsOwner(QStringLiteral("%1/pg_ctl -D %2/data -m fast -w stop > /dev/null 2>&1").arg(FBin, FFolder)));
        Run(QStringLiteral("rm -rf %1").arg(Shell(FFolder)));
        FFolder.clear();
    }
    static int FreePort()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        int port = 0;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        close(s);
        return port;
    }

    TConfigure FConfigure;
    bool FOk = false;
    bool FRoot = false;
    bool FStarted = false;
    QString FError;
    QString FBin;
    QString FFolder;
    QString FPassword;
    int FPort = 0;
    qint64 FPid = 0;
};
