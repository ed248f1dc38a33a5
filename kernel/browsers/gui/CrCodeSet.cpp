/*
 * Shows the items of one or several code books as a tree of check boxes and keeps the codes the
 * user ticks. Three lists run in parallel by position: the code-book names, their parent codes and
 * their chosen codes; a change of the names resizes the other two. The setters for names, parent
 * codes and sets store their value and end in RebuildTree, which reads the code books again
 * through the thread's manager and draws the ticks from the chosen codes. In the other direction a
 * tick reaches DoChecked, which changes the chosen codes without a rebuild. The getters read the
 * chosen codes, not the check boxes.
 */
#include "kernel/browsers/gui/CrCodeSet.h"

#include "kernel/base/Log.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookTypes.h"

#include <QPainter>

namespace {

// Only codes 0 to 62 have a bit in a code set.
constexpr int64_t MaxSetCode = 62;

const QColor InvalidColor(Qt::red);

TInt64DynArray ToDynArray(const std::vector<int64_t>& Codes)
{
    TInt64DynArray result;
    result.reserve(qsizetype(Codes.size()));
    for (int64_t code : Codes)
        result.append(code);
    return result;
}

// Puts Option in or out of Options; false when it already was.
template <class S, class E>
bool Switch(S& Options, E Option, bool On)
{
    // The result tells the callers whether Options changed, so they write the options back to the
    // tree only when there is something new.
    if (Options.Contains(Option) == On)
        return false;
    if (On)
        Options.Include(Option);
    else
        Options.Exclude(Option);
    return true;
}

// A box held down while checked counts too; every other state, such as mixed, reads as unchecked.
bool IsChecked(TCheckState State) { return State == csCheckedNormal || State == csCheckedPressed; }

} // namespace

// ---------------------------------------------------------------- TCodeSetStringList

void TCodeSetStringList::SetStrings(int Index, const QString& Value)
{
    // An index outside the list is ignored without a rebuild; a further name has to come through
    // Add.
    if (Index < 0 || Index >= FItems.size())
        return;
    FItems[Index] = Value;
    Changed();
}

void TCodeSetStringList::Add(const QString& Value)
{
    FItems.append(Value);
    Changed();
}

void TCodeSetStringList::Clear()
{
    // Changed then shrinks the parent codes and chosen codes to nothing, so a name added later
    // starts with neither.
    FItems.clear();
    Changed();
}

void TCodeSetStringList::Assign(const QStringList& Value)
{
    FItems = Value;
    Changed();
}

int TCodeSetStringList::IndexOf(const QString& Name) const
{
    // If a name is listed twice, the first position wins.
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TCodeSetStringList::Changed()
{
    if (FCodeSet)
        FCodeSet->NamesChanged();
}

// ---------------------------------------------------------------- TcrCodeSet

TcrCodeSet::TcrCodeSet(QWidget* Parent)
    : TcrCustomTreeView(Parent), FCodeBookNames(std::make_unique<TCodeSetStringList>(this))
{
    TreeOptions().SetMiscOptions(TreeOptions().MiscOptions() + toCheckSupport);
    // The text of a group changes with its state: collapsed, it lists what is
    // checked below it.
    auto repaint = [this](const QModelIndex& Index) { Q_EMIT TreeModel()->dataChanged(Index, Index); };
    connect(this, &QTreeView::expanded, this, repaint);
    connect(this, &QTreeView::collapsed, this, repaint);
    // No names are set yet, so this first build gives either an empty tree or the node about the
    // missing manager.
    Loaded();
}

TcrCodeSet::~TcrCodeSet() = default;

void TcrCodeSet::NamesChanged()
{
    // Entries belong to positions, not to names. Going from three names to two drops the third
    // entry, while replacing the name at position 0 keeps the parent code and chosen codes stored
    // there.
    const int n = FCodeBookNames->Count();
    FParentCodeArray.resize(n);
    FCodeSetArray.resize(n);
    RebuildTree();
}

void TcrCodeSet::SetMiscOption(TVTMiscOption Option, bool On)
{
    TVTMiscOptions o = TreeOptions().MiscOptions();
    if (Switch(o, Option, On))
        TreeOptions().SetMiscOptions(o);
}

void TcrCodeSet::SetPaintOption(TVTPaintOption Option, bool On)
{
    TVTPaintOptions o = TreeOptions().PaintOptions();
    if (Switch(o, Option, On))
        TreeOptions().SetPaintOptions(o);
}

void TcrCodeSet::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    // The flag is kept beside the tree option because RebuildTree switches the option off while it
    // adds nodes and restores it from the flag.
    FReadOnly = Value;
    SetMiscOption(toReadOnly, Value);
}

QString TcrCodeSet::CodeBookName() const { return FCodeBookNames->Strings(0); }

void TcrCodeSet::SetCodeBookName(const QString& Value)
{
    // An unchanged name skips the list update, but the rebuild at the end still runs, so setting
    // the same name again rereads the code book.
    if (FCodeBookNames->Count() == 0 || FCodeBookNames->Strings(0) != Value) {
        if (Value.isEmpty())
            FCodeBookNames->Clear();
        else if (FCodeBookNames->Count() > 0)
            FCodeBookNames->SetStrings(0, Value);
        else
            FCodeBookNames->Add(Value);
    }
    RebuildTree();
}

void TcrCodeSet::SetCodeBookNames(const QStringList& Value)
{
    FCodeBookNames->Assign(Value);
    RebuildTree();
}

int64_t TcrCodeSet::ParentCodes(const QString& Name) const
{
    const int i = FCodeBookNames->IndexOf(Name);
    return i >= 0 && i < FParentCodeArray.size() ? FParentCodeArray[i] : 0;
}

void TcrCodeSet::SetParentCodes(const QString& Name, int64_t Value)
{
    const int i = FCodeBookNames->IndexOf(Name);
    if (i < 0)
        return;
    if (i >= FParentCodeArray.size())
        FParentCodeArray.resize(i + 1);
    FParentCodeArray[i] = Value;
    RebuildTree();
}

int64_t TcrCodeSet::ParentCode() const
{
    return FCodeBookNames->Count() > 0 && !FParentCodeArray.isEmpty() ? FParentCodeArray[0] : 0;
}

void TcrCodeSet::SetParentCode(int64_t Value)
{
    if (FCodeBookNames->Count() > 0)
        SetParentCodes(FCodeBookNames->Strings(0), Value);
}

TInt64DynArray TcrCodeSet::ChosenCodes(const QString& Name) const
{
    const int i = FCodeBookNames->IndexOf(Name);
    return i >= 0 && i < FCodeSetArray.size() ? FCodeSetArray[i] : TInt64DynArray();
}

int64_t TcrCodeSet::CodeSets(const QString& Name) const
{
    const int i = FCodeBookNames->IndexOf(Name);
    if (i < 0 || i >= FCodeSetArray.size())
        return 0;
    // Codes 1 and 5 give 2 + 32 = 34. Code 62 is the last whose bit leaves the result
    // non-negative, as the next one would be the sign bit.
    int64_t result = 0;
    bool outside = false;
    for (qint64 code : FCodeSetArray[i]) {
        if (code >= 0 && code <= MaxSetCode)
            result |= int64_t(1) << code;
        else
            outside = true;
    }
    // One line per read, however many codes have no bit.
    if (outside)
        WriteLogLine(mtErr, QStringLiteral("TcrCodeSet.CodeSets: Code mimo rozsah CodeSet (%1)").arg(Name));
    return result;
}

void TcrCodeSet::SetCodeSets(const QString& Name, int64_t Value)
{
    const int i = FCodeBookNames->IndexOf(Name);
    if (i < 0)
        return;
    if (i >= FCodeSetArray.size())
        FCodeSetArray.resize(i + 1);
    // Without a manager the bits cannot be turned into codes; the list is then emptied and does
    // not keep the previous choice.
    IReadCodeBookMgr* mgr = CodeBookThreadMgr.get();
    // Only the code book knows which codes the bits name.
    FCodeSetArray[i] = mgr ? ToDynArray(mgr->GetCodesOfSet(Name, Value)) : TInt64DynArray();
    RebuildTree();
}

int64_t TcrCodeSet::CodeSet() const
{
    return FCodeBookNames->Count() > 0 ? CodeSets(FCodeBookNames->Strings(0)) : 0;
}

void TcrCodeSet::SetCodeSet(int64_t Value)
{
    if (FCodeBookNames->Count() > 0)
        SetCodeSets(FCodeBookNames->Strings(0), Value);
}

QString TcrCodeSet::CodeTextSet() const
{
    if (FCodeBookNames->Count() == 0 || FCodeSetArray.isEmpty())
        return QString();
    return CodeSetToStr(FCodeSetArray[0]);
}

void TcrCodeSet::SetCodeTextSet(const QString& Value)
{
    if (FCodeBookNames->Count() > 0) {
        if (FCodeSetArray.isEmpty())
            FCodeSetArray.resize(1);
        // As in SetCodeSets, a missing manager leaves the first code book with no chosen codes.
        IReadCodeBookMgr* mgr = CodeBookThreadMgr.get();
        FCodeSetArray[0] =
            mgr ? ToDynArray(mgr->GetCodesOfTextSet(FCodeBookNames->Strings(0), Value)) : TInt64DynArray();
    }
    RebuildTree();
}

void TcrCodeSet::Loaded() { RebuildTree(); }

void TcrCodeSet::Update() { RebuildTree(); }

PVirtualNode TcrCodeSet::AddNode(PVirtualNode Parent, TCodeSetNodeData Data)
{
    // AddChildren takes one data item per new node, so a list of one gives exactly one node back.
    std::vector<std::any> data;
    data.emplace_back(std::move(Data));
    return AddChildren(Parent, std::move(data)).front();
}

bool TcrCodeSet::AddItems(PVirtualNode ParentNode, const QString& Name, int64_t ParentCode, TInt64DynArray& Path)
{
    // The manager is used without a test because RebuildTree, which starts the recursion, has
    // already made sure there is one.
    IReadCodeBookMgr* mgr = CodeBookThreadMgr.get();
    const TInt64DynArray chosen = ChosenCodes(Name);
    const QString caption = mgr->GetCodeBookCaption(Name);
    const int n = mgr->GetCount(Name, ParentCode);
    for (int i = 0; i < n; ++i) {
        const int64_t code = mgr->GetCodeAtPos(Name, ParentCode, i);
        PVirtualNode node = AddNode(ParentNode, {Name, code, mgr->GetTextAtPos(Name, ParentCode, i), caption, true});
        node->CheckType = ctTriStateCheckBox;
        // Set without DoChecked: building the tree chooses nothing.
        node->CheckState = ArrayContainsInt64(chosen, code) ? csCheckedNormal : csUncheckedNormal;
        // An inactive item stays visible with its tick but is disabled.
        node->Disabled = !mgr->GetActive(Name, code);
        // A flat list of root items leaves toShowRoot off; the first item found below a parent
        // code turns it on for the whole tree.
        if (ParentCode != 0)
            SetPaintOption(toShowRoot, true);
        // Path holds only the codes above the current node, since each is removed after its
        // branch. If 1 has the child 2 and 2 has the child 1, the inner 1 is still added but not
        // entered, and the recursion ends. Code 0 is not entered because as a parent code it means
        // the root items.
        if (code != 0 && !Path.contains(code)) {
            Path.append(code);
            AddItems(node, Name, code, Path);
            Path.removeLast();
        }
    }
    return n > 0;
}

void TcrCodeSet::RebuildTree()
{
    BeginUpdate();
    SetMiscOption(toReadOnly, false);
    Clear();
    IReadCodeBookMgr* mgr = CodeBookThreadMgr.get();
    // This branch leaves the chosen codes as they are, so they show as ticks again at the next
    // rebuild that finds a manager.
    if (!mgr) {
        AddNode(nullptr, {QString(), 0, QStringLiteral("chybí propojení na databázi"),
                          QStringLiteral("Chyba: není zadáno propojení s databází číselníku - obraťte se na "
                                         "programátora!"),
                          false});
    } else {
        SetPaintOption(toShowRoot, false);
        // The loop indexes this list by the position of the name, so it must be at least as long
        // as the list of names.
        FCodeSetArray.resize(FCodeBookNames->Count());
        for (int i = 0; i < FCodeBookNames->Count(); ++i) {
            const QString name = FCodeBookNames->Strings(i);
            const int64_t parent = i < FParentCodeArray.size() ? FParentCodeArray[i] : 0;
            const QString caption = mgr->GetCodeBookCaption(name);
            const QString shortCaption = mgr->GetCodeBookShortCaption(name);
            TInt64DynArray path;
            bool added;
            if (caption != shortCaption) {
                // A caption with a folder path: the code book gets a node of its own.
                PVirtualNode book = AddNode(nullptr, {name, 0, shortCaption, caption, true});
                book->CheckType = ctTriStateCheckBox;
                added = AddItems(book, name, parent, path);
                SetPaintOption(toShowRoot, true);
            } else
                added = AddItems(nullptr, name, parent, path);
            if (added) {
                SetMiscOption(toCheckSupport, true);
                continue;
            }
            // Nothing was added: a code book with a registered caption is reported as empty, one
            // without as undefined.
            const QString registered = mgr->GetCodeBookRegisterCaption(name);
            if (!registered.isEmpty())
                AddNode(nullptr, {name, 0, QStringLiteral("číselník nenaplněn!"),
                                  QStringLiteral("Číselník \"") + registered +
                                      QStringLiteral("\" neobsahuje ani jedinou položku!"),
                                  false});
            else
                AddNode(nullptr, {name, 0, QStringLiteral("číselník nedefinován!"),
                                  QStringLiteral("Chyba: číselník \"") + name +
                                      QStringLiteral("\" není nadefinován - obraťte se na programátora!"),
                                  false});
            // With no items there is nothing to choose, so codes set earlier for this code book
            // are dropped and CodeSets reads 0 for it.
            FCodeSetArray[i].clear();
            SetMiscOption(toCheckSupport, false);
        }
    }
    if (FReadOnly)
        SetMiscOption(toReadOnly, true);
    EndUpdate();
}

void TcrCodeSet::DoChecked(PVirtualNode Node)
{
    // A group only passes its state on to its items; its own box chooses nothing.
    if (!Node || !Node->Children.empty())
        return;
    const TCodeSetNodeData* data = NodeData(Node);
    const int i = data ? FCodeBookNames->IndexOf(data->CodeBookName) : -1;
    if (i >= 0) {
        if (i >= FCodeSetArray.size())
            FCodeSetArray.resize(i + 1);
        // Adding is unique, so a code that is shown in two branches is still stored once.
        if (IsChecked(CheckState(Node)))
            ArrayAddUniqueInt64(FCodeSetArray[i], data->Code);
        else
            ArrayRemoveInt64(FCodeSetArray[i], data->Code);
    }
    TcrCustomTreeView::DoChecked(Node);
}

QString TcrCodeSet::DoGetText(PVirtualNode Node, int, TVSTTextType)
{
    const TCodeSetNodeData* data = NodeData(Node);
    if (!data)
        return QString();
    // An expanded group shows its items itself, so only a collapsed one lists the ticked ones:
    // Colours with Red and Blue ticked reads Colours (Red, Blue). The repaint hooks set in the
    // constructor refresh the text when a group opens or closes.
    if (Node->Children.empty() || Expanded(Node))
        return data->Text;
    QStringList checked;
    for (const auto& child : Node->Children)
        ForSubtree(child.get(), [&](PVirtualNode N) {
            if (IsChecked(N->CheckState))
                if (const TCodeSetNodeData* d = NodeData(N))
                    checked << d->Text;
        });
    if (checked.isEmpty())
        return data->Text;
    return data->Text + QStringLiteral(" (") + checked.join(QStringLiteral(", ")) + u')';
}

void TcrCodeSet::DoPaintText(PVirtualNode Node, QPainter& Canvas, int Column, TVSTTextType TextType)
{
    // The message nodes of RebuildTree carry Valid = false and get the red pen; items and
    // code-book nodes keep the normal colour.
    if (const TCodeSetNodeData* data = NodeData(Node); data && !data->Valid)
        Canvas.setPen(InvalidColor);
    TcrCustomTreeView::DoPaintText(Node, Canvas, Column, TextType);
}

QString TcrCodeSet::DoGetNodeHint(PVirtualNode Node, int)
{
    const TCodeSetNodeData* data = NodeData(Node);
    return data ? data->Hint : QString();
}
