#pragma once
// The graphic-file layer of the reminder tests: its work and active file by
// name in the database Database, whether a file is active, and its
// selection (a set, or just a count).
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/grffiles/SelectFile.h"

namespace reminder_fixture {

inline const QString RemDb = QStringLiteral("RemData");
inline const QString Work = QStringLiteral("VODOVOD_OBJ");

class TWorkLayer : public ILayerGRF
{
public:
    QString Database;
    bool Active = true;
    int Selected = 0;
    ISelectFilePtr Selection;
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    QString WorkDatabaseName() override { return Database; }
    QString WorkTableName() override { return Work; }
    QString WorkPassword() override { return QString(); }
    QString ActiveDatabaseName() override { return Database; }
    QString ActiveTableName() override { return Work; }
    bool IsActiveFile() override { return Active; }
    bool WorkFileIsActive() override { return Active; }
    int SelectCount() override { return Selection ? Selection->Count() : Selected; }
    ISelectFilePtr SelectFile() override { return Selection; }
    void SetSelectFile(const ISelectFilePtr& Value) override { Selection = Value; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TWorkLayer> Grf = std::make_shared<TWorkLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

inline TGrfIdt Pipe(int32_t Number) { return TGrfIdt::Make(2, 7, 0, Number); }

} // namespace reminder_fixture
