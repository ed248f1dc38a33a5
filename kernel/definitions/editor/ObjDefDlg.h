#pragma once
// TObjDefDlg: the modal editor of one point symbol (kind 134), user line
// (135) or user hatch (136) of a graphic file's definitions table. The user
// draws the definition out of ordinary graphic objects with the program's
// own modes: while the dialog exists the registry's GUI service, mode
// dispatcher and snapping service are the editor's own (ObjDefGUI.h), and a
// guard puts the application's back however the dialog ends, an exception
// included. On OK the objects are checked against the definition's frame
// (shifted or the frame enlarged on request), the definition is written
// into its table and the graphic-file cache is told.
//
// Only the definitions dialog opens the editor, by class name. One editor
// exists at a time; ActiveObjDefDlg points to it from its creation to its
// destruction. Main thread only.
#include "kernel/base/MapServices.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QList>
#include <QString>
#include <memory>

class IMapCanvas;
class QAction;
class QLabel;
class QMainWindow;
class QPushButton;
class QStatusBar;
class TMyMapGUI;
class TMyMapWindow;

// The drawing panel: its painting shows the editor window's picture, its
// size is the window's client size.
class TMyPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TMyPanel(QWidget* Parent);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
};

class TObjDefDlg : public TxForm
{
    Q_OBJECT

public:
    // Opens the editor on definition Number of Kind in the table, a new
    // definition when the table has none; Name, when not empty, becomes its
    // name. True only when the user confirmed and the definition was stored.
    static bool Execute(const QString& DatabaseName, const QString& TableName, const QString& Password,
                        uint8_t Kind, int32_t Number, const QString& Name);
    // Makes the editor reachable by its class name "TObjDefDlg" (parameters
    // DatabaseName, TableName, Password, DefKind, DefNumber, DefName).
    static void Register();

    // The services are replaced here and come back with the destructor.
    TObjDefDlg(uint8_t DefKind, const QString& DatabaseName, const QString& TableName, const QString& Password);
    ~TObjDefDlg() override;

    // ---- what the editor's tools read ----
    IObjDefPtr Obj() const { return FObj; }
    IObjPointDefPtr PointObj() const { return std::dynamic_pointer_cast<IObjPointDef>(FObj); }
    IObjLineDefPtr LineObj() const { return std::dynamic_pointer_cast<IObjLineDef>(FObj); }
    IObjHatchDefPtr HatchObj() const { return std::dynamic_pointer_cast<IObjHatchDef>(FObj); }
    uint8_t DefKind() const { return FDefKind; }
    // The index of the one selected object; -1 unless exactly one is selected.
    int OneSelectIndex() const { return FSelect.size() == 1 ? FSelect.first() : -1; }
    QList<int> GetSelected() const { return FSelect; }
    void SetSelected(const QList<int>& Value);
    const QString& DatabaseName() const { return FDatabaseName; }
    const QString& TableName() const { return FTableName; }
    const QString& Password() const { return FPassword; }
    TMyMapGUI& Gui() const { return *FGui; }
    TMyMapWindow& Window() const;
    const TGrfDrawCfg& DrawCfg() const { return FDrawCfg; }

    // Gives the definition to edit (the one read, or a new one) and keeps a
    // copy to compare with on close.
    void SetObj(const IObjDefPtr& Value);
    // Draws the definition's objects (those a running mode holds left out).
    void DrawDefinition(IMapCanvas& Canvas);
    // The indices of the objects whose extent touches the rectangle P1..P2,
    // the topmost (last drawn) first.
    QList<int> FindObjects(const TMapCoordF& P1, const TMapCoordF& P2) const;
    // Shows the definition's frame and objects in the window.
    void ZoomToDefinition();
    // The panel's new size reaches the window: the whole definition stays
    // fitted until the view first changes.
    void PanelResized();
    // A transient message in the status bar's first panel.
    void ShowMessage(const QString& Text);
    // The hint of the control under the pointer, or the running mode's.
    void DisplayHint(const QString& Hint = QString());
    QString StatusText(int Panel) const;

    // The OK checks; true when the dialog may close with the definition
    // stored. A declined question or a failed write keeps it open.
    bool OkBtnClick();
    // Whether the edited definition differs from the one opened.
    bool Changed() const;

    QMainWindow* MainWin() const { return FMainWin; }
    TMyPanel* PaintPnl = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // ---- actions of the dialog ----
    QObject* TBActions = nullptr;
    QAction* A_BringFront = nullptr;
    QAction* A_BringUp = nullptr;
    QAction* A_BringDown = nullptr;
    QAction* A_BringBottom = nullptr;
    QAction* A_GridSize = nullptr;
    QAction* A_GridUse = nullptr;
    QAction* A_GridShow = nullptr;
    QAction* A_ScaleShow = nullptr;
    QAction* A_LabelShow = nullptr;
    QAction* A_Parameters = nullptr;
    QAction* A_SelectNext = nullptr;
    QAction* A_SelectPrev = nullptr;
    QAction* A_Dimensions = nullptr;
    QAction* actEditGrfAttr = nullptr;
    QAction* A_Dummy = nullptr;
    QAction* A_Resize = nullptr;
    QAction* A_Rotate90 = nullptr;
    QAction* A_Rotate180 = nullptr;
    QAction* A_Rotate270 = nullptr;
    QAction* A_FlipHorizontal = nullptr;
    QAction* A_FlipVertical = nullptr;

    double GridSize = 0.1;

    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    bool event(QEvent* Event) override;
    // Every way of closing but OK asks whether to keep the changes.
    void done(int Result) override;

private:
    // Puts the application's GUI, dispatcher and snapping service back when
    // it goes, on every path out of the dialog.
    class TServicesGuard
    {
    public:
        TServicesGuard();
        ~TServicesGuard();
        TServicesGuard(const TServicesGuard&) = delete;
        TServicesGuard& operator=(const TServicesGuard&) = delete;

    private:
        IMapGUIPtr FOldGUI;
        IMapOMDPtr FOldOMD;
        ISnapMgrPtr FOldSnap;
    };

    void CreateActions();
    void RegisterModes();
    void RegisterTools();
    void FormShow();
    void FormHide();
    // Objects marked as ordinary graphic objects for the editing, or as
    // members of the definition.
    void MarkObjects(TGrfDefinition Mark);
    // The extent of object Index as the checks take it, rounded to
    // millimetres: an instant line object is its origin point.
    TMapRectF CheckRect(int Index) const;
    // The frame an object of Index is expected to lie in.
    TMapRectF Frame(int Index) const;
    bool NegativeStage();
    bool ExtentStage();
    void UnfilledStage();
    // A declined stage: the offending objects stay selected.
    void Decline();
    bool Write();
    // The member mark of the definition kind's objects.
    TGrfDefinition MemberMark() const;
    QString FormSection() const;
    // The window's projection shows the frame and the objects; false
    // without a definition.
    bool FitView();

    // Declared first: it goes last, after everything that used the services.
    std::unique_ptr<TServicesGuard> FServices;
    uint8_t FDefKind;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    IObjDefPtr FObj;
    IObjDefPtr FOldObj;
    TGrfDrawCfg FDrawCfg;
    QList<int> FSelect;
    QList<int> FJustEdited;
    QString FMsgText;
    std::shared_ptr<TMyMapGUI> FGui;
    QMainWindow* FMainWin = nullptr;
    QStatusBar* FStatus = nullptr;
    QLabel* FStatusPanels[3] = {};
    bool FShown = false;
    bool FClosing = false;
};

// The open editor; null when none is.
extern TObjDefDlg* ActiveObjDefDlg;
