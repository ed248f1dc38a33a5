// Line definitions: the stored form of every data version, the records of
// the objects, the transformations along and across the line, the XML form
// and the report.
#include "ObjDefTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLineDef.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace objlinedeftest {

namespace {

using deftest::DynOf;
using deftest::Entry;
using deftest::FrameBox;
using deftest::FrameLine;
using deftest::Hex;
using deftest::Offsets;

// Checks line definitions, whose objects each carry a placement, a period, a shift and an instant
// flag beside their shape. SetUp registers the classes the definitions need. Arrow builds one
// definition with both a start object and a periodic one, and Load reads bytes into a new
// definition; the tests of stored forms compare the two through the written bytes. The rest edit,
// flip, resize or reload an Arrow and check that each object's record stays with its object.
class LineDef : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
    }

    // "Šipka": 4 wide, period 10, start 6, end 8; a start line drawn at once
    // and a box in every third period shifted by 2.
    static std::shared_ptr<TObjLineDef> Arrow()
    {
        auto D = NewMapObject<TObjLineDef>();
        D->SetDefName(QStringLiteral("Šipka"));
        D->SetWidth(4);
        D->SetLength(10);
        D->SetStartLength(6);
        D->SetEndLength(8);
        D->ObjectAdd(FrameLine({{0, -1}, {2, -1}}));
        // Placement and the other settings go by object index, so they can be given only once the
        // object has been added.
        D->SetObjectPlacement(0, lopStart);
        D->SetObjectInstant(0, true);
        D->ObjectAdd(FrameBox(2, -1, 3, 1));
        D->SetObjectPeriode(1, 3);
        D->SetObjectShift(1, 2);
        return D;
    }
    static std::shared_ptr<TObjLineDef> Load(const QByteArray& Dyn)
    {
        auto D = NewMapObject<TObjLineDef>();
        QString Log;
        // A failed load is reported with its log, but the object is still returned, because ASSERT
        // cannot be used in a function with a result.
        EXPECT_TRUE(D->LoadFromData(deftest::Rec(TObjLineDef::Kind, Dyn), Log)) << Log.toStdString();
        return D;
    }
};

TEST_F(LineDef, WrittenAsDataVersionThreeAndReadBack)
{
    const auto D = Arrow();
    // After the name come the floats 4, 10, 6 and 8: width, period length, start and end. Each
    // object then has a placement byte, a two-byte period, a two-byte shift and the instant flag.
    // "02 0100 0000 01" is the start line, with period 1, no shift, drawn at once; "01 0300 0200
    // 00" is the box, with period 3 and shift 2.
    const QByteArray Expected = Hex("f6 03 05000000 6001690070006b006100 00008040 00002041 0000c040 00000041 02000000"
                                    " 02 0100 0000 01")
                                + Entry(*D->GetObjects(0)) + Hex("01 0300 0200 00") + Entry(*D->GetObjects(1))
                                + Hex("fe");
    EXPECT_EQ(DynOf(*D), Expected);
    const auto Back = Load(Expected);
    EXPECT_EQ(Back->DefRecord(), D->DefRecord());
    ASSERT_EQ(Back->ObjectCount(), 2);
    EXPECT_EQ(Back->GetObjectPlacement(0), lopStart);
    EXPECT_TRUE(Back->GetObjectInstant(0));
    EXPECT_EQ(Back->GetObjectPeriode(1), 3);
    EXPECT_EQ(Back->GetObjectShift(1), 2);
    EXPECT_EQ(Back->GetObjects(1)->GetDefinition(), gdLineDef);
    EXPECT_EQ(DynOf(*Back), Expected);
}

// The older data versions with "ss" for every ignored byte.
struct TOldVersion
{
    const char* Name;
    const char* Head;
};

// Makes GoogleTest print the case name in place of the raw bytes of the struct.
void PrintTo(const TOldVersion& Case, std::ostream* os)
{
    *os << Case.Name;
}

// The name has a one-byte length and Windows-1250 text, where 8a is "Š". The four floats keep
// their order in all three versions; version 1 puts eight ignored bytes after them and version 2 a
// longer run.
const TOldVersion OldVersions[] = {
    {"v0", "00 05 8a69706b61 ss 00008040 00002041 0000c040 00000041 02000000"},
    {"v1", "01 05 8a69706b61 ss 00008040 00002041 0000c040 00000041 ssssssssssssssss 02000000"},
    {"v2", "02 05 8a69706b61 ss 00008040 00002041 0000c040 00000041 ssssssssssssssss ss ssssssssssssssss ss ssss"
           " ss ss ssssssssssssssssss 02000000"},
};

class OlderLineVersion : public LineDef, public ::testing::WithParamInterface<TOldVersion>
{};

TEST_P(OlderLineVersion, ReadsTheSameContentWhateverTheIgnoredBytesAndWritesVersionThree)
{
    const auto Expected = Arrow();
    for (const char* Fill : {"00", "ff", "5a"}) {
        // "ss" is not valid hex, so it is replaced by the filling before the text is decoded.
        const auto Fix = [Fill](const char* Text) { return Hex(QByteArray(Text).replace("ss", Fill).constData()); };
        // The older object record is the present one with a single ignored byte at its end.
        const QByteArray Dyn = Hex("f6") + Fix(GetParam().Head) + Fix("02 0100 0000 01 ss")
                               + Entry(*Expected->GetObjects(0)) + Fix("01 0300 0200 00 ss")
                               + Entry(*Expected->GetObjects(1)) + Hex("fe");
        EXPECT_EQ(DynOf(*Load(Dyn)), DynOf(*Expected)) << Fill;
    }
}

INSTANTIATE_TEST_SUITE_P(, OlderLineVersion, ::testing::ValuesIn(OldVersions),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LineDef, UnknownDataVersionFails)
{
    auto D = Arrow();
    // The definition is filled beforehand, so the last comparison shows that a refused load leaves
    // its content alone.
    const QByteArray Before = DynOf(*D);
    QString Log;
    EXPECT_FALSE(D->LoadFromData(deftest::Rec(TObjLineDef::Kind, Hex("f6 09 fe")), Log));
    EXPECT_TRUE(Log.contains(QStringLiteral("neznámá verze dat (9)"))) << Log.toStdString();
    EXPECT_EQ(DynOf(*D), Before);
}

TEST_F(LineDef, AddedAndInsertedObjectsStartInEveryPeriodNotShifted)
{
    auto D = Arrow();
    // Gives the first object a shift of its own, 3, by which it can be followed through the
    // insert, delete and swap below.
    D->SetObjectShift(0, 3);
    const auto New = FrameLine({{0, 0}, {1, 0}});
    D->ObjectInsert(New, 0);
    ASSERT_EQ(D->ObjectCount(), 3);
    const tLineDefObject r = D->GetObjectRec(0);
    EXPECT_EQ(r.Obj, New);
    // A new object takes nothing over from the start line that stood at this index: it repeats in
    // every period, unshifted.
    EXPECT_EQ(r.Placement, lopNormal);
    EXPECT_EQ(r.Periode, 1);
    EXPECT_EQ(r.Shift, 0);
    EXPECT_FALSE(r.Instant);
    // ObjectInsert leaves the object's own mark as it is, whereas ObjectAdd below sets it to
    // gdLineDef.
    EXPECT_EQ(New->GetDefinition(), gdObject);
    EXPECT_EQ(D->GetObjectShift(1), 3);
    EXPECT_TRUE(D->GetObjectInstant(1));
    const auto Added = FrameLine({{0, 0}, {1, 0}});
    D->ObjectAdd(Added);
    EXPECT_EQ(Added->GetDefinition(), gdLineDef);
    EXPECT_EQ(D->GetObjectPeriode(3), 1);
    D->ObjectDelete(0);
    EXPECT_EQ(D->GetObjectShift(0), 3);
    // The whole record changes places, not just the shape: the added line comes to index 0, and
    // the shift of 3 goes with the start line to index 2.
    D->ObjectSwap(0, 2);
    EXPECT_EQ(D->GetObjects(0), Added);
    EXPECT_EQ(D->GetObjectShift(2), 3);
}

TEST_F(LineDef, FlipAlongTheLineUsesTheLengthOfTheObjectsSection)
{
    auto D = Arrow();
    D->FlipVertical();
    // The start line from 0 to 2 in a start section of 6; the box from 2 to
    // 3 in a period of 10.
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"6,-1", "4,-1"}));
    EXPECT_EQ(Offsets(D->GetObjects(1)), (QStringList{"8,-1", "8,1", "7,1", "7,-1"}));
    // Across the line the axis is y = 0, so y just changes sign and the width plays no part.
    D->FlipHorizontal();
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"6,1", "4,1"}));
    // A half turn does both mirrorings at once, which here undoes the two flips: (6, 1) becomes (6
    // - 6, -1) = (0, -1).
    D->Rotate180();
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"0,-1", "2,-1"}));
    EXPECT_EQ(D->DefRecord(), Arrow()->DefRecord());
    // The two quarter turns are checked as a pair, which must leave the points where they were.
    D->Rotate90();
    D->Rotate270();
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"0,-1", "2,-1"}));
    // The first factor acts along the line and the second across it: the lengths 10, 6 and 8
    // double to 20, 12 and 16, while the width 4 is halved to 2.
    D->Resize(2, 0.5);
    EXPECT_EQ(D->DefRecord(), (TLineDefRec{QStringLiteral("Šipka"), 2, 20, 12, 16}));
    EXPECT_EQ(Offsets(D->GetObjects(0)), (QStringList{"0,-0.5", "4,-0.5"}));
}

TEST_F(LineDef, XmlRoundTripAndMissingPlacementReadsAsEnd)
{
    const auto D = Arrow();
    const IXmlNodePtr Node = D->SaveToXML();
    const IXmlNodePtr Def = Node->Find(QStringLiteral("line-def"));
    ASSERT_TRUE(Def);
    EXPECT_EQ(Def->Find(QStringLiteral("object"))->Find(QStringLiteral("placement"))->Description(),
              QStringLiteral("zahájení čáry"));
    auto Back = NewMapObject<TObjLineDef>();
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->DefRecord(), D->DefRecord());
    EXPECT_EQ(deftest::AllOffsets(*Back), deftest::AllOffsets(*D));
    ASSERT_EQ(Back->ObjectCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const tLineDefObject a = Back->GetObjectRec(i), b = D->GetObjectRec(i);
        EXPECT_EQ(a.Placement, b.Placement) << i;
        EXPECT_EQ(a.Periode, b.Periode) << i;
        EXPECT_EQ(a.Shift, b.Shift) << i;
        EXPECT_EQ(a.Instant, b.Instant) << i;
    }
    // Def is part of the tree under Node, so the deletions are seen by the next load; each must
    // succeed, or the default would not really be tested.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(Def->Find(QStringLiteral("object"), i)->Delete(QStringLiteral("placement")));
    Back->LoadFromXML(Node);
    // The objects had been start and normal before, so the end placement here comes from the
    // reader's default and not from the data.
    EXPECT_EQ(Back->GetObjectPlacement(0), lopEnd);
    EXPECT_EQ(Back->GetObjectPlacement(1), lopEnd);
    EXPECT_EQ(Back->GetObjects(1)->GetDefinition(), gdLineDef);
}

TEST_F(LineDef, ClearedStateIsTheXmlReadersDefault)
{
    auto D = Arrow();
    const IXmlNodePtr Node = D->SaveToXML();
    IXmlNodePtr Def = Node->Find(QStringLiteral("line-def"));
    // Removes the definition's own values but leaves the objects, so the reader has to fill in the
    // defaults by itself.
    for (const char* Name : {"width", "length", "start-length", "end-length", "name"})
        Def->Delete(QString::fromUtf8(Name));
    auto Back = NewMapObject<TObjLineDef>();
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->DefRecord(), NewMapObject<TObjLineDef>()->DefRecord());
    // Spells the defaults out, so that a change made alike in the constructor and the reader is
    // noticed: no name, width and length 10, start and end 0.
    EXPECT_EQ(Back->DefRecord(), (TLineDefRec{QString(), 10, 10, 0, 0}));
    EXPECT_EQ(Back->ObjectCount(), 2);
}

TEST_F(LineDef, ReportLines)
{
    QStringList Info;
    Arrow()->InfoNVData(Info);
    EXPECT_EQ(Info[0], QStringLiteral("Jméno čáry: Šipka"));
    EXPECT_EQ(Info[1], QStringLiteral("Šířka čáry: 4 m"));
    // These lines are looked for anywhere in the list, so the test does not fix the order of the
    // object details.
    EXPECT_TRUE(Info.contains(QStringLiteral("   umístění zahájení čáry")));
    EXPECT_TRUE(Info.contains(QStringLiteral("   objekt kreslen najednou")));
    EXPECT_TRUE(Info.contains(QStringLiteral("   perioda 3")));
    EXPECT_TRUE(Info.contains(QStringLiteral("   posunutí 2")));
}

} // namespace

} // namespace objlinedeftest
