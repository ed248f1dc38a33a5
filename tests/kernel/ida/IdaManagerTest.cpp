/*
 * Checks how the manager keeps sessions, databases and tables, and which error it leaves after a
 * call that fails. The fixture has already added the session "test" and created the database
 * "data", so a test starts with one session and adds more under other names. Most checks follow
 * the path from a session entry to its open session, then to a database and its tables, and read
 * the last error at the level where the call was made. The copying tests build a source table, let
 * the manager copy it, and open the result again by name. The suites at the end are instantiated
 * per driver, and two of them share one fixture class under different names.
 */
#include "IdaFixture.h"

#include <QScopeGuard>
#include <QThread>

namespace idamanagertest {

namespace {

// Fills in just the name, driver type and connection type; the other members keep the defaults of
// TidaSessionConfig. Tests that need a host, a driver library or an automatic start set it on the
// returned copy before adding it.
TidaSessionConfig config(const QString& name, TidaSessionType type, TidaConnectionType conn = ctLocalServer)
{
    TidaSessionConfig c;
    c.Name = name;
    c.DBType = type;
    c.ConnType = conn;
    return c;
}

using IdaManager = IdaFixture;
// The cases that ask nothing of a driver's tables: they run on every driver,
// the dBase driver too.
using IdaManagerAnyDriver = IdaFixture;

// The fixture's entry is named "test", and lookups in other spellings must land on it. For the
// same reason "TeSt" counts as a duplicate and is refused, with the error left in the manager.
TEST_P(IdaManagerAnyDriver, SessionsByNameIgnoringCase)
{
    EXPECT_TRUE(Mgr->SessionExists(QStringLiteral("TEST")));
    EXPECT_EQ(Mgr->SessionIndex(QStringLiteral("Test")), 0);
    EXPECT_FALSE(Mgr->SessionAdd(config(QStringLiteral("TeSt"), SessionType())));
    EXPECT_EQ(Mgr->GetLastError().Number, idaSessAlreadyExists);
    EXPECT_EQ(Mgr->GetLastErrorText(), QStringLiteral("připojení stejného jména již existuje"));
    IidaSessionPtr a = Mgr->SessionOpen(QStringLiteral("test"));
    IidaSessionPtr b = Mgr->GetSession(QStringLiteral("TEST"));
    ASSERT_TRUE(a);
    // Both calls must give the same session object, not two sessions of one configuration.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetType(), SessionType());
    // The session reports the thread that opened it, which here is the thread of the test.
    EXPECT_EQ(a->GetThreadId(), IdaCurrentThreadId());
}

// An unknown name is reported in two ways. Opening a session or table and listing tables leave
// idaSessNotFound as the last error, while setting the default session or asking for a
// configuration out of range throws.
TEST_P(IdaManagerAnyDriver, UnknownSessionGivesItsError)
{
    EXPECT_FALSE(Mgr->SessionOpen(QStringLiteral("nowhere")));
    EXPECT_EQ(Mgr->GetLastError().Number, idaSessNotFound);
    EXPECT_EQ(Mgr->GetLastErrorText(),
              QStringLiteral("konfigurace připojení nebyla nalezena (nowhere)"));
    EXPECT_FALSE(Mgr->TableOpen(QStringLiteral("nowhere"), QStringLiteral("data"), QStringLiteral("x"), QString()));
    EXPECT_EQ(Mgr->GetLastError().Number, idaSessNotFound);
    // The outcome of the listing is read from the last error, not from the list.
    QStringList list;
    Mgr->TableList(QStringLiteral("nowhere"), QStringLiteral("data"), list);
    EXPECT_EQ(Mgr->GetLastError().Number, idaSessNotFound);
    EXPECT_THROW(Mgr->SetDefaultSession(QStringLiteral("nowhere")), Exception);
    // The fixture adds a single session, so 0 is the one valid index and 5 lies past the end.
    EXPECT_THROW(Mgr->GetSessionConfig(5), Exception);
    try {
        Mgr->GetSessionConfig(-1);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TidaManager.GetSessionConfig: Index out of bounds (-1)"));
    }
}

// One manager serves every thread: a thread reads the error of its own last
// call, never one that another thread's call left behind.
TEST_P(IdaManagerAnyDriver, EachThreadReadsTheErrorOfItsOwnLastCall)
{
    EXPECT_FALSE(Mgr->SessionOpen(QStringLiteral("nowhere")));
    // Starts as an error, so that the final check for idaNone also fails if the thread could not
    // add its session.
    TidaErrorNumber other = idaError;
    // The thread first causes an error of its own and then makes a call that succeeds, so its last
    // error must be cleared again. Without AutoStart the new entry is not opened, so it does not
    // matter whether a driver for stSqLite is registered in this run.
    std::unique_ptr<QThread> t(QThread::create([&] {
        Mgr->SessionOpen(QStringLiteral("nowhere-either"));
        TidaSessionConfig cfg;
        cfg.Name = QStringLiteral("second");
        cfg.DBType = stSqLite;
        cfg.ConnType = ctLocalServer;
        if (Mgr->SessionAdd(cfg))
            other = Mgr->GetLastError().Number;
    }));
    t->start();
    // Waiting for the thread to end makes it safe to read the variable it wrote through the
    // captured reference.
    t->wait();
    EXPECT_EQ(other, idaNone);
    EXPECT_EQ(Mgr->GetLastError().Number, idaSessNotFound);
    // The detail is still this thread's "nowhere", not the other thread's "nowhere-either".
    EXPECT_EQ(Mgr->GetLastError().Info, QStringLiteral("nowhere"));
}

// Adding an entry does not open it, so the add succeeds and the unsupported connection type shows
// up at the first open.
TEST_P(IdaManager, BadConnectionTypeIsTheDriversError)
{
    // Named pipes: no driver carries them (a host over TCP is the engine's
    // database server).
    TidaSessionConfig c = config(QStringLiteral("remote"), SessionType(), ctNamedPipe);
    c.Host = QStringLiteral("server");
    ASSERT_TRUE(Mgr->SessionAdd(c));
    EXPECT_FALSE(Mgr->SessionOpen(QStringLiteral("remote")));
    EXPECT_EQ(Mgr->GetLastError().Number, idaConnTypeNotSupported);
    // The entry stays and a later open tries again.
    EXPECT_TRUE(Mgr->SessionExists(QStringLiteral("remote")));
}

// With AutoStart the add also opens the session, and a failed open takes the entry out again. The
// name is then free, so the same configuration can be added with a supported connection type. The
// count of 2 is "test" plus "auto".
TEST_P(IdaManager, AutoStartFailureIsNotKept)
{
    TidaSessionConfig c = config(QStringLiteral("auto"), SessionType(), ctNamedPipe);
    c.Host = QStringLiteral("server");
    c.AutoStart = true;
    EXPECT_FALSE(Mgr->SessionAdd(c));
    EXPECT_EQ(Mgr->GetLastError().Number, idaConnTypeNotSupported);
    EXPECT_FALSE(Mgr->SessionExists(QStringLiteral("auto")));
    c.ConnType = ctLocalServer;
    EXPECT_TRUE(Mgr->SessionAdd(c));
    EXPECT_EQ(Mgr->GetSessionCount(), 2);
}

TEST_P(IdaManager, MissingDriverLibraryIsNotImplemented)
{
    // A type that no driver of this program serves.
    TidaSessionConfig c = config(QStringLiteral("mysql"), stMySql);
    c.DriverDll = QStringLiteral("/nonexistent/ida_mysql.dll");
    ASSERT_TRUE(Mgr->SessionAdd(c));
    EXPECT_FALSE(Mgr->SessionOpen(QStringLiteral("mysql")));
    EXPECT_EQ(Mgr->GetLastError().Number, idaSessNotImplemented);
    // The library name is worked out from the configuration alone, without an added session. With
    // no DriverDll set it depends on the type, and not every name carries a file extension.
    EXPECT_EQ(TidaManager::DriverLibraryName(config(QStringLiteral("x"), stSqLite)), QStringLiteral("ida_lite"));
    EXPECT_EQ(TidaManager::DriverLibraryName(config(QStringLiteral("x"), stFF1)), QStringLiteral("ida_ff3.dll"));
}

// A driver factory may return a null session without giving any reason. The manager must turn that
// into idaSessNotImplemented both when the add opens the session and when a later SessionOpen
// does.
TEST_P(IdaManager, ADriverThatGivesNoSessionIsAFailure)
{
    // A type no driver of this program serves, registered for the case only.
    TidaSession::Register(stADO, [](IidaManager*, const QString&, TidaConnectionType, const QString&, uint16_t,
                                    const QString&, const QString&, const QString&, const QString&) {
        return IidaSessionPtr();
    });
    // The registration outlives the manager of this test, so the guard removes it even when a
    // failed ASSERT leaves the function early.
    const auto unregister = qScopeGuard([] { TidaSession::Unregister(stADO); });
    TidaSessionConfig c = config(QStringLiteral("silent"), stADO);
    c.AutoStart = true;
    EXPECT_FALSE(Mgr->SessionAdd(c));
    EXPECT_EQ(Mgr->GetLastError().Number, idaSessNotImplemented);
    EXPECT_FALSE(Mgr->SessionExists(QStringLiteral("silent")));
    // Without the automatic start the entry is accepted, and the same failure now comes from
    // SessionOpen.
    c.AutoStart = false;
    ASSERT_TRUE(Mgr->SessionAdd(c));
    EXPECT_FALSE(Mgr->SessionOpen(QStringLiteral("silent")));
    EXPECT_EQ(Mgr->GetLastError().Number, idaSessNotImplemented);
}

// Text values that are empty, such as the host, get no line, while numbers and flags are written
// even when they are 0. The lists are compared whole, so the order of the lines counts too.
TEST_P(IdaManagerAnyDriver, SessionInfoLeavesOutEmptyValues)
{
    QStringList info;
    Mgr->SessionInfo(QStringLiteral("test"), info);
    EXPECT_EQ(info, QStringList({QStringLiteral("NAME=test"), QStringLiteral("TYPE=") + IdaSessionTypeNames[SessionType()],
                                 QStringLiteral("PORT=0"), QStringLiteral("SECURED=0"),
                                 QStringLiteral("AUTOSTART=0")}));
    EXPECT_THROW(Mgr->SessionInfo(QStringLiteral("nowhere"), info), Exception);
}

TEST_P(IdaManager, SessionCloseRemovesTheEntry)
{
    Mgr->SetDefaultSession(QStringLiteral("TEST"));
    // The default session is given back in the spelling it was set with, whereas the search by
    // type returns the name of the entry.
    EXPECT_EQ(Mgr->GetDefaultSession(), QStringLiteral("TEST"));
    EXPECT_EQ(Mgr->SessionFindByType(SessionType()), QStringLiteral("test"));
    // This is why the test stays off the dBase driver, whose own session would be found here.
    EXPECT_TRUE(Mgr->SessionFindByType(stDBF).isEmpty());
    Mgr->SessionClose(QStringLiteral("test"));
    EXPECT_FALSE(Mgr->SessionExists(QStringLiteral("test")));
    Mgr->SessionClose(QStringLiteral("test")); // unknown: nothing
    EXPECT_EQ(Mgr->GetSessionCount(), 0);
}

// A session hands out one shared database object per name, in any case of letters, and drops it
// when its last table closes. The reference count follows open tables, not the pointers that
// callers hold.
TEST_P(IdaManager, DatabasesOpenOnceAndLeaveWithTheirLastTable)
{
    IidaSessionPtr s = Mgr->SessionOpen(QStringLiteral("test"));
    // The counters belong to the concrete classes and not to the interfaces, hence the casts here
    // and below.
    auto* session = dynamic_cast<TidaSession*>(s.get());
    ASSERT_TRUE(session);
    EXPECT_FALSE(s->DatabaseOpen(QStringLiteral("missing")));
    EXPECT_EQ(s->GetLastError().Number, idaDbUnknown);
    IidaDatabasePtr d1 = s->DatabaseOpen(QStringLiteral("DATA"));
    IidaDatabasePtr d2 = s->DatabaseOpen(QStringLiteral("Data"));
    EXPECT_EQ(d1, d2);
    EXPECT_TRUE(s->DatabaseClose(QStringLiteral("data")));
    d1.reset();
    d2.reset();
    IidaTablePtr t1 = OpenPeople();
    IidaTablePtr t2 = OpenPeople();
    ASSERT_TRUE(t1 && t2);
    IidaDatabasePtr db = t1->GetDatabase();
    EXPECT_EQ(session->DatabaseCount(), 1);
    EXPECT_EQ(dynamic_cast<TidaDatabase*>(db.get())->ReferenceCount(), 2);
    t1->Close();
    // If this second close lowered the count again, 2 would fall to 0 and the database would leave
    // while t2 is still open.
    t1->Close(); // a second close does nothing more
    EXPECT_EQ(session->DatabaseCount(), 1);
    t2->Close();
    EXPECT_EQ(session->DatabaseCount(), 0);
    IidaTablePtr t3 = OpenPeople();
    // The variable db still holds the old database, so its address cannot be reused and the
    // different pointer proves that a new object was made.
    EXPECT_NE(t3->GetDatabase(), db);
}

// The open options lack ooCanCreate, so a table that does not exist is an error and is not
// created. The failed open must leave the reference count at 0, or the database would never leave
// its session. The second half asks the same through the manager, which must pass the database's
// error on.
TEST_P(IdaManager, FailedTableOpenKeepsTheCount)
{
    IidaDatabasePtr db = Mgr->SessionOpen(QStringLiteral("test"))->DatabaseOpen(QStringLiteral("data"));
    EXPECT_FALSE(db->TableOpen(QStringLiteral("Nothing"), QString(), {}, {}, {}, {}, nullptr, nullptr));
    EXPECT_EQ(db->GetLastError().Number, idaTblUnknown);
    EXPECT_EQ(dynamic_cast<TidaDatabase*>(db.get())->ReferenceCount(), 0);
    EXPECT_FALSE(Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("Nothing"), QString()));
    EXPECT_EQ(Mgr->GetLastError().Number, idaTblUnknown);
}

TEST_P(IdaManagerAnyDriver, UniqueTableNameHasFourDigits)
{
    IidaDatabasePtr db = Mgr->SessionOpen(QStringLiteral("test"))->DatabaseOpen(QStringLiteral("data"));
    const QString name = db->GetUniqueTableName(QStringLiteral("tmp"), QStringLiteral("_x"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tmp\\d{4}_x$")).match(name).hasMatch()) << name.toStdString();
    EXPECT_FALSE(db->TableExists(name));
}

// People gets a row and a stream before it is created anew under the same name. Neither may
// survive, though the fields and indices are the same as before.
TEST_P(IdaManager, TableNewGivesAnEmptyTableWithoutStreams)
{
    IidaTablePtr t = OpenPeople();
    ASSERT_TRUE(AddPerson(t, 1, QStringLiteral("Alena")));
    QBuffer b;
    b.setData("stream");
    b.open(QIODevice::ReadOnly);
    ASSERT_TRUE(t->TableStreamWrite(QStringLiteral("Extra"), b));
    // The structure is read while the table is still open and then handed to TableNew.
    const TidaFields fields = t->GetFieldList();
    const TidaIndices indices = t->GetIndexList();
    t->Close();
    IidaTablePtr n = Mgr->TableNew(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("People"),
                                   QString(), fields, indices, {}, QString(), {}, nullptr);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->GetRecordCount(), 0);
    QStringList streams;
    n->TableStreamList(streams);
    EXPECT_TRUE(streams.isEmpty());
}

TEST_P(IdaManager, TableDuplicateCopiesEveryRow)
{
    IidaTablePtr t = OpenPeople();
    ASSERT_TRUE(AddPerson(t, 1, QStringLiteral("Alena")));
    ASSERT_TRUE(AddPerson(t, 2, QStringLiteral("Bohumil")));
    ASSERT_TRUE(Mgr->TableDuplicate(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("People"),
                                    QStringLiteral("Copy"), QString(), QString()));
    IidaTablePtr c = Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("Copy"), QString());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetRecordCount(), 2);
    EXPECT_EQ(c->GetFieldList(), t->GetFieldList());
}

// One way of copying the five source rows: with or without a callback, whether the callback
// aborts, and the result and row count expected of the copy.
struct CopyCase
{
    bool withProc;
    bool abortFirst;
    TReadResult result;
    int rows;
};

// Supplies the case part of the test name, so the texts must differ between cases: a run reads,
// for example, Memory_withProc_abortFirst.
void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << (c.withProc ? "withProc" : "plain") << (c.abortFirst ? "_abortFirst" : "");
}

class IdaTableCopy : public IdaCaseFixture<CopyCase>
{
};

TEST_P(IdaTableCopy, CopiesRowsAndStreamsButNotTheEnginesOwn)
{
    IidaTablePtr t = OpenPeople();
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(AddPerson(t, i, QStringLiteral("Člověk %1").arg(i)));
    // "INFO" and "DICT" are the driver's own streams (a driver may refuse to
    // have them written); a copy has its own, never the source's.
    for (const char* name : {"INFO", "dict", "Mine"}) {
        QBuffer b;
        b.setData(QByteArray("content of ") + name);
        b.open(QIODevice::ReadOnly);
        const bool written = t->TableStreamWrite(QString::fromLatin1(name), b);
        if (qstrcmp(name, "Mine") == 0) {
            ASSERT_TRUE(written) << name;
        }
    }
    const CopyCase c = Case();
    int seen = 0;
    // The callback accepts odd values of field 0, the Id, so of 1 to 5 the rows 1, 3 and 5 are
    // copied. When it aborts, it does so at the first row, and abort wins over accept: Id 1 is odd
    // and still does not reach the copy.
    TidaCopyTableProcedure proc = [&](const IidaDataSourcePtr&, const void* rec, void* cookie, bool& abort,
                                      bool& accept, QString&) {
        EXPECT_EQ(cookie, &seen);
        ++seen;
        abort = c.abortFirst;
        accept = t->GetTrueValue(rec, 0).toInt() % 2 == 1;
    };
    const TReadResult r = Mgr->TableCopy(t, QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("Copy"),
                                         QString(), 7, QStringLiteral("app"), false,
                                         c.withProc ? proc : TidaCopyTableProcedure(), &seen);
    EXPECT_EQ(r, c.result);
    // The copy must open even after an abort; it then exists with no rows.
    IidaTablePtr copy = Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("Copy"), QString());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRecordCount(), c.rows);
    EXPECT_EQ(copy->GetTableInfo().Owner, 7u);
    EXPECT_EQ(copy->GetTableInfo().AppName, QStringLiteral("app"));
    QStringList streams;
    copy->TableStreamList(streams);
    // A driver may or may not list its own streams, so both outcomes pass. If one is listed, its
    // content must not be the text written to the source; it is then taken off the list, so that
    // "Mine" alone remains to compare.
    for (const QString& own : {QStringLiteral("INFO"), QStringLiteral("DICT")}) {
        if (!streams.contains(own, Qt::CaseInsensitive))
            continue;
        QBuffer content;
        content.open(QIODevice::ReadWrite);
        ASSERT_TRUE(copy->TableStreamRead(own, content));
        EXPECT_FALSE(content.data().startsWith("content of")) << own.toStdString();
        streams.removeIf([&](const QString& n) { return n.compare(own, Qt::CaseInsensitive) == 0; });
    }
    EXPECT_EQ(streams, QStringList{QStringLiteral("Mine")});
}

INSTANTIATE_TEST_SUITE_P(Cases, IdaTableCopy,
                         testing::Combine(IdaDrivers(),
                                          testing::Values(CopyCase{false, false, lrOK, 5}, CopyCase{true, false, lrOK, 3},
                                                          CopyCase{true, true, lrAbort, 0})),
                         IdaCaseName<CopyCase>);

// The source index on the counter field is both unique and primary; its copy stays primary but is
// no longer unique. The index names its field as "no" while the field is "No", so field names are
// matched without regard to case.
TEST_P(IdaManager, TableCopyDropsUniqueOnAnAutoIncrementKey)
{
    const TidaFields fields = MakeIdaFields({TidaField::Make("No", "", idaAutoInc, 0, fmData, ""),
                                             TidaField::Make("Text", "", idaAnsiString, 10, fmData, "")});
    IidaTablePtr t = Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("Auto"), QString(),
                                    fields, MakeIdaIndices({TidaIndex::Make("ByNo", "no", "", true, true, false, false)}),
                                    {}, {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(t);
    ASSERT_EQ(Mgr->TableCopy(t, QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("AutoCopy"), QString(),
                             0, QString(), false, nullptr, nullptr),
              lrOK);
    IidaTablePtr c = Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("AutoCopy"), QString());
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->GetIndices(0).Unique);
    EXPECT_TRUE(c->GetIndices(0).Primary);
}

// IdaManager and IdaManagerAnyDriver are aliases of one class, but the test macros go by the
// written name, so they form separate suites. The first runs on the two drivers with indices,
// blobs and streams, the second on the dBase driver as well.
INSTANTIATE_TEST_SUITE_P(Drivers, IdaManager, IdaDrivers(), IdaDriverName);
INSTANTIATE_TEST_SUITE_P(Drivers, IdaManagerAnyDriver, IdaAllDrivers(), IdaDriverName);

} // namespace

} // namespace idamanagertest
