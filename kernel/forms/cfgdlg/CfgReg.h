#pragma once
// The registry of configuration pages for one run of a configuration dialog:
// every service registers its pages into it, the dialog takes them out and
// builds its tree. Main thread only.
#include "kernel/forms/cfg/CfgFrameIntf.h"

class TCfgReg : public ICfgReg
{
public:
    // Cfg: the storage the registered pages will edit.
    explicit TCfgReg(IMapCfgStoragePtr Cfg);
    static ICfgRegPtr Create(const IMapCfgStoragePtr& Cfg) { return std::make_shared<TCfgReg>(Cfg); }

    // The registrations in the order they came.
    TRegisterFrames GetRegFrames() const override;
    IMapCfgStoragePtr GetCfg() const override { return FCfg; }
    void Clear() override;
    using ICfgReg::RegisterFrame;
    void RegisterFrame(const QString& Section, const QString& Description, const TOnActivateCfgFrame& OnActivate,
                       TCfgFrameType FrameType, const QString& Caption) override;
    // Room for registrations before the array grows again.
    int Capacity() const { return int(FReg.size()); }

private:
    TRegisterFrames FReg;
    int FRegCount = 0;
    IMapCfgStoragePtr FCfg;
};
