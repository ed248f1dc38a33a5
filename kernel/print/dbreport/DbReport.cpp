/*
 * Turns a branch template and a data source into finished pages. Prepare goes through the source
 * twice: the first pass counts records, forms groups and adds up sums, Plan then gives each branch
 * a page and a height in millimetres, and the second pass draws one QPicture per page while
 * collecting the texts as rows. Captions go through Evaluate, which resolves bracketed expressions
 * against the current record, the sums, the scope and the page values that Prepare sets, so field
 * values exist only while it runs. PageImage and DrawPage replay the stored pages and need a
 * completed Prepare before them.
 */
#include "kernel/print/dbreport/DbReport.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/FloatPicture.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/Variants.h"
#include "kernel/base/gui/PictureFiles.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/grffiles/GrfLayerQuery.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/print/dbreport/FrCanvas.h"

#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <functional>

namespace {

// Serves both as the heading of the built-in variables and as the fallback for application
// variables registered without a category, see RegisteredVariables.
const QString cFixedCategory = QStringLiteral("Aplikační proměnné");

// A caption whose text may hold expressions, expanded on every drawing.
class TfrCaption : public TrCaption
{
public:
    using TrCaption::TrCaption;

protected:
    // FText keeps the expression itself; only the returned string is expanded, so the same caption
    // can show another value for the next record or page. InstallComponents accepts any
    // TcrCustomReport, hence the checked cast: under a report that is no TdbReport the raw text
    // with its brackets is drawn.
    QString DrawnText() override
    {
        if (auto* report = Owner() ? dynamic_cast<TdbReport*>(Owner()->Report()) : nullptr)
            return report->Evaluate(FText);
        return FText;
    }
};

// Gives the text that replaces an expression. An empty or null value becomes an empty string, so a
// known field without a value leaves no trace in the caption. Booleans use the same two words that
// ArgumentValue reads back.
QString valueText(const QVariant& Value)
{
    if (!Value.isValid() || Value.isNull())
        return QString();
    switch (Value.typeId()) {
    case QMetaType::Bool: return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return FloatToStr(Value.toDouble());
    default: return VarToStr(Value);
    }
}

// Splits a parameter list at the commas outside quotes and parentheses.
QStringList splitArguments(const QString& Text)
{
    // The parts keep their quotes and blanks, which ArgumentValue removes later. For example a,
    // 'b,c', f(d,e) gives three parts, because the other two commas stand in quotes or at depth 1.
    // Blank text gives an empty list, so a call such as Odd() has no parameters rather than one
    // empty one, while a trailing comma does add an empty part.
    QStringList out;
    if (Text.trimmed().isEmpty())
        return out;
    int depth = 0;
    QChar quote;
    QString current;
    for (const QChar c : Text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            out.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    out.append(current);
    return out;
}

// The end of the expression opened at From (the index of its "["): the
// matching "]" outside quotes; -1 when none.
qsizetype expressionEnd(const QString& Text, qsizetype From)
{
    // Quotes are tracked so that a "]" inside a literal does not end the expression: in
    // [FormatFloat('0.00]', X)] the first "]" is skipped. Square brackets are not counted, so the
    // first unquoted "]" closes. A lone apostrophe opens a quote and can leave the expression
    // without an end.
    QChar quote;
    for (qsizetype i = From + 1; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u']') {
            return i;
        }
    }
    return -1;
}

// The position of the first operator (+ - * /) from From on that stands
// outside quotes and brackets, or of a closing bracket without its opening
// one; the text's length when there is neither.
qsizetype operandEnd(const QString& Text, qsizetype From)
{
    // The unmatched closing bracket is a stop because Arithmetic reads operands inside
    // parentheses: in (a+b)*2 the operand b must end before the ")" that its caller consumes. A
    // call such as f(x-1) is passed over whole, as its minus stands at nesting 1.
    int nested = 0;
    QChar quote;
    for (qsizetype i = From; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++nested;
        } else if (c == u')') {
            if (nested == 0)
                return i;
            --nested;
        } else if (nested == 0 && (c == u'+' || c == u'-' || c == u'*' || c == u'/')) {
            return i;
        }
    }
    return Text.size();
}

} // namespace

// The position in this list is the index FixedReportVariableValue switches on, so both must be
// changed together. Templates refer to these names as text, so renaming one leaves existing
// captions unresolved.
QStringList FixedReportVariableNames()
{
    return {QStringLiteral("Název aplikace"), QStringLiteral("Jméno aktivního uživatele"),
            QStringLiteral("Jméno aktivního aplikačního souboru"), QStringLiteral("Jméno vlastníka aplikace")};
}

QString FixedReportVariableCategory()
{
    return cFixedCategory;
}

// Index counts from 0 in the order of FixedReportVariableNames. A missing map or service and an
// index out of range all give an empty value, not an error.
QVariant FixedReportVariableValue(int Index)
{
    if (!Map)
        return QVariant();
    switch (Index) {
    case 0:
        if (const IAscPtr asc = Map->GetAsc())
            return asc->GetAppName();
        return QVariant();
    case 1:
        if (const ISysAdminMgrPtr admin = Map->GetSysAdmin())
            return admin->GetActiveUserName();
        return QVariant();
    case 2:
        if (const IGrfLayerQueryPtr layer = GrfLayerQuery())
            return layer->GetActiveTableName();
        return QVariant();
    case 3:
        if (const IAscPtr asc = Map->GetAsc())
            return asc->GetAppOwnerName();
        return QVariant();
    default: return QVariant();
    }
}

// ---------------------------------------------------------------------------
// TdbReportScope

bool TdbReportScope::FindVariable(const QString& Name, QVariant& Value) const
{
    // Names are matched without regard to case or outer blanks. The fixed names come first, so an
    // application variable of the same name is hidden, and among duplicates in AppVariables the
    // first wins. Value stays untouched when nothing matches.
    const QString name = Name.trimmed();
    const QStringList fixed = FixedReportVariableNames();
    for (int i = 0; i < fixed.size(); ++i)
        if (fixed.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            // Without a FixedValue callback the name still counts as found. The caption then shows
            // nothing instead of the bracketed expression.
            Value = FixedValue ? FixedValue(i) : QVariant();
            return true;
        }
    for (const TfrAppVariable& v : AppVariables)
        if (v.Name.compare(name, Qt::CaseInsensitive) == 0) {
            Value = v.Value;
            return true;
        }
    return false;
}

// Handled tells the caller whether the name was known at all, which is separate from the result:
// an unhandled call leaves the expression in the caption as typed. The built-in names are tested
// before PerformFunction, so the application cannot replace them.
QVariant TdbReportScope::CallFunction(TdbReport* Report, const QString& Name, const QVariantList& Params,
                                      bool& Handled) const
{
    Handled = true;
    // Numeric arguments arrive as doubles or field values and are converted to an integer first.
    // Odd(Page#) on the third page gets 3, and 3 % 2 is 1, hence True. No argument gives False.
    if (Name.compare(QStringLiteral("Odd"), Qt::CaseInsensitive) == 0)
        return Params.isEmpty() ? false : (Params.first().toLongLong() % 2) != 0;
    if (Name.compare(QStringLiteral("CurrencyToWords"), Qt::CaseInsensitive) == 0) {
        // The amount has no sensible default, so its absence stops the run with an exception. The
        // optional second parameter is False when left out, and the two are passed on in swapped
        // order.
        if (Params.isEmpty())
            throw Exception(QStringLiteral("Funkce CurrencyToWords potřebuje částku"));
        return CurrencyToWords(Params.size() > 1 && Params.at(1).toBool(), Params.first().toDouble());
    }
    if (Name.compare(QStringLiteral("InputRichText"), Qt::CaseInsensitive) == 0) {
        // The parameter is the component name of a caption, so a template writes it in quotes; an
        // unquoted word would be evaluated as a field or variable first. The first caption with
        // that name on any branch is taken.
        const QString target = Params.isEmpty() ? QString() : Params.first().toString();
        if (Report)
            for (TrCustomBranch* b : Report->Branches())
                for (TrCustomComponent* c : b->Components())
                    if (c->ComponentType() == rctCaption &&
                        c->ComponentName().compare(target, Qt::CaseInsensitive) == 0) {
                        auto* caption = static_cast<TrCustomCaption*>(c);
                        QString text = caption->Text();
                        if (!InputText || !InputText(text))
                            return false;
                        // This changes the caption in the report itself, so the entered text stays
                        // there after the expression has been evaluated. A refused input or a
                        // missing InputText callback returns False and leaves the text alone.
                        caption->SetText(text);
                        return true;
                    }
        return false;
    }
    // PerformFunction receives Handled as False and has to set it for a name it knows.
    Handled = false;
    if (PerformFunction)
        return PerformFunction(Name, Params, Handled);
    return QVariant();
}

TfrAppVariables TdbReportScope::RegisteredVariables() const
{
    // Builds a flat list for display: the first entry of each category is preceded by a heading,
    // whose name is the category with a leading blank and whose value is empty. The values of the
    // fixed variables are left empty here; FindVariable asks for them when they are needed.
    TfrAppVariables out;
    QStringList headings;
    const auto add = [&](const QString& Category, const QString& Name, const QVariant& Value) {
        const QString category = Category.isEmpty() ? cFixedCategory : Category;
        if (!headings.contains(category)) {
            headings.append(category);
            out.append({category, QLatin1Char(' ') + category, QVariant()});
        }
        out.append({category, Name, Value});
    };
    const QStringList fixed = FixedReportVariableNames();
    for (int i = 0; i < fixed.size(); ++i)
        add(cFixedCategory, fixed.at(i), QVariant());
    for (const TfrAppVariable& v : AppVariables)
        add(v.Category, v.Name, v.Value);
    return out;
}

TfrAppFunctions TdbReportScope::RegisteredFunctions() const
{
    // These are descriptions only. The functions run in CallFunction, so a new built-in one needs
    // an entry here and a branch there. The application's own entries follow in AppFunctions.
    TfrAppFunctions out{
        {QStringLiteral("ctMath"), QStringLiteral("function Odd(X: Integer): Boolean"),
         QStringLiteral("Vrací True, jestliže argument je liché číslo")},
        {QStringLiteral("ctConv"),
         QStringLiteral("function CurrencyToWords(const aValue: Double; const aWithspaces: Boolean = False): String"),
         QStringLiteral("Převede peněžní částku na slovní vyjádření (číslovku)")},
        {QStringLiteral("ctOther"), QStringLiteral("function InputRichText(aRichView: TfrxRichView): Boolean"),
         QStringLiteral("Zobrazí vstupní dialogové okno umožňující zadat uživateli formátovaný text")},
    };
    out.append(AppFunctions);
    return out;
}

// ---------------------------------------------------------------------------
// TdbReport

// One record of a source for one run, nulled (its blobs freed) at the end.
class TdbReport::TSourceRecord
{
public:
    // The buffer has at least one byte even if the source reports a size of zero or less, so
    // Data() is usable. RecordNull brings it to a defined empty state before the first read. The
    // vector is not resized later, which keeps the pointer given to SetCurrentRecord valid as long
    // as the object lives.
    explicit TSourceRecord(const IidaDataSourcePtr& Source)
        : FSource(Source), FData(size_t(std::max(Source->GetRecordSize(), 1)), 0)
    {
        FSource->RecordNull(FData.data());
    }
    ~TSourceRecord() { FSource->RecordNull(FData.data()); }
    void* Data() { return FData.data(); }
    // Set by Prepare for the further sources only; OtherValue gives an empty value while it is
    // false.
    bool Valid = false;

private:
    // Holding the source here keeps it alive until the destructor has nulled the record through
    // it.
    IidaDataSourcePtr FSource;
    std::vector<char> FData;
};

TdbReport::TdbReport(QWidget* Parent) : TcrCustomReport(Parent)
{
    hide();
    // The factory must be in place before a template is loaded or a component added, since it
    // decides the class when the component is created.
    InstallComponents(this);
    SetDpi({double(PageDpi), double(PageDpi)});
}

TdbReport::~TdbReport() = default;

// Also usable for a report of another class, which then creates the same caption and canvas
// components. A null result leaves the type to the report's own creation: NewTemplateData still
// gets its rctSysData component that way.
void TdbReport::InstallComponents(TcrCustomReport* Report)
{
    Report->ComponentFactory = [](TrCustomBranch* Owner, int Type) -> TrCustomComponent* {
        switch (Type) {
        case rctCaption: return new TfrCaption(Owner);
        case rctCanvas: return new TfrCanvasView(Owner);
        default: return nullptr;
        }
    };
}

// Builds the starter template in a temporary report and returns its XML, so no existing report is
// touched. Branch widths are the paper width less the side margins: 210 mm with 10 mm on each side
// gives 190.
QString TdbReport::NewTemplateData()
{
    TdbReport report;
    TrTemplateProperties t = report.TemplateProperties();
    t.TemplateType = rttColumn;
    t.PaperSize = PaperA4;
    GetPaperSizeMm(PaperA4, t.Width, t.Height);
    t.Orientation = 1;
    t.Margins = {10, 10, 10, 10};
    t.Branches = {rbtTitle, rbtDetail, rbtPageFooter};
    report.SetTemplateProperties(t);
    report.ClearTemplate();
    report.SetTemplateProperties(t);
    const TMilimeters width = TMilimeters(t.Width) - t.Margins.Left - t.Margins.Right;
    const auto branch = [&](TrBranchType Type, TMilimeters Height) {
        TrCustomBranch* b = report.BranchAdd(Type);
        b->SetSizeMm(width, Height);
        return b;
    };
    TrCustomBranch* title = branch(rbtTitle, 20);
    auto* caption = static_cast<TrCaption*>(title->ComponentAdd(rctCaption));
    caption->SetComponentName(QStringLiteral("Titulek"));
    caption->SetProperties(pkLeft, 0);
    caption->SetProperties(pkTop, 2);
    caption->SetProperties(pkWidth, double(width));
    caption->SetProperties(pkHeight, 10);
    caption->SetProperties(pkFontSize, 14);
    // Written as an expression: if a field or variable of this name exists, its value is printed,
    // otherwise the text appears as it stands, brackets included.
    caption->SetText(QStringLiteral("[Název seznamu]"));
    branch(rbtDetail, 8);
    TrCustomBranch* footer = branch(rbtPageFooter, 10);
    auto* page = static_cast<TrSysData*>(footer->ComponentAdd(rctSysData));
    page->SetComponentName(QStringLiteral("Stránka"));
    page->SetProperties(pkSysDataType, int(sdtPageNumber));
    page->SetProperties(pkWidth, 40);
    page->SetProperties(pkHeight, 6);
    // Puts the right edge of the 40 mm wide field on the right edge of the branch: 190 - 40 = 150.
    page->SetProperties(pkLeft, double(width) - 40);
    page->SetProperties(pkTop, 2);
    page->SetProperties(pkAlignment, 2);
    QString text;
    report.SaveToXMLText(text);
    return text;
}

// Works in millimetres and reads no data; the groups come from FRecordGroups, which Prepare must
// have filled. The result is ordered by page and, for places with a record, by ascending record,
// and the drawing loop relies on both. Example: with a 297 mm page, 10 mm margins, a 20 mm title,
// 8 mm details and a 10 mm footer, bottom is 277. The first page starts its details at 30 and
// takes 30 of them, the next ones start at 10 and take 33.
std::vector<TdbReport::TPlace> TdbReport::Plan(int Records) const
{
    TrCustomBranch* title = nullptr;
    TrCustomBranch* header = nullptr;
    TrCustomBranch* detail = nullptr;
    TrCustomBranch* footer = nullptr;
    TrCustomBranch* summary = nullptr;
    TrCustomBranch* groupHeaderBranch = nullptr;
    TrCustomBranch* groupFooter = nullptr;
    for (TrCustomBranch* b : Branches()) {
        TrCustomBranch** slot = nullptr;
        switch (b->BranchType()) {
        case rbtTitle: slot = &title; break;
        case rbtPageHeader: slot = &header; break;
        case rbtDetail: slot = &detail; break;
        case rbtPageFooter: slot = &footer; break;
        case rbtSummary: slot = &summary; break;
        case rbtGroupHeader: slot = &groupHeaderBranch; break;
        case rbtGroupFooter: slot = &groupFooter; break;
        default: break;
        }
        // The first branch of each type is used and further ones are ignored. Prepare picks its
        // group condition from the first group header too, so both speak of the same branch.
        if (slot && !*slot)
            *slot = b;
    }
    const auto* groupHeader = static_cast<const TrGroupHeaderBranch*>(groupHeaderBranch);
    // A missing branch counts as zero height, so the formulas below need no separate cases.
    const auto height = [](TrCustomBranch* b) { return b ? std::max(double(b->MmData().Height), 0.0) : 0.0; };
    const TrMargins m = TemplateProperties().Margins;
    const double top = m.Top;
    // The footer's height is set aside on every page, and endPage puts the footer at this fixed
    // position however little content stands above it.
    const double bottom = TemplateHeight() - m.Bottom - height(footer);
    std::vector<TPlace> out;
    int page = 0;
    double y = top;
    double contentTop = top;
    // The group whose records are being printed; -1 between groups.
    int openGroup = -1;
    const auto place = [&](TrCustomBranch* b, int Record, int Group) {
        out.push_back({page, b, y, Record, Group});
        y += height(b);
    };
    const auto startPage = [&] {
        if (header)
            place(header, -1, -1);
        // Marks where the content starts. As long as y has not passed it, the page counts as
        // empty, and room and StartNewPage make no further break, which prevents blank pages.
        contentTop = y;
        if (groupHeader && groupHeader->ReprintOnNewPage && openGroup >= 0)
            place(groupHeaderBranch, -1, openGroup);
    };
    const auto endPage = [&] {
        if (footer)
            out.push_back({page, footer, bottom, -1, -1});
    };
    const auto newPage = [&] {
        endPage();
        ++page;
        y = top;
        startPage();
    };
    const auto room = [&](TrCustomBranch* b) {
        // A branch taller than the page still gets a page of its own.
        if (y + height(b) > bottom + 1e-6 && y > contentTop + 1e-6)
            newPage();
    };
    const auto groupOf = [&](int Record) {
        // Records without a recorded group fall into group 0.
        return size_t(Record) < FRecordGroups.size() ? FRecordGroups[size_t(Record)] : 0;
    };
    // The title precedes startPage, so on the first page it stands above the page header and does
    // not come back on later pages.
    if (title)
        place(title, -1, -1);
    startPage();
    for (int i = 0; i < Records; ++i) {
        const int group = groupOf(i);
        const bool first = i == 0 || groupOf(i - 1) != group;
        const bool last = i == Records - 1 || groupOf(i + 1) != group;
        if (groupHeader && first) {
            // openGroup is -1 here, so the new page does not reprint a header just before the real
            // one. The first group directly under the title and page header causes no break.
            if (groupHeader->StartNewPage && y > contentTop + 1e-6)
                newPage();
            room(groupHeaderBranch);
            place(groupHeaderBranch, i, group);
        }
        // Set only after the group's own header is placed. From here on a page break reprints the
        // header, also when it is just the group footer that moves to the next page.
        openGroup = group;
        if (detail) {
            room(detail);
            place(detail, i, group);
        }
        if (groupFooter && last) {
            room(groupFooter);
            place(groupFooter, -1, group);
        }
        if (last)
            openGroup = -1;
    }
    if (summary) {
        room(summary);
        place(summary, -1, -1);
    }
    // Closes the last page. With no records at all there is still one page, holding the title,
    // headers, footer and summary the template has.
    endPage();
    return out;
}

// Throws if there is no main source or if a record cannot be read again while drawing. With
// CurrentRecordOnly the source is not moved; otherwise it is returned to its position at the end
// if it could supply a bookmark.
void TdbReport::Prepare(const IidaDataSourcePtr& Main, bool CurrentRecordOnly)
{
    // The old result goes first, so a run that fails early leaves no pages of an earlier one.
    FPages.clear();
    FTextPages.clear();
    FRecordCount = 0;
    if (!Main)
        throw Exception(QStringLiteral("Zdroj dat sestavy není přiřazen"));
    FMain = Main;
    SetDataSource(Main);
    // Branch sizes in pixels and the positions computed with PageDpi below must share one
    // resolution, whatever was set since construction.
    SetDpi({double(PageDpi), double(PageDpi)});
    // The guards also run when an exception leaves the method. The record buffer is local, so the
    // report must not keep a pointer to it; afterwards field names resolve to empty values.
    const auto done = qScopeGuard([this] {
        SetCurrentRecord(nullptr);
        FOtherRecords.clear();
    });
    QByteArray bookmark;
    const bool marked = !CurrentRecordOnly && Main->GetBookmark(bookmark);
    const auto back = qScopeGuard([&] {
        if (marked)
            Main->SetToBookmark(bookmark);
    });
    // The further sources print the record they stand on.
    FOtherRecords.clear();
    for (const TfrDataSource& other : Scope.OtherDataSources) {
        if (!other.DataSource) {
            // An empty entry keeps the indexes equal to those of Scope.OtherDataSources, which
            // OtherValue relies on.
            FOtherRecords.push_back(nullptr);
            continue;
        }
        auto rec = std::make_unique<TSourceRecord>(other.DataSource);
        rec->Valid = other.DataSource->RecordRead(rec->Data(), true);
        FOtherRecords.push_back(std::move(rec));
    }
    TSourceRecord rec(Main);
    int records = 0;
    // The groups by the group header's condition, and the sums of the
    // numeric fields per group and over all records.
    FRecordGroups.clear();
    FGroupSums.clear();
    FTotals.clear();
    FCurrentGroup = -1;
    int condition = -1;
    for (TrCustomBranch* b : Branches())
        if (b->BranchType() == rbtGroupHeader) {
            // A condition that names no field of the source gives -1, and all records then form a
            // single group.
            condition = Main->FieldIndex(static_cast<TrGroupHeaderBranch*>(b)->Condition);
            break;
        }
    const TidaFields fields = Main->GetFieldList();
    QVariant lastKey;
    const auto count = [&] {
        // A group is a run of neighbouring records with equal keys, not all records with that key:
        // A, A, B, A gives groups 0, 0, 1, 2. The source therefore has to be sorted by the
        // condition if each key is to appear once.
        const QVariant key = condition >= 0 ? Main->GetValue(rec.Data(), condition) : QVariant();
        if (FGroupSums.empty() || key != lastKey)
            FGroupSums.emplace_back();
        lastKey = key;
        FRecordGroups.push_back(int(FGroupSums.size()) - 1);
        for (int f = 0; f < fields.size(); ++f) {
            const QVariant v = Main->GetValue(rec.Data(), f);
            const int type = v.typeId();
            // Strings are left out even if they look like numbers. What remains is added under the
            // lower-case field name, the form Sum looks up.
            if (type == QMetaType::Bool || type == QMetaType::QString || !v.canConvert<double>())
                continue;
            const QString name = fields[f].Name.toLower();
            FGroupSums.back()[name] += v.toDouble();
            FTotals[name] += v.toDouble();
        }
        Main->RecordNullDynFields(rec.Data());
    };
    if (CurrentRecordOnly) {
        records = Main->RecordRead(rec.Data(), false) ? 1 : 0;
        if (records)
            count();
    } else if (Main->First())
        do {
            if (!Main->RecordRead(rec.Data(), false))
                break;
            ++records;
            count();
        } while (Main->Next());
    Main->RecordNull(rec.Data());
    FRecordCount = records;
    // Planning comes before drawing because the total page count has to be known when the first
    // page prints TotalPages#.
    const std::vector<TPlace> plan = Plan(records);
    const int pages = plan.empty() ? 1 : plan.back().Page + 1;
    SetCurrentPageCount(pages);
    // Taken once, so all pages show the same date and time.
    SetCurrentDateTime(Now());
    SetCurrentRecord(rec.Data());
    const QRect pageRect(0, 0, MmToPixels(PageDpi, TemplateWidth()), MmToPixels(PageDpi, TemplateHeight()));
    const int left = MmToPixels(PageDpi, TemplateProperties().Margins.Left);
    int shown = -1;
    FPages.resize(size_t(pages));
    FTextPages.resize(size_t(pages));
    size_t at = 0;
    for (int page = 0; page < pages; ++page) {
        SetCurrentPageIndex(page);
        QPicture& picture = FPages[size_t(page)];
        picture.setBoundingRect(pageRect);
        QPainter painter(&picture);
        for (; at < plan.size() && plan[at].Page == page; ++at) {
            const TPlace& p = plan[at];
            // Places with record -1, such as page headers and footers, leave the source where it
            // is and show the record read last.
            if (p.Record >= 0 && p.Record != shown) {
                bool read = true;
                if (CurrentRecordOnly) {
                    read = Main->RecordRead(rec.Data(), true);
                    shown = p.Record;
                } else {
                    // Steps forward one by one to the wanted record. If only group headers at
                    // records 0 and 4 are planned, it calls First once and Next four times, and
                    // reads the two records needed. This works because the planned records ascend.
                    while (read && shown < p.Record) {
                        read = shown < 0 ? Main->First() : Main->Next();
                        ++shown;
                    }
                    read = read && Main->RecordRead(rec.Data(), true);
                }
                // Reached if the source gives fewer readable records now than in the counting
                // pass; the plan would no longer match the data.
                if (!read)
                    throw Exception(QStringLiteral("Záznam zdroje dat sestavy nelze přečíst"));
            }
            // Selects what SUM returns in this branch; -1 means the totals of the whole run.
            FCurrentGroup = p.Group;
            painter.save();
            painter.translate(left, MmToPixels(PageDpi, p.TopMm));
            // Cuts off components that reach beyond their branch, so they do not paint over the
            // neighbouring one.
            painter.setClipRect(QRect(0, 0, p.Branch->width(), p.Branch->height()), Qt::IntersectClip);
            p.Branch->PrintTo(&painter, rpmPreview);
            painter.restore();
            // Sorted by top edge and then left edge, so the row reads as on paper and not in the
            // order the components were added. The sort is stable, so components at the same place
            // keep their order.
            QList<TrCustomComponent*> components = p.Branch->Components();
            std::stable_sort(components.begin(), components.end(), [](TrCustomComponent* a, TrCustomComponent* b) {
                return a->MmData().Top != b->MmData().Top ? a->MmData().Top < b->MmData().Top
                                                           : a->MmData().Left < b->MmData().Left;
            });
            QStringList row;
            for (TrCustomComponent* c : components)
                if (c->ComponentType() != rctCanvas && c->ComponentType() != rctPicture)
                    row.append(ComponentText(c));
            if (!row.isEmpty())
                FTextPages[size_t(page)].push_back(row);
        }
    }
}

// Index must lie between 0 and the number of prepared pages less one; DrawPage does not check it.
// The white fill is needed because a new QImage starts with undefined content.
QImage TdbReport::PageImage(int Index, double Dpi) const
{
    QImage image(MmToPixels(Dpi, TemplateWidth()), MmToPixels(Dpi, TemplateHeight()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawPage(painter, Index, image.width(), image.height());
    return image;
}

void TdbReport::DrawPage(QPainter& Painter, int Index, int Width, int Height) const
{
    DrawPagePicture(Painter, FPages[size_t(Index)], Width, Height);
}

// Replaces each bracketed expression and copies the rest. On the third page of five,
// "[Page#]/[TotalPages#]" becomes "3/5". An unknown expression stays with its brackets, an opening
// bracket without an end ends the replacement, and inserted values are not searched for
// expressions again.
QString TdbReport::Evaluate(const QString& Text)
{
    if (!Text.contains(u'['))
        return Text;
    QString out;
    qsizetype i = 0;
    while (i < Text.size()) {
        if (Text.at(i) != u'[') {
            out.append(Text.at(i++));
            continue;
        }
        const qsizetype end = expressionEnd(Text, i);
        if (end < 0) {
            out.append(Text.mid(i));
            break;
        }
        bool known = false;
        const QVariant value = EvaluateExpression(Text.mid(i + 1, end - i - 1), known);
        out.append(known ? valueText(value) : Text.mid(i, end - i + 1));
        i = end + 1;
    }
    return out;
}

QVariant TdbReport::EvaluateExpression(const QString& Expression, bool& Known)
{
    Known = false;
    // Arguments and operands come back here through ArgumentValue and Arithmetic, so nesting is
    // limited. Beyond the limit the expression counts as unknown.
    if (FEvaluationDepth > 16)
        return QVariant();
    ++FEvaluationDepth;
    const auto depth = qScopeGuard([this] { --FEvaluationDepth; });
    const QString e = Expression.trimmed();
    static const QRegularExpression call(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*\\((.*)\\)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QVariant computed;
    // Must come before the call pattern, which reaches to the last closing bracket: it would take
    // f(a)+g(b) for one call of f with the argument "a)+g(b".
    if (Arithmetic(e, computed)) {
        Known = true;
        return computed;
    }
    const QRegularExpressionMatch m = call.match(e);
    if (m.hasMatch()) {
        // Handled before the arguments are evaluated, because SUM needs the field's name and not
        // its current value.
        if (m.captured(1).compare(QStringLiteral("SUM"), Qt::CaseInsensitive) == 0) {
            Known = true;
            return Sum(m.captured(2).trimmed());
        }
        QVariantList params;
        for (const QString& a : splitArguments(m.captured(2)))
            params.append(ArgumentValue(a));
        // With any other number of arguments the call goes on to the scope like an ordinary
        // function name.
        if (m.captured(1).compare(QStringLiteral("FormatFloat"), Qt::CaseInsensitive) == 0 && params.size() == 2) {
            Known = true;
            return FormatFloat(params[0].toString(), params[1].toDouble());
        }
        bool handled = false;
        const QVariant v = Scope.CallFunction(this, m.captured(1), params, handled);
        Known = handled;
        return v;
    }
    QVariant v;
    Known = FindValue(e, v);
    return v;
}

// Tries a quoted literal, the two Boolean words, a number and lastly an expression. Numbers use a
// decimal point in every locale, as a comma separates arguments. An unknown name gives an empty
// value but keeps its place in the list.
QVariant TdbReport::ArgumentValue(const QString& Argument)
{
    const QString a = Argument.trimmed();
    if (a.size() >= 2 && (a.front() == u'\'' || a.front() == u'"') && a.back() == a.front())
        return a.mid(1, a.size() - 2);
    if (a.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (a.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool number = false;
    const double d = a.toDouble(&number);
    if (number)
        return d;
    bool known = false;
    const QVariant v = EvaluateExpression(a, known);
    return known ? v : QVariant();
}

// The sums were completed before drawing, so a group header can already show its group's total.
// With 10 and 20 in the first group and 5 in the second, SUM gives 30 in the first group's
// branches and 35 in the title, page footer or summary. A field without sums gives 0.
QVariant TdbReport::Sum(const QString& Field) const
{
    QString name = Field.trimmed();
    if (name.startsWith(QStringLiteral("Main."), Qt::CaseInsensitive))
        name = name.mid(5);
    const TSums& sums = FCurrentGroup >= 0 && size_t(FCurrentGroup) < FGroupSums.size()
                            ? FGroupSums[size_t(FCurrentGroup)]
                            : FTotals;
    return sums.value(name.toLower(), 0.0);
}

// Recursive descent: expression adds terms, term multiplies factors, and factor reads a bracket, a
// sign or an operand. So 2+3*4 gives 14. False means the text is no calculation, and
// EvaluateExpression goes on to try it as a call or a name.
bool TdbReport::Arithmetic(const QString& Text, QVariant& Value)
{
    // Only an expression with an operator outside quotes and brackets.
    if (operandEnd(Text, 1) >= Text.size())
        return false;
    qsizetype pos = 0;
    bool ok = true;
    // Each parenthesis and each sign goes one call deeper: a caption of a
    // damaged or hostile template must not take the stack with it.
    constexpr int maxDepth = 200;
    int depth = 0;
    bool tooDeep = false;
    const auto skip = [&] {
        while (pos < Text.size() && Text.at(pos).isSpace())
            ++pos;
    };
    const auto peek = [&]() -> QChar {
        skip();
        return pos < Text.size() ? Text.at(pos) : QChar();
    };
    std::function<double()> expression;
    const std::function<double()> factor = [&]() -> double {
        const QChar c = peek();
        if ((c == u'(' || c == u'-') && depth >= maxDepth) {
            // Moving to the end of the text and clearing ok makes all the waiting calls stop their
            // loops and return.
            tooDeep = true;
            ok = false;
            pos = Text.size();
            return 0;
        }
        ++depth;
        const auto back = qScopeGuard([&] { --depth; });
        if (c == u'(') {
            ++pos;
            const double v = expression();
            if (peek() != u')')
                ok = false;
            else
                ++pos;
            return v;
        }
        if (c == u'-') {
            ++pos;
            return -factor();
        }
        // A number, or a name with its arguments, up to the next operator.
        const qsizetype from = pos;
        pos = operandEnd(Text, pos);
        const QString operand = Text.mid(from, pos - from).trimmed();
        if (operand.isEmpty()) {
            ok = false;
            return 0;
        }
        bool number = false;
        const double n = operand.toDouble(&number);
        if (number)
            return n;
        bool known = false;
        // Fields, variables and function calls are resolved here. One operand that is unknown or
        // no number fails the whole calculation, so a name that itself holds an operator, such as
        // Net-price, is still looked up in full afterwards.
        const QVariant v = EvaluateExpression(operand, known);
        bool isNumber = false;
        const double d = v.toDouble(&isNumber);
        if (!known || !isNumber)
            ok = false;
        return d;
    };
    const auto term = [&]() -> double {
        double v = factor();
        for (QChar c = peek(); ok && (c == u'*' || c == u'/'); c = peek()) {
            ++pos;
            const double r = factor();
            // A figure over nothing is none.
            v = c == u'*' ? v * r : r == 0 ? 0 : v / r;
        }
        return v;
    };
    expression = [&]() -> double {
        double v = term();
        for (QChar c = peek(); ok && (c == u'+' || c == u'-'); c = peek()) {
            ++pos;
            const double r = term();
            v = c == u'+' ? v + r : v - r;
        }
        return v;
    };
    const double v = expression();
    skip();
    if (tooDeep) {
        // Returned as a found value, so the caption prints this message instead of trying the text
        // as a call or a name.
        Value = QStringLiteral("výraz je příliš složitý");
        return true;
    }
    // Text left over after a complete calculation, such as a surplus closing bracket, also means
    // that it was none.
    if (!ok || pos != Text.size())
        return false;
    Value = v;
    return true;
}

// Resolves Source.Field among the further sources, split at the first dot. A logical name replaces
// the source's own name. The first source that matches decides: if it lacks the field, later ones
// of the same name are not tried. Caption may be null; a field without a caption gives its name
// instead.
bool TdbReport::OtherValue(const QString& Name, QVariant& Value, QString* Caption)
{
    const qsizetype dot = Name.indexOf(u'.');
    if (dot <= 0)
        return false;
    const QString source = Name.left(dot).trimmed();
    const QString field = Name.mid(dot + 1).trimmed();
    for (qsizetype i = 0; i < Scope.OtherDataSources.size(); ++i) {
        const TfrDataSource& other = Scope.OtherDataSources.at(i);
        if (!other.DataSource)
            continue;
        const QString name = other.LogicalName.isEmpty() ? other.DataSource->GetName() : other.LogicalName;
        if (name.compare(source, Qt::CaseInsensitive) != 0)
            continue;
        const int index = other.DataSource->FieldIndex(field);
        if (index < 0)
            return false;
        if (Caption) {
            const QString c = other.DataSource->GetFieldCaption(index);
            *Caption = c.isEmpty() ? other.DataSource->GetFields(index).Name : c;
        }
        // The field exists, so the name is known even if its record could not be read or no run is
        // in progress; the value is just empty.
        Value = QVariant();
        if (size_t(i) < FOtherRecords.size() && FOtherRecords[size_t(i)] && FOtherRecords[size_t(i)]->Valid)
            Value = other.DataSource->GetValue(FOtherRecords[size_t(i)]->Data(), index);
        return true;
    }
    return false;
}

void TdbReport::LoadFromXML(const IXmlDocumentPtr& Document)
{
    // A template names the variables it uses by category and name only. The values come from Scope
    // when FindValue asks, and entries with a blank name are dropped.
    FDeclared.clear();
    TcrCustomReport::LoadFromXML(Document);
    const IXmlNodePtr root = Document ? Document->DocumentElement() : nullptr;
    const IXmlNodePtr variables = root ? root->Find(QStringLiteral("variables")) : nullptr;
    for (int i = 0; variables && i < variables->ChildCount(); ++i) {
        const IXmlNodePtr v = variables->GetChildNodes(i);
        const QString name = v->ReadAttribute(QStringLiteral("name"), QString()).toString();
        if (!name.trimmed().isEmpty())
            FDeclared.append({v->ReadAttribute(QStringLiteral("category"), QString()).toString(), name, QVariant()});
    }
}

void TdbReport::SaveToXML(IXmlDocumentPtr& Document)
{
    TcrCustomReport::SaveToXML(Document);
    // The base class has to write first, since the node is added below the root it creates.
    // Without declared variables no node is written.
    if (FDeclared.isEmpty() || !Document)
        return;
    const IXmlNodePtr variables =
        Document->DocumentElement()->Write(QStringLiteral("variables"), QVariant(), QStringLiteral("proměnné"));
    for (const TfrAppVariable& d : FDeclared) {
        const IXmlNodePtr v = variables->Write(QStringLiteral("variable"), QVariant());
        v->WriteAttribute(QStringLiteral("category"), d.Category);
        v->WriteAttribute(QStringLiteral("name"), d.Name);
    }
}

// The order settles name clashes: variables declared in the template, fields of the main source,
// further sources, any other variable, then the system names. A variable sharing a field's name
// therefore wins only if the template declares it and Scope still knows it.
bool TdbReport::FindValue(const QString& Name, QVariant& Value)
{
    for (const TfrAppVariable& d : FDeclared)
        if (d.Name.trimmed().compare(Name.trimmed(), Qt::CaseInsensitive) == 0 && Scope.FindVariable(Name, Value))
            return true;
    QString field = Name.trimmed();
    if (field.startsWith(QStringLiteral("Main."), Qt::CaseInsensitive))
        field = field.mid(5);
    const IidaDataSourcePtr& main = DataSource();
    if (main) {
        const int index = main->FieldIndex(field);
        if (index >= 0) {
            // Without a current record the field is still known but empty, so the caption does not
            // fall back to showing its expression.
            Value = CurrentRecord() ? main->GetValue(CurrentRecord(), index) : QVariant();
            return true;
        }
    }
    if (OtherValue(field, Value, nullptr))
        return true;
    if (Scope.FindVariable(Name, Value))
        return true;
    // The system values of the page being laid out.
    if (field.compare(QStringLiteral("Date"), Qt::CaseInsensitive) == 0)
        Value = DateToStr(CurrentDateTime());
    else if (field.compare(QStringLiteral("Time"), Qt::CaseInsensitive) == 0)
        Value = TimeToStr(CurrentDateTime());
    else if (field.compare(QStringLiteral("Page#"), Qt::CaseInsensitive) == 0)
        Value = CurrentPageIndex() + 1;
    else if (field.compare(QStringLiteral("TotalPages#"), Qt::CaseInsensitive) == 0)
        Value = CurrentPageCount();
    else
        return false;
    return true;
}

// Extends the field lookup for database components to further sources and variables. The main
// source's field comes first here even if the template declares a variable of that name, unlike in
// FindValue. A name found nowhere goes to the base class.
void TdbReport::DoComponentGetData(TrCustomBranch* Branch, TrCustomComponent* Component, QVariant& Data)
{
    if (!Component || (Component->ComponentType() != rctDbCaption && Component->ComponentType() != rctDbData)) {
        TcrCustomReport::DoComponentGetData(Branch, Component, Data);
        return;
    }
    const QString field = static_cast<TrCustomDbComponent*>(Component)->FieldName();
    if (DataSource() && DataSource()->FieldIndex(field) >= 0) {
        TcrCustomReport::DoComponentGetData(Branch, Component, Data);
        return;
    }
    QString caption;
    QVariant value;
    if (OtherValue(field, value, &caption)) {
        Data = Component->ComponentType() == rctDbCaption ? QVariant(caption) : value;
        return;
    }
    // A field name that is a variable's shows the variable.
    if (Scope.FindVariable(field, value)) {
        Data = Component->ComponentType() == rctDbCaption ? QVariant(field) : value;
        return;
    }
    TcrCustomReport::DoComponentGetData(Branch, Component, Data);
}

// Supplies the cells of FTextPages while Prepare still has the record, page and group set; a call
// after the run would find no field values. The casts rely on the component type. A type without
// text gives an empty cell, so it still takes its place in the row.
QString TdbReport::ComponentText(TrCustomComponent* Component)
{
    QVariant data;
    switch (Component->ComponentType()) {
    case rctCaption: return Evaluate(static_cast<TrCustomCaption*>(Component)->Text());
    case rctDbCaption:
        DoComponentGetData(Component->Owner(), Component, data);
        return valueText(data);
    case rctDbData:
        DoComponentGetData(Component->Owner(), Component, data);
        return static_cast<TrDbData*>(Component)->ValueText(data).trimmed();
    case rctSysData:
        DoComponentGetData(Component->Owner(), Component, data);
        return valueText(data);
    default: return QString();
    }
}
