/*
 * Draws, identifies and finds the tracks of the active video manager and opens the browsers of its
 * sections and managers. A read goes through ReadTracks, which sets up one TVidExecutive for it;
 * every row then reaches RecExecute, where LoadVideoObject prepares a reused point or line and
 * TreatVideoObject draws it or adds a copy to the results. The layer keeps the track file open for
 * as long as the active manager's name stays the same, while the section table is opened anew for
 * each use. The filter text left by the section browser is taken over when that browser closes and
 * is applied by the next read.
 */
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/layers/ScaleRange.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/video/BrVidMgrRec.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"

#include <QScopeGuard>
#include <cmath>
#include <numbers>

namespace {

const QString TrackSuffix = QStringLiteral("_OBJ");
// SetFilterVideoLap reads the filter from the section "Browser\LapVid", which ends in this same
// name; change the two together.
const QString LapBrowserName = QStringLiteral("LapVid");
constexpr int LapBrowserOptions = 27;

// Empty when there is no map or no such service.
QString videoDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltVid) : QString();
}

constexpr auto drawingReport = &AddToDrawingReport;

// The section a track record stands for: a road section (junctions as
// absolute values) when either store value is negative.
tVidLap lapOf(int32_t Store1, int32_t Store2, TLayerType& Layer)
{
    // One negative value is enough, as a junction 0 cannot carry a sign. So -12 and -34 give the
    // road section 12, 34, while 12 and 34 give the street section of the same numbers.
    if (Store1 < 0 || Store2 < 0) {
        Layer = ltRdn;
        return tVidLap{std::abs(Store1), std::abs(Store2)};
    }
    Layer = ltStn;
    return tVidLap{Store1, Store2};
}

using layerscale::InScaleRange;

} // namespace

// ---- the executive ------------------------------------------------------------------------

TVidExecutive::TVidExecutive(const ILayerVidCfgPtr& Cfg, const QString& Filter)
    : TCommExecutive(ltVid, 0), FCfg(Cfg), FltLap(Filter)
{
    const tVideoAttribute attribute = FCfg ? FCfg->GetVideoAttribute() : tVideoAttribute();
    // The object every record of the style is drawn with.
    FCurrent = GetObj(attribute.Style == vsPoint ? 1 : 2);
    // The section table serves only the filter. Without one FVidLap stays null, which the code
    // below reads as "take every track".
    if (FltLap.isEmpty() || !FCfg || FCfg->GetActVidMgrName().isEmpty())
        return;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    TIdaError error;
    FVidLap = TVidFile::Open(ida->GetSession(ida->GetDefaultSession()), videoDatabase(), FCfg->GetActVidMgrName(),
                             QString(), error, false);
    // A filter the table does not accept drops the table, so the read goes on unfiltered instead
    // of failing.
    if (FVidLap && !FVidLap->FilterApply(FltLap))
        FVidLap.reset();
}

// Kinds count from 1, here 1 for the point and 2 for the line. Each object is made at its first
// use and then serves all rows, so whoever loads it must clear it first and whoever keeps it must
// copy it. A kind out of range gives null.
IGrfObjectPtr TVidExecutive::GetObj(uint8_t Kind)
{
    if (Kind < 1 || Kind > FObj.size())
        return nullptr;
    IGrfObjectPtr& slot = FObj[Kind - 1];
    if (!slot) {
        slot = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
        if (slot)
            slot->SetLayerType(ltVid);
    }
    return slot;
}

// Needs FVidLap, which the callers check. A null direction asks for a video of the section in
// either direction.
bool TVidExecutive::HasLap(const TGrfFileRec& Data, const tVideoDirect* Direction) const
{
    TLayerType layer = ltStn;
    const tVidLap lap = lapOf(Data.Store1, Data.Store2, layer);
    return Direction ? FVidLap->ExistLap(lap, layer, *Direction) : FVidLap->ExistLap(lap, layer);
}

void TVidExecutive::LoadVideoObject(const TGrfFileRec& Data)
{
    // Emptied first, so that an early return leaves no object and RecExecute passes the row over.
    FCurrent.reset();
    FVidPar = tCookiePar();
    const tVideoAttribute attribute = FCfg ? FCfg->GetVideoAttribute() : tVideoAttribute();
    IGrfObjectPtr loaded;
    std::shared_ptr<IObjLine> line;
    if (attribute.Style == vsPoint) {
        FCurrent = GetObj(1);
        FCurrent->Clear();
        // The point style still needs the track's line, to find the place and angle of the marks;
        // it is a line of its own for this row, not the shared one.
        line = std::dynamic_pointer_cast<IObjLine>(CreateMapObjectByKind(2));
        loaded = line;
    } else {
        // For lines the filter drops the whole track here; for points it decides mark by mark
        // further down.
        if (FVidLap && attribute.AcceptFilter && !HasLap(Data, nullptr))
            return;
        FVidPar.MakeOut = {true, true};
        FCurrent = GetObj(2);
        FCurrent->Clear();
        loaded = FCurrent;
        line = std::dynamic_pointer_cast<IObjLine>(FCurrent);
    }
    if (!loaded || !line)
        return;
    QString problem;
    // A failed load goes into the drawing report under the track's identifier and does not stop
    // the row.
    if (!loaded->LoadFromData(Data, problem))
        drawingReport(FTrackTableName + QStringLiteral(": ") + GrfIdtToStr(Data.Idt) + QLatin1Char(' ') + problem);
    FCurrent->SetLayerType(ltVid);
    FCurrent->SetLabelDraw(false);

    // HasLap takes a pointer so that null can mean either direction; an enumerator has no address,
    // hence the two constants.
    const tVideoDirect back = vdBack, forward = vdForward;
    if (const auto point = std::dynamic_pointer_cast<IObjPoint>(FCurrent)) {
        // Cut to the canvas before the middle is taken, so the mark sits on the visible part of a
        // long track and not somewhere outside the view.
        const IMapCanvas* canvas = MapCanvas();
        if (canvas && canvas->Projection())
            ClipVideoLine(*line, canvas->Projection()->BoundingRect());
        // Gets the distance along the line at which the middle lies; the angle below is read at
        // that same distance.
        double half = 0;
        TMapCoordF middle;
        VideoLineMiddle(*line, half, middle);
        point->SetOrigin(middle);
        point->SetDefLink(VideoLinkName);
        // The setting counts from 0 and the definitions from 1, so a stored 0 draws definition 1.
        point->SetDefNumber(attribute.PointAtr.DefNumber + 1);
        point->SetXZoom(attribute.PointAtr.XZoom);
        point->SetYZoom(attribute.PointAtr.YZoom);
        // The mark stands for the track: identified, it names its section.
        point->SetIdt(line->GetIdt());
        point->SetStore1(line->GetStore1());
        point->SetStore2(line->GetStore2());
        FVidPar.Dirs = TrackVideoDirects(*line);
        const tVideoDirects& dirs = FVidPar.Dirs;
        // With a filter, a direction noted on the track gets its mark only if a video in that
        // direction passes. A track with no direction noted gets the back mark, with or without a
        // filter, so that it still shows on the map.
        if (FVidLap) {
            FVidPar.MakeOut[vdBack] =
                dirs.Contains(vdBack) ? HasLap(Data, &back) : dirs.IsEmpty();
            FVidPar.MakeOut[vdForward] = dirs.Contains(vdForward) && HasLap(Data, &forward);
        } else {
            FVidPar.MakeOut[vdForward] = dirs.Contains(vdForward);
            FVidPar.MakeOut[vdBack] = dirs.Contains(vdBack) || dirs.IsEmpty();
        }
        // A line without elements has no angle, so 0 stands in and its coordinates are not asked
        // for.
        const float angle =
            line->GetElementCount() > 0 ? PolylineAngleAt(line->GetElementCoords(0), half) : 0.0f;
        // The marks are turned a quarter to either side of the line: at angle 0 the back mark gets
        // minus a half of pi and the forward mark plus a half, so they face opposite ways.
        const float quarter = float(std::numbers::pi / 2);
        if (FVidPar.MakeOut[vdBack])
            FVidPar.RotBack = angle - quarter;
        if (FVidPar.MakeOut[vdForward])
            FVidPar.RotFor = angle + quarter;
        // What follows is for the line style only.
        return;
    }
    line->SetLineMode(dmStandard);
    const tVideoLineAtr& atr = attribute.LineAtr;
    line->SetLineDashStyle(atr.LineDashStyle);
    line->SetLineWidth(atr.LineWidth);
    line->SetLineColor(atr.LineColor);
    line->SetLineOpacity(atr.LineOpacity);
    // The caps stand for the directions, the start cap for back and the end cap for forward. Each
    // is set only if the track has the direction and, under a filter, a video in it passes.
    // Nothing here takes a cap off again; that is left to the clearing and loading above.
    FVidPar.MakeOut = {false, false};
    if (atr.LineDrawCap) {
        FVidPar.Dirs = TrackVideoDirects(*line);
        if (FVidPar.Dirs.Contains(vdBack) && (!FVidLap || HasLap(Data, &back))) {
            line->SetLineStartCap(atr.LineStartCap);
            line->SetLineStartCapZoom(atr.LineStartCapZoom);
            line->SetLineStartCapShift(atr.LineStartCapShift);
            FVidPar.MakeOut[vdBack] = true;
        }
        if (FVidPar.Dirs.Contains(vdForward) && (!FVidLap || HasLap(Data, &forward))) {
            line->SetLineEndCap(atr.LineEndCap);
            line->SetLineEndCapZoom(atr.LineEndCapZoom);
            line->SetLineEndCapShift(atr.LineEndCapShift);
            FVidPar.MakeOut[vdForward] = true;
        }
    }
}

// Direction matters only when a point is identified. Otherwise both marks are drawn, and a line is
// drawn whole in any case.
void TVidExecutive::DrawVideoObject(TTarget Target, tVideoDirect Direction)
{
    IMapCanvas* canvas = MapCanvas();
    if (!canvas || !FCurrent)
        return;
    const TDrawMode mode = Target == twIdent ? dmIdent : Target == twPrint ? dmPrint : dmNormal;
    if (const auto point = std::dynamic_pointer_cast<IObjPoint>(FCurrent)) {
        // One point object draws both marks, so its direction text and rotation are set just
        // before each drawing. In identification only the asked mark is drawn, and the copy taken
        // after a hit carries that mark's text: "2" for back, "1" for forward.
        const auto mark = [&](tVideoDirect Mark, const char* Stored, float Rotation) {
            if ((Target != twIdent || Direction == Mark) && FVidPar.MakeOut[Mark]) {
                point->SetAppData(VideoDirectAppData, QString::fromLatin1(Stored));
                point->SetRotation(Rotation);
                point->Draw(*canvas, DrawCfg(), mode);
            }
        };
        mark(vdBack, "2", FVidPar.RotBack);
        mark(vdForward, "1", FVidPar.RotFor);
    } else if (FCurrent->GetKind() == 2) {
        FCurrent->Draw(*canvas, DrawCfg(), mode);
    }
}

void TVidExecutive::TreatVideoObject()
{
    const TTarget target = TargetId().Target;
    switch (target) {
    case twPaint:
    case twPrint:
        // The direction passed here has no effect, as these two targets draw both marks.
        DrawVideoObject(target, vdBack);
        break;
    case twIdent: {
        IMapCanvas* canvas = MapCanvas();
        if (!canvas)
            break;
        // Each direction is drawn and tested on its own, so that a hit tells which mark was met.
        // The loop ends at the first hit, which keeps a track from being added twice; this counts
        // above all for lines, drawn alike in both rounds.
        for (const tVideoDirect direction : {vdBack, vdForward}) {
            DrawVideoObject(twIdent, direction);
            if (canvas->TestIdent(Rect())) {
                // A copy, because the next row loads into the same object.
                AddObject(FCurrent->Duplicate());
                break;
            }
        }
        break;
    }
    case twFind: {
        const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
        // Without the localization service the limit is the one a default-made manager gives.
        const int32_t most = location ? location->GetFindTextMax() : ILocalizationMgr().GetFindTextMax();
        // Rows beyond the limit are still read and counted, but not added.
        if (FFound < most) {
            AddObject(FCurrent->Duplicate());
            ++FFound;
        }
        break;
    }
    case twPreview:
        break;
    }
}

void TVidExecutive::RecExecute(const TGrfFileRec& Data)
{
    // An exception costs only its own row: it is logged and the read goes on with the next one.
    try {
        LoadVideoObject(Data);
        if (FCurrent)
            TreatVideoObject();
    } catch (const std::exception& e) {
        // The row may have failed before an object was chosen; the kind then comes from the
        // record's identifier.
        WriteLogLineFmt(mtErr, QStringLiteral("TDrawExcecutive.InternalTreatProc: Object drawing failed (%s, %s)"),
                        {GrfKindNames[FCurrent ? FCurrent->GetKind() : Data.Idt.Kind], LayerExceptionText(e)});
    }
    // Stands after the handler, so rows that failed or were filtered out count as well.
    CountRecord();
}

// ---- the layer ------------------------------------------------------------------------------

void TLayerVID::Activate()
{
    // Comes before the test for a user interface, since a map without windows needs the
    // definitions too, for instance for the palette.
    FVidDef = TGrfFile::PublicAttach(ltVid, videoDatabase(), VideoDefTableName, QString());
    if (!Map || !Map->GetGUI())
        return;
    const QString caller = QStringLiteral("TLayerVID.Activate");
    // A piece that is not in the program is left out without a word.
    const auto run = [&caller](const QString& Class, QVariantMap Params) {
        // The registration is tested first, so a class that is not there is not run and simply
        // gives false.
        return IsClassRegistered(Class) && RunClassCreator(Class, Params, caller);
    };
    run(ActionModuleClass, {});
    run(ModeClass, {{QStringLiteral("Mode"), int(omVideo)}});
    // Warns only when the viewer is registered but cannot be made, be it by false or by an
    // exception; the activation goes on either way.
    if (IsClassRegistered(ViewerClass)) {
        bool made = false;
        try {
            made = run(ViewerClass, {});
        } catch (const std::exception&) {
            made = false;
        }
        if (!made)
            MessageWarning(QStringLiteral(
                "Windows media player není zřejmě instalován.<br>Vrstva videopasportu nebude pracovat správně."));
    }
    run(IdentFrameClass, {{QStringLiteral("LayerType"), int(ltVid)}});
}

void TLayerVID::Deactivate()
{
    // The base class shuts down first, while the layer's files are still open.
    TLayerComm::Deactivate();
    CloseAndNil(FVidObj);
    CloseAndNil(FVidDef);
}

// The open file is matched by name: with manager "M1" active, "M1_OBJ" is handed out again,
// whatever its letter case. Another manager closes it and opens its own. The result is null when
// no manager is active or the file does not open; no message is shown, so callers must check.
std::shared_ptr<IVidObjFile> TLayerVID::GetTrackFile()
{
    const ILayerVidCfgPtr cfg = GetVidCfg();
    const QString manager = cfg ? cfg->GetActVidMgrName() : QString();
    if (FVidObj && !manager.isEmpty() && AnsiSameText(FVidObj->GetTableName(), QString(manager + TrackSuffix)))
        return FVidObj;
    CloseAndNil(FVidObj);
    if (manager.isEmpty())
        return nullptr;
    TIdaError error;
    FVidObj = TVidObjFile::Open(videoDatabase(), manager + TrackSuffix, false, error);
    return FVidObj;
}

bool TLayerVID::ActiveVideoMgr()
{
    const ILayerVidCfgPtr cfg = GetVidCfg();
    return cfg && !cfg->GetActVidMgrName().isEmpty();
}

void TLayerVID::DeactiveVideoMgr()
{
    // The configured name stays, so the next GetTrackFile opens the file again if a manager is
    // still set.
    CloseAndNil(FVidObj);
}

// Null when no manager is active, its track file does not open or the object is not in it.
std::shared_ptr<IGrfObject> TLayerVID::GetVidObj(const TGrfIdt& Idt)
{
    if (!ActiveVideoMgr())
        return nullptr;
    const IVidObjFilePtr track = GetTrackFile();
    if (!track)
        return nullptr;
    const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(track->ObjectRead(Idt));
    if (obj)
        obj->SetLayerType(ltVid);
    return obj;
}

IVidFilePtr TLayerVID::OpenLapTable(const QString& Manager, bool ShowError)
{
    const ILayerVidCfgPtr cfg = GetVidCfg();
    // An empty name stands for the active manager.
    const QString manager = Manager.isEmpty() && cfg ? cfg->GetActVidMgrName() : Manager;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    TIdaError error;
    IVidFilePtr table;
    if (ida && !manager.isEmpty())
        table = TVidFile::Open(ida->GetSession(ida->GetDefaultSession()), videoDatabase(), manager, QString(), error,
                               false);
    else
        error.Number = idaTblUnknown;
    // If no opening was even tried, for want of a name or a database manager, the error number put
    // in above gives the message its reason.
    if (!table && ShowError)
        MessageOpenError(LapCaption, videoDatabase(), manager, error);
    return table;
}

void TLayerVID::VidLapRead(const tVidLap& Lap, TLayerType Layer, bool WithBlobs, const QString& Filter,
                           tVidFileRecs& Recs, const tVideoDirects& Dirs)
{
    // Emptied first, so a table that does not open leaves an empty list and not the caller's old
    // records.
    Recs.clear();
    if (const IVidFilePtr table = OpenLapTable(QString(), false))
        table->RecordsRead(Lap, Layer, Dirs, Recs, Filter, WithBlobs);
}

void TLayerVID::ShowVideoLap(const QString& MgrName, bool AllowView)
{
    const IVidFilePtr table = OpenLapTable(MgrName, true);
    if (!table)
        return;
    QVariantMap params{{QStringLiteral("Mode"), QStringLiteral("Execute")},
                       {QStringLiteral("Caption"), LapCaption},
                       {QStringLiteral("BrowserName"), LapBrowserName},
                       {QStringLiteral("Options"), LapBrowserOptions},
                       {QStringLiteral("AllowView"), AllowView},
                       {QStringLiteral("Database"), table->GetDatabaseName()},
                       {QStringLiteral("Table"), table->GetTableName()}};
    if (IsClassRegistered(LapBrowserClass) &&
        RunClassCreator(LapBrowserClass, params, QStringLiteral("TLayerVID.ShowVideoLap"))) {
        // The browser puts the chosen track into the map it was called with. An identifier equal
        // to the default one means nothing was chosen, and the map view stays where it is.
        const TGrfIdt idt = StrToGrfIdt(params.value(QStringLiteral("Idt")).toString());
        if (!(idt == TGrfIdt()))
            if (const IGrfObjectPtr obj = GetVidObj(idt))
                if (const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr)
                    location->Localize(obj);
    }
    // The user may have changed the filter in the browser, so it is read again whatever was chosen
    // there.
    SetFilterVideoLap();
}

void TLayerVID::ShowVideoMgr()
{
    QVariantMap params{{QStringLiteral("Mode"), QStringLiteral("Execute")}};
    if (IsClassRegistered(MgrBrowserClass))
        RunClassCreator(MgrBrowserClass, params, QStringLiteral("TLayerVID.ShowVideoMgr"));
}

bool TLayerVID::SelectVideoMgr(tVidMgrRec& Rec)
{
    QVariantMap params{{QStringLiteral("Mode"), QStringLiteral("Select")},
                       {QStringLiteral("VidMgrName"), Rec.VidMgrName}};
    // When the browser is missing or returns false, the caller's record stays as it was.
    if (!IsClassRegistered(MgrBrowserClass) ||
        !RunClassCreator(MgrBrowserClass, params, QStringLiteral("TLayerVID.SelectVideoMgr")))
        return false;
    // From here on the record is overwritten; a value the browser did not supply becomes empty or
    // 0, and an empty name makes the result false.
    Rec.VidMgrName = params.value(QStringLiteral("VidMgrName")).toString();
    Rec.CreationDate = params.value(QStringLiteral("CreationDate")).toDouble();
    Rec.Description = params.value(QStringLiteral("Description")).toString();
    Rec.RecordCount = params.value(QStringLiteral("RecordCount")).toInt();
    return !Rec.VidMgrName.isEmpty();
}

void TLayerVID::SetFilterVideoLap()
{
    // Cleared first, so that each early return below means no filter.
    FilterLap.clear();
    const ILayerVidCfgPtr cfg = GetVidCfg();
    const ICfgMgrPtr cfgMgr = Map ? Map->GetCfg() : nullptr;
    const IMapCfgStoragePtr storage = cfgMgr ? cfgMgr->GetDyn() : nullptr;
    // The stored text counts only while the layer's settings accept the filter; the executive then
    // gets an empty one and reads every track.
    if (!cfg || !cfg->GetVideoAttribute().AcceptFilter || !storage)
        return;
    // No stored document: no filter. (The element name the store would make
    // for a missing key is none that XML allows.)
    const QString section = QStringLiteral("Browser\\LapVid"), key = QStringLiteral("FilterData");
    if (!storage->KeyExists(section, key))
        return;
    const IXmlDocumentPtr doc = storage->ReadXml(section, key, key);
    // The filter is the root element's "Ida" value; without a document or a root the text stays
    // empty.
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    if (root)
        FilterLap = root->ReadStr(QStringLiteral("Ida"), 0, QString());
}

bool TLayerVID::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    GrfObj.reset();
    const IVidFilePtr table = OpenLapTable(QString(), true);
    if (!table)
        return false;
    // Set up once the table is open, so the filter is read again on every way out from here,
    // exceptions included.
    const auto refresh = qScopeGuard([this] { SetFilterVideoLap(); });
    QVariantMap params{{QStringLiteral("Mode"), QStringLiteral("Select")},
                       {QStringLiteral("Caption"), LapCaption},
                       {QStringLiteral("BrowserName"), LapBrowserName},
                       {QStringLiteral("Options"), LapBrowserOptions},
                       {QStringLiteral("Database"), table->GetDatabaseName()},
                       {QStringLiteral("Table"), table->GetTableName()}};
    QStringList idts;
    if (IsClassRegistered(LapBrowserClass) &&
        RunClassCreator(LapBrowserClass, params, QStringLiteral("TLayerVID.Browser")))
        idts = params.value(QStringLiteral("Idts")).toStringList();
    ProgressInit(pmProgress, int(idts.size()), QStringLiteral("Hledání objektů videopasportu"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    {
        // The inner block ends the progress before the warning below can appear.
        const auto done = qScopeGuard([] { ProgressDone(); });
        for (const QString& text : idts) {
            if (ProgressInterrupted())
                break;
            // The first track found becomes the result, and the first element of each later one is
            // added to its line: three tracks chosen give one object to show them all. The result
            // keeps the identifier of the first.
            if (const IGrfObjectPtr obj = GetVidObj(StrToGrfIdt(text))) {
                if (!GrfObj) {
                    GrfObj = obj;
                } else {
                    const auto result = std::dynamic_pointer_cast<IObjLine>(GrfObj);
                    const auto more = std::dynamic_pointer_cast<IObjLine>(obj);
                    if (result && more && more->GetElementCount() > 0)
                        result->ElementAdd(more->GetElementCoords(0));
                }
            }
            ProgressIncrement(1);
        }
    }
    // An empty choice also ends here, as does a break-off before the first track was found.
    if (!GrfObj) {
        MessageWarning(QStringLiteral("Grafický objekt videopasportu nebyl nalezen !"));
        return false;
    }
    return true;
}

// The sign marks a road: -12 and -34 give "silniční úsek: 12.34", while 12 and 34 give "uliční
// úsek: 12.34".
QString TLayerVID::TrackName(int32_t Store1, int32_t Store2)
{
    if (Store1 < 0 && Store2 < 0)
        return Format(QStringLiteral("silniční úsek: %d.%d"), {std::abs(Store1), std::abs(Store2)});
    return Format(QStringLiteral("uliční úsek: %d.%d"), {Store1, Store2});
}

QString TLayerVID::ObjectName(const IMapObject& MapObject)
{
    // An object that is not a graphic one has no section values, and its name is empty.
    const auto* obj = dynamic_cast<const IGrfObject*>(&MapObject);
    return obj ? TrackName(obj->GetStore1(), obj->GetStore2()) : QString();
}

QString TLayerVID::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    // Uses the track file only if it is already open and does not open it for a name; otherwise
    // the base class names the object.
    if (FVidObj)
        if (const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(FVidObj->ObjectRead(aIdt)))
            return ObjectName(*obj);
    return TLayerComm::ObjectName(TableName, aIdt);
}

TPalette TLayerVID::DrawPalette(const QString& TableName)
{
    (void)TableName;
    // The definition file is there only after Activate; without it, or without a palette object in
    // it, the palette is empty.
    if (!FVidDef)
        return {};
    const auto palette = std::dynamic_pointer_cast<IObjPalette>(FVidDef->ObjectRead(TGrfIdt::Make(130, 0, 0, 0)));
    return palette ? palette->GetPalette() : TPalette();
}

void TLayerVID::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    if (!Rights)
        return;
    // The two lists run side by side: each level of the key has its shown name at the same place
    // in the second list.
    Rights->RegisterRight({QStringLiteral("Tools"), QStringLiteral("Vid"), QStringLiteral("EditCalibration")},
                          sgAdministrators,
                          {QStringLiteral("Nástroje"), QStringLiteral("Videopasport"),
                           QStringLiteral("Editace kalibračních bodů")});
    Rights->RegisterRight({QStringLiteral("Tools"), QStringLiteral("Vid"), QStringLiteral("EraseCalibration")},
                          sgAdministrators,
                          {QStringLiteral("Nástroje"), QStringLiteral("Videopasport"),
                           QStringLiteral("Zrušení kalibrace videa")});
}

bool TLayerVID::InScale(const ILayerVidCfgPtr& Cfg, IMapCanvas& MapCanvas) const
{
    // A canvas without a projection counts as out of scale. ReadTracks relies on this when it
    // later uses the projection unchecked.
    const IMapProjectionPtr projection = MapCanvas.Projection();
    return projection && InScaleRange(Cfg->GetScaleRange(), projection->Scale());
}

TReadResult TLayerVID::ReadTracks(TTargetID TargetId, IMapCanvas& MapCanvas, const TMapRectF* Rect,
                                  IMapObjects* Objects)
{
    const ILayerVidCfgPtr cfg = GetVidCfg();
    const bool identify = TargetId.Target == twIdent;
    // A layer that is switched off for the window or out of its scale range has nothing to show,
    // which is success; only a missing track file or data source is an error. The configuration is
    // tested first, as the other tests use it.
    if (!cfg || !(identify ? cfg->GetIdent(TargetId.WinID) : cfg->GetDraw(TargetId.WinID)) || !InScale(cfg, MapCanvas))
        return lrOK;
    const IVidObjFilePtr track = GetTrackFile();
    const IidaDataSourcePtr source = track ? track->GetDataSource() : nullptr;
    if (!track || !source)
        return lrError;
    // Made anew for each read, so it starts with the current style and filter and with nothing
    // found yet.
    TVidExecutive executive(cfg, FilterLap);
    executive.SetMapCanvas(&MapCanvas);
    executive.SetTargetId(TargetId);
    executive.SetTrackTableName(track->GetTableName());
    if (Rect)
        executive.SetRect(*Rect);
    // The executive appends to the caller's list, which it does not own.
    if (Objects)
        executive.SetObjects(IMapObjectsPtr(std::shared_ptr<void>(), Objects));
    TGrfDrawCfg drawCfg;
    cfg->GetDrawCfg(QString(), track->GetFullName(), drawCfg);
    executive.SetDrawCfg(drawCfg);
    // Rows are picked by the canvas's extent, not by the identified rectangle, which serves only
    // the hit test. Drawing runs forward, so later tracks cover earlier ones; identification runs
    // backward and thus meets the topmost track first.
    return track->ReadRecordsRect(pmNone, QString(), {2}, {1}, roLevel, MapCanvas.Projection()->BoundingRect(),
                                  QString(), Spread, identify ? rdBackward : rdForward, executive.RowReader(*source));
}

TReadResult TLayerVID::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    return ReadTracks(TTargetID{Target, WinID}, MapCanvas, nullptr, nullptr);
}

TReadResult TLayerVID::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    // What the read itself answers is not the identification's result; a
    // track file that is not there is.
    const TReadResult result = ReadTracks(TTargetID{twIdent, WinID}, MapCanvas, &Rect, &Objects);
    // ReadTracks also gives its error for a missing data source, so the track file is asked for
    // once more to tell the two cases apart.
    return result == lrError && !GetTrackFile() ? lrError : lrOK;
}

void RegisterLayerVidClass()
{
    // Hands over a way to make the layer, not a layer: each call of the function gives a new one.
    RegisterLayerClass(ltVid, [] { return std::make_shared<TLayerVID>(); });
}
