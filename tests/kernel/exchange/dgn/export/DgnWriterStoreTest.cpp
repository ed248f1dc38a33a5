// The writer over definitions of a real graphic file: point symbols of the
// file's definition table become shared cell definitions, each written once
// with a cell name of its own, and the points instances of them; labels and
// dimensions become cells of what they draw.
#include "DgnExportWorld.h"

#include "kernel/definitions/ObjPointDef.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjPointDefIntf.h"

namespace dgnwriterstoretest {

using namespace dgnexportworld;

namespace {

// Adds definitions and points that refer to them to the export fixture. The link between the two
// is the number: WriteDef stores it in the definition's identifier and SymbolPoint repeats it in
// SetDefNumber.
class DgnWriterStoreTest : public DgnExportFixture
{
public:
    // A point symbol numbered Number and named Name: a cross of two lines
    // about the definitions' origin.
    void WriteDef(const IGrfFilePtr& File, int32_t Number, const QString& Name)
    {
        auto d = NewMapObject<tObjPointDef>();
        d->SetIdt(TGrfIdt::Make(tObjPointDef::Kind, 0, 0, Number));
        d->SetLayerType(ltGrf);
        d->SetDefName(Name);
        d->SetLeft(3);
        d->SetRight(3);
        d->SetTop(2);
        d->SetBottom(2);
        // The cross reaches 2 to each side of the definition origin and so stays inside the box of
        // 3 by 2 declared above.
        const double o = PointDefOrigin;
        auto a = NewMapObject<TObjLine>();
        a->SetElements({{TMapCoordF(o - 2, o - 2), TMapCoordF(o + 2, o + 2)}});
        auto b = NewMapObject<TObjLine>();
        b->SetElements({{TMapCoordF(o - 2, o + 2), TMapCoordF(o + 2, o - 2)}});
        d->ObjectAdd(a);
        d->ObjectAdd(b);
        // A failed assertion in a helper only leaves the helper, so the calling test would run on
        // without this definition.
        ASSERT_TRUE(File->ObjectWrite(d, true));
    }
    // Number identifies the point itself and Def the symbol it shows. Nothing here checks that the
    // definition exists, which the test of the missing one relies on.
    static IGrfObjectPtr SymbolPoint(int32_t Number, int32_t Def, const TMapCoordF& At)
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 2, 0, Number));
        p->SetLayerType(ltGrf);
        p->SetDefNumber(Def);
        p->SetOrigin(At);
        return p;
    }
    TGrfDrawCfg SourceCfg() const
    {
        TGrfDrawCfg cfg;
        // The writer gets no open file, only this table name, through which it can reach the
        // stored definitions. Zooms of 1 leave sizes as they are.
        cfg.Table = TIdaFullName::Make(Db, Tbl, QString());
        cfg.Obj.PointZoom = cfg.Obj.LineZoom = cfg.Obj.HatchZoom = 1;
        return cfg;
    }
};

TEST_F(DgnWriterStoreTest, PointSymbolsBecomeSharedCellsWrittenOnceWithNamesOfTheirOwn)
{
    {
        IGrfFilePtr file = OpenFile(Tbl);
        ASSERT_TRUE(file);
        // The two names differ only in their last letter. Cell names begin with HYDRAN, so merely
        // shortening them could make both symbols collide.
        WriteDef(file, 1, QStringLiteral("Hydrant A"));
        WriteDef(file, 2, QStringLiteral("Hydrant B"));
        file->Close();
    }
    const TGrfDrawCfg cfg = SourceCfg();
    {
        tDgnWriter w(OutFile(QStringLiteral("out.dgn")));
        QString error;
        ASSERT_TRUE(w.WriteFileHdr(error));
        int n = 0;
        // Both definitions come up again after their first use, so a writer that repeated them
        // would give more than two elements of kind 34.
        for (int32_t def : {1, 2, 1, 1, 2}) {
            ++n;
            ASSERT_TRUE(w.WriteObject(SymbolPoint(n, def, M(10 * n, 0)), cfg, error)) << error.toStdString();
        }
        ASSERT_TRUE(w.Close());
    }
    QStringList definitions, instances;
    // Kind 34 is a shared cell's definition and kind 35 an instance that names it. The instances
    // must follow the order of the points, 1, 2, 1, 1, 2.
    for (const auto& e : Written()) {
        if (e->Hdr.Kind == 34)
            definitions << static_cast<tDgnCellHdr2d*>(e->Element.get())->CellName();
        if (e->Hdr.Kind == 35)
            instances << static_cast<tDgnCell2d*>(e->Element.get())->NameCell();
    }
    ASSERT_EQ(definitions.size(), 2) << definitions.join(u',').toStdString();
    EXPECT_NE(definitions[0], definitions[1]);
    EXPECT_TRUE(definitions[0].startsWith(QStringLiteral("HYDRAN"))) << definitions[0].toStdString();
    EXPECT_EQ(instances, QStringList({definitions[0], definitions[1], definitions[0], definitions[0], definitions[1]}));
}

TEST_F(DgnWriterStoreTest, PointWithoutItsDefinitionIsAMarkedSquare)
{
    const TGrfDrawCfg cfg = SourceCfg();
    {
        tDgnWriter w(OutFile(QStringLiteral("out.dgn")));
        QString error;
        ASSERT_TRUE(w.WriteFileHdr(error));
        // No definition was stored under number 5, yet the write succeeds: a cell header, then the
        // square and its two diagonals as line strings.
        ASSERT_TRUE(w.WriteObject(SymbolPoint(1, 5, M(10, 0)), cfg, error));
        ASSERT_TRUE(w.Close());
    }
    QList<int> kinds;
    for (const auto& e : Written())
        kinds << e->Hdr.Kind;
    EXPECT_EQ(kinds, QList<int>({2, 4, 4, 4}));
}

TEST_F(DgnWriterStoreTest, LabelIsExportedAsATextInACellWithItsObject)
{
    auto line = exportshptest::LineObj(2, 1, {{M(0, 0), M(0, 40)}});
    line->SetLabelText(0, QStringLiteral("Hlavní"));
    line->SetLabelShow(0, true);
    line->SetLabelDraw(true);
    TGrfDrawCfg cfg = SourceCfg();
    cfg.Obj.LabelCfg.Height = {2, muMeter};
    {
        tDgnWriter w(OutFile(QStringLiteral("out.dgn")));
        // Labels are exported only on request, so this has to be set before the object is written.
        w.ExportLabel = true;
        QString error;
        ASSERT_TRUE(w.WriteFileHdr(error));
        ASSERT_TRUE(w.WriteObject(line, cfg, error));
        ASSERT_TRUE(w.Close());
    }
    QList<int> kinds;
    QStringList texts;
    for (const auto& e : Written()) {
        kinds << e->Hdr.Kind;
        if (e->Hdr.Kind == 17)
            texts << static_cast<tDgnText2d*>(e->Element.get())->Text();
    }
    // The exact number of elements is left open; the cell header must come first, and both the
    // line and the one label text must be there.
    ASSERT_GE(kinds.size(), 3);
    EXPECT_EQ(kinds.first(), 2);
    EXPECT_TRUE(kinds.contains(4));
    EXPECT_EQ(texts, QStringList({QStringLiteral("Hlavní")}));
}

TEST_F(DgnWriterStoreTest, DimensionIsACellOfItsLinesArrowsAndText)
{
    const TGrfDrawCfg cfg = SourceCfg();
    {
        tDgnWriter w(OutFile(QStringLiteral("out.dgn")));
        QString error;
        ASSERT_TRUE(w.WriteFileHdr(error));
        ASSERT_TRUE(w.WriteObject(exportshptest::DimensionObj(2, 1), cfg, error)) << error.toStdString();
        ASSERT_TRUE(w.Close());
    }
    QList<int> kinds;
    for (const auto& e : Written())
        kinds << e->Hdr.Kind;
    ASSERT_FALSE(kinds.isEmpty());
    EXPECT_EQ(kinds.first(), 2);
    // Lines and arrows may come out as line strings or as shapes, so the two kinds are counted
    // together. The text must appear exactly once.
    EXPECT_GE(kinds.count(4) + kinds.count(6), 3) << kinds.size();
    EXPECT_EQ(kinds.count(17), 1);
}

} // namespace

} // namespace dgnwriterstoretest
