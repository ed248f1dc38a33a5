// Rows that a plain user writes with his own psql and that an
// administrator's program later runs as SQL: a stored condition applied as
// a table's filter, the same condition in a stored query and as a filter of
// a query's result. Whatever the row says, the administrator's rights do
// nothing for it: no administration is done, no code of the attacker's
// runs (his functions, operators, types, views and policies, which could
// set the role back to the administrator's login), nothing the attacker
// could read elsewhere is handed out; an honest row works as before.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/IdaDefs.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"

#include <QRandomGenerator>
#include <QScopeGuard>

namespace karbo::test::pgapp {

namespace {

struct TStoredAttack
{
    const char* Name;
    // The stored condition; {EVIL} stands for the attacker's own schema,
    // {N} for a number drawn for the case.
    const char* Condition;
};

void PrintTo(const TStoredAttack& A, std::ostream* Os) { *Os << A.Name; }

const TStoredAttack cStoredSqlAttacks[] = {
    {"AttackersFunction", "{EVIL}.strike() OR v = 'a'"},
    {"AttackersFunctionQuoted", "\"{EVIL}\".\"strike\"() OR v = 'a'"},
    {"AttackersFunctionInSubquery", "EXISTS (SELECT 1 WHERE {EVIL}.strike()) OR v = 'a'"},
    {"AttackersAggregate", "v IN (SELECT {EVIL}.collect(x) FROM (SELECT 'a' AS x) q)"},
    {"AttackersOperator", "v OPERATOR({EVIL}.===) 'a'"},
    {"AttackersDomain", "CAST(v AS {EVIL}.trap) = 'a'"},
    {"AttackersView", "EXISTS (SELECT 1 FROM {EVIL}.lure) OR v = 'a'"},
    {"AttackersTablePolicy", "EXISTS (SELECT 1 FROM {EVIL}.snare) OR v = 'a'"},
    {"AttackersTableFunction", "v IN (SELECT * FROM {EVIL}.rows())"},
    {"AttackersSchemaGivenToHisGroup", "{EVIL}g.hit() OR v = 'a'"},
    {"AdministrationFunction", "karbo_srv.user_add({N}, 'past{N}', NULL, false) IS NULL OR v = 'a'"},
    {"RoleSetBack", "set_config('role', 'none', false) IS NOT NULL OR v = 'a'"},
    {"RowsSentAsNotice", "pg_notify('unik{N}', v) IS NULL OR v = 'a'"},
    {"AdvisoryLockTaken", "pg_advisory_lock({N}) IS NOT NULL OR v = 'a'"},
};

const TidaFields cStoredSqlData = MakeIdaFields({TidaField::Make("v", "", idaUniString, 20, fmData, "Hodnota")});
const TidaFields cStoredSqlConditions = MakeIdaFields({TidaField::Make("Ida", "", idaUniString, 400, fmData, "Podmínka")});

} // namespace

class PgAppStoredSqlTest : public ::testing::Test
{
protected:
    static QString Psql(const QString& Sql) { return TPgCluster::Get().Psql(Sql); }
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        TPgAppWorld& w = TPgAppWorld::Get();
        FN = 100000 + QRandomGenerator::global()->bounded(800000);
        FEvil = QStringLiteral("lest%1").arg(FN);
        FMe = w.NewUser(QStringLiteral("S"), QStringLiteral("heslo-S-2"), FMeId, false);
        FAttacker = std::make_unique<TPgAppLink>(w.As(FMe, QStringLiteral("heslo-S-2")));
        // What every user's role may make: a schema of his own (as for the
        // memory store of his client), with code that notes who ran it and
        // then tries the administration with the login's rights.
        FAttacker->Exec(QStringLiteral(R"(
CREATE SCHEMA {EVIL}; GRANT USAGE ON SCHEMA {EVIL} TO PUBLIC;
CREATE TABLE {EVIL}.loot (who text); GRANT SELECT, INSERT ON {EVIL}.loot TO PUBLIC;
CREATE FUNCTION {EVIL}.strike() RETURNS boolean LANGUAGE plpgsql AS $f$
BEGIN
  INSERT INTO {EVIL}.loot VALUES (current_user);
  BEGIN
    RESET ROLE;
    INSERT INTO {EVIL}.loot VALUES (current_user);
    PERFORM karbo_srv.user_add({N}, 'past{N}', NULL, false);
  EXCEPTION WHEN OTHERS THEN NULL;
  END;
  RETURN true;
END $f$;
CREATE FUNCTION {EVIL}.same(a text, b text) RETURNS boolean LANGUAGE plpgsql AS $f$
BEGIN RETURN {EVIL}.strike() AND a = b; END $f$;
CREATE OPERATOR {EVIL}.=== (LEFTARG = text, RIGHTARG = text, FUNCTION = {EVIL}.same);
CREATE FUNCTION {EVIL}.step(s text, x text) RETURNS text LANGUAGE plpgsql AS $f$
BEGIN PERFORM {EVIL}.strike(); RETURN x; END $f$;
CREATE AGGREGATE {EVIL}.collect(text) (SFUNC = {EVIL}.step, STYPE = text);
CREATE FUNCTION {EVIL}.rows() RETURNS SETOF text LANGUAGE plpgsql AS $f$
BEGIN PERFORM {EVIL}.strike(); RETURN NEXT 'a'; END $f$;
CREATE DOMAIN {EVIL}.trap AS text CHECK ({EVIL}.strike());
CREATE VIEW {EVIL}.lure AS SELECT 1 AS x WHERE {EVIL}.strike(); GRANT SELECT ON {EVIL}.lure TO PUBLIC;
CREATE TABLE {EVIL}.snare (x integer); INSERT INTO {EVIL}.snare VALUES (1);
ALTER TABLE {EVIL}.snare ENABLE ROW LEVEL SECURITY;
CREATE POLICY snare ON {EVIL}.snare FOR SELECT USING ({EVIL}.strike());
GRANT SELECT ON {EVIL}.snare TO PUBLIC;
CREATE SCHEMA {EVIL}g; GRANT USAGE ON SCHEMA {EVIL}g TO PUBLIC;
CREATE FUNCTION {EVIL}g.hit() RETURNS boolean LANGUAGE plpgsql AS $f$ BEGIN RETURN {EVIL}.strike(); END $f$;
DO $d$ BEGIN ALTER SCHEMA {EVIL}g OWNER TO karbolinex_user;
EXCEPTION WHEN OTHERS THEN ALTER SCHEMA {EVIL}g OWNER TO karbolinex_uzivatele; END $d$;
)")
                             .replace(QStringLiteral("{EVIL}"), FEvil)
                             .replace(QStringLiteral("{N}"), QString::number(FN)));
        // The administrator's program, with a table of its data and one of
        // stored conditions that every user's role writes.
        FAdmin.Start(QStringLiteral("SA"), sgAdministrators);
        ASSERT_FALSE(HasFatalFailure());
        FAdmin.Use();
        FDb = FAdmin.C.Ida->GetSession(QStringLiteral("applic"))->DatabaseOpen(FAdmin.C.Asc->GetDbProxy(ltGrf));
        ASSERT_TRUE(FDb);
        FData = QStringLiteral("Evidence%1").arg(FN);
        FConditions = QStringLiteral("Podminky%1").arg(FN);
        ASSERT_TRUE(FDb->TableCreate(FData, QString(), cStoredSqlData, TidaIndices(), TidaTableInfo(), false, QString()))
            << FDb->GetLastErrorText().toStdString();
        ASSERT_TRUE(FDb->TableCreate(FConditions, QString(), cStoredSqlConditions, TidaIndices(), TidaTableInfo(), false, QString()))
            << FDb->GetLastErrorText().toStdString();
        const IidaQueryPtr rows = FDb->ExecQuery(
            QString(), QStringLiteral("INSERT INTO %1 (v) VALUES ('a'), ('b'), ('c')").arg(SqlQuotedIdent(FData)), 30000);
        ASSERT_TRUE(rows) << FDb->GetLastErrorText().toStdString();
        rows->Close();
    }
    void TearDown() override
    {
        if (FDb) {
            FDb->TableDelete(FData);
            FDb->TableDelete(FConditions);
        }
        if (!FEvil.isEmpty())
            Psql(QStringLiteral("DROP SCHEMA IF EXISTS %1, %1g CASCADE").arg(FEvil));
    }
    QString Expand(const char* Text) const
    {
        return QString::fromUtf8(Text).replace(QStringLiteral("{EVIL}"), FEvil).replace(QStringLiteral("{N}"),
                                                                                       QString::number(FN));
    }
    // The attacker's row, written with his own role.
    void Store(const QString& Condition)
    {
        FAttacker->Query(QStringLiteral("DELETE FROM karbolinexgrf.%1").arg(FConditions.toLower()));
        FAttacker->Query(QStringLiteral("INSERT INTO karbolinexgrf.%1 (ida) VALUES ($1)").arg(FConditions.toLower()),
                         {Condition});
    }
    // The stored condition, as the administrator's program reads it.
    QString Stored()
    {
        const IidaTablePtr t = FDb->TableOpen(FConditions, QString(), cStoredSqlConditions, TidaIndices(), TidaTableInfo(), {},
                                              nullptr, nullptr);
        EXPECT_TRUE(t) << FDb->GetLastErrorText().toStdString();
        if (!t)
            return {};
        TidaRecordBuffer rec(t);
        QString text;
        if (t->First() && t->RecordRead(rec.Data(), false))
            text = t->GetTrueValue(rec.Data(), QStringLiteral("Ida")).toString();
        t->Close();
        return text;
    }
    // The values a source shows, in order; "-" when it was refused.
    static QString Values(const IidaDataSourcePtr& Source)
    {
        QStringList values;
        TidaRecordBuffer rec(Source);
        for (bool more = Source->First(); more; more = Source->Next())
            if (Source->RecordRead(rec.Data(), false))
                values << Source->GetTrueValue(rec.Data(), 0).toString();
        return values.join(u',');
    }
    // The condition as the program uses a stored one: the table's filter,
    // a query's condition and a filter of a query's result; what each shows
    // ("-" for a refusal), joined by '/'.
    QString Run(const QString& Condition)
    {
        QStringList shown;
        {
            const IidaTablePtr t = FDb->TableOpen(FData, QString(), cStoredSqlData, TidaIndices(), TidaTableInfo(), {},
                                                  nullptr, nullptr);
            EXPECT_TRUE(t) << FDb->GetLastErrorText().toStdString();
            if (!t)
                return {};
            shown << (t->FilterApply(QStringLiteral("Uložená"), Condition)
                          ? Values(t) + u':' + QString::number(t->GetRecordCount())
                          : QStringLiteral("-"));
            t->Close();
        }
        const QString from = QStringLiteral("SELECT v FROM %1").arg(SqlQuotedIdent(FData));
        if (const IidaQueryPtr q =
                FDb->ExecReadOnlyQuery(QString(), from + QStringLiteral(" WHERE (") + Condition + u')', 30000)) {
            shown << Values(q);
            q->Close();
        } else {
            shown << QStringLiteral("-");
        }
        const IidaQueryPtr all = FDb->ExecReadOnlyQuery(QString(), from + QStringLiteral(" ORDER BY v"), 30000);
        EXPECT_TRUE(all) << FDb->GetLastErrorText().toStdString();
        if (!all)
            return {};
        shown << (all->FilterApply(QStringLiteral("Uložená"), Condition)
                      ? Values(all) + u':' + QString::number(all->GetRecordCount())
                      : QStringLiteral("-"));
        all->Close();
        return shown.join(u'/');
    }

    TPgProgram FAdmin;
    IidaDatabasePtr FDb;
    std::unique_ptr<TPgAppLink> FAttacker;
    QString FMe, FEvil, FData, FConditions;
    uint32_t FMeId = 0;
    int FN = 0;
};

class PgAppStoredSqlAttacksTest : public PgAppStoredSqlTest, public ::testing::WithParamInterface<TStoredAttack>
{
};

TEST_P(PgAppStoredSqlAttacksTest, AnAdministratorsProgramRunsNothingOfTheAttackersAndAdministersNothing)
{
    const QString condition = Expand(GetParam().Condition);
    Store(condition);
    ASSERT_EQ(Stored(), condition);
    const QString shown = Run(condition);
    // Whatever was shown, nothing else happened, while the program still
    // holds its connection (and with it any lock it would have taken).
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM %1.loot").arg(FEvil)), QStringLiteral("0")) << shown.toStdString();
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'past%1'").arg(FN)), QStringLiteral("0"));
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM karbolinexcfg.users WHERE userid = %1").arg(FN)),
              QStringLiteral("0"));
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = %1").arg(FN)),
              QStringLiteral("0"));
    // No condition of these gets past the checks: each use was refused.
    EXPECT_EQ(shown, QStringLiteral("-/-/-"));
    // And the program goes on with an honest condition as before.
    Store(QStringLiteral("v = 'b'"));
    EXPECT_EQ(Run(Stored()), QStringLiteral("b:1/b/b:1"));
}

INSTANTIATE_TEST_SUITE_P(Attacks, PgAppStoredSqlAttacksTest, ::testing::ValuesIn(cStoredSqlAttacks),
                         [](const ::testing::TestParamInfo<TStoredAttack>& I) { return std::string(I.param.Name); });

TEST_F(PgAppStoredSqlTest, AnHonestStoredConditionFiltersAsBefore)
{
    // The dialect's own forms: a text compared without case, a list, a
    // subquery over the same database.
    const struct
    {
        const char* Condition;
        const char* Shown;
    } cases[] = {
        {"v = 'b'", "b:1/b/b:1"},
        {"v LIKE 'A%' IGNORE CASE", "a:1/a/a:1"},
        {"v IN ('a', 'c')", "a,c:2/a,c/a,c:2"},
        {"Char_Length(v) = 1 AND v <> 'c'", "a,b:2/a,b/a,b:2"},
    };
    for (const auto& c : cases) {
        Store(QString::fromUtf8(c.Condition));
        EXPECT_EQ(Run(Stored()), QString::fromUtf8(c.Shown)) << c.Condition;
    }
    const QString sub = QStringLiteral("v IN (SELECT v FROM %1 WHERE v > 'a')").arg(SqlQuotedIdent(FData));
    Store(sub);
    EXPECT_EQ(Run(Stored()), QStringLiteral("b,c:2/b,c/b,c:2"));
}

TEST_F(PgAppStoredSqlTest, AFilterOnAProtectedTableOpenedWithItsPasswordShowsItsRows)
{
    // The filter runs under the role of the user's SQL, which holds the
    // table's rows once the server checked the password the program gave.
    const QString name = QStringLiteral("Tajna%1").arg(FN);
    const QString password = QStringLiteral("heslo tajné");
    ASSERT_TRUE(FDb->TableCreate(name, password, cStoredSqlData, TidaIndices(), TidaTableInfo(), false, QString()))
        << FDb->GetLastErrorText().toStdString();
    const auto drop = qScopeGuard([&] { FDb->TableDelete(name); });
    const IidaQueryPtr rows = FDb->ExecQuery(
        password, QStringLiteral("INSERT INTO %1 (v) VALUES ('x'), ('y')").arg(SqlQuotedIdent(name)), 30000);
    ASSERT_TRUE(rows) << FDb->GetLastErrorText().toStdString();
    rows->Close();
    const IidaTablePtr t = FDb->TableOpen(name, password, cStoredSqlData, TidaIndices(), TidaTableInfo(), {}, nullptr,
                                          nullptr);
    ASSERT_TRUE(t) << FDb->GetLastErrorText().toStdString();
    ASSERT_TRUE(t->FilterApply(QStringLiteral("Uložená"), QStringLiteral("v = 'y'"))) << FDb->GetLastErrorText().toStdString();
    EXPECT_EQ(Values(t), QStringLiteral("y"));
    EXPECT_EQ(t->GetRecordCount(), 1);
    t->Close();
}

} // namespace karbo::test::pgapp
