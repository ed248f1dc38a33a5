// An AutoInc column filled by SQL INSERT numbers its rows as a cursor's insert
// does: 0 or NULL takes the next number in the order the rows came, an
// explicit number raises the counter, and cursor and SQL share one counter.
#include "EngineTestSupport.h"
#include "platform/engine/SqlQuery.h"

namespace {

TnxDictionary Dict()
{
    TnxDictionary d;
    d.Fields = {Fld("Id", nxtAutoInc), Fld("Name", nxtWideString, 40)};
    d.Indexes = {Idx("Name", {Key("Name")}, true), Idx("Id", {Key("Id")})};
    d.DefaultIndex = 1;
    return d;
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
        ASSERT_EQ(Db->TableBuild(false, Table(), "", Dict()), nxOK) << LastEngineMessage().toStdString();
        TnxDictionary src;
        src.Fields = {Fld("Name", nxtWideString, 40), Fld("Ord", nxtInt32)};
        ASSERT_EQ(Db->TableBuild(false, "Src", "", src), nxOK);
        auto c = OpenCursor(*Db, "Src");
        int ord = 0;
        for (const char* name : {"d", "b", "e", "a"}) {
            TnxValues r{TnxValue::Text(QString::fromLatin1(name)), TnxValue::Int(++ord)};
            ASSERT_EQ(c->Insert(r), nxOK);
        }
    }
    QString Table() const { return QString::fromLatin1(GetParam().table); }
    QString Quoted() const { return QLatin1Char('"') + Table() + QLatin1Char('"'); }

    void Run(const QString& Sql)
    {
        std::unique_ptr<TEngineSqlQuery> q;
        ASSERT_EQ(TEngineSqlQuery::Prepare(Db, Sql, 5000, q), nxOK) << LastEngineMessage().toStdString();
        ASSERT_EQ(q->Execute(), nxOK) << LastEngineMessage().toStdString();
    }
    // name=number in the order of the numbers.
    QStringList Rows()
    {
        QStringList out;
        std::unique_ptr<TEngineSqlQuery> q;
        EXPECT_EQ(TEngineSqlQuery::Prepare(Db, "SELECT Name, Id FROM " + Quoted() + " ORDER BY Id, Name", 5000, q),
                  nxOK);
        EXPECT_EQ(q->Execute(), nxOK);
        while (q->Next() == nxOK) {
            TnxValues r;
            q->RecordGet(r);
            out << r[0].AsText() + QLatin1Char('=') + QString::number(r[1].AsInt());
        }
        return out;
    }
    qint64 CursorInsert(const char* Name)
    {
        auto c = OpenCursor(*Db, Table());
        TnxValues r{TnxValue(), TnxValue::Text(QString::fromLatin1(Name))};
        EXPECT_EQ(c->Insert(r), nxOK);
        return r[0].AsInt();
    }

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

INSTANTIATE_TEST_SUITE_P(Engine, AutoIncSql,
                         testing::Values(TAutoIncCase{"file", "Work"}, TAutoIncCase{"memory", "<Work>"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
