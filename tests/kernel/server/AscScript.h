#pragma once
// A scripted application server for the client's tests: registered in the
// handler registry and installed as the in-process server library, it answers
// each request from a queue of answers per request number (reply bytes or an
// error), or else from its defaults (connect accepted as client 7, an empty
// application record, an empty client table, no message), and keeps every
// request it got.
#include "kernel/base/Records.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaRequestHandlers.h"
#include "kernel/server/Asc.h"
#include "kernel/server/AscServerLibrary.h"
#include "kernel/server/AscWire.h"

#include <QList>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <memory>

namespace ascscript {

struct TAnswer
{
    bool Ok = true;
    QByteArray Reply;
    TIdaError Error;
    static TAnswer Bytes(const QByteArray& Reply) { return {true, Reply, {}}; }
    static TAnswer Fail(const TIdaError& Error) { return {false, {}, Error}; }
};

struct TSent
{
    uint32_t MsgID = 0;
    QByteArray Data;
};

class TScriptServer : public IidaRequestHandler, public std::enable_shared_from_this<TScriptServer>
{
public:
    std::map<uint32_t, std::deque<TAnswer>> Queued;
    // Called for a request with nothing queued, before the defaults;
    // nothing leaves the request to the defaults.
    std::function<std::optional<TAnswer>(uint32_t MsgID, const QByteArray& Data)> Hook;
    QList<TSent> Sent;
    QByteArray AppRecordXml = QByteArrayLiteral("<application/>");

    void Queue(uint32_t MsgID, const TAnswer& Answer) { Queued[MsgID].push_back(Answer); }
    int Count(uint32_t MsgID) const
    {
        int n = 0;
        for (const TSent& s : Sent)
            n += s.MsgID == MsgID ? 1 : 0;
        return n;
    }
    QByteArray Last(uint32_t MsgID) const
    {
        for (qsizetype i = Sent.size(); i-- > 0;)
            if (Sent[i].MsgID == MsgID)
                return Sent[i].Data;
        return {};
    }

    IidaRequestConnectionPtr OpenConnection(TIdaError& Error) override
    {
        Error = TIdaError();
        return std::make_shared<TConn>(shared_from_this());
    }

    bool Answer(uint32_t MsgID, const QByteArray& Data, QByteArray& Reply, TIdaError& Error)
    {
        Sent << TSent{MsgID, Data};
        TAnswer a;
        if (auto it = Queued.find(MsgID); it != Queued.end() && !it->second.empty()) {
            a = it->second.front();
            it->second.pop_front();
        } else if (std::optional<TAnswer> h = Hook ? Hook(MsgID, Data) : std::nullopt) {
            a = *h;
        } else {
            switch (MsgID) {
            case 4104:
                a.Reply = TAscWriter()
                              .UInt32(7)
                              .Version(AscClientVersion)
                              .Wide(QStringLiteral("Skript"))
                              .UInt32(99)
                              .Wide(QStringLiteral("ID"))
                              .Wide(QStringLiteral("Server"))
                              .Data();
                break;
            case 4102:
                a.Reply = AppRecordXml;
                break;
            case 4117:
                a.Reply = TAscWriter().UInt32(0).Data();
                break;
            case 4112:
                a.Reply = TAscWriter().Byte(0).Ansi(QString()).UInt32(0).Data();
                break;
            case 4098:
            case 4100:
                break;
            default:
                a = TAnswer::Fail(TIdaError(idaNotSupported));
            }
        }
        Reply = a.Reply;
        Error = a.Error;
        return a.Ok;
    }

private:
    class TConn : public IidaRequestConnection
    {
    public:
        explicit TConn(std::shared_ptr<TScriptServer> Server) : FServer(std::move(Server)) {}
        bool ProcessRequest(uint32_t MsgID, uint32_t, const QByteArray& Request, QByteArray& Reply,
                            TIdaError& Error) override
        {
            return FServer->Answer(MsgID, Request, Reply, Error);
        }

    private:
        std::shared_ptr<TScriptServer> FServer;
    };
};

// The bytes of a stream as Latin-1 text; "none" for no stream.
inline QString StreamText(const IStreamPtr& S)
{
    if (!S)
        return QStringLiteral("none");
    QByteArray b(qsizetype(S->Seek(0, IStream::STREAM_SEEK_END)), '\0');
    S->Seek(0, IStream::STREAM_SEEK_SET);
    S->Read(b.data(), b.size());
    return QString::fromLatin1(b);
}

// Installs a scripted server as the in-process library for the life of the
// object and gives a client of a database manager of its own.
class TScriptWorld
{
public:
    TScriptWorld() : Server(std::make_shared<TScriptServer>())
    {
        TidaNexusSession::RegisterDriver();
        IdaRegisterRequestHandler(cKey, Server);
        TAscServerLibrary lib;
        lib.Version = AscClientVersion;
        lib.Init = [] { return true; };
        lib.GetTransportHandler = [] { return QString(cKey); };
        lib.Done = [] {};
        SetAscServerLibrary(lib);
        Ida = std::make_shared<TidaManager>();
        Asc = std::make_shared<TAsc>(Ida);
    }
    ~TScriptWorld()
    {
        if (Asc && Asc->OwnCID() != 0)
            Asc->Disconnect();
        Asc.reset();
        SetAscServerLibrary({});
        IdaUnregisterRequestHandler(cKey);
    }
    bool Connect(QString* Error = nullptr)
    {
        QString error;
        const bool ok = Asc->Connect(apMap, QStringLiteral("applic"), QString(), QStringLiteral("<dll>"), 0,
                                     QStringLiteral("Lic"), QStringLiteral("App"), QStringLiteral("10.0.0.1"), error);
        if (Error)
            *Error = error;
        return ok;
    }

    static inline const char* const cKey = "ascscript";
    std::shared_ptr<TScriptServer> Server;
    std::shared_ptr<TidaManager> Ida;
    TAscPtr Asc;
};

} // namespace ascscript
