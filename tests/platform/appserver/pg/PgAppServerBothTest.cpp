// One client, two servers: the requests that TAsc sends are the same bytes
// whether the server inside the program or the remote one answers, and both
// answer the client's steps alike.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "platform/appserver/AppServerLibrary.h"
#include "support/TestSupport.h"

namespace karbo::test::pgapp {

namespace {

using TRequestLog = QList<QPair<uint32_t, QByteArray>>;

// Every request of a connection, recorded where the registry hands it on.
class TRecordingConnection : public IidaRequestConnection
{
public:
    TRecordingConnection(IidaRequestConnectionPtr Inner, std::shared_ptr<TRequestLog> Log)
        : FInner(std::move(Inner)), FLog(std::move(Log))
    {
    }
    bool ProcessRequest(uint32_t MsgID, uint32_t Timeout, const QByteArray& Request, QByteArray& Reply,
                        TIdaError& Error) override
    {
        *FLog << qMakePair(MsgID, Request);
        return FInner->ProcessRequest(MsgID, Timeout, Request, Reply, Error);
    }
    QHash<QString, QString> DatabasePaths() const override { return FInner->DatabasePaths(); }

private:
    IidaRequestConnectionPtr FInner;
    std::shared_ptr<TRequestLog> FLog;
};

class TRecordingHandler : public IidaRequestHandler
{
public:
    TRecordingHandler(IidaRequestHandlerPtr Inner, std::shared_ptr<TRequestLog> Log)
        : FInner(std::move(Inner)), FLog(std::move(Log))
    {
    }
    IidaRequestConnectionPtr OpenConnection(TIdaError& Error) override
    {
        IidaRequestConnectionPtr c = FInner->OpenConnection(Error);
        return c ? std::make_shared<TRecordingConnection>(c, FLog) : nullptr;
    }
    IidaRequestConnectionPtr OpenServerConnection(const TPgConnectInfo& Server, const TIdaReloginEvent& Relogin,
                                                  TIdaError& Error) override
    {
        IidaRequestConnectionPtr c = FInner->OpenServerConnection(Server, Relogin, Error);
        return c ? std::make_shared<TRecordingConnection>(c, FLog) : nullptr;
    }

private:
    IidaRequestHandlerPtr FInner;
    std::shared_ptr<TRequestLog> FLog;
};

// Replaces the handler under Key by one that records into Log.
void Record(const QString& Key, const std::shared_ptr<TRequestLog>& Log)
{
    const IidaRequestHandlerPtr inner = IdaFindRequestHandler(Key);
    ASSERT_TRUE(inner) << Key.toStdString();
    IdaRegisterRequestHandler(Key, std::make_shared<TRecordingHandler>(inner, Log));
}

// The client's steps of connecting, logging in, the table, logging out and
// leaving; what each step saw, for the comparison of the two servers.
QStringList Steps(const QString& Address, uint16_t Port)
{
    QStringList seen;
    auto ida = std::make_shared<TidaManager>();
    TAsc asc(ida);
    QString error;
    seen << QStringLiteral("connect %1").arg(asc.Connect(apMap, QStringLiteral("applic"), QString(), Address, Port,
                                                         QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"),
                                                         QStringLiteral("127.0.0.1"), error));
    seen << QStringLiteral("server %1 %2").arg(asc.ServerName(), asc.DefaultAppTableName());
    uint32_t id = 0;
    TMsgType type = mtDbg;
    bool change = false;
    QString msg;
    seen << QStringLiteral("wrong %1 %2")
                .arg(asc.Login(QStringLiteral("ADMIN"), QStringLiteral("špatně"), QString(), id, type, msg, change))
                .arg(msg);
    seen << QStringLiteral("login %1 %2")
                .arg(asc.Login(QStringLiteral("ADMIN"), cAdminPassword, QString(), id, type, msg, change))
                .arg(type);
    asc.UpdateClients();
    const TClientDataTable table = asc.ClientDataTable();
    bool listed = false;
    for (const TClientData& d : table)
        listed = listed || (d.CID == asc.OwnCID() && d.UserName == QStringLiteral("ADMIN"));
    seen << QStringLiteral("listed %1").arg(listed);
    asc.Logout();
    asc.Disconnect();
    return seen;
}

} // namespace

TEST(PgAppBothServersTest, TheClientSendsTheSameBytesAndSeesTheSameAnswers)
{
    KARBO_REQUIRE_PG_APP();
    // The server inside the program, its administrator with the same password.
    karbo::test::TempDir dir;
    qputenv(cAdminPasswordEnv, "První heslo 0");
    AppServerConfigure(dir.file(QStringLiteral("data")), {});
    InstallAppServerLibrary();
    {
        auto ida = std::make_shared<TidaManager>();
        TAsc first(ida);
        QString error;
        ASSERT_TRUE(first.Connect(apMap, QStringLiteral("applic"), QString(), cAscDllAddress, 0,
                                  QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"),
                                  QStringLiteral("127.0.0.1"), error))
            << error.toStdString();
        uint32_t id = 0;
        TMsgType type = mtDbg;
        bool change = false;
        ASSERT_TRUE(first.Login(QStringLiteral("ADMIN"), QStringLiteral("První heslo 0"), cAdminPassword, id, type,
                                error, change))
            << error.toStdString();
        first.Logout();
        // The first client stays, so that the server and its handler do.
        auto embedded = std::make_shared<TRequestLog>();
        Record(AppServerLibrary().GetTransportHandler(), embedded);
        const IidaRequestHandlerPtr own = IdaFindRequestHandler(TPgAppWorld::Get().Host());
        auto remote = std::make_shared<TRequestLog>();
        Record(TPgAppWorld::Get().Host(), remote);
        const QStringList inside = Steps(cAscDllAddress, 0);
        const QStringList outside = Steps(TPgAppWorld::Get().Host(), uint16_t(TPgAppWorld::Get().Port()));
        IdaRegisterRequestHandler(TPgAppWorld::Get().Host(), own);
        first.Disconnect();
        EXPECT_EQ(inside, outside);
        EXPECT_TRUE(inside.contains(QStringLiteral("listed 1"))) << inside.join(u'|').toStdString();
        ASSERT_EQ(embedded->size(), remote->size());
        ASSERT_GE(embedded->size(), 7);
        for (qsizetype i = 0; i < embedded->size(); ++i) {
            EXPECT_EQ((*embedded)[i].first, (*remote)[i].first) << i;
            EXPECT_EQ((*embedded)[i].second, (*remote)[i].second) << "request " << (*embedded)[i].first;
        }
    }
    qunsetenv(cAdminPasswordEnv);
    SetAscServerLibrary({});
}

} // namespace karbo::test::pgapp
