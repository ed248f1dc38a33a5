#pragma once
// The application record that the server sends at connect: the versions of
// the application's components, its titles, the configuration database, the
// database behind each layer kind and module, times of its connections, the
// owner data and the application variables. The client replaces it at every
// connect while other threads (the drawing thread asks for the database of a
// layer kind) read it: every field but the versions is read and written under
// a soft lock, and the versions are atomic.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/SoftCriticalSection.h"
#include "kernel/base/SyncTypes.h"
#include "kernel/base/Xml.h"

#include <QStringList>
#include <array>
#include <atomic>
#include <memory>

class IApplicationData
{
public:
    virtual ~IApplicationData() = default;
    virtual QString AppVersionInfo() const = 0;
    virtual void SetAppVersionInfo(const QString& Value) = 0;
    virtual TDateTime AppBuildTime() const = 0;
    virtual void SetAppBuildTime(TDateTime Value) = 0;
    virtual TDateTime AppLastConnectTime() const = 0;
    virtual void SetAppLastConnectTime(TDateTime Value) = 0;
    virtual TDateTime NextUploadTime() const = 0;
    virtual void SetNextUploadTime(TDateTime Value) = 0;
    virtual QString AppTitle() const = 0;
    virtual void SetAppTitle(const QString& Value) = 0;
    virtual QString WndTitle() const = 0;
    virtual void SetWndTitle(const QString& Value) = 0;
    virtual QString DefaultAppTableName() const = 0;
    virtual void SetDefaultAppTableName(const QString& Value) = 0;
    virtual QString CfgDbName() const = 0;
    virtual void SetCfgDbName(const QString& Value) = 0;
    virtual QString GetDbProxy(TLayerType Layer) const = 0;
    virtual void SetDbProxy(TLayerType Layer, const QString& Value) = 0;
    // The module's own database (empty when it has none).
    virtual QString GetAppModuleProxy(TAppModule Module) const = 0;
    virtual void SetAppModuleProxy(TAppModule Module, const QString& Value) = 0;
    virtual TVersion GetAppVersion(TAppVersionKind Kind) const = 0;
    virtual void SetAppVersion(TAppVersionKind Kind, TVersion Value) = 0;
    virtual bool GetAppVersionTest(TAppVersionKind Kind) const = 0;
    virtual void SetAppVersionTest(TAppVersionKind Kind, bool Value) = 0;
    virtual bool GetAppVersionAutoUpdate(TAppVersionKind Kind) const = 0;
    virtual void SetAppVersionAutoUpdate(TAppVersionKind Kind, bool Value) = 0;
    // Writes the record into Node and reads it back; a missing key gives its
    // default, never an error. ServerIdText is the server's second
    // identification text from the connect reply, kept with the record.
    virtual void SaveToXml(const QString& ServerIdText, const IXmlNodePtr& Node) const = 0;
    virtual void LoadFromXml(const QString& ServerIdText, const IXmlNodePtr& Node) = 0;
};

// The owner of the running application.
struct TAppOwnerData
{
    uint32_t Id = 0;
    QString Name;
    QString Locality;
    TMapRectF WorkingRect;
};

class TApplicationData : public IApplicationData
{
public:
    TApplicationData();

    QString AppVersionInfo() const override;
    void SetAppVersionInfo(const QString& Value) override;
    TDateTime AppBuildTime() const override;
    void SetAppBuildTime(TDateTime Value) override;
    TDateTime AppLastConnectTime() const override;
    void SetAppLastConnectTime(TDateTime Value) override;
    TDateTime NextUploadTime() const override;
    void SetNextUploadTime(TDateTime Value) override;
    QString AppTitle() const override;
    void SetAppTitle(const QString& Value) override;
    QString WndTitle() const override;
    void SetWndTitle(const QString& Value) override;
    QString DefaultAppTableName() const override;
    void SetDefaultAppTableName(const QString& Value) override;
    QString CfgDbName() const override;
    void SetCfgDbName(const QString& Value) override;
    QString GetDbProxy(TLayerType Layer) const override;
    void SetDbProxy(TLayerType Layer, const QString& Value) override;
    QString GetAppModuleProxy(TAppModule Module) const override;
    void SetAppModuleProxy(TAppModule Module, const QString& Value) override;
    TVersion GetAppVersion(TAppVersionKind Kind) const override;
    void SetAppVersion(TAppVersionKind Kind, TVersion Value) override;
    bool GetAppVersionTest(TAppVersionKind Kind) const override;
    void SetAppVersionTest(TAppVersionKind Kind, bool Value) override;
    bool GetAppVersionAutoUpdate(TAppVersionKind Kind) const override;
    void SetAppVersionAutoUpdate(TAppVersionKind Kind, bool Value) override;
    void SaveToXml(const QString& ServerIdText, const IXmlNodePtr& Node) const override;
    void LoadFromXml(const QString& ServerIdText, const IXmlNodePtr& Node) override;

    // The owner data, the application variables ("name=value" lines), the
    // date of the installation's enrolment (0 when not told) and the
    // server's identification text the record was loaded with.
    TAppOwnerData Owner() const;
    void SetOwner(const TAppOwnerData& Value);
    QStringList AppVarLines() const;
    void SetAppVarLines(const QStringList& Value);
    // The value of the variable Name (without regard to case); empty when absent.
    QString GetAppvar(const QString& Name) const;
    // All variables in the name-value list form ("a=1;b=2").
    QString AppVars() const;
    TDateTime EnrollDate() const;
    void SetEnrollDate(TDateTime Value);
    QString ServerIdText() const;

    // The lock's name and its longest hold before a report.
    static inline const QString cLockName = QStringLiteral("TApplicationData.Lock");
    static constexpr int32_t cLockMaxInterval = 100;

private:
    template <typename T>
    T Get(const T& Field, const char* Method) const;
    template <typename T>
    void Set(T& Field, const T& Value, const char* Method);

    struct TVersionEntry
    {
        std::atomic<uint16_t> Version{0};
        std::atomic<bool> Test{true};
        std::atomic<bool> AutoUpdate{true};
    };
    mutable TSoftCriticalSection FLock;
    std::array<TVersionEntry, AppVersionKindCount> FAppVersion;
    QString FAppVersionInfo;
    TDateTime FAppBuildTime = 0;
    TDateTime FAppLastConnectTime = 0;
    TDateTime FNextUploadTime = 0;
    QString FAppTitle;
    QString FWndTitle;
    QString FDefaultAppTableName;
    QString FCfgDbName;
    std::array<QString, LayerTypeCount> FDbProxyMapping;
    std::array<QString, AppModuleCount> FAppModulesProxy;
    TAppOwnerData FOwner;
    QStringList FAppVars;
    TDateTime FEnrollDate = 0;
    QString FServerIdText;
};
using TApplicationDataPtr = std::shared_ptr<TApplicationData>;
