#pragma once
// What the sharing layer, its configuration and its application interface
// offer one another: the layer keeps the sharings in use (name and
// definition, by index), the configuration keeps per user where each is
// drawn and identified, the application interface names sharing objects and
// opens their records and documents.
#include "kernel/base/services/LayerConfig.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QList>
#include <QString>

#include <memory>

class IGrfObject;
class IMapObject;
class ILayerSgfCfg;
class ISgfAppInterface;

class ILayerSgf
{
public:
    virtual ~ILayerSgf() = default;
    virtual std::shared_ptr<ILayerSgfCfg> GetSgfCfg() = 0;
    // The definition of sharing Index; null outside the list.
    virtual IMapCfgStoragePtr GetInfoCfg(int Index) = 0;
    virtual int GetInfoCount() = 0;
    virtual QString GetInfoName(int Index) = 0;
    // The first sharing whose name equals Name without regard to case; -1.
    virtual int GetInfoIndex(const QString& Name) = 0;
    virtual std::shared_ptr<ISgfAppInterface> GetApp() = 0;
    virtual void SetApp(const std::shared_ptr<ISgfAppInterface>& Value) = 0;
    virtual void LoadInfoTable() = 0;
    // The handler of the change message of the sharings.
    virtual void OnUpdateInfo(int32_t Sender, const QString& Params) = 0;
    virtual void UpdateLocalizationActions() = 0;
};
using ILayerSgfPtr = std::shared_ptr<ILayerSgf>;

class ILayerSgfCfg : public virtual ILayerConfig
{
public:
    virtual TMapScaleRange GetScaleRange() const = 0;
    virtual void SetScaleRange(const TMapScaleRange& Value) = 0;
    virtual bool GetSharingDraw(int Sharing, TWinID WinID) const = 0;
    virtual bool GetSharingIdent(int Sharing, TWinID WinID) const = 0;
    // Every sharing index once: the stored ones of the window first.
    virtual QList<int> GetSharingOrder(TWinID WinID) const = 0;
    virtual void SetSharingOrder(TWinID WinID, const QList<int>& Order) = 0;
    virtual void SetSharingDraw(int Sharing, TWinID WinID, bool Value) = 0;
    virtual void SetSharingIdent(int Sharing, TWinID WinID, bool Value) = 0;
    virtual int GetSharingIndex(const QString& Name) const = 0;
    virtual IGrfFileCfgPtr GetSharingFileCfg(int Sharing, int File) const = 0;
    virtual int GetSharingFileIndex(int Sharing, const QString& TableName) const = 0;
    virtual bool FindFile(const QString& SharingName, const QString& TableName, int& FileIndex,
                          int& SharingIndex) const = 0;
};
using ILayerSgfCfgPtr = std::shared_ptr<ILayerSgfCfg>;

class ISgfAppInterface
{
public:
    virtual ~ISgfAppInterface() = default;
    virtual void Activate() = 0;
    virtual bool CanDbShow(const QString& SharingName, const QString& MaskName, const QString& DatabaseName,
                           const QString& TableName, const QString& Password, const TGrfIdt& Idt) = 0;
    virtual void DoDbShow(const QString& SharingName, const QString& MaskName,
                          const std::shared_ptr<IGrfObject>& Obj, const QString& Password,
                          const QString& TableName, const QString& DatabaseName) = 0;
    virtual void DocumentsShow(const QString& DatabaseName, const QString& TableName, uint32_t DocumentTypes,
                               const TGrfIdt& Idt, const QString& Password) = 0;
    virtual QString ObjectName(const IMapObject& Obj) = 0;
    virtual void InfoObject(const QString& TableName, const std::shared_ptr<IGrfObject>& Obj) = 0;
};
using ISgfAppInterfacePtr = std::shared_ptr<ISgfAppInterface>;
