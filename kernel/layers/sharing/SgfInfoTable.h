#pragma once
// The definition of the sharings' table SfgInfo of the configuration
// database. The program's own opening and the remote server's
// installation, which makes it before a user's program may not, take it
// from here.
#include "kernel/base/IdaDefs.h"
#include "kernel/ida/IdaTypes.h"

#include <QString>
#include <cstdint>

namespace sgfinfotable {

inline const QString TableName = QStringLiteral("SfgInfo");
inline const QString IndexName = QStringLiteral("Name");
inline constexpr TVersion TableVersion{2, 1}; // 1.2 (Minor first)
inline constexpr int32_t TableRecordSize = 9;
inline constexpr int MaxNameLength = 32;

inline const TidaFields& Fields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("SharingName", "", idaAnsiString, MaxNameLength, fmData, QStringLiteral("Sdílení")),
        TidaField::Make("Use", "", idaBoolean, 0, fmData, QStringLiteral("Použít")),
        TidaField::Make("Cfg", "", idaBlob, 0, fmData, QStringLiteral("Nastavení")),
    });
    return f;
}

inline const TidaIndices& Indices()
{
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make(IndexName, "SharingName", QStringLiteral("Sdílení"), true, true, false, false),
    });
    return i;
}

inline TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftSgfInfo, TableVersion, TableRecordSize, Owner, AppName);
}

} // namespace sgfinfotable
