#pragma once
// The police accident files the journeys import, and the import through its
// dialog as a person runs it.
#include "journeys/Journey.h"

#include "kernel/base/MapTypes.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTreeView;
class TMultiProgressDlg;

namespace journey {

// What an import showed: the wizard's caption, the lines of its report and
// the messages it gave.
struct TImportSeen
{
    QString Caption;
    // The source file the wizard offered as it came up (the one of the run
    // before, as it was typed), before the journey typed its own.
    QString Offered;
    QStringList Report;
    // The log's lines, written from the command to the wizard's close, of
    // tables that their last owner released unclosed: a table the import
    // opened and did not close.
    QStringList Unclosed;
};

// One accident of the fixture: its identifier and where it happened.
struct TPoliceAccident
{
    QString Id;
    TMapCoordF At;
};

// The forms in which the police publish their accidents.
enum class TPoliceForm { Single, Text, Xml };

// A grid of a police file: its header and its records.
struct TPoliceGrid
{
    QStringList Header;
    QList<QStringList> Rows;
};

// The files of one import: the accidents and, in the detail forms, the
// pedestrians, vehicles and consequences in vehicles (empty: not given).
struct TImportFiles
{
    TPoliceForm Form = TPoliceForm::Single;
    QString Accidents;
    QString Pedestrians;
    QString Vehicles;
    QString Consequences;
};

// The accidents as the police give them. The single file: every item of its
// header, "x" and "y" the S-JTSK numbers (negative, as published). The main
// file of the detail forms: "p2b" the time, "f" and "g" the coordinates,
// "p12" the main cause; the XML spreadsheets write "p2a" with a time.
TPoliceGrid AccidentGrid(TPoliceForm Form, const QList<TPoliceAccident>& Accidents);

// Writes the files of an import into the journey's folder, named by Stem.
TImportFiles WriteImport(TJourney& J, const QString& Stem, TPoliceForm Form, const TPoliceGrid& Accidents,
                         const QList<TPoliceGrid>& Details = {});
// A single police file of Count accidents on a grid of 5 m, "K1" on:
// a big office's year, whose import runs for seconds.
TImportFiles WriteAccidentsOnAGrid(TJourney& J, const QString& Stem, int Count);

// The shown progress window of a run, once it waits for its reader.
TMultiProgressDlg* FinishedProgress();
// The progress window of a run that goes on, its "Přerušit" offered.
TMultiProgressDlg* RunningProgress();
// A level of the running progress whose caption holds Caption, with a step
// done (at least the part From of its steps) and more to come: the middle
// of the run.
bool InTheMiddle(const QString& Caption, double From = 0);
// A killed program's wait for the middle of its run (InTheMiddle of Caption
// past From): there Step is marked in Folder and the program held, inside
// the run, until the journey kills it. A run that ended before its middle
// was seen ends the wait, and "ended" is marked.
TScript HoldInTheMiddle(TJourney& J, QString Folder, QString Caption, double From, QString Step, int TimeoutMs);

// The police import through its dialog: the format chosen (Zefu), the files
// typed, "Další" until the wizard finishes, the report read and closed. A
// refused input ends in a message instead of the report, and the wizard
// stays for another choice: the analyst cancels it. A big file's run may
// take up to TimeoutMs to report.
TScript ImportPolice(TJourney& J, bool Zefu, TImportFiles Files, TImportSeen& S, bool Refused = false,
                     int TimeoutMs = TJourney::DefaultTimeoutMs);
// A fresh installation's first login with Password (changed to NewPassword)
// until the first map window is up, then an office's year imported: a
// single police file "rok" of Count accidents on a grid (ImportPolice).
TScript LogInAndImportAYear(TJourney& J, QString Password, QString NewPassword, int Count, TImportSeen& S);

// The import of a single police file started through its dialog, as a
// person starts it: the file typed, "Další" until the run goes on; ends
// once its progress window names the run, and gives that window.
TScript StartPoliceImport(TJourney& J, QString File, QPointer<QWidget>& Wizard, QPointer<QWidget>& Progress);

// "Seznamy → Nehody → Nehody pol. prezidia ..." chosen, until the list's
// grid shows rows; Browser gets the list's window.
TScript OpenPoliceList(TJourney& J, QPointer<QWidget>& Browser);
// The grid of a list window: its tree view of two columns or more.
QTreeView* ListGrid(QWidget* Window);
// The captions of the columns the grid shows, left to right.
QStringList ShownHeadings(QTreeView* Grid);

// The cells of the grid's row Row that it shows, left to right.
QStringList ShownRow(QTreeView* Grid, int Row);
// A click on the heading of the grid's shown column Caption, as a person
// sorts by it; false when the grid shows no such column.
bool ClickHeading(QTreeView* Grid, const QString& Caption);
// The lines of a CSV file a list exported, decoded as it writes them.
QStringList ExportedLines(const QString& File);
// The cells of an exported line that differ from those the grid showed in
// the same order (whole numbers are written without the grid's grouping),
// each as "index: shown / written"; one line when their counts differ.
QStringList CellsDiffering(const QStringList& Shown, const QStringList& Exported);

// What an export's window says when "Přerušit" stopped it with Written of
// Of records in File.
QString InterruptedExport(const QString& File, qsizetype Written, int Of);

// The record count panel of a list window's status bar, as the user reads
// it (" Počet záznamů: 20 000").
QString ListCount(QWidget* Browser);
// The quick filter (F2) of the grid's sort column answered with Text;
// Caption gets the caption of the question that asked for it.
TScript QuickFilter(TJourney& J, QWidget* Browser, QString Text, QString* Caption = nullptr);

// What an export of a list showed: the messages it gave and the lines its
// window reported.
struct TListExport
{
    QString File;
    QStringList Messages;
    QStringList Report;
    qint64 Ms = 0;
};
// "Exportovat sestavu" of the list window Browser into E.File as a person
// names it in the save dialog; with Interrupt the run is interrupted at
// once and the question (Question gets its text) answered "Ano". Waits up
// to TimeoutMs for the run to end, then reads and closes what it showed.
TScript ExportList(TJourney& J, QWidget* Browser, TListExport& E, bool Interrupt, QString* Question = nullptr,
                   int TimeoutMs = 600000);
// Holds what an export of a list of Records records and Columns columns,
// interrupted after the question Question, left: whole lines of fewer than
// all the records, and its window saying how many the file holds.
void ExpectInterruptedExport(const TListExport& Part, const QString& Question, int Records, qsizetype Columns);

} // namespace journey
