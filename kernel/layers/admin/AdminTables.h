#pragma once
// The registers of the administrative areas: the district table "Township"
// (TTwsFile) and the municipality table "Village" (TVlgFile); the regions
// are a code list ("Region" of the code-list table of that name). An area's
// number is the number of its area object in the level's object table and
// of its elements in the level's pile table, so the three tables of a level
// meet by number.
//
// Both tables derive from one template: the record layout, the definitions
// and the calculated columns differ, the reads and writes do not. The
// calculated columns ("RegionNumber" and "TownshipNumber" as names, "Area"
// in km²) come from the layers through the layer manager; without a layer
// the stored number stays and the area is 0.
//
// Main thread only: the tables read the thread's service registry.
#include "kernel/base/MapInterface.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/AreaTableFile.h"

#include <QString>
#include <QStringList>
#include <memory>

// The tables of the three levels, as the application server's database of
// each level holds them.
namespace admintables {
inline const QString RegionTable = QStringLiteral("Region");
inline const QString RegionObjTable = QStringLiteral("Region_Obj");
inline const QString RegionPileTable = QStringLiteral("Region_Pile");
inline const QString RegionCodeName = QStringLiteral("Region");
inline const QString TownshipTable = QStringLiteral("Township");
inline const QString TownshipObjTable = QStringLiteral("Township_Obj");
inline const QString TownshipPileTable = QStringLiteral("Township_Pile");
inline const QString VillageTable = QStringLiteral("Village");
inline const QString VillageObjTable = QStringLiteral("Village_Obj");
inline const QString VillagePileTable = QStringLiteral("Village_Pile");
// The object levels of the areas.
constexpr uint16_t RegionLevel = 100;
constexpr uint16_t TownshipLevel = 110;
constexpr uint16_t VillageLevel = 120;
constexpr uint16_t VillageEcLevel = 121;
// The session of the pile tables and of the registers' selections.
inline const QString AdminSession = QStringLiteral("applic");
} // namespace admintables

// The operations both registers offer over their record type.
template <class TRec>
class IAdminFile : public virtual IidaFile
{
public:
    using IidaFile::RecordRead;
    // False, with aRec cleared, when the table is not open or holds no
    // record of that number (resp. name).
    virtual bool RecordRead(int32_t aNumber, TRec& aRec) = 0;
    virtual bool RecordRead(const QString& aName, TRec& aRec) = 0;
    // All names in name order, as "number=name" lines with aWithNumbers;
    // the list is emptied first, also when the table cannot open.
    virtual void GetNames(QStringList& aNames, bool aWithNumbers) = 0;
    // Replaces the record of Rec's number or inserts Rec.
    virtual bool Write(const TRec& Rec) = 0;
    // Clear (of IidaFile) empties the table.
};

class ITwsFile : public IAdminFile<TTownshipRec>
{
};
using ITwsFilePtr = std::shared_ptr<ITwsFile>;

class IVlgFile : public IAdminFile<TVillageRec>
{
public:
    // The municipalities in name order as "village-list" of "village"
    // elements ("name", "number", "townshipnumber", "town", "ec", "emo");
    // Filter, when given, as the table's named filter "Village". A filter
    // the table refuses, or a table that cannot open, leaves the root alone.
    virtual IXmlDocumentPtr GetList(const QString& Filter) = 0;
};
using IVlgFilePtr = std::shared_ptr<IVlgFile>;

// The definitions of a register, as its table class describes them.
struct TAdminTableDef
{
    QString Caller; // "TTwsFile.Open"
    TidaFileType FileType;
    TVersion Version;
    int32_t RecordSize;
    const TidaFields& (*Fields)();
    const TidaIndices& (*Indices)();
};

// The file of one register; TTraits gives the definitions and the record
// mapping (see TTwsTraits below).
template <class TTraits>
class TAdminFile : public TAreaTableFile<TTraits>
{
public:
    using TRec = typename TTraits::Rec;
    using Intf = typename TTraits::Intf;
    using TIntfPtr = std::shared_ptr<typename TTraits::Intf>;
    using TAreaTableFile<TTraits>::TAreaTableFile;
    using TAreaTableFile<TTraits>::TableInfo;
    using TIdaFile::RecordRead;
    using TIdaFile::Clear;

    // The table of the default session, opened at the first operation; null
    // without the registry's database manager.
    static TIntfPtr Attach(const QString& DatabaseName, const QString& TableName);
    // Opened at once in the session; a missing table is created only with
    // CanCreate. Null, with the failure in Error, when it cannot open.
    static TIntfPtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                         bool CanCreate, TIdaError& Error);
    // A new table in memory of the database with this class's definitions,
    // named by the database from "<" TablePrefix and ">"; it goes when closed.
    static TIntfPtr OpenTemp(const QString& DatabaseName, const QString& TablePrefix, TIdaError& Error);

    bool RecordRead(int32_t aNumber, TRec& aRec) override;
    bool RecordRead(const QString& aName, TRec& aRec) override;
    void GetNames(QStringList& aNames, bool aWithNumbers) override { this->ReadNames(aNames, aWithNumbers); }
    bool Write(const TRec& Rec) override;
};

class TTwsFile;
class TVlgFile;

struct TTwsTraits
{
    using Rec = TTownshipRec;
    using Intf = ITwsFile;
    using File = TTwsFile;
    using Map = TFieldMap<&Rec::RegionNumber, &Rec::Number, &Rec::Name>;
    static const TAdminTableDef& Def();
    // "RegionNumber" as the region's name, "Area" of the district's object.
    static void Calculated(const void* Record, IidaDataSource& Table, const QString& FieldName, QVariant& Value);
};

struct TVlgTraits
{
    using Rec = TVillageRec;
    using Intf = IVlgFile;
    using File = TVlgFile;
    using Map = TFieldMap<&Rec::TownshipNumber, &Rec::Number, &Rec::Name, &Rec::Town, &Rec::EC, &Rec::EMO>;
    static const TAdminTableDef& Def();
    // "TownshipNumber" as the district's name, "Area" of the municipality's object.
    static void Calculated(const void* Record, IidaDataSource& Table, const QString& FieldName, QVariant& Value);
};

class TTwsFile : public TAdminFile<TTwsTraits>
{
public:
    using TAdminFile::TAdminFile;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    // The columns of the district browsers and of the text search.
    static const TWizardFields& Wizards();
};

class TVlgFile : public TAdminFile<TVlgTraits>
{
public:
    using TAdminFile::TAdminFile;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const TWizardFields& Wizards();

    IXmlDocumentPtr GetList(const QString& Filter) override;

private:
    void FillList(const IXmlNodePtr& Root);
};

// The area of an area object in km² as the browsers show it: "0.00" with
// the program's decimal comma; "0" without an object.
QString AdminAreaText(const std::shared_ptr<IObjArea>& Area);
