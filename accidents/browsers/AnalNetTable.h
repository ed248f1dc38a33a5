#pragma once
// The analysis tables of the reduced network: for every section, every node,
// or every node that accidents outside the monitored network refer to, its
// record with the accident figures computed over its accidents, kept in a
// table beside the accident tables ("_ANAL_<T>_Usek", "_ANAL_<T>_Uzel",
// "_ANAL_<T>_UzelOut") because the figures are costly to compute.
//
// The table is a cache: it is refilled when it is missing, when the user asks
// for it, or when one of its sources (the section or node table, the accident
// table, the vehicle table) was written after it, by the change times that
// the application server keeps of every table. A refill is one transaction of
// the database: the old rows go and all new rows come, or, when the fill
// fails or the user interrupts it, the old content stays as it was (and,
// being still older than its sources, is refilled at the next opening).
//
// Which accidents a row covers (the localisation key Red1, Red2 of the
// accident):
// - a section from a to b: the accidents of both directions, (a, b) and
//   (b, a);
// - a node n of the network: the accidents in it, (0, n);
// - a node n for the accidents outside the network: those near it, (n, 0),
//   with the node's intensity.
// The figures, the accidents with a driver of a non-motor vehicle ("Nemotor")
// and the bicycles among their vehicles ("Cyklo") cover the same accidents.
//
// Main thread only: it reads the thread's registry and runs the progress.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "kernel/ida/IdaValuesAdd.h"

#include <QString>
#include <QStringList>

#include <vector>

enum class TAnalNet { Usek, Uzel, UzelOut };

// Where the tables live: the database, its password and the table name of
// the graphic file whose accident tables are analysed.
struct TAnalPlace
{
    QString Database;
    QString Password;
    QString GrfTable;

    // The active graphic file of the graphic-file layer; empty when there is
    // no layer or no active file.
    static TAnalPlace Active();
};

// The analysis table's name, its base table's name (sections or nodes) and
// its definitions.
QString AnalTableName(TAnalNet Net, const QString& GrfTable);
QString AnalBaseTableName(TAnalNet Net, const QString& GrfTable);
TWizardFields AnalWizards(TAnalNet Net);

// The captions of the run's messages.
extern const QString cAnalFillCaption;         // "Naplnění tabulky pro analýzu sítě"
extern const QString cAnalNotFoundFmt;         // "Soubor %s nebyl nalezen !"

// A table of the analysis beside the accident tables, kept as a cache of
// its sources: opened (and created when missing) by Prepare, refilled when
// asked, when missing, or when one of its sources was written after it. The
// refill is one transaction: the old rows go and the new ones come, or the
// old content stays as it was and, still older than its sources, is refilled
// at the next opening. Each kind of table names its sources and writes its
// rows.
class TAnalTable
{
public:
    explicit TAnalTable(const TAnalPlace& Place);
    virtual ~TAnalTable();
    TAnalTable(const TAnalTable&) = delete;
    TAnalTable& operator=(const TAnalTable&) = delete;

    // Opens the analysis table, creating it when missing, and refills it
    // when Refresh is set or when it is missing or out of date. The table,
    // or null with Error (empty when the user interrupted the fill). The
    // accident table stays open in NehTbl (null when it could not be opened).
    IDbFilePtr Prepare(bool Refresh, QString& Error);
    // Empties and refills the open analysis table in one transaction; false
    // with Error (empty when interrupted), the old rows kept.
    bool Fill(IDbFile& Anal, QString& Error);

    const IDaradDbFilePtr& NehTbl() const { return FNehTbl; }
    // Whether the last Prepare refilled the table.
    bool Refilled() const { return FRefilled; }
    // Whether the analysis table is at least as new as each of its sources.
    bool UpToDate() const;
    const TAnalPlace& Place() const { return FPlace; }

    // The analysis table's name and the columns of its browser.
    virtual QString Name() const = 0;
    virtual TWizardFields Wizards() const = 0;
    // What the user is told instead of an empty analysis table, when an
    // empty one means there is nothing to analyse yet and what to do about
    // it; empty when an empty table is an answer of its own.
    virtual QString EmptyText() const { return QString(); }

protected:
    // The tables that must exist before anything is opened, in the order
    // their absence is told.
    virtual QStringList Required() const = 0;
    // The tables whose writes make the analysis table out of date.
    virtual QStringList Sources() const = 0;
    // Opens the analysis table, creating it when missing; null with Error.
    virtual IDbFilePtr OpenAnal(QString& Error) = 0;
    // Writes the rows into the emptied table inside the fill's transaction;
    // false with Error (empty when interrupted).
    virtual bool FillRows(IDbFile& Anal, QString& Error) = 0;

    bool TableExists(const QString& Table) const;
    // The failure of a write of the fill to Table, with its Cause and what
    // stays of the analysis.
    QString WriteFailed(const QString& Table, const QString& Cause) const;

    TAnalPlace FPlace;
    IDaradDbFilePtr FNehTbl;

private:
    bool FRefilled = false;
    // Whether the last Prepare made the table it fills.
    bool FMade = false;
};

// The rows of a fill, added to the analysis table a block at a time: one
// statement of the store adds a whole block, where a write per row costs a
// statement and a look-up each. The rows go to the table as their values,
// without record buffers between. A block that the table refuses is added
// again row by row, so that only the refused rows are missing, each told in
// the progress list by its label. The rows are new: the table was emptied in
// the same transaction.
class TAnalRows
{
public:
    explicit TAnalRows(IDbFile& Anal);
    TAnalRows(const TAnalRows&) = delete;
    TAnalRows& operator=(const TAnalRows&) = delete;

    // Adds the row of the values of the table's stored fields (a null value
    // leaves its field null); Label names it when it is refused.
    void Add(QVariantList Values, const QString& Label);
    // The same of values given by their kind.
    void Add(TidaAddRow Values, const QString& Label);
    // Writes the rows held so far.
    void Flush();
    // Tells a row that was not written, by its label.
    static void Refused(const QString& Label);

private:
    // Rows per block: the store adds them in a few statements.
    static constexpr qsizetype cBlock = 256;

    IDbFile& FAnal;
    IidaDataSourcePtr FSource;
    TidaFields FFields;
    qsizetype FStored = 0;
    // The rows held, of one kind or the other.
    QList<QVariantList> FValues;
    std::vector<TidaAddRow> FRows;
    QStringList FLabels;
};

class TAnalNetTable : public TAnalTable
{
public:
    TAnalNetTable(TAnalNet Net, const TAnalPlace& Place);

    QString Name() const override;
    TWizardFields Wizards() const override;
    QString EmptyText() const override;
    TAnalNet Net() const { return FNet; }

protected:
    QStringList Required() const override;
    QStringList Sources() const override;
    IDbFilePtr OpenAnal(QString& Error) override;
    bool FillRows(IDbFile& Anal, QString& Error) override;

private:
    // The figures of the accidents of one key (Red1, Red2).
    struct TKeyFigures
    {
        TSumNehRec Sums;
        qsizetype Nemotor = 0;
        qsizetype Cyklo = 0;
    };
    static quint64 Key(int32_t Red1, int32_t Red2) { return quint64(uint32_t(Red1)) << 32 | uint32_t(Red2); }

    // The figures of every key that the rows of the net may ask for,
    // gathered in one pass over the accident table, and the bicycles of
    // Vehicles when given. Without NodeZero (no node numbered 0 or without a
    // number) the accidents in no node are left out: no row asks for them.
    void GatherFigures(INehodaPol* Vehicles, bool NodeZero = true);
    // The bicycles of the accidents that Which (an SQL condition on the
    // accidents "n") selects, added to the figures of their keys; none when
    // the vehicle table cannot be read.
    void ReadCyclists(const QString& Which);
    // Whether a node of the net has the number 0 or none.
    bool NodeZeroPresent() const;
    // Writes the base row with the figures of its key into the analysis table.
    void FillRow(const QVariantList& BaseValues, const TUsekRec* Usek, const TUzelRec* Uzel, TAnalRows& Rows);
    bool FillOutside(IDaradDbFile& Uzly, TAnalRows& Rows, QString& Error);

    TAnalNet FNet;
    // Key -> the figures of its accidents, for the fill under way.
    QHash<quint64, TKeyFigures> FFigures;
};
