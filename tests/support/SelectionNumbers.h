#pragma once
// The object numbers a selection set holds, in no order: what the selection
// tests compare. No set, and a set of no file, hold none.
#include "kernel/grffiles/SelectFile.h"

#include <QSet>

inline QSet<int32_t> SelectionNumbers(const ISelectFilePtr& Set)
{
    QSet<int32_t> out;
    if (Set && !Set->GetTableName().isEmpty())
        Set->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& Idt, double) { out << Idt.Number; });
    return out;
}
