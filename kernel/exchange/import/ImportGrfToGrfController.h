#pragma once
// The import of graphic objects from another graphic file of the program
// into the active file of the graphic-file layer. Every copied object becomes
// a new object of the active file: its levels mapped by the level links, its
// Specif field cleared, its external links dropped, its colours remapped to
// the active palette, its identifier renewed by the chosen method, and it is
// stamped with the importing user and the server's time. The point, line and
// hatch definitions the objects use are carried along on request (each once
// per run, collisions answered by the preset or the user), and the style of
// a style theme of the source's "Styles" table can be applied on the way.
//
// The whole run is one undo step of the archive and one transaction of the
// active database (TImportRun): a source that cannot be read to its end, or
// an exception, leaves the active file, its levels, its definition files and
// its link table as they were. Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaTypes.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class ILayerGRF;
class IObjLinkTable;
class IObjStyles;

class IImportGrfToGrfController
{
public:
    virtual ~IImportGrfToGrfController() = default;
    virtual TidaConnectionType GetSourceConnectionType() const = 0;
    virtual void SetSourceConnectionType(TidaConnectionType Value) = 0;
    virtual QString GetSourceFileName() const = 0;
    virtual void SetSourceFileName(const QString& Value) = 0;
    virtual QString GetSourcePassword() const = 0;
    virtual void SetSourcePassword(const QString& Value) = 0;
    virtual TDroKinds GetSelectedKinds() const = 0;
    virtual void SetSelectedKinds(const TDroKinds& Value) = 0;
    virtual QList<uint16_t> GetSelectedLevels() const = 0;
    virtual void SetSelectedLevels(const QList<uint16_t>& Value) = 0;
    virtual TGrfLevelLinks GetLevelLinks() const = 0;
    virtual void SetLevelLinks(const TGrfLevelLinks& Value) = 0;
    virtual TTriStateCollision GetGlobalCollisionDef() const = 0;
    virtual void SetGlobalCollisionDef(TTriStateCollision Value) = 0;
    virtual TNewIdtMethod GetNewIdtMethod() const = 0;
    virtual void SetNewIdtMethod(TNewIdtMethod Value) = 0;
    virtual bool GetImportDefs() const = 0;
    virtual void SetImportDefs(bool Value) = 0;
    virtual bool GetApplyStyle() const = 0;
    virtual void SetApplyStyle(bool Value) = 0;
    virtual int32_t GetTheme() const = 0;
    virtual void SetTheme(int32_t Value) = 0;
    virtual bool GetAcceptIdt() const = 0;
    virtual void SetAcceptIdt(bool Value) = 0;
    // The run; what it did is reported to the user at its end.
    virtual void Import() = 0;
    // The settings in the section Section + "\Controller" of Cfg; the
    // source's password is never kept.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    // Opens the source, asking for its password while the stored one is
    // refused; null with Error filled when it cannot be opened.
    virtual IGrfFilePtr SourceFile(TIdaError& Error) = 0;
    // Where the source lies: the session ("local" for a local store, the
    // default session for a network table), its database (the folder of a
    // local store) and its table.
    virtual QString SourceSessionName() const = 0;
    virtual QString SourceDatabaseName() const = 0;
    virtual QString SourceTableName() const = 0;
};
using IImportGrfToGrfControllerPtr = std::shared_ptr<IImportGrfToGrfController>;

class TImportGrfToGrfController : public IImportGrfToGrfController
{
public:
    // The session of a local store.
    static const QString LocalSession; // "local"
    // The source's style table.
    static const QString StylesTable; // "Styles"
    // The caption of the archive step and of the collision question.
    static const QString ArchiveCaption; // "Import grafiky z interního formátu"
    static const QString CollisionCaption; // "Import grafických objektů"
    static const QString ProgressCaption; // "Importuji"

    TImportGrfToGrfController();
    ~TImportGrfToGrfController() override;

    // The graphic-file layer whose active file the import writes into; null
    // without one.
    static std::shared_ptr<ILayerGRF> GrfLayer();

    // What the imports from a graphic file share, whatever they write into.
    // Where a source named FileName for the connection Type lies: the
    // session ("local" for a local store, the default session for a network
    // table "database->table", none for any other type), the database (the
    // folder of a local store) and the table (the file name without its
    // extension).
    static QString SourceSessionOf(TidaConnectionType Type);
    static QString SourceDatabaseOf(TidaConnectionType Type, const QString& FileName);
    static QString SourceTableOf(TidaConnectionType Type, const QString& FileName);
    // Opens the source as a file of LayerType, asking for the password
    // ("Zadejte přístupové heslo") while the one in Password is refused;
    // Password keeps the one that opened it. Null with Error when it cannot
    // be opened or the user cancelled.
    static IGrfFilePtr OpenSourceAsking(TLayerType LayerType, const QString& Session, const QString& Database,
                                        const QString& Table, QString& Password, const TidaTableOpenOptions& Options,
                                        TIdaError& Error);
    // The filter of a source's objects: the graphic kinds 1 to 9 of Kinds on
    // Levels (in their order, each once).
    static QString ObjectFilterOf(const TByteSet& Kinds, const QList<uint16_t>& Levels);
    // The kinds 0 to 15 of a set of bytes, and back.
    static TDroKinds DroKindsOf(const TByteSet& Kinds);
    static TByteSet ByteSetOf(const TDroKinds& Kinds);
    // The link table of definition files of File (empty when it has none).
    static std::shared_ptr<IObjLinkTable> ReadLinkTable(const IGrfFilePtr& File);
    // A link added, or pointed at Table when the name is there already.
    static void PutLink(IObjLinkTable& Links, const QString& Name, const TIdaFullName& Table);

    TidaConnectionType GetSourceConnectionType() const override { return FSourceConnectionType; }
    void SetSourceConnectionType(TidaConnectionType Value) override { FSourceConnectionType = Value; }
    QString GetSourceFileName() const override { return FSourceFileName; }
    void SetSourceFileName(const QString& Value) override { FSourceFileName = Value; }
    QString GetSourcePassword() const override { return FSourcePassword; }
    void SetSourcePassword(const QString& Value) override { FSourcePassword = Value; }
    // Only kinds 1 to 9 are graphic objects; the others are kept but never
    // reach the filter.
    TDroKinds GetSelectedKinds() const override;
    void SetSelectedKinds(const TDroKinds& Value) override;
    QList<uint16_t> GetSelectedLevels() const override { return FSelectedLevels; }
    void SetSelectedLevels(const QList<uint16_t>& Value) override { FSelectedLevels = Value; }
    TGrfLevelLinks GetLevelLinks() const override { return FLevelLinks; }
    void SetLevelLinks(const TGrfLevelLinks& Value) override { FLevelLinks = Value; }
    TTriStateCollision GetGlobalCollisionDef() const override { return FGlobalCollisionDef; }
    void SetGlobalCollisionDef(TTriStateCollision Value) override { FGlobalCollisionDef = Value; }
    TNewIdtMethod GetNewIdtMethod() const override { return FNewIdtMethod; }
    void SetNewIdtMethod(TNewIdtMethod Value) override { FNewIdtMethod = Value; }
    bool GetImportDefs() const override { return FImportDefs; }
    void SetImportDefs(bool Value) override { FImportDefs = Value; }
    bool GetApplyStyle() const override { return FApplyStyle; }
    void SetApplyStyle(bool Value) override { FApplyStyle = Value; }
    int32_t GetTheme() const override { return FTheme; }
    void SetTheme(int32_t Value) override { FTheme = Value; }
    bool GetAcceptIdt() const override { return FAcceptIdt; }
    void SetAcceptIdt(bool Value) override { FAcceptIdt = Value; }

    void Import() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    IGrfFilePtr SourceFile(TIdaError& Error) override;
    QString SourceSessionName() const override;
    QString SourceDatabaseName() const override;
    QString SourceTableName() const override;

    // The filter of the source's objects: the selected graphic kinds on the
    // selected levels.
    QString ObjectFilter() const;
    // Objects written by the last run.
    int DestCount() const { return FDestCount; }
    // How the last run's read ended.
    TReadResult LastResult() const { return FLastResult; }
    // The reason of a source object that its store holds but the read could
    // not load (each named in the progress list by the read itself).
    static const QString MsgSourceObjectUnreadable;

protected:
    // Begins the run's archive step (Caption, over the active database) and
    // the application's Action; the answer ends both.
    std::function<void()> BeginRun(const QString& Caption, TDBAction Action);
    // Opens the source (its open error shown when it fails) and takes the
    // active file as the destination; false when either is missing.
    bool OpenRunFiles();
    // Ends the run's bracket by the read's result (definitions written in a
    // run that did not last are forgotten) and tells the user how it ended.
    void FinishRun(TImportRun& Run, TReadResult Result);
    // The checks the source is opened with.
    virtual TidaTableOpenOptions SourceOpenOptions() const;
    // The destination level of a source level (0 without a link).
    uint16_t DestLevelOf(uint16_t SourceLevel) const;
    void ImportLevels();
    TReadResult ReadObjects();
    void ImportObject(const IGrfObjectPtr& Source);
    void ImportDef(uint8_t Kind, QString& DefLink, int32_t& DefNumber, bool& Abort);
    TCacheGrfFileRec* SourceDefFile(const QString& Database, const QString& Table);
    TCacheGrfFileRec* DestDefFile(const QString& Database, const QString& Table, const QString& Password);
    // Writes the definition Def into the destination definition file Dest,
    // with its colours remapped; false when it failed (logged).
    bool WriteDef(const IMapObjectPtr& Def, const TCacheGrfFileRec& Source, const TCacheGrfFileRec& Dest);
    void EndRun();

    IGrfFilePtr FSourceFile;
    TCacheGrfFileRecs FSourceDefFiles;
    TCacheGrfFileRecs FDestDefFiles;
    IGrfFilePtr FDestFile;
    std::shared_ptr<IObjLinkTable> FSourceObjLinkTable;
    std::shared_ptr<IObjStyles> FSourceObjStyles;
    TPalette FSourceObjPalette;
    std::shared_ptr<IObjLinkTable> FStyleObjLinkTable;
    std::shared_ptr<IObjLinkTable> FDestObjLinkTable;
    TPalette FDestPalette;
    uint32_t FDestUser = 0;
    TDateTime FDestTime = 0;
    int FDestCount = 0;
    // The objects of the run that failed to be written.
    TImportFailures FFailures;
    // The new numbers of the objects of the run.
    TNewIdtNumbers FNewNumbers{nimUnique};
    QString LOldStyle;
    TidaConnectionType FSourceConnectionType = ctLocalServer;
    QString FSourceFileName;
    QString FSourcePassword;
    TByteSet FSelectedKinds;
    QList<uint16_t> FSelectedLevels;
    TGrfLevelLinks FLevelLinks;
    bool FImportDefs = false;
    bool FApplyStyle = false;
    int32_t FTheme = 0;
    TTriStateCollision FGlobalCollisionDef = gcsRequest;
    TNewIdtMethod FNewIdtMethod = nimUnique;
    bool FAcceptIdt = false;
    TReadResult FLastResult = lrOK;
};
using TImportGrfToGrfControllerPtr = std::shared_ptr<TImportGrfToGrfController>;
