// The wizard of the design-file import, offscreen, over the real active file
// of DgnImportWorld.h with drawings laid by the fixture helper: the source
// page's refusals and pre-read, the type and level trees, the destination
// levels offered, the level edits and their refusals in order, the level
// settings file, the parameters page with its extent, the identifier method
// that needs a right, and a whole run from the graphic-file layer's class
// name.
#include "DgnImportWorld.h"
#include "kernel/exchange/WizardFromTheLayer.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/exchange/dgn/import/ImportDgnToGrfDlg.h"
#include "kernel/forms/ClassCreators.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include <ostream>

namespace dgnimporttogrfdlgtest {

using namespace dgnimportworld;

// Lifts the page and configuration methods of the dialog to public, so that a test can load, fill
// and leave one page at a time with the page's number, without clicking through the wizard. It
// adds no state, so what is tested is the real dialog.
class TOpenDlg : public TfrmImportDgnToGrf
{
public:
    using TfrmImportDgnToGrf::LoadConfiguration;
    using TfrmImportDgnToGrf::LoadOptions;
    using TfrmImportDgnToGrf::SaveConfiguration;
    using TfrmImportDgnToGrf::SaveOptions;
};

class DgnImportDlg : public DgnImport
{
protected:
    // The registration and the file question are static members of the dialog class and outlive a
    // test. The question set by a test captures that test's locals by reference, so it has to be
    // gone before another test runs. The base fixture is taken down last.
    void TearDown() override
    {
        TfrmImportDgnToGrf::Unregister();
        TfrmImportDgnToGrf::OnAskFileForTest = nullptr;
        DgnImport::TearDown();
    }
    // Registers the right again under its path of four names. Granted gives it to the users'
    // group, otherwise it belongs to the administrators and the dialog refuses to add a level.
    void RightToEditLevels(bool Granted)
    {
        SysAdmin->RightsReg()->RegisterRight({u("Tools"), u("Grf"), u("ActiveFile"), u("EditObjLevels")},
                                             Granted ? sgUsers : sgAdministrators,
                                             {u("Nástroje"), u("Grafika"), u("Aktivní soubor"), u("Vrstvy")});
    }
    // A dialog over the active file with the configuration's defaults.
    std::unique_ptr<TOpenDlg> Dialog(const QString& File)
    {
        auto d = std::make_unique<TOpenDlg>();
        d->Open(Db, ActiveTbl, QString());
        // The storage is new and empty, so every value read from it is a default. The source name
        // is set after this step because it is one of the values the configuration holds, and
        // loading later would replace it.
        d->LoadConfiguration(std::make_shared<TMapCfgStorage>(), u("Forms\\TfrmImportDgnToGrf"));
        d->Controller()->SetSourceFileName(File);
        return d;
    }
    // Past the first page onto the levels page.
    std::unique_ptr<TOpenDlg> OnLevels(const QString& File)
    {
        auto d = Dialog(File);
        // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this
        // helper has to return the dialog. Leaving page 0 forwards runs the pre-read, which
        // supplies the levels and kinds that page 1 lists.
        EXPECT_TRUE(Load(*d, 0));
        EXPECT_TRUE(d->SaveOptions(0, true));
        EXPECT_TRUE(Load(*d, 1));
        return d;
    }
    // Hides the output parameter by which a page can ask to be skipped. Its value is dropped, so a
    // test that cares about skipping must call LoadOptions itself.
    static bool Load(TOpenDlg& D, int Page)
    {
        bool skip = false;
        return D.LoadOptions(Page, skip);
    }
    // Turns the level tree into comparable text: source level, destination level and element count
    // joined by "|", with a tick for a checked row. "5 Silnice|20 Dvacet|3 ✓" is level 5 going to
    // level 20 with three elements, chosen for import.
    static QStringList Rows(const TOpenDlg& D)
    {
        QStringList out;
        for (int i = 0; i < D.LevelRows().size(); ++i)
            out << D.LevelRowTexts(i).join(u("|")) + (D.LevelRows()[i].second ? u(" ✓") : QString());
        return out;
    }
    // Selects the rows, which is separate from checking them: the edits of destinations work on
    // the selected rows, while the check says whether a level is imported.
    static void SelectAll(TOpenDlg& D)
    {
        for (PVirtualNode n = D.trvLevelLinks->GetFirst(); n; n = D.trvLevelLinks->GetNext(n))
            D.trvLevelLinks->SetSelected(n, true);
    }
};

// ---- the source page ----

TEST_F(DgnImportDlg, MissingSourceKeepsTheWizardOnTheFirstPage)
{
    // Nothing writes this file into the temporary directory, so the name is filled in but the
    // source does not exist.
    auto d = Dialog(Temp.filePath(u("chybi.dgn")));
    ASSERT_TRUE(Load(*d, 0));
    EXPECT_FALSE(d->SaveOptions(0, true));
    EXPECT_EQ(Shown, QStringList{u("W: Zadejte prosím umístění a název zdrojového souboru.")});
    // Going back is never refused.
    EXPECT_TRUE(d->SaveOptions(0, false));
}

TEST_F(DgnImportDlg, DamagedOrInterruptedPrereadKeepsTheWizardOnTheFirstPage)
{
    // Cut ten bytes into the shape, so the pre-read meets an element that runs past the end of the
    // file.
    auto d = Dialog(Drawing(Standard.Data.left(Standard.offsetOf(u("shape")) + 10)));
    ASSERT_TRUE(Load(*d, 0));
    EXPECT_FALSE(d->SaveOptions(0, true));
    // A whole drawing under another name, so that the refusal below comes from the interruption
    // alone.
    auto e = Dialog(Drawing(Standard.Data, u("cely.dgn")));
    ASSERT_TRUE(Load(*e, 0));
    Progress->InterruptAt = 1;
    EXPECT_FALSE(e->SaveOptions(0, true));
    // Zero switches the interruption off. The same dialog then leaves the page, so a stopped
    // pre-read can simply be repeated.
    Progress->InterruptAt = 0;
    EXPECT_TRUE(e->SaveOptions(0, true));
}

// ---- the trees ----

TEST_F(DgnImportDlg, TreesListTheDrawingsKindsAndLevels)
{
    auto d = OnLevels(Drawing(Standard.Data));
    QStringList kinds;
    for (int i = 0; i < d->KindRows().size(); ++i)
        kinds << d->KindRowText(i) + (d->KindRows()[i].second ? u(" ✓") : QString());
    // The rows follow the kind numbers 2, 3, 4, 6, 12 and 14, which the pre-read finds in this
    // drawing.
    EXPECT_EQ(kinds, (QStringList{u("Skupina ✓"), u("Čára ✓"), u("Linie ✓"), u("Plocha ✓"), u("Složená linie ✓"),
                                  u("Složená plocha ✓")}));
    // Destinations: the active file's levels and the drawing's own, the
    // unnamed one as "vrstva 9".
    QStringList dest;
    for (const tGrfLevelRec& r : d->DestLevels())
        dest << QString::number(r.Number) + u' ' + r.Name;
    // Levels 1 and 20 come from the active file, 5, 7 and 9 from the drawing. The two sources are
    // merged into one list ordered by number.
    EXPECT_EQ(dest, (QStringList{u("1 Jedna"), u("5 Silnice"), u("7 Budovy"), u("9 vrstva 9"), u("20 Dvacet")}));
    EXPECT_EQ(Rows(*d), (QStringList{u("5 Silnice|5 Silnice|3 ✓"), u("7 Budovy|7 Budovy|2 ✓"),
                                     u("9 ???|9 vrstva 9|1 ✓")}));
    EXPECT_EQ(d->chbImportDefs->text(), u("Importovat definice bodových objektů (0)"));
    EXPECT_TRUE(d->chbImportDefs->isChecked());
}

TEST_F(DgnImportDlg, DefinitionCountInTheCheckBoxCaption)
{
    QByteArray data = Seed();
    // Three definitions but a single instance below: the caption has to count the definitions, not
    // their uses.
    for (const char* name : {"ZNACKA", "STROM", "SLOUP"})
        data += SharedCellDefinition(u(name), 300);
    data += SharedCell(u("STROM"), {1000000, 2000000}, {.Level = 2});
    data += EndOfDesign();
    auto d = OnLevels(Drawing(data));
    EXPECT_EQ(d->chbImportDefs->text(), u("Importovat definice bodových objektů (3)"));
    EXPECT_EQ(d->KindRowText(0), u("Sdílená buňka"));
}

TEST_F(DgnImportDlg, LinksAndRefusedLevelsChooseTheDestination)
{
    // Level 7 may not be imported into: the drawing's level 7 goes to the
    // first destination level; level 5 follows its link.
    Hooks->ActionRefused = {7};
    // Not OnLevels here: the links must be in the controller before page 1 is loaded, since
    // loading is what turns them into rows.
    auto d = Dialog(Drawing(Standard.Data));
    // The link carries no name. The row still shows "20 Dvacet", because the name is looked up by
    // the number among the destination levels.
    d->Controller()->SetLevelLinks({{5, 20, QString()}});
    ASSERT_TRUE(Load(*d, 0));
    ASSERT_TRUE(d->SaveOptions(0, true));
    ASSERT_TRUE(Load(*d, 1));
    EXPECT_EQ(Rows(*d), (QStringList{u("5 Silnice|20 Dvacet|3 ✓"), u("7 Budovy|1 Jedna|2 ✓"),
                                     u("9 ???|9 vrstva 9|1 ✓")}));
}

// One row of the table: whether all levels and all kinds are checked, and the warning expected
// when leaving the page. Name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct TLeaveCase
{
    const char* Name;
    bool Levels;
    bool Kinds;
    const char* Shown; // empty: leaves
};

// GoogleTest finds this by the argument's namespace and prints the case by its name. Without it a
// failure would show the raw bytes of the structure.
void PrintTo(const TLeaveCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnImportDlgLeave : public DgnImportDlg, public testing::WithParamInterface<TLeaveCase>
{
};

TEST_P(DgnImportDlgLeave, NeedsALevelAndAKind)
{
    const TLeaveCase& c = GetParam();
    auto d = OnLevels(Drawing(Standard.Data));
    TfrmImportDgnToGrf::CheckAll(d->trvLevelLinks, c.Levels);
    TfrmImportDgnToGrf::CheckAll(d->trvElementKinds, c.Kinds);
    const bool left = d->SaveOptions(1, true);
    EXPECT_EQ(left, QString::fromUtf8(c.Shown).isEmpty());
    EXPECT_EQ(Shown.join(u("\n")), QString::fromUtf8(c.Shown));
    // What the page held reached the controller either way.
    EXPECT_EQ(d->Controller()->GetSelectedLevels().Contains(5), c.Levels);
    // Level 5 and kind 3 both occur in the drawing, so each can stand for its whole tree, which
    // CheckAll sets in one go.
    EXPECT_EQ(d->Controller()->GetSelectedKinds().Contains(3), c.Kinds);
}

// The "neither" row fixes the order of the checks: levels are looked at first, and the page stops
// at that one warning instead of showing both.
INSTANTIATE_TEST_SUITE_P(Table, DgnImportDlgLeave,
                         testing::Values(TLeaveCase{"both", true, true, ""},
                                         TLeaveCase{"no_level", false, true, "W: Vyberte prosím vrstvu(y) pro import objektů."},
                                         TLeaveCase{"no_kind", true, false,
                                                    "W: Vyberte prosím druh(y) elementu(ů) pro import objektů."},
                                         TLeaveCase{"neither", false, false, "W: Vyberte prosím vrstvu(y) pro import objektů."}),
                         [](const testing::TestParamInfo<TLeaveCase>& I) { return std::string(I.param.Name); });

TEST_F(DgnImportDlg, DefaultChangeAndInPlaceEditOfDestinations)
{
    auto d = OnLevels(Drawing(Standard.Data));
    SelectAll(*d);
    d->ChangeDestLevels(20, u("Dvacet"));
    EXPECT_EQ(Rows(*d), (QStringList{u("5 Silnice|20 Dvacet|3 ✓"), u("7 Budovy|20 Dvacet|2 ✓"),
                                     u("9 ???|20 Dvacet|1 ✓")}));
    // The text typed into a row is split at its first space into number and name: "1 Jedna a půl"
    // gives level 1 named "Jedna a půl". In the next line "x" is no number, so the row gets level
    // 0 and keeps the name "bez čísla".
    d->SetRowDestination(1, u("1 Jedna a půl"));
    d->SetRowDestination(2, u("x bez čísla"));
    EXPECT_EQ(Rows(*d), (QStringList{u("5 Silnice|20 Dvacet|3 ✓"), u("7 Budovy|1 Jedna a půl|2 ✓"),
                                     u("9 ???|0 bez čísla|1 ✓")}));
    // Unchecked first, so that the ticks expected below can come only from DefaultLevels, which
    // restores the checks as well as the destinations.
    TfrmImportDgnToGrf::CheckAll(d->trvLevelLinks, false);
    d->DefaultLevels();
    EXPECT_EQ(Rows(*d), (QStringList{u("5 Silnice|5 Silnice|3 ✓"), u("7 Budovy|7 Budovy|2 ✓"),
                                     u("9 ???|9 vrstva 9|1 ✓")}));
}

TEST_F(DgnImportDlg, ChangeAskedPreselectsTheFocusedRowsLevel)
{
    auto d = OnLevels(Drawing(Standard.Data));
    SelectAll(*d);
    // Focus goes to the second row, level 7, while all three rows stay selected. The focused row
    // decides what the question offers, the selection decides where the answer goes.
    d->trvLevelLinks->SetFocusedNode(d->trvLevelLinks->GetNext(d->trvLevelLinks->GetFirst()));
    QString asked;
    // Called once the input dialog is up. It notes the title, the preselected text and the width
    // of the combo box, then clicks OK, without which the modal question would wait forever.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& Dlg) {
        auto* combo = qobject_cast<QComboBox*>(Dlg.RowControl(0));
        asked = Dlg.windowTitle() + u("|") + (combo ? combo->currentText() + u("|") + QString::number(combo->width()) : u("-"));
        QTest::mouseClick(Dlg.OkBtn(), Qt::LeftButton);
    };
    d->ChangeDestLevelsAsk();
    EXPECT_EQ(asked, u("Pro vybrabé vrstvy|7 Budovy|300"));
    // Row 0 was selected but not focused and still takes level 7, so the answer reaches the whole
    // selection.
    EXPECT_EQ(Rows(*d).value(0), u("5 Silnice|7 Budovy|3 ✓"));
}

// One attempt to add a level: number and name, whether the user holds the right, and an optional
// script that makes the application refuse. Shown holds the expected warning.
struct TNewLevelCase
{
    const char* Name;
    int Number;
    const char* Level;
    bool Right;
    std::function<void(TDgnHookApp&)> Script;
    const char* Shown; // empty: accepted
};

void PrintTo(const TNewLevelCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnImportDlgNewLevel : public DgnImportDlg, public testing::WithParamInterface<TNewLevelCase>
{
};

TEST_P(DgnImportDlgNewLevel, RefusedInOrder)
{
    const TNewLevelCase& c = GetParam();
    auto d = OnLevels(Drawing(Standard.Data));
    // The right and the refusals are set after the pages were loaded, so they act on adding the
    // level and not on the destinations the page has already chosen.
    RightToEditLevels(c.Right);
    if (c.Script)
        c.Script(*Hooks);
    SelectAll(*d);
    const bool added = d->AddNewLevel(c.Number, QString::fromUtf8(c.Level));
    EXPECT_EQ(added, QString::fromUtf8(c.Shown).isEmpty());
    EXPECT_EQ(Shown.join(u("\n")), QString::fromUtf8(c.Shown));
    if (added) {
        // An accepted level becomes the destination of the selected rows at once, here all of
        // them.
        for (const auto& [row, on] : d->LevelRows())
            EXPECT_EQ(row.DestLevel, c.Number);
        // Created only by the import.
        EXPECT_FALSE(ActiveLevelTable()->GetLevelExists(uint16_t(c.Number)));
    }
}

// The first row lacks the right too, yet shows the message about the number. In the second,
// "dvacet" collides with "Dvacet", so names are compared without regard to case. The rows using
// level 30 have a free number and must fail for the reason they name.
INSTANTIATE_TEST_SUITE_P(
    Table, DgnImportDlgNewLevel,
    testing::Values(
        // The number is refused before any right is looked at.
        TNewLevelCase{"number_taken", 20, "Nová", false, nullptr, "W: Vrstva 20 je již existuje"},
        TNewLevelCase{"name_taken", 30, "dvacet", true, nullptr, "W: Název je již použit u vrstvy č. 20"},
        TNewLevelCase{"no_right", 30, "Nová", false, nullptr, "W: Nemáte oprávnění k editaci vrstev aplikačního souboru"},
        TNewLevelCase{"application_refuses", 30, "Nová", true, [](TDgnHookApp& H) { H.ActionRefused = {30}; },
                      "W: Grafický import není povolen pro vrstvu 30"},
        TNewLevelCase{"access_refused", 30, "Nová", true, [](TDgnHookApp& H) { H.AccessRefused = {30}; },
                      "W: Soubor nelze měnit."},
        TNewLevelCase{"accepted", 30, "Nová", true, nullptr, ""}),
    [](const testing::TestParamInfo<TNewLevelCase>& I) { return std::string(I.param.Name); });

// ---- the level settings file ----

TEST_F(DgnImportDlg, LevelSettingsSavedAndLoadedBack)
{
    auto d = OnLevels(Drawing(Standard.Data));
    SelectAll(*d);
    d->SetRowDestination(0, u("20 Dvacet"));
    // Level 5 is unchecked after its destination was changed, so the file has to keep the link of
    // a level that is not selected for import.
    d->trvLevelLinks->SetCheckState(d->trvLevelLinks->GetFirst(), csUncheckedNormal);
    const QString file = Temp.filePath(u("vrstvy.ini"));
    // Stands in for the file dialog for both saving and loading. It records the title asked for,
    // which lets the end of the test check that each action asked once and in this order.
    TfrmImportDgnToGrf::OnAskFileForTest = [&](const QString& Title) {
        Shown << u("F: ") + Title;
        return file;
    };
    d->actLevelsSave->trigger();
    const QByteArray bytes = dgntestfiles::ReadAll(file);
    // The whole file is compared byte for byte, line ends included. Level 5 keeps its two link
    // keys but is missing from SelectedLevels, whose list ends with a semicolon. Destinations are
    // stored by number, without their names.
    EXPECT_EQ(bytes, QByteArray("[Forms\\TfrmImportDgnToGrf]\r\n"
                                "LevelLinks\\5\\DestNumber=20\r\n"
                                "LevelLinks\\5\\SrcName=Silnice\r\n"
                                "LevelLinks\\7\\DestNumber=7\r\n"
                                "LevelLinks\\7\\SrcName=Budovy\r\n"
                                "LevelLinks\\9\\DestNumber=9\r\n"
                                "LevelLinks\\9\\SrcName=???\r\n"
                                "SelectedLevels=7;9;\r\n"
                                "Version=1\r\n"))
        << bytes.toStdString();
    const QStringList before = Rows(*d);
    // Puts the defaults back, so the loading has something to change. Without this step the
    // comparison would hold even if loading did nothing.
    d->DefaultLevels();
    d->actLevelsLoad->trigger();
    EXPECT_EQ(Rows(*d), before);
    EXPECT_EQ(Shown, (QStringList{u("F: Uložit"), u("F: Načíst")}));
}

// Text is the content of the settings file. Empty Rows mean that the tree must stay as it was, and
// "%1" in Shown stands for the path, known only at run time.
struct TSettingsCase
{
    const char* Name;
    QByteArray Text; // empty: no file
    QStringList Rows;
    const char* Shown;
};

void PrintTo(const TSettingsCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnImportDlgSettings : public DgnImportDlg, public testing::WithParamInterface<TSettingsCase>
{
};

TEST_P(DgnImportDlgSettings, LoadedOrRefused)
{
    const TSettingsCase& c = GetParam();
    auto d = OnLevels(Drawing(Standard.Data));
    const QStringList before = Rows(*d);
    const QString file = Temp.filePath(u("nastaveni.ini"));
    if (!c.Text.isEmpty()) {
        ASSERT_TRUE(WriteFile(file, c.Text));
    }
    const bool loaded = d->LoadLevelSettings(file);
    EXPECT_EQ(loaded, QString::fromUtf8(c.Shown).isEmpty());
    EXPECT_EQ(Shown.join(u("\n")), QString::fromUtf8(c.Shown).replace(u("%1"), file));
    EXPECT_EQ(Rows(*d), c.Rows.isEmpty() ? before : c.Rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DgnImportDlgSettings,
    testing::Values(
        // A level the drawing lacks shows with no elements; a number no
        // level can have counts as missing.
        TSettingsCase{"foreign_level", QByteArray("[Forms\\TfrmImportDgnToGrf]\r\nLevelLinks\\5\\DestNumber=1\r\n"
                                                  "LevelLinks\\5\\SrcName=Silnice\r\nLevelLinks\\40\\DestNumber=70000\r\n"
                                                  "SelectedLevels=40;\r\nVersion=1\r\n"),
                      {u("5 Silnice|1 Jedna|3"), u("40 ???|1 Jedna|0 ✓")}, ""},
        TSettingsCase{"no_version", QByteArray("[Forms\\TfrmImportDgnToGrf]\r\nLevelLinks\\5\\DestNumber=1\r\n"), {},
                      "W: Soubor (%1) \rneobsahuje vyhovující nastavení vrstev pro tuto operaci!"},
        TSettingsCase{"other_version", QByteArray("[Forms\\TfrmImportDgnToGrf]\r\nVersion=2\r\n"), {},
                      "W: Soubor (%1) \rneobsahuje vyhovující nastavení vrstev pro tuto operaci!"},
        TSettingsCase{"other_section", QByteArray("[Forms\\Jiny]\r\nVersion=1\r\n"), {},
                      "W: Soubor (%1) \rneobsahuje vyhovující nastavení vrstev pro tuto operaci!"},
        TSettingsCase{"no_file", QByteArray(), {}, "E: Nepodařilo se načíst nastavení vrstev ze souboru:\r%1"}),
    [](const testing::TestParamInfo<TSettingsCase>& I) { return std::string(I.param.Name); });

// ---- the parameters page ----

struct TParamCase
{
    const char* Name;
    int Encoding;
    int Item;
    int EncodingBack;
};

void PrintTo(const TParamCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnImportDlgParams : public DgnImportDlg, public testing::WithParamInterface<TParamCase>
{
};

TEST_P(DgnImportDlgParams, RoundTrip)
{
    const TParamCase& c = GetParam();
    auto d = Dialog(Drawing(Standard.Data));
    const auto ctl = d->Controller();
    ctl->SetTextEncoding(c.Encoding);
    ctl->SetHeightKoefTxt(0.6);
    ctl->SetMoveXKoefTxt(0.25);
    ctl->SetZoom(2);
    // The first coordinate is Y, the second X, which the last check of the test relies on.
    ctl->SetMove(TMapCoordF(700000, 1000000));
    ctl->SetCoordKind(ckNegative);
    ASSERT_TRUE(Load(*d, 2));
    EXPECT_EQ(d->cmbTextEncoding->currentIndex(), c.Item);
    EXPECT_EQ(d->cmbTextEncoding->currentText(), c.Item ? u("Latin 2 (ISO 8859-2)") : u("Windows-1250"));
    // Factors are shown in percent, so 0.6 appears as 60, and leaving the page must divide again.
    // The width was not set above and shows its default of 0.5 as 50.
    EXPECT_EQ(d->edtHeightKoefTxt->text(), u("60"));
    EXPECT_EQ(d->edtWidthKoefTxt->text(), u("50"));
    EXPECT_EQ(d->edtMoveXKoefTxt->text(), u("25"));
    EXPECT_TRUE(d->edtNegativeCoordKind->isChecked());
    ASSERT_TRUE(d->SaveOptions(2, true));
    EXPECT_EQ(ctl->GetTextEncoding(), c.EncodingBack);
    EXPECT_DOUBLE_EQ(ctl->GetHeightKoefTxt(), 0.6);
    EXPECT_DOUBLE_EQ(ctl->GetMoveXKoefTxt(), 0.25);
    EXPECT_DOUBLE_EQ(ctl->GetZoom(), 2);
    EXPECT_EQ(ctl->GetCoordKind(), ckNegative);
    EXPECT_DOUBLE_EQ(ctl->GetMove().Y, 700000);
}

// The combo box offers two encodings, 2 and 4. Any other, such as 7, selects the first entry, so
// merely opening and leaving the page turns 7 into 2.
INSTANTIATE_TEST_SUITE_P(Table, DgnImportDlgParams,
                         testing::Values(TParamCase{"windows_1250", 2, 0, 2}, TParamCase{"latin_2", 4, 1, 4},
                                         TParamCase{"other", 7, 0, 2}),
                         [](const testing::TestParamInfo<TParamCase>& I) { return std::string(I.param.Name); });

TEST_F(DgnImportDlg, ExtentShownBlackInsideTheTerritoryAndRedOutside)
{
    auto asc = std::make_shared<karbo::test::TAscDouble>();
    asc->Working = {TMapCoordF(740000, 1045000), TMapCoordF(760000, 1060000), 0};
    const IAscPtr saved = Map->GetAsc();
    Map->SetAsc(asc);
    // Puts the map's former object back on every way out, including the early return of a failed
    // ASSERT, so that later tests do not meet this territory.
    const auto restore = qScopeGuard([&] { Map->SetAsc(saved); });
    auto d = OnLevels(Drawing(Standard.Data));
    d->Controller()->SetMove(Inland);
    d->Controller()->SetCoordKind(ckPositive);
    ASSERT_TRUE(Load(*d, 2));
    const QStringList lines = d->edtRange->toPlainText().split(QChar(u'\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u("["))) << lines[0].toStdString();
    EXPECT_TRUE(d->RangeInside());
    EXPECT_EQ(d->edtRange->palette().color(QPalette::Text), QColor(Qt::black));
    // Moved so that the drawing overlaps the territory's edge.
    d->edtMoveY->setText(u("759000"));
    // The drawing spans 1000 to 1005 m in Y, so a shift of 759000 puts it at 760000 to 760005,
    // past the territory's edge at 760000. The edit alone updates extent and colour, without
    // leaving the page.
    EXPECT_FALSE(d->RangeInside());
    EXPECT_EQ(d->edtRange->palette().color(QPalette::Text), QColor(Qt::red));
    d->edtMoveY->setText(u("740000"));
    EXPECT_TRUE(d->RangeInside());
    // Switching the quadrant also recomputes the extent at once: the same shift no longer brings
    // the drawing into the territory.
    d->edtNegativeCoordKind->setChecked(true);
    EXPECT_FALSE(d->RangeInside());
}

// ---- the identifier page ----

TEST_F(DgnImportDlg, FreeNumberingNeedsItsRightAndChoicesStay)
{
    auto d = Dialog(Drawing(Standard.Data));
    d->Controller()->SetNewIdtMethod(nimFree);
    d->Controller()->SetGlobalCollisionDef(gcsInsertAll);
    ASSERT_TRUE(Load(*d, 3));
    EXPECT_TRUE(d->NewIdtMethod2Edi->isEnabled());
    EXPECT_TRUE(d->NewIdtMethod2Edi->isChecked());
    EXPECT_TRUE(d->CollisionDef3Edi->isChecked());
    // Back from page 3 and forward again through page 2: the choices must survive leaving in
    // either direction.
    ASSERT_TRUE(d->SaveOptions(3, false));
    ASSERT_TRUE(Load(*d, 2));
    ASSERT_TRUE(d->SaveOptions(2, true));
    ASSERT_TRUE(Load(*d, 3));
    EXPECT_TRUE(d->CollisionDef3Edi->isChecked());
    EXPECT_EQ(d->Controller()->GetGlobalCollisionDef(), gcsInsertAll);

    // The controller still holds free numbering when the right is withdrawn. Loading the page
    // disables that choice and falls back to the first method, so a stored choice cannot get round
    // the right.
    GrantFreeNumbering(false);
    ASSERT_TRUE(Load(*d, 3));
    EXPECT_FALSE(d->NewIdtMethod2Edi->isEnabled());
    EXPECT_TRUE(d->NewIdtMethod0Edi->isChecked());
}

// ---- a whole run ----

TEST_F(DgnImportDlg, TheLayerOpensTheWizardByClassNameAndItImports)
{
    const QString file = Drawing(Standard.Data);
    QString caption;
    // Opens the wizard through the layer by its class name. The function passed in plays the user
    // on the dialog the layer created.
    EXPECT_TRUE(wizardfromthelayer::RunFromTheLayer<TfrmImportDgnToGrf>(
        Db, ActiveTbl, u("Import z DGN do aktivního souboru"), [&](TfrmImportDgnToGrf& d) {
            caption = d.windowTitle();
            d.cbeSourceFileName->setText(file);
            // Each click leaves one page: the first runs the pre-read, the second accepts all
            // levels and kinds, the third takes the parameters, and the last one starts the
            // import.
            d.NextClick();
            d.NextClick();
            d.edtMoveY->setText(u("740000"));
            d.edtMoveX->setText(u("1045000"));
            d.chbTestWorkingRect->setChecked(false);
            d.NextClick();
            // The second method gives random numbers, which are negative, hence the check of every
            // object's number below.
            d.NewIdtMethod1Edi->setChecked(true);
            d.NextClick();
        }));
    EXPECT_EQ(caption, u("Import z DGN do aktivního souboru"));
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), 6) << Progress->Lines.join(u("\n")).toStdString();
    for (const IGrfObjectPtr& o : objects)
        EXPECT_LT(o->GetNumber(), 0);
    EXPECT_EQ(Infos().value(0), u("Import úspěšně dokončen.<br>Naimportováno 6 objektů"));
    // The wizard stores its controller's values under a subsection of its own, so the next run can
    // offer the same source file.
    EXPECT_EQ(Cfg->Dyn->ReadString(u("Forms\\TfrmImportDgnToGrf\\Controller"), u("SourceFileName"), QString()), file);
}

} // namespace dgnimporttogrfdlgtest
