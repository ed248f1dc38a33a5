#pragma once
// What the collision-place benchmarks share: how many places they export
// (MSBENCH_PLACES, or the benchmark's size), and how many places a package
// of the export holds, read back from the package itself.
#include "BenchRawStore.h"
#include "BenchSize.h"
#include "accidents/data/RzvPackage.h"

#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

inline int CollisionPlaces()
{
    return qEnvironmentVariableIsSet("MSBENCH_PLACES") ? qEnvironmentVariableIntValue("MSBENCH_PLACES")
                                                       : BenchSize(50000, 300);
}

// The collision-place records of the package Archive whose graphic object
// it holds too; -1, said on stderr, when it cannot be unpacked or read.
inline long long PackagePlaces(const QString& Archive)
{
    QTemporaryDir unpacked;
    QString why;
    if (!RzvUnpack(Archive, unpacked.path(), why)) {
        std::fprintf(stderr, "the package %s does not unpack: %s\n", qPrintable(Archive), qPrintable(why));
        return -1;
    }
    sqlite3* db = OpenRawStore(unpacked.path());
    if (!db)
        return -1;
    sqlite3_stmt* st = nullptr;
    long long places = -1;
    const char* sql = "SELECT COUNT(*) FROM \"NEHODY_NehRzv\" r WHERE EXISTS (SELECT 1 FROM \"NEHODY\" o WHERE "
                      "o.\"Kind\" = r.\"Kind\" AND o.\"Level\" = r.\"Level\" AND o.\"Specif\" = r.\"Specif\" AND "
                      "o.\"Number\" = r.\"Number\")";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        places = sqlite3_column_int64(st, 0);
    else
        std::fprintf(stderr, "the package's places cannot be counted: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return places;
}
