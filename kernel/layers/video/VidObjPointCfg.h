#pragma once
// The look of the video mark that the video mode moves along a track: the
// point settings of every point set, and which point definition of
// "VIDEO_DEF" the mark is drawn with. The definitions are listed once, at
// creation; the stored "DefNumber" is a position in that list, while the
// mark uses the definition number found at that position. Main thread only.
#include "kernel/forms/layer/ObjDisplayCfg.h"

#include <QStringList>

// What the video mark adds to the point settings (IObjPointCfg of the same
// object).
class IVidObjPointCfg
{
public:
    virtual ~IVidObjPointCfg() = default;
    virtual int32_t GetDefNumber() const = 0;
    virtual void SetDefNumber(int32_t Value) = 0;
};
using IVidObjPointCfgPtr = std::shared_ptr<IVidObjPointCfg>;

class TVidObjPointCfg : public TObjPointCfg, public IVidObjPointCfg
{
public:
    // The definition number whose position is the default choice.
    static constexpr int32_t DefaultDefNumber = 3;

    // Lists the point definitions of TableName in the database of LayerType;
    // a failure is logged and leaves what was read.
    TVidObjPointCfg(const TPointCfg& Default, const QString& TableName, TLayerType LayerType);
    static std::shared_ptr<TVidObjPointCfg> Create(const TPointCfg& Default, const QString& TableName,
                                                   TLayerType LayerType)
    {
        return std::make_shared<TVidObjPointCfg>(Default, TableName, LayerType);
    }

    int32_t GetDefNumber() const override { return FDefNumber; }
    void SetDefNumber(int32_t Value) override { FDefNumber = Value; }

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void ConfigurationActivated(ICfgUniFrame& UniFrame) override;

    // "number=name" per named point definition, in reading order.
    const QStringList& DefNames() const { return FDefNames; }
    // The names alone, for the page's list.
    QStringList DefNameValues() const;
    int32_t IndexDefNumber() const { return FIndexDefNumber; }
    int32_t IndexDefNumberDefault() const { return FIndexDefNumberDefault; }

    // The named point definitions (kind 134, level 0, specifier 0) of
    // Table in the database of LayerType, in reading order, as "number=name";
    // none when the file does not open. Raises what the read raises.
    static QStringList ReadPointDefNames(TLayerType LayerType, const QString& Table);

private:
    QStringList FDefNames;
    int32_t FIndexDefNumber = -1;
    int32_t FIndexDefNumberDefault = -1;
    int32_t FDefNumber = 0;
};
