// The asset-register event dialog offscreen, with real code-book tables and
// a pinned clock: the modes, the parts that depend on the event type, the
// code texts, presets, generated identifiers, the checks of OK, the
// clipboard, the code lists and the stamps.
#include "../RegisterFixture.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Messages.h"
#include "kernel/base/UserSettings.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/gui/PECodeFileBrw.h"
#include "kernel/registers/gui/PEHistoryDlg.h"

#include <QKeyEvent>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace pehistorydlgtest {

namespace {

// One name serves both sides: SetUp opens the file under it and TWorkLayer reports it as the work
// table, so the dialog and the fixture speak of the same table.
const QString Work = QStringLiteral("VODOVOD_OBJ");

class TWorkLayer : public ILayerGRF
{
public:
    // Set by SetUp once the table is open; until then WorkFile returns null.
    IGrfFilePtr File;
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Work; }
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
};

// The layer manager given to Map. Just the GRF layer exists here; a request for any other layer
// type is answered with null.
class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TWorkLayer> Grf = std::make_shared<TWorkLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// Milliseconds since the epoch for a time of day on 14 March 2026. QDateTime takes the parts as
// local time, so expected texts and times hold in whatever time zone the tests run.
qint64 LocalMs(int H, int M, int S, int Ms)
{
    return QDateTime(QDate(2026, 3, 14), QTime(H, M, S, Ms)).toMSecsSinceEpoch();
}

// Runs the dialog without a user. Run stores the test's body and calls Execute; the replaced
// ExecDialog shows the dialog, hands it to that body and returns the dialog's result. Messages go
// through FPresenter, which records them and answers questions from Answer.
class PEDialog : public RegisterWorld
{
protected:
    void SetUp() override
    {
        RegisterWorld::SetUp();
        // The clock that was in force is kept for TearDown. The pinned time, 10:20:30.400, is what
        // the default dates, generated identifiers and stamps are compared with.
        FSavedClock = SetClock(std::make_shared<TFixedClock>(LocalMs(10, 20, 30, 400)));
        Map->SetLayers(Layers);
        TIdaError e;
        // Needs the database prepared by RegisterWorld::SetUp, so it has to come after that call.
        Layers->Grf->File = TGrfFile::Open(Db, Work, QString(), true, e);
        ASSERT_TRUE(Layers->Grf->File) << IdaErrorToStr(e).toStdString();
        {
            // The values that creating must fill in by itself, and the prefix of generated
            // identifiers. The leading zeros of the first one show that it is handled as text, not
            // as a number.
            const std::unique_ptr<QSettings> s = OpenUserSettings();
            s->setValue(QStringLiteral("AssetRegister/IC"), QStringLiteral("00012345"));
            s->setValue(QStringLiteral("AssetRegister/Ucs"), QStringLiteral("UCS1"));
            s->setValue(QStringLiteral("AssetRegister/Nks"), QStringLiteral("NKS1"));
            s->setValue(QStringLiteral("AssetRegister/RequestPrefix"), QStringLiteral("KBX_P"));
        }
        // Replaces the modal loop. It is entered again when a body presses a pick button: the
        // outer call is still inside OnDialog while the inner one serves the code-book browser.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            d.show();
            // Lets the events caused by show() be handled before a body looks at visibility or
            // presses anything.
            QApplication::processEvents();
            if (auto* f = dynamic_cast<TPEHistoryDlg*>(&d)) {
                ++Runs;
                if (OnDialog)
                    OnDialog(*f);
            } else if (auto* b = dynamic_cast<TBrwPECodeFile*>(&d)) {
                // Recorded before any row is searched, so a pick that ends in a cancel is counted
                // too.
                Picked << b->CodeBookName();
                for (const auto& node : b->IdaBrowser->RootNode()->Children)
                    if (b->IdaBrowser->DataSource()->GetTrueValue(b->IdaBrowser->Row(node.get())->Record.data(),
                                                                  "Code") == PickCode) {
                        b->IdaBrowser->SetFocusedNode(node.get());
                        // The index sent is an empty one, so the row must be conveyed by the node
                        // focused just before. Without that step the double click would say
                        // nothing about which code is meant.
                        Q_EMIT b->IdaBrowser->doubleClicked(QModelIndex());
                        QApplication::processEvents();
                    }
            }
            // A dialog that nobody closed ends as cancelled. This covers a body that just looks,
            // an OK that was refused, and a picker in which no row has PickCode. A dialog closed
            // by OK is hidden already and keeps its accepted result.
            if (d.isVisible())
                d.reject();
            return d.result();
        };
    }
    void TearDown() override
    {
        // The hook, the clock and the settings outlive a single test, so they are put back here;
        // otherwise the next test would call a lambda holding a destroyed fixture.
        TAplikRes::ExecDialog = FSavedExec;
        SetClock(FSavedClock);
        OpenUserSettings()->remove(QStringLiteral("AssetRegister"));
        // The tables are released before the base class takes down the world they were opened in.
        Codes.reset();
        Lists.reset();
        Layers.reset();
        RegisterWorld::TearDown();
    }
    // Creates and fills the code tables. It is kept out of SetUp because some tests rely on the
    // tables being absent. Its ASSERTs leave just this method, not the calling test.
    void Fixtures()
    {
        TIdaError e;
        Codes = TPECodeFile::Open(ftUndetermined, Db, e, PECodeFileTable);
        ASSERT_TRUE(Codes) << IdaErrorToStr(e).toStdString();
        // Content is a list of parts split by semicolons, and the meaning of a part depends on the
        // book. Code is the column that the picker hook compares with PickCode.
        const auto add = [&](const char* Book, const char* Content, const char* Code, int32_t Number) {
            ASSERT_TRUE(Codes->Add(QString::fromUtf8(Book), QString(), QString::fromUtf8(Content),
                                   QString::fromUtf8(Code), Number));
        };
        // In this book the first part is the movement, the second its document type and the fourth
        // the text. The blank after 5121 must not show up in the displayed "5121 - Nákup".
        add("KodPohybu", "5121 ;100;x;Nákup", "5121", 1);
        add("KodPohybu", "5371;355;x;Snížení", "5371", 2);
        add("KodPohybu", "5191;350;x;Zvýšení", "5191", 3);
        // Leads to document type 999, which the next book lacks, so the document field has to fall
        // back to the bare number.
        add("KodPohybu", "7000;999;x;Bez dokladu", "7000", 4);
        add("TypDokl", "100 ;Příjemka", "100", 1);
        add("TypDokl", "355;Opravný", "355", 2);
        // The text itself contains a semicolon; the whole rest after the first part is expected,
        // "Stavby;vodovody", not just the second part.
        add("SkupMaj", "8 ;Stavby;vodovody", "8", 1);
        add("DruhMaj", "11 ;x;Potrubí", "11", 1);
        // The leading blank belongs to the content and is expected back both in the text and in
        // the code field, while the Code column has none.
        add("CzCC", " 2222;x;Vodovody", "2222", 1);
        // Here the code is the second part. The first, ICX, is what the company number and cost
        // centre buttons take from the same row.
        add("EvidStred", "ICX;ES1;Technický úsek", "ES1", 1);
        // The middle part is the year that goes to its own field when the method is picked.
        add("TypOdpisu", "2;2020;Rovnoměrný", "2", 1);
        Lists = TCodeFile::Open(ftUndetermined, Db, PECodeListTable, true, e);
        ASSERT_TRUE(Lists) << IdaErrorToStr(e).toStdString();
        // The numbers 3 and 7 are what a record stores; they differ from the positions 0 and 1 of
        // the lines in the combo box.
        ASSERT_TRUE(Lists->Add(PEKindTitleDeedList, QStringLiteral("Druh nabývacího titulu"), 3, "Kupní smlouva"));
        ASSERT_TRUE(Lists->Add(PEKindTitleDeedList, QStringLiteral("Druh nabývacího titulu"), 7, "Darovací smlouva"));
        ASSERT_TRUE(Lists->Add(PETransferList, QStringLiteral("Druh transferu"), 2, "Dotace EU"));
    }
    // A record that passes the checks of OK: it has an identifier and a non-zero date. Tests spoil
    // the one field they are about. The date counts days, so .5 is noon.
    TPEHistoryRec Event(uint8_t Type = tpe_Prijem)
    {
        TPEHistoryRec r;
        r.Idt = TGrfIdt::Make(2, 7, 0, 15);
        r.Order = 3;
        r.PEType = Type;
        r.FinishDate = 46000.5;
        r.IdReq = QStringLiteral("RQ-1");
        return r;
    }
    // Returns true when the dialog was accepted, with the result written to Rec.
    bool Run(TPEHistoryRec& Rec, TWCEMaskActionType Mode, const std::function<void(TPEHistoryDlg&)>& Body)
    {
        OnDialog = Body;
        return TPEHistoryDlg::Execute(Rec, Mode);
    }
    // Tells whether OK closed the dialog. False means that a check refused and the dialog is still
    // open for the body to examine.
    static bool ClickOK(TPEHistoryDlg& D)
    {
        D.btnOK->click();
        QApplication::processEvents();
        return !D.isVisible();
    }

    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    IPECodeFilePtr Codes;
    ICodeFilePtr Lists;
    std::function<void(TPEHistoryDlg&)> OnDialog;
    // Consulted for questions alone; other messages are confirmed straight away. The default says
    // yes.
    std::function<bool(const QString&)> Answer = [](const QString&) { return true; };
    int Runs = 0;
    // Texts of all messages in the order they came, questions included.
    QStringList Shown;
    // The code the code-book pickers double-click, and the books they showed.
    QString PickCode;
    QStringList Picked;

private:
    // Declared after Shown and Answer, which it uses, so it is created after them and destroyed
    // before them.
    TMessagePresenterScope FPresenter{[this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int,
                                             bool, bool, bool& Checked) {
        Checked = false;
        Shown << Msg;
        return Kind == dtQST ? Answer(Msg) : true;
    }};
    // Initialised when the fixture is constructed, which is before SetUp puts its own hook in
    // place.
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
    std::shared_ptr<IClock> FSavedClock;
};

} // namespace

TEST_F(PEDialog, CreatingFillsTheStandardValuesAndHidesTheOrder)
{
    Fixtures();
    TPEHistoryRec r = Event();
    // With both fields empty the test can tell what creating supplies: the date is filled from the
    // clock, while the identifier is left to the user or the generate button.
    r.IdReq.clear();
    r.FinishDate = 0;
    // The body does not press OK, so the hook rejects the dialog and Execute reports false.
    EXPECT_FALSE(Run(r, wcematCreate, [&](TPEHistoryDlg& d) {
        EXPECT_FALSE(d.edtOrder->isVisible());
        EXPECT_FALSE(d.lblOrder->isVisible());
        EXPECT_TRUE(d.windowTitle().endsWith(" - zakládání"));
        EXPECT_EQ(d.dtFinish->dateTime(), QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30, 400)));
        EXPECT_EQ(d.edtIC->text(), "00012345");
        EXPECT_EQ(d.edtUcs->text(), "UCS1");
        EXPECT_EQ(d.edtNks->text(), "NKS1");
        EXPECT_EQ(d.spnRok->value(), 2026);
        EXPECT_FALSE(d.edtIdReq->isReadOnly());
        EXPECT_TRUE(d.btnGenerate->isEnabled());
        EXPECT_TRUE(d.btnNewAsset->isEnabled());
        EXPECT_EQ(d.pcPages->currentIndex(), 0);
        EXPECT_EQ(d.lbType->count(), 5);
        EXPECT_FALSE(d.lbType->isEnabled());
    }));
    EXPECT_EQ(Runs, 1);
    // Both code tables exist thanks to Fixtures, so opening the dialog gives no message.
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(" | ").toStdString();
}

TEST_F(PEDialog, EditingAndViewingLockWhatTheyMust)
{
    Fixtures();
    TPEHistoryRec r = Event();
    Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        EXPECT_TRUE(d.edtOrder->isVisible());
        EXPECT_EQ(d.edtOrder->text(), "3");
        EXPECT_TRUE(d.windowTitle().endsWith(" - editace"));
        EXPECT_TRUE(d.edtIdReq->isReadOnly());
        EXPECT_TRUE(d.dtFinish->isReadOnly());
        EXPECT_FALSE(d.btnGenerate->isEnabled());
        EXPECT_FALSE(d.btnNewAsset->isEnabled());
        EXPECT_TRUE(d.btnStandard->isEnabled());
        // The standard values belong to creating. An edited record keeps its empty field although
        // the settings hold a number.
        EXPECT_EQ(d.edtIC->text(), "");
    });
    Run(r, wcematShow, [&](TPEHistoryDlg& d) {
        EXPECT_TRUE(d.windowTitle().endsWith(" - prohlížení"));
        EXPECT_FALSE(d.btnOK->isVisible());
        EXPECT_EQ(d.btnReturn->text(), "Zavřít");
        EXPECT_FALSE(d.btnStandard->isEnabled());
        EXPECT_TRUE(d.edtPopis->isReadOnly());
        // Copying must work while viewing. It is pressed before the paste button is examined, so
        // an empty clipboard cannot be the reason for paste being disabled.
        d.btnCopy->click();
        EXPECT_TRUE(TPEHistoryDlg::ClipboardFilled());
        EXPECT_FALSE(d.btnPaste->isEnabled());
    });
}

namespace {

// One event type and what the dialog shows for it.
struct TTypeCase
{
    const char* Name;
    uint8_t Type;
    bool NewAsset;
    // Stands for both the decrease and the increase button.
    bool PriceButtons;
    // Whether the change column, the result column and their label are enabled.
    bool Changes;
    const char* Heading;
};
// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the structure.
void PrintTo(const TTypeCase& C, std::ostream* Os)
{
    *Os << C.Name;
}
class PEDialogTypes : public PEDialog, public testing::WithParamInterface<TTypeCase>
{
};

} // namespace

TEST_P(PEDialogTypes, ShowTheirButtonsColumnsAndHeading)
{
    const TTypeCase& c = GetParam();
    TPEHistoryRec r = Event(c.Type);
    // Starting value of the sum checked below: 1000 with a change of -250 must give 750.
    r.Cena_poriz = 1000;
    Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        EXPECT_EQ(d.btnNewAsset->isVisible(), c.NewAsset);
        EXPECT_EQ(d.btnDecrease->isVisible(), c.PriceButtons);
        EXPECT_EQ(d.btnIncrease->isVisible(), c.PriceButtons);
        EXPECT_EQ(d.edtPrice[0][1]->isEnabled(), c.Changes);
        EXPECT_EQ(d.edtPrice[0][2]->isEnabled(), c.Changes);
        EXPECT_EQ(d.lblChange->isEnabled(), c.Changes);
        EXPECT_EQ(d.lblOriginal->text(), QString::fromUtf8(c.Heading));
        // The result column is computed, so it stays read-only even for types that enable it.
        EXPECT_TRUE(d.edtPrice[0][2]->isReadOnly());
        // setValue works on a disabled field as well, so the sum is checked for all five types and
        // not just for those that let the user type a change.
        d.edtPrice[0][1]->setValue(-250);
        EXPECT_DOUBLE_EQ(d.edtPrice[0][2]->value(), 750);
        EXPECT_TRUE(ClickOK(d));
    });
    // Only the first column is stored.
    EXPECT_DOUBLE_EQ(r.Cena_poriz, 1000);
}

// Price change is the type with both the buttons and the columns; improvement has the columns
// without the buttons. The case names keep to letters and underscores because GoogleTest builds
// test names from them.
INSTANTIATE_TEST_SUITE_P(
    Types, PEDialogTypes,
    testing::Values(TTypeCase{"receipt", tpe_Prijem, true, false, false, "Výchozí hodnota"},
                    TTypeCase{"issue", tpe_Vydej, false, false, false, "Výchozí hodnota"},
                    TTypeCase{"price_change", tpe_ZmenaCeny, false, true, true, "Původní hodnota"},
                    TTypeCase{"improvement", tpe_TechZh, false, false, true, "Původní hodnota"},
                    TTypeCase{"other", tpe_OstZmeny, false, false, false, "Původní hodnota"}),
    [](const testing::TestParamInfo<TTypeCase>& I) { return std::string(I.param.Name); });

TEST_F(PEDialog, CodeTextsComeFromTheCodeBooksByTheirParts)
{
    Fixtures();
    TPEHistoryRec r = Event();
    // The record holds codes alone. The texts expected below come from the rows that Fixtures
    // added, each book cut into parts in its own way.
    r.Kod_pohybu = 5121;
    r.Typ_dokladu = 100;
    r.Skupina_majetku = 8;
    r.Druh_majetku = 11;
    r.Klasifikace = QStringLiteral("2222");
    r.Evid_stred = QStringLiteral("ES1");
    r.Zpusob_odpisu = 2;
    Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        EXPECT_EQ(d.edtKodPohybu->text(), "5121 - Nákup");
        EXPECT_EQ(d.edtTypDokladu->text(), "100 - Příjemka");
        EXPECT_EQ(d.edtSkupina->text(), "8 - Stavby;vodovody");
        EXPECT_EQ(d.edtDruh->text(), "11 - Potrubí");
        EXPECT_EQ(d.edtKlasifikace->text(), " 2222 - Vodovody");
        EXPECT_EQ(d.edtEvidStred->text(), "ES1 - Technický úsek");
        EXPECT_EQ(d.edtZpusob->text(), "2 - Rovnoměrný");
    });
    // A document type missing from its code book shows the bare code.
    r.Kod_pohybu = 7000;
    // 999 is in no row of the document book. The dialog shows the number and stays silent about
    // it, as the check of Shown at the end confirms.
    r.Typ_dokladu = 999;
    Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        EXPECT_EQ(d.edtKodPohybu->text(), "7000 - Bez dokladu");
        EXPECT_EQ(d.edtTypDokladu->text(), "999");
    });
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(" | ").toStdString();
}

// Fixtures is left out on purpose: the dialog must still open, report two errors in a fixed order,
// code books first and code lists second, and show bare codes with empty lists.
TEST_F(PEDialog, WithoutTheCodeTablesTheOpenErrorsAndBareValues)
{
    TPEHistoryRec r = Event();
    r.Kod_pohybu = 5121;
    Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        EXPECT_EQ(d.edtKodPohybu->text(), "5121");
        EXPECT_EQ(d.cmbKind1->count(), 0);
    });
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Shown[0].contains("databáze číselníků GINIS")) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[1].contains("číselník nabývacích titulů")) << Shown[1].toStdString();
    EXPECT_TRUE(Shown[1].contains("CodeFile_PE")) << Shown[1].toStdString();
}

// Presses the three presets one after another, so each must overwrite both numbers and both texts
// left by the one before.
TEST_F(PEDialog, PresetsSetMovementAndDocumentWithTheirTexts)
{
    Fixtures();
    TPEHistoryRec r = Event(tpe_ZmenaCeny);
    ASSERT_TRUE(Run(r, wcematCreate, [&](TPEHistoryDlg& d) {
        d.btnDecrease->click();
        EXPECT_EQ(d.spnKodPohybu->value(), 5371);
        EXPECT_EQ(d.spnTypDokladu->value(), 355);
        EXPECT_EQ(d.edtKodPohybu->text(), "5371 - Snížení");
        EXPECT_EQ(d.edtTypDokladu->text(), "355 - Opravný");
        // This button is hidden for a price change, but click() is blocked just by a disabled
        // button, so its preset can be tried here too.
        d.btnNewAsset->click();
        EXPECT_EQ(d.spnKodPohybu->value(), 5121);
        EXPECT_EQ(d.spnTypDokladu->value(), 100);
        d.btnIncrease->click();
        EXPECT_EQ(d.spnKodPohybu->value(), 5191);
        EXPECT_EQ(d.spnTypDokladu->value(), 350);
        // The document book has no row 350, so the number stands without a text.
        EXPECT_EQ(d.edtTypDokladu->text(), "350");
        EXPECT_TRUE(ClickOK(d));
    }));
    // The last preset pressed is the one OK stores.
    EXPECT_EQ(r.Kod_pohybu, 5191u);
    EXPECT_EQ(r.Typ_dokladu, 350u);
}

namespace {

// A moment and the identifier that must be generated at it.
struct TIdCase
{
    const char* Name;
    qint64 At;
    const char* Expected;
};
void PrintTo(const TIdCase& C, std::ostream* Os)
{
    *Os << C.Name;
}
class PEDialogIds : public PEDialog, public testing::WithParamInterface<TIdCase>
{
};

} // namespace

TEST_P(PEDialogIds, AreThePrefixAndTheNumberOfTheTimeOfDay)
{
    // Replaces the fixture's clock. The one returned is not needed, since SetUp has already kept
    // the clock that TearDown restores.
    SetClock(std::make_shared<TFixedClock>(GetParam().At));
    TPEHistoryRec r = Event();
    Run(r, wcematCreate, [&](TPEHistoryDlg& d) {
        d.btnGenerate->click();
        EXPECT_EQ(d.edtIdReq->text(), QString::fromLatin1(GetParam().Expected));
    });
}

// The number is a leading digit followed by hours, minutes, seconds and milliseconds. The digit is
// 2 before 15:00 and 1 from then on: 14:59:59.999 gives 2 and 145959999, while 15:00:00.000 gives
// 1 and 150000000. The first still fits a signed 32-bit number, whose limit is 2147483647;
// 2150000000 would not.
INSTANTIATE_TEST_SUITE_P(Times, PEDialogIds,
                         testing::Values(TIdCase{"before_three", LocalMs(14, 59, 59, 999), "KBX_P2145959999"},
                                         TIdCase{"at_three", LocalMs(15, 0, 0, 0), "KBX_P1150000000"}),
                         [](const testing::TestParamInfo<TIdCase>& I) { return std::string(I.param.Name); });

TEST_F(PEDialog, AnEmptyIdentifierAnsweredNoKeepsTheDialogAndYesGenerates)
{
    TPEHistoryRec r = Event();
    r.IdReq.clear();
    // A full copy, so the comparison after the refused OK shows that the typed description did not
    // leak into the caller's record.
    const TPEHistoryRec before = r;
    Answer = [](const QString&) { return false; };
    EXPECT_FALSE(Run(r, wcematCreate, [&](TPEHistoryDlg& d) {
        d.edtPopis->setText(QStringLiteral("změna"));
        EXPECT_FALSE(ClickOK(d));
        EXPECT_TRUE(d.isVisible());
    }));
    EXPECT_EQ(r, before);
    // Two errors for the missing code tables, as Fixtures was not called, and then the question,
    // which is therefore at index 2.
    ASSERT_EQ(Shown.size(), 3);
    EXPECT_EQ(Shown[2], "Není zadáno ID požadavku!\rPožadujete vygenerovat unikátní ID?");
    Answer = [](const QString&) { return true; };
    // Answering yes generates the identifier and lets the same OK go on to close the dialog.
    ASSERT_TRUE(Run(r, wcematCreate, [&](TPEHistoryDlg& d) { EXPECT_TRUE(ClickOK(d)); }));
    // The pinned time 10:20:30.400 is before 15:00, hence 2 followed by 102030400.
    EXPECT_EQ(r.IdReq, "KBX_P2102030400");
}

TEST_F(PEDialog, AZeroDateWarnsOnTheFirstPage)
{
    TPEHistoryRec r = Event();
    // Creating would replace a zero date with the current time; editing keeps it, so the check of
    // OK can be reached.
    r.FinishDate = 0;
    EXPECT_FALSE(Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        // Moves away from the first page, so that finding it current afterwards proves the dialog
        // went to the faulty field.
        d.pcPages->setCurrentIndex(2);
        EXPECT_FALSE(ClickOK(d));
        EXPECT_EQ(d.pcPages->currentIndex(), 0);
    }));
    EXPECT_TRUE(Shown.contains("Není zadán datum provedení!"));
}

TEST_F(PEDialog, AnExistingIdentifierIsRefusedWhenCreatingAndAnUnchangedOneNotAskedWhenEditing)
{
    TIdaError e;
    // Opens the real history table and stores RQ-1 in it, so the duplicate is found by a lookup
    // rather than by a simulated answer.
    const IPEHistoryFilePtr history = TPEHistoryFile::Open(PEHistoryBrowseOptions(), e);
    ASSERT_TRUE(history) << IdaErrorToStr(e).toStdString();
    ASSERT_TRUE(history->AddRec(Event(), false, false));
    TPEHistoryRec r = Event();
    EXPECT_FALSE(Run(r, wcematCreate, [&](TPEHistoryDlg& d) {
        d.edtIdReq->setText(QStringLiteral("RQ-1"));
        EXPECT_FALSE(ClickOK(d));
        // Counts lookups in the table: one for the identifier being created, and none below, where
        // editing leaves the identifier as it was.
        EXPECT_EQ(d.IdReqQueries(), 1);
    }));
    EXPECT_TRUE(Shown.contains("Záznam se zadaným ID požadavku již existuje !\rZměňte Id požadavku !"));
    ASSERT_TRUE(Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        EXPECT_TRUE(ClickOK(d));
        EXPECT_EQ(d.IdReqQueries(), 0);
    }));
    // A new identifier in create mode goes through.
    ASSERT_TRUE(Run(r, wcematCreate, [&](TPEHistoryDlg& d) {
        d.edtIdReq->setText(QStringLiteral("RQ-2"));
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(r.IdReq, "RQ-2");
}

TEST_F(PEDialog, DateAndDescriptionPassBetweenTwoDialogs)
{
    TPEHistoryRec a = Event();
    a.Popis = QStringLiteral("převzetí stavby");
    a.FinishDate = 46010.25;
    // The first dialog is cancelled after copying; what it copied must survive its end.
    Run(a, wcematEdit, [&](TPEHistoryDlg& d) { d.btnCopy->click(); });
    TPEHistoryRec b = Event();
    ASSERT_TRUE(Run(b, wcematCreate, [&](TPEHistoryDlg& d) {
        EXPECT_TRUE(d.btnPaste->isEnabled());
        d.btnPaste->click();
        d.edtIdReq->setText(QStringLiteral("RQ-9"));
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(b.Popis, a.Popis);
    // One second expressed in days, the tolerance for a date that has passed through the clipboard
    // and the date field.
    EXPECT_NEAR(b.FinishDate, a.FinishDate, 1.0 / 86400);
}

TEST_F(PEDialog, TheListsSelectTheStoredNumbersAndStoreTheChosenLine)
{
    Fixtures();
    TPEHistoryRec r = Event();
    r.KindTitleDeed1 = 7;
    // No line of the list has this number. Nothing is selected, and OK must keep 99 instead of
    // replacing it with an empty choice.
    r.KindTitleDeed2 = 99;
    r.DruhTransferu = 2;
    ASSERT_TRUE(Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        EXPECT_EQ(d.cmbKind1->currentText(), "Darovací smlouva");
        EXPECT_EQ(d.cmbKind2->currentIndex(), -1);
        EXPECT_EQ(d.cmbTransfer->currentText(), "Dotace EU");
        d.cmbKind1->setCurrentIndex(0);
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(r.KindTitleDeed1, 3);
    EXPECT_EQ(r.KindTitleDeed2, 99);
    EXPECT_EQ(r.DruhTransferu, 2);
}

// The record starts without stamps, so the first OK sets both creation and update. A second OK by
// user 4 changes the update and leaves the creation with user 3.
TEST_F(PEDialog, OKStampsTheLoggedInUserAndTheLocalTime)
{
    TPEHistoryRec r = Event();
    ASSERT_TRUE(Run(r, wcematEdit, [&](TPEHistoryDlg& d) { EXPECT_TRUE(ClickOK(d)); }));
    const TDateTime at = QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(LocalMs(10, 20, 30, 400)));
    EXPECT_EQ(r.History.UpdateUser, 3u);
    EXPECT_EQ(r.History.CreationUser, 3u);
    EXPECT_NEAR(r.History.UpdateTime, at, 1.0 / 86400);
    EXPECT_NEAR(r.History.CreationTime, at, 1.0 / 86400);
    ASSERT_TRUE(SysAdmin->SetActiveUser(4));
    ASSERT_TRUE(Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        EXPECT_EQ(d.edtZalozil->text(), SysAdmin->GetUserName(3));
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(r.History.UpdateUser, 4u);
    EXPECT_EQ(r.History.CreationUser, 3u);
}

namespace {

// A pick button, the row to choose and what one or two fields must then hold.
struct TPickCase
{
    const char* Name;
    const char* Button;
    const char* Book;
    const char* Code;
    const char* Text;
    const char* TextField;
    const char* Value;
    // Empty when the case checks one field alone; Value is then unused.
    const char* ValueField;
};
void PrintTo(const TPickCase& C, std::ostream* Os)
{
    *Os << C.Name;
}
class PEDialogPickers : public PEDialog, public testing::WithParamInterface<TPickCase>
{
};

// Reads a field by its object name, be it a spin box or a line edit. An unknown name fails the
// test and gives an empty text, so the comparison that follows fails as well.
QString ValueOf(TPEHistoryDlg& D, const char* Name)
{
    if (auto* s = D.findChild<QSpinBox*>(QString::fromLatin1(Name)))
        return QString::number(s->value());
    if (auto* e = D.findChild<QLineEdit*>(QString::fromLatin1(Name)))
        return e->text();
    ADD_FAILURE() << "no field " << Name;
    return {};
}

} // namespace

TEST_P(PEDialogPickers, FillTextAndValueByTheirCodeBooksParts)
{
    Fixtures();
    const TPickCase& c = GetParam();
    // Read by the ExecDialog hook when the button opens the code-book browser; it has to be set
    // before the click.
    PickCode = QString::fromUtf8(c.Code);
    TPEHistoryRec r = Event();
    Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        auto* button = d.findChild<QToolButton*>(QString::fromLatin1(c.Button));
        // Leaves just the body, after which the hook cancels the dialog as usual.
        ASSERT_TRUE(button);
        button->click();
        EXPECT_EQ(ValueOf(d, c.TextField), QString::fromUtf8(c.Text));
        if (*c.ValueField) {
            EXPECT_EQ(ValueOf(d, c.ValueField), QString::fromUtf8(c.Value));
        }
    });
    // One press must open exactly one picker, and over the expected book.
    EXPECT_EQ(Picked, QStringList{QString::fromUtf8(c.Book)});
}

// Cases with the same button check different parts of one row. Movement 5371 carries document 355,
// which has a text; movement 7000 carries 999, which has none and shows as the bare number.
INSTANTIATE_TEST_SUITE_P(
    Books, PEDialogPickers,
    testing::Values(
        TPickCase{"movement", "btnPickKodPohybu", "KodPohybu", "5371", "5371 - Snížení", "edtKodPohybu", "5371",
                  "spnKodPohybu"},
        TPickCase{"movement_document", "btnPickKodPohybu", "KodPohybu", "5371", "355 - Opravný", "edtTypDokladu",
                  "355", "spnTypDokladu"},
        TPickCase{"movement_document_missing", "btnPickKodPohybu", "KodPohybu", "7000", "999", "edtTypDokladu", "999",
                  "spnTypDokladu"},
        TPickCase{"group", "btnPickSkupina", "SkupMaj", "8", "8 - Stavby;vodovody", "edtSkupina", "8", "spnSkupina"},
        TPickCase{"kind", "btnPickDruh", "DruhMaj", "11", "11 - Potrubí", "edtDruh", "11", "spnDruh"},
        TPickCase{"classification", "btnPickKlasifikace", "CzCC", "2222", " 2222 - Vodovody", "edtKlasifikace",
                  " 2222", "edtKlasifikaceCode"},
        TPickCase{"centre", "btnPickEvidStred", "EvidStred", "ES1", "ES1 - Technický úsek", "edtEvidStred", "ES1",
                  "edtEvidStredCode"},
        TPickCase{"company_number", "btnPickIC", "EvidStred", "ES1", "ICX", "edtIC", "", ""},
        TPickCase{"cost_centre", "btnPickNks", "EvidStred", "ES1", "ICX", "edtNks", "", ""},
        TPickCase{"depreciation", "btnPickZpusob", "TypOdpisu", "2", "2 - Rovnoměrný", "edtZpusob", "2", "spnZpusob"},
        TPickCase{"depreciation_year", "btnPickZpusob", "TypOdpisu", "2", "2020", "spnZpRok", "", ""}),
    [](const testing::TestParamInfo<TPickCase>& I) { return std::string(I.param.Name); });

TEST_F(PEDialog, ACancelledPickChangesNothing)
{
    Fixtures();
    // No row has this code, so the hook finds nothing to double-click and rejects the browser.
    // Picked still gets one entry, which proves that the browser was opened.
    PickCode = QStringLiteral("nic");
    TPEHistoryRec r = Event();
    r.Skupina_majetku = 8;
    Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
        d.btnPickSkupina->click();
        EXPECT_EQ(d.spnSkupina->value(), 8);
        EXPECT_EQ(d.edtSkupina->text(), "8 - Stavby;vodovody");
    });
    EXPECT_EQ(Picked.size(), 1);
}

TEST_F(PEDialog, DeleteOrBackspaceClearsTheReceivingUser)
{
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        TPEHistoryRec r = Event();
        r.Prijal = 4;
        ASSERT_TRUE(Run(r, wcematEdit, [&](TPEHistoryDlg& d) {
            EXPECT_EQ(d.edtPrijal->text(), SysAdmin->GetUserName(4));
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // Sent straight to the field, so the test does not depend on which widget has the
            // keyboard focus.
            QApplication::sendEvent(d.edtPrijal, &press);
            EXPECT_TRUE(d.edtPrijal->text().isEmpty());
            EXPECT_TRUE(ClickOK(d));
        }));
        // Clearing the name must clear the stored number too; otherwise the user would come back
        // at the next opening.
        EXPECT_EQ(r.Prijal, 0u);
    }
    // Viewing keeps it.
    TPEHistoryRec r = Event();
    r.Prijal = 4;
    Run(r, wcematShow, [&](TPEHistoryDlg& d) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(d.edtPrijal, &press);
        EXPECT_EQ(d.edtPrijal->text(), SysAdmin->GetUserName(4));
        EXPECT_FALSE(d.btnPrijal->isEnabled());
    });
}

} // namespace pehistorydlgtest
