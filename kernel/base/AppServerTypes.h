#pragma once
// Types shared with the application server: the kinds of map layers, the
// application platforms and their text forms, and name-value lists in one text.
#include "kernel/base/Set.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Stored as ordinals: never reorder.
enum TLayerType : uint8_t {
    ltNone, ltDig, ltPar, ltAdr, ltStn, ltRdn, ltGrf, ltSgf, ltRef, ltRas, ltDst, ltCad, ltMsh,
    ltWtr, ltGrn, ltCnt, ltLgt, ltSec, ltVid, ltReg, ltTws, ltVlg, ltWms, ltDsp, ltSap
};
constexpr int LayerTypeCount = ltSap + 1;
// A set of layer types; its stored form is a 32-bit mask (ToMask()).
using TLayerSet = TSet<TLayerType, 32>;
using TLayerArray = std::vector<TLayerType>;

// The three-letter code of each layer type ("XXX" for ltNone).
extern const std::array<QString, LayerTypeCount> LayerTypeCodes;
// The same table under the name the layer framework uses for it.
inline const std::array<QString, LayerTypeCount>& LayerTypeSigns = LayerTypeCodes;
// The Czech caption of each layer type ("Neznámá vrstva" for ltNone).
extern const std::array<QString, LayerTypeCount> LayerTypeCaptions;
// The Czech name of one element of each layer type ("Neznámý prvek" for
// ltNone), which texts about a single object start with.
extern const std::array<QString, LayerTypeCount> LayerElementNames;

enum TAppPlatform : uint8_t { apMap, apIMap, apPortable, apTool, apShare, apService };
constexpr int AppPlatformCount = apService + 1;
// A set of platforms; stored as one byte (ToMask()).
using TAppPlatforms = TSet<TAppPlatform, 8>;
extern const std::array<QString, AppPlatformCount> AppPlatformNames;

// The layer type whose code equals Text exactly; ltNone when none does.
TLayerType StrToLayerType(const QString& Text);
// The codes of the members in type order, joined by ",".
QString LayerTypesToStr(const TLayerSet& Set);
// The layer types whose code is one of the ","-separated parts of Text
// (compared without regard to case, parts not trimmed).
TLayerSet StrToLayerTypes(const QString& Text);
TLayerArray MakeLayerArray(std::initializer_list<TLayerType> Types);
// The first index of LayerType in Array, or -1.
int IndexOfLayerType(TLayerType LayerType, const TLayerArray& Array);

// The platforms whose name is one of the ","-separated parts of Text.
TAppPlatforms StrToAppPlatforms(const QString& Text);
// The names of the members in order, joined by ",".
QString AppPlatformsToStr(const TAppPlatforms& Platforms);

// Clears List, then adds every ";"-separated part of Text that splits at "="
// into exactly two pieces and whose name (without regard to case) is not in
// the list yet. Nothing happens without a list.
void StrToNameValueList(const QString& Text, QStringList* List);
// The lines of List joined by ";"; empty for no list.
QString NameValueListToStr(const QStringList* List);
