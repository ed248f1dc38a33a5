/*
 * Sets up and removes a PostgreSQL installation shared by two program processes. The
 * TTwoProgramServer constructor writes the connection file, runs the setup inside the test
 * process, then prepares the second process. Its TInstallationScope member drops the database and
 * roles on destruction.
 */
#include "journeys/PgTwoPrograms.h"

#include "kernel/app/ProgramEntry.h"
#include "platform/engine/PgBackend.h"
#include "support/PgCluster.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <unistd.h>

namespace journey {

void WriteConnectionFile(TJourney& J, const QString& Database, const QString& ConnectUser)
{
    QFile f(J.File(QStringLiteral("karbolinex.asc")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[Connection]\naddress=127.0.0.1\nport=%1\ndatabase=%2\nconnect-user=%3\n")
                .arg(TPgCluster::Get().Info().Port)
                .arg(Database, ConnectUser)
                .toUtf8());
}

int ProvisionServer()
{
    const TPgConnectInfo owner = TPgCluster::Get().Info();
    // The setup runs in this very process, so the owner's login goes into its own environment and
    // is removed again below, before later code or child processes can inherit it.
    qputenv("PGUSER", owner.User.toUtf8());
    qputenv("PGPASSWORD", owner.Password.toUtf8());
    QByteArray program("karbolinex"), setup("/setup");
    char* argv[] = {program.data(), setup.data(), nullptr};
    const int code = MapProgramEntry(2, argv);
    qunsetenv("PGUSER");
    qunsetenv("PGPASSWORD");
    return code;
}

bool TakeConnectionFile(TJourney& J, const QString& Folder)
{
    // QFile::copy never overwrites, so an older file has to go first.
    QFile::remove(J.File(QStringLiteral("karbolinex.asc")));
    return QFile::copy(Folder + QStringLiteral("/karbolinex.asc"), J.File(QStringLiteral("karbolinex.asc")));
}

std::pair<int, QByteArray> EndPeer(QProcess& Peer)
{
    if (Peer.state() != QProcess::NotRunning) {
        Peer.kill();
        Peer.waitForFinished(5000);
    }
    const QByteArray output = Peer.readAll();
    // A killed or crashed process has no meaningful exit code, hence -1.
    return {Peer.exitStatus() == QProcess::NormalExit ? Peer.exitCode() : -1, output};
}

TInstallationScope::~TInstallationScope()
{
    if (!TPgCluster::Get().Ok())
        return;
    // The database goes before the roles: PostgreSQL refuses to drop a role that still owns
    // objects or holds privileges there. FORCE ends sessions still connected.
    TPgCluster::Get().Psql(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(FDatabase));
    for (const QString& role : FRoles)
        TPgCluster::Get().Psql(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
}

// Members initialize in declaration order, so Installation can use Database and Connect. Peer,
// declared last, is destroyed first, before the database is dropped. Tag "a" in process 4711 gives
// "karbolinex_a4711".
TTwoProgramServer::TTwoProgramServer(TJourney& J, const QString& Tag)
    : Database(QStringLiteral("karbolinex_%1%2").arg(Tag).arg(getpid())),
      Connect(QStringLiteral("karbolinex_connect_%1%2").arg(Tag).arg(getpid())),
      Installation(Database, {QStringLiteral("ADMIN"), QStringLiteral("NOVAK"), Connect, PgDataRole(Database)}),
      Folder(QFileInfo(J.File(QStringLiteral("karbolinex.asc"))).absolutePath())
{
    // A database a journey before this one left behind, half dropped,
    // would be provisioned over: every journey takes a tag of its own.
    static QSet<QString> taken;
    // For a repeated tag no setup runs and SetupCode stays -1.
    if (taken.contains(Tag)) {
        ADD_FAILURE() << "the tag " << Tag.toStdString() << " names another journey's databases";
        return;
    }
    taken.insert(Tag);
    WriteConnectionFile(J, Database, Connect);
    SetupCode = ProvisionServer();
    PrepareSecondProgram(Peer, cPgPeerFolder, Folder);
}

} // namespace journey
