#pragma once
// TfrmPresetCreate: "Nastavení přednastavené tvorby", the editor of preset
// creation templates (PresetItems.h). On the left the tree of groups,
// modes and separators; on the right the caption, kind, level and creation
// type of the focused item and the graphic attributes frame over the
// focused mode's object. The template menu, the question on unsaved changes
// and the rights are the settings-template dialog's.
//
// The tree keeps one TPresetItem per node; a group's children are the
// node's children (the item's own list stays empty). Selections are limited
// to siblings; nodes are dragged within the tree. The levels offered are the
// working file's levels whose application record permits preset creation,
// the kinds those the layer configuration enables for the mode's level.
// Main thread only.
#include "kernel/attributes/PresetItems.h"
#include "kernel/base/IniFile.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/forms/TemplateDlg.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class QToolButton;
class TcrTreeView;
class TGrfAttributesFrame;

class TfrmPresetCreate : public TTemplateDlg
{
    Q_OBJECT

public:
    explicit TfrmPresetCreate(QWidget* Owner = nullptr);
    ~TfrmPresetCreate() override;

    // Runs the editor on Template; true with the template chosen or saved.
    static bool Execute(TTemplateCfg& Template);
    // Called once the dialog is shown, in place of a person (tests).
    static std::function<void(TfrmPresetCreate&)> OnShownForTest;
    // The icon file to load and the folder to save icons to; false when
    // the user cancelled. Tests answer here.
    static std::function<bool(QString&)> ChooseIconFile;
    static std::function<bool(QString&)> ChooseIconFolder;

    TcrTreeView* trvPresetCreate = nullptr;
    QLineEdit* edtCaption = nullptr;
    QComboBox* cmbGrfKind = nullptr;
    QComboBox* cmbGrfLevel = nullptr;
    QRadioButton* rbtGrfCreate = nullptr;
    QRadioButton* rbtCreateByStn = nullptr;
    TGrfAttributesFrame* GrfAttributesFrame = nullptr;
    QLabel* stbPresetCreate = nullptr;
    QToolBar* tlbTools = nullptr;
    QMenu* mniTools = nullptr;
    QAction* mniAdd = nullptr;
    QAction* mniAddMode = nullptr;
    QAction* mniAddSeparator = nullptr;
    QAction* mniAddFolder = nullptr;
    QAction* mniDelete = nullptr;
    QAction* mniLoadIcon = nullptr;
    QAction* mniDeleteIcon = nullptr;
    QAction* mniSaveIcons = nullptr;
    QAction* mniCopy = nullptr;
    QAction* mniPaste = nullptr;

    void LoadTemplateData(const QString& Data) override;
    void GetTemplateData(QString& Data) override;
    void UpdateCaption() override;
    void UpdateTemplateMenu() override;

    // The item of a node; null for none.
    TPresetItemPtr Item(PVirtualNode Node) const;
    // The tree below Node (the root when null) as items with their children.
    TPresetItems Items(PVirtualNode Node = nullptr) const;
    // The number of mode items in the whole tree.
    int ModeCount() const;
    uint8_t ActiveKind() const { return FActiveKind; }
    uint16_t ActiveLevel() const { return FActiveLevel; }

    void mniAddClick();
    void mniDeleteClick();
    void mniLoadIconClick();
    void mniDeleteIconClick();
    void mniSaveIconsClick();
    void mniCopyClick();
    void mniPasteClick();
    void cmbGrfKindChange();
    void cmbGrfLevelChange();
    void rbtCreateTypeClick(int Tag);
    // Focuses Node and makes it the only selected one.
    void FocusNode(PVirtualNode Node);
    // Whether a drop onto Target is accepted and the drop itself.
    bool DropAllowed(PVirtualNode Target) const;
    void DropSelection(PVirtualNode Target, TDropMode Mode);

protected:
    void FormShow() override;
    bool FormCloseQuery(int& r) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    PVirtualNode AddItem(PVirtualNode Parent, const TPresetItemPtr& Item, PVirtualNode After);
    // Where new nodes go relative to the focused node: the parent and the
    // node after which (null: last child); expands a focused group.
    void InsertPlace(PVirtualNode& Parent, PVirtualNode& After);
    void FocusChanged(PVirtualNode Node);
    // The frame's attributes into the object of the node it shows.
    void StoreFrame();
    void FillKinds(uint16_t Level);
    TPresetCreateType CreateTypeFor(uint16_t Level) const;
    void SetCreateType(TPresetCreateType Type);
    void Changed();
    // The focused node's caption becomes Text.
    void CaptionChanged(const QString& Text);

    uint8_t FActiveKind = 2;
    uint16_t FActiveLevel = 0;
    PVirtualNode FFrameNode = nullptr;
    bool FFilling = false;
    // The tree's layout as the placement held it, until the data are in.
    std::unique_ptr<TMemIniFile> FLayout;
    QString FLayoutSection;
};
