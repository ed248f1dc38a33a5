// "Provést" of the batch attribute dialog changing one attribute (the line
// width) of every object of a file of 100 000 lines, against a loop that
// reads each object of the same file by the same condition, sets that
// attribute and replaces the object directly, in the same run. Each side
// writes a width of its own each round, so every object really changes on
// both. GRFBENCH_OBJECTS runs a smaller file. Three rounds; prints the
// medians and their ratio (aim: within 1.5).
#include "BenchTiming.h"
#include "GrfBenchObjects.h"
#include "kernel/attributes/GrfAttributesDlg.h"

#include <QApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Rounds = 3;
const QString Table = QStringLiteral("Mapa");

class TBenchPaint : public IPaintMgr
{};

// The width of round R of one side: the dialog's even, the loop's odd.
int Metres(int R, bool Dialog) { return 1 + 2 * R + (Dialog ? 0 : 1); }
QString Width(int R, bool Dialog) { return QStringLiteral("%1 m").arg(Metres(R, Dialog)); }

// Whether the middle line of the file has the width of round R of a side.
bool Written(const IGrfFilePtr& File, int Objects, int R, bool Dialog)
{
    const IGrfObjectPtr probe = File->ObjectReadGrf(TGrfIdt::Make(2, 1, 0, Objects / 2));
    return probe && MapSizeFromAttr(probe->GetAttributeByKind(akLineWidth)).Size == Metres(R, Dialog);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int objects = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(100000, 300);
    grfbench::TStore store(QStringLiteral("BenchAttr"));
    Map->SetPaint(std::make_shared<TBenchPaint>());
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    Map->SetGRFCache(TGrfCache::Create());
    {
        const IGrfFilePtr file = store.Open(Table);
        QRandomGenerator rnd(134);
        const double side = grfbench::StreetSide(objects);
        grfbench::TStore::Fill(file, objects, [&](int I) { return grfbench::MakeStreetLine(I, side, rnd); });
    }

    std::vector<double> dialog, loop;
    for (int round = 0; round < Rounds; ++round) {
        // The dialog as the user leaves it: the line width changed on the
        // defaults (the objects were not read first).
        auto dlg = std::make_unique<TfrmGrfAttributes>();
        dlg->OpenFile(store.Db, Table, QString());
        TGrfAttributesFrame& f = *dlg->GrfAttributesFrame;
        f.BeginUpdate();
        f.SetEditKinds({2});
        f.LoadDefaultAttr();
        f.EndUpdate();
        f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), Width(round, true));
        dialog.push_back(Millis([&] {
            dlg->sbtPerformClick();
            return dlg->result();
        }));
        dlg.reset();
        const IGrfFilePtr file = store.Open(Table);
        if (!Written(file, objects, round, true)) {
            std::fprintf(stderr, "the dialog did not write the width\n");
            return 1;
        }

        const QString width = Width(round, false);
        loop.push_back(Millis([&] {
            int written = 0;
            file->ReadObjectsSQL(pmNone, QString(), QStringLiteral("WHERE (Kind >= 1) AND (Kind <= 9)"), 0, 60000,
                                 [&](const IGrfObjectPtr& Obj) {
                                     Obj->SetAttributeByKind(akLineWidth, width);
                                     written += file->ObjectReplace(Obj, true);
                                 });
            return written;
        }));
        if (!Written(file, objects, round, false)) {
            std::fprintf(stderr, "the loop did not write the width\n");
            return 1;
        }
    }
    const double d = Median(dialog), l = Median(loop);
    std::printf("\"Provést\" changing the width of %d lines: %.1f ms\n", objects, d);
    std::printf("read, set and replace loop over the same lines: %.1f ms\n", l);
    std::printf("ratio dialog / loop: %.2f (aim: within 1.5)\n", d / l);
    Map.reset();
    return 0;
}
