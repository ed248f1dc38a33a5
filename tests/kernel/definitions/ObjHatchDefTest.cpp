// Hatch definitions: the stored form of every data version, the objects'
// infinity flags, the turns and flips that keep the tile in its quadrant,
// the XML form and the report.
#include "ObjDefTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjHatchDef.h"

#include <gtest/gtest.h>

namespace objhatchdeftest {

namespace {

using deftest::DynOf;
using deftest::Entry;
using deftest::FrameBox;
using deftest::FrameLine;
using deftest::Hex;
using deftest::Offsets;

// Checks hatch definitions by building a known tile, sending it through the binary and XML forms,
// and comparing what comes back. SetUp registers the drawing and definition classes before each
// test. Grid builds the shared content and Load reads handmade bytes into a new definition, so the
// tests of stored forms compare the two through DynOf, the written bytes. The other tests turn,
// flip and resize a small tile and follow the points of one line, or look at the infinity flags
// and the report texts.
class HatchDef : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
    }

    // "Mříž": a tile 10 x 4 turned by 0.5; a line stretched along Y and a
    // box stretched along X.
    static std::shared_ptr<TObjHatchDef> Grid()
    {
        auto D = NewMapObject<TObjHatchDef>();
        D->SetDefName(QStringLiteral("Mříž"));
        D->SetWidth(10);
        D->SetHeight(4);
        D->SetAngle(0.5);
        D->ObjectAdd(FrameLine({{0, 1}, {10, 1}}));
        // The flag is set by object index, so the object has to be added first; the line gets
        // index 0 and the box index 1.
        D->SetObjectYInfinity(0, true);
        D->ObjectAdd(FrameBox(1, 2, 3, 3));
        D->SetObjectXInfinity(1, true);
        return D;
    }
    static std::shared_ptr<TObjHatchDef> Load(const QByteArray& Dyn)
    {
        auto D = NewMapObject<TObjHatchDef>();
        QString Log;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
        // failed load the caller still gets the object, and the log text explains the failure.
        EXPECT_TRUE(D->LoadFromData(deftest::Rec(TObjHatchDef::Kind, Dyn), Log)) << Log.toStdString();
        return D;
    }
};

TEST_F(HatchDef, WrittenAsDataVersionThreeAndReadBack)
{
    const auto D = Grid();
    // After f6 comes version 3, then the name as a four-byte length 4 and UTF-16 text, the floats
    // 10, 4 and 0.5, and the object count 2. Each object is preceded by two flag bytes, Y infinity
    // before X: "01 00" for the line, "00 01" for the box.
    const QByteArray Expected = Hex("f6 03 04000000 4d005901ed007e01 00002041 00008040 0000003f 02000000 01 00")
                                + Entry(*D->GetObjects(0)) + Hex("00 01") + Entry(*D->GetObjects(1)) + Hex("fe");
    EXPECT_EQ(DynOf(*D), Expected);
    const auto Back = Load(Expected);
    EXPECT_EQ(Back->DefRecord(), D->DefRecord());
    // The count must hold before the objects are fetched by index, so a wrong one ends the test
    // here.
    ASSERT_EQ(Back->ObjectCount(), 2);
    EXPECT_TRUE(Back->GetObjectYInfinity(0));
    EXPECT_FALSE(Back->GetObjectXInfinity(0));
    EXPECT_TRUE(Back->GetObjectXInfinity(1));
    EXPECT_EQ(Back->GetObjects(0)->GetDefinition(), gdHatchDef);
    EXPECT_EQ(DynOf(*Back), Expected);
}

// An older layout as hex text; "ss" stands for each byte the reader ignores and is replaced by
// real hex digits before decoding.
struct TOldVersion
{
    const char* Name;
    // Runs from the version byte up to the object count; the objects are appended by the test.
    const char* Head;
};

// GoogleTest finds this overload through the namespace of the type and prints the short name
// instead of the raw bytes of the struct.
void PrintTo(const TOldVersion& Case, std::ostream* os)
{
    *os << Case.Name;
}

// The name here has a one-byte length and Windows-1250 text: 4d f8 ed 9e is "Mříž". Version 1 adds
// eight ignored bytes between the angle and the object count, and version 2 a longer ignored run
// in the same place.
const TOldVersion OldVersions[] = {
    {"v0", "00 04 4df8ed9e ss 00002041 00008040 0000003f 02000000"},
    {"v1", "01 04 4df8ed9e ss 00002041 00008040 0000003f ssssssssssssssss 02000000"},
    {"v2", "02 04 4df8ed9e ss 00002041 00008040 0000003f ssssssssssssssss ss ssssssssssssssss ssssssss ss ssss ss ss"
           " ssssssssssssssssss 02000000"},
};

class OlderHatchVersion : public HatchDef, public ::testing::WithParamInterface<TOldVersion>
{};

TEST_P(OlderHatchVersion, ReadsTheSameContentWhateverTheIgnoredBytesAndWritesVersionThree)
{
    const auto Expected = Grid();
    // Three different fillings show that the result does not depend on the ignored bytes; a reader
    // that took one of them for a flag or a length would differ in at least one round.
    for (const char* Fill : {"00", "ff", "5a"}) {
        const auto Fix = [Fill](const char* Text) { return Hex(QByteArray(Text).replace("ss", Fill).constData()); };
        // In the older versions a third, ignored byte follows the two infinity flags of each
        // object.
        const QByteArray Dyn = Hex("f6") + Fix(GetParam().Head) + Fix("01 00 ss") + Entry(*Expected->GetObjects(0))
                               + Fix("00 01 ss") + Entry(*Expected->GetObjects(1)) + Hex("fe");
        const auto D = Load(Dyn);
        // Both sides are written as version 3, so equal bytes mean equal name, sizes, angle, flags
        // and objects.
        EXPECT_EQ(DynOf(*D), DynOf(*Expected)) << Fill;
        EXPECT_EQ(D->GetObjects(1)->GetDefinition(), gdHatchDef);
    }
}

// The prefix is left empty and the generator supplies v0, v1 and v2 as suffixes; GoogleTest needs
// them unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, OlderHatchVersion, ::testing::ValuesIn(OldVersions),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(HatchDef, UnknownDataVersionFails)
{
    auto D = NewMapObject<TObjHatchDef>();
    QString Log;
    // Only the end byte follows version 9, and the message still names the version, so the version
    // is judged before any content is missed.
    EXPECT_FALSE(D->LoadFromData(deftest::Rec(TObjHatchDef::Kind, Hex("f6 09 fe")), Log));
    EXPECT_TRUE(Log.contains(QStringLiteral("neznámá verze dat (9)"))) << Log.toStdString();
}

TEST_F(HatchDef, TurningKeepsTheTileInItsQuadrant)
{
    auto D = NewMapObject<TObjHatchDef>();
    D->SetWidth(10);
    D->SetHeight(4);
    D->SetAngle(0.25);
    D->ObjectAdd(FrameLine({{1, 0}, {2, 3}}));
    // A quarter turn maps (x, y) to (y, 10 - x), with 10 the old width: (1, 0) becomes (0, 9) and
    // (2, 3) becomes (3, 8). Width and height change places, while the angle stays 0.25.
    D->Rotate90();
    EXPECT_EQ(D->DefRecord(), (THatchDefRec{QString(), 4, 10, 0.25}));
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"0,9", "3,8"}));
    // The opposite turn uses the height, now 10: (0, 9) goes to (10 - 9, 0) = (1, 0), which
    // restores both points and sizes.
    D->Rotate270();
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"1,0", "2,3"}));
    EXPECT_EQ(D->DefRecord(), (THatchDefRec{QString(), 10, 4, 0.25}));
    // A half turn maps (x, y) to (10 - x, 4 - y), so (2, 3) becomes (8, 1) and the points stay
    // inside the tile.
    D->Rotate180();
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"9,4", "8,1"}));
    // The horizontal flip changes y to 4 - y and the vertical one x to 10 - x; after the half turn
    // the two together give back the starting points.
    D->FlipHorizontal();
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"9,0", "8,3"}));
    D->FlipVertical();
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"1,0", "2,3"}));
    // The first factor scales x and the width, the second y and the height: 10 x 4 becomes 5 x 8,
    // and (2, 3) becomes (1, 6).
    D->Resize(0.5, 2);
    EXPECT_EQ(D->DefRecord(), (THatchDefRec{QString(), 5, 8, 0.25}));
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"0.5,0", "1,6"}));
}

TEST_F(HatchDef, OnlyAnAngleIsStillSaved)
{
    auto D = NewMapObject<TObjHatchDef>();
    // Both sizes are zeroed explicitly so that, with no name, angle or objects, nothing is left to
    // save and just the end byte is written.
    D->SetWidth(0);
    D->SetHeight(0);
    EXPECT_EQ(DynOf(*D), Hex("fe"));
    // One nonzero field brings back the whole block, with zeros for the empty name, the sizes and
    // the object count; 0000803f is the float 1.
    D->SetAngle(1);
    EXPECT_EQ(DynOf(*D), Hex("f6 03 00000000 00000000 00000000 0000803f 00000000 fe"));
}

TEST_F(HatchDef, EveryObjectCarriesTheHatchMark)
{
    auto D = Grid();
    const auto Inserted = FrameLine({{0, 0}, {1, 1}});
    // The box moves from index 1 to 2 and must take its X flag along, while the new line starts
    // with both flags off.
    D->ObjectInsert(Inserted, 1);
    EXPECT_EQ(Inserted->GetDefinition(), gdHatchDef);
    EXPECT_FALSE(D->GetObjectXInfinity(1));
    EXPECT_FALSE(D->GetObjectYInfinity(1));
    EXPECT_TRUE(D->GetObjectXInfinity(2));
    auto Back = NewMapObject<TObjHatchDef>();
    Back->LoadFromXML(D->SaveToXML());
    ASSERT_EQ(Back->ObjectCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Back->GetObjects(i)->GetDefinition(), gdHatchDef) << i;
    EXPECT_EQ(Back->DefRecord(), D->DefRecord());
    EXPECT_EQ(deftest::AllOffsets(*Back), deftest::AllOffsets(*D));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Back->GetObjectXInfinity(i), D->GetObjectXInfinity(i)) << i;
        EXPECT_EQ(Back->GetObjectYInfinity(i), D->GetObjectYInfinity(i)) << i;
    }
}

TEST_F(HatchDef, XmlDescribesTheAngleAndReportLists)
{
    const auto D = Grid();
    const IXmlNodePtr Def = D->SaveToXML()->Find(QStringLiteral("hatch-def"));
    ASSERT_TRUE(Def);
    EXPECT_EQ(Def->ReadStr(QStringLiteral("angle"), 0, QString()), QStringLiteral("0.5"));
    EXPECT_EQ(Def->Find(QStringLiteral("object"))->Find(QStringLiteral("y-infinity"))->Caption(),
              QStringLiteral("nekonečnost v y"));
    QStringList Info;
    D->InfoNVData(Info);
    EXPECT_EQ(Info[0], QStringLiteral("Jméno šrafy: Mříž"));
    EXPECT_EQ(Info[1], QStringLiteral("Šířka šrafy: 10 m"));
    // The angle is kept in radians and reported in degrees, 0.5 * 180 / pi = 28.65 roughly. Either
    // decimal separator is accepted, and the rest of the text is left open.
    EXPECT_TRUE(Info[3].startsWith(QStringLiteral("Natočení šrafy: 28,6"))
                || Info[3].startsWith(QStringLiteral("Natočení šrafy: 28.6")))
        << Info[3].toStdString();
    EXPECT_TRUE(Info.contains(QStringLiteral("   protáhnout objekt do nekonečna v ose Y")));
    EXPECT_TRUE(Info.contains(QStringLiteral("   protáhnout objekt do nekonečna v ose X")));
}

} // namespace

} // namespace objhatchdeftest
