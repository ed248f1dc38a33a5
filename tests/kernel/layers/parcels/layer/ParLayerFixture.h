#pragma once
// The parcel layer over a real store: the stand-in server of the cadastral
// layers' tests names "SysDb" for every layer kind, so the parcel layer's
// three data files, the cadastral tables and the cadastral-areas layer's
// table all lie there, written by the test; the layer manager creates and
// activates the parcel layer through its registration.
//
// The map is that of ParTablesWriter.h.
#include "../../cadaster/CadFixture.h"
#include "../../admin/LayerTestTools.h"
#include "../CadastreFixture.h"
#include "ParTablesWriter.h"

#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/layer/LayerPar.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace partest {

using namespace cadtest;

// The "ID" of every row the browser's grid has made, in grid order.
inline QStringList BrowserIds(TBrowserDlg& B)
{
    QStringList ids;
    for (const auto& node : B.IdaBrowser->RootNode()->Children)
        ids << B.IdaBrowser->DataSource()
                   ->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(), QStringLiteral("ID"))
                   .toString();
    return ids;
}

class ParLayerTest : public CadTest
{
protected:
    void SetUp() override
    {
        CadTest::SetUp();
        Builder.Ida = World.Ida;
        Builder.StoreSession = World.Session;
        Builder.StoreDb = SysDb;
        RegisterLayerParClass();
    }
    void TearDown() override
    {
        if (Layers)
            Layers->FreeLayers();
        RegisterLayerClass(ltPar, nullptr);
        CadTest::TearDown();
    }

    // The layers of the kinds given, created and activated by the manager.
    void LogInPar(std::initializer_list<TLayerType> Kinds = {ltPar}) { LogIn(Kinds); }
    std::shared_ptr<TLayerPar> Par() { return std::dynamic_pointer_cast<TLayerPar>(Layers->GetLayer(ltPar)); }
    std::shared_ptr<TLayerParCfg> ParCfg() { return std::dynamic_pointer_cast<TLayerParCfg>(Par()->Cfg()); }

    // Every class drawn and identified in window 0, every land use shown,
    // all scales.
    void ShowAll(TWinID Win = 0)
    {
        const auto cfg = ParCfg();
        cfg->SetDraw(Win, true);
        cfg->SetIdent(Win, true);
        cfg->SetScaleRange({0, 0});
        for (auto f : {&TLayerParCfg::SetPlotNumDraw, &TLayerParCfg::SetPlotLineDraw, &TLayerParCfg::SetBuildingDraw,
                        &TLayerParCfg::SetPlotAreaDraw, &TLayerParCfg::SetPlotNumIdent,
                        &TLayerParCfg::SetPlotLineIdent, &TLayerParCfg::SetBuildingIdent,
                        &TLayerParCfg::SetPlotAreaIdent})
            ((*cfg).*f)(Win, true);
        cfg->SetPlotSeleAreaDraw(Win, false);
        // The limit the loaded settings of a login give.
        cfg->GetSele()->SetMaxSelePlots(TLayerParCfg::DefMaxSelePlots);
        for (int t = 0; t < PlotAreaTypeCount; ++t)
            cfg->SetPlotAreaTypeDraw(t, Win, true);
        cfg->SetNumScaleRange({0, 0});
        cfg->SetLineScaleRange({0, 0});
        cfg->SetBuildingScaleRange({0, 0});
        cfg->SetAreaScaleRange({0, 0});
        for (int c = 0; c < ParLandUseCount; ++c) {
            cfg->SetShowAreaDraw(c, Win, true);
            cfg->SetShowAreaIdent(c, Win, true);
            TPileAttr style = cfg->GetPlotUtilizationStyle(c);
            style.FillingUse = true;
            cfg->SetPlotUtilizationStyle(c, style);
        }
    }

    static std::shared_ptr<tObjArea> ParcelObject(const TParcel& P) { return partest::ParcelObject(P); }
    void WriteObj(const QList<TParcel>& List = Parcels()) { WriteParObj(SysDb, List); }
    void WritePile(const QList<TParcel>& List = Parcels()) { WriteParPile(Session(), SysDb, List); }
    void WriteList(const QList<TParcel>& List = Parcels()) { WriteParList(*World.Ida, World.Session, SysDb, List); }

    // The cadastral tables: KATUZE with its own name of area 11, and PAR
    // with the parcels and their objects, 13 as a building parcel, the
    // others as land parcels.
    void WriteIskn()
    {
        Builder.CreateBlock(btKATUZE);
        Builder.InsertKatuze(ParCad, "Hradčany (ISKN)");
        Builder.InsertParcels(true);
    }

    // Everything: the cadastral-areas layer's table, the parcel files and
    // the cadastral tables.
    void WriteParWorld()
    {
        WriteCadasters();
        WriteObj();
        WritePile();
        WriteList();
        WriteIskn();
    }

    TCadastreBuilder Builder;
};

} // namespace partest
