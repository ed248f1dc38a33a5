// The computation of an analysis: every record of the source read in blocks,
// counted and summed into one row per combination of grouping values (and
// into subtotal and total rows), the rows ordered and written as a table.
#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/HeapSort.h"
#include "kernel/browsers/gui/AnalyseWizardDlg.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaTypes.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The key text of a position that a row sums over.
const QString cSumm = QStringLiteral("*Summ*");
// Records asked for in one read. The buffer holds this many times the record size, so records of
// 200 bytes take 200000 bytes.
constexpr int cBlock = 1000;

// The accumulators of one summed field in one row.
struct TAccumulator
{
    double Sum = 0;
    int Assigned = 0; // values added to Sum
    double Min = 0;
    double Max = 0;
    // Until this is set, Min and Max hold their starting 0, which is no value of the data.
    bool HasRange = false;
    // Distinct texts in the order met, compared exactly, so "Abc" and "abc" both stay.
    QStringList List;
    // Counted texts in the order of their keys (ignoring case).
    std::vector<std::pair<QString, int>> Cases;
    // Never cleared once set: a single unreadable value turns the whole cell into the error text,
    // whatever else was accumulated.
    bool Error = false;
};

// One line of the result. Real texts fill the grouping positions up to the row's level, and cSumm
// fills all those after it; writeRow and compareRows rely on that shape.
struct TAnalyseRow
{
    QStringList Agregate;
    // Ordering numbers parallel to Agregate, left at 0 where the row sums over the position.
    std::vector<double> AgregateValue;
    std::vector<TAccumulator> Sums;
    int Count = 0;
    // Without grouping fields the list is empty, so the one row there is counts as an ordinary
    // row: it is numbered and written with td cells.
    bool Summing() const { return Agregate.contains(cSumm); }
};


// A recipe item's field by its element's name; -1 when the source has none.
int fieldOf(const IidaDataSourcePtr& Source, const QString& Name)
{
    for (int i = 0; i < Source->GetFieldCount(); ++i)
        if (Source->GetFields(i).Name.compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Minimum, maximum and class bounds are kept as plain doubles; the field's type turns them back
// into a date or time for display.
QString formatByType(TidaFieldType Type, double Value)
{
    switch (Type) {
    case idaDate: return DateToStr(Value);
    case idaTime: return TimeToStr(Value);
    case idaDateTime: return DateTimeToStr(Value);
    default: return FloatToHtml(Value);
    }
}

// Dates, times and booleans belong here because they are ordered, classed and ranged by their
// numeric value.
bool isNumberType(TidaFieldType Type)
{
    switch (Type) {
    case idaBoolean: case idaByte: case idaWord16: case idaWord32: case idaInt8: case idaInt16: case idaInt32:
    case idaInt64: case idaSingle: case idaDouble: case idaExtended: case idaAutoInc: case idaDate: case idaTime:
    case idaDateTime:
        return true;
    default:
        return false;
    }
}

// Whether a value counts as none: unassigned, or the empty text a value
// hook gives for what it cannot tell.
bool noValue(const QVariant& Value)
{
    // Blank text has to count as none, or it would fail the conversion in valueAsNumber and mark
    // the cell as an error instead of being passed over.
    return VarIsNull(Value) || (Value.typeId() == QMetaType::QString && Value.toString().trimmed().isEmpty());
}

// A value as a number: numbers, dates and times by their value, texts
// with "." or "," as the decimal separator. False when it is none.
bool valueAsNumber(const QVariant& Value, double& Number)
{
    if (VarIsNull(Value))
        return false;
    if (Value.typeId() == QMetaType::QString) {
        bool ok = false;
        // "1,5" reads as 1.5. A thousands separator is not understood: "1,234" gives 1.234, and
        // "1,234.5" becomes "1.234.5" and fails.
        Number = QString(Value.toString()).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        return ok;
    }
    bool ok = false;
    Number = Value.toDouble(&ok);
    return ok;
}

// Collects records into rows and prints them. The calls go Add for each record, then Sort, then
// Write. Rows live on the heap and are found by a key of small ids, while the per-record vectors
// are members only so that their memory is reused from one record to the next.
class TAnalysis
{
public:
    TAnalysis(const IidaDataSourcePtr& Source, TAnalyseItems Agregate, TAnalyseItems Sums)
        : FSource(Source), FAgr(std::move(Agregate)), FSum(std::move(Sums))
    {
        // The loops go over the members, since the parameters have been moved from. The types are
        // looked up once and stay parallel to the items.
        for (const TAnalyseItem& a : FAgr)
            FAgrTypes.push_back(Source->GetFields(a.FieldIndex).DataType);
        for (const TAnalyseItem& s : FSum)
            FSumTypes.push_back(Source->GetFields(s.FieldIndex).DataType);
        FGroupTexts.resize(size_t(FAgr.size()));
        FExactIds.resize(size_t(FAgr.size()));
        FFoldedIds.resize(size_t(FAgr.size()));
        FSumTextCache.resize(size_t(FSum.size()));
    }

    // Works in two phases: first everything needed is read from the record, then it is spread over
    // the rows the record belongs to. Several levels thus share one reading and one conversion.
    void Add(const void* Rec)
    {
        const int n = int(FAgr.size());
        FTexts.resize(size_t(n));
        FValues.assign(size_t(n), 0.0);
        for (int k = 0; k < n; ++k) {
            try {
                groupingValue(Rec, k, FTexts[size_t(k)], FValues[size_t(k)]);
            } catch (...) {
                // Records whose text cannot be formed share one row.
                FTexts[size_t(k)] = QStringLiteral("Chyba");
                FValues[size_t(k)] = 0;
            }
        }
        // The texts and numbers of the summed fields, read once per record.
        FSumValues.resize(FSum.size());
        FSumTexts.resize(FSum.size());
        FSumFailed.resize(FSum.size());
        for (qsizetype s = 0; s < FSum.size(); ++s) {
            const TAgregationType way = FSum[s].Agregation;
            // The vector survives from the previous record, so an old failure has to be cleared
            // before this one is read.
            FSumFailed[size_t(s)] = false;
            try {
                const bool text = way == agList || way == agCase;
                // Without a number there is no key for the text cache, so these fields are read
                // directly as text. Their FSumValues entry is left alone, and the list and case
                // ways never look at it.
                if (text && !isNumberType(FSumTypes[size_t(s)])) {
                    FSumTexts[size_t(s)] = FSource->GetValueAsString(Rec, FSum[s].FieldIndex);
                    continue;
                }
                FSumValues[size_t(s)] = FSource->GetValue(Rec, FSum[s].FieldIndex);
                if (text)
                    FSumTexts[size_t(s)] = textOf(Rec, FSum[s].FieldIndex, FSumTypes[size_t(s)],
                                                  FSumValues[size_t(s)], FSumTextCache[size_t(s)]);
            } catch (...) {
                // Only noted here; accumulate turns it into an error in every row the record
                // reaches, and the record is still counted there.
                FSumFailed[size_t(s)] = true;
            }
        }
        FIds.resize(size_t(n));
        for (int k = 0; k < n; ++k)
            FIds[size_t(k)] = textId(k, FTexts[size_t(k)]);
        // Level is the last grouping position kept; -1 is the grand total and n - 1 the full
        // combination, which is made whatever its Sum flag says. With three fields where only the
        // first has Sum, a record goes into levels -1, 0 and 2. Without grouping fields only level
        // -1 runs.
        for (int level = -1; level < n; ++level) {
            if (level >= 0 && level != n - 1 && !FAgr[level].Sum)
                continue;
            TAnalyseRow& row = rowOf(level);
            for (qsizetype s = 0; s < FSum.size(); ++s)
                accumulate(row.Sums[size_t(s)], s, level);
            // Counts records, not values, so a record whose summed fields are empty is included.
            ++row.Count;
        }
    }

    // Swaps the owning pointers, not the rows, so the addresses kept in FRowsByKey remain right.
    void Sort()
    {
        HeapSort(
            int(FRows.size()), [this](int A, int B) { std::swap(FRows[size_t(A)], FRows[size_t(B)]); },
            [this](int A, int B) { return compareRows(*FRows[size_t(A)], *FRows[size_t(B)]); });
    }

    // The header's column order, number, grouping fields, count, summed fields, must match the
    // cells that writeRow produces.
    void Write(THtmlReport& Report, bool Numbered) const
    {
        const int n = int(FAgr.size());
        Report.Add(QStringLiteral("<table>"));
        Report.Add(QStringLiteral("<tr>"));
        // Rows get a number cell whenever numbering is on, so the header does too.
        if (Numbered)
            Report.Add(QStringLiteral("<th>Č.</th>"));
        for (const TAnalyseItem& a : FAgr)
            Report.Add(QStringLiteral("<th>") + EncodeXmlEntities(FSource->GetFieldCaption(a.FieldIndex), false) +
                       QStringLiteral("</th>"));
        Report.Add(QStringLiteral("<th>Počet</th>"));
        for (const TAnalyseItem& s : FSum)
            Report.Add(QStringLiteral("<th>") + EncodeXmlEntities(FSource->GetFieldCaption(s.FieldIndex), false) +
                       QStringLiteral("</th>"));
        Report.Add(QStringLiteral("</tr>"));
        // Passed by reference through all rows; only writeRow advances it.
        int number = 1;
        for (const std::unique_ptr<TAnalyseRow>& row : FRows)
            writeRow(Report, *row, n, Numbered, number);
        Report.Add(QStringLiteral("</table>"));
    }

private:
    // Gives both the text that identifies the group and the number that orders it. There are three
    // ways: plain text, a class of the given interval, or a number or date shown as the source
    // formats it.
    void groupingValue(const void* Rec, int K, QString& Text, double& Value)
    {
        const TAnalyseItem& a = FAgr[K];
        const TidaFieldType type = FAgrTypes[size_t(K)];
        // An interval forces the numeric way even on a text field, so texts that spell numbers can
        // be classed too.
        if (a.Interval <= 0 && !isNumberType(type)) {
            // A text orders by the number it may spell.
            Text = FSource->GetValueAsString(Rec, a.FieldIndex);
            double v = 0;
            Value = valueAsNumber(Text, v) ? v : 0;
            return;
        }
        const QVariant raw = FSource->GetValue(Rec, a.FieldIndex);
        if (a.Interval > 0) {
            double v = 0;
            // An empty or non-numeric value ends in the same "Chyba" group that Add uses for
            // exceptions. The finite test also catches a quotient that overflows, such as 1e300
            // divided by 1e-20.
            if (!valueAsNumber(raw, v) || !std::isfinite(v / a.Interval)) {
                Text = QStringLiteral("Chyba");
                Value = 0;
                return;
            }
            // Classes run from their lower bound: -5 belongs to -10 - 0.
            const double lower = a.Interval * std::floor(v / a.Interval);
            QHash<double, QString>& cache = FGroupTexts[size_t(K)];
            if (const auto it = cache.constFind(lower); it != cache.constEnd()) {
                Text = *it;
            } else {
                Text = formatByType(type, lower) + QStringLiteral(" - ") + formatByType(type, lower + a.Interval);
                cache.insert(lower, Text);
            }
            // Classes are ordered by their lower bound; by text, 100 could come before 20.
            Value = lower;
            return;
        }
        // May share FGroupTexts with the classes above, because a grouping field either has an
        // interval or has none for the whole run, and so its cache holds one kind of text only.
        Text = textOf(Rec, a.FieldIndex, type, raw, FGroupTexts[size_t(K)]);
        double v = 0;
        // Dates and numbers order by their value, whatever their text.
        Value = valueAsNumber(raw, v) ? v : 0;
    }

    // The number of grouping field K's text: texts that differ only in
    // letter case (or in how accented letters are composed) share one.
    // Records mostly repeat a text exactly, so that is looked up first.
    int textId(int K, const QString& Text)
    {
        // Ids are separate for each grouping field; the same number at two positions says nothing
        // about their texts being equal.
        QHash<QString, int>& exact = FExactIds[size_t(K)];
        if (const auto it = exact.constFind(Text); it != exact.constEnd())
            return *it;
        QHash<QString, int>& folded = FFoldedIds[size_t(K)];
        // Composing first makes a letter followed by a combining accent equal to the single
        // accented letter; folding then removes the case.
        const QString key = Text.normalized(QString::NormalizationForm_C).toCaseFolded();
        auto it = folded.constFind(key);
        if (it == folded.constEnd())
            it = folded.insert(key, int(folded.size()));
        // Remembers this spelling as well. If "Brno" got id 0, "BRNO" is folded once, finds 0, and
        // from then on is answered by the exact lookup.
        exact.insert(Text, *it);
        return *it;
    }

    // The row of the current record's key at Level; the texts met first
    // name it.
    TAnalyseRow& rowOf(int Level)
    {
        const int n = int(FAgr.size());
        // Positions beyond Level get -1, which cannot clash with a text because ids start at 0.
        // Ids 4, 2, 7 give the key 4, 2, 7 at level 2 and 4, -1, -1 at level 0.
        FKey.resize(n);
        for (int k = 0; k < n; ++k)
            FKey[k] = k <= Level ? FIds[size_t(k)] : -1;
        if (const auto it = FRowsByKey.constFind(FKey); it != FRowsByKey.constEnd())
            return **it;
        auto row = std::make_unique<TAnalyseRow>();
        for (int k = 0; k < n; ++k)
            row->Agregate << (k <= Level ? FTexts[size_t(k)] : cSumm);
        row->AgregateValue.assign(size_t(n), 0.0);
        // At level -1 the loop does not run and all ordering numbers stay 0.
        for (int k = 0; k <= Level; ++k)
            row->AgregateValue[size_t(k)] = FValues[size_t(k)];
        // Add indexes Sums by summed field right after this returns, so it must have its full size
        // from the start.
        row->Sums.resize(size_t(FSum.size()));
        if (FRows.size() == FRows.capacity())
            FRows.reserve(std::max<size_t>(10, FRows.size() * 2));
        FRows.push_back(std::move(row));
        // The address stays valid while FRows grows, because the vector moves only the owning
        // pointers.
        TAnalyseRow* made = FRows.back().get();
        FRowsByKey.insert(FKey, made);
        return *made;
    }

    // The display text of a field's value: computed once per distinct
    // number, since formatting dominates the reading otherwise.
    QString textOf(const void* Rec, int Field, TidaFieldType Type, const QVariant& Value, QHash<double, QString>& Cache)
    {
        double d = 0;
        // A value without a number, null included, bypasses the cache and is formatted anew.
        if (!isNumberType(Type) || !valueAsNumber(Value, d))
            return FSource->GetValueAsString(Rec, Field);
        if (const auto it = Cache.constFind(d); it != Cache.constEnd())
            return *it;
        const QString text = FSource->GetValueAsString(Rec, Field);
        Cache.insert(d, text);
        return text;
    }

    // The record's number of summed field S; false when it has none, or
    // when its value is no number (the field's cell then says so).
    bool summedNumber(TAccumulator& Acc, qsizetype S, double& Number) const
    {
        // A missing value and a bad one part here: the first is passed over silently, the second
        // also marks the accumulator, though both return false.
        const QVariant& v = FSumValues[size_t(S)];
        if (noValue(v))
            return false;
        if (!valueAsNumber(v, Number)) {
            Acc.Error = true;
            return false;
        }
        return true;
    }

    // Adds the current record's value of summed field S to one row. It uses only what Add has
    // already read, and it is called once per level, so a bad value shows as an error in the
    // detail row, its subtotals and the grand total alike.
    void accumulate(TAccumulator& Acc, qsizetype S, int Level)
    {
        if (FSumFailed[size_t(S)]) {
            Acc.Error = true;
            return;
        }
        try {
            switch (FSum[S].Agregation) {
            case agList: {
                const QString& text = FSumTexts[size_t(S)];
                // The grand total, level -1, collects no list, so its cell stays empty. Subtotal
                // rows do collect one.
                if (Level >= 0 && !Acc.List.contains(text))
                    Acc.List << text;
                break;
            }
            case agSum:
            case agAve: {
                double d = 0;
                if (!summedNumber(Acc, S, d))
                    break;
                Acc.Sum += d;
                // Kept apart from the row's Count so that an average divides only by the values
                // present: 4, none and 8 give 12 / 2 = 6.
                ++Acc.Assigned;
                break;
            }
            case agCase: {
                const QString& text = FSumTexts[size_t(S)];
                const auto at = std::lower_bound(Acc.Cases.begin(), Acc.Cases.end(), text,
                                                 [](const std::pair<QString, int>& C, const QString& T) {
                                                     return AnsiCompareText(C.first, T) < 0;
                                                 });
                // Searching and matching use the same comparison, which keeps the vector sorted
                // and free of duplicates. The spelling met first stays as the label: "b", "A", "a"
                // end as A with 2 and b with 1.
                if (at != Acc.Cases.end() && AnsiCompareText(at->first, text) == 0)
                    ++at->second;
                else
                    Acc.Cases.insert(at, {text, 1});
                break;
            }
            case agMin:
            case agMax:
            case agInterval: {
                double d = 0;
                if (!summedNumber(Acc, S, d))
                    break;
                // The range starts from the row's first value, whatever its size.
                if (!Acc.HasRange) {
                    Acc.Min = Acc.Max = d;
                    Acc.HasRange = true;
                } else {
                    Acc.Min = std::min(Acc.Min, d);
                    Acc.Max = std::max(Acc.Max, d);
                }
                break;
            }
            }
        } catch (...) {
            Acc.Error = true;
        }
    }

    // Differences are not returned directly, since 0.4 would be cut to 0 as an int and large ones
    // would not fit. A NaN on either side compares as equal.
    static int compareNumbers(double A, double B) { return A < B ? -1 : (A > B ? 1 : 0); }

    // Negative puts A first. Grouping fields decide in their order, then the summed fields, then
    // the record count; fields set to unsorted take no part.
    int compareRows(const TAnalyseRow& A, const TAnalyseRow& B) const
    {
        for (qsizetype k = 0; k < FAgr.size(); ++k) {
            const bool sa = A.Agregate[k] == cSumm;
            const bool sb = B.Agregate[k] == cSumm;
            // Decided before the sort direction is looked at, so a summing row comes after the
            // detailed ones in backward order too. With the first field sorted, the subtotal of a
            // group closes that group.
            if (sa != sb)
                return sa ? 1 : -1;
            if (sa || FAgr[k].Sort == sUnsorted)
                continue;
            // The number goes first so that 9 precedes 10. Plain words all have 0 here and are
            // settled by the text comparison.
            int c = compareNumbers(A.AgregateValue[size_t(k)], B.AgregateValue[size_t(k)]);
            if (c == 0)
                c = AnsiCompareText(A.Agregate[k], B.Agregate[k]);
            if (c != 0)
                return FAgr[k].Sort == sBackward ? -c : c;
        }
        for (qsizetype s = 0; s < FSum.size(); ++s) {
            if (FSum[s].Sort == sUnsorted)
                continue;
            const TAccumulator& x = A.Sums[size_t(s)];
            const TAccumulator& y = B.Sums[size_t(s)];
            int c = compareNumbers(x.Sum, y.Sum);
            // A row that never got a range value takes part as 0. A field that keeps no range
            // compares as equal here and leaves the decision to what follows.
            if (c == 0)
                c = compareNumbers(x.HasRange ? x.Min : 0, y.HasRange ? y.Min : 0);
            if (c == 0)
                c = compareNumbers(x.HasRange ? x.Max : 0, y.HasRange ? y.Max : 0);
            if (c != 0)
                return FSum[s].Sort == sBackward ? -c : c;
        }
        // Rows equal so far are ordered with the larger count first: 3 against 8 gives 5, which
        // puts A after B.
        return B.Count - A.Count;
    }

    // Number is the running row number; only rows that do not sum use it up, so subtotals leave no
    // gaps in the numbering.
    void writeRow(THtmlReport& Report, const TAnalyseRow& Row, int N, bool Numbered, int& Number) const
    {
        const QString t = Row.Summing() ? QStringLiteral("th") : QStringLiteral("td");
        const QString close = QStringLiteral("</") + t + QLatin1Char('>');
        QString line = QStringLiteral("<tr>");
        if (Numbered) {
            if (Row.Summing())
                line += QStringLiteral("<th></th>");
            else
                line += QStringLiteral("<th valign=\"top\">") + QString::number(Number++) + QStringLiteral("</th>");
        }
        for (int k = 0; k < N; ++k) {
            // Everything after the first summed position is summed too, so one cell spans the rest
            // and the loop can stop. With N = 3 and k = 1 the colspan is 2, which keeps the count
            // under its heading.
            if (Row.Agregate[k] == cSumm) {
                line += QLatin1Char('<') + t + QStringLiteral(" align=\"left\" valign=\"top\" colspan=\"") +
                        QString::number(N - k) + QStringLiteral("\"><b>&#931;</b>") + close;
                break;
            }
            line += QLatin1Char('<') + t + QStringLiteral(" align=\"left\" valign=\"top\"><b>") +
                    EncodeXmlEntities(Row.Agregate[k], true) + QStringLiteral("</b>") + close;
        }
        line += QStringLiteral("<th valign=\"top\" align=\"right\">") + QString::number(Row.Count) +
                QStringLiteral("</th>");
        for (qsizetype s = 0; s < FSum.size(); ++s)
            line += sumCell(Row.Sums[size_t(s)], FSum[s].Agregation, FSumTypes[size_t(s)], t, close);
        line += QStringLiteral("</tr>");
        Report.Add(line);
    }

    // Builds one finished cell. T is the row's cell tag and Close its closing tag, so summing rows
    // get heading cells, also inside the nested table of counted texts.
    static QString sumCell(const TAccumulator& Acc, TAgregationType Way, TidaFieldType Type, const QString& T,
                           const QString& Close)
    {
        // Comes before the way is looked at, so a partial sum or range is not shown as if it were
        // complete.
        if (Acc.Error)
            return QLatin1Char('<') + T + QStringLiteral(" valign=\"top\"><font color=\"#FF0000\">Chyba!</font>") +
                   Close;
        switch (Way) {
        case agList:
            return QLatin1Char('<') + T + QStringLiteral(" valign=\"top\" align=\"left\">") +
                   EncodeXmlEntities(Acc.List.join(QStringLiteral(", ")), false) + Close;
        // Prints a plain number even for date fields, since a sum of dates is no date.
        case agSum:
            return QLatin1Char('<') + T + QStringLiteral(" align=\"right\" valign=\"top\">") + FloatToHtml(Acc.Sum) +
                   Close;
        case agAve:
            // The average of the values there are: records without one do not count.
            return QLatin1Char('<') + T + QStringLiteral(" align=\"right\" valign=\"top\">") +
                   (Acc.Assigned > 0 ? FloatToHtml(Acc.Sum / Acc.Assigned) : QString()) + Close;
        case agCase: {
            QString cell = QLatin1Char('<') + T + QStringLiteral(" valign=\"top\"><table width=\"100%\">");
            for (const auto& [text, count] : Acc.Cases)
                cell += QStringLiteral("<tr><") + T + QStringLiteral(" valign=\"top\" align=\"left\">") +
                        EncodeXmlEntities(text, false) + Close + QLatin1Char('<') + T +
                        QStringLiteral(" valign=\"top\" align=\"left\">") + QString::number(count) + Close +
                        QStringLiteral("</tr>");
            return cell + QStringLiteral("</table>") + Close;
        }
        // Without a single value the cell stays empty; a 0 here would look like data.
        case agMin:
        case agMax:
            return QLatin1Char('<') + T + QStringLiteral(" valign=\"top\" align=\"right\">") +
                   (Acc.HasRange ? formatByType(Type, Way == agMin ? Acc.Min : Acc.Max) : QString()) + Close;
        case agInterval: {
            QString cell = QLatin1Char('<') + T + QStringLiteral(" valign=\"top\" align=\"left\">");
            if (Acc.HasRange) {
                cell += formatByType(Type, Acc.Min);
                // One distinct value is printed once rather than as a range from itself to itself.
                if (Acc.Max != Acc.Min)
                    cell += QStringLiteral(" - ") + formatByType(Type, Acc.Max);
            }
            return cell + Close;
        }
        }
        return QString();
    }

    IidaDataSourcePtr FSource;
    TAnalyseItems FAgr;
    TAnalyseItems FSum;
    std::vector<TidaFieldType> FAgrTypes;
    std::vector<TidaFieldType> FSumTypes;
    std::vector<std::unique_ptr<TAnalyseRow>> FRows;
    // Borrowed pointers into FRows; a row may not be removed there while its key is still here.
    QHash<QList<int>, TAnalyseRow*> FRowsByKey;
    // Scratch key that rowOf rebuilds at each call; a member to avoid allocating one per record
    // and level.
    QList<int> FKey;
    std::vector<int> FIds;
    std::vector<QHash<QString, int>> FExactIds;
    std::vector<QHash<QString, int>> FFoldedIds;
    // By class lower bound for a field with an interval, otherwise by the value itself.
    std::vector<QHash<double, QString>> FGroupTexts;
    std::vector<QHash<double, QString>> FSumTextCache;
    // The current record's grouping texts and numbers, and summed values.
    std::vector<QString> FTexts;
    std::vector<double> FValues;
    std::vector<QVariant> FSumValues;
    std::vector<QString> FSumTexts;
    std::vector<bool> FSumFailed;
};

// The elements of a recipe's list as items; false (with the paragraph added)
// when one names no field of the source.
bool readItems(THtmlReport& Report, const IidaDataSourcePtr& Source, const TWizardFields& Wizards,
               const IXmlNodePtr& List, bool Grouping, TAnalyseItems& Items)
{
    // An absent list is allowed and leaves Items empty; an analysis may group without summing, or
    // sum without grouping.
    if (!List)
        return true;
    for (int i = 0; i < List->ChildCount(); ++i) {
        const IXmlNodePtr e = List->GetChildNodes(i);
        TAnalyseItem item;
        item.FieldIndex = fieldOf(Source, e->Name());
        // Stops at the first unknown name; Items may then be partly filled, and AddAnalyse gives
        // up without using them.
        if (item.FieldIndex < 0) {
            Report.Add((Grouping ? QStringLiteral("<p><b>Nenalezena agregační položka ")
                                 : QStringLiteral("<p><b>Nenalezena sumační položka ")) +
                       EncodeXmlEntities(e->Name(), false) + QStringLiteral("</b></p>"));
            return false;
        }
        const int sort = TAnalyseWizardDlg::ReadIntAttribute(e, QStringLiteral("Sort"), 0);
        // Any other number means unsorted. An attribute written as "true" is read as 1 and so
        // sorts forward.
        item.Sort = sort == 1 ? sForward : (sort == 2 ? sBackward : sUnsorted);
        if (Grouping) {
            item.Sum = TAnalyseWizardDlg::ReadBoolAttribute(e, QStringLiteral("Sum"));
            item.Interval = TAnalyseWizardDlg::ReadInterval(e);
        } else {
            // The description of the field's name; by position when none is named so.
            TAgregationType fallback = item.FieldIndex < Wizards.size() ? Wizards[item.FieldIndex].Agregation : agList;
            for (const TWizardField& w : Wizards)
                if (w.Name.compare(e->Name(), Qt::CaseInsensitive) == 0) {
                    fallback = w.Agregation;
                    break;
                }
            const int way = TAnalyseWizardDlg::ReadIntAttribute(e, QStringLiteral("Agregation"), int(fallback));
            // An out-of-range number falls back to the field's own way instead of being cast. The
            // test takes agList and agInterval as the two ends of the enumeration.
            item.Agregation = way >= agList && way <= agInterval ? TAgregationType(way) : fallback;
        }
        Items << item;
    }
    return true;
}

} // namespace

// Reads both numbers and the word "true", which gives 1; a missing or other text gives Default.
// Element must not be null here, unlike in ReadInterval.
int TAnalyseWizardDlg::ReadIntAttribute(const IXmlNodePtr& Element, const QString& Name, int Default)
{
    const QString text = Element->ReadAttribute(Name, QVariant()).toString().trimmed();
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok)
        return v;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    return Default;
}

// Accepts "true" in any letter case, "1" and "-1"; everything else, a missing attribute included,
// is false.
bool TAnalyseWizardDlg::ReadBoolAttribute(const IXmlNodePtr& Element, const QString& Name)
{
    const QString text = Element->ReadAttribute(Name, QVariant()).toString().trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
           text == QLatin1String("-1");
}

double TAnalyseWizardDlg::ReadInterval(const IXmlNodePtr& Element)
{
    const QString text = Element ? Element->ReadAttribute(QStringLiteral("Interval"), QString()).toString() : QString();
    const double v = StrToFloatDefDot(text.trimmed(), 0);
    // Zero means "no classes" to groupingValue, so a negative, infinite or unreadable interval
    // simply switches them off, and the later division never meets a zero.
    return std::isfinite(v) && v > 0 ? v : 0;
}

// Checks the recipe, turns its two lists into items, feeds every record to a TAnalysis and writes
// the table. Problems in the recipe are reported as paragraphs in Report, while a missing recipe
// or source adds nothing at all.
void TAnalyseWizardDlg::AddAnalyse(THtmlReport& Report, const IidaDataSourcePtr& DataSource,
                                   const TWizardFields& Wizards, const IXmlDocumentPtr& Recipe, bool Numbered)
{
    const IXmlNodePtr root = Recipe ? Recipe->DocumentElement() : nullptr;
    if (!root || !DataSource)
        return;
    if (root->Name().compare(QStringLiteral("Analyse"), Qt::CaseInsensitive) != 0) {
        Report.Add(QStringLiteral("<p><b>Chybná struktura předpisu!</b></p>"));
        return;
    }
    TAnalyseItems agregate;
    TAnalyseItems sums;
    // The failing call has already written its paragraph. The grouping list is read first, so when
    // both are wrong only that one is reported.
    if (!readItems(Report, DataSource, Wizards, root->Find(QStringLiteral("Agregate")), true, agregate) ||
        !readItems(Report, DataSource, Wizards, root->Find(QStringLiteral("Sum")), false, sums))
        return;
    TAnalysis analysis(DataSource, agregate, sums);
    ProgressInit(pmProgress, DataSource->GetRecordCount(), QStringLiteral("Analyzuji"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    const int size = DataSource->GetRecordSize();
    bool interrupted = false;
    if (size > 0 && DataSource->First()) {
        // Widened before multiplying, so a large record size cannot overflow int.
        std::vector<char> block(size_t(size) * cBlock, 0);
        int read = 0;
        // An interruption is tested first, so no further block is fetched once the user has
        // stopped the run.
        while (!interrupted && DataSource->RecordsRead(block.data(), cBlock, read, true, rdForward) && read > 0) {
            for (int i = 0; i < read; ++i) {
                // Records lie one after another in the block: with a size of 200, the fourth, i =
                // 3, starts at byte 600.
                void* rec = block.data() + size_t(i) * size_t(size);
                if (!interrupted)
                    analysis.Add(rec);
                // Done for each record that was read, also for those passed over after an
                // interruption, and only after Add has taken its texts and values from the record.
                DataSource->RecordNullDynFields(rec);
                if (interrupted)
                    continue;
                ProgressIncrement(1);
                interrupted = ProgressInterrupted();
            }
        }
    }
    // Also reached after an interruption: the rows gathered so far are sorted and written, and the
    // note below tells the reader that they are incomplete.
    analysis.Sort();
    analysis.Write(Report, Numbered);
    if (interrupted)
        Report.Add(QStringLiteral("<p><b>Přerušeno uživatelem!</b></p>"));
}
