#pragma once
// The status bar of the main window: the hint of the control under the
// pointer or a short-lived message, the map coordinates under the pointer,
// the meridian convergence there, the scale and rotation of the active map
// window, the user, memory use and the running modes. Which panels appear
// is configured per user ("Stavový řádek" page).
//
// Hints may carry codes that the bar turns into text: "%CODEBOOK:name:code"
// (a code named by its code book), "%COORD:y;x" (the pointer's coordinates;
// the text before the code stays the hint), "%VIEW:index" (a saved view),
// "%VIEWTO:step" (a step through the active window's view memory),
// "%GRFSAMPLE:", "%LOGTEXT:" and "%VEHICLE:".
// Main thread only.
#include "kernel/base/MapServices.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Set.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <memory>
#include <QString>
#include <functional>

class QLabel;
class QStatusBar;

struct TStatusBarCfg
{
    bool Visible = true;
    bool Hints = true;
    bool Coord = true;
    bool MeridianConvergency = false;
    bool RelCoord = false;
    bool CylRelCoord = true;
    bool Scale = true;
    bool Rotation = true;
    TSettingMapAngleFormat AngleFormat = safCommon;
    bool Project = false;
    bool ActiveUserName = true;
    bool ActiveTableName = true;
    bool Modes = false;
    bool UsedMemory = false;
    // Seconds a message stays.
    double MessageInterval = 2.0;
};

// What a saved view sets when it is applied.
enum TViewUse : uint8_t { vuExtent, vuVisibility, vuTools };
using TViewUses = TSet<TViewUse, 3>;

// The tool bar of saved views as the status bar reads it. The tool bar is
// found in the GUI registry by the class that ViewManagerClass names; the
// object found must also derive from this interface.
class ISavedViews
{
public:
    virtual ~ISavedViews() = default;
    virtual TViewUses GetViewUse(int Index) = 0;
    virtual QString GetViewCaption(int Index) = 0;
};

class TStatusBarMgr : public IMapCfgService
{
public:
    // Fills Panels of Bar, in order; neither is owned.
    TStatusBarMgr(QStatusBar* Bar, const QList<QLabel*>& Panels);

    const TStatusBarCfg& Cfg() const { return FCfg; }

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;
    // Panel fonts and the bar's height follow the user's control size.
    void RefreshCfg();
    // Shows Text in the hint panel for the configured interval.
    void ShowMessage(const QString& Text);
    // The program's current hint (the status tip of the control under the
    // pointer); shown at the next Update.
    void SetHint(const QString& Value) { FHint = Value; }
    // What the scale leaves undrawn: a panel of its own beside the scale,
    // which no hint or message takes over, until a drawing sets another
    // note or none (empty).
    void SetScaleNote(const QString& Text);
    const QString& ScaleNote() const { return FScaleNote; }
    // Shows or hides the bar and fills the configured panels.
    void Update();

    // The panels filled by the last Update, in order.
    QList<QLabel*> ShownPanels() const { return FShown; }
    // The width of the last filled panel: it takes the rest of the bar.
    static constexpr int LastPanelWidth = 10000;

    // The clock of the messages' validity; tests replace it.
    static std::function<QDateTime()> Now;
    // The class of the saved-views tool bar, set by the library that
    // registers it; null while the program has none.
    static const QMetaObject* ViewManagerClass;

    // The narrowest a panel gets on a narrow screen.
    static constexpr int cNarrowestPanel = 20;

private:
    QString HintText() const;
    // Gives the shown panels their Widths, narrowed in proportion where
    // together they would make the bar wider than the screen it is on.
    void FitToScreen(const QList<int>& Widths);

    TStatusBarCfg FCfg;
    QPointer<QStatusBar> FBar;
    QList<QPointer<QLabel>> FPanels;
    QList<QLabel*> FShown;
    QString FHint;
    QString FMessage;
    QString FScaleNote;
    QDateTime FMessageValidity;
    // Lives with the object: a timer that ends a message asks it first.
    std::shared_ptr<int> FAlive = std::make_shared<int>();
    bool FUpdating = false;
    bool FUpdatePending = false;
};

// The memory the program's allocator holds, as "# ### ### ### B".
QString UsedMemoryText();
