#pragma once
// TDaradDbFile: every attribute table of the accident application's graphic
// file (nodes "_Uzel", sections "_Usek", the localisation areas, police
// accidents "_NehPol", RZV collision places "_NehRzv") is opened as one. On
// top of the plain attribute table it looks up the reduced network (a node
// by its number, a section by its two nodes, the sections of a node), tests
// the record dialogs' duplicates, finds accidents and collision places, sums
// the accidents of a section or a node with the severity index and the
// relative accident rate, answers the calculated columns of the accident
// table and the objects' positions and documents, and rewrites the ordinals
// of collision places after the store restructured their table.
//
// Which operations make sense depends on the table: node operations need
// the node table, and so on. Nothing checks it: an operation on a table
// without the index it names raises the database layer's exception
// "TidaNexusTable.SetActiveIndex: No such index (...)". Every operation holds
// the table open while it runs (a table the idle timer closed opens again),
// makes its own index active and puts the primary index back at its end;
// a look-up that finds nothing answers false or an all-zero record.
//
// The "zefu" application variable, asked afresh at every computation,
// switches the formulas of the severity index, of the relative accident
// rate and of the section's intensity, and the display of the accident time.
//
// Main thread only, like every table wrapper; it reads the thread's registry.
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/grffiles/DbFile.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class IGrfFile;
class IGrfObject;
struct TClassDbFile;

using TUsekRecs = QList<TUsekRec>;
using TNehodaPolRecs = QList<TNehodaPolRec>;

// An accident of a pass over the accident table, with its code as the store
// holds it where the pass reads it (TStoredCode::Null otherwise).
using TNehodaEach = std::function<void(const TNehodaPolRec&, const TStoredCode&)>;

class IDaradDbFile : public virtual IDbFile
{
public:
    // ---- nodes ("_Uzel")
    // The node of the reduced-network number, without its comment.
    virtual TUzelRec Uzel(int32_t Qxu) = 0;
    virtual bool UzelExists(int32_t Qxu) = 0;
    // Whether another object (its Number differs) holds the node number, or
    // the crossing number (the first node of that crossing decides).
    virtual bool TestDuplicityQXUUzel(int32_t Qxu, int32_t Number) = 0;
    virtual bool TestDuplicityCrossingNumber(int32_t CrossingNumber, int32_t Number) = 0;
    // The traffic that enters the node: the direction II totals of the
    // sections that begin there and the direction I totals of those that
    // end there. Asked of the section table.
    virtual int32_t SumVjezdy(int32_t Qxu) = 0;

    // ---- sections ("_Usek")
    // The section from Qxu1 to Qxu2, with its comment.
    virtual TUsekRec Usek(int32_t Qxu1, int32_t Qxu2) = 0;
    virtual bool UsekExists(int32_t Qxu1, int32_t Qxu2) = 0;
    virtual bool TestDuplicityQXUUsek(int32_t Qxu1, int32_t Qxu2, int32_t Number) = 0;
    // The sections that begin at the node (Tam) or end at it, ordered by
    // their other node, with their comments.
    virtual TUsekRecs UsekyUzlu(int32_t Qxu, bool Tam) = 0;
    // Finds the section from Qxu1 to Qxu2, lets Change alter it (whatever
    // Change raises leaves the section as it was) and writes it back in the
    // same step, archived as one change: no second search for the write.
    // When the table refuses the write, Error and ErrorText say why.
    enum TRewrite : uint8_t { rwAbsent, rwWritten, rwUnbuilt, rwRefused };
    virtual TRewrite UsekRewrite(int32_t Qxu1, int32_t Qxu2, const std::function<void(TUsekRec&)>& Change,
                                 TIdaError& Error, QString& ErrorText) = 0;

    // ---- accidents ("_NehPol")
    // The accident of the identification code, with its texts.
    virtual TNehodaPolRec Nehoda(const QString& Id) = 0;
    virtual bool NehodaExists(const QString& Id) = 0;
    // Whether an accident with exactly these two nodes exists.
    virtual bool NehodaExists(int32_t Red1, int32_t Red2) = 0;
    virtual bool TestDuplicityNehody(const QString& Id, int32_t Number) = 0;
    // Every accident with exactly these nodes, with their texts; empty when
    // they could not all be read.
    virtual TNehodaPolRecs NehodyUseku(int32_t Red1, int32_t Red2) = 0;
    // The plain sums of the accidents from Qxu1 to Qxu2 (no intensity, rate
    // or index).
    virtual TSumNehRec SumNehody(int32_t Qxu1, int32_t Qxu2) = 0;
    // Hands every accident whose first node lies from Red1From to Red1To to
    // Each, in one pass over the table: its two nodes and the members that
    // the sums count (as SumNehody reads them), nothing else. For the figures
    // of many keys at once, where a SumNehody per key would read the table
    // once per key. Each may be called while the store reads the table and
    // must not use it. With Codes set Each is handed every accident's code as
    // the store holds it too (valid within the call), where the table hands
    // its rows as stored: true then; false when the codes are not read so
    // (Each handed no code, the figures all the same).
    virtual bool NehodyRed1(int32_t Red1From, int32_t Red1To, const TNehodaEach& Each, bool Codes = false) = 0;
    // NehodyRed1 of the accidents whose first node is Red1 and whose second
    // lies from Red2From to Red2To.
    virtual bool NehodyRed12(int32_t Red1, int32_t Red2From, int32_t Red2To, const TNehodaEach& Each,
                             bool Codes = false) = 0;
    // The sums of a section (both directions) or of a node, with intensity,
    // vehicle kilometres, relative accident rate, severity index and, for a
    // section, accidents per 100 m. Asked of the accident table.
    virtual TSumNehRec DataNehodyUseku(const TUsekRec& Usek) = 0;
    virtual TSumNehRec DataNehodyUzlu(const TUzelRec& Uzel) = 0;
    // The Number after that of the last row in primary-index order; 1 for
    // an empty table, 0 when the last row cannot be read.
    virtual int32_t FreeIdtNumber() = 0;
    // Adds a raw row buffer as it is: no archive entry.
    virtual bool RecordAdd(const void* Rec) = 0;

    // ---- collision places ("_NehRzv")
    virtual bool MistoStretuExists(const QString& IdNeh) = 0;
    // The collision place of the case number with its texts; false, with
    // Rec empty but for IdNeh, when there is none.
    virtual bool NajdiRecMistaStretu(const QString& IdNeh, TNehodaRzvRec& Rec) = 0;
    // The identifier of that collision place; false, with Idt empty, when
    // there is none.
    virtual bool NajdiIdtMistaStretu(const QString& IdNeh, TGrfIdt& Idt) = 0;
};
using IDaradDbFilePtr = std::shared_ptr<IDaradDbFile>;

class TDaradDbFile : public TDbFile, public virtual IDaradDbFile
{
public:
    using TDbFile::TDbFile;

    // The table opened as TDbFile::Open opens it, as this class.
    static IDbFilePtr Open(const QString& Database, const QString& GrfTableName, const QString& DbTableName,
                           const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                           const TWizardFields& Wizards, TVersion Version, int RecordSize, bool CanCreate,
                           TIdaError& Error);
    static IDbFilePtr Open(const QString& SessionName, const QString& Database, const QString& GrfTableName,
                           const QString& DbTableName, const QString& Password, const TidaFields& Fields,
                           const TidaIndices& Indices, const TWizardFields& Wizards, TVersion Version,
                           int RecordSize, TidaTableOpenOptions OpenOptions, TIdaError& Error);
    // How an application interface opens and attaches its attribute tables
    // as this class (TGrfAppInterface's CDbFile).
    static TClassDbFile ClassDbFile();

    // Completes plain sums (SumNehody) as the figures of a node: its
    // intensity, relative accident rate and severity index, whatever key the
    // accidents were summed by.
    static void UzelSums(const TUzelRec& Uzel, TSumNehRec& Sums);
    // The same for a section: plain sums of both its directions completed
    // with its intensity, vehicle kilometres, relative accident rate,
    // severity index and accidents per 100 m.
    static void UsekSums(const TUsekRec& Usek, TSumNehRec& Sums);
    // Adds the sums of Added to Sums, member by member.
    static void AddSums(TSumNehRec& Sums, const TSumNehRec& Added);
    // The severity index of sums: the section's length in metres, or -1
    // for a node or a single accident.
    static int32_t IndexZavaznosti(int32_t DelkaUseku, const TSumNehRec& DataNehody);
    // Counts one accident into plain sums (SumNehody's step per accident).
    static void AddNehoda(const TNehodaPolRec& Nehoda, TSumNehRec& Sums);
    // The calculated columns of the accident table for a row: P1, Dalnice,
    // BezZraneni, IZ, and Cas or CasPresnost by the "zefu" variant. Other
    // names leave Value as it is; a column without a value gets an invalid
    // one.
    static void StoredProcedureCls(const QString& TblName, const TNehodaPolRec& Rec, int FieldIndex,
                                   const QString& FieldName, QVariant& Value);
    // The field numbers of the accident columns' inputs in one table.
    struct TAccidentFields;
    // StoredProcedureCls for a row of any table whose accident fields keep
    // their names (the joined list's rows too), reading only the members the
    // column shows; Fields keeps the numbers found for Table, found anew for
    // another. Asked for every cell a list shows or exports: other names
    // cost a look at the name alone.
    static void AccidentColumnValue(IidaDataSource& Table, const QString& TblName, const void* Rec,
                                    int FieldIndex, const QString& FieldName, QVariant& Value,
                                    std::shared_ptr<const TAccidentFields>& Fields);

    TUzelRec Uzel(int32_t Qxu) override;
    bool UzelExists(int32_t Qxu) override;
    bool TestDuplicityQXUUzel(int32_t Qxu, int32_t Number) override;
    bool TestDuplicityCrossingNumber(int32_t CrossingNumber, int32_t Number) override;
    int32_t SumVjezdy(int32_t Qxu) override;
    TUsekRec Usek(int32_t Qxu1, int32_t Qxu2) override;
    bool UsekExists(int32_t Qxu1, int32_t Qxu2) override;
    bool TestDuplicityQXUUsek(int32_t Qxu1, int32_t Qxu2, int32_t Number) override;
    TUsekRecs UsekyUzlu(int32_t Qxu, bool Tam) override;
    TRewrite UsekRewrite(int32_t Qxu1, int32_t Qxu2, const std::function<void(TUsekRec&)>& Change, TIdaError& Error,
                         QString& ErrorText) override;
    TNehodaPolRec Nehoda(const QString& Id) override;
    bool NehodaExists(const QString& Id) override;
    bool NehodaExists(int32_t Red1, int32_t Red2) override;
    bool TestDuplicityNehody(const QString& Id, int32_t Number) override;
    TNehodaPolRecs NehodyUseku(int32_t Red1, int32_t Red2) override;
    TSumNehRec SumNehody(int32_t Qxu1, int32_t Qxu2) override;
    bool NehodyRed1(int32_t Red1From, int32_t Red1To, const TNehodaEach& Each, bool Codes = false) override;
    bool NehodyRed12(int32_t Red1, int32_t Red2From, int32_t Red2To, const TNehodaEach& Each,
                     bool Codes = false) override;
    TSumNehRec DataNehodyUseku(const TUsekRec& Usek) override;
    TSumNehRec DataNehodyUzlu(const TUzelRec& Uzel) override;
    int32_t FreeIdtNumber() override;
    bool RecordAdd(const void* Rec) override;
    bool MistoStretuExists(const QString& IdNeh) override;
    bool NajdiRecMistaStretu(const QString& IdNeh, TNehodaRzvRec& Rec) override;
    bool NajdiIdtMistaStretu(const QString& IdNeh, TGrfIdt& Idt) override;
    void Close() override;

protected:
    // The inherited display values, then the accident columns, the
    // object's position and its linked documents.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    // The accident columns read other columns of the record, the position
    // and the documents the row's links: only the inherited ones can be
    // shown by their value alone.
    uint64_t ShownByValue(int FieldIndex) override;
    // Per field of the open table, whether its shown form reads more than the
    // value (an accident column, the position, the documents).
    std::vector<char> FShownByRecord;
    const IidaDataSource* FShownByRecordOf = nullptr;
    // Gives collision places of a table older than 1.4 their ordinals.
    void TableRestructured(IidaTablePtr& Table) override;

    // The graphic object of the row's identifier in the table's own graphic
    // file, kept for the next question; null when there is none.
    std::shared_ptr<IGrfObject> StoredGrfObject(const TGrfIdt& Idt);

private:
    // Every operation's bracket: the table held open, and its range and
    // index taken back to the primary index when the operation ends.
    struct TPrimaryAgain
    {
        TDaradDbFile* File;
        void operator()() const;
    };
    [[nodiscard]] TWorkScope<TPrimaryAgain> Lookup() { return Work(TPrimaryAgain{this}); }

    // Finds by the named index (all key values given) and reads the row
    // into Rec; false, with Rec empty, when there is none.
    template <class TRec>
    bool FindRec(const QString& Index, const QVariantList& Key, bool WithBlobs, TRec& Rec);
    // Seeks by the named index without reading.
    bool SeekKey(const QString& Index, const QVariantList& Key);
    // Whether the row found by the index has a Number other than Number.
    bool OtherNumber(const QString& Index, const QVariantList& Key, int32_t Number);
    // Hands the accidents of the range of the index "Red1" from From to To
    // to Each with the members that the sums count, and their nodes when
    // WithNodes is set; their codes as stored when Codes is set and the rows
    // are read so (true then).
    bool ForEachSummed(const QVariantList& From, const QVariantList& To, bool WithNodes, const TNehodaEach& Each,
                       bool Codes = false);
    // The sum of an integer field over the range of the index.
    int64_t SumRange(const QString& Index, const QVariantList& From, const QVariantList& To, const QString& Field);

    // The field numbers of the accident columns' inputs, found once per
    // open table.
    std::shared_ptr<const TAccidentFields> FAccidentFields;
    std::shared_ptr<IGrfFile> FGrfFile;
    std::shared_ptr<IGrfObject> FGrfObject;
    std::shared_ptr<IDocumentLinkFile> FLinkFile;
    bool FLinkFileTried = false;
};
