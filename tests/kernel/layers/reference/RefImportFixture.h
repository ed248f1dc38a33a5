#pragma once
// The imports into reference files over a real store: the reference layer
// with its configuration in the layer manager (its table is where an
// imported file gets attached), the dBase driver behind the sessions of
// type stDBF and stBDE, a progress display that keeps the run's lines, and
// a temporary folder for the sources.
#include "RefFixture.h"

#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/ProgressLines.h"

#include <QTemporaryDir>

namespace reftest {

class TRefImportLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltRef ? Ref : nullptr; }
    std::shared_ptr<TLayerRef> Ref;
};

class RefImportFixture : public RefFixture
{
public:
    void SetUp() override
    {
        RefFixture::SetUp();
        RegisterGrfObjectClasses();
        FOldDbf = TidaSession::RegisteredClass(stDBF);
        FOldBde = TidaSession::RegisteredClass(stBDE);
        TidaDBFSession::RegisterDriver();
        Layers->Ref = std::make_shared<TLayerRef>();
        Layers->Ref->SetCfg(Cfg);
        Map->SetLayers(Layers);
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\REF"));
        Lines = std::make_shared<karbo::test::TProgressLines>();
        Progress = std::make_unique<TProgressPresenterScope>(Lines);
        ASSERT_TRUE(Dir.isValid());
    }
    void TearDown() override
    {
        Progress.reset();
        Layers->Ref.reset();
        RefFixture::TearDown();
        TidaSession::Register(stDBF, FOldDbf);
        TidaSession::Register(stBDE, FOldBde);
    }

    // A table Table of the store that is an external database, no graphic
    // file.
    void MakeTableOfNoGraphicFile(const QString& Table)
    {
        TidaTableInfo info;
        info.FileType = ftExternalDatabase;
        info.Version = TVersion::Make(1, 0);
        ASSERT_TRUE(Store->Ida->TableCreate(
            QStringLiteral("Local"), Db, Table, QString(),
            {TidaField::Make(QStringLiteral("ID"), QString(), idaInt32, 0, fmData, QString())},
            {TidaIndex::Make(QStringLiteral("Primary"), QStringLiteral("ID"), QString(), true, true, false, false)},
            info, false, QString()));
    }

    QTemporaryDir Dir;
    std::shared_ptr<TRefImportLayers> Layers = std::make_shared<TRefImportLayers>();
    std::shared_ptr<karbo::test::TProgressLines> Lines;
    std::unique_ptr<TProgressPresenterScope> Progress;

private:
    TidaSession::TFactory FOldDbf;
    TidaSession::TFactory FOldBde;
};

} // namespace reftest
