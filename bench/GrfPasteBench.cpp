// The storing of pasted objects by the graphic-file layer on a graphic file
// of 1 000 000 lines and areas: the completion of TLayerGRF.AppPaste for
// 10 000 objects of the clipboard (gathered by AppPaste with the kernel's
// application and an administrator, placed by a bench transformation mode;
// each copy moved, given a new identifier by the application, stored as a
// save point of the groups of steps that commit together, selected) against
// IGrfFile.ObjectInsert of the same copies, moved and numbered alike, in one
// transaction.
// Four rounds over other objects each, the two sides taking turns at going
// first; each side's result is checked in the store. Prints the median
// times and their ratio.
#include "BenchTiming.h"
#include "GrfBenchEditor.h"
#include "GrfBenchObjects.h"
#include "GrfBenchPlacing.h"
#include "GrfBenchViews.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Transformation.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/grffiles/SelectFile.h"
#include "../tests/support/ProgressLines.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstdio>
#include <vector>

namespace {

constexpr int Levels = 10;
const int Batch = BenchSize(10000, 100);
constexpr int Rounds = 4;
// The copies of the baseline are numbered from here, far from the file's.
constexpr int32_t BaseNumbers = 50000000;

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, Levels, grfbench::ObjectCount(), 47};
    grfbench::TDrawnLayer Layer{grfbench::DrawnTable, false};
    TLayerGRFPtr Grf = Layer.Grf;
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<grfbench::TLockTools> Tools = std::make_shared<grfbench::TLockTools>();
    std::shared_ptr<grfbench::TBenchTranMode> Mode;
    std::shared_ptr<grfbench::TBenchGui> Gui = std::make_shared<grfbench::TBenchGui>();
    QStringList Shown;
    TMessagePresenterScope Yes{[this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                                      bool&) {
        Shown << Msg;
        return true;
    }};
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
                              Mode = TOperatingMode::Create<grfbench::TBenchTranMode>(M, A);
                              return Mode;
                          });
        Grf->SetSelectFile(TSelectFile::Create());
        Grf->Activate();
        User.Login(Grf);
    }
    ~TBench()
    {
        Map->SetGUI(nullptr);
        Map->SetOMD(nullptr);
        Map->SetDbTools(nullptr);
        Map->SetArchive(nullptr);
    }
    void Fail(const char* What) const
    {
        std::fprintf(stderr, "%s: %s\n", What, qPrintable((Shown + Progress->Lines).join(QStringLiteral(" / "))));
        std::exit(1);
    }
    // Copies batch N to the clipboard as the layer's copy does and pastes
    // it; the copies as the mode got them.
    IMapObjectsPtr Paste(int N)
    {
        const IGrfFilePtr file = Store.Open(grfbench::DrawnTable);
        TMapObjects clip;
        for (const TGrfIdt& idt : grfbench::BatchOf(Store.Idts, N, Batch))
            clip.Add(file->ObjectRead(idt));
        file->Close();
        auto* mime = new QMimeData;
        clip.CopyToClipBoard(*mime);
        mime->setData(TLayerGRF::ClipFormat(), QByteArray());
        QGuiApplication::clipboard()->setMimeData(mime);
        Mode.reset();
        Grf->AppPaste();
        if (!Mode || !Mode->Done || !Mode->Objects || Mode->Objects->GetCount() != Batch)
            Fail("the transformation mode did not get the pasted objects");
        Omd->ModeDeactivate(omGrfTran);
        return Mode->Objects;
    }
    // The copies of the baseline: as the mode got them, moved and numbered
    // apart from the file's objects.
    static std::vector<IGrfObjectPtr> Copies(const IMapObjectsPtr& Objects, const TTransformation& Tran, int Round)
    {
        std::vector<IGrfObjectPtr> out;
        out.reserve(size_t(Objects->GetCount()));
        for (int i = 0; i < Objects->GetCount(); ++i) {
            const auto copy = std::dynamic_pointer_cast<IGrfObject>(Objects->GetObject(i)->Duplicate());
            copy->Transformation(Tran);
            copy->SetNumber(BaseNumbers + Round * Batch + i);
            out.push_back(copy);
        }
        return out;
    }
    double Completion(const TTransformation& Tran)
    {
        Mode->Done(dbaAppPaste, true, Tran);
        return Grf->SelectFile()->Count();
    }
    double InsertInOneTransaction(const std::vector<IGrfObjectPtr>& Copies)
    {
        const IGrfFilePtr file = Store.Open(grfbench::DrawnTable);
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
        db->TransactionStart(false);
        int inserted = 0;
        for (const IGrfObjectPtr& copy : Copies)
            inserted += file->ObjectInsert(copy, true) ? 1 : 0;
        db->TransactionCommit();
        return inserted;
    }
    int Missing(const std::vector<IGrfObjectPtr>& Copies) const
    {
        const IGrfFilePtr file = Store.Open(grfbench::DrawnTable);
        int missing = 0;
        for (const IGrfObjectPtr& copy : Copies)
            missing += file->ObjectExists(copy->GetIdt()) ? 0 : 1;
        return missing;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    std::vector<double> paste, base;
    for (int round = 0; round < Rounds; ++round) {
        TTransformation tran;
        tran.Move(25.5 + round, -12.25);
        const IMapObjectsPtr objects = bench.Paste(round);
        const std::vector<IGrfObjectPtr> copies = TBench::Copies(objects, tran, round);
        const auto insert = [&] { base.push_back(Millis([&] { return bench.InsertInOneTransaction(copies); })); };
        if (round % 2 == 1)
            insert();
        paste.push_back(Millis([&] { return bench.Completion(tran); }));
        const int selected = bench.Grf->SelectFile()->Count();
        if (round % 2 == 0)
            insert();
        const int missing = bench.Missing(copies);
        // A copy that the store refuses (a key of the source object that may
        // not repeat) is refused on both sides alike, and named by the paste.
        const int refused = int(bench.Progress->Lines.size());
        bench.Progress->Lines.clear();
        if (Batch - selected != missing || refused != missing || missing > Batch / 100) {
            std::fprintf(stderr, "round %d: %d of %d pasted, %d named, %d inserted copies missing\n", round + 1,
                         selected, Batch, refused, missing);
            return 1;
        }
        std::printf("round %d: AppPaste completion %.1f ms, ObjectInsert %.1f ms (%d copies refused by both)\n",
                    round + 1, paste.back(), base.back(), missing);
    }
    std::printf("%d objects, %d pasted\n", grfbench::ObjectCount(), Batch);
    std::printf("%-44s %9.1f ms against %9.1f ms ObjectInsert in one transaction: %.2fx\n",
                "TLayerGRF.AppPaste completion", Median(paste), Median(base), Median(paste) / Median(base));
    return 0;
}
