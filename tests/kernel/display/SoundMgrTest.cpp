// The sound service: the modes' beeps only when the user wants them, the
// dialogs' sound passed on to every new message dialog, the two settings
// and their page.
#include "kernel/display/SoundMgr.h"

#include "kernel/controls/AniMessageDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/CfgRegRecorder.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <ostream>

namespace soundmgrtest {

void PrintTo(const TTone& T, std::ostream* os) { *os << T.Pause << "ms+" << T.Frequency << "Hz/" << T.Duration << "ms"; }

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

std::vector<TTone> V(const TTones& T) { return {T.begin(), T.end()}; }

class Sound : public testing::Test
{
protected:
    // The real player is swapped for one that stores its argument, so a call to it becomes one
    // entry of Played, holding the tones of that beep. The lambda keeps a pointer to this fixture
    // and must not outlive it.
    void SetUp() override
    {
        FSavedPlayer = TonePlayer;
        TonePlayer = [this](const TTones& Tones) { Played << Tones; };
    }
    // The player, the dialog hook and the dialog sound are program-wide. Left in place, the first
    // two would call into a finished test and the third would make the next test's dialogs sound.
    void TearDown() override
    {
        TonePlayer = FSavedPlayer;
        TAniDialog::OnShown = nullptr;
        SetAniDialogSoundType(stNone);
    }

    QList<TTones> Played;
    TSoundMgr Mgr;

private:
    std::function<void(const TTones&)> FSavedPlayer;
};

// The order matters: EachKindHasItsOwnTones matches the beeps with its expected list by index.
const TBeepType AllKinds[] = {btOK, btError, btInsertPoint, btDeletePoint, btSnap};

TEST_F(Sound, WithoutModeSoundsNoBeepSounds)
{
    EXPECT_EQ(Mgr.GetModeSound(), TSoundMgr::msNone);
    for (TBeepType bt : AllKinds)
        Mgr.Beep(bt);
    EXPECT_TRUE(Played.isEmpty());
}

TEST_F(Sound, EachKindHasItsOwnTones)
{
    Mgr.SetModeSound(TSoundMgr::msBeep);
    for (TBeepType bt : AllKinds)
        Mgr.Beep(bt);
    // A tone is pause, frequency and duration, so {40, 1000, 15} is 1000 Hz for 15 ms with a pause
    // of 40 ms.
    const QList<TTones> expected = {
        {{0, 2000, 15}, {40, 1000, 15}}, // OK: falling
        {{0, 2000, 15}, {50, 2000, 15}}, // error: the same tone twice
        {{0, 2500, 20}},                 // a point inserted
        {{0, 1000, 20}},                 // a point deleted
        {{0, 700, 20}},                  // snapped
    };
    ASSERT_EQ(Played.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(V(Played[i]), V(expected[i])) << "kind " << i;
}

TEST_F(Sound, SettingsAreReadAndWrittenWithTheirDefaults)
{
    const QString section = u("Environment\\Sound");
    auto empty = TMapCfgStorage::Create();
    // Both settings start away from their defaults, so the empty storage has to reset them and not
    // merely leave them alone.
    Mgr.SetModeSound(TSoundMgr::msBeep);
    Mgr.SetDialogSound(TSoundMgr::dsSystem);
    Mgr.LoadConfiguration(empty, section);
    EXPECT_EQ(Mgr.GetModeSound(), TSoundMgr::msNone);
    EXPECT_EQ(Mgr.GetDialogSound(), TSoundMgr::dsNone);
    EXPECT_EQ(AniDialogSoundType(), stNone);

    auto cfg = TMapCfgStorage::Create();
    cfg->WriteByte(section, u("ModeSound"), 1);
    cfg->WriteByte(section, u("DialogSound"), 2);
    Mgr.LoadConfiguration(cfg, section);
    EXPECT_EQ(Mgr.GetModeSound(), TSoundMgr::msBeep);
    EXPECT_EQ(Mgr.GetDialogSound(), TSoundMgr::dsApplication);
    EXPECT_EQ(AniDialogSoundType(), stResource);

    auto saved = TMapCfgStorage::Create();
    Mgr.SaveConfiguration(saved, u("S"));
    // The fallback 9 differs from both saved values, so a key that was not written fails the
    // check.
    EXPECT_EQ(saved->ReadByte(u("S"), u("ModeSound"), 9), 1);
    EXPECT_EQ(saved->ReadByte(u("S"), u("DialogSound"), 9), 2);
}

TEST_F(Sound, AStoredValueTheProgramDoesNotKnowMeansSilence)
{
    auto cfg = TMapCfgStorage::Create();
    cfg->WriteByte(u("S"), u("ModeSound"), 7);
    // The page offers four dialog sounds, 0 to 3, so 4 is the first value past them.
    cfg->WriteByte(u("S"), u("DialogSound"), 4);
    Mgr.LoadConfiguration(cfg, u("S"));
    EXPECT_EQ(Mgr.GetModeSound(), TSoundMgr::msNone);
    EXPECT_EQ(Mgr.GetDialogSound(), TSoundMgr::dsNone);
    Mgr.Beep(btSnap);
    EXPECT_TRUE(Played.isEmpty());
}

TEST_F(Sound, RegistersItsPage)
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    Mgr.RegisterConfiguration(reg, u("Environment\\Sound"), u("Prostředí\\Zvuky"));
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].Section, u("Environment\\Sound"));
    EXPECT_EQ(frames[0].Description, u("Prostředí\\Zvuky"));
    EXPECT_EQ(frames[0].Caption, u("Zvuky"));
    // The stored byte is the position of the choice, so the order of the captions must follow the
    // values: DialogSound 2 is "aplikační", loaded above as dsApplication.
    EXPECT_EQ(RecordPage(frames[0]),
              QStringList({u("Radio 0,0 | ModeSound | Zvuky režimů |  | bez zvuku/pípnutí | 0"),
                           u("Radio 1,0 | DialogSound | Zvuky zpráv   |  | bez zvuku/systémové/aplikační/pípnutí | 0")}));
}

TEST_F(Sound, ABeepingDialogSoundMakesTheNextMessageBeepTwice)
{
    int shown = 0;
    // The hook presses OK as soon as a dialog shows; without it the message would wait for a user.
    TAniDialog::OnShown = [&](TAniDialog& d) {
        ++shown;
        d.OKBtn->click();
    };
    bool checked = false;
    AniMessageDlg(dtINF, maLeft, QString(), u("ticho"), 0, false, false, checked);
    EXPECT_TRUE(Played.isEmpty());

    Mgr.SetDialogSound(TSoundMgr::dsBeep);
    AniMessageDlg(dtWRN, maLeft, QString(), u("pozor"), 0, false, false, checked);
    EXPECT_EQ(shown, 2);
    // Both tones come in a single call of the player, the same pair as for btOK.
    ASSERT_EQ(Played.size(), 1);
    EXPECT_EQ(V(Played[0]), (std::vector<TTone>{{0, 2000, 15}, {40, 1000, 15}}));
}

TEST(SoundService, ItsEndLeavesTheDialogsSilent)
{
    {
        // No fixture here: the silence after the block has to come from the manager's destructor,
        // not from a TearDown.
        TSoundMgr mgr;
        mgr.SetDialogSound(TSoundMgr::dsSystem);
        EXPECT_EQ(AniDialogSoundType(), stWindows);
    }
    EXPECT_EQ(AniDialogSoundType(), stNone);
}

} // namespace

} // namespace soundmgrtest
