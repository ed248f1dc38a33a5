// The style and label themes tables: stored forms, XML, the order of added
// themes, the lists and the report.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace objthemestest {

namespace {

using deftest::DynOf;
using deftest::Hex;
using deftest::Rec;

// Gives the table as one string such as "0=bez tématu,2=Noc", so that a single comparison covers
// the numbers, the names and their order. It takes the interface that the style and the label
// tables are both reached through, so one helper serves both.
QString Themes(const IObjStyleThemes& T)
{
    // Mode 0 lists by number and mode 1 by name, as the list test further down shows. The helper
    // stays with mode 2, so a change to that mode touches nearly every test here.
    QStringList L;
    T.ThemesToList(L, 2);
    return L.join(u',');
}

// The default theme 0 "bez tématu" and 2 "Noc".
const char* const TwoThemes = "f6 01 02000000"
                              " 0000 0a000000 6200 6500 7a00 2000 7400 e900 6d00 6100 7400 7500"
                              " 0200 03000000 4e00 6f00 6300 fe";
// Version 0 (a record of object version 0.0): theme 5 "Pří" in windows-1250.
const char* const Version0 = "f6 01000000 0500 03000000 50f8ed fe";

// A new table already holds theme 0, so adding number 2 is enough to match TwoThemes. The check is
// an EXPECT because the fatal ASSERT macros can't be used in a function that returns a value.
template <typename T>
std::shared_ptr<T> Two()
{
    auto Table = NewMapObject<T>();
    EXPECT_TRUE(Table->AddTheme(2, QStringLiteral("Noc")));
    return Table;
}

TEST(ObjThemes, FreshTablesCarryTheirKindAndTheDefaultTheme)
{
    // Registration has to come before the lookups by kind and by class name below.
    RegisterDefinitionClasses();
    for (const uint8_t Kind : {uint8_t(140), uint8_t(141)}) {
        const auto T = std::dynamic_pointer_cast<IObjStyleThemes>(CreateMapObjectByKind(Kind));
        ASSERT_TRUE(T) << int(Kind);
        EXPECT_EQ(T->GetKind(), Kind);
        EXPECT_EQ(Themes(*T), QStringLiteral("0=bez tématu"));
    }
    // The class name is given in lower case, so the lookup must not depend on the case of the
    // letters.
    EXPECT_TRUE(std::dynamic_pointer_cast<IObjLabelThemes>(CreateMapObjectByClassName(QStringLiteral("tobjlabelthemes"))));
    // The loop above has shown that kind 140 does create an object, so the null here comes from
    // the cast: a style table is not a label table.
    EXPECT_FALSE(std::dynamic_pointer_cast<IObjLabelThemes>(CreateMapObjectByKind(140)));
}

TEST(ObjThemes, WrittenBitExactAndReadBack)
{
    auto Style = Two<TObjStyleThemes>();
    auto Label = Two<TObjLabelThemes>();
    // Both classes store the same bytes. The kind is not part of them, and the loading side gets
    // it separately through Rec.
    EXPECT_EQ(DynOf(*Style), Hex(TwoThemes));
    EXPECT_EQ(DynOf(*Label), Hex(TwoThemes));
    auto Back = NewMapObject<TObjLabelThemes>();
    QString Log;
    ASSERT_TRUE(Back->LoadFromData(Rec(141, Hex(TwoThemes)), Log)) << Log.toStdString();
    EXPECT_EQ(Themes(*Back), QStringLiteral("0=bez tématu,2=Noc"));
    Back->ClearThemes();
    // An empty table leaves out the whole f6 section and stores only the closing fe, not a section
    // with a count of zero.
    EXPECT_EQ(DynOf(*Back), Hex("fe"));
}

TEST(ObjThemes, OlderAndUnknownDataVersions)
{
    auto V0 = NewMapObject<TObjStyleThemes>();
    QString Log;
    // The version passed to Rec selects the layout. Under object version 0.0 the count follows f6
    // at once and a name takes one byte per character. The loaded themes replace the default one,
    // so only number 5 is left.
    ASSERT_TRUE(V0->LoadFromData(Rec(140, Hex(Version0), TVersion{0, 0}), Log)) << Log.toStdString();
    EXPECT_EQ(Themes(*V0), QStringLiteral("5=Pří"));
    auto V7 = Two<TObjStyleThemes>();
    // The byte after f6 is 07 where TwoThemes has 01, and the message names it as the data
    // version. The table was filled beforehand so that the last check can show a refused load
    // leaves its contents alone.
    EXPECT_FALSE(V7->LoadFromData(Rec(140, Hex("f6 07 00000000 fe")), Log));
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: neznámá verze dat (7)"));
    EXPECT_EQ(DynOf(*V7), Hex(TwoThemes));
}

TEST(ObjThemes, EveryTruncationAndRandomBytesFail)
{
    // Each stored form is paired with the object version it belongs to, because the two layouts
    // differ right after f6.
    deftest::ExpectTruncationsRefused([] { return Two<TObjStyleThemes>(); }, TObjStyleThemes::Kind,
                                      {{TwoThemes, CurrentObjectVersion},
                                       {Version0, TVersion{0, 0}}});
    deftest::ExpectRandomBytesRefused([] { return Two<TObjStyleThemes>(); }, TObjStyleThemes::Kind, 2, 4713);
}

TEST(ObjThemes, AddedThemesGoInNumberOrder)
{
    auto T = NewMapObject<TObjStyleThemes>();
    // Number 0 is taken by the default theme, so a new name doesn't help.
    EXPECT_FALSE(T->AddTheme(0, QStringLiteral("jiné")));
    // Number 1 is free, so it is the name that gets refused: it equals the default theme's name
    // once case is ignored, accented letters included.
    EXPECT_FALSE(T->AddTheme(1, QStringLiteral("BEZ TÉMATU")));
    EXPECT_TRUE(T->AddTheme(5, QStringLiteral("pět")));
    EXPECT_TRUE(T->AddTheme(2, QStringLiteral("dvě")));
    EXPECT_TRUE(T->AddTheme(9, QStringLiteral("devět")));
    // The themes were added as 5, 2, 9 and each went to its sorted place behind the default 0.
    EXPECT_EQ(T->ThemeNumbers(), (QList<int32_t>{0, 2, 5, 9}));
    // Theme numbers run from 0 to 65535. 70000 and -1 fall outside and are refused, while 65535
    // itself is accepted.
    EXPECT_FALSE(T->AddTheme(70000, QStringLiteral("daleko")));
    EXPECT_FALSE(T->AddTheme(-1, QStringLiteral("záporné")));
    EXPECT_TRUE(T->AddTheme(65535, QStringLiteral("poslední")));
    EXPECT_TRUE(T->DeleteTheme(65535));
    EXPECT_FALSE(T->DeleteTheme(65535));
    T->SetThemeName(2, QStringLiteral("Dvě"));
    // Renaming a number that is not in the table adds nothing, so the lookup of 3 below falls back
    // to the given default.
    T->SetThemeName(3, QStringLiteral("nic"));
    EXPECT_EQ(T->GetThemeName(2), QStringLiteral("Dvě"));
    EXPECT_EQ(T->GetThemeNameDef(3, QStringLiteral("?")), QStringLiteral("?"));
    // The index is the zero-based place in 0, 2, 5, 9, so theme 9 is at 3. A missing number gives
    // -1.
    EXPECT_EQ(T->ThemeIndex(9), 3);
    EXPECT_EQ(T->ThemeIndex(4), -1);
}

TEST(ObjThemes, ListsByNumberNameOrTableOrder)
{
    auto T = NewMapObject<TObjStyleThemes>();
    // Without this the default theme 0 would turn up in each list below.
    T->ClearThemes();
    T->AddTheme(3, QStringLiteral("Gama"));
    T->AddTheme(1, QStringLiteral("beta"));
    T->AddTheme(2, QStringLiteral("Chata"));
    T->AddTheme(4, QStringLiteral("hora"));
    // "ch" after "h" in Czech, case ignored.
    EXPECT_EQ(T->ThemesCommaText(1), QStringLiteral("1=beta,3=Gama,4=hora,2=Chata"));
    EXPECT_EQ(T->ThemesCommaText(0), QStringLiteral("1=beta,2=Chata,3=Gama,4=hora"));
    // The list starts with an old entry to show that it is replaced: the size is 4, not 5. Mode 7
    // is outside the modes used elsewhere and still lists all four themes.
    QStringList List{QStringLiteral("stará")};
    T->ThemesToList(List, 7);
    EXPECT_EQ(List.size(), 4);
}

TEST(ObjThemes, XmlForm)
{
    auto T = Two<TObjLabelThemes>();
    const IXmlNodePtr Node = T->SaveToXML();
    const IXmlNodePtr Xml = Node->Find(QStringLiteral("themes"));
    ASSERT_TRUE(Xml);
    EXPECT_EQ(Xml->Caption(), QStringLiteral("témata"));
    // Find counts from zero, so 1 is the second theme. Its caption carries the theme number 2, not
    // its position.
    EXPECT_EQ(Xml->Find(QStringLiteral("theme"), 1)->Caption(), QStringLiteral("téma č. 2"));
    auto Back = NewMapObject<TObjLabelThemes>();
    Back->LoadFromXML(Node);
    EXPECT_EQ(Themes(*Back), QStringLiteral("0=bez tématu,2=Noc"));

    // No "themes" keeps the default theme; an empty one empties the table.
    Node->Delete(QStringLiteral("themes"));
    // Back still held theme 2 from the load before, so loading starts again from the default table
    // and doesn't add to the old contents.
    Back->LoadFromXML(Node);
    EXPECT_EQ(Themes(*Back), QStringLiteral("0=bez tématu"));
    Node->Write(QStringLiteral("themes"), QVariant());
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->ThemeCount(), 0);

    // A number the stored form cannot hold is refused and logged.
    IXmlNodePtr Bad = Two<TObjStyleThemes>()->SaveToXML();
    // Only the second theme is changed, from number 2 to 70000. Theme 0 in the same XML stays
    // valid.
    Bad->Find(QStringLiteral("themes"))->Find(QStringLiteral("theme"), 1)->Find(QStringLiteral("number"))->SetValue(70000);
    // The capture has to exist before the load, since the test learns of the error from the log
    // line.
    karbo::test::LogCapture Log;
    auto Refused = NewMapObject<TObjStyleThemes>();
    Refused->LoadFromXML(Bad);
    EXPECT_EQ(Themes(*Refused), QStringLiteral("0=bez tématu"));
    EXPECT_EQ(Log.Lines(), QStringList{QStringLiteral(
                               "TObjStyleThemes: Error in LoadFromXML (druh: Témata stylů; text: neplatné číslo tématu (70000))")});
}

TEST(ObjThemes, ReportAndAssign)
{
    auto T = Two<TObjLabelThemes>();
    QStringList Info;
    T->InfoNVData(Info);
    // Rows are counted from 1 while the next column holds the theme number, so the second row
    // pairs 2. with theme 2 and the first pairs 1. with theme 0.
    EXPECT_EQ(Info, (QStringList{QStringLiteral("Témata: "), QStringLiteral("   Počet: 2"),
                                 QStringLiteral("    č.  vrstva     jméno"),
                                 QStringLiteral("  ") + QString(103, QLatin1Char('-')),
                                 QStringLiteral("    1.      0   bez tématu"), QStringLiteral("    2.      2   Noc")}));
    auto Copy = NewMapObject<TObjStyleThemes>();
    Copy->Assign(*T);
    EXPECT_EQ(Themes(*Copy), Themes(*T));
    // Assign takes over the kind along with the themes: the copy was created as a style table,
    // kind 140, and now reports 141.
    EXPECT_EQ(Copy->GetKind(), 141);
    // A palette is no themes table, so the assignment throws, and the check after it shows that
    // the copy kept its themes.
    EXPECT_THROW(Copy->Assign(*NewMapObject<TObjPalette>()), EIntfCastError);
    EXPECT_EQ(Themes(*Copy), Themes(*T));
}

} // namespace

} // namespace objthemestest
