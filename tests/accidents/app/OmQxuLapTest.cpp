// The linking mode of a reduced section and the application's command that
// starts it and stores its outcome: the real dispatcher with the mode
// registered by its class name, the link table "MAPA_Qxu" and the graphic
// file "MAPA" on the stand-in world's store, a street network double whose
// laps lie one above the other (lap (c1, c2) at the height c1), a recording
// lock manager, and messages and questions answered by the presenter.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/app/OmQxuLap.h"
#include "accidents/app/TwQxuLap.h"
#include "accidents/data/QxuLap.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/StandInWorld.h"
#include "tests/accidents/data/AccidentDoubles.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMap>
#include <QToolButton>
#include <optional>
#include <gtest/gtest.h>

namespace omqxulaptest {

namespace {

// The graphic file's name doubles as the stem of the link table's name: the helpers open cGrf +
// cQxuSuffix within the same database.
const QString cDb = QStringLiteral("Nehody");
const QString cGrf = QStringLiteral("MAPA");
// The number 40, the last argument, is what a lock key ends in. TLayer hands this identifier out
// as the selected object and Section() gives it to its line, so the command finds the section that
// PutSection stored.
const TGrfIdt cLineIdt = TGrfIdt::Make(2, 2, 0, 40);

// Decodes a literal as UTF-8, so the Czech texts compare correctly only while this source is saved
// in that encoding.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A lap's line as the street network gives it: its crossings in its
// application data, lying at the height of its first crossing.
std::shared_ptr<IGrfObject> LapLine(const TStreetLap& Lap)
{
    auto line = NewMapObject<TObjLine>();
    // The number is built from both crossings, so a lap and its reverse get different objects: (5,
    // 7) gives 5007 and (7, 5) gives 7005. That stays unique only while Crossing2 is below 1000.
    line->SetIdt(TGrfIdt::Make(2, 1, 0, Lap.Crossing1 * 1000 + Lap.Crossing2));
    // Y comes first in a coordinate: lap (103, 104) is a line at Y 103 running from X 0 to X 10.
    line->SetElements(TLines{TDynCoordFArray{{double(Lap.Crossing1), 0}, {double(Lap.Crossing1), 10}}});
    line->SetAppData(u("Crossing1"), QString::number(Lap.Crossing1));
    line->SetAppData(u("Crossing2"), QString::number(Lap.Crossing2));
    return line;
}

class TStreets : public ILayerStn
{
public:
    QList<TStreetLap> Laps;
    // The lap the user picks from the list; none: the pick is cancelled.
    std::optional<TStreetLap> Picked;
    // A cancelled pick leaves Lap as the caller passed it and returns false.
    bool SelectStreetLap(TStreetLap& Lap) override
    {
        if (Picked)
            Lap = *Picked;
        return Picked.has_value();
    }
    // Knows only the laps in Laps, matched with their direction. For any other lap Obj becomes
    // null and the result is false, which is how tests get a lap without a line, such as (300,
    // 301).
    bool StreetLapObj(const TStreetLap& Lap, std::shared_ptr<IGrfObject>& Obj) override
    {
        Obj = Laps.contains(Lap) ? LapLine(Lap) : nullptr;
        return Obj != nullptr;
    }
    // Ignores the search distance and compares Y exactly, so a click must lie right on the lap's
    // height: Y 103 hits (103, 104), Y 103.5 hits nothing. X does not matter. Of laps with the
    // same Crossing1 the first in Laps wins. On a miss Info is left untouched.
    bool NearStreetLap(const TMapCoordF& Coord, double, TStreetLapInfo& Info) override
    {
        for (const TStreetLap& lap : Laps)
            if (Coord.Y == lap.Crossing1) {
                Info = TStreetLapInfo();
                Info.StreetLap = lap;
                return true;
            }
        return false;
    }
};

class TLayer : public ILayerGRF
{
public:
    std::shared_ptr<TKarbolinexGrfAppInterface> App = std::make_shared<TKarbolinexGrfAppInterface>();
    // A test changes this to make the command work on another object, for instance one that is not
    // stored.
    TGrfIdt Selected = cLineIdt;
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override { return true; }
    QString ActiveDatabaseName() override { return cDb; }
    QString ActiveTableName() override { return cGrf; }
    // Opens the file from the world's store on each call, so the command sees what the test has
    // written and closed before.
    std::shared_ptr<IGrfFile> ActiveFile(bool) override
    {
        TIdaError error;
        return TGrfFile::Open(cDb, cGrf, QString(), true, error);
    }
    int WorkCount() override { return 1; }
    TGrfIdt WorkFirstIdt() override { return Selected; }
    QString ObjectName(const IMapObject&) override { return QString(); }
    // The object's name as it appears in the command's messages: number 41 becomes "Úsek 41". The
    // using declaration after it keeps the base's other overloads visible, which the overrides
    // here would otherwise hide.
    QString ObjectName(const QString&, const TGrfIdt& Idt) override { return u("Úsek ") + QString::number(Idt.Number); }
    using ILayerGRF::ObjectName;
};

class TLayers : public TGrfOnlyLayers<TLayer>
{
public:
    // Kept under its concrete type so that tests can set Laps and Picked while the code under test
    // sees only ILayerStn.
    std::shared_ptr<TStreets> Streets = std::make_shared<TStreets>();
    std::shared_ptr<ILayerStn> GetStn() override { return Streets; }
};

// The locks held, "database/table/number"; Refuse refuses every lock.
class TLocks : public ILockMgr
{
public:
    // A list and not a set: a lock acquired twice stands here twice, and one release takes out one
    // entry. An empty list therefore means that each acquire was matched by a release.
    QStringList Held;
    QStringList Captions;
    bool Refuse = false;
    static QString Key(const QString& Db, const QString& Table, const TGrfIdt& Idt)
    {
        return Db + u("/") + Table + u("/") + QString::number(Idt.Number);
    }
    bool Acquire(const QString& Db, const QString& Table, const TGrfIdt& Idt, const QString& Description,
                 bool) override
    {
        // Noted before the refusal is decided, so Captions also holds the descriptions of refused
        // requests.
        Captions << Description;
        if (Refuse)
            return false;
        Held << Key(Db, Table, Idt);
        return true;
    }
    QString LastMsg() override { return QString(); }
    bool Release(const QString& Db, const QString& Table, const TGrfIdt& Idt) override
    {
        // False when the key is not held, so a release too many does not pass as a success.
        return Held.removeOne(Key(Db, Table, Idt));
    }
    bool Unlocked(const QString&, const QString&, const TGrfIdt&, bool) override { return true; }
    TLockType Info(const QString&, const QString&, const TGrfIdt&, TLockRec&) override { return ltUnlocked; }
};

class TTools : public IDbToolsMgr
{
public:
    std::shared_ptr<TLocks> Locks = std::make_shared<TLocks>();
    std::shared_ptr<ILockMgr> GetLock() override { return Locks; }
};

// Shorthand for one row of the link table: the section's two numbers, then the lap's two crossings
// in their direction.
TQxuLapRec Link(int32_t Red1, int32_t Red2, int32_t Crossing1, int32_t Crossing2)
{
    return TQxuLapRec{Red1, Red2, TStreetLap{Crossing1, Crossing2}};
}

// Puts the doubles behind the global Map, registers the linking mode and collects what it shows,
// counts and reports. The members are the test's view of that: Shown for messages, Changes for
// list changes, Calls for the end of the mode.
class OmQxuLapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        ASSERT_TRUE(World.Start({cDb}));
        ASSERT_TRUE(World.LogIn({{1, u("admin")}, {5, u("novak")}}, 5));
        // The database and the logged-in user must exist before the world is installed and the
        // services are put into Map, since the mode and the command reach them through these
        // globals.
        World.Install();
        Map->SetLayers(Layers);
        Map->SetOMD(Omd);
        Map->SetDbTools(Tools);
        // Registration has to come before RunClassCreator, which looks the creator up by the class
        // name and builds the mode from the "Mode" parameter.
        RegisterQxuLapModeClass();
        QVariantMap params{{u("Mode"), int(omQxuLap)}};
        ASSERT_TRUE(RunClassCreator(TOmQxuLap::ClassName, params, u("test")));
        // The laps of the network. (5, 7) and (7, 5) are there as a pair to show that direction
        // counts; a lap outside this list has no line.
        Layers->Streets->Laps = {{101, 102}, {103, 104}, {105, 106}, {5, 7}, {7, 5}};
        // A static hook holding this fixture's pointer, so TearDown must clear it before the
        // fixture is destroyed.
        TOmQxuLap::OnLapsChanged = [this] { ++Changes; };
        ResetOptionalMsgs();
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool& Checked) {
                // Messages and questions both pass here. The text is recorded and Answer is
                // returned, which counts as yes or no for a question and has no meaning for a
                // plain message.
                Shown << Msg;
                Checked = false;
                return Answer;
            });
    }
    void TearDown() override
    {
        // Many tests leave the mode running. It is ended first, while the hook, the presenter and
        // the services it may use are still in place. The loop stops when no mode is active or
        // when one refuses to end, so it cannot spin on a refusal.
        while (Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
        }
        TOmQxuLap::OnLapsChanged = nullptr;
        // Takes the creator out of the global registry again, so the next test starts from its own
        // registration.
        RegisterClassCreator(TOmQxuLap::ClassName, nullptr);
        Presenter.reset();
        Map->SetOMD(nullptr);
        Map->SetDbTools(nullptr);
        World.Stop();
    }

    // Writes rows straight into the link table, past the mode's checks. It returns void because
    // the ASSERT macros need that; a failed one leaves only this helper, and the calling test goes
    // on with the failure recorded.
    void PutLinks(const TQxuLapRecs& Rows)
    {
        TIdaError error;
        const IQxuLapFilePtr f =
            TQxuLapFile::Open(World.Ida->GetSession(World.Session), cDb, cGrf + cQxuSuffix, true, error);
        ASSERT_TRUE(f);
        const IidaDataSourcePtr t = f->GetDataSource();
        for (const TQxuLapRec& r : Rows) {
            // A new buffer for each row, so no field value carries over from the row before.
            TidaRecordBuffer b(t);
            ASSERT_TRUE(WriteRow(t->GetFieldList(), r, b.Data()));
            ASSERT_TRUE(f->RecordWrite(b.Data()));
        }
        f->Close();
    }
    // Reads the whole link table in the order the table delivers it, which is not the order of the
    // mode's list: laps accepted as 103, 101, 105 come back as 101, 103, 105. A table that cannot
    // be opened gives an empty list, the same as one without rows.
    TQxuLapRecs StoredLinks()
    {
        TIdaError error;
        const IQxuLapFilePtr f =
            TQxuLapFile::Open(World.Ida->GetSession(World.Session), cDb, cGrf + cQxuSuffix, true, error);
        if (!f)
            return {};
        TQxuLapRecs rows;
        const IidaDataSourcePtr t = f->GetDataSource();
        f->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
            TQxuLapRec r;
            if (ReadRow(t->GetFieldList(), Rec, r))
                rows << r;
        });
        f->Close();
        return rows;
    }
    // A section along X 0 from Y 0 to Y 200. Store1 and Store2 carry its two numbers, and these
    // name the section in the link table.
    static std::shared_ptr<IObjLine> Section(int32_t Red1, int32_t Red2)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(cLineIdt);
        line->SetElements(TLines{TDynCoordFArray{{0, 0}, {200, 0}}});
        line->SetStore1(Red1);
        line->SetStore2(Red2);
        return line;
    }
    // Stores the section under cLineIdt, the object TLayer reports as selected. Without this call
    // the command finds no object to read.
    void PutSection(int32_t Red1, int32_t Red2)
    {
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::Open(cDb, cGrf, QString(), true, error);
        ASSERT_TRUE(f && f->ObjectInsert(std::dynamic_pointer_cast<IGrfObject>(Section(Red1, Red2)), false));
        f->Close();
    }
    // The mode started as the application starts it, for the section (3, 7).
    std::shared_ptr<TOmQxuLap> Start(const TQxuLapRecs& Laps = {})
    {
        // Activation gives a running mode only if SetUp's creator run succeeded; otherwise Mode()
        // is null and the caller's ASSERT_TRUE(mode) reports it.
        Omd->ModeActivate(omQxuLap, dbaApp1);
        const auto mode = Mode();
        if (!mode)
            return nullptr;
        // The line must be set before the laps, because a mode without a line keeps its list empty
        // and SetQxuLaps would have no effect.
        mode->SetLine(Section(3, 7));
        // Records each end of the mode as text, for example "ok 3-7 1" for an accepted section (3,
        // 7) with one lap. A null object would show as -1--1.
        mode->SetCallBack([this](bool Ok, const std::shared_ptr<IObjLine>& Obj, const TQxuLapRecs& Laps) {
            Calls << QStringLiteral("%1 %2-%3 %4")
                         .arg(Ok ? u("ok") : u("no"))
                         .arg(Obj ? std::dynamic_pointer_cast<IGrfObject>(Obj)->GetStore1() : -1)
                         .arg(Obj ? std::dynamic_pointer_cast<IGrfObject>(Obj)->GetStore2() : -1)
                         .arg(Laps.size());
            Finished = Laps;
        });
        mode->SetQxuLaps(Laps);
        return mode;
    }
    // Null when the mode is not running, so it also tells whether the command has started it.
    std::shared_ptr<TOmQxuLap> Mode() const
    {
        return std::dynamic_pointer_cast<TOmQxuLap>(Omd->GetRunningMode(omQxuLap));
    }
    // One text per row, "Red1-Red2:Crossing1-Crossing2", so that a failed comparison shows the
    // rows in readable form.
    static QStringList Laps(const TQxuLapRecs& Recs)
    {
        QStringList s;
        for (const TQxuLapRec& r : Recs)
            s << QStringLiteral("%1-%2:%3-%4").arg(r.Red1).arg(r.Red2).arg(r.Lap.Crossing1).arg(r.Lap.Crossing2);
        return s;
    }

    // Declared first and so destroyed last, after the layers, modes and tools that were used on
    // top of it.
    karbo::test::TStandInWorld<TAppVarsAsc> World{u("Karbolinex"), cDb};
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
    std::unique_ptr<TMessagePresenterScope> Presenter;
    QStringList Shown;
    bool Answer = true;
    int Changes = 0;
    QStringList Calls;
    TQxuLapRecs Finished;
};

// ---------------------------------------------------------------- the mode

TEST_F(OmQxuLapTest, AClickAddsALapAndASecondTakesItOut)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // Counted from here because Start itself sets the laps and may already have reported a change.
    const int before = Changes;
    mode->PointingDeviceClick(nullptr, TMapCoordF(103, 5), false);
    EXPECT_EQ(Laps(mode->GetQxuLaps()), QStringList{u("3-7:103-104")});
    mode->PointingDeviceClick(nullptr, TMapCoordF(101, 5), false);
    EXPECT_EQ(Laps(mode->GetQxuLaps()), (QStringList{u("3-7:103-104"), u("3-7:101-102")}));
    // The second click on 103 takes out the first entry, and the remaining one moves up. The three
    // changes expected below are two additions and this removal.
    mode->PointingDeviceClick(nullptr, TMapCoordF(103, 5), false);
    EXPECT_EQ(Laps(mode->GetQxuLaps()), QStringList{u("3-7:101-102")});
    // Nothing near: nothing changes.
    mode->PointingDeviceClick(nullptr, TMapCoordF(999, 5), false);
    EXPECT_EQ(Laps(mode->GetQxuLaps()), QStringList{u("3-7:101-102")});
    EXPECT_EQ(Changes - before, 3) << "the list follows each change";
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(OmQxuLapTest, ALapOfAnotherSectionIsRefusedOneOfTheSameIsTaken)
{
    // The table already links (101, 102) to the section 5-6 and (103, 104) to 3-7, the section
    // being edited. Only the first is foreign, so it gives the single message and does not enter
    // the list.
    PutLinks({Link(5, 6, 101, 102), Link(3, 7, 103, 104)});
    const auto mode = Start();
    ASSERT_TRUE(mode);
    mode->AddLap({101, 102});
    mode->AddLap({103, 104});
    EXPECT_EQ(Laps(mode->GetQxuLaps()), QStringList{u("3-7:103-104")});
    EXPECT_EQ(Shown, QStringList{u("tento silniční úsek je již připojek k kedukovanému úseku 5 - 6!")});
    // Added once only.
    mode->AddLap({103, 104});
    EXPECT_EQ(mode->GetQxuLaps().size(), 1);
}

TEST_F(OmQxuLapTest, ALapAndItsReverseAreDifferentEntries)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    mode->AddLap({5, 7});
    mode->AddLap({7, 5});
    EXPECT_EQ(Laps(mode->GetQxuLaps()), (QStringList{u("3-7:5-7"), u("3-7:7-5")}));
    // FindObject gives a position counted from zero: (7, 5) was added second, so it is 1. Ignoring
    // the direction would give 0.
    EXPECT_EQ(mode->FindObject({7, 5}), 1);
    mode->DeleteLap({5, 7});
    EXPECT_EQ(Laps(mode->GetQxuLaps()), QStringList{u("3-7:7-5")});
}

// The given rows' sections are not used; a lap the network has no line of
// is dropped.
TEST_F(OmQxuLapTest, SettingTheLapsDropsThoseWithoutALine)
{
    // The rows' 9-9 and 0-0 come out as 3-7, the mode's own section. Row (300, 301) is dropped
    // because the street network has no line for it, and the others keep their order.
    const auto mode = Start({Link(9, 9, 105, 106), Link(9, 9, 300, 301), Link(0, 0, 101, 102)});
    ASSERT_TRUE(mode);
    EXPECT_EQ(Laps(mode->GetQxuLaps()), (QStringList{u("3-7:105-106"), u("3-7:101-102")}));
    mode->Clear();
    EXPECT_TRUE(mode->GetQxuLaps().isEmpty());
}

TEST_F(OmQxuLapTest, WithoutALineTheListAndRectangleAreEmpty)
{
    // Activated directly and not through Start, which would set a line.
    Omd->ModeActivate(omQxuLap, dbaApp1);
    const auto mode = Mode();
    ASSERT_TRUE(mode);
    mode->SetQxuLaps({Link(0, 0, 101, 102)});
    EXPECT_TRUE(mode->GetQxuLaps().isEmpty());
    EXPECT_FALSE(mode->IsActiveRect());
    const TMapRectF r = mode->ActiveRect(0);
    EXPECT_EQ(r.P1.Y, 0);
    EXPECT_EQ(r.P2.Y, 0);
}

TEST_F(OmQxuLapTest, TheRectangleCoversTheSectionAndItsLaps)
{
    const auto mode = Start({Link(0, 0, 105, 106)});
    ASSERT_TRUE(mode);
    ASSERT_TRUE(mode->IsActiveRect());
    // The section spans Y 0 to 200 at X 0, the lap X 0 to 10 at Y 105. The lap thus widens the
    // rectangle only in X, and that is enough for the last check to tell the union from the
    // section alone.
    const TMapRectF r = mode->ActiveRect(0);
    const TMapRectF section = std::dynamic_pointer_cast<IGrfObject>(Section(3, 7))->Rect(0);
    const TMapRectF lap = LapLine({105, 106})->Rect(0);
    // Corners are normalised with min and max, so the checks do not depend on which of P1 and P2
    // is the lower one.
    const auto low = [](const TMapRectF& R) { return std::pair(std::min(R.P1.Y, R.P2.Y), std::min(R.P1.X, R.P2.X)); };
    const auto high = [](const TMapRectF& R) { return std::pair(std::max(R.P1.Y, R.P2.Y), std::max(R.P1.X, R.P2.X)); };
    EXPECT_EQ(low(r), std::pair(std::min(low(section).first, low(lap).first), std::min(low(section).second, low(lap).second)));
    EXPECT_EQ(high(r),
              std::pair(std::max(high(section).first, high(lap).first), std::max(high(section).second, high(lap).second)));
    EXPECT_NE(high(r), high(section)) << "the lap reaches beyond the section";
}

// One way of ending the mode: what is pressed and answered, whether a lap was set, and what must
// follow.
struct TEndCase
{
    const char* Name;
    bool Accept;
    bool Answer;
    bool WithLap;
    const char* Asked; // "" for no question
    // Whether the mode must no longer be the active one afterwards.
    bool Ends;
    // The callback's record in the format Start writes; an empty text means that the callback must
    // not run at all.
    const char* Call;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of TEndCase.
// Failures then print the case's name instead of its bytes.
void PrintTo(const TEndCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Accepting must end without a question. Rejecting asks even with an empty or unchanged list: a no
// keeps the mode and makes no call, a yes ends it and reports "no" along with the lap still in the
// list.
const TEndCase EndCases[] = {
    {"AcceptNeverAsks", true, false, true, "", true, "ok 3-7 1"},
    {"RejectEmptyAsksNoKeeps", false, false, false, "Přerušit napojení na uliční síť?", false, ""},
    {"RejectUnchangedAsksYesEnds", false, true, true, "Přerušit napojení na uliční síť?", true, "no 3-7 1"},
};

class OmQxuLapEnd : public OmQxuLapTest, public testing::WithParamInterface<TEndCase>
{
};

TEST_P(OmQxuLapEnd, AcceptEndsAtOnceRejectAsksFirst)
{
    const TEndCase& c = GetParam();
    const auto mode = Start(c.WithLap ? TQxuLapRecs{Link(0, 0, 101, 102)} : TQxuLapRecs{});
    ASSERT_TRUE(mode);
    Answer = c.Answer;
    if (c.Accept)
        mode->Accept();
    else
        mode->Reject();
    // Joined with a bar, so a second question or a second callback would also break the
    // comparison.
    EXPECT_EQ(Shown.join(u("|")), u(c.Asked));
    EXPECT_EQ(Omd->ActiveMode() != omQxuLap, c.Ends);
    EXPECT_EQ(Calls.join(u("|")), u(c.Call));
}

// The case names become parts of the test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OmQxuLapEnd, testing::ValuesIn(EndCases),
                         [](const testing::TestParamInfo<TEndCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- the application's command

// Links stored the other way round show as the section's own; accepting
// stores them the section's way and gives the lock back.
TEST_F(OmQxuLapTest, TheCommandShowsReversedLinksAndStoresThemTheSectionsWay)
{
    PutSection(3, 7);
    // One link stored as 7-3, one as 3-7 and one of another section, which must neither show nor
    // change.
    PutLinks({Link(7, 3, 101, 102), Link(3, 7, 103, 104), Link(5, 6, 200, 201)});
    Layers->Grf->App->QxuLap();
    const auto mode = Mode();
    ASSERT_TRUE(mode);
    EXPECT_EQ(Tools->Locks->Held, QStringList{u("Nehody/MAPA/40")});
    EXPECT_EQ(Tools->Locks->Captions, QStringList{u("Připojení k uliční síti")});
    // The links stored the section's way come first, then the reversed one, now shown as 3-7.
    EXPECT_EQ(Laps(mode->GetQxuLaps()), (QStringList{u("3-7:103-104"), u("3-7:101-102")}));
    mode->AddLap({105, 106});
    mode->Accept();
    EXPECT_TRUE(Tools->Locks->Held.isEmpty());
    // The former 7-3 row is now 3-7 and is there once, so the old reversed row was removed and not
    // just added to. The row of 5-6 is untouched.
    EXPECT_EQ(Laps(StoredLinks()), (QStringList{u("3-7:101-102"), u("3-7:103-104"), u("3-7:105-106"),
                                                u("5-6:200-201")}));
}

// Both directions have to go: a 7-3 row left behind would show as the section's own link the next
// time the command starts.
TEST_F(OmQxuLapTest, AcceptingAnEmptyListRemovesTheLinksBothWays)
{
    PutSection(3, 7);
    PutLinks({Link(7, 3, 101, 102), Link(3, 7, 103, 104), Link(5, 6, 200, 201)});
    Layers->Grf->App->QxuLap();
    const auto mode = Mode();
    ASSERT_TRUE(mode);
    mode->Clear();
    mode->Accept();
    EXPECT_EQ(Laps(StoredLinks()), QStringList{u("5-6:200-201")});
}

TEST_F(OmQxuLapTest, RejectingStoresNothingAndGivesTheLockBack)
{
    PutSection(3, 7);
    PutLinks({Link(3, 7, 103, 104)});
    Layers->Grf->App->QxuLap();
    const auto mode = Mode();
    ASSERT_TRUE(mode);
    mode->Clear();
    // Answer is true by default, so the question is answered with yes and the mode ends. The list
    // was cleared before, which shows that the edits stay out of the table.
    mode->Reject();
    EXPECT_TRUE(Tools->Locks->Held.isEmpty());
    EXPECT_EQ(Laps(StoredLinks()), QStringList{u("3-7:103-104")});
}

// A failed write (a lap of another section slipped in) keeps the old links
// and says so.
TEST_F(OmQxuLapTest, AFailedWriteKeepsTheOldLinks)
{
    PutSection(3, 7);
    PutLinks({Link(3, 7, 103, 104), Link(5, 6, 200, 201)});
    Layers->Grf->App->QxuLap();
    ASSERT_TRUE(Mode());
    // Called directly because AddLap would refuse (200, 201), which belongs to 5-6. The row (101,
    // 102) before it is valid, so its absence from the table afterwards shows that the write is
    // undone as a whole and not only stopped.
    Layers->Grf->App->QxuLapFinished(true, Section(3, 7), {Link(3, 7, 101, 102), Link(3, 7, 200, 201)});
    EXPECT_EQ(Shown, QStringList{u("Chyba při zápisu úseků")});
    EXPECT_EQ(Laps(StoredLinks()), (QStringList{u("3-7:103-104"), u("5-6:200-201")}));
}

TEST_F(OmQxuLapTest, AnUnreadableObjectIsReportedAndLeavesNoLock)
{
    // No object 41 is stored, so reading it fails. The name in the message comes from
    // TLayer::ObjectName.
    Layers->Grf->Selected = TGrfIdt::Make(2, 2, 0, 41);
    Layers->Grf->App->QxuLap();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_EQ(Shown, QStringList{u("Objekt Úsek 41 nejde načíst!")});
    EXPECT_TRUE(Tools->Locks->Held.isEmpty());
}

TEST_F(OmQxuLapTest, ARefusedLockStartsNothing)
{
    // The section is stored, so the refused lock is the only thing that can keep the mode from
    // starting.
    PutSection(3, 7);
    Tools->Locks->Refuse = true;
    Layers->Grf->App->QxuLap();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_TRUE(Shown.isEmpty());
}

// ---------------------------------------------------------------- the nearest node and section

class NearNetworkTest : public OmQxuLapTest
{
protected:
    void PutObject(const std::shared_ptr<IGrfObject>& Obj)
    {
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::Open(cDb, cGrf, QString(), true, error);
        ASSERT_TRUE(f && f->ObjectInsert(Obj, false));
        f->Close();
    }
    // Red goes into Store2, the value FindNearUzel returns for the node it picks.
    void PutNode(int32_t Number, int32_t Red, const TMapCoordF& At)
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 1, 0, Number));
        p->SetOrigin(At);
        p->SetStore2(Red);
        PutObject(p);
    }
    void PutLine(int32_t Number, int32_t Red1, int32_t Red2, const TDynCoordFArray& Points)
    {
        auto l = NewMapObject<TObjLine>();
        l->SetIdt(TGrfIdt::Make(2, 2, 0, Number));
        l->SetElements(TLines{Points});
        l->SetStore1(Red1);
        l->SetStore2(Red2);
        PutObject(l);
    }
    TKarbolinexGrfAppInterface& App() { return *Layers->Grf->App; }
};

TEST_F(NearNetworkTest, TheNearestNodeWithinFiftyMetres)
{
    const TMapCoordF at(1000, 1000);
    // Both nodes lie exactly 10 m from the point, one along Y and one along X, so distance alone
    // cannot decide between them.
    PutNode(1, 11, TMapCoordF(1010, 1000));
    PutNode(2, 12, TMapCoordF(1000, 1010));
    // Of two at 10 m the one the file delivers first.
    TIdaError error;
    const IGrfFilePtr f = TGrfFile::Open(cDb, cGrf, QString(), true, error);
    ASSERT_TRUE(f);
    QList<int32_t> delivered;
    // Asks the file for its own order instead of assuming it, using the square of 50 m on each
    // side of the point and only objects of the nodes' kind and level.
    f->ReadObjectsRect(pmNone, QString(), TGrfKinds{1}, QList<uint16_t>{1}, roLevel,
                       TMapRectF{TMapCoordF(950, 950), TMapCoordF(1050, 1050), 0}, QString(), TMapSpread(),
                       [&](const IGrfObjectPtr& Obj) { delivered << Obj->GetStore2(); });
    f->Close();
    ASSERT_EQ(delivered.size(), 2);
    EXPECT_EQ(App().FindNearUzel(at), delivered.first());
    EXPECT_EQ(App().FindNearUzel(TMapCoordF(1010, 1000)), 11) << "a node right at the point";
    // The limit is strict: 49.9 m is found and 50 m is not. The points are 1000 m and more apart,
    // so the nodes of one check cannot reach another.
    PutNode(3, 13, TMapCoordF(2049.9, 2000));
    PutNode(4, 14, TMapCoordF(3050, 3000));
    EXPECT_EQ(App().FindNearUzel(TMapCoordF(2000, 2000)), 13);
    EXPECT_EQ(App().FindNearUzel(TMapCoordF(3000, 3000)), 0) << "50 m is too far";
}

TEST_F(NearNetworkTest, TheSectionLongestInsideTheArea)
{
    // The area is the square 100..200; one section runs 30 m inside, the other 45 m.
    PutLine(1, 3, 7, {TMapCoordF(150, 80), TMapCoordF(150, 130)});
    PutLine(2, 5, 9, {TMapCoordF(120, 155), TMapCoordF(120, 240)});
    PutLine(3, 8, 8, {TMapCoordF(500, 500), TMapCoordF(600, 500)});
    // Started at -1, a value no section here has, so the results must come from the call.
    int32_t red1 = -1, red2 = -1;
    App().FindNearUsek({TMapCoordF(100, 100), TMapCoordF(100, 200), TMapCoordF(200, 200), TMapCoordF(200, 100)}, red1,
                       red2);
    EXPECT_EQ(red1, 5);
    EXPECT_EQ(red2, 9);
    // The variables still hold 5 and 9 here, so the zeros show that a search without a result
    // overwrites both.
    App().FindNearUsek({TMapCoordF(300, 300), TMapCoordF(300, 310), TMapCoordF(310, 310)}, red1, red2);
    EXPECT_EQ(red1, 0) << "no section inside";
    EXPECT_EQ(red2, 0);
}

// ---------------------------------------------------------------- the tool window

class TwQxuLapTest : public OmQxuLapTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because the window is created on top of the services it puts into
        // Map.
        OmQxuLapTest::SetUp();
        // Clears a process state that may be left over, since it would disable all the commands.
        ResetAppState(asProcess);
        Window = TMapToolWindow::Create<TTWQxuLap>(&Main);
    }
    void TearDown() override
    {
        // The mode ends while the window still exists. The window is then deleted here, before its
        // parent Main goes with the fixture's members.
        OmQxuLapTest::TearDown();
        delete Window;
        // A test may leave the process state set, and it is global to the program.
        ResetAppState(asProcess);
    }
    // The first column of each top-level row, with " *" after the focused one, so content, order
    // and selection are compared in one step.
    QStringList Rows()
    {
        QStringList rows;
        for (PVirtualNode n = Window->Tree->GetFirst(); n; n = Window->Tree->GetNextSibling(n))
            rows << Window->Tree->Text(n, 0) + (n == Window->Tree->FocusedNode() ? u(" *") : QString());
        return rows;
    }
    // One digit per command in the order insert, delete, info, accept, reject: "10011" means that
    // only delete and info are disabled.
    QString Enabled()
    {
        QString s;
        for (QAction* a : {Window->A_QxuLapInsert, Window->A_QxuLapDelete, Window->A_QxuLapInfo,
                           Window->A_QxuLapAccept, Window->A_QxuLapReject})
            s += a->isEnabled() ? u("1") : u("0");
        return s;
    }

    QMainWindow Main;
    TTWQxuLap* Window = nullptr;
};

TEST_F(TwQxuLapTest, ItsCaptionCommandsAndMode)
{
    Window->SetProperties();
    EXPECT_EQ(Window->ToolWin()->windowTitle(), u("Připojení k uliční síti"));
    EXPECT_FALSE(Window->DefaultVisible);
    EXPECT_EQ(Window->DependentModes, TOperatingModeTypes{omQxuLap});
    EXPECT_EQ(Window->A_QxuLapInsert->text(), u("Přidat nový úsek ul. sítě"));
    EXPECT_EQ(Window->A_QxuLapDelete->toolTip(), u("Vyjmout úsek ul. sítě"));
    EXPECT_EQ(Window->A_QxuLapInfo->toolTip(), u("Seznam připojených úseků"));
    EXPECT_EQ(Window->A_QxuLapAccept->toolTip(), u("Potvrdit obsah chráničky"));
    EXPECT_EQ(Window->A_QxuLapReject->toolTip(), u("Odmítnout obsah chráničky"));
    // A tool button takes its text, enabled state and click from its default action, so the
    // buttons need no handling of their own.
    EXPECT_EQ(Window->OkBtn->defaultAction(), Window->A_QxuLapAccept);
    EXPECT_EQ(Window->CancelBtn->defaultAction(), Window->A_QxuLapReject);
}

// Each click's change shows in the list with the last row selected.
TEST_F(TwQxuLapTest, TheListFollowsTheModeWithTheLastRowSelected)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    mode->PointingDeviceClick(nullptr, TMapCoordF(103, 5), false);
    EXPECT_EQ(Rows(), QStringList{u("103 - 104 *")});
    mode->PointingDeviceClick(nullptr, TMapCoordF(101, 5), false);
    EXPECT_EQ(Rows(), (QStringList{u("103 - 104"), u("101 - 102 *")}));
    mode->PointingDeviceClick(nullptr, TMapCoordF(103, 5), false);
    EXPECT_EQ(Rows(), QStringList{u("101 - 102 *")});
    mode->Accept();
    // Accepting has ended the mode, so the refreshed list has nothing to show.
    Window->UpdateList();
    EXPECT_TRUE(Rows().isEmpty()) << "no rows without the mode";
}

TEST_F(TwQxuLapTest, CommandsFollowTheModeTheProcessAndTheRows)
{
    Window->UpdateControls();
    EXPECT_EQ(Enabled(), u("00000")) << "without the mode";
    const auto mode = Start();
    ASSERT_TRUE(mode);
    Window->UpdateControls();
    EXPECT_EQ(Enabled(), u("10011")) << "no rows";
    mode->AddLap({101, 102});
    // No UpdateControls in between: the change of the list alone must refresh the commands.
    EXPECT_EQ(Enabled(), u("11111"));
    SetAppState(asProcess);
    Window->UpdateControls();
    EXPECT_EQ(Enabled(), u("00000")) << "while a process runs";
}

TEST_F(TwQxuLapTest, InsertAddsThePickedLapAndDeleteTakesTheSelectedOneOut)
{
    const auto mode = Start({Link(0, 0, 101, 102)});
    ASSERT_TRUE(mode);
    Layers->Streets->Picked.reset();
    Window->A_QxuLapInsert->trigger();
    EXPECT_EQ(mode->GetQxuLaps().size(), 1) << "a cancelled pick adds nothing";
    Layers->Streets->Picked = TStreetLap{105, 106};
    Window->A_QxuLapInsert->trigger();
    EXPECT_EQ(Rows(), (QStringList{u("101 - 102"), u("105 - 106 *")}));
    // The insert left the last row focused. Moving the focus to the first shows that delete
    // follows the selection and not the last addition.
    Window->Tree->SetFocusedNode(Window->Tree->GetFirst());
    Window->A_QxuLapDelete->trigger();
    EXPECT_EQ(Laps(mode->GetQxuLaps()), QStringList{u("3-7:105-106")});
}

TEST_F(TwQxuLapTest, TheReportNamesTheSectionAndListsTheLaps)
{
    const auto mode = Start({Link(0, 0, 101, 102), Link(0, 0, 105, 106)});
    ASSERT_TRUE(mode);
    QString title, page;
    // The hook is static and the replacement refers to local variables, so the old one must be put
    // back before the test returns.
    const auto old = THtmlReport::ShowWindow;
    THtmlReport::ShowWindow = [&](const QString& Title, const QString& FileName, const QStringList&) {
        title = Title;
        QFile f(FileName);
        if (f.open(QIODevice::ReadOnly))
            page = QString::fromLatin1(f.readAll());
    };
    Window->A_QxuLapInfo->trigger();
    THtmlReport::ShowWindow = old;
    EXPECT_EQ(title, u("Úseky pro 3 - 7"));
    const QByteArray heading = THtmlReport::EncodePage(u("<h1>Úseky sil. sítě definující úsek redukované sítě 3 - 7</h1>"));
    EXPECT_TRUE(page.contains(QString::fromLatin1(heading))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("101 - 102")));
    EXPECT_TRUE(page.contains(u("105 - 106")));
}

TEST_F(TwQxuLapTest, TheButtonsAcceptAndReject)
{
    auto mode = Start({Link(0, 0, 101, 102)});
    ASSERT_TRUE(mode);
    // A click on a disabled button does nothing, so the commands are brought up to date with the
    // running mode first.
    Window->UpdateControls();
    Window->OkBtn->click();
    EXPECT_EQ(Calls, QStringList{u("ok 3-7 1")});
    // The mode is started a second time after it ended. Calls keeps growing over both runs, and
    // the second one ends with an empty list, hence "no 3-7 0".
    mode = Start();
    ASSERT_TRUE(mode);
    Window->UpdateControls();
    Answer = true;
    Window->CancelBtn->click();
    EXPECT_EQ(Calls, (QStringList{u("ok 3-7 1"), u("no 3-7 0")}));
    // One question in all: cancelling asked it and accepting did not.
    EXPECT_EQ(Shown, QStringList{u("Přerušit napojení na uliční síť?")});
}

} // namespace

} // namespace omqxulaptest
