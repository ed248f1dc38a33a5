// Starting a program from a command line, for real: the programs started
// are the system's own, and a small recording script writes down the
// arguments that reached it, so that what a shell would have done with the
// text shows as a file that exists or does not.
#include "kernel/forms/ExecuteProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace executeprocesstest {

class ExecuteProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Writes each argument on a line of "args", then creates "done".
        QFile script(Path(QStringLiteral("record.sh")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args\"; done\n"
                     "touch \"$(dirname \"$0\")/done\"\n");
    }
    QString Path(const QString& Name) const { return QDir(Dir.path()).filePath(Name); }
    // The arguments that reached the recording script, once it has ended.
    QStringList RecordedArguments() const
    {
        if (!QTest::qWaitFor([this] { return QFileInfo::exists(Path(QStringLiteral("done"))); }, 10000))
            return {QStringLiteral("<the script never ended>")};
        QFile args(Path(QStringLiteral("args")));
        if (!args.open(QIODevice::ReadOnly))
            return {};
        QStringList r = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'));
        r.removeAll(QString());
        return r;
    }
    QTemporaryDir Dir;
};

TEST_F(ExecuteProcess, AnEmptyOrUnknownCommandLineGivesFalse)
{
    EXPECT_FALSE(ExecuteAndWaitIdle(QString(), 0));
    EXPECT_FALSE(ExecuteAndWaitIdle(QStringLiteral("   "), 1));
    EXPECT_FALSE(ExecuteAndWaitIdle(Path(QStringLiteral("no-such-program")), 1));
    EXPECT_FALSE(ExecuteAndWaitIdle(QStringLiteral("no-such-program-of-karbolinex --help"), 1));
    // An unterminated quote leaves a command line that names no program.
    EXPECT_FALSE(ExecuteAndWaitIdle(QStringLiteral("\""), 1));
}

TEST_F(ExecuteProcess, TheRoutineReturnsWhileTheProgramStillRuns)
{
    // The program creates its file only after a pause: the routine has
    // returned long before, and the program goes on without it.
    const QString marker = Path(QStringLiteral("later"));
    ASSERT_TRUE(ExecuteAndWaitIdle(QStringLiteral("/bin/sh -c \"sleep 0.5; touch '") + marker +
                                       QStringLiteral("'\""),
                                   0));
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 10000));
    EXPECT_TRUE(ExecuteAndWaitIdle(QStringLiteral("/bin/sleep 5"), 1));
}

TEST_F(ExecuteProcess, NoShellSeesTheCommandLine)
{
    const QString injected = Path(QStringLiteral("x"));
    ASSERT_TRUE(ExecuteAndWaitIdle(QStringLiteral("/bin/sh ") + Path(QStringLiteral("record.sh")) +
                                       QStringLiteral(" a;touch ") + injected +
                                       QStringLiteral(" \"two words\" $HOME `id` >out"),
                                   1));
    EXPECT_EQ(RecordedArguments(), (QStringList{QStringLiteral("a;touch"), injected, QStringLiteral("two words"),
                                                QStringLiteral("$HOME"), QStringLiteral("`id`"),
                                                QStringLiteral(">out")}));
    EXPECT_FALSE(QFileInfo::exists(injected));
}

} // namespace executeprocesstest
