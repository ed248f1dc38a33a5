/*
 * Puts two callbacks in place: one hands a report request on to TBrowserDlg::Report, the other
 * writes an analysis of the selected objects into the caller's report. The second finds the
 * current selection through Map at each call, so nothing is captured when it is registered. It
 * answers false when a link of that chain or the table does not fit.
 */
#include "kernel/browsers/grf/GrfReportOutput.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/gui/AnalyseWizardDlg.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/grf/LayerGrfReports.h"

void InstallGrfReportOutput()
{
    SetGrfReportOutput([](const TGrfReportRequest& Request) {
        TBrowserDlg::Report(Request.Table, Request.Wizards, Request.BrowserName, Request.Caption, Request.Template);
    });
}

void RegisterGrfAnalysis()
{
    RegisterClassCreator(QStringLiteral("TAnalyseWizardDlg"), [](QVariantMap& Params) {
        // The pointer travels as void*, so the cast is unchecked and the caller must store exactly
        // a THtmlReport*.
        auto* report = static_cast<THtmlReport*>(Params.value(QStringLiteral("Report")).value<void*>());
        const std::shared_ptr<ILayerMgr> layers = Map ? Map->GetLayers() : nullptr;
        const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
        const ISelectFilePtr select = grf ? grf->SelectFile() : nullptr;
        // A null anywhere along the chain ends as a null select.
        if (!report || !select)
            return false;
        // The set named by the caller: its own table, read through a cursor
        // of this run.
        if (select->GetTableName().compare(Params.value(QStringLiteral("Table")).toString(), Qt::CaseInsensitive) != 0)
            return false;
        const IidaDataSourcePtr source = select->DataSource();
        if (!source)
            return false;
        const IXmlDocumentPtr recipe = TXmlDocument::CreateFromXml(Params.value(QStringLiteral("Recipe")).toString());
        TAnalyseWizardDlg::AddAnalyse(*report, source->Duplicate(), TGrfFile::WizardFields(), recipe, true);
        return true;
    });
}
