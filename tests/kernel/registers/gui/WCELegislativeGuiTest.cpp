// The legislative document dialog and browser of the event register,
// offscreen over real tables: modal runs and messages answered through
// their seams.
#include "RegisterGuiFixture.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/WCEFirmFile.h"
#include "kernel/registers/gui/WCELegislativeBrw.h"
#include "kernel/registers/gui/WCELegislativeDlg.h"
#include "kernel/server/LockMgr.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace wcelegislativeguitest {

namespace {

// Covers entering a legislative document in the dialog and picking, inserting, editing and
// deleting documents in the browser. Tests seed the table through File, then either run the dialog
// directly with RunDialog or open the browser, which opens the same dialog for insert and edit.
// Modal passes both to the callbacks OnBrowser and OnDialog, and messages collect in Shown while
// Answer decides the questions. The dialog run on its own only fills the record; the browser also
// writes it to the table.
TWCELegislativeRec Doc(int32_t Id, const QString& Specif)
{
    TWCELegislativeRec r;
    r.Id = Id;
    r.Specif = Specif;
    return r;
}

class WCELegislativeGui : public RegisterGuiWorld<TWCELegislativeBrw>
{
protected:
    WCELegislativeGui() : RegisterGuiWorld({QStringLiteral("WCELegislativeDlg"), QStringLiteral("WCELegislativeBrw")})
    {
    }
    void SetUp() override
    {
        RegisterGuiWorld::SetUp();
        TIdaError e;
        // The handle is kept so that tests can seed rows and check afterwards what the browser
        // stored or removed.
        File = TWCELegislativeFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        // The table is let go before the base class dismantles the world it belongs to.
        File.reset();
        RegisterGuiWorld::TearDown();
    }
    void Modal(QDialog& D) override
    {
        if (auto* b = dynamic_cast<TWCELegislativeBrw*>(&D)) {
            if (OnBrowser)
                OnBrowser(*b);
        } else if (auto* f = dynamic_cast<TWCELegislativeDlg*>(&D)) {
            // Counted even when no callback is set, so a test can prove that a refused edit never
            // opened the dialog.
            ++DialogRuns;
            if (OnDialog)
                OnDialog(*f);
        }
    }
    // Body runs inside the modal Execute. The result tells whether the document was accepted, and
    // Rec then holds the entered values.
    bool RunDialog(TWCELegislativeRec& Rec, TWCEMaskActionType Mode,
                   const std::function<void(TWCELegislativeDlg&)>& Body)
    {
        OnDialog = Body;
        return TWCELegislativeDlg::Execute(Rec, Mode, WCELegislativeTableName);
    }
    // True means that OK closed the dialog; a refused check or a "no" to a question leaves it
    // visible.
    static bool ClickOK(TWCELegislativeDlg& D)
    {
        D.OKBtn->click();
        QApplication::processEvents();
        return !D.isVisible();
    }
    // Fixes the key column to "Id". This declaration hides the base function of the same name, so
    // the base call must be qualified.
    static void Focus(TWCELegislativeBrw& f, int32_t Id) { RegisterGuiWorld::Focus(f, "Id", Id); }

    IWCELegislativeFilePtr File;
    std::function<void(TWCELegislativeDlg&)> OnDialog;
    int DialogRuns = 0;
};

const QString NoFirmQuestion = QStringLiteral("Není vybrána firma !\rPožadujete přesto záznam uložit ?");

} // namespace

// Shown lists the complete sequence of messages, so a case also fixes the order of the checks and
// not just their wording.
struct TLegOkCase
{
    const char* Name;
    TWCEMaskActionType Mode;
    int32_t Id;
    QString Specif;
    QStringList Shown;
};
void PrintTo(const TLegOkCase& C, std::ostream* Os) { *Os << C.Name; }

class WCELegislativeOk : public WCELegislativeGui, public testing::WithParamInterface<TLegOkCase>
{
};

// The identifier and the specification are checked for presence first, then the missing firm is
// asked about, and only after a yes are duplicates looked for. That is why the duplicate cases
// list the firm question before their own message.
TEST_P(WCELegislativeOk, ChecksInTheirOrder)
{
    ASSERT_TRUE(File->AddRec(Doc(1, QStringLiteral("Zákon 13/1997"))));
    ASSERT_TRUE(File->AddRec(Doc(2, QStringLiteral("Smlouva 1"))));
    const TLegOkCase& c = GetParam();
    TWCELegislativeRec rec = c.Mode == wcematEdit ? Doc(2, QStringLiteral("Smlouva 1")) : Doc(0, QString());
    // A "no" would end the OK at the firm question and the duplicate checks would never be
    // reached.
    Answer = [](const QString&) { return true; };
    const bool saved = RunDialog(rec, c.Mode, [&](TWCELegislativeDlg& d) {
        d.edCislo->SetValue(qint64(c.Id));
        d.edSpecif->setText(c.Specif);
        ClickOK(d);
    });
    EXPECT_EQ(Shown, c.Shown);
    // A save is expected only when the firm question was the sole message; any further message
    // means a refusal.
    EXPECT_EQ(saved, c.Shown.size() == 1 && c.Shown[0] == NoFirmQuestion);
}

// Specifications made of spaces count as missing, and duplicates are found regardless of case:
// "zákon 13/1997" collides with "Zákon 13/1997". An edited document does not collide with itself,
// so number 2 may keep "Smlouva 1".
INSTANTIATE_TEST_SUITE_P(
    Cases, WCELegislativeOk,
    testing::Values(
        TLegOkCase{"no_identifier", wcematCreate, 0, "X", {"Není zadán identifikátor !"}},
        TLegOkCase{"no_specification", wcematCreate, 5, "  ", {"Specifikace musí být zadána"}},
        TLegOkCase{"existing_identifier", wcematCreate, 1, "Nová", {NoFirmQuestion,
                                                                     "Záznam se zadaným identifikátorem již existuje !"}},
        TLegOkCase{"existing_specification", wcematCreate, 5, "zákon 13/1997",
                   {NoFirmQuestion, "Záznam se zadanou specifikací již existuje !"}},
        TLegOkCase{"edit_to_an_existing_specification", wcematEdit, 2, "Zákon 13/1997",
                   {NoFirmQuestion, "Záznam se zadanou specifikací již existuje !"}},
        TLegOkCase{"edit_keeping_its_specification", wcematEdit, 2, "Smlouva 1", {NoFirmQuestion}},
        TLegOkCase{"new", wcematCreate, 5, "Nová", {NoFirmQuestion}}),
    [](const testing::TestParamInfo<TLegOkCase>& I) { return std::string(I.param.Name); });

// The same dialog is refused first and accepted second, so the firm question appears twice. The
// saved document has firm 0, which the browser must show as an empty name.
TEST_F(WCELegislativeGui, WithoutAFirmNoKeepsTheDialogAndYesSavesFirmZero)
{
    TWCELegislativeRec rec = Doc(0, QString());
    Answer = [](const QString&) { return false; };
    bool stayed = false;
    RunDialog(rec, wcematCreate, [&](TWCELegislativeDlg& d) {
        d.edCislo->SetValue(qint64(9));
        d.edSpecif->setText(QStringLiteral("Vyhláška"));
        stayed = !ClickOK(d);
        EXPECT_EQ(d.pcPages->currentWidget(), d.tsMain);
        Answer = [](const QString&) { return true; };
        EXPECT_TRUE(ClickOK(d));
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Shown, (QStringList{NoFirmQuestion, NoFirmQuestion}));
    EXPECT_EQ(rec.Firm, 0);
    EXPECT_EQ(rec.Id, 9);
    // Running the dialog directly does not store the record, so the test adds it before opening
    // the browser.
    ASSERT_TRUE(File->AddRec(rec));
    // Starts with a value the browser would not deliver, so an empty name at the end proves that
    // the callback ran.
    QString firmName = QStringLiteral("?");
    OnBrowser = [&](TWCELegislativeBrw& f) {
        firmName = f.IdaBrowser->DataSource()
                       ->GetValue(f.IdaBrowser->Row(f.IdaBrowser->RootNode()->Children.front().get())->Record.data(),
                                  "NameFirm")
                       .toString();
    };
    Browse([] { TWCELegislativeBrw::Execute(false); });
    EXPECT_EQ(firmName, QString());
}

// With 1 and 3 taken, the first free number is 2 and the one after the last is 4. Edit mode hides
// the numbering buttons and makes the number read-only.
TEST_F(WCELegislativeGui, NumberingButtonsOnlyInCreateModeAndTheFirstFreeOneOnlyUnsynchronised)
{
    ASSERT_TRUE(File->AddRec(Doc(1, QStringLiteral("A"))));
    ASSERT_TRUE(File->AddRec(Doc(3, QStringLiteral("B"))));
    TWCELegislativeRec rec = Doc(0, QString());
    RunDialog(rec, wcematCreate, [&](TWCELegislativeDlg& d) {
        EXPECT_TRUE(d.LastNumBtn->isVisible());
        EXPECT_TRUE(d.FirstFreeNumBtn->isVisible());
        d.edCislo->SetValue(qint64(1));
        d.FirstFreeNumBtn->click();
        EXPECT_EQ(d.edCislo->Value().toInt(), 2);
        d.LastNumBtn->click();
        EXPECT_EQ(d.edCislo->Value().toInt(), 4);
    });
    // With this flag set, the button for the first free number disappears even in create mode.
    Asc->Synchronised = true;
    RunDialog(rec, wcematCreate, [&](TWCELegislativeDlg& d) { EXPECT_FALSE(d.FirstFreeNumBtn->isVisible()); });
    rec = Doc(1, QStringLiteral("A"));
    RunDialog(rec, wcematEdit, [&](TWCELegislativeDlg& d) {
        EXPECT_FALSE(d.LastNumBtn->isVisible());
        EXPECT_FALSE(d.UniqNumBtn->isVisible());
        EXPECT_TRUE(d.edCislo->ReadOnly());
        EXPECT_TRUE(d.DocumentsEditBtn->isVisible());
    });
    RunDialog(rec, wcematShow, [&](TWCELegislativeDlg& d) {
        EXPECT_FALSE(d.OKBtn->isVisible());
        EXPECT_FALSE(d.DocumentsEditBtn->isVisible());
        EXPECT_TRUE(d.edSpecif->ReadOnly());
    });
}

TEST_F(WCELegislativeGui, APickerWithInsertCreatesAndPicksInOneVisit)
{
    ASSERT_TRUE(File->AddRec(Doc(1, QStringLiteral("A"))));
    // Set directly instead of through RunDialog, because here the browser opens the dialog itself.
    OnDialog = [&](TWCELegislativeDlg& d) {
        d.edCislo->SetValue(qint64(7));
        d.edSpecif->setText(QStringLiteral("Nový"));
        EXPECT_TRUE(ClickOK(d));
    };
    bool offered = false;
    OnBrowser = [&](TWCELegislativeBrw& f) {
        offered = f.InsertBtn->isVisible() && f.InsertBtn->isEnabled();
        EXPECT_FALSE(f.ShowBtn->isVisible());
        // The trigger returns only after the nested dialog has closed. The new row then has the
        // focus, so the OK that follows picks document 7.
        f.InsertBtn->trigger();
        f.OkBtn->click();
        QApplication::processEvents();
    };
    // Starts at an existing document, so the change to 7 shows that the pick replaced it.
    int32_t id = 1;
    EXPECT_TRUE(TWCELegislativeBrw::Vyber(id, true));
    EXPECT_TRUE(offered);
    EXPECT_EQ(id, 7);
    EXPECT_TRUE(File->ExistId(7));
    // The flag is still true from the first visit, so finding it false afterwards also proves that
    // this second callback ran.
    OnBrowser = [&](TWCELegislativeBrw& f) {
        offered = f.InsertBtn->isVisible() || f.EditBtn->isVisible() || f.DeleteBtn->isVisible();
        EXPECT_TRUE(f.ShowDocBtn->isVisible());
    };
    TWCELegislativeBrw::Vyber(id, false);
    EXPECT_FALSE(offered);
}

TEST_F(WCELegislativeGui, EditAndDeleteGoThroughTheLockAndTheQuestion)
{
    ASSERT_TRUE(File->AddRec(Doc(1, QStringLiteral("A"))));
    ASSERT_TRUE(File->AddRec(Doc(2, QStringLiteral("B"))));
    // Stands for a second user, number 4, working on the same lock store. Its lock on document 1
    // must block our edit of that document but not of document 2.
    TLockMgr other(Locks, [] { return 4u; }, [](uint32_t) { return QStringLiteral("Svoboda"); }, [] { return 2; });
    ASSERT_TRUE(other.Acquire(Db, WCELegislativeTableName, TWCELegislativeFile::DocIdt(1), QStringLiteral("editace"),
                              false));
    OnDialog = [&](TWCELegislativeDlg& d) {
        d.edSpecif->setText(QStringLiteral("B2"));
        EXPECT_TRUE(ClickOK(d));
    };
    OnBrowser = [&](TWCELegislativeBrw& f) {
        // The edit of document 1 is refused with a message; document 2 is then edited and deleted
        // in the same visit.
        Focus(f, 1);
        f.EditBtn->trigger();
        Focus(f, 2);
        f.EditBtn->trigger();
        f.DeleteBtn->trigger();
    };
    Browse([] { TWCELegislativeBrw::Execute(true); });
    // Guards the indexing below. The three messages are the lock refusal, the missing firm
    // question while saving document 2, and the delete question.
    ASSERT_GE(Shown.size(), 3);
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Záznam leg. dokumentu PKU 1 "))) << Shown[0].toStdString();
    // One run for two edit attempts: the locked document never reached the dialog.
    EXPECT_EQ(DialogRuns, 1);
    EXPECT_TRUE(Shown.contains(QStringLiteral("Vymazat záznam legislativního dokumentu PKU 2?")));
    EXPECT_FALSE(File->ExistId(2)) << "edited, then deleted after the question";
    EXPECT_TRUE(Archive->Steps.contains(QStringLiteral("editace v databázi legislativních dokumentů PKU@AppData")));
    // The browser has to give back the locks it took for its own edit and delete.
    EXPECT_EQ(Locks->Count(), 1) << "only the other user's lock stays";
}

} // namespace wcelegislativeguitest
