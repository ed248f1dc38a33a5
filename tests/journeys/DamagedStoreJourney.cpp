// The graphic data's store file damaged on the disk while the program was
// not running (a disk that gave back another sector's bytes, a backup copied
// back half way): the next start names the damaged file to the user once and
// says what to do; the program goes on with what it can read, offers no
// rewrite of what it could not read (the file's levels) and still ends
// through its menu.
#include "journeys/Journey.h"

#include "platform/engine/Engine.h"
#include "support/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <gtest/gtest.h>

namespace damagedstorejourney {

using journey::TJourney;
using journey::TScript;

const QString cNewPassword = QStringLiteral("Poskozeny-Disk-26");
const QString cDamageTold = QStringLiteral("je poškozený.");

// Overwrites the page that holds the root of the table's rows with bytes
// that are no page; false with the reason in Why.
bool DamageTable(const QString& Folder, const QString& Table, QString& Why)
{
    karbo::test::StoreFileExec(Folder, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QStringList root = karbo::test::StoreFileRows(
        Folder, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(Table));
    const QStringList size = karbo::test::StoreFileRows(Folder, QStringLiteral("PRAGMA page_size"));
    const int page = root.value(0).toInt(), pageSize = size.value(0).toInt();
    if (page < 2 || pageSize <= 0) {
        Why = QStringLiteral("no table %1 (%2, %3)").arg(Table, root.join(u','), size.join(u','));
        return false;
    }
    QFile f(QDir(Folder).filePath(EngineStoreFileName));
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(page - 1) * pageSize) ||
        f.write(QByteArray(pageSize, '\x5a')) != pageSize) {
        Why = f.errorString();
        return false;
    }
    return true;
}

TEST(DamagedStoreJourney, TheDamagedFileIsNamedOnceAndTheProgramGoesOnAndEndsThroughItsMenu)
{
    TJourney j;
    const int first = j.Run([&](TJourney& J) -> TScript {
        auto in = journey::FirstLogIn(J, cNewPassword);
        co_await in;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    ASSERT_EQ(first, 0);
    const QString folder = j.File(QStringLiteral("data/grf"));
    const QString store = QDir::toNativeSeparators(QFileInfo(QDir(folder).filePath(EngineStoreFileName)).absoluteFilePath());
    QString why;
    ASSERT_TRUE(DamageTable(folder, QStringLiteral("Nehody"), why)) << why.toStdString();

    // What the damage costs is said where it strikes, and the log keeps it.
    j.ExpectInLog(QStringLiteral("poškozený"));
    QStringList told, others;
    const int second = j.Run([&](TJourney& J) -> TScript {
        const qsizetype before = J.LoginMessages.size();
        auto in = J.LogIn(cNewPassword);
        co_await in;
        for (const QString& m : J.LoginMessages.mid(before))
            (m.contains(cDamageTold) ? told : others) << m;
        // The messages that follow the main window, until none has come for
        // a second.
        for (int quiet = 0; quiet < 10;) {
            auto look = J.Pause(100);
            co_await look;
            QWidget* front = TJourney::FrontWindow();
            const QString text = TJourney::MessageText(front);
            if (text.isEmpty()) {
                ++quiet;
                continue;
            }
            quiet = 0;
            QPointer<QWidget> shown(front);
            (text.contains(cDamageTold) ? told : others) << text;
            J.Click(front, QStringLiteral("Ok"));
            auto closed = J.UntilTrue(QStringLiteral("the message to close"), [shown] { return !shown || !shown->isVisible(); });
            co_await closed;
        }
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(second, 0);
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(store)) << told[0].toStdString() << " / " << store.toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("obnovte soubor ze zálohy"))) << told[0].toStdString();
    EXPECT_TRUE(others.isEmpty()) << others.join(u'\n').toStdString();
    bool logged = false;
    for (const QString& line : j.LogProblems())
        logged = logged || line.contains(QStringLiteral("Soubor databáze je poškozený: ") + store);
    EXPECT_TRUE(logged) << j.LogProblems().join(u'\n').toStdString();
}

} // namespace damagedstorejourney
