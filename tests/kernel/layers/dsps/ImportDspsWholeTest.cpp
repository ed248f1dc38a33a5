// A DSPS action lasts whole or not at all, on a real store: a drawing
// damaged part-way, a store file that may not grow, a record the table
// refuses, each after an earlier action in the same tiles and, where it
// shows, after the pile stored tiles of the failed action; each leaves the
// pile, its index and symbols and the action table as they were, says why,
// and the same import run again afterwards is whole. An interrupt by the
// user keeps what was imported, and a program killed in the middle leaves at
// most its claimed number, named as an unfinished import.
#include "DspsImportFixture.h"

#include "kernel/forms/cfg/Progress.h"
#include "support/FileSizeLimit.h"
#include "tests/kernel/tools/StoreProcess.h"

#include <QFileInfo>
#include <QThread>

#include <cstdio>

using namespace dgnfixtures;
using namespace dspstables;

namespace importdspswholetest {

// What the store holds of DSPS: the pile's elements, tiles, index and
// symbols, and the action table's records and list.
struct TDspsState
{
    QStringList Elements;
    int Tiles = 0;
    int64_t IndexCount = 0;
    QList<uint16_t> IndexLevels;
    TMapRectF IndexRect;
    int Symbols = 0;
    QStringList Records;
    QList<int32_t> Actions;
    bool operator==(const TDspsState& O) const
    {
        return Elements == O.Elements && Tiles == O.Tiles && IndexCount == O.IndexCount &&
               IndexLevels == O.IndexLevels && RectFEqual(IndexRect, O.IndexRect) && Symbols == O.Symbols &&
               Records == O.Records && Actions == O.Actions;
    }
    static bool RectFEqual(const TMapRectF& A, const TMapRectF& B)
    {
        return A.P1.Y == B.P1.Y && A.P1.X == B.P1.X && A.P2.Y == B.P2.Y && A.P2.X == B.P2.X;
    }
};

void PrintTo(const TDspsState& S, std::ostream* Os)
{
    *Os << "elements " << S.Elements.join(u',').toStdString() << "; tiles " << S.Tiles << "; index " << S.IndexCount
        << " on " << S.IndexLevels.size() << " levels; symbols " << S.Symbols << "; records "
        << S.Records.join(u',').toStdString() << "; list " << S.Actions.size();
}

class DspsWhole : public dsps_fixture::DspsImportWorld
{
protected:
    TDspsState State()
    {
        TDspsState s;
        for (const dsps_fixture::TPileSeen& e : ReadPile())
            s.Elements << QStringLiteral("%1/%2/%3").arg(e.Kind).arg(e.Level).arg(e.Number);
        s.Elements.sort();
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Session(), dsps_fixture::Db, PileTable, QString(), true, error);
        EXPECT_TRUE(pile) << IdaErrorToStr(error).toStdString();
        if (pile) {
            const auto table = std::dynamic_pointer_cast<IidaTable>(pile->GetDataSource());
            s.Tiles = table ? table->GetRecordCount() : -1;
            const TPileFileGlobalInfo info = pile->GetGlobalInfo();
            s.IndexCount = info.Count;
            s.IndexLevels = info.Levels;
            std::sort(s.IndexLevels.begin(), s.IndexLevels.end());
            s.IndexRect = info.Rect;
            s.Symbols = int(pile->GetPointDefs().size());
            pile->Close();
        }
        const IDspsDatFilePtr dat = OpenDat();
        s.Actions = dat->Actions();
        for (int32_t id : s.Actions) {
            TDspsDatRec r;
            if (dat->RecordRead(id, r))
                s.Records << QStringLiteral("%1:%2:%3:%4").arg(id).arg(r.Ec, r.Nazev).arg(r.Count);
        }
        dat->Close();
        return s;
    }

    // An earlier action whose elements share the tiles of the later runs,
    // with a symbol of its own.
    int32_t EarlierAction()
    {
        WriteDrawing(QStringLiteral("old.dgn"),
                     SharedCellDefinition(QStringLiteral("STARY"), 500) + LineAt(600050, 1100050, 5));
        auto earlier = Prepared<>({QStringLiteral("old.dgn")});
        earlier->SetEc(QStringLiteral("1/2020"));
        earlier->SetNazev(QStringLiteral("Vodovod"));
        earlier->PerformProcessing(pmProgress);
        return earlier->GetActionId();
    }

    // A drawing whose last element ends beyond the file's end.
    void WriteCutDrawing(const QString& Name, const QByteArray& Whole, const QByteArray& Cut)
    {
        ASSERT_TRUE(dgnfixtures::WriteFile(Dir.filePath(Name), Seed() + Whole + Cut.left(Cut.size() / 2)));
    }

    bool ShownContains(const QString& Text) const
    {
        return std::any_of(Shown.Texts.begin(), Shown.Texts.end(),
                           [&Text](const QString& T) { return T.contains(Text); });
    }
};

// ---------------------------------------------------------------- failures

enum class TStrike { DamagedSecondFile, DamagedAfterStoredTiles, StoreMayNotGrow, StoreFullAfterStoredTiles, RecordRefused };

struct TFailureCase
{
    const char* Name;
    TStrike Strike;
    const char* Told; // a part of the message the user reads
    // A store that may not grow takes no removal of the claim either.
    bool ClaimMayStay = false;
};

void PrintTo(const TFailureCase& C, std::ostream* Os) { *Os << C.Name; }

// A run that, at its first element, may make its pile store what it holds
// (the tiles and the index then lie in the store, inside the run) and may
// forbid the store to grow from then on.
class TStrikingImport : public TImportDSPSController
{
public:
    bool StoreTilesEarly = false;
    bool ForbidGrowth = false;
    std::unique_ptr<karbo::test::TFileSizeLimit> Limit;
    QString StoreFile;

protected:
    bool WriteElement(const IPileElementPtr& Element) override
    {
        const bool written = TImportDSPSController::WriteElement(Element);
        if (StoreTilesEarly) {
            StoreTilesEarly = false;
            EXPECT_TRUE(Pile()->Flush());
        }
        if (ForbidGrowth && !Limit) {
            // The store writes through its log of changes, which keeps
            // growing until it is emptied into the store file.
            Limit = std::make_unique<karbo::test::TFileSizeLimit>(rlim_t(QFileInfo(StoreFile + QStringLiteral("-wal")).size()));
            EXPECT_TRUE(Limit->Set());
        }
        return written;
    }
};

class DspsWholeFailures : public DspsWhole, public testing::WithParamInterface<TFailureCase>
{
};

TEST_P(DspsWholeFailures, LeaveTheStoreAsItWasAndTheSameImportIsThenWhole)
{
    const TFailureCase& c = GetParam();
    const int32_t earlier = EarlierAction();
    ASSERT_GT(earlier, 0);
    const TDspsState before = State();
    ASSERT_EQ(before.Elements.size(), 1);

    const QByteArray first = SharedCellDefinition(QStringLiteral("ZNAK"), 500) + LineAt(600050, 1100050, 5) +
                             LineAt(600060, 1100060, 5) + LineAt(601000, 1101000, 6);
    const QByteArray second = LineAt(600070, 1100070, 5) + LineAt(602000, 1102000, 5);
    const bool damaged = c.Strike == TStrike::DamagedSecondFile || c.Strike == TStrike::DamagedAfterStoredTiles;
    WriteDrawing(QStringLiteral("a.dgn"), first);
    if (damaged)
        WriteCutDrawing(QStringLiteral("b.dgn"), LineAt(600070, 1100070, 5), LineAt(602000, 1102000, 5));
    else
        WriteDrawing(QStringLiteral("b.dgn"), second);

    auto controller = Prepared<TStrikingImport>({QStringLiteral("a.dgn"), QStringLiteral("b.dgn")});
    controller->SetEc(QStringLiteral("2/2021"));
    controller->SetNazev(QStringLiteral("Kanalizace"));
    controller->StoreTilesEarly =
        c.Strike == TStrike::DamagedAfterStoredTiles || c.Strike == TStrike::StoreFullAfterStoredTiles;
    controller->ForbidGrowth = c.Strike == TStrike::StoreMayNotGrow || c.Strike == TStrike::StoreFullAfterStoredTiles;
    controller->StoreFile = DatabaseDir(dsps_fixture::Db) + u'/' + EngineStoreFileName;
    Layer->FailWrite = c.Strike == TStrike::RecordRefused;
    Shown.Texts.clear();
    controller->PerformProcessing(pmProgress);
    controller->Limit.reset();
    Layer->FailWrite = false;

    ASSERT_EQ(Shown.Texts.size(), 1) << Shown.Texts.join(u'|').toStdString();
    EXPECT_TRUE(Shown.Texts[0].contains(QString::fromUtf8(c.Told))) << Shown.Texts[0].toStdString();
    TDspsState failed = State();
    const bool claimKept = failed.Records.size() > before.Records.size();
    EXPECT_EQ(Shown.Texts[0].contains(TImportDSPSController::MsgClaimKept), claimKept) << Shown.Texts[0].toStdString();
    if (claimKept) {
        EXPECT_TRUE(c.ClaimMayStay);
        // Only the claim, named as what it is.
        EXPECT_EQ(failed.Records.value(1),
                  QStringLiteral("%1::Nedokončený import: Kanalizace:0").arg(controller->GetActionId()));
        failed.Records.removeAt(1);
        failed.Actions.removeAll(controller->GetActionId());
    }
    EXPECT_EQ(failed, before);
    if (damaged) {
        EXPECT_TRUE(std::any_of(Lines->Lines.begin(), Lines->Lines.end(),
                                [](const QString& L) { return L.contains(QStringLiteral("DGN soubor je poškozen")); }))
            << Lines->Lines.join(u'|').toStdString();
    }

    // The drawing mended, the same import comes in whole.
    WriteDrawing(QStringLiteral("b.dgn"), second);
    Shown.Texts.clear();
    auto again = Prepared<>({QStringLiteral("a.dgn"), QStringLiteral("b.dgn")});
    again->SetEc(QStringLiteral("2/2021"));
    again->SetNazev(QStringLiteral("Kanalizace"));
    again->PerformProcessing(pmProgress);
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
    const TDspsState after = State();
    const int32_t id = again->GetActionId();
    EXPECT_EQ(after.Actions, (QList<int32_t>{earlier, id}));
    EXPECT_EQ(after.Records.value(1), QStringLiteral("%1:2/2021:Kanalizace:5").arg(id));
    EXPECT_EQ(after.Elements.size(), 6);
    EXPECT_EQ(after.Elements.filter(QStringLiteral("/%1").arg(id)).size(), 5);
    EXPECT_EQ(after.Symbols, before.Symbols + 1);
    EXPECT_EQ(after.IndexLevels, (QList<uint16_t>{5, 6}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DspsWholeFailures,
    testing::Values(
        TFailureCase{"damagedSecondFile", TStrike::DamagedSecondFile, "výkres b.dgn se nepodařilo přečíst celý"},
        TFailureCase{"damagedAfterStoredTiles", TStrike::DamagedAfterStoredTiles,
                     "výkres b.dgn se nepodařilo přečíst celý"},
        TFailureCase{"storeMayNotGrow", TStrike::StoreMayNotGrow, "Akce DSPS nebyla importována", true},
        TFailureCase{"storeFullAfterStoredTiles", TStrike::StoreFullAfterStoredTiles, "Akce DSPS nebyla importována",
                     true},
        TFailureCase{"recordRefused", TStrike::RecordRefused, "Chyba při zápisu akce DSPS"}),
    [](const testing::TestParamInfo<TFailureCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- the user's interrupt

// Interrupts the run as its first element is written.
class TInterruptedImport : public TImportDSPSController
{
protected:
    bool WriteElement(const IPileElementPtr& Element) override
    {
        const bool written = TImportDSPSController::WriteElement(Element);
        if (!ProgressInterrupted())
            ProgressInterrupt();
        return written;
    }
};

TEST_F(DspsWhole, AnInterruptByTheUserKeepsWhatWasImportedAsAWholeAction)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5) + LineAt(600060, 1100060, 5));
    WriteDrawing(QStringLiteral("b.dgn"), LineAt(600070, 1100070, 5));
    auto controller = Prepared<TInterruptedImport>({QStringLiteral("a.dgn"), QStringLiteral("b.dgn")});
    controller->SetEc(QStringLiteral("3/2021"));
    controller->SetNazev(QStringLiteral("Plynovod"));
    controller->PerformProcessing(pmProgress);
    const int32_t id = controller->GetActionId();
    const TDspsState s = State();
    EXPECT_EQ(s.Records, QStringList{QStringLiteral("%1:3/2021:Plynovod:1").arg(id)});
    EXPECT_EQ(s.Elements, QStringList{QStringLiteral("%1/5/%2").arg(int(pkLine)).arg(id)});
    EXPECT_GT(s.Tiles, 0);
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
}

// ---------------------------------------------------------------- a killed program

const char* const KilledStoreVariable = "KARBO_DSPS_KILLED_STORE";

// Says "half" once the run's pile has stored tiles and its index inside
// the run, and waits there.
class THalfWayImport : public TImportDSPSController
{
protected:
    bool WriteElement(const IPileElementPtr& Element) override
    {
        const bool written = TImportDSPSController::WriteElement(Element);
        if (++FWrites == 2) {
            EXPECT_TRUE(Pile()->Flush());
            std::fputs("half\n", stdout);
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        }
        return written;
    }

private:
    int FWrites = 0;
};

// The second process's part, run only by AProgramKilledInTheMiddle...
TEST_F(DspsWhole, DISABLED_ImportsUntilKilled)
{
    const QString folder = qEnvironmentVariable(KilledStoreVariable);
    ASSERT_FALSE(folder.isEmpty());
    Layer->Dat->Close();
    const IidaSessionPtr session = Session();
    ASSERT_TRUE(session->DatabaseDelete(dsps_fixture::Db));
    ASSERT_TRUE(session->DatabaseCreate(dsps_fixture::Db, {folder}));
    Layer->Dat = OpenDat();
    ASSERT_TRUE(dgnfixtures::WriteFile(QDir(folder).filePath(QStringLiteral("a.dgn")),
                                       Seed() + LineAt(600050, 1100050, 5) + LineAt(600060, 1100060, 5) +
                                           LineAt(601000, 1101000, 6) + EndOfDesign()));
    auto controller = Prepared<THalfWayImport>({QStringLiteral("a.dgn")});
    controller->SetSourceFileName(folder);
    controller->SetEc(QStringLiteral("4/2021"));
    controller->SetNazev(QStringLiteral("Kanalizace"));
    controller->PerformProcessing(pmProgress);
    FAIL() << "the run was to be killed half way";
}

TEST_F(DspsWhole, AProgramKilledInTheMiddleLeavesOnlyItsClaimNamedAsUnfinished)
{
    const int32_t earlier = EarlierAction();
    const TDspsState before = State();
    const QString folder = DatabaseDir(dsps_fixture::Db);
    Layer->Dat->Close();

    ASSERT_TRUE(KillHalfWay(QStringLiteral("DspsWhole.DISABLED_ImportsUntilKilled"), {{KilledStoreVariable, folder}}));

    Layer->Dat = OpenDat();
    const TDspsState after = State();
    // Of the killed action only its claim: no element, tile, index entry
    // or symbol of it.
    EXPECT_EQ(after.Elements, before.Elements);
    EXPECT_EQ(after.Tiles, before.Tiles);
    EXPECT_EQ(after.IndexCount, before.IndexCount);
    EXPECT_EQ(after.IndexLevels, before.IndexLevels);
    EXPECT_EQ(after.Symbols, before.Symbols);
    ASSERT_EQ(after.Actions.size(), 2);
    EXPECT_EQ(after.Actions[0], earlier);
    const int32_t killed = after.Actions[1];
    EXPECT_EQ(after.Records.value(1), QStringLiteral("%1::Nedokončený import: Kanalizace:0").arg(killed));

    // Deleted from the list as any action, the same import then is whole,
    // and its registry number was never taken by the claim.
    EXPECT_FALSE(Layer->EcExists(QStringLiteral("4/2021")));
    Layer->DeleteAction(killed);
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(dgnfixtures::WriteFile(Dir.filePath(QStringLiteral("a.dgn")),
                                       Seed() + LineAt(600050, 1100050, 5) + LineAt(600060, 1100060, 5) +
                                           LineAt(601000, 1101000, 6) + EndOfDesign()));
    auto again = Prepared<>({QStringLiteral("a.dgn")});
    again->SetEc(QStringLiteral("4/2021"));
    again->SetNazev(QStringLiteral("Kanalizace"));
    again->PerformProcessing(pmProgress);
    const TDspsState whole = State();
    EXPECT_EQ(whole.Records.value(1), QStringLiteral("%1:4/2021:Kanalizace:3").arg(again->GetActionId()));
    EXPECT_EQ(whole.Elements.filter(QStringLiteral("/%1").arg(again->GetActionId())).size(), 3);
}

} // namespace importdspswholetest
