// The asset register's batch setting offscreen over a real history table
// and a real selection set: the objects loaded by their level's actions,
// keys filtered per column, the sums, a changed selection, a run that adds
// receipts under one archive block with its progress lines, an interrupted
// run, and an object's history opened from its identifier.
#include "RegisterGuiFixture.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/PECodeFile.h"
#include "kernel/registers/PEHistoryFile.h"
#include "kernel/registers/gui/PEActions.h"
#include "kernel/registers/gui/PEHistoryBrw.h"
#include "kernel/registers/gui/SettingPEHistoryDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <ostream>

namespace settingpehistorytest {

namespace {

const QString Work = QStringLiteral("VODOVOD_OBJ");
// TApp admits this level by default. The literal "vrstvu 7" in the identifier cell test spells the
// same number, so the two have to change together.
constexpr uint16_t AdmittedLevel = 7;
constexpr uint16_t OtherLevel = 8;

// Stands in for the application: a level permits dbaShowPE exactly while it is in Admitting.
// Objects of a level outside that list are left out when the dialog loads its rows, and their
// history cannot be opened from the identifier cell.
class TApp : public IGrfAppInterface
{
public:
    // A test may change this list while the dialog is up, because GetLevel reads it afresh on each
    // call.
    QList<uint16_t> Admitting{AdmittedLevel};
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec r;
        r.Number = Level;
        if (Admitting.contains(Level))
            r.PermitActions.Include(dbaShowPE);
        return r;
    }
    // Longer than the history's column, so that the dialog has to cut it.
    QString GetInvCisForPE(const TGrfIdt& aIdt) override
    {
        // For object 1 this gives "INV-1-0123456789ABCDEFG", 23 characters, of which the tests
        // expect the first 20, "INV-1-0123456789ABCD".
        return QStringLiteral("INV-%1-0123456789ABCDEFG").arg(aIdt.Number);
    }
};

// The work table and the active table are the same one here, so code that asks for either of them
// ends up at the objects of Work. Selection starts out null and stands for a layer on which
// nothing has been selected.
class TWorkLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    std::shared_ptr<ISelectFile> Selection;
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Work; }
    QString ActiveDatabaseName() override { return Db; }
    QString ActiveTableName() override { return Work; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override { return true; }
    // A null selection counts as 0 objects, the state in which Execute warns and shows no dialog.
    int SelectCount() override { return Selection ? Selection->Count() : 0; }
    std::shared_ptr<ISelectFile> SelectFile() override { return Selection; }
    void SetSelectFile(const std::shared_ptr<ISelectFile>& Value) override { Selection = Value; }
};

// Knows the Grf layer alone; a request by layer type gets null whatever the type.
class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TWorkLayer> Grf = std::make_shared<TWorkLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// Objects made here differ by number and level. The default level is the admitted one, so a test
// has to name OtherLevel to get an object the dialog leaves out.
TGrfIdt Pipe(int32_t Number, uint16_t Level = AdmittedLevel) { return TGrfIdt::Make(2, Level, 0, Number); }

// What the object browser does in a test: the body the running test set.
std::function<void()> ObjectBrowser;

// A test first sets the selection with Select, then calls Run, which stores the body in OnSetting
// and starts the dialog; Modal receives that dialog and calls the body on it. What the body reads
// has to be copied into locals of the test if it is to be checked after the dialog has gone.
class SettingPEHistoryGui : public RegisterGuiWorld<TPEHistoryBrw>
{
protected:
    SettingPEHistoryGui()
        : RegisterGuiWorld({QStringLiteral("SettingPEHistoryDlg"), QStringLiteral("PEHistoryBrw")})
    {
    }

    void SetUp() override
    {
        // The base goes first because Map, used on the next line, belongs to it. A failed ASSERT
        // below ends SetUp and googletest skips the test body, but TearDown still runs, so it has
        // to cope with files that were never opened.
        RegisterGuiWorld::SetUp();
        Map->SetLayers(Layers);
        TIdaError e;
        Layers->Grf->File = TGrfFile::Open(Db, Work, QString(), true, e);
        ASSERT_TRUE(Layers->Grf->File) << IdaErrorToStr(e).toStdString();
        File = TPEHistoryFile::Open(PEHistoryBrowseOptions(), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
        // The event dialog shows its codes from these.
        Codes = TPECodeFile::Open(ftUndetermined, Db, e, PECodeFileTable);
        ASSERT_TRUE(Codes) << IdaErrorToStr(e).toStdString();
        Lists = TCodeFile::Open(ftUndetermined, Db, PECodeListTable, true, e);
        ASSERT_TRUE(Lists) << IdaErrorToStr(e).toStdString();
        // The creator looks at ObjectBrowser when it is called, not when it is registered, so a
        // test can swap or clear the body between two clicks on btnSeznam. With no body set it
        // leaves the selection as it was.
        RegisterClassCreator(QStringLiteral("TGrfBrw"), [](QVariantMap&) {
            if (ObjectBrowser)
                ObjectBrowser();
            return false;
        });
    }
    void TearDown() override
    {
        // This variable lives at namespace scope and outlasts the fixture, while the bodies put
        // into it capture this. Left set, it would let a later test call into a fixture already
        // destroyed.
        ObjectBrowser = nullptr;
        // The tables and the selection are let go before the base takes its world down. Resetting
        // a pointer that is still null does nothing, so this also works after a SetUp that stopped
        // half way.
        File.reset();
        Codes.reset();
        Lists.reset();
        Layers->Grf->Selection.reset();
        Layers->Grf->File.reset();
        RegisterGuiWorld::TearDown();
    }
    void Modal(QDialog& D) override
    {
        // Other dialogs fall through the cast and are neither counted nor acted on, so SettingRuns
        // speaks for the batch dialog alone.
        if (auto* s = dynamic_cast<TSettingPEHistoryDlg*>(&D)) {
            ++SettingRuns;
            if (OnSetting)
                OnSetting(*s);
        }
    }
    // Builds a new set over the work table and puts it in place of the layer's earlier one, so a
    // second call in the same test replaces the selection and does not extend it.
    void Select(const TGrfIdts& Idts)
    {
        const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
        set->Assign(Session, Db, Work, QString(), true);
        set->Make(Idts);
        Layers->Grf->Selection = set;
    }
    // Prepares an object that already has a receipt, stored as its event number 1. The ASSERT
    // leaves only this helper when it fails; the test itself runs on with the failure recorded.
    void Receipt(const TGrfIdt& Idt)
    {
        TPEHistoryRec r;
        r.Idt = Idt;
        r.Order = 1;
        r.PEType = tpe_Prijem;
        r.FinishDate = 46000;
        ASSERT_TRUE(File->AddRec(r, false, false)) << File->GetLastErrorStr().toStdString();
    }
    // The dialog of a run of Type, acted on by Body while it is up.
    void Run(uint8_t Type, const std::function<void(TSettingPEHistoryDlg&)>& Body)
    {
        // The body stays stored after Run returns, together with its references to the caller's
        // locals. A test that opens the dialog a second time therefore has to store a new body
        // first, as the next Run does.
        OnSetting = Body;
        TSettingPEHistoryDlg::Execute(Type);
        QApplication::processEvents();
    }
    static QString Cell(TSettingPEHistoryDlg& D, int Row, int Col)
    {
        // A cell without an item and a cell with an empty text both read as an empty string, so
        // the tests cannot tell one from the other.
        const QTableWidgetItem* item = D.Grid->item(Row, Col);
        return item ? item->text() : QString();
    }
    // The grid holds the input row at 0, the headings at 1, the objects from FirstRow on and the
    // sums in the last row. Loops over objects run from FirstRow up to, but not including, this
    // row.
    static int SumRow(TSettingPEHistoryDlg& D) { return D.Grid->rowCount() - 1; }
    // Text typed into a cell's editor and confirmed with Enter.
    static void Type(TSettingPEHistoryDlg& D, int Row, int Col, const QString& Text)
    {
        D.Grid->setCurrentCell(Row, Col);
        D.Grid->editItem(D.Grid->item(Row, Col));
        QApplication::processEvents();
        // The editor is found by its object name among the grid's descendants, so a renamed editor
        // would stop the typing tests at the ASSERT below.
        auto* editor = D.Grid->findChild<QLineEdit*>(QStringLiteral("CellEditor"));
        ASSERT_TRUE(editor) << "no editor in " << Row << "/" << Col;
        // The old content is removed first; otherwise the typed characters would join it and the
        // expected texts would not match.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        // The text goes in as one key press per character, so the column's filter meets it as it
        // would meet real typing. SetCellText in other tests goes round the editor.
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    // The tests' own handle on the history table, used to prepare receipts and to read back what a
    // run has written.
    IPEHistoryFilePtr File;
    IPECodeFilePtr Codes;
    ICodeFilePtr Lists;
    std::function<void(TSettingPEHistoryDlg&)> OnSetting;
    // Zero after Execute proves that no dialog came up. It also guards expectations written inside
    // a body, which would pass unnoticed if the body never ran.
    int SettingRuns = 0;
};

} // namespace

TEST_F(SettingPEHistoryGui, AReceiptRunListsTheAdmittedObjectsWithTheirCutInventoryNumbersAndTheSums)
{
    // Object 2 lies on level 8, which the application does not admit, so two rows are expected
    // from three selected objects.
    Select({Pipe(1), Pipe(2, OtherLevel), Pipe(3)});
    QStringList ids, inventory, headings;
    QString count, suma, typeShown;
    bool typeLocked = false, run = false;
    Run(tpe_Prijem, [&](TSettingPEHistoryDlg& D) {
        for (int r = TSettingPEHistoryDlg::FirstRow; r < SumRow(D); ++r) {
            ids << Cell(D, r, 0);
            inventory << Cell(D, r, 1);
        }
        for (int c = 0; c < TSettingPEHistoryDlg::ColCount; ++c)
            headings << Cell(D, 1, c);
        count = D.pnCount->text();
        // Joins the label with the sums of columns 2 and 8, read before anything is entered, hence
        // "Suma|0|0".
        suma = Cell(D, SumRow(D), 0) + u'|' + Cell(D, SumRow(D), 2) + u'|' + Cell(D, SumRow(D), 8);
        typeShown = D.lbType->currentItem()->text();
        typeLocked = !D.lbType->isEnabled();
        // Joined with "and", so true means that all three controls are on. The next test joins the
        // same three with "or", where false means that all are off.
        run = D.btnSpustit->isEnabled() && D.gbObjects->isEnabled() && D.btnSeznam->isEnabled();
    });
    EXPECT_EQ(SettingRuns, 1);
    EXPECT_EQ(ids, (QStringList{GrfIdtToStr(Pipe(1)), GrfIdtToStr(Pipe(3))}));
    EXPECT_EQ(inventory, (QStringList{QStringLiteral("INV-1-0123456789ABCD"), QStringLiteral("INV-3-0123456789ABCD")}));
    EXPECT_EQ(headings, (QStringList{"Id.objektu", "Inv.číslo", "Poř.cena", "Cena +/-", "Doba +/-", "Popis", "EU",
                                     "Ost", "Zůst.cena"}));
    // The panel counts the layer's selection, the object left out included.
    EXPECT_EQ(count, QStringLiteral("3"));
    EXPECT_EQ(suma, QStringLiteral("Suma|0|0"));
    EXPECT_EQ(typeShown, QStringLiteral("Příjem"));
    EXPECT_TRUE(typeLocked);
    EXPECT_TRUE(run);
}

TEST_F(SettingPEHistoryGui, OtherRunsLeaveTheInventoryNumbersEmptyAndNoAdmittedObjectDisablesTheRun)
{
    Select({Pipe(1)});
    // The start value differs from the expected empty text, so the check fails if the body was
    // never called. The -1 and true further down serve the same end.
    QString inventory = QStringLiteral("?");
    Run(tpe_ZmenaCeny, [&](TSettingPEHistoryDlg& D) { inventory = Cell(D, TSettingPEHistoryDlg::FirstRow, 1); });
    EXPECT_EQ(inventory, QString());

    Select({Pipe(2, OtherLevel), Pipe(4, OtherLevel)});
    int rows = -1;
    bool anyOn = true;
    Run(tpe_Prijem, [&](TSettingPEHistoryDlg& D) {
        // The selection holds two objects but neither level is admitted, so the list of settings
        // is empty even though a selection exists.
        rows = int(D.PESettings.size());
        anyOn = D.btnSpustit->isEnabled() || D.gbObjects->isEnabled() || D.btnSeznam->isEnabled();
    });
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(anyOn);
}

TEST_F(SettingPEHistoryGui, WithoutASelectionTheBatchWarnsAndShowsNoDialog)
{
    // Select is not called, so the layer's selection is still null. Execute is called directly
    // because there is no dialog for a body to act on.
    TSettingPEHistoryDlg::Execute(tpe_Prijem);
    EXPECT_EQ(SettingRuns, 0);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Nebyl proveden výběr objektů !")});
}

// ------------------------------------------------------------------ keys typed into the cells

struct TKeyCase
{
    // Becomes the last part of the generated test's name, so it has to be unique in the table and
    // made of letters and digits.
    const char* Name;
    int Col;
    const char* Typed;
    const char* Shown;
};
// Googletest finds this by argument lookup in the namespace of TKeyCase and prints the case's name
// in messages, where it would otherwise dump the bytes of the structure.
void PrintTo(const TKeyCase& C, std::ostream* Os) { *Os << C.Name; }

class SettingPEKeys : public SettingPEHistoryGui, public testing::WithParamInterface<TKeyCase>
{
};

TEST_P(SettingPEKeys, TheColumnsFilterWhatIsTypedAndReadTheNumbers)
{
    const TKeyCase& c = GetParam();
    Select({Pipe(1)});
    QString shown;
    Run(tpe_TechZh, [&](TSettingPEHistoryDlg& D) {
        Type(D, TSettingPEHistoryDlg::FirstRow, c.Col, QString::fromUtf8(c.Typed));
        shown = Cell(D, TSettingPEHistoryDlg::FirstRow, c.Col);
    });
    EXPECT_EQ(shown, QString::fromUtf8(c.Shown));
}

// Column 3 takes a sign and a comma and rounds to two decimals, 12,345 giving 12,35. Column 4
// takes a sign but no comma, so 1,5 turns into 15 and not into 1 or 2. Column 5 takes free text.
// Columns 6 and 7 take a comma but no minus, so -8 becomes 8.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingPEKeys,
    testing::Values(TKeyCase{"PriceTakesCommaAndSign", 3, "-12,5", "-12,5"},
                    TKeyCase{"PriceRoundsToTwoDecimals", 3, "12,345", "12,35"},
                    TKeyCase{"PriceDropsLetters", 3, "1a2b", "12"},
                    TKeyCase{"PeriodDropsTheComma", 4, "1,5", "15"},
                    TKeyCase{"PeriodTakesTheSign", 4, "-3", "-3"},
                    TKeyCase{"PeriodDropsLetters", 4, "x7", "7"},
                    TKeyCase{"NameTakesEverything", 5, "Vodovod +1,5", "Vodovod +1,5"},
                    TKeyCase{"TransferEUTakesTheComma", 6, "10,25", "10,25"},
                    TKeyCase{"TransferEUDropsTheSigns", 6, "+-40", "40"},
                    TKeyCase{"TransferOtherDropsLetters", 7, "o5,5", "5,5"},
                    TKeyCase{"TransferOtherDropsTheMinus", 7, "-8", "8"}),
    [](const testing::TestParamInfo<TKeyCase>& I) { return std::string(I.param.Name); });

TEST_F(SettingPEHistoryGui, APriceChangeSetsTheRemainingPriceAndTheSumsFollowEveryChange)
{
    Select({Pipe(1), Pipe(3)});
    QStringList sums;
    double remaining = 0;
    const auto sumRow = [&](TSettingPEHistoryDlg& D) {
        const int s = SumRow(D);
        // One entry is the sums of columns 3, 6, 7 and 8 at that moment, in this order. The list
        // thus records how the sums move after each step of the body.
        sums << Cell(D, s, 3) + u'|' + Cell(D, s, 6) + u'|' + Cell(D, s, 7) + u'|' + Cell(D, s, 8);
    };
    Run(tpe_ZmenaCeny, [&](TSettingPEHistoryDlg& D) {
        const int a = TSettingPEHistoryDlg::FirstRow;
        D.SetCellText(a, 3, QStringLiteral("1250"));
        // The settings are indexed from 0 while the grid's objects begin at FirstRow, so index 0
        // belongs to row a.
        remaining = D.PESettings[0].Cena_zustat;
        sumRow(D);
        D.SetCellText(a + 1, 3, QStringLiteral("100,5"));
        sumRow(D);
        D.SetCellText(a + 1, 6, QStringLiteral("20"));
        D.SetCellText(a, 7, QStringLiteral("3,25"));
        sumRow(D);
        // An unreadable text counts as nothing.
        D.SetCellText(a, 3, QStringLiteral("tisíc"));
        sumRow(D);
        // The input row, the headings and the sums are not the rows' cells.
        D.SetCellText(0, 3, QStringLiteral("99"));
        // Neither this write nor the one to row 0 may reach a setting: the last two recorded sums
        // have to be equal.
        D.SetCellText(SumRow(D), 3, QStringLiteral("99"));
        sumRow(D);
        EXPECT_FALSE(D.CellEditable(a, 2));
        EXPECT_FALSE(D.CellEditable(a, 8));
        EXPECT_TRUE(D.CellEditable(a, 5));
    });
    EXPECT_DOUBLE_EQ(remaining, 1250);
    // The price sum goes 1250, then 1250 + 100,5 = 1350,5, and back to 100,5 once the first price
    // is unreadable. Column 8 follows it at each step, while the transfers 20 and 3,25 leave the
    // remaining price alone.
    EXPECT_EQ(sums, (QStringList{QStringLiteral("1250|0|0|1250"), QStringLiteral("1350,5|0|0|1350,5"),
                                 QStringLiteral("1350,5|20|3,25|1350,5"), QStringLiteral("100,5|20|3,25|100,5"),
                                 QStringLiteral("100,5|20|3,25|100,5")}));
}

TEST_F(SettingPEHistoryGui, AChangedSelectionAsksAndOnlyYesReloadsTheRows)
{
    Select({Pipe(1)});
    // The body changes the very set the layer holds, as a user would by picking one more object,
    // and does not replace the set.
    ObjectBrowser = [this] { Layers->Grf->Selection->Insert(Pipe(3), 1); };
    const QString question = QStringLiteral("Došlo ke změně ve výběru objektů!\rPřejete si přenačíst seznam "
                                            "objektů?\rJiž zadané údaje budou zapomenuty!");
    Answer = [](const QString&) { return false; };
    QList<int> rows;
    QString kept, count;
    Run(tpe_TechZh, [&](TSettingPEHistoryDlg& D) {
        D.SetCellText(TSettingPEHistoryDlg::FirstRow, 5, QStringLiteral("oprava"));
        D.btnSeznam->click();
        rows << int(D.PESettings.size());
        kept = D.PESettings[0].Tech_nazev;
        // After the refusal the panel already shows the 2 selected objects, although the grid
        // still has its 1 row with the text typed into it.
        count = D.pnCount->text();
        // An unchanged selection asks nothing.
        ObjectBrowser = nullptr;
        // The selection still has one object more than the grid, yet no question comes: a change
        // that was refused once is not asked about again.
        D.btnSeznam->click();
        ObjectBrowser = [this] { Layers->Grf->Selection->Insert(Pipe(5), 1); };
        Answer = [](const QString&) { return true; };
        D.btnSeznam->click();
        rows << int(D.PESettings.size());
    });
    // The refused first change leaves 1 row. The accepted second one loads 3, because object 3
    // from the refused change is still in the selection beside objects 1 and 5.
    EXPECT_EQ(rows, (QList<int>{1, 3}));
    EXPECT_EQ(kept, QStringLiteral("oprava"));
    EXPECT_EQ(count, QStringLiteral("2"));
    EXPECT_EQ(Shown, (QStringList{question, question}));
}

TEST_F(SettingPEHistoryGui, AReceiptRunAddsOneEventPerObjectNotYetReceivedInOneArchiveBlock)
{
    Receipt(Pipe(2));
    Select({Pipe(1), Pipe(2), Pipe(3)});
    const auto presenter = std::make_shared<TRecordingPresenter>();
    // Has to stand before Run, so that the progress lines of the run go to the recording
    // presenter.
    TProgressPresenterScope scope(presenter);
    int count = 0, added = 0, outcome = -1;
    bool returnOn = false;
    Run(tpe_Prijem, [&](TSettingPEHistoryDlg& D) {
        D.dtDatum->setDate(QDate(2026, 4, 1));
        D.edtIC->setText(QStringLiteral("00231"));
        D.edtNks->setText(QStringLiteral("N12"));
        D.edtUcs->setText(QStringLiteral("U7"));
        D.spnRok->setValue(2026);
        D.edtTitleDeed->setText(QStringLiteral("KS 12/2026"));
        const int a = TSettingPEHistoryDlg::FirstRow;
        D.SetCellText(a, 3, QStringLiteral("1000"));
        D.SetCellText(a, 4, QStringLiteral("12"));
        D.SetCellText(a, 5, QStringLiteral("Řad DN 100"));
        D.SetCellText(a, 6, QStringLiteral("300"));
        D.SetCellText(a, 7, QStringLiteral("50,5"));
        // Row a + 2 is object 3. Object 2 keeps its row a + 1 in the grid even though it already
        // has a receipt; it is passed over during the run, not while loading.
        D.SetCellText(a + 2, 4, QStringLiteral("-4"));
        D.btnSpustit->click();
        // The counters are read inside the body, while the dialog still exists and after the click
        // has carried the whole run through.
        count = D.FCount;
        added = D.FZapsano;
        outcome = D.FOutcome;
        returnOn = D.btnNavrat->isEnabled() && D.btnSpustit->isEnabled();
    });
    EXPECT_EQ(count, 3);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(returnOn);
    // A single step, named with the database, shows that both receipts share one archive block.
    // Open being 0 shows that the block was closed again, and the two changes are the two added
    // events.
    EXPECT_EQ(Archive->Steps, QStringList{QStringLiteral("dávkové doplnění majetkové evidence@") + Db});
    EXPECT_EQ(Archive->Open, 0);
    EXPECT_EQ(Archive->Changes.size(), 2);

    TPEHistoryRec first;
    ASSERT_TRUE(File->ReadRec(Pipe(1), 1, false, first));
    EXPECT_EQ(first.PEType, tpe_Prijem);
    EXPECT_EQ(DateTimeToQDate(first.FinishDate), QDate(2026, 4, 1));
    EXPECT_EQ(first.IC, QStringLiteral("00231"));
    EXPECT_EQ(first.Nks, QStringLiteral("N12"));
    EXPECT_EQ(first.Ucs, QStringLiteral("U7"));
    EXPECT_EQ(first.Rok, 2026);
    EXPECT_EQ(first.TitleDeed1, QStringLiteral("KS 12/2026"));
    EXPECT_EQ(first.Inv_cislo, QStringLiteral("INV-1-0123456789ABCD"));
    EXPECT_EQ(first.Tech_nazev, QStringLiteral("Řad DN 100"));
    EXPECT_DOUBLE_EQ(first.Cena_zustat, 1000);
    EXPECT_EQ(first.Zb_Doba_Uziti, 12);
    // The two transfers are stored as one amount: 300 + 50,5 = 350,5.
    EXPECT_DOUBLE_EQ(first.CenaTransferu, 350.5);
    TPEHistoryRec third;
    ASSERT_TRUE(File->ReadRec(Pipe(3), 1, false, third));
    // A shortening of the period never wraps round in the unsigned column.
    EXPECT_EQ(third.Zb_Doba_Uziti, 0);
    // The object already received keeps its one event.
    TPEHistoryRec second;
    EXPECT_FALSE(File->ReadRec(Pipe(2), 2, false, second));

    const QStringList& l = presenter->Lines;
    EXPECT_TRUE(l.contains(QStringLiteral("[Doplnění majetkové evidence|Chcete skutečně přerušit průběh?]")))
        << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Doplnění PE do objektů selektivního souboru:")));
    EXPECT_TRUE(l.contains(QStringLiteral("Celkově přidáno záznamů do majetkové evidence : 2")));
    EXPECT_TRUE(l.contains(QStringLiteral("Zpracováno 3 objektů")));
    // Counts the lines that name both object 2 and the receipt type. Exactly one is expected, so
    // the skipped object is reported, and not twice.
    int warnings = 0;
    for (const QString& line : l)
        if (line.contains(GrfIdtToStr(Pipe(2))) && line.contains(QStringLiteral("Příjem")))
            ++warnings;
    EXPECT_EQ(warnings, 1) << l.join(u'\n').toStdString();
}

TEST_F(SettingPEHistoryGui, AnInterruptAfterTheFirstObjectEndsTheRunAndSaysSo)
{
    Select({Pipe(1), Pipe(2), Pipe(3)});
    const auto presenter = std::make_shared<TRecordingPresenter>();
    // The presenter asks for the interruption after the first object, so one receipt is written
    // and objects 2 and 3 are not reached.
    presenter->InterruptAfter = 1;
    TProgressPresenterScope scope(presenter);
    int added = 0, outcome = -1;
    Run(tpe_Prijem, [&](TSettingPEHistoryDlg& D) {
        D.btnSpustit->click();
        added = D.FZapsano;
        outcome = D.FOutcome;
    });
    EXPECT_EQ(added, 1);
    // An interrupted run ends with outcome 1, a completed one with 0. The work done before the
    // interruption still counts as added.
    EXPECT_EQ(outcome, 1);
    bool said = false;
    for (const QString& line : presenter->Lines)
        said = said || line.endsWith(QStringLiteral("Přerušeno uživatelem"));
    EXPECT_TRUE(said) << presenter->Lines.join(u'\n').toStdString();
    // The archive block has to be closed on this way out of the run as well.
    EXPECT_EQ(Archive->Open, 0);
    TPEHistoryRec r;
    EXPECT_FALSE(File->ReadRec(Pipe(2), 1, false, r));
}

TEST_F(SettingPEHistoryGui, TheIdentifierCellOpensTheHistoryReadOnlyOrWarns)
{
    Receipt(Pipe(1));
    Select({Pipe(1)});
    QStringList warned;
    // Starts as true, so the later false can only come from a browser that really opened.
    bool editable = true;
    OnBrowser = [&](TPEHistoryBrw& B) { editable = B.Editable(); };
    Run(tpe_Vydej, [&](TSettingPEHistoryDlg& D) {
        const int a = TSettingPEHistoryDlg::FirstRow;
        Browse([&] { D.IdCellClick(a); });
        // The right is refused while the level still admits the action, so the first warning can
        // come from the right alone.
        SysAdmin->Denying->Denied << QStringLiteral("Brw\\PE\\View");
        D.IdCellClick(a);
        // The right is given back before the level is closed, which makes the second warning speak
        // for the level alone.
        SysAdmin->Denying->Denied.clear();
        Layers->Grf->App->Admitting.clear();
        D.IdCellClick(a);
        // Neither the headings nor the sums are objects.
        D.IdCellClick(1);
        D.IdCellClick(SumRow(D));
        warned = Shown;
    });
    // Of the five clicks on identifier cells only the first opens a browser; two warn and two do
    // nothing.
    EXPECT_EQ(BrowserRuns, 1);
    EXPECT_FALSE(editable);
    EXPECT_EQ(warned, (QStringList{QStringLiteral("Nemáte právo prohlížet historii majetkové evidence"),
                                   QStringLiteral("Akce <b>") + DbActionCaption(dbaShowPE) +
                                       QStringLiteral("</b> není povolena pro vrstvu 7!")}));
}

TEST_F(SettingPEHistoryGui, TheColumnWidthsAreKeptAndTheIdentifierColumnStaysWithinItsBounds)
{
    Select({Pipe(1)});
    Run(tpe_Prijem, [&](TSettingPEHistoryDlg& D) {
        EXPECT_EQ(D.Grid->columnWidth(5), 200);
        D.Grid->setColumnWidth(5, 140);
        // Ten clicks are enough to reach the upper bound of 200, where the column has to stop.
        for (int i = 0; i < 10; ++i)
            D.btnWider->click();
        EXPECT_EQ(D.Grid->columnWidth(0), 200);
    });
    Run(tpe_Prijem, [&](TSettingPEHistoryDlg& D) {
        // The dialog was closed in between, so both widths have to come from what was kept after
        // the first one.
        EXPECT_EQ(D.Grid->columnWidth(5), 140);
        EXPECT_EQ(D.Grid->columnWidth(0), 200);
        // From 200 down, sixty clicks are enough to reach the lower bound of 15.
        for (int i = 0; i < 60; ++i)
            D.btnNarrower->click();
        EXPECT_EQ(D.Grid->columnWidth(0), 15);
        D.btnStdWidths->click();
        for (int c = 0; c < TSettingPEHistoryDlg::ColCount; ++c)
            EXPECT_EQ(D.Grid->columnWidth(c), TSettingPEHistoryDlg::StandardWidths[size_t(c)]);
    });
    EXPECT_EQ(SettingRuns, 2);
}

TEST_F(SettingPEHistoryGui, TheBatchActionsOpenTheFormOfTheirTypeUnderTheSettingRight)
{
    Select({Pipe(1)});
    TPEActions module;
    QList<int> types;
    // The actions open the dialog themselves, so the body is stored directly and Run is not used.
    // Comparing the current row with the type's value also fixes the order of the list: the row
    // number has to equal the type.
    OnSetting = [&](TSettingPEHistoryDlg& D) { types << D.lbType->currentRow(); };
    module.A_SettingPE_TechZh->trigger();
    module.A_SettingPE_Vydej->trigger();
    QApplication::processEvents();
    // Refused only after two actions have gone through, so the third adds nothing to types and
    // leaves one message instead.
    SysAdmin->Denying->Denied << QStringLiteral("Tools\\PE\\SettingHistory");
    module.A_SettingPE_Prijem->trigger();
    EXPECT_EQ(types, (QList<int>{tpe_TechZh, tpe_Vydej}));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Nemáte právo pro dávkové nastavení majetkové evidence")});
}

} // namespace settingpehistorytest
