#pragma once
// The import of a two-dimensional design file into a graphic file chosen in
// the wizard (or named by the caller), with the dBase records linked to the
// drawing's elements. An element's database linkage names an entity and a
// record (MSLINK); the drawing's catalogue MSCATLOG.DBF names the dBase
// table of the entity, and the record is copied into an import link table
// "<destination>_<table>" (TDgnLinkDbFile) of the destination's database,
// keyed by the new object's identity, the object listing the link. The used
// destination levels, the link tables, the drawing's colour table (or the
// standard colours) and shared cell definitions go into the destination
// too.
//
// The whole run is one transaction of the destination's database
// (RunOnDestFile): emptying the destination, the objects, the level table,
// the link list, the palette and the link tables' records last when the
// drawing was read to its end or the user stopped the read, and not at all
// when the drawing is damaged or an exception ends the run. Every run
// starts its counts afresh. The catalogue and the entity tables are found
// in the drawing's folder without regard to the case of their names, and
// each is read once; a table that cannot be read is named once in the
// progress list and its elements stay without links.
//
// Main thread only.
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnImportTypes.h"
#include "kernel/exchange/dgn/DgnReader.h"
#include "kernel/exchange/import/ImportController.h"

#include <QHash>
#include <QMap>
#include <memory>

class IObjText;
class tDgnDisplayElement;
class IDgnLinkDbFile;
class TDgnExternalDbs;

class IImportDGNController : public virtual IImportController
{
public:
    virtual bool GetImportExternalDb() const = 0;
    virtual void SetImportExternalDb(bool Value) = 0;
    virtual int GetTextEncoding() const = 0;
    virtual void SetTextEncoding(int Value) = 0;
    virtual bool GetExternalDefFile() const = 0;
    virtual void SetExternalDefFile(bool Value) = 0;
    virtual TLevelLinks GetLevelLinks() const = 0;
    virtual void SetLevelLinks(const TLevelLinks& Value) = 0;
    virtual TByteSet GetSelectedLevels() const = 0;
    virtual void SetSelectedLevels(const TByteSet& Value) = 0;
    virtual tSetOfDgnKind GetElementKinds() const = 0;
    virtual void SetElementKinds(const tSetOfDgnKind& Value) = 0;
    virtual bool GetStandardPalette() const = 0;
    virtual void SetStandardPalette(bool Value) = 0;
    virtual bool GetMimoUzemi() const = 0;
    virtual void SetMimoUzemi(bool Value) = 0;
    // Learns the drawing's element types, extent and level names; true when
    // the drawing was read to its end.
    virtual bool ReadLevels() = 0;
};
using IImportDGNControllerPtr = std::shared_ptr<IImportDGNController>;

class TImportDGNController : public TImportController, public virtual IImportDGNController
{
public:
    static const QString ReadLevelsCaption;  // "Čtení vrstev:  "
    static const QString TerminateQuestion;  // "Chcete skutečně přerušit průběh?"
    static const QString MsgPrepareFailed;   // "chyba při přípravě externích databází DBF pro import DGN"
    static const QString MsgWriteFailed;     // the object, database and file
    static const QString MsgCountEnt;        // "Počet importovaných entit : %d"
    static const QString RefQuestion;        // "Chcete importovaný soubor připojit do tabulky referenčních souborů?"
    static const QString RefQuestionId;      // "Import referenčních souborů\Připojení souboru do tabulky"
    static const QString MsgTableUnreadable; // "Tabulku %s externí databáze nelze přečíst: %s"
    static const QString CatalogueTable;     // "MSCATLOG.DBF"

    explicit TImportDGNController(TLayerType aLayerType);
    ~TImportDGNController() override;

    // Enters a reference file that an import filled in the reference layer's
    // table: an attached one is refreshed, another attached, with Password,
    // when the user answers Yes to the optional question RefQuestion.
    static void AttachReferenceFile(const QString& TableName, const QString& Password);

    bool GetImportExternalDb() const override { return FImportExternalDb; }
    void SetImportExternalDb(bool Value) override { FImportExternalDb = Value; }
    int GetTextEncoding() const override { return FTextEncoding; }
    void SetTextEncoding(int Value) override { FTextEncoding = Value; }
    bool GetExternalDefFile() const override { return FExternalDefFile; }
    void SetExternalDefFile(bool Value) override { FExternalDefFile = Value; }
    TLevelLinks GetLevelLinks() const override { return FLevelLinks; }
    void SetLevelLinks(const TLevelLinks& Value) override { FLevelLinks = Value; }
    TByteSet GetSelectedLevels() const override { return FSelectedLevels; }
    void SetSelectedLevels(const TByteSet& Value) override { FSelectedLevels = Value; }
    tSetOfDgnKind GetElementKinds() const override { return FElementKinds; }
    void SetElementKinds(const tSetOfDgnKind& Value) override { FElementKinds = Value; }
    bool GetStandardPalette() const override { return FStandardPalette; }
    void SetStandardPalette(bool Value) override { FStandardPalette = Value; }
    bool GetMimoUzemi() const override { return FMimoUzemi; }
    void SetMimoUzemi(bool Value) override { FMimoUzemi = Value; }
    bool ReadLevels() override;

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // The results of ReadLevels.
    TCoordKind CoordKind() const { return FCoordKind; }
    void SetCoordKind(TCoordKind Value) { FCoordKind = Value; }
    TMapRectF Rect() const { return FRect; }
    tSetOfDgnKind Kinds() const { return FKinds; }
    // What the last run wrote.
    int CountEnt() const { return FCountEnt; }
    const tGrfLevelRecs& UsedGrfLevels() const { return FUsedGrfLevels; }
    const tLinkTable& UsedLinks() const { return FUsedLinks; }
    TReadResult LastResult() const { return FLastResult; }
    // The 63 links of a new controller: DGN level n to level n named
    // "Vrstva" + n.
    static TLevelLinks DefaultLevelLinks();
    // The classes that decode the drawing's elements: the reader's own
    // unless set.
    tDgnClassChooser ElementClasses;

protected:
    // The font name an imported text gets: its own.
    virtual void TextFontName(IObjText& Text, QString& FontName);
    // Adds the object to the destination with a new number.
    virtual bool WriteObject(const IGrfObjectPtr& Obj);
    void PerformProcessing_Internal() override;

private:
    TReadResult importRun(const IGrfFilePtr& Dest);
    void importElement(tDgnElement* Element, float Progress, bool& Abort, tDgnSettings& Settings);
    void linkExternal(const tDgnDisplayElement& Element, const IGrfObjectPtr& Obj);
    bool copyRecord(const IGrfObjectPtr& Obj, const QString& DbfTable, int32_t MsLink);
    std::shared_ptr<IDgnLinkDbFile> linkTable(const QString& Name, const TidaFields& Fields);
    void writeLevels();
    void writeLinks();
    void writePalette();

    bool FMimoUzemi = true;
    bool FImportExternalDb = true;
    int FTextEncoding = 0;
    bool FExternalDefFile = false;
    bool FStandardPalette = true;
    TLevelLinks FLevelLinks;
    TLevelLinks FSrcLevelLinks;
    TByteSet FSelectedLevels;
    tSetOfDgnKind FElementKinds;
    tGrfLevelRecs FUsedGrfLevels;
    bool FSavedPalette = false;
    int FCountEnt = 0;
    // The elements of the run that failed to be written.
    TImportFailures FFailures;
    TMapRectF FRect;
    bool FRectSet = false;
    tSetOfDgnKind FKinds;
    TCoordKind FCoordKind = ckPositive;
    tLinkTable FUsedLinks;
    QStringList FListClearDBTables;
    std::unique_ptr<TDgnExternalDbs> FExternal;
    QMap<QString, std::shared_ptr<IDgnLinkDbFile>> FLinkTables;
    QStringList FBrokenLinkTables;
    IGrfFilePtr FDest;
    TReadResult FLastResult = lrOK;
};
using TImportDGNControllerPtr = std::shared_ptr<TImportDGNController>;
