#pragma once
// The sound manager and its kinds of beeps.
#include "kernel/base/services/MapCfgService.h"

#include <cstdint>
#include <memory>

// The beeps of the operating modes and the main window.
enum TBeepType : uint8_t { btOK, btError, btInsertPoint, btDeletePoint, btSnap };

// Sound manager.
class ISoundMgr : public IMapCfgService
{
public:
    virtual ~ISoundMgr() = default;
    // Sounds a beep of that kind when the user wants the modes' sounds.
    virtual void Beep(TBeepType BT) { (void)BT; }
};
using ISoundMgrPtr = std::shared_ptr<ISoundMgr>;
