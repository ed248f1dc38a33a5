/*
 * Builds a TLayerGrfCfg whose surroundings can be steered and read by a test. SetUp puts the
 * doubles into Map, creates Cfg, links the layer double back to it and fills the tool bar hooks.
 * Calls on Cfg then reach the doubles, which add to Calls, HookCalls or a counter, while public
 * fields such as Refuse and Running decide what they answer. The records run on through a test, so
 * a test clears them or notes the count before the step it checks. TearDown takes the hooks down
 * first, since they point into the fixture.
 */
#pragma once
// The configuration of the graphic-file layer over graphic files of a real
// store: the files, their level definitions and the cache of definitions are
// real; the graphic-file layer, its application interface, the mode
// dispatcher and the GUI registry are doubles that record what they hear.
#include "kernel/grffiles/GrfFixture.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <QStringList>

namespace grftest {

class TLayerAsc : public TAscDouble
{
public:
    // Only the graphic-file layer has a database here; a request for another layer gets an empty
    // name.
    QString GetDbProxy(TLayerType Layer) override { return Layer == ltGrf ? Db : QString(); }
    QString GetCfgDbName() override { return CfgDb; }
    // The private styles of a user are looked up in this database, apart from the graphic files in
    // Db.
    QString CfgDb = QStringLiteral("CfgData");
};

class TNamedSysAdmin : public TSysAdminDouble
{
public:
    // Only the fixture's current user has a name. The stored file passwords are enciphered with
    // it, so a test that deciphers one must use the same name.
    QString GetUserName(uint32_t UserID) override { return UserID == User ? Name : QString(); }
    QString Name = QStringLiteral("NOVAK");
};

// Each notice adds one line to Calls, so a test can check the order of calls as well as their
// content. The code book methods answer as if there were none and record nothing.
class TAppDouble : public IGrfAppInterface
{
public:
    int GetCodeBookCount() override { return 0; }
    bool GetCodeBook(int, TGrfAppCodeBookRec&) override { return false; }
    int GetCodeBookIndex(const QString&) override { return -1; }
    QString CodeBookDataText(const QString&, const IStreamPtr&) override { return QString(); }
    // The call is recorded before the answer is given, so a refused change leaves its "accept"
    // line too. Reason is filled even when the change is accepted; only the returned value
    // decides.
    bool AcceptActiveFileChange(const std::shared_ptr<IGrfFileCfg>& NewFile, QString& Reason) override
    {
        // A change to no file is recorded as "-", which keeps it apart from a file with an empty
        // name.
        Calls << QStringLiteral("accept ") + (NewFile ? NewFile->GetTableName() : QStringLiteral("-"));
        Reason = RefuseText;
        return !Refuse;
    }
    void AfterActiveFileChange() override { Calls << QStringLiteral("after"); }
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString& Section) override
    {
        Calls << QStringLiteral("load ") + Section;
    }
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        Calls << QStringLiteral("save ") + Section;
        // One key of its own lets a test see that the application's part reached the store, and in
        // which section.
        Cfg->WriteString(Section, QStringLiteral("Own"), QStringLiteral("aplikace"));
    }
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString& Section,
                               const QString& Description) override
    {
        Calls << QStringLiteral("register ") + Section + QStringLiteral(" ") + Description;
    }
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override
    {
        // Only the number of items under the root at the time of the call is recorded, so items
        // added later do not show.
        Calls << QStringLiteral("define ") + QString::number(RootItem->ItemCount());
    }
    bool WDALoadValue(TWdaActionType ActionType, const std::shared_ptr<IldItem>& Item, TWinID WinID) override
    {
        Calls << QStringLiteral("loadvalue %1 %2 %3").arg(int(ActionType)).arg(Item->Text()).arg(WinID);
        // Its answer must not count: it says yes to everything.
        return true;
    }
    void WDASaveValue(TWdaActionType ActionType, const std::shared_ptr<IldItem>& Item, bool Value,
                      TWinID WinID) override
    {
        Calls << QStringLiteral("savevalue %1 %2 %3 %4").arg(int(ActionType)).arg(Item->Text()).arg(int(Value)).arg(WinID);
    }
    QStringList Calls;
    bool Refuse = false;
    QString RefuseText;
};

// Answers for the active file by asking the real configuration under test, but takes levels,
// themes and the saved selection from fields that the test fills.
class TGrfLayerDouble : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override
    {
        // Once the configuration is gone, the lock gives null and the layer simply reports no
        // active file.
        const auto cfg = Cfg.lock();
        return cfg && cfg->GetActiveFileCfg() != nullptr;
    }
    QString ActiveTableName() override
    {
        const auto cfg = Cfg.lock();
        const IGrfFileCfgPtr f = cfg ? cfg->GetActiveFileCfg() : nullptr;
        return f ? f->GetTableName() : QString();
    }
    std::shared_ptr<IObjLevels> ActiveLevelObj() override { return Levels; }
    std::shared_ptr<IObjStyleThemes> StyleThemeObj() override { return StyleThemes; }
    std::shared_ptr<IObjLabelThemes> LabelThemeObj() override { return LabelThemes; }
    QStringList ActiveSavedSele() override { return Saved; }
    void WorkUpdate() override { ++WorkUpdates; }

    std::shared_ptr<TAppDouble> App = std::make_shared<TAppDouble>();
    // Held weakly, so that the double does not keep the configuration alive after the fixture lets
    // go of it in TearDown.
    std::weak_ptr<TLayerGrfCfg> Cfg;
    // The three tables stay null until a test sets them; they are not read from the active file.
    std::shared_ptr<IObjLevels> Levels;
    std::shared_ptr<IObjStyleThemes> StyleThemes;
    std::shared_ptr<IObjLabelThemes> LabelThemes;
    QStringList Saved;
    int WorkUpdates = 0;
};

class TGrfLayerMgrDouble : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<TGrfLayerDouble> Grf = std::make_shared<TGrfLayerDouble>();
};

// A dispatcher in which the line-edit mode may run.
class TOmdDouble : public IMapOMD
{
public:
    void RefreshCfg() override {}
    std::shared_ptr<IOperatingMode> GetRunningMode(TOperatingModeType ModeType) override
    {
        // Each call makes a new mode object, so a caller can learn from it that the mode runs, but
        // two answers are never the same object.
        return Running.contains(ModeType) ? TOperatingMode::Create<TOperatingMode>(ModeType, dbaNone) : nullptr;
    }
    // The text is the same whichever mode is in Running; a test that checks messages should put in
    // only the line-edit mode.
    QString RunningModesStr() override { return Running.isEmpty() ? QString() : QStringLiteral("Editace linie"); }
    QList<TOperatingModeType> Running;
};

class TWindowsDouble : public IMapWindows
{
public:
    // There are no windows to draw into; a redraw shows only in the counter.
    IMapWindowPtr GetWindow(TWinID) const override { return nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return nullptr; }
    void RedrawModes() override { ++Redraws; }
    int Redraws = 0;
};

class TGuiCountDouble : public IMapGUI
{
public:
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshControls() override { ++Refreshes; }
    std::shared_ptr<TWindowsDouble> Windows = std::make_shared<TWindowsDouble>();
    int Refreshes = 0;
};

class LayerGrfFixture : public GrfFixture
{
public:
    void SetUp() override
    {
        GrfFixture::SetUp();
        RegisterDefinitionClasses();
        // The flag is global and tests may lower it, so its value is kept here and put back in
        // TearDown.
        SavedGuiFlag = MapGuiAvailable;
        MapGuiAvailable = true;
        Asc = std::make_shared<TLayerAsc>();
        Admin = std::make_shared<TNamedSysAdmin>();
        Map->SetAsc(Asc);
        Map->SetSysAdmin(Admin);
        Cache = std::make_shared<TGrfCache>();
        Map->SetGRFCache(Cache);
        Map->SetLayers(Layers);
        Map->SetOMD(Omd);
        Map->SetGUI(Gui);
        // Created once all the doubles are in Map, so that it works with them from the start.
        Cfg = TLayerConfig::Create<TLayerGrfCfg>();
        // Without this link the layer double would report no active file, whatever the
        // configuration holds.
        Layers->Grf->Cfg = Cfg;
        // Must be a reference: a copy would be filled and thrown away, and the configuration would
        // find the hooks empty.
        TLayerGrfToolBarHooks& h = LayerGrfToolBarHooks();
        h.MainMenuUpdateVisibility = [this] { HookCalls << QStringLiteral("menu"); };
        h.ActiveLevelUpdateData = [this] { HookCalls << QStringLiteral("level"); };
        h.ActiveStyleThemeUpdateData = [this] { HookCalls << QStringLiteral("style"); };
        h.ActiveLabelThemeUpdateData = [this] { HookCalls << QStringLiteral("label"); };
        h.ActiveDrawMaskUpdateData = [this] { HookCalls << QStringLiteral("mask"); };
        // The "controls" hooks record other texts than the data hooks above, so a test can tell
        // new contents of a tool bar from a mere change of its selection.
        h.ActiveStyleThemeUpdateControls = [this] { HookCalls << QStringLiteral("style controls"); };
        h.ActiveLabelThemeUpdateControls = [this] { HookCalls << QStringLiteral("label controls"); };
        h.ActiveDrawMaskUpdateControls = [this] { HookCalls << QStringLiteral("mask controls"); };
    }
    void TearDown() override
    {
        // The hooks outlive the fixture and hold its address; left in place, a later call would
        // write into a destroyed object.
        LayerGrfToolBarHooks() = TLayerGrfToolBarHooks();
        // Released before the base takes down what it set up, as the configuration still refers to
        // the graphic files.
        Cfg.reset();
        MapGuiAvailable = SavedGuiFlag;
        GrfFixture::TearDown();
    }

    // A graphic file Table whose level definition holds Levels (number, name);
    // none when Levels is empty.
    void MakeFile(const QString& Table, const QList<std::pair<uint16_t, QString>>& Levels)
    {
        const IGrfFilePtr file = OpenFile(Table);
        ASSERT_TRUE(file);
        // The file exists by now, so an empty list gives a file without a level definition, not a
        // missing file.
        if (Levels.isEmpty())
            return;
        auto levels = NewMapObject<TObjLevels>();
        for (const auto& [number, name] : Levels)
            ASSERT_TRUE(levels->AddLevel(number, name)) << name.toStdString();
        ASSERT_TRUE(file->ObjectInsert(levels, false));
    }

    bool SavedGuiFlag = true;
    std::shared_ptr<TLayerAsc> Asc;
    std::shared_ptr<TNamedSysAdmin> Admin;
    std::shared_ptr<TGrfCache> Cache;
    // Googletest builds a new fixture for each test, so these doubles start with empty records and
    // counters at zero.
    std::shared_ptr<TGrfLayerMgrDouble> Layers = std::make_shared<TGrfLayerMgrDouble>();
    std::shared_ptr<TOmdDouble> Omd = std::make_shared<TOmdDouble>();
    std::shared_ptr<TGuiCountDouble> Gui = std::make_shared<TGuiCountDouble>();
    TLayerGrfCfgPtr Cfg;
    QStringList HookCalls;
};

} // namespace grftest
