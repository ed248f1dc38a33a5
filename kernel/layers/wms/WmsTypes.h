#pragma once
// The value types and tables of the web map service layer: coordinate
// systems of the requests, protocol versions, proxy kinds, exception reports.
// The texts are part of the protocol or of the user interface.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"

#include <QString>
#include <array>
#include <cstdint>

enum TCRSCode : uint8_t { ctUnknown, ct2065, ct4156, ct4818, ct102065, ct102066, ct102067 };
constexpr int CRSCodeCount = ct102067 + 1;

enum TProxyConnectionType : uint8_t { pctNone, pctSystem, pctManual };
constexpr int ProxyConnectionTypeCount = pctManual + 1;

// The request value of each coordinate system ("EPSG:2065") and its caption.
extern const std::array<QString, CRSCodeCount> CRSCodeNames;
extern const std::array<QString, CRSCodeCount> CRSCodeCaptions;
// "Bez proxy serveru", "Použít nastavení systému", "Vlastní konfigurace".
extern const std::array<QString, ProxyConnectionTypeCount> ProxyConnectionCaptions;
// "1.3.0" (index 0) and "1.1.1" (index 1).
extern const std::array<QString, 2> WmsVersions;

// The index of a version text in WmsVersions; 0 for any other text.
int WmsVersionIndex(const QString& Version);
// Whether Name is one of the coordinate system names ("Unknown" included).
bool IsSupportedCRS(const QString& Name);
// The code of a coordinate system name; ctUnknown for any other text.
TCRSCode CRSCodeOf(const QString& Name);

// How a service's picture is drawn: in one colour, with its brightness,
// contrast and gamma changed, at an opacity, with its transparency kept.
// The defaults are those of a service the user has not adjusted.
struct TWmsPicture
{
    bool MonochromeUse = false;
    uint32_t MonochromeColor = 0;
    int32_t Brightness = 0;
    int32_t Contrast = 0;
    TOpacity Opacity = 255;
    float Gamma = 1;
    bool Transparent = true;
    friend bool operator==(const TWmsPicture&, const TWmsPicture&) = default;
};

// A service exception report.
struct TExceptionReportRec
{
    QString Code;
    QString Description;
    friend bool operator==(const TExceptionReportRec&, const TExceptionReportRec&) = default;
};

// The flags are kept for the four map windows; the window numbers callers
// pass may carry the high bit of a target mark, which is not part of them.
inline int WmsWindowIndex(TWinID WinID)
{
    const int w = WinID & 0x7F;
    return w < WinIDCount ? w : -1;
}
inline bool WmsFlag(const TWindowCheck& Check, TWinID WinID)
{
    const int w = WmsWindowIndex(WinID);
    return w >= 0 && Check[size_t(w)];
}
inline void WmsSetFlag(TWindowCheck& Check, TWinID WinID, bool Value)
{
    const int w = WmsWindowIndex(WinID);
    if (w >= 0)
        Check[size_t(w)] = Value;
}
