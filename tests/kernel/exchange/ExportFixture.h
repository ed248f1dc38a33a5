#pragma once
// Exports over a real graphic file of a temporary store of the embedded
// engine, attached and active in the real graphic-file layer with its real
// selection set: the layer in the registry's layer manager, an application
// interface that records the actions announced to it, the user's
// configuration store, and a test controller that collects the identifiers
// it is handed, scripted by the test.
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/ExportDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/grf/LayerGrfFixture.h"
#include "support/ActionRights.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace exporttest {

using namespace grftest;

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The application as the layer and the controller announce actions to it.
// It accepts every action: the kernel's acceptance would want a map window,
// which the exchange tests do not open.
class TRecordingApp : public TGrfAppInterface
{
public:
    QStringList Calls;
    bool AcceptAction(TDBAction, QString& LogText) override
    {
        LogText.clear();
        return true;
    }
    void BeginAction(TDBAction Action) override { Calls << u("begin %1").arg(int(Action)); }
    void EndAction(TDBAction Action) override { Calls << u("end %1").arg(int(Action)); }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerGRF> Grf;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        return Layer == ltGrf ? std::dynamic_pointer_cast<ILayerComm>(Grf) : nullptr;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// The logged-in user's configuration store.
class TUserCfg : public ICfgMgr
{
public:
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// What the test controller does beside collecting.
struct TControllerScript
{
    // Called with every object after it was collected.
    std::function<void(const IGrfObjectPtr&)> OnObject;
    // The run's processing error.
    QString ProcessingError;
};

// The action the test controller announces.
inline constexpr TDBAction TestAction = dbaShpExport;

class TCollectingController : public TExportController
{
public:
    // The script of the controllers created from now on; null: none.
    static inline TControllerScript* Script = nullptr;
    // The last controller created.
    static inline TCollectingController* Last = nullptr;

    TCollectingController(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword)
        : TExportController(aDatabaseName, aTableName, aPassword)
    {
        FAction = TestAction;
        if (Script)
            FScript = *Script;
        Last = this;
    }
    ~TCollectingController() override
    {
        if (Last == this)
            Last = nullptr;
    }

    QList<TGrfIdt> Seen;
    int Runs = 0;

    bool PerformProcessing() override
    {
        ++Runs;
        return TExportController::PerformProcessing();
    }

protected:
    void GetProcessingError(QString& Text) override { Text = FScript.ProcessingError; }
    void SaveObjectCallBack(const IGrfObjectPtr& GrfObj) override
    {
        Seen << GrfObj->GetIdt();
        if (FScript.OnObject)
            FScript.OnObject(GrfObj);
    }

private:
    TControllerScript FScript;
};

// The export dialog of the test controller.
class TTestExportDlg : public TfrmExport
{
public:
    using TfrmExport::TfrmExport;

protected:
    IExportControllerPtr CreateController(const QString& aDatabaseName, const QString& aTableName,
                                          const QString& aPassword) override
    {
        return std::make_shared<TCollectingController>(aDatabaseName, aTableName, aPassword);
    }
};

// Sets a static for the life of the object and puts the old value back.
template <class T>
class TStaticScope
{
public:
    TStaticScope(T& Static, T Value) : FStatic(Static), FOld(std::move(Static)) { FStatic = std::move(Value); }
    ~TStaticScope() { FStatic = std::move(FOld); }
    TStaticScope(const TStaticScope&) = delete;
    TStaticScope& operator=(const TStaticScope&) = delete;

private:
    T& FStatic;
    T FOld;
};

class ExportFixture : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        App = std::make_shared<TRecordingApp>();
        Layer->SetApp(App);
        Layers = std::make_shared<TLayers>();
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        Cfg = std::make_shared<TUserCfg>();
        Map->SetCfg(Cfg);
        // The logged-in user may run every export of the active file.
        Rights = std::make_shared<karbo::test::TRights>();
        for (const char* kind : {"DGN", "Grf", "Shp"})
            Rights->Granted << QStringLiteral("Tools\\Grf\\ActiveFile\\Export\\") + QString::fromLatin1(kind);
        SysAdmin->UserRights = Rights;
    }
    void TearDown() override
    {
        // An interrupt given in a run holds until the next run opens: one
        // empty run leaves nothing of it to the tests that follow.
        ProgressInit(pmNone, 0, QString());
        ProgressDone();
        Map->SetCfg(nullptr);
        Map->SetLayers(nullptr);
        Layers.reset();
        SysAdmin->UserRights.reset();
        LayerGrfFixture::TearDown();
    }

    // Attaches Table with Count points, numbered 1 to Count, and makes it
    // the layer's active file.
    void MakeActive(const QString& Table, int Count)
    {
        Fill(Table, Count);
        Files->List.append({true, Table, QString()});
        Files->Active = int(Files->List.size()) - 1;
        Layer->Activate();
    }
    // Creates Table with Count points.
    void Fill(const QString& Table, int Count)
    {
        IGrfFilePtr file = OpenFile(Table);
        ASSERT_TRUE(file);
        for (int i = 1; i <= Count; ++i)
            ASSERT_TRUE(file->ObjectInsert(Point(1, 0, i, 1000 + i, 2000 + i), false));
        file->Close();
    }
    // Selects the points of these numbers in the layer's selection.
    void Select(const QList<int32_t>& Numbers)
    {
        const ISelectFilePtr selection = Layer->SelectFile();
        ASSERT_TRUE(selection);
        for (int32_t n : Numbers)
            selection->Insert(P(n), 1);
        ASSERT_EQ(selection->Count(), Numbers.size());
    }

    std::shared_ptr<TRecordingApp> App;
    std::shared_ptr<TLayers> Layers;
    std::shared_ptr<TUserCfg> Cfg;
    std::shared_ptr<karbo::test::TRights> Rights;
};

} // namespace exporttest
