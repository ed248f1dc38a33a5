// The accident application's ties to the reduced network: the localisation
// of a point in the node and section areas, the selection of the accidents
// of selected nodes and sections, the node shown for the profile form, and
// the coded fields of the police accident analysis that the kernel's filter
// machinery describes, filters and lets the user pick.
#include "accidents/app/KarbolinexGrfAppInterface.h"

#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/AreaOps.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfLayerQuery.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/SweepLine.h"

#include <cmath>

namespace {

// The node areas and the section areas.
constexpr uint16_t cLevelUzelArea = 3;
constexpr uint16_t cLevelUsekArea = 4;

// The row of a coded field: its code range and the text of a code; none
// for a field without codes.
struct TSpecialField
{
    int Last = -1;
    QString (*Text)(int Code) = nullptr;
};

template <class TEnum, QString (*F)(TEnum)>
QString EnumCodeText(int Code)
{
    return F(TEnum(Code));
}

TSpecialField SpecialField(const QString& FieldName)
{
    if (FieldName.compare(QLatin1String("PricinaNeh"), Qt::CaseInsensitive) == 0)
        return {int(pnNONE), EnumCodeText<tPricinaNeh, PricinaNehText>};
    if (FieldName.compare(QLatin1String("DenNeh"), Qt::CaseInsensitive) == 0)
        return {int(dtNE), EnumCodeText<tDenTydne, DenTydneText>};
    if (FieldName.compare(QLatin1String("MesicNeh"), Qt::CaseInsensitive) == 0)
        return {int(msPROSINEC), EnumCodeText<tMesic, MesicText>};
    if (FieldName.startsWith(QLatin1String("STAVOSOBY"), Qt::CaseInsensitive) ||
        FieldName.startsWith(QLatin1String("STAVCHOD"), Qt::CaseInsensitive))
        return {int(soJINY), EnumCodeText<tStavOsoby, StavOsobyText>};
    if (FieldName.startsWith(QLatin1String("UCASTNIK"), Qt::CaseInsensitive))
        return {int(ucNONE), EnumCodeText<tUcastnik, UcastnikText>};
    return {};
}

// A code of a text value: the whole part a decimal integer, or the
// conversion error.
int StrictCode(const QString& Part)
{
    bool ok = false;
    const int code = Part.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'") + Part + QStringLiteral("' is not a valid integer value"));
    return code;
}

} // namespace

QString SpecialValueText(int Code, const QString& FieldName)
{
    const TSpecialField field = SpecialField(FieldName);
    // A code past the range gives the enumeration's own answer for it, as
    // the texts of the enumerations do.
    if (Code < 0 || !field.Text)
        return QString();
    return field.Text(Code);
}

QString TKarbolinexGrfAppInterface::SpecialDescription(const QString& FieldName, const QString& Key,
                                                       const QString& Value)
{
    (void)Key;
    if (Value.isEmpty())
        return QString();
    // A value of one code without a separator is a number; a list of codes
    // is a text: both are read code by code.
    QStringList texts;
    for (const QString& part : Value.split(u','))
        texts << SpecialValueText(StrictCode(part), FieldName);
    return texts.join(QStringLiteral(", "));
}

QString TKarbolinexGrfAppInterface::SpecialFilter(const QString& FieldName, const QString& Params,
                                                  const QString& TablePrefix, const QString& Key,
                                                  const QString& Value)
{
    QString filter = TGrfAppInterface::SpecialFilter(FieldName, Params, TablePrefix, Key, Value);
    if (Value.split(u',').size() < 2)
        filter = QStringLiteral("%FDS% = %VDS%");
    else
        filter = QStringLiteral("%FDS% in (%VDS%)");
    return filter;
}

bool TKarbolinexGrfAppInterface::SelectSpecial(const QString& FieldName, const QString& Params,
                                               const QString& Symbol, QString& Value)
{
    (void)Params, (void)Symbol;
    if (!SpecialField(FieldName).Text)
        return false;
    const TClassCreator dialog = FindClassCreator(QStringLiteral("TfrmAnalFld"));
    if (!dialog)
        return false;
    QVariantMap params{{QStringLiteral("Field"), FieldName}};
    if (!dialog(params))
        return false;
    const QByteArray codes = params.value(QStringLiteral("Positions")).toByteArray();
    if (codes.isEmpty())
        return false;
    QStringList numbers;
    for (const char c : codes)
        numbers << QString::number(uint8_t(c));
    Value = numbers.join(u',');
    return true;
}

namespace {

constexpr uint16_t cLevelUzel = 1;
constexpr uint16_t cLevelUsek = 2;
// How far a node may lie from the point it is looked for at, in metres.
constexpr double cNearUzelDist = 50.0;

} // namespace

int32_t TKarbolinexGrfAppInterface::FindNearUzel(const TMapCoordF& Coord)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer && layer->IsActiveFile() ? layer->ActiveFile(true) : nullptr;
    if (!file)
        return 0;
    FFindCoord = Coord;
    FFindNumber = 0;
    FFindDist = cNearUzelDist;
    const TMapRectF square{TMapCoordF(Coord.Y - cNearUzelDist, Coord.X - cNearUzelDist),
                           TMapCoordF(Coord.Y + cNearUzelDist, Coord.X + cNearUzelDist), 0};
    file->ReadObjectsRect(pmNone, QString(), TGrfKinds{1}, QList<uint16_t>{cLevelUzel}, roLevel, square, QString(),
                          TMapSpread(), [this](const IGrfObjectPtr& Obj) {
                              const TMapCoordF p = Obj->GetOrigin();
                              double d = std::hypot(p.Y - FFindCoord.Y, p.X - FFindCoord.X);
                              if (d < 0.0001)
                                  d = 0;
                              // A tie keeps the node delivered first.
                              if (d < FFindDist) {
                                  FFindNumber = Obj->GetStore2();
                                  FFindDist = d;
                              }
                          });
    return FFindNumber;
}

void TKarbolinexGrfAppInterface::FindNearUsek(const TDynCoordFArray& Area, int32_t& Red1, int32_t& Red2)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer && layer->IsActiveFile() ? layer->ActiveFile(true) : nullptr;
    if (!file || Area.isEmpty())
        return;
    FFindArea = Area;
    FFindRed1 = 0;
    FFindRed2 = 0;
    FFindSize = 0;
    TMapRectF bounds{Area.first(), Area.first(), 0};
    for (const TMapCoordF& p : Area) {
        bounds.P1 = TMapCoordF(std::min(bounds.P1.Y, p.Y), std::min(bounds.P1.X, p.X));
        bounds.P2 = TMapCoordF(std::max(bounds.P2.Y, p.Y), std::max(bounds.P2.X, p.X));
    }
    file->ReadObjectsRect(pmNone, QString(), TGrfKinds{2}, QList<uint16_t>{cLevelUsek}, roLevel, bounds, QString(),
                          TMapSpread(), [this](const IGrfObjectPtr& Obj) {
                              const auto line = std::dynamic_pointer_cast<IObjLine>(Obj);
                              if (!line)
                                  return;
                              const double inside = LinesLength(
                                  IntersectLinesWithAreas(line->GetElements(), TLines{FFindArea}, iloIntersection));
                              // The longest part inside wins; a tie keeps the first.
                              if (inside > FFindSize) {
                                  FFindRed1 = Obj->GetStore1();
                                  FFindRed2 = Obj->GetStore2();
                                  FFindSize = inside;
                              }
                          });
    Red1 = FFindRed1;
    Red2 = FFindRed2;
}

void TKarbolinexGrfAppInterface::FindQxuLoc(const TMapCoordF& Coord, int32_t& Red1, int32_t& Red2)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(true) : nullptr;
    if (!file)
        return;
    FFindCoord = Coord;
    FFindRed1 = 0;
    FFindRed2 = 0;
    file->ReadObjectsRect(pmNone, QString(), TGrfKinds{3}, QList<uint16_t>{cLevelUzelArea, cLevelUsekArea}, roLevel,
                          TMapRectF{Coord, Coord, 0}, QString(), TMapSpread(), [this](const IGrfObjectPtr& Obj) {
                              const auto area = std::dynamic_pointer_cast<IObjArea>(Obj);
                              if (!area || !CoordInAreas(FFindCoord, area->GetElements()))
                                  return;
                              // A later area overrides an earlier one.
                              FFindRed1 = Obj->GetStore1();
                              FFindRed2 = Obj->GetStore2();
                          });
    Red1 = FFindRed1;
    Red2 = FFindRed2;
}

void TKarbolinexGrfAppInterface::QxuSelect()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfLayerQueryPtr query = std::dynamic_pointer_cast<IGrfLayerQuery>(layer);
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !query || !ida)
        return;
    const ISelectFilePtr selection = query->GetSelectFile();
    if (!selection)
        return;
    const QString database = layer->ActiveDatabaseName();
    const QString grfTable = layer->ActiveTableName();
    const TIdaFullName accidents = MakeIdaFullName(database, grfTable + cNehPolSuffix, QString());
    // The selection is changed only after the objects are read: reading
    // and deleting the same set at once would skip objects.
    QList<IGrfObjectPtr> network;
    layer->WorkObjects(
        pmProgress, QStringLiteral("Vybírání darad"),
        [&network](const IGrfObjectPtr& Obj) {
            const uint16_t level = Obj->GetIdt().Level;
            if (level == 1 || level == 2)
                network << Obj;
        },
        false);
    for (const IGrfObjectPtr& obj : network) {
        const auto found = TSelectFile::Create();
        found->Assign(ida->GetDefaultSession(), database, grfTable, QString(), false);
        // The accident table keeps a section's nodes as Red1 and Red2 (a
        // node's as 0 and its number), the numbers the network objects carry.
        found->SetFilter(accidents, QStringLiteral("(Red1=") + QString::number(obj->GetStore1()) +
                                        QStringLiteral(")and(Red2=") + QString::number(obj->GetStore2()) +
                                        QStringLiteral(")"));
        selection->Delete(obj->GetIdt());
        selection->Disjunction(found);
    }
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    if (const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr)
        window->RedrawSelect();
}

void TKarbolinexGrfAppInterface::LokalizaceUzluProFormularProfilu(int32_t Uzel)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->WorkFile(true) : nullptr;
    if (!file)
        return;
    const IDaradDbFilePtr nodes = std::dynamic_pointer_cast<IDaradDbFile>(PrimaryWorkDatabase(1, false, true));
    if (!nodes)
        return;
    const TUzelRec rec = nodes->Uzel(Uzel);
    nodes->Close();
    if (rec.Idt.Number == 0)
        return;
    const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(rec.Idt));
    const ILocalizationMgrPtr localization = Map ? Map->GetLocalization() : nullptr;
    if (obj && localization)
        localization->Localize(obj);
}
