#pragma once
// The data tables of the cadastral-area and city-district layers: "Cadaster"
// (TCadFile) with one record per cadastral area, "District" (TDstFile) with
// one record per city district and the number of its ward. A record's
// number is that of the area's object in the layer's object table and of
// its elements in the pile table, so the three tables meet by number.
//
// Both are one template over their record mapping (TCadTraits, TDstTraits):
// reads by number and by name, the nearest name, the names in name order,
// the XML list for name searches, writes and the calculated browser
// columns, which come from the layers through the layer manager.
//
// Main thread only: the tables read the thread's service registry.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/AreaTableFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace cadtables {
inline const QString CadasterTable = QStringLiteral("Cadaster");
inline const QString CadasterObjTable = QStringLiteral("Cadaster_Obj");
inline const QString CadasterPileTable = QStringLiteral("Cadaster_Pile");
inline const QString DistrictTable = QStringLiteral("District");
inline const QString DistrictObjTable = QStringLiteral("District_Obj");
inline const QString DistrictPileTable = QStringLiteral("District_Pile");
inline const QString WardTable = QStringLiteral("District_Wrd");
inline const QString WardCodeName = QStringLiteral("Ward");
constexpr uint16_t CadasterLevel = 40;
constexpr uint16_t DistrictLevel = 50;
// The session of the pile tables and of the browsers' tables.
inline const QString AreaSession = QStringLiteral("applic");
} // namespace cadtables

// What both tables offer over their record type.
template <class TRec>
class IAreaDataFile : public virtual IidaFile
{
public:
    // False, with Rec emptied, when the table is not open or has no such record.
    virtual bool GetData(int32_t Number, TRec& Rec) = 0;
    // The number of the first record whose name is not below aName (the
    // index's order, case aside); false when there is none.
    virtual bool SearchNumber(const QString& aName, int32_t& aNumber) = 0;
    // Every name in name order, "number=name" with WithGrfNumbers; the list
    // is emptied first.
    virtual void GetNames(QStringList& Names, bool WithGrfNumbers) = 0;
    // The records whose names match Pattern (all for an empty one); the
    // document with its root alone when the table is not open.
    virtual IXmlDocumentPtr GetList(const QString& Pattern, TMatchMode Mode) = 0;
    // Replaces the record of Rec's number or adds Rec; a name longer than
    // the field is refused.
    virtual bool Write(const TRec& Rec) = 0;
};

class ICadFile : public IAreaDataFile<TCadasterRec>
{
public:
    using IAreaDataFile<TCadasterRec>::GetData;
    virtual bool GetData(const QString& Name, TCadasterRec& Rec) = 0;
    // The number of the area with that former number; 0 for none.
    virtual int32_t GetCadNumber(int32_t OldNumber) = 0;
};
using ICadFilePtr = std::shared_ptr<ICadFile>;

class IDstFile : public IAreaDataFile<TDistrictRec>
{
};
using IDstFilePtr = std::shared_ptr<IDstFile>;

// The definitions and the record mapping of one table.
struct TAreaTableDef
{
    QString ClassName; // "TCadFile": the callers' texts
    TidaFileType FileType;
    TVersion Version;
    int32_t RecordSize;
    QString NumberIndex; // the primary index, on the number field
    int NumberField;
    int NameField;
    int NameSize;
    QString ListRoot;
    QString ListItem;
    TidaTableOpenOptions AttachOptions;
    // Whether Attach turns an exception into a log line and null.
    bool AttachCatches;
};

// False, with a log line, for a name longer than the table's name field.
bool AcceptsName(const TAreaTableDef& Def, int32_t Number, const QString& Name);

// What the traits of both tables share: a range left on the table is dropped
// before each search, and a name longer than the field is refused, with a log
// line. TSelf gives the definition (Def).
template <class TSelf, class TRec>
struct TAreaDataTraits
{
    static constexpr bool ClearsRange = true;
    static bool Accepts(const TRec& R) { return AcceptsName(TSelf::Def(), R.Number, R.Name); }
};

template <class TTraits>
class TAreaDataFile : public TAreaTableFile<TTraits>
{
public:
    using TRec = typename TTraits::Rec;
    using Intf = typename TTraits::Intf;
    using TIntfPtr = std::shared_ptr<Intf>;
    using TAreaTableFile<TTraits>::TAreaTableFile;
    using TAreaTableFile<TTraits>::TableInfo;
    using TIdaFile::Clear;

    // The table of the default session, opened when work begins.
    static TIntfPtr Attach(const QString& DatabaseName, const QString& TableName);
    // Opened at once; null, with the failure in Error, when it cannot open.
    static TIntfPtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                         TidaTableOpenOptions OpenOptions, TIdaError& Error);
    static const TAreaTableDef& TableDef() { return TTraits::Def(); }
    static const TidaFields& Fields() { return TTraits::Fields(); }
    static const TidaIndices& Indices() { return TTraits::Indices(); }
    // The columns of the browsers and of the text search.
    static const TWizardFields& Wizards() { return TTraits::Wizards(); }

    bool GetData(int32_t Number, TRec& Rec) override { return this->ReadBy(TTraits::Def().NumberIndex, Number, Rec); }
    bool SearchNumber(const QString& aName, int32_t& aNumber) override;
    void GetNames(QStringList& Names, bool WithGrfNumbers) override { this->ReadNames(Names, WithGrfNumbers); }
    IXmlDocumentPtr GetList(const QString& Pattern, TMatchMode Mode) override;
    bool Write(const TRec& Rec) override { return this->WriteRecord(TTraits::Def().NumberIndex, Rec); }
};

class TCadFile;
class TDstFile;

struct TCadTraits : TAreaDataTraits<TCadTraits, TCadasterRec>
{
    using Rec = TCadasterRec;
    using Intf = ICadFile;
    using File = TCadFile;
    using Map = TFieldMap<&Rec::VillageNumber, &Rec::Number, &Rec::Name, &Rec::OldNumber>;
    static const TAreaTableDef& Def();
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const TWizardFields& Wizards();
    static void ListElement(const IXmlNodePtr& Item, const Rec& R);
    // "Area" of the area's object, "VillageNumber" as the municipality's name.
    static void Calculated(const void* Record, IidaDataSource& Table, const QString& FieldName, QVariant& Value);
};

struct TDstTraits : TAreaDataTraits<TDstTraits, TDistrictRec>
{
    using Rec = TDistrictRec;
    using Intf = IDstFile;
    using File = TDstFile;
    using Map = TFieldMap<&Rec::Number, &Rec::Name, &Rec::Ward>;
    static const TAreaTableDef& Def();
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const TWizardFields& Wizards();
    static void ListElement(const IXmlNodePtr& Item, const Rec& R);
    // "Ward" as the ward's name, "Area" as the grouped digits of the object's area.
    static void Calculated(const void* Record, IidaDataSource& Table, const QString& FieldName, QVariant& Value);
};

class TCadFile : public TAreaDataFile<TCadTraits>
{
public:
    using TAreaDataFile::TAreaDataFile;
    using TAreaDataFile::GetData;
    bool GetData(const QString& Name, TCadasterRec& Rec) override;
    int32_t GetCadNumber(int32_t OldNumber) override;
};

class TDstFile : public TAreaDataFile<TDstTraits>
{
public:
    using TAreaDataFile::TAreaDataFile;
};

// The browser columns of the ward code book "District_Wrd".
const TWizardFields& WardWizards();
