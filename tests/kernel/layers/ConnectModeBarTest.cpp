// The connection button every connect bar has (the road and street networks',
// the address and lighting layers'): it runs the application's connection
// command while one is bound and takes the command's state; without a
// command, or once the command is gone, it does nothing and keeps its own.
#include "kernel/layers/ConnectModeParts.h"

#include <QAction>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace connectmodebartest {

namespace {

class TBar : public TConnectModeBar
{
public:
    explicit TBar(QWidget* Owner) : TConnectModeBar(Owner, QStringLiteral("Bar"), -1, omAdrConnect)
    {
        Button = new QAction(this);
        TriggersConnect(Button);
    }
    void Bind(QAction* Command) { FConnect = Command; }
    void Follow() const { FollowConnect(Button); }

    QAction* Button = nullptr;
};

enum TCommand { cmNone, cmEnabled, cmDisabled, cmGone };

struct TCase
{
    const char* Name;
    TCommand Command;
    bool ButtonEnabled; // before the bar follows the command
    int Runs;           // of the command when the button is pressed
    bool Enabled;       // the button after the bar followed the command
};

void PrintTo(const TCase& Case, std::ostream* Os) { *Os << Case.Name; }

const TCase Cases[] = {
    {"NoCommand", cmNone, true, 0, true},
    {"NoCommandKeepsDisabled", cmNone, false, 0, false},
    {"EnabledCommand", cmEnabled, false, 1, true},
    {"DisabledCommand", cmDisabled, true, 0, false},
    {"GoneCommand", cmGone, false, 0, false},
};

class ConnectModeBar : public testing::TestWithParam<TCase>
{
};

TEST_P(ConnectModeBar, TheButtonRunsAndFollowsTheApplicationsCommand)
{
    const TCase& c = GetParam();
    QWidget owner;
    TBar bar(&owner);
    auto command = std::make_unique<QAction>();
    QSignalSpy runs(command.get(), &QAction::triggered);
    if (c.Command != cmNone)
        bar.Bind(command.get());
    command->setEnabled(c.Command != cmDisabled);
    if (c.Command == cmGone)
        command.reset();
    bar.Button->setEnabled(c.ButtonEnabled);
    bar.Follow();
    EXPECT_EQ(bar.Button->isEnabled(), c.Enabled);
    bar.Button->setEnabled(true);
    bar.Button->trigger();
    EXPECT_EQ(runs.count(), c.Runs);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectModeBar, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace connectmodebartest
