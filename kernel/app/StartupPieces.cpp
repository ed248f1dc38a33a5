#include "kernel/app/StartupPieces.h"

#include "kernel/app/MapInit.h"
#include "kernel/display/dbtools/DbToolsMgr.h"
#include "kernel/forms/cfgmgr/CfgMgr.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/server/ArchiveMgr.h"
#include "kernel/server/Asc.h"
#include "kernel/server/LockMgr.h"
#include "kernel/users/SysAdminMgr.h"

void RegisterKernelStartupPieces()
{
    RegisterServiceCreator(QStringLiteral("TidaManager"),
                           [](IMapInterface& Registry) { Registry.SetIda(std::make_shared<TidaManager>()); });
    // The client is made with the manager taken back from the registry.
    RegisterServiceCreator(QStringLiteral("TAsc"), [](IMapInterface& Registry) {
        if (Registry.GetIda())
            Registry.SetAsc(std::make_shared<TAsc>(Registry.GetIda()));
    });
    RegisterServiceCreator(QStringLiteral("TSysAdminMgr"), [](IMapInterface& Registry) {
        if (Registry.GetIda() && Registry.GetAsc())
            Registry.SetSysAdmin(std::make_shared<TSysAdminMgr>(Registry.GetIda(), Registry.GetAsc()));
    });
    // Without it no graphic file's definitions (its levels first) are read,
    // and the layers neither draw nor identify the objects of any level.
    RegisterServiceCreator(QStringLiteral("TGrfCache"),
                           [](IMapInterface& Registry) { Registry.SetGRFCache(TGrfCache::Create()); });
    RegisterServiceCreator(QStringLiteral("TCfgMgr"),
                           [](IMapInterface& Registry) { Registry.SetCfg(std::make_shared<TCfgMgr>()); });
    // The locks are those of the server inside the program.
    RegisterServiceCreator(QStringLiteral("TDbToolsMgr"), [](IMapInterface& Registry) {
        TDbToolsMakers makers = TDbToolsMakers::Default();
        makers.Lock = [] { return std::make_shared<TLockMgr>(); };
        Registry.SetDbTools(std::make_shared<TDbToolsMgr>(makers));
    });
    // The archive of changes: every operation's writes become archived
    // actions and undo steps.
    RegisterServiceCreator(QStringLiteral("TArchiveMgr"),
                           [](IMapInterface& Registry) { Registry.SetArchive(std::make_shared<TArchiveMgr>()); });
}
