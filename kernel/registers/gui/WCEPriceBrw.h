#pragma once
// The price list of the event register: browsed, and where the
// synchronisation allows created, edited under the price's lock (a changed
// identification replaces the record) and deleted; or one price of a type
// picked for an event (restricted to a firm and a level), or several
// prices of a type ticked into the caller's selection list. Main thread
// only; RangeApply is also called from the record counter's worker.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/registers/WCEPriceFile.h"

class QAction;
class QLabel;

class TWCEPriceBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TWCEPriceBrw(QWidget* Owner = nullptr);
    ~TWCEPriceBrw() override;

    static void Execute(bool Edit);
    // One price of the type, of the firm and level when they are not 0.
    static bool Vyber(uint8_t aType, int32_t aFirm, TWCE_SpecifPriceRec& oSpecifPrice, TWCE_IdPriceRec& oIdPrice,
                      uint16_t aLevel);
    // Prices of the type ticked into aSele (their key numbers); false
    // without a list.
    static bool MultiVyber(uint8_t aType, TSeleStringList* aSele);
    static bool Find(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice, bool WithBlobs, TWCEPriceRec& oRec);
    static void View(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice);

    void UpdateControls() override;
    void RangeApply(const IidaDataSourcePtr& DataSource) override;

    void ShowBtnClick();
    void InsertBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void NastavPlatnostVseBtnClick();
    void ZrusPlatnostVseBtnClick();
    void GridDoubleClick();

    bool Editable() const { return FEdit; }
    bool FilterMode() const { return FFilterMode; }
    const IWCEPriceFilePtr& Db() const { return FDb; }
    QString FilterCountText() const;

    QAction* ShowBtn = nullptr;
    QAction* InsertBtn = nullptr;
    QAction* EditBtn = nullptr;
    QAction* DeleteBtn = nullptr;
    QAction* NastavPlatnostVseBtn = nullptr;
    QAction* ZrusPlatnostVseBtn = nullptr;
    QAction* FilterCountAct = nullptr;
    QLabel* FilterCountPnl = nullptr;

protected:
    void FormShow() override;

private:
    bool Prepare(TidaTableOpenOptions Options);
    bool SelectedPrice(TWCEPriceRec& Rec);
    void Reread(const TWCEPriceRec& Rec);
    void ShowCount();
    bool Ticked(const void* Rec) const;
    // The price's key number as the selection list holds it.
    QString Entry(const void* Rec) const;

    IWCEPriceFilePtr FDb;
    bool FEdit = false;
    uint8_t FWCEType = WCETypeWorking;
    int32_t FFirm = 0;
    uint16_t FLevel = 0;
    TSeleStringList* FSele = nullptr;
    bool FFilterMode = false;
};
