// The RZV import run against an FTP server in this process, its directory
// "nehody" filled with packages made by the test: nothing to import, data
// not newer answered No and Yes, collision places before descriptions, the
// renaming of imported archives (not of those already marked), a failed
// download among good ones, the refused connection and the missing
// directory, the interruption that skips the descriptions, the older
// engine's session asked for only when an older archive is listed, the
// dates of today, and the account's password in no log line or message.
#include "RzvImportWorld.h"

#include "kernel/base/UserSettings.h"
#include "support/LogCapture.h"
#include "support/LoopbackFtp.h"
#include "support/StoreFile.h"

#include <QDateTime>

namespace rzvimportruntest {

namespace {

using namespace rzvimport_world;

class RzvRun : public RzvImportWorld
{
protected:
    void SetUp() override
    {
        RzvImportWorld::SetUp();
        ASSERT_TRUE(QDir(Server.Root).mkpath(u("nehody")));
        WriteRzvFtpAccount({u("127.0.0.1"), Server.Port, Server.User, Server.Password});
    }
    // A package put on the server under Name.
    void Publish(const QString& Name, const QList<TPackPlace>& Places, const QList<TPackDescription>& Descriptions)
    {
        const QString zip = MakeArchive(Name, Places, Descriptions);
        ASSERT_TRUE(QFile::copy(zip, Server.File(u("nehody/") + Name)));
    }
    QStringList ServerFiles() const
    {
        QStringList names = QDir(Server.File(u("nehody"))).entryList(QDir::Files, QDir::Name);
        return names;
    }
    std::shared_ptr<TImportRZVController> Controller()
    {
        auto c = std::make_shared<TImportRZVController>(ltGrf);
        c->SetClearDestFile(false);
        c->SetTimeOut(5000);
        return c;
    }
    static TGrfIdt Pt(int32_t Number) { return TGrfIdt::Make(1, 11, 0, Number); }
    QStringList PlaceIds()
    {
        QStringList ids;
        for (const TNehodaRzvRec& r : Places())
            ids << r.IdNeh;
        return ids;
    }

    karbo::test::LogCapture Log;
    karbo::test::TFtpServer Server;
    const QDateTime Pinned{QDate(2025, 2, 14), QTime(9, 0), QTimeZone::utc()};
};

TEST_F(RzvRun, WithNoArchiveOnTheServerOnlyTheInformationIsShown)
{
    const auto c = Controller();
    c->PerformProcessing(pmProgress);
    EXPECT_EQ(Shown, QStringList{u("I: Na internetu se nenachází novější data.")});
    EXPECT_EQ(Server.Logins, 0);
}

TEST_F(RzvRun, CollisionPlacesComeBeforeTheDescriptionsAndEachImportedArchiveIsMarked)
{
    const TScopedClock clock(Pinned);
    const QString col = ColName();
    const QString acc = AccName();
    Publish(col, {Place(u("N1"), 1, 20, 20)}, {});
    Publish(acc, {}, {Description(u("N1"), 45000), Description(u("N2"), 45001)});
    const auto c = Controller();
    c->SetColInt({col});
    c->SetAccInt({acc});
    c->SetDCol(45600);
    c->SetDAcc(45601);
    c->PerformProcessing(pmProgress);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(c->Completed());
    EXPECT_EQ(PlaceIds(), QStringList{u("N1")});
    const QList<tNehodaPopisRec> d = Descriptions();
    ASSERT_EQ(d.size(), 2);
    // The description learns of its collision place: the places came first.
    EXPECT_TRUE(d[0].GrfObj);
    EXPECT_FALSE(d[1].GrfObj);
    EXPECT_EQ(ServerFiles(), (QStringList{u("_") + acc, u("_") + col}));
    // Today's date, not the data's.
    EXPECT_EQ(c->GetLastActCol(), Date());
    EXPECT_EQ(c->GetLastActAcc(), Date());
    EXPECT_NE(c->GetLastActCol(), 45600);
    // Only archives of the newer form: no session of the older engine.
    EXPECT_FALSE(World.Ida->SessionExists(TImportRZVController::FFSessionName));
    EXPECT_TRUE(TempLeftovers().isEmpty()) << TempLeftovers().join(u'|').toStdString();
}

struct TNewerCase
{
    const char* Name;
    bool Answer;
    bool Imported;
};

void PrintTo(const TNewerCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RzvRunNotNewer : public RzvRun, public testing::WithParamInterface<TNewerCase>
{
};

TEST_P(RzvRunNotNewer, DataNoNewerThanTheLastImportAreImportedOnlyWhenTheUserSaysSo)
{
    const TNewerCase& k = GetParam();
    const TScopedClock clock(Pinned);
    const QString col = ColName();
    Publish(col, {Place(u("N1"), 1, 20, 20)}, {});
    const auto c = Controller();
    c->SetLastActCol(45600);
    c->SetColInt({col});
    c->SetDCol(45600);
    Answer = k.Answer;
    c->PerformProcessing(pmProgress);
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown[0], u("Q: Data <b>míst střetu</b> na internetu nejsou novější.<br>Chcete přesto provést aktualizaci ?"));
    EXPECT_EQ(PlaceIds(), k.Imported ? QStringList{u("N1")} : QStringList());
    EXPECT_EQ(ServerFiles(), QStringList{k.Imported ? u("_") + col : col});
    EXPECT_EQ(c->GetLastActCol(), k.Imported ? Date() : TDateTime(45600));
}

const TNewerCase newerCases[] = {{"AnsweredNo", false, false}, {"AnsweredYes", true, true}};

INSTANTIATE_TEST_SUITE_P(Question, RzvRunNotNewer, testing::ValuesIn(newerCases),
                         [](const testing::TestParamInfo<TNewerCase>& i) { return std::string(i.param.Name); });

TEST_F(RzvRun, AnArchiveMarkedEarlierIsImportedAgainButNotRenamed)
{
    const QString col = u("_") + ColName();
    Publish(col, {Place(u("N1"), 1, 20, 20)}, {});
    const auto c = Controller();
    c->SetColInt({col});
    c->SetDCol(45600);
    c->PerformProcessing(pmProgress);
    EXPECT_EQ(PlaceIds(), QStringList{u("N1")});
    EXPECT_EQ(ServerFiles(), QStringList{col});
}

TEST_F(RzvRun, AFailedDownloadKeepsTheDateWhileTheOtherArchivesGoOn)
{
    const TScopedClock clock(Pinned);
    const QString missing = ColName(u("a"));
    const QString good = ColName(u("b"));
    Publish(good, {Place(u("N1"), 1, 20, 20)}, {});
    const auto c = Controller();
    c->SetLastActCol(45000);
    c->SetColInt({missing, good});
    c->SetDCol(45600);
    c->PerformProcessing(pmProgress);
    EXPECT_EQ(Shown, QStringList{u("E: Chyba stažení dat (") + missing + u(") !")});
    EXPECT_EQ(PlaceIds(), QStringList{u("N1")});
    EXPECT_EQ(ServerFiles(), QStringList{u("_") + good});
    EXPECT_EQ(c->GetLastActCol(), 45000);
    EXPECT_FALSE(c->Completed());
}

TEST_F(RzvRun, AnArchiveThatFailsToImportStaysOnTheServerUnderItsName)
{
    const QString broken = ColName(u("a"));
    ASSERT_TRUE(QFile(Server.File(u("nehody/") + broken)).open(QIODevice::WriteOnly));
    const auto c = Controller();
    c->SetColInt({broken});
    c->SetDCol(45600);
    c->PerformProcessing(pmProgress);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(u("E: Archiv ") + broken + u(" nelze rozbalit"))) << Shown[0].toStdString();
    EXPECT_EQ(ServerFiles(), QStringList{broken});
    EXPECT_EQ(c->GetLastActCol(), 0);
}

// A package whose collision places' table names, in its dictionary, an
// index key on a field the table lacks is refused with a message naming the
// table, not read (nor crashed on); nothing of it is imported and the
// archive stays under its name.
TEST_F(RzvRun, AnArchiveWithADamagedDictionaryIsRefusedWithAMessage)
{
    const QString col = ColName();
    karbo::test::TempDir store;
    MakeStore(store.path(), {Place(u("N1"), 1, 20, 20)}, {});
    karbo::test::StoreFileExec(store.path(), u("UPDATE \"nx$keyfields\" SET field = 'Zmizelé'"));
    const QString zip = Files.file(col);
    QString error;
    ASSERT_TRUE(RzvPack(zip, StoreFiles(store.path()), error)) << error.toStdString();
    ASSERT_TRUE(QFile::copy(zip, Server.File(u("nehody/") + col)));
    const auto c = Controller();
    c->SetColInt({col});
    c->SetDCol(45600);
    c->PerformProcessing(pmProgress);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Shown[0], u("E: Chyba otevření informační tabulky MS ( NEHODY_NehRzv ) !"));
    EXPECT_TRUE(PlaceIds().isEmpty());
    EXPECT_EQ(ServerFiles(), QStringList{col});
}

TEST_F(RzvRun, ARefusedConnectionAndAMissingDirectoryAreTheirOwnErrors)
{
    {
        const auto c = Controller();
        int port = 0;
        const int s = karbo::test::Listen(port);
        ::close(s);
        WriteRzvFtpAccount({u("127.0.0.1"), port, Server.User, Server.Password});
        c->SetColInt({ColName()});
        c->SetDCol(45600);
        c->PerformProcessing(pmProgress);
        EXPECT_EQ(Shown, QStringList{u("E: Chyba spojení s FTP serverem !")});
    }
    Shown.clear();
    WriteRzvFtpAccount({u("127.0.0.1"), Server.Port, Server.User, Server.Password});
    ASSERT_TRUE(QDir(Server.File(u("nehody"))).removeRecursively());
    const auto c = Controller();
    c->SetColInt({ColName()});
    c->SetDCol(45600);
    c->PerformProcessing(pmProgress);
    EXPECT_EQ(Shown, QStringList{u("E: Chyba stažení dat !")});
}

TEST_F(RzvRun, AnInterruptionDuringTheCollisionPlacesSkipsTheDescriptions)
{
    const QString col = ColName();
    const QString acc = AccName();
    Publish(col, {Place(u("N1"), 1, 20, 20), Place(u("N2"), 2, 20, 20), Place(u("N3"), 3, 20, 20)}, {});
    Publish(acc, {}, {Description(u("N1"), 45000)});
    Prog->InterruptAfter = 1;
    const auto c = Controller();
    c->SetColInt({col});
    c->SetAccInt({acc});
    c->SetDCol(45600);
    c->SetDAcc(45600);
    c->PerformProcessing(pmProgress);
    EXPECT_TRUE(c->Interrupted());
    // The abort pressed during the first row is seen after the row that
    // follows it; the rows before it stay.
    EXPECT_EQ(PlaceIds(), (QStringList{u("N1"), u("N2")}));
    EXPECT_TRUE(Descriptions().isEmpty());
    // Only partly imported: the archive keeps its name, the date stays.
    EXPECT_EQ(ServerFiles(), (QStringList{acc, col}));
    EXPECT_EQ(c->GetLastActCol(), 0);
    EXPECT_FALSE(c->Completed());
}

TEST_F(RzvRun, AnOlderArchiveAsksForTheOlderEngineWhoseSessionThisProgramLacks)
{
    // The program has no driver of the older engine, so a run with an
    // archive of the older form stops before it downloads anything.
    const QString older = u("STRET_") + Tag + u(".zip");
    Publish(older, {Place(u("N1"), 1, 20, 20)}, {});
    const auto c = Controller();
    c->SetColInt({older});
    c->SetDCol(45600);
    c->PerformProcessing(pmProgress);
    EXPECT_EQ(Shown, QStringList{u("E: Chyba inicializace FF session !")});
    EXPECT_EQ(Server.Logins, 0);
    EXPECT_TRUE(PlaceIds().isEmpty());
    EXPECT_EQ(ServerFiles(), QStringList{older});
}

TEST_F(RzvRun, AnEmptyListOfOneKindNeedsNoOlderEngine)
{
    const QString col = ColName();
    Publish(col, {Place(u("N1"), 1, 20, 20)}, {});
    const auto c = Controller();
    c->SetColInt({col});
    c->SetDCol(45600);
    c->SetDAcc(45600);
    c->PerformProcessing(pmProgress);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(PlaceIds(), QStringList{u("N1")});
    EXPECT_FALSE(World.Ida->SessionExists(TImportRZVController::FFSessionName));
}

TEST_F(RzvRun, TheAccountsPasswordReachesNoLogLineAndNoMessage)
{
    Publish(ColName(), {Place(u("N1"), 1, 20, 20)}, {});
    const auto c = Controller();
    c->SetColInt({ColName(), ColName(u("missing"))});
    c->SetDCol(45600);
    c->PerformProcessing(pmProgress);
    WriteRzvFtpAccount({u("127.0.0.1"), Server.Port, Server.User, Server.Password + u("x")});
    Controller()->DownloadAndImport({ColName()}, true);
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_FALSE(Log.Raw().contains(Server.Password));
    for (const QString& m : Shown)
        EXPECT_FALSE(m.contains(Server.Password)) << m.toStdString();
    for (const QString& m : Prog->Log)
        EXPECT_FALSE(m.contains(Server.Password)) << m.toStdString();
    // The stored form is not the password either.
    const std::unique_ptr<QSettings> s = OpenUserSettings();
    EXPECT_FALSE(s->value(u("RzvFtp/Password")).toString().contains(Server.Password));
    EXPECT_EQ(ReadRzvFtpAccount().Password, Server.Password + u("x"));
}

TEST(RzvSessionType, NamesWith2010FromTheSecondCharacterAreOfTheNewerEngine)
{
    EXPECT_EQ(TImportRZVController::FileSessionType(QStringLiteral("STRET2010_QVM_1.ZIP")), stNexus4);
    EXPECT_EQ(TImportRZVController::FileSessionType(QStringLiteral("_NEHODY2010_QVM.ZIP")), stNexus4);
    EXPECT_EQ(TImportRZVController::FileSessionType(QStringLiteral("2010STRET.ZIP")), stFF1);
    EXPECT_EQ(TImportRZVController::FileSessionType(QStringLiteral("STRETDN.ZIP")), stFF1);
    EXPECT_EQ(TImportRZVController::ListSessionType({}), stFF1);
    EXPECT_EQ(TImportRZVController::ListSessionType({QStringLiteral("STRET.ZIP"), QStringLiteral("STRET2010.ZIP")}),
              stNexus4);
    EXPECT_FALSE(TImportRZVController::SafeRemoteName(QStringLiteral("../x.zip")));
    EXPECT_FALSE(TImportRZVController::SafeRemoteName(QStringLiteral("a/b.zip")));
    EXPECT_FALSE(TImportRZVController::SafeRemoteName(QStringLiteral("a\\b.zip")));
    EXPECT_TRUE(TImportRZVController::SafeRemoteName(QStringLiteral("stret2010_qvm_1.zip")));
}

} // namespace

} // namespace rzvimportruntest
