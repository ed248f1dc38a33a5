#pragma once
// A manager with one session of the in-memory driver and one database.
#include "MemDriver.h"
#include "kernel/ida/IdaManager.h"

#include <QBuffer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

class IdaFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        memdrv::ResetStore();
        memdrv::RegisterMemDriver();
        Mgr = std::make_shared<TidaManager>();
        TidaSessionConfig cfg;
        cfg.Name = QStringLiteral("test");
        cfg.DBType = stSqLite;
        cfg.ConnType = ctLocalServer;
        ASSERT_TRUE(Mgr->SessionAdd(cfg));
        ASSERT_TRUE(Mgr->SessionOpen(QStringLiteral("test"))->DatabaseCreate(QStringLiteral("data"), {}));
    }
    void TearDown() override
    {
        Mgr.reset();
        memdrv::ResetStore();
        TidaSession::Unregister(stSqLite);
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
};
