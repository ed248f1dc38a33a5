#pragma once
// What the operating-mode dispatcher shares with the map windows and the
// modes: the Czech caption of each mode kind, the pointing-device
// sensitivity, the settings of the map window's quick hint, the shift state
// a window passes with its pointer events and the factory by which a mode
// kind is registered. QtCore only.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/OperatingModes.h"

#include <QString>
#include <Qt>
#include <functional>
#include <memory>

class IOperatingMode;

// The caption of a mode kind ("Lupa" for omZoom); empty outside the range.
QString OperatingModeCaption(TOperatingModeType Mode);

enum TSensitivity : uint8_t { isMostPrecise, isPrecise, isNormal, isImprecise, isMostImprecisse };
constexpr unsigned SensitivityCount = unsigned(isMostImprecisse) + 1;

// "velmi přesná" … "nejširší".
QString SensitivityCaption(TSensitivity Value);
// How near a grid point must be to snap to it, in pixels.
int SensitivityGridPixels(TSensitivity Value);
// The size of the mark of a mode's active point.
TPointSize SensitivityMarkSize(TSensitivity Value);

// The map window's quick hint; the dispatcher keeps it, the window and the
// selection and identification modes read it.
struct TWindowHintCfg
{
    bool UseInSelect = true;
    bool UseInIdent = true;
    QString FontName = QStringLiteral("Tahoma");
    int32_t FontSize = 10;
    bool ShowPicture = true;
    int32_t MaxWidth = 400;
    bool SlideShow = true;
    double SlideShowInterval = 3.0;

    bool operator==(const TWindowHintCfg&) const = default;
};

// The shift state that comes with a pointer event: the keys held and the
// buttons held.
struct TShiftState
{
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
};

// Makes a mode of one class for a kind and an action.
using TOperatingModeFactory = std::function<std::shared_ptr<IOperatingMode>(TOperatingModeType Mode, TDBAction Action)>;
