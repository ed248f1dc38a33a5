// Finding, browsing, picking and editing the road network's records, and
// its documents. The browsers and record dialogs live in the road network's
// widget library and are reached by class name; the layer itself only reads
// and writes.
//
// An edit writes the record and the graphic objects that carry its values
// (the laps of a renamed road too) in one transaction of the network
// database, so that a failure leaves records and objects agreeing as they
// did before.
#include "kernel/layers/roads/layer/LayerRdn.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/roads/RdnDialogClasses.h"
#include "kernel/objects/ObjPoint.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

namespace {

using namespace netnames;

const QString Caller = QStringLiteral("TLayerRdn");
// The documents of the network's objects are kept in the local store only.
constexpr uint32_t LocalSiteTypes = 1; // the local store site alone
constexpr TDocumentTypesMask RdnDocumentTypes = 4095;
const QString RecordWriteError = QStringLiteral("Chyba při zápisu záznamu silniční sítě");

// Shows the object found on the map; Missing without one.
void Localize(const IGrfObjectPtr& Obj, const QString& Missing)
{
    // A null object ends here with the caller's own text, so the three Find methods can pass on
    // what RoadObj, RoadlapObj or JunctionObj gave them without testing it.
    if (!Obj)
        return MessageWarning(Missing);
    if (const ILocalizationMgrPtr loc = Map ? Map->GetLocalization() : nullptr)
        loc->Localize(Obj);
}

// A browser run by class name; true when the user confirmed a pick.
bool RunBrowser(const QString& ClassName, QVariantMap& Params)
{
    // Params works in both directions: the caller puts the starting values in and, once the
    // browser has closed, reads the pick back from the same map under the same keys.
    return RunClassCreator(ClassName, Params, Caller);
}

// Nothing is copied back out of the parameter map here. The dialog's changes have to reach Rec
// through what RdnRecordParam makes of it, and the edit methods go on with Rec as the dialog left
// it.
template <class TRec>
bool RunDialog(const QString& ClassName, TRec& Rec, bool Edit)
{
    QVariantMap params{{RdnParamRec, RdnRecordParam(Rec)}, {RdnParamEdit, Edit}};
    return RunClassCreator(ClassName, params, Caller);
}

} // namespace

// Returns a reference to one shared function object, so assigning to the result replaces the
// picker for later callers of MultiSelectRoad. The default, built on the first call, passes the
// browser name twice to the multi-selection browser.
TLayerRdn::TMultiPick& TLayerRdn::MultiPick()
{
    static TMultiPick pick = [](const IidaDataSourcePtr& Data, const IidaDataSourcePtr& Selection,
                                const TWizardFields& Wizards, const QString& BrowserName, const QString& Caption) {
        return TbrwMulti::MultiSelect(Data, Selection, Wizards, BrowserName, BrowserName, Caption);
    };
    return pick;
}

// --- finding on the map ------------------------------------------------------------------

void TLayerRdn::FindRoad()
{
    // The road table is checked before the browser opens, so the user is not asked to pick from a
    // table that cannot be read.
    if (!Usable(FRoadFile))
        return MessageWarning(RoadMissingText);
    QString road;
    if (!SelectRoad(road))
        return;
    Localize(RoadObj(road), NoRoadObjectText);
}

void TLayerRdn::FindRoadLap()
{
    TRoadLap lap;
    if (!SelectRoadLap(lap))
        return;
    // A lap can have a record and still no readable line object. RoadlapObj then gives null and
    // the user gets the text about the missing object.
    Localize(RoadlapObj(lap), NoRoadLapObjectText);
}

void TLayerRdn::FindJunction()
{
    if (!Usable(FJunctionFile))
        return MessageWarning(JunctionMissingText);
    int32_t junction = 0;
    if (!SelectJunction(junction))
        return;
    Localize(JunctionObj(junction), NoJunctionObjectText);
}

// --- browsers and picks ------------------------------------------------------------------

void TLayerRdn::BrwRoad()
{
    QVariantMap params{{RdnParamSelect, false}};
    RunBrowser(RoadBrwClass, params);
}

void TLayerRdn::BrwRoadLap()
{
    QVariantMap params{{RdnParamSelect, false}};
    RunBrowser(RoadLapBrwClass, params);
}

void TLayerRdn::BrwJunction()
{
    QVariantMap params{{RdnParamSelect, false}};
    RunBrowser(JunctionBrwClass, params);
}

// RoadNumber is both the browser's starting position and the answer. It is assigned only after a
// confirmed pick, so a cancelled one leaves the caller's number as it was.
bool TLayerRdn::SelectRoad(QString& RoadNumber)
{
    QVariantMap params{{RdnParamSelect, true}, {RdnParamRoadNumber, RoadNumber}};
    if (!RunBrowser(RoadBrwClass, params))
        return false;
    RoadNumber = params.value(RdnParamRoadNumber).toString();
    return true;
}

bool TLayerRdn::SelectRoadLap(TRoadLap& Lap)
{
    QVariantMap params{{RdnParamSelect, true}, {RdnParamJunction1, Lap.Junction1}, {RdnParamJunction2, Lap.Junction2}};
    if (!RunBrowser(RoadLapBrwClass, params))
        return false;
    // The lap is built anew with MakeRoadLap from both ends. An end that is absent from the map or
    // is not a number becomes 0, because toInt gives 0 for it.
    Lap = MakeRoadLap(params.value(RdnParamJunction1).toInt(), params.value(RdnParamJunction2).toInt());
    return true;
}

bool TLayerRdn::SelectJunction(int32_t& Junction)
{
    QVariantMap params{{RdnParamSelect, true}, {RdnParamJunctionNumber, Junction}};
    const bool confirmed = RunBrowser(JunctionBrwClass, params);
    // Unlike the road and lap picks, the number is copied back before the result is known. It was
    // seeded with the caller's value, so it changes only if the browser changed the entry. Callers
    // must go by the returned flag, not by the number.
    Junction = params.value(RdnParamJunctionNumber).toInt();
    return confirmed;
}

// Lets the user pick several roads, using a temporary table as the selection. The current numbers
// are copied in as the starting choice, the browser works on that table, and its rows become the
// new list. The list stays untouched when a table cannot be opened or the pick is not confirmed.
bool TLayerRdn::MultiSelectRoad(QStringList& RoadNumbers)
{
    const QString database = NetDatabase();
    TIdaError error;
    const auto roads = std::dynamic_pointer_cast<TRoadFile>(TRoadFile::Open(database, RoadTableName, error));
    if (!roads) {
        MessageOpenTableError(database, RoadTableName, error);
        return false;
    }
    // The guards close both tables on each way out. They run in reverse order, so the temporary
    // table is closed before the road table.
    const auto closeRoads = qScopeGuard([&] { roads->Close(); });
    const IRoadFilePtr temp = TRoadFile::OpenTemp(database, RoadTableName, error);
    if (!temp) {
        MessageError(TempRoadsText);
        return false;
    }
    const auto closeTemp = qScopeGuard([&] { temp->Close(); });
    // With no numbers there is nothing to preselect and the temporary table stays as opened. The
    // two table names and the value list go in through a single arg call, which fills all the
    // markers at once, so a "%1" inside a road number is not taken for a marker.
    if (!RoadNumbers.isEmpty()) {
        // Every number is a quoted value: a number holding a quote stays one.
        const QString sql = QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE (RoadNumber in (%3))")
                                .arg(SqlQuotedIdent(temp->GetTableName()), SqlQuotedIdent(roads->GetTableName()),
                                     StrArrayToSqlList(RoadNumbers));
        // The insert runs in the session and database of the temporary table, the one it writes
        // to.
        if (const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr)
            ida->ExecQuery(temp->GetSessionName(), temp->GetDatabaseName(), QString(), sql, SqlTimeout);
    }
    // An empty picker function counts as a cancelled pick.
    const bool confirmed =
        MultiPick() && MultiPick()(roads->GetDataSource(), temp->GetDataSource(), RoadWizards(),
                                   QStringLiteral("RDN"), QStringLiteral("Silniční síť"));
    if (!confirmed)
        return false;
    // Cleared only after confirmation, then refilled from the temporary table. The result is
    // therefore the whole new selection, not an addition to the old one.
    RoadNumbers.clear();
    if (const auto file = std::dynamic_pointer_cast<TRoadFile>(temp))
        file->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Record) {
            TRoadRec rec;
            file->RecordToRec(Record, rec);
            RoadNumbers << rec.RoadNumber;
        });
    return true;
}

// --- editing ----------------------------------------------------------------------------

bool TLayerRdn::WriteEdit(const std::function<bool()>& Record, const QList<TObjectWrite>& Objects)
{
    // Each step tolerates a missing predecessor: without a map, manager or session a null database
    // goes to the transaction, and Record runs only if the transaction has started.
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(ida->GetDefaultSession()) : nullptr;
    TWriteTransaction transaction(session ? session->DatabaseOpen(NetDatabase()) : nullptr);
    if (!transaction.Started() || !Record()) {
        MessageError(RecordWriteError);
        return false;
    }
    // Objects follow the record, and the first one that cannot be replaced ends the loop with its
    // own message. Returning before Commit leaves the whole edit uncommitted, including the record
    // written above.
    for (const TObjectWrite& write : Objects)
        if (!ObjTableThere() || !FObjFile->ObjectReplace(write.Obj, true)) {
            MessageError(write.ReplaceError);
            return false;
        }
    if (!transaction.Commit()) {
        MessageError(RecordWriteError);
        return false;
    }
    return true;
}

// Edit is only handed to the dialog; whether anything is written depends on the dialog's result.
// The object is changed in memory first and goes to the database together with the record in
// WriteEdit.
bool TLayerRdn::EditJunction(int32_t Junction, bool Edit)
{
    TJunctionRec rec;
    JunctionRec(Junction, rec);
    if (!RunDialog(JunctionDlgClass, rec, Edit))
        return false;
    QList<TObjectWrite> objects;
    // A missing table, an unreadable object and an object that is not a point all give null here.
    // The user is told, and the record is then written alone with an empty object list.
    if (const auto point = std::dynamic_pointer_cast<IObjPoint>(ReadStoredObject(rec.Idt))) {
        point->SetAppData(QStringLiteral("JunctionNumber"), QString::number(rec.JunctionNumber));
        point->SetAppData(QStringLiteral("JunctionCharacter"), QString::number(int(rec.JunctionCharacter)));
        point->SetDefNumber(int32_t(rec.JunctionCharacter));
        objects << TObjectWrite{point, ObjectReplaceError};
    } else {
        MessageError(JunctionObjectMissing);
    }
    return WriteEdit([&] { return Usable(FJunctionFile) && FJunctionFile->WriteJunction(rec, true); }, objects);
}

bool TLayerRdn::EditRoadLap(const TRoadLap& Lap, bool Edit)
{
    TRoadLapRec rec;
    RoadlapRec(Lap, rec);
    if (!RunDialog(RoadLapDlgClass, rec, Edit))
        return false;
    QList<TObjectWrite> objects;
    if (const IGrfObjectPtr obj = ReadStoredObject(rec.Idt)) {
        // The road class is kept twice on the line, as Store1 and as application data, and both
        // must follow the record. A record field that is added to the object's data later needs
        // its line here too.
        obj->SetStore1(int32_t(rec.RoadClass));
        obj->SetAppData(QStringLiteral("Junction1"), QString::number(rec.RoadLap.Junction1));
        obj->SetAppData(QStringLiteral("Junction2"), QString::number(rec.RoadLap.Junction2));
        obj->SetAppData(QStringLiteral("RoadNumber"), rec.RoadNumber);
        obj->SetAppData(QStringLiteral("RoadClass"), QString::number(int(rec.RoadClass)));
        obj->SetAppData(QStringLiteral("International"), RoadLapInterToStr(rec));
        objects << TObjectWrite{obj, LapObjectReplaceError};
    } else {
        MessageError(LapObjectMissing);
    }
    return WriteEdit([&] { return Usable(FRoadLapFile) && FRoadLapFile->WriteRoadLap(rec, true); }, objects);
}

// Changes a road and, when its number changed, moves its laps to the new number. With 35 renamed
// to 36, the lap records found under 35 get 36, their objects get 36 as label and application
// data, and the record of 35 is deleted.
bool TLayerRdn::EditRoad(const QString& RoadNumber, bool Edit)
{
    TRoadRec rec;
    RoadRec(RoadNumber, rec);
    if (!RunDialog(RoadDlgClass, rec, Edit))
        return false;
    QList<TObjectWrite> objects;
    QList<TRoadLapRec> laps;
    if (rec.RoadNumber != RoadNumber) {
        // A renamed road takes its laps along, records and objects.
        TRoadLapsInfo infos;
        // The laps are looked up by the old number, before anything is written, because that is
        // the number their records still hold.
        RoadLaps(RoadNumber, infos);
        for (const TRoadLapInfo& info : infos) {
            TRoadLapRec lap;
            if (!RoadlapRec(info.RoadLap, lap))
                continue;
            lap.RoadNumber = rec.RoadNumber;
            laps << lap;
            if (const IGrfObjectPtr obj = ReadStoredObject(lap.Idt)) {
                obj->SetLabelText(0, rec.RoadNumber);
                obj->SetAppData(QStringLiteral("RoadNumber"), rec.RoadNumber);
                objects << TObjectWrite{obj, LapObjectReplaceError};
            } else {
                MessageError(LapObjectMissing);
            }
        }
    }
    return WriteEdit(
        [&] {
            // The new record is written before the old one is deleted, and the lap records come
            // last. Any false result stops WriteEdit before it touches the objects. With an
            // unchanged number the delete must be skipped, or it would remove the record just
            // written.
            if (!Usable(FRoadFile) || !FRoadFile->WriteRoad(rec, true))
                return false;
            // The old number's record goes: the road now lives under its new one.
            if (rec.RoadNumber != RoadNumber && !FRoadFile->DeleteRoad(RoadNumber))
                return false;
            for (const TRoadLapRec& lap : laps)
                if (!Usable(FRoadLapFile) || !FRoadLapFile->WriteRoadLap(lap, true))
                    return false;
            return true;
        },
        objects);
}

// --- documents -----------------------------------------------------------------------------

void TLayerRdn::DocumentsBrw()
{
    TDocumentSiteObjects objects;
    // The browser gets at map objects through this callback. It captures the layer, which must
    // outlive its use.
    objects.GetObject = [this](const TGrfIdt& Idt) { return GetObject(Idt); };
    ExecuteBrwDocumentSite(DocumentSessionName, NetDatabase(), true, QString(), DocumentTableName, objects);
}

void TLayerRdn::DocumentsEdit(const TGrfIdt& aIdt, bool aEdit)
{
    ExecuteBrwDocumentLink(aIdt, NetDatabase(), LocalSiteTypes, RdnDocumentTypes, int(ltRdn), aEdit, QString(),
                           DocumentTableName);
}
