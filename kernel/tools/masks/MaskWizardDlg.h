#pragma once
// TfrmMaskWizard: the window in which a user lays out a database mask over
// one data source (a table, or the rows of a query that only reads) and
// keeps it as a named template of mode tmDbMask in the template store. It
// holds the mask page control in the designer mode and adds the template
// commands, the component and alignment palettes, the editing commands, the
// grid, the tab-order dialog, the property list of the selected components
// ("Vlastnosti"), keyboard moves and sizes of the selection, a status bar and
// its own layout in the user's configuration.
//
// The property list shows the kinds that every selected component of the
// active page supports, with the active component's values; a value changed
// there goes to every selected component. Its choice lists are name=caption
// lines: the record's fields, the code books, the codes and fields of a
// common code table, the documentation fields and the company code books
// and fields.
//
// Registered at start-up under "TfrmMaskWizard" (parameters "Group",
// "TemplateName", "Session", "Database", "Table", "Password"; the access is
// common and fixed, as the sharing dialog opens it). Main thread only.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/tools/masks/MaskWizard.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QKeyEvent;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class TcrTreeView;

// Whether a field of a common code table of type CodeField can hold the
// codes of a mask field of type MaskField.
bool MaskCodeFieldAccepts(TidaFieldType CodeField, TidaFieldType MaskField);

class TfrmMaskWizard : public TxForm
{
    Q_OBJECT

public:
    // Opens the source as the viewer does; raises EMsg when the session, the
    // database, the table, the query or the template manager is missing.
    TfrmMaskWizard(QWidget* AOwner, const QString& aSessionName, const QString& aDatabaseName,
                   const QString& aTableNameOrSqlQuery, const QString& aPassword);
    ~TfrmMaskWizard() override;

    // The access common and fixed; on true aTemplateName is the template
    // last opened or saved.
    static bool Execute(const QString& aGroupName, QString& aTemplateName, const QString& aSessionName,
                        const QString& aDatabaseName, const QString& aTableNameOrSqlQuery, const QString& aPassword);
    // The access free; on true both access and name come back.
    static bool Execute(const QString& aGroupName, TTemplateAccess& aTemplateAccess, QString& aTemplateName,
                        const QString& aSessionName, const QString& aDatabaseName,
                        const QString& aTableNameOrSqlQuery, const QString& aPassword);
    static void Register();
    // OK saves first and stays open when that fails or is cancelled; any
    // other close asks about unsaved changes.
    void done(int r) override;
    // Runs once the window is on screen (tests drive it here).
    static std::function<void(TfrmMaskWizard&)> OnShownForTest;

    // What Execute sets before the window is shown.
    void Setup(const QString& aGroupName, TTemplateAccess aAccess, const QString& aTemplateName, bool aFixedAccess);

    TcrMaskWizard* MaskWizard() const { return FMaskWizard; }
    QString TemplateName() const { return FTemplateName; }
    TTemplateAccess TemplateAccess() const { return FTemplateAccess; }
    bool FixedAccess() const { return FPastedAccess; }
    TmwComponentType ComponentType() const { return FComponentType; }
    bool PermanentInsert() const { return FPermanentInsert; }

    // --- templates ---
    void NewTemplate();
    void LoadDefaultTemplate();
    // Opens (or with LoadOnly only loads the content of) a template.
    void OpenTemplate(TTemplateAccess aAccess, const QString& aName, bool aLoadOnly);
    // Writes the mask as (Access, Name), asking for a name when Name is
    // empty; true when written.
    bool SaveTemplate(TTemplateAccess aAccess, const QString& aName);
    void DeleteTemplate(TTemplateAccess aAccess, const QString& aName);
    // Import and export through the file dialogs; false when cancelled or
    // failed (the failure shown).
    bool ImportTemplate();
    bool ExportTemplate();
    void UpdateCaption();
    void UpdateTemplateMenu();
    // Fills a submenu with the group's templates the user may see.
    void FillTemplateMenu(QMenu* Menu, void (TfrmMaskWizard::*Chosen)(TTemplateAccess, const QString&));

    // --- editing ---
    // Checks the palette item of Type (mwctNone: selection); Permanent as a
    // press with Shift.
    void ChoosePaletteItem(TmwComponentType Type, bool Permanent);
    void CutClick();
    void CopyClick();
    void PasteClick();
    void DeleteClick();
    void SelectAllClick();
    void AlignmentClick(int Code);
    void GridUseClick(bool Checked);
    void SetGridSize(int Size);
    void TabOrderClick();
    void UpdateEditMenu();
    void UpdateAlignmentPalette();
    void UpdateStatusBar();
    // The property list, the alignment palette and the template menu.
    void Refresh();
    // Ctrl/Shift with an arrow; true when the key moved or sized.
    bool KeyboardMove(QKeyEvent* Key);
    // The text of the component list ("Nevybráno", a name, "3 komponenty").
    QString ComponentListText() const;
    void ComponentListChosen(int Index);

    // --- property list ---
    void RebuildPropertyList();
    // The value column's text of a node, and the unit after it.
    QString ValueText(PVirtualNode Node) const;
    static QString UnitText(TmwPropertyKind Kind);
    // The node of a kind (a child: its caption); null when not shown.
    PVirtualNode FindPropertyNode(TmwPropertyKind Kind, const QString& Child = QString()) const;
    // Applies a value accepted for a node, with the follow-ups.
    void ApplyNodeValue(PVirtualNode Node, const QVariant& Value);
    // Booleans and font-style bits flip at once.
    void ToggleNodeValue(PVirtualNode Node);
    // The editor of a node (etEdit …); -1 for none.
    int EditorKind(PVirtualNode Node) const;
    // The lists of the property list (name=caption lines).
    void ComputeFieldNames();
    void ComputeLinkLists(const QString& aDatabaseName, const QString& aTableName);
    void ComputeDocFieldNames();
    const QStringList& FieldNames() const { return FFieldNames; }
    const QStringList& LinkCodeNames() const { return FLinkCodeNames; }
    const QStringList& LinkFieldCodes() const { return FLinkFieldCodes; }
    const QStringList& LinkFieldNames() const { return FLinkFieldNames; }
    QStringList FCodeBookNames;
    QStringList FCompanyCodeBookNames;
    QStringList FCompanyFieldNames;

    // --- widgets ---
    QMainWindow* pnlDesigner = nullptr;
    QMenuBar* mnuMain = nullptr;
    QMenu* mniTemplate = nullptr;
    QAction* mniNewTemplate = nullptr;
    QAction* mniLoadDefaultTemplate = nullptr;
    QMenu* mniOpenTemplate = nullptr;
    QMenu* mniLoadFromTemplate = nullptr;
    QAction* mniSaveTemplate = nullptr;
    QMenu* mniSaveTemplateAs = nullptr;
    QAction* mniSaveAsCommon = nullptr;
    QAction* mniSaveAsPrivate = nullptr;
    QMenu* mniDeleteTemplate = nullptr;
    QAction* mniImportTemplate = nullptr;
    QAction* mniExportTemplate = nullptr;
    QAction* mniExit = nullptr;
    QMenu* mniEdit = nullptr;
    QAction* mniCut = nullptr;
    QAction* mniCopy = nullptr;
    QAction* mniPaste = nullptr;
    QAction* mniDelete = nullptr;
    QMenu* mniPages = nullptr;
    QAction* mniSelectAll = nullptr;
    QMenu* mniSettings = nullptr;
    QMenu* mniVisibility = nullptr;
    QAction* mniGridUse = nullptr;
    QAction* mniGridSize = nullptr;
    QAction* mniTabOrder = nullptr;
    QToolBar* tlbComponentPalette = nullptr;
    QToolBar* tlbAlignmentPalette = nullptr;
    QDockWidget* tlwPropertyManager = nullptr;
    QComboBox* cbiComponentsList = nullptr;
    TcrTreeView* trvPropertyManager = nullptr;
    QActionGroup* grpComponentPalette = nullptr;
    QAction* actSelectComponents = nullptr;
    // By palette position: label, edit, spin edit, …, documentation.
    QList<QAction*> ComponentActions;
    // By alignment code 0 … 6.
    QList<QAction*> AlignmentActions;
    QLabel* stbHint = nullptr;
    QLabel* stbSize = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void FormShown() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void CreateMenus();
    void CreatePalettes();
    void CreatePropertyList();
    void FillLists();
    // Asks whether to save unsaved changes; false only when a wanted save failed.
    bool AskSave();
    QString AccessName(TTemplateAccess aAccess, bool Capital) const;
    IVTEditLinkPtr CreateEditor(PVirtualNode Node, int Column);
    void PaintValueCell(QPainter& Canvas, PVirtualNode Node, const QRect& Rect);
    bool TreeMousePress(QMouseEvent* Event);
    void RestoreLayout();
    void SaveLayout();
    QString LayoutSection() const;
    void OpenMenuChosen(TTemplateAccess aAccess, const QString& aName) { OpenTemplate(aAccess, aName, false); }
    void LoadMenuChosen(TTemplateAccess aAccess, const QString& aName) { OpenTemplate(aAccess, aName, true); }
    void DeleteMenuChosen(TTemplateAccess aAccess, const QString& aName) { DeleteTemplate(aAccess, aName); }

    QString FSessionName;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    QString FGroupName;
    QString FTemplateName;
    TTemplateAccess FTemplateAccess = tacPrivate;
    bool FPastedAccess = false;
    QStringList FFieldNames;
    QStringList FLinkCodeNames;
    QStringList FLinkFieldCodes;
    QStringList FLinkFieldNames;
    QStringList FDocFieldNames;
    IidaDataSourcePtr FDataSource;
    TcrMaskWizard* FMaskWizard = nullptr;
    TmwComponentType FComponentType = mwctNone;
    bool FPermanentInsert = false;
    bool FCellPainting = false;
    bool FRebuilding = false;
    bool FShown = false;
    bool FClosing = false;
    QMetaObject::Connection FEditorGone;
};
