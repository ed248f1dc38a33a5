#pragma once
// The design-file export wizard: the export dialog's source page (with the
// window-ordered export), the level page where each graphic level gets its
// design-file level number (kept per graphic level number in the user's
// configuration, and saved to or loaded from level-settings files), the
// export parameters, the database linkage page (passed over when the
// application has no linkage) and the destination file.
//
// Registered by class name for the graphic-file layer, which opens it for
// its active file. Main thread only.
#include "kernel/controls/VirtualTree.h"
#include "kernel/exchange/ExportDlg.h"
#include "kernel/exchange/dgn/export/ExportDGNController.h"

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TcrComboBox;
class TcrEdit;
class TcrSpinEdit;
class TcrTreeView;
class TColorPickerButton;

class TfrmExportToDGN : public TfrmExport
{
    Q_OBJECT

public:
    static const QString Caption;          // "Export do souboru formátu DGN"
    static const QString MsgOutOfRange;    // "Vrstvy jsou mimo rozsah DGN (1..63)"
    static const QString MsgOverwrite;     // "Soubor %s již existuje.<BR>Chcete jej přepsat?"
    static const QString LevelNumberKey;   // "DGNLevelNumber"

    // A level of the tree: a group (no link number) or a leaf.
    struct TLevelLinkNodeData
    {
        TLevelLinkRec Link;
        QString Text;
        bool Leaf = false;
    };
    struct TMSCatlogNodeData
    {
        TMSCatlogRec Row;
        QString Text;
        bool Leaf = false;
    };

    explicit TfrmExportToDGN(QWidget* Owner = nullptr);
    ~TfrmExportToDGN() override;

    static void Register();
    static void Unregister();

    // A design-file level number that cannot be written (shown red).
    static bool OutOfDgnRange(int Number) { return Number < 1 || Number > 63; }

    IExportDGNControllerPtr DgnController() const;

    // ---- the level tree ----
    // The leaves in tree order.
    QList<TLevelLinkNodeData*> LevelLeaves() const;
    QList<TMSCatlogNodeData*> CatlogLeaves() const;
    // The texts of a node's cells, as shown.
    QString LevelCellText(PVirtualNode Node, int Column) const;
    void SelectAllLevels();
    void ClearLevelSelection();
    void DefaultLevels();
    // The menu operations that ask for a value (through the input dialog).
    void AscendingLevels();
    void ShiftLevels();
    void ChangeLevels();
    // With the value asked already.
    void SetAscending(int Start);
    void Shift(int By);
    void SetAll(int Value);
    void SaveLevelSettings(const QString& FileName);
    void LoadLevelSettings(const QString& FileName);
    void SaveLevelSettingsAsk();
    void LoadLevelSettingsAsk();
    // Edits a leaf's number as the spin editor would leave it.
    void EditLeafNumber(TLevelLinkNodeData& Leaf, const QString& Text);
    void EditCatlogRow(TMSCatlogNodeData& Leaf, int Column, const QString& Text);
    // A map window's rounded scale into the scale field.
    void TakeWindowScale(int WinID);
    // The user's choice of colour.
    void ChooseBackgroundColor();

    // Answers the file dialogs of the level settings with their title.
    static inline std::function<QString(const QString& Title)> OnAskFileForTest;
    // Answers the colour dialog: false cancels, else the chosen colour.
    static inline std::function<bool(uint32_t& Rgb)> OnChooseColorForTest;

    TcrCheckBox* chbDrawByWindow = nullptr;
    TcrPage* crPage5 = nullptr;
    TcrTreeView* trvLevelLinks = nullptr;
    QMenu* pmnLevelLinks = nullptr;
    QAction* mniSelectAll = nullptr;
    QAction* mniClearSelection = nullptr;
    QAction* mniDefault = nullptr;
    QAction* mniSaveLevels = nullptr;
    QAction* mniLoadLevels = nullptr;
    QAction* mniAscending = nullptr;
    QAction* mniShift = nullptr;
    QAction* mniChange = nullptr;
    TcrPage* crPage3 = nullptr;
    TcrRadioButton* rbtPositiveCoordKind = nullptr;
    TcrRadioButton* rbtNegativeCoordKind = nullptr;
    TcrComboBox* cmbScale = nullptr;
    TcrSpinEdit* edtScale = nullptr;
    QToolButton* mniActiveMapWindowScale = nullptr;
    QToolButton* msiActiveMapWindowScale = nullptr;
    TColorPickerButton* cpbBackgroundColor = nullptr;
    TcrSpinEdit* edtHeightKoefTxt = nullptr;
    TcrSpinEdit* edtWidthKoefTxt = nullptr;
    TcrSpinEdit* edtMoveYKoefTxt = nullptr;
    TcrSpinEdit* edtMoveXKoefTxt = nullptr;
    TcrComboBox* cmbFont = nullptr;
    TcrRadioButton* chbHatchToCell0 = nullptr;
    TcrRadioButton* chbHatchToCell1 = nullptr;
    TcrRadioButton* chbDashToCell0 = nullptr;
    TcrRadioButton* chbDashToCell1 = nullptr;
    TcrRadioButton* chbObjToCell0 = nullptr;
    TcrRadioButton* chbObjToCell1 = nullptr;
    TcrRadioButton* chbPointToCell0 = nullptr;
    TcrRadioButton* chbPointToCell1 = nullptr;
    TcrCheckBox* chbExportLabel = nullptr;
    TcrCheckBox* chbWireframe = nullptr;
    TcrPage* crPage4 = nullptr;
    TcrCheckBox* chbMakeDbLink = nullptr;
    TcrEdit* crSubDirDb = nullptr;
    TcrCheckBox* chbMakeIdxFile = nullptr;
    TcrTreeView* trvMSCatlog = nullptr;

protected:
    IExportControllerPtr CreateController(const QString& aDatabaseName, const QString& aTableName,
                                          const QString& aPassword) override;
    void InitOptions() override;
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;

private:
    void FillLevelTree();
    void FillCatlogTree();
    // The enabling rule of "triviálně".
    void ObjToCellClick();
    void UpdateLevels();
    // The background colour of the controller (ARGB) as the button holds it.
    static uint32_t SwapRedBlue(uint32_t Color) { return (Color & 0xFF00FF00u) | ((Color & 0xFF) << 16) | ((Color >> 16) & 0xFF); }

    bool FOverwritePrompt = false;
    // The map windows whose scales the drop-down offers, by number.
    QList<int> FScaleWindows;
};
