#pragma once
// TOMCreateByStn: creation along the street network (omCreateByStn). The
// caller's template is a point or a line; a click on a crossing (point) or
// a street section (line) makes a new object from it there, or - when
// objects of the template's kind, level and specification already stand on
// that crossing or section - hands those to the caller to delete. With
// StreetAtOnce the whole street of the clicked section is processed; a line
// may be cut at the borders of city districts, cadastral areas or areas of
// influence. Each object remembers its section in Store1 and Store2, which
// is how the existing ones are found again (one query on the work file).
// Registered by class name (RegisterCreateByStnModeClass). Main thread only.
#include "kernel/base/Intersections.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/layers/grf/LayerGrfTranModes.h"
#include "kernel/objects/GrfObject.h"

#include <QList>
#include <QString>

class IidaQuery;

// What the mode shows in the map windows: nothing, the template being
// stored, the objects being deleted.
enum TCreateByStnAction : uint8_t { cbsaNone, cbsaInsert, cbsaDelete };
// Where a line along a section is cut: nowhere, at city districts, at
// cadastral areas, at areas of influence.
enum TSeparationType : uint8_t { stNone, stDistrict, stCadaster, stSector };
// The geometry of each object offered for deletion, one entry per identifier.
using TDeletingLines = QList<TLines>;

class IOmCreateByStn : public IOMCreateByStn
{
public:
    virtual IGrfObjectPtr GetGrfObject() const = 0;
    virtual bool GetStreetAtOnce() const = 0;
    virtual void SetStreetAtOnce(bool Value) = 0;
    virtual bool GetInversionStreetLaps() const = 0;
    virtual void SetInversionStreetLaps(bool Value) = 0;
    virtual TSeparationType GetSeparationType() const = 0;
    virtual void SetSeparationType(TSeparationType Value) = 0;
    // Whether more objects of the same run follow the one being stored.
    virtual bool GetPermitSaveToAll() const = 0;
    virtual TCreateByStnSave GetOnDatabaseCreation() const = 0;
    virtual TCreateByStnDelete GetOnDeleteObjects() const = 0;
};

class TOMCreateByStn : public TOperatingMode, public IOmCreateByStn
{
public:
    static const QString ClassName;
    static constexpr uint32_t OutlineColor = 0xFF0000FF;
    static constexpr uint32_t VertexColor = 0xFFFF0000;

    TOMCreateByStn(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOmCreateByStn -------------------------------------------------------------------
    IGrfObjectPtr GetGrfObject() const override { return FGrfObj; }
    void SetGrfObject(const IGrfObjectPtr& Value) override { FGrfObj = Value; }
    bool GetStreetAtOnce() const override { return FStreetAtOnce; }
    void SetStreetAtOnce(bool Value) override { FStreetAtOnce = Value; }
    bool GetInversionStreetLaps() const override { return FInversionStreetLaps; }
    void SetInversionStreetLaps(bool Value) override { FInversionStreetLaps = Value; }
    TSeparationType GetSeparationType() const override { return FSeparationType; }
    void SetSeparationType(TSeparationType Value) override { FSeparationType = Value; }
    bool GetPermitSaveToAll() const override { return FPermitSaveToAll; }
    TCreateByStnSave GetOnDatabaseCreation() const override { return FOnDatabaseCreation; }
    void SetOnDatabaseCreation(const TCreateByStnSave& Value) override { FOnDatabaseCreation = Value; }
    TCreateByStnDelete GetOnDeleteObjects() const override { return FOnDeleteObjects; }
    void SetOnDeleteObjects(const TCreateByStnDelete& Value) override { FOnDeleteObjects = Value; }

    // ---- the mode --------------------------------------------------------------------------
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // What the windows show now, for the dialogs and for tests.
    TCreateByStnAction DrawAction() const { return FDrawObj; }

    // The query that finds the objects of the template's kind, level and
    // specification on the sections (ours unless the application gives its
    // own); the table name quoted as an identifier.
    static QString ExistingQuery(const QString& Table, const TGrfIdt& Idt, const TStreetLapsInfo& Laps, bool Ids);

private:
    // What a click on the section or crossing does.
    TCreateByStnAction ActionOf(const TStreetLapInfo& Info);
    // The query on the work file; null (with the log line) when it failed.
    std::shared_ptr<IidaQuery> Run(const QString& Sql, const char* Step);
    QString QueryFor(const TStreetLapsInfo& Laps, bool Ids);
    void CreateRun(const TStreetLapsInfo& Laps);
    void CreateObject(const TStreetLapInfo& Info);
    void Store();
    void DeleteObjects(const TStreetLapsInfo& Laps);
    void WriteLocation(const TStreetLapInfo& Info);
    void Show(TCreateByStnAction Action);
    double SearchDistance(const std::shared_ptr<IMapWindow>& MapWin) const;

    TCreateByStnAction FDrawObj = cbsaNone;
    IGrfObjectPtr FGrfObj;
    bool FStreetAtOnce = false;
    bool FInversionStreetLaps = false;
    TSeparationType FSeparationType = stNone;
    bool FPermitSaveToAll = false;
    TCreateByStnSave FOnDatabaseCreation;
    TCreateByStnDelete FOnDeleteObjects;
    // Set when the receiver or the progress stopped the run.
    bool FAborted = false;
};

void RegisterCreateByStnModeClass();
