#pragma once
// The database report service: previews and designs report templates (the
// settings templates of mode tmFastReport) over a data source. The report
// subsystem registers its implementation at start-up; while none is
// registered the browsers hide their report items and a report run shows
// nothing. Main thread only.
#include "kernel/base/TemplateIntf.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class IidaDataSource;
class QPainter;
class QRectF;

// A further data source of a report under the name the report knows it by.
struct TfrDataSource
{
    QString LogicalName;
    std::shared_ptr<IidaDataSource> DataSource;
};
using TfrDataSources = QList<TfrDataSource>;

// A variable the report may print; an unassigned Value prints nothing.
struct TfrAppVariable
{
    QString Category;
    QString Name;
    QVariant Value;
    bool operator==(const TfrAppVariable&) const = default;
};
using TfrAppVariables = QList<TfrAppVariable>;

// A function a report may call: Name is its declaration.
struct TfrAppFunction
{
    QString Category;
    QString Name;
    QString Description;
    bool operator==(const TfrAppFunction&) const = default;
};
using TfrAppFunctions = QList<TfrAppFunction>;

// The type a printed report is exported to afterwards.
// A fixed underlying type: a stored or passed number outside the list is a value
// the export refuses, not undefined.
enum TfrExportType : int { fretPDF, fretCSV, fretHTML, fretRTF, fretDOCX, fretXLSX, fretTXT };

// Receives the export of a report after it was printed.
using TfrExportAfterPrintEvent = std::function<void(const QString& TemplateName, const QByteArray& Stream)>;
// Answers a function of the caller's: Handled false leaves it unanswered.
using TfrUserFunctionEvent =
    std::function<QVariant(const QString& MethodName, const QVariantList& Params, bool& Handled)>;
// The identifiers a map-drawing area of a report may name.
using TfrGetCanvasNamesEvent = std::function<void(QStringList& Names)>;
// Draws the map of Identifier into Rect for the record Rec (a copy of
// RecSize bytes that lives as long as the call).
using TfrCanvasDrawEvent = std::function<void(QPainter& Painter, const QRectF& Rect, const QString& Identifier,
                                              const void* Rec, int RecSize)>;

// Everything a report run gets besides its group and template.
struct TfrReportArgs
{
    std::shared_ptr<IidaDataSource> DataSource; // the main data set "Main"
    bool CurrentRecord = false;                 // only the source's current record
    TfrDataSources OtherDataSources;
    TfrAppVariables AppVariables;
    TfrAppFunctions AppFunctions;
    TfrUserFunctionEvent PerformFunction;
    TfrGetCanvasNamesEvent GetCanvasNames;
    TfrCanvasDrawEvent CanvasDraw;
    TfrExportAfterPrintEvent ExportAfterPrint;
    TfrExportType ExportType = fretPDF;
};

class IFastReport
{
public:
    virtual ~IFastReport() = default;
    // Shows the report of Template (of group GroupName) over the arguments.
    virtual void Preview(const QString& GroupName, const TTemplateCfg& Template, const TfrReportArgs& Args) = 0;
    // Opens the designer on Template; true when the user confirmed, Template
    // then holding the designed access, name and data.
    virtual bool Design(const QString& GroupName, TTemplateCfg& Template, const TfrReportArgs& Args) = 0;
};
using IFastReportPtr = std::shared_ptr<IFastReport>;

// The registered report service; null while none is.
IFastReportPtr FastReport();
// Registers the service (null: none); returns the one it replaces.
IFastReportPtr SetFastReport(IFastReportPtr Service);
