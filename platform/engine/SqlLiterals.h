#pragma once
// The one place where values become SQL text. Text that a user typed reaches a
// statement only through these routines (or as a bound parameter), never by
// plain concatenation.
#include "kernel/base/DateTime.h"

#include <QString>
#include <QStringList>

// The body of an SQL string literal: every apostrophe doubled. For templates
// that already hold the surrounding apostrophes ("like '%VDS%'").
QString SqlEscapeStr(const QString& s);
// A complete SQL string literal: 'text' with apostrophes doubled.
QString SqlQuotedStr(const QString& s);
// A quoted identifier: "name" with double quotes doubled.
QString SqlQuotedIdent(const QString& name);
// Text as a LIKE pattern that matches exactly that text: "%", "_" and the
// escape character of SqlLikeNoCase stand for themselves.
QString SqlLikeLiteral(const QString& Text);
// The condition "<column> like '<Pattern>' escape '\' ignore case" on a
// quoted column; Pattern is a LIKE pattern (SqlLikeLiteral for its literal
// parts).
QString SqlLikeNoCase(const QString& Column, const QString& Pattern);
// The read of whole rows of a table under an alias that the rest may name:
// "SELECT TOP <Limit> <Alias>.* FROM "<Table>" AS <Alias> <Rest>", without
// the TOP part for a Limit below 1. Rest (a condition, an order) is SQL
// that the caller vouches for.
QString SqlSelectTopFrom(int Limit, const QString& Alias, const QString& Table, const QString& Rest);

// Literals of dates and times (days since 30 December 1899, the fraction
// being the time of day), written from the date and time fields alone,
// whatever the regional settings.
QString DateToSqlStr(TDateTime date);          // DATE 'YYYY-MM-DD'
QString TimeToSqlStr(TDateTime time);          // TIME 'HH:NN:SS'
QString DateTimeToSqlStr(TDateTime dateTime);  // TIMESTAMP 'YYYY-MM-DD HH:NN:SS'
// Each item as a string literal, joined by "," without blanks: 'a','b'.
QString StrArrayToSqlList(const QStringList& strings);

