#pragma once
// The import link table: for every graphic object that an import with
// database linkage made, the attribute record of the external table that
// was linked to its drawing element, keyed by the object's identity. One
// table per external table, in the database of the destination graphic
// file; the fields are Kind, Level, Specif and Number, then the external
// table's fields.
//
// Main thread only.
#include "kernel/exchange/shp/IdtRecordFile.h"

class IDgnLinkDbFile : public virtual IIdtRecordFile
{
};
using IDgnLinkDbFilePtr = std::shared_ptr<IDgnLinkDbFile>;

class TDgnLinkDbFile : public TIdtRecordFile, public virtual IDgnLinkDbFile
{
public:
    using TIdtRecordFile::TIdtRecordFile;

    // Opens (creating or restructuring it) the link table of a database of a
    // session of the registry's database manager. A user field whose name
    // (case ignored) is one of the four fixed fields or an earlier user field
    // is left out. Nil, with aError, when the table cannot be opened; on
    // success aError holds no error and "Idt" is the active index.
    static IDgnLinkDbFilePtr Open(const QString& aSessionName, const QString& aDatabaseName,
                                  const QString& aTableName, const TidaFields& aUserDefFields, bool aCanCreate,
                                  TIdaError& aError);
    // The fields of a link table for these user fields.
    static TidaFields Fields(const TidaFields& aUserDefFields);
};
