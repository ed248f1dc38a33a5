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
#include "kernel/base/DbActions.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/TimerEx.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class IMapCanvas;
class IMapObjects;
class QAction;
class QLabel;
class QMainWindow;
class QPushButton;
class QStatusBar;
class QTimer;
class IOMEdit;
class IOperatingMode;
class TTransformation;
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
    // Presses, moves, releases and the wheel go to the editor.
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    // Touchpads send parts of a notch: they are summed to whole notches.
    int FWheelDelta = 0;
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
    // Whether Index is selected; selecting adds it at the end of the order
    // of selection, unselecting removes it.
    bool GetSelected(int Index) const { return FSelect.contains(Index); }
    void SetSelected(int Index, bool Value);
    // Indices that a running mode shows on its own.
    const QList<int>& JustEdited() const { return FJustEdited; }

    // ---- the undo memory: whole copies of the definition ----
    // The memory keeps this many states; the oldest go first.
    static constexpr int MemoryLimit = 200;
    void StartMemory();
    // Records the state after a change named Caption, then redraws and lets
    // the tools follow.
    void Memory(const QString& Caption);
    bool CanUndo() const { return FMemoryIndex > 0; }
    bool CanRedo() const { return FMemoryIndex < int(FMemory.size()) - 1; }
    void Undo();
    void Redo();
    // What Undo reverts and what Redo repeats; empty when not possible.
    QString UndoCaption() const;
    QString RedoCaption() const;
    int MemoryCount() const { return int(FMemory.size()); }
    int MemoryIndex() const { return FMemoryIndex; }

    // ---- object actions ----
    // Whether the action may start now; LogText says why not.
    bool AcceptAction(TDBAction Action, QString& LogText) const;
    void ExecuteAction(TDBAction Action);
    // The kind a new object is created as: a point is created as a line.
    static int GetActiveKind();
    static void SetActiveKind(int Kind);
    // The finishing calls of the modes the actions start.
    void GrfCreateDone(bool Ok, const IGrfObjectPtr& Obj);
    void GrfEditDone(bool Ok, const IGrfObjectPtr& Obj);
    void GrfTransformationDone(bool Ok, const TTransformation& Tran);
    void GrfDuplicationDone(bool Ok, const TTransformation& Tran);
    // The attribute transfer: a pick keeps the object's attributes as the
    // creation attributes of its kind, a drop gives an object the style
    // and display attributes kept for the last picked kind.
    void DropperPick(int Index);
    void DropperDrop(int Index);
    // The section of the creation attributes: of all kinds (Kind 0), or of
    // one kind.
    QString CreationAttribsSection(int Kind = 0) const;
    // The common extent of the selected objects upright in the window.
    TMapRectF SelectedRect() const;
    // The common extent of those objects at rotation Angle.
    TMapRectF ObjectsRect(const QList<int>& Indices, float Angle) const;

    // ---- the clipboard ----
    // Copies of the selected objects in their order, each with what only
    // lines (period, shift, instant) or hatches (axes) keep per object as
    // application data.
    void CopySelected(IMapObjects& ClipBoard) const;
    // The selected objects go; one step named Caption.
    void DeleteSelected(const QString& Caption);
    // Hands the clipboard's objects that may live in this definition to the
    // transformation mode; they are added when the user confirms their
    // place. False (with a warning when nothing fits) when none is placed.
    bool PasteObjects(const std::shared_ptr<IMapObjects>& ClipBoard);
    void PasteDone(bool Ok, const TTransformation& Tran, const IMapObjects& Objects);

    // ---- operations on the order, the selection and the whole definition ----
    void BringFront();
    void BringUp();
    void BringDown();
    void BringBottom();
    void SelectNext();
    void SelectPrev();
    // Whole-definition operations (0 resize with the factors asked for,
    // then the rotations and mirrors); each records its change.
    void ResizeDefinition();
    void TransformDefinition(QAction* Action);
    void EditDimensions();
    void EditGridSize();
    // The graphic attributes of the selected objects (of all when none is
    // selected) in the attributes dialog; a confirmed run is one step.
    void EditGrfAttributes();
    // The placement of a line definition's section the line tool bar shows.
    TLineObjPlacement LinePlacement() const { return FLinePlacement; }
    void SetLinePlacement(TLineObjPlacement Value);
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
    // The edited definition in use, in its unsaved state, over Canvas's
    // view: a point symbol centred on the origin, a user line along a
    // sample line, a user hatch in a sample area (zooms along the
    // definition's Y and X), with the sample's vertices marked when asked.
    void Preview(IMapCanvas& Canvas, bool ShowVertices, double YZoom, double XZoom, TLineLayout LineLayout,
                 float AreaAngle);
    // The indices of the objects drawn at P1 (when P2 lies within 3 pixels)
    // or across the rectangle P1..P2, the topmost (last drawn) first.
    QList<int> FindObjects(const IMapProjection& Projection, const TMapCoordF& P1, const TMapCoordF& P2) const;
    QList<int> FindObjects(const TMapCoordF& P1, const TMapCoordF& P2) const;
    // The objects whose drawing touches Rect on a canvas over a picture.
    QList<int> HitTestObjects(IMapCanvas& Canvas, const TMapRectF& Rect) const;

    // ---- pointer input in panel pixels ----
    void PaintMouseDown(const QPointF& Pos, Qt::MouseButton Button, const TShiftState& Shift, bool Double);
    void PaintMouseMove(const QPointF& Pos, const TShiftState& Shift);
    void PaintMouseUp(const QPointF& Pos, Qt::MouseButton Button, const TShiftState& Shift);
    // One wheel notch at Pos: away from the user (Up false) or towards.
    void MouseWheel(const QPointF& Pos, bool Up);
    // Applies a gesture a second after its last step; run every 30 ms.
    void OnWheelTimer();
    bool WheelPending() const { return FWheel; }
    int WheelCount() const { return FWheelCount; }
    // Shows the definition's frame and objects in the window.
    void ZoomToDefinition();
    // The panel's new size reaches the window: the whole definition stays
    // fitted until the view first changes.
    void PanelResized();
    // A transient message in the status bar's first panel for a second.
    void ShowMessage(const QString& Text);
    void MsgTimerTimer();
    // The hint of the control under the pointer, or the running mode's;
    // a step of the view memory ("%VIEWTO:n") is named by its view, a log
    // text ("%LOGTEXT:") shows only what follows its last backslash.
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
    void ConnectActions();
    // Index alone is selected; the window redraws.
    void SelectOnly(int Index);
    // Starts Mode for Action; the running edit mode, or null when it did
    // not start.
    IOMEdit* StartEditMode(TOperatingModeType Mode, TDBAction Action, std::shared_ptr<IOperatingMode>& Running);
    // Writes the grid, the switches and the active kind into the form's storage.
    void StoreSettings();
    // Records a change; Objects: the object list changed too.
    void Record(const QString& Caption, bool Objects);
    void GrfCreate();
    void GrfEdit();
    void GrfDropper();
    void GrfTransformation(bool Duplicate);
    // The edit mode of an object kind; omNone for a kind without one.
    static TOperatingModeType EditModeOf(int Kind);
    // Whether object Index belongs to the line section shown.
    bool ShownPlacement(int Index) const;
    // Redraws and lets the tools follow a change (the object list too when
    // Objects).
    void AfterChange(bool Objects);
    // The line and hatch tool bars show the selected object; the tools
    // refresh on the next idle update.
    void SelectionChanged();
    void DrawFrame(IMapCanvas& Canvas);
    void DrawGrid(IMapCanvas& Canvas);
    void DrawScaleBar(IMapCanvas& Canvas);
    void SetPanel(int Panel, const QString& Text, int MinWidth = 0);
    TMapCoordF ToMap(const QPointF& Pos) const;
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
    // While the view is still the whole definition's first view, fits it
    // again to the frame and the objects (a new panel size, new
    // dimensions); false once the user has moved it.
    bool KeepWholeViewFitted();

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
    struct TMemoryItem
    {
        IObjDefPtr Obj;
        QString Caption;
    };
    std::vector<TMemoryItem> FMemory;
    int FMemoryIndex = 0;
    TLineObjPlacement FLinePlacement = lopNormal;
    int FActiveKind = 1;
    TMapCoordF FClickCoord;
    bool FClickDown = false;
    bool FWheel = false;
    int FWheelCount = 0;
    TMapCoordF FWheelMove;
    TMapCoordF FWheelDown;
    qint64 FWheelTime = 0;
    std::unique_ptr<TTimerEx> FWheelTimer;
    QTimer* MsgTimer = nullptr;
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
