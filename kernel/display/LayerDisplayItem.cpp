/*
 * Builds and runs a tree of switch items whose real settings live with their owners and are
 * reached through closures. UpdateData pulls the values of one window down the tree into cached
 * flags, and UpdateGrayed then derives the greyed flags from those, so it has to come second. A
 * click goes the other way: it writes through the save closures and then reloads, because the
 * cached flags do not follow a write by themselves. Copying, snapshots and the XML form also go
 * through the closures rather than the cache. The text form of orders and the printing of a bitmap
 * on one page stand beside the tree as free functions.
 */
#include "kernel/display/LayerDisplayItem.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Variants.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/PrintFile.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <atomic>

namespace {

const QString ClassName = QStringLiteral("TldItem");
// Raised in the constructor and lowered in the destructor, so it returns to its earlier value once
// a tree has been freed.
std::atomic<int> LiveItems{0};

// The position of Tag in Order; -1 when it is not there or when a comparison
// with an element of another kind cannot be made (the search ends there).
int OrderPosition(const TWdaOrder& Order, const QVariant& Tag)
{
    // With duplicates in Order the first one counts.
    for (int i = 0; i < Order.size(); ++i) {
        try {
            if (VarCompareValue(Order.at(i), Tag) == 0)
                return i;
        } catch (const EVariantError&) {
            return -1;
        }
    }
    return -1;
}

} // namespace

// The identifier is computed once, from the names and tags at the time of creation; a later SetTag
// leaves it as it was. The root returns early and keeps identifier 0, which other methods take as
// the sign of the root. Shared ownership does not exist yet while the constructor runs, so self()
// cannot be used in here.
TldItem::TldItem(Private, const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, bool Root)
    : FName(Name), FTag(Tag), FParent(Parent)
{
    ++LiveItems;
    if (Root)
        return;
    // The path reads from the root down, each level "/" + name + "-" + tag.
    QString path = QLatin1Char('/') + Name + QLatin1Char('-') + VarToStr(Tag);
    // Ancestors are put in front one by one. An item Layer with tag GRF starts as "/Layer-GRF",
    // and the root with its empty tag then makes it "/Root-/Layer-GRF".
    for (IldItemPtr item = Parent; item; item = item->Parent())
        path = QLatin1Char('/') + item->Name() + QLatin1Char('-') + VarToStr(item->Tag()) + path;
    FIID = PathIID(path);
    FTextColor = 0xFF000000u;
    FStaticTextColor = 0xFF0000FFu;
}

TldItem::~TldItem()
{
    --LiveItems;
}

IldItemPtr TldItem::CreateRoot()
{
    return std::make_shared<TldItem>(Private{}, nullptr, QStringLiteral("Root"), QVariant(), true);
}

// The hash runs over the encoded bytes of the path, so a caller must spell names, tags and
// separators exactly as the constructor does to get the same number.
uint32_t TldItem::PathIID(const QString& Path)
{
    return ElfHash(AnsiEncode(Path));
}

int TldItem::LiveCount()
{
    return LiveItems.load();
}

void TldItem::SaveToXmlById(uint32_t Id, TWinID SourceId, const IXmlNodePtr& Xml)
{
    if (!Map)
        return;
    const ILayerMgrPtr layers = Map->GetLayers();
    if (!layers)
        return;
    // For Id 0 the search is passed over and the item from the layer manager itself is written.
    IldItemPtr item = layers->GetDisplaySettings();
    if (item && Id != 0)
        item = item->Find(Id);
    if (item)
        item->SaveToXml(SourceId, Xml);
}

IldItemPtr TldItem::Items(int Index) const
{
    // The limit is the count and not the size of the vector, which may hold null spare slots
    // behind the last child.
    if (Index < 0 || Index >= FChildItemsCount)
        throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {Index}));
    return FChildItems[Index];
}

IldItemPtr TldItem::GetRootItem()
{
    IldItemPtr item = self();
    while (IldItemPtr parent = item->Parent())
        item = parent;
    return item;
}

void TldItem::logMissing(const char* Text) const
{
    WriteLogLineFmt(mtErr, QStringLiteral("%s: %s (%s)"), {ClassName, QString::fromLatin1(Text), FName});
}

void TldItem::Clear()
{
    // The vector and the count must be reset together. A child still held elsewhere lives on, but
    // has no place in this tree's walks any more.
    FChildItems.clear();
    FChildItemsCount = 0;
}

IldItemPtr TldItem::AddItem(const QString& aName, const QVariant& aTag)
{
    auto item = std::make_shared<TldItem>(Private{}, self(), aName, aTag, false);
    // The vector is grown by hand: 8 slots for the first child, 16 when the ninth arrives, then
    // doubling. Slots from FChildItemsCount onwards are null, so each loop over the children must
    // stop at the count.
    if (FChildItemsCount == static_cast<int>(FChildItems.size()))
        FChildItems.resize(std::max<size_t>(8, FChildItems.size() * 2));
    item->FParentIndex = FChildItemsCount;
    FChildItems[FChildItemsCount++] = item;
    return item;
}

IldItemPtr TldItem::Find(const QString& Name, const QVariant& Tag)
{
    for (int i = 0; i < FChildItemsCount; ++i) {
        const IldItemPtr& item = FChildItems[i];
        if (SameText(item->Name(), Name) && VarSameValue(item->Tag(), Tag))
            return item;
    }
    return nullptr;
}

// The item tests itself before its children, so among equal identifiers the one nearest the start
// of the walk wins.
IldItemPtr TldItem::Find(uint32_t aIID)
{
    if (FIID == aIID)
        return self();
    for (int i = 0; i < FChildItemsCount; ++i)
        if (IldItemPtr found = FChildItems[i]->Find(aIID))
            return found;
    return nullptr;
}

// Only the filled part of FChildItems is sorted, since the null spare slots behind it must not
// reach OnCompare. OnCompare has to be a consistent ordering, as the standard sort requires.
void TldItem::Sort(const TWdaCompare& OnCompare, bool SubTree)
{
    // Stable, so that equal items do not swap places from one rebuild to the next.
    std::stable_sort(FChildItems.begin(), FChildItems.begin() + FChildItemsCount,
                     [&](const IldItemPtr& a, const IldItemPtr& b) { return OnCompare(a, b) < 0; });
    // The stored indexes still describe the old places after the sort and have to be rewritten.
    for (int i = 0; i < FChildItemsCount; ++i)
        FChildItems[i]->SetParentIndex(i);
    if (SubTree)
        for (int i = 0; i < FChildItemsCount; ++i)
            FChildItems[i]->Sort(OnCompare, true);
}

// Children A, B, C with the order B, A get the positions 1, 0 and -1 and end up as C, B, A.
// Grandchildren are left alone, because the order holds tags of this level only.
void TldItem::SortByOrder(const TWdaOrder& Order)
{
    Sort(
        [&Order](const IldItemPtr& a, const IldItemPtr& b) {
            const int pa = OrderPosition(Order, a->Tag()), pb = OrderPosition(Order, b->Tag());
            return pa < pb ? -1 : (pa > pb ? 1 : 0);
        },
        false);
}

// A hidden switch counts as checked so that it does not disable the children, whose enabled state
// is derived from it. Without a load closure a visible switch keeps its former value and the lack
// is logged.
void TldItem::loadSwitch(TWdaActionType ActionType, bool Visible, bool& Checked)
{
    if (!Visible)
        Checked = true;
    else if (FOnLoadValue)
        Checked = FOnLoadValue(ActionType, self(), FWinId);
    else
        logMissing("UpdateData - OnLoadValue is null");
}

void TldItem::UpdateData(TWinID WinId, bool aDrawEnabled, bool aIdentEnabled, bool aActiveEnabled)
{
    // Must be set before the switches are loaded, because loadSwitch asks the owner about FWinId.
    // Clicks and snapshots later use the same window.
    FWinId = WinId;
    loadSwitch(atDraw, FDrawVisible, FDrawChecked);
    FDrawEnabled = aDrawEnabled;
    loadSwitch(atIdent, FIdentVisible, FIdentChecked);
    FIdentEnabled = aIdentEnabled;
    loadSwitch(atActive, FActiveVisible, FActiveChecked);
    FActiveEnabled = aActiveEnabled;
    if (FOnLoadOrder) {
        TWdaOrder order = FOnLoadOrder(self(), WinId);
        for (int i = 0; i < FChildItemsCount; ++i) {
            const QVariant tag = FChildItems[i]->Tag();
            // When a child's tag is missing, the order is fetched again and the remaining children
            // are checked against the new one. A tag that is still missing is no obstacle to the
            // sort; it goes to the front.
            if (OrderPosition(order, tag) < 0) {
                WriteLogLineFmt(mtErr, QStringLiteral("%s: UpdateData - Order %s not found error (%s)"),
                                {ClassName, VarToStr(tag), FName});
                order = FOnLoadOrder(self(), WinId);
            }
        }
        SortByOrder(order);
    }
    // A child is enabled only if this item is both checked and enabled, so one switch turned off
    // disables everything below it, however deep.
    for (int i = 0; i < FChildItemsCount; ++i)
        FChildItems[i]->UpdateData(WinId, FDrawChecked && FDrawEnabled, FIdentChecked && FIdentEnabled,
                                   FActiveChecked && FActiveEnabled);
}

// Reads the checked flags left by UpdateData. The enabled flags play no part, and a hidden switch
// does not grey its own item.
void TldItem::UpdateGrayed()
{
    FDrawGrayed = FDrawVisible && !FDrawChecked;
    FIdentGrayed = FIdentVisible && !FIdentChecked;
    for (int i = 0; i < FChildItemsCount; ++i) {
        const IldItemPtr& child = FChildItems[i];
        // Called for every child, even when this item is already grey, since each child needs its
        // own flags brought up to date.
        child->UpdateGrayed();
        FDrawGrayed = FDrawGrayed || child->DrawGrayed();
        FIdentGrayed = FIdentGrayed || child->IdentGrayed();
    }
}

// Without ApplyToAllWnd the click concerns the window of the last UpdateData, or window 0 if there
// was none.
QList<TWinID> TldItem::clickWindows(bool ApplyToAllWnd) const
{
    if (ApplyToAllWnd)
        return {0, 1, 2, 3};
    return {FWinId};
}

// Writes to the owners only; the checked flags read here still show the state before the click.
// Turning identification on for an item that is not drawn therefore stores two values, atIdent
// true and then atDraw true. An item without a save closure is passed over, but its children are
// still visited.
void TldItem::saveClick(TWdaActionType ActionType, bool NewValue, const QList<TWinID>& Windows, bool Recursive)
{
    if (FOnSaveValue) {
        const IldItemPtr item = self();
        for (TWinID w : Windows) {
            FOnSaveValue(ActionType, item, w, NewValue);
            // An item that is no longer drawn is no longer identified, and one
            // that is identified is drawn.
            if (ActionType == atDraw && !NewValue && FIdentVisible && FIdentChecked)
                FOnSaveValue(atIdent, item, w, false);
            else if (ActionType == atIdent && NewValue && FDrawVisible && !FDrawChecked)
                FOnSaveValue(atDraw, item, w, true);
        }
    }
    // The subtree receives the value of the clicked item instead of each item toggling its own.
    // The cast relies on AddItem, which puts nothing but TldItem objects into FChildItems.
    if (Recursive)
        for (int i = 0; i < FChildItemsCount; ++i)
            static_cast<TldItem&>(*FChildItems[i]).saveClick(ActionType, NewValue, Windows, true);
}

void TldItem::refreshAfterClick()
{
    // Passing the item's own enabled flags keeps them unchanged while the checked flags and the
    // subtree are read anew.
    UpdateData(FWinId, FDrawEnabled, FIdentEnabled, FActiveEnabled);
    // Greyed states change up to the top-level item (the one whose parent is the root).
    IldItemPtr item = self();
    // In Root, Layer, Group, Leaf a click on Leaf moves item to Group and then to Layer, and stops
    // there because Root has no parent. For the root itself the loop does not run and the whole
    // tree is refreshed.
    for (IldItemPtr parent = item->Parent(); parent && parent->Parent(); parent = parent->Parent())
        item = parent;
    item->UpdateGrayed();
}

void TldItem::DoState1Click(bool Recursive, bool ApplyToAllWnd)
{
    if (!FDrawEnabled)
        return;
    saveClick(atDraw, !FDrawChecked, clickWindows(ApplyToAllWnd), Recursive);
    refreshAfterClick();
}

void TldItem::DoState2Click(bool Recursive, bool ApplyToAllWnd)
{
    if (!FIdentEnabled)
        return;
    saveClick(atIdent, !FIdentChecked, clickWindows(ApplyToAllWnd), Recursive);
    refreshAfterClick();
}

// Only true is written, for this item and the current window. Changes to the markers of
// neighbouring items become visible through the reload of the ancestor found below, which covers
// its whole subtree.
void TldItem::DoActiveClick()
{
    if (FOnSaveValue)
        FOnSaveValue(atActive, self(), FWinId, true);
    else
        logMissing("UpdateData - OnSaveValue is null");
    // Grouping items are skipped: the owner's active marker spans its groups.
    IldItemPtr parent = Parent();
    while (parent && SameText(parent->Name(), QStringLiteral("Groupe")))
        parent = parent->Parent();
    if (parent)
        parent->UpdateData(FWinId, parent->DrawEnabled(), parent->IdentEnabled(), parent->ActiveEnabled());
}

// Stores the order without moving any child; the new sequence appears with the next UpdateData.
void TldItem::DoChangeOrder(const TWdaOrder& Order, bool ApplyToAllWnd)
{
    if (!FOnSaveOrder) {
        logMissing("UpdateData - OnSaveOrder is null");
        return;
    }
    for (TWinID w : clickWindows(ApplyToAllWnd))
        FOnSaveOrder(self(), w, Order);
}

// Values pass from closure to closure, so the cached flags stay as they are even if DestId is the
// window on display. Without a load closure, false is what gets stored.
void TldItem::CopyData(TWinID SourceId, TWinID DestId)
{
    const IldItemPtr item = self();
    const auto copySwitch = [&](TWdaActionType ActionType) {
        bool value = false;
        if (FOnLoadValue)
            value = FOnLoadValue(ActionType, item, SourceId);
        else
            logMissing("CopyData - OnLoadValue is null");
        if (FOnSaveValue)
            FOnSaveValue(ActionType, item, DestId, value);
        else
            logMissing("CopyData - OnSaveValue is null");
    };
    if (FDrawVisible)
        copySwitch(atDraw);
    if (FIdentVisible)
        copySwitch(atIdent);
    // An empty order read from the source is passed on too, and asks the owner for the default
    // order in the target window.
    if (FOnLoadOrder) {
        const TWdaOrder order = FOnLoadOrder(item, SourceId);
        if (FOnSaveOrder)
            FOnSaveOrder(item, DestId, order);
        else
            logMissing("CopyData - OnSaveOrder is null");
    }
    for (int i = 0; i < FChildItemsCount; ++i)
        FChildItems[i]->CopyData(SourceId, DestId);
}

void TldItem::SaveState(TldItemStateArray& Data)
{
    // Cleared here and not in saveState, which calls itself for the children and appends to the
    // same array.
    Data.clear();
    saveState(Data, FWinId);
}

void TldItem::saveState(TldItemStateArray& Data, TWinID W)
{
    TldItemState state;
    state.IID = FIID;
    if (FOnLoadValue) {
        state.Draw = FOnLoadValue(atDraw, self(), W);
        state.Ident = FOnLoadValue(atIdent, self(), W);
    }
    Data.push_back(state);
    for (int i = 0; i < FChildItemsCount; ++i)
        static_cast<TldItem&>(*FChildItems[i]).saveState(Data, W);
}

// Writes into the window current at this moment, which need not be the one the snapshot was taken
// from if UpdateData ran for another in between.
void TldItem::RestoreState(const TldItemStateArray& Data)
{
    restoreState(Data, FWinId);
}

void TldItem::restoreState(const TldItemStateArray& Data, TWinID W)
{
    if (FOnSaveValue) {
        // Entries are matched by identifier, not by position, so the tree may have been rebuilt or
        // sorted since the snapshot. An item without an entry keeps its setting.
        const auto it = std::find_if(Data.begin(), Data.end(), [this](const TldItemState& s) { return s.IID == FIID; });
        if (it != Data.end()) {
            FOnSaveValue(atDraw, self(), W, it->Draw);
            FOnSaveValue(atIdent, self(), W, it->Ident);
        }
    }
    for (int i = 0; i < FChildItemsCount; ++i)
        static_cast<TldItem&>(*FChildItems[i]).restoreState(Data, W);
}

void TldItem::SaveToXml(TWinID SourceId, const IXmlNodePtr& Xml)
{
    saveToXml(SourceId, Xml, nullptr);
}

void TldItem::SaveToXml(TWinID SourceId, const IXmlNodePtr& Xml, const TLayerSet& Layers)
{
    saveToXml(SourceId, Xml, &Layers);
}

// A null Layers means no filter. Hidden switches are not written, and the root has no "id" because
// its identifier is 0.
void TldItem::saveToXml(TWinID SourceId, const IXmlNodePtr& Xml, const TLayerSet* Layers)
{
    if (!Xml)
        return;
    const IldItemPtr item = self();
    if (FIID != 0)
        Xml->Write(QStringLiteral("id"), QVariant::fromValue<uint>(FIID));
    Xml->Write(QStringLiteral("name"), FName, QStringLiteral("Druh"));
    Xml->Write(QStringLiteral("tag"), FTag, QStringLiteral("Jméno"));
    Xml->Write(QStringLiteral("caption"), FText, QStringLiteral("Popis"));
    if (!FStaticText.isEmpty())
        Xml->Write(QStringLiteral("caption2"), FStaticText, QStringLiteral("Popis2"));
    if (FOnLoadValue && FDrawVisible)
        Xml->Write(QStringLiteral("draw"), FOnLoadValue(atDraw, item, SourceId), QStringLiteral("zobrazit"));
    if (FOnLoadValue && FIdentVisible)
        Xml->Write(QStringLiteral("ident"), FOnLoadValue(atIdent, item, SourceId), QStringLiteral("identifikovat"));
    if (FOnLoadOrder)
        Xml->Write(QStringLiteral("order"), WdaOrderToStr(FOnLoadOrder(item, SourceId)), QStringLiteral("pořadí"));
    for (int i = 0; i < FChildItemsCount; ++i) {
        auto& child = static_cast<TldItem&>(*FChildItems[i]);
        if (Layers && !VarIsEmpty(child.FTag)) {
            // Only the layers of the set; items of the map furniture carry no layer sign.
            const QString tag = VarToStr(child.FTag);
            // A child is left out with its whole subtree when its tag is the code of a layer type
            // absent from the set. A tag that equals no code stays, as does an empty one. The set
            // is handed down, so deeper levels are filtered in the same way.
            bool excluded = false;
            for (int t = ltNone + 1; t < LayerTypeCount && !excluded; ++t)
                excluded = !Layers->Contains(static_cast<TLayerType>(t)) && SameText(tag, LayerTypeCodes[t]);
            if (excluded)
                continue;
        }
        // The node is created only after the filter has passed the child, so no empty node remains
        // for one left out.
        child.saveToXml(SourceId, Xml->Write(QStringLiteral("ld-item"), QString()), Layers);
    }
}

void TldItem::loadOwnValues(const IXmlNodePtr& Xml, TWinID DestId)
{
    const IldItemPtr item = self();
    if (FDrawVisible && FOnSaveValue)
        FOnSaveValue(atDraw, item, DestId, Xml->ReadBoolean(QStringLiteral("draw"), 0, false));
    if (FIdentVisible && FOnSaveValue)
        FOnSaveValue(atIdent, item, DestId, Xml->ReadBoolean(QStringLiteral("ident"), 0, false));
    // With no "order" text the fallback is an empty string, which parses to an empty order and so
    // asks the owner for its default.
    if (FOnSaveOrder)
        FOnSaveOrder(item, DestId, StrToWdaOrder(Xml->ReadStr(QStringLiteral("order"), 0, QString())));
}

void TldItem::LoadFromXmlByName(const IXmlNodePtr& Xml, TWinID DestId)
{
    loadFromXml(Xml, DestId, false);
}

void TldItem::LoadFromXmlById(const IXmlNodePtr& Xml, TWinID DestId)
{
    loadFromXml(Xml, DestId, true);
}

void TldItem::loadFromXml(const IXmlNodePtr& Xml, TWinID DestId, bool ById)
{
    if (!Xml)
        return;
    loadOwnValues(Xml, DestId);
    const int count = Xml->NameCount(QStringLiteral("ld-item"));
    for (int i = 0; i < count; ++i) {
        const IXmlNodePtr node = Xml->Find(QStringLiteral("ld-item"), i);
        IldItemPtr item;
        if (!ById) {
            item = Find(node->ReadStr(QStringLiteral("Name"), 0, QString()),
                        node->Read(QStringLiteral("Tag"), 0, QVariant()));
        } else {
            // A node without an identifier names no item (it would otherwise
            // match the root, whose identifier is 0).
            const QVariant id = node->Read(QStringLiteral("Id"), 0, QVariant());
            if (VarIsEmpty(id))
                continue;
            // A value that is not a number from 0 to UINT32_MAX cannot be an identifier; its node
            // is skipped and loading goes on with the next.
            try {
                item = Find(static_cast<uint32_t>(VarToInt64(id, 0, UINT32_MAX, "Cardinal")));
            } catch (const EVariantError&) {
                continue;
            }
        }
        // A node that matches no item is ignored together with everything below it. Under a match
        // the children are looked up by name and tag, whichever way the match itself was found.
        if (item)
            item->LoadFromXmlByName(node, DestId);
    }
}

// No escaping is done, so an element must not contain a comma if it is to come back as one piece.
QString WdaOrderToStr(const TWdaOrder& Order)
{
    QStringList parts;
    parts.reserve(Order.size());
    for (const QVariant& v : Order)
        parts.append(VarToStr(v));
    return parts.join(QStringLiteral(", "));
}

// The text "5, -1,,A," gives the integer 5, the texts "-1", "" and "A", and nothing for the end,
// since the rest after the last comma is blank.
TWdaOrder StrToWdaOrder(const QString& Text)
{
    TWdaOrder order;
    QString rest = Text;
    while (!rest.trimmed().isEmpty()) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QString piece = (comma < 0 ? rest : rest.left(comma)).trimmed();
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
        bool ok = false;
        const int number = piece.toInt(&ok);
        if (ok && number != -1)
            order.append(number);
        else
            order.append(piece);
    }
    return order;
}

QRect PrintBitmapRect(const QSize& Bitmap, const QSize& Page)
{
    const qint64 bw = Bitmap.width(), bh = Bitmap.height(), pw = Page.width(), ph = Page.height();
    int w = 0, h = 0;
    // Keeps the divisions below from dividing by zero; the result is an empty rectangle at the
    // middle of the page.
    if (bw <= 0 || bh <= 0)
        return QRect(static_cast<int>(pw / 2), static_cast<int>(ph / 2), 0, 0);
    // Compares the proportions by cross multiplication in 64 bits, without rounding or int
    // overflow. A bitmap of 200 x 100 on a page of 1000 x 1000 gives 100000 < 200000, so the width
    // binds: 900 x 450, placed at 50, 275. A bitmap of 100 x 200 takes the other branch and
    // becomes 450 x 900.
    if (bh * pw < bw * ph) {
        w = qRound(pw * 9.0 / 10.0);
        h = qRound(static_cast<double>(w) * bh / bw);
    } else {
        h = qRound(ph * 9.0 / 10.0);
        w = qRound(static_cast<double>(h) * bw / bh);
    }
    return QRect(static_cast<int>((pw - w) / 2), static_cast<int>((ph - h) / 2), w, h);
}

void PrintBitmap(const QString& Title, const QImage& Bitmap, QPrinter* Printer)
{
    // Created at the first print without a printer and kept until the program ends, so later
    // prints share the same object.
    static QPrinter* defaultPrinter = nullptr;
    if (!Printer) {
        if (!defaultPrinter)
            defaultPrinter = new QPrinter(QPrinter::HighResolution);
        Printer = defaultPrinter;
    }
    // Declared before the file and the painter, so it is destroyed after them and the hourglass
    // stays until both are done, on an exception as well.
    struct CursorGuard
    {
        CursorGuard() { SetScreenCursor(crHourGlass); }
        ~CursorGuard() { SetScreenCursor(-1); }
    } cursor;
    // The title must be set before the painter starts the document, as a printer that is already
    // printing does not accept it.
    Printer->setDocName(Title);
    TPrintFile file(*Printer);
    QPainter painter;
    if (!painter.begin(Printer)) {
        // A printer left active by the failed start takes no later print.
        if (Printer->printerState() == QPrinter::Active)
            Printer->abort();
        throw Exception(QStringLiteral("Tiskárna nemůže začít dokument."));
    }
    const QRect page = Printer->pageLayout().paintRectPixels(Printer->resolution());
    // Only the size of the printable area is used, because painting coordinates start at its
    // corner unless the printer is set to full page.
    const QRect target = PrintBitmapRect(Bitmap.size(), page.size());
    // Replaces what is beneath with the bitmap's pixels instead of blending them by their alpha.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, Bitmap);
    // Ended explicitly so that the document is complete before Keep is asked for its result.
    painter.end();
    QString why;
    if (!file.Keep(&why))
        throw Exception(why);
}
