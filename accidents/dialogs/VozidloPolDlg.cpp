#include "accidents/dialogs/VozidloPolDlg.h"

#include "accidents/dialogs/PolItems.h"
#include "kernel/controls/Resources.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString cCaption = QStringLiteral("Vozidlo nehody");
// The vehicle list's unit of the damage.
constexpr double cDamageScale = 100;

} // namespace

TfrmVozidlo::TfrmVozidlo(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmVozidlo"));
    setWindowTitle(cCaption);
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QHBoxLayout();
    QFormLayout* forms[2] = {new QFormLayout(), new QFormLayout()};
    pages->addLayout(forms[0]);
    pages->addLayout(forms[1]);
    layout->addLayout(pages);
    for (const TVozidloItem& item : VozidloItems()) {
        const double scale = item.Damage ? cDamageScale : 1;
        QWidget* control = NewPolItemControl(this, QString::fromLatin1(item.Name), item.Book, 0, item.Min * scale,
                                             item.Max * scale);
        const QString caption = QLatin1String(item.Name) == QLatin1String("VyrobniZnackaEdi")
                                    ? QStringLiteral("45a-výrobní značka")
                                    : QString::fromUtf8(item.Caption);
        AddPolItemRow(forms[item.SecondPage ? 1 : 0], caption, control, item.Unit);
        SetPolItemReadOnly(control, true);
        FItemControls << control;
    }
    btnNavrat = new QPushButton(QStringLiteral("Návrat"), this);
    btnNavrat->setObjectName(QStringLiteral("btnNavrat"));
    connect(btnNavrat, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnNavrat, 0, Qt::AlignRight);
}

TfrmVozidlo::~TfrmVozidlo() = default;

void TfrmVozidlo::Fill(const TVozidloNeh& Rec)
{
    int i = 0;
    for (const TVozidloItem& item : VozidloItems())
        SetPolItemValue(FItemControls[i++], item.Get(Rec.DataVozidlo) * (item.Damage ? cDamageScale : 1));
    setWindowTitle(cCaption + QStringLiteral("    (číslo vozidla: ") + QString::number(Rec.ID_Vozidla) +
                   QLatin1Char(')'));
}

void TfrmVozidlo::Execute(const TVozidloNeh& Rec)
{
    try {
        TfrmVozidlo dialog;
        dialog.Fill(Rec);
        TAplikRes::ExecDialog(dialog);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmVozidlo"));
    }
}
