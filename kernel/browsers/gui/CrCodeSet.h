#pragma once
// The code-set tree: check boxes for a set of codes of one or several code
// books. It keeps one list of chosen codes per code book and converts it to
// and from code sets (a 64-bit bit set, one bit per code 0 to 62) and text
// sets (";1;5;"). Checking an item without children changes its code book's
// chosen codes at once; the tree is rebuilt whenever the names, parent codes,
// sets or the text set change.
//
// It reads the code books only through the calling thread's code-book
// manager (CodeBookThreadMgr); without one it shows a single explanatory
// node. User-interface thread only.
#include "kernel/base/DynArrays.h"
#include "kernel/controls/CrTreeView.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TcrCodeSet;

// The code-book names of a code-set tree. Every change keeps the tree's
// parent codes and chosen codes one per name and rebuilds the tree.
class TCodeSetStringList
{
public:
    explicit TCodeSetStringList(TcrCodeSet* CodeSet) : FCodeSet(CodeSet) {}
    virtual ~TCodeSetStringList() = default;

    int Count() const { return int(FItems.size()); }
    QString Strings(int Index) const { return FItems.value(Index); }
    void SetStrings(int Index, const QString& Value);
    void Add(const QString& Value);
    void Clear();
    // Takes over the lines of Value.
    void Assign(const QStringList& Value);
    // The position of a name, compared without regard to case; -1 for none.
    int IndexOf(const QString& Name) const;
    const QStringList& Lines() const { return FItems; }

protected:
    virtual void Changed();

private:
    TcrCodeSet* FCodeSet;
    QStringList FItems;
};

// What every node of the tree holds.
struct TCodeSetNodeData
{
    QString CodeBookName;
    int64_t Code = 0;
    QString Text;
    QString Hint;
    bool Valid = false;
};

class TcrCodeSet : public TcrCustomTreeView
{
public:
    explicit TcrCodeSet(QWidget* Parent = nullptr);
    ~TcrCodeSet() override;

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The first name; setting it makes it the first (or only) name, an empty
    // value removes every name.
    QString CodeBookName() const;
    void SetCodeBookName(const QString& Value);
    TCodeSetStringList& CodeBookNames() { return *FCodeBookNames; }
    void SetCodeBookNames(const QStringList& Value);
    // The item whose children are shown, per code book (0: the root items).
    // A name that is not in the list reads 0 and is not written.
    int64_t ParentCodes(const QString& Name) const;
    void SetParentCodes(const QString& Name, int64_t Value);
    int64_t ParentCode() const;
    void SetParentCode(int64_t Value);
    // The chosen codes of a code book as a code set: codes 0 to 62 each set
    // their bit; any other code sets none and the read writes one error line
    // to the log. A name that is not in the list reads 0 and is not written.
    int64_t CodeSets(const QString& Name) const;
    void SetCodeSets(const QString& Name, int64_t Value);
    int64_t CodeSet() const;
    void SetCodeSet(int64_t Value);
    // The first code book's chosen codes as a text set; every code counts.
    QString CodeTextSet() const;
    void SetCodeTextSet(const QString& Value);
    // The chosen codes of a code book, in the order they were chosen.
    TInt64DynArray ChosenCodes(const QString& Name) const;

    // The control is set up (end of construction) or asked to show the code
    // books anew: the tree is rebuilt.
    void Loaded();
    void Update();
    void RebuildTree();

    TCodeSetNodeData* NodeData(PVirtualNode Node) const { return GetNodeData<TCodeSetNodeData>(Node); }

    // A node's text; a collapsed node with children adds the texts of the
    // checked nodes below it.
    QString DoGetText(PVirtualNode Node, int Column, TVSTTextType TextType) override;
    void DoPaintText(PVirtualNode Node, QPainter& Canvas, int Column, TVSTTextType TextType) override;
    QString DoGetNodeHint(PVirtualNode Node, int Column) override;

protected:
    void DoChecked(PVirtualNode Node) override;

private:
    friend class TCodeSetStringList;
    // The names changed: one parent code and one list of codes per name.
    void NamesChanged();
    PVirtualNode AddNode(PVirtualNode Parent, TCodeSetNodeData Data);
    // Adds the children of ParentCode under ParentNode (the top level when
    // null), each with its own children; true when any was added. Path holds
    // the codes above, so that a code book whose parent codes run in a
    // circle ends.
    bool AddItems(PVirtualNode ParentNode, const QString& Name, int64_t ParentCode, TInt64DynArray& Path);
    void SetPaintOption(TVTPaintOption Option, bool On);
    void SetMiscOption(TVTMiscOption Option, bool On);

    bool FReadOnly = false;
    std::unique_ptr<TCodeSetStringList> FCodeBookNames;
    TInt64DynArray FParentCodeArray;
    QList<TInt64DynArray> FCodeSetArray;
};
