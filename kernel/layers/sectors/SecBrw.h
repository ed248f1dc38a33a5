#pragma once
// What users meet of the areas of influence: the list of the areas
// (TSecBrw), with the commands to edit an area's outline, rename it and
// delete it; the identification frame of an identified area
// (TSecIdentFrame); and the two commands of the tools menu
// (TLayerSecActions). All three reach the layer through the layer manager's
// accessor of the areas of influence. Main thread only.
#include "kernel/base/services/RightsMgr.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/admin/LayerAdmin.h"

class QAction;
class QToolBar;

class TSecBrw : public TBrowserDlg
{
    Q_OBJECT
public:
    explicit TSecBrw(QWidget* Owner = nullptr);

    static inline const QString BrowserName = QStringLiteral("SEC");
    // The list of the areas; Edit allows the editing commands.
    static void Execute(bool Edit);
    // The list for choosing one area, preset to Rec's number; true with the
    // choice in Rec when confirmed.
    static bool Select(TCodeFileRec& Rec);

    QAction* EditBtn = nullptr;
    QAction* RenameBtn = nullptr;
    QAction* DeleteBtn = nullptr;
    bool FEdit = false;

    void EditBtnClick();
    void RenameBtnClick();
    void DeleteBtnClick();
    // The buttons: shown outside the selection mode, enabled with FEdit and a row.
    void UpdateControls() override;

private:
    // The selected row's number and name; false without a row.
    bool Selected(int32_t& Number, QString& Name);
    void Reread();
};

class TSecIdentFrame : public TAdminIdentFrame
{
    Q_OBJECT
public:
    explicit TSecIdentFrame(QWidget* Owner = nullptr);
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    void mniEditClick();
    void mniRenameClick();

    std::shared_ptr<IObjArea> Obj;
    QToolBar* ToolBar = nullptr;
    QAction* mniRename = nullptr;
    QAction* mniEdit = nullptr;

private:
    TRightCache FRight;
};

class TLayerSecActions : public TMapActionModule
{
    Q_OBJECT
public:
    explicit TLayerSecActions(QObject* Owner = nullptr);

    static inline const QString ModuleName = QStringLiteral("LayerSecActions");
    // The submenu of the tools menu.
    static inline const QString MenuName = QStringLiteral("Ref");

    void Activate() override;
    void UpdateActions() override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void RegisterRights(const IRightsRegPtr& Rights) override;

    QAction* A_RegBrw = nullptr;
    QAction* A_RegAdd = nullptr;
};

// Registers the frame and the action module by their class names.
void RegisterSecGuiClasses();
