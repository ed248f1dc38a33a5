#pragma once
// Field names of dBase tables made from longer names. Pure; any thread.
#include <QString>

// Name in upper case as a dBase field name: a name of up to 10 characters
// stays whole; a longer one keeps its first 8 characters followed by Index
// as two digits (VELMI_DLOUHE_JMENO at 3 gives VELMI_DL03), so that the
// fields of one table stay apart. An Index of more than two digits takes
// its place from the name, so the result never exceeds the 10 characters
// a dBase field name holds.
QString MakeDbfName(const QString& Name, int Index);
