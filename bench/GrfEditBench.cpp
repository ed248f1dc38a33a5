// The edit operations of the graphic-file layer on a graphic file of
// 1 000 000 lines and areas:
//  - TLayerGRF.Delete of 10 000 selected objects (beside an active map
//    window, question answered, the stand-in lock manager and archive, each
//    object's step a save point of the groups of steps that commit together)
//    against
//    IGrfFile.ObjectDelete of 10 000 other objects in one transaction;
//  - TLayerGRF.Copy of 10 000 selected objects against WorkObjects handing
//    the same objects into a list and TMapObjects.CopyToClipBoard of it.
// Three rounds; each round deletes objects not touched before, both sides
// one after the other so that they meet the same load of the machine.
// Prints the median times and their ratios; a round that leaves objects ends
// the run with what the layer said (its refusals and the objects' messages).
#include "BenchTiming.h"
#include "GrfBenchEditor.h"
#include "GrfBenchObjects.h"
#include "GrfBenchGui.h"
#include "kernel/base/Messages.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/MapObjects.h"
#include "../tests/support/ProgressLines.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Levels = 10;
const int Batch = BenchSize(10000, 100);
constexpr int Rounds = 3;

class TLockTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ILockMgr> Lock = std::make_shared<TStandInLockMgr>([] { return 1u; });
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, Levels, grfbench::ObjectCount(), 29};
    grfbench::TDrawnLayer Layer{grfbench::DrawnTable, false};
    // An action of the layer starts only beside an active map window.
    grfbench::TGuiScope Gui;
    TLayerGRFPtr Grf = Layer.Grf;
    // Questions are answered yes; every other text is kept, and so are the
    // lines of the progress list, so that a run that leaves objects can say
    // why.
    QStringList Told;
    TMessagePresenterScope Yes{[this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                      bool, bool&) {
        if (Kind != dtQST && Kind != dtTSQ)
            Told << Msg;
        return true;
    }};
    std::shared_ptr<karbo::test::TProgressLines> Lines = std::make_shared<karbo::test::TProgressLines>();
    TProgressPresenterScope Progress{Lines};

    grfbench::TLayerAdmin User;

    TBench()
    {
        Map->SetArchive(std::make_shared<TStandInArchiveMgr>());
        Map->SetDbTools(std::make_shared<TLockTools>());
        Grf->SetSelectFile(TSelectFile::Create());
        Grf->Activate();
        User.Login(Grf);
    }
    ~TBench()
    {
        Map->SetDbTools(nullptr);
        Map->SetArchive(nullptr);
    }
    TGrfIdts BatchOf(int N) const { return grfbench::BatchOf(Store.Idts, N, Batch); }
    void Select(const TGrfIdts& Idts) { Grf->SelectFile()->Make(Idts); }
    double Delete(const TGrfIdts& Idts)
    {
        Select(Idts);
        Grf->Delete();
        return Grf->SelectCount();
    }
    double DeleteInOneTransaction(const TGrfIdts& Idts)
    {
        const IGrfFilePtr file = Store.Open(grfbench::DrawnTable);
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
        db->TransactionStart(false);
        int deleted = 0;
        for (const TGrfIdt& idt : Idts)
            deleted += file->ObjectDelete(idt) ? 1 : 0;
        db->TransactionCommit();
        return deleted;
    }
    double Copy()
    {
        Grf->Copy();
        return 1;
    }
    double WorkObjectsToClipboard()
    {
        TMapObjects list;
        Grf->WorkObjects(pmProgress, QStringLiteral("Kopírování objektů"),
                         [&](const IGrfObjectPtr& Obj) { list.Add(Obj); }, false);
        list.CopyToClipBoard();
        return list.GetCount();
    }
    // Prints the messages and the first progress lines of the run to the
    // standard error output.
    void TellWhy() const
    {
        for (const QString& text : Told)
            std::fprintf(stderr, "  %s\n", qPrintable(text));
        constexpr int Shown = 5;
        for (int i = 0; i < std::min<int>(Shown, Lines->Lines.size()); ++i)
            std::fprintf(stderr, "  %s\n", qPrintable(Lines->Lines[i]));
        if (Lines->Lines.size() > Shown)
            std::fprintf(stderr, "  ... %lld more progress lines\n", qlonglong(Lines->Lines.size() - Shown));
        if (Told.isEmpty() && Lines->Lines.isEmpty())
            std::fprintf(stderr, "  (the layer said nothing)\n");
    }
    int Remaining(const TGrfIdts& Idts) const
    {
        const IGrfFilePtr file = Store.Open(grfbench::DrawnTable);
        int n = 0;
        for (const TGrfIdt& idt : Idts)
            n += file->ObjectExists(idt) ? 1 : 0;
        return n;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Each round takes three batches of objects not touched before.
    if (grfbench::ObjectCount() < Rounds * 3 * Batch) {
        std::fprintf(stderr, "the file needs at least %d objects\n", Rounds * 3 * Batch);
        return 1;
    }
    TBench bench;
    std::vector<double> del, baseDel, copy, baseCopy;
    int batch = 0;
    for (int round = 0; round < Rounds; ++round) {
        const TGrfIdts mine = bench.BatchOf(batch++);
        const TGrfIdts base = bench.BatchOf(batch++);
        del.push_back(Millis([&] { return bench.Delete(mine); }));
        baseDel.push_back(Millis([&] { return bench.DeleteInOneTransaction(base); }));
        if (bench.Remaining(mine) != 0 || bench.Remaining(base) != 0) {
            std::fprintf(stderr, "round %d: objects were left (%d / %d)\n", round + 1, bench.Remaining(mine),
                         bench.Remaining(base));
            bench.TellWhy();
            return 1;
        }
        bench.Select(bench.BatchOf(batch++));
        copy.push_back(Millis([&] { return bench.Copy(); }));
        baseCopy.push_back(Millis([&] { return bench.WorkObjectsToClipboard(); }));
        std::printf("round %d: delete %.1f / %.1f ms, copy %.1f / %.1f ms\n", round + 1, del.back(), baseDel.back(),
                    copy.back(), baseCopy.back());
    }
    std::printf("%d objects, %d in hand\n", grfbench::ObjectCount(), Batch);
    std::printf("%-44s %9.1f ms against %9.1f ms ObjectDelete in one transaction: %.2fx\n", "TLayerGRF.Delete",
                Median(del), Median(baseDel), Median(del) / Median(baseDel));
    std::printf("%-44s %9.1f ms against %9.1f ms WorkObjects + CopyToClipBoard: %.2fx\n", "TLayerGRF.Copy",
                Median(copy), Median(baseCopy), Median(copy) / Median(baseCopy));
    return 0;
}
