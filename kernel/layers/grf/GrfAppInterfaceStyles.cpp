// The registered style and label themes, and the styles the application
// registers in a style theme: given one by one, or built from the level,
// the items of code books and the companies of company registers.
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/browsers/CompanyFile.h"

#include <algorithm>
#include <functional>

using TNamed = TGrfAppInterface::TNamed;

namespace {

const QChar Sep = QLatin1Char('\\');

// A + "\" + B when both are given, else whichever is.
QString Join(const QString& A, const QString& B)
{
    // Example: "A" and "7" give "A\7", so a separator stands only between two non-empty parts.
    if (!A.isEmpty() && !B.isEmpty())
        return A + Sep + B;
    // At least one side is empty here, so the plain sum yields the other one with no stray
    // separator, or an empty string for two empty parts.
    return A + B;
}

// The sorted order of registered styles: by name with a to z folded, then
// by kind.
int CompareStyle(const TGrfAppStyleRec& Style, const QString& Name, uint8_t Kind)
{
    // Sorting and searching in GetRegStyleIndex both go through this comparison. A change to the
    // order here changes both together, which the binary search depends on.
    const int c = CompareText(Style.Name, Name);
    if (c != 0)
        return c;
    // Names that compare equal are ordered by kind, so one name can be registered once per kind
    // and each found on its own. Kinds fit in 0 to 255, so the difference cannot overflow: kind 1
    // against kind 2 gives -1.
    return int(Style.Kind) - int(Kind);
}

// Registers a theme in Themes unless its number or its name is taken; a
// taken number is reported before a taken name.
void RegisterTheme(TGrfThemeRecs& Themes, int32_t Number, const QString& Name, const char* Subject)
{
    // Scans the whole list with the given test. The number and the name are checked in two
    // separate passes, which is what puts a taken number first even when an earlier entry has the
    // same name.
    const auto taken = [&](const std::function<bool(const TGrfThemeRec&)>& Same) {
        return std::any_of(Themes.cbegin(), Themes.cend(), Same);
    };
    if (taken([&](const TGrfThemeRec& t) { return t.Number == Number; })) {
        MessageError(QStringLiteral("Pokus o duplikátní registraci tématu %1 č. ").arg(QString::fromUtf8(Subject)) +
                     QString::number(Number));
        return;
    }
    if (taken([&](const TGrfThemeRec& t) { return AnsiSameText(t.Name, Name); })) {
        // The name goes in as an argument: a "%" in it is no format.
        MessageErrorFmt(QStringLiteral("Pokus o duplikátní registraci tématu %s se jménem %s"),
                        {QString::fromUtf8(Subject), Name});
        return;
    }
    Themes.append(TGrfThemeRec{Number, Name});
}

// Position of the theme in the list, or -1. RegisterTheme lets a number in once, so the first
// match is the sole one.
int ThemeIndex(const TGrfThemeRecs& Themes, int32_t Theme)
{
    for (int i = 0; i < Themes.size(); ++i)
        if (Themes.at(i).Number == Theme)
            return i;
    return -1;
}

// The companies of one register in the company file's order; none without
// a company file or a register name.
QList<TCompanyRec> ReadCompanies(const QString& Register)
{
    QList<TCompanyRec> companies;
    if (Register.isEmpty())
        return companies;
    // Each step to the company file may be missing, and a null is carried on to the single test of
    // the table below.
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const ICompanyFilePtr file = tools ? tools->GetCompanyFile() : nullptr;
    // The cast gives null both for a missing file and for an implementation of another class, so
    // either case ends in an empty list. The shared pointer above must stay in scope while the raw
    // pointer is used.
    auto* table = dynamic_cast<TCompanyFile*>(file.get());
    if (!table)
        return companies;
    // The callback gets one raw record at a time and turns it into a TCompanyRec, so the list
    // keeps converted records and no pointers into the table.
    table->ReadRecords(pmNone, QString(), Register, QString(), [&](void* Rec) {
        TCompanyRec company;
        table->RecordToRec(Rec, company);
        companies.append(company);
    });
    return companies;
}

} // namespace

// ---------------------------------------------------------------- themes

void TGrfAppInterface::RegisterStyleTheme(int32_t Number, const QString& Name)
{
    // Style themes carry their styles with them, unlike label themes, so the numbers and names are
    // copied into a plain list on which the shared RegisterTheme can do its duplicate checks.
    TGrfThemeRecs themes;
    for (const TStyleTheme& t : FStyleThemes)
        themes.append(TGrfThemeRec{t.Number, t.Name});
    const qsizetype before = themes.size();
    RegisterTheme(themes, Number, Name, "stylu");
    // An unchanged size means that RegisterTheme refused the theme and has already shown the
    // message. Otherwise the real entry is appended below, starting without styles.
    if (themes.size() == before)
        return;
    TStyleTheme theme;
    theme.Number = Number;
    theme.Name = Name;
    FStyleThemes.append(theme);
}

// Themes are registered one by one: a refused one shows its message and the rest still go in.
void TGrfAppInterface::RegisterStyleThemes(const TGrfThemeRecs& Themes)
{
    for (const TGrfThemeRec& t : Themes)
        RegisterStyleTheme(t.Number, t.Name);
}

// Takes a position from 0 to the number of themes less one, not a theme number, and throws on
// anything else. The lookups by theme number answer an unknown theme with -1 or an empty name
// instead.
TGrfThemeRec TGrfAppInterface::GetStyleThemeRec(int Index)
{
    if (Index < 0 || Index >= FStyleThemes.size())
        throw ERangeError(QStringLiteral("TGrfAppInterface.GetStyleThemeRec: index %1 out of range (%2 registered)")
                              .arg(Index)
                              .arg(FStyleThemes.size()));
    return TGrfThemeRec{FStyleThemes.at(Index).Number, FStyleThemes.at(Index).Name};
}

int TGrfAppInterface::GetStyleThemeIndex(int32_t Theme)
{
    for (int i = 0; i < FStyleThemes.size(); ++i)
        if (FStyleThemes.at(i).Number == Theme)
            return i;
    return -1;
}

QString TGrfAppInterface::GetStyleThemeName(int32_t Theme)
{
    const int i = GetStyleThemeIndex(Theme);
    return i < 0 ? QString() : FStyleThemes.at(i).Name;
}

// Label themes have no styles attached, so the stored list itself goes to RegisterTheme, which
// appends to it directly.
void TGrfAppInterface::RegisterLabelTheme(int32_t Number, const QString& Name)
{
    RegisterTheme(FLabelThemes, Number, Name, "popisky");
}

void TGrfAppInterface::RegisterLabelThemes(const TGrfThemeRecs& Themes)
{
    for (const TGrfThemeRec& t : Themes)
        RegisterLabelTheme(t.Number, t.Name);
}

TGrfThemeRec TGrfAppInterface::GetLabelThemeRec(int Index)
{
    if (Index < 0 || Index >= FLabelThemes.size())
        throw ERangeError(QStringLiteral("TGrfAppInterface.GetLabelThemeRec: index %1 out of range (%2 registered)")
                              .arg(Index)
                              .arg(FLabelThemes.size()));
    return FLabelThemes.at(Index);
}

int TGrfAppInterface::GetLabelThemeIndex(int32_t Theme)
{
    return ThemeIndex(FLabelThemes, Theme);
}

QString TGrfAppInterface::GetLabelThemeName(int32_t Theme)
{
    const int i = GetLabelThemeIndex(Theme);
    return i < 0 ? QString() : FLabelThemes.at(i).Name;
}

// ---------------------------------------------------------------- styles

TGrfAppInterface::TStyleTheme* TGrfAppInterface::StyleTheme(int32_t Theme)
{
    // The result points into FStyleThemes. Registering another theme may move the elements, so use
    // the pointer at once and do not keep it.
    const int i = GetStyleThemeIndex(Theme);
    return i < 0 || i >= FStyleThemes.size() ? nullptr : &FStyleThemes[i];
}

// Appends without looking for an equal name and kind, so a style given twice is stored twice.
// Styles holds Count real entries followed by blank spare ones; code that walks the styles must
// stop at Count, not at the size.
void TGrfAppInterface::AddStyle(TStyleTheme& Theme, const QString& Name, const QString& Description, uint8_t Kind)
{
    // Room grows by doubling, starting at 10.
    if (Theme.Count == int(Theme.Styles.size())) {
        // The sizes run 0, 10, 20, 40: an empty list doubles to 0, which falls under the limit and
        // becomes 10.
        const size_t doubled = Theme.Styles.size() * 2;
        Theme.Styles.resize(doubled <= 8 ? 10 : doubled);
    }
    Theme.Styles[size_t(Theme.Count)] = TGrfAppStyleRec{Name, Description, Kind};
    ++Theme.Count;
    // The new entry sits at the end whatever its name is, so the next GetRegStyleIndex has to sort
    // again before it can search.
    Theme.Sorted = false;
}

// An unknown theme is reported here. The overloads that build styles from a level and code books
// skip an unknown theme silently.
void TGrfAppInterface::RegisterStyle(int32_t Theme, const TGrfAppStyleRec& Style)
{
    TStyleTheme* theme = StyleTheme(Theme);
    if (!theme) {
        MessageError(QStringLiteral("TGrfAppInterface.RegisterStyle: Téma ") + QString::number(Theme) +
                     QStringLiteral(" není registrováno"));
        return;
    }
    AddStyle(*theme, Style.Name, Style.Description, Style.Kind);
}

void TGrfAppInterface::RegisterStyle(int32_t Theme, const QString& Name, const QString& Description, uint8_t Kind)
{
    RegisterStyle(Theme, TGrfAppStyleRec{Name, Description, Kind});
}

// The theme is looked up for each style, so with an unknown theme the message appears once per
// style in the list.
void TGrfAppInterface::RegisterStyles(int32_t Theme, const QList<TGrfAppStyleRec>& Styles)
{
    for (const TGrfAppStyleRec& style : Styles)
        RegisterStyle(Theme, style);
}

// Puts the prefix before the level: prefix "A" and level 5 give the base "A\5", and an empty
// prefix gives "5". The description is joined the same way from its own prefix and the short name
// of the level.
void TGrfAppInterface::RegisterStyles(int32_t Theme, const QString& NamePrefix, const QString& DescriptionPrefix,
                                      uint16_t Level, const QString& CodeBook1, const QString& CodeBook2,
                                      const QString& CodeBook3, uint8_t Kind)
{
    if (TStyleTheme* theme = StyleTheme(Theme))
        AddCodeBookStyles(*theme, Level, Join(NamePrefix, QString::number(Level)),
                          Join(DescriptionPrefix, GetLevelShortName(Level)), CodeBook1, CodeBook2, CodeBook3, Kind);
}

// The mirror of the overload above, with the level first: level 5 and prefix "A" give "5\A". The
// two differ just in where Level stands among the arguments, so watch the order at the call.
void TGrfAppInterface::RegisterStyles(int32_t Theme, uint16_t Level, const QString& NamePrefix,
                                      const QString& DescriptionPrefix, const QString& CodeBook1,
                                      const QString& CodeBook2, const QString& CodeBook3, uint8_t Kind)
{
    if (TStyleTheme* theme = StyleTheme(Theme))
        AddCodeBookStyles(*theme, Level, Join(QString::number(Level), NamePrefix),
                          Join(GetLevelShortName(Level), DescriptionPrefix), CodeBook1, CodeBook2, CodeBook3, Kind);
}

void TGrfAppInterface::RegisterStyles(int32_t Theme, uint16_t Level, const QString& CodeBook1,
                                      const QString& CodeBook2, const QString& CodeBook3, uint8_t Kind)
{
    RegisterStyles(Theme, QString(), QString(), Level, CodeBook1, CodeBook2, CodeBook3, Kind);
}

namespace {

// The items of a code book in their total order (nested ones included), each
// as its full code and its full text with the code book's short caption.
QList<TNamed> TotalItems(const QString& CodeBook)
{
    // The list stays empty without a code book manager or a code book name. Callers that must tell
    // "no code book" from "a code book without items" test the name, not this list.
    QList<TNamed> items;
    IReadCodeBookMgr* mgr = CodeBookThreadMgr.get();
    if (!mgr || CodeBook.isEmpty())
        return items;
    const QString caption = QStringLiteral(" (") + mgr->GetCodeBookShortCaption(CodeBook) + QLatin1Char(')');
    const int count = mgr->GetTotalCount(CodeBook);
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int64_t code = mgr->GetCodeAtTotalPos(CodeBook, i);
        // The full code and full text describe the path to a nested item; the text parts are
        // joined with the same separator as the style levels.
        items.append({mgr->GetFullCode(CodeBook, code), mgr->GetFullText(CodeBook, code, Sep) + caption});
    }
    return items;
}

// The top-level items of a code book in their order, each as its plain
// code and text with the code book's short caption.
QList<TNamed> TopItems(const QString& CodeBook)
{
    QList<TNamed> items;
    IReadCodeBookMgr* mgr = CodeBookThreadMgr.get();
    if (!mgr || CodeBook.isEmpty())
        return items;
    const QString caption = QStringLiteral(" (") + mgr->GetCodeBookShortCaption(CodeBook) + QLatin1Char(')');
    // The 0 stands for the parent of the top level, so nested items are left out, unlike in
    // TotalItems.
    const int count = mgr->GetCount(CodeBook, 0);
    for (int i = 0; i < count; ++i)
        items.append({QString::number(mgr->GetCodeAtPos(CodeBook, 0, i)), mgr->GetTextAtPos(CodeBook, 0, i) + caption});
    return items;
}

// Adds one level to the name and to the description together, which keeps both at the same depth.
// Both parts must be non-empty to avoid a doubled separator, as there is no test here like the one
// in Join.
TNamed Nested(const TNamed& Outer, const TNamed& Item)
{
    return {Outer.Name + Sep + Item.Name, Outer.Description + Sep + Item.Description};
}

// The styles of company registers: the unassigned company of a register and
// each of its companies, one level below a name.
class TCompanyLevels
{
public:
    // Reads the register once. Unassigned and Companies then work from the stored list, so calling
    // them for many outer names costs no further reading.
    TCompanyLevels(IGrfAppInterface& App, const QString& Register)
        : FCompanies(ReadCompanies(Register))
    {
        // A register the application does not know has a negative index, and its caption stays
        // empty.
        const int index = App.GetCompanyIndex(Register);
        FUnassignedCaption = index >= 0 ? App.GetCompany(index).Caption : QString();
    }
    TNamed Unassigned(const TNamed& Outer) const
    {
        // The unassigned company takes the code 0: below "5" it is named "5\0".
        return Nested(Outer, {QStringLiteral("0"),
                              QStringLiteral("Nezadáno (") + FUnassignedCaption + QLatin1Char(')')});
    }
    QList<TNamed> Companies(const TNamed& Outer) const
    {
        QList<TNamed> result;
        // A company with Id 12 below "5" becomes "5\12", and its description gets the company's
        // name with the code book caption in brackets.
        for (const TCompanyRec& c : FCompanies)
            result.append(Nested(Outer, {QString::number(c.Id),
                                         c.Name + QStringLiteral(" (") + c.CodeBookCaption + QLatin1Char(')')}));
        return result;
    }

private:
    QList<TCompanyRec> FCompanies;
    QString FUnassignedCaption;
};

} // namespace

void TGrfAppInterface::AddCodeBookStyles(TStyleTheme& Theme, uint16_t Level, const QString& NameBase,
                                         const QString& DescriptionBase, const QString& CodeBook1,
                                         const QString& CodeBook2, const QString& CodeBook3, uint8_t Kind)
{
    // Without a first code book the base itself is the one style, whatever the other two names
    // hold.
    if (CodeBook1.isEmpty()) {
        AddStyle(Theme, NameBase, DescriptionBase, Kind);
        return;
    }
    // In level 0 the items stand alone, without the level before them.
    const TNamed base = Level != 0 ? TNamed{NameBase + Sep, DescriptionBase + Sep} : TNamed{};
    // Read once before the loops, since the same items repeat below each outer one.
    const QList<TNamed> items2 = TotalItems(CodeBook2);
    const QList<TNamed> items3 = TotalItems(CodeBook3);
    for (const TNamed& item1 : TotalItems(CodeBook1)) {
        const TNamed n1{base.Name + item1.Name, base.Description + item1.Description};
        // Tests the name, not the list: with no second code book the item itself is the style and
        // the third is ignored, while a named code book without items yields no style at all. The
        // third level works alike.
        if (CodeBook2.isEmpty()) {
            AddStyle(Theme, n1.Name, n1.Description, Kind);
            continue;
        }
        // Each further code book multiplies the styles. In level 5, items "1" and "2" with a
        // second book holding "7" give "5\1\7" and "5\2\7".
        for (const TNamed& item2 : items2) {
            const TNamed n2 = Nested(n1, item2);
            if (CodeBook3.isEmpty()) {
                AddStyle(Theme, n2.Name, n2.Description, Kind);
                continue;
            }
            for (const TNamed& item3 : items3) {
                const TNamed n3 = Nested(n2, item3);
                AddStyle(Theme, n3.Name, n3.Description, Kind);
            }
        }
    }
}

void TGrfAppInterface::RegisterStylesCmCb(int32_t Theme, uint16_t Level, const QString& CompanyName,
                                          const QString& CodeBookName, uint8_t Kind)
{
    // The level is the single outer name and is kept even when it is 0, unlike in
    // AddCodeBookStyles: level 0 gives names starting with "0\".
    if (TStyleTheme* theme = StyleTheme(Theme))
        AddCompanyStyles(*theme, {{QString::number(Level), GetLevelShortName(Level)}}, CompanyName, CodeBookName,
                         Kind);
}

void TGrfAppInterface::RegisterStylesCbCmCb(int32_t Theme, uint16_t Level, const QString& CodeBookName1,
                                            const QString& CompanyName, const QString& CodeBookName2, uint8_t Kind)
{
    TStyleTheme* theme = StyleTheme(Theme);
    if (!theme)
        return;
    const TNamed level{QString::number(Level), GetLevelShortName(Level)};
    // Without the first code book one style for the level is added, and the companies and the
    // second code book are not used.
    if (CodeBookName1.isEmpty()) {
        AddStyle(*theme, level.Name, level.Description, Kind);
        return;
    }
    const TNamed base = Level != 0 ? TNamed{level.Name + Sep, level.Description + Sep} : TNamed{};
    QList<TNamed> outer;
    // Builds the outer names, to which AddCompanyStyles adds the company and the second code book:
    // level 5, item "1", company 12 and tail item "3" end as "5\1\12\3".
    for (const TNamed& item : TotalItems(CodeBookName1))
        outer.append({base.Name + item.Name, base.Description + item.Description});
    AddCompanyStyles(*theme, outer, CompanyName, CodeBookName2, Kind);
}

void TGrfAppInterface::AddCompanyStyles(TStyleTheme& Theme, const QList<TNamed>& Outer, const QString& CompanyName,
                                        const QString& CodeBookName, uint8_t Kind)
{
    const TCompanyLevels companies(*this, CompanyName);
    const QList<TNamed> tail = TopItems(CodeBookName);
    // Finishes one company name: without a code book it is a style as it stands, with one it only
    // serves as the prefix for each top-level item.
    const auto addTail = [&](const TNamed& Named) {
        if (CodeBookName.isEmpty()) {
            AddStyle(Theme, Named.Name, Named.Description, Kind);
            return;
        }
        for (const TNamed& item : tail) {
            const TNamed n = Nested(Named, item);
            AddStyle(Theme, n.Name, n.Description, Kind);
        }
    };
    // The unassigned company comes before the real ones and is added even when the register has no
    // companies.
    for (const TNamed& n1 : Outer) {
        addTail(companies.Unassigned(n1));
        for (const TNamed& company : companies.Companies(n1))
            addTail(company);
    }
}

void TGrfAppInterface::RegisterStylesCmCm(int32_t Theme, uint16_t Level, const QString& CompanyName1,
                                          const QString& CompanyName2, uint8_t Kind)
{
    TStyleTheme* theme = StyleTheme(Theme);
    if (!theme)
        return;
    const TNamed n1{QString::number(Level), GetLevelShortName(Level)};
    const TCompanyLevels first(*this, CompanyName1);
    const TCompanyLevels second(*this, CompanyName2);
    // Completes one name of the first register. With a second register the name is only a prefix,
    // so two companies in the first and three in the second give (2 + 1) * (3 + 1) = 12 styles;
    // without a second register they give 3.
    const auto addSecond = [&](const TNamed& N2) {
        if (CompanyName2.isEmpty()) {
            AddStyle(*theme, N2.Name, N2.Description, Kind);
            return;
        }
        const TNamed unassigned = second.Unassigned(N2);
        AddStyle(*theme, unassigned.Name, unassigned.Description, Kind);
        for (const TNamed& company : second.Companies(N2))
            AddStyle(*theme, company.Name, company.Description, Kind);
    };
    addSecond(first.Unassigned(n1));
    for (const TNamed& company : first.Companies(n1))
        addSecond(company);
}

void TGrfAppInterface::RegStylesClear(int32_t Theme)
{
    // The theme stays registered and only loses its styles. List and Count must be reset together,
    // as AddStyle takes Count as the next free position; the room then grows from 10 again.
    if (TStyleTheme* theme = StyleTheme(Theme)) {
        theme->Styles.clear();
        theme->Count = 0;
    }
}

int TGrfAppInterface::GetRegStyleCount(int32_t Theme)
{
    const TStyleTheme* theme = StyleTheme(Theme);
    return theme ? theme->Count : 0;
}

// Includes the blank spare entries, so it may exceed GetRegStyleCount: 11 styles added one by one
// take room for 20.
int TGrfAppInterface::RegStyleCapacity(int32_t Theme)
{
    const TStyleTheme* theme = StyleTheme(Theme);
    return theme ? int(theme->Styles.size()) : 0;
}

TGrfAppStyleRec TGrfAppInterface::GetRegStyleRec(int32_t Theme, int Index)
{
    // An unknown theme gives a blank record, whereas a bad index in a known theme throws.
    const TStyleTheme* theme = StyleTheme(Theme);
    if (!theme)
        return TGrfAppStyleRec();
    // Checked against Count, since the positions from there to the end of the list hold no style.
    if (Index < 0 || Index >= theme->Count)
        throw ERangeError(QStringLiteral("TGrfAppInterface.GetRegStyleRec: index %1 out of range (%2 styles)")
                              .arg(Index)
                              .arg(theme->Count));
    return theme->Styles[size_t(Index)];
}

// Finds a style by binary search, sorting the theme's styles in place first if some were added
// since the last sort. The sort moves entries, so positions obtained before it may then name other
// styles.
int TGrfAppInterface::GetRegStyleIndex(int32_t Theme, const QString& Name, uint8_t Kind)
{
    TStyleTheme* theme = StyleTheme(Theme);
    if (!theme)
        return -1;
    const auto first = theme->Styles.begin();
    // The spare entries must stay out of the sort: their blank names would come first and push
    // real styles beyond Count.
    const auto last = first + theme->Count;
    if (!theme->Sorted) {
        std::sort(first, last, [](const TGrfAppStyleRec& A, const TGrfAppStyleRec& B) {
            return CompareStyle(A, B.Name, B.Kind) < 0;
        });
        theme->Sorted = true;
    }
    // The 0 is a dummy, as the search value is the captured Name and Kind that the comparison
    // uses.
    const auto found = std::lower_bound(
        first, last, 0, [&](const TGrfAppStyleRec& S, int) { return CompareStyle(S, Name, Kind) < 0; });
    // The search stops at the first entry not below the wanted one, which may be a different style
    // or the end, hence the test for equality.
    return found != last && CompareStyle(*found, Name, Kind) == 0 ? int(found - first) : -1;
}
