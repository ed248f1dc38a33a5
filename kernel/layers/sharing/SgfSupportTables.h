#pragma once
// The code book and the company register of a sharing, put in the database
// tools for the time of one call (a mask shown or edited over the
// sharing's tables) and the previous ones put back however the call ends.
#include "kernel/base/MapCfgStoragePtr.h"

#include <memory>

class ICodeBookMgr;
class ICompanyFile;
class IDbToolsMgr;

namespace Sgf {

// The sharing's code book and company register, each only when its
// database and table are both given; null otherwise or when it does not
// open.
std::shared_ptr<ICodeBookMgr> OpenCodeBook(const IMapCfgStorage& Def);
std::shared_ptr<ICompanyFile> OpenCompany(const IMapCfgStorage& Def);

class TSupportTablesScope
{
public:
    explicit TSupportTablesScope(const IMapCfgStorage* Def);
    ~TSupportTablesScope();
    TSupportTablesScope(const TSupportTablesScope&) = delete;
    TSupportTablesScope& operator=(const TSupportTablesScope&) = delete;

private:
    std::shared_ptr<IDbToolsMgr> FTools;
    std::shared_ptr<ICodeBookMgr> FCodeBook;
    std::shared_ptr<ICompanyFile> FCompany;
};

} // namespace Sgf
