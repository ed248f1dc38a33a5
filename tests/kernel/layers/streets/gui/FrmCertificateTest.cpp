// The certificate dialog offscreen over the stand-in server's street-network
// database: the stamps of a new and a changed certificate, the history's
// update fields, the checks of OK with their warnings, the rights, the code
// lists, the captions, and the documents through the opener and the
// documents' browser registered by class name.
#include "CertificateWorld.h"
#include "kernel/base/DateTime.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/streets/gui/FrmCertificate.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include <ostream>

namespace frmcertificatetest {

namespace {

// 5 March 2026, 10:30 local time.
const QDateTime Moment(QDate(2026, 3, 5), QTime(10, 30), Qt::UTC);

// Everything runs on a pinned clock and time zone, so Now() and Today() have one known value and
// stamps can be compared exactly. The tests hand a body to Run, which plays the user inside the
// dialog, and then look at the record, at the messages in Shown and at Runs.
class FrmCertificate : public CertificateWorld
{
protected:
    void SetUp() override
    {
        CertificateWorld::SetUp();
        // Moment is given in UTC, so the zone is set to UTC as well. In another zone the local
        // time would not be 10:30, and near midnight not even the day would have to match Today().
        Zone = std::make_unique<TScopedTimeZone>(QTimeZone::utc());
        Clock = std::make_unique<TScopedClock>(Moment);
    }
    void TearDown() override
    {
        // The overrides are dropped here, in the reverse order of their making, so that they end
        // before the base class tears down. Left to the destructor, they would last until after
        // it.
        Clock.reset();
        Zone.reset();
        CertificateWorld::TearDown();
    }
    // Runs the dialog with Body; true when it was confirmed.
    bool Run(TMaskActionType Action, TCertificateRec& Rec, std::function<void(TfrmCertificate&)> Body)
    {
        // The body has to be registered before Execute, because Execute runs the dialog and
        // returns only when it is over. Expectations inside a body count only if the dialog really
        // ran, which is why tests that ignore the result check Runs.
        Answer<TfrmCertificate>(std::move(Body));
        return TfrmCertificate::Execute(Action, Rec);
    }
    // The texts stand in the order the messages were shown, without their kinds, so a test can
    // compare a whole sequence at once.
    QStringList Texts() const
    {
        QStringList texts;
        for (const TShown& s : Shown)
            texts << s.Msg;
        return texts;
    }
    // This must stay the same day as Moment; it is written out separately so that the expected
    // date does not come from the clock under test.
    static TDateTime Today() { return EncodeDate(2026, 3, 5); }
    std::unique_ptr<TScopedTimeZone> Zone;
    std::unique_ptr<TScopedClock> Clock;
};

TEST_F(FrmCertificate, ANewCertificateIsStampedWithTodayTheUserAndTheServersTime)
{
    TCertificateRec rec;
    rec.CertificateType = ctApproval;
    ASSERT_TRUE(Run(matCreate, rec, [&](TfrmCertificate& f) {
        EXPECT_EQ(f.dedDate->Date(), Today());
        EXPECT_EQ(f.FRec.History.CreationUser, 42u);
        // The value shows where the stamp comes from. The pinned clock stands at 10:30, a day
        // fraction of 0.4375, so a time ending in .75 can only be the server's.
        EXPECT_EQ(f.FRec.History.CreationTime, 46000.75);
        f.edtReferenceNumber->setText(QStringLiteral("K/7/2026"));
        f.sbtOK->click();
    }));
    EXPECT_EQ(rec.ReferenceNumber, QStringLiteral("K/7/2026"));
    EXPECT_EQ(rec.Date, Today());
    // The order is creation time, creation user, update time, update user. A new certificate gets
    // the same pair twice, and the history page later reads equal times as "never updated".
    EXPECT_EQ(rec.History, (THistoryRec{46000.75, 42, 46000.75, 42}));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(FrmCertificate, WithoutTheServerTheStampsTakeTheLocalTime)
{
    // With the server connection taken away, both the creation stamp and the update stamp have to
    // fall back to the pinned local time.
    Map->SetAsc(nullptr);
    TCertificateRec created;
    Run(matCreate, created, [&](TfrmCertificate& f) { EXPECT_EQ(f.FRec.History.CreationTime, Now()); });
    // The first body does not press OK and its result is ignored, so only this count proves that
    // the expectation inside it was evaluated.
    EXPECT_EQ(Runs, 1);
    TCertificateRec rec = Certificate(ctDecree, 4, "4/2020");
    ASSERT_TRUE(Run(matEdit, rec, [](TfrmCertificate& f) {
        f.edtPlace->setText(QStringLiteral("Prostějov"));
        f.sbtOK->click();
    }));
    EXPECT_EQ(rec.Place, QStringLiteral("Prostějov"));
    // An edit leaves the creation pair (45001.5, user 3) as it was and replaces only the update
    // pair, here with the local time and the current user 42.
    EXPECT_EQ(rec.History, (THistoryRec{45001.5, 3, Now(), 42}));
}

TEST_F(FrmCertificate, TheFieldsComeFromTheRecordAndGoBackOnOK)
{
    TCertificateRec rec = Certificate(ctDecree, 4, "4/2020");
    rec.Comment = QStringLiteral("první řádek");
    ASSERT_TRUE(Run(matEdit, rec, [](TfrmCertificate& f) {
        EXPECT_EQ(f.edtReferenceNumber->text(), QStringLiteral("4/2020"));
        EXPECT_EQ(f.edAuthority->count(), 3);
        EXPECT_EQ(f.edAuthority->currentText(), QStringLiteral("Krajský úřad"));
        EXPECT_EQ(f.edDivision->currentText(), QStringLiteral("Odbor dopravy"));
        EXPECT_EQ(f.edtDescription->text(), QStringLiteral("Zařazení do kategorie"));
        EXPECT_EQ(f.memComment->toPlainText(), QStringLiteral("první řádek"));
        EXPECT_EQ(f.dedDate->Date(), 45000);
        // The combos are set by position, but the record gets the code behind the item: position 0
        // of the authorities gives 3 and position 1 of the divisions gives 6, as checked below.
        f.edAuthority->setCurrentIndex(0);
        f.edDivision->setCurrentIndex(1);
        // The text is read day first: "1.2.2025" becomes 1 February 2025, not 2 January.
        f.dedDate->setText(QStringLiteral("1.2.2025"));
        f.memComment->setPlainText(QStringLiteral("druhý řádek"));
        f.sbtOK->click();
    }));
    EXPECT_EQ(rec.Authority, 3);
    EXPECT_EQ(rec.Division, 6);
    EXPECT_EQ(rec.Date, EncodeDate(2025, 2, 1));
    EXPECT_EQ(rec.Comment, QStringLiteral("druhý řádek"));
}

TEST_F(FrmCertificate, ACodeOutsideTheListSelectsNothingAndStaysAndACodeThatIsNoNumberGivesZero)
{
    TCertificateRec rec = Certificate(ctDecree, 4, "4/2020");
    // Neither 77 nor 88 is in its code list, so both combos open with no item selected. The two
    // are then treated differently: one is changed by the user, the other left alone.
    rec.Authority = 77;
    rec.Division = 88;
    ASSERT_TRUE(Run(matEdit, rec, [](TfrmCertificate& f) {
        EXPECT_EQ(f.edAuthority->currentIndex(), -1);
        EXPECT_EQ(f.edDivision->currentIndex(), -1);
        // The third authority has a code that is no number. Choosing it stores 0, while the
        // division, still without a selection, keeps its 88 instead of being overwritten.
        f.edAuthority->setCurrentIndex(2);
        f.sbtOK->click();
    }));
    EXPECT_EQ(rec.Authority, 0);
    EXPECT_EQ(rec.Division, 88);
}

// The history page's update fields by the action and the stamps.
struct HistoryCase
{
    const char* Name;
    TMaskActionType Action;
    // Goes into the record's history before the dialog opens. The creation time there is 45001.5,
    // so that value or 0 means there was no update, and 45010.25 means there was one.
    double UpdateTime;
    bool UpdateShown;
    bool CreationTimeShown;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure message instead of the raw bytes of the structure.
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.Name; }

class FrmCertificateHistory : public FrmCertificate, public testing::WithParamInterface<HistoryCase>
{
};

TEST_P(FrmCertificateHistory, ShowsTheUpdateOnlyWhenThereWasOne)
{
    const HistoryCase& c = GetParam();
    TCertificateRec rec = Certificate(ctDecree, 4, "4/2020");
    rec.History.UpdateTime = c.UpdateTime;
    rec.History.UpdateUser = 42;
    Run(c.Action, rec, [&](TfrmCertificate& f) {
        // A widget on a tab page that is not in front reports itself invisible, so the history
        // page must be brought forward and the events processed before isVisible() says anything
        // about the update fields.
        f.pgcCertificate->setCurrentWidget(f.sbxHistory);
        QApplication::processEvents();
        for (QWidget* w : std::initializer_list<QWidget*>{f.lblUpdateUser, f.edtUpdateUserName, f.lblUpdateTime,
                                                          f.dedUpdateTime, f.tedUpdateTime})
            EXPECT_EQ(w->isVisible(), c.UpdateShown) << w->objectName().toStdString();
        EXPECT_EQ(f.tedCreationTime->isVisible(), c.CreationTimeShown);
        EXPECT_TRUE(f.lblCreationUser->isVisible());
        // The record's creation user is 3, but a new certificate is stamped with the current user,
        // 42, so the name is compared only for the other actions.
        if (c.Action != matCreate) {
            EXPECT_EQ(f.edtCreationUserName->text(), Map->GetSysAdmin()->GetUserName(3));
        }
        // One stored value feeds two fields: 45010.25 is split into the day 45010 and the day
        // fraction 0.25, six in the morning. Hidden fields are not checked for content.
        if (c.UpdateShown) {
            EXPECT_EQ(f.edtUpdateUserName->text(), Map->GetSysAdmin()->GetUserName(42));
            EXPECT_EQ(f.dedUpdateTime->Date(), 45010);
            EXPECT_EQ(f.tedUpdateTime->Time(), 0.25);
        }
    });
    EXPECT_EQ(Runs, 1);
}

// The last case carries the same later update time as the first, yet expects the fields hidden:
// when creating, the action decides and not the stored times.
INSTANTIATE_TEST_SUITE_P(Actions, FrmCertificateHistory,
                         testing::Values(HistoryCase{"ShowUpdated", matShow, 45010.25, true, true},
                                         HistoryCase{"ShowSameAsCreation", matShow, 45001.5, false, true},
                                         HistoryCase{"ShowNeverUpdated", matShow, 0, false, true},
                                         HistoryCase{"EditUpdated", matEdit, 45010.25, true, true},
                                         HistoryCase{"EditSameAsCreation", matEdit, 45001.5, false, true},
                                         HistoryCase{"Create", matCreate, 45010.25, false, false}),
                         [](const testing::TestParamInfo<HistoryCase>& i) { return std::string(i.param.Name); });

// The caption and the buttons by the action and the type.
struct CaptionCase
{
    const char* Name;
    TMaskActionType Action;
    TCertificateType Type;
    // Kept as UTF-8 bytes because the texts have Czech letters; the test converts it with fromUtf8
    // before comparing.
    const char* Caption;
};
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.Name; }

class FrmCertificateCaption : public FrmCertificate, public testing::WithParamInterface<CaptionCase>
{
};

TEST_P(FrmCertificateCaption, NamesTheActionAndTheType)
{
    const CaptionCase& c = GetParam();
    TCertificateRec rec = Certificate(c.Type, 4, "4/2020");
    Run(c.Action, rec, [&](TfrmCertificate& f) {
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.Caption));
        // Showing offers only Close and makes the inputs read-only; editing and creating offer OK
        // and Cancel instead. The flag and its negation therefore cover both sets of buttons.
        const bool show = c.Action == matShow;
        EXPECT_EQ(f.sbtClose->isVisible(), show);
        EXPECT_EQ(f.sbtOK->isVisible(), !show);
        EXPECT_EQ(f.sbtCancel->isVisible(), !show);
        EXPECT_EQ(f.edtReferenceNumber->ReadOnly(), show);
        EXPECT_EQ(f.edAuthority->ReadOnly(), show);
        EXPECT_EQ(f.memComment->ReadOnly(), show);
        EXPECT_EQ(f.pgcCertificate->currentWidget(), f.sbxCommon);
    });
    EXPECT_EQ(Runs, 1);
}

// The type changes more than the last word: the Czech adjective follows the gender of the noun,
// "nového rozhodnutí" but "nové kolaudace", so a caption cannot be put together from a fixed
// beginning and a type name.
INSTANTIATE_TEST_SUITE_P(
    Actions, FrmCertificateCaption,
    testing::Values(CaptionCase{"ShowDecree", matShow, ctDecree, "Zobrazení údajů rozhodnutí"},
                    CaptionCase{"ShowApproval", matShow, ctApproval, "Zobrazení údajů kolaudace"},
                    CaptionCase{"EditApproval", matEdit, ctApproval, "Oprava údajů kolaudace"},
                    CaptionCase{"CreateDecree", matCreate, ctDecree, "Založení nového rozhodnutí"},
                    CaptionCase{"CreateApproval", matCreate, ctApproval, "Založení nové kolaudace"}),
    [](const testing::TestParamInfo<CaptionCase>& i) { return std::string(i.param.Name); });

// One refusal of OK: what the user typed, the warning, the control focused.
struct RefusalCase
{
    const char* Name;
    TMaskActionType Action;
    TCertificateType Type;
    const char* Number;
    const char* Date;
    const char* Warning; // empty: accepted
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

class FrmCertificateRefusal : public FrmCertificate, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(FrmCertificateRefusal, KeepsTheDialogOpenWithTheWarning)
{
    const RefusalCase& c = GetParam();
    Add(Certificate(ctDecree, 1, "1/2020"));
    Add(Certificate(ctDecree, 2, "2/2020"));
    // An edited certificate has the id and number of the second stored one, so the check for a
    // taken number has to leave out the record being edited. A created one starts from an empty
    // record and gets its type on the next line.
    TCertificateRec rec = c.Action == matCreate ? TCertificateRec() : Certificate(c.Type, 2, "2/2020");
    rec.CertificateType = c.Type;
    bool stayed = false;
    const bool ok = Run(c.Action, rec, [&](TfrmCertificate& f) {
        // Another page is put in front on purpose. The check below can then prove that a refusal
        // brings the user back to the page holding the number and the date.
        f.pgcCertificate->setCurrentWidget(f.sbxComment);
        f.edtReferenceNumber->setText(QString::fromUtf8(c.Number));
        f.dedDate->setText(QString::fromUtf8(c.Date));
        f.sbtOK->click();
        // Read straight after the click: an accepted dialog has already closed by then, while a
        // refused one is still on screen.
        stayed = f.isVisible();
        if (stayed) {
            EXPECT_EQ(f.pgcCertificate->currentWidget(), f.sbxCommon);
        }
    });
    const QString warning = QString::fromUtf8(c.Warning);
    EXPECT_EQ(ok, warning.isEmpty());
    EXPECT_EQ(stayed, !warning.isEmpty());
    if (warning.isEmpty()) {
        EXPECT_TRUE(Shown.isEmpty());
        EXPECT_EQ(rec.ReferenceNumber, QString::fromUtf8(c.Number));
    } else {
        // Exactly one warning may appear. The assertion also ends the test before Shown[0] is read
        // from an empty list.
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_EQ(Shown[0].Kind, dtWRN);
        EXPECT_EQ(Shown[0].Msg, warning);
    }
}

const char* const Taken = "Rozhodnutí se zadaným číslem jednacím již existuje.<BR>Zadejte prosím jiné číslo jednací.";

// A number has to be unique within its type only: "1/2020" is refused for a second decree but
// accepted for an approval. For the date, an empty text has its own warning, while an impossible
// day such as 31.2. and a word share another.
INSTANTIATE_TEST_SUITE_P(
    Checks, FrmCertificateRefusal,
    testing::Values(
        RefusalCase{"EmptyNumber", matCreate, ctDecree, "", "1.1.2026", "Číslo jednací musí být vyplněno."},
        RefusalCase{"TakenNumber", matCreate, ctDecree, "1/2020", "1.1.2026", Taken},
        RefusalCase{"TakenByTheOtherType", matCreate, ctApproval, "1/2020", "1.1.2026", ""},
        RefusalCase{"EditKeepingTheNumber", matEdit, ctDecree, "2/2020", "1.1.2026", ""},
        RefusalCase{"EditToATakenNumber", matEdit, ctDecree, "1/2020", "1.1.2026", Taken},
        RefusalCase{"EmptyDate", matCreate, ctDecree, "3/2020", "", "Datum vydání musí být vyplněn."},
        RefusalCase{"InvalidDate", matEdit, ctDecree, "2/2020", "31.2.2026",
                    "Datum vydání je neplatný.<BR>Zadejte prosím datum znovu."},
        RefusalCase{"NoDate", matCreate, ctDecree, "3/2020", "zítra",
                    "Datum vydání je neplatný.<BR>Zadejte prosím datum znovu."}),
    [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.Name); });

TEST_F(FrmCertificate, WithoutTheRightTheDialogDoesNotOpenAndSaysWhy)
{
    // The rights are checked one by one. With only the show right, editing and creating are
    // refused with the same text; with only the edit right, showing is refused, so neither right
    // includes the other.
    Rights().Granted = {ShowRight};
    TCertificateRec rec = Certificate(ctApproval, 4, "K/4");
    EXPECT_FALSE(Run(matEdit, rec, [](TfrmCertificate&) {}));
    EXPECT_FALSE(Run(matCreate, rec, [](TfrmCertificate&) {}));
    Rights().Granted = {EditRight};
    EXPECT_FALSE(Run(matShow, rec, [](TfrmCertificate&) {}));
    // The bodies are empty because they must not be reached: a refusal comes before any dialog
    // runs, and the user only sees the message.
    EXPECT_EQ(Runs, 0);
    EXPECT_EQ(Texts(), (QStringList{"Nemáte právo upravovat záznam číselníku kolaudací!<BR>Jednací číslo: K/4",
                                    "Nemáte právo upravovat záznam číselníku kolaudací!<BR>Jednací číslo: K/4",
                                    "Nemáte právo prohlížet záznam číselníku kolaudací!<BR>Jednací číslo: K/4"}));
}

TEST_F(FrmCertificate, TheDocumentsAreShownThroughTheDocumentsBrowser)
{
    // The key is built as 1 * 1000 + 4, with two documents under it. The same 1 and 4 end the Idt
    // list expected below.
    Docs->Counts = {{1 * 1000 + 4, 2}};
    QVariantMap asked;
    const TClassCreator saved = FindClassCreator(BrwDocumentLinkClass);
    RegisterClassCreator(BrwDocumentLinkClass, [&](QVariantMap& Params) {
        asked = Params;
        return true;
    });
    // The registry of creators outlives this test, so the saved creator is put back by a guard,
    // which also works when the test is left early.
    const auto restore = qScopeGuard([&] { RegisterClassCreator(BrwDocumentLinkClass, saved); });
    TCertificateRec rec = Certificate(ctApproval, 4, "K/4");
    Run(matShow, rec, [](TfrmCertificate& f) {
        // A disabled action ignores trigger(), so the test first makes sure that it is enabled. A
        // failing assertion here leaves only the body, not the whole test.
        ASSERT_TRUE(f.mniDocumentsShow->isEnabled());
        f.mniDocumentsShow->trigger();
    });
    EXPECT_EQ(DocsOpened, QStringList{QStringLiteral("applic/StreetNet/StreetNet_Cer_Doc")});
    // The whole map is compared, so a missing parameter, a changed value or an additional key each
    // fail the test.
    EXPECT_EQ(asked, (QVariantMap{{"Idt", QVariantList{0u, 0u, 1, 4}},
                                  {"DatabaseName", StnDb},
                                  {"SiteTypes", 1u},
                                  {"DocTypes", 4095u},
                                  {"LayerType", int(ltStn)},
                                  {"Editable", false},
                                  {"Password", QString()},
                                  {"TableName", QStringLiteral("StreetNet_Cer_Doc")}}));
    // A certificate without documents offers none.
    rec = Certificate(ctDecree, 4, "4");
    Run(matShow, rec, [](TfrmCertificate& f) { EXPECT_FALSE(f.mniDocumentsShow->isEnabled()); });
    EXPECT_EQ(Runs, 2);
}

TEST_F(FrmCertificate, ViewShowsTheStoredCertificateOrSaysItCannotBeRead)
{
    Add(Certificate(ctApproval, 9, "K/9"));
    QString shown;
    Answer<TfrmCertificate>([&](TfrmCertificate& f) { shown = f.edtReferenceNumber->text(); });
    TfrmCertificate::View(ctApproval, 9);
    EXPECT_EQ(shown, QStringLiteral("K/9"));
    // The id exists, but only as an approval. The lookup goes by type and id, so the decree is not
    // found, no second dialog runs and the message names the id, the database and the file.
    TfrmCertificate::View(ctDecree, 9);
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>Id: <I>9</I><BR>Databáze: "
                                                  "<I>StreetNet</I><BR>Soubor: <I>StreetNet_Cer</I>")});
}

} // namespace

} // namespace frmcertificatetest
