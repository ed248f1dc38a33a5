// The Street View access log on real store files of the stand-in server: a
// client whose clock the test sets, users 7 and 12 of the stand-in
// administration, and the kernel's browse opener over the same table.
#include "kernel/base/DateTime.h"
#include "kernel/base/services/StreetView.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/ida/WizardDecode.h"
#include "kernel/layers/streetview/StreetViewAccess.h"
#include "support/LogCapture.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

namespace streetviewaccesstest {

namespace {

using karbo::test::LogCapture;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The time stays at what the test assigned until it is assigned again, so two calls in a row fall
// into exactly the same millisecond however slowly the test runs.
class TClockAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    TDateTime Time = 0;
    TDateTime ServerTime() override { return Time; }
};

using TWorld = karbo::test::TStandInWorld<TClockAsc>;

struct TRow
{
    QString AppName;
    uint32_t User = 0;
    TDateTime Date = 0;
    TDateTime Time = 0;
    QString UserShown;
};

// Reads the whole log into plain rows. Each record pointer is passed to the data source inside the
// callback, and only the values taken from it are kept. The rows come in the order of reading, so
// callers sort before they compare.
QList<TRow> Rows(const IStreetViewAccessLogPtr& Log)
{
    QList<TRow> rows;
    const IidaDataSourcePtr source = Log->GetDataSource();
    Log->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
        // The values fill TRow by position, so their order must match the order of its members.
        // GetTrueValue gives the stored user number, GetValue the text shown for the same column.
        rows << TRow{source->GetTrueValue(Rec, u("AppName")).toString(),
                     source->GetTrueValue(Rec, u("User")).toUInt(), source->GetTrueValue(Rec, u("Date")).toDouble(),
                     source->GetTrueValue(Rec, u("Time")).toDouble(), source->GetValue(Rec, u("User")).toString()};
    });
    return rows;
}

class StreetViewAccess : public ::testing::Test
{
protected:
    // Brings the world up in a fixed order: database names, start, login with user 7 active,
    // install, clock. Both databases exist in either case; ModuleDb only decides whether the
    // module has a name of its own. The ASSERT macros need a void function, and a failed one
    // leaves only Start, not the test that called it.
    void Start(bool ModuleDb)
    {
        World.App.AppDbName = u("Grafika");
        if (ModuleDb)
            World.App.ModuleDbNames[amStreetView] = u("StreetView");
        ASSERT_TRUE(World.Start({u("Grafika"), u("StreetView")}));
        ASSERT_TRUE(World.LogIn({{7, u("novak")}, {12, u("svoboda")}}, 7));
        World.Install();
        // The milliseconds matter here: 456 is the base from which the first test moves on to 457.
        World.Asc->Time = EncodeDateTime(2026, 12, 20, 10, 20, 30, 456);
    }
    void TearDown() override
    {
        // The opener and the decoder are global and outlive a test, so both are dropped here,
        // before the fixture's World is destroyed. This also runs after tests that never installed
        // them.
        StreetViewAccessFile.reset();
        SetWizardDecoder({});
    }

    TWorld World{u("Dispečink"), u("Konfigurace")};
};

} // namespace

TEST_F(StreetViewAccess, OneRowPerUserAndMillisecond)
{
    Start(true);
    TIdaError error;
    const IStreetViewAccessLogPtr log = TStreetViewAccessFile::Open(error);
    ASSERT_TRUE(log) << IdaErrorToStr(error).toStdString();
    EXPECT_TRUE(log->RecordAdd());
    // The same user within the same millisecond: refused, no second row.
    EXPECT_FALSE(log->RecordAdd());
    // The clock has not moved, so this row is accepted only because the user differs.
    ASSERT_TRUE(World.SysAdmin->SetActiveUser(12));
    EXPECT_TRUE(log->RecordAdd());
    // One millisecond later the same user is logged again.
    World.Asc->Time = EncodeDateTime(2026, 12, 20, 10, 20, 30, 457);
    // User 12 is still the active one, so the new row is 12 at 457, beside 7 at 456 and 12 at 456.
    EXPECT_TRUE(log->RecordAdd());

    const QList<TRow> rows = Rows(log);
    ASSERT_EQ(rows.size(), 3);
    for (const TRow& row : rows) {
        EXPECT_EQ(row.AppName, u("Dispečink"));
        EXPECT_DOUBLE_EQ(row.Date, EncodeDate(2026, 12, 20));
    }
    QList<QPair<uint32_t, int>> seen;
    for (const TRow& row : rows) {
        int h = 0, m = 0, s = 0, ms = 0;
        // The Time column is taken apart so that the milliseconds can be compared as whole
        // numbers, not as fractions of a day.
        DecodeTime(row.Time, h, m, s, ms);
        EXPECT_EQ(QTime(h, m, s).toString(u("HH:mm:ss")), u("10:20:30"));
        seen << qMakePair(row.User, ms);
    }
    // Pairs sort by user and then by millisecond, which makes the comparison independent of the
    // order in which the log returns its rows.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (QList<QPair<uint32_t, int>>{{7, 456}, {12, 456}, {12, 457}}));
}

TEST_F(StreetViewAccess, TheTableLiesInTheModulesDatabaseElseInTheGraphicFilesOne)
{
    for (const bool module : {true, false}) {
        SCOPED_TRACE(module ? "module database" : "graphic files' database");
        // The loop starts the world twice within one fixture, so each pass stops it first; on the
        // first pass nothing is running yet.
        World.Stop();
        // Start only adds the module's name and never removes it. Without this clearing the second
        // pass would still find "StreetView" and not fall back to "Grafika".
        World.App.ModuleDbNames.clear();
        Start(module);
        TIdaError error;
        const IStreetViewAccessLogPtr log = TStreetViewAccessFile::Open(error);
        ASSERT_TRUE(log);
        EXPECT_EQ(log->GetDatabaseName(), module ? u("StreetView") : u("Grafika"));
        EXPECT_EQ(log->GetTableInfo().Version, TVersion::Make(1, 0));
        EXPECT_EQ(log->GetTableInfo().AppName, u("Dispečink"));
        const IidaSessionPtr session = World.Ida->GetSession(World.Ida->GetDefaultSession());
        ASSERT_TRUE(session);
        const IidaDatabasePtr db = session->GetDatabase(module ? u("StreetView") : u("Grafika"));
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->TableExists(cStreetViewAccessTable));
        // The other database is looked at too, since finding the table in the right place would
        // not show that it was created only there.
        const IidaDatabasePtr other = session->GetDatabase(module ? u("Grafika") : u("StreetView"));
        ASSERT_TRUE(other);
        EXPECT_FALSE(other->TableExists(cStreetViewAccessTable));
    }
}

TEST_F(StreetViewAccess, WithoutADatabaseManagerTheOpenIsNotImplementedAndLogged)
{
    Start(true);
    LogCapture capture;
    // The manager is taken away only after a complete start, so it is the one thing the open
    // lacks. The capture already exists by then and catches the line the open writes.
    Map->SetIda(nullptr);
    TIdaError error;
    EXPECT_FALSE(TStreetViewAccessFile::Open(error));
    EXPECT_EQ(error.Number, idaNotImplemented);
    // This must stop the test when nothing was logged, because first() may not be called on an
    // empty list.
    ASSERT_FALSE(capture.Lines().isEmpty());
    EXPECT_TRUE(capture.Lines().first().startsWith(u("TStreetViewAccessFile.Open"))) << capture.Raw().toStdString();
}

TEST_F(StreetViewAccess, TheKernelsOpenerShowsTheTableWithUserNames)
{
    Start(true);
    InstallWizardDecoder();
    InstallStreetViewAccessOpener();
    ASSERT_TRUE(StreetViewAccessFile);
    {
        // The block releases the log before the opener opens the same table, so the rows are read
        // back through the opener's own data source.
        TIdaError error;
        const IStreetViewAccessLogPtr log = TStreetViewAccessFile::Open(error);
        ASSERT_TRUE(log);
        ASSERT_TRUE(log->RecordAdd());
        ASSERT_TRUE(World.SysAdmin->SetActiveUser(12));
        ASSERT_TRUE(log->RecordAdd());
    }
    EXPECT_EQ(StreetViewAccessFile->DatabaseName(), u("StreetView"));
    EXPECT_EQ(StreetViewAccessFile->Wizards(), StreetViewAccessWizards());
    TIdaError error;
    std::shared_ptr<IidaDataSource> source;
    ASSERT_TRUE(StreetViewAccessFile->Open(error, source));
    ASSERT_TRUE(source);
    QStringList shown;
    // The opener hands out just a data source, so the records are read with the static
    // ReadRecords. The names shown come from the users' numbers 7 and 12.
    TIdaFile::ReadRecords(pmNone, QString(), source, QString(), false, rdForward,
                          [&](void* Rec) { shown << source->GetValue(Rec, u("User")).toString(); });
    shown.sort();
    EXPECT_EQ(shown, QStringList({u("novak"), u("svoboda")}));
}

} // namespace streetviewaccesstest
