#pragma once
// The world the acceptance of actions and objects asks: a graphic-file
// layer double whose objects in hand the test sets (one line of level 12 by
// default), the work file "Mapa" as a real graphic file of the embedded
// engine read through the real graphic-file cache, the application's level
// 12 "Silnice" that permits reading and editing the database, an active map
// window, the running modes, the user's rights and groups, a lock manager
// that tells the lock it is set to, and the layer of areas of influence
// when a test installs it, and a server client that delivers its messages
// to the receivers set on it. Everything process-wide it touches (the action
// table, the application state, the clipboard) is put back at the end.
#include "LayerGrfFixture.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace grfaccept_world {

using namespace grftest;

inline QString u(const char* s) { return QString::fromUtf8(s); }

// A server client that keeps the receivers set on it and delivers messages to them.
class TMessageAsc : public TLayerAsc
{
public:
    QMap<int, TReceiveMessageEvent> Receivers;
    void SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler) override
    {
        if (Handler)
            Receivers[MsgType] = Handler;
        else
            Receivers.remove(MsgType);
    }
    TReceiveMessageEvent GetReceiveMessage(TAscMsgType MsgType) override { return Receivers.value(MsgType); }
    void Deliver(TAscMsgType MsgType)
    {
        if (const TReceiveMessageEvent h = Receivers.value(MsgType))
            h(7, QString());
    }
};

// The objects in hand as the test sets them.
class TWorkLayer : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    ILayerConfigPtr Cfg() override { return FilesCfg; }
    bool IsWorkFile() override { return Work; }
    int WorkCount() override { return Count; }
    TGrfIdt WorkFirstIdt() override { return First; }
    TDroKinds WorkKinds() override { return Kinds; }
    QList<uint16_t> WorkLevels() override { return Levels; }
    bool WorkFileIsActive() override { return Active; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Tbl; }
    std::shared_ptr<IGrfFileCfg> WorkFileCfg() override { return FileCfg; }
    std::shared_ptr<IObjLevels> WorkLevelObj() override { return LevelObj; }
    bool WorkAnyDocumelnt() override { return AnyDocument; }
    QString ActiveDatabaseName() override { return Db; }
    int ExternalDbCount(const QString& TableName, const TGrfIdt& Idt) override
    {
        return TableName == Tbl && Idt == First ? ExternalDbs : 0;
    }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }

    ILayerConfigPtr FilesCfg;
    bool Work = true;
    int Count = 1;
    TGrfIdt First = TGrfIdt::Make(2, 12, 0, 5);
    TDroKinds Kinds{2};
    QList<uint16_t> Levels{12};
    bool Active = true;
    std::shared_ptr<IGrfFileCfg> FileCfg;
    std::shared_ptr<IObjLevels> LevelObj;
    bool AnyDocument = true;
    int ExternalDbs = 1;
    std::shared_ptr<IGrfFile> File;
};

// The layer of areas of influence: area 3 "Centrum" everywhere east of
// X = 100 except at the origin, where the user may not work; area 4
// "Okraj", where the user may.
class TSecLayer : public ILayerSec, public ILayerSecAreas
{
public:
    QString Name(int32_t Sector, const QString& Default) override
    {
        return Sector == 3 ? u("Centrum") : Sector == 4 ? u("Okraj") : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t Locate(const TMapCoordF& Coord) override
    {
        ++Located;
        return Coord.X > 1000 ? 4 : Coord.X > 100 ? 3 : 0;
    }
    bool HasRight(int32_t Sector) override { return Sector == 4; }
    int Located = 0;
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        return Layer == ltGrf ? std::shared_ptr<ILayerComm>(Grf) : Layer == ltSec ? Sec : nullptr;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<TWorkLayer> Grf;
    std::shared_ptr<TSecLayer> Sec;
};

class TWindow : public IMapWindow
{
public:
    TWinID GetWinID() const override { return 1; }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
};
class TWindows : public IMapWindows
{
public:
    IMapWindowPtr GetWindow(TWinID) const override { return Active; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    IMapWindowPtr Active = std::make_shared<TWindow>();
};
class TGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
};

// The running modes, bottom first, the last one active.
class TModes : public IMapOMD
{
public:
    void RefreshCfg() override {}
    TOperatingModeType ActiveMode() override { return Running.isEmpty() ? omNone : Running.last(); }
    TOperatingModeTypes RunningModes() override
    {
        TOperatingModeTypes set;
        for (const TOperatingModeType m : Running)
            set.Include(m);
        return set;
    }
    QList<TOperatingModeType> Running;
};

// Grants every right but the denied ones.
class TRights : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return !Denied.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return Time; }
    QStringList Denied;
    TDateTime Time = 1;
};

// The user 1 in the groups the test lists.
class TAdmin : public karbo::test::TSysAdminDouble
{
public:
    bool ReadGroups(uint32_t UserID, QList<uint32_t>& GroupIDs) override
    {
        GroupIDs = UserID == User ? Groups : QList<uint32_t>();
        return true;
    }
    QList<uint32_t> Groups;
};

// Tells the lock it is set to and writes down what it was asked.
class TLocks : public ILockMgr
{
public:
    bool Acquire(const QString&, const QString&, const TGrfIdt&, const QString&, bool) override { return false; }
    QString LastMsg() override { return QString(); }
    bool Release(const QString&, const QString&, const TGrfIdt&) override { return false; }
    bool Unlocked(const QString&, const QString&, const TGrfIdt&, bool) override { return true; }
    TLockType Info(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt, TLockRec&) override
    {
        Asked << DatabaseName + u'/' + TableName + u'/' + Idt.ToString();
        return Lock;
    }
    TLockType Lock = ltUnlocked;
    QStringList Asked;
};
class TTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ILockMgr> GetLock() override { return Locks; }
    std::shared_ptr<TLocks> Locks = std::make_shared<TLocks>();
};

// The application names objects by kind and number ("Linie 5").
class TNamingApp : public TGrfAppInterface
{
public:
    QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) override
    {
        if (!MapObject)
            return u("?");
        static const char* const kinds[] = {"", "Bod", "Linie", "Plocha"};
        return QString::fromUtf8(kinds[MapObject->GetKind() % 4]) + u' ' + QString::number(MapObject->GetNumber());
    }
    // The cached answers about file access, name=value.
    QMap<QString, QString> Cached() const { return FFileRightCache; }
};

class AcceptWorld : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        FOldAppState = AppState;
        ResetDbActionTable();
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
            FOldClipboard = new QMimeData;
            for (const QString& format : data->formats())
                FOldClipboard->setData(format, data->data(format));
        }
        Attach(Tbl, 0);
        Work = std::make_shared<TWorkLayer>();
        Work->FilesCfg = Files;
        Work->FileCfg = TGrfFileCfg::Create(ltGrf, Db, Tbl, QString(), Db, u("Styles"), QString());
        Work->FileCfg->SetActiveLevel(12);
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(12, u("Doprava\\Silnice"));
        levels->AddLevel(13, u("Doprava\\Chodník"));
        Work->LevelObj = levels;
        Layers = std::make_shared<TLayers>();
        Layers->Grf = Work;
        Map->SetLayers(Layers);
        Map->SetGUI(Gui);
        Map->SetOMD(Modes);
        Map->SetDbTools(Tools);
        Admin = std::make_shared<TAdmin>();
        Admin->UserRights = Rights;
        Map->SetSysAdmin(Admin);
        App = std::make_shared<TNamingApp>();
        App->RegisterLevelSections({{u("Doprava"), u("Dopravní vrstvy"), QString()}});
        TGrfAppLevelRec roads = AppLevel(12, u("Silnice"));
        roads.PermitActions.Include(dbaDbShow);
        roads.PermitActions.Include(dbaDbEdit);
        App->RegisterLevel(roads);
    }
    // The default record of a level in the section "Doprava".
    static TGrfAppLevelRec AppLevel(uint16_t Number, const QString& Name)
    {
        TGrfAppLevelRec rec = GrfAppDefaultLevelRec(Number);
        rec.Section = u("Doprava");
        rec.Name = Name;
        return rec;
    }
    void TearDown() override
    {
        App.reset();
        Map->SetLayers(nullptr);
        Map->SetGUI(nullptr);
        Map->SetOMD(nullptr);
        Map->SetDbTools(nullptr);
        ResetDbActionTable();
        AppState = FOldAppState;
        if (FOldClipboard)
            QGuiApplication::clipboard()->setMimeData(FOldClipboard);
        else
            QGuiApplication::clipboard()->clear();
        LayerGrfFixture::TearDown();
    }

    // Writes a definition table into the work file.
    void Store(const std::shared_ptr<TNVObject>& Def)
    {
        IGrfFilePtr file = OpenFile(Tbl);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->ObjectWrite(Def, false));
        file->Close();
    }
    // An access table in force listing the entries given.
    std::shared_ptr<TObjFileAccess> AccessTable()
    {
        auto table = NewMapObject<TObjFileAccess>();
        table->SetUse(true);
        return table;
    }
    // A line of the given level and number at (Y, X).
    static std::shared_ptr<TCountedObj> Line(uint16_t Level, int32_t Number, double Y = 500, double X = 500)
    {
        auto obj = NewMapObject<TCountedObj>();
        obj->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
        obj->Position = TMapCoordF(Y, X);
        return obj;
    }
    static void SetClipboard(const QString& Format)
    {
        auto* data = new QMimeData;
        data->setData(Format, QByteArray("x"));
        QGuiApplication::clipboard()->setMimeData(data);
    }

    std::shared_ptr<TWorkLayer> Work;
    std::shared_ptr<TLayers> Layers;
    std::shared_ptr<TGui> Gui = std::make_shared<TGui>();
    std::shared_ptr<TModes> Modes = std::make_shared<TModes>();
    std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
    std::shared_ptr<TRights> Rights = std::make_shared<TRights>();
    std::shared_ptr<TAdmin> Admin;
    std::shared_ptr<TNamingApp> App;

private:
    uint8_t FOldAppState = 0;
    QMimeData* FOldClipboard = nullptr;
};

} // namespace grfaccept_world
