#pragma once
// The operating and capital events in the table browser: one object's
// events of one type, added, edited under the event's lock and deleted, or
// the review of the work file's events filtered by type. Both sum the
// total prices per layer, find an event's object in the map and make the
// listed objects the selection. Main thread only; RangeApply is also
// called from the record counter's worker.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/registers/WCEBatchSetting.h"
#include "kernel/registers/WCEHistoryFile.h"

#include <atomic>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;

class TWCEHistoryBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TWCEHistoryBrw(QWidget* Owner = nullptr);
    ~TWCEHistoryBrw() override;

    // The events of type aType of one object of the graphic table
    // aTableName; the references go to the event dialog for new events.
    static void Execute(uint8_t aType, const TGrfIdt& aIdt, const QString& aTableName, const QString& aPassword,
                        bool Edit, const tWCE_ValuesCodebook* aValuesCodebook = nullptr,
                        const TWCE_CountUnitsMeasure* aCountUnitsMeasure = nullptr,
                        const uint8_t* aUnitMeasure = nullptr);
    // Every event of the work file, newest first.
    static void Review();
    // Installs the two entries for the register's actions.
    static void Register();

    // Where the sums per layer go; the totals dialog by default.
    static std::function<void(const QString& Type, const tSumLvWCE& Sums, double Total)>& SumsShown();

    void UpdateControls() override;
    void RangeApply(const IidaDataSourcePtr& DataSource) override;

    void ShowBtnClick();
    void InsertBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    // The sums of the shown events' prices; OnlyExisting skips events of
    // objects the work file no longer holds.
    void PriceSum(bool OnlyExisting);
    void ViewBtnClick();
    void ZaraditDoSeleBtnClick();
    // The review's type list changed: 0 all, 1 operating, 2 capital.
    void TypeChanged(int Index);
    void GridDoubleClick();

    bool Editable() const { return FEdit; }
    bool IsReview() const { return FReview; }

    QAction* ShowBtn = nullptr;
    QAction* InsertBtn = nullptr;
    QAction* EditBtn = nullptr;
    QAction* DeleteBtn = nullptr;
    QAction* CenaBtn = nullptr;
    QMenu* CenaMenu = nullptr;
    QAction* VsePKUBtn = nullptr;
    QAction* JenExistujiciPKUBtn = nullptr;
    QAction* ViewBtn = nullptr;
    QAction* ZaraditDoSeleBtn = nullptr;
    QWidget* TypePanel = nullptr;
    QComboBox* TypUdalostiBox = nullptr;

protected:
    void FormShow() override;

private:
    bool Prepare(const QString& TableName, const QString& Password, bool Work);
    IidaDataSourcePtr Source();
    TWizardFields TypeColumns(int Index) const;
    bool SelectedEvent(TWCEHistoryRec& Rec);
    void Reread(const TWCEHistoryRec& Rec);
    QString RecText(const TWCEHistoryRec& Rec) const;

    IWCEHistoryFilePtr FDb;
    uint8_t FWCEType = WCETypeWorking;
    TGrfIdt FIdt;
    bool FHasRefs = false;
    tWCE_ValuesCodebook FValuesCodebook{0, 0, 0, 0};
    TWCE_CountUnitsMeasure FCountUnitsMeasure{0, 0, 0};
    uint8_t FUnitMeasure = twceUM_All;
    bool FEdit = false;
    bool FReview = false;
    // The type list's choice as the counter's worker reads it.
    std::atomic<int> FTypeIndex{0};
};
