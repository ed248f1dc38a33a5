#pragma once
// A registry of the thread for the accident tests, whose application-server
// client answers the application variables given (none: no variable set).
// The registry that was there before comes back at the end.
#include "kernel/display/MapInterface.h"
#include "support/AscDouble.h"

#include <QMap>
#include <memory>

class TAppVarsScope
{
public:
    explicit TAppVarsScope(const QMap<QString, QString>& Vars = {}) : FSaved(Map)
    {
        Asc = std::make_shared<karbo::test::TAscDouble>();
        Asc->AppVars = Vars;
        Map = TMapInterface::Create();
        Map->SetAsc(Asc);
    }
    ~TAppVarsScope() { Map = FSaved; }
    TAppVarsScope(const TAppVarsScope&) = delete;
    TAppVarsScope& operator=(const TAppVarsScope&) = delete;

    std::shared_ptr<karbo::test::TAscDouble> Asc;

private:
    IMapInterfacePtr FSaved;
};
