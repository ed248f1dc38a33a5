#pragma once
// The writer of a design-file export: graphic objects of a graphic file
// turned into the elements of a new two-dimensional design file. It decides
// what each object becomes (a line string, a shape, a cell of several
// elements, a shared cell of a point symbol, ...), on which design-file level
// and in which colour of the exported colour table, and it writes the file in
// its order: the seed and header element, the colour table, the level names,
// then one element (or cell) per object.
//
// The file goes through a save file: an element that cannot be written whole
// is cut back to where it began, so the file only ever holds whole elements;
// Close ends it with the end-of-design word and commits it, Discard drops it
// and leaves an earlier file of that name as it was. A failure of the file
// itself commits nothing.
//
// The database linkage (an MSLINK per linked element and the dBase
// catalogue and link tables beside the file) is that of tDgnDbLink.
//
// Main thread only: the objects it converts and their graphic files belong
// to the thread that read them.
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnDbLink.h"
#include "kernel/exchange/dgn/DgnFile.h"
#include "kernel/exchange/dgn/DgnSettings.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <memory>

class IObjLine;
class IObjArea;
class IObjLineDisplay;
class IObjAreaDisplay;

using tDgnDisplayElementPtr = std::unique_ptr<tDgnDisplayElement>;

class tDgnWriter : public tDGNFile
{
public:
    // "<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>"
    static const QString MsgOpenError;
    static const QString MsgNotExportable; // " nelze exportovat"
    // More vertices than this make a complex element instead of a line
    // string or shape.
    static constexpr int MaxStringPoints = 100;

    // Creates the file; raises EMsg from the open-error text when it cannot.
    explicit tDgnWriter(const QString& aFileName);
    // Closes (and commits) a file that was neither closed nor discarded.
    ~tDgnWriter() override;

    // ---- properties, set before writing ----
    const TLevelLinks& LevelLinks() const { return FLevelLinks; }
    void SetLevelLinks(const TLevelLinks& Value) { FLevelLinks = Value; }
    TCoordKind CoordKind() const { return FCoordKind; }
    void SetCoordKind(TCoordKind Value) { FCoordKind = Value; }
    const QString& SubDirDb() const { return FSubDirDb; }
    void SetSubDirDb(const QString& Value) { FSubDirDb = Value; }
    bool MakeDbLink() const { return FDbLink.MakeDbLink(); }
    // True prepares the database side at once; ErrMsg says why it failed.
    void SetMakeDbLink(bool Value);
    const QString& ErrMsg() const { return FDbLink.ErrMsg(); }
    bool MakeIdxFile() const { return FDbLink.MakeIdxFile; }
    void SetMakeIdxFile(bool Value) { FDbLink.MakeIdxFile = Value; }
    void SetGetTblName(const TGetTblName& Value) { FDbLink.GetTblName = Value; }
    void SetAddStructTbl(const TAddStructTbl& Value) { FDbLink.AddStructTbl = Value; }
    void SetAddDbData(const TAddDbData& Value) { FDbLink.AddDbData = Value; }
    void SetGetMapID(const TGetEntityNum& Value) { FDbLink.GetMapID = Value; }
    void SetEntityNum(const TGetEntityNum& Value) { FDbLink.EntityNum = Value; }
    void SetGetNameCell(const TGetNameCell& Value) { FGetNameCell = Value; }
    const TMSCatlog& MSCatlog() const { return FDbLink.MSCatlog; }
    void SetMSCatlog(const TMSCatlog& Value) { FDbLink.MSCatlog = Value; }
    const tDgnDbLink& DbLink() const { return FDbLink; }
    // Where the link tables claim their files before they are made; set
    // before the linkage is switched on.
    void SetOutputFiles(TOutputFiles* Files) { FDbLink.OutputFiles = Files; }
    // Whether a write of the link tables did not reach the disk.
    bool LinkWriteFailed() const { return !FDbLink.WriteFailedFile().isEmpty(); }
    // The file of the first write that failed, a link table's or (empty)
    // the design file's, and why.
    QString FailedFile() const { return FDbLink.WriteFailedFile(); }
    QString FailureCause() const { return LinkWriteFailed() ? FDbLink.WriteFailure() : WriteFailure(); }

    bool ExportLabel = false;
    bool ObjToCell = false;
    bool PointToCell = false;
    bool DashToCell = false;
    bool HatchToCell = false;
    bool WireFrame = false;
    tDgnFont FontTxt = dfSTANDARD;
    double HeightKoefTxt = 0.75;
    double WidthKoefTxt = 0.5;
    double MoveYKoefTxt = 0.1;
    double MoveXKoefTxt = 0.1;

    double Scale() const;
    // The export projection: 1 : Value at 96 dpi about (0, 0), unrotated.
    void SetScale(double Value);
    const IMapProjection& Projection() const { return *FProjection; }

    // ---- the file in its order ----
    bool WriteFileHdr(QString& Error);
    // The colour table: aBackgroundColor as colour 0, then at most 255 of
    // the palette's colours. The palette itself is never changed.
    bool WritePalette(const IObjPalettePtr& aPalette, uint32_t aBackgroundColor, QString& Error);
    bool WriteLevels(QString& Error);
    // False with the reason when the element could not be written (nothing
    // of it stays in the file); true also for an object that gives nothing.
    bool WriteObject(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg, QString& Error);
    // Closes the link tables, then ends the file with the end-of-design
    // word and commits it; a link table that the disk did not take whole
    // commits nothing.
    bool Close();
    // Drops the file: an earlier file of the name stays as it was. The link
    // tables are closed.
    void Discard();

    // ---- what the conversion decides ----
    // The design-file level of a graphic level: its link's number, 1 without
    // a link or for 0.
    uint8_t DgnLevelOf(uint16_t Level) const;
    // The colour-table entry nearest to the object's colour under Cfg
    // (opaque black beyond Cfg's palette).
    uint8_t DgnColorOf(TPaletteColor Color, const TGrfDrawCfg& Cfg) const;
    const TPalette& DgnPalette() const { return FDgnPalette; }
    const tCellNames& CellNames() const { return FCellNames; }
    tDgnSettings& Settings() { return FDgnSettings; }

    // The element an object becomes; null when it gives nothing.
    tDgnDisplayElementPtr ConvertObject(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg);

private:
    // The new element wired to this file, with the settings and the level.
    template <class T>
    std::unique_ptr<T> make(uint16_t GrfLevel);
    std::unique_ptr<tDgnCellHdr2d> newCell(const IGrfObjectPtr& GrfObj);
    // Copies of the object with the colours, widths and wire frame of the export.
    void exportLineDisplay(IObjLineDisplay& Obj, const TGrfDrawCfg& Cfg) const;
    void exportAreaDisplay(IObjAreaDisplay& Obj, const TGrfDrawCfg& Cfg, bool OpacityRule) const;
    TMapSize pixels(const TMapSize& Size) const;

    tDgnDisplayElementPtr convertLine(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg);
    tDgnDisplayElementPtr convertArea(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg);
    tDgnDisplayElementPtr convertEllipse(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg);
    tDgnDisplayElementPtr convertArc(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg);
    tDgnDisplayElementPtr convertGroup(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg);
    tDgnDisplayElementPtr convertPoint(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg);
    tDgnDisplayElementPtr convertText(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg);
    tDgnDisplayElementPtr convertDimension(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg);
    // What the object draws on the collecting canvas, as plain objects.
    TGrfObjects drawnObjects(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg, bool Body, bool Label,
                             bool SplitDashes, bool SplitHatches) const;
    // The shared cell definition of a point symbol, written once per file;
    // its cell name.
    QString writeDefinition(const IGrfObjectPtr& Point, const std::shared_ptr<IObjPointDef>& Def,
                            const TIdaFullName& Table, const TGrfDrawCfg& Cfg);
    bool plainPoint(const IGrfObjectPtr& GrfObj) const;
    // Appends the element whole, or nothing of it.
    bool writeElement(tDgnDisplayElement& Element, QString& Error);

    TLevelLinks FLevelLinks;
    TCoordKind FCoordKind = ckPositive;
    QString FSubDirDb;
    TGetNameCell FGetNameCell;
    IMapProjectionPtr FProjection;
    tCellNames FCellNames;
    TPalette FDgnPalette;
    tDgnSettings FDgnSettings;
    tDgnDbLink FDbLink;
    int32_t FIdEntity = 0;
};
