/*
 * Holds one raster table's display settings in FCfg, which starts as a copy of the shared
 * defaults. Loading and saving move that record key by key between the object and a store section,
 * and the settings page ties its controls to the same key constants. Loading sends the four
 * numeric tone values through clampRead, while saving writes what is held. DrawTone turns a record
 * into drawing arguments and touches no object state.
 */
#include "kernel/layers/raster/RasFileCfg.h"

#include "kernel/base/Log.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <algorithm>
#include <cmath>

namespace {

const QString KeyDraw = QStringLiteral("Draw");
const QString KeyScaleRange = QStringLiteral("ScaleRange");
const QString KeyMonochromeUse = QStringLiteral("MonochromeUse");
const QString KeyMonochromeColor = QStringLiteral("MonochromeColor");
const QString KeyBrightness = QStringLiteral("Brightness");
const QString KeyContrast = QStringLiteral("Contrast");
const QString KeyGamma = QStringLiteral("Gamma");
const QString KeyOpacity = QStringLiteral("Opacity");

// A stored value outside its range is brought to the nearer end, with one
// log line naming the key.
template <class T>
T clampRead(const QString& Section, const QString& Key, T Value, T Min, T Max)
{
    // NaN fails both comparisons, so it goes on to the correction below.
    if (Value >= Min && Value <= Max)
        return Value;
    // std::clamp would hand NaN back unchanged, so NaN is given Min. Other values go to the nearer
    // end: brightness 140 becomes 100, gamma 0.02 becomes 0.1.
    const T kept = std::isnan(double(Value)) ? Min : std::clamp(Value, Min, Max);
    WriteLogLineFmt(mtWrn, QStringLiteral("TRasFileCfg: %s\\%s = %s mimo rozsah, použito %s"),
                    {Section, Key, QString::number(double(Value)), QString::number(double(kept))});
    return kept;
}

} // namespace

TRasFileCfg::TRasFileCfg(const QString& DatabaseName, const QString& TableName, const QString& Password)
    : FTable(TIdaFullName::Make(DatabaseName, TableName, Password)), FCfg(Defaults())
{
}

const TRasFileCfgRec& TRasFileCfg::Defaults()
{
    // Built on the first call, so it does not depend on the order in which static objects start;
    // the reference stays valid while the program runs.
    static const TRasFileCfgRec d;
    return d;
}

TRasDrawTone TRasFileCfg::DrawTone(const TRasFileCfgRec& Cfg)
{
    TRasDrawTone t;
    // The stored colour stays in the record while the tint is off; the drawing then gets
    // 0xFFFFFFFF, the same default as in TRasDrawTone.
    t.MonoColor = Cfg.MonochromeUse ? Cfg.MonochromeColor : 0xFFFFFFFFu;
    // Converted to float before dividing, as integer division would turn 25 into 0 and not 0.25.
    // The range -100 to 100 becomes -1 to 1.
    t.Brightness = float(Cfg.Brightness) / 100.0f;
    t.Contrast = float(Cfg.Contrast) / 100.0f;
    t.Gamma = Cfg.Gamma;
    t.Alpha = Cfg.Opacity;
    return t;
}

bool TRasFileCfg::GetDraw(TWinID WinId) const
{
    // The bound is tested before the array is indexed; a window beyond it counts as not drawing.
    return WinId < WinIDCount && FCfg.Draw[WinId];
}

void TRasFileCfg::SetDraw(TWinID WinId, bool Value)
{
    // A window beyond the bound is ignored without a message.
    if (WinId < WinIDCount)
        FCfg.Draw[WinId] = Value;
}

void TRasFileCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const TRasFileCfgRec& d = Defaults();
    // One flag is the default for all windows. This works because the four default flags are
    // equal.
    FCfg.Draw = Cfg->ReadMapWindowCheck(Section, KeyDraw, d.Draw[0]);
    FCfg.ScaleRange = Cfg->ReadMapScaleRange(Section, KeyScaleRange, d.ScaleRange);
    FCfg.MonochromeUse = Cfg->ReadBoolean(Section, KeyMonochromeUse, d.MonochromeUse);
    // Read as 64 bits because an opaque colour such as 0xFF000000 does not fit a positive 32-bit
    // signed integer.
    FCfg.MonochromeColor = uint32_t(Cfg->ReadInt64(Section, KeyMonochromeColor, d.MonochromeColor));
    // Clamped while still 32 bits wide. Narrowed first, 65546 would become 10 and pass as a valid
    // percentage; here it becomes 100.
    FCfg.Brightness =
        int16_t(clampRead<int32_t>(Section, KeyBrightness, Cfg->ReadInteger(Section, KeyBrightness, 0), -100, 100));
    FCfg.Contrast =
        int16_t(clampRead<int32_t>(Section, KeyContrast, Cfg->ReadInteger(Section, KeyContrast, 0), -100, 100));
    // The range is checked in double and the result then narrowed to float; a stored 0 becomes
    // 0.1.
    FCfg.Gamma = float(clampRead<double>(Section, KeyGamma, Cfg->ReadFloat(Section, KeyGamma, d.Gamma), 0.1, 10.0));
    FCfg.Opacity =
        TOpacity(clampRead<int32_t>(Section, KeyOpacity, Cfg->ReadInteger(Section, KeyOpacity, d.Opacity), 0, 255));
}

void TRasFileCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    Cfg->WriteMapWindowCheck(Section, KeyDraw, FCfg.Draw);
    Cfg->WriteMapScaleRange(Section, KeyScaleRange, FCfg.ScaleRange);
    Cfg->WriteBoolean(Section, KeyMonochromeUse, FCfg.MonochromeUse);
    Cfg->WriteInt64(Section, KeyMonochromeColor, int64_t(FCfg.MonochromeColor));
    Cfg->WriteInteger(Section, KeyBrightness, FCfg.Brightness);
    Cfg->WriteInteger(Section, KeyContrast, FCfg.Contrast);
    Cfg->WriteFloat(Section, KeyGamma, FCfg.Gamma);
    Cfg->WriteInteger(Section, KeyOpacity, FCfg.Opacity);
}

void TRasFileCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                        const QString& Description)
{
    if (!Cfg)
        return;
    // The callback captures nothing and calls a static method, so the registered page neither
    // keeps this object alive nor depends on it.
    Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame([](ICfgUniFrame& Frame) {
                           ConfigurationActivated(Frame);
                       }),
                       LayerCaption);
}

// The limits given to the controls repeat those in LoadConfiguration. If a wider limit were set
// here alone, the next load would pull the user's value back into the old range.
void TRasFileCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const TRasFileCfgRec& d = Defaults();
    Frame.WindowCheck(0, 0, KeyDraw, QStringLiteral("Zobrazovat"), QString(), true);
    Frame.ScaleRange(1, 0, KeyScaleRange, QStringLiteral("Zobrazovat v rozsahu"), QString(), d.ScaleRange);
    Frame.Check(2, 0, KeyMonochromeUse, QStringLiteral("Jednobarevně"), QString(), d.MonochromeUse);
    Frame.McColor(2, 1, KeyMonochromeColor, QStringLiteral("Barva"), QString(), d.MonochromeColor, false);
    Frame.Numeric(3, 0, KeyBrightness, QStringLiteral("Jas"), QStringLiteral("Posun intenzity barev"), -100, 100, 10,
                  60, QStringLiteral("%"), 0);
    Frame.Numeric(4, 0, KeyContrast, QStringLiteral("Kontrast"), QStringLiteral("Zvýraznění intenzity barev"), -100,
                  100, 10, 60, QStringLiteral("%"), 0);
    Frame.Float(5, 0, KeyGamma, QStringLiteral("Gamma"),
                QStringLiteral("Exponenciální korekce barev - zvýrazňuje tmavé detaily"), 0.1, 10, 0.1, 1, 60,
                QStringLiteral("x"), 1.0);
    // The hint speaks of 0 to 100, but the default passed here is on the 0 to 255 scale on which
    // FCfg holds opacity.
    Frame.Opacity(6, 0, KeyOpacity, QStringLiteral("Sytost"), QStringLiteral("0 - průhledné, 100 neprůhledné"),
                  d.Opacity);
}
