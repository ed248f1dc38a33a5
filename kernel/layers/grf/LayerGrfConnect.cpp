// Connections of the objects in hand to the networks of other layers: a
// street section or crossing, an address point, a road section or junction,
// a device of the public lighting. The connection itself lives in the
// application's record of the object; the layer runs the procedure:
//   StnConnect (AdrConnect, RdnConnect, LgtConnect) - each object in hand
//   accepted by the application and locked into FModeObjects - the
//   network's connection mode, started on the last object locked with the
//   application's starting value - StnConnectDone (...) - the one chosen
//   connection copied into every locked object, given to the application
//   (DbAdmin) and the object rewritten, both in one transaction of the work
//   database - each lock released.
// The levels of the objects decide what the mode offers (crossings, no
// connection) and what the completion refuses (a crossing where the level
// wants sections, the removal of a forced connection).
// Every lock taken is released on every path: when the application refuses
// the start, when the walk is broken off, when a running mode will not stop
// or the connection mode does not run, when the user cancels, when the work
// file cannot be opened at the end, and after each object's step. The
// mode-objects machinery here serves the label placing as well
// (LayerGrfLabel.cpp). Messages are mark-up: names and the application's
// texts are escaped. Main thread only.
#include "kernel/layers/grf/LayerGrfPending.h"

#include "kernel/base/EditModesIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/roads/RoadTypes.h"

#include <QScopeGuard>

#include <memory>

using namespace grfedit;

namespace {

const QString LockCaption = QStringLiteral("Zamykám objekty");

// "0" or an empty text: no connection.
bool NoConnection(const QString& Value)
{
    return Value.isEmpty() || Value == QLatin1String("0");
}

// Street-network levels whose objects may be tied to crossings.
bool CrossingsAllowed(TGrfAppStreetLap Lap)
{
    switch (Lap) {
    case rlAutoCross:
    case rlUserCross:
    case rlForceUserCross:
    case rlNearAutoCross:
    case rlNearUserCross:
    case rlNearForceUserCross: return true;
    default: return false;
    }
}

// Street-network levels tied to sections only (rlNone ties nothing and is
// not among them).
bool SectionsOnly(TGrfAppStreetLap Lap)
{
    switch (Lap) {
    case rlAuto:
    case rlUser:
    case rlForceUser:
    case rlNearAuto:
    case rlNearUser:
    case rlNearForceUser: return true;
    default: return false;
    }
}

// Street-network levels whose connection may not be removed.
bool ForcedStreetLap(TGrfAppStreetLap Lap)
{
    return Lap == rlForceUser || Lap == rlForceUserCross || Lap == rlNearForceUser || Lap == rlNearForceUserCross;
}

// Street-network levels on which an object may stay without connection.
bool EmptyStreetLapAllowed(TGrfAppStreetLap Lap)
{
    switch (Lap) {
    case rlAuto:
    case rlAutoCross:
    case rlUser:
    case rlUserCross:
    case rlNearAuto:
    case rlNearAutoCross:
    case rlNearUser:
    case rlNearUserCross: return true;
    default: return false;
    }
}

const QString StreetNumberKey = QStringLiteral("StreetNumber");
const QString Crossing1Key = QStringLiteral("Crossing1");
const QString Crossing2Key = QStringLiteral("Crossing2");
const QString GidKey = QStringLiteral("GID");
const QString AddressIdKey = QStringLiteral("AddressId");
const QString RoadNumberKey = QStringLiteral("RoadNumber");
const QString RoadClassKey = QStringLiteral("RoadClass");
const QString Junction1Key = QStringLiteral("Junction1");
const QString Junction2Key = QStringLiteral("Junction2");
const QString InventoryNumberKey = QStringLiteral("InventoryNumber");

// The running mode as the interface T; when it is not one, a mode of
// another make runs that cannot finish the operation: it is stopped.
template <class T>
T* ModeAs(const std::shared_ptr<IOperatingMode>& Running)
{
    T* mode = dynamic_cast<T*>(Running.get());
    if (!mode && Running)
        if (const IMapOMDPtr omd = Omd())
            omd->ModeDeactivate(Running->GetModeType());
    return mode;
}

} // namespace

// What differs between the four connections.
struct TLayerGRF::TConnectKind
{
    TDBAction Action;
    TOperatingModeType Mode;
    QString LockDescription;
    QString ArchiveCaption;
    QString ProgressCaption;
    // The application data that carry the connection.
    QStringList Keys;
    // The archive step and the bracket open before the work file (and close
    // also when it cannot be opened).
    bool BracketFirst = false;
    // Why the connection SrcObj carries may not go to an object of Level:
    // the text that follows the object's name; empty when it may.
    std::function<QString(const TGrfAppLevelRec& Level, const IGrfObject& SrcObj)> Refusal;
};

namespace {

const TLayerGRF::TConnectKind& StnKind()
{
    static const TLayerGRF::TConnectKind kind{
        dbaStnConnect,
        omStnConnect,
        QStringLiteral("připojování k úseku ul. sítě"),
        QStringLiteral("připojit k úseku uliční sítě objekt"),
        QStringLiteral("připojuji k úsekům"),
        {StreetNumberKey, Crossing1Key, Crossing2Key, GidKey},
        false,
        [](const TGrfAppLevelRec& Level, const IGrfObject& Src) {
            const bool first = NoConnection(Src.GetAppData(Crossing1Key));
            const bool second = NoConnection(Src.GetAppData(Crossing2Key));
            if (first && !second && SectionsOnly(Level.StreetLap))
                return QStringLiteral(" nelze připojit ke křižovatce!");
            if (first && second && ForcedStreetLap(Level.StreetLap))
                return QStringLiteral(" nelze vymazat připojení!");
            return QString();
        }};
    return kind;
}

const TLayerGRF::TConnectKind& AdrKind()
{
    static const TLayerGRF::TConnectKind kind{
        dbaAdrConnect,
        omAdrConnect,
        QStringLiteral("změna adresy"),
        QStringLiteral("změna adresy"),
        QStringLiteral("změna adresy"),
        {AddressIdKey},
        false,
        [](const TGrfAppLevelRec& Level, const IGrfObject& Src) {
            if (NoConnection(Src.GetAppData(AddressIdKey)) && Level.Address == adForceUser)
                return QStringLiteral(" nelze vymazat adresu!");
            return QString();
        }};
    return kind;
}

const TLayerGRF::TConnectKind& RdnKind()
{
    static const TLayerGRF::TConnectKind kind{
        dbaRdnConnect,
        omRdnConnect,
        QStringLiteral("změna připojení k sil. úseku"),
        QStringLiteral("změna připojení k sil. úseku"),
        QStringLiteral("změna připojení"),
        {RoadNumberKey, RoadClassKey, Junction1Key, Junction2Key},
        true,
        [](const TGrfAppLevelRec&, const IGrfObject& Src) {
            if (NoConnection(Src.GetAppData(Junction1Key)))
                return QStringLiteral(" nelze vymazat připojení k silničnímu úseku!");
            return QString();
        }};
    return kind;
}

const TLayerGRF::TConnectKind& LgtKind()
{
    static const TLayerGRF::TConnectKind kind{
        dbaLgtConnect,
        omLgtConnect,
        QStringLiteral("změna světelného zařízení"),
        QStringLiteral("změna připojení k světelnému zařízení"),
        QStringLiteral("změna světelného zařízení"),
        {InventoryNumberKey},
        false,
        [](const TGrfAppLevelRec& Level, const IGrfObject& Src) {
            if (NoConnection(Src.GetAppData(InventoryNumberKey)) && Level.Address == adForceUser)
                return QStringLiteral(" nelze vymazat připojení!");
            return QString();
        }};
    return kind;
}

} // namespace

TReadResult TLayerGRF::LockModeObjects(TDBAction Action, const QString& Description)
{
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    const bool ignoreOwn = IgnoreOwnLock();
    QString msg;
    if (WorkCount() == 1) {
        const TGrfIdt idt = WorkFirstIdt();
        if (!ObjectUnlocked(database, table, idt, [this, &table, &idt] { return ObjectName(table, idt); }, ignoreOwn,
                            msg)) {
            ShowWarning(msg);
            return lrError;
        }
    }
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return lrError;
    const std::shared_ptr<TSelectFile> objects = TSelectFile::Create();
    objects->Assign(ida->GetDefaultSession(), database, table, WorkPassword(), false);
    FModeObjects = objects;
    TranObj.reset();
    const ILockMgrPtr locks = LockMgr();
    return WorkObjects(
        pmProgress, LockCaption,
        [&](const IGrfObjectPtr& Obj) {
            if (!ObjectAccepted(Action, *Obj))
                return;
            if (locks && !locks->Acquire(database, table, Obj->GetIdt(), Description, ignoreOwn)) {
                ProgressWarning(Html(ObjectName(Obj)) + QLatin1Char(' ') + Html(locks->LastMsg()));
                return;
            }
            objects->Insert(Obj->GetIdt(), 1.0);
            TranObj = Obj;
        },
        false);
}

std::shared_ptr<IOperatingMode> TLayerGRF::StartModeOnObjects(TDBAction Action, TOperatingModeType Mode)
{
    const IMapOMDPtr omd = Omd();
    if (!omd || !omd->ModesDeactivate(BreakableModes()))
        return nullptr;
    omd->ModeActivate(Mode, Action);
    return omd->ActiveMode() == Mode ? omd->GetRunningMode(Mode) : nullptr;
}

void TLayerGRF::AbandonModeObjects()
{
    RunClosingStep([this] { UnlockModeObjects(); });
    ForgetModeObjects();
}

void TLayerGRF::ForgetModeObjects()
{
    FModeObjects.reset();
    TranObj.reset();
    FLabelTextAllowed = false;
    ReleaseHeld();
}

void TLayerGRF::ReleaseModeLock(const IGrfObjectPtr& Obj)
{
    const ILockMgrPtr locks = LockMgr();
    if (locks && !locks->Release(WorkDatabaseName(), WorkTableName(), Obj->GetIdt()))
        ProgressWarning(Html(ObjectName(Obj)) + QLatin1Char(' ') + Html(locks->LastMsg()));
}

void TLayerGRF::ReleaseModeLocksByIdt()
{
    const ILockMgrPtr locks = LockMgr();
    if (!FModeObjects || !locks)
        return;
    const QString database = FModeObjects->GetDatabaseName();
    const QString table = FModeObjects->GetGrfTableName();
    FModeObjects->ReadIdts(pmProgress, QStringLiteral("Odemykám objekty"), QString(), [&](const TGrfIdt& Idt, double) {
        if (!locks->Release(database, table, Idt))
            ProgressWarning(Html(ObjectNameFictive(Idt)) + QLatin1Char(' ') + Html(locks->LastMsg()));
    });
}

bool TLayerGRF::AdminAndReplace(TDBAction Action, IGrfObjectPtr& Dup, bool RefusalIsError, const QString& WriteError,
                                const std::function<void(IGrfObject&)>& BeforeWrite)
{
    // The application's record and the object go together: a rewrite that
    // fails takes the record back with it.
    TWriteTransaction transaction(TranDb);
    QString msg;
    if (!FAppInterface->DbAdmin(Action, Dup, msg)) {
        if (RefusalIsError)
            ProgressError(Html(msg));
        else
            ProgressWarning(Html(msg));
        return false;
    }
    if (BeforeWrite)
        BeforeWrite(*Dup);
    if (TranGrf && TranGrf->ObjectReplace(Dup, true) && (!transaction.Started() || transaction.Commit()))
        return true;
    ProgressError(Html(ObjectName(Dup)) + WriteError);
    return false;
}

std::shared_ptr<IOperatingMode> TLayerGRF::BeginConnect(const TConnectKind& Kind, const std::function<bool()>& Before)
{
    if (!ActionPrepared(Kind.Action))
        return nullptr;
    // Whatever does not reach the running mode gives back every lock taken.
    auto abandon = qScopeGuard([this] { AbandonModeObjects(); });
    if (LockModeObjects(Kind.Action, Kind.LockDescription) != lrOK || !FModeObjects || FModeObjects->Count() == 0 ||
        !TranObj || !Before())
        return nullptr;
    std::shared_ptr<IOperatingMode> running = StartModeOnObjects(Kind.Action, Kind.Mode);
    if (running)
        abandon.dismiss();
    return running;
}

void TLayerGRF::StnConnect()
{
    TStreetLap lap;
    const std::shared_ptr<IOperatingMode> running =
        BeginConnect(StnKind(), [&] { return FAppInterface->BeforeStnConnect(TranObj, lap); });
    IOMStnConnect* mode = ModeAs<IOMStnConnect>(running);
    if (!mode) {
        if (running)
            AbandonModeObjects();
        return;
    }
    bool crossings = false, empty = false;
    for (const uint16_t level : WorkLevels()) {
        const TGrfAppStreetLap kind = FAppInterface->GetLevel(level).StreetLap;
        crossings = crossings || CrossingsAllowed(kind);
        empty = empty || EmptyStreetLapAllowed(kind);
    }
    mode->SetGrfObject(TranObj);
    mode->SetStreetLap(lap);
    mode->SetCallBack([this](TDBAction, bool Ok, const IGrfObjectPtr& Src) { StnConnectDone(Ok, Src); });
    mode->SetAllowCrossings(crossings);
    mode->SetAllowModeObjects(true);
    mode->SetAllowEmpty(empty);
    RedrawActiveSelect();
}

void TLayerGRF::AdrConnect()
{
    int32_t address = 0;
    const std::shared_ptr<IOperatingMode> running =
        BeginConnect(AdrKind(), [&] { return FAppInterface->BeforeAdrConnect(TranObj, address); });
    IOMAdrConnect* mode = ModeAs<IOMAdrConnect>(running);
    if (!mode) {
        if (running)
            AbandonModeObjects();
        return;
    }
    bool empty = false;
    for (const uint16_t level : WorkLevels()) {
        const TGrfAppAddress kind = FAppInterface->GetLevel(level).Address;
        empty = empty || kind == adAuto || kind == adUser;
    }
    mode->SetGrfObject(TranObj);
    mode->SetAddressId(address);
    mode->SetCallBack([this](TDBAction, bool Ok, const IGrfObjectPtr& Src) { AdrConnectDone(Ok, Src); });
    mode->SetAllowEmpty(empty);
    RedrawActiveSelect();
}

void TLayerGRF::RdnConnect()
{
    TRoadLap lap;
    const std::shared_ptr<IOperatingMode> running =
        BeginConnect(RdnKind(), [&] { return FAppInterface->BeforeRdnConnect(TranObj, lap); });
    IOMRdnConnect* mode = ModeAs<IOMRdnConnect>(running);
    if (!mode) {
        if (running)
            AbandonModeObjects();
        return;
    }
    mode->SetGrfObject(TranObj);
    mode->SetRoadLap(lap);
    mode->SetCallBack([this](TDBAction, bool Ok, const IGrfObjectPtr& Src) { RdnConnectDone(Ok, Src); });
    mode->SetAllowEmpty(true);
    RedrawActiveSelect();
}

void TLayerGRF::LgtConnect()
{
    QString inventory;
    const std::shared_ptr<IOperatingMode> running =
        BeginConnect(LgtKind(), [&] { return FAppInterface->BeforeLgtConnect(TranObj, inventory); });
    IOMLgtConnect* mode = ModeAs<IOMLgtConnect>(running);
    if (!mode) {
        if (running)
            AbandonModeObjects();
        return;
    }
    mode->SetGrfObject(TranObj);
    mode->SetInventoryNumber(inventory);
    mode->SetCallBack([this](TDBAction, bool Ok, const IGrfObjectPtr& Src) { LgtConnectDone(Ok, Src); });
    mode->SetAllowEmpty(true);
    RedrawActiveSelect();
}

bool TLayerGRF::ModeStoreBegins(bool Ok, const IGrfObjectPtr& SrcObj, const std::function<void()>& BeforeFile)
{
    if (!FModeObjects)
        return false;
    if (!Ok || !SrcObj) {
        UnlockModeObjects();
        return false;
    }
    if (BeforeFile)
        BeforeFile();
    TranGrf = WorkFile(true);
    if (!TranGrf) {
        // Nothing can be stored: the objects are given back as they are.
        ReleaseModeLocksByIdt();
        return false;
    }
    TranDb = WorkDatabase();
    return true;
}

void TLayerGRF::ConnectDone(const TConnectKind& Kind, bool Ok, const IGrfObjectPtr& SrcObj)
{
    // Declared first: runs after the bracket and the archive step closed.
    const auto end = qScopeGuard([this] {
        RedrawActiveSelect();
        ForgetModeObjects();
    });
    std::unique_ptr<TEditOperation> operation;
    if (!ModeStoreBegins(Ok, SrcObj, [&] {
            if (Kind.BracketFirst)
                operation = std::make_unique<TEditOperation>(*this, Kind.Action, Kind.ArchiveCaption);
        }))
        return;
    if (!operation)
        operation = std::make_unique<TEditOperation>(*this, Kind.Action, Kind.ArchiveCaption);
    const QStringList& keys = Kind.Keys;
    FModeObjects->ReadObjects(pmProgress, Kind.ProgressCaption, QString(), [&](const IGrfObjectPtr& Obj) {
        // The lock goes back however the step ends.
        const auto release = qScopeGuard([&] { ReleaseModeLock(Obj); });
        const QString refusal = Kind.Refusal(FAppInterface->GetLevel(Obj->GetLevel()), *SrcObj);
        if (!refusal.isEmpty()) {
            ProgressWarning(Html(ObjectName(Obj)) + refusal);
            return;
        }
        IGrfObjectPtr dup = std::dynamic_pointer_cast<IGrfObject>(Obj->Duplicate());
        if (!dup)
            return;
        for (const QString& key : keys)
            dup->SetAppData(key, SrcObj->GetAppData(key));
        // The connection is the record's: the object does not keep it.
        AdminAndReplace(Kind.Action, dup, false, QStringLiteral(" nelze zapsat"), [&keys](IGrfObject& D) {
            for (const QString& key : keys)
                D.SetAppData(key, QString());
        });
    });
}

void TLayerGRF::StnConnectDone(bool Ok, const IGrfObjectPtr& SrcObj)
{
    ConnectDone(StnKind(), Ok, SrcObj);
}

void TLayerGRF::AdrConnectDone(bool Ok, const IGrfObjectPtr& SrcObj)
{
    ConnectDone(AdrKind(), Ok, SrcObj);
}

void TLayerGRF::RdnConnectDone(bool Ok, const IGrfObjectPtr& SrcObj)
{
    ConnectDone(RdnKind(), Ok, SrcObj);
}

void TLayerGRF::LgtConnectDone(bool Ok, const IGrfObjectPtr& SrcObj)
{
    ConnectDone(LgtKind(), Ok, SrcObj);
}
