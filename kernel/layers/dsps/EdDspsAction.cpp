/*
 * Shows one DSPS action in a tabbed dialog and, in edit mode, takes the changes back into the
 * record. Execute puts the caller's record and the edit flag into the form, BeforeExecute fills
 * the controls from FRec, and OK runs Confirm, which copies the controls into FRec before the
 * dialog is accepted. The cadastre is the exception: its number changes in FRec at once, because
 * the control shows only a name. Nothing is written to the table here; storing the record is left
 * to the caller.
 */
#include "kernel/layers/dsps/EdDspsAction.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Null while there is no Map. The helpers below pass that on, so the form still opens without the
// layers and shows empty names.
ILayerMgrPtr layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

std::shared_ptr<ILayerCad> cadLayer()
{
    const ILayerMgrPtr mgr = layers();
    return mgr ? mgr->GetCad() : nullptr;
}

std::shared_ptr<ILayerDsps> dspLayer()
{
    const ILayerMgrPtr mgr = layers();
    return mgr ? mgr->GetDsp() : nullptr;
}

ISysAdminMgrPtr admin()
{
    return Map ? Map->GetSysAdmin() : nullptr;
}

QString userName(uint32_t User)
{
    const ISysAdminMgrPtr a = admin();
    return a ? a->GetUserName(User) : QString();
}

// Sets the object name and returns the same pointer with its own type, so a control can be
// created, named and assigned in one expression.
template <class T>
T* named(T* Control, const char* Name)
{
    Control->setObjectName(QString::fromLatin1(Name));
    return Control;
}

// Uses two grid columns, the caption in Col and the control in Col + 1, which is why the callers
// pass 0 for the left half and 2 for the right. The widgets get their parent from the layout's
// owner.
void addRow(QGridLayout* Grid, int Row, int Col, const QString& Caption, QWidget* Control)
{
    auto* label = new QLabel(Caption);
    label->setBuddy(Control);
    Grid->addWidget(label, Row, Col);
    Grid->addWidget(Control, Row, Col + 1);
}

// Max has to fit the record field that Confirm casts the value to: 65535 for the 16-bit Rok,
// 2147483647 for the 32-bit numbers. With the minimum of 0 the casts then lose nothing.
TcrNumericEdit* numberEdit(QWidget* Parent, const char* Name, qint64 Max)
{
    auto* e = named(new TcrNumericEdit(Parent), Name);
    e->SetNumberType(ntInt64);
    e->SetMinValue(0);
    e->SetMaxValue(Max);
    return e;
}

} // namespace

TfrmDsps::TfrmDsps(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmDsps"));
    setWindowTitle(QStringLiteral("Akce DSPS"));
    // Taken from the object name, so setObjectName has to come before it.
    FormStorage.Section = objectName();
    pgcAkce = named(new QTabWidget(this), "pgcAkce");

    // Created without a parent; addTab makes the tab widget its owner.
    tsMain = named(new QWidget, "tsMain");
    pgcAkce->addTab(tsMain, QStringLiteral("Hlavní"));
    auto* grid = new QGridLayout(tsMain);
    edtEc = named(new TcrEdit(tsMain), "edtEc");
    // The limits 32, 50 and 45 of the text controls equal the lengths of the columns Ec, Nazev and
    // Investor in TDspsDatFile::Fields(). A change there needs the same change here.
    edtEc->SetMaxLength(32);
    addRow(grid, 0, 0, QStringLiteral("Evidenční číslo"), edtEc);
    edtNazev = named(new TcrEdit(tsMain), "edtNazev");
    edtNazev->SetMaxLength(50);
    addRow(grid, 1, 0, QStringLiteral("Název akce"), edtNazev);
    edtRok = numberEdit(tsMain, "edtRok", 65535);
    addRow(grid, 2, 0, QStringLiteral("Rok"), edtRok);
    edtDatumPrevzeti = named(new TcrDateEdit(tsMain), "edtDatumPrevzeti");
    addRow(grid, 3, 0, QStringLiteral("Datum převzetí"), edtDatumPrevzeti);
    edtInv = named(new TcrEdit(tsMain), "edtInv");
    edtInv->SetMaxLength(45);
    addRow(grid, 4, 0, QStringLiteral("Investor"), edtInv);
    cmbKat = named(new TcrComboEdit(tsMain), "cmbKat");
    sbtKat = named(new QToolButton(tsMain), "sbtKat");
    sbtKat->setText(QStringLiteral("X"));
    sbtKat->setToolTip(QStringLiteral("Zrušit infomaci o katastru"));
    // Laid out by hand because addRow places a single widget and this cell holds two, the edit and
    // the button that clears it.
    auto* katRow = new QHBoxLayout;
    katRow->addWidget(cmbKat, 1);
    katRow->addWidget(sbtKat);
    auto* katLabel = new QLabel(QStringLiteral("Katastr"));
    katLabel->setBuddy(cmbKat);
    grid->addWidget(katLabel, 5, 0);
    grid->addLayout(katRow, 5, 1);
    edtPorCislo = numberEdit(tsMain, "edtPorCislo", 2147483647);
    edtPorCislo->setToolTip(QStringLiteral("Pořadové číslo DSPS"));
    addRow(grid, 0, 2, QStringLiteral("Poř.číslo"), edtPorCislo);
    cmbKindLocation = named(new TcrComboBox(tsMain), "cmbKindLocation");
    addRow(grid, 1, 2, QStringLiteral("Druh zaměření"), cmbKindLocation);
    edtArchCislo = numberEdit(tsMain, "edtArchCislo", 2147483647);
    edtArchCislo->setToolTip(QStringLiteral("Archivní číslo"));
    addRow(grid, 2, 2, QStringLiteral("Arch.číslo"), edtArchCislo);
    edtDatumRealizace = named(new TcrDateEdit(tsMain), "edtDatumRealizace");
    addRow(grid, 3, 2, QStringLiteral("Datum realizace"), edtDatumRealizace);
    // The rows in use are 0 to 5; the empty row 6 takes the spare height and keeps them together
    // at the top.
    grid->setRowStretch(6, 1);

    tsComment = named(new QWidget, "tsComment");
    pgcAkce->addTab(tsComment, QStringLiteral("Poznámka"));
    CommentEdi = named(new TcrMemo(tsComment), "CommentEdi");
    (new QVBoxLayout(tsComment))->addWidget(CommentEdi);

    tsHistory = named(new QWidget, "tsHistory");
    pgcAkce->addTab(tsHistory, QStringLiteral("Historie"));
    auto* history = new QGridLayout(tsHistory);
    UpdateDateEdi = named(new TcrEdit(tsHistory), "UpdateDateEdi");
    CreationDateEdi = named(new TcrEdit(tsHistory), "CreationDateEdi");
    UpdateUserEdi = named(new TcrEdit(tsHistory), "UpdateUserEdi");
    CreationUserEdi = named(new TcrEdit(tsHistory), "CreationUserEdi");
    addRow(history, 0, 0, QStringLiteral("Datum změny"), UpdateDateEdi);
    addRow(history, 1, 0, QStringLiteral("Datum založení"), CreationDateEdi);
    addRow(history, 0, 2, QStringLiteral("Změnil"), UpdateUserEdi);
    addRow(history, 1, 2, QStringLiteral("Založil"), CreationUserEdi);
    // Read-only for good: fill() does not touch this setting, since the history is stamped by code
    // and not typed in.
    for (TcrEdit* e : {UpdateDateEdi, CreationDateEdi, UpdateUserEdi, CreationUserEdi})
        e->SetReadOnly(true);
    history->setRowStretch(2, 1);

    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(QStringLiteral("Návrat"), this), "CancelBtn");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pgcAkce, 1);
    main->addLayout(bottom);

    // accept() is called only after Confirm agrees, so with a missing name the dialog stays open
    // and keeps what was typed.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (Confirm())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbtKat, &QToolButton::clicked, this, [this] { ClearCadastre(); });
    cmbKat->OnButtonClick = [this](QObject*) { ChooseCadastre(); };
}

TfrmDsps::~TfrmDsps() = default;

bool TfrmDsps::Execute(TDspsDatRec& Rec, bool Edit)
{
    // The form works on a copy in FRec. The first function hands in the record and the mode, the
    // second copies FRec back to the caller's Rec.
    return ExecuteWith<TfrmDsps>(
        [&](TfrmDsps& Form) {
            Form.FRec = Rec;
            Form.FEdit = Edit;
        },
        [&](TfrmDsps& Form) { Rec = Form.FRec; });
}

bool TfrmDsps::DoExecute()
{
    BeforeExecute();
    // In a QDialog a focused push button becomes the default one, so Enter pressed right after
    // opening leaves the form instead of confirming it.
    CancelBtn->setFocus();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

bool TfrmDsps::ExecuteResult(int ModalResult)
{
    // In show mode the result is false however the form was closed, so the caller has no reason to
    // store anything; the base class is then not even asked.
    return FEdit && TxForm::ExecuteResult(ModalResult);
}

void TfrmDsps::BeforeExecute()
{
    TxForm::BeforeExecute();
    // The controls are loaded before each run, after the base class has done its part.
    fill();
}

void TfrmDsps::fill()
{
    // Without edit rights the OK button is hidden, which leaves CancelBtn as the form's own way
    // out.
    OKBtn->setVisible(FEdit);
    pgcAkce->setCurrentWidget(tsMain);
    const bool readOnly = !FEdit;
    for (TcrEdit* e : {edtEc, edtNazev, edtInv})
        e->SetReadOnly(readOnly);
    for (TcrNumericEdit* e : {edtRok, edtPorCislo, edtArchCislo})
        e->SetReadOnly(readOnly);
    edtDatumPrevzeti->SetReadOnly(readOnly);
    edtDatumRealizace->SetReadOnly(readOnly);
    CommentEdi->SetReadOnly(readOnly);
    cmbKindLocation->SetReadOnly(readOnly);
    const std::shared_ptr<ILayerCad> cad = cadLayer();
    // Choosing needs the cadastre layer, so the field is also locked when there is none. The
    // clearing button depends on FEdit alone, since ClearCadastre only sets a number to 0.
    cmbKat->SetReadOnly(readOnly || !cad);
    sbtKat->setEnabled(FEdit);

    edtEc->setText(FRec.Ec);
    edtNazev->setText(FRec.Nazev);
    edtRok->SetValue(qint64(FRec.Rok));
    edtDatumPrevzeti->SetDate(FRec.DatumPrevzeti);
    edtInv->setText(FRec.Investor);
    cmbKat->setText(cad ? cad->GetName(FRec.Katastr, QString()) : QString());
    edtPorCislo->SetValue(qint64(FRec.PorCis));
    edtArchCislo->SetValue(qint64(FRec.ArchCis));
    edtDatumRealizace->SetDate(FRec.DatumRealizace);
    CommentEdi->setPlainText(FRec.Poznamka);
    CreationDateEdi->setText(DateTimeToStr(FRec.Historie.CreationTime));
    CreationUserEdi->setText(userName(FRec.Historie.CreationUser));
    // User 0 and time 0 mean that no change has been recorded, so both fields stay empty instead
    // of showing a made-up user or date.
    UpdateUserEdi->setText(FRec.Historie.UpdateUser != 0 ? userName(FRec.Historie.UpdateUser) : QString());
    UpdateDateEdi->setText(FRec.Historie.UpdateTime > 0 ? DateTimeToStr(FRec.Historie.UpdateTime) : QString());

    // Emptied first, so filling the form again does not double the items.
    cmbKindLocation->clear();
    const std::shared_ptr<ILayerDsps> dsp = dspLayer();
    FKinds = dsp ? dsp->KindLocationList() : QStringList();
    int selected = -1;
    // Each line is "code=name", split at the first '=': "3=A=B" gives code 3 and name "A=B". One
    // item is added per line, so a position in the box is the same position in FKinds, and Confirm
    // depends on that. The box must therefore not be sorted or filtered.
    for (const QString& line : FKinds) {
        cmbKindLocation->addItem(line.section(u'=', 1));
        if (line.section(u'=', 0, 0) == QString::number(FRec.DruhZamereni))
            selected = cmbKindLocation->count() - 1;
    }
    // Stays -1 when the record's code is not in the list. Nothing is then selected, and Confirm
    // keeps the code as it was.
    cmbKindLocation->setCurrentIndex(selected);
}

void TfrmDsps::ChooseCadastre()
{
    const std::shared_ptr<ILayerCad> cad = cadLayer();
    if (!cad)
        return;
    // Select works on a copy, so a choice that is given up leaves the record's number alone.
    int32_t number = FRec.Katastr;
    if (!cad->Select(number))
        return;
    FRec.Katastr = number;
    cmbKat->setText(cad->GetName(number, QString()));
}

void TfrmDsps::ClearCadastre()
{
    // Number 0 stands for no cadastre. The text is cleared with it, so that the field and FRec
    // agree.
    FRec.Katastr = 0;
    cmbKat->clear();
}

bool TfrmDsps::Confirm()
{
    // The name is the one value the form insists on. The test comes before the first assignment,
    // so a refusal leaves FRec unchanged; the main tab is brought forward because the field cannot
    // take the focus while another tab covers it.
    if (edtNazev->text().isEmpty()) {
        MessageInfo(QStringLiteral("Název akce není zadán !"));
        pgcAkce->setCurrentWidget(tsMain);
        edtNazev->setFocus();
        return false;
    }
    // Katastr is not copied here because it is already in FRec. Fields without a control, such as
    // Id, Rect, Count and Stav, pass through with the values they came in with, and so do the
    // creation stamps.
    FRec.Ec = edtEc->text();
    FRec.Rok = uint16_t(edtRok->Value().toLongLong());
    FRec.PorCis = int32_t(edtPorCislo->Value().toLongLong());
    FRec.ArchCis = int32_t(edtArchCislo->Value().toLongLong());
    FRec.Nazev = edtNazev->text();
    FRec.DatumPrevzeti = edtDatumPrevzeti->Date();
    FRec.DatumRealizace = edtDatumRealizace->Date();
    FRec.Investor = edtInv->text();
    FRec.Poznamka = CommentEdi->toPlainText();
    // Stamped on each confirmation, whether or not a value differs. Without the user
    // administration the user becomes 0, which fill() shows as empty.
    FRec.Historie.UpdateTime = Now();
    const ISysAdminMgrPtr a = admin();
    FRec.Historie.UpdateUser = a ? a->ActiveUser() : 0;
    const int index = cmbKindLocation->currentIndex();
    // The index is checked against FKinds, since it may be -1 or the list may be empty;
    // DruhZamereni then keeps its former code.
    if (!FKinds.isEmpty() && index >= 0 && index < FKinds.size()) {
        bool ok = false;
        const int32_t code = FKinds[index].section(u'=', 0, 0).toInt(&ok);
        // A chosen line whose code is not a number is stored as 0.
        FRec.DruhZamereni = ok ? code : 0;
    }
    return true;
}
