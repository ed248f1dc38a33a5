// The users' private styles on the remote application server: the table
// comes with the installation, so that a plain user's first program makes
// and uses his style tables before any administrator's program ran; each
// login reaches his own style tables and the rows that are nobody's, an
// administrator every row.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/layers/grf/GrfAppInterfaceStoreWorld.h"
#include "support/LogCapture.h"

namespace karbo::test::pgapp {

namespace {

using grfapp_store::TFiles;
using grfapp_store::TLayers;

constexpr uint8_t cPointKind = 1;

// A program logged in as a new account: its own database manager, server
// client, graphic-file cache and graphic layer, and the user's rows.
struct TStylesProgram
{
    TPgClient C;
    QString Login;
    uint32_t Id = 0;
    std::shared_ptr<TStandInSysAdminMgr> Admin = std::make_shared<TStandInSysAdminMgr>();
    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TFiles> Files = std::make_shared<TFiles>();
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    IMapInterfacePtr Registry = std::make_shared<TMapInterface>();

    void Start(const QString& Prefix)
    {
        const QString password = QStringLiteral("heslo-%1-6").arg(Prefix);
        Login = TPgAppWorld::Get().NewUser(Prefix, password, Id, false);
        QString error;
        ASSERT_TRUE(C.Connect(error)) << error.toStdString();
        ASSERT_EQ(C.Login(Login, password, error), Id) << error.toStdString();
        TUserRec rec;
        rec.Common.UserID = Id;
        rec.Common.LoginName = Login;
        Admin->AddUser(rec, sgUsers);
        ASSERT_TRUE(Admin->SetActiveUser(Id));
        Registry->SetAsc(C.Asc);
        Registry->SetIda(C.Ida);
        Registry->SetSysAdmin(Admin);
        Registry->SetGRFCache(Cache);
        Files->StyleTheme = 1;
        Layers->Grf = std::make_shared<TLayerGRF>();
        Layers->Grf->SetCfg(Files);
        Layers->Grf->SetApp(std::make_shared<TGrfAppInterface>());
        Registry->SetLayers(Layers);
    }
    // The program's turn: the thread's registry is its.
    void Use() const { Map = Registry; }
    ~TStylesProgram()
    {
        if (Layers)
            Layers->Grf.reset();
    }
};

// A style table of theme 1 for User, one point style Name, as the styles
// dialog writes it into the private styles.
bool WriteOwnStyle(const TStylesProgram& P, const QString& Name, QString& Error)
{
    P.Use();
    TIdaError error;
    const IGrfFilePtr file =
        TGrfFile::Open(P.C.Asc->GetCfgDbName(), cPgPrivateStylesTable, QString(), true, error);
    if (!file) {
        Error = IdaErrorToStr(error);
        return false;
    }
    const auto table = NewMapObject<TObjStyles>();
    table->SetIdt(TGrfIdt::Make(TObjStyles::Kind, 0, 1, int32_t(P.Id)));
    table->StyleWrite(Name, QStringLiteral("vlastní styl"), CreateMapObjectByKind(cPointKind));
    const bool written = file->ObjectWrite(table, true);
    Error = file->GetLastErrorStr();
    file->Close();
    P.Cache->EmptyCache();
    return written;
}

// The point styles the program's graphic layer lists for its active theme.
QStringList Listed(const TStylesProgram& P)
{
    P.Use();
    QStringList list;
    P.Layers->Grf->StyleList(list, cPointKind);
    return list;
}

} // namespace

class PgAppPrivateStylesProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        FOldMap = Map;
    }
    void TearDown() override { Map = FOldMap; }
    IMapInterfacePtr FOldMap;
};

TEST_F(PgAppPrivateStylesProgramTest, APlainUsersFirstProgramMakesAndUsesHisOwnStylesAndSeesNoOtherUsers)
{
    LogCapture log;
    TStylesProgram first, second;
    first.Start(QStringLiteral("PS"));
    second.Start(QStringLiteral("PT"));
    ASSERT_FALSE(HasFatalFailure());
    const QString mine = QStringLiteral("Můj%1").arg(first.Id), theirs = QStringLiteral("Jeho%1").arg(second.Id);
    QString error;
    ASSERT_TRUE(WriteOwnStyle(first, mine, error)) << error.toStdString();
    ASSERT_TRUE(WriteOwnStyle(second, theirs, error)) << error.toStdString();

    // Each program finds, lists and applies its user's own style.
    for (const auto& [program, own, other] : {std::tuple{&first, mine, theirs}, std::tuple{&second, theirs, mine}}) {
        program->Use();
        EXPECT_TRUE(program->Layers->Grf->StyleDefined(own, cPointKind)) << own.toStdString();
        EXPECT_EQ(program->Layers->Grf->StyleFind(own, cPointKind).Name, own);
        EXPECT_FALSE(program->Layers->Grf->StyleExists(other, cPointKind)) << other.toStdString();
        const QStringList list = Listed(*program);
        EXPECT_TRUE(list.contains(own + QStringLiteral("=vlastní styl"))) << list.join(u',').toStdString();
        EXPECT_FALSE(list.join(u',').contains(other)) << list.join(u',').toStdString();
    }
    // What is stored is each user's own table, numbered by him.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT string_agg(number::text, ',' ORDER BY number) FROM "
                                                    "karbolinexcfg.privatestyles WHERE kind = 132 AND number IN (%1, %2)")
                                         .arg(first.Id)
                                         .arg(second.Id)),
              QStringLiteral("%1,%2").arg(std::min(first.Id, second.Id)).arg(std::max(first.Id, second.Id)));
    EXPECT_EQ(log.Lines(mtErr), QStringList());
    EXPECT_EQ(log.Lines(mtWrn), QStringList());
}

// The rows of kind Kind, specif Specif of Table in Schema as
// "kind:number:md5 of the data", in order.
QString StoredRows(const QString& Schema, const QString& Table, uint32_t Specif)
{
    return TPgCluster::Get().Psql(QStringLiteral("SELECT string_agg(kind || ':' || number || ':' || md5(coalesce(data, '')), ',' "
                                                 "ORDER BY kind, number) FROM %1.%2 WHERE specif = %3")
                                      .arg(Schema, Table)
                                      .arg(Specif));
}

TEST_F(PgAppPrivateStylesProgramTest, TheInstallationMovesTheUsersStylesOutOfTheGraphicDatabaseOnceAsTheProgramDid)
{
    TStylesProgram user;
    user.Start(QStringLiteral("PM"));
    ASSERT_FALSE(HasFatalFailure());
    user.Use();
    // An earlier installation's styles file: the user's style table, another
    // user's, the common one and an object of another kind, all of this
    // case's theme.
    const int32_t theme = int32_t(user.Id), other = int32_t(user.Id) + 1;
    const QString mine = QStringLiteral("Přesunutý%1").arg(user.Id);
    {
        TIdaError error;
        const IGrfFilePtr styles = TGrfFile::Open(user.C.Asc->GetDbProxy(ltGrf), QStringLiteral("Styles"), QString(), true, error);
        ASSERT_TRUE(styles) << IdaErrorToStr(error).toStdString();
        for (const int32_t number : {int32_t(user.Id), other, 0}) {
            const auto table = NewMapObject<TObjStyles>();
            table->SetIdt(TGrfIdt::Make(TObjStyles::Kind, 0, theme, number));
            table->StyleWrite(number == int32_t(user.Id) ? mine : QStringLiteral("Styl%1").arg(number),
                              QStringLiteral("vlastní styl"), CreateMapObjectByKind(cPointKind));
            ASSERT_TRUE(styles->ObjectInsert(table, false)) << styles->GetLastErrorStr().toStdString();
        }
        const IMapObjectPtr point = CreateMapObjectByKind(cPointKind);
        point->SetIdt(TGrfIdt::Make(cPointKind, 0, theme, 1));
        ASSERT_TRUE(styles->ObjectInsert(point, false)) << styles->GetLastErrorStr().toStdString();
        styles->Close();
    }
    const QString before = StoredRows(QStringLiteral("karbolinexgrf"), QStringLiteral("styles"), user.Id);
    ASSERT_EQ(before.count(u','), 3) << before.toStdString();
    const QStringList rows = before.split(u',');
    // As before this installation: no move made yet.
    TPgCluster::Get().Psql(QStringLiteral("DELETE FROM karbo_srv.key_values WHERE key = '$private-styles-moved'"));
    QStringList notified;
    QString error;
    ASSERT_TRUE(TPgAppWorld::Get().Provision(notified, error)) << error.toStdString();
    // The users' style tables are in the private styles only, stored as
    // they were; the common one and the other kind stay.
    EXPECT_EQ(StoredRows(QStringLiteral("karbolinexcfg"), QStringLiteral("privatestyles"), user.Id),
              rows.at(2) + u',' + rows.at(3));
    EXPECT_EQ(StoredRows(QStringLiteral("karbolinexgrf"), QStringLiteral("styles"), user.Id),
              rows.at(0) + u',' + rows.at(1));
    // His program reads his style from its new place.
    user.Cache->EmptyCache();
    user.Files->StyleTheme = theme;
    EXPECT_TRUE(user.Layers->Grf->StyleDefined(mine, cPointKind));
    // Once: a style table put back into the styles file stays there.
    TPgCluster::Get().Psql(QStringLiteral("WITH m AS (DELETE FROM karbolinexcfg.privatestyles WHERE specif = %1 AND "
                                          "number = %2 RETURNING kind, level, specif, number, data) INSERT INTO "
                                          "karbolinexgrf.styles (kind, level, specif, number, data) SELECT * FROM m")
                               .arg(theme)
                               .arg(other));
    ASSERT_TRUE(TPgAppWorld::Get().Provision(notified, error)) << error.toStdString();
    EXPECT_EQ(StoredRows(QStringLiteral("karbolinexcfg"), QStringLiteral("privatestyles"), user.Id), rows.at(2));
    EXPECT_EQ(StoredRows(QStringLiteral("karbolinexgrf"), QStringLiteral("styles"), user.Id),
              rows.at(0) + u',' + rows.at(1) + u',' + rows.at(3));
}

TEST_F(PgAppPrivateStylesProgramTest, TheTableAnAdministratorsProgramMadeBeforeIsTheInstallationsAgainWithOnlyItsRights)
{
    uint32_t adminId = 0;
    const QString admin = TPgAppWorld::Get().NewUser(QStringLiteral("PA"), QStringLiteral("heslo-PA-6"), adminId, true);
    const QString data = PgDataRole(TPgCluster::Get().Info().Database);
    // As an earlier installation left it: his, and lent whole to the users' SQL.
    TPgCluster::Get().Psql(QStringLiteral("ALTER TABLE karbolinexcfg.privatestyles OWNER TO \"%1\"; "
                                          "GRANT ALL ON karbolinexcfg.privatestyles TO \"%2\", PUBLIC")
                               .arg(admin, data));
    const auto rights = [] {
        return TableRights(QStringLiteral("karbolinexcfg.privatestyles"),
                           QStringLiteral("karbolinex_spravci,karbolinex_definer"));
    };
    ASSERT_TRUE(rights().startsWith(admin + u'/')) << rights().toStdString();
    QStringList notified;
    QString error;
    ASSERT_TRUE(TPgAppWorld::Get().Provision(notified, error)) << error.toStdString();
    EXPECT_EQ(rights(), QStringLiteral("%1/karbolinex_user:DELETE,karbolinex_user:INSERT,karbolinex_user:SELECT,"
                                       "karbolinex_user:UPDATE,%2:SELECT/true")
                            .arg(TPgCluster::Get().Info().User, data));
}

// Who reaches which rows of the private styles over his own login.
enum class TWho { Self, Administrator };

struct TRowCase
{
    const char* Name;
    TWho By;
    // {ME} is the plain user's identifier, {OTHER} another plain user's,
    // {S} the theme (Specif) of this case's rows.
    const char* Sql;
    // What it answers, its rows joined by ','.
    const char* Answer;
};

void PrintTo(const TRowCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

const TRowCase cRowCases[] = {
    {"OwnRead", TWho::Self, "SELECT count(*) FROM karbolinexcfg.privatestyles WHERE specif = {S} AND number = {ME}", "1"},
    {"OwnAdded", TWho::Self,
     "INSERT INTO karbolinexcfg.privatestyles (kind, level, specif, number) VALUES (132, 1, {S}, {ME}) RETURNING number",
     "{ME}"},
    {"OwnChanged", TWho::Self,
     "WITH c AS (UPDATE karbolinexcfg.privatestyles SET data = 'nové'::bytea WHERE specif = {S} AND number = {ME} "
     "RETURNING 1) SELECT count(*) FROM c",
     "1"},
    {"OwnDeleted", TWho::Self,
     "WITH c AS (DELETE FROM karbolinexcfg.privatestyles WHERE specif = {S} AND number = {ME} RETURNING 1) "
     "SELECT count(*) FROM c",
     "1"},
    {"NobodysRowsRead", TWho::Self,
     "SELECT string_agg(kind || ':' || number, ',' ORDER BY kind, number <> 0, number <> {ME}) FROM "
     "karbolinexcfg.privatestyles "
     "WHERE specif = {S}",
     "130:{OTHER},132:0,132:{ME}"},
    {"NobodysRowsNotChanged", TWho::Self,
     "WITH c AS (UPDATE karbolinexcfg.privatestyles SET data = NULL WHERE specif = {S} AND number <> {ME} RETURNING 1) "
     "SELECT count(*) FROM c",
     "0"},
    {"AdministratorReadsEveryRow", TWho::Administrator,
     "SELECT string_agg(kind || ':' || number, ',' ORDER BY kind, number <> 0, number <> {ME}) FROM "
     "karbolinexcfg.privatestyles "
     "WHERE specif = {S}",
     "130:{OTHER},132:0,132:{ME},132:{OTHER}"},
    {"AdministratorChangesEveryRow", TWho::Administrator,
     "WITH c AS (UPDATE karbolinexcfg.privatestyles SET data = 'správce'::bytea WHERE specif = {S} RETURNING 1) "
     "SELECT count(*) FROM c",
     "4"},
    {"AdministratorDeletesAUsersRow", TWho::Administrator,
     "WITH c AS (DELETE FROM karbolinexcfg.privatestyles WHERE specif = {S} AND number = {OTHER} AND kind = 132 "
     "RETURNING 1) SELECT count(*) FROM c",
     "1"},
};

class PgAppPrivateStylesRowsTest : public ::testing::TestWithParam<TRowCase>
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        TPgAppWorld& w = TPgAppWorld::Get();
        FMe = w.NewUser(QStringLiteral("R"), QStringLiteral("heslo-R-6"), FMeId, false);
        FOther = w.NewUser(QStringLiteral("O"), QStringLiteral("heslo-O-6"), FOtherId, false);
        FAdmin = w.NewUser(QStringLiteral("M"), QStringLiteral("heslo-M-6"), FAdminId, true);
        // This case's rows: the user's, another user's, the shared table of
        // number 0 and a row of another kind.
        TPgCluster::Get().Psql(QStringLiteral("INSERT INTO karbolinexcfg.privatestyles (kind, level, specif, number) "
                                              "VALUES (132, 0, %1, %2), (132, 0, %1, %3), (132, 0, %1, 0), (130, 0, %1, %3)")
                                   .arg(FMeId)
                                   .arg(FMeId)
                                   .arg(FOtherId));
    }
    QString Filled(const char* Text) const
    {
        return QString::fromUtf8(Text)
            .replace(QStringLiteral("{ME}"), QString::number(FMeId))
            .replace(QStringLiteral("{OTHER}"), QString::number(FOtherId))
            .replace(QStringLiteral("{S}"), QString::number(FMeId));
    }
    QString FMe, FOther, FAdmin;
    uint32_t FMeId = 0, FOtherId = 0, FAdminId = 0;
};

TEST_P(PgAppPrivateStylesRowsTest, ReachesTheRowsItsLoginMay)
{
    const TRowCase& c = GetParam();
    TPgAppLink link(c.By == TWho::Self ? TPgAppWorld::Get().As(FMe, QStringLiteral("heslo-R-6"))
                                       : TPgAppWorld::Get().As(FAdmin, QStringLiteral("heslo-M-6")));
    QString all;
    try {
        for (const QStringList& r : link.Query(Filled(c.Sql)))
            all += (all.isEmpty() ? QString() : QStringLiteral(",")) + r.join(u',');
    } catch (const EPgAppError& e) {
        FAIL() << e.Message().toStdString();
    }
    EXPECT_EQ(all, Filled(c.Answer));
}

INSTANTIATE_TEST_SUITE_P(Server, PgAppPrivateStylesRowsTest, ::testing::ValuesIn(cRowCases),
                         [](const ::testing::TestParamInfo<TRowCase>& I) { return std::string(I.param.Name); });

} // namespace karbo::test::pgapp
