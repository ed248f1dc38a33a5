#pragma once
// The records of map and graphic objects: the data record a graphic file
// exchanges with an object, label display attributes, labels, styles per
// theme, the draw modes, and the defaults that an empty object starts from.
// Also the forward declarations of the drawing, contour, attribute and pile
// vocabulary that the object interfaces name before those parts exist.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IStream.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/base/Set.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/UserRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

// The version every save writes: 1.4.
inline constexpr TVersion CurrentObjectVersion{4, 1};
// The "never" expiry: 2999-12-31 00:00.
inline constexpr TDateTime NeverExpireTime = 401768.0;

// The record of one object's row in a graphic file. Rect is in millimetres of
// the map plane; Data holds the object's Dyn data (no stream when none).
struct TGrfFileRec
{
    TGrfIdt Idt;
    TMapRectI Rect;
    THistoryRec History;
    TDateTime ExpireTime = 0;
    TVersion Version;
    int32_t Store1 = 0;
    int32_t Store2 = 0;
    IStreamPtr Data;
};

// Label display attributes, one record for all label themes of an object.
struct TTextCfg
{
    QString FontName;
    TMapSize Height;
    TMapFontStyles FontStyles;
    TJustification Justification;
    TSymbolRotation Rotation = srObject;
    double MoveY = 0;
    double MoveX = 0;
    TPaletteColor Color = 0;
    TOpacity Opacity = 0;

    // Exact equality of every field, the font name as text.
    friend bool operator==(const TTextCfg& a, const TTextCfg& b);
};

struct TGrfStyle
{
    int32_t Theme = 0;
    QString Style;
    friend bool operator==(const TGrfStyle&, const TGrfStyle&) = default;
};
using TGrfStyles = QList<TGrfStyle>;

// A label of one label theme; Move is relative to the object's origin.
struct TGrfLabel
{
    int32_t Theme = 0;
    TMapCoordF Move;
    float Rotation = 0;
    QString Text;
    bool Show = true;
};
using TGrfLabels = QList<TGrfLabel>;

using tTableExtDb = QStringList;

enum TGrfDefinition : uint8_t { gdObject, gdGroup, gdStyle, gdOldPointDef, gdPointDef, gdLineDef, gdHatchDef };

enum TDrawMode : uint8_t { dmNormal, dmPrint, dmErase, dmMask, dmIdent, dmLocated, dmSelect };

// Label display "Arial", 2.0 dynamic, centred at the top, rotated unless the
// angle is zero, moved 1.0 along X, colour 0, opaque.
extern const TTextCfg DefaultLabelDisplay;
// No cross-out, 1.0 pixel, colour 0, opaque.
extern const TCrossOut DefaultCrossOut;
// Theme 0, no move, no rotation, no text, shown.
extern const TGrfLabel EmptyGrfLabel;

// The Czech names of the cross-out kinds, by TCrossKind.
extern const QString CrossKindNames[ckDoubleCross + 1];

// ---- vocabulary whose content comes with drawing, attributes and piles ----

class IMapCanvas;
class IMapProjection;
struct TGrfDrawCfg;
class IPileElement;
using TPileElements = QList<std::shared_ptr<IPileElement>>;

// Attribute kinds are numbered 0 to 133; their table comes with the
// attribute access.
enum TGrfAttrKind : uint8_t;
using TGrfAttrKinds = TSet<TGrfAttrKind, 134>;
enum TGrfAttrFamily : uint8_t { afNone, afStyle, afDisplay, afDescription, afCrossOut, afLabelDisplay, afStyleDisplay };
using TGrfAttrFamilies = TSet<TGrfAttrFamily, 8>;
struct TGrfAttr
{
    TGrfAttrKind Kind{};
    QVariant Value;
};
using TGrfAttrs = QList<TGrfAttr>;

// Asked once per definition reference of an object (Kind is the kind of the
// definition); it may relink or renumber the reference, and sets Abort to
// stop a run over many objects.
using TChangeDefsCallBack =
    std::function<void(uint8_t Kind, QString& DefLink, int32_t& DefNumber, void* Cookie, bool& Abort)>;
