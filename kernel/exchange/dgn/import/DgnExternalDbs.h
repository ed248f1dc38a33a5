#pragma once
// The dBase side of the design-file imports with database linkage: the
// drawing's catalogue MSCATLOG.DBF names the dBase table of each entity,
// and an element's linkage (entity, MSLINK) points to a record of that
// table. The catalogue and the entity tables are found in the drawing's
// folder without regard to the case of their names, through a temporary
// dBase database of the session of type stBDE over that folder, and each is
// read once into memory (the dBase driver has no indexes to seek in). An
// earlier database of the same name is only unregistered, never a file of
// the folder deleted; a table name that is no plain file name is never
// opened. Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IdaDefs.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>

class IDgnLinkDbFile;
class IidaDatabase;

// An entity table as read: its fields and its records by MSLINK (the first
// record of a key kept). Readable is false for a table that could not be
// read or is not there.
struct TDgnEntityTable
{
    bool Readable = false;
    TidaFields Fields;
    QHash<qint64, QVariantList> Records;
};

class TDgnExternalDbs
{
public:
    // The step at which preparing failed.
    enum TFailure { efNone, efSession, efDatabaseDelete, efDatabaseCreate, efNoCatalogue, efCatalogue };

    // The session of type stBDE (a session "BDE" added when there is none),
    // the database DbName over the folder of DgnFile and its catalogue
    // read. Null with Failure and the reason in Why when a step fails.
    static std::unique_ptr<TDgnExternalDbs> Open(const QString& DgnFile, const QString& DbName, TFailure& Failure,
                                                 QString& Why);
    // "TMP1_" and the program's file name without path and extension.
    static QString ImportDbName();
    // The catalogue's table names may carry the extension; the link tables'
    // names do not.
    static QString WithoutDbf(const QString& Name);

    const QString& SessionName() const { return FSession; }
    const QString& Folder() const { return FFolder; }
    // The catalogue's TABLENAME of Entity; empty when it lists none.
    QString TableOfEntity(uint16_t Entity) const { return FEntities.value(Entity); }
    // The entity table by its catalogue name, read at its first use; Why
    // says, once, why a table that exists cannot be read.
    const TDgnEntityTable& Table(const QString& Name, QString& Why);

    // A new record of the import link table File with the values of Record
    // (fields of Source) under their names and Idt's Kind, Level, Specif and
    // Number; true when it was written.
    static bool CopyRecord(IDgnLinkDbFile& File, const TDgnEntityTable& Source, const QVariantList& Record,
                           const TGrfIdt& Idt);

private:
    TDgnExternalDbs() = default;
    // The file of a table in the folder, its name compared without regard
    // to case; empty when there is none.
    QString fileOf(const QString& Name) const;
    std::shared_ptr<class IidaTable> open(const QString& File) const;

    QString FFolder;
    QString FSession;
    std::shared_ptr<IidaDatabase> FDatabase;
    QHash<qint64, QString> FEntities;
    QHash<QString, TDgnEntityTable> FTables;
};
