// The write of transformed objects by the graphic-file layer on a graphic
// file of 1 000 000 lines and areas: TLayerGRF.TranSave of 10 000 objects in
// hand (locked by TLayerGRF.Transformation with the real lock manager, the
// transformation mode a bench mode, single drawing off, the stand-in
// archive, each object's step a save point of the groups of steps that
// commit together, each lock released after its write) against
// IGrfFile.ObjectReplace of the same objects, duplicated and transformed
// alike, in one transaction.
// Four rounds, each over objects not touched before, both sides writing
// the same objects one after the other so that they meet the same load of
// the machine, and taking turns at going first, so that neither is always
// the one that finds the rows already in the caches; each side's result is
// checked in the store. Prints the median times and their ratio.
#include "BenchTiming.h"
#include "GrfBenchEditor.h"
#include "GrfBenchPlacing.h"
#include "GrfBenchObjects.h"
#include "GrfBenchViews.h"
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Transformation.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/server/LockMgr.h"
#include "../tests/support/ProgressLines.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Levels = 10;
const int Batch = BenchSize(10000, 100);
constexpr int Rounds = 4;

using grfbench::TBenchGui;
using grfbench::TBenchTranMode;
using grfbench::TLockTools;

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, Levels, grfbench::ObjectCount(), 31};
    grfbench::TDrawnLayer Layer{grfbench::DrawnTable, false};
    TLayerGRFPtr Grf = Layer.Grf;
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<TLockTools> Tools = std::make_shared<TLockTools>();
    std::shared_ptr<TBenchTranMode> Mode;
    std::shared_ptr<TBenchGui> Gui = std::make_shared<TBenchGui>();
    // What the layer would show; printed when a round cannot go on.
    QStringList Shown;
    TMessagePresenterScope Yes{[this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                                      bool&) {
        Shown << Msg;
        return true;
    }};

    // The lines of the progress runs' message lists: warnings and errors.
    std::shared_ptr<karbo::test::TProgressLines> Progress = std::make_shared<karbo::test::TProgressLines>();
    TProgressPresenterScope ProgressScope{Progress};

    grfbench::TLayerAdmin User;

    TBench()
    {
        Map->SetArchive(std::make_shared<TStandInArchiveMgr>());
        Map->SetDbTools(Tools);
        Map->SetOMD(Omd);
        const grfbench::TDrawnViews views;
        Gui->Windows->Active->Pr = TMapProjection::Create(grfbench::Width, grfbench::Height);
        Gui->Windows->Active->Pr->SetProjection(25.4, views.Middle, 10000, 0);
        Map->SetGUI(Gui);
        Omd->RegisterMode(omGrfTran, QStringLiteral("TBenchTranMode"),
                          [this](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                              Mode = TOperatingMode::Create<TBenchTranMode>(M, A);
                              return Mode;
                          });
        Grf->SetSelectFile(TSelectFile::Create());
        Grf->Activate();
        // Objects are not drawn one by one: the windows redraw once.
        Layer.Cfg->SetMaxDrawEditedCount(0);
        User.Login(Grf);
    }
    ~TBench()
    {
        Map->SetGUI(nullptr);
        Map->SetOMD(nullptr);
        Map->SetDbTools(nullptr);
        Map->SetArchive(nullptr);
    }
    TGrfIdts BatchOf(int N) const { return grfbench::BatchOf(Store.Idts, N, Batch); }
    // Locks the objects of Idts for the transformation mode; the objects in
    // hand as the mode got them.
    IMapObjectsPtr Lock(const TGrfIdts& Idts)
    {
        Mode.reset();
        Grf->SelectFile()->Make(Idts);
        Grf->Transformation();
        if (!Mode || !Mode->Done || !Mode->Objects || Mode->Objects->GetCount() != Idts.size() ||
            Gui->Windows->Active->SelectRedraws == 0) {
            std::fprintf(stderr, "the transformation mode did not get the %d objects: %s\n", int(Idts.size()),
                         qPrintable((Shown + Progress->Lines).join(QStringLiteral(" / "))));
            std::exit(1);
        }
        // The user ends the mode before its finishing call.
        Omd->ModeDeactivate(omGrfTran);
        return Mode->Objects;
    }
    double TranSave(const TTransformation& Tran)
    {
        Mode->Done(dbaTran, true, Tran);
        return Tools->Table->Count();
    }
    double ReplaceInOneTransaction(const IMapObjectsPtr& Objects, const TTransformation& Tran)
    {
        const IGrfFilePtr file = Store.Open(grfbench::DrawnTable);
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
        db->TransactionStart(false);
        int replaced = 0;
        for (int i = 0; i < Objects->GetCount(); ++i) {
            const auto copy = std::dynamic_pointer_cast<IGrfObject>(Objects->GetObject(i)->Duplicate());
            copy->Transformation(Tran);
            replaced += file->ObjectReplace(copy, true) ? 1 : 0;
        }
        db->TransactionCommit();
        return replaced;
    }
    // How many of the objects are not stored moved by Tran from where they
    // were in hand (to the millimetre the store keeps).
    int NotMoved(const IMapObjectsPtr& Objects, const TTransformation& Tran) const
    {
        const IGrfFilePtr file = Store.Open(grfbench::DrawnTable);
        int wrong = 0;
        for (int i = 0; i < Objects->GetCount(); ++i) {
            const auto was = std::dynamic_pointer_cast<IGrfObject>(Objects->GetObject(i));
            const auto now = std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(was->GetIdt()));
            const TMapCoordF expected = Tran.T(was->GetOrigin());
            if (!now || std::fabs(now->GetOrigin().X - expected.X) > 0.002 ||
                std::fabs(now->GetOrigin().Y - expected.Y) > 0.002)
                ++wrong;
        }
        return wrong;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    std::vector<double> save, base;
    for (int round = 0; round < Rounds; ++round) {
        TTransformation tran;
        tran.Move(3.5 + round, -2.25);
        const IMapObjectsPtr objects = bench.Lock(bench.BatchOf(round));
        // The same objects from where they were in hand, written alike by
        // both sides: each side's result is the same rows.
        const auto replace = [&] { base.push_back(Millis([&] { return bench.ReplaceInOneTransaction(objects, tran); })); };
        if (round % 2 == 1)
            replace();
        const int wrongFirst = round % 2 == 1 ? bench.NotMoved(objects, tran) : 0;
        save.push_back(Millis([&] { return bench.TranSave(tran); }));
        const int wrongSaved = bench.NotMoved(objects, tran), locks = bench.Tools->Table->Count();
        if (round % 2 == 0)
            replace();
        const int wrongReplaced = round % 2 == 0 ? bench.NotMoved(objects, tran) : wrongFirst;
        if (wrongSaved != 0 || wrongReplaced != 0 || locks != 0 || !bench.Progress->Lines.isEmpty()) {
            const QString lines = bench.Progress->Lines.join(QStringLiteral(" / "));
            std::fprintf(stderr, "round %d: objects not moved (%d / %d) or locks left (%d): %s\n", round + 1,
                         wrongSaved, wrongReplaced, locks, qPrintable(lines));
            return 1;
        }
        std::printf("round %d: TranSave %.1f ms, ObjectReplace %.1f ms\n", round + 1, save.back(), base.back());
    }
    std::printf("%d objects, %d in hand\n", grfbench::ObjectCount(), Batch);
    std::printf("%-44s %9.1f ms against %9.1f ms ObjectReplace in one transaction: %.2fx\n", "TLayerGRF.TranSave",
                Median(save), Median(base), Median(save) / Median(base));
    return 0;
}
