#pragma once
// A shapefile's attribute table (".dbf"), opened as a dBase table of a
// session of the registry's database manager. A table that the system
// creates gets the identity fields Kind, Level, Specif, Number and Gid, then
// the caller's fields under names safe for dBase; a table that exists keeps
// its own structure. The dBase driver writes its texts in windows-1250 with
// a ".cpg" saying so; the code page chosen here only picks the language
// byte of the header.
//
// Main thread only.
#include "kernel/exchange/shp/IdtRecordFile.h"

// The language byte of a created ".dbf": Latin 2 (31) or ANSI (87). Scoped:
// the plain names belong to the code pages of the text conversions.
enum class tCodePageShp { cpLatin2, cpAscii };

class IShpDbFile : public virtual IIdtRecordFile
{
};
using IShpDbFilePtr = std::shared_ptr<IShpDbFile>;

class TShpDbFile : public TIdtRecordFile, public virtual IShpDbFile
{
public:
    using TIdtRecordFile::TIdtRecordFile;

    // Opens aTableName of aDatabaseName in session aSessionName, creating it
    // when aCanCreate; without aCanCreate a table that is there is opened
    // for reading only. Indices only when aCanCreateIndex (and the driver
    // keeps them): "Idt", "Gid", then the caller's whose names are new. Nil,
    // with aError, when the table cannot be opened.
    static IShpDbFilePtr Open(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                              const TidaFields& aUserDefFields, const TidaIndices& aUserDefIndexes, bool aCanCreate,
                              bool aCanCreateIndex, TIdaError& aError, tCodePageShp aCodePage);
    static IShpDbFilePtr Open(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                              const TidaFields& aUserDefFields, bool aCanCreate, bool aCanCreateIndex,
                              TIdaError& aError, tCodePageShp aCodePage);

    // The fields of a new table: the five fixed ones, then each user field
    // under its safe name unless that name (case ignored) is taken.
    static TidaFields NewTableFields(const TidaFields& aUserDefFields);
};
