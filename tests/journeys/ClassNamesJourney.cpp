// Pieces of the program reach pieces above them by class name. A name that
// nobody registers is skipped without a word, so a window that should follow
// a change silently stays as it was: after a login every name the program's
// sources run by name must be registered.
#include "journeys/Journey.h"

#include "kernel/forms/ClassCreators.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace classnamesjourney {

using journey::TJourney;
using journey::TScript;

// Every literal name given to RunClassCreator in the program's sources.
QStringList NamesRunByName()
{
    static const QRegularExpression call(QString::fromLatin1(R"re(RunClassCreator\(\s*QStringLiteral\("([^"]+)"\))re"));
    QSet<QString> names;
    for (const char* folder : {"kernel", "accidents", "app", "platform"}) {
        QDirIterator it(QStringLiteral(KARBO_SOURCE_TREE "/") + QLatin1String(folder), {QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = call.globalMatch(text); m.hasNext();)
                names.insert(m.next().captured(1));
        }
    }
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

TEST(ClassNamesJourney, EveryNameTheProgramRunsByNameIsRegisteredAfterTheLogin)
{
    const QStringList names = NamesRunByName();
    ASSERT_FALSE(names.isEmpty()) << "no call found under " KARBO_SOURCE_TREE;
    TJourney j;
    QStringList missing;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        for (const QString& name : names)
            if (!IsClassRegistered(name))
                missing << name;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

} // namespace classnamesjourney
