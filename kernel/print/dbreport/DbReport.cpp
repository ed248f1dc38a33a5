#include "kernel/print/dbreport/DbReport.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/Variants.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/grffiles/GrfLayerQuery.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/print/dbreport/FrCanvas.h"

#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

namespace {

const QString cFixedCategory = QStringLiteral("Aplikační proměnné");

// A caption whose text may hold expressions, expanded on every drawing.
class TfrCaption : public TrCaption
{
public:
    using TrCaption::TrCaption;

protected:
    QString DrawnText() override
    {
        if (auto* report = Owner() ? dynamic_cast<TdbReport*>(Owner()->Report()) : nullptr)
            return report->Evaluate(FText);
        return FText;
    }
};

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

} // namespace

QStringList FixedReportVariableNames()
{
    return {QStringLiteral("Název aplikace"), QStringLiteral("Jméno aktivního uživatele"),
            QStringLiteral("Jméno aktivního aplikačního souboru"), QStringLiteral("Jméno vlastníka aplikace")};
}

QString FixedReportVariableCategory()
{
    return cFixedCategory;
}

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
    const QString name = Name.trimmed();
    const QStringList fixed = FixedReportVariableNames();
    for (int i = 0; i < fixed.size(); ++i)
        if (fixed.at(i).compare(name, Qt::CaseInsensitive) == 0) {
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

QVariant TdbReportScope::CallFunction(TdbReport* Report, const QString& Name, const QVariantList& Params,
                                      bool& Handled) const
{
    Handled = true;
    if (Name.compare(QStringLiteral("Odd"), Qt::CaseInsensitive) == 0)
        return Params.isEmpty() ? false : (Params.first().toLongLong() % 2) != 0;
    if (Name.compare(QStringLiteral("CurrencyToWords"), Qt::CaseInsensitive) == 0) {
        if (Params.isEmpty())
            throw Exception(QStringLiteral("Funkce CurrencyToWords potřebuje částku"));
        return CurrencyToWords(Params.size() > 1 && Params.at(1).toBool(), Params.first().toDouble());
    }
    if (Name.compare(QStringLiteral("InputRichText"), Qt::CaseInsensitive) == 0) {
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
                        caption->SetText(text);
                        return true;
                    }
        return false;
    }
    Handled = false;
    if (PerformFunction)
        return PerformFunction(Name, Params, Handled);
    return QVariant();
}

TfrAppVariables TdbReportScope::RegisteredVariables() const
{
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
    explicit TSourceRecord(const IidaDataSourcePtr& Source)
        : FSource(Source), FData(size_t(std::max(Source->GetRecordSize(), 1)), 0)
    {
        FSource->RecordNull(FData.data());
    }
    ~TSourceRecord() { FSource->RecordNull(FData.data()); }
    void* Data() { return FData.data(); }
    bool Valid = false;

private:
    IidaDataSourcePtr FSource;
    std::vector<char> FData;
};

TdbReport::TdbReport(QWidget* Parent) : TcrCustomReport(Parent)
{
    hide();
    InstallComponents(this);
    SetDpi({double(PageDpi), double(PageDpi)});
}

TdbReport::~TdbReport() = default;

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
    caption->SetText(QStringLiteral("[Název seznamu]"));
    branch(rbtDetail, 8);
    TrCustomBranch* footer = branch(rbtPageFooter, 10);
    auto* page = static_cast<TrSysData*>(footer->ComponentAdd(rctSysData));
    page->SetComponentName(QStringLiteral("Stránka"));
    page->SetProperties(pkSysDataType, int(sdtPageNumber));
    page->SetProperties(pkWidth, 40);
    page->SetProperties(pkHeight, 6);
    page->SetProperties(pkLeft, double(width) - 40);
    page->SetProperties(pkTop, 2);
    page->SetProperties(pkAlignment, 2);
    QString text;
    report.SaveToXMLText(text);
    return text;
}

std::vector<TdbReport::TPlace> TdbReport::Plan(int Records) const
{
    TrCustomBranch* title = nullptr;
    TrCustomBranch* header = nullptr;
    TrCustomBranch* detail = nullptr;
    TrCustomBranch* footer = nullptr;
    TrCustomBranch* summary = nullptr;
    for (TrCustomBranch* b : Branches()) {
        TrCustomBranch** slot = nullptr;
        switch (b->BranchType()) {
        case rbtTitle: slot = &title; break;
        case rbtPageHeader: slot = &header; break;
        case rbtDetail: slot = &detail; break;
        case rbtPageFooter: slot = &footer; break;
        case rbtSummary: slot = &summary; break;
        default: break;
        }
        if (slot && !*slot)
            *slot = b;
    }
    const auto height = [](TrCustomBranch* b) { return b ? std::max(double(b->MmData().Height), 0.0) : 0.0; };
    const TrMargins m = TemplateProperties().Margins;
    const double top = m.Top;
    const double bottom = TemplateHeight() - m.Bottom - height(footer);
    std::vector<TPlace> out;
    int page = 0;
    double y = top;
    double contentTop = top;
    const auto place = [&](TrCustomBranch* b, bool Record) {
        out.push_back({page, b, y, Record});
        y += height(b);
    };
    const auto startPage = [&] {
        if (header)
            place(header, false);
        contentTop = y;
    };
    const auto endPage = [&] {
        if (footer)
            out.push_back({page, footer, bottom, false});
    };
    const auto room = [&](TrCustomBranch* b) {
        // A branch taller than the page still gets a page of its own.
        if (y + height(b) > bottom + 1e-6 && y > contentTop + 1e-6) {
            endPage();
            ++page;
            y = top;
            startPage();
        }
    };
    if (title)
        place(title, false);
    startPage();
    if (detail)
        for (int i = 0; i < Records; ++i) {
            room(detail);
            place(detail, true);
        }
    if (summary) {
        room(summary);
        place(summary, false);
    }
    endPage();
    return out;
}

void TdbReport::Prepare(const IidaDataSourcePtr& Main, bool CurrentRecordOnly)
{
    FPages.clear();
    FTextPages.clear();
    FRecordCount = 0;
    if (!Main)
        throw Exception(QStringLiteral("Zdroj dat sestavy není přiřazen"));
    FMain = Main;
    SetDataSource(Main);
    SetDpi({double(PageDpi), double(PageDpi)});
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
            FOtherRecords.push_back(nullptr);
            continue;
        }
        auto rec = std::make_unique<TSourceRecord>(other.DataSource);
        rec->Valid = other.DataSource->RecordRead(rec->Data(), true);
        FOtherRecords.push_back(std::move(rec));
    }
    TSourceRecord rec(Main);
    int records = 0;
    if (CurrentRecordOnly)
        records = Main->RecordRead(rec.Data(), false) ? 1 : 0;
    else if (Main->First())
        do {
            if (!Main->RecordRead(rec.Data(), false))
                break;
            ++records;
        } while (Main->Next());
    Main->RecordNull(rec.Data());
    FRecordCount = records;
    const std::vector<TPlace> plan = Plan(records);
    const int pages = plan.empty() ? 1 : plan.back().Page + 1;
    SetCurrentPageCount(pages);
    SetCurrentDateTime(Now());
    SetCurrentRecord(rec.Data());
    const QRect pageRect(0, 0, MmToPixels(PageDpi, TemplateWidth()), MmToPixels(PageDpi, TemplateHeight()));
    const int left = MmToPixels(PageDpi, TemplateProperties().Margins.Left);
    bool reading = false;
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
            if (p.Record) {
                bool read;
                if (CurrentRecordOnly) {
                    read = Main->RecordRead(rec.Data(), true);
                } else {
                    read = reading ? Main->Next() : Main->First();
                    reading = true;
                    read = read && Main->RecordRead(rec.Data(), true);
                }
                if (!read)
                    throw Exception(QStringLiteral("Záznam zdroje dat sestavy nelze přečíst"));
            }
            painter.save();
            painter.translate(left, MmToPixels(PageDpi, p.TopMm));
            painter.setClipRect(QRect(0, 0, p.Branch->width(), p.Branch->height()), Qt::IntersectClip);
            p.Branch->PrintTo(&painter, rpmPreview);
            painter.restore();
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
    const QPicture& page = FPages[size_t(Index)];
    const QRect from = page.boundingRect();
    if (from.width() <= 0 || from.height() <= 0)
        return;
    Painter.save();
    // A picture plays back scaled by the device's resolution over its own.
    const QPaintDevice* device = Painter.device();
    const double dx = device ? double(page.logicalDpiX()) / device->logicalDpiX() : 1.0;
    const double dy = device ? double(page.logicalDpiY()) / device->logicalDpiY() : 1.0;
    Painter.scale(dx * Width / from.width(), dy * Height / from.height());
    Painter.drawPicture(0, 0, page);
    Painter.restore();
}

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
    if (FEvaluationDepth > 16)
        return QVariant();
    ++FEvaluationDepth;
    const auto depth = qScopeGuard([this] { --FEvaluationDepth; });
    const QString e = Expression.trimmed();
    static const QRegularExpression call(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*\\((.*)\\)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = call.match(e);
    if (m.hasMatch()) {
        QVariantList params;
        for (const QString& a : splitArguments(m.captured(2)))
            params.append(ArgumentValue(a));
        bool handled = false;
        const QVariant v = Scope.CallFunction(this, m.captured(1), params, handled);
        Known = handled;
        return v;
    }
    QVariant v;
    Known = FindValue(e, v);
    return v;
}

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
        Value = QVariant();
        if (size_t(i) < FOtherRecords.size() && FOtherRecords[size_t(i)] && FOtherRecords[size_t(i)]->Valid)
            Value = other.DataSource->GetValue(FOtherRecords[size_t(i)]->Data(), index);
        return true;
    }
    return false;
}

bool TdbReport::FindValue(const QString& Name, QVariant& Value)
{
    QString field = Name.trimmed();
    if (field.startsWith(QStringLiteral("Main."), Qt::CaseInsensitive))
        field = field.mid(5);
    const IidaDataSourcePtr& main = DataSource();
    if (main) {
        const int index = main->FieldIndex(field);
        if (index >= 0) {
            Value = CurrentRecord() ? main->GetValue(CurrentRecord(), index) : QVariant();
            return true;
        }
    }
    if (OtherValue(field, Value, nullptr))
        return true;
    return Scope.FindVariable(Name, Value);
}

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
