#pragma once
// The asset-register history in the table browser: one object's events,
// added, edited under the record's lock and deleted under the register's
// order rules, or the overview of the work file's whole history, from which
// an object is found in the map or the listed objects become the
// selection. Main thread only; RangeApply is also called from the record
// counter's worker.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/registers/PEHistoryFile.h"

#include <array>

class ISelectFile;
class QAction;
class QMenu;

class TPEHistoryBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TPEHistoryBrw(QWidget* Owner = nullptr);
    ~TPEHistoryBrw() override;

    // The history of one object of the graphic table TableName.
    static void Execute(const TGrfIdt& aIdt, const QString& TableName, bool aUseArchive, bool aEdit,
                        const QString& Password);
    // The whole history of the work file, newest first.
    static void Review();

    // Whether an event of Type may be added to an object with or without a
    // receipt and an issue; Message is the refusal.
    static bool NewEventAllowed(uint8_t Type, bool HasReceipt, bool HasIssue, QString& Message);
    // Whether the event of SelectedType at SelectedOrder may be edited when
    // the object's last event is LastType at LastOrder (LastOrder 0: none).
    static bool EditAllowed(uint8_t SelectedType, int32_t SelectedOrder, uint8_t LastType, int32_t LastOrder,
                            QString& Message);

    void UpdateControls() override;
    void RangeApply(const IidaDataSourcePtr& DataSource) override;

    void ShowBtnClick();
    void NewItemClick(uint8_t Type);
    void EditBtnClick();
    void DeleteBtnClick();
    void FindBtnClick();
    void SelectBtnClick();
    void GridDoubleClick();

    bool Editable() const { return FEdit; }
    bool IsReview() const { return FReview; }
    const IPEHistoryFilePtr& Db() const { return FDb; }

    QAction* ShowBtn = nullptr;
    QAction* NewBtn = nullptr;
    QMenu* NewMenu = nullptr;
    std::array<QAction*, 5> NewItems{};
    QAction* EditBtn = nullptr;
    QAction* DeleteBtn = nullptr;
    QAction* FindBtn = nullptr;
    QAction* SelectBtn = nullptr;

protected:
    void FormShow() override;

private:
    bool Prepare(const QString& TableName, const QString& Password, bool Work);
    // The table's source on the index of the mode with its range.
    IidaDataSourcePtr Source();
    bool SelectedEvent(TPEHistoryRec& Rec);
    void Reread(const TPEHistoryRec& Rec);
    TGrfIdt LockIdt(const TPEHistoryRec& Rec) const;
    QString RecName(const TPEHistoryRec& Rec) const;

    IPEHistoryFilePtr FDb;
    bool FEdit = false;
    bool FUseArchive = false;
    TGrfIdt FIdt;
    bool FReview = false;
};
