// The browser form's reports over its data: report templates run through the
// registered report service, the HTML list of the grid and the exports of
// the grid to CSV and dBase files.
#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/AnalyseWizardDlg.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrowserExport.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <algorithm>

namespace {

// The doubled backslashes are C++ escapes, so this right reads Brw\Export\Csv. The two export
// rights are used twice in mniExportsClick: to build the list of offered file types and again to
// check the extension of the chosen file.
const QString cRightExportCsv = QStringLiteral("Brw\\Export\\Csv");
const QString cRightExportDbf = QStringLiteral("Brw\\Export\\dBase");
const QString cRightReportEdit = QStringLiteral("Brw\\FastReportEdit");
// The shared images of the report menu: common and private templates, the designer.
constexpr int cCommonImage = 127;
constexpr int cPrivateImage = 126;
constexpr int cDesignerImage = 133;

// The filter's name, or its reading when it has none.
QString filterName(const TTemplateCfg& Filter, const QString& Description)
{
    // A quick filter is applied without a name, so reports can only show its reading, such as a
    // column label followed by "obsahuje" and the typed text.
    return Filter.Name.isEmpty() ? Description : Filter.Name;
}

} // namespace

// Rebuilds the whole menu on every call, so no state may be kept in its items. Whatever has to
// survive, such as the choice of the current record, lives in the form's fields and is copied into
// the new items.
void TBrowserDlg::mniFastReportPopup()
{
    mniFastReport->clear();
    const ITemplateMgrPtr templates = TemplateManager();
    if (FastReport()) {
        if (templates) {
            // Each access level forms its own block closed by a separator, also when it has no
            // templates; QMenu by default collapses separators that end up next to each other.
            for (const TTemplateAccess access : {tacFactory, tacCommon, tacPrivate}) {
                QStringList names;
                templates->ListNames(tmFastReport, ReportGroup(), access, names);
                for (const QString& name : std::as_const(names)) {
                    QAction* item = mniFastReport->addAction(name);
                    // The item's text and this number together are the key by which RunFastReport
                    // reads the template back. The text must therefore stay exactly the template's
                    // name, and the access level is needed because the same name may exist on more
                    // than one level.
                    item->setData(int(access));
                    if (access != tacFactory)
                        SetActionImage(item, access == tacCommon ? cCommonImage : cPrivateImage);
                    connect(item, &QAction::triggered, this, [this, item] { RunFastReport(item); });
                }
                mniFastReport->addSeparator();
            }
        }
        if (BrowserHasRight(cRightReportEdit)) {
            QAction* design = mniFastReport->addAction(QStringLiteral("Editor tiskových sestav ..."));
            design->setObjectName(QStringLiteral("mniFastReportDesign"));
            SetActionImage(design, cDesignerImage);
            connect(design, &QAction::triggered, this, [this] { DesignFastReport(); });
        }
        mniFastReport->addSeparator();
    }
    // The check mark is set before the signal is connected, so restoring the state does not call
    // the handler. Only a later toggle by the user writes FCurrentRecord, which ReportPreview and
    // ReportDesign then read.
    QAction* current = mniFastReport->addAction(QStringLiteral("Pouze vybraný záznam"));
    current->setObjectName(QStringLiteral("mniCurrentRecord"));
    current->setCheckable(true);
    current->setChecked(FCurrentRecord);
    connect(current, &QAction::toggled, this, [this](bool On) { FCurrentRecord = On; });
    UpdateControls();
}

// Runs a report over records that belong to no open browser. The form is created on the stack and
// is not shown here; it only supplies the report hooks and arguments. An Exception raised by the
// form or by the report ends here as a message and does not reach the caller.
void TBrowserDlg::Report(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& BrowserCaption, const TTemplateCfg& Template)
{
    try {
        TBrowserDlg dialog;
        dialog.InternalReport(DataSource, Wizards, BrowserName, BrowserCaption, Template);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TBrowserDlg"));
    }
}

void TBrowserDlg::InternalReport(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                 const QString& BrowserName, const QString& BrowserCaption,
                                 const TTemplateCfg& Template)
{
    (void)Wizards;
    // These fields are set before ReportArgs is called, because GetReportVariables takes the
    // list's caption and the filter's reading from them.
    FBrowserName = BrowserName;
    FBrowserCaption = BrowserCaption;
    // No grid and no filter of the user: the records are a selection made
    // elsewhere.
    FFilterDescription = QStringLiteral("Výběr");
    const IFastReportPtr service = FastReport();
    if (!service || !DataSource)
        return;
    // A refusal by BeforeReport leaves before the guard below exists, so AfterReport runs only
    // after a BeforeReport that succeeded.
    if (!BeforeReport(DataSource))
        return;
    // The guard holds its own copy of the source pointer and runs on a normal return as well as on
    // an exception from the preview.
    const auto after = qScopeGuard([this, DataSource] { AfterReport(DataSource); });
    // The arguments are built only after BeforeReport has run. False asks for the whole selection:
    // there is no grid here in which a single record could be chosen.
    service->Preview(BrowserName, Template, ReportArgs(DataSource, false));
}

void TBrowserDlg::RunFastReport(QAction* Sender)
{
    if (!Sender)
        return;
    // Access and name are the key of the lookup. The data is emptied first, so that the text of
    // the template run before is not left under the new name when the read fails.
    FFastReport.Access = TTemplateAccess(Sender->data().toInt());
    FFastReport.Name = Sender->text();
    FFastReport.Data.clear();
    const ITemplateMgrPtr templates = TemplateManager();
    if (!templates || !templates->Read(tmFastReport, ReportGroup(), FFastReport)) {
        // Which template, and why, so that a missing one can be told from a broken table.
        const QString why = templates ? templates->ReadFailure() : QString();
        if (why.isEmpty())
            MessageErrorFmt(QStringLiteral("Chyba při čtení záznamu šablony %s"), {FFastReport.Name});
        else
            MessageErrorFmt(QStringLiteral("Chyba při čtení záznamu šablony %s<br>%s"), {FFastReport.Name, why});
        return;
    }
    ReportPreview();
}

void TBrowserDlg::DesignFastReport()
{
    // The template last run from the menu is forgotten here, because ReportDesign hands
    // FFastReport to the designer.
    FFastReport.Null();
    ReportDesign();
}

// Previews the template held in FFastReport, so the caller has to fill that field first, as
// RunFastReport does.
void TBrowserDlg::ReportPreview()
{
    const IFastReportPtr service = FastReport();
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    // BeforeReport stands last in the condition: it is not called when the service or the source
    // is missing, and then no AfterReport is owed.
    if (!service || !source || !BeforeReport(source))
        return;
    const auto after = qScopeGuard([this, source] { AfterReport(source); });
    // Moves the source to the record selected in the grid before the report starts, which matters
    // above all when only the current record is to be printed. With no selected bookmark the
    // source stays where it is.
    QByteArray bookmark;
    if (IdaBrowser->GetSelectedBookmark(bookmark))
        source->SetToBookmark(bookmark);
    service->Preview(ReportGroup(), FFastReport, ReportArgs(source, FCurrentRecord));
}

// Follows the same steps as ReportPreview. False means either that the designer could not be
// started or that the service itself returned false.
bool TBrowserDlg::ReportDesign()
{
    const IFastReportPtr service = FastReport();
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!service || !source || !BeforeReport(source))
        return false;
    const auto after = qScopeGuard([this, source] { AfterReport(source); });
    QByteArray bookmark;
    if (IdaBrowser->GetSelectedBookmark(bookmark))
        source->SetToBookmark(bookmark);
    return service->Design(ReportGroup(), FFastReport, ReportArgs(source, FCurrentRecord));
}

// Gathers what the report service needs, for the preview and the designer alike. The callbacks
// capture this form, so the arguments must not be used after the form is gone.
TfrReportArgs TBrowserDlg::ReportArgs(const IidaDataSourcePtr& Source, bool CurrentRecord)
{
    TfrReportArgs args;
    args.DataSource = Source;
    args.CurrentRecord = CurrentRecord;
    GetReportDataSources(args.OtherDataSources);
    GetReportVariables(Source, args.AppVariables);
    GetReportFunctions(args.AppFunctions);
    args.PerformFunction = [this](const QString& Name, const QVariantList& Params, bool& Handled) {
        return PerformReportFunction(Name, Params, Handled);
    };
    args.ExportAfterPrint = [this](const QString& Name, const QByteArray& Stream) { ExportAfterPrint(Name, Stream); };
    args.ExportType = GetExportType();
    return args;
}

// Refills the list from scratch with three variables of one category. All three are appended even
// when a value is empty, so a template can rely on their names being there.
void TBrowserDlg::GetReportVariables(const IidaDataSourcePtr& DataSource, TfrAppVariables& Variables)
{
    Variables.clear();
    const QString category = QStringLiteral("Seznam");
    QString filter = filterName(FFilter, FFilterDescription);
    const QString extra = GetExtraFilterText();
    // Both texts are put in by one call of arg, which does not look for markers inside the
    // inserted text. A filter reading that itself contains "%2" thus stays as it is. Filter "A"
    // with extra text "B" gives "(A) a (B) ".
    if (!extra.isEmpty())
        filter = QStringLiteral("(%1) a (%2) ").arg(filter, extra);
    Variables.append({category, QStringLiteral("Filtr seznamu"), filter});
    Variables.append({category, QStringLiteral("Název seznamu"), FBrowserCaption});
    // Stays an invalid QVariant when no index is active or when none in the list has the active
    // name, which is compared without regard to case.
    QVariant sorting;
    const QString active = DataSource ? DataSource->GetActiveIndex() : QString();
    if (!active.isEmpty()) {
        for (const TidaIndex& index : DataSource->GetIndexList())
            if (index.Name.compare(active, Qt::CaseInsensitive) == 0) {
                sorting = index.Caption;
                break;
            }
    }
    Variables.append({category, QStringLiteral("Třídění seznamu"), sorting});
}

QVariant TBrowserDlg::PerformReportFunction(const QString& MethodName, const QVariantList& Params, bool& Handled)
{
    (void)MethodName;
    (void)Params;
    // Tells the service that the form did not carry out the function, so the returned empty value
    // is not a result.
    Handled = false;
    return QVariant();
}

void TBrowserDlg::ExportAfterPrint(const QString& TemplateName, const QByteArray& Stream)
{
    (void)TemplateName;
    (void)Stream;
}

// Returns the filter line for HTML reports, or an empty string that callers test before adding it.
// Whether the user's filter counts is decided by its condition in FFilterIda, not by its name: a
// description alone gives no heading. A condition named "A" without extra text gives "Filtr: A";
// with extra text "B" it gives "Filtr: (A) a (B)".
QString TBrowserDlg::FilterHeading()
{
    const QString name = filterName(FFilter, FFilterDescription);
    const QString extra = GetExtraFilterText();
    const bool condition = !FFilterIda.isEmpty();
    if (condition && !extra.isEmpty())
        return QStringLiteral("<h2>Filtr: (%1) a (%2)</h2>").arg(name, extra);
    if (condition)
        return QStringLiteral("<h2>Filtr: ") + name + QStringLiteral("</h2>");
    if (!extra.isEmpty())
        return QStringLiteral("<h2>Filtr: ") + extra + QStringLiteral("</h2>");
    return QString();
}

void TBrowserDlg::ListBtnClick()
{
    const std::unique_ptr<IHtmlReportGrid> grid = IdaBrowser->ReportGrid();
    // The report window lays every cell out in memory, at some half a
    // kilobyte each on the screen and as much again while it prints: the
    // police list of 20 000 accidents in 51 columns shows in some 600 MB and
    // prints in some 1.2 GB, an office's 200 000 would take ten times that.
    // A larger list is refused before anything is read; the grid stays as
    // it was.
    if (grid) {
        // The product is computed in 64 bits: 20 000 records in 51 columns make 1 020 000 cells. A
        // grid without columns counts as having one, which also keeps the division for the message
        // from dividing by zero. The last number in the message is the most records that would fit
        // with the same columns.
        const qint64 records = grid->RecordCount();
        const qint64 columns = grid->Columns().size();
        if (records * std::max<qint64>(columns, 1) > MaxListCells) {
            MessageInfoFmt(MsgListTooLarge, {records, columns, MaxListCells / std::max<qint64>(columns, 1)});
            return;
        }
    }
    THtmlReport report(windowTitle());
    QString heading = QStringLiteral("<h1>") + windowTitle();
    if (!FSetup.Name.isEmpty())
        heading += QStringLiteral(" - ") + FSetup.Name;
    report.Add(heading + QStringLiteral("</h1>"));
    // Without a grid the report still opens, with just the heading and the filter line.
    if (grid)
        report.AddBrowserTable(*grid, ListNumberedMnu->isChecked());
    if (const QString filter = FilterHeading(); !filter.isEmpty())
        report.Add(filter);
    report.Show();
}

void TBrowserDlg::mniExportsClick()
{
    TAplikRes* res = AplikRes();
    if (!res)
        return;
    const bool csv = BrowserHasRight(cRightExportCsv);
    const bool dbf = BrowserHasRight(cRightExportDbf);
    TFileDialog* dialog = res->SaveDialog();
    dialog->SetDefaultExt(QStringLiteral(".csv"));
    if (csv && dbf)
        dialog->SetFilter(QStringLiteral(
            "Comma-separated values (*.csv)|*.csv|dBase (*.dbf)|*.dbf|All files (*.*)|*.*"));
    else if (csv)
        dialog->SetFilter(QStringLiteral("Comma-separated values (*.csv)|*.csv|All files (*.*)|*.*"));
    else
        dialog->SetFilter(QStringLiteral("dBase (*.dbf)|*.dbf|All files (*.*)|*.*"));
    // The overwrite prompt is added to the options the dialog already has, so the others stay in
    // force. The extension and the filter are set anew on each call because the dialog belongs to
    // the application's resources, not to this form.
    dialog->SetOptions(dialog->Options() + ofOverwritePrompt);
    if (!dialog->Execute())
        return;
    const QString file = dialog->FileName();
    const QString suffix = QFileInfo(file).suffix();
    // The typed extension decides the format, not the filter picked in the dialog. For
    // "list.2.CSV" the suffix is "CSV", and ".CSV" matches because case is ignored. A name without
    // a suffix gives an empty extension and ends in the warning.
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    // A right the user lacks is not reached through "All files" either.
    if (extension.compare(QStringLiteral(".csv"), Qt::CaseInsensitive) == 0 && csv)
        BrowserToCsv(file, IdaBrowser, mniCodeSetByItems->isChecked());
    else if (extension.compare(QStringLiteral(".dbf"), Qt::CaseInsensitive) == 0 && dbf)
        BrowserToDbf(file, IdaBrowser, mniCodeSetByItems->isChecked());
    else
        MessageWarningFmt(QStringLiteral("Nepodporovaný typ souboru (%s)!"), {extension});
}

void TBrowserDlg::AnalyseMnuClick()
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    // Only a named common recipe is read again; a private or unnamed one is taken as remembered in
    // FAnalyse. If the read fails, its old text is dropped so that the wizard does not start from
    // an outdated recipe.
    const ITemplateMgrPtr templates = TemplateManager();
    // A common recipe may have been changed by someone else meanwhile.
    if (templates && FAnalyse.Access == tacCommon && !FAnalyse.Name.isEmpty() &&
        !templates->Read(tmAnalyse, FBrowserName, FAnalyse))
        FAnalyse.Data.clear();
    // The wizard works on FAnalyse itself, so the recipe is remembered for the next call.
    // Cancelling shows no report.
    if (!TAnalyseWizardDlg::Execute(FBrowserName, source->GetFieldList(), IdaBrowser->Wizards(), FAnalyse))
        return;
    showAnalysis(FAnalyse);
}

// Common end of both ways to an analysis: the wizard and a template picked from the menu. It
// changes neither the recipe nor FAnalyse.
void TBrowserDlg::showAnalysis(const TTemplateCfg& Recipe)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    THtmlReport report(windowTitle());
    report.Add(QStringLiteral("<h1>") + windowTitle() + QStringLiteral(" - ") +
               (Recipe.Name.isEmpty() ? QStringLiteral("analýza") : Recipe.Name) + QStringLiteral("</h1>"));
    if (const QString filter = FilterHeading(); !filter.isEmpty())
        report.Add(filter);
    const IXmlDocumentPtr recipe = TXmlDocument::CreateFromXml(Recipe.Data);
    // The analysis reads through a cursor of its own: the grid keeps its place.
    TAnalyseWizardDlg::AddAnalyse(report, source->Duplicate(), IdaBrowser->Wizards(), recipe,
                                  ListNumberedMnu->isChecked());
    report.Show();
}

// Replaces just the template items and leaves the menu's fixed items alone. Without a template
// manager the menu stays as it was.
void TBrowserDlg::ListMnuPopup()
{
    const ITemplateMgrPtr templates = TemplateManager();
    if (!templates)
        return;
    // Template items are known by the start of their object name, so this spelling must agree with
    // the two prefixes passed to insert below; otherwise old items would pile up on each popup.
    // The separators are spelled "Analyse" and are not matched. The loop runs over a copy of the
    // list, so removing items does not disturb it.
    for (QAction* a : ListMnu->actions())
        if (a->objectName().startsWith(QStringLiteral("AnalayseTemplate")))
            ListMnu->removeAction(a);
    QAction* sep1 = nullptr;
    QAction* sep2 = nullptr;
    for (QAction* a : ListMnu->actions()) {
        if (a->objectName() == QStringLiteral("AnalyseSep1"))
            sep1 = a;
        else if (a->objectName() == QStringLiteral("AnalyseSep2"))
            sep2 = a;
    }
    const auto insert = [this, &templates](TTemplateAccess Access, const QString& Prefix, QAction* After) {
        QStringList names;
        templates->ListNames(tmAnalyse, FBrowserName, Access, names);
        // Inserted before the item that follows the separator, in list order.
        const QList<QAction*> actions = ListMnu->actions();
        // With the actions sep1, X the new items A and B both go before X, giving sep1, A, B, X.
        // If the separator is missing or last, the anchor is null and insertAction appends at the
        // end, still in list order.
        const qsizetype at = actions.indexOf(After);
        QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
        for (int i = 0; i < names.size(); ++i) {
            // As in the report menu, the plain name and the access level are what
            // RunAnalysisTemplate later uses to find the template.
            auto* item = new QAction(names[i], ListMnu);
            item->setObjectName(Prefix + QString::number(i));
            item->setData(int(Access));
            SetActionImage(item, Access == tacCommon ? cCommonImage : cPrivateImage);
            connect(item, &QAction::triggered, this, [this, item] { RunAnalysisTemplate(item); });
            ListMnu->insertAction(before, item);
        }
    };
    // The actions are read afresh in each call, so the private templates find their place after
    // the common ones have been inserted.
    insert(tacCommon, QStringLiteral("AnalayseTemplatePublic"), sep1);
    insert(tacPrivate, QStringLiteral("AnalayseTemplatePrivate"), sep2);
}

void TBrowserDlg::RunAnalysisTemplate(QAction* Sender)
{
    if (!Sender)
        return;
    // A local recipe is used, so running a template from the menu leaves the wizard's remembered
    // FAnalyse untouched.
    TTemplateCfg recipe;
    recipe.Make(TTemplateAccess(Sender->data().toInt()), Sender->text(), QString());
    const ITemplateMgrPtr templates = TemplateManager();
    if (!templates || !templates->Read(tmAnalyse, FBrowserName, recipe)) {
        MessageErrorFmt(QStringLiteral("Chyba při čtení záznamu šablony %s"), {recipe.Name});
        return;
    }
    showAnalysis(recipe);
}
