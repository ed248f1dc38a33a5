// The street-network layer's browsers, pick dialogs and the user's
// selections of streets, laps and crossings, and the showing of picked or
// marked items on the map.
#include "kernel/layers/streets/layer/LayerStn.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/streets/gui/CrossingDlg.h"
#include "kernel/layers/streets/gui/SelectByDlg.h"
#include "kernel/layers/streets/gui/StreetDlg.h"
#include "kernel/layers/streets/gui/StreetLapDlg.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>
#include <QStringList>

namespace {

using namespace netnames;

// Caption and question belong to the progress run that GatherMarked opens around the marked
// records.
const QString cProgressCaption = QStringLiteral("Průběh operace");
const QString cProgressQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// Serves both FindStreets and FindStreetLaps, since marked streets are drawn from the objects of
// their laps too.
const QString cNoLapObject = QStringLiteral("Nenalezen žádný grafický objekt úseku!");
const QString cNoCrossingObject = QStringLiteral("Nenalezen žádný grafický objekt křižovatky!");

// The texts of one kind's record errors in the selection.
struct TSelectTexts
{
    // The three sets below are filled by position, so a new text must take the same place here and
    // in each of them. SelectRecord uses Read and Add, the deselecting methods use Delete.
    QString Read, Add, Delete;
};
const TSelectTexts cStreetTexts{QStringLiteral("Chyba při čtení záznamu ulice"),
                                QStringLiteral("Chyba při přidávání záznamu ulice"),
                                QStringLiteral("Chyba při mazání záznamu ulice")};
const TSelectTexts cLapTexts{QStringLiteral("Chyba při čtení záznamu uličního úseku"),
                             QStringLiteral("Chyba při přidávání záznamu uličního úseku"),
                             QStringLiteral("Chyba při mazání záznamu uličního úseku")};
const TSelectTexts cCrossingTexts{QStringLiteral("Chyba při čtení záznamu křižovatky"),
                                  QStringLiteral("Chyba při přidávání záznamu křižovatky"),
                                  QStringLiteral("Chyba při mazání záznamu křižovatky")};

// Copies a record of the network into the selection: Read fills the record,
// Add writes it into the selection; each failure its error.
template <class TRec>
void SelectRecord(const TSelectTexts& Texts, const std::function<bool(TRec&)>& Read,
                  const std::function<bool(const TRec&)>& Add)
{
    // At most one message appears: a failed read ends the work before Add, so an unfilled record
    // never reaches the selection.
    TRec rec;
    if (!Read(rec))
        MessageError(Texts.Read);
    else if (!Add(rec))
        MessageError(Texts.Add);
}

// Reads every record of File as TFile's record TRec in the table's order.
// With Progress, each record advances the progress run, and once the user
// has interrupted it the remaining records are passed over; the reading
// itself reports no progress then, so that the steps are the records.
template <class TFile, class TRec, class TIntf>
void ReadMarked(const std::shared_ptr<TIntf>& File, bool Progress, const std::function<void(const TRec&)>& Proc)
{
    // RecordToRec is called on the concrete table class, while callers hold the interface, hence
    // the cast. A null pointer or a table of another class reads nothing and raises no message.
    const auto file = std::dynamic_pointer_cast<TFile>(File);
    if (!file)
        return;
    const auto each = [&](void* Record) {
        if (Progress && ProgressInterrupted())
            return;
        // A new record for each row, so no field of the previous row can linger.
        TRec rec;
        file->RecordToRec(Record, rec);
        Proc(rec);
        if (Progress)
            ProgressIncrement(1);
    };
    if (Progress)
        file->ReadRecordsSql(QString(), 0, SqlTimeout, each);
    else
        file->ReadRecords(pmNone, QString(), QString(), false, rdForward, each);
}

// Appends every polyline of Obj (a line) to Line.
void AppendLines(IObjLine& Line, const IGrfObjectPtr& Obj)
{
    // The cast also takes care of null, so an object that could not be read adds nothing and the
    // gathering goes on. All polylines are taken here, whereas StreetObj takes one per lap.
    const auto* lap = dynamic_cast<const IObjLine*>(Obj.get());
    if (!lap)
        return;
    for (int i = 0; i < lap->GetElementCount(); ++i)
        Line.ElementAdd(lap->GetElementCoords(i));
}

// Does nothing without a map or its localization service. An empty caption selects the call
// without one, which is what FindMarked uses for a single picked item.
void Localize(const QString& Caption, const IGrfObjectPtr& Obj)
{
    if (const ILocalizationMgrPtr loc = Map ? Map->GetLocalization() : nullptr) {
        if (Caption.isEmpty())
            loc->Localize(Obj);
        else
            loc->Localize(Caption, Obj);
    }
}

} // namespace

TLayerStn::TDialogs& TLayerStn::Dialogs()
{
    // Built at the first call and then shared by all instances of the layer. A reference is handed
    // out, so an entry replaced or emptied through it changes for everyone; that is why the
    // callers test an entry before calling it. The entries are matched by position with TDialogs,
    // and those with equal signatures could be swapped without a compile error.
    static TDialogs dialogs{
        [] { TStreetDlg::Execute(); },
        [] { TStreetLapDlg::Execute(); },
        [] { TCrossingDlg::Execute(); },
        [](TStreetRec& Rec) { return TStreetDlg::Select(Rec); },
        [](TStreetLapRec& Rec) { return TStreetLapDlg::Select(Rec); },
        [](int32_t& Crossing) { return TCrossingDlg::Select(Crossing); },
        [](const IidaDataSourcePtr& Data, const IidaDataSourcePtr& Selection, const TWizardFields& Wizards,
           const QString& BrowserName, const QString& Caption) {
            return TbrwMulti::MultiSelect(Data, Selection, Wizards, BrowserName, BrowserName, Caption);
        },
        [] { TSelectByStreetDlg::Execute(); },
        [] { TSelectByLapDlg::Execute(); },
        [] { TSelectByCrossingDlg::Execute(); }};
    return dialogs;
}

// FBrowserCount is above 0 as long as a dialog of this layer runs. The guard takes the count back
// on a plain return and on an exception alike, and nested calls add up: 1, then 2, then 1, then 0.
// The return type follows the callable, so both void and bool dialogs fit.
template <class F>
auto TLayerStn::Counted(F&& Dialog) -> decltype(Dialog())
{
    ++FBrowserCount;
    const auto done = qScopeGuard([this] { --FBrowserCount; });
    return Dialog();
}

// --- the user's selections ---------------------------------------------------------

void TLayerStn::StreetSelect(int32_t StreetNumber)
{
    // A selection table that cannot be had ends the call without a message; the messages are kept
    // for records that fail.
    const IStreetFilePtr select = SelectStreetFile(true);
    if (!select)
        return;
    // The record type is spelled out because it cannot be deduced from lambdas. The usability test
    // sits inside the read step, so a network table that is not open is reported as a read error
    // and not passed over.
    SelectRecord<TStreetRec>(
        cStreetTexts, [&](TStreetRec& Rec) { return Usable(FStreetFile) && FStreetFile->ReadStreet(StreetNumber, Rec); },
        [&](const TStreetRec& Rec) { return select->AddStreet(Rec, false); });
}

void TLayerStn::StreetDeselect(int32_t StreetNumber)
{
    // The deletion is tried only when the selection table is there; without it nothing happens and
    // no error is shown.
    if (const IStreetFilePtr select = SelectStreetFile(true); select && !select->DeleteStreet(StreetNumber))
        MessageError(cStreetTexts.Delete);
}

bool TLayerStn::StreetIsSelected(int32_t StreetNumber)
{
    // Without the selection table nothing counts as selected. The record is read just to learn
    // whether it exists, and its contents are dropped.
    const IStreetFilePtr select = SelectStreetFile(true);
    TStreetRec rec;
    return select && select->ReadStreet(StreetNumber, rec);
}

void TLayerStn::StreetLapSelect(const TStreetLap& Lap)
{
    const IStreetLapFilePtr select = SelectStreetLapFile(true);
    if (!select)
        return;
    // The record is taken from the network's lap table under the pair of crossings and copied
    // whole into the selection, so the selection holds its own copy, including the Idt that
    // FindStreetLaps reads objects by.
    SelectRecord<TStreetLapRec>(
        cLapTexts, [&](TStreetLapRec& Rec) { return Usable(FStreetLapFile) && FStreetLapFile->ReadStreetlap(Lap, Rec); },
        [&](const TStreetLapRec& Rec) { return select->AddStreetlap(Rec, false); });
}

void TLayerStn::StreetLapDeselect(const TStreetLap& Lap)
{
    if (const IStreetLapFilePtr select = SelectStreetLapFile(true); select && !select->DeleteStreetlap(Lap))
        MessageError(cLapTexts.Delete);
}

bool TLayerStn::StreetLapIsSelected(const TStreetLap& Lap)
{
    const IStreetLapFilePtr select = SelectStreetLapFile(true);
    TStreetLapRec rec;
    return select && select->ReadStreetlap(Lap, rec);
}

void TLayerStn::CrossingSelect(int32_t Crossing)
{
    const ICrossingFilePtr select = SelectCrossingFile(true);
    if (!select)
        return;
    // Same two steps as for streets and laps: read from the network table, then add to the
    // selection, with one message for the step that fails.
    SelectRecord<TCrossingRec>(
        cCrossingTexts,
        [&](TCrossingRec& Rec) { return Usable(FCrossingFile) && FCrossingFile->ReadCrossing(Crossing, Rec); },
        [&](const TCrossingRec& Rec) { return select->AddCrossing(Rec, false); });
}

void TLayerStn::CrossingDeselect(int32_t Crossing)
{
    if (const ICrossingFilePtr select = SelectCrossingFile(true); select && !select->DeleteCrossing(Crossing))
        MessageError(cCrossingTexts.Delete);
}

bool TLayerStn::CrossingIsSelected(int32_t Crossing)
{
    const ICrossingFilePtr select = SelectCrossingFile(true);
    TCrossingRec rec;
    return select && select->ReadCrossing(Crossing, rec);
}

// --- browsers and picks ------------------------------------------------------------

void TLayerStn::Browse(bool Exists, const QString& Missing, std::function<void()> TDialogs::*Dialog)
{
    // The table is checked before the count is raised, so a refused browser never counts as open.
    if (!Exists)
        return MessageWarning(Missing);
    // The pointer to member names the entry, and the entry is fetched from Dialogs() when it is
    // run, so a replacement made in the meantime is the one used.
    Counted([Dialog] {
        if (Dialogs().*Dialog)
            (Dialogs().*Dialog)();
    });
}

void TLayerStn::BrwStreet()
{
    Browse(ExistsStreetFile(), StreetNamesMissingText, &TDialogs::BrowseStreets);
}

void TLayerStn::BrwStreetLap()
{
    Browse(ExistsStreetLapFile(), StreetLapMissingText, &TDialogs::BrowseStreetLaps);
}

void TLayerStn::BrwCrossing()
{
    Browse(ExistsCrossingFile(), CrossingMissingText, &TDialogs::BrowseCrossings);
}

bool TLayerStn::SelectStreet(int32_t& StreetNumber)
{
    if (!ExistsStreetFile()) {
        MessageWarning(StreetMissingText);
        return false;
    }
    return Counted([&] {
        TStreetRec rec;
        // When the given street is not found, the record is set back to a blank one, so the dialog
        // does not start from fields a failed read may have left.
        if (!StreetRec(StreetNumber, rec))
            rec = TStreetRec();
        const bool confirmed = Dialogs().PickStreet && Dialogs().PickStreet(rec);
        // The number is written back whether or not the pick was confirmed, so a caller has to go
        // by the result and not by the number.
        StreetNumber = rec.StreetNumber;
        return confirmed;
    });
}

bool TLayerStn::SelectStreetLap(TStreetLap& StreetLap)
{
    if (!ExistsStreetLapFile()) {
        MessageWarning(StreetLapMissingText);
        return false;
    }
    return Counted([&] {
        TStreetLapRec rec;
        if (!StreetLapRec(StreetLap, rec))
            rec = TStreetLapRec();
        const bool confirmed = Dialogs().PickStreetLap && Dialogs().PickStreetLap(rec);
        // Here the caller's lap changes on a confirmed pick only; after a cancel it still holds
        // what was passed in.
        if (confirmed)
            StreetLap = rec.StreetLap;
        return confirmed;
    });
}

bool TLayerStn::SelectCrossing(int32_t& CrossingNumber)
{
    // Cleared before the table check, so a caller gets 0 and not its old number when the table is
    // missing. The dialog then works on the caller's variable directly.
    CrossingNumber = 0;
    if (!ExistsCrossingFile()) {
        MessageWarning(CrossingMissingText);
        return false;
    }
    return Counted([&] { return Dialogs().PickCrossing && Dialogs().PickCrossing(CrossingNumber); });
}

// StreetNumbers goes in as the preselection and comes out as the result. It is replaced on a
// confirmed pick only; a missing table, a failed temporary table or a cancel leaves it as it was.
bool TLayerStn::MultiSelectStreet(QList<int32_t>& StreetNumbers)
{
    if (!ExistsStreetFile()) {
        MessageWarning(StreetMissingText);
        return false;
    }
    const IStreetFilePtr streets = StreetFile(true);
    if (!streets)
        return false;
    // Scope guards run in reverse order, so on each way out the temporary table is closed before
    // the street table it was filled from.
    const auto closeStreets = qScopeGuard([&] { streets->Close(); });
    // Any missing link in this chain leaves db null, and so temp null, which gives one warning for
    // all cases. The other way round, an open db proves that Map and ida are there, and that is
    // why the block below uses them without a test.
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    const IidaDatabasePtr db = session ? session->DatabaseOpen(streets->GetDatabaseName()) : nullptr;
    IStreetFilePtr temp;
    if (db) {
        // The picked streets are gathered in a table of their own that lives
        // for this pick only, in memory.
        const QString name = db->GetUniqueTableName(QStringLiteral("<") + streets->GetTableName(), QStringLiteral(">"));
        const IAscPtr asc = Map->GetAsc();
        TIdaError error;
        temp = TStreetFile::Open(ida->GetDefaultSession(), streets->GetDatabaseName(), name,
                                 asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(),
                                 IdaTableChecks({ooCanCreate, ooInMemory, ooTemporary}), error);
    }
    if (!temp) {
        MessageWarning(QStringLiteral("Selektivní soubor ulic nevytvořen!"));
        return false;
    }
    const auto closeTemp = qScopeGuard([&] { temp->Close(); });
    // An empty list has to skip the query, as it would end in "in ()" with nothing between the
    // brackets. For 3 and 17 the condition reads (StreetNumber in (3,17)).
    if (!StreetNumbers.isEmpty()) {
        QStringList numbers;
        for (const int32_t number : StreetNumbers)
            numbers << QString::number(number);
        // Both names must be quoted: the temporary one is built with "<" and ">", which a bare SQL
        // name cannot hold. SELECT * relies on both tables having the same columns, which is why
        // temp is opened as a TStreetFile too. A number unknown to the street table yields no row
        // and so drops out of a confirmed result.
        const QString sql = QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE (StreetNumber in (%3))")
                                .arg(SqlQuotedIdent(temp->GetTableName()), SqlQuotedIdent(streets->GetTableName()),
                                     numbers.join(u','));
        ida->ExecQuery(temp->GetSessionName(), temp->GetDatabaseName(), QString(), sql, SqlTimeout);
    }
    // The dialog shows the streets as its data and keeps the marks in temp, which arrives holding
    // the preselected rows. After a confirm, temp alone says what was picked.
    const bool confirmed = Dialogs().MultiPick &&
                           Dialogs().MultiPick(streets->GetDataSource(), temp->GetDataSource(), StreetWizards(),
                                               GetLayerTypeSign(), GetLayerTypeCaption());
    if (confirmed) {
        // Emptied first because the rows in temp already include the old numbers the user kept;
        // the new list follows the table's order, not the caller's.
        StreetNumbers.clear();
        ReadMarked<TStreetFile, TStreetRec>(temp, false, [&](const TStreetRec& Rec) { StreetNumbers << Rec.StreetNumber; });
    }
    return confirmed;
}

// --- finding on the map ------------------------------------------------------------

void TLayerStn::FindMarked(const std::function<bool()>& Pick,
                           const std::function<bool(bool& Any, IGrfObjectPtr& Combined)>& Marked,
                           const QString& Caption, const QString& NoneFound,
                           const std::function<IGrfObjectPtr()>& Single, const QString& SingleMissing)
{
    // Marked items take precedence over the picked one. Marks with something to draw are shown
    // together; marks without any graphic object give NoneFound. The picked item is shown only
    // when nothing is marked. A false from Marked ends the search silently.
    Counted([&] {
        // Pick has to run first: Single reads the record that it filled, and the selection is
        // counted only after the dialog has closed.
        if (!Pick())
            return;
        // Keeps two cases apart that both leave combined null. Five marked laps without objects
        // give any = true and the NoneFound warning; no marks at all give any = false and lead to
        // Single.
        bool any = false;
        IGrfObjectPtr combined;
        if (!Marked(any, combined))
            return;
        if (any) {
            if (combined)
                Localize(Caption, combined);
            else
                MessageWarning(NoneFound);
            return;
        }
        if (const IGrfObjectPtr single = Single())
            Localize(QString(), single);
        else
            MessageWarning(SingleMissing);
    });
}

namespace {

// Whether the selection table Select holds records (Any), and then each of
// them passed to Proc under a progress run over their count with the find's
// caption and question. False when the table did not open.
template <class TFile, class TRec, class TIntf>
bool GatherMarked(const std::shared_ptr<TIntf>& Select, bool& Any, const std::function<void(const TRec&)>& Proc)
{
    if (!Select)
        return false;
    const int count = Select->RecordCount();
    // Set from the record count before any object is read, so it stays true even if none of the
    // records leads to an object.
    Any = count > 0;
    if (Any) {
        ProgressInit(pmProgress, count, cProgressCaption, cProgressQuestion);
        // Ends the progress run even when reading a record throws. An interrupted run still counts
        // as success, and what was gathered up to then is shown.
        const auto done = qScopeGuard([] { ProgressDone(); });
        ReadMarked<TFile, TRec>(Select, true, Proc);
    }
    return true;
}

// The line made of the polylines that Gather appends; null when it gets none.
IGrfObjectPtr CombinedLine(const std::function<void(IObjLine&)>& Gather, const std::function<void(IGrfObject&)>& Table)
{
    const auto line = NewMapObject<TObjLine>();
    Table(*line);
    Gather(*line);
    // An empty line is turned into null, which is how FindMarked learns that the marks have
    // nothing to show.
    return line->GetElementCount() > 0 ? line : nullptr;
}

} // namespace

void TLayerStn::FindStreets()
{
    if (!ExistsStreetFile())
        return MessageWarning(StreetMissingText);
    TStreetRec picked;
    // CombinedLine can return only the line, so the outcome of GatherMarked travels through this
    // variable. It is set while the line is being gathered and may be read only afterwards.
    bool ok = false;
    FindMarked([&] { return Dialogs().PickStreet && Dialogs().PickStreet(picked); },
               [&](bool& Any, IGrfObjectPtr& Combined) {
                   Combined = CombinedLine(
                       [&](IObjLine& Line) {
                           ok = GatherMarked<TStreetFile, TStreetRec>(
                               SelectStreetFile(true), Any, [&](const TStreetRec& Rec) {
                                   // A marked street has no object of its own to read, so its laps
                                   // are looked up in the network and their stored lines appended;
                                   // a street without laps adds nothing.
                                   TStreetLapsInfo laps;
                                   StreetLaps(Rec.StreetNumber, laps);
                                   for (const TStreetLapInfo& lap : laps)
                                       AppendLines(Line, ReadStoredObject(lap.Idt));
                               });
                       },
                       [this](IGrfObject& Obj) { SetNetTable(Obj); });
                   return ok;
               },
               QStringLiteral("vybrané ulice"), cNoLapObject,
               [&] {
                   IGrfObjectPtr obj;
                   // If the pick left number 0, or no lap of the street has a line, obj stays null
                   // and FindMarked shows the last text given below.
                   StreetObj(picked.StreetNumber, obj);
                   return obj;
               },
               QStringLiteral("Nenalezen žádný grafický objekt ulice!"));
}

void TLayerStn::FindStreetLaps()
{
    if (!ExistsStreetLapFile())
        return MessageWarning(StreetLapMissingText);
    TStreetLapRec picked;
    bool ok = false;
    FindMarked([&] { return Dialogs().PickStreetLap && Dialogs().PickStreetLap(picked); },
               [&](bool& Any, IGrfObjectPtr& Combined) {
                   Combined = CombinedLine(
                       [&](IObjLine& Line) {
                           // The selection's records carry the Idt of the lap's object, so no
                           // lookup in the network's lap table is needed here.
                           ok = GatherMarked<TStreetLapFile, TStreetLapRec>(
                               SelectStreetLapFile(true), Any,
                               [&](const TStreetLapRec& Rec) { AppendLines(Line, ReadStoredObject(Rec.Idt)); });
                       },
                       [this](IGrfObject& Obj) { SetNetTable(Obj); });
                   return ok;
               },
               QStringLiteral("vybrané úseky"), cNoLapObject,
               [&] {
                   IGrfObjectPtr obj;
                   // A single lap comes dressed and cut to its first polyline, while the combined
                   // line above takes all polylines and no lap display.
                   StreetLapObj(picked.StreetLap, obj);
                   return obj;
               },
               cNoLapObject);
}

void TLayerStn::FindCrossings()
{
    if (!ExistsCrossingFile())
        return MessageWarning(CrossingMissingText);
    int32_t picked = 0;
    FindMarked([&] { return Dialogs().PickCrossing && Dialogs().PickCrossing(picked); },
               [&](bool& Any, IGrfObjectPtr& Combined) {
                   // Points cannot be joined into one line as laps are, so the crossings are
                   // collected in a group, each keeping its own symbol and label.
                   const auto group = NewMapObject<tObjGroup>();
                   SetNetTable(*group);
                   const bool ok = GatherMarked<TCrossingFile, TCrossingRec>(
                       SelectCrossingFile(true), Any, [&](const TCrossingRec& Rec) {
                           // Each crossing dressed as when it is shown alone:
                           // its type's symbol, size 9, its label.
                           IGrfObjectPtr point;
                           // A crossing whose object cannot be built is left out and the others
                           // are still shown; CrossingObj lets no exception through that would
                           // stop the run.
                           if (CrossingObj(Rec.CrossingNumber, point))
                               group->ObjectAdd(point);
                       });
                   // An empty group is not handed on, so Combined stays null and the NoneFound
                   // warning can appear.
                   if (group->GetObjectCount() > 0)
                       Combined = group;
                   return ok;
               },
               QStringLiteral("vybrané křižovatky"), cNoCrossingObject,
               [&] {
                   IGrfObjectPtr obj;
                   // When the pick leaves number 0 and no record answers to it, obj stays null and
                   // the missing-object warning follows.
                   CrossingObj(picked, obj);
                   return obj;
               },
               cNoCrossingObject);
}

// --- selection of map objects ------------------------------------------------------

void TLayerStn::SelectByStreet()
{
    // No table is checked beforehand, unlike in the browsers. The dialog still counts as open
    // while it runs, and an emptied entry makes the call do nothing.
    Counted([] {
        if (Dialogs().SelectByStreet)
            Dialogs().SelectByStreet();
    });
}

void TLayerStn::SelectByStreetLap()
{
    // The lambda captures nothing, since Dialogs() is shared and needs no instance; Counted alone
    // works on this layer's count.
    Counted([] {
        if (Dialogs().SelectByStreetLap)
            Dialogs().SelectByStreetLap();
    });
}

void TLayerStn::SelectByCrossing()
{
    Counted([] {
        if (Dialogs().SelectByCrossing)
            Dialogs().SelectByCrossing();
    });
}
