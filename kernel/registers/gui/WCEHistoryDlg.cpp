/*
 * Edits, creates or shows one operating or capital event in a tabbed form. Execute loads the
 * caller's record into D, fill spreads D over the controls, and OK passes through Validate and
 * StoreValues, which gathers the controls back into D. An operation and its unit prices are chosen
 * from the price list and all enter through ShowPrice, while counts are typed in and the
 * calculated total follows both. That total reaches the stored price only when the user transfers
 * it. Copy and paste go through buffers that outlive the dialog, so one object's event can seed
 * another's.
 */
#include "kernel/registers/gui/WCEHistoryDlg.h"

#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/CompanyFormParts.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/WCELegislativeFile.h"
#include "kernel/registers/WCEPriceFile.h"
#include "kernel/registers/gui/WCELegislativeBrw.h"
#include "kernel/registers/gui/WCEPriceBrw.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace companyform;

namespace {

const QString CodeBookHint =
    QStringLiteral("Chyba: není zadáno propojení s databází číselníku - obraťte se na programátora!");
// Shared by the operation picker and the paste, so both refuse an operation in the same words.
const QString NotAdmitted = QStringLiteral("Zvolená operace je nepřípustná pro tento objekt !");

// What one object's event hands to the next: one buffer per event type.
struct TClipboard
{
    // Only the fields CopyClick writes carry anything. Prices, counts, totals, transfers and the
    // comment stay at their defaults, so a paste must not read them from here.
    TWCEHistoryRec Rec;
    // Tells a copied event from a default record, which would otherwise paste blanks over the
    // form. Once set it stays so until ClearClipboards.
    bool Filled = false;
};
// The buffers are static and live as long as the program. A reference is returned, so callers
// write straight into the buffer. Whatever is not the capital type lands in slot 0, which keeps
// the index within the two entries.
TClipboard& Clipboard(uint8_t WCEType)
{
    static TClipboard buffers[2];
    return buffers[WCEType == WCETypeCapital ? 1 : 0];
}

// A MaxLength of 0 leaves the editor's own limit in place; the transfer prices pass 14, the totals
// pass none.
TcrNumericEdit* Money(const char* Name, QWidget* Parent, int MaxLength = 0)
{
    auto* e = new TcrNumericEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetNumberType(ntFloat);
    e->SetDecimal(2);
    if (MaxLength > 0)
        e->SetMaxLength(MaxLength);
    return e;
}

TcrEdit* Text(const char* Name, QWidget* Parent, int MaxLength, bool ReadOnly = false)
{
    auto* e = new TcrEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    if (MaxLength > 0)
        e->SetMaxLength(MaxLength);
    e->SetReadOnly(ReadOnly);
    return e;
}

// Text that is not a valid number counts as 0. Validate therefore asks about an unreadable total
// just as it does about an empty one, and the sustainability date is switched off by an unreadable
// transfer.
double NumberOf(TcrNumericEdit* Edit)
{
    return Edit->IsValid() ? Edit->AsDouble() : 0.0;
}

} // namespace

TWCEHistoryDlg::TWCEHistoryDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("WCEHistoryDlg"));
    setWindowTitle(QStringLiteral("Záznam provozní či kapitálové události"));
    FormStorage.Section = objectName();

    auto* top = new QHBoxLayout;
    edIdtObj = Text("edIdtObj", this, 0, true);
    edOrder = Text("edOrder", this, 0, true);
    auto* idtLabel = new QLabel(QStringLiteral("Id objektu :"), this);
    lbOrder = new QLabel(QStringLiteral("Pořadí :"), this);
    top->addWidget(idtLabel);
    top->addWidget(edIdtObj, 1);
    top->addWidget(lbOrder);
    top->addWidget(edOrder);

    // The pages appear in the order of the calls below, and each of them needs pcPages to exist
    // already. Later code finds a page by its widget, not by its index, so the order can change
    // without touching fill or refuse.
    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    buildMain();
    buildPrices();
    buildTransfer();
    memComment = wcedlg::AddCommentPage(pcPages, tsComment);
    History = wcedlg::AddHistoryPage(pcPages);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CopyBtn = new QPushButton(QStringLiteral("Kopírovat"), this);
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    CopyBtn->setToolTip(QStringLiteral("Uložení obsahu do schránky"));
    PasteBtn = new QPushButton(QStringLiteral("Vložit"), this);
    PasteBtn->setObjectName(QStringLiteral("PasteBtn"));
    PasteBtn->setToolTip(QStringLiteral("Přenesení obsahu ze schránky"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CopyBtn);
    bottom->addWidget(PasteBtn);
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(pcPages, 1);
    main->addLayout(bottom);

    // Validation comes before storing, so a refused OK leaves D untouched and the dialog open.
    // Cancel skips both steps.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (!Validate())
            return;
        StoreValues();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CopyBtn, &QPushButton::clicked, this, [this] { CopyClick(); });
    connect(PasteBtn, &QPushButton::clicked, this, [this] { PasteClick(); });
}

TWCEHistoryDlg::~TWCEHistoryDlg() = default;

void TWCEHistoryDlg::buildMain()
{
    tsMain = new QWidget;
    tsMain->setObjectName(QStringLiteral("tsMain"));
    pcPages->addTab(tsMain, QStringLiteral("Hlavní"));
    auto* grid = new QGridLayout(tsMain);
    gbFirma = new wcedlg::TFirmGroup(tsMain);
    grid->addWidget(gbFirma, 0, 0, 1, 2);
    // An operation is picked from the price list of one firm, so a change of firm drops the chosen
    // operation. The code is cleared again after OperationRule so that it ends at 0 whatever the
    // rule did to the field. A new operation can be picked only once the firm is found.
    gbFirma->OnPicked = [this] {
        cisOperation->SetCode(0);
        OperationRule();
        cisOperation->SetCode(0);
        SelectOperationBtn->setEnabled(gbFirma->Found());
    };

    QGroupBox* operation = wcedlg::AddOperationGroup(tsMain, Operation, SelectOperationBtn);
    // These members are second names for the controls Operation holds; a change through either is
    // the same change.
    cbLevel = Operation->cbLevel;
    cisOperation = Operation->cisOperation;
    cbLinkage = Operation->cbLinkage;
    edNameCodebook = Operation->edNameCodebook;
    cisValue = Operation->cisValue;
    cisOperation->setToolTip(CodeBookHint);
    grid->addWidget(operation, 1, 0, 1, 2);

    dtFinishDate = new TcrDateEdit(tsMain);
    dtFinishDate->setObjectName(QStringLiteral("dtFinishDate"));
    edPerformer = Text("edPerformer", tsMain, 50);
    edPohyb = Text("edPohyb", tsMain, 20);
    edPohyb->setToolTip(QStringLiteral("Evidence pohybu objektu do nebo z"));
    AddLabel(grid, QStringLiteral("Datum provedení : "), 2, 0, dtFinishDate);
    grid->addWidget(dtFinishDate, 2, 1);
    AddLabel(grid, QStringLiteral("Provedl :"), 3, 0, edPerformer);
    grid->addWidget(edPerformer, 3, 1);
    AddLabel(grid, QStringLiteral("Pohyb do/z : "), 4, 0, edPohyb);
    grid->addWidget(edPohyb, 4, 1);
    grid->setRowStretch(5, 1);
    connect(SelectOperationBtn, &QPushButton::clicked, this, [this] { SelectOperationClick(); });
}

void TWCEHistoryDlg::buildPrices()
{
    tsPrices = new QWidget;
    tsPrices->setObjectName(QStringLiteral("tsPrices"));
    pcPages->addTab(tsPrices, QStringLiteral("Ceny, počet MJ, dokumenty"));
    auto* grid = new QGridLayout(tsPrices);
    gbPrice = new QGroupBox(QStringLiteral(" Cena za MJ [Kč] "), tsPrices);
    gbPrice->setObjectName(QStringLiteral("gbPrice"));
    Prices = std::make_unique<wcedlg::TSlopeValues>(gbPrice, "edPriceUM");
    // The named edits are the same widgets as the array's: 1, 2 and 3 are the indexes 0, 1 and 2.
    // The rest of the code uses the array for whole sets and the names for single fields.
    std::tie(edPriceUM1, edPriceUM2, edPriceUM3) = std::tuple(Prices->Edits[0], Prices->Edits[1], Prices->Edits[2]);
    cbPriceBySlope = new TcrCheckBox(QStringLiteral("Odlišná cena dle svažitostí "), gbPrice);
    cbPriceBySlope->setObjectName(QStringLiteral("cbPriceBySlope"));
    // The cast is unchecked: it relies on TSlopeValues having given the box a grid layout, so
    // Prices must be created before this line. The count box below depends on Counts in the same
    // way.
    static_cast<QGridLayout*>(gbPrice->layout())->addWidget(cbPriceBySlope, 2, 0, 1, 3);
    // Unit prices are not typed here. They change only with the chosen operation, through
    // ShowPrice and the slope rules.
    wcedlg::SetReadOnly({cbPriceBySlope, edPriceUM1, edPriceUM2, edPriceUM3});
    grid->addWidget(gbPrice, 0, 0, 1, 3);

    gbCount = new QGroupBox(QStringLiteral(" Počet jednotek [ks, m2, m] "), tsPrices);
    gbCount->setObjectName(QStringLiteral("gbCount"));
    Counts = std::make_unique<wcedlg::TSlopeValues>(gbCount, "edCountUM");
    std::tie(edCountUM1, edCountUM2, edCountUM3) = std::tuple(Counts->Edits[0], Counts->Edits[1], Counts->Edits[2]);
    cbUnitMeasure = new TcrComboBox(gbCount);
    cbUnitMeasure->setObjectName(QStringLiteral("cbUnitMeasure"));
    cbUnitMeasure->setEditable(false);
    cbUnitMeasure->setToolTip(QStringLiteral("Měrné jednotky"));
    // The items are added in the order of the names, so an item's index is the unit's code. fill,
    // UnitChanged and StoreValues convert between the two by a plain cast; sorting the list or
    // inserting an item would store wrong units.
    for (const QString& name : WCEUnitMeasureNames)
        cbUnitMeasure->addItem(name);
    static_cast<QGridLayout*>(gbCount->layout())->addWidget(cbUnitMeasure, 1, 3);
    grid->addWidget(gbCount, 1, 0, 1, 3);

    edTotalPrice = Money("edTotalPrice", tsPrices);
    edCalculatedTotalPrice = Money("edCalculatedTotalPrice", tsPrices);
    edCalculatedTotalPrice->SetReadOnly(true);
    TransferPriceBtn = new QPushButton(QStringLiteral("Přenést"), tsPrices);
    TransferPriceBtn->setObjectName(QStringLiteral("TransferPriceBtn"));
    TransferPriceBtn->setToolTip(QStringLiteral("Přenést hodnotu vypočítané ceny\r\ndo celkové ceny"));
    AddLabel(grid, QStringLiteral("Celková cena : "), 2, 0, edTotalPrice);
    grid->addWidget(edTotalPrice, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kč"), tsPrices), 2, 2);
    AddLabel(grid, QStringLiteral("Celková cena vypočítaná : "), 3, 0, edCalculatedTotalPrice);
    grid->addWidget(edCalculatedTotalPrice, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kč"), tsPrices), 3, 2);
    grid->addWidget(TransferPriceBtn, 3, 3);
    cisSourceFinance = new TcrCodeBook(tsPrices);
    cisSourceFinance->setObjectName(QStringLiteral("cisSourceFinance"));
    cisSourceFinance->SetCodeBookName(QStringLiteral("PKUZDROJFINANCOVANI"));
    cisSourceFinance->setToolTip(CodeBookHint);
    AddLabel(grid, QStringLiteral("Zdroj financování :"), 4, 0, cisSourceFinance);
    grid->addWidget(cisSourceFinance, 4, 1, 1, 3);

    gbLegislative = new QGroupBox(QStringLiteral(" Legislativní dokument "), tsPrices);
    gbLegislative->setObjectName(QStringLiteral("gbLegislative"));
    auto* leg = new QGridLayout(gbLegislative);
    cbCisloLegislative = new TcrNumericEdit(gbLegislative);
    cbCisloLegislative->setObjectName(QStringLiteral("cbCisloLegislative"));
    cbCisloLegislative->SetNumberType(ntInt64);
    // The number only mirrors FLegislative, which is the value that gets stored. It changes
    // through the selection and delete buttons, each followed by ShowLegislative.
    cbCisloLegislative->SetReadOnly(true);
    btnCisloLegislative = SelectionButton(QStringLiteral("btnCisloLegislative"), gbLegislative);
    edSpecifLegislative = Text("edSpecifLegislative", gbLegislative, 30, true);
    cisTypLegislative = new TcrCodeBook(gbLegislative);
    cisTypLegislative->setObjectName(QStringLiteral("cisTypLegislative"));
    cisTypLegislative->SetCodeBookName(WCELegislativeTypeCodeBook);
    cisTypLegislative->setToolTip(CodeBookHint);
    cisTypLegislative->SetReadOnly(true);
    dtDatumLegislative = new TcrDateEdit(gbLegislative);
    dtDatumLegislative->setObjectName(QStringLiteral("dtDatumLegislative"));
    dtDatumLegislative->SetReadOnly(true);
    InfoLegislativeBtn = SelectionButton(QStringLiteral("InfoLegislativeBtn"), gbLegislative);
    InfoLegislativeBtn->setText(QStringLiteral("i"));
    InfoLegislativeBtn->setToolTip(QStringLiteral("Zobrazit informační záznam legislativního dokumentu"));
    DeleteLegislativeBtn = SelectionButton(QStringLiteral("DeleteLegislativeBtn"), gbLegislative);
    DeleteLegislativeBtn->setText(QStringLiteral("x"));
    DeleteLegislativeBtn->setToolTip(QStringLiteral("Smazání odkazu na legislativní dokument"));
    AddLabel(leg, QStringLiteral("Identifikátor : "), 0, 0, cbCisloLegislative);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(WithButton(cbCisloLegislative, btnCisloLegislative), 1);
    idRow->addWidget(InfoLegislativeBtn);
    idRow->addWidget(DeleteLegislativeBtn);
    leg->addLayout(idRow, 0, 1);
    LegislativeLabels << AddLabel(leg, QStringLiteral("Specifikace : "), 1, 0, edSpecifLegislative)
                      << AddLabel(leg, QStringLiteral("Typ : "), 2, 0, cisTypLegislative)
                      << AddLabel(leg, QStringLiteral("Datum zpracování : "), 3, 0, dtDatumLegislative);
    leg->addWidget(edSpecifLegislative, 1, 1);
    leg->addWidget(cisTypLegislative, 2, 1);
    leg->addWidget(dtDatumLegislative, 3, 1);
    grid->addWidget(gbLegislative, 5, 0, 1, 4);
    grid->setRowStretch(6, 1);

    // Only the counts need a signal to refresh the calculated total. The prices and the slope box
    // are read-only for the user, and ShowPrice recalculates after it changes them.
    for (TcrNumericEdit* e : Counts->Edits)
        connect(e, &QLineEdit::textChanged, this, [this] { CalculateTotal(); });
    connect(cbUnitMeasure, &QComboBox::currentIndexChanged, this, [this] { UnitChanged(); });
    connect(TransferPriceBtn, &QPushButton::clicked, this, [this] { TransferPriceClick(); });
    connect(btnCisloLegislative, &QToolButton::clicked, this, [this] { SelectLegislativeClick(); });
    connect(DeleteLegislativeBtn, &QToolButton::clicked, this, [this] { DeleteLegislativeClick(); });
    connect(InfoLegislativeBtn, &QToolButton::clicked, this, [this] { InfoLegislativeClick(); });
}

// The page is built for both event types; fill hides it for operating events, and StoreValues then
// leaves the transfer fields of D alone.
void TWCEHistoryDlg::buildTransfer()
{
    tsTransfer = new QWidget;
    tsTransfer->setObjectName(QStringLiteral("tsTransfer"));
    pcPages->addTab(tsTransfer, QStringLiteral("Transfér"));
    auto* box = new QVBoxLayout(tsTransfer);
    auto* eu = new QGroupBox(QStringLiteral(" Transfér EU "), tsTransfer);
    auto* euGrid = new QGridLayout(eu);
    edtTransferEU = Money("edtTransferEU", eu, 14);
    edtTransferEU->setToolTip(QStringLiteral("Cena transféru EU"));
    dtDatUdrzitelnosti = new TcrDateEdit(eu);
    dtDatUdrzitelnosti->setObjectName(QStringLiteral("dtDatUdrzitelnosti"));
    AddLabel(euGrid, QStringLiteral("Cena transféru : "), 0, 0, edtTransferEU);
    euGrid->addWidget(edtTransferEU, 0, 1);
    euGrid->addWidget(new QLabel(QStringLiteral("Kč"), eu), 0, 2);
    lbUdrzitelnosti = AddLabel(euGrid, QStringLiteral("Konec udržitelnosti : "), 1, 0, dtDatUdrzitelnosti);
    euGrid->addWidget(dtDatUdrzitelnosti, 1, 1);
    auto* other = new QGroupBox(QStringLiteral(" Transfér ostatní "), tsTransfer);
    auto* otherGrid = new QGridLayout(other);
    edtTransferOst = Money("edtTransferOst", other, 14);
    edtTransferOst->setToolTip(QStringLiteral("Cena transféru ostatní"));
    AddLabel(otherGrid, QStringLiteral("Cena transféru : "), 0, 0, edtTransferOst);
    otherGrid->addWidget(edtTransferOst, 0, 1);
    otherGrid->addWidget(new QLabel(QStringLiteral("Kč"), other), 0, 2);
    box->addWidget(eu);
    box->addWidget(other);
    box->addStretch(1);
    connect(edtTransferEU, &QLineEdit::textChanged, this, [this] { SustainabilityRule(); });
}

// ---------------------------------------------------------------- running

bool TWCEHistoryDlg::Execute(TWCEHistoryRec& Rec, TWCEMaskActionType aAction,
                             const tWCE_ValuesCodebook* aValuesCodebook,
                             const TWCE_CountUnitsMeasure* aCountUnitsMeasure, const uint8_t* aUnitMeasure)
{
    // The form works on a copy of the record. The first function loads it before the run and the
    // second hands D back. After loading, D changes only in StoreValues, so until an accepted OK
    // it still equals what came in.
    return ExecuteWith<TWCEHistoryDlg>(
        [&](TWCEHistoryDlg& Form) {
            Form.D = Rec;
            Form.FAction = aAction;
            Form.FIdt = Rec.Idt;
            Form.FWCEType = Rec.WCEType;
            // The three references are kept as pointers, not copied, so they must stay valid while
            // the dialog runs. Null means the caller has no such value: the linkage check is then
            // skipped, the record's own counts are shown and the unit follows the object's kind.
            Form.FValuesCodebook = aValuesCodebook;
            Form.FCountUnitsMeasure = aCountUnitsMeasure;
            Form.FUnitMeasure = aUnitMeasure;
        },
        [&](TWCEHistoryDlg& Form) { Rec = Form.D; });
}

// Replaces both buffers with unfilled ones, so a dialog opened afterwards starts with paste
// disabled.
void TWCEHistoryDlg::ClearClipboards()
{
    Clipboard(WCETypeWorking) = TClipboard();
    Clipboard(WCETypeCapital) = TClipboard();
}

bool TWCEHistoryDlg::ClipboardFilled(uint8_t WCEType)
{
    return Clipboard(WCEType).Filled;
}

// The controls are filled before the modal loop starts, so the user never sees the form half set.
bool TWCEHistoryDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

bool TWCEHistoryDlg::ExecuteResult(int ModalResult)
{
    // Viewing reports false however the dialog was closed, so a caller does not take it for a
    // change to save.
    return FAction != wcematShow && TxForm::ExecuteResult(ModalResult);
}

void TWCEHistoryDlg::BeforeExecute()
{
    TxForm::BeforeExecute();
    fill();
}

// Puts D into the controls according to the action and the event type. The order matters in
// places: the slope box is hidden before ShowPrice asks about it, and FLegislative is set before
// ShowLegislative reads it. An action that is neither show nor create is treated as an edit.
void TWCEHistoryDlg::fill()
{
    const bool show = FAction == wcematShow;
    const bool create = FAction == wcematCreate;
    const bool capital = FWCEType == WCETypeCapital;
    pcPages->setCurrentWidget(tsMain);
    lbOrder->setVisible(!create);
    edOrder->setVisible(!create);
    setWindowTitle((capital ? QStringLiteral("Kapitálová událost") : QStringLiteral("Provozní událost")) +
                   (create   ? QStringLiteral(" - zakládání")
                    : show   ? QStringLiteral(" - prohlížení")
                             : QStringLiteral(" - editace")));
    gbFirma->SetReadOnly(show);
    btnCisloLegislative->setEnabled(!show);
    SelectOperationBtn->setVisible(!show);
    DeleteLegislativeBtn->setVisible(!show);
    if (show) {
        wcedlg::SetReadOnly({edCountUM1, edCountUM2, edCountUM3, cbUnitMeasure, edTotalPrice, edPohyb, dtFinishDate,
                             edPerformer, cisSourceFinance, edtTransferEU, edtTransferOst, dtDatUdrzitelnosti,
                             memComment});
        // The unit remains readable while viewing, because showUnit also writes its name into the
        // title of the count box.
        cbUnitMeasure->setVisible(false);
        TransferPriceBtn->setEnabled(false);
    }
    pcPages->setTabVisible(pcPages->indexOf(tsTransfer), capital);
    CopyBtn->setEnabled(true);
    // Paste needs a buffer filled from an event of the same type, and is off while viewing.
    PasteBtn->setEnabled(Clipboard(FWCEType).Filled && !show);
    // With no slope level configured the box is cleared and hidden. ShowPrice then keeps it
    // unchecked even for a price marked as split by slope, and the total uses the first price
    // alone.
    if (!WCEConfig().SlopeLevels.any()) {
        cbPriceBySlope->setChecked(false);
        cbPriceBySlope->setVisible(false);
        Prices->HideSlopes();
        Counts->HideSlopes();
    }
    edIdtObj->setText(GrfIdtToStr(FIdt));
    edOrder->setText(QString::number(D.Order));
    gbFirma->ShowFirm(D.IdPrice.Firm);
    SelectOperationBtn->setEnabled(gbFirma->Found());
    FLegislative = D.LegislativeDoc;
    ShowLegislative();
    ShowPrice(D.IdPrice, D.SpecifPrice);

    uint8_t unit = D.UnitMeasure;
    // A new event takes its unit from the object's kind: 1 counts items, 2 and 9 metres, 3 square
    // metres with the list locked, and others get twceUM_All. A unit passed by the caller replaces
    // that choice. An existing event keeps its stored unit.
    if (create) {
        switch (FIdt.Kind) {
        case 1: unit = twceUM_Item; break;
        case 2:
        case 9: unit = twceUM_Meter; break;
        case 3:
            unit = twceUM_SquareMeter;
            cbUnitMeasure->SetReadOnly(true);
            break;
        default: unit = twceUM_All; break;
        }
        if (FUnitMeasure)
            unit = *FUnitMeasure;
    }
    {
        // The signal is blocked because showUnit is called directly below. Relying on the signal
        // would not do: it stays silent when the index does not change, and the title and decimals
        // would be left unset. A unit beyond the names falls back to twceUM_All.
        const QSignalBlocker block(cbUnitMeasure);
        cbUnitMeasure->setCurrentIndex(unit < WCEUnitMeasureNames.size() ? int(unit) : int(twceUM_All));
    }
    showUnit(uint8_t(cbUnitMeasure->currentIndex()));
    // The caller's counts win over the record's whatever the action is, so pass null to see the
    // stored ones. The unit's decimals have been set just before.
    Counts->SetValues(FCountUnitsMeasure ? *FCountUnitsMeasure : D.CountUnitsMeasure);

    edTotalPrice->SetValue(D.TotalPrice);
    cisSourceFinance->SetCode(D.SourceFinance);
    dtFinishDate->SetDate(D.FinishDate);
    edPerformer->setText(D.Performer);
    edPohyb->setText(D.Pohyb);
    edtTransferEU->SetValue(D.TransferEU);
    edtTransferOst->SetValue(D.TransferOther);
    dtDatUdrzitelnosti->SetDate(D.DateMaintainable);
    // Must follow the setting of both the EU transfer and the date. For a capital event with no
    // transfer, a stored date put in above is cleared again here, unless the event is only viewed.
    SustainabilityRule();
    CalculateTotal();
    History.Fill(D.History);
    memComment->setPlainText(D.Comment);
    if (show)
        wcedlg::ShowModeButtons(OKBtn, CancelBtn);
}

// ---------------------------------------------------------------- the price

void TWCEHistoryDlg::ShowPrice(const TWCE_IdPriceRec& IdPrice, const TWCE_SpecifPriceRec& SpecifPrice)
{
    // The one way a price gets into the form, used by fill, the picker and the paste. The box and
    // the prices must be set before SlopeRule, which reads the box and zeroes the second and third
    // price when it is off: 10, 12, 15 becomes 10, 0, 0.
    Operation->ShowIdPrice(IdPrice, FWCEType);
    OperationRule();
    // isHidden tells whether the box itself was hidden. isVisible would be false for every control
    // here during fill, since the dialog is not on screen yet, and the split would be lost.
    cbPriceBySlope->setChecked(!cbPriceBySlope->isHidden() && SpecifPrice.PriceBySlope);
    Prices->SetValues(SpecifPrice.Price);
    SlopeRule();
    CalculateTotal();
}

// For a capital event with a layer chosen, the slope box is cleared and disabled. Index 0 or -1
// means no layer, the same test Validate uses. The box is not enabled again here, and the price
// fields are left to SlopeRule.
void TWCEHistoryDlg::OperationRule()
{
    Operation->LevelRule(FWCEType);
    if (cbLevel->currentIndex() <= 0 || FWCEType == WCETypeWorking)
        return;
    cbPriceBySlope->setChecked(false);
    cbPriceBySlope->setEnabled(false);
}

// Without a split only the first price applies, so the other two are zeroed. The second and third
// count are disabled but keep their values, and CalculateTotal still adds them in.
void TWCEHistoryDlg::SlopeRule()
{
    const bool on = cbPriceBySlope->isChecked();
    Prices->SetEnabledSlopes(on);
    Counts->SetEnabledSlopes(on);
    if (on)
        return;
    edPriceUM2->SetValue(0.0);
    edPriceUM3->SetValue(0.0);
}

// With prices 10, 12, 15 and counts 5, 3, 2, a split price gives 50 + 36 + 30 = 116. Without the
// split all the counts take the first price: (5 + 3 + 2) * 10 = 100.
void TWCEHistoryDlg::CalculateTotal()
{
    const std::array<double, 3> p = Prices->Values();
    const std::array<double, 3> c = Counts->Values();
    const double total = cbPriceBySlope->isChecked() ? p[0] * c[0] + p[1] * c[1] + p[2] * c[2]
                                                     : (c[0] + c[1] + c[2]) * p[0];
    edCalculatedTotalPrice->SetValue(total);
}

// An index of -1 arrives here as 255 after the cast. A unit past the end of the names gives a
// title without a name instead of reading beyond the list. Items are counted in whole numbers,
// other units with two decimals.
void TWCEHistoryDlg::showUnit(uint8_t Unit)
{
    const QString name = Unit < WCEUnitMeasureNames.size() ? WCEUnitMeasureNames[Unit] : QString();
    gbCount->setTitle(QStringLiteral("Počet jednotek ") + name);
    Counts->SetDecimals(Unit == twceUM_Item ? 0 : 2);
}

void TWCEHistoryDlg::UnitChanged()
{
    showUnit(uint8_t(cbUnitMeasure->currentIndex()));
}

// The only place where the calculated total replaces the entered one. Changing a count or an
// operation later leaves the entered total as it was until this is pressed again.
void TWCEHistoryDlg::TransferPriceClick()
{
    edTotalPrice->SetValue(NumberOf(edCalculatedTotalPrice));
}

// The end of sustainability has meaning only with an EU transfer above 0. When the transfer drops
// to 0 or becomes unreadable, the date is erased and not just greyed, so StoreValues cannot save a
// leftover one. Viewing keeps the recorded date on show.
void TWCEHistoryDlg::SustainabilityRule()
{
    if (FWCEType != WCETypeCapital)
        return;
    const bool on = NumberOf(edtTransferEU) > 0;
    dtDatUdrzitelnosti->setEnabled(on);
    lbUdrzitelnosti->setEnabled(on);
    if (!on && FAction != wcematShow)
        dtDatUdrzitelnosti->SetDate(0);
}

// The order of the tests guards the dereference at the end. Only an operation linked to a named
// codebook is checked, and only if the caller supplied the object's values; in the other cases it
// is admitted.
bool TWCEHistoryDlg::admitted(const TWCE_IdPriceRec& IdPrice) const
{
    return !IdPrice.Linkage || IdPrice.NameCodebook.isEmpty() || !FValuesCodebook ||
           LinkageValueAllowed(FIdt.Level, IdPrice.NameCodebook, IdPrice.Value, *FValuesCodebook);
}

void TWCEHistoryDlg::SelectOperationClick()
{
    if (!gbFirma->Found())
        return;
    TWCE_SpecifPriceRec specif;
    TWCE_IdPriceRec id;
    if (!TWCEPriceBrw::Vyber(FWCEType, gbFirma->Firm(), specif, id, FIdt.Level))
        return;
    // The level must match the object's, because StoreValues writes the object's level into the
    // key. An operation of another level would be stored under a key that was never picked. A
    // refusal keeps the previous operation and prices.
    if (id.Level != FIdt.Level || !admitted(id)) {
        MessageWarningFmt(QStringLiteral("%s"), {NotAdmitted});
        return;
    }
    ShowPrice(id, specif);
}

// ---------------------------------------------------------------- the legislative document

void TWCEHistoryDlg::ShowLegislative()
{
    // There are three cases: no document leaves the fields empty, a found one fills them, and a
    // number that cannot be found stays visible with question marks for its specification. The
    // detail fields and the info and delete buttons are enabled only in the second case.
    TWCELegislativeRec rec;
    const bool found = FLegislative != 0 && TWCELegislativeBrw::Find(FLegislative, rec, false);
    cbCisloLegislative->SetValue(FLegislative != 0 ? QVariant(qint64(FLegislative)) : QVariant());
    edSpecifLegislative->setText(found ? rec.Specif : FLegislative != 0 ? QStringLiteral("????") : QString());
    cisTypLegislative->SetCode(found ? rec.Typ : 0);
    dtDatumLegislative->SetDate(found ? rec.Datum : 0);
    for (QWidget* w : QList<QWidget*>{InfoLegislativeBtn, DeleteLegislativeBtn, edSpecifLegislative,
                                      cisTypLegislative, dtDatumLegislative})
        w->setEnabled(found);
    for (QLabel* l : LegislativeLabels)
        l->setEnabled(found);
}

void TWCEHistoryDlg::SelectLegislativeClick()
{
    // The browser works on a local copy, so leaving it without a choice keeps the present
    // document.
    int32_t id = FLegislative;
    if (!TWCELegislativeBrw::Vyber(id, FAction != wcematShow))
        return;
    FLegislative = id;
    ShowLegislative();
}

// Only the link is dropped, and only in the form; D loses it when OK stores the values.
void TWCEHistoryDlg::DeleteLegislativeClick()
{
    FLegislative = 0;
    ShowLegislative();
}

void TWCEHistoryDlg::InfoLegislativeClick()
{
    if (FLegislative != 0)
        TWCELegislativeBrw::View(FLegislative);
}

// ---------------------------------------------------------------- the buffers

void TWCEHistoryDlg::CopyClick()
{
    // The buffer is about to be filled, so paste becomes available at once in this dialog too. A
    // viewed event can be copied, but not pasted into.
    PasteBtn->setEnabled(FAction != wcematShow);
    TClipboard& buffer = Clipboard(FWCEType);
    buffer.Filled = true;
    TWCEHistoryRec& r = buffer.Rec;
    r.WCEType = FWCEType;
    // Only the operation's key is copied, not its prices; PasteClick looks those up again. The
    // level comes from the object, so that a paste can tell whether the target object is of the
    // same level.
    r.IdPrice = Operation->IdPrice(gbFirma->Firm());
    r.IdPrice.Level = FIdt.Level;
    r.SourceFinance = int32_t(cisSourceFinance->Code());
    r.FinishDate = dtFinishDate->Date();
    r.Performer = edPerformer->text();
    r.Pohyb = edPohyb->text();
    r.LegislativeDoc = FLegislative;
}

// Pastes in two stages. The firm, financing, date, performer, movement and document are taken over
// unconditionally. The operation follows only if the level matches, the price list still has it
// and the object's values admit it. When it is turned down, the first group stays pasted.
void TWCEHistoryDlg::PasteClick()
{
    const TClipboard& buffer = Clipboard(FWCEType);
    if (!buffer.Filled)
        return;
    const TWCEHistoryRec& r = buffer.Rec;
    gbFirma->ShowFirm(r.IdPrice.Firm);
    SelectOperationBtn->setEnabled(gbFirma->Found());
    cisSourceFinance->SetCode(r.SourceFinance);
    dtFinishDate->SetDate(r.FinishDate);
    edPerformer->setText(r.Performer);
    edPohyb->setText(r.Pohyb);
    FLegislative = r.LegislativeDoc;
    ShowLegislative();
    // Objects of different levels do not share operations, so the operation is left out without a
    // message.
    if (r.WCEType != FWCEType || r.IdPrice.Level != FIdt.Level)
        return;
    // The prices come from the price list as it is now, so an event copied before a price change
    // is pasted with the current price.
    TWCEPriceRec price;
    if (!TWCEPriceBrw::Find(r.WCEType, r.IdPrice, false, price)) {
        MessageWarningFmt(QStringLiteral("%s"), {QStringLiteral("Neexistující operace pro tento objekt !")});
        return;
    }
    if (!admitted(r.IdPrice)) {
        MessageWarningFmt(QStringLiteral("%s"), {NotAdmitted});
        return;
    }
    ShowPrice(r.IdPrice, price.SpecifPrice);
}

// ---------------------------------------------------------------- OK

bool TWCEHistoryDlg::refuse(QWidget* Page, QWidget* Field, const QString& Text)
{
    // The page is switched first, so that the field is in view when it takes the focus. The result
    // is false in every case, which lets Validate return the call directly.
    MessageWarningFmt(QStringLiteral("%s"), {Text});
    pcPages->setCurrentWidget(Page);
    Field->setFocus();
    return false;
}

// Stops at the first failing rule, so the user sees one message at a time. The firm, layer,
// operation and date are compulsory; a missing total is only questioned, and a yes lets the event
// be stored with 0.
bool TWCEHistoryDlg::Validate()
{
    if (gbFirma->Firm() == 0)
        return refuse(tsMain, gbFirma->cbIdentFirmy, QStringLiteral("Není vybrána firma!"));
    if (cbLevel->currentIndex() <= 0)
        return refuse(tsMain, cbLevel, QStringLiteral("Není určena vrstva !"));
    if (cisOperation->Code() == 0)
        return refuse(tsMain, cisOperation, QStringLiteral("Není určená operace !"));
    if (dtFinishDate->Date() == 0)
        return refuse(tsMain, dtFinishDate, QStringLiteral("Není zadán datum provedení!"));
    if (NumberOf(edTotalPrice) == 0) {
        const QString question = QStringLiteral("Není nastavena celková cena !\rPožadujete přesto záznam uložit ?");
        if (!MessageQuestionFmt(QStringLiteral("%s"), {question})) {
            pcPages->setCurrentWidget(tsPrices);
            edTotalPrice->setFocus();
            return false;
        }
    }
    return true;
}

// Runs only after Validate has passed. Fields not assigned here, such as Idt and Order, keep what
// the caller loaded.
void TWCEHistoryDlg::StoreValues()
{
    D.WCEType = FWCEType;
    D.IdPrice = Operation->IdPrice(gbFirma->Firm());
    D.IdPrice.Level = FIdt.Level;
    D.SpecifPrice.PriceBySlope = cbPriceBySlope->isChecked();
    D.SpecifPrice.Price = Prices->Values();
    D.TotalPrice = NumberOf(edTotalPrice);
    D.SourceFinance = int32_t(cisSourceFinance->Code());
    D.CountUnitsMeasure = Counts->Values();
    // With nothing selected the index is -1, which the cast alone would turn into 255; the lower
    // bound makes it 0.
    D.UnitMeasure = uint8_t(std::max(0, cbUnitMeasure->currentIndex()));
    D.FinishDate = dtFinishDate->Date();
    D.Performer = edPerformer->text();
    D.Pohyb = edPohyb->text();
    // An operating event has the transfer page hidden, so its transfer values stay as they were
    // loaded instead of being read from controls the user could not see.
    if (FWCEType == WCETypeCapital) {
        D.TransferEU = NumberOf(edtTransferEU);
        D.TransferOther = NumberOf(edtTransferOst);
        D.DateMaintainable = dtDatUdrzitelnosti->Date();
    }
    D.LegislativeDoc = FLegislative;
    // Called on each confirmed OK, whether or not any field was changed.
    wcedlg::StampConfirmed(D.History);
    D.Comment = memComment->toPlainText();
}
