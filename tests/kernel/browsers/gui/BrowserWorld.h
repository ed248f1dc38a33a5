#pragma once
// The world of the browser form tests, set up where the grid's headers are
// not included: a real table of the embedded engine with seven people, the
// thread's registry with a stand-in server and client, a user store, and the
// program's record counter whose workers connect through the same server.
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaIntf.h"

#include <memory>

class BrowserWorld
{
public:
    BrowserWorld();
    ~BrowserWorld();
    BrowserWorld(const BrowserWorld&) = delete;
    BrowserWorld& operator=(const BrowserWorld&) = delete;

    // "Persons" with Id 1..7 and Name "Osoba <Id>".
    IidaTablePtr Table() const;
    // The user's desktop storage of the registry's configuration manager.
    IMapCfgStoragePtr UserStore() const;

private:
    struct TData;
    std::unique_ptr<TData> D;
};
