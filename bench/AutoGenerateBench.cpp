// The automatic creation of 10 000 points along a guiding line by the
// graphic-file layer (TLayerGRF.AutoGenerate: the application's object,
// identifier, acceptance and record for each, the stored step groups of one
// edit operation) against ObjectInsert of the same 10 000 points, numbered
// by hand, in one transaction of the same store. Three rounds, both sides
// one after the other so that they meet the same load of the machine; the
// objects of each side are deleted again before the next round. Prints the
// median times and their ratio.
#include "BenchTiming.h"
#include "GrfBenchObjects.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>

#include <cstdio>
#include <vector>

namespace {

const int Points = BenchSize(10000, 100);
constexpr int Rounds = 3;
constexpr uint16_t Level = 1;
const QString Table = QStringLiteral("AUTO");

struct TBench
{
    grfbench::TDrawnStore Store{Table, 2, 0, 5};
    grfbench::TDrawnLayer Layer{Table, false};
    TMessagePresenterScope Shown{[](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                                    bool&) {
        std::fprintf(stderr, "message: %s\n", qPrintable(Msg));
        return true;
    }};
    // A straight guiding line of Points metres.
    TDynCoordFArray Line{TMapCoordF(1000000, 500000), TMapCoordF(1000000, 500000 + Points)};
    IXmlDocumentPtr Rules;

    TBench()
    {
        // The layer at work: its file configuration knows the file's levels.
        Layer.Grf->Activate();
        Layer.Cfg->GetFileCfg(0)->Update();
        Layer.Grf->WorkUpdate();
        Rules = TXmlDocument::Create(QStringLiteral("AutoCreate"));
        const IXmlNodePtr root = Rules->DocumentElement();
        for (int i = 0; i < Points; ++i)
            root->WriteFloat(QStringLiteral("Stat"), i + 0.5);
        for (int i = 0; i < Points; ++i) {
            const IXmlNodePtr s = root->Write(QStringLiteral("Sign"), QString());
            s->WriteInteger(QStringLiteral("StatIndex"), i);
        }
        const IXmlNodePtr rule = root->Write(QStringLiteral("Rule"), QString());
        rule->WriteInteger(QStringLiteral("Level"), Level);
        rule->WriteFloat(QStringLiteral("Distance"), 2);
        rule->WriteInteger(QStringLiteral("Placement"), plLeft);
    }
    IidaDatabasePtr Db() const { return Store.Ida->SessionOpen(Store.SessionName)->DatabaseOpen(Store.Db); }
    int Count()
    {
        const IGrfFilePtr file = Store.Open(Table);
        int n = 0;
        file->ReadObjects(pmNone, QString(), TGrfReadProc([&n](const IGrfObjectPtr& O) {
            n += O->GetIdt().Kind == 1;
        }));
        file->Close();
        return n;
    }
    void DeletePoints()
    {
        const IGrfFilePtr file = Store.Open(Table);
        QList<TGrfIdt> idts;
        file->ReadObjects(pmNone, QString(), TGrfReadProc([&idts](const IGrfObjectPtr& O) {
            if (O->GetIdt().Kind == 1)
                idts << O->GetIdt();
        }));
        TWriteTransaction transaction(Db());
        for (const TGrfIdt& idt : idts)
            file->ObjectDelete(idt);
        transaction.Commit();
        file->Close();
    }
    double Generate()
    {
        Layer.Grf->AutoGenerate(Line, Rules);
        return Count();
    }
    double Insert()
    {
        const IGrfFilePtr file = Store.Open(Table);
        {
            TWriteTransaction transaction(Db());
            for (int i = 0; i < Points; ++i) {
                auto point = std::dynamic_pointer_cast<IObjPoint>(CreateMapObjectByKind(1));
                point->SetIdt(TGrfIdt::Make(1, Level, 0, i + 1));
                point->SetOrigin(PolylinePointAt(Line, i + 0.5, 2));
                file->ObjectInsert(point, true);
            }
            transaction.Commit();
        }
        file->Close();
        return Count();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    std::vector<double> mine, base;
    for (int round = 0; round < Rounds; ++round) {
        int made = 0;
        mine.push_back(Millis([&] { return made = int(bench.Generate()); }));
        bench.DeletePoints();
        int inserted = 0;
        base.push_back(Millis([&] { return inserted = int(bench.Insert()); }));
        bench.DeletePoints();
        if (made != Points || inserted != Points) {
            std::fprintf(stderr, "round %d: %d generated, %d inserted of %d\n", round + 1, made, inserted, Points);
            return 1;
        }
        std::printf("round %d: AutoGenerate %.1f ms, ObjectInsert %.1f ms\n", round + 1, mine.back(), base.back());
    }
    std::printf("%-44s %9.1f ms against %9.1f ms ObjectInsert in one transaction: %.2fx\n",
                "TLayerGRF.AutoGenerate of 10 000 points", Median(mine), Median(base), Median(mine) / Median(base));
    return 0;
}
