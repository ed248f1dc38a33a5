// Synchronisation requests and server messages of the client against a
// scripted server: request bytes written out by hand, replies parsed, the
// one-second cache of project states on a pinned clock, the decisions built
// on the project state, and the message poll.
#include "AscScript.h"

#include "kernel/base/DateTime.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace ascsynctest {

using namespace ascscript;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, and adjacent literals are joined
// by the language, so the callers can cut the bytes into fields: "02000000" "4442" is a
// little-endian length of 2 followed by "DB".
QByteArray Hex(const char* Text)
{
    return QByteArray::fromHex(Text);
}

// A project of two tables ("A": access and check; "B" with password "p":
// access, whole documents and archive), three online pairs and statistics.
const char* const cProjectReply =
    "01" "02000000" "6f6b" "01"
    "02000000"
    "01000000" "4100" "00000000" "01" "01" "00" "00"
    "01000000" "4200" "01000000" "7000" "01" "00" "01" "01"
    "03000000" "00000000" "63000000" "05000000" "07000000" "00000000" "64000000"
    "01000000" "02000000" "03000000" "04000000" "05000000" "06000000" "07000000"
    "0800000000000000" "0900000000000000"
    "000000000000f83f" "0000000000000040" "000000008025e640";

// Two archived changes.
const char* const cHistory =
    "02000000"
    "01000000" "47" "05000000" "000000000000f83f" "0a000000" "0b000000" "0c000000" "0d000000" "01"
    "00000000" "04000000" "3c722f3e"
    "01000000" "48" "06000000" "0000000000000040" "14000000" "15000000" "16000000" "17000000" "03"
    "01000000" "6f" "01000000" "6e";

class AscSync : public testing::Test
{
protected:
    // World is a member, so it is built before this runs and destroyed after TearDown; the clock
    // is pinned from here until TearDown puts the previous one back. Without that the fixed time
    // would leak into tests run later in the same process.
    void SetUp() override
    {
        FClock = std::make_shared<TFixedClock>(QDateTime(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc()));
        FPrevious = SetClock(FClock);
    }
    void TearDown() override { SetClock(FPrevious); }

    // Asks for the project state and leaves the outputs in the fixture's members for the test to
    // look at. A second call overwrites them, so check the members before asking again.
    TSyncInfoState Info(const QString& Db)
    {
        // Reset before the call to a value these tests never expect, so that a state left from an
        // earlier call cannot pass for a fresh answer.
        State = psStopping;
        return World.Asc->SyncInfo(Db, State, StateMsg, Tables, Online, Stat);
    }

    TScriptWorld World;
    std::shared_ptr<TFixedClock> FClock;
    TSyncProjectState State = psStopping;
    QString StateMsg;
    TSyncProjectTables Tables;
    TSyncOnlineInfo Online;
    TSyncProjectStat Stat;

private:
    std::shared_ptr<IClock> FPrevious;
};

// Reads the whole reply field by field: found flag, text, state, tables, online pairs, seven
// counters, two 64-bit numbers and three doubles. The values differ between neighbouring fields,
// so two fields read in the wrong order show up in the comparison.
TEST_F(AscSync, TheProjectStateIsReadWhole)
{
    ASSERT_TRUE(World.Connect());
    World.Server->Queue(4213, TAnswer::Bytes(Hex(cProjectReply)));
    EXPECT_EQ(Info(QStringLiteral("DB")), sisProjectOk);
    EXPECT_EQ(World.Server->Last(4213).toHex(), Hex("02000000" "4442").toHex());
    EXPECT_EQ(State, psRun);
    EXPECT_EQ(StateMsg, QStringLiteral("ok"));
    EXPECT_EQ(Tables, (TSyncProjectTables{{QStringLiteral("A"), QString(), true, true, false, false},
                                          {QStringLiteral("B"), QStringLiteral("p"), true, false, true, true}}));
    EXPECT_EQ(Online, (TSyncOnlineInfo{{0, 99}, {5, 7}, {0, 100}}));
    // Filled field by field in the order of the reply. The counters 1 to 7 take four bytes, 8 and
    // 9 take eight, and the doubles are 1.5, 2 and 45356.
    TSyncProjectStat s;
    s.ActionCount = 1;
    s.ActionPartCount = 2;
    s.RequestWaitingCount = 3;
    s.RequestWaitingPartCount = 4;
    s.RequestSendCount = 5;
    s.RequestSendPartCount = 6;
    s.MsgCount = 7;
    s.Income = 8;
    s.Outcome = 9;
    s.LastTime = 1.5;
    s.StartTime = 2;
    s.LastSyncTime = 45356;
    EXPECT_EQ(Stat, s);
}

TEST_F(AscSync, OneRequestASecondPerDatabaseWhateverItsCase)
{
    ASSERT_TRUE(World.Connect());
    // Answers any number of state requests, which a single queued reply could not do here, as the
    // test expects three. Returning nullopt leaves other requests to the server's usual handling.
    World.Server->Hook = [](uint32_t MsgID, const QByteArray&) -> std::optional<TAnswer> {
        if (MsgID == 4213)
            return TAnswer::Bytes(Hex(cProjectReply));
        return std::nullopt;
    };
    EXPECT_EQ(Info(QStringLiteral("DB")), sisProjectOk);
    // At 900 after the first answer the state still comes from memory, although the name is now
    // written in lower case, so the count stays at 1.
    FClock->Advance(900);
    EXPECT_EQ(Info(QStringLiteral("db")), sisProjectOk);
    EXPECT_EQ(State, psRun);
    EXPECT_EQ(Tables.size(), 2);
    EXPECT_EQ(World.Server->Count(4213), 1);
    // 1500 after the first request, but 600 after the last question. The count rises to 2, so the
    // second runs from the request and a read from memory does not prolong it.
    FClock->Advance(600);
    EXPECT_EQ(Info(QStringLiteral("DB")), sisProjectOk);
    EXPECT_EQ(World.Server->Count(4213), 2);
    // Asked at the same instant as the request for DB and still sent, because each database name
    // is remembered on its own.
    EXPECT_EQ(Info(QStringLiteral("JINA")), sisProjectOk);
    EXPECT_EQ(World.Server->Count(4213), 3);
}

TEST_F(AscSync, AFailedStateRequestIsAnErrorAndIsRememberedToo)
{
    ASSERT_TRUE(World.Connect());
    // One failure is queued for two questions. The second gets the same error from memory with the
    // count still at 1, so a broken connection is not asked again at every call.
    World.Server->Queue(4213, TAnswer::Fail(TIdaError(idaConnLost)));
    TShownMessages shown;
    EXPECT_EQ(Info(QStringLiteral("DB")), sisError);
    EXPECT_EQ(State, psError);
    EXPECT_EQ(StateMsg, QStringLiteral("Chyba dotazu SyncInfoUpdate"));
    EXPECT_EQ(Info(QStringLiteral("DB")), sisError);
    EXPECT_EQ(World.Server->Count(4213), 1);
    // The failure is handed back through State and StateMsg; no message may be shown to the user
    // from here.
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST_F(AscSync, WithoutASessionTheStateSaysSo)
{
    EXPECT_EQ(Info(QStringLiteral("DB")), sisError);
    EXPECT_EQ(State, psError);
    EXPECT_EQ(StateMsg, QStringLiteral("Spojení se serverem nenavázáno"));
}

// ---------------------------------------------------------------- decisions

struct TAccessCase
{
    // Also used as the last part of the test's name, so it must be unique within the suite and
    // hold just letters, digits and underscores, as googletest requires.
    const char* Name;
    // The reply to the state request: none for a failure; nothing when
    // there is no session at all.
    bool Session = true;
    bool Fails = false;
    // The defaults from here on describe a permitted access: a running project that lists the
    // table with both rights, synchronised a day ago. A case therefore names just the fields in
    // which it differs.
    bool Exists = true;
    TSyncProjectState State = psRun;
    bool Listed = true;
    bool Access = true;
    bool Controll = true;
    bool WithControll = false;
    TSyncKeyMode Mode = smOnline;
    // Days between the last synchronisation and now.
    double DaysSince = 1;
    bool Allowed = true;
    // The exact text expected in the output, empty when access is allowed.
    const char* Msg = "";
};

// Googletest finds this by argument lookup, so it must stay in the namespace of the type. Without
// it a failure would print the raw bytes of the case.
void PrintTo(const TAccessCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// Writes a state reply in the same field order as cProjectReply, with at most one table and no
// online pairs. Its text "stav" comes back at the end of the expected "Synchronizace neběží:
// stav".
QByteArray ProjectReply(const TAccessCase& c, TDateTime LastSync)
{
    TAscWriter w;
    w.Byte(c.Exists ? 1 : 0).Ansi(QStringLiteral("stav")).Byte(c.State);
    // The count must agree with the entry below: a 1 without an entry, or an entry after a 0,
    // would shift the fields that follow.
    w.UInt32(c.Listed ? 1 : 0);
    // The table is sent as "ŘEKY" while the test asks for "řeky", so the lookup has to ignore case
    // for letters outside ASCII too. The messages repeat the name as it was asked for.
    if (c.Listed)
        w.Wide(QStringLiteral("ŘEKY")).Wide(QString()).Byte(c.Access).Byte(c.Controll).Byte(0).Byte(0);
    w.UInt32(0);
    for (int i = 0; i < 7; ++i)
        w.UInt32(0);
    // Of the three closing doubles the last is the time of the last synchronisation, the one value
    // here that the four-day limit depends on.
    w.Int64(0).Int64(0).Double(0).Double(0).Double(LastSync);
    return w.Data();
}

// Built on AscSync for its pinned clock: the case of exactly four days would fail if time moved
// between building the reply and the decision.
class AscTableAccess : public AscSync, public testing::WithParamInterface<TAccessCase>
{
};

TEST_P(AscTableAccess, Decides)
{
    const TAccessCase& c = GetParam();
    if (c.Session) {
        ASSERT_TRUE(World.Connect());
    }
    World.Asc->SetSyncKeyMode(c.Mode);
    const TDateTime now = Now();
    // Queued even when there is no session. In that case the reply would permit access, and the
    // refusal still has to come.
    World.Server->Queue(4213, c.Fails ? TAnswer::Fail(TIdaError(idaConnLost))
                                      : TAnswer::Bytes(ProjectReply(c, now - c.DaysSince)));
    QString msg;
    EXPECT_EQ(World.Asc->SyncTableAccess(QStringLiteral("DB"), QStringLiteral("řeky"), c.WithControll, msg),
              c.Allowed);
    EXPECT_EQ(msg, QString::fromUtf8(c.Msg));
}

// Four days and one minute, a day having 1440 minutes. Exactly 4 is still allowed and this is not,
// so the limit itself belongs to the permitted side.
constexpr double cPast = 4 + 1.0 / 1440;

// The first two cases are allowed in spite of psStop: a project or table that is not there
// restricts nothing, whatever the state. Rights are refused even in a running project. After that
// the state decides: psRun online and psWarning offline pass up to four days and then fail with
// different texts, while psStop fails in both modes. A failed request or a lost session refuses
// access rather than granting it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AscTableAccess,
    testing::Values(
        TAccessCase{.Name = "ProjectNotFound", .Exists = false, .State = psStop},
        TAccessCase{.Name = "TableNotInProject", .State = psStop, .Listed = false},
        TAccessCase{.Name = "NoAccess", .Access = false, .Allowed = false,
                    .Msg = "Synchronizace: nemáte aktivní přístup k souboru <b>řeky</b>"},
        TAccessCase{.Name = "CheckWithoutControll", .Controll = false, .WithControll = true, .Allowed = false,
                    .Msg = "Synchronizace: nemáte povoleno kontrolovat soubor<b>řeky</b>"},
        TAccessCase{.Name = "RunWithinFourDays", .DaysSince = 4},
        TAccessCase{.Name = "RunFourDaysAndAMinute", .DaysSince = cPast, .Allowed = false,
                    .Msg = "Probíhá synchronizace dat"},
        TAccessCase{.Name = "WarningOfflineWithinFourDays", .State = psWarning, .Mode = smOffline, .DaysSince = 4},
        TAccessCase{.Name = "WarningOfflineTooLong", .State = psWarning, .Mode = smOffline, .DaysSince = cPast,
                    .Allowed = false, .Msg = "Příliš dlouho bez spojení. Proveďte synchronizaci dat"},
        TAccessCase{.Name = "StopOnline", .State = psStop, .Allowed = false, .Msg = "Synchronizace neběží: stav"},
        TAccessCase{.Name = "ErrorOnline", .State = psError, .Allowed = false, .Msg = "Synchronizace neběží: stav"},
        TAccessCase{.Name = "StopOffline", .State = psStop, .Mode = smOffline, .Allowed = false,
                    .Msg = "Synchronizace neběží: stav"},
        TAccessCase{.Name = "RequestFails", .Fails = true, .Allowed = false,
                    .Msg = "Synchronizace: Chyba dotazu SyncInfoUpdate"},
        TAccessCase{.Name = "NoSession", .Session = false, .Allowed = false,
                    .Msg = "Synchronizace: Spojení se serverem nenavázáno"}),
    [](const testing::TestParamInfo<TAccessCase>& I) { return std::string(I.param.Name); });

struct TExistsCase
{
    const char* Name;
    QByteArray Reply; // empty: the request fails
    // The Result fields are what the calls return, that is, whether the question could be
    // answered; the Exists fields are the answer. "NoProject" returns true with exists false,
    // whereas "RequestFails" returns false for both calls.
    bool TableResult;
    bool TableExists;
    bool ServerResult;
    bool ServerExists;
    // Compared after the second call; the text left by SyncTableExists is not checked.
    const char* ServerError;
};

void PrintTo(const TExistsCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// The pinned clock of AscSync keeps the first answer fresh, so the second check has to be served
// from memory however slowly the test runs.
class AscExists : public AscSync, public testing::WithParamInterface<TExistsCase>
{
};

TEST_P(AscExists, TableAndServer)
{
    const TExistsCase& c = GetParam();
    ASSERT_TRUE(World.Connect());
    World.Server->Queue(4213, c.Reply.isEmpty() ? TAnswer::Fail(TIdaError(idaConnLost)) : TAnswer::Bytes(c.Reply));
    // Starts as the opposite of the expected value, so a call that leaves its output untouched
    // fails the test.
    bool exists = !c.TableExists;
    QString error;
    // Asked as "b" while the reply lists "B", so this lookup ignores case as well.
    EXPECT_EQ(World.Asc->SyncTableExists(QStringLiteral("DB"), QStringLiteral("b"), exists, error), c.TableResult);
    EXPECT_EQ(exists, c.TableExists);
    // The answer is remembered: the server check asks nothing more.
    exists = !c.ServerExists;
    // 99 is the second number of the online pair {0, 99} in cProjectReply.
    EXPECT_EQ(World.Asc->SyncServerExists(QStringLiteral("DB"), 99, exists, error), c.ServerResult);
    EXPECT_EQ(exists, c.ServerExists);
    EXPECT_EQ(error, QString::fromUtf8(c.ServerError));
    // One request serves both checks, also when that request failed.
    EXPECT_EQ(World.Server->Count(4213), 1);
}

// Replaces the state byte of cProjectReply. It sits at offset 7, after the found flag (1 byte),
// the text length (4) and "ok" (2); a text of another length in the constant would move it.
QByteArray WithState(uint8_t State)
{
    QByteArray b = Hex(cProjectReply);
    b[7] = char(State);
    return b;
}

// A stopped project still knows its tables but cannot say which servers are online, so the second
// call fails with the project's text after the prefix. "NoProject" swaps the first 8 bytes for a
// short head and keeps the tables and pairs behind it: they are present in the reply and must
// still not be found.
INSTANTIATE_TEST_SUITE_P(
    States, AscExists,
    testing::Values(TExistsCase{"ProjectRunning", Hex(cProjectReply), true, true, true, true, ""},
                    TExistsCase{"ProjectStopped", WithState(psStop), true, true, false, false, "Synchronizace: ok"},
                    TExistsCase{"NoProject", Hex("00" "00000000" "00") + Hex(cProjectReply).mid(8), true, false,
                                true, false, ""},
                    TExistsCase{"RequestFails", QByteArray(), false, false, false, false,
                                "Synchronizace: Chyba dotazu SyncInfoUpdate"}),
    [](const testing::TestParamInfo<TExistsCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- requests

struct TSyncOpCase
{
    const char* Name;
    uint32_t MsgID;
    QByteArray Request;
    QByteArray Reply;
    // Calls one operation and joins its return value and outputs with semicolons, which lets the
    // three tests below compare any operation as a single text.
    std::function<QString(TAsc&)> Run;
    QString Parsed;
    // After a failure ("%e": the layer's text) and without a session.
    QString Failed;
    QString NoSession;
};

void PrintTo(const TSyncOpCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}


// Puts the fields of a record between slashes and a space between records, so an empty field stays
// visible: the first record ends in "1//<r/>" because its old text is empty.
QString HistoryText(const TArchiveDbHistoryRecs& H)
{
    QStringList parts;
    for (const TArchiveDbHistoryRec& r : H)
        parts << QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9/%10")
                     .arg(r.GroupName)
                     .arg(r.User)
                     .arg(r.UpdateTime)
                     .arg(r.GroupId)
                     .arg(r.OriginalServerId)
                     .arg(r.OriginalId)
                     .arg(r.Id)
                     .arg(int(r.State))
                     .arg(r.OldRec, r.NewRec);
    return parts.join(QLatin1Char(' '));
}

const std::vector<TSyncOpCase>& SyncOpCases()
{
    // Built on the first call and then shared. Requests and replies are written out by hand rather
    // than with TAscWriter, so an error in the writer cannot hide itself.
    static const std::vector<TSyncOpCase> cases = {
        {"DownloadTableHead", 4164, Hex("01000000" "54"), Hex("01" "0300000000000000" "616263" "03" "01000000" "6d"),
         [](TAsc& a) {
             // The reply carries a 64-bit length of 3, "abc", the type byte 3 and the text "m",
             // which gives "1;abc;3;m".
             IStreamPtr data;
             TMsgType type = mtDbg;
             QString msg;
             const bool ok = a.SyncDownloadTableHead(QStringLiteral("T"), data, type, msg);
             return QStringLiteral("%1;%2;%3;%4").arg(ok).arg(StreamText(data)).arg(int(type)).arg(msg);
         },
         QStringLiteral("1;abc;3;m"), QStringLiteral("0;none;1;%e"),
         QStringLiteral("0;none;1;Spojení se serverem nenavázáno")},
        {"DownloadTableRecs", 4165, {}, Hex("00" "0000000000000000" "02" "01000000" "6d"),
         [](TAsc& a) {
             // This request has no body. The reply has result 0 and a data length of 0, which must
             // give no stream, yet its type 2 and text "m" are still read.
             IStreamPtr data;
             TMsgType type = mtDbg;
             QString msg;
             const bool ok = a.SyncDownloadTableRecs(data, type, msg);
             return QStringLiteral("%1;%2;%3;%4").arg(ok).arg(StreamText(data)).arg(int(type)).arg(msg);
         },
         QStringLiteral("0;none;2;m"), QStringLiteral("0;none;1;%e"),
         QStringLiteral("0;none;1;Spojení se servrem nenavázáno")},
        {"SendMsg", 4166, Hex("02000000" "01000000" "02000000" "01000000" "03000000" "02000000" "4869"),
         Hex("01" "00000000"),
         [](TAsc& a) {
             // Preset to show that success clears an older text: the expected result is "1;" and
             // not "1;old". In the request both lists precede the text, each with its count: 2, 1,
             // 2 and then 1, 3.
             QString error = QStringLiteral("old");
             const bool ok = a.SyncSendMsg({1, 2}, {3}, QStringLiteral("Hi"), error);
             return QStringLiteral("%1;%2").arg(ok).arg(error);
         },
         QStringLiteral("1;"), QStringLiteral("0;%e"), QStringLiteral("0;Spojení se servrem nenavázáno")},
        {"DbHistory", 4168, Hex("01000000" "01" "0200" "03000000" "04000000" "01000000" "54"),
         Hex("01") + Hex(cHistory) + Hex("03" "01000000" "6d"),
         [](TAsc& a) {
             // The four parts of the identifier take 1, 2, 4 and 4 bytes in the request. Without a
             // session this operation differs from the others that return a type: it gives 4 and
             // an empty text instead of 1 and a message.
             TArchiveDbHistoryRecs h;
             TMsgType type = mtDbg;
             QString msg;
             const bool ok = a.SyncDbHistory({TGrfIdt::Make(1, 2, 3, 4)}, QStringLiteral("T"), h, type, msg);
             return QStringLiteral("%1;%2;%3;%4").arg(ok).arg(HistoryText(h)).arg(int(type)).arg(msg);
         },
         QStringLiteral("1;G/5/1.5/10/11/12/13/1//<r/> H/6/2/20/21/22/23/3/o/n;3;m"), QStringLiteral("0;;1;%e"),
         QStringLiteral("0;;4;")},
        {"UserInfoUpdate", 4169,
         Hex("0f000000" "5000590169006400e1006e00ed00200073006b007500700069006e007900" "01000000" "01" "01" "05000000"),
         Hex("00" "02000000" "6e65"),
         [](TAsc& a) {
             // The reply arrives intact but says no: result 0 with the text "ne". The caller gets
             // the server's own text, unlike after a failed request, where the layer's error text
             // is returned.
             QString error;
             const bool ok = a.SyncUserInfoUpdate(taAdd, uikGroup, 5, error);
             return QStringLiteral("%1;%2").arg(ok).arg(error);
         },
         QStringLiteral("0;ne"), QStringLiteral("0;%e"), QStringLiteral("0;Spojení se servrem nenavázáno")},
        {"DownloadDocPart", 4208, Hex("02000000" "4442" "01000000" "54" "07000000" "02000000"),
         Hex("01" "03" "01000000" "6d"),
         [](TAsc& a) {
             TMsgType type = mtDbg;
             QString msg;
             const bool ok = a.SyncDownloadDocPart(QStringLiteral("DB"), QStringLiteral("T"), 7, 2, type, msg);
             return QStringLiteral("%1;%2;%3").arg(ok).arg(int(type)).arg(msg);
         },
         QStringLiteral("1;3;m"), QStringLiteral("0;1;%e"), QStringLiteral("0;1;Spojení se servrem nenavázáno")},
        {"ArchiveUpdate", 4209, Hex("02000000" "4442" "09000000"), Hex("01" "00000000"),
         [](TAsc& a) {
             QString error = QStringLiteral("old");
             const bool ok = a.SyncArchiveUpdate(QStringLiteral("DB"), 9, error);
             return QStringLiteral("%1;%2").arg(ok).arg(error);
         },
         QStringLiteral("1;"), QStringLiteral("0;%e"), QStringLiteral("0;Spojení se servrem nenavázáno")},
        {"UniqueNumber", 4211, Hex("02000000" "4442" "01000000" "4b" "05000000" "02000000"),
         Hex("01" "2a000000" "03" "00000000"),
         [](TAsc& a) {
             // The reply holds 2a000000, which is 42. After a failure and without a session the
             // number still reads -1.
             int32_t number = -1;
             TMsgType type = mtDbg;
             QString msg;
             const bool ok = a.SyncUniqueNumber(QStringLiteral("DB"), QStringLiteral("K"), 5, 2, number, type, msg);
             return QStringLiteral("%1;%2;%3;%4").arg(ok).arg(number).arg(int(type)).arg(msg);
         },
         QStringLiteral("1;42;3;"), QStringLiteral("0;-1;1;%e"),
         QStringLiteral("0;-1;1;Spojení se servrem nenavázáno")},
    };
    return cases;
}

class AscSyncRequest : public testing::TestWithParam<TSyncOpCase>
{
protected:
    TScriptWorld World;
};

TEST_P(AscSyncRequest, SendsItsBytesAndReadsTheReply)
{
    const TSyncOpCase& c = GetParam();
    ASSERT_TRUE(World.Connect());
    World.Server->Queue(c.MsgID, TAnswer::Bytes(c.Reply));
    // Created after Connect and before the call, so it watches the operation itself.
    TShownMessages shown;
    EXPECT_EQ(c.Run(*World.Asc), c.Parsed);
    EXPECT_EQ(World.Server->Last(c.MsgID).toHex(), c.Request.toHex());
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST_P(AscSyncRequest, AFailureFillsTheOutputsAndShowsNothing)
{
    const TSyncOpCase& c = GetParam();
    ASSERT_TRUE(World.Connect());
    // The additional text makes the error distinct. The expected output is formed from the same
    // object by IdaErrorToStr, so the test demands the layer's text without fixing its wording.
    const TIdaError error(idaConnLost, 0, QStringLiteral("spadlo"));
    World.Server->Queue(c.MsgID, TAnswer::Fail(error));
    TShownMessages shown;
    // The case is const and shared by the tests, and QString::replace changes its object, hence
    // the copy.
    EXPECT_EQ(c.Run(*World.Asc), QString(c.Failed).replace(QStringLiteral("%e"), IdaErrorToStr(error)));
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST_P(AscSyncRequest, WithoutASessionNothingIsSent)
{
    const TSyncOpCase& c = GetParam();
    TShownMessages shown;
    EXPECT_EQ(c.Run(*World.Asc), c.NoSession);
    // Checks for no request whatsoever, not merely none with the number of this operation.
    EXPECT_TRUE(World.Server->Sent.isEmpty());
    EXPECT_TRUE(shown.Texts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Operations, AscSyncRequest, testing::ValuesIn(SyncOpCases()),
                         [](const testing::TestParamInfo<TSyncOpCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- messages

QByteArray Message(uint8_t Kind, const QByteArray& Text, uint32_t Sender)
{
    // A poll reply: the kind byte, the text with its length, then the sender. The kind is a plain
    // byte so that a test can also send a value with no handler, such as 200.
    return TAscWriter().Byte(Kind).Ansi(QString::fromLatin1(Text)).UInt32(Sender).Data();
}

class AscMessages : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so the tests below can
        // rely on a session.
        ASSERT_TRUE(World.Connect());
        // Drops the requests made by Connect, so the tests count from an empty record.
        World.Server->Sent.clear();
        // Each handler writes "kind:sender:text" into Got, which records both the choice of
        // handler and the order of delivery. mtNone, mtHalt and mtDialog appear there as 0, 1 and
        // 2.
        for (int kind : {mtNone, mtHalt, mtDialog})
            World.Asc->SetReceiveMessage(TAscMsgType(kind), [this, kind](uint32_t Sender, const QString& Text) {
                Got << QStringLiteral("%1:%2:%3").arg(kind).arg(Sender).arg(Text);
            });
    }
    TScriptWorld World;
    QStringList Got;
};

// mtNone means that nothing more is waiting, so it ends the loop, but it is delivered like other
// kinds, with its sender and text.
TEST_F(AscMessages, NoMessageEndsTheTickAfterOneRequestAndStillReachesItsHandler)
{
    World.Server->Queue(4112, TAnswer::Bytes(Message(mtNone, "nic", 3)));
    World.Asc->PollMessages();
    EXPECT_EQ(World.Server->Count(4112), 1);
    EXPECT_EQ(Got, QStringList{QStringLiteral("0:3:nic")});
}

// The tick goes on asking until it hears mtNone. With the queue used up, the fourth request gets
// the server's default reply, seen as "0:0:".
TEST_F(AscMessages, ThreeMessagesTakeFourRequestsInTheirOrder)
{
    World.Server->Queue(4112, TAnswer::Bytes(Message(mtDialog, "a", 1)));
    World.Server->Queue(4112, TAnswer::Bytes(Message(mtHalt, "b", 0)));
    World.Server->Queue(4112, TAnswer::Bytes(Message(mtDialog, "c", 2)));
    World.Asc->PollMessages();
    EXPECT_EQ(World.Server->Count(4112), 4);
    EXPECT_EQ(Got, (QStringList{QStringLiteral("2:1:a"), QStringLiteral("1:0:b"), QStringLiteral("2:2:c"),
                                QStringLiteral("0:0:")}));
}

TEST_F(AscMessages, AFailedPollReportsTheLostConnectionOnceAndStopsTheTimer)
{
    QStringList lost;
    World.Asc->SetOnConnectionLost([&](const QString& Msg) { lost << Msg; });
    // Connect has to have started the timer; otherwise the check below that it is stopped would
    // prove nothing.
    ASSERT_TRUE(World.Asc->MsgTimer().isActive());
    const TIdaError error(idaConnLost);
    World.Server->Queue(4112, TAnswer::Fail(error));
    World.Asc->PollMessages();
    EXPECT_EQ(lost, QStringList{IdaErrorToStr(error)});
    EXPECT_FALSE(World.Asc->MsgTimer().isActive());
    EXPECT_EQ(World.Server->Count(4112), 1);
    // A failed request must not pass for an empty one: not even the mtNone handler is called.
    EXPECT_TRUE(Got.isEmpty());
}

// A dropped message is still consumed and does not end the tick: two are dropped, "ok" is
// delivered and the closing mtNone makes the fourth request.
TEST_F(AscMessages, AnEmptiedHandlerAndAnUnknownKindDropTheirMessagesSilently)
{
    World.Asc->SetReceiveMessage(mtHalt, nullptr);
    EXPECT_FALSE(World.Asc->GetReceiveMessage(mtHalt));
    World.Server->Queue(4112, TAnswer::Bytes(Message(mtHalt, "konec", 0)));
    World.Server->Queue(4112, TAnswer::Bytes(Message(200, "divne", 0)));
    World.Server->Queue(4112, TAnswer::Bytes(Message(mtDialog, "ok", 4)));
    World.Asc->PollMessages();
    EXPECT_EQ(Got, (QStringList{QStringLiteral("2:4:ok"), QStringLiteral("0:0:")}));
    EXPECT_EQ(World.Server->Count(4112), 4);
}

TEST_F(AscMessages, AHandlersNestedTickDoesNothing)
{
    // Starts at -1, so the test also fails if the handler is never called.
    int nestedRequests = -1;
    World.Asc->SetReceiveMessage(mtDialog, [&](uint32_t, const QString&) {
        // A modal dialog's event loop lets the timer fire inside the handler.
        const int before = World.Server->Count(4112);
        World.Asc->PollMessages();
        nestedRequests = World.Server->Count(4112) - before;
    });
    World.Server->Queue(4112, TAnswer::Bytes(Message(mtDialog, "a", 1)));
    World.Asc->PollMessages();
    EXPECT_EQ(nestedRequests, 0);
    // One request for "a" and one for the closing mtNone, both made by the outer tick.
    EXPECT_EQ(World.Server->Count(4112), 2);
    // The guard ends with the tick.
    World.Asc->PollMessages();
    // Nothing is queued, so this tick adds exactly one request. A guard left set would keep the
    // count at 2.
    EXPECT_EQ(World.Server->Count(4112), 3);
}

// A tick stops at cMaxMessagesPerTick even if more is waiting, so a busy server cannot hold the
// caller in the loop; the rest waits for later ticks.
TEST_F(AscMessages, AFloodIsDrainedAThousandAMessagesATick)
{
    // Five full ticks of 1000. The tick count, this number and the 5001 below have to change
    // together with cMaxMessagesPerTick.
    int waiting = 5000;
    World.Server->Hook = [&](uint32_t MsgID, const QByteArray&) -> std::optional<TAnswer> {
        if (MsgID != 4112 || waiting == 0)
            return std::nullopt;
        --waiting;
        return TAnswer::Bytes(Message(mtDialog, "x", 1));
    };
    for (int tick = 1; tick <= 5; ++tick) {
        World.Asc->PollMessages();
        EXPECT_EQ(Got.size(), tick * TAsc::cMaxMessagesPerTick);
    }
    EXPECT_EQ(waiting, 0);
    // The fifth tick ended at its limit without having seen mtNone, so it takes a sixth to fetch
    // it, which makes 5001 entries.
    World.Asc->PollMessages();
    EXPECT_EQ(Got.size(), 5001);
    EXPECT_EQ(Got.last(), QStringLiteral("0:0:"));
}

} // namespace

} // namespace ascsynctest
