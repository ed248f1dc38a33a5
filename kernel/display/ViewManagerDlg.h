#pragma once
// The dialog of the saved views ("Nastavení uložených pohledů"): the user
// takes views from the open map windows, overwrites, renames, reorders and
// deletes them, chooses which parts each applies and inspects them (the
// preview, the cut-out, the layer display settings and the tools shown; the
// last two may be switched item by item). The list travels as the XML text
// of a settings template (kernel/display/ViewControl.h), so the dialog is a
// template dialog of its own mode. Modal, main thread only.
#include "kernel/base/IniFile.h"
#include "kernel/display/ViewControl.h"
#include "kernel/forms/TemplateDlg.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TcrTreeView;
struct TVirtualNode;

// One "ld-item" of a visibility or tools document as its tree shows it.
struct TViewTreeItem
{
    QString Name;
    QString Tag;
    QString Caption;
    QString Caption2;
    IXmlNodePtr Xml;
    bool HasDraw = false;
    bool Draw = false;
    // Some item below is switched off.
    bool DrawOffBelow = false;
    bool HasIdent = false;
    bool Ident = false;
    bool IdentOffBelow = false;
};

class TViewManagerDlg : public TTemplateDlg
{
    Q_OBJECT

public:
    // The map windows that views are taken from.
    static constexpr int WindowCount = 4;
    // The images of the drawing and the identification switch: on, on with
    // something below off, off.
    static constexpr std::array<int, 3> DrawImages = {17, 195, 21};
    static constexpr std::array<int, 3> IdentImages = {9, 196, 13};

    explicit TViewManagerDlg(QWidget* Owner = nullptr);
    ~TViewManagerDlg() override;

    // Runs the dialog on ViewCfg; true (ViewCfg replaced) when confirmed.
    static bool Execute(TTemplateCfg& ViewCfg);

    void LoadTemplateData(const QString& Data) override;
    void GetTemplateData(QString& Data) override;
    bool TemplateModified() override { return FModified; }
    void SetTemplateModified(bool Value) override { FModified = Value; }
    void UpdateCaption() override;
    void UpdateControls();

    // The commands: a view from map window Window (0 to 3) appended or
    // written over the focused one; the focused one removed.
    void AddView(int Window);
    void OverwriteView(int Window);
    void DeleteView();
    // Drops view Source at Target: above it, below it or onto it.
    void DropView(int Source, int Target, int Mode);

    // The views in list order and the focused one (-1 none).
    QList<TSavedViewPtr> Views() const;
    int FocusedIndex() const;
    void FocusView(int Index);

    // A press on a tree node's first (drawing) or second (identification)
    // switch.
    void DrawClick(TcrTreeView* Tree, TVirtualNode* Node);
    void IdentClick(TcrTreeView* Tree, TVirtualNode* Node);
    static TViewTreeItem* TreeItem(const TcrTreeView* Tree, TVirtualNode* Node);
    // The image of a node's switch; -1 without one.
    static int DrawImage(const TViewTreeItem& Item);
    static int IdentImage(const TViewTreeItem& Item);

    // The layouts of the two trees (expanded and focused nodes by their
    // names), kept in the dialog's placement section: each rebuild of a tree
    // takes the layout the previous view left, and the next run of the
    // dialog finds them again.
    TCustomIniFile& TreeLayouts() { return FTreeLayouts; }
    QString LayoutSection() const;

    TcrTreeView* vstViews = nullptr;
    QLineEdit* CaptionEdit = nullptr;
    std::array<QCheckBox*, 3> UseChecks{};
    QTabWidget* PageControl = nullptr;
    QLabel* PreviewImg = nullptr;
    QLabel* CenterLbl = nullptr;
    QLabel* ScaleLbl = nullptr;
    QLabel* RotationLbl = nullptr;
    TcrTreeView* vstVisibility = nullptr;
    TcrTreeView* vstTools = nullptr;
    QMenu* ViewMnu = nullptr;
    QMenu* AddMnu = nullptr;
    QMenu* OverwriteMnu = nullptr;
    QAction* DeleteMnu = nullptr;
    QToolButton* AddBtn = nullptr;
    QToolButton* OverwriteBtn = nullptr;
    QToolButton* DeleteBtn = nullptr;
    // The items that take window n (Tag n): the menu's, then the buttons'.
    QList<QAction*> WindowItems;

protected:
    // The switches of the trees and the dragging of the views.
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void ShowView();
    void FillTree(TcrTreeView* Tree, const IXmlDocumentPtr& Doc);
    void SetupTree(TcrTreeView* Tree);
    // Keeps the layouts of the trees that hold nodes; lays out a rebuilt
    // tree as its kept layout says (a tree without one stays expanded).
    void SaveTreeLayouts();
    void RestoreTreeLayout(TcrTreeView* Tree);
    void CaptionChange();
    void UseClick(int Tag);
    TSavedViewPtr Focused() const;
    void SetModified();

    bool FFilling = false;
    bool FModified = false;
    int FDragFrom = -1;
    TMemIniFile FTreeLayouts;
};
