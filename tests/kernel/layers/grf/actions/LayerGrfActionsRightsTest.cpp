// The rights of the graphic-file layer's commands: the registration
// sequence against the tree written down by hand, for applications with
// and without databases, code-book manager and company code books; a
// read-only company code book; a company caption holding a backslash in
// the real rights registry. The visibility that RefreshRights gives each
// action, right by right and condition by condition, and the rights of
// the per-database and company actions.
#include "LayerGrfActionsWorld.h"

#include "kernel/users/StandInUsers.h"

#include <ostream>
#include <vector>

namespace layergrfactionsrightstest {

using namespace grfactions_world;

namespace {

// ---- registration ------------------------------------------------------------------------

// An application variant and which rows of the tree it registers.
struct TAppCase
{
    const char* Name;
    // All databases of the application, bound to a level or not. PrimaryDatabases counts the bound
    // ones, so 2 and 0 together mean databases without any level.
    int Databases;
    int PrimaryDatabases;
    bool CodeBookMgr;
    bool Companies;
};

void PrintTo(const TAppCase& C, std::ostream* Os) { *Os << C.Name; }

// The first case registers the whole tree, and each of the others takes away one thing. Without
// databases both counts have to be 0.
const TAppCase AppCases[] = {
    {"DatabasesBoundToLevels", 2, 1, true, true},
    {"NoDatabases", 0, 0, true, true},
    {"DatabasesBoundToNoLevel", 2, 0, true, true},
    {"NoCodeBookManager", 2, 1, false, true},
    {"NoCompanyCodeBooks", 2, 1, true, false},
};

class LayerGrfActionsRegistration : public LayerGrfActionsWorld, public testing::WithParamInterface<TAppCase>
{
};

TEST_P(LayerGrfActionsRegistration, RegistersTheTreeThatTheApplicationCalls)
{
    const TAppCase& c = GetParam();
    App->Databases = c.Databases;
    App->PrimaryDatabases = c.PrimaryDatabases;
    // A missing code book manager is a null pointer, while missing company code books are an empty
    // list in a company file that is still there.
    if (!c.CodeBookMgr)
        Tools->CodeBook.reset();
    if (!c.Companies)
        App->Companies.clear();
    QStringList expected;
    const QList<QStringList> rows = ReadTable(QStringLiteral(":/grfactions/Rights.csv"), 4);
    // The table has the columns name, number, caption and condition. The fixed count stops the
    // test if the table is read only in part, which would otherwise shorten the expected tree
    // unnoticed.
    ASSERT_EQ(rows.size(), 70);
    for (const QStringList& r : rows) {
        const QString& when = r.at(3);
        // A row is left out when its condition fails in this case. The company rows are recognised
        // by their name instead of the condition column. With 2 databases of which 0 are primary,
        // the "primary" rows go and the "databases" rows stay.
        if ((when == u("primary") && c.PrimaryDatabases == 0) || (when == u("databases") && c.Databases == 0) ||
            (when == u("codebook") && !c.CodeBookMgr) ||
            (!c.Companies && r.at(0).startsWith(u("Tools\\Grf\\Companies\\"))))
            continue;
        expected << r.at(0) + QLatin1Char(';') + r.at(1) + QLatin1Char(';') + r.at(2);
    }
    auto rights = std::make_shared<TRightsRecorder>();
    Gui->RegisterRights(rights);
    // The whole list is compared, so the order of registration is checked together with names,
    // numbers and captions.
    EXPECT_EQ(rights->Lines, expected);
    // Every name must have as many segments as its caption, because the two are paired level by
    // level in the tree of rights.
    for (const auto& [name, caption] : std::as_const(rights->Segments))
        EXPECT_EQ(name.size(), caption.size()) << name.join(u("\\")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Apps, LayerGrfActionsRegistration, testing::ValuesIn(AppCases),
                         [](const testing::TestParamInfo<TAppCase>& Info) { return std::string(Info.param.Name); });

using LayerGrfActions = LayerGrfActionsWorld;

TEST_F(LayerGrfActions, WithoutDatabasesNeitherTheDatabaseNorTheCodeChangeRightsAreRegistered)
{
    App->Databases = 0;
    App->PrimaryDatabases = 0;
    auto rights = std::make_shared<TRightsRecorder>();
    Module->RegisterRights(rights);
    // The semicolon ends the name in a recorded line, so the prefix fits exactly that right and
    // not a longer name that begins the same way.
    for (const QString& absent : {u("Tools\\Grf\\Files\\Db;"), u("Tools\\Grf\\Files\\CodeChanges;"),
                                  u("Tools\\Grf\\ActiveFile\\CodeChanges;"), u("Localization\\Grf\\Db;")})
        for (const QString& line : std::as_const(rights->Lines))
            EXPECT_FALSE(line.startsWith(absent)) << line.toStdString();
    // Of the 70 rights in the whole tree, six depend on databases, which leaves 64. The count also
    // catches a right that went missing without belonging to them.
    EXPECT_EQ(rights->Lines.size(), 70 - 6);
}

TEST_F(LayerGrfActions, AReadOnlyCompanyCodeBookGetsOnlyItsShowRight)
{
    // The last argument marks the code book as read-only. With false there would be a second line
    // for the Edit right, as in the next test.
    App->Companies = {Company(u("DODAV"), u("Dodavatelé"), true)};
    auto rights = std::make_shared<TRightsRecorder>();
    Module->RegisterRights(rights);
    EXPECT_EQ(rights->Lines.filter(u("Companies")),
              QStringList{u("Tools\\Grf\\Companies\\Show\\DODAV;1;Nástroje\\Aplikační soubory\\Číselníky "
                            "firem\\Prohlížet\\Dodavatelé")});
}

TEST_F(LayerGrfActions, ACompanyCaptionWithABackslashIsRegisteredAsOneSegment)
{
    // The caption is "Firmy A\B" with a single backslash, the very character that separates
    // segments. The name Tools\Grf\Companies\Show\AB has five segments, and so must the caption;
    // left as it is, it would have six. A slash therefore takes the place of the backslash.
    App->Companies = {Company(u("AB"), u("Firmy A\\B"), false)};
    auto recorder = std::make_shared<TRightsRecorder>();
    Module->RegisterRights(recorder);
    EXPECT_EQ(recorder->Lines.filter(u("Companies")),
              (QStringList{u("Tools\\Grf\\Companies\\Show\\AB;1;Nástroje\\Aplikační soubory\\Číselníky "
                             "firem\\Prohlížet\\Firmy A/B"),
                           u("Tools\\Grf\\Companies\\Edit\\AB;2;Nástroje\\Aplikační soubory\\Číselníky "
                             "firem\\Editovat\\Firmy A/B")}));

    // The registry refuses a caption deeper than its name: the right must
    // arrive there and be granted.
    auto registry = std::make_shared<TStandInRights>();
    // The capture must be in place before the registration, since a refused right shows up only as
    // an error in the log.
    LogCapture log;
    Gui->RegisterRights(registry);
    EXPECT_TRUE(log.Lines(mtErr).isEmpty()) << log.Lines(mtErr).join(u("|")).toStdString();
    EXPECT_EQ(registry->RightCaption(u("Tools\\Grf\\Companies\\Show\\AB")),
              u("Nástroje\\Aplikační soubory\\Číselníky firem\\Prohlížet\\Firmy A/B"));
    EXPECT_EQ(registry->RightCaption(u("Tools\\Grf\\Companies\\Edit\\AB")),
              u("Nástroje\\Aplikační soubory\\Číselníky firem\\Editovat\\Firmy A/B"));
    // The two groups tell the rights apart: administrators hold both, users only Show. If Show and
    // Edit were registered the wrong way round, the checks for users would fail.
    registry->SetActiveGroup(sgAdministrators);
    EXPECT_TRUE(registry->HasRight(u("Tools\\Grf\\Companies\\Show\\AB")));
    EXPECT_TRUE(registry->HasRight(u("Tools\\Grf\\Companies\\Edit\\AB")));
    registry->SetActiveGroup(sgUsers);
    EXPECT_TRUE(registry->HasRight(u("Tools\\Grf\\Companies\\Show\\AB")));
    EXPECT_FALSE(registry->HasRight(u("Tools\\Grf\\Companies\\Edit\\AB")));
}

// ---- visibility ------------------------------------------------------------------------------

struct TVisibilityRow
{
    QString Action;
    QString Right;
    // One of "primary", "databases", "codebook" or "permits " with the name of a permit. Any other
    // text means that the action depends on its right alone.
    QString Condition;
};

void PrintTo(const TVisibilityRow& R, std::ostream* Os) { *Os << R.Action.toStdString(); }

// A free function, because ValuesIn needs the rows before any fixture exists. The tests call it
// again when they need the rights of the other rows.
std::vector<TVisibilityRow> VisibilityRows()
{
    std::vector<TVisibilityRow> rows;
    for (const QStringList& r : ReadTable(QStringLiteral(":/grfactions/Visibility.csv"), 3))
        rows.push_back({r.at(0), r.at(1), r.at(2)});
    return rows;
}

TEST(LayerGrfActionsVisibilityTable, NamesEveryActionButTheExternalDatabaseSelection)
{
    // An unreadable table would leave the parameterised suite below without a single case and
    // nothing would fail. The module has 49 actions, and the one without a row is
    // A_GrfSelectExternalDb.
    EXPECT_EQ(VisibilityRows().size(), 48u);
}

class LayerGrfActionsVisibility : public LayerGrfActionsWorld, public testing::WithParamInterface<TVisibilityRow>
{
public:
    // The names of the visible design-time actions.
    QStringList Visible() const
    {
        QStringList out;
        for (QAction* a : Module->Actions)
            if (a->isVisible())
                out << a->objectName();
        return out;
    }
    // Makes the row's condition fail; false when it has none.
    bool BreakCondition(const QString& Condition)
    {
        // Each branch changes just one thing in the application or its tools. "primary" leaves the
        // number of databases alone, so the two conditions are tested apart. For a permit the
        // eight characters of "permits " are cut off: "permits dbaAppImport" refuses dbaAppImport.
        if (Condition == u("primary"))
            App->PrimaryDatabases = 0;
        else if (Condition == u("databases"))
            App->Databases = 0;
        else if (Condition == u("codebook"))
            Tools->CodeBook.reset();
        else if (Condition.startsWith(u("permits ")))
            App->Refused.insert(PermitOf(Condition.mid(8)));
        else
            return false;
        return true;
    }
    static int PermitOf(const QString& Name)
    {
        static const QHash<QString, int> permits = {{u("dbaAppImport"), dbaAppImport},
                                                    {u("dbaGrfImport"), dbaGrfImport},
                                                    {u("dbaDgnImport"), dbaDgnImport},
                                                    {u("dbaShpImport"), dbaShpImport}};
        // A name missing from the map gives -1, which the condition test rejects, so a misspelt
        // permit in the table cannot pass as a refused one.
        return permits.value(Name, -1);
    }
};

TEST_P(LayerGrfActionsVisibility, ItsOwnRightAloneShowsTheActionAndNoOther)
{
    const TVisibilityRow& row = GetParam();
    // With a single right granted, a second action appearing means that two actions share a right
    // or that one asks for the wrong one.
    Rights->Granted = {row.Right};
    Gui->RefreshRights();
    // The external-database selection keeps the visibility it had.
    QStringList expected{u("A_GrfSelectExternalDb"), row.Action};
    // Both lists are sorted because the module's order of actions has no meaning here.
    expected.sort();
    QStringList visible = Visible();
    visible.sort();
    EXPECT_EQ(visible, expected)
        << "right " << row.Right.toStdString();
}

TEST_P(LayerGrfActionsVisibility, EveryOtherRightLeavesItHidden)
{
    const TVisibilityRow& row = GetParam();
    Rights->All = true;
    Rights->Granted.clear();
    Gui->RefreshRights();
    // The action must be visible first; otherwise its being hidden below could have a cause other
    // than the missing right.
    ASSERT_TRUE(Action(row.Action)->isVisible());
    // All rights but its own.
    auto others = std::make_shared<TGranted>();
    // Rows are compared by right and not by action, so the right in question is left out wherever
    // it occurs.
    for (const TVisibilityRow& r : VisibilityRows())
        if (r.Right != row.Right)
            others->Granted.insert(r.Right);
    // The whole rights object is replaced, since the old one still has All set and would go on
    // granting everything.
    SysAdmin->UserRights = others;
    Gui->RefreshRights();
    EXPECT_FALSE(Action(row.Action)->isVisible());
    // Of the 49 actions only this one may disappear, which leaves 48.
    EXPECT_EQ(Visible().size(), 48);
}

TEST_P(LayerGrfActionsVisibility, ItsConditionHidesItWhateverTheRights)
{
    const TVisibilityRow& row = GetParam();
    Rights->All = true;
    // A row without a condition has nothing to break. It is enough that the action is visible with
    // all rights, and the test ends there.
    if (!BreakCondition(row.Condition)) {
        Gui->RefreshRights();
        EXPECT_TRUE(Action(row.Action)->isVisible());
        return;
    }
    // Conditions that are not permits pass with 0. Only an unknown permit name gives -1 and stops
    // the test.
    ASSERT_NE(row.Condition.startsWith(u("permits ")) ? PermitOf(row.Condition.mid(8)) : 0, -1);
    Gui->RefreshRights();
    // One broken condition hides one action, leaving 48 of 49. "primary" is shared by two actions,
    // so there 47 remain.
    EXPECT_FALSE(Action(row.Action)->isVisible()) << row.Condition.toStdString();
    // The conditions belong to their own actions only.
    EXPECT_EQ(Visible().size(), 49 - 1 - (row.Condition == u("primary") ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Rows, LayerGrfActionsVisibility, testing::ValuesIn(VisibilityRows()),
                         [](const testing::TestParamInfo<TVisibilityRow>& Info) {
                             // The object names consist of letters and underscores and can serve
                             // as test names. Googletest requires them to be unique, so an action
                             // may have only one row.
                             return Info.param.Action.toStdString();
                         });

TEST_F(LayerGrfActions, WithoutARightsManagerEveryGuardedActionIsHidden)
{
    // With no rights manager the refresh must still run through and hide whatever it guards,
    // instead of leaving the earlier visibility.
    SysAdmin->UserRights = nullptr;
    Gui->RefreshRights();
    for (QAction* a : Module->Actions)
        EXPECT_EQ(a->isVisible(), a == Module->A_GrfSelectExternalDb) << a->objectName().toStdString();
}

TEST_F(LayerGrfActions, CodeChangesStayHiddenWithoutDatabasesWhateverTheRights)
{
    Rights->All = true;
    Gui->RefreshRights();
    // Visible at first, so that the change below comes from the databases and not from the rights,
    // which stay granted throughout.
    EXPECT_TRUE(Module->A_CodeChanges->isVisible());
    App->Databases = 0;
    App->PrimaryDatabases = 0;
    Gui->RefreshRights();
    EXPECT_FALSE(Module->A_CodeChanges->isVisible());
    EXPECT_FALSE(Module->A_GrfUpdateDb->isVisible());
    EXPECT_FALSE(Module->A_GrfSelectInternalDb->isVisible());
    // An action that does not depend on databases stays visible, so the refresh has not simply
    // hidden everything.
    EXPECT_TRUE(Module->A_EditGrfAttributes->isVisible());
}

// ---- the run-time actions ---------------------------------------------------------------------

class LayerGrfActionsRunTime : public LayerGrfActionsWorld
{
public:
    void SetUp() override
    {
        // The base class comes first, since the lines below already need Module.
        LayerGrfActionsWorld::SetUp();
        // Three databases, the second bound to no level; two company code
        // books as the menus make them.
        Module->FBrw = {{Module->AddAction(u("B10"), u("Nehody ...")), false},
                        {nullptr, false},
                        {Module->AddAction(u("B12"), u("Úseky ...")), false}};
        // The same index in FBrw and FLoc stands for the same database, so the gap for the unbound
        // one must be in the same place in both.
        Module->FLoc = {{Module->AddAction(u("L10"), u("Nehody ...")), false},
                        {nullptr, false},
                        {Module->AddAction(u("L12"), u("Úseky ...")), false}};
        Module->FCompany = {Module->AddAction(u("A_Company_FIRMY"), u("Firmy ...")),
                            Module->AddAction(u("A_Company_DODAV"), u("Dodavatelé ..."))};
    }
    // HasRight of the per-database actions as "B10 B? B12 / L10 L? L12",
    // "+" held, "-" not, "?" for a database without an action.
    QString DbRights() const
    {
        // One character for each entry, so the position in the text is the index of the database.
        // The null action is tested first, as HasRight means nothing for such an entry. The text
        // "+?+/-?-" means lists allowed and search not.
        const auto text = [](const QList<TLayerGrfActions::TGrfDbAction>& List) {
            QString out;
            for (const auto& d : List)
                out += !d.Action ? QLatin1Char('?') : (d.HasRight ? QLatin1Char('+') : QLatin1Char('-'));
            return out;
        };
        return text(Module->FBrw) + QLatin1Char('/') + text(Module->FLoc);
    }
};

TEST_F(LayerGrfActionsRunTime, DatabaseRightsAreHeldOnlyAfterRefreshRights)
{
    Rights->All = true;
    // HasRight is a stored flag and not a question to the rights manager. Even with every right
    // granted it stays false until RefreshRights writes it.
    EXPECT_EQ(DbRights(), u("-?-/-?-"));
    Gui->RefreshRights();
    EXPECT_EQ(DbRights(), u("+?+/+?+"));
}

struct TDbRightsCase
{
    const char* Name;
    QStringList Granted;
    // The text that DbRights should give, lists before the slash and search after it.
    const char* Expected;
};

void PrintTo(const TDbRightsCase& C, std::ostream* Os) { *Os << C.Name; }

class LayerGrfActionsDbRights : public LayerGrfActionsRunTime, public testing::WithParamInterface<TDbRightsCase>
{
};

TEST_P(LayerGrfActionsDbRights, ListAndSearchActionsFollowTheirOwnRights)
{
    // GetParam() returns a reference to the same case each time, so both iterators belong to one
    // list.
    Rights->Granted = QSet<QString>(GetParam().Granted.begin(), GetParam().Granted.end());
    Gui->RefreshRights();
    EXPECT_EQ(DbRights(), QString::fromLatin1(GetParam().Expected));
    // Their visibility is the enabling rules' business, not the rights'.
    for (const auto& d : Module->FBrw + Module->FLoc) {
        // The entry of the unbound database has no action to ask.
        if (d.Action) {
            EXPECT_TRUE(d.Action->isVisible()) << d.Action->objectName().toStdString();
        }
    }
}

// The last case grants rights with similar names, for objects instead of databases, and must give
// the same result as no rights at all.
INSTANTIATE_TEST_SUITE_P(
    Rights, LayerGrfActionsDbRights,
    testing::Values(TDbRightsCase{"None", {}, "-?-/-?-"},
                    TDbRightsCase{"ListsOnly", {QStringLiteral("Brw\\GrfDb")}, "+?+/-?-"},
                    TDbRightsCase{"SearchOnly", {QStringLiteral("Localization\\Grf\\Db")}, "-?-/+?+"},
                    TDbRightsCase{"Both", {QStringLiteral("Brw\\GrfDb"), QStringLiteral("Localization\\Grf\\Db")},
                                  "+?+/+?+"},
                    TDbRightsCase{"OtherListRights",
                                  {QStringLiteral("Brw\\GrfObject"), QStringLiteral("Localization\\Grf\\Object")},
                                  "-?-/-?-"}),
    [](const testing::TestParamInfo<TDbRightsCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsRunTime, ARightTakenAwayIsTakenFromTheDatabaseActionsAtTheNextRefresh)
{
    Rights->Granted = {u("Brw\\GrfDb"), u("Localization\\Grf\\Db")};
    Gui->RefreshRights();
    // The set is replaced, not extended, so the list right is gone. The refresh must write false
    // as well as true; one that only ever set the flag would leave "+?+/+?+".
    Rights->Granted = {u("Localization\\Grf\\Db")};
    Gui->RefreshRights();
    EXPECT_EQ(DbRights(), u("-?-/+?+"));
}

// The menu tests have a type of this name too. The separate namespaces keep the two definitions
// apart when both files are linked into one program.
struct TCompanyCase
{
    const char* Name;
    QStringList Granted;
    // False takes the company file away altogether, which must hide both actions even when their
    // rights are granted.
    bool CompanyFile;
    bool FirmyVisible;
    bool DodavVisible;
};

void PrintTo(const TCompanyCase& C, std::ostream* Os) { *Os << C.Name; }

class LayerGrfActionsCompanies : public LayerGrfActionsRunTime, public testing::WithParamInterface<TCompanyCase>
{
};

TEST_P(LayerGrfActionsCompanies, EachCompanyActionIsShownByTheShowRightOfItsCodeBook)
{
    const TCompanyCase& c = GetParam();
    Rights->Granted = QSet<QString>(c.Granted.begin(), c.Granted.end());
    // Done before the refresh, because visibility is worked out only there.
    if (!c.CompanyFile)
        Tools->Companies.reset();
    Gui->RefreshRights();
    EXPECT_EQ(Module->FCompany.at(0)->isVisible(), c.FirmyVisible);
    EXPECT_EQ(Module->FCompany.at(1)->isVisible(), c.DodavVisible);
}

// "FirstShow" and "SecondShow" check that each action asks for its own code book. "EditIsNotShow"
// checks that the Edit right alone does not bring the action into view.
INSTANTIATE_TEST_SUITE_P(
    Rights, LayerGrfActionsCompanies,
    testing::Values(
        TCompanyCase{"None", {}, true, false, false},
        TCompanyCase{"FirstShow", {QStringLiteral("Tools\\Grf\\Companies\\Show\\FIRMY")}, true, true, false},
        TCompanyCase{"SecondShow", {QStringLiteral("Tools\\Grf\\Companies\\Show\\DODAV")}, true, false, true},
        TCompanyCase{"EditIsNotShow", {QStringLiteral("Tools\\Grf\\Companies\\Edit\\FIRMY")}, true, false, false},
        TCompanyCase{"BothWithoutCompanyFile",
                     {QStringLiteral("Tools\\Grf\\Companies\\Show\\FIRMY"),
                      QStringLiteral("Tools\\Grf\\Companies\\Show\\DODAV")},
                     false, false, false},
        TCompanyCase{"Both",
                     {QStringLiteral("Tools\\Grf\\Companies\\Show\\FIRMY"),
                      QStringLiteral("Tools\\Grf\\Companies\\Show\\DODAV")},
                     true, true, true}),
    [](const testing::TestParamInfo<TCompanyCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace layergrfactionsrightstest
