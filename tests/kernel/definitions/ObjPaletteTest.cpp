// The palette table: its stored forms in every data version, the XML form,
// the operations on colours, the report, the configuration storage and the
// palette button.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace objpalettetest {

namespace {

using deftest::DynOf;
using deftest::Hex;

std::shared_ptr<TObjPalette> NewPalette() { return NewMapObject<TObjPalette>(); }

TGrfFileRec Rec(const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
{
    return deftest::Rec(TObjPalette::Kind, Dyn, Version);
}

// Pads to eight digits so the high byte stays visible: 0x00112233 gives 00112233, and the entry
// without a colour gives FF000000.
QString HexColor(uint32_t C) { return QStringLiteral("%1").arg(C, 8, 16, QLatin1Char('0')).toUpper(); }

// Two colours: $112233 "A" and the entry without a colour "Bc"; 8 columns.
const char* const TwoColors = "f6 02 0200 33221100 01000000 4100 000000ff 02000000 42006300 08000000 fe";

std::shared_ptr<TObjPalette> Two()
{
    auto P = NewPalette();
    P->ColorAdd(0x00112233, QStringLiteral("A"));
    P->ColorAdd(TObjPalette::NoColor, QStringLiteral("Bc"));
    return P;
}

// Older data versions, made by hand: version 0 (no version byte in a record
// of object version 0.0) with "Pří" in windows-1250, version 1 with 5
// columns.
const char* const Version0 = "f6 0100 33221100 03 50f8ed fe";
const char* const Version1 = "f6 01 0100 33221100 01 41 05000000 fe";

TEST(ObjPalette, FreshTableIsEmptyWithEightColumns)
{
    RegisterDefinitionClasses();
    const auto P = std::dynamic_pointer_cast<TObjPalette>(CreateMapObjectByKind(130));
    ASSERT_TRUE(P);
    EXPECT_EQ(P->GetKind(), 130);
    EXPECT_EQ(P->GetColorCount(), 0);
    EXPECT_EQ(P->ColumnCount(), 8);
    // With no colours and the default columns the stored form shrinks to its closing byte; neither
    // count is written.
    EXPECT_EQ(DynOf(*P), Hex("fe"));
    EXPECT_TRUE(CreateMapObjectByClassName(QStringLiteral("tobjpalette")));
}

TEST(ObjPalette, WrittenBitExactAndReadBack)
{
    auto P = Two();
    EXPECT_EQ(DynOf(*P), Hex(TwoColors));
    auto Back = NewPalette();
    QString Log;
    ASSERT_TRUE(Back->LoadFromData(Rec(Hex(TwoColors)), Log)) << Log.toStdString();
    EXPECT_EQ(Back->GetPalette(), P->GetPalette());
    EXPECT_EQ(Back->ColumnCount(), 8);
}

TEST(ObjPalette, OlderDataVersions)
{
    QString Log;
    auto V0 = NewPalette();
    // Set to 3 so that the 8 after loading proves a reset: version 0 stores no columns, and the
    // old value must not survive.
    V0->SetColumnCount(3);
    ASSERT_TRUE(V0->LoadFromData(Rec(Hex(Version0), TVersion{0, 0}), Log)) << Log.toStdString();
    EXPECT_EQ(V0->GetPalette(), (TPalette{TPaletteRec{0x00112233, QStringLiteral("Pří")}}));
    EXPECT_EQ(V0->ColumnCount(), 8);

    auto V1 = NewPalette();
    ASSERT_TRUE(V1->LoadFromData(Rec(Hex(Version1)), Log)) << Log.toStdString();
    EXPECT_EQ(V1->GetColorName(0), QStringLiteral("A"));
    EXPECT_EQ(V1->ColumnCount(), 5);

    // Filled beforehand to show that an unknown version leaves colours and columns alone; the
    // message repeats the 7 from the data.
    auto V7 = Two();
    EXPECT_FALSE(V7->LoadFromData(Rec(Hex("f6 07 0000 fe")), Log));
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: neznámá verze dat (7)"));
    EXPECT_EQ(DynOf(*V7), Hex(TwoColors));
}

TEST(ObjPalette, EveryTruncationAndRandomBytesFail)
{
    deftest::ExpectTruncationsRefused([] { return Two(); }, TObjPalette::Kind,
                                      {{TwoColors, CurrentObjectVersion},
                                       {Version0, TVersion{0, 0}},
                                       {Version1, CurrentObjectVersion}});
    deftest::ExpectRandomBytesRefused([] { return Two(); }, TObjPalette::Kind, 3, 4712);
}

TEST(ObjPalette, XmlForm)
{
    auto P = Two();
    // A value other than the default 8, so that the 4 read back must have come from the XML.
    P->SetColumnCount(4);
    const IXmlNodePtr Node = P->SaveToXML();
    const IXmlNodePtr Colors = Node->Find(QStringLiteral("colors"));
    ASSERT_TRUE(Colors);
    EXPECT_EQ(Colors->Caption(), QStringLiteral("barvy"));
    EXPECT_EQ(Colors->ReadInteger(QStringLiteral("count"), 0, -1), 2);
    const IXmlNodePtr First = Colors->Find(QStringLiteral("color"));
    EXPECT_EQ(First->Caption(), QStringLiteral("barva č. 1"));
    EXPECT_EQ(First->Find(QStringLiteral("color"))->Description(), QStringLiteral("$112233"));
    // The entry without a colour is written as the unsigned value 4278190080. It exceeds a signed
    // 32-bit integer, hence the 64-bit literal.
    EXPECT_EQ(Colors->Find(QStringLiteral("color"), 1)->ReadInteger(QStringLiteral("color"), 0, 0), 0xFF000000LL);
    auto Back = NewPalette();
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->GetPalette(), P->GetPalette());
    EXPECT_EQ(Back->ColumnCount(), 4);

    // A count beyond the elements leaves zero entries; a count beyond what
    // a palette holds is refused and logged.
    Colors->Find(QStringLiteral("count"))->SetValue(3);
    Back->LoadFromXML(Node);
    // A missing element gives colour 0, unlike growing through SetColorCount, which gives
    // FF000000. As reading past the end gives FF000000 too, the 0 also shows that the third entry
    // exists.
    EXPECT_EQ(Back->GetColor(2), 0u);
    // Capture starts after the accepted loads, so the one line belongs to the refused count. The
    // refused load leaves an empty palette, not the three entries from before.
    karbo::test::LogCapture Log;
    Colors->Find(QStringLiteral("count"))->SetValue(1000000);
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->GetColorCount(), 0);
    ASSERT_EQ(Log.Lines().size(), 1);
    EXPECT_TRUE(Log.Lines()[0].startsWith(QStringLiteral("TObjPalette: Error in LoadFromXML")));
}

// run receives a palette made by Two() for that case alone, so it may change it freely. Its
// results are packed into one string and compared with the UTF-8 text in result.
struct PaletteCase
{
    const char* name;
    std::function<QString(TObjPalette&)> run;
    const char* result;
};
void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }
class PaletteOperation : public ::testing::TestWithParam<PaletteCase>
{
};
TEST_P(PaletteOperation, Gives)
{
    auto P = Two();
    EXPECT_EQ(GetParam().run(*P), QString::fromUtf8(GetParam().result));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteOperation,
    ::testing::Values(
        PaletteCase{"GrownEntriesHaveNoColour",
                    [](TObjPalette& P) -> QString {
                        P.SetColorCount(4);
                        // New entries get the no-colour value and the name $000000, not an empty
                        // name.
                        return HexColor(P.GetColor(3)) + u' ' + P.GetColorName(2);
                    },
                    "FF000000 $000000"},
        PaletteCase{"ShrinkDropsTheEnd",
                    [](TObjPalette& P) -> QString {
                        P.SetColorCount(1);
                        return QString::number(P.GetColorCount()) + u' ' + P.GetColorName(0);
                    },
                    "1 A"},
        PaletteCase{"HighByteIgnoredByColorIndex",
                    [](TObjPalette& P) -> QString { return QString::number(P.ColorIndex(0x7F112233)); }, "0"},
        PaletteCase{"Max255SearchesTheFirst256",
                    [](TObjPalette& P) -> QString {
                        // Brings the palette to 300 entries, so the new colour lands at index 300.
                        // ColorIndex finds it there; ColorIndexMax255 gives -1 because it looks at
                        // indices 0 to 255, but still finds the colour at index 0.
                        P.SetColorCount(300);
                        P.ColorAdd(0x00ABCDEF, QStringLiteral("daleko"));
                        return QString::number(P.ColorIndex(0x00ABCDEF)) + u' '
                               + QString::number(P.ColorIndexMax255(0x00ABCDEF)) + u' '
                               + QString::number(P.ColorIndexMax255(0x00112233));
                    },
                    "300 -1 0"},
        PaletteCase{"ColumnsZeroAndNegativeKept",
                    [](TObjPalette& P) -> QString {
                        P.SetColumnCount(6);
                        // Zero and negative counts are ignored, so the 6 set first remains.
                        P.SetColumnCount(0);
                        P.SetColumnCount(-3);
                        return QString::number(P.ColumnCount());
                    },
                    "6"},
        PaletteCase{"OutOfRangeReads",
                    [](TObjPalette& P) -> QString { return HexColor(P.GetColor(2)) + u'|' + P.GetColorName(-1) + u'|'; },
                    "FF000000||"},
        PaletteCase{"InsertRemoveAndSwap",
                    [](TObjPalette& P) -> QString {
                        // From A, Bc the insert at 1 gives A, modrá, Bc; the swap of 0 and 2 gives
                        // Bc, modrá, A; removing 1 leaves Bc, A.
                        P.ColorInsert(0x000000FF, QStringLiteral("modrá"), 1);
                        P.ColorChange(0, 2);
                        P.ColorRemove(1);
                        return P.GetColorName(0) + u',' + P.GetColorName(1);
                    },
                    "Bc,A"},
        PaletteCase{"ExistsByColour",
                    [](TObjPalette& P) -> QString {
                        return QString::number(P.ColorExists(0x00112233)) + QString::number(P.ColorExists(0x00445566));
                    },
                    "10"},
        PaletteCase{"DefaultColours",
                    [](TObjPalette& P) -> QString {
                        // LoadDefault16 puts the 3 back to 8 columns and replaces the two colours
                        // with 16. Basic is taken before LoadDefault, which replaces them again:
                        // 120 is the full count, not an addition to the 16.
                        P.SetColumnCount(3);
                        P.LoadDefault16();
                        const QString Basic = QString::number(P.GetColorCount()) + u'/' + QString::number(P.ColumnCount());
                        P.LoadDefault();
                        return Basic + u' ' + QString::number(P.GetColorCount());
                    },
                    "16/8 120"}));

TEST(ObjPalette, OutOfRangeWritesAreLoggedAndIgnored)
{
    auto P = Two();
    karbo::test::LogCapture Log;
    // Valid indices are 0 and 1. Index 2 is just past the end for setting and removing, -1 is
    // below the start, and an insert at 3 would leave a gap after the last entry.
    P->SetColor(2, 0x00FFFFFF);
    P->SetColorName(-1, QStringLiteral("x"));
    P->ColorInsert(1, QStringLiteral("x"), 3);
    P->ColorRemove(2);
    EXPECT_EQ(DynOf(*P), Hex(TwoColors));
    EXPECT_EQ(Log.Lines(), QStringList(4, QStringLiteral("TObjPalette: Color index out of range!")));
}

TEST(ObjPalette, ReportBreaksRowsByColumns)
{
    auto P = NewPalette();
    // Sixteen colours make two full rows of the default 8 columns. The values rise by 0x10, so the
    // eighth entry of the report shows $00000070.
    for (int i = 0; i < 16; ++i)
        P->ColorAdd(0x00000010u * uint32_t(i), QStringLiteral("b%1").arg(i));
    QStringList Info;
    P->InfoNVData(Info);
    // Four heading lines, 16 colours and one empty line between the rows; none follows the
    // sixteenth, although it ends a full row.
    ASSERT_EQ(Info.size(), 4 + 16 + 1);
    EXPECT_EQ(Info.mid(0, 4), (QStringList{QStringLiteral("Paleta: "), QStringLiteral("   Počet barev: 16"),
                                           QStringLiteral("    č.  barva - popis"),
                                           QStringLiteral("  -------------------------")}));
    EXPECT_EQ(Info[4], QStringLiteral("    1. $00000000 - b0"));
    EXPECT_EQ(Info[11], QStringLiteral("    8. $00000070 - b7"));
    EXPECT_EQ(Info[12], QString());
    EXPECT_EQ(Info[13], QStringLiteral("    9. $00000080 - b8"));
    EXPECT_EQ(Info.last(), QStringLiteral("   16. $000000F0 - b15"));
}

// The palette button as the palette fills it.
struct TRecordingButton
{
    // CopyToComponent takes this unrelated struct, so it depends on the method names and not on a
    // base class. One shared list keeps the order between different setters.
    QStringList Calls;
    void SetPaletteCount(int Value) { Calls << QStringLiteral("count %1").arg(Value); }
    void SetPaletteColor(int Index, uint32_t Value) { Calls << QStringLiteral("color %1 %2").arg(Index).arg(HexColor(Value)); }
    void SetPaletteName(int Index, const QString& Value) { Calls << QStringLiteral("name %1 %2").arg(Index).arg(Value); }
    void SetColumnCount(int Value) { Calls << QStringLiteral("columns %1").arg(Value); }
};

TEST(ObjPalette, CopiesToAPaletteButton)
{
    auto P = Two();
    P->SetColumnCount(5);
    TRecordingButton Button;
    P->CopyToComponent(Button);
    // The count comes first, then colour and name entry by entry, and the columns last. The entry
    // without a colour is passed on as FF000000, not skipped.
    EXPECT_EQ(Button.Calls, (QStringList{QStringLiteral("count 2"), QStringLiteral("color 0 00112233"),
                                         QStringLiteral("name 0 A"), QStringLiteral("color 1 FF000000"),
                                         QStringLiteral("name 1 Bc"), QStringLiteral("columns 5")}));
}

TEST(ObjPalette, ConfigurationStorageRoundTrip)
{
    auto Store = TMapCfgStorage::Create();
    Two()->SaveToStorage(QStringLiteral("Paleta"), Store.get());
    // Reads the storage directly to fix the key names: entries are numbered from 0, so
    // Colors.1.Name is the second colour. The fallbacks 0 and empty differ from the expected
    // values, so a missing key fails.
    EXPECT_EQ(Store->ReadWord(QStringLiteral("Paleta"), QStringLiteral("ColorCount"), 0), 2);
    EXPECT_EQ(Store->ReadString(QStringLiteral("Paleta"), QStringLiteral("Colors.1.Name"), QString()),
              QStringLiteral("Bc"));
    auto Back = NewPalette();
    Back->LoadFromStorage(QStringLiteral("Paleta"), Store.get());
    EXPECT_EQ(Back->GetPalette(), Two()->GetPalette());

    karbo::test::LogCapture Log;
    // A null storage is logged once per call and otherwise ignored; the failed load keeps the two
    // colours instead of emptying the palette.
    Back->SaveToStorage(QStringLiteral("Paleta"), nullptr);
    Back->LoadFromStorage(QStringLiteral("Paleta"), nullptr);
    EXPECT_EQ(Back->GetColorCount(), 2);
    EXPECT_EQ(Log.Lines(), QStringList(2, QStringLiteral("TObjPalette: Unassigned storage!")));
}

TEST(ObjPalette, AssignCopiesAndRefusesAnotherTable)
{
    auto P = Two();
    P->SetColumnCount(3);
    auto Copy = NewPalette();
    Copy->Assign(*P);
    // Comparing stored forms covers colours, names and the column count of 3 at once.
    EXPECT_EQ(DynOf(*Copy), DynOf(*P));
    // Changing the copy must not reach the source, so the entries have to be held separately.
    Copy->SetColorName(0, QStringLiteral("jiná"));
    EXPECT_EQ(P->GetColorName(0), QStringLiteral("A"));
    EXPECT_THROW(Copy->Assign(*NewMapObject<TObjLevels>()), EIntfCastError);
}

} // namespace

} // namespace objpalettetest
