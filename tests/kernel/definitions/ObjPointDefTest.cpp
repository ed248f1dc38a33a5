// Point definitions: the stored form of every data version, the unit-symbol
// conversion of the oldest, parameters (parsing, normal form, reports once
// per run, following their objects through swaps, inserts and deletes), the
// XML form, the extents computed from the objects and the pile form.
#include "ObjDefTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/objects/PilePoint.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace objpointdeftest {

namespace {

using deftest::DynOf;
using deftest::Entry;
using deftest::FrameBox;
using deftest::FrameLine;
using deftest::Hex;
using deftest::Offsets;

// Takes the version of the record, which is separate from the data version held in the bytes. The
// test for object version 0.0 depends on being able to set it on its own.
TGrfFileRec Rec(const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
{
    return deftest::Rec(tObjPointDef::Kind, Dyn, Version);
}

// Each test starts and ends with no parameter error reported yet.
class PointDef : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        // A fault is shown once per run, and that memory outlives the definitions. The mismatch
        // case and the test with a thousand copies produce the same message for a definition named
        // X, so without this reset the later one could find nothing shown.
        ForgetReportedParameterErrors();
    }
    void TearDown() override { ForgetReportedParameterErrors(); }

    // "Kříž": a line and an area, extents 2, 1, 3, 4 and one parameter.
    static std::shared_ptr<tObjPointDef> Cross()
    {
        // The order of the two ObjectAdd calls matters: parameters address objects by position, so
        // "0." means the line and "1." the area wherever a test starts from this definition. The
        // four extents all differ, so a swapped pair shows up in a comparison.
        auto D = NewMapObject<tObjPointDef>();
        D->SetDefName(QStringLiteral("Kříž"));
        D->SetLeft(2);
        D->SetRight(1);
        D->SetTop(3);
        D->SetBottom(4);
        D->ObjectAdd(FrameLine({{-1, 0}, {1, 0}}, 4));
        D->ObjectAdd(FrameBox(0.25, 0.25, 0.75, 0.75));
        D->SetParameter(QStringLiteral("barva"), {{0, akLineColor}, {1, akFillingFgColor}});
        return D;
    }
    // The two objects' entries and the end mark.
    static QByteArray Objects(tObjPointDef& D)
    {
        return Hex("0200") + Entry(*D.GetObjects(0)) + Entry(*D.GetObjects(1)) + Hex("fe");
    }
    static std::shared_ptr<tObjPointDef> Load(const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
    {
        auto D = NewMapObject<tObjPointDef>();
        QString Log;
        EXPECT_TRUE(D->LoadFromData(Rec(Dyn, Version), Log)) << Log.toStdString();
        return D;
    }
};

// Data version 6: "Kříž", the four extents, one parameter, then the objects.
const char* const Version6Head = "f6 06 04000000 4b005901ed007e01 00000040 0000803f 00004040 00008040"
                                 " 0100 24000000 620061007200760061003d0030002e004c0069006e006500460067"
                                 "0043006f006c006f0072003b0031002e00460069006c006c0069006e006700460067"
                                 "0043006f006c006f007200";

// The bytes are checked against a literal head first, since a round trip alone would also pass if
// writer and reader shared a mistake. Saving the loaded copy again shows that loading lost nothing
// that is written.
TEST_F(PointDef, WrittenAsDataVersionSixAndReadBack)
{
    const auto D = Cross();
    EXPECT_EQ(DynOf(*D), Hex(Version6Head) + Objects(*D));
    const auto Back = Load(DynOf(*D));
    EXPECT_EQ(Back->DefRecord(), D->DefRecord());
    EXPECT_EQ(Back->Parameters(), D->Parameters());
    ASSERT_EQ(Back->GetObjectCount(), 2);
    EXPECT_EQ(Back->GetObjects(0)->GetDefinition(), gdPointDef);
    EXPECT_EQ(Offsets(Back->GetObjects(0)), (QStringList{"-1,0", "1,0"}));
    EXPECT_EQ(DynOf(*Back), DynOf(*D));
}

// The older data versions, hand-made with "ss" for every ignored byte: the
// same content in each (W 3, H 7; "Kříž" in windows-1250).
struct TOldVersion
{
    const char* Name;
    // Hex text from the data version byte up to the parameter text. "ss" is no pair of hex digits,
    // so it can be replaced without touching real bytes, and this has to happen before the text is
    // converted.
    const char* Head;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case name in its
// messages; without it the struct would be dumped as raw bytes.
void PrintTo(const TOldVersion& Case, std::ostream* os)
{
    *os << Case.Name;
}

// v1 to v4 hold a width and a height, which the reader must split evenly: 3 gives 1.5 and 1.5, 7
// gives 3.5 and 3.5. v5 holds the four halves directly. The last field of the head is one byte
// wide in v1 and v2 and four bytes wide from v3 on.
const TOldVersion OldVersions[] = {
    {"v1", "01 04 4bf8ed9e ss 00004040 0000e040 0100 24"},
    {"v2", "02 04 4bf8ed9e ss 00004040 0000e040 ssssssssssssssss 0100 24"},
    {"v3", "03 04 4bf8ed9e ss 00004040 0000e040 ssssssssssssssss 0100 24000000"},
    {"v4", "04 04 4bf8ed9e ss 00004040 0000e040 ssssssssssssssss ss ssssssssssssssss ssss ss ss ss 0100 24000000"},
    {"v5", "05 04 4bf8ed9e ss 0000c03f 0000c03f 00006040 00006040 ssssssssssssssss ss ssssssssssssssss ssss ss ss ss"
           " 0100 24000000"},
};

const char* const ParameterAnsi = "62617276613d302e4c696e654667436f6c6f723b312e46696c6c696e674667436f6c6f72";

class OlderPointVersion : public PointDef, public ::testing::WithParamInterface<TOldVersion>
{};

// Trying three fills exposes a reader that looks at an ignored byte: its result might agree with
// the expected content for one fill by chance, but hardly for 00, ff and 5a alike.
TEST_P(OlderPointVersion, ReadsTheSameContentWhateverTheIgnoredBytesAndWritesVersionSix)
{
    auto Expected = Cross();
    Expected->SetLeft(1.5);
    Expected->SetRight(1.5);
    Expected->SetTop(3.5);
    Expected->SetBottom(3.5);
    for (const char* Fill : {"00", "ff", "5a"}) {
        const QByteArray Dyn = Hex("f6") + Hex(QByteArray(GetParam().Head).replace("ss", Fill).constData())
                               + Hex(ParameterAnsi) + Objects(*Expected);
        const auto D = Load(Dyn);
        EXPECT_EQ(D->DefRecord(), Expected->DefRecord()) << Fill;
        EXPECT_EQ(D->Parameters(), Expected->Parameters()) << Fill;
        EXPECT_EQ(DynOf(*D), DynOf(*Expected)) << Fill;
    }
}

INSTANTIATE_TEST_SUITE_P(, OlderPointVersion, ::testing::ValuesIn(OldVersions),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PointDef, DataVersionZeroScalesTheUnitSymbolAroundTheOrigin)
{
    // Stored coordinates of the unit symbol are read / 4e9: a line from
    // (0.25, 0.5) to (0.75, 0.5) of a symbol 3 wide and 7 high whose
    // reference point is (0.5, 0.5).
    auto Unit = NewMapObject<TObjLine>();
    // A stored 1e9 is what gives 0.25 after division by 4e9, so the 1e6 set here must be written a
    // thousand times larger. In the same way 2e6 becomes 0.5 and 3e6 becomes 0.75.
    Unit->SetElements({{TMapCoordF(1e6, 2e6), TMapCoordF(3e6, 2e6)}});
    const QByteArray Dyn = Hex("f6 00 04 4bf8ed9e 00 00004040 0000e040 00943577 00943577 0000 0100") + Entry(*Unit)
                           + Hex("fe");
    const auto D = Load(Dyn);
    EXPECT_EQ(D->GetDefName(), QStringLiteral("Kříž"));
    EXPECT_EQ(D->DefRecord(), (TPointDefRec{QStringLiteral("Kříž"), 1.5, 1.5, 3.5, 3.5}));
    ASSERT_EQ(D->GetObjectCount(), 1);
    // Each coordinate is taken relative to the reference point and then scaled by the size: (0.25
    // - 0.5) * 3 = -0.75, (0.75 - 0.5) * 3 = 0.75 and (0.5 - 0.5) * 7 = 0.
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"-0.75,0", "0.75,0"}));
    EXPECT_EQ(D->GetObjects(0)->GetDefinition(), gdPointDef);
}

// The name follows the start byte at once. A reader expecting a version byte would take the length
// of the name for it, so the object version of the record has to decide before the first byte is
// interpreted.
TEST_F(PointDef, RecordOfObjectVersionZeroHasNoDataVersionByte)
{
    const auto D = Load(Hex("f6 04 4bf8ed9e 00 00004040 0000e040 00943577 00943577 0000 0000 fe"), TVersion{0, 0});
    EXPECT_EQ(D->DefRecord(), (TPointDefRec{QStringLiteral("Kříž"), 1.5, 1.5, 3.5, 3.5}));
    EXPECT_EQ(D->GetObjectCount(), 0);
}

// Starts from a filled definition and compares its bytes before and after, because a failed load
// must not leave a half-read or emptied definition behind.
TEST_F(PointDef, UnknownDataVersionFailsAndKeepsTheDefinition)
{
    auto D = Cross();
    const QByteArray Before = DynOf(*D);
    QString Log;
    EXPECT_FALSE(D->LoadFromData(Rec(Hex("f6 09 00000000 fe")), Log));
    EXPECT_TRUE(Log.contains(QStringLiteral("neznámá verze dat (9)"))) << Log.toStdString();
    EXPECT_EQ(DynOf(*D), Before);
}

TEST_F(PointDef, ObjectKindThatCreatesNoGraphicObjectFailsTheLoad)
{
    // Kind 130 is the palette table, kind 0 creates nothing.
    for (const char* Kind : {"00", "82"}) {
        auto D = NewMapObject<tObjPointDef>();
        QString Log;
        EXPECT_FALSE(D->LoadFromData(Rec(Hex("f6 06 00000000 00000040 00000040 00000040 00000040 0000 0100")
                                             + Hex(Kind) + Hex("fe fe")),
                                     Log))
            << Kind;
        EXPECT_EQ(D->GetObjectCount(), 0);
    }
}

// Saving changes the definition here: it removes empty places and renumbers the parameter targets,
// so an index kept across a save may mean another object afterwards.
TEST_F(PointDef, EmptyObjectsAreDroppedWhenSavedWithAnErrorLine)
{
    karbo::test::LogCapture Capture;
    auto D = Cross();
    D->SetNumber(7);
    // Raising the count to 3 appends an empty place at index 2. The swap moves the area to 2 and
    // the empty place to 1, and the area's target follows it from 1 to 2.
    D->SetObjectCount(3);
    D->ObjectSwap(1, 2);
    EXPECT_EQ(D->Parameters(), QStringList{QStringLiteral("barva=0.LineFgColor;2.FillingFgColor")});
    // Saving drops place 1 and the area moves back to it. Its target must shift from 2 to 1 as
    // well, or it would point past the last object.
    const QByteArray Dyn = DynOf(*D);
    EXPECT_EQ(D->GetObjectCount(), 2);
    EXPECT_EQ(D->Parameters(), QStringList{QStringLiteral("barva=0.LineFgColor;1.FillingFgColor")});
    EXPECT_TRUE(Capture.Lines().contains(
        QStringLiteral("tObjPointDef.SaveNVData: Definice č. 7 obsahuje prázdný objekt na pozici 1!")));
    EXPECT_EQ(Load(Dyn)->GetObjectCount(), 2);
}

// ---- parameters --------------------------------------------------------------------------

struct TParamCase
{
    const char* Name;
    const char* Value;
    // The value in normal form after parsing; the phrase and token reported.
    const char* Normal;
    // Null means that no message is expected; Token is then null too.
    const char* Phrase;
    const char* Token;
};

void PrintTo(const TParamCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

// Object 0 is the line and 1 the area. A faulty target is left out and parsing goes on: in
// badindex 2 lies past the last object and is dropped, while 0 is kept. In mismatch the first
// accepted target sets the type, so Rotation stays and FontColor goes. If nothing is left, the
// value is empty but the parameter remains. The case anycase shows names matched without regard to
// case and rewritten in their standard spelling, in the order entered.
const TParamCase ParamCases[] = {
    {"mismatch", "0.Rotation;1.FontColor", "0.Rotation", " je nesoulad typů v definici parametru ", "1.FontColor"},
    {"nodot", "0Rotation;1.LineFgColor", "1.LineFgColor", " je chyba v definici parametru ", "0Rotation"},
    {"badindex", "2.LineFgColor;0.LineFgColor", "0.LineFgColor", " nenalezen objekt v definici parametru ",
     "2.LineFgColor"},
    {"negative", "-1.LineFgColor", "", " nenalezen objekt v definici parametru ", "-1.LineFgColor"},
    {"noindex", "x.LineFgColor", "", " nenalezen objekt v definici parametru ", "x.LineFgColor"},
    {"unknownattr", "0.Colour;1.FontColor", "1.FontColor", " nenalezen atribut v definici parametru ", "0.Colour"},
    {"nonekind", "0.None", "", " nenalezen atribut v definici parametru ", "0.None"},
    {"anycase", "1.linefgcolor;0.FILLINGFGCOLOR", "1.LineFgColor;0.FillingFgColor", nullptr, nullptr},
};

class PointParameter : public PointDef, public ::testing::WithParamInterface<TParamCase>
{};

TEST_P(PointParameter, ParsedIntoNormalFormWithTheFaultReported)
{
    TShownMessages Shown;
    auto D = Cross();
    D->SetDefName(QStringLiteral("X"));
    // SetParameterEntry keeps the text as entered. GetParameter then parses it, reports a fault
    // and returns the accepted targets, and SetParameter writes those back in normal form under
    // the same name.
    D->SetParameterEntry(QStringLiteral("P"), QString::fromUtf8(GetParam().Value));
    D->SetParameter(QStringLiteral("P"), D->GetParameter(QStringLiteral("P")));
    EXPECT_EQ(D->Parameters().last(), QStringLiteral("P=") + QString::fromUtf8(GetParam().Normal));
    if (GetParam().Phrase)
        EXPECT_EQ(Shown.Texts, QStringList{QStringLiteral("V bodové definici X") + QString::fromUtf8(GetParam().Phrase)
                                           + QStringLiteral("P - ") + QString::fromUtf8(GetParam().Token)});
    else
        EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(, PointParameter, ::testing::ValuesIn(ParamCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// When two attribute kinds share a name, the lookup returns the later one, so a name read back can
// yield another kind than the one it was written for. Attribute and parameter names are both
// matched without regard to case.
TEST_F(PointDef, NamesOccurringTwiceFindTheLaterKind)
{
    EXPECT_EQ(AttrKindByName(QStringLiteral("units")), akDimensionUnits);
    EXPECT_EQ(AttrKindByName(QStringLiteral("Rotation")), akArcRotation);
    EXPECT_EQ(AttrKindByName(QStringLiteral("LineFgColor")), akLineColor);
    EXPECT_EQ(AttrKindByName(QStringLiteral("nothing")), akNone);
    auto D = Cross();
    D->SetParameterEntry(QStringLiteral("u"), QStringLiteral("0.Units"));
    EXPECT_EQ(D->GetParameterType(QStringLiteral("u")), atDimensionUnits);
    EXPECT_EQ(D->GetParameter(QStringLiteral("U")), (TPointParamDef{{0, akDimensionUnits}}));
    EXPECT_EQ(D->GetParameterType(QStringLiteral("barva")), atColor);
    EXPECT_EQ(D->GetParameterType(QStringLiteral("missing")), atNone);
    EXPECT_EQ(D->GetParameterName(1), QStringLiteral("u"));
    EXPECT_EQ(D->GetParameterName(2), QString());
}

// One value reaches each target of the parameter. LineFgColor means the line colour on a line and
// the outline colour on an area, so barva and pero change different attributes of object 1 without
// disturbing each other.
TEST_F(PointDef, ApplyingSetsTheTargetedAttributes)
{
    auto D = Cross();
    D->SetParameterEntry(QStringLiteral("pero"), QStringLiteral("1.LineFgColor"));
    D->ParameterApply(QStringLiteral("barva"), QStringLiteral("9"));
    D->ParameterApply(QStringLiteral("pero"), QStringLiteral("7"));
    D->ParameterApply(QStringLiteral("missing"), QStringLiteral("8"));
    EXPECT_EQ(std::dynamic_pointer_cast<TObjLine>(D->GetObjects(0))->GetLineColor(), 9);
    const auto Area = std::dynamic_pointer_cast<tObjArea>(D->GetObjects(1));
    EXPECT_EQ(Area->GetFillingFgColor(), 9);
    EXPECT_EQ(Area->GetOutlineColor(), 7);
}

TEST_F(PointDef, FaultyParameterDrawnOnManyPointsIsShownOnceAndAlwaysLogged)
{
    // Every drawn point applies its parameters to a copy of the definition.
    karbo::test::LogCapture Capture;
    TShownMessages Shown;
    auto D = Cross();
    D->SetDefName(QStringLiteral("X"));
    D->SetParameterEntry(QStringLiteral("P"), QStringLiteral("0.Rotation;1.FontColor"));
    const QString Text = QStringLiteral("V bodové definici X je nesoulad typů v definici parametru P - 1.FontColor");
    for (int i = 0; i < 1000; ++i) {
        // Each round works on a new object, so what has been reported must be remembered outside
        // the definition; a flag kept in the object would show the message a thousand times.
        const auto Copy = std::dynamic_pointer_cast<IObjPointDef>(D->Duplicate());
        Copy->ParameterApply(QStringLiteral("P"), QStringLiteral("12"));
    }
    EXPECT_EQ(Shown.Texts, QStringList{Text});
    EXPECT_GE(Capture.Lines().count(Text), 1000);
    // Another definition's fault is its own.
    auto Other = Cross();
    // Name, parameter and fault are as before, and therefore the message text too. The number
    // makes this another definition, so suppressing by text alone would lose its message.
    Other->SetNumber(2);
    Other->SetDefName(QStringLiteral("X"));
    Other->SetParameterEntry(QStringLiteral("P"), QStringLiteral("0.Rotation;1.FontColor"));
    Other->ParameterApply(QStringLiteral("P"), QStringLiteral("12"));
    EXPECT_EQ(Shown.Texts.size(), 2);
}

// Three lines, parameters as entered.
std::shared_ptr<tObjPointDef> ThreeLines(const QStringList& Params)
{
    auto D = NewMapObject<tObjPointDef>();
    for (int i = 0; i < 3; ++i)
        D->ObjectAdd(FrameLine({{double(i), 0}, {double(i), 1}}));
    // Splits at the first equals sign; further ones stay in the value. Entering the text unparsed
    // keeps malformed targets, which the swap test needs.
    for (const QString& p : Params)
        D->SetParameterEntry(p.section(u'=', 0, 0), p.section(u'=', 1));
    return D;
}

// Both indices must change in one pass: replacing 0 by 2 and then 2 by 0 would turn the targets
// 0;2 into 0;0 instead of 2;0.
TEST_F(PointDef, SwapKeepsTargetsOnTheirObjectsAndNeverTouchesNames)
{
    // The second name contains ";0.", which looks like a target, so a plain text replacement would
    // damage it. In the third entry 10 merely contains a 0, "bad" has no index and 2x is no
    // number. Renumbering leaves these as entered and does not drop them.
    auto D = ThreeLines({QStringLiteral("P=0.Rotation;2.Rotation"), QStringLiteral("a;0.b=0.LineFgColor;1.LineFgColor"),
                         QStringLiteral("Q=10.Rotation;bad;2x.Rotation")});
    const IGrfObjectPtr First = D->GetObjects(0), Last = D->GetObjects(2);
    D->ObjectSwap(0, 2);
    EXPECT_EQ(D->GetObjects(0), Last);
    EXPECT_EQ(D->GetObjects(2), First);
    EXPECT_EQ(D->Parameters(), (QStringList{"P=2.Rotation;0.Rotation", "a;0.b=2.LineFgColor;1.LineFgColor",
                                            "Q=10.Rotation;bad;2x.Rotation"}));
}

// Targets at or above the insert position move up by one: with position 1, target 0 stays, 1
// becomes 2 and 2 becomes 3. Otherwise a parameter would silently act on the new object.
TEST_F(PointDef, InsertMovesTargetsUp)
{
    auto D = ThreeLines({QStringLiteral("P=0.LineFgColor;2.LineFgColor"), QStringLiteral("Q=1.Rotation")});
    const IGrfObjectPtr Old1 = D->GetObjects(1);
    const auto New = FrameLine({{5, 5}, {6, 6}});
    D->ObjectInsert(New, 1);
    ASSERT_EQ(D->GetObjectCount(), 4);
    EXPECT_EQ(D->GetObjects(1), New);
    EXPECT_EQ(D->GetObjects(2), Old1);
    EXPECT_EQ(New->GetDefinition(), gdObject);
    EXPECT_EQ(D->Parameters(), (QStringList{"P=0.LineFgColor;3.LineFgColor", "Q=2.Rotation"}));
}

// In Q target 1 goes and 2 becomes 1, so the result reads 0;1 although its second target now means
// another object. A parameter that loses its last target, such as P, stays with an empty value
// instead of disappearing.
TEST_F(PointDef, DeleteRemovesTheObjectsTargetsAndMovesTheOthersDown)
{
    auto D = ThreeLines({QStringLiteral("P=1.Rotation"), QStringLiteral("Q=0.LineFgColor;1.LineFgColor;2.LineFgColor"),
                         QStringLiteral("R=1.Rotation;2.Rotation")});
    const IGrfObjectPtr Last = D->GetObjects(2);
    D->ObjectDelete(1);
    ASSERT_EQ(D->GetObjectCount(), 2);
    EXPECT_EQ(D->GetObjects(1), Last);
    EXPECT_EQ(D->Parameters(), (QStringList{"P=", "Q=0.LineFgColor;1.LineFgColor", "R=1.Rotation"}));
}

// Moving to the front is a rotation, not a swap: 2 becomes 0, while 0 and 1 become 1 and 2.
// Targets are renumbered where they stand, so their order inside the value is kept, and moving 0
// to the end restores the text exactly.
TEST_F(PointDef, BringToFirstAndLastRewriteTargets)
{
    auto D = ThreeLines({QStringLiteral("P=0.Rotation;1.LineFgColor;2.LineWidth")});
    const IGrfObjectPtr Last = D->GetObjects(2);
    D->ObjectBringToFirst(2);
    EXPECT_EQ(D->GetObjects(0), Last);
    EXPECT_EQ(D->Parameters(), QStringList{"P=1.Rotation;2.LineFgColor;0.LineWidth"});
    D->ObjectBringToLast(0);
    EXPECT_EQ(D->GetObjects(2), Last);
    EXPECT_EQ(D->Parameters(), QStringList{"P=0.Rotation;1.LineFgColor;2.LineWidth"});
}

// Copy and original must not share objects, because parameters are applied to copies and would
// otherwise change the definition itself.
TEST_F(PointDef, AssignCopiesObjectsDeeplyAndParametersInNormalForm)
{
    auto D = Cross();
    D->SetParameterEntry(QStringLiteral("r"), QStringLiteral("0.rotation"));
    auto Copy = std::dynamic_pointer_cast<tObjPointDef>(D->Duplicate());
    ASSERT_TRUE(Copy);
    EXPECT_NE(Copy->GetObjects(0), D->GetObjects(0));
    EXPECT_EQ(Offsets(Copy->GetObjects(1)), Offsets(D->GetObjects(1)));
    EXPECT_EQ(Copy->Parameters(), (QStringList{"barva=0.LineFgColor;1.FillingFgColor", "r=0.Rotation"}));
    EXPECT_EQ(Copy->DefRecord(), D->DefRecord());
}

// ---- XML ---------------------------------------------------------------------------------

TEST_F(PointDef, XmlRoundTrip)
{
    const auto D = Cross();
    const IXmlNodePtr Node = D->SaveToXML();
    const IXmlNodePtr Def = Node->Find(QStringLiteral("point-def"));
    ASSERT_TRUE(Def);
    EXPECT_EQ(Def->Caption(), QStringLiteral("definice bodu"));
    EXPECT_EQ(Def->ReadStr(QStringLiteral("left"), 0, QString()), QStringLiteral("2"));
    EXPECT_EQ(Def->Find(QStringLiteral("object"), 1)->Caption(), QStringLiteral("objekt č. 2"));
    auto Back = NewMapObject<tObjPointDef>();
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->DefRecord(), D->DefRecord());
    EXPECT_EQ(Back->Parameters(), D->Parameters());
    EXPECT_EQ(deftest::AllOffsets(*Back), deftest::AllOffsets(*D));
    ASSERT_EQ(Back->GetObjectCount(), 2);
    EXPECT_EQ(Back->GetObjects(1)->GetKind(), D->GetObjects(1)->GetKind());
    EXPECT_EQ(Back->GetObjects(1)->GetDefinition(), gdPointDef);
}

TEST_F(PointDef, XmlOfAnotherVersionLeavesTheClearedDefinition)
{
    const IXmlNodePtr Node = Cross()->SaveToXML();
    Node->Find(QStringLiteral("point-def"))->SetChildValues(QStringLiteral("ver"), 0, 2);
    auto Back = NewMapObject<tObjPointDef>();
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->DefRecord(), TPointDefRec());
    EXPECT_EQ(Back->DefRecord().Left, 5);
    EXPECT_EQ(Back->GetObjectCount(), 0);
}

TEST_F(PointDef, ParameterThatIsNoXmlNameIsRefusedByTheXmlWriter)
{
    karbo::test::LogCapture Capture;
    auto D = Cross();
    // SetParameterEntry accepts such names, so the check falls to the XML writer, which leaves the
    // parameter out, logs a line for it and still writes the others.
    D->SetParameterEntry(QStringLiteral("1x"), QStringLiteral("0.Rotation"));
    D->SetParameterEntry(QStringLiteral("a b"), QStringLiteral("0.Rotation"));
    const IXmlNodePtr Params = D->SaveToXML()->Find(QStringLiteral("point-def"))->Find(QStringLiteral("parameters"));
    ASSERT_TRUE(Params);
    ASSERT_EQ(Params->ChildCount(), 1);
    EXPECT_EQ(Params->GetChildNodes(0)->Name(), QStringLiteral("barva"));
    EXPECT_EQ(Capture.Lines().filter(QStringLiteral("nelze zapsat do XML")).size(), 2);
    for (const char* Bad : {"1x", "a b", "a=b", "a;b", ""})
        EXPECT_FALSE(IsParameterName(QString::fromUtf8(Bad))) << Bad;
    for (const char* Good : {"barva", "_x1", "úhel.2-a"})
        EXPECT_TRUE(IsParameterName(QString::fromUtf8(Good))) << Good;
}

// ---- transformations and extents ----------------------------------------------------------

TEST_F(PointDef, TurnsMoveTheExtentsWithTheObjects)
{
    auto D = NewMapObject<tObjPointDef>();
    D->ObjectAdd(FrameLine({{0, 0}, {0, 1}}));
    D->SetLeft(1);
    D->SetRight(2);
    D->SetTop(3);
    D->SetBottom(4);
    D->Rotate90();
    // A point below the centre goes to its left.
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"0,0", "1,0"}));
    // The turn takes (x, y) to (y, -x). With positive x to the left and positive y below the
    // centre, the old bottom 4 becomes the left, top 3 the right, left 1 the top and right 2 the
    // bottom. If the extents stayed behind, they would no longer fit the turned objects.
    EXPECT_EQ(D->DefRecord(), (TPointDefRec{QString(), 4, 3, 1, 2}));
    D->Rotate270();
    EXPECT_EQ(D->DefRecord(), (TPointDefRec{QString(), 1, 2, 3, 4}));
    D->Rotate180();
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"0,0", "0,-1"}));
    EXPECT_EQ(D->DefRecord(), (TPointDefRec{QString(), 2, 1, 4, 3}));
    D->Resize(2, 0.5);
    EXPECT_EQ(D->DefRecord(), (TPointDefRec{QString(), 4, 2, 2, 1.5}));
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"0,0", "0,-0.5"}));
}

TEST_F(PointDef, BoundsOnOneSideSetTheOtherSideZero)
{
    auto D = NewMapObject<tObjPointDef>();
    D->ObjectAdd(FrameLine({{0.5, 1}, {2.0004, 3}}));
    D->CalcBounds();
    // Extents are distances from the origin, not edges of a box. The line spans x from 0.5 to
    // 2.0004 and y from 1 to 3, all to the left and below, so right and top are 0 rather than -0.5
    // and -1. The 0.0004 does not show in the result.
    EXPECT_EQ(D->DefRecord(), (TPointDefRec{QString(), 2, 0, 0, 3}));
    D->ObjectAdd(FrameBox(-1.25, -0.5, 0, 0));
    D->CalcBounds();
    EXPECT_EQ(D->DefRecord(), (TPointDefRec{QString(), 2, 1.25, 0.5, 3}));
}

TEST_F(PointDef, PileFormHoldsTheObjectsElementsAndTheNumber)
{
    auto D = Cross();
    D->SetNumber(12);
    const auto Pile = D->AsPile();
    ASSERT_TRUE(Pile);
    EXPECT_EQ(Pile->GetDefNumber(), 12);
    EXPECT_EQ(Pile->GetElements().size(),
              D->GetObjects(0)->AsPileElements().size() + D->GetObjects(1)->AsPileElements().size());
}

TEST_F(PointDef, ReportLines)
{
    auto D = Cross();
    QStringList Info;
    D->InfoNVData(Info);
    ASSERT_GE(Info.size(), 8);
    EXPECT_EQ(Info[0], QStringLiteral("Jméno definice: Kříž"));
    // The width is the sum of left and right: 2 + 1 = 3.
    EXPECT_TRUE(Info[1].startsWith(QStringLiteral("Rozměry definice: 3")));
    EXPECT_EQ(Info[3], QStringLiteral("Parametry:"));
    EXPECT_EQ(Info[4], QStringLiteral("   1: barva=0.LineFgColor;1.FillingFgColor"));
    EXPECT_TRUE(Info.contains(QStringLiteral("   Počet objektů: 2")));
    EXPECT_TRUE(Info.contains(QStringLiteral("Objekt č. 2 druh ") + GrfKindNames[D->GetObjects(1)->GetKind()]));
}

} // namespace

} // namespace objpointdeftest
