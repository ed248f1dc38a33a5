/*
 * Shows and edits one price on a working copy, D, and leaves writing it to the table to the
 * caller. Execute copies the record into D, fill puts it into the controls, and OK runs Validate
 * and then StoreValues before the window closes. The rule methods keep dependent controls in step
 * with the level, type, linkage and slope choices, both on user input and while filling.
 */
#include "kernel/registers/gui/WCEPriceDlg.h"

#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/CompanyFormParts.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace companyform;


TWCEPriceDlg::TWCEPriceDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("WCEPriceDlg"));
    setWindowTitle(QStringLiteral("Záznam ceny pro provozní a kapitálové události"));
    // Takes the object name, so the name must be set before this line.
    FormStorage.Section = objectName();
    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));

    tsMain = new QWidget;
    tsMain->setObjectName(QStringLiteral("tsMain"));
    pcPages->addTab(tsMain, QStringLiteral("Hlavní"));
    auto* grid = new QGridLayout(tsMain);
    // Operation creates these widgets and the members below are only shortcuts to them, used for
    // the layout, the signals and the checks.
    Operation = std::make_unique<wcedlg::TOperationFields>(tsMain);
    cbLevel = Operation->cbLevel;
    lbOperation = Operation->lbOperation;
    cisOperation = Operation->cisOperation;
    cbLinkage = Operation->cbLinkage;
    gbCodebook = Operation->gbCodebook;
    edNameCodebook = Operation->edNameCodebook;
    cisValue = Operation->cisValue;
    AddLabel(grid, QStringLiteral("Vrstva :"), 0, 0, cbLevel);
    grid->addWidget(cbLevel, 0, 1, 1, 2);
    rbWorking = new TcrRadioButton(QStringLiteral("Provozní událost"), tsMain);
    rbWorking->setObjectName(QStringLiteral("rbWorking"));
    rbWorking->setChecked(true);
    rbCapital = new TcrRadioButton(QStringLiteral("Kapitálová událost"), tsMain);
    rbCapital->setObjectName(QStringLiteral("rbCapital"));
    grid->addWidget(rbWorking, 1, 1);
    grid->addWidget(rbCapital, 1, 2);
    grid->addWidget(lbOperation, 2, 0);
    grid->addWidget(cisOperation, 2, 1, 1, 2);
    gbFirma = new wcedlg::TFirmGroup(tsMain);
    grid->addWidget(gbFirma, 3, 0, 1, 3);
    grid->addWidget(cbLinkage, 4, 0, 1, 3);
    grid->addWidget(gbCodebook, 5, 0, 1, 3);
    gbPrice = new QGroupBox(QStringLiteral(" Cena za MJ [Kč] "), tsMain);
    gbPrice->setObjectName(QStringLiteral("gbPrice"));
    Prices = std::make_unique<wcedlg::TSlopeValues>(gbPrice, "edPriceUM");
    // Shortcuts again, in the order of the price array: index 0 is the basic price, 1 and 2 are
    // the prices that apply only when the price differs by slope.
    std::tie(edPriceUM1, edPriceUM2, edPriceUM3) = std::tuple(Prices->Edits[0], Prices->Edits[1], Prices->Edits[2]);
    std::tie(lbPriceUM1, lbPriceUM2, lbPriceUM3) = std::tuple(Prices->Labels[0], Prices->Labels[1], Prices->Labels[2]);
    cbPriceBySlope = new TcrCheckBox(QStringLiteral("Odlišná cena dle svažitostí "), gbPrice);
    cbPriceBySlope->setObjectName(QStringLiteral("cbPriceBySlope"));
    // The cast relies on TSlopeValues having given gbPrice a grid layout, so Prices must be
    // created first.
    static_cast<QGridLayout*>(gbPrice->layout())->addWidget(cbPriceBySlope, 2, 0, 1, 3);
    grid->addWidget(gbPrice, 6, 0, 1, 3);
    grid->setRowStretch(7, 1);

    memComment = wcedlg::AddCommentPage(pcPages, tsComment);
    History = wcedlg::AddHistoryPage(pcPages);

    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pcPages, 1);
    main->addLayout(bottom);

    // A failed check leaves the window open and D untouched; values are stored only after the last
    // check has passed.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (!Validate())
            return;
        StoreValues();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbLevel, &QComboBox::currentIndexChanged, this, [this] { LevelTypeRule(); });
    // clicked is emitted for the user's action only, not for setChecked, so fill has to call the
    // rules itself. The level's and the codebook name's signals do fire on changes made by code.
    connect(rbWorking, &QRadioButton::clicked, this, [this] { LevelTypeRule(); });
    connect(rbCapital, &QRadioButton::clicked, this, [this] { LevelTypeRule(); });
    connect(cbLinkage, &QCheckBox::clicked, this, [this] { LinkageRule(); });
    connect(edNameCodebook, &QLineEdit::textChanged, this, [this] { LinkageRule(); });
    connect(cbPriceBySlope, &QCheckBox::clicked, this, [this] { SlopeRule(); });
}

TWCEPriceDlg::~TWCEPriceDlg() = default;

bool TWCEPriceDlg::Execute(TWCEPriceRec& Rec, TWCEMaskActionType aAction)
{
    return ExecuteWith<TWCEPriceDlg>(
        [&](TWCEPriceDlg& Form) {
            // D is a copy, so editing does not touch Rec until the second function assigns it
            // back.
            Form.D = Rec;
            Form.FAction = aAction;
        },
        [&](TWCEPriceDlg& Form) { Rec = Form.D; });
}

bool TWCEPriceDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

bool TWCEPriceDlg::ExecuteResult(int ModalResult)
{
    // Showing gives false however the window is closed, so a caller cannot take it for a confirmed
    // edit.
    return FAction != wcematShow && TxForm::ExecuteResult(ModalResult);
}

IWCEPriceFilePtr TWCEPriceDlg::db()
{
    // Opened at the first need, which is the duplicate test in Validate; merely showing a price
    // never opens it. After a failure DB stays null and the next call tries again.
    if (!DB) {
        TIdaError error;
        DB = TWCEPriceFile::Open(IdaTableChecks(), error);
    }
    return DB;
}

void TWCEPriceDlg::BeforeExecute()
{
    TxForm::BeforeExecute();
    fill();
}

void TWCEPriceDlg::fill()
{
    pcPages->setCurrentWidget(tsMain);
    const bool show = FAction == wcematShow;
    const bool create = FAction == wcematCreate;
    // When no level in the configuration allows prices by slope, the box and the slope fields are
    // hidden and the box is left unticked, whatever the record says.
    const bool slopes = WCEConfig().SlopeLevels.any();
    cbPriceBySlope->setVisible(slopes);
    if (!slopes)
        Prices->HideSlopes();
    // A type other than capital is shown as working. The buttons are set before ShowIdPrice, since
    // a level change made there already runs LevelTypeRule, which reads them.
    rbWorking->setChecked(D.WCEType != WCETypeCapital);
    rbCapital->setChecked(D.WCEType == WCETypeCapital);
    cbPriceBySlope->setChecked(slopes && D.SpecifPrice.PriceBySlope);
    Operation->ShowIdPrice(D.IdPrice, D.WCEType);
    LevelTypeRule();
    Prices->SetValues(D.SpecifPrice.Price);
    History.Fill(D.History);
    memComment->setPlainText(D.Comment);
    gbFirma->ShowFirm(D.IdPrice.Firm);
    // Runs after SetValues so that slope prices stored in a record without the slope flag are
    // cleared on screen as well.
    SlopeRule();
    // The type can be chosen only for a new price; an edited one keeps its type.
    rbWorking->setEnabled(create);
    rbCapital->setEnabled(create);
    gbFirma->SetReadOnly(show);
    // Comes last, because the rules above may enable controls that showing must keep closed.
    if (show) {
        wcedlg::SetReadOnly({cbLevel, cisOperation, cbLinkage, edNameCodebook, cisValue, edPriceUM1, edPriceUM2,
                             edPriceUM3, cbPriceBySlope, memComment});
        wcedlg::ShowModeButtons(OKBtn, CancelBtn);
    }
}

uint16_t TWCEPriceDlg::SelectedLevel() const
{
    return Operation->SelectedLevel();
}

uint8_t TWCEPriceDlg::SelectedType() const
{
    return rbCapital->isChecked() ? WCETypeCapital : WCETypeWorking;
}

void TWCEPriceDlg::LevelTypeRule()
{
    Operation->LevelRule(SelectedType());
    // Index 0 or less means that no level is chosen. For a capital price with a level the slope
    // choice is withdrawn, and SlopeRule is called by hand because setChecked does not emit
    // clicked.
    if (cbLevel->currentIndex() <= 0 || SelectedType() == WCETypeWorking)
        return;
    cbPriceBySlope->setChecked(false);
    cbPriceBySlope->setEnabled(false);
    SlopeRule();
}

void TWCEPriceDlg::LinkageRule()
{
    Operation->LinkageRule();
}

void TWCEPriceDlg::SlopeRule()
{
    const bool on = cbPriceBySlope->isChecked();
    Prices->SetEnabledSlopes(on);
    if (on)
        return;
    // The values are really dropped: 120, 130, 150 becomes 120, 0, 0, and ticking the box again
    // does not bring them back.
    edPriceUM2->SetValue(0.0);
    edPriceUM3->SetValue(0.0);
}

TWCE_IdPriceRec TWCEPriceDlg::IdPriceShown() const
{
    return Operation->IdPrice(gbFirma->Firm());
}

bool TWCEPriceDlg::refuse(QWidget* Field, const QString& Text)
{
    MessageWarningFmt(QStringLiteral("%s"), {Text});
    // The page is switched first, since a field on a hidden page cannot take the focus. The
    // constant false lets each check return this call directly.
    pcPages->setCurrentWidget(tsMain);
    Field->setFocus();
    return false;
}

bool TWCEPriceDlg::Validate()
{
    if (!gbFirma->Found())
        return refuse(gbFirma->cbIdentFirmy, QStringLiteral("Není vybrána firma!"));
    if (Prices->Values()[0] == 0)
        return refuse(edPriceUM1, QStringLiteral("Není zadána cena za MJ!"));
    if (cbLevel->currentIndex() <= 0)
        return refuse(cbLevel, QStringLiteral("Není určena vrstva !"));
    if (cisOperation->Code() == 0)
        return refuse(cisOperation, QStringLiteral("Není určená operace !"));
    // The level is read only after the test above has made sure that one is chosen; the codebook
    // and slope checks depend on it.
    const uint16_t level = SelectedLevel();
    if (cbLinkage->isChecked()) {
        const QString name = edNameCodebook->text().trimmed();
        if (name.isEmpty())
            return refuse(edNameCodebook, QStringLiteral("Není zadáno jméno číselníku !"));
        if (!IsLinkageCodebook(level, name))
            return refuse(edNameCodebook, QStringLiteral("Zadané jméno číselníku není určené pro tuto vrstvu !"));
    }
    if (cbPriceBySlope->isChecked() && !WCELevelInSet(WCEConfig().SlopeLevels, level))
        return refuse(cbLevel, QStringLiteral("Pro zadanou vrstvu není přípustná odlišná cena dle svažitostí !"));
    const TWCE_IdPriceRec id = IdPriceShown();
    // D still holds the original values here, as StoreValues has not run. An edit with an
    // unchanged key skips the duplicate test, which would otherwise find the record itself.
    const bool changed = SelectedType() != D.WCEType || !(id == D.IdPrice);
    if (FAction == wcematCreate || (FAction == wcematEdit && changed)) {
        const IWCEPriceFilePtr file = db();
        if (file && file->ExistIdPrice(SelectedType(), id))
            return refuse(cisOperation, QStringLiteral("Cenový záznam pro tuto operaci již existuje!"));
    }
    return true;
}

void TWCEPriceDlg::StoreValues()
{
    D.WCEType = SelectedType();
    D.IdPrice = IdPriceShown();
    // isHidden is used because isVisible would also be false when OK is pressed with another page
    // in front, and the slope flag would be lost.
    D.SpecifPrice.PriceBySlope = !cbPriceBySlope->isHidden() && cbPriceBySlope->isChecked();
    D.SpecifPrice.Price = Prices->Values();
    // Keeps the record consistent: without the flag only the basic price is stored.
    if (!D.SpecifPrice.PriceBySlope)
        D.SpecifPrice.Price[1] = D.SpecifPrice.Price[2] = 0.0;
    D.Comment = memComment->toPlainText();
    // Done only on the way through OK, so a cancelled edit leaves the history alone.
    wcedlg::StampConfirmed(D.History);
}
