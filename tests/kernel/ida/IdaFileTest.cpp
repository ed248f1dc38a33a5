// The application-table base on the embedded engine: opening and attaching,
// the work bracket with its idle close, hooks, record operations and the
// three readers.
#include "NxFixture.h"
#include "kernel/base/Log.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaFile.h"

#include <QFile>
#include <gtest/gtest.h>

#include <ostream>

namespace idafiletest {

namespace {

using namespace nxtest;

// The people of the fixture with a key that the caller sets (a counter field
// would be numbered by the engine instead).
const TidaFields FileFields = [] {
    // The lambda changes a copy, so PeopleFields keeps its own type for field 0.
    TidaFields f = PeopleFields;
    f[0].DataType = idaInt32;
    return f;
}();

// A wrapper that counts its hooks and opens its work bracket to the test.
class TPeopleFile : public TIdaFile
{
public:
    using TIdaFile::TIdaFile;
    using TIdaFile::BeginWork;
    using TIdaFile::EndWork;
    using TIdaFile::Work;
    using TIdaFile::WorkInRange;
    using TIdaFile::OpenedOrNull;
    // Counts the runs of AfterOpen on this object, so a close followed by a reopen shows as 2.
    int Opened = 0;
    int Closing = 0;
    // Shared by the class, because a test of the release has no object left to ask. SetUp puts it
    // back to 0 for each test.
    static inline int ClosingTotal = 0;
    bool FailAfterOpen = false;

protected:
    void AfterOpen() override
    {
        // Counted before the throw, so an open whose hook fails still shows as one run.
        ++Opened;
        if (FailAfterOpen)
            throw EidaException(idaTblMapping);
    }
    void BeforeClose() override
    {
        ++Closing;
        ++ClosingTotal;
    }
};

class IdaFile : public NxFixture
{
protected:
    void SetUp() override
    {
        NxFixture::SetUp();
        // The log goes to a file in the test's own directory, so Log() reads back only what this
        // test caused.
        SetLogFileName(Dir.path() + QStringLiteral("/karbo.log"));
        TPeopleFile::ClosingTotal = 0;
    }
    void TearDown() override
    {
        SetLogFileName(QString());
        NxFixture::TearDown();
    }
    // Opens the table at once and gives null if that fails; the reason goes to the error parameter
    // if the caller passed one.
    std::shared_ptr<TPeopleFile> OpenFile(TidaTableOpenOptions o = {ooCanCreate}, TIdaError* error = nullptr)
    {
        TIdaError e;
        auto f = TIdaFile::Open<TPeopleFile>(Session, QStringLiteral("Data"), QStringLiteral("People"), QString(),
                                             FileFields, PeopleIndices, PeopleInfo(), o, e);
        if (error)
            *error = e;
        return f;
    }
    // Makes the file object without opening the table; the first operation does that. A failure
    // therefore shows only later, through GetOpenResult. The session is a parameter so that a test
    // can pass none.
    std::shared_ptr<TPeopleFile> AttachFile(const IidaSessionPtr& s, TidaTableOpenOptions o = {ooCanCreate})
    {
        return TIdaFile::Attach<TPeopleFile>(s, QStringLiteral("Data"), QStringLiteral("People"), QString(),
                                             FileFields, PeopleIndices, PeopleInfo(), o);
    }
    QString Log() const
    {
        QFile f(LogFileName());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        // The log is stored as ANSI bytes and must be decoded before its Czech texts can be
        // compared.
        QByteArray bytes = f.readAll();
        return AnsiBytesToStr(bytes);
    }
    // A record buffer of the file's layout.
    struct FileRec
    {
        FileRec(const std::shared_ptr<TPeopleFile>& f) : F(f), Bytes(size_t(f->RecordSize()), 0) {}
        // The body runs before the members are destroyed, so F still holds the file and Bytes is
        // still there when RecordNull empties the record.
        ~FileRec() { F->RecordNull(data()); }
        void* data() { return Bytes.data(); }
        std::shared_ptr<TPeopleFile> F;
        std::vector<char> Bytes;
    };
    // Adds the record, or modifies the one that has the same Id. The function returns void because
    // ASSERT_TRUE needs it; a failed assertion leaves this helper alone, and the calling test goes
    // on.
    void Write(const std::shared_ptr<TPeopleFile>& f, int id, const QString& name)
    {
        FileRec r(f);
        IidaDataSourcePtr ds = f->GetDataSource();
        ds->SetValue(r.data(), "Id", id);
        ds->SetValue(r.data(), "Name", name);
        ASSERT_TRUE(f->RecordWrite(r.data())) << f->GetLastErrorStr().toStdString();
    }
    // The names that a reader hands over, in order.
    TRecReadProc Collect(const std::shared_ptr<TPeopleFile>& f, QStringList& names)
    {
        // The returned procedure keeps its own pointer to the data source but refers to the
        // caller's list, so the list must outlive the read. Names are appended, which is why tests
        // clear the list between reads.
        IidaDataSourcePtr ds = f->GetDataSource();
        return [ds, &names](void* rec) { names << ds->GetValue(rec, "Name").toString(); };
    }
    // Gives the Ids 1 to 6 in the order of the array: 3 is Cyril, 4 is Čeněk, 6 is O'Brien. The
    // expected lists and the count of 6 in later tests rest on this.
    void FillPeople(const std::shared_ptr<TPeopleFile>& f)
    {
        const char* names[] = {"Adam", "Bára", "Cyril", "Čeněk", "Dana", "O'Brien"};
        int id = 1;
        for (const char* n : names)
            Write(f, id++, QString::fromUtf8(n));
    }
};

TEST_F(IdaFile, OpenCreatesTheTableAndTheRecordOperationsWork)
{
    TIdaError error;
    auto f = OpenFile({ooCanCreate}, &error);
    ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(error.Number, idaNone);
    EXPECT_TRUE(f->GetTableExists());
    EXPECT_EQ(f->Opened, 1);
    // A file that was opened directly has the interval 0, while an attached one has 10000.
    EXPECT_EQ(f->IdleTimerInterval(), 0);
    EXPECT_EQ(f->GetSessionName(), "Local");
    EXPECT_EQ(f->GetFullName().TableName, "People");
    EXPECT_TRUE(f->GetStateOptions().Contains(soCreated));
    EXPECT_EQ(f->GetTableInfo().AppName, "Karbolinex");

    Write(f, 1, QStringLiteral("Adam"));
    Write(f, 2, QStringLiteral("Bára"));
    Write(f, 1, QStringLiteral("Adéla"));  // the same key modifies
    EXPECT_EQ(f->RecordCount(), 2);

    FileRec r(f);
    IidaDataSourcePtr ds = f->GetDataSource();
    // Only the key is filled in; RecordExists, RecordRead and RecordDelete find the record by it,
    // and the read then supplies the name.
    ds->SetValue(r.data(), "Id", 1);
    EXPECT_TRUE(f->RecordExists(r.data()));
    ASSERT_TRUE(f->RecordRead(r.data()));
    EXPECT_EQ(ds->GetValue(r.data(), "Name").toString(), QString::fromUtf8("Adéla"));
    EXPECT_TRUE(f->RecordDelete(r.data()));
    // The record is gone after the first delete, so the second finds nothing and says so with
    // false.
    EXPECT_FALSE(f->RecordDelete(r.data()));
    EXPECT_FALSE(f->RecordExists(r.data()));
    EXPECT_EQ(f->RecordCount(), 1);

    f->SetAppData(QStringLiteral("Owner"), QStringLiteral("dopravka"));
    EXPECT_EQ(f->GetAppData(QStringLiteral("Owner")), "dopravka");
    EXPECT_TRUE(f->Clear());
    EXPECT_EQ(f->RecordCount(), 0);
    // Every operation above has to end the work it began, or the count would stay above 0 here.
    EXPECT_EQ(f->InWork(), 0);
}

TEST_F(IdaFile, OpenReportsAFailureThroughItsErrorAndNoObject)
{
    TIdaError error;
    // The empty options lack ooCanCreate, so the missing table is refused and not created.
    EXPECT_FALSE(OpenFile({}, &error));
    EXPECT_EQ(error.Number, idaTblUnknown);
}

TEST_F(IdaFile, AnExceptionOfAfterOpenBecomesTheOpenError)
{
    // This file is a temporary that creates the table and is released at the end of the statement.
    // The attached file below may not create, so it needs the table to be there.
    ASSERT_TRUE(OpenFile());
    auto f = AttachFile(Session, {});
    // Must be set before the first operation, for that is when an attached file opens its table
    // and runs the hook.
    f->FailAfterOpen = true;
    EXPECT_EQ(f->RecordCount(), 0);  // the table stays open: the count is real
    EXPECT_EQ(f->GetOpenResult().Number, idaTblMapping);
    EXPECT_EQ(f->Opened, 1);
}

TEST_F(IdaFile, AnAttachedFileOfAMissingTableCreatesItAtTheFirstOperation)
{
    auto f = AttachFile(Session);
    // Attaching looks whether the table exists but neither creates nor opens it.
    EXPECT_FALSE(f->GetTableExists());
    EXPECT_EQ(f->Opened, 0);
    EXPECT_EQ(f->IdleTimerInterval(), 10000);
    Write(f, 1, QStringLiteral("Adam"));
    EXPECT_EQ(f->Opened, 1);
    EXPECT_EQ(f->RecordCount(), 1);
    EXPECT_FALSE(f->GetTableExists());  // the value of the attach time
    // Asked of the database itself, because the file keeps answering with what it saw when it was
    // attached.
    EXPECT_TRUE(Session->DatabaseOpen(QStringLiteral("Data"))->TableExists(QStringLiteral("People")));
}

TEST_F(IdaFile, WithoutASessionEveryOperationAnswersAsOnAClosedTable)
{
    // Each answer below is the neutral one of its type: 0, false, null or an empty string. The
    // cause is found in the open result and in the last error, which both carry idaSessNotFound.
    auto f = AttachFile(nullptr);
    EXPECT_FALSE(f->GetTableExists());
    EXPECT_EQ(f->GetSessionName(), QString());
    EXPECT_EQ(f->RecordCount(), 0);
    EXPECT_EQ(f->RecordSize(), 0);
    EXPECT_FALSE(f->Clear());
    EXPECT_EQ(f->GetDataSource(), nullptr);
    EXPECT_EQ(f->GetAppData(QStringLiteral("x")), QString());
    EXPECT_EQ(f->GetTableInfo().AppName, QString());
    EXPECT_EQ(f->GetOpenResult().Number, idaSessNotFound);
    EXPECT_EQ(f->GetLastError().Number, idaSessNotFound);
    EXPECT_EQ(f->GetLastErrorStr(), IdaErrorToStr(TIdaError(idaSessNotFound)));
    // The readers must give lrError here; lrOK with no records would look like an empty table.
    EXPECT_EQ(f->ReadRecords(pmNone, QString(), QString(), false, rdForward, [](void*) {}), lrError);
    EXPECT_EQ(f->ReadRecordsFields(pmNone, QString(), QString(), {0}, rdForward, [](void*) {}), lrError);
    EXPECT_EQ(f->ReadRecordsSql(QString(), 0, 0, [](void*) {}), lrError);
    EXPECT_EQ(f->FindText(QStringLiteral("a"), {}, 5, false, [](void*) {}), lrError);
    EXPECT_TRUE(Log().contains(QStringLiteral("TidaFile.Open_Internal (Data->People; session is nil)")));
}

// What the tables' own Opens give back: the file only when its table is
// open; else nothing, with the open's result or the fallback as the error.
enum class TOpenedState { Opened, NoFile, NotYetOpened, OpenFailed };

struct OpenedCase
{
    const char* Name;
    TOpenedState State;
    // Handed to OpenedOrNull as the error to report when the file is not open and its open gave no
    // error of its own.
    TidaErrorNumber Fallback;
    bool Kept;
    // The value that the error variable must hold afterwards; it starts as idaTblOpened in every
    // case.
    TidaErrorNumber Error;
};
void PrintTo(const OpenedCase& c, std::ostream* os) { *os << c.Name; }

class IdaFileOpenedOrNull : public IdaFile, public testing::WithParamInterface<OpenedCase>
{
};

TEST_P(IdaFileOpenedOrNull, KeepsOnlyAFileWhoseTableIsOpen)
{
    const OpenedCase& c = GetParam();
    std::shared_ptr<TPeopleFile> file;
    switch (c.State) {
    case TOpenedState::Opened:
        file = OpenFile();
        ASSERT_TRUE(file);
        break;
    case TOpenedState::NoFile:
        break;
    case TOpenedState::NotYetOpened:
        // Nothing has touched the file yet, so its open result still holds no error.
        file = AttachFile(Session);
        break;
    case TOpenedState::OpenFailed:
        file = AttachFile(Session, {});
        // The call forces the open, which fails because the table is missing and may not be
        // created. Without it the state would be the same as NotYetOpened.
        EXPECT_EQ(file->RecordCount(), 0);
        break;
    }
    // An error the caller set stays where the file is kept or none came.
    TIdaError error(idaTblOpened);
    // The error is both input and output: it starts with a value that none of the opens here
    // gives, so a change made by OpenedOrNull can be told from one left alone.
    const std::shared_ptr<TPeopleFile> kept = TPeopleFile::OpenedOrNull(file, error, c.Fallback);
    EXPECT_EQ(kept != nullptr, c.Kept);
    if (kept) {
        EXPECT_EQ(kept, file);
    }
    EXPECT_EQ(error.Number, c.Error);
}

// With NotYetOpened the fallback replaces the caller's error, even when it is idaNone; a null file
// can thus come with no error. With OpenFailed the open's own idaTblUnknown goes before the
// fallback idaNotImplemented.
INSTANTIATE_TEST_SUITE_P(
    , IdaFileOpenedOrNull,
    testing::Values(OpenedCase{"Opened", TOpenedState::Opened, idaNotImplemented, true, idaTblOpened},
                    OpenedCase{"NoFile", TOpenedState::NoFile, idaNotImplemented, false, idaTblOpened},
                    OpenedCase{"NotYetOpenedFallback", TOpenedState::NotYetOpened, idaNotImplemented, false,
                               idaNotImplemented},
                    OpenedCase{"NotYetOpenedNoFallback", TOpenedState::NotYetOpened, idaNone, false, idaNone},
                    OpenedCase{"OpenFailedKeepsItsError", TOpenedState::OpenFailed, idaNotImplemented, false,
                               idaTblUnknown}),
    [](const testing::TestParamInfo<OpenedCase>& i) { return std::string(i.param.Name); });

TEST_F(IdaFile, AFailedOpenIsNotTriedAgain)
{
    auto f = AttachFile(Session, {});  // no ooCanCreate, and no table yet
    EXPECT_EQ(f->RecordCount(), 0);
    EXPECT_EQ(f->GetOpenResult().Number, idaTblUnknown);
    // A second attempt would succeed from here on, so the 0 below shows that the file remembers
    // its failed open and does not try again.
    ASSERT_TRUE(OpenFile());  // the table exists now
    EXPECT_EQ(f->RecordCount(), 0);
    EXPECT_EQ(f->Opened, 0);
    EXPECT_EQ(f->GetOpenResult().Number, idaTblUnknown);
}

TEST_F(IdaFile, TheIdleCloseWaitsForTheLastEndWork)
{
    auto f = AttachFile(Session);
    f->BeginWork();
    f->BeginWork();
    EXPECT_EQ(f->InWork(), 2);
    f->EndWork();
    // One of the two brackets is still open, and the timer may start only when the count falls to
    // 0.
    EXPECT_FALSE(f->IdleTimerActive());
    // A tick during work keeps the table and says so.
    f->OnTimerIntervalElapsed();
    EXPECT_EQ(f->Closing, 0);
    EXPECT_TRUE(Log().contains(QStringLiteral("TidaFile.OnTimerIntervalElapsed: FInWork > 0 in table People")));
    f->EndWork();
    EXPECT_TRUE(f->IdleTimerActive());
    EXPECT_EQ(f->InWork(), 0);

    // The tick is called by hand, so the test need not wait for the interval to pass. With the
    // count at 0 it closes the table.
    f->OnTimerIntervalElapsed();  // the pause is over
    EXPECT_EQ(f->Closing, 1);
    EXPECT_EQ(f->GetDataSource() != nullptr, true);  // the next operation reopens
    EXPECT_EQ(f->Opened, 2);

    // An EndWork too many changes nothing but the log.
    f->EndWork();
    // The count stops at 0. If it went to -1, the next BeginWork would bring it only to 0, and the
    // table could be closed during that work.
    EXPECT_EQ(f->InWork(), 0);
    EXPECT_TRUE(Log().contains(QStringLiteral("TidaFile.EndWork: FInWork <= 0 in table People")));
}

TEST_F(IdaFile, AWorkScopeHoldsTheTableUntilItEndsAndRunsItsActionFirst)
{
    auto f = AttachFile(Session);
    {
        // The scope lasts as long as this variable. A result that is not kept in a name would be
        // destroyed at once and end the work on the same line.
        const auto work = f->Work();
        EXPECT_EQ(f->InWork(), 1);
        EXPECT_EQ(f->Opened, 1);  // the first bracket opens an attached table
        {
            // The -1 stands for "not run yet", since the count seen by the action can never be
            // negative.
            int inWorkAtAction = -1;
            const auto inner = f->Work([&] { inWorkAtAction = f->InWork(); });
            EXPECT_EQ(f->InWork(), 2);
            f->OnTimerIntervalElapsed();  // a tick during work keeps the table
            EXPECT_EQ(f->Closing, 0);
            EXPECT_EQ(inWorkAtAction, -1);
        }
        // The inner scope gave back only its own share; the outer one still holds the table, so
        // the timer stays off.
        EXPECT_EQ(f->InWork(), 1);
        EXPECT_FALSE(f->IdleTimerActive());
    }
    EXPECT_EQ(f->InWork(), 0);
    EXPECT_TRUE(f->IdleTimerActive());

    // The action runs once, before the bracket closes.
    int calls = 0;
    int inWorkAtAction = -1;
    {
        const auto work = f->Work([&] {
            ++calls;
            inWorkAtAction = f->InWork();
        });
    }
    EXPECT_EQ(calls, 1);
    // The action sees 1 and not 0, so it runs while the scope still holds the table and may use
    // it.
    EXPECT_EQ(inWorkAtAction, 1);
    EXPECT_EQ(f->InWork(), 0);
}

TEST_F(IdaFile, ARangedWorkScopeLeavesTheWholeTableBehind)
{
    auto f = OpenFile();
    ASSERT_TRUE(f);
    FillPeople(f);
    IidaDataSourcePtr ds = f->GetDataSource();
    {
        const auto work = f->WorkInRange();
        // ById is made active first because the range values are then read as Ids. From 2 to 4
        // with both ends included gives the Ids 2, 3 and 4, hence the count of 3.
        ds->SetActiveIndex(QStringLiteral("ById"));
        ASSERT_TRUE(ds->RangeApplyF({2}, {4}));
        EXPECT_EQ(ds->GetRecordCount(), 3);
    }
    EXPECT_EQ(f->InWork(), 0);
    // The end of the scope has taken the range off, and the data source counts all six again.
    // Without that, later users of the same data source would see only the three.
    EXPECT_EQ(ds->GetRecordCount(), 6);
    EXPECT_EQ(f->RecordCount(), 6);
}

TEST_F(IdaFile, CloseRunsBeforeCloseAndTheNextOperationReopens)
{
    auto f = OpenFile();
    ASSERT_TRUE(f);
    // An explicit close does not end the life of the file object; it can be used again and opens
    // the table anew when needed.
    f->Close();
    EXPECT_EQ(f->Closing, 1);
    f->Close();
    EXPECT_EQ(f->Closing, 1);  // nothing open, nothing to close
    Write(f, 1, QStringLiteral("Adam"));
    EXPECT_EQ(f->Opened, 2);
    EXPECT_EQ(f->RecordCount(), 1);
}

TEST_F(IdaFile, ReleasingAnOpenFileClosesTheTableAndNotesIt)
{
    {
        // The block holds the only pointer to the file, so its end releases the object while the
        // table is still open.
        auto f = OpenFile();
        ASSERT_TRUE(f);
    }
    // The hook that counts is the one of TPeopleFile, so the table has to be closed while the
    // object is still whole. From the destructor of the base class a virtual call would no longer
    // reach it.
    EXPECT_EQ(TPeopleFile::ClosingTotal, 1);
    EXPECT_TRUE(Log().contains(QString::fromUtf8("INF: TidaFile.Destroy: Uvolnění neuzavřené tabulky Data->People")))
        << Log().toStdString();
    // The table is free again: it can be opened exclusively.
    EXPECT_TRUE(OpenFile({ooExclusive}));
}

TEST_F(IdaFile, ReadRecordsDeliversEveryRecordInBothDirections)
{
    auto f = OpenFile();
    FillPeople(f);
    QStringList names;
    EXPECT_EQ(f->ReadRecords(pmNone, QString(), QString(), false, rdForward, Collect(f, names)), lrOK);
    EXPECT_EQ(names.size(), 6);
    EXPECT_EQ(names.first(), "Adam");
    names.clear();
    EXPECT_EQ(f->ReadRecords(pmNone, QString(), QString(), false, rdBackward, Collect(f, names)), lrOK);
    // Backward starts at the highest Id, 6, which is O'Brien.
    EXPECT_EQ(names.first(), "O'Brien");
    EXPECT_EQ(names.size(), 6);
    // Neither read may leave another index active, as the next user of the data source would get
    // another order.
    EXPECT_EQ(f->GetDataSource()->GetActiveIndex(), "ById");
}

TEST_F(IdaFile, ReadRecordsRemovesItsFilterAfterAnEndAnAbortAndAnError)
{
    auto f = OpenFile();
    FillPeople(f);
    IidaDataSourcePtr ds = f->GetDataSource();
    QStringList names;
    // Of the Ids 1 to 6 the filter lets through 5 and 6.
    EXPECT_EQ(f->ReadRecords(pmNone, QString(), QStringLiteral("Id > 4"), false, rdForward, Collect(f, names)), lrOK);
    EXPECT_EQ(names, (QStringList{"Dana", "O'Brien"}));
    EXPECT_EQ(ds->GetFilterCount(), 0);

    int seen = 0;
    EXPECT_EQ(f->ReadRecords(pmProgress, QStringLiteral("Čtení"), QStringLiteral("Id > 1"), false, rdForward,
                             [&](void*) {
                                 // The interrupt comes while the second record is handled. The
                                 // filter admits five records, Ids 2 to 6, so a count of 2 shows
                                 // that the read stopped there and delivered no more.
                                 if (++seen == 2)
                                     ProgressInterrupt();
                             }),
              lrAbort);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(ds->GetFilterCount(), 0);
    // An aborted read must also take down the progress it put up, or the depth would stay above 0.
    EXPECT_EQ(ProgressDepth(), 0);

    // The exception comes from the caller's own procedure. It must not leave ReadRecords: it is
    // turned into lrError, and its text is logged with the name of the table.
    EXPECT_EQ(f->ReadRecords(pmNone, QString(), QStringLiteral("Id > 1"), false, rdForward,
                             [](void*) { throw Exception(QStringLiteral("stop here")); }),
              lrError);
    EXPECT_EQ(ds->GetFilterCount(), 0);
    EXPECT_TRUE(Log().contains(QStringLiteral("TidaDataSource.ReadRecords: stop here (Data->People)")));
    EXPECT_EQ(f->InWork(), 0);
}

TEST_F(IdaFile, ReadRecordsOfNoSourceIsAnError)
{
    // The static form takes the data source directly, and null is answered with lrError and not
    // with a crash.
    EXPECT_EQ(TIdaFile::ReadRecords(pmNone, QString(), nullptr, QString(), false, rdForward, [](void*) {}), lrError);
}

// A read of some fields hands on records holding those fields alone, each
// other field empty as after RecordNull, with the filter and the direction of
// a whole read; the filter goes when the read ends. Blobs and memos are
// never read.
struct FieldsReadCase
{
    // Also serves as the name of the generated test, so it must be unique and made of letters,
    // digits or underscores.
    const char* Name;
    QStringList Fields;
    const char* Filter;
    TidaTableReadingDirection Direction;
    QStringList Records; // Id|Name|Born|Code|Note as read
};

void PrintTo(const FieldsReadCase& c, std::ostream* os) { *os << c.Name; }

class IdaFileFieldsRead : public IdaFile, public testing::WithParamInterface<FieldsReadCase>
{
};

TEST_P(IdaFileFieldsRead, ReadsTheNamedFieldsAlone)
{
    const FieldsReadCase& c = GetParam();
    auto f = OpenFile();
    ASSERT_TRUE(f);
    IidaDataSourcePtr ds = f->GetDataSource();
    const char* names[] = {"Adam", "Bára", "Cyril", "Dana"};
    // Each value is built from the Id, so a value in the wrong record or field shows at once:
    // record 3 has Born 40003, Code K3 and Note "pozn. 3".
    for (int id = 1; id <= 4; ++id) {
        FileRec r(f);
        ds->SetValue(r.data(), "Id", id);
        ds->SetValue(r.data(), "Name", QString::fromUtf8(names[id - 1]));
        ds->SetValue(r.data(), "Born", 40000.0 + id);
        ds->SetValue(r.data(), "Code", QStringLiteral("K%1").arg(id));
        ds->SetValue(r.data(), "Note", QStringLiteral("pozn. %1").arg(id));
        ASSERT_TRUE(f->RecordWrite(r.data())) << f->GetLastErrorStr().toStdString();
    }
    QList<int> fields;
    // ReadRecordsFields takes positions, so the names of the case are looked up first.
    for (const QString& n : c.Fields)
        fields << ds->FieldIndex(n);
    QStringList records;
    const TReadResult read =
        f->ReadRecordsFields(pmNone, QString(), QString::fromUtf8(c.Filter), fields, c.Direction, [&](void* rec) {
            QStringList values;
            // All five fields are printed whatever the case asked for; this is how a field that
            // should have stayed empty is caught.
            for (const char* n : {"Id", "Name", "Born", "Code", "Note"})
                values << ds->GetValue(rec, n).toString();
            records << values.join(u'|');
        });
    EXPECT_EQ(read, lrOK);
    EXPECT_EQ(records, c.Records);
    EXPECT_EQ(ds->GetFilterCount(), 0);
    EXPECT_EQ(ds->GetActiveIndex(), "ById");
    EXPECT_EQ(f->InWork(), 0);
}

// An empty number or date prints as 0 and an empty text as nothing. Reading Name alone from record
// 1 therefore gives "0|Adam|0||", and Id with Code from record 3 gives "3||0|K3|". In MemoLeftOut
// the field Note is asked for and still comes back empty.
INSTANTIATE_TEST_SUITE_P(
    , IdaFileFieldsRead,
    testing::Values(
        FieldsReadCase{"NameAlone", {"Name"}, "", rdForward,
                       {"0|Adam|0||", QString::fromUtf8("0|Bára|0||"), "0|Cyril|0||", "0|Dana|0||"}},
        FieldsReadCase{"KeyAndCodeFiltered", {"Id", "Code"}, "Id > 2", rdForward, {"3||0|K3|", "4||0|K4|"}},
        FieldsReadCase{"DateAndCodeBackward", {"Born", "Code"}, "", rdBackward,
                       {"0||40004|K4|", "0||40003|K3|", "0||40002|K2|", "0||40001|K1|"}},
        // A memo is read with the blobs, which this read leaves out.
        FieldsReadCase{"MemoLeftOut", {"Id", "Note"}, "Id = 2", rdForward, {"2||0||"}}),
    [](const testing::TestParamInfo<FieldsReadCase>& i) { return std::string(i.param.Name); });

TEST_F(IdaFile, ReadRecordsSqlStatementText)
{
    struct Case
    {
        const char* Condition;
        int Limit;
        const char* Sql;
    };
    // A limit of 0 or less adds no TOP, which leaves two spaces after SELECT. A bare condition
    // gets WHERE put before it. One that already holds the word, in any case and also after a
    // JOIN, is taken over unchanged.
    const Case cases[] = {
        {"", 0, "SELECT  Source.* FROM \"People\" AS Source "},
        {"", 10, "SELECT TOP 10 Source.* FROM \"People\" AS Source "},
        {"Id > 3", 0, "SELECT  Source.* FROM \"People\" AS Source WHERE Id > 3"},
        {"where Id > 3", -1, "SELECT  Source.* FROM \"People\" AS Source where Id > 3"},
        {"JOIN x ON 1=1 WhErE Id > 3", 2, "SELECT TOP 2 Source.* FROM \"People\" AS Source JOIN x ON 1=1 WhErE Id > 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TIdaFile::ReadRecordsSqlText(QStringLiteral("People"), QString::fromUtf8(c.Condition), c.Limit),
                  QString::fromUtf8(c.Sql));
    // A table name cannot close its quotes.
    EXPECT_EQ(TIdaFile::ReadRecordsSqlText(QStringLiteral("a\"b"), QString(), 0),
              "SELECT  Source.* FROM \"a\"\"b\" AS Source ");
}

TEST_F(IdaFile, ReadRecordsSqlRunsTheConditionOnTheTable)
{
    auto f = OpenFile();
    FillPeople(f);
    QStringList names;
    // The condition follows WHERE in the statement, so it may go on with ORDER BY, and it names
    // the table by its alias Source.
    EXPECT_EQ(f->ReadRecordsSql(QStringLiteral("Source.Id >= 3 ORDER BY Source.Id"), 0, 0, Collect(f, names)), lrOK);
    EXPECT_EQ(names, (QStringList{"Cyril", QString::fromUtf8("Čeněk"), "Dana", "O'Brien"}));
    names.clear();
    // The limit works on the ordered result: of the Ids 3 to 6 the first two remain, Cyril and
    // Čeněk.
    EXPECT_EQ(f->ReadRecordsSql(QStringLiteral("WHERE Source.Id >= 3 ORDER BY Source.Id"), 2, 0, Collect(f, names)),
              lrOK);
    EXPECT_EQ(names, (QStringList{"Cyril", QString::fromUtf8("Čeněk")}));
    names.clear();
    EXPECT_EQ(f->ReadRecordsSql(QString(), 0, 0, Collect(f, names)), lrOK);
    EXPECT_EQ(names.size(), 6);
    // The statement cannot be run, and the reader reports that by its result; the work count below
    // must be back at 0 all the same.
    EXPECT_EQ(f->ReadRecordsSql(QStringLiteral("Nonsense >"), 0, 0, Collect(f, names)), lrError);
    EXPECT_EQ(f->InWork(), 0);
}

TEST_F(IdaFile, FindTextSearchesEachMarkedColumn)
{
    auto f = OpenFile();
    FillPeople(f);
    // The link names the index to search through; an empty one makes the search go without an
    // index. Several cases below come in both forms, as both ways must find the same records.
    auto wizard = [](const char* name, TWizardFind find, const char* link) {
        TWizardField w;
        w.Name = QString::fromUtf8(name);
        w.Find = find;
        w.LinkIndex = QString::fromUtf8(link);
        return w;
    };
    struct Case
    {
        const char* Text;
        TWizardFields Wizards;
        int MaxCount;
        QStringList Found;
    };
    // A text that is no plain number, such as "$3" or "abc", finds nothing in a number column and
    // is no error. With the text "a" three names match, Adam, Bára and Dana, and a maximum of 2
    // cuts off the last.
    const Case cases[] = {
        {"3", {wizard("Id", wfEqualNumber, "ById")}, 10, {"Cyril"}},
        {"3", {wizard("Id", wfEqualNumber, "")}, 10, {"Cyril"}},
        {"$3", {wizard("Id", wfEqualNumber, "ById")}, 10, {}},
        {"abc", {wizard("Id", wfEqualNumber, ""), wizard("Name", wfNone, "")}, 10, {}},
        {"c", {wizard("Name", wfStartText, "ByName")}, 10, {"Cyril"}},  // "Čeněk" does not begin with "c"
        {"c", {wizard("Name", wfStartText, "")}, 10, {"Cyril"}},
        {"dana", {wizard("Name", wfEqualText, "")}, 10, {"Dana"}},
        {"Dana", {wizard("Name", wfEqualText, "ByName")}, 10, {"Dana"}},
        {"a", {wizard("Name", wfContainText, "ByName")}, 10, {"Adam", QString::fromUtf8("Bára"), "Dana"}},
        {"a", {wizard("Name", wfContainText, "")}, 2, {"Adam", QString::fromUtf8("Bára")}},
        // A hit in two columns comes once per column.
        {"1", {wizard("Id", wfEqualNumber, "ById"), wizard("Id", wfEqualNumber, "")}, 10, {"Adam", "Adam"}},
        // What the user typed stays a value.
        {"O'Brien", {wizard("Name", wfEqualText, "")}, 10, {"O'Brien"}},
        {"' or 1=1 --", {wizard("Name", wfContainText, "")}, 10, {}},
        {"x", {}, 10, {}},
    };
    // All cases run on one open file, so a filter or range left by one search would spoil the
    // next; the two counts at the end of the loop check for that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        QStringList names;
        EXPECT_EQ(f->FindText(QString::fromUtf8(c.Text), c.Wizards, c.MaxCount, false, Collect(f, names)), lrOK);
        EXPECT_EQ(names, c.Found);
        IidaDataSourcePtr ds = f->GetDataSource();
        EXPECT_EQ(ds->GetFilterCount(), 0);
        EXPECT_EQ(ds->GetRecordCount(), 6);  // no range left behind
    }
}

// The text searched for is a text, not a pattern: its "%" and "_" match
// only themselves, whichever way the column is searched.
struct WildcardSearch
{
    const char* Name;
    const char* Text;
    TWizardFind Find;
    QStringList Found;
};
void PrintTo(const WildcardSearch& c, std::ostream* os) { *os << c.Name; }

class IdaFileWildcardSearch : public IdaFile, public testing::WithParamInterface<WildcardSearch>
{
};

TEST_P(IdaFileWildcardSearch, FindsOnlyWhatHoldsTheCharacters)
{
    const WildcardSearch& c = GetParam();
    auto f = OpenFile();
    FillPeople(f);
    // The last four names are chosen against each other: "a_b" taken as a pattern would also match
    // "axb", and "100%" would match anything that begins with 100.
    Write(f, 7, QStringLiteral("100%"));
    Write(f, 8, QStringLiteral("a_b"));
    Write(f, 9, QStringLiteral("axb"));
    Write(f, 10, QStringLiteral("x\\y"));
    // LinkIndex stays empty, so these searches use no index.
    TWizardField w;
    w.Name = QStringLiteral("Name");
    w.Find = c.Find;
    QStringList names;
    EXPECT_EQ(f->FindText(QString::fromUtf8(c.Text), {w}, 20, false, Collect(f, names)), lrOK);
    // The test asks which records are found and not in what order. The sort goes by character
    // codes, so capitals come before small letters, as in "O'Brien" before "a_b".
    names.sort();
    EXPECT_EQ(names, c.Found);
    EXPECT_EQ(f->GetDataSource()->GetFilterCount(), 0);
}

// As a pattern, "%" would match all ten records; as a text it equals none and is contained only in
// "100%". Case does not matter: "b" is found in Bára and O'Brien as well as in "a_b" and "axb".
INSTANTIATE_TEST_SUITE_P(
    , IdaFileWildcardSearch,
    testing::Values(WildcardSearch{"EqualPercent", "%", wfEqualText, {}},
                    WildcardSearch{"EqualUnderscore", "_", wfEqualText, {}},
                    WildcardSearch{"EqualWithPercent", "100%", wfEqualText, {"100%"}},
                    WildcardSearch{"EqualWithUnderscore", "a_b", wfEqualText, {"a_b"}},
                    WildcardSearch{"EqualIgnoresCase", "A_B", wfEqualText, {"a_b"}},
                    WildcardSearch{"EqualWithBackslash", "x\\y", wfEqualText, {"x\\y"}},
                    WildcardSearch{"StartPercent", "%", wfStartText, {}},
                    WildcardSearch{"StartWithPercent", "100%", wfStartText, {"100%"}},
                    WildcardSearch{"StartUnderscore", "_", wfStartText, {}},
                    WildcardSearch{"ContainPercent", "%", wfContainText, {"100%"}},
                    WildcardSearch{"ContainUnderscore", "_", wfContainText, {"a_b"}},
                    WildcardSearch{"ContainBackslash", "\\", wfContainText, {"x\\y"}},
                    WildcardSearch{"ContainPlain", "b", wfContainText, {QString::fromUtf8("Bára"), "O'Brien", "a_b", "axb"}}),
    [](const testing::TestParamInfo<WildcardSearch>& i) { return std::string(i.param.Name); });

// A beginning searched through an index finds every text that starts with
// it, also where the index's Czech order splits them or they go on with a
// character sorting after "Ž".
TEST_F(IdaFile, FindTextByBeginningFindsWhatTheIndexOrderSplits)
{
    auto f = OpenFile();
    FillPeople(f);
    // Czech sorts "Ch" as a letter of its own after H, so in the index Chrudim stands apart from
    // Cyril. A single range of names from C onward up to the next letter would miss it.
    Write(f, 7, QStringLiteral("Chrudim"));
    Write(f, 8, QString::fromUtf8("CŽŽŽŽ"));
    Write(f, 9, QString::fromUtf8("Cи"));
    TWizardField w;
    w.Name = QStringLiteral("Name");
    w.Find = wfStartText;
    // The same four names must come with the index and without it, so the index can change the way
    // of the search but not its result.
    for (const char* link : {"ByName", ""}) {
        SCOPED_TRACE(link);
        w.LinkIndex = QString::fromUtf8(link);
        QStringList names;
        EXPECT_EQ(f->FindText(QStringLiteral("c"), {w}, 10, false, Collect(f, names)), lrOK);
        // Sorted by character codes, which puts Ž before the Cyrillic letter and makes the
        // expected list independent of the index's order.
        names.sort();
        EXPECT_EQ(names, (QStringList{"Chrudim", "Cyril", QString::fromUtf8("CŽŽŽŽ"), QString::fromUtf8("Cи")}));
    }
}

using namespace std::literals;

// A search whose filter or range the table refuses has no hits to report:
// it fails, and the table keeps neither filter nor range.
struct RefusedSearch
{
    const char* Name;
    // A view carries its length, so a NUL inside the text is kept. A plain character pointer would
    // end at it and "a\0b" would arrive as "a".
    std::u16string_view Text;
    const char* Column;
    TWizardFind Find;
    const char* Link;
};
void PrintTo(const RefusedSearch& c, std::ostream* os) { *os << c.Name; }

class IdaFileRefusedSearch : public IdaFile, public testing::WithParamInterface<RefusedSearch>
{
};

TEST_P(IdaFileRefusedSearch, FailsAndLeavesTheTableAsItWas)
{
    const RefusedSearch& c = GetParam();
    auto f = OpenFile();
    FillPeople(f);
    TWizardField w;
    w.Name = QString::fromUtf8(c.Column);
    w.Find = c.Find;
    w.LinkIndex = QString::fromUtf8(c.Link);
    int hits = 0;
    // The text is converted with its explicit size for the same reason, so all three characters of
    // "a\0b" reach FindText.
    EXPECT_EQ(f->FindText(QString::fromUtf16(c.Text.data(), qsizetype(c.Text.size())), {w}, 10, false, [&](void*) { ++hits; }), lrError);
    EXPECT_EQ(hits, 0);
    IidaDataSourcePtr ds = f->GetDataSource();
    // The refusal must leave no half-made state: no filter remains, and all six records can still
    // be counted.
    EXPECT_EQ(ds->GetFilterCount(), 0);
    EXPECT_EQ(ds->GetRecordCount(), 6);
}

INSTANTIATE_TEST_SUITE_P(, IdaFileRefusedSearch,
                         testing::Values(RefusedSearch{"NulInText", u"a\0b"sv, "Name", wfContainText, ""},
                                         RefusedSearch{"NoSuchColumn", u"a"sv, "Nope", wfContainText, ""},
                                         RefusedSearch{"NoSuchNumberColumn", u"3"sv, "Nope", wfEqualNumber, ""}),
                         [](const testing::TestParamInfo<RefusedSearch>& i) { return std::string(i.param.Name); });

TEST_F(IdaFile, ReadRecordsFailsWhenItsFilterIsRefused)
{
    auto f = OpenFile();
    FillPeople(f);
    QStringList names;
    // The filter names a column that the table lacks. Going on without it would deliver all six
    // records as if they matched, so the read must end before the first one.
    EXPECT_EQ(f->ReadRecords(pmNone, QString(), QStringLiteral("Nope = 1"), false, rdForward, Collect(f, names)),
              lrError);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(f->GetDataSource()->GetFilterCount(), 0);
}

TEST_F(IdaFile, AFailingFindTextKeepsTheTableClosedForGood)
{
    auto f = OpenFile();
    FillPeople(f);
    TWizardField w;
    w.Name = QStringLiteral("Name");
    w.Find = wfEqualText;
    w.LinkIndex = QStringLiteral("NoSuchIndex");
    // A missing index is a graver failure than a refused filter: it also becomes the open result
    // of the file, as idaError.
    EXPECT_EQ(f->FindText(QStringLiteral("A"), {w}, 5, false, [](void*) {}), lrError);
    EXPECT_EQ(f->GetOpenResult().Number, idaError);
    EXPECT_EQ(f->RecordCount(), 6);  // still open until closed
    // The close makes the stored error count. The next operation would normally open the table
    // again, but the failed open result stops it, so the count is 0 and AfterOpen has run only
    // once.
    f->Close();
    EXPECT_EQ(f->RecordCount(), 0);
    EXPECT_EQ(f->Opened, 1);
}

} // namespace

} // namespace idafiletest
