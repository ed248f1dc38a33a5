#pragma once
// The element model of design files: every element the program understands
// is a tDgnElement. An element is either decoded from a header and body that
// the reader found, or made empty, filled from a map object and asked to
// write itself through a save callback; elements never touch the file.
// Graphic elements carry a display header and attribute linkages (database
// links, area fill, line style and text kind), kept in tAttributeLinkage.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/exchange/dgn/DgnFile.h"
#include "kernel/exchange/dgn/DgnSettings.h"
#include "kernel/objects/GrfTypes.h"

#include <functional>
#include <memory>
#include <vector>

class IGrfObject;
using IGrfObjectPtr = std::shared_ptr<IGrfObject>;
class INVObject;
using INVObjectPtr = std::shared_ptr<INVObject>;
struct TGrfDrawCfg;

// Appends the bytes (aPosition -1) or rewrites them at a file offset.
using tSaveDgnData = std::function<bool(const tDgnData& aDgnData, int aPosition)>;
// The file offset at which the next appended byte will land.
using tGetDgnPosition = std::function<int()>;
using tSetDgnPosition = std::function<void(int aPosition)>;

// Texts of a failed save.
inline const QString DgnErrWrite = QStringLiteral("Chyba při zápisu");
inline const QString DgnErrNoSaveData = QStringLiteral("Nenalezena metoda SaveData");
inline const QString DgnErrNoASaveData = QStringLiteral("Nenalezena metoda aSaveData");
inline const QString DgnErrNoGetDgnPos = QStringLiteral("Nenalezena metoda GetDgnPos");
inline const QString DgnErrNoSetDgnPos = QStringLiteral("Nenalezena metoda SetDgnPos");

// The Czech name of an element type; empty for a type without one.
QString DgnElementTypeName(int Kind);

class tDgnElement
{
public:
    tDgnElement() = default;
    virtual ~tDgnElement() = default;
    tDgnElement(const tDgnElement&) = delete;
    tDgnElement& operator=(const tDgnElement&) = delete;

    // Decodes an element the reader found (the default constructor has run).
    virtual void Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings);
    virtual INVObjectPtr ConvertNV2000();
    // Hands the bytes to the save callback; counts them on success.
    virtual bool MakeSaveData(const tSaveDgnData& aSaveData, const tDgnData& aDgnData);
    virtual bool LoadGrfObject(const INVObjectPtr& aNVObject);
    virtual QString Name() const;
    virtual bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) = 0;

    uint8_t GetElementType() const { return fElementHdr.Kind; }
    void SetElementType(uint8_t Value) { fElementHdr.Kind = Value; }
    tElementHdr ElementHdr() const { return fElementHdr; }
    tElementHdr& ElementHdrRef() { return fElementHdr; }
    tDgnSettings* Settings() const { return fSettings; }
    void SetSettings(tDgnSettings* Value) { fSettings = Value; }
    uint32_t SavedBytes() const { return FSavedBytes; }
    void SetSavedBytes(uint32_t Value) { FSavedBytes = Value; }
    bool Complex() const { return fElementHdr.Complex; }
    void SetComplex(bool Value) { fElementHdr.Complex = Value; }

protected:
    // The settings, which every conversion needs.
    tDgnSettings& settings() const;

    tElementHdr fElementHdr;
    tDgnSettings* fSettings = nullptr;
    uint32_t FSavedBytes = 0;
};
using tDgnElementPtr = std::unique_ptr<tDgnElement>;

// ---------------------------------------------------------------------------

struct TFillDBase
{
    // Bit 0 fill present, bit 1 database link present.
    uint8_t Status = 0;
    uint8_t Color = 0;
};

struct TDataBaseEntry
{
    uint16_t Entity = 0;
    int32_t Link = 0;
};

struct TDataBase
{
    // 1 DMRS, 2 xBase, 3 ODBC.
    uint8_t IDLinkType = 0;
    uint16_t IDUserBase = 0;
    int IDDataBaseCount = 0;
    std::array<TDataBaseEntry, 10> IDDataBase{};
    int32_t IDElement = 0;
};

class tAttributeLinkage
{
public:
    virtual ~tAttributeLinkage() = default;
    // Gives the object its first style: from the configuration's styles, or,
    // when they do not know it, from its default styles.
    virtual void AtribFromGrf(IGrfObject& GrfObj, const TGrfDrawCfg& DrawCfg);

    void ClearAttrLinkage();
    // Walks the linkages from Pos to the end of Data for an element of type
    // ElementType; a linkage that would run past the end ends the walk.
    void Decode(const tDgnData& Data, int Pos, uint8_t ElementType);

    bool FillArea() const { return FFillDBase.Status & 1; }
    uint8_t FillColor() const { return FFillDBase.Color; }
    const TFillDBase& FillDBase() const { return FFillDBase; }
    const TDataBase& DataBase() const { return FDBase; }
    uint16_t StyleLine() const { return FStyleLine; }
    uint8_t TypeText() const { return FTypeText; }

private:
    void addDataBase(uint8_t LinkType, uint16_t Entity, int32_t Link);

    TFillDBase FFillDBase;
    TDataBase FDBase;
    uint16_t FStyleLine = 0;
    uint8_t FTypeText = 0;
};

// Kernel and design-file line styles, weights and justification.
uint8_t GetDGNLineStyle(int aGrfLineStyle);
TMCDashStyle GetGrfLineStyle(uint8_t aDgnLineStyle);
uint8_t GetDGNLineWidth(const TMapSize& aGrfLineWidth);
TMapSize GetGrfLineWidth(uint8_t aDgnLineWidth);
uint8_t GetDgnJustification(const TJustification& aGrfJust);
TJustification GetGrfJustification(uint8_t aDgnJust);

struct tDbLinkParam
{
    uint16_t MsTypEntit = 4;
    uint16_t MsFeature = 0x001D;
    uint16_t EntNum = 0;
    int32_t MsLink = 0;
};

enum tLinkAttr : uint8_t { laFill = 1, laDB = 2, laFeature = 4 };
using tLinkAttrs = uint8_t;
using TLink8 = std::array<uint16_t, 8>;

// The linkage words as written: the feature and database links filled with
// an element's own parameters, the fill link with a colour.
std::array<uint16_t, 4> DgnFeatureLinkage(const tDbLinkParam& P);
TLink8 DgnDatabaseLinkage(const tDbLinkParam& P);
TLink8 DgnFillLinkage(uint8_t Color);
QByteArray DgnWordsToRaw(const uint16_t* Words, int Count);

class tDgnDisplayElement : public tDgnElement
{
public:
    tDgnDisplayElement();
    ~tDgnDisplayElement() override;

    void Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings) override;
    virtual void ReadDisplayHdr(const tDgnData& Data, int& Pos);
    virtual void ReadBody(const tDgnData& Data, int& Pos);
    virtual void ReadLinkages(const tDgnData& Data, int& Pos);
    // The range in metres without the sign of the coordinate kind.
    virtual TMapRectF ElmRect() const;
    virtual IGrfObjectPtr Convert2000() = 0;
    virtual bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) = 0;
    virtual bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) = 0;
    using tDgnElement::LoadGrfObject;
    virtual TPileElements ConvertPile();
    virtual void MakeTransformace(const tDgnTrans& aTrans);

    const tDisplayHdr& DisplayHdr() const { return fDisplayHdr; }
    tDisplayHdr& DisplayHdrRef() { return fDisplayHdr; }
    tAttributeLinkage& Attributes() const { return *fAttributes; }
    const tDbLinkParam& DbLinkParam() const { return FDbLinkParam; }
    // The element's own database and feature links; they go out with it.
    void SetDbLinkParam(const tDbLinkParam& Value);
    tLinkAttrs LinkAttrs() const { return FLinkAttrs; }
    void SetLinkAttrs(tLinkAttrs Value) { FLinkAttrs = Value; }
    const TLink8& LinkFill() const { return FLinkFill; }
    void SetFillColor(uint8_t Color);
    const tGetDgnPosition& GetDgnPosition() const { return FGetDgnPos; }
    void SetGetDgnPosition(const tGetDgnPosition& Value) { FGetDgnPos = Value; }
    const tSetDgnPosition& SetDgnPosition() const { return FSetDgnPos; }
    void SetSetDgnPosition(const tSetDgnPosition& Value) { FSetDgnPos = Value; }
    uint8_t Level() const { return fElementHdr.Level; }
    void SetLevel(uint8_t Value) { fElementHdr.Level = Value; }
    bool Hole() const { return fDisplayHdr.Info; }
    void SetHole(bool Value) { fDisplayHdr.Info = Value; }
    // The database record of the linkages; null without a database link.
    const TDataBase* LinkDataBase() const;

    void SetRangeFromRect(const TMapRectF& Rect);
    void SetRangeFromPoints(const tDgnPoints& Points);
    void SetRangeFromLines(const tElmLines& Lines);
    void InitDisplayHdr();
    int LinkageWords() const;
    bool SaveLinkages(const tSaveDgnData& aSaveData);

protected:
    // Header, display header, the body pieces and the linkages, with the
    // words to follow W and the attribute index A of the body alone.
    bool saveElement(const tSaveDgnData& aSaveData, QString& Error, int W, int A, const QList<tDgnData>& Body,
                     const QString& MissingText);
    // The level, complex and deleted flags and linkages cleared for a fill
    // from a map object.
    void clearForLoad();

    tDisplayHdr fDisplayHdr;
    std::unique_ptr<tAttributeLinkage> fAttributes;
    tDbLinkParam FDbLinkParam;
    tLinkAttrs FLinkAttrs = 0;
    TLink8 FLinkFill;
    tGetDgnPosition FGetDgnPos;
    tSetDgnPosition FSetDgnPos;
};

class tDgnComplexElement : public tDgnDisplayElement
{
public:
    ~tDgnComplexElement() override;
    // Null is ignored.
    void AddComponent(std::unique_ptr<tDgnDisplayElement> Component);
    // Removed and handed over; null for an index outside the components.
    std::unique_ptr<tDgnDisplayElement> ExtractComponent(int Index);
    tDgnDisplayElement* GetComponent(int I) const;
    int ComponentCount() const { return fComponentCount; }
    // The bytes of the components (cells).
    virtual int ComponentsSize() const = 0;
    void MakeTransformace(const tDgnTrans& aTrans) override;

protected:
    std::vector<std::unique_ptr<tDgnDisplayElement>> fComponents;
    int fComponentCount = 0;
};

// The type control block: its constructor gives the settings the drawing's
// working units and global origin.
class tTcb : public tDgnElement
{
public:
    tTcb() { SetElementType(9); }
    void Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings) override;
    // Writes the block back as it was read.
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;

private:
    tDgnData fData;
};

// An element of the class that decodes that type, built from what the
// reader found; null for a type the program skips (and every 3D element).
using tDgnElementFactory = std::function<tDgnElementPtr()>;
tDgnElementFactory DgnElementClass(int Type, int Level, bool ThreeD);
tDgnElementPtr DgnCreateElement(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings,
                                bool ThreeD = false);
