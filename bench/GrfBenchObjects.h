#pragma once
// The drawn graphic file of the drawing benchmarks and the layer that draws
// it: lines of two or three points and rectangular areas over a number of
// levels, mostly up to 25 m across and one in a hundred 500 m, in the
// colours 1 to 8 of the palette, with the file's levels and default
// palette; the real graphic-file layer made by the real layer manager over
// that one file.
#include "GrfBenchStore.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace grfbench {

// Object I (numbered from 1) as a line (kind 2) or an area (kind 3) on one
// of Levels levels.
inline TGrfIdt DrawnIdtOf(int I, int Levels, QRandomGenerator& Rnd)
{
    return TGrfIdt::Make(uint8_t(2 + Rnd.bounded(2)), uint16_t(1 + Rnd.bounded(Levels)), 0, I + 1);
}

// A line of two or three points or a rectangular area of Idt from (Y, X),
// Size across, in a palette colour.
inline IGrfObjectPtr MakeDrawnObject(const TGrfIdt& Idt, double Y, double X, double Size, QRandomGenerator& Rnd)
{
    const auto colour = TPaletteColor(1 + Rnd.bounded(8));
    if (Idt.Kind == 2) {
        auto o = NewMapObject<TObjLine>();
        o->SetIdt(Idt);
        TDynCoordFArray points{TMapCoordF(Y, X), TMapCoordF(Y + Size, X + Size / 2)};
        if (Rnd.bounded(2) == 0)
            points.append(TMapCoordF(Y + Size / 2, X + Size));
        o->ElementAdd(points);
        o->SetLineColor(colour);
        o->SetLineWidth({1, muPixel});
        return o;
    }
    auto o = NewMapObject<tObjArea>();
    o->SetIdt(Idt);
    o->ElementAdd(TDynCoordFArray{TMapCoordF(Y, X), TMapCoordF(Y, X + Size), TMapCoordF(Y + Size, X + Size),
                                  TMapCoordF(Y + Size, X), TMapCoordF(Y, X)});
    o->SetFillingMode(dmStandard);
    o->SetFillingFgColor(colour);
    o->SetFillingFgOpacity(255);
    return o;
}

// The object of Idt somewhere in the square of Side metres.
inline IGrfObjectPtr MakeDrawnObject(const TGrfIdt& Idt, double Side, QRandomGenerator& Rnd)
{
    const double y = 10 + Rnd.bounded(Side), x = 10 + Rnd.bounded(Side);
    const double size = Rnd.bounded(100) == 0 ? 500 : 1 + Rnd.bounded(24.0);
    return MakeDrawnObject(Idt, y, x, size, Rnd);
}

// Writes the levels 1 to Levels and the default palette into File; a file
// that takes neither ends the run.
inline void WriteLevelsAndPalette(const IGrfFilePtr& File, int Levels)
{
    auto levels = NewMapObject<TObjLevels>();
    levels->SetLayerType(ltGrf);
    levels->SectionAdd(QStringLiteral("Silnice"));
    for (int l = 1; l <= Levels; ++l)
        levels->AddLevel(uint16_t(l), QStringLiteral("Hladina %1").arg(l));
    auto palette = NewMapObject<TObjPalette>();
    palette->SetLayerType(ltGrf);
    palette->LoadDefault();
    if (!File->ObjectWrite(levels, false) || !File->ObjectWrite(palette, false)) {
        std::fprintf(stderr, "the levels or the palette were not written\n");
        std::exit(1);
    }
}

// The street file of the redraw and write benchmarks: Objects short lines
// (two to five points, steps of up to 60 m) on level 1 in palette colour 1,
// in a square of 50 km for 1 000 000 of them (of the same density for
// fewer), from StreetOrigin.
constexpr double StreetOrigin = 10;
inline double StreetSide(int Objects)
{
    return 50000 * std::sqrt(Objects / 1e6);
}
inline IGrfObjectPtr MakeStreetLine(int I, double Side, QRandomGenerator& Rnd)
{
    auto o = NewMapObject<TObjLine>();
    o->SetIdt(TGrfIdt::Make(2, 1, 0, I + 1));
    double y = StreetOrigin + Rnd.bounded(Side), x = StreetOrigin + Rnd.bounded(Side);
    TDynCoordFArray points{TMapCoordF(y, x)};
    const int n = 2 + Rnd.bounded(4);
    for (int k = 1; k < n; ++k) {
        y = std::clamp(y + Rnd.bounded(120.0) - 60, StreetOrigin, StreetOrigin + Side);
        x = std::clamp(x + Rnd.bounded(120.0) - 60, StreetOrigin, StreetOrigin + Side);
        points.append(TMapCoordF(y, x));
    }
    o->ElementAdd(points);
    o->SetLineColor(TPaletteColor(1));
    o->SetLineWidth({1, muPixel});
    return o;
}

// Makes the I-th object of its identifier, or gives null to have it placed
// anywhere.
using TDrawnObjectMaker = std::function<IGrfObjectPtr(int, const TGrfIdt&, QRandomGenerator&)>;

// A store holding Table with Levels levels, the default palette and
// Objects objects in the square of their density, drawn from Seed; Idts
// holds the objects' identifiers in order. Make, when given, may make any
// object itself.
struct TDrawnStore : TStore
{
    std::vector<TGrfIdt> Idts;

    TDrawnStore(const QString& Table, int Levels, int Objects, quint32 Seed, const TDrawnObjectMaker& Make = {})
        : TStore(QStringLiteral("Bench"))
    {
        RegisterDefinitionClasses();
        RegisterGrfObjectClasses();
        IGrfFilePtr file = Open(Table);
        WriteLevelsAndPalette(file, Levels);
        QRandomGenerator rnd(Seed);
        const double side = SideFor(Objects);
        Idts.reserve(size_t(Objects));
        Fill(file, Objects, [&](int I) {
            Idts.push_back(DrawnIdtOf(I, Levels, rnd));
            if (Make)
                if (IGrfObjectPtr o = Make(I, Idts.back(), rnd))
                    return o;
            return MakeDrawnObject(Idts.back(), side, rnd);
        });
        file->Close();
    }
};

// The graphic-file layer of the thread's services drawing (and, with
// Ident, identifying) Table as its active file, read through the
// graphic-file cache.
struct TDrawnLayer
{
    std::shared_ptr<TGrfCache> Cache;
    std::shared_ptr<TLayerMgr> Mgr;
    TLayerGRFPtr Grf;
    TLayerGrfCfgPtr Cfg;

    TDrawnLayer(const QString& Table, bool Ident)
    {
        RegisterLayerGrfClass();
        Cache = TGrfCache::Create();
        Map->SetGRFCache(Cache);
        Mgr = std::make_shared<TLayerMgr>();
        Map->SetLayers(Mgr);
        TLayerSet layers;
        layers.Include(ltGrf);
        Mgr->CreateLayers(layers, nullptr);
        Mgr->SetDrawOrder(0, {ltGrf});
        Grf = std::dynamic_pointer_cast<TLayerGRF>(Mgr->GetGrf());
        Cfg = Grf ? std::dynamic_pointer_cast<TLayerGrfCfg>(Grf->Cfg()) : nullptr;
        if (!Cfg) {
            std::fprintf(stderr, "the graphic-file layer was not made\n");
            std::exit(1);
        }
        Cfg->SetDraw(0, true);
        Cfg->FileAdd(true, Table, QString());
        Cfg->GetFileCfg(0)->SetDraw(0, true);
        if (Ident) {
            Cfg->SetIdent(0, true);
            Cfg->GetFileCfg(0)->SetIdent(0, true);
        }
        Cfg->SetActiveFileIndex(0);
    }
    ~TDrawnLayer()
    {
        Mgr->FreeLayers();
        Grf.reset();
        Cfg.reset();
        Map->SetLayers(nullptr);
        Map->SetGRFCache(nullptr);
    }
    TDrawnLayer(const TDrawnLayer&) = delete;
    TDrawnLayer& operator=(const TDrawnLayer&) = delete;
};

} // namespace grfbench
