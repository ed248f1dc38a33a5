#pragma once
// The sound service: the short beeps of the operating modes and the main
// window, and the user's choice of sound for the message dialogs. Both
// choices are the user's settings ("Zvuky" page). Main thread only.
#include "kernel/base/MapServices.h"
#include "kernel/controls/Tones.h"

#include <cstdint>

class TSoundMgr : public ISoundMgr
{
public:
    // The modes' sounds: 0 none, 1 beeps.
    enum : uint8_t { msNone, msBeep };
    // The message dialogs' sound: 0 none, 1 the system's, 2 the program's
    // own, 3 two beeps.
    enum : uint8_t { dsNone, dsSystem, dsApplication, dsBeep };

    // The dialogs are silent again once the service is gone.
    ~TSoundMgr() override;

    uint8_t GetModeSound() const { return FModeSound; }
    void SetModeSound(uint8_t Value);
    uint8_t GetDialogSound() const { return FDialogSound; }
    // Also sets the sound of every message dialog opened from now on.
    void SetDialogSound(uint8_t Value);

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;
    void Beep(TBeepType BT) override;

    // The tones of a beep of that kind.
    static TTones BeepTones(TBeepType BT);

private:
    uint8_t FModeSound = msNone;
    uint8_t FDialogSound = dsNone;
};
