#pragma once
// The table passwords the user gave during this login, by database and
// graphic table (the part of a table's name before its first underscore):
// the user opened a protected table once, and the tables of the same
// graphic file and the SQL queries over them open with it until the logout.
// Held in memory only, never written anywhere (no template, configuration,
// log or file); the logout forgets them. Main thread only.
#include <QString>
#include <QStringList>

class TidaKeptPasswords
{
public:
    // Keeps Password for the graphic table of Table in Database (an empty
    // password is no password and is not kept); a later one replaces it.
    static void Keep(const QString& Database, const QString& Table, const QString& Password);
    // The password kept for the graphic table of Table in Database; empty
    // when none. Names compare case-insensitively.
    static QString Find(const QString& Database, const QString& Table);
    // Every distinct password kept, as the comma text a query takes.
    static QString All();
    static void Clear();
};
