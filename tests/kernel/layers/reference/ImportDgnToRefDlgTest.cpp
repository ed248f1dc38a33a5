// The wizard of the design-file import into a reference file, offscreen
// over a real store and drawings written byte by byte: the drawing page,
// the level and kind checks with the duplicate destinations, the level tree
// and its menu, the level settings file, the extent read-out and the text
// factors, and the destination page.
#include "RefImportFixture.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/dgn/DgnFixtures.h"
#include "kernel/exchange/import/ImportDlg.h"
#include "kernel/layers/reference/ImportDgnToRefDlg.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace importdgntorefdlgtest {

using namespace reftest;
using namespace dgnfixtures;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The wizard's page hooks, reached as the page walk reaches them.
class TWizard : public TfrmImportDgnToRef
{
public:
    using TfrmImportDgnToRef::LoadOptions;
    using TfrmImportDgnToRef::SaveOptions;
    bool Load(int Page)
    {
        // The skip flag a page may set is dropped here; tests see just the returned result.
        bool skip = false;
        return LoadOptions(Page, skip);
    }
};

class ImportDgnToRefDlg : public RefImportFixture
{
public:
    void SetUp() override
    {
        RefImportFixture::SetUp();
        // Built after the base SetUp, and destroyed before the base TearDown, so the wizard never
        // outlives the store it works on.
        Dlg = std::make_unique<TWizard>();
    }
    void TearDown() override
    {
        Dlg.reset();
        // The hook is static and the tests' lambdas capture locals by reference, so it must not
        // survive the test that set it.
        TfrmImportDgnToRef::OnAskFileForTest = nullptr;
        RefImportFixture::TearDown();
    }
    // A failed write is a non-fatal failure and the path is returned regardless; the test then
    // goes on to fail at reading the drawing.
    QString Drawing(const QByteArray& Data, const QString& Name = u("vykres.dgn"))
    {
        const QString path = Dir.filePath(Name);
        EXPECT_TRUE(WriteFile(path, Data));
        return path;
    }
    // The wizard on its level page over the standard drawing.
    void OnLevels()
    {
        // Takes the same way as a user: the name is typed, page 0 is left forwards, which reads
        // the drawing ahead, and then page 1 is loaded. Filling page 1 without that first step
        // would show no levels of the drawing.
        Dlg->cbeSourceFileName->setText(Drawing(StandardDrawing().Data));
        ASSERT_TRUE(Dlg->SaveOptions(0, true)) << ShownTexts().join(u("\n")).toStdString();
        ASSERT_TRUE(Dlg->Load(1));
    }
    void CheckRow(int Row, bool On)
    {
        const QList<PVirtualNode> nodes = ExchangeRows();
        Dlg->trvLevelLinks->SetCheckState(nodes[Row], On ? csCheckedNormal : csUncheckedNormal);
    }
    QList<PVirtualNode> ExchangeRows() const
    {
        QList<PVirtualNode> out;
        for (PVirtualNode n = Dlg->trvLevelLinks->GetFirst(); n; n = Dlg->trvLevelLinks->GetNext(n))
            out << n;
        return out;
    }

    std::unique_ptr<TWizard> Dlg;
};

} // namespace

// ---- the drawing -------------------------------------------------------------------------------------------

TEST_F(ImportDgnToRefDlg, AMissingDrawingWarnsAndKeepsTheFirstPage)
{
    Dlg->cbeSourceFileName->setText(Dir.filePath(u("neni.dgn")));
    EXPECT_FALSE(Dlg->SaveOptions(0, true));
    EXPECT_EQ(ShownTexts(), QStringList{u("Zadejte prosím umístění a název zdrojového souboru.")});
    // Going back stores the name without a word.
    Shown.clear();
    // The second argument is the direction. With false the checks are passed over, yet the value
    // still reaches the controller.
    EXPECT_TRUE(Dlg->SaveOptions(0, false));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(Dlg->Controller()->GetSourceFileName(), Dir.filePath(u("neni.dgn")));
}

TEST_F(ImportDgnToRefDlg, ADrawingThatCannotBeReadAheadKeepsTheFirstPage)
{
    const TDrawing standard = StandardDrawing();
    // The file exists but ends 30 bytes after the start of the "chain" element, so the existence
    // check passes and it is the reading ahead that fails.
    Dlg->cbeSourceFileName->setText(Drawing(standard.Data.left(standard.offsetOf(u("chain")) + 30)));
    EXPECT_FALSE(Dlg->SaveOptions(0, true));
}

// ---- levels and kinds ----------------------------------------------------------------------------------------

TEST_F(ImportDgnToRefDlg, TheLevelPageShowsTheDrawingsLevelsKindsAndDefinitionCount)
{
    // The standard drawing is appended without its own seed, since the file already begins with
    // one. The three definitions then stand before the elements, and the count in the check box
    // caption must be 3.
    Dlg->cbeSourceFileName->setText(Drawing(Seed() + SharedCellDefinition(u("A"), 100) +
                                            SharedCellDefinition(u("B"), 100) + SharedCellDefinition(u("C"), 100) +
                                            StandardDrawing().Data.mid(Seed().size())));
    ASSERT_TRUE(Dlg->SaveOptions(0, true)) << ShownTexts().join(u("\n")).toStdString();
    ASSERT_TRUE(Dlg->Load(1));
    EXPECT_EQ(Dlg->chbImportDefs->text(), u("Importovat definice bodových objektů (3)"));
    QStringList kinds;
    for (int i = 0; i < Dlg->KindNodes().size(); ++i)
        kinds << Dlg->KindNodeText(i);
    // Only the importable types present, by their names.
    EXPECT_TRUE(kinds.contains(u("Čára"))) << kinds.join(u(",")).toStdString();
    EXPECT_TRUE(kinds.contains(u("Složená linie"))) << kinds.join(u(",")).toStdString();
    EXPECT_FALSE(kinds.contains(u("Data štítku")));
    // Level 5 is named "Silnice" in the drawing and keeps its name.
    bool found = false;
    // The flag keeps the loop from passing silently when level 5 is not in the tree at all.
    for (int i = 0; i < Dlg->LevelNodes().size(); ++i)
        if (Dlg->LevelNodes()[i].first.DgnLevel == 5) {
            found = true;
            EXPECT_EQ(Dlg->LevelNodeTexts(i).mid(0, 3), (QStringList{u("5 Silnice"), u("5"), u("Silnice")}));
        }
    EXPECT_TRUE(found);
}

TEST_F(ImportDgnToRefDlg, LinksWithoutALevelTakeTheDrawingsNumberAndNameOrAName)
{
    Dlg->FillLevels({{5, u("Silnice"), 1200}, {6, u("???"), 3}, {7, QString(), 0}, {8, u("Vodstvo"), 2}},
                    {{5, 0, u("nic")}, {8, 30, u("Voda")}}, TByteSet{5, 8});
    const auto nodes = Dlg->LevelNodes();
    ASSERT_EQ(nodes.size(), 4);
    EXPECT_EQ(Dlg->LevelNodeTexts(0), (QStringList{u("5 Silnice"), u("5"), u("Silnice"), u("1 200")}));
    EXPECT_EQ(nodes[1].first.Dest, (tGrfLevelRec{6, u("vrstva6")}));
    EXPECT_EQ(nodes[2].first.Dest, (tGrfLevelRec{7, u("vrstva7")}));
    EXPECT_EQ(nodes[3].first.Dest, (tGrfLevelRec{30, u("Voda")}));
    EXPECT_TRUE(nodes[0].second);
    EXPECT_FALSE(nodes[1].second);
    EXPECT_TRUE(nodes[3].second);
    // Two of the four rows are checked, so both checking all and checking none would change
    // something and both actions are enabled.
    Dlg->UpdateMenus();
    EXPECT_TRUE(Dlg->actLevelsAll->isEnabled());
    EXPECT_TRUE(Dlg->actLevelsNone->isEnabled());
}

TEST_F(ImportDgnToRefDlg, TheDefaultLevelsAreSixtyThreeCheckedLevelsOfTheirOwnNumber)
{
    Dlg->DefaultLevels();
    const auto nodes = Dlg->LevelNodes();
    // Numbers run from 1 to 63; level 0 gets no row. The first row is 1 "vrstva1", the last 63
    // "vrstva63".
    ASSERT_EQ(nodes.size(), 63);
    for (int i = 0; i < 63; ++i) {
        EXPECT_TRUE(nodes[i].second);
        EXPECT_EQ(nodes[i].first.Dest, (tGrfLevelRec{uint16_t(i + 1), u("vrstva") + QString::number(i + 1)}));
    }
    Dlg->UpdateMenus();
    // With every row checked already, checking all has nothing to do and is disabled.
    EXPECT_FALSE(Dlg->actLevelsAll->isEnabled());
    EXPECT_TRUE(Dlg->actLevelsNone->isEnabled());
}

TEST_F(ImportDgnToRefDlg, TheNumberCellTakesWholeNumbersAndTextThatIsNoneGivesNought)
{
    Dlg->FillLevels({{5, u("Silnice"), 1}}, {}, TByteSet{5});
    // Column 1 is the destination number and column 2 the destination name.
    Dlg->SetNodeCell(0, 1, u("44"));
    Dlg->SetNodeCell(0, 2, u("Cesty"));
    EXPECT_EQ(Dlg->LevelNodes()[0].first.Dest, (tGrfLevelRec{44, u("Cesty")}));
    // The text "x" does not leave the earlier 44 in place; the number becomes 0, the same value
    // that FillLevels treats as a missing link.
    Dlg->SetNodeCell(0, 1, u("x"));
    EXPECT_EQ(Dlg->LevelNodes()[0].first.Dest.Number, 0);
}

struct TLevelCheckCase
{
    // Becomes part of the gtest name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* Name;
    // Levels 5, 6 and 7 with their destinations; which are checked.
    QList<TDgnLevelLinkRec> Links;
    TByteSet Checked;
    bool AnyKind;
    const char* Warning; // empty: the page is left
};
// gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const TLevelCheckCase& c, std::ostream* os) { *os << c.Name; }

class ImportDgnToRefDlgLevels : public ImportDgnToRefDlg, public testing::WithParamInterface<TLevelCheckCase>
{};

TEST_P(ImportDgnToRefDlgLevels, GoingForwardChecksTheCheckedLevelsAndKinds)
{
    const TLevelCheckCase& c = GetParam();
    OnLevels();
    // Replaces the drawing's own levels by three known ones. A level without a link in the case
    // takes its own number and name, such as 7 "c".
    Dlg->FillLevels({{5, u("a"), 1}, {6, u("b"), 1}, {7, u("c"), 1}}, c.Links, c.Checked);
    if (!c.AnyKind)
        ExchangeCheckAll(*Dlg->trvElementKinds, false);
    Shown.clear();
    const bool left = Dlg->SaveOptions(1, true);
    // The first character of an empty string is the terminating zero, so an empty warning means
    // that the page may be left.
    EXPECT_EQ(left, !*c.Warning);
    EXPECT_EQ(ShownTexts(), *c.Warning ? QStringList{u(c.Warning)} : QStringList{});
    // The values are stored either way.
    EXPECT_EQ(Dlg->Controller()->GetSelectedLevels(), c.Checked);
    Shown.clear();
    // The same rejected values go through without a message when going back.
    EXPECT_TRUE(Dlg->SaveOptions(1, false));
    EXPECT_TRUE(Shown.isEmpty());
}

// A clash is one name with two numbers or one number with two names among the checked levels. Two
// levels sent to the identical pair 9 "x" are allowed and simply merge. In uncheckedClashIgnored
// level 6 also claims the name "x", but it is unchecked and does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportDgnToRefDlgLevels,
    testing::Values(
        TLevelCheckCase{"noLevel", {}, TByteSet{}, true, "Vyberte prosím vrstvu(y) pro import objektů."},
        TLevelCheckCase{"oneNameTwoNumbers", {{5, 1, u("x")}, {6, 2, u("x")}}, TByteSet{5, 6}, true,
                        "Duplicitní název s jiným číslem v cílových vrstvách!"},
        TLevelCheckCase{"oneNumberTwoNames", {{5, 5, u("a")}, {6, 5, u("b")}}, TByteSet{5, 6}, true,
                        "Duplicitní číslo s jiným názvem v cílových vrstvách!"},
        TLevelCheckCase{"sameDestinationTwice", {{5, 9, u("x")}, {6, 9, u("x")}}, TByteSet{5, 6}, true, ""},
        TLevelCheckCase{"uncheckedClashIgnored", {{5, 1, u("x")}, {6, 2, u("x")}}, TByteSet{5, 7}, true, ""},
        TLevelCheckCase{"noKind", {}, TByteSet{5}, false, "Vyberte prosím druh(y) elementu(ů) pro import objektů."}),
    [](const testing::TestParamInfo<TLevelCheckCase>& i) { return std::string(i.param.Name); });

// ---- the level settings file ---------------------------------------------------------------------------------

TEST_F(ImportDgnToRefDlg, SavedLevelSettingsComeBackWithTheirSelectionAndNoCounts)
{
    // One linked level left unchecked and one unlinked level checked, so that links and selection
    // have to come back independently of each other.
    Dlg->FillLevels({{5, u("Silnice"), 1200}, {9, u("Lesy"), 4}}, {{5, 12, u("Cesty")}}, TByteSet{9});
    const QString file = Dir.filePath(u("vrstvy.ini"));
    TfrmImportDgnToRef::OnAskFileForTest = [&](const QString& Title) {
        EXPECT_EQ(Title, u("Uložit"));
        return file;
    };
    Dlg->SaveLevelSettingsAsk();
    // Puts 63 other rows into the tree, so the two rows expected below can come from the file
    // alone.
    Dlg->DefaultLevels();
    TfrmImportDgnToRef::OnAskFileForTest = [&](const QString& Title) {
        EXPECT_EQ(Title, u("Načíst"));
        return file;
    };
    Dlg->LoadLevelSettingsAsk();
    const auto nodes = Dlg->LevelNodes();
    ASSERT_EQ(nodes.size(), 2) << ShownTexts().join(u("\n")).toStdString();
    EXPECT_EQ(nodes[0].first.DgnLevel, 5);
    EXPECT_EQ(nodes[0].first.SrcName, u("Silnice"));
    EXPECT_EQ(nodes[0].first.Dest, (tGrfLevelRec{12, u("Cesty")}));
    // The count of 1200 belongs to the drawing and is not part of the settings, so it reads as 0
    // after loading.
    EXPECT_EQ(nodes[0].first.Count, 0);
    EXPECT_FALSE(nodes[0].second);
    EXPECT_EQ(nodes[1].first.Dest, (tGrfLevelRec{9, u("Lesy")}));
    EXPECT_TRUE(nodes[1].second);
}

TEST_F(ImportDgnToRefDlg, ASettingsFileOfAnotherVersionIsRefusedAndOneWithoutLevelsEmptiesTheTree)
{
    const QString section = Dlg->LevelSettingsSection();
    const QString file = Dir.filePath(u("jine.ini"));
    {
        auto cfg = TMapCfgStorage::Create();
        // A version other than 1 is refused before the tree is touched, which the 63 rows still
        // standing afterwards show.
        cfg->WriteInteger(section, u("Version"), 2);
        ASSERT_TRUE(cfg->SaveToFile(file));
    }
    Dlg->DefaultLevels();
    EXPECT_FALSE(Dlg->LoadLevelSettings(file));
    EXPECT_EQ(ShownTexts(), QStringList{u("Soubor (") + file +
                                        u(") \rneobsahuje vyhovující nastavení vrstev pro tuto operaci!")});
    EXPECT_EQ(Dlg->LevelNodes().size(), 63);
    {
        auto cfg = TMapCfgStorage::Create();
        // The right version with no levels listed is a valid file: loading succeeds and leaves an
        // empty tree, not the old rows.
        cfg->WriteInteger(section, u("Version"), 1);
        ASSERT_TRUE(cfg->SaveToFile(file));
    }
    EXPECT_TRUE(Dlg->LoadLevelSettings(file));
    EXPECT_TRUE(Dlg->LevelNodes().isEmpty());
}

// ---- geometry and texts ------------------------------------------------------------------------------------

TEST_F(ImportDgnToRefDlg, TheExtentTurnsRedOnceAShiftMovesItPartlyOutOfTheTerritory)
{
    RefAsc->Working = {TMapCoordF(740000, 1045000), TMapCoordF(760000, 1060000), 0};
    OnLevels();
    // Shifts the drawing, which lies near zero, to the lower corner of the territory so that it
    // starts wholly inside.
    Dlg->Controller()->SetMove(TMapCoordF(740000, 1045000));
    Dlg->Controller()->SetCoordKind(ckPositive);
    ASSERT_TRUE(Dlg->Load(2));
    EXPECT_EQ(Dlg->edtRange->toPlainText().split(QChar(u'\n')).size(), 2);
    EXPECT_TRUE(Dlg->RangeInside());
    EXPECT_EQ(Dlg->edtRange->palette().color(QPalette::Text), QColor(Qt::black));
    // A shift of 759999 leaves one unit up to the territory's edge at 760000, too little for this
    // drawing. Setting the text is enough to refresh both the check and the colour; no page change
    // comes between.
    Dlg->edtMoveY->setText(u("759999"));
    EXPECT_FALSE(Dlg->RangeInside());
    EXPECT_EQ(Dlg->edtRange->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(ImportDgnToRefDlg, TextFactorsAreShownInPercentAndTheEncodingItemsMapToTwoAndFour)
{
    // The controller holds fractions and the page shows percent: 0.75 appears as "75", and "25"
    // typed below is stored as 0.25.
    Dlg->Controller()->SetHeightKoefTxt(0.75);
    Dlg->Controller()->SetWidthKoefTxt(0.5);
    Dlg->Controller()->SetTextEncoding(4);
    ASSERT_TRUE(Dlg->Load(2));
    EXPECT_EQ(Dlg->edtHeightKoefTxt->text(), u("75"));
    EXPECT_EQ(Dlg->edtWidthKoefTxt->text(), u("50"));
    // Index 1 stands for encoding 4 and index 0 for 2, so the combo index must not be stored as it
    // is. Both directions are checked below.
    EXPECT_EQ(Dlg->cmbTextEncoding->currentIndex(), 1);
    Dlg->edtMoveXKoefTxt->setText(u("25"));
    Dlg->cmbTextEncoding->setCurrentIndex(0);
    ASSERT_TRUE(Dlg->SaveOptions(2, true));
    EXPECT_DOUBLE_EQ(Dlg->Controller()->GetMoveXKoefTxt(), 0.25);
    EXPECT_EQ(Dlg->Controller()->GetTextEncoding(), 2);
    Dlg->cmbTextEncoding->setCurrentIndex(1);
    ASSERT_TRUE(Dlg->SaveOptions(2, true));
    EXPECT_EQ(Dlg->Controller()->GetTextEncoding(), 4);
}

// ---- the destination -----------------------------------------------------------------------------------------

struct TDestCase
{
    const char* Name;
    const char* Table;
    // Compared as a prefix, so a message may go on with text that the case does not spell out.
    const char* Shown; // the start of the message
};
void PrintTo(const TDestCase& c, std::ostream* os) { *os << c.Name; }

class ImportDgnToRefDlgDest : public ImportDgnToRefDlg, public testing::WithParamInterface<TDestCase>
{};

TEST_P(ImportDgnToRefDlgDest, ABadDestinationKeepsTheLastPage)
{
    const TDestCase& c = GetParam();
    // Made for all three cases, though just the last one names it as its destination.
    MakeTableOfNoGraphicFile(u("Cizi"));
    Dlg->Destination.FileName->setText(u(c.Table));
    EXPECT_FALSE(Dlg->SaveOptions(3, true));
    ASSERT_EQ(ShownTexts().size(), 1);
    EXPECT_TRUE(ShownTexts()[0].startsWith(u(c.Shown))) << ShownTexts()[0].toStdString();
    Shown.clear();
    // Going back with the same bad name is allowed and stays silent.
    EXPECT_TRUE(Dlg->SaveOptions(3, false));
    EXPECT_TRUE(Shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportDgnToRefDlgDest,
    testing::Values(TDestCase{"empty", "", "Zadejte prosím název cílové tabulky."},
                    TDestCase{"refusedName", "a/b", "Název cílové tabulky obsahuje nepovolené znaky."},
                    TDestCase{"notAGraphicFile", "Cizi", "<B>"}),
    [](const testing::TestParamInfo<TDestCase>& i) { return std::string(i.param.Name); });

TEST_F(ImportDgnToRefDlg, EmptyingIsOfferedOnlyForAnExistingFile)
{
    Dlg->Controller()->SetDestTableName(u("nova"));
    ASSERT_TRUE(Dlg->Load(3));
    // Nothing named "nova" exists, so there is nothing to empty and the box is disabled.
    EXPECT_FALSE(Dlg->Destination.Clear->isEnabled());
    MakeFile(u("stara"), {});
    Dlg->Controller()->SetDestTableName(u("stara"));
    // The stored wish to empty must reach the box once the file exists, and must survive saving
    // the page again.
    Dlg->Controller()->SetClearDestFile(true);
    ASSERT_TRUE(Dlg->Load(3));
    EXPECT_TRUE(Dlg->Destination.Clear->isEnabled());
    EXPECT_TRUE(Dlg->Destination.Clear->isChecked());
    EXPECT_TRUE(Dlg->SaveOptions(3, true)) << ShownTexts().join(u("\n")).toStdString();
    EXPECT_EQ(Dlg->Controller()->GetDestTableName(), u("stara"));
    EXPECT_TRUE(Dlg->Controller()->GetClearDestFile());
}

} // namespace importdgntorefdlgtest
