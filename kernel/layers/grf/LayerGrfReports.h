#pragma once
// The report output that the graphic-file layer hands the primary records of
// the selected objects to: the report of the table browsers, installed by
// the browsers' side; until it is, a report shows nothing. Main thread only.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/ida/IdaIntf.h"

#include <QString>

#include <functional>

// What the report output gets: the records (a table positioned on its first
// one), the wizard fields of their database, the template, the caption and
// the browser's name.
struct TGrfReportRequest
{
    IidaTablePtr Table;
    TWizardFields Wizards;
    TTemplateCfg Template;
    QString Caption;
    QString BrowserName;
};
using TGrfReportOutput = std::function<void(const TGrfReportRequest& Request)>;

// Installs the report output (empty: none); returns the one it replaces.
TGrfReportOutput SetGrfReportOutput(TGrfReportOutput Output);
