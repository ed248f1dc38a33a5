/*
 * Keeps the numbered, named themes of a graphic file in one list and adds, renames, deletes,
 * lists, stores and loads them. Everything works on FThemes; lookups by number go through
 * ThemeIndex, a linear scan whose -1 tells the callers that the number is unknown. AddTheme guards
 * the uniqueness of numbers and names and puts a new theme in its place. Assign and both loaders
 * fill a local list first and replace FThemes as their last step, so an exception on the way
 * leaves the themes alone. The label table shares all of this and differs in its kind, class name
 * and NewInstance.
 */
#include "kernel/definitions/ObjThemes.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/definitions/DefinitionData.h"
#include "kernel/objects/GrfObject.h"

#include <algorithm>

namespace {

// A larger number would lose its high bits in SaveNVData: 65536 would be stored as 0.
constexpr int32_t MaxThemeNumber = 65535;

// Takes 64 bits so that LoadFromXMLDyn can check a number before narrowing it: 4294967301 is
// refused here, while cut to 32 bits it would pass as 5.
bool ValidNumber(qint64 Number) { return Number >= 0 && Number <= MaxThemeNumber; }

} // namespace

void TObjStyleThemes::Clear()
{
    TNVObject::Clear();
    // Set after the base Clear. This is always the style table's constant, even when called for a
    // label table, which then puts its own kind over it.
    FIdt.Kind = Kind;
    FThemes = {TGrfThemeRec{0, QStringLiteral("bez tématu")}};
}

void TObjStyleThemes::Assign(const IMapObject& Source)
{
    const auto* From = dynamic_cast<const IObjStyleThemes*>(&Source);
    if (!From)
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no themes table"));
    // Collected through the interface before the base Assign runs, so a table assigned to itself
    // still has its themes to copy. Style and label tables can be assigned to each other.
    TGrfThemeRecs Themes;
    for (int i = 0; i < From->ThemeCount(); ++i)
        Themes.append(From->GetThemeRec(i));
    TNVObject::Assign(Source);
    FThemes = Themes;
}

IMapObjectPtr TObjStyleThemes::NewInstance() const { return NewMapObject<TObjStyleThemes>(); }

void TObjStyleThemes::SetThemeName(int32_t Number, const QString& Name)
{
    const int i = ThemeIndex(Number);
    if (i >= 0)
        FThemes[i].Name = Name;
}

bool TObjStyleThemes::ThemeNameExists(const QString& Name) const
{
    return std::any_of(FThemes.begin(), FThemes.end(),
                       [&](const TGrfThemeRec& T) { return AnsiCompareText(T.Name, Name) == 0; });
}

int TObjStyleThemes::ThemeIndex(int32_t Number) const
{
    for (int i = 0; i < FThemes.size(); ++i)
        if (FThemes[i].Number == Number)
            return i;
    return -1;
}

QList<int32_t> TObjStyleThemes::ThemeNumbers() const
{
    QList<int32_t> Numbers;
    for (const TGrfThemeRec& T : FThemes)
        Numbers.append(T.Number);
    return Numbers;
}

bool TObjStyleThemes::AddTheme(int32_t Number, const QString& Name)
{
    if (!ValidNumber(Number) || ThemeExists(Number) || ThemeNameExists(Name))
        return false;
    FThemes.append(TGrfThemeRec{Number, Name});
    // Moves the new theme down from the end until its neighbour is not greater. With 0, 5, 9 in
    // the table, 7 is appended, changes places with 9 and stops at 5. The result is in order only
    // if the table was in order before.
    for (qsizetype i = FThemes.size() - 1; i > 0 && FThemes[i].Number < FThemes[i - 1].Number; --i)
        FThemes.swapItemsAt(i, i - 1);
    return true;
}

bool TObjStyleThemes::DeleteTheme(int32_t Number)
{
    const int i = ThemeIndex(Number);
    if (i < 0)
        return false;
    FThemes.removeAt(i);
    return true;
}

void TObjStyleThemes::ThemesToList(QStringList& List, uint8_t Sort) const
{
    // Sorts a copy, so the order of the table and the indexes given by ThemeIndex stay as they
    // are. The stable sort keeps names that differ only in case in table order.
    TGrfThemeRecs Themes = FThemes;
    if (Sort == 0)
        std::stable_sort(Themes.begin(), Themes.end(),
                         [](const TGrfThemeRec& A, const TGrfThemeRec& B) { return A.Number < B.Number; });
    else if (Sort == 1)
        std::stable_sort(Themes.begin(), Themes.end(), [](const TGrfThemeRec& A, const TGrfThemeRec& B) {
            return AnsiCompareText(A.Name, B.Name) < 0;
        });
    List.clear();
    for (const TGrfThemeRec& T : Themes)
        List.append(QString::number(T.Number) + u'=' + T.Name);
}

QString TObjStyleThemes::ThemesCommaText(uint8_t Sort) const
{
    QStringList List;
    ThemesToList(List, Sort);
    return ListToCommaText(List);
}

QString TObjStyleThemes::GetThemeNameDef(int32_t Number, const QString& Default) const
{
    const int i = ThemeIndex(Number);
    return i >= 0 ? FThemes[i].Name : Default;
}

// ---- NV data ----------------------------------------------------------------------------

void TObjStyleThemes::SaveNVData(IStream& Data)
{
    // The layout is a version byte, a 32-bit count, then a 16-bit number and a UTF-16 name per
    // theme. LoadNVData reads the fields in the same order, so a change here needs a new
    // DataVersion and a branch there.
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    W.I32(int32_t(FThemes.size()));
    for (const TGrfThemeRec& T : FThemes) {
        W.U16(uint16_t(T.Number));
        WriteUtf16Text(W, T.Name);
    }
}

void TObjStyleThemes::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    // Data of object version 0.0 begin directly with the count; reading a version byte there would
    // shift every later field. They are treated as version 0, whose names are ANSI, while version
    // 1 has UTF-16 names.
    const bool NoVersionByte = FVersion.Major == 0 && FVersion.Minor == 0;
    const int Version = NoVersionByte ? 0 : R.U8();
    if (Version > DataVersion)
        RaiseUnknownDataVersion(Version);
    // A number and the length of the name.
    const int32_t Count = CheckedCount(R, R.I32(), 2 + 4);
    // The count was checked with 6 bytes as the smallest entry, so 3 themes need at least 18
    // bytes. That bounds the reservation below.
    TGrfThemeRecs Themes;
    Themes.reserve(Count);
    for (int32_t i = 0; i < Count; ++i) {
        TGrfThemeRec T;
        T.Number = R.U16();
        T.Name = Version == 1 ? ReadUtf16Text(R) : ReadLongAnsi(R);
        Themes.append(T);
    }
    FThemes = Themes;
}

void TObjStyleThemes::InfoNVData(QStringList& Info)
{
    Info << QStringLiteral("Témata: ") << QStringLiteral("   Počet: ") + QString::number(FThemes.size());
    if (FThemes.isEmpty())
        return;
    Info << QStringLiteral("    č.  vrstva     jméno") << QStringLiteral("  ") + QString(103, QLatin1Char('-'));
    for (int i = 0; i < FThemes.size(); ++i)
        Info << Format(QStringLiteral("  %3d.  %5d   %s"), {i + 1, FThemes[i].Number, FThemes[i].Name});
}

void TObjStyleThemes::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    IXmlNodePtr Node = ObjNode->Write(QStringLiteral("themes"), QVariant(), QStringLiteral("témata"));
    for (const TGrfThemeRec& T : FThemes) {
        IXmlNodePtr Item =
            Node->Write(QStringLiteral("theme"), QVariant(), QStringLiteral("téma č. ") + QString::number(T.Number));
        Item->WriteInteger(QStringLiteral("number"), T.Number, QStringLiteral("číslo"));
        Item->WriteStr(QStringLiteral("name"), T.Name, QStringLiteral("název"));
    }
}

void TObjStyleThemes::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    // Without a "themes" element the table keeps its present content; an element with no "theme"
    // in it empties the table.
    const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("themes"));
    if (!Node)
        return;
    TGrfThemeRecs Themes;
    for (int i = 0; i < Node->NameCount(QStringLiteral("theme")); ++i) {
        const IXmlNodePtr Item = Node->Find(QStringLiteral("theme"), i);
        // A missing number reads as 0, which is a valid theme number.
        const qint64 Number = Item->ReadInteger(QStringLiteral("number"), 0, 0);
        if (!ValidNumber(Number))
            throw EObjectReadError(QStringLiteral("neplatné číslo tématu (") + QString::number(Number) + u')');
        Themes.append(TGrfThemeRec{int32_t(Number), Item->ReadStr(QStringLiteral("name"), 0, QString())});
    }
    FThemes = Themes;
}

void TObjLabelThemes::Clear()
{
    TObjStyleThemes::Clear();
    // The base Clear has just set kind 140; without this line a cleared label table would pass for
    // a style table.
    FIdt.Kind = Kind;
}

// Needed beside the style table's own version, or a new instance made from a label table would be
// a style table.
IMapObjectPtr TObjLabelThemes::NewInstance() const { return NewMapObject<TObjLabelThemes>(); }
