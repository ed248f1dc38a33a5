// Labels, application data, external links and identifier history of the
// graphic object base.
#include "kernel/objects/GrfObject.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/objects/GrfRoutines.h"

#include <algorithm>

namespace {

// The name part of an item "name=value"; "" when it has no "=".
QStringView ItemName(const QString& Item)
{
    const qsizetype at = Item.indexOf(u'=');
    // The result is a view into Item, not a copy, so it must not outlive the item. The first "="
    // ends the name: "a=b=c" has the name "a", and the rest, "b=c", is the value.
    return at < 0 ? QStringView() : QStringView(Item).left(at);
}

// Empty, or letters, digits, ".", "\" and "_" with neither a digit nor "."
// first.
bool IsAppDataName(const QString& Name)
{
    // Only ASCII letters count, so an accented letter fails. "x1.y" and "_a" pass, "1x" and ".x"
    // fail because of their first character. An empty name passes, as the loop never runs.
    for (qsizetype i = 0; i < Name.size(); ++i) {
        const char16_t c = Name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool digit = c >= u'0' && c <= u'9';
        const bool mark = c == u'.' || c == u'\\' || c == u'_';
        if (!(letter || digit || mark) || (i == 0 && (digit || c == u'.')))
            return false;
    }
    return true;
}

// Shows the error of a bad name; the name goes into the text literally.
bool CheckAppDataName(const char* Operation, const QString& Name)
{
    if (IsAppDataName(Name))
        return true;
    const QString text = QStringLiteral("TGrfObject.") + QLatin1String(Operation)
                         + QStringLiteral(": Název aplikační proměnné '") + Name
                         + QStringLiteral("' neodpovídá standardnímu pojmenování proměnných");
    MessageErrorFmt(QStringLiteral("%s"), {text});
    return false;
}

} // namespace

// ---- labels ------------------------------------------------------------------

TGrfLabel TGrfObject::GetLabel(int32_t Theme) const
{
    // Returns a copy, so changing the result does not change the object; PutLabel has to store it.
    // A theme without a label gives EmptyGrfLabel rather than an error, and the setters below use
    // that as the template for a new label.
    for (const TGrfLabel& l : FLabels)
        if (l.Theme == Theme)
            return l;
    return EmptyGrfLabel;
}

// Keeps two rules for FLabels: at most one label for a theme, and themes in rising order. A known
// theme is overwritten in its place. A new one goes before the first greater theme: with 1, 3, 5
// stored, theme 4 lands before 5, and theme 7 finds nothing greater and goes to the end.
void TGrfObject::PutLabel(const TGrfLabel& Label)
{
    for (TGrfLabel& l : FLabels) {
        if (l.Theme == Label.Theme) {
            l = Label;
            return;
        }
    }
    const auto at = std::find_if(FLabels.begin(), FLabels.end(),
                                 [&Label](const TGrfLabel& l) { return l.Theme > Label.Theme; });
    FLabels.insert(at, Label);
}

TMapCoordF TGrfObject::GetLabelPosition(int32_t Theme) { return GetOrigin() + GetLabel(Theme).Move; }

// A label stores its shift from the object's origin, not a position. With the origin at 100, 200,
// the position 103, 198 is stored as the move 3, -2. The label therefore follows the object when
// the origin changes.
void TGrfObject::SetLabelPosition(int32_t Theme, const TMapCoordF& Value)
{
    SetLabelMove(Theme, Value - GetOrigin());
}

// Reads the label, changes one field and puts it back; the other setters work the same way. For a
// new theme the copy comes from EmptyGrfLabel, so Theme must be set before PutLabel, or the label
// would be stored under the template's theme. Setting a field thus creates the label when it is
// missing.
void TGrfObject::SetLabelMove(int32_t Theme, const TMapCoordF& Value)
{
    TGrfLabel l = GetLabel(Theme);
    l.Theme = Theme;
    l.Move = Value;
    PutLabel(l);
}

void TGrfObject::SetLabelRotation(int32_t Theme, float Value)
{
    TGrfLabel l = GetLabel(Theme);
    l.Theme = Theme;
    l.Rotation = Value;
    PutLabel(l);
}

void TGrfObject::SetLabelText(int32_t Theme, const QString& Value)
{
    TGrfLabel l = GetLabel(Theme);
    l.Theme = Theme;
    l.Text = Value;
    PutLabel(l);
}

void TGrfObject::SetLabelShow(int32_t Theme, bool Value)
{
    TGrfLabel l = GetLabel(Theme);
    l.Theme = Theme;
    l.Show = Value;
    PutLabel(l);
}

void TGrfObject::LabelsClearTheme(int32_t Theme)
{
    FLabels.removeIf([Theme](const TGrfLabel& l) { return l.Theme == Theme; });
}

// ---- application data --------------------------------------------------------

QString TGrfObject::GetAppDataFromIndex(int Index) const
{
    // Returns the whole stored item, name included. A bad index throws here, while the link
    // methods below log it and carry on.
    if (Index < 0 || Index >= FAppData.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FAppData.at(Index);
}

QString TGrfObject::GetAppData(const QString& Name) const
{
    // A bad name shows a message and then gives the same empty result as an unknown one, so the
    // caller cannot tell them apart by the value.
    if (!CheckAppDataName("GetAppData", Name))
        return QString();
    // The first item with a matching name wins. An item without "=" has an empty name; for it
    // indexOf gives -1, so mid starts at 0 and the whole item is returned.
    for (const QString& item : FAppData)
        if (AnsiSameText(ItemName(item), Name))
            return item.mid(item.indexOf(u'=') + 1);
    return QString();
}

void TGrfObject::SetAppData(const QString& Name, const QString& Value)
{
    if (!CheckAppDataName("SetAppData", Name))
        return;
    const auto at = std::find_if(FAppData.begin(), FAppData.end(),
                                 [&Name](const QString& item) { return AnsiSameText(ItemName(item), Name); });
    // An empty value means removal: the item is erased, or nothing happens when there is none.
    // This method therefore never stores a name with an empty value.
    if (Value.isEmpty()) {
        if (at != FAppData.end())
            FAppData.erase(at);
        return;
    }
    // The whole item is replaced, so the name takes the spelling of the latest call, while its
    // place in the list stays. "=" inside the value does no harm to reading, since the name ends
    // at the first one.
    const QString item = Name + u'=' + Value;
    if (at != FAppData.end())
        *at = item;
    else
        FAppData.append(item);
}

// ---- external links ----------------------------------------------------------

void TGrfObject::SetTableExtDbCount(int Value)
{
    if (Value < 0)
        throw ERangeError(QStringLiteral("Range check error"));
    // Shrinking drops the links at the end; growing adds empty ones. The count has to be set
    // before SetTableExtDbLink, which does not extend the table.
    FTableExtDb.resize(Value);
}

QString TGrfObject::GetTableExtDbLink(int TableInd) const
{
    if (TableInd < 0 || TableInd >= FTableExtDb.size()) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Index out of bounds in GetTableExtDbLink (%d)"),
                        {ClassName(), TableInd});
        return QString();
    }
    return FTableExtDb.at(TableInd);
}

void TGrfObject::SetTableExtDbLink(int TableInd, const QString& Value)
{
    if (TableInd < 0 || TableInd >= FTableExtDb.size()) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Index out of bounds in SetTableExtDbLink (%d)"),
                        {ClassName(), TableInd});
        return;
    }
    FTableExtDb[TableInd] = Value;
}

// ---- identifier history ------------------------------------------------------

TGrfIdt TGrfObject::GetLastIdt() const { return FIdtHistory.isEmpty() ? TGrfIdt() : FIdtHistory.last(); }

void TGrfObject::AddIdtHistory(const TGrfIdt& Idt)
{
    // An identifier already known is neither repeated nor moved to the end. After adding A, B and
    // A again the history is A, B, and GetLastIdt returns B.
    for (const TGrfIdt& known : FIdtHistory)
        if (SameGrfIdt(known, Idt))
            return;
    FIdtHistory.append(Idt);
}

void TGrfObject::AddIdtHistory(const TGrfIdts& Idts)
{
    // Goes through the single version, so duplicates within Idts are dropped too and the order of
    // first occurrence is kept.
    for (const TGrfIdt& idt : Idts)
        AddIdtHistory(idt);
}
