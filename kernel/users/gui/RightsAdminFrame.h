#pragma once
// The rights page of the system administration dialog: the tree of every
// registered right on the left, the users and groups holding the focused
// right or section on the right. Rights are granted to further users and
// groups and withdrawn from chosen holders, right sets are exchanged as
// rights files (".rgt"), and the automatic grant of newly registered rights
// is switched here.
//
// Main thread only.
#include "kernel/base/DynArrays.h"
#include "kernel/users/RightsFile.h"
#include "kernel/users/gui/AdminFrame.h"

#include <QString>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QSplitter;
class QToolBar;
class QWidget;
class TJustifFrame;
class TRightsFrame;
class TRightsMgr;
class TRightsNodeData;
struct TVirtualNode;

class TRightsAdminFrame : public TAdminFrame
{
    Q_OBJECT

public:
    explicit TRightsAdminFrame(QWidget* Owner = nullptr);
    ~TRightsAdminFrame() override;

    QString Caption() const override;
    QString StatusText() const override;
    void Update() override;
    bool Activate() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // Add needs a selected right or section, remove a selected holder.
    void UpdateButtons();
    // The holders of the tree's focused node into the justification list.
    void FocusedNodeChanged();
    void sbtAddClick();
    void sbtRemoveClick();
    // Sets every right under Node to held (Grant) or not held in the stored
    // sets of the users and groups, all in one transaction; a user or group
    // without a stored set gets one. False, with an error shown naming the
    // right and the user or group whose set failed, leaves every set as it
    // was.
    bool GrantRight(TRightsNodeData* Node, const TCardinalDynArray& Users, const TCardinalDynArray& Groups);
    bool RevokeRight(TRightsNodeData* Node, const TCardinalDynArray& Users, const TCardinalDynArray& Groups);
    void actExportRightsExecute();
    void actImportRightsExecute();
    void actCfgExecute();

    // The file a user's login or a group's name is exported to, inside no
    // other folder than the one it is put in.
    static QString RightsFileName(const QString& Name);
    // Asks for the folder an export of several files goes to; empty when
    // cancelled. Tests answer it.
    static std::function<QString(QWidget* Parent, const QString& Caption)> SelectFolder;

    QLabel* lblRights = nullptr;
    TRightsFrame* RightsFrame = nullptr;
    QSplitter* grcRightsSplitter = nullptr;
    QWidget* pnlSplitter = nullptr;
    QWidget* pnlJustification = nullptr;
    QLabel* lblJustification = nullptr;
    TJustifFrame* JustifFrame = nullptr;
    QPushButton* sbtAdd = nullptr;
    QPushButton* sbtRemove = nullptr;
    QToolBar* tlbTools = nullptr;
    QAction* actExportRights = nullptr;
    QAction* actImportRights = nullptr;
    QAction* actCfg = nullptr;

private:
    // The optional question, then the grant or withdrawal for Holders.
    void AskAndChange(TRightsNodeData* Node, const TJustificationArray& Holders, bool Grant);
    bool ChangeRight(TRightsNodeData* Node, const TCardinalDynArray& Users, const TCardinalDynArray& Groups,
                     bool Grant);
    TRightsNodeData* FocusedData() const;
    // The width constraints that keep both sides of the splitter usable.
    void SplitterMoved();
    int RightsFrameWidth() const;
    void SetRightsFrameWidth(int Width);
    // Widens the tree's side towards the width at which its names are whole,
    // as far as the holders' list beside it leaves room; never narrows what
    // the user chose.
    void FitTreeSide();

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    TRightsMgr* FRights = nullptr;
};
