#pragma once
// What the import benchmarks stand on: the graphic-file layer whose active
// file is the round's destination (no application hooks), a progress run
// without a window that only counts its messages, and the stand that puts
// the two in place for a benchmark's whole run.
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"

#include <cstdio>

namespace grfbench {

// The active file of the graphic-file layer: the round's destination.
class TBenchLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    QString Db;
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return File; }
    QString ActiveDatabaseName() override { return Db; }
    QString ActiveTableName() override { return File ? File->GetTableName() : QString(); }
};

class TBenchLayers : public ILayerMgr
{
public:
    std::shared_ptr<TBenchLayer> Grf = std::make_shared<TBenchLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// A progress run without a window.
class TQuietProgress : public TProgressPresenter
{
    class TDialog : public IProgressDialog
    {
    public:
        void ProgressInit(TProgressMode, int, const QString&, const QString&) override {}
        void ProgressDone() override {}
        void ProgressMessage(const QString& Text) override
        {
            // The first few tell a failed run why.
            if (++Messages <= 3 && qEnvironmentVariableIsSet("GRFBENCH_SHOW_PROGRESS"))
                std::fprintf(stderr, "%s\n", qPrintable(Text));
        }
        bool ProgressMessagesExists() const override { return Messages > 0; }
        void ProgressMessagesClear() override { Messages = 0; }
        void ProgressIncrement(int) override {}
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}
        int Messages = 0;
    };

public:
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(); }
};

// The map's layers over the store's database Db (taken back at the end),
// a progress without a window and the messages answered by Messages, by
// default without a word.
class TImportBenchStand
{
public:
    explicit TImportBenchStand(const QString& Db, TMessagePresenter Messages = Silent)
        : Layers(makeLayers(Db)), FProgress(std::make_shared<TQuietProgress>()), FMessages(std::move(Messages))
    {
    }
    ~TImportBenchStand() { Map->SetLayers(nullptr); }
    TImportBenchStand(const TImportBenchStand&) = delete;
    TImportBenchStand& operator=(const TImportBenchStand&) = delete;

    static bool Silent(TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&)
    {
        return true;
    }

    const std::shared_ptr<TBenchLayers> Layers;

private:
    static std::shared_ptr<TBenchLayers> makeLayers(const QString& Db)
    {
        auto layers = std::make_shared<TBenchLayers>();
        layers->Grf->Db = Db;
        Map->SetLayers(layers);
        return layers;
    }

    TProgressPresenterScope FProgress;
    TMessagePresenterScope FMessages;
};

} // namespace grfbench
