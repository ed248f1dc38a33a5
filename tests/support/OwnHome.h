#pragma once
// Every test process keeps the user's settings, data and state in a home of
// its own inside a temporary folder, removed when the process ends: the
// program keeps settings (the list of temporary tables to delete after a
// crash among them) in the user's configuration folder, and tests running
// in parallel, or beside the user's own program, must neither read nor
// change each other's. Its temporary files too: the program writes them
// under fixed names (a report's page is named after its title), and two
// shards of one executable run side by side. The cache folder stays the
// user's, so that font and shader caches are not rebuilt for every test.
// The benchmark that starts the program uses it too.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace karbo::test {

inline void UseOwnHome(const TempDir& Home)
{
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir::homePath() + QStringLiteral("/.cache")));
    const auto set = [&Home](const char* Name, const QString& Sub) {
        const QString dir = Home.file(Sub);
        QDir().mkpath(dir);
        qputenv(Name, QFile::encodeName(dir));
    };
    set("HOME", QStringLiteral("home"));
    set("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    set("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    set("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    set("TMPDIR", QStringLiteral("tmp"));
}

} // namespace karbo::test
