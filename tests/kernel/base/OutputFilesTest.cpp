// The files of one output replaced whole: the earlier file put aside comes
// back when the output is taken back and goes when the output is kept, a
// file that was not there is removed, and nothing hidden stays beside them.
#include "kernel/base/OutputFiles.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace outputfilestest {

namespace {

QByteArray readAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

void write(const QString& Path, const QByteArray& Data)
{
    ASSERT_TRUE(WriteWholeFile(Path, Data));
}

class ReplacedOutput : public testing::Test
{
protected:
    QStringList Entries() const
    {
        return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    karbo::test::TempDir Dir;
    TOutputFiles Files;
};

TEST_F(ReplacedOutput, UndoGivesTheEarlierFileBackAndRemovesANewOne)
{
    const QString old = Dir.file(QStringLiteral("a.dbf"));
    const QString fresh = Dir.file(QStringLiteral("b.dbf"));
    write(old, "earlier");
    Files.Replacing(old);
    Files.Replacing(fresh);
    EXPECT_FALSE(QFile::exists(old)) << "put aside before the output makes it anew";
    write(old, "cut");
    write(fresh, "cut");
    EXPECT_TRUE(Files.Undo());
    EXPECT_EQ(readAll(old), QByteArray("earlier"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("a.dbf")});
}

TEST_F(ReplacedOutput, AKeptOutputDropsTheEarlierFile)
{
    const QString old = Dir.file(QStringLiteral("a.dbf"));
    write(old, "earlier");
    Files.Replacing(old);
    write(old, "whole");
    Files.Clear();
    EXPECT_EQ(readAll(old), QByteArray("whole"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("a.dbf")});
    EXPECT_TRUE(Files.Paths().isEmpty());
}

TEST_F(ReplacedOutput, AnEarlierFileThatTheOutputNeverMadeAnewComesBackToo)
{
    const QString old = Dir.file(QStringLiteral("a.cpg"));
    write(old, "earlier");
    Files.Replacing(old);
    // A second claim keeps the first one's file aside.
    Files.Replacing(old);
    EXPECT_TRUE(Files.Undo());
    EXPECT_EQ(readAll(old), QByteArray("earlier"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("a.cpg")});
}

TEST_F(ReplacedOutput, AForgottenFileIsPutBackUntouched)
{
    const QString old = Dir.file(QStringLiteral("a.dbf"));
    write(old, "earlier");
    Files.Replacing(old);
    Files.Forget(old);
    EXPECT_EQ(readAll(old), QByteArray("earlier"));
    EXPECT_TRUE(Files.Undo());
    EXPECT_EQ(readAll(old), QByteArray("earlier"));
}

} // namespace

} // namespace outputfilestest
