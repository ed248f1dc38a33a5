#pragma once
// TGrfAppInterface: the kernel's application interface. It keeps the
// registries that the running application fills while it activates (level
// sections, levels, databases) and answers every other question in a
// neutral way. The graphic-file layer creates one when it is created; the
// login replaces it with the application's subclass, activates it, and the
// logout deactivates it. A new layer takes its first interface from a
// factory that the application may replace.
//
// Levels stay in the order of registration, each number once; numbers
// 0 to 1023 are found through a table, higher ones by a search. Databases
// stay in the order of registration: at most one per level (the level's
// primary database), suffixes unique without regard to case. Registration
// errors are shown with MessageError and leave the registries unchanged.
//
// Main thread only; the receiver of the server's file-access messages runs
// from the server client's timer on the same thread.
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfAppLevel.h"
#include "kernel/base/Records.h"
#include "kernel/ida/IdaTypes.h"

#include <QMap>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class IGrfFile;
class IDbFile;

// The layer holds the one application interface.
using IGrfLayerApp = IGrfAppInterface;
using IGrfLayerAppPtr = IGrfAppInterfacePtr;

// How the interface opens and attaches the attribute tables of primary
// databases: TDbFile's class operations unless the application installs
// those of its own descendant.
struct TClassDbFile
{
    std::function<std::shared_ptr<IDbFile>(const QString& Database, const QString& GrfTableName,
                                           const QString& DbTableName, const QString& Password,
                                           const TidaFields& Fields, const TidaIndices& Indices,
                                           const TWizardFields& Wizards, TVersion Version, int RecordSize,
                                           bool CanCreate, TIdaError& Error)>
        Open;
    // Attaches the existing table as it is (no creating, no restructuring),
    // refusing a table whose type, version, record size, fields or indices
    // differ; null when it cannot.
    std::function<std::shared_ptr<IDbFile>(const QString& Database, const QString& GrfTableName,
                                           const QString& DbTableName, const QString& Password,
                                           const TidaFields& Fields, const TidaIndices& Indices,
                                           const TWizardFields& Wizards, TVersion Version, int RecordSize)>
        Attach;
    static TClassDbFile DbFile();
};

class TGrfAppInterface : public IGrfAppInterface, public std::enable_shared_from_this<TGrfAppInterface>
{
public:
    TGrfAppInterface();

    // ---- level sections and levels
    QString GetLevelSectionName(const QString& Section) override;
    TGrfAppLevelSectionRecs LevelSections() override { return FSections; }
    QStringList GetLevelSections() override;
    int GetLevelCount() override { return int(FLevels.size()); }
    bool GetLevelRec(int Index, TGrfAppLevelRec& Rec) override;
    int GetLevelIndex(uint16_t Level) override;
    QString GetLevelShortName(uint16_t Level) override;

    // ---- databases
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override;
    int GetDatabaseCount() override { return int(FDatabases.size()); }
    int GetPrimaryDatabaseCount() override;
    int GetPrimaryDatabaseIndex(uint16_t Level) override;

    // ---- plain properties
    int GrfSpecifMode() override { return FGrfSpecifMode; }
    void SetGrfSpecifMode(int Value) override { FGrfSpecifMode = TGrfSpecifMode(Value); }
    bool GetDeleteSkipUnexistsObjects() override { return FDeleteSkipUnexistsObjects; }
    bool UseStationing() override { return FUseStationing; }
    void SetUseStationing(bool Value) override { FUseStationing = Value; }

    void FileAccessClear() override { FFileRightCache.clear(); }

    // ---- registration
    void RegisterLevelSections(const TGrfAppLevelSectionRecs& Sections) override;
    void RegisterLevel(const TGrfAppLevelRec& Level) override;
    void RegisterLevels(const TGrfAppLevelRecs& Levels) override;
    std::shared_ptr<IDbFile> PrimaryDatabase(const QString& GrfTableName, const QString& Password, uint16_t Level,
                                             bool CanCreate, bool ShowMsg) override;
    std::shared_ptr<IDbFile> PrimaryDatabaseAttach(const QString& GrfTableName, const QString& Password,
                                                   uint16_t Level) override;
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override;
    std::shared_ptr<IDbFile> PrimaryActiveDatabaseAttach(uint16_t Level) override;
    std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override;
    TWizardDataTypes PrimaryDatabaseWizardTypes() override;
    void RegisterDatabase(uint16_t LevelNumber, const QString& SuffixName, TVersion Version, int32_t RecordSize,
                          const TidaFields& FieldDef, const TidaIndices& IndexDef, const TWizardFields& WizardDef,
                          const QString& ShortCut) override;

    // ---- life cycle
    // Listens to the server's news of changed file-access rights (each
    // empties the answer cache); without a server client nothing happens.
    void Activate() override;
    void Deactivate() override;

    // The number of cached answers about file access.
    int FileRightCacheCount() const { return int(FFileRightCache.size()); }

protected:
    TGrfAppLevelSectionRecs FSections;
    // Position in FLevels of each level number 0 to 1023; -1 when not registered.
    std::array<int, 1024> FLevelIndex;
    TGrfAppLevelRecs FLevels;
    TGrfAppDatabaseRecs FDatabases;
    // Cached answers about file access, name=value sorted by name.
    QMap<QString, QString> FFileRightCache;
    TGrfSpecifMode FGrfSpecifMode = gsmHide;
    TClassDbFile CDbFile;
    bool FDeleteSkipUnexistsObjects = false;
    bool FUseStationing = false;
};

// Makes the interface a new graphic-file layer starts with.
using TGrfAppInterfaceFactory = std::function<IGrfLayerAppPtr()>;
// Replaces the factory; an empty one restores the kernel's.
void SetGrfAppInterfaceFactory(const TGrfAppInterfaceFactory& Factory);
IGrfLayerAppPtr NewGrfAppInterface();
