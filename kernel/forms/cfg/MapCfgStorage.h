#pragma once
// The configuration storage of the map kernel: the configuration store with
// typed reads and writes of the map's value types. Every map value becomes
// ordinary text lines of the same store, so a stored configuration moves
// freely between users and the default record of the configuration table.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/forms/cfg/CfgStorage.h"

#include <memory>

class IMapCfgStorage : public virtual ICfgStorage
{
public:
    virtual TMapCoordF ReadMapCoord(const QString& Section, const QString& Ident, const TMapCoordF& Default) const = 0;
    virtual TMapRectF ReadMapRect(const QString& Section, const QString& Ident, const TMapRectF& Default) const = 0;
    virtual TMapScaleRange ReadMapScaleRange(const QString& Section, const QString& Ident,
                                             const TMapScaleRange& Default) const = 0;
    virtual TMapSize ReadMapSize(const QString& Section, const QString& Ident, const TMapSize& Default) const = 0;
    virtual TMapAngleFormat ReadMapAngleFormat(const QString& Section, const QString& Ident,
                                               TMapAngleFormat Default) const = 0;
    virtual TSettingMapAngleFormat ReadMapAngleFormat(const QString& Section, const QString& Ident,
                                                      TSettingMapAngleFormat Default) const = 0;
    virtual TWindowCheck ReadMapWindowCheck(const QString& Section, const QString& Ident, bool Default) const = 0;
    virtual TPaletteRec ReadPaletteColor(const QString& Section, const QString& Ident,
                                         const TPaletteRec& Default) const = 0;
    virtual void WriteMapCoord(const QString& Section, const QString& Ident, const TMapCoordF& Value) = 0;
    virtual void WriteMapRect(const QString& Section, const QString& Ident, const TMapRectF& Value) = 0;
    virtual void WriteMapScaleRange(const QString& Section, const QString& Ident, const TMapScaleRange& Value) = 0;
    virtual void WriteMapSize(const QString& Section, const QString& Ident, const TMapSize& Value) = 0;
    virtual void WriteMapAngleFormat(const QString& Section, const QString& Ident, TMapAngleFormat Value) = 0;
    virtual void WriteMapAngleFormat(const QString& Section, const QString& Ident, TSettingMapAngleFormat Value) = 0;
    virtual void WriteMapWindowCheck(const QString& Section, const QString& Ident, const TWindowCheck& Value) = 0;
    virtual void WritePaletteColor(const QString& Section, const QString& Ident, const TPaletteRec& Value) = 0;
};

// Stored forms, each under the caller's Section:
//   coordinate       Ident\Y, Ident\X as float texts ("." and 3 decimals)
//   rectangle        Ident\Y1, \X1, \Y2, \X2, \Angle as float texts
//   scale range      Ident = Min "—" Max in the regional number format
//   size             Ident = size ("." and 3 decimals), a blank, "m"/"pt"/"px"/"dn"
//   angle format     Ident = the ordinal in decimal
//   window check     Ident = the digits of the checked windows, ascending ("013")
//   palette colour   Ident.Color (unsigned decimal), Ident.Name
// No read raises on bad stored text: it falls back as each routine says.
class TMapCfgStorage : public TCfgStorage, public virtual IMapCfgStorage
{
public:
    static std::shared_ptr<TMapCfgStorage> Create() { return std::make_shared<TMapCfgStorage>(); }

    TMapCoordF ReadMapCoord(const QString& Section, const QString& Ident, const TMapCoordF& Default) const override;
    TMapRectF ReadMapRect(const QString& Section, const QString& Ident, const TMapRectF& Default) const override;
    // A text without the dash reads as 0 to 0, a part that is no number as 0.
    TMapScaleRange ReadMapScaleRange(const QString& Section, const QString& Ident,
                                     const TMapScaleRange& Default) const override;
    // A text without a blank reads as 0 m, an unknown unit as metres.
    TMapSize ReadMapSize(const QString& Section, const QString& Ident, const TMapSize& Default) const override;
    // A stored ordinal outside the enumeration reads as Default.
    TMapAngleFormat ReadMapAngleFormat(const QString& Section, const QString& Ident,
                                       TMapAngleFormat Default) const override;
    TSettingMapAngleFormat ReadMapAngleFormat(const QString& Section, const QString& Ident,
                                              TSettingMapAngleFormat Default) const override;
    // Default true stands for all four windows, false for none.
    TWindowCheck ReadMapWindowCheck(const QString& Section, const QString& Ident, bool Default) const override;
    // A colour that is no number reads as the default colour.
    TPaletteRec ReadPaletteColor(const QString& Section, const QString& Ident,
                                 const TPaletteRec& Default) const override;
    void WriteMapCoord(const QString& Section, const QString& Ident, const TMapCoordF& Value) override;
    void WriteMapRect(const QString& Section, const QString& Ident, const TMapRectF& Value) override;
    void WriteMapScaleRange(const QString& Section, const QString& Ident, const TMapScaleRange& Value) override;
    void WriteMapSize(const QString& Section, const QString& Ident, const TMapSize& Value) override;
    void WriteMapAngleFormat(const QString& Section, const QString& Ident, TMapAngleFormat Value) override;
    void WriteMapAngleFormat(const QString& Section, const QString& Ident, TSettingMapAngleFormat Value) override;
    void WriteMapWindowCheck(const QString& Section, const QString& Ident, const TWindowCheck& Value) override;
    void WritePaletteColor(const QString& Section, const QString& Ident, const TPaletteRec& Value) override;

    // The text form of a size, as stored (a scale range is stored as
    // ScaleRangeToStr writes it).
    static QString MapSizeToStr(const TMapSize& Value);
    // The reverse: a text without a blank is 0 m, an unknown unit metres.
    static TMapSize StrToMapSize(const QString& Text);

protected:
    QString ClassName() const override { return QStringLiteral("TMapCfgStorage"); }
};
