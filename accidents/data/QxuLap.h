#pragma once
// The link table of the reduced network: which street laps (street-network
// sections, each by its two end crossings) make up which reduced section.
// It lies beside the active graphic file, named after its table with "_Qxu"
// appended; one row per lap, and a lap belongs to one reduced section at
// most (the unique index "Lap"). Main thread only, like every table wrapper.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/ida/IdaFile.h"

#include <QList>
#include <QVariantList>
#include <cstdint>

// One row: the reduced section (Red1, Red2) the lap belongs to.
struct TQxuLapRec
{
    int32_t Red1 = 0;
    int32_t Red2 = 0;
    TStreetLap Lap;

    friend bool operator==(const TQxuLapRec&, const TQxuLapRec&) = default;
    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};
using TQxuLapRecs = QList<TQxuLapRec>;

extern const QString cQxuSuffix;                   // "_Qxu"
inline constexpr TVersion cQxuLapVersion{1, 1};    // 1.1
inline constexpr int cQxuLapRecordSize = 16;

struct tQxuLapDef
{
    static TidaFields Fields();
    static TidaIndices Indices();
    static TWizardFields Wizards();
};

class IQxuLapFile : public virtual IidaFile
{
public:
    // The row of the lap (the crossings in their order); false, with Rec
    // empty, when the lap is linked to no section.
    virtual bool FindLap(const TStreetLap& Lap, TQxuLapRec& Rec) = 0;
    // The rows of the reduced section (Red1, Red2) in the order of their laps.
    virtual TQxuLapRecs LapsOf(int32_t Red1, int32_t Red2) = 0;
    // Replaces the rows of the section, in both directions of its nodes, by
    // Laps (taken as rows of (Red1, Red2)), all in one transaction: on any
    // failure the old rows stay and false comes back.
    virtual bool ReplaceLaps(int32_t Red1, int32_t Red2, const TQxuLapRecs& Laps) = 0;
};
using IQxuLapFilePtr = std::shared_ptr<IQxuLapFile>;

class TQxuLapFile : public TIdaFile, public virtual IQxuLapFile
{
public:
    using TIdaFile::TIdaFile;

    // Opens the link table, creating it when it is missing and CanCreate
    // allows it; null with Error when it cannot be opened.
    static IQxuLapFilePtr Open(const IidaSessionPtr& Session, const QString& Database, const QString& Table,
                               bool CanCreate, TIdaError& Error);

    bool FindLap(const TStreetLap& Lap, TQxuLapRec& Rec) override;
    TQxuLapRecs LapsOf(int32_t Red1, int32_t Red2) override;
    bool ReplaceLaps(int32_t Red1, int32_t Red2, const TQxuLapRecs& Laps) override;

private:
    // Deletes the rows of (Red1, Red2) of the active index's range.
    bool DeleteSection(int32_t Red1, int32_t Red2);
};
