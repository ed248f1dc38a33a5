#pragma once
// The wizard of the traffic-intensity import: the file, which of the
// section's texts and its length the file completes, whether the stored
// intensities are emptied first, and the columns of the totals of both
// directions. The destination is the active graphic file, so the wizard ends
// on its first page; the options live only as long as the dialog.
// Registered by class name, so that the accident application opens it
// without knowing it. Main thread only.
#include "accidents/import/ImportIntenzity.h"
#include "kernel/exchange/import/ImportDlg.h"

class QLabel;
class TcrCheckBox;
class TcrNumericEdit;

class TImportIntenzityDlg : public TfrmImport
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TImportIntenzityDlg";
    static const QString Caption;       // "Import ze souboru dopravních intenzit"
    static const QString MsgSameColumns; // "Čísla sloupců obou směrů nemohou být stejná."

    explicit TImportIntenzityDlg(QWidget* Owner = nullptr);
    ~TImportIntenzityDlg() override;

    static bool Execute();
    static void Register();

    QLabel* Label1 = nullptr;
    TcrCheckBox* chbUlice = nullptr;
    TcrCheckBox* chbZac = nullptr;
    TcrCheckBox* chbKonec = nullptr;
    TcrCheckBox* chbDelka = nullptr;
    TcrCheckBox* EmptyBtn = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TcrNumericEdit* edtVozTam = nullptr;
    QLabel* Label4 = nullptr;
    TcrNumericEdit* edtVozZpet = nullptr;

protected:
    TImportControllerClass ControllerClass() const override;
    void FormShown() override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
};
