/*
 * Brings places on the map into view, starting from an object or a typed coordinate, and collects
 * objects by text from the layers. The coordinate searches build a cross with NewMarker and pass
 * it to Localize as if it were a found object. Localize first updates the remembered list, then
 * sets the view through ShowRect, repaints and starts the flashing; Draw puts the remembered list
 * over the map. FindText leaves that list and the view alone and returns a list of its own. FCfg
 * decides what is remembered, at which scale it is shown and which layers are searched, so
 * LoadConfiguration has to fill it first.
 */
#include "kernel/layers/localisation/LocalizationMgr.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

// The array length is fixed by lmAll, so a caption left out would still compile and leave an empty
// string at the end.
const std::array<QString, lmAll + 1> LocalizationMemoryNames = {
    QStringLiteral("žádné"), QStringLiteral("poslední"), QStringLiteral("z poslední vrstvy"),
    QStringLiteral("všechny")};

// Loading, saving and the settings page all walk this one list, so a layer type added here gets
// its key and its check box without further changes.
const std::array<TLayerType, 14> TextSearchLayers = {ltPar, ltAdr, ltStn, ltRdn, ltGrf, ltDst, ltCad,
                                                     ltWtr, ltGrn, ltLgt, ltSec, ltReg, ltTws, ltVlg};

namespace {

const QString KeyMemory = QStringLiteral("Memory");
const QString KeyScaleRange = QStringLiteral("ScaleRange");
const QString KeyFindLayers = QStringLiteral("FindLayers");
// Only a prefix: the sign of the layer type is appended, which gives each layer a key of its own.
const QString KeyFindLayer = QStringLiteral("FindLayer");
const QString KeyFindTextMax = QStringLiteral("FindTextMax");
// Used both when loading and on the settings page; the two have to agree, or the page would show
// another default than the one in force.
const TMapScaleRange ScaleRangeDefault{200, 0};
constexpr int32_t FindTextMaxDefault = 20;

// The last typed point, in the user's own store.
const QString CoordSection = QStringLiteral("Forms\\LocCoord");
const QString OutsideText = QStringLiteral("Souřadnice jsou mimo pracovní výřez");
const QString CoordPattern = QStringLiteral("[%s, %s]");
const QString WgsHint =
    QStringLiteral("Příklady podporovaného formátu souřadnic: 49,3456 nebo 49,3456° nebo 49° 23' 56,12''");

// Views of found objects enter the view memory under this icon.
constexpr int LocalizeIcon = 150;
// A found object flashes this many times, one phase per interval (ms).
constexpr int FlashCount = 3;
constexpr int FlashInterval = 300;
// A found extent is shown with this margin around it.
constexpr double FitMargin = 1.05;
// Half the length of a stroke of the cross that marks a typed point (m).
constexpr double MarkerHalf = 5;

// Null when the application has no map or no configuration; the coordinate searches then start
// from defaults and store nothing.
IMapCfgStoragePtr UserCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// The resolution a view is set for: the paint settings' monitor; the
// window's own without paint settings.
double MonitorResolution(const IMapProjection& Projection)
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    return paint ? paint->GetMonitorResolution() : Projection.ClientDpi();
}

// The active map window; a new one when none is active. Null when no window
// can be had.
IMapWindowPtr LocalizeWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    if (!windows)
        return nullptr;
    IMapWindowPtr window = windows->GetActiveWindow();
    if (!window)
        window = windows->CreateNew(false);
    return window;
}

// A default rectangle stands for "no working area known"; LocateText tests for it before refusing
// a point.
TMapRectF WorkingRect()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetWorkingRect() : TMapRectF();
}

// Whether the graphic-file layer draws the object in window WinID anyway:
// its file is attached to the layer and its level is drawn there.
bool DrawnByGrfLayer(IGrfObject& GrfObj, TWinID WinID)
{
    if (GrfObj.GetLayerType() != ltGrf)
        return false;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    // The layer's configuration keeps its files (ILayerGrfCfg is one).
    const auto cfg = std::dynamic_pointer_cast<ILayerGrfFiles>(grf ? grf->Cfg() : nullptr);
    if (!cfg)
        return false;
    // A table that belongs to no file of the layer gives a negative index, which must not reach
    // GetFileCfg.
    const int index = cfg->GetFileIndex(GrfObj.GetTable().TableName);
    const IGrfFileCfgPtr fileCfg = index >= 0 ? cfg->GetFileCfg(index) : nullptr;
    return fileCfg && fileCfg->GetLevelCfg(GrfObj.GetLevel(), WinID, lcDraw);
}

TLayerRenderQuality RenderQuality(TLayerType Layer)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto layer = layers ? layers->GetLayer(Layer) : nullptr;
    const ILayerConfigPtr cfg = layer ? layer->Cfg() : nullptr;
    return cfg ? cfg->GetRenderQuality() : lrqCommon;
}

// Puts back the cursor and stops the process that the text search started,
// however the search ends.
class TFindRun
{
public:
    // Keeps the process only when it was not running yet. One started by somebody else stays null
    // here, so the destructor does not stop it under its owner.
    explicit TFindRun(const IProcessControlMgrPtr& Process)
        : FProcess(Process && !Process->GetRunning() ? Process : nullptr)
    {
        SetScreenCursor(crHourGlass);
        if (FProcess)
            FProcess->Start(QStringLiteral("Vyhledat text"));
    }
    ~TFindRun()
    {
        if (FProcess)
            FProcess->Stop();
        SetScreenCursor(-1);
    }
    // A copy would stop the process and put back the cursor a second time, while the first search
    // may still be going on.
    TFindRun(const TFindRun&) = delete;
    TFindRun& operator=(const TFindRun&) = delete;

private:
    IProcessControlMgrPtr FProcess;
};

// The label of the cross at a point of the national grid, and the
// caption of its view.
QString JtskLabel(const TMapCoordF& P)
{
    return QStringLiteral("Y: ") + FloatToStr(P.Y) + QStringLiteral(" m\rX: ") + FloatToStr(P.X) +
           QStringLiteral(" m");
}

QString JtskCaption(const TMapCoordF& P)
{
    // The caption names the converted grid point in millimetre format, while the label above shows
    // the plain numbers.
    return QStringLiteral("souřadnici ") + FormatCoord(P, cfJTSKmm, CoordPattern);
}

// The label of the cross at a WGS84 point as the user wrote it, and the
// caption of its view.
QString WgsLabel(const QString& Latitude, const QString& Longitude)
{
    return Latitude + QStringLiteral(" s.š.\r") + Longitude + QStringLiteral(" v.d.");
}

QString WgsCaption(const TMapCoordF& P)
{
    return QStringLiteral("souřadnici ") + FormatCoord(P, cfWGSsec, CoordPattern);
}

// One coordinate of a typed point as the pattern of ReadTypedPoint took it,
// without blanks: a number with a decimal point or comma, or degrees with
// "°" (minutes and seconds after it). Empty when it gives no number.
std::optional<double> TypedNumber(const QString& Token, bool& Degrees, bool& Fraction)
{
    // A degree sign also counts as a fraction: "49°" is clearly an angle, while a bare "49" could
    // be a house number. ReadTypedPoint relies on this to tell coordinates from a text search.
    Degrees = Token.contains(QChar(0x00B0));
    Fraction = Degrees || Token.contains(QLatin1Char('.')) || Token.contains(QLatin1Char(','));
    double value = 0;
    bool ok = true;
    if (Degrees)
        value = StrToDegrees(Token);
    else
        value = QString(Token).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Both ways end in the same test, so a conversion that yields infinity or no number at all is
    // refused like unreadable text.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

TLocalizationMgr::TLocalizationMgr() : FObj(std::make_shared<TMapObjects>()) {}

void TLocalizationMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Read as a plain byte so that the range is checked before the cast: a stored 7, say, becomes
    // lmNone and never an enumeration value that the switch in Localize does not know.
    const uint8_t memory = Cfg->ReadByte(Section, KeyMemory, lmNone);
    FCfg.Memory = memory <= lmAll ? TLocalizationMemory(memory) : lmNone;
    FCfg.ScaleRange = Cfg->ReadMapScaleRange(Section, KeyScaleRange, ScaleRangeDefault);
    // Emptied first because the loop only adds layers; a second load would otherwise keep those
    // switched off in the meantime.
    FCfg.FindLayers.Clear();
    for (const TLayerType layer : TextSearchLayers)
        if (Cfg->ReadBoolean(Section, KeyFindLayer + LayerTypeSigns[layer], true))
            FCfg.FindLayers.Include(layer);
    FCfg.FindTextMax = Cfg->ReadInteger(Section, KeyFindTextMax, FindTextMaxDefault);
}

void TLocalizationMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteByte(Section, KeyMemory, FCfg.Memory);
    Cfg->WriteMapScaleRange(Section, KeyScaleRange, FCfg.ScaleRange);
    // The joined list is built from the same set as the keys written below, so the two forms agree
    // after each save.
    Cfg->WriteString(Section, KeyFindLayers, LayerTypesToStr(FCfg.FindLayers));
    Cfg->WriteInteger(Section, KeyFindTextMax, FCfg.FindTextMax);
    for (const TLayerType layer : TextSearchLayers)
        Cfg->WriteBoolean(Section, KeyFindLayer + LayerTypeSigns[layer], FCfg.FindLayers.Contains(layer));
}

void TLocalizationMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                             const QString& Description)
{
    // The callback is a static method and needs no manager: the page works on the stored keys, and
    // FCfg takes them over at the next LoadConfiguration.
    if (Cfg)
        Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&ConfigurationActivated),
                           QStringLiteral("Vyhledat"));
}

// The keys and defaults here mirror LoadConfiguration: lmNone, the default scale range, 20 objects
// and every layer switched on. A change on one side has to be made on the other too.
void TLocalizationMgr::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    QStringList memory;
    for (const QString& caption : LocalizationMemoryNames)
        memory << caption;
    UniFrame.Radio(0, 0, KeyMemory, QStringLiteral("Zapamatovat objekty"), memory.join(QStringLiteral(", ")), memory,
                   lmNone);
    UniFrame.ScaleRange(1, 0, KeyScaleRange, QStringLiteral("Rozsah měřítka"),
                        QStringLiteral("Rozsah měřítka zobrazení při vyhledání objektů"), ScaleRangeDefault);
    UniFrame.Numeric(2, 0, KeyFindTextMax, QStringLiteral("Maximálně vyhledat"),
                     QStringLiteral("Maximální počet vyhledaných objektů v jedné mapové vrstvě"), 1, 100, 1, 50,
                     QStringLiteral("objeků"), FindTextMaxDefault);
    // Rows 0 to 2 are taken by the settings above; the 14 layers fill rows 3 to 16.
    int row = 3;
    for (const TLayerType layer : TextSearchLayers)
        UniFrame.Check(row++, 0, KeyFindLayer + LayerTypeSigns[layer], LayerTypeCaptions[layer], QString(), true);
}

void TLocalizationMgr::Localize(const std::shared_ptr<IMapObject>& MapObject)
{
    Localize(std::dynamic_pointer_cast<IGrfObject>(MapObject));
}

void TLocalizationMgr::Localize(const std::shared_ptr<IGrfObject>& GrfObj)
{
    QString caption;
    if (GrfObj) {
        const TLayerType layer = GrfObj->GetLayerType();
        // The layer type serves as an array index, so a value outside the table falls back to the
        // name of ltNone.
        caption = (layer < LayerTypeCount ? LayerElementNames[layer] : LayerElementNames[ltNone]) +
                  QLatin1Char(' ') + GrfObj->GetObjectName();
    }
    // Also reached with a null object, with an empty caption, so that the last object is
    // forgotten.
    Localize(caption, GrfObj);
}

// The remembered list is settled before the window is looked up and repainted. The repaint thus
// already finds the new object in the list, and the object stays remembered even when no window
// can be had.
void TLocalizationMgr::Localize(const QString& Caption4p, const std::shared_ptr<IGrfObject>& GrfObj)
{
    // Set before the null test on purpose: null clears the last object but leaves the remembered
    // list as it is.
    FLastObj = GrfObj;
    if (!GrfObj)
        return;
    switch (FCfg.Memory) {
    case lmNone:
        FObj->Clear();
        break;
    case lmLast:
        FObj->Clear();
        FObj->Add(GrfObj);
        break;
    case lmLastLayer:
        // Runs from the end because Delete moves the later objects down: after deleting index 1 of
        // 3, the former index 2 sits at 1 and a forward loop would step over it.
        for (int i = FObj->GetCount() - 1; i >= 0; --i) {
            const IMapObjectPtr obj = FObj->GetObject(i);
            if (!obj || obj->GetLayerType() != GrfObj->GetLayerType())
                FObj->Delete(i);
        }
        FObj->Add(GrfObj);
        break;
    case lmAll:
        FObj->Add(GrfObj);
        break;
    }
    const IMapWindowPtr window = LocalizeWindow();
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    if (!pr)
        return;
    const float rotation = pr->Rotation();
    // The extent is measured with the opposite of the window's rotation and then marked with the
    // rotation itself, so that ShowRect keeps the window turned as it was. ShowLocalized does the
    // same.
    TMapRectF rect = LinesRect(GrfObj->Contour(*pr), -rotation);
    rect.Angle = rotation;
    ShowRect(*pr, rect);
    window->RedrawMap();
    // Entered after ShowRect, so that the view memory gets the new view and not the one the user
    // came from.
    window->Memory(QStringLiteral("vyhledat ") + Caption4p, LocalizeIcon, wzClear);
    // Only the mode without memory needs this: in the others the object is in FObj and comes with
    // the repaint. It follows RedrawMap, since a repaint ordered afterwards would cover it. An
    // object that the graphic-file layer shows anyway is not drawn twice.
    if (FCfg.Memory == lmNone && !DrawnByGrfLayer(*GrfObj, window->GetWinID()))
        window->DrawObject([GrfObj](IMapCanvas& MC) { GrfObj->Draw(MC, dmLocated); }, ocPlain,
                           RenderQuality(GrfObj->GetLayerType()), true);
    // The function holds the shared pointer by value, since the flashing goes on after this method
    // has returned. The contour is computed anew for the projection it is handed, not kept from
    // above.
    window->StartFlashing([GrfObj](IMapProjection& Projection) { return GrfObj->Contour(Projection); }, FlashCount,
                          FlashInterval);
}

void TLocalizationMgr::ShowRect(IMapProjection& Projection, const TMapRectF& Rect) const
{
    const double dpi = MonitorResolution(Projection);
    // Only a rectangle without any size counts as a point. A level or upright line still differs
    // in one coordinate and is fitted.
    if (Rect.P1 == Rect.P2) {
        const TMapCoordF centre = RectCentre(Rect);
        // With Min 200 a point is shown at 200 whatever the current scale is; the current scale
        // matters only when Min is 0 or less.
        const double scale = FCfg.ScaleRange.Min > 0 ? FCfg.ScaleRange.Min
                                                     : LimitToScaleRange(FCfg.ScaleRange, Projection.Scale());
        Projection.SetProjection(dpi, centre, scale, Rect.Angle);
    } else {
        // Enlarging by 1.05 turns an extent 100 m wide into 105 m, which keeps the object off the
        // window's edge. The scale range is passed along to bound the result.
        Projection.SetProjection(dpi, ScaleRectF(Rect, FitMargin), FCfg.ScaleRange);
    }
}

void TLocalizationMgr::ShowLocalized()
{
    // Nothing remembered has no place to show: the view stays where it is
    // (and no window is opened for it).
    if (FObj->GetCount() == 0)
        return;
    const IMapWindowPtr window = LocalizeWindow();
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    if (!pr)
        return;
    const float rotation = pr->Rotation();
    // Starts from a null rectangle that the union grows. If it is still null after the loop, the
    // list held no graphic object with an extent, and the view is left alone.
    TMapRectF rect = MakeRectF(TMapCoordF(), -rotation);
    for (int i = 0; i < FObj->GetCount(); ++i)
        if (const auto obj = std::dynamic_pointer_cast<IGrfObject>(FObj->GetObject(i)))
            rect = UnionRectF(rect, obj->Rect(-rotation));
    if (RectFIsNull(rect))
        return;
    rect.Angle = rotation;
    ShowRect(*pr, rect);
    window->RedrawMap();
    window->Memory(QStringLiteral("vyhledané objekty"), LocalizeIcon, wzClear);
}

std::shared_ptr<IObjLine> TLocalizationMgr::NewMarker(const TMapCoordF& P, const QString& Label)
{
    auto marker = NewMapObject<TObjLine>();
    marker->SetLayerType(ltGrf);
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    // Without the graphic-file layer the marker simply has no table; it can still be shown.
    if (const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr)
        marker->SetTable(grf->WorkTable());
    marker->SetLabelText(0, Label);
    marker->SetLabelMove(0, TMapCoordF(0, 2));
    // Coordinates are given as Y, X. For Y 743000 and X 1043000 this stroke runs along X from
    // 1042995 to 1043005, the next one along Y from 742995 to 743005.
    marker->ElementAdd({TMapCoordF(P.Y, P.X - MarkerHalf), TMapCoordF(P.Y, P.X + MarkerHalf)});
    marker->ElementAdd({TMapCoordF(P.Y - MarkerHalf, P.X), TMapCoordF(P.Y + MarkerHalf, P.X)});
    return marker;
}

void TLocalizationMgr::LocateJtsk()
{
    const IMapCfgStoragePtr store = UserCfg();
    const TMapRectF working = WorkingRect();
    TMapCoordF p(store ? store->ReadFloat(CoordSection, QStringLiteral("Y"), 0) : 0,
                 store ? store->ReadFloat(CoordSection, QStringLiteral("X"), 0) : 0);
    // A stored point that is absent or no longer within the working area is replaced by its
    // centre, so that the dialog offers a usable start.
    if (!CoordInRect(p, working))
        p = RectCentre(working);
    {
        // The dialog edits p in place. The block ends its life before any warning or repaint
        // follows.
        TInputEditDlg dlg;
        dlg.AddFloat(QStringLiteral("Y"), 100, p.Y, 3, 0, 0, 0, QStringLiteral("m"), ipRequired);
        dlg.AddFloat(QStringLiteral("X"), 100, p.X, 3, 0, 0, 0, QStringLiteral("m"), ipRequired);
        if (!dlg.Execute(QStringLiteral("Najdi souřadnici JTSK")))
            return;
    }
    const auto marker = NewMarker(p, JtskLabel(p));
    if (!CoordInRect(p, working)) {
        MessageWarningFmt(QStringLiteral("%s"), {OutsideText});
        return;
    }
    Localize(JtskCaption(p), std::dynamic_pointer_cast<IGrfObject>(marker));
    // Stored only after the point was accepted and shown, so a cancelled or refused entry leaves
    // the previous one in the store.
    if (store) {
        store->WriteFloat(CoordSection, QStringLiteral("Y"), p.Y);
        store->WriteFloat(CoordSection, QStringLiteral("X"), p.X);
    }
}

void TLocalizationMgr::LocateWgs84()
{
    const IMapCfgStoragePtr store = UserCfg();
    // Kept outside the loop, so that after a warning the dialog comes back with the text just
    // typed and the user corrects it instead of starting over.
    QString latitude = store ? store->ReadString(CoordSection, QStringLiteral("Latitude"), QString()) : QString();
    QString longitude = store ? store->ReadString(CoordSection, QStringLiteral("Longitude"), QString()) : QString();
    const TMapRectF working = WorkingRect();
    for (;;) {
        {
            TInputEditDlg dlg;
            dlg.AddString(QStringLiteral("severní výška"), 150, latitude, 0, ipRequired, QChar(), WgsHint);
            dlg.AddString(QStringLiteral("východní délka"), 150, longitude, 0, ipRequired, QChar(), WgsHint);
            if (!dlg.Execute(QStringLiteral("Najdi souřadnici WGS84 (±3 m)")))
                return;
        }
        // Unlike the grid search, the texts are stored before they are checked: even a refused
        // entry is offered next time.
        if (store) {
            store->WriteString(CoordSection, QStringLiteral("Latitude"), latitude);
            store->WriteString(CoordSection, QStringLiteral("Longitude"), longitude);
        }
        const double lat = StrToDegrees(latitude);
        // Zero is taken as the sign of unreadable text, so a typed 0 is refused in the same way;
        // the longitude follows the same rule.
        if (lat == 0) {
            MessageWarningFmt(QStringLiteral("%s"), {QStringLiteral("Chyba v zadání severní výšky")});
            continue;
        }
        const double lon = StrToDegrees(longitude);
        if (lon == 0) {
            MessageWarningFmt(QStringLiteral("%s"), {QStringLiteral("Chyba v zadání východní délky")});
            continue;
        }
        TMapCoordF p;
        Wgs84ToJtsk(p, lat, lon);
        if (!CoordInRect(p, working)) {
            MessageWarningFmt(QStringLiteral("%s"), {OutsideText});
            continue;
        }
        Localize(WgsCaption(p), std::dynamic_pointer_cast<IGrfObject>(NewMarker(p, WgsLabel(latitude, longitude))));
        return;
    }
}

std::optional<TTypedPoint> TLocalizationMgr::ReadTypedPoint(const QString& Text)
{
    // Two coordinates, each a number or degrees with minutes and seconds
    // (blanks allowed after their signs), each perhaps with its hemisphere
    // letter or Czech abbreviation, apart by blanks, a comma or a semicolon.
    // Numbers are taken whole: a number never splits into two coordinates.
    static const QRegularExpression point([] {
        // The possessive quantifiers forbid giving digits back. Otherwise the single number
        // "50,0875" could be matched as 50 and 0875, with its decimal comma read as the separator.
        const QString number = QStringLiteral(R"([+-]?\d++(?:[.,]\d++)?+)");
        const QString part = QStringLiteral(R"(\d++(?:[.,]\d++)?+)");
        // Minutes are nested within the degrees and seconds within the minutes, so "50°", "50°5'"
        // and "50°5'15''" fit, but seconds without minutes do not.
        const QString coord = QStringLiteral("(") + number + QStringLiteral(R"((?:\s*°(?:\s*)") + part +
                              QStringLiteral(R"(\s*'(?:\s*)") + part + QStringLiteral(R"(\s*(?:''|"))?)?)?))");
        // The hemisphere is accepted but not captured; which number is the latitude is decided
        // further down by its size.
        const QString hemisphere = QStringLiteral(R"((?:\s*(?:[NSEW]\b|s\.\s*š\.|v\.\s*d\.))?)");
        // The last choice matches nothing at all, but only right after a minute or second sign, so
        // that "50°5'15''14°25'16''" can be written without a gap.
        const QString apart = QStringLiteral(R"((?:\s*[,;]\s*|\s+|(?<=['"])))");
        return QRegularExpression(QStringLiteral(R"(^\s*)") + coord + hemisphere + apart + coord + hemisphere +
                                      QStringLiteral(R"(\s*$)"),
                                  QRegularExpression::CaseInsensitiveOption);
    }());
    // Two whole numbers apart by a comma alone: the comma is no decimal one.
    static const QRegularExpression wholePair(QStringLiteral(R"(^\s*([+-]?\d+),([+-]?\d+)\s*$)"));
    // "743000,1043000" is rewritten with a blank and read as a pair. "50,14" is rewritten too, but
    // then gives two small whole numbers and ends below as no point.
    const QRegularExpressionMatch pair = wholePair.match(Text);
    const QRegularExpressionMatch match =
        point.match(pair.hasMatch() ? pair.captured(1) + QLatin1Char(' ') + pair.captured(2) : Text);
    if (!match.hasMatch())
        return std::nullopt;
    QStringList tokens{match.captured(1), match.captured(2)};
    // The blanks go before the conversion, and the label shows the shortened text: "49° 23'
    // 56,12''" becomes "49°23'56,12''".
    for (QString& t : tokens)
        t.remove(QRegularExpression(QStringLiteral(R"(\s)")));
    bool degreesA = false, degreesB = false, fractionA = false, fractionB = false;
    const std::optional<double> a = TypedNumber(tokens[0], degreesA, fractionA);
    const std::optional<double> b = TypedNumber(tokens[1], degreesB, fractionB);
    if (!a || !b)
        return std::nullopt;

    // The national grid in metres, with or without its minus signs, Y
    // first or X first: in the country's grid Y is always the smaller.
    constexpr double GridLeast = 100000;
    // Both numbers have to reach the limit. "-1043000 -743000" gives Y 743000 and X 1043000: the
    // signs are dropped and the smaller one becomes Y.
    if (!degreesA && !degreesB && std::abs(*a) >= GridLeast && std::abs(*b) >= GridLeast) {
        const double y = std::min(std::abs(*a), std::abs(*b));
        const double x = std::max(std::abs(*a), std::abs(*b));
        const TMapCoordF p(y, x);
        return TTypedPoint{p, JtskLabel(p), JtskCaption(p)};
    }
    // Latitude and longitude; two whole numbers are a search, not degrees.
    if (!fractionA && !fractionB)
        return std::nullopt;
    // The two ranges do not overlap, so a pair can fit in one order at most and the swap is never
    // ambiguous.
    const auto latitudeFirst = [](double Latitude, double Longitude) {
        return Latitude >= 40 && Latitude <= 60 && Longitude >= 5 && Longitude <= 25;
    };
    // For "14,4213 50,0875" the typed order fails because 14 is below 40, the reverse fits, and
    // latitude becomes 50.0875. A pair that fits neither way keeps its typed order, and the
    // conversion below decides.
    const bool swapped = !latitudeFirst(*a, *b) && latitudeFirst(*b, *a);
    const double latitude = swapped ? *b : *a;
    const double longitude = swapped ? *a : *b;
    TMapCoordF p;
    if (!Wgs84ToJtsk(p, latitude, longitude))
        return std::nullopt;
    // The texts are swapped together with the numbers, so each stays beside its own abbreviation
    // in the label.
    return TTypedPoint{p, WgsLabel(tokens[swapped ? 1 : 0], tokens[swapped ? 0 : 1]), WgsCaption(p)};
}

bool TLocalizationMgr::LocateText(const QString& Text)
{
    const std::optional<TTypedPoint> point = ReadTypedPoint(Text);
    if (!point)
        return false;
    // Without a working rectangle no point lies outside it.
    const TMapRectF working = WorkingRect();
    // True is returned even for a refused point: the answer says that the text was a coordinate,
    // not that it was shown, so the caller need not search for it as text.
    if (!RectFIsNull(working) && !CoordInRect(point->Point, working)) {
        MessageWarningFmt(QStringLiteral("%s"), {OutsideText});
        return true;
    }
    Localize(point->Caption, std::dynamic_pointer_cast<IGrfObject>(NewMarker(point->Point, point->Label)));
    return true;
}

std::shared_ptr<IMapObjects> TLocalizationMgr::FindText(TWinID WinID, const QString& Text)
{
    auto result = std::make_shared<TMapObjects>();
    const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr;
    // A named object, since its destructor does the work: it has to live until the method returns,
    // by whichever way.
    const TFindRun run(process);
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    if (const auto report = paint ? paint->GetDrawingReport() : nullptr)
        report->Clear();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (!layers)
        return result;
    // The whole walk lies inside one try, so an exception ends the search and the layers below are
    // not asked. The list was made outside and keeps what earlier layers added.
    try {
        const TLayerArray order = layers->GetDrawOrder(WinID);
        // The drawing order runs from the bottom up; walking it backwards puts objects of the
        // upper layers first in the result.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            // An exclusion made by ExcludeLayer wins over the user's choice and is not written to
            // the settings.
            if (!FCfg.FindLayers.Contains(*it) || FExcluded.Contains(*it))
                continue;
            // Reported also to a process that was already running before the search, which
            // TFindRun neither starts nor stops.
            if (process)
                process->StartLayer(LayerTypeCaptions[*it]);
            const auto layer = layers->GetLayer(*it);
            // All layers add to the same list, so objects found before lrAbort are still returned.
            if (layer && layer->FindText(Text, *result) == lrAbort)
                break;
        }
    } catch (const EAbort&) {
        // Cancelled by the user: what was found stays, without a message.
    } catch (const std::exception& e) {
        // The layer's text may hold a "%": it is the argument, never the format.
        MessageErrorFmt(QStringLiteral("FindText: %s"), {ExceptionText(e)});
    }
    return result;
}

void TLocalizationMgr::Draw(IMapCanvas& MC)
{
    const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr;
    for (int i = 0; i < FObj->GetCount(); ++i) {
        if (const auto obj = std::dynamic_pointer_cast<IGrfObject>(FObj->GetObject(i)))
            obj->Draw(MC, dmLocated);
        // An object that is not graphic is skipped above but still counted, so the steps add up to
        // the length of the list. An abort only leaves the rest undrawn; the list does not change.
        if (process) {
            process->Increment(1);
            if (process->Aborted())
                break;
        }
    }
}

bool TLocalizationMgr::HasFoundObjects()
{
    // Counts the entries whatever their kind, though Draw shows only the graphic ones.
    return FObj->GetCount() > 0;
}

void TLocalizationMgr::DrawFoundObjects(TWinID WinID, IMapCanvas& MapCanvas)
{
    (void)WinID;
    // The window's number plays no part: every window gets the same remembered objects.
    Draw(MapCanvas);
}
