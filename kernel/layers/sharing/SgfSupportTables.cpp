/*
 * Opens a sharing's code book and company register from its definition and swaps them into the
 * map's shared database tools through a scope object, which saves the previous pair, installs the
 * new one and restores the old one on destruction.
 */
#include "kernel/layers/sharing/SgfSupportTables.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/sharing/SgfDefinition.h"

namespace Sgf {

std::shared_ptr<ICodeBookMgr> OpenCodeBook(const IMapCfgStorage& Def)
{
    const TSgfTableRef t = SupportTable(Def, skCodeBook);
    if (t.DatabaseName.isEmpty() || t.TableName.isEmpty())
        return nullptr;
    TIdaError error;
    return TCodeBookMgr::Open(t.DatabaseName, t.TableName, t.Password, false, error);
}

std::shared_ptr<ICompanyFile> OpenCompany(const IMapCfgStorage& Def)
{
    const TSgfTableRef t = SupportTable(Def, skCompany);
    if (t.DatabaseName.isEmpty() || t.TableName.isEmpty())
        return nullptr;
    TIdaError error;
    return TCompanyFile::PublicOpen(t.DatabaseName, t.TableName, t.Password, error);
}

TSupportTablesScope::TSupportTablesScope(const IMapCfgStorage* Def) : FTools(Map ? Map->GetDbTools() : nullptr)
{
    if (!FTools)
        return;
    FCodeBook = FTools->GetCodeBook();
    FCompany = FTools->GetCompanyFile();
    // Both slots are emptied before anything is opened, so with a null Def the scope runs with
    // null in them and not with the previous tables.
    FTools->SetCodeBook(nullptr);
    FTools->SetCompanyFile(nullptr);
    if (!Def)
        return;
    FTools->SetCodeBook(OpenCodeBook(*Def));
    FTools->SetCompanyFile(OpenCompany(*Def));
}

TSupportTablesScope::~TSupportTablesScope()
{
    if (!FTools)
        return;
    FTools->SetCodeBook(FCodeBook);
    FTools->SetCompanyFile(FCompany);
}

} // namespace Sgf
