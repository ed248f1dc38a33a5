#pragma once
// The parcel layer's commands (TLayerPlotActions, found as "LayerPlotActions")
// and its tool bar (TTbParTool, "Nástroje pro parcely"): the cadastral
// browsers and parcel searches in the tools and search menus, the parcel
// selection (show, clear, save, load, export as a graphic file), and two
// maintenance runs over the parcel areas: linking the cadastral parcel
// records with the area objects that draw them, and computing the
// definition points of "Plot_Lst".
//
// The long runs and the export never leave a half result behind: the
// linking and the definition points run in one transaction that only a
// completed run commits; the export replaces its target in one transaction
// that a failed open takes back (a broken-off export keeps the parcels
// written, each whole).
//
// Main thread only.
#include "kernel/forms/MapToolBar.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/parcels/LayerParCfg.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <set>

class IGrfObject;
class IidaTable;

class TLayerPlotActions : public TMapActionModule, public ILayerPlotMenu
{
    Q_OBJECT

public:
    explicit TLayerPlotActions(QObject* Owner = nullptr);
    ~TLayerPlotActions() override;

    static inline const QString ClassName = QStringLiteral("TLayerPlotActions");
    static inline const QString ModuleName = QStringLiteral("LayerPlotActions");
    static inline const QString SelectRight = QStringLiteral("Tools\\Par\\Select");
    static inline const QString ProgressQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

    struct TRightDef
    {
        const char* Path;
        const char* Caption;
        TSystemGroup DefaultGroup;
    };
    // In the order they are registered.
    static const QList<TRightDef>& RightDefs();

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void SetMenuPlot() override;

    // The runs behind the actions; true when the run completed (and, for
    // the two maintenance runs, committed).
    void ClearSelectPar();
    bool ConnectInfoGr();
    bool FindingDefPoint();
    bool SaveSelePlotGrf();

    // Makes the next export's output fail to open (tests).
    static inline bool FailNextOpen = false;
    // The counters of the last linking run.
    uint32_t FRed = 0;
    uint32_t FRep = 0;
    bool FEnabled = false;
    double FLastUpdate = 0;

    QAction* A_ParFindPlot = nullptr;
    QAction* A_PlotBrw = nullptr;
    QAction* A_SubBrw = nullptr;
    QAction* A_ParFindPoint = nullptr;
    QAction* A_TelBrw = nullptr;
    QAction* A_JpvBrw_Par = nullptr;
    QAction* A_ClearSelectPar = nullptr;
    QAction* A_JpvBrw_Bud = nullptr;
    QAction* A_JpvBrw_Jed = nullptr;
    QAction* A_JpvBrw = nullptr;
    QAction* A_ShowSelected = nullptr;
    QAction* A_SaveSelePlotGrf = nullptr;
    QAction* A_SaveSelePlot = nullptr;
    QAction* A_LoadSelePlot = nullptr;
    QAction* A_ConnectInfoGr = nullptr;
    QAction* A_FindingDefPoint = nullptr;

private:
    // One area object of the linking run.
    void ConnectObject(IGrfObject& O, IidaTable& T, std::set<QString>& Made);
    // The definition point of one area object into the list.
    void DefPointOf(IGrfObject& O, class IPARFile& List, class IIsknParFile& Par);
};

class TTbParTool : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbParTool(QWidget* Owner);

    QAction* A_SavePlot = nullptr;
    // The module's action, which may go before the bar at logout.
    QPointer<QAction> FActSaveToSele;

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    // The drop-down of A_SavePlot, rebuilt as it opens.
    void SavePlotPopup(QMenu* Menu);
    // The registered bar; null without one.
    static TTbParTool* Registered();
};

// Registers the two classes by name for the parcel layer's activation, and
// tells the parcel browser which class its tool bar is.
void RegisterLayerPlotActions();
