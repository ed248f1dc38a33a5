#pragma once
// A small road network as its import leaves it in a database, for the road
// layer's tests and the journey: the road, road-lap and junction records,
// the graphic file "RoadNet_Obj" (palette, lap lines, junction points) and
// the pile "RoadNet_Pile" with its point definitions.
//
// The network, in metres from Origin (Y, X):
//   junction 1 (0, 0)          level crossing      "Kolín"
//   junction 2 (20 000, 0)     flyover crossing    "Velim"
//   junction 3 (40 000, 0)     state border        "Hranice"
//   junction 4 (20 000, 20 000) overpass           "Radim"
//   road "D11" (motorway):     laps 1-2, 2-3
//   road "125" (class II):     lap 2-4
// The pile holds for each lap its line (level 1, the road class in the
// first temporary value), its label (the road number at the middle, along
// the lap, the room of 20 000 map units as 20), its direction arrow (a
// symbol of definition ArrowDef, the class in the first temporary value)
// and its stationing label (level 4) at the start; for each junction its
// symbol (level 3, the character as definition number) and its label.
// Every definition number is a filled square one unit wide about the
// reference point.
#include "kernel/base/PaletteRoutines.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/roads/tables/JunctionFile.h"
#include "kernel/layers/roads/tables/RoadFile.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace rdntest {

inline const QString ObjTable = QStringLiteral("RoadNet_Obj");
inline const QString PileTable = QStringLiteral("RoadNet_Pile");
inline const QString InfoText = QStringLiteral("Silniční síť ČR, stav k 1. 1. 2026");
inline const TMapCoordF Origin(700000, 1040000);
// The definition number of the direction arrows.
constexpr int32_t ArrowDef = 20;

struct TJunctionDef
{
    int32_t Number;
    double Y, X;
    TJunctionCharacter Character;
    const char* Name;
};
struct TLapDef
{
    const char* Road;
    TRoadClass Class;
    int32_t Junction1, Junction2;
};

inline const std::array<TJunctionDef, 4> Junctions{{
    {1, 0, 0, jcLevelCrossing, "Kolín"},
    {2, 20000, 0, jsFlyowerCrossing, "Velim"},
    {3, 40000, 0, jcStateBorder, "Hranice"},
    {4, 20000, 20000, jcOver, "Radim"},
}};
inline const std::array<TLapDef, 3> Laps{{{"D11", rcHighWay, 1, 2}, {"D11", rcHighWay, 2, 3}, {"125", rcMotorWay2, 2, 4}}};

inline TMapCoordF At(int32_t Junction)
{
    for (const TJunctionDef& j : Junctions)
        if (j.Number == Junction)
            return TMapCoordF(Origin.Y + j.Y, Origin.X + j.X);
    return Origin;
}
inline TMapCoordF Middle(const TLapDef& L)
{
    const TMapCoordF a = At(L.Junction1), b = At(L.Junction2);
    return TMapCoordF((a.Y + b.Y) / 2, (a.X + b.X) / 2);
}
inline double LapLength(const TLapDef& L)
{
    const TMapCoordF a = At(L.Junction1), b = At(L.Junction2);
    return std::hypot(a.Y - b.Y, a.X - b.X);
}
// The direction of a lap from its first junction.
inline float LapRotation(const TLapDef& L)
{
    const TMapCoordF a = At(L.Junction1), b = At(L.Junction2);
    return float(std::atan2(b.X - a.X, b.Y - a.Y));
}
inline TGrfIdt LapIdt(size_t Index)
{
    return TGrfIdt::Make(2, 1, 0, int32_t(Index + 1));
}
inline TGrfIdt JunctionIdt(int32_t Number)
{
    return TGrfIdt::Make(1, 3, 0, Number);
}
inline TGrfIdt StationingIdt(size_t Index)
{
    return TGrfIdt::Make(4, 4, 0, int32_t(Index + 1));
}

inline std::shared_ptr<IStream> Bytes(const QByteArray& Data)
{
    return std::make_shared<TMemoryIStream>(Data);
}

// A filled square one unit wide about the reference point, for each
// junction character and the arrow.
inline TPilePointDefs PointDefs()
{
    const double c = TPilePointDef::ReferenceCoord;
    TPilePointDefs defs;
    for (int32_t n = 0; n <= ArrowDef; ++n) {
        auto square = std::make_shared<TPileArea>();
        square->SetDescription({{{c - 0.5, c - 0.5}, {c - 0.5, c + 0.5}, {c + 0.5, c + 0.5}, {c + 0.5, c - 0.5}}});
        auto def = std::make_shared<TPilePointDef>();
        def->SetDefNumber(n);
        def->SetElements({square});
        defs.append(def);
    }
    return defs;
}

// The elements of the pile, laps first.
inline QList<IPileElementPtr> PileElements()
{
    QList<IPileElementPtr> elements;
    for (size_t i = 0; i < Laps.size(); ++i) {
        const TLapDef& l = Laps[i];
        auto line = std::make_shared<TPileLine>();
        line->SetIdt(LapIdt(i));
        line->SetDescription({At(l.Junction1), At(l.Junction2)});
        line->SetTemp1(l.Class);
        auto label = std::make_shared<TPileText>();
        label->SetIdt(LapIdt(i));
        label->SetOrigin(Middle(l));
        label->SetText(QString::fromUtf8(l.Road));
        label->SetRotation(LapRotation(l));
        label->SetTemp1(int32_t(LapLength(l) / 1000));
        auto arrow = std::make_shared<TPilePoint>();
        arrow->SetIdt(LapIdt(i));
        arrow->SetOrigin(Middle(l));
        arrow->SetDefNumber(ArrowDef);
        arrow->SetTemp1(l.Class);
        auto stationing = std::make_shared<TPileText>();
        stationing->SetIdt(StationingIdt(i));
        stationing->SetOrigin(At(l.Junction1));
        stationing->SetText(QStringLiteral("0,000"));
        elements << line << label << arrow << stationing;
    }
    for (const TJunctionDef& j : Junctions) {
        auto symbol = std::make_shared<TPilePoint>();
        symbol->SetIdt(JunctionIdt(j.Number));
        symbol->SetOrigin(At(j.Number));
        symbol->SetDefNumber(j.Character);
        auto label = std::make_shared<TPileText>();
        label->SetIdt(JunctionIdt(j.Number));
        label->SetOrigin(At(j.Number));
        label->SetText(QString::fromUtf8(j.Name));
        elements << symbol << label;
    }
    return elements;
}

// The pile of the session's database Db: the definitions, the default
// palette and Elements; false (with a test failure) when it is not written.
inline bool WritePile(const IidaSessionPtr& Session, const QString& Db,
                      const QList<IPileElementPtr>& Elements = PileElements())
{
    TIdaError error;
    const IPileFilePtr pile = TPileFile::Open(Session, Db, PileTable, QString(), true, error);
    if (!pile) {
        ADD_FAILURE() << "the pile did not open: " << IdaErrorToStr(error).toStdString();
        return false;
    }
    TPalette palette;
    SetDefaultPalette(palette);
    TPilePointDefs defs = PointDefs();
    bool written = pile->SetPalette(palette) && pile->SetPointDefs(defs);
    for (const IPileElementPtr& e : Elements)
        written = written && pile->Write(e);
    written = written && pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK;
    if (!written)
        ADD_FAILURE() << "the pile was not written: " << pile->GetLastErrorStr().toStdString();
    pile->Close();
    return written;
}

// "RoadNet_Obj" of Db: the palette object (the default palette unless
// Colours has entries), the lap lines and the junction points.
inline bool WriteObjects(const QString& Db, const TPalette& Colours = {})
{
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(Db, ObjTable, QString(), true, error);
    if (!file) {
        ADD_FAILURE() << "the object file did not open: " << IdaErrorToStr(error).toStdString();
        return false;
    }
    TPalette colours = Colours;
    if (colours.isEmpty())
        SetDefaultPalette(colours);
    auto palette = NewMapObject<TObjPalette>();
    palette->SetLayerType(ltRdn);
    palette->SetPalette(colours);
    bool written = file->ObjectWrite(palette, false);
    for (size_t i = 0; i < Laps.size() && written; ++i) {
        const TLapDef& l = Laps[i];
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(LapIdt(i));
        line->ElementAdd(TDynCoordFArray{At(l.Junction1), At(l.Junction2)});
        line->SetAppData(QStringLiteral("Junction1"), QString::number(l.Junction1));
        line->SetAppData(QStringLiteral("Junction2"), QString::number(l.Junction2));
        line->SetAppData(QStringLiteral("RoadNumber"), QString::fromUtf8(l.Road));
        line->SetAppData(QStringLiteral("RoadClass"), QString::number(int(l.Class)));
        written = file->ObjectWrite(line, false);
    }
    for (const TJunctionDef& j : Junctions) {
        if (!written)
            break;
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(JunctionIdt(j.Number));
        point->SetOrigin(At(j.Number));
        point->SetAppData(QStringLiteral("JunctionNumber"), QString::number(j.Number));
        point->SetAppData(QStringLiteral("JunctionCharacter"), QString::number(int(j.Character)));
        written = file->ObjectWrite(point, false);
    }
    if (!written)
        ADD_FAILURE() << "the object file was not written: " << file->GetLastErrorStr().toStdString();
    file->Close();
    return written;
}

// The road, road-lap and junction tables of Db in the session, with the
// network's records and the data set's description on the road table.
inline bool WriteTables(IidaManager& Ida, const QString& Session, const QString& Db, uint32_t Owner,
                        const QString& AppName)
{
    if (!Ida.TableCreate(Session, Db, RoadTableName, QString(), RoadFields(), RoadIndices(),
                         TRoadFile::TableInfo(Owner, AppName), false, QString()) ||
        !Ida.TableCreate(Session, Db, RoadLapTableName, QString(), RoadLapFields(), RoadLapIndices(),
                         TRoadLapFile::TableInfo(Owner, AppName), false, QString()) ||
        !Ida.TableCreate(Session, Db, JunctionTableName, QString(), JunctionFields(), JunctionIndices(),
                         TJunctionFile::TableInfo(Owner, AppName), false, QString())) {
        ADD_FAILURE() << "the network tables were not created: " << Ida.GetLastErrorText().toStdString();
        return false;
    }
    TIdaError error;
    const IRoadFilePtr roads = TRoadFile::Open(Db, RoadTableName, error);
    const IRoadLapFilePtr laps = TRoadLapFile::Open(Db, RoadLapTableName, error);
    const IJunctionFilePtr junctions = TJunctionFile::Open(Db, JunctionTableName, error);
    if (!roads || !laps || !junctions) {
        ADD_FAILURE() << "the network tables did not open: " << IdaErrorToStr(error).toStdString();
        return false;
    }
    bool written = true;
    for (const auto& [number, cls] : {std::pair{"D11", rcHighWay}, std::pair{"125", rcMotorWay2}}) {
        TRoadRec rec;
        rec.RoadNumber = QString::fromUtf8(number);
        rec.RoadClass = cls;
        written = written && roads->AddRoad(rec, false);
    }
    roads->SetAppData(QStringLiteral("Info"), InfoText);
    for (size_t i = 0; i < Laps.size() && written; ++i) {
        TRoadLapRec rec;
        rec.Idt = LapIdt(i);
        rec.RoadLap = {Laps[i].Junction1, Laps[i].Junction2};
        rec.RoadNumber = QString::fromUtf8(Laps[i].Road);
        rec.RoadClass = Laps[i].Class;
        rec.MapLength = rec.Length = LapLength(Laps[i]);
        written = laps->AddRoadLap(rec, false);
    }
    for (const TJunctionDef& j : Junctions) {
        TJunctionRec rec;
        rec.Idt = JunctionIdt(j.Number);
        rec.JunctionNumber = j.Number;
        rec.JunctionCharacter = j.Character;
        written = written && junctions->AddJunction(rec, false);
    }
    if (!written)
        ADD_FAILURE() << "a network record was not written";
    roads->Close();
    laps->Close();
    junctions->Close();
    return written;
}

} // namespace rdntest
