#pragma once
// The import of a shapefile's records as new graphic objects on one level of
// the active graphic file of the graphic-file layer. Each record's geometry
// becomes a point, a line or an area with the display of the template the
// user set for that geometry; the application accepts, adjusts or refuses
// every object; the objects are numbered by the chosen method and stamped
// with the importing user and the server's time. The ".dbf" attributes are
// not imported.
//
// The whole run is one undo step of the archive and one transaction of the
// active database (TImportRun): a run the user interrupts keeps the objects
// written so far, while a damaged record (the read stops there, naming it)
// or an exception leaves the active file and the archive as they were.
// Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/exchange/ShpTypes.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/exchange/shp/ShpFile.h"
#include "kernel/grffiles/GrfFile.h"

#include <QString>
#include <array>
#include <memory>

class IImportShpToGrfController
{
public:
    virtual ~IImportShpToGrfController() = default;
    virtual QString GetSourceFileName() const = 0;
    virtual void SetSourceFileName(const QString& Value) = 0;
    virtual uint16_t GetGrfLevel() const = 0;
    virtual void SetGrfLevel(uint16_t Value) = 0;
    // The template of the objects made from a file of that type.
    virtual IGrfObjectPtr GetGrfAttrObjects(TShpFileType Index) const = 0;
    virtual void SetGrfAttrObjects(TShpFileType Index, const IGrfObjectPtr& Value) = 0;
    virtual TCoordType GetCoordType() const = 0;
    virtual void SetCoordType(TCoordType Value) = 0;
    virtual TUnitOfMeasureType GetUoM() const = 0;
    virtual void SetUoM(TUnitOfMeasureType Value) = 0;
    virtual TNewIdtMethod GetNewIdtMethod() const = 0;
    virtual void SetNewIdtMethod(TNewIdtMethod Value) = 0;
    // The run; what it did is reported to the user at its end.
    virtual void Import() = 0;
    // The settings in the section Section + "\Controller" of Cfg, the
    // templates' attributes under "0\", "1\" and "2\" followed by the
    // attribute's name.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
};
using IImportShpToGrfControllerPtr = std::shared_ptr<IImportShpToGrfController>;

class TImportShpToGrfController : public IImportShpToGrfController
{
public:
    // The caption of the archive step.
    static const QString ArchiveCaption; // "Import grafiky z Shp"
    static const QString ProgressCaption; // "Průběh operace"
    // A record that gives no graphic object: its number and the file.
    static const QString MsgBadRecord; // "<B>Nekorektní entita!</B><BR>Číslo entity: <I>%d</I><BR>Soubor: <I>%s</I>"
    // Where the import opens its source: the error's subject.
    static const QString SourceSubject; // "soubor formátu shapefile"
    // The application data through which the hooks learn the numbering.
    static const QString AppDataNewIdtMethod; // "NewIdtMethod"
    // The import refused on a level the user may not import into.
    static const QString MsgLevelRefused; // "Nemáte oprávnění importovat do hladiny %d aktivního souboru %s!"
    // A source whose extent does not convert to the positive S-JTSK that
    // graphic files store: the file, its extent and the form expected.
    static const QString MsgOutOfRange;
    // The file's spatial index (or its change time), made once at the end
    // of a large run, could not be made: database, file, reason. Nothing of
    // the run stays.
    static const QString MsgIndexFailed;

    // Why the source's extent (Rect, in the file's coordinates) cannot be
    // stored with this coordinate type and unit; empty when it can.
    static QString ExtentRefusal(const TShpRect& Rect, TCoordType CoordType, TUnitOfMeasureType UoM);
    // True, with the refusal shown, for a source whose extent a graphic file
    // cannot store: nothing of it is to be imported.
    static bool RefuseExtent(const IShpFile& Source, TCoordType CoordType, TUnitOfMeasureType UoM);

    // The coordinate system that a shapefile's .prj (beside it, the same
    // name) names.
    enum TPrjSystem { psNone, psJtsk, psWgs, psOther };
    static TPrjSystem PrjSystem(const QString& ShpFileName, QString& Name);
    // The coordinates the run reads the shapefile ShpFileName in: those of
    // its .prj when it names S-JTSK (either form) or geographic WGS84,
    // CoordType without one. False, after an error naming the system, when
    // the .prj names any other: nothing is written.
    static bool CoordTypeOfPrj(const QString& ShpFileName, TCoordType& CoordType);
    static const QString MsgForeignSystem;
    // The records that could not be converted, for the summary of a run:
    // empty without any, else their count and numbers.
    static QString BadRecordsText(const QList<int>& Numbers);

    // Creates the point, line and area templates by kind (the object
    // classes must be registered).
    TImportShpToGrfController();
    ~TImportShpToGrfController() override;

    QString GetSourceFileName() const override { return FSourceFileName; }
    void SetSourceFileName(const QString& Value) override { FSourceFileName = Value; }
    uint16_t GetGrfLevel() const override { return FGrfLevel; }
    void SetGrfLevel(uint16_t Value) override { FGrfLevel = Value; }
    IGrfObjectPtr GetGrfAttrObjects(TShpFileType Index) const override { return FGrfAttrObjects[Index]; }
    void SetGrfAttrObjects(TShpFileType Index, const IGrfObjectPtr& Value) override { FGrfAttrObjects[Index] = Value; }
    TCoordType GetCoordType() const override { return FCoordType; }
    void SetCoordType(TCoordType Value) override { FCoordType = Value; }
    TUnitOfMeasureType GetUoM() const override { return FUoM; }
    void SetUoM(TUnitOfMeasureType Value) override { FUoM = Value; }
    TNewIdtMethod GetNewIdtMethod() const override { return FNewIdtMethod; }
    void SetNewIdtMethod(TNewIdtMethod Value) override { FNewIdtMethod = Value; }

    void Import() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // Whether the application lets this user import into the level on the
    // active table Table; the warning is shown when not.
    bool LevelPermitted(const QString& Table) const;
    // The source opened read-only with the coordinate type and unit set
    // now; null with the error shown when it cannot be.
    IShpFilePtr OpenSource() const;
    // The template of a graphic kind: point 1, line 2, area 3; null for
    // other kinds.
    IGrfObjectPtr TemplateOfKind(uint8_t Kind) const;
    // The record callback: imports one record.
    void ImportElement(const IShpElementPtr& Element, void* Cookie, bool& Abort, QString& LogText);

    // The templates' attributes in Section of Cfg under "<index>\<attribute
    // kind name>", for every attribute with a value to edit; on load a
    // present key sets that attribute.
    static void LoadTemplates(const IMapCfgStorage& Cfg, const QString& Section,
                              const std::array<IGrfObjectPtr, 3>& Templates);
    static void SaveTemplates(IMapCfgStorage& Cfg, const QString& Section,
                              const std::array<IGrfObjectPtr, 3>& Templates);
    // A shapefile opened read-only with that coordinate type and unit; null
    // with the open error shown when it cannot be.
    static IShpFilePtr OpenShpSource(const QString& FileName, TCoordType CoordType, TUnitOfMeasureType UoM);

    // Objects written by the last run.
    int DestCount() const { return FDestCount; }
    // How the last run's read ended.
    TReadResult LastResult() const { return FLastResult; }

private:
    QString FSourceFileName;
    uint16_t FGrfLevel = 0;
    std::array<IGrfObjectPtr, 3> FGrfAttrObjects;
    TCoordType FCoordType = ctJTSK;
    // The coordinates of the running import: the .prj's or the chosen ones.
    TCoordType FRunCoordType = ctJTSK;
    TUnitOfMeasureType FUoM = uomtMetre;
    TNewIdtMethod FNewIdtMethod = nimUnique;
    IShpFilePtr FSourceFile;
    IGrfFilePtr FDestFile;
    TDateTime FDestTime = 0;
    uint32_t FDestUser = 0;
    int FDestCount = 0;
    // Records that failed to be written (not those the application refused),
    // and the first one's reason.
    TImportFailures FFailures;
    QList<int> FBadRecords;
    TReadResult FLastResult = lrOK;
};
using TImportShpToGrfControllerPtr = std::shared_ptr<TImportShpToGrfController>;
