// Where a test process keeps what the program stores in the user's folders:
// in a home of its own inside the temporary folder, so that tests running in
// parallel, and the user's own program, never see each other's settings.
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

TEST(TestHome, TheHomeIsATemporaryFolderOfThisProcess)
{
    const QString home = QDir::homePath();
    EXPECT_TRUE(Inside(home, QDir::tempPath())) << home.toStdString();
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

} // namespace

} // namespace testhometest
