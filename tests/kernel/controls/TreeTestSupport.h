#pragma once
// A small tree for the tree-view tests: nodes carry their text as data, a
// node's name is its text, and texts are read from one column or two.
#include "kernel/controls/CrTreeView.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace karbo::test {

struct TTreeItem
{
    TTreeItem(const QString& AText, std::vector<TTreeItem> AChildren = {}, const QString& ASecond = QString())
        : Text(AText), Children(std::move(AChildren)), Second(ASecond)
    {
    }
    TTreeItem(const char* AText, std::vector<TTreeItem> AChildren = {}, const QString& ASecond = QString())
        : TTreeItem(QString::fromUtf8(AText), std::move(AChildren), ASecond)
    {
    }
    QString Text;
    std::vector<TTreeItem> Children;
    QString Second; // the text of column 1
};

inline QString nodeText(TCustomVirtualStringTree* Tree, PVirtualNode Node)
{
    const auto* t = Tree->GetNodeData<TTreeItem>(Node);
    return t ? t->Text : QString();
}

// Hooks that read the texts from the node data; names are the texts.
inline void wireTree(TcrTreeView& Tree)
{
    Tree.OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                        QString& Text) {
        const auto* t = Sender->GetNodeData<TTreeItem>(Node);
        if (t)
            Text = Column == 1 ? t->Second : t->Text;
    };
    Tree.OnGetNodeName = [](TcrCustomTreeView* Sender, PVirtualNode Node, QString& Name) {
        Name = nodeText(Sender, Node);
    };
}

inline void addItems(TcrTreeView& Tree, PVirtualNode Parent, const std::vector<TTreeItem>& Items)
{
    for (const TTreeItem& item : Items) {
        PVirtualNode n = Tree.AddChild(Parent);
        n->Data = item;
        if (!item.Children.empty())
            addItems(Tree, n, item.Children);
    }
}

// The texts of the made nodes in tree order, joined by blanks.
inline QString treeOrder(TcrTreeView& Tree)
{
    QStringList texts;
    for (PVirtualNode n = Tree.GetFirstNoInit(); n; n = Tree.GetNextNoInit(n))
        texts << nodeText(&Tree, n);
    return texts.join(QLatin1Char(' '));
}

inline PVirtualNode findNode(TcrTreeView& Tree, const QString& Text)
{
    for (PVirtualNode n = Tree.GetFirstNoInit(); n; n = Tree.GetNextNoInit(n))
        if (nodeText(&Tree, n) == Text)
            return n;
    return nullptr;
}

inline TcrTreeViewColumn* addColumn(TcrTreeView& Tree, const QString& Caption, int Width = 100)
{
    auto* c = static_cast<TcrTreeViewColumn*>(Tree.Header().Columns().Add());
    c->SetText(Caption);
    c->SetWidth(Width);
    return c;
}

} // namespace karbo::test
