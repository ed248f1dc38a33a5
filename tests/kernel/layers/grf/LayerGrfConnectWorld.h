#pragma once
// The network connections and the label placing of the objects in hand, as
// the program runs them (see LayerGrfCreateWorld.h): a test mode registered
// for the four connection modes and the label mode records what the layer
// sets on it and hands back the object the test prepares; the application
// records the application data of each object it is given and answers the
// starting values of the connections as the test says. Four points stand in
// the work file, two on level 1 and two on level 2, each with the
// application's record of it.
#include "LayerGrfCreateWorld.h"

#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "support/ProgressLines.h"
#include "support/StoreFile.h"

#include <optional>

namespace grfconnect {

using namespace grfcreate;

// A mode of any of the five kinds: it records the properties set on it, in
// order ("property=value"), and is finished by the test.
class TConnectMode : public TOperatingMode,
                     public IOMStnConnect,
                     public IOMAdrConnect,
                     public IOMRdnConnect,
                     public IOMLgtConnect,
                     public IOMGrfLabel
{
public:
    using TOperatingMode::TOperatingMode;
    void SetGrfObject(const IGrfObjectPtr& Value) override
    {
        Obj = Value;
        Set << QStringLiteral("GrfObject=%1").arg(Value ? Value->GetIdt().Number : -1);
    }
    void SetCallBack(const TGrfEditCallBack& Value) override
    {
        CallBack = Value;
        Set << QStringLiteral("CallBack");
    }
    void SetAllowModeObjects(bool V) override { Set << QStringLiteral("AllowModeObjects=%1").arg(V); }
    void SetStreetLap(const TStreetLap& V) override
    {
        Set << QStringLiteral("StreetLap=%1-%2").arg(V.Crossing1).arg(V.Crossing2);
    }
    void SetAllowCrossings(bool V) override { Set << QStringLiteral("AllowCrossings=%1").arg(V); }
    void SetAllowEmpty(bool V) override { Set << QStringLiteral("AllowEmpty=%1").arg(V); }
    void SetCreation(bool V) override { Set << QStringLiteral("Creation=%1").arg(V); }
    void SetAddressId(int32_t V) override { Set << QStringLiteral("AddressId=%1").arg(V); }
    void SetRoadLap(const TRoadLap& V) override
    {
        Set << QStringLiteral("RoadLap=%1-%2").arg(V.Junction1).arg(V.Junction2);
    }
    void SetInventoryNumber(const QString& V) override { Set << QStringLiteral("InventoryNumber=") + V; }
    void SetAllowEditText(bool V) override
    {
        AllowEditText = V;
        Set << QStringLiteral("AllowEditText=%1").arg(V);
    }

    QStringList Set;
    IGrfObjectPtr Obj;
    TGrfEditCallBack CallBack;
    bool AllowEditText = false;
};

// The kernel's application with the starting values of the connections
// given by the test and the application data of each object it is given.
class TConnectApp : public TRecordingApp
{
public:
    bool Consent = true;
    TStreetLap Lap;
    int32_t Address = 0;
    TRoadLap RoadLap;
    QString Inventory;
    // "number: key=value key=value" per DbAdmin, the keys sorted.
    QStringList Given;
    // Runs before each object is accepted.
    std::function<void()> OnAccept;

    bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        if (OnAccept)
            OnAccept();
        return TRecordingApp::AcceptObject(Action, GrfObj, LogText);
    }

    bool BeforeStnConnect(const IGrfObjectPtr& Obj, TStreetLap& L) override
    {
        Calls << QStringLiteral("before stn %1").arg(Obj->GetIdt().Number);
        L = Lap;
        return Consent;
    }
    bool BeforeAdrConnect(const IGrfObjectPtr& Obj, int32_t& A) override
    {
        Calls << QStringLiteral("before adr %1").arg(Obj->GetIdt().Number);
        A = Address;
        return Consent;
    }
    bool BeforeRdnConnect(const IGrfObjectPtr& Obj, TRoadLap& L) override
    {
        Calls << QStringLiteral("before rdn %1").arg(Obj->GetIdt().Number);
        L = RoadLap;
        return Consent;
    }
    bool BeforeLgtConnect(const IGrfObjectPtr& Obj, QString& I) override
    {
        Calls << QStringLiteral("before lgt %1").arg(Obj->GetIdt().Number);
        I = Inventory;
        return Consent;
    }
    bool DbAdmin(TDBAction Action, IGrfObjectPtr& GrfObj, QString& LogText) override
    {
        QStringList data;
        for (int i = 0; i < GrfObj->GetAppDataCount(); ++i)
            data << GrfObj->GetAppDataFromIndex(i);
        data.sort();
        Given << QStringLiteral("%1: ").arg(GrfObj->GetIdt().Number) + data.join(QLatin1Char(' '));
        return TRecordingApp::DbAdmin(Action, GrfObj, LogText);
    }
};

class ConnectWorld : public CreateWorld
{
public:
    // Objects 1 and 2 on level 1, 3 and 4 on level 2.
    static constexpr int32_t Count = 4;
    static uint16_t LevelOf(int32_t Number) { return Number <= 2 ? 1 : 2; }
    static TGrfIdt Idt(int32_t Number) { return TGrfIdt::Make(1, LevelOf(Number), 0, Number); }
    static TMapCoordF Origin(int32_t Number) { return TMapCoordF(1000 + 10 * Number, 2000 + 10 * Number); }
    // Where the record of an object stood before any test changed it.
    static TMapCoordF FirstRecord(int32_t Number) { return TMapCoordF(500 + Number, 600); }

    void SetUp() override
    {
        CreateWorld::SetUp();
        auto app = std::make_shared<TConnectApp>();
        app->Records = Records;
        app->RegisterLevelSections({{cz("ZAKL"), cz("Základní"), QString()}});
        for (uint16_t level : {1, 2}) {
            TGrfAppLevelRec rec = App->GetLevel(level);
            app->RegisterLevel(rec);
        }
        App->Records.reset();
        App = app;
        Connect = app;
        Layer->SetApp(App);
        const IGrfFilePtr file = OpenFile(Tbl);
        for (int32_t n = 1; n <= Count; ++n) {
            auto p = NewMapObject<TAttrObj<1>>();
            p->SetIdt(Idt(n));
            p->Position = Origin(n);
            ASSERT_TRUE(file->ObjectInsert(p, false));
            auto rec = NewMapObject<TTestPoint>();
            rec->SetIdt(TGrfIdt::Make(1, 1, 0, n));
            rec->Position = FirstRecord(n);
            ASSERT_TRUE(Records->ObjectWrite(rec, false));
        }
        for (TOperatingModeType m : {omStnConnect, omAdrConnect, omRdnConnect, omLgtConnect, omGrfLabel})
            Omd->RegisterMode(m, QStringLiteral("TConnectMode%1").arg(int(m)),
                              [this](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                                  if (NoMode)
                                      return nullptr;
                                  return TOperatingMode::Create<TConnectMode>(M, A);
                              });
        Progress = std::make_shared<karbo::test::TProgressLines>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
    }
    void TearDown() override
    {
        ProgressScope.reset();
        Connect.reset();
        CreateWorld::TearDown();
    }

    void Select(const QList<int32_t>& Numbers)
    {
        TGrfIdts idts;
        for (int32_t n : Numbers)
            idts << Idt(n);
        Layer->SelectFile()->Make(idts);
    }
    // The application's level record of Level with the connections given.
    void SetLevel(uint16_t Level, TGrfAppStreetLap Lap, TGrfAppAddress Address = adNone)
    {
        TGrfAppLevelRec rec = App->GetLevel(Level);
        rec.StreetLap = Lap;
        rec.Address = Address;
        App->Changed[Level] = rec;
    }
    std::shared_ptr<TConnectMode> Running() const
    {
        return std::dynamic_pointer_cast<TConnectMode>(Omd->RunningActiveMode());
    }
    // Ends the running mode as the user did, handing back its object with
    // the application data Data.
    void FinishWith(bool Ok, const QList<std::pair<QString, QString>>& Data)
    {
        const std::shared_ptr<TConnectMode> mode = Running();
        ASSERT_TRUE(mode);
        ASSERT_TRUE(mode->Obj);
        ASSERT_TRUE(mode->CallBack);
        const IGrfObjectPtr src = std::dynamic_pointer_cast<IGrfObject>(mode->Obj->Duplicate());
        for (const auto& [key, value] : Data)
            src->SetAppData(key, value);
        ASSERT_TRUE(Omd->ModeDeactivate(mode->GetModeType()));
        mode->CallBack(mode->GetAction(), Ok, src);
    }
    QString LockReason(int32_t Number)
    {
        TLockRec lock;
        return Locks->Info(Db, Tbl, Idt(Number), lock) == ltTemporary ? lock.Description : QString();
    }
    void LockedByOther(int32_t Number)
    {
        User = 7;
        ASSERT_TRUE(Locks->Acquire(Db, Tbl, Idt(Number), cz("jiná práce"), false));
        User = 5;
    }
    IGrfObjectPtr StoredObject(int32_t Number) { return OpenFile(Tbl)->ObjectReadGrf(Idt(Number)); }
    TMapCoordF StoredRecord(int32_t Number)
    {
        const auto rec = std::dynamic_pointer_cast<TTestPoint>(Records->ObjectRead(TGrfIdt::Make(1, 1, 0, Number)));
        return rec ? rec->Position : TMapCoordF();
    }
    // What the application was given of object Number, "-" when it was
    // given nothing.
    QString GivenOf(int32_t Number) const
    {
        const QString prefix = QStringLiteral("%1: ").arg(Number);
        for (const QString& g : Connect->Given)
            if (g.startsWith(prefix))
                return g.mid(prefix.size());
        return QStringLiteral("-");
    }
    bool Given(int32_t Number) const { return GivenOf(Number) != QLatin1String("-"); }
    QString ProgressText() const { return Progress->Lines.join(QLatin1Char('\n')); }
    // The store refuses any change of the work file's row of object Number,
    // as a broken disk or another program's trigger could.
    void RefuseRowChanges(int32_t Number)
    {
        for (const char* event : {"UPDATE", "DELETE"})
            karbo::test::StoreFileExec(
                Dir.path(), QStringLiteral("CREATE TRIGGER \"Refuse%1\" BEFORE %1 ON %2 WHEN OLD.\"Number\" = %3 "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                .arg(QLatin1String(event), SqlQuotedIdent(Tbl))
                                .arg(Number));
        karbo::test::StoreFileExec(Dir.path(),
                                   QStringLiteral("CREATE TRIGGER \"RefuseINSERT\" BEFORE INSERT ON %1 WHEN "
                                                  "NEW.\"Number\" = %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                       .arg(SqlQuotedIdent(Tbl))
                                       .arg(Number));
    }

    bool NoMode = false;
    std::shared_ptr<TConnectApp> Connect;
    std::shared_ptr<karbo::test::TProgressLines> Progress;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
};

} // namespace grfconnect
