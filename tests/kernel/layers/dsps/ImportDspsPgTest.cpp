// The DSPS import whole or nothing on a database server of the test's own:
// the program's connections cut while its pile has stored tiles inside the
// run, or after the action's record was written and before the commit: the
// server keeps nothing of the action (at most its claimed number, named as
// an unfinished import, where the cut left the program no connection to
// remove it with), and the same import by the next program is whole. A
// drawing damaged part-way is listed by its name and keeps nothing of its
// own on the server, while the action of the other drawings is stored.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/exchange/dgn/DgnFixtures.h"
#include "support/ProgressLines.h"
#include "support/ShownMessages.h"

#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/dsps/ImportDspsController.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "platform/engine/SqlLiterals.h"

#include <QDir>
#include <QTemporaryDir>

using namespace dgnfixtures;
using namespace dspstables;

namespace importdspspgtest {

using namespace karbo::test::pgapp;

// The DSPS layer as far as the import asks it: numbers, registry numbers
// and the record, on the program's action table of the server.
class TServerDspLayer : public TLayerComm, public ILayerDsps
{
public:
    TServerDspLayer() : TLayerComm(ltDsp) {}
    IDspsDatFilePtr Dat()
    {
        TIdaError error;
        if (!FDat)
            FDat = TDspsDatFile::Open(DspsDatabase(), DatTable, error, true);
        return FDat;
    }
    int32_t LastActionNumber() override { return Dat() ? Dat()->LastFreeNumber() : 0; }
    bool ActionExists(int32_t Id) override { return Dat() && Dat()->RecordExists(Id); }
    bool EcExists(const QString& Ec) override { return Dat() && Dat()->EcExists(Ec); }
    bool ActionDatRead(int32_t Id, TDspsDatRec& Rec) override { return Dat() && Dat()->RecordRead(Id, Rec); }
    bool ActionDatWrite(const TDspsDatRec& Rec) override { return Dat() && Dat()->RecordWrite(Rec); }
    void Close()
    {
        if (FDat)
            FDat->Close();
        FDat.reset();
    }

private:
    IDspsDatFilePtr FDat;
};

class TServerLayers : public ILayerMgr
{
public:
    std::shared_ptr<TServerDspLayer> Dsp = std::make_shared<TServerDspLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override { return Type == ltDsp ? Dsp : nullptr; }
    std::shared_ptr<ILayerDsps> GetDsp() override { return Dsp; }
};

enum class TCut { None, AfterStoredTiles, AfterRecord };

// Cuts its program's connections where the case says; the pile stores its
// tiles and index on the server first, and also at the write StoreTilesAt
// (from 1).
class TCutImport : public TImportDSPSController
{
public:
    TCut Cut = TCut::None;
    int StoreTilesAt = 0;
    std::function<void()> CutNow;

protected:
    bool WriteElement(const IPileElementPtr& Element) override
    {
        const bool written = TImportDSPSController::WriteElement(Element);
        if (++FWrites == StoreTilesAt) {
            EXPECT_TRUE(Pile()->Flush());
        }
        if (FWrites == 2 && Cut == TCut::AfterStoredTiles) {
            EXPECT_TRUE(Pile()->Flush());
            CutNow();
        }
        return written;
    }
    bool WriteRecord(const TDspsDatRec& Rec) override
    {
        const bool written = TImportDSPSController::WriteRecord(Rec);
        if (Cut == TCut::AfterRecord) {
            EXPECT_TRUE(written);
            CutNow();
        }
        return written;
    }

private:
    int FWrites = 0;
};

// A program of its own account with the DSPS layer, importing drawings of
// one folder.
struct TDspsProgram : TPgProgram
{
    std::shared_ptr<TServerLayers> Layers = std::make_shared<TServerLayers>();

    void Begin(const QString& Prefix)
    {
        Start(Prefix, sgAdministrators);
        if (::testing::Test::HasFatalFailure())
            return;
        Registry->SetLayers(Layers);
        Use();
    }
    template <class T = TImportDSPSController>
    std::shared_ptr<T> Import(const QString& Folder, const QStringList& Files, TCut Cut = TCut::None,
                              TProgressMode Mode = pmNone, int StoreTilesAt = 0)
    {
        auto c = std::make_shared<T>();
        c->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("DspsPgTest"));
        c->SetSourceFileName(Folder);
        c->SetImportFiles(Files);
        c->SetImportExternalDb(false);
        c->SetMimoUzemi(false);
        c->SetEc(QStringLiteral("5/2021"));
        c->SetNazev(QStringLiteral("Kanalizace"));
        if constexpr (std::is_same_v<T, TCutImport>) {
            c->Cut = Cut;
            c->StoreTilesAt = StoreTilesAt;
            const QString login = Login;
            c->CutNow = [login] {
                EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(pg_terminate_backend(pid)) > 0 FROM "
                                                                "pg_stat_activity WHERE usename = lower(%1) OR "
                                                                "usename = %1")
                                                     .arg(SqlQuotedStr(login))),
                          QStringLiteral("t"));
            };
        }
        c->PerformProcessing(Mode);
        return c;
    }
    // The pile's elements on the server, as "level/action", sorted.
    QStringList Elements()
    {
        Use();
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Map->GetIda()->GetSession(QStringLiteral("applic")), DspsDatabase(),
                                                  PileTable, QString(), true, error);
        EXPECT_TRUE(pile) << IdaErrorToStr(error).toStdString();
        QStringList out;
        if (!pile)
            return out;
        pile->Read(pmNone, QString(), 0, TImportDSPSController::ExtremeRect, nullptr,
                   [&out](const IPileElementPtr& E) { out << QStringLiteral("%1/%2").arg(E->GetLevel()).arg(E->GetNumber()); },
                   nullptr);
        pile->Close();
        out.sort();
        return out;
    }
    ~TDspsProgram()
    {
        Use();
        Layers->Dsp->Close();
        Map.reset();
    }
};

// What the server holds of DSPS: the actions and the pile's tiles.
struct TServerState
{
    QString Actions;
    QString Tiles;
    bool operator==(const TServerState&) const = default;
};

void PrintTo(const TServerState& S, std::ostream* Os)
{
    *Os << "actions [" << S.Actions.toStdString() << "] tiles " << S.Tiles.toStdString();
}

TServerState ServerState(const QString& Schema)
{
    TServerState s;
    s.Actions = TPgCluster::Get().Psql(
        QStringLiteral("SELECT string_agg(id || ':' || coalesce(ec, '') || ':' || coalesce(nazev, '') || ':' || count, "
                       "',' ORDER BY id) FROM %1.dsps_dat")
            .arg(Schema));
    s.Tiles = TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) || '/' || coalesce(sum(length(data)), 0) FROM %1.dsps").arg(Schema));
    return s;
}

struct TPgCase
{
    const char* Name;
    TCut Cut;
};

void PrintTo(const TPgCase& C, std::ostream* Os) { *Os << C.Name; }

class DspsPgWhole : public testing::TestWithParam<TPgCase>
{
protected:
    void SetUp() override { RegisterGrfObjectClasses(); }

    // A line of 5 m along Y and 1 m along X from the point (Y, X) in metres.
    static QByteArray DrawingLine(int Y, int X, int Level)
    {
        return Line({Y * 1000, X * 1000}, {Y * 1000 + 5000, X * 1000 + 1000}, {.Level = Level});
    }
    // Three lines, two of level 5 and one of level 6, without the end.
    static QByteArray FirstDrawing()
    {
        return Seed() + DrawingLine(600050, 1100050, 5) + DrawingLine(600060, 1100060, 5) +
               DrawingLine(601000, 1101000, 6);
    }
    // An earlier action of one line in the tile of the later ones, imported
    // by a program of its own, and FirstDrawing written as a.dgn; Schema the
    // server's DSPS schema and Before what the server then holds.
    static void EarlierAction(const QString& Folder, QString& Schema, TServerState& Before)
    {
        ASSERT_TRUE(WriteFile(QDir(Folder).filePath(QStringLiteral("a.dgn")), FirstDrawing() + EndOfDesign()));
        TDspsProgram earlier;
        earlier.Begin(QStringLiteral("DA"));
        if (HasFatalFailure())
            return;
        Schema = DspsDatabase().toLower();
        ASSERT_FALSE(Schema.isEmpty());
        ASSERT_TRUE(WriteFile(QDir(Folder).filePath(QStringLiteral("old.dgn")),
                              Seed() + DrawingLine(600070, 1100070, 5) + EndOfDesign()));
        const auto old = earlier.Import(Folder, {QStringLiteral("old.dgn")});
        ASSERT_GT(old->GetActionId(), 0);
        Before = ServerState(Schema);
        ASSERT_TRUE(Before.Actions.contains(QStringLiteral(":5/2021:Kanalizace:1"))) << Before.Actions.toStdString();
    }
};

TEST_P(DspsPgWhole, TheServerKeepsNothingOfAFailedActionAndTheSameImportIsThenWhole)
{
    KARBO_REQUIRE_PG_APP();
    const TPgCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray more = DrawingLine(602000, 1102000, 5);
    ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("b.dgn")), Seed() + more + EndOfDesign()));

    QString schema;
    TServerState before;
    EarlierAction(dir.path(), schema, before);
    if (HasFatalFailure())
        return;
    {
        TDspsProgram program;
        program.Begin(QStringLiteral("DB"));
        if (HasFatalFailure())
            return;
        TShownMessages shown;
        const auto run = program.Import<TCutImport>(dir.path(), {QStringLiteral("a.dgn"), QStringLiteral("b.dgn")}, c.Cut);
        ASSERT_EQ(shown.Texts.size(), 1) << shown.Texts.join(u'|').toStdString();
        EXPECT_TRUE(shown.Texts[0].startsWith(QStringLiteral("<B>Akce DSPS nebyla importována"))) << shown.Texts[0].toStdString();
        if (c.Cut != TCut::None) {
            EXPECT_TRUE(shown.Texts[0].contains(QStringLiteral("spojení se serverem ztraceno")))
                << shown.Texts[0].toStdString();
        }
        TServerState after = ServerState(schema);
        // Without a connection the claim stays, named as what it is, and
        // the user reads so.
        const QString claim = QStringLiteral(",%1::Nedokončený import: Kanalizace:0").arg(run->GetActionId());
        EXPECT_EQ(after.Actions.contains(claim), shown.Texts[0].contains(TImportDSPSController::MsgClaimKept))
            << after.Actions.toStdString();
        if (c.Cut == TCut::None) {
            EXPECT_FALSE(after.Actions.contains(claim));
        }
        after.Actions.remove(claim);
        EXPECT_EQ(after, before);
    }
    ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("b.dgn")), Seed() + more + EndOfDesign()));
    TDspsProgram next;
    next.Begin(QStringLiteral("DC"));
    if (HasFatalFailure())
        return;
    TShownMessages shown;
    const auto again = next.Import(dir.path(), {QStringLiteral("a.dgn"), QStringLiteral("b.dgn")});
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
    const TServerState whole2 = ServerState(schema);
    EXPECT_TRUE(whole2.Actions.endsWith(QStringLiteral(",%1:5/2021:Kanalizace:4").arg(again->GetActionId())))
        << whole2.Actions.toStdString();
    EXPECT_NE(whole2.Tiles, before.Tiles);
}

INSTANTIATE_TEST_SUITE_P(Table, DspsPgWhole,
                         testing::Values(TPgCase{"cutAfterStoredTiles", TCut::AfterStoredTiles},
                                         TPgCase{"cutAfterRecord", TCut::AfterRecord}),
                         [](const testing::TestParamInfo<TPgCase>& I) { return std::string(I.param.Name); });

// The second drawing's lines, in the tile of the earlier action and of the
// first drawing, are read before its cut element, the first stored by the
// pile inside the run: the server keeps none of them.
TEST_F(DspsPgWhole, damagedSecondFile)
{
    KARBO_REQUIRE_PG_APP();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray cut = DrawingLine(602000, 1102000, 5);
    ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("b.dgn")),
                          Seed() + DrawingLine(600040, 1100040, 7) + DrawingLine(600045, 1100045, 7) +
                              cut.left(cut.size() / 2)));
    QString schema;
    TServerState before;
    EarlierAction(dir.path(), schema, before);
    if (HasFatalFailure())
        return;

    TDspsProgram program;
    program.Begin(QStringLiteral("DB"));
    if (HasFatalFailure())
        return;
    const QStringList elementsBefore = program.Elements();
    ASSERT_EQ(elementsBefore.size(), 1);
    const auto lines = std::make_shared<karbo::test::TProgressLines>();
    TProgressPresenterScope scope(lines);
    TShownMessages shown;
    const auto run = program.Import<TCutImport>(dir.path(), {QStringLiteral("a.dgn"), QStringLiteral("b.dgn")},
                                                TCut::None, pmProgress, 4);
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
    EXPECT_EQ(lines->Lines.filter(QStringLiteral("<icon=157> Výkres b.dgn nebyl importován: DGN soubor je poškozen")).size(), 1)
        << lines->Lines.join(u'|').toStdString();
    const int32_t id = run->GetActionId();
    const TServerState after = ServerState(schema);
    EXPECT_EQ(after.Actions, before.Actions + QStringLiteral(",%1:5/2021:Kanalizace:3").arg(id));
    QStringList expected = elementsBefore;
    expected << QStringLiteral("5/%1").arg(id) << QStringLiteral("5/%1").arg(id) << QStringLiteral("6/%1").arg(id);
    expected.sort();
    EXPECT_EQ(program.Elements(), expected);
}

} // namespace importdspspgtest
