#pragma once
// The sums of the events' total prices per layer ("Sumární výsledky"):
// a grid of the layers with their sums, the grand total, and a printable
// HTML page of the same. Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/WCEBatchSetting.h"

class QLabel;
class QPushButton;
class QTableWidget;
class THtmlReport;

class TSumWCEHistoryDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TSumWCEHistoryDlg(QWidget* Owner = nullptr);
    ~TSumWCEHistoryDlg() override;

    // stTyp names the kind of events the sums are of.
    static void Execute(const QString& stTyp, const tSumLvWCE& SumWCE, double Celkem);

    void BeforeExecute() override;
    // The page "Tisk" shows; nothing without a row.
    void BuildReport(THtmlReport& Report) const;
    void PrintClick();
    // Two decimals grouped by thousands with spaces.
    static QString PriceText(double Value);

    QString FstTyp;
    tSumLvWCE FSumWCE;
    double FCelkem = 0;

    QTableWidget* Grid = nullptr;
    QLabel* lbCelkem = nullptr;
    QPushButton* btnTisk = nullptr;
    QPushButton* btnNavrat = nullptr;

private:
    QString levelShortName(uint16_t Level) const;
    QString FCaption;
};
