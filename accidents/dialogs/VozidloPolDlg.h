#pragma once
// TfrmVozidlo: one vehicle of a police accident shown read-only with the
// items of the form's vehicle pages (44 to 58); the damage shows in the
// units of the vehicle list (the stored value times 100). Main thread only.
#include "accidents/data/NehodaPolRecords.h"
#include "kernel/forms/BaseForm.h"

#include <QList>

class QPushButton;

class TfrmVozidlo : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmVozidlo(QWidget* Owner = nullptr);
    ~TfrmVozidlo() override;

    // Shows the vehicle modally and frees the dialog; an unexpected error
    // is reported as every dialog reports it.
    static void Execute(const TVozidloNeh& Rec);

    // The vehicle into the controls and the caption.
    void Fill(const TVozidloNeh& Rec);
    // The item controls in the order of the form.
    const QList<QWidget*>& ItemControls() const { return FItemControls; }

    QPushButton* btnNavrat;

private:
    QList<QWidget*> FItemControls;
};
