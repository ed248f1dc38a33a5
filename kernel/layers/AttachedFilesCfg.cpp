/*
 * Keeps file passwords enciphered in a configuration store, merges a window's stored drawing order
 * with the files in use, and climbs the display tree to find an item's file. Reading and writing a
 * password share two keys of one sub-section, and reading may itself change the store. The table
 * and user name go into both enciphering and deciphering, so callers must pass the same pair each
 * time.
 */
#include "kernel/layers/AttachedFilesCfg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

namespace {

const QString KeyPassword = QStringLiteral("Password");
const QString KeyStoredPassword = QStringLiteral("BPassword");

// Removes one key: the store's items are its sorted "Section|Ident=Value"
// lines. A store being filled in one block (the configuration as the program
// saves it) is not sorted yet and started empty: it holds no old key.
void deleteKey(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Ident)
{
    if (auto* store = dynamic_cast<TCfgStorage*>(Cfg.get()); store && !store->BlockWrite()) {
        // For section "A" and key "Password" the name looked up is "A|Password"; a negative index
        // means there is nothing to remove.
        const int i = store->IndexOfName(Section + QLatin1Char('|') + Ident);
        if (i >= 0)
            store->Delete(i);
    }
}

bool named(const IldItemPtr& Item, const char* Name)
{
    return Item && SameText(Item->Name(), QString::fromLatin1(Name));
}

} // namespace

QString AttachedFilesUserName()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(admin->ActiveUser()) : QString();
}

QString ReadAttachedFilePassword(const IMapCfgStoragePtr& Cfg, const QString& Sub, const QString& Table,
                                 const QString& User)
{
    // The test is for the key, not its value, so even an empty plain password replaces the
    // enciphered one.
    if (Cfg->KeyExists(Sub, KeyPassword)) {
        const QString password = Cfg->ReadString(Sub, KeyPassword, QString());
        // Written before the plain key is removed, so the password is in the store at every step.
        Cfg->WriteString(Sub, KeyStoredPassword, EncipherStoredPassword(Table, User, password));
        deleteKey(Cfg, Sub, KeyPassword);
        return password;
    }
    return DecipherStoredPassword(Table, User, Cfg->ReadString(Sub, KeyStoredPassword, QString()));
}

void WriteAttachedFilePassword(const IMapCfgStoragePtr& Cfg, const QString& Sub, const QString& Table,
                               const QString& User, const QString& Password)
{
    Cfg->WriteString(Sub, KeyStoredPassword, EncipherStoredPassword(Table, User, Password));
    deleteKey(Cfg, Sub, KeyPassword);
}

TIntegerDynArray AttachedFilesWindowOrder(const TIntegerDynArray& Stored, int Count,
                                          const std::function<bool(int Index)>& Used)
{
    TIntegerDynArray result;
    // With Count 4, all files used and Stored 2, 7, 2, 0, this loop gives 2, 0 and the next
    // appends 1, 3. The range is checked first, so Used never receives an index outside the list.
    for (int32_t i : Stored)
        if (i >= 0 && i < Count && Used(i) && !result.contains(i))
            result.append(i);
    for (int i = 0; i < Count; ++i)
        if (Used(i) && !result.contains(i))
            result.append(i);
    return result;
}

std::optional<QString> AttachedFileItemTable(const IldItemPtr& Item)
{
    for (IldItemPtr i = Item; i; i = i->Parent()) {
        // An empty tag gives an empty string, which callers can tell from no file at all.
        if (named(i, "File"))
            return i->Tag().toString();
        if (named(i, "Root"))
            break;
    }
    return std::nullopt;
}
