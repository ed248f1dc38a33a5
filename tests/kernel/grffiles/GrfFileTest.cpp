// Opening graphic files, their table, single reads and writes with their
// stamps and archive records, and the existence tests.
#include "GrfFixture.h"

#include "kernel/base/DateTime.h"
#include "kernel/objects/GrfRoutines.h"

namespace grffiletest {

using namespace grftest;

namespace {

// Base of the suites that need a table of an older version or the version stored in the database.
// The conversion, stamp and existence suites derive from it and so get the same fixture.
class GrfFile : public GrfFixture
{
protected:
    // Creates the table stored at an older version, as an earlier program left it.
    void CreateOldTable(TVersion Version, const QString& Table = Tbl)
    {
        // Everything but the version comes from today's header, and the columns and indices are
        // today's too, so such a table differs from a current one only by its version number.
        TidaTableInfo info = TGrfFile::TableInfo(AppOwner, AppName);
        info.Version = Version;
        // ASSERT leaves only this helper, not the test that called it; after a failed creation the
        // test goes on and fails at its own checks.
        ASSERT_TRUE(Store->Ida->TableCreate(QStringLiteral("Local"), Db, Table, QString(), TGrfFile::Fields(),
                                            TGrfFile::Indices(), info, false, QString()))
            << Store->Ida->GetLastErrorText().toStdString();
    }

    // Asks the database rather than an opened file, so the tests see what was really stored, even
    // when the open was refused and there is no file to ask.
    TVersion StoredVersion(const QString& Table = Tbl)
    {
        TidaTableInfo info;
        const IidaDatabasePtr db = Store->Session->DatabaseOpen(Db);
        // A missing database fails the expectation before TableInfo is called on it; the function
        // then returns the version of an empty info.
        EXPECT_TRUE(db && db->TableInfo(Table, QString(), info));
        return info.Version;
    }
};

TEST_F(GrfFile, IsCreatedWithItsHeaderColumnsAndIndices)
{
    // The record size is held in three places, the sum over the columns, the table header and the
    // opened file, and all must agree. A column added or resized changes all three numbers here.
    EXPECT_EQ(IdaRecordSize(TGrfFile::Fields()), 73);
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // Tells a table made by this open from one that was already there.
    EXPECT_TRUE(file->GetStateOptions().Contains(soCreated));
    const TidaTableInfo info = file->GetTableInfo();
    EXPECT_EQ(info.FileType, ftGrf);
    EXPECT_EQ(info.Version, TVersion::Make(4, 2));
    EXPECT_EQ(info.RecordSize, 73);
    EXPECT_EQ(info.Owner, AppOwner);
    EXPECT_EQ(info.AppName, AppName);
    EXPECT_EQ(file->RecordSize(), 73);

    const IidaDataSourcePtr ds = file->GetDataSource();
    ASSERT_EQ(ds->GetFieldCount(), 28);
    const QStringList names = {"Kind", "Level", "Specif", "Number", "RectY1", "RectX1", "RectY2", "RectX2",
                               "CreationTime", "CreationUser", "UpdateTime", "UpdateUser", "ExpireTime", "Version",
                               "Store1", "Store2", "Data", "Select", "Lock", "Documents", "DocumentsName",
                               "ObjectName", "Gid", "Text", "Position", "LineLength", "AreaSize", "Clip"};
    // The order matters, since columns are also reached by position: 0 to 16, Kind to Data, are
    // stored in the row, and the remaining eleven, Select to Clip, are calculated.
    for (int i = 0; i < 28; ++i) {
        EXPECT_EQ(ds->GetFields(i).Name, names[i]);
        EXPECT_EQ(ds->GetFields(i).Caption, TGrfFile::Fields()[i].Caption) << i;
        EXPECT_EQ(ds->GetFields(i).Mode, i < 17 ? fmData : fmCalculated) << i;
    }
    // The loop compares captions with the class's own table, so a wrong caption there would pass
    // it. These two literals pin the text itself, the second one with its diacritics.
    EXPECT_EQ(ds->GetFields(0).Caption, QStringLiteral("Druh"));
    EXPECT_EQ(ds->GetFields(12).Caption, QStringLiteral("Datum vypršení platnosti"));
    ASSERT_EQ(ds->GetIndexCount(), 3);
    EXPECT_EQ(ds->GetIndices(0).Name, QStringLiteral("Idt"));
    EXPECT_TRUE(ds->GetIndices(0).Primary);
    EXPECT_TRUE(ds->GetIndices(0).Unique);
    EXPECT_EQ(ds->GetIndices(1).Name, QStringLiteral("Rect"));
    EXPECT_EQ(ds->GetIndices(2).Name, QStringLiteral("Specif"));
    EXPECT_EQ(ds->GetActiveIndex(), QStringLiteral("Idt"));

    // Every column has its browser column, in the same order.
    ASSERT_EQ(TGrfFile::WizardFields().size(), 28);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(TGrfFile::WizardFields()[i].Name, names[i]);
    // Column 3 is Number, linked to the primary index; column 25 is LineLength. Inserting a column
    // earlier moves both positions.
    EXPECT_EQ(TGrfFile::WizardFields()[3].LinkIndex, QStringLiteral("Idt"));
    EXPECT_TRUE(TGrfFile::WizardFields()[25].Clip);

    // A new file starts with the statistics of no objects.
    const IGrfSystemInfoPtr info0 = file->GetSystemInfo();
    ASSERT_TRUE(info0);
    EXPECT_EQ(info0->GetGlobalCount(), 0);
}

TEST_F(GrfFile, OpenWithoutCreationOfAMissingTableFailsWithTheDatabaseError)
{
    TIdaError error;
    EXPECT_FALSE(TGrfFile::Open(Db, QStringLiteral("Chybi"), QString(), false, error));
    EXPECT_EQ(error.Number, idaTblUnknown);
    // The failed open must not leave a table behind.
    EXPECT_FALSE(TGrfFile::Exists(Db, QStringLiteral("Chybi")));
}

TEST_F(GrfFile, WithoutTheRegistryServicesNothingOpens)
{
    // The table is created while the services are still there, so the failures below come from the
    // missing services and not from a missing table.
    OpenFile();
    EXPECT_TRUE(TGrfFile::Exists(Db, Tbl));
    Map->SetAsc(nullptr);
    TIdaError error;
    EXPECT_FALSE(TGrfFile::Open(Db, Tbl, QString(), true, error));
    EXPECT_EQ(error.Number, idaNotImplemented);
    // The free form needs only the database manager.
    EXPECT_TRUE(TGrfFile::FreeOpen(ltGrf, QStringLiteral("Local"), Db, Tbl, QString(), AppOwner, AppName,
                                   {ooTestType}, error));
    // With the whole map gone even attaching, which opens nothing yet, gives no file.
    Map.reset();
    EXPECT_FALSE(TGrfFile::PublicAttach(ltGrf, Db, Tbl, QString()));
}

TEST_F(GrfFile, ASharedFileIsNeverRestructured)
{
    // 4.1 is below the current 4.2, so both opens below meet a table that would need converting;
    // only the layer type differs between them.
    CreateOldTable(TVersion::Make(4, 1));
    TIdaError error;
    EXPECT_FALSE(TGrfFile::PublicOpen(ltSgf, Db, Tbl, QString(), error));
    EXPECT_NE(error.Number, idaNone);
    // The refusal comes without a question, and the stored version shows that nothing was touched.
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(StoredVersion(), TVersion::Make(4, 1));
    // A reference file of the same table is converted after the question.
    EXPECT_TRUE(TGrfFile::PublicOpen(ltRef, Db, Tbl, QString(), error));
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(StoredVersion(), TVersion::Make(4, 2));
}

// One stored version with one answer to the question. The answer is also the expected outcome: yes
// opens the file and raises the version, no does neither.
struct ConversionCase
{
    const char* Name;
    TVersion Stored;
    bool Answer;
    // The whole text in UTF-8, compared exactly, including the line break tag.
    const char* Question;
};
// Googletest finds this by its name and shows the case's name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.Name; }

class GrfConversion : public GrfFile, public testing::WithParamInterface<ConversionCase>
{
};

TEST_P(GrfConversion, AsksBeforeConvertingAnOlderFile)
{
    const ConversionCase& c = GetParam();
    CreateOldTable(c.Stored);
    // Must be set before the open, because the question is asked and answered inside it.
    Answer = c.Answer;
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(Db, Tbl, QString(), false, error);
    // Fatal, since the next lines read the first message and would reach past an empty list.
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Kind, dtQST);
    EXPECT_EQ(Shown[0].Msg, QString::fromUtf8(c.Question));
    EXPECT_EQ(file != nullptr, c.Answer);
    // After a refusal the file must stay as it was, 4.0 or 4.1, so that the question can be asked
    // again at the next open.
    EXPECT_EQ(StoredVersion(), c.Answer ? TVersion::Make(4, 2) : c.Stored);
    if (!c.Answer) {
        EXPECT_NE(error.Number, idaNone);
    }
}

// Both older versions are crossed with both answers. Only the question for 4.0 carries the second
// line about arcs; the one for 4.1 ends at the question mark. The case names become parts of test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Versions, GrfConversion,
    testing::Values(
        ConversionCase{"From40No", TVersion::Make(4, 0), false,
                       "Zkonvertovat grafický soubor GrfData->Mapa z verze 4.0 na 4.2?<br>(Oblouky nebudou převedeny "
                       "korektně)"},
        ConversionCase{"From40Yes", TVersion::Make(4, 0), true,
                       "Zkonvertovat grafický soubor GrfData->Mapa z verze 4.0 na 4.2?<br>(Oblouky nebudou převedeny "
                       "korektně)"},
        ConversionCase{"From41No", TVersion::Make(4, 1), false,
                       "Zkonvertovat grafický soubor GrfData->Mapa z verze 4.1 na 4.2?"},
        ConversionCase{"From41Yes", TVersion::Make(4, 1), true,
                       "Zkonvertovat grafický soubor GrfData->Mapa z verze 4.1 na 4.2?"}),
    [](const testing::TestParamInfo<ConversionCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfFile, AFileOfNewerObjectsWarnsOncePerRun)
{
    {
        // The inner scope lets go of this file before the next open. The warning depends on what
        // that open finds, so the statistics are calculated once the rows are in.
        const IGrfFilePtr file = OpenFile();
        PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 1), 10, 10, 20, 20, TVersion::Make(4, 3)));
        // 1.4 has the higher minor number but is the lower version. The message must name 4.3, so
        // a comparison that looked at the minor part first would show here.
        PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 2), 10, 10, 20, 20, TVersion::Make(1, 4)));
        file->CalcSystemInfo();
    }
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(OpenFile());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Kind, dtWRN);
    EXPECT_EQ(Shown[0].Msg, QStringLiteral("GrfData->Mapa: soubor obsahuje objekty neznámé verze (4.3)<br>"
                                           "Zaktualizujte si verzi programu od dodavatele"));
    // The list belongs to the class and not to one opened file, which is how the second open knows
    // to stay silent. It holds the name with a backslash, while the message shows it with an
    // arrow.
    EXPECT_EQ(TGrfFile::WarnedVersionFiles(), QStringList{QStringLiteral("GrfData\\Mapa")});
    EXPECT_TRUE(OpenFile());
    EXPECT_EQ(Shown.size(), 1);
}

// ---------------------------------------------------------------- rows

TEST_F(GrfFile, ARowHoldsTheObjectColumnByColumn)
{
    const IGrfFilePtr file = OpenFile();
    // 1000.0005 and 2000.0025 are halves of a thousandth: to even.
    auto p = Point(3, 44, 1, 1001.0005, 2001.0025, 1);
    // The times here end in one half, which a double holds exactly, so they can be compared for
    // equality after the round trip.
    p->SetExpireTime(46000.5);
    p->SetHistory(THistoryRec{45001.5, 8, 45002.5, 9});
    // With false the history set above goes into the row as it is; with true the write would put
    // its own stamp over it.
    ASSERT_TRUE(file->ObjectInsert(p, false));

    // Reads the row by plain SQL, past the file's own reading code, so an error made the same way
    // in writing and reading can't hide. The values below are addressed by their position in this
    // list, Data being 14.
    IidaQueryPtr q = Store->Ida->ExecQuery(QStringLiteral("Local"), Db, QString(),
                                           QStringLiteral("SELECT Kind, Level, Specif, Number, RectY1, RectX1, RectY2, "
                                                          "RectX2, CreationTime, CreationUser, UpdateTime, UpdateUser, "
                                                          "ExpireTime, Version, Data FROM \"Mapa\""),
                                           60000);
    ASSERT_TRUE(q);
    // The buffer must have the query's own record size, since RecordRead fills a whole row into it
    // and the lambda below picks the values out of it.
    std::vector<char> row(size_t(q->GetRecordSize()), 0);
    ASSERT_TRUE(q->First());
    ASSERT_TRUE(q->RecordRead(row.data(), true));
    auto v = [&](int i) { return q->GetTrueValue(row.data(), i); };
    EXPECT_EQ(v(0).toUInt(), 1u);
    EXPECT_EQ(v(1).toUInt(), 3u);
    EXPECT_EQ(v(2).toInt(), 44);
    EXPECT_EQ(v(3).toInt(), 1);
    EXPECT_EQ(v(4).toUInt(), 1000000u);  // 1000.0005 -> 1000000 (even)
    EXPECT_EQ(v(5).toUInt(), 2000002u);  // 2000.0025 -> 2000002 (even)
    EXPECT_EQ(v(6).toUInt(), 1002000u);  // 1002.0005 -> 1002000 (even)
    // 2001.0025 + 1 = 2002.0025 m, which is 2002002.5 thousandths and goes to the even 2002002.
    EXPECT_EQ(v(7).toUInt(), 2002002u);
    EXPECT_EQ(v(8).toDouble(), 45001.5);
    EXPECT_EQ(v(9).toUInt(), 8u);
    EXPECT_EQ(v(10).toDouble(), 45002.5);
    EXPECT_EQ(v(11).toUInt(), 9u);
    EXPECT_EQ(v(12).toDouble(), 46000.5);
    EXPECT_EQ(v(13).toUInt(), CurrentObjectVersion.ToWord());
    // The expected bytes come from the object's own saving, so this checks that the file stores
    // the data unchanged, not what the data means.
    TGrfFileRec expected;
    p->SaveToData(expected);
    EXPECT_EQ(IdaStreamContent(v(14).value<IStreamPtr>()), IdaStreamContent(expected.Data));
    q->RecordNull(row.data());
    CloseAndNil(q);

    // Read back, the object carries the file's layer type and table.
    QString logText;
    const IMapObjectPtr back = file->ObjectRead(p->GetIdt(), logText);
    ASSERT_TRUE(back) << logText.toStdString();
    EXPECT_TRUE(logText.isEmpty());
    EXPECT_EQ(back->GetLayerType(), ltGrf);
    EXPECT_EQ(back->GetTable(), MakeIdaFullName(Db, Tbl, QString()));
    EXPECT_EQ(back->GetHistory(), p->GetHistory());
    auto point = std::dynamic_pointer_cast<TTestPoint>(back);
    ASSERT_TRUE(point);
    // The test object keeps its position in thousandths.
    EXPECT_EQ(point->Position, TMapCoordF(1001.0, 2001.002));
    // Into a given object, and as a graphic object.
    auto into = NewMapObject<TTestPoint>();
    EXPECT_TRUE(file->ObjectRead(p->GetIdt(), into));
    EXPECT_EQ(into->Position, point->Position);
    EXPECT_TRUE(file->ObjectReadGrf(p->GetIdt()));
    // A missing object.
    EXPECT_FALSE(file->ObjectRead(TGrfIdt::Make(1, 3, 44, 2), logText));
    // Number 2 was never inserted. The log text names the identifier asked for, followed by the
    // reason.
    EXPECT_EQ(logText, GrfIdtToStr(TGrfIdt::Make(1, 3, 44, 2)) + QStringLiteral(" objekt nenalezen"));
}

// One write with the history before and after it. A history is listed as creation time, creation
// user, update time, update user.
struct StampCase
{
    const char* Name;
    // When false, the write must leave the history as it was.
    bool Updated;
    bool WithAsc;
    bool WithSysAdmin;
    // Chooses a replace over an insert; the row to be replaced is then inserted first.
    bool Replace;
    THistoryRec Before;
    THistoryRec After;
};
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.Name; }

class GrfStamp : public GrfFile, public testing::WithParamInterface<StampCase>
{
};

// The double's server time is 45000.25, its user 5; the pinned local clock
// gives 44000.5 (2020-06-19 12:00).
TEST_P(GrfStamp, StampsTimeAndUserOfTheChange)
{
    const StampCase& c = GetParam();
    const IGrfFilePtr file = OpenFile();
    // The zone is fixed so that the local clock gives the same number on every machine.
    TScopedTimeZone zone("UTC");
    // Noon of this day is 44001.5 as a date number, the half being the twelve hours; LocalClock
    // expects this value.
    TScopedClock clock(QDateTime(QDate(2020, 6, 19), QTime(12, 0), Qt::UTC));
    auto p = Point(1, 0, 1);
    // Inserted unstamped and with the services still in place, so the row to replace brings no
    // stamp of its own into the result.
    if (c.Replace) {
        ASSERT_TRUE(file->ObjectInsert(p, false));
    }
    // The services are taken away only after the open, because a file doesn't open without the
    // application server's client.
    if (!c.WithAsc)
        Map->SetAsc(nullptr);
    if (!c.WithSysAdmin)
        Map->SetSysAdmin(nullptr);
    p->SetHistory(c.Before);
    ASSERT_TRUE(c.Replace ? file->ObjectReplace(p, c.Updated) : file->ObjectInsert(p, c.Updated));
    // The stamp must reach the caller's object as well as the stored row, so that the object in
    // memory can be used on without reading it again.
    EXPECT_EQ(p->GetHistory(), c.After);
    const IMapObjectPtr back = file->ObjectRead(p->GetIdt());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetHistory(), c.After);
}

// An insert fills a zero creation from the stamp but keeps a given one, as 100 and 2 show; a
// replace leaves even a zero creation alone. Without the server's client the local clock gives the
// time. Without the user service the update user already in the object, 3, is kept and also
// becomes the creation user.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfStamp,
    testing::Values(StampCase{"InsertFromZero", true, true, true, false, {0, 0, 0, 0}, {45000.25, 5, 45000.25, 5}},
                    StampCase{"InsertKeepsCreation", true, true, true, false, {100, 2, 0, 0}, {100, 2, 45000.25, 5}},
                    StampCase{"ReplaceKeepsCreation", true, true, true, true, {0, 0, 7, 7}, {0, 0, 45000.25, 5}},
                    StampCase{"NotUpdated", false, true, true, false, {1, 2, 3, 4}, {1, 2, 3, 4}},
                    StampCase{"LocalClock", true, false, true, false, {0, 0, 0, 3}, {44001.5, 5, 44001.5, 5}},
                    StampCase{"NoSysAdmin", true, true, false, false, {0, 0, 0, 3}, {45000.25, 3, 45000.25, 3}}),
    [](const testing::TestParamInfo<StampCase>& i) { return std::string(i.param.Name); });

// The application server's client that counts how often it is asked the time.
class TCountingAsc : public TAscDouble
{
public:
    int Asked = 0;
    TDateTime ServerTime() override
    {
        ++Asked;
        return Time;
    }
};

// The objects one transaction writes change together, when it commits: the
// server is asked its time once for them and each carries that time. The
// next transaction asks again, a rolled-back one ends as well, and a write
// outside a transaction asks for itself.
TEST_F(GrfFile, ObjectsOfOneTransactionCarryTheServersTimeAskedOnce)
{
    const auto asc = std::make_shared<TCountingAsc>();
    // Set before the open, so the count below would also include a question asked while opening.
    Map->SetAsc(asc);
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // The transaction has to run on the very database the file writes through, so it is taken from
    // the file's data source.
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
    const auto updateTime = [&](int32_t Number) {
        const IMapObjectPtr back = file->ObjectRead(TGrfIdt::Make(1, 1, 0, Number));
        // -1 stands for a missing object and can't be mistaken for one of the stamps used here.
        return back ? back->GetUpdateTime() : -1.0;
    };

    asc->Time = 45000.25;
    ASSERT_TRUE(db->TransactionStart(false));
    for (int32_t n = 1; n <= 10; ++n) {
        ASSERT_TRUE(file->ObjectInsert(Point(1, 0, n), true));
        // The server's clock moves on by a day after each insert. A write that asked again would
        // carry 45001.25 or later instead of 45000.25.
        asc->Time += 1;
    }
    // Writing several objects in one call must share the transaction's time too, by now ten days
    // behind the server's clock.
    ASSERT_TRUE(file->ObjectsInsert({Point(1, 0, 11), Point(1, 0, 12)}, true));
    ASSERT_TRUE(db->TransactionCommit());
    EXPECT_EQ(asc->Asked, 1);
    for (int32_t n = 1; n <= 12; ++n)
        EXPECT_EQ(updateTime(n), 45000.25) << n;

    ASSERT_TRUE(db->TransactionStart(false));
    ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 13), true));
    db->TransactionRollback();
    // The second question belongs to object 13. Its row is gone with the rollback, but the server
    // was asked all the same.
    EXPECT_EQ(asc->Asked, 2);
    EXPECT_EQ(updateTime(13), -1.0);

    // A time kept over from the rolled-back transaction would be 45010.25, so this new value shows
    // whether it was dropped.
    asc->Time = 46000.5;
    ASSERT_TRUE(db->TransactionStart(false));
    ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 14), true));
    const auto replaced = Point(1, 0, 1);
    // A replace takes the same stamp as the insert before it: object 1 goes from 45000.25 to
    // 46000.5 with no further question.
    ASSERT_TRUE(file->ObjectReplace(replaced, true));
    ASSERT_TRUE(db->TransactionCommit());
    EXPECT_EQ(asc->Asked, 3);
    EXPECT_EQ(updateTime(14), 46000.5);
    EXPECT_EQ(updateTime(1), 46000.5);

    asc->Time = 47000.5;
    ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 15), true));
    asc->Time = 47001.5;
    ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 16), true));
    // Three questions so far and one for each of the two writes outside a transaction.
    EXPECT_EQ(asc->Asked, 5);
    EXPECT_EQ(updateTime(15), 47000.5);
    EXPECT_EQ(updateTime(16), 47001.5);
}

TEST_F(GrfFile, ChangesAreArchivedWithTheirRowsAndFailuresAreLoggedOnly)
{
    const IGrfFilePtr file = OpenFile();
    karbo::test::LogCapture log;
    // Number 0 asks ObjectAdd to give a free one. The table is empty, so the object gets 1, and it
    // carries that number into the replace and the delete below.
    auto p = Point(2, 0, 0);
    ASSERT_TRUE(file->ObjectAdd(p, false));
    p->Position = TMapCoordF(1100, 2100);
    ASSERT_TRUE(file->ObjectReplace(p, false));
    ASSERT_TRUE(file->ObjectDelete(p->GetIdt()));
    ASSERT_EQ(Archive->Objs.size(), 3);
    const QString name = GrfIdtToStr(TGrfIdt::Make(1, 2, 0, 1));
    for (const TArchivedObj& a : Archive->Objs) {
        EXPECT_EQ(a.TableName, Tbl);
        EXPECT_EQ(a.Idt, TGrfIdt::Make(1, 2, 0, 1));
        EXPECT_EQ(a.ObjectName, name);
    }
    // The pair of rows tells the kind of change: an add has only the new row, a replace has both,
    // a delete only the old one.
    EXPECT_FALSE(Archive->Objs[0].OldRec);
    ASSERT_TRUE(Archive->Objs[0].NewRec);
    // The rectangle starts one metre below the position, in thousandths: 1000 - 1 gives 999000,
    // and after the move 1100 - 1 gives 1099000.
    EXPECT_EQ(Archive->Objs[0].NewRec->Rect.P1.Y, 999000u);
    ASSERT_TRUE(Archive->Objs[1].OldRec && Archive->Objs[1].NewRec);
    EXPECT_EQ(Archive->Objs[1].OldRec->Rect.P1.Y, 999000u);
    EXPECT_EQ(Archive->Objs[1].NewRec->Rect.P1.Y, 1099000u);
    ASSERT_TRUE(Archive->Objs[2].OldRec);
    EXPECT_FALSE(Archive->Objs[2].NewRec);
    EXPECT_EQ(Archive->Objs[2].OldRec->Rect.P1.Y, 1099000u);
    EXPECT_TRUE(log.Lines(mtErr).isEmpty());

    // Failing writes: a second insert of one identifier, a replace and a
    // delete of a missing row.
    auto q = Point(2, 0, 7);
    ASSERT_TRUE(file->ObjectInsert(q, false));
    // Forgets the record of the successful insert, so that the empty list below speaks for the
    // three failures alone.
    Archive->Objs.clear();
    EXPECT_FALSE(file->ObjectInsert(q, false));
    EXPECT_FALSE(file->ObjectReplace(Point(2, 0, 8), false));
    EXPECT_FALSE(file->ObjectDelete(TGrfIdt::Make(1, 2, 0, 9)));
    EXPECT_TRUE(Archive->Objs.isEmpty());
    const QStringList lines = log.Lines(mtErr);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TGrfFile.ObjectInsert: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" [Table: Mapa Idt: ") + GrfIdtToStr(q->GetIdt()) + u']'));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TGrfFile.ObjectReplace: ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" [Table: Mapa Idt: ") + GrfIdtToStr(TGrfIdt::Make(1, 2, 0, 8)) + u']'));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("TGrfFile.ObjectDelete: ")));
    // The delete writes "table" in lower case where the other two write "Table"; the texts are
    // compared as they stand.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" [table: Mapa Idt: ") + GrfIdtToStr(TGrfIdt::Make(1, 2, 0, 9)) + u']'));
    // Each failure is the file's last error, never the idle "bez chyby".
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("bez chyby"))) << line.toStdString();
    EXPECT_FALSE(file->GetLastErrorStr().isEmpty());
    EXPECT_NE(file->GetLastErrorStr(), QStringLiteral("bez chyby"));
    // The delete failed last, so its reason is the one the file still holds.
    EXPECT_TRUE(lines[2].contains(file->GetLastErrorStr())) << lines[2].toStdString();
    // Without an archive nothing is recorded and the writes still work.
    Map->SetArchive(nullptr);
    EXPECT_TRUE(file->ObjectDelete(q->GetIdt()));
}

TEST_F(GrfFile, WriteReplacesOrInserts)
{
    const IGrfFilePtr file = OpenFile();
    auto p = Point(1, 0, 3);
    // No row has number 3 yet, so this write inserts. The second one finds the row and replaces
    // it, which is why the count stays at 1.
    EXPECT_TRUE(file->ObjectWrite(p, false));
    p->Position = TMapCoordF(5000, 6000);
    EXPECT_TRUE(file->ObjectWrite(p, false));
    EXPECT_EQ(file->RecordCount(), 1);
    auto back = std::dynamic_pointer_cast<TTestPoint>(file->ObjectRead(p->GetIdt()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Position, TMapCoordF(5000, 6000));
    EXPECT_FALSE(file->ObjectWrite(nullptr, false));
    // Every operation leaves the primary index active.
    const IidaDataSourcePtr ds = file->GetDataSource();
    // Another index is made active before the operations below; otherwise the check after them
    // would pass even if they left the index alone.
    ds->SetActiveIndex(QStringLiteral("Rect"));
    // Only number 3 is taken, yet 4 is offered: the gaps at 1 and 2 are not filled.
    EXPECT_EQ(file->FreeIdtNumber(p->GetIdt()), 4);
    EXPECT_EQ(ds->GetActiveIndex(), QStringLiteral("Idt"));
    ds->SetActiveIndex(QStringLiteral("Specif"));
    // Gets number 4 by the same rule, and the read further down relies on it.
    EXPECT_TRUE(file->ObjectAdd(Point(1, 0, 0), false));
    EXPECT_EQ(ds->GetActiveIndex(), QStringLiteral("Idt"));
    ds->SetActiveIndex(QStringLiteral("Rect"));
    EXPECT_TRUE(file->ObjectDelete(p->GetIdt()));
    EXPECT_EQ(ds->GetActiveIndex(), QStringLiteral("Idt"));
    ds->SetActiveIndex(QStringLiteral("Rect"));
    QString logText;
    EXPECT_TRUE(file->ObjectRead(TGrfIdt::Make(1, 1, 0, 4), logText)) << logText.toStdString();
    EXPECT_EQ(ds->GetActiveIndex(), QStringLiteral("Idt"));
    file->CalcSystemInfo();
    EXPECT_EQ(ds->GetActiveIndex(), QStringLiteral("Idt"));
}

// ---------------------------------------------------------------- existence

struct ExistsCase
{
    const char* Name;
    uint8_t Kind;
    uint16_t Level;
    int32_t Specif;
    int32_t Number;
    bool Exists;
};
void PrintTo(const ExistsCase& c, std::ostream* os) { *os << c.Name; }

class GrfExists : public GrfFile, public testing::WithParamInterface<ExistsCase>
{
};

TEST_P(GrfExists, ByParts)
{
    const ExistsCase& c = GetParam();
    const IGrfFilePtr file = OpenFile();
    // The values overlap on purpose: specif code 3 occurs under both kinds, level 7 only under
    // kind 2, number 6 only with code 5. A part left out of the comparison therefore gives a wrong
    // answer in some case below.
    for (const TGrfIdt& idt : {TGrfIdt::Make(1, 2, 3, 4), TGrfIdt::Make(1, 2, 5, 6), TGrfIdt::Make(2, 7, 3, 9)})
        PutRow(file, Row(idt, 10, 10, 20, 20));
    EXPECT_EQ(file->ObjectExists(c.Kind, c.Level, c.Specif, c.Number), c.Exists);
    // Holds whichever way the search went, by the key, by the count query or by the specif code
    // index.
    EXPECT_EQ(file->GetDataSource()->GetActiveIndex(), QStringLiteral("Idt"));
}

// All parts zero finds nothing although the table has rows. In SpecifNumberAbsent code 3 and
// number 6 both exist, but in different rows, so the answer is no. A number of -1 counts as not
// given, which leaves level 7 to decide.
INSTANTIATE_TEST_SUITE_P(
    Parts, GrfExists,
    testing::Values(ExistsCase{"Null", 0, 0, 0, 0, false},
                    // Prefixes of the key.
                    ExistsCase{"Kind", 1, 0, 0, 0, true}, ExistsCase{"KindAbsent", 3, 0, 0, 0, false},
                    ExistsCase{"KindLevel", 1, 2, 0, 0, true}, ExistsCase{"KindLevelAbsent", 1, 7, 0, 0, false},
                    ExistsCase{"KindLevelSpecif", 1, 2, 5, 0, true},
                    ExistsCase{"KindLevelSpecifAbsent", 1, 2, 4, 0, false},
                    ExistsCase{"Whole", 1, 2, 3, 4, true}, ExistsCase{"WholeAbsent", 1, 2, 3, 5, false},
                    // The count query.
                    ExistsCase{"Level", 0, 7, 0, 0, true}, ExistsCase{"LevelAbsent", 0, 8, 0, 0, false},
                    ExistsCase{"Number", 0, 0, 0, 9, true}, ExistsCase{"KindNumber", 1, 0, 0, 6, true},
                    ExistsCase{"KindNumberAbsent", 2, 0, 0, 6, false},
                    ExistsCase{"KindLevelNumber", 1, 2, 0, 4, true},
                    ExistsCase{"NegativeNumberIsNone", 0, 7, 0, -1, true},
                    // The specif code index.
                    ExistsCase{"Specif", 0, 0, 3, 0, true}, ExistsCase{"SpecifAbsent", 0, 0, 4, 0, false},
                    ExistsCase{"SpecifLevel", 0, 2, 5, 0, true}, ExistsCase{"SpecifLevelAbsent", 0, 7, 5, 0, false},
                    // A kind or number beside the specif code is compared too.
                    ExistsCase{"KindSpecifAbsent", 2, 0, 5, 0, false}, ExistsCase{"KindSpecif", 2, 0, 3, 0, true},
                    ExistsCase{"SpecifNumber", 0, 0, 3, 4, true}, ExistsCase{"SpecifNumberAbsent", 0, 0, 3, 6, false}),
    [](const testing::TestParamInfo<ExistsCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfFile, ExistsOfAWholeIdentifier)
{
    const IGrfFilePtr file = OpenFile();
    PutRow(file, Row(TGrfIdt::Make(1, 2, 3, 4), 10, 10, 20, 20));
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(1, 2, 3, 4)));
    EXPECT_FALSE(file->ObjectExists(TGrfIdt::Make(1, 2, 3, 5)));
    EXPECT_EQ(file->GetDataSource()->GetActiveIndex(), QStringLiteral("Idt"));
}

TEST_F(GrfFile, AnAttachedFileOpensAtItsFirstOperation)
{
    // Only creates the table; the returned file is not kept, and the work below goes through the
    // attached one.
    OpenFile();
    const IGrfFilePtr file = TGrfFile::PublicAttach(ltRef, Db, Tbl, QString());
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->GetTableExists());
    EXPECT_TRUE(file->ObjectInsert(Point(1, 0, 1), false));
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(1, 1, 0, 1)));
    // Attaching to a missing table still gives an object. The absence comes out at the first
    // operation, as a failed result with its reason.
    const IGrfFilePtr missing = TGrfFile::PublicAttach(ltRef, Db, QStringLiteral("Chybi"), QString());
    ASSERT_TRUE(missing);
    QString logText;
    EXPECT_FALSE(missing->ObjectRead(TGrfIdt::Make(1, 1, 0, 1), logText));
    EXPECT_EQ(logText, GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 1)) + QStringLiteral(" soubor nenalezen"));
    EXPECT_FALSE(missing->ObjectAdd(Point(1, 0, 1), false));
    // 0 means that no number could be given; it is also what an object carries before ObjectAdd
    // numbers it.
    EXPECT_EQ(missing->FreeIdtNumber(TGrfIdt::Make(1, 1, 0, 1)), 0);
}

} // namespace

namespace {

// A write whose object lies at positive coordinates but whose rectangle
// reaches below zero on an axis: the file's unsigned rectangle columns
// cannot hold it.
enum class TWay { Add, Insert, Replace };
struct TNegativeCase
{
    const char* Name;
    TWay Way;          // how the object is written
    double Y, X, Size; // the point's position and half-side
    const char* Shown; // the coordinate the refusal names
};
void PrintTo(const TNegativeCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Needs none of the helpers for older tables, so it stands directly on the common fixture.
class GrfFileNegative : public GrfFixture, public testing::WithParamInterface<TNegativeCase>
{
};

TEST_P(GrfFileNegative, IsRefusedNamingTheObjectAndTheCoordinate)
{
    const TNegativeCase& c = GetParam();
    const IGrfFilePtr file = OpenFile();
    // The object that Replace aims at; for the other two ways it is a bystander that must stay
    // unchanged.
    ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 1, 500, 500), false));
    const IGrfSystemInfoPtr before = file->GetSystemInfo();
    // Taken before the refused write, to be compared after it.
    const int32_t counted = before ? before->GetObjCount(1, 1) : -1;
    Archive->Objs.clear();
    karbo::test::LogCapture log;
    // Replace takes number 1, the object already there. The others take the unused 2, so that only
    // the coordinate can be the reason for refusing them.
    auto p = Point(1, 0, c.Way == TWay::Replace ? 1 : 2, c.Y, c.X, c.Size);
    const bool written = c.Way == TWay::Add      ? file->ObjectAdd(p, false)
                         : c.Way == TWay::Insert ? file->ObjectInsert(p, false)
                                                 : file->ObjectReplace(p, false);
    EXPECT_FALSE(written);
    const QStringList lines = log.Lines(mtErr);
    // One refusal gives one line; the reason must not be logged a second time on its way out.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QString::fromLatin1(c.Shown))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Idt: ") + GrfIdtToStr(p->GetIdt()) + u']')) << lines[0].toStdString();
    // The reason stays the file's last error, for the message that tells
    // the user.
    EXPECT_TRUE(file->GetLastErrorStr().contains(QString::fromLatin1(c.Shown))) << file->GetLastErrorStr().toStdString();
    EXPECT_TRUE(file->GetLastErrorStr().startsWith(QStringLiteral("objekt se zápornou souřadnicí nelze uložit")))
        << file->GetLastErrorStr().toStdString();
    // Nothing of the write stays: the rows, the object already there, the
    // statistics and the archive are as before.
    EXPECT_EQ(file->RecordCount(), 1);
    auto back = std::dynamic_pointer_cast<TTestPoint>(file->ObjectRead(TGrfIdt::Make(1, 1, 0, 1)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Position, TMapCoordF(500, 500));
    // A write that counted the object before checking its rectangle would show here.
    EXPECT_EQ(file->GetSystemInfo()->GetObjCount(1, 1), counted);
    EXPECT_TRUE(Archive->Objs.isEmpty());
    // The next write that succeeds forgets it.
    ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 3, 700, 700), false));
    EXPECT_FALSE(file->GetLastErrorStr().contains(QString::fromLatin1(c.Shown)));
}

// The coordinate named is the position less the half-side: 0.25 - 1 = -0.750 and 200 - 250 =
// -50.000, where Y stays at 50 and only X fails. In the last case both axes reach 500 - 600 =
// -100.000 and Y is the one named.
INSTANTIATE_TEST_SUITE_P(
    Writes, GrfFileNegative,
    testing::Values(TNegativeCase{"AddReachingBelowZeroInY", TWay::Add, 0.25, 100, 1, "Y = -0.750 m"},
                    TNegativeCase{"InsertReachingBelowZeroInX", TWay::Insert, 100, 0.5, 1, "X = -0.500 m"},
                    TNegativeCase{"InsertOfALargeObjectNearZero", TWay::Insert, 300, 200, 250, "X = -50.000 m"},
                    TNegativeCase{"ReplaceGrownBelowZero", TWay::Replace, 500, 500, 600, "Y = -100.000 m"}),
    [](const testing::TestParamInfo<TNegativeCase>& Info) { return std::string(Info.param.Name); });

// The boundary of the refusal above: 1 - 1 = 0 still fits an unsigned column, so only values below
// zero may be turned away.
TEST_F(GrfFile, AnObjectTouchingZeroIsWritten)
{
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 1, 1, 1), false)); // from (0, 0) to (2, 2)
    EXPECT_EQ(file->RecordCount(), 1);
}

} // namespace

} // namespace grffiletest
