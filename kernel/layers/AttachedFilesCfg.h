#pragma once
// What the configurations of the layers with a list of attached files (the
// graphic files, the raster images) keep alike: each file's password in the
// file's sub-section, the order in which a map window draws the files, and
// the file that an item of the layer display tree belongs to. Main thread
// only.
#include "kernel/base/DynArrays.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/display/LayerDisplayItem.h"

#include <QString>
#include <functional>
#include <optional>

// The user under whose name the file passwords are enciphered: the logged
// one; empty without a user.
QString AttachedFilesUserName();

// The password of the file Table from its sub-section Sub, kept enciphered
// under "BPassword". A plain "Password" of an older configuration wins once
// and moves to the enciphered key at once, so that it never stays readable
// in the store and a later change of the password is not undone by it.
QString ReadAttachedFilePassword(const IMapCfgStoragePtr& Cfg, const QString& Sub, const QString& Table,
                                 const QString& User);
// Stores the password enciphered; a plain one left by an older
// configuration goes.
void WriteAttachedFilePassword(const IMapCfgStoragePtr& Cfg, const QString& Sub, const QString& Table,
                               const QString& User, const QString& Password);

// The files a window draws, in order: the files of the window's stored
// order that are in use (each once, indices outside 0..Count-1 skipped),
// then every other file in use in list order.
TIntegerDynArray AttachedFilesWindowOrder(const TIntegerDynArray& Stored, int Count,
                                          const std::function<bool(int Index)>& Used);

// The table of the nearest "File" item at or above Item (its tag); none
// when a "Root" item or the top comes first.
std::optional<QString> AttachedFileItemTable(const IldItemPtr& Item);

// Adds an item of a layer display branch with its switches shown as asked.
IldItemPtr AttachedFilesAddItem(const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, const QString& Text,
                                bool Draw, bool Ident, bool Active, bool Movable);

// The four handlers of a branch's items, bound to one configuration and
// holding it weakly, so that a tree outliving it answers nothing.
struct TAttachedFilesHandlers
{
    TWdaLoadValueEvent Load;
    TWdaSaveValueEvent Save;
    TWdaLoadOrderEvent LoadOrder;
    TWdaSaveOrderEvent SaveOrder;

    template <class TCfg>
    static TAttachedFilesHandlers Of(const std::weak_ptr<TCfg>& Cfg)
    {
        return {WdaLoadValueOf(Cfg), WdaSaveValueOf(Cfg), WdaLoadOrderOf(Cfg), WdaSaveOrderOf(Cfg)};
    }
    const IldItemPtr& Values(const IldItemPtr& Item) const
    {
        Item->SetOnLoadValue(Load);
        Item->SetOnSaveValue(Save);
        return Item;
    }
    const IldItemPtr& Orders(const IldItemPtr& Item) const
    {
        Item->SetOnLoadOrder(LoadOrder);
        Item->SetOnSaveOrder(SaveOrder);
        return Item;
    }
};
