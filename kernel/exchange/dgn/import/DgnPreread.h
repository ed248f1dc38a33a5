#pragma once
// The first pass of the design-file imports: the drawing read once, under a
// progress run that the user may interrupt, for what the import's wizard
// shows and the import then relies on: the importable element types that
// occur, the elements counted per level, the drawing's own level names, its
// colour table (the standard DGN colours when it has none), the extent of
// the importable elements in map coordinates and the number of shared cell
// definitions. Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapTypes.h"
#include "kernel/exchange/dgn/DgnImportTypes.h"
#include "kernel/exchange/dgn/DgnReader.h"
#include "kernel/exchange/dgn/DgnSettings.h"

#include <array>
#include <memory>

class IGrfObject;
class IObjLevels;
class IObjPalette;
class IObjPointDef;
class tDgnDisplayElement;
struct TIdaFullName;

struct TDgnPreread
{
    tSetOfDgnKind Kinds;
    // Importable elements per level 1 to 63 (entry 0 unused).
    std::array<int, 64> LevelCounts{};
    // Importable elements on level 0, which no design-file level is: the
    // wizards list levels 1 to 63 only and import nothing of level 0, and
    // the read says so in the progress list.
    int Level0Count = 0;
    // The level names of the drawing's level-name table.
    std::shared_ptr<IObjLevels> LevelNames;
    std::shared_ptr<IObjPalette> Palette;
    // Empty (all zero) when the drawing has no importable element.
    TMapRectF Rect;
    int DefCount = 0;

    // Reads File afresh under a progress run captioned Caption and the file
    // name, asking Question before an interruption; Classes decode the
    // elements (the reader's own when empty). lrError puts the reader's
    // message in the progress list; lrAbort is the user's interruption.
    TReadResult Read(const QString& File, const QString& Caption, const QString& Question,
                     const tDgnClassChooser& Classes);
    // ckNegative when the extent lies wholly at 0 or below.
    TCoordKind CoordKind() const;
    // The levels with elements, ascending, with their names in the drawing
    // ("???" for a level the drawing does not name); ShortNames takes the
    // part of a name after its last backslash.
    TDgnLevels Levels(bool ShortNames) const;
};

// What the progress list says of Count elements on level 0.
QString DgnLevel0Note(int Count);
// What a wizard says when the drawing lists no level to choose.
QString DgnNoLevelsNote();

// What an import's second pass hands every element's conversion: the shift,
// the scale, the quadrant and the text factors (font height and width, text
// shift along Y and X as a fraction of the font size).
void DgnSetImportGeometry(tDgnSettings& Settings, const TMapCoordF& Move, double Zoom, TCoordKind CoordKind,
                          double HeightKoefTxt, double WidthKoefTxt, double MoveYKoefTxt, double MoveXKoefTxt);

// The second pass of an import: File read again with complex elements
// assembled, elements the reader could not decode listed as warnings, each
// element handed to Element; lrError puts the reader's message in the
// progress list, formatted by ErrorFmt (the file's name, then the message)
// when given.
TReadResult DgnImportPass(const QString& File, const tDgnClassChooser& Classes, const tDgnCallBack& Element,
                          const QString& ErrorFmt = QString());
// Per element of a pass: false, with Abort set, once the user has stopped
// the run; otherwise the progress moved on.
bool DgnImportStep(float Progress, bool& Abort);
// The destination level of the link of DgnLevel; 0 when none links it.
uint16_t DgnDestLevelOf(const TDgnLevelLinks& Links, uint8_t DgnLevel);

// The point definition of a shared cell definition (type 34), drawn about
// its own origin; null for another element or a failed conversion.
std::shared_ptr<IObjPointDef> DgnCellDefinition(tDgnDisplayElement& Element, tDgnSettings& Settings);
// The graphic object of an element whose type is importable and among
// Kinds and whose level (1 to 63) is among Levels; null otherwise, and with
// TestWorkingRect for an object not wholly inside the application's
// working territory.
std::shared_ptr<IGrfObject> DgnSelectedObject(tDgnDisplayElement& Element, const tSetOfDgnKind& Kinds,
                                              const TByteSet& Levels, bool TestWorkingRect);
// An imported object's layer type, table, identifier (without external
// links) and its creation and update by User at Time.
void DgnStampImported(IGrfObject& Obj, TLayerType Layer, const TIdaFullName& Table, const TGrfIdt& Idt,
                      TDateTime Time, uint32_t User);
