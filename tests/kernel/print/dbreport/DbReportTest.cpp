// Database reports laid out over a real engine table: pages and page breaks,
// the text of the branches printed, expressions in captions, variables and
// functions, the current record only, and every export type read back by its
// own reader.
#include "kernel/base/AnsiText.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/DbReportExport.h"

#include "DbReportWorld.h"
#include "../PeopleTable.h"
#include "../ReportSourceWorld.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

namespace dbreporttest {

using namespace Qt::StringLiterals;

using namespace printtest;
using namespace dbreportworld;

// Gathers one cell position over all pages in printing order. Rows with too few cells are skipped,
// so the result can be shorter than the number of rows and its indices are not row numbers.
QStringList Column(const TdbReport& Report, int Cell)
{
    QStringList out;
    for (const auto& page : Report.TextPages())
        for (const QStringList& row : page)
            if (row.size() > Cell)
                out.append(row.at(Cell));
    return out;
}

class DbReportTest : public testing::Test
{
protected:
    // The scope is assigned after the template is loaded and replaces the variable list, so a test
    // that wants further variables has to add them after calling Load. The fixed values show their
    // index: index 0 reads "pevná 0".
    void Load(TdbReport& Report, const QString& Template)
    {
        Report.LoadFromXMLText(Template);
        Report.Scope.AppVariables = {{QStringLiteral("Seznam"), QStringLiteral("Název seznamu"),
                                      QStringLiteral("Seznam nehod")}};
        Report.Scope.FixedValue = [](int Index) { return QStringLiteral("pevná %1").arg(Index); };
    }
};

TEST_F(DbReportTest, ANewReportIsA4WithTitleDetailAndARightAlignedPageNumberInTheFooter)
{
    TdbReport r;
    r.LoadFromXMLText(TdbReport::NewTemplateData());
    EXPECT_EQ(r.TemplateWidth(), 210);
    EXPECT_EQ(r.TemplateHeight(), 297);
    EXPECT_FLOAT_EQ(r.TemplateProperties().Margins.Left, 10);
    EXPECT_FLOAT_EQ(r.TemplateProperties().Margins.Bottom, 10);
    ASSERT_NE(BranchOf(r, rbtTitle), nullptr);
    ASSERT_NE(BranchOf(r, rbtDetail), nullptr);
    TrCustomBranch* footer = BranchOf(r, rbtPageFooter);
    ASSERT_NE(footer, nullptr);
    // Fatal, since first() on an empty list is not allowed.
    ASSERT_EQ(footer->Components().size(), 1);
    // The cast gives null for a component of another kind, so the next check also proves that the
    // footer holds a system data field rather than a caption.
    auto* page = dynamic_cast<TrSysData*>(footer->Components().first());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->DataType(), sdtPageNumber);
    EXPECT_EQ(page->Alignment(), 2);
}

TEST_F(DbReportTest, DetailsStackDownThePagesWithTitleOnceAndHeaderAndFooterOnEveryPage)
{
    TReportSource source(Names(100));
    TdbReport r;
    Load(r, ListTemplate());
    r.Prepare(source.Table, false);
    EXPECT_EQ(r.RecordCount(), 100);
    ASSERT_EQ(r.PageCount(), 5);
    ASSERT_EQ(r.TextPages().size(), 5u);
    // Title, header, 23 details and the footer on the first page.
    const auto& first = r.TextPages()[0];
    ASSERT_EQ(first.size(), 26u);
    EXPECT_EQ(first[0], QStringList{QStringLiteral("Seznam nehod")});
    EXPECT_EQ(first[1], QStringList{QStringLiteral("Hlavička sestavy")});
    EXPECT_EQ(first[2], QStringList{QStringLiteral("Nehoda 001")});
    EXPECT_EQ(first.back(), QStringList{QStringLiteral("1")});
    for (size_t p = 1; p < 5; ++p) {
        const auto& page = r.TextPages()[p];
        EXPECT_EQ(page.front(), QStringList{QStringLiteral("Hlavička sestavy")}) << p;
        EXPECT_EQ(page.back(), QStringList{QString::number(p + 1)}) << p;
    }
    // Without the title there is room for two more details: header, 25 details and footer make 27
    // rows. The 100 records split into 23 + 25 + 25 + 25 + 2, so the last page has 2 + 2 = 4 rows.
    EXPECT_EQ(r.TextPages()[1].size(), 27u);
    EXPECT_EQ(r.TextPages()[4].size(), 4u);
    // Filtering out the title, header and page numbers leaves the details, which must be complete
    // and in source order across the page breaks.
    QStringList values = Column(r, 0).filter(QStringLiteral("Nehoda"));
    EXPECT_EQ(values, Names(100));
}

TEST_F(DbReportTest, WithTheCurrentRecordOnlyOneRecordOfManyIsPrinted)
{
    TReportSource source(Names(10));
    // First and two calls of Next put the cursor on the third record. Prepare with true takes the
    // record the cursor stands on, hence "Nehoda 003", so the cursor has to be set before it.
    ASSERT_TRUE(source.Table->First());
    ASSERT_TRUE(source.Table->Next());
    ASSERT_TRUE(source.Table->Next());
    TdbReport r;
    Load(r, ListTemplate());
    r.Prepare(source.Table, true);
    EXPECT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(Column(r, 0).filter(QStringLiteral("Nehoda")), QStringList{QStringLiteral("Nehoda 003")});
}

TEST_F(DbReportTest, AnEmptySourceStillGivesTheFramePage)
{
    TReportSource source({});
    TdbReport r;
    Load(r, ListTemplate());
    r.Prepare(source.Table, false);
    EXPECT_EQ(r.RecordCount(), 0);
    ASSERT_EQ(r.PageCount(), 1);
    // Title, header and footer come out even with no detail between them, and the footer still
    // counts this page as number 1.
    EXPECT_EQ(Column(r, 0), (QStringList{QStringLiteral("Seznam nehod"), QStringLiteral("Hlavička sestavy"),
                                         QStringLiteral("1")}));
}

TEST_F(DbReportTest, WithoutASourceThePreparationRaises)
{
    TdbReport r;
    Load(r, ListTemplate());
    EXPECT_THROW(r.Prepare(nullptr, false), Exception);
}

TEST_F(DbReportTest, FixedVariablesAnswerWithoutRegardToCaseAndBeforeTheCallersOfTheSameName)
{
    TdbReportScope scope;
    scope.FixedValue = [](int Index) { return Index == 0 ? QVariant(QStringLiteral("Karbolinex")) : QVariant(); };
    // The first variable has no category and bears the name of a fixed one, to show two things
    // below: the lookup prefers the fixed value, and the list puts a variable without a category
    // under the application's heading.
    scope.AppVariables = {{QString(), QStringLiteral("Název aplikace"), QStringLiteral("cizí")},
                          {QStringLiteral("Seznam"), QStringLiteral("Filtr seznamu"), QStringLiteral("Obec = 1")}};
    QVariant v;
    // Matching ignores case for accented letters too, so Á has to equal á.
    ASSERT_TRUE(scope.FindVariable(QStringLiteral("NÁZEV APLIKACE"), v));
    EXPECT_EQ(v.toString(), QStringLiteral("Karbolinex"));
    ASSERT_TRUE(scope.FindVariable(QStringLiteral("filtr SEZNAMU"), v));
    EXPECT_EQ(v.toString(), QStringLiteral("Obec = 1"));
    EXPECT_FALSE(scope.FindVariable(QStringLiteral("Nic"), v));

    // Each category opens with a heading entry whose name is the category with a space in front.
    // The clash stays visible here: "Název aplikace" is listed twice, once as fixed and once from
    // the caller, though FindVariable answers with the fixed one.
    const TfrAppVariables listed = scope.RegisteredVariables();
    QStringList names;
    for (const TfrAppVariable& a : listed)
        names.append(a.Category + u'|' + a.Name);
    EXPECT_EQ(names, (QStringList{
                         QStringLiteral("Aplikační proměnné| Aplikační proměnné"),
                         QStringLiteral("Aplikační proměnné|Název aplikace"),
                         QStringLiteral("Aplikační proměnné|Jméno aktivního uživatele"),
                         QStringLiteral("Aplikační proměnné|Jméno aktivního aplikačního souboru"),
                         QStringLiteral("Aplikační proměnné|Jméno vlastníka aplikace"),
                         QStringLiteral("Aplikační proměnné|Název aplikace"),
                         QStringLiteral("Seznam| Seznam"),
                         QStringLiteral("Seznam|Filtr seznamu"),
                     }));
    // Entry 6 is the heading of "Seznam"; a heading carries no value.
    EXPECT_FALSE(listed.at(6).Value.isValid());
    ASSERT_EQ(scope.RegisteredFunctions().size(), 3);
    EXPECT_EQ(scope.RegisteredFunctions().at(1).Name,
              QStringLiteral("function CurrencyToWords(const aValue: Double; const aWithspaces: Boolean = False): String"));
}

struct TExpressionCase
{
    const char* Name;
    QString Text;
    QString Expected;
};
// PrintToStringParamName builds the test names from this output, so each Name must be unique and
// made of letters, digits or underscores.
void PrintTo(const TExpressionCase& c, std::ostream* os) { *os << c.Name; }

class Expressions : public DbReportTest, public testing::WithParamInterface<TExpressionCase>
{
};

TEST_P(Expressions, CaptionsExpandTheirBracketsAndLeaveUnknownOnesAsWritten)
{
    TReportSource source(Names(3));
    TPeopleTable people(QStringLiteral("people"), {{7, QStringLiteral("Jana Nováková")}});
    // A further source is read at its current record, so the cursor must stand on one before the
    // report is prepared.
    ASSERT_TRUE(people.Table->First());
    TdbReport r;
    Load(r, ListTemplate());
    r.Scope.OtherDataSources = {{QStringLiteral("Osoby"), people.Table}};
    // Handled tells the report whether the caller knows the function. For any other name it is set
    // to false, and the caption then keeps its bracket as written, as the UnknownFunction case
    // expects.
    r.Scope.PerformFunction = [](const QString& Name, const QVariantList& Params, bool& Handled) -> QVariant {
        Handled = Name == QStringLiteral("Dvakrat");
        // value(0) gives an invalid variant when there are no parameters, so a call without
        // arguments yields an empty text instead of reading past the list.
        return Handled ? QVariant(Params.value(0).toString().repeated(2)) : QVariant();
    };
    // The title's caption carries the case's text.
    auto* title = static_cast<TrCaption*>(BranchOf(r, rbtTitle)->Components().first());
    title->SetText(GetParam().Text);
    r.Prepare(source.Table, false);
    // The title is the first row of the first page. It is printed before the first record, which
    // is why MainFieldBeforeAnyRecord expects an empty text while SUM already covers the whole
    // source: 1 + 2 + 3 = 6, and 6 * 10 / 3 = 20.
    EXPECT_EQ(r.TextPages()[0][0].first(), GetParam().Expected);
}

// The cases fix some less obvious rules. A bracket within quotes does not end the expression, a
// division by zero gives 0, and an unknown name leaves its whole bracket untouched even inside
// arithmetic. 150 nested parentheses are still evaluated, 2 + 1 = 3, while 100000 parentheses or
// signs give a message in place of that bracket alone, with the text around it kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Expressions,
    testing::Values(
        TExpressionCase{"Variable", QStringLiteral("Sestava: [Název seznamu]"), QStringLiteral("Sestava: Seznam nehod")},
        TExpressionCase{"FixedVariableInCapitals", QStringLiteral("[NÁZEV APLIKACE]"), QStringLiteral("pevná 0")},
        TExpressionCase{"OddOfAnOddNumber", QStringLiteral("[Odd(3)]"), QStringLiteral("True")},
        TExpressionCase{"OddOfAnEvenNumber", QStringLiteral("[odd(4)]"), QStringLiteral("False")},
        TExpressionCase{"AmountInWords", QStringLiteral("[CurrencyToWords(1234, True)]"),
                        CurrencyToWords(true, 1234)},
        TExpressionCase{"CallersFunction", QStringLiteral("<[Dvakrat('ab')]>"), QStringLiteral("<abab>")},
        TExpressionCase{"FurtherSourceField", QStringLiteral("[Osoby.Name]"), QStringLiteral("Jana Nováková")},
        TExpressionCase{"MainFieldBeforeAnyRecord", QStringLiteral("[Main.Nazev]"), QStringLiteral("")},
        TExpressionCase{"UnknownName", QStringLiteral("a [Neznámé] b"), QStringLiteral("a [Neznámé] b")},
        TExpressionCase{"UnknownFunction", QStringLiteral("[Nic(1)]"), QStringLiteral("[Nic(1)]")},
        TExpressionCase{"UnclosedBracket", QStringLiteral("[Název seznamu"), QStringLiteral("[Název seznamu")},
        TExpressionCase{"QuotedBracket", QStringLiteral("[Dvakrat(']')]"), QStringLiteral("]]")},
        TExpressionCase{"Arithmetic", QStringLiteral("[2 * (3 + 4) - 1]"), QStringLiteral("13")},
        TExpressionCase{"DivisionByZeroIsZero", QStringLiteral("[5 / (2 - 2)]"), QStringLiteral("0")},
        TExpressionCase{"FormattedQuotient", QStringLiteral("[FormatFloat('0.00', 2 / 3)]"), QStringLiteral("0,67")},
        TExpressionCase{"SumOfAllRecords", QStringLiteral("[SUM(Cislo)] [SUM(Cislo) * 10 / 3]"),
                        QStringLiteral("6 20")},
        TExpressionCase{"ArithmeticOfAnUnknownName", QStringLiteral("[Neznámé + 1]"), QStringLiteral("[Neznámé + 1]")},
        TExpressionCase{"PageOfPages", QStringLiteral("Str. [Page#] z [TotalPages#]"), QStringLiteral("Str. 1 z 1")},
        TExpressionCase{"DeepButNotTooDeep",
                        QStringLiteral("[") + QString(150, u'(') + QStringLiteral("2") + QString(150, u')') +
                            QStringLiteral(" + 1]"),
                        QStringLiteral("3")},
        TExpressionCase{"HundredThousandParentheses",
                        QStringLiteral("a [") + QString(100000, u'(') + QStringLiteral("1") + QString(100000, u')') +
                            QStringLiteral(" + 1] b"),
                        QStringLiteral("a výraz je příliš složitý b")},
        TExpressionCase{"HundredThousandSigns", QStringLiteral("[1 + ") + QStringLiteral("- ").repeated(100000) +
                                                    QStringLiteral("1]"),
                        QStringLiteral("výraz je příliš složitý")},
        TExpressionCase{"ParenthesesUnclosed", QStringLiteral("[1 + ") + QString(100000, u'(') + QStringLiteral("]"),
                        QStringLiteral("výraz je příliš složitý")}),
    testing::PrintToStringParamName());

// The list template with a group header on the name and a footer and a
// summary that sum the numbers.
QString GroupTemplate(bool StartNewPage, bool Reprint)
{
    TdbReport r;
    r.LoadFromXMLText(ListTemplate());
    // Adds a branch with one caption a little smaller than the branch itself. It returns the base
    // type, so the caller casts when it needs members of a particular kind of branch.
    const auto add = [&](TrBranchType Type, const QString& Text) {
        TrCustomBranch* b = r.BranchAdd(Type);
        b->SetSizeMm(190, 8);
        auto* c = static_cast<TrCaption*>(b->ComponentAdd(rctCaption));
        c->SetProperties(pkWidth, 150);
        c->SetProperties(pkHeight, 6);
        c->SetText(Text);
        return b;
    };
    auto* group = static_cast<TrGroupHeaderBranch*>(add(rbtGroupHeader, QStringLiteral("Skupina [Nazev]")));
    // The condition is written without brackets, unlike the field in the caption: it is an
    // expression, not a text with expressions in it.
    group->Condition = QStringLiteral("Nazev");
    group->StartNewPage = StartNewPage;
    group->ReprintOnNewPage = Reprint;
    add(rbtGroupFooter, QStringLiteral("Součet [SUM(Cislo)], polovina [SUM(Cislo) / 2]"));
    add(rbtSummary, QStringLiteral("Celkem [SUM(Cislo)]"));
    QString text;
    // The template leaves as XML because the report built here ends with this function; callers
    // load the text into a report of their own.
    r.SaveToXMLText(text);
    return text;
}

// Joins the cells of a row into one string, so that a whole page can be compared with a flat list;
// a row of several cells shows the | between them.
QStringList Rows(const std::vector<QStringList>& Page)
{
    QStringList out;
    for (const QStringList& row : Page)
        out << row.join(u'|');
    return out;
}

TEST_F(DbReportTest, GroupsOpenAtEachNewConditionValueAndTheirFootersSumTheirRecords)
{
    // The records are numbered from 1, so the groups hold 1 + 2 = 3, 3 + 4 + 5 = 12 and 6. SUM in
    // a group footer covers its own group, while in the summary it covers the whole source: 21.
    TReportSource source({u"A"_s, u"A"_s, u"B"_s, u"B"_s, u"B"_s, u"C"_s});
    TdbReport r;
    // Through the stored form: the condition and the flags come back.
    Load(r, GroupTemplate(false, false));
    auto* group = static_cast<TrGroupHeaderBranch*>(BranchOf(r, rbtGroupHeader));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Condition, u"Nazev"_s);
    r.Prepare(source.Table, false);
    ASSERT_EQ(r.PageCount(), 1);
    EXPECT_EQ(Rows(r.TextPages()[0]),
              (QStringList{u"Seznam nehod"_s, u"Hlavička sestavy"_s, u"Skupina A"_s, u"A"_s, u"A"_s,
                           u"Součet 3, polovina 1,5"_s, u"Skupina B"_s, u"B"_s, u"B"_s, u"B"_s,
                           u"Součet 12, polovina 6"_s, u"Skupina C"_s, u"C"_s, u"Součet 6, polovina 3"_s,
                           u"Celkem 21"_s, u"1"_s}));
    // Headers, footers and the summary do not count as records.
    EXPECT_EQ(r.RecordCount(), 6);
}

TEST_F(DbReportTest, AGroupMayStartANewPageAndRepeatItsHeaderOnTheNextOnes)
{
    // Two groups give two pages: the first group stays on the page already open, and only the
    // second one starts a new page.
    TReportSource source({u"A"_s, u"B"_s, u"B"_s});
    TdbReport r;
    Load(r, GroupTemplate(true, true));
    r.Prepare(source.Table, false);
    ASSERT_EQ(r.PageCount(), 2);
    EXPECT_EQ(Rows(r.TextPages()[1]).mid(0, 3), (QStringList{u"Hlavička sestavy"_s, u"Skupina B"_s, u"B"_s}));

    // A group longer than a page prints its header again below the page header.
    QStringList many(40, u"D"_s);
    // StartNewPage is off for this source, so the group header at the top of page two can only
    // come from ReprintOnNewPage.
    TReportSource long_(many);
    TdbReport l;
    Load(l, GroupTemplate(false, true));
    l.Prepare(long_.Table, false);
    ASSERT_EQ(l.PageCount(), 2);
    EXPECT_EQ(Rows(l.TextPages()[1]).mid(0, 3), (QStringList{u"Hlavička sestavy"_s, u"Skupina D"_s, u"D"_s}));
    // The page break does not restart the sum: the footer on page two covers the whole group, 40 *
    // 41 / 2 = 820. A list of one also shows that the footer is printed once on that page.
    EXPECT_EQ(Rows(l.TextPages()[1]).filter(u"Součet"_s), QStringList{u"Součet 820, polovina 410"_s});
}

TEST_F(DbReportTest, AVariableTheTemplateDeclaresIsReadBeforeAFieldOfItsName)
{
    TReportSource source(Names(2));
    QString text = ListTemplate();
    TdbReport r;
    r.LoadFromXMLText(text);
    // The same field is written twice, bare and with its source, so one title shows both ways of
    // reading the name.
    static_cast<TrCaption*>(BranchOf(r, rbtTitle)->Components().first())->SetText(u"[Nazev] / [Main.Nazev]"_s);
    r.SaveToXMLText(text);
    // The declaration is put in as text before the closing tag. If that tag were not found the
    // text would stay as it was, and the check of DeclaredVariables below would stop the test.
    text.replace(u"</report_file>"_s,
                 u"<variables><variable category=\" Filtr\" name=\"Nazev\"/></variables></report_file>"_s);
    TdbReport declared;
    Load(declared, text);
    // The template declares the name and the scope supplies the value; the two categories differ
    // by the leading space, and the value is still found. It is added after Load, which overwrites
    // the list.
    declared.Scope.AppVariables << TfrAppVariable{u"Filtr"_s, u"Nazev"_s, u"v obci"_s};
    ASSERT_EQ(declared.DeclaredVariables().size(), 1);
    // The leading space of the category is kept when the template is read.
    EXPECT_EQ(declared.DeclaredVariables().first().Category, u" Filtr"_s);
    declared.Prepare(source.Table, false);
    // The bare name gives the variable. The qualified one still reads the field, which is empty
    // because the title is printed before the first record, so nothing follows the slash.
    EXPECT_EQ(declared.TextPages()[0][0], QStringList{u"v obci / "_s});
    // Saved again, the declaration stays.
    QString again;
    declared.SaveToXMLText(again);
    TdbReport reloaded;
    reloaded.LoadFromXMLText(again);
    EXPECT_EQ(reloaded.DeclaredVariables().size(), 1);
}

TEST_F(DbReportTest, ADatabaseValueNamingAVariableShowsTheVariable)
{
    TReportSource source(Names(2));
    TdbReport r;
    Load(r, ListTemplate(QStringLiteral("Název seznamu")));
    r.Prepare(source.Table, false);
    // Three is the title once plus one detail for each of the two records.
    EXPECT_EQ(Column(r, 0).count(QStringLiteral("Seznam nehod")), 3);
}

TEST_F(DbReportTest, InputRichTextEditsTheNamedCaptionAndAnswersWhetherConfirmed)
{
    TReportSource source(Names(1));
    TdbReport r;
    Load(r, ListTemplate());
    auto* title = static_cast<TrCaption*>(BranchOf(r, rbtTitle)->Components().first());
    // The function finds its caption by component name. The call below writes that name in
    // capitals, so the match has to ignore case.
    title->SetComponentName(QStringLiteral("Poznamka"));
    title->SetText(QStringLiteral("původní"));
    TrCustomBranch* detail = BranchOf(r, rbtDetail);
    auto* ask = static_cast<TrCaption*>(detail->ComponentAdd(rctCaption));
    // Placed to the right of the record's name, so the answer becomes the second cell of the same
    // detail row.
    ask->SetProperties(pkLeft, 120);
    ask->SetText(QStringLiteral("[InputRichText('POZNAMKA')]"));
    QStringList offered;
    // Stands in for the text dialog: it notes the text offered, replaces it and confirms. The list
    // is captured by reference and must outlive the calls made during Prepare.
    r.Scope.InputText = [&offered](QString& Text) {
        offered.append(Text);
        Text = QStringLiteral("nový text");
        return true;
    };
    r.Prepare(source.Table, false);
    // The number of calls is left open; only the first offered text is compared, since later ones
    // may already show the replaced text.
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), QStringLiteral("původní"));
    // The edit changes the caption component itself, not just the printed page.
    EXPECT_EQ(title->Text(), QStringLiteral("nový text"));
    // Row 2 is the first detail, after the title and the page header. Confirming the edit makes
    // the expression "True".
    EXPECT_EQ(r.TextPages()[0][2], (QStringList{QStringLiteral("Nehoda 001"), QStringLiteral("True")}));
    r.Scope.InputText = [](QString&) { return false; };
    // Evaluate works on the prepared report without a new layout. A cancelled edit and a name that
    // no component bears both answer "False".
    EXPECT_EQ(r.Evaluate(QStringLiteral("[InputRichText('Poznamka')]")), QStringLiteral("False"));
    EXPECT_EQ(r.Evaluate(QStringLiteral("[InputRichText('Nikdo')]")), QStringLiteral("False"));
}

// --- exports ------------------------------------------------------------------------

QString WellFormed(const QString& Xml)
{
    // The result is the parser's error message, so an empty string means well-formed and a failing
    // comparison prints the reason. The loop ends on an error too, because atEnd() becomes true
    // then.
    QXmlStreamReader reader(Xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

QByteArray ZipEntry(const QByteArray& Zip, const char* Name)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads directly from Zip, which therefore has
    // to live until zip_close.
    zip_source_t* src = zip_source_buffer_create(Zip.constData(), zip_uint64_t(Zip.size()), 0, &error);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!za) {
        // Opening takes over the source only when it succeeds. After a failed opening it still
        // belongs to this function and must be freed here; after success zip_close releases it.
        if (src)
            zip_source_free(src);
        // ADD_FAILURE is used because the fatal assertions need a function returning void. The
        // test goes on with an empty entry.
        ADD_FAILURE() << "not a zip archive";
        return {};
    }
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(za, Name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(za, Name, 0)) {
            // The size reported by zip_stat is that of the unpacked data, which is what zip_fread
            // delivers.
            out.resize(qsizetype(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    } else {
        ADD_FAILURE() << "no entry " << Name;
    }
    zip_close(za);
    return out;
}

// One export type with the check that reads it back. The check also gets the report, so that it
// can compare with the layout; CheckPdf takes the page count from it.
struct TExportCase
{
    const char* Name;
    TfrExportType Type;
    std::function<void(const QByteArray&, const TdbReport&)> Check;
};
void PrintTo(const TExportCase& c, std::ostream* os) { *os << c.Name; }

class Exports : public DbReportTest, public testing::WithParamInterface<TExportCase>
{
};

TEST_P(Exports, EveryTypeIsReadBackByItsReader)
{
    TReportSource source(Names(30));
    TdbReport r;
    Load(r, ListTemplate());
    r.Prepare(source.Table, false);
    // The checks rely on this split: 23 records on the first page and 7 on the second. With one
    // title, two headers and two footers that makes 35 rows.
    ASSERT_EQ(r.PageCount(), 2);
    const QByteArray bytes = ExportDbReport(r, GetParam().Type);
    ASSERT_FALSE(bytes.isEmpty());
    GetParam().Check(bytes, r);
}

void CheckCsv(const QByteArray& Bytes, const TdbReport&)
{
    const QStringList lines = AnsiDecode(Bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Title, two headers, 30 records and two footers.
    ASSERT_EQ(lines.size(), 35);
    EXPECT_EQ(lines[1], QStringLiteral("Hlavička sestavy"));
    EXPECT_EQ(lines[2], QStringLiteral("Nehoda 001"));
    // Looks at the raw bytes, to prove that the accented letter is written in the ANSI code page
    // and not merely decoded to something similar.
    EXPECT_TRUE(Bytes.contains(AnsiEncode(u"Hlavička")));
}

void CheckTxt(const QByteArray& Bytes, const TdbReport&)
{
    // A form feed stands between pages and not after the last one, since that would give a third,
    // empty part.
    const QStringList pages = AnsiDecode(Bytes).split(u'\f');
    ASSERT_EQ(pages.size(), 2);
    // The break falls where the layout put it: record 23 ends the details of the first page, and
    // record 24 follows the repeated header on the second.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Nehoda 023\r\n")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Nehoda 024")));
    EXPECT_TRUE(pages[1].startsWith(QStringLiteral("Hlavička sestavy\r\nNehoda 024\r\n")));
}

void CheckHtml(const QByteArray& Bytes, const TdbReport&)
{
    const QString html = AnsiDecode(Bytes);
    // Parsing starts at the html element, so whatever stands before it is left out of the check
    // for well-formed XML.
    const qsizetype start = html.indexOf(QStringLiteral("<html"));
    ASSERT_GE(start, 0);
    EXPECT_EQ(WellFormed(html.mid(start)), QString());
    // One table for each of the two pages.
    EXPECT_EQ(html.count(QStringLiteral("<table")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Nehoda 030</td>")));
}

void CheckRtf(const QByteArray& Bytes, const TdbReport&)
{
    // Latin-1 maps each byte to one character, so nothing is lost or altered before the
    // comparisons.
    const QString rtf = QString::fromLatin1(Bytes);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_EQ(rtf.count(u'{'), rtf.count(u'}'));
    // One break between two pages. The count matches the start of a word, so any other control
    // word beginning with \page would be counted as well.
    EXPECT_EQ(rtf.count(QStringLiteral("\\page")), 1);
    // RTF writes a character outside ASCII as its decimal code: č is U+010D, which is 269. The
    // question mark is the substitute for readers without Unicode.
    EXPECT_TRUE(rtf.contains(QStringLiteral("Hlavi\\u269?ka sestavy\\par")));
}

void CheckDocx(const QByteArray& Bytes, const TdbReport&)
{
    // The content types and the root relationships are what a reader opens first to find the
    // document, so they are checked as well as the text.
    for (const char* part : {"[Content_Types].xml", "_rels/.rels"})
        EXPECT_EQ(WellFormed(QString::fromUtf8(ZipEntry(Bytes, part))), QString()) << part;
    const QString doc = QString::fromUtf8(ZipEntry(Bytes, "word/document.xml"));
    EXPECT_EQ(WellFormed(doc), QString());
    // The angle brackets on both sides require the value to be one unbroken piece of text within a
    // single element.
    EXPECT_TRUE(doc.contains(QStringLiteral(">Nehoda 017<")));
    EXPECT_TRUE(doc.contains(QStringLiteral("Hlavička sestavy")));
}

void CheckXlsx(const QByteArray& Bytes, const TdbReport&)
{
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels"})
        EXPECT_EQ(WellFormed(QString::fromUtf8(ZipEntry(Bytes, part))), QString()) << part;
    const QString sheet = QString::fromUtf8(ZipEntry(Bytes, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(WellFormed(sheet), QString());
    // Both pages go to the same sheet, one below the other, with their repeated header and footer:
    // 1 + 2 + 30 + 2 = 35 rows.
    EXPECT_EQ(sheet.count(QStringLiteral("<row ")), 35);
    // A3 is the first record, after the title in row 1 and the header in row 2. The text is stored
    // in the cell itself, so no separate table of strings has to be read.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Nehoda 001<")));
}

void CheckPdf(const QByteArray& Bytes, const TdbReport& Report)
{
    // The PDF helpers take a file name, so the bytes go through a temporary folder that must last
    // until both have read the file.
    karbo::test::TempDir dir;
    const QString file = dir.path() + QStringLiteral("/report.pdf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    // Closing writes out what is still buffered; the helpers open the file by name and would
    // otherwise see it incomplete.
    f.close();
    EXPECT_EQ(karbo::test::PdfPages(file), Report.PageCount());
    const QStringList pages = karbo::test::PdfPageTexts(file);
    ASSERT_EQ(pages.size(), 2);
    // The last record must be found in the text of the second page, which a page drawn as a mere
    // picture would not give.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Nehoda 030")));
}

INSTANTIATE_TEST_SUITE_P(Types, Exports,
                         testing::Values(TExportCase{"Pdf", fretPDF, CheckPdf}, TExportCase{"Csv", fretCSV, CheckCsv},
                                         TExportCase{"Html", fretHTML, CheckHtml},
                                         TExportCase{"Rtf", fretRTF, CheckRtf},
                                         TExportCase{"Docx", fretDOCX, CheckDocx},
                                         TExportCase{"Xlsx", fretXLSX, CheckXlsx},
                                         TExportCase{"Txt", fretTXT, CheckTxt}),
                         testing::PrintToStringParamName());

} // namespace dbreporttest
