// The per-user configuration table on a real store of the embedded engine,
// reached as the program reaches it: through the thread's service registry
// with the database manager, the application-server client and the system
// administration.
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaStreams.h"
#include "support/LogCapture.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace mapcfgfiletest {

namespace {

const QString AppName = QStringLiteral("Karbolinex");
const QString CfgDb = QStringLiteral("CfgData");

// The raw record of one user, for the stamps and blobs that the storages hide.
struct RawRecord
{
    // Stays false when the lookup misses, and the fields below then keep their defaults, so a test
    // checks Found before trusting zeros or empty blobs.
    bool Found = false;
    QByteArray Cfg;
    QByteArray Dyn;
    bool DynNull = true;
    double CreationTime = 0;
    uint32_t CreationUser = 0;
    double UpdateTime = 0;
    uint32_t UpdateUser = 0;
};

// Each test gets a fresh fixture object, and the base supplies the services used here by name:
// Ida, SysAdmin and Map. Tests may change them, for example the active user, since nothing of the
// fixture object carries over to the next test.
class MapCfgFile : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    MapCfgFile() : TStandInWorld(AppName, CfgDb) {}

    void SetUp() override
    {
        // The order matters: the world is started with the configuration database, then users 5
        // and 6 are made known with 5 active, then the services are installed. A failed ASSERT
        // leaves SetUp at once, so the later steps do not run on a half-started world.
        ASSERT_TRUE(Start({CfgDb}));
        ASSERT_TRUE(LogIn({{5, QStringLiteral("user5")}, {6, QStringLiteral("user6")}}, 5));
        Install();
    }

    void TearDown() override { Stop(); }

    // Opens without asking for messages. A failed open shows as a null pointer, which is why the
    // callers assert the result before using it.
    IMapCfgFilePtr OpenFile()
    {
        IMapCfgFilePtr file;
        TMapCfgFile::Open(false, file);
        return file;
    }

    // Looks the user up by key and copies the fields out of the record buffer into plain values,
    // so the result stays usable after the buffer is gone and two states of one record can be
    // compared, as first and second are below.
    RawRecord Raw(const IMapCfgFilePtr& File, uint32_t UserID)
    {
        RawRecord raw;
        const IidaDataSourcePtr ds = File->GetDataSource();
        // The buffer is sized from the open data source, not from a constant, and starts zeroed,
        // so the lookup never works on indeterminate bytes.
        std::vector<char> rec(static_cast<size_t>(ds->GetRecordSize()), 0);
        raw.Found = ds->RecordFindF({QVariant::fromValue(UserID)}, rec.data(), true);
        if (raw.Found) {
            raw.Cfg = IdaStreamContent(ds->GetValue(rec.data(), "CfgData").value<IStreamPtr>());
            const IStreamPtr dyn = ds->GetValue(rec.data(), "DynData").value<IStreamPtr>();
            raw.DynNull = dyn == nullptr;
            raw.Dyn = IdaStreamContent(dyn);
            raw.CreationTime = ds->GetValue(rec.data(), "CreationTime").toDouble();
            raw.CreationUser = ds->GetValue(rec.data(), "CreationUser").toUInt();
            raw.UpdateTime = ds->GetValue(rec.data(), "UpdateTime").toDouble();
            raw.UpdateUser = ds->GetValue(rec.data(), "UpdateUser").toUInt();
        }
        // The buffer is a plain byte vector whose destructor knows nothing of the fields in it, so
        // the record is nulled explicitly before the bytes are freed. This runs for a missed
        // lookup too.
        ds->RecordNull(rec.data());
        return raw;
    }

    // Builds a storage with a single entry, so a count of 1 after a read is enough to show that
    // nothing else is in it.
    static IMapCfgStoragePtr Storage(const QString& Section, const QString& Key, const QString& Value)
    {
        const IMapCfgStoragePtr s = TMapCfgStorage::Create();
        s->WriteString(Section, Key, Value);
        return s;
    }
};

TEST_F(MapCfgFile, TheTableIsCreatedAsDeclared)
{
    // The record size of the table's declaration is that of its seven fields.
    EXPECT_EQ(IdaRecordSize(TMapCfgFile::Fields()), TMapCfgFile::TableRecordSize);
    EXPECT_EQ(TMapCfgFile::TableRecordSize, 36);

    const IMapCfgFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetDatabaseName(), CfgDb);
    EXPECT_EQ(file->GetTableName(), QStringLiteral("Config"));
    EXPECT_EQ(file->GetSessionName(), QStringLiteral("applic"));
    // The store holds no such table yet, so this open creates it.
    // TheStoragesSurviveClosingAndReopening checks the opposite state on a second open.
    EXPECT_TRUE(file->GetStateOptions().Contains(soCreated));

    const TidaTableInfo info = file->GetTableInfo();
    EXPECT_EQ(info.FileType, ftConfig);
    EXPECT_EQ(info.Version, TVersion::Make(3, 4));
    EXPECT_EQ(info.RecordSize, 36);
    EXPECT_EQ(info.Owner, 7u);
    EXPECT_EQ(info.AppName, AppName);

    const IidaDataSourcePtr ds = file->GetDataSource();
    EXPECT_EQ(ds->GetRecordSize(), 36);
    const TidaFields fields = ds->GetFieldList();
    // Has to be an ASSERT: the loop indexes fields 0 to 6 and the caption checks use 3 and 6,
    // which would run past a shorter list.
    ASSERT_EQ(fields.size(), 7);
    const char* names[] = {"UserId", "CfgData", "DynData", "CreationTime", "CreationUser", "UpdateTime",
                           "UpdateUser"};
    const TidaFieldType types[] = {idaWord32, idaBlob, idaBlob, idaDateTime, idaWord32, idaDateTime, idaWord32};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(fields[i].Name, QLatin1String(names[i]));
        EXPECT_EQ(fields[i].DataType, types[i]) << names[i];
    }
    EXPECT_EQ(fields[3].Caption, QStringLiteral("Datum založení"));
    EXPECT_EQ(fields[6].Caption, QStringLiteral("Aktualizoval"));
    const TidaIndices indices = ds->GetIndexList();
    ASSERT_EQ(indices.size(), 1);
    EXPECT_EQ(indices[0].Name, QStringLiteral("User"));
    EXPECT_EQ(indices[0].Definition, QStringLiteral("UserId"));
    EXPECT_TRUE(indices[0].Primary);
    EXPECT_TRUE(indices[0].Unique);
    EXPECT_EQ(ds->GetPrimaryIndexName(), QStringLiteral("User"));
}

TEST_F(MapCfgFile, WritingOnlyTheConfigurationKeepsTheDesktopAndTheCreationStamp)
{
    const IMapCfgFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    const IMapCfgStoragePtr cfg1 = Storage("Environment", "AngleFormat", "1");
    const IMapCfgStoragePtr dyn = Storage("ToolBars", "Main", "Top");
    {
        // The clock is fixed just for this block, so both stamps of the first write come from the
        // same known time and can be compared exactly.
        TScopedClock clock(QDateTime(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc()));
        ASSERT_TRUE(file->Write(5, cfg1, dyn)) << file->GetLastErrorStr().toStdString();
    }
    const RawRecord first = Raw(file, 5);
    ASSERT_TRUE(first.Found);
    EXPECT_EQ(first.CreationUser, 5u);
    EXPECT_EQ(first.UpdateUser, 5u);
    EXPECT_EQ(first.CreationTime, first.UpdateTime);

    // The record still belongs to user 5 but the writer is now user 6. This separates the key of
    // the record from the user put in the update stamp: afterwards CreationUser is 5 and
    // UpdateUser is 6.
    ASSERT_TRUE(SysAdmin->SetActiveUser(6));
    const IMapCfgStoragePtr cfg2 = Storage("Environment", "AngleFormat", "2");
    {
        TScopedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc()));
        // A null desktop on an existing record means "leave it as stored", not "clear it". For a
        // record that does not exist yet the same argument gives an empty desktop.
        ASSERT_TRUE(file->Write(5, cfg2, nullptr)) << file->GetLastErrorStr().toStdString();
    }
    const RawRecord second = Raw(file, 5);
    EXPECT_EQ(second.Cfg, IdaStreamContent(cfg2->SaveToStream()));
    EXPECT_EQ(second.Dyn, first.Dyn);
    EXPECT_EQ(second.Dyn, IdaStreamContent(dyn->SaveToStream()));
    EXPECT_EQ(second.CreationTime, first.CreationTime);
    EXPECT_EQ(second.CreationUser, 5u);
    EXPECT_EQ(second.UpdateUser, 6u);
    // Stamps count in days. From 1 March 8:00 to 2 March 9:30 is one day and 1.5 hours, so 1 + 1.5
    // / 24 = 1.0625. The tolerance of 1e-6 day is under a tenth of a second.
    EXPECT_NEAR(second.UpdateTime - first.UpdateTime, 1 + 1.5 / 24, 1e-6);

    const IMapCfgStoragePtr readCfg = TMapCfgStorage::Create();
    const IMapCfgStoragePtr readDyn = TMapCfgStorage::Create();
    ASSERT_TRUE(file->Read(5, readCfg, readDyn));
    // The default passed is afDeg, so afGrad can come only from the stored "2" of the second
    // write; a lost key would fail here.
    EXPECT_EQ(readCfg->ReadMapAngleFormat("Environment", "AngleFormat", afDeg), afGrad);
    EXPECT_EQ(readDyn->ReadString("ToolBars", "Main", QString()), QStringLiteral("Top"));
}

TEST_F(MapCfgFile, ANewRecordWithoutDesktopHasAnEmptyDesktopThatClearsTheOneRead)
{
    const IMapCfgFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // User 0 is a valid key and gets a record like any other user.
    ASSERT_TRUE(file->Write(0, Storage("Paint", "Quality", "3"), nullptr));
    const RawRecord raw = Raw(file, 0);
    ASSERT_TRUE(raw.Found);
    EXPECT_TRUE(raw.Dyn.isEmpty());

    // Both storages are filled beforehand so that the test can tell replacing from merging: "Old"
    // must be gone from cfg, and the empty desktop must empty dyn instead of leaving "y" in it.
    const IMapCfgStoragePtr cfg = Storage("Old", "Key", "x");
    const IMapCfgStoragePtr dyn = Storage("Old", "Key", "y");
    ASSERT_TRUE(file->Read(0, cfg, dyn));
    EXPECT_EQ(cfg->GetCount(), 1);
    EXPECT_EQ(cfg->ReadString("Paint", "Quality", QString()), QStringLiteral("3"));
    EXPECT_EQ(dyn->GetCount(), 0);
}

TEST_F(MapCfgFile, ReadingOnlyOnePartLeavesTheOtherStorageAlone)
{
    const IMapCfgFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(5, Storage("A", "K", "cfg"), Storage("B", "K", "dyn")));
    const IMapCfgStoragePtr dyn = Storage("Kept", "K", "1");
    // A null storage means that part is not wanted, and Read still succeeds. The part that is read
    // replaces the whole content, so "Kept" disappears.
    ASSERT_TRUE(file->Read(5, nullptr, dyn));
    EXPECT_EQ(dyn->ReadString("B", "K", QString()), QStringLiteral("dyn"));
    EXPECT_FALSE(dyn->KeyExists("Kept", "K"));
}

TEST_F(MapCfgFile, AMissingUserIsNotFoundAndTheStoragesStayAsTheyWere)
{
    const IMapCfgFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // A record of another user makes the table non-empty, so the miss for 42 is a miss by key.
    ASSERT_TRUE(file->Write(5, Storage("A", "K", "v"), nullptr));
    const IMapCfgStoragePtr cfg = Storage("Mine", "K", "1");
    const IMapCfgStoragePtr dyn = Storage("Mine", "K", "2");
    // Unlike an empty desktop, which clears its storage, a missing record must leave both storages
    // untouched, so a caller can preload defaults and keep them when Read returns false.
    EXPECT_FALSE(file->Read(42, cfg, dyn));
    EXPECT_EQ(cfg->ReadString("Mine", "K", QString()), QStringLiteral("1"));
    EXPECT_EQ(dyn->ReadString("Mine", "K", QString()), QStringLiteral("2"));
    EXPECT_EQ(cfg->GetCount(), 1);
    EXPECT_FALSE(file->Exists(42));
    EXPECT_FALSE(file->Delete(42));
}

TEST_F(MapCfgFile, ExistsAndDeleteWorkOnTheUsersRecordOnly)
{
    const IMapCfgFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(5, Storage("A", "K", "5"), nullptr));
    ASSERT_TRUE(file->Write(6, Storage("A", "K", "6"), nullptr));
    EXPECT_TRUE(file->Exists(5));
    EXPECT_TRUE(file->Delete(5));
    EXPECT_FALSE(file->Exists(5));
    EXPECT_TRUE(file->Exists(6));
    EXPECT_EQ(file->RecordCount(), 1);
}

TEST_F(MapCfgFile, TheStoragesSurviveClosingAndReopening)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    cfg->WriteMapCoord("Map", "Center", TMapCoordF(-743123.456, -1043210.5));
    cfg->WriteString("Text", "Czech", QStringLiteral("Příliš žluťoučký kůň"));
    {
        IMapCfgFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        // The same storage may serve as both parts; each is stored under its own field.
        ASSERT_TRUE(file->Write(5, cfg, cfg));
        // The handle is closed before the table is opened again, so the data read below has been
        // through a real close. The pointer is not const because CloseAndNil also clears it.
        CloseAndNil(file);
    }
    const IMapCfgFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->GetStateOptions().Contains(soCreated));
    const IMapCfgStoragePtr back = TMapCfgStorage::Create();
    ASSERT_TRUE(file->Read(5, back, nullptr));
    // The comparison is exact: the fractional coordinates have to survive being stored without
    // rounding.
    EXPECT_EQ(back->ReadMapCoord("Map", "Center", TMapCoordF()), TMapCoordF(-743123.456, -1043210.5));
    EXPECT_EQ(back->ReadString("Text", "Czech", QString()), QStringLiteral("Příliš žluťoučký kůň"));
}

TEST_F(MapCfgFile, AConfigTableOfAnOlderDefinitionIsRestructuredWithItsRecords)
{
    // Version 3.3 had no update stamp.
    TidaFields oldFields = TMapCfgFile::Fields().mid(0, 5);
    TidaTableInfo oldInfo;
    oldInfo.FileType = ftConfig;
    oldInfo.Version = TVersion::Make(3, 3);
    oldInfo.AppName = AppName;
    // Computed from the shortened list, since the size has to match the five fields from UserId to
    // CreationUser and not the current seven.
    oldInfo.RecordSize = IdaRecordSize(oldFields);
    {
        // Opened through Ida and not TMapCfgFile, which would create the table in its current
        // definition.
        IidaTablePtr old = Ida->TableOpen(QStringLiteral("applic"), CfgDb, QStringLiteral("Config"), QString(),
                                          oldFields, TMapCfgFile::Indices(), oldInfo, {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(old) << Ida->GetLastErrorText().toStdString();
        std::vector<char> rec(static_cast<size_t>(old->GetRecordSize()), 0);
        old->SetValue(rec.data(), "UserId", 5u);
        old->SetValue(rec.data(), "CfgData",
                      QVariant::fromValue(Storage("Environment", "Save", "False")->SaveToStream()));
        ASSERT_TRUE(old->RecordAdd(rec.data()));
        old->RecordNull(rec.data());
        CloseAndNil(old);
    }

    const IMapCfgFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->GetStateOptions().Contains(soRestructured));
    EXPECT_EQ(file->GetTableInfo().Version, TVersion::Make(3, 4));
    EXPECT_EQ(file->GetDataSource()->GetFieldList().size(), 7);
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    ASSERT_TRUE(file->Read(5, cfg, nullptr));
    // The default is true, so false proves that the blob written under version 3.3 came through
    // the restructuring.
    EXPECT_FALSE(cfg->ReadBoolean("Environment", "Save", true));
}

// ---- opening without what it needs --------------------------------------------------

struct MissingCase
{
    // A false flag takes that service away before the open. The log line is UTF-8, because it is
    // turned into a QString with fromUtf8 for the comparison.
    const char* name;
    bool registry;
    bool ida;
    bool asc;
    const char* logLine;
};

// GoogleTest finds this overload by the type's namespace and prints the case name instead of the
// bytes of the struct.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MapCfgFileMissing : public MapCfgFile, public testing::WithParamInterface<MissingCase>
{
};

TEST_P(MapCfgFileMissing, GivesNoFileAndOnlyTheLogLine)
{
    const MissingCase& c = GetParam();
    if (!c.ida)
        Map->SetIda(nullptr);
    if (!c.asc)
        Map->SetAsc(nullptr);
    // The second reference keeps the registry alive while Map is empty. It is taken after the two
    // setters, which need Map themselves.
    const IMapInterfacePtr registry = Map;
    if (!c.registry)
        Map.reset();
    int shown = 0;
    TMessagePresenterScope scope(
        [&shown](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) {
            ++shown;
            return true;
        });
    karbo::test::LogCapture log;

    IMapCfgFilePtr file;
    // Messages are asked for here, yet none may appear: a missing service is reported in the log
    // alone, in contrast to a table that fails to open.
    TMapCfgFile::Open(true, file);
    EXPECT_FALSE(file);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(log.Lines(mtErr), QStringList{QString::fromUtf8(c.logLine)});
    // Put back before TearDown runs. The checks above are EXPECT and not ASSERT, so this line is
    // reached even when one of them fails.
    Map = registry;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapCfgFileMissing,
    testing::Values(
        MissingCase{"NoRegistry", false, true, true, "TMapCfgFile.Open: není naalokováno globální rozhraní Map!"},
        MissingCase{"NoIda", true, false, true, "TMapCfgFile.Open: není naalokováno rozhraní Map.Ida!"},
        MissingCase{"NoAsc", true, true, false, "TMapCfgFile.Open: není naalokováno rozhraní Map.Asc!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapCfgFile, AFailedOpenShowsTheOpenTableMessageOnlyWhenAskedTo)
{
    // The table of another application with the same name.
    TidaTableInfo foreign;
    // Type, version and record size equal those of the real table, so the refusal cannot be put
    // down to an older version or another layout; the application name is what differs.
    foreign.FileType = ftConfig;
    foreign.Version = TVersion::Make(3, 4);
    foreign.AppName = QStringLiteral("Jiná aplikace");
    foreign.RecordSize = 36;
    {
        IidaTablePtr other = Ida->TableOpen(QStringLiteral("applic"), CfgDb, QStringLiteral("Config"), QString(),
                                            TMapCfgFile::Fields(), TMapCfgFile::Indices(), foreign, {ooCanCreate},
                                            nullptr, nullptr);
        ASSERT_TRUE(other);
        CloseAndNil(other);
    }
    // Declared before the scope, which holds a lambda referring to it, so the list outlives the
    // presenter.
    QStringList shown;
    TMessagePresenterScope scope(
        [&shown](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            EXPECT_EQ(Kind, dtERR);
            shown << Msg;
            return true;
        });

    IMapCfgFilePtr file;
    // The same failing open runs twice with just the flag changed: first no message, then exactly
    // one, which names the database and the table.
    TMapCfgFile::Open(false, file);
    EXPECT_FALSE(file);
    EXPECT_TRUE(shown.isEmpty());

    TMapCfgFile::Open(true, file);
    EXPECT_FALSE(file);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Databáze: <I>") + CfgDb)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Tabulka: <I>Config"))) << shown[0].toStdString();
}

} // namespace

} // namespace mapcfgfiletest
