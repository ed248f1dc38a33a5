#pragma once
// TRasFileCfg: the display settings of one raster table attached to the
// raster layer, with the identity of the table (database, name, password):
// in which map windows and scale range it is drawn and how its pictures are
// toned (one-colour tint, brightness, contrast, gamma, opacity). It loads and
// saves them in a section of the configuration store and registers their
// page. Values read from the store are kept inside their ranges.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/base/CanvasTypes.h"

#include <QString>
#include <cstdint>
#include <memory>

class ICfgReg;
class ICfgUniFrame;

struct TRasFileCfgRec
{
    TWindowCheck Draw{true, true, true, true};
    TMapScaleRange ScaleRange{};
    bool MonochromeUse = false;
    // Alpha in the top byte, then red, green, blue.
    uint32_t MonochromeColor = 0xFF000000u;
    int16_t Brightness = 0; // percent, -100 ... 100
    int16_t Contrast = 0;   // percent, -100 ... 100
    float Gamma = 1.0f;     // 0.1 ... 10
    TOpacity Opacity = 255;
};

// The arguments DrawImage takes for a picture of the file.
struct TRasDrawTone
{
    uint32_t MonoColor = 0xFFFFFFFFu;
    float Brightness = 0;
    float Contrast = 0;
    float Gamma = 1;
    uint8_t Alpha = 255;
};

class IRasFileCfg
{
public:
    virtual ~IRasFileCfg() = default;
    virtual TIdaFullName GetTable() const = 0;
    virtual QString GetPassword() const = 0;
    virtual void SetPassword(const QString& Value) = 0;
    virtual TRasFileCfgRec GetCfg() const = 0;
    virtual bool GetDraw(TWinID WinId) const = 0;
    virtual void SetDraw(TWinID WinId, bool Value) = 0;
    virtual TMapScaleRange GetScaleRange() const = 0;
    virtual bool GetMonochromeUse() const = 0;
    virtual uint32_t GetMonochromeColor() const = 0;
    virtual int GetBrightness() const = 0;
    virtual int GetContrast() const = 0;
    virtual float GetGamma() const = 0;
    virtual TOpacity GetOpacity() const = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description) = 0;
};
using IRasFileCfgPtr = std::shared_ptr<IRasFileCfg>;

class TRasFileCfg : public IRasFileCfg, public std::enable_shared_from_this<TRasFileCfg>
{
public:
    TRasFileCfg(const QString& DatabaseName, const QString& TableName, const QString& Password);
    static std::shared_ptr<TRasFileCfg> Create(const QString& DatabaseName, const QString& TableName,
                                               const QString& Password)
    {
        return std::make_shared<TRasFileCfg>(DatabaseName, TableName, Password);
    }

    // The caption of the raster layer kind, which heads every page.
    static inline const QString LayerCaption = QStringLiteral("Rastrové snímky");
    static const TRasFileCfgRec& Defaults();
    // The tone DrawImage gets for settings Cfg: the tint only when it is
    // used, brightness and contrast as fractions.
    static TRasDrawTone DrawTone(const TRasFileCfgRec& Cfg);

    TIdaFullName GetTable() const override { return FTable; }
    QString GetPassword() const override { return FTable.Password; }
    void SetPassword(const QString& Value) override { FTable.Password = Value; }
    TRasFileCfgRec GetCfg() const override { return FCfg; }
    bool GetDraw(TWinID WinId) const override;
    void SetDraw(TWinID WinId, bool Value) override;
    TMapScaleRange GetScaleRange() const override { return FCfg.ScaleRange; }
    bool GetMonochromeUse() const override { return FCfg.MonochromeUse; }
    uint32_t GetMonochromeColor() const override { return FCfg.MonochromeColor; }
    int GetBrightness() const override { return FCfg.Brightness; }
    int GetContrast() const override { return FCfg.Contrast; }
    float GetGamma() const override { return FCfg.Gamma; }
    TOpacity GetOpacity() const override { return FCfg.Opacity; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;

    // The page, laid out when the user opens it.
    static void ConfigurationActivated(ICfgUniFrame& Frame);

private:
    TIdaFullName FTable;
    TRasFileCfgRec FCfg;
};
