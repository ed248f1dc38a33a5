#pragma once
// What the browsers of code books and registers share.
//
// The messages a browser of a code book or register shows when a record
// cannot be read, written or deleted: the identifier's caption and value,
// the database and the table, in that order.
#include <QString>

inline const QString ReadFailure =
    QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
inline const QString WriteFailure =
    QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
inline const QString DeleteFailure =
    QStringLiteral("<B>Záznam se nepodařilo smazat!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");

// The images of the record commands in the shared strip.
constexpr int RecordShowImage = 131;
constexpr int RecordAddImage = 132;
constexpr int RecordEditImage = 133;
constexpr int RecordDeleteImage = 134;

// A selection is filled in one statement; a long list on a busy store may
// take a while.
constexpr int PreSelectTimeout = 60000;
