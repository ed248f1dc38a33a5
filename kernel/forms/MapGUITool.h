#pragma once
// What tool windows and tool bars share: the operating modes they follow,
// the automatic show and hide, the dock places, the angle-format choice,
// the context menu and its items, the settings kept per user and the
// scaling of their controls to the user's control size.
//
// Docks are numbered as the main window's edges: 0 top, 1 bottom, 2 left,
// 3 right; −1 is floating. Main thread only.
#include "kernel/base/MapServices.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QPoint>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QObject;
class QWidget;

// The captions of the angle-format settings, in the order of
// TSettingMapAngleFormat.
extern const std::array<QString, 4> SettingAngleFormatCaptions;

// The check mark images of the tools' menus.
constexpr int CheckedMenuImage = 521;
constexpr int UncheckedMenuImage = 0;
// The image of the "Vlastnosti" item.
constexpr int PropertiesMenuImage = 72;

// The configuration manager's control size in percent; 100 without one.
int ConfiguredControlSize();

// The docks' bits in Qt's area flags (the same for dock widgets and tool
// bars), by dock number.
int DockAreaBit(int Dock);
// The dock number of an area bit; −1 for none.
int DockOfArea(int AreaBit);

// Marks a tool bar that came with an operating mode (shown as the mode
// started): docked at the bottom, it lies over the map windows' lower edge
// instead of taking their height (TMapWindow::CoveredStrip).
inline constexpr char cShownWithModeProperty[] = "ShownWithMode";

class TMapGUITool
{
public:
    virtual ~TMapGUITool();

    // ---- settings of the object --------------------------------------------------
    TOperatingModeTypes DependentModes;
    bool AutoShow = true;
    bool AutoHide = true;
    bool Hidden = false;
    int ImageIndex = -1;
    // Visibility when the configuration holds none.
    bool DefaultVisible = false;
    // The control size the controls were last scaled for.
    int CurrentControlSize = 100;

    const QString& CfgFrame() const { return FCfgFrame; }
    virtual void SetCfgFrame(const QString& Value);

    TSettingMapAngleFormat SettingAngleFormat() const { return FSettingAngleFormat; }
    TMapAngleFormat AngleFormat() const { return FAngleFormat; }
    // Stores the setting and recomputes the effective format; a change of
    // the effective format reaches AngleFormatChanged.
    void SetAngleFormat(TSettingMapAngleFormat Value);

    // ---- hooks -----------------------------------------------------------------
    virtual void AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New)
    {
        (void)Old;
        (void)New;
    }
    virtual void SetProperties() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void ActivateDependentMode() {}
    virtual void DeactivateDependentMode() {}
    virtual void RegisterRights(const IRightsRegPtr& Rights) { (void)Rights; }
    virtual void RefreshRights(const IRightsMgrPtr& Rights) { (void)Rights; }
    virtual void UpdateControls();
    // Applies the configuration manager's control size.
    virtual void RefreshCfg();
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);

    // What the GUI registry does when a mode starts or ends: a tool that
    // follows the mode is told and shown (AutoShow) or hidden (AutoHide).
    void ModeStarted(TOperatingModeType Mode);
    void ModeEnded(TOperatingModeType Mode);

    // ---- the host -----------------------------------------------------------------
    // The allowed docks as area bits, the dock in use (−1 floating).
    virtual int DockPlaces() const = 0;
    virtual void SetDockPlaces(int AreaBits) = 0;
    virtual int CurrentDock() const = 0;
    // Docks at that dock of the main window; −1 floats.
    virtual void SetCurrentDock(int Dock) = 0;
    // The window that floats (to place and keep on screen), shown and hidden.
    virtual QWidget* FloatingWidget() const = 0;
    bool ToolVisible() const;
    void SetToolVisible(bool Value);

    // ---- the menu -----------------------------------------------------------------
    QMenu* PopupMenu() const { return FPopup; }
    QMenu* mniShowTools = nullptr;
    QAction* AutoShowMnu = nullptr;
    QAction* AutoHideMnu = nullptr;
    QMenu* mniDockableTo = nullptr;
    std::array<QAction*, 4> DockableItems{}; // Nahoře, Dole, Vlevo, Vpravo
    QMenu* mniAngleFormat = nullptr;
    std::array<QAction*, 4> AngleFormatItems{};
    QAction* mniCfg = nullptr;
    // Sets the menu's checks, images and visibility as it opens.
    virtual void MenuPopup();
    // A click on a dock-place item: an allowed place is removed (a tool
    // docked there floats at once), another one is added.
    void DockableClick(int Dock);
    // "Vlastnosti": the configuration editor for the logged-in user.
    void CfgClick();

    // Shows image Image of the shared GUI images at a menu item (0: none)
    // and keeps its number in the item's "ImageIndex".
    static void SetItemImage(QAction* Item, int Image);

    // A number below Bound for the first floating place; tests seed it.
    static std::function<int(int Bound)> RandomBelow;

protected:
    struct TMenuTexts
    {
        QString AutoShow;
        QString AutoHide;
        QString DockableTo;
        QString DockableToHint;
    };
    // Builds the menu that both kinds share; items between the dock places
    // and the angle format are added by the caller through Before.
    void BuildMenu(QObject* Owner, const TMenuTexts& Texts, const std::function<void()>& AfterDockable);
    // Reads and writes the keys that both kinds keep.
    void LoadCommon(const IMapCfgStoragePtr& Cfg, const QString& Section, const QPoint& DefaultFloatPos);
    void SaveCommon(const IMapCfgStoragePtr& Cfg, const QString& Section);
    // Puts the floating window at a random point of the main form's client
    // control, on screen.
    void PlaceFloatingAtRandom();
    // The main window whose docks the tool uses: the GUI registry's, else
    // Owner when it is one.
    static QMainWindow* MainWindowOf(QWidget* Owner);
    // Makes the actions under Actions known to the GUI registry.
    static void RegisterToolActions(QObject* Actions);
    void KeepOnScreen();

    // The order of the tool in its dock: row and position, as the registry
    // lays out several tools of one dock.
    int FDockRow = 0;
    int FDockPos = 0;
    int FLastDock = -1;
    QMenu* FPopup = nullptr;

private:
    TSettingMapAngleFormat FSettingAngleFormat = safCommon;
    TMapAngleFormat FAngleFormat = afDeg;
    bool FAngleFormatSet = false;
    QString FCfgFrame;
};
