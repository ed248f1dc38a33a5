#pragma once
// The HTML report's view of a record browser: the records of a data source
// in the columns the browser shows. The browser control hands one out for its
// current layout; a form without a browser builds one from the wizard fields.
#include "kernel/forms/HtmlReport.h"
#include "kernel/ida/IdaIntf.h"

class TidaReportGrid : public IHtmlReportGrid
{
public:
    // Columns name fields of Source by their Field.Name; a column whose field
    // the source does not have is left out.
    TidaReportGrid(const IidaDataSourcePtr& Source, const QList<THtmlReportColumn>& Columns, bool WithBlobs);

    // The columns of the default layout: the fields that Wizards shows (all
    // fields when Wizards is empty) in display order, with their widths,
    // alignments and captions (the field's name when it has no caption).
    static QList<THtmlReportColumn> ColumnsOf(const IidaDataSource& Source, const TWizardFields& Wizards);

    int RecordCount() override;
    QList<THtmlReportColumn> Columns() override { return FColumns; }
    bool WithBlobs() override { return FWithBlobs; }
    // Reads from the first record through one record buffer; the source's
    // cursor is left where the pass ended.
    void ForEachRecord(bool WithBlobs,
                       const std::function<bool(const QList<QVariant>& Values, const QStringList& Texts)>& Row) override;

private:
    IidaDataSourcePtr FSource;
    QList<THtmlReportColumn> FColumns;
    QList<int> FFields;
    bool FWithBlobs;
};
