#include "kernel/browsers/grf/GrfReportOutput.h"

#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/layers/grf/LayerGrfReports.h"

void InstallGrfReportOutput()
{
    SetGrfReportOutput([](const TGrfReportRequest& Request) {
        TBrowserDlg::Report(Request.Table, Request.Wizards, Request.BrowserName, Request.Caption, Request.Template);
    });
}
