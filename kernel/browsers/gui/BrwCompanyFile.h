#pragma once
// The browser of one company code book: the companies of the system's
// company register that belong to the code book, to look at, to pick one or
// several, and, when the caller allows it and the user holds the right, to
// show, add, edit and delete them through the company dialog. Edits take the
// record lock of the company, go into the archive's undo memory, and an
// identifier change may be logged in a change table for the records that
// still hold the old identifier. A company is copied and pasted between
// programs through the clipboard under a private format.
//
// Each class operation opens its own copy of the register and, in the two
// multi modes, a temporary in-memory selection table; both go with the form.
// The code book's name reaches SQL only as a quoted literal and is compared
// whole. Main thread only.
#include "kernel/base/UserRecords.h"
#include "kernel/browsers/CodeChanges.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/browsers/gui/BrwMulti.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QAction;

class TBrwCompanyFile : public TbrwMulti
{
    Q_OBJECT

public:
    explicit TBrwCompanyFile(QWidget* Owner = nullptr);
    ~TBrwCompanyFile() override;

    // The clipboard's MIME type of a copied company. The data: the table
    // version in 16 bits (high byte Major, low byte Minor), a signed 32-bit
    // count of the records that follow, and the record in the table's binary
    // form with its blobs; all little endian.
    static QString ClipFormat();
    // The clipboard data of one company record of the register's layout.
    static QByteArray ClipData(const IidaDataSourcePtr& Source, const void* Record);

    // Browses the code book; aEditable allows the record commands.
    static void Execute(const QString& aCodeBookName, bool aEditable);
    // One active company, started at aRec; true with the choice in aRec. A
    // start given by identifier alone gets its name and IČ from the
    // register. A non-empty aFilter restricts the companies offered.
    static bool Select(const QString& aCodeBookName, TCompanyRec& aRec, bool aEditable, const QString& aFilter);
    // Browses with marks kept in a temporary selection.
    static void MultiExecute(const QString& aCodeBookName, bool aEditable);
    // Several active companies: those of aRecs of this code book are marked
    // at the start; true with the marked ones in aRecs when confirmed.
    static bool MultiSelect(const QString& aCodeBookName, TCompanyRecs& aRecs, bool aEditable);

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
    void UpdateControls() override;

    // The record commands of the tool bar.
    void mniShowClick();
    void mniEditClick();
    void mniAddClick();
    void mniDeleteClick();
    void mniCopyClick();
    void mniPasteClick();
    // The grid's double click: confirms in the select mode, else edits (or
    // shows when editing is not allowed).
    void GridDoubleClick();

    // Whether the grid's row shows an active company.
    bool RowActive(const void* Record);

    const QString& CodeBookName() const { return FCodeBookName; }
    const QString& CodeBookCaption() const { return FCodeBookCaption; }
    bool Editable() const { return FEditable; }
    const ICompanyFilePtr& CompanyFile() const { return FCompanyFile; }
    const ICompanyFilePtr& SelectCompany() const { return FSelectCompany; }
    const ICodeChangesPtr& Changes() const { return FChanges; }
    bool ChangesInit() const { return FChangesInit; }

    QAction* CompanySeparator = nullptr;
    QAction* mniShow = nullptr;
    QAction* mniEdit = nullptr;
    QAction* mniAdd = nullptr;
    QAction* mniDelete = nullptr;
    QAction* ClipSeparator = nullptr;
    QAction* mniCopy = nullptr;
    QAction* mniPaste = nullptr;

private:
    enum TMode { mExecute, mSelect, mMultiExecute, mMultiSelect };
    // Checks the code book and the right, opens the register (and the
    // selection in the multi modes); false, with the reason shown, when the
    // form must not open.
    bool Prepare(const QString& aCodeBookName, bool aEditable, TMode Mode);
    static bool RunForm(const QString& aCodeBookName, bool aEditable, TMode Mode,
                        const std::function<bool(TBrwCompanyFile&)>& Body);
    TWizardFields Wizards(TMode Mode) const;
    // Marks the companies of these identifiers in the selection.
    void PreSelect(const QList<uint32_t>& Ids);
    void RegisterStyles();

    // The grid's selected company read whole from the register; false, with
    // the read failure shown, when there is none.
    bool SelectedCompany(TCompanyRec& Rec);
    // Record memory of the register's layout and back.
    void ToRecord(const TCompanyRec& Rec, void* Record);
    TCompanyRec FromRecord(const void* Record);
    void RereadAt(const TCompanyRec& Rec);
    void ShowFailure(const QString& Format, const QString& Name);
    // Writes the edited company; when its identifier changed, the new record
    // is written and the old one deleted in one transaction.
    bool WriteEdited(const TCompanyRec& Old, TCompanyRec& Rec);
    // Moves the selection's mark of Old to Rec.
    bool UpdateSelection(const TCompanyRec& Old, const TCompanyRec& Rec);
    // Logs an identifier change, asking for the log on the first one.
    void LogChange(int64_t OldId, int64_t NewId, const QString& Name);
    // Asks for the log's name and opens it; false when the user gave up.
    bool OpenChanges();
    // Reads a pasted company from clipboard data; false, with the reason
    // shown, when the data hold none.
    bool ReadClipData(const QByteArray& Data, TCompanyRec& Rec, int32_t& Count);
    bool ClipboardHasCompany() const;

    QString FCodeBookName;
    QString FCodeBookCaption;
    bool FEditable = false;
    ICompanyFilePtr FSelectCompany;
    ICodeChangesPtr FChanges;
    bool FChangesInit = false;

    // The form's own copy of the register and the grid's duplicate of it.
    ICompanyFilePtr FCompanyFile;
    IidaDataSourcePtr FSource;
    TMode FMode = mExecute;
};

// Installs the company browser's selection where the deletion confirmation
// looks for it.
void InstallCompanyBrowser();
