#pragma once
// The DSPS layer made by the real layer manager at login over the real
// store of DspsFixture.h: code lists of levels and groups in "DSPS_Code",
// action records in "DSPS_Dat" and elements in the pile "DSPS", written
// before LogIn; the layer's configuration loaded from a real configuration
// store.
#include "DspsFixture.h"

#include "kernel/base/MapInterface.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/dsps/LayerDsp.h"
#include "kernel/layers/dsps/LayerDspCfg.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/PileLayerTools.h"

#include <ostream>
#include <string>

namespace dsps_layer_fixture {

// The codes, elements and case names of the pile layers' tests.
using namespace karbo::test::piles;

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class DspsLayerWorld : public DspsWorld
{
protected:
    static inline const QString Section = QStringLiteral("Layers\\DSP");

    void SetUp() override
    {
        DspsWorld::SetUp();
        if (HasFatalFailure())
            return;
        RegisterGrfObjectClasses();
        InstallPileAttrServices();
        RegisterLayerDspClass();
        Mgr = std::make_shared<TLayerMgr>();
        Map->SetLayers(Mgr);
    }
    void TearDown() override
    {
        if (Mgr)
            Mgr->FreeLayers();
        Mgr.reset();
        RegisterLayerClass(ltDsp, nullptr);
        for (const QString& name : {TLayerDsp::ActionsClass, TLayerDsp::IdentFrameClass})
            RegisterClassCreator(name, nullptr);
        PileAttrServices.reset();
        DspsWorld::TearDown();
    }

    IidaSessionPtr Session() { return Map->GetIda()->GetSession(QStringLiteral("applic")); }

    bool AddCodes(const QList<TCode>& Levels, const QList<TCode>& Groups)
    {
        return karbo::test::piles::WriteCodeLists(ftDspCodeFile, Db, dspstables::CodeTable,
                                                  TLayerDspCfg::LevelsCodeName, TLayerDspCfg::GroupsCodeName, Levels,
                                                  Groups);
    }

    // Action records; Rect in metres.
    bool AddAction(int32_t Id, const QString& Ec, const QString& Name, const TMapRectF& Rect = {}, int32_t Count = 0)
    {
        const IDspsDatFilePtr dat = OpenDat();
        if (!dat)
            return false;
        TDspsDatRec r = Action(Id, Ec, Name);
        r.Rect.P1 = TMapCoordI(uint32_t(Rect.P1.Y * 1000), uint32_t(Rect.P1.X * 1000));
        r.Rect.P2 = TMapCoordI(uint32_t(Rect.P2.Y * 1000), uint32_t(Rect.P2.X * 1000));
        r.Count = Count;
        const bool ok = dat->RecordWrite(r);
        EXPECT_TRUE(ok) << "action " << Id << " was not written";
        dat->Close();
        return ok;
    }

    bool WritePile(const QList<IPileElementPtr>& Elements)
    {
        return karbo::test::piles::WritePileTable(Session(), Db, dspstables::PileTable, Elements);
    }

    // The layer the manager creates and activates at login, its
    // configuration loaded from Store.
    std::shared_ptr<TLayerDsp> LogInLayer()
    {
        TLayerSet layers;
        layers.Include(ltDsp);
        Mgr->CreateLayers(layers, nullptr);
        Mgr->InitLayers();
        const auto dsp = std::dynamic_pointer_cast<TLayerDsp>(Mgr->GetDsp());
        if (dsp && Cfg())
            Cfg()->LoadConfiguration(Store, Section);
        return dsp;
    }
    std::shared_ptr<TLayerDspCfg> Cfg() const
    {
        const auto dsp = Mgr ? Mgr->GetDsp() : nullptr;
        return dsp ? std::dynamic_pointer_cast<TLayerDspCfg>(dsp->GetCfg()) : nullptr;
    }

    std::shared_ptr<TLayerMgr> Mgr;
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
};

} // namespace dsps_layer_fixture
