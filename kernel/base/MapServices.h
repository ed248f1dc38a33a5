#pragma once
// Every service that the per-thread registry (MapInterface.h) hands out.
// Each service is declared in a header of its own under kernel/base/services,
// at the lowest folder that reaches it, and implemented by its own subsystem;
// a file that uses one service includes that service's header. This header
// gathers them for the registry itself. The database manager (IidaManager)
// is declared by the database layer.
//
// QtCore only: the user-interface services are reached through these
// declarations without pulling a widget header into the lower libraries.
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/IdentMgr.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerConfig.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/MapCfgService.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/PrintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SnapMgr.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/base/services/ViewControlMgr.h"

class IidaManager;
