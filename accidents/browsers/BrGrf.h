#pragma once
// The accident application's browser of graphic objects and their records
// (registered as "TfrmBrGrf"; the application fills the kernel's "TGrfBrw"
// entry with it). Beyond the kernel browser:
// - records of police accidents that have no map object yet can still be
//   viewed and edited: the application's database administration gets a
//   temporary point object with the record's identifier;
// - in the police accident browser "Db_NehPol" the check boxes tell which
//   records have an object (none for those without);
// - in the "zefu" installation the same browser has a button that builds
//   the joined accident table, one row per accident with its first
//   pedestrians, vehicles and persons, in an in-memory table shown in a
//   second browser and dropped when that closes.
// Main thread only.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolRecords.h"
#include "kernel/browsers/grf/GrfBrw.h"

class IGrfFile;

// The joined row of Nehoda: its first three pedestrians, its first three
// vehicles, each with the first five persons whose vehicle number is the
// vehicle's, all in the order given. Rows of other kinds are ignored.
TSpojNehodaPolRec SpojNehodaPol(const TNehodaPolRec& Nehoda, const TSouborPolRows& Chodci,
                                const TSouborPolRows& Nasledky, const TSouborPolRows& Vozidla);

// Fills an in-memory table beside Source's table with the joined rows of
// Source's records (from the first, its filter applying), under a progress
// run with the title "Zpracování úplné tabulky darad"; an accident whose row
// the table refuses is listed in the progress and the run goes on. Null,
// with the message shown, when the memory table cannot be made. The caller
// drops the table (DropSpojTable). Interrupted, when given, tells whether
// the user stopped the run before the last record.
IidaTablePtr BuildSpojTable(const IidaDataSourcePtr& Source, INehodaPol& Chodci, INehodaPol& Nasledky,
                            INehodaPol& Vozidla, bool* Interrupted = nullptr);
// Closes Table and removes it from its database whatever the way out.
void DropSpojTable(IidaTablePtr& Table);

// The browser of the joined table: its values pass through the accident
// table's computed columns.
class TBrwSpojPol : public TBrowserDlg
{
    Q_OBJECT

public:
    using TBrowserDlg::TBrowserDlg;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    std::shared_ptr<const TDaradDbFile::TAccidentFields> FAccidentFields;
};

class TfrmBrGrf : public TGrfBrw
{
    Q_OBJECT

public:
    // The browser name of the police accidents.
    static const QString NehPolBrowserName; // "Db_NehPol"

    explicit TfrmBrGrf(QWidget* Owner = nullptr);

    // The runs of TGrfBrw on this form.
    static void Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                        const QString& BrowserName, const QString& BrowserCaption, bool CanEdit, bool MakeSelect);
    static bool Select(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                       const QString& BrowserName, const QString& BrowserCaption, void* Rec);
    // Registers "TfrmBrGrf". Parameters: "DataSource" (IidaDataSourcePtr),
    // "Wizards", "Name", "Caption", "Rec" (void*, a buffer of the source's
    // record size) with "Select" for a choice, otherwise browsed ("CanEdit",
    // "MakeSelect"); without "DataSource", "Database", "Table" and
    // "Password" name a graphic file whose objects are browsed or chosen
    // ("Kind", "Level", "Specif", "Number" come back).
    static void Register();

    // The joined-table button follows the selection.
    void UpdateControls() override;
    // Edits or views the focused record; one without a map object goes
    // through the application's database administration.
    void DbActionExecute(QObject* Sender) override;
    // Builds the joined table of the browsed accidents and shows it.
    void tbxFullPolTblClick();
    // Sets the check box of every row the grid has made.
    void UpdateRowChecks();

    QAction* tbxFullPolTbl = nullptr;

protected:
    void FormShow() override;

private:
    // The check box of one row: checked when its object is selected; in the
    // police accident browser unchecked with an object and none without.
    void SetRowCheckBox(TVirtualNode* Node, const std::shared_ptr<IGrfFile>& Active);
};
