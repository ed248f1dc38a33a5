// A driver library for the tests of the manager's library loading. It answers
// the version it was built with and hands out a minimal session that echoes
// the configuration it was given; the host "refuse" makes it fail instead.
#include "kernel/ida/IdaIntf.h"

#ifndef IDA_TEST_VERSION
// The build can define another value to get a library that reports a different version to the
// manager.
#define IDA_TEST_VERSION 0x0208
#endif

namespace {
// Everything but the echo is a fixed answer: database calls give null or false, and no error is
// reported. The configuration comes back through the getters and the two list methods.
class EchoSession : public IidaSession
{
public:
    // The strings are kept in the order host, port, user, params, with the port as decimal text,
    // so port 80 becomes "80" at index 1. Tests that read the list depend on this order.
    EchoSession(const QString& name, TidaConnectionType conn, const QString& host, uint16_t port,
                const QString& user, const QString& params)
        : FName(name), FConn(conn), FInfo({host, QString::number(port), user, params})
    {
    }
    QString GetName() const override { return FName; }
    bool IsNexus3() const override { return false; }
    TIdaError GetLastError() const override { return TIdaError(); }
    QString GetLastErrorText() const override { return QString(); }
    TidaSessionType GetType() const override { return stKite; }
    TidaConnectionType GetConnectionType() const override { return FConn; }
    TidaThreadId GetThreadId() const override { return 0; }
    IidaDatabasePtr GetDatabase(const QString&) override { return nullptr; }
    TidaConnectionTypes GetConnectionTypes() override { return {FConn}; }
    void SetOnProgress(const TIdaOnProgress&) override {}
    TIdaOnProgress GetOnProgress() const override { return nullptr; }
    IidaDatabasePtr DatabaseOpen(const QString&) override { return nullptr; }
    bool DatabaseClose(const QString&) override { return false; }
    bool DatabaseCreate(const QString&, const QVariantList&) override { return false; }
    bool DatabaseDelete(const QString&) override { return false; }
    // This replaces the caller's list with the echoed configuration instead of naming databases.
    void DatabaseList(QStringList& List) override { List = FInfo; }
    bool DatabaseExists(const QString&) override { return false; }
    void DatabaseInfo(const QString&, QStringList& Info) override { Info = FInfo; }
    bool ValidTableName(const QString&) override { return false; }
    bool ProcessRequest(uint32_t, uint32_t, const void*, uint32_t, IStreamPtr&, TIdaError&) override
    {
        return false;
    }
    void Close() override {}

private:
    QString FName;
    TidaConnectionType FConn;
    QStringList FInfo;
};
} // namespace

// C linkage keeps the exported name undecorated, so that it can be looked up at run time by its
// plain name.
extern "C" Q_DECL_EXPORT uint16_t GetIdaVersion() { return IDA_TEST_VERSION; }

// The two unnamed strings are ignored and not echoed. Success sets Session and leaves Error
// untouched.
extern "C" Q_DECL_EXPORT void GetIdaSession(TIdaError& Error, IidaManager*, const QString& Name,
                                            TidaConnectionType ConnType, const QString& Host, uint16_t Port,
                                            const QString& User, const QString&, const QString&,
                                            const QString& Params, IidaSessionPtr& Session)
{
    // The refusal returns before Session is assigned, so the caller keeps whatever pointer it
    // passed in and learns of the failure from Error, which carries the host as its text.
    if (Host == QStringLiteral("refuse")) {
        Error = TIdaError(idaConnNotEstablished, 10061, Host);
        return;
    }
    Session = std::make_shared<EchoSession>(Name, ConnType, Host, Port, User, Params);
}
