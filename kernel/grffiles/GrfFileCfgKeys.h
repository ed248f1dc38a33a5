/*
 * Gives names to the texts under which a graphic file's display settings are kept, so that
 * loading, saving and the editing pages address the same place. A setting is found by a section
 * path plus a key, and the path is the owner's section joined to one of the Sec names by a
 * backslash. Key names can therefore recur in several sub-sections without clashing. The texts are
 * themselves the stored format: after a change to one, values saved under the old text are no
 * longer found and the defaults apply.
 */
#pragma once
// The sub-sections and keys of a graphic file's display configuration in the
// configuration store, shared by its stored form and its pages (a page edits
// the key of the same name).
#include <QString>

namespace GrfFileCfgKeys {

inline const QString SecLevels = QStringLiteral("Levels");
inline const QString SecLabels = QStringLiteral("Labels");
inline const QString SecKinds = QStringLiteral("Kinds");
inline const QString SecStyle = QStringLiteral("Style");
inline const QString SecMonostyle = QStringLiteral("Monostyle");
// Also holds KeyLineStationingDist, although the look of the stationing text is kept under
// SecStat.
inline const QString SecObjectCfg = QStringLiteral("ObjectCfg");
inline const QString SecVertices = QStringLiteral("Vertices");
inline const QString SecLabelStyle = QStringLiteral("LabelStyle");
// Loaded and saved for every layer type, while its page is registered only when UseStationingPages
// holds.
inline const QString SecStat = QStringLiteral("Stat");

inline const QString KeyScaleRange = QStringLiteral("ScaleRange");
inline const QString KeyLabelScaleRange = QStringLiteral("LabelScaleRange");
// Used in the owner's section and again under Levels, Labels, Kinds and Vertices. In the lists of
// levels, labels and kinds it holds one entry per identifier, elsewhere a single window check.
inline const QString KeyDraw = QStringLiteral("Draw");
inline const QString KeyIdent = QStringLiteral("Ident");
// The switch for the labels of the whole file. The switches of single levels are under SecLabels
// with KeyDraw.
inline const QString KeyLabelDraw = QStringLiteral("LabelDraw");
// Followed by the window's number 0 to 3.
inline const QString KeyOrder = QStringLiteral("Order");
// Under Levels the default is 0, under Kinds it is 1.
inline const QString KeyActive = QStringLiteral("Active");
inline const QString KeyActiveStyleTheme = QStringLiteral("ActiveStyleTheme");
inline const QString KeyActiveLabelTheme = QStringLiteral("ActiveLabelTheme");
// This key and KeyDrawMasked are read and written for ltGrf layers only.
inline const QString KeyActiveDrawMask = QStringLiteral("ActiveDrawMask");
inline const QString KeyDrawMasked = QStringLiteral("DrawMasked");
inline const QString KeyPointSpreadMeters = QStringLiteral("PointSpreadMeters");
inline const QString KeyPointSpreadPoints = QStringLiteral("PointSpreadPoints");
inline const QString KeyTextSpreadMeters = QStringLiteral("TextSpreadMeters");
inline const QString KeyTextSpreadPoints = QStringLiteral("TextSpreadPoints");
inline const QString KeyLineStyleSpreadMeters = QStringLiteral("LineStyleSpreadMeters");
inline const QString KeyLineStyleSpreadPoints = QStringLiteral("LineStyleSpreadPoints");
inline const QString KeyReadingOrder = QStringLiteral("ReadingOrder");
inline const QString KeyAcceptExpiried = QStringLiteral("AcceptExpiried");

// Turns the uniform style on as a whole. The UseXxx keys after it decide attribute by attribute,
// each beside a key that holds the value.
inline const QString KeyUse = QStringLiteral("Use");
inline const QString KeyUseOutlineWidth = QStringLiteral("UseOutlineWidth");
inline const QString KeyUseOutlineColor = QStringLiteral("UseOutlineColor");
inline const QString KeyUseOutlineOpacity = QStringLiteral("UseOutlineOpacity");
inline const QString KeyUseFillingColor = QStringLiteral("UseFillingColor");
inline const QString KeyUseFillingOpacity = QStringLiteral("UseFillingOpacity");
inline const QString KeyOutlineWidth = QStringLiteral("OutlineWidth");
inline const QString KeyOutlineColorIndex = QStringLiteral("OutlineColorIndex");
inline const QString KeyFillingColorIndex = QStringLiteral("FillingColorIndex");
inline const QString KeyOutlineOpacity = QStringLiteral("OutlineOpacity");
inline const QString KeyFillingOpacity = QStringLiteral("FillingOpacity");
inline const QString KeyTextAdaptation = QStringLiteral("TextAdaptation");

inline const QString KeyPointZoom = QStringLiteral("PointZoom");
inline const QString KeyLineZoom = QStringLiteral("LineZoom");
inline const QString KeyHatchZoom = QStringLiteral("HatchZoom");
inline const QString KeySymbolRotation = QStringLiteral("SymbolRotation");
inline const QString KeyLabelMode = QStringLiteral("LabelMode");
inline const QString KeyLabelDisplayMode = QStringLiteral("LabelDisplayMode");
inline const QString KeyLineLabel = QStringLiteral("LineLabel");
inline const QString KeyLineLabelStep = QStringLiteral("LineLabelStep");
inline const QString KeyLineDirectionArrowStep = QStringLiteral("LineDirectionArrowStep");
inline const QString KeyLineDirectionArrowSize = QStringLiteral("LineDirectionArrowSize");
inline const QString KeyLineStationingDist = QStringLiteral("LineStationingDist");
inline const QString KeyShowUnknownPointDef = QStringLiteral("ShowUnknownPointDef");

// These four belong to SecVertices, together with KeyDraw and KeyScaleRange.
inline const QString KeySymbol = QStringLiteral("Symbol");
inline const QString KeySize = QStringLiteral("Size");
inline const QString KeyColor = QStringLiteral("Color");
inline const QString KeyOpacity = QStringLiteral("Opacity");

} // namespace GrfFileCfgKeys
