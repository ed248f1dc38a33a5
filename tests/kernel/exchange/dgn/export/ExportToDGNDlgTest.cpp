// The design-file export wizard offscreen over a real graphic file active in
// the real graphic-file layer: the level tree and its numbers, the menu
// operations, level-settings files, the parameters page, the database page,
// the overwrite question, a whole run and the layer's hook reaching it.
#include "DgnExportDoubles.h"
#include "DgnExportWorld.h"

#include "kernel/controls/ColorPickerButton.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/dgn/export/ExportToDGNDlg.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/display/MapProjection.h"

#include <QMenu>

#include <QSpinBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace dgnexportdlgtest {

using namespace dgnexportworld;
using namespace dgnexportdoubles;

namespace {

// Groups are cut at the backslash, and levels 3 and 80 spell them in lower case, so the tree has
// to decide whether a\b is the same group as A\B. Levels 70 and 80 lie above 63, the highest
// number the design file takes, so with default numbers the level page refuses Next until a test
// renumbers them.
const QList<tGrfLevelRec> TreeLevels{{1, QStringLiteral("A\\B\\C")},
                                     {2, QStringLiteral("A\\B\\D")},
                                     {3, QStringLiteral("a\\b\\E")},
                                     {70, QStringLiteral("X")},
                                     {80, QStringLiteral("a\\b\\F")}};

// Each test drives the wizard from inside its shown hook, while Execute is still on the stack. The
// steps copy what they see into locals of the test, and most checks follow once Run has returned
// and the dialog reference is no longer usable.
class ExportToDGNDlgTest : public DgnExportFixture
{
public:
    void SetUp() override
    {
        DgnExportFixture::SetUp();
        MakeSource(TreeLevels, 10);
        // The file is in the list and marked active before the layer is activated, index 0 being
        // the first entry.
        Files->List.append({true, Tbl, QString()});
        Files->Active = 0;
        Layer->Activate();
    }
    void TearDown() override
    {
        // The hooks are static and outlive the test, while their lambdas may hold references to
        // its locals. Nothing else clears the input and file hooks, so a leftover one would run in
        // a later test on dead references.
        TfrmProcessing::OnShownForTest = nullptr;
        TInputEditDlg::OnShownForTest = nullptr;
        TfrmExportToDGN::OnAskFileForTest = nullptr;
        DgnExportFixture::TearDown();
    }
    // Runs the wizard; Answer acts once it shows; a wizard left open is
    // cancelled.
    bool Run(const std::function<void(TfrmExportToDGN&)>& Answer)
    {
        // Answer is captured by reference, which holds because the hook is cleared before Run
        // returns. The cast to a reference throws if another kind of processing form shows up.
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
            auto& d = dynamic_cast<TfrmExportToDGN&>(Form);
            Answer(d);
            // A failed ASSERT inside Answer leaves only that lambda, so control still gets here
            // and the wizard is closed. A run that finished has already hidden the dialog and must
            // not be cancelled.
            if (d.isVisible())
                d.sbtCancel->click();
        };
        // The result is true for an export carried through and false for a cancelled wizard.
        const bool result = TfrmExport::Execute<TfrmExportToDGN>(Db, Tbl, QString());
        TfrmProcessing::OnShownForTest = nullptr;
        return result;
    }
    // On the level page with every object.
    bool OnLevels(const std::function<void(TfrmExportToDGN&)>& Steps)
    {
        // Page index 1 is the level page. If the wizard is not there, the ASSERT skips Steps, the
        // lists of the caller stay empty and its own checks fail as well.
        return Run([&](TfrmExportToDGN& d) {
            d.rbtAllObjects->setChecked(true);
            d.sbtNext->click();
            ASSERT_EQ(d.pgcProcessingOptions->ActivePageIndex(), 1);
            Steps(d);
        });
    }
    // Gives one "graphic level:design number" text for each leaf, so "70:9" means graphic level 70
    // goes to design level 9. Tests pick entries by position, which relies on the leaves coming in
    // the order of TreeLevels.
    static QStringList Numbers(TfrmExportToDGN& d)
    {
        QStringList out;
        for (auto* l : d.LevelLeaves())
            out << QStringLiteral("%1:%2").arg(l->Link.GrfLevel.Number).arg(l->Link.DGNLevelNumber);
        return out;
    }
    // The tree as indented captions of column 0.
    static QStringList Shape(TfrmExportToDGN& d)
    {
        // Depth becomes two spaces a step. A leaf's caption carries its level number and a group's
        // does not, so "    80 F" is leaf 80 two groups down.
        QStringList out;
        for (PVirtualNode n : ExchangeTreeNodes(*d.trvLevelLinks))
            out << QString(d.trvLevelLinks->GetNodeLevel(n) * 2, u' ') + d.LevelCellText(n, 0);
        return out;
    }
    // Replaces the selection instead of adding to it. Group nodes are passed over, and a number
    // that no leaf has selects nothing.
    static void SelectLeaves(TfrmExportToDGN& d, const QList<int>& Levels)
    {
        d.trvLevelLinks->ClearSelection();
        for (PVirtualNode n : ExchangeTreeNodes(*d.trvLevelLinks))
            if (const auto* l = d.trvLevelLinks->GetNodeData<TfrmExportToDGN::TLevelLinkNodeData>(n))
                if (l->Leaf && Levels.contains(l->Link.GrfLevel.Number))
                    d.trvLevelLinks->SetSelected(n, true);
    }
    // Answers the next input dialog with Value in its first row.
    static void AnswerInput(int Value, QString* Title = nullptr)
    {
        // Value and Title are captured by copy because this function returns before the dialog
        // opens; the string Title points to must still live then. The hook stays set until the
        // next AnswerInput or TearDown, so a further dialog would get the same answer.
        TInputEditDlg::OnShownForTest = [Value, Title](TInputEditDlg& Dlg) {
            if (Title)
                *Title = Dlg.windowTitle();
            // The first row may be a spin edit or a plain line edit, and the number is entered in
            // the way each one takes it. The value has to be in place before OK is clicked.
            if (auto* spin = dynamic_cast<TcrSpinEdit*>(Dlg.RowControl(0)))
                spin->SetValue(Value);
            else if (auto* edit = qobject_cast<QLineEdit*>(Dlg.RowControl(0)))
                edit->setText(QString::number(Value));
            QTest::mouseClick(Dlg.OkBtn(), Qt::LeftButton);
        };
    }
};

TEST_F(ExportToDGNDlgTest, FirstTimeEveryLevelHasItsOwnNumberAndTheGroupsFollowTheNames)
{
    QStringList numbers, shape;
    QString warning;
    int pageAfterNext = -1;
    // Created before the wizard runs, so that it is there to collect the text when Next is
    // refused.
    TScriptedMessages messages;
    OnLevels([&](TfrmExportToDGN& d) {
        numbers = Numbers(d);
        shape = Shape(d);
        d.sbtNext->click();
        pageAfterNext = d.pgcProcessingOptions->ActivePageIndex();
    });
    // With nothing remembered, each design number equals the graphic level number, even where that
    // is out of range, as with 70 and 80.
    EXPECT_EQ(numbers, QStringList({"1:1", "2:2", "3:3", "70:70", "80:80"}));
    // a\b\E joins A and B, which it follows directly; a\b\F after X does not.
    EXPECT_EQ(shape, QStringList({"A", "  B", "    1 C", "    2 D", "    3 E", "70 X", "a", "  b", "    80 F"}));
    // Next was clicked on page 1 and the page did not change: numbers out of range hold the wizard
    // there. The range starts at 1, since 0 is refused, and still includes 63.
    EXPECT_EQ(pageAfterNext, 1);
    EXPECT_TRUE(messages.Texts.contains(TfrmExportToDGN::MsgOutOfRange));
    EXPECT_TRUE(TfrmExportToDGN::OutOfDgnRange(70));
    EXPECT_TRUE(TfrmExportToDGN::OutOfDgnRange(0));
    EXPECT_FALSE(TfrmExportToDGN::OutOfDgnRange(63));
}

// Numbering upwards from 62 gives 62, 63 and 64. The operation does not stop at the upper bound;
// the range is checked when the page is left.
TEST_F(ExportToDGNDlgTest, AscendingFromSixtyTwoOverThreeLeavesGoesPastTheRange)
{
    QStringList numbers;
    QString title;
    OnLevels([&](TfrmExportToDGN& d) {
        SelectLeaves(d, {1, 2, 3});
        AnswerInput(62, &title);
        d.AscendingLevels();
        numbers = Numbers(d);
    });
    EXPECT_EQ(title, QStringLiteral("Vzestupně očíslovat vybrané vrstvy"));
    EXPECT_EQ(numbers.mid(0, 3), QStringList({"1:62", "2:63", "3:64"}));
    EXPECT_TRUE(TfrmExportToDGN::OutOfDgnRange(64));
}

TEST_F(ExportToDGNDlgTest, ShiftAndChangeAndDefaultActOnTheSelectedLeaves)
{
    QStringList shifted, changed, defaults;
    OnLevels([&](TfrmExportToDGN& d) {
        SelectLeaves(d, {3});
        AnswerInput(-5);
        d.ShiftLevels();
        // Level 3 shifted by -5 would be -2, but the result stops at 0. That is still outside the
        // range, so the tree can hold it although Next would refuse it.
        shifted = Numbers(d);
        SelectLeaves(d, {70, 80});
        AnswerInput(12);
        // Unlike ascending numbering, this gives both selected leaves the same 12; two graphic
        // levels may share one design level.
        d.ChangeLevels();
        changed = Numbers(d);
        // Only 70 and 80 are selected here, yet level 3 also goes from 0 back to 3, so the
        // defaults reach leaves outside the selection.
        d.DefaultLevels();
        defaults = Numbers(d);
    });
    EXPECT_EQ(shifted.value(2), QStringLiteral("3:0"));
    EXPECT_EQ(changed.mid(3), QStringList({"70:12", "80:12"}));
    EXPECT_EQ(defaults, QStringList({"1:1", "2:2", "3:3", "70:70", "80:80"}));
}

TEST_F(ExportToDGNDlgTest, NumbersChosenOnceAreOfferedAgainPerGraphicLevel)
{
    OnLevels([&](TfrmExportToDGN& d) {
        SelectLeaves(d, {70, 80});
        d.SetAll(9);
        // With 70 and 80 moved to 9 the numbers are all in range and Next goes through. Run then
        // cancels the wizard, and the next one still offers 9, so a finished export is not needed
        // for the numbers to be kept.
        d.sbtNext->click();
    });
    QStringList again;
    OnLevels([&](TfrmExportToDGN& d) { again = Numbers(d); });
    EXPECT_EQ(again, QStringList({"1:1", "2:2", "3:3", "70:9", "80:9"}));
}

TEST_F(ExportToDGNDlgTest, SpinEditKeepsTheOldNumberForTextThatIsNoNumber)
{
    QStringList numbers;
    OnLevels([&](TfrmExportToDGN& d) {
        auto leaves = d.LevelLeaves();
        // Text that is no number leaves leaf 0 at its default 1, while "40" replaces the 2 of leaf
        // 1.
        d.EditLeafNumber(*leaves[0], QStringLiteral("x"));
        d.EditLeafNumber(*leaves[1], QStringLiteral("40"));
        numbers = Numbers(d);
    });
    EXPECT_EQ(numbers.mid(0, 2), QStringList({"1:1", "2:40"}));
}

TEST_F(ExportToDGNDlgTest, LevelSettingsFileSavedFromOneFileLoadsByLevelNumber)
{
    const QString path = OutFile(QStringLiteral("levels.ini"));
    QString section;
    OnLevels([&](TfrmExportToDGN& d) {
        // The settings stand under the form's own section name, so the test asks the dialog for it
        // and builds both the expected text and its own files with it.
        section = d.FormStorage.Section;
        SelectLeaves(d, {1, 2, 3, 70, 80});
        // Five selected leaves counted from 10 give 10 to 14 in tree order.
        d.SetAscending(10);
        TfrmExportToDGN::OnAskFileForTest = [&](const QString& Title) {
            EXPECT_EQ(Title, QStringLiteral("Uložit"));
            return path;
        };
        d.SaveLevelSettingsAsk();
    });
    const QString text = QString::fromUtf8(dgntestfiles::ReadAll(path));
    // The store's text form keeps its keys sorted.
    const QString expected = QStringLiteral("[%1]\nLevelLinks\\1=10\nLevelLinks\\2=11\nLevelLinks\\3=12\n"
                                            "LevelLinks\\70=13\nLevelLinks\\80=14\nVersion=1\n")
                                 .arg(section);
    // Simplifying both sides turns each run of white space into one blank, so line ends and empty
    // lines do not matter, but the order of keys does.
    EXPECT_EQ(text.simplified(), expected.simplified()) << text.toStdString();

    // A file that names only some levels: the others keep their numbers.
    {
        // Opening for writing only empties the saved file first, and the block closes it before
        // the next wizard reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[%1]\nVersion=1\nLevelLinks\\2=33\nLevelLinks\\99=5\n").arg(section).toUtf8());
    }
    QStringList loaded;
    OnLevels([&](TfrmExportToDGN& d) {
        TfrmExportToDGN::OnAskFileForTest = [&](const QString&) { return path; };
        d.LoadLevelSettingsAsk();
        loaded = Numbers(d);
    });
    // Level 99 is in the file but not in the tree and is ignored. The 10 to 14 of the first wizard
    // were never confirmed with Next, so the second starts from the defaults, and these are what
    // the levels missing from the file keep.
    EXPECT_EQ(loaded, QStringList({"1:1", "2:33", "3:3", "70:70", "80:80"}));
}

TEST_F(ExportToDGNDlgTest, WrongVersionOrUnreadableFileChangesNothing)
{
    const QString path = OutFile(QStringLiteral("v2.ini"));
    QString section;
    // This run only fetches the section name. With the right section in the file, the version is
    // the one thing left to refuse.
    OnLevels([&](TfrmExportToDGN& d) { section = d.FormStorage.Section; });
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[%1]\nVersion=2\nLevelLinks\\2=33\n").arg(section).toUtf8());
    }
    QStringList afterV2, afterMissing;
    TScriptedMessages messages;
    OnLevels([&](TfrmExportToDGN& d) {
        // The path is passed directly, so no file question has to be answered.
        d.LoadLevelSettings(path);
        afterV2 = Numbers(d);
        // The folder does not exist either, so the file cannot be opened. This failure has its own
        // message, different from the one for a wrong version.
        d.LoadLevelSettings(OutFile(QStringLiteral("missing/none.ini")));
        afterMissing = Numbers(d);
    });
    const QStringList first({"1:1", "2:2", "3:3", "70:70", "80:80"});
    EXPECT_EQ(afterV2, first);
    EXPECT_EQ(afterMissing, first);
    const QString all = messages.Texts.join(u'|');
    EXPECT_TRUE(all.contains(QStringLiteral("neobsahuje vyhovující nastavení vrstev pro tuto operaci!"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Nepodařilo se načíst nastavení vrstev ze souboru:"))) << all.toStdString();
}

TEST_F(ExportToDGNDlgTest, ParametersRoundTripThroughTheController)
{
    // The controller is held past the end of the wizard, because the values are read from it after
    // Run has returned.
    IExportDGNControllerPtr c;
    bool trivialDisables = false, faithfulEnables = false;
    Run([&](TfrmExportToDGN& d) {
        c = d.DgnController();
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        SelectLeaves(d, {70, 80});
        // Both levels beyond 63 go to 20; otherwise Next would stay on the level page and the
        // parameters would not be reached.
        d.SetAll(20);
        d.sbtNext->click();
        ASSERT_EQ(d.pgcProcessingOptions->ActivePageIndex(), 2);
        trivialDisables = !d.chbHatchToCell1->isEnabled() && d.chbPointToCell0->isChecked();
        // The hatch option is disabled until this one is chosen, so the click comes before the
        // cell options are set.
        d.chbObjToCell1->click();
        faithfulEnables = d.chbHatchToCell1->isEnabled();
        d.chbHatchToCell1->setChecked(true);
        d.chbDashToCell1->setChecked(true);
        d.chbPointToCell1->setChecked(true);
        d.rbtNegativeCoordKind->setChecked(true);
        // Blue in the window system's order.
        d.cpbBackgroundColor->SetColor(TColor(0x00FF0000));
        d.edtScale->SetValue(1000);
        d.edtHeightKoefTxt->SetValue(80);
        d.edtWidthKoefTxt->SetValue(40);
        d.edtMoveYKoefTxt->SetValue(-20);
        d.edtMoveXKoefTxt->SetValue(30);
        d.cmbFont->setCurrentIndex(3);
        d.chbWireframe->setChecked(true);
        d.chbExportLabel->setChecked(true);
        // Leaving the page with Next comes before Run cancels the wizard, and the controller then
        // holds the values entered here.
        d.sbtNext->click();
    });
    ASSERT_TRUE(c);
    EXPECT_TRUE(trivialDisables);
    EXPECT_TRUE(faithfulEnables);
    // The window system keeps blue in the third byte, as 0x00FF0000. The controller holds alpha,
    // red, green, blue from the top byte down, so opaque blue reads 0xFF0000FF.
    EXPECT_EQ(c->GetBackgroundColor(), 0xFF0000FFu);
    EXPECT_TRUE(c->GetObjToCell());
    EXPECT_TRUE(c->GetHatchToCell());
    EXPECT_TRUE(c->GetDashToCell());
    EXPECT_TRUE(c->GetPointToCell());
    EXPECT_EQ(c->GetCoordKind(), ckNegative);
    EXPECT_DOUBLE_EQ(c->GetScale(), 1000);
    // The text fields are in percent and the controller holds fractions: 80 becomes 0.8 and -20
    // becomes -0.2. The scale is passed on unchanged.
    EXPECT_DOUBLE_EQ(c->GetHeightKoefTxt(), 0.8);
    EXPECT_DOUBLE_EQ(c->GetWidthKoefTxt(), 0.4);
    EXPECT_DOUBLE_EQ(c->GetMoveYKoefTxt(), -0.2);
    EXPECT_DOUBLE_EQ(c->GetMoveXKoefTxt(), 0.3);
    // Font index 3 in the list stands for this value, so reordering the list entries would break
    // the pairing.
    EXPECT_EQ(c->GetFontTxt(), dfENGINEERING);
    EXPECT_TRUE(c->GetWireframe());
    EXPECT_TRUE(c->GetExportLabel());
}

TEST_F(ExportToDGNDlgTest, ScaleListAndScaleFieldFollowEachOther)
{
    QString chosen, listed, unlisted;
    Run([&](TfrmExportToDGN& d) {
        d.cmbScale->setCurrentIndex(d.cmbScale->findText(QStringLiteral("5000")));
        // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the
        // test emits it to make the scale field follow.
        Q_EMIT d.cmbScale->activated(d.cmbScale->currentIndex());
        chosen = d.edtScale->text();
        d.edtScale->SetValue(1000);
        listed = d.cmbScale->currentText();
        // 1234 is not in the list, so the list shows no text instead of keeping the earlier 1000.
        d.edtScale->SetValue(1234);
        unlisted = d.cmbScale->currentText();
    });
    EXPECT_EQ(chosen, QStringLiteral("5000"));
    EXPECT_EQ(listed, QStringLiteral("1000"));
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.toStdString();
}

TEST_F(ExportToDGNDlgTest, WithoutLinkageTheDatabasePageIsNeverShown)
{
    // Set before the wizard opens, as it decides whether page 3, the database page, is part of the
    // path.
    DgnApp->MakeDbLink = false;
    int afterParameters = -1;
    Run([&](TfrmExportToDGN& d) {
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        d.DefaultLevels();
        SelectLeaves(d, {70, 80});
        d.SetAll(20);
        d.sbtNext->click();
        d.sbtNext->click();
        afterParameters = d.pgcProcessingOptions->ActivePageIndex();
    });
    // Next on the parameters page, index 2, leads straight to the destination page, index 4.
    EXPECT_EQ(afterParameters, 4);
}

TEST_F(ExportToDGNDlgTest, WithLinkageTheCatalogueRowsAreShownAndKept)
{
    DgnApp->MakeDbLink = true;
    int page = -1;
    QStringList rows;
    IExportDGNControllerPtr c;
    Run([&](TfrmExportToDGN& d) {
        c = d.DgnController();
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        SelectLeaves(d, {70, 80});
        d.SetAll(20);
        d.sbtNext->click();
        d.sbtNext->click();
        page = d.pgcProcessingOptions->ActivePageIndex();
        auto leaves = d.CatlogLeaves();
        // There is one catalogue row for each of the five graphic levels. The ASSERT also guards
        // the indexing below.
        ASSERT_EQ(leaves.size(), 5);
        // Column 2 holds the link number, entered as text and kept as the number 300; column 1
        // holds the database file name.
        d.EditCatlogRow(*leaves[0], 2, QStringLiteral("300"));
        d.EditCatlogRow(*leaves[1], 1, QStringLiteral("JINA"));
        d.sbtNext->click();
    });
    EXPECT_EQ(page, 3);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->GetMSCatlog().size(), 5);
    EXPECT_EQ(c->GetMSCatlog()[0].DbLink, 300);
    EXPECT_EQ(c->GetMSCatlog()[1].DbFileName, QStringLiteral("JINA"));
}

TEST_F(ExportToDGNDlgTest, TypedExistingDestinationAsksAndNoKeepsThePage)
{
    DgnApp->MakeDbLink = false;
    const QString path = OutFile(QStringLiteral("there.dgn"));
    WriteEarlier(path);
    TScriptedMessages messages;
    // Answers the overwrite question with No.
    messages.Script = {'N'};
    int page = -1;
    const bool done = Run([&](TfrmExportToDGN& d) {
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        SelectLeaves(d, {70, 80});
        d.SetAll(20);
        d.sbtNext->click();
        d.sbtNext->click();
        d.cbeDestFileName->setText(path);
        // Next on the last page starts the export, so this is where an existing destination brings
        // up the question.
        d.sbtNext->click();
        page = d.pgcProcessingOptions->ActivePageIndex();
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(page, 4);
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Soubor %1 již existuje.<BR>Chcete jej přepsat?").arg(path)))
        << messages.Texts.join(u'|').toStdString();
    // The old content is still there, so the file is not opened for writing before the question is
    // answered.
    EXPECT_EQ(dgntestfiles::ReadAll(path), QByteArray("earlier"));
}

TEST_F(ExportToDGNDlgTest, WholeRunWritesTheChosenLevelNumbers)
{
    DgnApp->MakeDbLink = false;
    const QString path = OutFile(QStringLiteral("run.dgn"));
    TScriptedMessages messages;
    const bool done = Run([&](TfrmExportToDGN& d) {
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        SelectLeaves(d, {1, 2, 3, 70, 80});
        // The five leaves get 40 to 44, all in range, so the run is not held on the level page.
        d.SetAscending(40);
        d.sbtNext->click();
        d.sbtNext->click();
        d.cbeDestFileName->setText(path);
        d.sbtNext->click();
    });
    EXPECT_TRUE(done) << messages.Texts.join(u'|').toStdString();
    QList<int> levels = Levels(Written(QStringLiteral("run.dgn")));
    // Several elements can lie on one level, so the list is reduced to distinct numbers. Sorting
    // comes first because unique drops only neighbouring duplicates.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    EXPECT_EQ(levels, QList<int>({40, 41, 42, 43, 44}));
}

TEST_F(ExportToDGNDlgTest, TheLayersExportOpensThisDialogByClassName)
{
    TfrmExportToDGN::Register();
    // The destructor takes the registration back however the test ends, so later tests do not find
    // the dialog registered.
    struct TUnregister
    {
        ~TUnregister() { TfrmExportToDGN::Unregister(); }
    } unregister;
    QString caption;
    // Run would call Execute itself. Here the layer has to open the dialog, so the test sets the
    // hook directly and only notes the caption before cancelling.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
        caption = Form.windowTitle();
        Form.sbtCancel->click();
    };
    Layer->ExportToDGN();
    TfrmProcessing::OnShownForTest = nullptr;
    EXPECT_EQ(caption, TfrmExportToDGN::Caption);
}

} // namespace

} // namespace dgnexportdlgtest

namespace dgnexportdlgscaletest {

using namespace dgnexportworld;
using namespace dgnexportdoubles;

namespace {

class ExportToDGNScales : public DgnExportFixture
{
public:
    void SetUp() override
    {
        DgnExportFixture::SetUp();
        // A single level numbered 1 is in range by default, so the helper below can pass the level
        // page without renumbering.
        MakeSource({{1, QStringLiteral("A")}}, 2);
        Files->List.append({true, Tbl, QString()});
        Files->Active = 0;
        Layer->Activate();
        Map->SetGUI(Gui);
    }
    void TearDown() override
    {
        // The map lets go of this test's GUI before the base fixture is torn down.
        Map->SetGUI(nullptr);
        TfrmProcessing::OnShownForTest = nullptr;
        DgnExportFixture::TearDown();
    }
    // Brings the wizard to the parameters page, index 2, and runs Steps there. The tests fill the
    // window list before calling this, so the dialog finds it ready.
    void RunOnParameters(const std::function<void(TfrmExportToDGN&)>& Steps)
    {
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
            auto& d = dynamic_cast<TfrmExportToDGN&>(Form);
            d.rbtAllObjects->setChecked(true);
            d.sbtNext->click();
            d.sbtNext->click();
            ASSERT_EQ(d.pgcProcessingOptions->ActivePageIndex(), 2);
            Steps(d);
            if (d.isVisible())
                d.sbtCancel->click();
        };
        TfrmExport::Execute<TfrmExportToDGN>(Db, Tbl, QString());
        TfrmProcessing::OnShownForTest = nullptr;
    }
    std::shared_ptr<TGui> Gui = std::make_shared<TGui>();
};

TEST_F(ExportToDGNScales, OneWindowGivesOneButtonThatTakesItsRoundedScale)
{
    Gui->Windows->Open = {{0, std::make_shared<TWindow>(0, 2345.6)}};
    // The start values are the opposite of what is expected, so the test also fails if the steps
    // never run.
    bool single = false, dropDown = true;
    double taken = 0;
    RunOnParameters([&](TfrmExportToDGN& d) {
        // Visibility is asked relative to the dialog, so the answer does not depend on the dialog
        // itself being on screen.
        single = d.mniActiveMapWindowScale->isVisibleTo(&d);
        dropDown = d.msiActiveMapWindowScale->isVisibleTo(&d);
        d.mniActiveMapWindowScale->click();
        taken = d.edtScale->Value().toDouble();
    });
    EXPECT_TRUE(single);
    EXPECT_FALSE(dropDown);
    // The window's 2345.6 is rounded to the whole number 2346, not cut to 2345.
    EXPECT_DOUBLE_EQ(taken, 2346);
}

TEST_F(ExportToDGNScales, SeveralWindowsGiveADropDownOfTheOthersScales)
{
    Gui->Windows->Open = {{0, std::make_shared<TWindow>(0, 1000)},
                          {1, std::make_shared<TWindow>(1, 5000)},
                          {3, std::make_shared<TWindow>(3, 25000)}};
    // The active window, with scale 5000, is left out of the menu, leaving those with ids 0 and 3.
    Gui->Windows->ActiveId = 1;
    QStringList captions, hints;
    bool dropDown = false;
    double taken = 0;
    RunOnParameters([&](TfrmExportToDGN& d) {
        dropDown = d.msiActiveMapWindowScale->isVisibleTo(&d);
        for (QAction* a : d.msiActiveMapWindowScale->menu()->actions()) {
            captions << a->text();
            hints << a->toolTip();
        }
        // An empty menu has no last action to trigger. Here the last one belongs to window 3 and
        // puts 25000 into the scale field.
        if (!d.msiActiveMapWindowScale->menu()->actions().isEmpty())
            d.msiActiveMapWindowScale->menu()->actions().last()->trigger();
        taken = d.edtScale->Value().toDouble();
    });
    EXPECT_TRUE(dropDown);
    EXPECT_EQ(captions, QStringList({ScaleToStr(1000), ScaleToStr(25000)}));
    EXPECT_TRUE(captions.value(0).startsWith(QStringLiteral("1 : "))) << captions.value(0).toStdString();
    // The hints count windows from 1 by their id, not by their place in the menu: id 0 is shown as
    // 1 and id 3 as 4.
    EXPECT_EQ(hints, QStringList({QStringLiteral("Načte měřítko mapového okna č. 1"),
                                  QStringLiteral("Načte měřítko mapového okna č. 4")}));
    EXPECT_DOUBLE_EQ(taken, 25000);
}

} // namespace

} // namespace dgnexportdlgscaletest
