#pragma once
// The definitions of the map base's tables in the configuration database:
// DigInfo (the attached files) and the palette's pile table. The program's
// own opening and the remote server's installation, which makes them before
// a user's program may not, take them from here.
#include "kernel/base/IdaDefs.h"
#include "kernel/ida/IdaTypes.h"

#include <QString>
#include <cstdint>

namespace diginfotable {

inline const QString TableName = QStringLiteral("DigInfo");
inline const QString IndexTableName = QStringLiteral("TableName");
inline const QString PaletteTableName = QStringLiteral("DigPalette");
inline constexpr TVersion TableVersion{5, 2}; // 2.5 (Minor first)
inline constexpr int32_t TableRecordSize = 39;
inline constexpr int MaxTableNameLength = 64;

inline const TidaFields& Fields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("TableName", "", idaAnsiString, MaxTableNameLength, fmData, ""),
        TidaField::Make("Id", "", idaWord16, 0, fmData, ""),
        TidaField::Make("Use", "", idaBoolean, 0, fmData, ""),
        TidaField::Make("RectY1", "", idaWord32, 0, fmData, ""),
        TidaField::Make("RectX1", "", idaWord32, 0, fmData, ""),
        TidaField::Make("RectY2", "", idaWord32, 0, fmData, ""),
        TidaField::Make("RectX2", "", idaWord32, 0, fmData, ""),
        TidaField::Make("Kinds", "", idaAnsiText, 0, fmData, ""),
        TidaField::Make("Levels", "", idaAnsiText, 0, fmData, ""),
        TidaField::Make("Count", "", idaInt64, 0, fmData, ""),
    });
    return f;
}

inline const TidaIndices& Indices()
{
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make(IndexTableName, "TableName", "", true, true, false, false),
    });
    return i;
}

inline TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftDigInfo, TableVersion, TableRecordSize, Owner, AppName);
}

} // namespace diginfotable
