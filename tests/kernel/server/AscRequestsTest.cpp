// The client's numbered requests against a scripted server: the request
// bytes written out by hand from the protocol's field tables, the parsing of
// replies, the text shown for a failure, and the neutral answers without a
// session.
#include "AscScript.h"

#include "kernel/base/ElfHash.h"
#include "kernel/base/Exceptions.h"
#include "kernel/server/AscIdentity.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <QCoreApplication>
#include <QDate>
#include <gtest/gtest.h>

namespace ascrequeststest {

using namespace ascscript;

namespace {

// The GUID text counts 38 characters with its braces, 0x26, so the little-endian count in front of
// the hex digits below is 26000000. That constant is hex text, to be joined with further fields
// and decoded by Hex in one go.
const QUuid cPlugin(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
// The GUID as its byte text: 38 characters.
const QByteArray cPluginHex = "26000000" + QByteArray("{00000000-0000-0000-0000-000000000001}").toHex();

// The requests and replies below are split into adjacent literals, one for each field or part of
// one. The compiler joins them before fromHex sees them, so the splitting changes no byte.
QByteArray Hex(const QByteArray& Text)
{
    return QByteArray::fromHex(Text);
}

// Gives raw bytes, not hex digits: a four-byte count, low byte first, and then the text. "info"
// becomes 04 00 00 00 69 6e 66 6f. Because the result is already decoded, it may be added to what
// Hex returns but must not be passed through it.
QByteArray AnsiHex(const QByteArray& Ascii)
{
    QByteArray b;
    const uint32_t n = uint32_t(Ascii.size());
    b.append(char(n & 0xff)).append(char((n >> 8) & 0xff)).append(char((n >> 16) & 0xff)).append(char(n >> 24));
    return b + Ascii;
}

// 2024-03-05T10:20:30 as a TDateTime, counted independently.
double MarchFifth()
{
    // Day 0 of a TDateTime is 30 December 1899. The whole part is therefore 45356 days, and the
    // fraction is 37230 seconds of 86400, so Num shows 45356.430903. The sum avoids the kernel's
    // own date code, which would otherwise be checked against itself.
    return double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5))) + (10 * 3600 + 20 * 60 + 30) / 86400.0;
}

// Times are compared as text with six decimals. One millionth of a day is about 0.09 s, so
// rounding noise in the double disappears while an error of one second, about 0.000012, still
// shows.
QString Num(double Value)
{
    return QString::number(Value, 'f', 6);
}


// One row drives the success, failure and no-session tests, and the truncated-reply test too if it
// has a reply. A new operation therefore needs just a new row in OpCases.
struct TOpCase
{
    const char* Name;
    uint32_t MsgID;
    QByteArray Request;
    QByteArray Reply;
    // Calls the operation and turns its return value and its output parameters into one text, so
    // that operations with quite different signatures can be compared in the same way. It must
    // work on an unconnected client as well.
    std::function<QString(TAsc&)> Run;
    QString Parsed;
    // The operation's failure text before the layer's text; empty: nothing shown.
    QString FailPrefix;
    // The result after a failure ("%e" stands for the layer's text) and
    // without a session.
    QString FailResult;
    // What Run gives on a client that has not connected. It is kept apart from FailResult because
    // some operations tell the two cases apart: PluginMessageXml gives 3 with an error text after
    // a failure, but 2 and no document without a session.
    QString NoSession;
};

// GoogleTest finds this function by the type of its argument and prints the row's name in
// messages. Without it a failing test would show the row as a dump of its bytes.
void PrintTo(const TOpCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// The requests follow a few simple shapes: a text is a four-byte count and its characters, a kind
// is one byte, and a stream has an eight-byte count. For PostMessage, 05000000 is the receiver 5,
// 02 is mtDialog, and 04000000 41686f6a is "Ahoj". The size reply 0504030201000000 reads as
// 0x0102030405, that is 4328719365, which would not fit in 32 bits.
const std::vector<TOpCase>& OpCases()
{
    // Built at the first call and kept, so the returned reference stays valid and each caller
    // reads the same rows. The AppList row also fixes how a list is tidied: " a ,, b ," loses its
    // blanks and its empty items and becomes "a,b".
    static const std::vector<TOpCase> cases = {
        {"ServerTime", 4114, {}, AnsiHex("2024-03-05T10:20:30"), [](TAsc& a) { return Num(a.ServerTime()); },
         Num(MarchFifth()), QStringLiteral("TAsc.ServerTime: "), Num(0), Num(0)},
        {"GetTableTime", 4115, Hex("02000000" "4442" "01000000" "54"), AnsiHex("2024-03-05T10:20:30"),
         [](TAsc& a) { return Num(a.GetTableTime(QStringLiteral("DB"), QStringLiteral("T"))); }, Num(MarchFifth()),
         QStringLiteral("GetTableTime: "), Num(0), Num(0)},
        {"GetTableSize", 4116, Hex("02000000" "4442" "01000000" "54"), Hex("0504030201000000"),
         [](TAsc& a) { return QString::number(a.GetTableSize(QStringLiteral("DB"), QStringLiteral("T"))); },
         QStringLiteral("4328719365"), QStringLiteral("GetTableSize: "), QStringLiteral("0"), QStringLiteral("0")},
        {"PostMessage", 4113, Hex("05000000" "02" "04000000" "41686f6a"), {},
         [](TAsc& a) {
             // PostMessage returns nothing, so the dash below is the result in each of the row's
             // three outcomes. What the row really checks is the bytes sent and the text shown.
             a.PostMessage(5, mtDialog, QStringLiteral("Ahoj"));
             return QStringLiteral("-");
         },
         QStringLiteral("-"), QStringLiteral("PostMessage: "), QStringLiteral("-"), QStringLiteral("-")},
        {"PluginInfo", 4128, Hex(cPluginHex), AnsiHex("info"), [](TAsc& a) { return a.PluginInfo(cPlugin); },
         QStringLiteral("info"), QStringLiteral("PluginInfo: "), QString(), QString()},
        {"PluginExists", 4129, Hex(cPluginHex), Hex("01"),
         [](TAsc& a) { return QString::number(a.PluginExists(cPlugin)); }, QStringLiteral("1"),
         QStringLiteral("PluginExists: "), QStringLiteral("0"), QStringLiteral("0")},
        {"PluginList", 4130, {}, AnsiHex("a,b"), [](TAsc& a) { return a.PluginList(); }, QStringLiteral("a,b"),
         QStringLiteral("PluginList: "), QString(), QString()},
        {"PluginStatistics", 4131, {}, AnsiHex("s"), [](TAsc& a) { return a.PluginStatistics(); },
         QStringLiteral("s"), QStringLiteral("PluginStatistics: "), QString(), QString()},
        {"PluginMessageXml", 4132, Hex(cPluginHex + "03000000" "00000000"),
         Hex("00") + AnsiHex("<PluginMessage><a>1</a></PluginMessage>"),
         [](TAsc& a) -> QString {
             IXmlDocumentPtr reply;
             // The null document goes out as a text of count zero, the 00000000 that ends the
             // expected request. In the reply, the leading byte 00 comes back as the return value
             // 0 and the counted XML becomes the document.
             const int r = a.PluginMessage(cPlugin, 3, IXmlDocumentPtr(), reply);
             // This stays "none" when no document comes back, which keeps that case apart from a
             // document whose elements are empty.
             QString content = QStringLiteral("none");
             // After a failure there is still a document, with the text in its element "error".
             // The two values are joined with a bar, so success reads "1|" and failure reads "|"
             // followed by the layer's text.
             if (reply && reply->DocumentElement())
                 content = reply->DocumentElement()->ReadUniStr(QStringLiteral("a"), 0, QString())
                           + QLatin1Char('|') + reply->DocumentElement()->ReadUniStr(QStringLiteral("error"), 0, QString());
             return QString::number(r) + QLatin1Char(';') + content;
         },
         QStringLiteral("0;1|"), QStringLiteral("PluginMessage: "), QStringLiteral("3;|%e"), QStringLiteral("2;none")},
        {"PluginMessageStream", 4133, Hex(cPluginHex + "04000000" "0300000000000000" "78797a"),
         Hex("00" "0200000000000000" "6f6b"),
         [](TAsc& a) -> QString {
             IStreamPtr reply;
             QString msg;
             // The stream goes out as an eight-byte count of 3 and then the bytes 78797a. This
             // overload hands its failure text back in msg and shows nothing, which is why the row
             // has an empty FailPrefix.
             const bool ok =
                 a.PluginMessage(cPlugin, 4, std::make_shared<TMemoryIStream>(QByteArray("xyz")), reply, msg);
             // Result, stream and message go into one text, so a success that also left a message,
             // or a failure that also left a stream, would not match the expected value.
             return QString::number(ok) + QLatin1Char(';') + StreamText(reply) + QLatin1Char(';') + msg;
         },
         QStringLiteral("1;ok;"), QString(), QStringLiteral("0;none;%e"), QStringLiteral("0;none;")},
        {"GetKeyValue", 4144, Hex("01000000" "4b"), AnsiHex("V"),
         [](TAsc& a) { return a.GetKeyValue(QStringLiteral("K")); }, QStringLiteral("V"),
         QStringLiteral("GetKeyValue: "), QString(), QString()},
        {"SetKeyValue", 4145, Hex("01000000" "4b" "01000000" "56"), {},
         [](TAsc& a) {
             a.SetKeyValue(QStringLiteral("K"), QStringLiteral("V"));
             return QStringLiteral("-");
         },
         QStringLiteral("-"), QStringLiteral("SetKeyValue: "), QStringLiteral("-"), QStringLiteral("-")},
        {"UpdateVersion", 4176, {}, AnsiHex("nova"), [](TAsc& a) { return a.UpdateVersion(); },
         QStringLiteral("nova"), QString(), QStringLiteral("%e"), QStringLiteral("Spojení se servrem nenavázáno")},
        {"AppDbProxy", 4195, Hex("03000000" "417070" "06"), AnsiHex("GRF"),
         [](TAsc& a) { return a.AppDbProxy(QStringLiteral("App"), ltGrf); }, QStringLiteral("GRF"),
         QStringLiteral("TAsc.AppDbProxy: "), QString(), QString()},
        {"AppList", 4196, {}, AnsiHex(" a ,, b ,"), [](TAsc& a) { return a.AppList(); }, QStringLiteral("a,b"),
         QStringLiteral("TAsc.AppList: "), QString(), QString()},
        {"FindAppEntryByDatabase", 4198, Hex("02000000" "4442"), AnsiHex("Jina"),
         [](TAsc& a) { return a.FindAppEntryByDatabase(QStringLiteral("DB")); }, QStringLiteral("Jina"),
         QStringLiteral("FindAppEntryByDatabase: "), QString(), QString()},
        {"AppEntryAppName", 4193, Hex("01000000" "45"), AnsiHex("App"),
         [](TAsc& a) { return a.AppEntryAppName(QStringLiteral("E")); }, QStringLiteral("App"),
         QStringLiteral("AppEntryAppName: "), QString(), QString()},
        {"AppEntryAppTitle", 4197, Hex("01000000" "45"), AnsiHex("Titul"),
         [](TAsc& a) { return a.AppEntryAppTitle(QStringLiteral("E")); }, QStringLiteral("Titul"),
         QStringLiteral("AppEntryAppTitle: "), QString(), QString()},
        {"AppEntryList", 4192, Hex("00000000"), AnsiHex("E,F"), [](TAsc& a) { return a.AppEntryList(QString()); },
         QStringLiteral("E,F"), QStringLiteral("AppEntryList: "), QString(), QString()},
        {"AppEntryDbProxy", 4194, Hex("01000000" "45" "06"), AnsiHex("GRF"),
         [](TAsc& a) { return a.AppEntryDbProxy(QStringLiteral("E"), ltGrf); }, QStringLiteral("GRF"),
         QStringLiteral("AppEntryDbProxy: "), QString(), QString()},
    };
    return cases;
}

class AscRequest : public testing::TestWithParam<TOpCase>
{
protected:
    // GoogleTest builds a new fixture for each test, so queue, sent requests and client start
    // afresh. The client is not connected yet: tests that need a session call Connect themselves.
    TScriptWorld World;
};

TEST_P(AscRequest, SendsItsBytesAndReadsTheReply)
{
    const TOpCase& c = GetParam();
    ASSERT_TRUE(World.Connect());
    // Queued after Connect, so none of the requests made while connecting can use up this answer.
    World.Server->Queue(c.MsgID, TAnswer::Bytes(c.Reply));
    TShownMessages shown;
    EXPECT_EQ(c.Run(*World.Asc), c.Parsed);
    // Last gives an empty array for a number that was not sent, which would pass for the right
    // request in rows such as ServerTime, whose request is empty. The count proves that the
    // request really went out, and that it went out once.
    ASSERT_EQ(World.Server->Count(c.MsgID), 1);
    // Both sides are compared as hex so that a mismatch prints as readable digits.
    EXPECT_EQ(World.Server->Last(c.MsgID).toHex(), c.Request.toHex());
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(QLatin1Char('\n')).toStdString();
}

TEST_P(AscRequest, AFailureIsShownWithTheOperationsTextOrReturned)
{
    const TOpCase& c = GetParam();
    ASSERT_TRUE(World.Connect());
    const TIdaError error(idaConnLost, 0, QStringLiteral("spadlo"));
    // The expected text is built from the same error through IdaErrorToStr, so the rows state just
    // the operation's part and do not depend on the layer's wording.
    const QString layerText = IdaErrorToStr(error);
    World.Server->Queue(c.MsgID, TAnswer::Fail(error));
    karbo::test::LogCapture log;
    TShownMessages shown;
    // The row is const and replace works in place, so a copy is filled in. For UpdateVersion "%e"
    // becomes the layer's text itself, while for PluginMessageXml "3;|%e" becomes "3;|" and that
    // text. Rows without the mark are left as they stand.
    EXPECT_EQ(c.Run(*World.Asc), QString(c.FailResult).replace(QStringLiteral("%e"), layerText));
    // The rows without a prefix, PluginMessageStream and UpdateVersion, give the text to their
    // caller, so a box would tell the user the same thing twice.
    if (c.FailPrefix.isEmpty()) {
        EXPECT_TRUE(shown.Texts.isEmpty());
    } else {
        // The queued error is a lost connection and no listener for it is set on this client, so
        // the operation has to show the text itself. The AscLoss tests cover the case with a
        // listener.
        EXPECT_EQ(shown.Texts, QStringList{c.FailPrefix + layerText});
        EXPECT_TRUE(log.Lines(mtErr).contains(c.FailPrefix + layerText)) << log.Lines(mtErr).join('\n').toStdString();
    }
}

TEST_P(AscRequest, WithoutASessionNothingIsSentOrShown)
{
    const TOpCase& c = GetParam();
    TShownMessages shown;
    // Connect is deliberately not called here. The client has to give its neutral answer by
    // itself, before anything reaches the server, as the empty Sent list confirms.
    EXPECT_EQ(c.Run(*World.Asc), c.NoSession);
    EXPECT_TRUE(World.Server->Sent.isEmpty());
    EXPECT_TRUE(shown.Texts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Operations, AscRequest, testing::ValuesIn(OpCases()),
                         [](const testing::TestParamInfo<TOpCase>& I) { return std::string(I.param.Name); });

// The operations whose reply is read, each with its reply one byte short.
std::vector<TOpCase> ReadingCases()
{
    // PostMessage and SetKeyValue have an empty reply and drop out, as there is no last byte to
    // cut off. The other rows are copied unchanged.
    std::vector<TOpCase> cases;
    for (const TOpCase& c : OpCases())
        if (!c.Reply.isEmpty())
            cases.push_back(c);
    return cases;
}

// A suite of its own, so that it can be instantiated with ReadingCases while the AscRequest tests
// keep running over the whole table. It inherits the scripted world and the parameter type.
class AscTruncatedReply : public AscRequest
{
};

TEST_P(AscTruncatedReply, FailsWithoutACrash)
{
    const TOpCase& c = GetParam();
    ASSERT_TRUE(World.Connect());
    // The cut leaves a count that promises more than follows: for GetKeyValue, 01000000 56 becomes
    // a count of 1 with no character behind it. The one-byte reply of PluginExists becomes empty.
    World.Server->Queue(c.MsgID, TAnswer::Bytes(c.Reply.left(c.Reply.size() - 1)));
    TShownMessages shown;
    const QString result = c.Run(*World.Asc);
    // The exact result is left open, as it need not equal FailResult. What matters is that a
    // partly read value does not pass for the complete one.
    EXPECT_NE(result, c.Parsed);
    if (!c.FailPrefix.isEmpty()) {
        // An ASSERT, because the next line reads the first element and would run past the end of
        // an empty list.
        ASSERT_EQ(shown.Texts.size(), 1);
        EXPECT_TRUE(shown.Texts[0].startsWith(c.FailPrefix));
    } else {
        EXPECT_TRUE(shown.Texts.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, AscTruncatedReply, testing::ValuesIn(ReadingCases()),
                         [](const testing::TestParamInfo<TOpCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- client table

TEST(AscClients, ClientInfoAndFindClientSearchTheTableAsLastRead)
{
    TScriptWorld w;
    TClientData a;
    a.CID = 3;
    a.UserID = 30;
    a.UserName = QStringLiteral("Eva");
    TClientData b;
    b.CID = 4;
    b.UserID = 40;
    // Queued before Connect, because connecting reads the client table by itself. The size is
    // checked straight after it, with no call of UpdateClients in between.
    w.Server->Queue(4117, TAnswer::Bytes(TAscWriter().UInt32(2).Client(a).Client(b).Data()));
    ASSERT_TRUE(w.Connect());
    ASSERT_EQ(w.Asc->ClientDataTable().size(), 2);
    EXPECT_EQ(w.Asc->ClientInfo(3).UserName, QStringLiteral("Eva"));
    // The two lookups use different keys: ClientInfo takes the client number, FindClient the user
    // number. User 40 is found as client 4, and the differing values would expose a mix-up of the
    // two.
    EXPECT_EQ(w.Asc->FindClient(40).CID, 4);
    // An unknown client number gives a record that carries the number asked for and is otherwise
    // empty. FindClient with an unknown user gives client number 0 instead, so a caller has to
    // test CID there and UserID or UserName here.
    const TClientData absent = w.Asc->ClientInfo(77);
    EXPECT_EQ(absent.CID, 77);
    EXPECT_EQ(absent.UserID, 0);
    EXPECT_TRUE(absent.UserName.isEmpty());
    EXPECT_EQ(w.Asc->FindClient(77).CID, 0);
}

TEST(AscClients, AFailedClientRequestLeavesTheTableEmpty)
{
    TScriptWorld w;
    TClientData a;
    a.CID = 3;
    a.UserID = 30;
    w.Server->Queue(4117, TAnswer::Bytes(TAscWriter().UInt32(1).Client(a).Data()));
    ASSERT_TRUE(w.Connect());
    ASSERT_EQ(w.Asc->ClientDataTable().size(), 1);
    const TIdaError error(idaConnLost);
    // Connect has used up the first answer, so this one meets the explicit UpdateClients below.
    w.Server->Queue(4117, TAnswer::Fail(error));
    TShownMessages shown;
    w.Asc->UpdateClients();
    // Client 3 from the earlier reading must be gone. After a failure the table is emptied, so
    // lookups find nobody and do not answer from old data.
    EXPECT_TRUE(w.Asc->ClientDataTable().isEmpty());
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("UpdateClients: ") + IdaErrorToStr(error)});
    EXPECT_EQ(w.Asc->FindClient(30).CID, 0);
}

// A program that listens for the lost connection tells the user of it once
// and ends: a request that meets the loss meanwhile goes to the log alone.
// Without a listener, or for any other failure, the box comes as before.
struct TLossCase
{
    const char* Name;
    TidaErrorNumber Failure;
    bool Listened;
    // Whether a box is expected. It is false just for a lost connection with a listener set; a
    // listener alone, or the loss alone, does not silence the box.
    bool Boxed;
};

void PrintTo(const TLossCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class AscLoss : public testing::TestWithParam<TLossCase>
{
};

TEST_P(AscLoss, ARequestThatMeetsTheLossIsBoxedOnlyWhenNoOneElseTellsIt)
{
    const TLossCase& c = GetParam();
    TScriptWorld w;
    ASSERT_TRUE(w.Connect());
    // The listener does nothing, since its mere presence decides whether UpdateClients shows a
    // box.
    if (c.Listened)
        w.Asc->SetOnConnectionLost([](const QString&) {});
    const TIdaError error(c.Failure, 0, QStringLiteral("spadlo"));
    const QString text = QStringLiteral("UpdateClients: ") + IdaErrorToStr(error);
    w.Server->Queue(4117, TAnswer::Fail(error));
    karbo::test::LogCapture log;
    TShownMessages shown;
    w.Asc->UpdateClients();
    EXPECT_EQ(shown.Texts, c.Boxed ? QStringList{text} : QStringList());
    // The log line is expected in each of the cases, so a failure without a box still leaves a
    // trace.
    EXPECT_EQ(log.Lines(mtErr), QStringList{text});
}

// The second and third rows each change one condition of the first, the listener or the kind of
// failure, and both bring the box back. Silence therefore needs both conditions at once.
INSTANTIATE_TEST_SUITE_P(Failures, AscLoss,
                         testing::Values(TLossCase{"LostAndListened", idaConnLost, true, false},
                                         TLossCase{"LostUnheard", idaConnLost, false, true},
                                         TLossCase{"OtherAndListened", idaTimeout, true, true}),
                         [](const testing::TestParamInfo<TLossCase>& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------- hostile replies

struct THostileCase
{
    const char* Name;
    uint32_t MsgID;
    QByteArray Reply;
    // Holds its own checks on the result, as each operation reports its failure through different
    // values. The test body checks just the boxes.
    std::function<void(TAsc&)> Run;
    // The beginning of the one expected box, or empty where the operation returns its text to the
    // caller. Only the start is compared, because the reason behind it comes from the reader of
    // the reply.
    QString Shown;
};

void PrintTo(const THostileCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class AscHostileReply : public testing::TestWithParam<THostileCase>
{
};

TEST_P(AscHostileReply, FailsWithTheOperationsTextAndAllocatesNothingForTheCount)
{
    const THostileCase& c = GetParam();
    TScriptWorld w;
    ASSERT_TRUE(w.Connect());
    // Connect has already read the client table from the default answer, so for request 4117 too
    // this reply waits for the call made by Run.
    w.Server->Queue(c.MsgID, TAnswer::Bytes(c.Reply));
    TShownMessages shown;
    c.Run(*w.Asc);
    if (c.Shown.isEmpty()) {
        EXPECT_TRUE(shown.Texts.isEmpty());
    } else {
        ASSERT_EQ(shown.Texts.size(), 1);
        EXPECT_TRUE(shown.Texts[0].startsWith(c.Shown)) << shown.Texts[0].toStdString();
    }
}

// The counts are far larger than the bytes behind them. 00000080 is 0x80000000, or 2147483648,
// which turns negative in a signed 32-bit number, and ffffff7f is the largest positive one. The
// stream's count is the largest positive 64-bit value, so adding a position to it would overflow.
INSTANTIATE_TEST_SUITE_P(
    Replies, AscHostileReply,
    testing::Values(
        THostileCase{"TextCountBeyondTheEnd", 4144, Hex("ffffff7f" "41"),
                     [](TAsc& a) { EXPECT_TRUE(a.GetKeyValue(QStringLiteral("K")).isEmpty()); },
                     QStringLiteral("GetKeyValue: ")},
        THostileCase{"ClientCountTwoToThe31", 4117, Hex("00000080" "0000"),
                     [](TAsc& a) {
                         a.UpdateClients();
                         EXPECT_TRUE(a.ClientDataTable().isEmpty());
                     },
                     QStringLiteral("UpdateClients: ")},
        THostileCase{"PluginStreamCountBeyondTheEnd", 4133, Hex("00" "ffffffffffffff7f" "61"),
                     [](TAsc& a) {
                         IStreamPtr reply;
                         QString msg;
                         // The output parameters are checked along with the result: no stream may
                         // be left behind, and msg must hold the reason because no box is shown.
                         EXPECT_FALSE(a.PluginMessage(cPlugin, 1, nullptr, reply, msg));
                         EXPECT_FALSE(reply);
                         EXPECT_FALSE(msg.isEmpty());
                     },
                     QString()},
        THostileCase{"EmptyReply", 4114, QByteArray(), [](TAsc& a) { EXPECT_EQ(a.ServerTime(), 0); },
                     QStringLiteral("TAsc.ServerTime: ")},
        THostileCase{"HistoryCountBeyondTheEnd", 4168, Hex("01" "ffffff7f" "00"),
                     [](TAsc& a) {
                         TArchiveDbHistoryRecs h;
                         // Starts as mtInf so that the mtErr expected below can only have come
                         // from the call.
                         TMsgType type = mtInf;
                         QString msg;
                         EXPECT_FALSE(a.SyncDbHistory({}, QStringLiteral("T"), h, type, msg));
                         EXPECT_TRUE(h.isEmpty());
                         EXPECT_EQ(type, mtErr);
                         EXPECT_FALSE(msg.isEmpty());
                     },
                     QString()}),
    [](const testing::TestParamInfo<THostileCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- edges

TEST(AscEdges, PluginStreamWithoutRequestSendsCountZeroAndAReplyOfZeroGivesNoStream)
{
    TScriptWorld w;
    ASSERT_TRUE(w.Connect());
    w.Server->Queue(4133, TAnswer::Bytes(Hex("08" "0000000000000000")));
    // The caller's variable already holds a stream. The call must clear it, or the old content
    // would be taken for the plugin's reply.
    IStreamPtr reply = std::make_shared<TMemoryIStream>(QByteArray("old"));
    QString msg;
    EXPECT_FALSE(w.Asc->PluginMessage(cPlugin, 2, nullptr, reply, msg));
    // A null request stream is not left out of the message: its eight-byte count is sent as zero,
    // after the plugin and the message number 2.
    EXPECT_EQ(w.Server->Last(4133).toHex(), Hex(cPluginHex + "02000000" "0000000000000000").toHex());
    EXPECT_FALSE(reply);
    // The reply's first byte is 08 where a success has 00. The client turns this code into its own
    // text, since the reply carries none.
    EXPECT_EQ(msg, QStringLiteral("Plugin nenalezen"));
}

TEST(AscEdges, TheAddressOfTheServerInsideIsMatchedInAnyCase)
{
    TScriptWorld w;
    QString error;
    EXPECT_TRUE(w.Asc->Connect(apMap, QStringLiteral("applic"), QString(), QStringLiteral("<DLL>"), 0, QString(),
                               QString(), QString(), error))
        << error.toStdString();
    EXPECT_TRUE(w.Asc->ServerIsDLL());
    EXPECT_EQ(w.Asc->MsgTimer().interval(), 1000);
    EXPECT_TRUE(w.Asc->MsgTimer().isActive());
    // This number and the three values below are the script's default answer to the connect
    // request, so the checks show that each field of the reply lands in its own property.
    EXPECT_EQ(w.Asc->OwnCID(), 7);
    EXPECT_EQ(w.Asc->ServerName(), QStringLiteral("Server"));
    EXPECT_EQ(w.Asc->ServerId(), 99u);
    EXPECT_EQ(w.Asc->ServerVersionInfo(), QStringLiteral("Skript"));
}

TEST(AscEdges, ARefusedClientGetsTheServersTextAndAsksForNoRecord)
{
    TScriptWorld w;
    // A client number of 0 means refusal, and the reason follows it directly as a counted text.
    // The fields of an accepted connect, such as version and server name, are absent, so the
    // client has to look at the number before it reads on.
    w.Server->Queue(4104, TAnswer::Bytes(TAscWriter().UInt32(0).Ansi(QStringLiteral("Licence vypršela")).Data()));
    QString error;
    EXPECT_FALSE(w.Connect(&error));
    EXPECT_EQ(error, QStringLiteral("Licence vypršela"));
    // Request 4102 asks for the application record, which a refused client has no use for.
    EXPECT_EQ(w.Server->Count(4102), 0);
    EXPECT_EQ(w.Asc->OwnCID(), 0);
}

TEST(AscEdges, ASecondConnectCountsTheLibraryWithoutStartingItAgain)
{
    TScriptWorld w;
    int inits = 0;
    int dones = 0;
    TAscServerLibrary lib;
    lib.Version = AscClientVersion;
    lib.Init = [&] { return ++inits > 0; };
    lib.GetTransportHandler = [] { return QString(TScriptWorld::cKey); };
    lib.Done = [&] { ++dones; };
    // Replaces the library that TScriptWorld installed, and must come before the first Connect for
    // the counters to see the start. The transport key stays the same, so both clients reach the
    // one scripted server.
    SetAscServerLibrary(lib);
    ASSERT_TRUE(w.Connect());
    TAsc second(std::make_shared<TidaManager>());
    QString error;
    ASSERT_TRUE(second.Connect(apMap, QStringLiteral("applic"), QString(), cAscDllAddress, 0, QString(), QString(),
                               QString(), error))
        << error.toStdString();
    EXPECT_EQ(inits, 1);
    // The library counts its users: two connects give 2, and each Disconnect takes one off. Init
    // runs on the way from 0 to 1 and Done on the way back to 0.
    EXPECT_EQ(AscServerLibraryUseCount(), 2);
    second.Disconnect();
    EXPECT_EQ(AscServerLibraryUseCount(), 1);
    EXPECT_EQ(dones, 0);
    // Disconnected here by hand, because w is destroyed after the counters that the library's
    // functions refer to. Once the client number is 0, the destructor of w makes no further call.
    w.Asc->Disconnect();
    EXPECT_EQ(AscServerLibraryUseCount(), 0);
    EXPECT_EQ(dones, 1);
}

TEST(AscEdges, ALibraryOfAnotherVersionOrThatCannotStartFailsWithItsText)
{
    TScriptWorld w;
    TAscServerLibrary lib;
    lib.Version = TVersion::Make(4, 8);
    bool started = false;
    lib.Init = [&] { return started = true; };
    SetAscServerLibrary(lib);
    QString error;
    EXPECT_FALSE(w.Connect(&error));
    EXPECT_EQ(error, QStringLiteral("Knihovna VELANTRIX4.DLL (v. 4.8) není stejné verze s aplikací (v. 4.9)"));
    // The version is compared before Init is called, so a library that does not match is not
    // started at all.
    EXPECT_FALSE(started);

    lib.Version = AscClientVersion;
    lib.Init = [] { return false; };
    lib.LastError = [] { return QStringLiteral("data nelze otevřít"); };
    SetAscServerLibrary(lib);
    EXPECT_FALSE(w.Connect(&error));
    EXPECT_EQ(error, QStringLiteral("data nelze otevřít"));
    // With no LastError function the client falls back on a fixed text of its own, so the user
    // still gets a reason.
    lib.LastError = nullptr;
    SetAscServerLibrary(lib);
    EXPECT_FALSE(w.Connect(&error));
    EXPECT_EQ(error, QStringLiteral("Aplikační server nelze spustit"));
    // Three failed attempts leave the count at 0. A failed start must not count as a use, or a
    // later Disconnect would not bring the library to its end.
    EXPECT_EQ(AscServerLibraryUseCount(), 0);
}

TEST(AscEdges, ModuleDatabasesFallBackToTheGraphicFilesAndProxiesIgnoreCase)
{
    TScriptWorld w;
    // Set before Connect, which fetches the record through request 4102.
    w.Server->AppRecordXml = QByteArrayLiteral(
        "<application><db-proxy-mapping><GRF>Grafika</GRF><DIG>Mapa</DIG></db-proxy-mapping>"
        "<app-modules-proxy><WCE>Wce</WCE></app-modules-proxy></application>");
    ASSERT_TRUE(w.Connect());
    EXPECT_EQ(w.Asc->GetAppModuleProxy(amWCE), QStringLiteral("Wce"));
    // The record has no entry for amPE, so the answer is the database mapped to GRF. WCE has an
    // entry of its own and does not need the fallback.
    EXPECT_EQ(w.Asc->GetAppModuleProxy(amPE), QStringLiteral("Grafika"));
    EXPECT_TRUE(w.Asc->IsProxy(QStringLiteral("mapa")));
    EXPECT_TRUE(w.Asc->IsProxy(QStringLiteral("GRAFIKA")));
    // IsProxy looks at the databases in db-proxy-mapping. A name that appears just under
    // app-modules-proxy does not count.
    EXPECT_FALSE(w.Asc->IsProxy(QStringLiteral("Wce")));
}

TEST(AscEdges, BeforeAnyConnectTheRecordAnswersNothing)
{
    TScriptWorld w;
    EXPECT_TRUE(w.Asc->GetAppvar(QStringLiteral("rzv")).isEmpty());
    EXPECT_TRUE(w.Asc->AppVars().isEmpty());
    EXPECT_TRUE(w.Asc->AppTitle().isEmpty());
    EXPECT_TRUE(w.Asc->GetDbProxy(ltGrf).isEmpty());
}

// ---------------------------------------------------------------- identity

struct TElfCase
{
    const char* Text;
    uint32_t Hash;
};

// Prints "empty" for the empty text, which would otherwise leave nothing to see in the message.
void PrintTo(const TElfCase& Case, std::ostream* Os)
{
    *Os << (*Case.Text ? Case.Text : "empty");
}

class AscElfHash : public testing::TestWithParam<TElfCase>
{
};

TEST_P(AscElfHash, MatchesTheReferenceValue)
{
    EXPECT_EQ(ElfHash(QByteArray(GetParam().Text)), GetParam().Hash);
}

// The hash shifts its value by four bits and adds the next character, so "A" alone gives its code
// 65 and the empty text gives 0. The value of "1A2B-3C4D" returns in the identity tests below as a
// workstation identifier.
INSTANTIATE_TEST_SUITE_P(Texts, AscElfHash,
                         testing::Values(TElfCase{"", 0}, TElfCase{"A", 65}, TElfCase{"1A2B-3C4D", 105923524},
                                         TElfCase{"ABCD-EF01", 124902481}, TElfCase{"0000-0000", 53477376},
                                         TElfCase{"FFFF-FFFF", 177332230}));

TEST(AscIdentity, TheWorkstationIdentifierHashesTheFirstEightDigitsOfTheMachine)
{
    EXPECT_EQ(MachineSerialText("1a2b3c4d5e6f"), QByteArray("1A2B-3C4D"));
    // The hash 105923524 has nine digits and is padded to ten, which keeps the identifier at a
    // fixed length. With no machine identifier the digits are all zeros.
    EXPECT_EQ(WorkstationId("1a2b3c4d5e6f"), QStringLiteral("MW-0105923524"));
    EXPECT_EQ(WorkstationId(QByteArray()), QStringLiteral("MW-0000000000"));
    // The name is cut to 15 characters.
    EXPECT_EQ(ComputerName(QStringLiteral("a-very-long-host-name")), QStringLiteral("a-very-long-hos"));
}

// Fixes what the client reports about its computer and program, so the connect request can be
// compared byte for byte on any machine. The identity source and the application name belong to
// the whole process, and TearDown puts both back for the tests that follow.
class AscPinnedIdentity : public testing::Test
{
protected:
    void SetUp() override
    {
        // Installing a source returns the one before it, which is kept for TearDown.
        FPrevious = SetClientIdentitySource([] {
            TClientIdentity id;
            // The first eight digits give the serial text 1A2B-3C4D, whose hash is known from the
            // tests above. The host name below is longer than 15 characters on purpose, to show
            // the cut in the request.
            id.MachineId = "1a2b3c4d00000000";
            id.HostName = QStringLiteral("stanice-dlouhe-jmeno");
            id.IpAddress = QStringLiteral("192.168.1.5");
            id.OsText = QStringLiteral("OS");
            id.ProgramVersion = TFileVersion{2, 3, 4, 5};
            id.BuildTime = 1.5;
            id.OsUser = QStringLiteral("eva");
            return id;
        });
        FName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("K"));
    }
    void TearDown() override
    {
        SetClientIdentitySource(FPrevious);
        QCoreApplication::setApplicationName(FName);
    }

private:
    TClientIdentitySource FPrevious;
    QString FName;
};

// The counterpart of AnsiHex for UTF-16 text, again giving raw bytes. The count is in 16-bit units
// and not in bytes: "OS" becomes 02 00 00 00 4f 00 53 00.
QByteArray WideHex(const QString& Text)
{
    QByteArray b;
    const uint32_t n = uint32_t(Text.size());
    b.append(char(n & 0xff)).append(char((n >> 8) & 0xff)).append(char((n >> 16) & 0xff)).append(char(n >> 24));
    for (QChar c : Text)
        b.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    return b;
}

TEST_F(AscPinnedIdentity, TheConnectRequestCarriesAllThirteenFields)
{
    TScriptWorld w;
    ASSERT_TRUE(w.Connect());
    EXPECT_EQ(w.Asc->VersionInfo(), QStringLiteral("K: 2.3.4.5 / AppClient: 4.9 / NexusDb: 4.50"));
    QByteArray expected = Hex("0904" "00" "0302");
    expected += Hex("03000000" "4c006900" "6300");  // "Lic"
    expected += Hex("00000000");                     // the empty text
    expected += Hex("03000000" "41007000" "7000");  // "App"
    expected += WideHex(QStringLiteral("MW-0105923524"));
    // The address given to Connect goes out, not the one in the pinned identity.
    expected += WideHex(QStringLiteral("10.0.0.1"));
    expected += WideHex(QStringLiteral("stanice-dlouhe-"));
    expected += WideHex(QStringLiteral("K: 2.3.4.5 / AppClient: 4.9 / NexusDb: 4.50"));
    // BuildTime 1.5 as a little-endian double, 0x3FF8000000000000.
    expected += Hex("000000000000f83f");
    expected += WideHex(QStringLiteral("OS"));
    expected += WideHex(QStringLiteral("PC"));
    EXPECT_EQ(w.Server->Last(4104).toHex(), expected.toHex());

    uint32_t id = 0;
    TMsgType type = mtInf;
    QString msg;
    bool change = false;
    // The reply begins with the user number 5 in four bytes, which Login hands back in id.
    w.Server->Queue(4103, TAnswer::Bytes(Hex("05000000" "03" "00000000" "00")));
    EXPECT_TRUE(w.Asc->Login(QString(), QString(), QString(), id, type, msg, change));
    // An empty login name is replaced by the user of the operating system, here "eva". The other
    // three texts stay empty and go out as zero counts.
    EXPECT_EQ(w.Server->Last(4103).toHex(),
              QByteArray(WideHex(QStringLiteral("eva")) + Hex("00000000" "00000000" "00000000" "00")).toHex());
    EXPECT_EQ(id, 5u);
}

TEST_F(AscPinnedIdentity, AnEmptyVersionLeavesTheVersionTextEmpty)
{
    // Replaces the pinned source for this test. FPrevious still holds the source from before
    // SetUp, so TearDown restores the right one.
    SetClientIdentitySource([] { return TClientIdentity(); });
    TAsc asc(nullptr);
    EXPECT_EQ(asc.VersionInfo(), QStringLiteral("K:  / AppClient: 4.9 / NexusDb: 4.50"));
}

} // namespace

} // namespace ascrequeststest
