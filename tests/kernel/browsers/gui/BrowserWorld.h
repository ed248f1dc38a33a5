#pragma once
// The world of the browser form tests, set up where the grid's headers are
// not included: a real table of the embedded engine with seven people, the
// thread's registry with a stand-in server and client, a user store, and the
// program's record counter whose workers connect through the same server.
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaIntf.h"

#include <QList>
#include <QPair>
#include <QStringList>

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
    // A table Name of Count items: Id 1..Count (the primary key ById),
    // Name "Položka <Id>", Kind = Id modulo 5 and a Boolean "Select".
    IidaTablePtr Items(const QString& Name, int Count) const;
    // An empty in-memory table of the same fields and indices as Of (and
    // Extra), under a name of the form "<...>".
    IidaTablePtr Selection(const QString& Name, const IidaTablePtr& Of, const TidaIndices& Extra = {}) const;

    // A code book of the database tools with these codes and texts.
    void AddCodeBook(const QString& Name, const QList<QPair<qint64, QString>>& Items);
    // The logged-in user holds exactly these rights from now on.
    void Grant(const QStringList& Rights);

private:
    struct TData;
    std::unique_ptr<TData> D;
};
