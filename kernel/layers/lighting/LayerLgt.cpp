/*
 * Draws public-lighting devices on the map and answers searches, names and code lists for them.
 * Two keys run through the code: the record ID, which the pile elements and graphic identities
 * carry, and the inventory number, which users see and callers receive. Drawing and nearest-device
 * searches work on the pile, and a hit there is turned into an inventory number through the data
 * table. The data, pile and code tables are attached on activation, and the ones found missing are
 * tried again on use. The browser in Select opens a handle of its own instead of using the
 * attached table.
 */
#include "kernel/layers/lighting/LayerLgt.h"
#include "kernel/layers/lighting/LgtIdentFrame.h"
#include "kernel/layers/lighting/OmLgtConnect.h"
#include "kernel/layers/lighting/TbLgtConnect.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrwCodeFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/LayerPilePass.h"
#include "kernel/layers/PointLayerNames.h"
#include "kernel/layers/cadaster/CadTables.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/PilePoint.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

QString Grouped(double Value)
{
    return FloatToStrGrouped(3, false, Value);
}

// The table holds coordinates as whole thousandths of a map unit, so a stored Y of 745123456
// becomes 745123.456. The divisor is a floating-point number because an integer division would
// drop the part after the point.
TMapCoordF PositionOf(const TLightingRec& Rec)
{
    return TMapCoordF(Rec.Coord.Y / 1000.0, Rec.Coord.X / 1000.0);
}

} // namespace

TLayerLgt::TLayerLgt() : TPointTableLayer(ltLgt, PileTableName, LightingLevel) {}

TLayerLgt::~TLayerLgt() = default;

QString TLayerLgt::Database()
{
    return DatabaseOf(ltLgt);
}

ILayerConfigPtr TLayerLgt::CreateLayerConfig()
{
    return TLayerLgtCfg::Create();
}

std::shared_ptr<ILayerLgtCfg> TLayerLgt::GetCfg()
{
    return CfgOf();
}

// The static is handed out by reference, so assigning to the result replaces the browser for every
// later call of Select. The default is built on the first call and captures nothing.
TLayerLgt::TBrowse& TLayerLgt::Browse()
{
    static TBrowse browse = [](const IidaDataSourcePtr& Source, const TWizardFields& Wizards, void* Rec) {
        return TBrowserDlg::Select(Source, Wizards, LayerTypeSigns[ltLgt], LayerTypeSigns[ltLgt],
                                   LayerTypeCaptions[ltLgt], Rec);
    };
    return browse;
}

TLayerLgt::TCodeSelect& TLayerLgt::CodeSelect()
{
    static TCodeSelect select = [](const QString& Database, const QString& CodeName, int32_t& Number) {
        return TBrwCodeFile::Select(ftLgtCode, Database, CodeTableName, CodeName, Number);
    };
    return select;
}

// Works like CodeSelect, but the choice travels in a vector that goes in with the present
// selection and comes back with the new one.
TLayerLgt::TCodeMultiSelect& TLayerLgt::CodeMultiSelect()
{
    static TCodeMultiSelect select = [](const QString& Database, const QString& CodeName,
                                        std::vector<TCodeFileRec>& Recs) {
        return TBrwCodeFile::MultiSelect(ftLgtCode, Database, CodeTableName, CodeName, Recs);
    };
    return select;
}

// ---- activation --------------------------------------------------------------------

void TLayerLgt::Activate()
{
    // A table that is missing at this moment does not stop the activation: the Exists methods
    // below attach it again with the same arguments when it is needed.
    FPileFile = AttachPile(Database());
    FDataFile = TLgtFile::Attach(Database(), LightingTableName);
    FCodeFile = TCodeFile::Attach(ftLgtCode, Database(), CodeTableName, false);
    RunCreators(QStringLiteral("TLayerLgt.Activate"), IdentFrameClass, ConnectToolBarClass, ConnectModeClass,
                int(omLgtConnect));
}

void TLayerLgt::Deactivate()
{
    // The code file is a member declared in this class, so the base class knows nothing of it and
    // it has to be released here.
    TPointTableLayer::Deactivate();
    CloseAndNil(FCodeFile);
}

// The tables may be imported while the program runs: a table found missing
// is looked for again.
bool TLayerLgt::ExistsDataFile()
{
    return TableThere(FDataFile, [] { return TLgtFile::Attach(Database(), LightingTableName); });
}

bool TLayerLgt::ExistsPileFile()
{
    return TableThere(FPileFile, [this] { return AttachPile(Database()); });
}

bool TLayerLgt::ExistsCodeFile()
{
    // The arguments must stay the same as in Activate, or a late attachment would give a different
    // table than an early one.
    return TableThere(FCodeFile, [] { return TCodeFile::Attach(ftLgtCode, Database(), CodeTableName, false); });
}

TPalette TLayerLgt::DrawPalette(const QString&)
{
    // Without a pile the caller gets a default-constructed palette and not an error.
    return ExistsPileFile() ? FPileFile->GetPalette() : TPalette();
}

// ---- drawing -----------------------------------------------------------------------

TReadResult TLayerLgt::Paint(TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc)
{
    // The order of the checks decides the result. A missing configuration or projection is an
    // error, but when both symbols and labels are switched off for this window the answer is lrOK
    // before the pile is looked at.
    const std::shared_ptr<ILayerLgtCfg> cfg = GetCfg();
    if (!cfg || !MapCanvas.Projection())
        return lrError;
    const bool symbols = cfg->GetSymbolDraw(WinID);
    const bool labels = cfg->GetInventoryNumberDraw(WinID);
    if (!symbols && !labels)
        return lrOK;
    // A null pile handle means that there is nothing to ask and counts as an error, while a handle
    // whose table does not exist is a normal state, handled next.
    if (!FPileFile)
        return lrError;
    // A new installation has no pile yet: nothing to draw, nothing to say.
    if (!ExistsPileFile())
        return lrOK;
    // The rectangle function widens an area by the same margin on both axes.
    return PaintPile(MapCanvas,
                     {symbols, labels, cfg->Symbol(), cfg->InventoryNumber(), 0, QString(),
                      [](const TMapRectF& R, double Margin) { return InflateRectF(R, Margin, Margin); }, {}},
                     Proc);
}

TReadResult TLayerLgt::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const std::shared_ptr<ILayerLgtCfg> cfg = GetCfg();
    // Own colours apply when the configuration exists and says lcmSelf. The palette is then
    // fetched once, ahead of the loop over the elements, and shared by all of them.
    const bool own = cfg && cfg->GetSymbolColorMode() == lcmSelf;
    const TPalette palette = own && FPileFile ? FPileFile->GetPalette() : TPalette();
    // With own colours just the point elements take the palette; labels still go through
    // DrawDescription. With the common colour every element goes that way.
    return DrawPoints(Target, WinID, MapCanvas, [&](const IPileElementPtr& E) {
        if (own && E->GetKind() == PointKind)
            E->Draw(MapCanvas, palette);
        else
            E->DrawDescription(MapCanvas);
    });
}

// ---- data and objects ----------------------------------------------------------------

TLightingRec TLayerLgt::GetData(int32_t ID)
{
    // The result of the read is not passed on: an unknown ID or a missing table gives a record
    // with default values. Callers that must tell the two apart use RecordRead directly, as
    // GetObject does.
    TLightingRec rec;
    if (ExistsDataFile())
        FDataFile->RecordRead(ID, rec);
    return rec;
}

TLightingRec TLayerLgt::GetData(const QString& InventoryNumber)
{
    TLightingRec rec;
    if (ExistsDataFile())
        FDataFile->RecordRead(InventoryNumber, rec);
    return rec;
}

// Builds the point from the record alone, without reading any table. The device type becomes the
// definition number and the inventory number becomes label 0; ObjectName later reads both back
// from there.
std::shared_ptr<IObjPoint> TLayerLgt::DeviceObject(const TLightingRec& Rec, const TGrfIdt& Idt)
{
    const std::shared_ptr<ILayerLgtCfg> cfg = GetCfg();
    auto point = NewMapObject<TObjPoint>();
    point->SetLayerType(ltLgt);
    point->SetTable(MakeIdaFullName(Database(), DefTableName, QString()));
    point->SetIdt(Idt);
    point->SetOrigin(PositionOf(Rec));
    point->SetDefNumber(Rec.DeviceType);
    // Without a configured symbol the height falls back to 3.0 in dynamic units. The one height
    // sets both zooms, so the symbol keeps its proportions, and the units must come from the same
    // source as the size.
    const TMapSize height = cfg && cfg->Symbol() ? cfg->Symbol()->GetHeight() : TMapSize{3.0, muDynamic};
    point->SetYZoom(float(height.Size));
    point->SetXZoom(float(height.Size));
    point->SetUnits(height.Units);
    point->SetLabelText(0, Rec.InventoryNumber);
    return point;
}

std::shared_ptr<IGrfObject> TLayerLgt::GetObject(const TGrfIdt& Idt)
{
    // The search uses just the number inside Idt, which is the record ID, but the object receives
    // the caller's whole identity.
    TLightingRec rec;
    if (!ExistsDataFile() || !FDataFile->RecordRead(Idt.Number, rec))
        return nullptr;
    const std::shared_ptr<IObjPoint> point = DeviceObject(rec, Idt);
    const std::shared_ptr<ILayerLgtCfg> cfg = GetCfg();
    const TWinID window = ActiveWinID();
    // Visibility follows the settings of the active window. Without a configuration both the
    // symbol and the label are switched on.
    point->SetBodyDraw(!cfg || cfg->GetSymbolDraw(window));
    point->SetLabelDraw(!cfg || cfg->GetInventoryNumberDraw(window));
    return point;
}

std::shared_ptr<IObjPoint> TLayerLgt::GetObject(const QString& InventoryNumber)
{
    // An empty inventory number is refused before the table is searched. The identity is made from
    // the ID that was read, so a device with ID 57 gets level 60 and number 57.
    TLightingRec rec;
    if (InventoryNumber.isEmpty() || !ExistsDataFile() || !FDataFile->RecordRead(InventoryNumber, rec))
        return nullptr;
    return DeviceObject(rec, DeviceIdt(rec.ID));
}

void TLayerLgt::LocateIn(const TMapRectF& Area, int32_t DeviceType, double MaxDistance,
                         const std::function<double(const TMapCoordF&)>& Distance, QString& InventoryNumber)
{
    // Clearing first makes an empty text the sign for nothing found on every way out, including
    // the early return.
    InventoryNumber.clear();
    // NaN has to be caught here because every ordered comparison with it is false, so it could not
    // serve as a limit in the search.
    if (!FPileFile || std::isnan(MaxDistance))
        return;
    const int32_t bestNumber = NearestPoint(
        Area, MaxDistance,
        [DeviceType](const IPileElement& E) {
            // Type 0 accepts any element without looking at its class. With type 3 an element
            // passes when it is a pile point whose definition number is 3, and anything that is
            // not a pile point is rejected.
            const auto* point = dynamic_cast<const IPilePoint*>(&E);
            return DeviceType == 0 || (point && point->GetDefNumber() == DeviceType);
        },
        Distance);
    // Number 0 stands for no hit. The pile element's number is the record ID, so GetData finds the
    // inventory number by it; if the record is gone, the text stays empty.
    if (bestNumber != 0)
        InventoryNumber = GetData(bestNumber).InventoryNumber;
}

void TLayerLgt::Locate(const TMapCoordF& Coord, int32_t DeviceType, QString& InventoryNumber, double MaxDistance)
{
    // The area is a square around the point. For Y 1000, X 2000 and distance 5 it runs from 995,
    // 1995 to 1005, 2005. Its corners lie about 7.07 away, so the square only preselects and the
    // distance itself must be passed on as well.
    TMapRectF area;
    area.P1 = TMapCoordF(Coord.Y - MaxDistance, Coord.X - MaxDistance);
    area.P2 = TMapCoordF(Coord.Y + MaxDistance, Coord.X + MaxDistance);
    LocateIn(area, DeviceType, MaxDistance,
             [&Coord](const TMapCoordF& P) { return PointDistance(P, Coord); }, InventoryNumber);
}

void TLayerLgt::Locate(const TLines& Lines, int32_t DeviceType, QString& InventoryNumber, double MaxDistance)
{
    // The bounding rectangle of the lines, grown by MaxDistance on each side, holds every point
    // that lies within that distance of any line.
    const TMapRectF area = InflateRectF(LinesRect(Lines, 0), MaxDistance, MaxDistance);
    LocateIn(area, DeviceType, MaxDistance, [&Lines](const TMapCoordF& P) { return DistanceToLines(P, Lines); },
             InventoryNumber);
}

TReadResult TLayerLgt::FindText(const QString& Text, IMapObjects& Objects)
{
    if (!ExistsDataFile())
        return lrOK;
    // The search and the record conversion need the concrete file class, while the member holds
    // the interface. If the cast fails, the search ends with no objects and no error.
    const auto file = std::dynamic_pointer_cast<TLgtFile>(FDataFile);
    if (!file)
        return lrOK;
    const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
    // Without a localization manager at most 20 hits are asked for.
    const int most = location ? location->GetFindTextMax() : 20;
    QStringList found;
    const TReadResult result = file->FindText(Text, TLgtFile::Wizards(), most, false, [&](void* Rec) {
        found << file->RecordToRec(Rec).InventoryNumber;
    });
    // The objects are read after the search, which holds the table.
    for (const QString& number : found)
        if (const std::shared_ptr<IObjPoint> obj = GetObject(number))
            Objects.Add(obj);
    return result;
}

// ---- names and information ---------------------------------------------------------

QString TLayerLgt::ObjectName(const IMapObject& MapObject)
{
    // The name is put together from the object itself, in the places where DeviceObject stored the
    // type and the number; only the code table is consulted. An object that is not a point gets an
    // empty name.
    const auto* point = dynamic_cast<const IObjPoint*>(&MapObject);
    if (!point)
        return QString();
    return GetCodeText(DeviceTypeCode, point->GetDefNumber()) + u' ' + point->GetLabelText(0);
}

QString TLayerLgt::ObjectName(const QString&, const TGrfIdt& aIdt)
{
    TLightingRec rec;
    if (!ExistsDataFile() || !FDataFile->RecordRead(aIdt.Number, rec))
        return QString();
    return GetCodeText(DeviceTypeCode, rec.DeviceType) + u' ' + rec.InventoryNumber;
}

void TLayerLgt::ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info)
{
    if (!GrfObj)
        return;
    // A device that cannot be read still gives all the lines, filled from a default record. The
    // lines are appended, so whatever Info already holds is kept.
    const TLightingRec rec = GetData(GrfObj->GetNumber());
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    Info << QStringLiteral("Inventární číslo: ") + rec.InventoryNumber
         << QStringLiteral("Typ zařízení: ") + GetCodeText(DeviceTypeCode, rec.DeviceType)
         << QStringLiteral("Typ stožáru: ") + GetCodeText(PoleTypeCode, rec.PoleType)
         << QStringLiteral("Typ pořízení: ") + GetCodeText(AcquisitionTypeCode, rec.AcquisitionType)
         << QStringLiteral("Katastr: ") + rec.CadName + QStringLiteral(" (") + Grouped(rec.CadNumber) + u')'
         << QStringLiteral("Ulice: ") + rec.StreetName + QStringLiteral(" (") + Grouped(rec.StreetNumber) + u')'
         << QStringLiteral("Souřadnice: ") +
                FormatCoord(PositionOf(rec), cfg ? cfg->GetCoordFormat() : cfJTSKmm, QStringLiteral("[%s, %s]"));
}

// ---- code lists ----------------------------------------------------------------------

QString TLayerLgt::GetCodeText(const QString& CodeName, int32_t Number)
{
    return ExistsCodeFile() ? FCodeFile->Name(CodeName, Number, QString()) : QString();
}

bool TLayerLgt::GetCodeTable(const QString& CodeName, std::vector<TCodeFileRec>& Recs)
{
    // Emptied ahead of the table check, so a missing table cannot leave the caller with entries
    // from an earlier call.
    Recs.clear();
    return ExistsCodeFile() && FCodeFile->ReadAll(CodeName, Recs);
}

bool TLayerLgt::SelectCodeNumber(const QString& CodeName, int32_t& Number)
{
    // An empty function put in place of the browser counts as no choice and gives false.
    const TCodeSelect& select = CodeSelect();
    return select && select(Database(), CodeName, Number);
}

bool TLayerLgt::MutliSelectCodeNumber(const QString& CodeName, QList<int32_t>& Numbers)
{
    std::vector<TCodeFileRec> recs;
    // The present numbers are copied into records that carry the list name and the number. Going
    // through as_const keeps the loop from detaching the shared list.
    for (const int32_t n : std::as_const(Numbers)) {
        TCodeFileRec rec;
        rec.CodeName = CodeName;
        rec.Number = n;
        recs.push_back(rec);
    }
    // The browser works on the copy, so when it is cancelled Numbers keeps its old content; it is
    // replaced only after a confirmed choice.
    const TCodeMultiSelect& select = CodeMultiSelect();
    if (!select || !select(Database(), CodeName, recs))
        return false;
    Numbers.clear();
    for (const TCodeFileRec& rec : recs)
        Numbers << rec.Number;
    return true;
}

// ---- the browser ---------------------------------------------------------------------

bool TLayerLgt::Select(QString& InventoryNumber, int32_t DeviceType)
{
    ILgtFilePtr file;
    TIdaError error;
    // The last argument forbids creating the table, so a missing one ends in the message below and
    // not in a new empty table.
    TLgtFile::Open(SessionName, Database(), file, error, false);
    if (!file) {
        MessageOpenTableError(Database(), LightingTableName, error);
        return false;
    }
    // Set up after the null check because it dereferences file. From here on the table is closed
    // on every way out, exceptions included.
    const auto close = qScopeGuard([&file] { file->Close(); });
    const TBrowse& browse = Browse();
    const std::optional<QVariant> chosen = pointnames::BrowseTable(
        *file, Layers(), {CadasterStamp, CadasterProgress, StreetNetStamp, StreetProgress},
        QStringLiteral("InventoryNumber"), InventoryNumber,
        [DeviceType](IidaDataSource& Source) {
            // Type 3 gives the filter "DeviceType=3"; type 0 leaves all devices visible.
            if (DeviceType != 0)
                Source.FilterApply(DeviceTypeCode, QStringLiteral("DeviceType=") + QString::number(DeviceType));
        },
        [&browse](const IidaDataSourcePtr& Source, void* Rec) {
            return browse && browse(Source, TLgtFile::Wizards(), Rec);
        });
    // InventoryNumber goes in as the starting position and is overwritten only when a record was
    // chosen.
    if (!chosen)
        return false;
    InventoryNumber = chosen->toString();
    return true;
}

bool TLayerLgt::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    // The object is reset first, so it is null whenever the result is false. A device chosen in
    // the browser but no longer readable also gives false.
    GrfObj.reset();
    QString number;
    if (!Select(number, 0))
        return false;
    GrfObj = GetObject(number);
    return GrfObj != nullptr;
}

void RegisterLayerLgtClass()
{
    // Each creation makes a new layer object, so no state is carried over from one to the next.
    RegisterLayerClass(ltLgt, [] { return std::make_shared<TLayerLgt>(); });
    RegisterLgtIdentFrameClass();
    // The connection mode and its tool bar, which the layer's activation
    // registers beside a graphic-file layer.
    RegisterLgtConnectModeClass();
    RegisterLgtConnectToolBarClass();
}
