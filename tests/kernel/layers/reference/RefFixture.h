#pragma once
// Reference files on a real store of the embedded engine: the graphic files,
// their definitions, the cache of definitions and the external tables are
// real; the application-server client names the store's database for the
// reference layer, and user 5 ("NOVAK") is logged in.
#include "kernel/grffiles/GrfFixture.h"

#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/layers/reference/LayerRefCfg.h"

namespace reftest {

using namespace grftest;

class TRefAsc : public grftest::TAscDouble
{
public:
    QString GetDbProxy(TLayerType Layer) override { return Layer == ltRef ? Db : QString(); }
};

class TNamedSysAdmin : public grftest::TSysAdminDouble
{
public:
    QString GetUserName(uint32_t UserID) override { return UserID == User ? Name : QString(); }
    QString Name = QStringLiteral("NOVAK");
};

class RefFixture : public GrfFixture
{
public:
    void SetUp() override
    {
        GrfFixture::SetUp();
        RegisterDefinitionClasses();
        RefAsc = std::make_shared<TRefAsc>();
        Admin = std::make_shared<TNamedSysAdmin>();
        Map->SetAsc(RefAsc);
        Map->SetSysAdmin(Admin);
        Cache = std::make_shared<TGrfCache>();
        Map->SetGRFCache(Cache);
        Cfg = TLayerConfig::Create<TLayerRefCfg>();
    }
    void TearDown() override
    {
        if (Cfg)
            Cfg->Deactivate();
        Cfg.reset();
        Cache.reset();
        GrfFixture::TearDown();
    }

    // A graphic file Table whose level definition holds Levels (number,
    // name); none when Levels is empty.
    void MakeFile(const QString& Table, const QList<std::pair<uint16_t, QString>>& Levels,
                  const QString& Password = QString())
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, Table, Password, true, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        if (!Levels.isEmpty()) {
            auto levels = NewMapObject<TObjLevels>();
            for (const auto& [number, name] : Levels)
                ASSERT_TRUE(levels->AddLevel(number, name)) << name.toStdString();
            ASSERT_TRUE(file->ObjectInsert(levels, false));
        }
        file->Close();
    }

    std::shared_ptr<TRefAsc> RefAsc;
    std::shared_ptr<TNamedSysAdmin> Admin;
    std::shared_ptr<TGrfCache> Cache;
    TLayerRefCfgPtr Cfg;
};

} // namespace reftest
