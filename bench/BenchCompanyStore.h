#pragma once
// The company register of the benchmarks read the hand-written way: point
// queries on the engine's store file through SQLite's C API, on a connection
// set up as the engine's are.
#include "BenchRawStore.h"

#include <QString>
#include <sqlite3.h>

#include <cstdint>

// The register's table "Company" in the store file of Folder, read only.
struct TRawCompanies
{
    sqlite3* Db = nullptr;
    sqlite3_stmt* ById = nullptr;
    sqlite3_stmt* ByIc = nullptr;
    QString Book;
    TRawCompanies(const QString& Folder, const QString& CodeBookName) : Book(CodeBookName)
    {
        Db = OpenRawStore(Folder);
        // The key indexes of the register compare texts without regard to case.
        sqlite3_prepare_v2(Db, "SELECT Name FROM Company WHERE CodeBookName = ?1 COLLATE CZ_CI AND Id = ?2", -1,
                           &ById, nullptr);
        sqlite3_prepare_v2(Db,
                           "SELECT Id FROM Company WHERE CodeBookName = ?1 COLLATE CZ_CI AND IC = ?2 COLLATE CZ_CI",
                           -1, &ByIc, nullptr);
    }
    ~TRawCompanies()
    {
        sqlite3_finalize(ById);
        sqlite3_finalize(ByIc);
        sqlite3_close(Db);
    }
    TRawCompanies(const TRawCompanies&) = delete;
    TRawCompanies& operator=(const TRawCompanies&) = delete;

    // The company's name; NotFound when there is none.
    QString Name(uint32_t Id, const QString& NotFound = QString())
    {
        sqlite3_bind_text16(ById, 1, Book.utf16(), int(Book.size() * 2), SQLITE_STATIC);
        sqlite3_bind_int64(ById, 2, Id);
        QString name = NotFound;
        if (sqlite3_step(ById) == SQLITE_ROW)
            name = QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(ById, 0)),
                           sqlite3_column_bytes16(ById, 0) / 2);
        sqlite3_reset(ById);
        return name;
    }
    uint32_t Id(const QString& Ic)
    {
        sqlite3_bind_text16(ByIc, 1, Book.utf16(), int(Book.size() * 2), SQLITE_STATIC);
        sqlite3_bind_text16(ByIc, 2, Ic.utf16(), int(Ic.size() * 2), SQLITE_STATIC);
        uint32_t id = 0;
        if (sqlite3_step(ByIc) == SQLITE_ROW)
            id = uint32_t(sqlite3_column_int64(ByIc, 0));
        sqlite3_reset(ByIc);
        return id;
    }
};
