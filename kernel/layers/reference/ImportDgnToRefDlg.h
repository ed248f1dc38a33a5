#pragma once
// TfrmImportDgnToRef, "Import ze souboru formátu DGN": the wizard of the
// design-file import into a reference file. Page 0 takes the drawing (read
// ahead when the user leaves it); page 1 its levels, each with the number
// and name of its destination level (edited in place, reset, read from the
// drawing again or kept in a level settings file), its element types and
// whether the palette, the external databases and the cell definitions are
// taken; page 2 the text factors, the shift and scale with the extent the
// drawing will take, the code page of the texts, the working-territory test
// and the quadrant; page 3 the destination reference file and whether it is
// emptied first. The controller (TImportDgnToRefController) does the work;
// its settings travel with the dialog's placement. Registered by class name
// for the reference layer. Main thread only.
#include "kernel/controls/VirtualTree.h"
#include "kernel/exchange/dgn/import/DgnLevelSettings.h"
#include "kernel/layers/reference/ImportDgnToRefController.h"
#include "kernel/layers/reference/RefImportWizard.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TcrCheckBox;
class TcrComboBox;
class TcrComboEdit;
class TcrEdit;
class TcrRadioButton;
class TcrTreeView;
class TFileDialog;

class TfrmImportDgnToRef : public TRefImportWizard<TImportDgnToRefController>
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmImportDgnToRef";
    static inline const QString Caption = QStringLiteral("Import ze souboru formátu DGN");
    static inline const QString MsgNoLevelChecked = QStringLiteral("Vyberte prosím vrstvu(y) pro import objektů.");
    static inline const QString MsgDuplicateName =
        QStringLiteral("Duplicitní název s jiným číslem v cílových vrstvách!");
    static inline const QString MsgDuplicateNumber =
        QStringLiteral("Duplicitní číslo s jiným názvem v cílových vrstvách!");
    static inline const QString MsgNoKindChecked =
        QStringLiteral("Vyberte prosím druh(y) elementu(ů) pro import objektů.");

    // A node of the level tree.
    struct TLevelNode
    {
        uint8_t DgnLevel = 0;
        QString SrcName;
        tGrfLevelRec Dest;
        int Count = 0;
    };

    explicit TfrmImportDgnToRef(QWidget* Owner = nullptr);
    ~TfrmImportDgnToRef() override;

    // The nodes of the two trees with their checks, and the texts a level
    // node shows column by column.
    QList<std::pair<TLevelNode, bool>> LevelNodes() const;
    QList<std::pair<uint8_t, bool>> KindNodes() const;
    QStringList LevelNodeTexts(int Row) const;
    QString KindNodeText(int Row) const;
    // The level tree filled from levels, links and the checked levels.
    void FillLevels(const TDgnLevels& Levels, const TDgnLevelLinks& Links, const TByteSet& Selected);
    // "Výchozí nastavení vrstev" and "Načíst vrstvy z DGN souboru".
    void DefaultLevels();
    void ReadLevelsFromDgn();
    // The in-place edit of a node's cell: column 1 the destination number
    // (0 for text that is no number), column 2 its name.
    void SetNodeCell(int Row, int Column, const QString& Text);
    IVTEditLinkPtr LevelEditor(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column);
    // The level settings file; false when it was not written or read.
    bool SaveLevelSettings(const QString& FileName);
    // The section the file keeps its keys in: the placement's.
    QString LevelSettingsSection() const;
    bool LoadLevelSettings(const QString& FileName);
    void SaveLevelSettingsAsk();
    void LoadLevelSettingsAsk();
    // The pop-ups' check items enabled as the trees stand.
    void UpdateMenus();
    // The extent read-out as the shift, scale and quadrant stand.
    void RefreshRange();
    // The geometry page's controls.
    TDgnGeometryControls GeometryControls() const;
    bool RangeInside() const { return FRangeInside; }
    // The source browse button, callable by tests as the button calls it.
    void cbeSourceFileNameButtonClick();

    TcrComboEdit* cbeSourceFileName = nullptr;
    TFileDialog* odlSourceFile = nullptr;
    TcrPage* crPage2 = nullptr;
    TcrTreeView* trvLevelLinks = nullptr;
    TcrTreeView* trvElementKinds = nullptr;
    TcrCheckBox* chbImportPalette = nullptr;
    TcrCheckBox* chbImportExternalDb = nullptr;
    TcrCheckBox* chbImportDefs = nullptr;
    TcrPage* crPage3 = nullptr;
    TcrEdit* edtHeightKoefTxt = nullptr;
    TcrEdit* edtWidthKoefTxt = nullptr;
    TcrEdit* edtMoveYKoefTxt = nullptr;
    TcrEdit* edtMoveXKoefTxt = nullptr;
    TcrEdit* edtZoom = nullptr;
    TcrEdit* edtMoveY = nullptr;
    TcrEdit* edtMoveX = nullptr;
    QPlainTextEdit* edtRange = nullptr;
    TcrComboBox* cmbTextEncoding = nullptr;
    TcrCheckBox* chbTestWorkingRect = nullptr;
    TcrRadioButton* edtPositiveCoordKind = nullptr;
    TcrRadioButton* edtNegativeCoordKind = nullptr;
    QMenu* pmnLevelLinks = nullptr;
    QAction* actLevelsAll = nullptr;
    QAction* actLevelsNone = nullptr;
    QAction* actLevelsDefault = nullptr;
    QAction* actLevelsSave = nullptr;
    QAction* actLevelsLoad = nullptr;
    QAction* actLevelsRead = nullptr;
    QMenu* pmnElementKinds = nullptr;
    QAction* actKindsAll = nullptr;
    QAction* actKindsNone = nullptr;

    // Seam of the settings file dialogs: the file chosen, empty to cancel.
    static inline std::function<QString(const QString& Title)> OnAskFileForTest;

    // Registers the dialog by class name for the reference layer.
    static void Register();

protected:
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;

private:
    bool levelsAccepted();

    bool FRangeInside = false;
};
