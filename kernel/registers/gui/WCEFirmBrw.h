#pragma once
// The firms of the event register: browsed, and with the right and the
// synchronisation's leave created, edited under their record lock and
// deleted, their documents shown and edited; or one active firm picked for
// a price, a legislative document or an event. Each class operation opens
// its own copy of the table, which goes with the form. Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/registers/WCEFirmFile.h"

class QAction;

class TWCEFirmBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TWCEFirmBrw(QWidget* Owner = nullptr);
    ~TWCEFirmBrw() override;

    // The browser of the application's firm table; Edit allows the record
    // commands where synchronisation permits.
    static void Execute(bool Edit);
    // The picker of an active firm, started at Id; true with the choice.
    static bool Vyber(int32_t& Id);
    static bool Vyber(const QString& DatabaseName, const QString& TableName, int32_t& Id, const QString& Password);
    // A read-only browser of another firm table.
    static void Show(const QString& DatabaseName, const QString& TableName, const QString& Password);
    // The firm read through a table opened for the call.
    static bool Find(int32_t Id, TWCEFirmRec& Rec, bool WithBlobs);
    static bool Find(const QString& DatabaseName, const QString& TableName, const QString& Password, int32_t Id,
                     TWCEFirmRec& Rec, bool WithBlobs);
    // The firm in the dialog, read-only; nothing when it does not exist.
    static void View(int32_t Id);
    static void View(const QString& DatabaseName, const QString& Password, const QString& TableName, int32_t Id);

    bool InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                        const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption,
                        void* Rec) override;
    void UpdateControls() override;

    void ShowBtnClick();
    void InsertBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void ShowDocBtnClick();
    void EditDocBtnClick();
    void GridDoubleClick();

    bool Editable() const { return FEdit; }
    const IWCEFirmFilePtr& Db() const { return FDb; }

    QAction* ShowBtn = nullptr;
    QAction* InsertBtn = nullptr;
    QAction* EditBtn = nullptr;
    QAction* DeleteBtn = nullptr;
    QAction* ShowDocBtn = nullptr;
    QAction* EditDocBtn = nullptr;

private:
    // The right and the table; false, with the reason shown, when the form
    // must not open.
    bool Prepare(TidaTableOpenOptions Options, const QString& DatabaseName, const QString& TableName,
                 const QString& Password, bool CheckRight);
    // Editing as Edit and the synchronisation of the table allow.
    void DecideEditing(bool Edit);
    bool SelectedFirm(TWCEFirmRec& Rec);
    void RereadAt(const TWCEFirmRec& Rec);
    void ShowDocuments(bool Editable);

    IWCEFirmFilePtr FDb;
    bool FEdit = false;
};
