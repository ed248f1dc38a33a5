/*
 * Lets the user tick values of an enumeration and returns their positions. AnalFldItems turns a
 * column name into a caption and an item source, BeforeExecute calls that source until it answers
 * false, and Checked reads the ticks back. A row's place in the list is the ordinal of its value,
 * so the list must stay unsorted and complete. Other code can reach the dialog through the static
 * Execute or through the creator set up by Register.
 */
#include "accidents/dialogs/AnalFld.h"

#include "accidents/data/NehodaPolDefs.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The item source of an enumeration of Last + 1 members shown by Text.
template <class TEnum>
tFldItem EnumItems(TEnum Last, QString (*Text)(TEnum))
{
    // Last and Text are captured by value, so the source stays usable after this function returns.
    // With Last at ordinal 3, indexes 0 to 3 give a text and 4 gives false, which ends the filling
    // loop.
    return [Last, Text](int Index, QString& Result) {
        if (Index < 0 || Index > int(Last))
            return false;
        Result = Text(TEnum(Index));
        return true;
    };
}

} // namespace

bool AnalFldItems(const QString& Column, QString& Caption, tFldItem& Items)
{
    // The first three columns must match by their whole name, the later ones only by its
    // beginning: "stavosoby2" is accepted, "DenNeh2" is not.
    if (Column.compare(QLatin1String("PricinaNeh"), Qt::CaseInsensitive) == 0) {
        Caption = QStringLiteral("Příčina nehody");
        Items = EnumItems(pnNONE, PricinaNehText);
    } else if (Column.compare(QLatin1String("DenNeh"), Qt::CaseInsensitive) == 0) {
        Caption = QStringLiteral("Den nehody");
        Items = EnumItems(dtNE, DenTydneText);
    } else if (Column.compare(QLatin1String("MesicNeh"), Qt::CaseInsensitive) == 0) {
        Caption = QStringLiteral("Měsíc nehody");
        Items = EnumItems(msPROSINEC, MesicText);
    } else if (Column.startsWith(QLatin1String("STAVOSOBY"), Qt::CaseInsensitive) ||
               Column.startsWith(QLatin1String("STAVCHOD"), Qt::CaseInsensitive)) {
        Caption = QStringLiteral("Viník x poškozený");
        Items = EnumItems(soJINY, StavOsobyText);
    } else if (Column.startsWith(QLatin1String("UCASTNIK"), Qt::CaseInsensitive)) {
        Caption = QStringLiteral("Účastník nehody");
        Items = EnumItems(ucNONE, UcastnikText);
    } else {
        // Caption and Items are left as the caller had them.
        return false;
    }
    return true;
}

TfrmAnalFld::TfrmAnalFld(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmAnalFld"));
    FormStorage.Section = QStringLiteral("TfrmAnalFld");
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QLabel(QStringLiteral("Položka"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    layout->addWidget(Panel1);
    lstFld = new QListWidget(this);
    lstFld->setObjectName(QStringLiteral("lstFld"));
    layout->addWidget(lstFld, 1);
    BtnPanel = new QFrame(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* buttons = new QHBoxLayout(BtnPanel);
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), BtnPanel);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), BtnPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(BtnPanel);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    lstFld->setFocus();
    resize(260, 320);
}

QByteArray TfrmAnalFld::Execute(const QString& aCaption, const tFldItem& aFldItem)
{
    QByteArray result;
    // The first function sets up the form before the list is filled; the second collects the
    // answer. Until it runs, result is empty, which callers read as no choice.
    ExecuteWith<TfrmAnalFld>(
        [&](TfrmAnalFld& Form) {
            Form.FldItem = aFldItem;
            Form.setWindowTitle(aCaption);
        },
        [&](TfrmAnalFld& Form) { result = Form.Checked(); });
    return result;
}

bool TfrmAnalFld::DoExecute()
{
    // The list must be filled before the dialog is shown.
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TfrmAnalFld::BeforeExecute()
{
    TxForm::BeforeExecute();
    lstFld->clear();
    // Calling an empty std::function would throw, so a form without a source shows an empty list.
    if (!FldItem)
        return;
    QString text;
    for (int i = 0; FldItem(i, text); ++i) {
        auto* item = new QListWidgetItem(text, lstFld);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the flag alone is not
        // enough.
        item->setCheckState(Qt::Unchecked);
    }
    if (lstFld->count() > 0)
        lstFld->setCurrentRow(0);
}

bool TfrmAnalFld::ExecuteResult(int ModalResult)
{
    // A dialog that was not confirmed ends here, without the message about an empty choice.
    if (!TxForm::ExecuteResult(ModalResult))
        return false;
    if (!Checked().isEmpty())
        return true;
    MessageInfo(QStringLiteral("Nebyla vybrana žádná položka !"));
    return false;
}

// Walks the rows from the top, so the bytes come out ascending: ticks on rows 0, 2 and 5 give the
// bytes 0, 2, 5.
QByteArray TfrmAnalFld::Checked() const
{
    QByteArray positions;
    // A position is one byte: the lists are far shorter than 256 items.
    for (int i = 0; i < lstFld->count() && i < 256; ++i)
        if (lstFld->item(i)->checkState() == Qt::Checked)
            positions.append(char(uint8_t(i)));
    return positions;
}

void TfrmAnalFld::Register()
{
    RegisterClassCreator(QStringLiteral("TfrmAnalFld"), [](QVariantMap& Params) {
        QString caption;
        tFldItem items;
        // An unknown column ends the call before a dialog opens, with Params unchanged.
        if (!AnalFldItems(Params.value(QStringLiteral("Field")).toString(), caption, items))
            return false;
        const QByteArray positions = Execute(caption, items);
        QStringList value;
        // The cast keeps positions above 127 positive where char is signed: position 200 would
        // otherwise be written as -56.
        for (const char p : positions)
            value << QString::number(uint8_t(p));
        // Both results are written even when nothing was chosen, so they replace those of an
        // earlier call; the return value tells the cases apart.
        Params.insert(QStringLiteral("Positions"), positions);
        Params.insert(QStringLiteral("Value"), value.join(u','));
        return !positions.isEmpty();
    });
}
