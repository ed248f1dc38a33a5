#pragma once
// The accidents the RZV source reports: their collision places (one point
// per accident on the application's graphic file, with a few descriptive
// texts) in the table with the suffix "_NehRzv", and the long descriptions
// of the accidents (offender, vehicle, damage, how it was settled) in the
// table with the suffix "_PopRzv", whether or not the accident has a
// collision place yet. Both are keyed by the case number of the accident
// protocol. The callers build the table names after the graphic file's table.
//
// The tables open on the main thread: they read the thread's registry for
// the server client and the archive of changes.
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaFile.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>

extern const QString cNehRzvSuffix; // "_NehRzv"
extern const QString cPopRzvSuffix; // "_PopRzv"
extern const QString cNehodaRzvComment;  // "Místa střetu"
extern const QString cNehodaPopisComment; // "Popis darad"
// How a description table is laid out when it is created; the store chooses
// its own layout and takes them as they are.
extern const QString cNehodaPopisCreateParams;

inline constexpr TVersion cNehodaRzvVersion{4, 1};   // 1.4
inline constexpr TVersion cNehodaPopisVersion{1, 1}; // 1.1
// Bytes of a row in memory, a text counting as one 4-byte reference.
inline constexpr int cNehodaRzvRecordSize = 132;
inline constexpr int cNehodaPopisRecordSize = 62;

// A collision place: 35 fields (31 stored), 7 indexes, 35 columns.
struct tNehodaRzvDef
{
    static TidaFields Fields();
    static TidaIndices Indices();
    static TWizardFields Wizards();
};

// A description: 16 fields, 4 indexes, 16 columns.
struct tNehodaPopisDef
{
    static TidaFields Fields();
    static TidaIndices Indices();
    static TWizardFields Wizards();
};

struct TNehodaRzvRec
{
    TGrfIdt Idt;
    int32_t Red1 = 0;
    int32_t Red2 = 0;
    TStreetLap StreetLap;
    int32_t Street = 0;
    int32_t District = 0;
    int32_t Cadaster = 0;
    QString IdNeh; // the case number of the protocol
    uint32_t PorCisNeh = 0; // the ordinal taken from the case number
    bool Zakres = false; // the accident has a sketch
    QString StavPovrch, DruhPovrch, Vina, StavVozov, Rozhled, ObjNeh, Prekazka, SpecSrazky, DruhSrazky, Skoda;
    TDateTime DatumNeh = 0;
    QString SpecMista;
    TDateTime Dat_Export = 0; // the last export; 0 when never exported
    THistoryRec History;

    bool operator==(const TNehodaRzvRec&) const = default;
    // The values of the stored fields in their order, and back; false when
    // the row has too few.
    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};

struct tNehodaPopisRec
{
    QString IdNeh;
    bool GrfObj = false; // a collision place exists for the case number
    TDateTime DatumNeh = 0;
    QString SpecMista, Pricina, Podezrely, Vozidlo, SPZ, Vlastnik, Skoda, Majitel, VztahVoz, Vyrizeno;
    uint8_t StavNeh = 0;
    QString AdresaRidic;
    QString Popis;

    bool operator==(const tNehodaPopisRec&) const = default;
    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};

class INehodaRZV : public virtual IidaFile
{
public:
    using IidaFile::RecordDelete;
    using IidaFile::RecordWrite;
    // Adds the collision place; a change the archive keeps.
    virtual bool RecordAdd(const TNehodaRzvRec& aRec) = 0;
    // Adds the collision places with the rows RecordAdd of each would add,
    // in a few statements: all of them, or none when one cannot be added
    // (its identifier stored already, the store failing).
    virtual bool RecordsAdd(const QList<TNehodaRzvRec>& Recs) = 0;
    // Rewrites the collision place of the identifier, or adds it.
    virtual bool RecordWrite(const TNehodaRzvRec& aRec) = 0;
    // Deletes the collision place of the identifier; a change the archive
    // keeps. False when it is not stored.
    virtual bool RecordDelete(const TGrfIdt& Idt) = 0;
    // Sets the date of the last export; no archive entry. False when the
    // identifier is not stored.
    virtual bool WriteExportDate(const TGrfIdt& Idt, TDateTime aDate) = 0;
    // The same for all the identifiers at once (a few statements, one
    // transaction); false, with no date changed, when one is not stored or
    // the store refuses, and then Why (when given) says which.
    virtual bool WriteExportDates(const QList<TGrfIdt>& Idts, TDateTime aDate, QString* Why = nullptr) = 0;
    // Whether a collision place of the case number exists.
    virtual bool ExistsMS(const QString& IDNeh) = 0;
    // The collision places never exported.
    virtual uint32_t NotExportCount() = 0;
};
using INehodaRZVPtr = std::shared_ptr<INehodaRZV>;

class INehodaPopis : public virtual IidaFile
{
public:
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;
    virtual bool AccidentExists(const QString& aIdNeh) = 0;
    // The description with its texts; false, with aRec empty, when the case
    // number is not stored.
    virtual bool RecordRead(const QString& aIdNeh, tNehodaPopisRec& aRec) = 0;
    virtual bool RecordAdd(const tNehodaPopisRec& aRec) = 0;
    // Rewrites the description of the case number, or adds it.
    virtual bool RecordWrite(const tNehodaPopisRec& aRec) = 0;
};
using INehodaPopisPtr = std::shared_ptr<INehodaPopis>;

// The two table classes. Open gives the interface, or null with Error:
// idaSessNotFound without a session, idaTblOpened when the table does not
// exist and may not be created, idaTblCreate when its creation failed, the
// database layer's error otherwise. An existing table of an older version
// is restructured to the current definitions.
class TNehodaRZV : public TIdaFile, public virtual INehodaRZV
{
public:
    using TIdaFile::TIdaFile;
    using TIdaFile::RecordDelete;
    using TIdaFile::RecordWrite;

    static INehodaRZVPtr Open(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                              bool CanCreate, TIdaError& Error);

    bool RecordAdd(const TNehodaRzvRec& aRec) override;
    bool RecordsAdd(const QList<TNehodaRzvRec>& Recs) override;
    bool RecordWrite(const TNehodaRzvRec& aRec) override;
    bool RecordDelete(const TGrfIdt& Idt) override;
    bool WriteExportDate(const TGrfIdt& Idt, TDateTime aDate) override;
    bool WriteExportDates(const QList<TGrfIdt>& Idts, TDateTime aDate, QString* Why = nullptr) override;
    bool ExistsMS(const QString& IDNeh) override;
    uint32_t NotExportCount() override;
};

class TNehodaPopis : public TIdaFile, public virtual INehodaPopis
{
public:
    using TIdaFile::TIdaFile;
    using TIdaFile::RecordRead;
    using TIdaFile::RecordWrite;

    static INehodaPopisPtr Open(const IidaSessionPtr& Session, const QString& DatabaseName,
                                const QString& TableName, bool CanCreate, TIdaError& Error);

    bool AccidentExists(const QString& aIdNeh) override;
    bool RecordRead(const QString& aIdNeh, tNehodaPopisRec& aRec) override;
    bool RecordAdd(const tNehodaPopisRec& aRec) override;
    bool RecordWrite(const tNehodaPopisRec& aRec) override;
};
