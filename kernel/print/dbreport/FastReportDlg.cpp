/*
 * Joins the report designer, the on-screen viewer and the printing and export of a laid-out
 * report. The registered service passes its calls to static methods, which set the canvas
 * callbacks first, because the canvas views find them in shared state and not through the form. A
 * designer run then works on the template alone, while the viewer must have Prepare called before
 * it is shown: Prepare fills the report's scope, loads the template and lays out the pages.
 * Painting, printing and export then read the same TdbReport. Exceptions that reach the static
 * methods end in a message dialog.
 */
#include "kernel/print/dbreport/FastReportDlg.h"

#include "kernel/base/OutputFiles.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/PrintFile.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/DbReportExport.h"
#include "kernel/print/dbreport/FrCanvas.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString cClassName = QStringLiteral("TfrmFastReport");
// The three prefixes stand before the backslash of a template entry. TemplateEntries writes them
// and ReadTemplateEntry parses them, so a changed spelling has to suit both.
const QString cCommonEntry = QStringLiteral("EditCommon");
const QString cPrivateEntry = QStringLiteral("Edit");
const QString cFactoryEntry = QStringLiteral("Factory");

// Holds no state of its own, so the one instance Register installs can serve every call.
class TFastReportService : public IFastReport
{
public:
    void Preview(const QString& GroupName, const TTemplateCfg& Template, const TfrReportArgs& Args) override
    {
        TfrmFastReport::Preview(GroupName, Template, Args);
    }
    bool Design(const QString& GroupName, TTemplateCfg& Template, const TfrReportArgs& Args) override
    {
        return TfrmFastReport::Design(GroupName, Template, Args);
    }
};

// Shows an Exception as it is, so that nothing it carries is lost. Other standard exceptions have
// only what(), whose bytes are read in the local 8-bit encoding and wrapped in a new Exception.
void showFailure(const std::exception& E)
{
    if (const auto* e = dynamic_cast<const Exception*>(&E))
        ShowDialogException(*e, cClassName);
    else
        ShowDialogException(Exception(QString::fromLocal8Bit(E.what())), cClassName);
}

// Logical dots per inch of the primary screen, which turn the page's millimetres into widget
// pixels. Without a screen 96 is used, so Fit still gets a usable scale.
double screenDpi()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    return 96;
}

} // namespace

// ---------------------------------------------------------------------------
// TfrmFastReport

TfrmFastReport::TfrmFastReport(QWidget* Owner) : TfrmPrintWizard(Owner)
{
    setObjectName(QStringLiteral("frmFastReport"));
    setWindowTitle(QStringLiteral("Návrh databázové sestavy"));
    FormStorage.Section = objectName();
    TdbReport::InstallComponents(Report());
    NewFromTemplateMnu = new QMenu(QStringLiteral("Nová podle šablony"), this);
    NewFromTemplateMnu->setObjectName(QStringLiteral("NewFromTemplateMnu"));
    TemplateMnu->insertMenu(NewTemplateMnu, NewFromTemplateMnu);
    // insertMenu has put the submenu before NewTemplateMnu. Inserting NewTemplateMnu again, now
    // before the submenu, moves it, so the plain new template comes first and the submenu follows
    // it.
    TemplateMnu->insertAction(NewFromTemplateMnu->menuAction(), NewTemplateMnu);
    // Filled at each opening, not once here, so the list follows the current FTemplateGroup and
    // templates saved in the meantime. Each action captures its entry by value, because the loop's
    // list is gone when the action is triggered.
    connect(NewFromTemplateMnu, &QMenu::aboutToShow, this, [this] {
        NewFromTemplateMnu->clear();
        for (const QString& entry : TemplateEntries(FTemplateGroup)) {
            QAction* a = NewFromTemplateMnu->addAction(entry);
            connect(a, &QAction::triggered, this, [this, entry] { NewFromEntry(entry); });
        }
        // A disabled line tells the user that the group has no templates.
        if (NewFromTemplateMnu->isEmpty())
            NewFromTemplateMnu->addAction(QStringLiteral("(žádné šablony)"))->setEnabled(false);
    });
}

// Loads the entry's data but not its identity: the report becomes private and nameless even when
// it came from a common or factory template. When the entry cannot be read, the method returns
// before it touches the open report.
bool TfrmFastReport::NewFromEntry(const QString& Entry)
{
    TTemplateCfg t;
    if (!ReadTemplateEntry(FTemplateGroup, Entry, t))
        return false;
    // The old data stay: the new report counts as changed until it is saved.
    LoadTemplateData(t.Data);
    FTemplateAccess = tacPrivate;
    FTemplateName.clear();
    UpdateCaption();
    UpdateTemplateMenu();
    return true;
}

TfrmFastReport::~TfrmFastReport() = default;

void TfrmFastReport::Register()
{
    SetFastReport(std::make_shared<TFastReportService>());
}

// Builds the name=caption list that Design hands to the wizard. A field CENA with the caption Cena
// in the source Polozky gives "Polozky.CENA=Polozky.Cena"; without a caption the field name stands
// on both sides. Entries with no data source are skipped.
QStringList TfrmFastReport::ScopeFieldNames(const TfrReportArgs& Args)
{
    QStringList names;
    for (const TfrDataSource& other : Args.OtherDataSources) {
        if (!other.DataSource)
            continue;
        const QString source = other.LogicalName.isEmpty() ? other.DataSource->GetName() : other.LogicalName;
        for (int i = 0; i < other.DataSource->GetFieldCount(); ++i) {
            const QString field = other.DataSource->GetFields(i).Name;
            const QString caption = other.DataSource->GetFieldCaption(i);
            names.append(source + u'.' + field + u'=' + source + u'.' + (caption.isEmpty() ? field : caption));
        }
    }
    // A temporary scope is enough to list the variables: it gets only the caller's AppVariables,
    // and RegisteredVariables returns what a report's scope would know. Names that begin with a
    // space are not offered.
    TdbReportScope scope;
    scope.AppVariables = Args.AppVariables;
    for (const TfrAppVariable& v : scope.RegisteredVariables())
        if (!v.Name.startsWith(u' '))
            names.append(v.Name + u'=' + v.Name);
    return names;
}

// Lists the group's entries in the order factory, common, private, each as prefix, backslash and
// name. Without a template manager the list is empty, and the designer's submenu then shows its
// placeholder.
QStringList TfrmFastReport::TemplateEntries(const QString& GroupName)
{
    QStringList entries;
    const ITemplateMgrPtr mgr = TemplateManager();
    if (!mgr)
        return entries;
    QStringList names;
    // The program's own templates come first: a new report starts from them
    // on an installation that has no templates of its own yet.
    mgr->ListNames(tmFastReport, GroupName, tacFactory, names);
    for (const QString& n : names)
        entries.append(cFactoryEntry + u'\\' + n);
    // Emptied before the next kind is listed, so that names already added cannot come back under
    // another prefix.
    names.clear();
    mgr->ListNames(tmFastReport, GroupName, tacCommon, names);
    for (const QString& n : names)
        entries.append(cCommonEntry + u'\\' + n);
    names.clear();
    mgr->ListNames(tmFastReport, GroupName, tacPrivate, names);
    for (const QString& n : names)
        entries.append(cPrivateEntry + u'\\' + n);
    return entries;
}

// Splits the entry at its last backslash: "EditCommon\Faktura" gives the kind EditCommon and the
// name Faktura. An entry without a backslash is refused. The result is read into a local template,
// so the caller's Template keeps its content when the method returns false.
bool TfrmFastReport::ReadTemplateEntry(const QString& GroupName, const QString& Entry, TTemplateCfg& Template)
{
    const ITemplateMgrPtr mgr = TemplateManager();
    const qsizetype slash = Entry.lastIndexOf(u'\\');
    if (!mgr || slash < 0)
        return false;
    const QString kind = Entry.left(slash);
    const TTemplateAccess access = kind.compare(cCommonEntry, Qt::CaseInsensitive) == 0    ? tacCommon
                                   : kind.compare(cFactoryEntry, Qt::CaseInsensitive) == 0 ? tacFactory
                                                                                           : tacPrivate;
    TTemplateCfg t;
    t.Make(access, Entry.mid(slash + 1), QString());
    if (!mgr->Read(tmFastReport, GroupName, t))
        return false;
    Template = t;
    return true;
}

// Both ways to a new report, NewTemplateClick with empty data and NewFromEntry with a template's
// data, come through here. Empty data are replaced by the built-in new template.
void TfrmFastReport::LoadTemplateData(const QString& Data)
{
    // Database reports are column reports: their branches stack and resize.
    // The type is no part of the stored template, so it is set before each load.
    TrTemplateProperties t = Report()->TemplateProperties();
    t.TemplateType = rttColumn;
    Report()->SetTemplateProperties(t);
    TfrmPrintWizard::LoadTemplateData(Data.isEmpty() ? TdbReport::NewTemplateData() : Data);
}

void TfrmFastReport::NewTemplateClick()
{
    LoadTemplateData(QString());
}

bool TfrmFastReport::Design(const QString& GroupName, TTemplateCfg& Template, const TfrReportArgs& Args)
{
    TfrCanvasView::SetCallbacks(Args.GetCanvasNames, Args.CanvasDraw);
    try {
        std::unique_ptr<TfrmFastReport> form(new TfrmFastReport());
        // Copied so that the lambda holds its own callback. The lambda checks it at the call, so a
        // caller that sets none simply adds no canvas names.
        const TfrGetCanvasNamesEvent names = Args.GetCanvasNames;
        return form->Run(
            tmFastReport, GroupName, Template, Args.DataSource,
            [names](QStringList& Names) {
                if (names)
                    names(Names);
            },
            {}, ScopeFieldNames(Args));
    } catch (const std::exception& e) {
        // The form is already destroyed here, as unwinding left the try block first. The false
        // returned below tells the caller the same as a run that changed nothing.
        showFailure(e);
    }
    return false;
}

void TfrmFastReport::Preview(const QString&, const TTemplateCfg& Template, const TfrReportArgs& Args)
{
    TfrCanvasView::SetCallbacks(Args.GetCanvasNames, Args.CanvasDraw);
    try {
        TFastReportViewer viewer(Template, Args);
        // Laid out before the dialog opens, so a broken template or a failed layout ends in the
        // message and no empty viewer appears.
        viewer.Prepare();
        TAplikRes::ExecDialog(viewer);
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

// ---------------------------------------------------------------------------
// TFastReportViewer

std::function<void(TFastReportViewer&)> TFastReportViewer::OnShownForTest;
// Replaceable so that printing can run without a user. PrintReport skips the question altogether
// when the function is empty.
std::function<bool(QPrinter&)> TFastReportViewer::ExecPrintDialog = [](QPrinter& Printer) {
    QPrintDialog dialog(&Printer);
    return TAplikRes::ExecDialog(dialog) == QDialog::Accepted;
};

// The shown page at the screen's resolution and the zoom.
class TFastReportViewer::TPageView : public QWidget
{
public:
    explicit TPageView(TFastReportViewer* Viewer) : QWidget(nullptr), FViewer(Viewer)
    {
        setObjectName(QStringLiteral("PageView"));
    }
    void Fit()
    {
        const TdbReport* r = FViewer->Report();
        // Pixels per millimetre. At 96 dpi and zoom 1 a page of 210 x 297 mm becomes 793 x 1122
        // pixels, as the int casts cut the fractions off.
        const double scale = screenDpi() / 25.4 * FViewer->FZoom;
        resize(int(r->TemplateWidth() * scale), int(r->TemplateHeight() * scale));
        // A resize to the same size repaints nothing, so the repaint is asked for separately.
        update();
    }

protected:
    void paintEvent(QPaintEvent* Event) override
    {
        QPainter painter(this);
        const QRect exposed = Event->rect();
        painter.fillRect(exposed, Qt::white);
        const TdbReport* r = FViewer->Report();
        if (!r || FViewer->FPageIndex >= r->PageCount() || exposed.isEmpty())
            return;
        // The page plays back on an image of the exposed part: played on the
        // widget itself the recorded page left the view white.
        const qreal ratio = devicePixelRatioF();
        // The image has device pixels, the painting logical ones. At a ratio of 1.5 an exposed
        // part of 200 x 100 gets an image of 300 x 150 and stays sharp on a scaled screen.
        QImage part((exposed.size() * ratio), QImage::Format_RGB32);
        part.setDevicePixelRatio(ratio);
        part.fill(Qt::white);
        {
            QPainter p(&part);
            p.setRenderHint(QPainter::Antialiasing);
            // Moves the page so that the exposed corner falls on the image's origin. DrawPage
            // still gets the size of the whole widget, since the exposed size would squeeze the
            // full page into the part.
            p.translate(-exposed.topLeft());
            r->DrawPage(p, FViewer->FPageIndex, width(), height());
        }
        // The inner block has ended the painter on the image by now, so the image is complete
        // before it is copied to the widget.
        painter.drawImage(exposed.topLeft(), part);
    }

private:
    TFastReportViewer* FViewer;
};

TFastReportViewer::TFastReportViewer(const TTemplateCfg& Template, const TfrReportArgs& Args, QWidget* Parent)
    : QDialog(Parent), FTemplateCfg(Template), FArgs(Args), FReport(std::make_unique<TdbReport>())
{
    setObjectName(QStringLiteral("FastReportViewer"));
    setWindowTitle(QStringLiteral("Náhled sestavy ") + Template.Name);
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tlbPreview"));
    layout->addWidget(bar);
    // The slots use FView and lblPage, which are created further down. That works because they run
    // only when an action is triggered, after the constructor is done.
    const auto add = [this, bar](const char* Name, const QString& Caption, auto Slot) {
        QAction* a = bar->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        connect(a, &QAction::triggered, this, Slot);
        return a;
    };
    add("actPrint", QStringLiteral("Tisk"), [this] { PrintReport(); });
    add("actExport", QStringLiteral("Export ..."), [this] { ExportClick(); });
    bar->addSeparator();
    add("actFirst", QStringLiteral("|<"), [this] { ShowPage(0); });
    add("actPrior", QStringLiteral("<"), [this] { ShowPage(FPageIndex - 1); });
    add("actNext", QStringLiteral(">"), [this] { ShowPage(FPageIndex + 1); });
    add("actLast", QStringLiteral(">|"), [this] { ShowPage(FReport->PageCount() - 1); });
    bar->addSeparator();
    add("actZoomIn", QStringLiteral("+"), [this] {
        // Steps of 1.25 with a limit at 8. Nine steps from 1.0 give about 7.45 and the tenth stops
        // at 8; a step back from there gives 6.4, not 7.45.
        FZoom = std::min(FZoom * 1.25, 8.0);
        FView->Fit();
    });
    add("actZoomOut", QStringLiteral("-"), [this] {
        FZoom = std::max(FZoom / 1.25, 0.125);
        FView->Fit();
    });
    bar->addSeparator();
    lblPage = new QLabel(bar);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(lblPage);
    add("actClose", QStringLiteral("Zavřít"), [this] { reject(); });
    sbxPages = new QScrollArea(this);
    sbxPages->setObjectName(QStringLiteral("sbxPages"));
    sbxPages->setBackgroundRole(QPalette::Dark);
    sbxPages->setAlignment(Qt::AlignHCenter);
    FView = new TPageView(this);
    // The scroll area takes ownership of the view, which was created without a parent.
    sbxPages->setWidget(FView);
    layout->addWidget(sbxPages, 1);
}

TFastReportViewer::~TFastReportViewer() = default;

// The scope is filled first, because the report's texts and layout may ask for its sources,
// variables and functions. Fit comes after the load, as the page size belongs to the template, and
// ShowPage last, when the page count is known.
void TFastReportViewer::Prepare()
{
    TdbReportScope& scope = FReport->Scope;
    scope.OtherDataSources = FArgs.OtherDataSources;
    scope.AppVariables = FArgs.AppVariables;
    scope.AppFunctions = FArgs.AppFunctions;
    scope.PerformFunction = FArgs.PerformFunction;
    scope.InputText = [](QString& Text) {
        return TInputEditDlg::ExecuteMemo(QStringLiteral("Text sestavy"), QStringLiteral("Text"), 60, 10, Text, 0);
    };
    try {
        FReport->LoadFromXMLText(FTemplateCfg.Data.isEmpty() ? TdbReport::NewTemplateData() : FTemplateCfg.Data);
    } catch (const Exception& e) {
        // The user learns which of the offered templates is broken, not only that one is.
        throw Exception(QStringLiteral("Šablonu sestavy %1 nelze přečíst: %2")
                            .arg(FTemplateCfg.Name.isEmpty() ? QStringLiteral("(bez jména)") : FTemplateCfg.Name,
                                 e.Message()));
    }
    FReport->Prepare(FArgs.DataSource, FArgs.CurrentRecord);
    FView->Fit();
    ShowPage(0);
}

void TFastReportViewer::ShowPage(int Index)
{
    // Takes any index, so the toolbar can pass FPageIndex - 1 or + 1 unchecked: with five pages, 5
    // becomes 4 and -1 becomes 0. The inner max keeps the upper bound at 0 for a report without
    // pages, as clamp needs bounds in order; paintEvent then leaves the view white.
    FPageIndex = std::clamp(Index, 0, std::max(FReport->PageCount() - 1, 0));
    lblPage->setText(QStringLiteral(" Strana %1 z %2 ").arg(FPageIndex + 1).arg(FReport->PageCount()));
    FView->update();
}

void TFastReportViewer::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (OnShownForTest)
        QTimer::singleShot(0, this, [this] {
            if (OnShownForTest)
                OnShownForTest(*this);
        });
}

bool TFastReportViewer::PrintReport()
{
    QPrinter* printer = ReportPrinter();
    if (!printer) {
        MessageError(QStringLiteral("Není k dispozici tiskárna"));
        return false;
    }
    if (ExecPrintDialog && !ExecPrintDialog(*printer))
        return false;
    // The printer comes from ReportPrinter and is not owned here, so its layout is remembered and
    // put back for the next print job.
    const QPageLayout oldLayout = printer->pageLayout();
    const bool oldFullPage = printer->fullPage();
    const auto restore = [&] {
        printer->setFullPage(oldFullPage);
        printer->setPageLayout(oldLayout);
    };
    // The page covers the whole sheet without the printer's margins, because DrawPage scales the
    // template to the full page size. This is set before the painter begins, so that it holds from
    // the first page.
    printer->setFullPage(true);
    printer->setPageSize(
        QPageSize(QSizeF(FReport->TemplateWidth(), FReport->TemplateHeight()), QPageSize::Millimeter));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setDocName(FTemplateCfg.Name);
    TPrintFile file(*printer);
    QPainter painter;
    if (!painter.begin(printer)) {
        restore();
        MessageError(PrintStartFailure(*printer));
        return false;
    }
    const QRect page = printer->pageLayout().fullRectPixels(printer->resolution());
    for (int i = 0; i < FReport->PageCount(); ++i) {
        // begin() has already opened the first page, so a report of three pages calls newPage
        // twice and ends without a blank sheet.
        if (i > 0)
            printer->newPage();
        FReport->DrawPage(painter, i, page.width(), page.height());
    }
    // Ending the painter finishes the print job. It has to come before the old layout is put back
    // and before Keep deals with the output.
    painter.end();
    restore();
    if (QString why; !file.Keep(&why)) {
        MessageError(why);
        return false;
    }
    if (FArgs.ExportAfterPrint) {
        QByteArray stream;
        try {
            stream = ExportDbReport(*FReport, FArgs.ExportType);
        } catch (const std::exception& e) {
            // The printout stands; only the export is missing.
            showFailure(e);
            return true;
        }
        FArgs.ExportAfterPrint(FTemplateCfg.Name, stream);
    }
    return true;
}

// The whole export is built in memory before the file is touched, so a report that cannot be
// exported leaves an existing file as it was. A failed write is thrown as an Exception to reach
// the same message.
bool TFastReportViewer::ExportToFile(const QString& FileName, TfrExportType Type)
{
    try {
        const QByteArray bytes = ExportDbReport(*FReport, Type);
        QString why;
        if (!SaveWholeFile(FileName, bytes, &why))
            throw Exception(QStringLiteral("Soubor %1 nelze zapsat: %2").arg(FileName, why));
        return true;
    } catch (const std::exception& e) {
        showFailure(e);
        return false;
    }
}

void TFastReportViewer::ExportClick()
{
    TAplikRes* res = AplikRes();
    if (!res)
        return;
    TFileDialog* dialog = res->SaveDialog();
    QStringList filters;
    // Relies on the export types from fretPDF to fretTXT being consecutive. Each adds a caption
    // and a mask, such as "Dokument PDF (*.pdf)|*.pdf".
    for (int t = fretPDF; t <= fretTXT; ++t) {
        const QString ext = DbReportExportExtension(TfrExportType(t));
        filters.append(DbReportExportFilter(TfrExportType(t)) + QStringLiteral("|*") + ext);
    }
    dialog->SetFilter(filters.join(u'|'));
    dialog->SetDefaultExt(QStringLiteral(".pdf"));
    dialog->SetFileName(FTemplateCfg.Name);
    dialog->SetOptions(dialog->Options() + ofOverwritePrompt);
    if (!dialog->Execute())
        return;
    const QString file = dialog->FileName();
    // The extension of the chosen name decides the type, not the selected filter: "seznam.CSV" is
    // exported as CSV whichever filter was active. A name with an unknown extension is refused and
    // nothing is written.
    for (int t = fretPDF; t <= fretTXT; ++t)
        if (file.endsWith(DbReportExportExtension(TfrExportType(t)), Qt::CaseInsensitive)) {
            ExportToFile(file, TfrExportType(t));
            return;
        }
    MessageError(QStringLiteral("Nepodporovaný typ souboru (.%1)!").arg(QFileInfo(file).suffix()));
}
