// The accident commands: the twenty actions with their captions and hints,
// the batch module that registers nothing, and the entries that the
// activation hangs into the real main menu per variant (tags, captions,
// order, separators), with the kernel's items missing or present.
#include "KarbolinexActionsWorld.h"

#include <ostream>

namespace karbolinexactionsmenutest {

using namespace karbolinexactions_world;

namespace {

using KarbolinexActionsCatalogue = KarbolinexActionsWorld;

// No activation runs in this test, so the texts compared are the ones the module is built with,
// before a variant such as zefu can replace a caption.
TEST_F(KarbolinexActionsCatalogue, TheModuleHasTheTwentyActionsInItsOrderWithTheirCaptionsAndHints)
{
    // Name, caption, hint, as the user reads them.
    const QList<QStringList> expected = {
        {u("A_BrwQxuLap"), u("Úseky QXU ..."), u("Úseky silniční sítě tvořící úsek QXU")},
        {u("A_ImportIntenzit"), u("ze souboru dopravních intenzit ... "), u("Importovat soubor intenzit z DBF")},
        {u("A_ImportNehodyPol"), u("ze souboru z policejního prezidia ..."), u("")},
        {u("A_ImportNehodyRzv"), u("ze souboru z oddělení dopravních darad ..."), u("")},
        {u("A_BrwPopNeh"), u("Popis darad RZV ..."), u("Popis darad RZV")},
        {u("A_ExportSlope"), u("export sítě QXU s daty sklonu ..."), u("")},
        {u("A_MakeStnContourLine"), u("Vytvoření průsečíků s vrstevnicemi"),
         u("Vytvoření popisu průsečíků úseků s vrstevnicemi")},
        {u("A_ImportZefu"), u("x Import pro ZEFU"), u("")},
        {u("A_ExportMSTxt"), u("Textový výstup místa střetu ..."), u("")},
        {u("A_ExportProt"), u("export míst střetu a protokolů pro externí uživatele ..."), u("")},
        {u("A_SetDb"), u("Přístup k databázi darad ..."), u("")},
        {u("A_SetProt"), u("Přístup k databázi protokolů ..."), u("")},
        {u("A_ExportVIRud"), u("export míst střetu do centrální databáze ..."), u("")},
        {u("A_ExportToArchive"), u("export míst střetu do archivu ..."), u("")},
        {u("A_ImportFromArchive"), u("Import míst střetu z archivu ..."), u("")},
        {u("A_BrwAnalUsek"), u("Úseky ..."), u("Analýza dat nad úseky redukované sítě")},
        {u("A_BrwAnalUzel"), u("Uzly ..."), u("Analýza dat nad uzly redukované sítě")},
        {u("A_BrwAnalNeh"), u("Nehody policie ..."), u("Analýza dat nad nehodami")},
        {u("A_MergeAccident"), u("Spojit nehody do aktivního souboru ..."), u("Sloučení dat darad fo aktivního souboru")},
        {u("A_BrwAnalNehOut"), u("Nehody mimo sledovanou síť ..."), u("Analýza dat nad nehodami mimo sledovanou síť")},
    };
    // The module gets no parent, so no QObject would delete it; the unique_ptr owns it here.
    std::unique_ptr<TKarbolinexActions> module(TKarbolinexActions::CreateBatch(nullptr));
    // The rows are gathered in the order of Actions, so the one list comparison at the end covers
    // count, order and texts together: two swapped actions fail just like a wrong caption.
    QList<QStringList> seen;
    for (QAction* a : module->Actions) {
        seen << QStringList{a->objectName(), a->text(), a->statusTip()};
        EXPECT_TRUE(a->isEnabled() && a->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(KarbolinexActionsCatalogue, TheBatchModuleRegistersNothingWithTheGuiRegistry)
{
    // The registry is measured relative to this number, because it may already hold actions of
    // other modules. The same number serves again after Start, where the difference must be 20.
    const int before = RealGui->Actions().Count();
    // The owner lives on the stack and becomes the parent of the batch module, so leaving the test
    // deletes the module. A unique_ptr or a delete on top of this would be a second owner.
    QObject owner;
    TKarbolinexActions* batch = TKarbolinexActions::CreateBatch(&owner);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->parent(), &owner);
    EXPECT_EQ(batch->Actions.size(), 20);
    EXPECT_EQ(RealGui->Actions().Count(), before);
    EXPECT_EQ(RealGui->Actions().Find(u("A_BrwQxuLap")), nullptr);
    EXPECT_FALSE(RealGui->ActionModules().contains(batch));

    // The GUI's module, made by its class creator, registers its actions;
    // a second run of the creator makes no second module.
    Start();
    // The batch module is still alive here with twenty actions of the same names. That the count
    // grows by 20 and not 40, and that Find yields the action of Module, shows that its actions
    // stayed out of the registry.
    EXPECT_EQ(RealGui->Actions().Count(), before + 20);
    EXPECT_EQ(RealGui->Actions().Find(u("A_BrwQxuLap")), Module->A_BrwQxuLap);
    QVariantMap params;
    // The creator reports success although it has nothing new to make, so a caller can't tell from
    // the result whether the module existed before.
    EXPECT_TRUE(RunClassCreator(TKarbolinexActions::ClassName, params, u("test")));
    int modules = 0;
    // The modules are counted by their type, since the GUI's list may hold modules of other
    // classes as well. The batch module isn't in the list and doesn't add to the number.
    for (TMapActionModule* m : RealGui->ActionModules())
        modules += qobject_cast<TKarbolinexActions*>(m) ? 1 : 0;
    EXPECT_EQ(modules, 1);
}

// ---- menus ---------------------------------------------------------------------------

// The entries a variant appends under each kernel item.
struct TMenuCase
{
    const char* Name;
    QMap<QString, QString> Vars;
    // Handed to Start as the second flag. When false, the kernel's Nehody item is absent from the
    // browsers menu and the Nehody text of the case isn't compared.
    bool NehodyItem;
    // The expected texts, here and in the next five fields, share one notation: entries are parted
    // by " | ", a lone "-" is a separator, Name{Action} is a command and Name(Caption)[...] is a
    // submenu with its entries. An empty text means that nothing is appended.
    const char* Browsers;
    const char* Nehody;
    const char* Import;
    const char* Export;
    const char* Tools;
    const char* Settings;
    const char* QxuLapCaption;
    const char* NehodyPolCaption;
};

// GoogleTest finds this function by the argument's namespace and prints the case name in failures,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const TMenuCase& C, std::ostream* Os) { *Os << C.Name; }

const char* const cPlainBrowsers =
    "- | BrwQxuLap{A_BrwQxuLap} | BrwAnal(Analýza dat)[BrwAnalUzel{A_BrwAnalUzel} | BrwAnalUsek{A_BrwAnalUsek}]";
// The zefu variant extends the analysis submenu by the two accident browsers behind a separator,
// and adds a statistics submenu. Entries written without a name or without an action are matched
// that way too.
const char* const cZefuBrowsers =
    "- | BrwQxuLap{A_BrwQxuLap} | BrwAnal(Analýza dat)[BrwAnalUzel{A_BrwAnalUzel} | BrwAnalUsek{A_BrwAnalUsek} | - | "
    "BrwAnalNeh{A_BrwAnalNeh} | BrwAnalNehOut{A_BrwAnalNehOut}] | Statistika(Statistika)[Stat0{} | Stat1{} | "
    "Stat2{} | Stat3{} | Stat4{} | - | {A_StatLokalita0} | {A_StatLokalita1} | {A_StatLokalita2} | - | {A_StatClear}]";
const char* const cPopNeh = "- | BrwPopNeh{A_BrwPopNeh}";
// Three import lists exist. The plain one has three entries, zefu drops the RZV import, and rzv
// replaces the whole list by the archive import. With both variables set rzv wins, as the case
// RzvAndZefu expects.
const char* const cPlainImport =
    "ImportIntenzity{A_ImportIntenzit} | ImportNehodyPol{A_ImportNehodyPol} | ImportNehodyRZV{A_ImportNehodyRzv}";
const char* const cZefuImport = "ImportIntenzity{A_ImportIntenzit} | ImportNehodyPol{A_ImportNehodyPol}";
const char* const cRzvImport = "ImportFromArchive{A_ImportFromArchive}";
const char* const cRzvExport =
    "- | ExportVIRud{A_ExportVIRud} | ExportToArchive{A_ExportToArchive} | ExportProt{A_ExportProt}";
// The merge command is expected only where neither rzv nor zefu is set; the slope export alone
// doesn't remove it.
const char* const cMerge = "- | MergeAccident{A_MergeAccident}";
const char* const cRzvSettings =
    "- | ParamRZV(Parametry programu)[ExportMSTxt{A_ExportMSTxt} | SetDb{A_SetDb} | SetProt{A_SetProt}]";
const char* const cQxu = "Úseky QXU ...";
const char* const cQxuZefu = "Úseky redukované sítě ...";
const char* const cPol = "ze souboru z policejního prezidia ...";
const char* const cPolZefu = "ze souborů policie ...";

// The cases mix the spelling on purpose: "TRUE", "True", "Slope" and the key "RZV" must work like
// their lower-case forms, while "true " with a trailing space must not. The names become part of
// the test names, so they have to be unique and consist of letters, digits or underscores.
const TMenuCase MenuCases[] = {
    {"None", {}, true, cPlainBrowsers, cPopNeh, cPlainImport, "", cMerge, "", cQxu, cPol},
    {"NoneWithoutNehody", {}, false, cPlainBrowsers, "", cPlainImport, "", cMerge, "", cQxu, cPol},
    {"Rzv", {{u("rzv"), u("true")}}, true, cPlainBrowsers, "", cRzvImport, cRzvExport, "", cRzvSettings, cQxu, cPol},
    {"Zefu", {{u("zefu"), u("TRUE")}}, true, cZefuBrowsers, "", cZefuImport, "", "", "", cQxuZefu, cPolZefu},
    {"RzvAndZefu",
     {{u("RZV"), u("True")}, {u("zefu"), u("true")}},
     true,
     cZefuBrowsers,
     "",
     cRzvImport,
     cRzvExport,
     "",
     cRzvSettings,
     cQxuZefu,
     cPolZefu},
    {"Slope",
     {{u("export"), u("Slope")}},
     true,
     cPlainBrowsers,
     cPopNeh,
     cPlainImport,
     "- | ExportSlope{A_ExportSlope}",
     "- | MakeStnContourLine{A_MakeStnContourLine} | - | MergeAccident{A_MergeAccident}",
     "",
     cQxu,
     cPol},
    {"RzvAndSlope",
     {{u("rzv"), u("true")}, {u("export"), u("slope")}},
     true,
     cPlainBrowsers,
     "",
     cRzvImport,
     "- | ExportSlope{A_ExportSlope} | ExportVIRud{A_ExportVIRud} | ExportToArchive{A_ExportToArchive} | "
     "ExportProt{A_ExportProt}",
     "- | MakeStnContourLine{A_MakeStnContourLine}",
     cRzvSettings,
     cQxu,
     cPol},
    // A value that only begins like the variant's is no variant.
    {"NotQuiteVariants",
     {{u("rzv"), u("true ")}, {u("zefu"), u("ano")}, {u("export"), u("")}},
     true,
     cPlainBrowsers,
     cPopNeh,
     cPlainImport,
     "",
     cMerge,
     "",
     cQxu,
     cPol},
};

class KarbolinexActionsMenu : public KarbolinexActionsWorld, public testing::WithParamInterface<TMenuCase>
{
};

// Whether the action sits anywhere below Item.
bool Holds(const IMapMenuItemPtr& Item, const QAction* Action)
{
    // The item itself is tested before its children, so a command placed directly in the menu is
    // found as well as one in a nested submenu. An item without children ends the recursion with
    // false.
    if (Item->Action() == Action)
        return true;
    for (int i = 0; i < Item->ItemCount(); ++i)
        if (Holds(Item->GetItem(i), Action))
            return true;
    return false;
}

TEST_P(KarbolinexActionsMenu, TheVariantsEntriesStandUnderTheKernelsItems)
{
    const TMenuCase& c = GetParam();
    // The variables must be set before Start, because the activation inside it decides by them
    // what to append. The log capture must also stand before Start, or warnings of the activation
    // would escape the check at the end.
    Vars(c.Vars);
    LogCapture log;
    ASSERT_TRUE(Start({true, c.NehodyItem}));
    // The top menus already have entries of the kernel, so the comparison begins at the position
    // kept in Before for that menu. The import and export submenus are compared from 0, that is as
    // a whole.
    EXPECT_EQ(Children(Item({u("BrowsersMnu")}), Before[u("BrowsersMnu")]), u(c.Browsers));
    // Without the Nehody item there is nothing to describe. That case still runs the check for
    // warnings at the end, so the absence of this item must pass silently, unlike that of the
    // active file item.
    if (c.NehodyItem) {
        EXPECT_EQ(Children(Item({u("BrowsersMnu"), u("Nehody")}), 0), u(c.Nehody));
    }
    EXPECT_EQ(Children(Item({u("ToolsMnu"), u("GrfActiveFile"), u("GrfImport")}), 0), u(c.Import));
    EXPECT_EQ(Children(Item({u("ToolsMnu"), u("GrfActiveFile"), u("GrfExport")}), 0), u(c.Export));
    EXPECT_EQ(Children(Item({u("ToolsMnu")}), Before[u("ToolsMnu")]), u(c.Tools));
    EXPECT_EQ(Children(Item({u("SettingsMnu")}), Before[u("SettingsMnu")]), u(c.Settings));
    EXPECT_EQ(Module->A_BrwQxuLap->text(), u(c.QxuLapCaption));
    EXPECT_EQ(Module->A_ImportNehodyPol->text(), u(c.NehodyPolCaption));
    // The ZEFU import is in no menu, whatever the variant.
    for (const QString& top : {u("SystemMnu"), u("LocalizationMnu"), u("SelectMnu"), u("EditMnu"),
                               u("BrowsersMnu"), u("ToolsMnu"), u("SettingsMnu"), u("WindowsMnu"), u("HelpMnu")})
        if (const IMapMenuItemPtr item = Menu->GetItem(top)) {
            // A top menu that GetItem doesn't return is skipped by the condition above; the search
            // then covers each menu present with its submenus.
            EXPECT_FALSE(Holds(item, Module->A_ImportZefu)) << top.toStdString();
        }
    EXPECT_TRUE(log.Lines(mtWrn).isEmpty()) << log.Lines(mtWrn).join(u("|")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Variants, KarbolinexActionsMenu, testing::ValuesIn(MenuCases),
                         [](const testing::TestParamInfo<TMenuCase>& Info) { return std::string(Info.param.Name); });

using KarbolinexActionsMenuEdges = KarbolinexActionsWorld;

TEST_F(KarbolinexActionsMenuEdges, AMissingActiveFileItemSkipsTheImportsAndExportsWithOneWarning)
{
    // Both variables are set so that imports, rzv exports and the slope export would all need the
    // missing item. One warning must still be enough for them together.
    Vars({{u("rzv"), u("true")}, {u("export"), u("slope")}});
    LogCapture log;
    ASSERT_TRUE(Start({false, true}));
    const QStringList warnings = log.Lines(mtWrn);
    // This has to be an ASSERT: first() on an empty list is not allowed, so the test must stop
    // here when no warning came.
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u("|")).toStdString();
    EXPECT_TRUE(warnings.first().contains(u("ToolsMnu\\GrfActiveFile"))) << warnings.first().toStdString();
    // What does not belong under the missing item is there all the same.
    EXPECT_TRUE(Item({u("SettingsMnu"), u("ParamRZV"), u("SetDb")}));
    EXPECT_TRUE(Item({u("ToolsMnu"), u("MakeStnContourLine")}));
    EXPECT_TRUE(Item({u("BrowsersMnu"), u("BrwQxuLap")}));
}

TEST_F(KarbolinexActionsMenuEdges, ASecondActivationAppendsNothingMore)
{
    Start();
    // The menus are described from 0, with the kernel's own entries, so a second activation may
    // neither append nor remove or reorder anything in them.
    const QString browsers = Children(Item({u("BrowsersMnu")}), 0);
    const QString tools = Children(Item({u("ToolsMnu")}), 0);
    RealGui->Activate();
    EXPECT_EQ(Children(Item({u("BrowsersMnu")}), 0), browsers);
    EXPECT_EQ(Children(Item({u("ToolsMnu")}), 0), tools);
}

TEST_F(KarbolinexActionsMenuEdges, TheCaptionsFollowTheVariantOfEachActivation)
{
    // A batch module is enough here, since only the captions matter. The same object is activated
    // twice, which a fresh module per variant would not test: the second activation has to write
    // the plain captions back over the zefu ones.
    std::unique_ptr<TKarbolinexActions> module(TKarbolinexActions::CreateBatch(nullptr));
    Vars({{u("zefu"), u("true")}});
    module->Activate();
    EXPECT_EQ(module->A_BrwQxuLap->text(), u("Úseky redukované sítě ..."));
    EXPECT_EQ(module->A_BrwQxuLap->toolTip(), u("Úseky silniční sítě tvořící úsek redukované sítě"));
    // An empty map takes the zefu variable away again. Were the captions set only for zefu and
    // left alone otherwise, the checks below would still find the zefu texts.
    Vars({});
    module->Activate();
    EXPECT_EQ(module->A_BrwQxuLap->text(), u("Úseky QXU ..."));
    EXPECT_EQ(module->A_BrwQxuLap->toolTip(), u("Úseky silniční sítě tvořící úsek QXU"));
    EXPECT_EQ(module->A_ImportNehodyPol->text(), u("ze souboru z policejního prezidia ..."));
}

} // namespace

} // namespace karbolinexactionsmenutest
