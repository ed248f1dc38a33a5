#pragma once
// Text order of the engine's keys: the Czech collation ("ch" after "h", č ř š ž
// as letters of their own, accents deciding only between otherwise equal
// texts), with or without regard to case.
#include <QString>
#include <QStringView>

// The order of text keys: the Czech collation of kernel/base, made total.
// < 0, 0, > 0. Without regard to case, two texts are equal exactly when they
// differ in letter case only; with regard to case, only identical texts are.
int EngineTextCompare(QStringView a, QStringView b, bool caseSensitive);

