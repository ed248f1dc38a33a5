// Where a test process keeps what the program stores in the user's folders
// and its temporary files: in a home of its own made as a temporary folder,
// so that tests running in parallel, and the user's own program, never see
// each other's settings or files.
#include "kernel/base/UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace testhometest {

namespace {

QString Canonical(const QString& Path) { return QFileInfo(Path).canonicalFilePath(); }

bool Inside(const QString& Path, const QString& Folder)
{
    return !Folder.isEmpty() && Canonical(Path).startsWith(Canonical(Folder) + QLatin1Char('/'));
}

TEST(TestHome, TheHomeIsATemporaryFolderOfThisProcessAndHoldsItsTemporaryFiles)
{
    const QString home = QDir::homePath();
    // Both lie in one temporary folder made for the process, so that no two
    // processes share either.
    const QString own = QFileInfo(home).absolutePath();
    EXPECT_TRUE(Inside(home, own)) << home.toStdString();
    EXPECT_TRUE(Inside(QDir::tempPath(), own)) << QDir::tempPath().toStdString();
    EXPECT_TRUE(QFileInfo(QDir::tempPath()).isDir());
    for (const auto Location : {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation}) {
        const QString dir = QStandardPaths::writableLocation(Location);
        EXPECT_TRUE(Inside(dir, home)) << dir.toStdString();
    }
}

TEST(TestHome, TheProgramsSettingsAreWrittenInsideIt)
{
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    settings->setValue(QStringLiteral("Probe"), 1);
    settings->sync();
    ASSERT_EQ(settings->status(), QSettings::NoError);
    EXPECT_TRUE(QFileInfo::exists(settings->fileName()));
    EXPECT_TRUE(Inside(settings->fileName(), QDir::homePath())) << settings->fileName().toStdString();
    settings->remove(QStringLiteral("Probe"));
}

TEST(TestHome, TheProgramsSettingsAreTheOwnersAlone)
{
    QString file;
    {
        const std::unique_ptr<QSettings> settings = OpenUserSettings();
        settings->setValue(QStringLiteral("Login/LastName"), QStringLiteral("ADMIN"));
        file = settings->fileName();
    }
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions())
        << "0600";
    EXPECT_TRUE(QFileInfo(file).permissions().testFlag(QFile::ReadOwner));
    OpenUserSettings()->remove(QStringLiteral("Login"));
}

} // namespace

} // namespace testhometest
