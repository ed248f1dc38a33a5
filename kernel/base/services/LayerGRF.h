#pragma once
// The graphic-file layer and its configuration.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/NotBuilt.h"
#include "kernel/base/Records.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerConfig.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class IGrfObject;
class IMapObject;
class IObjLevels;
class IObjStyleThemes;
class IObjLabelThemes;
class IGrfFileCfg;
class ISelectFile;
class IGrfFile;
class IidaDatabase;
class IObjPalette;
class QMenu;

// The application interface installed in the graphic-file layer; its full
// declaration is kernel/base/GrfAppInterfaceIntf.h, so that the services
// here only hold it.
class IGrfAppInterface;
using IGrfAppInterfacePtr = std::shared_ptr<IGrfAppInterface>;

// The configuration of the graphic-file layer.
class ILayerGRFCfg : public virtual ILayerConfig
{
public:
    // The themes that edits of styles and labels go to.
    virtual int32_t GetActiveStyleTheme() const = 0;
    virtual int32_t GetActiveLabelTheme() const = 0;
};
using ILayerGRFCfgPtr = std::shared_ptr<ILayerGRFCfg>;
// The graphic-file layer. The bodies here serve test doubles: no work, no
// active file, nothing done (TLayerGRF in kernel/layers/grf implements it).
// ILayerComm is a virtual base, so that the layer, which also derives from
// the layer base, has one of it.
class ILayerGRF : public virtual ILayerComm
{
public:
    // The objects in hand: those of the top entry of the work stack (the
    // selection of the active file for the base entry "select").
    virtual int WorkCount() { return 0; }
    virtual TGrfIdt WorkFirstIdt() { return TGrfIdt(); }
    virtual TDroKinds WorkKinds() { return {}; }
    virtual QList<uint16_t> WorkLevels() { return {}; }
    virtual bool WorkFileIsActive() { return false; }
    virtual TIdaFullName WorkTable() { return TIdaFullName(); }
    virtual QString WorkDatabaseName() { return QString(); }
    virtual QString WorkTableName() { return QString(); }
    virtual QString WorkPassword() { return QString(); }
    // The display configuration of the work table; null when it is not attached.
    virtual std::shared_ptr<IGrfFileCfg> WorkFileCfg() { return nullptr; }
    virtual std::shared_ptr<IObjLevels> WorkLevelObj() { return nullptr; }
    // The levels of the working file's level table in its order, each its
    // number and short name; empty without a working file. The folders below
    // the objects, which cannot call IObjLevels, take the levels from here.
    virtual QList<std::pair<uint16_t, QString>> WorkLevelNames() { return {}; }
    virtual std::shared_ptr<IObjPalette> WorkPaletteObj() { return nullptr; }
    virtual bool WorkAnyDocumelnt() { return false; }
    // The active file: the attached file that edits go to.
    virtual TIdaFullName ActiveTable() { return TIdaFullName(); }
    virtual QString ActiveDatabaseName() { return QString(); }
    virtual QString ActiveTableName() { return QString(); }
    virtual QString ActivePassword() { return QString(); }
    // The layer's configuration; null when it has none.
    virtual ILayerGRFCfgPtr GetCfg() { return nullptr; }
    // The application interface; null when none is installed.
    virtual IGrfAppInterfacePtr GetApp() = 0;
    virtual void SetApp(const IGrfAppInterfacePtr& Value) { (void)Value; }
    // The selection set, bound to the active file on every read.
    virtual std::shared_ptr<ISelectFile> SelectFile() { return nullptr; }
    virtual void SetSelectFile(const std::shared_ptr<ISelectFile>& Value) { (void)Value; }
    virtual int SelectCount() { return 0; }
    // The last step of the login: offers the application's file, then lets
    // the application interface register its styles and labels.
    virtual void ActivateApp() {}
    virtual bool IsActiveFile() { return false; }
    // The active file opened; null (with a message when ShowMsg) when there
    // is none or it cannot be opened.
    virtual std::shared_ptr<IGrfFile> ActiveFile(bool ShowMsg) { return (void)ShowMsg, nullptr; }
    // The work stack: a named entry describes one object of a table.
    virtual void WorkActivate(const QString& WorkName, const QString& TableName, const QString& Password,
                              const TGrfIdt& Idt)
    {
        (void)WorkName, (void)TableName, (void)Password, (void)Idt;
    }
    virtual void WorkDeactivate(const QString& WorkName) { (void)WorkName; }
    virtual void WorkClear() {}
    virtual bool IsWorkFile() { return false; }
    // Hands each object in hand to Proc; with AllIfNothing an empty
    // selection hands on every object of the work file.
    virtual TReadResult WorkObjects(TProgressMode Progress, const QString& ProgressCaption,
                                    const std::function<void(const std::shared_ptr<IGrfObject>&)>& Proc,
                                    bool AllIfNothing)
    {
        (void)Progress, (void)ProgressCaption, (void)Proc, (void)AllIfNothing;
        return lrOK;
    }
    virtual int WorkOutOfBounds(const TMapRectF& BoundRect) { return (void)BoundRect, 0; }
    virtual std::shared_ptr<IidaDatabase> WorkDatabase() { return nullptr; }
    virtual std::shared_ptr<IGrfFile> WorkFile(bool ShowMsg) { return (void)ShowMsg, nullptr; }
    virtual void WorkUpdate() {}
    // How many external database links the object carries.
    virtual int ExternalDbCount(const QString& TableName, const TGrfIdt& Idt)
    {
        (void)TableName, (void)Idt;
        return 0;
    }
    // Lets the user pick an object of the active file (kinds and levels of
    // the range); False with GrfObj null when nothing was picked.
    virtual bool Browser(uint8_t MinKind, uint8_t MaxKind, uint16_t MinLevel, uint16_t MaxLevel,
                         std::shared_ptr<IGrfObject>& GrfObj)
    {
        (void)MinKind, (void)MaxKind, (void)MinLevel, (void)MaxLevel;
        GrfObj.reset();
        return false;
    }
    using ILayerComm::Browser;
    // Shows the record of the external database behind the object's link.
    virtual void ExternalDbShow(int LinkIndex) { (void)LinkIndex; }
    // Fills Menu (its items replaced) with the external database links of
    // the work's first object, each running ExternalDbShow; a layer without
    // them leaves the menu as it is.
    virtual void ExternalDbPopup(QMenu* Menu) { (void)Menu; }
    // The exchange dialogs of the active file.
    virtual void ExportToDGN() {}
    virtual void ExportToGrf() {}
    virtual void ExportToShp() {}
    virtual void ImportFromApp() {}
    virtual void ImportFromGrf() {}
    virtual void ImportFromShp() {}
    virtual void ImportFromDGN() {}
    // The active file's levels and the style and label themes of the
    // layer's styles; null when there are none.
    virtual std::shared_ptr<IObjLevels> ActiveLevelObj()
    {
        KARBO_NOT_BUILT("the active file's levels of the graphic-file layer");
        return nullptr;
    }
    virtual std::shared_ptr<IObjStyleThemes> StyleThemeObj()
    {
        KARBO_NOT_BUILT("the style themes of the graphic-file layer");
        return nullptr;
    }
    virtual std::shared_ptr<IObjLabelThemes> LabelThemeObj()
    {
        KARBO_NOT_BUILT("the label themes of the graphic-file layer");
        return nullptr;
    }
    // The names of the active file's saved selections that may serve as draw masks.
    virtual QStringList ActiveSavedSele() { return {}; }
    // Appends the styles of object kind Kind under the active style theme,
    // one "name=caption" line each; a layer without styles appends none.
    virtual void StyleList(QStringList& List, uint8_t Kind) { (void)List, (void)Kind; }
    // How many documents of the types DocTypes (bits) are linked to the object.
    virtual int32_t DocumentsCount(const QString& TableName, const TGrfIdt& Idt, uint16_t DocTypes)
    {
        (void)TableName, (void)Idt, (void)DocTypes;
        return 0;
    }
    // The graphic file of the styles, created when missing; null (with the
    // open error when ShowMsg) when it cannot be opened.
    virtual std::shared_ptr<IGrfFile> StylesFile(bool ShowMsg) { return (void)ShowMsg, nullptr; }
    // The edit operations on the objects in hand: delete, cut and copy to the
    // clipboard, permanent locks; a layer without them does nothing.
    virtual void Delete() {}
    virtual bool DeleteOneObject(const std::shared_ptr<IGrfObject>& GrfObj) { return (void)GrfObj, false; }
    virtual void Cut() {}
    virtual void Copy() {}
    virtual void Lock() {}
    virtual void Unlock() {}
    // The application's name of an object for messages.
    virtual QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) { return (void)MapObject, QString(); }
    using ILayerComm::ObjectName;
    // An attached file's password and display configuration by its table
    // name (compared without regard to case); empty and null for a file
    // that is not attached.
    virtual QString FilePassword(const QString& TableName) { return (void)TableName, QString(); }
    virtual std::shared_ptr<IGrfFileCfg> FileCfg(const QString& TableName) { return (void)TableName, nullptr; }
    // Whether the user's own locks are ignored by the lock checks of edits.
    virtual bool IgnoreOwnLock() { return false; }
    // The objects edited just now, which drawing leaves out of the active file.
    virtual void JustEditedObjectAdd(const TGrfIdt& Idt) { (void)Idt; }
    virtual void JustEditedObjectClear() {}
};
using ILayerGRFPtr = std::shared_ptr<ILayerGRF>;
