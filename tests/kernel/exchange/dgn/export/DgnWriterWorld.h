#pragma once
// The design-file writer on real files of a temporary folder: map objects of
// the program's classes under a draw configuration with a palette, the file
// cut back into its elements by their headers and decoded with the element
// classes, and GDAL's reader (ogrinfo of gdal-bin) as the independent check.
#include "kernel/exchange/dgn/DgnTestFiles.h"

#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/group/MapCanvasGroup.h"
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnLineElements.h"
#include "kernel/exchange/dgn/DgnTextElements.h"
#include "kernel/exchange/dgn/export/DgnWriter.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "support/TestSupport.h"

#include <QFile>

namespace dgnwriterworld {

using namespace dgntestfiles;

// Map coordinates near Prague (Y, X in metres).
inline TMapCoordF M(double dY, double dX) { return TMapCoordF(743000 + dY, 1043000 + dX); }

template <class T>
std::shared_ptr<T> Made(uint8_t Kind, uint16_t Level, int32_t Number)
{
    auto o = NewMapObject<T>();
    o->SetIdt(TGrfIdt::Make(Kind, Level, 0, Number));
    return o;
}

inline std::shared_ptr<TObjLine> Line(uint16_t Level, int Points, TPaletteColor Color = 1)
{
    auto o = Made<TObjLine>(2, Level, 1);
    TDynCoordFArray pts;
    for (int i = 0; i < Points; ++i)
        pts.append(M(i, (i % 2) * 3));
    o->SetElements({pts});
    o->SetLineColor(Color);
    return o;
}

inline TDynCoordFArray Square(double dY, double dX, double S)
{
    return {M(dY, dX), M(dY, dX + S), M(dY + S, dX + S), M(dY + S, dX)};
}

inline std::shared_ptr<tObjArea> Area(uint16_t Level, const TLines& Rings)
{
    auto o = Made<tObjArea>(3, Level, 1);
    o->SetElements(Rings);
    return o;
}

// A palette of N distinct bright colours; the colour at Dark is nearly black.
inline std::shared_ptr<TObjPalette> Palette(int N, int Dark = -1)
{
    auto p = std::make_shared<TObjPalette>();
    p->Clear();
    TPalette colours;
    for (int i = 0; i < N; ++i) {
        const uint32_t c = i == Dark ? 0xFF0A0A0Au : 0xFF000000u | uint32_t(0x808080 + (i * 0x010203) % 0x7F7F7F);
        colours.append({c, QString::number(i)});
    }
    p->SetPalette(colours);
    return p;
}

struct TElm
{
    tElementHdr Hdr;
    QByteArray Bytes;
    tDgnElementPtr Element;
};

// The elements of the file after its seed, header, colour table and level
// names, decoded.
inline QList<std::shared_ptr<TElm>> Body(const QString& Path, tDgnSettings& Settings)
{
    QList<std::shared_ptr<TElm>> out;
    for (const QByteArray& e : Elements(ReadAll(Path))) {
        const tElementHdr h = DecodeElementHdr(e.constData());
        if (h.Kind == 9 || h.Kind == 8 || h.Kind == 10 || h.Kind == 66 || (h.Kind == 5 && h.Level == 1))
            continue;
        auto t = std::make_shared<TElm>();
        t->Hdr = h;
        t->Bytes = e;
        t->Element = Reread(e, &Settings);
        out.append(t);
    }
    return out;
}

inline const tDgnDisplayElement* Disp(const std::shared_ptr<TElm>& E)
{
    return dynamic_cast<const tDgnDisplayElement*>(E->Element.get());
}

// The bytes end with the end-of-design word right after the last element.
inline bool EndsWithEndOfDesign(const QString& Path)
{
    const QByteArray all = ReadAll(Path);
    int at = 0;
    while (at + 2 <= all.size()) {
        if (uint8_t(all[at]) == 0xFF && uint8_t(all[at + 1]) == 0xFF)
            return at + 2 == all.size();
        if (at + 4 > all.size())
            return false;
        const int words = uint8_t(all[at + 2]) | (uint8_t(all[at + 3]) << 8);
        at += 2 * words + 4;
    }
    return false;
}

class DgnWriterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterMapCanvasGroup();
        Cfg.Palette = Palette(20, 7);
        // What a layer's configuration gives: sizes as the objects say.
        Cfg.Obj.PointZoom = Cfg.Obj.LineZoom = Cfg.Obj.HatchZoom = 1;
        Settings = Millimetres();
    }

    // A writer for Name in the folder, its header, palette and levels written.
    std::unique_ptr<tDgnWriter> Writer(const QString& Name = QStringLiteral("out.dgn"))
    {
        auto w = std::make_unique<tDgnWriter>(Dir.file(Name));
        w->SetLevelLinks(Links);
        QString error;
        EXPECT_TRUE(w->WriteFileHdr(error)) << error.toStdString();
        EXPECT_TRUE(w->WritePalette(Cfg.Palette, 0xFFFFFFFF, error)) << error.toStdString();
        EXPECT_TRUE(w->WriteLevels(error)) << error.toStdString();
        return w;
    }
    // The objects written into a new file; its decoded elements.
    QList<std::shared_ptr<TElm>> Written(const QList<IGrfObjectPtr>& Objects,
                                         const std::function<void(tDgnWriter&)>& Setup = {})
    {
        std::unique_ptr<tDgnWriter> w = Writer();
        if (Setup)
            Setup(*w);
        for (const IGrfObjectPtr& o : Objects) {
            QString error;
            EXPECT_TRUE(w->WriteObject(o, Cfg, error)) << error.toStdString();
        }
        EXPECT_TRUE(w->Close());
        return Body(Dir.file(QStringLiteral("out.dgn")), Settings);
    }

    static TLevelLinkRec Link(uint16_t Level, uint16_t Dgn, const QString& Name = QString())
    {
        TLevelLinkRec r;
        r.GrfLevel.Number = Level;
        r.GrfLevel.Name = Name.isEmpty() ? QStringLiteral("L%1").arg(Level) : Name;
        r.DGNLevelNumber = Dgn;
        return r;
    }

    karbo::test::TempDir Dir;
    TGrfDrawCfg Cfg;
    TLevelLinks Links;
    tDgnSettings Settings;
};

} // namespace dgnwriterworld
