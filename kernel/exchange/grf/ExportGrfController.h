#pragma once
// The export of graphic objects (all of a graphic file's, or the layer's
// selection) into another graphic file of the program, named by its path:
// the folder is the destination's database and the name without extension
// its table. Along with the objects go what they need to look and behave
// the same there: the levels (merged), the palette, the table of definition
// files (every link pointed into the destination's own database), the
// point, line and hatch definitions the objects and their styles use, the
// styles of the configured styles file that the objects use, their records
// in the application's level databases, their documents and, on request,
// the user information file.
//
// A destination that is the source itself is refused before anything is
// written: emptying it first would delete the objects about to be read.
// Main thread only, like the files it holds.
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/ida/IdaTypes.h"

#include <QList>
#include <QSet>

class IDbFile;
class IDocumentLinkFile;
class IObjStyles;
class IObjStyleThemes;
class IObjLinkTable;

class IExportGrfController : public virtual IExportController
{
public:
    virtual QString GetDestDatabaseName() const = 0;
    virtual QString GetDestTableName() const = 0;
    virtual QString GetDestPassword() const = 0;
    virtual void SetDestPassword(const QString& Value) = 0;
    virtual bool GetExportDefFiles() const = 0;
    virtual void SetExportDefFiles(bool Value) = 0;
    virtual bool GetExportInternalDB() const = 0;
    virtual void SetExportInternalDB(bool Value) = 0;
    virtual bool GetExportDocuments() const = 0;
    virtual void SetExportDocuments(bool Value) = 0;
    virtual bool GetExportUserInfoFile() const = 0;
    virtual void SetExportUserInfoFile(bool Value) = 0;
    virtual TTriStateCollision GetGlobalCollision() const = 0;
    virtual void SetGlobalCollision(TTriStateCollision Value) = 0;
    // The destination, opened (created when missing) at the first call and
    // kept while DestFileName names the same table; null with Error filled
    // when it cannot be opened.
    virtual IGrfFilePtr GetDestFile(TIdaError& Error) = 0;
};
using IExportGrfControllerPtr = std::shared_ptr<IExportGrfController>;

class TExportGrfController : public TExportController, public virtual IExportGrfController
{
public:
    // The session in which the destination's database is a folder.
    static const QString LocalSession; // "local"
    static const QString StylesTable;  // "Styles"
    static const QString DocSuffix;    // "_Doc"
    static const QString CollisionCaption; // "Export grafických objektů"
    static const QString MsgSameAsSource;

    TExportGrfController(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword);
    ~TExportGrfController() override;

    // The database (folder) and table a destination path names.
    static QString DatabaseOfPath(const QString& FileName);
    static QString TableOfPath(const QString& FileName);
    // Whether a folder holds a store of the engine: only one that does can
    // hold the destination table, and asking one that does not would make it.
    static bool HoldsStore(const QString& Folder);
    // Whether a destination path names the source table itself (the folder
    // and table compared as the engine compares them).
    bool IsSourcePath(const QString& FileName) const;

    QString GetDestDatabaseName() const override { return DatabaseOfPath(FDestFileName); }
    QString GetDestTableName() const override { return TableOfPath(FDestFileName); }
    QString GetDestPassword() const override { return FDestPassword; }
    void SetDestPassword(const QString& Value) override { FDestPassword = Value; }
    bool GetExportDefFiles() const override { return FExportDefFiles; }
    void SetExportDefFiles(bool Value) override { FExportDefFiles = Value; }
    bool GetExportInternalDB() const override { return FExportInternalDB; }
    void SetExportInternalDB(bool Value) override { FExportInternalDB = Value; }
    bool GetExportDocuments() const override { return FExportDocuments; }
    void SetExportDocuments(bool Value) override { FExportDocuments = Value; }
    bool GetExportUserInfoFile() const override { return FExportUserInfoFile; }
    void SetExportUserInfoFile(bool Value) override { FExportUserInfoFile = Value; }
    TTriStateCollision GetGlobalCollision() const override { return FGlobalCollision; }
    void SetGlobalCollision(TTriStateCollision Value) override { FGlobalCollision = Value; }
    IGrfFilePtr GetDestFile(TIdaError& Error) override;

    bool PerformProcessing() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

protected:
    void SaveObjectCallBack(const IGrfObjectPtr& GrfObj) override;
    void GetProcessingError(QString& Text) override;

private:
    struct TLevelDbRec
    {
        uint16_t Level = 0;
        std::shared_ptr<IDbFile> DbFile;
    };

    // False when the user chose to end the run.
    bool OpenDocuments();
    void ClearDestination();
    void ExportLevels();
    void ExportPalette();
    void ExportLinkTable();
    void CollectStyles();
    // The problems of one object are appended to Msgs.
    void CopyUsedStyles(const IGrfObjectPtr& Obj);
    void CopyDefinitions(const IGrfObjectPtr& Obj, QStringList& Msgs);
    void CopyDefinition(uint8_t Kind, const QString& DefLink, int32_t DefNumber, bool StylePass, QStringList& Msgs);
    void CopyLevelRecord(const TGrfIdt& OldIdt, const IGrfObjectPtr& Obj, QStringList& Msgs);
    void CopyDocuments(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt, QStringList& Msgs);
    // The destination definition file of the table; null with the reason in Msgs.
    IGrfFilePtr GetDestDefFile(const QString& TableName, bool& Created, QStringList& Msgs);
    // The level database of a level in the source or the destination
    // (opened once, kept); null when the level has none or it cannot be
    // opened (the reason in Msgs at that first open).
    std::shared_ptr<IDbFile> LevelDbFile(uint16_t Level, bool Dest, QStringList& Msgs);
    bool OverwriteInForce() const { return FCollision == csOverwrite || FCollision == csOverwriteAll; }
    // Takes away what opening the destination made (a new store and what
    // came beside it, or a new table in a store that was there) and closes
    // the destination: a run that failed, or a destination given up,
    // leaves the folder as it found it.
    void RemoveMade();

    TCollisionSolution FCollision = csNone;
    IGrfFilePtr FDestFile;
    QList<TCacheGrfFileRec> FDestDefFiles;
    // Keyed by database and table.
    QList<TCacheGrfFileRec> FSourceDefFiles;
    QList<TLevelDbRec> FSourceDbFiles;
    QList<TLevelDbRec> FDestDbFiles;
    IGrfFilePtr FStylesFile;
    std::shared_ptr<IObjLinkTable> FSourceLinks;
    std::shared_ptr<IObjLinkTable> FStylesLinks;
    std::shared_ptr<IObjStyleThemes> FSourceObjThemes;
    QList<std::shared_ptr<IObjStyles>> FSourceObjStyles;
    QList<std::shared_ptr<IObjStyles>> FDestObjStyles;
    bool FExportDefFiles = false;
    bool FExportInternalDB = true;
    bool FExportDocuments = true;
    bool FExportUserInfoFile = false;
    QString FDestPassword;
    TTriStateCollision FGlobalCollision = gcsRequest;
    std::shared_ptr<IDocumentLinkFile> FSourceDocumentFile;
    std::shared_ptr<IDocumentLinkFile> FDestDocumentFile;
    // The definitions copied in this run, so that each is copied once.
    QSet<QString> FCopiedDefs;
    bool FProcessingStarted = false;
    // What opening the destination made: its folder, the entries new in it
    // when the store itself is new, else the new table; cleared by a run
    // that succeeds.
    QString FMadeFolder;
    QStringList FMadeEntries;
    QString FMadeTable;
};
