// Identifier numbers of graphic files: the free number, the unique number
// of local and synchronised tables, random numbers, and the edge cases of
// single reads and writes.
#include "GrfFixture.h"

#include "kernel/objects/GrfRoutines.h"

#include <QSet>
#include <barrier>
#include <limits>
#include <ostream>
#include <thread>

namespace grfnumberstest {

using namespace grftest;

namespace {

class GrfNumbers : public GrfFixture
{
public:
    void SetLastUsed(const IGrfFilePtr& File, const TGrfIdt& Idt, uint32_t Number)
    {
        auto lock = NewMapObject<TIdtLockDouble>();
        lock->SetIdt(TGrfIdt::Make(IdtLockKind, 0, 0, 0));
        lock->SetLastUsedNumber(Idt.Kind, Idt.Level, Idt.Specif, Number);
        ASSERT_TRUE(File->ObjectInsert(lock, false));
    }
    uint32_t LastUsed(const IGrfFilePtr& File, const TGrfIdt& Idt)
    {
        auto lock = NewMapObject<TIdtLockDouble>();
        EXPECT_TRUE(File->ObjectRead(TGrfIdt::Make(IdtLockKind, 0, 0, 0), lock));
        return lock->GetLastUsedNumber(Idt.Kind, Idt.Level, Idt.Specif);
    }
};

// One edge case: rows put in first, then the operation, whose outcome is
// written as text.
struct EdgeCase
{
    const char* Name;
    QList<int32_t> Numbers;  // rows of kind 1, level 2, specif code 3
    std::function<QString(GrfNumbers&, const IGrfFilePtr&)> Run;
    QString Expected;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.Name; }

class GrfEdge : public GrfNumbers, public testing::WithParamInterface<EdgeCase>
{
};

TEST_P(GrfEdge, Case)
{
    const EdgeCase& c = GetParam();
    const IGrfFilePtr file = OpenFile();
    for (int32_t n : c.Numbers)
        PutRow(file, Row(TGrfIdt::Make(1, 2, 3, n), 10, 10, 20, 20));
    EXPECT_EQ(c.Run(*this, file), c.Expected);
}

const TGrfIdt K123 = TGrfIdt::Make(1, 2, 3, 0);

QString Bool(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

INSTANTIATE_TEST_SUITE_P(
    Edges, GrfEdge,
    testing::Values(
        EdgeCase{"ReadNull", {},
                 [](GrfNumbers&, const IGrfFilePtr& f) -> QString {
                     QString log;
                     return Bool(f->ObjectRead(TGrfIdt(), log) != nullptr) + u'|' + log;
                 },
                 QStringLiteral("False|??? 0/0/0 prázdný identifikátor")},
        EdgeCase{"WritesOfNull", {},
                 [](GrfNumbers&, const IGrfFilePtr& f) -> QString {
                     auto p = NewMapObject<TTestPoint>();
                     p->SetIdt(TGrfIdt());
                     return Bool(f->ObjectAdd(p, true)) + Bool(f->ObjectInsert(p, true)) +
                            Bool(f->ObjectReplace(p, true)) + QString::number(f->RecordCount());
                 },
                 QStringLiteral("FalseFalseFalse0")},
        EdgeCase{"Add17StoredAs5", {1, 2, 3, 4},
                 [](GrfNumbers&, const IGrfFilePtr& f) -> QString {
                     auto p = GrfFixture::Point(2, 3, 17);
                     const bool added = f->ObjectAdd(p, false);
                     return Bool(added) + QString::number(p->GetNumber()) +
                            Bool(f->ObjectExists(TGrfIdt::Make(1, 2, 3, 5)));
                 },
                 QStringLiteral("True5True")},
        EdgeCase{"FreeOfNone", {},
                 [](GrfNumbers&, const IGrfFilePtr& f) -> QString { return QString::number(f->FreeIdtNumber(K123)); },
                 QStringLiteral("1")},
        EdgeCase{"FreeAfterMinus5", {-7, -5},
                 [](GrfNumbers&, const IGrfFilePtr& f) -> QString { return QString::number(f->FreeIdtNumber(K123)); },
                 QStringLiteral("-4")},
        EdgeCase{"FreeOtherSpecif", {1, 2, 3, 4},
                 [](GrfNumbers&, const IGrfFilePtr& f) -> QString {
                     return QString::number(f->FreeIdtNumber(TGrfIdt::Make(1, 2, 4, 0)));
                 },
                 QStringLiteral("1")},
        EdgeCase{"FreeAfterTheGreatest", {std::numeric_limits<int32_t>::max()},
                 [](GrfNumbers&, const IGrfFilePtr& f) -> QString {
                     karbo::test::LogCapture log;
                     const int32_t free = f->FreeIdtNumber(K123);
                     const bool added = f->ObjectAdd(GrfFixture::Point(2, 3, 1), false);
                     const QStringList lines = log.Lines(mtErr);
                     return QString::number(free) + Bool(added) + QString::number(f->RecordCount()) + u'|' +
                            (lines.size() == 1 ? lines[0].section(u':', 0, 0) : QString());
                 },
                 QStringLiteral("0False1|TGrfFile.ObjectAdd")},
        EdgeCase{"UniqueFree10Last3", {9},
                 [](GrfNumbers& t, const IGrfFilePtr& f) -> QString {
                     t.SetLastUsed(f, K123, 3);
                     QString log;
                     const int32_t n = f->UniqueIdtNumber(K123, log);
                     return QString::number(n) + u'|' + QString::number(t.LastUsed(f, K123)) + log;
                 },
                 QStringLiteral("10|10")},
        EdgeCase{"UniqueFree2Last7", {1},
                 [](GrfNumbers& t, const IGrfFilePtr& f) -> QString {
                     t.SetLastUsed(f, K123, 7);
                     QString log;
                     const int32_t n = f->UniqueIdtNumber(K123, log);
                     return QString::number(n) + u'|' + QString::number(t.LastUsed(f, K123)) + log;
                 },
                 QStringLiteral("8|8")},
        EdgeCase{"UniqueWithoutLockRecord", {1, 2},
                 [](GrfNumbers& t, const IGrfFilePtr& f) -> QString {
                     QString log;
                     const int32_t first = f->UniqueIdtNumber(K123, log);
                     const int32_t second = f->UniqueIdtNumber(K123, log);
                     return QString::number(first) + u',' + QString::number(second) + u'|' +
                            QString::number(t.LastUsed(f, K123)) + log;
                 },
                 QStringLiteral("3,4|4")},
        EdgeCase{"ReadGrfOfPalette", {},
                 [](GrfNumbers& t, const IGrfFilePtr& f) -> QString {
                     QString log;
                     const bool withText = f->ObjectReadGrf(TGrfIdt::Make(130, 0, 0, 0), log) != nullptr;
                     const bool without = f->ObjectReadGrf(TGrfIdt::Make(130, 0, 0, 0)) != nullptr;
                     return Bool(withText) + u'|' + log + u'|' + Bool(without) + u'|' +
                            (t.Shown.size() == 1 ? t.Shown[0].Msg : QString());
                 },
                 QStringLiteral("False|") + GrfIdtToStr(TGrfIdt::Make(130, 0, 0, 0)) +
                     QStringLiteral(" pokus o načtení negrafického objektu|False|ObjectReadGrf: Pokus o načtení "
                                    "negrafického objektu")}),
    [](const testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfNumbers, SynchronisedTablesTakeTheServersNumber)
{
    const IGrfFilePtr file = OpenFile();
    PutRow(file, Row(TGrfIdt::Make(2, 4, 9, 6), 10, 10, 20, 20));
    Asc->Synchronised = true;
    Asc->ServerNumber = 40;
    QString log;
    EXPECT_EQ(file->UniqueIdtNumber(TGrfIdt::Make(2, 4, 9, 0), log), 40);
    EXPECT_EQ(Asc->LastKey, QStringLiteral("Mapa\\L\\4\\9"));
    EXPECT_EQ(Asc->LastMin, 7);
    // Refused online: the server's message; offline: a random negative number.
    Asc->UniqueFails = true;
    EXPECT_EQ(file->UniqueIdtNumber(TGrfIdt::Make(2, 4, 9, 0), log), 0);
    EXPECT_EQ(log, QStringLiteral("klíč nelze přidělit"));
    Asc->KeyMode = smOffline;
    const int32_t random = file->UniqueIdtNumber(TGrfIdt::Make(2, 4, 9, 0), log);
    EXPECT_LT(random, 0);
    // A failed request gives its error.
    Asc->SyncRequestFails = true;
    EXPECT_EQ(file->UniqueIdtNumber(TGrfIdt::Make(2, 4, 9, 0), log), 0);
    EXPECT_EQ(log, QStringLiteral("server neodpovídá"));
}

TEST_F(GrfNumbers, RandomNumbersAreUnusedAndNeverZero)
{
    const IGrfFilePtr file = OpenFile();
    for (int i = 0; i < 50; ++i) {
        const int32_t neg = file->RandomIdtNumber(K123, true);
        const int32_t pos = file->RandomIdtNumber(K123, false);
        EXPECT_LT(neg, 0);
        EXPECT_GT(pos, 0);
    }
}

// One client on its own thread with its own registry and session on the
// store file at Path: 200 local unique numbers of kind 1, level 1, specif 1
// in rounds of Taken. With Block, as an import numbers its objects, each
// round reserves the numbers of Block objects, hands out and stores Taken of
// them and gives back the rest. With Sync, both clients end each step of a
// round (their reservations, their numbers) before either goes on.
void DrawNumbers(const QString& Path, int Block, int Taken, std::barrier<>* Sync, QList<int32_t>& Numbers,
                 QString& Failure)
{
    TStore store(Path, false);
    Map = TMapInterface::Create();
    Map->SetIda(store.Ida);
    Map->SetAsc(std::make_shared<TAscDouble>());
    {
        const TGrfIdt series = TGrfIdt::Make(1, 1, 1, 0);
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, Tbl, QString(), false, error);
        if (!file)
            Failure = IdaErrorToStr(error);
        const auto step = [Sync] {
            if (Sync)
                Sync->arrive_and_wait();
        };
        // Every round is run, also after a failure, so that the other
        // client never waits for this one in vain.
        for (int round = 0; round < 200 / Taken; ++round) {
            if (file && Failure.isEmpty() && Block)
                file->ReserveIdtNumbers(TGrfIdts(Block, series));
            step();
            for (int i = 0; i < Taken && file && Failure.isEmpty(); ++i) {
                QString log;
                const int32_t n = file->UniqueIdtNumber(series, log);
                if (n == 0)
                    Failure = log;
                else if (Block && !file->ObjectInsert(GrfFixture::Point(1, 1, n), false))
                    Failure = QStringLiteral("point %1 not stored: %2").arg(n).arg(file->GetLastErrorStr());
                else
                    Numbers.append(n);
            }
            if (file && Block)
                file->ReleaseIdtNumbers();
            step();
        }
    }
    Map.reset();
}

void ExpectNoNumberTwice(const QList<int32_t>& A, const QList<int32_t>& B, const QString& FailA,
                         const QString& FailB)
{
    EXPECT_TRUE(FailA.isEmpty()) << FailA.toStdString();
    EXPECT_TRUE(FailB.isEmpty()) << FailB.toStdString();
    QSet<int32_t> all;
    for (int32_t n : A + B)
        all.insert(n);
    EXPECT_EQ(A.size() + B.size(), 400);
    EXPECT_EQ(all.size(), 400);
}

// Two clients, each on its own thread with its own registry and session on
// the one store file, draw local unique numbers for the same kind, level and
// specif code: no number is handed out twice.
TEST_F(GrfNumbers, TwoThreadsNeverShareALocalUniqueNumber)
{
    OpenFile();
    const QString path = Dir.path();
    QList<int32_t> a, b;
    QString failA, failB;
    std::thread ta([&] { DrawNumbers(path, 0, 200, nullptr, a, failA); });
    std::thread tb([&] { DrawNumbers(path, 0, 200, nullptr, b, failB); });
    ta.join();
    tb.join();
    ExpectNoNumberTwice(a, b, failA, failB);
}

// Two users importing into one file at once: each run reserves the numbers
// of its objects (Block, 0: none), hands out Taken of them and gives back
// the rest, while the other does the same or numbers one at a time; both
// reserve before either hands out.
struct TTwoClientsCase
{
    const char* Name;
    int BlockA;
    int BlockB;
    int Taken;
};

void PrintTo(const TTwoClientsCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class TwoClientsReserving : public GrfNumbers, public testing::WithParamInterface<TTwoClientsCase>
{
};

TEST_P(TwoClientsReserving, NeverShareANumber)
{
    const TTwoClientsCase& c = GetParam();
    OpenFile();
    const QString path = Dir.path();
    QList<int32_t> a, b;
    QString failA, failB;
    std::barrier<> sync(2);
    std::thread ta([&] { DrawNumbers(path, c.BlockA, c.Taken, &sync, a, failA); });
    std::thread tb([&] { DrawNumbers(path, c.BlockB, c.Taken, &sync, b, failB); });
    ta.join();
    tb.join();
    ExpectNoNumberTwice(a, b, failA, failB);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoClientsReserving,
                         testing::Values(TTwoClientsCase{"BothReserveAndTakeAll", 20, 20, 20},
                                         TTwoClientsCase{"BothGiveBackPart", 25, 30, 20},
                                         TTwoClientsCase{"OneReservesOneByOne", 25, 0, 20}),
                         [](const testing::TestParamInfo<TTwoClientsCase>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace grfnumberstest
