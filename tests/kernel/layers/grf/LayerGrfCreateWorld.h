#pragma once
// Creation and editing of single objects by the graphic-file layer, as the
// program runs them: the real layer manager with the layer and its real
// configuration over a graphic file of a store of the embedded engine, the
// real mode dispatcher with test modes registered for the edit, connection
// and label kinds (each records what the layer sets on it and finishes when
// the test says), the real lock manager, the stand-in archive, a recording
// application on the kernel's application interface whose records live in a
// graphic file of the same database, doubles of the street-network and
// address-point layers, the user's configuration in memory, and map windows
// that record what is drawn into them.
#include "LayerGrfFixture.h"

#include "kernel/base/EditModesIntf.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/server/LockMgr.h"
#include "kernel/server/StandInServer.h"

namespace grfcreate {

using namespace grftest;

inline QString cz(const char* s) { return QString::fromUtf8(s); }

// The application's records of the objects: one row per object.
inline const QString RecordsTbl = QStringLiteral("Zaznamy");

// A test object whose style and colour are graphic attributes (the colour as
// the point's own outline colour, of the display family), so that they are
// kept as creation attributes and carried by the dropper.
template <uint8_t K>
class TAttrObj : public TTestObj<K>
{
public:
    QString ClassName() const override { return QStringLiteral("TAttrObj") + QString::number(K); }
    TGrfAttrKinds GetAttrKinds() const override
    {
        TGrfAttrKinds kinds;
        kinds.Include(akStyle);
        kinds.Include(akPointOwnOutlineColor);
        return kinds;
    }
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override
    {
        if (Kind == akPointOwnOutlineColor)
            return int(this->Color);
        return TTestObj<K>::GetAttributeByKind(Kind);
    }
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override
    {
        if (Kind == akPointOwnOutlineColor)
            this->Color = uint16_t(Value.toInt());
        else
            TTestObj<K>::SetAttributeByKind(Kind, Value);
    }

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TAttrObj>(); }
};

// A test mode of any kind the layer drives: it records the properties set on
// it, in order, into the application's log of calls ("kind: property=value"),
// and finishes when the test calls Finish.
class TTestMode : public TOperatingMode, public IOMEdit, public IOMStnConnect, public IOMAdrConnect, public IOMGrfLabel
{
public:
    TTestMode(TOperatingModeType Mode, TDBAction Action, QStringList* Log, const bool* Refuse)
        : TOperatingMode(Mode, Action), FLog(Log), FRefuse(Refuse)
    {
    }
    bool CanFinish() override
    {
        if (*FRefuse) {
            MessageWarning(QStringLiteral("Mód nelze ukončit."));
            return false;
        }
        return true;
    }
    IGrfObjectPtr GetGrfObject() override { return Obj; }
    void SetGrfObject(const IGrfObjectPtr& Value) override
    {
        Obj = Value;
        Note(QStringLiteral("GrfObject=%1").arg(Value ? Value->GetIdt().Number : -1));
    }
    void SetCallBack(const TGrfEditCallBack& Value) override
    {
        CallBack = Value;
        Note(QStringLiteral("CallBack"));
    }
    void SetAllowEditAttributes(bool V) override { Note(QStringLiteral("AllowEditAttributes=%1").arg(V)); }
    void SetAllowEditParams(bool V) override { Note(QStringLiteral("AllowEditParams=%1").arg(V)); }
    void SetAllowMoreElements(bool V) override { Note(QStringLiteral("AllowMoreElements=%1").arg(V)); }
    void SetAllowAcceptObject(bool V) override { Note(QStringLiteral("AllowAcceptObject=%1").arg(V)); }
    void StartMemory() override { Note(QStringLiteral("StartMemory")); }
    void SelectAll() override { Note(QStringLiteral("SelectAll")); }
    void SetAllowModeObjects(bool V) override { Note(QStringLiteral("AllowModeObjects=%1").arg(V)); }
    void SetStreetLap(const TStreetLap& V) override
    {
        Note(QStringLiteral("StreetLap=%1-%2").arg(V.Crossing1).arg(V.Crossing2));
    }
    void SetAllowCrossings(bool V) override { Note(QStringLiteral("AllowCrossings=%1").arg(V)); }
    void SetAllowEmpty(bool V) override { Note(QStringLiteral("AllowEmpty=%1").arg(V)); }
    void SetCreation(bool V) override { Note(QStringLiteral("Creation=%1").arg(V)); }
    void SetAddressId(int32_t V) override { Note(QStringLiteral("AddressId=%1").arg(V)); }

    IGrfObjectPtr Obj;
    TGrfEditCallBack CallBack;

private:
    void Note(const QString& Text) { *FLog << QString::number(int(GetModeType())) + QStringLiteral(": ") + Text; }
    QStringList* FLog;
    const bool* FRefuse;
};

// The street-network layer's configuration and the layer: its answers are
// the test's; it records the distances it was asked with.
class TStnCfg : public ILayerConfig, public IStnAutoConnectCfg
{
public:
    bool AutoConnect = false;
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    bool GetAutoConnect() const override { return AutoConnect; }
};

class TStnLayer : public ILayerStn, public ILayerStnLocation
{
public:
    std::shared_ptr<TStnCfg> Config = std::make_shared<TStnCfg>();
    // Empty: nothing found.
    std::optional<TStreetLapInfo> Location, Crossing, Lap;
    // Not empty: the near lap search meets a lap holding this text as a number.
    QString BadLapNumber;
    QStringList Asked;
    // Whether the network holds street laps and crossings at all.
    bool Laps = true;
    bool Crossings = true;
    ILayerConfigPtr Cfg() override { return Config; }
    bool ExistsStreetLapFile() override { return Laps; }
    bool ExistsCrossingFile() override { return Crossings; }
    bool FindLocation(const IGrfObjectPtr&, bool Crossings, TStreetLapInfo& Info) override
    {
        Asked << QStringLiteral("FindLocation %1").arg(Crossings);
        Info = Location.value_or(TStreetLapInfo());
        return Location.has_value();
    }
    bool NearCrossing(const TMapCoordF&, double Distance, TStreetLapInfo& Info) override
    {
        Asked << QStringLiteral("NearCrossing %1").arg(Distance);
        Info = Crossing.value_or(TStreetLapInfo());
        return Crossing.has_value();
    }
    bool NearStreetLapObj(const IGrfObjectPtr&, double Distance, TStreetLapInfo& Info) override
    {
        Asked << QStringLiteral("NearStreetLapObj %1").arg(Distance);
        // A lap line whose stored number is no number fails the search, as
        // the network's layer converts those numbers strictly.
        if (!BadLapNumber.isEmpty())
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(BadLapNumber));
        Info = Lap.value_or(TStreetLapInfo());
        return Lap.has_value();
    }
};

class TAdrCfg : public ILayerConfig, public ILayerAdrCfg
{
public:
    bool AutoConnect = false;
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    bool GetAutoConnect() const override { return AutoConnect; }
};

class TAdrLayer : public ILayerAdr
{
public:
    std::shared_ptr<TAdrCfg> Config = std::make_shared<TAdrCfg>();
    int32_t Found = 0;
    QList<double> Distances;
    ILayerConfigPtr Cfg() override { return Config; }
    bool Locate(const TMapCoordF&, double Distance, int32_t& AddressId) override
    {
        Distances << Distance;
        AddressId = Found;
        return Found != 0;
    }
};

// The kernel's application interface with its answers recorded: the record
// of an object is a row of RecordsTbl written by DbAdmin through the same
// database as the work file.
class TRecordingApp : public TGrfAppInterface
{
public:
    QStringList Calls;
    // The application data of each object DbAdmin was given.
    QStringList Data;
    bool Prepare = true;
    QString PrepareRefusal = cz("Akce není povolena");
    bool NewIdt = true;
    QString NewIdtRefusal = cz("Číselná řada je vyčerpána");
    bool Admit = true;
    QString AdminText;
    bool StyleTheme = true;
    // The number MakeNewIdt gives (0: the file's next free one).
    int32_t FixedNumber = 0;
    // The kind ObjectForCreation makes instead of the active one (0: that).
    uint8_t ForceKind = 0;
    IGrfFilePtr Records;
    // Runs instead of the kernel's hook when set.
    std::function<void(TDBAction, const IGrfObjectPtr&)> BeforeUpdate;

    bool PrepareAction(TDBAction Action, QString& LogText) override
    {
        Calls << QStringLiteral("prepare %1").arg(int(Action));
        LogText = Prepare ? QString() : PrepareRefusal;
        return Prepare;
    }
    IGrfObjectPtr ObjectForCreation(TDBAction Action, uint8_t Kind, uint16_t Level) override
    {
        return TGrfAppInterface::ObjectForCreation(Action, ForceKind ? ForceKind : Kind, Level);
    }
    bool MakeNewIdt(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        Calls << QStringLiteral("newidt");
        if (!NewIdt) {
            LogText = NewIdtRefusal;
            return false;
        }
        if (FixedNumber == 0)
            return TGrfAppInterface::MakeNewIdt(Action, GrfObj, LogText);
        GrfObj.SetNumber(FixedNumber);
        return true;
    }
    bool GetStyleThemeExists(int32_t) override { return StyleTheme; }
    // A level record as a test changed it, else the registered one.
    QMap<uint16_t, TGrfAppLevelRec> Changed;
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        return Changed.contains(Level) ? Changed.value(Level) : TGrfAppInterface::GetLevel(Level);
    }
    // The acceptance of objects and changes by rights and levels is the
    // application interface's own matter: here every object is accepted.
    bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        Calls << QStringLiteral("accept %1 %2").arg(int(Action)).arg(GrfObj.GetIdt().Number);
        LogText.clear();
        return true;
    }
    bool AcceptChanges(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        Calls << QStringLiteral("changes %1 %2").arg(int(Action)).arg(GrfObj.GetIdt().Number);
        LogText.clear();
        return true;
    }
    void ModifyOMGrfCreation(const std::shared_ptr<IMapObject>& Obj, const std::shared_ptr<IOperatingMode>& OM) override
    {
        Calls << QStringLiteral("modify creation %1 %2").arg(Obj->GetIdt().Number).arg(int(OM->GetModeType()));
    }
    void ModifyOMGrfEditation(const std::shared_ptr<IMapObject>& Obj,
                              const std::shared_ptr<IOperatingMode>& OM) override
    {
        Calls << QStringLiteral("modify editation %1 %2").arg(Obj->GetIdt().Number).arg(int(OM->GetModeType()));
    }
    void BeginAction(TDBAction Action) override { Calls << QStringLiteral("begin %1").arg(int(Action)); }
    void EndAction(TDBAction Action) override { Calls << QStringLiteral("end %1").arg(int(Action)); }
    bool DbAdmin(TDBAction Action, IGrfObjectPtr& GrfObj, QString& LogText) override
    {
        Calls << QStringLiteral("dbadmin %1 %2").arg(int(Action)).arg(GrfObj->GetIdt().Number);
        QStringList data;
        for (const char* name : {"StreetNumber", "Crossing1", "Crossing2", "GID", "AddressId", "StnDist", "Dropper"})
            if (!GrfObj->GetAppData(cz(name)).isEmpty())
                data << cz(name) + QLatin1Char('=') + GrfObj->GetAppData(cz(name));
        Data << data.join(QLatin1Char(' '));
        LogText = AdminText;
        if (!Admit)
            return false;
        if (Records) {
            // The record carries the object's number and where it was made.
            auto rec = NewMapObject<TTestPoint>();
            rec->SetIdt(TGrfIdt::Make(1, 1, 0, GrfObj->GetIdt().Number));
            rec->Position =
                TMapCoordF(1000 + GrfObj->GetAppData(cz("StreetNumber")).toInt(), 2000 + 10 * int(Action));
            if (!Records->ObjectWrite(rec, false))
                return false;
        }
        return true;
    }
    void BeforeDatabaseCreation(TDBAction Action, const IGrfObjectPtr& Obj) override
    {
        Calls << QStringLiteral("before creation %1").arg(Obj->GetIdt().Number);
        TGrfAppInterface::BeforeDatabaseCreation(Action, Obj);
    }
    void AfterDatabaseCreation(TDBAction, const IGrfObjectPtr& Obj) override
    {
        Calls << QStringLiteral("after creation %1").arg(Obj->GetIdt().Number);
    }
    void BeforeDatabaseUpdate(TDBAction Action, const IGrfObjectPtr& Obj) override
    {
        Calls << QStringLiteral("before update %1").arg(Obj->GetIdt().Number);
        if (BeforeUpdate)
            BeforeUpdate(Action, Obj);
        else
            TGrfAppInterface::BeforeDatabaseUpdate(Action, Obj);
    }
    void AfterDatabaseUpdate(TDBAction, const IGrfObjectPtr& Obj) override
    {
        Calls << QStringLiteral("after update %1").arg(Obj->GetIdt().Number);
    }
    QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) override
    {
        return QStringLiteral("objekt %1").arg(MapObject->GetIdt().Number);
    }
};

// A map window that records how objects are drawn into it.
class TRecordingWindow : public IMapWindow
{
public:
    TRecordingWindow(TWinID Id, const IMapProjectionPtr& Pr) : FId(Id), FPr(Pr) {}
    QList<TObjectCanvas> Drawn;
    int SelectRedraws = 0;
    TWinID GetWinID() const override { return FId; }
    IMapProjectionPtr GetProjection() const override { return FPr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void RedrawSelect() override { ++SelectRedraws; }
    void DrawObject(const TObjectDraw&, TObjectCanvas Canvas, TLayerRenderQuality, bool) override
    {
        Drawn << Canvas;
    }

private:
    TWinID FId;
    IMapProjectionPtr FPr;
};

class TRecordingWindows : public IMapWindows
{
public:
    std::shared_ptr<TRecordingWindow> Active;
    bool HasActive = true;
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == Active->GetWinID() ? Active : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return HasActive ? Active : nullptr; }
    void RedrawModes() override {}
};

class TRecordingGui : public IMapGUI
{
public:
    std::shared_ptr<TRecordingWindows> Windows = std::make_shared<TRecordingWindows>();
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
    void RefreshControls() override {}
};

class TUserCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr GetDyn() override { return Storage; }
    std::shared_ptr<TMapCfgStorage> Storage = TMapCfgStorage::Create();
};

class TToolsDouble : public IDbToolsMgr
{
public:
    ILockMgrPtr Lock;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

// Levels of the application: 1 "Nehody" (points, lines, areas, groups),
// 2 "Značky" (points; street and address connection and labels as a test
// sets them).
class CreateWorld : public LayerGrfFixture
{
public:
    static constexpr TWinID Window = 1;

    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        RegisterMapObjectClass<TAttrObj<1>>(1);
        RegisterMapObjectClass<TAttrObj<2>>(2);
        RegisterMapObjectClass<TAttrObj<3>>(3);
        RegisterMapObjectClass<TTestObj<8>>(8);
        RegisterMapObjectClass<TTestObj<10>>(10);
        Layer.reset();
        RegisterLayerGrfClass();
        Mgr = std::make_shared<TLayerMgr>();
        TLayerSet layers;
        layers.Include(ltGrf);
        Mgr->CreateLayers(layers, nullptr);
        Layer = std::dynamic_pointer_cast<TLayerGRF>(Mgr->GetGrf());
        ASSERT_TRUE(Layer);
        Cfg = std::dynamic_pointer_cast<TLayerGrfCfg>(Layer->Cfg());
        ASSERT_TRUE(Cfg);
        Map->SetLayers(Mgr);
        UserCfg = std::make_shared<TUserCfg>();
        Map->SetCfg(UserCfg);
        {
            // The file defines the levels of the application.
            const IGrfFilePtr file = OpenFile(Tbl);
            ASSERT_TRUE(file);
            auto levels = NewMapObject<TObjLevels>();
            levels->SetLayerType(ltGrf);
            levels->SectionAdd(cz("ZAKL"));
            ASSERT_TRUE(levels->AddLevel(1, cz("Doprava\\Nehody")));
            ASSERT_TRUE(levels->AddLevel(2, cz("Doprava\\Značky")));
            ASSERT_TRUE(file->ObjectWrite(levels, false));
        }
        Records = OpenFile(RecordsTbl);
        Cfg->FileAdd(true, Tbl, QString());
        Cfg->SetActiveFileIndex(0);
        App = std::make_shared<TRecordingApp>();
        App->Records = Records;
        App->RegisterLevelSections({{cz("ZAKL"), cz("Základní"), QString()}});
        // Both levels permit the kernel's editing actions.
        TGrfAppLevelRec level = GrfAppDefaultLevelRec(1);
        level.Kinds = TDroKinds();
        level.Section = cz("ZAKL");
        level.Number = 1;
        level.Name = cz("Nehody");
        for (uint8_t k : {1, 2, 3, 8, 10})
            level.Kinds.Include(k);
        App->RegisterLevel(level);
        Signs = GrfAppDefaultLevelRec(2);
        Signs.Kinds = TDroKinds();
        Signs.Section = cz("ZAKL");
        Signs.Number = 2;
        Signs.Name = cz("Značky");
        Signs.Kinds.Include(1);
        Signs.Kinds.Include(2);
        App->RegisterLevel(Signs);
        Layer->SetApp(App);
        Layer->Activate();
        FileCfg()->Update();
        Omd = std::make_shared<TMapOMD>();
        Map->SetOMD(Omd);
        for (int m = omEditPoint; m <= omEditGroup; ++m)
            RegisterTestMode(TOperatingModeType(m));
        for (TOperatingModeType m : {omSelectArea, omStnConnect, omAdrConnect, omGrfLabel, omDropper, omZoom})
            RegisterTestMode(m);
        Standin = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Standin);
        LockTable = std::make_shared<TLockTable>();
        Locks = std::make_shared<TLockMgr>(
            LockTable, [this] { return User; }, [](uint32_t Id) { return Id == 5 ? cz("Eva") : cz("Petr"); },
            [] { return 0; }, std::make_shared<TLockTable>());
        Tools = std::make_shared<TToolsDouble>();
        Tools->Lock = Locks;
        Map->SetDbTools(Tools);
        Gui = std::make_shared<TRecordingGui>();
        auto pr = TMapProjection::Create(200, 200);
        pr->SetProjection(25.4, TMapCoordF(1020, 2020), 1000, 0);
        Gui->Windows->Active = std::make_shared<TRecordingWindow>(Window, pr);
        Map->SetGUI(Gui);
        Stn = std::make_shared<TStnLayer>();
        Adr = std::make_shared<TAdrLayer>();
        FileCfg()->SetActiveLevel(1);
        FileCfg()->SetActiveKind(2);
        ShowEverything();
    }
    void TearDown() override
    {
        Map->SetGUI(nullptr);
        Map->SetDbTools(nullptr);
        Map->SetOMD(nullptr);
        if (Mgr)
            Mgr->FreeLayers();
        Map->SetLayers(nullptr);
        Records.reset();
        if (App)
            App->Records.reset();
        Mgr.reset();
        Cfg.reset();
        RegisterLayerClass(ltGrf, nullptr);
        LayerGrfFixture::TearDown();
    }

    void RegisterTestMode(TOperatingModeType Mode)
    {
        Omd->RegisterMode(Mode, QStringLiteral("TTestMode%1").arg(int(Mode)),
                          [this](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                              auto mode = TOperatingMode::Create<TTestMode>(M, A, &App->Calls, &RefuseFinish);
                              Modes << mode;
                              return mode;
                          });
    }
    IGrfFileCfgPtr FileCfg() const { return Cfg->GetFileCfg(0); }
    // The layer, the file, level 1 and 2 and the kinds are all shown in the
    // active window, so that no question comes.
    void ShowEverything()
    {
        Cfg->SetDraw(Window, true);
        FileCfg()->SetDraw(Window, true);
        for (uint16_t level : {1, 2})
            FileCfg()->SetLevelCfg(level, Window, lcDraw, true);
        for (uint8_t kind = 1; kind <= 9; ++kind)
            FileCfg()->SetKindDraw(kind, Window, true);
    }
    // The top running test mode; null when none runs or it is not one.
    std::shared_ptr<TTestMode> Top() const
    {
        return std::dynamic_pointer_cast<TTestMode>(Omd->RunningActiveMode());
    }
    // Ends the top mode as the user did and makes its finishing call.
    void Finish(bool Ok, const IGrfObjectPtr& Obj = nullptr)
    {
        const std::shared_ptr<TTestMode> mode = Top();
        ASSERT_TRUE(mode);
        ASSERT_TRUE(Omd->ModeDeactivate(mode->GetModeType()));
        ASSERT_TRUE(mode->CallBack);
        mode->CallBack(mode->GetAction(), Ok, Obj ? Obj : mode->Obj);
    }
    // The numbers of the objects stored in a table (kinds 1 to 10 of levels 1
    // and 2, numbers up to 50).
    QList<int32_t> Stored(const QString& Table)
    {
        QList<int32_t> out;
        const IGrfFilePtr f = OpenFile(Table);
        for (uint8_t kind = 1; kind <= 10; ++kind)
            for (uint16_t level = 1; level <= 2; ++level)
                for (int32_t n = 1; n <= 50; ++n)
                    if (f->ObjectExists(TGrfIdt::Make(kind, level, 0, n)))
                        out << n;
        return out;
    }
    QStringList Warnings() const { return ShownOf(dtWRN); }
    QStringList Errors() const { return ShownOf(dtERR); }
    // Every shown message, in order.
    QStringList Texts() const { return ShownTexts(); }

    std::shared_ptr<TLayerMgr> Mgr;
    TLayerGrfCfgPtr Cfg;
    std::shared_ptr<TUserCfg> UserCfg;
    IGrfFilePtr Records;
    std::shared_ptr<TRecordingApp> App;
    TGrfAppLevelRec Signs;
    std::shared_ptr<TMapOMD> Omd;
    QList<std::shared_ptr<TTestMode>> Modes;
    bool RefuseFinish = false;
    std::shared_ptr<TStandInArchiveMgr> Standin;
    uint32_t User = 5;
    std::shared_ptr<TLockTable> LockTable;
    std::shared_ptr<TLockMgr> Locks;
    std::shared_ptr<TToolsDouble> Tools;
    std::shared_ptr<TRecordingGui> Gui;
    std::shared_ptr<TStnLayer> Stn;
    std::shared_ptr<TAdrLayer> Adr;
};

} // namespace grfcreate
