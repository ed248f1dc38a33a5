#pragma once
// The parcel layer's three data files as an import writes them, for the
// layer's tests and the journey: the parcels' area objects and boundaries
// and a building in "Plot_Obj", their drawing in "Plot_Pile" and their
// numbers in "Plot_Lst" of a database.
//
// The map, in S-JTSK metres (Y, X), all in cadastral area 11:
//   object 1  parcel 12/3  700 000–700 100 × 1 040 000–1 040 100, land use 2
//   object 2  parcel 12/4  700 100–700 200 × 1 040 000–1 040 100, land use 5
//   object 3  parcel 13    700 200–700 400 × 1 040 000–1 040 200 with the
//                          hole 700 250–700 350 × 1 040 050–1 040 150, use 2
//   objects 4, 5  parcel 14 in two parts: 700 400–700 500 and
//                          700 500–700 600 × 1 040 000–1 040 100, use 10
//   object 10 building (level 4) 700 020–700 060 × 1 040 020–1 040 060
// The pile holds each parcel's area (level 3, land use in its first
// auxiliary integer), its boundary (level 2, also an object of
// "Plot_Obj"), one level-3 line of specification 1 along parcel 12/3's
// west edge, and the building's area and outline (level 4). The parcel
// list labels each parcel at its centre.
#include "kernel/base/PaletteRoutines.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/admin/AdminTablesWriter.h"
#include "kernel/layers/parcels/ParFile.h"
#include "kernel/layers/parcels/layer/LayerPar.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/PilePoint.h"

#include <gtest/gtest.h>

namespace partest {

using admintest::Ring;
using admintest::TSquare;

struct TParcel
{
    int32_t Number;
    uint32_t Tribe;
    uint16_t Sap;
    int Category;
    TLines Rings;
    const char* IsknId;
};

inline const QList<TParcel>& Parcels()
{
    static const QList<TParcel> p = {
        {1, 12, 3, 2, {Ring(TSquare{700000, 1040000, 700100, 1040100})}, "1001"},
        {2, 12, 4, 5, {Ring(TSquare{700100, 1040000, 700200, 1040100})}, "1002"},
        {3, 13, 0, 2,
         {Ring(TSquare{700200, 1040000, 700400, 1040200}), Ring(TSquare{700250, 1040050, 700350, 1040150})},
         "2003"},
        {4, 14, 0, 10, {Ring(TSquare{700400, 1040000, 700500, 1040100})}, "1004"},
        {5, 14, 0, 10, {Ring(TSquare{700500, 1040000, 700600, 1040100})}, "1004"},
    };
    return p;
}
inline const TSquare BuildingSquare{700020, 1040020, 700060, 1040060};
constexpr int32_t ParCad = 11;

inline TMapCoordF Centre(const TDynCoordFArray& Ring)
{
    return TMapCoordF((Ring[0].Y + Ring[2].Y) / 2, (Ring[0].X + Ring[2].X) / 2);
}

inline std::shared_ptr<tObjArea> ParcelObject(const TParcel& P)
{
    auto area = NewMapObject<tObjArea>();
    area->SetIdt(TGrfIdt::Make(3, 3, 0, P.Number));
    area->SetElements(P.Rings);
    area->SetAppData(QStringLiteral("CadNumber"), QString::number(ParCad));
    area->SetAppData(QStringLiteral("Tribe"), QString::number(P.Tribe));
    area->SetAppData(QStringLiteral("Sap"), QString::number(P.Sap));
    area->SetAppData(QStringLiteral("Part"), QStringLiteral("0"));
    // An outline of its own, which the drawing of selected parcels shows.
    area->SetOutlineMode(dmStandard);
    area->SetOutlineWidth(TMapSize{1, muPoint});
    area->SetOutlineColor(1);
    area->SetOutlineOpacity(255);
    return area;
}

// "Plot_Obj": the parcels' area objects and boundaries, and the building.
inline void WriteParObj(const QString& Db, const QList<TParcel>& List = Parcels())
{
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(Db, TLayerPar::ObjTableName, QString(), true, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    for (const TParcel& p : List) {
        ASSERT_TRUE(file->ObjectInsert(ParcelObject(p), false));
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 2, 0, p.Number));
        line->SetElements({p.Rings.first()});
        line->SetAppData(QStringLiteral("CadNumber"), QString::number(ParCad));
        line->SetAppData(QStringLiteral("Tribe"), QString::number(p.Tribe));
        ASSERT_TRUE(file->ObjectInsert(line, false));
    }
    auto building = NewMapObject<tObjArea>();
    building->SetIdt(TGrfIdt::Make(3, 4, 0, 10));
    building->SetElements({Ring(BuildingSquare)});
    building->SetAppData(QStringLiteral("CadNumber"), QString::number(ParCad));
    building->SetAppData(QStringLiteral("Descriptive"), QStringLiteral("č.p. 5"));
    ASSERT_TRUE(file->ObjectInsert(building, false));
    file->Close();
}

// "Plot_Pile" with the built-in palette.
inline void WriteParPile(const IidaSessionPtr& Session, const QString& Db, const QList<TParcel>& List = Parcels())
{
    TIdaError error;
    const IPileFilePtr file = TPileFile::Open(Session, Db, TLayerPar::PileTableName, QString(), true, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    TPalette palette;
    SetDefaultPalette(palette);
    ASSERT_TRUE(file->SetPalette(palette));
    for (const TParcel& p : List) {
        auto fill = std::make_shared<TPileArea>();
        fill->SetIdt(TGrfIdt::Make(3, 3, 0, p.Number));
        fill->SetTemp1(p.Category);
        fill->SetDescription(p.Rings);
        ASSERT_TRUE(file->Write(fill));
        auto line = std::make_shared<TPileLine>();
        line->SetIdt(TGrfIdt::Make(2, 2, 0, p.Number));
        line->SetDescription(p.Rings.first());
        ASSERT_TRUE(file->Write(line));
    }
    auto extra = std::make_shared<TPileLine>();
    extra->SetIdt(TGrfIdt::Make(2, 3, 1, 1));
    extra->SetTemp1(2);
    extra->SetDescription({{700000, 1040000}, {700100, 1040000}});
    ASSERT_TRUE(file->Write(extra));
    auto building = std::make_shared<TPileArea>();
    building->SetIdt(TGrfIdt::Make(3, 4, 0, 10));
    building->SetDescription({Ring(BuildingSquare)});
    ASSERT_TRUE(file->Write(building));
    auto outline = std::make_shared<TPileLine>();
    outline->SetIdt(TGrfIdt::Make(3, 4, 0, 10));
    outline->SetDescription(Ring(BuildingSquare));
    ASSERT_TRUE(file->Write(outline));
    file->SetAppData(QStringLiteral("Info"), QStringLiteral("Parcely k 1. 1. 2026"));
    ASSERT_TRUE(file->Flush());
    file->Close();
}

// "Plot_Lst" in Db of the session: each parcel's number at the centre of
// its outline (one label for a parcel in two parts).
inline void WriteParList(IidaManager& Ida, const QString& Session, const QString& Db,
                         const QList<TParcel>& List = Parcels())
{
    ASSERT_TRUE(Ida.TableCreate(Session, Db, PlotLstTableName, QString(), PlotLstFields(), PlotLstIndices(),
                                TParFile::TableInfo(), false, QString()))
        << Ida.GetLastErrorText().toStdString();
    TIdaError e;
    const IPARFilePtr f = TParFile::Open(Db, PlotLstTableName, e, {});
    ASSERT_TRUE(f) << IdaErrorToStr(e).toStdString();
    QList<uint32_t> written;
    for (const TParcel& p : List) {
        if (written.contains(p.Tribe * 1000 + p.Sap))
            continue;
        written << p.Tribe * 1000 + p.Sap;
        const TMapCoordF c = Centre(p.Rings.first());
        tPlotRec r;
        r.PlotID = tPlotID{ParCad, TPlotNumber::Make(p.Tribe, p.Sap, 0)};
        r.ISKN_ID = QString::fromLatin1(p.IsknId);
        r.Point = TMapCoordI(uint32_t(c.Y * 1000), uint32_t(c.X * 1000));
        ASSERT_TRUE(f->RecordWrite(r));
}
    f->Close();
}


} // namespace partest
