#pragma once
// A manager with one session "test" and one database "data" of a driver: the
// in-memory test driver, the embedded-engine driver over a store file in a
// temporary folder, or the dBase driver over a temporary folder. The suites of data sources, the manager, records and
// tables run unchanged on every driver (IdaDrivers()), so that each driver
// is held to the same behaviour.
#include "MemDriver.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

enum class TIdaDriver { Memory, Engine, Dbase };

inline const char* IdaDriverText(TIdaDriver d)
{
    return d == TIdaDriver::Memory ? "Memory" : (d == TIdaDriver::Engine ? "Engine" : "Dbase");
}
inline void PrintTo(TIdaDriver d, std::ostream* os) { *os << IdaDriverText(d); }
// The drivers that keep indices, blobs and table streams: every suite runs on them.
inline auto IdaDrivers() { return testing::Values(TIdaDriver::Memory, TIdaDriver::Engine); }
// Every driver, the dBase driver too: for the cases that a folder of dBase
// files can hold (no indices, blobs, streams or transactions).
inline auto IdaAllDrivers() { return testing::Values(TIdaDriver::Memory, TIdaDriver::Engine, TIdaDriver::Dbase); }
inline std::string IdaDriverName(const testing::TestParamInfo<TIdaDriver>& i) { return IdaDriverText(i.param); }

class IdaFixtureBase : public testing::Test
{
protected:
    virtual TIdaDriver Driver() const = 0;
    // The session type of the fixture's driver.
    TidaSessionType SessionType() const
    {
        return Driver() == TIdaDriver::Memory ? stSqLite : (Driver() == TIdaDriver::Engine ? stNexus4 : stDBF);
    }

    void SetUp() override
    {
        Mgr = std::make_shared<TidaManager>();
        TidaSessionConfig cfg;
        cfg.Name = QStringLiteral("test");
        cfg.DBType = SessionType();
        cfg.ConnType = ctLocalServer;
        QVariantList where;
        if (Driver() == TIdaDriver::Memory) {
            memdrv::ResetStore();
            memdrv::RegisterMemDriver();
        } else {
            if (Driver() == TIdaDriver::Engine)
                TidaNexusSession::RegisterDriver();
            else
                TidaDBFSession::RegisterDriver();
            Dir = std::make_unique<karbo::test::TempDir>();
            where << Dir->path();
        }
        ASSERT_TRUE(Mgr->SessionAdd(cfg));
        ASSERT_TRUE(Mgr->SessionOpen(QStringLiteral("test"))->DatabaseCreate(QStringLiteral("data"), where));
    }
    void TearDown() override
    {
        if (IidaSessionPtr s = Mgr->SessionOpen(QStringLiteral("test")))
            s->DatabaseDelete(QStringLiteral("data"));
        Mgr.reset();
        if (Driver() == TIdaDriver::Memory) {
            memdrv::ResetStore();
            TidaSession::Unregister(stSqLite);
        }
        if (Driver() == TIdaDriver::Dbase)
            TidaSession::Unregister(stDBF);
        if (Driver() == TIdaDriver::Dbase)
            TidaSession::Unregister(stBDE);
        Dir.reset();
    }

    // A table of people with a unique primary key, a name index and a blob.
    IidaTablePtr OpenPeople(TidaTableOpenOptions options = {ooCanCreate})
    {
        const TidaFields fields = MakeIdaFields({
            TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
            TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
            TidaField::Make("Born", "", idaDate, 0, fmData, "Narozen"),
            TidaField::Make("Photo", "", idaBlob, 0, fmData, "Foto"),
        });
        const TidaIndices indices = MakeIdaIndices({
            TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
            TidaIndex::Make("ByName", "Name", "Podle jména", false, false, false, false),
        });
        return Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("People"),
                              QString(), fields, indices, TidaTableInfo(), options, nullptr, nullptr);
    }

    struct Rec
    {
        explicit Rec(const IidaDataSourcePtr& ds) : Ds(ds), Bytes(size_t(ds->GetRecordSize()), 0) {}
        ~Rec() { Ds->RecordNull(data()); }
        void* data() { return Bytes.data(); }
        IidaDataSourcePtr Ds;
        std::vector<char> Bytes;
    };

    bool AddPerson(const IidaTablePtr& t, int id, const QString& name, double born = 0)
    {
        Rec r(t);
        t->SetValue(r.data(), QStringLiteral("Id"), id);
        t->SetValue(r.data(), QStringLiteral("Name"), name);
        t->SetValue(r.data(), QStringLiteral("Born"), born);
        return t->RecordAdd(r.data());
    }

    std::shared_ptr<TidaManager> Mgr;
    std::unique_ptr<karbo::test::TempDir> Dir;
};

// The fixture of one driver: TEST_P suites instantiated with IdaDrivers().
class IdaFixture : public IdaFixtureBase, public testing::WithParamInterface<TIdaDriver>
{
protected:
    TIdaDriver Driver() const override { return GetParam(); }
};

// The fixture of one driver and one case of a table of cases C.
template <class C>
class IdaCaseFixture : public IdaFixtureBase, public testing::WithParamInterface<std::tuple<TIdaDriver, C>>
{
protected:
    TIdaDriver Driver() const override { return std::get<0>(this->GetParam()); }
    const C& Case() const { return std::get<1>(this->GetParam()); }
};

// Names of the tests of a case table on every driver: the driver, then the
// case's own PrintTo name.
template <class C>
std::string IdaCaseName(const testing::TestParamInfo<std::tuple<TIdaDriver, C>>& i)
{
    std::ostringstream os;
    PrintTo(std::get<0>(i.param), &os);
    os << '_';
    PrintTo(std::get<1>(i.param), &os);
    std::string name = os.str();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}
