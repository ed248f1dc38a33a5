/*
 * Lays out a report from a template's XML text and a data source and lets the user page through,
 * zoom, print and save it. The class functions build a form, give it the template, the source and
 * the draw callback, and turn exceptions into a message and False. Commands that change the
 * printer or the print configuration hold the report's updates, apply the settings, load the
 * template again, lay out or print the pages, and then refresh the view and the buttons. The zoom
 * box holds the zoom: buttons, the report's own zoom request and restored settings only move its
 * index, and its handler passes the value on.
 */
#include "kernel/print/PrintPreview.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/PictureTypes.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PrintAreaTemplate.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/print/ReportTypes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString cClassName = QStringLiteral("TfrmPrintPreview");
const QString cInterruptQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString cEmpty = QStringLiteral("Sestava je prázdná");
// The two places take the class name and the exception text, in this order, so the argument lists
// of Print and GetCanvasSize must keep it.
const QString cUnexpected = QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s");
// The picture quality of saved JPEG pages.
constexpr int SaveQuality = 85;

// A null source counts as empty, so Execute and SaveToFile give the same warning for no source and
// for no records, and progress totals need no check of their own.
int RecordCount(const IidaDataSourcePtr& Source)
{
    return Source ? Source->GetRecordCount() : 0;
}

// The report's progress reports advance the innermost progress run and
// answer its interrupt.
void StepProgress(TcrPreviewReport*, bool& Aborted)
{
    // The run's total is the count given to ProgressInit, records or printed pages, so one call of
    // this callback is taken as one of them.
    ProgressIncrement(1);
    // The flag is assigned, not only raised: a value the report passed in is overwritten. The map
    // drawing hook set in the constructor differs, it never clears its flag.
    Aborted = ProgressInterrupted();
}

// The keys of the view kept beside the window's placement.
const QString cZoomKey = QStringLiteral("Report\\Zoom");
// The positions are plain scroll bar values, so they fit the view only together with the zoom
// saved beside them.
const QString cHorzKey = QStringLiteral("Report\\HorzPosition");
const QString cVertKey = QStringLiteral("Report\\VertPosition");

} // namespace

// The entry can be replaced or emptied from outside; SaveAs tests it before the call and offers
// only pictures when it is empty.
std::function<QString()> TfrmPrintPreview::PdfFilterEntry = [] {
    return QStringLiteral("Soubor Adobe PDF|*.pdf|");
};

const QList<int>& TfrmPrintPreview::ZoomSteps()
{
    // The zoom box is filled in this order and ZoomStep moves by index, so the values must stay
    // ascending. The constructor preselects the entry 100, which therefore has to stay in the
    // list.
    static const QList<int> steps{10, 25, 50, 75, 100, 150, 250, 500, 800, 1200, 1600};
    return steps;
}

// Builds the bars first and the report after them. The action handlers may name FReport before it
// exists because they run only when triggered; the zoom box, whose index is already set during
// construction, is connected only after the report is there.
TfrmPrintPreview::TfrmPrintPreview(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Náhled tiskové sestavy "));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FToolBar = new QToolBar(this);
    layout->addWidget(FToolBar);
    sbxReport = new QScrollArea(this);
    sbxReport->setObjectName(QStringLiteral("sbxReport"));
    // LayoutView sizes the sheet itself; a resizable scroll area would stretch it to the viewport
    // instead.
    sbxReport->setWidgetResizable(false);
    sbxReport->setBackgroundRole(QPalette::Dark);
    FSheet = new QWidget;
    sbxReport->setWidget(FSheet);
    layout->addWidget(sbxReport, 1);
    stbPrintPreview = new QStatusBar(this);
    stbPrintPreview->setObjectName(QStringLiteral("stbPrintPreview"));
    layout->addWidget(stbPrintPreview);

    const auto action = [this](QAction*& Field, const char* Name, const QString& Caption, const QString& Hint,
                               const QKeySequence& Key, auto Slot) {
        // Field refers to the member pointer, so the new action is stored in the form. The hover
        // handler captures the pointer's value, since the reference ends with this call.
        Field = new QAction(Caption, this);
        Field->setObjectName(QString::fromLatin1(Name));
        Field->setStatusTip(Hint);
        Field->setToolTip(Hint);
        if (!Key.isEmpty())
            Field->setShortcut(Key);
        Field->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the form as well as to the toolbar ties its shortcut to the window,
        // so the key works whichever child has the focus.
        addAction(Field);
        // The long hint of a command shows in the status bar.
        connect(Field, &QAction::hovered, this, [this, Field] { stbPrintPreview->showMessage(Field->statusTip()); });
        connect(Field, &QAction::triggered, this, Slot);
    };
    action(actFirstPage, "actFirstPage", QStringLiteral("První stránka"), QStringLiteral("Zobrazí první stránku"),
           QKeySequence(Qt::Key_Home), [this] {
               FReport->FirstPage();
               UpdatePageControls();
           });
    action(actPriorPage, "actPriorPage", QStringLiteral("Předchozí stránka"),
           QStringLiteral("Zobrazí předchozí stránku"), QKeySequence(Qt::Key_PageUp), [this] {
               FReport->PreviousPage();
               UpdatePageControls();
           });
    FToolBar->addAction(actFirstPage);
    FToolBar->addAction(actPriorPage);
    FPageLabel = new QLabel(this);
    FPageLabel->setObjectName(QStringLiteral("lblPage"));
    FPageLabel->setMinimumWidth(60);
    FPageLabel->setAlignment(Qt::AlignCenter);
    FToolBar->addWidget(FPageLabel);
    action(actNextPage, "actNextPage", QStringLiteral("Následující stránka"),
           QStringLiteral("Zobrazí následující stránku"), QKeySequence(Qt::Key_PageDown), [this] {
               FReport->NextPage();
               UpdatePageControls();
           });
    action(actLastPage, "actLastPage", QStringLiteral("Poslední stránka"), QStringLiteral("Zobrazí poslední stránku"),
           QKeySequence(Qt::Key_End), [this] {
               FReport->LastPage();
               UpdatePageControls();
           });
    FToolBar->addAction(actNextPage);
    FToolBar->addAction(actLastPage);
    FToolBar->addSeparator();
    action(actZoomOut, "actZoomOut", QStringLiteral("Oddálit"), QStringLiteral("Zmenší zobrazení stránky"),
           QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)), [this] { ZoomStep(-1); });
    FToolBar->addAction(actZoomOut);
    cbiZoom = new QComboBox(this);
    cbiZoom->setObjectName(QStringLiteral("cbiZoom"));
    // Each entry carries the text, such as "150%", and the bare number 150 as its data.
    // ZoomPercent and SetZoomPercent use the data, the restoring of the placement looks for the
    // text.
    for (int step : ZoomSteps())
        cbiZoom->addItem(QString::number(step) + QLatin1Char('%'), step);
    cbiZoom->setCurrentIndex(int(ZoomSteps().indexOf(100)));
    FToolBar->addWidget(cbiZoom);
    action(actZoomIn, "actZoomIn", QStringLiteral("Přiblížit"), QStringLiteral("Zvětší zobrazení stránky"),
           QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)), [this] { ZoomStep(1); });
    FToolBar->addAction(actZoomIn);
    FToolBar->addSeparator();
    action(actPrint, "actPrint", QStringLiteral("Tisk"), QStringLiteral("Vytiskne sestavu"),
           QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintPages(); });
    action(actSave, "actSave", QStringLiteral("Uložit jako ..."),
           QStringLiteral("Uloží stránky sestavy do souborů obrázků nebo PDF"), QKeySequence(), [this] { SaveAs(); });
    action(actPrintCfg, "actPrintCfg", QStringLiteral("Konfigurace tisku ..."),
           QStringLiteral("Nastavení konfigurace tisku"), QKeySequence(Qt::Key_F10), [this] { EditPrintCfg(); });
    action(actPrinterSetup, "actPrinterSetup", QStringLiteral("Nastavení tiskárny ..."),
           QStringLiteral("Nastavení tiskárny"), QKeySequence(), [this] { PrinterSetup(); });
    action(actClose, "actClose", QStringLiteral("Zavřít"), QStringLiteral("Zavře náhled"), QKeySequence(),
           [this] { accept(); });
    for (QAction* a : {actPrint, actSave, actPrintCfg, actPrinterSetup, actClose})
        FToolBar->addAction(a);

    // The report is a child of the sheet, so it scrolls with it and LayoutView can centre it
    // there.
    FReport = new TcrPreviewReport(FSheet);
    FReport->setObjectName(QStringLiteral("crReport"));
    FReport->AppName = ApplicationTitle();
    if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
        FReport->ActiveUserName = admin->ActiveUserName();
    ApplyPrintCfg();
    FReport->UpdateProgress = &StepProgress;
    // The move is added to the current bar values; a scroll bar keeps itself within its range, so
    // a drag past the edge just stops there.
    FReport->OnHandMove = [this](TcrPreviewReport*, int dx, int dy) {
        sbxReport->horizontalScrollBar()->setValue(sbxReport->horizontalScrollBar()->value() + dx);
        sbxReport->verticalScrollBar()->setValue(sbxReport->verticalScrollBar()->value() + dy);
    };
    FReport->OnZoom = [this](TcrPreviewReport*, TZoomDirection Direction) { ZoomStep(Direction == zdUp ? 1 : -1); };
    // The single path by which a zoom reaches the report: 150 in the box becomes the factor 1.5.
    // The report's size changes with it, so the scroll ranges are computed anew and the zoom
    // buttons judged again.
    connect(cbiZoom, &QComboBox::currentIndexChanged, this, [this] {
        FReport->BeginUpdate();
        FReport->SetZoom(float(ZoomPercent()) / 100.0f);
        FReport->EndUpdate();
        LayoutView(true);
        UpdatePageControls();
    });

    // Map drawing inside the pages stops when the user interrupts the run.
    if (const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr) {
        // The hook found here goes back in the destructor. The separate flag is needed because an
        // empty hook is also a value to restore, different from having had no process control at
        // all.
        FOldOnUpdate = process->GetOnUpdate();
        FHasOldOnUpdate = true;
        // While the form lives this hook replaces the earlier one, which is not called from here.
        process->SetOnUpdate([](bool& Abort) {
            if (ProgressInterrupted())
                Abort = true;
        });
    }

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // The zoom is saved as a bare number, so "150" is completed to "150%" before the search,
        // and a text that already ends with the sign is taken as it is. A missing key gives "%",
        // which matches nothing and leaves the zoom alone.
        const QString zoom = Ini.ReadString(Section, cZoomKey, QString());
        const int index = cbiZoom->findText(zoom.endsWith(QLatin1Char('%')) ? zoom : zoom + QLatin1Char('%'));
        if (index >= 0)
            cbiZoom->setCurrentIndex(index);
        // The bars come after the zoom, because the zoom's handler lays the view out and would
        // move them again.
        QScrollBar* h = sbxReport->horizontalScrollBar();
        QScrollBar* v = sbxReport->verticalScrollBar();
        h->setValue(Ini.ReadInteger(Section, cHorzKey, h->value()));
        v->setValue(Ini.ReadInteger(Section, cVertKey, v->value()));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteString(Section, cZoomKey, QString::number(ZoomPercent()));
        Ini.WriteInteger(Section, cHorzKey, sbxReport->horizontalScrollBar()->value());
        Ini.WriteInteger(Section, cVertKey, sbxReport->verticalScrollBar()->value());
    };
    UpdatePageControls();
}

// Puts the earlier drawing hook back. The forms of the class functions are local variables, so
// this also happens when an exception leaves them.
TfrmPrintPreview::~TfrmPrintPreview()
{
    if (FHasOldOnUpdate)
        if (const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr)
            process->SetOnUpdate(FOldOnUpdate);
}

// Copies the colours and switches of the print configuration into the report, or the defaults when
// there is no map or print manager. Pages already laid out are not prepared again here;
// EditPrintCfg does that afterwards.
void TfrmPrintPreview::ApplyPrintCfg()
{
    const IPrintMgrPtr print = Map ? Map->GetPrint() : nullptr;
    const TPrintCfgRec cfg = print ? print->Cfg() : PrintCfgDefault;
    FReport->SetBackgroundColor(cfg.BackgroundColor);
    FReport->SetConflictColor(cfg.ConflictColor);
    FReport->SetMonochrome(cfg.Monochrome);
    FReport->SetResolveConflict(cfg.ResolveConflict);
}

// Replaces only the template's data and keeps its name. When the print-area mode is not running,
// or does not offer a template, FTemplate stays as it was, so callers can load from it in either
// case.
void TfrmPrintPreview::TakeModeTemplate()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd || !omd->GetIsRunning(omPrint))
        return;
    if (const auto mode = std::dynamic_pointer_cast<IPrintAreaTemplate>(omd->GetRunningMode(omPrint))) {
        // The refresh comes first, so that the template fetched next is the mode's current one.
        mode->RefreshTemplate();
        FTemplate.Data = mode->GetTemplate();
    }
}

// The source and the draw callback are set before the template is loaded and the pages are
// prepared, since Prepare takes its total from the source. Calling LayoutView only afterwards lets
// the scroll ranges follow the size of the finished report.
void TfrmPrintPreview::Open(const TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
                            const TReportComponentDrawEvent& ComponentDraw)
{
    FTemplate = Template;
    setWindowTitle(QStringLiteral("Náhled tiskové sestavy ") + Template.Name);
    FReport->SetDataSource(DataSource);
    FReport->OnComponentDraw = ComponentDraw;
    FReport->LoadFromXMLText(FTemplate.Data);
    Prepare();
    LayoutView(true);
    UpdatePageControls();
}

void TfrmPrintPreview::Prepare()
{
    ProgressInit(pmProgress, RecordCount(FReport->DataSource()),
                 QStringLiteral("Příprava náhledu sestavy ") + FTemplate.Name, cInterruptQuestion);
    // Created after the run has begun, the guard ends it on every way out, an exception from the
    // layout included.
    TProgressDoneGuard done;
    FReport->Preview();
}

// Reads the number stored with the chosen entry; with nothing chosen the result is 0.
int TfrmPrintPreview::ZoomPercent() const
{
    return cbiZoom->currentData().toInt();
}

// Accepts only values from ZoomSteps: 120 is ignored. Choosing the value already set emits no
// signal, so nothing is laid out again.
void TfrmPrintPreview::SetZoomPercent(int Percent)
{
    const int index = cbiZoom->findData(Percent);
    if (index >= 0)
        cbiZoom->setCurrentIndex(index);
}

// The bounds check also keeps the box from losing its choice: a step down from index 0 would give
// -1, which clears a combo box.
void TfrmPrintPreview::ZoomStep(int Direction)
{
    const int index = cbiZoom->currentIndex() + Direction;
    if (index >= 0 && index < cbiZoom->count())
        cbiZoom->setCurrentIndex(index);
}

QString TfrmPrintPreview::PageLabel() const
{
    return FPageLabel->text();
}

void TfrmPrintPreview::UpdatePageControls()
{
    const int number = FReport->PageNumber();
    const int count = FReport->PageCount();
    // Without pages the label reads "0/0" whatever number the report gives; page 3 of 7 reads
    // "3/7".
    FPageLabel->setText(QStringLiteral("%1/%2").arg(count ? number : 0).arg(count));
    actFirstPage->setEnabled(number > 1);
    actPriorPage->setEnabled(number > 1);
    actNextPage->setEnabled(number < count);
    actLastPage->setEnabled(number < count);
    const int index = cbiZoom->currentIndex();
    actZoomOut->setEnabled(index > 0);
    actZoomIn->setEnabled(index >= 0 && index < cbiZoom->count() - 1);
}

// Keeps the middle of the view in place across a change of size by storing it as a percentage.
// With a viewport 800 wide, the bar at 200 and a sheet of 2000, the middle is at 600, that is 30
// percent; if the report then grows to 3960, the new range is 4000, the middle 1200 and the bar
// goes to 800.
void TfrmPrintPreview::LayoutView(bool NewRanges)
{
    QScrollBar* bars[2] = {sbxReport->horizontalScrollBar(), sbxReport->verticalScrollBar()};
    const QSize client = sbxReport->viewport()->size();
    const int clients[2] = {client.width(), client.height()};
    const int ranges[2] = {FSheet->width(), FSheet->height()};
    // The point in the middle of the view, as a percentage of each range.
    int percents[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        if (ranges[i] > 0)
            percents[i] = RoundEven((clients[i] / 2.0 + bars[i]->value()) * 100.0 / ranges[i]);
    // The percentages must be taken before this, because the bars lose the old position here.
    for (QScrollBar* bar : bars)
        bar->setValue(0);
    // The 40 pixels are a margin of 20 on both sides. The sheet is never smaller than the
    // viewport: a report 600 wide in a viewport of 800 lies at 100, one of 1000 gets a sheet of
    // 1040 and lies at 20.
    if (NewRanges)
        FSheet->resize(std::max(FReport->width() + 40, client.width()), std::max(FReport->height() + 40, client.height()));
    FReport->move(std::max(20, (client.width() - FReport->width()) / 2),
                  std::max(20, (client.height() - FReport->height()) / 2));
    const int newRanges[2] = {FReport->width() + 40, FReport->height() + 40};
    for (int i = 0; i < 2; ++i)
        bars[i]->setValue(int(std::lround(percents[i] / 100.0 * newRanges[i] - clients[i] / 2.0)));
}

// Open may have laid the view out before the window had its final size, so the layout is repeated
// once it is shown.
void TfrmPrintPreview::showEvent(QShowEvent* Event)
{
    TxForm::showEvent(Event);
    LayoutView(true);
}

// Prints what the report has loaded, without loading the template itself; PrintPages and Print do
// that before calling it.
bool TfrmPrintPreview::PrintAll()
{
    ProgressInit(pmProgress, FReport->PrintedPageCount(), QStringLiteral("Tisk sestavy ") + FTemplate.Name,
                 cInterruptQuestion);
    TProgressDoneGuard done;
    if (FReport->Print(ApplicationTitle())) {
        // A print into a file (the PDF printer of a machine without one)
        // says where it went.
        if (const QPrinter* printer = ReportPrinter(); printer && printer->outputFormat() == QPrinter::PdfFormat)
            stbPrintPreview->showMessage(QStringLiteral("Vytištěno do souboru %1").arg(printer->outputFileName()));
        return true;
    }
    MessageError(FReport->LastError());
    return false;
}

// Asks for the printer and the pages, then loads the template again for the chosen printer and
// prints. Cancelling returns before the report is touched.
bool TfrmPrintPreview::PrintPages()
{
    TAplikRes* res = AplikRes();
    if (!res)
        return false;
    const int count = RecordCount(FReport->DataSource());
    QPrintDialog* dialog = res->PrintDialog();
    // Options that earlier users of the shared dialog added stay.
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (count > 1)
        dialog->setOption(QAbstractPrintDialog::PrintSelection, true);
    // An empty source still gets the range 1 to 1, since the upper bound must not fall below the
    // first page.
    dialog->setMinMax(1, std::max(count, 1));
    dialog->printer()->setFromTo(1, std::max(count, 1));
    if (TAplikRes::ExecDialog(*dialog) != QDialog::Accepted)
        return false;
    bool ok = false;
    FReport->BeginUpdate();
    {
        // The inner block ends the held updates before LayoutView measures the report, and the
        // guard does so when printing throws as well.
        const auto end = qScopeGuard([this] { FReport->EndUpdate(); });
        FReport->UpdatePrinter();
        TakeModeTemplate();
        FReport->LoadFromXMLText(FTemplate.Data);
        ok = PrintAll();
    }
    LayoutView(true);
    UpdatePageControls();
    return ok;
}

bool TfrmPrintPreview::SavePages(const QString& FileName)
{
    ProgressInit(pmProgress, RecordCount(FReport->DataSource()), QStringLiteral("Ukládání do souboru..."),
                 cInterruptQuestion);
    TProgressDoneGuard done;
    // The quality is passed with every file name, whatever format its extension stands for.
    if (FReport->SaveToFile(FileName, SaveQuality))
        return true;
    MessageError(FReport->LastError());
    return false;
}

bool TfrmPrintPreview::SaveAs()
{
    TAplikRes* res = AplikRes();
    if (!res)
        return false;
    TFileDialog* dialog = res->SaveDialog();
    dialog->SetDefaultExt(QStringLiteral(".bmp"));
    // The dialog is shared, so the overwrite question is added to its options rather than
    // replacing them.
    dialog->SetOptions(dialog->Options() + ofOverwritePrompt);
    const TImagePictureTypes types{itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf};
    dialog->SetFilter(GetImagePictureFilter(types, false, false) + (PdfFilterEntry ? PdfFilterEntry() : QString()));
    if (!dialog->Execute())
        return false;
    return SavePages(dialog->FileName());
}

// Opens the configuration at the print section for the active user, or for user 0 when there is no
// administration. Only an accepted edit prepares the pages again.
bool TfrmPrintPreview::EditPrintCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    if (!cfg)
        return false;
    const ISysAdminMgrPtr admin = Map->GetSysAdmin();
    if (!cfg->EditCfg(admin ? admin->ActiveUser() : 0, QStringLiteral("Modes\\Print")))
        return false;
    FReport->BeginUpdate();
    {
        const auto end = qScopeGuard([this] { FReport->EndUpdate(); });
        ApplyPrintCfg();
        TakeModeTemplate();
        FReport->LoadFromXMLText(FTemplate.Data);
        Prepare();
    }
    LayoutView(true);
    UpdatePageControls();
    return true;
}

// Follows the same steps as EditPrintCfg, but takes over the printer where that one applies the
// configuration.
bool TfrmPrintPreview::PrinterSetup()
{
    TAplikRes* res = AplikRes();
    if (!res || TAplikRes::ExecDialog(*res->PrinterSetupDialog()) != QDialog::Accepted)
        return false;
    FReport->BeginUpdate();
    {
        const auto end = qScopeGuard([this] { FReport->EndUpdate(); });
        FReport->UpdatePrinter();
        TakeModeTemplate();
        FReport->LoadFromXMLText(FTemplate.Data);
        Prepare();
    }
    LayoutView(true);
    UpdatePageControls();
    return true;
}

// ---- class functions ----------------------------------------------------------------

namespace {

// The commands of the main window were judged while the preview or its
// printing held the program: they are judged again as it ends, so that the
// menus are usable at once.
void RefreshMainWindowCommands()
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

} // namespace

// The refresh guard is declared outside the try block, so it runs after the form is gone and after
// any error message was closed.
bool TfrmPrintPreview::Execute(const TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
                               const TReportComponentDrawEvent& ComponentDraw)
{
    const auto refresh = qScopeGuard(&RefreshMainWindowCommands);
    try {
        if (RecordCount(DataSource) == 0) {
            MessageWarning(cEmpty);
            return false;
        }
        TfrmPrintPreview form;
        form.Open(Template, DataSource, ComponentDraw);
        return form.DoExecute();
    } catch (const EMsg& e) {
        MessageError(e.Message());
    } catch (const std::exception& e) {
        MessageError(ExceptionText(e));
    }
    return false;
}

// Fills the form without Open, so no preview is prepared before printing, and it does not test for
// an empty source. The shared printer may still carry copies and a page range from an earlier
// dialog, so both are reset.
bool TfrmPrintPreview::Print(const TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
                             const TReportComponentDrawEvent& ComponentDraw)
{
    const auto refresh = qScopeGuard(&RefreshMainWindowCommands);
    try {
        TfrmPrintPreview form;
        form.FTemplate = Template;
        form.FReport->SetDataSource(DataSource);
        form.FReport->OnComponentDraw = ComponentDraw;
        form.FReport->LoadFromXMLText(Template.Data);
        if (QPrinter* printer = ReportPrinter()) {
            printer->setCopyCount(1);
            printer->setPrintRange(QPrinter::AllPages);
        }
        return form.PrintAll();
    } catch (const std::exception& e) {
        MessageErrorFmt(cUnexpected, {cClassName, ExceptionText(e)});
    }
    return false;
}

// Makes two progress runs one after the other: Open lays the pages out, then SavePages writes
// them.
bool TfrmPrintPreview::SaveToFile(const TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
                                  const QString& FileName, const TReportComponentDrawEvent& ComponentDraw)
{
    try {
        if (RecordCount(DataSource) == 0) {
            MessageWarning(cEmpty);
            return false;
        }
        TfrmPrintPreview form;
        form.Open(Template, DataSource, ComponentDraw);
        return form.SavePages(FileName);
    } catch (const EMsg& e) {
        MessageError(e.Message());
    } catch (const std::exception& e) {
        MessageError(ExceptionText(e));
    }
    return false;
}

// Uses a bare report instead of a form, so neither the drawing hook nor the print configuration is
// involved. Both sizes are zeroed first and stay defined when reading the template throws.
bool TfrmPrintPreview::GetCanvasSize(const TTemplateCfg& Template, const QString& CanvasID, double& Width,
                                     double& Height)
{
    Width = 0;
    Height = 0;
    try {
        TcrPreviewReport report;
        return report.GetCanvasSizeFromXMLText(Template.Data, CanvasID, Width, Height);
    } catch (const std::exception& e) {
        MessageErrorFmt(cUnexpected, {cClassName, ExceptionText(e)});
    }
    return false;
}
