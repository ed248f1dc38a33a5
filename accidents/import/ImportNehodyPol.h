#pragma once
// TImportNehodyPol: the import of the accident records that the police
// publish into the accident database of the active graphic file. The police
// import dialog creates it (or the application runs it by its class name,
// RegisterImportNehodyPol) and it chooses its road by the source file:
// ".csv" is the single file, or with the application variable "zefu" the
// detail text files (accidents, pedestrians, vehicles, consequences);
// ".xml" the same four inputs as XML spreadsheets (PolInputFiles.h).
//
// A run is all or nothing. Every input the road uses is read and checked
// before anything is written; a refused input is reported with its file and
// line and the store stays as it was, the clear option included. Then one
// transaction of the active file's database holds the clear option, every
// row and the report: the graphic file, the accident table and the detail
// tables share that database's connection. A failure of the store during the
// rows (a full disk, a lost lock) rolls everything back, leaves no undo step
// and says that nothing was imported; a record that the table merely refuses
// is a warning and the run goes on; the user's interruption keeps the rows
// before it. The detail tables are named after the layer's working file and
// the accident table after the active file, so a run whose working file is
// not the active file is refused before it writes.
//
// A row becomes the accident record by the item map of PolConversion.h; in
// the detail-file roads its pedestrians, consequences and vehicles are
// converted first, replacing what an earlier run stored for the accident
// (rows for a table that began empty wait in a batch and go in together,
// before anything reads or rewrites that table and before the run ends). An
// accident with coordinates is written only inside the application's working
// rectangle (or with the territory option), then localised on the reduced
// network (PolLocalisation.h) and given its point object on level 10; one
// without coordinates is written without a point. The records of new
// accidents and their points wait in a batch too and go in together
// (FlushAccidents). Main thread only, inside the modal dialog or the action
// that runs it.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/import/PolDetailBatch.h"
#include "accidents/import/PolInputFiles.h"
#include "kernel/exchange/import/ImportController.h"

#include <QSet>
#include <array>
#include <vector>

// The input format chosen in the dialog.
enum tImportFormat : uint8_t { ifXml, ifCvs };

class IImportNehodyPol : public virtual IImportController
{
public:
    virtual bool GetSkip() const = 0;
    virtual void SetSkip(bool Value) = 0;
    virtual bool GetUzemi() const = 0;
    virtual void SetUzemi(bool Value) = 0;
    virtual bool GetClearDb() const = 0;
    virtual void SetClearDb(bool Value) = 0;
    virtual void SetChodciFile(const QString& Value) = 0;
    virtual QString GetChodciFile() const = 0;
    virtual void SetVozidlaFile(const QString& Value) = 0;
    virtual QString GetVozidlaFile() const = 0;
    virtual void SetNasledkyFile(const QString& Value) = 0;
    virtual QString GetNasledkyFile() const = 0;
    virtual tImportFormat GetImpFormat() const = 0;
    virtual void SetImpFormat(tImportFormat Value) = 0;
    // Whether the last run refused its input (a file of the wrong form, a
    // fault of its lines) before writing anything.
    virtual bool InputRefused() const = 0;
};
using IImportNehodyPolPtr = std::shared_ptr<IImportNehodyPol>;

// The five counts of a run's closing report.
struct TPolImportCounts
{
    int Skipped = 0;
    int NewRecords = 0;
    int Overwritten = 0;
    int NewObjects = 0;
    int OverwrittenObjects = 0;
    bool operator==(const TPolImportCounts&) const = default;
};

class TImportNehodyPol : public TImportController, public virtual IImportNehodyPol
{
public:
    static const QString ClassName;          // "TImportNehodyPol"
    // The right to import police accidents, asked also of a run by class name.
    static const QString RightName;          // "Tools\\Grf\\Import\\NehodyPol"
    static const QString MsgNoRight;         // "Nemáte oprávnění importovat nehody z policejního prezidia!"
    static const QString MsgUnsupported;     // "Nepodporovaný formát vstupního souboru !"
    static const QString MsgOpenSingle;      // "Chyba při otevření souboru "
    static const QString MsgOpenTable;       // "Chyba otevření souboru: %s (%s)"
    static const QString ProgressCaption;    // "Import dopravních darad"
    static const QString ProgressQuestion;   // "Chcete skutečně přerušit průběh?"
    static const QString ClearCaption;       // "Vyprazdňování databáze darad"
    static const QString ArchiveCaption;     // "import z pol. prezidia"
    static const QString MsgInterrupted;     // "Přerušeno uživatelem"
    // The abort question of a run that emptied the database, and the line
    // of the report when it was stopped and rolled back.
    static const QString ProgressQuestionClear;
    static const QString MsgRolledBack;
    static const QString MsgNoId;            // ": Id nezadáno"
    static const QString MsgWorkNotActive;   // the working file is another than the active one
    static const QString MsgStoreFailed;     // a failure of the store during the rows
    static const QString MsgNothingImported; // "Nic nebylo importováno."
    // The report lines, each followed by its count.
    static const QString RepSkipped;            // "Přeskočeno záznamů: "
    static const QString RepNewRecords;         // "Nových záznamů: "
    static const QString RepOverwritten;        // "Přepsáno záznamů: "
    static const QString RepNewObjects;         // "Nových objektů: "
    static const QString RepOverwrittenObjects; // "Přepsáno objektů: "
    // The level of the police accidents in the graphic file.
    static constexpr uint16_t AccidentLevel = 10;
    // A reader of one input form (PolInputFiles.h).
    using TGridReader = std::function<bool(const QString& FileName, TPolGrid& Grid, TPolInputError& Error)>;

    explicit TImportNehodyPol(TLayerType aLayerType = ltGrf);
    ~TImportNehodyPol() override;

    bool GetSkip() const override { return FSkip; }
    void SetSkip(bool Value) override { FSkip = Value; }
    bool GetUzemi() const override { return FUzemi; }
    void SetUzemi(bool Value) override { FUzemi = Value; }
    bool GetClearDb() const override { return FClearDb; }
    void SetClearDb(bool Value) override { FClearDb = Value; }
    void SetChodciFile(const QString& Value) override { FChodFile = Value; }
    QString GetChodciFile() const override { return FChodFile; }
    void SetVozidlaFile(const QString& Value) override { FVozFile = Value; }
    QString GetVozidlaFile() const override { return FVozFile; }
    void SetNasledkyFile(const QString& Value) override { FNaslFile = Value; }
    QString GetNasledkyFile() const override { return FNaslFile; }
    tImportFormat GetImpFormat() const override { return FImpFormat; }
    void SetImpFormat(tImportFormat Value) override { FImpFormat = Value; }

    // The base controller's keys, then "ChodFile", "VozFile", "NaslFile",
    // "Uzemi" and "ImpFormat"; an absent key keeps the current value.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // The counts of the last run (all zero after a run that was rolled back).
    const TPolImportCounts& Counts() const { return FCounts; }
    bool InputRefused() const override { return FInputRefused; }
    // The closing report: one information line per count above 0.
    static void ReportCounts(const TPolImportCounts& Counts);
    // The columns of the single file that the import reads, in the order of
    // a police export: the accident, its items, its vehicle, its point.
    static QStringList SingleFileColumns();

protected:
    // Chooses the road by the source file's extension.
    void PerformProcessing_Internal() override;

    // The three roads.
    void ReadCSV();
    void ReadCSVFiles();
    void ReadXML();
    // The clear option: the accident points of the active file, the accident
    // table and the detail tables that exist. Raises when one of them cannot
    // be emptied, so that the run's transaction rolls back.
    void ClearDbNeh();

    // Read and check the inputs of a road into the grids; false with the
    // fault in Error when one is refused.
    bool LoadGrids(const TGridReader& Read, TPolInputError& Error);
    bool LoadSingleGrid(TPolInputError& Error);
    bool LoadCSVGrids(TPolInputError& Error);
    bool OpenXMLFiles(TPolInputError& Error);

    // The row conversions: the single file's lines, the accidents grid of
    // the detail-file roads. Each checks the user's interruption before every
    // row and ends the loop on it.
    virtual void ImportCSVLines();
    virtual void ImportGridRows();
    virtual void ImportXMLRows();
    // One accident row of FData: its identifier, whether it exists (and is
    // skipped), its identifier in the graphic file, its date, and the write
    // of the record. Line is the number that a message about the row names.
    virtual void ImportAccidentRow(int Row, int Line, TPolDateForm DateForm);
    // The value of a column in a row of FData; in the single file a missing
    // column is warned about once per run.
    QString FieldValue(int Row, const QString& Name);
    // Writes R: counts it as new or overwritten and stamps its history. A
    // new accident is held with its point G until its batch goes in
    // (FlushAccidents), and true. A stored one is written now: when the
    // table refuses it a warning and false; a failure of the store raises
    // (MsgStoreFailed).
    bool WriteAccident(bool Existed, const THistoryRec& Stored);
    // The items of the current row into R: the date and time, the item map
    // of the road, and in the detail-file roads the node rule.
    void ReadItems(int Row, TPolDateForm DateForm);
    // The detail records of R from the rows of the detail grids.
    void ImportChodci();
    void ImportVozidla();
    void ImportNasledky();
    // Whether a point lies in the territory the import takes.
    bool InTerritory(const TMapCoordF& P) const;
    // The point object G of the accident at P, localised (Single: the single
    // file's way) and written before the record; the counts of objects.
    void PlaceAccident(const TMapCoordF& P, bool Single);

    // The point object of the current row (the localisation's); the record.
    std::shared_ptr<IGrfObject> G;
    TNehodaPolRec R;
    bool FSkip = false;
    bool FUzemi = false;
    bool FClearDb = false;
    QString FChodFile;
    QString FVozFile;
    QString FNaslFile;
    double FDist = 0;
    tImportFormat FImpFormat = ifCvs;
    TPolGrid FData;
    TPolGrid FDataVoz;
    TPolGrid FDataChod;
    TPolGrid FDataNasl;
    // The accidents whose old details of each kind (by tSouboryPol) were
    // deleted in this run; only during a detail-file road.
    std::array<QSet<QString>, 3> FDelDN;
    // The detail tables (by tSouboryPol) that held no row when the run
    // began: the run has no old details of them to replace.
    std::array<bool, 3> FDetailWasEmpty{};
    // The rows waiting for the detail tables that began empty (by
    // tSouboryPol), and the number of the accident row whose details are
    // being converted, which groups its rows in a batch.
    std::array<TPolDetailBatch, 3> FBatch;
    int64_t FDetailGroup = 0;
    // The new accidents, each record with its point (null: none), which go
    // in together (FlushAccidents): the records in one statement, then their
    // points; before a row takes the number after a full batch, before a
    // stored accident or its point is looked up or written, and before the
    // run ends.
    struct TPendingAccident
    {
        TNehodaPolRec Rec;
        IGrfObjectPtr Point;
    };
    std::vector<TPendingAccident> FPending;

    // What the run works on: the active graphic file, its accident table,
    // the open detail tables (by tSouboryPol; null when not open), the
    // columns of FData, and the counts.
    IGrfFilePtr FActiveFile;
    TIdaFullName FPointTable;
    IDaradDbFilePtr FDb;
    std::array<INehodaPolPtr, 3> FDetail;
    TPolColumns FColumns;
    TPolDetailIndex FChodIndex;
    TPolDetailIndex FVozIndex;
    TPolDetailIndex FNaslIndex;
    TPolColumns FChodColumns;
    TPolColumns FVozColumns;
    TPolColumns FNaslColumns;
    // The working rectangle of the application and the search distance for
    // the nearest node, read once per run.
    TMapRectF FWorkingRect;
    int32_t FLocDist = 0;
    TPolImportCounts FCounts;
    // The accident records the run wrote and those the table refused.
    int FWritten = 0;
    TImportFailures FFailures;
    TDateTime FServerTime = 0;
    uint32_t FUser = 0;
    bool FSingleFile = false;
    bool FInterrupted = false;
    bool FInputRefused = false;
    // The run began over an empty accident table: the check pass refused
    // every repeated identifier, so no accident of the run is there yet.
    bool FTableWasEmpty = false;
    // The number the next new accident gets (0: not asked yet), and whether
    // the row's number went into the table or the file: the run holds the
    // transaction, so nobody else takes one meanwhile.
    int32_t FNextNumber = 0;
    bool FNumberUsed = false;
    // The row's accident is in the table already.
    bool FRowExists = false;
    // Read once per run: the columns of the accident's numbered items in
    // the order of their table (empty until the first row), and the fields
    // of the accident table.
    std::vector<int> FItemColumns;
    TidaFields FNehodaFields;
    QSet<QString> FMissingWarned;
    // The accident points that the clear option deleted in this run.
    TGrfIdts FClearedIdts;

private:
    enum class TRoad { Single, TextFiles, Xml };
    // Everything a road does after its inputs passed: the destination, the
    // transaction, the clear option, the rows and the report.
    void RunRoad(TRoad Road);
    // The detail tables, opened (created when missing) for the detail roads.
    void OpenDetailTables();
    void CloseDetailTables();
    // Every accident row of FData, each named by its line in the file (the
    // row of an XML table).
    void ImportRows(TPolDateForm DateForm);
    // Deletes the stored details of R of a kind once per run and accident.
    void ReplaceOldDetails(tSouboryPol Kind);
    // A detail record that its table refused: a warning, or the run rolled
    // back when the store itself failed.
    void DetailWriteFailed(const INehodaPolPtr& Table, const QString& Text);
    // A detail row for a table that began empty: held in its batch, which
    // writes itself when full (Refused: see FlushDetail).
    void AddDetail(tSouboryPol Kind, TSouborPolRow&& Row, int64_t Group, const TPolDetailBatch::TRefused& Refused);
    // Writes the rows a batch holds; each row the table refuses is warned
    // about and then handed to Refused; a failure of the store raises.
    void FlushDetail(tSouboryPol Kind, const TPolDetailBatch::TRefused& Refused = {});
    void FlushDetails();
    // Writes the new accidents held: their records together, then their
    // points together. When the table refuses the records together, each
    // accident goes in alone as it would have, its point first: each
    // refused record and point is warned about, a refused record takes its
    // details back, and an accident of which nothing went in leaves its
    // number to the next one. A failure of the store raises.
    void FlushAccidents();
    // The warning about Rec that the table refused (rewritten: Existed),
    // or the run rolled back when the store itself failed.
    void AccidentWriteFailed(const TNehodaPolRec& Rec, bool Existed);
    // The details of the accident Id deleted again (its record is not there).
    void DropDetails(const QString& Id);
    // The warning about Point that the file refused (Text: which write), or
    // the run rolled back when the store itself failed.
    void PointWriteFailed(const IGrfObjectPtr& Point, const QString& Text);
    // A detail row that gets no number of its own.
    void DetailNotNumbered(const QString& Kind, const TPolGrid& Grid, int Row);
};

// Registers the controller and its wizard (TImportNehodyPolDlg) under their
// class names. The controller's parameters
// "SourceFileName", "ChodFile", "VozFile", "NaslFile" (texts), "Skip",
// "Uzemi", "ClearDb" (booleans) and "ImpFormat" (a number) set it up, the
// run shows its progress, and the answer is whether it completed.
void RegisterImportNehodyPol();
