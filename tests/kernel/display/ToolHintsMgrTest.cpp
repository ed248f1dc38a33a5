// The tips: the built-in list, random tips without repeats, the settings and
// their page, and the manager as the program's source of tips (the progress
// dialog's first line).
#include "kernel/display/ToolHintsMgr.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/CfgRegRecorder.h"

#include <gtest/gtest.h>

#include <QSet>

namespace toolhintsmgrtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The manager has to live in a shared pointer, because activation also makes it the global
// ToolHintsMgr.
TToolHintsMgrPtr Activated()
{
    auto mgr = std::make_shared<TToolHintsMgr>();
    mgr->Activate();
    return mgr;
}

class ToolHints : public testing::Test
{
protected:
    void TearDown() override
    {
        // Activation leaves both globals set beyond the test body. Without the reset the next test
        // would start with the previous test's manager and its tip source.
        ToolHintsMgr.reset();
        ToolHintsRandomHint = nullptr;
    }
};

TEST_F(ToolHints, ActivationAddsTheFiftyFiveTipsInTheirGroups)
{
    const TToolHintsMgrPtr mgr = Activated();
    ASSERT_EQ(mgr->HintCount(), 55);
    // A tip is one string of parts divided by backslashes: group, title and text.
    EXPECT_EQ(mgr->Hint(11), u("Geodetické\\Levotočivý systém\\Souřadnicový systém JTSK je <i>levotočivý</i>. Osa Y "
                               "ukazuje doleva a osa X dolů"));
    EXPECT_EQ(mgr->Hint(17), u("Uliční síť\\Nepojmenované ulice\\V konfiguraci je možné vypnout zobrazování názvů "
                               "nepojmenovaných ulic (NN)."));
    QStringList groups;
    int untitled = 0;
    for (int i = 0; i < mgr->HintCount(); ++i) {
        const QStringList parts = mgr->Hint(i).split(QLatin1Char('\\'));
        ASSERT_TRUE(parts.size() == 2 || parts.size() == 3) << mgr->Hint(i).toStdString();
        EXPECT_FALSE(parts.last().trimmed().isEmpty());
        // Two parts mean a group and a text without a title.
        if (parts.size() == 2)
            ++untitled;
        // A group is added whenever it differs from the one before, so a group whose tips were
        // split up would appear twice and the comparison below would fail.
        if (groups.isEmpty() || groups.last() != parts.first())
            groups << parts.first();
    }
    EXPECT_EQ(untitled, 3);
    EXPECT_EQ(groups, QStringList({u("Ovládání pohledu"), u("Geodetické"), u("Uliční síť"), u("Nastavení zobrazení"),
                                   u("Tvorba a editace"), u("Dokumentace"), u("Tisk"), u("Nastavení"), u("Výběr"),
                                   u("Seznamy"), u("Obecné"), u("Číselníky"), u("Hesla")}));
    // Valid places are 0 to 54; one past the end and a negative place both give an empty string
    // instead of failing.
    EXPECT_EQ(mgr->Hint(55), QString());
    EXPECT_EQ(mgr->Hint(-1), QString());
    // Before the first draw every slot of the memory holds -1, which is no valid place in the
    // list.
    for (int32_t m : mgr->Memory())
        EXPECT_EQ(m, -1);
    // A second activation keeps the list as it is.
    mgr->Activate();
    EXPECT_EQ(mgr->HintCount(), 55);
}

TEST_F(ToolHints, NoTipRepeatsWithinElevenCalls)
{
    const TToolHintsMgrPtr mgr = Activated();
    QStringList drawn;
    for (int i = 0; i < 300; ++i)
        drawn << mgr->RandomHint();
    // Slides a window of eleven calls over the 300 draws, 290 windows in all. Eleven different
    // tips in each means that a tip differs from the ten before it.
    for (int i = 0; i + 11 <= drawn.size(); ++i) {
        const QStringList window = drawn.mid(i, 11);
        EXPECT_EQ(QSet<QString>(window.begin(), window.end()).size(), 11) << "from call " << i;
    }
}

TEST_F(ToolHints, TipsOffGiveNothingAndLeaveTheMemory)
{
    const TToolHintsMgrPtr mgr = Activated();
    mgr->RandomHint();
    mgr->RandomHint();
    // Two draws come first so that the memory has real entries; comparing an unused memory would
    // prove little.
    const auto before = mgr->Memory();
    auto cfg = TMapCfgStorage::Create();
    cfg->WriteBoolean(u("Environment\\ToolHints"), u("Use"), false);
    mgr->LoadConfiguration(cfg, u("Environment\\ToolHints"));
    EXPECT_EQ(mgr->RandomHint(), QString());
    EXPECT_EQ(mgr->Memory(), before);
}

struct TShortCase
{
    const char* name;
    int count;
};
void PrintTo(const TShortCase& c, std::ostream* os) { *os << c.name; }

class ShortLists : public testing::TestWithParam<TShortCase>
{
};

// A list of ten or fewer tips still gives a tip at every call, never the one
// just given while there are others.
TEST_P(ShortLists, StillGiveATipAtEveryCall)
{
    TToolHintsMgr mgr;
    // The manager is not activated, so its list holds only the tips added here and not the
    // built-in ones.
    for (int i = 0; i < GetParam().count; ++i)
        mgr.AddHint(QStringLiteral("Skupina\\Tip %1").arg(i));
    QString previous;
    for (int i = 0; i < 40; ++i) {
        const QString tip = mgr.RandomHint();
        if (GetParam().count == 0) {
            EXPECT_EQ(tip, QString());
            continue;
        }
        EXPECT_TRUE(tip.startsWith(QStringLiteral("Skupina\\Tip ")));
        // A single tip has to repeat, so the comparison starts at two. On the first round previous
        // is still empty and differs from any tip.
        if (GetParam().count > 1) {
            EXPECT_NE(tip, previous);
        }
        previous = tip;
    }
}

INSTANTIATE_TEST_SUITE_P(ToolHints, ShortLists,
                         testing::Values(TShortCase{"none", 0}, TShortCase{"one", 1}, TShortCase{"three", 3},
                                         TShortCase{"ten", 10}, TShortCase{"eleven", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolHints, ElevenTipsComeRoundInTheSameOrderOfNoRepeats)
{
    // With eleven tips every call must give the one tip not among the last ten.
    TToolHintsMgr mgr;
    for (int i = 0; i < 11; ++i)
        mgr.AddHint(QStringLiteral("S\\%1").arg(i));
    QStringList first;
    // The first eleven calls give each tip once. Call 12 can then only give first[0], the one tip
    // outside the last ten, and so on, which makes the order repeat with period 11.
    for (int i = 0; i < 11; ++i)
        first << mgr.RandomHint();
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(mgr.RandomHint(), first[i % 11]);
}

TEST_F(ToolHints, SettingsDefaultsRoundTripAndAPlaceOutOfRange)
{
    const QString section = u("Environment\\ToolHints");
    TToolHintsMgr mgr;
    auto empty = TMapCfgStorage::Create();
    // An empty storage yields the defaults, which the page test below lists again as the last
    // field of each control.
    mgr.LoadConfiguration(empty, section);
    EXPECT_TRUE(mgr.GetUse());
    EXPECT_EQ(mgr.GetPlace(), thpBottomRight);
    EXPECT_EQ(mgr.GetInterval(), 15);
    EXPECT_EQ(mgr.GetFontName(), u("Tahoma"));
    EXPECT_EQ(mgr.GetFontSize(), 10);

    auto cfg = TMapCfgStorage::Create();
    cfg->WriteBoolean(section, u("Use"), false);
    cfg->WriteByte(section, u("Place"), thpTopRight);
    cfg->WriteInteger(section, u("Interval"), 40);
    cfg->WriteString(section, u("FontName"), u("Verdana"));
    cfg->WriteInteger(section, u("FontSize"), 12);
    mgr.LoadConfiguration(cfg, section);
    auto saved = TMapCfgStorage::Create();
    mgr.SaveConfiguration(saved, section);
    // Each fallback passed to a read differs from the value written, so a setting that was not
    // saved is noticed.
    EXPECT_FALSE(saved->ReadBoolean(section, u("Use"), true));
    EXPECT_EQ(saved->ReadByte(section, u("Place"), 0), thpTopRight);
    EXPECT_EQ(saved->ReadInteger(section, u("Interval"), 0), 40);
    EXPECT_EQ(saved->ReadString(section, u("FontName"), QString()), u("Verdana"));
    EXPECT_EQ(saved->ReadInteger(section, u("FontSize"), 0), 12);

    // The manager holds thpTopRight at this point, so the check shows that an unknown place gives
    // the default and does not keep the old value.
    cfg->WriteByte(section, u("Place"), 9);
    mgr.LoadConfiguration(cfg, section);
    EXPECT_EQ(mgr.GetPlace(), thpBottomRight);
}

TEST_F(ToolHints, RegistersItsPage)
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    TToolHintsMgr().RegisterConfiguration(reg, u("Environment\\ToolHints"), u("Prostředí\\Rady a tipy"));
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].Section, u("Environment\\ToolHints"));
    EXPECT_EQ(frames[0].Description, u("Prostředí\\Rady a tipy"));
    EXPECT_EQ(frames[0].Caption, u("Rady a tipy"));
    // RecordPage() turns each control into one line of text. In the Place line the closing 4 is
    // the zero-based default among five entries, the last one, in agreement with thpBottomRight.
    EXPECT_EQ(RecordPage(frames[0]),
              QStringList({u("Check 0,0 | Use | Použít |  | true"),
                           u("Combo 1,0 | Place | Umístění |  | uprostřed/vlevo nahoře/vpravo nahoře/vlevo dole/vpravo "
                             "dole | w150 | 4"),
                           u("Numeric 2,0 | Interval | Interval | Po jak dlouhé době nečinnosti se rada zobrazí | "
                             "3..500 | step 1 | w60 | [s] | 15"),
                           u("FontName 3,0 | FontName | Font |  | Tahoma"),
                           u("Numeric 4,0 | FontSize | Velikost |  | 6..16 | step 1 | w60 | [pt] | 10")}));
}

TEST_F(ToolHints, TheActiveManagerGivesTheProgressDialogItsFirstLine)
{
    const TToolHintsMgrPtr mgr = Activated();
    EXPECT_EQ(ToolHintsMgr, mgr);
    ASSERT_TRUE(ToolHintsRandomHint);
    {
        TMultiProgressDlg dlg;
        // Building the dialog draws a tip from the active manager, so Memory()[0] can be asked
        // only after the dialog exists and before another draw.
        ASSERT_EQ(dlg.MessageCount(), 1);
        // The tip handed out is the last one remembered; the line shows it.
        const QStringList parts = mgr->Hint(mgr->Memory()[0]).split(QLatin1Char('\\'));
        // Taking the first and last parts works for tips with and without a title.
        const QString text = parts.last();
        EXPECT_TRUE(dlg.MessageText(0).startsWith(u("<b>") + parts.first()));
        EXPECT_TRUE(dlg.MessageText(0).endsWith(u("<br>") + text));
    }
    mgr->Deactivate();
    EXPECT_EQ(ToolHintsMgr, nullptr);
    // Deactivation must clear the tip source along with the manager, and a dialog made afterwards
    // starts without a first line.
    EXPECT_FALSE(ToolHintsRandomHint);
    EXPECT_EQ(mgr->HintCount(), 55); // the list stays
    TMultiProgressDlg dlg;
    EXPECT_EQ(dlg.MessageCount(), 0);
}

} // namespace

} // namespace toolhintsmgrtest
