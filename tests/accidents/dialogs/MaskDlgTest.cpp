// The record dialog base over a real store: a node-area dialog of level 3
// written for the tests on the stand-in world's database "Nehody", whose
// table "MAPA_UzelLok" the application interface hands out as the level's
// accident database. Dialogs are answered through the modal seam, messages
// through the presenter; the clock is pinned.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/dialogs/MaskDlg.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/StandInWorld.h"
#include "tests/accidents/data/AccidentDoubles.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace maskdlgtest {

namespace {

// SetUp starts the world with this name and TApp opens its tables under it; the two must agree for
// the dialog and the fixture to meet in one store.
const QString cDb = QStringLiteral("Nehody");
const QString cGrf = QStringLiteral("MAPA");
const QString cLevelName = QStringLiteral("Lokalizace uzlů");
// The caption and message tables spell this name out again ("Editace Uzel 17"), so a change here
// has to be made there too.
const QString cObjName = QStringLiteral("Uzel 17");
// SetUp logs this user in as "novak", and the expected update texts and history stamps rely on
// that pairing.
constexpr uint32_t cUser = 5;

// The application interface as the dialogs ask it: the level's name and its
// accident database on the store.
class TApp : public TGrfAppInterface
{
public:
    int DbAsked = 0;
    // Holds the latest request only. The fixture's own Store() also asks through
    // PrimaryWorkDatabase, so a test must read this before it looks into the store again.
    bool LastCanCreate = false;
    bool NoDb = false;
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec;
        rec.Number = Level;
        rec.Name = Level == 3 ? cLevelName : QString();
        return rec;
    }
    std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override
    {
        (void)ShowMsg;
        ++DbAsked;
        // Noted before the null return, so a refused request is recorded as well.
        LastCanCreate = CanCreate;
        if (NoDb || Level != 3)
            return nullptr;
        TIdaError error;
        // Every request goes through Open with the same names, which is how the dialog under test
        // and the fixture's Store and Stored reach the same table.
        return TDaradDbFile::Open(cDb, cGrf,
                                  cGrf + cUzelLokSuffix, QString(), tUzelLokDef::UzelFieldDef(),
                                  tUzelLokDef::UzelIndexDef(), tUzelLokDef::UzelWizardDef(), cUzelLokVersion,
                                  cUzelLokRecordSize, CanCreate, error);
    }
};

class TLayer : public ILayerGRF
{
public:
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    QList<TGrfIdt> NamesAsked;
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString ActiveTableName() override { return cGrf; }
    QString ObjectName(const IMapObject& MapObject) override
    {
        // Number 17 alone has a name; an object with another number would show up as "?" in a
        // text.
        return MapObject.GetIdt().Number == 17 ? cObjName : QStringLiteral("?");
    }
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override
    {
        // The check sits inside the double, so a request for another table's object fails
        // whichever test is running.
        EXPECT_EQ(TableName, cGrf);
        NamesAsked << aIdt;
        return QString();
    }
    using ILayerGRF::ObjectName;
};

using TLayers = TGrfOnlyLayers<TLayer>;

// The node-area dialog of the tests: the node number is carried as Red1 and
// given back as Red1 and as the first crossing of the lap; a check that the
// test can make fail.
class TTestUzelLokDlg : public TMaskDlg
{
public:
    TTestUzelLokDlg() : TMaskDlg(3)
    {
        // The Qt parent MainSth owns the edit, so RedEdi is a plain pointer that nobody here
        // deletes.
        RedEdi = new QLineEdit(MainSth);
        RedEdi->setObjectName(QStringLiteral("RedEdi"));
    }
    void SetCarry(const TCarryRec& Carry) override
    {
        // Zero means that nothing was carried and leaves the record's number alone: a stored 40
        // stays 40 with Red1 0 and becomes 77 with Red1 77.
        if (Carry.Red1 != 0)
            Rec.Red = Carry.Red1;
    }
    void GetCarry(TCarryRec& Carry) override
    {
        Carry.Red1 = Rec.Red;
        // A record with Red 40 gives Red1 40 and the lap {40, 41}; the carry and street connection
        // tests expect exactly these numbers.
        Carry.Lap = TStreetLap{Rec.Red, Rec.Red + 1};
    }

    // The one record behind the dialog. The Data overrides below give the base class references
    // into it, so what the base changes there is what DataValues hands out afterwards.
    TUzelLokRec Rec;
    QLineEdit* RedEdi;
    bool FailCheck = false;

protected:
    TGrfIdt& DataIdt() override { return Rec.Idt; }
    THistoryRec& DataHistory() override { return Rec.History; }
    QString& DataComment() override { return Rec.Comment; }
    QVariantList DataValues() const override { return Rec.Values(); }
    bool SetDataValues(const QVariantList& Values) override { return Rec.SetValues(Values); }
    void OKBtnClick() override
    {
        // Returning before the base handler means the dialog is never accepted. RedEdi goes along
        // with the message as the control at fault.
        if (FailCheck) {
            CheckFailed(QStringLiteral("Uzel chybí"), RedEdi);
            return;
        }
        TMaskDlg::OKBtnClick();
    }
};

// What the dialog showed when it came up.
struct TShown
{
    QString Caption;
    QString Creation;
    QString Update;
    QString Comment;
    bool OKVisible = false;
    QString Cancel;
    // Kept as a QVariant so that a button without the property (invalid) can be told from one
    // whose image index is 0.
    QVariant CancelImage;
    bool CommentReadOnly = false;
    int Page = -1;
};

// A test sets Yes and Answer before it calls Execute, and the two seams installed in SetUp use
// them in place of a user. Afterwards it reads what they recorded: Shows, Seen and AfterOkPage
// from the dialog, Shown from the messages. Nothing resets these during a test, so a second run in
// the same test adds to Shows and Shown.
class MaskDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Start({cDb}));
        ASSERT_TRUE(World.LogIn({{1, QStringLiteral("admin")}, {cUser, QStringLiteral("novak")}}, cUser));
        World.Install();
        Map->SetLayers(Layers);
        // The former clock and dialog seam are kept because both are global to the program;
        // TearDown puts them back for the tests that follow.
        FOldClock = SetClock(Clock);
        FOldExec = TAplikRes::ExecDialog;
        // Replaces the modal loop, so a run returns at once instead of waiting for input.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            // The cast to a reference throws std::bad_cast if some other dialog comes up, so a
            // wrong dialog cannot pass unnoticed.
            auto& m = dynamic_cast<TTestUzelLokDlg&>(d);
            ++Shows;
            // Taken before the answer below changes the comment and the page. The OK button is
            // asked with isHidden because the dialog itself is never shown, and isVisible would
            // then be false for every child.
            Seen = TShown{m.windowTitle(),           m.CreationEdi->text(), m.UpdateEdi->text(),
                          m.CommentEdi->toPlainText(), !m.OKBtn->isHidden(),  m.CancelBtn->text(),
                          m.CancelBtn->property("ImageIndex"), m.CommentEdi->isReadOnly(),
                          m.PageControl->currentIndex()};
            // Cancelling touches nothing in the dialog, so a record that changes after this answer
            // was not changed by an entry.
            if (!Answer)
                return int(QDialog::Rejected);
            m.CommentEdi->setPlainText(QStringLiteral("poznámka"));
            // Leaves the main page on purpose, so that page 0 after a failed check proves the
            // dialog switched back.
            m.PageControl->setCurrentWidget(m.ZalozaniTab);
            m.OKBtn->click();
            AfterOkPage = m.PageControl->currentIndex();
            // When the check fails nothing has accepted the dialog, and result() is still
            // Rejected.
            return m.result();
        };
        // Each message is recorded by its text alone and answered with Yes, whatever kind of
        // message it is.
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return Yes;
            });
    }
    void TearDown() override
    {
        // The registered makers, the dialog seam and the presenter outlive a single test unless
        // cleared, and their lambdas refer to the fixture or to a test's locals. They are dropped
        // before the world is stopped.
        RegisterMaskDlg(3, nullptr);
        RegisterMaskDlg(11, nullptr);
        KarbolinexMaskCarry = nullptr;
        TAplikRes::ExecDialog = FOldExec;
        SetClock(FOldClock);
        FPresenter.reset();
        World.Stop();
    }

    std::shared_ptr<IGrfObject> Object(int32_t Number = 17)
    {
        // Each call makes a new object that lives in memory only; two calls with the same number
        // agree in identity, not in pointer.
        auto obj = NewMapObject<TObjPoint>();
        obj->SetIdt(TGrfIdt::Make(1, 3, 0, Number));
        return obj;
    }
    // Asks with CanCreate true, so the first call makes the table if it is missing. With NoDb set,
    // the cast of a null pointer gives null again.
    IDaradDbFilePtr Store() { return std::dynamic_pointer_cast<IDaradDbFile>(Layers->Grf->App->PrimaryWorkDatabase(3, true, false)); }
    // The stored node area of the object; false when there is none.
    bool Stored(const TGrfIdt& Idt, TUzelLokRec& Rec)
    {
        const IDaradDbFilePtr db = Store();
        const IidaDataSourcePtr t = db ? db->GetDataSource() : nullptr;
        if (!t)
            return false;
        TidaRecordBuffer b(t);
        // Both the lookup and the conversion of the row must succeed; Rec is worth reading only
        // when this returns true.
        return db->Read(Idt, b.Data(), true) && ReadRow(t->GetFieldList(), b.Data(), Rec);
    }
    void Store(const TUzelLokRec& Rec)
    {
        const IDaradDbFilePtr db = Store();
        // A failed assertion leaves only this helper, and the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(db);
        const IidaDataSourcePtr t = db->GetDataSource();
        TidaRecordBuffer b(t);
        ASSERT_TRUE(WriteRow(t->GetFieldList(), Rec, b.Data()));
        ASSERT_TRUE(db->Write(b.Data()));
    }
    static TUzelLokRec Existing(double UpdateTime)
    {
        TUzelLokRec r;
        r.Idt = TGrfIdt::Make(1, 3, 0, 17);
        r.Red = 40;
        r.Comment = QStringLiteral("stará");
        // An UpdateTime of 0 stands for a record never updated and leaves the update user 0 too.
        // Creation belongs to user 1, "admin", which keeps it apart from the logged-in user.
        r.History = THistoryRec{45000.5, 1, UpdateTime, UpdateTime > 0 ? cUser : 0};
        return r;
    }

    karbo::test::TStandInWorld<TAppVarsAsc> World{QStringLiteral("Karbolinex"), cDb};
    QStringList Shown;
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    // With a fixed time the stamp written during a run and the Now() read by the test afterwards
    // are the same number, so they can be compared for equality.
    std::shared_ptr<TFixedClock> Clock =
        std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 4), QTime(10, 30), QTimeZone::utc()).toMSecsSinceEpoch());
    bool Answer = true;
    bool Yes = true;
    int Shows = 0;
    // Starts at -1, so a test expecting page 0 also proves that OK was clicked.
    int AfterOkPage = -1;
    TShown Seen;
    std::unique_ptr<TMessagePresenterScope> FPresenter;

private:
    std::shared_ptr<IClock> FOldClock;
    std::function<int(QDialog&)> FOldExec;
};

// ---------------------------------------------------------------- runs

struct TRunCase
{
    const char* Name;
    uint8_t Action;
    bool HasRecord;     // the object's record exists before
    bool Yes;           // the answer to the question
    bool Answer;        // the dialog is confirmed
    bool FailCheck;     // the subclass's check fails
    TCarryRec Carry;
    bool Result;
    int Shows;
    bool Written;       // the record exists afterwards with the new history
    int32_t Red;        // the stored node number afterwards (when it exists)
    const char* Message;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the
// bytes of the struct.
void PrintTo(const TRunCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The sixth member of the carry is Red1. EditMissingYes carries 55 into a record made after the
// question and finds 55 stored; EditMissingNo stops at the question, so no dialog comes up. In
// ShowNeverWrites the answer still fills in a comment and clicks OK, yet the stored 40 and its
// history must stay.
const TRunCase RunCases[] = {
    {"SilentEmptyCarry", matCarry, true, true, false, false, {}, true, 0, true, 40, ""},
    {"SilentCarried", matCarry, true, true, false, false, {0, 0, 0, {}, 0, 77, 0}, true, 0, true, 77,
     ""},
    {"EditMissingYes", matEdit, false, true, true, false, {0, 0, 0, {}, 0, 55, 0}, true, 1, true, 55,
     "Datový záznam nenalezen, založit nový?"},
    {"EditMissingNo", matEdit, false, false, true, false, {0, 0, 0, {}, 0, 55, 0}, false, 0, false, 0,
     "Datový záznam nenalezen, založit nový?"},
    {"EditCancelled", matEdit, true, true, false, false, {}, false, 1, false, 40, ""},
    {"EditCheckFails", matEdit, true, true, true, true, {}, false, 1, false, 40, "Uzel chybí"},
    {"CreateNew", matCreate, false, true, true, false, {0, 0, 0, {}, 0, 66, 0}, true, 1, true, 66, ""},
    {"ShowMissing", matShow, false, true, true, false, {}, false, 0, false, 0, "Databáze pro prvek Uzel 17 nenalezena"},
    {"ShowNeverWrites", matShow, true, true, true, false, {}, false, 1, false, 40, ""},
};

class MaskDlgRuns : public MaskDlgTest, public testing::WithParamInterface<TRunCase>
{
};

TEST_P(MaskDlgRuns, WriteOnlyWhatWasAccepted)
{
    const TRunCase& c = GetParam();
    const TUzelLokRec before = Existing(0);
    // Makes the table before the run. ShowMissing asks without permission to create, and so meets
    // an existing table that lacks the record.
    ASSERT_TRUE(Store()) << "the level's table exists";
    if (c.HasRecord)
        Store(before);
    Yes = c.Yes;
    Answer = c.Answer;
    TTestUzelLokDlg dlg;
    dlg.FailCheck = c.FailCheck;
    const auto obj = Object();
    EXPECT_EQ(dlg.Execute(c.Action, obj, c.Carry), c.Result);
    EXPECT_EQ(Shows, c.Shows);
    EXPECT_EQ(Shown.join(QLatin1Char('|')), QString::fromUtf8(c.Message));
    // Has to come before Stored() below, which asks with CanCreate true and would overwrite the
    // recorded flag.
    EXPECT_EQ(Layers->Grf->App->LastCanCreate, c.Action != matShow);

    TUzelLokRec after;
    const bool exists = Stored(obj->GetIdt(), after);
    // A record is there if it was there before or was written now; no run may remove one.
    EXPECT_EQ(exists, c.HasRecord || c.Written);
    if (!exists)
        return;
    EXPECT_EQ(after.Idt, obj->GetIdt());
    EXPECT_EQ(after.Red, c.Red);
    const double now = Now();
    if (!c.Written) {
        EXPECT_EQ(after.History, before.History);
        EXPECT_EQ(after.Comment, before.Comment);
        return;
    }
    // A silent carry stores the record without an update stamp: time and user stay 0 as in
    // Existing(0). Only a run that went through the dialog stamps them.
    const bool shown = c.Shows > 0;
    EXPECT_EQ(after.History.UpdateTime, shown ? now : 0.0);
    EXPECT_EQ(after.History.UpdateUser, shown ? cUser : 0u);
    if (c.HasRecord) {
        EXPECT_EQ(after.History.CreationTime, before.History.CreationTime);
        EXPECT_EQ(after.History.CreationUser, before.History.CreationUser);
    } else {
        // A new record: created when and by whom it was first saved.
        EXPECT_EQ(after.History.CreationTime, now);
        EXPECT_EQ(after.History.CreationUser, cUser);
    }
    // "poznámka" is typed by the dialog seam, so a silent run must keep the old comment.
    EXPECT_EQ(after.Comment, shown ? QStringLiteral("poznámka") : before.Comment);
}

// The case name becomes the end of the test name, so names must be unique within the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Actions, MaskDlgRuns, testing::ValuesIn(RunCases),
                         [](const testing::TestParamInfo<TRunCase>& i) { return std::string(i.param.Name); });

// A failed check keeps the dialog open on the main page.
TEST_F(MaskDlgTest, FailedCheckKeepsTheDialogOnTheMainPage)
{
    Store(Existing(0));
    TTestUzelLokDlg dlg;
    dlg.FailCheck = true;
    EXPECT_FALSE(dlg.Execute(matEdit, Object(), {}));
    EXPECT_EQ(AfterOkPage, 0);
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
}

// The node number is unique in the table: a second object carrying the
// first one's node cannot be written, and the run says so.
TEST_F(MaskDlgTest, AFailedWriteIsNoSuccess)
{
    Store(Existing(0));
    TTestUzelLokDlg dlg;
    TCarryRec carry;
    // Existing(0) holds node 40 for object 17, so 40 collides for object 18 while 41 below is
    // free. The same dialog object runs both times, which also shows that a refused write does not
    // spoil the next run.
    carry.Red1 = 40;
    EXPECT_FALSE(dlg.Execute(matCarry, Object(18), carry));
    TUzelLokRec rec;
    EXPECT_FALSE(Stored(TGrfIdt::Make(1, 3, 0, 18), rec));
    carry.Red1 = 41;
    EXPECT_TRUE(dlg.Execute(matCarry, Object(18), carry));
    ASSERT_TRUE(Stored(TGrfIdt::Make(1, 3, 0, 18), rec));
    EXPECT_EQ(rec.Red, 41);
}

TEST_F(MaskDlgTest, WithoutDatabaseNothingRuns)
{
    Layers->Grf->App->NoDb = true;
    TTestUzelLokDlg dlg;
    EXPECT_FALSE(dlg.Execute(matEdit, Object(), {}));
    EXPECT_EQ(Shows, 0);
    // The missing database is met without a message here, unlike a missing record in
    // EditMissingYes.
    EXPECT_TRUE(Shown.isEmpty());
}

// ---------------------------------------------------------------- captions

struct TCaptionCase
{
    const char* Name;
    uint8_t Action;
    double UpdateTime;
    const char* Caption;
    bool OKVisible;
    const char* Cancel;
    int CancelImage; // -1: none
    bool ReadOnly;
    bool UpdateShown;
};

void PrintTo(const TCaptionCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Existing records are captioned by object name, a new one by level name and graphic number. The
// update text depends on the record, not on the action: EditNeverUpdated has time 0 and expects it
// empty.
const TCaptionCase CaptionCases[] = {
    {"Show", matShow, 45100.25, "Prohlížení Uzel 17", false, "Zavřít", 3, true, true},
    {"Edit", matEdit, 45100.25, "Editace Uzel 17", true, "Návrat", -1, false, true},
    {"EditNeverUpdated", matEdit, 0, "Editace Uzel 17", true, "Návrat", -1, false, false},
    {"Create", matCreate, 0, "Lokalizace uzlů - zakládání (gr.č.: 17)", true, "Návrat", -1, false, false},
};

class MaskDlgCaptions : public MaskDlgTest, public testing::WithParamInterface<TCaptionCase>
{
};

TEST_P(MaskDlgCaptions, ShowTheRecordAndTheAction)
{
    const TCaptionCase& c = GetParam();
    const TUzelLokRec rec = Existing(c.UpdateTime);
    if (c.Action != matCreate)
        Store(rec);
    // The dialog is only looked at and then cancelled, so the result of Execute does not matter
    // here.
    Answer = false;
    TTestUzelLokDlg dlg;
    EXPECT_EQ(dlg.LevelName(), cLevelName);
    dlg.Execute(c.Action, Object(), {});
    ASSERT_EQ(Shows, 1);
    EXPECT_EQ(Seen.Caption, QString::fromUtf8(c.Caption));
    EXPECT_EQ(Seen.OKVisible, c.OKVisible);
    EXPECT_EQ(Seen.Cancel, QString::fromUtf8(c.Cancel));
    // Maps a missing image property to the table's -1.
    EXPECT_EQ(Seen.CancelImage.isValid() ? Seen.CancelImage.toInt() : -1, c.CancelImage);
    EXPECT_EQ(Seen.CommentReadOnly, c.ReadOnly);
    EXPECT_EQ(Seen.Page, 0);
    if (c.Action == matCreate) {
        EXPECT_EQ(Seen.Comment, QString());
        // Before the first save the history is still empty: no user name stands before the dash
        // and the time is 0. CreateNew in RunCases finds both filled in after the save.
        EXPECT_EQ(Seen.Creation, QStringLiteral(" - ") + DateTimeToStr(0));
    } else {
        EXPECT_EQ(Seen.Comment, rec.Comment);
        EXPECT_EQ(Seen.Creation, QStringLiteral("admin - ") + DateTimeToStr(rec.History.CreationTime));
    }
    EXPECT_EQ(Seen.Update, c.UpdateShown ? QStringLiteral("novak - ") + DateTimeToStr(c.UpdateTime) : QString());
}

INSTANTIATE_TEST_SUITE_P(Actions, MaskDlgCaptions, testing::ValuesIn(CaptionCases),
                         [](const testing::TestParamInfo<TCaptionCase>& i) { return std::string(i.param.Name); });

TEST_F(MaskDlgTest, SavingMakesTheLayerComposeTheNameAfresh)
{
    Store(Existing(0));
    TTestUzelLokDlg dlg;
    ASSERT_TRUE(dlg.Execute(matEdit, Object(), {}));
    ASSERT_EQ(Layers->Grf->NamesAsked.size(), 1);
    EXPECT_EQ(Layers->Grf->NamesAsked[0], TGrfIdt::Make(1, 3, 0, 18));
}

// ---------------------------------------------------------------- carry and levels

TEST_F(MaskDlgTest, CarryReadsTheStoredRecordWithoutCreatingTheDatabase)
{
    TTestUzelLokDlg dlg;
    // Every member starts non-zero, so the comparison with an empty TCarryRec proves that Carry
    // clears the old values when there is no record.
    TCarryRec carry{1, 2, 3, {4, 5}, 6, 7, 8};
    dlg.Carry(TGrfIdt::Make(1, 3, 0, 17), carry);
    EXPECT_EQ(carry, TCarryRec());
    // Checked before Store() is called, since that call itself asks with CanCreate true.
    EXPECT_FALSE(Layers->Grf->App->LastCanCreate);
    Store(Existing(0));
    dlg.Carry(TGrfIdt::Make(1, 3, 0, 17), carry);
    EXPECT_EQ(carry, (TCarryRec{0, 0, 0, {40, 41}, 0, 40, 0}));
}

// A dialog that remembers whether it was told to run as its own.
class TDialDlg : public TTestUzelLokDlg
{
public:
    explicit TDialDlg(int* Dial) : FDial(Dial) {}
    // Writes through the pointer, so the test's own variable keeps -1 when SetDial is never called
    // and tells "not told" from "told false".
    void SetDial(bool Value) override { *FDial = Value ? 1 : 0; }

private:
    int* FDial;
};

struct TLevelCase
{
    const char* Name;
    uint16_t Level;
    const char* Rzv;
    bool Dialog;
    int Dial; // -1: not told
};

void PrintTo(const TLevelCase& c, std::ostream* os)
{
    *os << c.Name;
}

// For level 11 the variable "rzv" decides: "TRUE" gives SetDial(false), while an empty text or
// "false" gives SetDial(true). Level 3 is never told, and level 5 has no maker registered and so
// gives no dialog.
const TLevelCase LevelCases[] = {
    {"NodeArea", 3, "", true, -1},
    {"Level5", 5, "", false, -1},
    {"CollisionPlace", 11, "", true, 1},
    {"CollisionPlaceRzv", 11, "TRUE", true, 0},
    {"CollisionPlaceOther", 11, "false", true, 1},
};

class MaskDlgLevels : public MaskDlgTest, public testing::WithParamInterface<TLevelCase>
{
};

TEST_P(MaskDlgLevels, GiveTheRegisteredDialog)
{
    const TLevelCase& c = GetParam();
    int dial = -1;
    RegisterMaskDlg(3, [] { return std::make_unique<TTestUzelLokDlg>(); });
    // The maker keeps a reference to the local dial and stays registered until TearDown, so it may
    // be called only while this test body runs.
    RegisterMaskDlg(11, [&dial] { return std::make_unique<TDialDlg>(&dial); });
    // Must be set before MaskDlgForLevel, whose choice for level 11 depends on it.
    World.Asc->Vars.insert(QStringLiteral("rzv"), QString::fromUtf8(c.Rzv));
    const TMaskDlgPtr dlg = MaskDlgForLevel(c.Level);
    EXPECT_EQ(bool(dlg), c.Dialog);
    EXPECT_EQ(dial, c.Dial);
}

INSTANTIATE_TEST_SUITE_P(Levels, MaskDlgLevels, testing::ValuesIn(LevelCases),
                         [](const testing::TestParamInfo<TLevelCase>& i) { return std::string(i.param.Name); });

// The application interface reads the lap before a street connection
// through the level's dialog.
TEST_F(MaskDlgTest, StreetConnectionTakesTheCarriedLap)
{
    auto app = std::make_shared<TKarbolinexGrfAppInterface>();
    // Sets the global hook that TearDown clears again through KarbolinexMaskCarry.
    InstallMaskCarry();
    Store(Existing(0));
    // Starts non-zero to show that a refused call also empties the lap.
    TStreetLap lap{9, 9};
    EXPECT_FALSE(app->BeforeStnConnect(Object(), lap)) << "no dialog registered";
    EXPECT_EQ(lap, TStreetLap());
    RegisterMaskDlg(3, [] { return std::make_unique<TTestUzelLokDlg>(); });
    EXPECT_TRUE(app->BeforeStnConnect(Object(), lap));
    EXPECT_EQ(lap, (TStreetLap{40, 41}));
    EXPECT_TRUE(app->BeforeStnConnect(Object(18), lap)) << "a node without record carries the empty lap";
    // The lap held {40, 41} from the call before, so this proves it is cleared and not left over,
    // although the call succeeds.
    EXPECT_EQ(lap, TStreetLap());
}

} // namespace

} // namespace maskdlgtest
