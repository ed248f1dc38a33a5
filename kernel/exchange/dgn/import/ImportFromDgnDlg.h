#pragma once
// The wizard of the design-file import with database linkage: the drawing
// (its element types, extent and level names read when the user leaves the
// first page), then its level links and element types as check trees with
// the text code page and the import's switches, then the destination
// graphic file. The level links are edited in place (the destination
// number, and its name while the destination is chosen here), reset to
// their defaults, read from the drawing or kept in a level settings file
// of their own. With a known destination only its levels into which the
// user may import are offered. The controller (TImportDGNController) does
// the work. Main thread only.
#include "kernel/controls/VirtualTree.h"
#include "kernel/exchange/dgn/import/ImportFromDgnController.h"
#include "kernel/exchange/import/ImportDlg.h"

#include <functional>

class QAction;
class QMenu;
class TcrComboBox;
class TcrTreeView;

class TfrmImportFromDGN : public TfrmImport
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmImportFromDGN";
    static const QString Caption;              // "Import ze souboru formátu DGN"
    static const QString MsgNoPermittedLevel;  // "Neexistují žádné vrstvy pro import objektů."
    static const QString MsgNoLevelChecked;    // "Vyberte prosím vrstvu(y) pro import objektů."
    static const QString MsgNoKindChecked;     // "Vyberte prosím druh(y) elementu(ů) pro import objektů."
    static const QString SettingsFilter;       // "Soubor nastaveni vrstev (*.ini)|*.ini"

    explicit TfrmImportFromDGN(QWidget* Owner = nullptr);
    ~TfrmImportFromDGN() override;

    // Runs the wizard for a layer kind, into a destination the caller
    // names (both names) or one chosen in it (none); true when the import
    // ran to its end.
    static bool Execute(TLayerType aLayerType, const QString& aDatabaseName, const QString& aTableName);
    // Registers the wizard by its class name (run for the graphic files'
    // layer kind, the destination chosen in it) and takes it back.
    static void Register();
    static void Unregister();

    std::shared_ptr<TImportDGNController> DgnController() const;
    // The name a level gets by default: "Vrstva" + number.
    virtual QString DefaultLevelName(int Number);

    // The rows of the two trees with their checks.
    QList<std::pair<TLevelLinkRec, bool>> LevelRows() const;
    QList<std::pair<uint8_t, bool>> KindRows() const;
    QStringList LevelRowTexts(int Row) const;
    void FillLevelLinksTree();
    void FillElementKindsTree();
    // With a known destination: links to levels the user may not import
    // into go to the first permitted level (0 and "???" without one).
    TLevelLinks RedirectLinks(const TLevelLinks& Links) const;
    // "Výchozí nastavení vrstev", "Načíst vrstvy z DGN souboru".
    void DefaultLevels();
    void ReadLevelsFromDgn();
    // The in-place edits of a row: column 2 the destination number, column
    // 3 its name; false when the cell is not editable.
    bool CanEdit(int Column) const;
    void SetRowCell(int Row, int Column, const QString& Text);
    IVTEditLinkPtr LevelEditor(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column);
    // The level settings file.
    bool SaveLevelSettings(const QString& FileName);
    bool LoadLevelSettings(const QString& FileName);
    void SaveLevelSettingsAsk();
    void LoadLevelSettingsAsk();
    void UpdateMenus();

    TcrPage* crPageParams = nullptr;
    TcrTreeView* trvLevelLinks = nullptr;
    TcrTreeView* trvElementKinds = nullptr;
    TcrComboBox* cmbTextEncoding = nullptr;
    TcrCheckBox* chbImportExternalDb = nullptr;
    TcrCheckBox* chbMimoUzemi = nullptr;
    TcrCheckBox* chbExternalDefFile = nullptr;
    TcrCheckBox* chbStdPalette = nullptr;
    QMenu* pmnLevels = nullptr;
    QAction* actLevelsAll = nullptr;
    QAction* actLevelsNone = nullptr;
    QAction* actLevelsDefault = nullptr;
    QAction* actLevelsSave = nullptr;
    QAction* actLevelsLoad = nullptr;
    QAction* actLevelsRead = nullptr;
    QMenu* pmnKinds = nullptr;
    QAction* actKindsAll = nullptr;
    QAction* actKindsNone = nullptr;

    // Seam of the settings file dialogs: the file chosen, empty to cancel.
    static inline std::function<QString(const QString& Title)> OnAskFileForTest;

protected:
    TImportControllerClass ControllerClass() const override;
    void InitOptions() override;
    bool SaveOptions(int PageIndex, bool GoForward) override;

private:
    bool permitted(uint16_t Number) const;
    QString askFile(bool Save);
    // Gives links and selection to the controller and fills the level tree.
    void takeLinks(const TLevelLinks& Links, const TByteSet& Selected);
};
