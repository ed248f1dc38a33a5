#pragma once
// The wizard of the design-file import into the active file: the drawing
// (pre-read when the user leaves the first page), then its element types
// and levels with the destination level of each (edited in place, for the
// selected rows at once, or as a new level; the level settings kept in a
// file of their own), then the shift, scale, text factors, code page,
// quadrant and working-territory test with the extent the drawing will
// take, then how new identifiers are given and definition collisions
// answered. The controller (TImportDgnToGrfController) does the work.
// Registered by class name for the graphic-file layer, which opens it over
// its active file. Main thread only.
#include "kernel/controls/VirtualTree.h"
#include "kernel/exchange/dgn/import/DgnLevelSettings.h"
#include "kernel/exchange/import/ImportIntoActiveFileDlg.h"
#include "kernel/exchange/dgn/import/ImportDgnToGrfController.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class TcrCheckBox;
class TcrComboBox;
class TcrComboEdit;
class TcrEdit;
class TcrRadioButton;
class TcrTreeView;
class TFileDialog;
class TNewIdtMethodBox;

class TfrmImportDgnToGrf : public TfrmImportIntoActiveFile, public TImportIntoActiveFileClass<TfrmImportDgnToGrf>
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmImportDgnToGrf";
    // The right the class asks of the user whoever runs it by its name.
    static constexpr const char* Right = "Tools\\Grf\\ActiveFile\\Import\\DGN";
    static const QString MsgNoLevelChecked; // "Vyberte prosím vrstvu(y) pro import objektů."
    static const QString MsgNoKindChecked;  // "Vyberte prosím druh(y) elementu(ů) pro import objektů."
    static const QString SettingsFilter;    // "Soubor nastaveni vrstev (*.ini)|*.ini"

    // A row of the level tree.
    struct TLevelRow
    {
        uint8_t DgnLevel = 0;
        QString SrcName;
        uint16_t DestLevel = 0;
        QString DestName;
        int Count = 0;
    };

    explicit TfrmImportDgnToGrf(QWidget* Owner = nullptr);
    ~TfrmImportDgnToGrf() override;

    // Takes the active file the layer names.
    void Open(const QString& Database, const QString& Table, const QString& Password);
    // Over the active file, not the form's own Execute<T>.
    using TImportIntoActiveFileClass<TfrmImportDgnToGrf>::Execute;

    const TImportDgnToGrfControllerPtr& Controller() const { return FController; }
    const tGrfLevelRecs& DestLevels() const { return FDestLevels; }
    // A destination level's name; "???" when it is none.
    QString DestLevelName(uint16_t Number) const;
    // The rows of the level tree with their checks, and of the type tree.
    QList<std::pair<TLevelRow, bool>> LevelRows() const;
    QList<std::pair<uint8_t, bool>> KindRows() const;
    // The texts a row of a tree shows, column by column.
    QStringList LevelRowTexts(int Row) const;
    QString KindRowText(int Row) const;
    // Fills the level tree from the drawing's levels, the links and the
    // checked levels.
    void FillLevels(const TDgnLevels& Levels, const TDgnLevelLinks& Links, const TByteSet& Selected);
    // "Výchozí nastavení vrstev".
    void DefaultLevels();
    // "Přidat novou vrstvu" with the values given; false with the warning
    // shown when refused.
    bool AddNewLevel(int Number, const QString& Name);
    void AddNewLevelAsk();
    // "Změnit cílové vrstvy" with the level chosen, and asking for it.
    void ChangeDestLevels(uint16_t Number, const QString& Name);
    void ChangeDestLevelsAsk();
    // The in-place edit of a row's destination: the text split at its first
    // blank into the number (0 when none) and the name.
    void SetRowDestination(int Row, const QString& Text);
    // The level settings file.
    bool SaveLevelSettings(const QString& FileName);
    bool LoadLevelSettings(const QString& FileName);
    void SaveLevelSettingsAsk();
    void LoadLevelSettingsAsk();
    static void CheckAll(TcrTreeView* Tree, bool Checked);
    void UpdateMenus();
    // The extent memo as the shift, scale and quadrant set now.
    void RefreshRange();
    // The geometry page's controls.
    TDgnGeometryControls GeometryControls() const;
    // Whether the memo shows the extent inside the working territory.
    bool RangeInside() const { return FRangeInside; }
    IVTEditLinkPtr DestLevelEditor(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column);

    TcrPage* crPage2 = nullptr;
    TcrTreeView* trvLevelLinks = nullptr;
    TcrTreeView* trvElementKinds = nullptr;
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
    TcrPage* crPage4 = nullptr;
    TcrRadioButton* NewIdtMethod0Edi = nullptr;
    TcrRadioButton* NewIdtMethod1Edi = nullptr;
    TcrRadioButton* NewIdtMethod2Edi = nullptr;
    TcrRadioButton* CollisionDef0Edi = nullptr;
    TcrRadioButton* CollisionDef1Edi = nullptr;
    TcrRadioButton* CollisionDef2Edi = nullptr;
    TcrRadioButton* CollisionDef3Edi = nullptr;
    QMenu* pmnLevels = nullptr;
    QAction* actLevelsAll = nullptr;
    QAction* actLevelsNone = nullptr;
    QAction* actLevelsDefault = nullptr;
    QAction* actLevelsAdd = nullptr;
    QAction* actLevelsSave = nullptr;
    QAction* actLevelsLoad = nullptr;
    QAction* actLevelsChange = nullptr;
    QMenu* pmnKinds = nullptr;
    QAction* actKindsAll = nullptr;
    QAction* actKindsNone = nullptr;

    // Seams of the settings file dialogs: the file chosen, empty to cancel.
    static inline std::function<QString(const QString& Title)> OnAskFileForTest;

protected:
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    bool PerformProcessing() override;

private:
    bool levelPermitted(uint16_t Level, QString* Why = nullptr) const;
    void addDestLevel(uint16_t Number, const QString& Name);
    void sortDestLevels();
    bool destKnown(uint16_t Number) const;
    QString askFile(bool Save);

    TImportDgnToGrfControllerPtr FController;
    TDgnLevels FSrcLevels;
    tSetOfDgnKind FSrcKinds;
    tGrfLevelRecs FDestLevels;
    TByteSet FSelectedLevels;
    tSetOfDgnKind FSelectedKinds;
    std::unique_ptr<TNewIdtMethodBox> FNewIdtMethod;
    bool FRangeInside = false;
};
