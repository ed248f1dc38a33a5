// The street-network layer's graphic objects as others see them: read from
// "StreetNet_Obj" and dressed by the layer's configuration (a lap line with
// its line display and composed label, a crossing point with its symbol and
// label, an own label with its text display), a street assembled from the
// lines of its laps, and the names and information lines of the objects.
//
// The dressing depends on the active map window (0 without one). The four
// routines that hand out single objects to dialogs and other layers never
// let an exception through: they log it and answer null, so that a damaged
// object costs its picture and not the caller's work. GetObject, ObjectName
// and ObjectInfo let exceptions pass to their callers.
#include "kernel/layers/streets/layer/LayerStn.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/layers/networks/NetLayer.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/definitions/StreetLapRoutines.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/PileElementConvert.h"

namespace {

using namespace netnames;

// The symbol size of a crossing shown alone, in its display's units.
constexpr float CrossingAloneSize = 9;

// Three routines log under this text (StreetObj, StreetLapObj and StreetLapObject), so the text
// alone does not tell which of them failed.
const QString StreetObjError = QStringLiteral("TLayerStn - unknown error in GetStreetObj (%s)");
const QString CrossObjError = QStringLiteral("TLayerStn - unknown error in GetCrossObj (%s)");

// Application data is text, and what does not parse as a number reads as 0. The callers build on
// that: a lap without a readable street number has street 0 and is treated as a lap of no street.
int32_t AppNumber(const IGrfObject& Obj, const QString& Name)
{
    return StrToIntDefDec(Obj.GetAppData(Name), 0);
}

// Keeps only the first polyline of a line.
void KeepFirstElement(IObjLine& Line)
{
    // The test also leaves a line without polylines alone; setting its count to 1 would ask for an
    // element that has no points behind it.
    if (Line.GetElementCount() > 1)
        Line.SetElementCount(1);
}

} // namespace

// Null stands for three cases: the object table is not usable, nothing was read for Idt, or what
// was read is no graphic object. Nothing is dressed here, and an exception from the read passes
// on, so a caller that must not throw needs its own guard.
IGrfObjectPtr TLayerStn::ReadStoredObject(const TGrfIdt& Idt)
{
    if (!Usable(FObjFile))
        return nullptr;
    return std::dynamic_pointer_cast<IGrfObject>(FObjFile->ObjectRead(Idt));
}

// Ties an object to this layer and to the object table of the network database. StreetObj needs it
// because its line is made in memory and was never read from a table; StoredLapLine and
// CrossingObj apply it to what they read, while GetObject hands stored objects out without this
// step.
void TLayerStn::SetNetTable(IGrfObject& Obj)
{
    Obj.SetLayerType(ltStn);
    Obj.SetTable(MakeIdaFullName(NetDatabase(), ObjTableName, QString()));
}

// Label slot 0 is an input here, and the callers write the composed text back into the same slot.
// Compose once per freshly read object: a second call would take the finished label for the stored
// one.
QString TLayerStn::LapLabel(const IGrfObject& Obj)
{
    const ILayerStnCfgPtr cfg = GetCfg();
    // Without a configuration the mask is 0, so no optional part is asked for. The cast keeps 8
    // bits; a label part flagged above bit 7 would be lost on the way to ComposeStreetLapLabel.
    const uint8_t flags = cfg ? uint8_t(cfg->GetStreetlapLabelCompound().ToMask()) : 0;
    return ComposeStreetLapLabel(flags, Obj.GetLabelText(0), Obj.GetSpecif(), Obj.GetAppData(AdCommunicationNumber));
}

// Reads and is written back to label slot 0 just as LapLabel is, so it too belongs to a freshly
// read object. The crossing's number is the object's own (GetNumber), whereas ObjectName and
// ObjectInfo take it from the AdCrossingNumber data.
QString TLayerStn::CrossingLabel(const IGrfObject& Obj)
{
    const ILayerStnCfgPtr cfg = GetCfg();
    const uint8_t flags = cfg ? uint8_t(cfg->GetCrossingLabelCompound().ToMask()) : 0;
    return ComposeCrossingLabel(flags, Obj.GetLabelText(0), Obj.GetNumber(), Obj.GetAppData(AdShoulders));
}

void TLayerStn::SetLapTypeDisplay(IObjLineDisplay& Line, int32_t StreetNumber)
{
    const ILayerStnCfgPtr cfg = GetCfg();
    // Numbers below 1, which include the 0 of a lap without a street number, take the ctNN style;
    // 1 and above take ctLap. With no configuration or no style the line keeps the display it has.
    const IObjLineCfgPtr style = cfg ? cfg->GetStreetlapDisplay(StreetNumber < 1 ? ctNN : ctLap) : nullptr;
    if (!style)
        return;
    // The style is laid over the line's present display, not over a blank one, so whatever the
    // conversion does not set stays as it was.
    TLineDisplay display = Line.GetDisplay();
    LineStyleToDisplay(style->GetDisplay(), display);
    Line.SetDisplay(display);
}

// False means the line was not touched. StreetLapObj uses the answer to fall back to the lap
// type's display; GetObject may ignore it, having set that display beforehand.
bool TLayerStn::SetClassDisplay(IObjLineDisplay& Line, const QString& ClassText)
{
    const ILayerStnCfgPtr cfg = GetCfg();
    const uint8_t cls = uint8_t(StrToIntDefDec(ClassText, 0));
    // Only the classes of the class table have a display of their own.
    if (!cfg || cls >= RoadClassCount)
        return false;
    TLineDisplay display = Line.GetDisplay();
    LineStyleToDisplay2(cfg->GetStreetlapClassDisplay(TCommunicationClass(cls)), display);
    Line.SetDisplay(display);
    return true;
}

void TLayerStn::SetCommTypeDisplay(IObjLineDisplay& Line, const QString& TypeText)
{
    const ILayerStnCfgPtr cfg = GetCfg();
    if (!cfg)
        return;
    TLineDisplay display = Line.GetDisplay();
    // The type number is not held against a table as the class is; the configuration gets it as
    // read, with 0 for text that is no number.
    LineStyleToDisplay2(cfg->GetStreetLapCommTypeDisplay(StrToIntDefDec(TypeText, 0)), display);
    Line.SetDisplay(display);
}

// --- objects -------------------------------------------------------------------

IGrfObjectPtr TLayerStn::GetObject(const TGrfIdt& Idt)
{
    // A street is not looked up as a stored object. StreetObj empties its output first and fills
    // it on success alone, so its result can be ignored: a failure shows as null.
    if (Idt.Kind == LineKind && Idt.Level == StreetLevel) {
        IGrfObjectPtr street;
        StreetObj(Idt.Number, street);
        return street;
    }
    const IGrfObjectPtr obj = ReadStoredObject(Idt);
    const ILayerStnCfgPtr cfg = GetCfg();
    // Without a configuration the stored object goes out as it was read, not null, so callers
    // still get its geometry and data.
    if (!obj || !cfg)
        return obj;
    const TWinID w = ActiveWinID();
    switch (obj->GetKind()) {
    case PointKind:
        if (const auto point = std::dynamic_pointer_cast<IObjPoint>(obj)) {
            const uint8_t type = uint8_t(AppNumber(*point, AdCrossingType));
            point->SetBodyDraw(cfg->GetCrossingSymbolDraw(w));
            point->SetDefLink(QString());
            // Types count from 0 and symbol numbers from 1: type 0 takes symbol 1, type 3 takes
            // symbol 4.
            point->SetDefNumber(int32_t(type) + 1);
            if (const IObjPointCfgPtr display = cfg->GetCrossingDisplay(TCrossingType(type))) {
                // One configured height serves for both directions, and its units must go along
                // with it, since the bare number means nothing without them.
                const TMapSize height = display->GetHeight();
                point->SetZoomWidth(float(height.Size));
                point->SetZoomHeight(float(height.Size));
                point->SetUnits(height.Units);
            }
            point->SetLabelDraw(cfg->GetCrossingLabelDraw(w));
            point->SetLabelText(0, CrossingLabel(*point));
            if (const IObjTextCfgPtr label = cfg->GetCrossingLabelDisplay())
                point->SetLabelDisplay(label->GetDisplay());
        }
        break;
    case LineKind:
        if (const auto line = std::dynamic_pointer_cast<IObjLine>(obj)) {
            const int32_t street = AppNumber(*line, AdStreetNumber);
            line->SetBodyDraw(cfg->GetStreetlapLineDraw(w));
            // Both conditions must hold. With labels switched on and ShowNoname off, a lap of
            // street 12 is labelled and a lap of street 0 is not; with labels switched off neither
            // is.
            line->SetLabelDraw(cfg->GetStreetlapLabelDraw(w) && (street > 0 || cfg->GetStreetlapLabelShowNoname()));
            line->SetLabelText(0, LapLabel(*line));
            // The lap type's display comes first as the ground. The highlight below replaces it
            // where it applies; in the reverse order this call would wipe the highlight out.
            SetLapTypeDisplay(*line, street);
            if (const IObjTextCfgPtr label = cfg->GetStreetlapLabelDisplay())
                line->SetLabelDisplay(label->GetDisplay());
            switch (cfg->GetStreetLapTypeHighlight()) {
            case shCommClass:
                // Class 0 ("not classified") keeps the lap's own display here.
                if (uint8_t(AppNumber(*line, AdCommunicationClass)) != 0)
                    SetClassDisplay(*line, line->GetAppData(AdCommunicationClass));
                break;
            case shCommType:
                SetCommTypeDisplay(*line, line->GetAppData(AdCommunicationType));
                break;
            default:
                break;
            }
        }
        break;
    case TextKind:
        // A text that is not an IObjTextEx leaves with its stored display, as does each text when
        // no own-label display is configured.
        if (const auto text = std::dynamic_pointer_cast<IObjTextEx>(obj)) {
            if (const IObjTextCfgPtr label = cfg->GetOwnLabelDisplay()) {
                TTextDisplay display = text->GetDisplay();
                TextCfgToTextDisplay(label->GetDisplay(), display);
                text->SetDisplay(display);
            }
        }
        break;
    default:
        break;
    }
    return obj;
}

bool TLayerStn::StreetObj(int32_t StreetNumber, IGrfObjectPtr& Obj)
{
    // Obj is emptied before any work and assigned as the last step, so number 0, a street without
    // geometry and an exception halfway all leave null and never a half-built street.
    Obj.reset();
    if (StreetNumber == 0)
        return false;
    return netlayer::Guarded(StreetObjError, [&] {
        const auto street = NewMapObject<TObjLine>();
        SetNetTable(*street);
        // The identity carries LineKind and StreetLevel, the pair GetObject tests for, so asking
        // GetObject for this object leads back here and not to the object table.
        street->SetIdt(TGrfIdt::Make(LineKind, StreetLevel, 0, StreetNumber));
        street->SetLabelText(0, StreetName(StreetNumber, QString()));
        if (const ILayerStnCfgPtr cfg = GetCfg()) {
            const TWinID w = ActiveWinID();
            street->SetBodyDraw(cfg->GetStreetlapLineDraw(w));
            street->SetLabelDraw(cfg->GetStreetlapLabelDraw(w));
            if (const IObjTextCfgPtr label = cfg->GetStreetlapLabelDisplay())
                street->SetLabelDisplay(label->GetDisplay());
        }
        // An unusable object table needs no branch of its own: no lap is read, the line stays
        // empty and the element test below answers false.
        if (Usable(FObjFile))
            FObjFile->ReadObjectsSpecif(pmNone, QString(), StreetNumber, StreetLapLevel, QString(),
                                        [&](const IGrfObjectPtr& Lap) {
                                            const auto* line = dynamic_cast<const IObjLine*>(Lap.get());
                                            // Each lap gives its first polyline and nothing more,
                                            // in line with KeepFirstElement. Laps holding 1, 2 and
                                            // 0 polylines make a street of 2.
                                            if (line && line->GetElementCount() > 0)
                                                street->ElementAdd(line->GetElementCoords(0));
                                        });
        if (street->GetElementCount() == 0)
            return false;
        Obj = street;
        return true;
    });
}

// Goes from the lap's pair of crossings to its record and from the record's Idt to the stored
// object; null when either is not found or the object is no line. Exceptions are not caught, so it
// is to be called inside Guarded, as both callers do.
std::shared_ptr<IObjLine> TLayerStn::StoredLapLine(const TStreetLap& Lap)
{
    TStreetLapRec rec;
    if (!StreetLapRec(Lap, rec))
        return nullptr;
    const auto line = std::dynamic_pointer_cast<IObjLine>(ReadStoredObject(rec.Idt));
    if (!line)
        return nullptr;
    SetNetTable(*line);
    KeepFirstElement(*line);
    return line;
}

bool TLayerStn::StreetLapObj(const TStreetLap& Lap, IGrfObjectPtr& Obj)
{
    Obj.reset();
    return netlayer::Guarded(StreetObjError, [&] {
        const std::shared_ptr<IObjLine> line = StoredLapLine(Lap);
        if (!line)
            return false;
        // Body and label are switched on whatever the active window's settings say, so a lap asked
        // for singly shows even where the layer hides its laps, and a lap without a street keeps
        // its label.
        line->SetBodyDraw(true);
        line->SetLabelDraw(true);
        const int32_t street = AppNumber(*line, AdStreetNumber);
        const ILayerStnCfgPtr cfg = GetCfg();
        switch (cfg ? cfg->GetStreetLapTypeHighlight() : shNone) {
        case shCommClass:
            // Class 0 takes its display from the class table here, unlike in GetObject, where it
            // keeps the lap's own. The fallback is left for a class outside the table.
            if (!SetClassDisplay(*line, line->GetAppData(AdCommunicationClass)))
                SetLapTypeDisplay(*line, street);
            break;
        case shCommType:
            SetCommTypeDisplay(*line, line->GetAppData(AdCommunicationType));
            break;
        default:
            SetLapTypeDisplay(*line, street);
            break;
        }
        line->SetLabelText(0, LapLabel(*line));
        if (const IObjTextCfgPtr label = cfg ? cfg->GetStreetlapLabelDisplay() : nullptr)
            line->SetLabelDisplay(label->GetDisplay());
        Obj = line;
        return true;
    });
}

// The plain counterpart of StreetLapObj: the line gets its table and is cut to one polyline, but
// its display, label and drawing switches stay as stored.
bool TLayerStn::StreetLapObject(const TStreetLap& Lap, IGrfObjectPtr& Obj)
{
    Obj.reset();
    return netlayer::Guarded(StreetObjError, [&] {
        Obj = StoredLapLine(Lap);
        return Obj != nullptr;
    });
}

bool TLayerStn::CrossingObj(int32_t Crossing, IGrfObjectPtr& Obj)
{
    Obj.reset();
    return netlayer::Guarded(CrossObjError, [&] {
        TCrossingRec rec;
        if (!CrossingRec(Crossing, rec))
            return false;
        const auto point = std::dynamic_pointer_cast<IObjPoint>(ReadStoredObject(rec.Idt));
        if (!point)
            return false;
        SetNetTable(*point);
        point->SetBodyDraw(true);
        point->SetDefLink(QString());
        point->SetDefNumber(int32_t(uint8_t(AppNumber(*point, AdCrossingType))) + 1);
        // The fixed size replaces the configured height that GetObject uses; from that height only
        // the units are taken further down, so 9 is counted in them.
        point->SetZoomWidth(CrossingAloneSize);
        point->SetZoomHeight(CrossingAloneSize);
        // A rotation or label shift stored for the crossing's place on the map is taken back, here
        // and at SetLabelMove, so that the symbol stands upright with its label at no offset.
        point->SetRotation(0);
        point->SetLabelDraw(true);
        point->SetLabelText(0, CrossingLabel(*point));
        point->SetLabelMove(0, TMapCoordF(0, 0));
        const ILayerStnCfgPtr cfg = GetCfg();
        if (const IObjTextCfgPtr label = cfg ? cfg->GetCrossingLabelDisplay() : nullptr)
            point->SetLabelDisplay(label->GetDisplay());
        if (const IObjPointCfgPtr display = cfg ? cfg->GetCrossingDisplay(TCrossingType(rec.CrossingType)) : nullptr) {
            point->SetUnits(display->GetHeight().Units);
            point->SetParameter(QStringLiteral("Color"), QString::number(display->GetColor()));
            point->SetParameter(QStringLiteral("Opacity"), QString::number(display->GetOpacity()));
        }
        Obj = point;
        return true;
    });
}

// --- names -------------------------------------------------------------------------

QString TLayerStn::ObjectName(const IMapObject& MapObject)
{
    const auto* grf = dynamic_cast<const IGrfObject*>(&MapObject);
    // An object that is not a graphic one answers 0 for each number, so the name lookups below are
    // still made, with 0.
    const auto number = [grf](const QString& Name) { return grf ? AppNumber(*grf, Name) : 0; };
    switch (MapObject.GetLevel()) {
    case CertificateLevel:
        return QStringLiteral("osvědčení");
    case StreetLapLevel: {
        QString name;
        StreetLapName(TStreetLap{number(AdCrossing1), number(AdCrossing2)}, true, name);
        return QStringLiteral("úsek ") + name;
    }
    case StreetLevel:
        // The name is read from label slot 0, where StreetObj puts it.
        return QStringLiteral("ulice ") + (grf ? grf->GetLabelText(0) : QString());
    case CrossingLevel: {
        QString name;
        CrossingName(number(AdCrossingNumber), cncBoth, name);
        return QStringLiteral("křižovatka ") + name;
    }
    case OwnLabelLevel:
        return QStringLiteral("vlasní popis");
    default:
        return QString();
    }
}

QString TLayerStn::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    // Serves as the answer for the levels not handled here, and for a lap or crossing whose object
    // cannot be read.
    const QString base = TLayerComm::ObjectName(TableName, aIdt);
    switch (aIdt.Level) {
    case CertificateLevel:
        return QStringLiteral("osvědčení");
    case StreetLevel:
        // The number is enough for a street's name, so the street is not assembled from its laps
        // just to be named.
        return QStringLiteral("ulice ") + StreetName(aIdt.Number, QString());
    case OwnLabelLevel:
        return QStringLiteral("vlasní popis");
    case StreetLapLevel:
    case CrossingLevel:
        // The names of laps and crossings hang on numbers in the object's application data, so the
        // object has to be read first and is then named by the other overload.
        if (const IGrfObjectPtr obj = GetObject(aIdt))
            return ObjectName(*obj);
        return base;
    default:
        return base;
    }
}

// --- information lines --------------------------------------------------------------

void TLayerStn::ObjectInfo(const IGrfObjectPtr& GrfObj, QStringList& Info)
{
    // A null object adds nothing. Lines are appended in the other cases, so what the caller
    // already has in Info stays in front.
    if (!GrfObj)
        return;
    const QString metres = QStringLiteral(" m");
    switch (GrfObj->GetLevel()) {
    case StreetLapLevel: {
        const TStreetLap lap{AppNumber(*GrfObj, AdCrossing1), AppNumber(*GrfObj, AdCrossing2)};
        TStreetLapRec rec;
        StreetLapRec(lap, rec);
        QString name;
        StreetLapName(lap, true, name);
        const uint8_t cls = rec.CommunicationClass;
        QString provider;
        Provider(rec.Provider.Drive, QString(), provider);
        Info << QStringLiteral("Název: ") + name;
        Info << QStringLiteral("Číslo: ") + NumberText(lap.Crossing1) + QStringLiteral(" - ") +
                    NumberText(lap.Crossing2);
        Info << QStringLiteral("Kategorie: ") + RoadCategoryNames[RoadClassCategory(cls)];
        // A class outside the table leaves the caption with an empty value; the line itself is
        // still written, so the order of the lines does not shift. The functional class and the
        // crossing type are treated alike.
        Info << QStringLiteral("Třída komunikace: ") + (cls < RoadClassCount ? RoadClassNames[cls] : QString());
        Info << QStringLiteral("Číslo silnice: ") + rec.CommunicationNumber;
        Info << QStringLiteral("Správce vozovky: ") + provider;
        Info << QStringLiteral("Funkční třída: ") +
                    (rec.FunctionalClass < FunctionalClassCount ? FunctionalClassNames[rec.FunctionalClass] : QString());
        // This length is taken from the object handed in, not from the lap's record.
        Info << QStringLiteral("Délka úseku: ") + NumberText(GrfObj->LineLength()) + metres;
        break;
    }
    case StreetLevel: {
        // The number is the object's own, because StreetObj writes no AdStreetNumber into the line
        // it builds.
        const int32_t street = GrfObj->GetNumber();
        Info << QStringLiteral("Název: ") + GrfObj->GetLabelText(0);
        Info << QStringLiteral("Číslo: ") + NumberText(street);
        Info << QStringLiteral("Inventární délka: ") + NumberText(StreetLength(street, slInventory)) + metres;
        // The caption is spelled as users have always read it.
        Info << QStringLiteral("Celkková délka: ") + NumberText(StreetLength(street, slTotal)) + metres;
        Info << QStringLiteral("Mapová délka: ") + NumberText(StreetLength(street, slMap)) + metres;
        break;
    }
    case CrossingLevel: {
        const int32_t crossing = AppNumber(*GrfObj, AdCrossingNumber);
        TCrossingRec rec;
        CrossingRec(crossing, rec);
        QString name;
        CrossingName(crossing, cncBoth, name);
        Info << QStringLiteral("Typ: ") +
                    (rec.CrossingType < CrossingTypeCount ? CrossingTypeCaptions[rec.CrossingType] : QString());
        Info << QStringLiteral("Název: ") + name;
        Info << QStringLiteral("Číslo křižovatky: ") + NumberText(crossing);
        break;
    }
    default:
        break;
    }
}
