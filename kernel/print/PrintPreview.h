#pragma once
// TfrmPrintPreview: the window of a report filled with the records of a data
// source, one page per record, with the pages turned, zoomed, printed, saved
// to picture files or PDF, and the print configuration and the printer set
// up anew. The class functions create the window, work with it and free it:
// Execute shows it, Print and SaveToFile work without showing it, and
// GetCanvasSize answers the size of a drawing area of a template.
#include "kernel/base/TemplateIntf.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/print/PreviewReport.h"

#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QStatusBar;
class QToolBar;

class TfrmPrintPreview : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmPrintPreview(QWidget* Owner = nullptr);
    ~TfrmPrintPreview() override;

    // The zoom steps in percent.
    static const QList<int>& ZoomSteps();
    // The last entry of the save dialog's filter: PDF files.
    static std::function<QString()> PdfFilterEntry;

    // "Sestava je prázdná" and False for a source without records; else the
    // window shown modally, True when it was closed with "Zavřít".
    static bool Execute(const TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
                        const TReportComponentDrawEvent& ComponentDraw);
    // Prints every page without showing anything; False with the error shown
    // when printing failed.
    static bool Print(const TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
                      const TReportComponentDrawEvent& ComponentDraw);
    // Lays the pages out and saves them to FileName; False with the error
    // shown when anything failed, "Sestava je prázdná" for no records.
    static bool SaveToFile(const TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
                           const QString& FileName, const TReportComponentDrawEvent& ComponentDraw);
    // The size in millimetres of the drawing area CanvasID of the template
    // on the current paper; False when the template has none.
    static bool GetCanvasSize(const TTemplateCfg& Template, const QString& CanvasID, double& Width,
                              double& Height);

    // Takes the template and the source and lays the pages out.
    void Open(const TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
              const TReportComponentDrawEvent& ComponentDraw);
    TcrPreviewReport* Report() const { return FReport; }
    QScrollArea* ReportBox() const { return sbxReport; }
    QString PageLabel() const;
    QComboBox* ZoomBox() const { return cbiZoom; }
    // The zoom in percent.
    int ZoomPercent() const;
    void SetZoomPercent(int Percent);

    // The commands, each as the user reaches it.
    QAction* actFirstPage = nullptr;
    QAction* actPriorPage = nullptr;
    QAction* actNextPage = nullptr;
    QAction* actLastPage = nullptr;
    QAction* actZoomOut = nullptr;
    QAction* actZoomIn = nullptr;
    QAction* actPrint = nullptr;
    QAction* actSave = nullptr;
    QAction* actPrintCfg = nullptr;
    QAction* actPrinterSetup = nullptr;
    QAction* actClose = nullptr;

    // The commands' bodies; false when nothing was done or it failed.
    bool PrintPages();
    bool SaveAs();
    bool EditPrintCfg();
    bool PrinterSetup();
    // Prints all pages with the application's name as the job title.
    bool PrintAll();
    // Saves the laid-out pages; the error is shown when it fails.
    bool SavePages(const QString& FileName);
    // Lays the view out keeping the point in the middle; with NewRanges the
    // scroll ranges follow the report's size.
    void LayoutView(bool NewRanges);
    void UpdatePageControls();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void ApplyPrintCfg();
    // The print-area mode's template, when the mode runs.
    void TakeModeTemplate();
    // The pages laid out anew under a progress run.
    void Prepare();
    void ZoomStep(int Direction);

    TcrPreviewReport* FReport = nullptr;
    QScrollArea* sbxReport = nullptr;
    QWidget* FSheet = nullptr;
    QToolBar* FToolBar = nullptr;
    QComboBox* cbiZoom = nullptr;
    QLabel* FPageLabel = nullptr;
    QStatusBar* stbPrintPreview = nullptr;
    TTemplateCfg FTemplate;
    std::function<void(bool&)> FOldOnUpdate;
    bool FHasOldOnUpdate = false;
};
