// The map-base layer's attached files over real stores: DigInfo created and
// brought up to date from older versions, the file list with its levels,
// kinds and types, the palette, changes announced by another client, and
// the deletion of map-base tables.
#include "MapBaseFixture.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerCfgBase.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <QCoreApplication>

#include <set>

namespace layerdigtest {

using namespace mapbasetest;
using mapbasetest::PrintTo;

class LayerDigInfo : public MapBaseTest
{
protected:
    // DigInfo as a table of an older version holding Rows as they are.
    bool CreateOldTable(TVersion Version, const QList<TDigInfoRow>& Rows)
    {
        // Starts from the present table description and replaces the version alone. The columns
        // and indices are also the present ones, so such a table differs from a new one by its
        // version number and its rows.
        TidaTableInfo info = TDigInfoFile::TableInfo(World.App.AppOwner, World.App.AppName);
        info.Version = Version;
        TIdaError error;
        // Opened as a plain TIdaFile and not as TDigInfoFile, whose own Open would bring the table
        // up to date at once and leave no old version to test.
        const auto file = TIdaFile::Open<TIdaFile>(World.Ida->GetSession(World.Session), CfgDb,
                                                   TDigInfoFile::TableName, QString(), TDigInfoFile::Fields(),
                                                   TDigInfoFile::Indices(), info,
                                                   TidaTableOpenOptions{ooCanCreate}, error);
        // One null check covers both failures: the file did not open, or its data source is not a
        // table.
        const auto table = file ? std::dynamic_pointer_cast<IidaTable>(file->GetDataSource()) : nullptr;
        if (!table) {
            ADD_FAILURE() << "the old DigInfo did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        for (const TDigInfoRow& r : Rows) {
            // Each row gets a buffer of its own, and only the name, the identifier and the use
            // flag are filled in. The tests on old versions look at nothing else.
            TidaRecordBuffer rec(table);
            table->SetValue(rec.Data(), QStringLiteral("TableName"), r.TableName);
            table->SetValue(rec.Data(), QStringLiteral("Id"), uint(r.Id));
            table->SetValue(rec.Data(), QStringLiteral("Use"), r.Use);
            if (!table->RecordAdd(rec.Data())) {
                ADD_FAILURE() << "the old row was not added: " << table->GetLastErrorText().toStdString();
                return false;
            }
        }
        // Closed here so that the test's own open is the one that meets the old version.
        file->Close();
        return true;
    }
};

TEST_F(LayerDigInfo, TheTableIsCreatedOnTheFirstOpenWithItsColumnsIndexAndVersion)
{
    // Checked first, so that the table found at the end can only come from the Open below.
    ASSERT_FALSE(TableExists(CfgDb, TDigInfoFile::TableName));
    TIdaError error;
    const TDigInfoFilePtr file = TDigInfoFile::Open(error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    const TidaTableInfo info = file->GetTableInfo();
    EXPECT_EQ(info.FileType, ftDigInfo);
    EXPECT_EQ(info.Version.Major, 2);
    EXPECT_EQ(info.Version.Minor, 5);
    EXPECT_EQ(info.RecordSize, 39);
    const IidaDataSourcePtr source = file->GetDataSource();
    QStringList columns;
    for (int i = 0; i < source->GetFieldCount(); ++i)
        columns << source->GetFields(i).Name;
    EXPECT_EQ(columns, (QStringList{"TableName", "Id", "Use", "RectY1", "RectX1", "RectY2", "RectX2", "Kinds",
                                    "Levels", "Count"}));
    // The only index is the unique one on the table name. Nothing in the table itself keeps two
    // rows from sharing an Id, which is why the tests below can store such rows.
    ASSERT_EQ(source->GetIndexCount(), 1);
    EXPECT_EQ(source->GetIndices(0).Name, QStringLiteral("TableName"));
    EXPECT_TRUE(source->GetIndices(0).Primary);
    EXPECT_TRUE(source->GetIndices(0).Unique);
    file->Close();
    EXPECT_TRUE(TableExists(CfgDb, TDigInfoFile::TableName));
}

// One older version and what is expected of its rows. Cleared means that the rows are dropped and
// the user is told; NewIds means that the rows stay but their identifiers may change. With both
// false the rows keep the identifiers they had.
struct TRestructureCase
{
    const char* Name;
    uint8_t Minor;
    bool Cleared;
    bool NewIds;
};

class LayerDigRestructure : public LayerDigInfo, public testing::WithParamInterface<TRestructureCase>
{
};

TEST_P(LayerDigRestructure, AnOlderTableIsBroughtUpToDate)
{
    const TRestructureCase& c = GetParam();
    ASSERT_TRUE(CreateOldTable(TVersion::Make(2, c.Minor), {Row(u("A"), 7), Row(u("B"), 8), Row(u("C"), 9)}));
    // Both captures start after the old table was made, so they hold only what the update itself
    // logs or shows.
    karbo::test::LogCapture log;
    TShownMessages shown;
    TIdaError error;
    const TDigInfoFilePtr file = TDigInfoFile::Open(error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(file->GetTableInfo().Version.Minor, 5);
    file->Close();
    const TDigInfoRows rows = StoredRows();
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(u("\n")).toStdString();
    if (c.Cleared) {
        // Dropping the rows is announced by exactly one message, and the log stays empty even
        // then.
        EXPECT_EQ(shown.Texts, QStringList{TDigInfoFile::ClearedWarning});
        EXPECT_TRUE(rows.isEmpty());
        return;
    }
    EXPECT_TRUE(shown.Texts.isEmpty());
    ASSERT_EQ(rows.size(), 3);
    // A set drops repeated values, so three elements for three rows mean that no identifier is
    // shared.
    std::set<uint16_t> ids;
    for (const TDigInfoRow& r : rows) {
        ids.insert(r.Id);
        // The largest 16-bit value, 65535, must not be given to a row.
        EXPECT_LE(r.Id, 65534);
    }
    EXPECT_EQ(ids.size(), 3u) << "every row has an identifier of its own";
    // The exact values are compared only where the identifiers must survive, as with 2.4. For 2.3
    // it is enough that they are distinct and in range.
    if (!c.NewIds) {
        EXPECT_EQ(ids, (std::set<uint16_t>{7, 8, 9}));
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, LayerDigRestructure,
                         testing::Values(TRestructureCase{"V22", 2, true, false},
                                         TRestructureCase{"V23", 3, false, true},
                                         TRestructureCase{"V24", 4, false, false}),
                         CaseName<TRestructureCase>);

// All forty rows start with identifier 0. If the update left them alone, the set would hold one
// value instead of forty.
TEST_F(LayerDigInfo, VersionTwoThreeGivesDistinctIdentifiersToRowsThatShareOne)
{
    QList<TDigInfoRow> rows;
    for (int i = 0; i < 40; ++i)
        rows << Row(QStringLiteral("T%1").arg(i), 0);
    ASSERT_TRUE(CreateOldTable(TVersion::Make(2, 3), rows));
    std::set<uint16_t> ids;
    for (const TDigInfoRow& r : StoredRows())
        ids.insert(r.Id);
    EXPECT_EQ(ids.size(), 40u);
}

TEST_F(LayerDigInfo, ATableNameLongerThanTheColumnIsRefusedNotCut)
{
    TIdaError error;
    const TDigInfoFilePtr file = TDigInfoFile::Open(error);
    ASSERT_TRUE(file);
    karbo::test::LogCapture log;
    // The column takes 64 characters. Cut to that length, this name would equal the one on the
    // next line and occupy its place in the unique index; as it is refused, the second write
    // succeeds and only its row is stored. The refusal leaves one line in the log.
    EXPECT_FALSE(file->WriteRow(Row(QString(65, u'a'), 1)));
    EXPECT_TRUE(file->WriteRow(Row(QString(64, u'a'), 2)));
    file->Close();
    const TDigInfoRows rows = StoredRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].TableName, QString(64, u'a'));
    EXPECT_EQ(log.Lines().size(), 1);
}

// ---- the file list ---------------------------------------------------------------

struct TFileListCase
{
    const char* Name;
    // The rows to store before the login. The members after this one are what the layer must then
    // report.
    QList<TDigInfoRow> Rows;
    QStringList Tables;
    // Ascending and without repeats, whatever the order in the rows; Kinds and Types below are
    // compared in the same strict way.
    QList<uint16_t> Levels;
    QList<uint8_t> Kinds;
    QList<TPileType> Types;
};

class LayerDigFileList : public MapBaseTest, public testing::WithParamInterface<TFileListCase>
{
};

TEST_P(LayerDigFileList, TheUsedRowsAreAttachedWithTheUnionOfTheirLevelsAndKinds)
{
    const TFileListCase& c = GetParam();
    // The rows must be stored before the login, which is when the layer attaches the files.
    ASSERT_TRUE(AddRows(c.Rows));
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    QStringList tables;
    for (int i = 0; i < dig->InfoCount(); ++i) {
        tables << dig->GetInfo(i).TableName;
        EXPECT_TRUE(dig->GetInfo(i).ReadCache) << "each file has its read handle";
    }
    EXPECT_EQ(tables, c.Tables);
    EXPECT_EQ(dig->Levels(), c.Levels);
    EXPECT_EQ(dig->Kinds(), c.Kinds);
    EXPECT_EQ(dig->Types(), c.Types);
}

// UnusedRow: B is not in use, so neither its level 9 nor its kind is taken over. LevelUnion: "1;5"
// and " 5 ; 3 " are trimmed, merged and sorted to 1, 3, 5. KindsPLT: the letters are read one by
// one, P giving 1, L giving 2 and 6, T giving 5, which sorted is 1, 2, 5, 6. NameAfterZZZ: a name
// beginning with Ž must be attached too, though it sorts behind names made of Z. BadLevelPart: x
// is no number and 70000 exceeds the 16-bit range, so both are left out while 1 and 3 stay.
INSTANTIATE_TEST_SUITE_P(
    Rows, LayerDigFileList,
    testing::Values(
        TFileListCase{"UnusedRow",
                      {MapBaseTest::Row(u("A"), 1, true, u("P"), u("1")),
                       MapBaseTest::Row(u("B"), 2, false, u("B"), u("9"))},
                      {u("A")},
                      {1},
                      {1},
                      {ptFill}},
        TFileListCase{"LevelUnion",
                      {MapBaseTest::Row(u("A"), 1, true, u("L"), u("1;5")),
                       MapBaseTest::Row(u("B"), 2, true, u("L"), u(" 5 ; 3 "))},
                      {u("A"), u("B")},
                      {1, 3, 5},
                      {2, 6},
                      {ptDraw, ptText}},
        TFileListCase{"KindsPLT",
                      {MapBaseTest::Row(u("A"), 1, true, u("PLT"), u("2"))},
                      {u("A")},
                      {2},
                      {1, 2, 5, 6},
                      {ptFill, ptDraw, ptText}},
        TFileListCase{"NameAfterZZZ",
                      {MapBaseTest::Row(u("Mapa"), 1, true, u("B"), u("4")),
                       MapBaseTest::Row(u("ŽŽŽŽ_Mapa"), 2, true, u("B"), u("4"))},
                      {u("Mapa"), u("ŽŽŽŽ_Mapa")},
                      {4},
                      {8},
                      {ptDraw}},
        TFileListCase{"BadLevelPart",
                      {MapBaseTest::Row(u("A"), 1, true, u("T"), u("1;x;70000;3"))},
                      {u("A")},
                      {1, 3},
                      {5},
                      {ptText}}),
    CaseName<TFileListCase>);

TEST_F(MapBaseTest, TheExtentIsReadInMetres)
{
    // The extent is given with Y before X in each point. The fractions are exact in binary, so
    // rounding to whole metres or swapping the axes would show at once.
    ASSERT_TRUE(AddRows({Row(u("A"), 1, true, u("P"), u("1"), {{1200.5, 300.25}, {2400, 900.125}, 0})}));
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    ASSERT_EQ(dig->InfoCount(), 1);
    const TMapRectF r = dig->GetInfo(0).Info.Rect;
    EXPECT_DOUBLE_EQ(r.P1.Y, 1200.5);
    EXPECT_DOUBLE_EQ(r.P1.X, 300.25);
    EXPECT_DOUBLE_EQ(r.P2.Y, 2400);
    EXPECT_DOUBLE_EQ(r.P2.X, 900.125);
    // The count is not passed above; it is the value that the fixture's Row fills in.
    EXPECT_EQ(dig->GetInfo(0).Info.Count, 10);
}

TEST_F(MapBaseTest, ANonNumericLevelPartIsSkippedWithOneLogLine)
{
    ASSERT_TRUE(AddRows({Row(u("A"), 1, true, u("T"), u("1;x;3"))}));
    // The capture begins just before the login, since the level text is parsed while the files are
    // being attached.
    karbo::test::LogCapture log;
    ASSERT_TRUE(LogIn());
    // The filter keeps only warnings that quote the bad part, so other warnings of the login do
    // not disturb the count. A second parse of the same text would make it two.
    EXPECT_EQ(log.Lines(mtWrn).filter(u("\"x\"")).size(), 1) << log.Lines(mtWrn).join(u("\n")).toStdString();
}

// ---- the palette ------------------------------------------------------------------

TEST_F(MapBaseTest, ThePaletteTableIsCreatedWhenMissingAndItsPaletteRead)
{
    ASSERT_TRUE(LogIn());
    EXPECT_TRUE(TableExists(CfgDb, TLayerDIG::PaletteTableName));
    const TPalette stored{{0xFF102030u, u("Silnice")}, {0xFF405060u, u("Řeka")}};
    TIdaError error;
    // The palette is written straight to the table, past the layer, which goes on holding what it
    // read at the login.
    const IPileFilePtr pile = TPileFile::Open(World.Ida->GetSession(World.Session), CfgDb,
                                              TLayerDIG::PaletteTableName, QString(), false, error);
    ASSERT_TRUE(pile);
    ASSERT_TRUE(pile->SetPalette(stored));
    pile->Close();
    const auto dig = std::dynamic_pointer_cast<TLayerDIG>(Layers->GetDig());
    // Only this call makes the layer read the table again. The pile was closed before it, so the
    // new palette is already stored.
    dig->LoadPalette();
    EXPECT_EQ(dig->Palette(), stored);
}

TEST_F(MapBaseTest, APaletteTableThatCannotOpenGivesTheBuiltInColoursWithoutAMessage)
{
    // A table of that name of another kind: the pile cannot open it.
    TIdaError error;
    const TDigInfoFilePtr other = TDigInfoFile::Open(error);
    ASSERT_TRUE(other);
    other->Close();
    // The renamed table exists under the palette's name but holds DigInfo records, so the layer
    // finds a table and still cannot open it as a pile. That differs from a missing table, which
    // the login would create.
    ASSERT_TRUE(World.Ida->TableRename(World.Session, CfgDb, TDigInfoFile::TableName, TLayerDIG::PaletteTableName));
    TShownMessages shown;
    const auto dig = LogIn();
    // A palette that cannot be read must not make the login fail.
    ASSERT_TRUE(dig);
    TPalette builtIn;
    SetDefaultPalette(builtIn);
    // Makes sure that the expected palette is filled, so that the comparison below cannot pass on
    // two empty lists.
    EXPECT_EQ(builtIn.size(), 120);
    EXPECT_EQ(dig->Palette(), builtIn);
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u("\n")).toStdString();
}

// ---- another client's change ----------------------------------------------------------

TEST_F(MapBaseTest, AnotherClientsMessageReloadsTheFilesAndKeepsTheirSettings)
{
    ASSERT_TRUE(World.ServerLogIn({7, 8}, 7));
    ASSERT_TRUE(AddRows({Row(u("A"), 5, true, u("L"), u("1"))}));
    ASSERT_TRUE(AddCodes({{1, "Silnice"}}, {}));
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    const auto cfg = Cfg();
    ASSERT_EQ(cfg->Rec().Files.size(), 1);
    // Both settings are moved away from their defaults, so that after the reload a kept value can
    // be told from a fresh one.
    cfg->Rec().Files[0].Draw[1] = false;
    cfg->Rec().LevelStyle[0].LineColor = 3;

    // The second client has a manager of its own and shares only the server with the first one, so
    // the news can reach the layer through the server alone.
    auto otherIda = std::make_shared<TidaManager>();
    auto other = std::make_shared<TStandInAsc>(otherIda, World.Server);
    QString message;
    ASSERT_TRUE(other->Connect(apMap, QStringLiteral("applic"), QString(), QStringLiteral("<dll>"), 0,
                               World.App.AppName, World.App.AppName, QStringLiteral("10.0.0.2"), message))
        << message.toStdString();
    uint32_t id = 0;
    TMsgType type = mtSec;
    bool change = false;
    ASSERT_TRUE(other->Login(u("user8"), u("pwd"), QString(), id, type, message, change)) << message.toStdString();

    ASSERT_TRUE(AddRows({Row(u("B"), 6, true, u("P"), u("2"))}));
    EXPECT_EQ(dig->InfoCount(), 1) << "nothing changes before the message";
    other->PostMessage(0, mtUpdateDigInfo, QString());
    // The message is delivered through the event loop. Without this call the layer would still
    // hold one file when the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(dig->InfoCount(), 2);
    EXPECT_EQ(dig->Levels(), (QList<uint16_t>{1, 2}));
    ASSERT_EQ(cfg->Rec().Files.size(), 2);
    EXPECT_EQ(cfg->Rec().Files[0].Id, 5);
    // File 5 keeps its cleared window 1, while file 6, unknown until now, begins with all windows
    // on.
    EXPECT_EQ(cfg->Rec().Files[0].Draw, (TWindowCheck{true, false, true, true}));
    EXPECT_EQ(cfg->Rec().Files[1].Id, 6);
    EXPECT_EQ(cfg->Rec().Files[1].Draw, layercfg::AllWindows);
    // The style was set by position, as entry 0, and is read here by level number. Level 1 must
    // still find it although level 2 has joined the list.
    EXPECT_EQ(cfg->GetLevelStyle(1).LineColor, 3);
    other->Disconnect();
}

// ---- deleting map-base tables -------------------------------------------------------------

TEST_F(MapBaseTest, DeletingTwoTablesOfWhichOneHasNoRowDeletesBothAndTheOneRow)
{
    ASSERT_TRUE(WritePile(u("A"), {}));
    ASSERT_TRUE(WritePile(u("B"), {}));
    // The two sets overlap in A only: B is a table without a row and C is a row without a table. A
    // missing row must not stop the deletion of B, and the row of C must not be touched.
    ASSERT_TRUE(AddRows({Row(u("A"), 1), Row(u("C"), 3)}));
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    TShownMessages shown;
    dig->FileDelete({TIdaFullName::Make(DigDb, u("A"), QString()), TIdaFullName::Make(DigDb, u("B"), QString())});
    EXPECT_FALSE(TableExists(DigDb, u("A")));
    EXPECT_FALSE(TableExists(DigDb, u("B")));
    const TDigInfoRows rows = StoredRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].TableName, u("C"));
    EXPECT_TRUE(shown.Texts.isEmpty());
    // No events are processed in between, so FileDelete itself has to refresh the list; the layer
    // does not wait for a message.
    ASSERT_EQ(dig->InfoCount(), 1) << "the layer follows at once";
    EXPECT_EQ(dig->GetInfo(0).TableName, u("C"));
}

TEST_F(MapBaseTest, ALockedInfoTableDeletesNothing)
{
    ASSERT_TRUE(WritePile(u("A"), {}));
    ASSERT_TRUE(AddRows({Row(u("A"), 1)}));
    const auto dig = LogIn();
    ASSERT_TRUE(dig);

    auto otherIda = std::make_shared<TidaManager>();
    auto other = std::make_shared<TStandInAsc>(otherIda, World.Server);
    QString message;
    ASSERT_TRUE(other->Connect(apMap, QStringLiteral("applic"), QString(), QStringLiteral("<dll>"), 0,
                               World.App.AppName, World.App.AppName, QStringLiteral("10.0.0.2"), message));
    TIdaError error;
    // The lock must belong to another client, so the info table is opened a second time through
    // the other manager's session.
    const auto lockHolder = TIdaFile::Open<TIdaFile>(
        otherIda->GetSession(QStringLiteral("applic")), CfgDb, TDigInfoFile::TableName, QString(),
        TDigInfoFile::Fields(), TDigInfoFile::Indices(),
        TDigInfoFile::TableInfo(World.App.AppOwner, World.App.AppName), IdaTableChecks(), error);
    const auto held = lockHolder ? std::dynamic_pointer_cast<IidaTable>(lockHolder->GetDataSource()) : nullptr;
    ASSERT_TRUE(held) << IdaErrorToStr(error).toStdString();
    ASSERT_TRUE(held->TableLockAcquire());

    TShownMessages shown;
    // The lock on the info table has to be obtained before the first map-base table is deleted.
    // Were it tried afterwards, A would be gone while its row remained.
    dig->FileDelete({TIdaFullName::Make(DigDb, u("A"), QString())});
    EXPECT_EQ(shown.Texts, QStringList{TLayerDIG::LockedWarning});
    EXPECT_TRUE(TableExists(DigDb, u("A")));
    // Released and closed before the rows are read back, so that the check does not meet the
    // foreign lock.
    held->TableLockRelease();
    lockHolder->Close();
    EXPECT_EQ(StoredRows().size(), 1);
    other->Disconnect();
}

TEST_F(MapBaseTest, ATableThatCannotBeDeletedKeepsItsRowAndIsNamedInAWarning)
{
    ASSERT_TRUE(WritePile(u("A"), {}));
    ASSERT_TRUE(WritePile(u("Zamceno"), {}));
    ASSERT_TRUE(AddRows({Row(u("A"), 1), Row(u("Zamceno"), 2)}));
    // The cast relies on the fixture having created World.Ida as a TRefusingIda. The manager then
    // refuses to delete a table whose name is in this list.
    std::static_pointer_cast<TRefusingIda>(World.Ida)->Refused << u("Zamceno");
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    TShownMessages shown;
    // The failure on the second table must not undo the deletion of the first. Each row shares the
    // fate of its own table, so the row of A goes and the row of Zamceno stays.
    dig->FileDelete({TIdaFullName::Make(DigDb, u("A"), QString()), TIdaFullName::Make(DigDb, u("Zamceno"), QString())});
    EXPECT_FALSE(TableExists(DigDb, u("A")));
    EXPECT_TRUE(TableExists(DigDb, u("Zamceno")));
    const TDigInfoRows rows = StoredRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].TableName, u("Zamceno"));
    // One warning is shown, and it has to name the table that remained; its full wording is left
    // open.
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(u("Zamceno"))) << shown.Texts[0].toStdString();
}

} // namespace layerdigtest
