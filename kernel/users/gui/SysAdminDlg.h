#pragma once
// The system administration dialog, "Administrace systému": one page per
// registered administration frame. It shows one frame at a time, feeds the
// status bar from it, has the others reread their data once one of them
// changed something, keeps every frame's view state in the user's
// configuration, and after any change asks the kernel to refresh the
// configuration of the user interface.
//
// The dialog asks no right itself: its command checks the administrator.
#include "kernel/users/gui/AdminFrame.h"

#include <QList>

class QPushButton;
class QTimer;
class TcrPageControl;
class TcrStatusBar;

class TfrmSysAdmin : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmSysAdmin(QWidget* Owner = nullptr);
    ~TfrmSysAdmin() override;

    // Runs the dialog modally and frees it; an error of ours is shown.
    static void Execute();
    // The registered class at Index; none (and a line in the log) beyond the
    // last one.
    static TAdminFrameClass GetAdminFrameClass(int Index);
    static int AdminFrameClassCount();

    TcrPageControl* tbcAdminFrames = nullptr;
    TcrStatusBar* stbSysAdmin = nullptr;
    QPushButton* sbtClose = nullptr;
    QTimer* tmrUpdateStausBar = nullptr;
    // Entry i is the frame of page i; the pages own the frames.
    QList<TAdminFrame*> AdminFrames;

    // A frame reported a change while the dialog was open.
    bool ChangedAny() const { return FChanged; }
    // The frame of the active page; null without pages.
    TAdminFrame* ActiveFrame() const;
    // What the status bar shows.
    QString StatusBarText() const;
    // Makes the page at Index the shown one as the user's click on its tab
    // does.
    void ChangePage(int Index);

    // The configuration section of the dialog; the frames add "\" and their
    // class name.
    static const QString PlacementSection;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void resizeEvent(QResizeEvent* e) override;
    void FormShown() override;

private:
    void BuildPages();
    void UpdateConstraints();
    void RestorePlacement();
    void SavePlacement();
    void ShowFrame(int Index);
    void UpdateStatusBar();
    void PageChanging(int NewIndex, bool& AllowChange);

    bool FChanged = false;
    bool FShowing = false;
    bool FBuilt = false;
    bool FInConstraints = false;
};
