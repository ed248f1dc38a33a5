// The graphic-file cache on real graphic files, with the clock pinned.
#include "GrfFixture.h"

#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/NVObject.h"
#include "support/StandInConnection.h"

#include <QCoreApplication>

namespace grfcachetest {

using namespace grftest;

namespace {

// A definition of kind K whose data is one text.
template <uint8_t K>
class TDefDouble : public TDataRecordDouble, public virtual INVObject
{
public:
    QString ClassName() const override { return QStringLiteral("TDefDouble") + QString::number(K); }
    void Clear() override
    {
        // The kind is set after the base has cleared its part, so an emptied definition still
        // names its kind.
        TMapObject::Clear();
        FIdt.Kind = K;
        Text.clear();
    }
    void LoadFromDataDyn(IStream& Data) override
    {
        TStreamReader R(Data, &ShortRead);
        Text = R.AnsiText();
    }
    void SaveToDataDyn(IStream& Data) override
    {
        TStreamWriter W(Data, &ShortRead);
        W.AnsiText(Text);
    }

    QString Text;

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TDefDouble>(); }
};
using TStyles = TDefDouble<132>;
using TPaletteDef = TDefDouble<130>;

// SetUp registers a factory for this kind that throws, which lets a test send an exception through
// the cache.
constexpr uint8_t ThrowingKind = 139;

// The client double that keeps what the cache posts and registers.
class TRecordingAsc : public TAscDouble
{
public:
    struct TPost
    {
        int32_t Client;
        TAscMsgType Type;
        QString Data;
    };
    QList<TPost> Posts;
    std::map<TAscMsgType, TReceiveMessageEvent> Handlers;
    void SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler) override
    {
        // An empty handler is stored like any other value, which is how a test sees that
        // Deactivate has taken the cache's handler away.
        Handlers[MsgType] = Handler;
    }
    TReceiveMessageEvent GetReceiveMessage(TAscMsgType MsgType) override
    {
        const auto it = Handlers.find(MsgType);
        return it == Handlers.end() ? TReceiveMessageEvent() : it->second;
    }
    void PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData) override
    {
        // Posts are kept and go no further, so no handler runs by itself; a test of receiving
        // calls the stored handler directly.
        Posts.append({Client, MsgType, MsgData});
    }
};

class GrfCacheTest : public GrfFixture
{
public:
    void SetUp() override
    {
        GrfFixture::SetUp();
        RegisterMapObjectClass<TStyles>(132);
        RegisterMapObjectClass<TPaletteDef>(130);
        RegisterMapObjectClass(ThrowingKind, QStringLiteral("TThrowingDef"),
                               []() -> IMapObjectPtr { throw Exception(QStringLiteral("třída selhala")); });
        Recorder = std::make_shared<TRecordingAsc>();
        Map->SetAsc(Recorder);
        Cache = TGrfCache::Create();
    }
    void TearDown() override
    {
        Cache.reset();
        GrfFixture::TearDown();
    }

    // Writes the styles definition of that number with its text into Table.
    void WriteStyles(const QString& Table, int32_t Number, const QString& Text)
    {
        // Uses a file of its own and closes it, so the cache goes on answering with the text it
        // has. A table not there yet is made, and a number written twice keeps the later text. A
        // failed ASSERT leaves this helper, not the calling test.
        IGrfFilePtr file = OpenFile(Table);
        ASSERT_TRUE(file);
        auto def = NewMapObject<TStyles>();
        def->SetIdt(TGrfIdt::Make(132, 0, 0, Number));
        def->Text = Text;
        ASSERT_TRUE(file->ObjectWrite(def, false));
        file->Close();
    }
    // The last argument, false, asks for no new definition, so a number the file lacks gives null.
    INVObjectPtr Styles(int32_t Number, const QString& Table = Tbl)
    {
        return Cache->CreateDefinition(ltGrf, Db, Table, QString(), 132, 0, Number, false);
    }
    static QString TextOf(const INVObjectPtr& Def)
    {
        // Null and definitions of another class give a marker text, which keeps them apart from a
        // definition whose text is empty.
        const auto d = std::dynamic_pointer_cast<TStyles>(Def);
        return d ? d->Text : QStringLiteral("<none>");
    }
    QList<int32_t> Numbers() const
    {
        QList<int32_t> out;
        for (const TGrfCacheObjectRec& r : Cache->Objects())
            out << r.Number;
        return out;
    }
    // The first pair counts requests answered from the kept definitions or not, the second whether
    // a request that had to read found its file already listed. A request answered from the
    // definitions leaves the file pair alone.
    QString Counters() const
    {
        return QStringLiteral("hits %1 miss %2 file hits %3 file miss %4")
            .arg(Cache->GetCacheHits())
            .arg(Cache->GetCacheMiss())
            .arg(Cache->GetFileHits())
            .arg(Cache->GetFileMiss());
    }
    // Moves the clock and nothing else: entries age, but they go when the test calls OnTimer.
    void Advance(int Seconds) { Clock->Advance(qint64(Seconds) * 1000); }

    // Has to stand before PinnedClock, which is built from it; members are initialised in the
    // order of their declaration.
    std::shared_ptr<TFixedClock> Clock =
        std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()));
    TScopedClock PinnedClock{Clock};
    TScopedTimeZone Zone{"UTC"};
    std::shared_ptr<TRecordingAsc> Recorder;
    std::shared_ptr<TGrfCache> Cache;
};

// With room for three, a hit swaps the definition with its neighbour in front instead of moving it
// to the head: 3, 2, 1 becomes 3, 1, 2 and then 1, 3, 2. A definition used again and again climbs
// step by step, while one asked for once sinks as new reads arrive.
TEST_F(GrfCacheTest, AHitMovesOnePlaceForwardANewReadGoesToTheFrontAndTheLastDrops)
{
    for (int n = 1; n <= 4; ++n)
        WriteStyles(Tbl, n, QStringLiteral("styl %1").arg(n));
    Cache->SetMaxObjects(3);
    EXPECT_EQ(TextOf(Styles(1)), QStringLiteral("styl 1"));
    Styles(2);
    Styles(3);
    EXPECT_EQ(Numbers(), (QList<int32_t>{3, 2, 1}));
    EXPECT_EQ(TextOf(Styles(1)), QStringLiteral("styl 1")); // a hit
    EXPECT_EQ(Numbers(), (QList<int32_t>{3, 1, 2}));
    Styles(1);
    EXPECT_EQ(Numbers(), (QList<int32_t>{1, 3, 2}));
    Styles(1); // at the front already
    EXPECT_EQ(Numbers(), (QList<int32_t>{1, 3, 2}));
    Styles(4); // full: 2 drops
    EXPECT_EQ(Numbers(), (QList<int32_t>{4, 1, 3}));
    EXPECT_EQ(Cache->GetCount(), 3);
    // Numbers 1, 2, 3 and 4 missed once each, and 1 was hit three times. The four misses needed
    // the file: the first opened it, the other three found it open.
    EXPECT_EQ(Counters(), QStringLiteral("hits 3 miss 4 file hits 3 file miss 1"));
    Styles(2); // dropped, so read again
    EXPECT_EQ(Counters(), QStringLiteral("hits 3 miss 5 file hits 4 file miss 1"));
    // Names compare without regard to case, beyond ASCII too.
    WriteStyles(QStringLiteral("Čtvrť"), 7, QStringLiteral("čtvrť"));
    EXPECT_EQ(TextOf(Styles(7, QStringLiteral("Čtvrť"))), QStringLiteral("čtvrť"));
    EXPECT_EQ(TextOf(Cache->CreateDefinition(ltGrf, QStringLiteral("GRFDATA"), QStringLiteral("čTVRŤ"), QString(),
                                              132, 0, 7, false)),
              QStringLiteral("čtvrť"));
    EXPECT_EQ(Cache->GetCacheHits(), 4);
    // A smaller capacity cuts the list from its end.
    Cache->SetMaxObjects(2);
    // The reads of 2 and then 7 went to the front of 4, 1, 3 and left 7, 2, 4, so a capacity of
    // two cuts off 4.
    EXPECT_EQ(Numbers(), (QList<int32_t>{7, 2}));
    EXPECT_EQ(Cache->GetCount(), 2);
}

TEST_F(GrfCacheTest, WithMaxObjectsZeroNothingIsCached)
{
    WriteStyles(Tbl, 1, QStringLiteral("jediný"));
    Cache->SetMaxObjects(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TextOf(Styles(1)), QStringLiteral("jediný"));
    EXPECT_EQ(Cache->GetCount(), 0);
    // Each request reads anew, yet the file stays open between them: three misses, one opening and
    // two finds.
    EXPECT_EQ(Counters(), QStringLiteral("hits 0 miss 3 file hits 2 file miss 1"));
    Cache->SetMaxObjects(-5);
    EXPECT_EQ(Cache->GetMaxObjects(), 0);
}

TEST_F(GrfCacheTest, ADefinitionGoesAtTheTickAfterItsAge)
{
    WriteStyles(Tbl, 1, QStringLiteral("starý"));
    WriteStyles(Tbl, 2, QStringLiteral("mladší"));
    Styles(1);
    Advance(2);
    Styles(2);
    Advance(299); // 1 is 301 s old, 2 is 299 s
    // Age alone removes nothing; the tick does. The limit lies between 299 and 301 seconds, so the
    // definition read first goes and the other stays.
    Cache->OnTimer();
    EXPECT_EQ(Numbers(), (QList<int32_t>{2}));
    Styles(2);
    EXPECT_EQ(Cache->GetCacheHits(), 1);
    Styles(1);
    EXPECT_EQ(Cache->GetCacheMiss(), 3);
    // A definition the file does not hold is remembered as none until it goes.
    EXPECT_FALSE(Styles(9));
    EXPECT_FALSE(Cache->LastReadReason().isEmpty());
    EXPECT_FALSE(Styles(9));
    EXPECT_EQ(Cache->GetCacheHits(), 2);
}

TEST_F(GrfCacheTest, OpenFilesAreLimitedAndReleasedAfterTheirIdleTime)
{
    WriteStyles(QStringLiteral("A"), 1, QStringLiteral("a"));
    WriteStyles(QStringLiteral("B"), 1, QStringLiteral("b"));
    Cache->SetMaxOpenFiles(1);
    Styles(1, QStringLiteral("A"));
    ASSERT_EQ(Cache->GetFilesCount(), 1);
    // This extra reference keeps the file object alive after the cache drops it. A use count of 1
    // then shows that the cache let go, and the data source that no longer delivers a row shows
    // that the file was closed outright, not left to its destructor.
    IGrfFilePtr first = Cache->Files()[0].F;
    ASSERT_TRUE(first);
    const IidaDataSourcePtr table = first->GetDataSource();
    ASSERT_TRUE(table && table->First());
    Styles(1, QStringLiteral("B"));
    ASSERT_EQ(Cache->GetFilesCount(), 1);
    EXPECT_EQ(Cache->Files()[0].TableName, QStringLiteral("B"));
    EXPECT_EQ(first.use_count(), 1); // forgotten
    EXPECT_FALSE(table->First());    // and closed
    first.reset();
    // The least recently used file goes first.
    Cache->SetMaxOpenFiles(3);
    // Number 2 is in neither table and was not asked for before, so the request has to go to the
    // file and renews its time of use. Number 1 would be answered from the kept definitions.
    Styles(2, QStringLiteral("A"));
    Advance(1);
    Styles(2, QStringLiteral("B"));
    EXPECT_EQ(Cache->GetFilesCount(), 2);
    Cache->SetMaxOpenFiles(0);
    // The 0 is held to 1, so one of the two files has to go. A was last used one second before B,
    // so it is A.
    EXPECT_EQ(Cache->GetMaxOpenFiles(), 1);
    ASSERT_EQ(Cache->GetFilesCount(), 1);
    EXPECT_EQ(Cache->Files()[0].TableName, QStringLiteral("B"));
    // Unused for more than the release time, a file closes at the tick.
    Advance(5);
    // B has been idle for exactly five seconds, which is not yet more than the release time; the
    // sixth second tips it.
    Cache->OnTimer();
    EXPECT_EQ(Cache->GetFilesCount(), 1);
    Advance(1);
    Cache->OnTimer();
    EXPECT_EQ(Cache->GetFilesCount(), 0);
}

TEST_F(GrfCacheTest, AFileThatDoesNotOpenIsHandedOutAsNoneWithItsErrorUntilReleased)
{
    TIdaError error;
    ASSERT_FALSE(TGrfFile::PublicOpen(ltGrf, Db, QStringLiteral("Chybí"), QString(), error));
    const QString expected = QStringLiteral("Chybí: ") + GrfIdtToStr(TGrfIdt::Make(132, 0, 0, 1)) +
                             QStringLiteral(" nejde otevřít ") + IdaErrorToStr(error);
    EXPECT_FALSE(Styles(1, QStringLiteral("Chybí")));
    EXPECT_EQ(Cache->LastReadReason(), expected);
    // The name in another case finds the failed entry again, so the file pair counts one miss and
    // one hit, and the open is not tried twice.
    EXPECT_FALSE(Styles(2, QStringLiteral("chybí")));
    EXPECT_TRUE(Cache->LastReadReason().endsWith(QStringLiteral(" nejde otevřít ") + IdaErrorToStr(error)));
    EXPECT_EQ(Counters(), QStringLiteral("hits 0 miss 2 file hits 1 file miss 1"));
    ASSERT_EQ(Cache->GetFilesCount(), 1);
    EXPECT_FALSE(Cache->Files()[0].F);
    // Once released, it is tried again, and now it opens.
    WriteStyles(QStringLiteral("Chybí"), 3, QStringLiteral("nalezen"));
    Advance(6);
    Cache->OnTimer();
    // Number 3 is asked for, since 1 and 2 are still remembered as none; they are just six seconds
    // old.
    EXPECT_EQ(TextOf(Styles(3, QStringLiteral("Chybí"))), QStringLiteral("nalezen"));
    EXPECT_EQ(Cache->GetFileMiss(), 2);
}

// An empty table name ends the request before definitions and files are looked at, so the counters
// stay at zero. The last argument then decides between null and a new definition, which gets its
// kind, number and layer type from the request.
TEST_F(GrfCacheTest, AnEmptyTableNameTouchesNothingAndMayGiveANewDefinition)
{
    EXPECT_FALSE(Cache->CreateDefinition(ltGrf, Db, QString(), QString(), 132, 0, 4, false));
    const INVObjectPtr created = Cache->CreateDefinition(ltRef, QString(), QString(), QString(), 132, 0, 4, true);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetKind(), 132);
    EXPECT_EQ(created->GetNumber(), 4);
    EXPECT_EQ(created->GetLayerType(), ltRef);
    EXPECT_TRUE(TextOf(created).isEmpty());
    EXPECT_NE(Cache->CreateDefinition(ltRef, Db, QString(), QString(), 132, 0, 4, true), created); // not cached
    EXPECT_EQ(Cache->GetCount(), 0);
    EXPECT_EQ(Counters(), QStringLiteral("hits 0 miss 0 file hits 0 file miss 0"));
    EXPECT_EQ(Cache->GetFilesCount(), 0);
    // A definition the file lacks is created when asked, with the file's name.
    const INVObjectPtr fresh = Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 132, 0, 8, true);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->GetTable().TableName, Tbl);
    EXPECT_EQ(Cache->GetCacheMiss(), 1);
}

// The preview is matched by kind and number alone: another database, another table and specif 5
// still give it, and the counters do not move. Number 1 goes the normal way.
TEST_F(GrfCacheTest, APreviewDefinitionAnswersEveryRequestOfItsKindAndNumber)
{
    auto preview = NewMapObject<TPaletteDef>();
    preview->SetIdt(TGrfIdt::Make(130, 0, 0, 0));
    Cache->SetPreviewDef(preview);
    EXPECT_EQ(Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 130, 0, 0, false), preview);
    EXPECT_EQ(Cache->CreateDefinition(ltGrf, QStringLiteral("Jiná"), QStringLiteral("Jiná"), QString(), 130, 5, 0,
                                      false),
              preview);
    EXPECT_EQ(Counters(), QStringLiteral("hits 0 miss 0 file hits 0 file miss 0"));
    EXPECT_NE(Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 130, 0, 1, true), preview);
    Cache->SetPreviewDef(nullptr);
    EXPECT_FALSE(Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 130, 0, 0, false));
}

TEST_F(GrfCacheTest, AnExceptionOnTheWayIsLoggedAndGivesNone)
{
    karbo::test::LogCapture log;
    // The empty table name with creation asked for leads straight to the throwing factory. The
    // caller gets null, and the log gets one error line with the text of the exception.
    EXPECT_FALSE(Cache->CreateDefinition(ltGrf, QString(), QString(), QString(), ThrowingKind, 0, 1, true));
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("Cache - unknown error (třída selhala)")});
}

// UpdateDefinition does two things: it drops the definition from this cache and posts a message
// that names it to the other clients.
TEST_F(GrfCacheTest, UpdateTellsTheOtherClientsWhatChanged)
{
    WriteStyles(Tbl, 5, QStringLiteral("první"));
    Cache->Activate();
    ASSERT_EQ(TextOf(Styles(5)), QStringLiteral("první"));
    Cache->UpdateDefinition(Db, Tbl, 132, 0, 5);
    EXPECT_TRUE(Cache->Objects().empty());
    ASSERT_EQ(Recorder->Posts.size(), 1);
    EXPECT_EQ(Recorder->Posts[0].Client, 0);
    EXPECT_EQ(Recorder->Posts[0].Type, mtUpdateCache);
    EXPECT_EQ(Recorder->Posts[0].Data, QStringLiteral("DatabaseName=GrfData,TableName=Mapa,Kind=132,Specif=0,Number=5"));
    Cache->UpdateDefinition(QStringLiteral("Moje data"), QStringLiteral("a,b"), 130, -3, 0);
    // An item with a space or a comma is quoted as a whole, name included, so that the list can be
    // split at its commas again. Nothing of this definition was cached; the message goes out all
    // the same.
    EXPECT_EQ(Recorder->Posts[1].Data,
              QStringLiteral("\"DatabaseName=Moje data\",\"TableName=a,b\",Kind=130,Specif=-3,Number=0"));
    // Without a server client only this cache forgets.
    Styles(5);
    Map->SetAsc(nullptr);
    Cache->UpdateDefinition(Db, Tbl, 132, 0, 5);
    EXPECT_TRUE(Cache->Objects().empty());
    EXPECT_EQ(Recorder->Posts.size(), 2);
}

// Two clients of one application server, each with its cache: a change that
// one of them announces makes the other read the definition again.
TEST_F(GrfCacheTest, AnUpdateOfATableThatDidNotOpenOpensItAgain)
{
    // Asked for before the table exists: no file, and the failure is kept.
    EXPECT_FALSE(Styles(1, QStringLiteral("Nová")));
    ASSERT_EQ(Cache->GetFilesCount(), 1);
    EXPECT_FALSE(Cache->Files()[0].F);
    // Another dialog makes the table and announces what it wrote.
    WriteStyles(QStringLiteral("Nová"), 1, QStringLiteral("založen"));
    // The update removes both the remembered null and the failed file entry, with no wait for the
    // release time. The name in lower case matches all the same.
    Cache->UpdateDefinition(Db, QStringLiteral("nová"), 132, 0, 1);
    EXPECT_EQ(TextOf(Styles(1, QStringLiteral("Nová"))), QStringLiteral("založen"));
    // A file that opened stays open over an update.
    ASSERT_EQ(Cache->GetFilesCount(), 1);
    const IGrfFilePtr open = Cache->Files()[0].F;
    ASSERT_TRUE(open);
    Cache->UpdateDefinition(Db, QStringLiteral("Nová"), 132, 0, 1);
    ASSERT_EQ(Cache->GetFilesCount(), 1);
    EXPECT_EQ(Cache->Files()[0].F, open);
}

TEST_F(GrfCacheTest, AnUpdateOnOneClientMakesTheOtherReadAgain)
{
    WriteStyles(Tbl, 5, QStringLiteral("první"));
    const TStandInServerPtr server = NewStandInServer(AppName);
    struct TClient
    {
        std::shared_ptr<TidaManager> Ida = std::make_shared<TidaManager>();
        std::shared_ptr<TStandInAsc> Asc;
        std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    };
    TClient a, b;
    for (TClient* c : {&a, &b}) {
        c->Asc = std::make_shared<TStandInAsc>(c->Ida, server);
        QString error;
        ASSERT_TRUE(ConnectStandInAsc(*c->Asc, AppName, error)) << error.toStdString();
    }
    // One registry per thread: each client's turn puts its services in.
    auto turn = [](const TClient& c) {
        Map->SetIda(c.Ida);
        Map->SetAsc(c.Asc);
    };
    for (TClient* c : {&a, &b}) {
        turn(*c);
        c->Cache->Activate();
        EXPECT_EQ(TextOf(c->Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 132, 0, 5, false)),
                  QStringLiteral("první"));
    }
    Map->SetIda(Store->Ida);
    WriteStyles(Tbl, 5, QStringLiteral("druhý"));
    turn(a);
    karbo::test::LogCapture log;
    a.Cache->UpdateDefinition(Db, Tbl, 132, 0, 5);
    // Lets queued events run, so that a message waiting there reaches b before b is asked again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(u'\n').toStdString();
    turn(b);
    EXPECT_EQ(TextOf(b.Cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 132, 0, 5, false)),
              QStringLiteral("druhý"));
    // One miss for the first read and one after the message; had b kept its definition, the count
    // would still be 1.
    EXPECT_EQ(b.Cache->GetCacheMiss(), 2);
    for (TClient* c : {&a, &b}) {
        // Each cache signs off in its own turn and before its connection ends, because Deactivate
        // takes its handler from the client that Map holds.
        turn(*c);
        c->Cache->Deactivate();
        c->Asc->Disconnect();
    }
}

// A received message, and whether the cached definition (132, specif 0,
// number 5 of Mapa) is forgotten by it.
struct TReceiveCase
{
    const char* Name;
    const char* Msg;
    bool Forgotten;
};
void PrintTo(const TReceiveCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GrfCacheReceive : public GrfCacheTest, public testing::WithParamInterface<TReceiveCase>
{
};

TEST_P(GrfCacheReceive, AReceivedChangeForgetsTheDefinition)
{
    WriteStyles(Tbl, 5, QStringLiteral("první"));
    Cache->Activate();
    ASSERT_EQ(TextOf(Styles(5)), QStringLiteral("první"));
    // The table is rewritten while the cache still holds the old text, so the last read tells the
    // two outcomes apart: the new text if the message dropped the definition, the old one if it
    // was kept.
    WriteStyles(Tbl, 5, QStringLiteral("druhý"));
    const TReceiveMessageEvent handler = Recorder->GetReceiveMessage(mtUpdateCache);
    ASSERT_TRUE(handler);
    handler(3, QString::fromUtf8(GetParam().Msg));
    EXPECT_EQ(TextOf(Styles(5)), GetParam().Forgotten ? QStringLiteral("druhý") : QStringLiteral("první"));
}

// A number that is missing or cannot be parsed counts as 0. Specif=x1 therefore still matches the
// cached specif 0, while Number=5x becomes 0 and misses the cached 5. An empty message drops
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Messages, GrfCacheReceive,
    testing::Values(TReceiveCase{"Exact", "DatabaseName=GrfData,TableName=Mapa,Kind=132,Specif=0,Number=5", true},
                    TReceiveCase{"OtherCase", "DatabaseName=grfdata,TableName=MAPA,Kind=132,Specif=0,Number=5", true},
                    TReceiveCase{"MalformedSpecifIsZero", "DatabaseName=GrfData,TableName=Mapa,Kind=132,Specif=x1,Number=5",
                                 true},
                    TReceiveCase{"MissingSpecifIsZero", "DatabaseName=GrfData,TableName=Mapa,Kind=132,Number=5", true},
                    TReceiveCase{"MalformedNumberIsZero", "DatabaseName=GrfData,TableName=Mapa,Kind=132,Specif=0,Number=5x",
                                 false},
                    TReceiveCase{"OtherNumber", "DatabaseName=GrfData,TableName=Mapa,Kind=132,Specif=0,Number=6", false},
                    TReceiveCase{"OtherTable", "DatabaseName=GrfData,TableName=Mapy,Kind=132,Specif=0,Number=5", false},
                    TReceiveCase{"Empty", "", false}));

TEST_F(GrfCacheTest, ActivateAndDeactivateAndTheEmptying)
{
    WriteStyles(Tbl, 1, QStringLiteral("x"));
    Cache->SetMaxObjects(3);
    Cache->SetMaxOpenFiles(4);
    Cache->SetActualTime(9);
    Cache->SetReleaseFileTime(1);
    Cache->Activate();
    // Activate replaces the limits set above by the defaults, switches the timer on and registers
    // the handler for updates.
    EXPECT_EQ(Cache->GetMaxObjects(), 500);
    EXPECT_EQ(Cache->GetMaxOpenFiles(), 20);
    EXPECT_EQ(Cache->GetActualTime(), 300);
    EXPECT_EQ(Cache->GetReleaseFileTime(), 5);
    EXPECT_TRUE(Cache->TimerEnabled());
    EXPECT_TRUE(Recorder->GetReceiveMessage(mtUpdateCache));
    Styles(1);
    Styles(1);
    EXPECT_TRUE(Cache->TimerEnabled()); // a request keeps it running
    const IidaDataSourcePtr table = Cache->Files()[0].F->GetDataSource();
    ASSERT_TRUE(table && table->First());
    Cache->Deactivate();
    EXPECT_FALSE(Cache->TimerEnabled());
    EXPECT_EQ(Cache->GetFilesCount(), 0);
    EXPECT_FALSE(table->First()); // closed
    EXPECT_FALSE(Recorder->GetReceiveMessage(mtUpdateCache));
    EXPECT_EQ(Cache->GetCount(), 1); // definitions stay until emptied
    Styles(1);
    EXPECT_FALSE(Cache->TimerEnabled()); // nor does a request start it
    // The last request was served from the definitions that Deactivate left in place: a second
    // hit, with no file opened.
    EXPECT_EQ(Counters(), QStringLiteral("hits 2 miss 1 file hits 0 file miss 1"));
    // Number 2 is not in the table, so a null joins the list. That is why two definitions are
    // counted after EmptyFiles, which drops the files and zeroes their counters but leaves the
    // definitions.
    Styles(2);
    Cache->EmptyFiles();
    EXPECT_EQ(Counters(), QStringLiteral("hits 2 miss 2 file hits 0 file miss 0"));
    EXPECT_EQ(Cache->GetFilesCount(), 0);
    EXPECT_EQ(Cache->GetCount(), 2);
    Cache->EmptyCache();
    EXPECT_EQ(Counters(), QStringLiteral("hits 0 miss 0 file hits 0 file miss 0"));
    EXPECT_EQ(Cache->GetCount(), 0);
    Styles(1);
    // Does the work of EmptyFiles and EmptyCache in one call.
    Cache->Clear();
    EXPECT_EQ(Counters(), QStringLiteral("hits 0 miss 0 file hits 0 file miss 0"));
    EXPECT_EQ(Cache->GetCount(), 0);
    EXPECT_EQ(Cache->GetFilesCount(), 0);
}

TEST_F(GrfCacheTest, ConfigurationLoadsWithDefaultsAndRoundTrips)
{
    const QString section = QStringLiteral("Environment\\GrfCache");
    auto cfg = TMapCfgStorage::Create();
    // Loading from a storage without these values gives the defaults instead of leaving the limits
    // as they are; limits unlike the defaults make that visible.
    Cache->SetMaxObjects(7);
    Cache->SetMaxOpenFiles(3);
    Cache->SetActualTime(9);
    Cache->SetReleaseFileTime(1);
    Cache->LoadConfiguration(cfg, section);
    EXPECT_EQ(QList<int>({Cache->GetMaxObjects(), Cache->GetMaxOpenFiles(), Cache->GetActualTime(),
                          Cache->GetReleaseFileTime()}),
              QList<int>({500, 20, 300, 5}));
    Cache->SetMaxObjects(1000);
    Cache->SetMaxOpenFiles(2);
    Cache->SetActualTime(60);
    Cache->SetReleaseFileTime(30);
    Cache->SaveConfiguration(cfg, section);
    EXPECT_EQ(cfg->ReadInteger(section, QStringLiteral("MaxObjects"), 0), 1000);
    EXPECT_EQ(cfg->ReadInteger(section, QStringLiteral("ReleaseFileTime"), 0), 30);
    auto other = TGrfCache::Create();
    other->LoadConfiguration(cfg, section);
    EXPECT_EQ(QList<int>({other->GetMaxObjects(), other->GetMaxOpenFiles(), other->GetActualTime(),
                          other->GetReleaseFileTime()}),
              QList<int>({1000, 2, 60, 30}));
    // Values out of their ranges are held to them as the setters hold them.
    cfg->WriteInteger(section, QStringLiteral("MaxOpenFiles"), 0);
    other->LoadConfiguration(cfg, section);
    EXPECT_EQ(other->GetMaxOpenFiles(), 1);
}

} // namespace

} // namespace grfcachetest
