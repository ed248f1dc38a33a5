#include "kernel/forms/cfgdlg/CfgReg.h"

#include <algorithm>

TCfgReg::TCfgReg(IMapCfgStoragePtr Cfg) : FCfg(std::move(Cfg)) {}

TRegisterFrames TCfgReg::GetRegFrames() const { return FReg.mid(0, FRegCount); }

void TCfgReg::Clear()
{
    FReg.clear();
    FRegCount = 0;
}

void TCfgReg::RegisterFrame(const QString& Section, const QString& Description, const TOnActivateCfgFrame& OnActivate,
                            TCfgFrameType FrameType, const QString& Caption)
{
    // Grown by doubling, so that a long registration does not copy the
    // array at every page.
    if (FRegCount >= FReg.size())
        FReg.resize(std::max<qsizetype>(16, FReg.size() * 2));
    TRegisterFrame& r = FReg[FRegCount++];
    r.Section = Section;
    r.Description = Description;
    r.Caption = Caption;
    r.FrameType = FrameType;
    r.OnActivate = OnActivate;
}
