// The attribute kinds: the definition table, the base kinds by value, the
// lists of values, the storage in a configuration section and the change of
// palette.
#include "AttrDefsFixture.h"
#include "TestObjects.h"
#include "kernel/base/MapTypes.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/ObjectFactory.h"

#include <gtest/gtest.h>

namespace grfattrstest {

namespace {

// A graphic object with the base kinds and one colour of its own.
class TAttrObj : public TTestObj<7>
{
public:
    // The loop needs the enumeration to run without gaps from akCrossOutKind to akLabelOpacity. A
    // kind inserted between the two joins the set by itself, and SaveThenLoadRoundTripsEveryKind
    // then fails until Filled gives it a value of its own.
    TGrfAttrKinds GetAttrKinds() const override
    {
        TGrfAttrKinds Kinds{akStyle, akFontColor};
        for (int k = akCrossOutKind; k <= akLabelOpacity; ++k)
            Kinds.Include(TGrfAttrKind(k));
        return Kinds;
    }
    // The colour is handed out as an int, so its text is a plain decimal number such as "11".
    // Kinds other than akFontColor go on to the base, which answers an unhandled one with an
    // unassigned value.
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override
    {
        return Kind == akFontColor ? QVariant(int(FontColor)) : TTestObj<7>::GetAttributeByKind(Kind);
    }
    // Counterpart of the getter, and the two must branch on the same kind. QVariant::toInt gives 0
    // for a value that is no number, so such a write would choose palette entry 0.
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override
    {
        if (Kind == akFontColor)
            FontColor = TPaletteColor(Value.toInt());
        else
            TTestObj<7>::SetAttributeByKind(Kind, Value);
    }
    // The 3 must stay equal to the initialiser of FontColor. The tests expect it both of a newly
    // made object and of one whose key was missing on loading.
    void Clear() override
    {
        TTestObj<7>::Clear();
        FontColor = 3;
    }
    TPaletteColor FontColor = 3;

protected:
    // An instance the base asks for must be of this class too; one of TTestObj<7> would have no
    // FontColor.
    IMapObjectPtr NewInstance() const override { return NewMapObject<TAttrObj>(); }
};

// The cast is not checked at run time, so it relies on NewMapObject making the class named in its
// argument.
std::shared_ptr<TAttrObj> NewAttrObj() { return std::static_pointer_cast<TAttrObj>(NewMapObject<TAttrObj>()); }

// The result has one text per attribute kind, in kind order. The split is at the line feed alone,
// so a carriage return in the fixture would stay at the end of the last field, the units.
QStringList CsvRows()
{
    QStringList Rows = QString::fromUtf8(AttrDefsCsv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Without the heading, row k belongs to kind k. The fixture needs at least this one line,
    // since removeFirst must not be called on an empty list.
    Rows.removeFirst();
    return Rows;
}

// Indexed by the numeric value of AttrType, with no check of the range. The order must therefore
// follow the enumeration; a name put in the wrong place shifts those after it and makes their rows
// fail.
const char* const TypeNames[] = {"atNone", "atFloat", "atBoolean", "atMapSize", "atMapUnit", "atColor", "atOpacity",
    "atMapAngle", "atPercent", "atPercentAsSize", "atOwnPenSize", "atOwnColor", "atOwnOpacity", "atTextAdaptation",
    "atStyle", "atDefLink", "atDefNumber", "atParams", "atTextDescription", "atDimensionUnits", "atDecimalPlaces",
    "atDimensionArrowStyle", "atPictureSrcFileName", "atFontName", "atFontStyles", "atFontHorzJustification",
    "atFontVertJustification", "atDisplayMode", "atDashStyle", "atLineCapStyle", "atLineCapZoom", "atLineCapShift",
    "atDashCapStyle", "atLineLayout", "atHatchStyle", "atSymbolRotation", "atCross"};
// Indexed by AttrFamily in the same way, so the order has to match here as well.
const char* const FamilyNames[] = {"afNone", "afStyle", "afDisplay", "afDescription", "afCrossOut", "afLabelDisplay",
                                   "afStyleDisplay"};

} // namespace

// Compares the table compiled into the kernel with the CSV fixture field by field. A change to a
// definition has to be made in both places.
TEST(GrfAttrDefs, EveryRowEqualsTheFixture)
{
    const QStringList Rows = CsvRows();
    // Fatal on purpose: the loop indexes Rows up to GrfAttrKindCount, and a shorter fixture would
    // be read past its end.
    ASSERT_EQ(Rows.size(), GrfAttrKindCount);
    for (int k = 0; k < GrfAttrKindCount; ++k) {
        const QStringList F = Rows[k].split(QLatin1Char(';'));
        // This split keeps empty parts, so a row without units still has 11 fields, F[0] to F[10].
        ASSERT_EQ(F.size(), 11) << Rows[k].toStdString();
        const TGrfAttrDef& D = GrfAttrDef(TGrfAttrKind(k));
        // Adds the first field to each failure below, which would otherwise not tell which of the
        // rows differs.
        SCOPED_TRACE(F[0].toStdString());
        EXPECT_EQ(D.Name, F[1]);
        EXPECT_EQ(D.Caption, F[2]);
        // Names are compared instead of numbers, so a failure shows for example atColor against
        // atOpacity.
        EXPECT_EQ(QString::fromLatin1(TypeNames[D.AttrType]), F[3]);
        EXPECT_EQ(QString::fromLatin1(FamilyNames[D.AttrFamily]), F[4]);
        // GrfAttrGroupName gives the name without its prefix, while the fixture holds it with
        // "ag".
        EXPECT_EQ(QStringLiteral("ag") + GrfAttrGroupName(D.AttrGroup), F[5]);
        EXPECT_EQ(D.Decimal, F[6].toInt());
        EXPECT_DOUBLE_EQ(D.Increment, F[7].toDouble());
        EXPECT_DOUBLE_EQ(D.MinValue, F[8].toDouble());
        EXPECT_DOUBLE_EQ(D.MaxValue, F[9].toDouble());
        EXPECT_EQ(D.Units, F[10]);
    }
    // Literals from the source check the accented captions independently of the way the fixture is
    // decoded. A group without a caption gives an empty string.
    EXPECT_EQ(GrfAttrDef(akDimensionTextSpace).Caption, QStringLiteral("Odsazení Textu"));
    EXPECT_EQ(GrfAttrGroupCaption(agLabel), QStringLiteral("Popiska"));
    EXPECT_EQ(GrfAttrGroupCaption(agNone), QString());
}

// ---- the base kinds as values ----

struct BaseKindCase
{
    const char* name;
    TGrfAttrKind kind;
    QVariant written;
    // Differs from the written value where the object normalises or refuses the input: "0,5 px" is
    // read back as "0.5 px".
    QVariant read;
};
// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const BaseKindCase& c, std::ostream* os) { *os << c.name; }

class BaseKindTable : public ::testing::TestWithParam<BaseKindCase>
{
};

TEST_P(BaseKindTable, WritingThenReadingGivesTheValue)
{
    const BaseKindCase& c = GetParam();
    auto o = NewAttrObj();
    o->SetAttributeByKind(c.kind, c.written);
    // Comparing texts lets the object answer with another numeric type than the one written. The
    // fractions in the table, such as 0.5 and 2.25, are exact in binary, so storage as float would
    // not change their text. An unassigned value gives an empty text and fails, since no expected
    // text is empty.
    EXPECT_EQ(o->GetAttributeByKind(c.kind).toString(), c.read.toString());
}

// The size texts show how parsing falls back. Without a blank there is no number and no unit, so
// "2" gives "0 m". An unknown sign keeps the number and takes metres, "1.25 xx" giving "1.25 m". A
// bad number keeps the unit, matched without regard to case, "abc PT" giving "0 pt".
INSTANTIATE_TEST_SUITE_P(
    GrfAttrs, BaseKindTable,
    ::testing::Values(BaseKindCase{"Style", akStyle, QStringLiteral("Silnice"), QStringLiteral("Silnice")},
                      BaseKindCase{"CrossKind", akCrossOutKind, 3, 3},
                      BaseKindCase{"CrossWidthCommaPx", akCrossOutLineWidth, QStringLiteral("0,5 px"),
                                   QStringLiteral("0.5 px")},
                      BaseKindCase{"CrossWidthNoBlank", akCrossOutLineWidth, QStringLiteral("2"),
                                   QStringLiteral("0 m")},
                      BaseKindCase{"CrossWidthUnknownSign", akCrossOutLineWidth, QStringLiteral("1.25 xx"),
                                   QStringLiteral("1.25 m")},
                      BaseKindCase{"CrossWidthBadNumber", akCrossOutLineWidth, QStringLiteral("abc PT"),
                                   QStringLiteral("0 pt")},
                      BaseKindCase{"CrossColor", akCrossOutLineColor, 42, 42},
                      BaseKindCase{"CrossOpacity", akCrossOutLineOpacity, 200, 200},
                      BaseKindCase{"LabelText", akLabelText, QStringLiteral("Křižovatka"),
                                   QStringLiteral("Křižovatka")},
                      BaseKindCase{"LabelRotation", akLabelRotation, 0.5, 0.5},
                      BaseKindCase{"LabelShow", akLabelShow, false, false},
                      BaseKindCase{"LabelFontName", akLabelFontName, QStringLiteral("Times"),
                                   QStringLiteral("Times")},
                      BaseKindCase{"LabelFontHeight", akLabelFontHeight, QStringLiteral("2.5 dn"),
                                   QStringLiteral("2.5 dn")},
                      BaseKindCase{"LabelFontStyles", akLabelFontStyles, QStringLiteral("B I"),
                                   QStringLiteral("B I")},
                      BaseKindCase{"LabelHorz", akLabelHorzJustification, 2, 2},
                      BaseKindCase{"LabelVert", akLabelVertJustification, 3, 3},
                      BaseKindCase{"LabelSymbolRotation", akLabelSymbolRotation, 2, 2},
                      // Numbers that name no value of the enumeration leave the default.
                      BaseKindCase{"LabelSymbolRotationUnknown", akLabelSymbolRotation, 7, int(srNonZeroAngle)},
                      BaseKindCase{"LabelHorzNegative", akLabelHorzJustification, -1, int(jhCenter)},
                      BaseKindCase{"LabelVertTooLarge", akLabelVertJustification, 4, int(jvTop)},
                      BaseKindCase{"LabelMoveY", akLabelMoveY, -1.5, -1.5},
                      BaseKindCase{"LabelMoveX", akLabelMoveX, 2.25, 2.25},
                      BaseKindCase{"LabelColor", akLabelColor, 17, 17},
                      BaseKindCase{"LabelOpacity", akLabelOpacity, 128, 128}));

// Looks at the stored fields, where the table above sees only texts. The writes go to one object
// in turn, so the second also shows that the pixel unit of the first is replaced and not kept.
TEST(GrfAttrs, SizeTextsGiveSizeAndUnit)
{
    auto o = NewAttrObj();
    o->SetAttributeByKind(akCrossOutLineWidth, QStringLiteral("0,5 px"));
    EXPECT_DOUBLE_EQ(o->GetCrossOut().LineWidth.Size, 0.5);
    EXPECT_EQ(o->GetCrossOut().LineWidth.Units, muPixel);
    o->SetAttributeByKind(akCrossOutLineWidth, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(o->GetCrossOut().LineWidth.Size, 0);
    EXPECT_EQ(o->GetCrossOut().LineWidth.Units, muMeter);
    o->SetAttributeByKind(akCrossOutLineWidth, QStringLiteral("1.25 xx"));
    EXPECT_DOUBLE_EQ(o->GetCrossOut().LineWidth.Size, 1.25);
    EXPECT_EQ(o->GetCrossOut().LineWidth.Units, muMeter);
}

// A new object has no label at all. The first coordinate written has to create one, and the second
// must change that same label without resetting the 3.5 already there.
TEST(GrfAttrs, LabelMoveKeepsTheOtherCoordinateAndCreatesTheLabel)
{
    auto o = NewAttrObj();
    EXPECT_TRUE(o->GetLabels().isEmpty());
    o->SetAttributeByKind(akLabeldY, 3.5);
    ASSERT_EQ(o->GetLabels().size(), 1);
    o->SetAttributeByKind(akLabeldX, -2.0);
    EXPECT_DOUBLE_EQ(o->GetLabelMove(0).Y, 3.5);
    EXPECT_DOUBLE_EQ(o->GetLabelMove(0).X, -2.0);
    EXPECT_DOUBLE_EQ(o->GetAttributeByKind(akLabeldY).toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(o->GetAttributeByKind(akLabeldX).toDouble(), -2.0);
}

// The object is saved before and after the write and the bytes are compared, which catches a side
// effect on any field that is saved, not just on those a getter shows.
TEST(GrfAttrs, UnhandledKindReadsUnassignedAndIsIgnoredOnWriting)
{
    auto o = NewAttrObj();
    // The bytes are taken from a stream of their own, so the later save starts again at the
    // beginning of an empty one.
    const QByteArray Before = [&] {
        auto s = std::make_shared<TMemoryIStream>();
        o->SaveToDataDyn(*s);
        return s->Data();
    }();
    EXPECT_FALSE(o->GetAttributeByKind(akPointRotation).isValid());
    o->SetAttributeByKind(akPointRotation, 1.0);
    auto s = std::make_shared<TMemoryIStream>();
    o->SaveToDataDyn(*s);
    EXPECT_EQ(s->Data(), Before);
}

TEST(GrfAttrs, ValuesInAscendingKindOrderAndAppliedInFull)
{
    auto o = NewAttrObj();
    o->SetAttributeByKind(akFontColor, 9);
    o->SetAttributeByKind(akLabelText, QStringLiteral("A"));
    const TGrfAttrs Values = o->GetAttrValues();
    // Fatal, because the lines below read the first two elements.
    ASSERT_EQ(Values.size(), o->GetAttributeCount());
    // The 2 stands for akStyle and akFontColor; the rest is the closed range that GetAttrKinds
    // adds in its loop.
    EXPECT_EQ(o->GetAttributeCount(), 2 + (akLabelOpacity - akCrossOutKind + 1));
    EXPECT_EQ(Values.first().Kind, akStyle);
    EXPECT_EQ(Values[1].Kind, akFontColor);
    // Strictly less, so a kind listed twice fails as well as one out of order.
    for (int i = 1; i < Values.size(); ++i)
        EXPECT_LT(Values[i - 1].Kind, Values[i].Kind);

    auto Copy = NewAttrObj();
    // The list goes to a fresh object, so the values checked below can have come from nowhere
    // else. FontColor shows that a kind added by a derived class travels too.
    Copy->SetAttrValues(Values);
    EXPECT_EQ(Copy->FontColor, 9);
    EXPECT_EQ(Copy->GetLabelText(0), QStringLiteral("A"));
    EXPECT_EQ(Copy->GetLabelDisplay(), o->GetLabelDisplay());
}

// ---- configuration storage ----

class GrfAttrsCfg : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, under the number 7 that the base TTestObj<7>
    // also carries.
    static void SetUpTestSuite() { RegisterMapObjectClass<TAttrObj>(7); }
    // Every kind of the object set away from its empty value.
    static std::shared_ptr<TAttrObj> Filled()
    {
        auto o = NewAttrObj();
        // Each value must differ from the one of a new object, such as 11 against the font colour
        // 3. The round trip checks this, so a new kind needs a line here.
        const QList<std::pair<TGrfAttrKind, QVariant>> Values{
            {akStyle, QStringLiteral("Hranice")},
            {akFontColor, 11},
            {akCrossOutKind, 2},
            {akCrossOutLineWidth, QStringLiteral("0.75 pt")},
            {akCrossOutLineColor, 5},
            {akCrossOutLineOpacity, 99},
            {akLabelText, QStringLiteral("Žďár")},
            {akLabeldY, 1.5},
            {akLabeldX, 2.5},
            {akLabelRotation, 0.25},
            {akLabelShow, false},
            {akLabelFontName, QStringLiteral("Courier")},
            {akLabelFontHeight, QStringLiteral("3 px")},
            {akLabelFontStyles, QStringLiteral("U S")},
            {akLabelHorzJustification, 2},
            {akLabelVertJustification, 2},
            {akLabelSymbolRotation, 2},
            {akLabelMoveY, 0.5},
            {akLabelMoveX, -0.5},
            {akLabelColor, 8},
            {akLabelOpacity, 77}};
        for (const auto& [Kind, Value] : Values)
            o->SetAttributeByKind(Kind, Value);
        return o;
    }
    // Keyed by kind and reduced to text, so that two objects can be compared even if loading
    // yields another variant type than setting did.
    static QMap<int, QString> Texts(TGrfObject& o)
    {
        QMap<int, QString> Result;
        for (const TGrfAttr& A : o.GetAttrValues())
            Result.insert(A.Kind, A.Value.toString());
        return Result;
    }
};

TEST_F(GrfAttrsCfg, SaveThenLoadRoundTripsEveryKind)
{
    auto Src = Filled();
    auto Cfg = TCfgStorage::Create();
    Src->SaveAttributes(*Cfg, QStringLiteral("Templates\\Point"));
    // Pins the key name and the stored form. Renaming the key would still pass a round trip, but
    // sections written earlier would no longer be found.
    EXPECT_EQ(Cfg->Read(QStringLiteral("Templates\\Point"), QStringLiteral("CrossLineWidth"), QString()).toString(),
              QStringLiteral("0.75 pt"));

    auto Dst = NewAttrObj();
    // Goes from the first to the last family by number; one added after afStyleDisplay needs a new
    // upper bound here.
    TGrfAttrFamilies All;
    for (int f = afNone; f <= afStyleDisplay; ++f)
        All.Include(TGrfAttrFamily(f));
    Dst->LoadAttributes(*Cfg, QStringLiteral("Templates\\Point"), All);
    EXPECT_EQ(Texts(*Dst), Texts(*Src));
    // Guards the comparison above: a kind left at its empty value would look equal even if it were
    // neither saved nor loaded.
    for (int k : Texts(*Src).keys())
        EXPECT_NE(Texts(*Src)[k], Texts(*NewAttrObj())[k]) << "kind " << k << " left at its empty value";
}

// The section holds all the families, but just afCrossOut is asked for. The other checks expect
// the values of a new object, which shows that their stored values were passed over.
TEST_F(GrfAttrsCfg, FamiliesFilterWhatIsRead)
{
    auto Cfg = TCfgStorage::Create();
    Filled()->SaveAttributes(*Cfg, QStringLiteral("S"));
    auto Dst = NewAttrObj();
    Dst->LoadAttributes(*Cfg, QStringLiteral("S"), TGrfAttrFamilies{afCrossOut});
    // Filled writes the number 2 for this kind, which is ckSimpleDown.
    EXPECT_EQ(Dst->GetCrossOut().Kind, ckSimpleDown);
    EXPECT_EQ(Dst->GetCrossOut().LineOpacity, 99);
    EXPECT_EQ(Dst->GetStyle(0), QString());
    EXPECT_EQ(Dst->GetLabelDisplay(), DefaultLabelDisplay);
    EXPECT_TRUE(Dst->GetLabels().isEmpty());
    EXPECT_EQ(Dst->FontColor, 3);
}

// Dst starts with its own values and the section has a single key. In a family asked for, a
// missing key resets the value to that of an empty object: the font colour goes from 11 to 3.
TEST_F(GrfAttrsCfg, MissingKeyKeepsTheEmptyObjectsValue)
{
    auto Cfg = TCfgStorage::Create();
    Cfg->Write(QStringLiteral("S"), QStringLiteral("CrossOpacity"), 10);
    auto Dst = Filled();
    // afStyle is left out on purpose, so the style set by Filled has to survive.
    Dst->LoadAttributes(*Cfg, QStringLiteral("S"), TGrfAttrFamilies{afCrossOut, afDisplay, afLabelDisplay});
    EXPECT_EQ(Dst->GetCrossOut().LineOpacity, 10);
    EXPECT_EQ(Dst->GetCrossOut().Kind, DefaultCrossOut.Kind);
    EXPECT_EQ(Dst->GetCrossOut().LineWidth, DefaultCrossOut.LineWidth);
    EXPECT_EQ(Dst->FontColor, 3);
    EXPECT_EQ(Dst->GetLabelDisplay(), DefaultLabelDisplay);
    // Families not asked for keep the object's own values.
    EXPECT_EQ(Dst->GetStyle(0), QStringLiteral("Hranice"));
}

// ---- palette ----

TEST(GrfAttrs, ChangePaletteMovesEveryColourKindToTheNearestEntry)
{
    const TPalette Old{{0xFFFF0000, QString()}, {0xFF00FF00, QString()}, {0xFF0000FF, QString()}};
    // Entries 1 and 2 are equally far from black; the first of them wins.
    const TPalette New{{0xFFFFFFFF, QString()}, {0xFF100000, QString()}, {0xFF000010, QString()},
                       {0xFF00FE00, QString()}};
    auto o = NewAttrObj();
    o->FontColor = 7; // beyond the old palette: black
    o->SetAttributeByKind(akCrossOutLineColor, 1);
    o->SetAttributeByKind(akLabelColor, 0);
    o->ChangePalette(Old, New);
    // Index 7 counts as black, 16 steps away from entry 1 in red and from entry 2 in blue, so
    // entry 1 is taken.
    EXPECT_EQ(o->FontColor, 1);
    // Old entry 1 is pure green, and new entry 3 differs from it by one step.
    EXPECT_EQ(o->GetCrossOut().LineColor, 3);
    // Old entry 0 is pure red. New entry 1 has the same hue and is off by 239 in red alone, closer
    // than the other three.
    EXPECT_EQ(o->GetLabelDisplay().Color, 1);
    // Opacities are no colours and stay.
    EXPECT_EQ(o->GetCrossOut().LineOpacity, DefaultCrossOut.LineOpacity);
}

} // namespace grfattrstest
