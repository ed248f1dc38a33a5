// The reminder tables on real stores of the embedded engine: creation and
// reopening, the numbering of new reminders (locally and through the
// synchronisation server), the user states and object links with their
// archive reports, the computed columns, and the counts of due reminders
// under a pinned clock.
#include "RegisterFixture.h"
#include "ReminderFixture.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/registers/ReminderFile.h"

namespace reminderfiletest {

namespace {

using namespace reminder_fixture;

// An archive that also says how many arrays it was handed.
class TArrayArchive : public TRecordingArchive
{
public:
    // Each entry is the number of old and new records of one call added together, so one report of
    // two deleted records gives a single 2.
    QList<int> Arrays;
    void MemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                       const QList<const void*>& OldRecs, const QList<const void*>& NewRecs) override
    {
        // The size is noted before the inherited method runs. The deletion test counts on that
        // method also leaving one entry in Changes for each record of the array.
        Arrays << int(OldRecs.size() + NewRecs.size());
        TRecordingArchive::MemoryDbArray(Table, Idt, OldRecs, NewRecs);
    }
};

// The reminders and their user states live in RemDb, while the links between objects and reminders
// lie in Db under the name of the work file with a suffix. Each test starts with the three tables
// open and empty.
class ReminderWorld : public RegisterWorld
{
protected:
    // The module's database name is set first, so that it is in place before the base class
    // installs the services. RemDb itself can be created only once the base class has started the
    // engine.
    void SetUp() override
    {
        App.ModuleDbNames[amREM] = RemDb;
        RegisterWorld::SetUp();
        ASSERT_TRUE(CreateDatabase(RemDb));
        // This member hides the Archive of RegisterWorld, which still holds the plain recorder
        // that its SetUp handed to the registry. The registry must therefore be given this one, or
        // the reports would go to an object the tests do not look at.
        Archive = std::make_shared<TArrayArchive>();
        Map->SetArchive(Archive);
        Layers = std::make_shared<TLayers>();
        // The work file is said to lie in Db, the same database where the link table is opened
        // below.
        Layers->Grf->Database = Db;
        Map->SetLayers(Layers);
        TIdaError e;
        Rem = TReminderFile::Open(ReminderDatabaseName(), ReminderTableName, e, QString());
        ASSERT_TRUE(Rem) << IdaErrorToStr(e).toStdString();
        Usr = TUserReminderFile::Open(ReminderDatabaseName(), UserReminderTableName, e, QString());
        ASSERT_TRUE(Usr) << IdaErrorToStr(e).toStdString();
        // The cast reaches the methods of the concrete class. A null result of Open passes through
        // it as null, so the one assertion covers both a failed open and a wrong type.
        Links = std::dynamic_pointer_cast<TLinkReminderFile>(
            TLinkReminderFile::Open(Map->GetIda()->GetDefaultSession(), Db, Work + LinkReminderSuffix, QString(), e));
        ASSERT_TRUE(Links) << IdaErrorToStr(e).toStdString();
    }
    // The tables and the layer are let go before the base class stops the engine. Left to the
    // destructors of the members, they would outlive it.
    void TearDown() override
    {
        Links.reset();
        Usr.reset();
        Rem.reset();
        Layers.reset();
        RegisterWorld::TearDown();
    }
    // The number is left at zero, which makes RecordWrite assign the next free one and put it into
    // the record passed to it. The helper returns that number. A failed write is reported without
    // ending the test, and the result is then 0.
    uint32_t AddReminder(TDateTime Date, const QString& Content = QStringLiteral("oprava"), uint32_t Creator = 3)
    {
        TReminderRec r;
        r.Date = Date;
        r.Content = Content;
        r.History.CreationUser = Creator;
        EXPECT_TRUE(Rem->RecordWrite(r)) << Rem->GetLastErrorStr().toStdString();
        return r.Id;
    }
    // The stored reminder is converted into a raw record in the table's own layout and the column
    // is asked of the data source. Calculated columns are thus worked out at the time of the call,
    // from whatever states, links and documents exist then.
    QVariant Shown(uint32_t Id, const QString& Field)
    {
        TReminderRec r;
        EXPECT_TRUE(Rem->RecordRead(Id, r));
        const IidaDataSourcePtr t = Rem->GetDataSource();
        TidaRecordBuffer rec(t);
        Rem->RecToRecord(r, rec.Data());
        return t->GetValue(rec.Data(), Field);
    }
    std::shared_ptr<TArrayArchive> Archive;
    std::shared_ptr<TLayers> Layers;
    IReminderFilePtr Rem;
    IUserReminderFilePtr Usr;
    std::shared_ptr<TLinkReminderFile> Links;
};

} // namespace

TEST(ReminderDefinition, FieldsIndexesAndColumnsOfTheThreeTables)
{
    // The two sizes are fatal assertions because the loop below indexes both lists from 0 to 13.
    ASSERT_EQ(ReminderFields().size(), 14);
    ASSERT_EQ(ReminderWizards().size(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(ReminderWizards()[i].Name, ReminderFields()[i].Name) << i;
    // Column 8 is calculated and shown as documents, whereas the last one, 13, holds stored data.
    // The positions matter here, so a field inserted before them breaks these checks.
    EXPECT_EQ(ReminderFields()[8].Mode, fmCalculated);
    EXPECT_EQ(ReminderFields()[13].Mode, fmData);
    EXPECT_EQ(ReminderWizards()[8].DataType, wtDocuments);
    EXPECT_EQ(ReminderIndices().size(), 3);
    EXPECT_TRUE(ReminderIndices()[1].Descending);
    EXPECT_EQ(UserReminderFields().size(), 3);
    EXPECT_EQ(UserReminderIndices()[0].Definition, QStringLiteral("User;Id"));
    EXPECT_EQ(LinkReminderFields().size(), 5);
    EXPECT_EQ(LinkReminderIndices()[0].Definition, QStringLiteral("Kind;Level;Specif;Number;Id"));
}

TEST_F(ReminderWorld, OpeningCreatesTheTablesInTheModuleDatabaseAndReopensThem)
{
    EXPECT_EQ(ReminderDatabaseName(), RemDb);
    const auto ida = Map->GetIda();
    const QString session = ida->GetDefaultSession();
    EXPECT_TRUE(ida->TableExists(session, RemDb, ReminderTableName));
    EXPECT_TRUE(ida->TableExists(session, RemDb, UserReminderTableName));
    EXPECT_TRUE(ida->TableExists(session, Db, Work + LinkReminderSuffix));
    // The reminders must not land in the application database, where only the link table belongs.
    EXPECT_FALSE(ida->TableExists(session, Db, ReminderTableName));
    const TidaTableInfo info = Rem->GetTableInfo();
    EXPECT_EQ(info.Version, TVersion::Make(1, 0));
    EXPECT_EQ(info.RecordSize, ReminderRecordSize);
    const uint32_t id = AddReminder(46000);
    // The only handle this test holds on the reminder table is dropped, so the open that follows
    // starts afresh. The record found afterwards shows that an existing table is kept and not
    // created anew.
    Rem.reset();
    TIdaError e;
    Rem = TReminderFile::Open(RemDb, ReminderTableName, e, QString());
    ASSERT_TRUE(Rem) << IdaErrorToStr(e).toStdString();
    EXPECT_TRUE(Rem->RecordExists(id));
}

TEST_F(ReminderWorld, AFailingOpenGivesNoInterfaceAndTheError)
{
    TIdaError e;
    EXPECT_FALSE(TReminderFile::Open(QStringLiteral("NoSuchDb"), ReminderTableName, e, QString()));
    EXPECT_NE(e.Number, idaNone);
    // A fresh error object is used, so the number left by the first failure cannot satisfy the
    // second check.
    TIdaError u;
    EXPECT_FALSE(TUserReminderFile::Open(QStringLiteral("NoSuchDb"), UserReminderTableName, u, QString()));
    EXPECT_NE(u.Number, idaNone);
}

TEST_F(ReminderWorld, NewRemindersAreNumberedAfterTheLargestStoredOne)
{
    EXPECT_EQ(AddReminder(46000), 1u);
    TReminderRec r;
    // A number given by the caller is kept when no such reminder exists, and the record is added
    // under it.
    r.Id = 41;
    r.Content = QStringLiteral("ručně");
    ASSERT_TRUE(Rem->RecordWrite(r));
    // The next number is the largest stored one plus one, 41 + 1 = 42. The gap from 2 to 40 is not
    // filled.
    EXPECT_EQ(AddReminder(46001), 42u);
    // An existing one is modified, not added.
    r.Content = QStringLiteral("změněno");
    ASSERT_TRUE(Rem->RecordWrite(r));
    // The three are 1, 41 and 42; the second write under 41 replaced the content in place.
    EXPECT_EQ(Rem->RecordCount(), 3);
    TReminderRec back;
    ASSERT_TRUE(Rem->RecordRead(41, back));
    EXPECT_EQ(back.Content, QStringLiteral("změněno"));
}

TEST_F(ReminderWorld, ASynchronisedTableTakesTheServersNumberNotBelowTheLocalNext)
{
    // This one is written before synchronisation is switched on and gets 1, so the local next
    // number below is 2.
    AddReminder(46000);
    Asc->Synchronised = true;
    Asc->ServerNumber = 500;
    EXPECT_EQ(AddReminder(46000), 500u);
    EXPECT_EQ(Asc->LastMin, 2);
    EXPECT_EQ(Asc->LastKey, ReminderTableName);
    Asc->ServerNumber = 3;
    // With 500 stored, the minimum sent is 501, which wins over the server's 3. Without the
    // minimum, the new reminder would get a number unrelated to what is stored locally.
    EXPECT_EQ(AddReminder(46000), 501u);
}

TEST_F(ReminderWorld, AFailingSynchronisationWritesNothingAndKeepsItsMessage)
{
    Asc->Synchronised = true;
    Asc->NumberError = QStringLiteral("server nedostupný");
    TReminderRec r;
    r.Content = QStringLiteral("x");
    EXPECT_FALSE(Rem->RecordWrite(r));
    // The number stays zero after the refusal, so a later write of the same record asks for a new
    // number again.
    EXPECT_EQ(r.Id, 0u);
    EXPECT_EQ(Rem->RecordCount(), 0);
    // The server's message is kept by the concrete class, hence the cast from the interface.
    EXPECT_EQ(std::dynamic_pointer_cast<TReminderFile>(Rem)->LastAssignError(), QStringLiteral("server nedostupný"));
    Asc->NumberError.clear();
    Asc->Synchronised = false;
    // This failure comes a step earlier, at the question whether the table is synchronised at all.
    // An unanswered question stops the write; it is not taken as a no, which would number the
    // reminder locally.
    Asc->ExistsError = QStringLiteral("neznámá tabulka");
    EXPECT_FALSE(Rem->RecordWrite(r));
    EXPECT_EQ(Rem->RecordCount(), 0);
}

TEST_F(ReminderWorld, RecordsReadKeepsTheOrderAndLeavesMissingOnesEmpty)
{
    const uint32_t a = AddReminder(46000, QStringLiteral("a"));
    const uint32_t b = AddReminder(46001, QStringLiteral("b"));
    TReminderRecs recs;
    ASSERT_TRUE(Rem->RecordsRead({b, 99, a}, recs));
    ASSERT_EQ(recs.size(), 3);
    EXPECT_EQ(recs[0].Content, QStringLiteral("b"));
    // A missing reminder still takes its place in the result, with the requested number and
    // otherwise empty content, so that the result can be matched to the request by position.
    EXPECT_EQ(recs[1].Id, 99u);
    EXPECT_TRUE(recs[1].Content.isEmpty());
    EXPECT_EQ(recs[2].Date, 46000);
    EXPECT_TRUE(Rem->RecordDelete(a));
    // Deleting a reminder that is already gone returns false.
    EXPECT_FALSE(Rem->RecordDelete(a));
}

TEST_F(ReminderWorld, UserStatesOnePerUserAndReminderReadByUserAndByStatus)
{
    TReminderIds ids;
    // A user without states is a successful read with an empty list, but writing an empty list,
    // two checks below, is refused.
    EXPECT_TRUE(Usr->RecordsRead(3, ids)) << Usr->GetLastErrorStr().toStdString();
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_FALSE(Usr->RecordsWrite(3, {}));
    EXPECT_EQ(Usr->RecordCount(), 0);
    ASSERT_TRUE(Usr->WriteRec({3, 10, tsr_UnRead}));
    // The same user and reminder again, so the state is changed in place and the count stays at
    // one.
    ASSERT_TRUE(Usr->WriteRec({3, 10, tsr_Read}));
    EXPECT_EQ(Usr->RecordCount(), 1);
    // States written from a list of reminders start as unread, which the reads by status below
    // depend on.
    ASSERT_TRUE(Usr->RecordsWrite(4, {10, 11}));
    ASSERT_TRUE(Usr->RecordsWrite(3, {12}));
    ASSERT_TRUE(Usr->RecordsRead(3, ids));
    EXPECT_EQ(ids, (TReminderIds{10, 12}));
    ASSERT_TRUE(Usr->RecordsReadByStatus(3, tsr_UnRead, ids));
    // Reminder 10 was marked read by user 3 above, which leaves only 12.
    EXPECT_EQ(ids, (TReminderIds{12}));
    TReminderIds users;
    // The list type is that of reminder numbers, but here it carries the numbers of users.
    ASSERT_TRUE(Usr->ReadUsersByStatus(10, tsr_UnRead, users));
    EXPECT_EQ(users, (TReminderIds{4}));
    ASSERT_TRUE(Usr->ReadUsersByStatus(10, tsr_Read, users));
    EXPECT_EQ(users, (TReminderIds{3}));
    EXPECT_TRUE(Usr->ExistId(4, 11));
    EXPECT_TRUE(Usr->DeleteRec({4, 11, 0}));
    EXPECT_FALSE(Usr->ExistId(4, 11));
    EXPECT_FALSE(Usr->DeleteRec({4, 11, 0}));
}

TEST_F(ReminderWorld, DeletingAllStatesOfAReminderReportsThemAsOneArray)
{
    ASSERT_TRUE(Usr->WriteRec({3, 10, tsr_UnRead}));
    ASSERT_TRUE(Usr->WriteRec({4, 10, tsr_Read}));
    ASSERT_TRUE(Usr->WriteRec({4, 11, tsr_Read}));
    // The three writes above were reported too and are cleared away. Arrays is left alone, so its
    // exact value below also shows that single writes are not reported as arrays.
    Archive->Changes.clear();
    ASSERT_TRUE(Usr->RecordsDeleteForId(10));
    // Two old records and no new ones make 2. The state of reminder 11 is not among them and is
    // the one left in the table.
    EXPECT_EQ(Archive->Arrays, (QList<int>{2}));
    ASSERT_EQ(Archive->Changes.size(), 2);
    EXPECT_EQ(Archive->Changes[0].New, QStringLiteral("-"));
    EXPECT_EQ(Archive->Changes[0].Table, UserReminderTableName);
    EXPECT_EQ(Usr->RecordCount(), 1);
    // Nothing to delete reports nothing.
    ASSERT_TRUE(Usr->RecordsDeleteForId(10));
    EXPECT_EQ(Archive->Arrays.size(), 1);
    // This deletion goes by user, while RecordsDeleteForId goes by reminder.
    ASSERT_TRUE(Usr->RecordsDelete(4));
    EXPECT_EQ(Usr->RecordCount(), 0);
}

TEST_F(ReminderWorld, SingleWritesOfStatesAndLinksAreReportedWithTheOldRecord)
{
    ASSERT_TRUE(Usr->WriteRec({3, 10, tsr_UnRead}));
    ASSERT_TRUE(Usr->WriteRec({3, 10, tsr_Read}));
    ASSERT_TRUE(Links->WriteRec({Pipe(1), 10}));
    ASSERT_TRUE(Links->DeleteRec({Pipe(1), 10}));
    // The four reports come in the order of the calls: state added, state changed, link added,
    // link deleted.
    ASSERT_EQ(Archive->Changes.size(), 4);
    EXPECT_EQ(Archive->Changes[0].Old, QStringLiteral("-"));
    // The recorder writes out the field Id, here the reminder's number and not the status, so the
    // old and the new record of a changed state read alike.
    EXPECT_EQ(Archive->Changes[1].Old, QStringLiteral("10"));
    EXPECT_EQ(Archive->Changes[1].New, QStringLiteral("10"));
    EXPECT_EQ(Archive->Changes[2].Table, Work + LinkReminderSuffix);
    EXPECT_EQ(Archive->Changes[3].New, QStringLiteral("-"));
    // The report of a link carries a null identifier, not that of the pipe.
    EXPECT_TRUE(Archive->Changes[3].Idt.IsNull());
}

TEST_F(ReminderWorld, LinksOfObjectsCopiedMergedAndDeleted)
{
    EXPECT_FALSE(Links->ExistAnyObjectForId(3));
    EXPECT_FALSE(Links->AnyRecord());
    ASSERT_TRUE(Links->RecordsWrite(Pipe(1), {3, 5}));
    ASSERT_TRUE(Links->WriteRec({Pipe(2), 5}));
    EXPECT_TRUE(Links->AnyRecord());
    EXPECT_TRUE(Links->ExistAnyObjectForId(3));
    EXPECT_TRUE(Links->ExistId(Pipe(1), 5));
    EXPECT_FALSE(Links->ExistId(Pipe(2), 3));
    // The stored {3, 5} and the given {5, 7} are joined, with the shared 5 appearing once. The
    // result is only returned: the copy made next still has just 3 and 5.
    EXPECT_EQ(Links->MergeRecordsToDA(Pipe(1), {5, 7}), (TReminderIds{3, 5, 7}));
    ASSERT_TRUE(Links->CopyAllRecords(Pipe(1), Pipe(9)));
    TReminderIds ids;
    ASSERT_TRUE(Links->RecordsRead(Pipe(9), ids));
    EXPECT_EQ(ids, (TReminderIds{3, 5}));
    // Copying from an object without links succeeds and writes nothing.
    EXPECT_TRUE(Links->CopyAllRecords(Pipe(50), Pipe(51)));
    ASSERT_TRUE(Links->RecordsRead(Pipe(51), ids));
    EXPECT_TRUE(ids.isEmpty());
    QList<int32_t> objects;
    ASSERT_TRUE(Links->ReadObjectsForId(5, [&](const TGrfIdt& Idt) {
        objects << Idt.Number;
        return true;
    }));
    // Sorting keeps the check independent of the order in which the objects are visited.
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(objects, (QList<int32_t>{1, 2, 9}));
    // This removes reminder 5 from every object, whereas RecordsDelete below removes every
    // reminder of one object. The link of pipe 1 to reminder 3 is touched by neither.
    ASSERT_TRUE(Links->RecordsDeleteForId(5));
    EXPECT_FALSE(Links->ExistId(Pipe(9), 5));
    EXPECT_TRUE(Links->ExistId(Pipe(9), 3));
    ASSERT_TRUE(Links->RecordsDelete(Pipe(9)));
    ASSERT_TRUE(Links->RecordsRead(Pipe(9), ids));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_TRUE(Links->ExistId(Pipe(1), 3));
}

TEST_F(ReminderWorld, ComputedColumnsNameTheReadersTheCreatorsApplicationAndTheObjects)
{
    const uint32_t id = AddReminder(46000);
    EXPECT_EQ(Shown(id, QStringLiteral("Read")).toString(), QString());
    ASSERT_TRUE(Usr->WriteRec({3, id, tsr_UnRead}));
    ASSERT_TRUE(Usr->WriteRec({4, id, tsr_UnRead}));
    const auto admin = Map->GetSysAdmin();
    // The names are joined with a semicolon and a space, user 3 before user 4. Both states are
    // unread, so the column of readers stays empty.
    EXPECT_EQ(Shown(id, QStringLiteral("UnRead")).toString(),
              admin->GetUserName(3) + QStringLiteral("; ") + admin->GetUserName(4));
    EXPECT_EQ(Shown(id, QStringLiteral("Read")).toString(), QString());
    EXPECT_FALSE(Shown(id, QStringLiteral("ObjExist")).toBool());
    ASSERT_TRUE(Links->WriteRec({Pipe(1), id}));
    EXPECT_TRUE(Shown(id, QStringLiteral("ObjExist")).toBool());
    // The creator is user 3, the default of AddReminder, and the application shown is the one
    // administration holds for that user.
    EXPECT_EQ(Shown(id, QStringLiteral("AppName")).toString(), admin->GetInfo(uikUser, 3).AppName);
    EXPECT_EQ(Shown(id, QStringLiteral("CreationUser")).toString(), admin->GetUserName(3));
    EXPECT_EQ(Shown(id, QStringLiteral("Documents")).toInt(), 0);
}

TEST_F(ReminderWorld, StatusShownThroughItsItemsAndAnUnknownOneAsQuestionMarks)
{
    TReminderRec r;
    r.Content = QStringLiteral("s");
    const IidaDataSourcePtr t = Rem->GetDataSource();
    TidaRecordBuffer rec(t);
    // The first pair fixes the element type of the list, which lets the others be written as bare
    // braces. Status 2 has no item of its own and falls to the question marks.
    for (const auto& [status, text] : {std::pair{0, "Nepřečteno"}, {1, "Přečteno"}, {2, "???"}}) {
        r.Status = uint8_t(status);
        // Nothing is stored: converting the record is enough to have the column's text worked out.
        Rem->RecToRecord(r, rec.Data());
        EXPECT_EQ(t->GetValue(rec.Data(), QStringLiteral("Status")).toString(), QString::fromUtf8(text)) << status;
    }
}

TEST_F(ReminderWorld, DocumentsCountTheLinkedDocuments)
{
    TDocumentLinksInstalled installed;
    // The table opened by SetUp predates the installed link tables, so it is closed and opened
    // again with them in place.
    Rem.reset();
    TIdaError e;
    Rem = TReminderFile::Open(RemDb, ReminderTableName, e, QString());
    ASSERT_TRUE(Rem);
    const uint32_t id = AddReminder(46000);
    const IDocumentLinkFilePtr docs =
        TDocumentLinkFile::Open(ReminderSession, RemDb, ReminderDocTableName, QString(), true, e);
    ASSERT_TRUE(docs) << IdaErrorToStr(e).toStdString();
    const IDocumentSiteFilePtr store = docs->GetDocSite();
    ASSERT_TRUE(store);
    // AddDoc first writes the document into the store and returns its number; the link then ties
    // that number to the reminder.
    ASSERT_TRUE(docs->AddLink(ReminderDocIdt(id), {QString(), AddDoc(store, QStringLiteral("foto.jpg"))}));
    EXPECT_EQ(Shown(id, QStringLiteral("Documents")).toInt(), 1);
}

// ---------------------------------------------------------------- counts

namespace {

struct TCountCase
{
    const char* Name;
    int Choice; // 0 today, 1 unread since, 2 unread up to
    int Expected;
};

// GoogleTest finds this by the namespace of its argument, so it must stay beside the type. It
// prints the case's name in place of its bytes.
void PrintTo(const TCountCase& c, std::ostream* os) { *os << c.Name; }

// The parameter comes through WithParamInterface because ReminderWorld already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class ReminderCounts : public ReminderWorld, public testing::WithParamInterface<TCountCase>
{
protected:
    void SetUp() override
    {
        ReminderWorld::SetUp();
        // A fatal assertion leaves only the function it stands in, so without this check the rows
        // would be added through tables that may not be open.
        if (HasFatalFailure())
            return;
        // Today is 20 December 2026 (local); the reminders of user 3: two
        // today (one read), one unread tomorrow, one unread last week, one
        // read last week; user 4 has one unread today.
        const TDateTime today = EncodeDate(2026, 12, 20);
        // The lambda returns nothing because ASSERT_TRUE needs a void function. A failure ends
        // that one call, and the remaining rows are still added.
        const auto add = [&](TDateTime Date, uint32_t User, uint8_t Status) {
            const uint32_t id = AddReminder(Date);
            ASSERT_TRUE(Usr->WriteRec({User, id, Status}));
        };
        add(today, 3, tsr_UnRead);
        add(today, 3, tsr_Read);
        add(today + 1, 3, tsr_UnRead);
        add(today - 7, 3, tsr_UnRead);
        add(today - 7, 3, tsr_Read);
        add(today, 4, tsr_UnRead);
    }
    // The zone is declared before the clock, so it is set first and restored last. As members,
    // both hold from before SetUp until after TearDown.
    TScopedTimeZone Zone{"Europe/Prague"};
    TScopedClock Pinned{QDateTime(QDate(2026, 12, 20), QTime(10, 30), QTimeZone(QByteArray("Europe/Prague")))};
};

} // namespace

TEST_P(ReminderCounts, CountsTheLoggedInUsersDueReminders)
{
    const TCountCase& c = GetParam();
    // Choice 1 asks for unread reminders from today on, and choice 2 for those up to today.
    const int n = c.Choice == 0 ? CountTodayReminders() : CountUnreadReminders(c.Choice == 1);
    EXPECT_EQ(n, c.Expected);
}

// Each case expects two. Today counts the read and the unread one of user 3 and leaves out user 4.
// From today on, the unread ones are today's and tomorrow's; up to today, they are today's and
// last week's. Today's unread one is in both ranges.
INSTANTIATE_TEST_SUITE_P(Days, ReminderCounts,
                         testing::Values(TCountCase{"TodayReadAndUnread", 0, 2},
                                         TCountCase{"UnreadFromTodayOn", 1, 2},
                                         TCountCase{"UnreadUpToToday", 2, 2}),
                         [](const testing::TestParamInfo<TCountCase>& i) { return std::string(i.param.Name); });

TEST_F(ReminderWorld, CountsWithoutTheTableAreZeroAndABrokenQueryMinusOne)
{
    // Both handles are closed before their tables are deleted.
    Rem.reset();
    Usr.reset();
    const auto ida = Map->GetIda();
    const QString session = ida->GetDefaultSession();
    // The states go first, so that the reminder table is still found and the query on it fails.
    // That is told apart from a missing reminder table, which below simply counts as zero.
    ASSERT_TRUE(ida->TableDelete(session, RemDb, UserReminderTableName));
    // The reminders without their user states cannot be joined.
    EXPECT_EQ(CountTodayReminders(), -1);
    EXPECT_EQ(CountUnreadReminders(true), -1);
    ASSERT_TRUE(ida->TableDelete(session, RemDb, ReminderTableName));
    EXPECT_EQ(CountTodayReminders(), 0);
    EXPECT_EQ(CountUnreadReminders(false), 0);
}

} // namespace reminderfiletest
