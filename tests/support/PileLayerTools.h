// A classic guard rather than #pragma once, as in TestSupport.h: test
// headers of several folders include this one.
#ifndef KARBO_TESTS_SUPPORT_PILELAYERTOOLS_H
#define KARBO_TESTS_SUPPORT_PILELAYERTOOLS_H
// What the tests of a layer drawn from pile tables (the map base, the DSPS
// layer) write before they log in and read after they draw: the code lists
// of levels and groups, pile tables with their elements and palette, the
// elements of the four kinds, and a canvas that records what it was asked
// to draw. Header only: the including test binary links the graphic files
// and the display libraries.
#include "kernel/browsers/CodeFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"
#include "support/ImageWindowCanvas.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

namespace karbo::test::piles {

struct TCode
{
    int32_t Number;
    const char* Name;
};

// The level and group codes into the code table Table of Database, under
// the code names the layer reads them by.
inline bool WriteCodeLists(TidaFileType Type, const QString& Database, const QString& Table,
                           const QString& LevelsCode, const QString& GroupsCode, const QList<TCode>& Levels,
                           const QList<TCode>& Groups)
{
    TIdaError error;
    const ICodeFilePtr codes = TCodeFile::Open(Type, Database, Table, true, error);
    if (!codes) {
        ADD_FAILURE() << "the code table did not open: " << IdaErrorToStr(error).toStdString();
        return false;
    }
    bool ok = true;
    for (const TCode& c : Levels)
        ok = codes->Write({LevelsCode, QStringLiteral("Vrstvy"), c.Number, QString::fromUtf8(c.Name)}) && ok;
    for (const TCode& c : Groups)
        ok = codes->Write({GroupsCode, QStringLiteral("Skupiny"), c.Number, QString::fromUtf8(c.Name)}) && ok;
    codes->Close();
    EXPECT_TRUE(ok) << "a code was not written";
    return ok;
}

// The pile table (made when missing) with these elements, its global
// information recalculated as the layers expect it.
inline bool WritePileTable(const IidaSessionPtr& Session, const QString& Database, const QString& Table,
                           const QList<IPileElementPtr>& Elements)
{
    TIdaError error;
    const IPileFilePtr pile = TPileFile::Open(Session, Database, Table, QString(), true, error);
    if (!pile) {
        ADD_FAILURE() << "the pile did not open: " << IdaErrorToStr(error).toStdString();
        return false;
    }
    bool written = true;
    for (const IPileElementPtr& e : Elements)
        written = pile->Write(e) && written;
    written = pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK && written;
    if (!written)
        ADD_FAILURE() << "the pile was not written: " << pile->GetLastErrorStr().toStdString();
    pile->Close();
    return written;
}

inline bool WritePilePalette(const IidaSessionPtr& Session, const QString& Database, const QString& Table,
                             const TPalette& Palette)
{
    TIdaError error;
    const IPileFilePtr pile = TPileFile::Open(Session, Database, Table, QString(), true, error);
    const bool ok = pile && pile->SetPalette(Palette);
    if (pile)
        pile->Close();
    return ok;
}

// Pile elements numbered Number on Level; the line runs from (From, From)
// to (To, To), the area is the square between From and To.
inline IPileElementPtr Line(int32_t Number, uint16_t Level, double From, double To)
{
    auto e = std::make_shared<TPileLine>();
    e->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
    e->SetDescription({TMapCoordF(From, From), TMapCoordF(To, To)});
    return e;
}
inline IPileElementPtr Area(int32_t Number, uint16_t Level, double From = 120, double To = 180)
{
    auto e = std::make_shared<TPileArea>();
    e->SetIdt(TGrfIdt::Make(1, Level, 0, Number));
    e->SetDescription({{TMapCoordF(From, From), TMapCoordF(From, To), TMapCoordF(To, To), TMapCoordF(To, From),
                        TMapCoordF(From, From)}});
    return e;
}
inline IPileElementPtr Text(int32_t Number, uint16_t Level, const TMapCoordF& At)
{
    auto e = std::make_shared<TPileText>();
    e->SetIdt(TGrfIdt::Make(5, Level, 0, Number));
    e->SetOrigin(At);
    e->SetText(QStringLiteral("Praha"));
    return e;
}
inline IPileElementPtr Point(int32_t Number, uint16_t Level, const TMapCoordF& At)
{
    auto e = std::make_shared<TPilePoint>();
    e->SetIdt(TGrfIdt::Make(8, Level, 0, Number));
    e->SetOrigin(At);
    return e;
}

// What the canvas was asked to draw, with the pen, brush or font of the
// moment and the element it belongs to.
class TRecCanvas : public TImageWindowCanvas
{
public:
    struct TDrawn
    {
        char What; // 'L' line, 'F' filling, 'T' text
        int32_t Number;
        uint16_t Level;
        uint32_t Color;
        TMapSize Size;
    };
    using TImageWindowCanvas::TImageWindowCanvas;

    void ObjectBegin(TLayerType Layer, const QString& Table, const TGrfIdt& Idt, const TMapCoordF&) override
    {
        ++Open;
        Begun << Idt.Number;
        Tables << Table;
        Layers << Layer;
        Current = Idt;
    }
    void ObjectEnd() override { --Open; }
    void DrawLine(const TDynCoordFArray& Line) override
    {
        Drawn << TDrawn{'L', Current.Number, Current.Level, Pen()->Color(), Pen()->Width()};
        TImageWindowCanvas::DrawLine(Line);
    }
    void FillPolygons(const TLines& Lines) override
    {
        Drawn << TDrawn{'F', Current.Number, Current.Level, Brush()->FgColor(), TMapSize{}};
        TImageWindowCanvas::FillPolygons(Lines);
    }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Drawn << TDrawn{'T', Current.Number, Current.Level, Font()->FillingColor(), Font()->Height()};
        TImageWindowCanvas::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    void VerticesBegin(TPointType Symbol, TPointSize Size, uint32_t Color) override
    {
        Calls << QStringLiteral("VerticesBegin %1 %2 %3").arg(int(Symbol)).arg(int(Size)).arg(Color, 8, 16);
    }
    void VerticesEnd() override { Calls << QStringLiteral("VerticesEnd"); }

    // Everything drawn for the element of that number, in order.
    QList<TDrawn> Of(int32_t Number) const
    {
        QList<TDrawn> found;
        for (const TDrawn& d : Drawn)
            if (d.Number == Number)
                found << d;
        return found;
    }
    // The first thing drawn for it; null when nothing was.
    const TDrawn* FirstOf(int32_t Number) const
    {
        for (const TDrawn& d : Drawn)
            if (d.Number == Number)
                return &d;
        return nullptr;
    }

    QList<int32_t> Begun;
    QStringList Tables;
    QList<TLayerType> Layers;
    QList<TDrawn> Drawn;
    QStringList Calls;
    TGrfIdt Current;
    int Open = 0;
};

// Every case of a table prints as its name.
template <class TCase>
    requires requires(const TCase& c) { std::string(c.Name); }
void PrintTo(const TCase& C, std::ostream* os)
{
    *os << C.Name;
}

template <class TCase>
std::string CaseName(const testing::TestParamInfo<TCase>& Info)
{
    return Info.param.Name;
}

} // namespace karbo::test::piles

#endif // KARBO_TESTS_SUPPORT_PILELAYERTOOLS_H
