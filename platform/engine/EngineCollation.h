#pragma once
// Text order of the engine's keys: the Czech collation ("ch" after "h", č ř š ž
// as letters of their own, accents deciding only between otherwise equal
// texts), with or without regard to case, and LIKE matching that folds case
// for every letter, not only ASCII.
#include <QString>
#include <QStringView>

// The order of text keys: the Czech collation of kernel/base, made total.
// < 0, 0, > 0. Without regard to case, two texts are equal exactly when they
// differ in letter case only; with regard to case, only identical texts are.
int EngineTextCompare(QStringView a, QStringView b, bool caseSensitive);

// SQL LIKE: "%" any run, "_" one character, Escape (when not null) quotes the
// next pattern character.
bool LikeMatch(QStringView text, QStringView pattern, QChar escape, bool caseSensitive);
