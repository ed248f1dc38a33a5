/*
 * Runs one slapd for a test and points an LDAP client at it. The constructor does all the work in
 * a fixed order: find the programs, make the certificate, write the configuration, load the data,
 * then start the server and wait until it answers. A step that fails leaves its reason in FError
 * and FStarted false, so a test checks Started() before it uses the URIs. Those URIs and the
 * certificate path can then be handed to LdapClientEnvironment, which sets process-wide variables
 * and puts them back when it goes.
 */
#pragma once
// A directory server of the test's own: Debian's slapd started as the current
// user in a temporary folder, with its own configuration (core, cosine,
// inetorgperson and nis schemas, an mdb database), a certificate made with
// openssl for StartTLS, a local ldapi socket and a free port on 127.0.0.1,
// loaded with slapadd from the caller's LDIF; ldaps on a second port. Stopped with the object.
//
// A missing slapd is a failure of the test, never a skip: the tests that use
// it would otherwise pass on a machine that cannot run them.
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace karbo::test {

class SlapdServer
{
public:
    // The suffix of the database and the DNS name it corresponds to, one dc per label; change both
    // together. Entries in the caller's LDIF must lie at or below this suffix, or slapadd rejects
    // them.
    static constexpr const char* Base = "dc=karbo,dc=test";
    static constexpr const char* Domain = "karbo.test";

    // Starts the server; Started() says whether it runs, Error() why not.
    // Limits are global settings of slapd.conf ("sizelimit 2").
    explicit SlapdServer(const QString& Ldif, const QString& Limits = QString())
    {
        const QString slapd = Tool("slapd");
        const QString slapadd = Tool("slapadd");
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (slapd.isEmpty() || slapadd.isEmpty() || openssl.isEmpty()) {
            FError = QStringLiteral("slapd, slapadd or openssl is not installed (scripts/setup.sh installs them)");
            return;
        }
        // A socket path must stay short; the temporary folder's is.
        QDir().mkpath(FDir.file(QStringLiteral("db")));
        // The certificate signs itself, so the same file serves as the server's certificate and as
        // the one a client trusts. -nodes leaves the key without a passphrase, which slapd could
        // not ask for here. The subjectAltName has to cover the address in the URIs, because
        // clients compare it with the host they connect to.
        if (!Run(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                           QStringLiteral("-nodes"), QStringLiteral("-keyout"), FDir.file(QStringLiteral("key.pem")),
                           QStringLiteral("-out"), CaFile(), QStringLiteral("-days"), QStringLiteral("2"),
                           QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                           QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")}))
            return;
        const QString conf = FDir.file(QStringLiteral("slapd.conf"));
        // The arguments are filled in by a single arg() call, so a percent sign inside a path is
        // not taken for a placeholder. %6 stands before the database line because settings there
        // are global: "sizelimit 2" becomes a line of its own, and empty Limits leave a blank one.
        // slapd stops at the first access rule that matches, so the userPassword rule must precede
        // the general one; otherwise passwords would be readable.
        Write(conf, QStringLiteral("include /etc/ldap/schema/core.schema\n"
                                   "include /etc/ldap/schema/cosine.schema\n"
                                   "include /etc/ldap/schema/inetorgperson.schema\n"
                                   "include /etc/ldap/schema/nis.schema\n"
                                   "modulepath /usr/lib/ldap\n"
                                   "moduleload back_mdb\n"
                                   "pidfile %1\n"
                                   "TLSCertificateFile %2\n"
                                   "TLSCertificateKeyFile %3\n"
                                   "%6\n"
                                   "database mdb\n"
                                   "suffix \"%4\"\n"
                                   "rootdn \"cn=admin,%4\"\n"
                                   "directory %5\n"
                                   "maxsize 10485760\n"
                                   "access to attrs=userPassword by anonymous auth by * none\n"
                                   "access to * by * read\n")
                        .arg(FDir.file(QStringLiteral("slapd.pid")), CaFile(), FDir.file(QStringLiteral("key.pem")),
                             QLatin1String(Base), FDir.file(QStringLiteral("db")), Limits));
        const QString ldif = FDir.file(QStringLiteral("data.ldif"));
        Write(ldif, Ldif);
        // slapadd writes the database files directly, so it has to run before slapd opens them,
        // and the db folder must exist by then.
        if (!Run(slapadd, {QStringLiteral("-f"), conf, QStringLiteral("-l"), ldif}))
            return;
        // A port is known to be free only at the moment FreePort() asks; another process may take
        // it before slapd binds it. Each attempt therefore takes new ports and a new process, five
        // times at most.
        for (int attempt = 0; attempt < 5 && !FStarted; ++attempt) {
            FPort = FreePort();
            FTlsPort = FreePort();
            FProcess = std::make_unique<QProcess>();
            FProcess->setProcessChannelMode(QProcess::MergedChannels);
            // -d keeps slapd in the foreground, a child of this process.
            FProcess->start(slapd, {QStringLiteral("-d"), QStringLiteral("0"), QStringLiteral("-f"), conf,
                                    QStringLiteral("-h"),
                                    PlainUri() + QLatin1Char(' ') + TlsUri() + QLatin1Char(' ') + LdapiUri()});
            // A program that cannot be executed at all is not tried again, since other ports would
            // not help.
            if (!FProcess->waitForStarted(10000)) {
                FError = QStringLiteral("slapd did not start: ") + FProcess->errorString();
                return;
            }
            FStarted = WaitUntilListening();
            if (!FStarted) {
                // The output must be read before Stop(), which destroys the process object and its
                // buffer.
                FError = QStringLiteral("slapd did not listen: ") + QString::fromLocal8Bit(FProcess->readAll());
                Stop();
            }
        }
    }
    ~SlapdServer() { Stop(); }
    SlapdServer(const SlapdServer&) = delete;
    SlapdServer& operator=(const SlapdServer&) = delete;

    bool Started() const { return FStarted; }
    const QString& Error() const { return FError; }
    // Both port URIs follow the ports of the latest attempt, so read them after construction; with
    // no attempt made the port is 0.
    QString PlainUri() const { return QStringLiteral("ldap://127.0.0.1:%1").arg(FPort); }
    QString TlsUri() const { return QStringLiteral("ldaps://127.0.0.1:%1").arg(FTlsPort); }
    QString LdapiUri() const
    {
        return QStringLiteral("ldapi://")
               + QString::fromLatin1(QUrl::toPercentEncoding(FDir.file(QStringLiteral("ldapi"))));
    }
    // The server's own certificate, which is also the one to trust.
    QString CaFile() const { return FDir.file(QStringLiteral("cert.pem")); }
    // Another certificate that did not sign the server's: a client that
    // trusts only it must refuse the server.
    QString ForeignCaFile()
    {
        const QString path = FDir.file(QStringLiteral("foreign.pem"));
        // Made on the first call and reused afterwards. The subject equals that of the server's
        // certificate, so the two cannot be told apart by that name, only by their keys.
        if (!QFile::exists(path))
            Run(QStandardPaths::findExecutable(QStringLiteral("openssl")),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), FDir.file(QStringLiteral("foreign-key.pem")),
                 QStringLiteral("-out"), path, QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1")});
        return path;
    }

private:
    static QString Tool(const char* Name)
    {
        // With folders given, findExecutable searches only those and not PATH, which often lacks
        // the sbin folders for an ordinary user.
        return QStandardPaths::findExecutable(QString::fromLatin1(Name),
                                              {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                               QStringLiteral("/sbin"), QStringLiteral("/bin")});
    }

    static void Write(const QString& Path, const QString& Text)
    {
        QFile f(Path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(Text.toUtf8());
    }

    bool Run(const QString& Program, const QStringList& Args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(Program, Args);
        // Blocks for up to a minute. A program that does not start, runs too long, crashes or
        // returns a code other than 0 counts as failed; the merged channels bring its error output
        // into FError.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            FError = Program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }

    static int FreePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname then reports. The result is
        // 0 when a socket call fails.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        int port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        if (fd >= 0)
            ::close(fd);
        return port;
    }

    bool WaitUntilListening()
    {
        QElapsedTimer timer;
        timer.start();
        // Tries every 50 ms for up to 30 seconds. Both the plain port and the ldapi socket file
        // must be there, as a test may use either straight after construction.
        while (timer.elapsed() < 30000) {
            if (FProcess->state() != QProcess::Running)
                return false;
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr = {};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(uint16_t(FPort));
            const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            ::close(fd);
            if (up && QFile::exists(FDir.file(QStringLiteral("ldapi"))))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    void Stop()
    {
        // Asks slapd to end and kills it only after ten seconds. Without a process this does
        // nothing, so the destructor may call it after a failed or an earlier stop.
        if (FProcess && FProcess->state() != QProcess::NotRunning) {
            FProcess->terminate();
            if (!FProcess->waitForFinished(10000)) {
                FProcess->kill();
                FProcess->waitForFinished(5000);
            }
        }
        FProcess.reset();
    }

    // Declared before FProcess and so destroyed after it; the destructor has stopped the server by
    // the time the folder goes.
    TempDir FDir;
    std::unique_ptr<QProcess> FProcess;
    int FPort = 0;
    int FTlsPort = 0;
    bool FStarted = false;
    QString FError;
};

// Points the LDAP client at a server for the life of the object (the
// configured URI, base and trusted certificate), restoring what was set.
class LdapClientEnvironment
{
public:
    // The environment belongs to the whole process, so objects whose lifetimes overlap must be
    // nested: the last one made goes first, or old values come back in the wrong order.
    LdapClientEnvironment(const QString& Uri, const QString& Base, const QString& CaFile)
    {
        Set("LDAPURI", Uri);
        Set("LDAPBASE", Base);
        Set("LDAPTLS_CACERT", CaFile);
    }
    ~LdapClientEnvironment()
    {
        for (const auto& [name, value] : FSaved) {
            // A null value marks a variable that was not set before; it is removed rather than
            // left empty.
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }
    LdapClientEnvironment(const LdapClientEnvironment&) = delete;
    LdapClientEnvironment& operator=(const LdapClientEnvironment&) = delete;

    void Set(const char* Name, const QString& Value)
    {
        bool known = false;
        // Only the first Set() of a name saves the old value. If LDAPURI was unset and is set to A
        // and then to B, the saved entry stays null and the destructor unsets it, instead of
        // bringing back A.
        for (const auto& saved : FSaved)
            known = known || saved.first == Name;
        if (!known)
            FSaved.emplace_back(QByteArray(Name), qEnvironmentVariableIsSet(Name) ? qgetenv(Name) : QByteArray());
        qputenv(Name, Value.toUtf8());
    }

private:
    std::vector<std::pair<QByteArray, QByteArray>> FSaved;
};

} // namespace karbo::test
