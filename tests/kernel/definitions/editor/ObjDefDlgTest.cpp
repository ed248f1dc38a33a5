// The definition editor opened, checked and stored on a graphic file of a
// temporary store of the embedded engine reached through the stand-in
// application server, offscreen: refusals before the dialog opens, the
// application's services, the editor's lock and ActiveObjDefDlg back after
// every way out, the OK stages with their questions, the save question on
// closing, the write into the table read back and announced through the
// graphic-file cache, and a failed write that keeps the dialog open.
#include "ObjDefEditorFixture.h"

#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/definitions/ObjDefTestSupport.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/server/LockMgr.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace objdefdlgtest {

namespace {

// The store is started with this one database, and the helpers below work on this one table.
const QString Db = QStringLiteral("DefsData");
const QString Tbl = QStringLiteral("Znacky");

// Hands the editor whichever lock manager the fixture puts into Lock, so locking runs as a user
// the test has chosen.
class TTools : public IDbToolsMgr
{
public:
    ILockMgrPtr Lock;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

// A mode whose pointer handler fails with an exception that is not ours.
class TFailingMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool) override
    {
        // The exit test compares this text to make sure that the exception it catches is this one.
        throw std::runtime_error("mode failed");
    }
};

// Runs the real editor against a real table with a script in place of the user. A test puts a
// definition into the table, sets Script and perhaps Answers, calls Run, and then checks Shown,
// Opened and what the table holds. The dialog can be reached only while Script runs, so tests copy
// what they need into locals.
class ObjDefDialog : public karbo::test::TObjDefEditorTest, protected karbo::test::TStandInWorld<>
{
protected:
    ObjDefDialog() : TStandInWorld(QStringLiteral("Karbolinex"), Db) {}

    void SetUp() override
    {
        TObjDefEditorTest::SetUp();
        // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(Start({Db}));
        ASSERT_TRUE(LogIn({{5, QStringLiteral("eva")}, {6, QStringLiteral("petr")}}, 5));
        Map->SetIda(Ida);
        Map->SetAsc(Asc);
        Map->SetSysAdmin(SysAdmin);
        Map->SetGRFCache(Cache);
        const auto names = [](uint32_t Id) { return Id == 5 ? QStringLiteral("Eva") : QStringLiteral("Petr"); };
        // Both managers share this table, so a lock taken by user 5 through Mine is seen by user 6
        // through Other. The last argument of each is a table of its own.
        const auto table = std::make_shared<TLockTable>();
        Mine = std::make_shared<TLockMgr>(table, [] { return 5u; }, names, [] { return 1; },
                                          std::make_shared<TLockTable>());
        Other = std::make_shared<TLockMgr>(table, [] { return 6u; }, names, [] { return 2; },
                                           std::make_shared<TLockTable>());
        Tools->Lock = Mine;
        Map->SetDbTools(Tools);
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                   bool& Checked) {
                Shown << Msg;
                // Only the two question kinds use up an answer; any other message is recorded and
                // confirmed.
                if (Kind != dtQST && Kind != dtTSQ)
                    return true;
                // The two kinds report "no" differently. For dtTSQ it returns true with Checked
                // false, so that it can be told from "cancel", which returns false. For dtQST both
                // "no" and "cancel" return false. A "yes" gives true and Checked true for either
                // kind.
                const QString answer = Answers.isEmpty() ? QStringLiteral("yes") : Answers.takeFirst();
                Checked = answer == QStringLiteral("yes");
                return answer != QStringLiteral("cancel") && (Kind == dtTSQ || answer == QStringLiteral("yes"));
            });
        TAplikRes::ExecDialog = [this](QDialog& D) {
            auto* e = dynamic_cast<TObjDefDlg*>(&D);
            // Any other dialog is rejected without being shown, so a test cannot hang in a modal
            // loop.
            if (!e)
                return int(QDialog::Rejected);
            ++Opened;
            // A fixed size keeps the view, and with it the pictures that some tests measure,
            // independent of the size the dialog would choose.
            e->resize(400, 300);
            e->show();
            if (Script)
                Script(*e);
            // A dialog the script left open counts as not accepted and gives 0; a closed one gives
            // the result it was closed with. Visibility has to be read before hide, which would
            // make the two cases look alike. When Script throws, neither line is reached and the
            // exception passes on through Execute.
            const int result = e->isVisible() ? 0 : e->result();
            e->hide();
            return result;
        };
        // A table that cannot be opened stops the test here, before its body.
        ASSERT_TRUE(File());
    }

    void TearDown() override
    {
        // The hook and the presenter capture this, so both go before the fixture does.
        TAplikRes::ExecDialog = FOldExec;
        Presenter.reset();
        Cache->Clear();
        // Holds the registry over Stop and puts it back into Map, so that the base class tears
        // down with the same registry whatever Stop does to Map.
        const IMapInterfacePtr registry = Map;
        Stop();
        Map = registry;
        TObjDefEditorTest::TearDown();
    }

    // Opens the table anew on each call. A failure is reported with the database's text and gives
    // null, since a function with a return value cannot use ASSERT.
    IGrfFilePtr File()
    {
        TIdaError e;
        IGrfFilePtr f = TGrfFile::Open(Db, Tbl, QString(), true, e);
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        return f;
    }

    // The ASSERT leaves only this helper; the calling test goes on after a failed insert.
    void Put(const IObjDefPtr& Def) { ASSERT_TRUE(File()->ObjectInsert(Def, true)); }

    // Reads through a newly opened file, so the result shows what was written and not an object
    // the dialog still holds. Gives null when the file does not open or the object read is not a
    // definition.
    IObjDefPtr Stored(uint8_t Kind, int32_t Number)
    {
        const IGrfFilePtr f = File();
        return f ? std::dynamic_pointer_cast<IObjDef>(f->ObjectRead(TGrfIdt::Make(Kind, 0, 0, Number))) : nullptr;
    }

    // Script has finished by the time this returns, so captured values may be checked right after
    // it. The result is that of Execute: true when the definition was stored.
    bool Run(uint8_t Kind, int32_t Number, const QString& Name = QString())
    {
        return TObjDefDlg::Execute(Db, Tbl, QString(), Kind, Number, Name);
    }

    // The lock of the definition is free again for another user.
    void ExpectLockFree(uint8_t Kind, int32_t Number)
    {
        const TGrfIdt idt = TGrfIdt::Make(Kind, 0, 0, Number);
        EXPECT_TRUE(Other->Acquire(Db, Tbl, idt, QStringLiteral("test"), false)) << Other->LastMsg().toStdString();
        // Given back at once, or the probe itself would keep the definition locked.
        Other->Release(Db, Tbl, idt);
    }

    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
    std::shared_ptr<TLockMgr> Mine;
    std::shared_ptr<TLockMgr> Other;
    QStringList Shown;
    // "yes", "no" or "cancel" for the next questions; Yes when none is left.
    QStringList Answers;
    // Called by the ExecDialog hook once the dialog is visible; without a script the dialog is
    // shown and hidden again, which counts as leaving it without OK.
    std::function<void(TObjDefDlg&)> Script;
    int Opened = 0;

private:
    // Taken when the fixture is constructed and not in SetUp, so TearDown has a valid value to put
    // back even if SetUp ends early.
    std::function<int(QDialog&)> FOldExec = TAplikRes::ExecDialog;
    std::unique_ptr<TMessagePresenterScope> Presenter;
};

// ---- refusals before the dialog ----------------------------------------------------------

TEST_F(ObjDefDialog, AnotherKindIsRefusedWithoutADialog)
{
    // The kinds opened elsewhere here are 134 for a point, 135 for a line and 136 for a hatch; 137
    // is the next number after them.
    EXPECT_FALSE(Run(137, 1));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Editor definic nelze použít pro tento druh objektu")});
    EXPECT_EQ(Opened, 0);
    ExpectApplicationBack();
}

TEST_F(ObjDefDialog, ATableThatCannotBeOpenedIsNamedWithTheDatabaseError)
{
    // Calls Execute directly because Run is bound to the table that exists.
    EXPECT_FALSE(TObjDefDlg::Execute(Db, QStringLiteral("Chybi"), QString(), 134, 1, QString()));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.first().startsWith(QStringLiteral("Soubor DefsData->Chybi nelze otevřít - ")))
        << Shown.first().toStdString();
    // The prefix alone would also match a message without a reason; the greater length shows that
    // the error text follows it.
    EXPECT_GT(Shown.first().size(), QStringLiteral("Soubor DefsData->Chybi nelze otevřít - ").size());
    EXPECT_EQ(Opened, 0);
}

TEST_F(ObjDefDialog, ADefinitionAnotherUserEditsIsRefusedWithTheLockManagersWarning)
{
    Put(defsamples::Point(2, QStringLiteral("Kříž")));
    const TGrfIdt idt = TGrfIdt::Make(134, 0, 0, 2);
    // User 6 takes the lock first, so the editor, which locks as user 5, has to be refused.
    ASSERT_TRUE(Other->Acquire(Db, Tbl, idt, QStringLiteral("editace"), false));
    EXPECT_FALSE(Run(134, 2));
    EXPECT_EQ(Opened, 0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown.first(), Mine->LastMsg());
    // Without this the comparison above would also hold if both texts were empty.
    EXPECT_FALSE(Shown.first().isEmpty());
    Other->Release(Db, Tbl, idt);
    ExpectApplicationBack();
}

// ---- opening -----------------------------------------------------------------------------

struct TCaptionCase
{
    const char* Name;
    uint8_t Kind;
    QString Caption;
};

void PrintTo(const TCaptionCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefDialogCaptions : public ObjDefDialog, public testing::WithParamInterface<TCaptionCase>
{
};

// The stored name "Staré" and the passed name "Nové jméno" differ, so the caption shows which of
// them the editor took. The script never presses OK, so Run gives false and the new name has to
// stay out of the table.
TEST_P(ObjDefDialogCaptions, APassedNameBecomesTheDefinitionsNameInTheCaption)
{
    const TCaptionCase& c = GetParam();
    QString caption, name;
    bool editorWorld = false;
    Script = [&](TObjDefDlg& D) {
        caption = D.windowTitle();
        name = D.Obj()->GetDefName();
        // Both are checked inside the script, because the editor's services are in place only
        // while it is open.
        editorWorld = ActiveObjDefDlg == &D && Map->GetGUI()->GUIKind() == ObjDefGuiKind(c.Kind);
        // While open every object is an ordinary object of the editor.
        for (int i = 0; i < D.Obj()->GetObjectCount(); ++i)
            EXPECT_EQ(D.Obj()->GetObjects(i)->GetDefinition(), gdObject) << i;
    };
    // The casts give the three branches of the conditional one common type, which it needs as the
    // samples return pointers to different classes.
    Put(c.Kind == 134   ? IObjDefPtr(defsamples::Point(7, QStringLiteral("Staré")))
        : c.Kind == 135 ? IObjDefPtr(defsamples::Line(7, QStringLiteral("Staré")))
                        : IObjDefPtr(defsamples::Hatch(7, QStringLiteral("Staré"))));
    EXPECT_FALSE(Run(c.Kind, 7, QStringLiteral("Nové jméno")));
    EXPECT_EQ(caption, c.Caption);
    EXPECT_EQ(name, QStringLiteral("Nové jméno"));
    EXPECT_TRUE(editorWorld);
    // Never confirmed: the table keeps the old name.
    EXPECT_EQ(Stored(c.Kind, 7)->GetDefName(), QStringLiteral("Staré"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ObjDefDialogCaptions,
    testing::Values(TCaptionCase{"Point", 134, QStringLiteral("Editace bodového objektu Nové jméno")},
                    TCaptionCase{"Line", 135, QStringLiteral("Editace uživatelské čáry Nové jméno")},
                    TCaptionCase{"Hatch", 136, QStringLiteral("Editace uživatelské šrafy Nové jméno")}),
    [](const testing::TestParamInfo<TCaptionCase>& I) { return std::string(I.param.Name); });

// ---- every way out -----------------------------------------------------------------------

struct TExitCase
{
    const char* Name;
    // One way of leaving the dialog, run as the fixture's Script.
    std::function<void(TObjDefDlg&)> Leave;
    bool Stored;
};

void PrintTo(const TExitCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefDialogExits : public ObjDefDialog, public testing::WithParamInterface<TExitCase>
{
};

// Each way out must undo what opening did: the application's services come back, ActiveObjDefDlg
// is reset and the lock is free for another user. Only OK may report the definition as stored.
TEST_P(ObjDefDialogExits, TheApplicationsServicesAndTheLockComeBack)
{
    const TExitCase& c = GetParam();
    Put(defsamples::Point(2, QStringLiteral("Kříž")));
    Script = c.Leave;
    bool stored = false;
    // Only the case with the failing mode throws. The assignment is then never reached, so stored
    // keeps its false, which is what that case expects.
    try {
        stored = Run(134, 2);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "mode failed");
    }
    EXPECT_EQ(stored, c.Stored);
    EXPECT_EQ(Opened, 1);
    ExpectApplicationBack();
    // Asked as user 6, since the lock's own holder would not show whether it had been released.
    ExpectLockFree(134, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ObjDefDialogExits,
    testing::Values(TExitCase{"Ok", [](TObjDefDlg& D) { D.OkBtn->click(); }, true},
                    TExitCase{"CloseButton", [](TObjDefDlg& D) { D.CancelBtn->click(); }, false},
                    TExitCase{"Escape", [](TObjDefDlg& D) { QTest::keyClick(&D, Qt::Key_Escape); }, false},
                    TExitCase{"WindowClose", [](TObjDefDlg& D) { D.close(); }, false},
                    TExitCase{"ModeException",
                              [](TObjDefDlg& D) {
                                  // Puts the failing mode in the place of omEditLine, so that
                                  // activating it creates a TFailingMode. The pointer event then
                                  // goes through the dispatcher, and the exception starts inside a
                                  // mode as it would after a real click, not in the script itself.
                                  Map->GetOMD()->RegisterMode(
                                      omEditLine, QStringLiteral("TFailingMode"),
                                      [](TOperatingModeType M, TDBAction A) {
                                          return std::static_pointer_cast<IOperatingMode>(
                                              TOperatingMode::Create<TFailingMode>(M, A));
                                      });
                                  Map->GetOMD()->ModeActivate(omEditLine, dbaNone);
                                  Map->GetOMD()->PointingDeviceDown(Map->GetGUI()->GetMapWindows()->GetWindow(0),
                                                                    DefOrigin, Qt::LeftButton, TShiftState());
                                  (void)D;
                              },
                              false}),
    [](const testing::TestParamInfo<TExitCase>& I) { return std::string(I.param.Name); });

// ---- the OK stages -----------------------------------------------------------------------

struct TOkCase
{
    const char* Name;
    // A function and not a finished object: the cases are created when the tests are registered,
    // but the definition has to be built in the test body, after SetUp.
    std::function<IObjDefPtr()> Def;
    QStringList Answers;
    // The exact messages in their order; an empty list means that OK must ask nothing.
    QStringList Questions;
    bool StaysOpen;
    // The stored objects' vertex offsets and dimensions "w x h", or the
    // selection that stays when the dialog stays open.
    QList<QStringList> Offsets;
    QString Dimensions;
    QList<int> Selected;
};

void PrintTo(const TOkCase& C, std::ostream* Os) { *Os << C.Name; }

// Turns the frame into text so that one comparison serves all kinds: left, right, top and bottom
// for a point, width, length, start and end length for a line, width and height for a hatch. D has
// to be one of these three, as the last cast is taken for granted. Numbers get six significant
// digits by default, so the float 15.9996 reads as "15.9996".
QString Dims(const IObjDefPtr& D)
{
    if (const auto p = std::dynamic_pointer_cast<IObjPointDef>(D))
        return QStringLiteral("%1 %2 %3 %4").arg(p->GetLeft()).arg(p->GetRight()).arg(p->GetTop()).arg(p->GetBottom());
    if (const auto l = std::dynamic_pointer_cast<IObjLineDef>(D))
        return QStringLiteral("%1 %2 %3 %4")
            .arg(l->GetWidth())
            .arg(l->GetLength())
            .arg(l->GetStartLength())
            .arg(l->GetEndLength());
    const auto h = std::dynamic_pointer_cast<IObjHatchDef>(D);
    return QStringLiteral("%1 %2").arg(h->GetWidth()).arg(h->GetHeight());
}

// A frame 20 long and 6 wide with one object. The offsets run along the length first and then
// across it, where negative values are allowed. Number 9 is the one the OK test opens.
std::shared_ptr<TObjLineDef> LineDef(std::initializer_list<TMapCoordF> Offsets)
{
    auto d = NewMapObject<TObjLineDef>();
    d->SetNumber(9);
    d->SetWidth(6);
    d->SetLength(20);
    d->ObjectAdd(deftest::FrameLine(Offsets));
    return d;
}

// The size is a parameter because the limit cases need frames a fraction below 16 by 12. Rounded
// to millimetres, 15.9996 becomes 16.000 and holds an object that reaches 16, while 15.999 stays
// below it and leads to the question about the extent.
std::shared_ptr<TObjHatchDef> HatchDef(std::initializer_list<TMapCoordF> Offsets, float Width = 16,
                                       float Height = 12)
{
    auto d = NewMapObject<TObjHatchDef>();
    d->SetNumber(9);
    d->SetWidth(Width);
    d->SetHeight(Height);
    d->ObjectAdd(deftest::FrameLine(Offsets));
    return d;
}

// Side is the distance from the origin to each edge of the frame, and Reach is how far the single
// diagonal line goes the same way. With 20 and 19.995 the gap is 0.005 and nothing is asked; with
// 20 and 10 the frame counts as unfilled.
std::shared_ptr<tObjPointDef> PointDef(float Side, double Reach)
{
    auto d = NewMapObject<tObjPointDef>();
    d->SetNumber(9);
    d->SetLeft(Side);
    d->SetRight(Side);
    d->SetTop(Side);
    d->SetBottom(Side);
    d->ObjectAdd(deftest::FrameLine({{-Reach, -Reach}, {Reach, Reach}}));
    return d;
}

// Asked first, about objects before the origin. Yes moves them by what is missing: a hatch object
// from (-1,-2) to (5,5) moves by 1 and 2 to (0,0) and (6,7). A line is moved only along its
// length, so -0.4 and 5 become 0 and 5.4 while the 1 across stays. No keeps the dialog open with
// the object selected.
const QString cShift = QStringLiteral("Objekty (1) obsahují zápornou souřadnici!<br>Posunout objekty automaticky??");
// Yes enlarges the frame to the objects. A line object from (0,-4) to (25,4) in a frame 20 long
// and 6 wide makes it 25 long and 8 wide, as the width covers 4 on both sides of the axis. No
// keeps the dialog open with the object selected.
const QString cExtent = QStringLiteral("Objekty (1) přesahují rozměry definice.<br>Upravit rozměr automaticky?");
// Here no is not a refusal: the definition is stored with its frame as it was, 20 to each side.
// Yes draws the frame in to the objects, 10 to each side.
const QString cUnfilled = QStringLiteral("Objekty nevyplňují rozměry definice. Upravit rozměr automaticky?");

class ObjDefDialogOk : public ObjDefDialog, public testing::WithParamInterface<TOkCase>
{
};

TEST_P(ObjDefDialogOk, TheStagesAskAndAdjustBeforeTheDefinitionIsStored)
{
    const TOkCase& c = GetParam();
    const IObjDefPtr def = c.Def();
    Put(def);
    // Taken from the definition because the cases do not carry a kind of their own.
    const uint8_t kind = def->GetKind();
    Answers = c.Answers;
    bool open = false;
    QList<int> selected;
    QList<TGrfDefinition> marks;
    Script = [&](TObjDefDlg& D) {
        D.OkBtn->click();
        // Read straight after the click, since the hook hides the dialog once the script ends and
        // the difference would be lost.
        open = D.isVisible();
        selected = D.GetSelected();
        for (int i = 0; i < D.Obj()->GetObjectCount(); ++i)
            marks << D.Obj()->GetObjects(i)->GetDefinition();
    };
    const bool stored = Run(kind, 9);
    EXPECT_EQ(Shown, c.Questions);
    EXPECT_EQ(open, c.StaysOpen);
    EXPECT_EQ(stored, !c.StaysOpen);
    // Accepting marks each object as a member of its kind of definition; as long as the dialog
    // stays open the objects have to be plain gdObject, or the editor could not go on treating
    // them as its own.
    const TGrfDefinition member = kind == 134 ? gdPointDef : kind == 135 ? gdLineDef : gdHatchDef;
    for (TGrfDefinition m : marks)
        EXPECT_EQ(m, c.StaysOpen ? gdObject : member);
    if (c.StaysOpen) {
        EXPECT_EQ(selected, c.Selected);
        // A declined question must not have written anything, so the table still equals the
        // definition put there.
        EXPECT_EQ(defsamples::Content(*Stored(kind, 9)), defsamples::Content(*def));
        return;
    }
    const IObjDefPtr back = Stored(kind, 9);
    ASSERT_TRUE(back);
    // Compared after reading back from the table, so the shift and the new frame are shown to be
    // stored and not just applied in the dialog.
    EXPECT_EQ(deftest::AllOffsets(*back), c.Offsets);
    EXPECT_EQ(Dims(back), c.Dimensions);
}

// Each group of cases answers one question both ways or sits close on either side of the limit at
// which it is asked.
INSTANTIATE_TEST_SUITE_P(
    Stages, ObjDefDialogOk,
    testing::Values(
        TOkCase{"LineBeforeOriginShiftedAlongY",
                [] { return LineDef({{-0.4, 1}, {5, 1}}); },
                {QStringLiteral("yes")},
                {cShift},
                false,
                {{QStringLiteral("0,1"), QStringLiteral("5.4,1")}},
                QStringLiteral("6 20 0 0"),
                {}},
        TOkCase{"LineBeforeOriginDeclined",
                [] { return LineDef({{-0.4, 1}, {5, 1}}); },
                {QStringLiteral("no")},
                {cShift},
                true,
                {},
                {},
                {0}},
        TOkCase{"HatchShortOnBothAxesShiftedByBoth",
                [] { return HatchDef({{-1, -2}, {5, 5}}); },
                {QStringLiteral("yes")},
                {cShift},
                false,
                {{QStringLiteral("0,0"), QStringLiteral("6,7")}},
                QStringLiteral("16 12"),
                {}},
        // Less than half a millimetre over the frame is inside once both
        // are rounded to millimetres.
        TOkCase{"HatchHalfAMillimetreOverIsInside",
                [] { return HatchDef({{0, 0}, {16, 12}}, 15.9996f, 11.9996f); },
                {},
                {},
                false,
                {{QStringLiteral("0,0"), QStringLiteral("16,12")}},
                QStringLiteral("15.9996 11.9996"),
                {}},
        TOkCase{"HatchAMillimetreOverIsOutside",
                [] { return HatchDef({{0, 0}, {16, 12}}, 15.999f, 12); },
                {QStringLiteral("yes")},
                {cExtent},
                false,
                {{QStringLiteral("0,0"), QStringLiteral("16,12")}},
                QStringLiteral("16 12"),
                {}},
        TOkCase{"LineBeyondTheFrameEnlarged",
                [] { return LineDef({{0, -4}, {25, 4}}); },
                {QStringLiteral("yes")},
                {cExtent},
                false,
                {{QStringLiteral("0,-4"), QStringLiteral("25,4")}},
                QStringLiteral("8 25 0 0"),
                {}},
        TOkCase{"LineBeyondTheFrameDeclined",
                [] { return LineDef({{0, -4}, {25, 4}}); },
                {QStringLiteral("no")},
                {cExtent},
                true,
                {},
                {},
                {0}},
        TOkCase{"PointFilledWithinACentimetre",
                [] { return PointDef(20, 19.995); },
                {},
                {},
                false,
                {{QStringLiteral("-19.995,-19.995"), QStringLiteral("19.995,19.995")}},
                QStringLiteral("20 20 20 20"),
                {}},
        TOkCase{"PointUnfilledFitted",
                [] { return PointDef(20, 10); },
                {QStringLiteral("yes")},
                {cUnfilled},
                false,
                {{QStringLiteral("-10,-10"), QStringLiteral("10,10")}},
                QStringLiteral("10 10 10 10"),
                {}},
        TOkCase{"PointUnfilledKept",
                [] { return PointDef(20, 10); },
                {QStringLiteral("no")},
                {cUnfilled},
                false,
                {{QStringLiteral("-10,-10"), QStringLiteral("10,10")}},
                QStringLiteral("20 20 20 20"),
                {}}),
    [](const testing::TestParamInfo<TOkCase>& I) { return std::string(I.param.Name); });

// ---- closing -----------------------------------------------------------------------------

TEST_F(ObjDefDialog, ClosingUnchangedAsksNothing)
{
    // No answer is prepared, as a single question would already fail the check that Shown is
    // empty.
    Put(defsamples::Hatch(4, QStringLiteral("Cihly")));
    Script = [](TObjDefDlg& D) { D.CancelBtn->click(); };
    EXPECT_FALSE(Run(136, 4));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

TEST_F(ObjDefDialog, YesToSavingThenNoToTheExtentKeepsTheDialogOpen)
{
    Put(defsamples::Line(3, QStringLiteral("Plot")));
    // The first answer goes to the save question and the second to the extent question, which
    // comes up because saving on closing passes through the same stages as OK.
    Answers = {QStringLiteral("yes"), QStringLiteral("no")};
    bool open = false;
    Script = [&](TObjDefDlg& D) {
        // Reaches 30 along the line, past the sample's frame, and also makes the definition count
        // as changed.
        D.Obj()->ObjectAdd(deftest::FrameLine({{0, 0}, {30, 0}}));
        D.CancelBtn->click();
        open = D.isVisible();
    };
    EXPECT_FALSE(Run(135, 3));
    EXPECT_TRUE(open);
    ASSERT_EQ(Shown.size(), 2);
    // The name in the question is taken from the stored definition, which the script has not
    // renamed.
    EXPECT_EQ(Shown.at(0), QStringLiteral("Chcete uložit změny v definici ") + Stored(135, 3)->GetObjectName() + u'?');
    EXPECT_EQ(Shown.at(1), cExtent);
    // The added object exists only in the dialog; the table still has the one from the sample.
    EXPECT_EQ(Stored(135, 3)->GetObjectCount(), 1);
}

TEST_F(ObjDefDialog, NoToSavingClosesWithoutWriting)
{
    Put(defsamples::Line(3, QStringLiteral("Plot")));
    Answers = {QStringLiteral("no")};
    // Starts as true, so the check below fails if the script never ran.
    bool open = true;
    Script = [&](TObjDefDlg& D) {
        // Removes the sample's only object, which is change enough for the question to appear on
        // Escape.
        D.Obj()->ObjectDelete(0);
        QTest::keyClick(&D, Qt::Key_Escape);
        open = D.isVisible();
    };
    EXPECT_FALSE(Run(135, 3));
    EXPECT_FALSE(open);
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Stored(135, 3)->GetObjectCount(), 1);
}

// ---- storing -----------------------------------------------------------------------------

TEST_F(ObjDefDialog, ANewDefinitionWithoutObjectsIsStoredEmptyWithItsClearedFrame)
{
    // Number 40 is not in the table, so the editor starts a new definition instead of loading one.
    Script = [](TObjDefDlg& D) { D.OkBtn->click(); };
    EXPECT_TRUE(Run(134, 40, QStringLiteral("Prázdná")));
    // An empty definition is not asked about unfilled space, although its frame is 5 to each side.
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    const IObjDefPtr back = Stored(134, 40);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetObjectCount(), 0);
    EXPECT_EQ(back->GetDefName(), QStringLiteral("Prázdná"));
    EXPECT_EQ(Dims(back), QStringLiteral("5 5 5 5"));
}

TEST_F(ObjDefDialog, TheStoredDefinitionReachesTheLayersThroughTheCache)
{
    Put(defsamples::Line(3, QStringLiteral("Plot")));
    const TIdaFullName name = MakeIdaFullName(Db, Tbl, QString());
    // Asks the cache again on each call instead of keeping a pointer, so each check sees what a
    // layer would get at that moment.
    const auto cached = [&] {
        return std::dynamic_pointer_cast<IObjDef>(Cache->CreateDefinition(ltGrf, name, 135, 0, 3, false));
    };
    // Loads the definition into the cache before the edit. Without it the count of 2 at the end
    // could come from a first load and would say nothing about the announcement.
    ASSERT_TRUE(cached());
    EXPECT_EQ(cached()->GetObjectCount(), 1);
    Script = [](TObjDefDlg& D) {
        D.Obj()->ObjectAdd(deftest::FrameLine({{1, 0}, {2, 0}}));
        D.OkBtn->click();
    };
    EXPECT_TRUE(Run(135, 3));
    EXPECT_EQ(Stored(135, 3)->GetObjectCount(), 2);
    EXPECT_EQ(cached()->GetObjectCount(), 2);
}

TEST_F(ObjDefDialog, AFailedWriteIsShownAndKeepsTheDialogOpenWithNothingLost)
{
    Put(defsamples::Line(3, QStringLiteral("Plot")));
    bool open = false;
    int objects = 0;
    QList<TGrfDefinition> marks;
    Script = [&](TObjDefDlg& D) {
        D.Obj()->ObjectAdd(deftest::FrameLine({{1, 0}, {2, 0}}));
        Cache->Clear();
        // With the table gone, the write behind OK has to fail while the dialog still holds a
        // valid definition. The ASSERT ends only the script, not the test.
        ASSERT_TRUE(Ida->TableDelete(Session, Db, Tbl));
        D.OkBtn->click();
        open = D.isVisible();
        objects = D.Obj()->GetObjectCount();
        // Two objects, both gdObject, show that neither the added line nor the editor's marks were
        // lost on the failed way through OK.
        for (int i = 0; i < objects; ++i)
            marks << D.Obj()->GetObjects(i)->GetDefinition();
    };
    EXPECT_FALSE(Run(135, 3));
    EXPECT_TRUE(open);
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(marks, (QList<TGrfDefinition>{gdObject, gdObject}));
    // Looks for the message among the others, since further texts may be shown with it.
    EXPECT_TRUE(Shown.contains(QStringLiteral("Chyba při zápisu záznamu definice"))) << Shown.join(u'|').toStdString();
    ExpectApplicationBack();
}

// ---- the picture -------------------------------------------------------------------------

// The bounding box of the pixels that differ from the picture's corner,
// leaving out the two axes that cross the whole picture at Axes.
QRect Drawn(const QImage& Picture, const QPointF& Axes = QPointF(-100, -100))
{
    // The corner pixel is taken as the background, so nothing may be drawn there. The result is a
    // null rectangle when no pixel differs, which isValid reports as false. The default Axes lie
    // outside the picture, so with them no column or row is left out.
    const QRgb background = Picture.pixel(0, 0);
    QRect box;
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x)
            if (Picture.pixel(x, y) != background && std::abs(x - Axes.x()) > 1.5 && std::abs(y - Axes.y()) > 1.5)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(ObjDefDialog, AStretchedPictureIsTwiceAsLargeAboutTheCentreAndTheViewStays)
{
    Put(defsamples::Point(2, QStringLiteral("Kříž")));
    QRect drawn, stretched;
    double scale = 0, scaleAfter = 0;
    TMapCoordF centre, centreAfter;
    Script = [&](TObjDefDlg& D) {
        // Delivers the events still waiting from resize and show before the projection is set, so
        // that they cannot change the view afterwards.
        QApplication::processEvents();
        TMyMapWindow& w = D.Window();
        // A quarter of the fitted size leaves room for the stretch.
        const IMapProjectionPtr pr = w.GetProjection();
        pr->SetProjection(pr->ClientDpi(), pr->Center(), pr->Scale() * 4, pr->Rotation());
        // Only the definition: no grid, scale bar or order numbers.
        D.A_GridShow->setChecked(false);
        D.A_ScaleShow->setChecked(false);
        D.A_LabelShow->setChecked(false);
        w.RedrawMap();
        const TPointF origin = pr->TransformR2WF(DefOrigin);
        // A stretch by 2 about the middle m takes a point p to 2p - m. With the middle at 100 and
        // the origin at 110, the axis is found at 120 afterwards. Both positions are taken before
        // the stretch.
        const TPointF middle = pr->TransformR2WF(pr->Center());
        drawn = Drawn(w.Picture(), QPointF(origin.X, origin.Y));
        scale = w.GetProjection()->Scale();
        centre = w.GetProjection()->Center();
        // Enlarges only the picture; the projection has to keep its scale and centre, which is why
        // both are read again after it.
        w.StretchRefresh(2, 0, TMapCoordF{0, 0});
        // The stretched picture has its axes where the origin went.
        stretched = Drawn(w.Picture(), QPointF(2 * origin.X - middle.X, 2 * origin.Y - middle.Y));
        scaleAfter = w.GetProjection()->Scale();
        centreAfter = w.GetProjection()->Center();
    };
    Run(134, 2);
    ASSERT_TRUE(drawn.isValid());
    EXPECT_NEAR(stretched.width(), 2.0 * drawn.width(), 4);
    EXPECT_NEAR(stretched.height(), 2.0 * drawn.height(), 4);
    EXPECT_NEAR(stretched.center().x(), drawn.center().x(), 2);
    EXPECT_NEAR(stretched.center().y(), drawn.center().y(), 2);
    // Both scales start at 0, so the equality below would hold even if the script had not run;
    // this rules that out.
    EXPECT_NE(scale, 0);
    EXPECT_DOUBLE_EQ(scaleAfter, scale);
    EXPECT_DOUBLE_EQ(centreAfter.Y, centre.Y);
    EXPECT_DOUBLE_EQ(centreAfter.X, centre.X);
}

// Whether a pixel of the colour lies within two pixels of P; smoothing
// moves each channel by up to 40.
bool ColourNear(const QImage& Picture, const QPointF& P, QRgb Colour)
{
    const auto close = [](int A, int B) { return std::abs(A - B) <= 40; };
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            // Rounds to the nearest pixel and then tries the 25 pixels around it, skipping those
            // outside the picture. A point well outside therefore gives false and looks like a
            // missing colour.
            const QPoint q(int(std::lround(P.x())) + dx, int(std::lround(P.y())) + dy);
            if (!Picture.rect().contains(q))
                continue;
            const QRgb c = Picture.pixel(q);
            if (close(qRed(c), qRed(Colour)) && close(qGreen(c), qGreen(Colour)) && close(qBlue(c), qBlue(Colour)))
                return true;
        }
    return false;
}

TEST_F(ObjDefDialog, TheFrameTheGridAndTheScaleOfAStoredDefinitionAreDrawn)
{
    Put(defsamples::Point(2, QStringLiteral("Kříž")));
    QImage picture, withoutScale;
    QPointF corner, gridPoint, anchor;
    Script = [&](TObjDefDlg& D) {
        QApplication::processEvents();
        TMyMapWindow& w = D.Window();
        // Scale is metres on the ground per metre on the screen, and a pixel is 0.0254 / dpi
        // metres wide. At 96 dpi, 0.3 m per pixel gives 0.3 * 96 / 0.0254, about 1134.
        const IMapProjectionPtr pr = w.GetProjection();
        // 0.3 m per pixel about the origin; a grid of 7.5 m is 25 pixels.
        pr->SetProjection(pr->ClientDpi(), DefOrigin, 0.3 * pr->ClientDpi() / 0.0254, 0);
        D.GridSize = 7.5;
        D.A_LabelShow->setChecked(false);
        D.A_GridShow->setChecked(true);
        D.A_ScaleShow->setChecked(true);
        w.RedrawMap();
        picture = w.Picture();
        // The second picture differs from the first only in the scale bar, so comparing the two
        // finds the bar without knowing its colour or shape.
        D.A_ScaleShow->setChecked(false);
        w.RedrawMap();
        withoutScale = w.Picture();
        // Converts to picture positions while the projection is at hand; the checks run after the
        // dialog is gone.
        const auto at = [&](const TMapCoordF& P) {
            const TPointF p = pr->TransformR2WF(P);
            return QPointF(p.X, p.Y);
        };
        // The frame reaches 20 m to every side of the origin.
        corner = at(deftest::Off(-20, -20));
        // A grid point away from the axes, the cross and the box.
        gridPoint = at(deftest::Off(-15, -15));
        // The view is centred on DefOrigin, so half its size leads to the edges. The anchor lies
        // 30 pixels inside the edge in Y and 7.5 pixels inside it on the negative side in X.
        // TMapCoordF takes Y first.
        const double px = pr->OnePixelSize();
        anchor = at(TMapCoordF{DefOrigin.Y + 0.5 * (pr->ViewHeight() - 60 * px),
                               DefOrigin.X + 0.5 * (-pr->ViewWidth() + 15 * px)});
    };
    Run(134, 2);
    ASSERT_FALSE(picture.isNull());
    // A corner outside the picture would fail the colour check for the wrong reason.
    ASSERT_TRUE(picture.rect().contains(corner.toPoint())) << picture.width() << "x" << picture.height();
    EXPECT_TRUE(ColourNear(picture, corner, qRgb(0, 0, 0)));
    // The point at -15 is two grid steps of 7.5 from the origin. The next check looks 20 pixels
    // further on, which is 5 short of the next grid point and so outside the two pixels searched.
    EXPECT_TRUE(ColourNear(picture, gridPoint, qRgb(128, 128, 128)));
    // Away from the grid point and the frame the background shows.
    EXPECT_FALSE(ColourNear(picture, gridPoint + QPointF(20, 20), qRgb(128, 128, 128)));
    QRect scale;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != withoutScale.pixel(x, y))
                scale |= QRect(x, y, 1, 1);
    ASSERT_TRUE(scale.isValid());
    // The anchor need not lie on a changed pixel, so the bar's box is widened by 12 pixels on each
    // side.
    EXPECT_TRUE(scale.adjusted(-12, -12, 12, 12).contains(anchor.toPoint()))
        << scale.x() << "," << scale.y() << " " << scale.width() << "x" << scale.height() << " anchor "
        << anchor.x() << "," << anchor.y();
}

// ---- by class name -----------------------------------------------------------------------

TEST_F(ObjDefDialog, TheDefinitionsDialogReachesTheEditorByClassName)
{
    // Makes the class name known, which RunClassCreator needs to find the editor.
    TObjDefDlg::Register();
    Put(defsamples::Point(2, QStringLiteral("Kříž")));
    QString caption;
    Script = [&](TObjDefDlg& D) {
        caption = D.windowTitle();
        D.OkBtn->click();
    };
    // The keys carry what Execute takes as arguments. DefName differs from the stored name, so it
    // must show in the caption and, after OK, in the table.
    QVariantMap params{{QStringLiteral("DatabaseName"), Db},      {QStringLiteral("TableName"), Tbl},
                       {QStringLiteral("DefName"), QStringLiteral("Hvězda")}, {QStringLiteral("DefNumber"), 2},
                       {QStringLiteral("DefKind"), 134},         {QStringLiteral("Password"), QString()}};
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TObjDefDlg"), params, QStringLiteral("TDefsDlg")));
    EXPECT_EQ(caption, QStringLiteral("Editace bodového objektu Hvězda"));
    EXPECT_EQ(Stored(134, 2)->GetDefName(), QStringLiteral("Hvězda"));
}

} // namespace

} // namespace objdefdlgtest
