#pragma once
// The complete import of another application's graphic file into the
// active file of the graphic-file layer: its objects under their own
// identifiers (a new number only for an object whose identifier is taken
// and that the user chooses to insert anew), each object's record in the
// application table of its level, its documents, the definitions it uses,
// the level table with its sections and names, the palette when the active
// file has none, and the users file beside a local source.
//
// It shares the source's opening, the object filter and the definition step
// with the graphic-file import, whose controller it extends. The whole run
// is one step of the change archive and one transaction of the active
// database. Main thread only.
#include "kernel/exchange/import/ImportGrfToGrfController.h"

#include <QList>
#include <memory>

class IDbFile;
class IDocumentLinkFile;

class IImportAppController
{
public:
    virtual ~IImportAppController() = default;
    virtual TidaConnectionType GetSourceConnectionType() const = 0;
    virtual void SetSourceConnectionType(TidaConnectionType Value) = 0;
    virtual QString GetSourceFileName() const = 0;
    virtual void SetSourceFileName(const QString& Value) = 0;
    virtual QString GetSourcePassword() const = 0;
    virtual void SetSourcePassword(const QString& Value) = 0;
    virtual bool GetImportDocuments() const = 0;
    virtual void SetImportDocuments(bool Value) = 0;
    virtual bool GetImportDefs() const = 0;
    virtual void SetImportDefs(bool Value) = 0;
    virtual TDroKinds GetSelectedKinds() const = 0;
    virtual void SetSelectedKinds(const TDroKinds& Value) = 0;
    virtual QList<uint16_t> GetSelectedLevels() const = 0;
    virtual void SetSelectedLevels(const QList<uint16_t>& Value) = 0;
    virtual TTriStateCollision GetGlobalCollision() const = 0;
    virtual void SetGlobalCollision(TTriStateCollision Value) = 0;
    virtual TTriStateCollision GetGlobalCollisionDef() const = 0;
    virtual void SetGlobalCollisionDef(TTriStateCollision Value) = 0;
    virtual TNewIdtMethod GetNewIdtMethod() const = 0;
    virtual void SetNewIdtMethod(TNewIdtMethod Value) = 0;
    virtual void Import() = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual IGrfFilePtr SourceFile(TIdaError& Error) = 0;
    virtual QString SourceSessionName() const = 0;
    virtual QString SourceDatabaseName() const = 0;
    virtual QString SourceTableName() const = 0;
};
using IImportAppControllerPtr = std::shared_ptr<IImportAppController>;

class TImportAppController : public IImportAppController, protected TImportGrfToGrfController
{
public:
    static const QString AppArchiveCaption; // "Import aplikačních dat a grafiky"
    static const QString DocSuffix;         // "_Doc"
    static const QString UsersFileExt;      // ".uif"

    TImportAppController();
    ~TImportAppController() override;

    TidaConnectionType GetSourceConnectionType() const override { return FSourceConnectionType; }
    void SetSourceConnectionType(TidaConnectionType Value) override { FSourceConnectionType = Value; }
    QString GetSourceFileName() const override { return FSourceFileName; }
    void SetSourceFileName(const QString& Value) override { FSourceFileName = Value; }
    QString GetSourcePassword() const override { return FSourcePassword; }
    void SetSourcePassword(const QString& Value) override { FSourcePassword = Value; }
    bool GetImportDocuments() const override { return FImportDocuments; }
    void SetImportDocuments(bool Value) override { FImportDocuments = Value; }
    bool GetImportDefs() const override { return FImportDefs; }
    void SetImportDefs(bool Value) override { FImportDefs = Value; }
    TDroKinds GetSelectedKinds() const override { return TImportGrfToGrfController::GetSelectedKinds(); }
    void SetSelectedKinds(const TDroKinds& Value) override { TImportGrfToGrfController::SetSelectedKinds(Value); }
    QList<uint16_t> GetSelectedLevels() const override { return FSelectedLevels; }
    void SetSelectedLevels(const QList<uint16_t>& Value) override { FSelectedLevels = Value; }
    TTriStateCollision GetGlobalCollision() const override { return FGlobalCollision; }
    void SetGlobalCollision(TTriStateCollision Value) override { FGlobalCollision = Value; }
    TTriStateCollision GetGlobalCollisionDef() const override { return FGlobalCollisionDef; }
    void SetGlobalCollisionDef(TTriStateCollision Value) override { FGlobalCollisionDef = Value; }
    TNewIdtMethod GetNewIdtMethod() const override { return FNewIdtMethod; }
    void SetNewIdtMethod(TNewIdtMethod Value) override { FNewIdtMethod = Value; }

    void Import() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    IGrfFilePtr SourceFile(TIdaError& Error) override { return TImportGrfToGrfController::SourceFile(Error); }
    QString SourceSessionName() const override { return TImportGrfToGrfController::SourceSessionName(); }
    QString SourceDatabaseName() const override { return TImportGrfToGrfController::SourceDatabaseName(); }
    QString SourceTableName() const override { return TImportGrfToGrfController::SourceTableName(); }

    using TImportGrfToGrfController::DestCount;
    using TImportGrfToGrfController::LastResult;
    using TImportGrfToGrfController::ObjectFilter;

protected:
    TidaTableOpenOptions SourceOpenOptions() const override;

private:
    struct TLevelDbRec
    {
        uint16_t Level = 0;
        std::shared_ptr<IDbFile> DbFile;
    };

    // False when the user chose to stop before anything was read.
    bool OpenDocuments();
    void ImportUsers();
    void ImportAppLevels();
    void ImportPalette();
    void ImportAppObject(const IGrfObjectPtr& Source);
    std::shared_ptr<IDbFile> LevelDbFile(uint16_t Level, bool Dest, QStringList& Msgs);
    void CopyRecord(const TGrfIdt& OldIdt, const IGrfObjectPtr& Copy, QStringList& Msgs);
    void EndAppRun();

    TCollisionSolution FCollision = csNone;
    QList<TLevelDbRec> FSourceDbFiles;
    QList<TLevelDbRec> FDestDbFiles;
    std::shared_ptr<IDocumentLinkFile> FSourceDocumentFile;
    std::shared_ptr<IDocumentLinkFile> FDestDocumentFile;
    bool FImportDocuments = true;
    TTriStateCollision FGlobalCollision = gcsRequest;
};
using TImportAppControllerPtr = std::shared_ptr<TImportAppController>;
