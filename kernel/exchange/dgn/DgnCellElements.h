#pragma once
// The elements that group or describe others: the cell header (type 2) and
// the shared cell definition (type 34) with their components, the shared
// cell instance (type 35) placing a definition, the colour table (type 5 on
// level 1), the level-name table (type 66 on level 6) and the header element
// an export begins with (type 66 on level 10); and what the import and
// export share: the cell-name table, the standard palette, the level and
// link tables and dBase-safe names.
#include "kernel/exchange/dgn/DgnElement.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjLevelsIntf.h"

class IObjPoint;
class IObjPointDef;
class TObjPalette;

// The cell name of a text: upper case, 6 characters, letters without
// diacritics.
QString MakeCellName(const QString& Text);

struct tCellNameRec
{
    QString DatabaseName;
    QString TableName;
    int32_t DefNumber = 0;
    QString CellName;
};
using tCellNames = QList<tCellNameRec>;

bool FindCellName(const tCellNames& Table, const QString& DatabaseName, const QString& TableName, int32_t DefNumber,
                  QString& CellName);
// A cell name no entry has yet (ignoring case): the name, else its first
// characters followed by a counter from 1; the entry is appended.
void AddCellName(tCellNames& Table, const QString& DatabaseName, const QString& TableName, QString& CellName,
                 const QString& Name, int32_t DefNumber);
// The 255 colours of the standard design-file palette, opaque.
void FillStandardDgnPalette(TObjPalette& Palette);

// A level of the graphic file and the design-file level it is written on.
struct TLevelLinkRec
{
    tGrfLevelRec GrfLevel;
    int Count = 0;
    uint16_t DGNLevelNumber = 0;
    QString DGNSrcLevelName;
};
using TLevelLinks = QList<TLevelLinkRec>;

int IndexOfDgnLevelLink(const TLevelLinks& Links, int Level);
void AddGrfLevelRec(const tGrfLevelRec& Rec, tGrfLevelRecs& Recs);
void AddLinkRow(const TLinkRow& Row, tLinkTable& Table);
// The name, or when longer than 10 characters its first 8 and N as two
// digits; upper case.
QString MakeDbfName(const QString& Name, int N);

// ---------------------------------------------------------------------------

class tDgnCellHdr2d : public tDgnComplexElement
{
public:
    // A shared cell definition (type 34); SetElementType(2) makes a cell.
    tDgnCellHdr2d() { SetElementType(34); }

    void ReadBody(const tDgnData& Data, int& Pos) override;
    // Placeholder, linkages, the components with the complex flag and the
    // cell's level, then the fixed part over the placeholder; the file
    // position ends after the last component on every path. A cell whose
    // words in description would not fit their 16-bit word is refused
    // before a byte is written.
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    // An area of its shapes (the first the outline, the others holes) or a
    // group of its drawable components.
    IGrfObjectPtr Convert2000() override;
    // Every component is a shape and the cell or one of its shapes carries
    // the hole mark.
    bool AreaWithHoles() const;
    // Reads nothing of the object: the display is reset and the range
    // becomes the union of the components' ranges.
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) override;
    TPileElements ConvertPile() override;
    // The bytes of the components, from the words in description.
    int ComponentsSize() const override;

    // A point-symbol definition (kind 134) from a shared cell definition,
    // converted in definition mode; null when nothing converts. Definition
    // mode is left on every path.
    std::shared_ptr<IObjPointDef> ConvertToObjPointDef();
    // Moves the components of the drawable types by the origin.
    void Shift(const tDgnPoint2d& aOrigin);

    QString CellName() const;
    void SetCellName(const QString& Name);
    int32_t NameCode() const { return FNameCode; }
    void SetNameCode(int32_t Value) { FNameCode = Value; }
    uint16_t Words() const { return fWords; }
    const tMatrix2x2& Transformation() const { return fTransformation; }
    const tDgnPoint2d& Origin() const { return fOrigin; }

    static constexpr int FixedSize2 = 92;
    static constexpr int FixedSize34 = 180;

private:
    int fixedSize() const { return GetElementType() == 2 ? FixedSize2 : FixedSize34; }
    QByteArray fixedPart(uint16_t Words) const;
    bool saveComponents(const tSaveDgnData& aSaveData, QString& Error);

    uint16_t fWords = 0;
    uint16_t fCellClass = 0;
    std::array<uint8_t, 8> fLevelIndicators{};
    tMatrix2x2 fTransformation{{{1, 0}, {0, 1}}};
    tDgnPoint2d fOrigin;
    int32_t FNameCode = std::numeric_limits<int32_t>::min();
};

// A cell header on level 0 takes the level (1 to 63) most of its components
// carry, the lowest on a tie; it stays 0 when no component has one.
void ComputeLevel(tDgnCellHdr2d& Cell);

// The shared cell instance: a definition placed at an origin.
class tDgnCell2d : public tDgnDisplayElement
{
public:
    tDgnCell2d() { SetElementType(35); }

    void ReadBody(const tDgnData& Data, int& Pos) override;
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    // A point of the definition numbered by the cell name.
    IGrfObjectPtr Convert2000() override;
    // Instances need the definition's size: LoadPoint.
    bool LoadGrfObject(const IGrfObjectPtr&) override { return false; }
    bool LoadGrfObject(const IGrfObjectPtr&, int) override { return false; }
    bool LoadPoint(IObjPoint& aPoint, const TMapRectF& Rect, double DefWidth, double DefHeight);
    TPileElements ConvertPile() override;
    void MakeTransformace(const tDgnTrans& aTrans) override;

    QString NameCell() const;
    void SetNameCell(const QString& Name);
    int32_t NameCode() const { return FNameCode; }
    bool ValidInstance() const { return FOrigin.X != 0 || FOrigin.Y != 0; }
    const tDgnPoint2d& Origin() const { return FOrigin; }
    const tDgnRange& RangeDiag() const { return FRangeDiag; }
    const tMatrix2x2& Transformation() const { return fTransformation; }
    double Rotation() const { return fRotation; }

    double XZoom = 1.0;
    double YZoom = 1.0;
    double Skew = 0;

private:
    int32_t FNameCode = 0;
    tDgnPoint2d FOrigin;
    tDgnRange FRangeDiag;
    double fRotation = 0;
    tMatrix2x2 fTransformation{{{1, 0}, {0, 1}}};
};

// The colour table: 256 colours, entry 0 the background.
class tDgnColorPalette : public tDgnElement
{
public:
    tDgnColorPalette();

    void Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings) override;
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    // A map palette of 256 opaque colours, the background last.
    INVObjectPtr ConvertNV2000() override;
    // Entry 0 the background, entries 1 to min(count, 255) the map's
    // colours, the rest black.
    bool LoadGrfObject(const INVObjectPtr& aNVObject) override;

    const tDGNPalette& Palette() const { return FDGNPalette; }
    tDGNPalette& PaletteRef() { return FDGNPalette; }
    uint32_t BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(uint32_t Value) { FBackgroundColor = Value & 0xFFFFFF; }

private:
    tDGNPalette FDGNPalette{};
    uint32_t FBackgroundColor = 0;
};

struct tLevelNameBaseRec
{
    uint16_t Number = 0;
    QByteArray Name;    // at most 32 bytes
    QByteArray Comment; // at most 64 bytes
    uint16_t GroupNumber = 0;
};

// The level-name table: up to 8 levels an element.
class tDgnLevelName : public tDgnElement
{
public:
    tDgnLevelName();

    void Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings) override;
    // One element per 8 levels; nothing (and True) without levels.
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    // A levels table when the element names levels; null otherwise.
    INVObjectPtr ConvertNV2000() override;
    // The levels of a levels table; False when it has none.
    bool LoadGrfObject(const INVObjectPtr& aNVObject) override;
    // A level numbered 1 to 63 and not yet present.
    bool AddLevel(uint16_t Number, const QString& Name);

    tGrfLevelRecs GrfLevels;
    uint16_t Unknown = 0;
    uint16_t Typ = 0;
    uint16_t LvCount = 0;
    std::array<tLevelNameBaseRec, 8> Levels{};

    static constexpr int BodySize = 838;
};

// The header element written first: the databases' subfolder as the
// start-up command.
class tDgnHeader : public tDgnElement
{
public:
    tDgnHeader();

    void Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings) override;
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;

    QString SubDirDb() const;
    // At most 12 characters are kept.
    void SetSubDirDb(const QString& Value);

private:
    std::array<uint8_t, 256> StartAppCmd{};
};
