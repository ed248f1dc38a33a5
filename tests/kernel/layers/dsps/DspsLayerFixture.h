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
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"

#include <ostream>
#include <string>

namespace dsps_layer_fixture {

struct TCode
{
    int32_t Number;
    const char* Name;
};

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
        TIdaError error;
        const ICodeFilePtr codes = TCodeFile::Open(ftDspCodeFile, Db, dspstables::CodeTable, true, error);
        if (!codes) {
            ADD_FAILURE() << "the code table did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        bool ok = true;
        for (const TCode& c : Levels)
            ok = codes->Write({TLayerDspCfg::LevelsCodeName, u("Vrstvy"), c.Number, u(c.Name)}) && ok;
        for (const TCode& c : Groups)
            ok = codes->Write({TLayerDspCfg::GroupsCodeName, u("Skupiny"), c.Number, u(c.Name)}) && ok;
        codes->Close();
        EXPECT_TRUE(ok) << "a code was not written";
        return ok;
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
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Session(), Db, dspstables::PileTable, QString(), true, error);
        if (!pile) {
            ADD_FAILURE() << "the pile did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        bool written = true;
        for (const IPileElementPtr& e : Elements)
            written = pile->Write(e) && written;
        written = pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK && written;
        if (!written)
            ADD_FAILURE() << "the pile was not written: " << pile->GetLastErrorStr().toStdString();
        pile->Close();
        return written;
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

// Pile elements of action Number on Level.
inline IPileElementPtr Line(int32_t Number, uint16_t Level, double From, double To)
{
    auto e = std::make_shared<TPileLine>();
    e->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
    e->SetDescription({TMapCoordF(From, From), TMapCoordF(To, To)});
    return e;
}
inline IPileElementPtr Area(int32_t Number, uint16_t Level, double From = 120, double To = 180)
{
    auto e = std::make_shared<TPileArea>();
    e->SetIdt(TGrfIdt::Make(1, Level, 0, Number));
    e->SetDescription({{TMapCoordF(From, From), TMapCoordF(From, To), TMapCoordF(To, To), TMapCoordF(To, From),
                        TMapCoordF(From, From)}});
    return e;
}
inline IPileElementPtr Text(int32_t Number, uint16_t Level, const TMapCoordF& At)
{
    auto e = std::make_shared<TPileText>();
    e->SetIdt(TGrfIdt::Make(5, Level, 0, Number));
    e->SetOrigin(At);
    e->SetText(QStringLiteral("Praha"));
    return e;
}
inline IPileElementPtr Point(int32_t Number, uint16_t Level, const TMapCoordF& At)
{
    auto e = std::make_shared<TPilePoint>();
    e->SetIdt(TGrfIdt::Make(8, Level, 0, Number));
    e->SetOrigin(At);
    return e;
}

template <class TCase>
    requires requires(const TCase& c) { std::string(c.Name); }
void PrintTo(const TCase& C, std::ostream* os)
{
    *os << C.Name;
}

template <class TCase>
std::string CaseName(const testing::TestParamInfo<TCase>& Info)
{
    return Info.param.Name;
}

} // namespace dsps_layer_fixture
