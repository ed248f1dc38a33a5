#include "kernel/layers/address/LayerAdr.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/layers/address/OmAdrConnect.h"
#include "kernel/layers/address/TbAdrConnect.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/LayerMgr.h"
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
    return FloatToStrGrouped(0, false, Value);
}

TMapRectF Inflated(const TMapRectF& R, double Margin)
{
    TMapRectF r = R;
    r.P1 = TMapCoordF(std::min(R.P1.Y, R.P2.Y) - Margin, std::min(R.P1.X, R.P2.X) - Margin);
    r.P2 = TMapCoordF(std::max(R.P1.Y, R.P2.Y) + Margin, std::max(R.P1.X, R.P2.X) + Margin);
    r.Angle = 0;
    return r;
}

} // namespace

TLayerAdr::TLayerAdr() : TPointTableLayer(ltAdr, PileTableName, AddressLevel) {}

TLayerAdr::~TLayerAdr() = default;

QString TLayerAdr::Database()
{
    return DatabaseOf(ltAdr);
}

ILayerConfigPtr TLayerAdr::CreateLayerConfig()
{
    return TLayerAdrCfg::Create();
}

std::shared_ptr<ILayerAdrCfg> TLayerAdr::GetCfg()
{
    return CfgOf();
}

TLayerAdr::TBrowse& TLayerAdr::Browse()
{
    static TBrowse browse;
    return browse;
}

// ---- activation --------------------------------------------------------------------

void TLayerAdr::Activate()
{
    if (Map && Map->GetIda())
        FPileFile = AttachPile(Database());
    FDataFile = TAdrFile::Attach(Database(), AddressTableName);
    RunCreators(QStringLiteral("TLayerAdr.Activate"), IdentFrameClass, ConnectToolBarClass, ConnectModeClass,
                int(omAdrConnect));
}

bool TLayerAdr::DataExists()
{
    return FDataFile && FDataFile->GetTableExists();
}

bool TLayerAdr::PileExists()
{
    return FPileFile && FPileFile->GetTableExists();
}

TPalette TLayerAdr::DrawPalette(const QString&)
{
    return PileExists() ? FPileFile->GetPalette() : TPalette();
}

// ---- drawing -----------------------------------------------------------------------

QString TLayerAdr::CutLabel(const QString& Text, TAdrDisplayFormat Format)
{
    switch (Format) {
    case adfDN: {
        const qsizetype slash = Text.indexOf(u'/');
        return slash < 0 ? Text : Text.left(slash);
    }
    case adfON: {
        const qsizetype slash = Text.lastIndexOf(u'/');
        return slash < 0 ? Text : Text.mid(slash + 1);
    }
    default:
        return Text;
    }
}

TReadResult TLayerAdr::Paint(TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc)
{
    const auto cfg = std::dynamic_pointer_cast<TLayerAdrCfg>(Cfg());
    if (!cfg || !FPileFile)
        return lrError;
    // A pile not imported yet has nothing to draw.
    if (!PileExists())
        return lrOK;
    if (!MapCanvas.Projection())
        return lrError;
    const bool symbols = cfg->GetSymbolDraw(WinID);
    const bool numbers = cfg->GetNumberDraw(WinID);
    if (!symbols && !numbers)
        return lrOK;
    const TAdrDisplayFormat format = cfg->GetDisplayFormat();
    return PaintPile(MapCanvas,
                     {symbols, numbers, cfg->Symbol(), cfg->Number(), 2, PileTableName, Inflated,
                      [format](const QString& Text) { return CutLabel(Text, format); }},
                     Proc);
}

TReadResult TLayerAdr::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    return DrawPoints(Target, WinID, MapCanvas,
                      [&MapCanvas](const IPileElementPtr& E) { E->DrawDescription(MapCanvas); });
}

// ---- data and objects ----------------------------------------------------------------

TAddressRec TLayerAdr::GetData(int32_t ID)
{
    TAddressRec rec;
    if (DataExists())
        FDataFile->RecordRead(ID, rec);
    return rec;
}

bool TLayerAdr::FindByCad(int32_t CadNumber, uint16_t DescriptiveNumber, const QString& DNSpecs,
                          TAddressRecArray& Result)
{
    Result.clear();
    return DataExists() && FDataFile->FindByCad(CadNumber, DescriptiveNumber, DNSpecs, Result);
}

bool TLayerAdr::FindByStreet(int32_t StreetNumber, uint16_t OrientationNumber, QChar ONSequence,
                             TAddressRecArray& Result)
{
    Result.clear();
    return DataExists() && FDataFile->FindByStreet(StreetNumber, OrientationNumber, ONSequence, Result);
}

bool TLayerAdr::Find(const QString& CadName, uint16_t DescriptiveNumber, const QString& DNSpecs,
                     const QString& StreetName, uint16_t OrientationNumber, const QString& ONSequence,
                     TAddressRecArray& Result)
{
    Result.clear();
    return DataExists() &&
           FDataFile->Find(CadName, DescriptiveNumber, DNSpecs, StreetName, OrientationNumber, ONSequence, Result);
}

std::shared_ptr<IGrfObject> TLayerAdr::GetObject(const TGrfIdt& Idt)
{
    const TAddressRec rec = GetData(Idt.Number);
    if (rec.ID == 0)
        return nullptr;
    const auto cfg = std::dynamic_pointer_cast<TLayerAdrCfg>(Cfg());
    auto point = NewMapObject<TObjPoint>();
    point->SetLayerType(ltAdr);
    point->SetTable(MakeIdaFullName(Database(), DefTableName, QString()));
    point->SetIdt(Idt);
    point->SetOrigin(rec.Position());
    point->SetRotation(rec.Rotation);
    point->SetLabelText(0, AdrNumberToStr(rec.Number, cfg ? cfg->GetDisplayFormat() : adfBoth));
    point->SetDefNumber(1);
    const TMapSize height = cfg && cfg->Symbol() ? cfg->Symbol()->GetHeight() : TMapSize{3.0, muDynamic};
    point->SetYZoom(float(height.Size));
    point->SetXZoom(float(height.Size));
    point->SetUnits(height.Units);
    const TWinID window = ActiveWinID();
    point->SetBodyDraw(!cfg || cfg->GetSymbolDraw(window));
    point->SetLabelDraw(!cfg || cfg->GetNumberDraw(window));
    return point;
}

std::shared_ptr<IObjPoint> TLayerAdr::GetAddressObject(int32_t ID)
{
    return std::dynamic_pointer_cast<IObjPoint>(GetObject(TGrfIdt::Make(1, 0, 0, ID)));
}

bool TLayerAdr::Locate(const TMapCoordF& Point, double Distance, int32_t& AddressId)
{
    AddressId = 0;
    if (!PileExists())
        return false;
    TMapRectF area;
    area.P1 = TMapCoordF(Point.Y - Distance, Point.X - Distance);
    area.P2 = TMapCoordF(Point.Y + Distance, Point.X + Distance);
    AddressId = NearestPoint(area, Distance, {}, [&Point](const TMapCoordF& P) { return PointDistance(P, Point); });
    return AddressId != 0;
}

TReadResult TLayerAdr::FindText(const QString& Text, IMapObjects& Objects)
{
    if (!DataExists())
        return lrOK;
    const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
    const int most = location ? location->GetFindTextMax() : 20;
    return FDataFile->FindText(Text, most, [&](const TAddressRec& R) {
        if (const IGrfObjectPtr obj = GetObject(TGrfIdt::Make(1, 0, 0, R.ID)))
            Objects.Add(obj);
    });
}

QString TLayerAdr::ObjectName(const IMapObject& MapObject)
{
    return ObjectName(MapObject.GetTable().TableName, MapObject.GetIdt());
}

QString TLayerAdr::ObjectName(const QString&, const TGrfIdt& aIdt)
{
    const TAddressRec rec = GetData(aIdt.Number);
    if (rec.ID == 0)
        return QStringLiteral("??? (") + QString::number(aIdt.Number) + u')';
    return rec.StreetName + u' ' + AdrNumberToStr(rec.Number, adfBoth);
}

void TLayerAdr::ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info)
{
    if (!GrfObj)
        return;
    const TAddressRec rec = GetData(GrfObj->GetNumber());
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    Info << QStringLiteral("Číslo adresního bodu: ") + Grouped(rec.ID)
         << QStringLiteral("Katastr: ") + rec.CadName + QStringLiteral(" (") + Grouped(rec.CadNumber) + u')'
         << QStringLiteral("Číslo ") + DNKindWord(rec.Number.DNKind) + QStringLiteral(": ") +
                QString::number(rec.Number.DescriptiveNumber) + rec.Number.DNSpecs
         << QStringLiteral("Ulice: ") + rec.StreetName + QStringLiteral(" (") + Grouped(rec.StreetNumber) + u')'
         << QStringLiteral("Číslo orientační: ") + QString::number(rec.Number.OrientationNumber) +
                (rec.Number.ONSequence.isNull() ? QString() : QString(rec.Number.ONSequence))
         << QStringLiteral("Souřadnice: ") +
                FormatCoord(rec.Position(), cfg ? cfg->GetCoordFormat() : cfJTSKmm, QStringLiteral("[%s, %s]"));
}

// ---- the browser ---------------------------------------------------------------------

bool TLayerAdr::Select(int32_t& AddressID)
{
    TIdaError error;
    const IADRFilePtr file = TAdrFile::Open(SessionName, Database(), AddressTableName, false, error);
    if (!file) {
        MessageOpenTableError(Database(), AddressTableName, error);
        return false;
    }
    const auto close = qScopeGuard([&file] { file->Close(); });
    const std::optional<QVariant> chosen =
        pointnames::BrowseTable(*file, Layers(), {CadasterStamp, CadasterProgress, StreetNetStamp, StreetProgress},
                                QStringLiteral("ID"), AddressID, {}, Browse());
    if (!chosen)
        return false;
    AddressID = chosen->toInt();
    FLastLocateAdr = AddressID;
    return true;
}

bool TLayerAdr::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    GrfObj.reset();
    int32_t id = FLastLocateAdr;
    if (!Select(id))
        return false;
    GrfObj = GetObject(TGrfIdt::Make(1, 0, 0, id));
    return true;
}

void RegisterLayerAdrClass()
{
    RegisterLayerClass(ltAdr, [] { return std::make_shared<TLayerAdr>(); });
    // The connect mode and its tool bar, which the layer's activation
    // registers beside a graphic-file layer.
    RegisterAdrConnectModeClass();
    RegisterAdrConnectToolBarClass();
}
