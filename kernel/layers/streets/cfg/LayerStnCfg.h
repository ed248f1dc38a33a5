#pragma once
// TLayerStnCfg: the configuration of the street-network layer ("Uliční síť",
// section "Layers\STN"). It says in which map windows the layer, its street
// laps (the sections of a street between two crossings) with their lines and
// labels, its crossings with their symbols and labels and its own labels are
// drawn or identified; the scale ranges of lines, symbols and labels; the
// parts of a lap label and of a crossing label; the size of the
// traffic-direction arrows; the line, point and text displays; and the line
// styles by communication class and by communication type. It loads and
// saves itself under the layer's section, writes itself as the XML document
// "stn-config", registers its configuration pages and adds the layer's
// branch of the layer-display tree.
//
// The street-network layer and its code list of communication types are
// reached through the service registry (Map); without them the list is
// empty. Main thread only.
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/Set.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/layers/networks/NetCfg.h"
#include "kernel/layers/streets/CrossingFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class ICfgUniFrame;
class ILayerStn;
class ICfgAttrListFrame;

// A lap of a street, a lap of no street.
enum TStreetLapType : uint8_t { ctLap, ctNN };
inline constexpr int StreetLapTypeCount = ctNN + 1;
inline constexpr int CrossingTypeCount = ctIntermediate + 1;

// What a lap line is drawn with: the display of its lap type, the style of
// its communication class, the style of its communication type.
enum TStreetLapTypeHighlight : uint8_t { shNone, shCommClass, shCommType };

// The parts of a lap label and of a crossing label.
enum TStreetLapCompoundType : uint8_t { scStreetName, scStreetNumber, scCommunicationNumber };
using TStreetLapCompound = TSet<TStreetLapCompoundType, 8>;
enum TCrossingCompoundType : uint8_t { ccName, ccNumber, ccShoulders };
using TCrossingCompound = TSet<TCrossingCompoundType, 8>;

// The fixed name tables of keys, XML and pages, in enumeration order.
extern const std::array<QString, StreetLapTypeCount> StreetLapTypeKeys;
extern const std::array<QString, StreetLapTypeCount> StreetLapTypeCaptions;
extern const std::array<QString, StreetLapTypeCount> StreetLapTypeLowerCaptions;
extern const std::array<QString, CrossingTypeCount> CrossingTypeKeys;
extern const std::array<QString, CrossingTypeCount> CrossingTypeCaptions;
extern const std::array<QString, CrossingTypeCount> CrossingTypeGenitives;
extern const QStringList StreetLapCompoundSigns;
extern const QStringList StreetLapCompoundCaptions;
extern const QStringList CrossingCompoundSigns;
extern const QStringList CrossingCompoundCaptions;
extern const QStringList StreetLapHighlightCaptions;

// The default line style of a communication class, and of every
// communication type.
TPileAttr CommunicationClassDefaultStyle(TCommunicationClass Class);
TPileAttr CommunicationTypeDefaultStyle();

// The compound sets as stored: the signs of the members in enumeration
// order joined by ", "; read back with the signs compared without regard to
// case, unknown signs ignored.
QString StreetLapCompoundToStr(const TStreetLapCompound& Value);
TStreetLapCompound StrToStreetLapCompound(const QString& Text);
QString CrossingCompoundToStr(const TCrossingCompound& Value);
TCrossingCompound StrToCrossingCompound(const QString& Text);

// The plain settings of the configuration.
struct TLayerStnCfgRec
{
    TLayerRenderQuality RenderQuality = lrqCommon;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TWindowCheck StreetlapDraw{};
    TWindowCheck StreetlapIdent{};
    TWindowCheck StreetlapLineDraw{};
    TWindowCheck StreetlapLabelDraw{};
    TWindowCheck CrossingDraw{};
    TWindowCheck CrossingIdent{};
    TWindowCheck CrossingSymbolDraw{};
    TWindowCheck CrossingLabelDraw{};
    TWindowCheck OwnLabelDraw{};
    TMapScaleRange StreetlapLineScaleRange;
    TMapScaleRange StreetlapLabelScaleRange;
    bool StreetlapLabelShowNoname = false;
    TStreetLapTypeHighlight StreetLapTypeHighlight = shNone;
    TStreetLapCompound StreetlapLabelCompound;
    TMapSize StreetlapArrowSize;
    TMapScaleRange CrossingSymbolScaleRange;
    TMapScaleRange CrossingLabelScaleRange;
    TCrossingCompound CrossingLabelCompound;
    TMapScaleRange OwnLabelScaleRange;
    bool AutoConnect = false;
    friend bool operator==(const TLayerStnCfgRec&, const TLayerStnCfgRec&) = default;
};

// One communication type of the layer's code list with its line style.
struct TStreetLapCommTypeRec
{
    TPileAttr Display;
    int32_t Code = 0;
    QString Name;
};

// What the street-network layer asks its configuration while drawing and
// identifying; the graphic-file layer asks it through IStnAutoConnectCfg
// whether a found place is taken without confirmation, and through
// IStnCrossingSymbolCfg the symbol size of a crossing display.
class ILayerStnCfg : public virtual ILayerConfig, public IStnAutoConnectCfg, public IStnCrossingSymbolCfg
{
public:
    virtual IObjLineCfgPtr GetStreetlapDisplay(TStreetLapType LapType) const = 0;
    virtual bool GetStreetlapDraw(TWinID WinID) const = 0;
    virtual bool GetStreetlapLineDraw(TWinID WinID) const = 0;
    virtual bool GetStreetlapIdent(TWinID WinID) const = 0;
    virtual IObjTextCfgPtr GetStreetlapLabelDisplay() const = 0;
    virtual bool GetStreetlapLabelDraw(TWinID WinID) const = 0;
    virtual TMapScaleRange GetStreetlapLabelScaleRange() const = 0;
    virtual bool GetStreetlapLabelShowNoname() const = 0;
    virtual TMapScaleRange GetStreetlapLineScaleRange() const = 0;
    virtual TPileAttr GetStreetlapClassDisplay(TCommunicationClass Class) const = 0;
    // The style of the communication type Code; the type default for a code
    // the list does not hold.
    virtual TPileAttr GetStreetLapCommTypeDisplay(int32_t Code) const = 0;
    virtual TStreetLapTypeHighlight GetStreetLapTypeHighlight() const = 0;
    virtual TStreetLapCompound GetStreetlapLabelCompound() const = 0;
    virtual TMapSize GetStreetlapArrowSize() const = 0;
    virtual IObjPointCfgPtr GetCrossingDisplay(TCrossingType CrossingType) const = 0;
    virtual bool GetCrossingDraw(TWinID WinID) const = 0;
    virtual bool GetCrossingIdent(TWinID WinID) const = 0;
    virtual bool GetCrossingSymbolDraw(TWinID WinID) const = 0;
    virtual TCrossingCompound GetCrossingLabelCompound() const = 0;
    virtual IObjTextCfgPtr GetCrossingLabelDisplay() const = 0;
    virtual bool GetCrossingLabelDraw(TWinID WinID) const = 0;
    virtual TMapScaleRange GetCrossingSybmolScaleRange() const = 0;
    virtual TMapScaleRange GetCrossingLabelScaleRange() const = 0;
    virtual IObjTextCfgPtr GetOwnLabelDisplay() const = 0;
    virtual bool GetOwnLabelDraw(TWinID WinID) const = 0;
    virtual TMapScaleRange GetOwnLabelScaleRange() const = 0;
    // Rebuilds the communication-type list from the layer's code list.
    virtual void UpdateCommType() = 0;
};
using ILayerStnCfgPtr = std::shared_ptr<ILayerStnCfg>;

class TLayerStnCfg : public TLayerConfig, public ILayerStnCfg, public std::enable_shared_from_this<TLayerStnCfg>
{
public:
    // Made through TLayerConfig::Create<TLayerStnCfg>().
    TLayerStnCfg();

    // The defaults of the stored keys, as an empty store gives them.
    static TLayerStnCfgRec DefaultRec();

    // ---- ILayerConfig ----------------------------------------------------------------
    bool GetDraw(TWinID WinID) override;
    void SetDraw(TWinID WinID, bool Value) override;
    bool GetIdent(TWinID WinID) override;
    void SetIdent(TWinID WinID, bool Value) override;
    TLayerRenderQuality GetRenderQuality() override { return FRec.RenderQuality; }
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    IXmlDocumentPtr SaveConfigToXMLDoc() override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerStnCfg ------------------------------------------------------------------
    IObjLineCfgPtr GetStreetlapDisplay(TStreetLapType LapType) const override;
    bool GetStreetlapDraw(TWinID WinID) const override { return flag(FRec.StreetlapDraw, WinID); }
    bool GetStreetlapLineDraw(TWinID WinID) const override { return flag(FRec.StreetlapLineDraw, WinID); }
    bool GetStreetlapIdent(TWinID WinID) const override { return flag(FRec.StreetlapIdent, WinID); }
    IObjTextCfgPtr GetStreetlapLabelDisplay() const override { return FStreetlapLabelDisplay; }
    bool GetStreetlapLabelDraw(TWinID WinID) const override { return flag(FRec.StreetlapLabelDraw, WinID); }
    TMapScaleRange GetStreetlapLabelScaleRange() const override { return FRec.StreetlapLabelScaleRange; }
    bool GetStreetlapLabelShowNoname() const override { return FRec.StreetlapLabelShowNoname; }
    TMapScaleRange GetStreetlapLineScaleRange() const override { return FRec.StreetlapLineScaleRange; }
    TPileAttr GetStreetlapClassDisplay(TCommunicationClass Class) const override;
    TPileAttr GetStreetLapCommTypeDisplay(int32_t Code) const override;
    TStreetLapTypeHighlight GetStreetLapTypeHighlight() const override { return FRec.StreetLapTypeHighlight; }
    TStreetLapCompound GetStreetlapLabelCompound() const override { return FRec.StreetlapLabelCompound; }
    TMapSize GetStreetlapArrowSize() const override { return FRec.StreetlapArrowSize; }
    IObjPointCfgPtr GetCrossingDisplay(TCrossingType CrossingType) const override;
    // The Height of the crossing display of that type.
    bool GetCrossingSymbolSize(int32_t CrossingType, TMapSize& Size) const override;
    bool GetCrossingDraw(TWinID WinID) const override { return flag(FRec.CrossingDraw, WinID); }
    bool GetCrossingIdent(TWinID WinID) const override { return flag(FRec.CrossingIdent, WinID); }
    bool GetCrossingSymbolDraw(TWinID WinID) const override { return flag(FRec.CrossingSymbolDraw, WinID); }
    TCrossingCompound GetCrossingLabelCompound() const override { return FRec.CrossingLabelCompound; }
    IObjTextCfgPtr GetCrossingLabelDisplay() const override { return FCrossingLabelDisplay; }
    bool GetCrossingLabelDraw(TWinID WinID) const override { return flag(FRec.CrossingLabelDraw, WinID); }
    TMapScaleRange GetCrossingSybmolScaleRange() const override { return FRec.CrossingSymbolScaleRange; }
    TMapScaleRange GetCrossingLabelScaleRange() const override { return FRec.CrossingLabelScaleRange; }
    IObjTextCfgPtr GetOwnLabelDisplay() const override { return FOwnLabelDisplay; }
    bool GetOwnLabelDraw(TWinID WinID) const override { return flag(FRec.OwnLabelDraw, WinID); }
    TMapScaleRange GetOwnLabelScaleRange() const override { return FRec.OwnLabelScaleRange; }
    bool GetAutoConnect() const override { return FRec.AutoConnect; }
    void UpdateCommType() override;

    const TLayerStnCfgRec& Rec() const { return FRec; }
    const QList<TStreetLapCommTypeRec>& CommTypes() const { return FStreetLapCommType; }

    // ---- the configuration pages ------------------------------------------------------
    void ConfigurationActivated(ICfgUniFrame& Frame) const;
    void StreetlapConfigurationActivated(ICfgUniFrame& Frame) const;
    void CrossingConfigurationActivated(ICfgUniFrame& Frame) const;
    void OwnLabelConfigurationActivated(ICfgUniFrame& Frame) const;
    void StreetlapConfigurationCommunicationClassActivated(ICfgAttrListFrame& Frame) const;
    void StreetlapConfigurationCommunicationTypeActivated(ICfgAttrListFrame& Frame) const;

    // ---- the layer display tree --------------------------------------------------------
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

protected:
    void DoOnCreate() override;

private:
    // The street-network layer of the service registry; null without one.
    static std::shared_ptr<ILayerStn> stnLayer();
    // The colours the layer draws with; empty without the layer.
    static TPalette layerPalette();
    // Name joined to Section as its sub-section.
    static QString sub(const QString& Section, const QString& Name);
    static bool flag(const TWindowCheck& Check, TWinID WinID) { return netcfg::Flag(Check, WinID); }
    // The window check an item's switch of that kind stands for; null for
    // another name or kind.
    TWindowCheck* itemCheck(TWdaActionType ActionType, const IldItemPtr& Item);

    TLayerStnCfgRec FRec;
    std::array<IObjLineCfgPtr, StreetLapTypeCount> FStreetlapDisplay;
    std::array<TPileAttr, RoadClassCount> FStreetlapClassDisplay;
    QList<TStreetLapCommTypeRec> FStreetLapCommType;
    IObjTextCfgPtr FStreetlapLabelDisplay;
    IObjTextCfgPtr FCrossingLabelDisplay;
    IObjTextCfgPtr FOwnLabelDisplay;
    std::array<IObjPointCfgPtr, CrossingTypeCount> FCrossingDisplay;
};
using TLayerStnCfgPtr = std::shared_ptr<TLayerStnCfg>;
