#pragma once
// The export of the reduced network's sections with their slope figures:
// every section (a line object of level 2 of the accident graphic file) with
// the data of its section record and of its row in "StnContourLine" goes to
// one dBase table or one CSV file for other programs.
//
// The output appears whole or not at all: the CSV is written through a save
// file committed at the end, the dBase table under a temporary name renamed
// at the end (its ".cpg" with it). A run that fails leaves no output and an
// older file of the name untouched; a run the user interrupts keeps the
// whole rows written so far and says it was interrupted.
//
// Floating values are rounded to three decimals in both outputs; the CSV
// writes them with "." as decimal separator whatever the locale, integers
// without decimals, texts in windows-1250, ";" between values, CR LF line
// ends; a text holding ";", a quote or a line break is quoted.
//
// Main thread only.
#include "accidents/data/DaradDbFile.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/layers/streets/StnContourLineFile.h"

#include <QList>
#include <QSaveFile>
#include <QString>
#include <memory>

enum class tOutFileType { ftDBF, ftCSV };

class IExportSlopeController : public virtual IExportController
{
};
using IExportSlopeControllerPtr = std::shared_ptr<IExportSlopeController>;

// One output column: its full name, type, size, the caption of the CSV
// header, and whether it comes from the slope record.
struct TSlopeColumn
{
    QString Name;
    TidaFieldType Type = idaUnknown;
    int Size = 0;
    QString Caption;
    bool FromSlope = false;
};
using TSlopeColumns = QList<TSlopeColumn>;

class TExportSlopeController : public TExportController, public virtual IExportSlopeController
{
public:
    static const QString MsgNoSectionDb;  // "Chyba otevření aplikační databáze úseků !"
    static const QString MsgSessionInit;  // "Chyba inicializace BDE !"
    static const QString MsgDbfCreate;    // "Chyba založení DBF !"
    static const QString DbfSessionName;  // "DBF"
    static const QString DbfDatabaseName; // "EXPORT"

    TExportSlopeController(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword);
    ~TExportSlopeController() override;

    bool PerformProcessing() override;

    // The output columns: those of the section table but its identity,
    // comment, history and calculated columns ("Length" as a double), those
    // of the slope table but its key, street and profile, then "AveSlope".
    static TSlopeColumns Columns();
    // The dBase field of a column: its name cut to 10 characters.
    static TidaFields DbfFields(const TSlopeColumns& Columns);
    // The CSV header line without its line end.
    static QString CsvHeader(const TSlopeColumns& Columns);
    // The average gradient in per cent: the height difference over the
    // line's length; 0 for a line without length.
    static double AveSlope(const tStnContourLineRec& Slope, double LineLength);
    // The row's values in the order of Columns (floating values rounded).
    static QVariantList RowValues(const TSlopeColumns& Columns, const TUsekRec& Section,
                                  const tStnContourLineRec& Slope, double LineLength);
    // The same with the places of the section's values (SectionSlots) found
    // once for a run.
    static QVariantList RowValues(const TSlopeColumns& Columns, const QList<int>& Slots, const TUsekRec& Section,
                                  const tStnContourLineRec& Slope, double LineLength);
    // Each column's place among the values of a section record of the
    // fields SectionFields; -1 where it takes none.
    static QList<int> SectionSlots(const TSlopeColumns& Columns, const TidaFields& SectionFields);
    // One CSV value as it is written.
    static QString CsvValue(const QVariant& Value);

protected:
    void SaveObjectCallBack(const IGrfObjectPtr& GrfObj) override;
    bool CreateDbfOutput();
    void WriteCsvHeader();
    bool WriteSlopeRecord(const TUsekRec& Section, const tStnContourLineRec& Slope, double LineLength);

private:
    // The read of the sections: the selection's of level 2 or the file's
    // line objects of level 2.
    TReadResult ReadSections();
    // The output made final (kept true) or thrown away.
    void FinishOutput(bool Keep);

    IStnContourLineFilePtr FCountour;
    std::unique_ptr<QSaveFile> FCsv;
    IidaTablePtr FDbf;
    tOutFileType FOutType = tOutFileType::ftCSV;
    IDaradDbFilePtr FDB;
    TSlopeColumns FColumns;
    // The section table's fields and the columns' places among their values.
    TidaFields FSectionFields;
    QList<int> FSectionSlots;
    // The dBase table's folder, its final and its temporary name.
    QString FDbfFolder;
    QString FDbfName;
    QString FDbfTempName;
};
