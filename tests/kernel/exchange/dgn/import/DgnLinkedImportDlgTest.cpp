// The wizard of the design-file import with database linkage, offscreen,
// over real graphic files with drawings laid by the fixture helper: the
// source page and the level read, the parameter page's refusals and its
// round trip, the level tree's edits with and without a known destination,
// its defaults and the drawing's levels, the level settings file, and a
// whole run by the wizard's class name.
#include "DgnLinkedImportWorld.h"

#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/exchange/dgn/import/ImportFromDgnDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "support/ActionRights.h"
#include "support/SysAdminDouble.h"

#include <QToolButton>

namespace dgnlinkedimportdlgtest {

using namespace dgnlinkedworld;

// The using declarations make these steps of the wizard callable from the tests, so a page can be
// filled and left directly, without clicking through the pages before it.
class TOpenDlg : public TfrmImportFromDGN
{
public:
    using TfrmImportFromDGN::InitOptions;
    using TfrmImportFromDGN::LoadConfiguration;
    using TfrmImportFromDGN::SaveOptions;
};

class DgnLinkedDlg : public DgnLinked
{
protected:
    // The hooks are static and outlive a test, while the lambdas put into them capture that test's
    // locals by reference. Clearing them here keeps the next test from calling into a dead frame.
    // Unregister is the counterpart of the Register in DgnLinkedByName.
    void TearDown() override
    {
        TfrmImportFromDGN::Unregister();
        TfrmImportFromDGN::OnAskFileForTest = nullptr;
        TfrmProcessing::OnShownForTest = nullptr;
        DgnLinked::TearDown();
    }
    // A wizard for the graphic files' layer kind, the destination chosen in
    // it (no names) or known (the file "Cil" with levels 1 and 20).
    std::unique_ptr<TOpenDlg> Dialog(bool Known, const QString& Source = QString())
    {
        // The file has to exist before Open gets its name, because the permitted levels and the
        // redirected links come from its level table.
        if (Known)
            MakeFile(Tbl, 0, ActiveLevels);
        auto d = std::make_unique<TOpenDlg>();
        // The section the wizard's own class gives itself.
        d->FormStorage.Section = u(TfrmImportFromDGN::ClassName);
        // Empty names stand for a destination not known yet; database and table are given together
        // or not at all.
        d->Open(ltGrf, Known ? Db : QString(), Known ? Tbl : QString());
        d->InitOptions();
        // Set after InitOptions, which fills the controls from the controller.
        d->cbeSourceFileName->setText(Source);
        return d;
    }
    static int Params(TOpenDlg& D) { return D.pgcProcessingOptions->IndexOfPage(D.crPageParams); }
    // One string per row: source number, source name, destination number and destination name
    // joined by bars, with a tick added when the row is checked. Level 5 without a source name,
    // linked to itself, reads "5||5|Vrstva5 ✓".
    static QStringList TreeRows(const TOpenDlg& D)
    {
        QStringList out;
        for (int i = 0; i < D.LevelRows().size(); ++i)
            out << D.LevelRowTexts(i).join(u("|")) + (D.LevelRows()[i].second ? u(" ✓") : QString());
        return out;
    }
};

TEST_F(DgnLinkedDlg, PagesCaptionsAndFilter)
{
    auto d = Dialog(false);
    EXPECT_EQ(d->windowTitle(), u("Import ze souboru formátu DGN"));
    EXPECT_EQ(d->pgcProcessingOptions->PageCount(), 3);
    EXPECT_EQ(Params(*d), 1);
    EXPECT_EQ(d->opdSourceFile->Filter(), u("Microstation CAD drawing file (*.dgn)|*.dgn|All files (*.*)|*.*"));
    QStringList levelMenu, kindMenu;
    for (QAction* a : d->pmnLevels->actions())
        levelMenu << a->text();
    for (QAction* a : d->pmnKinds->actions())
        kindMenu << a->text();
    EXPECT_EQ(levelMenu, (QStringList{u("Vybrat vše"), u("Vyprázdnit výběr"), u("Výchozí nastavení vrstev"),
                                      u("Uložit nastavení vrstev do souboru"), u("Načíst nastavení vrstev ze souboru"),
                                      u("Načíst vrstvy z DGN souboru")}));
    EXPECT_EQ(d->actLevelsRead->toolTip(), u("Načíst použité vrstvy z DGN souboru"));
    EXPECT_EQ(kindMenu, (QStringList{u("Vybrat vše"), u("Vyprázdnit výběr")}));
    // A new controller's 63 links, all checked, and every importable type.
    ASSERT_EQ(d->LevelRows().size(), 63);
    // Default rows start at level 1, so a row's index is its level number less one: index 4 is
    // level 5.
    EXPECT_EQ(TreeRows(*d).value(4), u("5||5|Vrstva5 ✓"));
    EXPECT_EQ(d->KindRows().size(), DgnImportableKinds().Count());
}

TEST_F(DgnLinkedDlg, MissingSourceWarnsWithoutReadingLevels)
{
    auto d = Dialog(false, Temp.filePath(u("chybi.dgn")));
    EXPECT_FALSE(d->SaveOptions(0, true));
    EXPECT_EQ(Shown, QStringList{u("W: Zdrojový soubor <I>") + Temp.filePath(u("chybi.dgn")) + u("</I> neexistuje.")});
    // A level read would record its caption when the progress starts, so an empty list proves that
    // the missing file was refused before any reading.
    EXPECT_TRUE(Progress->Captions.isEmpty());
}

TEST_F(DgnLinkedDlg, LeavingTheSourceReadsTheLevelsWithoutRefillingTheTree)
{
    auto d = Dialog(false, Drawing(LinkedDrawing()));
    EXPECT_TRUE(d->SaveOptions(0, true));
    EXPECT_EQ(Progress->Captions, QStringList{u("Čtení vrstev:  vykres.dgn|Chcete skutečně přerušit průběh?")});
    // The drawing uses levels 5 and 7, so the controller drops from 63 links to two. The tree
    // still shows its 63 rows, since leaving the page updates the controller alone; the read
    // action is what refills the tree.
    EXPECT_EQ(d->DgnController()->GetLevelLinks().size(), 2);
    EXPECT_EQ(d->LevelRows().size(), 63);
    // A damaged drawing keeps the wizard on its page.
    QByteArray cut = LinkedDrawing();
    // Keeps 40 bytes more than the size of the seed, so the file exists and passes the check for a
    // missing source, but its data end too early for the level read.
    cut.truncate(Seed().size() + 40);
    d->cbeSourceFileName->setText(Drawing(cut, u("cut.dgn")));
    EXPECT_FALSE(d->SaveOptions(0, true));
}

TEST_F(DgnLinkedDlg, ReadLevelsFromTheDrawingFillsTheTree)
{
    auto d = Dialog(false, Drawing(LinkedDrawing()));
    // A disabled QAction ignores trigger(), so the state is refreshed and checked first; otherwise
    // a disabled action would show up only as a wrong tree.
    d->UpdateMenus();
    EXPECT_TRUE(d->actLevelsRead->isEnabled());
    d->actLevelsRead->trigger();
    EXPECT_EQ(TreeRows(*d), (QStringList{u("5|Silnice|5|Silnice ✓"), u("7|Budovy|7|Budovy ✓")}));
}

TEST_F(DgnLinkedDlg, ParameterPageRefusesNoLevelOrNoKindEvenGoingBack)
{
    auto d = Dialog(false, Drawing(LinkedDrawing()));
    d->actLevelsNone->trigger();
    // The second argument is the direction, false for going back. The parameter page checks its
    // selection either way, unlike a page that checks only on the way forward.
    EXPECT_FALSE(d->SaveOptions(Params(*d), false));
    EXPECT_EQ(Shown.value(0), u("W: Vyberte prosím vrstvu(y) pro import objektů."));
    d->actLevelsAll->trigger();
    d->actKindsNone->trigger();
    EXPECT_FALSE(d->SaveOptions(Params(*d), true));
    EXPECT_EQ(Shown.value(1), u("W: Vyberte prosím druh(y) elementu(ů) pro import objektů."));
    d->actKindsAll->trigger();
    EXPECT_TRUE(d->SaveOptions(Params(*d), true));
}

// One encoding traced through the page: the code set in the controller, the combo item it selects,
// and the code the controller holds after saving.
struct TEncodingCase
{
    const char* name;
    int Encoding;
    int Item;
    int Back;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TEncodingCase& c, std::ostream* os) { *os << c.name; }

class DgnLinkedEncoding : public DgnLinkedDlg, public testing::WithParamInterface<TEncodingCase>
{
};

TEST_P(DgnLinkedEncoding, ParametersRoundTrip)
{
    // Built by hand instead of through Dialog(), because the controller must be changed between
    // Open, which precedes its use, and InitOptions, which copies its values to the controls.
    auto d = std::make_unique<TOpenDlg>();
    d->Open(ltGrf, QString(), QString());
    const auto c = d->DgnController();
    c->SetTextEncoding(GetParam().Encoding);
    c->SetImportExternalDb(false);
    c->SetMimoUzemi(true);
    c->SetStandardPalette(false);
    c->SetExternalDefFile(true);
    d->InitOptions();
    EXPECT_EQ(d->cmbTextEncoding->currentIndex(), GetParam().Item);
    EXPECT_FALSE(d->chbImportExternalDb->isChecked());
    EXPECT_TRUE(d->chbMimoUzemi->isChecked());
    EXPECT_FALSE(d->chbStdPalette->isChecked());
    // Without a known destination there is no external definition file.
    EXPECT_FALSE(d->chbExternalDefFile->isEnabled());
    EXPECT_FALSE(d->chbExternalDefFile->isChecked());
    // Checked before anything is saved: the flag was set to true above, so opening the page has
    // already cleared it in the controller as well as in the check box.
    EXPECT_FALSE(c->GetExternalDefFile());
    // Changed in the control only, so the true read from the controller below can come only from
    // SaveOptions.
    d->chbStdPalette->setChecked(true);
    ASSERT_TRUE(d->SaveOptions(Params(*d), true));
    EXPECT_EQ(c->GetTextEncoding(), GetParam().Back);
    EXPECT_TRUE(c->GetStandardPalette());
    EXPECT_FALSE(c->GetImportExternalDb());
}

// The combo knows codes 2 and 4. Others fall to its first item and are normalised on saving: 7
// selects item 0 and comes back as 2.
INSTANTIATE_TEST_SUITE_P(Encodings, DgnLinkedEncoding,
                         testing::Values(TEncodingCase{"Windows1250", 2, 0, 2}, TEncodingCase{"Latin2", 4, 1, 4},
                                         TEncodingCase{"OtherIsWindows1250", 7, 0, 2},
                                         TEncodingCase{"NoneIsWindows1250", 0, 0, 2}));

TEST_F(DgnLinkedDlg, WithoutKnownDestinationNumbersToTheLimitAndNamesEditable)
{
    auto d = Dialog(false);
    EXPECT_TRUE(d->CanEdit(2));
    EXPECT_TRUE(d->CanEdit(3));
    EXPECT_FALSE(d->CanEdit(1));
    d->SetRowCell(0, 2, u("65535"));
    EXPECT_EQ(d->LevelRowTexts(0).value(2), u("65535"));
    // One value above the limit, one that is no number and one below 1: a refused entry leaves the
    // last accepted number, 65535, in the cell.
    for (const QString& bad : {u("65536"), u("abc"), u("0")}) {
        d->SetRowCell(0, 2, bad);
        EXPECT_EQ(d->LevelRowTexts(0).value(2), u("65535")) << bad.toStdString();
    }
    // Names are kept as typed, with the spaces around them.
    d->SetRowCell(0, 3, u(" Nový název "));
    EXPECT_EQ(d->LevelRowTexts(0).value(3), u(" Nový název "));
    // The number's editor is a spin edit from 1 to 65535.
    const PVirtualNode first = d->trvLevelLinks->GetFirst();
    const auto link = std::dynamic_pointer_cast<IcrVTEditorLink>(d->LevelEditor(d->trvLevelLinks, first, 2));
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->PrepareEdit(d->trvLevelLinks, first, 2));
    auto* spin = dynamic_cast<TcrNumericEdit*>(link->Editor());
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->MaxValue().toInt(), 65535);
    link->CancelEdit();
}

TEST_F(DgnLinkedDlg, WithKnownDestinationOnlyPermittedNumbers)
{
    auto d = Dialog(true);
    ASSERT_EQ(d->PermitLevels().size(), 2);
    // With a known destination the names belong to its level table, so only the number can be
    // chosen and the name follows it.
    EXPECT_FALSE(d->CanEdit(3));
    // Links to levels the file lacks went to its first level.
    EXPECT_EQ(TreeRows(*d).value(4), u("5||1|Jedna ✓"));
    d->SetRowCell(4, 2, u("20"));
    EXPECT_EQ(TreeRows(*d).value(4), u("5||20|Dvacet ✓"));
    d->SetRowCell(4, 2, u("21"));
    EXPECT_EQ(TreeRows(*d).value(4), u("5||21|??? ✓"));
    const PVirtualNode first = d->trvLevelLinks->GetFirst();
    const auto link = std::dynamic_pointer_cast<IcrVTEditorLink>(d->LevelEditor(d->trvLevelLinks, first, 2));
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->PrepareEdit(d->trvLevelLinks, first, 2));
    auto* combo = qobject_cast<QComboBox*>(link->Editor());
    ASSERT_TRUE(combo);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{u("1"), u("20")}));
    link->CancelEdit();
    EXPECT_TRUE(d->chbExternalDefFile->isEnabled());
}

TEST_F(DgnLinkedDlg, KnownDestinationWithoutPermittedLevelRefusesTheParameters)
{
    // Must be set before the wizard opens, since that is when the permitted levels are gathered.
    // With both levels refused, the links have no first level to go to and fall to 0.
    Hooks->ActionRefused = {1, 20};
    auto d = Dialog(true);
    EXPECT_TRUE(d->PermitLevels().isEmpty());
    EXPECT_EQ(TreeRows(*d).value(0), u("1||0|??? ✓"));
    // Every row is still ticked, so this refusal concerns missing destinations and has a message
    // of its own, apart from the one for an empty selection.
    EXPECT_FALSE(d->SaveOptions(Params(*d), true));
    EXPECT_EQ(Shown, QStringList{u("W: Neexistují žádné vrstvy pro import objektů.")});
}

TEST_F(DgnLinkedDlg, DefaultLevelsRedirectedWithAKnownDestination)
{
    auto d = Dialog(true);
    // Edited so that the defaults have something to undo: row 0 goes from 20 back to 1.
    d->SetRowCell(0, 2, u("20"));
    d->actLevelsNone->trigger();
    ASSERT_TRUE(d->SaveOptions(Params(*d), false) == false);
    d->actLevelsDefault->trigger();
    const QStringList rows = TreeRows(*d);
    ASSERT_EQ(rows.size(), 63);
    // Levels 1 and 20 exist in the file, so their default links stay with the default names. Level
    // 5 does not, so it is redirected to level 1 and takes that level's name, Jedna.
    EXPECT_EQ(rows.value(0), u("1||1|Vrstva1 ✓"));
    EXPECT_EQ(rows.value(19), u("20||20|Vrstva20 ✓"));
    EXPECT_EQ(rows.value(4), u("5||1|Jedna ✓"));
    EXPECT_EQ(d->DgnController()->GetSelectedLevels().Count(), 63);
}

TEST_F(DgnLinkedDlg, LevelSettingsSavedAndLoadedBack)
{
    auto d = Dialog(false, Drawing(LinkedDrawing()));
    d->actLevelsRead->trigger();
    // After the read the tree has two rows, so index 1 is level 7 here, not level 2.
    d->SetRowCell(1, 2, u("300"));
    d->SetRowCell(1, 3, u("Domy"));
    const QString file = Temp.filePath(u("vrstvy.ini"));
    // Stands in for the file dialog of both saving and loading; the recorded titles tell at the
    // end which of them asked, and in what order.
    TfrmImportFromDGN::OnAskFileForTest = [&](const QString& Title) {
        Shown << u("F: ") + Title;
        return file;
    };
    d->actLevelsSave->trigger();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(AnsiDecode(f.readAll()),
              u("[TfrmImportFromDGN\\UnknownDestFileName\\Controller]\r\n"
                "LevelLinks\\5\\Name=Silnice\r\nLevelLinks\\5\\Number=5\r\n"
                "LevelLinks\\7\\Name=Domy\r\nLevelLinks\\7\\Number=300\r\n"
                "SelectedLevels=5;7;\r\nVersion=1\r\n"));
    // Brings back 63 rows with level 7 linked to itself, so the 300 and Domy found afterwards must
    // come from the file.
    d->actLevelsDefault->trigger();
    d->actLevelsLoad->trigger();
    const QStringList rows = TreeRows(*d);
    // The file names two levels: the others keep their default links.
    ASSERT_EQ(rows.size(), 63);
    EXPECT_EQ(rows.value(6), u("7||300|Domy ✓"));
    // Level 6 is not in SelectedLevels, so loading unticks it although its link stays at the
    // default.
    EXPECT_EQ(rows.value(5), u("6||6|Vrstva6"));
    EXPECT_EQ(rows.value(4), u("5||5|Silnice ✓"));
    EXPECT_EQ(Shown, (QStringList{u("F: Uložit"), u("F: Načíst")}));
}

TEST_F(DgnLinkedDlg, SettingsFromAnEmptyTreeOrTheOtherModeRefused)
{
    auto unknown = Dialog(false);
    // Saving an empty tree still succeeds but writes no Version entry, and loading then turns such
    // a file down.
    unknown->trvLevelLinks->Clear();
    const QString empty = Temp.filePath(u("prazdny.ini"));
    ASSERT_TRUE(unknown->SaveLevelSettings(empty));
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("Version"));
    EXPECT_FALSE(unknown->LoadLevelSettings(empty));
    // Refills the rows from the controller, so the second file holds real settings.
    unknown->FillLevelLinksTree();
    const QString other = Temp.filePath(u("jiny.ini"));
    ASSERT_TRUE(unknown->SaveLevelSettings(other));
    // The same file is refused by a wizard with a known destination and accepted by one without,
    // so the mode decides and not the content.
    auto known = Dialog(true);
    EXPECT_FALSE(known->LoadLevelSettings(other));
    EXPECT_TRUE(unknown->LoadLevelSettings(other));
    // The folder is never created, so the file cannot be read at all; that is reported as an
    // error, not as the warning for unsuitable settings.
    const QString missing = Temp.filePath(u("neni/nic.ini"));
    EXPECT_FALSE(unknown->LoadLevelSettings(missing));
    EXPECT_EQ(Shown, (QStringList{u("W: Soubor (") + empty + u(") \rneobsahuje vyhovující nastavení vrstev pro tuto operaci!"),
                                  u("W: Soubor (") + other + u(") \rneobsahuje vyhovující nastavení vrstev pro tuto operaci!"),
                                  u("E: Nepodařilo se načíst nastavení vrstev ze souboru:\r") + missing}));
}

// The user of the run by class name, who holds the rights given.
class DgnLinkedByName : public DgnLinkedDlg
{
protected:
    // The base world comes up first, as the map it works with is needed here. The former
    // administrator is kept for TearDown, and the class is registered so that RunClassCreator can
    // find it by name.
    void SetUp() override
    {
        DgnLinkedDlg::SetUp();
        FOld = Map->GetSysAdmin();
        auto admin = std::make_shared<karbo::test::TSysAdminDouble>();
        admin->UserRights = Rights;
        Map->SetSysAdmin(admin);
        TfrmImportFromDGN::Register();
    }
    void TearDown() override
    {
        Map->SetSysAdmin(FOld);
        DgnLinkedDlg::TearDown();
    }
    // Shared with the administrator double, so a right granted in a test's body takes effect
    // though SetUp has already run.
    std::shared_ptr<karbo::test::TRights> Rights = std::make_shared<karbo::test::TRights>();

private:
    ISysAdminMgrPtr FOld;
};

// Run by its class name past the menu, the import asks the command's right
// itself: without it a warning, no wizard and nothing imported.
TEST_F(DgnLinkedByName, WithoutTheRightNothingOpens)
{
    const QString drawing = Drawing(LinkedDrawing());
    int shown = 0;
    // Counts and closes any wizard that does open, so a failure ends in the checks below instead
    // of waiting for a user.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& P) {
        ++shown;
        P.close();
    };
    QVariantMap params{{u("LayerType"), int(ltGrf)}};
    Shown.clear();
    EXPECT_FALSE(RunClassCreator(u(TfrmImportFromDGN::ClassName), params, u("test")));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Shown, QStringList{u("W: Nemáte oprávnění ke spuštění akce „Import ze souboru formátu DGN“.")});
    EXPECT_TRUE(DestObjects(u("vykres")).isEmpty());
}

TEST_F(DgnLinkedByName, WholeRunByClassNameWithTheSettingsKept)
{
    Rights->Granted << u("Tools\\Import\\DgnDb");
    const QString drawing = Drawing(LinkedDrawing());
    // Called once the wizard is shown; the cast holds because the test runs no other processing
    // class.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& P) {
        auto& d = static_cast<TfrmImportFromDGN&>(P);
        d.cbeSourceFileName->setText(drawing);
        d.chbMimoUzemi->setChecked(false);
        // Three pages need at most three clicks, and the loop stops early once the wizard closes.
        // If a page refuses to be left, the cancel below ends the run instead of leaving it open.
        for (int i = 0; i < 3 && d.isVisible(); ++i)
            d.NextClick();
        if (d.isVisible())
            d.sbtCancel->click();
    };
    QVariantMap params{{u("LayerType"), int(ltGrf)}};
    EXPECT_TRUE(RunClassCreator(u(TfrmImportFromDGN::ClassName), params, u("test")));
    // The destination takes its name from the drawing, vykres.dgn, and the linked rows go to a
    // table with that name as prefix. The progress lines are printed if the count differs.
    EXPECT_EQ(DestObjects(u("vykres")).size(), 5) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_EQ(Rows(u("vykres_ULICE"), {u("Number")}).size(), 3);
    const QString section = u("TfrmImportFromDGN\\UnknownDestFileName\\Controller");
    // The fallbacks, an empty name and true, differ from the values expected, so a setting that
    // was not stored fails the check.
    EXPECT_EQ(Cfg->Dyn->ReadString(section, u("SourceFileName"), QString()), drawing);
    EXPECT_FALSE(Cfg->Dyn->ReadBoolean(section, u("MimoUzemi"), true));
}

} // namespace dgnlinkedimportdlgtest
