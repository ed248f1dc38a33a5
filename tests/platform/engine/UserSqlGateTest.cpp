// Every condition and statement that user text reaches goes through one gate
// that holds the tables it reads to their passwords: a cursor's filter and a
// filter on a query's result alike, however the protected table is spelled,
// whatever statements ran before on the same connection (accepted, refused
// or failed), and views made by user SQL keep to the same rules.
#include "platform/engine/SqlQuery.h"

#include "EngineTestSupport.h"

#include <functional>

namespace usersqlgatetest {

namespace {

using karbo::test::TempDir;

// Where a condition is applied: as a cursor's filter on an open table, or as
// the filter of a query's result over that table.
enum class TTarget { Cursor, Result };

// What ran on the connection before the condition.
enum class TBefore {
    Nothing,
    // The same condition on the other target, refused.
    OtherTargetRefused,
    // The same condition on the other target, accepted with the password,
    // which is then taken back.
    OtherTargetWithPassword,
    // The same condition on the same target, accepted with the password.
    SameTargetWithPassword,
    // A condition naming the table that fails in the store (an unknown
    // column), with the password given and taken back.
    FailedStatementWithPassword,
    // A query reading the table, run with the password.
    QueryWithPassword,
};

struct GateCase
{
    const char* Name;
    const char* Table; // the protected table as the condition spells it
    TTarget Target;
    TBefore Before;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.Name; }

constexpr const char* Password = "tajné";

class GateWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        Session = std::make_shared<TEngineSession>();
        Db = OpenDb(Dir.path(), omReadWrite, Session);
        ASSERT_TRUE(Db);
        TnxDictionary d;
        d.Fields = {Fld("Number", nxtInt32), Fld("Name", nxtWideString, 40)};
        d.Indexes = {Idx("ByNumber", {Key("Number")}, true)};
        ASSERT_EQ(Db->TableBuild(false, "Open", "", d), nxOK) << LastEngineMessage().toStdString();
        ASSERT_EQ(Db->TableBuild(false, "Prot", Password, d), nxOK);
        auto open = OpenCursor(*Db, "Open");
        for (int i = 1; i <= 3; ++i) {
            TnxValues row{TnxValue::Int(i), TnxValue::Text(QStringLiteral("row %1").arg(i))};
            ASSERT_EQ(open->Insert(row), nxOK);
        }
        auto prot = OpenCursor(*Db, "Prot", smShared, Password);
        TnxValues secret{TnxValue::Int(1), TnxValue::Text(QStringLiteral("TAJEMSTVÍ"))};
        ASSERT_EQ(prot->Insert(secret), nxOK);
    }

    // The condition applied to Target; its result, and the rows it lets
    // through when it was accepted.
    TnxResult Apply(TTarget Target, const QString& Condition, qint64* Rows = nullptr)
    {
        quint32 id = 0;
        if (Target == TTarget::Cursor) {
            auto c = OpenCursor(*Db, "Open");
            if (!c)
                return nxeGeneral;
            const TnxResult r = c->AddFilter(Condition, id);
            if (r == nxOK && Rows) {
                *Rows = 0;
                c->SetToBegin();
                while (c->Next() == nxOK)
                    ++*Rows;
            }
            return r;
        }
        std::unique_ptr<TEngineSqlQuery> q;
        EXPECT_EQ(TEngineSqlQuery::Prepare(Db, "SELECT * FROM \"Open\"", 60000, q), nxOK)
            << LastEngineMessage().toStdString();
        if (!q || q->Execute() != nxOK)
            return nxeGeneral;
        const TnxResult r = q->AddFilter(Condition, id);
        if (r == nxOK && Rows) {
            EXPECT_EQ(q->RecordCount(*Rows), nxOK);
        }
        return r;
    }

    void WithPassword(const std::function<void()>& F)
    {
        Session->PasswordAdd(QString::fromUtf8(Password));
        F();
        Session->PasswordRemoveAll();
    }

    // Sql run as a query: its result (of Prepare when that fails).
    TnxResult RunSql(const QString& Sql)
    {
        std::unique_ptr<TEngineSqlQuery> q;
        const TnxResult r = TEngineSqlQuery::Prepare(Db, Sql, 60000, q);
        return r != nxOK ? r : q->Execute();
    }

    TempDir Dir;
    std::shared_ptr<TEngineSession> Session;
    std::shared_ptr<TEngineDatabase> Db;
};

class UserSqlGate : public GateWorld, public testing::WithParamInterface<GateCase>
{
};

TTarget Other(TTarget T) { return T == TTarget::Cursor ? TTarget::Result : TTarget::Cursor; }

TEST_P(UserSqlGate, TheProtectedTableIsReadOnlyWithItsPassword)
{
    const GateCase& c = GetParam();
    const QString table = QString::fromUtf8(c.Table);
    // Its row count would tell whether the protected table holds such a name.
    const QString condition = QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE Name LIKE 'TAJ%')").arg(table);
    switch (c.Before) {
    case TBefore::Nothing:
        break;
    case TBefore::OtherTargetRefused:
        EXPECT_EQ(Apply(Other(c.Target), condition), nxeInvalidPassword) << LastEngineMessage().toStdString();
        break;
    case TBefore::OtherTargetWithPassword:
        WithPassword([&] { EXPECT_EQ(Apply(Other(c.Target), condition), nxOK) << LastEngineMessage().toStdString(); });
        break;
    case TBefore::SameTargetWithPassword:
        WithPassword([&] { EXPECT_EQ(Apply(c.Target, condition), nxOK) << LastEngineMessage().toStdString(); });
        break;
    case TBefore::FailedStatementWithPassword:
        WithPassword([&] {
            const QString failing =
                QStringLiteral("Name IN (SELECT Name FROM %1) AND NoSuchColumn = 1").arg(table);
            const TnxResult r = Apply(c.Target, failing);
            EXPECT_NE(r, nxOK);
            EXPECT_NE(r, nxeInvalidPassword) << "fails in the store, not at the gate";
        });
        break;
    case TBefore::QueryWithPassword:
        WithPassword([&] {
            std::unique_ptr<TEngineSqlQuery> q;
            // A query names other databases by their aliases: "main" is none.
            const QString queried = table.startsWith(QStringLiteral("main.")) ? table.mid(5) : table;
            ASSERT_EQ(TEngineSqlQuery::Prepare(Db, QStringLiteral("SELECT Name FROM %1").arg(queried), 60000, q), nxOK)
                << LastEngineMessage().toStdString();
            EXPECT_EQ(q->Execute(), nxOK) << LastEngineMessage().toStdString();
        });
        break;
    }

    qint64 rows = -1;
    EXPECT_EQ(Apply(c.Target, condition, &rows), nxeInvalidPassword) << LastEngineMessage().toStdString();
    EXPECT_TRUE(LastEngineMessage().contains(QStringLiteral("Prot"))) << LastEngineMessage().toStdString();
    EXPECT_EQ(rows, -1) << "nothing counted";

    // With the password the same condition is a condition like any other.
    WithPassword([&] {
        EXPECT_EQ(Apply(c.Target, condition, &rows), nxOK) << LastEngineMessage().toStdString();
        EXPECT_EQ(rows, 3);
    });
    // And without it again, refused again.
    EXPECT_EQ(Apply(c.Target, condition), nxeInvalidPassword) << LastEngineMessage().toStdString();
}

std::vector<GateCase> GateCases()
{
    static const std::pair<const char*, const char*> spellings[] = {
        {"Plain", "Prot"},          {"Brackets", "[Prot]"},         {"DoubleQuotes", "\"Prot\""},
        {"Backticks", "`Prot`"},    {"MainPrefix", "main.Prot"},    {"OtherCase", "pROT"},
        {"SingleQuotes", "'Prot'"}, {"Parentheses", "(Prot)"},
    };
    static const std::pair<const char*, TTarget> targets[] = {{"Cursor", TTarget::Cursor},
                                                              {"Result", TTarget::Result}};
    static const std::pair<const char*, TBefore> befores[] = {
        {"Fresh", TBefore::Nothing},
        {"AfterOtherRefused", TBefore::OtherTargetRefused},
        {"AfterOtherWithPassword", TBefore::OtherTargetWithPassword},
        {"AfterSameWithPassword", TBefore::SameTargetWithPassword},
        {"AfterFailedWithPassword", TBefore::FailedStatementWithPassword},
        {"AfterQueryWithPassword", TBefore::QueryWithPassword},
    };
    static std::vector<std::string> names;
    std::vector<GateCase> cases;
    if (names.empty())
        for (const auto& [tn, t] : targets)
            for (const auto& [bn, b] : befores)
                for (const auto& [sn, s] : spellings)
                    names.push_back(std::string(tn) + "_" + sn + "_" + bn);
    size_t k = 0;
    for (const auto& [tn, t] : targets)
        for (const auto& [bn, b] : befores)
            for (const auto& [sn, s] : spellings)
                cases.push_back({names[k++].c_str(), s, t, b});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, UserSqlGate, testing::ValuesIn(GateCases()),
                         [](const testing::TestParamInfo<GateCase>& i) { return std::string(i.param.Name); });

// Statements of user SQL that would outlast the statement or reach past the
// data. A lasting view would be read later by others with their passwords,
// as a trigger would run in their writes: refused like a trigger. A
// temporary view lives with its connection and is held to the passwords when
// made. The indexes are the table operations' business.
struct StatementCase
{
    const char* Name;
    const char* Sql;
    TnxResult Without; // the answer without the password
    TnxResult With;    // with it
};
void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.Name; }

class UserSqlStatement : public GateWorld, public testing::WithParamInterface<StatementCase>
{
protected:
    // The views and indexes of the store file, whatever the engine says.
    QStringList Schema()
    {
        std::unique_ptr<TEngineSqlQuery> q;
        EXPECT_EQ(TEngineSqlQuery::Prepare(Db, "SELECT type || ' ' || name FROM sqlite_master WHERE type IN "
                                               "('view', 'trigger') ORDER BY name",
                                           60000, q),
                  nxOK);
        QStringList out;
        if (!q || q->Execute() != nxOK)
            return {QStringLiteral("unreadable")};
        TnxValues rec;
        while (q->Next() == nxOK && q->RecordGet(rec) == nxOK)
            out << rec[0].AsText();
        return out;
    }
};

TEST_P(UserSqlStatement, KeepsToTheRulesOfUserSql)
{
    const StatementCase& c = GetParam();
    const QStringList before = Schema();
    EXPECT_EQ(RunSql(QString::fromUtf8(c.Sql)), c.Without) << LastEngineMessage().toStdString();
    if (c.Without != nxOK) {
        EXPECT_EQ(Schema(), before);
    }
    WithPassword([&] {
        EXPECT_EQ(RunSql(QString::fromUtf8(c.Sql)), c.With) << LastEngineMessage().toStdString();
    });
    if (c.With != nxOK) {
        EXPECT_EQ(Schema(), before);
    }
    // No view left behind lets a reader without the password at the table.
    const TnxResult later = Apply(TTarget::Cursor, "EXISTS (SELECT 1 FROM \"Leak\")");
    EXPECT_NE(later, nxOK);
    if (QByteArray(c.Sql).contains("Prot") && c.With == nxOK) {
        EXPECT_EQ(later, nxeInvalidPassword) << LastEngineMessage().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    , UserSqlStatement,
    testing::Values(
        StatementCase{"LastingViewOfTheOpenTable", "CREATE VIEW \"Leak\" AS SELECT Name FROM \"Open\"",
                      nxeStatementRefused, nxeStatementRefused},
        StatementCase{"LastingViewOfTheProtectedTable", "CREATE VIEW \"Leak\" AS SELECT Name FROM [Prot]",
                      nxeStatementRefused, nxeStatementRefused},
        StatementCase{"LastingViewInMain", "CREATE VIEW main.\"Leak\" AS SELECT 1 AS One", nxeStatementRefused,
                      nxeStatementRefused},
        StatementCase{"TemporaryViewOfTheProtectedTable", "CREATE TEMP VIEW \"Leak\" AS SELECT Name FROM `Prot`",
                      nxeInvalidPassword, nxOK},
        StatementCase{"Reindex", "REINDEX", nxeStatementRefused, nxeStatementRefused},
        StatementCase{"ReindexOfATable", "REINDEX \"Open\"", nxeStatementRefused, nxeStatementRefused}),
    [](const testing::TestParamInfo<StatementCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace usersqlgatetest
