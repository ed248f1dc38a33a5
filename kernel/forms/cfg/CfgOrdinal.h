#pragma once
// Stored enumerations of a configuration store read back safely.
#include "kernel/base/Log.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

// A stored ordinal of an enumeration of Count values. A missing key, and a
// text that is no number, read as Default; a number outside the enumeration
// reads as Default with a WRN line, so that a hand-edited store never gives
// an invalid value.
template <class E>
E ReadOrdinal(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Key, int Count, E Default)
{
    const int32_t value = Cfg->ReadInteger(Section, Key, int32_t(Default));
    if (value >= 0 && value < Count)
        return E(value);
    WriteLogLine(mtWrn, QStringLiteral("Nastavení \"%1\\%2\": hodnota %3 je mimo rozsah 0 až %4, platí výchozí %5")
                            .arg(Section, Key)
                            .arg(value)
                            .arg(Count - 1)
                            .arg(int(Default)));
    return Default;
}
