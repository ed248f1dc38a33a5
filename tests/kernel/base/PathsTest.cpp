/*
 * Exercises the path helpers against real folders: the program's own temporary folder, unique file
 * names in it, shortened paths for display, a folder walk by mask, and names split at an
 * underscore. AppTempDir redirects TMPDIR before a test calls GetAppTempDir, so creation and
 * removal stay inside a folder of the test. FolderWalk builds a small tree, and its walk method
 * turns each callback into a relative name, which lets whole walks be compared as lists.
 */
#include "kernel/base/Paths.h"

#include "kernel/base/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <sys/stat.h>
#include <unistd.h>

namespace pathstest {

namespace {

// Creates an empty file or empties an existing one. A failed ASSERT leaves only this function; the
// calling test goes on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Uses lstat, so a link is reported as itself and not as its target. The result is the permission
// bits alone, or -1 when the name does not exist, which equals no mode. Pass the folder without
// its trailing slash, since lstat follows a link when the slash is there.
int modeOf(const QString& path)
{
    struct stat st{};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// Points the system's temporary folder (TMPDIR) at a folder of the test.
class AppTempDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FOld = qgetenv("TMPDIR");
        // An unset variable and an empty one both read as an empty array; this flag tells TearDown
        // which of the two to bring back.
        FHadOld = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(FRoot.path()));
    }
    void TearDown() override
    {
        // Runs while TMPDIR still points into the test's folder; after the restore, a path worked
        // out from it would lie in the real temporary folder.
        RemoveAppTempDir();
        if (FHadOld)
            qputenv("TMPDIR", FOld);
        else
            qunsetenv("TMPDIR");
    }
    QString expectedDir() const
    {
        // For user id 1000 this gives <root>/test_kernel_base-1000/, so two users of one temporary
        // folder do not meet.
        return FRoot.path() + u'/' + GetExeFileName() + u'-' + QString::number(::getuid()) + u'/';
    }

    karbo::test::TempDir FRoot;
    QByteArray FOld;
    bool FHadOld = false;
};

TEST(ExePaths, NameAndFolderOfTheRunningProgram)
{
    // Tied to the name of the test executable; renaming the build target means changing this text.
    EXPECT_EQ(GetExeFileName(), QStringLiteral("test_kernel_base"));
    const QString dir = GetExeDir();
    EXPECT_TRUE(dir.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo::exists(dir + GetExeFileName()));
}

TEST_F(AppTempDir, IsCreatedPerUserAndReadableByItsOwnerOnly)
{
    const QString dir = GetAppTempDir();
    EXPECT_EQ(dir, expectedDir());
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(modeOf(dir.chopped(1)), 0700);
    EXPECT_EQ(GetAppTempDir(), dir);  // a second call finds it

    // A folder left with a wider mode is narrowed again.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.chopped(1)).constData(), 0755), 0);
    GetAppTempDir();
    EXPECT_EQ(modeOf(dir.chopped(1)), 0700);
}

TEST_F(AppTempDir, MissingParentsAreCreated)
{
    qputenv("TMPDIR", QFile::encodeName(FRoot.path() + QStringLiteral("/a/b")));
    const QString dir = GetAppTempDir();
    EXPECT_TRUE(dir.startsWith(FRoot.path() + QStringLiteral("/a/b/")));
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST_F(AppTempDir, ANameTakenByAFileOrALinkIsAClearError)
{
    // Both a file and a link are made under the bare name, so the trailing slash has to go.
    const QString dir = expectedDir().chopped(1);
    touch(dir);
    try {
        GetAppTempDir();
        FAIL() << "a plain file was taken for the folder";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Chyba při zakládání dočasného adresáře")));
    }
    // The name must be free again, as a link cannot be created over an existing file.
    ASSERT_TRUE(QFile::remove(dir));

    // A link planted under our name, even to a folder, is refused.
    ASSERT_TRUE(QDir().mkdir(FRoot.file(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QFile::link(FRoot.file(QStringLiteral("elsewhere")), dir));
    EXPECT_THROW(GetAppTempDir(), EInOutError);
}

TEST_F(AppTempDir, UniqueNamesAndRemovalAtExit)
{
    const QString dir = GetAppTempDir();
    const QRegularExpression form(QStringLiteral("^rep\\d{4}\\.tmp$"));
    QSet<QString> names;
    for (int i = 0; i < 200; ++i) {
        const QString name = GetUniqueTempFileName(dir, QStringLiteral("rep"), QString());
        EXPECT_TRUE(name.startsWith(dir));
        EXPECT_TRUE(form.match(QFileInfo(name).fileName()).hasMatch()) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(name));  // not created by the routine
        // The routine only proposes a free name and reserves nothing. Without the file made here a
        // later call could return the same name, and the count of 200 below would fail.
        touch(name);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 200);
    // A folder without its trailing separator and an extension of the caller.
    const QString html = GetUniqueTempFileName(dir.chopped(1), QStringLiteral("page"), QStringLiteral(".html"));
    EXPECT_TRUE(html.startsWith(dir + QStringLiteral("page")));
    EXPECT_TRUE(html.endsWith(QStringLiteral(".html")));

    // Removal takes everything, and never follows a link out of the folder.
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("sub/deeper")));
    touch(dir + QStringLiteral("sub/deeper/x.txt"));
    const QString outside = FRoot.file(QStringLiteral("keep.txt"));
    touch(outside);
    // The link leads back to the root, which holds keep.txt and the folder being removed. A
    // removal that went through it would delete keep.txt.
    ASSERT_TRUE(QFile::link(FRoot.path(), dir + QStringLiteral("sub/link")));
    EXPECT_TRUE(RemoveAppTempDir());
    EXPECT_FALSE(QFileInfo::exists(dir));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(RemoveAppTempDir());  // nothing left to remove is no error
}

TEST(UniqueTempName, FindsTheLastFreeNameAndReportsAFullFolder)
{
    karbo::test::TempDir tmp;
    // Fills x0000.tmp to x9999.tmp, zero-padded to four digits, and leaves one gap at 4321. The
    // search must find that gap among 10000 names and, once it is filled too, throw instead of
    // looping.
    for (int n = 0; n < 10000; ++n)
        if (n != 4321)
            touch(tmp.file(QStringLiteral("x%1.tmp").arg(n, 4, 10, QChar(u'0'))));
    const QString last = GetUniqueTempFileName(tmp.path(), QStringLiteral("x"), QString());
    EXPECT_EQ(last, tmp.file(QStringLiteral("x4321.tmp")));
    touch(last);
    EXPECT_THROW(GetUniqueTempFileName(tmp.path(), QStringLiteral("x"), QString()), EInOutError);
}

TEST(ShortenPaths, LeadingFoldersGiveWayToDots)
{
    struct Case
    {
        const char* path;
        int max;
        const char* folder;
    } cases[] = {
        {"C:\\Data\\Projects\\2019\\Maps\\roads.shp", 20, "C:\\..\\2019\\Maps\\"},
        {"C:\\Data\\Projects\\2019\\Maps\\roads.shp", 100, "C:\\Data\\Projects\\2019\\Maps\\"},
        {"C:\\Data\\Maps\\x", 2, "C:\\..\\"},
        {"\\\\server\\share\\data\\maps\\x", 12, "\\..\\maps\\"},
        {"/home/user/data/projects/maps/a.txt", 16, "/../maps/"},
        {"/home/user/data/projects/maps/a.txt", 23, "/../data/projects/maps/"},
        {"data/projects/maps/a.txt", 13, "data/../maps/"},
        {"data/projects/maps/a.txt", 12, "data/../"},
        {"file.txt", 3, ""},
        {"", 10, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenPath(QString::fromUtf8(c.path), c.max), QString::fromUtf8(c.folder))
            << c.path << " " << c.max;
}

TEST(ShortenPaths, FileNamesKeepTheirName)
{
    const QString file = QStringLiteral("C:\\Data\\Projects\\2019\\Maps\\roads.shp");
    EXPECT_EQ(ShortenFileName(file, 100), file);
    EXPECT_EQ(ShortenFileName(file, 26), QStringLiteral("C:\\..\\2019\\Maps\\roads.shp"));
    EXPECT_EQ(ShortenFileName(QStringLiteral("/srv/data/roads.shp"), 100), QStringLiteral("/srv/data/roads.shp"));
    EXPECT_EQ(ShortenFileName(QStringLiteral("roads.shp"), 5), QStringLiteral("roads.shp"));
}

class FolderWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FRoot = FTmp.path() + u'/';
        ASSERT_TRUE(QDir().mkpath(FRoot + QStringLiteral("sub/deeper")));
        // A folder named like a text file shows whether a mask picks files, folders or both.
        ASSERT_TRUE(QDir().mkpath(FRoot + QStringLiteral("dir.txt")));
        for (const char* f : {"a.txt", "b.log", ".hidden.txt", "sub/c.txt", "sub/deeper/d.txt", "dir.txt/e.txt"})
            touch(FRoot + QString::fromUtf8(f));
    }
    // Stops after stopAfter entries; the default -1 lets the walk run to its end. The return value
    // of ForEachFile goes to FMatched, which holds the last walk only.
    QStringList walk(const QString& mask, bool recursive, bool includeDirs, int stopAfter = -1)
    {
        QStringList seen;
        FMatched = ForEachFile(
            FRoot + mask, recursive,
            [&](const QString& folder, const QFileInfo& entry, bool& stop) {
                // Relies on the folder arriving with its trailing separator: "sub/" + "c.txt". The
                // added slash tells folders from files in the list.
                seen << folder.mid(FRoot.size()) + entry.fileName() + (entry.isDir() ? "/" : "");
                if (stopAfter > 0 && seen.size() >= stopAfter)
                    stop = true;
            },
            includeDirs);
        return seen;
    }
    karbo::test::TempDir FTmp;
    QString FRoot;
    bool FMatched = false;
};

TEST_F(FolderWalk, FilesOfOneFolder)
{
    EXPECT_EQ(walk(QStringLiteral("*.txt"), false, false),
              (QStringList{".hidden.txt", "a.txt"}));
    EXPECT_TRUE(FMatched);
    EXPECT_TRUE(walk(QStringLiteral("*.none"), true, true).isEmpty());
    EXPECT_FALSE(FMatched);
}

TEST_F(FolderWalk, RecursiveWalkEntersOnlyMatchingFolders)
{
    // The mask *.* also takes names without a dot, such as sub. With *.txt below, sub is not
    // entered, so sub/c.txt is missed although its own name matches; dir.txt is entered but not
    // listed, as folders are not asked for.
    EXPECT_EQ(walk(QStringLiteral("*.*"), true, true),
              (QStringList{".hidden.txt", "a.txt", "b.log", "dir.txt/", "dir.txt/e.txt", "sub/",
                           "sub/c.txt", "sub/deeper/", "sub/deeper/d.txt"}));
    EXPECT_EQ(walk(QStringLiteral("*.txt"), true, false),
              (QStringList{".hidden.txt", "a.txt", "dir.txt/e.txt"}));
}

TEST_F(FolderWalk, StopEndsTheWalkAtEveryLevel)
{
    // The third entry is b.log, the last file of the root. If the stop ended only that folder's
    // files, dir.txt/e.txt would follow as a fourth.
    EXPECT_EQ(walk(QStringLiteral("*"), true, false, 3).size(), 3);
    // A walk without a callback answers false even though files match.
    EXPECT_FALSE(ForEachFile(FRoot + QStringLiteral("*"), true, nullptr, false));
}

TEST(NameParts, SplitAtTheFirstUnderscore)
{
    // In a name in angle brackets the first part gets its closing bracket back, while the second
    // keeps its own: <GRF_main> gives <GRF> and _main>, so joining the two does not restore the
    // name.
    struct Case
    {
        const char* name;
        const char* before;
        const char* from;
    } cases[] = {
        {"ROADS_2019_A", "ROADS", "_2019_A"},
        {"<GRF_main>", "<GRF>", "_main>"},
        {"plain", "plain", ""},
        {"<plain>", "<plain>", ""},
        {"_lead", "", "_lead"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamePartBeforeUnderscore(QString::fromUtf8(c.name)), QString::fromUtf8(c.before)) << c.name;
        EXPECT_EQ(NamePartFromUnderscore(QString::fromUtf8(c.name)), QString::fromUtf8(c.from)) << c.name;
    }
}

} // namespace

} // namespace pathstest
