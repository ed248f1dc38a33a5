// A DSPS action lasts whole or not at all, on a real store: a store file
// that may not grow, a record the table refuses, each after an earlier
// action in the same tiles and, where it shows, after the pile stored tiles
// of the failed action; each leaves the pile, its index and symbols and the
// action table as they were, says why, and the same import run again
// afterwards is whole. A drawing damaged part-way is listed by its name and
// leaves nothing of its own while the other drawings make up the action; an
// interrupt by the user keeps what was imported, and a program killed in
// the middle leaves at most its claimed number, named as an unfinished
// import.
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

    // A symbol and three lines of the action's own (two on level 5, one on
    // level 6), in the tile of the earlier action.
    static QByteArray FirstDrawing()
    {
        return SharedCellDefinition(QStringLiteral("ZNAK"), 500) + LineAt(600050, 1100050, 5) +
               LineAt(600060, 1100060, 5) + LineAt(601000, 1101000, 6);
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

enum class TStrike { StoreMayNotGrow, StoreFullAfterStoredTiles, RecordRefused };

struct TFailureCase
{
    const char* Name;
    TStrike Strike;
    const char* Told; // a part of the message the user reads
    // A store that may not grow takes no removal of the claim either.
    bool ClaimMayStay = false;
};

void PrintTo(const TFailureCase& C, std::ostream* Os) { *Os << C.Name; }

// A run that, at its element StoreTilesAt (from 1), may make its pile
// store what it holds (the tiles and the index then lie in the store,
// inside the run) and, at its first, may forbid the store to grow from then
// on.
class TStrikingImport : public TImportDSPSController
{
public:
    int StoreTilesAt = 0;
    bool ForbidGrowth = false;
    std::unique_ptr<karbo::test::TFileSizeLimit> Limit;
    QString StoreFile;

protected:
    bool WriteElement(const IPileElementPtr& Element) override
    {
        const bool written = TImportDSPSController::WriteElement(Element);
        if (++FWrites == StoreTilesAt) {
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

private:
    int FWrites = 0;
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

    const QByteArray first = FirstDrawing();
    const QByteArray second = LineAt(600070, 1100070, 5) + LineAt(602000, 1102000, 5);
    WriteDrawing(QStringLiteral("a.dgn"), first);
    WriteDrawing(QStringLiteral("b.dgn"), second);

    auto controller = Prepared<TStrikingImport>({QStringLiteral("a.dgn"), QStringLiteral("b.dgn")});
    controller->SetEc(QStringLiteral("2/2021"));
    controller->SetNazev(QStringLiteral("Kanalizace"));
    controller->StoreTilesAt = c.Strike == TStrike::StoreFullAfterStoredTiles ? 1 : 0;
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

    // The same import comes in whole.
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
        TFailureCase{"storeMayNotGrow", TStrike::StoreMayNotGrow, "Akce DSPS nebyla importována", true},
        TFailureCase{"storeFullAfterStoredTiles", TStrike::StoreFullAfterStoredTiles, "Akce DSPS nebyla importována",
                     true},
        TFailureCase{"recordRefused", TStrike::RecordRefused, "Chyba při zápisu akce DSPS"}),
    [](const testing::TestParamInfo<TFailureCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- damaged drawings

struct TDamagedCase
{
    const char* Name;
    bool FirstDamaged;   // a.dgn is cut as well: nothing is imported
    int StoreTilesAt;    // the write (from 1) after which the pile stores its tiles; 0: none
};

void PrintTo(const TDamagedCase& C, std::ostream* Os) { *Os << C.Name; }

class DspsWholeDamaged : public DspsWhole, public testing::WithParamInterface<TDamagedCase>
{
};

// The second drawing gives a symbol and lines in the tile of the earlier
// action and of the first drawing before its cut element (the reader hands
// an element on once it has read the next): its own go back with it,
// whether its pile had stored them inside the run or not.
TEST_P(DspsWholeDamaged, AreListedByNameAndLeaveNothingOfTheirOwnWhileTheOtherDrawingsAreImported)
{
    const TDamagedCase& c = GetParam();
    const int32_t earlier = EarlierAction();
    ASSERT_GT(earlier, 0);
    const TDspsState before = State();
    ASSERT_EQ(before.Elements.size(), 1);

    const QByteArray first = FirstDrawing();
    if (c.FirstDamaged)
        WriteCutDrawing(QStringLiteral("a.dgn"), first, LineAt(603000, 1103000, 5));
    else
        WriteDrawing(QStringLiteral("a.dgn"), first);
    WriteCutDrawing(QStringLiteral("b.dgn"),
                    SharedCellDefinition(QStringLiteral("BZNAK"), 501) + LineAt(600040, 1100040, 7) +
                        LineAt(600045, 1100045, 7),
                    LineAt(602000, 1102000, 5));
    auto controller = Prepared<TStrikingImport>({QStringLiteral("a.dgn"), QStringLiteral("b.dgn")});
    controller->SetEc(QStringLiteral("2/2021"));
    controller->SetNazev(QStringLiteral("Kanalizace"));
    controller->StoreTilesAt = c.StoreTilesAt;
    controller->PerformProcessing(pmProgress);
    const int32_t id = controller->GetActionId();
    ASSERT_GT(id, earlier);

    const QStringList listed = Lines->Lines.filter(QStringLiteral("<icon=157> Výkres b.dgn nebyl importován: DGN soubor je poškozen"));
    EXPECT_EQ(listed.size(), 1) << Lines->Lines.join(u'|').toStdString();
    EXPECT_EQ(Lines->Lines.filter(QStringLiteral("Výkres a.dgn nebyl importován")).size(), c.FirstDamaged ? 1 : 0)
        << Lines->Lines.join(u'|').toStdString();
    const TDspsState after = State();
    if (c.FirstDamaged) {
        EXPECT_EQ(Shown.Texts, QStringList{TImportDSPSController::MsgNothingImported});
        EXPECT_EQ(after, before);
        return;
    }
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
    TDspsState expected = before;
    for (const int level : {5, 5, 6})
        expected.Elements << QStringLiteral("%1/%2/%3").arg(int(pkLine)).arg(level).arg(id);
    expected.Elements.sort();
    EXPECT_EQ(after.Elements, expected.Elements);
    // The index counts an element once per tile level it is stored on.
    const int64_t perElement = before.IndexCount / before.Elements.size();
    EXPECT_EQ(after.IndexCount, before.IndexCount + 3 * perElement);
    EXPECT_EQ(after.IndexLevels, (QList<uint16_t>{5, 6}));
    EXPECT_EQ(after.Symbols, before.Symbols + 1);
    EXPECT_EQ(after.Actions, (QList<int32_t>{earlier, id}));
    EXPECT_EQ(after.Records.value(1), QStringLiteral("%1:2/2021:Kanalizace:3").arg(id));
    // Of the second drawing's symbols none is stored, the first drawing's
    // is.
    QList<int32_t> numbers;
    for (const IPilePointDefPtr& d : StoredPointDefs())
        numbers << d->GetDefNumber();
    EXPECT_TRUE(numbers.contains(TImportDSPSController::SymbolNumber(id, QStringLiteral("a.dgn"), CellDefinitionNumber(QStringLiteral("a.dgn")))));
    EXPECT_FALSE(numbers.contains(TImportDSPSController::SymbolNumber(id, QStringLiteral("b.dgn"), CellDefinitionNumber(QStringLiteral("b.dgn")))));
    // The record's rectangle is that of the first drawing's lines alone:
    // the second drawing's line lies below and left of them.
    TDspsDatRec rec;
    ASSERT_TRUE(Layer->ActionDatRead(id, rec));
    EXPECT_EQ(rec.Rect.P1.Y, 600050000u);
    EXPECT_EQ(rec.Rect.P1.X, 1100050000u);
}

INSTANTIATE_TEST_SUITE_P(Table, DspsWholeDamaged,
                         testing::Values(TDamagedCase{"damagedSecondFile", false, 0},
                                         // The second drawing's line stored in the shared tile
                                         // before the reader meets the cut.
                                         TDamagedCase{"damagedAfterStoredTiles", false, 4},
                                         TDamagedCase{"everyFileDamaged", true, 0}),
                         [](const testing::TestParamInfo<TDamagedCase>& I) { return std::string(I.param.Name); });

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
