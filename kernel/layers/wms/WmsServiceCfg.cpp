/*
 * Carries the settings of one web map service between the object and the configuration storage,
 * and builds the dialog page on which its drawing options are edited. Loading, saving and the page
 * meet only in the key names and the section, so a key renamed in one place must be renamed in the
 * others. The tree of levels is stored in a subsection of its own and announced by a flag. The
 * page is built later, from a callback that does not keep the service alive.
 */
#include "kernel/layers/wms/WmsServiceCfg.h"

#include "kernel/base/Blowfish.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerCfgBase.h"

namespace {

using namespace layercfg;

// The default scale range both for a missing key and for the page's range rows.
const TMapScaleRange cNoRange{};
// Shared by loading and the page, so that a missing key and the page's default mean the same
// colour.
constexpr uint32_t cMonochromeDefault = 0xFF000000u;


} // namespace

// Replaces every field, also when the object was loaded before: a key that is missing gives its
// default, not the former value. Cfg must not be null.
void TWmsServiceCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FUse = Cfg->ReadBoolean(Section, QStringLiteral("Use"), true);
    FName = Cfg->ReadString(Section, QStringLiteral("Name"), QString());
    FCaption = Cfg->ReadString(Section, QStringLiteral("Caption"), QString());
    FDescription = Cfg->ReadString(Section, QStringLiteral("Description"), QString());
    FVersion = Cfg->ReadString(Section, QStringLiteral("Version"), QString());
    FUrl = Cfg->ReadString(Section, QStringLiteral("Url"), QString());
    FUserName = Cfg->ReadString(Section, QStringLiteral("UserName"), QString());
    // Read as it is stored, that is enciphered. Going through SetPassword would encipher it a
    // second time.
    FPassword = Cfg->ReadString(Section, QStringLiteral("Password"), QString());
    const uint8_t crs = Cfg->ReadByte(Section, QStringLiteral("CRSCode"), 0);
    // The stored byte is tested before the cast. CRSCodeCount is 7, so 6 gives ct102067, while 7
    // or 200 gives ctUnknown.
    FCRSCode = crs < CRSCodeCount ? TCRSCode(crs) : ctUnknown;
    FMaxWidth = Cfg->ReadInteger(Section, QStringLiteral("MaxWidth"), 0);
    FMaxHeight = Cfg->ReadInteger(Section, QStringLiteral("MaxHeight"), 0);
    const uint8_t map = Cfg->ReadByte(Section, QStringLiteral("MapFormat"), 0);
    FMapFormat = map < ImagePictureTypeCount ? TImagePictureType(map) : itUnknown;
    const uint8_t info = Cfg->ReadByte(Section, QStringLiteral("InfoFormat"), 0);
    // ttXml is the highest value accepted here; a larger byte becomes ttUnknown.
    FInfoFormat = info <= ttXml ? TTextType(info) : ttUnknown;
    FDrawNodeLevel = Cfg->ReadBoolean(Section, QStringLiteral("DrawNodeLevel"), false);
    FPicture.MonochromeUse = Cfg->ReadBoolean(Section, QStringLiteral("MonochromeUse"), false);
    FPicture.Transparent = Cfg->ReadBoolean(Section, QStringLiteral("Transparent"), true);
    FScaleRange = Cfg->ReadMapScaleRange(Section, QStringLiteral("ScaleRange"), cNoRange);
    FDraw = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Draw"), true);
    FIdent = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Ident"), true);
    FPicture.MonochromeColor = Cfg->ReadLongWord(Section, QStringLiteral("MonochromeColor"), cMonochromeDefault);
    FPicture.Brightness = Cfg->ReadInteger(Section, QStringLiteral("Brightness"), 0);
    FPicture.Contrast = Cfg->ReadInteger(Section, QStringLiteral("Contrast"), 0);
    // Bounded while still an integer, before the cast to TOpacity: a stored 300 becomes 255 and -5
    // becomes 0.
    FPicture.Opacity = TOpacity(qBound(0, Cfg->ReadInteger(Section, QStringLiteral("Opacity"), 255), 255));
    FPicture.Gamma = float(Cfg->ReadFloat(Section, QStringLiteral("Gamma"), 1.0));
    // The former tree is dropped first, so that a section without levels does not leave the old
    // ones in place.
    FLevels.reset();
    if (Cfg->ReadBoolean(Section, QStringLiteral("LevelsExist"), false)) {
        FLevels = TWmsLevel::Create();
        FLevels->LoadConfiguration(Cfg, sub(Section, QStringLiteral("Levels")));
    }
}

// Writes every key that LoadConfiguration reads, the password in its enciphered form.
void TWmsServiceCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) const
{
    Cfg->WriteBoolean(Section, QStringLiteral("Use"), FUse);
    Cfg->WriteString(Section, QStringLiteral("Name"), FName);
    Cfg->WriteString(Section, QStringLiteral("Caption"), FCaption);
    Cfg->WriteString(Section, QStringLiteral("Description"), FDescription);
    Cfg->WriteString(Section, QStringLiteral("Version"), FVersion);
    Cfg->WriteString(Section, QStringLiteral("Url"), FUrl);
    Cfg->WriteString(Section, QStringLiteral("UserName"), FUserName);
    Cfg->WriteString(Section, QStringLiteral("Password"), FPassword);
    Cfg->WriteByte(Section, QStringLiteral("CRSCode"), FCRSCode);
    Cfg->WriteByte(Section, QStringLiteral("MapFormat"), uint8_t(FMapFormat));
    Cfg->WriteByte(Section, QStringLiteral("InfoFormat"), uint8_t(FInfoFormat));
    Cfg->WriteInteger(Section, QStringLiteral("MaxWidth"), FMaxWidth);
    Cfg->WriteInteger(Section, QStringLiteral("MaxHeight"), FMaxHeight);
    Cfg->WriteBoolean(Section, QStringLiteral("DrawNodeLevel"), FDrawNodeLevel);
    Cfg->WriteBoolean(Section, QStringLiteral("MonochromeUse"), FPicture.MonochromeUse);
    Cfg->WriteBoolean(Section, QStringLiteral("Transparent"), FPicture.Transparent);
    Cfg->WriteMapScaleRange(Section, QStringLiteral("ScaleRange"), FScaleRange);
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Draw"), FDraw);
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Ident"), FIdent);
    Cfg->WriteLongWord(Section, QStringLiteral("MonochromeColor"), FPicture.MonochromeColor);
    Cfg->WriteInteger(Section, QStringLiteral("Brightness"), FPicture.Brightness);
    Cfg->WriteInteger(Section, QStringLiteral("Contrast"), FPicture.Contrast);
    Cfg->WriteInteger(Section, QStringLiteral("Opacity"), FPicture.Opacity);
    Cfg->WriteFloat(Section, QStringLiteral("Gamma"), FPicture.Gamma);
    // Written also when it is false: an earlier true would otherwise stay, and the next loading
    // would create a tree for a service that has none.
    Cfg->WriteBoolean(Section, QStringLiteral("LevelsExist"), FLevels != nullptr);
    if (FLevels)
        FLevels->SaveConfiguration(Cfg, sub(Section, QStringLiteral("Levels")));
}

// The service must already be owned by a shared_ptr, otherwise weak_from_this gives an empty
// pointer and the page stays without rows. The caption is handed over as it is at the time of the
// call.
void TWmsServiceCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                           const QString& Description)
{
    if (!Cfg)
        return;
    const std::weak_ptr<TWmsServiceCfg> self = weak_from_this();
    Cfg->RegisterFrame(
        Section, Description,
        TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) {
            // A service released before its page is opened adds nothing to the frame.
            if (const auto service = self.lock())
                service->ConfigurationActivated(Frame);
        }),
        FCaption);
}

// Only describes the rows and changes no field. The defaults repeat those of LoadConfiguration,
// for example 1.0 for Gamma and 255 for Opacity; change them in both.
void TWmsServiceCfg::ConfigurationActivated(ICfgUniFrame& Frame) const
{
    layercfg::SwitchAndRangeRows(Frame, true, true, cNoRange);
    Frame.Check(2, 0, QStringLiteral("MonochromeUse"), QStringLiteral("Jednobarevně"), QString(), false);
    Frame.McColor(2, 1, QStringLiteral("MonochromeColor"), QStringLiteral("Barva"), QString(), cMonochromeDefault,
                  false);
    Frame.Numeric(3, 0, QStringLiteral("Brightness"), QStringLiteral("Jas"), QStringLiteral("Posun intenzity barev"),
                  -100, 100, 10, 60, QStringLiteral("%"), 0);
    Frame.Numeric(4, 0, QStringLiteral("Contrast"), QStringLiteral("Kontrast"),
                  QStringLiteral("Zvýraznění intenzity barev"), -100, 100, 10, 60, QStringLiteral("%"), 0);
    Frame.Float(5, 0, QStringLiteral("Gamma"), QStringLiteral("Gamma"),
                QStringLiteral("Exponenciální korekce barev - zvýrazňuje tmavé detaily"), 0.1, 10.0, 0.1, 1, 60,
                QStringLiteral("x"), 1.0);
    Frame.Opacity(6, 0, QStringLiteral("Opacity"), QStringLiteral("Sytost"), QString(), 255);
    Frame.Check(7, 0, QStringLiteral("Transparent"), QStringLiteral("Kreslit průhledně"), QString(), true);
}
