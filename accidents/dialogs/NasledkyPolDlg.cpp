/*
 * Builds a read-only form from the shared helpers of PolItems and fills it from one TNasledkyNeh;
 * the static Execute hands the record to ShowPolDetail, which works with this class.
 */
#include "accidents/dialogs/NasledkyPolDlg.h"

#include "accidents/dialogs/PolItems.h"
#include "kernel/base/Format.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrEdits.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace {

const QString cCaption = QStringLiteral("Následky nehody");

} // namespace

TfrmNasl::TfrmNasl(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmNasl"));
    setWindowTitle(cCaption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    layout->addLayout(form);
    // The book decides the control type: a name gives a TcrCodeBook, nullptr a TcrNumericEdit. The
    // static casts below are unchecked, so each must match its book argument.
    const auto item = [this, form](const char* Name, const char* Caption, const char* Book) {
        return AddPolReadOnlyItem(this, form, Name, Caption, Book);
    };
    cmbOznacOsoby = static_cast<TcrCodeBook*>(item("cmbOznacOsoby", "59a-Označení osoby", "p59a"));
    cmbBlizsiOznacOs = static_cast<TcrCodeBook*>(item("cmbBlizsiOznacOs", "59b-Bližší označení osoby", "p59b"));
    // The book name does not follow from the caption: items 59c, 59e, 59f and 59g read p33c, p33e,
    // p33f and p33g.
    cmbPohlavi = static_cast<TcrCodeBook*>(item("cmbPohlavi", "59c-Pohlaví osoby", "p33c"));
    edtRok = static_cast<TcrNumericEdit*>(item("edtRok", "59d-Rok narození", nullptr));
    cmbStatPr = static_cast<TcrCodeBook*>(item("cmbStatPr", "59e-Státní příslušnost", "p33e"));
    cmbPrvniPomoc = static_cast<TcrCodeBook*>(item("cmbPrvniPomoc", "59f-Poskytnutí první pomoci", "p33f"));
    cmbNasledky = static_cast<TcrCodeBook*>(item("cmbNasledky", "59g-Následky na zdraví", "p33g"));
    btnNavrat = AddPolReturnButton(this, layout);
}

TfrmNasl::~TfrmNasl() = default;

void TfrmNasl::Fill(const TNasledkyNeh& Rec)
{
    cmbOznacOsoby->SetCode(Rec.OznacOsoby);
    cmbBlizsiOznacOs->SetCode(Rec.BlizsiOznacOsoby);
    cmbPohlavi->SetCode(Rec.Osoba.Pohlavi);
    edtRok->SetValue(qint64(Rec.Osoba.RokNarozeni));
    cmbStatPr->SetCode(Rec.Osoba.StatniPrislus);
    cmbPrvniPomoc->SetCode(Rec.Osoba.PoskytnutiPomoci);
    cmbNasledky->SetCode(Rec.Osoba.Nasledky);
    // Vehicle 2 and person 3 give "Následky nehody   (vozidlo: 2, id: 3)". The casts to int match
    // the %d placeholders.
    setWindowTitle(Format(QStringLiteral("%s   (vozidlo: %d, id: %d)"),
                          {cCaption, int(Rec.ID_Vozidla), int(Rec.ID_Nasl)}));
}

void TfrmNasl::Execute(const TNasledkyNeh& Rec)
{
    ShowPolDetail<TfrmNasl>(Rec, QStringLiteral("TfrmNasl"));
}
