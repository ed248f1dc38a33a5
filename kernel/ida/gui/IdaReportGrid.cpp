/*
 * Feeds the records of a data source to the HTML report. ColumnsOf works out the default columns,
 * the constructor ties given columns to the source's field numbers, and ForEachRecord walks the
 * source's own cursor, handing each record's values and texts to a callback.
 */
#include "kernel/ida/gui/IdaReportGrid.h"

#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaColumnLayout.h"

TidaReportGrid::TidaReportGrid(const IidaDataSourcePtr& Source, const QList<THtmlReportColumn>& Columns,
                               bool WithBlobs)
    : FSource(Source), FWithBlobs(WithBlobs)
{
    // FColumns and FFields are filled in step, so index i means the same column in both and in the
    // lists passed to Row.
    for (const THtmlReportColumn& c : Columns) {
        const int field = FSource->FieldIndex(c.Field.Name);
        if (field < 0)
            continue;
        FColumns << c;
        FFields << field;
    }
}

QList<THtmlReportColumn> TidaReportGrid::ColumnsOf(const IidaDataSource& Source, const TWizardFields& Wizards)
{
    QList<THtmlReportColumn> columns;
    const int count = Source.GetFieldCount();
    for (const int i : IdaColumnOrder(count, Wizards)) {
        // Wizards may be shorter than the field list; a field past its end has no wizard and is
        // shown by the defaults.
        const TWizardField* wizard = i < Wizards.size() ? &Wizards[i] : nullptr;
        if (wizard && wizard->Visible != wvShow)
            continue;
        THtmlReportColumn c;
        c.Field = Source.GetFields(i);
        if (wizard)
            c.Wizard = *wizard;
        c.Width = IdaColumnWidth(c.Field, wizard);
        c.Alignment = IdaColumnAlignment(c.Field, wizard);
        c.Caption = c.Field.Caption.isEmpty() ? c.Field.Name : c.Field.Caption;
        columns << c;
    }
    return columns;
}

int TidaReportGrid::RecordCount() { return FSource->GetRecordCount(); }

void TidaReportGrid::ForEachRecord(
    bool WithBlobs, const std::function<bool(const QList<QVariant>& Values, const QStringList& Texts)>& Row)
{
    // The WithBlobs argument decides what is read here, not FWithBlobs. Values and texts are
    // refilled for every record.
    TidaRecordBuffer record(FSource);
    QList<QVariant> values(FFields.size());
    QStringList texts(FFields.size());
    if (!FSource->First())
        return;
    do {
        // The buffer's strings of the previous record go before it is read again.
        FSource->RecordNullDynFields(record.Data());
        if (!FSource->RecordRead(record.Data(), WithBlobs))
            return;
        for (int i = 0; i < FFields.size(); ++i) {
            values[i] = FSource->GetValue(record.Data(), FFields[i]);
            texts[i] = FSource->GetValueAsString(record.Data(), FFields[i]);
        }
        // The callback ends the pass by returning false; a failed read ends it too, without a
        // report to the caller.
        if (!Row(values, texts))
            return;
    } while (FSource->Next());
}
