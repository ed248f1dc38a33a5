#pragma once
// The table of streets of the street network: a number and a name each, the
// geometry being the street sections that carry the number. TStreetFile
// defines and opens the table, maps its record onto TStreetRec, reads and
// writes streets, finds them by name and lists their names for street
// pickers and XML lists, and turns calculated columns into the values the
// browsers show (the street's lengths summed over its sections, users and
// linked documents).
//
// Main thread only: it reads the thread's service registry and an attached
// table closes itself on a timer of that thread.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/UserRecords.h"
#include "kernel/base/Xml.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

struct TStreetRec
{
    int32_t StreetNumber = 0;
    QString Name;         // unique; at most 64 characters stored
    double RiseDate = 0;  // the day the street came into being (TDateTime)
    QString Comment;
    THistoryRec History;

    bool operator==(const TStreetRec&) const = default;
};

inline const QString StreetTableName = QStringLiteral("StreetNet_Str");

const TidaFields& StreetFields();
const TidaIndices& StreetIndices();
const TWizardFields& StreetWizards();
constexpr TVersion StreetTableVersion{1, 1}; // 1.1 (Minor first)
constexpr int32_t StreetRecordSize = 44;

class IStreetFile : public virtual IidaFile
{
public:
    virtual bool ReadStreet(int32_t StreetNumber, TStreetRec& Rec) = 0;
    // 0 when no street has that name; the primary index is active afterwards.
    virtual int32_t FindNumber(const QString& Name) = 0;
    // Modifies the street of Rec's number or adds it. SetHistory stamps the
    // update with the logged-in user and the server's time, and a new
    // street's creation with the same.
    virtual bool WriteStreet(const TStreetRec& Rec, bool SetHistory) = 0;
    // Adds without looking for the street first.
    virtual bool AddStreet(const TStreetRec& Rec, bool SetHistory) = 0;
    virtual bool DeleteStreet(int32_t StreetNumber) = 0;
    // The name index stays active afterwards.
    virtual bool SearchStreetNumber(const QString& Name, int32_t& StreetNumber) = 0;
    // The names in the order of the name index, narrowed by Pattern: names
    // that begin with it (case aside), or those the store's LIKE finds it in
    // ("%" and "_" being wildcards there). PositiveOnly leaves out streets
    // numbered 0 or below; WithNumbers gives "number=name" lines.
    virtual void FindNames(const QString& Pattern, TMatchMode Mode, bool PositiveOnly, bool WithNumbers,
                           QStringList& Names) = 0;
    // The same as elements named ElementName under Node, each with the
    // values "id" and "name"; only a beginning narrows this list.
    virtual void FindNames(const QString& Pattern, TMatchMode Mode, bool PositiveOnly, const QString& ElementName,
                           const IXmlNodePtr& Node) = 0;
    virtual bool AnyRecord() = 0;
};
using IStreetFilePtr = std::shared_ptr<IStreetFile>;

// Attach and the Opens as for every table of the street-network database
// (streetnet::TStreetNetFile), under the registry-check name
// "TStreetFile.Open".
class TStreetFile : public streetnet::TStreetNetFile<TStreetFile, IStreetFile>
{
public:
    using TStreetNetFile::TStreetNetFile;

    static constexpr streetnet::TTableKind Kind{ftStnStreet, StreetTableVersion, StreetRecordSize, true};
    static QString RegistryCaller() { return QStringLiteral("TStreetFile.Open"); }
    static const TidaFields& Fields() { return StreetFields(); }
    static const TidaIndices& Indices() { return StreetIndices(); }

    bool ReadStreet(int32_t StreetNumber, TStreetRec& Rec) override;
    int32_t FindNumber(const QString& Name) override;
    bool WriteStreet(const TStreetRec& Rec, bool SetHistory) override;
    bool AddStreet(const TStreetRec& Rec, bool SetHistory) override;
    bool DeleteStreet(int32_t StreetNumber) override;
    bool SearchStreetNumber(const QString& Name, int32_t& StreetNumber) override;
    void FindNames(const QString& Pattern, TMatchMode Mode, bool PositiveOnly, bool WithNumbers,
                   QStringList& Names) override;
    void FindNames(const QString& Pattern, TMatchMode Mode, bool PositiveOnly, const QString& ElementName,
                   const IXmlNodePtr& Node) override;
    bool AnyRecord() override { return FirstRecordRead(); }

    void RecToRecord(const TStreetRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TStreetRec& Rec) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    // Each kept street of the name index narrowed by Condition (a filter
    // condition, none when empty), read in blocks.
    void EachName(const QString& Condition, bool PositiveOnly,
                  const std::function<void(int32_t Number, const QString& Name)>& Each);
};
