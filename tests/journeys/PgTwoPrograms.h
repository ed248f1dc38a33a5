#pragma once
// The journeys' installations on the test's PostgreSQL cluster: the database
// administrator's "/setup" with a connection file that names the server, and
// a second program of this test binary beside the journey's on the same
// server, as two users work at once on two machines.
#include "journeys/Journey.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <utility>

namespace journey {

// The variable that tells the second program the first one's folder.
inline constexpr const char* cPgPeerFolder = "KARBO_JOURNEY_PEER_FOLDER";

// The connection file as the remote server's section of the README gives it.
void WriteConnectionFile(TJourney& J, const QString& Database, const QString& ConnectUser);
// The database administrator's one command: "/setup" as the server's
// owner, whose login libpq's variables give; its exit code.
int ProvisionServer();
// The second program's connection file copied beside it from the first
// one's Folder, as on every client; false when it could not be.
bool TakeConnectionFile(TJourney& J, const QString& Folder);
// The second program ended (killed when it still runs): its exit code (-1
// when it did not end by itself) and what it wrote.
std::pair<int, QByteArray> EndPeer(QProcess& Peer);

// The installation a journey makes on the test's cluster, gone when the
// journey ends: its database and the accounts' roles, which a cluster keeps
// for every database (the next journey's ADMIN starts with his first
// password again).
class TInstallationScope
{
public:
    TInstallationScope(QString Database, QStringList Roles) : FDatabase(std::move(Database)), FRoles(std::move(Roles)) {}
    ~TInstallationScope();
    TInstallationScope(const TInstallationScope&) = delete;
    TInstallationScope& operator=(const TInstallationScope&) = delete;

private:
    QString FDatabase;
    QStringList FRoles;
};

// An installation for two programs at once: the test's cluster provisioned
// through "/setup" with a connection file of its own, and the process of the
// second program prepared (told the folder by cPgPeerFolder). Tag tells the
// databases of the journeys apart.
struct TTwoProgramServer
{
    TTwoProgramServer(TJourney& J, const QString& Tag);
    const QString Database;
    const QString Connect;
    const TInstallationScope Installation;
    const QString Folder;
    int SetupCode = -1;
    QProcess Peer;
};

} // namespace journey
