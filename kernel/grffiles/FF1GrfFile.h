#pragma once
// Older graphic files (FF1): a data table of fixed-size rows that chain into
// entities, and an index table with one row per entity (the system entities
// of kinds 0 to 6 have none). The file reads and writes entities in their
// byte form and hands each one to the conversion into a graphic object of
// the current form. Nothing is drawn from such a file directly.
//
// Every write of an entity runs in one transaction of the file's database:
// a failed insert leaves neither rows nor its index row, a failed replace
// keeps the old entity.
#include "kernel/base/CommonTypes.h"
#include "kernel/grffiles/FF1Entity.h"
#include "kernel/grffiles/FF1EntityCodes.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/MapObjects.h"

#include <QList>
#include <QString>
#include <memory>

class IObjLevels;
class IObjPalette;
class IObjLinkTable;
using IObjLevelsPtr = std::shared_ptr<IObjLevels>;
using IObjPalettePtr = std::shared_ptr<IObjPalette>;
using IObjLinkTablePtr = std::shared_ptr<IObjLinkTable>;

enum tFF1Error { ffOK, ffNotGr, ffNotIdx, ffOpen };
// "OK", "soubor není grafický", "chybí indexový soubor", "chyba otevření".
QString FF1ErrorText(tFF1Error Error);

using pObjectVarRec = std::shared_ptr<tObjectVarRec>;
using tObjPtrs = QList<pObjectVarRec>;

// The index table's name for a data table: the name without folder and
// extension, trimmed, followed by "_". A one-character name gets it too, so
// that the two tables are always distinct.
QString FF1IndexTableName(const QString& TableName);

// The code a link of the table of definition files is stored under: the
// number of its name, also after the "LINK" that reading puts before it; 1
// when there is none (or it does not fit the byte).
int FF1LinkCode(const QString& LinkName);

class IFF1GrfFile
{
public:
    virtual ~IFF1GrfFile() = default;

    virtual QString GetTableName() const = 0;
    virtual QString GetDatabaseName() const = 0;
    virtual bool ObjectExists(const tIdHdr& Idt) = 0;
    // ObjectReplace when the identifier exists, else ObjectInsert.
    virtual bool ObjectWrite(const tObjectVarRec& GrfObj) = 0;
    virtual bool ObjectInsert(const tObjectVarRec& GrfObj) = 0;
    virtual bool ObjectReplace(const tObjectVarRec& GrfObj) = 0;
    virtual bool ObjectDelete(const tIdHdr& Idt) = 0;
    virtual bool ObjectRead(const tIdHdr& Idt, tObjectVarRec& aObj) = 0;
    // With Status bit 8 also the entity's holes.
    virtual bool ObjectRead(const tIdHdr& Idt, tObjectVarRec& aObj, tObjPtrs& Diry) = 0;
    // The entity converted into a graphic object; false when none resulted.
    virtual bool ObjectRead(const tIdHdr& Idt, IMapObjectPtr& aObj) = 0;
    virtual IObjLevelsPtr ReadLevels() = 0;
    virtual bool WriteLevels(const IObjLevelsPtr& IObj) = 0;
    virtual IObjPalettePtr ReadPalette() = 0;
    virtual IObjLinkTablePtr ReadLinkTable() = 0;
    virtual bool WriteLinkTable(const IObjLinkTablePtr& IObj) = 0;
    virtual bool DeleteObjects() = 0;
    virtual bool DeleteObjects(const tIdHdr& Idt1, const tIdHdr& Idt2, const QString& Filter) = 0;
    virtual bool DeleteObjects(uint8_t aLevel) = 0;
    virtual TReadResult ReadObjects(const TMapReadProc& MapRead, const tEncodeGrSpecif& EncodeGrSpecif,
                                    TProgressMode Progress, const QString& ProgressCaption, const QString& ActInd,
                                    bool Ascending) = 0;
    virtual TReadResult ReadObjectsByRange(const TMapReadProc& MapRead, const tIdHdr& Idt1, const tIdHdr& Idt2,
                                           const tEncodeGrSpecif& EncodeGrSpecif, TProgressMode Progress,
                                           const QString& ProgressCaption, bool Ascending) = 0;
    virtual int32_t GetFreeIdtNumber(const tIdHdr& Idt) = 0;
};
using IFF1GrfFilePtr = std::shared_ptr<IFF1GrfFile>;

class TFF1Batch;

class TFF1GrfFile : public IFF1GrfFile
{
public:
    // Null with Error set when the tables do not open or are no FF1 tables;
    // the failure is also logged.
    static IFF1GrfFilePtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                               bool CanCreate, tFF1Error& Error);
    static const TidaFields& DataFields();
    static const TidaIndices& DataIndices();
    static const TidaFields& IndexFields();
    static const TidaIndices& IndexIndices();

    ~TFF1GrfFile() override;

    QString GetTableName() const override;
    QString GetDatabaseName() const override;
    bool ObjectExists(const tIdHdr& Idt) override;
    bool ObjectWrite(const tObjectVarRec& GrfObj) override;
    bool ObjectInsert(const tObjectVarRec& GrfObj) override;
    bool ObjectReplace(const tObjectVarRec& GrfObj) override;
    bool ObjectDelete(const tIdHdr& Idt) override;
    bool ObjectRead(const tIdHdr& Idt, tObjectVarRec& aObj) override;
    bool ObjectRead(const tIdHdr& Idt, tObjectVarRec& aObj, tObjPtrs& Diry) override;
    bool ObjectRead(const tIdHdr& Idt, IMapObjectPtr& aObj) override;
    IObjLevelsPtr ReadLevels() override;
    bool WriteLevels(const IObjLevelsPtr& IObj) override;
    IObjPalettePtr ReadPalette() override;
    IObjLinkTablePtr ReadLinkTable() override;
    bool WriteLinkTable(const IObjLinkTablePtr& IObj) override;
    bool DeleteObjects() override;
    bool DeleteObjects(const tIdHdr& Idt1, const tIdHdr& Idt2, const QString& Filter) override;
    bool DeleteObjects(uint8_t aLevel) override;
    TReadResult ReadObjects(const TMapReadProc& MapRead, const tEncodeGrSpecif& EncodeGrSpecif,
                            TProgressMode Progress, const QString& ProgressCaption, const QString& ActInd,
                            bool Ascending) override;
    TReadResult ReadObjectsByRange(const TMapReadProc& MapRead, const tIdHdr& Idt1, const tIdHdr& Idt2,
                                   const tEncodeGrSpecif& EncodeGrSpecif, TProgressMode Progress,
                                   const QString& ProgressCaption, bool Ascending) override;
    int32_t GetFreeIdtNumber(const tIdHdr& Idt) override;

    // The entity as a graphic object of the current form; null for a kind
    // without a conversion, a deleted entity or one that does not convert.
    // The second form takes the holes (kind 254) or members (kind 244) read
    // beforehand instead of reading them.
    IMapObjectPtr GetGrfObj(const tObjectVarRec* aObj);
    IMapObjectPtr GetGrfObj(const tObjectVarRec* aObj, const tObjPtrs& Telo);
    // The callback of the running read for the Specif codes (none outside a
    // read unless set here).
    void SetEncodeSpec(const tEncodeGrSpecif& Encode) { FEncodeSpec = Encode; }
    // The folder that raster images of kind 248 are resolved in; a name
    // outside it (absolute, "..", not a regular file, too large) gives no
    // picture. Empty: no raster image is loaded.
    void SetPictureFolder(const QString& Folder) { FPictureFolder = Folder; }
    int IdxCount() const { return FIdxCount; }

private:
    TFF1GrfFile() = default;
    bool ReadDataRows(const tIdHdr& Idt, int Count, QList<TFF1Row>& Rows);
    bool ReadEntity(const tIdHdr& Idt, int RowCount, const QByteArray& IndexBounds, tObjectVarRec& aObj);
    bool ReadByIndexRow(const void* IndexRec, tObjectVarRec& aObj);
    bool ReadSystemEntity(uint8_t Kind, tObjectVarRec& aObj);
    int DataRowCount(const tIdHdr& Idt);
    bool InsertRows(const tObjectVarRec& GrfObj);
    bool DeleteRows(const tIdHdr& Idt);
    bool DeleteRange(const IidaTablePtr& Table, const QVariantList& From, const QVariantList& To);
    void ReadHoles(const tObjectVarRec& Area, tObjPtrs& Diry);
    IidaTablePtr IndexWalker(const QString& Index);
    TReadResult ReadIndexRows(const IidaTablePtr& Walker, const TMapReadProc& MapRead,
                              const tEncodeGrSpecif& EncodeGrSpecif, TProgressMode Progress,
                              const QString& ProgressCaption, bool Ascending, const QVariantList& DataFrom,
                              const QVariantList& DataTo);
    static tIdHdr IdtOfRow(const IidaTablePtr& Table, const void* Rec);
    bool ReadMerged(const void* IndexRec, TFF1Batch& Data, tObjectVarRec& aObj);

    // Conversion of the entities by kind.
    IMapObjectPtr ConvertLine(const tObjectVarRec& E);
    IMapObjectPtr ConvertArea(const tObjectVarRec& E, const tObjPtrs* Telo);
    IMapObjectPtr ConvertText(const tObjectVarRec& E);
    IMapObjectPtr ConvertDimension(const tObjectVarRec& E);
    IMapObjectPtr ConvertArc(const tObjectVarRec& E);
    IMapObjectPtr ConvertSpecialPoint(const tObjectVarRec& E);
    IMapObjectPtr ConvertPoint(const tObjectVarRec& E);
    IMapObjectPtr ConvertPicture(const tObjectVarRec& E);
    IMapObjectPtr ConvertGroup(const tObjectVarRec& E, const tObjPtrs* Telo);
    IMapObjectPtr ConvertPointDef(const tObjectVarRec& E);
    IMapObjectPtr ConvertMember(tObjectVarRec Member);
    void ConvertIdt(const tObjectVarRec& E, const IMapObjectPtr& Obj);

    IidaTablePtr FFGrf;
    IidaTablePtr FFGrfIdx;
    int FIdxCount = -1;
    int FPosIdx = 0;
    tEncodeGrSpecif FEncodeSpec;
    QString FPictureFolder;
};
