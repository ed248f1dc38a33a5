#include "kernel/browsers/gui/BrowserDlg.h"

#include "kernel/base/Messages.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString cSectionPrefix = QStringLiteral("Browser\\");

} // namespace

TBrowserDlg::TBrowserDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("BrowserDlg"));
    setWindowTitle(QStringLiteral("Browser"));
    setMinimumSize(220, 130);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    IdaBrowser = new TidaBrowser(this);
    IdaBrowser->SetName(QStringLiteral("IdaBrowser"));
    layout->addWidget(IdaBrowser, 1);

    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 4, 4, 4);
    ToolPanel = new QWidget(bottom);
    ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    auto* tools = new QHBoxLayout(ToolPanel);
    tools->setContentsMargins(0, 0, 0, 0);
    Toolbar = new QToolBar(ToolPanel);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    tools->addWidget(Toolbar);
    tools->addStretch(1);
    mniFastReport = new QMenu(QStringLiteral("Tisková sestava FastReport"), this);
    mniFastReport->setObjectName(QStringLiteral("mniFastReport"));
    mniFastReportAction = mniFastReport->menuAction();
    mniFastReportAction->setToolTip(QStringLiteral("Tisková sestava FastReport"));
    mniFastReportAction->setVisible(false);
    Toolbar->addAction(mniFastReportAction);
    connect(mniFastReport, &QMenu::aboutToShow, this, [this] { mniFastReportPopup(); });
    row->addWidget(ToolPanel, 1);
    OkBtn = new QPushButton(QStringLiteral("OK"), bottom);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), bottom);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(OkBtn);
    row->addWidget(CancelBtn);
    layout->addWidget(bottom);

    stbBaseBrowser = new TcrStatusBar(this);
    stbBaseBrowser->setObjectName(QStringLiteral("stbBaseBrowser"));
    for (int i = 0; i < 4; ++i)
        stbBaseBrowser->Panels().Add()->SetAutoWidth(true);
    layout->addWidget(stbBaseBrowser);

    CounterTimer = new QTimer(this);
    CounterTimer->setInterval(200);
    connect(CounterTimer, &QTimer::timeout, this, &TBrowserDlg::CounterTimerTimer);
    connect(OkBtn, &QPushButton::clicked, this, &TBrowserDlg::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, &TBrowserDlg::OkBtnClick);
    IdaBrowser->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateControls(); };
}

TBrowserDlg::~TBrowserDlg()
{
    // The counter may still call RangeApply of this form.
    dropRecordCounter();
    restoreStoredProc();
}

void TBrowserDlg::Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                          const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption)
{
    try {
        TBrowserDlg dialog;
        dialog.InternalExecute(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TBrowserDlg"));
    }
}

bool TBrowserDlg::Select(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption,
                         void* Rec)
{
    try {
        TBrowserDlg dialog;
        return dialog.InternalSelect(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, Rec);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TBrowserDlg"));
        return false;
    }
}

bool TBrowserDlg::prepare(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                          const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption,
                          TWizardFields& Checked)
{
    if (!DataSource)
        return false;
    Checked = Wizards;
    if (!CheckWizardFields(DataSource, Checked))
        return false;
    FDataSource = DataSource;
    FBrowserName = BrowserName;
    FBrowserCaption = BrowserCaption;
    QString section = cSectionPrefix + BrowserName;
    if (!ConfigName.isEmpty()) {
        const QString named = section + QLatin1Char('-') + ConfigName;
        if (const IMapCfgStoragePtr store = BrowserUserStore())
            store->MoveSection(section, named);
        section = named;
    }
    FormStorage.Section = section;
    FOldStoredProc = DataSource->GetStoredProc();
    DataSource->SetStoredProc([this](const void* Rec, int Field, const QString& FieldName, QVariant& Value) {
        StoredProcedure(Rec, Field, FieldName, Value);
    });
    FHookInstalled = true;
    return true;
}

void TBrowserDlg::restoreStoredProc()
{
    if (FHookInstalled && FDataSource)
        FDataSource->SetStoredProc(FOldStoredProc);
    FHookInstalled = false;
    FOldStoredProc = nullptr;
}

void TBrowserDlg::dropRecordCounter()
{
    BrowserCounterStop(FRecordCounterId);
    FRecordCounterId = 0;
}

void TBrowserDlg::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                  const QString& BrowserName, const QString& ConfigName,
                                  const QString& BrowserCaption)
{
    TWizardFields wizards;
    if (!prepare(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, wizards))
        return;
    const bool ownRec = FRec == nullptr;
    if (ownRec) {
        FOwnRec.assign(size_t(DataSource->GetRecordSize()), 0);
        FRec = FOwnRec.data();
    }
    // Whatever happens while showing, the source gets its hook back and the
    // record buffer its strings released.
    const auto done = qScopeGuard([this, ownRec] {
        IdaBrowser->Deactivate();
        restoreStoredProc();
        if (ownRec && FRec) {
            FDataSource->RecordNullDynFields(FRec);
            FRec = nullptr;
            FOwnRec.clear();
        }
    });
    IdaBrowser->Activate(DataSource, wizards, true);
    exec();
}

bool TBrowserDlg::InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                 const QString& BrowserName, const QString& ConfigName,
                                 const QString& BrowserCaption, void* Rec)
{
    TWizardFields wizards;
    if (!Rec || !prepare(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, wizards))
        return false;
    const auto done = qScopeGuard([this] {
        restoreStoredProc();
        IdaBrowser->Deactivate();
    });
    IdaBrowser->Activate(DataSource, wizards, true);
    FRec = Rec;
    FSelectMode = true;
    return exec() == QDialog::Accepted;
}

void TBrowserDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (FShown)
        return;
    FShown = true;
    FormShow();
}

void TBrowserDlg::FormShow()
{
    setWindowTitle(FBrowserCaption);
    if (const IMapCfgStoragePtr store = BrowserUserStore())
        LoadConfiguration(store, FormStorage.Section);
    else
        LoadConfiguration(TMapCfgStorage::Create(), FormStorage.Section);
    OkBtn->setVisible(FSelectMode);
    OkBtn->setDefault(FSelectMode);
    IdaBrowser->setFocus();
    RestartRecordCounter();
    UpdateSelectionStatus();
    UpdateControls();
    CounterTimer->start();
}

void TBrowserDlg::hideEvent(QHideEvent* e)
{
    if (FShown) {
        FShown = false;
        FormHide();
    }
    TxForm::hideEvent(e);
}

void TBrowserDlg::FormHide()
{
    CounterTimer->stop();
    if (const IMapCfgStoragePtr store = BrowserUserStore())
        SaveConfiguration(store, FormStorage.Section);
    dropRecordCounter();
}

void TBrowserDlg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FCurrentRecord = Cfg->ReadBoolean(Section, QStringLiteral("CurrentRecord"), false);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    // The current filter goes on the source the grid shows now (another
    // source after a switch); one that no longer applies is dropped.
    QString compiled;
    QString error;
    if (!FFilterIda.isEmpty() &&
        (!TFilterWizardDlg::FilterPrecompile(FFilterIda, compiled, error) ||
         !source->FilterApply(BrowserUserFilterName(), compiled))) {
        source->FilterRemove(BrowserUserFilterName());
        FFilterIda.clear();
    }
    // An unknown or missing index name falls back to the default index.
    IdaBrowser->ChangeIndex(Cfg->ReadString(Section, QStringLiteral("ActiveIndex"), QString()));
    if (FRec && !source->RecordIsNull(FRec))
        IdaBrowser->RereadFromRecord(FRec);
    else
        IdaBrowser->RereadRecords();
}

void TBrowserDlg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteBoolean(Section, QStringLiteral("CurrentRecord"), FCurrentRecord);
    if (const IidaDataSourcePtr source = IdaBrowser->DataSource())
        Cfg->WriteString(Section, QStringLiteral("ActiveIndex"), source->GetActiveIndex());
}

void TBrowserDlg::mniFastReportPopup()
{
    mniFastReport->clear();
    QAction* current = mniFastReport->addAction(QStringLiteral("Pouze vybraný záznam"));
    current->setObjectName(QStringLiteral("mniCurrentRecord"));
    current->setCheckable(true);
    current->setChecked(FCurrentRecord);
    connect(current, &QAction::toggled, this, [this](bool On) { FCurrentRecord = On; });
}

bool TBrowserDlg::CheckWizardFields(const IidaDataSourcePtr& DataSource, TWizardFields& Wizards)
{
    const int count = DataSource->GetFieldCount();
    if (count != Wizards.size()) {
        MessageError(QStringLiteral("Počet položek databáze (%1) neodpovídá počtu položek wizardu (%2)")
                         .arg(count)
                         .arg(Wizards.size()));
        return false;
    }
    static const TSet<TidaFieldType> numeric{idaWord16, idaWord32, idaInt8,   idaInt16,   idaInt32,
                                              idaInt64,  idaSingle, idaDouble, idaExtended};
    for (int i = 0; i < count; ++i) {
        const TidaField field = DataSource->GetFields(i);
        if (field.Name.compare(Wizards[i].Name, Qt::CaseInsensitive) != 0) {
            MessageError(QStringLiteral("Položka databáze %1 neodpovídá položce wizardu %2")
                             .arg(field.Name, Wizards[i].Name));
            return false;
        }
        if (Wizards[i].Clip && !numeric.Contains(field.DataType)) {
            MessageError(QStringLiteral("Položka databáze %1 nesmí mít příznak ořezu").arg(field.Name));
            return false;
        }
    }
    return true;
}

void TBrowserDlg::RestartRecordCounter()
{
    dropRecordCounter();
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    BrowserCounterStart(FRecordCounterId, source, [this](const IidaDataSourcePtr& Counted) { RangeApply(Counted); });
}

void TBrowserDlg::UpdateSelectionStatus()
{
    stbBaseBrowser->Panels().Items(1)->SetText(QString());
}

void TBrowserDlg::UpdateControls()
{
    OkBtn->setEnabled(IdaBrowser->IsSelected());
}

void TBrowserDlg::RangeApply(const IidaDataSourcePtr&) {}

void TBrowserDlg::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    if (FOldStoredProc)
        FOldStoredProc(Rec, FieldIndex, FieldName, Value);
}

bool TBrowserDlg::ApplyFilter(const QString& Filter)
{
    QString compiled;
    QString error;
    if (!Filter.isEmpty() && !TFilterWizardDlg::FilterPrecompile(Filter, compiled, error)) {
        MessageError(QStringLiteral("Chybný filtr: %1").arg(error));
        return false;
    }
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source && !IdaBrowser->FilterApply(BrowserUserFilterName(), compiled)) {
        const QString reason = source->GetLastErrorText();
        // The previous filter goes back on, so that grid and counter agree.
        QString previous;
        if (!FFilterIda.isEmpty() && TFilterWizardDlg::FilterPrecompile(FFilterIda, previous, error))
            IdaBrowser->FilterApply(BrowserUserFilterName(), previous);
        else
            IdaBrowser->FilterApply(BrowserUserFilterName(), QString());
        MessageError(QStringLiteral("Chybný filtr: %1").arg(reason));
        return false;
    }
    FFilterIda = Filter;
    RestartRecordCounter();
    UpdateSelectionStatus();
    UpdateControls();
    return true;
}

void TBrowserDlg::OkBtnClick()
{
    if (FSelectMode && FRec && IdaBrowser->GetSelected(FRec))
        accept();
}

void TBrowserDlg::CounterTimerTimer()
{
    if (FRecordCounterId <= 0)
        return;
    QString total;
    QString filtered;
    BrowserCounterResult(FRecordCounterId, total, filtered);
    // A request whose worker has not begun to count is counting as far as
    // the user can tell.
    if (total.isEmpty() && filtered.isEmpty())
        total = QStringLiteral("???");
    QString text = filtered;
    if (!text.isEmpty() && !total.isEmpty())
        text += QStringLiteral(" / ");
    text += total;
    stbBaseBrowser->Panels().Items(0)->SetText(QStringLiteral(" Počet záznamů: ") + text);
}
