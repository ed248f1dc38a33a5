#pragma once
// The wizard of the import from another graphic file into the active file:
// the source (a local store's table or a network table), the kinds and the
// levels to take with the destination level of each, whether definitions
// are carried along and a style theme applied, and how new identifiers are
// given and definition collisions answered. The controller
// (TImportGrfToGrfController) does the work. Registered by class name for
// the graphic-file layer, which opens it over its active file. Main thread
// only.
#include "kernel/exchange/import/ImportIntoActiveFileDlg.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/exchange/import/ImportGrfToGrfController.h"
#include "kernel/objects/ObjLevelsIntf.h"

class QAction;
class QLayout;
class QComboBox;
class QMenu;
class QLabel;
class TcrCheckBox;
class TcrComboBox;
class TcrComboEdit;
class TcrRadioButton;
class TcrTreeView;
class IGrfSystemInfo;
class IObjLevels;
class TNewIdtMethodBox;

class TfrmImportGrfToGrf : public TfrmImportIntoActiveFile, public TImportIntoActiveFileClass<TfrmImportGrfToGrf>
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmImportGrfToGrf";
    // The right the class asks of the user whoever runs it by its name.
    static constexpr const char* Right = "Tools\\Grf\\ActiveFile\\Import\\Grf";
    static const QString MsgNoSystemInfo;   // "Zdrojový soubor neobsahuje systémové informace!"
    static const QString MsgNoObjects;      // "Zdrojový soubor neobsahuje žádné grafické objekty."
    static const QString MsgNoLevels;       // "Zdrojový soubor neobsahuje tabulku vrstev."
    static const QString MsgNoKinds;        // "Vyberte prosím druh(y) objektu(ů) pro import."
    static const QString MsgNoLevelChecked; // "Vyberte prosím vrstvu(y) pro import objektů."

    // A node of the levels tree: a group (SourceLevel 0) or a level.
    struct TLevelNode
    {
        uint16_t SourceLevel = 0;
        QString Text;
        uint16_t DestLevel = 0;
        QString DestName;
        int Count = 0;
    };

    explicit TfrmImportGrfToGrf(QWidget* Owner = nullptr);
    ~TfrmImportGrfToGrf() override;

    // Takes the active file the layer names (its database, table, password).
    void Open(const QString& Database, const QString& Table, const QString& Password);
    // Over the active file, not the form's own Execute<T>.
    using TImportIntoActiveFileClass<TfrmImportGrfToGrf>::Execute;

    const IImportGrfToGrfControllerPtr& Controller() const { return FController; }
    // The levels offered as destinations, by number.
    const tGrfLevelRecs& DestLevels() const { return FDestLevels; }
    // The name of a destination level; "???" when it is none.
    QString DestLevelName(uint16_t Number) const;
    // The level nodes in tree order with their check.
    QList<std::pair<TLevelNode, bool>> LevelNodes() const;
    // The texts of a levels tree node's columns.
    QStringList LevelNodeTexts(int Index) const;

    // "Výchozí nastavení vrstev": no level links, every source level checked.
    void DefaultLevels();
    // "Přidat novou vrstvu" with the values given: false with the warning
    // shown when the number or the name is taken or the level forbidden.
    bool AddNewLevel(int Number, const QString& Name);
    // "Přidat novou vrstvu" asking for the number and name.
    void AddNewLevelAsk();
    // Switching between "Lokální" and "Síťové".
    void SourceConnectionTypeChanged();
    // The source's browse button: with "Lokální" a store folder and a
    // graphic table in it, with "Síťové" a graphic table of the default
    // session's databases.
    void cbeSourceFileNameButtonClick();
    // The browse of a graphic table as the source: with Local a store folder
    // and a graphic table in it, else a graphic table of the default
    // session's databases. False when the user cancels; Text takes the
    // choice, and Password what the table dialog gave (none for a local
    // store).
    static bool BrowseGrfSource(QWidget* Parent, bool Local, QString& Text, QString& Password);
    // The first page shows the source of Type and FileName.
    static void ShowSource(TcrComboBox& Connection, TcrComboEdit& Edit, TidaConnectionType Type,
                           const QString& FileName, int& LastIndex);
    // Whether the first page may be left forward: a source named and, for a
    // local store, its table there; the warning shown otherwise.
    static bool SourceChosen(bool Local, const QString& Text, const QString& Session, const QString& Database,
                             const QString& Table);
    // A tree of check boxes with its columns, added to Layout.
    static TcrTreeView* MakeCheckTree(QWidget* Page, QLayout* Layout, const char* Name, const QStringList& Columns);
    // The kinds tree: its column "Druh objektu" names each kind node.
    static TcrTreeView* MakeKindsTree(QWidget* Page, QLayout* Layout);
    // The kinds 1 to 9 that the source holds, checked when Selected has
    // them; false with the warning shown when the source holds no system
    // information or no object.
    static bool FillKinds(TcrTreeView& Tree, const IGrfSystemInfo* Info, const TDroKinds& Selected);
    // The kinds checked in the kinds tree.
    static TDroKinds CheckedKinds(TcrTreeView& Tree);
    // The source's text of the other connection type comes back when the
    // type changes to Index; Second keeps the one left.
    static void SwapSourceText(int Index, int& LastIndex, TcrComboEdit& Edit, QString& Second);
    // The password the table dialog gave for the source.
    QString SourcePassword() const { return FSourcePassword; }
    // "Změnit cílové vrstvy" with the level chosen: every selected level
    // node goes there.
    void ChangeDestLevels(uint16_t Number);
    // "Změnit cílové vrstvy" asking for the level, preset to the focused
    // node's destination.
    void ChangeDestLevelsAsk();
    // The in-place editor of a levels tree cell: a combo box of the
    // destination levels on a level node's "Cílová vrstva", none elsewhere.
    IVTEditLinkPtr DestLevelEditor(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column);
    // Checks or unchecks every node of a tree ("Vybrat vše", "Vyprázdnit
    // výběr").
    static void CheckAll(TcrTreeView* Tree, bool Checked);
    // The menus' items enabled as the trees stand now.
    void UpdateMenus();

    TcrComboBox* cmbSourceConnectionType = nullptr;
    TcrPage* crPage2 = nullptr;
    TcrTreeView* trvSelectedKinds = nullptr;
    TcrTreeView* trvSelectedLevels = nullptr;
    QLabel* sttParameters = nullptr;
    TcrCheckBox* chbImportDefs = nullptr;
    TcrCheckBox* chbApplyStyle = nullptr;
    QComboBox* ThemeEdi = nullptr;
    TcrPage* crPage3 = nullptr;
    TcrRadioButton* NewIdtMethod0Edi = nullptr;
    TcrRadioButton* NewIdtMethod1Edi = nullptr;
    TcrRadioButton* NewIdtMethod2Edi = nullptr;
    TcrRadioButton* CollisionDef0Edi = nullptr;
    TcrRadioButton* CollisionDef1Edi = nullptr;
    TcrRadioButton* CollisionDef2Edi = nullptr;
    TcrRadioButton* CollisionDef3Edi = nullptr;
    QMenu* pmnKinds = nullptr;
    QAction* actKindsAll = nullptr;
    QAction* actKindsNone = nullptr;
    QMenu* pmnLevels = nullptr;
    QAction* actLevelsAll = nullptr;
    QAction* actLevelsNone = nullptr;
    QAction* actLevelsDefault = nullptr;
    QAction* actLevelsAdd = nullptr;
    QAction* actLevelsChange = nullptr;

protected:
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    bool PerformProcessing() override;

private:
    bool LoadSourcePage();
    // Whether the application lets the import write on the level.
    bool LevelPermitted(uint16_t Level) const;
    void FillLevels(const TGrfLevelLinks& Links, const QList<uint16_t>& Selected);
    void SortDestLevels();

    IImportGrfToGrfControllerPtr FController;
    std::unique_ptr<TNewIdtMethodBox> FNewIdtMethod;
    QString FSecondSourceFileName;
    std::shared_ptr<IObjLevels> FSourceLevels;
    std::shared_ptr<IGrfSystemInfo> FSourceSysInfo;
    QString FSourcePassword;
    tGrfLevelRecs FDestLevels;
    int FLastConnectionIndex = 0;
    QList<int32_t> FThemes;
};
