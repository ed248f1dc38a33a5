// Loading objects into the graphic attributes frame against only reading
// their attributes, in the same run: 100 000 lines and areas with varied
// widths, colours, opacities, modes and hatches merged into a frame that
// edits both kinds (every attribute shown), against a loop that reads every
// attribute each object carries with GetAttributeByKind. Prints the ratio
// (median of three rounds; aim: within 3).
#include "BenchTiming.h"
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int ObjectCount = BenchSize(100000, 100);
constexpr int Rounds = 3;

class TBenchPaint : public IPaintMgr
{};

std::vector<IGrfObjectPtr> MakeObjects()
{
    std::vector<IGrfObjectPtr> objects;
    objects.reserve(ObjectCount);
    for (int i = 0; i < ObjectCount; ++i) {
        IGrfObjectPtr o = i % 2 ? IGrfObjectPtr(NewMapObject<tObjArea>()) : IGrfObjectPtr(NewMapObject<TObjLine>());
        o->SetAttributeByKind(akLineWidth, QStringLiteral("%1 m").arg(0.1 * (i % 13)));
        o->SetAttributeByKind(akLineColor, i % 7);
        o->SetAttributeByKind(akLineOpacity, 55 + i % 200);
        o->SetAttributeByKind(akLineDashStyle, i % 4);
        if (i % 2) {
            o->SetAttributeByKind(akFillingFgColor, i % 5);
            o->SetAttributeByKind(akFillingHatchStyle, i % 3);
        }
        objects.push_back(o);
    }
    return objects;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Map = TMapInterface::Create();
    Map->SetIda(std::make_shared<TidaManager>());
    Map->SetPaint(std::make_shared<TBenchPaint>());
    RegisterGrfObjectClasses();
    const std::vector<IGrfObjectPtr> objects = MakeObjects();

    std::vector<double> loads, reads;
    for (int round = 0; round < Rounds; ++round) {
        std::unique_ptr<TGrfAttributesFrame> frame(TxFrame::Create<TGrfAttributesFrame>(nullptr));
        loads.push_back(Millis([&] {
            frame->BeginUpdate();
            frame->SetEditKinds({2, 3});
            for (const IGrfObjectPtr& o : objects)
                frame->LoadAttrFromObject(o);
            frame->EndUpdate();
            return frame->ChangedKinds().Count();
        }));
        reads.push_back(Millis([&] {
            qint64 sum = 0;
            for (const IGrfObjectPtr& o : objects) {
                const TGrfAttrKinds kinds = o->GetAttrKinds();
                for (int a = 0; a < GrfAttrKindCount; ++a)
                    if (kinds.Contains(TGrfAttrKind(a)))
                        sum += o->GetAttributeByKind(TGrfAttrKind(a)).isValid();
            }
            return sum;
        }));
    }
    const double load = Median(loads), read = Median(reads);
    std::printf("LoadAttrFromObject of %d lines and areas: %.1f ms\n", ObjectCount, load);
    std::printf("GetAttributeByKind of every attribute of the same objects: %.1f ms\n", read);
    std::printf("ratio load / read: %.2f (aim: within 3)\n", load / read);
    Map.reset();
    return 0;
}
