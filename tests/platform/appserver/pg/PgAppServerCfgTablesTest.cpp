// The map base's table of attached files and its palette and the sharings'
// table on the remote application server: the installation makes them, so
// that a plain user's first program lists the map base's files, its palette
// and the sharings before any administrator's program ran; every user's
// program reads them, only a holder of the right of the command that edits
// one writes it; a table an administrator's program made before is the
// installation's again.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/mapbase/DigInfoFile.h"
#include "kernel/layers/mapbase/LayerDig.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/layers/sharing/SgfInfoFile.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "support/LogCapture.h"

namespace karbo::test::pgapp {

namespace {

// The rows as the server stores them, read past every guard.
QString StoredDigInfo()
{
    // Each row becomes tablename:id:use:levels, sorted by table name so that comparisons don't
    // depend on storage order. The office row reads "Katastr:17:1:1;5". The inner coalesce keeps a
    // row whose levels are NULL, since joining NULL would drop it from the list; the outer one
    // turns an empty table into an empty string.
    return TPgCluster::Get().Psql(QStringLiteral(
        "SELECT coalesce(string_agg(tablename || ':' || id || ':' || \"use\" || ':' || coalesce(levels, ''), ',' "
        "ORDER BY tablename), '') FROM karbolinexcfg.diginfo"));
}
QString StoredSharings()
{
    // Same scheme as StoredDigInfo, with the binary cfg turned into text by encode. The office row
    // has a NULL cfg and so ends in a bare colon: "Úřad:1:".
    return TPgCluster::Get().Psql(QStringLiteral(
        "SELECT coalesce(string_agg(sharingname || ':' || \"use\" || ':' || coalesce(encode(cfg, 'escape'), ''), ',' "
        "ORDER BY sharingname), '') FROM karbolinexcfg.sfginfo"));
}

// One row of each, as an administrator's program wrote them before, and the
// built-in palette.
void WriteOfficeRows()
{
    // The deletes come first, so each test starts from exactly these two rows whatever the test
    // before it left. The palette is reset by removing its PALETTE stream, not by writing one: the
    // layer then falls back on the built-in colours.
    const QString out = TPgCluster::Get().Psql(QStringLiteral(
        "DELETE FROM karbolinexcfg.diginfo; DELETE FROM karbolinexcfg.sfginfo; "
        "DELETE FROM karbolinexcfg.\"nx$streams\" WHERE upper(name) = 'PALETTE' AND table_id = "
        "(SELECT id FROM karbolinexcfg.\"nx$tables\" WHERE lower(name) = 'digpalette'); "
        "INSERT INTO karbolinexcfg.diginfo (tablename, id, \"use\", recty1, rectx1, recty2, rectx2, kinds, levels, "
        "\"count\") VALUES ('Katastr', 17, 1, 1000, 2000, 3000, 4000, 'PL', '1;5', 12); "
        "INSERT INTO karbolinexcfg.sfginfo (sharingname, \"use\", cfg) VALUES ('Úřad', 1, NULL)"));
    // The deletes and inserts are expected to print nothing, so any text at all counts as a
    // failure and is shown in the message.
    ASSERT_EQ(out, QString());
}

// A row of the attached files as the dialog writes it.
TDigInfoRow DigRow(const QString& Table, uint16_t Id)
{
    // Callers vary just the name and the id; the rest is fixed, so the stored form is predictable:
    // DigRow("Ortofoto", 3) is read back by StoredDigInfo as "Ortofoto:3:1:3".
    TDigInfoRow r;
    r.TableName = Table;
    r.Id = Id;
    r.Use = true;
    r.RectY1 = 1000;
    r.RectX1 = 2000;
    r.RectY2 = 3000;
    r.RectX2 = 4000;
    r.Kinds = QStringLiteral("P");
    r.Levels = QStringLiteral("3");
    r.Count = 1;
    return r;
}

// The attached files' dialog saving its list under the table's lock: the
// rows emptied and written again in one transaction.
bool SaveDigInfo(const TPgProgram& P, const TDigInfoRows& Rows)
{
    // TDigInfoFile::Open is not told whose program it serves, so P has to be made the current one
    // before the open. The other helpers here begin the same way.
    P.Use();
    TIdaError error;
    const TDigInfoFilePtr file = TDigInfoFile::Open(error);
    if (!file)
        return false;
    const IidaTablePtr table = file->Table();
    // A lock that isn't obtained leaves saved false, and the function then closes the file without
    // touching a row.
    bool saved = table->TableLockAcquire();
    if (saved) {
        // From here saved works as a chain: once one step fails, the && skips all the later ones,
        // so Commit is reached only when the transaction started, the table was emptied and each
        // row was written.
        TWriteTransaction transaction(table);
        saved = transaction.Started() && table->Clear();
        for (const TDigInfoRow& r : Rows)
            saved = saved && file->WriteRow(r);
        saved = saved && transaction.Commit();
        // Released whether or not the save succeeded; otherwise a refused save would leave the
        // table locked for the steps that follow in the test.
        table->TableLockRelease();
    }
    file->Close();
    return saved;
}

// A map-base file's row deleted as the layer deletes the file.
bool DeleteDigRow(const TPgProgram& P, const QString& Table)
{
    P.Use();
    TIdaError error;
    const TDigInfoFilePtr file = TDigInfoFile::Open(error);
    if (!file)
        return false;
    const bool deleted = file->DeleteRow(Table);
    file->Close();
    return deleted;
}

// The sharings' administration saving its list under the table's lock.
bool SaveSharings(const TPgProgram& P, const TSgfInfoArray& Rows)
{
    P.Use();
    const TSgfInfoFilePtr file = TSgfInfoFile::OpenOrReport(true);
    if (!file)
        return false;
    // WriteAll runs only under the lock, and its result is kept in saved so that Unlock and Close
    // still run after a refused write.
    bool saved = file->Lock();
    if (saved) {
        saved = file->WriteAll(Rows);
        file->Unlock();
    }
    file->Close();
    return saved;
}

// The rows as a user's program reads them.
QString ReadDigInfo(const TPgProgram& P)
{
    // The result tells three outcomes apart in one string: the names joined by commas,
    // "neotevřena" when the file did not open, "nečitelná" when it opened but could not be read. A
    // failed comparison therefore shows which step went wrong. A readable table without rows gives
    // an empty string.
    P.Use();
    TIdaError error;
    const TDigInfoFilePtr file = TDigInfoFile::Open(error);
    if (!file)
        return QStringLiteral("neotevřena");
    TDigInfoRows rows;
    const bool read = file->ReadAll(rows);
    file->Close();
    QStringList names;
    for (const TDigInfoRow& r : rows)
        names << r.TableName;
    return read ? names.join(u',') : QStringLiteral("nečitelná");
}
QString ReadSharings(const TPgProgram& P)
{
    // Reports its outcome with the same words as ReadDigInfo, so an expected sharing name can't be
    // confused with a failed open or read.
    P.Use();
    TIdaError error;
    const TSgfInfoFilePtr file = TSgfInfoFile::Open(false, error);
    if (!file)
        return QStringLiteral("neotevřena");
    TSgfInfoArray rows;
    const bool read = file->ReadAll(rows);
    file->Close();
    QStringList names;
    for (const TSgfInfo& r : rows)
        names << r.SharingName;
    return read ? names.join(u',') : QStringLiteral("nečitelná");
}

// Gives User his own value of Right ("True" or "False"), as the
// administration of rights writes it.
void GiveRight(uint32_t User, const char* Right, const char* Value)
{
    // The text passes through two levels of escaping. The value is an E'' literal, in which the
    // server reads a backslash as an escape, so those in the right's name are doubled first;
    // \\r\\n reaches the server as \r\n and becomes a line end there. For user 12, Tools\Dig\Info
    // and True, the stored data is the line Tools\Dig\Info=True. This is a plain INSERT, meant for
    // a user who has no row of his own yet.
    TPgCluster::Get().Psql(QStringLiteral("INSERT INTO karbolinexcfg.rights (id, data) VALUES (%1, E'%2=%3\\r\\n')")
                               .arg(User)
                               .arg(QString::fromUtf8(Right).replace(QStringLiteral("\\"), QStringLiteral("\\\\")),
                                    QString::fromUtf8(Value)));
}

} // namespace

// Puts the shared configuration tables into a known state before each test: one attached file, one
// sharing, no stored palette. The derived parameterized fixtures rely on these rows as the
// "unchanged" state.
class PgAppCfgTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        // Map is a global that outlives the test, so its value is kept before any program is
        // started and put back in TearDown.
        FOldMap = Map;
        WriteOfficeRows();
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override { Map = FOldMap; }
    IMapInterfacePtr FOldMap;
};

TEST_F(PgAppCfgTablesTest, APlainUsersFirstProgramListsTheMapBaseItsPaletteAndTheSharingsWithoutAWord)
{
    // Capturing begins before the program starts, so errors and warnings from its start and login
    // count as well, not just those from loading the tables.
    LogCapture log;
    TPgProgram user;
    user.Start(QStringLiteral("CT"), sgUsers);
    // A fatal assertion inside Start leaves only Start, not the test, so the test has to ask and
    // stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    user.Use();
    const auto dig = std::make_shared<TLayerDIG>();
    dig->LoadInfoTable();
    ASSERT_EQ(dig->InfoCount(), 1);
    EXPECT_EQ(dig->GetInfo(0).TableName, QStringLiteral("Katastr"));
    // The stored text "1;5" of the single office row comes back as the list of the two level
    // numbers.
    EXPECT_EQ(dig->Levels(), (QList<uint16_t>{1, 5}));
    dig->LoadPalette();
    // WriteOfficeRows removed the stored palette, so the layer must come up with the same colours
    // that SetDefaultPalette gives.
    TPalette builtIn;
    SetDefaultPalette(builtIn);
    EXPECT_EQ(dig->Palette(), builtIn);
    const auto sgf = std::make_shared<TLayerSgf>();
    sgf->LoadInfoTable();
    ASSERT_EQ(sgf->GetInfoCount(), 1);
    EXPECT_EQ(sgf->GetInfoName(0), QStringLiteral("Úřad"));
    EXPECT_EQ(log.Lines(mtErr), QStringList());
    EXPECT_EQ(log.Lines(mtWrn), QStringList());
}

// Who saves one of the tables in his program.
enum class TEdited { MapBase, Palette, Sharings };

// One user and one table. Group and Right together describe what he may do; Writes is the outcome
// that the test expects from them.
struct TEditorCase
{
    const char* Name;
    TEdited Table;
    TSystemGroup Group;
    // The table's right in his own right set ("True"), or none (his groups
    // decide).
    const char* Right;
    // Selects the expectations as well as the expected result: true demands a changed table and an
    // empty error log, false demands that all three tables stay as they were.
    bool Writes;
};

// GoogleTest finds this by argument lookup and shows the case by its name instead of as raw bytes.
void PrintTo(const TEditorCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// The groups alone allow the map base and the palette to plain users and administrators, and the
// sharings to administrators. The cases with "True" take a group that is refused by itself and
// expect the user's own right to turn the answer: a guest may not save the map base, a guest given
// the right may. The names also become parts of the test names, so they must be unique and made of
// letters, digits or underscores.
const TEditorCase cEditors[] = {
    {"MapBaseByGuest", TEdited::MapBase, sgGuests, nullptr, false},
    {"MapBaseByPlainUser", TEdited::MapBase, sgUsers, nullptr, true},
    {"MapBaseByGuestGivenTheRight", TEdited::MapBase, sgGuests, "True", true},
    {"MapBaseByAdministrator", TEdited::MapBase, sgAdministrators, nullptr, true},
    {"PaletteByGuest", TEdited::Palette, sgGuests, nullptr, false},
    {"PaletteByPlainUser", TEdited::Palette, sgUsers, nullptr, true},
    {"PaletteByGuestGivenTheRight", TEdited::Palette, sgGuests, "True", true},
    {"PaletteByAdministrator", TEdited::Palette, sgAdministrators, nullptr, true},
    {"SharingsByGuest", TEdited::Sharings, sgGuests, nullptr, false},
    {"SharingsByPlainUser", TEdited::Sharings, sgUsers, nullptr, false},
    {"SharingsByPlainUserGivenTheRight", TEdited::Sharings, sgUsers, "True", true},
    {"SharingsByGuestGivenTheRight", TEdited::Sharings, sgGuests, "True", true},
    {"SharingsByAdministrator", TEdited::Sharings, sgAdministrators, nullptr, true},
};

// The palette's stored stream, read past every guard.
QString StoredPalette()
{
    // The md5 stands for the whole stream, enough to see whether it changed. The LEFT JOIN keeps
    // the table's row when it has no PALETTE stream, which gives "žádná"; a table absent from
    // nx$tables gives an empty result instead, so the two states stay distinct.
    return TPgCluster::Get().Psql(QStringLiteral(
        "SELECT coalesce(md5(s.data), 'žádná') FROM karbolinexcfg.\"nx$tables\" t LEFT JOIN karbolinexcfg.\"nx$streams\" s "
        "ON s.table_id = t.id AND upper(s.name) = 'PALETTE' WHERE lower(t.name) = 'digpalette'"));
}

// The palette editor saving the map base's palette with its first colour
// renamed to Name; the palette that the map-base layer then reads.
bool SavePalette(const TPgProgram& P, const QString& Name, TPalette& Read)
{
    // On a failed open Read stays as the caller passed it. After a refused save it is still
    // filled, which lets the caller see that the old colours are in force.
    P.Use();
    TIdaError error;
    const IPileFilePtr file = TPileFile::Open(P.C.Ida->GetSession(TLayerDIG::PileSessionName), P.C.Asc->GetCfgDbName(),
                                              TLayerDIG::PaletteTableName, QString(), false, error);
    if (!file) {
        ADD_FAILURE() << "the palette did not open: " << IdaErrorToStr(error).toStdString();
        return false;
    }
    // The edit starts from the palette in the file, so nothing but the first colour's name differs
    // from what was there.
    TPalette palette = file->GetPalette();
    palette[0].Name = Name;
    const bool saved = file->SetPalette(palette);
    file->Close();
    // A new layer has to load the palette itself, so Read shows what the save left behind and not
    // the local copy edited above.
    const auto dig = std::make_shared<TLayerDIG>();
    dig->LoadPalette();
    Read = dig->Palette();
    return saved;
}

class PgAppCfgTablesEditorTest : public PgAppCfgTablesTest, public ::testing::WithParamInterface<TEditorCase>
{
};

// One body serves allowed and refused users: it tries the save, reads the table back through the
// same user's program, then compares with what the server stores.
TEST_P(PgAppCfgTablesEditorTest, WritesOnlyWithTheRightOfTheCommandThatEditsIt)
{
    const TEditorCase& c = GetParam();
    TPgProgram editor;
    editor.Start(QStringLiteral("CE"), c.Group);
    ASSERT_FALSE(HasFatalFailure());
    // The rights row needs the user's id, so it can't be written before Start. Cases without an
    // own right skip this and are decided by the group alone.
    if (c.Right)
        GiveRight(editor.Id,
                  c.Table == TEdited::Sharings  ? "Tools\\Sgf\\EditSharing"
                  : c.Table == TEdited::Palette ? "Tools\\Dig\\Palette"
                                                : "Tools\\Dig\\Info",
                  c.Right);
    // All three tables are joined into one string, so a refused save that touched one of the other
    // two would be noticed too.
    const auto stored = []() -> QString { return StoredDigInfo() + u'/' + StoredPalette() + u'/' + StoredSharings(); };
    const QString before = stored();
    LogCapture log;
    bool saved = false;
    if (c.Table == TEdited::Sharings) {
        TSgfInfo row;
        row.SharingName = QStringLiteral("Obec %1").arg(editor.Id);
        row.Use = true;
        saved = SaveSharings(editor, {row});
        // Reading is expected to work for refused users as well: they still get the office row
        // that SetUp wrote.
        EXPECT_EQ(ReadSharings(editor), c.Writes ? row.SharingName : QStringLiteral("Úřad"));
        if (c.Writes) {
            // The row is saved without a cfg, hence nothing after the last colon: for id 12 the
            // text is "Obec 12:1:".
            EXPECT_EQ(StoredSharings(), QStringLiteral("Obec %1:1:").arg(editor.Id));
        }
    } else if (c.Table == TEdited::Palette) {
        const QString name = QStringLiteral("Barva %1").arg(editor.Id);
        TPalette read;
        saved = SavePalette(editor, name, read);
        // Must be fatal, because read[0] follows; the palette is still empty if SavePalette could
        // not open the file.
        ASSERT_FALSE(read.isEmpty());
        // Checks both directions at once: the new name must be there after an allowed save and
        // must not be there after a refused one.
        EXPECT_EQ(read[0].Name == name, c.Writes);
    } else {
        saved = SaveDigInfo(editor, {DigRow(QStringLiteral("Ortofoto"), 3), DigRow(QStringLiteral("Vrstevnice"), 4)});
        EXPECT_EQ(ReadDigInfo(editor), c.Writes ? QStringLiteral("Ortofoto,Vrstevnice") : QStringLiteral("Katastr"));
        if (c.Writes) {
            // Katastr is missing here because SaveDigInfo empties the table before it writes its
            // two rows.
            EXPECT_EQ(StoredDigInfo(), QStringLiteral("Ortofoto:3:1:3,Vrstevnice:4:1:3"));
            // and the layer's deletion of a file takes its row.
            EXPECT_TRUE(DeleteDigRow(editor, QStringLiteral("Ortofoto")));
            EXPECT_EQ(StoredDigInfo(), QStringLiteral("Vrstevnice:4:1:3"));
        } else {
            // Katastr does exist at this point, so the false can't be put down to a row that
            // wasn't found.
            EXPECT_FALSE(DeleteDigRow(editor, QStringLiteral("Katastr")));
        }
    }
    EXPECT_EQ(saved, c.Writes);
    if (c.Writes) {
        // Shows that the save reached the server's tables and not just the program's own view of
        // them. The error log is examined for allowed saves alone; a refusal may be reported.
        EXPECT_NE(stored(), before);
        EXPECT_EQ(log.Lines(mtErr), QStringList());
    } else {
        EXPECT_EQ(stored(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Server, PgAppCfgTablesEditorTest, ::testing::ValuesIn(cEditors),
                         [](const ::testing::TestParamInfo<TEditorCase>& I) { return std::string(I.param.Name); });

// An earlier installation's table, as an administrator's program made it
// and his SQL lent it whole to every user's.
struct TTakenCase
{
    const char* Name;
    // The server's lower-case name without the schema. The test builds its SQL from it and also
    // uses it to pick the engine's name for the same table.
    const char* Table;
    // Its rights and guard after the installation: the installation's
    // owner stands for {OWNER}, the users' SQL's role for {DATA}.
    const char* Rights;
};

void PrintTo(const TTakenCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// Each string has the form that the test's rights lambda builds: what TableRights returns, a
// slash, then the names of the policies. For digpalette that last part is empty, and
// karbolinex_user keeps SELECT alone. No entry for PUBLIC appears, so what the test grants to it
// must be gone after the installation.
const TTakenCase cTaken[] = {
    {"MapBaseFiles", "diginfo",
     "{OWNER}/karbolinex_spravci:DELETE,karbolinex_spravci:INSERT,karbolinex_spravci:SELECT,karbolinex_spravci:UPDATE,"
     "karbolinex_user:DELETE,karbolinex_user:INSERT,karbolinex_user:SELECT,karbolinex_user:UPDATE,{DATA}:SELECT/true/"
     "karbo_data_read,karbo_edit,karbo_read,karbo_server"},
    {"MapBasePalette", "digpalette",
     "{OWNER}/karbolinex_spravci:DELETE,karbolinex_spravci:INSERT,karbolinex_spravci:SELECT,karbolinex_spravci:UPDATE,"
     "karbolinex_user:SELECT,{DATA}:SELECT/false/"},
    {"Sharings", "sfginfo",
     "{OWNER}/karbolinex_spravci:DELETE,karbolinex_spravci:INSERT,karbolinex_spravci:SELECT,karbolinex_spravci:UPDATE,"
     "karbolinex_user:DELETE,karbolinex_user:INSERT,karbolinex_user:SELECT,karbolinex_user:UPDATE,{DATA}:SELECT/true/"
     "karbo_data_read,karbo_edit,karbo_read,karbo_server"},
};

class PgAppCfgTablesTakenTest : public PgAppCfgTablesTest, public ::testing::WithParamInterface<TTakenCase>
{
};

// The order carries the test: drop the table together with its dictionary rows, let the
// administrator's program make it again, widen its grants, run the installation, then compare
// rights, rows and a plain user's reading. The rights mean something only because the table was
// really in the administrator's hands before.
TEST_P(PgAppCfgTablesTakenTest, TheTableAnAdministratorsProgramMadeBeforeIsTheInstallationsAgainWithOnlyItsRights)
{
    const TTakenCase& c = GetParam();
    const QString table = QStringLiteral("karbolinexcfg.") + QString::fromUtf8(c.Table);
    const QString data = PgDataRole(TPgCluster::Get().Info().Database);
    TPgProgram admin;
    admin.Start(QStringLiteral("CA"), sgAdministrators);
    ASSERT_FALSE(HasFatalFailure());
    // Translates the lower-case name into the constant that the kernel classes use; the branches
    // below compare against it.
    const QString name = QString::fromUtf8(c.Table) == QStringLiteral("diginfo")     ? TDigInfoFile::TableName
                         : QString::fromUtf8(c.Table) == QStringLiteral("digpalette") ? TLayerDIG::PaletteTableName
                                                                                      : TSgfInfoFile::TableName;
    // His program makes it anew where the installation had none, and his
    // SQL lends it whole.
    ASSERT_EQ(TPgCluster::Get().Psql(
                  QStringLiteral("DO $$ DECLARE i bigint; BEGIN SELECT id INTO i FROM karbolinexcfg.\"nx$tables\" "
                                 "WHERE lower(name) = '%1'; DROP TABLE karbolinexcfg.%1; "
                                 "DELETE FROM karbolinexcfg.\"nx$keyfields\" WHERE table_id = i; "
                                 "DELETE FROM karbolinexcfg.\"nx$indexes\" WHERE table_id = i; "
                                 "DELETE FROM karbolinexcfg.\"nx$fields\" WHERE table_id = i; "
                                 "DELETE FROM karbolinexcfg.\"nx$streams\" WHERE table_id = i; "
                                 "DELETE FROM karbolinexcfg.\"nx$changes\" WHERE table_id = i; "
                                 "DELETE FROM karbolinexcfg.\"nx$tables\" WHERE id = i; END $$")
                  .arg(QString::fromUtf8(c.Table))),
              QString());
    admin.Use();
    if (name == TDigInfoFile::TableName) {
        TIdaError error;
        const TDigInfoFilePtr file = TDigInfoFile::Open(error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        // The same name as in the office rows, because the plain user's program is expected to
        // read "Katastr" at the end.
        ASSERT_TRUE(file->WriteRow(DigRow(QStringLiteral("Katastr"), 17)));
        file->Close();
    } else if (name == TSgfInfoFile::TableName) {
        TSgfInfo row;
        row.SharingName = QStringLiteral("Úřad");
        ASSERT_TRUE(SaveSharings(admin, {row}));
    } else {
        // The palette has no row to write: loading it through the layer is enough to make the
        // table, which the owner check below confirms.
        const auto dig = std::make_shared<TLayerDIG>();
        dig->LoadPalette();
    }
    // Without this check the test could pass on a table that had belonged to the installation all
    // along.
    ASSERT_EQ(TPgCluster::Get().Psql(
                  QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = '%1'::regclass").arg(table)),
              admin.Login);
    // Deliberately more than any of the expected strings allows, so the comparison after Provision
    // fails if the installation merely adds its own grants and leaves these.
    TPgCluster::Get().Psql(QStringLiteral("GRANT ALL ON %1 TO \"%2\", PUBLIC, karbolinex_user").arg(table, data));
    // Counted before the installation runs, to show afterwards that it took the table over with
    // its rows and did not make an empty one.
    const QString rows = TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    // A lambda, so the query runs when it is called after Provision. The "C" collation sorts the
    // policy names by bytes, which keeps their order the same under any locale of the database.
    const auto rights = [&]() -> QString {
        return TableRights(table, QStringLiteral("karbolinex_definer")) + u'/' +
               TPgCluster::Get().Psql(QStringLiteral("SELECT string_agg(policyname, ',' ORDER BY policyname COLLATE \"C\") "
                                                     "FROM pg_policies WHERE schemaname = 'karbolinexcfg' AND "
                                                     "tablename = '%1'")
                                          .arg(QString::fromUtf8(c.Table)));
    };
    QStringList notified;
    QString error;
    ASSERT_TRUE(TPgAppWorld::Get().Provision(notified, error)) << error.toStdString();
    // The owner and the data role depend on the cluster and its database, so they are filled in
    // here and not written into the table of cases.
    EXPECT_EQ(rights(), QString::fromUtf8(c.Rights)
                            .replace(QStringLiteral("{OWNER}"), TPgCluster::Get().Info().User)
                            .replace(QStringLiteral("{DATA}"), data));
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM %1").arg(table)), rows);
    // A plain user's program reads it again without a word.
    LogCapture log;
    TPgProgram user;
    user.Start(QStringLiteral("CU"), sgUsers);
    ASSERT_FALSE(HasFatalFailure());
    if (name == TDigInfoFile::TableName)
        EXPECT_EQ(ReadDigInfo(user), QStringLiteral("Katastr"));
    else if (name == TSgfInfoFile::TableName)
        EXPECT_EQ(ReadSharings(user), QStringLiteral("Úřad"));
    else {
        // There is no value to compare for the palette; this branch relies on the two log checks
        // below, which fail if loading reports an error or a warning.
        user.Use();
        const auto dig = std::make_shared<TLayerDIG>();
        dig->LoadPalette();
    }
    EXPECT_EQ(log.Lines(mtErr), QStringList());
    EXPECT_EQ(log.Lines(mtWrn), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Server, PgAppCfgTablesTakenTest, ::testing::ValuesIn(cTaken),
                         [](const ::testing::TestParamInfo<TTakenCase>& I) { return std::string(I.param.Name); });

} // namespace karbo::test::pgapp
