#pragma once
// The table of crossings of the street network: the nodes where street
// sections meet or a point inserted into a street. TCrossingFile defines and
// opens the table, maps its record onto TCrossingRec, reads, writes and
// deletes crossings by their number, and turns coded and calculated columns
// into the texts the browsers show (street names, the streets meeting at the
// crossing, cadastre, district, users and linked documents).
//
// Main thread only: it reads the thread's service registry and an attached
// table closes itself on a timer of that thread.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/UserRecords.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QString>
#include <cstdint>
#include <memory>

// The kind of a crossing. The browser offers a third value, 2 (an end
// point), which has no name of its own here.
enum TCrossingType : uint8_t { ctCrossing, ctIntermediate };

struct TCrossingRec
{
    TGrfIdt Idt;
    int32_t CrossingNumber = 0;
    QString Name; // at most 255 characters stored
    int32_t MainStreetNumber = 0;
    int32_t SecondStreetNumber = 0; // 0 when none
    uint8_t CrossingType = ctCrossing;
    int32_t Cadaster = 0;
    int32_t District = 0;
    QString Comment;
    THistoryRec History;

    bool operator==(const TCrossingRec&) const = default;
};

inline const QString CrossingTableName = QStringLiteral("StreetNet_Cro");

const TidaFields& CrossingFields();
const TidaIndices& CrossingIndices();
const TWizardFields& CrossingWizards();
constexpr TVersion CrossingTableVersion{0, 2}; // 2.0 (Minor first)
constexpr int32_t CrossingRecordSize = 64;

class ICrossingFile : public virtual IidaFile
{
public:
    // Rec is zero but its number when the crossing does not exist.
    virtual bool ReadCrossing(int32_t CrossingNumber, TCrossingRec& Rec) = 0;
    // Modifies the crossing of Rec's number or adds it. SetHistory stamps the
    // update with the logged-in user and the server's time, and a new
    // crossing's creation with the same.
    virtual bool WriteCrossing(const TCrossingRec& Rec, bool SetHistory) = 0;
    // Adds without looking for the crossing first.
    virtual bool AddCrossing(const TCrossingRec& Rec, bool SetHistory) = 0;
    virtual bool DeleteCrossing(int32_t CrossingNumber) = 0;
    virtual bool CrossingExist(int32_t CrossingNumber) = 0;
    virtual bool AnyRecord() = 0;
};
using ICrossingFilePtr = std::shared_ptr<ICrossingFile>;

// Attach and the Opens as for every table of the street-network database
// (streetnet::TStreetNetFile), under the registry-check name
// "TCrossingFile.Open".
class TCrossingFile : public streetnet::TStreetNetFile<TCrossingFile, ICrossingFile>
{
public:
    using TStreetNetFile::TStreetNetFile;

    static constexpr streetnet::TTableKind Kind{ftStnCrossing, CrossingTableVersion, CrossingRecordSize};
    static QString RegistryCaller() { return QStringLiteral("TCrossingFile.Open"); }
    static const TidaFields& Fields() { return CrossingFields(); }
    static const TidaIndices& Indices() { return CrossingIndices(); }

    bool ReadCrossing(int32_t CrossingNumber, TCrossingRec& Rec) override;
    bool WriteCrossing(const TCrossingRec& Rec, bool SetHistory) override;
    bool AddCrossing(const TCrossingRec& Rec, bool SetHistory) override;
    bool DeleteCrossing(int32_t CrossingNumber) override;
    // The primary index is active afterwards.
    bool CrossingExist(int32_t CrossingNumber) override;
    bool AnyRecord() override { return FirstRecordRead(); }

    void RecToRecord(const TCrossingRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TCrossingRec& Rec) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
};
