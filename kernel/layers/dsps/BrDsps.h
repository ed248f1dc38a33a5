#pragma once
// TfrmBrDsps: the list of DSPS survey actions over the action table
// "DSPS_Dat" ("Seznam akcí DSPS"), and its selection form ("Vyhledat akci
// DSPS") from which the user picks one action. In the list the user views,
// creates (through the DSPS import wizard), edits and deletes actions, views
// and edits an action's documentation, deletes the elements of no action,
// recalculates the layer's information, finds an action in the map and
// ticks which actions are drawn: a row's check box is the action's drawn
// flag in the DSPS layer's configuration, which decides (a click flips the
// flag, whatever the box showed). Created and deleted actions are announced
// to the other clients (mtUpdateDsps). Main thread only.
#include "kernel/base/services/LayerComm.h"
#include "kernel/browsers/gui/BrowserDlg.h"

class QAction;
class QMenu;
struct TVirtualNode;

class TfrmBrDsps : public TBrowserDlg
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmBrDsps";
    static inline const QString ListCaption = QStringLiteral("Seznam akcí DSPS");
    static inline const QString SelectCaption = QStringLiteral("Vyhledat akci DSPS");
    static inline const QString BrowserName = QStringLiteral("DspsAction");
    static inline const QString MsgWriteFailed = QStringLiteral("Chyba uložení záznamu akce Dsps !");
    static inline const QString MsgCleanupQuestion =
        QStringLiteral("Smazání elementů je nevratné.<BR>Chcete skutečně pokračovat?");
    // The limit of elements found for "Vyhledat akci".
    static constexpr uint16_t FindLimit = 2000;
    static constexpr int ImageDocuments = 137;

    explicit TfrmBrDsps(QWidget* Owner = nullptr);
    ~TfrmBrDsps() override;

    // The list; nothing when the action table cannot be opened.
    static void Execute();
    // The selection form; true with the confirmed action in Rec.
    static bool Select(TDspsDatRec& Rec);
    // Registers both by class name ("TfrmBrDsps" runs the list,
    // "TfrmBrDsps.Select" the selection with "Id" back in the parameters)
    // and takes them back.
    static void Register();
    static void Unregister();

    // The 25 columns.
    static TWizardFields Wizards();
    // The question before an action's deletion.
    static QString DeleteQuestion(const TDspsDatRec& Rec);
    // The second status panel for that many drawn actions.
    static QString SelectedStatusText(int32_t Count);

    void UpdateSelectionStatus() override;
    void UpdateControls() override;

    void ShowDatMnuClick();
    void NewMnuClick();
    void EditDatMnuClick();
    void DeleteMnuClick();
    void ShowDocMnuClick();
    void EditDocMnuClick();
    void mniDeleteElementsNonexistentActionClick();
    void RecalcMnuClick();
    void ViewMnuClick();
    void SelectAllMnuClick();
    void InvertAllMnuClick();
    void DeselectAllMnuClick();
    void IdaBrowserDblClick();
    // A click on a row's check box.
    void IdaBrowserChecked(TVirtualNode* Node);

    // The record of the selected row; false without one.
    bool SelectedRecord(TDspsDatRec& Rec);

    QAction* ShowDatMnu = nullptr;
    QAction* NewMnu = nullptr;
    QAction* EditDatMnu = nullptr;
    QAction* DeleteMnu = nullptr;
    QAction* ShowDocMnu = nullptr;
    QAction* EditDocMnu = nullptr;
    QAction* mniDeleteElementsNonexistentAction = nullptr;
    QAction* RecalcMnu = nullptr;
    QAction* ViewMnu = nullptr;
    QMenu* SelectMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* InvertAllMnu = nullptr;
    QAction* DeselectAllMnu = nullptr;

protected:
    void FormShow() override;

private:
    static std::shared_ptr<ILayerDsps> layer();
    static std::shared_ptr<ILayerDspCfg> cfg();
    bool recordOf(const void* Rec, TDspsDatRec& Out) const;
    bool drawn(const void* Rec) const;
    // Every action of the grid's source.
    QList<int32_t> allActions();
    void setAll(int How);
    void rereadAt(const TDspsDatRec& Rec);
    void announce();
    void documents(bool Editable);

    // The action table and its data source, held while the form lives.
    std::shared_ptr<class IDspsDatFile> FFile;
    IidaDataSourcePtr FTableSource;
    int FDocumentsColumn = -1;
};
