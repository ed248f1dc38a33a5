#pragma once
// One connected web map service: its address, protocol version, credentials,
// coordinate system, image limits and formats, image adjustments, per-window
// flags and its tree of levels. The password is held enciphered, as it is
// stored; only the getter gives the plain text.
#include "kernel/base/Blowfish.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/PictureTypes.h"
#include "kernel/layers/wms/WmsLevel.h"
#include "kernel/layers/wms/WmsTypes.h"

#include <QString>
#include <memory>

class ICfgReg;
class ICfgUniFrame;

class TWmsServiceCfg : public std::enable_shared_from_this<TWmsServiceCfg>
{
public:
    // Every field empty or zero; loading gives missing keys their defaults.
    TWmsServiceCfg() = default;

    bool Use() const { return FUse; }
    void SetUse(bool Value) { FUse = Value; }
    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    QString Version() const { return FVersion; }
    void SetVersion(const QString& Value) { FVersion = Value; }
    QString Url() const { return FUrl; }
    void SetUrl(const QString& Value) { FUrl = Value; }
    QString UserName() const { return FUserName; }
    void SetUserName(const QString& Value) { FUserName = Value; }
    // The plain password; the setter takes the plain text and keeps it enciphered.
    QString Password() const { return DecipherStoredPassword(FPassword); }
    void SetPassword(const QString& Value) { FPassword = EncipherStoredPassword(Value); }
    TCRSCode CRSCode() const { return FCRSCode; }
    void SetCRSCode(TCRSCode Value) { FCRSCode = Value; }
    int32_t MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int32_t Value) { FMaxWidth = Value; }
    int32_t MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int32_t Value) { FMaxHeight = Value; }
    TImagePictureType MapFormat() const { return FMapFormat; }
    void SetMapFormat(TImagePictureType Value) { FMapFormat = Value; }
    TTextType InfoFormat() const { return FInfoFormat; }
    void SetInfoFormat(TTextType Value) { FInfoFormat = Value; }
    bool DrawNodeLevel() const { return FDrawNodeLevel; }
    void SetDrawNodeLevel(bool Value) { FDrawNodeLevel = Value; }
    TMapScaleRange ScaleRange() const { return FScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) { FScaleRange = Value; }
    bool GetDraw(TWinID WinID) const { return WmsFlag(FDraw, WinID); }
    void SetDraw(TWinID WinID, bool Value) { WmsSetFlag(FDraw, WinID, Value); }
    bool GetIdent(TWinID WinID) const { return WmsFlag(FIdent, WinID); }
    void SetIdent(TWinID WinID, bool Value) { WmsSetFlag(FIdent, WinID, Value); }
    bool MonochromeUse() const { return FPicture.MonochromeUse; }
    void SetMonochromeUse(bool Value) { FPicture.MonochromeUse = Value; }
    uint32_t MonochromeColor() const { return FPicture.MonochromeColor; }
    void SetMonochromeColor(uint32_t Value) { FPicture.MonochromeColor = Value; }
    TOpacity Opacity() const { return FPicture.Opacity; }
    void SetOpacity(TOpacity Value) { FPicture.Opacity = Value; }
    int32_t Brightness() const { return FPicture.Brightness; }
    void SetBrightness(int32_t Value) { FPicture.Brightness = Value; }
    int32_t Contrast() const { return FPicture.Contrast; }
    void SetContrast(int32_t Value) { FPicture.Contrast = Value; }
    float Gamma() const { return FPicture.Gamma; }
    void SetGamma(float Value) { FPicture.Gamma = Value; }
    bool Transparent() const { return FPicture.Transparent; }
    void SetTransparent(bool Value) { FPicture.Transparent = Value; }
    const TWmsPicture& Picture() const { return FPicture; }
    void SetPicture(const TWmsPicture& Value) { FPicture = Value; }
    // The top level of the service's tree; null when the service has none.
    TWmsLevelPtr Levels() const { return FLevels; }
    void SetLevels(const TWmsLevelPtr& Value) { FLevels = Value; }

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) const;
    // The service's page at Section, shown at Description in the dialog's tree.
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description);
    void ConfigurationActivated(ICfgUniFrame& Frame) const;

private:
    bool FUse = false;
    QString FName;
    QString FCaption;
    QString FDescription;
    QString FVersion;
    QString FUrl;
    QString FUserName;
    QString FPassword; // enciphered
    TCRSCode FCRSCode = ctUnknown;
    int32_t FMaxWidth = 0;
    int32_t FMaxHeight = 0;
    TImagePictureType FMapFormat = itUnknown;
    TTextType FInfoFormat = ttUnknown;
    bool FDrawNodeLevel = false;
    TMapScaleRange FScaleRange;
    TWindowCheck FDraw{};
    TWindowCheck FIdent{};
    // Zero before loading, as every other field.
    TWmsPicture FPicture{false, 0, 0, 0, 0, 0, false};
    TWmsLevelPtr FLevels;
};
using TWmsServiceCfgPtr = std::shared_ptr<TWmsServiceCfg>;
