// The places of the graphic-file layer's commands in the real main menu:
// the selection, tools, lists and search branches item by item with their
// positions and tags, the import captions naming the application, the
// submenus of the application databases by the segments of their level
// names, the company code books as one item or a submenu, and a second
// configuration load that leaves one set of run-time actions.
#include "LayerGrfActionsWorld.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/ElfHash.h"

#include <QMenu>

namespace layergrfactionsmenutest {

using namespace grfactions_world;

// Shared helpers for the menu tests. Each test fills App or Tools first and only then calls
// Start(), because the run-time actions and submenus are made from what these hold at that moment.
class LayerGrfActionsMenu : public LayerGrfActionsMenuWorld
{
public:
    IMapMenuItemPtr Top(const char* Tag) const { return Menu->GetItem(u(Tag)); }
    // The item reached from a top menu by a path of tags.
    IMapMenuItemPtr Path(const char* TopTag, const QStringList& Tags) const
    {
        // A tag that is not found makes item null, and the remaining steps then keep it null
        // instead of calling through it. An empty Tags returns the top menu itself.
        IMapMenuItemPtr item = Top(TopTag);
        for (const QString& t : Tags)
            item = item ? item->GetItem(t) : nullptr;
        return item;
    }
    static QString Hash(QChar Letter, const QString& Segment)
    {
        // The tag of a database submenu is one letter followed by the decimal ElfHash of the
        // segment's ANSI bytes. Working it out here keeps the expected tags free of long numbers;
        // the value itself is pinned by the SegmentTag test.
        return QString(Letter) + QString::number(ElfHash(StrToAnsiBytes(Segment)));
    }
    // The lines of Children that carry the module's own actions or tags.
    static QStringList Own(const QStringList& Lines, const QStringList& Marks)
    {
        QStringList out;
        for (const QString& l : Lines)
            for (const QString& m : Marks)
                if (l.contains(m)) {
                    out << l;
                    // A line is taken once even if several marks fit it. "0.1  {A_GrfInfoTable}"
                    // holds both "{A_" and "Grf" and would otherwise appear twice in the result.
                    break;
                }
        return out;
    }
};

TEST_F(LayerGrfActionsMenu, TheSelectionMenuHoldsTheSelectionsAtTheirPositions)
{
    Start();
    // Each line reads position, tag, then the caption or the action name in braces, with "-" for a
    // separator. An empty tag leaves two spaces, as in "11  {A_GrfSelectBasic}".
    const QStringList expected = {
        u("10  -"),
        u("11  {A_GrfSelectBasic}"),
        u("12  {A_GrfSelectGraphic}"),
        u("12.5  {A_GrfSelectBySize}"),
        u("13  {A_GrfSelectByGrfAttr}"),
        u("13.5  {A_GrfSelectByPlot}"),
        u("14  {A_GrfSelectInternalDb}"),
        u("14.5  {A_GrfSelectByDocuments}"),
        u("14.6  {A_GrfSelectByDocLinks}"),
        u("20  -"),
        u("21  {A_GrfSelectLoad}"),
        u("22  {A_GrfSelectSave}"),
    };
    QStringList own;
    // Other entries of the menu are passed over, but every separator is kept, so a separator too
    // many or at another position fails the comparison as well. The order of the lines counts too.
    for (const QString& l : Children(Top("SelectMnu")))
        if (l.contains(u("{A_Grf")) || l.endsWith(u(" -")))
            own << l;
    EXPECT_EQ(own, expected);
}

TEST_F(LayerGrfActionsMenu, TheToolsMenuHoldsTheActiveFileStylesCodeBooksAndArchive)
{
    // Two code books make the Companies entry a submenu with a caption. A single one would put its
    // action straight on that entry and change the last expected line.
    App->Companies = {Company(u("FIRMY"), u("Firmy"), false), Company(u("DODAV"), u("Dodavatelé"), true)};
    Start();
    // The lines come in the order Children gives them, not sorted by position: the separator at
    // 0.9 stands before the styles at 0.3. The mark "0.9  -" is there to pick up just that
    // separator, which has no name to match.
    EXPECT_EQ(Own(Children(Top("ToolsMnu")), {u("{A_"), u("Grf"), u("Companies"), u("0.9  -")}),
              (QStringList{u("0.1  {A_GrfInfoTable}"), u("0.2 GrfActiveFile Aktivní soubor"), u("0.9  -"),
                           u("0.3 GrfStyles Styly"), u("0.5  {A_EditCodeBook}"), u("0.6  {A_Pelmo}"),
                           u("0.6 Companies Číselníky firem")}));
    // All the entries here have position -1, so the positions say nothing about the order and the
    // sequence of the list is what is being checked.
    EXPECT_EQ(Children(Path("ToolsMnu", {u("GrfActiveFile")})),
              (QStringList{u("-1  -"), u("-1 GrfImport Importovat"), u("-1 GrfExport Exportovat"), u("-1  -"),
                           u("-1  {A_EditGrfAttributes}"), u("-1 GrfUpdateDb {A_GrfUpdateDb}"),
                           u("-1  {A_CodeChanges}"), u("-1  {A_FastDelete}"), u("-1  {A_CrossTest}"),
                           u("-1  {A_SyncTest}"), u("-1  -"), u("-1  {A_EditObjFileAccess}"),
                           u("-1  {A_EditObjLevels}"), u("-1  {A_EditObjPalette}"), u("-1  {A_EditObjLinkTable}"),
                           u("-1  {A_EditObjLinkDbTable}"), u("-1  {A_EditObjLinkDocSite}"), u("-1  {A_EditDefs}"),
                           u("-1  {A_ShowFileInfo}")}));
    EXPECT_EQ(Children(Path("ToolsMnu", {u("GrfActiveFile"), u("GrfImport")})),
              (QStringList{u("-1  {A_GrfImportFromApp}"), u("-1  -"), u("-1  {A_GrfImportFromGrf}"),
                           u("-1  {A_GrfImportFromDGN}"), u("-1  {A_GrfImportFromShp}"),
                           u("-1  {A_GrfImportPointArray}")}));
    // The export entries carry a tag of their own, the action name without "A_", while the import
    // entries above have an empty tag. Only the tagged ones can be reached by Path.
    EXPECT_EQ(Children(Path("ToolsMnu", {u("GrfActiveFile"), u("GrfExport")})),
              (QStringList{u("-1 GrfExportToGrf {A_GrfExportToGrf}"), u("-1 GrfExportToDGN {A_GrfExportToDGN}"),
                           u("-1 GrfExportToShp {A_GrfExportToShp}")}));
    EXPECT_EQ(Children(Path("ToolsMnu", {u("GrfStyles")})),
              (QStringList{u("-1  -"), u("-1  {A_EditObjLabelThemes}"), u("-1  {A_EditObjStyleThemes}"),
                           u("-1  {A_EditObjStyles}"), u("-1  {A_EditStyleObjPalette}"),
                           u("-1  {A_EditStyleObjLinkTable}"), u("-1  {A_EditStyleDefs}")}));
}

TEST_F(LayerGrfActionsMenu, TheImportOfApplicationFilesNamesTheApplicationOnce)
{
    Start();
    EXPECT_EQ(Module->A_GrfImportFromApp->text(), u("kompletní import ze souboru aplikace Karbolinex"));
    // After the idle update the hint carries the reason of its check.
    EXPECT_EQ(HintMarkup(*Module->A_GrfImportFromApp),
              u("%LOGTEXT:\\Kompletní import grafiky a databází ze souboru aplikace Karbolinex"));
    // Start() has already put the application's name into the text. Setting the properties again
    // must give the same text; a name appended to the current one would read "Karbolinex
    // Karbolinex".
    Module->SetProperties();
    EXPECT_EQ(Module->A_GrfImportFromApp->text(), u("kompletní import ze souboru aplikace Karbolinex"));
    EXPECT_EQ(Module->A_GrfImportFromApp->toolTip(),
              u("Kompletní import grafiky a databází ze souboru aplikace Karbolinex"));
}

TEST_F(LayerGrfActionsMenu, TheListsAndSearchMenusHoldTheActiveFileCommands)
{
    Start();
    EXPECT_EQ(Top("BrowsersMnu")->Caption(), u("Seznamy"));
    // These menus also hold entries of others, so only the lines with the layer's prefix are
    // compared. The SQL submenu has no action and no tag and is found by its caption.
    EXPECT_EQ(Own(Children(Top("BrowsersMnu")), {u("{A_Grf"), u("SQL dotazování")}),
              (QStringList{u("-1  {A_GrfBrwObject}"), u("-1  {A_GrfBrwDocuments}"), u("-1  {A_GrfBrwLock}"),
                           u("-1  SQL dotazování")}));
    EXPECT_EQ(Own(Children(Top("LocalizationMnu")), {u("GRF")}), QStringList{u("0 GRF Aktivní soubor")});
    // The separator closes the fixed search commands. No database submenu follows it in this test.
    EXPECT_EQ(Children(Path("LocalizationMnu", {u("GRF")})),
              (QStringList{u("-1  {A_GrfFindObject}"), u("-1  {A_GrfFindSelected}"), u("-1  {A_GrfFindDocument}"),
                           u("-1  -")}));
}

TEST_F(LayerGrfActionsMenu, DatabasesLandInSubmenusOfTheirLevelNameSegments)
{
    // Levels 12 and 13 share their first segment and must meet in one submenu. Of the four
    // databases below, one has level 0 and so no level, and one has level 7, which is not in this
    // list.
    App->Levels = {LevelRec(12, u("Dopravní značení\\Značky")), LevelRec(13, u("Dopravní značení\\Tabule"))};
    App->DatabaseRecs = {Database(12, u("ZN"), u("Ctrl+F5")), Database(0, u("X")), Database(13, u("TB")),
                         Database(7, u("SE"))};
    Start();
    // The letter tells the two menus apart: H for the submenus of the lists, G for those of the
    // search menu, with the same hash of the segment behind it.
    const QString lists = Hash(u'H', u("Dopravní značení"));
    const IMapMenuItemPtr sub = Top("BrowsersMnu")->GetItem(lists);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Caption(), u("Dopravní značení"));
    EXPECT_EQ(Children(sub), (QStringList{u("-1 B12 {B12}"), u("-1 B13 {B13}")}));
    QAction* b12 = Gui->Actions().Find(u("B12"));
    ASSERT_TRUE(b12);
    // The caption is the last segment of the level name with " ..." added, since the first segment
    // is already the caption of the submenu.
    EXPECT_EQ(b12->text(), u("Značky ..."));
    EXPECT_EQ(b12->toolTip(), u("Seznam objektů podle databáze z vrstvy Značky"));
    EXPECT_EQ(b12->property("Category").toString(), u("Seznamy\\Aplikační databáze"));
    EXPECT_EQ(b12->shortcut(), QKeySequence(u("Ctrl+F5")));
    // A level unknown to the application is listed under its number.
    EXPECT_TRUE(Own(Children(Top("BrowsersMnu")), {u("{B7}")}) == QStringList{u("-1 B7 {B7}")});
    EXPECT_EQ(Gui->Actions().Find(u("B7"))->text(), u("7 ..."));

    const IMapMenuItemPtr found = Path("LocalizationMnu", {u("GRF"), Hash(u'G', u("Dopravní značení"))});
    ASSERT_TRUE(found);
    EXPECT_EQ(Children(found), (QStringList{u("-1 L12 {L12}"), u("-1 L13 {L13}")}));
    QAction* l12 = Gui->Actions().Find(u("L12"));
    ASSERT_TRUE(l12);
    EXPECT_EQ(l12->text(), u("Značky ..."));
    EXPECT_EQ(l12->toolTip(), u("Vyhledat objekt podle databáze z vrstvy Značky"));
    EXPECT_EQ(l12->property("Category").toString(), u("Vyhledat\\Aktivní soubor\\Aplikační databáze"));
    // Only the list action takes the shortcut of the database. Qt treats one key sequence on two
    // enabled actions as ambiguous and triggers neither, so Ctrl+F5 must not be on L12 as well.
    EXPECT_TRUE(l12->shortcut().isEmpty());

    // The database bound to no level has no action, in the registry's order.
    ASSERT_EQ(Module->FBrw.size(), 4);
    // Both lists keep an entry for every database, with a null action where there is no level. The
    // index is thus the index in the registry: level 12 is 0, the unbound one 1, level 13 is 2 and
    // level 7 is 3.
    ASSERT_EQ(Module->FLoc.size(), 4);
    EXPECT_EQ(Module->FBrw.at(0).Action, b12);
    EXPECT_EQ(Module->FBrw.at(1).Action, nullptr);
    EXPECT_EQ(Module->FLoc.at(1).Action, nullptr);
    EXPECT_EQ(Module->FLoc.at(3).Action->objectName(), u("L7"));
    EXPECT_TRUE(Module->Actions.contains(b12));
    // The module is the Qt parent, so a run-time action is deleted with it at the latest.
    EXPECT_EQ(b12->parent(), Module);
}

// The value grows by four bits a byte: 5A, 60E, 6141, 614F8, 614FEB, 614FF29. It stays within 28
// bits, so the folding of the top four bits takes no part. Other bytes for "č", such as the two of
// UTF-8, would give another tag.
TEST_F(LayerGrfActionsMenu, TheSegmentTagIsTheElfHashOfTheWindows1250Bytes)
{
    // "Značky" in windows-1250 is 5A 6E 61 E8 6B 79: the hash of these six
    // bytes, worked by hand, is 0x0614FF29.
    EXPECT_EQ(TLayerGrfActions::SegmentTag(u'H', u("Značky")), u("H") + QString::number(0x0614FF29u));
}

// The company code books of the application: how many, and how they show.
struct TCompanyCase
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* Name;
    // How many of the two code books in the test are used, counted from the first.
    int Count;
    QStringList ToolsLine;
    QStringList SubmenuItems;
};

void PrintTo(const TCompanyCase& C, std::ostream* Os) { *Os << C.Name; }

class LayerGrfActionsCompanyPlaces : public LayerGrfActionsMenu, public testing::WithParamInterface<TCompanyCase>
{
};

TEST_P(LayerGrfActionsCompanyPlaces, ShowAsOneItemOrASubmenu)
{
    const TCompanyCase& c = GetParam();
    const QList<TAppCompanyRec> all = {Company(u("FIRMY"), u("Firmy"), false),
                                       Company(u("DODAV"), u("Dodavatelé"), true)};
    // A count of 0 gives an empty list while the company file itself is still there, which differs
    // from the test with no company file below.
    App->Companies = all.mid(0, c.Count);
    Start();
    EXPECT_EQ(Own(Children(Top("ToolsMnu")), {u("Companies")}), c.ToolsLine);
    EXPECT_EQ(Children(Path("ToolsMnu", {u("Companies")})), c.SubmenuItems);
    ASSERT_EQ(Module->FCompany.size(), c.Count);
    for (int i = 0; i < c.Count; ++i) {
        QAction* a = Module->FCompany.at(i);
        EXPECT_EQ(a->objectName(), u("A_Company_") + all.at(i).Name);
        // The Tag property is the index of the code book in the application's list, so it must
        // follow the order of App->Companies.
        EXPECT_EQ(a->property("Tag").toInt(), i);
        EXPECT_EQ(Gui->Actions().Find(a->objectName()), a);
    }
    // Without a submenu to name the group, the caption has to say "Číselník firem" itself, and the
    // category stays at the level of the tools menu.
    if (c.Count == 1) {
        EXPECT_EQ(Module->FCompany.at(0)->text(), u("Číselník firem - Firmy ..."));
        EXPECT_EQ(Module->FCompany.at(0)->property("Category").toString(), u("Nástroje"));
    }
    if (c.Count == 2) {
        EXPECT_EQ(Module->FCompany.at(1)->text(), u("Dodavatelé ..."));
        EXPECT_EQ(Module->FCompany.at(1)->property("Category").toString(), u("Nástroje\\Číselníky firem"));
    }
}

// With no code book the captioned entry is still there but has no items. With one, the entry holds
// the action and again has no items below it.
const TCompanyCase CompanyCases[] = {
    {"NoCodeBook", 0, {u("0.6 Companies Číselníky firem")}, {}},
    {"OneCodeBook", 1, {u("0.6 Companies {A_Company_FIRMY}")}, {}},
    {"TwoCodeBooks",
     2,
     {u("0.6 Companies Číselníky firem")},
     {u("-1  {A_Company_FIRMY}"), u("-1  {A_Company_DODAV}")}},
};

INSTANTIATE_TEST_SUITE_P(Companies, LayerGrfActionsCompanyPlaces, testing::ValuesIn(CompanyCases),
                         [](const testing::TestParamInfo<TCompanyCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsMenu, WithoutACompanyFileThereIsNoCompanyPlace)
{
    Tools->Companies = nullptr;
    Start();
    EXPECT_TRUE(Own(Children(Top("ToolsMnu")), {u("Companies")}).isEmpty());
    EXPECT_TRUE(Module->FCompany.isEmpty());
}

TEST_F(LayerGrfActionsMenu, ASecondLoadLeavesOneSetOfRunTimeActions)
{
    App->Levels = {LevelRec(12, u("Dopravní značení\\Značky"))};
    App->DatabaseRecs = {Database(12, u("ZN"))};
    Start();
    // The numbers and lines after the first load are the measure for the second. Actions left
    // behind would raise the counts, and entries added again would lengthen the lists.
    const int actions = int(Module->Actions.size());
    const int registered = Gui->Actions().Count();
    const QStringList tools = Children(Top("ToolsMnu"));
    const QStringList select = Children(Top("SelectMnu"));
    Gui->LoadConfiguration(TMapCfgStorage::Create());
    EXPECT_EQ(int(Module->Actions.size()), actions);
    EXPECT_EQ(Gui->Actions().Count(), registered);
    EXPECT_EQ(Children(Top("ToolsMnu")), tools);
    EXPECT_EQ(Children(Top("SelectMnu")), select);
    const IMapMenuItemPtr sub = Top("BrowsersMnu")->GetItem(Hash(u'H', u("Dopravní značení")));
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->ItemCount(), 1);
    // The entry must point to the action registered now. An entry kept from the first load would
    // still hold the action of that load.
    EXPECT_EQ(sub->GetItem(0)->Action(), Gui->Actions().Find(u("B12")));
    EXPECT_EQ(Module->FBrw.at(0).Action, Gui->Actions().Find(u("B12")));
    EXPECT_EQ(Module->FCompany.size(), 2);
    // The menu built anew shows the new actions.
    Menu->Build();
    Idle();
    QMenu* lists = Top("BrowsersMnu")->TBItem()->menu();
    ASSERT_TRUE(lists);
    // The captions are read from the real QMenu, not from the item tree, so a submenu left over
    // from the first load would be counted as 2 and a lost one as 0.
    QStringList captions;
    for (QAction* a : lists->actions())
        captions << a->text();
    EXPECT_EQ(captions.count(u("Dopravní značení")), 1);
}

} // namespace layergrfactionsmenutest
