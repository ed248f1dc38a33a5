#pragma once
// The browser of the cadastre's parcels: the table "PAR" or a temporary
// list of chosen parcels of its layout. Its rows are ticked when the map's
// parcel selection holds them (only while the graphic links are current
// and the parcel has an area object); ticking inserts, unticking deletes;
// "Vybrat vše" fills the selection from the list under the filter and the
// area; the list can be restricted to one cadastral area (kept as
// "KatuzeRange" for "PAR"); the parcel's cadastre information and its
// localisation in the map.
//
// Main thread only; RangeApply also runs on the record counter's thread
// and reads only the chosen area.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/base/DateTime.h"

#include <atomic>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class ISelectPlotFile;
class ILayerPar;
struct TVirtualNode;

class TfrmBrIsknPar : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TfrmBrIsknPar(QWidget* Owner = nullptr);
    ~TfrmBrIsknPar() override;

    static inline const QString KatuzeRangeKey = QStringLiteral("KatuzeRange");
    static inline const QString LocalizeCaption = QStringLiteral("Načítání vybraných parcel");

    // The choice of a parcel into Rec (a buffer of the source's layout);
    // AlwaysReturn lets a parcel without graphics be chosen.
    static bool Select(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
                       const QString& BrowserCaption, void* Rec, bool aAlwaysReturn, bool aShowSelected);

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateSelectionStatus() override;
    void UpdateControls() override;
    void RangeApply(const IidaDataSourcePtr& DataSource) override;
    void InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& ConfigName,
                         const QString& BrowserCaption) override;
    bool InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
                        const QString& ConfigName, const QString& BrowserCaption, void* Rec) override;

    void InfoBtnClick();
    void sbtViewOneClick();
    void sbtViewSelectedClick();
    void SelectAllMnuClick();
    void DeselectAllMnuClick();
    void OkBtnClickPar();
    void tbxCadCloseUp();
    void IdaBrowserChecked(TVirtualNode* Node);
    void IdaBrowserChange();

    // Whether the row gets a check box, and whether it is ticked.
    bool RowHasBox(const void* Rec) const;
    bool RowChecked(const void* Rec) const;
    bool ValidGrData() const { return FValidGrData; }
    bool SelePlot() const { return FSelePlot; }
    uint32_t AreaTag() const { return FTag; }
    // The records of the list under its range and filter; -1 unknown.
    int ListCount();

    QAction* InfoBtn = nullptr;
    QAction* sbtViewOne = nullptr;
    QAction* sbtViewSelected = nullptr;
    QLabel* tbxLabelCad = nullptr;
    QComboBox* tbxCad = nullptr;
    QMenu* SelectMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* DeselectAllMnu = nullptr;

protected:
    void FormShow() override;

private:
    void CheckGraphicData();
    void EnableAreaByIndex();
    bool HasGraphics(const void* Rec) const;
    void SelectionChanged();

    IidaDataSourcePtr FIsknPar;
    bool FSelePlot = false;
    bool FSeleRange = false;
    bool FValidGrData = true;
    bool FAlwaysReturn = false;
    bool FShowSelected = false;
    bool FLocalizeSele = false;
    bool FRunLocalize = false;
    bool FShowing = false;
    std::atomic<uint32_t> FTag{0};
    std::atomic<bool> FByName{false};
    QString FTagName;
    uint32_t FSavedArea = 0;
};
