#pragma once
// Records written to files: every field of a data source to a CSV file, or
// what a record browser shows (its visible columns in display order) to a CSV
// file or a new dBase table. The browser exports can split a code-set column
// into one yes/no column per code-book item (the code books are those of the
// registry's database tools). Each run shows the progress display, which the
// user can interrupt.
//
// CSV: windows-1250 text without a byte-order mark, cells separated by ";",
// lines ended by CR LF. In a cell a double quote becomes two apostrophes, CR
// is dropped and LF becomes "¶", and a cell holding ";" is enclosed in double
// quotes. Numbers with a fraction have the decimal comma. An interrupted run
// keeps the whole lines written so far and says in the progress display that
// the file holds only the first N of M records (the dBase table too). The file is written under a name of
// its own and put in place at the end: one that the disk did not take whole
// (a write, its flush or its close failing) is not, an older file stays as
// it was, and the routine raises naming the file and the cause.
//
// dBase: the table is written under a temporary name in the target's folder
// and moves over the target (with its ".cpg" and ".dbt") only once it is
// complete, so that a failure leaves an older file as it was; a write the
// disk did not take ends the run with one error naming the file and the
// cause.
//
// Main thread only (the progress display and the messages are the main
// thread's). The CSV routines raise on a file that cannot be written or a
// source that fails; BrowserToDbf reports its failures itself.
#include "kernel/ida/IdaIntf.h"

#include <QString>

class TidaBrowser;

void DataSourceToCsv(const QString& FileName, const IidaDataSourcePtr& Source);
void BrowserToCsv(const QString& FileName, TidaBrowser* Browser, bool SplitCodeSets);
void BrowserToDbf(const QString& FileName, TidaBrowser* Browser, bool SplitCodeSets);

// The texts of the runs.
extern const QString ExportCsvCaption;       // "Export do Csv"
extern const QString ExportDbfCaption;       // "Export do dBase"
extern const QString ExportInterruptQuestion; // "Chcete skutečně přerušit průběh?"
