// The parcels one map object hits, listed from the cadastre: the hit
// parcels looked up in "PAR" (a placeholder for one the cadastre does not
// know) in a temporary parcel table that lives as long as its browser, and
// the parcels the user then selects given back as their area objects.
#include "kernel/layers/parcels/layer/LayerPar.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/gui/AreaParBrw.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"

#include <QScopeGuard>

namespace {

const QString HitsCaption = QStringLiteral("Vyhledávání zasažených parcel");
const QString NoHitsText = QStringLiteral("Parcely zasažené objektem nebyly nalezeny.");
// Ends in two spaces because the object's identification is appended to it.
const QString HitsBrowserCaption = QStringLiteral("Parcely zasažené objektem:  ");

std::shared_ptr<ILayerGRF> HitsGrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// The store of the parcel database: the manager, its default session and the
// database opened in it; the database null when any of them cannot be had.
struct TParStore
{
    std::shared_ptr<IidaManager> Ida;
    IidaSessionPtr Session;
    IidaDatabasePtr Db;
};

// Each step needs the one before, so callers test Db alone: when it is set, Ida and Session are
// set too, and the later TableDelete calls rely on that.
TParStore OpenParStore(const QString& Database)
{
    TParStore s;
    s.Ida = Map ? Map->GetIda() : nullptr;
    s.Session = s.Ida ? s.Ida->GetSession(s.Ida->GetDefaultSession()) : nullptr;
    s.Db = s.Session ? s.Session->DatabaseOpen(Database) : nullptr;
    return s;
}

// Whether the graphic layer has selected objects to find the hit parcels of.
bool HasSelectedObjects()
{
    const std::shared_ptr<ILayerGRF> grf = HitsGrfLayer();
    return grf && grf->WorkCount() > 0;
}

// The record of a hit parcel the cadastre lacks: its number alone, under Id.
void MissingHit(IidaDataSource& Table, TidaRecordBuffer& Rec, const tSelPlotID& Hit, const QString& Id)
{
    // Cleared again because the failed lookup before this call was given the same buffer.
    Table.RecordNull(Rec.Data());
    Rec.Set(QStringLiteral("ID"), Id);
    Rec.Set(QStringLiteral("KATUZE_KOD"), Hit.PlotID.CadNumber);
    Rec.Set(QStringLiteral("KMENOVE_CISLO_PAR"), Hit.PlotID.PlotNumber.Tribe);
    Rec.Set(QStringLiteral("PODDELENI_CISLA_PAR"), Hit.PlotID.PlotNumber.Sap);
    Rec.Set(QStringLiteral("DIL_PARCELY"), Hit.PlotID.PlotNumber.Part);
}

// The number of the object that hit the parcel, on the hit's record.
void HitObject(TidaRecordBuffer& Rec, const tSelPlotID& Hit)
{
    // Written after the lookup, for found and missing parcels alike, so it replaces whatever the
    // record held. Hit number 1234 gives 1234 in ID_ENT and the text "1234" in DEFINICNI_BOD_PAR.
    Rec.Set(QStringLiteral("ID_ENT"), Hit.Number);
    Rec.Set(QStringLiteral("DEFINICNI_BOD_PAR"), QString::number(Hit.Number));
}

IGrfAppInterfacePtr GrfApp()
{
    const std::shared_ptr<ILayerGRF> grf = HitsGrfLayer();
    return grf ? grf->GetApp() : nullptr;
}

} // namespace

// A hit with a cadastre key is looked up by that key alone; if the key is unknown, the parcel
// number is not tried. Without a key, a cadastral number of zero or less cannot be looked up at
// all.
bool TLayerPar::FindHitParcel(const tSelPlotID& Hit, void* Rec)
{
    if (!Hit.ISKNID.isEmpty())
        return GetParBufById(Hit.ISKNID, Rec);
    if (Hit.PlotID.CadNumber <= 0)
        return false;
    // The order decides when both numberings contain the same number: the dcPozemkova record is
    // taken and the dcStavebni one is not looked at.
    return GetParBufByPlotID(Hit.PlotID, Rec, DruhCislovaniParToInt(dcPozemkova), false) ||
           GetParBufByPlotID(Hit.PlotID, Rec, DruhCislovaniParToInt(dcStavebni), false);
}

// On success the caller receives an open file and its table name, and has to close the file first
// and then delete the table by that name. Both outputs are cleared at the start, so a false return
// leaves them empty.
bool TLayerPar::SetTmpParFile(const tSelPlotIds& Lots, IIsknParFilePtr& Table, QString& TableName)
{
    Table.reset();
    TableName.clear();
    const TParStore store = OpenParStore(Database());
    if (!store.Db)
        return false;
    // The leading "<" matters beyond the name itself: BrowserIsknPlot recognises a list in memory
    // by it and chooses its open options accordingly.
    const QString name = store.Db->GetUniqueTableName(QStringLiteral("<") + BlockTypeToStr(btPAR), QStringLiteral(">"));
    const auto target = std::make_shared<TStoredProcTarget>();
    TIdaError error;
    // The fields the stored parcel table has, so that its records copy over.
    const IIsknParFilePtr file = TIsknParFile::Open2(Database(), error, TIsknParFile::GetFieldsDef(Database()),
                                                     NewStoredProc(target), name,
                                                     {ooInMemory, ooCanCreate, ooTemporary, ooTestType});
    const IidaDataSourcePtr source = file ? file->GetDataSource() : nullptr;
    const auto table = std::dynamic_pointer_cast<IidaTable>(source);
    if (!table) {
        MessageOpenError(QStringLiteral("dočasný soubor parcel"), Database(), name, error);
        return false;
    }
    target->Table = source;
    {
        // The wait cursor covers just the filling and is gone at the end of this block.
        const TScreenCursorScope wait(crHourGlass);
        TidaRecordBuffer rec(source);
        for (int i = 0; i < Lots.size(); ++i) {
            const tSelPlotID& hit = Lots[i];
            table->RecordNull(rec.Data());
            // A placeholder gets its position in the list as ID, so an unknown parcel at index 3
            // is stored under "3" and placeholders within this one list stay distinct.
            if (!FindHitParcel(hit, rec.Data()))
                MissingHit(*table, rec, hit, QString::number(i));
            HitObject(rec, hit);
            table->RecordAdd(rec.Data());
        }
    }
    // The hook holds the target and the target holds the table, so the pointer is dropped once the
    // list is filled. From here the hook answers nothing for this handle; the browser opens the
    // list with a hook of its own.
    target->Table.reset();
    // If no record was stored, the table is removed here, since the caller gets no name to delete
    // it by.
    if (table->GetRecordCount() <= 0) {
        file->Close();
        store.Ida->TableDelete(store.Session->GetName(), store.Db->GetName(), name);
        return false;
    }
    Table = file;
    TableName = name;
    return true;
}

// True means that the list was shown, not that the user selected something in it; SelectObjectLots
// therefore checks the selection separately.
bool TLayerPar::BrowseObjectLots(const std::shared_ptr<IGrfObject>& Obj)
{
    tSelPlotIds lots;
    GetObjectLots(Obj, lots, pmProgress, HitsCaption);
    if (lots.isEmpty()) {
        MessageInfo(NoHitsText);
        return false;
    }
    IIsknParFilePtr table;
    QString name;
    if (!SetTmpParFile(lots, table, name))
        return false;
    // Map needs no test here, because SetTmpParFile cannot succeed without it.
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    // The list goes with its browser, also when the browser fails.
    const auto drop = qScopeGuard([&] {
        table->Close();
        table.reset();
        ida->TableDelete(ida->GetDefaultSession(), Database(), name);
    });
    // The browser opens the list again by its name while this handle is still open; the guard
    // deletes the table only after the browser has returned.
    BrowserIsknPlot(name, HitsBrowserCaption + GrfIdtToStr(Obj->GetIdt()));
    return true;
}

void TLayerPar::FindObjectLots(const TGrfIdt& Idt)
{
    const IGrfAppInterfacePtr app = GrfApp();
    // The right is asked for the object's own level, before the object is read. A missing
    // application interface counts as no permission.
    if (!app || !app->GetActionLevelPermited(dbaLots, Idt.Level)) {
        MessageWarning(QStringLiteral("Nemáte povoleno zjišťovat parcely objektu!"));
        return;
    }
    const std::shared_ptr<ILayerGRF> grf = HitsGrfLayer();
    const IGrfFilePtr work = grf ? grf->WorkFile(false) : nullptr;
    const IGrfObjectPtr obj = work ? work->ObjectReadGrf(Idt) : nullptr;
    if (!obj) {
        MessageError(QStringLiteral("Záznam gr. objektu nebyl nalezen !"));
        return;
    }
    BrowseObjectLots(obj);
}

// Shows the parcels hit by the object and then fills aPlotObjs from the selected ones. The
// collection is emptied first, so an early failure leaves nothing of a former search; after a read
// error it may hold the objects read until then, so the result has to be tested.
bool TLayerPar::SelectObjectLots(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs,
                                 bool aTestLevelRights)
{
    aPlotObjs.Clear();
    if (aTestLevelRights) {
        const IGrfAppInterfacePtr app = GrfApp();
        // Unlike FindObjectLots, this asks for the action in general, without the object's level.
        if (!app || !app->GetActionPermited(dbaLots)) {
            MessageWarning(QStringLiteral("Nemáte právo zjišťovat parcely objektu !"));
            return false;
        }
    }
    if (!aObj || !BrowseObjectLots(aObj))
        return false;
    // BrowseObjectLots does not report a choice, so the selection is taken from FSelePlotFile.
    if (!FSelePlotFile || FSelePlotFile->Count() <= 0)
        return false;
    const TReadResult read = FSelePlotFile->ReadObjectsRect(
        [&](const IGrfObjectPtr& Obj, void*, bool&) {
            if (Obj)
                aPlotObjs.Add(Obj);
        },
        nullptr, TMapRectF());
    return read == lrOK && aPlotObjs.GetCount() > 0;
}

// Gives the size of the common area of the object and the parcel, and the street of that common
// part. Callers should test only for a result above zero: when the share is zero or negative, that
// share itself comes back instead of an area.
double TLayerPar::PlotOverlapArea(IGrfObject& Obj, IGrfObject& PlotObj, int32_t& Street)
{
    Street = 0;
    const TLines object = Obj.BasicContour();
    // The cheap share test first: most hits of a large object are whole or
    // none, and the intersection is the costly part.
    const double share = PlotObj.InArea(object);
    if (share <= 0)
        return share;
    const TLines overlap = IntersectAreas(object, PlotObj.BasicContour(), iaoIntersection);
    // A positive share whose intersection yields no contour counts as no
    // overlap, so that the pair is not listed with an area it does not have.
    if (overlap.empty())
        return 0;
    const double area = GetAreasSize(overlap);
    if (area > 0 && FGetStreetPlot) {
        // The street is sought for the overlapping piece and not for the whole parcel, so a long
        // parcel gets the street at the part the object touches. Without the hook the street stays
        // 0.
        const auto shape = NewMapObject<tObjArea>();
        shape->SetLayerType(ltGrf);
        shape->SetElements(overlap);
        Street = FGetStreetPlot(shape, StreetSearchDistance);
    }
    return area;
}

// ---------------------------------------------------------------- the selected objects

bool TLayerPar::ReadObjectLots(const std::shared_ptr<IGrfObject>& Obj, IIsknParFile& ParTbl, QString& Message,
                               bool& Stop)
{
    // Handles one object for both searches, with FindLotsObj choosing where the results go. A
    // false result with a Message means the object was refused and the next one may follow; Stop
    // is set only when collecting its parcels failed, and ends the whole run.
    Message.clear();
    Stop = false;
    const IGrfAppInterfacePtr app = GrfApp();
    if (app && !app->AcceptObject(FindLotsObj ? dbaListLots : dbaLots, *Obj, Message))
        return false;
    // AcceptObject may have written a text for an accepted object too; only the text of a refusal
    // is to reach the user.
    Message.clear();
    TCookieLots cookie;
    if (!CollectObjectLots(Obj, cookie, pmNone, QString())) {
        Stop = true;
        return false;
    }
    const IidaDataSourcePtr source = ParTbl.GetDataSource();
    const auto table = std::dynamic_pointer_cast<IidaTable>(source);
    if (!table)
        return false;
    // The callers open this table before the run. If it is not there, the parcels are still
    // processed, just without sheet numbers.
    const IidaTablePtr tel = FIsknTables[btTEL];
    TidaRecordBuffer rec(source);
    for (int i = 0; i < cookie.Lots.size(); ++i) {
        const tSelPlotID& hit = cookie.Lots[i];
        table->RecordNull(rec.Data());
        // The placeholder's ID is built from the cadastral number and the parcel number, not from
        // the index as in SetTmpParFile. The ID is a key across all selected objects here, and
        // index 0 would mean a different parcel for each object, while this text is the same
        // whenever the same parcel is hit.
        if (!FindHitParcel(hit, rec.Data()))
            MissingHit(*table, rec, hit,
                       QString(QString::number(hit.PlotID.CadNumber) + u'/' + PlotNumberToStr(hit.PlotID.PlotNumber)));
        HitObject(rec, hit);
        const QString telId = source->GetTrueValue(rec.Data(), QStringLiteral("TEL_ID")).toString();
        uint32_t sheet = 0;
        const bool sheetFound = tel && GetTelNumber(tel, telId, sheet);
        // For the plain list the record goes into ParTbl before the overlap is known, so a parcel
        // without a measurable overlap is listed too, only without an area. In the other search
        // ParTbl is the stored parcel file, opened read-only, and must not be written.
        if (!FindLotsObj) {
            if (sheetFound && source->FieldIndex(QStringLiteral("CIS_LV")) >= 0)
                rec.Set(QStringLiteral("CIS_LV"), QString::number(sheet));
            table->RecordAdd(rec.Data());
        }
        double overlap = 0;
        int32_t street = 0;
        const IGrfObjectPtr plot = AreaObject(hit.Number);
        // The overlap is computed only for objects of kind 3 and parcels that have an area object;
        // for others it stays 0 and the hit ends at the test below.
        if (Obj->GetIdt().Kind == 3 && plot)
            overlap = PlotOverlapArea(*Obj, *plot, street);
        if (overlap <= 0)
            continue;
        const QString id = source->GetTrueValue(rec.Data(), QStringLiteral("ID")).toString();
        if (FindLotsObj) {
            if (!FAreaParFile)
                continue;
            // One record for each object and parcel: if two objects overlap the same parcel by 120
            // and 80, both pairs are stored.
            tAreaParRec pair;
            pair.ID = id;
            pair.Idt = Obj->GetIdt();
            pair.AreaStr = {overlap, street};
            pair.Katuze_Kod = source->GetTrueValue(rec.Data(), QStringLiteral("KATUZE_KOD")).toUInt();
            pair.Druh_Cislovani_Par = uint8_t(source->GetTrueValue(rec.Data(), QStringLiteral("DRUH_CISLOVANI_PAR")).toUInt());
            pair.Kmenove_Cislo_Par = source->GetTrueValue(rec.Data(), QStringLiteral("KMENOVE_CISLO_PAR")).toInt();
            pair.Poddeleni_Cisla_Par =
                uint16_t(source->GetTrueValue(rec.Data(), QStringLiteral("PODDELENI_CISLA_PAR")).toUInt());
            pair.Dil_Parcely = uint8_t(source->GetTrueValue(rec.Data(), QStringLiteral("DIL_PARCELY")).toUInt());
            pair.Tel_Id = telId;
            pair.LV = int32_t(sheet);
            FAreaParFile->RecordAdd(pair);
        } else if (!FAreaPlotDict.contains(id)) {
            // The dictionary has one entry per parcel ID and keeps the first: with overlaps of 120
            // and then 80 by two objects, the list shows 120. StoredProcedure reads the area and
            // the street from here.
            FAreaPlotDict.insert(id, tAreaStr{overlap, street});
        }
    }
    return true;
}

// Passes the selected objects one by one to ReadObjectLots and returns the result of the walk
// through them. Both callers give up only on lrError.
TReadResult TLayerPar::ReadSelectedObjects(IIsknParFile& ParTbl)
{
    const std::shared_ptr<ILayerGRF> grf = HitsGrfLayer();
    if (!grf)
        return lrError;
    bool stop = false;
    return grf->WorkObjects(
        pmProgress, HitsCaption,
        [&](const std::shared_ptr<IGrfObject>& Obj) {
            // The callback has no way to end the walk, so after a stop the remaining objects are
            // passed over. What was collected before the stop is kept and shown.
            if (stop || !Obj)
                return;
            QString message;
            ReadObjectLots(Obj, ParTbl, message, stop);
            if (!message.isEmpty())
                MessageWarning(message);
        },
        false);
}

QString TLayerPar::NoLotsText() const
{
    // The cast is there because GetCfg is called on a non-const layer. Without a configuration the
    // caption of ppAll is used, as in the browser's title.
    const std::shared_ptr<ILayerParCfg> cfg = const_cast<TLayerPar*>(this)->GetCfg();
    return QStringLiteral("Nebyly nalezeny žádné zasažené parcely!\rPro nastavení: ") +
           PercentPlotCaptions[size_t(cfg ? cfg->GetPercentPlot() : ppAll)];
}

// Lists the parcels hit by all selected objects in one temporary table, with the overlap areas and
// streets held beside it in FAreaPlotDict. The table, the dictionary and the code tables must all
// live until the browser has returned.
void TLayerPar::FindLotsForSelectedObjects()
{
    if (!HasSelectedObjects())
        return;
    const TParStore store = OpenParStore(Database());
    if (!store.Db)
        return;
    TidaFields fields = TIsknParFile::GetFieldsDef(Database());
    for (TidaField& f : fields)
        if (f.Name.compare(QStringLiteral("RIZENI_ID_ZANIKU"), Qt::CaseInsensitive) == 0) {
            // The field is renamed in place and keeps its type and position, so the record layout
            // still matches the stored parcels when the records are copied in. ReadObjectLots
            // finds the sheet number's field by this name.
            f.Name = QStringLiteral("CIS_LV");
            f.Caption = QStringLiteral("Číslo listu vlastnictví");
            break;
        }
    const QString name = store.Db->GetUniqueTableName(QStringLiteral("<") + BlockTypeToStr(btPAR), QStringLiteral(">"));
    const auto target = std::make_shared<TStoredProcTarget>();
    TIdaError error;
    const IIsknParFilePtr file = TIsknParFile::Open2(Database(), error, fields, NewStoredProc(target), name,
                                                     {ooInMemory, ooCanCreate, ooTemporary, ooTestType});
    const IidaDataSourcePtr source = file ? file->GetDataSource() : nullptr;
    if (!source) {
        MessageOpenError(QStringLiteral("dočasný soubor parcel"), Database(), name, error);
        return;
    }
    target->Table = source;
    TBlockFlags opened{};
    OpenIsknTables({btTEL}, opened);
    FAreaPlotDict.clear();
    FindLotsObj = false;
    // Set up before the reading, so that each return below cleans up as well. The table is deleted
    // by name after its file is closed.
    const auto done = qScopeGuard([&] {
        CloseIsknTables(opened);
        FAreaPlotDict.clear();
        target->Table.reset();
        file->Close();
        store.Ida->TableDelete(store.Session->GetName(), store.Db->GetName(), name);
    });
    const TReadResult read = ReadSelectedObjects(*file);
    if (read == lrError)
        return;
    const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
    const QString rule = PercentPlotCaptions[size_t(cfg ? cfg->GetPercentPlot() : ppAll)];
    if (source->GetRecordCount() <= 0) {
        MessageInfo(NoLotsText());
        return;
    }
    // The list stays open under this handle while the browser opens its own.
    BrowserIsknPlot_Special(name, QStringLiteral("Parcely zasažené vybranými objekty (") + rule + u')');
}

// Stores pairs of object and parcel in a table of their own instead of a list of parcels. The
// stored parcel file is opened only to read and to lay out records.
void TLayerPar::FindListLotsForSelectedObjects()
{
    if (!HasSelectedObjects())
        return;
    const TParStore store = OpenParStore(Database());
    if (!store.Db)
        return;
    const QString name =
        store.Db->GetUniqueTableName(QStringLiteral("<") + BlockTypeToStr(btPAR), QStringLiteral("_AREA>"));
    const auto hitTarget = std::make_shared<TStoredProcTarget>();
    TIdaError error;
    // Held in a member because ReadObjectLots writes to it, and because StoredProcedure answers
    // STREET_NAME only while it is set.
    FAreaParFile = tAreaParFile::Open(name, NewStoredProc(hitTarget), error);
    if (!FAreaParFile) {
        MessageOpenTableError(Database(), name, error);
        return;
    }
    hitTarget->Table = FAreaParFile->GetDataSource();
    const auto target = std::make_shared<TStoredProcTarget>();
    const IIsknParFilePtr par =
        TIsknParFile::Open(Database(), error, NewStoredProc(target), QString(), {ooReadOnly, ooTestType});
    // Placed before the test of the parcel file, so that a failure to open that file also closes
    // the hits. On a normal end it runs after the later guard.
    const auto dropHits = qScopeGuard([&] {
        hitTarget->Table.reset();
        FAreaParFile->Close();
        FAreaParFile.reset();
    });
    if (!par || !par->GetDataSource()) {
        MessageOpenError(QStringLiteral("soubor parcel"), Database(), TIsknParFile::ParTableName, error);
        return;
    }
    target->Table = par->GetDataSource();
    TBlockFlags opened{};
    // The sheet numbers need btTEL, and the hook needs btKATUZE for names and btVLA with btOPSUB
    // for owners, so they stay open until the browser is done.
    OpenIsknTables({btKATUZE, btTEL, btVLA, btOPSUB}, opened);
    // Switches ReadObjectLots to storing pairs and to asking for dbaListLots. The guard below
    // turns it off on each way out, because the other search shares the flag.
    FindLotsObj = true;
    const auto done = qScopeGuard([&] {
        FindLotsObj = false;
        CloseIsknTables(opened);
        target->Table.reset();
        par->Close();
    });
    if (ReadSelectedObjects(*par) == lrError)
        return;
    // The pairs are counted, not the parcels: objects may have hit parcels without any overlap
    // being stored.
    if (FAreaParFile->GetDataSource()->GetRecordCount() <= 0) {
        MessageInfo(NoLotsText());
        return;
    }
    TAreaParBrw::Seznam(FAreaParFile);
}
