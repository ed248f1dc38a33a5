#pragma once
// The import of graphic objects of chosen kinds and levels from another
// graphic file (a table of a local store, or a network table) into a
// reference file. The objects keep their identifiers; one that already
// exists in the destination is overwritten, skipped or added under a new
// number as the collision policy or the user answers. With the objects go
// the source's level table (merged), its palette, the definitions the
// objects use (those of the source's own database copied into the
// reference file or into "<reference>_<table>" beside it, those of other
// databases linked where they lie), optionally the style of a style theme
// and the objects' documents. At the end the file is offered to the
// reference layer's table.
//
// The whole run is one transaction of the destination's database
// (TImportRun): emptying the file, the objects, definitions, level table,
// palette, link table and documents last when the source was read to its
// end or the user stopped the read, and not at all when the source turned
// out unreadable or an exception ended the run. With no kind or no level
// selected nothing is opened or written. Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaTypes.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/reference/ImportToRefController.h"

#include <QList>
#include <QString>
#include <memory>

class IDocumentLinkFile;
class IObjLinkTable;
class IObjStyles;

class IImportGrfToRefController : public IImportToRefController
{
public:
    virtual TidaConnectionType GetSourceConnectionType() const = 0;
    virtual void SetSourceConnectionType(TidaConnectionType Value) = 0;
    virtual QString GetSourcePassword() const = 0;
    virtual void SetSourcePassword(const QString& Value) = 0;
    virtual bool GetImportDocuments() const = 0;
    virtual void SetImportDocuments(bool Value) = 0;
    virtual TDroKinds GetSelectedKinds() const = 0;
    virtual void SetSelectedKinds(const TDroKinds& Value) = 0;
    virtual QList<uint16_t> GetSelectedLevels() const = 0;
    virtual void SetSelectedLevels(const QList<uint16_t>& Value) = 0;
    virtual bool GetApplyStyle() const = 0;
    virtual void SetApplyStyle(bool Value) = 0;
    virtual int32_t GetTheme() const = 0;
    virtual void SetTheme(int32_t Value) = 0;
    virtual TTriStateCollision GetGlobalCollision() const = 0;
    virtual void SetGlobalCollision(TTriStateCollision Value) = 0;
    // The source opened, asking for its password while the stored one is
    // refused; null with Error when it cannot be opened.
    virtual void SourceFile(TIdaError& Error, IGrfFilePtr& File) = 0;
    virtual QString SourceSessionName() const = 0;
    virtual QString SourceDatabaseName() const = 0;
    virtual QString SourceTableName() const = 0;
};
using IImportGrfToRefControllerPtr = std::shared_ptr<IImportGrfToRefController>;

class TImportGrfToRefController : public TImportToRefController<IImportGrfToRefController>
{
public:
    static inline const QString MsgNoKinds = QStringLiteral("Vyberte prosím druh(y) objektu(ů) pro import.");
    static inline const QString MsgNoLevels = QStringLiteral("Vyberte prosím vrstvu(y) pro import objektů.");
    static inline const QString MsgCollision = QStringLiteral("%s již v cílovém souboru existuje.");
    static inline const QString MsgUsersFailed = QStringLiteral("Chyba při importu souboru uživatelů!");

    TImportGrfToRefController();
    ~TImportGrfToRefController() override;

    TidaConnectionType GetSourceConnectionType() const override { return FSourceConnectionType; }
    void SetSourceConnectionType(TidaConnectionType Value) override { FSourceConnectionType = Value; }
    QString GetSourcePassword() const override { return FSourcePassword; }
    void SetSourcePassword(const QString& Value) override { FSourcePassword = Value; }
    bool GetImportDocuments() const override { return FImportDocuments; }
    void SetImportDocuments(bool Value) override { FImportDocuments = Value; }
    TDroKinds GetSelectedKinds() const override;
    void SetSelectedKinds(const TDroKinds& Value) override;
    QList<uint16_t> GetSelectedLevels() const override { return FSelectedLevels; }
    void SetSelectedLevels(const QList<uint16_t>& Value) override { FSelectedLevels = Value; }
    bool GetApplyStyle() const override { return FApplyStyle; }
    void SetApplyStyle(bool Value) override { FApplyStyle = Value; }
    int32_t GetTheme() const override { return FTheme; }
    void SetTheme(int32_t Value) override { FTheme = Value; }
    TTriStateCollision GetGlobalCollision() const override { return FGlobalCollision; }
    void SetGlobalCollision(TTriStateCollision Value) override { FGlobalCollision = Value; }

    void Import() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SourceFile(TIdaError& Error, IGrfFilePtr& File) override;
    QString SourceSessionName() const override;
    QString SourceDatabaseName() const override;
    QString SourceTableName() const override;

    // The filter of the source's objects.
    QString ObjectFilter() const;
    // How many times the last run opened a definition file, source or
    // destination (each at most once per run).
    int DefFileOpenings() const { return int(FSourceDefFiles.size() + FDestDefFiles.size()); }

private:
    bool openRunFiles();
    void clearDest(const IGrfFilePtr& Dest);
    void importUsers();
    void importLevels();
    void importPalette();
    TReadResult readObjects();
    void importObject(const IGrfObjectPtr& Obj);
    void copyDocuments(const TGrfIdt& OldIdt, const IGrfObjectPtr& Obj);
    void importDef(uint8_t Kind, QString& DefLink, int32_t& DefNumber, bool& Abort);
    TCacheGrfFileRec* sourceDefFile(const QString& Database, const QString& Table);
    TCacheGrfFileRec* destDefFile(const QString& LinkName, const TCacheGrfFileRec& Source);
    void release();

    TCollisionSolution FCollision = csNone;
    IGrfFilePtr FSourceFile;
    TCacheGrfFileRecs FSourceDefFiles;
    TCacheGrfFileRecs FDestDefFiles;
    std::shared_ptr<IDocumentLinkFile> FSourceDocumentFile;
    std::shared_ptr<IDocumentLinkFile> FDestDocumentFile;
    std::shared_ptr<IObjLinkTable> FSourceObjLinkTable;
    std::shared_ptr<IObjLinkTable> FStyleObjLinkTable;
    std::shared_ptr<IObjStyles> FSourceObjStyles;
    std::shared_ptr<IObjLinkTable> FDestObjLinkTable;
    IGrfFilePtr FStylesFile;
    // The objects of the run that failed to be written.
    TImportFailures FFailures;
    TidaConnectionType FSourceConnectionType = ctLocalServer;
    QString FSourcePassword;
    bool FImportDocuments = true;
    bool FApplyStyle = false;
    TByteSet FSelectedKinds;
    QList<uint16_t> FSelectedLevels;
    int32_t FTheme = 0;
    TTriStateCollision FGlobalCollision = gcsRequest;
    QString LOldStyle;
};
using TImportGrfToRefControllerPtr = std::shared_ptr<TImportGrfToRefController>;
