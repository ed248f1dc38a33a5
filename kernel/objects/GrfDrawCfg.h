#pragma once
// The draw configuration every object is drawn, labelled and styled with,
// and the abstract style, palette and link tables it refers to. The tables
// are implemented by the graphic files' definition objects; here they hold
// only the operations the objects call.
#include "kernel/objects/GrfTypes.h"

#include <memory>

class IMapObject;

// A palette kept as a definition object of a graphic file.
class IObjPalette
{
public:
    virtual ~IObjPalette() = default;
};
using IObjPalettePtr = std::shared_ptr<IObjPalette>;

// A table of named styles per object kind. Each operation answers False when
// it did not apply the style (no style of that name); an empty name asks for
// no style and answers True with nothing changed.
class IObjStyles
{
public:
    virtual ~IObjStyles() = default;
    virtual bool StyleApply(const QString& StyleName, IMapObject& Obj) = 0;
    virtual bool StyleApplyCrossOut(const QString& StyleName, uint8_t Kind, TCrossOut& CrossOut) = 0;
    virtual bool StyleApplyLabelDisp(const QString& StyleName, uint8_t Kind, TTextCfg& LabelDisp) = 0;
};
using IObjStylesPtr = std::shared_ptr<IObjStyles>;

// The table of the graphic files whose definitions the objects use.
class IObjLinkTable
{
public:
    virtual ~IObjLinkTable() = default;
};
using IObjLinkTablePtr = std::shared_ptr<IObjLinkTable>;

enum TLabelMode : uint8_t { lmObject, lmObjectName, lmGrfIdt, lmGrfIdtObject };
enum TLabelDisplayMode : uint8_t { ldmCfg, ldmObject };

// Own attributes that override the display of every object when used.
struct TGrfMonostyleRec
{
    bool Use = false;
    TOwnAttribs OwnAttribs;
};

// The settings of the layer that every object of a table is drawn with.
struct TGrfObjectCfg
{
    TTextCfg LabelCfg;
    TGrfMonostyleRec Monostyle;
    double PointZoom = 1;
    double LineZoom = 1;
    double HatchZoom = 1;
    TSymbolRotation SymbolRotation = srObject;
    TLabelMode LabelMode = lmObject;
    TLabelDisplayMode LabelDisplayMode = ldmCfg;
    bool LineLabel = false;
    double LineLabelStep = 0;
    double LineDirectionArrowStep = 0;
    TMapSize LineDirectionArrowSize;
    double LineStationingDist = 0;
    bool LineStationingDisplay = false;
    bool ShowUnknownPointDef = false;
};

struct TGrfDrawCfg
{
    TIdaFullName Table;
    int32_t LabelTheme = 0;
    int32_t StyleTheme = 0;
    IObjPalettePtr Palette;
    IObjPalettePtr OutlinePalette;
    IObjPalettePtr FillingPalette;
    IObjPalettePtr StylesPalette;
    IObjStylesPtr Styles;
    IObjStylesPtr DefaultStyles;
    IObjLinkTablePtr LinkTable;
    IObjLinkTablePtr StylesLinkTable;
    TGrfObjectCfg Obj;
};
