#pragma once
// TdbReport: a database report on the program's own report engine. A template
// of the column type whose detail branch is printed once for every record of
// the main data source ("Main"), stacked down the page with page breaks; the
// title branch opens the first page, the page header and footer frame every
// page and the summary closes the last one. Captions may hold expressions in
// square brackets: a field ("Pole", "Main.Pole", "Osoby.Jméno" of a further
// data source), a variable, or a call of Odd, CurrencyToWords, InputRichText
// or one of the caller's functions, the system values Date, Time, Page# and
// TotalPages#, SUM(field) (over the records of the group in a group footer,
// over all records elsewhere), FormatFloat('picture', value) and arithmetic
// of these with + - * / and parentheses (a division by 0 gives 0). Nothing
// else is evaluated: there are no scripts. A group header branch opens each
// run of records with the same value of its condition field, a group footer
// closes it. Pages are laid out as pictures at PageDpi; the text of every
// branch printed is kept row by row for the text exports. Main thread only.
#include "kernel/base/FastReportIntf.h"
#include "kernel/print/CustomReport.h"

#include <QHash>
#include <QPicture>
#include <functional>
#include <vector>

class TdbReport;

// The fixed variables' names, in the order they are asked.
QStringList FixedReportVariableNames();
// The category of the fixed variables.
QString FixedReportVariableCategory();
// The program-wide values of the fixed variables, computed when asked.
QVariant FixedReportVariableValue(int Index);

// What a report reads besides its main source: further sources, variables
// and functions, answered the way the designer and the preview share.
class TdbReportScope
{
public:
    TfrDataSources OtherDataSources;
    TfrAppVariables AppVariables;
    TfrAppFunctions AppFunctions;
    TfrUserFunctionEvent PerformFunction;
    // Values of the fixed variables (Index into FixedReportVariableNames);
    // the program's own values unless replaced.
    std::function<QVariant(int Index)> FixedValue = FixedReportVariableValue;
    // Edits the text of a caption in a plain text dialog; true when confirmed.
    std::function<bool(QString& Text)> InputText;

    // The variable's value: the fixed ones first, then the caller's in
    // order, names compared without regard to case.
    bool FindVariable(const QString& Name, QVariant& Value) const;
    // Calls a function; Handled false when nobody knows it.
    QVariant CallFunction(TdbReport* Report, const QString& Name, const QVariantList& Params, bool& Handled) const;
    // The variables as the designer lists them: each category's heading
    // (" " + category, no value) before its first variable, the fixed
    // category first; a variable without category goes under the fixed one.
    TfrAppVariables RegisteredVariables() const;
    // The three fixed functions, then the caller's.
    TfrAppFunctions RegisteredFunctions() const;
};

class TdbReport : public TcrCustomReport
{
public:
    explicit TdbReport(QWidget* Parent = nullptr);
    ~TdbReport() override;

    static constexpr int PageDpi = 300;
    // A new report: A4 portrait with 10 mm margins, a title, the detail and a
    // page footer whose right-aligned system variable shows the page number.
    static QString NewTemplateData();
    // Makes the database report's own component classes for Report.
    static void InstallComponents(TcrCustomReport* Report);

    TdbReportScope Scope;

    // Lays the pages out over Main (only its current record with
    // CurrentRecordOnly); raises on errors. The source is back on the record
    // it was on afterwards.
    void Prepare(const IidaDataSourcePtr& Main, bool CurrentRecordOnly);
    int PageCount() const { return int(FPages.size()); }
    const QPicture& Page(int Index) const { return FPages[size_t(Index)]; }
    // Page Index on a fresh image of the page at Dpi.
    QImage PageImage(int Index, double Dpi) const;
    // Page Index played on Painter scaled to a page of Width × Height device pixels.
    void DrawPage(QPainter& Painter, int Index, int Width, int Height) const;
    // For every page, the rows of cell texts of the branches printed, each
    // row's cells left to right.
    const std::vector<std::vector<QStringList>>& TextPages() const { return FTextPages; }
    // How many records the detail branch was printed for.
    int RecordCount() const { return FRecordCount; }

    // Expands every "[expression]" of Text; an expression that names
    // nothing known stays as written.
    QString Evaluate(const QString& Text);
    // A field of Main or of a further source, or a variable.
    bool FindValue(const QString& Name, QVariant& Value);
    // The text a component shows on the page now (empty for drawings).
    QString ComponentText(TrCustomComponent* Component);

    void DoComponentGetData(TrCustomBranch* Branch, TrCustomComponent* Component, QVariant& Data) override;

    // The variables the template declares ("variables" of the template,
    // each with its category): a declared name means the variable even
    // where the main source has a field of that name.
    void LoadFromXML(const IXmlDocumentPtr& Document) override;
    void SaveToXML(IXmlDocumentPtr& Document) override;
    const TfrAppVariables& DeclaredVariables() const { return FDeclared; }

private:
    struct TPlace
    {
        int Page;
        TrCustomBranch* Branch;
        double TopMm;
        // The record the branch shows (-1: the one shown last) and the
        // group whose sums it prints (-1: the totals).
        int Record = -1;
        int Group = -1;
    };
    // The sums of the numeric fields of Main over a run of records.
    using TSums = QHash<QString, double>;
    class TSourceRecord;
    QVariant EvaluateExpression(const QString& Expression, bool& Known);
    QVariant ArgumentValue(const QString& Argument);
    bool OtherValue(const QString& Name, QVariant& Value, QString* Caption);
    std::vector<TPlace> Plan(int Records) const;
    // The value of an arithmetic expression; false when Text is none.
    bool Arithmetic(const QString& Text, QVariant& Value);
    QVariant Sum(const QString& Field) const;

    std::vector<QPicture> FPages;
    std::vector<std::vector<QStringList>> FTextPages;
    int FRecordCount = 0;
    IidaDataSourcePtr FMain;
    // The current records of the further sources for one run.
    std::vector<std::unique_ptr<TSourceRecord>> FOtherRecords;
    int FEvaluationDepth = 0;
    // The group of each record (by the group header's condition) and the
    // sums of each group and of all records.
    std::vector<int> FRecordGroups;
    std::vector<TSums> FGroupSums;
    TSums FTotals;
    int FCurrentGroup = -1;
    TfrAppVariables FDeclared;
};
