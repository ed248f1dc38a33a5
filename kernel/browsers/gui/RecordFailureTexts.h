#pragma once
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
