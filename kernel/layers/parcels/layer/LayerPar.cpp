// The parcel layer's data files, its lookups and names, the browse table
// and the text search.
#include "kernel/layers/parcels/layer/LayerPar.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Log.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaReadSnapshot.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/parcels/layer/ParIdentFrame.h"
#include "kernel/layers/parcels/layer/ParNameFrame.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/PileElementConvert.h"
#include "platform/engine/SqlLiterals.h"

#include <QCoreApplication>
#include <QThread>
#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

namespace {

const QString DataInfoName = QStringLiteral("Info");
const QString CadasterTable = QStringLiteral("Cadaster");
const QString KatuzeTable = QStringLiteral("KATUZE");

// Null while there is no map or the map has no manager. Activate, AttachPile and BrowserTable each
// test for this before touching the store.
std::shared_ptr<IidaManager> ida()
{
    return Map ? Map->GetIda() : nullptr;
}

ILayerMgrPtr layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

// The cadastral-areas layer when its data table exists.
std::shared_ptr<ILayerCad> cadLayer()
{
    const ILayerMgrPtr l = layers();
    const std::shared_ptr<ILayerCad> cad = l ? l->GetCad() : nullptr;
    return cad && cad->ExistsDataFile() ? cad : nullptr;
}

// A number of an application datum; an empty or invalid text gives 0.
uint32_t dataNumber(const IGrfObject& Obj, const QString& Name)
{
    // The text must be a whole unsigned number apart from surrounding blanks: " 12 " gives 12,
    // while "-5", "12a" and a number beyond 32 bits give 0. Callers therefore cannot tell a stored
    // 0 from a missing datum.
    bool ok = false;
    const uint32_t n = Obj.GetAppData(Name).trimmed().toUInt(&ok);
    return ok ? n : 0;
}

// The wait cursor while a long statement runs; pending window messages are
// let through first, so that the cursor shows.
class TWaitCursor
{
public:
    // Whether a cursor is shown is decided once, by the kind of application object, and kept in
    // FShown. Qt stacks override cursors, so the destructor must restore exactly when the
    // constructor has set one. Under a plain core application both do nothing.
    TWaitCursor() : FShown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (!FShown)
            return;
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        QCoreApplication::processEvents();
    }
    ~TWaitCursor()
    {
        if (FShown)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time for a single override.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    const bool FShown;
};

} // namespace

// The selection file lives as long as the layer does. Deactivate only empties it, so a later
// Activate continues with the same object.
TLayerPar::TLayerPar() : TLayerComm(ltPar), FSelePlotFile(tSelectPlotFile::Create()) {}

// ---------------------------------------------------------------- data files

QString TLayerPar::Database() const
{
    // An empty name stands for a missing server client. Activate checks for it before looking up
    // the cadastral tables.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltPar) : QString();
}

IPARFilePtr TLayerPar::AttachLst() const
{
    return TParFile::Attach(Database(), PlotLstTableName);
}

IPileFilePtr TLayerPar::AttachPile() const
{
    const auto manager = ida();
    // The pile goes through its own named session, whereas the cadastral tables and the browse
    // table use the manager's default session. Without a manager there is no pile.
    return manager ? TPileFile::Attach(manager->GetSession(PileSession), Database(), PileTableName, QString(), false)
                   : nullptr;
}

IGrfFilePtr TLayerPar::AttachObj() const
{
    return TGrfFile::PublicAttach(ltPar, Database(), ObjTableName, QString());
}

void TLayerPar::Activate()
{
    const QString caller = QStringLiteral("TLayerPar.Activate");
    FParLstFile = AttachLst();
    FParPileFile = AttachPile();
    FParObjFile = AttachObj();
    // The four flags are a snapshot taken at activation. The ExistIskn getters and FindPar rely on
    // them without asking the store again, so a cadastral table that appears later is not noticed
    // by this check until the layer is activated anew.
    if (const auto manager = ida()) {
        const QString session = manager->GetDefaultSession();
        const QString database = Database();
        const auto exists = [&](tBlockType Block) {
            return !database.isEmpty() && manager->TableExists(session, database, BlockTypeToStr(Block));
        };
        FIsknParExist = exists(btPAR);
        FIsknSubExist = exists(btOPSUB);
        FIsknTelExist = exists(btTEL);
        FIsknJpvExist = exists(btJPV);
    }
    // A run without a user interface stops here with the data files attached, so lookups work
    // while no actions, frame or tool bar are made.
    if (!Map || !Map->GetGUI())
        return;
    // The parcel actions, frame and tool bar come with their own pieces; a
    // piece that is not there is left out quietly.
    const auto run = [&caller](const QString& Class, QVariantMap Params) {
        if (IsClassRegistered(Class))
            RunClassCreator(Class, Params, caller);
    };
    run(ActionModuleClass, {});
    EnsureIdentFrame();
    const ILayerMgrPtr l = layers();
    if (l && l->GetGrf())
        run(ToolBarClass, {});
}

void TLayerPar::EnsureIdentFrame()
{
    TTWIdent* window = TTWIdent::Find();
    // A frame that is already set ends the call, which makes repeated calls harmless. Without a
    // pile nothing is set, and the method can be called again once one has been imported.
    if (!window || window->GetLayerFrame(ltPar) || !GetExistsPileFile())
        return;
    if (IsClassRegistered(IdentFrameClass)) {
        QVariantMap frame{{QStringLiteral("LayerType"), int(ltPar)}};
        RunClassCreator(IdentFrameClass, frame, QStringLiteral("TLayerPar.Activate"));
    } else
        window->SetLayerFrame(ltPar, IdentFrameClassOf<TParNameFrame>());
    // The window makes its frames when it starts; one given later is made
    // now (the window makes only the frames it lacks).
    window->Activate();
}

void TLayerPar::Deactivate()
{
    // The kept browse table was opened on the connection in FSearchDatabase, so it is closed
    // before that connection is let go.
    ReleaseBrowseTable();
    FSearchDatabase.reset();
    FSearchDatabaseName.clear();
    CloseAndNil(FParLstFile);
    CloseAndNil(FParPileFile);
    CloseAndNil(FParObjFile);
    if (FSelePlotFile)
        FSelePlotFile->Clear();
    // This closes cadastral tables that a TIsknTablesScope may still have marked as opened. The
    // scope's later release copes with that, because CloseIsknTables skips empty slots.
    for (IidaTablePtr& t : FIsknTables)
        if (t) {
            t->Close();
            t.reset();
        }
}

bool TLayerPar::ExistsLstFile()
{
    return TableThere(FParLstFile, [this] { return AttachLst(); });
}

bool TLayerPar::GetExistsPileFile()
{
    return TableThere(FParPileFile, [this] { return AttachPile(); });
}

bool TLayerPar::ObjExists()
{
    return TableThere(FParObjFile, [this] { return AttachObj(); });
}

bool TLayerPar::ParDigEmpty()
{
    // Asked each time: a pile imported into the running program counts.
    return !GetExistsPileFile() || FParPileFile->GetGlobalInfo().Count == 0;
}

QList<uint16_t> TLayerPar::ParLevels()
{
    QList<uint16_t> levels;
    if (GetExistsPileFile())
        levels = FParPileFile->GetGlobalInfo().Levels;
    // The numbers come from the list file, not from the pile, so their level is added when the
    // list exists. It goes at the end without sorting: pile levels 2 and 3 with a list give 2, 3,
    // 1.
    if (ExistsLstFile() && !levels.contains(LevelNumbers))
        levels << LevelNumbers;
    return levels;
}

TDateTime TLayerPar::DataFileTime()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The time is that of the parcel list alone; a newer pile or object file does not change it.
    // Without a server client the result is the zero time.
    return asc ? asc->GetTableTime(Database(), PlotLstTableName) : TDateTime(0);
}

QString TLayerPar::DataFileInfo()
{
    return GetExistsPileFile() ? FParPileFile->GetAppData(DataInfoName) : QString();
}

TPalette TLayerPar::DrawPalette(const QString& TableName)
{
    (void)TableName;
    return GetExistsPileFile() ? FParPileFile->GetPalette() : TPalette();
}

std::shared_ptr<IObjPalette> TLayerPar::GetDrawPalette()
{
    auto palette = NewMapObject<TObjPalette>();
    palette->SetLayerType(ltPar);
    palette->SetPalette(DrawPalette(QString()));
    return palette;
}

bool TLayerPar::GetData(const tPlotID& ID, tPlotRec& Rec)
{
    // The record is read into a local first, so the caller's Rec keeps its old content when the
    // list is missing or the parcel is not in it.
    tPlotRec rec;
    if (!ExistsLstFile() || !FParLstFile->RecordRead(ID, rec))
        return false;
    Rec = rec;
    return true;
}

// ---------------------------------------------------------------- identifiers

void TLayerPar::GetPlotId(const IMapObject& Obj, tPlotID& ID)
{
    // The result is reset before any test, so the caller gets an empty identifier when the object
    // is no graphic object or carries no Tribe. Once Tribe is there, other data that are missing
    // or unreadable count as 0. These are the data that GetObject writes for a list record.
    ID = tPlotID();
    const auto* obj = dynamic_cast<const IGrfObject*>(&Obj);
    if (!obj || obj->GetAppData(QStringLiteral("Tribe")).isEmpty())
        return;
    ID.CadNumber = int32_t(dataNumber(*obj, QStringLiteral("CadNumber")));
    ID.PlotNumber.Tribe = dataNumber(*obj, QStringLiteral("Tribe"));
    ID.PlotNumber.Sap = uint16_t(dataNumber(*obj, QStringLiteral("Sap")));
    ID.PlotNumber.Part = uint8_t(dataNumber(*obj, QStringLiteral("Part")));
}

// The parcel table is opened for this one call and closed before the return, so Find must copy
// what it needs and must not keep the table. A false result covers a missing table, a failed open
// and a parcel not found alike.
bool TLayerPar::FindPar(const std::function<bool(IIsknParFile& Par, tPar& Rec)>& Find, tPar& Rec)
{
    if (!FIsknParExist)
        return false;
    TIdaError error;
    const IIsknParFilePtr par = TIsknParFile::Open(Database(), error, nullptr, QString(), {ooTestType});
    if (!par)
        return false;
    const bool found = Find(*par, Rec);
    par->Close();
    return found;
}

void TLayerPar::GetPlotId(const QString& ID, tPlotID& PlotID)
{
    PlotID = tPlotID();
    tPar rec;
    // An empty identifier ends the search before the table is opened. On every failure PlotID
    // stays in the empty state set above.
    if (ID.isEmpty() || !FindPar([&ID](IIsknParFile& Par, tPar& Rec) { return Par.GetParRec(ID, Rec, ikPAR); }, rec))
        return;
    PlotID.CadNumber = int32_t(rec.Katuze_Kod);
    PlotID.PlotNumber = TPlotNumber::Make(uint32_t(rec.Kmenove_Cislo_Par), rec.Poddeleni_Cisla_Par, rec.Dil_Parcely);
}

QString TLayerPar::GetISKNPlotID(const tPlotID& ID, tDruhCislovaniPar KindNum)
{
    QString id;
    tPar unused;
    // The identifier comes back through the captured variable, so the result of FindPar and the
    // record are ignored. If it is still empty, because the table is missing or does not know the
    // parcel, the parcel list is asked next.
    FindPar(
        [&](IIsknParFile& Par, tPar&) {
            id = Par.GetISKNPlotID(ID, KindNum);
            return !id.isEmpty();
        },
        unused);
    if (id.isEmpty() && ExistsLstFile())
        id = FParLstFile->GetISKNID(ID);
    return id;
}

// ---------------------------------------------------------------- objects

std::shared_ptr<IGrfObject> TLayerPar::GetObject(const TGrfIdt& Idt)
{
    if (!ObjExists())
        return nullptr;
    const IGrfObjectPtr obj = FParObjFile->ObjectReadGrf(Idt);
    if (obj)
        obj->SetLayerType(ltPar);
    return obj;
}

std::shared_ptr<IObjArea> TLayerPar::AreaObject(int32_t Number)
{
    // The result is null both when the object is missing and when the stored object is not an
    // area.
    return std::dynamic_pointer_cast<IObjArea>(GetObject(tSelectPlotFile::PlotIdt(Number)));
}

// The label object is built in memory from the list record, not read from the object file, so it
// works without "Plot_Obj".
std::shared_ptr<IGrfObject> TLayerPar::GetObject(const tPlotRec& aRec)
{
    auto text = NewMapObject<TObjText>();
    text->SetLayerType(ltPar);
    text->SetLevel(LevelNumbers);
    tTextDescription d;
    d.Text = aRec.PlotID.PlotNumber.ToString();
    // Stored coordinates are in thousandths of the map unit: a Point.Y of 1234567 becomes
    // 1234.567. The divisor is a floating-point number so that the fraction is kept. Y goes first,
    // as in the other coordinates made here.
    d.Origin = TMapCoordF(aRec.Point.Y / 1000.0, aRec.Point.X / 1000.0);
    d.Rotation = aRec.Rotation;
    text->SetDescription(d);
    // Without settings, or without a number attribute in them, the text keeps the display it was
    // created with.
    if (const std::shared_ptr<ILayerParCfg> cfg = GetCfg())
        if (const IObjTextCfgPtr num = cfg->GetNumAttr()) {
            TTextDisplay display;
            TextCfgToTextDisplay(num->GetDisplay(), display);
            text->SetDisplay(display);
        }
    // GetPlotId and ObjectName read these data back by the same names, so names and number texts
    // must stay in step with them. A Tribe of 0 is written as "0", which is not empty and so still
    // marks the object as a keyed parcel.
    text->SetAppData(QStringLiteral("CadNumber"), QString::number(aRec.PlotID.CadNumber));
    text->SetAppData(QStringLiteral("Tribe"), QString::number(aRec.PlotID.PlotNumber.Tribe));
    text->SetAppData(QStringLiteral("Sap"), QString::number(aRec.PlotID.PlotNumber.Sap));
    text->SetAppData(QStringLiteral("Part"), QString::number(aRec.PlotID.PlotNumber.Part));
    text->SetAppData(QStringLiteral("ISKN_ID"), aRec.ISKN_ID);
    return text;
}

std::shared_ptr<IGrfObject> TLayerPar::GetObject(const tSelPlotID& ID)
{
    return GetObject(tSelectPlotFile::PlotIdt(ID.Number));
}

std::shared_ptr<IGrfObject> TLayerPar::GetObject(const QString& ISKNPlotId)
{
    tPar rec;
    // The identifier is first turned into a cadastre record, whose Id_Ent is the number of the
    // area object in the object file. Both the "PAR" table and "Plot_Obj" are thus needed for a
    // result.
    return !ISKNPlotId.isEmpty() && FindPar([&ISKNPlotId](IIsknParFile& Par, tPar& Rec) {
        return Par.GetParRec(ISKNPlotId, Rec, ikPAR);
    }, rec)
               ? GetObject(tSelectPlotFile::PlotIdt(int32_t(rec.Id_Ent)))
               : nullptr;
}

// Key must point to a tPlotID; the cast cannot check it. Kind 3 goes through the "PAR" table to
// the parcel's area object, searching only the dcPozemkova numbering. Kind 4 builds the label from
// the parcel list. Other kinds give null.
std::shared_ptr<IGrfObject> TLayerPar::GetObject(const void* Key, uint8_t Kind)
{
    if (!Key)
        return nullptr;
    const tPlotID& id = *static_cast<const tPlotID*>(Key);
    if (Kind == 3) {
        tPar rec;
        return FindPar([&id](IIsknParFile& Par, tPar& Rec) { return Par.GetParRec(id, Rec, dcPozemkova, false); },
                       rec)
                   ? GetObject(tSelectPlotFile::PlotIdt(int32_t(rec.Id_Ent)))
                   : nullptr;
    }
    if (Kind == 4) {
        tPlotRec rec;
        return GetData(id, rec) ? GetObject(rec) : nullptr;
    }
    return nullptr;
}

// Kind selects what is looked for at the point: 3 the parcel area containing it, 4 a number label
// near it. The active map window decides which levels may be identified at its present scale, so
// without such a window nothing is found.
std::shared_ptr<IGrfObject> TLayerPar::GetObject(const TMapCoordF& Coord, uint8_t Kind, double Size)
{
    if (Kind != 3 && Kind != 4)
        return nullptr;
    try {
        const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
        const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
        const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
        const IMapProjectionPtr projection = window ? window->GetProjection() : nullptr;
        if (!projection)
            return nullptr;
        const TWinID win = window->GetWinID();
        const QList<uint16_t> levels = GetLevelsForScale(lpIdent, win, projection->Scale());
        if (levels.isEmpty())
            return nullptr;
        // A square with side Size is centred on the point: Size 10 at Y 100, X 200 spans Y 95 to
        // 105 and X 195 to 205.
        const TMapRectF square{TMapCoordF(Coord.Y - Size / 2, Coord.X - Size / 2),
                               TMapCoordF(Coord.Y + Size / 2, Coord.X + Size / 2), 0};
        const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
        if (Kind == 3) {
            // The tests run from here to the land-use settings before the object file is searched,
            // so a click that cannot hit an area costs no read of objects.
            if (ParDigEmpty() || !levels.contains(LevelAreas) || !cfg || !ObjExists())
                return nullptr;
            const IGrfSystemInfoPtr sys = FParObjFile->GetSystemInfo();
            // A square outside the overall extent of the object file cannot contain a hit.
            if (!sys || !RectIntersect(square, sys->GetGlobalRect()))
                return nullptr;
            // One land-use category with identification switched on in this window is enough to go
            // on, and the loop stops at the first.
            bool anyIdent = false;
            for (int c = 0; c < ParLandUseCount && !anyIdent; ++c)
                anyIdent = cfg->GetShowAreaIdent(c, win);
            if (!anyIdent)
                return nullptr;
            // The square only narrows the read; the hit itself is decided by testing the point
            // against the area's elements. The first area that contains it wins. The callback
            // cannot end the read, so it ignores the objects that follow.
            IGrfObjectPtr found;
            FParObjFile->ReadObjectsRect(pmNone, QString(), {3}, {LevelAreas}, roLevel, square, QString(),
                                         TMapSpread(), [&](const IGrfObjectPtr& Obj) {
                                             if (found)
                                                 return;
                                             const auto area = std::dynamic_pointer_cast<IObjArea>(Obj);
                                             if (area && CoordInAreas(Coord, area->GetElements()))
                                                 found = Obj;
                                         });
            if (found)
                found->SetLayerType(ltPar);
            return found;
        }
        if (!levels.contains(LevelNumbers) || !ExistsLstFile())
            return nullptr;
        // Each label in the square overwrites the one before, so the last record read is used,
        // unlike the areas above, where the first hit stays.
        tPlotRec last;
        bool any = false;
        FParLstFile->ReadRecords(pmNone, QString(), square, [&](void* Rec) {
            last = *static_cast<tPlotRec*>(Rec);
            any = true;
        });
        return any ? GetObject(last) : nullptr;
    } catch (const std::exception& e) {
        // A failure while reading is logged and then looks to the caller like a point with nothing
        // under it.
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerPAR: Error in GetObject (%s)"), {LayerExceptionText(e)});
        return nullptr;
    }
}

// ---------------------------------------------------------------- names

QString TLayerPar::GetCadastreName(int32_t Number)
{
    if (Number == 0)
        return QString();
    // The names of the cadastral-areas layer take precedence when its table exists; otherwise the
    // KATUZE code table is used.
    if (const auto cad = cadLayer())
        return cad->GetName(Number, QString());
    return tIsknCodebook::GetText(btKATUZE, nullptr, Number, QString());
}

QString TLayerPar::ObjectName(const IMapObject& MapObject)
{
    const auto* obj = dynamic_cast<const IGrfObject*>(&MapObject);
    if (!obj)
        return QString();
    const uint16_t level = MapObject.GetLevel();
    // Only levels 1 to 3 enter this branch, which keeps the index level - 1 into the three words
    // below within bounds.
    if (level >= LevelNumbers && level <= LevelAreas) {
        tPlotID id;
        bool keyed = false;
        // The number carried by the object itself is preferred, since it needs no table. Only an
        // object with nothing but an ISKN_ID is looked up in the "PAR" table.
        if (!obj->GetAppData(QStringLiteral("Tribe")).isEmpty()) {
            GetPlotId(MapObject, id);
            keyed = true;
        } else if (const QString iskn = obj->GetAppData(QStringLiteral("ISKN_ID")); !iskn.isEmpty()) {
            GetPlotId(iskn, id);
            keyed = true;
        }
        if (keyed) {
            static const QString words[] = {QStringLiteral("bod "), QStringLiteral("hranice "),
                                            QStringLiteral("plocha ")};
            // Level 3 picks the third word, so an area reads "plocha ", then the cadastral area's
            // name, a blank and the parcel number.
            return words[level - 1] + GetCadastreName(id.CadNumber) + u' ' + id.PlotNumber.ToString();
        }
        // Without a parcel key, objects with Specif below 1 are named by their level, the others
        // as additional drawing.
        if (MapObject.GetSpecif() < 1)
            return obj->GetAppData(QStringLiteral("LevelName"));
        return QStringLiteral("doplňková kresba parcel");
    }
    if (level == LevelBuildings) {
        const QString area = GetCadastreName(int32_t(dataNumber(*obj, QStringLiteral("CadNumber"))));
        // The blank after the area name is added only with a name, so a building without one does
        // not get two blanks in a row.
        return QStringLiteral("budova ") + (area.isEmpty() ? QString() : area + u' ') +
               obj->GetAppData(QStringLiteral("Descriptive"));
    }
    return QString();
}

QString TLayerPar::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    (void)TableName;
    const IGrfObjectPtr obj = GetObject(aIdt);
    return obj ? ObjectName(*obj) : QString();
}

// ---------------------------------------------------------------- cadastral tables

void TLayerPar::OpenIsknTables(const QList<tBlockType>& Blocks, TBlockFlags& Opened)
{
    Opened.fill(false);
    for (tBlockType b : Blocks) {
        // Tables already open are skipped and stay unmarked, so nested callers release only what
        // they opened themselves. A block listed twice is opened once and keeps its mark. Blocks
        // beyond the array are ignored.
        if (size_t(b) >= FIsknTables.size() || FIsknTables[b])
            continue;
        FIsknTables[b] = OpenIsknTable(b, 0, false);
        Opened[b] = FIsknTables[b] != nullptr;
    }
}

void TLayerPar::CloseIsknTables(const TBlockFlags& Opened)
{
    // The table is tested as well as the mark, because Deactivate may have closed it in the
    // meantime.
    for (size_t b = 0; b < FIsknTables.size(); ++b)
        if (Opened[b] && FIsknTables[b]) {
            FIsknTables[b]->Close();
            FIsknTables[b].reset();
        }
}

// ---------------------------------------------------------------- the browse table

QString TLayerPar::BrowseFillStatement(bool FromCadLayer, const QString& CadDatabase) const
{
    const QString brw = SqlQuotedIdent(PlotBrwTableName);
    const QString lst = SqlQuotedIdent(PlotLstTableName);
    QString columns;
    // The INSERT statements name no target columns, so values are stored by position: CadName
    // first, then these twelve in this order. A change here must be matched in PlotBrwFields. Each
    // name is qualified with the list table to keep it apart from the columns of the joined table.
    for (const char* f : {"CadNumber", "Tribe", "Sap", "Part", "ISKN_ID", "Y", "X", "CharAscent", "Rotation",
                          "FontStyle", "FontType", "Justify"})
        columns += (columns.isEmpty() ? QString() : QStringLiteral(",")) + lst + u'.' + QLatin1String(f);
    // Both statements use a LEFT JOIN, so a parcel whose area number has no entry still gets a
    // row, with an empty area name. The texts are passed to a single arg call, which does not
    // search the inserted names for further place marks.
    if (FromCadLayer) {
        const QString cad = SqlQuotedIdent(CadasterTable);
        return QStringLiteral("INSERT INTO %1 SELECT %2.Name as CadName, %3 FROM %4 LEFT JOIN %5.%2 ON %4.CadNumber=%2.Number")
            .arg(brw, cad, columns, lst, SqlQuotedIdent(CadDatabase));
    }
    const QString katuze = SqlQuotedIdent(KatuzeTable);
    return QStringLiteral("INSERT INTO %1 SELECT %2.Nazev as CadName, %3 FROM %4 LEFT JOIN %5.%2 ON %4.CadNumber=%2.Kod")
        .arg(brw, katuze, columns, lst, SqlQuotedIdent(Database()));
}

IidaTablePtr TLayerPar::BrowserTable()
{
    if (!ExistsLstFile())
        return nullptr;
    const auto manager = ida();
    if (!manager)
        return nullptr;
    const QString session = manager->GetDefaultSession();
    const QString database = Database();
    // Connections belong to their thread: only the main thread's is kept.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread() &&
        (!FSearchDatabase || FSearchDatabaseName != database)) {
        // A new connection is made only when none is held or the parcel database has another name
        // than before.
        const IidaSessionPtr s = manager->SessionOpen(session);
        FSearchDatabase = s ? s->DatabaseOpen(database) : nullptr;
        FSearchDatabaseName = database;
    }
    const bool fromCad = cadLayer() != nullptr;
    if (!fromCad && !manager->TableExists(session, database, KatuzeTable))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    TidaTableInfo info = TidaTableInfo::Make(ftParBrw, TVersion::Make(1, 0), PlotBrwRecordSize,
                                             asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString());
    const TidaTableOpenOptions checks{ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices};
    // This first attempt does not allow creation. Otherwise a missing table would be made here and
    // returned without rows; instead null leads to the rebuild below.
    if (IidaTablePtr table = manager->TableOpen(session, database, PlotBrwTableName, QString(), PlotBrwFields(),
                                                PlotBrwIndices(), info, checks, TidaStoredProcedure(),
                                                TidaBeforeRestructureProcedure()))
        return table;
    IidaTablePtr table;
    try {
        // The kept search table is closed before the stored table is deleted, so that the layer
        // does not hold open the table it is about to replace.
        ReleaseBrowseTable();
        manager->TableDelete(session, database, PlotBrwTableName);
        TidaTableOpenOptions create = checks;
        create.Include(ooCanCreate);
        info.Created = Now();
        table = manager->TableOpen(session, database, PlotBrwTableName, QString(), PlotBrwFields(), PlotBrwIndices(),
                                   info, create, TidaStoredProcedure(), TidaBeforeRestructureProcedure());
        if (!table)
            throw std::runtime_error(manager->GetLastErrorText().toStdString());
        const QString cadDatabase = fromCad && asc ? asc->GetDbProxy(ltCad) : QString();
        QString statement = BrowseFillStatement(fromCad, cadDatabase);
        if (FailBrowseFill)
            statement += QStringLiteral(" WHERE NoSuchColumn = 1");
        // The cursor object belongs to the try block. When an exception leaves the block it is
        // destroyed before the handler runs, so the error message appears under the normal cursor.
        TWaitCursor wait;
        const IidaQueryPtr query = manager->ExecQuery(session, database, QString(), statement, BrowseFillTimeOut);
        if (query)
            query->Close();
        // A returned query alone does not prove success; the manager's last error is read too,
        // after the query has been closed.
        if (!query || manager->GetLastError().Number != idaNone)
            throw std::runtime_error(manager->GetLastErrorText().toStdString());
        return table;
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerPAR: browse table not built (%s)"), {LayerExceptionText(e)});
        // A table that is not whole must not count as built: the next use
        // builds it again.
        if (table)
            table->Close();
        manager->TableDelete(session, database, PlotBrwTableName);
        MessageError(BrowseTableError);
        return nullptr;
    }
}

void TLayerPar::ReleaseBrowseTable()
{
    if (FSearchTable)
        FSearchTable->Close();
    FSearchTable.reset();
}

IidaTablePtr TLayerPar::SearchTable(bool& Kept)
{
    // Tables belong to their connection's thread: only the main thread's is kept.
    Kept = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    // The kept table is reused only while the database name is the same and the parcel list still
    // exists. The table's form was checked when it was opened.
    if (Kept && FSearchTable && FSearchDatabaseName == Database() && ExistsLstFile())
        return FSearchTable;
    ReleaseBrowseTable();
    IidaTablePtr table = BrowserTable();
    // A table is kept only together with the held connection. Otherwise Kept turns false, and the
    // caller has to close what it gets.
    if (Kept && table && FSearchDatabase)
        FSearchTable = table;
    else
        Kept = false;
    return table;
}

// ---------------------------------------------------------------- text search

TReadResult TLayerPar::FindText(const QString& Text, IMapObjects& Objects)
{
    bool kept = false;
    const IidaTablePtr table = SearchTable(kept);
    if (!table)
        return lrError;
    // This runs at every return below. The range must go from a kept table, or the next search
    // would start inside the old one; a table that is not kept is closed instead.
    const auto close = qScopeGuard([&table, kept] {
        table->RangeClear();
        if (!kept)
            table->Close();
    });
    const QString text = Text.trimmed();
    // The last blank separates the area name from the number, since names may contain blanks:
    // "Nové Město 123/4" gives the name "Nové Město" and the parts 123 and 4. Text without a blank
    // finds nothing, which is not an error.
    const int blank = text.lastIndexOf(u' ');
    if (blank < 0)
        return lrOK;
    const QString name = text.left(blank).trimmed();
    const QStringList parts = text.mid(blank + 1).split(u'/');
    // A part that is missing or is no number gives 0.
    const auto part = [&parts](int i) {
        bool ok = false;
        const uint32_t n = i < parts.size() ? parts[i].trimmed().toUInt(&ok) : 0;
        return ok ? n : 0u;
    };
    const uint32_t tribe = part(0);
    // A typed 0 counts as not typed, so "123/0" searches the same parcels as "123".
    const bool sapTyped = parts.size() > 1 && part(1) != 0;
    const bool partTyped = parts.size() > 2 && part(2) != 0;
    const uint32_t sap = sapTyped ? part(1) : 0;
    const uint32_t plotPart = partTyped ? part(2) : 0;
    if (name.isEmpty() || tribe == 0)
        return lrOK;
    table->SetActiveIndex(QStringLiteral("CadName"));
    // The range takes in names that begin with the typed text, with "ŽŽŽ" as an end meant to sort
    // behind the usual continuations. Only the first entry is used: a beginning shared by several
    // areas settles on the first of them in index order.
    if (!table->RangeApplyF(QVariantList{name}, QVariantList{QString(name + QStringLiteral("ŽŽŽ"))}) || !table->First())
        return lrOK;
    TidaRecordBuffer rec(table);
    if (!table->RecordRead(rec.Data(), false))
        return lrOK;
    const QString fullName = table->GetTrueValue(rec.Data(), QStringLiteral("CadName")).toString();
    table->RangeClear();
    // The second range uses the full name and number on the same index. "123" runs from 123/0/0 to
    // 123/65535/255, and "123/4" from 123/4/0 to 123/4/255. The upper ends are the largest values
    // of the 16-bit Sap and the 8-bit Part.
    if (!table->RangeApplyF(QVariantList{fullName, tribe, sap, plotPart},
                            QVariantList{fullName, tribe, sapTyped ? sap : 65535u, partTyped ? plotPart : 255u}))
        return lrOK;
    // The limit counts identifiers read from the browse table; without a localisation service it
    // is 20.
    const int max = [] {
        const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
        return location ? location->GetFindTextMax() : 20;
    }();
    // One state of the store while the parcels of the stem are walked: the
    // cursor answers its steps from the rows it read ahead (and knows where
    // they end) instead of asking the store for each.
    std::optional<TidaReadSnapshot> snapshot(std::in_place, table.get());
    QStringList ids;
    for (bool more = table->First(); more && ids.size() < max; more = table->Next()) {
        // A failed read ends the walk, but the identifiers gathered so far are still used.
        if (!table->RecordRead(rec.Data(), false))
            break;
        ids << table->GetTrueValue(rec.Data(), QStringLiteral("ISKN_ID")).toString();
    }
    // The snapshot ends before the objects are fetched, because each GetObject opens the "PAR"
    // table and reads the object file on its own. This is why the identifiers are collected first.
    snapshot.reset();
    for (const QString& id : ids)
        if (const auto obj = std::dynamic_pointer_cast<IMapObject>(GetObject(id)))
            Objects.Add(obj);
    return lrOK;
}

// ---------------------------------------------------------------- registration

void RegisterLayerParClass()
{
    RegisterLayerClass(ltPar, [] { return std::make_shared<TLayerPar>(); });
    RegisterParIdentFrameClass();
    // The application interface's object actions reach the two searches
    // over the selected objects by these names; without a parcel layer
    // they do nothing.
    const auto onLayer = [](void (ILayerPar::*Search)()) {
        return [Search](QVariantMap&) {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            const ILayerParPtr par = layers ? layers->GetPar() : nullptr;
            if (par)
                ((*par).*Search)();
            return bool(par);
        };
    };
    RegisterClassCreator(QStringLiteral("TLayerPar.FindLotsForSelectedObjects"),
                         onLayer(&ILayerPar::FindLotsForSelectedObjects));
    RegisterClassCreator(QStringLiteral("TLayerPar.FindListLotsForSelectedObjects"),
                         onLayer(&ILayerPar::FindListLotsForSelectedObjects));
}
