// The style lookup over the user's private styles, the common styles of the
// styles file and the registered styles, and the update of the themes
// tables of the styles file after the application activated: real tables
// of the embedded engine, read through the real graphic-file cache, with
// the archive's steps and the synchronisation's answers of the stand-in
// server.
#include "GrfAppInterfaceStoreWorld.h"

#include "kernel/definitions/ObjThemes.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <ostream>

namespace grfappinterfacethemestest {

namespace {

using namespace grfapp_store;

// The two numbers serve twice: as the kind filter handed to the style calls, and as the kind from
// which CreateMapObjectByKind makes the object a style is applied to.
constexpr uint8_t PointKind = 1;
constexpr uint8_t LineKind = 2;

// Theme 1 with registered, common and private styles of lines and points.
class StyleLookup : public GrfAppStoreWorld
{
protected:
    // Theme 1 is filled so that names overlap on purpose: "Obě" is in all three sources, "Sdílená"
    // in the common and the private table, and the remaining names in one source. The descriptions
    // differ by source, so a test can tell from the text which record answered. The base SetUp has
    // to run first because AppIntf and the styles table come from it.
    void SetUp() override
    {
        GrfAppStoreWorld::SetUp();
        AppIntf->RegisterStyleTheme(1, u("Základní"));
        // Registered in their sorted order, which a lookup would make anyway.
        AppIntf->RegisterStyle(1, u("Obě"), u("registrovaná obě"), LineKind);
        AppIntf->RegisterStyle(1, u("Registrovaná"), u("jen registrovaná"), LineKind);
        AppIntf->RegisterStyle(1, u("Registrovaný bod"), u("bod"), PointKind);
        // Owner 0 marks the styles as common. The last argument comes back as the font name of an
        // object the style was applied to, which is how the apply test tells a common record from
        // a private one.
        PutStyles(1, 0,
                  {{"Obě", "společná obě", LineKind},
                   {"Sdílená", "společná sdílená", LineKind},
                   {"Společná", "jen společná", LineKind},
                   {"Společný bod", "bod", PointKind}},
                  u("Common"));
        // The owner is the current user's number here, which makes these styles private.
        // "Společná" is left out, so that a lookup of it has to fall through to the common table.
        PutStyles(1, int32_t(User),
                  {{"Obě", "soukromá obě", LineKind},
                   {"Sdílená", "soukromá sdílená", LineKind},
                   {"Soukromá", "jen soukromá", LineKind}},
                  u("Private"));
        // Another user's styles are not this user's.
        PutStyles(1, int32_t(User) + 1, {{"Cizí", "cizí", LineKind}}, u("Other"));
    }
};

TEST_F(StyleLookup, ListTakesRegisteredThenCommonThenPrivateStylesEachOnce)
{
    // The list starts with an entry of its own, because StyleList has to replace the content and
    // not append to it.
    QStringList list{u("staré=smazat")};
    AppIntf->StyleList(1, list, LineKind);
    // For a name in several sources the list keeps the first one met. "Obě" therefore shows the
    // registered description and "Sdílená" the common one, although both have a private record
    // too. This is the reverse of StyleFind and StyleApply, which prefer the private record, so
    // the two orders must not be unified.
    EXPECT_EQ(list, (QStringList{u("Obě=registrovaná obě"), u("Registrovaná=jen registrovaná"),
                                 u("Sdílená=společná sdílená"), u("Společná=jen společná"),
                                 u("Soukromá=jen soukromá")}));
    // The same list goes in again, still holding the five lines. Just the two point styles may
    // remain, which checks the kind filter and the clearing together.
    AppIntf->StyleList(1, list, PointKind);
    EXPECT_EQ(list, (QStringList{u("Registrovaný bod=bod"), u("Společný bod=bod")}));
    // A theme nobody registered still has the tables' styles.
    PutStyles(7, 0, {{"Sedmá", "sedmá", LineKind}}, u("Common"));
    // Theme 7 has a common table but no RegisterStyleTheme call, so the lookup must not depend on
    // the theme being registered.
    AppIntf->StyleList(7, list, LineKind);
    EXPECT_EQ(list, QStringList{u("Sedmá=sedmá")});
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(StyleLookup, ApplyTakesThePrivateStyleBeforeTheCommonOne)
{
    // The factory returns the general map object, while StyleApply and GetLabelDisplay need the
    // graphic interface. The assertion below stops the test before a null pointer is used.
    const auto line = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(LineKind));
    ASSERT_TRUE(line);
    // "Sdílená" has a record with the font name "Common" and one with "Private"; the private one
    // has to be applied. "Společná" below has no private record and falls back to the common one.
    AppIntf->StyleApply(1, u("Sdílená"), line);
    EXPECT_EQ(line->GetLabelDisplay().FontName, u("Private"));
    AppIntf->StyleApply(1, u("Společná"), line);
    EXPECT_EQ(line->GetLabelDisplay().FontName, u("Common"));
    // Through the layer, with the active style theme of its configuration.
    Files->StyleTheme = 1;
    // This call carries no theme number, so StyleTheme must be set to 1 beforehand: the styles of
    // the fixture lie under theme 1.
    Layers->Grf->StyleApply(u("Soukromá"), line);
    EXPECT_EQ(line->GetLabelDisplay().FontName, u("Private"));
    EXPECT_TRUE(Shown.isEmpty());
}

// One style name and kind, looked up in theme 1, with the expected answers of StyleDefined,
// StyleExists and StyleFind.
struct TFindCase
{
    const char* Name;
    const char* Style;
    uint8_t Kind;
    // Expected from StyleDefined, which looks in the common and private tables alone; a style that
    // is merely registered gives false.
    bool Defined;
    // Expected from StyleExists, which is also satisfied by a registered style.
    bool Exists;
    // What StyleFind answers, and the description it finds.
    bool Found;
    // Empty when nothing is found, but also for a style that is merely registered: StyleFind then
    // answers true without giving a description.
    const char* Description;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of a dump of its bytes, so it has to stay in the namespace of the type.
void PrintTo(const TFindCase& c, std::ostream* os) { *os << c.Name; }

// Adds the parameter to the lookup fixture; the styles are set up anew for each case.
class StyleSources : public StyleLookup, public testing::WithParamInterface<TFindCase>
{
};

TEST_P(StyleSources, DefinedCountsTheTablesExistsAlsoTheRegisteredStyles)
{
    const TFindCase& c = GetParam();
    EXPECT_EQ(AppIntf->StyleDefined(1, u(c.Style), c.Kind), c.Defined);
    EXPECT_EQ(AppIntf->StyleExists(1, u(c.Style), c.Kind), c.Exists);
    TStyleRec style;
    style.Name = u("předem");
    EXPECT_EQ(AppIntf->StyleFind(1, u(c.Style), c.Kind, &style), c.Found);
    EXPECT_EQ(style.Description, u(c.Description));
    // A caller that needs just the answer may pass no record; the result must be the same as with
    // one.
    EXPECT_EQ(AppIntf->StyleFind(1, u(c.Style), c.Kind, nullptr), c.Found);
}

// "Obě" has a private record as well, so its row expects the private description, whereas
// StyleList shows the registered one for the same name. The "OtherKind" row uses an existing name
// with the wrong kind, and "AnotherUsers" a record stored for the next user number; both must
// count as not found. The names of the rows become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Styles, StyleSources,
    testing::Values(TFindCase{"RegisteredOnly", "Registrovaná", LineKind, false, true, true, ""},
                    TFindCase{"CommonOnly", "Společná", LineKind, true, true, true, "jen společná"},
                    TFindCase{"PrivateOnly", "Soukromá", LineKind, true, true, true, "jen soukromá"},
                    TFindCase{"PrivateBeforeCommon", "Sdílená", LineKind, true, true, true, "soukromá sdílená"},
                    TFindCase{"RegisteredAndCommon", "Obě", LineKind, true, true, true, "soukromá obě"},
                    TFindCase{"OtherKind", "Společná", PointKind, false, false, false, ""},
                    TFindCase{"AnotherUsers", "Cizí", LineKind, false, false, false, ""},
                    TFindCase{"Nowhere", "Žádná", LineKind, false, false, false, ""}),
    [](const testing::TestParamInfo<TFindCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- registration

TEST(ThemeRegistration, ANumberInUseIsReportedBeforeANameInUse)
{
    // The presenter below captures this list by reference, so the list is declared first and is
    // destroyed after the presenter scope.
    QStringList shown;
    TMessagePresenterScope scope(
        [&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            shown << Msg;
            return true;
        });
    // No store or fixture is needed: registration is kept in the object itself.
    TGrfAppInterface app;
    app.RegisterStyleThemes({{1, u("Základní")}, {2, u("Noční")}});
    // Theme 1 has the name, theme 2 the number: the number decides.
    app.RegisterStyleTheme(2, u("základní"));
    // The same clash for labels, with the name repeated in capitals. Number 2 is taken by "Jména"
    // and the name by theme 1, and the message has to speak of number 2.
    app.RegisterLabelThemes({{1, u("Čísla")}, {2, u("Jména")}});
    app.RegisterLabelTheme(2, u("ČÍSLA"));
    EXPECT_EQ(shown, (QStringList{u("Pokus o duplikátní registraci tématu stylu č. 2"),
                                  u("Pokus o duplikátní registraci tématu popisky č. 2")}));
    // A refused registration leaves the count as it was: two themes of each sort, not three.
    EXPECT_EQ(app.GetStyleThemeCount(), 2);
    EXPECT_EQ(app.GetLabelThemeCount(), 2);
}

// ---------------------------------------------------------------- the themes tables

struct TTableCase
{
    const char* Name;
    // Decides through Styles() which registration and which update a test calls, and is also the
    // kind under which the table is stored.
    uint8_t Kind;
    const char* Caption;
    // The tool bar that shows the table's themes.
    const char* ToolBar;
};
void PrintTo(const TTableCase& c, std::ostream* os) { *os << c.Name; }

// Runs one set of tests over both themes tables. Register and Update pick the style or the label
// call by the parameter, while the stored tables of both kinds are read and written through
// IObjStyleThemes.
class ThemesTable : public GrfAppStoreWorld, public testing::WithParamInterface<TTableCase>
{
protected:
    void SetUp() override
    {
        GrfAppStoreWorld::SetUp();
        // A reference to hooks shared beyond this fixture, so the assignments below change what
        // the layer itself calls after an update.
        TLayerGrfToolBarHooks& hooks = LayerGrfToolBarHooks();
        hooks.ActiveStyleThemeUpdateData = [this] { ToolBars << u("styles"); };
        hooks.ActiveLabelThemeUpdateData = [this] { ToolBars << u("labels"); };
    }
    void TearDown() override
    {
        // The hooks capture this fixture. They are cleared before it goes away, otherwise an
        // update in a later test would call into a destroyed object.
        LayerGrfToolBarHooks() = TLayerGrfToolBarHooks();
        GrfAppStoreWorld::TearDown();
    }
    bool Styles() const { return GetParam().Kind == TObjStyleThemes::Kind; }
    void Register(const TGrfThemeRecs& Themes)
    {
        if (Styles())
            AppIntf->RegisterStyleThemes(Themes);
        else
            AppIntf->RegisterLabelThemes(Themes);
    }
    void Update()
    {
        if (Styles())
            AppIntf->UpdateFileStyleThemes();
        else
            AppIntf->UpdateFileLabelThemes();
    }
    // The stored table: the themes by number.
    QStringList StoredThemes()
    {
        // The label themes table implements the same interface as the style themes table, so one
        // cast serves both kinds.
        const auto themes = std::dynamic_pointer_cast<IObjStyleThemes>(Stored(StylesTable, GetParam().Kind));
        // A missing table turns into a text of its own, which keeps it apart from a table that
        // holds nothing but theme 0.
        if (!themes)
            return {u("žádná tabulka")};
        QStringList list;
        themes->ThemesToList(list, 0);
        return list;
    }
    // A stored table with the themes given (and theme 0).
    void PutThemes(const TGrfThemeRecs& Themes)
    {
        const IMapObjectPtr obj = CreateMapObjectByKind(GetParam().Kind);
        const auto themes = std::dynamic_pointer_cast<IObjStyleThemes>(obj);
        ASSERT_TRUE(themes);
        // A failed ASSERT leaves this helper but not the test that called it.
        for (const TGrfThemeRec& t : Themes)
            ASSERT_TRUE(themes->AddTheme(t.Number, t.Name));
        Store(StylesTable, obj);
    }
    // Names of the refreshed tool bars in the order of the calls; a run that changes nothing must
    // add nothing.
    QStringList ToolBars;
};

TEST_P(ThemesTable, RegisteredThemesAreAddedAndRenamedAsOneArchivedChange)
{
    PutThemes({{1, u("základní")}, {3, u("Stará")}});
    Register({{1, u("Základní")}, {2, u("Noční")}, {4, u("stará")}});
    Update();
    // Theme 1 differed in letter case only; 4 has the name of 3 and stays out;
    // 3, not registered, stays.
    EXPECT_EQ(StoredThemes(), (QStringList{u("0=bez tématu"), u("1=Základní"), u("2=Noční"), u("3=Stará")}));
    // Theme 1 is renamed and theme 2 added, yet both belong to one archive action: one begin, one
    // written object and one end.
    const QList<TStandInArchiveStep> begins = StepsOf(TStandInArchiveStep::skBegin);
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins.first().Caption, u(GetParam().Caption));
    EXPECT_EQ(begins.first().DatabaseNames, QStringList{GrfDb});
    ASSERT_EQ(StepsOf(TStandInArchiveStep::skObj).size(), 1);
    // The whole table is a single object whose identifier has the table's kind and zeros
    // elsewhere, so one object step covers all its themes.
    EXPECT_EQ(StepsOf(TStandInArchiveStep::skObj).first().Idt, TGrfIdt::Make(GetParam().Kind, 0, 0, 0));
    EXPECT_EQ(StepsOf(TStandInArchiveStep::skEnd).size(), 1);
    EXPECT_EQ(Archive->Depth(), 0);
    EXPECT_EQ(ToolBars, QStringList{u(GetParam().ToolBar)});
    EXPECT_TRUE(Asc->Asked.contains(GrfDb + u("/Styles")));
    EXPECT_TRUE(Shown.isEmpty());

    // The cache was told: a second run finds the table in line, theme 4
    // refused again included.
    Update();
    // The three steps are the begin, object and end of the first run, which are still in the list;
    // the second run may not add to them.
    EXPECT_EQ(Archive->Steps().size(), 3);
    EXPECT_EQ(ToolBars.size(), 1);
}

TEST_P(ThemesTable, AThemeRefusedForItsNameWritesNothing)
{
    // The names differ in letter case alone, so theme 4 clashes with theme 3. As it is the one
    // theme registered, nothing is left to change, and neither an archive action nor a tool bar
    // refresh may follow.
    PutThemes({{3, u("Stará")}});
    Register({{4, u("STARÁ")}});
    Update();
    EXPECT_EQ(StoredThemes(), (QStringList{u("0=bez tématu"), u("3=Stará")}));
    EXPECT_TRUE(Archive->Steps().isEmpty());
    EXPECT_TRUE(ToolBars.isEmpty());
}

TEST_P(ThemesTable, AFileWithoutTheTableGetsIt)
{
    // No table is stored beforehand. The update has to create one, which brings theme 0 along, and
    // to archive that like any other change.
    Register({{5, u("Pátá")}});
    Update();
    EXPECT_EQ(StoredThemes(), (QStringList{u("0=bez tématu"), u("5=Pátá")}));
    EXPECT_EQ(StepsOf(TStandInArchiveStep::skBegin).size(), 1);
}

TEST_P(ThemesTable, ATableKeptByTheSynchronisationIsLeftSilently)
{
    PutThemes({{1, u("Stará")}});
    // The table must be marked as kept before the update runs. A rename and an addition are both
    // waiting, so an unchanged table proves that the update gave way and did not merely find
    // nothing to do.
    Asc->Kept << StylesTable;
    Register({{1, u("Nová")}, {2, u("Druhá")}});
    Update();
    EXPECT_EQ(StoredThemes(), (QStringList{u("0=bez tématu"), u("1=Stará")}));
    EXPECT_TRUE(Archive->Steps().isEmpty());
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(ToolBars.isEmpty());
}

TEST_P(ThemesTable, WithoutAnArchiveTheTableIsWrittenUnframed)
{
    // The map loses its archive, but the fixture still holds the object, so its empty list of
    // steps can be checked afterwards.
    Map->SetArchive(nullptr);
    Register({{2, u("Noční")}});
    Update();
    EXPECT_EQ(StoredThemes(), (QStringList{u("0=bez tématu"), u("2=Noční")}));
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

TEST_P(ThemesTable, NothingRegisteredWritesNothing)
{
    // Without registered themes not even a table with theme 0 is created.
    Update();
    EXPECT_EQ(StoredThemes(), QStringList{u("žádná tabulka")});
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ThemesTable,
    testing::Values(TTableCase{"StyleThemes", TObjStyleThemes::Kind, "Automatiká aktualizace témat stylů", "styles"},
                    TTableCase{"LabelThemes", TObjLabelThemes::Kind, "Automatiká aktualizace témat popisek",
                               "labels"}),
    [](const testing::TestParamInfo<TTableCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfAppStoreWorld, ActivationBringsBothThemesTablesUpToDate)
{
    AppIntf->RegisterStyleTheme(1, u("Základní"));
    AppIntf->RegisterLabelTheme(2, u("Čísla"));
    // One activation runs both updates. Each opens an archive action of its own, the styles before
    // the labels, as the order of the captions shows.
    Layers->Grf->ActivateApp();
    QStringList captions;
    for (const TStandInArchiveStep& s : StepsOf(TStandInArchiveStep::skBegin))
        captions << s.Caption;
    EXPECT_EQ(captions, (QStringList{u("Automatiká aktualizace témat stylů"), u("Automatiká aktualizace témat popisek")}));
    const auto styles = std::dynamic_pointer_cast<IObjStyleThemes>(Stored(StylesTable, TObjStyleThemes::Kind));
    const auto labels = std::dynamic_pointer_cast<IObjStyleThemes>(Stored(StylesTable, TObjLabelThemes::Kind));
    // Both casts are checked before the names are read, since either is null when its table was
    // not written.
    ASSERT_TRUE(styles && labels);
    EXPECT_EQ(styles->GetThemeName(1), u("Základní"));
    EXPECT_EQ(labels->GetThemeName(2), u("Čísla"));
    EXPECT_EQ(Archive->Depth(), 0);
}

} // namespace

} // namespace grfappinterfacethemestest
