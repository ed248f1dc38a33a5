// An AutoInc column filled by SQL INSERT numbers its rows as a cursor's insert
// does: 0 or NULL takes the next number in the order the rows came, an
// explicit number raises the counter, and cursor and SQL share one counter.
#include "EngineTestSupport.h"
#include "platform/engine/SqlFunctions.h"
#include "platform/engine/SqlQuery.h"

namespace autoincsqltest {

namespace {

TnxDictionary Dict()
{
    TnxDictionary d;
    d.Fields = {Fld("Id", nxtAutoInc), Fld("Name", nxtWideString, 40)};
    d.Indexes = {Idx("Name", {Key("Name")}, true), Idx("Id", {Key("Id")})};
    d.DefaultIndex = 1;
    return d;
}

// The numbered table and a source "Src" of four names in the order d, b, e, a.
void BuildTables(TEngineDatabase& Db, const QString& Table)
{
    ASSERT_EQ(Db.TableBuild(false, Table, "", Dict()), nxOK) << LastEngineMessage().toStdString();
    TnxDictionary src;
    src.Fields = {Fld("Name", nxtWideString, 40), Fld("Ord", nxtInt32)};
    ASSERT_EQ(Db.TableBuild(false, "Src", "", src), nxOK);
    auto c = OpenCursor(Db, "Src");
    int ord = 0;
    for (const char* name : {"d", "b", "e", "a"}) {
        TnxValues r{TnxValue::Text(QString::fromLatin1(name)), TnxValue::Int(++ord)};
        ASSERT_EQ(c->Insert(r), nxOK);
    }
}

// name=number in the order of the numbers.
QStringList RowsOf(const std::shared_ptr<TEngineDatabase>& Db, const QString& Quoted)
{
    QStringList out;
    std::unique_ptr<TEngineSqlQuery> q;
    EXPECT_EQ(TEngineSqlQuery::Prepare(Db, "SELECT Name, Id FROM " + Quoted + " ORDER BY Id, Name", 5000, q), nxOK);
    EXPECT_EQ(q->Execute(), nxOK);
    while (q->Next() == nxOK) {
        TnxValues r;
        q->RecordGet(r);
        out << r[0].AsText() + QLatin1Char('=') + QString::number(r[1].AsInt());
    }
    return out;
}

// The number a cursor insert of Name takes.
qint64 CursorInsertInto(TEngineDatabase& Db, const QString& Table, const char* Name)
{
    auto c = OpenCursor(Db, Table);
    TnxValues r{TnxValue(), TnxValue::Text(QString::fromLatin1(Name))};
    EXPECT_EQ(c->Insert(r), nxOK);
    return r[0].AsInt();
}

struct TAutoIncCase
{
    const char* name;
    const char* table;
};
void PrintTo(const TAutoIncCase& c, std::ostream* os) { *os << c.name; }

class AutoIncSql : public testing::TestWithParam<TAutoIncCase>
{
protected:
    void SetUp() override
    {
        Db = OpenDb(Dir.path());
        BuildTables(*Db, Table());
    }
    QString Table() const { return QString::fromLatin1(GetParam().table); }
    QString Quoted() const { return QLatin1Char('"') + Table() + QLatin1Char('"'); }

    void Run(const QString& Sql)
    {
        std::unique_ptr<TEngineSqlQuery> q;
        ASSERT_EQ(TEngineSqlQuery::Prepare(Db, Sql, 5000, q), nxOK) << LastEngineMessage().toStdString();
        ASSERT_EQ(q->Execute(), nxOK) << LastEngineMessage().toStdString();
    }
    QStringList Rows() { return RowsOf(Db, Quoted()); }
    qint64 CursorInsert(const char* Name) { return CursorInsertInto(*Db, Table(), Name); }

    karbo::test::TempDir Dir;
    std::shared_ptr<TEngineDatabase> Db;
};

TEST_P(AutoIncSql, ZeroAndNullTakeTheNextNumbersInTheOrderTheRowsCame)
{
    EXPECT_EQ(CursorInsert("x"), 1);
    Run("INSERT INTO " + Quoted() + " SELECT 0, Name FROM Src ORDER BY Ord");
    EXPECT_EQ(Rows(), QStringList({"x=1", "d=2", "b=3", "e=4", "a=5"}));
    Run("INSERT INTO " + Quoted() + " (Name) VALUES ('n')");
    Run("INSERT INTO " + Quoted() + " (Id, Name) VALUES (NULL, 'm')");
    EXPECT_EQ(CursorInsert("y"), 8);
    EXPECT_EQ(Rows(), QStringList({"x=1", "d=2", "b=3", "e=4", "a=5", "n=6", "m=7", "y=8"}));
}

TEST_P(AutoIncSql, AnExplicitNumberRaisesTheCounter)
{
    Run("INSERT INTO " + Quoted() + " (Id, Name) VALUES (40, 'p')");
    EXPECT_EQ(CursorInsert("q"), 41);
    Run("INSERT INTO " + Quoted() + " (Id, Name) VALUES (0, 'r')");
    EXPECT_EQ(Rows(), QStringList({"p=40", "q=41", "r=42"}));
    // A lower explicit number keeps the counter where it is.
    Run("INSERT INTO " + Quoted() + " (Id, Name) VALUES (7, 's')");
    EXPECT_EQ(CursorInsert("t"), 43);
}

TEST_P(AutoIncSql, AFailedInsertNumbersNothing)
{
    EXPECT_EQ(CursorInsert("b"), 1);
    // "b" is there already: the unique index refuses the whole statement.
    std::unique_ptr<TEngineSqlQuery> q;
    ASSERT_EQ(TEngineSqlQuery::Prepare(Db, "INSERT INTO " + Quoted() + " SELECT 0, Name FROM Src", 5000, q), nxOK);
    EXPECT_NE(q->Execute(), nxOK);
    EXPECT_EQ(Rows(), QStringList({"b=1"}));
    EXPECT_EQ(CursorInsert("c"), 2);
}

TEST_P(AutoIncSql, NumbersFollowTheStatementsOrderNotTheSourcesOwn)
{
    Run("INSERT INTO " + Quoted() + " SELECT 0, Name FROM Src ORDER BY Name DESC");
    EXPECT_EQ(Rows(), QStringList({"e=1", "d=2", "b=3", "a=4"}));
    EXPECT_EQ(CursorInsert("f"), 5);
}

// The count that numbers an insert's rows is the insert's own: a count
// running around it (as a statement reading karbo_next_number() would see
// it) goes on where it was.
TEST_P(AutoIncSql, ANumberedInsertLeavesACountAroundItWhereItWas)
{
    const TSqlNumbering around;
    auto next = [&] {
        std::unique_ptr<TEngineSqlQuery> q;
        EXPECT_EQ(TEngineSqlQuery::Prepare(Db, "SELECT karbo_next_number() AS n", 5000, q), nxOK);
        EXPECT_EQ(q->Execute(), nxOK);
        TnxValues r;
        EXPECT_EQ(q->Next(), nxOK);
        q->RecordGet(r);
        return r.empty() ? qint64(-1) : r[0].AsInt();
    };
    EXPECT_EQ(next(), 1);
    Run("INSERT INTO " + Quoted() + " (Name) SELECT Name FROM Src ORDER BY Ord");
    EXPECT_EQ(Rows(), QStringList({"d=1", "b=2", "e=3", "a=4"}));
    EXPECT_EQ(next(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engine, AutoIncSql,
                         testing::Values(TAutoIncCase{"file", "Work"}, TAutoIncCase{"memory", "<Work>"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// One INSERT form run after a cursor insert of "x" (number 1): the rows it
// leaves, the number the next cursor insert takes, and whether the rows get
// their numbers as they are written (the other forms are numbered after).
struct TInsertFormCase
{
    const char* name;
    const char* sql;  // %1 is the table
    const char* rows;
    qint64 next;
    bool numberedAsWritten;
};
void PrintTo(const TInsertFormCase& c, std::ostream* os) { *os << c.name; }

class AutoIncSqlForms : public testing::TestWithParam<TInsertFormCase>
{
protected:
    void SetUp() override
    {
        Db = OpenDb(Dir.path());
        BuildTables(*Db, "<Work>");
    }
    qint64 CursorInsert(const char* Name) { return CursorInsertInto(*Db, "<Work>", Name); }
    QString Rows() { return RowsOf(Db, "\"<Work>\"").join(QLatin1Char(' ')); }

    karbo::test::TempDir Dir;
    std::shared_ptr<TEngineDatabase> Db;
};

TEST_P(AutoIncSqlForms, NumbersAsACursorInsertWould)
{
    const TInsertFormCase& c = GetParam();
    ASSERT_EQ(CursorInsert("x"), 1);
    std::unique_ptr<TEngineSqlQuery> q;
    ASSERT_EQ(TEngineSqlQuery::Prepare(Db, QString::fromLatin1(c.sql).arg(QStringLiteral("\"<Work>\"")), 5000, q), nxOK)
        << LastEngineMessage().toStdString();
    EXPECT_EQ(!NumberedInsertSql(q->SqliteText(), QStringLiteral("Id"), 1).isEmpty(), c.numberedAsWritten)
        << q->SqliteText().toStdString();
    ASSERT_EQ(q->Execute(), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(Rows(), QStringLiteral("x=1 ") + QString::fromLatin1(c.rows));
    EXPECT_EQ(CursorInsert("y"), c.next);
}

const TInsertFormCase InsertForms[] = {
    {"values", "INSERT INTO %1 (Id, Name) VALUES (0, 'p'), (NULL, 'q')", "p=2 q=3", 4, true},
    {"column_left_out", "INSERT INTO %1 (Name) SELECT Name FROM Src ORDER BY Ord", "d=2 b=3 e=4 a=5", 6, true},
    {"named_zero", "INSERT INTO %1 SELECT 0 AS n, Name FROM Src WHERE Ord < 3 ORDER BY Ord DESC", "b=2 d=3", 4, true},
    {"distinct", "INSERT INTO %1 SELECT DISTINCT NULL, Name FROM Src ORDER BY Name", "a=2 b=3 d=4 e=5", 6, true},
    {"grouped_descending", "INSERT INTO %1 (Name) SELECT Name FROM Src GROUP BY Name ORDER BY Name DESC",
     "e=2 d=3 b=4 a=5", 6, true},
    {"as_found", "INSERT INTO %1 (Name) SELECT Name FROM Src WHERE Ord <> 2", "d=2 e=3 a=4", 5, true},
    {"joined",
     "INSERT INTO %1 (Name) SELECT a.Name || b.Name FROM Src a JOIN Src b ON b.Ord = a.Ord + 1 ORDER BY a.Ord DESC",
     "ea=2 be=3 db=4", 5, true},
    {"limited", "INSERT INTO %1 (Name) SELECT Name FROM Src ORDER BY Name LIMIT 2 OFFSET 1", "b=2 d=3", 4, true},
    {"union", "INSERT INTO %1 SELECT 0, Name FROM Src WHERE Ord = 1 UNION ALL SELECT 0, Name FROM Src WHERE Ord = 4",
     "d=2 a=3", 4, false},
    {"explicit", "INSERT INTO %1 SELECT Ord * 10, Name FROM Src", "d=10 b=20 e=30 a=40", 41, false},
    {"mixed", "INSERT INTO %1 SELECT CASE WHEN Ord = 2 THEN 50 ELSE 0 END, Name FROM Src ORDER BY Ord",
     "b=50 d=51 e=52 a=53", 54, false},
    {"values_mixed", "INSERT INTO %1 (Id, Name) VALUES (0, 'p'), (7, 'q')", "q=7 p=8", 9, false},
};

INSTANTIATE_TEST_SUITE_P(Engine, AutoIncSqlForms, testing::ValuesIn(InsertForms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace autoincsqltest
