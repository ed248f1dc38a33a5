/*
 * Keeps a tree of map levels with their draw and identification checks per window, and turns it
 * into comma-separated name lists. A level is addressed by its tag, the path of names from the
 * root, and the stored orders refer to sub-levels by these tags. GetOrder reconciles a stored
 * order with the sub-levels that exist, and the name lists follow its result. Loading and saving
 * recurse through the same tree, one configuration section per level.
 */
#include "kernel/layers/wms/WmsLevel.h"

#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/wms/WmsTypes.h"

namespace {

using namespace layercfg;


QString orderKey(int Window)
{
    return QStringLiteral("Order") + QString::number(Window);
}

} // namespace

TWmsLevelPtr TWmsLevel::Create()
{
    return TWmsLevelPtr(new TWmsLevel());
}

TWmsLevelPtr TWmsLevel::AddLevel()
{
    TWmsLevelPtr child(new TWmsLevel());
    // The parent owns the child and the child refers back weakly, so no ownership cycle arises.
    // The parent must itself be held by a shared pointer, as Create arranges; otherwise this link
    // stays empty and the child's tag lacks the path above it.
    child->FParent = weak_from_this();
    FLevels.push_back(child);
    return child;
}

// Built on each call from the current names: "B" under the root "A" gives "A\B". Renaming a level
// therefore changes the tags of its whole subtree, and orders stored with the old tags no longer
// match.
QString TWmsLevel::Tag() const
{
    if (const TWmsLevelPtr parent = FParent.lock())
        return parent->Tag() + QLatin1Char('\\') + FName;
    return FName;
}

bool TWmsLevel::GetDraw(TWinID WinID) const
{
    return WmsFlag(FDraw, WinID);
}

void TWmsLevel::SetDraw(TWinID WinID, bool Value)
{
    WmsSetFlag(FDraw, WinID, Value);
}

bool TWmsLevel::GetIdent(TWinID WinID) const
{
    return WmsFlag(FIdent, WinID);
}

void TWmsLevel::SetIdent(TWinID WinID, bool Value)
{
    WmsSetFlag(FIdent, WinID, Value);
}

// Returns tags of existing sub-levels without repeats. With sub-levels A\B and A\C and the stored
// order A\C, A\X, A\C, the result is A\C, A\B. An unknown window gets the sub-levels in their own
// sequence.
QStringList TWmsLevel::GetOrder(TWinID WinID) const
{
    QStringList result;
    const int w = WmsWindowIndex(WinID);
    if (w >= 0)
        for (const QString& tag : FOrder[size_t(w)])
            if (GetChildLevelIndex(tag) >= 0 && !result.contains(tag))
                result << tag;
    // A sub-level the stored order does not name (new in the capabilities)
    // comes after those it names.
    for (const TWmsLevelPtr& level : FLevels) {
        const QString tag = level->Tag();
        if (!result.contains(tag))
            result << tag;
    }
    return result;
}

// Tags are stored unchecked, since GetOrder filters them on reading. An unknown window is ignored.
void TWmsLevel::SetOrder(TWinID WinID, const QStringList& Tags)
{
    const int w = WmsWindowIndex(WinID);
    if (w >= 0)
        FOrder[size_t(w)] = Tags;
}

TWmsLevelPtr TWmsLevel::GetChildLevel(int Index) const
{
    return Index >= 0 && Index < ChildCount() ? FLevels[size_t(Index)] : nullptr;
}

// Looks at direct sub-levels, not deeper ones, and expects the full tag; -1 when none matches.
int TWmsLevel::GetChildLevelIndex(const QString& Tag) const
{
    for (size_t i = 0; i < FLevels.size(); ++i)
        if (FLevels[i]->Tag() == Tag)
            return int(i);
    return -1;
}

// Depth-first search that starts with this level itself; the tag is the full path from the root.
TWmsLevelPtr TWmsLevel::FindByTag(const QString& Tag)
{
    if (this->Tag() == Tag)
        return shared_from_this();
    for (const TWmsLevelPtr& level : FLevels)
        if (TWmsLevelPtr found = level->FindByTag(Tag))
            return found;
    return nullptr;
}

void TWmsLevel::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FName = Cfg->ReadString(Section, QStringLiteral("Name"), QString());
    FCaption = Cfg->ReadString(Section, QStringLiteral("Caption"), QString());
    FDescription = Cfg->ReadString(Section, QStringLiteral("Description"), QString());
    FGroup = Cfg->ReadBoolean(Section, QStringLiteral("Group"), true);
    FIdentifiable = Cfg->ReadBoolean(Section, QStringLiteral("Identifiable"), false);
    FDraw = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Draw"), true);
    FIdent = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Ident"), true);
    for (int w = 0; w < WinIDCount; ++w)
        FOrder[size_t(w)] = Cfg->ReadstringArray(Section, orderKey(w), {});
    const int count = Cfg->ReadInteger(Section, QStringLiteral("Count"), 0);
    // Dropping the earlier sub-levels first keeps a repeated load from appending duplicates.
    FLevels.clear();
    for (int i = 0; i < count; ++i)
        AddLevel()->LoadConfiguration(Cfg, sub(Section, QString::number(i)));
}

void TWmsLevel::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) const
{
    Cfg->WriteString(Section, QStringLiteral("Name"), FName);
    Cfg->WriteString(Section, QStringLiteral("Caption"), FCaption);
    Cfg->WriteString(Section, QStringLiteral("Description"), FDescription);
    Cfg->WriteBoolean(Section, QStringLiteral("Group"), FGroup);
    Cfg->WriteBoolean(Section, QStringLiteral("Identifiable"), FIdentifiable);
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Draw"), FDraw);
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Ident"), FIdent);
    // A level without sub-levels writes neither orders nor a count; the loader's defaults for
    // missing entries, empty orders and 0, match that.
    if (FLevels.empty())
        return;
    for (int w = 0; w < WinIDCount; ++w)
        Cfg->WritestringArray(Section, orderKey(w), FOrder[size_t(w)]);
    Cfg->WriteInteger(Section, QStringLiteral("Count"), ChildCount());
    for (int i = 0; i < ChildCount(); ++i)
        FLevels[size_t(i)]->SaveConfiguration(Cfg, sub(Section, QString::number(i)));
}

std::vector<TWmsLevelPtr> TWmsLevel::ordered(TWinID WinID) const
{
    std::vector<TWmsLevelPtr> result;
    // The index cannot be -1 here, because GetOrder returns tags of existing sub-levels only.
    for (const QString& tag : GetOrder(WinID))
        result.push_back(FLevels[size_t(GetChildLevelIndex(tag))]);
    return result;
}

bool TWmsLevel::HasAnyIdentifiable() const
{
    if (FIdentifiable)
        return true;
    for (const TWmsLevelPtr& level : FLevels)
        if (level->HasAnyIdentifiable())
            return true;
    return false;
}

// An unchecked level cuts off its whole subtree, whatever is checked below. The last line must
// stay in step with the fallback in DrawNames.
bool TWmsLevel::HasAnyDraw(TWinID WinID, bool DrawNodeLevel) const
{
    if (!GetDraw(WinID))
        return false;
    if (FLevels.empty())
        return true;
    for (const TWmsLevelPtr& level : FLevels)
        if (level->HasAnyDraw(WinID, DrawNodeLevel))
            return true;
    return DrawNodeLevel && !FGroup;
}

// For N with sub-levels a and b ordered b, a, the result is "b,a" when all are checked. With a and
// b unchecked it is "N" if DrawNodeLevel is set and N is no group, otherwise empty.
QString TWmsLevel::DrawNames(TWinID WinID, bool DrawNodeLevel) const
{
    if (!GetDraw(WinID))
        return {};
    if (FLevels.empty())
        return FName;
    QStringList names;
    for (const TWmsLevelPtr& level : ordered(WinID)) {
        const QString n = level->DrawNames(WinID, DrawNodeLevel);
        // Skipping empty results keeps stray commas out of the list.
        if (!n.isEmpty())
            names << n;
    }
    if (names.isEmpty() && DrawNodeLevel && !FGroup)
        return FName;
    return names.join(QLatin1Char(','));
}

// Unlike drawing, the levels without sub-levels decide alone: the check and the identifiable flag
// of a level above them are not consulted.
bool TWmsLevel::HasAnyIdent(TWinID WinID) const
{
    if (FLevels.empty())
        return FIdentifiable && GetIdent(WinID);
    for (const TWmsLevelPtr& level : FLevels)
        if (level->HasAnyIdent(WinID))
            return true;
    return false;
}

QString TWmsLevel::IdentNames(TWinID WinID) const
{
    if (FLevels.empty())
        return FIdentifiable && GetIdent(WinID) ? FName : QString();
    QStringList names;
    for (const TWmsLevelPtr& level : ordered(WinID)) {
        const QString n = level->IdentNames(WinID);
        if (!n.isEmpty())
            names << n;
    }
    return names.join(QLatin1Char(','));
}
