/*
 * Turns a click on the street network into new objects or into deletions. PointingDeviceDown finds
 * the nearest crossing or section, ActionOf queries the work file to choose between the two, and
 * CreateObject or DeleteObjects carries the choice out through the caller's callbacks. One
 * template object, FGrfObj, serves every creation and also the preview of a deletion, so its
 * geometry and application data are overwritten again and again. FDrawObj tells WindowPaint how to
 * draw that template, and FAborted carries a stop from CreateObject to the loop in CreateRun.
 */
#include "kernel/modes/OmCreateByStn.h"

#include "kernel/base/CanvasTypes.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/modes/CreateByStnDialogs.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

const QString TOMCreateByStn::ClassName = QStringLiteral("TOMCreateByStn");

namespace {

// How long the query on the work file may run.
constexpr int QueryTimeout = 60000;
// The share of an object that a territorial unit must hold to be named.
constexpr double LocateShare = 0.5;

// These three strings are the names under which the settings are saved; after a rename, values
// already stored are no longer found and the defaults apply.
const QString KeyStreetAtOnce = QStringLiteral("StreetAtOnce");
const QString KeyInversion = QStringLiteral("InversionStreetLaps");
const QString KeySeparation = QStringLiteral("SeparationType");
// Names of application data on the template. LastObject, ObjectModified and AppNumber are written
// here for the callback to read, while Aborted is the callback's answer, read after it returns.
const QString AdLastObject = QStringLiteral("LastObject");
const QString AdAborted = QStringLiteral("Aborted");
const QString AdModified = QStringLiteral("ObjectModified");
const QString AdAppNumber = QStringLiteral("AppNumber");
// Flags in the application data are compared as exact text, so both sides must use this spelling.
const QString True = QStringLiteral("True");
const QString False = QStringLiteral("False");

// The locate keys of the three separation types, in their order.
const QString LocateKeys[] = {QString(), QStringLiteral("Locate.District"), QStringLiteral("Locate.Cadaster"),
                              QStringLiteral("Locate.Sector")};

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }

std::shared_ptr<ILayerStn> Stn()
{
    const ILayerMgrPtr layers = Layers();
    return layers ? layers->GetStn() : nullptr;
}

IGrfAppInterfacePtr App()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? grf->GetApp() : nullptr;
}

void Beep(TBeepType Sound)
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(Sound);
}

QString Bool(bool Value) { return Value ? True : False; }

// The number of the unit that holds most of Obj, or the unit's pieces of
// Lines, for one separation type; null answers when its layer is missing.
bool LayerExists(TSeparationType Type)
{
    const ILayerMgrPtr layers = Layers();
    if (!layers)
        return false;
    switch (Type) {
    case stDistrict: return layers->GetDst() != nullptr;
    case stCadaster: return layers->GetCad() != nullptr;
    case stSector: return layers->GetSec() != nullptr;
    default: return false;
    }
}

// The layer is used without a test, so LayerExists must have said yes for the type first, as
// WriteLocation makes sure.
int32_t Locate(TSeparationType Type, const IGrfObjectPtr& Obj)
{
    const ILayerMgrPtr layers = Layers();
    switch (Type) {
    case stDistrict: return layers->GetDst()->Locate(Obj, LocateShare);
    case stCadaster: return layers->GetCad()->Locate(Obj, LocateShare);
    case stSector: return layers->GetSec()->Locate(Obj, LocateShare);
    default: return 0;
    }
}

// Unlike Locate, this tests the layer itself. A missing layer gives no pieces, and CreateObject
// then stores nothing for the section.
TIntersections Pieces(TSeparationType Type, const TLines& Lines)
{
    if (!LayerExists(Type))
        return {};
    const ILayerMgrPtr layers = Layers();
    switch (Type) {
    case stDistrict: return layers->GetDst()->LineIntersection(Lines);
    case stCadaster: return layers->GetCad()->LineIntersection(Lines);
    case stSector: return layers->GetSec()->LineIntersection(Lines);
    default: return {};
    }
}

// Null or an object that is not a line gives an empty list, so callers can pass on whatever the
// network returned.
TLines LinesOf(const IGrfObjectPtr& Obj)
{
    const auto line = std::dynamic_pointer_cast<IObjLine>(Obj);
    return line ? line->GetElements() : TLines();
}

} // namespace

TOMCreateByStn::TOMCreateByStn(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

// ---- configuration -----------------------------------------------------------------------------

void TOMCreateByStn::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    FStreetAtOnce = Cfg->ReadBoolean(Section, KeyStreetAtOnce, false);
    FInversionStreetLaps = Cfg->ReadBoolean(Section, KeyInversion, false);
    // A type outside the known ones (a hand-edited file) cuts nothing.
    const int type = Cfg->ReadInteger(Section, KeySeparation, int(stNone));
    // The check comes before the cast because the value later indexes LocateKeys: a stored 3
    // becomes stSector, while 4 or -1 becomes stNone.
    FSeparationType = type >= stNone && type <= stSector ? TSeparationType(type) : stNone;
}

void TOMCreateByStn::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteBoolean(Section, KeyStreetAtOnce, FStreetAtOnce);
    Cfg->WriteBoolean(Section, KeyInversion, FInversionStreetLaps);
    Cfg->WriteInteger(Section, KeySeparation, int(FSeparationType));
}

// ---- the pointer -------------------------------------------------------------------------------

void TOMCreateByStn::PointingDeviceMove(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool)
{
    SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSS")), true);
    // Kind 1 is the point template and kind 2 the line template in all of this class; other kinds
    // get no hint here and an error message on a click.
    if (FGrfObj && FGrfObj->GetKind() == 1)
        FHint = QString::fromUtf8("vybrat křižovatku uliční sítě");
    else if (FGrfObj && FGrfObj->GetKind() == 2)
        FHint = QString::fromUtf8("vybrat úsek uliční sítě");
    else
        FHint.clear();
}

double TOMCreateByStn::SearchDistance(const std::shared_ptr<IMapWindow>& MapWin) const
{
    const IMapOMDPtr omd = Omd();
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // Turns a tolerance in pixels into a map distance: 5 pixels with a pixel size of 2 give 10.
    // Without a projection the distance is 0.
    return SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) * (pr ? pr->OnePixelSize() : 0);
}

void TOMCreateByStn::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool)
{
    const std::shared_ptr<ILayerStn> stn = Stn();
    if (!FGrfObj || !stn)
        return;
    // Cleared once per click; otherwise a stop in an earlier run would end the next one after its
    // first object.
    FAborted = false;
    const double distance = SearchDistance(MapWin);
    TStreetLapInfo info;
    if (FGrfObj->GetKind() == 1) {
        if (!stn->NearCrossing(RP, distance, info)) {
            Beep(btError);
            return;
        }
        // The street number is filled in before ActionOf, because the application's own query
        // receives the whole record and WriteLocation later stores the number with the object.
        info.StreetNumber = stn->StreetNumber(info.StreetLap);
        info.Idt = TGrfIdt();
        switch (ActionOf(info)) {
        case cbsaInsert:
            Beep(btInsertPoint);
            // A crossing gives a single object, which is therefore also the last of its run.
            FGrfObj->SetAppData(AdLastObject, True);
            CreateObject(info);
            break;
        case cbsaDelete:
            Beep(btDeletePoint);
            DeleteObjects({info});
            break;
        case cbsaNone: break;
        }
        return;
    }
    if (FGrfObj->GetKind() != 2) {
        MessageError(QStringLiteral("Unsupported object kind!"));
        return;
    }
    if (!stn->NearStreetLap(RP, distance, info)) {
        Beep(btError);
        return;
    }
    info.StreetNumber = stn->StreetNumber(info.StreetLap);
    info.Idt = TGrfIdt();
    // Decided before the street is looked at, since the answer for the clicked section sets the
    // direction for all the others.
    const TCreateByStnAction clicked = ActionOf(info);
    if (!FStreetAtOnce) {
        if (clicked == cbsaInsert) {
            Beep(btInsertPoint);
            // CreateObject reads this flag back: even in a run of one section, only the last piece
            // of a cut line is handed on as the last object.
            FGrfObj->SetAppData(AdLastObject, True);
            CreateObject(info);
        } else if (clicked == cbsaDelete) {
            Beep(btDeletePoint);
            DeleteObjects({info});
        }
        return;
    }
    TStreetLapsInfo laps;
    stn->StreetLaps(info.StreetNumber, laps);
    int at = -1;
    for (int i = 0; i < laps.size(); ++i)
        if (laps[i].StreetLap == info.StreetLap)
            at = i;
    // The clicked section has to stand first, because the loop below gives index 0 the action
    // already found. If it was at index 3, entries 0 and 3 change places; if the street's list
    // lacks it, it is put in front.
    if (at < 0)
        laps.prepend(info);
    else
        laps.swapItemsAt(0, at);
    if (clicked == cbsaInsert)
        Beep(btInsertPoint);
    else if (clicked == cbsaDelete)
        Beep(btDeletePoint);
    SetScreenCursor(crHourGlass);
    const auto restore = qScopeGuard([] { SetScreenCursor(-1); });
    // ActionOf answers cbsaNone only when its query failed, so the rest of the street is left
    // alone too.
    if (clicked == cbsaNone)
        return;
    TStreetLapsInfo inserts, deletes;
    for (int i = 0; i < laps.size(); ++i) {
        laps[i].Idt = TGrfIdt();
        // The clicked section keeps its earlier answer, which saves a query; each other section
        // costs one.
        const TCreateByStnAction action = i == 0 ? clicked : ActionOf(laps[i]);
        // Without inversion only sections that share the clicked action are taken. With the
        // actions insert, delete, insert, the first and third get objects and the second is
        // skipped; with inversion the second has its objects deleted as well.
        if (action == cbsaNone || (!FInversionStreetLaps && action != clicked))
            continue;
        (action == cbsaInsert ? inserts : deletes) << laps[i];
    }
    // The clicked action is carried out first. Both lists were settled before anything changed, so
    // the first step cannot alter which sections the second one handles.
    if (clicked == cbsaInsert) {
        CreateRun(inserts);
        DeleteObjects(deletes);
    } else {
        DeleteObjects(deletes);
        CreateRun(inserts);
    }
}

// ---- the query ---------------------------------------------------------------------------------

QString TOMCreateByStn::ExistingQuery(const QString& Table, const TGrfIdt& Idt, const TStreetLapsInfo& Laps, bool Ids)
{
    // One bracketed term per section, joined by OR, so a single query covers a whole street. Laps
    // must not be empty, or WHERE would stand without a condition; DeleteObjects returns early in
    // that case. The order of the crossings counts: a section 12, 15 asks for Store1 = 12 and
    // Store2 = 15, just as CreateObject writes them.
    QStringList terms;
    for (const TStreetLapInfo& lap : Laps)
        terms << QStringLiteral("((Store1 = %1) AND (Store2 = %2) AND (Kind = %3) AND (Level = %4) AND (Specif = %5))")
                     .arg(lap.StreetLap.Crossing1)
                     .arg(lap.StreetLap.Crossing2)
                     .arg(int(Idt.Kind))
                     .arg(int(Idt.Level))
                     .arg(Idt.Specif);
    // With Ids the rows hold only the four identifier fields, which DeleteObjects reads by name;
    // an application query used in its place has to supply the same names.
    return (Ids ? QStringLiteral("SELECT Kind, Level, Specif, Number FROM ") : QStringLiteral("SELECT * FROM ")) +
           SqlQuotedIdent(Table) + QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" OR "));
}

QString TOMCreateByStn::QueryFor(const TStreetLapsInfo& Laps, bool Ids)
{
    TGrfIdt idt = FGrfObj->GetIdt();
    // The search is for objects like the template, not for the template itself, so its number is
    // taken out of the identifier.
    idt.Number = 0;
    // The application's own query runs as it is given.
    const IGrfAppInterfacePtr app = App();
    const QString own = app ? app->GetSQLQueryForCBS(idt, Laps) : QString();
    if (!own.isEmpty())
        return own;
    const ILayerGRFPtr grf = GrfLayer();
    return ExistingQuery(grf ? grf->WorkTableName() : QString(), idt, Laps, Ids);
}

std::shared_ptr<IidaQuery> TOMCreateByStn::Run(const QString& Sql, const char* Step)
{
    const ILayerGRFPtr grf = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    IidaQueryPtr q;
    if (grf && ida)
        q = ida->ExecQuery(ida->GetDefaultSession(), grf->WorkDatabaseName(), grf->WorkPassword(), Sql, QueryTimeout);
    // A missing work layer, a missing database manager and a failed query all end here as null
    // with one log line; Step tells which caller it was.
    if (!q)
        WriteLogLineFmt(mtErr, QStringLiteral("Metod: %s.PointingDeviceDown.%s, Msg: Evaluation query error!"),
                        {ClassName, QString::fromLatin1(Step)});
    return q;
}

TCreateByStnAction TOMCreateByStn::ActionOf(const TStreetLapInfo& Info)
{
    const IidaQueryPtr q = Run(QueryFor({Info}, false), "GetAction");
    if (!q)
        return cbsaNone;
    // The record count may be "not known" (-1): only a record actually
    // read means that objects exist.
    TidaRecordBuffer rec(q);
    // One matching record is enough to turn the click into a deletion, so the rows are not
    // counted.
    return q->First() && q->RecordRead(rec.Data(), false) ? cbsaDelete : cbsaInsert;
}

// ---- creation ----------------------------------------------------------------------------------

void TOMCreateByStn::Show(TCreateByStnAction Action)
{
    // Set before the redraw, because WindowPaint reads it to choose how the template is drawn.
    FDrawObj = Action;
    RedrawActiveWindowModes();
}

void TOMCreateByStn::CreateRun(const TStreetLapsInfo& Laps)
{
    if (Laps.isEmpty())
        return;
    ProgressInit(pmProgress, int(Laps.size()), QStringLiteral("Vkládám objekty"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    const auto done = qScopeGuard([] { ProgressDone(); });
    for (int i = 0; i < Laps.size(); ++i) {
        // In a run of three sections the flag is False, False, True.
        FGrfObj->SetAppData(AdLastObject, Bool(i == Laps.size() - 1));
        CreateObject(Laps[i]);
        // CreateObject has no return value, so a stop asked for by the user or the callback
        // arrives through FAborted.
        if (FAborted)
            break;
    }
}

void TOMCreateByStn::WriteLocation(const TStreetLapInfo& Info)
{
    FGrfObj->SetAppData(QStringLiteral("StreetNumber"), QString::number(Info.StreetNumber));
    FGrfObj->SetAppData(QStringLiteral("Crossing1"), QString::number(Info.StreetLap.Crossing1));
    FGrfObj->SetAppData(QStringLiteral("Crossing2"), QString::number(Info.StreetLap.Crossing2));
    FGrfObj->SetAppData(QStringLiteral("GID"), QString::number(Info.GID));
    // The template must already have its geometry, since Locate works on it. The enum value is
    // also the index of the key: stCadaster is 2 and picks Locate.Cadaster. A missing layer leaves
    // its key unwritten.
    for (const TSeparationType type : {stDistrict, stCadaster, stSector})
        if (LayerExists(type))
            FGrfObj->SetAppData(LocateKeys[type], QString::number(Locate(type, FGrfObj)));
}

void TOMCreateByStn::Store()
{
    // The template is shown for as long as the callback runs, so the user sees the object that a
    // dialog there is asking about.
    Show(cbsaInsert);
    QString msg;
    // A refusal only gives a warning and the run goes on. To stop it, the callback sets Aborted in
    // the application data, which CreateObject reads after each line piece.
    if (FOnDatabaseCreation && !FOnDatabaseCreation(FGrfObj, msg))
        ProgressWarning(msg);
    Show(cbsaNone);
}

void TOMCreateByStn::CreateObject(const TStreetLapInfo& Info)
{
    const std::shared_ptr<ILayerStn> stn = Stn();
    // The template still carries what the previous creation left in it, so the number and both
    // crossings are set anew.
    FGrfObj->SetNumber(0);
    FGrfObj->SetStore1(Info.StreetLap.Crossing1);
    FGrfObj->SetStore2(Info.StreetLap.Crossing2);
    if (FGrfObj->GetKind() == 1) {
        // The crossing is looked up by Crossing2, as it is for the preview in DeleteObjects. The
        // origin is set before WriteLocation, which locates the point by it.
        IGrfObjectPtr crossing;
        if (auto* point = dynamic_cast<IObjPoint*>(FGrfObj.get()))
            if (stn && stn->CrossingObj(Info.StreetLap.Crossing2, crossing))
                if (auto* at = dynamic_cast<IObjPoint*>(crossing.get()))
                    point->SetOrigin(at->GetOrigin());
        WriteLocation(Info);
        Store();
        FGrfObj->AppDataClear();
        return;
    }
    const IGrfAppInterfacePtr app = App();
    TIntersections pieces;
    // The application's own cutting takes precedence over FSeparationType. When it answers false,
    // nothing is created for this section, but a run continues with the next.
    if (app && app->GetUseAppSeparationForCBS()) {
        Show(cbsaInsert);
        const bool cut = app->AppSeparationForCBS(Info, pieces);
        Show(cbsaNone);
        if (!cut)
            return;
    } else if (FSeparationType == stNone) {
        IGrfObjectPtr lap;
        if (stn)
            stn->StreetLapObj(Info.StreetLap, lap);
        // Without cutting, the whole section becomes one piece with number 0, so the loop below
        // needs no special case and writes no unit number for it.
        pieces = {TIntersection{0, 0, LinesOf(lap)}};
    } else {
        if (stn) {
            IGrfObjectPtr lap;
            stn->StreetLapObj(Info.StreetLap, lap);
            pieces = Pieces(FSeparationType, LinesOf(lap));
        }
    }
    // One step per section, not per piece, to match the total CreateRun gave to ProgressInit. The
    // interruption is tested before the first piece is stored, so it never splits a section.
    ProgressIncrement(1);
    if (ProgressInterrupted()) {
        FAborted = true;
        return;
    }
    // Without an application only one object is allowed and the dialog is never shown. It needs
    // both a limit above one and at least two pieces. Cancelling it skips this section without
    // setting FAborted, so a street run goes on.
    const uint8_t allowed = app ? app->GetObjectCountForCBS() : 1;
    bool modified = false;
    if (allowed > 1 && pieces.size() >= 2) {
        FDrawObj = cbsaInsert;
        if (!TfrmSeparationCBR::Execute(FSeparationType, Info, pieces)) {
            Show(cbsaNone);
            return;
        }
        modified = true;
        Show(cbsaNone);
    }
    // Read before the loop, because the application data is cleared after each piece and the flag
    // would be lost from the second piece on.
    const bool last = FGrfObj->GetAppData(AdLastObject) == True;
    const bool byApp = app && app->GetUseAppSeparationForCBS();
    auto* line = dynamic_cast<IObjLine*>(FGrfObj.get());
    for (int i = 0; i < pieces.size(); ++i) {
        const bool lastPiece = i == pieces.size() - 1;
        // True while more objects follow. For three pieces of a single clicked section it is true,
        // true, false; in a street run it stays true for the third piece too, until the last
        // section is reached.
        FPermitSaveToAll = (pieces.size() >= 2 && !lastPiece) || (FStreetAtOnce && !last);
        // Repeated for each piece, because the callback gets the template itself and may have
        // changed it.
        FGrfObj->SetNumber(0);
        FGrfObj->SetStore1(Info.StreetLap.Crossing1);
        FGrfObj->SetStore2(Info.StreetLap.Crossing2);
        if (line)
            line->SetElements(pieces[i].Lines);
        WriteLocation(Info);
        // This must follow WriteLocation: the number that came with the cut replaces the one
        // Locate found for the same type. Number 0 leaves the located value in place, and an
        // application's number goes under its own key.
        if (pieces[i].Number != 0) {
            if (byApp)
                FGrfObj->SetAppData(AdAppNumber, QString::number(pieces[i].Number));
            else if (FSeparationType != stNone)
                FGrfObj->SetAppData(LocateKeys[FSeparationType], QString::number(pieces[i].Number));
        }
        FGrfObj->SetAppData(AdLastObject, Bool(last && lastPiece));
        if (modified)
            FGrfObj->SetAppData(AdModified, True);
        Store();
        // The answer is taken before AppDataClear removes it. The clearing keeps one piece's keys,
        // such as AppNumber, from passing to the next.
        const bool aborted = FGrfObj->GetAppData(AdAborted) == True;
        FGrfObj->AppDataClear();
        if (aborted) {
            FAborted = true;
            break;
        }
    }
    FPermitSaveToAll = false;
}

// ---- deletion ----------------------------------------------------------------------------------

void TOMCreateByStn::DeleteObjects(const TStreetLapsInfo& Laps)
{
    // Without a callback nobody could delete the objects, so not even the query is run.
    if (Laps.isEmpty() || !FOnDeleteObjects)
        return;
    const bool point = FGrfObj->GetKind() == 1;
    auto* pointObj = dynamic_cast<IObjPoint*>(FGrfObj.get());
    auto* line = dynamic_cast<IObjLine*>(FGrfObj.get());
    if (pointObj)
        pointObj->SetOrigin(TMapCoordF());
    // Emptied first, since the lines of the found objects are added one by one below and the
    // template then shows them all as the selection.
    if (line)
        line->SetElements({});
    const IidaQueryPtr q = Run(QueryFor(Laps, true), "DeleteObjects");
    if (!q)
        return;
    TGrfIdts idts;
    {
        TidaRecordBuffer rec(q);
        for (bool more = q->First(); more; more = q->Next()) {
            q->RecordNull(rec.Data());
            if (!q->RecordRead(rec.Data(), false)) {
                // Past the last row the cursor has no record; anything else
                // is a failed read, and then nothing is deleted.
                if (q->GetLastError().Number == idaTblNoRecord)
                    break;
                WriteLogLineFmt(mtErr,
                                QStringLiteral("Metod: %s.PointingDeviceDown.DeleteObjects, Msg: RecordsRead error!"),
                                {ClassName});
                return;
            }
            idts << TGrfIdt::Make(uint8_t(q->GetTrueValue(rec.Data(), QStringLiteral("Kind")).toInt()),
                                  uint16_t(q->GetTrueValue(rec.Data(), QStringLiteral("Level")).toInt()),
                                  q->GetTrueValue(rec.Data(), QStringLiteral("Specif")).toInt(),
                                  q->GetTrueValue(rec.Data(), QStringLiteral("Number")).toInt());
        }
    }
    if (idts.isEmpty())
        return;
    const IGrfAppInterfacePtr app = App();
    // The application is asked with the full list of identifiers; for points the choice is never
    // offered.
    const bool choose = !point && app && app->GetUseSelectDeletingCBS(idts);
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfFilePtr file = grf ? grf->WorkFile(false) : nullptr;
    const std::shared_ptr<ILayerStn> stn = Stn();
    TDeletingLines lines;
    bool standIn = false;
    for (const TGrfIdt& idt : idts) {
        QString msg;
        const IGrfObjectPtr obj = file ? file->ObjectReadGrf(idt, msg) : nullptr;
        TLines own;
        if (obj) {
            if (pointObj) {
                if (auto* p = dynamic_cast<IObjPoint*>(obj.get()))
                    pointObj->SetOrigin(p->GetOrigin());
            } else {
                own = LinesOf(obj);
            }
        } else if (!standIn && stn) {
            // The object is gone from the file: the network shows where it was.
            standIn = true;
            for (const TStreetLapInfo& lap : Laps) {
                IGrfObjectPtr part;
                if (pointObj && stn->CrossingObj(lap.StreetLap.Crossing2, part)) {
                    if (auto* p = dynamic_cast<IObjPoint*>(part.get()))
                        pointObj->SetOrigin(p->GetOrigin());
                } else if (!pointObj && stn->StreetLapObj(lap.StreetLap, part)) {
                    own << LinesOf(part);
                }
            }
        }
        if (line)
            line->ElementsAdd(own);
        // An entry is added even when it is empty, so that lines and idts keep the same length and
        // order for the selection dialog.
        lines << own;
    }
    // All geometry has been read by now, so the file is closed before the dialog opens and before
    // the callback deletes.
    if (file)
        file->Close();
    Show(cbsaDelete);
    // The dialog works on idts directly, so the callback below gets only what is left in it. A
    // single object needs no choice, and cancelling deletes nothing.
    if (!point && choose && idts.size() > 1 && !TfrmSelectDeletingCBS::Execute(idts, lines)) {
        Show(cbsaNone);
        return;
    }
    // A choice that kept nothing deletes nothing.
    if (!idts.isEmpty())
        FOnDeleteObjects(idts);
    Show(cbsaNone);
}

// ---- painting ------------------------------------------------------------------------------------

void TOMCreateByStn::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    // The application draws first, and it does so even when there is no template or FDrawObj is
    // cbsaNone.
    if (const IGrfAppInterfacePtr app = App()) {
        const IMapOMDPtr omd = Omd();
        const IOperatingModePtr self = omd ? omd->GetRunningMode(FModeType) : nullptr;
        // The canvas belongs to the caller, so the shared pointer has a deleter that does nothing;
        // it must not be kept beyond this call.
        app->OMEditDraw(self, MapWin, std::shared_ptr<IMapCanvas>(&MC, [](IMapCanvas*) {}));
    }
    if (!FGrfObj)
        return;
    if (FDrawObj == cbsaInsert) {
        FGrfObj->Draw(MC, dmNormal);
        // Only lines go on to the second pass, which draws an outline and vertex marks over the
        // object's own drawing.
        if (FGrfObj->GetKind() != 2)
            return;
        MC.Pen()->SetDashStyle(dsSolid);
        MC.Pen()->SetWidth(TMapSize{0.6, muPoint});
        MC.Pen()->SetColor(OutlineColor);
        for (const TDynCoordFArray& e : LinesOf(FGrfObj)) {
            if (e.isEmpty())
                continue;
            MC.DrawLine(e);
            MC.DrawPoints(e, VertexColor, ptFullRect, TPointSize(1), 0, 0);
        }
    } else if (FDrawObj == cbsaDelete) {
        FGrfObj->Draw(MC, dmSelect);
    }
}

void RegisterCreateByStnModeClass()
{
    // The mode is registered when this creator runs, not when it is set up, so the map must exist
    // only by then; false reports that it did not. Without a Mode parameter omCreateByStn is used.
    RegisterClassCreator(TOMCreateByStn::ClassName, [](QVariantMap& Params) {
        const IMapOMDPtr omd = Omd();
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode"), int(omCreateByStn)).toInt()),
                          TOMCreateByStn::ClassName,
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOMCreateByStn>(Mode, Action);
                          });
        return true;
    });
}
