/*
 * Edits one event preset in a modal dialog with two pages, one for the firm, operation and date,
 * the other for financing, document, prices and notes. Execute puts the caller's record into FRec
 * and its layer into FLevel, BeforeExecute spreads them over the fields, and OK runs Validate and
 * then StoreValues before the record goes back. FLevel stays fixed for the whole run, so an
 * operation of another layer is turned down. FLegislative holds the chosen document, because its
 * edit only displays the number. An operation and its prices reach the fields through ShowPrice,
 * both on opening and after a pick.
 */
#include "kernel/registers/gui/PresetWCEHistoryDlg.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/CompanyFormParts.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/registers/WCELegislativeFile.h"
#include "kernel/registers/gui/WCELegislativeBrw.h"
#include "kernel/registers/gui/WCEPriceBrw.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace companyform;

namespace {

// A MaxLength of zero or less leaves the control's own limit untouched. The edit belongs to
// Parent, so callers never delete it.
TcrEdit* Text(const char* Name, QWidget* Parent, int MaxLength, bool ReadOnly = false)
{
    auto* e = new TcrEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    if (MaxLength > 0)
        e->SetMaxLength(MaxLength);
    e->SetReadOnly(ReadOnly);
    return e;
}

} // namespace

TPresetWCEHistoryDlg::TPresetWCEHistoryDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("PresetWCEHistoryDlg"));
    setWindowTitle(QStringLiteral("Nastavení záznamu provozní či kapitálové události"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Reads the object name, so setObjectName has to come first; otherwise the section would be
    // empty.
    FormStorage.Section = objectName();

    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    // Both builders add their page to pcPages, so it must exist by now, and the order of the calls
    // is the order of the tabs.
    buildMain();
    buildPrices();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pcPages, 1);
    main->addLayout(bottom);

    // A refused check leaves the dialog open with FRec unchanged. StoreValues has to precede
    // accept, because the caller takes its result from FRec and not from the widgets.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (!Validate())
            return;
        StoreValues();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TPresetWCEHistoryDlg::~TPresetWCEHistoryDlg() = default;

void TPresetWCEHistoryDlg::buildMain()
{
    tsMain = new QWidget;
    tsMain->setObjectName(QStringLiteral("tsMain"));
    pcPages->addTab(tsMain, QStringLiteral("Hlavní"));
    auto* grid = new QGridLayout(tsMain);

    auto* types = new QHBoxLayout;
    rbWorking = new QRadioButton(QStringLiteral("Provozní událost"), tsMain);
    rbWorking->setObjectName(QStringLiteral("rbWorking"));
    // One button is checked from the start, and the shared parent makes the two exclusive, so
    // there is a valid event type before any record is loaded.
    rbWorking->setChecked(true);
    rbCapital = new QRadioButton(QStringLiteral("Kapitálová událost"), tsMain);
    rbCapital->setObjectName(QStringLiteral("rbCapital"));
    types->addWidget(rbWorking);
    types->addWidget(rbCapital);
    types->addStretch(1);
    grid->addLayout(types, 0, 0, 1, 2);

    gbFirma = new wcedlg::TFirmGroup(tsMain);
    grid->addWidget(gbFirma, 1, 0, 1, 2);
    // A new firm invalidates the chosen operation. The code is zeroed again after TypeRule, so
    // whatever the rule leaves selected, the field ends up empty and Validate demands a new
    // choice. The members used here are set further down; the lambda reads them through this when
    // a pick comes.
    gbFirma->OnPicked = [this] {
        cisOperation->SetCode(0);
        TypeRule();
        cisOperation->SetCode(0);
        SelectOperationBtn->setEnabled(gbFirma->Found());
    };

    // Fills both Operation and SelectOperationBtn, so it must come before the pointers below are
    // copied and before the button is connected. Operation stays the owner of the field set; the
    // members are shortcuts to its widgets.
    QGroupBox* operation = wcedlg::AddOperationGroup(tsMain, Operation, SelectOperationBtn);
    cbLevel = Operation->cbLevel;
    cisOperation = Operation->cisOperation;
    cbLinkage = Operation->cbLinkage;
    edNameCodebook = Operation->edNameCodebook;
    cisValue = Operation->cisValue;
    grid->addWidget(operation, 2, 0, 1, 2);

    dtFinishDate = new TcrDateEdit(tsMain);
    dtFinishDate->setObjectName(QStringLiteral("dtFinishDate"));
    edPerformer = Text("edPerformer", tsMain, 50);
    edPohyb = Text("edPohyb", tsMain, 20);
    edPohyb->setToolTip(QStringLiteral("Evidence pohybu objektu do nebo z"));
    AddLabel(grid, QStringLiteral("Datum provedení : "), 3, 0, dtFinishDate);
    grid->addWidget(dtFinishDate, 3, 1);
    AddLabel(grid, QStringLiteral("Provedl :"), 4, 0, edPerformer);
    grid->addWidget(edPerformer, 4, 1);
    AddLabel(grid, QStringLiteral("Pohyb do/z : "), 5, 0, edPohyb);
    grid->addWidget(edPohyb, 5, 1);
    grid->setRowStretch(6, 1);

    connect(SelectOperationBtn, &QPushButton::clicked, this, [this] { SelectOperationClick(); });
    // The clicked signal comes from the user only, not from setChecked, so loading a record does
    // not run TypeRule here; ShowPrice does that once the operation is shown.
    for (QRadioButton* b : {rbWorking, rbCapital})
        connect(b, &QRadioButton::clicked, this, [this] { TypeRule(); });
}

void TPresetWCEHistoryDlg::buildPrices()
{
    tsPrices = new QWidget;
    tsPrices->setObjectName(QStringLiteral("tsPrices"));
    pcPages->addTab(tsPrices, QStringLiteral("Ceny MJ, dokumenty"));
    auto* grid = new QGridLayout(tsPrices);

    cisSourceFinance = new TcrCodeBook(tsPrices);
    cisSourceFinance->setObjectName(QStringLiteral("cisSourceFinance"));
    cisSourceFinance->SetCodeBookName(QStringLiteral("PKUZDROJFINANCOVANI"));
    AddLabel(grid, QStringLiteral("Zdroj financování :"), 0, 0, cisSourceFinance);
    grid->addWidget(cisSourceFinance, 0, 1);

    gbLegislative = new QGroupBox(QStringLiteral(" Legislativní dokument "), tsPrices);
    gbLegislative->setObjectName(QStringLiteral("gbLegislative"));
    auto* leg = new QGridLayout(gbLegislative);
    cbCisloLegislative = new TcrNumericEdit(gbLegislative);
    cbCisloLegislative->setObjectName(QStringLiteral("cbCisloLegislative"));
    cbCisloLegislative->SetNumberType(ntInt64);
    // The number cannot be typed; it changes only through the picker, which keeps it in step with
    // FLegislative.
    cbCisloLegislative->SetReadOnly(true);
    btnCisloLegislative = SelectionButton(QStringLiteral("btnCisloLegislative"), gbLegislative);
    edSpecifLegislative = Text("edSpecifLegislative", gbLegislative, 30, true);
    AddLabel(leg, QStringLiteral("Identifikátor : "), 0, 0, cbCisloLegislative);
    leg->addWidget(WithButton(cbCisloLegislative, btnCisloLegislative), 0, 1);
    AddLabel(leg, QStringLiteral("Specifikace : "), 1, 0, edSpecifLegislative);
    leg->addWidget(edSpecifLegislative, 1, 1);
    grid->addWidget(gbLegislative, 1, 0, 1, 2);

    gbPrice = new QGroupBox(QStringLiteral(" Cena za MJ [Kč] "), tsPrices);
    gbPrice->setObjectName(QStringLiteral("gbPrice"));
    Prices = std::make_unique<wcedlg::TSlopeValues>(gbPrice, "edPriceUM");
    std::tie(edPriceUM1, edPriceUM2, edPriceUM3) = std::tuple(Prices->Edits[0], Prices->Edits[1], Prices->Edits[2]);
    cbPriceBySlope = new TcrCheckBox(QStringLiteral("Odlišná cena dle svažitostí "), gbPrice);
    cbPriceBySlope->setObjectName(QStringLiteral("cbPriceBySlope"));
    // The cast is unchecked and relies on TSlopeValues having given gbPrice a grid layout, so
    // Prices must be made first and must keep that layout type.
    static_cast<QGridLayout*>(gbPrice->layout())->addWidget(cbPriceBySlope, 2, 0, 1, 3);
    // Prices are not entered by hand here. They come from the record or from a picked operation,
    // and StoreValues reads them back from these fields.
    wcedlg::SetReadOnly({cbPriceBySlope, edPriceUM1, edPriceUM2, edPriceUM3});
    grid->addWidget(gbPrice, 2, 0, 1, 2);

    memComment = new TcrMemo(tsPrices);
    memComment->setObjectName(QStringLiteral("memComment"));
    grid->addWidget(new QLabel(QStringLiteral("Poznámka :"), tsPrices), 3, 0, 1, 2);
    grid->addWidget(memComment, 4, 0, 1, 2);

    connect(btnCisloLegislative, &QToolButton::clicked, this, [this] { SelectLegislativeClick(); });
}

// ---------------------------------------------------------------- running

bool TPresetWCEHistoryDlg::Execute(TPresetWCEHistoryRec& Rec)
{
    return ExecuteWith<TPresetWCEHistoryDlg>(
        [&](TPresetWCEHistoryDlg& Form) {
            Form.FRec = Rec;
            // A preset never given a firm starts on today.
            if (Form.FRec.IdPrice.Firm == 0)
                Form.FRec.FinishDate = Now();
            // Kept apart from FRec because the picker is limited by it and StoreValues writes it
            // back over the layer read from the fields.
            Form.FLevel = Rec.IdPrice.Level;
        },
        [&](TPresetWCEHistoryDlg& Form) { Rec = Form.FRec; });
}

bool TPresetWCEHistoryDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TPresetWCEHistoryDlg::BeforeExecute()
{
    TxForm::BeforeExecute();
    pcPages->setCurrentWidget(tsMain);
    // Asks about all levels and not just FLevel, so the slope fields disappear only when the
    // configuration has no slope level at all. This must precede ShowPrice, which looks at whether
    // the check box is hidden.
    if (!WCEConfig().SlopeLevels.any()) {
        cbPriceBySlope->setChecked(false);
        cbPriceBySlope->setVisible(false);
        Prices->HideSlopes();
        gbPrice->setFixedHeight(50);
    }
    (FRec.WCEType == WCETypeCapital ? rbCapital : rbWorking)->setChecked(true);
    gbFirma->ShowFirm(FRec.IdPrice.Firm);
    SelectOperationBtn->setEnabled(gbFirma->Found());
    // ShowLegislative reads FLegislative and not FRec, so the copy comes first.
    FLegislative = FRec.LegislativeDoc;
    ShowLegislative();
    // A copy, so that FRec stays as loaded until OK. The event type must already be set on the
    // radio buttons, since ShowPrice passes WCEType() on.
    TWCE_IdPriceRec id = FRec.IdPrice;
    id.Level = FLevel;
    ShowPrice(id, FRec.SpecifPrice);
    cisSourceFinance->SetCode(FRec.SourceFinance);
    dtFinishDate->SetDate(FRec.FinishDate);
    edPerformer->setText(FRec.Performer);
    edPohyb->setText(FRec.Pohyb);
    memComment->setPlainText(FRec.Comment);
}

uint8_t TPresetWCEHistoryDlg::WCEType() const
{
    return rbCapital->isChecked() ? WCETypeCapital : WCETypeWorking;
}

void TPresetWCEHistoryDlg::TypeRule()
{
    Operation->LevelRule(WCEType());
}

void TPresetWCEHistoryDlg::ShowPrice(const TWCE_IdPriceRec& IdPrice, const TWCE_SpecifPriceRec& SpecifPrice)
{
    Operation->ShowIdPrice(IdPrice, WCEType());
    TypeRule();
    // Tests isHidden and not isVisible: before the dialog is shown isVisible is false for every
    // child, which would drop the flag of each loaded record. With the box hidden, the flag is
    // shown, and later stored, as false.
    cbPriceBySlope->setChecked(!cbPriceBySlope->isHidden() && SpecifPrice.PriceBySlope);
    Prices->SetValues(SpecifPrice.Price);
}

void TPresetWCEHistoryDlg::SelectOperationClick()
{
    // Repeats the condition that enables the button, because this method is public and can be
    // called without it.
    if (!gbFirma->Found())
        return;
    TWCE_SpecifPriceRec specif;
    TWCE_IdPriceRec id;
    if (!TWCEPriceBrw::Vyber(WCEType(), gbFirma->Firm(), specif, id, FLevel))
        return;
    // The picker is given FLevel, yet its result is checked before anything is shown. With FLevel
    // 2, a price of level 3 brings the warning and the fields keep the former operation.
    if (id.Level != FLevel) {
        MessageWarningFmt(QStringLiteral("%s"), {QStringLiteral("Zvolená operace je nepřípustná pro tuto vrstvu !")});
        return;
    }
    ShowPrice(id, specif);
}

// Has three outcomes. Zero empties both fields; a found document, say 15, shows 15 and its
// specification; a 15 that is not found still shows 15, with question marks and a disabled
// specification. The reference is kept in the last case, so OK does not lose it.
void TPresetWCEHistoryDlg::ShowLegislative()
{
    TWCELegislativeRec rec;
    const bool found = FLegislative != 0 && TWCELegislativeBrw::Find(FLegislative, rec, false);
    cbCisloLegislative->SetValue(FLegislative != 0 ? QVariant(qint64(FLegislative)) : QVariant());
    edSpecifLegislative->setText(found ? rec.Specif : FLegislative != 0 ? QStringLiteral("????") : QString());
    edSpecifLegislative->setEnabled(found);
}

void TPresetWCEHistoryDlg::SelectLegislativeClick()
{
    // The picker works on a local copy, so leaving it without a choice cannot change FLegislative.
    int32_t id = FLegislative;
    // The batch only refers to documents; they are entered in their register.
    if (!TWCELegislativeBrw::Vyber(id, false))
        return;
    FLegislative = id;
    ShowLegislative();
}

// ---------------------------------------------------------------- OK

bool TPresetWCEHistoryDlg::refuse(QWidget* Page, QWidget* Field, const QString& Text)
{
    // The text is passed as an argument of the format, so a percent sign in it is not taken for a
    // placeholder.
    MessageWarningFmt(QStringLiteral("%s"), {Text});
    // The page is switched before the focus is set, so the field is on the visible page when it
    // receives it. The constant false lets Validate refuse in one statement.
    pcPages->setCurrentWidget(Page);
    Field->setFocus();
    return false;
}

// Stops at the first failure, so the user sees one message at a time. The checks follow the fields
// of the main page from top to bottom; nothing on the price page is mandatory.
bool TPresetWCEHistoryDlg::Validate()
{
    if (gbFirma->Firm() == 0)
        return refuse(tsMain, gbFirma->cbIdentFirmy, QStringLiteral("Není vybrána firma!"));
    // Index 0 counts as no layer, just like the -1 of an empty selection.
    if (cbLevel->currentIndex() <= 0)
        return refuse(tsMain, cbLevel, QStringLiteral("Není určena vrstva !"));
    if (cisOperation->Code() == 0)
        return refuse(tsMain, cisOperation, QStringLiteral("Není určená operace !"));
    if (dtFinishDate->Date() == 0)
        return refuse(tsMain, dtFinishDate, QStringLiteral("Není zadán datum provedení!"));
    return true;
}

void TPresetWCEHistoryDlg::StoreValues()
{
    FRec.WCEType = WCEType();
    FRec.IdPrice = Operation->IdPrice(gbFirma->Firm());
    // The line above replaces the whole IdPrice, layer included, so the preset's own layer has to
    // be written after it.
    FRec.IdPrice.Level = FLevel;
    FRec.SpecifPrice.PriceBySlope = cbPriceBySlope->isChecked();
    FRec.SpecifPrice.Price = Prices->Values();
    FRec.SourceFinance = int32_t(cisSourceFinance->Code());
    FRec.FinishDate = dtFinishDate->Date();
    FRec.LegislativeDoc = FLegislative;
    StorePresetTexts(FRec, edPerformer->text(), edPohyb->text(), memComment->toPlainText());
}
