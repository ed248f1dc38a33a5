// The parcel layer's choice of cadastre codes for the filter wizard and the
// drawing of the user's parcel selection over the map windows.
//
// The code choice browses a code table beside an in-memory table of the
// marks; both are released on every path, also when the browser throws, so
// that no temporary table is left in the parcel database.
//
// Main thread only.
#include "kernel/layers/parcels/layer/LayerPar.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknRecordRead.h"
#include "kernel/layers/parcels/gui/KatuzeSelect.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

// How the codes of a choice are typed in the answered list.
enum TCodeType { ctByte, ctWord, ctLong, ctText };

// One row per code field that can be chosen: the field name, the table to browse, the browser's
// caption as UTF-8 bytes and the type of the answered codes.
struct TSpecialChoice
{
    const char* Field;
    tBlockType Block;
    const char* Caption;
    TCodeType Type;
};

// FindChoice returns the first row that matches, so order matters if a new field name could match
// more than one row. Type must be wide enough for the largest code of the table, see TypedCode.
const TSpecialChoice SpecialChoices[] = {
    {"ZPVYPA_KOD", btZPVYPO, "Způsob využití ( ISKN )", ctByte},
    {"DRUPOZ_KOD", btDRUPOZ, "Druh pozemku ( ISKN )", ctByte},
    {"TYPRAV_KOD", btTYPRAV, "Typ právního vztahu ( ISKN )", ctText},
    {"CHAROS_KOD", btCHAROS, "Charakteristika oprávněného subjektu ( ISKN )", ctByte},
    {"TPR_KOD", btTYPPRE, "Typ předmětu řízení ( ISKN )", ctLong},
    {"DUL_KOD", btDUL, "Další údaje listin ( ISKN )", ctText},
    {"TYPBUD_KOD", btTYPBUD, "Typ budovy ( ISKN )", ctByte},
    {"CASOBCE_KOD", btCASOBC, "Část obce ( ISKN )", ctLong},
    {"MAPLIST_KOD", btMAPLIS, "Označení mapového listu ( ISKN )", ctText},
    {"ZPVYBU_KOD", btZPVYBU, "Způsob využití budovy ( ISKN )", ctWord},
    {"TYPJED_KOD", btTYPJED, "Typ jednotky ( ISKN )", ctByte},
    {"ZPVYJE_KOD", btZPVYJE, "Způsob využití jednotky ( ISKN )", ctWord},
};

const QString TypParcelyTable = QStringLiteral("TYP_PARCELY");
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// The selected parcels are redrawn in their window after so many objects.
constexpr int RedrawStep = 40;

// Case does not matter. The result points into the static table and must not be freed; null means
// that the field has no row here. A name such as X_CHAROS_KOD finds the CHAROS_KOD row, while
// X_TPR_KOD finds none.
const TSpecialChoice* FindChoice(const QString& FieldName)
{
    const QString upper = FieldName.toUpper();
    for (const TSpecialChoice& c : SpecialChoices) {
        const QString field = QLatin1String(c.Field);
        if (upper == field)
            return &c;
        // Columns of other tables that hold these codes under a longer name.
        if ((c.Block == btCHAROS || c.Block == btDUL) && upper.contains(field))
            return &c;
    }
    return nullptr;
}

// Gives the code the exact integer width of its choice. A larger value wraps silently: 300 as
// ctByte becomes 44. An invalid variant becomes 0, or an empty text for ctText.
QVariant TypedCode(const QVariant& Code, TCodeType Type)
{
    switch (Type) {
    case ctByte:
        return QVariant::fromValue(quint8(Code.toUInt()));
    case ctWord:
        return QVariant::fromValue(quint16(Code.toUInt()));
    case ctLong:
        return QVariant::fromValue(quint32(Code.toUInt()));
    case ctText:
        break;
    }
    return QVariant(Code.toString());
}

// Accepts null, because the scope guard in SelectSpecial may run before either table has been
// opened.
void Release(const IidaTablePtr& Table)
{
    if (Table)
        Table->Close();
}

// Null when there is no map, no GUI or no window manager; callers then draw nothing.
IMapWindowsPtr Windows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

// Erasing and normal drawing have canvases of their own, and all other modes share the plain one.
TObjectCanvas CanvasOf(TDrawMode Mode)
{
    return Mode == dmErase ? ocErase : Mode == dmNormal ? ocIdentifiable : ocPlain;
}

} // namespace

// ---------------------------------------------------------------- the special selection

// Walks the marks from their first row: each row's code into Value and its
// name into the description; stops at a row that cannot be read.
static void CollectSpecialCodes(IidaTable& Target, TCodeType Type, QVariantList& Value, QString& Description)
{
    // The code tables name their columns differently, so KOD is preferred with ID as the fallback,
    // and likewise for the name column below.
    const int codeField = Target.FieldIndex(QStringLiteral("KOD")) >= 0 ? Target.FieldIndex(QStringLiteral("KOD"))
                                                                         : Target.FieldIndex(QStringLiteral("ID"));
    const int nameField = Target.FieldIndex(QStringLiteral("NAZEV")) >= 0
                              ? Target.FieldIndex(QStringLiteral("NAZEV"))
                              : Target.FieldIndex(QStringLiteral("OZNACENI_MAPOVEHO_LISTU"));
    if (codeField < 0 && nameField < 0)
        return;
    // The rows are then read in primary key order, which fixes the order of both the codes and the
    // names.
    Target.ActivatePrimaryIndex();
    const int count = Target.GetRecordCount();
    if (count <= 0)
        return;
    Target.First();
    iskn::ReadWhole(Target, count, [&](const void* Rec) {
        Value << TypedCode(codeField >= 0 ? Target.GetTrueValue(Rec, codeField) : QVariant(), Type);
        // The comma goes in front of each name but the first, so two rows named A and B give "A,B"
        // with no trailing comma.
        if (!Description.isEmpty())
            Description += u',';
        if (nameField >= 0)
            Description += Target.GetTrueValue(Rec, nameField).toString();
    });
}

// Answers with a list of typed codes in Value and their names in FCbkDesc. Cadastral areas have a
// dialog of their own; other fields are browsed in a source table while the marked rows go to a
// target table of the same structure. On false, Value is invalid and the description empty.
bool TLayerPar::SelectSpecial(const QString& FieldName, QVariant& Value)
{
    // Both results are reset before any return, so a failed choice cannot leave the previous one
    // behind.
    FCbkDesc.clear();
    Value = QVariant();
    const QString upper = FieldName.toUpper();
    if (upper == QLatin1String("KATUZE_KOD") || upper == QLatin1String("KATUZE_KOD_PUV")) {
        tKatuzeRecs areas;
        if (!SelectKatuzes(areas))
            return false;
        QVariantList codes;
        for (const tKatuze& k : areas) {
            codes << QVariant::fromValue(quint32(k.Kod));
            if (!FCbkDesc.isEmpty())
                FCbkDesc += u',';
            FCbkDesc += k.Nazev;
        }
        Value = codes;
        return true;
    }
    // The parcel types have no row in SpecialChoices; they are asked for by table name and filled
    // from a list in code.
    const TSpecialChoice* choice = FindChoice(FieldName);
    const bool parcelTypes = upper == TypParcelyTable;
    if (!choice && !parcelTypes)
        return false;

    const std::shared_ptr<IidaManager> manager = Map ? Map->GetIda() : nullptr;
    if (!manager)
        return false;
    const QString session = manager->GetDefaultSession();
    const QString database = IsknDatabaseName();
    const IidaSessionPtr s = manager->GetSession(session);
    const IidaDatabasePtr db = s ? s->DatabaseOpen(database) : nullptr;
    if (!db)
        return false;
    const TidaTableOpenOptions temporary{ooInMemory, ooCanCreate, ooTemporary};

    IidaTablePtr source;
    IidaTablePtr target;
    // Set up before the tables are opened and holding references, so it sees whichever of the two
    // exist at the time of leaving. The target is closed before the source.
    const auto release = qScopeGuard([&] {
        Release(target);
        Release(source);
    });
    TWizardFields columns;
    QString blockName;
    QString caption;
    TCodeType type = ctByte;
    if (parcelTypes) {
        blockName = TypParcelyTable;
        caption = QStringLiteral("Typ parcely ( ISKN )");
        const TidaFields fields = GetIsknTableFieldsByName(TypParcelyTable, true);
        const TidaIndices indexes = GetIsknTableIndexesByName(TypParcelyTable);
        source = manager->TableOpen(session, database,
                                    db->GetUniqueTableName(QStringLiteral("<") + TypParcelyTable, QStringLiteral(">")),
                                    QString(), fields, indexes, TidaTableInfo(), temporary, nullptr, nullptr);
        if (!source)
            return false;
        QMap<uint8_t, QString> kinds;
        tIsknCodebook::GetTypParcelyLst(kinds);
        // One buffer serves all rows. RecordNull clears it before each, so no value of the
        // previous row is carried over.
        std::vector<char> rec(size_t(source->GetRecordSize()), 0);
        for (auto i = kinds.cbegin(); i != kinds.cend(); ++i) {
            source->RecordNull(rec.data());
            source->SetValue(rec.data(), QStringLiteral("KOD"), int(i.key()));
            source->SetValue(rec.data(), QStringLiteral("NAZEV"), i.value());
            if (!source->RecordWrite(rec.data()))
                return false;
        }
        // The _MULTI suffix keeps the name of the mark table apart from that of the source, which
        // is temporary in this branch too.
        target = manager->TableOpen(
            session, database,
            db->GetUniqueTableName(QStringLiteral("<") + TypParcelyTable + QStringLiteral("_MULTI"), QStringLiteral(">")),
            QString(), fields, indexes, TidaTableInfo(), temporary, nullptr, nullptr);
        columns = GetColumnsFromTable(*source);
    } else {
        blockName = BlockTypeToStr(choice->Block);
        caption = QString::fromUtf8(choice->Caption);
        type = choice->Type;
        TidaFields fields;
        TidaIndices indexes;
        if (choice->Block == btTYPRAV) {
            // The stored legal-relation types differ by exchange format:
            // browse them with the fields the stored table can serve.
            const IidaTablePtr plain = OpenIsknTable(btTYPRAV, 0, false);
            if (!plain)
                return false;
            const TidaFields all = GetIsknFields(btTYPRAV, IsknLongListVersion);
            // The last argument is the index of the last field, not the count: 10 fields pass 9.
            // The column calls below follow the same rule.
            const TidaFields existing = GetExistingFields(*plain, all, int(all.size()) - 1);
            // This table was opened just to see which fields it holds. It is outside the scope
            // guard, so it must be closed here, before the table is opened again with the select
            // field.
            plain->Close();
            source = manager->TableOpen(session, database, blockName, QString(), AddSelectField(existing),
                                        GetIsknIndexes(btTYPRAV), TidaTableInfo(), {ooTestFields, ooTestIndices},
                                        nullptr, nullptr);
            if (!source)
                return false;
            // Taken from the opened table rather than from the definition, so that the target
            // matches the fields which were really found.
            fields = source->GetFieldList();
            indexes = source->GetIndexList();
        } else {
            source = OpenIsknTable(choice->Block, TVersion(), 0, true,
                                   TidaTableOpenOptions{ooTestType, ooTestFields, ooTestIndices});
            if (!source)
                return false;
            fields = GetIsknTableFields(choice->Block, true);
            indexes = GetIsknIndexes(choice->Block);
        }
        target = manager->TableOpen(session, database,
                                    db->GetUniqueTableName(QStringLiteral("<") + blockName, QStringLiteral(">")),
                                    QString(), fields, indexes, TidaTableInfo(), temporary, nullptr, nullptr);
        const TWizardFields defined = GetIsknColumns(choice->Block);
        // A table without defined columns shows those derived from its own fields.
        columns = defined.isEmpty() ? GetColumnsFromTable(*source)
                                    : GetColumnsForTable(*source, defined, int(defined.size()) - 1);
    }
    // The target of either branch is checked here; an open that failed leaves through the guard,
    // which still closes the source.
    if (!source || !target)
        return false;
    // The select column must be there for marking, but must not appear twice when the table's own
    // columns already bring it, in whatever case.
    bool hasSelect = false;
    for (const TWizardField& c : columns)
        hasSelect = hasSelect || c.Name.compare(SelectColumn().Name, Qt::CaseInsensitive) == 0;
    if (!hasSelect)
        columns = AddSelectColumn(columns, int(columns.size()) - 1);
    // Built from the block name, so each code table has a browser name of its own.
    const QString browserName = LayerTypeSigns[ltPar] + QStringLiteral("_") + blockName + QStringLiteral("_MULTI");
    // When the browser returns false, Value is still invalid and the marks are discarded with the
    // target.
    if (!TbrwMulti::MultiSelect(source, target, columns, browserName, QString(), caption))
        return false;
    QVariantList codes;
    CollectSpecialCodes(*target, type, codes, FCbkDesc);
    // An accepted choice without marks gives an empty list and true, which differs from the
    // invalid value left on false.
    Value = codes;
    return true;
}

// Returns the names left by the latest SelectSpecial whatever the arguments are, so ask for them
// before the next choice is made.
QString TLayerPar::SpecialDescription(const QString& FieldName, const QVariant& Value)
{
    (void)FieldName, (void)Value;
    return FCbkDesc;
}

// ---------------------------------------------------------------- selected parcels

void TLayerPar::SetDisplaySeleObj(const std::shared_ptr<IGrfObject>& aObj)
{
    const auto area = std::dynamic_pointer_cast<IObjArea>(aObj);
    const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
    const IPileAttribSeleCfgPtr sele = cfg ? cfg->GetSele() : nullptr;
    // Anything but an area of kind 3 keeps its own look, as does every object when there is no
    // selection configuration.
    if (!area || aObj->GetIdt().Kind != 3 || !sele)
        return;
    area->SetOutlineMode(dmStandard);
    area->SetOutlineDashStyle(sele->GetLineStyle());
    area->SetOutlineWidth(sele->GetLineWidth());
    area->SetOutlineColor(sele->GetLineColor());
    area->SetOutlineOpacity(sele->GetLineOpacity());
    // With filling off the mode is set to none explicitly, so a fill the object brought along does
    // not show through.
    if (sele->GetFillingUse()) {
        area->SetFillingMode(dmStandard);
        area->SetFillingHatchStyle(sele->GetFillingStyle());
        area->SetFillingHatchSize(sele->GetFillingSize());
        area->SetFillingHatchAngle(sele->GetFillingAngle());
        area->SetFillingFgColor(sele->GetFillingFgColor());
        area->SetFillingFgOpacity(sele->GetFillingFgOpacity());
        area->SetFillingBgColor(sele->GetFillingBgColor());
        area->SetFillingBgOpacity(sele->GetFillingBgOpacity());
    } else
        area->SetFillingMode(dmNone);
}

// Both switches must be on for the window: that of the layer itself and that of the parcel
// selection.
bool TLayerPar::SeleDrawnIn(TWinID Win)
{
    const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
    const ILayerConfigPtr layerCfg = Cfg();
    return cfg && layerCfg && layerCfg->GetDraw(Win) && cfg->GetPlotSeleAreaDraw(Win);
}

// Refresh is true for a single parcel, which should appear at once, and false in DrawSelePlots,
// which redraws in batches.
void TLayerPar::DrawSeleObject(IMapWindow& Window, const IGrfObjectPtr& Obj, TDrawMode Mode, bool Refresh)
{
    const ILayerConfigPtr cfg = Cfg();
    // The callback holds its own shared pointer, so the object lives as long as the window keeps
    // the callback.
    Window.DrawObject([Obj, Mode](IMapCanvas& MC) { Obj->Draw(MC, Mode); }, CanvasOf(Mode),
                      cfg ? cfg->GetRenderQuality() : lrqCommon, Refresh);
}

// Draws one parcel in each window that shows the selection and has the parcel in view.
void TLayerPar::DrawSelePlot(int32_t aNumber, TDrawMode Mode)
{
    const IMapWindowsPtr windows = Windows();
    if (!windows)
        return;
    IGrfObjectPtr obj;
    bool read = false;
    for (int id = 0; id < WinIDCount; ++id) {
        const IMapWindowPtr window = windows->GetWindow(TWinID(id));
        if (!window || !SeleDrawnIn(TWinID(id)))
            continue;
        // The object is read when the first suitable window turns up and reused for the others.
        // The flag is separate from obj so that the read happens once at most, and not at all when
        // no window needs it.
        if (!read) {
            read = true;
            obj = GetObject(tSelectPlotFile::PlotIdt(aNumber));
        }
        if (!obj)
            return;
        const IMapProjectionPtr projection = window->GetProjection();
        // A parcel outside this window's view may still be visible in the next one, hence continue
        // and not return.
        if (!projection || !RectIntersect(obj->Rect(0), projection->BoundingRect()))
            continue;
        SetDisplaySeleObj(obj);
        DrawSeleObject(*window, obj, Mode, true);
    }
}

// Translates the record's ID into the parcel number; an unknown ID or a missing selection file
// draws nothing.
void TLayerPar::DrawSelePlot(const QString& ID, TDrawMode Mode)
{
    tSelectPlotRec rec;
    if (FSelePlotFile && FSelePlotFile->ReadRecord(ID, rec))
        DrawSelePlot(rec.SelPlot.Number, Mode);
}

// Draws the whole selection window by window, reading the file anew for each with that window's
// bounding rectangle. An error or an abort in one window ends the drawing for the remaining ones.
void TLayerPar::DrawSelePlots(TDrawMode Mode)
{
    const IMapWindowsPtr windows = Windows();
    if (!windows || !FSelePlotFile)
        return;
    const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr;
    for (int id = 0; id < WinIDCount; ++id) {
        const IMapWindowPtr window = windows->GetWindow(TWinID(id));
        if (!window || !SeleDrawnIn(TWinID(id)))
            continue;
        const IMapProjectionPtr projection = window->GetProjection();
        if (!projection)
            continue;
        if (process) {
            // Window numbers shown to the user start at 1, so id 0 is announced as 1. The Start
            // made here is matched by the Stop after the read.
            process->Start(QStringLiteral("Kreslení - okno č. ") + QString::number(id + 1));
            process->StartLayer(QStringLiteral("Kresba selektovaných parcel"));
        }
        QCoreApplication::processEvents();
        int drawn = 0;
        TReadResult result = lrError;
        // An exception becomes an ordinary error result, so the final redraw and the Stop of the
        // process still run.
        try {
            result = FSelePlotFile->ReadObjectsRect(
                [&](const IGrfObjectPtr& Obj, void*, bool& Stop) {
                    if (!Obj)
                        return;
                    SetDisplaySeleObj(Obj);
                    DrawSeleObject(*window, Obj, Mode, false);
                    if (process) {
                        process->Increment(1);
                        // Checked after each parcel; Stop asks the reader to end early.
                        if (process->Aborted()) {
                            Stop = true;
                            return;
                        }
                    }
                    // With 100 parcels the window is redrawn after 40 and 80, and the last 20
                    // appear with the redraw after the read.
                    if (++drawn % RedrawStep == 0) {
                        window->RedrawSelect();
                        window->FocusWindow();
                    }
                },
                nullptr, projection->BoundingRect());
        } catch (...) {
            result = lrError;
        }
        // A read ended through Stop may still report lrOK. Turning it into lrAbort keeps the next
        // window from starting, and it has to be asked before the process is stopped.
        if (result == lrOK && process && process->Aborted())
            result = lrAbort;
        window->RedrawSelect();
        window->FocusWindow();
        if (process)
            process->Stop();
        if (result != lrOK)
            break;
    }
}

// Collects the selected parcels, styled like the drawn selection, into a new group. The group is
// not null even on failure: without a selection, after an error or after an interruption it is
// empty.
std::shared_ptr<IObjGroup> TLayerPar::GetPlotSeleGroup(TProgressMode Progress, const QString& ProgressCaption)
{
    const auto group = NewMapObject<tObjGroup>();
    group->SetLayerType(ltPar);
    const int count = FSelePlotFile ? FSelePlotFile->Count() : 0;
    if (count <= 0)
        return group;
    ProgressInit(Progress, count, ProgressCaption, AbortQuestion);
    // Placed right after ProgressInit, so each start of the progress is closed on every way out,
    // including an exception from the read.
    const auto done = qScopeGuard([] { ProgressDone(); });
    // Kept apart from the read's result, which need not tell that the user stopped it.
    bool interrupted = false;
    const TReadResult result = FSelePlotFile->ReadObjectsRect(
        [&](const IGrfObjectPtr& Obj, void*, bool& Stop) {
            if (!Obj)
                return;
            SetDisplaySeleObj(Obj);
            group->ObjectAdd(Obj);
            ProgressIncrement(1);
            if (ProgressInterrupted()) {
                interrupted = true;
                Stop = true;
            }
        },
        nullptr, TMapRectF());
    // All or nothing: a partly filled group would pass for the complete selection.
    if (result != lrOK || interrupted)
        group->SetObjects({});
    return group;
}

void TLayerPar::LocalizeSelePlots(TProgressMode Progress, const QString& ProgressCaption)
{
    // Without any selected parcel it ends silently; the message below is for a selection that
    // yielded no objects.
    if (!FSelePlotFile || FSelePlotFile->Count() <= 0)
        return;
    const std::shared_ptr<IObjGroup> group = GetPlotSeleGroup(Progress, ProgressCaption);
    if (!group || group->GetObjectCount() == 0) {
        MessageInfo(QStringLiteral("Grafický popis parcel nebyl nalezen !"));
        return;
    }
    QCoreApplication::processEvents();
    // Without a map or a localization manager the collected group is simply dropped.
    if (const ILocalizationMgrPtr localization = Map ? Map->GetLocalization() : nullptr)
        localization->Localize(QStringLiteral("grafický popis parcel"), group);
}
