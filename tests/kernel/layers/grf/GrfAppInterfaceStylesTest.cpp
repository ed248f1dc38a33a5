// The style and label themes that the application registers and the styles
// it registers in a style theme: their growth, their lookup, and the styles
// built from a level, the code books and the company registers, which are
// read from a real store of the embedded engine.
#include "GrfAppInterfaceWorld.h"

#include "kernel/base/Exceptions.h"

#include <ostream>

namespace grfappinterfacestylestest {

namespace {

using namespace grfapp_world;

// Decodes the literals as UTF-8, so that the Czech letters in names and messages compare equal to
// the strings the interface gives back.
QString u(const char* s) { return QString::fromUtf8(s); }

class GrfAppStyles : public testing::Test
{
public:
    void SetUp() override
    {
        // The scope lives as long as the fixture and diverts the interface's messages into Shown.
        // The callback holds this, so FPresenter is declared after Shown: members go in reverse
        // order, and the scope ends before the list it writes to.
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return true;
            });
        // The tests of this fixture count on theme 1 being there; styles for a theme that is not
        // registered are dropped.
        App.RegisterStyleTheme(1, u("Základní"));
    }
    // Reads the names by position, without a lookup by name. A lookup sorts the styles, so this
    // helper shows the order as it stands without changing it.
    QStringList Names(int32_t Theme = 1)
    {
        QStringList names;
        for (int i = 0; i < App.GetRegStyleCount(Theme); ++i)
            names << App.GetRegStyleRec(Theme, i).Name;
        return names;
    }

    TGrfAppInterface App;
    QStringList Shown;

private:
    std::unique_ptr<TMessagePresenterScope> FPresenter;
};

// ---------------------------------------------------------------- themes

TEST_F(GrfAppStyles, ThemesRefuseATakenNumberOrName)
{
    // Both the number and the name are taken here, yet one message comes, about the number: it is
    // checked first. The next call has a free number and a name that differs in case alone,
    // accented letters included.
    App.RegisterStyleTheme(1, u("Základní"));
    App.RegisterStyleTheme(2, u("ZÁKLADNÍ"));
    App.RegisterStyleThemes({{3, u("Tematické")}, {4, u("Noční")}});
    EXPECT_EQ(Shown, (QStringList{u("Pokus o duplikátní registraci tématu stylu č. 1"),
                                  u("Pokus o duplikátní registraci tématu stylu se jménem ZÁKLADNÍ")}));
    EXPECT_EQ(App.GetStyleThemeCount(), 3);
    // Positions count from 0 in the order of registration and refused themes take none. Themes 1,
    // 3 and 4 are held, so theme 3 is at position 1 and theme 4 at position 2.
    EXPECT_EQ(App.GetStyleThemeRec(2), (TGrfThemeRec{4, u("Noční")}));
    EXPECT_EQ(App.GetStyleThemeIndex(3), 1);
    EXPECT_EQ(App.GetStyleThemeName(3), u("Tematické"));
    EXPECT_TRUE(App.GetStyleThemeName(9).isEmpty());
    EXPECT_FALSE(App.GetStyleThemeExists(9));
    // With three themes the last position is 2. A wrong position throws, while an unknown theme
    // number, as with 9 above, gives an empty name.
    EXPECT_THROW(App.GetStyleThemeRec(3), ERangeError);
    Shown.clear();
    App.RegisterLabelTheme(1, u("Popisky"));
    // A refused entry does not stop the rest of the list: the first fails on its number, the
    // second on its name, and the third is still registered. With the single theme from before
    // that makes two.
    App.RegisterLabelThemes({{1, u("Jiné")}, {2, u("popisky")}, {5, u("Čísla")}});
    EXPECT_EQ(Shown, (QStringList{u("Pokus o duplikátní registraci tématu popisky č. 1"),
                                  u("Pokus o duplikátní registraci tématu popisky se jménem popisky")}));
    EXPECT_EQ(App.GetLabelThemeCount(), 2);
    EXPECT_EQ(App.GetLabelThemeRec(1), (TGrfThemeRec{5, u("Čísla")}));
    EXPECT_TRUE(App.GetLabelThemeExists(5));
    App.StyleThemesClear();
    App.LabelThemesClear();
    EXPECT_EQ(App.GetStyleThemeCount(), 0);
    EXPECT_EQ(App.GetLabelThemeCount(), 0);
}

// ---------------------------------------------------------------- registered styles

TEST_F(GrfAppStyles, RoomGrowsToTenThenTwenty)
{
    // The room is 0 until the first style, then 10. The 11th style raises it to 20 and the 21st to
    // 40, so from 10 on it doubles when it is full.
    EXPECT_EQ(App.RegStyleCapacity(1), 0);
    App.RegisterStyle(1, u("s1"), u("Styl 1"), 2);
    EXPECT_EQ(App.RegStyleCapacity(1), 10);
    for (int i = 2; i <= 10; ++i)
        App.RegisterStyle(1, QStringLiteral("s%1").arg(i), QString(), 2);
    EXPECT_EQ(App.RegStyleCapacity(1), 10);
    App.RegisterStyle(1, u("s11"), QString(), 2);
    EXPECT_EQ(App.RegStyleCapacity(1), 20);
    EXPECT_EQ(App.GetRegStyleCount(1), 11);
    // Eleven styles are there already; these ten make 21, one more than the room of 20 can hold.
    for (int i = 12; i <= 21; ++i)
        App.RegisterStyle(1, QStringLiteral("s%1").arg(i), QString(), 2);
    EXPECT_EQ(App.RegStyleCapacity(1), 40);
    // Clearing gives the room back as well as the styles, so the next registration starts again
    // from nothing.
    App.RegStylesClear(1);
    EXPECT_EQ(App.GetRegStyleCount(1), 0);
    EXPECT_EQ(App.RegStyleCapacity(1), 0);
}

TEST_F(GrfAppStyles, ALookupSortsAndAnAdditionSortsAgain)
{
    App.RegisterStyles(1, {{u("Dálnice"), u("D"), 2}, {u("cesta"), u("C"), 2}, {u("Alej"), u("A"), 2}});
    EXPECT_EQ(Names(), (QStringList{u("Dálnice"), u("cesta"), u("Alej")}));
    // Position 1 would be right before sorting too; the names read afterwards are what proves that
    // the lookup sorted. The order ignores case, or the lower-case name would not stand between
    // the other two.
    EXPECT_EQ(App.GetRegStyleIndex(1, u("CESTA"), 2), 1);
    EXPECT_EQ(Names(), (QStringList{u("Alej"), u("cesta"), u("Dálnice")}));
    App.RegisterStyle(1, u("Bažina"), u("B"), 3);
    // An addition goes to the end and leaves the list unsorted until the next lookup. Positions
    // taken before an addition must therefore not be used after it.
    EXPECT_EQ(Names().last(), u("Bažina"));
    EXPECT_EQ(App.GetRegStyleIndex(1, u("bažina"), 3), 1);
    // The new style has kind 3 and the others kind 2, yet it stands second: the name decides the
    // order before the kind does.
    EXPECT_EQ(Names(), (QStringList{u("Alej"), u("Bažina"), u("cesta"), u("Dálnice")}));
    EXPECT_EQ(App.GetRegStyleRec(1, 1).Description, u("B"));
}

TEST_F(GrfAppStyles, NameAndKindIdentifyAStyle)
{
    App.RegisterStyle(1, u("abc"), u("čára"), 2);
    App.RegisterStyle(1, u("abc"), u("plocha"), 3);
    App.RegisterStyle(1, u("x"), u("bod"), 1);
    // Both positions are taken after the last addition and read before the next one, so the second
    // lookup does not move what the first one found.
    const int line = App.GetRegStyleIndex(1, u("ABC"), 2);
    const int area = App.GetRegStyleIndex(1, u("Abc"), 3);
    ASSERT_GE(line, 0);
    ASSERT_GE(area, 0);
    EXPECT_NE(line, area);
    EXPECT_EQ(App.GetRegStyleRec(1, line).Description, u("čára"));
    EXPECT_EQ(App.GetRegStyleRec(1, area).Description, u("plocha"));
    // The name exists with kinds 2 and 3, and kind 1 exists under another name, but the pair does
    // not. The next line shows that a longer name does not match by its beginning.
    EXPECT_EQ(App.GetRegStyleIndex(1, u("abc"), 1), -1);
    EXPECT_EQ(App.GetRegStyleIndex(1, u("abcd"), 2), -1);
    EXPECT_TRUE(App.RegStyleExists(1, u("X"), 1));
    EXPECT_FALSE(App.RegStyleExists(1, u("X"), 2));
    // Duplicates are kept.
    App.RegisterStyle(1, u("ABC"), u("znovu"), 2);
    EXPECT_EQ(App.GetRegStyleCount(1), 4);
    // Two styles now match in name and kind. Which of them is found is left open, so the test asks
    // just for a position that is not negative.
    EXPECT_GE(App.GetRegStyleIndex(1, u("abc"), 2), 0);
}

TEST_F(GrfAppStyles, AnUnregisteredThemeIsReportedOnlyByTheRecordForms)
{
    // The list form reports with the text of the single form, so both calls leave the same
    // message.
    App.RegisterStyle(4, u("a"), u("A"), 2);
    App.RegisterStyles(4, {{u("b"), u("B"), 2}});
    EXPECT_EQ(Shown, (QStringList{u("TGrfAppInterface.RegisterStyle: Téma 4 není registrováno"),
                                  u("TGrfAppInterface.RegisterStyle: Téma 4 není registrováno")}));
    Shown.clear();
    // The forms that build styles from a level give up silently on an unregistered theme, and so
    // does clearing.
    App.RegisterStyles(4, 7, QString(), QString(), QString(), 2);
    App.RegisterStylesCmCb(4, 7, u("Dodavatelé"), QString(), 2);
    App.RegisterStylesCbCmCb(4, 7, QString(), u("Dodavatelé"), QString(), 2);
    App.RegisterStylesCmCm(4, 7, u("Dodavatelé"), QString(), 2);
    App.RegStylesClear(4);
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(App.GetRegStyleCount(4), 0);
    EXPECT_EQ(App.GetRegStyleIndex(4, u("a"), 2), -1);
    // In an unregistered theme a position gives an empty record. In a registered theme a position
    // outside the styles throws ERangeError instead.
    EXPECT_EQ(App.GetRegStyleRec(4, 0).Name, QString());
    EXPECT_EQ(App.GetRegStyleCount(1), 0);
}

TEST_F(GrfAppStyles, APositionOutsideTheStylesIsAnError)
{
    App.RegisterStyle(1, u("a"), u("A"), 2);
    EXPECT_EQ(App.GetRegStyleRec(1, 0).Name, u("a"));
    EXPECT_THROW(App.GetRegStyleRec(1, 1), ERangeError);
    EXPECT_THROW(App.GetRegStyleRec(1, -1), ERangeError);
}

// ---------------------------------------------------------------- built styles

TGrfAppLevelRec Level(uint16_t Number, const char* Name)
{
    // The section named here has to be registered before the level is, or the level is refused.
    TGrfAppLevelRec rec;
    rec.Section = u("Mapa");
    rec.Number = Number;
    rec.Name = u(Name);
    return rec;
}

// Adds to the world what a built style needs: a level, a theme and two code books in the store.
// Each test calls one or more of the building forms and compares the names and descriptions that
// result.
class BuiltStyles : public GrfAppWorld
{
public:
    void SetUp() override
    {
        GrfAppWorld::SetUp();
        App->RegisterLevelSections({{u("Mapa"), u("Mapové vrstvy"), QString()}});
        // Descriptions use the part of the level's name after the last backslash, here
        // "Komunikace".
        App->RegisterLevel(Level(7, "Doprava\\Komunikace"));
        App->RegisterStyleTheme(1, u("Základní"));
        // The second number of an item is its parent, 0 at the top. Item 3 lies under item 2, so
        // its path in a style name is 2\3. Of the book's caption the descriptions show the last
        // part, in brackets.
        PutCodeBook(u("Druhy"), u("Číselníky\\Druhy komunikací"),
                    {{1, 0, 1, "Silnice"}, {2, 0, 2, "Dálnice"}, {3, 2, 1, "Rychlostní"}});
        PutCodeBook(u("Povrch"), u("Povrch"), {{1, 0, 1, "Asfalt"}, {2, 0, 2, "Dlažba"}, {5, 1, 1, "Živice"}});
    }
    QStringList Styles(bool WithDescription = false)
    {
        QStringList out;
        for (int i = 0; i < App->GetRegStyleCount(1); ++i) {
            const TGrfAppStyleRec s = App->GetRegStyleRec(1, i);
            // The explicit QString gives both branches of the conditional one type, even where
            // adding strings yields a builder expression instead of a string.
            out << (WithDescription ? QString(s.Name + QStringLiteral(" = ") + s.Description) : s.Name);
            EXPECT_EQ(s.Kind, 2) << s.Name.toStdString();
        }
        return out;
    }
};

TEST_F(BuiltStyles, FromTheItemsOfOneCodeBook)
{
    // The level comes first, then the item with its parents: item 3 gives 7\2\3. The book's
    // caption follows the whole path once and is not repeated after each item.
    App->RegisterStyles(1, 7, u("Druhy"), QString(), QString(), 2);
    EXPECT_EQ(Styles(true), (QStringList{u("7\\1 = Komunikace\\Silnice (Druhy komunikací)"),
                                         u("7\\2 = Komunikace\\Dálnice (Druhy komunikací)"),
                                         u("7\\2\\3 = Komunikace\\Dálnice\\Rychlostní (Druhy komunikací)")}));
}

TEST_F(BuiltStyles, FromNestedCodeBooks)
{
    App->RegisterStyles(1, 7, u("Druhy"), u("Povrch"), QString(), 2);
    const QStringList styles = Styles();
    // Each of the three items of the first book is combined with each of the three of the second,
    // 3 * 3 = 9. Within a book the top items precede the nested one, so 7\1\2 comes before
    // 7\1\1\5.
    EXPECT_EQ(styles.size(), 9);
    EXPECT_EQ(styles.mid(0, 3), (QStringList{u("7\\1\\1"), u("7\\1\\2"), u("7\\1\\1\\5")}));
    EXPECT_EQ(Styles(true).at(2), u("7\\1\\1\\5 = Komunikace\\Silnice (Druhy komunikací)\\Asfalt\\Živice (Povrch)"));
    App->RegStylesClear(1);
    App->RegisterStyles(1, 7, u("Druhy"), u("Povrch"), u("Druhy"), 2);
    // A third book multiplies again, 3 * 3 * 3 = 27, and the same book may be used twice.
    EXPECT_EQ(App->GetRegStyleCount(1), 27);
}

TEST_F(BuiltStyles, PrefixesGoBeforeOrAfterTheLevel)
{
    // The overload is chosen by where the level number stands among the arguments, and the prefix
    // goes to the same side of the level. Without a code book a call gives a single style; the
    // third call adds three, one for each item, which makes five in all.
    App->RegisterStyles(1, u("Sit"), u("Síť"), 7, QString(), QString(), QString(), 2);
    App->RegisterStyles(1, 7, u("Sit"), u("Síť"), QString(), QString(), QString(), 2);
    App->RegisterStyles(1, u("Sit"), u("Síť"), 7, u("Povrch"), QString(), QString(), 2);
    EXPECT_EQ(Styles(true), (QStringList{u("Sit\\7 = Síť\\Komunikace"), u("7\\Sit = Komunikace\\Síť"),
                                         u("Sit\\7\\1 = Síť\\Komunikace\\Asfalt (Povrch)"),
                                         u("Sit\\7\\2 = Síť\\Komunikace\\Dlažba (Povrch)"),
                                         u("Sit\\7\\1\\5 = Síť\\Komunikace\\Asfalt\\Živice (Povrch)")}));
}

TEST_F(BuiltStyles, LevelZeroShowsThePrefixesOnlyWithoutACodeBook)
{
    // Without a book the zero stays in the name but adds nothing to the description. With a book
    // both the prefix and the zero vanish, and the styles start with the item.
    App->RegisterStyles(1, u("Sit"), u("Síť"), 0, QString(), QString(), QString(), 2);
    App->RegisterStyles(1, u("Sit"), u("Síť"), 0, u("Povrch"), QString(), QString(), 2);
    EXPECT_EQ(Styles(true), (QStringList{u("Sit\\0 = Síť"), u("1 = Asfalt (Povrch)"), u("2 = Dlažba (Povrch)"),
                                         u("1\\5 = Asfalt\\Živice (Povrch)")}));
}

TEST_F(BuiltStyles, AnUnknownCodeBookGivesNothing)
{
    // An unknown name is not the same as an empty one: an empty name means no book and still
    // leaves a style for the level, an unknown one leaves no style at all.
    App->RegisterStyles(1, 7, u("Neznámý"), QString(), QString(), 2);
    App->RegisterStylesCbCmCb(1, 7, u("Neznámý"), u("Dodavatelé"), QString(), 2);
    EXPECT_EQ(App->GetRegStyleCount(1), 0);
}

// Adds two registers known to the application, with two and three companies, and a third register
// that has a company in the store but is not registered with the application.
class CompanyStyles : public BuiltStyles
{
public:
    void SetUp() override
    {
        BuiltStyles::SetUp();
        TAppCompanyRec builders;
        builders.Name = u("Dodavatelé");
        builders.Caption = u("Dodavatelé staveb");
        TAppCompanyRec keepers;
        keepers.Name = u("Správci");
        keepers.Caption = u("Správci silnic");
        App->RegisterCompanies({builders, keepers});
        // The register lists its companies by identifier, whatever their names.
        Alfa = PutCompany(u("Dodavatelé"), u("Firmy"), u("Alfa s.r.o."), 301);
        Beta = PutCompany(u("Dodavatelé"), u("Firmy"), u("Beta a.s."), 4020);
        for (const char* name : {"Město", "Kraj", "Stát"})
            PutCompany(u("Správci"), u("Úřady"), u(name));
        PutCompany(u("Jiní"), u("Jiní"), u("Gama"));
        // The expected names are built from these identifiers. A fatal failure in SetUp keeps the
        // test body from running on wrong ones.
        ASSERT_EQ(Alfa, 301u);
        ASSERT_EQ(Beta, 4020u);
    }
    QString Id(uint32_t Company) { return QString::number(Company); }
    uint32_t Alfa = 0;
    uint32_t Beta = 0;
};

TEST_F(CompanyStyles, CompaniesWithACodeBookGiveThreeForEachCompanyAndTheUnassigned)
{
    // Item 4 lies under item 3 and gives no style: after a company just the top items count. Three
    // of them, times the unassigned entry and two companies, make 9.
    PutCodeBook(u("Stav"), u("Stav"), {{1, 0, 1, "Nový"}, {2, 0, 2, "Starý"}, {3, 0, 3, "Zrušený"}, {4, 3, 1, "X"}});
    App->RegisterStylesCmCb(1, 7, u("Dodavatelé"), u("Stav"), 2);
    const QStringList styles = Styles();
    ASSERT_EQ(styles.size(), 9);
    EXPECT_EQ(styles, (QStringList{u("7\\0\\1"), u("7\\0\\2"), u("7\\0\\3"), u("7\\") + Id(Alfa) + u("\\1"),
                                   u("7\\") + Id(Alfa) + u("\\2"), u("7\\") + Id(Alfa) + u("\\3"),
                                   u("7\\") + Id(Beta) + u("\\1"), u("7\\") + Id(Beta) + u("\\2"),
                                   u("7\\") + Id(Beta) + u("\\3")}));
    const QStringList described = Styles(true);
    // The unassigned entry is numbered 0 and carries the caption of the registered register; a
    // real company carries the text stored with it. Position 5 is 1 * 3 + 2, the second entry with
    // its third item.
    EXPECT_EQ(described.at(0), u("7\\0\\1 = Komunikace\\Nezadáno (Dodavatelé staveb)\\Nový (Stav)"));
    EXPECT_EQ(described.at(5), QString(u("7\\") + Id(Alfa) + u("\\3 = Komunikace\\Alfa s.r.o. (Firmy)\\Zrušený (Stav)")));
}

TEST_F(CompanyStyles, CompaniesWithoutACodeBookGiveOneEach)
{
    App->RegisterStylesCmCb(1, 7, u("Dodavatelé"), QString(), 2);
    EXPECT_EQ(Styles(true), (QStringList{u("7\\0 = Komunikace\\Nezadáno (Dodavatelé staveb)"),
                                         u("7\\") + Id(Alfa) + u(" = Komunikace\\Alfa s.r.o. (Firmy)"),
                                         u("7\\") + Id(Beta) + u(" = Komunikace\\Beta a.s. (Firmy)")}));
}

TEST_F(CompanyStyles, AnUnregisteredRegisterHasAnEmptyCaption)
{
    // The company is found in the store although the application does not know the register. What
    // is missing is the caption, so the brackets stay empty; the two styles are the unassigned
    // entry and that company.
    App->RegisterStylesCmCb(1, 7, u("Jiní"), QString(), 2);
    EXPECT_EQ(Styles(true).first(), u("7\\0 = Komunikace\\Nezadáno ()"));
    EXPECT_EQ(App->GetRegStyleCount(1), 2);
}

struct TCmCmCase
{
    const char* Name;
    const char* First;
    const char* Second;
    // Expected as (1 + companies of the first) * (1 + companies of the second), the 1 being the
    // unassigned entry.
    int Count;
};
// Lets the test library print the name of a case instead of the raw bytes of the structure.
void PrintTo(const TCmCmCase& c, std::ostream* os) { *os << c.Name; }

class TwoRegisters : public CompanyStyles, public testing::WithParamInterface<TCmCmCase>
{
};

TEST_P(TwoRegisters, GiveOnePlusATimesOnePlusB)
{
    App->RegisterStylesCmCm(1, 7, u(GetParam().First), u(GetParam().Second), 2);
    EXPECT_EQ(App->GetRegStyleCount(1), GetParam().Count);
}

// Two and three companies give (1 + 2) * (1 + 3) = 12 either way round. A second register that is
// empty or unknown leaves 3 * 1 = 3, and a first one without companies 1 * 4 = 4. The lambda turns
// the case names into test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, TwoRegisters,
                         testing::Values(TCmCmCase{"TwoByThree", "Dodavatelé", "Správci", 12},
                                         TCmCmCase{"ThreeByTwo", "Správci", "Dodavatelé", 12},
                                         TCmCmCase{"SecondEmpty", "Dodavatelé", "", 3},
                                         TCmCmCase{"SecondWithoutCompanies", "Dodavatelé", "Nikdo", 3},
                                         TCmCmCase{"FirstWithoutCompanies", "Nikdo", "Správci", 4}),
                         [](const testing::TestParamInfo<TCmCmCase>& i) { return std::string(i.param.Name); });

TEST_F(CompanyStyles, TwoRegistersInOrder)
{
    // The second register runs fastest, and each part starts with the unassigned 0. The same
    // register may stand on both sides, and a company is then paired with itself too.
    App->RegisterStylesCmCm(1, 7, u("Dodavatelé"), u("Dodavatelé"), 2);
    const QString a = Id(Alfa);
    const QString b = Id(Beta);
    EXPECT_EQ(Styles(), (QStringList{u("7\\0\\0"), u("7\\0\\") + a, u("7\\0\\") + b, u("7\\") + a + u("\\0"),
                                     u("7\\") + a + u("\\") + a, u("7\\") + a + u("\\") + b, u("7\\") + b + u("\\0"),
                                     u("7\\") + b + u("\\") + a, u("7\\") + b + u("\\") + b}));
}

TEST_F(CompanyStyles, ACodeBookBeforeTheCompanies)
{
    // Without the leading book the companies and the trailing book are not used at all: the level
    // alone gives one style.
    App->RegisterStylesCbCmCb(1, 7, QString(), u("Dodavatelé"), u("Povrch"), 2);
    EXPECT_EQ(Styles(true), QStringList{u("7 = Komunikace")});
    App->RegStylesClear(1);
    // The leading book counts with its nested item, so there are 3 items times 3 companies. The
    // last style, at position 2 * 3 + 2 = 8, joins the nested item 2\3 with the last company.
    App->RegisterStylesCbCmCb(1, 7, u("Druhy"), u("Dodavatelé"), QString(), 2);
    const QStringList styles = Styles(true);
    ASSERT_EQ(styles.size(), 9);
    EXPECT_EQ(styles.at(0), u("7\\1\\0 = Komunikace\\Silnice (Druhy komunikací)\\Nezadáno (Dodavatelé staveb)"));
    EXPECT_EQ(styles.at(8), QString(u("7\\2\\3\\") + Id(Beta) +
                                    u(" = Komunikace\\Dálnice\\Rychlostní (Druhy komunikací)\\Beta a.s. (Firmy)")));
    App->RegStylesClear(1);
    App->RegisterStylesCbCmCb(1, 0, u("Druhy"), u("Dodavatelé"), u("Povrch"), 2);
    // The leading book gives three items, the companies three entries with the unassigned one, and
    // the trailing book just its two top items. Level 0 appears neither in the names nor in the
    // descriptions.
    EXPECT_EQ(App->GetRegStyleCount(1), 3 * 3 * 2);
    EXPECT_EQ(Styles(true).at(0), u("1\\0\\1 = Silnice (Druhy komunikací)\\Nezadáno (Dodavatelé staveb)\\Asfalt (Povrch)"));
}

} // namespace

} // namespace grfappinterfacestylestest
