// The graphic selection mode's action: its enabling over the blocking modes,
// a running process and the active file, its tick, the resting-mode rule on
// idle and the switch that ends the view modes first.
#include "SelectWorld.h"
#include "kernel/attributes/GrfSelectActions.h"

#include <QAction>

namespace grfselectactionstest {

using namespace seltest;

namespace {

// A dispatcher that records what it is asked and answers from its chain.
class TOmdDouble : public IMapOMD
{
public:
    QList<TOperatingModeType> Chain; // bottom first
    QList<TOperatingModeType> Activated;
    int Deactivations = 0;
    bool Refuse = false;
    bool SelectRegistered = true;
    void RefreshCfg() override {}
    bool IsModeRegistered(TOperatingModeType Mode) override { return Mode != omGrfSelect || SelectRegistered; }
    TOperatingModeType ActiveMode() override { return Chain.isEmpty() ? omNone : Chain.last(); }
    TOperatingModeTypes RunningModes() override
    {
        TOperatingModeTypes s;
        for (TOperatingModeType m : Chain)
            s.Include(m);
        return s;
    }
    void ModeActivate(TOperatingModeType Mode, TDBAction) override
    {
        Activated << Mode;
        Chain << Mode;
    }
    bool ModesDeactivate(const TOperatingModeTypes& Modes) override
    {
        ++Deactivations;
        if (Refuse)
            return false;
        while (!Chain.isEmpty() && Modes.Contains(Chain.last()))
            Chain.removeLast();
        return true;
    }
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
};

class TProcessDouble : public IProcessControlMgr
{
public:
    bool Running = false;
    bool GetRunning() override { return Running; }
};

class GrfSelectActions : public SelectWorld
{
protected:
    void SetUp() override
    {
        SelectWorld::SetUp();
        Omd = std::make_shared<TOmdDouble>();
        Map->SetOMD(Omd);
        Processes = std::make_shared<TProcessDouble>();
        Map->SetProcessControl(Processes);
    }
    void TearDown() override
    {
        ResetAppState(asProcess);
        SelectWorld::TearDown();
    }
    std::shared_ptr<TOmdDouble> Omd;
    std::shared_ptr<TProcessDouble> Processes;
    TGrfSelectActions Module;
};

struct TEnableCase
{
    const char* name;
    QList<TOperatingModeType> chain;
    bool process;
    bool file;
    bool enabled;
};
void PrintTo(const TEnableCase& c, std::ostream* os) { *os << c.name; }

class GrfSelectEnabling : public GrfSelectActions, public testing::WithParamInterface<TEnableCase>
{
};

TEST_P(GrfSelectEnabling, EnabledOnlyWithAFileWithoutProcessAndWithoutABlockingMode)
{
    const TEnableCase& c = GetParam();
    Omd->Chain = c.chain;
    if (c.process)
        SetAppState(asProcess);
    Layer->HasFile = c.file;
    Module.UpdateActions();
    EXPECT_EQ(Module.A_GrfSelectMode->isEnabled(), c.enabled);
    EXPECT_EQ(Module.A_GrfSelectMode->isChecked(), c.chain.contains(omGrfSelect));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfSelectEnabling,
    testing::Values(TEnableCase{"identification", {omIdent}, false, true, true},
                    TEnableCase{"selection_running_ticks", {omGrfSelect}, false, true, true},
                    TEnableCase{"line_edited", {omGrfSelect, omEditLine}, false, true, false},
                    TEnableCase{"zoom_over_point_edit", {omEditPoint, omZoom}, false, true, false},
                    TEnableCase{"area_selection", {omSelectArea}, false, true, false},
                    TEnableCase{"database_update", {omDbUpdate}, false, true, false},
                    TEnableCase{"process_running", {omIdent}, true, true, false},
                    TEnableCase{"no_active_file", {omIdent}, false, false, false}),
    [](const testing::TestParamInfo<TEnableCase>& i) { return std::string(i.param.name); });

TEST_F(GrfSelectActions, IdleWithoutAModeRestsInSelectionWithAFileAndInIdentificationWithout)
{
    Module.UpdateActions();
    EXPECT_EQ(Omd->Activated, QList<TOperatingModeType>{omGrfSelect});
    Module.UpdateActions();
    EXPECT_EQ(Omd->Activated.size(), 1) << "a running mode stays";
    Omd->Chain.clear();
    Layer->HasFile = false;
    Module.UpdateActions();
    EXPECT_EQ(Omd->Activated, (QList<TOperatingModeType>{omGrfSelect, omIdent}));
    Omd->Chain.clear();
    Processes->Running = true;
    Module.UpdateActions();
    EXPECT_EQ(Omd->Activated.size(), 2) << "nothing starts while a process runs";
}

TEST_F(GrfSelectActions, WithoutARegisteredSelectionModeTheMapRestsInIdentificationAndTheActionIsOff)
{
    Omd->SelectRegistered = false;
    Module.UpdateActions();
    EXPECT_EQ(Omd->Activated, QList<TOperatingModeType>{omIdent});
    EXPECT_FALSE(Module.A_GrfSelectMode->isEnabled());
}

TEST_F(GrfSelectActions, TheActionEndsTheViewModesFirstAndStartsNothingWhenOneRefuses)
{
    Omd->Chain = {omEditLine, omZoom, omIdent};
    Omd->Refuse = true;
    Module.A_GrfSelectModeExecute();
    EXPECT_TRUE(Omd->Activated.isEmpty());
    Omd->Refuse = false;
    Module.A_GrfSelectModeExecute();
    EXPECT_EQ(Omd->Chain, (QList<TOperatingModeType>{omEditLine, omGrfSelect}));
    Module.A_GrfSelectModeExecute();
    EXPECT_EQ(Omd->Activated.size(), 1) << "the selection on top is not started again";
}

} // namespace

} // namespace grfselectactionstest
