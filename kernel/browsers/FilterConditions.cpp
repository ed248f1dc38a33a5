/*
 * Builds a tree of filter conditions from a table's columns and turns the active ones into a
 * filter text. Build makes a node per offered column and hangs conditions under it from the
 * constant groups, item lists, code books or the application, then Restore switches on what a
 * stored template holds. The Enter methods write a value, caption and sometimes a new predicate
 * into a condition, while SetActive switches it. BuildFilterText, FilterDescription and
 * GetTemplateData read the active conditions back out. FilterPrecompile works apart from the tree:
 * it replaces date functions and rectangle variables in a filter text with literals.
 */
#include "kernel/browsers/FilterConditions.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapUnits.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "platform/engine/SqlLiterals.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// FillPlaceholders and EnterText match these placeholders regardless of case, while
// FilterDescription looks for the value placeholder in exactly this case, so captions have to
// spell it in capitals.
const QString FDS = QStringLiteral("%FDS%");
const QString VDS = QStringLiteral("%VDS%");

// One row of the condition catalogue. The texts are UTF-8 literals, because the captions hold
// Czech letters, and AddGroup turns them into strings.
struct TCond
{
    // Names the condition in stored templates, and EnterInteger and EnterMoment choose their
    // wording by it. After a renaming, Restore no longer finds conditions stored under the old
    // key.
    const char* Key;
    // The predicate with placeholders. A value placeholder outside quotes takes the value as it
    // stands; one inside apostrophes takes it escaped.
    const char* Filter;
    const char* Text;
};
using TConds = std::vector<TCond>;

// "Equal" has to stay first: the wtGrfSpecif case takes the front of this group when the
// application allows equality only. The value lands unquoted, so it has to be a number or a
// finished literal.
const TConds ComparisonGroup{{"Equal", "%FDS%=%VDS%", "= %VDS%"},     {"Different", "%FDS%<>%VDS%", "<> %VDS%"},
                             {"More", "%FDS%>%VDS%", "> %VDS%"},      {"MoreEqual", "%FDS%>=%VDS%", ">= %VDS%"},
                             {"Less", "%FDS%<%VDS%", "< %VDS%"},      {"LessEqual", "%FDS%<=%VDS%", "<= %VDS%"}};

// The percent signs beyond those of the placeholder are wildcards. In '%VDS%%' the last one is, so
// the value "Brno" gives like 'Brno%'; '%%VDS%%' has one on both sides and gives like '%Brno%'.
const TConds StringGroup{
    {"Equal", "%FDS% like '%VDS%' ignore case", "= %VDS%"},
    {"Different", "not(%FDS% like '%VDS%' ignore case)", "<> %VDS%"},
    {"Start", "%FDS% like '%VDS%%' ignore case", "začíná %VDS%"},
    {"NonStart", "not(%FDS% like '%VDS%%' ignore case)", "nezačíná %VDS%"},
    {"Contain", "%FDS% like '%%VDS%%' ignore case", "obsahuje %VDS%"},
    {"NotContain", "not(%FDS% like '%%VDS%%' ignore case)", "neobsahuje %VDS%"}};

const TConds ExistenceGroup{{"Exist", "%FDS% is not null", "existuje"}, {"NonExist", "%FDS% is null", "neexistuje"}};

const TConds MemoGroup{{"Exist", "%FDS% is not null", "existuje"},
                       {"NonExist", "%FDS% is null", "neexistuje"},
                       {"Contain", "%FDS% like '%%VDS%%' ignore case", "obsahuje %VDS%"},
                       {"NonContain", "not(%FDS% like '%%VDS%%' ignore case)", "neobsahuje %VDS%"}};

// The bare captions and predicates are starting points: EnterDate rewrites those of "AfterDate"
// and "BeforeDate", and EnterInteger those of the two conditions relative to the current date.
const TConds DateGroup{{"NullDate", "%FDS% is Null", "= nezadáno"},
                       {"AfterDate", "%FDS%>=%VDS%", "od"},
                       {"BeforeDate", "%FDS%<=%VDS%", "do%VDS%"},
                       {"AfterCurrentDate", "%FDS%>=%VDS%", "od dnes"},
                       {"BeforeCurrentDate", "%FDS%<=%VDS%", "do dnes"}};

// EnterTime and EnterInteger replace both caption and predicate of the conditions that take a
// value here, so %VDS% in them matters only until a value is entered.
const TConds TimeGroup{{"NullTime", "%FDS% is Null", "= nezadáno"},
                       {"AfterTime", "%FDS%>=%VDS%", "od %VDS%"},
                       {"BeforeTime", "%FDS%<=%VDS%", "do %VDS%"},
                       {"AfterCurrentTime", "%FDS%>=%VDS%", "od teď%VDS%"},
                       {"BeforeCurrentTime", "%FDS%<=%VDS%", "do teď%VDS%"}};

// The CurrentDay and CurrentWorkDay calls are left in the filter text and become literals in
// FilterPrecompile, so a stored filter counts its days from the day it is precompiled. The order
// matters too: RecordTimeGroup changes two of these rows by index.
const TConds DateTimeGroup{{"NullDateTime", "%FDS% is Null", "= nezadáno"},
                           {"AfterDateTime", "%FDS%>=%VDS%", "od"},
                           {"BeforeDateTime", "%FDS%<=%VDS%", "do%VDS%"},
                           {"AfterCurrentDateTime", "%FDS%>=%VDS%", "od teď"},
                           {"BeforeCurrentDateTime", "%FDS%<=%VDS%", "do teď"},
                           {"AfterCurrentDay", "%FDS%>=CurrentDay(%VDS%)", "od dneška"},
                           {"BeforeCurrentDay", "%FDS%<=CurrentDay(%VDS%)", "do dneška"},
                           {"AfterCurrentWorkDay", "%FDS%>=CurrentWorkDay(%VDS%)", "od dneška (prac. dny)"},
                           {"BeforeCurrentWorkDay", "%FDS%<=CurrentWorkDay(%VDS%)", "do dneška (prac dny)"}};

// The date-time group, with the end of a day taken as the night that ends it.
const TConds RecordTimeGroup = [] {
    // A copy is changed, so plain date-time columns keep their own wording. DateTimeGroup stands
    // earlier in this same source, which guarantees that it is initialised before this lambda
    // runs.
    TConds g = DateTimeGroup;
    // Index 6 is "BeforeCurrentDay" and index 8 "BeforeCurrentWorkDay". With the night variant "up
    // to today" reaches the midnight that ends today, so a record made at 15:00 today still
    // matches.
    g[6].Filter = "%FDS%<=CurrentDayNight(%VDS%)";
    g[8] = {"BeforeCurrentWorkDay", "%FDS%<=CurrentWorkDayNight(%VDS%)", "do dneška (prac. dny)"};
    return g;
}();

// The value is a comma-separated list, as EnterPicked and EnterRoads store it, and goes between
// the brackets as it stands.
const TConds PickedSetGroup{{"equal", "%FDS% in (%VDS%)", "= %VDS%"}};

// A boolean column is a predicate by itself, so neither condition takes a value.
const TConds BooleanConds{{"True", "%FDS%", "Ano"}, {"False", "not(%FDS%)", "Ne"}};
// The value placeholder stands inside apostrophes, so the value is escaped on its way in, by
// EnterText or else by FillPlaceholders.
const TConds CharConds{{"Equal", "%FDS%='%VDS%'", "= %VDS%"}};
const TConds CrossingConds{{"Equal", "%FDS%=%VDS%", "= %VDS%"}, {"Different", "%FDS%<>%VDS%", "<> %VDS%"}};
// The value that EnterNothing stores turns "undefined" into a comparison with 0; "equal" takes a
// list of identifiers.
const TConds CompanyConds{{"undefined", "%FDS%=%VDS%", "= nezadáno"}, {"equal", "%FDS% in (%VDS%)", "= %VDS%"}};

// The keys and captions of the template modes, in mode order.
const std::pair<const char*, const char*> TemplateModes[] = {
    {"Filter", "Filtry v seznamech"},
    {"BrowserSetup", "Nastavení seznamů"},
    {"report_file", "Tiskové šablony"},
    {"Analyse", "Analýzy v seznamech"},
    {"AutoCreate", "Nastavení automatické tvorby"},
    {"BrowserReport", "Tisk v seznamech"},
    {"ViewManager", "Manažer pohledů"},
    {"preset-create", "Přednastavená tvorba"},
    {"db-mask", "Databázové masky"},
    {"pine-report", "Šablony korespondence"},
    {"app-template", "Aplikační šablony"},
    {"sql-query", "SQL dotaz"},
    {"CustomToolbars", "Uživatelské panely nástrojů"},
    {"TfrxReport", "Šablony FastReport"},
    {"ShortCuts", "Horké klávesy"}};

// The stored number is the position plus one: "Bod" is 1 and "Oblouk" 9. New kinds can only go at
// the end, or the numbers of those behind them shift.
const char* const GrfKinds[] = {"Bod", "Linie", "Plocha", "Text", "Elipsa", "Kóta", "Obrázek", "Skupina", "Oblouk"};
// The column holds the position, not the code: "D" has position 1, so its condition has the key
// "RCD" and the predicate "field = 1". Reordering the rows changes what existing data match.
const std::pair<const char*, const char*> RoadClasses[] = {{"Uwn", "Nezařazeno"},
                                                            {"D", "Dálnice"},
                                                            {"R", "Rychlostní silnice"},
                                                            {"I", "Silnice I. třídy"},
                                                            {"II", "Silnice II. třídy"},
                                                            {"III", " Silnice III. třídy"}};
// The code serves only for the key, while the predicate compares the position. The code "1" stands
// at position 5, so the key "JCH1" goes with "field = 5", and "H" goes with 14.
const std::pair<const char*, const char*> JunctionCharacters[] = {{"0", "Nezadáno"},
                                                                   {"U", "Křižovatka úrovňová"},
                                                                   {"R", "Křižovatka úrovňová bez křížení"},
                                                                   {"M", "Křižovatka mimoúrovňová"},
                                                                   {"N", "Křižovatka mimoúrov. bez křížení"},
                                                                   {"1", "Zač/konec komunikace"},
                                                                   {"2", "Zač/konec přívozu"},
                                                                   {"3", "Zač/konec nevybudov. u."},
                                                                   {"4", "Zač/konec vojenského prostoru"},
                                                                   {"5", "Státní hranice"},
                                                                   {"6", "Zač/konec směrového rozdělení"},
                                                                   {"7", "Bod jednoznačnosti"},
                                                                   {"8", "Bod/změna počtu doprav. směrů"},
                                                                   {"9", "Jiný bod"},
                                                                   {"H", "Hranice okresu"}};

// Makes a condition (Kind 1, where a field node has 0) that carries the name and index of its
// column. SetActive needs the name to find the field again, and the type lookups need the index.
TFilterNode Condition(const TFilterNode& Field, const QString& Key, const QString& Filter, const QString& Text,
                      const QString& WideText = QString())
{
    TFilterNode n;
    n.Data.Kind = 1;
    n.Data.FieldName = Field.Data.FieldName;
    n.Data.FieldIndex = Field.Data.FieldIndex;
    n.Data.Key = Key;
    n.Data.Filter = Filter;
    // The untouched predicate is kept beside the working one. EnterText starts from it at each
    // entry, and BuildFilterText compares the two to learn whether the value still has to go into
    // the text literals.
    n.Template = Filter;
    n.Data.Text = Text;
    n.Data.WideText = WideText;
    return n;
}

void AddGroup(TFilterNode& Field, const TConds& Group)
{
    for (const TCond& c : Group)
        Field.Children.push_back(Condition(Field, QString::fromUtf8(c.Key), QString::fromUtf8(c.Filter),
                                           QString::fromUtf8(c.Text)));
}

// One condition "field = n" for each value n from First to Last, keyed and
// captioned by the value. Key and Caption return QString itself: a string
// builder returned from a lambda would outlive the texts it refers to.
template <class KeyOf, class CaptionOf>
void AddEnumeration(TFilterNode& Field, int First, int Last, KeyOf&& Key, CaptionOf&& Caption)
{
    // Last may be below First, as with an empty list whose Last is -1; no condition is added then.
    for (int n = First; n <= Last; ++n)
        Field.Children.push_back(Condition(Field, Key(n), FDS + u'=' + QString::number(n), Caption(n)));
}

// Values stored by their position, keyed Prefix and the value's code.
template <size_t N>
void AddCodedValues(TFilterNode& Field, const char* Prefix, const std::pair<const char*, const char*> (&Values)[N])
{
    AddEnumeration(
        Field, 0, int(N) - 1,
        [&](int n) -> QString { return QString::fromUtf8(Prefix) + QString::fromUtf8(Values[n].first); },
        [&](int n) -> QString { return QString::fromUtf8(Values[n].second); });
}

// Values stored as numbers from First, keyed Prefix and the number.
template <size_t N>
void AddNumberedValues(TFilterNode& Field, const char* Prefix, int First, const char* const (&Captions)[N])
{
    // The number in the predicate starts at First while the captions are indexed from 0. With
    // First = 1 and nine captions, n runs from 1 to 9 and reads captions 0 to 8.
    AddEnumeration(
        Field, First, First + int(N) - 1,
        [&](int n) -> QString { return QString::fromUtf8(Prefix) + QString::number(n); },
        [&](int n) -> QString { return QString::fromUtf8(Captions[n - First]); });
}

// Values stored as numbers from 0, keyed Prefix and the number, captioned
// by the text table of the values.
template <size_t N>
void AddNumberedTexts(TFilterNode& Field, const char* Prefix, const std::array<QString, N>& Captions)
{
    AddEnumeration(
        Field, 0, int(N) - 1, [&](int n) -> QString { return QString::fromUtf8(Prefix) + QString::number(n); },
        [&](int n) -> QString { return Captions[size_t(n)]; });
}

// The conditions on an object's bounds against a rectangle of the map
// window: each compares the bounds y1, x1, y2, x2 in turn (Ops) with the
// rectangle's corner 1 or 2 (Corners) and joins the four with Joiner.
struct TBoundsCond
{
    const char* Key;
    // The beginning of a variable name. BoundsFilter adds the axis and the corner, as in
    // "ActiveRectY1", and RectVariable later puts the number in its place.
    const char* Rect;
    // Four operators, one for each bound in the order y1, x1, y2, x2. Corners has to have the same
    // length and order, as both are read by one index.
    const char* Ops;
    const char* Corners;
    const char* Joiner;
    const char* Text;
};
// "Inside" asks y1>Y1, x1>X1, y2<Y2 and x2<X2 of the rectangle. "Trench" crosses the corners,
// y1<Y2, x1<X2, y2>Y1 and x2>X1, which is the usual test that two rectangles overlap.
const TBoundsCond BoundsConds[] = {
    {"InsideActiveWindow", "ActiveRect", ">><<", "1122", "and", "uvnitř aktivního okna"},
    {"TrenchActiveWindow", "ActiveRect", "<<>>", "2211", "and", "zasahují do aktivního okna"},
    {"InsideWorkingRect", "WorkingRect", ">><<", "1122", "and", "uvnitř pracovního výřezu"},
    {"OutsideWorkingRect", "WorkingRect", "<<>>", "1122", "or", "vně pracovního výřezu"}};

// Writes the four comparisons without blanks, since the brackets part them from the joiner:
// (y1>ActiveRectY1)and(x1>ActiveRectX1) and so on. Each variable thus stands between an operator
// and a bracket, so FilterPrecompile sees it as a whole word.
QString BoundsFilter(const TBoundsCond& Cond, const std::array<QString, 4>& Bounds)
{
    const char Axes[] = "YXYX";
    QString filter;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            filter += QString::fromLatin1(Cond.Joiner);
        filter += u'(' + Bounds[size_t(i)] + QLatin1Char(Cond.Ops[i]) + QString::fromLatin1(Cond.Rect) +
                  QLatin1Char(Axes[i]) + QLatin1Char(Cond.Corners[i]) + u')';
    }
    // Alternatives are bracketed whole, so that the condition joins others safely.
    return qstrcmp(Cond.Joiner, "or") == 0 ? u'(' + filter + u')' : filter;
}

bool IsTextType(TidaFieldType t)
{
    return t == idaUniString || t == idaAnsiString;
}

// Tells how the conditions of one field are joined: those of a date or time are the ends of a
// range and hold together, those of other fields are alternatives.
bool IsDateOrTimeType(TidaFieldType t)
{
    return t == idaDate || t == idaTime || t == idaDateTime;
}

// The predicate of one item of an item list. A name is a literal unless the
// field holds numbers and the name is one: a name never becomes filter
// syntax of its own.
QString ItemPredicate(const QString& Name, TidaFieldType Type)
{
    // A whole number is tried first, then a decimal one. The name "12" gives field=12 in a number
    // column and field='12' in a text column, while "abc" is quoted in both.
    bool isNumber = false;
    Name.toLongLong(&isNumber);
    if (!isNumber)
        Name.toDouble(&isNumber);
    if (IsTextType(Type) || !isNumber)
        return FDS + u'=' + SqlQuotedStr(Name);
    return FDS + u'=' + Name;
}

void AddItemList(TFilterNode& Field, const QStringList& Lines, TidaFieldType Type)
{
    for (const QString& line : Lines) {
        // The line is split at its first "=", so the caption may hold further ones: "3=a=b" gives
        // the name "3" and the caption "a=b". A line without "=" is all name and has an empty
        // caption.
        const int eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        Field.Children.push_back(Condition(Field, QStringLiteral("Name") + name, ItemPredicate(name, Type), value));
    }
}

// 2 to the power n as a 64-bit number; 0 when n has no bit in a 64-bit
// integer (the condition would divide by nothing or overflow).
int64_t BitDivisor(int64_t n)
{
    // Bit 63 is the sign of a 64-bit integer, so 62 is the highest bit whose power of two is still
    // positive.
    if (n < 0 || n > 62)
        return 0;
    return int64_t(1) << n;
}

// Shifts the tested bit to the lowest place by dividing and asks whether the result is odd. For
// bit 2 the divisor is 4: a stored 6 gives 6/4 = 1, which is odd, so the bit is set; a stored 3
// gives 0. This rests on division of whole numbers.
QString BitPredicate(int64_t Divisor)
{
    return QStringLiteral("mod(%FDS%/") + QString::number(Divisor) + QStringLiteral(" , 2) = 1");
}

// Like AddItemList, but the name is the number of a bit instead of a stored value.
void AddBitList(TFilterNode& Field, const QStringList& Lines)
{
    for (const QString& line : Lines) {
        const int eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.left(eq);
        const QString caption = eq < 0 ? QString() : line.mid(eq + 1);
        bool ok = false;
        const int64_t n = name.trimmed().toLongLong(&ok);
        // A bit outside a 64-bit number gives no condition.
        const int64_t divisor = BitDivisor(ok ? n : -1);
        if (divisor == 0)
            continue;
        Field.Children.push_back(Condition(Field, QStringLiteral("Name") + name, BitPredicate(divisor), caption));
    }
}

// Adds the items under ParentCode to Parent and, for each, the items below it, so the tree repeats
// the levels of the code book. Parent changes with the depth, while Field stays the column's own
// node, from which the conditions take their name and index.
void AddCodeBookItems(TFilterNode& Parent, const TFilterNode& Field, IReadCodeBookMgr& Books, const QString& Book,
                      int64_t ParentCode, TWizardDataType Type, QSet<int64_t>& Passed)
{
    const int count = Books.GetCount(Book, ParentCode);
    for (int i = 0; i < count; ++i) {
        const int64_t code = Books.GetCodeAtPos(Book, ParentCode, i);
        QString predicate;
        if (Type == wtCodeBook) {
            predicate = FDS + u'=' + QString::number(code);
        } else if (Type == wtCodeSet) {
            // In a code set the code is the number of a bit. Skipping a code here leaves out the
            // whole branch below it as well.
            const int64_t divisor = BitDivisor(code);
            // A code without a bit in a code set gives no condition.
            if (divisor == 0)
                continue;
            predicate = BitPredicate(divisor);
        } else {
            // The column holds its codes in one text, each between semicolons. With the semicolons
            // in the pattern the code 7 is not found in ";17;", but is in ";3;7;".
            predicate = FDS + QStringLiteral(" like '%;") + QString::number(code) + QStringLiteral(";%'");
        }
        // An item with others below it gets an empty key and becomes a mere heading, which
        // FindKey, ActiveConditions and Restore pass over while still searching its children. Code
        // 0 is excepted because 0 is also the parent of the top level, so its count would be that
        // of the whole first level.
        const bool grouping = Books.GetCount(Book, code) > 0 && code != 0;
        TFilterNode node = Condition(Field, grouping ? QString() : QStringLiteral("Code") + QString::number(code),
                                     predicate, Books.GetText(Book, code),
                                     Books.GetFullText(Book, code, QStringLiteral(" - ")));
        // A parent cycle of the code book ends at a code already passed.
        if (code != 0 && !Passed.contains(code)) {
            // Marked before the descent, so a code that comes back further down is listed there
            // but not opened again. The set is shared by the whole walk of the column.
            Passed.insert(code);
            AddCodeBookItems(node, Field, Books, Book, code, Type, Passed);
        }
        // Moved in once its branch is complete; node is not used after this.
        Parent.Children.push_back(std::move(node));
    }
}

// The leading number of a field's text, 0 without one.
int64_t LeadingNumber(const QString& Text)
{
    // Needs a blank after the number: "12 Name" gives 12, while "12" alone and "Name 12" give 0.
    const int blank = Text.indexOf(u' ');
    if (blank < 0)
        return 0;
    bool ok = false;
    const int64_t n = Text.left(blank).toLongLong(&ok);
    return ok ? n : 0;
}

// Looks among the direct children and takes the first match. A null node gives null, so the calls
// can be chained without a test at each step.
IXmlNodePtr FindChild(const IXmlNodePtr& Node, const QString& Name)
{
    if (!Node)
        return nullptr;
    for (int i = 0; i < Node->ChildCount(); ++i) {
        IXmlNodePtr child = Node->GetChildNodes(i);
        if (child && child->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

QString ReplaceAllIgnoringCase(QString Text, const QString& What, const QString& With)
{
    return Text.replace(What, With, Qt::CaseInsensitive);
}

// A condition's predicate with its placeholders filled in one pass from left
// to right, so that nothing put in is read again: outside quotes "%FDS%"
// becomes the field reference and "%VDS%" the value as it stands (numbers,
// lists that are literals already). Inside a quoted text the user's own
// words may hold anything, "%FDS%" included, and stay as they are; only
// a predicate that never took its value there (ValueInTexts: it is still the
// catalogue's) gets the value in its text literal, apostrophes doubled.
QString FillPlaceholders(const QString& Filter, const QString& Field, const QString& Value, bool ValueInTexts)
{
    // An example: the predicate %FDS% like '%%VDS%%' ignore case with the field "NAME" and the
    // value O'Neil becomes "NAME" like '%O''Neil%' ignore case. The first percent sign inside the
    // quotes is copied, because the placeholder starts only at the second.
    const QStringView s(Filter);
    QString out;
    out.reserve(Filter.size() + Field.size() + Value.size());
    // Near the end of the text mid returns fewer characters than the placeholder has, so the
    // comparison fails without a length test of its own.
    auto at = [&](qsizetype i, const QString& what) {
        return s.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
    };
    // Null outside quotes, otherwise the character that opened the quoted part. A quote of the
    // other kind inside is thus plain text.
    QChar quote;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) {
                // A doubled quote stays inside.
                if (i + 1 < s.size() && s[i + 1] == quote) {
                    // Both characters are copied and skipped together; taken one by one, the first
                    // would end the literal and the rest of the text would be read as syntax.
                    out += c;
                    out += c;
                    i += 2;
                    continue;
                }
                quote = QChar();
            } else if (quote == u'\'' && ValueInTexts && at(i, VDS)) {
                // Only a literal in apostrophes is filled. A name in double quotes is copied
                // unchanged even where it holds the placeholder.
                out += SqlEscapeStr(Value);
                i += VDS.size();
                continue;
            }
            out += c;
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (at(i, FDS)) {
            out += Field;
            i += FDS.size();
            continue;
        } else if (at(i, VDS)) {
            out += Value;
            i += VDS.size();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- building

void TFilterTree::Build(const TidaFields& Fields, const TWizardFields& Wizards, const QString& StoredData,
                        IReadCodeBookMgr* CodeBooks)
{
    // The copies come first, since AddConditions, the type lookups and both kinds of field
    // reference index them.
    FFields = Fields;
    FWizards = Wizards;
    // Starting from an empty tree lets Build run again for another table. Node pointers handed out
    // by FindField or FindCondition do not survive it.
    FNodes.clear();
    FStoredText.clear();
    FStoredOriginal = false;
    std::shared_ptr<IReadCodeBookMgr> held;
    // Without a code book manager from the caller, the thread's own is taken, then the one of the
    // application's database tools. The shared pointer keeps it alive while the plain pointer is
    // used below. When neither exists, code book columns get no code conditions.
    if (!CodeBooks) {
        held = CodeBookThreadMgr;
        if (!held) {
            const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
            held = tools ? tools->GetCodeBook() : nullptr;
        }
        CodeBooks = held.get();
    }
    // Fields and wizards are matched by position, so an entry that has no partner in the other
    // list is left out.
    const int count = int(std::min(FFields.size(), FWizards.size()));
    for (int i = 0; i < count; ++i) {
        if (FFields[i].Mode != fmData || FWizards[i].Visible == wvNever)
            continue;
        TFilterNode field;
        field.Data.Kind = 0;
        field.Data.FieldName = FFields[i].Name;
        // The index points into FFields, not into the tree, so it stays right when the nodes are
        // sorted below.
        field.Data.FieldIndex = i;
        field.Data.Text = FFields[i].Caption.isEmpty() ? FFields[i].Name : FFields[i].Caption;
        // Set by AddConditions for a column that should not be offered. A column that merely got
        // no conditions stays in the tree.
        bool remove = false;
        AddConditions(field, i, CodeBooks, remove);
        if (!remove)
            FNodes.push_back(std::move(field));
    }
    // Stable, so columns that compare as equal keep their order in the table.
    std::stable_sort(FNodes.begin(), FNodes.end(),
                     [](const TFilterNode& a, const TFilterNode& b) { return CompareFields(a.Data, b.Data) < 0; });
    // Comes last because it switches on conditions that already exist; it does not create any.
    Restore(StoredData);
}

// Chooses the conditions by the wizard's type, and by the database type only when the wizard
// leaves that unchanged. Lists from the map's layers or the application are optional: where the
// map, a layer or the application is absent, the column gets none of those conditions.
void TFilterTree::AddConditions(TFilterNode& Field, int Index, IReadCodeBookMgr* CodeBooks, bool& Remove)
{
    const TidaField& f = FFields[Index];
    const TWizardField& w = FWizards[Index];
    const IMapInterfacePtr map = Map;
    const ILayerMgrPtr layers = map ? map->GetLayers() : nullptr;
    // These two lambdas ask for the layer or the application only in the cases that use it, and
    // give null when a link of the chain is missing.
    auto stn = [&] { return std::dynamic_pointer_cast<ILayerStn>(layers ? layers->GetLayer(ltStn) : nullptr); };
    auto app = [&]() -> IGrfAppInterfacePtr {
        const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
        return grf ? grf->GetApp() : nullptr;
    };
    switch (w.DataType) {
    case wtUnchanged:
        switch (f.DataType) {
        case idaBoolean:
            AddGroup(Field, BooleanConds);
            break;
        case idaByte:
        case idaWord16:
        case idaWord32:
        case idaInt8:
        case idaInt16:
        case idaInt32:
        case idaInt64:
        case idaSingle:
        case idaDouble:
        case idaExtended:
            AddGroup(Field, ComparisonGroup);
            break;
        case idaDate:
            AddGroup(Field, DateGroup);
            break;
        case idaTime:
            AddGroup(Field, TimeGroup);
            break;
        case idaDateTime:
            AddGroup(Field, DateTimeGroup);
            break;
        case idaBlob:
        case idaPicture:
            AddGroup(Field, ExistenceGroup);
            break;
        case idaUniChar:
        case idaAnsiChar:
            AddGroup(Field, CharConds);
            break;
        case idaUniString:
        case idaAnsiString:
            AddGroup(Field, StringGroup);
            break;
        case idaUniText:
        case idaAnsiText:
            AddGroup(Field, MemoGroup);
            break;
        default:
            break;
        }
        break;
    case wtLayerType:
        AddEnumeration(
            Field, 0, LayerTypeCount - 1, [](int t) -> QString { return LayerTypeCodes[size_t(t)]; },
            [](int t) -> QString { return LayerTypeCaptions[size_t(t)]; });
        break;
    case wtTemplateMode:
        AddCodedValues(Field, "", TemplateModes);
        break;
    case wtItems:
        AddItemList(Field, CommaTextToList(w.Params), f.DataType);
        break;
    case wtStnProvider:
        if (const auto l = stn())
            AddItemList(Field, l->ProviderList(), f.DataType);
        break;
    case wtStnCommunicationType:
        if (const auto l = stn())
            AddItemList(Field, l->CommunicationTypeList(), f.DataType);
        break;
    case wtStnBuildingType:
        if (const auto l = stn())
            AddItemList(Field, l->BuildingTypeList(), f.DataType);
        break;
    case wtDSPSKindLocation:
        if (const auto l = std::dynamic_pointer_cast<ILayerDsps>(layers ? layers->GetLayer(ltDsp) : nullptr))
            AddItemList(Field, l->KindLocationList(), f.DataType);
        break;
    case wtSet:
        AddBitList(Field, CommaTextToList(w.Params));
        break;
    case wtStnStreetNetType:
        if (const auto l = stn())
            AddBitList(Field, l->StreetNetTypeList());
        break;
    case wtStnAuthority:
        if (const auto l = stn())
            AddBitList(Field, l->AuthorityList());
        break;
    case wtStnDivision:
        if (const auto l = stn())
            AddBitList(Field, l->DivisionList());
        break;
    case wtCodeText:
        Field.Children.push_back(Condition(Field, QStringLiteral("NullDate"), QStringLiteral("%FDS% is Null"),
                                           QStringLiteral("= nezadáno")));
        // The code conditions follow the "not given" one, and AddCodeBookItems treats this type as
        // a text of codes.
        [[fallthrough]];
    case wtCodeBook:
    case wtCodeSet:
        if (CodeBooks) {
            QSet<int64_t> passed;
            // Code 0 stands for the root, so the walk starts with the top level of the code book.
            AddCodeBookItems(Field, Field, *CodeBooks, w.Params, 0, w.DataType, passed);
        }
        break;
    case wtWard:
    case wtStreet:
    case wtStreetNumber:
    case wtRoad:
    case wtCadaster:
    case wtDistrict:
    case wtSector:
    case wtLgtCodeFile:
    case wtRegion:
    case wtTownship:
    case wtVillage:
    case wtCreationUser:
    case wtUpdateUser:
    case wtUser:
        // One condition serves all these types, as the user picks from a list: EnterPicked stores
        // plain identifiers, EnterRoads road numbers as text literals.
        AddGroup(Field, PickedSetGroup);
        break;
    case wtStreetName:
        AddGroup(Field, StringGroup);
        break;
    case wtCrossing1:
    case wtCrossing2:
    case wtJunction1:
    case wtJunction2:
        AddGroup(Field, CrossingConds);
        break;
    case wtCreationTime:
    case wtUpdateTime:
        AddGroup(Field, RecordTimeGroup);
        break;
    case wtGrfKind:
        AddNumberedValues(Field, "Kind", 1, GrfKinds);
        break;
    case wtGrfSpecif: {
        // The application decides: mode 1 gives the full comparison, mode 2 equality only, and any
        // other mode, or no application, takes the column out of the tree.
        const IGrfAppInterfacePtr a = app();
        const int mode = a ? a->GrfSpecifMode() : 0;
        if (mode == 1)
            AddGroup(Field, ComparisonGroup);
        else if (mode == 2)
            AddGroup(Field, {ComparisonGroup.front()});
        else
            Remove = true;
        break;
    }
    case wtGrfNumber:
    case wtCurrency:
        AddGroup(Field, ComparisonGroup);
        break;
    case wtTrafficDirection:
        AddNumberedTexts(Field, "TD", TrafficDirectionNames);
        break;
    case wtStnCommunicationClass:
        AddEnumeration(
            Field, 0, RoadClassCount - 1, [](int n) -> QString { return QStringLiteral("CC") + RoadClassCodes[n]; },
            [](int n) -> QString { return RoadClassNames[n]; });
        break;
    case wtGrfLevel:
        // The levels of the working graphic file; none without one.
        if (const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr)
            for (const auto& [number, name] : grf->WorkLevelNames())
                Field.Children.push_back(Condition(Field, QStringLiteral("Level") + QString::number(number),
                                                   FDS + u'=' + QString::number(number),
                                                   QString::number(number) + u' ' + name));
        break;
    case wtStnStreetState:
        // The state list the login chose; its keys run beside its texts.
        AddEnumeration(
            Field, 0, int(std::min(StreetLapStateTexts.size(), StreetLapStateKeys.size())) - 1,
            [](int n) -> QString { return QStringLiteral("SS") + StreetLapStateKeys[n]; },
            [](int n) -> QString { return StreetLapStateTexts[n]; });
        break;
    case wtStnFunctionalClass:
        AddNumberedTexts(Field, "FC", FunctionalClassNames);
        break;
    case wtRdnRoadClass:
        AddCodedValues(Field, "RC", RoadClasses);
        break;
    case wtRdnJunctionCharacter:
        AddCodedValues(Field, "JCH", JunctionCharacters);
        break;
    // The application supplies the key, predicate and both captions for the column's name, and
    // EnterSpecial goes back to it once a value is entered.
    case wtSpecial:
    case wtIskn:
        if (const IGrfAppInterfacePtr a = app())
            for (const TSpecialFilter& s : a->RegisterSpecialFiltres(f.Name))
                Field.Children.push_back(Condition(Field, s.Symbol, s.Filter, s.Text, s.WideText));
        break;
    case wtRectY1: {
        // The four bound columns share this one node. The predicates name all four, so the node is
        // relabelled as the bounds of the object and the other three columns are removed below.
        Field.Data.Text = QStringLiteral("Meze objektu");
        // Finds the column of a bound by its wizard type, wherever it stands in the table; the
        // first one of that type is taken.
        auto name = [&](TWizardDataType t) {
            for (const TWizardField& x : FWizards)
                if (x.DataType == t)
                    return x.Name;
            return QStringLiteral("???");
        };
        const std::array<QString, 4> bounds{name(wtRectY1), name(wtRectX1), name(wtRectY2), name(wtRectX2)};
        for (const TBoundsCond& c : BoundsConds)
            Field.Children.push_back(Condition(Field, QString::fromLatin1(c.Key), BoundsFilter(c, bounds),
                                               QString::fromUtf8(c.Text)));
        break;
    }
    case wtRectX1:
    case wtRectY2:
    case wtRectX2:
        Remove = true;
        break;
    case wtCompany:
        AddGroup(Field, CompanyConds);
        break;
    default:
        // The other types have no conditions.
        break;
    }
}

// Captions that begin with a number sort by it, so "2 Name" comes before "10 Name", which plain
// text order would turn round. Captions without one count as 0, and equal numbers fall back to
// Czech alphabetical order.
int TFilterTree::CompareFields(const TFilterNodeData& A, const TFilterNodeData& B)
{
    const int64_t na = LeadingNumber(A.Text);
    const int64_t nb = LeadingNumber(B.Text);
    if (na != nb)
        return na < nb ? -1 : 1;
    return CzechCompare(A.Text, B.Text, Qt::CaseInsensitive);
}

// The pointer leads into the tree itself and is valid until the next Build. An unknown name gives
// null.
TFilterNode* TFilterTree::FindField(const QString& FieldName)
{
    for (TFilterNode& n : FNodes)
        if (n.Data.FieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

namespace {

// Searches depth first and returns the first match, so a condition nested under headings is found
// by its key alone. Keys differing only in case count as the same within a field.
TFilterNode* FindKey(TFilterNode& Node, const QString& Key)
{
    for (TFilterNode& c : Node.Children) {
        if (!c.Data.Key.isEmpty() && c.Data.Key.compare(Key, Qt::CaseInsensitive) == 0)
            return &c;
        if (TFilterNode* inner = FindKey(c, Key))
            return inner;
    }
    return nullptr;
}

} // namespace

TFilterNode* TFilterTree::FindCondition(const QString& FieldName, const QString& Key)
{
    TFilterNode* field = FindField(FieldName);
    return field ? FindKey(*field, Key) : nullptr;
}

// A field node counts as active when some condition below it is. Its own flag is derived, so it
// has to be recomputed after each change, as SetActive and Restore do.
void TFilterTree::UpdateActive(TFilterNode& Node)
{
    std::vector<const TFilterNode*> active;
    ActiveConditions(Node, active);
    Node.Data.Active = !active.empty();
}

// Changes the switch only: value, caption and predicate stay, so a condition switched off and on
// again keeps what was entered.
void TFilterTree::SetActive(TFilterNode& Condition, bool Active)
{
    Condition.Data.Active = Active;
    if (TFilterNode* field = FindField(Condition.Data.FieldName))
        UpdateActive(*field);
}

// ---------------------------------------------------------------- restore

void TFilterTree::Restore(const QString& StoredData)
{
    const IXmlDocumentPtr doc = StoredData.isEmpty() ? nullptr : TXmlDocument::CreateFromXml(StoredData);
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    // Without a readable template the tree stays as Build made it, with the conditions inactive.
    if (!root)
        return;
    // The filter text and its flag are read before the tree and kept even when the template holds
    // no tree, as with one made by WriteTemplateText.
    if (const IXmlNodePtr ida = FindChild(root, QStringLiteral("Ida")))
        FStoredText = ida->Value().toString();
    if (const IXmlNodePtr original = FindChild(root, QStringLiteral("Original"))) {
        const QString v = original->Value().toString();
        FStoredOriginal = SameText(v, QStringLiteral("true")) || v == QStringLiteral("1");
    }
    const IXmlNodePtr tree = FindChild(root, QStringLiteral("Tree"));
    if (!tree)
        return;
    // A std::function because the lambda has to call itself.
    std::function<void(TFilterNode&, const IXmlNodePtr&)> walk = [&](TFilterNode& Node, const IXmlNodePtr& Stored) {
        for (TFilterNode& c : Node.Children) {
            if (!c.Data.Key.isEmpty())
                if (const IXmlNodePtr e = FindChild(Stored, c.Data.Key)) {
                    const IXmlNodePtr value = FindChild(e, QStringLiteral("Value"));
                    const IXmlNodePtr filter = FindChild(e, QStringLiteral("Filter"));
                    const IXmlNodePtr text = FindChild(e, QStringLiteral("Text"));
                    // A missing value empties the old one, while a missing predicate or caption
                    // leaves the catalogue's in place. Template is not touched, so a stored
                    // predicate equal to it still gets its value filled into the literals later.
                    c.Data.Value = value ? value->Value().toString() : QString();
                    if (filter)
                        c.Data.Filter = filter->Value().toString();
                    if (text)
                        c.Data.Text = text->Value().toString();
                    c.Data.Active = true;
                }
            // The children are looked up in the same stored element, not one level deeper, because
            // GetTemplateData writes the conditions of a field flat under it whatever their depth
            // in the tree.
            walk(c, Stored);
        }
    };
    for (TFilterNode& field : FNodes) {
        // The name has to be built the same way as in GetTemplateData. A column renamed since, or
        // one with another table prefix, does not find its stored conditions.
        if (const IXmlNodePtr stored = FindChild(tree, StoredFieldReference(field.Data.FieldIndex)))
            walk(field, stored);
        UpdateActive(field);
        // Fields with active conditions start opened, so the restored choice is visible.
        field.Expanded = field.Data.Active;
    }
}

// Both results are cleared first, so an empty or unreadable template gives two empty texts and not
// the caller's old ones.
void ReadTemplateText(const QString& Data, QString& FilterText, QString& Description)
{
    FilterText.clear();
    Description.clear();
    const IXmlDocumentPtr doc = Data.isEmpty() ? nullptr : TXmlDocument::CreateFromXml(Data);
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    if (!root)
        return;
    if (const IXmlNodePtr ida = FindChild(root, QStringLiteral("Ida")))
        FilterText = ida->Value().toString();
    if (const IXmlNodePtr d = FindChild(root, QStringLiteral("Description")))
        Description = d->Value().toString();
}

// Writes only the two elements that ReadTemplateText reads. Without a tree, Restore gets the
// filter text from such a template but switches on no conditions.
QString WriteTemplateText(const QString& FilterText, const QString& Description)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("Filter"));
    doc->DocumentElement()->WriteUniStr(QStringLiteral("Ida"), FilterText);
    doc->DocumentElement()->WriteUniStr(QStringLiteral("Description"), Description);
    return doc->Text();
}

// ---------------------------------------------------------------- value entry

TidaFieldType TFilterTree::FieldType(const TFilterNode& Node) const
{
    const int i = Node.Data.FieldIndex;
    // An index outside the table gives the unknown type, which is no date or time, so conditions
    // of such a node would be joined as alternatives.
    return i >= 0 && i < FFields.size() ? FFields[i].DataType : idaUnknown;
}

TWizardDataType TFilterTree::WizardType(const TFilterNode& Node) const
{
    const int i = Node.Data.FieldIndex;
    return i >= 0 && i < FWizards.size() ? FWizards[i].DataType : wtUnchanged;
}

// Stores the number and, for conditions relative to now, rewrites caption and predicate by the
// key. With -7 "AfterCurrentDate" gets the caption "od dnes -7 dny" and the predicate
// %FDS%>=Current_Date-interval '7' day. For keys not handled below only the value changes, and the
// predicate takes it through its placeholder.
void TFilterTree::EnterInteger(TFilterNode& Condition, int64_t n)
{
    TFilterNodeData& d = Condition.Data;
    const QString key = d.Key;
    const bool before = key.startsWith(QStringLiteral("Before"));
    const QString op = before ? QStringLiteral("%FDS%<=") : QStringLiteral("%FDS%>=");
    d.Value = QString::number(n);
    // The interval literal holds the size only; the sign becomes the operator in front of it.
    const int64_t abs = n < 0 ? -n : n;
    if (key == QStringLiteral("AfterCurrentDate") || key == QStringLiteral("BeforeCurrentDate")) {
        const QString head = before ? QStringLiteral("do dnes") : QStringLiteral("od dnes");
        d.Text = n == 0 ? head : head + (n > 0 ? QStringLiteral(" +") : QStringLiteral(" ")) + QString::number(n) +
                                     QStringLiteral(" dny");
        // Built anew from the operator and not from the old predicate, so a second entry replaces
        // the first instead of adding to it. For 0 no interval is added.
        d.Filter = op + QStringLiteral("Current_Date");
        if (n != 0)
            d.Filter += (n > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QStringLiteral("interval '") +
                        QString::number(abs) + QStringLiteral("' day");
    } else if (key == QStringLiteral("AfterCurrentTime") || key == QStringLiteral("BeforeCurrentTime")) {
        const QString head = before ? QStringLiteral("do teď") : QStringLiteral("od teď");
        d.Text = n == 0 ? head : head + (n > 0 ? QStringLiteral(" +") : QStringLiteral(" ")) + QString::number(n) +
                                     QStringLiteral(" hodiny");
        d.Filter = op + QStringLiteral("Current_Time");
        if (n != 0)
            d.Filter += (n > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QStringLiteral("interval '") +
                        QString::number(abs) + QStringLiteral("' hour");
    } else if (key == QStringLiteral("AfterCurrentDateTime") || key == QStringLiteral("BeforeCurrentDateTime")) {
        // The number is in hours. Division truncates towards zero, so both parts have the same
        // sign and one operator serves for both: -30 gives -1 day and -6 hours, thus minus
        // interval '1 6' day to hour.
        const int64_t days = n / 24;
        const int64_t hours = n % 24;
        auto part = [](int64_t v, const QString& unit) -> QString {
            if (v == 0)
                return QString();
            return (v > 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) + QString::number(v < 0 ? -v : v) + unit;
        };
        d.Text = (before ? QStringLiteral("do teď") : QStringLiteral("od teď")) + part(days, QStringLiteral(" dny")) +
                 part(hours, QStringLiteral(" hodiny"));
        d.Filter = op + QStringLiteral("Current_Timestamp");
        if (n != 0)
            d.Filter += (n > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QStringLiteral("interval '") +
                        QString::number(days < 0 ? -days : days) + u' ' + QString::number(hours < 0 ? -hours : hours) +
                        QStringLiteral("' day to hour");
    } else if (key == QStringLiteral("AfterCurrentDay") || key == QStringLiteral("BeforeCurrentDay")) {
        // Only the caption changes here. The predicate keeps its CurrentDay(%VDS%) call, into
        // which BuildFilterText puts the number.
        const QString head = before ? QStringLiteral("do dneška") : QStringLiteral("od dneška");
        d.Text = n == 0 ? head : head + (n > 0 ? QStringLiteral(" +") : QStringLiteral(" ")) + QString::number(n) +
                                     QStringLiteral(" dny");
    } else if (key == QStringLiteral("AfterCurrentWorkDay") || key == QStringLiteral("BeforeCurrentWorkDay")) {
        const QString head = before ? QStringLiteral("do dneška") : QStringLiteral("od dneška");
        // The number itself is left as a placeholder in the caption. For 5 the caption ends in
        // "+%VDS% prac. dny", and FilterDescription puts the stored 5 in its place.
        if (n == 0)
            d.Text = head + QStringLiteral(" (prac. dny)");
        else
            d.Text = head + (n > 0 ? QStringLiteral(" +") : QStringLiteral(" ")) + VDS + QStringLiteral(" prac. dny");
    } else if ((key == QStringLiteral("Equal") || key == QStringLiteral("Different")) &&
               (WizardType(Condition) == wtCrossing1 || WizardType(Condition) == wtCrossing2 ||
                WizardType(Condition) == wtJunction1 || WizardType(Condition) == wtJunction2)) {
        // Two characters of the caption are kept, "= " or "<>", and the number follows. The result
        // begins the same way, so entering another number replaces the first.
        d.Text = d.Text.left(2) + QString::number(n);
    }
}

void TFilterTree::EnterFloat(TFilterNode& Condition, double Value)
{
    // Only the value changes. The comparison predicates take it outside quotes, so its text has to
    // be a valid number in the filter.
    Condition.Data.Value = FloatToStrDot(3, Value);
}

void TFilterTree::EnterText(TFilterNode& Condition, const QString& Value)
{
    // The text stays as typed for the description; the predicate gets it as
    // the body of its literal, apostrophes doubled. "%" and "_" stay wildcards.
    Condition.Data.Value = Value;
    // Starts from Template, as the placeholder is gone from Filter after the first entry. The
    // result differs from Template from then on, so FillPlaceholders neither escapes the text a
    // second time nor replaces a "%VDS%" that the user typed.
    Condition.Data.Filter = ReplaceAllIgnoringCase(Condition.Template, VDS, SqlEscapeStr(Value));
}

namespace {

// "od " / "do " and the entered moment as the user reads it; the predicate
// compares with its literal.
void EnterMoment(TFilterNode& Condition, const QString& Shown, const QString& Literal)
{
    // The moment is kept twice: Value and the caption hold the form the user reads, the predicate
    // the SQL literal. The predicate has no value placeholder any more, so the readable form does
    // not reach the filter text.
    TFilterNodeData& d = Condition.Data;
    const bool before = d.Key.startsWith(QStringLiteral("Before"));
    d.Value = Shown;
    d.Text = (before ? QStringLiteral("do ") : QStringLiteral("od ")) + Shown;
    d.Filter = (before ? QStringLiteral("%FDS%<=") : QStringLiteral("%FDS%>=")) + Literal;
}

} // namespace

void TFilterTree::EnterDate(TFilterNode& Condition, TDateTime Value)
{
    EnterMoment(Condition, DateToStr(Value), DateToSqlStr(Value));
}

void TFilterTree::EnterTime(TFilterNode& Condition, TDateTime Value)
{
    EnterMoment(Condition, TimeToStr(Value), TimeToSqlStr(Value));
}

void TFilterTree::EnterDateTime(TFilterNode& Condition, TDateTime Value)
{
    EnterMoment(Condition, DateTimeToStr(Value), DateTimeToSqlStr(Value));
}

void TFilterTree::EnterNothing(TFilterNode& Condition)
{
    Condition.Data.Value = QStringLiteral("0");
}

void TFilterTree::EnterPicked(TFilterNode& Condition, const QList<int64_t>& Ids, const QStringList& Names)
{
    // The identifiers go into the filter, while the names serve only for the caption.
    QStringList ids;
    for (int64_t id : Ids)
        ids << QString::number(id);
    Condition.Data.Value = ids.join(u',');
    Condition.Data.Text = QStringLiteral("= ") + Names.join(QStringLiteral(", "));
}

void TFilterTree::EnterRoads(TFilterNode& Condition, const QStringList& Numbers)
{
    // Road numbers are texts, so the value is a list of SQL literals. Preselection removes the
    // apostrophes again when the choice is to be shown.
    Condition.Data.Value = StrArrayToSqlList(Numbers);
    Condition.Data.Text = QStringLiteral("= ") + Numbers.join(QStringLiteral(", "));
}

void TFilterTree::EnterSpecif(TFilterNode& Condition, int64_t Code)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    Condition.Data.Value = QString::number(Code);
    // The number itself stands in the caption when there is no application to name it.
    Condition.Data.Text = QStringLiteral("= ") + (app ? app->GrfSpecifAsText(Code) : QString::number(Code));
}

void TFilterTree::EnterSpecial(TFilterNode& Condition, const QString& Value)
{
    TFilterNodeData& d = Condition.Data;
    const int i = d.FieldIndex;
    // Without a known column or an application the condition stays entirely as it was, so value,
    // caption and predicate still belong together.
    if (i < 0 || i >= FWizards.size())
        return;
    const TWizardField& w = FWizards[i];
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    if (!app)
        return;
    // Keeps the first word of the caption with its blank, such as "= ", and puts the application's
    // description behind it. That word stays in front, so the next entry finds it again.
    const int blank = d.Text.indexOf(u' ');
    d.Text = (blank < 0 ? QString() : d.Text.left(blank + 1)) + app->SpecialDescription(d.FieldName, d.Key, Value);
    d.Filter = app->SpecialFilter(d.FieldName, w.Params, w.TablePrefix, d.Key, Value);
    d.Value = Value;
}

void TFilterTree::EnterParcels(TFilterNode& Condition, const QVariant& Value, const QString& Description)
{
    TFilterNodeData& d = Condition.Data;
    // A list replaces the predicate by "in" with the items as its value. A single value leaves the
    // predicate alone and goes through its placeholder.
    if (Value.typeId() == QMetaType::QVariantList || Value.typeId() == QMetaType::QStringList) {
        // A text never becomes filter syntax: it goes in as a literal.
        QStringList items;
        for (const QVariant& v : Value.toList()) {
            // A text counts as a text even when it could be read as a number, so "12" given as a
            // string is quoted and 12 given as an integer is not.
            const bool number = v.typeId() != QMetaType::QString && v.canConvert<qlonglong>();
            // By value: a byte's own text would be its character.
            items << (number ? QString::number(v.toLongLong()) : SqlQuotedStr(v.toString()));
        }
        d.Filter = QStringLiteral("%FDS% in (%VDS%)");
        d.Value = items.join(u',');
    } else {
        d.Value = Value.toString();
    }
    d.Text = QStringLiteral("= ") + Description;
}

QStringList TFilterTree::Preselection(const TFilterNode& Condition, TWizardDataType DataType)
{
    // Turns the stored value back into the single items, the reverse of EnterPicked and
    // EnterRoads.
    QString v = Condition.Data.Value;
    if (DataType == wtRoad)
        v.remove(u'\'');
    // Splitting an empty text would give a list with one empty item, so the empty value is
    // answered apart.
    return v.isEmpty() ? QStringList() : v.split(u',');
}

// ---------------------------------------------------------------- text

QString TFilterTree::FieldReference(int FieldIndex) const
{
    if (FieldIndex < 0 || FieldIndex >= FFields.size())
        return QString();
    // The prefix may be absent, as the wizard list can be shorter than the field list. It stays
    // outside the quotes: the prefix T and the column NAME give T."NAME".
    const QString prefix = FieldIndex < FWizards.size() ? FWizards[FieldIndex].TablePrefix : QString();
    const QString quoted = u'"' + FFields[FieldIndex].Name + u'"';
    return prefix.isEmpty() ? quoted : prefix + u'.' + quoted;
}

// The same reference without quotes, since it serves as the name of an XML element.
// GetTemplateData writes with it and Restore searches with it, so a change here cuts off the
// templates stored before.
QString TFilterTree::StoredFieldReference(int FieldIndex) const
{
    if (FieldIndex < 0 || FieldIndex >= FFields.size())
        return QString();
    const QString prefix = FieldIndex < FWizards.size() ? FWizards[FieldIndex].TablePrefix : QString();
    return prefix.isEmpty() ? FFields[FieldIndex].Name : prefix + u'.' + FFields[FieldIndex].Name;
}

// Appends to List in tree order, without the node itself. It goes below inactive nodes and
// headings too. The pointers lead into the tree, so they hold only while no nodes are added or
// removed.
void TFilterTree::ActiveConditions(const TFilterNode& Node, std::vector<const TFilterNode*>& List)
{
    for (const TFilterNode& c : Node.Children) {
        if (c.Data.Active && !c.Data.Key.isEmpty())
            List.push_back(&c);
        ActiveConditions(c, List);
    }
}

namespace {

// Pieces joined with Sep, outer parentheses dropped when only one piece
// contributed. Pieces come wrapped in parentheses.
QString JoinPieces(const QStringList& Pieces, const QString& Sep)
{
    // "(a)" and "(b)" joined with OR give "(a) OR (b)", while "(a)" alone gives a. No pieces give
    // an empty text, which the callers take to mean that the field adds nothing.
    QString result;
    for (const QString& p : Pieces)
        result = ConcatWithSep(result, p, Sep);
    // Cuts off the first and last character without looking at them, so each caller has to wrap
    // its pieces in brackets.
    if (Pieces.size() == 1)
        result = result.mid(1, result.size() - 2);
    return result;
}

} // namespace

// Joins in two levels: conditions p1 and p2 of one text column and p3 of another column give ((p1)
// OR (p2)) AND (p3). With nothing active the text is empty. Date functions and rectangle variables
// are still in it, so it has to go through FilterPrecompile before it is run.
QString TFilterTree::BuildFilterText() const
{
    QStringList parts;
    for (const TFilterNode& field : FNodes) {
        std::vector<const TFilterNode*> conds;
        ActiveConditions(field, conds);
        QStringList pieces;
        for (const TFilterNode* c : conds) {
            // The last argument is true while the predicate is still the catalogue's, which means
            // that the value has not yet been put into its text literals.
            const QString p = FillPlaceholders(c->Data.Filter, FieldReference(field.Data.FieldIndex), c->Data.Value,
                                               c->Data.Filter == c->Template);
            pieces << u'(' + p + u')';
        }
        const QString part =
            JoinPieces(pieces, IsDateOrTimeType(FieldType(field)) ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        if (!part.isEmpty())
            parts << u'(' + part + u')';
    }
    return JoinPieces(parts, QStringLiteral(" AND "));
}

// Goes the same way as BuildFilterText, with Czech joining words and captions in place of
// predicates, so the brackets of both texts correspond.
QString TFilterTree::FilterDescription() const
{
    QStringList parts;
    for (const TFilterNode& field : FNodes) {
        std::vector<const TFilterNode*> conds;
        ActiveConditions(field, conds);
        QStringList pieces;
        for (const TFilterNode* c : conds) {
            // The wide caption, where there is one, goes first; for code book items it is the full
            // text that tells apart items with the same short name.
            QString t = c->Data.WideText.isEmpty() ? c->Data.Text : c->Data.WideText;
            // Only the first placeholder is replaced, so a "%VDS%" within the value itself stays
            // as the user typed it.
            const int at = t.indexOf(VDS);
            if (at >= 0)
                t.replace(at, VDS.size(), c->Data.Value);
            pieces << u'(' + field.Data.Text + u' ' + t + u')';
        }
        const QString part =
            JoinPieces(pieces, IsDateOrTimeType(FieldType(field)) ? QStringLiteral(" a ") : QStringLiteral(" nebo "));
        if (!part.isEmpty())
            parts << u'(' + part + u')';
    }
    return JoinPieces(parts, QStringLiteral(" a "));
}

// Writes the template that Restore reads, so element names and nesting here and there have to
// change together. The filter text comes from the caller and is not compared with the tree.
QString TFilterTree::GetTemplateData(const QString& FilterText, bool Original) const
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("Filter"));
    const IXmlNodePtr root = doc->DocumentElement();
    root->WriteUniStr(QStringLiteral("Ida"), FilterText);
    root->WriteBoolean(QStringLiteral("Original"), Original);
    // A text marked as original serves as its own description; otherwise the description is taken
    // from the active conditions.
    root->WriteUniStr(QStringLiteral("Description"), Original ? FilterText : FilterDescription());
    const IXmlNodePtr tree = root->WriteUniStr(QStringLiteral("Tree"), QStringLiteral("Strom"));
    for (const TFilterNode& field : FNodes) {
        std::vector<const TFilterNode*> conds;
        ActiveConditions(field, conds);
        // Columns without an active condition are left out, and Restore takes a missing element as
        // "nothing active".
        if (conds.empty())
            continue;
        const IXmlNodePtr f = tree->WriteUniStr(StoredFieldReference(field.Data.FieldIndex), QString());
        for (const TFilterNode* c : conds) {
            // What is stored is the caption, predicate and value. The wide caption is not, so
            // after loading it is the one Build took from the code book.
            const IXmlNodePtr e = f->WriteUniStr(c->Data.Key, QString());
            e->WriteUniStr(QStringLiteral("Text"), c->Data.Text);
            e->WriteUniStr(QStringLiteral("Filter"), c->Data.Filter);
            e->WriteUniStr(QStringLiteral("Value"), c->Data.Value);
        }
    }
    return doc->Text();
}

// ---------------------------------------------------------------- precompile

namespace {

// Moves n working days from Start, one at a time, backwards when n is below 0. A step taken from
// the named weekday is three days long and so crosses the weekend: from Friday (6), with 6 as
// StepOverForward, one step leads to Monday. With n = 0 Start comes back unchanged.
TDateTime WorkDay(TDateTime Start, int64_t n, int StepOverBack, int StepOverForward)
{
    TDateTime d = Start;
    const int64_t steps = n < 0 ? -n : n;
    for (int64_t i = 0; i < steps; ++i) {
        const int dow = DayOfWeek(d); // 1 Sunday … 7 Saturday
        if (n < 0)
            d -= dow == StepOverBack ? 3 : 1;
        else
            d += dow == StepOverForward ? 3 : 1;
    }
    return d;
}

// A coordinate × 1000 as the stored rectangles hold it: unsigned 32 bits,
// halves to even, clamped at both ends.
QString RectNumber(double Coord)
{
    int64_t v = 0;
    // False means that the scaled number does not fit. A large positive coordinate then goes to
    // the upper limit, anything else to 0, a value that is no number included, as its comparison
    // with 0 fails.
    if (!Thousandths(Coord, v))
        v = Coord > 0 ? std::numeric_limits<int64_t>::max() : 0;
    // The examples 12.5, -3 and 5000000 give 12500, 0 and 4294967295, the last because 5000000000
    // is beyond 32 bits.
    if (v <= 0)
        return QStringLiteral("0");
    if (v >= 4294967295)
        return QStringLiteral("4294967295");
    return QString::number(uint32_t(v));
}

// The characters of one word of a filter text (a name, a number, a keyword).
bool IsWordChar(QChar c)
{
    // Letters with accents count as well, so a variable name inside a longer Czech word is not
    // taken for the variable.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The end of the quoted literal or name that begins at From (its quote
// character), a doubled quote inside it included; the end of the text when
// it is not closed.
qsizetype QuotedEnd(QStringView S, qsizetype From)
{
    // For the text 'a''b' x and From = 0 the doubled quote at 2 and 3 is skipped and the one at 5
    // closes, so 6 is returned, the position just after it.
    const QChar quote = S[From];
    qsizetype i = From + 1;
    while (i < S.size()) {
        if (S[i] == quote) {
            if (i + 1 < S.size() && S[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return S.size();
}

// None marks an ordinary word. The night variants stand for the midnight at the end of the day
// that the plain ones begin.
enum class TDateFunction { None, Day, DayNight, WorkDay, WorkDayNight };

TDateFunction DateFunctionOf(QStringView Word)
{
    // Compares the whole word, so "CurrentDayNight" is not mistaken for "CurrentDay" whatever the
    // order of the tests.
    auto is = [&](const char* name) { return Word.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0; };
    if (is("CurrentDay"))
        return TDateFunction::Day;
    if (is("CurrentDayNight"))
        return TDateFunction::DayNight;
    if (is("CurrentWorkDay"))
        return TDateFunction::WorkDay;
    if (is("CurrentWorkDayNight"))
        return TDateFunction::WorkDayNight;
    return TDateFunction::None;
}

// The moment of a date function called with the argument Arg (blank: 0).
TDateTime DateFunctionMoment(TDateFunction F, const QString& Call, QStringView Arg)
{
    const QString arg = Arg.trimmed().toString();
    // The whole part of a date-time counts days and the fraction is the time, so cutting the
    // fraction leaves today's midnight.
    const TDateTime today = std::trunc(Now());
    if (F == TDateFunction::Day || F == TDateFunction::DayNight) {
        double n = 0;
        if (!arg.isEmpty()) {
            n = StrToFloatDefDot(arg, 0);
            // The argument is read twice with different defaults. A text that is no number gives 0
            // once and 1 once, so the results differ and it is refused; a real number gives the
            // same both times. The limit keeps the resulting date within a sensible range.
            if (n != StrToFloatDefDot(arg, 1) || !std::isfinite(n) || std::fabs(n) > 3.0e6)
                throw EFilterError(QStringLiteral("Chybná funkce data ve filtru: \"%1\" nemá za argument počet dnů")
                                       .arg(Call));
        }
        // Fractions are allowed here: CurrentDay(0.5) is noon of today.
        return today + (F == TDateFunction::DayNight ? 1 : 0) + n;
    }
    int64_t n = 0;
    if (!arg.isEmpty()) {
        // Working days are whole, so the same double reading is done with integers, and "1.5" is
        // refused.
        n = StrToInt64DefDec(arg, 0);
        // Beyond some thousands of years the days cannot be counted one by one.
        if (n != StrToInt64DefDec(arg, 1) || n > 1000000 || n < -1000000)
            throw EFilterError(
                QStringLiteral("Chybná funkce data ve filtru: \"%1\" nemá za argument počet pracovních dnů").arg(Call));
    }
    // Friday (6) steps forward to Monday, Monday (2) back to Friday. The
    // night that ends a day is the next day's 00:00: Tuesday (3) steps back
    // to Saturday, Saturday (7) forward to Tuesday.
    return F == TDateFunction::WorkDay ? WorkDay(today, n, 2, 6) : WorkDay(today + 1, n, 3, 7);
}

// The number a rectangle variable stands for; false when Word is none.
// Rect is null when there is no rectangle: the active window's variables
// become 0 then, the working rectangle's stay as written.
bool RectVariable(QStringView Word, const QString& Prefix, const TMapRectF* Rect, bool KeepWithout, QString& Number)
{
    // The length has to be exactly the prefix and two characters, so "ActiveRectY10" is no
    // variable and stays in the text.
    if (Word.size() != Prefix.size() + 2 || !Word.startsWith(Prefix, Qt::CaseInsensitive))
        return false;
    const QStringView suffix = Word.mid(Prefix.size());
    const std::pair<const char*, double> names[] = {{"Y1", Rect ? Rect->P1.Y : 0},
                                                     {"X1", Rect ? Rect->P1.X : 0},
                                                     {"Y2", Rect ? Rect->P2.Y : 0},
                                                     {"X2", Rect ? Rect->P2.X : 0}};
    for (const auto& [name, coord] : names) {
        if (suffix.compare(QLatin1StringView(name), Qt::CaseInsensitive) != 0)
            continue;
        // Reporting no match makes the caller copy the word as written, which is how the working
        // rectangle's variables stay in the text.
        if (!Rect && KeepWithout)
            return false;
        Number = Rect ? RectNumber(coord) : QStringLiteral("0");
        return true;
    }
    return false;
}

} // namespace

// Makes a filter text that can be run: date functions become literals counted from the current
// time and rectangle variables the present numbers. The result holds for this moment only, so the
// unprocessed text is the one to keep. Throws EFilterError for a date function without its closing
// bracket or with a wrong argument.
QString TFilterWizard::FilterPrecompile(const QString& Filter)
{
    const IMapInterfacePtr map = Map;
    const IMapGUIPtr gui = map ? map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    const IMapWindowPtr active = windows ? windows->GetActiveWindow() : nullptr;
    // Each link from the map to the active window's projection may be missing. The null result is
    // tested below, where it decides between the real rectangle and zeros.
    const IMapProjectionPtr view = active ? active->GetProjection() : nullptr;
    TMapRectF activeRect;
    if (view)
        activeRect = view->BoundingRect();
    const IAscPtr asc = map ? map->GetAsc() : nullptr;
    TMapRectF working;
    if (asc)
        working = asc->GetWorkingRect();
    const QString activePrefix = QStringLiteral("ActiveRect");
    const QString workingPrefix = QStringLiteral("WorkingRect");

    // One pass from left to right: what the user quoted (texts in '', names
    // in "") passes as it stands, the variables are whole words, and what
    // replaced them is never read again. Every other character, a NUL
    // included, is copied.
    const QStringView s(Filter);
    QString out;
    out.reserve(Filter.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = QuotedEnd(s, i);
            out += s.mid(i, end - i);
            i = end;
            continue;
        }
        if (!IsWordChar(c)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        // Takes the longest run of word characters, so a variable is recognised only as a whole
        // word and never as part of a longer name.
        while (end < s.size() && IsWordChar(s[end]))
            ++end;
        const QStringView word = s.mid(i, end - i);
        const TDateFunction function = DateFunctionOf(word);
        QString number;
        // The name counts as a function only when the bracket follows at once. A column called
        // CurrentDay, or the name with a blank after it, is copied as an ordinary word.
        if (function != TDateFunction::None && end < s.size() && s[end] == u'(') {
            // The argument is a number: it ends at the first ")", before
            // any quote or other parenthesis.
            qsizetype close = end + 1;
            while (close < s.size() && s[close] != u')' && s[close] != u'(' && s[close] != u'\'' && s[close] != u'"')
                ++close;
            // Stopping at a quote or an inner bracket is refused like a missing end, since the
            // argument can only be a number.
            if (close >= s.size() || s[close] != u')')
                throw EFilterError(QStringLiteral("Chybná funkce data ve filtru: chybí \")\" za %1")
                                       .arg(s.mid(i).toString()));
            const QString call = s.mid(i, close + 1 - i).toString();
            // The whole call, bracket included, gives way to one literal: CurrentDay(-7) becomes
            // midnight seven days ago.
            out += DateTimeToSqlStr(DateFunctionMoment(function, call, s.mid(end + 1, close - end - 1)));
            i = close + 1;
        } else if (RectVariable(word, activePrefix, view ? &activeRect : nullptr, false, number) ||
                   RectVariable(word, workingPrefix, asc ? &working : nullptr, true, number)) {
            out += number;
            i = end;
        } else {
            out += word;
            i = end;
        }
    }
    return out;
}

// The variant that does not throw for a faulty filter: it returns false with the message in Error,
// and Result stays empty. Exceptions of other kinds still pass through.
bool TFilterWizard::FilterPrecompile(const QString& Filter, QString& Result, QString& Error)
{
    Result.clear();
    Error.clear();
    try {
        Result = FilterPrecompile(Filter);
        return true;
    } catch (const EFilterError& e) {
        Error = e.Message();
        return false;
    }
}
