#pragma once
// The browser of one code list of a code-list table (TCodeFile): the numbered
// names of the list in the multi-selection browser, to look at, to choose one
// number or name, or to mark several. When the caller allows editing, the
// user shows, adds, edits and deletes items through a small record dialog
// that refuses duplicate numbers and names before anything is written, and
// every change goes into the archive of changes.
//
// Each class operation opens the table by name, runs the form modally and
// frees both; nothing outlives the call. The code list is kept apart from the
// other lists of the table by a filter on every data source the form shows,
// its name always quoted as an SQL literal. The browser's settings are stored
// per table and list ("<table>\<list>"). Main thread only.
#include "kernel/browsers/CodeFile.h"
#include "kernel/browsers/gui/BrwMulti.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class TidaRecordBuffer;

class TBrwCodeFile : public TbrwMulti
{
    Q_OBJECT

public:
    // The modes of the record dialog.
    enum TEditMode { emShow = 0, emEdit = 1, emAdd = 2 };

    explicit TBrwCodeFile(QWidget* Owner = nullptr);
    ~TBrwCodeFile() override;

    // Browses the list; aEditable allows adding, editing and deleting (and
    // creates a missing table). An empty aCodeCaption takes the table's.
    static void Execute(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                        const QString& aCodeName, const QString& aCodeCaption, bool aEditable);
    // One item, started at aNumber (or aName); true with the chosen item's
    // number (or name) when the user confirms.
    static bool Select(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                       const QString& aCodeName, int32_t& aNumber);
    static bool Select(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                       const QString& aCodeName, QString& aName);
    // Browses the list with marks kept in a temporary selection table.
    static void MultiExecute(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                             const QString& aCodeName, const QString& aCodeCaption, bool aEditable);
    // Several items: the given ones are marked when the form opens; true
    // with the marked numbers (by number) when the user confirms with some
    // marked. Otherwise aNumbers stays as it was.
    static bool MultiSelect(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                            const QString& aCodeName, std::vector<int32_t>& aNumbers);
    // The same with whole records: only those of this list are marked at
    // the start; on confirmation aRecs becomes the marked records.
    static bool MultiSelect(TidaFileType aFileType, const QString& aDatabaseName, const QString& aTableName,
                            const QString& aCodeName, TCodeFileRecs& aRecs);

    // The five columns of every form; the code-list name is the search
    // constant of the list's name, so the grid's search stays in the list.
    static TWizardFields Wizards(const QString& aCodeName);

    // The base's runs, each with the list's filter on the sources it gets.
    void InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& ConfigName,
                         const QString& BrowserCaption) override;
    bool InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                        const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption,
                        void* Rec) override;
    void InternalMultiExecute(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                              const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
                              const QString& BrowserCaption) override;
    bool InternalMultiSelect(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                             const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
                             const QString& BrowserCaption) override;
    // The record commands: hidden in the select forms, showing needs a
    // selected row, changing also the caller's permission.
    void UpdateControls() override;

    // The record dialog, shown until it is cancelled (false) or accepted
    // (true, Rec holding the dialog's values). Adding starts from a new
    // record of the list with the next free number.
    bool EditCodeRecord(TEditMode Mode, TCodeFileRec& Rec);

    // The tool-bar commands.
    void mniRecordShowClick();
    void mniRecordEditClick();
    void mniRecordAddClick();
    void mniRecordDeleteClick();

    const ICodeFilePtr& CodeFile() const { return FCodeFile; }
    const ICodeFilePtr& SelectCodeFile() const { return FSelectCodeFile; }
    bool Editable() const { return FEditable; }
    const QString& CodeName() const { return FCodeName; }
    const QString& CodeCaption() const { return FCodeCaption; }

    QAction* CodeFileSeparator1 = nullptr;
    QAction* mniRecordShow = nullptr;
    QAction* CodeFileSeparator2 = nullptr;
    QAction* mniRecordEdit = nullptr;
    QAction* CodeFileSeparator3 = nullptr;
    QAction* mniRecordAdd = nullptr;
    QAction* CodeFileSeparator4 = nullptr;
    QAction* mniRecordDelete = nullptr;

private:
    // What a class operation opens.
    struct TOpening
    {
        TidaFileType FileType;
        QString Database;
        QString Table;
        QString CodeName;
        QString CodeCaption; // empty: the list's own
        bool Editable;       // also creates a missing table
        bool Multi;          // with a selection table
    };
    // Opens the table (and for the multiple forms the selection) and fills
    // the form's fields; false, with the failure shown, when the form must
    // not open.
    bool Prepare(const TOpening& Opening);
    // Creates the form, prepares it and runs Body; false when the form did
    // not open, Body answered false or an error was shown.
    static bool RunForm(const TOpening& Opening, const std::function<bool(TBrwCodeFile&)>& Body);
    // One item started at Rec's number (ByNumber) or name; Rec the choice.
    static bool SelectRec(const TOpening& Opening, bool ByNumber, TCodeFileRec& Rec);
    // The marked records once confirmed, Numbers marked at the start; false
    // when cancelled or the marks could not be read.
    static bool MultiSelectRecs(const TOpening& Opening, const std::vector<int32_t>& Numbers, TCodeFileRecs& Recs);
    // Marks the records of the list with these numbers in the selection.
    void PreSelect(const std::vector<int32_t>& Numbers);

    // The grid's selected record; false, with the read failure shown, when
    // there is none.
    bool SelectedRecord(TCodeFileRec& Rec);
    // The failure of a record action ("přečíst", "zapsat", "smazat").
    void ShowRecordFailure(const QString& Format, int32_t Number);
    // One change in the archive, when the registry has one.
    void Archive(const QString& Caption, const TCodeFileRec* OldRec, const TCodeFileRec* NewRec);
    // The grid read again around Rec's place in the list.
    void RereadAt(const TCodeFileRec& Rec);
    // Rec's fields into a record of the table's layout.
    static void RecordOf(TidaRecordBuffer& Record, const TCodeFileRec& Rec);
    static TCodeFileRec RecOf(const IidaDataSourcePtr& Source, const void* Record);

    ICodeFilePtr FCodeFile;
    bool FEditable = false;
    QString FCodeName;
    QString FCodeCaption;
    ICodeFilePtr FSelectCodeFile;
    // The browsed duplicate of the table and the browser's name.
    IidaDataSourcePtr FSource;
    QString FFormName;
};
