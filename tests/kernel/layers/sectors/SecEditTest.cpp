// Creating, editing, renaming and deleting areas of influence over real
// tables, the embedded server's lock manager with a second session, and the
// real area edit mode started through the dispatcher: what each operation
// leaves in the code list, the object table and the pile, its messages, and
// the locks it takes and gives back.
#include "SecEditWorld.h"

#include "kernel/base/AreaOps.h"

#include <functional>
#include <ostream>

namespace secedittest {

using namespace sectest;

// ---- creation --------------------------------------------------------------------------------

struct CreationCheckCase
{
    // Becomes the suffix of the test's name through the generator lambda, and is what PrintTo
    // shows.
    const char* Name;
    // Pile, Obj and Data say which of the three tables the test writes beforehand; a table left
    // false is simply never created.
    bool Pile;
    bool Obj;
    bool Data;
    bool Right;
    const char* Message;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const CreationCheckCase& c, std::ostream* os)
{
    *os << c.Name;
}

// SecEditTest is a plain fixture that TEST_F uses too, so the parameter interface is mixed in here
// to give GetParam() to these cases alone.
class SecCreationChecks : public SecEditTest, public testing::WithParamInterface<CreationCheckCase>
{
};

TEST_P(SecCreationChecks, EndTheCreationBeforeAnythingChanges)
{
    const CreationCheckCase& c = GetParam();
    const auto areas = ThreeSectors();
    if (c.Data)
        WriteCodeList(areas);
    if (c.Obj)
        WriteObjects(areas);
    if (c.Pile)
        WritePile(areas);
    LogIn();
    ASSERT_TRUE(Sec());
    if (!c.Right)
        Rights().Granted.clear();
    // With an empty queue a dialog that opened would still be noted in Seen and then cancelled.
    // That is why an empty Seen below proves that the refusal came before any dialog.
    AnswerDialogs({});
    Sec()->Creation();
    EXPECT_EQ(Shown, QStringList{QString::fromUtf8(c.Message)});
    EXPECT_TRUE(Seen.isEmpty());
    EXPECT_FALSE(Mode());
}

// Each case takes away one condition and keeps the other three, so the message can be traced to
// that condition. The lambda replaces the numeric test suffix by Name, which must therefore be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Checks, SecCreationChecks,
    testing::Values(CreationCheckCase{"NoPile", false, true, true, true, "Soubor Sector_Pile nenalezen!"},
                    CreationCheckCase{"NoObjects", true, false, true, true, "Soubor Sector_Obj nenalezen!"},
                    CreationCheckCase{"NoCodeList", true, true, false, true, "Soubor Sector nenalezen!"},
                    CreationCheckCase{"NoRight", true, true, true, false, "Nemáte právo tvořit oblasti!"}),
    [](const testing::TestParamInfo<CreationCheckCase>& i) { return std::string(i.param.Name); });

// A fresh installation has none of the tables: the first area makes them
// and lands in them, and the list then holds it.
TEST_F(SecEditTest, OnAFreshInstallationTheFirstAreaMakesTheTables)
{
    LogIn();
    ASSERT_TRUE(Sec());
    ASSERT_FALSE(Sec()->GetExistsDataFile());
    // The values go into the dialog's rows in order: the number first, then the name.
    AnswerDialogs({{QStringLiteral("1"), QStringLiteral("První")}});
    Sec()->Creation();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    // Draw and Finish work on the running mode, so the test stops here if the creation did not
    // start it.
    ASSERT_TRUE(Mode());
    Draw({SmallSquare(705010, 1040010, 20)});
    Finish();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Sec()->GetExistsDataFile());
    EXPECT_TRUE(Sec()->GetExistsObjFile());
    EXPECT_TRUE(Sec()->GetExistsPileFile());
    EXPECT_EQ(CodeListText(), QStringList{"1=První"});
    EXPECT_TRUE(StoredObject(1));
    // One contour gives one fill, one line and one text, 1 + 1 + 1 = 3. The three-contour test
    // below expects 1 + 3 + 1 = 5.
    EXPECT_EQ(PileOf(1).Total(), 3);
}

// Without the right nothing is made, not even on a fresh installation.
TEST_F(SecEditTest, WithoutTheRightAFreshInstallationGetsNoTables)
{
    LogIn();
    ASSERT_TRUE(Sec());
    // SetUp grants the edit right to every test of this fixture, so it has to be withdrawn here.
    Rights().Granted.clear();
    AnswerDialogs({});
    Sec()->Creation();
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_FALSE(Sec()->GetExistsDataFile());
    EXPECT_FALSE(Sec()->GetExistsObjFile());
    EXPECT_FALSE(Sec()->GetExistsPileFile());
}

TEST_F(SecEditTest, ATakenNumberReopensTheDialogWithTheValuesEntered)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // The first answer types number 2, which Střed already has. The empty second answer cancels
    // the dialog that comes back; otherwise the creation would go on.
    AnswerDialogs({{QStringLiteral("2"), QStringLiteral("Nová")}, {}});
    Sec()->Creation();
    EXPECT_EQ(Captions, (QStringList{"Vytvořit novou oblast?", "Vytvořit novou oblast?"}));
    ASSERT_EQ(Seen.size(), 2);
    // The proposal is the graphic file's free number.
    EXPECT_EQ(Seen[0], (QStringList{"4", ""}));
    // Seen is filled before the test types anything, so this is what the dialog itself offered on
    // reopening, not an echo of the second answer.
    EXPECT_EQ(Seen[1], (QStringList{"2", "Nová"}));
    EXPECT_EQ(CodeListText(), (QStringList{"1=Sever", "2=Střed", "3=Jih"}));
    EXPECT_FALSE(StoredObject(4));
    EXPECT_FALSE(Mode());
    EXPECT_FALSE(LockedByUs(2));
}

TEST_F(SecEditTest, ALockHeldByAnotherWarnsAndLeavesNoRow)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // Session 8 takes the identifier of area 4 although no such object is stored yet: the lock is
    // on the identifier, so it can collide before the area exists.
    ASSERT_TRUE(Other->Acquire(SysDb, ObjTable, TGrfIdt::Make(3, SecLevel, 0, 4), QStringLiteral("editace"), false));
    AnswerDialogs({{QStringLiteral("4"), QStringLiteral("Nová")}});
    Sec()->Creation();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], Locks->LastMsg());
    EXPECT_FALSE(Shown[0].isEmpty());
    EXPECT_EQ(CodeListText(), (QStringList{"1=Sever", "2=Střed", "3=Jih"}));
    EXPECT_FALSE(Mode());
}

TEST_F(SecEditTest, CancellingTheDrawingRemovesTheRowAndTheLock)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    AnswerDialogs({{QStringLiteral("4"), QStringLiteral("Nová")}});
    Sec()->Creation();
    ASSERT_TRUE(Mode());
    // The row and the lock are there as soon as drawing begins, before any outline is stored.
    // Cancelling therefore has to undo both, which the checks after Cancel() confirm.
    EXPECT_EQ(CodeListText(), (QStringList{"1=Sever", "2=Střed", "3=Jih", "4=Nová"}));
    EXPECT_TRUE(LockedByUs(4));
    const IGrfObjectPtr working = Mode()->GetGrfObject();
    EXPECT_EQ(working->GetLayerType(), ltSec);
    EXPECT_EQ(working->GetIdt(), TGrfIdt::Make(3, SecLevel, 0, 4));
    EXPECT_EQ(working->GetLabelText(0), QStringLiteral("Nová"));
    EXPECT_TRUE(Mode()->GetAllowMoreElements());
    Cancel();
    EXPECT_FALSE(Mode());
    EXPECT_EQ(CodeListText(), (QStringList{"1=Sever", "2=Střed", "3=Jih"}));
    EXPECT_FALSE(LockedByUs(4));
    EXPECT_FALSE(StoredObject(4));
}

TEST_F(SecEditTest, FinishingThreeContoursStoresTheObjectAndFivePileElements)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // Registrations is a running counter, so the test compares it with its value before the
    // creation instead of with a fixed number.
    const int before = Rights().Registrations;
    AnswerDialogs({{QStringLiteral("4"), QStringLiteral("Nová")}});
    Sec()->Creation();
    // Three separate squares in an L, 10 apart: along Y the first covers 705010 to 705030 and the
    // second 705040 to 705060. The object keeps them as three elements, while the pile gets one
    // common fill and a line for each.
    const TLines contours{SmallSquare(705010, 1040010, 20), SmallSquare(705040, 1040010, 20),
                          SmallSquare(705010, 1040040, 20)};
    Draw(contours);
    Finish();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_FALSE(LockedByUs(4));
    const IGrfObjectPtr stored = StoredObject(4);
    ASSERT_TRUE(stored);
    const auto area = std::dynamic_pointer_cast<IObjArea>(stored);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetElements().size(), 3);
    EXPECT_EQ(stored->GetLabelText(0), QStringLiteral("Nová"));
    // The label must lie inside a contour, which the middle of the whole extent would not:
    // (705035, 1040035) falls into the gap between the squares.
    EXPECT_TRUE(CoordInAreas(stored->GetLabelPosition(0), area->GetElements()));
    const TPileCount pile = PileOf(4);
    EXPECT_EQ(pile.Fills, 1);
    EXPECT_EQ(pile.Lines, 3);
    EXPECT_EQ(pile.Texts, 1);
    EXPECT_EQ(pile.TextValues, QStringList{"Nová"});
    // The rights follow the list.
    EXPECT_EQ(Rights().Registrations, before + 1);
    bool registered = false;
    for (const auto& r : Rights().Registered)
        registered = registered || r.Name == QStringList{"Sec", "4"};
    EXPECT_TRUE(registered);
}

// ---- outline editing ---------------------------------------------------------------------

TEST_F(SecEditTest, TheLockIsHeldWhileEditingAndCancellingChangesNothing)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    const TPileCount before = PileOf(2);
    Sec()->Editation(2);
    ASSERT_TRUE(Mode());
    EXPECT_TRUE(LockedByUs(2));
    // The other session asks for the very identifier being edited and must be refused. LockedByUs
    // also looks through that session, so both checks see the lock from outside.
    EXPECT_FALSE(Other->Acquire(SysDb, ObjTable, TGrfIdt::Make(3, SecLevel, 0, 2), QStringLiteral("x"), false));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjArea>(Mode()->GetGrfObject())->GetElements().size(), 1);
    // The drawing changes only the mode's working object; without it the cancellation would have
    // nothing to discard and the comparisons below would prove little.
    Draw({SmallSquare(701010, 1040010, 20)});
    Cancel();
    EXPECT_FALSE(LockedByUs(2));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjArea>(StoredObject(2))->GetElements(), (TLines{Ring(Square2)}));
    EXPECT_EQ(PileOf(2).Total(), before.Total());
}

TEST_F(SecEditTest, ALockHeldByAnotherStopsTheEdit)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    ASSERT_TRUE(Other->Acquire(SysDb, ObjTable, TGrfIdt::Make(3, SecLevel, 0, 2), QStringLiteral("editace"), false));
    Sec()->Editation(2);
    EXPECT_EQ(Shown, QStringList{Locks->LastMsg()});
    EXPECT_FALSE(Mode());
}

TEST_F(SecEditTest, AShrunkenOutlineLeavesNoElementOutsideIt)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // Shows that the old outline had elements this far out. Without this the zero counts after the
    // edit could hold for a sector that never reached there.
    ASSERT_GT(PileOf(2, TMapRectF{{702000, 1041000}, {703000, 1042000}, 0}).Total(), 0);
    Sec()->Editation(2);
    const TLines shrunken{SmallSquare(701010, 1040010, 50)};
    Draw(shrunken);
    Finish();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(std::dynamic_pointer_cast<IObjArea>(StoredObject(2))->GetElements(), shrunken);
    // Where the old outline ran, nothing of the sector is left.
    EXPECT_EQ(PileOf(2, TMapRectF{{701100, 1040000}, {703000, 1042000}, 0}).Total(), 0);
    // The previous rectangle starts at Y 701100 and this one at X 1040100. Together they leave out
    // only the corner holding the new outline, which ends at 701060 and 1040060.
    EXPECT_EQ(PileOf(2, TMapRectF{{701000, 1040100}, {703000, 1042000}, 0}).Total(), 0);
    const TPileCount now = PileOf(2);
    EXPECT_EQ(now.Fills, 1);
    EXPECT_EQ(now.Lines, 1);
    EXPECT_EQ(now.TextValues, QStringList{"Střed"});
    // The neighbours keep theirs.
    EXPECT_GT(PileOf(1).Total(), 0);
    EXPECT_GT(PileOf(3).Total(), 0);
    EXPECT_FALSE(LockedByUs(2));
}

TEST_F(SecEditTest, AFailedObjectWriteStillUpdatesThePile)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    Sec()->Editation(2);
    // The mode must already be running, because the object is deleted behind its back; deleting it
    // earlier would test the start of the edit instead.
    ASSERT_TRUE(Mode());
    // Meanwhile the object goes from the table: the replacement fails.
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(SysDb, ObjTable, QString(), false, error);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(3, SecLevel, 0, 2)));
        file->Close();
    }
    Draw({SmallSquare(701010, 1040010, 50)});
    Finish();
    // Exactly one message is expected, and the failure does not end the work: the pile still gets
    // the new fill, line and text, and the lock is given back.
    EXPECT_EQ(Shown, QStringList{"Chyba při zápisu grafického objektu"});
    const TPileCount now = PileOf(2);
    EXPECT_EQ(now.Fills, 1);
    EXPECT_EQ(now.Lines, 1);
    EXPECT_EQ(now.Texts, 1);
    EXPECT_FALSE(LockedByUs(2));
}

// ---- rename ---------------------------------------------------------------------------------

TEST_F(SecEditTest, RenameChangesTheRowTheObjectAndOnlyTheTexts)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    const TPileCount before = PileOf(2);
    const int registrations = Rights().Registrations;
    AnswerDialogs({{QStringLiteral("Centrum")}});
    Sec()->Rename(2);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Captions, QStringList{"Přejmenovat oblast č. 2"});
    EXPECT_EQ(Seen, QList<QStringList>{QStringList{"Střed"}});
    EXPECT_EQ(CodeListText(), (QStringList{"1=Sever", "2=Centrum", "3=Jih"}));
    const IGrfObjectPtr obj = StoredObject(2);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetLabelText(0), QStringLiteral("Centrum"));
    // The name is kept twice in the object, as the label text and as application data, and a
    // rename has to change both.
    EXPECT_EQ(obj->GetAppData(QStringLiteral("Name")), QStringLiteral("Centrum"));
    const TPileCount after = PileOf(2);
    EXPECT_EQ(after.Fills, before.Fills);
    EXPECT_EQ(after.Lines, before.Lines);
    EXPECT_EQ(after.Texts, before.Texts);
    // Equal counts alone would not notice a text that kept the old name, so the values are
    // compared as well.
    for (const QString& t : after.TextValues)
        EXPECT_EQ(t, QStringLiteral("Centrum"));
    for (const QString& t : PileOf(3).TextValues)
        EXPECT_EQ(t, QStringLiteral("Jih"));
    EXPECT_EQ(Rights().Registrations, registrations + 1);
}

TEST_F(SecEditTest, CancellingTheRenameChangesNothing)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    AnswerDialogs({{}});
    Sec()->Rename(2);
    EXPECT_EQ(CodeListText(), (QStringList{"1=Sever", "2=Střed", "3=Jih"}));
    EXPECT_EQ(StoredObject(2)->GetLabelText(0), QStringLiteral("Střed"));
}

// ---- delete ---------------------------------------------------------------------------------

struct DeleteCase
{
    const char* Name;
    int32_t Number;
    // When false, sector 2 is left out of the object table but keeps its code list row and its
    // pile elements.
    bool ObjectThere;
    bool Right;
    const char* Message; // empty: none
    // The code list expected afterwards. It also decides whether the test looks for sector 2 to be
    // gone or untouched.
    QStringList Left;
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SecDelete : public SecEditTest, public testing::WithParamInterface<DeleteCase>
{
};

TEST_P(SecDelete, RemovesWhatTheSectorHas)
{
    const DeleteCase& c = GetParam();
    const auto areas = ThreeSectors();
    WriteCodeList(areas);
    WritePile(areas);
    WriteObjects(c.ObjectThere ? areas : QList<TAreaSpec>{areas[0], areas[2]});
    LogIn();
    ASSERT_TRUE(Sec());
    if (!c.Right)
        Rights().Granted.clear();
    Sec()->Delete(c.Number);
    EXPECT_EQ(Shown, *c.Message ? QStringList{QString::fromUtf8(c.Message)} : QStringList());
    EXPECT_EQ(CodeListText(), c.Left);
    // Derived from the expected list, not from the outcome: the ObjectMissing case shows a message
    // and yet counts as removed.
    const bool removed = !c.Left.contains(QStringLiteral("2=Střed"));
    if (removed) {
        EXPECT_FALSE(StoredObject(2));
        EXPECT_EQ(PileOf(2).Total(), 0);
    } else {
        EXPECT_GT(PileOf(2).Total(), 0);
    }
    // The neighbours keep their pile elements in all cases, whether the deletion went through or
    // was refused.
    EXPECT_GT(PileOf(1).Total(), 0);
    EXPECT_GT(PileOf(3).Total(), 0);
}

// Number 9 is not among the three sectors, so that case must leave everything as it was.
// ObjectMissing differs from the two refusals: its message reports the absent object, but the row
// and the pile elements still go.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecDelete,
    testing::Values(DeleteCase{"Deleted", 2, true, true, "", {"1=Sever", "3=Jih"}},
                    DeleteCase{"NotInTheList", 9, true, true, "Oblast č. 9 neexistuje!", {"1=Sever", "2=Střed", "3=Jih"}},
                    DeleteCase{"WithoutTheRight", 2, true, false, "Nemáte právo mazat oblasti!",
                               {"1=Sever", "2=Střed", "3=Jih"}},
                    DeleteCase{"ObjectMissing", 2, false, true, "Grafický objekt sektoru nenalezen",
                               {"1=Sever", "3=Jih"}}),
    [](const testing::TestParamInfo<DeleteCase>& i) { return std::string(i.param.Name); });

} // namespace secedittest
