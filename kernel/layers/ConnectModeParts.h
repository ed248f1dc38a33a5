#pragma once
// What the modes that tie an object to a target on the map share (the
// street-network and the address connect modes): the dispatcher's pick
// distance, the sounds of a chosen and of a missed target, the active
// rectangle of the object and its target, and the grey connecting line
// with its disc at the target. Main thread only.
#include "kernel/base/DbActionTable.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/forms/MapToolBar.h"

#include <QPointer>
#include <initializer_list>
#include <memory>

class IGrfObject;
class IMapCanvas;
class IMapWindow;
class QLabel;
class QLineEdit;

namespace connectmode {

// The line and disc from the object to its target: opaque grey.
inline constexpr uint32_t LineColor = 0xFF808080u;
inline constexpr double LineWidthPoints = 0.6;
inline constexpr double DiscPoints = 1.8;

// The dispatcher's pick tolerance in map units of the window.
double PickDistance(const std::shared_ptr<IMapWindow>& MapWin);
void Beep(TBeepType Sound);
// The union of the rectangles of the objects there are at Angle; the empty
// rectangle at Angle for none.
TMapRectF ObjectsRect(std::initializer_list<std::shared_ptr<IGrfObject>> Objects, float Angle);
// The connecting line and the disc at its end P2.
void PaintLine(IMapCanvas& MC, const TAbscissa& Line);

} // namespace connectmode

// The place and looks the connect modes' tool bars share: docked in the main
// window's dock 1 at position 3, row 0, at the top or bottom only (they are
// too wide for the sides), hidden at first and shown with their mode; the
// bar hidden while the application offers no connection, the running mode,
// and the button that starts the application's connection command.
class TConnectModeBar : public TMapToolBar
{
public:
    TConnectModeBar(QWidget* Owner, const QString& Caption, int Image, TOperatingModeType Mode)
        : TMapToolBar(Owner), FCaption(Caption), FImage(Image), FMode(Mode)
    {
    }
    void SetProperties() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

protected:
    // Whether the application offers the connection at all.
    static bool Offered(TDBAction Action);
    // Whether the application offers Action; the bar is hidden (and hides
    // now) while it does not.
    bool HideUnlessOffered(TDBAction Action);
    static IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }
    // The running mode Mode as TMode; null while it does not run.
    template <class TMode>
    static std::shared_ptr<TMode> RunningMode(TOperatingModeType Mode)
    {
        const IMapOMDPtr omd = Omd();
        return omd ? std::dynamic_pointer_cast<TMode>(omd->GetRunningMode(Mode)) : nullptr;
    }
    // Button runs the application's connection command FConnect (bound by
    // the bar's activation) while there is one; FollowConnect gives it the
    // command's state.
    void TriggersConnect(QAction* Button);
    void FollowConnect(QAction* Button) const;
    QPointer<QAction> FConnect;
    // A label of the bar, and a read-only edit, their text in Colour
    // (Qt::color0: the default).
    static QLabel* NewLabel(QWidget* Owner, const char* Name, const QString& Text, Qt::GlobalColor Colour = Qt::color0);
    static QLineEdit* NewEdit(QWidget* Owner, const char* Name, int Width, const QString& Hint = QString(),
                              Qt::GlobalColor Colour = Qt::color0);

private:
    QString FCaption;
    int FImage;
    TOperatingModeType FMode;
};
