#pragma once
// The import of a two-dimensional design file into the active graphic file
// of the graphic-file layer. A pre-read learns the drawing's element types,
// levels with their names and counts, colour table, extent and number of
// shared cell definitions; the import then reads the drawing again and
// writes one graphic object per element of the chosen types and levels:
// levels mapped by the level links (missing destination levels created),
// colours mapped from the drawing's palette to the active file's, shared
// cell definitions carried over as point definitions (collisions asked or
// answered by the preset), objects numbered by the chosen method, and every
// object accepted or refused by the application.
//
// The run is one undo step of the archive and one transaction of the active
// database (TImportRun): the level table, the definitions and the objects
// last when the drawing was read to its end or the user stopped it; a
// damaged drawing or an exception leaves the active file and the archive as
// they were. Elements the reader could not decode are listed as warnings.
// Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/exchange/dgn/DgnImportTypes.h"
#include "kernel/exchange/dgn/DgnReader.h"
#include "kernel/exchange/dgn/DgnSettings.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/grffiles/GrfFile.h"

#include <QString>
#include <array>
#include <memory>

class IObjPalette;
class IObjLevels;
class tDgnElement;

class IImportDgnToGrfController
{
public:
    virtual ~IImportDgnToGrfController() = default;
    virtual QString GetSourceFileName() const = 0;
    virtual void SetSourceFileName(const QString& Value) = 0;
    virtual int GetTextEncoding() const = 0;
    virtual void SetTextEncoding(int Value) = 0;
    virtual bool GetImportDefs() const = 0;
    virtual void SetImportDefs(bool Value) = 0;
    virtual TDgnLevelLinks GetLevelLinks() const = 0;
    virtual void SetLevelLinks(const TDgnLevelLinks& Value) = 0;
    virtual TByteSet GetSelectedLevels() const = 0;
    virtual void SetSelectedLevels(const TByteSet& Value) = 0;
    virtual tSetOfDgnKind GetSelectedKinds() const = 0;
    virtual void SetSelectedKinds(const tSetOfDgnKind& Value) = 0;
    virtual bool GetTestWorkingRect() const = 0;
    virtual void SetTestWorkingRect(bool Value) = 0;
    virtual TTriStateCollision GetGlobalCollisionDef() const = 0;
    virtual void SetGlobalCollisionDef(TTriStateCollision Value) = 0;
    virtual TNewIdtMethod GetNewIdtMethod() const = 0;
    virtual void SetNewIdtMethod(TNewIdtMethod Value) = 0;
    virtual TMapRectF GetRect() const = 0;
    virtual TMapCoordF GetMove() const = 0;
    virtual void SetMove(const TMapCoordF& Value) = 0;
    virtual double GetZoom() const = 0;
    virtual void SetZoom(double Value) = 0;
    virtual double GetWidthKoefTxt() const = 0;
    virtual void SetWidthKoefTxt(double Value) = 0;
    virtual double GetHeightKoefTxt() const = 0;
    virtual void SetHeightKoefTxt(double Value) = 0;
    virtual double GetMoveYKoefTxt() const = 0;
    virtual void SetMoveYKoefTxt(double Value) = 0;
    virtual double GetMoveXKoefTxt() const = 0;
    virtual void SetMoveXKoefTxt(double Value) = 0;
    virtual TDgnLevels GetLevels() const = 0;
    virtual tSetOfDgnKind GetKinds() const = 0;
    virtual int GetDefCount() const = 0;
    virtual TCoordKind GetCoordKind() const = 0;
    virtual void SetCoordKind(TCoordKind Value) = 0;
    // True when the drawing was read to its end.
    virtual bool Preread() = 0;
    // Reports through the progress dialog.
    virtual void Import() = 0;
    // The settings in the section Section + "\Controller" of Cfg.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
};
using IImportDgnToGrfControllerPtr = std::shared_ptr<IImportDgnToGrfController>;

class TImportDgnToGrfController : public IImportDgnToGrfController
{
public:
    static const QString ArchiveCaption;     // "Import grafiky z DGN"
    static const QString PrereadCaption;     // "Čtení vrstev, druhů, palety:  "
    static const QString TerminateQuestion;  // "Chcete skutečně přerušit průběh?"
    static const QString CollisionCaption;   // "Import z DGN"
    static const QString MsgCollision;       // "%s již v existuje."
    static const QString MsgLevelFailed;     // "Chyba při přidávání vrstvy "
    static const QString MsgWriteFailed;     // the object, database and file
    static const QString MsgDefWriteFailed;  // " chyba při zápisu"
    static const QString AppDataNewIdtMethod; // "NewIdtMethod"

    // All fields empty until LoadConfiguration runs.
    TImportDgnToGrfController();
    ~TImportDgnToGrfController() override;

    QString GetSourceFileName() const override { return FSourceFileName; }
    void SetSourceFileName(const QString& Value) override { FSourceFileName = Value; }
    int GetTextEncoding() const override { return FTextEncoding; }
    void SetTextEncoding(int Value) override { FTextEncoding = Value; }
    bool GetImportDefs() const override { return FImportDefs; }
    void SetImportDefs(bool Value) override { FImportDefs = Value; }
    TDgnLevelLinks GetLevelLinks() const override { return FLevelLinks; }
    void SetLevelLinks(const TDgnLevelLinks& Value) override { FLevelLinks = Value; }
    TByteSet GetSelectedLevels() const override { return FSelectedLevels; }
    void SetSelectedLevels(const TByteSet& Value) override { FSelectedLevels = Value; }
    tSetOfDgnKind GetSelectedKinds() const override { return FSelectedKinds; }
    void SetSelectedKinds(const tSetOfDgnKind& Value) override { FSelectedKinds = Value; }
    bool GetTestWorkingRect() const override { return FTestWorkingRect; }
    void SetTestWorkingRect(bool Value) override { FTestWorkingRect = Value; }
    TTriStateCollision GetGlobalCollisionDef() const override { return FGlobalCollisionDef; }
    void SetGlobalCollisionDef(TTriStateCollision Value) override { FGlobalCollisionDef = Value; }
    TNewIdtMethod GetNewIdtMethod() const override { return FNewIdtMethod; }
    void SetNewIdtMethod(TNewIdtMethod Value) override { FNewIdtMethod = Value; }
    TMapRectF GetRect() const override { return FRect; }
    TMapCoordF GetMove() const override { return FMove; }
    void SetMove(const TMapCoordF& Value) override { FMove = Value; }
    double GetZoom() const override { return FZoom; }
    void SetZoom(double Value) override { FZoom = Value; }
    double GetWidthKoefTxt() const override { return FWidthKoefTxt; }
    void SetWidthKoefTxt(double Value) override { FWidthKoefTxt = Value; }
    double GetHeightKoefTxt() const override { return FHeightKoefTxt; }
    void SetHeightKoefTxt(double Value) override { FHeightKoefTxt = Value; }
    double GetMoveYKoefTxt() const override { return FMoveYKoefTxt; }
    void SetMoveYKoefTxt(double Value) override { FMoveYKoefTxt = Value; }
    double GetMoveXKoefTxt() const override { return FMoveXKoefTxt; }
    void SetMoveXKoefTxt(double Value) override { FMoveXKoefTxt = Value; }
    TDgnLevels GetLevels() const override { return FLevels; }
    tSetOfDgnKind GetKinds() const override { return FKinds; }
    int GetDefCount() const override { return FDefCount; }
    TCoordKind GetCoordKind() const override { return FCoordKind; }
    void SetCoordKind(TCoordKind Value) override { FCoordKind = Value; }

    bool Preread() override;
    void Import() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // The drawing's palette (the standard colours until a pre-read finds a
    // colour table).
    std::shared_ptr<IObjPalette> DgnPalette() const { return FDgnPalette; }
    int DestCount() const { return FDestCount; }
    // The classes that decode the drawing's elements: the reader's own
    // unless set.
    tDgnClassChooser ElementClasses;
    TReadResult LastResult() const { return FLastResult; }

private:
    void importElement(tDgnElement* Element, float Progress, bool& Abort, tDgnSettings& Settings);
    void importLevels();
    // With unique numbering, the numbers of the drawing's objects reserved
    // in the destination at once.
    void reserveNumbers();
    void importObject(IGrfObjectPtr Obj, bool& Abort);
    // The collision decision for a definition: may change Number, sets
    // FSave, may set Abort.
    void decideDef(uint8_t Kind, int32_t& Number, bool& Abort);

    QString FSourceFileName;
    bool FTestWorkingRect = false;
    int FTextEncoding = 0;
    bool FImportDefs = false;
    TDgnLevelLinks FLevelLinks;
    TByteSet FSelectedLevels;
    tSetOfDgnKind FSelectedKinds;
    TTriStateCollision FGlobalCollisionDef = gcsRequest;
    TNewIdtMethod FNewIdtMethod = nimUnique;
    std::shared_ptr<IObjPalette> FDgnPalette;
    TMapCoordF FMove;
    double FZoom = 0;
    double FHeightKoefTxt = 0;
    double FWidthKoefTxt = 0;
    double FMoveYKoefTxt = 0;
    double FMoveXKoefTxt = 0;
    TCoordKind FCoordKind = ckPositive;
    IGrfFilePtr FDestFile;
    int FDestCount = 0;
    // The objects of the run that failed to be written.
    TImportFailures FFailures;
    TGrfIdtCache FDestIdtCache;
    std::unique_ptr<TNewIdtNumbers> FNewNumbers;
    TCollisionSolution FDestCollision = csNone;
    TDateTime FDestTime = 0;
    uint32_t FDestUser = 0;
    TPalette FDestPalette;
    TMapRectF FRect;
    tSetOfDgnKind FKinds;
    TDgnLevels FLevels;
    int FDefCount = 0;
    bool LSave = false;
    TReadResult FLastResult = lrOK;
};
using TImportDgnToGrfControllerPtr = std::shared_ptr<TImportDgnToGrfController>;
