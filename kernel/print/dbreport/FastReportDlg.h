#pragma once
// The database report service of the program: TfrmFastReport designs report
// templates (the print wizard in template mode tmFastReport, with the fields
// of the report's data sources and its variables), TFastReportViewer shows a
// report laid out over its data, prints it, exports it and, after printing,
// hands the export of the chosen type to the caller. Register() installs the
// service, so that the browsers' report menus appear. Main thread only.
#include "kernel/base/FastReportIntf.h"
#include "kernel/print/PrintWizard.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPrinter;
class QScrollArea;
class TdbReport;

class TfrmFastReport : public TfrmPrintWizard
{
    Q_OBJECT

public:
    explicit TfrmFastReport(QWidget* Owner = nullptr);
    ~TfrmFastReport() override;

    static bool Design(const QString& GroupName, TTemplateCfg& Template, const TfrReportArgs& Args);
    static void Preview(const QString& GroupName, const TTemplateCfg& Template, const TfrReportArgs& Args);
    // Installs the service.
    static void Register();

    // The names the designer offers besides the main source's fields:
    // "logical name.field" of the further sources (the source's name when the
    // logical name is empty), then the variables, each as name=caption.
    static QStringList ScopeFieldNames(const TfrReportArgs& Args);
    // The group's templates for new reports: "EditCommon\" + name of the
    // common ones, then "Edit\" + name of the private ones.
    static QStringList TemplateEntries(const QString& GroupName);
    // Reads the template an entry names ("EditCommon" without regard to case
    // for common, anything else private); false when there is none.
    static bool ReadTemplateEntry(const QString& GroupName, const QString& Entry, TTemplateCfg& Template);

    void LoadTemplateData(const QString& Data) override;
    void NewTemplateClick() override;
    // Starts a new private, unnamed report from the template an entry of
    // TemplateEntries names; false when there is none.
    bool NewFromEntry(const QString& Entry);

    // "Nová podle šablony": the group's templates to start a new report from.
    QMenu* NewFromTemplateMnu = nullptr;
};

class TFastReportViewer : public QDialog
{
    Q_OBJECT

public:
    TFastReportViewer(const TTemplateCfg& Template, const TfrReportArgs& Args, QWidget* Parent = nullptr);
    ~TFastReportViewer() override;

    TdbReport* Report() const { return FReport.get(); }
    const TTemplateCfg& TemplateCfg() const { return FTemplateCfg; }
    // Loads the template and lays the report out; raises on errors.
    void Prepare();
    int PageIndex() const { return FPageIndex; }
    void ShowPage(int Index);
    // Prints every page on the report printer (after the print dialog,
    // which tests answer through ExecPrintDialog), then exports for the
    // caller when it asked for it. False when printing failed or was cancelled.
    bool PrintReport();
    // Writes the export of Type to FileName; false with the message shown.
    bool ExportToFile(const QString& FileName, TfrExportType Type);
    // Asks for a file in the shared save dialog and exports to it.
    void ExportClick();

    // Runs once the viewer is on screen, before its modal loop.
    static std::function<void(TFastReportViewer&)> OnShownForTest;
    // Shows the print dialog for the printer; true to print.
    static std::function<bool(QPrinter& Printer)> ExecPrintDialog;

    QLabel* lblPage = nullptr;
    QScrollArea* sbxPages = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    class TPageView;
    TTemplateCfg FTemplateCfg;
    TfrReportArgs FArgs;
    std::unique_ptr<TdbReport> FReport;
    TPageView* FView = nullptr;
    int FPageIndex = 0;
    double FZoom = 1.0;
};
