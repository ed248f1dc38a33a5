#pragma once
// The header of a detail table of the police accident data as the table is
// created: that of every attribute table (the server client's owner,
// application and time) with the detail tables' version, record size and
// comment. Header only, for the code that opens the tables and links the
// graphic-file tables anyway.
#include "accidents/data/NehodaPolDefs.h"
#include "kernel/grffiles/DbFile.h"

inline TidaTableInfo SouborPolTableInfo(tSouboryPol Soubor)
{
    TidaTableInfo info = TDbFile::TableInfo(SouborPolVersion(Soubor), SouborPolRecordSize(Soubor));
    info.Comment = cSouborPolComment;
    return info;
}
