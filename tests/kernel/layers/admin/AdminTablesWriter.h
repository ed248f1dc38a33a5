#pragma once
// Writes the tables of the administrative areas as an import would: the
// region code list, the registers, the area objects and the pile, into a
// database of a session. For the layers' tests and the journey, which both
// need real tables the layers only read.
#include "kernel/base/PaletteRoutines.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/admin/AdminTables.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PilePoint.h"

#include <gtest/gtest.h>

namespace admintest {

using namespace admintables;

struct TSquare
{
    double Y1, X1, Y2, X2;
};

inline TDynCoordFArray Ring(const TSquare& S)
{
    return {{S.Y1, S.X1}, {S.Y2, S.X1}, {S.Y2, S.X2}, {S.Y1, S.X2}, {S.Y1, S.X1}};
}

// One area: its number, name and rings (the first the outline).
struct TAreaSpec
{
    int32_t Number;
    QString Name;
    TLines Rings;
};

// The region code list with these regions (the default session).
inline void WriteRegions(const QString& Db, const QList<TAreaSpec>& Areas)
{
    TIdaError error;
    const ICodeFilePtr file = TCodeFile::Open(ftRegion, Db, RegionTable, true, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    for (const TAreaSpec& a : Areas)
        ASSERT_TRUE(file->Add(RegionCodeName, QStringLiteral("Kraje"), a.Number, a.Name));
    file->Close();
}

// Area objects of the level labelled with the areas' names.
inline void WriteObjects(const QString& Db, const QString& Table, uint16_t Level, const QList<TAreaSpec>& Areas)
{
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(Db, Table, QString(), true, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    for (const TAreaSpec& a : Areas) {
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(TGrfIdt::Make(3, Level, 0, a.Number));
        area->SetElements(a.Rings);
        area->SetLabelText(0, a.Name);
        ASSERT_TRUE(file->ObjectInsert(area, false));
    }
    file->Close();
}

// Per area a fill, a boundary line per ring and a label at the centre of
// its outline's box, on the level, in the built-in palette.
inline void WritePile(const IidaSessionPtr& Session, const QString& Db, const QString& Table, uint16_t Level,
                      const QList<TAreaSpec>& Areas, float LabelAngle = 0)
{
    TIdaError error;
    const IPileFilePtr file = TPileFile::Open(Session, Db, Table, QString(), true, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    TPalette palette;
    SetDefaultPalette(palette);
    ASSERT_TRUE(file->SetPalette(palette));
    for (const TAreaSpec& a : Areas) {
        auto fill = std::make_shared<TPileArea>();
        fill->SetIdt(TGrfIdt::Make(3, Level, 0, a.Number));
        fill->SetDescription(a.Rings);
        ASSERT_TRUE(file->Write(fill));
        for (const TDynCoordFArray& ring : a.Rings) {
            auto line = std::make_shared<TPileLine>();
            line->SetIdt(TGrfIdt::Make(2, Level, 0, a.Number));
            line->SetDescription(ring);
            ASSERT_TRUE(file->Write(line));
        }
        auto text = std::make_shared<TPileText>();
        text->SetIdt(TGrfIdt::Make(4, Level, 0, a.Number));
        const TDynCoordFArray& outline = a.Rings.first();
        text->SetOrigin(TMapCoordF((outline[0].Y + outline[2].Y) / 2, (outline[0].X + outline[2].X) / 2));
        text->SetRotation(LabelAngle);
        text->SetText(a.Name);
        ASSERT_TRUE(file->Write(text));
    }
    ASSERT_TRUE(file->Flush());
    file->Close();
}

} // namespace admintest
