#pragma once
// TfrmPrintWizard: the designer of the program's own report templates, the
// templates with which the print-area mode prints the map. A settings-template
// dialog of mode tmPrintReport: the inherited menu "Šablona" opens, saves,
// deletes, imports and exports templates, and the wizard is the editor of one
// template. Around the design sheet (TcrWizardReport) it gives the component
// palette, the alignment palette, the property tree with the list of
// components, the clipboard, the grid, the template's page properties and
// keyboard moves of the selection. Main thread only.
#include "kernel/base/TemplateIntf.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/print/WizardReport.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QMainWindow;
class QMenu;
class QMouseEvent;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;
class TcrStatusBar;
class TcrTreeView;
class TMemIniFile;
class IcrVTEditorLink;

class TfrmPrintWizard : public TTemplateDlg
{
    Q_OBJECT

public:
    explicit TfrmPrintWizard(QWidget* Owner = nullptr);
    ~TfrmPrintWizard() override;

    // Edits Template modally; true when confirmed, with the access, name and
    // XML data of the edited template in Template. Errors are shown and
    // give false.
    static bool Execute(const QString& TemplateGroup, TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
                        const TGetComponentNamesEvent& GetComponentNames,
                        const TReportComponentDrawEvent& ComponentDraw);
    // The default template (one drawing area filling the sheet) without
    // showing anything; none after an error, which is shown.
    static IXmlDocumentPtr CreateTemplate(const TGetComponentNamesEvent& GetComponentNames);
    // Edits Template modally in TemplateMode, offering ExtraFieldNames
    // (name=caption) after the data source's fields; as Execute otherwise.
    bool Run(TTemplateMode TemplateMode, const QString& TemplateGroup, TTemplateCfg& Template,
             const IidaDataSourcePtr& DataSource, const TGetComponentNamesEvent& GetComponentNames,
             const TReportComponentDrawEvent& ComponentDraw, const QStringList& ExtraFieldNames = {});
    // Runs once the wizard is on screen (tests drive it here).
    static std::function<void(TfrmPrintWizard&)> OnShownForTest;

    // The report's grid step for a number of millimetres at the screen's
    // resolution, halves to even.
    static uint16_t GridMmToPixels(int Mm);
    static int GridPixelsToMm(uint16_t Pixels);

    void LoadTemplateData(const QString& Data) override;
    void GetTemplateData(QString& Data) override;
    void UpdateCaption() override;
    void UpdateTemplateMenu() override;

    TcrWizardReport* Report() const { return FReport; }
    const QStringList& FieldNames() const { return FFieldNames; }
    const QStringList& CanvasNames() const { return FCanvasNames; }
    TrComponentType ComponentType() const { return FComponentType; }
    bool PermanentInsert() const { return FPermanentInsert; }
    // Checks the palette item of Type (rctNone: selection); Permanent as a
    // press with Shift.
    void ChoosePaletteItem(TrComponentType Type, bool Permanent);

    // --- property tree ---
    // Fills the component list and the tree from the report's selection.
    void RebuildPropertyTree();
    // The value column's text of a property node, and its unit.
    QString ValueText(PVirtualNode Node) const;
    static QString UnitText(TPropertyKind Kind);
    // The property node of a kind (a font-style bit: Bit 0 to 3); null when
    // the tree has none.
    PVirtualNode FindPropertyNode(TPropertyKind Kind, int Bit = -1);
    // The group node of a group number; null when none.
    PVirtualNode FindGroupNode(int Group);
    // Applies a value accepted for a node to every selected component.
    void ApplyNodeValue(PVirtualNode Node, const QVariant& Value);
    // A press of the pointer on a node's value: Booleans and font-style bits
    // toggle at once.
    void ToggleNodeValue(PVirtualNode Node);
    // The node names used for the saved body layout.
    QString NodeName(PVirtualNode Node) const;
    // The editor kind of a node (etEdit … etComboEdit); -1 for none (group
    // nodes, Booleans).
    int EditorKind(PVirtualNode Node) const;

    // --- widgets ---
    QMainWindow* pnlDesigner = nullptr;
    QScrollArea* sbxReport = nullptr;
    QWidget* pnlSheet = nullptr;
    TcrStatusBar* stbPrintWizard = nullptr;
    QToolBar* tlbComponentPalette = nullptr;
    QToolBar* tlbAlignmentPalette = nullptr;
    QDockWidget* tlwPropertyManager = nullptr;
    QComboBox* cbiComponentsList = nullptr;
    TcrTreeView* trvPropertyManager = nullptr;
    QActionGroup* grpComponentPalette = nullptr;
    QAction* actSelectComponents = nullptr;
    // By component type: caption, canvas, system data, picture, database
    // caption, database data.
    QList<QAction*> ComponentActions;
    // By alignment command 0 … 11.
    QList<QAction*> AlignmentActions;
    QMenu* EditMnu = nullptr;
    QAction* CutMnu = nullptr;
    QAction* CopyMnu = nullptr;
    QAction* PasteMnu = nullptr;
    QAction* DeleteMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QMenu* SettingsMnu = nullptr;
    QMenu* ShowMnu = nullptr;
    QMenu* GridMnu = nullptr;
    QAction* GridUseMnu = nullptr;
    QSpinBox* GridSizeEdit = nullptr;
    QAction* AboutMnu = nullptr;
    QAction* PropertiesMnu = nullptr;

    // The menu and palette commands.
    void CutClick();
    void CopyClick();
    void PasteClick();
    void DeleteClick();
    void SelectAllClick();
    void AlignmentClick(int Tag);
    virtual void NewTemplateClick();
    void PropertiesClick();
    void AboutClick();
    void GridUseClick(bool Checked);
    void GridSizeChange(int Mm);
    void UpdateAlignmentPalette();
    void UpdateEditMenu();
    // Places the sheet in the scroll box: centred, at least 20 pixels in.
    void LayoutReport();
    // Restores and saves the grid, the bars and the tree layouts.
    void RestoreSettings();
    void SaveSettings();

protected:
    void FormShow() override;
    void FormShown() override;
    void done(int r) override;
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The data source's field names and the caller's canvas names.
    void FillNames();
    void CreateControls();
    void CreateMenus();
    void CreatePropertyTree();
    void HookPropertyTree();
    bool TreeMousePress(QMouseEvent* Event);
    bool TreeDoubleClick(QMouseEvent* Event);
    void ComponentCreated(TrCustomBranch* Branch, TrCustomComponent* Component);
    void ComponentChanged();
    bool KeyboardMove(QKeyEvent* Key);
    void ComponentsListChosen(int Index);
    IVTEditLinkPtr CreateEditor(PVirtualNode Node, int Column);
    void PaintValueCell(QPainter& Canvas, PVirtualNode Node, const QRect& Rect);
    QString SettingsSection() const;

    TcrWizardReport* FReport = nullptr;
    QStringList FFieldNames;
    QStringList FCanvasNames;
    TGetComponentNamesEvent FOnGetComponentNames;
    TrComponentType FComponentType = rctNone;
    bool FPermanentInsert = false;
    bool FCellPainting = false;
    bool FRebuilding = false;
    // The open editor's farewell; cut before the form's children go, so that
    // it never reaches a form half destroyed.
    QMetaObject::Connection FEditorGone;
    // The tree's body layout while the form is open.
    std::unique_ptr<TMemIniFile> FTreeLayout;
};
