/*
 * Shows the records of a data source in a grid, either to look at, modally or modeless, or to
 * choose one. Every way in goes through prepare, which checks the field descriptions, works out
 * the settings section and puts a hook on the source; each way out has to give the source its
 * former hook back. Showing the form loads its setup, filter, index and last record, and hiding it
 * saves them, so the grid has to be active at both moments. The record counter runs beside the
 * form under an id, and a timer carries its results to the status bar. FRec is the form's own
 * buffer or, when choosing, the caller's, which OkBtnClick fills.
 */
#include "kernel/browsers/gui/BrowserDlg.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The browser's name is added straight after the backslash, so this has to end with one.
const QString cSectionPrefix = QStringLiteral("Browser\\");
// The export rights of the browsers.
const QString cRightExportCsv = QStringLiteral("Brw\\Export\\Csv");
const QString cRightExportDbf = QStringLiteral("Brw\\Export\\dBase");
// The shared images of the filter button: none, and a filter on.
constexpr int cFilterImage = 149;
constexpr int cFilterActiveImage = 564;

// The names of the graphic object kinds by their number.
const std::array<QString, 10> cGrfKindNames = {
    QStringLiteral("???"),   QStringLiteral("Bod"),     QStringLiteral("Linie"), QStringLiteral("Plocha"),
    QStringLiteral("Text"),  QStringLiteral("Elipsa"),  QStringLiteral("Kóta"),  QStringLiteral("Obrázek"),
    QStringLiteral("Skupina"), QStringLiteral("Oblouk")};

// The status bar whose panels may write their text in a colour of their own.
class TBrowserStatusBar : public TcrStatusBar
{
public:
    using TcrStatusBar::TcrStatusBar;
    // One colour for each of the four panels. A default QColor is invalid and means that the panel
    // is drawn the usual way.
    QColor TextColors[4];

protected:
    // Draws a panel itself only when it has both a colour and a text; the others go to the base
    // class.
    void DrawPanel(QPainter& Canvas, TStatusPanelPro* Panel, const QRect& Rect) override
    {
        const int index = Panel->Index();
        if (index < 0 || index >= 4 || !TextColors[index].isValid() || Panel->Text().isEmpty()) {
            TcrStatusBar::DrawPanel(Canvas, Panel, Rect);
            return;
        }
        // The base class isn't called for a coloured panel, so its background, font and indent
        // have to be applied here.
        Canvas.fillRect(Rect, TColorToQColor(Panel->Color()));
        Canvas.setFont(Panel->Font());
        Canvas.setPen(TextColors[index]);
        Canvas.drawText(Rect.adjusted(Panel->Indent() + 1, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Panel->Text());
    }
};

} // namespace

// Builds the widgets and connects them, but touches no data source; the source comes with prepare
// and Activate, and the settings with the first show event.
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
    IdaBrowser->SetIncrementalSearch(isAll);
    IdaBrowser->SetIncrementalSearchTimeout(3500);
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
    // Makes a menu and puts its own action on the toolbar. The menu's state is therefore changed
    // through menuAction(), as UpdateControls does.
    const auto toolMenu = [this](const QString& Name, const QString& Hint) {
        auto* menu = new QMenu(this);
        menu->setObjectName(Name);
        menu->menuAction()->setToolTip(Hint);
        menu->menuAction()->setText(Hint);
        Toolbar->addAction(menu->menuAction());
        return menu;
    };
    SetupMnu = toolMenu(QStringLiteral("SetupMnu"), QStringLiteral("Nastavení"));
    Toolbar->addSeparator();
    FilterMnu = toolMenu(QStringLiteral("FilterMnu"), QStringLiteral("Filtrování položek v seznamu"));
    SetActionImage(FilterMnu->menuAction(), cFilterImage);
    Toolbar->addSeparator();
    ReportMnu = toolMenu(QStringLiteral("ReportMnu"), QStringLiteral("Tisková sestava Dorvi"));
    ReportMnu->menuAction()->setVisible(false);
    mniFastReport = new QMenu(QStringLiteral("Tisková sestava FastReport"), this);
    mniFastReport->setObjectName(QStringLiteral("mniFastReport"));
    mniFastReportAction = mniFastReport->menuAction();
    mniFastReportAction->setToolTip(QStringLiteral("Tisková sestava FastReport"));
    // Hidden until UpdateControls finds a report service.
    mniFastReportAction->setVisible(false);
    Toolbar->addAction(mniFastReportAction);
    connect(mniFastReport, &QMenu::aboutToShow, this, [this] { mniFastReportPopup(); });
    Toolbar->addSeparator();
    ListMnu = toolMenu(QStringLiteral("ListMnu"), QStringLiteral("Výpis sestavy"));
    DoListMnu = ListMnu->addAction(QStringLiteral("Výpis sestavy"));
    DoListMnu->setObjectName(QStringLiteral("DoListMnu"));
    ListMnu->addSeparator()->setObjectName(QStringLiteral("AnalyseSep1"));
    ListMnu->addSeparator()->setObjectName(QStringLiteral("AnalyseSep2"));
    ListMnu->addSeparator();
    AnalyseMnu = ListMnu->addAction(QStringLiteral("Analýza položek ..."));
    AnalyseMnu->setObjectName(QStringLiteral("AnalyseMnu"));
    AnalyseMnu->setToolTip(QStringLiteral("Podle vybraných agregačních položek vytvoří sumační sestavu"));
    ListMnu->addSeparator();
    ListNumberedMnu = ListMnu->addAction(QStringLiteral("Očíslovat záznamy"));
    ListNumberedMnu->setObjectName(QStringLiteral("ListNumberedMnu"));
    ListNumberedMnu->setCheckable(true);
    ListNumberedMnu->setChecked(true);
    Toolbar->addSeparator();
    // Two export buttons stand side by side, this plain one and the next with a menu for code
    // sets. UpdateControls shows at most one of them.
    mniExports = Toolbar->addAction(QStringLiteral("Exportovat sestavu"));
    mniExports->setObjectName(QStringLiteral("mniExports"));
    mniExports->setToolTip(QStringLiteral("Exportovat sestavu"));
    mniExports1 = toolMenu(QStringLiteral("mniExports1"), QStringLiteral("Exportovat sestavu"));
    mniCodeSetByItems = mniExports1->addAction(QStringLiteral("Vícenásobný číselník exportovat po položkách"));
    mniCodeSetByItems->setObjectName(QStringLiteral("mniCodeSetByItems"));
    mniCodeSetByItems->setToolTip(QStringLiteral("Při exportu do dBase bude vícenásobný číselník exportován po položkách"));
    mniCodeSetByItems->setCheckable(true);
    connect(DoListMnu, &QAction::triggered, this, [this] { ListBtnClick(); });
    connect(AnalyseMnu, &QAction::triggered, this, [this] { AnalyseMnuClick(); });
    connect(ListMnu, &QMenu::aboutToShow, this, [this] { ListMnuPopup(); });
    connect(ListNumberedMnu, &QAction::triggered, this, [this] { UpdateControls(); });
    connect(mniExports, &QAction::triggered, this, [this] { mniExportsClick(); });
    connect(mniExports1->menuAction(), &QAction::triggered, this, [this] { mniExportsClick(); });
    // Its button exports; only its arrow opens the switch.
    if (auto* button = qobject_cast<QToolButton*>(Toolbar->widgetForAction(mniExports1->menuAction())))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    row->addWidget(ToolPanel, 1);
    OkBtn = new QPushButton(QStringLiteral("OK"), bottom);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), bottom);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(OkBtn);
    row->addWidget(CancelBtn);
    layout->addWidget(bottom);

    // setStatusColor and StatusTextColor cast this pointer to TBrowserStatusBar without a check,
    // so the object made here has to be of that class.
    stbBaseBrowser = new TBrowserStatusBar(this);
    stbBaseBrowser->setObjectName(QStringLiteral("stbBaseBrowser"));
    // Panel 0 shows the record count, 1 the selection, 2 the setup and 3 the filter. The number
    // has to agree with the size of TextColors.
    for (int i = 0; i < 4; ++i)
        stbBaseBrowser->Panels().Add()->SetAutoWidth(true);
    layout->addWidget(stbBaseBrowser);

    CounterTimer = new QTimer(this);
    // The timer asks for the counter's result five times a second. It isn't started here but in
    // FormShow, and FormHide stops it.
    CounterTimer->setInterval(200);
    connect(CounterTimer, &QTimer::timeout, this, &TBrowserDlg::CounterTimerTimer);
    connect(OkBtn, &QPushButton::clicked, this, &TBrowserDlg::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A double click does the same as OK, which does nothing unless the form was opened to choose
    // a record.
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, &TBrowserDlg::OkBtnClick);
    IdaBrowser->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateControls(); };
    IdaBrowser->OnChangeValueBeforeSearch = [this](TidaBrowser*, const QString& FieldName, TibrChangeFor ChangeFor,
                                                   QVariant& Value) {
        IdaBrowserChangeValueBeforeSearch(FieldName, ChangeFor, Value);
    };
    // Without tracking Qt sends mouse moves only while a button is held, and the hints of the
    // cells would not follow the pointer.
    IdaBrowser->viewport()->setMouseTracking(true);
    IdaBrowser->viewport()->installEventFilter(this);
    IdaBrowser->header()->viewport()->setMouseTracking(true);
    IdaBrowser->header()->viewport()->installEventFilter(this);
    // The grid itself is watched for keys; its viewport and the header's viewport are watched for
    // the mouse.
    IdaBrowser->installEventFilter(this);
    // A setup may narrow a column down to a single pixel.
    IdaBrowser->header()->setMinimumSectionSize(1);
    HeaderMnu = new QMenu(this);
    HeaderMnu->setObjectName(QStringLiteral("HeaderMnu"));
    HeaderMnu->setToolTipsVisible(true);
    FilterMnu->setToolTipsVisible(true);
    SetupMnu->setToolTipsVisible(true);
    connect(FilterMnu, &QMenu::aboutToShow, this, [this] { FilterMnuPopup(); });
    connect(SetupMnu, &QMenu::aboutToShow, this, [this] { SetupMnuPopup(); });
    connect(IdaBrowser->header(), &QHeaderView::sectionResized, this, [this] { IdaBrowserColumnResize(); });
    connect(IdaBrowser->header(), &QHeaderView::sectionMoved, this, [this] { IdaBrowserColumnResize(); });
    // The range of the table follows its index.
    IdaBrowser->OnChangeIndex = [this](const QString&) {
        if (const IidaDataSourcePtr source = IdaBrowser->DataSource())
            RangeApply(source);
    };
}

// Takes things down in the reverse direction: first the event filters, so that the grid's events
// no longer reach this form, then a modeless showing, the counter and the hook. The counter and
// the hook both hold a pointer to this form.
TBrowserDlg::~TBrowserDlg()
{
    IdaBrowser->viewport()->removeEventFilter(this);
    IdaBrowser->header()->viewport()->removeEventFilter(this);
    IdaBrowser->removeEventFilter(this);
    // A modeless showing ends with the form.
    if (FShowMode)
        TBrowserDlg::InternalHide();
    // The counter may still call RangeApply of this form.
    dropRecordCounter();
    // Does nothing when the showing has already given the hook back.
    restoreStoredProc();
}

// Shows the records modally. An exception is reported here and doesn't reach the caller.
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

// True means that Rec holds the chosen record. A cancelled dialog, refused arguments and an
// exception all give false.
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

// Common start of all showings. A refusal comes before the source is touched, so the caller then
// has nothing to undo. The hook of an earlier showing has to be off already; otherwise
// FOldStoredProc would be this form's own hook, and StoredProcedure would call itself.
bool TBrowserDlg::prepare(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                          const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption,
                          TWizardFields& Checked)
{
    if (!DataSource)
        return false;
    // The changes below go into a copy; the caller's descriptions stay as they are.
    Checked = Wizards;
    // Reset for each showing, since it decides which of the two export buttons UpdateControls
    // offers.
    FUsedCodeSet = false;
    // Specif columns are never shown while the application hides the specif
    // codes; without the graphic-file layer nothing says so and they show.
    const IGrfAppInterfacePtr app = GrfAppOfRegistry();
    const bool specifHidden = app && app->GrfSpecifMode() == gsmHide;
    for (TWizardField& w : Checked) {
        if (w.DataType == wtGrfSpecif && specifHidden)
            w.Visible = wvNever;
        if (w.DataType == wtCodeSet || w.DataType == wtCodeText)
            FUsedCodeSet = true;
    }
    if (!CheckWizardFields(DataSource, Checked))
        return false;
    FDataSource = DataSource;
    FBrowserName = BrowserName;
    FBrowserCaption = BrowserCaption;
    // With the browser "Parcels" the section is "Browser\Parcels"; with the configuration "Map" as
    // well it is "Browser\Parcels-Map". The store is asked to move the first to the second before
    // the named section is used.
    QString section = cSectionPrefix + BrowserName;
    if (!ConfigName.isEmpty()) {
        const QString named = section + QLatin1Char('-') + ConfigName;
        if (const IMapCfgStoragePtr store = BrowserUserStore())
            store->MoveSection(section, named);
        section = named;
    }
    FormStorage.Section = section;
    // One flag for each field of this source, all off, so that no flag of an earlier source is
    // carried over.
    FUncoded = QList<bool>(DataSource->GetFieldCount(), false);
    FClip = QList<bool>(DataSource->GetFieldCount(), false);
    // Has to be read before the new hook goes on. StoredProcedure passes calls on to it, and
    // restoreStoredProc puts it back.
    FOldStoredProc = DataSource->GetStoredProc();
    // The hook captures this form, so it may not stay on the source after the form is gone.
    DataSource->SetStoredProc([this](const void* Rec, int Field, const QString& FieldName, QVariant& Value) {
        StoredProcedure(Rec, Field, FieldName, Value);
    });
    FHookInstalled = true;
    return true;
}

// May be called more than once: the flag lets only the first call after prepare touch the source,
// so a hook set by someone else later isn't overwritten.
void TBrowserDlg::restoreStoredProc()
{
    if (FHookInstalled && FDataSource)
        FDataSource->SetStoredProc(FOldStoredProc);
    FHookInstalled = false;
    FOldStoredProc = nullptr;
}

// An id of 0 means that no counter is running; CounterTimerTimer leaves the status bar alone then.
void TBrowserDlg::dropRecordCounter()
{
    BrowserCounterStop(FRecordCounterId);
    FRecordCounterId = 0;
}

// Runs the form modally. The form makes a record buffer of its own unless FRec is already set, and
// it clears away only what it made.
void TBrowserDlg::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                  const QString& BrowserName, const QString& ConfigName,
                                  const QString& BrowserCaption)
{
    TWizardFields wizards;
    if (!prepare(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, wizards))
        return;
    const bool ownRec = FRec == nullptr;
    if (ownRec) {
        // The zeroed buffer has the size the source gives for one of its records, as the source
        // reads and clears it in place.
        FOwnRec.assign(size_t(DataSource->GetRecordSize()), 0);
        FRec = FOwnRec.data();
    }
    // Whatever happens while showing, the source gets its hook back and the
    // record buffer its strings released.
    const auto done = qScopeGuard([this, ownRec] {
        IdaBrowser->Deactivate();
        restoreStoredProc();
        if (ownRec && FRec) {
            // The source has to release what the record's fields refer to while the buffer still
            // exists; FRec is then cleared because it points into FOwnRec.
            FDataSource->RecordNullDynFields(FRec);
            FRec = nullptr;
            FOwnRec.clear();
        }
    });
    // Comes after the guard is in place, so that a failure while activating is undone as well.
    IdaBrowser->Activate(DataSource, wizards, true);
    exec();
}

// Rec is the caller's buffer and has to hold a record of this source. It is written only when the
// user confirms, and it is neither cleared nor freed here. A null Rec is refused before prepare,
// so no hook is left behind.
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
    // Both are set before the dialog runs, because FormShow reads them: the record to place the
    // grid on it, and the mode to show the OK button.
    FRec = Rec;
    FSelectMode = true;
    return TAplikRes::ExecDialog(*this) == QDialog::Accepted;
}

void TBrowserDlg::Show(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                       const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption)
{
    InternalShow(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

void TBrowserDlg::Hide() { InternalHide(); }

// Shows the form without waiting. The hook and the buffer have to last beyond this call, so no
// guard clears them; InternalHide does, called by Hide, by the next showing or by the destructor.
void TBrowserDlg::InternalShow(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                               const QString& BrowserName, const QString& ConfigName,
                               const QString& BrowserCaption)
{
    // A second showing first ends the one before.
    if (FShowMode)
        InternalHide();
    TWizardFields wizards;
    if (!prepare(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, wizards))
        return;
    // Set once prepare has succeeded, so InternalHide has something to undo only after a real
    // start.
    FShowMode = true;
    FOwnRec.assign(size_t(DataSource->GetRecordSize()), 0);
    FRec = FOwnRec.data();
    // The grid needs its source before show(), because the show event leads to FormShow, which
    // reads the settings against that source.
    IdaBrowser->Activate(DataSource, wizards, true);
    setModal(false);
    show();
}

// Ends a modeless showing. A second call only hides the form again.
void TBrowserDlg::InternalHide()
{
    // Hiding comes first: the hide event saves the settings through FormHide, and the selected
    // record can be read only while the grid is still active.
    hide();
    if (!FShowMode)
        return;
    FShowMode = false;
    restoreStoredProc();
    // The fields are released before the buffer that holds them is dropped below.
    if (FRec && FDataSource)
        FDataSource->RecordNullDynFields(FRec);
    IdaBrowser->Deactivate();
    // When choosing, FRec belongs to the caller and isn't cleared here.
    if (!FSelectMode) {
        FRec = nullptr;
        FOwnRec.clear();
    }
}

// Qt can send show events to a window that is already shown. FShown pairs each FormShow with one
// FormHide, so the settings aren't loaded over the user's changes.
void TBrowserDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (FShown)
        return;
    FShown = true;
    FormShow();
}

// Loading comes first, because the status texts and the counter depend on the setup, filter and
// index it brings. The counter then starts with the restored filter already on the grid.
void TBrowserDlg::FormShow()
{
    setWindowTitle(FBrowserCaption);
    // Without a user store the settings are read from a newly created one, so the same code sets
    // the defaults. FormHide then saves nothing.
    if (const IMapCfgStoragePtr store = BrowserUserStore())
        LoadConfiguration(store, FormStorage.Section);
    else
        LoadConfiguration(TMapCfgStorage::Create(), FormStorage.Section);
    // OK is there only for choosing a record, and the Enter key confirms just in that mode.
    OkBtn->setVisible(FSelectMode);
    OkBtn->setDefault(FSelectMode);
    IdaBrowser->setFocus();
    RestartRecordCounter();
    UpdateSelectionStatus();
    UpdateSetupStatus();
    UpdateFilterStatus();
    UpdateControls();
    CounterTimer->start();
}

// The counterpart of showEvent: FormHide runs once for each FormShow, before the base class
// handles the event.
void TBrowserDlg::hideEvent(QHideEvent* e)
{
    if (FShown) {
        FShown = false;
        FormHide();
    }
    TxForm::hideEvent(e);
}

// The timer stops before the counter is dropped, so it doesn't ask for the result of a finished
// request. The settings are saved while the grid still has its source.
void TBrowserDlg::FormHide()
{
    CounterTimer->stop();
    if (const IMapCfgStoragePtr store = BrowserUserStore())
        SaveConfiguration(store, FormStorage.Section);
    dropRecordCounter();
}

// The steps build on each other: setup, then filter, then index, and last the record and the
// scroll position, which depend on the rows and columns set before. The keys are the same as in
// SaveConfiguration, and a new one has to be added to both.
void TBrowserDlg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const QString sub = Section + u'\\';
    ApplySetupTemplate(TTemplateDlg::LoadCfg(Cfg, sub + QStringLiteral("Setup"), tmBrowserSetup, FBrowserName));
    FFilter = TTemplateDlg::LoadCfg(Cfg, sub + QStringLiteral("Filter"), tmFilter, FBrowserName);
    // Takes the template apart into the condition itself and its description for the status bar.
    ReadTemplateText(FFilter.Data, FFilterIda, FFilterDescription);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    // The result is kept, since UpdateFilterStatus shows a refused filter as an error instead of
    // leaving it out. No message box appears here.
    if (source)
        FFilterResult = putFilter(FFilterIda);
    FAnalyse = TTemplateDlg::LoadCfg(Cfg, sub + QStringLiteral("Analyse"), tmAnalyse, FBrowserName);
    FFastReport = TTemplateDlg::LoadCfg(Cfg, sub + QStringLiteral("FastReport"), tmFastReport, ReportGroup());
    FCurrentRecord = Cfg->ReadBoolean(Section, QStringLiteral("CurrentRecord"), false);
    ListNumberedMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ListNumbered"), true));
    if (source) {
        // An unknown or missing index name falls back to the default index.
        IdaBrowser->ChangeIndex(Cfg->ReadString(Section, QStringLiteral("ActiveIndex"), QString()));
        // The stored record positions the grid through a buffer of the
        // form's own: a caller's record stays as it was until it is chosen.
        TidaRecordBuffer stored(source);
        // A record already in FRec goes before the stored one, so a caller who passes a record
        // finds the grid on it.
        const void* at = FRec && !source->RecordIsNull(FRec) ? FRec : nullptr;
        // An empty value means no record was chosen: nothing to read.
        if (!at && !Cfg->ReadString(Section, QStringLiteral("RecordXml"), QString()).isEmpty()) {
            const IXmlDocumentPtr xml = Cfg->ReadXml(Section, QStringLiteral("RecordXml"), QString());
            if (xml && xml->DocumentElement()) {
                try {
                    source->RecordFromXML(stored.Data(), xml);
                    // A null record is treated like a missing one, and the grid is read without a
                    // position.
                    if (!source->RecordIsNull(stored.Data()))
                        at = stored.Data();
                } catch (const Exception&) {
                    // A record of another layout: the grid starts at the top.
                }
            }
        }
        // The records are read again in either case, so that the filter and the index just set
        // show in the grid.
        if (at)
            IdaBrowser->RereadFromRecord(at);
        else
            IdaBrowser->RereadRecords();
    }
    // Set near the end, because a scroll bar cuts a value to its range, and that range depends on
    // the columns of the setup.
    IdaBrowser->horizontalScrollBar()->setValue(Cfg->ReadInteger(Section, QStringLiteral("OffsetX"), 0));
    mniCodeSetByItems->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("CodeSetByItems"), false));
}

// Has to run while the grid is active: the index and the selected record come from its source.
// Without a source the stored index is left alone, but the record is cleared.
void TBrowserDlg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const QString sub = Section + u'\\';
    TTemplateDlg::SaveCfg(Cfg, sub + QStringLiteral("Setup"), FSetup);
    TTemplateDlg::SaveCfg(Cfg, sub + QStringLiteral("Filter"), FFilter);
    TTemplateDlg::SaveCfg(Cfg, sub + QStringLiteral("Analyse"), FAnalyse);
    TTemplateDlg::SaveCfg(Cfg, sub + QStringLiteral("FastReport"), FFastReport);
    Cfg->WriteBoolean(Section, QStringLiteral("CurrentRecord"), FCurrentRecord);
    Cfg->WriteBoolean(Section, QStringLiteral("ListNumbered"), ListNumberedMnu->isChecked());
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source)
        Cfg->WriteString(Section, QStringLiteral("ActiveIndex"), source->GetActiveIndex());
    bool written = false;
    if (source) {
        // The selected record from a buffer of the form's own (never the
        // caller's record of a cancelled choice).
        TidaRecordBuffer selected(source);
        // With no row selected nothing is written here, and the flag leads to the clearing below.
        if (IdaBrowser->GetSelected(selected.Data())) {
            Cfg->WriteXml(Section, QStringLiteral("RecordXml"), source->RecordToXML(selected.Data(), false, false));
            written = true;
        }
    }
    // An empty value replaces the record of an earlier showing; LoadConfiguration takes it to mean
    // that none was chosen.
    if (!written)
        Cfg->WriteString(Section, QStringLiteral("RecordXml"), QString());
    Cfg->WriteInteger(Section, QStringLiteral("OffsetX"), IdaBrowser->horizontalScrollBar()->value());
    Cfg->WriteBoolean(Section, QStringLiteral("CodeSetByItems"), mniCodeSetByItems->isChecked());
}

// Descriptions belong to fields by position, and the rest of the form uses one index for both. So
// the number and, at each position, the name have to agree. The first difference is reported and
// the showing is refused.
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
        // Clipping is accepted only on a field of one of the numeric types listed above.
        if (Wizards[i].Clip && !numeric.Contains(field.DataType)) {
            MessageError(QStringLiteral("Položka databáze %1 nesmí mít příznak ořezu").arg(field.Name));
            return false;
        }
    }
    return true;
}

// Called when the filter changes and when the form is shown. The old request is dropped first, so
// the form holds one counter id at a time.
void TBrowserDlg::RestartRecordCounter()
{
    dropRecordCounter();
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    // The counter hands over the source it counts, so its range is set on that one and not on the
    // grid's. The callback captures this form, so dropRecordCounter has to come before the form's
    // end.
    BrowserCounterStart(FRecordCounterId, source, [this](const IidaDataSourcePtr& Counted) { RangeApply(Counted); });
}

void TBrowserDlg::UpdateSelectionStatus()
{
    stbBaseBrowser->Panels().Items(1)->SetText(QString());
}

// A setup without a name leaves the panel empty; the colour set before it then has no effect,
// since DrawPanel ignores it for an empty text.
void TBrowserDlg::UpdateSetupStatus()
{
    setStatusColor(2, QColor(Qt::darkGreen));
    stbBaseBrowser->Panels().Items(2)->SetText(
        FSetup.Name.isEmpty() ? QString() : QStringLiteral(" Nastavení: ") + FSetup.Name + QStringLiteral("  "));
}

// The panel has three states: empty without a filter, blue with the filter on, and red when the
// source or the precompiler refused it. The button shows the active image only in the blue state,
// because a refused filter narrows nothing.
void TBrowserDlg::UpdateFilterStatus()
{
    TStatusPanelPro* panel = stbBaseBrowser->Panels().Items(3);
    if (FFilterIda.isEmpty()) {
        panel->SetText(QString());
        SetActionImage(FilterMnu->menuAction(), cFilterImage);
        return;
    }
    // The template's filter alone: a subclass's extra condition shows in reports.
    const QString named = FFilter.Name + QStringLiteral(" (") + FFilterDescription + QStringLiteral(")  ");
    if (FFilterResult) {
        setStatusColor(3, QColor(Qt::blue));
        panel->SetText(QStringLiteral(" Filtr: ") + named);
        SetActionImage(FilterMnu->menuAction(), cFilterActiveImage);
    } else {
        setStatusColor(3, QColor(Qt::red));
        panel->SetText(QStringLiteral(" Chyba ve fitru: ") + named);
        SetActionImage(FilterMnu->menuAction(), cFilterImage);
    }
}

// Works out the whole state of the buttons afresh on each call, so it can be called after any
// change. It runs on each change of focus in the grid.
void TBrowserDlg::UpdateControls()
{
    const bool selected = IdaBrowser->IsSelected();
    ReportMnu->menuAction()->setVisible(false);
    ReportMnu->menuAction()->setEnabled(false);
    // Without a report service there is nothing to run a template with.
    mniFastReportAction->setVisible(FastReport() != nullptr);
    mniFastReportAction->setEnabled(selected);
    ListMnu->menuAction()->setEnabled(selected);
    OkBtn->setEnabled(selected);
    AnalyseMnu->setVisible(true);
    AnalyseMnu->setEnabled(true);
    // Either right is enough to offer the export.
    const bool exportRight = BrowserHasRight(cRightExportCsv) || BrowserHasRight(cRightExportDbf);
    // The button with the code set menu takes the place of the plain one when a field is a code
    // set or a code text, so the two conditions exclude each other.
    mniExports->setVisible(exportRight && !FUsedCodeSet);
    mniExports1->menuAction()->setVisible(exportRight && FUsedCodeSet);
    // QAction::isVisible gives back the flag set above, so a hidden action is always disabled as
    // well.
    mniExports->setEnabled(mniExports->isVisible() && selected);
    mniExports1->menuAction()->setEnabled(mniExports1->menuAction()->isVisible() && selected);
}

// Panel isn't checked here and has to be from 0 to 3; StatusTextColor does check it. The repaint
// is needed because a change of colour alone doesn't touch the panel's text.
void TBrowserDlg::setStatusColor(int Panel, const QColor& Color)
{
    static_cast<TBrowserStatusBar*>(stbBaseBrowser)->TextColors[Panel] = Color;
    stbBaseBrowser->update();
}

// A number outside the panels gives an invalid colour, the same as a panel without a colour of its
// own.
QColor TBrowserDlg::StatusTextColor(int Panel) const
{
    return Panel >= 0 && Panel < 4 ? static_cast<TBrowserStatusBar*>(stbBaseBrowser)->TextColors[Panel] : QColor();
}

// Gives a row its check box and state. With All the record isn't looked at; otherwise Selected
// decides by the row's record.
void TBrowserDlg::SetRowCheck(TVirtualNode* Node, bool All, const std::function<bool(const void* Rec)>& Selected)
{
    if (!Node)
        return;
    Node->CheckType = ctCheckBox;
    bool checked = All;
    if (!checked) {
        void* rec = nullptr;
        // A node without a record is left unchecked, and Selected isn't asked about it.
        checked = IdaBrowser->GetRecordPointer(Node, rec) && Selected(rec);
    }
    Node->CheckState = checked ? csCheckedNormal : csUncheckedNormal;
}

// Goes only over rows that are already initialised; with BindRowChecks in use, the others get
// their boxes when the grid first needs them.
void TBrowserDlg::SetRowChecks(bool All, const std::function<bool(const void* Rec)>& Selected)
{
    for (const auto& node : IdaBrowser->RootNode()->Children)
        if (node->Initialized)
            SetRowCheck(node.get(), All, Selected);
    IdaBrowser->viewport()->update();
}

// Ties the check boxes to a selection kept elsewhere, which Selected answers for. Both callbacks
// keep a copy of Selected, so whatever it refers to has to live as long as they are set. When the
// form is used to choose a single record, no boxes appear.
void TBrowserDlg::BindRowChecks(const std::function<bool(const void* Rec)>& Selected)
{
    IdaBrowser->OnInitNode = [this, Selected](TCustomVirtualStringTree*, PVirtualNode, PVirtualNode Node,
                                              TVirtualNodeInitStates&) {
        if (!FSelectMode)
            SetRowCheck(Node, false, Selected);
    };
    // The text is left as it is; the callback only serves as the moment to bring the box up to
    // date. Testing for the main column avoids asking Selected again for each further cell of the
    // row.
    IdaBrowser->OnGetText = [this, Selected](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                             QString&) {
        // The row's box follows the selection whenever the row is drawn.
        if (!FSelectMode && Column == IdaBrowser->Header().MainColumn())
            SetRowCheck(Node, false, Selected);
    };
}

// Gives a duplicate of the grid's source, or null when the grid has none.
IidaDataSourcePtr TBrowserDlg::GetDataSourceCopy()
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    return source ? source->Duplicate() : nullptr;
}

// StoredProcedure reads the flag while values are fetched, so the records have to be refreshed
// before the change is seen. An index outside the fields is ignored.
void TBrowserDlg::SetUncoded(int Index, bool Value)
{
    if (Index < 0 || Index >= FUncoded.size())
        return;
    FUncoded[Index] = Value;
    IdaBrowser->RefreshRecords();
}

// The old mark is taken off before a new one is put on, so repeated calls don't pile them up:
// "Plan *" stays "Plan *" with Flag set and becomes "Plan" without it.
QString TBrowserDlg::SetModifiedMark(const QString& Text, bool Flag)
{
    QString result = Text;
    if (result.endsWith(QStringLiteral(" *")))
        result.chop(2);
    if (Flag)
        result += QStringLiteral(" *");
    return result;
}

// Sets no range here. It is called with the grid's source when the index changes and with the
// counter's source when counting starts, so code put here has to work on the argument and not on
// the grid.
void TBrowserDlg::RangeApply(const IidaDataSourcePtr&) {}

// Stands in front of the hook the source had before. Passing the call on keeps that hook's
// conversions working, and returning early leaves Value as stored.
void TBrowserDlg::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // A field shown uncoded keeps its stored value.
    if (FieldIndex >= 0 && FieldIndex < FUncoded.size() && FUncoded[FieldIndex])
        return;
    if (FOldStoredProc)
        FOldStoredProc(Rec, FieldIndex, FieldName, Value);
}

// Puts a condition on the grid without any message and tells whether it took. An empty text skips
// the precompiler and takes the filter off.
bool TBrowserDlg::putFilter(const QString& Text)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return false;
    QString compiled;
    QString error;
    // A condition that cannot be precompiled is refused as the source would
    // refuse it: the grid and the counter go on without the browser's filter.
    if (!Text.isEmpty() && !TFilterWizardDlg::FilterPrecompile(Text, compiled, error)) {
        IdaBrowser->FilterApply(BrowserUserFilterName(), QString());
        return false;
    }
    return IdaBrowser->FilterApply(BrowserUserFilterName(), compiled);
}

// Tries the filter first and changes the form's state only once it has been accepted. After a
// refusal FFilter, its text and its description are still those of the filter before.
bool TBrowserDlg::ApplyFilter(const QString& Filter)
{
    QString compiled;
    QString error;
    // Fails before the grid is touched, so there is nothing to put back.
    if (!Filter.isEmpty() && !TFilterWizardDlg::FilterPrecompile(Filter, compiled, error)) {
        MessageError(QStringLiteral("Chybný filtr: %1").arg(error));
        return false;
    }
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source && !IdaBrowser->FilterApply(BrowserUserFilterName(), compiled)) {
        // Read before the old filter is put back, because applying that one could replace the
        // source's last error.
        const QString reason = source->GetLastErrorText();
        // The previous filter goes back on, so that grid and counter agree.
        if (!putFilter(FFilterIda))
            putFilter(QString());
        MessageError(QStringLiteral("Chybný filtr: %1").arg(reason));
        return false;
    }
    // A typed filter is a template of no name, kept with the browser's state.
    FFilter.Make(tacPrivate, QString(), Filter.isEmpty() ? QString() : TFilterTree().GetTemplateData(Filter, true));
    // The description as the stored filter gives it back next time.
    QString stored;
    ReadTemplateText(FFilter.Data, stored, FFilterDescription);
    FFilterIda = Filter;
    FFilterResult = true;
    // The count shown belongs to the old filter, so counting starts again.
    RestartRecordCounter();
    UpdateSelectionStatus();
    UpdateFilterStatus();
    UpdateControls();
    return true;
}

// Translates between stored codes and texts in both directions: for a hint the code becomes its
// text, and for a search the typed text becomes its code. Whatever can't be translated leaves
// Value as it came.
void TBrowserDlg::IdaBrowserChangeValueBeforeSearch(const QString& FieldName, int ChangeFor, QVariant& Value)
{
    const TWizardFields& wizards = IdaBrowser->Wizards();
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const int index = source ? source->FieldIndex(FieldName) : -1;
    // A field with a SearchConst isn't translated, and neither is a name the source or the
    // descriptions don't know.
    if (index < 0 || index >= wizards.size() || !wizards[index].SearchConst.isEmpty())
        return;
    const TWizardField& w = wizards[index];
    const bool hint = ChangeFor == cfHint;
    switch (w.DataType) {
    // In a search only a string is looked up, so a value that already is a number passes through
    // unchanged.
    case wtCodeBook: {
        if (hint) {
            bool ok = false;
            const qlonglong code = Value.toLongLong(&ok);
            QString text;
            if (ok && BrowserCodeBookText(w.Params, code, text))
                Value = text;
        } else if (Value.typeId() == QMetaType::QString) {
            int64_t code = 0;
            if (BrowserCodeBookSearch(w.Params, Value.toString(), code))
                Value = qlonglong(code);
        }
        break;
    }
    // The three kinds share one path, because the layer functions are told the kind through
    // w.DataType.
    case wtStreet:
    case wtDistrict:
    case wtCadaster: {
        // The stored number and the layer's name of it; without the layer
        // both stay as they are.
        if (hint) {
            bool ok = false;
            const int number = Value.toString().toInt(&ok);
            QString name;
            if (ok && WizardLayerName(w.DataType, number, Value.toString(), name))
                Value = name;
        } else if (Value.typeId() == QMetaType::QString) {
            int32_t number = 0;
            if (WizardLayerNumber(w.DataType, Value.toString(), number))
                Value = number;
        }
        break;
    }
    case wtGrfKind: {
        if (hint) {
            bool ok = false;
            const int kind = Value.toString().toInt(&ok);
            if (ok) {
                // Only the low byte names the kind: 0x0203 & 0xFF = 3 gives "Plocha". A number
                // past the table, such as 12, gives an empty text.
                const int low = kind & 0xFF;
                Value = low < int(cGrfKindNames.size()) ? cGrfKindNames[size_t(low)] : QString();
            }
        } else {
            // The last kind whose name begins with the typed text.
            const QString typed = Value.toString();
            // Entry 0 is the placeholder for an unknown kind and isn't searched. The loop doesn't
            // stop at the first match: "Ob" fits 7 and 9 and gives 9, while "Obr" gives 7.
            for (int kind = 1; kind < int(cGrfKindNames.size()); ++kind)
                if (cGrfKindNames[size_t(kind)].startsWith(typed, Qt::CaseInsensitive))
                    Value = kind;
        }
        break;
    }
    default:
        break;
    }
}

// Sees the events of the grid, its viewport and its header before they do. Returning true keeps an
// event from them; mouse moves are only looked at and go on.
bool TBrowserDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == IdaBrowser && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // F2 is caught before the grid handles the key. The keypad flag is masked out, and any
        // other modifier leaves the key to the grid.
        if (key->key() == Qt::Key_F2 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            FilterTextClick();
            return true;
        }
    }
    // The form's header menu replaces the grid's own.
    if (Watched == IdaBrowser->header()->viewport() && Event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(Event);
        // The column under the pointer is worked out first, because HeaderMnuPopup runs next and
        // no mouse move need have come before the menu event.
        IdaBrowserHeaderMouseMove(menu->pos());
        HeaderMnuPopup();
        // A menu without entries isn't opened, but the event still counts as handled.
        if (!HeaderMnu->isEmpty())
            HeaderMnu->popup(menu->globalPos());
        return true;
    }
    if (Event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(Event)->position().toPoint();
        if (Watched == IdaBrowser->viewport())
            IdaBrowserMouseMove(at);
        else if (Watched == IdaBrowser->header()->viewport())
            IdaBrowserHeaderMouseMove(at);
    }
    return TxForm::eventFilter(Watched, Event);
}

// Makes the hint from the column's title and the cell's full text, so a value cut off by a narrow
// column can be read. Off the rows the hint is cleared, or the last one would stay.
void TBrowserDlg::IdaBrowserMouseMove(const QPoint& At)
{
    const QModelIndex hit = IdaBrowser->indexAt(At);
    PVirtualNode node = IdaBrowser->NodeOf(hit);
    const int column = IdaBrowser->TreeColumn(hit.column());
    TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(column);
    QString hint;
    if (node && c)
        hint = c->Text() + QStringLiteral(": ") + IdaBrowser->Text(node, column).trimmed();
    IdaBrowser->viewport()->setToolTip(hint);
}

// Remembers the header column under the pointer in FHeaderSelectColumn, where the number of a
// column, -2 and -1 tell three cases apart.
void TBrowserDlg::IdaBrowserHeaderMouseMove(const QPoint& At)
{
    QHeaderView* header = IdaBrowser->header();
    const int section = header->logicalIndexAt(At);
    TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(section);
    if (c) {
        FHeaderSelectColumn = section;
        header->viewport()->setToolTip(c->Text());
    } else {
        // Right of the last column, or no column at all.
        FHeaderSelectColumn = header->count() > 0 && At.x() >= header->length() - header->offset() ? -2 : -1;
        header->viewport()->setToolTip(QString());
    }
}

// Serves F2 when the key wasn't caught in the grid, for instance when a button has the focus.
void TBrowserDlg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        FilterTextClick();
        return;
    }
    TxForm::keyPressEvent(e);
}

// The selected record is copied into FRec first, and the dialog is accepted only if that worked.
// Outside the choosing mode nothing happens, so a double click is harmless when just browsing.
void TBrowserDlg::OkBtnClick()
{
    if (FSelectMode && FRec && IdaBrowser->GetSelected(FRec))
        accept();
}

// Polls the counter instead of being called by it, so the status bar is written from the timer's
// own event.
void TBrowserDlg::CounterTimerTimer()
{
    if (FRecordCounterId <= 0)
        return;
    QString total;
    QString filtered;
    // Either text may still be empty. Both give "12 / 340", one alone stands without the slash,
    // and with neither question marks are shown.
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
