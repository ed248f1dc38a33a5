// The firm dialog and browser of the event register, offscreen over a real
// firm table: the modal runs, the messages, the name dialog and the
// desktop's browser are answered by the test through their seams, and a
// second user's locks come from a lock manager of his own on the same table.
#include "RegisterGuiFixture.h"
#include "kernel/base/Messages.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/browsers/gui/CompanyFormParts.h"
#include "kernel/browsers/gui/DocumentsColumn.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/gui/WCEFirmBrw.h"
#include "kernel/registers/gui/WCEFirmDlg.h"
#include "kernel/server/LockMgr.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace wcefirmguitest {

namespace {

// Plays the user on the firm dialog and the firm browser, then checks widgets, stored records and
// messages. A test seeds the firm table through File, sets OnDialog or OnBrowser, and starts the
// modal code. Modal() hands the dialog that is running to that callback, so the body of the test
// runs nested inside the call that opened it. What the callbacks and seams collect, such as Shown,
// Opened and the run counts, outlives the dialog and is mostly checked after the call returns. The
// parameterised suites derive from this fixture and run one body over a table of cases.
class WCEFirmGui : public RegisterGuiWorld<TWCEFirmBrw>
{
protected:
    WCEFirmGui() : RegisterGuiWorld({QStringLiteral("WCEFirmDlg"), QStringLiteral("WCEFirmBrw")}) {}
    void SetUp() override
    {
        RegisterGuiWorld::SetUp();
        TIdaError e;
        File = TWCEFirmFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // with a null File.
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
        // SetOpenUrl hands back the procedure it replaces, which is kept for TearDown. The new one
        // only notes the address and returns true, so no real desktop browser is started.
        FSavedOpenUrl = companyform::SetOpenUrl([this](const QUrl& Url) {
            Opened << Url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        // The installed lambda captures this fixture, so it has to leave the process-wide seam
        // before the fixture is destroyed; otherwise a later test could call into a dead object.
        companyform::SetOpenUrl(FSavedOpenUrl);
        TfrmUserName::SetExecute(FSavedUserName);
        // The table handle is let go before the base world is torn down, the reverse of the order
        // in SetUp.
        File.reset();
        RegisterGuiWorld::TearDown();
    }
    // Counts the run before it looks for a callback, so the counts hold even in a test that sets
    // none. It closes nothing itself: a callback that wants the dialog confirmed has to click OK.
    // Dialogs of other classes pass without effect.
    void Modal(QDialog& D) override
    {
        if (auto* b = dynamic_cast<TWCEFirmBrw*>(&D)) {
            ++BrowserRuns;
            if (OnBrowser)
                OnBrowser(*b);
        } else if (auto* f = dynamic_cast<TWCEFirmDlg*>(&D)) {
            ++DialogRuns;
            if (OnDialog)
                OnDialog(*f);
        }
    }
    // Fills in the identifier, the name and the active flag and leaves the other fields at the
    // defaults of TWCEFirmRec. The tests pass 0 and an empty name for the blank record that create
    // mode starts from.
    TWCEFirmRec Firm(int32_t Id, const QString& Name, bool Active = true)
    {
        TWCEFirmRec r;
        r.Id = Id;
        r.Nazev = Name;
        r.Active = Active;
        return r;
    }
    // ASSERT_TRUE returns from this helper only, so after a failed write the calling test carries
    // on, already marked as failed.
    void Add(const TWCEFirmRec& R) { ASSERT_TRUE(File->AddRec(R)); }
    // Runs the dialog on Rec in Mode with Body acting as the user.
    bool RunDialog(TWCEFirmRec& Rec, TWCEMaskActionType Mode, const std::function<void(TWCEFirmDlg&)>& Body)
    {
        // Body stays in OnDialog after the call, so a later dialog in the same test would run it
        // again unless the test sets another one.
        OnDialog = Body;
        return TWCEFirmDlg::Execute(Rec, Mode, WCEFirmTableName);
    }
    // Tells acceptance from refusal by visibility: a refused OK leaves the dialog on screen.
    // Pending events are processed first, so whatever the click posted has taken effect before
    // visibility is read.
    static bool ClickOK(TWCEFirmDlg& D)
    {
        D.OKBtn->click();
        QApplication::processEvents();
        return !D.isVisible();
    }
    // Keeps the order in which Column() gives the values, so comparing with a list checks the
    // order of the rows as well as their content.
    static QList<int32_t> RowIds(TWCEFirmBrw& f)
    {
        QList<int32_t> ids;
        for (const QVariant& v : Column(f, "Id"))
            ids << v.toInt();
        return ids;
    }
    // Hides the base's Focus() behind a shorter form with the column fixed to Id, because the firm
    // tests pick their rows by identifier alone.
    static void Focus(TWCEFirmBrw& f, int32_t Id) { RegisterGuiWorld::Focus(f, "Id", Id); }
    QStringList Texts() const
    {
        QStringList r;
        for (const auto& s : Shown)
            r << s;
        return r;
    }

    IWCEFirmFilePtr File;
    QStringList Opened;
    std::function<void(TWCEFirmDlg&)> OnDialog;
    // Expectations inside a callback prove nothing if the callback never ran. Comparing this count
    // closes that gap: 1 after a run, 0 where a lock must keep the dialog shut.
    int DialogRuns = 0;

private:
    companyform::TOpenUrlProc FSavedOpenUrl;
    // Runs while the fixture is constructed, thus before SetUp, and keeps the former name dialog
    // procedure for TearDown to put back.
    TfrmUserName::TExecuteProc FSavedUserName = TfrmUserName::SetExecute(nullptr);
};

// ------------------------------------------------------------------ the dialog's type table

struct TypeCase
{
    const char* Name;
    TCompanyType Type;
    bool PersonEnabled;
    // One flag serves both icoEdi and dicEdi, which are expected to be enabled and disabled
    // together.
    bool NumbersEnabled;
    bool RCEnabled;
};
// Googletest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// struct. A failure then prints the name of the case instead of its raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.Name; }

// WithParamInterface adds only the parameter to a fixture that is already a test class;
// TestWithParam would bring in a second testing::Test base.
class WCEFirmTypes : public WCEFirmGui, public testing::WithParamInterface<TypeCase>
{
};

TEST_P(WCEFirmTypes, DecideThePersonAndNumberFields)
{
    const TypeCase& c = GetParam();
    TWCEFirmRec rec = Firm(1, "A");
    RunDialog(rec, wcematEdit, [&](TWCEFirmDlg& d) {
        // The enum value is used directly as the combo index, so the items of the list must stay
        // in the order of TCompanyType.
        d.cmbType->setCurrentIndex(int(c.Type));
        EXPECT_EQ(d.cbePersonName->isEnabled(), c.PersonEnabled);
        EXPECT_EQ(d.icoEdi->isEnabled(), c.NumbersEnabled);
        EXPECT_EQ(d.dicEdi->isEnabled(), c.NumbersEnabled);
        EXPECT_EQ(d.edtRC->isEnabled(), c.RCEnabled);
    });
    EXPECT_EQ(DialogRuns, 1);
}

// Without a type every field stays open. A natural person loses only the two numbers, a legal
// person loses the person's name and edtRC but keeps the numbers, and a self-employed person keeps
// everything. The case names become part of the test names, so they may hold only letters, digits
// and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Cases, WCEFirmTypes,
                         testing::Values(TypeCase{"none", TCompanyType::ctNone, true, true, true},
                                         TypeCase{"natural", TCompanyType::ctFO, true, false, true},
                                         TypeCase{"self_employed", TCompanyType::ctOSVC, true, true, true},
                                         TypeCase{"legal", TCompanyType::ctPO, false, true, false}),
                         [](const testing::TestParamInfo<TypeCase>& i) { return std::string(i.param.Name); });

// The name is typed while the field is still enabled, and only then does the type change to a
// legal person. On OK the person's name must be gone from the record, while the IČ typed before
// the change survives.
TEST_F(WCEFirmGui, ALegalPersonDropsAPersonNameTypedBefore)
{
    TWCEFirmRec rec = Firm(0, QString());
    ASSERT_TRUE(RunDialog(rec, wcematCreate, [](TWCEFirmDlg& d) {
        d.CisloEdi->SetValue(qint64(7));
        d.NazevEdi->setText(QStringLiteral("Stavby a.s."));
        d.cbePersonName->setText(QStringLiteral("Jan Novák"));
        // Setting the text from code does not count as typing, so the modified flag is raised by
        // hand to make the dialog treat the name as the user's own entry.
        d.cbePersonName->setModified(true);
        d.icoEdi->setText(QStringLiteral("12345678"));
        d.cmbType->setCurrentIndex(int(TCompanyType::ctPO));
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(rec.Type, TCompanyType::ctPO);
    EXPECT_TRUE(rec.PersonName.Last.isEmpty());
    EXPECT_TRUE(rec.PersonName.First.isEmpty());
    EXPECT_EQ(rec.IC, "12345678");
    EXPECT_TRUE(rec.Active);
    // The body never touches the country, so this value has to come from the defaults of a new
    // firm.
    EXPECT_EQ(rec.Country, "Česká republika");
    // Neither the test nor the body fills the history. It is stamped on the way, and a new record
    // carries the same user as its creator and its last editor.
    EXPECT_EQ(rec.History.UpdateUser, 3u);
    EXPECT_EQ(rec.History.CreationUser, 3u);
}

// ------------------------------------------------------------------ OK checks

struct CheckCase
{
    const char* Name;
    // Applied after Valid(), so each case spoils an entry that would otherwise pass and meets the
    // one warning it is about.
    std::function<void(TWCEFirmDlg&)> Fill;
    const char* Warning;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.Name; }

class WCEFirmChecks : public WCEFirmGui, public testing::WithParamInterface<CheckCase>
{
};

// Identifier 20 and this name clash with nothing in the table, where the only firm has identifier
// 5. What a case changes afterwards is therefore the sole reason for a refusal.
void Valid(TWCEFirmDlg& d)
{
    d.CisloEdi->SetValue(qint64(20));
    d.NazevEdi->setText(QStringLiteral("Nová firma"));
}

TEST_P(WCEFirmChecks, RefuseOKWithTheirWarning)
{
    // The seeded firm holds an identifier, a name, an IČ and a DIČ, one for each of the "taken"
    // cases to collide with. Firm() cannot set the last two, hence the record built in place.
    Add([] {
        TWCEFirmRec r;
        r.Id = 5;
        r.Nazev = "Stará firma";
        r.IC = "11111111";
        r.DIC = "CZ11111111";
        return r;
    }());
    TWCEFirmRec rec = Firm(0, QString());
    EXPECT_FALSE(RunDialog(rec, wcematCreate, [&](TWCEFirmDlg& d) {
        Valid(d);
        GetParam().Fill(d);
        EXPECT_FALSE(ClickOK(d));
        // After a refusal the main page must be in front, so the user sees the fields that the
        // warning is about.
        EXPECT_EQ(d.pcPages->currentWidget(), d.tsMain);
    }));
    // last() on an empty list is not allowed, so the test stops here if no message came.
    ASSERT_FALSE(Shown.isEmpty());
    // The text is compared whole, including the carriage return inside the identifier warning.
    // Messages shown before the last one are not checked.
    EXPECT_EQ(Shown.last(), QString::fromUtf8(GetParam().Warning));
}

// The cases from identifier_taken down rely on the seeded firm 5. In name_taken the typed "stará
// FIRMA" differs from the stored "Stará firma" only in case and must still be refused, so names
// are compared without regard to case, accented letters included.
INSTANTIATE_TEST_SUITE_P(
    Cases, WCEFirmChecks,
    testing::Values(
        CheckCase{"no_identifier", [](TWCEFirmDlg& d) { d.CisloEdi->SetValue(qint64(0)); },
                  "Identifikátor firmy musí být zadán!"},
        CheckCase{"no_name", [](TWCEFirmDlg& d) { d.NazevEdi->clear(); }, "Název firmy musí být zadán !"},
        CheckCase{"natural_without_person",
                  [](TWCEFirmDlg& d) { d.cmbType->setCurrentIndex(int(TCompanyType::ctFO)); },
                  "Jméno musí být vyplněno."},
        CheckCase{"person_without_surname",
                  [](TWCEFirmDlg& d) {
                      // Titles alone make the field non-empty but give no surname. That sets this
                      // case apart from natural_without_person, which leaves the field blank and
                      // gets a different warning.
                      d.cmbType->setCurrentIndex(int(TCompanyType::ctFO));
                      d.cbePersonName->setText(QStringLiteral("Ing. , Ph.D."));
                      d.cbePersonName->setModified(true);
                  },
                  "Příjmení musí být vyplněno."},
        CheckCase{"self_employed_without_ic",
                  [](TWCEFirmDlg& d) {
                      // A surname is given as well, so the check of the person passes and the
                      // empty IČ is what stops the OK.
                      d.cmbType->setCurrentIndex(int(TCompanyType::ctOSVC));
                      d.cbePersonName->setText(QStringLiteral("Novák"));
                      d.cbePersonName->setModified(true);
                  },
                  "IČ musí být vyplněno."},
        CheckCase{"identifier_taken", [](TWCEFirmDlg& d) { d.CisloEdi->SetValue(qint64(5)); },
                  "Firma se zadaným identifikátorem již existuje !\rZměňte identifikátor !"},
        CheckCase{"name_taken", [](TWCEFirmDlg& d) { d.NazevEdi->setText(QStringLiteral("stará FIRMA")); },
                  "Firma se zadaným názvem již existuje !"},
        CheckCase{"ic_taken", [](TWCEFirmDlg& d) { d.icoEdi->setText(QStringLiteral("11111111")); },
                  "Firma se zadaným IČ již existuje !"},
        CheckCase{"dic_taken", [](TWCEFirmDlg& d) { d.dicEdi->setText(QStringLiteral("CZ11111111")); },
                  "Firma se zadaným DIČ již existuje !"}),
    [](const testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.Name); });

// In edit mode the firm's own row already holds its identifier and name, so the checks for
// duplicates must not count the record against itself. The identifier is read-only here, which is
// why the numbering button is hidden too. A single word typed as the person is taken as the
// surname.
TEST_F(WCEFirmGui, ASurnameAloneIsAPersonAndAnUnchangedOwnNamePassesInEditMode)
{
    Add(Firm(5, "Stará firma"));
    TWCEFirmRec rec;
    ASSERT_TRUE(File->ReadRec(5, rec, true));
    ASSERT_TRUE(RunDialog(rec, wcematEdit, [](TWCEFirmDlg& d) {
        EXPECT_TRUE(d.CisloEdi->isReadOnly());
        EXPECT_FALSE(d.LastNumBtn->isVisible());
        d.cmbType->setCurrentIndex(int(TCompanyType::ctFO));
        d.cbePersonName->setText(QStringLiteral("Novák"));
        d.cbePersonName->setModified(true);
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(rec.PersonName.Last, "Novák");
    EXPECT_EQ(rec.Nazev, "Stará firma");
}

// The first exit finds the firm's name empty and fills it surname first, turning "Jan Novák" into
// "Novák Jan". The second finds it filled and must leave it alone, although the person has changed
// to Petr Dvořák.
TEST_F(WCEFirmGui, LeavingThePersonFillsAnEmptyNameOnly)
{
    TWCEFirmRec rec = Firm(0, QString());
    RunDialog(rec, wcematCreate, [](TWCEFirmDlg& d) {
        d.cbePersonName->setText(QStringLiteral("Jan Novák"));
        d.cbePersonName->setModified(true);
        // Called directly instead of moving the focus, so the result does not depend on how focus
        // behaves offscreen.
        d.PersonExit();
        EXPECT_EQ(d.NazevEdi->text(), "Novák Jan");
        d.cbePersonName->setText(QStringLiteral("Petr Dvořák"));
        d.cbePersonName->setModified(true);
        d.PersonExit();
        EXPECT_EQ(d.NazevEdi->text(), "Novák Jan");
    });
}

// ------------------------------------------------------------------ keyboard filters

struct KeyCase
{
    const char* Name;
    // The Qt object name of the edit, not its caption; renaming the widget in the dialog makes
    // findChild return null and the case fail.
    const char* Field;
    const char* Typed;
    const char* Kept;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }

class WCEFirmKeys : public WCEFirmGui, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(WCEFirmKeys, KeepOnlyWhatTheFieldTakes)
{
    TWCEFirmRec rec = Firm(0, QString());
    RunDialog(rec, wcematCreate, [&](TWCEFirmDlg& d) {
        auto* edit = d.findChild<TcrEdit*>(QString::fromLatin1(GetParam().Field));
        ASSERT_TRUE(edit);
        // Starts from an empty field, since a value already there would end up in the compared
        // text.
        edit->clear();
        edit->setFocus();
        // Sends real key events, because the filter acts on keystrokes; setText() would go round
        // it.
        QTest::keyClicks(edit, QString::fromUtf8(GetParam().Typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(GetParam().Kept));
    });
}

// In "1cz2a3" the leading 1 is dropped because letters come first, "cz" is kept in capitals, then
// 2 and 3 are taken and the "a" between them is not, which leaves "CZ23". Phone and fax accept a
// plus only at the start, so "12+3a" becomes "123"; spaces, brackets and hyphens pass in a phone
// number but not in a bank account number.
INSTANTIATE_TEST_SUITE_P(
    Cases, WCEFirmKeys,
    testing::Values(KeyCase{"dic_letters_then_digits", "dicEdi", "1cz2a3", "CZ23"},
                    KeyCase{"phone_plus_first", "edtPhone_1", "+420 (12) 3-4", "+420 (12) 3-4"},
                    KeyCase{"phone_no_later_plus", "edtPhone_2", "12+3a", "123"},
                    KeyCase{"fax_like_phone", "edtFax", "+1x", "+1"},
                    KeyCase{"ic_digits_only", "icoEdi", "12a34", "1234"},
                    KeyCase{"bank_number_digits_only", "edtBankAccountNumber", "9-8", "98"}),
    [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.Name); });

// ------------------------------------------------------------------ numbering and documents

TEST_F(WCEFirmGui, NumberingButtonsFillTheIdentifierOrWarn)
{
    // Identifiers 1 and 3 leave a gap, so the two buttons must give different answers: 4 is one
    // past the highest, 2 is the first free one.
    Add(Firm(1, "A"));
    Add(Firm(3, "B"));
    TWCEFirmRec rec = Firm(0, QString());
    RunDialog(rec, wcematCreate, [&](TWCEFirmDlg& d) {
        EXPECT_TRUE(d.FirstFreeNumBtn->isVisible());
        d.LastNumBtn->click();
        EXPECT_EQ(d.CisloEdi->Value().toInt(), 4);
        // Puts a different number in the field first, so the 2 read below can only come from the
        // click.
        d.CisloEdi->SetValue(qint64(1));
        d.FirstFreeNumBtn->click();
        EXPECT_EQ(d.CisloEdi->Value().toInt(), 2);
        d.UniqNumBtn->click();
        EXPECT_GT(d.CisloEdi->Value().toLongLong(), 0);
        // Switched only now, with the dialog already open, so the error meets the click on the
        // button and not the opening of the dialog.
        Asc->Synchronised = true;
        Asc->NumberError = QStringLiteral("Číslo nelze přidělit");
        d.LastNumBtn->click();
    });
    EXPECT_EQ(Shown.last(), "Číslo nelze přidělit");
}

TEST_F(WCEFirmGui, TheFirstFreeButtonIsHiddenOnASynchronisedTableAndWhenTheQueryFails)
{
    // Step 0 opens the dialog on a synchronised table, step 1 on a plain one where asking about it
    // fails. Either way the button for the first free number must stay hidden, while the one for
    // the last number remains.
    for (int step = 0; step < 2; ++step) {
        Asc->Synchronised = step == 0;
        Asc->ExistsError = step == 1 ? QStringLiteral("Server neodpovídá") : QString();
        TWCEFirmRec rec = Firm(0, QString());
        RunDialog(rec, wcematCreate, [](TWCEFirmDlg& d) {
            EXPECT_FALSE(d.FirstFreeNumBtn->isVisible());
            EXPECT_TRUE(d.LastNumBtn->isVisible());
        });
    }
    EXPECT_EQ(DialogRuns, 2);
}

TEST_F(WCEFirmGui, ShowModeHasNoOKAndItsCancelCloses)
{
    Add(Firm(5, "A"));
    TWCEFirmRec rec;
    ASSERT_TRUE(File->ReadRec(5, rec, true));
    // The body confirms nothing, so Execute must return false and the caller has nothing to write
    // back.
    EXPECT_FALSE(RunDialog(rec, wcematShow, [](TWCEFirmDlg& d) {
        EXPECT_FALSE(d.OKBtn->isVisible());
        EXPECT_EQ(d.CancelBtn->text(), "Zavřít");
        EXPECT_TRUE(d.NazevEdi->isReadOnly());
        EXPECT_FALSE(d.DocumentsEditBtn->isVisible());
        EXPECT_FALSE(d.LastNumBtn->isVisible());
    }));
}

TEST_F(WCEFirmGui, DocumentButtonsFollowTheIdentifierAndTheLinks)
{
    const TDocumentLinkFile::TAttachProc attach = TDocumentLinkFile::SetAttach(nullptr);
    const TDocumentLinkFile::TOpenProc open = TDocumentLinkFile::SetOpen(nullptr);
    TDocumentStoreLinks::Install();
    // An ASSERT below leaves the test early, so the link procedures are restored by a scope guard
    // and not by a last statement that might be skipped.
    const auto restore = qScopeGuard([&] {
        TDocumentLinkFile::SetAttach(attach);
        TDocumentLinkFile::SetOpen(open);
    });
    TIdaError error;
    const IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(QStringLiteral("applic"), Db, QStringLiteral("FIRMY_PKU_DC"), QString(), true, error);
    ASSERT_TRUE(links);
    // The link is filed under DocIdt(5), the same identity that the dialog has to derive from the
    // number in its field.
    ASSERT_TRUE(links->AddLink(TWCEFirmFile::DocIdt(5), {QString(), 1}));
    Add(Firm(5, "A"));
    Add(Firm(6, "B"));
    TWCEFirmRec rec;
    // Opens firm 6, which has no documents, so the show button starts out visible but disabled.
    ASSERT_TRUE(File->ReadRec(6, rec, true));
    RunDialog(rec, wcematEdit, [](TWCEFirmDlg& d) {
        EXPECT_TRUE(d.DocumentsShowBtn->isVisible());
        EXPECT_FALSE(d.DocumentsShowBtn->isEnabled());
        EXPECT_TRUE(d.DocumentsEditBtn->isEnabled());
        // The setter works although the user cannot type into the identifier in edit mode. The
        // buttons must follow the number at once: 5 has a document and enables showing, 0
        // identifies no firm, so showing disappears and editing is disabled.
        d.CisloEdi->SetValue(qint64(5));
        EXPECT_TRUE(d.DocumentsShowBtn->isEnabled());
        d.CisloEdi->SetValue(qint64(0));
        EXPECT_FALSE(d.DocumentsShowBtn->isVisible());
        EXPECT_FALSE(d.DocumentsEditBtn->isEnabled());
    });
}

// ------------------------------------------------------------------ web addresses

struct UrlCase
{
    const char* Name;
    const char* Typed;
    const char* Opened;
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.Name; }

class WCEFirmUrls : public WCEFirmGui, public testing::WithParamInterface<UrlCase>
{
};

TEST_P(WCEFirmUrls, OnlyWebAddressesReachTheDesktop)
{
    TWCEFirmRec rec = Firm(0, QString());
    RunDialog(rec, wcematCreate, [&](TWCEFirmDlg& d) {
        d.edtURL->setText(QString::fromUtf8(GetParam().Typed));
        d.sbtGoToURL->click();
    });
    const QString expected = QString::fromUtf8(GetParam().Opened);
    // An empty expectation means that nothing was opened at all, so it is compared with an empty
    // list and not with a list holding one empty string.
    EXPECT_EQ(Opened, expected.isEmpty() ? QStringList() : QStringList{expected});
}

INSTANTIATE_TEST_SUITE_P(Cases, WCEFirmUrls,
                         testing::Values(UrlCase{"https", "https://example.cz", "https://example.cz"},
                                         UrlCase{"bare_host", "example.cz", "http://example.cz"},
                                         UrlCase{"local_file", "file:///x.txt", ""},
                                         UrlCase{"program", "C:\\x.exe", ""}),
                         [](const testing::TestParamInfo<UrlCase>& i) { return std::string(i.param.Name); });

// ------------------------------------------------------------------ the browser

TEST_F(WCEFirmGui, ThePickerOffersActiveFirmsAndTheBrowserAll)
{
    Add(Firm(1, "Aktivní"));
    Add(Firm(2, "Neaktivní", false));
    QList<int32_t> picked, browsed;
    OnBrowser = [&](TWCEFirmBrw& f) {
        picked = RowIds(f);
        Focus(f, 1);
        f.OkBtn->click();
        QApplication::processEvents();
    };
    int32_t id = 0;
    EXPECT_TRUE(TWCEFirmBrw::Vyber(id));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(picked, QList<int32_t>{1});
    OnBrowser = [&](TWCEFirmBrw& f) { browsed = RowIds(f); };
    Browse([] { TWCEFirmBrw::Execute(true); });
    EXPECT_EQ(browsed, (QList<int32_t>{1, 2}));
}

TEST_F(WCEFirmGui, AFirmAnotherUserEditsIsNotOpenedAndNotDeleted)
{
    Add(Firm(1, "A"));
    // Another user with number 4 over the same lock table. The lock is taken on DocIdt(1) of the
    // firm table, the identity the browser must ask for, or the two would not collide.
    TLockMgr other(Locks, [] { return 4u; }, [](uint32_t) { return QStringLiteral("Svoboda"); }, [] { return 2; });
    ASSERT_TRUE(other.Acquire(Db, WCEFirmTableName, TWCEFirmFile::DocIdt(1), QStringLiteral("editace"), false));
    OnBrowser = [&](TWCEFirmBrw& f) {
        Focus(f, 1);
        f.EditBtn->trigger();
        f.DeleteBtn->trigger();
    };
    Browse([] { TWCEFirmBrw::Execute(true); });
    EXPECT_EQ(DialogRuns, 0);
    EXPECT_TRUE(File->ExistId(1));
    // The edit is refused first, so its message comes first. The delete asks its question before
    // it tries for the lock, so the question is shown even though the firm then stays.
    ASSERT_GE(Shown.size(), 2);
    EXPECT_TRUE(Shown[0].startsWith("Záznam firmy PKU 1 ")) << Shown[0].toStdString();
    EXPECT_TRUE(Shown.contains("Vymazat záznam firmy PKU 1?"));
    // The lock left over is the other user's; neither refused attempt may leave one behind.
    EXPECT_EQ(Locks->Count(), 1);
}

TEST_F(WCEFirmGui, AnEditWritesUnderTheLockAndGivesItBack)
{
    Add(Firm(1, "A"));
    // Starts at a value no count can have, so a reading of 1 also proves that the dialog ran.
    int locksDuringEdit = -1;
    OnDialog = [&](TWCEFirmDlg& d) {
        locksDuringEdit = Locks->Count();
        d.NazevEdi->setText(QStringLiteral("A 2"));
        EXPECT_TRUE(ClickOK(d));
    };
    OnBrowser = [&](TWCEFirmBrw& f) {
        Focus(f, 1);
        f.EditBtn->trigger();
    };
    Browse([] { TWCEFirmBrw::Execute(true); });
    EXPECT_EQ(locksDuringEdit, 1);
    EXPECT_EQ(Locks->Count(), 0);
    EXPECT_EQ(File->GetNazev(1), "A 2");
    EXPECT_TRUE(Archive->Steps.contains("editace v databázi firem PKU@AppData"));
}

TEST_F(WCEFirmGui, InsertingAnExistingIdentifierIsRefused)
{
    Add(Firm(1, "A"));
    OnDialog = [&](TWCEFirmDlg& d) {
        // The highest identifier is 1, so the dialog offers 2, which is still free while OK runs
        // its checks.
        EXPECT_EQ(d.CisloEdi->Value().toInt(), 2);
        d.NazevEdi->setText(QStringLiteral("Nová"));
        EXPECT_TRUE(ClickOK(d));
        // Another user took the number between the dialog's checks and the write.
        ASSERT_TRUE(File->AddRec(Firm(2, "Mezitím")));
    };
    OnBrowser = [&](TWCEFirmBrw& f) { f.InsertBtn->trigger(); };
    Browse([] { TWCEFirmBrw::Execute(true); });
    EXPECT_EQ(DialogRuns, 1);
    EXPECT_TRUE(Shown.contains("Záznam s požadovaným identifikátorem již existuje!"));
    // The row written in the meantime keeps its name, which shows that the refused insert did not
    // overwrite it.
    EXPECT_EQ(File->GetNazev(2), "Mezitím");
}

TEST_F(WCEFirmGui, ADeleteAfterTheQuestionRemovesTheFirm)
{
    Add(Firm(1, "A"));
    OnBrowser = [&](TWCEFirmBrw& f) {
        Focus(f, 1);
        EXPECT_TRUE(f.DeleteBtn->isEnabled());
        f.DeleteBtn->trigger();
    };
    Browse([] { TWCEFirmBrw::Execute(true); });
    EXPECT_FALSE(File->ExistId(1));
}

TEST_F(WCEFirmGui, WithoutTheRightNothingOpensAndWithoutTheDeleteRightNothingIsDeleted)
{
    Add(Firm(1, "A"));
    // Both entry points must check the view right before a browser is created. Each warns once, so
    // the text is expected exactly twice.
    SysAdmin->Denying->Denied = {QStringLiteral("Brw\\WCE\\View")};
    int32_t id = 1;
    EXPECT_FALSE(TWCEFirmBrw::Vyber(id));
    Browse([] { TWCEFirmBrw::Execute(true); });
    EXPECT_EQ(BrowserRuns, 0);
    EXPECT_EQ(Shown, (QStringList{"Nemáte právo prohlížet provozní a kapitálové události",
                                  "Nemáte právo prohlížet provozní a kapitálové události"}));
    // Replaces the whole set, which gives the view right back; the browser opens again, and only
    // deleting is disabled.
    SysAdmin->Denying->Denied = {QStringLiteral("Brw\\WCE\\Delete")};
    OnBrowser = [&](TWCEFirmBrw& f) {
        Focus(f, 1);
        EXPECT_TRUE(f.EditBtn->isEnabled());
        EXPECT_FALSE(f.DeleteBtn->isEnabled());
    };
    Browse([] { TWCEFirmBrw::Execute(true); });
    EXPECT_EQ(BrowserRuns, 1);
}

TEST_F(WCEFirmGui, TheDocumentsColumnMarksTheFirmsWithDocuments)
{
    const TDocumentLinkFile::TAttachProc attach = TDocumentLinkFile::SetAttach(nullptr);
    const TDocumentLinkFile::TOpenProc open = TDocumentLinkFile::SetOpen(nullptr);
    TDocumentStoreLinks::Install();
    const auto restore = qScopeGuard([&] {
        TDocumentLinkFile::SetAttach(attach);
        TDocumentLinkFile::SetOpen(open);
    });
    TIdaError error;
    const IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(QStringLiteral("applic"), Db, QStringLiteral("FIRMY_PKU_DC"), QString(), true, error);
    ASSERT_TRUE(links);
    ASSERT_TRUE(links->AddLink(TWCEFirmFile::DocIdt(1), {QString(), 1}));
    Add(Firm(1, "S dokumenty"));
    Add(Firm(2, "Bez dokumentů"));
    OnBrowser = [&](TWCEFirmBrw& f) {
        // The documents column is the last one of the firm wizards, so a column added after it
        // would break this index.
        const int column = int(WCEFirmWizards().size()) - 1;
        for (const auto& node : f.IdaBrowser->RootNode()->Children) {
            const int id =
                f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(node.get())->Record.data(), "Id").toInt();
            // The -1 marks an image that was not touched. In the documents column it must become
            // the document picture for firm 1 and 0 for firm 2; in column 1 it must stay -1,
            // because the handler leaves other columns alone.
            int image = -1;
            DocumentsPicture(*f.IdaBrowser, node.get(), column, image);
            EXPECT_EQ(image, id == 1 ? DocumentsColumnImage : 0) << id;
            image = -1;
            DocumentsPicture(*f.IdaBrowser, node.get(), 1, image);
            EXPECT_EQ(image, -1);
        }
        Focus(f, 1);
        EXPECT_TRUE(f.ShowDocBtn->isEnabled());
        Focus(f, 2);
        EXPECT_FALSE(f.ShowDocBtn->isEnabled());
    };
    Browse([] { TWCEFirmBrw::Execute(true); });
    EXPECT_EQ(BrowserRuns, 1);
}

// Showing stays possible, while insert, edit and delete are off for the browser as a whole. The
// documents button is off as well, and firm 1 has no links here.
TEST_F(WCEFirmGui, ABrowserWithoutEditingOffersNoRecordCommands)
{
    Add(Firm(1, "A"));
    OnBrowser = [&](TWCEFirmBrw& f) {
        Focus(f, 1);
        EXPECT_TRUE(f.ShowBtn->isEnabled());
        EXPECT_FALSE(f.InsertBtn->isEnabled());
        EXPECT_FALSE(f.EditBtn->isEnabled());
        EXPECT_FALSE(f.DeleteBtn->isEnabled());
        EXPECT_FALSE(f.ShowDocBtn->isEnabled());
    };
    Browse([] { TWCEFirmBrw::Execute(false); });
    EXPECT_EQ(BrowserRuns, 1);
}

// The browser is asked for with editing allowed, but the refusal of access overrides that and its
// reason is shown. The flag starts as true, so finding it false also proves that the callback ran.
TEST_F(WCEFirmGui, ASynchronisedTableThatRefusesWritingIsBrowsedReadOnly)
{
    Add(Firm(1, "A"));
    Asc->Synchronised = true;
    Asc->AccessError = QStringLiteral("Tabulka je jen pro čtení");
    bool editable = true;
    OnBrowser = [&](TWCEFirmBrw& f) { editable = f.Editable(); };
    Browse([] { TWCEFirmBrw::Execute(true); });
    EXPECT_FALSE(editable);
    EXPECT_TRUE(Shown.contains("Tabulka je jen pro čtení"));
}

} // namespace

} // namespace wcefirmguitest
