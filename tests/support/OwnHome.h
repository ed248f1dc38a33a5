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
//
// A process that is killed (a ctest timeout, a crash, kill -9) never
// removes its home, and a journey's home holds whole stores: a day of runs
// left gigabytes behind. So each home holds a file its process keeps locked
// for its whole life, and every new home first removes the homes whose lock
// nobody holds: the system drops a lock however its process ends.
#include "support/TestSupport.h"

#include <QString>

namespace karbo::test {

class OwnHome
{
public:
    // Sweeps the dead processes' homes, makes this process's home and points
    // HOME, the XDG folders and TMPDIR into it.
    OwnHome();
    ~OwnHome();
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;
    QString path() const { return FDir.path(); }

private:
    TempDir FDir;
    int FLock = -1;
};

// Removes the homes under Folder whose owner is gone, and the remains of
// one whose process ended while removing it (no lock file, ten minutes
// old); a home still being made (its lock file not yet in place) or held
// by a live process stays. Returns how many were removed.
int SweepDeadHomes(const QString& Folder);

// The name every home's folder starts with.
extern const char* const cOwnHomePrefix;

} // namespace karbo::test
