/*
 * Draws, identifies, browses and manages the files attached to the reference layer. Draw and Ident
 * share ReadFile, which applies one file's configuration to a TRefExecutive and lets it handle the
 * records; they differ in the order of files and records. The localisation menu is built from the
 * file list, and each action's number leads its handler back to a file or to one of its links. The
 * handlers open FBrwGrfFile for the time of one browse. Selection sets are kept per file in
 * FSeleRefFiles, and a set with entries takes precedence over the single record picked in the
 * browser.
 */
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/layers/ScaleRange.h"

#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/grf/GrfFileInfoReport.h"
#include "kernel/layers/reference/ExternalDbFile.h"
#include "kernel/layers/reference/RefBrw.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/Asc.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QObject>
#include <QScopeGuard>
#include <QTimer>

// When set, this function is called in place of TRefBrw::Select. It must keep the same contract:
// fill the record buffer of the arguments and return true only when a choice was made.
std::function<bool(const TRefBrowseArgs& Args)> TLayerRef::SelectBrowser;
// When set, this function is called in place of the class creator, but only after the user's right
// to the import was checked.
std::function<bool(const QString& ClassName, const QString& Caption)> TLayerRef::RunImportDialog;

namespace {

constexpr uint8_t LevelsKind = 128;
constexpr uint8_t DbLinkKind = 137;
constexpr uint8_t GroupKind = 8;
// Packs two indexes into one action number: file 2 with link 5 gives 2 * 1000 + 5 = 2005, and 2005
// / 1000 = 2 and 2005 % 1000 = 5 give them back. This needs link indexes below 1000.
constexpr int LinkTagBase = 1000;
// The identifier of a file's levels definition.
const TGrfIdt LevelsIdt{LevelsKind, 0, 0, 0};

using layerscale::InScaleRange;

constexpr auto drawingReport = &AddToDrawingReport;

// A finished text as a message: never read as a format.
void warning(const QString& Text) { MessageWarning(Text); }

bool hasRight(const QString& Name)
{
    // A missing map, administration service or rights manager counts as no right, so the guarded
    // action is refused rather than allowed.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Name);
}

std::shared_ptr<IidaManager> ida() { return Map ? Map->GetIda() : nullptr; }

QString defaultSession()
{
    const std::shared_ptr<IidaManager> m = ida();
    return m ? m->GetDefaultSession() : QString();
}

IGRFCachePtr grfCache() { return Map ? Map->GetGRFCache() : nullptr; }

IObjLinkTablePtr dbLinks(const TIdaFullName& Table)
{
    // Null stands for no cache, no definition or a definition of another type. The callers treat
    // these alike, as a file without links.
    const IGRFCachePtr cache = grfCache();
    return cache ? std::dynamic_pointer_cast<IObjLinkTable>(
                       cache->CreateDefinition(ltRef, Table, DbLinkKind, 0, 0, false))
                 : nullptr;
}

void setPreviewDefinition(const TIdaFullName& Table)
{
    // The preview definition belongs to the shared cache and outlives the call, so each caller
    // pairs this with clearPreviewDefinition through a scope guard.
    if (const IGRFCachePtr cache = grfCache())
        cache->SetPreviewDef(cache->CreateDefinition(ltRef, Table, LevelsKind, 0, 0, false));
}

void clearPreviewDefinition()
{
    if (const IGRFCachePtr cache = grfCache())
        cache->SetPreviewDef(nullptr);
}

// The graphic-file columns a reference browser shows: all but the sample
// and the lock.
TWizardFields browserColumns()
{
    TWizardFields columns = TGrfFile::WizardFields();
    for (TWizardField& w : columns)
        if (w.Name == QStringLiteral("Sample") || w.Name == QStringLiteral("Lock"))
            w.Visible = wvNever;
    return columns;
}

TGrfIdt recordIdt(IidaDataSource& Source, const void* Rec)
{
    // Columns are found by name, so this works for a graphic file and for an external database
    // alike, as long as the source has these four. The casts bring kind and level to the widths
    // TGrfIdt uses.
    return TGrfIdt::Make(uint8_t(Source.GetTrueValue(Rec, QStringLiteral("Kind")).toUInt()),
                         uint16_t(Source.GetTrueValue(Rec, QStringLiteral("Level")).toUInt()),
                         Source.GetTrueValue(Rec, QStringLiteral("Specif")).toInt(),
                         Source.GetTrueValue(Rec, QStringLiteral("Number")).toInt());
}

// Whether Table is a graphic file of its own (read without a password or
// with the one given).
bool isGraphicFile(const QString& Database, const QString& Table, const QString& Password)
{
    const std::shared_ptr<IidaManager> m = ida();
    // Any missing link in the chain of manager, session and database ends in false, as does a
    // table whose information cannot be read either way.
    const IidaSessionPtr session = m ? m->GetSession(m->GetDefaultSession()) : nullptr;
    const IidaDatabasePtr db = session ? session->DatabaseOpen(Database) : nullptr;
    if (!db)
        return false;
    TidaTableInfo info;
    return (db->TableInfo(Table, QString(), info) || db->TableInfo(Table, Password, info)) &&
           info.FileType == ftGrf;
}

bool runBrowser(const TRefBrowseArgs& Args)
{
    return TLayerRef::SelectBrowser ? TLayerRef::SelectBrowser(Args) : TRefBrw::Select(Args);
}

// The texts are filled in by a single arg call with four values, which replaces the places in one
// pass, so a "%1" inside a file name is not taken for a place of its own.
const QString OpenFailed = QStringLiteral(
    "<B>Nepodařilo se otevřít %1 ...</B><BR>Databáze: <I>%2</I><BR>Soubor: <I>%3</I><BR>Popis chyby: <I>%4</I>");
const QString RefFileWhat = QStringLiteral("referenční grafický soubor");
const QString ExtDbWhat = QStringLiteral("externí databáze");

} // namespace

// FActions exists from the start, so it can serve as parent and connection context before the menu
// is first built.
TLayerRef::TLayerRef() : TLayerComm(ltRef), FActions(std::make_unique<QObject>()) {}

TLayerRef::~TLayerRef() = default;

ILayerConfigPtr TLayerRef::CreateLayerConfig() { return TLayerConfig::Create<TLayerRefCfg>(); }

// Null when there is no configuration or it is of another type. Methods here test the result
// before they use it.
std::shared_ptr<ILayerRefCfg> TLayerRef::GetCfg() { return std::dynamic_pointer_cast<ILayerRefCfg>(Cfg()); }

// ---- activation ---------------------------------------------------------------------------------

void TLayerRef::Activate()
{
    QVariantMap frame{{QStringLiteral("LayerType"), int(ltRef)}};
    RunClassCreator(QStringLiteral("TRefIdentFrame"), frame, QStringLiteral("TLayerRef.Activate"));
    QVariantMap actions;
    RunClassCreator(QStringLiteral("TLayerRefActions"), actions, QStringLiteral("TLayerRef.Activate"));
    // The localisation menu gets its reference entries once the login has
    // placed the menu's items and loaded the attached files.
    const std::weak_ptr<TLayerComm> self = weak_from_this();
    // The zero timer runs once control is back in the event loop. The layer may be gone by then,
    // so the callback holds a weak pointer and does nothing if it cannot be locked.
    QTimer::singleShot(0, [self] {
        if (const auto layer = std::dynamic_pointer_cast<TLayerRef>(self.lock()))
            layer->UpdateLocalizationActions();
    });
}

void TLayerRef::Deactivate()
{
    // The entries are emptied but stay in the list as nulls. GetSeleRefFile steps over them and
    // PruneSeleRefFiles removes them.
    for (ISelectFilePtr& set : FSeleRefFiles)
        set.reset();
    if (const auto cfg = GetCfg())
        cfg->Deactivate();
}

// ---- drawing and identification -------------------------------------------------------------------

void TLayerRef::LoadRecord(TRefExecutive& Executive, TTargetID TargetId, const TGrfFileRec& Data,
                           IGrfObjectPtr& Obj)
{
    // A kind outside 1 to 9 has no reusable object: reported like a record
    // that does not load, and skipped.
    if (!Executive.LoadSlot(Data, Obj))
        return;
    // The slot's object is reused from record to record, so the layer, table and labels are set
    // again each time; otherwise values from an earlier file or level could remain.
    Obj->SetLayerType(ltRef);
    Obj->SetTable(Executive.DrawCfg().Table);

    Obj->SetLabelDraw(Executive.LevelLabels(Data.Idt.Level, TargetId.WinID));
}

TReadResult TLayerRef::ReadFile(TRefExecutive& Executive, ILayerRefCfg& Cfg, int Index, TWinID WinID,
                                double Scale, bool Identify, const TMapRectF& Rect)
{
    const IGrfFileCfgPtr fileCfg = Cfg.GetFileCfg(Index);
    // Set before the tests, so the executive does not keep the configuration of the previous file
    // when this one is skipped.
    Executive.SetCfg(fileCfg);
    // The null test stands first because the later ones dereference the configuration. A file that
    // is unused, switched off in this window or out of its scale range is skipped as a normal
    // result, not an error.
    if (!fileCfg || !Cfg.GetFileUse(Index) || !(Identify ? fileCfg->GetIdent(WinID) : fileCfg->GetDraw(WinID)) ||
        !InScaleRange(fileCfg->GetScaleRange(), Scale))
        return lrOK;
    TGrfDrawCfg drawCfg;
    Cfg.GetDrawCfg(QString(), fileCfg->GetTable(), drawCfg);
    Executive.SetDrawCfg(drawCfg);
    // Drawing and identification have separate level and kind sequences, so a level can be visible
    // in a window and still not be identifiable.
    const TGrfSequenceType sequence = Identify ? stIdent : stDraw;
    const TWordDynArray levels = fileCfg->GetLevelSequence(sequence, WinID);
    const TGrfKinds kinds = fileCfg->GetKindSequence(sequence, WinID);
    const QString filter = Executive.ExpiryFilter();
    IMapCanvas* canvas = Executive.MapCanvas();
    // Without a canvas the label range does not count.
    Executive.ResetLabels(fileCfg->GetLabelDraw(WinID) &&
                          (!canvas || !canvas->Projection() ||
                           InScaleRange(fileCfg->GetLabelScaleRange(), canvas->Projection()->Scale())));
    // Vertices are marked only while drawing, and only on a canvas that also implements
    // IMapCanvasWindow. For any other canvas the cast gives null and the marking is left out.
    auto* window = Identify ? nullptr : dynamic_cast<IMapCanvasWindow*>(canvas);
    if (window) {
        const TGrfVerticesCfgRec vertices = fileCfg->GetVertices();
        if (fileCfg->GetVerticesDraw(WinID) && InScaleRange(vertices.ScaleRange, Scale)) {
            // Without a palette in the drawing configuration an empty one is used, so the colour
            // lookup still gets a valid argument.
            const TPalette palette = drawCfg.Palette ? drawCfg.Palette->GetPalette() : TPalette();
            window->VerticesBegin(vertices.Symbol, vertices.Size,
                                  PaletteIndexToColor(*canvas, palette, vertices.Color, vertices.Opacity));
        }
    }
    // Runs on every way out, including the early return for a file that cannot be opened, so
    // vertex marking does not carry over into the next file.
    const auto end = qScopeGuard([window] {
        if (window)
            window->VerticesEnd();
    });
    const QString tableName = fileCfg->GetTableName();
    const IGrfFilePtr reader = Cfg.GetFileReadCache(Index);
    const IidaDataSourcePtr source = reader ? reader->GetDataSource() : nullptr;
    // Failures go to the drawing report instead of a message box, as this can happen for several
    // files in one redraw. The reader's own error text is used when there is a reader.
    if (!reader || !source) {
        drawingReport(tableName + QStringLiteral(": ") +
                      (reader ? reader->GetLastErrorStr() : QStringLiteral("soubor nelze otevřít")));
        return lrError;
    }
    const IMapProjectionPtr projection = canvas ? canvas->Projection() : nullptr;
    // The configured spread is converted at the current projection. Without a projection there is
    // nothing to convert by, and a default spread is passed.
    const TMapSpread spread = projection ? SpreadToMapUnits(fileCfg->GetSpread(), *projection) : TMapSpread();
    // Drawing reads forward, so later records cover earlier ones. Identification reads backward
    // and therefore meets the covering record first.
    const TReadResult result =
        reader->ReadRecordsRect(pmNone, QString(), kinds, levels, fileCfg->GetReadingOrder(), Rect, filter, spread,
                                Identify ? rdBackward : rdForward, Executive.RowReader(*source));
    if (result == lrError)
        drawingReport(tableName + QStringLiteral(": ") + reader->GetLastErrorStr());
    return result;
}

TReadResult TLayerRef::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    // A layer that is switched off or outside its scale range has nothing to draw, which is a
    // success. The null tests come first because the rest of the condition relies on them.
    if (!cfg || !projection || !cfg->GetDraw(WinID) || !InScaleRange(cfg->GetScaleRange(), projection->Scale()))
        return lrOK;
    const double scale = projection->Scale();
    TRefExecutive executive;
    executive.SetMapCanvas(&MapCanvas);
    executive.SetTargetId(TTargetID{Target, WinID});
    // The callback gets the executive as its base type. The downcast holds because the only sender
    // it is attached to is the TRefExecutive created above.
    executive.SetOnLoadData([this](TCommExecutive& Sender, TTargetID TargetId, const TGrfFileRec& Data,
                                   IGrfObjectPtr& Obj) {
        LoadRecord(static_cast<TRefExecutive&>(Sender), TargetId, Data, Obj);
    });
    TReadResult result = lrOK;
    // Only an abort ends the loop. A file that fails has already been reported by ReadFile, and
    // the remaining files are still drawn.
    for (const int index : cfg->GetWindowFileOrder(WinID)) {
        result = ReadFile(executive, *cfg, index, WinID, scale, false, projection->BoundingRect());
        if (result == lrAbort)
            break;
    }
    return result;
}

TReadResult TLayerRef::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!cfg || !projection || !cfg->GetIdent(WinID) || !InScaleRange(cfg->GetScaleRange(), projection->Scale()))
        return lrOK;
    const double scale = projection->Scale();
    TRefExecutive executive;
    executive.SetMapCanvas(&MapCanvas);
    executive.SetTargetId(TTargetID{twIdent, WinID});
    executive.SetRect(Rect);
    // The executive appends to the caller's list, which it does not own.
    executive.SetObjects(IMapObjectsPtr(std::shared_ptr<void>(), &Objects));
    executive.SetOnLoadData([this](TCommExecutive& Sender, TTargetID TargetId, const TGrfFileRec& Data,
                                   IGrfObjectPtr& Obj) {
        LoadRecord(static_cast<TRefExecutive&>(Sender), TargetId, Data, Obj);
    });
    // The database is asked for the bounds of the search area, while the executive keeps the area
    // itself through SetRect.
    const TMapRectF readRect = GetRectBounds(Rect);
    const TIntegerDynArray order = cfg->GetWindowFileOrder(WinID);
    TReadResult result = lrOK;
    // Files are visited against the drawing order: files drawn as 0, 1, 2 are searched as 2, 1, 0,
    // so objects of the file drawn last enter the list first.
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        result = ReadFile(executive, *cfg, *it, WinID, scale, true, readRect);
        if (result == lrAbort)
            break;
    }
    return result;
}

bool TLayerRef::IsIdent(TWinID WinID, const TSnapInfo& Info)
{
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    if (!cfg || !cfg->GetIdent(WinID))
        return false;
    // The layer, the file, the object's kind and its level must all allow identification in this
    // window. One refusal is enough for false, and a table without a configuration is refused too.
    const IGrfFileCfgPtr file = cfg->GetFileCfg(cfg->GetFileIndex(Info.TableName));
    return file && file->GetIdent(WinID) && file->GetKindIdent(Info.Idt.Kind, WinID) &&
           file->GetLevelCfg(Info.Idt.Level, WinID, lcIdent);
}

// ---- browsing --------------------------------------------------------------------------------------

IGrfObjectPtr TLayerRef::SelectedGroup(const QString& TableName, const QString& Password)
{
    // Asks for an existing set without creating one, so a look at the selection does not leave an
    // empty set behind.
    const ISelectFilePtr set = GetSeleRefFile(TableName, Password, false);
    if (!set || set->Count() == 0)
        return nullptr;
    const auto group = std::dynamic_pointer_cast<IObjGroup>(CreateMapObjectByKind(GroupKind));
    if (!group)
        return nullptr;
    group->SetLayerType(ltRef);
    group->SetTable(MakeIdaFullName(TLayerRefCfg::LayerDatabase(), TableName, Password));
    // Entries that yield no object are passed over. If none yields one, the group stays empty and
    // the result is null, the same as for no selection.
    set->ReadObjects(pmNone, QString(), QString(), [&group](const IGrfObjectPtr& Obj) {
        if (Obj) {
            Obj->SetLayerType(ltRef);
            group->ObjectAdd(Obj);
        }
    });
    return group->GetObjectCount() > 0 ? IGrfObjectPtr(group) : nullptr;
}

bool TLayerRef::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    // Callers must open FBrwGrfFile first. The two outcomes are separate: false means nothing was
    // chosen or could be shown, while true with a null GrfObj means a record was chosen but its
    // object could not be read.
    GrfObj.reset();
    if (!FBrwGrfFile)
        return false;
    const IidaDataSourcePtr source = FBrwGrfFile->GetDataSource();
    if (!source)
        return false;
    const TIdaFullName table = FBrwGrfFile->GetFullName();
    setPreviewDefinition(table);
    const auto reset = qScopeGuard([] { clearPreviewDefinition(); });
    // The browser writes the chosen record into this buffer through the raw pointer in the
    // arguments, so it must be as long as the source's record and stay alive and unresized until
    // recordIdt has read it.
    QByteArray record(source->GetRecordSize(), '\0');
    TRefBrowseArgs args{source,
                        browserColumns(),
                        record.data(),
                        table.Password,
                        table.TableName,
                        QStringLiteral("Referenční soubor %1").arg(table.TableName),
                        LayerTypeSigns[ltRef] + QLatin1Char('\\') + table.TableName};
    if (!runBrowser(args))
        return false;
    // A non-empty selection wins over the current row: with three rows marked the result is a
    // group of their objects, and the row under the cursor is not read by itself.
    if (IGrfObjectPtr group = SelectedGroup(table.TableName, table.Password)) {
        GrfObj = group;
        return true;
    }
    GrfObj = std::dynamic_pointer_cast<IGrfObject>(FBrwGrfFile->ObjectRead(recordIdt(*source, record.constData())));
    return true;
}

void TLayerRef::ShowOpenError(const QString& What, const QString& Database, const QString& Table,
                              const TIdaError& Error)
{
    MessageError(OpenFailed.arg(What, Database, Table, IdaErrorToStr(Error)));
}

void TLayerRef::localize(const IGrfObjectPtr& Obj, const QString& Caption)
{
    const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
    if (!location)
        return;
    // An empty caption selects the overload without one instead of passing an empty text on.
    if (Caption.isEmpty())
        location->Localize(Obj);
    else
        location->Localize(Caption, Obj);
}

void TLayerRef::LocalizeFileExecute(QAction* Action)
{
    // The number is the file's index in the configuration; a negative one stands for no file.
    if (!Action || Action->data().toInt() < 0)
        return;
    if (IMapMainMenu* menu = MapMainMenu())
        menu->SetActiveFind(Action);
    // Releases the browsed file on every return below. Browser reads FBrwGrfFile as shared state,
    // so it is valid only between the opening here and the end of this handler.
    const auto clear = qScopeGuard([this] { FBrwGrfFile.reset(); });
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    const IGrfFileCfgPtr file = cfg ? cfg->GetFileCfg(Action->data().toInt()) : nullptr;
    if (!file)
        return;
    TIdaError error;
    FBrwGrfFile = TGrfFile::PublicOpen(ltRef, file->GetDatabaseName(), file->GetTableName(), file->GetPassword(), error);
    if (!FBrwGrfFile) {
        ShowOpenError(RefFileWhat, file->GetDatabaseName(), file->GetTableName(), error);
        return;
    }
    IGrfObjectPtr found;
    if (!Browser(found))
        return;
    if (found)
        localize(found, QString());
    else
        warning(QStringLiteral("Grafický objekt nenalezen!"));
}

void TLayerRef::LocalizeDbExecute(QAction* Action)
{
    if (!Action)
        return;
    if (IMapMainMenu* menu = MapMainMenu())
        menu->SetActiveFind(Action);
    const auto clear = qScopeGuard([this] { FBrwGrfFile.reset(); });
    // Splits into a file index and a link index by LinkTagBase, the reverse of what
    // UpdateLocalizationActions puts together.
    const int tag = Action->data().toInt();
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    const IGrfFileCfgPtr file = cfg ? cfg->GetFileCfg(tag / LinkTagBase) : nullptr;
    if (!file)
        return;
    const IObjLinkTablePtr links = dbLinks(file->GetTable());
    const int linkIndex = tag % LinkTagBase;
    // The links are read again at the click and may differ from those the menu was built from, so
    // the index is checked against the present count.
    if (!links || linkIndex >= links->GetLinkCount()) {
        MessageError(QStringLiteral("Chyba při čtení tabulky odkazů"));
        return;
    }
    const TLinkRow link = links->GetLinks(linkIndex);
    const QString database = file->GetDatabaseName();
    TIdaError error;
    // The link supplies the name and password of the external table, and the configuration
    // supplies those of the graphic file it belongs to.
    const IExternalDbFilePtr external = TExternalDbFile::Open(ltRef, database, error, link.Table.Password,
                                                              link.Table.TableName, file->GetPassword(),
                                                              file->GetTableName());
    if (!external) {
        ShowOpenError(ExtDbWhat, database, link.Table.TableName, error);
        return;
    }
    // The rows come from the external table but the objects from the graphic file, so both must be
    // open before browsing starts.
    FBrwGrfFile = TGrfFile::PublicOpen(ltRef, database, file->GetTableName(), file->GetPassword(), error);
    if (!FBrwGrfFile) {
        ShowOpenError(RefFileWhat, database, file->GetTableName(), error);
        return;
    }
    const IidaDataSourcePtr source = external->GetDataSource();
    if (!source)
        return;
    // The preview uses the levels of the graphic file, not of the external table being browsed.
    setPreviewDefinition(file->GetTable());
    const auto reset = qScopeGuard([] { clearPreviewDefinition(); });
    QByteArray record(source->GetRecordSize(), '\0');
    TRefBrowseArgs args{source,
                        external->GetWizards(),
                        record.data(),
                        file->GetPassword(),
                        file->GetTableName(),
                        QStringLiteral("Externí databáze %1").arg(link.Table.TableName),
                        LayerTypeSigns[ltRef] + QLatin1Char('\\') + link.Table.TableName};
    if (!runBrowser(args))
        return;
    const ISelectFilePtr set = GetSeleRefFile(file->GetTableName(), file->GetPassword(), false);
    // A non-empty selection decides the outcome alone. If none of its objects can be read, the
    // user gets a message and the single row is not tried instead.
    if (set && set->Count() > 0) {
        const IGrfObjectPtr group = SelectedGroup(file->GetTableName(), file->GetPassword());
        if (!group)
            MessageInfo(QStringLiteral("Grafický popis nebyl nalezen !"));
        else
            localize(group, QStringLiteral("grafický popis ref.souborů"));
        return;
    }
    // The external row carries the identifier of its object, which is looked up in the graphic
    // file opened above.
    if (const auto obj =
            std::dynamic_pointer_cast<IGrfObject>(FBrwGrfFile->ObjectRead(recordIdt(*source, record.constData()))))
        localize(obj, QString());
}

// ---- the localisation menu and the selection sets ----------------------------------------------------

void TLayerRef::UpdateLocalizationActions()
{
    // Each step down the menu may be missing. The menu is rebuilt only if both the layer's entry
    // and the configuration exist, but the selection sets are pruned in any case.
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr find = menu ? menu->GetItem(QStringLiteral("LocalizationMnu")) : nullptr;
    const IMapMenuItemPtr ref = find ? find->GetItem(LayerTypeSigns[ltRef]) : nullptr;
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    if (ref && cfg) {
        ref->Clear();
        // The entries of the files stand in for the layer's own search.
        ref->SetAction(nullptr);
        ref->SetCaption(LayerTypeCaptions[ltRef]);
        // The actions of the last build go with their items.
        FActions = std::make_unique<QObject>();
        const auto action = [this](const QString& Caption, int Tag, void (TLayerRef::*Handler)(QAction*)) {
            auto* a = new QAction(Caption, FActions.get());
            a->setData(Tag);
            // FActions is the context, so a connection ends with the actions. The layer owns
            // FActions, so the captured pointer to the layer does not outlive it.
            QObject::connect(a, &QAction::triggered, FActions.get(), [this, a, Handler] { (this->*Handler)(a); });
            return a;
        };
        // Unused files get no entry, so the action number is the index in the configuration and
        // not the position in the menu. With file 0 unused, the first entry carries 1.
        for (int i = 0; i < cfg->GetFileCount(); ++i) {
            if (!cfg->GetFileUse(i))
                continue;
            const IGrfFileCfgPtr file = cfg->GetFileCfg(i);
            const QString table = file->GetTableName();
            const IObjLinkTablePtr links = dbLinks(file->GetTable());
            const int count = links ? links->GetLinkCount() : 0;
            // A file without links becomes a plain entry. One with links becomes a submenu that
            // offers its own objects first, then a separator and one entry for each link.
            if (count == 0) {
                ref->Add(mikItem)->SetAction(action(table, i, &TLayerRef::LocalizeFileExecute));
                continue;
            }
            const IMapMenuItemPtr sub = ref->Add(mikItem);
            sub->SetCaption(table);
            sub->Add(mikItem)->SetAction(action(QStringLiteral("Grafické objekty"), i, &TLayerRef::LocalizeFileExecute));
            sub->Add(mikSeparator);
            for (int l = 0; l < count; ++l) {
                const QString name = links->GetLinks(l).Table.TableName;
                // Link 3 of file 1 gets 1 * 1000 + 3 = 1003, which LocalizeDbExecute takes apart
                // again.
                QAction* a = action(name, i * LinkTagBase + l, &TLayerRef::LocalizeDbExecute);
                a->setToolTip(QStringLiteral("Externí databáze %1").arg(name));
                a->setStatusTip(a->toolTip());
                sub->Add(mikItem)->SetAction(a);
            }
        }
        // The item stores this callback, so a shared pointer inside it would make the item keep
        // itself alive. The weak one avoids that cycle.
        const std::weak_ptr<IMapMenuItem> weakRef = ref;
        ref->SetOnVisible([weakRef] {
            const IMapMenuItemPtr r = weakRef.lock();
            return r && r->ItemCount() > 0;
        });
        // Called once, after all entries are in place.
        menu->Build();
    }
    PruneSeleRefFiles();
}

ISelectFilePtr TLayerRef::GetSeleRefFile(const QString& TableName, const QString& Password, bool Create)
{
    QString name = TableName;
    // Anything from "_DAT" on is cut, in upper or lower case, so "Roads_dat" and "Roads" lead to
    // the same selection set.
    const int cut = name.toUpper().indexOf(QStringLiteral("_DAT"));
    if (cut >= 0)
        name = name.left(cut);
    // Sets are matched by name without regard to case. The password plays no part in the search
    // and is used only when a new set is assigned.
    for (const ISelectFilePtr& set : FSeleRefFiles)
        if (set && SameText(set->GetGrfTableName(), name))
            return set;
    if (!Create)
        return nullptr;
    const ISelectFilePtr set = TSelectFile::Create();
    FSeleRefFiles.append(set);
    set->Assign(defaultSession(), TLayerRefCfg::LayerDatabase(), name, Password, true);
    return set;
}

void TLayerRef::PruneSeleRefFiles()
{
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    QList<ISelectFilePtr> kept;
    // Keeps the sets whose file is still in the configuration. Empty entries left by Deactivate go
    // as well, and without a configuration the list ends up empty.
    for (const ISelectFilePtr& set : FSeleRefFiles)
        if (set && cfg && cfg->GetFileIndex(set->GetGrfTableName()) >= 0)
            kept.append(set);
    FSeleRefFiles = kept;
}

// ---- the file list -------------------------------------------------------------------------------------

bool TLayerRef::FileExists(const QString& TableName)
{
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    return cfg && cfg->GetFileIndex(TableName) >= 0;
}

void TLayerRef::FileAdd(bool Use, const QString& TableName, const QString& Password)
{
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    if (!cfg)
        return;
    // A table can be attached only once, since the name is the key by which other methods find the
    // file. A second attempt warns and changes nothing.
    if (cfg->GetFileIndex(TableName) >= 0) {
        warning(QStringLiteral("Soubor ") + TableName + QStringLiteral(" už je připojen"));
        return;
    }
    cfg->FileAdd(Use, TableName, Password);
    // A levels definition cached under this name from earlier is dropped, so the next use reads it
    // from the file now attached. This comes before the display and the menu are refreshed.
    if (const IGRFCachePtr cache = grfCache())
        cache->DeleteDefinition(TLayerRefCfg::LayerDatabase(), TableName, LevelsKind, 0, 0);
    TTwLayerDisplay::Redefine();
    UpdateLocalizationActions();
}

void TLayerRef::FileUpdate(const QString& TableName)
{
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    if (!cfg)
        return;
    // The name is compared without regard to case. The refresh below runs even when no file
    // matched.
    for (int i = 0; i < cfg->GetFileCount(); ++i)
        if (const IGrfFileCfgPtr file = cfg->GetFileCfg(i); file && SameText(file->GetTableName(), TableName))
            file->Update();
    // Wider than in FileAdd, which drops a single definition: here everything in the cache is
    // emptied before the display is redefined.
    if (const IGRFCachePtr cache = grfCache())
        cache->EmptyCache();
    TTwLayerDisplay::Redefine();
    UpdateLocalizationActions();
}

QStringList TLayerRef::AttachedTables(const QString& TableName, const QString& Password)
{
    QStringList result;
    const std::shared_ptr<IidaManager> m = ida();
    if (!m)
        return result;
    const QString database = TLayerRefCfg::LayerDatabase();
    QStringList tables;
    m->TableList(m->GetDefaultSession(), database, tables);
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    // The underscore belongs to the prefix: for "Roads", "Roads_Doc" passes but "Roads2" does not.
    // The comparison is case-sensitive.
    const QString prefix = TableName + QLatin1Char('_');
    for (const QString& t : tables) {
        if (!t.startsWith(prefix, Qt::CaseSensitive))
            continue;
        // An older reference file or a graphic file may carry the name and
        // "_" at its front: it is a file of its own, not one of this file's
        // tables.
        if ((cfg && cfg->GetFileIndex(t) >= 0) || isGraphicFile(database, t, Password))
            continue;
        result.append(t);
    }
    return result;
}

void TLayerRef::FileDelete(const QString& TableName)
{
    // The right, the entry in the list and the table's existence are all checked before anything
    // is changed, so a refusal leaves the layer as it was.
    if (!hasRight(QStringLiteral("Tools\\Ref\\Delete"))) {
        warning(QStringLiteral("Nemáte oprávnění mazat referenční soubor!"));
        return;
    }
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    const int index = cfg ? cfg->GetFileIndex(TableName) : -1;
    if (index < 0) {
        warning(QStringLiteral("Referenční soubor ") + TableName +
                QStringLiteral(" není v tabulce připojených souborů!"));
        return;
    }
    const std::shared_ptr<IidaManager> m = ida();
    const QString database = TLayerRefCfg::LayerDatabase();
    if (!m || !m->TableExists(m->GetDefaultSession(), database, TableName)) {
        warning(QStringLiteral("Soubor ") + TableName + QStringLiteral(" neexistuje!"));
        return;
    }
    // Read while the entry still exists, because the next step removes it and AttachedTables needs
    // the password to recognise graphic files.
    const QString password = cfg->FilePassword(TableName);
    cfg->FileDelete(index);
    // The cache of definitions keeps the files it read open: the table
    // cannot go while it does.
    if (const IGRFCachePtr cache = grfCache())
        cache->Clear();
    // A failure here returns before the attached tables are touched, so they are not deleted while
    // their main file remains.
    if (!m->TableDelete(m->GetDefaultSession(), database, TableName)) {
        MessageError(QStringLiteral("Grafický soubor ") + TableName + QStringLiteral(" se nepodařilo odstranit!<br>") +
                     m->GetLastErrorText());
        return;
    }
    // The names are collected before the loop, which gives the progress bar its length and keeps
    // the deletions from disturbing the listing.
    const QStringList tables = AttachedTables(TableName, password);
    ProgressInit(pmProgress, int(tables.size()), QStringLiteral("Mazaní připojených tabulek k ") + TableName,
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    const auto done = qScopeGuard([] { ProgressDone(); });
    for (const QString& t : tables) {
        // An interruption stops before the next table; those already deleted stay deleted.
        if (ProgressInterrupted())
            break;
        // A table that cannot be deleted is reported and counted as done, and the loop goes on
        // with the next one.
        if (!m->TableDelete(m->GetDefaultSession(), database, t))
            ProgressError(t + QStringLiteral(" se nepodařilo odstranit!"));
        ProgressIncrement(1);
    }
}

void TLayerRef::FileInfo(const QString& TableName)
{
    const std::shared_ptr<ILayerRefCfg> cfg = GetCfg();
    // Information is given only for attached files, since the password comes from their
    // configuration.
    if (!cfg || cfg->GetFileIndex(TableName) < 0) {
        warning(QStringLiteral("Referenční soubor ") + TableName +
                QStringLiteral(" není v tabulce připojených referenčních souborů!"));
        return;
    }
    const QString database = TLayerRefCfg::LayerDatabase();
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::PublicOpen(ltRef, database, TableName, cfg->FilePassword(TableName), error);
    if (!file) {
        MessageError(QStringLiteral("Grafický soubor ") + TableName + QStringLiteral(" se nepodařilo otevřít!<br>") +
                     IdaErrorToStr(error));
        return;
    }
    // Closes the file on the way out for a missing levels record too. It stays open until the
    // report is complete, because the system information is read from it.
    const auto close = qScopeGuard([&] { file->Close(); });
    // Null both when the record is absent and when it holds an object of another type.
    const auto levels = std::dynamic_pointer_cast<IObjLevels>(file->ObjectRead(LevelsIdt));
    if (!levels) {
        MessageError(QStringLiteral("Grafický soubor ") + TableName + QStringLiteral(" neobsahuje vrstvy!"));
        return;
    }
    THtmlReport report(QStringLiteral("Informace o souboru ") + TableName);
    AddGrfFileInfo(report, database, TableName, *levels, file->GetSystemInfo());
    report.Show();
}

// ---- an object's records and documents -------------------------------------------------------------------

void TLayerRef::DbShow(const IGrfObjectPtr& GrfObj)
{
    if (!GrfObj)
        return;
    const TIdaFullName table = GrfObj->GetTable();
    const IObjLinkTablePtr links = dbLinks(table);
    bool ok = false;
    // The object may carry the index of the link to show. When the value is absent or not a
    // number, ok stays false and link 0 is used.
    const int index = GrfObj->GetAppData(QStringLiteral("ExtDbLinkIndex")).toInt(&ok);
    const QString link = GrfObj->GetTableExtDbLink(ok ? index : 0);
    // The link must be named by the object and known to the file's link table. Otherwise the
    // reason goes to the log and no window opens.
    if (!links || link.isEmpty() || links->LinkIndex(link) < 0) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerRef.DbShow: %s has no link %d"),
                        {GrfIdtToStr(GrfObj->GetIdt()), ok ? index : 0});
        return;
    }
    QString database = links->LinkDatabaseName(link);
    // A link that names no database refers to a table in the object's own database.
    if (database.isEmpty())
        database = table.DatabaseName;
    // The identifier travels as a list of four numbers in the fixed order kind, level, specif,
    // number, so the viewer must read it by position.
    const TGrfIdt idt = GrfObj->GetIdt();
    QVariantMap params{{QStringLiteral("Mode"), QStringLiteral("vmView")},
                       {QStringLiteral("MaskName"), QString()},
                       {QStringLiteral("Session"), defaultSession()},
                       {QStringLiteral("Database"), database},
                       {QStringLiteral("Table"), links->LinkTableName(link)},
                       {QStringLiteral("Password"), links->LinkPassword(link)},
                       {QStringLiteral("Idt"), QVariantList{int(idt.Kind), int(idt.Level), idt.Specif, idt.Number}},
                       {QStringLiteral("Caption"), QStringLiteral("Prohlížení databáze objektu ")}};
    RunClassCreator(QStringLiteral("TfrmMaskViewer"), params, QStringLiteral("TLayerRef.DbShow"));
}

void TLayerRef::DocumentsShow(const IGrfObjectPtr& GrfObj)
{
    if (!GrfObj)
        return;
    const TIdaFullName table = GrfObj->GetTable();
    // The documents are looked up in a table beside the graphic file: "Roads" leads to "Roads_Doc"
    // in the same database and with the same password. The first mask sets the lowest three bits,
    // 1 + 2 + 4 = 7, and 4095 sets the lowest twelve.
    ExecuteBrwDocumentLink(GrfObj->GetIdt(), table.DatabaseName, (1u << 0) | (1u << 1) | (1u << 2),
                           TDocumentTypesMask(4095), int(ltRef), false, table.Password,
                           table.TableName + QStringLiteral("_Doc"));
}

// ---- imports -----------------------------------------------------------------------------------------------

bool TLayerRef::Import(const char* Right, const char* ClassName, const QString& Caption, const QString& Refusal)
{
    // The last part of the right's name is the format, so "Shp" asks for "Tools\Ref\Import\Shp".
    // The test precedes both ways of running the dialog, and a refusal returns false without
    // opening it.
    if (!hasRight(QStringLiteral("Tools\\Ref\\Import\\") + QString::fromLatin1(Right))) {
        warning(Refusal);
        return false;
    }
    if (RunImportDialog)
        return RunImportDialog(QString::fromLatin1(ClassName), Caption);
    QVariantMap params{{QStringLiteral("Caption"), Caption}};
    return RunClassCreator(QString::fromLatin1(ClassName), params, QStringLiteral("TLayerRef.Import"));
}

bool TLayerRef::ImportFromDGN()
{
    return Import("Dgn", "TfrmImportDgnToRef", QStringLiteral("Import ze souboru formátu DGN"),
                  QStringLiteral("Nemáte oprávnění importovat z Dgn"));
}

bool TLayerRef::ImportFromGrf()
{
    return Import("Grf", "TfrmImportGrfToRef", QStringLiteral("Import grafiky ze souboru interního formátu"),
                  QStringLiteral("Nemáte oprávnění importovat z grafického souboru"));
}

bool TLayerRef::ImportFromShp()
{
    // The class name is looked up as text, so it must match TfrmImportShpToRef::ClassName exactly;
    // the compiler would not notice a difference.
    return Import("Shp", "TfrmImportShpToRef", QStringLiteral("Import ze souboru formátu Shapefile"),
                  QStringLiteral("Nemáte oprávnění importovat z formátu Shapefile"));
}

// ---- registration ------------------------------------------------------------------------------------------

void RegisterLayerRefClass()
{
    // The layer is created through make_shared because Activate calls weak_from_this, which gives
    // a usable pointer only for an object owned by a shared pointer.
    RegisterLayerClass(ltRef, [] { return std::make_shared<TLayerRef>(); });
}
