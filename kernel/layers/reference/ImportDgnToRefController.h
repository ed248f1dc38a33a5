#pragma once
// The import of a two-dimensional design file into a reference file. A
// pre-read learns the drawing's importable element types, its levels with
// their names and counts, its colour table, the extent and the number of
// shared cell definitions; the import reads the drawing again and writes
// one graphic object per element of the chosen types and levels onto the
// linked destination levels (level 0 for a level without a link), with the
// drawing's palette or remapped onto the default one, cell definitions as
// point definitions, and, when asked, the dBase records linked to the
// elements (the catalogue MSCATLOG.DBF beside the drawing) copied into the
// import link tables "<file>_<TABLENAME>" of the reference file's database.
// At the end the file is entered in the reference layer's table.
//
// The run is one transaction of the destination's database (TImportRun):
// emptying the file, its objects, definitions, level table, palette, link
// tables and their records last when the drawing was read to its end or the
// user stopped the read, and not at all when the drawing turned out damaged
// or an exception ended the run. A catalogue table name that is no plain
// file name, or whose link table the database would not accept, is refused
// with a warning: nothing outside the drawing's folder is ever read.
// Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/exchange/dgn/DgnImportTypes.h"
#include "kernel/exchange/dgn/DgnReader.h"
#include "kernel/exchange/dgn/DgnSettings.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/reference/ImportToRefController.h"
#include "kernel/objects/GrfDrawCfg.h"


#include <QMap>
#include <QSet>
#include <QString>
#include <memory>

class IObjPalette;
class IDgnLinkDbFile;
class TDgnExternalDbs;
class TNewIdtNumbers;
class tDgnDisplayElement;
class tDgnElement;
struct TDgnEntityTable;

// Import() reports through the progress dialog.
class IImportDgnToRefController : public IImportToRefController
{
public:
    virtual bool GetImportExternalDb() const = 0;
    virtual void SetImportExternalDb(bool Value) = 0;
    virtual int GetTextEncoding() const = 0;
    virtual void SetTextEncoding(int Value) = 0;
    virtual TDgnLevelLinks GetLevelLinks() const = 0;
    virtual void SetLevelLinks(const TDgnLevelLinks& Value) = 0;
    virtual TByteSet GetSelectedLevels() const = 0;
    virtual void SetSelectedLevels(const TByteSet& Value) = 0;
    virtual tSetOfDgnKind GetSelectedKinds() const = 0;
    virtual void SetSelectedKinds(const tSetOfDgnKind& Value) = 0;
    virtual bool GetImportPalette() const = 0;
    virtual void SetImportPalette(bool Value) = 0;
    virtual bool GetImportDefs() const = 0;
    virtual void SetImportDefs(bool Value) = 0;
    virtual TMapRectF GetRect() const = 0;
    virtual TMapCoordF GetMove() const = 0;
    virtual void SetMove(const TMapCoordF& Value) = 0;
    virtual double GetZoom() const = 0;
    virtual void SetZoom(double Value) = 0;
    virtual bool GetTestWorkingRect() const = 0;
    virtual void SetTestWorkingRect(bool Value) = 0;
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
    // True when the drawing was read to its end (an interrupted read keeps
    // nothing).
    virtual bool Preread() = 0;
};
using IImportDgnToRefControllerPtr = std::shared_ptr<IImportDgnToRefController>;

class TImportDgnToRefController : public TImportToRefController<IImportDgnToRefController>
{
public:
    static inline const QString PrereadCaption = QStringLiteral("Čtení vrstev, druhů, palety:  ");
    static inline const QString TerminateQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
    static inline const QString MsgDefWriteFailed = QStringLiteral(" chyba při zápisu");
    static inline const QString MsgSessionFailed = QStringLiteral("%s session create error!<BR>Message: %s");
    static inline const QString MsgDbDeleteFailed = QStringLiteral("Chyba mazání databáse DBF");
    static inline const QString MsgDbCreateFailed = QStringLiteral("Chyba vytvoření databáse DBF");
    static inline const QString MsgCatalogueFailed = QStringLiteral("Chyba otevření souboru MSCatlog");
    static inline const QString MsgBadTableName = QStringLiteral(" - neplatné jméno tabulky");

    // The configuration's defaults.
    TImportDgnToRefController();
    ~TImportDgnToRefController() override;

    bool GetImportExternalDb() const override { return FImportExternalDb; }
    void SetImportExternalDb(bool Value) override { FImportExternalDb = Value; }
    int GetTextEncoding() const override { return FTextEncoding; }
    void SetTextEncoding(int Value) override { FTextEncoding = Value; }
    TDgnLevelLinks GetLevelLinks() const override { return FLevelLinks; }
    void SetLevelLinks(const TDgnLevelLinks& Value) override { FLevelLinks = Value; }
    TByteSet GetSelectedLevels() const override { return FSelectedLevels; }
    void SetSelectedLevels(const TByteSet& Value) override { FSelectedLevels = Value; }
    tSetOfDgnKind GetSelectedKinds() const override { return FSelectedKinds; }
    void SetSelectedKinds(const tSetOfDgnKind& Value) override { FSelectedKinds = Value; }
    bool GetImportPalette() const override { return FImportPalette; }
    void SetImportPalette(bool Value) override { FImportPalette = Value; }
    bool GetImportDefs() const override { return FImportDefs; }
    void SetImportDefs(bool Value) override { FImportDefs = Value; }
    TMapRectF GetRect() const override { return FRect; }
    TMapCoordF GetMove() const override { return FMove; }
    void SetMove(const TMapCoordF& Value) override { FMove = Value; }
    double GetZoom() const override { return FZoom; }
    void SetZoom(double Value) override { FZoom = Value; }
    bool GetTestWorkingRect() const override { return FTestWorkingRect; }
    void SetTestWorkingRect(bool Value) override { FTestWorkingRect = Value; }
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

    // The drawing's palette of the last pre-read (null before one).
    std::shared_ptr<IObjPalette> SrcPalette() const { return FSrcPalette; }
    // The palette the last import wrote.
    std::shared_ptr<IObjPalette> DestPalette() const { return FDestPalette; }
    // The link rows of the external tables the last import wrote.
    const tLinkTable& Links() const { return FLinks; }
    // The classes that decode the drawing's elements: the reader's own
    // unless set.
    tDgnClassChooser ElementClasses;

protected:
    // Writes a new object into the destination; false when it failed.
    virtual bool WriteObject(const IGrfObjectPtr& Obj);

private:
    TReadResult importRun();
    void prepareDbAccess();
    void importElement(tDgnElement* Element, float Progress, bool& Abort, tDgnSettings& Settings);
    void importDef(tDgnDisplayElement& Element, tDgnSettings& Settings);
    void copyExternal(const tDgnDisplayElement& Element, IGrfObject& Obj);
    std::shared_ptr<IDgnLinkDbFile> linkTable(const QString& Name, const TidaFields& Fields);
    void warnOnce(const QString& Text);
    void writeDefinitions();
    void release();

    bool FTestWorkingRect = true;
    int FTextEncoding = 2;
    bool FImportExternalDb = true;
    bool FImportPalette = true;
    bool FImportDefs = true;
    TDgnLevelLinks FLevelLinks;
    TByteSet FSelectedLevels;
    tSetOfDgnKind FSelectedKinds;
    // The elements of the run that failed to be written.
    TImportFailures FFailures;
    TDateTime FDestTime = 0;
    uint32_t FDestUser = 0;
    QString FDbName;
    QString FBDESess;
    std::unique_ptr<TDgnExternalDbs> FExternal;
    tLinkTable FLinks;
    QStringList FListClearDBTables;
    QMap<QString, std::shared_ptr<IDgnLinkDbFile>> FLinkTables;
    QSet<QString> FRefusedTables;
    QSet<QString> FWarned;
    std::shared_ptr<IObjPalette> FSrcPalette;
    std::shared_ptr<IObjPalette> FDestPalette;
    TMapRectF FRect;
    TMapCoordF FMove;
    double FZoom = 1.0;
    double FHeightKoefTxt = 0.75;
    double FWidthKoefTxt = 0.5;
    double FMoveYKoefTxt = 0.1;
    double FMoveXKoefTxt = 0.1;
    TCoordKind FCoordKind = ckPositive;
    tSetOfDgnKind FKinds;
    TDgnLevels FLevels;
    int FDefCount = 0;
    std::unique_ptr<TNewIdtNumbers> FNumbers;
};
using TImportDgnToRefControllerPtr = std::shared_ptr<TImportDgnToRefController>;
