// The Dyn data of the graphic object base: exact bytes of every section, the
// order in which they are written, and what kinds without labels leave out.
#include "ObjTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace dyndatatest {

using namespace objtest;

namespace {

// The example object: style theme 2 "Silnice", label theme 0 "Praha" moved
// (-12.5, 3.25), rotation 0, shown, Gid 42.
void FillExample(IGrfObject& o)
{
    o.SetStyle(2, QStringLiteral("Silnice"));
    o.SetLabelText(0, QStringLiteral("Praha"));
    o.SetLabelMove(0, TMapCoordF(-12.5, 3.25));
    o.SetGid(42);
}

const char* const ExampleHex =
    "ef 01 01 00 00 00 02 00 00 00 07 00 00 00 53 00 69 00 6c 00 6e 00 69 00 63 00 65 00"
    "f4 04 01 00 00 00 00 00 00 00 05 00 00 00 50 00 72 00 61 00 68 00 61 00 2c 99 9a 3b b2 d6 9a 3b"
    " 00 00 00 00 01 f7 00 2a 00 00 00 00 00 00 00 fe";

TEST(DynData, ExampleObjectWritesExactBytes)
{
    auto o = NewMapObject<TTestPoint>();
    FillExample(*o);
    const QByteArray bytes = DynBytes(*o);
    EXPECT_EQ(bytes.size(), 76);
    EXPECT_EQ(bytes, Hex(ExampleHex));
}

TEST(DynData, ExampleReadsBackToTheSameObject)
{
    auto o = NewMapObject<TTestPoint>();
    auto s = NewMemoryIStream(Hex(ExampleHex));
    o->LoadFromDataDyn(*s);
    EXPECT_EQ(o->GetStyle(2), QStringLiteral("Silnice"));
    ASSERT_EQ(o->GetLabels().size(), 1);
    const TGrfLabel l = o->GetLabels().first();
    EXPECT_EQ(l.Theme, 0);
    EXPECT_EQ(l.Text, QStringLiteral("Praha"));
    EXPECT_DOUBLE_EQ(l.Move.Y, -12.5);
    EXPECT_DOUBLE_EQ(l.Move.X, 3.25);
    EXPECT_EQ(l.Rotation, 0.0f);
    EXPECT_TRUE(l.Show);
    EXPECT_EQ(o->GetGid(), 42);
    EXPECT_EQ(DynBytes(*o), Hex(ExampleHex));
}

// One section alone: how the object is set, and its bytes without the end mark.
struct SectionCase
{
    const char* name;
    std::function<void(TTestPoint&)> set;
    const char* hex;
};
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

const QString Arial = QStringLiteral("Arial");

const SectionCase Sections[] = {
    {"description",
     [](TTestPoint& o) { o.Position = TMapCoordF(1.5, 2.25); },
     "f1 dc 05 00 00 ca 08 00 00"},
    {"styles",
     [](TTestPoint& o) { o.SetStyle(2, QStringLiteral("Silnice")); },
     "ef 01 01 00 00 00 02 00 00 00 07 00 00 00 53 00 69 00 6c 00 6e 00 69 00 63 00 65 00"},
    {"display", [](TTestPoint& o) { o.Color = 0x1234; }, "f0 34 12"},
    {"crossout",
     [](TTestPoint& o) { o.SetCrossOut(TCrossOut{ckCross, {0.5, muMeter}, 3, 128}); },
     "fa 00 03 00 00 00 00 00 00 e0 3f 00 03 00 80"},
    {"labels",
     [](TTestPoint& o) {
         o.SetLabelText(5, QStringLiteral("A"));
         o.SetLabelRotation(5, 0.5f);
         o.SetLabelShow(5, false);
     },
     "f4 04 01 00 00 00 05 00 00 00 01 00 00 00 41 00 00 ca 9a 3b 00 ca 9a 3b 00 00 00 3f 00"},
    {"labeldisplay",
     [](TTestPoint& o) {
         TTextCfg c = o.GetLabelDisplay();
         c.Color = 5;
         o.SetLabelDisplay(c);
     },
     "f8 01 05 00 00 00 41 00 72 00 69 00 61 00 6c 00 00 00 00 00 00 00 00 40 03 00 01 00 01"
     " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 f0 3f 05 00 ff"},
    {"appdata",
     [](TTestPoint& o) { o.SetAppData(QStringLiteral("x1"), QStringLiteral("5")); },
     "f5 01 06 00 00 00 78 00 31 00 3d 00 35 00 0d 00 0a 00"},
    {"links",
     [](TTestPoint& o) { o.TableExtDbAdd(QStringLiteral("db")); },
     "f2 01 01 00 02 00 00 00 64 00 62 00"},
    {"history",
     [](TTestPoint& o) { o.AddIdtHistory(TGrfIdt::Make(2, 3, 4, 5)); },
     "f9 00 01 00 02 03 00 04 00 00 00 05 00 00 00"},
    {"gid", [](TTestPoint& o) { o.SetGid(-2); }, "f7 00 fe ff ff ff ff ff ff ff"},
};

class DynSection : public ::testing::TestWithParam<SectionCase>
{
};

TEST_P(DynSection, AloneWritesItsBytesThenTheEndMark)
{
    auto o = NewMapObject<TTestPoint>();
    GetParam().set(*o);
    EXPECT_EQ(DynBytes(*o), QByteArray(Hex(GetParam().hex) + Hex("fe")));
}

TEST_P(DynSection, ReadsBackToTheSameBytes)
{
    auto o = NewMapObject<TTestPoint>();
    GetParam().set(*o);
    const QByteArray bytes = DynBytes(*o);
    auto copy = NewMapObject<TTestPoint>();
    auto s = std::make_shared<TMemoryIStream>(bytes);
    copy->LoadFromDataDyn(*s);
    EXPECT_EQ(DynBytes(*copy), bytes);
    EXPECT_EQ(s->Position(), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, DynSection, ::testing::ValuesIn(Sections));

TEST(DynData, AllSectionsTogetherComeInTheWriteOrderNotAscending)
{
    auto o = NewMapObject<TTestPoint>();
    QByteArray expected;
    // The table lists the sections in the order they are written.
    for (const SectionCase& c : Sections) {
        c.set(*o);
        expected += Hex(c.hex);
    }
    expected += Hex("fe");
    EXPECT_EQ(DynBytes(*o), expected);
}

TEST(DynData, ClearedObjectWritesOnlyTheEndMark)
{
    auto o = NewMapObject<TTestPoint>();
    FillExample(*o);
    o->Color = 9;
    o->Clear();
    EXPECT_EQ(DynBytes(*o), Hex("fe"));
}

template <typename T>
void ExpectNoLabelSections()
{
    auto o = NewMapObject<T>();
    o->SetLabelText(1, QStringLiteral("x"));
    TTextCfg c = o->GetLabelDisplay();
    c.FontName = QStringLiteral("Tahoma");
    o->SetLabelDisplay(c);
    o->SetGid(1);
    EXPECT_EQ(DynBytes(*o), Hex("f7 00 01 00 00 00 00 00 00 00 fe"));
    EXPECT_EQ(o->GetLabels().size(), 1) << "the labels stay in the object";
}

TEST(DynData, TextAndDimensionWriteNeitherLabelsNorLabelDisplay)
{
    ExpectNoLabelSections<TTestText>();
    ExpectNoLabelSections<TTestDimension>();
}

TEST(DynData, EmptyShownLabelIsDroppedOnSaveHiddenOneKept)
{
    auto o = NewMapObject<TTestPoint>();
    o->SetLabelShow(3, true);  // creates the empty label of theme 3
    o->SetLabelShow(7, false); // an empty but hidden label
    ASSERT_EQ(o->GetLabels().size(), 2);
    const QByteArray bytes = DynBytes(*o);
    ASSERT_EQ(o->GetLabels().size(), 1);
    EXPECT_EQ(o->GetLabels().first().Theme, 7);
    EXPECT_EQ(bytes, Hex("f4 04 01 00 00 00 07 00 00 00 00 00 00 00 00 ca 9a 3b 00 ca 9a 3b 00 00 00 00 00 fe"));
}

TEST(DynData, OnlyEmptyLabelsStillOpenTheSectionWithCountZero)
{
    auto o = NewMapObject<TTestPoint>();
    o->SetLabelText(4, QString());
    EXPECT_EQ(DynBytes(*o), Hex("f4 04 00 00 00 00 fe"));
    EXPECT_TRUE(o->GetLabels().isEmpty());
}

TEST(DynData, LabelMoveOfMinusTwelveAndAHalfIsStoredShiftedByAMillionMetres)
{
    auto o = NewMapObject<TTestPoint>();
    o->SetLabelText(0, QStringLiteral("a"));
    o->SetLabelMove(0, TMapCoordF(-12.5, 3.25));
    const QByteArray bytes = DynBytes(*o);
    EXPECT_NE(bytes.indexOf(QByteArray(UInt32Field(999987500u) + UInt32Field(1000003250u))), -1);
}

} // namespace

} // namespace dyndatatest
