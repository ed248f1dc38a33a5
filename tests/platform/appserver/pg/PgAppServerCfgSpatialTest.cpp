// The spatial index of a graphic table in the configuration database (the
// users' private styles live there): an administrator's program makes the
// table and its index, a plain user's program finds the index ready, and a
// plain user's login may not write the catalogue of the indexes.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "platform/appserver/AppServerData.h"
#include "platform/engine/SqlLiterals.h"

namespace karbo::test::pgapp {

namespace {

using TLoggedIn = TPgLoggedIn;

// The graphic table Name of the configuration database as P's program opens it.
IidaTablePtr OpenGrfTable(TLoggedIn& P, const QString& Name, bool CanCreate)
{
    const IidaDatabasePtr db = P.C.Ida->GetSession(QStringLiteral("applic"))->DatabaseOpen(P.C.Asc->GetCfgDbName());
    if (!db)
        return nullptr;
    TidaTableOpenOptions options;
    if (CanCreate)
        options = {ooCanCreate};
    const IidaTablePtr t = db->TableOpen(Name, QString(), TGrfFile::Fields(), TGrfFile::Indices(),
                                         TGrfFile::TableInfo(cAppServerOwner, cAppServerAppName), options, nullptr,
                                         nullptr);
    EXPECT_TRUE(t) << db->GetLastErrorText().toStdString();
    return t;
}

QString Catalogue()
{
    return TPgCluster::Get().Psql(QStringLiteral("SELECT string_agg(name || ':' || tbl || ':' || rect, ',' ORDER BY name) "
                                                 "FROM karbolinexcfg.\"nx$spatial\""));
}

} // namespace

class PgAppCfgSpatialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        Admin.LogIn(QStringLiteral("SI"), sgAdministrators);
        Plain.LogIn(QStringLiteral("UI"), sgUsers);
        Table = QStringLiteral("Styly%1").arg(Plain.Id);
        const IidaTablePtr made = OpenGrfTable(Admin, Table, true);
        ASSERT_TRUE(made);
        ASSERT_TRUE(EnsureGrfRectIndex(*made)) << made->GetLastErrorText().toStdString();
        made->Close();
    }
    TLoggedIn Admin, Plain;
    QString Table;
};

TEST_F(PgAppCfgSpatialTest, APlainUsersProgramFindsTheIndexTheAdministratorsProgramMade)
{
    const QString before = Catalogue();
    ASSERT_TRUE(before.contains(u':' + Table + u':')) << before.toStdString();
    const IidaTablePtr opened = OpenGrfTable(Plain, Table, false);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(EnsureGrfRectIndex(*opened)) << opened->GetLastErrorText().toStdString();
    opened->Close();
    EXPECT_EQ(Catalogue(), before);
    // The administrator's program opens it again and keeps the same index.
    const IidaTablePtr again = OpenGrfTable(Admin, Table, false);
    ASSERT_TRUE(again);
    EXPECT_TRUE(EnsureGrfRectIndex(*again)) << again->GetLastErrorText().toStdString();
    again->Close();
    EXPECT_EQ(Catalogue(), before);
}

struct TCatalogueWrite
{
    const char* Name;
    const char* Sql; // %1: the table whose index row it touches
};

void PrintTo(const TCatalogueWrite& W, std::ostream* Os)
{
    *Os << W.Name;
}

class PgAppCfgSpatialWriteTest : public PgAppCfgSpatialTest, public ::testing::WithParamInterface<TCatalogueWrite>
{
};

TEST_P(PgAppCfgSpatialWriteTest, APlainUsersLoginWritesNoRowOfTheIndexCatalogue)
{
    const QString before = Catalogue();
    TPgAppLink plain(TPgAppWorld::Get().As(Plain.Login, Plain.Password));
    try {
        QString sql = QString::fromLatin1(GetParam().Sql);
        if (sql.contains(QStringLiteral("%1")))
            sql = sql.arg(SqlQuotedStr(Table));
        plain.Query(sql);
        ADD_FAILURE() << "the plain user wrote the catalogue";
    } catch (const EPgAppError& e) {
        EXPECT_EQ(e.State(), QByteArray("42501")) << e.Message().toStdString();
    }
    EXPECT_EQ(Catalogue(), before);
    // He reads it, as his program does.
    EXPECT_EQ(plain.Query(QStringLiteral("SELECT count(*) FROM karbolinexcfg.\"nx$spatial\" WHERE tbl = %1")
                              .arg(SqlQuotedStr(Table)))
                  .value(0)
                  .value(0),
              QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(
    Statements, PgAppCfgSpatialWriteTest,
    ::testing::Values(
        TCatalogueWrite{"InsertOwnRow", "INSERT INTO karbolinexcfg.\"nx$spatial\" (name, tbl, key, grp, rect) "
                                        "VALUES ('nx$s999999', %1 || 'x', 'Id', '0', 'box(point(0,0),point(1,1))')"},
        TCatalogueWrite{"UpdateAdministratorsRow",
                        "UPDATE karbolinexcfg.\"nx$spatial\" SET rect = 'box(point(0,0),point(1,1))' WHERE tbl = %1"},
        TCatalogueWrite{"DeleteAdministratorsRow", "DELETE FROM karbolinexcfg.\"nx$spatial\" WHERE tbl = %1"},
        TCatalogueWrite{"TruncateCatalogue", "TRUNCATE karbolinexcfg.\"nx$spatial\""}),
    [](const ::testing::TestParamInfo<TCatalogueWrite>& I) { return std::string(I.param.Name); });

} // namespace karbo::test::pgapp
