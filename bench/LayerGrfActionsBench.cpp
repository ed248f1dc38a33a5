// One idle update of the graphic-file layer's commands (UpdateActions) with
// an active file, forty application databases bound to levels of the work
// file, all rights granted and scripted access checks (one refused tool, one
// refused table), against setting the same enabled states, visibility and
// hints on the same actions directly, in the same run. Five rounds of 2 000
// updates; prints the medians and the ratio.
#include "../tests/support/AscDouble.h"
#include "BenchTiming.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/grf/actions/LayerGrfActions.h"

#include <QAction>
#include <QApplication>
#include <cstdio>

namespace {

// Builds a GUI around the real TLayerGrfActions module, with the layer manager, the layer, the
// application interface, the Asc service and the rights replaced by scripted classes. These are
// hung on the global Map before the form, the GUI and the module are created, and configuration
// and rights follow before the first UpdateActions. What that first update leaves on the actions
// is captured in TState records. Each round then times a batch of UpdateActions calls, followed by
// a batch that writes the captured states straight to the same QAction objects. The medians of the
// two series give the printed ratio.
constexpr int Rounds = 5;
const int Updates = BenchSize(2000, 20);
constexpr int Databases = 40;

class TBenchApp : public IGrfAppInterface
{
public:
    int GetDatabaseCount() override { return Databases; }
    int GetPrimaryDatabaseCount() override { return Databases; }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override
    {
        // Database indexes start at 0 and level numbers at 1, so index 0 is bound to level 1 with
        // suffix D1 and index 39 to level 40 with suffix D40. main adds levels with the same
        // numbers to the work file, so each database finds its level there.
        TGrfAppDatabaseRec r;
        r.LevelNumber = uint16_t(Index + 1);
        r.SuffixName = QStringLiteral("D%1").arg(Index + 1);
        return r;
    }
    // Inverse of the numbering in GetDatabaseRec: level 40 gives index 39, while 0 and 41 fall
    // outside the range and give -1.
    int GetLevelIndex(uint16_t Level) override { return Level >= 1 && Level <= Databases ? Level - 1 : -1; }
    bool GetLevelRec(int Index, TGrfAppLevelRec& Rec) override
    {
        Rec.Number = uint16_t(Index + 1);
        // Integer division puts eight levels in each group: indexes 0 to 7 go to group 0, and
        // index 39 becomes "Skupina 4\Vrstva 40".
        Rec.Name = QStringLiteral("Skupina %1\\Vrstva %2").arg(Index / 8).arg(Index + 1);
        return true;
    }
    bool FileAccessTool(const QString&, int Tool, QString& LogText) override
    {
        // LogText is written on both paths, so a reason left by an earlier refusal is not carried
        // into a tool that is granted.
        LogText = Tool == fanLinkTable ? QStringLiteral("Definiční soubory jsou zamčeny") : QString();
        return Tool != fanLinkTable;
    }
};

class TBenchLayer : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override { return true; }
    QString ActiveTableName() override { return QStringLiteral("ROADS"); }
    QString ActiveDatabaseName() override { return QStringLiteral("GrfData"); }
    std::shared_ptr<IObjLevels> WorkLevelObj() override { return Levels; }
    std::shared_ptr<TBenchApp> App = std::make_shared<TBenchApp>();
    // Null until main fills it; it has to be set before the first UpdateActions, since
    // WorkLevelObj hands it out as it is.
    std::shared_ptr<TObjLevels> Levels;
};

class TBenchLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<TBenchLayer> Grf = std::make_shared<TBenchLayer>();
};

class TBenchAsc : public karbo::test::TAscDouble
{
public:
    QString GetDbProxy(TLayerType) override { return QStringLiteral("GrfData"); }
    bool SyncTableAccess(const QString&, const QString& Table, bool, QString& Msg) override
    {
        // Only the Styles table is refused, whatever the database; other tables clear Msg and are
        // granted.
        const bool styles = Table == QStringLiteral("Styles");
        Msg = styles ? QStringLiteral("Styly synchronizuje jiný klient") : QString();
        return !styles;
    }
};

class TAllRights : public IRightsMgr
{
public:
    // Overriding one overload hides the base's others of the same name, so the using line below
    // brings them back into scope.
    bool HasRight(const QString&) override { return true; }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
};

// What an update leaves on one action.
struct TState
{
    // Borrowed from the module, so a state must not be used once the GUI has been released.
    QAction* Action;
    bool Visible;
    bool Enabled;
    QString Hint;
};

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which loads the platform plugin in its constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Map = std::make_shared<TMapInterface>();
    auto layers = std::make_shared<TBenchLayers>();
    layers->Grf->Levels = NewMapObject<TObjLevels>();
    for (int i = 1; i <= Databases; ++i)
        layers->Grf->Levels->AddLevel(uint16_t(i), QStringLiteral("Vrstva %1").arg(i));
    Map->SetLayers(layers);
    Map->SetAsc(std::make_shared<TBenchAsc>());
    TMapMainForm main;
    auto gui = std::make_shared<TMapGUI>(&main);
    Map->SetGUI(gui);
    gui->RegisterToolBar<TTbMainMenu>();
    auto* module = gui->RegisterActionModule<TLayerGrfActions>();
    gui->LoadConfiguration(TMapCfgStorage::Create());
    module->RefreshRights(std::make_shared<TAllRights>());
    // Run once untimed, so that the states captured below already reflect the rights and the
    // scripted refusals.
    module->UpdateActions();

    std::vector<TState> states;
    int enabled = 0;
    for (QAction* a : module->Actions) {
        states.push_back({a, a->isVisible(), a->isEnabled(), a->statusTip()});
        enabled += a->isEnabled() ? 1 : 0;
    }
    // A module without its forty database actions, or with everything disabled, would make the
    // timing meaningless, so the run ends here with code 1.
    if (module->FBrw.size() != Databases || enabled == 0) {
        std::fprintf(stderr, "the module made %d database actions and enabled %d actions\n", int(module->FBrw.size()),
                     enabled);
        return 1;
    }

    std::vector<double> mine, base;
    for (int round = 0; round < Rounds; ++round) {
        mine.push_back(Millis([&] {
            for (int i = 0; i < Updates; ++i)
                module->UpdateActions();
            return 0;
        }));
        base.push_back(Millis([&] {
            for (int i = 0; i < Updates; ++i)
                for (const TState& s : states) {
                    s.Action->setVisible(s.Visible);
                    s.Action->setEnabled(s.Enabled);
                    s.Action->setToolTip(s.Hint);
                    s.Action->setStatusTip(s.Hint);
                }
            return 0;
        }));
    }
    // The updates changed nothing the first one had set.
    for (const TState& s : states)
        if (s.Action->isEnabled() != s.Enabled || s.Action->statusTip() != s.Hint) {
            std::fprintf(stderr, "%s changed between updates\n", qPrintable(s.Action->objectName()));
            return 1;
        }
    // With medians of 30 ms and 15 ms the ratio prints as 2.00. The target is only printed; it
    // does not affect the exit code.
    const double m = Median(mine), r = Median(base);
    std::printf("graphic-file layer commands, %d actions (%d enabled), %d updates: UpdateActions %8.2f ms, "
                "direct %8.2f ms, ratio %.2f (target 3)\n",
                int(states.size()), enabled, Updates, m, r, m / r);
    // Map's reference goes first and then the local one, so the GUI, which was given a pointer to
    // main, is let go while the form still exists.
    Map->SetGUI(nullptr);
    gui.reset();
    Map.reset();
    return 0;
}
