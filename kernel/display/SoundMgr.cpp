/*
 * Keeps two sound settings, one for the operating modes and one for the message dialogs, and turns
 * beep kinds into tones. Both settings pass through Known on their way in, whether they come from
 * a caller or from the configuration. The mode sound is looked at when Beep is called, while
 * SetDialogSound pushes the dialog sound to the message dialogs at once.
 */
#include "kernel/display/SoundMgr.h"

#include "kernel/controls/AniMessageDlg.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

namespace {

const QString kModeSound = QStringLiteral("ModeSound");
const QString kDialogSound = QStringLiteral("DialogSound");

// A stored value the program does not know means no sound.
uint8_t Known(uint8_t Value, uint8_t Last) { return Value <= Last ? Value : 0; }

} // namespace

TSoundMgr::~TSoundMgr() { SetAniDialogSoundType(stNone); }

void TSoundMgr::SetModeSound(uint8_t Value) { FModeSound = Known(Value, msBeep); }

void TSoundMgr::SetDialogSound(uint8_t Value)
{
    FDialogSound = Known(Value, dsBeep);
    // The cast below relies on both enumerations having equal numbers, so renumbering either one
    // stops the build here instead of choosing another sound.
    static_assert(int(stNone) == dsNone && int(stWindows) == dsSystem && int(stResource) == dsApplication &&
                  int(stBeep) == dsBeep);
    SetAniDialogSoundType(TSndType(FDialogSound));
}

void TSoundMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // The setters are used rather than the fields, so a stored 7 becomes 0 and the dialogs get the
    // loaded sound straight away.
    SetModeSound(Cfg->ReadByte(Section, kModeSound, msNone));
    SetDialogSound(Cfg->ReadByte(Section, kDialogSound, dsNone));
}

void TSoundMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    Cfg->WriteByte(Section, kModeSound, FModeSound);
    Cfg->WriteByte(Section, kDialogSound, FDialogSound);
}

void TSoundMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                      const QString& Description)
{
    if (!Reg)
        return;
    Reg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame([](ICfgUniFrame& F) {
                           F.Radio(0, 0, kModeSound, QStringLiteral("Zvuky režimů"), QString(),
                                   {QStringLiteral("bez zvuku"), QStringLiteral("pípnutí")}, msNone);
                           // The captions follow the order of the ds values: none 0, system 1,
                           // application 2, beep 3.
                           F.Radio(1, 0, kDialogSound, QStringLiteral("Zvuky zpráv  "), QString(),
                                   {QStringLiteral("bez zvuku"), QStringLiteral("systémové"),
                                    QStringLiteral("aplikační"), QStringLiteral("pípnutí")},
                                   dsNone);
                       }),
                       QStringLiteral("Zvuky"));
}

TTones TSoundMgr::BeepTones(TBeepType BT)
{
    switch (BT) {
    case btOK:
        return TwoToneSignal();
    case btError:
        return {{0, 2000, 15}, {50, 2000, 15}};
    case btInsertPoint:
        return {{0, 2500, 20}};
    case btDeletePoint:
        return {{0, 1000, 20}};
    case btSnap:
        return {{0, 700, 20}};
    }
    return {};
}

void TSoundMgr::Beep(TBeepType BT)
{
    if (FModeSound == msBeep)
        PlayTones(BeepTones(BT));
}
