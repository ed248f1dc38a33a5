// The vertex reduction of the objects in hand by the graphic-file layer, over
// real lines, areas and points of a graphic file of the embedded engine, with
// the real lock manager, the stand-in archive, the document links recorded by
// a double, the tool bar's tolerances recorded by class name and the dialog
// answered by the test.
#include "GrfAdminWorld.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/server/StandInServer.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace grfreducetest {

using namespace grfadmin_world;
// Other test files of the same compiled unit bring helpers of that name too.
using grfadmin_world::u;

namespace {

// Stands in for the document links: it finds no documents, notes each deletion and returns
// whatever result the test has chosen.
class TDocs : public IDocumentLinkFile
{
public:
    QStringList Deleted;
    // Set to lrError by the test in which the documents cannot be deleted.
    TReadResult Answer = lrOK;
    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 0; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    TReadResult Delete(const TGrfIdt& Idt, TProgressMode, const QString& Caption) override
    {
        // Noted before the answer is returned, so a refused deletion is listed too. Object 3 with
        // the caption "objekt 3" gives "3 objekt 3".
        Deleted << QStringLiteral("%1 %2").arg(Idt.Number).arg(Caption);
        return Answer;
    }
};

// Identity of a line on level 1. The number alone tells the test lines apart.
TGrfIdt L(int32_t Number) { return TGrfIdt::Make(2, 1, 0, Number); }

class GrfReduce : public GrfAdminWorld
{
public:
    void SetUp() override
    {
        GrfAdminWorld::SetUp();
        // Kinds 2 and 3 are tied to the line and area classes, matching the kinds in the
        // identities used below.
        RegisterMapObjectClass<TObjLine>(2);
        RegisterMapObjectClass<tObjArea>(3);
        // SetOpen hands back the procedure it replaces. It is kept for TearDown, because the new
        // one captures this fixture and must not outlive it.
        PreviousOpen = TDocumentLinkFile::SetOpen(
            [this](const QString& Session, const QString&, const QString& Table, const QString&, bool CanCreate,
                   TIdaError&) -> IDocumentLinkFilePtr {
                // Keeps session, table and the create flag as one text, such as "applic Mapa_Doc
                // create".
                OpenedDocs << Session + u(" ") + Table + (CanCreate ? u(" create") : QString());
                return Docs;
            });
        // Runs when the dialog is shown and plays the user: it notes title, labels and initial
        // values, types new tolerances and presses a button.
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            Title = d.windowTitle();
            for (int i = 0; i < d.RowCount(); ++i)
                if (auto* l = d.Panel1()->findChild<QLabel*>(QStringLiteral("Lab%1").arg(i)))
                    Labels << l->text();
            // The rows have a fixed order: the check box, then the area tolerance, then the length
            // tolerance.
            auto* check = qobject_cast<QCheckBox*>(d.RowControl(0));
            auto* area = dynamic_cast<TcrNumericEdit*>(d.RowControl(1));
            auto* line = dynamic_cast<TcrNumericEdit*>(d.RowControl(2));
            ASSERT_TRUE(check && area && line);
            // Taken before the typed values go in, since they would overwrite what the layer
            // offered. The check box is stored as 1.0 or 0.0.
            Shown = {check->isChecked() ? 1.0 : 0.0, area->Value().toDouble(), line->Value().toDouble()};
            area->SetValue(TypedArea);
            line->SetValue(TypedLine);
            (Confirm ? d.OkBtn() : d.CancelBtn())->click();
        };
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Db, Tbl, QString(), true, error);
        ASSERT_TRUE(file);
        // 1: a line with a vertex 1 mm off the straight line; 2: a line
        // with nothing to remove; 3: a line of a few micrometres at the
        // origin; 4: a point; 5: an area with a vertex 1 mm off its side.
        ASSERT_TRUE(file->ObjectInsert(Line(1, {{0, 0}, {5, 0.001}, {10, 0}}), false));
        // The middle vertex lies 3 off the straight line. Dropping it would shorten the line from
        // about 11.66 to 10, far beyond the typed 0.01.
        ASSERT_TRUE(file->ObjectInsert(Line(2, {{0, 0}, {5, 3}, {10, 0}}), false));
        // The whole line is about 0.000028 long, well under the typed length tolerance, which is
        // why it can vanish altogether.
        ASSERT_TRUE(file->ObjectInsert(Line(3, {{0, 0}, {0.00001, 0.00001}, {0.00002, 0}}), false));
        ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 4), false));
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(TGrfIdt::Make(3, 1, 0, 5));
        // The extra vertex adds a triangle of base 10 and height 0.001, an area of 0.005, well
        // within the typed 0.5.
        area->ElementAdd({{0, 0}, {0, 10}, {5, 10.001}, {10, 10}, {10, 0}});
        ASSERT_TRUE(file->ObjectInsert(area, false));
        file->Close();
        Cfg->FileAdd(true, Tbl, QString());
        Cfg->SetActiveFileIndex(0);
        Grf->Activate();
        // The archive records the reduction only.
        Standin = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Standin);
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is removed before the fixture goes away.
        TInputEditDlg::OnShownForTest = nullptr;
        TDocumentLinkFile::SetOpen(PreviousOpen);
        // Tests register these two creators themselves, and one of them refers to a list local to
        // its test. Clearing both keeps them from being called later.
        RegisterClassCreator(u("TtbGrfEdit.GetMaxResize"), nullptr);
        RegisterClassCreator(u("TtbGrfEdit.SetMaxResize"), nullptr);
        GrfAdminWorld::TearDown();
    }
    static std::shared_ptr<TObjLine> Line(int32_t Number, const TDynCoordFArray& Coords)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(L(Number));
        line->ElementAdd(Coords);
        return line;
    }
    void Select(const TGrfIdts& Idts) { Grf->SelectFile()->Make(Idts); }
    // Opens the file anew and counts the stored vertices, not those of an object in memory. The
    // result is -1 if the file does not open, the object is missing, or it is neither a line nor
    // an area.
    int Vertices(const TGrfIdt& Idt)
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Db, Tbl, QString(), false, error);
        const IMapObjectPtr obj = file ? file->ObjectRead(Idt) : nullptr;
        int count = -1;
        if (auto* line = dynamic_cast<IObjLine*>(obj.get()))
            count = line->GetTotalCoordCount();
        else if (auto* area = dynamic_cast<IObjArea*>(obj.get()))
            count = area->GetTotalCoordCount();
        if (file)
            file->Close();
        return count;
    }
    // Asks the file afresh, like Vertices. A file that does not open also gives false.
    bool Exists(const TGrfIdt& Idt)
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Db, Tbl, QString(), false, error);
        const bool exists = file && file->ObjectExists(Idt);
        if (file)
            file->Close();
        return exists;
    }
    // Turns the archive's steps into short texts in their order, such as "begin redukce vrcholů"
    // and "obj 1". Steps of other kinds are left out.
    QStringList ArchivedObjects() const
    {
        QStringList out;
        for (const TStandInArchiveStep& s : Standin->Steps())
            if (s.Kind == TStandInArchiveStep::skBegin)
                out << u("begin ") + s.Caption;
            else if (s.Kind == TStandInArchiveStep::skObj)
                out << QStringLiteral("obj %1").arg(s.Idt.Number);
        return out;
    }

    std::shared_ptr<TStandInArchiveMgr> Standin;
    std::shared_ptr<TDocs> Docs = std::make_shared<TDocs>();
    TDocumentLinkFile::TOpenProc PreviousOpen;
    QStringList OpenedDocs;
    QString Title;
    QStringList Labels;
    // Holds the check box, area tolerance and length tolerance as the dialog first showed them, in
    // that order.
    QList<double> Shown;
    // The typed tolerances are the defaults for all tests; the set-up's shapes are chosen to fall
    // clearly on one side of them.
    double TypedArea = 0.5;
    double TypedLine = 0.01;
    bool Confirm = true;
};

TEST_F(GrfReduce, TheDialogShowsTheKeptValuesAndTheToolBarGetsBothBack)
{
    // The kept values differ from the typed ones, so offered and returned numbers cannot be
    // confused. 0.25 and 0.125 are exact in binary, so plain equality works.
    Grf->FElementsConstruct = true;
    Grf->FAreaMaxResize = 0.25;
    Grf->FLineMaxResize = 0.125;
    QList<QVariantMap> given;
    RegisterClassCreator(u("TtbGrfEdit.SetMaxResize"), [&](QVariantMap& Params) {
        given << Params;
        return true;
    });
    Select({L(2)});
    Grf->Reduce();
    EXPECT_EQ(Title, u("Redukce bodů čáry"));
    EXPECT_EQ(Labels, (QStringList{u("Spojit navazující elementy"), u("Max. změna plochy"), u("Max. změna délky")}));
    EXPECT_EQ(Shown, (QList<double>{1.0, 0.25, 0.125}));
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given.first().value(u("AreaMaxResize")).toDouble(), 0.5);
    EXPECT_EQ(given.first().value(u("LineMaxResize")).toDouble(), 0.01);
    // The typed values also replace the layer's own, so they are what it now keeps.
    EXPECT_EQ(Grf->FAreaMaxResize, 0.5);
    EXPECT_EQ(Grf->FLineMaxResize, 0.01);
    EXPECT_EQ(OpenedDocs, QStringList{u("applic Mapa_Doc create")});
}

TEST_F(GrfReduce, TheToolBarsValuesAreShownWhenItIsThere)
{
    RegisterClassCreator(u("TtbGrfEdit.GetMaxResize"), [](QVariantMap& Params) {
        Params[u("AreaMaxResize")] = 2.5;
        Params[u("LineMaxResize")] = 0.75;
        return true;
    });
    // The dialog is cancelled, so the test sees the offered values without a reduction following.
    Confirm = false;
    Select({L(2)});
    Grf->Reduce();
    EXPECT_EQ(Shown, (QList<double>{0.0, 2.5, 0.75}));
    // Not even a begin step is there, so a cancelled dialog ends the work before the archive is
    // touched.
    EXPECT_TRUE(ArchivedObjects().isEmpty());
    EXPECT_EQ(Gui->Windows->W->SelectRedraws, 1);
}

TEST_F(GrfReduce, OnlyChangedLinesAndAreasAreWrittenAndPointsAreLeftAlone)
{
    Select({L(1), L(2), P(4), TGrfIdt::Make(3, 1, 0, 5)});
    // Just the difference of one is checked later, so the test does not depend on whether a
    // closing vertex is counted.
    const int areaBefore = Vertices(TGrfIdt::Make(3, 1, 0, 5));
    Grf->Reduce();
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(Vertices(L(1)), 2);
    EXPECT_EQ(Vertices(L(2)), 3);
    EXPECT_EQ(Vertices(TGrfIdt::Make(3, 1, 0, 5)), areaBefore - 1);
    EXPECT_TRUE(Exists(P(4)));
    EXPECT_EQ(ArchivedObjects(), (QStringList{u("begin redukce vrcholů"), u("obj 1"), u("obj 5")}));
    EXPECT_TRUE(App->Calls.contains(u("dbadmin 26 1")));
    EXPECT_FALSE(App->Calls.contains(u("dbadmin 26 2")));
    EXPECT_FALSE(App->Calls.contains(u("dbadmin 26 4")));
    EXPECT_TRUE(App->Calls.contains(u("begin 26")));
    EXPECT_TRUE(App->Calls.contains(u("end 26")));
    // All four stay selected, since a reduced object that still exists keeps its place in the
    // selection.
    EXPECT_EQ(Grf->SelectCount(), 4);
    TLockRec rec;
    for (const TGrfIdt& idt : {L(1), L(2), TGrfIdt::Make(3, 1, 0, 5)})
        EXPECT_EQ(Locks->Info(Db, Tbl, idt, rec), ltUnlocked);
}

TEST_F(GrfReduce, EachObjectIsLockedForItsStepUnderTheReductionsName)
{
    QStringList held;
    // The callback runs in the middle of an object's step, the one moment when its temporary lock
    // can be seen. After Reduce returns, the locks are already gone.
    App->OnDbAdmin = [&](TDBAction, const IGrfObjectPtr& Obj) {
        TLockRec rec;
        if (Locks->Info(Db, Tbl, Obj->GetIdt(), rec) == ltTemporary)
            held << QStringLiteral("%1 %2").arg(Obj->GetIdt().Number).arg(rec.Description);
    };
    Select({L(1), TGrfIdt::Make(3, 1, 0, 5)});
    Grf->Reduce();
    EXPECT_EQ(held, (QStringList{u("1 redukce vrcholů"), u("5 redukce vrcholů")}));
    TLockRec rec;
    EXPECT_EQ(Locks->Info(Db, Tbl, L(1), rec), ltUnlocked);
    EXPECT_EQ(Locks->Info(Db, Tbl, TGrfIdt::Make(3, 1, 0, 5), rec), ltUnlocked);
}

TEST_F(GrfReduce, NothingRemovedWritesNothing)
{
    Select({L(2)});
    Grf->Reduce();
    // The begin step is written even though no object follows it, so an empty reduction still
    // leaves that one entry.
    EXPECT_EQ(ArchivedObjects(), QStringList{u("begin redukce vrcholů")});
    EXPECT_FALSE(App->Calls.contains(u("dbadmin 26 2")));
    EXPECT_EQ(Vertices(L(2)), 3);
}

TEST_F(GrfReduce, ALineReducedToNothingGoesWithItsDocumentsAndLeavesTheSelection)
{
    Select({L(2), L(3)});
    Grf->Reduce();
    EXPECT_FALSE(Exists(L(3)));
    EXPECT_TRUE(Exists(L(2)));
    EXPECT_EQ(Docs->Deleted, QStringList{u("3 objekt 3")});
    EXPECT_EQ(Grf->SelectCount(), 1);
    EXPECT_EQ(Gui->Windows->W->Erased, 1);
    TLockRec rec;
    // The lock has to be released even though its object no longer exists.
    EXPECT_EQ(Locks->Info(Db, Tbl, L(3), rec), ltUnlocked);
}

TEST_F(GrfReduce, DocumentsThatCannotBeDeletedLeaveTheObjectDeletedAndNamed)
{
    Docs->Answer = lrError;
    Select({L(3)});
    Grf->Reduce();
    // The object is gone although its documents could not be deleted; the failure is reported and
    // does not bring it back.
    EXPECT_FALSE(Exists(L(3)));
    EXPECT_TRUE(Runs->Marked().contains(u("E: objekt 3 chyba při mazání dokumentace!")))
        << Runs->Marked().join(u("|")).toStdString();
    EXPECT_EQ(Grf->SelectCount(), 0);
}

TEST_F(GrfReduce, AnObjectLockedByAnotherIsSkippedWithTheHolder)
{
    // A second manager works over the same LockTable but answers with user 7 and the name Petr,
    // and has its own in-memory table. Its lock therefore counts as somebody else's.
    auto other = std::make_shared<TLockMgr>(
        LockTable, [] { return 7u; }, [](uint32_t) { return u("Petr"); }, [] { return 1; },
        std::make_shared<TLockTable>());
    ASSERT_TRUE(other->Acquire(Db, Tbl, L(1), u("editace"), false));
    Select({L(1)});
    Grf->Reduce();
    EXPECT_EQ(Vertices(L(1)), 3);
    ASSERT_EQ(Runs->Marked().size(), 1);
    // Only the start of the warning is checked, severity and object; the rest of the text is left
    // open.
    EXPECT_TRUE(Runs->Marked().first().startsWith(u("W: objekt 1 "))) << Runs->Marked().first().toStdString();
    TLockRec rec;
    // The other holder's lock must still be there: skipping an object must not release a lock the
    // reduction did not take.
    EXPECT_EQ(Locks->Info(Db, Tbl, L(1), rec), ltTemporary);
}

TEST_F(GrfReduce, ARefusedRecordLeavesTheObjectAndReleasesItsLock)
{
    // Makes the application double refuse the record for object 1, the same number as in the
    // warning below.
    App->RefuseDbAdmin.insert(1);
    Select({L(1)});
    Grf->Reduce();
    EXPECT_EQ(Vertices(L(1)), 3);
    EXPECT_EQ(Runs->Marked(), QStringList{u("W: záznam 1 zamítnut")});
    TLockRec rec;
    EXPECT_EQ(Locks->Info(Db, Tbl, L(1), rec), ltUnlocked);
}

} // namespace

} // namespace grfreducetest
