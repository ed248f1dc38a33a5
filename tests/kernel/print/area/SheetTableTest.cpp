// The sheet table in a real in-memory table of the engine: its layout read
// back through the dictionary, the records of each cut mode, the located
// numbers from fake layers, the displayed texts, and the refusals.
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapInterface.h"
#include "SheetSession.h"
#include "kernel/ida/IdaTypes.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/print/area/SheetTable.h"
#include "support/ShownMessages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <numbers>

namespace sheettabletest {

using namespace karbo::test;

// Areas by the point's Y: cadastre 10 + hundreds, district 20, sector 30.
class TCad : public ILayerCad
{
public:
    QString GetName(int32_t Number, const QString& Default) override
    {
        // Number 11 is the one cadastre with a name. For other numbers the caller's Default comes
        // back, which lets FieldsShowTheirTexts see the text FormatSheetValue falls back to.
        return Number == 11 ? QStringLiteral("Hradčany") : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }
    int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double) override
    {
        // Locating works for point objects; any other object, or a null one, fails the cast and
        // gives -1. The division is truncated, so a Y of 500 or of 599 both give 10 + 5 = 15.
        const auto p = std::dynamic_pointer_cast<IObjPoint>(Obj);
        return p ? 10 + int32_t(p->GetOrigin().Y / 100) : -1;
    }
};
class TDst : public ILayerDst
{
public:
    QString GetName(int32_t Number, const QString& Default) override
    {
        return Number == 20 ? QStringLiteral("Praha 1") : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
    // A constant district, whatever the object, so a 20 in a record shows that this layer was
    // asked and its answer stored in the right field.
    int32_t Locate(const std::shared_ptr<IGrfObject>&, double) override { return 20; }
};
class TSec : public ILayerSec
{
public:
    QString Name(int32_t Sector, const QString& Default) override
    {
        return Sector == 30 ? QStringLiteral("Centrum") : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t Locate(const std::shared_ptr<IGrfObject>&, double) override { return 30; }
};
class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // Present is read on each call, so a test can take the layers away after SetUp has already
        // handed this manager to the map.
        if (!Present)
            return nullptr;
        // The branches hold pointers to three different classes, which have no common type for the
        // conditional operator, so each is converted to the base pointer first.
        return Layer == ltCad   ? std::shared_ptr<ILayerComm>(Cad)
               : Layer == ltDst ? std::shared_ptr<ILayerComm>(Dst)
               : Layer == ltSec ? std::shared_ptr<ILayerComm>(Sec)
                                : nullptr;
    }
    bool Present = true;
    std::shared_ptr<TCad> Cad = std::make_shared<TCad>();
    std::shared_ptr<TDst> Dst = std::make_shared<TDst>();
    std::shared_ptr<TSec> Sec = std::make_shared<TSec>();
};

// Puts a fresh map with its own engine manager and fake layers in place of the global Map for one
// test. Tables made in a test body are locals, so they are gone before TearDown puts the former
// map back.
class SheetTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The former map is saved before the assertion below can leave SetUp. Googletest runs
        // TearDown even after a fatal failure here, so FSaved must already be valid by then.
        FSaved = Map;
        Map = TMapInterface::Create();
        ASSERT_TRUE(AddSheetSession(*Ida, Dir.path()));
        Map->SetIda(Ida);
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        Map = FSaved;
    }
    // The names match the session and database made by AddSheetSession; with another database name
    // Create returns null, as the last test shows.
    std::unique_ptr<TPrintSheetTable> Make()
    {
        return TPrintSheetTable::Create(QStringLiteral("applic"), QStringLiteral("cfg"));
    }
    // The step follows from the page less the overlap on both sides: (210 - 2 * 5) mm at 1:1000 is
    // 200 m. It holds only when the caller gives TPrintAreaGeometry an overlap of 5.
    static tOMPrintRec Tiles()
    {
        tOMPrintRec d;
        d.CutMode = pcmTiles;
        d.Scale = 1000;
        d.PageWidth = 210;
        d.PageHeight = 210;
        d.Rotation = 0.25f;
        d.TileOrigin = {1000, 2000};
        // 3 × 2 sheets of 200 m steps, the last column 100 m, the last row 50 m.
        d.TileWidth = 500;
        d.TileHeight = 250;
        return d;
    }

    // Declared before Ida, and members are destroyed in reverse order, so the fixture lets go of
    // its engine manager before the folder object goes.
    TempDir Dir;
    std::shared_ptr<TidaManager> Ida = std::make_shared<TidaManager>();
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();

private:
    IMapInterfacePtr FSaved;
};

TEST_F(SheetTable, ItsLayoutReadsBackThroughTheDictionary)
{
    const auto table = Make();
    ASSERT_NE(table, nullptr);
    const IidaTablePtr& t = table->Table();
    EXPECT_TRUE(table->Name().startsWith(QStringLiteral("<Print")));
    EXPECT_TRUE(table->Name().endsWith(QStringLiteral(">")));
    // The second table is made while the first still exists, so the two must get different names
    // within the same database.
    EXPECT_NE(Make()->Name(), table->Name());
    // 81 bytes leave no room for padding: eight 4-byte integers (page number, four neighbours,
    // three area numbers), six 8-byte doubles and one byte for the cut mode give 32 + 48 + 1.
    EXPECT_EQ(t->GetRecordSize(), 81);
    const TidaTableInfo info = t->GetTableInfo();
    EXPECT_EQ(int(info.FileType), 29);
    EXPECT_EQ(info.Version.Major, 2);
    EXPECT_EQ(info.RecordSize, 81);
    const QStringList names{"PageNumber", "PgUp",  "PgDown", "PgLeft",   "PgRight",  "Y",      "X",      "Width",
                            "Height",     "Rotation", "Scale", "Cadaster", "District", "Region", "CutMode"};
    // Fatal on a mismatch, because the loop below and the fixed positions 5, 9, 12 and 14 index
    // the field list.
    ASSERT_EQ(t->GetFieldCount(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(t->GetFields(i).Name, names[i]);
    EXPECT_EQ(t->GetFields(0).DataType, idaInt32);
    EXPECT_EQ(t->GetFields(5).DataType, idaDouble);
    EXPECT_EQ(t->GetFields(14).DataType, idaByte);
    EXPECT_EQ(t->GetFields(0).Caption, QStringLiteral("Číslo listu"));
    EXPECT_EQ(t->GetFields(9).Caption, QStringLiteral("Natočení výřezu [°]"));
    EXPECT_EQ(t->GetFields(12).Caption, QStringLiteral("Městská část (ve středu výřezu)"));
    ASSERT_EQ(t->GetIndexCount(), 1);
    EXPECT_EQ(t->GetIndices(0).Name, QStringLiteral("PageNumber"));
    EXPECT_EQ(t->GetIndices(0).Caption, QStringLiteral("Stránka"));
}

TEST_F(SheetTable, AStretchAreaGivesOneRecordAtTheScaleThatFitsIt)
{
    const auto table = Make();
    ASSERT_NE(table, nullptr);
    tOMPrintRec d;
    // The scale comes from the whole page, without taking off the overlap of 5: 200 m over 200 mm
    // is 1:1000, while the height would need only 1:500. The larger of the two is used so that
    // both sides fit.
    d.PageWidth = d.PageHeight = 200;
    d.StretchOrigin = {500, 600};
    d.StretchWidth = 200;
    d.StretchHeight = 100;
    d.Rotation = 1.5f;
    ASSERT_TRUE(table->Fill(TPrintAreaGeometry(d, 5), true));
    const QList<TPrintSheetRec> recs = table->Records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].PageNumber, 1);
    EXPECT_EQ(recs[0].PgDown, 0);
    EXPECT_DOUBLE_EQ(recs[0].Y, 500);
    EXPECT_DOUBLE_EQ(recs[0].X, 600);
    EXPECT_DOUBLE_EQ(recs[0].Width, 200);
    EXPECT_DOUBLE_EQ(recs[0].Height, 100);
    EXPECT_DOUBLE_EQ(recs[0].Scale, 1000);
    EXPECT_DOUBLE_EQ(recs[0].Rotation, double(1.5f));
    EXPECT_EQ(recs[0].CutMode, 0);
    // The cadastre is located from the stretch origin: its Y of 500 gives 10 + 500 / 100 = 15 in
    // the fake layer.
    EXPECT_EQ(recs[0].Cadaster, 15);
    EXPECT_EQ(recs[0].District, 20);
    EXPECT_EQ(recs[0].Region, 30);
}

TEST_F(SheetTable, AFloatingPageIsOneStepAtTheChosenScale)
{
    const auto table = Make();
    ASSERT_NE(table, nullptr);
    tOMPrintRec d;
    d.CutMode = pcmFloat;
    d.Scale = 2000;
    d.PageWidth = 210;
    d.PageHeight = 297;
    d.FloatOrigin = {700, 800};
    ASSERT_TRUE(table->Fill(TPrintAreaGeometry(d, 5), false));
    const QList<TPrintSheetRec> recs = table->Records();
    ASSERT_EQ(recs.size(), 1);
    // The overlap of 5 mm comes off both sides of the page: (210 - 10) mm at 1:2000 is 400 m, and
    // (297 - 10) mm is 574 m.
    EXPECT_DOUBLE_EQ(recs[0].Width, 400);
    EXPECT_DOUBLE_EQ(recs[0].Height, 574);
    EXPECT_DOUBLE_EQ(recs[0].Scale, 2000);
    EXPECT_EQ(recs[0].CutMode, 1);
    EXPECT_DOUBLE_EQ(recs[0].Y, 700);
}

TEST_F(SheetTable, TilesGiveTheOverviewFirstThenEverySheetInNumberOrder)
{
    const auto table = Make();
    ASSERT_NE(table, nullptr);
    tOMPrintRec d = Tiles();
    // Takes one of the 3 × 2 sheets out, which leaves five sheets and the overview: the six
    // records expected below.
    d.TileDisable = {1}; // (0, 1)
    const TPrintAreaGeometry g(d, 5);
    ASSERT_TRUE(table->Fill(g, true));
    const QList<TPrintSheetRec> recs = table->Records();
    ASSERT_EQ(recs.size(), 6);
    const TPrintSheetRec& o = recs[0];
    EXPECT_EQ(o.PageNumber, 0);
    // The overview has page number 0 and the cut mode of a stretched area, 0, although the
    // geometry itself is tiled and its sheets carry 2.
    EXPECT_EQ(o.CutMode, 0);
    // The overview is a tenth larger than the tiled area: 500 * 1.1 = 550 and 250 * 1.1 = 275. The
    // width decides its scale, 550 / 210 * 1000, about 2619.
    EXPECT_DOUBLE_EQ(o.Width, 550);
    EXPECT_DOUBLE_EQ(o.Height, 275);
    EXPECT_DOUBLE_EQ(o.Scale, 1000 * std::max(550 / 210.0, 275 / 210.0));
    EXPECT_DOUBLE_EQ(o.Y, 1000);
    // One expected sheet. A neighbour of 0 means there is none; C and R are the column and row
    // handed to SheetRect and are not fields of the record.
    struct Want
    {
        int Number, Up, Down, Left, Right;
        double Width, Height;
        int C, R;
    };
    // Numbers run row by row from the highest column down to column 0, so sheet 1 is the narrow
    // 100 m one. The disabled sheet gets no number and is nobody's neighbour: sheet 3 has nothing
    // below it and sheet 5 nothing to its right.
    const QList<Want> want{{1, 0, 4, 0, 2, 100, 200, 2, 0},
                           {2, 0, 5, 1, 3, 200, 200, 1, 0},
                           {3, 0, 0, 2, 0, 200, 200, 0, 0},
                           {4, 1, 0, 0, 5, 100, 50, 2, 1},
                           {5, 2, 0, 4, 0, 200, 50, 1, 1}};
    for (int i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        // Shifted by one because record 0 is the overview.
        const TPrintSheetRec& r = recs[i + 1];
        const Want& w = want[i];
        EXPECT_EQ(r.PageNumber, w.Number);
        EXPECT_EQ(r.PgUp, w.Up);
        EXPECT_EQ(r.PgDown, w.Down);
        EXPECT_EQ(r.PgLeft, w.Left);
        EXPECT_EQ(r.PgRight, w.Right);
        EXPECT_NEAR(r.Width, w.Width, 1e-9);
        EXPECT_NEAR(r.Height, w.Height, 1e-9);
        EXPECT_DOUBLE_EQ(r.Scale, 1000);
        EXPECT_EQ(r.CutMode, 2);
        EXPECT_DOUBLE_EQ(r.Rotation, double(0.25f));
        // The record of a sheet stores the centre of its rectangle, not a corner.
        const TMapRectF rect = g.SheetRect(w.C, w.R);
        EXPECT_NEAR(r.Y, (rect.P1.Y + rect.P2.Y) / 2, 1e-9);
        EXPECT_NEAR(r.X, (rect.P1.X + rect.P2.X) / 2, 1e-9);
    }
}

TEST_F(SheetTable, WithoutTheLayersTheLocatedNumbersStayZero)
{
    Layers->Present = false;
    const auto table = Make();
    ASSERT_NE(table, nullptr);
    // Missing layers must not make Fill fail; the sheets are still written, with 0 for the three
    // numbers.
    ASSERT_TRUE(table->Fill(TPrintAreaGeometry(Tiles(), 5), false));
    for (const TPrintSheetRec& r : table->Records()) {
        EXPECT_EQ(r.Cadaster, 0);
        EXPECT_EQ(r.District, 0);
        EXPECT_EQ(r.Region, 0);
    }
    // 11 and 20 have names in the fake layers, so getting the fallback text here shows that the
    // lookup survives a null layer.
    EXPECT_EQ(TPrintSheetTable::FormatSheetValue(QStringLiteral("Cadaster"), 11), QStringLiteral("Neznámý"));
    EXPECT_EQ(TPrintSheetTable::FormatSheetValue(QStringLiteral("District"), 20), QStringLiteral("Neznámá"));
}

TEST_F(SheetTable, FieldsShowTheirTexts)
{
    using T = TPrintSheetTable;
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("CutMode"), 0), QStringLiteral("Přizpůsobené měřítko tiskové oblasti"));
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("CutMode"), 1), QStringLiteral("Plovoucí stránka"));
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("CutMode"), 2), QStringLiteral("Tisk více stránek"));
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("Cadaster"), 11), QStringLiteral("Hradčany"));
    // The fallback depends on the field: the masculine form for a cadastre, the feminine one for a
    // district or a region.
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("Cadaster"), 12), QStringLiteral("Neznámý"));
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("District"), 20), QStringLiteral("Praha 1"));
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("District"), 21), QStringLiteral("Neznámá"));
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("Region"), 30), QStringLiteral("Centrum"));
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("Region"), 31), QStringLiteral("Neznámá"));
    // A field without a text of its own shows the plain number.
    EXPECT_EQ(T::FormatSheetValue(QStringLiteral("PageNumber"), 7), QStringLiteral("7"));
}

struct RefusalCase
{
    const char* name;
    double Page, OverSize, TileHeight;
};
// Googletest finds this overload through the namespace of the argument, so it must stay beside
// RefusalCase; failures then show the case by name.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class SheetTableRefusal : public SheetTable, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(SheetTableRefusal, AnUnsoundAreaFillsNothingAndSaysWhy)
{
    const RefusalCase& c = GetParam();
    const auto table = Make();
    ASSERT_NE(table, nullptr);
    // A good area is filled first, so the table has records that a refused Fill could wrongly
    // remove.
    ASSERT_TRUE(table->Fill(TPrintAreaGeometry(Tiles(), 5), false));
    const int before = table->Table()->GetRecordCount();
    ASSERT_GT(before, 0);
    tOMPrintRec d = Tiles();
    d.PageWidth = d.PageHeight = c.Page;
    d.TileHeight = c.TileHeight;
    // Created after the good Fill, just before the refused one, from which exactly one message is
    // expected.
    TShownMessages shown;
    EXPECT_FALSE(table->Fill(TPrintAreaGeometry(d, c.OverSize), true));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_FALSE(shown.Texts[0].isEmpty());
    // The refusal must come before the old records are cleared: the count stays what the good area
    // left.
    EXPECT_EQ(table->Table()->GetRecordCount(), before);
}

// Steps of 10 - 2 * 5 = 0 mm and 0 - 10 = -10 mm cannot cut an area. The third case has a sound
// step of 200 m but needs 1000 rows, which is refused for its size.
INSTANTIATE_TEST_SUITE_P(Cases, SheetTableRefusal,
                         ::testing::Values(RefusalCase{"TenMillimetresWithFiveOverlap", 10, 5, 250},
                                           RefusalCase{"PageOfZero", 0, 5, 250},
                                           RefusalCase{"AThousandRows", 210, 5, 1000 * 200.0}),
                         CaseName());

TEST_F(SheetTable, ATableThatCannotBeMadeIsReported)
{
    TShownMessages shown;
    // AddSheetSession creates only the database "cfg", so "nic" does not exist in the session. The
    // failure is a null pointer and one message, not an exception.
    EXPECT_EQ(TPrintSheetTable::Create(QStringLiteral("applic"), QStringLiteral("nic")), nullptr);
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Chyba při otevření tiskového souboru!")});
}

} // namespace sheettabletest
