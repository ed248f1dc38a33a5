#pragma once
// The draw configuration every object is drawn, labelled and styled with,
// and the abstract style, palette and link tables it refers to. The tables
// are implemented by the graphic files' definition objects; here they hold
// only the operations the objects call.
#include "kernel/objects/GrfTypes.h"
#include "kernel/objects/NVObject.h"

#include <memory>
#include <typeinfo>

// A palette kept as a definition object of a graphic file: its colours by
// position.
class IObjPalette : public virtual INVObject
{
public:
    virtual TPalette GetPalette() const = 0;
    virtual int GetColorCount() const = 0;
    // The ARGB colour at Index; callers keep Index below the count.
    virtual uint32_t GetColor(int Index) const = 0;
};
using IObjPalettePtr = std::shared_ptr<IObjPalette>;

// A reference to the display record of one object class (line display, area
// display, ...), handed to a style table that knows the record of each kind.
// The record's type travels with it: As<T> gives null for another type, so a
// table never writes through a record of the wrong class.
class TObjDisplayRef
{
public:
    TObjDisplayRef() = default;
    template <typename T>
    explicit TObjDisplayRef(T& Rec) : FRec(&Rec), FType(&typeid(T))
    {
    }
    template <typename T>
    T* As() const
    {
        return FType && *FType == typeid(T) ? static_cast<T*>(FRec) : nullptr;
    }
    bool IsEmpty() const { return FRec == nullptr; }

private:
    void* FRec = nullptr;
    const std::type_info* FType = nullptr;
};

// One style of a styles table: its name, a free description and the style
// object whose display, label display and cross-out are the style.
struct TStyleRec
{
    QString Name;
    QString Description;
    IMapObjectPtr StyleObj;
};

// A table of named styles per object kind. Each operation answers False when
// it did not apply the style (no style of that name), so that the caller can
// try the default styles. The table itself (kernel/definitions) answers every
// operation; the bodies here serve test doubles of the objects' drawing,
// which ask only for the styles applied.
class IObjStyles : public virtual INVObject
{
public:
    // The style theme the table belongs to.
    virtual int32_t GetTheme() const { return 0; }
    virtual void SetTheme(int32_t Value) { (void)Value; }
    // Index in 0 .. GetStyleCount() - 1; the empty record otherwise.
    virtual TStyleRec GetStyleRec(int Index) const { return (void)Index, TStyleRec(); }
    virtual int GetStyleCount() const { return 0; }
    // The style applied to the whole object.
    virtual bool StyleApply(const QString& StyleName, IMapObject& Obj) = 0;
    // The style applied to the display record of an object of Kind.
    virtual bool StyleApplyDisp(const QString& StyleName, uint8_t Kind, TObjDisplayRef Disp) = 0;
    virtual bool StyleApplyCrossOut(const QString& StyleName, uint8_t Kind, TCrossOut& CrossOut) = 0;
    virtual bool StyleApplyLabelDisp(const QString& StyleName, uint8_t Kind, TTextCfg& LabelDisp) = 0;
    // The style of that name and kind; the empty record when there is none.
    virtual TStyleRec StyleFind(const QString& StyleName, uint8_t Kind) const
    {
        return (void)StyleName, (void)Kind, TStyleRec();
    }
    virtual bool StyleExists(const QString& StyleName, uint8_t Kind) const
    {
        return (void)StyleName, (void)Kind, false;
    }
    // Adds the style, or replaces the description and object of the style of
    // that name and Obj's kind; Obj becomes the style object.
    virtual void StyleWrite(const QString& StyleName, const QString& Description, const IMapObjectPtr& Obj)
    {
        (void)StyleName, (void)Description, (void)Obj;
    }
    virtual void StyleDelete(const QString& StyleName, uint8_t Kind) { (void)StyleName, (void)Kind; }
};
using IObjStylesPtr = std::shared_ptr<IObjStyles>;

// One link of a link table: its name and the table it stands for. An empty
// DatabaseName means the database of the graphic file holding the table.
struct TLinkRow
{
    QString Name;
    TIdaFullName Table;

    friend bool operator==(const TLinkRow&, const TLinkRow&) = default;
};
using tLinkTable = QList<TLinkRow>;

// A table of named links: to the graphic files whose definitions the objects
// use, to tables of external databases or to document sites. Objects and
// tools store a link's name; the table turns it into the full table name.
// Names compare without regard to ASCII case, the first matching row counts.
// The table itself (kernel/definitions) answers every operation; the bodies
// here serve the objects' test doubles, which only resolve links.
class IObjLinkTable : public virtual INVObject
{
public:
    virtual int GetLinkCount() const { return 0; }
    // Rows added by a larger count are empty.
    virtual void SetLinkCount(int Value) { (void)Value; }
    // By position (0 .. count - 1, kept in range by the caller). GetLinks
    // gives the row with an empty database replaced by the owner's; the
    // field getters give what is stored.
    virtual TLinkRow GetLinks(int Ind) const { return (void)Ind, TLinkRow(); }
    virtual void SetLinks(int Ind, const TLinkRow& Value) { (void)Ind, (void)Value; }
    virtual QString GetLinkName(int Ind) const { return (void)Ind, QString(); }
    virtual void SetLinkName(int Ind, const QString& Value) { (void)Ind, (void)Value; }
    virtual QString GetLinkDatabaseName(int Ind) const { return (void)Ind, QString(); }
    virtual void SetLinkDatabaseName(int Ind, const QString& Value) { (void)Ind, (void)Value; }
    virtual QString GetLinkTableName(int Ind) const { return (void)Ind, QString(); }
    virtual void SetLinkTableName(int Ind, const QString& Value) { (void)Ind, (void)Value; }
    virtual QString GetLinkPassword(int Ind) const { return (void)Ind, QString(); }
    virtual void SetLinkPassword(int Ind, const QString& Value) { (void)Ind, (void)Value; }

    // By name. The position of the link, -1 when none.
    virtual int LinkIndex(const QString& Name) const { return (void)Name, -1; }
    // The first link to that table (the owner's database standing in for an
    // empty one); empty text when none.
    virtual QString FindLink(const QString& DatabaseName, const QString& TableName) const
    {
        return (void)DatabaseName, (void)TableName, QString();
    }
    virtual bool LinkExists(const QString& Name) const { return LinkIndex(Name) >= 0; }
    // Appends the link unless its name exists; True when appended.
    virtual bool LinkAdd(const QString& Name, const TIdaFullName& Table) { return (void)Name, (void)Table, false; }
    virtual bool LinkAdd(const QString& Name, const QString& DatabaseName, const QString& TableName,
                         const QString& Password)
    {
        return LinkAdd(Name, TIdaFullName::Make(DatabaseName, TableName, Password));
    }
    // False when there is no such link.
    virtual bool LinkDelete(const QString& Name) { return (void)Name, false; }
    // Replaces the table of an existing link; adds none.
    virtual void LinkUpdate(const QString& Name, const TIdaFullName& Table) { (void)Name, (void)Table; }
    virtual void LinkUpdate(const QString& Name, const QString& DatabaseName, const QString& TableName,
                            const QString& Password)
    {
        LinkUpdate(Name, TIdaFullName::Make(DatabaseName, TableName, Password));
    }
    // The link's database (the owner's for an empty one); empty text for an
    // unknown link.
    virtual QString LinkDatabaseName(const QString& Name) const { return (void)Name, QString(); }
    // The link's table with the owner's database for an empty one; the empty
    // full name for an unknown link.
    virtual TIdaFullName Link(const QString& Name) const { return (void)Name, TIdaFullName(); }
    virtual QString LinkTableName(const QString& Name) const { return (void)Name, QString(); }
    virtual QString LinkPassword(const QString& Name) const { return (void)Name, QString(); }
    // As Link; an unknown link is also logged as a warning.
    virtual TIdaFullName LinkTable(const QString& LinkName) = 0;
};
using IObjLinkTablePtr = std::shared_ptr<IObjLinkTable>;

enum TLabelMode : uint8_t { lmObject, lmObjectName, lmGrfIdt, lmGrfIdtObject };
enum TLabelDisplayMode : uint8_t { ldmCfg, ldmObject };
// Labels of lines: at one point as every object's, laid along the line, or
// along the line only where the text fits.
enum TLineLabel : uint8_t { llDefault, llMapped, llMappedSize };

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
    double PointZoom = 0;
    double LineZoom = 0;
    double HatchZoom = 0;
    TSymbolRotation SymbolRotation = srObject;
    TLabelMode LabelMode = lmObject;
    TLabelDisplayMode LabelDisplayMode = ldmCfg;
    TLineLabel LineLabel = llDefault;
    double LineLabelStep = 0;
    double LineDirectionArrowStep = 0;
    TMapSize LineDirectionArrowSize;
    double LineStationingDist = 0;
    TTextCfg LineStationingDisplay;
    bool ShowUnknownPointDef = false;
};

// The empty draw configuration (every field zero, empty or null, the zooms
// included) is the default-constructed one: what an object without a layer
// is drawn with.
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

// The draw configuration with every field empty or zero.
inline const TGrfDrawCfg EmptyGrfDrawCfg{};
