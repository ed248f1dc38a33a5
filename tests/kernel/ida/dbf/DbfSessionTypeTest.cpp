/*
 * This checks that two session types, stDBF and stBDE, are both served by the dBase driver. For
 * each type the test empties the registry entry, registers the driver, opens a session through a
 * manager and creates a table, then looks for the ".dbf" and ".cpg" on disk. The registry is
 * shared by the whole process, so the fixture saves both entries before and puts them back after
 * each case.
 */
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace dbfsessiontypetest {

namespace {

struct TTypeCase
{
    const char* name;
    TidaSessionType type;
};
void PrintTo(const TTypeCase& c, std::ostream* os) { *os << c.name; }

// The session types that the dBase driver serves; the driver registry is as
// it was afterwards.
class DbfSessionType : public testing::TestWithParam<TTypeCase>
{
protected:
    void SetUp() override
    {
        // Both entries are saved in each case, because RegisterDriver() may replace more than the
        // one under test.
        FOld[0] = TidaSession::RegisteredClass(stDBF);
        FOld[1] = TidaSession::RegisteredClass(stBDE);
    }
    void TearDown() override
    {
        TidaSession::Register(stDBF, FOld[0]);
        TidaSession::Register(stBDE, FOld[1]);
    }

private:
    TidaSession::TFactory FOld[2];
};

TEST_P(DbfSessionType, SessionWritesDbaseFiles)
{
    // Without this an earlier registration could serve the session and hide that RegisterDriver()
    // left the type out.
    TidaSession::Unregister(GetParam().type);
    TidaDBFSession::RegisterDriver();
    const karbo::test::TempDir dir;
    auto mgr = std::make_shared<TidaManager>();
    TidaSessionConfig cfg;
    cfg.Name = QStringLiteral("files");
    cfg.DBType = GetParam().type;
    cfg.ConnType = ctLocalServer;
    ASSERT_TRUE(mgr->SessionAdd(cfg));
    const IidaSessionPtr session = mgr->SessionOpen(cfg.Name);
    ASSERT_TRUE(session);
    EXPECT_TRUE(dynamic_cast<TidaDBFSession*>(session.get()));
    ASSERT_TRUE(session->DatabaseCreate(QStringLiteral("data"), {dir.path()}));
    {
        // The table is released at the end of the block, before its files are examined.
        const IidaTablePtr t = mgr->TableOpen(cfg.Name, QStringLiteral("data"), QStringLiteral("towns"), QString(),
                                              MakeIdaFields({TidaField::Make("Town", "", idaUniString, 30, fmData, "")}),
                                              {}, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(t);
    }
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("towns.dbf"))));
    QFile cpg(dir.file(QStringLiteral("towns.cpg")));
    ASSERT_TRUE(cpg.open(QIODevice::ReadOnly));
    EXPECT_EQ(cpg.readAll(), QByteArray("CP1250"));
    session->DatabaseDelete(QStringLiteral("data"));
}

const TTypeCase TypeCases[] = {{"Dbf", stDBF}, {"Bde", stBDE}};

INSTANTIATE_TEST_SUITE_P(Types, DbfSessionType, testing::ValuesIn(TypeCases),
                         [](const testing::TestParamInfo<TTypeCase>& i) { return std::string(i.param.name); });

} // namespace

} // namespace dbfsessiontypetest
