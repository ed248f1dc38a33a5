#include "accidents/dialogs/PopisDarad.h"

#include "accidents/data/DaradDbFile.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/dialogs/DialogParts.h"
#include "accidents/dialogs/MaskDlg.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfObject.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The collision places are the records of level 11.
constexpr uint16_t cMsLevel = 11;

IGrfAppInterfacePtr App()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    return layer ? layer->GetApp() : nullptr;
}

// The level's database: the work one (the description dialog) or the
// active one (the browser).
std::shared_ptr<IDaradDbFile> MsDb(bool Active, bool CanCreate)
{
    const IGrfAppInterfacePtr app = App();
    if (!app)
        return nullptr;
    return std::dynamic_pointer_cast<IDaradDbFile>(Active ? app->PrimaryActiveDatabase(cMsLevel, CanCreate, false)
                                                          : app->PrimaryWorkDatabase(cMsLevel, CanCreate, true));
}

QPlainTextEdit* ReadOnlyMemo(QWidget* Parent, const char* Name)
{
    auto* m = new QPlainTextEdit(Parent);
    m->setObjectName(QString::fromLatin1(Name));
    m->setReadOnly(true);
    return m;
}

QGroupBox* GroupBox(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* g = new QGroupBox(Caption, Parent);
    g->setObjectName(QString::fromLatin1(Name));
    return g;
}

} // namespace

QString ProtocolDateText(TDateTime Value)
{
    return Value > 0 ? FormatDateTime(QStringLiteral("dd.mm.yyyy   hh:nn"), Value) : QString();
}

// ---------------------------------------------------------------- one description

TfrmPopNeh::TfrmPopNeh(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmPopNeh"));
    setWindowTitle(QStringLiteral("Popis nehody RZV"));
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl, 1);

    MainSth = new QWidget(PageControl);
    MainSth->setObjectName(QStringLiteral("MainSth"));
    PageControl->addTab(MainSth, QStringLiteral("Místo, škoda"));
    auto* main = new QVBoxLayout(MainSth);
    auto* pnlId = new QWidget(MainSth);
    pnlId->setObjectName(QStringLiteral("pnlId"));
    auto* id = new QFormLayout(pnlId);
    edtIdNeh = NewReadOnlyEdit(pnlId, "edtIdNeh");
    id->addRow(QStringLiteral("Číslo jednací :"), edtIdNeh);
    edtDatum = NewReadOnlyEdit(pnlId, "edtDatum");
    id->addRow(QStringLiteral("Datum a čas nehody :"), edtDatum);
    main->addWidget(pnlId);
    QGroupBox* pnlMisto = GroupBox(MainSth, "pnlMisto", QStringLiteral("Místo nehody"));
    memMisto = ReadOnlyMemo(pnlMisto, "memMisto");
    (new QVBoxLayout(pnlMisto))->addWidget(memMisto);
    main->addWidget(pnlMisto);
    QGroupBox* crPanel1 = GroupBox(MainSth, "crPanel1", QStringLiteral("Škoda na majetku"));
    auto* skoda = new QFormLayout(crPanel1);
    memPopis = ReadOnlyMemo(crPanel1, "memPopis");
    skoda->addRow(QStringLiteral("Popis :"), memPopis);
    memMaj = ReadOnlyMemo(crPanel1, "memMaj");
    skoda->addRow(QStringLiteral("Majitel :"), memMaj);
    main->addWidget(crPanel1);
    QGroupBox* crPanel2 = GroupBox(MainSth, "crPanel2", QStringLiteral("Vyřízení nehody"));
    memVyr = ReadOnlyMemo(crPanel2, "memVyr");
    (new QVBoxLayout(crPanel2))->addWidget(memVyr);
    main->addWidget(crPanel2);

    sbxVoz = new QWidget(PageControl);
    sbxVoz->setObjectName(QStringLiteral("sbxVoz"));
    PageControl->addTab(sbxVoz, QStringLiteral("Vozidlo, řidič"));
    auto* voz = new QVBoxLayout(sbxVoz);
    QGroupBox* pnlVoz = GroupBox(sbxVoz, "pnlVoz", QStringLiteral("Vozidlo"));
    auto* vozidlo = new QFormLayout(pnlVoz);
    memTyp = ReadOnlyMemo(pnlVoz, "memTyp");
    vozidlo->addRow(QStringLiteral("Typ :"), memTyp);
    edtReg = NewReadOnlyEdit(pnlVoz, "edtReg");
    vozidlo->addRow(QStringLiteral("Registrační značka ( SPZ ) :"), edtReg);
    voz->addWidget(pnlVoz);
    auto* pnlRid = new QWidget(sbxVoz);
    pnlRid->setObjectName(QStringLiteral("pnlRid"));
    auto* ridic = new QFormLayout(pnlRid);
    memRid = ReadOnlyMemo(pnlRid, "memRid");
    ridic->addRow(QStringLiteral("Řidič :"), memRid);
    memAdr = ReadOnlyMemo(pnlRid, "memAdr");
    ridic->addRow(QStringLiteral("Adresa\nřidiče :"), memAdr);
    memVla = ReadOnlyMemo(pnlRid, "memVla");
    ridic->addRow(QStringLiteral("Vlastník:"), memVla);
    edtVztah = NewReadOnlyEdit(pnlRid, "edtVztah");
    ridic->addRow(QStringLiteral("Vztah k vozidlu :"), edtVztah);
    voz->addWidget(pnlRid);

    MemoSht = new QWidget(PageControl);
    MemoSht->setObjectName(QStringLiteral("MemoSht"));
    PageControl->addTab(MemoSht, QStringLiteral("Popis"));
    CommentEdi = ReadOnlyMemo(MemoSht, "CommentEdi");
    (new QVBoxLayout(MemoSht))->addWidget(CommentEdi);

    auto* buttons = new QHBoxLayout();
    sbtMS = new QPushButton(QStringLiteral("Místo střetu"), this);
    sbtMS->setObjectName(QStringLiteral("sbtMS"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(sbtMS);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(sbtMS, &QPushButton::clicked, this, [this] { sbtMSClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPopNeh::~TfrmPopNeh() = default;

void TfrmPopNeh::Execute(const tNehodaPopisRec& Rec, bool CanCallDial)
{
    ExecuteWith<TfrmPopNeh>(
        [&](TfrmPopNeh& F) {
            F.sbtMS->setVisible(CanCallDial);
            F.FRec = Rec;
        },
        [](TfrmPopNeh&) {});
}

bool TfrmPopNeh::DoExecute()
{
    BeforeExecute();
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TfrmPopNeh::FormShow()
{
    FDbMS = MsDb(false, false);
    if (!sbtMS->isHidden())
        sbtMS->setEnabled(FDbMS && FDbMS->MistoStretuExists(FRec.IdNeh));
    PageControl->setCurrentIndex(0);
    edtIdNeh->setText(FRec.IdNeh);
    edtDatum->setText(ProtocolDateText(FRec.DatumNeh));
    memMisto->setPlainText(FRec.SpecMista);
    memPopis->setPlainText(FRec.Skoda);
    memMaj->setPlainText(FRec.Majitel);
    memVyr->setPlainText(FRec.Vyrizeno);
    memTyp->setPlainText(FRec.Vozidlo);
    edtReg->setText(FRec.SPZ);
    memRid->setPlainText(FRec.Podezrely);
    memAdr->setPlainText(FRec.AdresaRidic);
    memVla->setPlainText(FRec.Vlastnik);
    edtVztah->setText(FRec.VztahVoz);
    CommentEdi->setPlainText(FRec.Popis);
}

void TfrmPopNeh::sbtMSClick()
{
    const TMaskDlgPtr dialog = MaskDlgForLevel(cMsLevel);
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
    TNehodaRzvRec place;
    if (!dialog || !active || !FDbMS || !FDbMS->NajdiRecMistaStretu(FRec.IdNeh, place))
        return;
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(active->ObjectRead(place.Idt));
    if (!obj) {
        MessageError(QStringLiteral("Grafický objekt místa střetu nebyl nalezen !"));
        return;
    }
    dialog->SetDial(false);
    dialog->Execute(matShow, obj, TCarryRec());
}

// ---------------------------------------------------------------- the browser

TfrmBrwPopNeh::TfrmBrwPopNeh(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrwPopNeh"));
    Toolbar->addSeparator();
    InfoBtn = Toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), QStringLiteral("Formulář"));
    InfoBtn->setObjectName(QStringLiteral("InfoBtn"));
    InfoBtn->setToolTip(QStringLiteral("Zobrazit formulář"));
    Toolbar->addSeparator();
    ShowBtn = Toolbar->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("V mapě"));
    ShowBtn->setObjectName(QStringLiteral("ShowBtn"));
    ShowBtn->setToolTip(QStringLiteral("Ukázat nehodu v mapě"));
    ShowBtn->setEnabled(false);
    connect(InfoBtn, &QAction::triggered, this, [this] { InfoBtnClick(); });
    connect(ShowBtn, &QAction::triggered, this, [this] { ShowBtnClick(); });
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { InfoBtnClick(); });
    // The collision places without messages: a missing one disables the map
    // button silently.
    FDbMS = MsDb(true, true);
}

TfrmBrwPopNeh::~TfrmBrwPopNeh() = default;

void TfrmBrwPopNeh::Browse()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    if (!layer)
        return;
    TIdaError error;
    const INehodaPopisPtr table = TNehodaPopis::Open(DefaultIdaSession(), layer->ActiveDatabaseName(),
                                                     layer->ActiveTableName() + cPopRzvSuffix, true, error);
    if (!table) {
        MessageOpenTableError(layer->ActiveDatabaseName(), layer->ActiveTableName() + cPopRzvSuffix, error);
        return;
    }
    try {
        TfrmBrwPopNeh form;
        form.InternalExecute(table->GetDataSource(), tNehodaPopisDef::Wizards(), QStringLiteral("Db_PopRzv"),
                             QString(), QStringLiteral("Popis darad RZV"));
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmBrwPopNeh"));
    }
    table->Close();
}

void TfrmBrwPopNeh::Register()
{
    RegisterClassCreator(QStringLiteral("TfrmBrwPopNeh"), [](QVariantMap&) {
        Browse();
        return true;
    });
}

void TfrmBrwPopNeh::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                    const QString& BrowserName, const QString& ConfigName,
                                    const QString& BrowserCaption)
{
    FDataSource = DataSource;
    TBrowserDlg::InternalExecute(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

void TfrmBrwPopNeh::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    if (InfoBtn)
        InfoBtn->setEnabled(IdaBrowser->IsSelected());
    IdaBrowserChange();
}

bool TfrmBrwPopNeh::Selected(tNehodaPopisRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser ? IdaBrowser->DataSource() : nullptr;
    if (!source)
        return false;
    TidaRecordBuffer rec(source);
    return IdaBrowser->GetSelected(rec.Data()) && ReadRow(source->GetFieldList(), rec.Data(), Rec);
}

void TfrmBrwPopNeh::IdaBrowserChange()
{
    if (!ShowBtn)
        return;
    tNehodaPopisRec rec;
    if (!FDbMS || !Selected(rec)) {
        ShowBtn->setEnabled(false);
        return;
    }
    if (!FCashValid || rec.IdNeh != FCashId) {
        ++FDecisions;
        FEnab = FDbMS->MistoStretuExists(rec.IdNeh);
        FCashId = rec.IdNeh;
        FCashValid = true;
    }
    ShowBtn->setEnabled(FEnab);
}

void TfrmBrwPopNeh::InfoBtnClick()
{
    tNehodaPopisRec rec;
    if (!Selected(rec))
        return;
    TfrmPopNeh::Execute(rec, true);
    IdaBrowser->setFocus();
}

void TfrmBrwPopNeh::ShowBtnClick()
{
    tNehodaPopisRec rec;
    if (!Selected(rec))
        return;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
    if (!active || !FDbMS)
        return;
    TGrfIdt idt;
    const bool found = FDbMS->NajdiIdtMistaStretu(rec.IdNeh, idt) && active->ObjectExists(idt);
    const auto obj = found ? std::dynamic_pointer_cast<IGrfObject>(active->ObjectRead(idt)) : nullptr;
    if (!obj) {
        MessageError(QStringLiteral("Objekt ") + idt.ToString() + QStringLiteral(" nenalezen"));
        IdaBrowser->setFocus();
        return;
    }
    if (const ILocalizationMgrPtr localization = Map ? Map->GetLocalization() : nullptr)
        localization->Localize(obj);
    done(QDialog::Rejected);
}
