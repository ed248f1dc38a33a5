#pragma once
// The browser of the cadastre's parcels: the table "PAR" or a temporary
// list of chosen parcels of its layout. Its rows are ticked when the map's
// parcel selection holds them (only while the graphic links are current
// and the parcel has an area object); ticking inserts, unticking deletes;
// "Vybrat vše" fills the selection from the list under the filter and the
// area; the list can be restricted to one cadastral area (kept as
// "KatuzeRange" for "PAR"); the list can show only the selected parcels
// (a copy in "<SELEPLOT####>", the switch kept as "Selected"); a parcel is
// found by its number, removed from a temporary list, its cadastre
// information shown and it is localised in the map.
//
// Main thread only; RangeApply also runs on the record counter's thread
// and reads only the chosen area.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/base/DateTime.h"
#include "kernel/layers/parcels/ParTypes.h"

#include <atomic>

class QAction;
struct QMetaObject;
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
    static inline const QString SelectedKey = QStringLiteral("Selected");
    static inline const QString LocalizeCaption = QStringLiteral("Načítání vybraných parcel");
    static inline const QString SelectedCreateError = QStringLiteral("Chyba založení dočasného souboru !");
    static inline const QString SelectedFillError = QStringLiteral("Chyba naplnění dočasného souboru (%s)!");
    static inline const QString RemoveQuestion = QStringLiteral("Chcete vyjmout vybranou parcelu?<BR>Par.č.: <I>%s<I><BR>");
    static inline const QString RemoveError = QStringLiteral("Chyba při mazání parcely !");
    // The class of the parcel tool bar, set by whoever registers that bar:
    // while it is shown, a change of the selection refreshes the GUI's
    // controls. Null while the program has no such bar.
    static inline const QMetaObject* ParToolBarClass = nullptr;

    // The record count in the counter's panel text (" Počet záznamů: 1 234"
    // or "... 12 / 300"): the number after the colon up to a "/", blanks
    // left out; -1 when that is no number.
    static int ParseRecordCount(const QString& PanelText);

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
    void tbxSeleParClick();
    void sbtFindClick();
    void tbxRemoveClick();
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
    // The record count the counter last showed; -1 until known.
    int RecordCount() const { return FRC; }
    bool ShowingSelected() const { return FShowingSelected; }
    bool ParToolBarShown() const { return FParTlb; }
    // Positions the list at a parcel (the key of the active index).
    void FindParcel(const tPlotID& Plot, tDruhCislovaniPar Kind);

    QAction* tbxSelePar = nullptr;
    QAction* InfoBtn = nullptr;
    QAction* sbtFind = nullptr;
    QAction* tbxRemove = nullptr;
    QAction* sbtViewOne = nullptr;
    QAction* sbtViewSelected = nullptr;
    QLabel* tbxLabelCad = nullptr;
    QComboBox* tbxCad = nullptr;
    QMenu* SelectMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* DeselectAllMnu = nullptr;

protected:
    void FormShow() override;
    void FormHide() override;

private:
    void CheckGraphicData();
    void EnableAreaByIndex();
    bool HasGraphics(const void* Rec) const;
    void SelectionChanged();
    // The counter's panel read into FRC.
    void ReadRecordCount();
    // Switches the list to the selected parcels; false with the message.
    bool ShowSelectedOnly(QString& Error);
    void ShowFullList();
    // One statement in the browsed table's database; false when it failed.
    bool ExecSql(const QString& Sql);
    // After a row of the selected parcels was unticked: the rest, or the
    // full list when none is left.
    void SelectedRowRemoved();
    void ShowDataSource(const IidaDataSourcePtr& Source);
    void RefreshGuiControls();
    void SetSelectionMainColumn();
    bool ActiveIndexIs(const QString& Index) const;

    IidaDataSourcePtr FIsknPar;
    IidaTablePtr FSelectedPlot;
    bool FParTlb = false;
    bool FShowingSelected = false;
    bool FSavedSelected = false;
    int FRC = -1;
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
