// The accident application's database administration: what the graphic-file
// layer asks of it for every database action on an object (after drawing,
// after a geometry edit, on a street connection, on showing, editing or
// deleting the record), the names of its objects, the pick of an undrawn
// police accident and the snapping of sections onto their nodes.
//
// Everything here runs inside the layer's per-object transaction of the work
// database: the level's record, the sketch records, a collision place's
// sketch flag and style and the snapped sections are written or rolled back
// with the object. Main thread only.
#include "accidents/app/KarbolinexGrfAppInterface.h"

#include "accidents/app/TbNehodaRzv.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/data/Zakres.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>

// Answers each database action on an object by collecting what its surroundings tell (nodes,
// streets, areas, length) into a TCarryRec and handing that to a dialog hook. DbAdmin is the entry
// point and branches first on the action, then on the level; sketch levels use a hook of their
// own. Once the dialog has run, section ends are pulled onto their nodes and an accident's sketch
// flag and style are brought into line with its sketch. Database files opened along the way are
// closed before the step ends, mostly by scope guards. DbAdmin returns false when a dialog whose
// result counts reports failure.
TRecordDialogRun KarbolinexRecordDialog;
// An unset hook is treated differently for the two dialogs. RunRecordDialog then gives no value,
// which DbAdmin takes as success, while RunSketchDialog gives false and the sketch action fails.
TSketchDialogRun KarbolinexSketchDialog;

namespace {

constexpr uint16_t cLevelUzel = 1;
constexpr uint16_t cLevelUsek = 2;
constexpr uint16_t cLevelUzelLok = 3;
constexpr uint16_t cLevelUsekLok = 4;
constexpr uint16_t cLevelNehPol = 10;
constexpr uint16_t cLevelNehRzv = 11;
// These bounds are used for recognising sketch objects and for deleting an accident's sketch.
// GetDrawIdentFilter has its own literal range, 20 to 29, and must go on covering them.
constexpr uint16_t cLevelSketchFirst = 20;
constexpr uint16_t cLevelSketchLast = 27;
// How far from a node the crossing it stands on may lie, in metres.
constexpr double cCrossingDist = 100.0;
// The share of an object that must lie in a district or cadastre.
constexpr double cAreaShare = 0.5;

const QString cPopis = QStringLiteral("Popis");

bool IsSketchLevel(uint16_t Level)
{
    // Both ends belong to the range: 20 and 27 are sketch levels, 19 and 28 are not.
    return Level >= cLevelSketchFirst && Level <= cLevelSketchLast;
}

// The collision place a sketch object belongs to.
TGrfIdt AccidentIdt(int32_t Number)
{
    // The Specif of a sketch object holds the Number of its collision place, so callers pass the
    // one to get the other. The place itself has kind 1 and Specif 0.
    return TGrfIdt::Make(1, cLevelNehRzv, 0, Number);
}

// An application data item as a number; 0 when missing or malformed.
int32_t ItemNumber(const IGrfObject& Obj, const QString& Name)
{
    // " 12 " gives 12, while "12a" and an empty text give 0. Callers cannot tell a stored 0 from a
    // missing item.
    bool ok = false;
    const int32_t n = Obj.GetAppData(Name).trimmed().toInt(&ok);
    return ok ? n : 0;
}

void FillAreas(const std::shared_ptr<IGrfObject>& Obj, TCarryRec& Carry)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerDst> districts = layers ? layers->GetDst() : nullptr;
    const std::shared_ptr<ILayerCad> cadastres = layers ? layers->GetCad() : nullptr;
    // Without the layer the number is 0, so the record dialog still gets a defined value.
    Carry.District = districts ? districts->Locate(Obj, cAreaShare) : 0;
    Carry.Cadaster = cadastres ? cadastres->Locate(Obj, cAreaShare) : 0;
}

void FillStreetItems(const IGrfObject& Obj, TCarryRec& Carry)
{
    Carry.Lap.Crossing1 = ItemNumber(Obj, QStringLiteral("Crossing1"));
    Carry.Lap.Crossing2 = ItemNumber(Obj, QStringLiteral("Crossing2"));
    Carry.Street = ItemNumber(Obj, QStringLiteral("StreetNumber"));
}

// The line's length to the whole metre, halves to the even neighbour.
int32_t RoundedLength(IObjLine& Line)
{
    // In the default rounding mode 12.5 gives 12 and 13.5 gives 14.
    return int32_t(std::nearbyint(Line.LineLength()));
}

// Every vertex of the line in the opposite order.
void ReverseLine(IObjLine& Line)
{
    // Both levels must be turned round: the elements (a,b),(c,d) become (d,c),(b,a). Reversing
    // only the list of elements would leave each one running the old way. The work is done on a
    // copy, so SetElements has to put it back.
    TLines elements = Line.GetElements();
    std::reverse(elements.begin(), elements.end());
    for (TDynCoordFArray& e : elements)
        std::reverse(e.begin(), e.end());
    Line.SetElements(elements);
}

// The first vertex of the line and the last of its first element.
bool LineEnds(const IObjLine& Line, TMapCoordF& First, TMapCoordF& Last)
{
    // On false First and Last stay as they were, so the caller must not use them.
    if (Line.GetElementCount() == 0 || Line.GetCoordCount(0) == 0)
        return false;
    First = Line.GetElementFirstCoord(0);
    Last = Line.GetElementLastCoord(0);
    return true;
}

void DrawInWindows(const std::shared_ptr<IGrfObject>& Obj, TDrawMode Mode)
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    if (!windows || !Obj)
        return;
    // The canvas follows from the mode: erasing and normal drawing each have their own, any other
    // mode, such as dmSelect, uses the plain one. The lambda holds the object by shared pointer,
    // so it lives as long as the drawing call needs it.
    const TObjectCanvas canvas = Mode == dmErase ? ocErase : Mode == dmNormal ? ocIdentifiable : ocPlain;
    windows->DrawObject([Obj, Mode](IMapCanvas& MC) { Obj->Draw(MC, Mode); }, canvas, lrqCommon, true);
}

std::optional<bool> RunRecordDialog(uint16_t Level, uint8_t Action, const std::shared_ptr<IGrfObject>& Obj,
                                    const TCarryRec& Carry)
{
    // No value means that no dialog is installed, which is different from a dialog that returned
    // false. Callers choose what the missing answer counts as.
    if (!KarbolinexRecordDialog)
        return std::nullopt;
    return KarbolinexRecordDialog(Level, Action, Obj, Carry);
}

bool RunSketchDialog(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj)
{
    return KarbolinexSketchDialog && KarbolinexSketchDialog(Action, Obj);
}

// The sketch table of the work file, not created; null when it does not open.
IZakresFilePtr SketchTable()
{
    // The table belongs to the active work file: it shares its database and password, and its name
    // is the work table's name plus cZakresSuffix. The caller closes it.
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return nullptr;
    IZakresFilePtr table;
    if (!TZakresFile::Open(QString(), layer->WorkDatabaseName(), layer->WorkTableName() + cZakresSuffix,
                           layer->WorkPassword(), false, false, table))
        return nullptr;
    return table;
}

} // namespace

// ---------------------------------------------------------------- naming

QString TKarbolinexGrfAppInterface::ObjectName(const std::shared_ptr<IMapObject>& MapObject)
{
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    // Only graphic objects of kinds 1 to 9 are named here, anything else keeps the inherited name.
    if (!obj || MapObject->GetIdt().Kind < 1 || MapObject->GetIdt().Kind > 9)
        return TGrfAppInterface::ObjectName(MapObject);
    const TGrfIdt idt = obj->GetIdt();
    QString name = KarbolinexLevelShortName(*this, idt.Level) + QStringLiteral(" - ");
    const QString number = QStringLiteral("č. ");
    switch (idt.Level) {
    case cLevelUzel:
    case cLevelUzelLok:
        // A node's number is in Store2. A section uses both stores, so one between nodes 3 and 7
        // ends in "3 - 7".
        return name + number + QString::number(obj->GetStore2());
    case cLevelUsek:
    case cLevelUsekLok:
        return name + QString::number(obj->GetStore1()) + QStringLiteral(" - ") + QString::number(obj->GetStore2());
    case cLevelNehPol:
    case cLevelNehRzv:
        return name + obj->GetLabelText(0);
    default:
        break;
    }
    name += number + QString::number(idt.Number);
    if (!IsSketchLevel(idt.Level))
        return name;
    const QString popis = obj->GetAppData(cPopis);
    if (!popis.isEmpty())
        name += QStringLiteral(" - ") + popis;
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->WorkFile(false) : nullptr;
    // The place is looked up through the sketch object's Specif. When the file or the place cannot
    // be read, the name simply ends without the bracket.
    if (const IGrfObjectPtr place = file ? file->ObjectReadGrf(AccidentIdt(idt.Specif)) : nullptr)
        name += QStringLiteral(" (") + place->GetLabelText(0) + QLatin1Char(')');
    return name;
}

// ---------------------------------------------------------------- police accidents without an object

void TKarbolinexGrfAppInterface::PickPoliceAccident(TGrfIdt& Idt)
{
    const IDbFilePtr db = PrimaryWorkDatabase(cLevelNehPol, false, true);
    if (!db)
        return;
    // From here on the database is closed on every way out. Idt is written only at the very end,
    // so after any early return it still has the caller's value, and DbAdmin sees an unchanged
    // identity as nothing picked.
    const auto close = qScopeGuard([&db] { db->Close(); });
    const IidaDataSourcePtr source = db->GetDataSource();
    const int index = GetPrimaryDatabaseIndex(cLevelNehPol);
    if (!source || index < 0)
        return;
    // Only records whose GrfObj flag is not set are offered. DbAdmin sets that flag once the
    // picked accident has its object.
    source->FilterApply(QStringLiteral("NonGrf"), QStringLiteral("not GrfObj"));
    TidaRecordBuffer rec(source);
    QVariantMap params{{QStringLiteral("Select"), true},
                       {QStringLiteral("DataSource"), QVariant::fromValue(source)},
                       {QStringLiteral("Wizards"), QVariant::fromValue(GetDatabaseRec(index).WizardDef)},
                       {QStringLiteral("Name"), QString(QStringLiteral("L") + QString::number(cLevelNehPol))},
                       {QStringLiteral("Caption"), KarbolinexLevelShortName(*this, cLevelNehPol)},
                       {QStringLiteral("Rec"), QVariant::fromValue(rec.Data())}};
    // The browser works on the buffer passed as Rec, so the chosen record is read from rec
    // afterwards. When it returns false, nothing is taken over.
    if (!RunClassCreator(karbolinex_pieces::GrfBrwClass, params,
                         QStringLiteral("TKarbolinexGrfAppInterface.PickPoliceAccident")))
        return;
    // The stored values: the browser's columns show the kind and the level
    // by their names, which read as no number at all.
    const auto stored = [&](const char* Field) { return source->GetTrueValue(rec.Data(), QString::fromLatin1(Field)); };
    Idt = TGrfIdt::Make(uint8_t(stored("Kind").toUInt()), uint16_t(stored("Level").toUInt()), stored("Specif").toInt(),
                        stored("Number").toInt());
}

// ---------------------------------------------------------------- snapping

void TKarbolinexGrfAppInterface::MoveSectionEnd(const std::shared_ptr<IGrfFile>& File, const TUsekRec& Usek,
                                                const TMapCoordF& Coord, bool Start)
{
    const IGrfObjectPtr obj = File ? File->ObjectReadGrf(Usek.Idt) : nullptr;
    const auto line = std::dynamic_pointer_cast<IObjLine>(obj);
    if (!line || line->GetElementCount() == 0 || line->GetCoordCount(0) == 0)
        return;
    // The section must be erased while it still has its old coordinates; after SetCoord the old
    // line could no longer be found on the screen. It is stored before it is drawn again.
    DrawInWindows(obj, dmErase);
    if (Start)
        line->SetCoord(0, 0, Coord);
    else
        line->SetCoord(0, line->GetCoordCount(0) - 1, Coord);
    File->ObjectReplace(obj, true);
    DrawInWindows(obj, dmNormal);
}

// Works in both directions. A node draws the ends of its sections to itself and stores each of
// those sections. A section moves its own ends onto its two nodes, but is changed only in memory
// here and not written to the file.
void TKarbolinexGrfAppInterface::SnapSectionsToNode(const std::shared_ptr<IGrfObject>& Obj)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer && Obj ? layer->ActiveFile(false) : nullptr;
    if (!file)
        return;
    const uint16_t level = Obj->GetIdt().Level;
    // A network table that is not there yet holds nothing to snap: no
    // message for it, as a fresh file has neither nodes nor sections.
    if (level == cLevelUzel) {
        const IDaradDbFilePtr sections =
            std::dynamic_pointer_cast<IDaradDbFile>(PrimaryWorkDatabase(cLevelUsek, false, false));
        if (!sections)
            return;
        const auto close = qScopeGuard([&sections] { sections->Close(); });
        const TMapCoordF at = Obj->GetOrigin();
        // The flag picks the end: sections that start in this node get their first vertex moved,
        // those that end in it their last. The node number is Store2, as in ObjectName.
        for (const TUsekRec& usek : sections->UsekyUzlu(Obj->GetStore2(), true))
            MoveSectionEnd(file, usek, at, true);
        for (const TUsekRec& usek : sections->UsekyUzlu(Obj->GetStore2(), false))
            MoveSectionEnd(file, usek, at, false);
        return;
    }
    if (level != cLevelUsek)
        return;
    const auto line = std::dynamic_pointer_cast<IObjLine>(Obj);
    // With both node numbers 0 the section is tied to nothing and keeps its shape.
    if (!line || (Obj->GetStore1() == 0 && Obj->GetStore2() == 0))
        return;
    const IDaradDbFilePtr nodes = std::dynamic_pointer_cast<IDaradDbFile>(PrimaryWorkDatabase(cLevelUzel, false, false));
    if (!nodes || line->GetElementCount() == 0 || line->GetCoordCount(0) == 0)
        return;
    const auto close = qScopeGuard([&nodes] { nodes->Close(); });
    const auto nodePoint = [&](int32_t Red, TMapCoordF& At) {
        const TUzelRec node = nodes->Uzel(Red);
        // A node record with the number 0 in its identity counts as not found, and an object that
        // is not of kind 1 gives no position. In both cases that end of the section stays where it
        // is, while the other may still move.
        const IGrfObjectPtr point = node.Idt.Number != 0 ? file->ObjectReadGrf(node.Idt) : nullptr;
        if (!point || point->GetIdt().Kind != 1)
            return false;
        At = point->GetOrigin();
        return true;
    };
    DrawInWindows(Obj, dmErase);
    TMapCoordF at;
    if (nodePoint(Obj->GetStore1(), at))
        line->SetCoord(0, 0, at);
    if (nodePoint(Obj->GetStore2(), at))
        line->SetCoord(0, line->GetCoordCount(0) - 1, at);
    DrawInWindows(Obj, dmSelect);
}

// ---------------------------------------------------------------- the administration

namespace {

// What a collision place shows of its sketch: its flag in its record and
// its style, as the sketch table says (Zakres) or as a new sketch object
// makes it.
void SetAccidentSketch(TKarbolinexGrfAppInterface& App, int32_t Number, const std::function<bool()>& Zakres)
{
    // Zakres is asked only after the record has been read. Without a readable record the flag
    // stays false, and the place gets the style for no sketch.
    bool zakres = false;
    if (const IDbFilePtr db = App.PrimaryWorkDatabase(cLevelNehRzv, true, true)) {
        const auto close = qScopeGuard([&db] { db->Close(); });
        if (const IidaDataSourcePtr source = db->GetDataSource()) {
            TidaRecordBuffer rec(source);
            if (db->Read(AccidentIdt(Number), rec.Data(), true)) {
                zakres = Zakres();
                rec.Set(QStringLiteral("Zakres"), zakres);
                db->Write(rec.Data());
            }
        }
    }
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    const IGrfObjectPtr place = file ? file->ObjectReadGrf(AccidentIdt(Number)) : nullptr;
    if (!place)
        return;
    // A place with a sketch gets the style "11\-1", one without it "11\0".
    const QString style = QString::number(cLevelNehRzv) + QLatin1Char('\\') + (zakres ? QStringLiteral("-1") : QStringLiteral("0"));
    // An unchanged style saves rewriting the object, for example when a second sketch object is
    // added to the same accident.
    if (place->GetStyle(0) == style)
        return;
    place->SetStyle(0, style);
    file->ObjectReplace(place, true);
}

TTbNehodaRzv* ActiveAccidentBar()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    // Null when there is no GUI or no such toolbar, so callers have to test the result.
    return gui ? qobject_cast<TTbNehodaRzv*>(gui->FindToolBar(TTbNehodaRzv::staticMetaObject)) : nullptr;
}

} // namespace

// One TCarryRec is filled per call, with only those values the action and the level can supply.
// Without an object there is nothing to administer and the action succeeds.
bool TKarbolinexGrfAppInterface::DbAdmin(TDBAction Action, std::shared_ptr<IGrfObject>& GrfObj, QString& LogText)
{
    if (!GrfObj)
        return true;
    TCarryRec carry;
    const uint16_t level = GrfObj->GetIdt().Level;
    const bool sketch = IsSketchLevel(level);
    switch (Action) {
    case dbaCreate:
    case dbaPresetCreate: {
        uint8_t dialogAction = matCreate;
        switch (level) {
        case cLevelUzel: {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            const std::shared_ptr<ILayerStn> streets = layers ? layers->GetStn() : nullptr;
            TStreetLapInfo crossing;
            // Only a crossing within 100 metres of the node is taken over; otherwise the street
            // numbers stay unfilled.
            if (streets && streets->NearCrossing(GrfObj->GetOrigin(), cCrossingDist, crossing))
                carry.Lap = crossing.StreetLap;
            FillAreas(GrfObj, carry);
            break;
        }
        case cLevelUsek:
            if (const auto line = std::dynamic_pointer_cast<IObjLine>(GrfObj)) {
                TMapCoordF first, last;
                if (LineEnds(*line, first, last)) {
                    carry.Red1 = FindNearUzel(first);
                    carry.Red2 = FindNearUzel(last);
                }
                carry.Length = RoundedLength(*line);
                // A section runs from its lower node number to its higher.
                if (carry.Red2 < carry.Red1) {
                    std::swap(carry.Red1, carry.Red2);
                    ReverseLine(*line);
                }
            }
            break;
        case cLevelUzelLok:
            carry.Red1 = 0;
            // A place at a node has just one node number, kept in the second field, which matches
            // the Store2 that ObjectName shows.
            carry.Red2 = FindNearUzel(GrfObj->GetOrigin());
            break;
        case cLevelUsekLok:
            if (const auto area = std::dynamic_pointer_cast<IObjArea>(GrfObj); area && area->GetElementCount() > 0)
                FindNearUsek(area->GetElementCoords(0), carry.Red1, carry.Red2);
            break;
        case cLevelNehPol:
        case cLevelNehRzv: {
            // The street numbers come from the object's application data, so they must be read
            // before AppDataClear below wipes it.
            FillStreetItems(*GrfObj, carry);
            FillAreas(GrfObj, carry);
            FindQxuLoc(GrfObj->GetOrigin(), carry.Red1, carry.Red2);
            if (level != cLevelNehPol)
                break;
            TGrfIdt picked;
            PickPoliceAccident(picked);
            if (!(picked == TGrfIdt())) {
                // The object takes over the identity of the accident already in the database. The
                // dialog therefore edits that record instead of creating another.
                GrfObj->SetIdt(picked);
                dialogAction = matEdit;
            }
            break;
        }
        default:
            if (!sketch)
                break;
            // Sketch objects end here: they keep their application data and skip the record
            // dialog. The new object itself proves that the accident has a sketch, so the table is
            // not asked.
            if (!RunSketchDialog(matCreate, GrfObj))
                return false;
            SetAccidentSketch(*this, GrfObj->GetIdt().Specif, [] { return true; });
            return true;
        }
        // Only the description survives a creation.
        const QString popis = GrfObj->GetAppData(cPopis);
        GrfObj->AppDataClear();
        if (!popis.isEmpty())
            GrfObj->SetAppData(cPopis, popis);
        const std::optional<bool> written = RunRecordDialog(level, dialogAction, GrfObj, carry);
        // Without a dialog the creation succeeds at once, with no GrfObj flag, no snapping and no
        // question. A dialog that returns false fails it instead.
        if (!written)
            return true;
        if (!*written)
            return false;
        if (level == cLevelNehPol) {
            // The record now has its object: the object goes into the file
            // in the same transaction.
            if (const IDbFilePtr db = PrimaryWorkDatabase(cLevelNehPol, false, true)) {
                const auto close = qScopeGuard([&db] { db->Close(); });
                if (const IidaDataSourcePtr source = db->GetDataSource()) {
                    TidaRecordBuffer rec(source);
                    // The record is written only if the flag is not set yet. Once set, the
                    // accident no longer appears in the list of PickPoliceAccident.
                    if (db->Read(GrfObj->GetIdt(), rec.Data(), true) && !rec.Get(QStringLiteral("GrfObj")).toBool()) {
                        rec.Set(QStringLiteral("GrfObj"), true);
                        db->Write(rec.Data());
                    }
                }
            }
        }
        SnapSectionsToNode(GrfObj);
        if (level == cLevelNehRzv &&
            ShowOptionalQuestion(QStringLiteral("Zaktivnit novou metodu"), QStringLiteral("Nastavit novou nehodu jako aktivní?"),
                                 true))
            if (TTbNehodaRzv* bar = ActiveAccidentBar())
                bar->SetActive(GrfObj->GetIdt().Number);
        return true;
    }
    case dbaGrfEdit: {
        switch (level) {
        case cLevelUzel:
            FillAreas(GrfObj, carry);
            break;
        case cLevelUsek:
            if (const auto line = std::dynamic_pointer_cast<IObjLine>(GrfObj))
                carry.Length = RoundedLength(*line);
            break;
        case cLevelNehPol:
        case cLevelNehRzv:
            FillAreas(GrfObj, carry);
            FillStreetItems(*GrfObj, carry);
            FindQxuLoc(GrfObj->GetOrigin(), carry.Red1, carry.Red2);
            break;
        default:
            break;
        }
        const std::optional<bool> written = RunRecordDialog(level, matCarry, GrfObj, carry);
        SnapSectionsToNode(GrfObj);
        return written.value_or(true);
    }
    case dbaStnConnect:
        FillStreetItems(*GrfObj, carry);
        return RunRecordDialog(level, matCarry, GrfObj, carry).value_or(true);
    case dbaDelete:
        if (sketch) {
            if (const IZakresFilePtr table = SketchTable()) {
                // The deleted object must leave the table before ExistsZakres is asked, or it
                // would count itself and the flag would stay set. The table is closed last, as the
                // lambda still reads from it.
                table->Delete(GrfObj->GetIdt());
                const int32_t number = GrfObj->GetIdt().Specif;
                SetAccidentSketch(*this, number, [&table, number] { return table->ExistsZakres(number); });
                table->Close();
            } else
                SetAccidentSketch(*this, GrfObj->GetIdt().Specif, [] { return false; });
            return true;
        }
        if (GetPrimaryDatabaseExists(level))
            if (const IDbFilePtr db = PrimaryWorkDatabase(level, false, true)) {
                // A record that cannot be deleted only leaves a message in LogText; the action
                // goes on and still returns true.
                if (!db->Delete(GrfObj->GetIdt()))
                    LogText = ObjectName(GrfObj) + QStringLiteral(" - nelze smazat databáze!");
                db->Close();
            }
        if (level == cLevelNehRzv) {
            const int32_t number = GrfObj->GetIdt().Number;
            const ILayerGRFPtr layer = GrfLayer();
            if (const IGrfFilePtr file = layer ? layer->WorkFile(false) : nullptr) {
                // Only the accident's own sketch: other levels may use the
                // Specif field for their own numbers.
                QList<IGrfObjectPtr> sketches;
                // The objects are collected first and deleted afterwards, so the file is not
                // changed while it is being read. For accident 5 the condition reads
                // (Level>=20)and(Level<=27)and(Specif=5).
                file->ReadObjects(pmNone, QString(), TGrfIdt::Make(1, cLevelSketchFirst, number, 0),
                                  TGrfIdt::Make(9, cLevelSketchLast, number, std::numeric_limits<int32_t>::max()),
                                  QStringLiteral("(Level>=%1)and(Level<=%2)and(Specif=%3)")
                                      .arg(cLevelSketchFirst)
                                      .arg(cLevelSketchLast)
                                      .arg(number),
                                  [&sketches](const IGrfObjectPtr& Obj) { sketches << Obj; });
                // An object is erased from the screen only after the file has really deleted it.
                for (const IGrfObjectPtr& obj : sketches)
                    if (file->ObjectDelete(obj->GetIdt()))
                        DrawInWindows(obj, dmErase);
            }
            if (const IZakresFilePtr table = SketchTable()) {
                // Deleting the graphic objects directly does not touch their rows in the sketch
                // table, so these are removed here by the accident's number.
                table->DeleteZakres(number);
                table->Close();
            }
        }
        return true;
    case dbaDbShow:
        // For a sketch the dialog's result is passed on, while showing any other record succeeds
        // whatever its dialog returns.
        if (sketch)
            return RunSketchDialog(matShow, GrfObj);
        (void)RunRecordDialog(level, matShow, GrfObj, carry);
        return true;
    case dbaDbEdit: {
        if (sketch)
            return RunSketchDialog(matEdit, GrfObj);
        // District and cadastre are worked out again from the object's present position on each
        // edit.
        FillAreas(GrfObj, carry);
        if (level == cLevelNehRzv)
            if (const IDbFilePtr db = PrimaryWorkDatabase(cLevelNehRzv, false, true)) {
                const auto close = qScopeGuard([&db] { db->Close(); });
                if (const IidaDataSourcePtr source = db->GetDataSource()) {
                    TidaRecordBuffer rec(source);
                    TNehodaRzvRec stored;
                    if (db->Read(GrfObj->GetIdt(), rec.Data(), true) &&
                        ReadRow(source->GetFieldList(), rec.Data(), stored)) {
                        // The street and node numbers are taken from the stored record, not
                        // searched for again, so the dialog gets the values already saved. They
                        // are carried over only if both the record and its row could be read.
                        carry.Lap = stored.StreetLap;
                        carry.Street = stored.Street;
                        carry.Red1 = stored.Red1;
                        carry.Red2 = stored.Red2;
                    }
                }
            }
        const std::optional<bool> written = RunRecordDialog(level, matEdit, GrfObj, carry);
        // A refused edit moves no sections. A missing dialog counts as success, so snapping still
        // takes place.
        if (written.value_or(true))
            SnapSectionsToNode(GrfObj);
        return written.value_or(true);
    }
    default:
        return true;
    }
}
