// The application variables and the table times of the server inside the
// program, as a client reads them: the variables live in a table of the
// data folder and come with the application record at connect.
#include "AscFixture.h"

#include "kernel/base/Messages.h"
#include "support/EngineSession.h"

#include <QThread>

namespace ascappvarstest {

using namespace asctest;

class AscAppVars : public AscFixture
{
protected:
    // Written as an administrator's tool writes it.
    bool SetVar(const QString& Name, const QString& Value)
    {
        Store = ToolStore();
        if (!Store)
            return false;
        QString error;
        const bool ok = AppServerWriteAppVar(*Store, QStringLiteral("tool"), Name, Value, error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    QStringList StoredVars()
    {
        QStringList vars;
        QString error;
        EXPECT_TRUE(AppServerReadAppVars(*Store, QStringLiteral("tool"), vars, error)) << error.toStdString();
        return vars;
    }

    std::shared_ptr<TidaManager> Store;
    QStringList Shown;
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Shown << Msg;
            return true;
        }};
};

TEST_F(AscAppVars, AFreshFolderHasNoVariables)
{
    TAsc& asc = NewClient();
    EXPECT_TRUE(asc.GetAppvar(QStringLiteral("rzv")).isEmpty());
    EXPECT_TRUE(asc.GetAppvar(QStringLiteral("zefu")).isEmpty());
    ASSERT_TRUE(SetVar(QStringLiteral("probe"), QString())); // provisions the tool's view, writes nothing
    EXPECT_TRUE(StoredVars().isEmpty());
}

TEST_F(AscAppVars, VariablesOfTheStoreAreReadAfterConnectInAnyLetterCase)
{
    NewClient();
    ASSERT_TRUE(SetVar(QStringLiteral("rzv"), QStringLiteral("true")));
    ASSERT_TRUE(SetVar(QStringLiteral("Export"), QStringLiteral("slope")));
    // The same variable in other letters: replaced, not doubled.
    ASSERT_TRUE(SetVar(QStringLiteral("RZV"), QStringLiteral("TRUE")));
    EXPECT_EQ(StoredVars().size(), 2) << StoredVars().join(u';').toStdString();
    TAsc& asc = NewClient();
    EXPECT_EQ(asc.GetAppvar(QStringLiteral("rzv")), QStringLiteral("TRUE"));
    EXPECT_EQ(asc.GetAppvar(QStringLiteral("Rzv")), QStringLiteral("TRUE"));
    EXPECT_EQ(asc.GetAppvar(QStringLiteral("EXPORT")), QStringLiteral("slope"));
    EXPECT_TRUE(asc.GetAppvar(QStringLiteral("zefu")).isEmpty());
    // An empty value removes the variable; the next connect no longer sees it.
    ASSERT_TRUE(SetVar(QStringLiteral("export"), QString()));
    TAsc& later = NewClient();
    EXPECT_TRUE(later.GetAppvar(QStringLiteral("export")).isEmpty());
    EXPECT_EQ(later.GetAppvar(QStringLiteral("rzv")), QStringLiteral("TRUE"));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

// The record joins the variables by ";" and each name to its value by "=":
// a variable that would break that is refused, never stored.
TEST_F(AscAppVars, AVariableTheRecordCannotCarryIsRefused)
{
    NewClient();
    ASSERT_TRUE(SetVar(QStringLiteral("zefu"), QStringLiteral("true")));
    QString error;
    EXPECT_FALSE(AppServerWriteAppVar(*Store, QStringLiteral("tool"), QStringLiteral("a=b"), QStringLiteral("1"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(AppServerWriteAppVar(*Store, QStringLiteral("tool"), QStringLiteral("x"), QStringLiteral("1;y=2"), error));
    EXPECT_EQ(StoredVars(), QStringList{QStringLiteral("zefu=true")});
}

// The time of a table moves on once the table is written.
TEST_F(AscAppVars, TheTableTimeAdvancesAfterAWrite)
{
    TAsc& asc = NewClient();
    ASSERT_TRUE(SetVar(QStringLiteral("rzv"), QStringLiteral("true")));
    const TDateTime before = asc.GetTableTime(QStringLiteral("KarbolinexApp"), QStringLiteral("AppVars"));
    ASSERT_GT(before, 0);
    EXPECT_LE(before, asc.ServerTime());
    // The server tells the time in whole seconds: the next write falls in a
    // later second.
    for (int i = 0; i < 60 && asc.ServerTime() <= before; ++i)
        QThread::msleep(50);
    ASSERT_TRUE(SetVar(QStringLiteral("zefu"), QStringLiteral("true")));
    const TDateTime after = asc.GetTableTime(QStringLiteral("karbolinexapp"), QStringLiteral("appvars"));
    EXPECT_GT(after, before);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

TEST_F(AscAppVars, TheTimeOfAMissingTableIsZeroAndSaysWhy)
{
    TAsc& asc = NewClient();
    EXPECT_EQ(asc.GetTableTime(QStringLiteral("KarbolinexApp"), QStringLiteral("Nic")), 0);
    EXPECT_EQ(asc.GetTableTime(QStringLiteral("Neni"), QStringLiteral("AppVars")), 0);
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("GetTableTime: "))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Nic"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[1].contains(QStringLiteral("Neni"))) << Shown[1].toStdString();
}

TEST_F(AscAppVars, TheServerIdentityIsAskedThroughTheInterface)
{
    TAsc& asc = NewClient();
    const IAsc& client = asc;
    EXPECT_NE(client.ServerId(), 0u);
    EXPECT_EQ(client.ServerId(), NewClient().ServerId());
}

} // namespace ascappvarstest
