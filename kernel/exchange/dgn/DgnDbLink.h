#pragma once
// The database side of a design-file export with database linkage: every
// linked element carries an MSLINK that points to a record of a dBase link
// table, and the catalogue MSCATLOG.DBF lists the link tables with their
// entity numbers. The tables go into the design file's folder through a
// temporary dBase database of the session of type stBDE.
//
// Only MSCATLOG.DBF and the link tables this export names are created or
// replaced in that folder: a database of that name left from an earlier run
// is only unregistered, and a table name that is no plain dBase name (a path,
// "..") is refused, the object then getting no linkage.
//
// The tables are files of the export's output: each is claimed in the
// output's files before it is made (an earlier table of the name put
// aside), so that a failed export takes them back with the design file.
// A write the disk did not take is kept (the first one, with its file and
// cause) and ends the export.
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/exchange/dgn/DgnElement.h"

#include <QMap>

class IidaManager;
class IidaSession;
class IidaDatabase;
class IidaTable;
class TOutputFiles;
using IidaTablePtr = std::shared_ptr<IidaTable>;

// Fills the application's fields of a link record (table, object, record).
using TAddDbData = std::function<void(const IidaTablePtr& Tbl, const IGrfObjectPtr& GrfObj, void* Rec)>;

inline const QString DgnMsCatlogTable = QStringLiteral("MSCATLOG.DBF");

// The catalogue's and the link tables' fields and indexes as declared.
TidaFields DgnMsCatlogFields();
TidaIndices DgnMsCatlogIndices();
TidaFields DgnLinkTableFields();
TidaIndices DgnLinkTableIndices();
// A name a link table may have: a plain file name of the database's folder.
bool DgnPlainTableName(const QString& Name);

// The session of type stBDE of Ida, a session "BDE" of that type, started
// automatically, added when there is none; its name in SessionName. Null
// when there is none and none can be added.
std::shared_ptr<IidaSession> DgnDbfSession(const std::shared_ptr<IidaManager>& Ida, QString& SessionName);
// The database DbName of Session over Folder, registered anew: an earlier
// database of that name is only unregistered, for its folder may be a
// user's folder holding anything. Raises when it cannot be registered or
// opened.
std::shared_ptr<IidaDatabase> DgnDbfFolderDatabase(const std::shared_ptr<IidaSession>& Session,
                                                   const QString& DbName, const QString& Folder);

class tDgnDbLink
{
public:
    // DgnFileName places the tables; ProgramName names the database
    // ("TMP_" and the program's file name without extension when empty).
    tDgnDbLink(std::shared_ptr<IidaManager> Ida, const QString& DgnFileName, const QString& ProgramName = QString());
    ~tDgnDbLink();
    tDgnDbLink(const tDgnDbLink&) = delete;
    tDgnDbLink& operator=(const tDgnDbLink&) = delete;

    bool MakeDbLink() const { return FMakeDbLink; }
    // Switched on the first time, the session, the database and the
    // catalogue are prepared; when that fails the flag stays off and
    // ErrMsg says why. Switched off, only the flag is cleared.
    void SetMakeDbLink(bool Value);
    const QString& ErrMsg() const { return FErrMsg; }
    const QString& DbName() const { return FDbName; }
    const QString& SessionName() const { return BDESess; }

    // Linkage for one object before its element is written: False when the
    // object gets none. Otherwise Param holds the element's linkage and,
    // for an object not on level 0, its record is in the link table.
    bool LinkObject(const IGrfObjectPtr& GrfObj, tDbLinkParam& Param);
    // Closes the tables; false when a write of them did not reach the disk
    // (then or before).
    bool Close();
    // The first write of a table that the disk did not take: its file and
    // cause; empty while there was none.
    const QString& WriteFailedFile() const { return FWriteFailedFile; }
    const QString& WriteFailure() const { return FWriteFailure; }

    // Where the tables' files are claimed before they are made; none
    // claims nothing.
    TOutputFiles* OutputFiles = nullptr;

    bool MakeIdxFile = false;
    TGetTblName GetTblName;
    TAddStructTbl AddStructTbl;
    TAddDbData AddDbData;
    TGetEntityNum GetMapID;
    TGetEntityNum EntityNum;
    TMSCatlog MSCatlog;

private:
    bool prepare();
    bool openLinkTable(const IGrfObjectPtr& GrfObj, const QString& Name);
    bool writeLinkRecord(const IGrfObjectPtr& GrfObj, int32_t MsLink);
    // Table Name made anew in the folder, its files claimed first.
    bool createTable(const QString& Name, const TidaFields& Fields, const TidaIndices& Indices);
    // Notes the first failed write of Table (a dBase write the disk did not
    // take); true when Table has one.
    bool noteWriteFailure(const IidaTablePtr& Table);
    void writeFailed(const QString& File, const QString& Cause);

    std::shared_ptr<IidaManager> FIda;
    QString FDgnFileName;
    QString FProgramName;
    bool FMakeDbLink = false;
    bool FPrepared = false;
    QString BDESess;
    QString FDbName;
    QString FErrMsg;
    std::shared_ptr<IidaDatabase> FDatabase;
    IidaTablePtr TblMsc;
    IidaTablePtr TblDBF;
    // Link tables made in this file by upper-cased name: name and counter.
    QMap<QString, QPair<QString, int32_t>> FTblNames;
    int32_t FIdEntity = 0;
    QString FWriteFailedFile;
    QString FWriteFailure;
};
