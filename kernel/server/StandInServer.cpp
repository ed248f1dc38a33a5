/*
 * Plays an application server within one process: a shared server object holds accounts and
 * connected clients under one mutex, and client objects call it directly. Connect opens a database
 * session and registers the client, Login then ties a user to that registration, and Disconnect
 * undoes both. Messages go from PostMessage through the server's Post into the recipient's inbox,
 * whose thread runs the handler later from its event loop. The archive class stands apart from
 * this: it appends its calls to a list of steps and can drop recorded changes back to a mark.
 */
#include "kernel/server/StandInServer.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaIntf.h"

#include <QMetaObject>
#include <QMutexLocker>

#include <algorithm>
#include <vector>

// ---- server -------------------------------------------------------------------

void TStandInServer::AddAccount(const TStandInAccount& Account)
{
    QMutexLocker guard(&FLock);
    for (TStandInAccount& account : FAccounts) {
        // Login names that differ only in case are one account: the later entry takes over the
        // place, password and user identifier of the earlier one.
        if (SameText(account.LoginName, Account.LoginName)) {
            account = Account;
            return;
        }
    }
    FAccounts.append(Account);
}

// The password must match exactly, case included. Account is written only on success.
bool TStandInServer::CheckAccount(const QString& LoginName, const QString& Password, const QString& NewPassword,
                                  TStandInAccount& Account)
{
    QMutexLocker guard(&FLock);
    for (TStandInAccount& account : FAccounts) {
        if (SameText(account.LoginName, LoginName) && account.Password == Password) {
            // The change comes before the copy, so the caller's Account already carries the new
            // password; check and change share one lock, so no other login comes between them.
            if (!NewPassword.isEmpty())
                account.Password = NewPassword;
            Account = account;
            return true;
        }
    }
    return false;
}

int32_t TStandInServer::AddClient(const TClientData& Data, const std::shared_ptr<TStandInInbox>& Inbox)
{
    QMutexLocker guard(&FLock);
    TClient client{Data, Inbox};
    // Counting up before use makes the first identifier 1. Zero has to stay free, because it means
    // "not connected" in the client and "everyone" in Post. Whatever CID the caller filled in is
    // overwritten.
    client.Data.CID = ++FLastCID;
    FClients.append(client);
    return client.Data.CID;
}

void TStandInServer::RemoveClient(int32_t CID)
{
    QMutexLocker guard(&FLock);
    FClients.removeIf([CID](const TClient& c) { return c.Data.CID == CID; });
}

void TStandInServer::SetClientUser(int32_t CID, uint32_t UserID, const QString& UserName)
{
    QMutexLocker guard(&FLock);
    for (TClient& client : FClients) {
        if (client.Data.CID == CID) {
            // The identifier is stored signed and cast back in FindClient, so large values
            // survive: 3000000000 is kept as -1294967296 and compares equal again after the cast.
            client.Data.UserID = static_cast<int32_t>(UserID);
            client.Data.UserName = UserName;
            client.Data.LoginTime = Now();
        }
    }
}

TClientData TStandInServer::FindClient(uint32_t UserID) const
{
    QMutexLocker guard(&FLock);
    for (const TClient& client : FClients) {
        if (static_cast<uint32_t>(client.Data.UserID) == UserID)
            return client.Data;
    }
    return TClientData();
}

// True means that the message was queued, not that a handler took it. Inboxes are gathered as
// strong pointers under the lock and posted to after it is released, so they stay alive for the
// posting while other threads can use the server. A registered client whose inbox is gone is
// skipped.
bool TStandInServer::Post(int32_t Recipient, uint32_t Sender, TAscMsgType MsgType, const QString& MsgData)
{
    // Recipient 0 is every connected client.
    std::vector<std::shared_ptr<TStandInInbox>> inboxes;
    {
        QMutexLocker guard(&FLock);
        for (const TClient& client : FClients)
            if (Recipient == 0 || client.Data.CID == Recipient)
                if (auto inbox = client.Inbox.lock())
                    inboxes.push_back(std::move(inbox));
    }
    if (inboxes.empty())
        return false;
    // Queued even on the recipient's own thread: a message never arrives
    // inside the call that sends it.
    for (const std::shared_ptr<TStandInInbox>& inbox : inboxes) {
        // The queued call holds the inbox weakly, so a waiting message does not prolong the
        // inbox's life.
        const std::weak_ptr<TStandInInbox> target = inbox;
        QMetaObject::invokeMethod(
            inbox.get(),
            [target, Sender, MsgType, MsgData] {
                if (const auto receiver = target.lock())
                    receiver->Deliver(Sender, MsgType, MsgData);
            },
            Qt::QueuedConnection);
    }
    return true;
}

void TStandInInbox::Deliver(uint32_t Sender, TAscMsgType MsgType, const QString& MsgData)
{
    // The handler is looked up now: one cleared since the message was sent
    // receives nothing.
    const TReceiveMessageEvent handler = Handlers[MsgType];
    // The call runs on a copy, so a handler may replace or clear itself through SetReceiveMessage
    // while it is running.
    if (handler)
        handler(Sender, MsgData);
}

// ---- client -------------------------------------------------------------------

TStandInAsc::TStandInAsc(const std::shared_ptr<IidaManager>& Ida, const TStandInServerPtr& Server)
    : FIda(Ida), FServer(Server), FInbox(std::make_shared<TStandInInbox>()),
      FWorkingRect(Server->Application().WorkingRect)
{
}

// Ends only the registration; within this class the database session is closed by Disconnect
// alone.
TStandInAsc::~TStandInAsc()
{
    if (FCID != 0)
        FServer->RemoveClient(FCID);
}

TDateTime TStandInAsc::ServerTime()
{
    return Now();
}

QString TStandInAsc::GetAppModuleProxy(TAppModule Module)
{
    const TStandInApplication& app = FServer->Application();
    const QString database = app.ModuleDbNames.value(Module);
    // A module listed with an empty name is treated like one not listed.
    return database.isEmpty() ? app.AppDbName : database;
}

void TStandInAsc::SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler)
{
    if (MsgType < AscMsgTypeCount)
        FInbox->Handlers[MsgType] = Handler;
}

// Only the application's own database counts, in any letter case; a module's separate database
// answers false. The test for empty keeps an empty name from matching an unset AppDbName.
bool TStandInAsc::IsProxy(const QString& DatabaseName)
{
    return !DatabaseName.isEmpty() && DatabaseName.compare(FServer->Application().AppDbName, Qt::CaseInsensitive) == 0;
}

TReceiveMessageEvent TStandInAsc::GetReceiveMessage(TAscMsgType MsgType)
{
    return size_t(MsgType) < FInbox->Handlers.size() ? FInbox->Handlers[MsgType] : TReceiveMessageEvent();
}

// The sender is the logged-in user, or 0 before Login. With Client 0 the message also comes back
// to this client if it is connected.
void TStandInAsc::PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData)
{
    if (!FServer->Post(Client, FUserID, MsgType, MsgData))
        WriteLogLine(mtErr, QStringLiteral("PostMessage: klient %1 není připojen").arg(Client));
}

// An account with user identifier 0 is refused like a wrong password, since 0 stands for nobody
// logged in. A refused attempt leaves an earlier login of this client in force.
bool TStandInAsc::Login(const QString& UserName, const QString& Password, const QString& NewPassword,
                        uint32_t& UserId, TMsgType& StateType, QString& StateMsg, bool& ChangePassword)
{
    if (FCID == 0)
        return false;
    TStandInAccount account;
    ChangePassword = false;
    if (!FServer->CheckAccount(UserName, Password, NewPassword, account) || account.UserID == 0) {
        UserId = 0;
        StateType = mtErr;
        StateMsg = QStringLiteral("Neplatné přihlašovací jméno nebo heslo");
        return false;
    }
    UserId = account.UserID;
    StateType = mtInf;
    StateMsg.clear();
    FUserID = account.UserID;
    FServer->SetClientUser(FCID, account.UserID, account.LoginName);
    return true;
}

bool TStandInAsc::SyncTableExists(const QString&, const QString&, bool& Exists, QString& Error)
{
    Exists = false;
    Error.clear();
    return true;
}

bool TStandInAsc::SyncUniqueNumber(const QString&, const QString&, int32_t, int32_t, int32_t& Number,
                                   TMsgType& MsgType, QString& Msg)
{
    Number = 0;
    MsgType = mtErr;
    Msg = QStringLiteral("Server nečísluje klíče");
    return false;
}

bool TStandInAsc::SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check, QString& Msg)
{
    (void)DatabaseName;
    (void)TableName;
    (void)Check;
    Msg.clear();
    return true;
}

bool TStandInAsc::SyncArchiveUpdate(const QString& DatabaseName, uint32_t GroupId, QString& Error)
{
    (void)DatabaseName;
    (void)GroupId;
    Error.clear();
    return true;
}

// FCID is set last, so a failure at any step leaves the client unconnected and free to try again.
// The user stays 0 until Login.
bool TStandInAsc::Connect(TAppPlatform AppPlatform, const QString& AppSessionName, const QString& LocSessionName,
                          const QString& Address, uint16_t Port, const QString& LicName, const QString& AppName,
                          const QString& ClientIp, QString& Error)
{
    (void)LocSessionName;
    Error.clear();
    const std::shared_ptr<IidaManager> ida = FIda.lock();
    if (!ida) {
        Error = QStringLiteral("Chybí správce databází");
        return false;
    }
    if (FCID != 0) {
        Error = QStringLiteral("Klient je již připojen");
        return false;
    }
    TidaSessionConfig session = FServer->Application().Session;
    session.Name = AppSessionName;
    // A session that already exists under this name is reused with its own settings, so a retry
    // after a failed open does not add it twice.
    if (!ida->SessionExists(AppSessionName) && !ida->SessionAdd(session)) {
        Error = ida->GetLastErrorText();
        return false;
    }
    if (!ida->SessionOpen(AppSessionName)) {
        Error = ida->GetLastErrorText();
        return false;
    }
    ida->SetDefaultSession(AppSessionName);

    FSessionName = AppSessionName;
    FAddress = Address;
    FPort = Port;
    FLicName = LicName;
    FClientIp = ClientIp;
    TClientData client;
    client.LicName = LicName;
    client.AppName = AppName;
    client.AppPlatform = AppPlatform;
    client.BindingIp = ClientIp;
    client.ConnectTime = Now();
    FCID = FServer->AddClient(client, FInbox);
    return true;
}

void TStandInAsc::Disconnect()
{
    if (FCID == 0)
        return;
    // Leaving the server first stops new messages. Those already queued still reach their
    // handlers, because the inbox and its handlers live as long as this object and also serve a
    // later Connect.
    FServer->RemoveClient(FCID);
    FCID = 0;
    FUserID = 0;
    if (const std::shared_ptr<IidaManager> ida = FIda.lock())
        ida->SessionClose(FSessionName);
    FSessionName.clear();
}

// ---- archive ------------------------------------------------------------------

void TStandInArchiveMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    (void)Cfg;
    (void)Section;
}

void TStandInArchiveMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    (void)Cfg;
    (void)Section;
}

void TStandInArchiveMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                               const QString& Description)
{
    (void)Reg;
    (void)Section;
    (void)Description;
}

void TStandInArchiveMgr::MemoryBegin(const QString& Caption, const QStringList& DatabaseNames, uint32_t User,
                                     TDateTime StartTime)
{
    TStandInArchiveStep step;
    step.Kind = TStandInArchiveStep::skBegin;
    step.Caption = Caption;
    step.DatabaseNames = DatabaseNames;
    step.User = User;
    step.StartTime = StartTime;
    FSteps.append(step);
    ++FDepth;
}

void TStandInArchiveMgr::MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                                  const void* OldRec, const void* NewRec)
{
    MemoryObj(Table, Idt, QString(), OldRec, NewRec);
    // Relies on MemoryObj appending exactly one step, which is then the last.
    FSteps.last().Kind = TStandInArchiveStep::skDb;
}

// Without a table the step is still recorded, but with no table name and no record texts, since
// the table is what turns a record into XML.
void TStandInArchiveMgr::MemoryObj(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                                   const QString& ObjectName, const void* OldRec, const void* NewRec)
{
    TStandInArchiveStep step;
    step.Kind = TStandInArchiveStep::skObj;
    step.Idt = Idt;
    step.ObjectName = ObjectName;
    if (Table) {
        step.TableName = Table->GetName();
        if (OldRec)
            step.OldRec = Table->RecordToXMLText(OldRec, false, false);
        if (NewRec)
            step.NewRec = Table->RecordToXMLText(NewRec, false, false);
    }
    FSteps.append(step);
}

void TStandInArchiveMgr::MemoryMark()
{
    // The mark is the number of steps so far, which is also the index of the next one. A new mark
    // replaces the old.
    FMark = FSteps.size();
}

// Runs from the end because removeAt shifts the later steps down. With the mark at 1 and the steps
// begin, obj, end, begin, db, it removes index 4, then index 1, leaving begin, end, begin. If no
// mark was ever set, it drops every recorded change.
void TStandInArchiveMgr::MemoryBackToMark()
{
    // Only recorded changes go; the blocks opened and closed since stay.
    for (qsizetype i = FSteps.size() - 1; i >= FMark && i >= 0; --i)
        if (FSteps[i].Kind == TStandInArchiveStep::skObj || FSteps[i].Kind == TStandInArchiveStep::skDb)
            FSteps.removeAt(i);
    FMark = std::min(FMark, FSteps.size());
}

void TStandInArchiveMgr::MemoryEnd()
{
    // An unmatched end is logged but not recorded, so the depth never falls below 0 and equals the
    // begin steps less the end steps.
    if (FDepth == 0) {
        WriteLogLine(mtErr, QStringLiteral("TArchiveMgr.MemoryEnd: bez MemoryBegin"));
        return;
    }
    --FDepth;
    TStandInArchiveStep step;
    step.Kind = TStandInArchiveStep::skEnd;
    FSteps.append(step);
}

