#pragma once
// The layer display tree: per map window, what is drawn, what takes part in
// identification, which item is the active one and in which order the items
// of one parent are drawn. The items keep none of these settings: each one
// carries closures of its owner (a layer configuration, a manager of map
// furniture) that read and write the setting of a window, and the tree adds
// navigation, the check and enabled states shown by the layer display window,
// propagation of toggles, reordering, copying between windows, an XML form
// and a snapshot of the states.
//
// A parent holds its children; a child holds its parent weakly, so that
// releasing the root frees the whole tree. Main thread only.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Xml.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QImage;
class QPrinter;
class QRect;
class QSize;


// Which switch an event concerns.
enum TWdaActionType : uint8_t { atDraw, atIdent, atActive };

class IldItem;
using IldItemPtr = std::shared_ptr<IldItem>;

// An order of the tags of a parent's children: each element a text or an integer.
using TWdaOrder = QList<QVariant>;

using TWdaLoadValueEvent = std::function<bool(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)>;
using TWdaSaveValueEvent =
    std::function<void(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)>;
using TWdaLoadOrderEvent = std::function<TWdaOrder(const IldItemPtr& Item, TWinID WinID)>;
// An empty Value asks the owner to restore its default order.
using TWdaSaveOrderEvent = std::function<void(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Value)>;
// -1, 0 or 1.
using TWdaCompare = std::function<int(const IldItemPtr& Item1, const IldItemPtr& Item2)>;

// The events of a layer's branch bound to the configuration that answers
// them (its WDALoadValue, WDASaveValue, WDALoadOrder, WDASaveOrder) without
// keeping it alive: once it is gone they read false or no order and store
// nothing.
template <class TCfg>
TWdaLoadValueEvent WdaLoadValueOf(const std::weak_ptr<TCfg>& Cfg)
{
    return [Cfg](TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID) {
        const auto cfg = Cfg.lock();
        return cfg && cfg->WDALoadValue(ActionType, Item, WinID);
    };
}

template <class TCfg>
TWdaSaveValueEvent WdaSaveValueOf(const std::weak_ptr<TCfg>& Cfg)
{
    return [Cfg](TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value) {
        if (const auto cfg = Cfg.lock())
            cfg->WDASaveValue(ActionType, Item, WinID, Value);
    };
}

template <class TCfg>
TWdaLoadOrderEvent WdaLoadOrderOf(const std::weak_ptr<TCfg>& Cfg)
{
    return [Cfg](const IldItemPtr& Item, TWinID WinID) {
        const auto cfg = Cfg.lock();
        return cfg ? cfg->WDALoadOrder(Item, WinID) : TWdaOrder();
    };
}

template <class TCfg>
TWdaSaveOrderEvent WdaSaveOrderOf(const std::weak_ptr<TCfg>& Cfg)
{
    return [Cfg](const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order) {
        if (const auto cfg = Cfg.lock())
            cfg->WDASaveOrder(Item, WinID, Order);
    };
}

struct TldItemState
{
    uint32_t IID = 0;
    QString Path;
    bool Draw = false;
    bool Ident = false;
};
using TldItemStateArray = std::vector<TldItemState>;

class IldItem
{
public:
    virtual ~IldItem() = default;

    virtual uint32_t IID() const = 0;
    virtual int ItemCount() const = 0;
    virtual IldItemPtr Items(int Index) const = 0;
    virtual QString Name() const = 0;

    virtual void SetActiveEnabled(bool Value) = 0;
    virtual void SetIdentVisible(bool Value) = 0;
    virtual void SetDrawVisible(bool Value) = 0;
    virtual bool ActiveEnabled() const = 0;
    virtual bool IdentEnabled() const = 0;
    virtual bool IdentChecked() const = 0;
    virtual bool IdentVisible() const = 0;
    virtual bool DrawEnabled() const = 0;
    virtual bool DrawChecked() const = 0;
    virtual bool DrawVisible() const = 0;

    virtual QString Text() const = 0;
    virtual void SetText(const QString& Value) = 0;
    virtual QString StaticText() const = 0;
    virtual void SetStaticText(const QString& Value) = 0;
    virtual uint32_t TextColor() const = 0;
    virtual void SetTextColor(uint32_t Value) = 0;
    virtual uint32_t StaticTextColor() const = 0;
    virtual void SetStaticTextColor(uint32_t Value) = 0;
    virtual TMapFontStyles TextStyle() const = 0;
    virtual void SetTextStyle(TMapFontStyles Value) = 0;
    virtual TMapFontStyles StaticTextStyle() const = 0;
    virtual void SetStaticTextStyle(TMapFontStyles Value) = 0;
    virtual bool ChangeOrderEnabled() const = 0;
    virtual void SetChangeOrderEnabled(bool Value) = 0;
    virtual QVariant Tag() const = 0;
    virtual void SetTag(const QVariant& Value) = 0;
    virtual int Id() const = 0;
    virtual void SetId(int Value) = 0;
    // Null for the root (and once the parent is gone).
    virtual IldItemPtr Parent() const = 0;
    virtual int ParentIndex() const = 0;
    virtual void SetParentIndex(int Value) = 0;
    // The topmost ancestor; the item itself when it has no parent.
    virtual IldItemPtr GetRootItem() = 0;

    virtual TWdaLoadValueEvent OnLoadValue() const = 0;
    virtual TWdaSaveValueEvent OnSaveValue() const = 0;
    virtual void SetOnLoadValue(const TWdaLoadValueEvent& Value) = 0;
    virtual void SetOnSaveValue(const TWdaSaveValueEvent& Value) = 0;
    virtual TWdaLoadOrderEvent OnLoadOrder() const = 0;
    virtual TWdaSaveOrderEvent OnSaveOrder() const = 0;
    virtual void SetOnLoadOrder(const TWdaLoadOrderEvent& Value) = 0;
    virtual void SetOnSaveOrder(const TWdaSaveOrderEvent& Value) = 0;

    virtual bool ActiveChecked() const = 0;
    virtual bool ActiveVisible() const = 0;
    virtual void SetActiveVisible(bool Value) = 0;
    virtual bool DrawGrayed() const = 0;
    virtual bool IdentGrayed() const = 0;
    // Path of the configuration frame that edits the item's owner ("paint\grid").
    virtual QString CfgFrame() const = 0;
    virtual void SetCfgFrame(const QString& Value) = 0;

    // Removes all children.
    virtual void Clear() = 0;
    // Appends a child and returns it.
    virtual IldItemPtr AddItem(const QString& aName, const QVariant& aTag) = 0;
    // The first direct child of that name (without regard to case) and tag; null when none.
    virtual IldItemPtr Find(const QString& Name, const QVariant& Tag) = 0;
    // This item or the first of its subtree (depth first, children in order) with that identifier.
    virtual IldItemPtr Find(uint32_t aIID) = 0;
    // Sorts the children by OnCompare (equal ones keep their order) and renumbers them;
    // with SubTree every child then sorts its own children the same way.
    virtual void Sort(const TWdaCompare& OnCompare, bool SubTree) = 0;
    // Sorts the children by the positions of their tags in Order; tags missing
    // from it come first.
    virtual void SortByOrder(const TWdaOrder& Order) = 0;
    // Reads the states of the subtree for window WinId from the owners.
    virtual void UpdateData(TWinID WinId, bool aDrawEnabled, bool aIdentEnabled, bool aActiveEnabled) = 0;
    // An item is greyed when it or an item below it is switched off.
    virtual void UpdateGrayed() = 0;
    // Copies drawing, identification and orders of the subtree (not the active marker).
    virtual void CopyData(TWinID SourceId, TWinID DestId) = 0;
    virtual void LoadFromXmlByName(const IXmlNodePtr& Xml, TWinID DestId) = 0;
    virtual void LoadFromXmlById(const IXmlNodePtr& Xml, TWinID DestId) = 0;
    virtual void SaveToXml(TWinID SourceId, const IXmlNodePtr& Xml) = 0;
    // Leaves out the top-level items of the layer types that are not in Layers.
    virtual void SaveToXml(TWinID SourceId, const IXmlNodePtr& Xml, const TLayerSet& Layers) = 0;
    virtual void SaveState(TldItemStateArray& Data) = 0;
    virtual void RestoreState(const TldItemStateArray& Data) = 0;
    // The drawing switch, the identification switch, the active marker and a
    // new order of the children, written to the owners and read back.
    virtual void DoState1Click(bool Recursive, bool ApplyToAllWnd) = 0;
    virtual void DoState2Click(bool Recursive, bool ApplyToAllWnd) = 0;
    virtual void DoActiveClick() = 0;
    virtual void DoChangeOrder(const TWdaOrder& Order, bool ApplyToAllWnd) = 0;
};

// Adds the items of a layer's branch that show the drawing and identification
// switches but never the active marker, their values answered by one
// configuration through Load and Save.
struct TWdaValueItems
{
    TWdaLoadValueEvent Load;
    TWdaSaveValueEvent Save;

    template <class TCfg>
    static TWdaValueItems Of(const std::weak_ptr<TCfg>& Cfg)
    {
        return {WdaLoadValueOf(Cfg), WdaSaveValueOf(Cfg)};
    }

    IldItemPtr Add(const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, const QString& Text, bool Draw,
                   bool Ident) const
    {
        IldItemPtr item = Parent->AddItem(Name, Tag);
        item->SetText(Text);
        item->SetDrawVisible(Draw);
        item->SetIdentVisible(Ident);
        item->SetActiveVisible(false);
        item->SetOnLoadValue(Load);
        item->SetOnSaveValue(Save);
        return item;
    }
};

class TldItem : public IldItem, public std::enable_shared_from_this<TldItem>
{
public:
    // Use CreateRoot and AddItem; the constructor is public for make_shared only.
    struct Private
    {
    };
    TldItem(Private, const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, bool Root);
    ~TldItem() override;

    static IldItemPtr CreateRoot();
    // The identifier of the item of that path (such as "/Root-/Layer-GRF").
    static uint32_t PathIID(const QString& Path);
    // Takes the display tree from the layer manager of the registry and writes
    // the item of identifier Id (the root for 0) into Xml; nothing when the
    // tree or the item is missing.
    static void SaveToXmlById(uint32_t Id, TWinID SourceId, const IXmlNodePtr& Xml);
    // Items alive in the process, for the checks that a released tree is freed.
    static int LiveCount();

    uint32_t IID() const override { return FIID; }
    int ItemCount() const override { return FChildItemsCount; }
    IldItemPtr Items(int Index) const override;
    QString Name() const override { return FName; }

    void SetActiveEnabled(bool Value) override { FActiveEnabled = Value; }
    void SetIdentVisible(bool Value) override { FIdentVisible = Value; }
    void SetDrawVisible(bool Value) override { FDrawVisible = Value; }
    bool ActiveEnabled() const override { return FActiveEnabled; }
    bool IdentEnabled() const override { return FIdentEnabled; }
    bool IdentChecked() const override { return FIdentChecked; }
    bool IdentVisible() const override { return FIdentVisible; }
    bool DrawEnabled() const override { return FDrawEnabled; }
    bool DrawChecked() const override { return FDrawChecked; }
    bool DrawVisible() const override { return FDrawVisible; }

    QString Text() const override { return FText; }
    void SetText(const QString& Value) override { FText = Value; }
    QString StaticText() const override { return FStaticText; }
    void SetStaticText(const QString& Value) override { FStaticText = Value; }
    uint32_t TextColor() const override { return FTextColor; }
    void SetTextColor(uint32_t Value) override { FTextColor = Value; }
    uint32_t StaticTextColor() const override { return FStaticTextColor; }
    void SetStaticTextColor(uint32_t Value) override { FStaticTextColor = Value; }
    TMapFontStyles TextStyle() const override { return FTextStyle; }
    void SetTextStyle(TMapFontStyles Value) override { FTextStyle = Value; }
    TMapFontStyles StaticTextStyle() const override { return FStaticTextStyle; }
    void SetStaticTextStyle(TMapFontStyles Value) override { FStaticTextStyle = Value; }
    bool ChangeOrderEnabled() const override { return FChangeOrderEnabled; }
    void SetChangeOrderEnabled(bool Value) override { FChangeOrderEnabled = Value; }
    QVariant Tag() const override { return FTag; }
    void SetTag(const QVariant& Value) override { FTag = Value; }
    int Id() const override { return FId; }
    void SetId(int Value) override { FId = Value; }
    IldItemPtr Parent() const override { return FParent.lock(); }
    int ParentIndex() const override { return FParentIndex; }
    void SetParentIndex(int Value) override { FParentIndex = Value; }
    IldItemPtr GetRootItem() override;

    TWdaLoadValueEvent OnLoadValue() const override { return FOnLoadValue; }
    TWdaSaveValueEvent OnSaveValue() const override { return FOnSaveValue; }
    void SetOnLoadValue(const TWdaLoadValueEvent& Value) override { FOnLoadValue = Value; }
    void SetOnSaveValue(const TWdaSaveValueEvent& Value) override { FOnSaveValue = Value; }
    TWdaLoadOrderEvent OnLoadOrder() const override { return FOnLoadOrder; }
    TWdaSaveOrderEvent OnSaveOrder() const override { return FOnSaveOrder; }
    void SetOnLoadOrder(const TWdaLoadOrderEvent& Value) override { FOnLoadOrder = Value; }
    void SetOnSaveOrder(const TWdaSaveOrderEvent& Value) override { FOnSaveOrder = Value; }

    bool ActiveChecked() const override { return FActiveChecked; }
    bool ActiveVisible() const override { return FActiveVisible; }
    void SetActiveVisible(bool Value) override { FActiveVisible = Value; }
    bool DrawGrayed() const override { return FDrawGrayed; }
    bool IdentGrayed() const override { return FIdentGrayed; }
    QString CfgFrame() const override { return FCfgFrame; }
    void SetCfgFrame(const QString& Value) override { FCfgFrame = Value; }

    void Clear() override;
    IldItemPtr AddItem(const QString& aName, const QVariant& aTag) override;
    IldItemPtr Find(const QString& Name, const QVariant& Tag) override;
    IldItemPtr Find(uint32_t aIID) override;
    void Sort(const TWdaCompare& OnCompare, bool SubTree) override;
    void SortByOrder(const TWdaOrder& Order) override;
    void UpdateData(TWinID WinId, bool aDrawEnabled, bool aIdentEnabled, bool aActiveEnabled) override;
    void UpdateGrayed() override;
    void CopyData(TWinID SourceId, TWinID DestId) override;
    void LoadFromXmlByName(const IXmlNodePtr& Xml, TWinID DestId) override;
    void LoadFromXmlById(const IXmlNodePtr& Xml, TWinID DestId) override;
    void SaveToXml(TWinID SourceId, const IXmlNodePtr& Xml) override;
    void SaveToXml(TWinID SourceId, const IXmlNodePtr& Xml, const TLayerSet& Layers) override;
    void SaveState(TldItemStateArray& Data) override;
    void RestoreState(const TldItemStateArray& Data) override;
    void DoState1Click(bool Recursive, bool ApplyToAllWnd) override;
    void DoState2Click(bool Recursive, bool ApplyToAllWnd) override;
    void DoActiveClick() override;
    void DoChangeOrder(const TWdaOrder& Order, bool ApplyToAllWnd) override;

private:
    IldItemPtr self() { return shared_from_this(); }
    void logMissing(const char* Text) const;
    // Loads one switch into Checked (True when the switch is not visible).
    void loadSwitch(TWdaActionType ActionType, bool Visible, bool& Checked);
    // The windows a click concerns.
    QList<TWinID> clickWindows(bool ApplyToAllWnd) const;
    void saveClick(TWdaActionType ActionType, bool NewValue, const QList<TWinID>& Windows, bool Recursive);
    void refreshAfterClick();
    void saveToXml(TWinID SourceId, const IXmlNodePtr& Xml, const TLayerSet* Layers);
    // Steps of loading a node that do not depend on how children are matched.
    void loadOwnValues(const IXmlNodePtr& Xml, TWinID DestId);
    // Children are matched by name and tag, or by identifier anywhere below.
    void loadFromXml(const IXmlNodePtr& Xml, TWinID DestId, bool ById);
    void saveState(TldItemStateArray& Data, TWinID W);
    void restoreState(const TldItemStateArray& Data, TWinID W);

    uint32_t FIID = 0;
    std::vector<IldItemPtr> FChildItems;
    int FChildItemsCount = 0;
    QString FName;
    QVariant FTag;
    int FId = 0;
    TWinID FWinId = 0;
    std::weak_ptr<IldItem> FParent;
    int FParentIndex = 0;
    QString FText;
    QString FStaticText;
    uint32_t FTextColor = 0;
    uint32_t FStaticTextColor = 0;
    TMapFontStyles FTextStyle;
    TMapFontStyles FStaticTextStyle;
    QString FCfgFrame;
    bool FDrawVisible = false;
    bool FDrawChecked = false;
    bool FDrawGrayed = false;
    bool FDrawEnabled = false;
    bool FIdentVisible = false;
    bool FIdentEnabled = false;
    bool FIdentChecked = false;
    bool FIdentGrayed = false;
    bool FChangeOrderEnabled = false;
    bool FActiveVisible = false;
    bool FActiveChecked = false;
    bool FActiveEnabled = false;
    TWdaLoadValueEvent FOnLoadValue;
    TWdaSaveValueEvent FOnSaveValue;
    TWdaLoadOrderEvent FOnLoadOrder;
    TWdaSaveOrderEvent FOnSaveOrder;
};

// The text form of an order (the XML node "order"): the elements as text
// joined with ", ".
QString WdaOrderToStr(const TWdaOrder& Order);
// Splits at each ",", trims each piece: a whole number other than -1 becomes
// an integer, anything else (-1 and empty pieces included) a text; reading
// stops when the rest of the text is blank.
TWdaOrder StrToWdaOrder(const QString& Text);

// The rectangle a bitmap of that size is printed into on a page of that size:
// nine tenths of the page width (or height, whichever binds), the bitmap's
// proportion kept, centred.
QRect PrintBitmapRect(const QSize& Bitmap, const QSize& Page);
// Prints Bitmap as one page of a document titled Title on Printer (the
// program's default printer when null), under the hourglass cursor; the
// cursor is restored also when printing fails. Raises when the printer
// cannot begin the document.
void PrintBitmap(const QString& Title, const QImage& Bitmap, QPrinter* Printer = nullptr);
