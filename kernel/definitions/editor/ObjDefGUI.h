#pragma once
// The definition editor's own GUI world. While the editor dialog is open the
// registry's GUI service is TMyMapGUI: the kernel's tool bars, tool windows,
// action modules and modes that the dialog registers find through it one map
// window (TMyMapWindow, listed alone by TMyMapWindows) whose map is the
// edited definition, and the dialog in place of the main window
// (TMyMapMainForm). Their tool layout is kept per definition kind, apart
// from the main window's "Map" layout.
//
// Every piece reaches the dialog through ActiveObjDefDlg. Operations that
// mean nothing in the editor write "Not implemented <class>.<operation>!" to
// the log as an error and answer empty: they are called by kernel modes in
// the middle of their work, where a modal box would stop the editor. Main
// thread only.
#include "kernel/gui/MapGUI.h"
#include "kernel/base/MapWindowsIntf.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QMainWindow;
class QWidget;
class TObjDefDlg;

// GUI kinds of the editor by the edited definition kind: 1 point symbol
// (134), 2 user line (135), 3 user hatch (136); 0 for anything else.
int ObjDefGuiKind(int DefKind);
// "Map", "PointDef", "LineDef", "HatchDef" by GUI kind 0..3; the
// configuration sections of the GUI and its tools carry this name.
QString GuiKindName(int GuiKind);
// Whether a graphic object of ObjKind may live in the definitions of that
// GUI kind (the editor's paste takes only these).
bool GuiKindAllowsObject(int GuiKind, int ObjKind);

// Writes "Not implemented <Where>!" to the log as an error.
void ObjDefNotImplemented(const QString& Where);

// One remembered view of the editor's window.
struct TObjDefViewRec
{
    QString Caption;
    TMapCoordF Center;
    double Scale = 0;
    float Rotation = 0;
    int IconIndex = 0;
    bool Mark = false;
};

class TMyMapWindow : public IMapWindow
{
public:
    TMyMapWindow();

    // ---- IMapWindow ----
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return FPr; }
    // Draws the definition anew into the picture, shows it and asks the
    // GUI for an idle update; nothing before the first view is set.
    void RedrawMap() override;
    void RedrawModes() override { RedrawMap(); }
    void RedrawSelect() override { RedrawMap(); }
    void Memory(const QString& Caption, int IconIndex, TWindowZoom Zoom) override;
    // The index of the topmost definition object at Coord as the number of
    // the answer's identifier (layer ltGrf); empty when none is there.
    TSnapInfo QuickInfo(const TMapCoordF& Coord, const TLayerArray& Layers) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, bool SetProjection,
                           const TMapRectF* InitRect = nullptr) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg) override;
    void Close() override;
    void StartFlashing(const TFlashContour& Contour, int Count, int Interval) override;

    QString GetCaption() const { return QStringLiteral("editor definic"); }
    // The panel shows the picture again.
    void Refresh();
    // The picture drawn as a view gesture will leave it: zoomed by Zoom and
    // turned by Rotation about the view centre, then moved by Move; the
    // window's own view does not change.
    void StretchRefresh(double Zoom, float Rotation, const TMapCoordF& Move);
    QPoint ClientToScreen(const QPoint& Point) const;
    // The panel's client size reaches the projection.
    void Resize(int Width, int Height);

    // ---- view memory ----
    int PrevCount() const override { return FIndex; }
    int NextCount() const override { return int(FMemory.size()) - FIndex - 1; }
    QString ViewCaption(int Index) const override;
    int ViewIconIndex(int Index) const override;
    // The entry a step of Index leads to.
    int LastZoomIndex() const override;
    void ViewTo(int Index) override;
    const std::vector<TObjDefViewRec>& Views() const { return FMemory; }
    void ClearMemory()
    {
        FMemory.clear();
        FIndex = 0;
    }

    // The last picture drawn (null before the first view).
    const QImage& Picture() const { return FBmp; }

private:
    // A new picture of the panel's size drawn with the projection Pr.
    void Draw(const IMapProjection& Pr);

    IMapProjectionPtr FPr;
    QImage FBmp;
    std::vector<TObjDefViewRec> FMemory;
    int FIndex = 0;
};

class TMyMapWindows : public IMapWindows
{
public:
    TMyMapWindows() : FMapWindow(std::make_shared<TMyMapWindow>()) {}

    int Count() const override { return 1; }
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? FMapWindow : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return FMapWindow; }
    void RedrawModes() override { FMapWindow->RedrawModes(); }
    void RedrawSelect() override { FMapWindow->RedrawSelect(); }
    void SetCursor(int16_t Cursor, bool Immediately) override;
    void DrawObject(const TObjectDraw& Draw, TObjectCanvas Canvas, TLayerRenderQuality Quality,
                    bool Refresh) override
    {
        FMapWindow->DrawObject(Draw, Canvas, Quality, Refresh);
    }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg) override;
    IMapWindowPtr CreateNew(bool SetProjection) override;
    void CloseAll() override;
    void ArrangeCascade() override;
    void ArrangeTileVertical() override;
    void ArrangeTileHorizontal() override;

    TMyMapWindow& Window() const { return *FMapWindow; }

private:
    std::shared_ptr<TMyMapWindow> FMapWindow;
};

class TMyMapMainForm : public IMapMainForm
{
public:
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The dialog's main window, whose four docks hold the editor's tools.
    QMainWindow* GetForm() override;
    // The editor dialog.
    QWidget* Control() override;
    void StatusMessage(const QString& Text) override;
    void UpdateStatus() override;
    bool ToolHintShowing() override { return false; }
};

// The editor's GUI registry: the GUI registry's machinery (actions by name,
// tools and modules by class) over the dialog instead of the main window.
class TMyMapGUI : public TMapGUI
{
    Q_OBJECT

public:
    explicit TMyMapGUI(int DefKind);
    ~TMyMapGUI() override;

    int GUIKind() const override { return FGuiKind; }
    IMapMainForm* GetMainForm() override { return &FMainForm; }
    QWidget* ToolOwner() const override;
    TMyMapWindows& Windows() const { return *FMapWindows; }

    // The snapping service and the tools under the sections of the GUI kind.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg);
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg);
    void LoadDesktop(const IMapCfgStoragePtr& Dyn) override { LoadConfiguration(Dyn); }
    void SaveDesktop(const IMapCfgStoragePtr& Dyn) override { SaveConfiguration(Dyn); }
    // Activates the tools and modules and adds the editor's entries to the
    // main menu.
    void Activate() override;
    void Deactivate() override;
    // One idle update of the tools and of the editor's ordering, stepping
    // and OK controls, only when one was asked for.
    void UpdateControls();
    void RefreshControls() override;
    bool RefreshControlsDue() const { return FRefreshControls; }
    void RefreshRights();
    void RefreshCfg() override;
    // Tool bars following Mode are shown or hidden by their switches.
    void ShowDependedTools(TOperatingModeType Mode) override;
    void HideDependedTools(TOperatingModeType Mode) override;
    bool IsFocusedToolWindow() const override;
    // Show/hide items of the tool bars and tool windows, then the dialog's
    // grid, scale and label switches.
    void CreateMenuVisibilityItems(QMenu* Items) override;
    IXmlDocumentPtr GetToolVisibility() const override;
    void SetToolVisibility(const IXmlDocumentPtr& Value) override;

private:
    void AddMenuEntries();

    int FGuiKind;
    std::shared_ptr<TMyMapWindows> FMapWindows;
    TMyMapMainForm FMainForm;
    bool FRefreshControls = false;
    bool FUpdatePosted = false;
};
