// The active accident's sketch as the user meets it: the program in the RZV
// variant, two collision places each with a sketch object in the active
// graphic file, and what the graphic-file layer reads to draw a map window
// with the active accident's filter on and off, read from the real store.
#include "accidents/app/TbNehodaRzv.h"
#include "accidents/support/AccidentProgram.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include <gtest/gtest.h>

namespace zakresprogramtest {

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A sketch object of the accident: a grid of lines filling the square of
// 40 m from Left, Bottom.
IGrfObjectPtr SketchGrid(int32_t Nehoda, int32_t Number, double Left, double Bottom)
{
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 20, Nehoda, Number));
    TDynCoordFArray coords;
    for (int i = 0; i <= 40; i += 2) {
        coords.push_back(TMapCoordF(Left, Bottom + i));
        coords.push_back(TMapCoordF(Left + 40, Bottom + i));
    }
    line->SetElementCount(1);
    line->SetElementCoords(0, coords);
    return line;
}

// The identifiers of the file's graphic objects that the filter lets through.
QList<TGrfIdt> Passing(IGrfFile& File, const QString& Filter)
{
    QList<TGrfIdt> idts;
    const TGrfIdt first = TGrfIdt::Make(1, 0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min());
    const TGrfIdt last = TGrfIdt::Make(9, 65535, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());
    File.ReadObjects(pmNone, QString(), first, last, Filter, [&idts](const IGrfObjectPtr& Obj) { idts << Obj->GetIdt(); });
    std::sort(idts.begin(), idts.end(), [](const TGrfIdt& a, const TGrfIdt& b) {
        return std::tie(a.Kind, a.Level, a.Specif, a.Number) < std::tie(b.Kind, b.Level, b.Specif, b.Number);
    });
    return idts;
}

class ZakresProgram : public karbo::test::AccidentProgram
{
};

TEST_F(ZakresProgram, WithTheFilterOnTheLayerDrawsOnlyTheActiveAccidentsSketch)
{
    StoreVar(u("rzv"), u("true"));
    bool bar = false;
    QString filterOn, filterOff;
    QList<TGrfIdt> drawnOn, drawnOff;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        for (const IGrfObjectPtr& o : {SketchGrid(1, 1, 1000, 1000), SketchGrid(2, 2, 1100, 1000)})
            ASSERT_TRUE(file->ObjectInsert(o, false));
        for (int32_t n : {1, 2}) {
            auto place = NewMapObject<TObjPoint>();
            place->SetIdt(TGrfIdt::Make(1, 11, 0, n));
            place->SetOrigin(TMapCoordF(990 + 100 * (n - 1), 990));
            ASSERT_TRUE(file->ObjectInsert(place, false));
        }

        // Activation registered the bar; the first collision place is the
        // active accident.
        auto* tb = qobject_cast<TTbNehodaRzv*>(MapGUI()->FindToolBar(TTbNehodaRzv::staticMetaObject));
        bar = tb != nullptr;
        ASSERT_TRUE(tb);
        const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
        cfg->WriteInteger(u("Bar"), u("Active"), 1);
        tb->LoadConfiguration(cfg, u("Bar"));
        ASSERT_TRUE(tb->GetFilter());

        const auto layerCfg = std::dynamic_pointer_cast<ILayerGrfCfg>(layer->Cfg());
        ASSERT_TRUE(layerCfg);
        const IGrfFileCfgPtr fileCfg = layerCfg->GetActiveFileCfg();
        ASSERT_TRUE(fileCfg);
        // What the layer reads to draw map window 1.
        filterOn = layer->DrawFilter(*fileCfg, 0, stDraw);
        drawnOn = Passing(*file, filterOn);
        tb->A_FilterActive->trigger();
        filterOff = layer->DrawFilter(*fileCfg, 0, stDraw);
        drawnOff = Passing(*file, filterOff);
        file->Close();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_TRUE(bar);
    EXPECT_TRUE(filterOn.contains(u("(Level<20)or(Level>29)or(Specif=1)"))) << filterOn.toStdString();
    EXPECT_FALSE(filterOff.contains(u("Specif"))) << filterOff.toStdString();
    const TGrfIdt place1 = TGrfIdt::Make(1, 11, 0, 1), place2 = TGrfIdt::Make(1, 11, 0, 2);
    const TGrfIdt sketch1 = TGrfIdt::Make(2, 20, 1, 1), sketch2 = TGrfIdt::Make(2, 20, 2, 2);
    EXPECT_TRUE(drawnOn.contains(place1) && drawnOn.contains(place2)) << "the collision places are always drawn";
    EXPECT_TRUE(drawnOn.contains(sketch1));
    EXPECT_FALSE(drawnOn.contains(sketch2)) << "the other accident's sketch is hidden";
    EXPECT_TRUE(drawnOff.contains(sketch1) && drawnOff.contains(sketch2) && drawnOff.contains(place1));
}

} // namespace

} // namespace zakresprogramtest
