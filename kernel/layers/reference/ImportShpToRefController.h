#pragma once
// The import of a shapefile into a reference file: every shape becomes a
// graphic object on one destination level, with the display of the point,
// line or area template of its kind; the attribute record of each shape is
// copied, when asked, into the file's external table "<file>_Dat" (an
// import link table keyed by the object's identity, with its global
// identifier "Gid"), which the file's link table of external databases
// names; the definitions the templates use are copied into the reference
// file or listed in its link table of definition files. At the end the
// file is entered in the reference layer's table.
//
// The run is one transaction of the destination's database (TImportRun):
// objects, their records, the level table, the palette and the link tables
// last when the shapefile was read to its end or the user stopped it; an
// unreadable shapefile or an exception leaves the reference file and its
// external table as they were. Emptying the destination empties its
// external table too, so that new objects never meet the old records of
// their numbers. The ".dbf" advances once per shape record, null or not
// convertible included, so that records never drift from their shapes.
// Main thread only.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/exchange/ShpTypes.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/exchange/shp/ShpDbFile.h"
#include "kernel/exchange/shp/ShpFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/reference/ImportToRefController.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class IDgnLinkDbFile;
class IObjLinkTable;

class IImportShpToRefController : public IImportToRefController
{
public:
    virtual tGrfLevelRec GetGrfLevel() const = 0;
    virtual void SetGrfLevel(const tGrfLevelRec& Value) = 0;
    virtual bool GetImportDb() const = 0;
    virtual void SetImportDb(bool Value) = 0;
    virtual bool GetCopyObjDef() const = 0;
    virtual void SetCopyObjDef(bool Value) = 0;
    virtual std::shared_ptr<IObjLinkTable> GetObjLinkTable() const = 0;
    virtual void SetObjLinkTable(const std::shared_ptr<IObjLinkTable>& Value) = 0;
    // 0 the point, 1 the line, 2 the area template.
    virtual IGrfObjectPtr GetGrfAttrObjects(int Index) const = 0;
    virtual void SetGrfAttrObjects(int Index, const IGrfObjectPtr& Value) = 0;
    virtual TCoordType GetCoordType() const = 0;
    virtual void SetCoordType(TCoordType Value) = 0;
    virtual TUnitOfMeasureType GetUoM() const = 0;
    virtual void SetUoM(TUnitOfMeasureType Value) = 0;
};
using IImportShpToRefControllerPtr = std::shared_ptr<IImportShpToRefController>;

class TImportShpToRefController : public TImportToRefController<IImportShpToRefController>
{
public:
    static inline const QString MsgOpenFailed =
        QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I><BR>"
                       "Popis chyby: <I>%s</I>");
    static inline const QString MsgRecordCount =
        QStringLiteral("<B>Záznamy databázového souboru nelze přiřadit tvarům, import nelze provést!</B><BR>"
                       "Databáze: <I>%s</I><BR>Soubor: <I>%s</I><BR>Popis chyby: <I>soubor má %d záznamů, "
                       "shapefile %d tvarů</I>");
    static inline const QString DatSuffix = QStringLiteral("_Dat");

    // An empty link table and the three templates by kind (the object
    // classes must be registered).
    TImportShpToRefController();
    ~TImportShpToRefController() override;

    tGrfLevelRec GetGrfLevel() const override { return FGrfLevel; }
    void SetGrfLevel(const tGrfLevelRec& Value) override { FGrfLevel = Value; }
    bool GetImportDb() const override { return FImportDb; }
    void SetImportDb(bool Value) override { FImportDb = Value; }
    bool GetCopyObjDef() const override { return FCopyObjDef; }
    void SetCopyObjDef(bool Value) override { FCopyObjDef = Value; }
    std::shared_ptr<IObjLinkTable> GetObjLinkTable() const override { return FObjLinkTable; }
    void SetObjLinkTable(const std::shared_ptr<IObjLinkTable>& Value) override { FObjLinkTable = Value; }
    IGrfObjectPtr GetGrfAttrObjects(int Index) const override;
    void SetGrfAttrObjects(int Index, const IGrfObjectPtr& Value) override;
    TCoordType GetCoordType() const override { return FCoordType; }
    void SetCoordType(TCoordType Value) override { FCoordType = Value; }
    TUnitOfMeasureType GetUoM() const override { return FUoM; }
    void SetUoM(TUnitOfMeasureType Value) override { FUoM = Value; }

    void Import() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // One shape record of the read (Element null for a null record).
    void ImportElement(const IShpElementPtr& Element, bool& Abort);
    // The objects made before they are written together.
    static constexpr size_t PendingObjects = 1000;


protected:
    // The current ".dbf" record made into the external table's record of
    // Obj at To (a null record), the ".dbf" advanced; false when there is none.
    virtual bool TakeDbRecord(const IGrfObject& Obj, void* To);
    // Field Field of the ".dbf" record Rec (null: the record the table stands on).
    virtual QVariant GetSourceValue(const void* Rec, int Field);

private:
    // Opens the sources, the destination and its external table; false
    // with the error shown when one cannot be opened.
    bool OpenFiles();
    // The level table, palette and link tables of the destination; raises
    // the user error when the link table of external databases fails.
    void WriteDefinitions();
    void AdvanceDbf();
    // Copies the definition a reference of an object names into the
    // destination, emptying the reference's link on success.
    void CopyDefinition(uint8_t Kind, QString& DefLink, int32_t& DefNumber, bool& Abort);
    void ReleaseFiles();
    // Writes the objects kept so far: first all their records of the
    // external table, then the objects, each linked to its record where
    // that was written. Writes of one table after another keep the store's
    // bookkeeping of which table changed last from flipping at every object.
    void WritePending();

    tGrfLevelRec FGrfLevel{1, QStringLiteral("Shp1")};
    bool FCopyObjDef = true;
    std::shared_ptr<IObjLinkTable> FObjLinkTable;
    bool FImportDb = true;
    std::array<IGrfObjectPtr, 3> FGrfAttrObjects;
    TCoordType FCoordType = ctJTSK;
    TUnitOfMeasureType FUoM = uomtMetre;
    QString FBDESessionName;
    IShpFilePtr FSourceFile;
    IShpDbFilePtr FSourceDbFile;
    std::shared_ptr<IDgnLinkDbFile> FDestDbFile;
    // Whether the ".dbf" stands on a record not yet used.
    bool FDbfOnRecord = false;
    TDateTime FDestTime = 0;
    uint32_t FDestUser = 0;
    // The numbers of the records that could not be converted.
    QList<int> FBadRecords;
    // The objects the run failed to write.
    TImportFailures FFailures;
    // The number the next object of a kind gets in this run.
    QHash<uint8_t, int32_t> FNextNumbers;
    // Objects made and not written yet, with the place of their records of
    // the external table in FPendingRecords (-1: none).
    struct TPending
    {
        IGrfObjectPtr Obj;
        int Record;
    };
    std::vector<TPending> FPending;
    std::unique_ptr<TidaRecordArray> FPendingRecords;
    int FPendingRecordCount = 0;
    // Whether the external table held no record when the objects began:
    // the records of the new objects then go in together, with no look for
    // one of the same key first.
    bool FDestDbEmpty = false;
    // The external table's field of each ".dbf" field (-1: none), and of
    // the identifier's parts and the object's Gid.
    QList<int> FDestFields;
    std::array<int, 5> FDestIdtFields{};
};
using TImportShpToRefControllerPtr = std::shared_ptr<TImportShpToRefController>;
