// The road-network layer's answers to the map kernel's identification and
// naming questions, and its records as graphic objects: a lap and a junction
// read from "RoadNet_Obj" and dressed by the configuration for the active
// map window, a whole road assembled from the lines of its laps, and the
// three single objects that dialogs and the connect mode show on their own.
//
// GetObject lets a junction's unreadable character through to its caller;
// RoadObj, RoadlapObj and JunctionObj log any exception and answer null, so
// that a damaged object costs its picture and not the caller's work.
#include "kernel/layers/roads/layer/LayerRdn.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/layers/networks/NetLayer.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/PileElementConvert.h"

namespace {

using namespace netnames;

// RoadObj and RoadlapObj share this text, so a log entry with it can come from either a whole road
// or a single lap.
const QString RoadObjError = QStringLiteral("TLayerRdn - unknown error in GetRoadObj (%s)");
const QString CrossObjError = QStringLiteral("TLayerRdn - unknown error in GetCrossObj (%s)");

// The character of a junction's low byte; character 0 for one beyond the
// table, so that no display is looked up past the fifteen there are.
TJunctionCharacter CharacterOf(int32_t Value)
{
    // Only the low byte counts: 258 gives character 2, while 17 and -1 (low byte 255) lie past the
    // table and give jcUnknown.
    const uint8_t c = uint8_t(Value & 0xFF);
    return c < JunctionCharacterCount ? TJunctionCharacter(c) : jcUnknown;
}

} // namespace

// Gives the object as stored, or null when the table is missing, the read finds nothing or the
// result is not a graphic object. The edit methods read through here and not through GetObject, so
// the active window's display settings do not get written back with the object.
IGrfObjectPtr TLayerRdn::ReadStoredObject(const TGrfIdt& Idt)
{
    if (!ObjTableThere())
        return nullptr;
    return std::dynamic_pointer_cast<IGrfObject>(FObjFile->ObjectRead(Idt));
}

// Marks an object as belonging to this layer and to the network's object table. RoadObj needs it
// because its line is newly made and was not read from that table.
void TLayerRdn::SetNetTable(IGrfObject& Obj)
{
    Obj.SetLayerType(ltRdn);
    Obj.SetTable(MakeIdaFullName(NetDatabase(), ObjTableName, QString()));
}

// --- identification ---------------------------------------------------------------

TReadResult TLayerRdn::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    // Without a configuration, with identification switched off for the window or without the
    // object table, nothing is added and the answer is still lrOK.
    const ILayerRdnCfgPtr cfg = GetCfg();
    if (!cfg || !cfg->GetIdent(WinID) || !ObjTableThere())
        return lrOK;
    QList<uint16_t> levels;
    if (cfg->JunctionIdent(WinID))
        levels << JunctionLevel;
    if (cfg->RoadlapIdent(WinID))
        levels << RoadLapLevel << StationingLevel;
    // Numbers of the roads whose laps were hit, each held once: hits on three laps of road 35 add
    // that road a single time.
    QStringList roads;
    // Paint serves here as the reader of the chosen levels; the callback tests each element
    // against the rectangle instead of drawing it.
    const TReadResult result = Paint(
        WinID, MapCanvas,
        [&](const IPileElementPtr& E) {
            bool known = false;
            // IdentHit deals with the element itself. The rest concerns only laps newly hit, since
            // the road they belong to is offered as a further object.
            if (!IdentHit(*E, MapCanvas, Rect, Objects, &known) || known || E->GetLevel() != RoadLapLevel)
                return;
            TRoadLapRec rec;
            if (Usable(FRoadLapFile) && FRoadLapFile->ReadRoadLap(E->GetIdt(), rec) && !roads.contains(rec.RoadNumber))
                roads << rec.RoadNumber;
        },
        levels);
    // Whole roads are assembled only after the pass over the elements has ended, as each one reads
    // its laps from the tables again. A lap without a road number adds nothing, because RoadObj
    // answers null for an empty number.
    for (const QString& road : roads)
        if (const IGrfObjectPtr obj = RoadObj(road))
            Objects.Add(obj);
    // An error is reported, but the objects found up to then stay in the list.
    if (result == lrError)
        ReportPileError();
    return result;
}

bool TLayerRdn::IsIdent(TWinID WinID, const TSnapInfo& Info)
{
    const ILayerRdnCfgPtr cfg = GetCfg();
    if (!cfg || !cfg->GetIdent(WinID))
        return false;
    switch (Info.Idt.Level) {
    // A whole road is made of its laps' lines, so it follows the same switch as the laps.
    case RoadLapLevel:
    case RoadLevel:
        return cfg->RoadlapIdent(WinID);
    case JunctionLevel:
        return cfg->JunctionIdent(WinID);
    default:
        return false;
    }
}

// --- objects -------------------------------------------------------------------

IGrfObjectPtr TLayerRdn::GetObject(const TGrfIdt& Idt)
{
    // A whole road has no stored object of its own. Its number is recovered from the identifier
    // and the line is assembled on request.
    if (Idt.Kind == LineKind && Idt.Level == RoadLevel)
        return RoadObj(IdtToRoadNumber(Idt));
    const IGrfObjectPtr obj = ReadStoredObject(Idt);
    const ILayerRdnCfgPtr cfg = GetCfg();
    // Without a configuration the object goes out just as it was stored.
    if (!obj || !cfg)
        return obj;
    const TWinID w = ActiveWinID();
    // Both the interface and the kind are tested, so an object of another kind passes through
    // undressed.
    if (const auto point = std::dynamic_pointer_cast<IObjPoint>(obj); point && obj->GetKind() == PointKind) {
        // The character comes from the object's application data, not from the junction's record.
        // RoadDataInt may throw on unreadable text; CharacterOf only deals with numbers out of
        // range.
        const TJunctionCharacter c = CharacterOf(RoadDataInt(point->GetAppData(AdJunctionCharacter)));
        if (const IObjPointCfgPtr display = cfg->JunctionDisplay(c)) {
            const TMapSize height = display->GetHeight();
            // The configured height serves for both directions, which keeps the symbol's
            // proportions equal.
            point->SetZoomHeight(float(height.Size));
            point->SetZoomWidth(float(height.Size));
            point->SetUnits(height.Units);
        }
        // Visibility is set per window, while the symbol's size and the label's style are the same
        // for all windows.
        point->SetBodyDraw(cfg->JunctionSymbolDraw(w));
        point->SetLabelDraw(cfg->JunctionLabelDraw(w));
        if (const IObjTextCfgPtr label = cfg->JunctionLabelDisplay())
            point->SetLabelDisplay(label->GetDisplay());
    } else if (const auto line = std::dynamic_pointer_cast<IObjLine>(obj); line && obj->GetKind() == LineKind) {
        line->SetBodyDraw(cfg->RoadlapLineDraw(w));
        line->SetLabelDraw(cfg->RoadlapLabelDraw(w));
        if (const IObjTextCfgPtr label = cfg->RoadlapLabelDisplay())
            line->SetLabelDisplay(label->GetDisplay());
    }
    return obj;
}

// Builds one line for the whole road out of its laps' stored lines. The answer is null for an
// empty number, for a road without laps and when no lap has a usable line, so callers must expect
// null even for an existing road record.
IGrfObjectPtr TLayerRdn::RoadObj(const QString& RoadNumber)
{
    return netlayer::Guarded(RoadObjError, [&]() -> IGrfObjectPtr {
        if (RoadNumber.isEmpty())
            return nullptr;
        TRoadLapsInfo laps;
        RoadLaps(RoadNumber, laps);
        if (laps.isEmpty())
            return nullptr;
        const auto road = NewMapObject<TObjLine>();
        SetNetTable(*road);
        // GetObject turns this identifier back into the number with IdtToRoadNumber, so the two
        // conversions have to stay inverse to each other.
        road->SetIdt(RoadNumberToIdt(RoadNumber));
        road->SetAppData(AdRoadNumber, RoadNumber);
        road->SetLabelText(0, RoadNumber);
        if (const ILayerRdnCfgPtr cfg = GetCfg()) {
            const TWinID w = ActiveWinID();
            road->SetBodyDraw(cfg->RoadlapLineDraw(w));
            road->SetLabelDraw(cfg->RoadlapLabelDraw(w));
            if (const IObjTextCfgPtr label = cfg->RoadlapLabelDisplay())
                road->SetLabelDisplay(label->GetDisplay());
        }
        // Each lap gives its first element only. A lap whose object is missing or empty is passed
        // over: with three laps and one unreadable, the road has two elements and a gap.
        for (const TRoadLapInfo& lap : laps) {
            const auto line = std::dynamic_pointer_cast<IObjLine>(ReadStoredObject(lap.Idt));
            if (line && line->GetElementCount() > 0)
                road->ElementAdd(line->GetElementCoords(0));
        }
        if (road->GetElementCount() == 0)
            return nullptr;
        return road;
    });
}

IGrfObjectPtr TLayerRdn::RoadlapObj(const TRoadLap& Lap)
{
    return netlayer::Guarded(RoadObjError, [&]() -> IGrfObjectPtr {
        TRoadLapRec rec;
        // An empty lap is turned away before the record is looked up.
        if (RoadLapIsEmpty(Lap) || !RoadlapRec(Lap, rec))
            return nullptr;
        const auto line = std::dynamic_pointer_cast<IObjLine>(GetObject(rec.Idt));
        if (!line)
            return nullptr;
        SetNetTable(*line);
        // These override the switches GetObject has just set for the active window, so the lap is
        // visible on its own even where the map hides laps or their labels.
        line->SetBodyDraw(true);
        line->SetLabelDraw(true);
        line->SetStatDraw(true);
        // Only the first element is kept, the same one RoadObj takes from each lap.
        if (line->GetElementCount() > 1)
            line->SetElementCount(1);
        const ILayerRdnCfgPtr cfg = GetCfg();
        // The class is checked before it selects a display, so a damaged record falls back to
        // rcUnknown instead of reaching past the configured classes.
        const auto cls = uint8_t(rec.RoadClass) < RdnRoadClassCount ? rec.RoadClass : rcUnknown;
        if (const IObjLineCfgPtr style = cfg ? cfg->RoadlapDisplay(cls) : nullptr) {
            // The conversion starts from the line's present display, so whatever the style does
            // not set keeps its value.
            TLineDisplay display = line->GetDisplay();
            LineStyleToDisplay(style->GetDisplay(), display);
            line->SetDisplay(display);
        }
        // The label is taken from the record, whatever text the stored object carries.
        line->SetLabelText(0, rec.RoadNumber);
        return line;
    });
}

IGrfObjectPtr TLayerRdn::JunctionObj(int32_t Junction)
{
    return netlayer::Guarded(CrossObjError, [&]() -> IGrfObjectPtr {
        TJunctionRec rec;
        // Number 0 stands for no junction and is not looked up.
        if (Junction == 0 || !JunctionRec(Junction, rec))
            return nullptr;
        const auto point = std::dynamic_pointer_cast<IObjPoint>(GetObject(rec.Idt));
        if (!point)
            return nullptr;
        SetNetTable(*point);
        // The checked character selects the display only; the symbol number below is computed from
        // the record's own value.
        const TJunctionCharacter c = CharacterOf(rec.JunctionCharacter);
        point->SetBodyDraw(true);
        point->SetDefLink(QStringLiteral("Def"));
        // Symbol numbers in this definition run one above the character, so character 3 uses
        // symbol 4.
        point->SetDefNumber(int32_t(rec.JunctionCharacter) + 1);
        const ILayerRdnCfgPtr cfg = GetCfg();
        if (const IObjPointCfgPtr display = cfg ? cfg->JunctionDisplay(c) : nullptr) {
            point->SetParameter(QStringLiteral("Color"), QString::number(display->GetColor()));
            point->SetParameter(QStringLiteral("Opacity"), QString::number(int(display->GetOpacity())));
            // A quarter of the opacity in whole numbers: 100 gives 25 and 50 gives 12.
            point->SetParameter(QStringLiteral("Opacity2"), QString::number(int(display->GetOpacity()) / 4));
            point->SetZoomHeight(float(display->GetHeight().Size));
            point->SetZoomWidth(float(display->GetHeight().Size));
        }
        // A rotation stored with the object is dropped, so the symbol stands upright.
        point->SetRotation(0);
        point->SetLabelDraw(true);
        point->SetLabelText(0, QString::number(rec.JunctionNumber));
        return point;
    });
}

// --- text search and the road picker ---------------------------------------------------

TReadResult TLayerRdn::FindText(const QString& Text, IMapObjects& Objects)
{
    const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
    const int most = location ? location->GetFindTextMax() : 0;
    // The search helper needs the concrete file type. The cast also gives null for an absent file,
    // which skips that search. Junctions come first in the results, then laps, then roads, and the
    // answer is lrOK whichever tables could be searched.
    if (auto* junctions = dynamic_cast<TJunctionFile*>(FJunctionFile.get()); junctions && Usable(FJunctionFile))
        netlayer::AddFound<TJunctionRec>(*junctions, Text, JunctionWizards(), most, Objects,
                                         [this](const TJunctionRec& Rec) { return GetObject(Rec.Idt); });
    if (auto* laps = dynamic_cast<TRoadLapFile*>(FRoadLapFile.get()); laps && Usable(FRoadLapFile))
        netlayer::AddFound<TRoadLapRec>(*laps, Text, RoadLapWizards(), most, Objects,
                                        [this](const TRoadLapRec& Rec) { return GetObject(Rec.Idt); });
    // Roads are found by record but shown through RoadObj, since only laps and junctions have
    // stored objects.
    if (auto* roads = dynamic_cast<TRoadFile*>(FRoadFile.get()); roads && Usable(FRoadFile))
        netlayer::AddFound<TRoadRec>(*roads, Text, RoadWizards(), most, Objects,
                                     [this](const TRoadRec& Rec) { return RoadObj(Rec.RoadNumber); });
    return lrOK;
}

// True means that the user confirmed a road, not that it has an object: Obj is null after a
// confirmed pick of a road without usable laps.
bool TLayerRdn::Browser(IGrfObjectPtr& Obj)
{
    QString road;
    if (SelectRoad(road)) {
        Obj = RoadObj(road);
        return true;
    }
    Obj.reset();
    return false;
}

// --- names ---------------------------------------------------------------------------

QString TLayerRdn::ObjectName(const IMapObject& MapObject)
{
    // The pointer form of the cast gives null instead of throwing, so objects of other types fall
    // through to the common naming.
    const auto* obj = dynamic_cast<const IGrfObject*>(&MapObject);
    if (!obj)
        return TLayerComm::ObjectName(MapObject);
    switch (obj->GetLevel()) {
    case RoadLapLevel:
        // The ends are read from the object's own application data; one that is missing or not a
        // number counts as 0.
        return QStringLiteral("úsek ") +
               RoadlapName(MakeRoadLap(StrToIntDefDec(obj->GetAppData(AdJunction1), 0),
                                       StrToIntDefDec(obj->GetAppData(AdJunction2), 0)),
                           true);
    case RoadLevel:
        return QStringLiteral("silnice ") + obj->GetAppData(AdRoadNumber);
    case JunctionLevel:
        return QStringLiteral("uzel ") + JunctionName(StrToIntDefDec(obj->GetAppData(AdJunctionNumber), 0), true);
    default:
        return TLayerComm::ObjectName(MapObject);
    }
}

QString TLayerRdn::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    // The common name is the fallback for objects that cannot be read and for other levels.
    QString name = TLayerComm::ObjectName(TableName, aIdt);
    // A road's name comes straight from its identifier, such as "Silnice 35", which avoids
    // assembling the whole line from its laps.
    if (aIdt.Level == RoadLevel)
        return QStringLiteral("Silnice ") + IdtToRoadNumber(aIdt);
    // The level tested is that of the object read. The call below goes to the overload taking an
    // object, so it does not recurse into this one.
    if (const IGrfObjectPtr obj = GetObject(aIdt); obj && (obj->GetLevel() == RoadLapLevel || obj->GetLevel() == JunctionLevel))
        name = ObjectName(*obj);
    return name;
}
