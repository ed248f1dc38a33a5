// Undo and redo from the archive over real store files: a graphic file and
// an application table of one database with their archive tables, every
// change recorded by the real archive manager and replayed by it. The
// collision dialog and the progress list are answered and read through
// their seams; the rows are compared by SQL on the store file.
#include "GrfFixture.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/server/ArchiveMgr.h"
#include "support/ProgressLines.h"
#include "support/StandInGrfCache.h"
#include "support/StoreFile.h"

#include <QSet>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace archivereplaytest {

using namespace grftest;
using karbo::test::StoreFileExec;
using karbo::test::StoreFileRows;

// Records() and the question expected for a changed record spell this name out again, so a rename
// has to reach those literals too.
const QString AppTbl = QStringLiteral("Mapa_Nehody");

const TidaFields& AppFields()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for any caller.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
    });
    return f;
}
const TidaIndices& AppIndices()
{
    // The tests look a record up by filling only Id in a buffer after ActivatePrimaryIndex(), so
    // the primary index has to rest on Id alone.
    static const TidaIndices i = MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)});
    return i;
}

// The collision dialog answered from a list (csAbort when it runs out), each
// question kept as "caption|table|text|button names".
class TReplayPresenter : public karbo::test::TProgressLines
{
public:
    // The set of offered solutions is ignored: an answer from the list is returned even if the
    // dialog had no such button. A case must therefore pair its answers with the button names it
    // expects in Asked.
    TCollisionSolution CollisionDialog(const QString& WndCaption, const QString& TableName, const QString& Info,
                                       TCollisionSolutions, const QStringList& SolNames) override
    {
        Asked << WndCaption + u'|' + TableName + u'|' + Info + u'|' + SolNames.join(u',');
        // The hook runs after the question is noted and before an answer is taken. One that throws
        // still leaves the question in Asked and the answer in the list.
        if (OnAsk)
            OnAsk();
        // With no answer left the replay is told to abort, so a question that a test did not
        // foresee cannot overwrite anything unnoticed.
        return Answers.isEmpty() ? csAbort : Answers.takeFirst();
    }
    QStringList Asked;
    // Used up from the front, one for each question, so the order has to be the order in which the
    // replay asks.
    QList<TCollisionSolution> Answers;
    // Called from inside the running replay, which lets a test call the archive manager again or
    // throw at that very point.
    std::function<void()> OnAsk;
};

// Objects whose numbers are in Locked are held by someone else.
class TLocks : public ILockMgr
{
public:
    bool Acquire(const QString&, const QString&, const TGrfIdt&, const QString&, bool) override { return true; }
    // The refusal expected in the locked case ends with this text, after the object's identifier.
    QString LastMsg() override { return QStringLiteral("zamčeno uživatelem Novák"); }
    bool Release(const QString&, const QString&, const TGrfIdt&) override { return true; }
    // Only the number decides: with 2 in Locked an object of any kind, level or table numbered 2
    // counts as held.
    bool Unlocked(const QString&, const QString& TableName, const TGrfIdt& Idt, bool) override
    {
        Checked << TableName;
        return !Locked.contains(Idt.Number);
    }
    TLockType Info(const QString&, const QString&, const TGrfIdt&, TLockRec&) override { return ltUnlocked; }
    QSet<int32_t> Locked;
    QStringList Checked;
};

class TTools : public IDbToolsMgr
{
public:
    // Hands out the same object that tests reach as Tools->Locks, so a number added there takes
    // effect at the next check.
    std::shared_ptr<ILockMgr> GetLock() override { return Locks; }
    std::shared_ptr<TLocks> Locks = std::make_shared<TLocks>();
};

// The server takes every finished action.
class TAsc : public grftest::TAscDouble
{
public:
    bool SyncArchiveUpdate(const QString&, uint32_t, QString& Error) override
    {
        Error.clear();
        return true;
    }
};

// The tests write through File and App inside Operation(), which makes the archive steps, then let
// Mgr undo or redo them. The outcome is read from the store file by SQL, from Presenter for
// questions and errors, and from the manager's own position. Members are public because the
// parameterised cases are lambdas that receive the fixture from outside.
class ArchiveReplay : public GrfFixture
{
public:
    void SetUp() override
    {
        // The base comes first, since Map, Store and the doubles used below belong to it.
        GrfFixture::SetUp();
        Asc = std::make_shared<TAsc>();
        Map->SetAsc(Asc);
        Map->SetArchive(Mgr);
        Map->SetDbTools(Tools);
        Mgr->Activate();
        // Version 3.2 is the text that the two version tests search for in the stored images. With
        // another number here their SQL replace() would change nothing. A failed assertion in
        // SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(Store->Ida->TableCreate(QStringLiteral("Local"), Db, AppTbl, QString(), AppFields(), AppIndices(),
                                            TidaTableInfo::Make(ftUndetermined, TVersion::Make(3, 2), 0), false,
                                            QString()));
        File = OpenFile();
        ASSERT_TRUE(File);
        App = Store->Ida->TableOpen(QStringLiteral("Local"), Db, AppTbl, QString());
        ASSERT_TRUE(App);
    }
    void TearDown() override
    {
        // The fixture gives up its own table handles before the manager is deactivated and before
        // the base takes down the rest.
        File.reset();
        App.reset();
        Mgr->Deactivate();
        GrfFixture::TearDown();
    }

    // One operation of the user: its writes become one action and one step.
    void Operation(const QString& Caption, const std::function<void()>& Writes)
    {
        // The block lives until the function returns, so the writes fall inside it and its
        // destructor closes the action even if one of them throws. Writes made outside such a
        // block add no step: MemoryIndex() counts operations only.
        TArchiveMemoryBlock block(Caption, {Db});
        Writes();
    }
    // The point numbered Number in the file, with a colour that tells its
    // versions apart.
    void PutPoint(int32_t Number, uint16_t Color, double Y = 1000)
    {
        // The level 2 and the zero must agree with TGrfIdt::Make(1, 2, 0, Number), by which
        // DropPoint() and the tests find the point again.
        auto p = Point(2, 0, Number, Y, 2000, 1);
        p->Color = Color;
        // Writing a number that is already in the file replaces the object, so a second PutPoint()
        // with another colour is an edit and the first one a creation.
        ASSERT_TRUE(File->ObjectWrite(p, true));
    }
    // Points 1 and 2 of colour 1, then one operation gives both colour 2.
    void TwoPointsEdited()
    {
        // These two writes precede the operation and are no step; they give the state that an undo
        // returns to. The operation then holds change 1 for point 1 and change 2 for point 2, and
        // an undo meets point 2 first.
        PutPoint(1, 1);
        PutPoint(2, 1);
        Operation(QStringLiteral("úprava"), [&] {
            PutPoint(1, 2);
            PutPoint(2, 2);
        });
    }
    // The assertion makes a missing point fail the test instead of passing as a deletion.
    void DropPoint(int32_t Number) { ASSERT_TRUE(File->ObjectDelete(TGrfIdt::Make(1, 2, 0, Number))); }
    // The application record Id, changed from its current state (recorded).
    void PutRecord(int32_t Id, const QString& Name)
    {
        // Two buffers are needed because the archive wants both images: old starts with the key
        // alone and is filled with the stored record when the search finds it, while rec carries
        // the new values.
        TidaRecordBuffer old(App);
        TidaRecordBuffer rec(App);
        App->ActivatePrimaryIndex();
        old.Set(QStringLiteral("Id"), Id);
        // Decides between edit and creation. After PutRecord(1, "a") a call PutRecord(1, "b")
        // finds the record, so old holds "a" and becomes the image before the change.
        const bool exists = App->RecordFind(old.Data(), true, 1);
        rec.Set(QStringLiteral("Id"), Id);
        rec.Set(QStringLiteral("Name"), Name);
        // A failed write returns here, before MemoryDb(), so the archive never gets a change that
        // did not reach the table.
        ASSERT_TRUE(exists ? App->RecordModify(rec.Data(), true) : App->RecordAdd(rec.Data()));
        // Writing through App does not record by itself; this call does. A null earlier image
        // marks a creation. The empty identifier is passed for application records, which is why
        // their questions and errors are expected with GrfIdtToStr(TGrfIdt()).
        Mgr->MemoryDb(App, TGrfIdt(), exists ? old.Data() : nullptr, rec.Data());
    }
    // Someone else's later work: another user at a later time, unrecorded.
    void AsOtherUser(const std::function<void()>& Writes)
    {
        // User and time are put back afterwards so that the replay runs as the first user again.
        // They are not restored if Writes throws.
        const uint32_t user = SysAdmin->User;
        const double time = Asc->Time;
        SysAdmin->User = 8;
        // The fixture's clock starts at 45000.25, so the other user's objects carry 45000.75 and
        // user 8, which sets them apart from the archived images.
        Asc->Time = time + 0.5;
        Writes();
        SysAdmin->User = user;
        Asc->Time = time;
    }
    QStringList Points() const
    {
        // Read past the open table, straight from the file. The object's data is part of the row,
        // so comparing two lists also compares content, update user and update time. The condition
        // on Kind keeps other objects of the table out.
        return StoreFileRows(Dir.path(), QStringLiteral("SELECT \"Number\", \"UpdateUser\", \"UpdateTime\", hex(\"Data\") "
                                                        "FROM \"Mapa\" WHERE \"Kind\"=1 ORDER BY \"Number\""));
    }
    QStringList Records() const
    {
        // A record comes out as "1|a"; sorting by Id makes the lists comparable whatever the order
        // of writing.
        return StoreFileRows(Dir.path(), QStringLiteral("SELECT \"Id\", \"Name\" FROM \"Mapa_Nehody\" ORDER BY \"Id\""));
    }
    // The changes of an action as "Id state number".
    QStringList Changes(int32_t GroupId) const
    {
        // Change numbers start again at 1 within each action, so a change is identified only
        // together with its GroupId.
        return StoreFileRows(Dir.path(), QStringLiteral("SELECT \"Id\", \"State\", \"Number\" FROM \"Archive_Db\" "
                                                        "WHERE \"GroupId\"=%1 ORDER BY \"Id\"")
                                             .arg(GroupId));
    }
    int32_t LastGroup() const
    {
        // max() over an empty table still yields one row with no number in it, and toInt() turns
        // that into 0. An archive without actions thus gives 0 either way.
        const QStringList r = StoreFileRows(Dir.path(), QStringLiteral("SELECT max(\"GroupId\") FROM \"Archive_Act\""));
        return r.isEmpty() ? 0 : r.first().toInt();
    }
    QStringList Errors() const
    {
        QStringList out;
        // Only the icon mark is cut off; a line without it is kept whole, so any other progress
        // line would show up in the comparison as well.
        for (const QString& l : Presenter->Lines)
            out << QString(l).remove(QStringLiteral("<icon=157> "));
        return out;
    }

    std::shared_ptr<TArchiveMgr> Mgr = std::make_shared<TArchiveMgr>();
    std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
    std::shared_ptr<TReplayPresenter> Presenter = std::make_shared<TReplayPresenter>();
    // Has to stay below Presenter: members are initialised in the order of declaration, and this
    // scope takes the pointer. On destruction it ends first, before the fixture lets go of the
    // presenter.
    TProgressPresenterScope PresenterScope{Presenter};
    IGrfFilePtr File;
    IidaTablePtr App;
};


// ---------------------------------------------------------------- the edge cases of a replay

// One replay of the step before it: what was done, what someone else did
// afterwards, the answers of the collision dialog, and what must follow.
struct TReplayCase
{
    const char* Name;
    // May also write outside an operation to prepare the earlier state; the last operation in it
    // is what gets undone.
    std::function<void(ArchiveReplay&)> Step;
    // Null when nobody interferes; otherwise run through AsOtherUser().
    std::function<void(ArchiveReplay&)> Meanwhile;
    QList<TCollisionSolution> Answers;
    // The questions asked, with %A and %B for the two objects' identifiers.
    QStringList Asked;
    // In the order of the replay, which goes backwards: the line of change 2 comes before that of
    // change 1.
    QStringList Errors;
    // The points 1 and 2 afterwards as "number:colour" ("-": absent).
    QStringList Colors;
};
// Found by googletest through the argument's namespace, so a failing case is shown by its name and
// not as raw bytes.
void PrintTo(const TReplayCase& C, std::ostream* Os) { *Os << C.Name; }

class ReplayCases : public ArchiveReplay, public testing::WithParamInterface<TReplayCase>
{
public:
    QStringList ColorsNow()
    {
        QStringList out;
        for (int32_t n : {1, 2}) {
            const IMapObjectPtr obj = File->ObjectRead(TGrfIdt::Make(1, 2, 0, n));
            // Casting a null pointer gives null, so an absent object ends as "1:-" without a
            // separate check. An object of another type would give the same.
            const auto p = std::dynamic_pointer_cast<TTestPoint>(obj);
            out << QString::number(n) + u':' + (p ? QString::number(p->Color) : QStringLiteral("-"));
        }
        return out;
    }
};

// The cases hold placeholders so that they need not know how GrfIdtToStr() writes an identifier;
// the test fills them in just before comparing.
QString Ids(QString S)
{
    return S.replace(QStringLiteral("%A"), GrfIdtToStr(TGrfIdt::Make(1, 2, 0, 1)))
        .replace(QStringLiteral("%B"), GrfIdtToStr(TGrfIdt::Make(1, 2, 0, 2)));
}

// Runs the step, the other user's work and the undo in that order, then compares questions, errors
// and colours exactly. An extra question or error fails the case as surely as a missing one.
TEST_P(ReplayCases, UndoOfTheLastStep)
{
    const TReplayCase& c = GetParam();
    c.Step(*this);
    // Calling an empty std::function throws, hence the test for null.
    if (c.Meanwhile)
        AsOtherUser([&] { c.Meanwhile(*this); });
    Presenter->Answers = c.Answers;
    // Without a step to undo, the comparisons below would say nothing about a replay.
    ASSERT_TRUE(Mgr->CanUndo());
    Mgr->Undo();
    QStringList asked;
    for (const QString& q : c.Asked)
        asked << Ids(q);
    EXPECT_EQ(Presenter->Asked, asked);
    QStringList errors;
    for (const QString& e : c.Errors)
        errors << Ids(e);
    EXPECT_EQ(Errors(), errors);
    EXPECT_EQ(ColorsNow(), c.Colors);
    // Holds for the skipped, aborted and locked cases too: however a replay ends, it must not keep
    // a table open.
    EXPECT_EQ(Mgr->ReplayOpenCount(), 0);
}

// arg() replaces only numbered markers, so Changed.arg("%B") leaves "%B" in the text for Ids() to
// fill in later.
const QString Changed = QStringLiteral("Rekonstrukce|Mapa|Objekt %1 byl mezitím změněn.|Přepsat,Přeskočit,Přečíslovat");

// The suite has no name generator, so its tests are numbered and PrintTo() tells which case it is.
// In the abort case the question about point 2 comes first and point 1 is never reached, so the
// colours stay "1:2" and "2:3".
INSTANTIATE_TEST_SUITE_P(
    Archive, ReplayCases,
    testing::Values(
        TReplayCase{"CreationUndoneWhenUntouched",
                    [](ArchiveReplay& T) { T.Operation(QStringLiteral("založení"), [&] { T.PutPoint(1, 5); }); },
                    nullptr,
                    {},
                    {},
                    {},
                    {"1:-", "2:-"}},
        TReplayCase{"SkipAllSkipsEveryLaterChangeConflict",
                    [](ArchiveReplay& T) { T.TwoPointsEdited(); },
                    [](ArchiveReplay& T) {
                        // Both points are in conflict, but the answer to the first question, which
                        // is about point 2, also settles point 1. One question is therefore asked
                        // and two skipped changes are reported.
                        T.PutPoint(1, 3);
                        T.PutPoint(2, 3);
                    },
                    {csSkipAll},
                    {Changed.arg(QStringLiteral("%B"))},
                    {"2. %B: změna objektu přeskočena", "1. %A: změna objektu přeskočena"},
                    {"1:3", "2:3"}},
        TReplayCase{"OverwriteReplacesTheOtherUsersChange",
                    [](ArchiveReplay& T) {
                        // Colour 1 is the state before the operation. The undo brings it back over
                        // the other user's colour 3 because the answer is to overwrite.
                        T.PutPoint(1, 1);
                        T.Operation(QStringLiteral("úprava"), [&] { T.PutPoint(1, 2); });
                    },
                    [](ArchiveReplay& T) { T.PutPoint(1, 3); },
                    {csOverwrite},
                    {Changed.arg(QStringLiteral("%A"))},
                    {},
                    {"1:1", "2:-"}},
        TReplayCase{"DeletionUndoneAsksWhenTheObjectReappeared",
                    [](ArchiveReplay& T) {
                        // The undo wants to insert point 1 again and finds one with colour 7 in
                        // its place. Skipping leaves that one.
                        T.PutPoint(1, 1);
                        T.Operation(QStringLiteral("smazání"), [&] { T.DropPoint(1); });
                    },
                    [](ArchiveReplay& T) { T.PutPoint(1, 7); },
                    {csSkip},
                    {QStringLiteral("Rekonstrukce|Mapa|Objekt %A byl mezitím založen.|Přepsat,Přeskočit,Přečíslovat")},
                    {"1. %A: změna objektu přeskočena"},
                    {"1:7", "2:-"}},
        TReplayCase{"EditUndoneReinsertsAnObjectDeletedMeanwhile",
                    [](ArchiveReplay& T) {
                        // Here the object to be changed back is gone. Nothing can be overwritten,
                        // so no question is asked and the point is inserted with colour 1.
                        T.PutPoint(1, 1);
                        T.Operation(QStringLiteral("úprava"), [&] { T.PutPoint(1, 2); });
                    },
                    [](ArchiveReplay& T) { T.DropPoint(1); },
                    {},
                    {},
                    {},
                    {"1:1", "2:-"}},
        TReplayCase{"CreationOfAChangedObjectAsksBeforeDeleting",
                    [](ArchiveReplay& T) { T.Operation(QStringLiteral("založení"), [&] { T.PutPoint(1, 5); }); },
                    [](ArchiveReplay& T) { T.PutPoint(1, 6); },
                    {csSkip},
                    {QStringLiteral("Rekonstrukce|Mapa|Objekt %A mezitím změněn.|Smazat,Nechat")},
                    {"1. %A: mazání objektu přeskočeno"},
                    {"1:6", "2:-"}},
        TReplayCase{"AbortStopsTheReplay",
                    [](ArchiveReplay& T) { T.TwoPointsEdited(); },
                    [](ArchiveReplay& T) { T.PutPoint(2, 3); },
                    {csAbort},
                    {Changed.arg(QStringLiteral("%B"))},
                    {"2. %B: přerušeno uživatelem!"},
                    {"1:2", "2:3"}},
        TReplayCase{"LockedObjectIsLeftAndTheReplayGoesOn",
                    [](ArchiveReplay& T) {
                        T.TwoPointsEdited();
                        // Locked only after the edits. The undo then leaves point 2 at colour 2,
                        // reports the refusal and still returns point 1 to colour 1, without a
                        // question.
                        T.Tools->Locks->Locked << 2;
                    },
                    nullptr,
                    {},
                    {},
                    {"2. %B: %B zamčeno uživatelem Novák"},
                    {"1:1", "2:2"}}));

// ---------------------------------------------------------------- damaged stored images

// A change whose stored image someone altered in the archive's table: the
// replay names the change and its fault, and leaves every object and record
// as it was.
struct TDamagedImageCase
{
    // Also the test's own name through the generator below, so it must be unique and consist of
    // letters and digits.
    const char* Name;
    // The change is of an application record, not of a graphic object.
    bool Record;
    // The assignment to the last action's change, as SQL.
    const char* Damage;
    // The replay's error list, with %A for point 1's identifier and %O for the
    // identifier that the damaged image names.
    QString Error;
    // Needed only where Error contains %O; the other cases leave it empty.
    TGrfIdt Other;
};
void PrintTo(const TDamagedImageCase& C, std::ostream* Os) { *Os << C.Name; }

class DamagedImages : public ArchiveReplay, public testing::WithParamInterface<TDamagedImageCase>
{
};

// The damage is done behind the manager's back, after recording and before the undo. Exactly one
// error line, no question and unchanged rows are expected, so the fault has to be found before
// anything is restored.
TEST_P(DamagedImages, UndoNamesTheChangeAndRestoresNothingOfIt)
{
    const TDamagedImageCase& c = GetParam();
    if (c.Record) {
        // Two operations, because a creation has no earlier image: only the second one, an edit,
        // has both images to damage.
        Operation(QStringLiteral("záznam"), [&] { PutRecord(1, QStringLiteral("a")); });
        Operation(QStringLiteral("oprava"), [&] { PutRecord(1, QStringLiteral("b")); });
    } else {
        PutPoint(1, 1);
        // Point 2 exists so that an image renumbered from 1 to 2 has a real object it could
        // overwrite; its colour 3 would then change and the comparison of rows would fail.
        PutPoint(2, 3);
        Operation(QStringLiteral("úprava"), [&] { PutPoint(1, 2); });
    }
    // The first arg() puts the damage in place of %1 and the second looks for %2 in the result, so
    // a damage text must not contain a numbered marker itself.
    StoreFileExec(Dir.path(), QStringLiteral("UPDATE \"Archive_Db\" SET %1 WHERE \"GroupId\"=%2")
                                  .arg(QString::fromUtf8(c.Damage))
                                  .arg(LastGroup()));
    // Taken after the damage and just before the undo, so the comparison at the end covers the
    // replay alone.
    const QStringList points = Points();
    const QStringList records = Records();
    Mgr->Undo();
    // Record changes are archived under the empty identifier, as PutRecord() passes it.
    const QString idt = c.Record ? GrfIdtToStr(TGrfIdt()) : GrfIdtToStr(TGrfIdt::Make(1, 2, 0, 1));
    EXPECT_EQ(Errors(), QStringList{QString(c.Error).replace(QStringLiteral("%A"), idt)
                                        .replace(QStringLiteral("%O"), GrfIdtToStr(c.Other))});
    EXPECT_EQ(Presenter->Asked, QStringList());
    EXPECT_EQ(Points(), points);
    EXPECT_EQ(Records(), records);
}

// A missing image is tried both as an empty text and as NULL. The cut images keep 40 characters,
// which leaves unfinished XML. SQL replace() does nothing when the searched text is absent; the
// undo would then succeed and the case fail for want of its error, so a change of the image format
// shows up here.
INSTANTIATE_TEST_SUITE_P(
    Archive, DamagedImages,
    testing::Values(
        TDamagedImageCase{"ImageOfAnotherObject", false,
                          "\"OldRec\"=replace(\"OldRec\", '<number>1</number>', '<number>2</number>')",
                          QStringLiteral("%A obraz objektu patří jinému objektu (%O)"), TGrfIdt::Make(1, 2, 0, 2)},
        TDamagedImageCase{"ImageOfAnotherLevel", false,
                          "\"OldRec\"=replace(\"OldRec\", '<level>2</level>', '<level>7</level>')",
                          QStringLiteral("%A obraz objektu patří jinému objektu (%O)"), TGrfIdt::Make(1, 7, 0, 1)},
        TDamagedImageCase{"EditWithoutItsEarlierImage", false, "\"OldRec\"=''",
                          QStringLiteral("1. %A: poškozená archivní změna, chybí obraz před změnou"), TGrfIdt()},
        TDamagedImageCase{"EditWithoutItsLaterImage", false, "\"NewRec\"=NULL",
                          QStringLiteral("1. %A: poškozená archivní změna, chybí obraz po změně"), TGrfIdt()},
        TDamagedImageCase{"RecordEditWithoutItsEarlierImage", true, "\"OldRec\"=''",
                          QStringLiteral("1. %A: poškozená archivní změna, chybí obraz před změnou"), TGrfIdt()},
        TDamagedImageCase{"RecordEditWithItsEarlierImageCut", true, "\"OldRec\"=substr(\"OldRec\", 1, 40)",
                          QStringLiteral("1. %A: obraz záznamu nelze přečíst"), TGrfIdt()},
        TDamagedImageCase{"RecordEditWithAnotherTablesImage", true,
                          "\"OldRec\"='<?xml version=\"1.0\"?><record><kind>1</kind><number>1</number></record>'",
                          QStringLiteral("1. %A: obraz záznamu nepatří této tabulce"), TGrfIdt()},
        TDamagedImageCase{"RecordEditWithAnotherTablesLaterImage", true,
                          "\"NewRec\"='<?xml version=\"1.0\"?><record><kind>1</kind><number>1</number></record>'",
                          QStringLiteral("1. %A: obraz záznamu nepatří této tabulce"), TGrfIdt()},
        TDamagedImageCase{"RecordEditWithItsLaterImageCut", true, "\"NewRec\"=substr(\"NewRec\", 1, 40)",
                          QStringLiteral("1. %A: obraz záznamu nelze přečíst"), TGrfIdt()}),
    [](const testing::TestParamInfo<TDamagedImageCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- recording of the replay

TEST_F(ArchiveReplay, UndoOfACreationRecordsTheDeletionInANewActionWithTheStepsBoundsAndStreet)
{
    Operation(QStringLiteral("založení bodu"), [&] {
        PutPoint(1, 5);
        // Called inside the operation so that the street belongs to its action; the undo's action
        // is later expected to carry the same 4711.
        Mgr->MemoryStreet(Db, 4711);
    });
    const int32_t created = LastGroup();
    ASSERT_EQ(Mgr->MemoryIndex(), 1);
    const QString caption = Mgr->UndoCaption();
    // Only the beginning is compared, because the caption goes on after the dash with text that
    // the test does not fix.
    ASSERT_TRUE(caption.startsWith(QStringLiteral("založení bodu - "))) << caption.toStdString();
    Mgr->Undo();
    EXPECT_EQ(Points(), QStringList());
    const int32_t undo = LastGroup();
    // The replay writes exactly one action, directly after the one it undoes.
    ASSERT_EQ(undo, created + 1);
    // Change 1 of the new action, state 2 for a deletion, on point 1.
    EXPECT_EQ(Changes(undo), QStringList{QStringLiteral("1|2|1")}) << "one deletion";
    // The name gets "zpět " before the caption, and Lock 0 means the action is finished. The point
    // lies at 1000 and 2000, and the bounds 999000 and 2001000 are 999 and 2001 times a thousand,
    // one unit beyond it on either side.
    EXPECT_EQ(StoreFileRows(Dir.path(), QStringLiteral("SELECT \"GroupName\", \"Street\", ifnull(\"Lock\", 0), \"RectY1\", "
                                                       "\"RectX2\" FROM \"Archive_Act\" WHERE \"GroupId\"=%1")
                                            .arg(undo)),
              QStringList{QStringLiteral("zpět založení bodu|4711|0|999000|2001000")});
    // The replay makes no step of its own; the position moved down.
    EXPECT_EQ(Mgr->MemoryIndex(), 0);
    EXPECT_EQ(Mgr->Steps().size(), 1);
    EXPECT_TRUE(Mgr->CanRedo());
    EXPECT_EQ(Mgr->RedoCaption(), caption);
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Zpět ") + caption}) << "the optional question";
}

TEST_F(ArchiveReplay, UndoThenRedoReturnsEveryRowAndThePosition)
{
    PutPoint(1, 1);
    PutPoint(3, 1);
    Operation(QStringLiteral("první"), [&] { PutRecord(10, QStringLiteral("Praha")); });
    Operation(QStringLiteral("úprava"), [&] {
        // The operation mixes an edit that also moves the point, two creations, a deletion and a
        // record edit, so one undo and one redo pass through each sort of change.
        PutPoint(1, 2, 1500);
        PutPoint(2, 9);
        DropPoint(3);
        PutRecord(10, QStringLiteral("Brno"));
        PutRecord(11, QStringLiteral("Olomouc"));
    });
    const QStringList points = Points();
    const QStringList records = Records();
    ASSERT_EQ(Mgr->MemoryIndex(), 2);
    Mgr->Undo();
    EXPECT_NE(Points(), points);
    // Record 11 was created by the second step and disappears; record 10 goes back to the name
    // from the first step, which stays done.
    EXPECT_EQ(Records(), QStringList{QStringLiteral("10|Praha")});
    EXPECT_EQ(Mgr->MemoryIndex(), 1);
    Mgr->Redo();
    // Points() includes user and time, so equality also shows that the redo did not stamp the
    // objects anew.
    EXPECT_EQ(Points(), points) << "the objects keep their archived update time and user";
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Mgr->MemoryIndex(), 2);
    EXPECT_TRUE(Presenter->Asked.isEmpty());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
}

TEST_F(ArchiveReplay, RestoredObjectsKeepTheArchivedUpdateTimeAndUser)
{
    PutPoint(1, 1);
    Operation(QStringLiteral("úprava"), [&] { PutPoint(1, 2); });
    // The session is now user 6 at 45003.25. Were the restored point stamped as a fresh write, the
    // row would show these values and not 5 and 45000.25.
    SysAdmin->User = 6;
    Asc->Time += 3;
    Mgr->Undo();
    EXPECT_EQ(StoreFileRows(Dir.path(), QStringLiteral("SELECT \"UpdateUser\", \"UpdateTime\" FROM \"Mapa\" "
                                                       "WHERE \"Kind\"=1")),
              QStringList{QStringLiteral("5|45000.25")});
}

TEST_F(ArchiveReplay, WholeActionRedoReplaysThreeChangesOfOneObjectInTheirOrder)
{
    PutPoint(1, 1);
    Operation(QStringLiteral("tři změny"), [&] {
        // Three changes of one point in one action: backwards the colours go 4, 3, 2, 1, forwards
        // 1, 2, 3, 4. In a wrong order a change would not meet the state it expects, which would
        // raise a question or end in another colour.
        PutPoint(1, 2);
        PutPoint(1, 3);
        PutPoint(1, 4);
    });
    const int32_t action = LastGroup();
    const QStringList after = Points();
    // The last argument 0 stands for the whole action; a change number there picks a single one.
    Mgr->ArchiveUndo(aaArchiveActUndo, QStringLiteral("vrátit původní stav podle akce archivu"), Db, action, 0);
    const auto p = std::dynamic_pointer_cast<TTestPoint>(File->ObjectRead(TGrfIdt::Make(1, 2, 0, 1)));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Color, 1);
    // The redo names the original action, not the one that the undo has just recorded.
    Mgr->ArchiveRedo(aaArchiveActRedo, QStringLiteral("provést znovu podle akce archivu"), Db, action, 0);
    EXPECT_EQ(Points(), after);
    EXPECT_TRUE(Presenter->Asked.isEmpty());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
    // A replay from the browsers is a step of its own.
    EXPECT_EQ(Mgr->Steps().size(), 3);
    EXPECT_EQ(Mgr->Steps().last().Caption, QStringLiteral("provést znovu podle akce archivu"));
}

TEST_F(ArchiveReplay, OneChangeIsReplayedAlone)
{
    PutPoint(1, 1);
    PutPoint(2, 1);
    Operation(QStringLiteral("úprava"), [&] {
        PutPoint(1, 2);
        PutPoint(2, 2);
    });
    // Change 2 is the second write of the action, so point 2 returns to colour 1 and point 1 keeps
    // colour 2.
    Mgr->ArchiveUndo(aaArchiveDbUndo, QStringLiteral("vrátit původní stav podle změny archivu"), Db, LastGroup(), 2);
    const auto a = std::dynamic_pointer_cast<TTestPoint>(File->ObjectRead(TGrfIdt::Make(1, 2, 0, 1)));
    const auto b = std::dynamic_pointer_cast<TTestPoint>(File->ObjectRead(TGrfIdt::Make(1, 2, 0, 2)));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Color, 2);
    EXPECT_EQ(b->Color, 1);
}

// ---------------------------------------------------------------- refusals

TEST_F(ArchiveReplay, QuestionAnsweredNoChangesNothing)
{
    Operation(QStringLiteral("založení"), [&] { PutPoint(1, 5); });
    const QStringList before = Points();
    const int32_t group = LastGroup();
    // The undo asks first. After a refusal there is no new action in the archive and the step can
    // still be undone, as the index 1 shows.
    Answer = false;
    Mgr->Undo();
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(LastGroup(), group);
    EXPECT_EQ(Mgr->MemoryIndex(), 1);
}

TEST_F(ArchiveReplay, MissingActionAndMissingChangeAreReported)
{
    Operation(QStringLiteral("založení"), [&] { PutPoint(1, 5); });
    Mgr->ArchiveUndo(aaArchiveActUndo, QStringLiteral("vrátit"), Db, 1234, 0);
    // The action exists here and only its change 99 does not, so this reaches the second message.
    // The first one groups the digits of 1234 with a space.
    Mgr->ArchiveUndo(aaArchiveDbUndo, QStringLiteral("vrátit"), Db, LastGroup(), 99);
    EXPECT_EQ(ShownTexts(), (QStringList{QStringLiteral("Archivní akce 1 234 nebyla nalezena"),
                                         QStringLiteral("Záznam archivní zmeny nenalezen")}));
    EXPECT_EQ(Points().size(), 1);
}

TEST_F(ArchiveReplay, RecordImageOfAnotherMajorVersionStopsTheWholeReplay)
{
    Operation(QStringLiteral("záznamy"), [&] {
        PutRecord(1, QStringLiteral("a"));
        PutRecord(2, QStringLiteral("b"));
    });
    const int32_t action = LastGroup();
    // A creation has only its later image, so NewRec is the one to alter. The condition names no
    // action and relies on this test having just one with a change 2.
    StoreFileExec(Dir.path(), QStringLiteral("UPDATE \"Archive_Db\" SET \"NewRec\"=replace(\"NewRec\", "
                                             "'version=\"3.2\"', 'version=\"2.9\"') WHERE \"Id\"=2"));
    Mgr->ArchiveUndo(aaArchiveActUndo, QStringLiteral("vrátit"), Db, action, 0);
    // Change 2 is read first when going backwards. Its major version 2 against the table's 3 ends
    // the replay, so record 1 is not deleted either.
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("2. %1: nesouhlasí základní verze záznamu - přeskočeno")
                                        .arg(GrfIdtToStr(TGrfIdt()))});
    EXPECT_EQ(Records(), (QStringList{QStringLiteral("1|a"), QStringLiteral("2|b")})) << "nothing after it restored";
}

TEST_F(ArchiveReplay, RecordImageOfAnOlderMinorVersionIsRestoredWithANote)
{
    Operation(QStringLiteral("záznamy"), [&] {
        PutRecord(1, QStringLiteral("a"));
        PutRecord(2, QStringLiteral("b"));
    });
    // Only the minor version is lower, 3.1 against 3.2. The replay notes it and carries on, and
    // both records are deleted.
    StoreFileExec(Dir.path(), QStringLiteral("UPDATE \"Archive_Db\" SET \"NewRec\"=replace(\"NewRec\", "
                                             "'version=\"3.2\"', 'version=\"3.1\"') WHERE \"Id\"=2"));
    Mgr->ArchiveUndo(aaArchiveActUndo, QStringLiteral("vrátit"), Db, LastGroup(), 0);
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("2. %1: rekostrukce ze starší verze záznamu")
                                        .arg(GrfIdtToStr(TGrfIdt()))});
    EXPECT_EQ(Records(), QStringList());
}

TEST_F(ArchiveReplay, RecordChangedMeanwhileAsksWithTheTablesName)
{
    Operation(QStringLiteral("záznam"), [&] { PutRecord(1, QStringLiteral("a")); });
    Operation(QStringLiteral("oprava"), [&] { PutRecord(1, QStringLiteral("b")); });
    {
        TidaRecordBuffer rec(App);
        rec.Set(QStringLiteral("Id"), 1);
        App->ActivatePrimaryIndex();
        // The search fills the buffer with the whole record, so changing Name alone keeps the
        // rest. Without a call of MemoryDb() the archive does not learn of the change, and the
        // undo finds "c" where it expects "b".
        ASSERT_TRUE(App->RecordFind(rec.Data(), true, 1));
        rec.Set(QStringLiteral("Name"), QStringLiteral("c"));
        ASSERT_TRUE(App->RecordModify(rec.Data(), true));
    }
    Presenter->Answers = {csOverwrite};
    Mgr->Undo();
    EXPECT_EQ(Presenter->Asked,
              QStringList{QStringLiteral("Rekonstrukce|Mapa_Nehody|Záznam %1 byl mezitím změněn.|Přepsat,Přeskočit,"
                                         "Přečíslovat")
                              .arg(GrfIdtToStr(TGrfIdt()))});
    // Overwriting restores the image from before the undone edit, "a", not the "b" that the edit
    // had written.
    EXPECT_EQ(Records(), QStringList{QStringLiteral("1|a")});
}

// The replay's progress lets the program answer while it runs: the edit
// menu must not offer a step then, nor start one inside the running replay.
TEST_F(ArchiveReplay, NoStepIsOfferedOrStartedWhileAStepIsReplayed)
{
    Operation(QStringLiteral("záznam"), [&] { PutRecord(1, QStringLiteral("a")); });
    Operation(QStringLiteral("oprava"), [&] { PutRecord(1, QStringLiteral("b")); });
    {
        TidaRecordBuffer rec(App);
        rec.Set(QStringLiteral("Id"), 1);
        App->ActivatePrimaryIndex();
        ASSERT_TRUE(App->RecordFind(rec.Data(), true, 1));
        rec.Set(QStringLiteral("Name"), QStringLiteral("c"));
        ASSERT_TRUE(App->RecordModify(rec.Data(), true));
    }
    // Starts as true so that the test also fails if the hook is never called.
    bool offered = true;
    Presenter->OnAsk = [&] {
        offered = Mgr->CanUndo() || Mgr->CanRedo();
        // Called while the outer undo waits for its answer. Had either call replayed something, a
        // further question, another index or another record would show it below.
        Mgr->Redo();
        Mgr->Undo();
    };
    Presenter->Answers = {csOverwrite};
    Mgr->Undo();
    EXPECT_FALSE(offered);
    EXPECT_EQ(Presenter->Asked.size(), 1) << "the calls made inside the replay replayed nothing";
    EXPECT_EQ(Records(), QStringList{QStringLiteral("1|a")});
    // From 2 down to 1, one step for the outer undo only. Once it is over, both directions are
    // offered again.
    EXPECT_EQ(Mgr->MemoryIndex(), 1);
    EXPECT_TRUE(Mgr->CanUndo());
    EXPECT_TRUE(Mgr->CanRedo());
}

TEST_F(ArchiveReplay, ARaisingRestoreStillClosesTheBlockAndReleasesTheFiles)
{
    PutPoint(1, 1);
    Operation(QStringLiteral("úprava"), [&] { PutPoint(1, 2); });
    AsOtherUser([&] { PutPoint(1, 3); });
    // The exception leaves from the middle of the replay, when its block, progress and tables are
    // open, and has to pass through Undo() to the caller.
    Presenter->OnAsk = [] { throw std::runtime_error("dialog failed"); };
    EXPECT_THROW(Mgr->Undo(), std::runtime_error);
    // These counters show that cleaning up does not depend on the replay reaching its end.
    EXPECT_EQ(Mgr->ReplayOpenCount(), 0);
    EXPECT_EQ(ProgressDepth(), 0);
    // The block was closed: the new action is finished and a next operation
    // becomes a step of its own.
    EXPECT_EQ(StoreFileRows(Dir.path(), QStringLiteral("SELECT ifnull(\"Lock\", 0) FROM \"Archive_Act\" WHERE \"GroupId\"=%1")
                                            .arg(LastGroup())),
              QStringList{QStringLiteral("0")});
    // Removed so that no later question can throw again.
    Presenter->OnAsk = nullptr;
    Operation(QStringLiteral("další"), [&] { PutPoint(4, 1); });
    // Had the replay's block stayed open, this operation would have been drawn into it and the
    // last step would bear another caption.
    EXPECT_EQ(Mgr->Steps().last().Caption, QStringLiteral("další"));
}

// ---------------------------------------------------------------- what the display sees

class TRecordingWindow : public IMapWindow
{
public:
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    void RedrawMap() override { ++MapRedraws; }
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void RedrawSelect() override { ++SelectRedraws; }
    // Notes only whether an object was drawn or erased, in order; the tests require that neither
    // happens during a replay.
    void DrawObject(const TObjectDraw&, TObjectCanvas Canvas, TLayerRenderQuality, bool) override
    {
        Draws << (Canvas == ocErase ? QStringLiteral("dmErase") : QStringLiteral("dmNormal"));
    }
    QStringList Draws;
    int SelectRedraws = 0;
    int MapRedraws = 0;
};

class TWindows : public IMapWindows
{
public:
    // Number 0 is the one that the window reports from GetWinID(), so both ways of asking lead to
    // the same window.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? Active : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    std::shared_ptr<TRecordingWindow> Active = std::make_shared<TRecordingWindow>();
};

class TGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    IMapWindowsPtr GetMapWindows() override { return Windows; }
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
};

// The graphic-file layer with the test's file attached and active.
class TLayer : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    QString ActiveDatabaseName() override { return Db; }
    // Knows just the test's graphic file; for another table the answer is null, as for a file that
    // is not attached.
    std::shared_ptr<IGrfFileCfg> FileCfg(const QString& TableName) override
    {
        return SameText(TableName, Tbl) ? Cfg : nullptr;
    }
    std::shared_ptr<IGrfFileCfg> Cfg =
        TGrfFileCfg::Create(ltGrf, Db, Tbl, QString(), QString(), QString(), QString());
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
};

class TCache : public TStandInGrfCache
{
public:
    // Kept as one text, database/table/kind/specif/number, so a test can compare the complete list
    // of drops at once.
    void DeleteDefinition(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                          int32_t Number) override
    {
        Dropped << QStringLiteral("%1/%2/%3/%4/%5").arg(Database, Table).arg(Kind).arg(Specif).arg(Number);
    }
    void Clear() override { ++Clears; }
    QStringList Dropped;
    int Clears = 0;
};

class ArchiveReplayDisplay : public ArchiveReplay
{
public:
    void SetUp() override
    {
        // The display parts are added only after the base has created and opened its tables, so
        // that preparation runs without them.
        ArchiveReplay::SetUp();
        Map->SetGUI(Gui);
        Map->SetLayers(Layers);
        Map->SetGRFCache(Cache);
    }
    std::shared_ptr<TGui> Gui = std::make_shared<TGui>();
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    std::shared_ptr<TCache> Cache = std::make_shared<TCache>();
};

TEST_F(ArchiveReplayDisplay, TheWindowsDrawTheMapAnewOnceTheStepIsReplayed)
{
    PutPoint(1, 1);
    Operation(QStringLiteral("úprava"), [&] {
        PutPoint(1, 2);
        PutPoint(2, 2);
    });
    // Lets the redraw left over from the operation happen now. Otherwise it would merge with that
    // of the undo or be counted as its own.
    QCoreApplication::processEvents();
    const int before = Gui->Windows->Active->MapRedraws;
    Mgr->Undo();
    // Nothing is drawn object by object (erasing by drawing over leaves
    // traces); the map is drawn once, when the program is back in its loop.
    EXPECT_TRUE(Gui->Windows->Active->Draws.isEmpty());
    // Still unchanged right after Undo(): the redraw waits for the event loop.
    EXPECT_EQ(Gui->Windows->Active->MapRedraws, before);
    QCoreApplication::processEvents();
    EXPECT_EQ(Gui->Windows->Active->MapRedraws, before + 1);
    // Counted from the start of the test, so the operation and its undo may cause just one between
    // them; the same goes for the clearing of the cache.
    EXPECT_EQ(Gui->Windows->Active->SelectRedraws, 1);
    EXPECT_EQ(Cache->Clears, 1);
}

TEST_F(ArchiveReplayDisplay, AnOperationIsDrawnOnceItEnds)
{
    QCoreApplication::processEvents();
    const int before = Gui->Windows->Active->MapRedraws;
    Operation(QStringLiteral("úprava"), [&] {
        PutPoint(1, 2);
        // Gives a waiting redraw the chance to run too early; without this call the check below
        // would pass for want of an event loop.
        QCoreApplication::processEvents();
        // Not while the operation runs.
        EXPECT_EQ(Gui->Windows->Active->MapRedraws, before);
        PutPoint(2, 2);
    });
    QCoreApplication::processEvents();
    // Two writes in one operation lead to one redraw.
    EXPECT_EQ(Gui->Windows->Active->MapRedraws, before + 1);
}

TEST_F(ArchiveReplayDisplay, ARestoredDefinitionLeavesTheCache)
{
    Operation(QStringLiteral("zámek"), [&] {
        auto lock = NewMapObject<TIdtLockDouble>();
        lock->SetLastUsedNumber(1, 2, 0, 7);
        ASSERT_TRUE(File->ObjectWrite(lock, true));
    });
    Mgr->Undo();
    // The whole list is compared, so writing the definition must not drop it; only undoing its
    // creation does, and exactly once.
    EXPECT_EQ(Cache->Dropped, QStringList{QStringLiteral("%1/%2/%3/0/0").arg(Db, Tbl).arg(IdtLockKind)});
    EXPECT_TRUE(Gui->Windows->Active->Draws.isEmpty());
}

// ---------------------------------------------------------------- a replay broken off

TEST_F(ArchiveReplay, AnUndoBrokenOffLeavesTheFileTheArchiveAndTheStepAsBefore)
{
    // Three points created in one step; someone changes the first one
    // meanwhile, and the undo that reaches it (last, reading backwards) is
    // stopped at the question.
    Operation(QStringLiteral("založení"), [&] {
        PutPoint(1, 5);
        PutPoint(2, 5);
        PutPoint(3, 5);
    });
    AsOtherUser([&] { PutPoint(1, 6); });
    // Taken after the other user's change, so it holds point 1 with colour 6: that is the state
    // the broken-off undo has to leave.
    const QStringList points = Points();
    const QString undo = Mgr->UndoCaption();
    const int index = Mgr->MemoryIndex();
    const int32_t group = LastGroup();
    Presenter->Answers = {csAbort};
    Mgr->Undo();
    EXPECT_EQ(Presenter->Asked.size(), 1);
    // Points 3 and 2 were deleted before the question: they are back.
    EXPECT_EQ(Points(), points);
    EXPECT_EQ(Mgr->MemoryIndex(), index);
    EXPECT_EQ(Mgr->UndoCaption(), undo);
    // The position did not move, so there is nothing to redo.
    EXPECT_FALSE(Mgr->CanRedo());
    // The replay left no action of its own in the archive.
    EXPECT_EQ(LastGroup(), group);
    EXPECT_EQ(Mgr->ReplayOpenCount(), 0);
    EXPECT_EQ(ProgressDepth(), 0);
    // Taken again and let through, the step is undone whole.
    Presenter->Answers = {csOverwrite};
    Mgr->Undo();
    // The conflict on point 1 is still there and is asked about again; this time the answer lets
    // the replay reach its end and the position drops by one.
    EXPECT_EQ(Mgr->MemoryIndex(), index - 1);
    EXPECT_TRUE(Mgr->CanRedo());
    // Undoing a creation means deleting, so letting it through removes point 1 despite its later
    // change, along with 2 and 3.
    EXPECT_EQ(Points().size(), 0);
}

} // namespace archivereplaytest
