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

namespace {

const QString NoLevel = QStringLiteral("nezadáno");
constexpr int ShrunkPriceGroup = 50;

TcrNumericEdit* PriceEdit(const char* Name, QWidget* Parent)
{
    auto* e = new TcrNumericEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetNumberType(ntFloat);
    e->SetDecimal(2);
    return e;
}

double PriceOf(TcrNumericEdit* Edit)
{
    return Edit->IsValid() ? Edit->AsDouble() : 0.0;
}

} // namespace

TWCEPriceDlg::TWCEPriceDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("WCEPriceDlg"));
    setWindowTitle(QStringLiteral("Záznam ceny pro provozní a kapitálové události"));
    FormStorage.Section = objectName();
    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));

    tsMain = new QWidget;
    tsMain->setObjectName(QStringLiteral("tsMain"));
    pcPages->addTab(tsMain, QStringLiteral("Hlavní"));
    auto* grid = new QGridLayout(tsMain);
    cbLevel = new TcrComboBox(tsMain);
    cbLevel->setObjectName(QStringLiteral("cbLevel"));
    cbLevel->setEditable(false);
    AddLabel(grid, QStringLiteral("Vrstva :"), 0, 0, cbLevel);
    grid->addWidget(cbLevel, 0, 1, 1, 2);
    rbWorking = new TcrRadioButton(QStringLiteral("Provozní událost"), tsMain);
    rbWorking->setObjectName(QStringLiteral("rbWorking"));
    rbWorking->setChecked(true);
    rbCapital = new TcrRadioButton(QStringLiteral("Kapitálová událost"), tsMain);
    rbCapital->setObjectName(QStringLiteral("rbCapital"));
    grid->addWidget(rbWorking, 1, 1);
    grid->addWidget(rbCapital, 1, 2);
    cisOperation = new TcrCodeBook(tsMain);
    cisOperation->setObjectName(QStringLiteral("cisOperation"));
    lbOperation = AddLabel(grid, QStringLiteral("Operace : "), 2, 0, cisOperation);
    grid->addWidget(cisOperation, 2, 1, 1, 2);
    gbFirma = new wcedlg::TFirmGroup(tsMain);
    grid->addWidget(gbFirma, 3, 0, 1, 3);
    cbLinkage = new TcrCheckBox(QStringLiteral("Vazba na číselník"), tsMain);
    cbLinkage->setObjectName(QStringLiteral("cbLinkage"));
    grid->addWidget(cbLinkage, 4, 0, 1, 3);
    gbCodebook = new QGroupBox(tsMain);
    gbCodebook->setObjectName(QStringLiteral("gbCodebook"));
    auto* books = new QGridLayout(gbCodebook);
    edNameCodebook = new TcrEdit(gbCodebook);
    edNameCodebook->setObjectName(QStringLiteral("edNameCodebook"));
    edNameCodebook->SetMaxLength(50);
    cisValue = new TcrCodeBook(gbCodebook);
    cisValue->setObjectName(QStringLiteral("cisValue"));
    AddLabel(books, QStringLiteral("Jméno číselníku : "), 0, 0, edNameCodebook);
    books->addWidget(edNameCodebook, 0, 1);
    AddLabel(books, QStringLiteral("Hodnota číselníku :"), 1, 0, cisValue);
    books->addWidget(cisValue, 1, 1);
    grid->addWidget(gbCodebook, 5, 0, 1, 3);
    gbPrice = new QGroupBox(QStringLiteral(" Cena za MJ [Kč] "), tsMain);
    gbPrice->setObjectName(QStringLiteral("gbPrice"));
    auto* prices = new QGridLayout(gbPrice);
    edPriceUM1 = PriceEdit("edPriceUM1", gbPrice);
    edPriceUM2 = PriceEdit("edPriceUM2", gbPrice);
    edPriceUM3 = PriceEdit("edPriceUM3", gbPrice);
    lbPriceUM1 = AddLabel(prices, QStringLiteral("0 - 1:5"), 0, 0, edPriceUM1);
    prices->addWidget(edPriceUM1, 1, 0);
    lbPriceUM2 = AddLabel(prices, QStringLiteral("1:5 - 1:2"), 0, 1, edPriceUM2);
    prices->addWidget(edPriceUM2, 1, 1);
    lbPriceUM3 = AddLabel(prices, QStringLiteral("1:2 - 1:1"), 0, 2, edPriceUM3);
    prices->addWidget(edPriceUM3, 1, 2);
    cbPriceBySlope = new TcrCheckBox(QStringLiteral("Odlišná cena dle svažitostí "), gbPrice);
    cbPriceBySlope->setObjectName(QStringLiteral("cbPriceBySlope"));
    prices->addWidget(cbPriceBySlope, 2, 0, 1, 3);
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

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (!Validate())
            return;
        StoreValues();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbLevel, &QComboBox::currentIndexChanged, this, [this] { LevelTypeRule(); });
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
    return FAction != wcematShow && TxForm::ExecuteResult(ModalResult);
}

IWCEPriceFilePtr TWCEPriceDlg::db()
{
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
    const tWCE_Levels& levels = WCEConfig().Levels;
    {
        const QSignalBlocker block(cbLevel);
        cbLevel->clear();
        cbLevel->addItem(NoLevel);
        int current = 0;
        for (int i = 0; i < levels.size(); ++i) {
            cbLevel->addItem(levels[i].Name);
            if (levels[i].Number == D.IdPrice.Level)
                current = i + 1;
        }
        cbLevel->setCurrentIndex(current);
    }
    const bool show = FAction == wcematShow;
    const bool create = FAction == wcematCreate;
    const bool slopes = WCEConfig().SlopeLevels.any();
    cbPriceBySlope->setVisible(slopes);
    for (QWidget* w : QList<QWidget*>{lbPriceUM2, lbPriceUM3, edPriceUM2, edPriceUM3})
        w->setVisible(slopes);
    if (!slopes)
        gbPrice->setFixedHeight(ShrunkPriceGroup);
    rbWorking->setChecked(D.WCEType != WCETypeCapital);
    rbCapital->setChecked(D.WCEType == WCETypeCapital);
    cbPriceBySlope->setChecked(slopes && D.SpecifPrice.PriceBySlope);
    cisOperation->SetCode(D.IdPrice.Operation);
    LevelTypeRule();
    cbLinkage->setChecked(D.IdPrice.Linkage);
    {
        const QSignalBlocker block(edNameCodebook);
        edNameCodebook->setText(D.IdPrice.NameCodebook);
    }
    LinkageRule();
    cisValue->SetCode(D.IdPrice.Value);
    edPriceUM1->SetValue(D.SpecifPrice.Price[0]);
    edPriceUM2->SetValue(D.SpecifPrice.Price[1]);
    edPriceUM3->SetValue(D.SpecifPrice.Price[2]);
    History.Fill(D.History);
    memComment->setPlainText(D.Comment);
    gbFirma->ShowFirm(D.IdPrice.Firm);
    SlopeRule();
    rbWorking->setEnabled(create);
    rbCapital->setEnabled(create);
    gbFirma->SetReadOnly(show);
    if (show) {
        wcedlg::SetReadOnly({cbLevel, cisOperation, cbLinkage, edNameCodebook, cisValue, edPriceUM1, edPriceUM2,
                             edPriceUM3, cbPriceBySlope, memComment});
        wcedlg::ShowModeButtons(OKBtn, CancelBtn);
    }
}

uint16_t TWCEPriceDlg::SelectedLevel() const
{
    const int index = cbLevel->currentIndex();
    const tWCE_Levels& levels = WCEConfig().Levels;
    return index >= 1 && index <= levels.size() ? levels[index - 1].Number : 0;
}

uint8_t TWCEPriceDlg::SelectedType() const
{
    return rbCapital->isChecked() ? WCETypeCapital : WCETypeWorking;
}

void TWCEPriceDlg::LevelTypeRule()
{
    const int64_t operation = cisOperation->Code();
    if (cbLevel->currentIndex() <= 0) {
        cbLinkage->setVisible(false);
        gbCodebook->setVisible(false);
        cisOperation->setVisible(false);
        lbOperation->setVisible(false);
        cisOperation->SetCodeBookName(QString());
        cisOperation->setEnabled(false);
        edNameCodebook->setToolTip(QString());
        return;
    }
    const uint16_t level = SelectedLevel();
    QString hint;
    LinkageCodebooksHint(level, hint);
    edNameCodebook->setToolTip(hint);
    cisOperation->setVisible(true);
    lbOperation->setVisible(true);
    cisOperation->setEnabled(true);
    cisOperation->SetCodeBookName(WCEOperationCodeBook(SelectedType(), level));
    cisOperation->SetCode(operation);
    const bool working = SelectedType() == WCETypeWorking;
    cbLinkage->setVisible(working);
    gbCodebook->setVisible(working);
    if (working) {
        cbLinkage->setEnabled(true);
        return;
    }
    cbLinkage->setChecked(false);
    cbPriceBySlope->setChecked(false);
    cbPriceBySlope->setEnabled(false);
    LinkageRule();
    SlopeRule();
}

void TWCEPriceDlg::LinkageRule()
{
    if (!cbLinkage->isChecked()) {
        {
            const QSignalBlocker block(edNameCodebook);
            edNameCodebook->clear();
        }
        edNameCodebook->setEnabled(false);
        cisValue->SetCodeBookName(QString());
        cisValue->setEnabled(false);
        return;
    }
    edNameCodebook->setEnabled(true);
    const QString name = edNameCodebook->text().trimmed();
    cisValue->SetCodeBookName(name);
    cisValue->setEnabled(!name.isEmpty());
}

void TWCEPriceDlg::SlopeRule()
{
    const bool on = cbPriceBySlope->isChecked();
    for (QWidget* w : QList<QWidget*>{edPriceUM2, edPriceUM3, lbPriceUM1, lbPriceUM2, lbPriceUM3})
        w->setEnabled(on);
    if (on)
        return;
    edPriceUM2->SetValue(0.0);
    edPriceUM3->SetValue(0.0);
}

TWCE_IdPriceRec TWCEPriceDlg::IdPriceShown() const
{
    TWCE_IdPriceRec id;
    id.Firm = gbFirma->Firm();
    id.Level = SelectedLevel();
    id.Operation = int32_t(cisOperation->Code());
    id.Linkage = cbLinkage->isChecked();
    id.NameCodebook = id.Linkage ? edNameCodebook->text().trimmed() : QString();
    id.Value = id.Linkage ? int32_t(cisValue->Code()) : 0;
    return id;
}

bool TWCEPriceDlg::refuse(QWidget* Field, const QString& Text)
{
    MessageWarningFmt(QStringLiteral("%s"), {Text});
    pcPages->setCurrentWidget(tsMain);
    Field->setFocus();
    return false;
}

bool TWCEPriceDlg::Validate()
{
    if (!gbFirma->Found())
        return refuse(gbFirma->cbIdentFirmy, QStringLiteral("Není vybrána firma!"));
    if (PriceOf(edPriceUM1) == 0)
        return refuse(edPriceUM1, QStringLiteral("Není zadána cena za MJ!"));
    if (cbLevel->currentIndex() <= 0)
        return refuse(cbLevel, QStringLiteral("Není určena vrstva !"));
    if (cisOperation->Code() == 0)
        return refuse(cisOperation, QStringLiteral("Není určená operace !"));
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
    D.SpecifPrice.PriceBySlope = cbPriceBySlope->isVisible() && cbPriceBySlope->isChecked();
    D.SpecifPrice.Price = {PriceOf(edPriceUM1), D.SpecifPrice.PriceBySlope ? PriceOf(edPriceUM2) : 0.0,
                           D.SpecifPrice.PriceBySlope ? PriceOf(edPriceUM3) : 0.0};
    D.Comment = memComment->toPlainText();
    wcedlg::StampConfirmed(D.History);
}
