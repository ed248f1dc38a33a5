#pragma once
// The legislative documents of the event register: browsed, and where the
// synchronisation allows created, edited under their record lock and
// deleted, their documents shown and edited; or one picked for an event,
// with creating, editing and deleting offered in the picker when asked.
// Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/registers/WCELegislativeFile.h"

class QAction;

class TWCELegislativeBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TWCELegislativeBrw(QWidget* Owner = nullptr);
    ~TWCELegislativeBrw() override;

    static void Execute(bool Edit);
    // The picker started at Id; aInsert offers the record commands in it.
    static bool Vyber(int32_t& Id, bool aInsert);
    // The picker of another table: no right checked, no record commands.
    static bool Vyber(const QString& DatabaseName, const QString& TableName, int32_t& Id, const QString& Password);
    static void Show(const QString& DatabaseName, const QString& TableName, const QString& Password);
    static bool Find(int32_t Id, TWCELegislativeRec& Rec, bool WithBlobs);
    static bool Find(const QString& DatabaseName, const QString& TableName, const QString& Password, int32_t Id,
                     TWCELegislativeRec& Rec, bool WithBlobs);
    static void View(int32_t Id);
    static void View(const QString& DatabaseName, const QString& Password, const QString& TableName, int32_t Id);

    void UpdateControls() override;

    void ShowBtnClick();
    void InsertBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void ShowDocBtnClick();
    void EditDocBtnClick();
    void GridDoubleClick();

    bool Editable() const { return FEdit; }
    bool Inserting() const { return FInsert; }
    const IWCELegislativeFilePtr& Db() const { return FDb; }

    QAction* ShowBtn = nullptr;
    QAction* InsertBtn = nullptr;
    QAction* EditBtn = nullptr;
    QAction* DeleteBtn = nullptr;
    QAction* ShowDocBtn = nullptr;
    QAction* EditDocBtn = nullptr;

protected:
    void FormShow() override;

private:
    bool Prepare(TidaTableOpenOptions Options, const QString& DatabaseName, const QString& TableName,
                 const QString& Password, bool CheckRight);
    bool SelectedDoc(TWCELegislativeRec& Rec);
    void RereadAt(const TWCELegislativeRec& Rec);
    bool Changing() const { return FEdit || FInsert; }

    IWCELegislativeFilePtr FDb;
    bool FEdit = false;
    bool FInsert = false;
};
