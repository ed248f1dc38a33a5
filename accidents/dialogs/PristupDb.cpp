#include "accidents/dialogs/PristupDb.h"

#include "accidents/app/KarbolinexActions.h"
#include "accidents/data/OutsideDb.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The height of the name row's panel when it has nothing to show.
constexpr int cEmptyNamePanel = 10;

QLineEdit* Edit(QWidget* Parent, const char* Name)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    return e;
}

QLabel* Label(QWidget* Parent, const char* Name, const QString& Text, QWidget* Buddy)
{
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(QString::fromLatin1(Name));
    l->setBuddy(Buddy);
    return l;
}

QString WithoutLineBreaks(QString S)
{
    S.remove(QLatin1Char('\r'));
    S.remove(QLatin1Char('\n'));
    return S;
}

} // namespace

TfrmPristupDb::TfrmPristupDb(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmPristupDb"));
    setWindowTitle(QStringLiteral("Přístup k databázi darad"));
    auto* layout = new QVBoxLayout(this);

    pnlParams = new QGroupBox(QStringLiteral("Parametry spojení"), this);
    pnlParams->setObjectName(QStringLiteral("pnlParams"));
    auto* params = new QVBoxLayout(pnlParams);

    pnlName = new QWidget(pnlParams);
    pnlName->setObjectName(QStringLiteral("pnlName"));
    auto* nameRow = new QHBoxLayout(pnlName);
    nameRow->setContentsMargins(0, 0, 0, 0);
    cmbNames = new QComboBox(pnlName);
    cmbNames->setObjectName(QStringLiteral("cmbNames"));
    cmbNames->setEditable(true);
    cmbNames->setInsertPolicy(QComboBox::NoInsert);
    lblName = Label(pnlName, "lblName", QStringLiteral("Název spojení"), cmbNames);
    sbtSave = new QToolButton(pnlName);
    sbtSave->setObjectName(QStringLiteral("sbtSave"));
    sbtSave->setToolTip(QStringLiteral("Uložit spojení"));
    sbtSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    sbtDelete = new QToolButton(pnlName);
    sbtDelete->setObjectName(QStringLiteral("sbtDelete"));
    sbtDelete->setToolTip(QStringLiteral("Smazat uložené spojení"));
    sbtDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    nameRow->addWidget(lblName);
    nameRow->addWidget(cmbNames, 1);
    nameRow->addWidget(sbtSave);
    nameRow->addWidget(sbtDelete);
    params->addWidget(pnlName);

    auto* grid = new QGridLayout();
    edtServer = Edit(pnlParams, "edtServer");
    Label2 = Label(pnlParams, "Label2", QStringLiteral("Server : "), edtServer);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(edtServer, 0, 1, 1, 2);
    edtConStr = new QPlainTextEdit(pnlParams);
    edtConStr->setObjectName(QStringLiteral("edtConStr"));
    edtConStr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtConStr->setFixedHeight(70);
    Label3 = new QLabel(QStringLiteral("Řetězec spojení :"), pnlParams);
    Label3->setObjectName(QStringLiteral("Label3"));
    cmbConnStr = new QComboBox(pnlParams);
    cmbConnStr->setObjectName(QStringLiteral("cmbConnStr"));
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(cmbConnStr, 1, 1, 1, 2);
    grid->addWidget(edtConStr, 2, 0, 1, 3);
    edtDb = Edit(pnlParams, "edtDb");
    Label4 = Label(pnlParams, "Label4", QStringLiteral("Databáze :"), edtDb);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(edtDb, 3, 1, 1, 2);
    edtUser = Edit(pnlParams, "edtUser");
    Label5 = Label(pnlParams, "Label5", QStringLiteral("Uživatel : "), edtUser);
    grid->addWidget(Label5, 4, 0);
    grid->addWidget(edtUser, 4, 1, 1, 2);
    edtPass = Edit(pnlParams, "edtPass");
    edtPass->setEchoMode(QLineEdit::Password);
    Label6 = Label(pnlParams, "Label6", QStringLiteral("Heslo :"), edtPass);
    grid->addWidget(Label6, 5, 0);
    grid->addWidget(edtPass, 5, 1, 1, 2);
    edtTable = new QComboBox(pnlParams);
    edtTable->setObjectName(QStringLiteral("edtTable"));
    edtTable->setEditable(true);
    edtTable->setInsertPolicy(QComboBox::NoInsert);
    Label1 = Label(pnlParams, "Label1", QStringLiteral("Tabulka :"), edtTable);
    sbtTest = new QPushButton(QStringLiteral("Test spojení"), pnlParams);
    sbtTest->setObjectName(QStringLiteral("sbtTest"));
    grid->addWidget(Label1, 6, 0);
    grid->addWidget(edtTable, 6, 1);
    grid->addWidget(sbtTest, 6, 2);
    params->addLayout(grid);
    layout->addWidget(pnlParams);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbtSave, &QToolButton::clicked, this, [this] { sbtSaveClick(); });
    connect(sbtDelete, &QToolButton::clicked, this, [this] { sbtDeleteClick(); });
    connect(sbtTest, &QPushButton::clicked, this, [this] { sbtTestClick(); });
    connect(cmbConnStr, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            cmbConnStrChange();
    });
    // Only a change of the name shows a stored connection again; a change
    // of the table field keeps what the user typed.
    connect(cmbNames, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            cmbNamesChange();
    });
}

TfrmPristupDb::~TfrmPristupDb() = default;

bool TfrmPristupDb::Execute(TConnectionRecs& DbConnects, QString& ActiveCon)
{
    return ExecuteWith<TfrmPristupDb>(
        [&](TfrmPristupDb& F) {
            F.FDbConnects = DbConnects;
            F.FActiveCon = ActiveCon;
        },
        [&](TfrmPristupDb& F) {
            DbConnects = F.FDbConnects;
            ActiveCon = F.FActiveCon;
        });
}

bool TfrmPristupDb::DoExecute()
{
    BeforeExecute();
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TfrmPristupDb::FillSamples()
{
    const bool filling = std::exchange(FFilling, true);
    cmbConnStr->clear();
    for (int i = 0; i < ConnStrSampleCount(); ++i)
        cmbConnStr->addItem(ConnStrSampleName(i));
    cmbConnStr->setCurrentIndex(-1);
    FFilling = filling;
}

void TfrmPristupDb::FillNames()
{
    const bool filling = std::exchange(FFilling, true);
    cmbNames->clear();
    for (const TConnectionRec& c : FDbConnects)
        cmbNames->addItem(c.Name);
    cmbNames->setCurrentIndex(-1);
    FFilling = filling;
}

void TfrmPristupDb::BeforeExecute()
{
    FillSamples();
    FillNames();
    ShowConnection(FActiveCon);
    sbtDelete->setEnabled(!FDbConnects.isEmpty());
}

void TfrmPristupDb::ShowConnection(const QString& Name)
{
    const bool filling = std::exchange(FFilling, true);
    const int i = IndexOfConnectionName(Name, FDbConnects);
    if (i < 0) {
        cmbConnStr->setCurrentIndex(0);
        cmbNames->setCurrentIndex(-1);
        cmbNames->setEditText(QString());
        edtConStr->setPlainText(ConnStrSample(0));
        for (QLineEdit* e : {edtServer, edtUser, edtPass, edtDb})
            e->clear();
        edtTable->setEditText(QString());
    } else {
        const TConnectionRec& c = FDbConnects[i];
        cmbConnStr->setCurrentIndex(-1);
        cmbNames->setCurrentIndex(i);
        edtServer->setText(c.Host);
        edtConStr->setPlainText(c.ConStr);
        edtUser->setText(c.User);
        edtPass->setText(c.Pass);
        edtDb->setText(c.Db);
        edtTable->setEditText(c.Table);
    }
    FFilling = filling;
}

void TfrmPristupDb::cmbConnStrChange()
{
    edtConStr->setPlainText(ConnStrSample(cmbConnStr->currentIndex()));
}

void TfrmPristupDb::cmbNamesChange()
{
    const int i = cmbNames->currentIndex();
    if (i < 0)
        return;
    const QString name = cmbNames->itemText(i);
    if (IndexOfConnectionName(name, FDbConnects) < 0)
        return;
    FActiveCon = name;
    ShowConnection(name);
}

QString TfrmPristupDb::TypedConStr() const
{
    return WithoutLineBreaks(edtConStr->toPlainText());
}

TConnectionRec TfrmPristupDb::Edited(const QString& Name) const
{
    return TConnectionRec::Create(Name, TypedConStr(), edtDb->text(), edtTable->currentText(), edtServer->text(),
                                  edtUser->text(), edtPass->text());
}

bool TfrmPristupDb::SaveConnection(bool Ask)
{
    const QString name = cmbNames->currentText();
    if (edtConStr->toPlainText().isEmpty() || name.isEmpty()) {
        MessageWarning(QStringLiteral("Nezadán název spojení nebo řetězec spojení !"));
        return false;
    }
    int i = IndexOfConnectionName(name, FDbConnects);
    if (i >= 0 && Ask &&
        !MessageQuestion(QStringLiteral("Parametry spojení s tímto jménem již existují.<br>Mají se přepsat ?")))
        return false;
    bool refill = false;
    if (i < 0) {
        i = IndexOfConnection(Edited(name), FDbConnects);
        // A stored connection of the same parameters takes the new name.
        refill = i >= 0;
        if (i < 0) {
            FDbConnects.append(TConnectionRec());
            i = int(FDbConnects.size()) - 1;
        }
    }
    FActiveCon = name;
    FDbConnects[i] = Edited(name);
    // The list shows the stored names, the new or renamed one chosen.
    const bool filling = std::exchange(FFilling, true);
    if (refill || cmbNames->count() != FDbConnects.size())
        FillNames();
    cmbNames->setCurrentIndex(i);
    FFilling = filling;
    sbtDelete->setEnabled(true);
    return true;
}

void TfrmPristupDb::sbtDeleteClick()
{
    if (!MessageQuestion(QStringLiteral("Vymazat parametry spojení ?")))
        return;
    DeleteConnection(cmbNames->currentText(), FDbConnects);
    FillNames();
    if (FDbConnects.isEmpty()) {
        FActiveCon.clear();
        sbtDelete->setEnabled(false);
    } else {
        FActiveCon = FDbConnects.first().Name;
    }
    ShowConnection(FActiveCon);
}

bool TfrmPristupDb::NothingTyped() const
{
    const QString s = edtConStr->toPlainText();
    if (s.isEmpty())
        return true;
    bool sample = false;
    for (int i = 0; i < ConnStrSampleCount(); ++i)
        sample = sample || s == ConnStrSample(i);
    return sample && edtServer->text().isEmpty() && edtUser->text().isEmpty() && edtPass->text().isEmpty() &&
           edtDb->text().isEmpty() && edtTable->currentText().isEmpty();
}

void TfrmPristupDb::OKBtnClick()
{
    // Without a stored connection, a form left as it opened (a sample shown,
    // nothing filled in) has nothing to store.
    if (FDbConnects.isEmpty() && (cmbNames->isHidden() || cmbNames->currentText().isEmpty()) && NothingTyped()) {
        accept();
        return;
    }
    if (SaveConnection(false))
        accept();
}

void TfrmPristupDb::sbtTestClick()
{
    if (edtConStr->toPlainText().isEmpty()) {
        MessageWarning(QStringLiteral("Řetězec spojení není zadán !"));
        return;
    }
    const QString prepared = BuildConnectionString(Edited(QString()));
    TOutsideDb db;
    bool opened = false;
    {
        TScreenCursorScope wait(crSQLWait);
        opened = db.Open(prepared, {edtPass->text()});
    }
    if (!opened) {
        MessageErrorFmt(QStringLiteral("Chyba spojení s DB serverem !<br>(%s)"), {db.LastError()});
        return;
    }
    MessageInfo(QStringLiteral("Úspěšné spojení s DB serverem."));
    const QString remembered = edtTable->currentText();
    const QStringList tables = db.Tables();
    edtTable->clear();
    edtTable->addItems(tables);
    edtTable->setCurrentIndex(-1);
    bool known = false;
    for (const QString& t : tables)
        known = known || AnsiSameText(t, remembered);
    edtTable->setEditText(known ? remembered : QString());
    db.Close();
}

TfrmProtDb::TfrmProtDb(QWidget* Owner) : TfrmPristupDb(Owner)
{
    setObjectName(QStringLiteral("frmProtDb"));
    setWindowTitle(QStringLiteral("Přístup k protokolům darad"));
    // One connection without a name: the name row goes and leaves a strip.
    for (QWidget* w : std::initializer_list<QWidget*>{lblName, cmbNames, sbtSave, sbtDelete})
        w->hide();
    pnlName->setFixedHeight(cEmptyNamePanel);
}

bool TfrmProtDb::Execute(TConnectionRec& ProtCon)
{
    return ExecuteWith<TfrmProtDb>([&](TfrmProtDb& F) { F.FProtCon = ProtCon; },
                                   [&](TfrmProtDb& F) { ProtCon = F.FProtCon; });
}

void TfrmProtDb::BeforeExecute()
{
    FillSamples();
    const bool filling = std::exchange(FFilling, true);
    edtServer->setText(FProtCon.Host);
    edtConStr->setPlainText(FProtCon.ConStr);
    edtUser->setText(FProtCon.User);
    edtPass->setText(FProtCon.Pass);
    edtDb->setText(FProtCon.Db);
    edtTable->setEditText(FProtCon.Table);
    if (FProtCon.ConStr.isEmpty()) {
        cmbConnStr->setCurrentIndex(0);
        edtConStr->setPlainText(ConnStrSample(0));
    }
    FFilling = filling;
}

bool TfrmProtDb::SaveConnection(bool Ask)
{
    (void)Ask;
    if (edtConStr->toPlainText().isEmpty()) {
        MessageWarning(QStringLiteral("Nezadán řetězec spojení !"));
        return false;
    }
    FProtCon = Edited(cmbNames->currentText());
    return true;
}

void TfrmPristupDb::Register()
{
    namespace p = karbolinex_params;
    RegisterClassCreator(QStringLiteral("TfrmPristupDb"), [](QVariantMap& Params) {
        TConnectionRecs connects = Params.value(p::DbConnects).value<TConnectionRecs>();
        QString active = Params.value(p::ActiveCon).toString();
        if (!Execute(connects, active))
            return false;
        Params.insert(p::DbConnects, QVariant::fromValue(connects));
        Params.insert(p::ActiveCon, active);
        return true;
    });
    RegisterClassCreator(QStringLiteral("TfrmProtDb"), [](QVariantMap& Params) {
        TConnectionRec con = Params.value(p::ProtocolCon).value<TConnectionRec>();
        if (!TfrmProtDb::Execute(con))
            return false;
        Params.insert(p::ProtocolCon, QVariant::fromValue(con));
        return true;
    });
}
