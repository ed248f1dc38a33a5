#pragma once
// What the connect tool bars of the point layers (the address points, the
// lighting devices) share: the button that starts the application's
// connection command, the select action that is the bar's list button too,
// and the kernel's clear, accept and cancel commands at the bar's end, all
// read from the running mode; the bar hidden while the application offers
// no such connection. Each bar gives its captions, hints and images, its
// own controls and what it shows of the mode's target. Kept in the header:
// only the point layers, which bring in the modes, include it.
// Main thread only.
#include "kernel/base/MapInterface.h"
#include "kernel/layers/ConnectModeParts.h"
#include "kernel/modes/EditToolBars.h"

#include <QAction>
#include <QToolBar>

class TPointConnectBar : public TConnectModeBar
{
public:
    QAction* LapMnu = nullptr;
    QAction* ClearBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;

    void Activate() override
    {
        TConnectModeBar::Activate();
        FConnect = BindAppAction(FConnectBtn, DbActionName(FAction), FConnectCaption, FConnectHint);
        FCommands.Bind();
        SetItemHint(AcceptBtn, FAccept.Hint);
        SetItemHint(CancelBtn, FCancel.Hint);
        SetItemHint(ClearBtn, FClear.Hint);
    }

    void UpdateControls() override
    {
        TConnectModeBar::UpdateControls();
        QToolBar* bar = ToolBar();
        bar->setUpdatesEnabled(false);
        HideUnlessOffered(FAction);
        const bool active = ModeOnTop(FModeType);
        FCommands.Enable(active);
        FollowConnect(FConnectBtn);
        const bool editing = active && !IsAppState(asProcess);
        LapMnu->setEnabled(editing);
        ShowMode(editing);
        bar->setUpdatesEnabled(true);
    }

protected:
    struct TItemText
    {
        QString Caption;
        QString Hint;
        int Image;
    };

    TPointConnectBar(QWidget* Owner, const QString& Caption, int Image, TOperatingModeType Mode, TDBAction Action)
        : TConnectModeBar(Owner, Caption, Image, Mode), FModeType(Mode), FAction(Action)
    {
    }

    // Button starts the application's connection command, Caption and Hint
    // its texts once bound.
    void MakeConnectButton(QAction* Button, const QString& Caption, const QString& Hint)
    {
        FConnectBtn = Button;
        FConnectCaption = Caption;
        FConnectHint = Hint;
        TriggersConnect(Button);
    }
    // The clear, accept (Return) and cancel items; the kernel's commands do
    // the work: clear the mode, accept it, end it.
    void MakeModeItems(const TItemText& Clear, const TItemText& Accept, const TItemText& Cancel)
    {
        FClear = Clear;
        FAccept = Accept;
        FCancel = Cancel;
        ClearBtn = NewItem(this, "ClearBtn", Clear.Caption, Clear.Hint, Clear.Image);
        AcceptBtn = NewItem(this, "AcceptBtn", Accept.Caption, Accept.Hint, Accept.Image);
        AcceptBtn->setShortcut(QKeySequence(Qt::Key_Return));
        AcceptBtn->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        CancelBtn = NewItem(this, "CancelBtn", Cancel.Caption, Cancel.Hint, Cancel.Image);
        FCommands.Connect(this, ClearBtn, AcceptBtn, CancelBtn);
    }
    // The bar's end: the list button (the select action itself), clear, and
    // after a separator accept and cancel.
    void AddModeItems(QAction* Select)
    {
        QToolBar* bar = ToolBar();
        bar->addSeparator()->setObjectName(QStringLiteral("TBXSeparatorItem2"));
        LapMnu = Select;
        bar->addAction(LapMnu);
        bar->addAction(ClearBtn);
        bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem3"));
        bar->addAction(AcceptBtn);
        bar->addAction(CancelBtn);
    }
    // The running mode's target, the bar's controls enabled when Editing.
    virtual void ShowMode(bool Editing) = 0;

private:
    TOperatingModeType FModeType;
    TDBAction FAction;
    QAction* FConnectBtn = nullptr;
    QString FConnectCaption;
    QString FConnectHint;
    TItemText FClear, FAccept, FCancel;
    TModeCommandItems FCommands;
};
