// A classic guard rather than #pragma once, as in TestSupport.h: test
// headers of several folders include this one.
#ifndef KARBO_TESTS_SUPPORT_ASCDOUBLE_H
#define KARBO_TESTS_SUPPORT_ASCDOUBLE_H
// The application-server client as the tests of the services that ask it see
// it, without a server: it answers from its public fields and remembers what
// synchronisation asked. Everything else answers "nothing". Header only: it
// needs nothing beyond the registry's interfaces.
#include "kernel/base/MapServices.h"

#include <QMap>
#include <QString>

namespace karbo::test {

class TAscDouble : public IAsc
{
public:
    // What the client tells about the application and the server.
    QString AppName;
    uint32_t AppOwner = 0;
    QString Title;
    TDateTime Time = 0;
    TMapRectF Working;
    TSyncKeyMode KeyMode = smOnline;
    // The application variables (names compared without regard to case),
    // the server's address and identity, and the tables' times by database
    // and table name ("database\table", compared without regard to case).
    QMap<QString, QString> AppVars;
    QString Address;
    uint32_t Id = 0;
    QMap<QString, TDateTime> TableTimes;

    // Synchronisation: whether the server answers, whether the table is
    // synchronised and the unique number it gives.
    bool SyncAsked = false;
    bool SyncRequestFails = false;
    bool Synchronised = false;
    bool UniqueFails = false;
    int32_t ServerNumber = 0;
    QString LastKey;
    int32_t LastMin = 0;

    TDateTime ServerTime() override { return Time; }
    QString GetAppName() override { return AppName; }
    uint32_t GetAppOwner() override { return AppOwner; }
    QString GetCfgDbName() override { return {}; }
    QString GetAppModuleProxy(TAppModule) override { return {}; }
    void SetReceiveMessage(TAscMsgType, const TReceiveMessageEvent&) override {}
    void PostMessage(int32_t, TAscMsgType, const QString&) override {}
    TClientData FindClient(uint32_t) override { return {}; }
    bool Login(const QString&, const QString&, const QString&, uint32_t&, TMsgType&, QString&, bool&) override
    {
        return false;
    }
    bool SyncTableAccess(const QString&, const QString&, bool, QString& Msg) override
    {
        Msg.clear();
        return true;
    }
    bool SyncTableExists(const QString&, const QString&, bool& Exists, QString& Error) override
    {
        SyncAsked = true;
        Exists = Synchronised;
        Error = SyncRequestFails ? QStringLiteral("server neodpovídá") : QString();
        return !SyncRequestFails;
    }
    bool SyncUniqueNumber(const QString&, const QString& Key, int32_t Min, int32_t, int32_t& Number, TMsgType& MsgType,
                          QString& Msg) override
    {
        LastKey = Key;
        LastMin = Min;
        if (UniqueFails) {
            MsgType = mtErr;
            Msg = QStringLiteral("klíč nelze přidělit");
            return false;
        }
        Number = ServerNumber;
        return true;
    }
    TSyncKeyMode GetSyncKeyMode() override { return KeyMode; }
    // The synchronisation project of a database: its state, the time of the
    // last synchronisation (0: never), its message and how often it was asked.
    TSyncInfoState SyncState = sisProjectNotFound;
    TDateTime LastSyncTime = 0;
    QString SyncStateMsg;
    int SyncInfoAsked = 0;
    TSyncInfoState SyncInfo(const QString&, TSyncProjectState& State, QString& StateMsg, TSyncProjectTables& Tables,
                            TSyncOnlineInfo& OnlineInfo, TSyncProjectStat& Statistics) override
    {
        ++SyncInfoAsked;
        State = SyncState == sisProjectOk ? psRun : psError;
        StateMsg = SyncStateMsg;
        Tables.clear();
        OnlineInfo.clear();
        Statistics = {};
        Statistics.LastSyncTime = LastSyncTime;
        return SyncState;
    }
    TMapRectF GetWorkingRect() override { return Working; }
    bool Connect(TAppPlatform, const QString&, const QString&, const QString&, uint16_t, const QString&,
                 const QString&, const QString&, QString&) override
    {
        return false;
    }
    void Disconnect() override {}
    QString ServerAddress() override { return Address; }
    uint32_t ServerId() const override { return Id; }
    uint16_t ServerPort() override { return 0; }
    QString GetLicName() override { return {}; }
    QString GetClientIp() override { return {}; }
    void Logout() override {}
    int32_t OwnCID() const override { return 0; }
    QString AppTitle() override { return Title; }
    QString WndTitle() override { return Title; }
    QString GetDbProxy(TLayerType) override { return {}; }
    QString GetAppvar(const QString& Name) override
    {
        for (auto it = AppVars.cbegin(); it != AppVars.cend(); ++it)
            if (it.key().compare(Name, Qt::CaseInsensitive) == 0)
                return it.value();
        return {};
    }
    TDateTime GetTableTime(const QString& DatabaseName, const QString& TableName) override
    {
        const QString key = DatabaseName + QLatin1Char('\\') + TableName;
        for (auto it = TableTimes.cbegin(); it != TableTimes.cend(); ++it)
            if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                return it.value();
        return 0;
    }
    bool IsProxy(const QString&) override { return false; }
    TReceiveMessageEvent GetReceiveMessage(TAscMsgType) override { return {}; }
    TConnectionLostEvent GetOnConnectionLost() override { return {}; }
    void SetOnConnectionLost(const TConnectionLostEvent&) override {}
    TClientDataTable ClientDataTable() override { return {}; }
    QString GetKeyValue(const QString&) override { return {}; }
    void SetKeyValue(const QString&, const QString&) override {}
};

} // namespace karbo::test

#endif // KARBO_TESTS_SUPPORT_ASCDOUBLE_H
