/*
 * Builds one read-only control per entry of VozidloItems and fills them from a vehicle record. The
 * constructor and Fill both walk that table, and the position in it is what ties a control to its
 * field.
 */
#include "accidents/dialogs/VozidloPolDlg.h"

#include "accidents/dialogs/PolItems.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString cCaption = QStringLiteral("Vozidlo nehody");

} // namespace

TfrmVozidlo::TfrmVozidlo(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmVozidlo"));
    setWindowTitle(cCaption);
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QHBoxLayout();
    // Two columns side by side stand for the two pages of the form; the SecondPage flag of an item
    // chooses the right one.
    QFormLayout* forms[2] = {new QFormLayout(), new QFormLayout()};
    pages->addLayout(forms[0]);
    pages->addLayout(forms[1]);
    layout->addLayout(pages);
    for (const TVozidloItem& item : VozidloItems()) {
        // The damage is shown as stored, in Kč: the import made the police's
        // hundreds of crowns whole crowns already.
        QWidget* control = NewPolItemControl(this, QString::fromLatin1(item.Name), item.Book, 0,
                                             item.Field.Min, item.Field.Max);
        const QString caption = QLatin1String(item.Name) == QLatin1String("VyrobniZnackaEdi")
                                    ? QStringLiteral("45a-výrobní značka")
                                    : QString::fromUtf8(item.Caption);
        AddPolItemRow(forms[item.SecondPage ? 1 : 0], caption, control, item.Unit);
        SetPolItemReadOnly(control, true);
        // Appended for every item without exception, because Fill finds the control by counting.
        FItemControls << control;
    }
    btnNavrat = AddPolReturnButton(this, layout);
}

TfrmVozidlo::~TfrmVozidlo() = default;

// Relies on VozidloItems giving the same items in the same order as in the constructor; otherwise
// values would land in the wrong controls. The title is rebuilt from the constant, so filling
// again does not pile up numbers: vehicle 2 gives "Vozidlo nehody    (číslo vozidla: 2)".
void TfrmVozidlo::Fill(const TVozidloNeh& Rec)
{
    int i = 0;
    for (const TVozidloItem& item : VozidloItems())
        SetPolItemValue(FItemControls[i++], item.Field.Get(Rec.DataVozidlo));
    setWindowTitle(cCaption + QStringLiteral("    (číslo vozidla: ") + QString::number(Rec.ID_Vozidla) +
                   QLatin1Char(')'));
}

void TfrmVozidlo::Execute(const TVozidloNeh& Rec)
{
    ShowPolDetail<TfrmVozidlo>(Rec, QStringLiteral("TfrmVozidlo"));
}
