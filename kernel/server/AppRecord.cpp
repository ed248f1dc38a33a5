/*
 * Keeps the application record in memory and converts it to and from XML. Single values go through
 * Get and Set, which copy them under the soft lock, while the version entries are atomics used
 * without it. SaveToXml and LoadFromXml take the lock once for the whole record and work on the
 * fields directly. Both walk the same tables of layer kinds, module keys and version suffixes, so
 * an entry added to a table is saved and loaded alike. A load replaces the former content
 * completely: what the XML lacks falls back to a default.
 */
#include "kernel/server/AppRecord.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"

namespace {

// The layer kinds with a database of their own in the record.
constexpr TLayerType cProxyKinds[] = {ltDig, ltPar, ltAdr, ltStn, ltRdn, ltGrf, ltRef, ltRas, ltDst, ltCad, ltMsh,
                                      ltWtr, ltGrn, ltCnt, ltLgt, ltSec, ltVid, ltReg, ltTws, ltVlg, ltDsp};

// The modules with a database of their own in the record, by their key.
const struct
{
    TAppModule Module;
    // The element name under "app-modules-proxy". Renaming a key makes the entry of a record saved
    // earlier unreadable, and the module's database then loads as empty.
    const char* Key;
} cModuleKeys[] = {{amWCE, "WCE"},         {amPE, "PE"},       {amREM, "REM"},     {amStreetView, "StreetView"},
                   {amCodebook, "Codebook"}, {amCompany, "Company"}, {amTD, "TD"},     {amPelmo, "Pelmo"},
                   {amTemplate, "Template"}, {amCommonUserInfo, "CommonUserInfo"}};

// Indexed by the version kind, so the order must follow that enumeration; the first entry gives
// the element "app-version-asc".
const char* const cVersionSuffix[AppVersionKindCount] = {"asc", "app", "psc", "pap"};

} // namespace

TApplicationData::TApplicationData() : FLock(cLockName, cLockMaxInterval) {}

// Field arrives as a reference, so the caller only names the member and its content is first read
// under the lock. The returned copy is made before the guard is destroyed; returning a reference
// instead would let a load change the text while the caller reads it. Method tells the lock who
// holds it.
template <typename T>
T TApplicationData::Get(const T& Field, const char* Method) const
{
    TSoftLockGuard guard(FLock, QLatin1String(Method));
    return Field;
}

template <typename T>
void TApplicationData::Set(T& Field, const T& Value, const char* Method)
{
    TSoftLockGuard guard(FLock, QLatin1String(Method));
    Field = Value;
}

// Each of these accessors locks by itself, so two calls in a row may see two different records
// when a load comes between them.
QString TApplicationData::AppVersionInfo() const { return Get(FAppVersionInfo, "GetAppVersionInfo"); }
void TApplicationData::SetAppVersionInfo(const QString& V) { Set(FAppVersionInfo, V, "SetAppVersionInfo"); }
TDateTime TApplicationData::AppBuildTime() const { return Get(FAppBuildTime, "GetAppBuildTime"); }
void TApplicationData::SetAppBuildTime(TDateTime V) { Set(FAppBuildTime, V, "SetAppBuildTime"); }
TDateTime TApplicationData::AppLastConnectTime() const { return Get(FAppLastConnectTime, "GetLastConnectTime"); }
void TApplicationData::SetAppLastConnectTime(TDateTime V) { Set(FAppLastConnectTime, V, "SetLastConnectTime"); }
TDateTime TApplicationData::NextUploadTime() const { return Get(FNextUploadTime, "GetNextUploadTime"); }
void TApplicationData::SetNextUploadTime(TDateTime V) { Set(FNextUploadTime, V, "SetNextUploadTime"); }
QString TApplicationData::AppTitle() const { return Get(FAppTitle, "GetAppTitle"); }
void TApplicationData::SetAppTitle(const QString& V) { Set(FAppTitle, V, "SetAppTitle"); }
QString TApplicationData::WndTitle() const { return Get(FWndTitle, "GetWndTitle"); }
void TApplicationData::SetWndTitle(const QString& V) { Set(FWndTitle, V, "SetWndTitle"); }
QString TApplicationData::DefaultAppTableName() const { return Get(FDefaultAppTableName, "GetDefaultAppTableName"); }
void TApplicationData::SetDefaultAppTableName(const QString& V)
{
    Set(FDefaultAppTableName, V, "SetDefaultAppTableName");
}
QString TApplicationData::CfgDbName() const { return Get(FCfgDbName, "GetCfgDbName"); }
void TApplicationData::SetCfgDbName(const QString& V) { Set(FCfgDbName, V, "SetCfgDbName"); }

QString TApplicationData::GetDbProxy(TLayerType Layer) const
{
    // The cast turns a negative value into a huge one, so this single comparison covers both ends
    // of the range; outside it the answer is an empty name.
    if (size_t(Layer) >= FDbProxyMapping.size())
        return {};
    return Get(FDbProxyMapping[Layer], "GetDbProxy");
}

// A layer kind outside the array is ignored. One that fits but is not in cProxyKinds is kept in
// memory only: SaveToXml does not write it and the next load clears it.
void TApplicationData::SetDbProxy(TLayerType Layer, const QString& V)
{
    if (size_t(Layer) < FDbProxyMapping.size())
        Set(FDbProxyMapping[Layer], V, "SetDbProxy");
}

QString TApplicationData::GetAppModuleProxy(TAppModule Module) const
{
    if (size_t(Module) >= FAppModulesProxy.size())
        return {};
    return Get(FAppModulesProxy[Module], "GetAppModuleProxy");
}

void TApplicationData::SetAppModuleProxy(TAppModule Module, const QString& V)
{
    if (size_t(Module) < FAppModulesProxy.size())
        Set(FAppModulesProxy[Module], V, "SetAppModuleProxy");
}

// Version, test flag and auto-update flag are three separate atomics. Each is read whole, but
// during a load a reader may get the new version together with the old flag. Kind indexes the
// array directly, so it must be below AppVersionKindCount.
TVersion TApplicationData::GetAppVersion(TAppVersionKind Kind) const
{
    return TVersion::FromWord(FAppVersion[Kind].Version.load());
}
void TApplicationData::SetAppVersion(TAppVersionKind Kind, TVersion V) { FAppVersion[Kind].Version = V.ToWord(); }
bool TApplicationData::GetAppVersionTest(TAppVersionKind Kind) const { return FAppVersion[Kind].Test; }
void TApplicationData::SetAppVersionTest(TAppVersionKind Kind, bool V) { FAppVersion[Kind].Test = V; }
bool TApplicationData::GetAppVersionAutoUpdate(TAppVersionKind Kind) const { return FAppVersion[Kind].AutoUpdate; }
void TApplicationData::SetAppVersionAutoUpdate(TAppVersionKind Kind, bool V) { FAppVersion[Kind].AutoUpdate = V; }

TAppOwnerData TApplicationData::Owner() const { return Get(FOwner, "GetOwner"); }
void TApplicationData::SetOwner(const TAppOwnerData& V) { Set(FOwner, V, "SetOwner"); }
QStringList TApplicationData::AppVarLines() const { return Get(FAppVars, "GetAppVars"); }
void TApplicationData::SetAppVarLines(const QStringList& V) { Set(FAppVars, V, "SetAppVars"); }
TDateTime TApplicationData::EnrollDate() const { return Get(FEnrollDate, "GetEnrollDate"); }
void TApplicationData::SetEnrollDate(TDateTime V) { Set(FEnrollDate, V, "SetEnrollDate"); }
// There is no setter: the text changes only with LoadFromXml.
QString TApplicationData::ServerIdText() const { return Get(FServerIdText, "GetServerIdText"); }

QString TApplicationData::GetAppvar(const QString& Name) const
{
    // Asked for shown values at every record: the names are compared in place.
    TSoftLockGuard guard(FLock, QStringLiteral("GetAppVars"));
    for (const QString& line : FAppVars) {
        // The first equals sign ends the name, so "path=a=b" gives the value "a=b" for "path". A
        // line without a name is passed over, and of two lines with the same name the first wins.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && QStringView(line).left(eq).compare(Name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QString TApplicationData::AppVars() const
{
    // The list is joined from a copy, so the lock is not held while the text is put together.
    const QStringList vars = AppVarLines();
    return NameValueListToStr(&vars);
}

void TApplicationData::SaveToXml(const QString& ServerIdText, const IXmlNodePtr& Node) const
{
    (void)ServerIdText;
    // Held to the end, so no setter or load that uses the lock can mix old and new fields in the
    // saved record.
    TSoftLockGuard guard(FLock, QStringLiteral("SaveToXml"));
    Node->WriteAttribute(QStringLiteral("version"), 2);
    for (int k = 0; k < AppVersionKindCount; ++k) {
        IXmlNodePtr v = Node->GetNode(QStringLiteral("app-version-") + QLatin1String(cVersionSuffix[k]));
        const TVersion version = TVersion::FromWord(FAppVersion[size_t(k)].Version.load());
        v->WriteUniStr(QStringLiteral("version"), QStringLiteral("%1.%2").arg(version.Major).arg(version.Minor));
        v->WriteBoolean(QStringLiteral("test"), FAppVersion[size_t(k)].Test);
        v->WriteBoolean(QStringLiteral("autoupdate"), FAppVersion[size_t(k)].AutoUpdate);
    }
    IXmlNodePtr owner = Node->GetNode(QStringLiteral("owner"));
    owner->WriteInteger(QStringLiteral("id"), FOwner.Id);
    owner->WriteUniStr(QStringLiteral("name"), FOwner.Name);
    owner->WriteUniStr(QStringLiteral("locality"), FOwner.Locality);
    XmlWriteRect(owner, QStringLiteral("working-rect"), FOwner.WorkingRect, QString());
    IXmlNodePtr vars = Node->GetNode(QStringLiteral("app-variables"));
    for (const QString& line : FAppVars) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no equals sign, or with nothing before it, has no name to save under and is
        // left out.
        if (eq <= 0)
            continue;
        IXmlNodePtr var = vars->Write(QStringLiteral("var"), QVariant());
        var->WriteAttribute(QStringLiteral("name"), line.left(eq));
        var->WriteAttribute(QStringLiteral("value"), line.mid(eq + 1));
    }
    Node->WriteUniStr(QStringLiteral("app-version-info"), FAppVersionInfo);
    Node->WriteDate(QStringLiteral("app-build-time"), FAppBuildTime);
    Node->WriteDateTime(QStringLiteral("app-last-connect-time"), FAppLastConnectTime);
    Node->WriteDateTime(QStringLiteral("next-upload-time"), FNextUploadTime);
    Node->WriteUniStr(QStringLiteral("app-title"), FAppTitle);
    Node->WriteUniStr(QStringLiteral("wnd-title"), FWndTitle);
    Node->WriteUniStr(QStringLiteral("default-app-table-name"), FDefaultAppTableName);
    Node->WriteUniStr(QStringLiteral("cfg-db-name"), FCfgDbName);
    IXmlNodePtr proxy = Node->GetNode(QStringLiteral("db-proxy-mapping"));
    for (TLayerType t : cProxyKinds)
        proxy->WriteUniStr(LayerTypeCodes[t], FDbProxyMapping[t]);
    IXmlNodePtr modules = Node->GetNode(QStringLiteral("app-modules-proxy"));
    for (const auto& m : cModuleKeys)
        modules->WriteUniStr(QLatin1String(m.Key), FAppModulesProxy[m.Module]);
    // Ten decimals: three decimals of a day would move the enrolment by up
    // to a minute, even past the present.
    Node->WriteUniStr(QStringLiteral("enroll-date"), FloatToStrDot(10, FEnrollDate));
}

// The lock is held from the first field to the last, so readers of the locked fields get either
// the old value or the new one and wait in between. Fields are assigned directly, without the
// setters, since the guard is already taken.
void TApplicationData::LoadFromXml(const QString& ServerIdText, const IXmlNodePtr& Node)
{
    TSoftLockGuard guard(FLock, QStringLiteral("LoadFromXml"));
    FServerIdText = ServerIdText;
    for (int k = 0; k < AppVersionKindCount; ++k) {
        // The values are gathered in locals and stored once, so a reader of the atomics does not
        // see a passing default. A missing element leaves both flags true, the same as in a new
        // record.
        TVersion version;
        bool test = true;
        bool autoUpdate = true;
        if (IXmlNodePtr v = Node->Find(QStringLiteral("app-version-") + QLatin1String(cVersionSuffix[k]))) {
            StrToVersion(v->ReadUniStr(QStringLiteral("version"), 0, QString()), version);
            test = v->ReadBoolean(QStringLiteral("test"), 0, true);
            autoUpdate = v->ReadBoolean(QStringLiteral("autoupdate"), 0, true);
        }
        FAppVersion[size_t(k)].Version = version.ToWord();
        FAppVersion[size_t(k)].Test = test;
        FAppVersion[size_t(k)].AutoUpdate = autoUpdate;
    }
    // Cleared first so that a record without an owner does not keep the former one. This block
    // must stay ahead of the titles below, which take FOwner.Name as their default: with the owner
    // "A" and no "app-title", the title is "A".
    FOwner = TAppOwnerData();
    if (IXmlNodePtr owner = Node->Find(QStringLiteral("owner"))) {
        FOwner.Id = uint32_t(owner->ReadInteger(QStringLiteral("id"), 0, 0));
        FOwner.Name = owner->ReadUniStr(QStringLiteral("name"), 0, QString());
        FOwner.Locality = owner->ReadUniStr(QStringLiteral("locality"), 0, QString());
        FOwner.WorkingRect = XmlReadRect(owner, QStringLiteral("working-rect"), 0, TMapRectF());
    }
    FAppVars.clear();
    if (IXmlNodePtr vars = Node->Find(QStringLiteral("app-variables"))) {
        const int n = vars->NameCount(QStringLiteral("var"));
        for (int i = 0; i < n; ++i) {
            const IXmlNodePtr var = vars->Find(QStringLiteral("var"), i);
            const QString name = var->ReadAttribute(QStringLiteral("name"), QString()).toString();
            // Joined back into the "name=value" form that GetAppvar searches and SaveToXml splits.
            if (!name.isEmpty())
                FAppVars << name + QLatin1Char('=') + var->ReadAttribute(QStringLiteral("value"), QString()).toString();
        }
    }
    FAppVersionInfo = Node->ReadUniStr(QStringLiteral("app-version-info"), 0, QString());
    FAppBuildTime = Node->ReadDate(QStringLiteral("app-build-time"), 0, 0);
    FAppLastConnectTime = Node->ReadDateTime(QStringLiteral("app-last-connect-time"), 0, 0);
    FNextUploadTime = Node->ReadDateTime(QStringLiteral("next-upload-time"), 0, 0);
    FAppTitle = Node->ReadUniStr(QStringLiteral("app-title"), 0, FOwner.Name);
    FWndTitle = Node->ReadUniStr(QStringLiteral("wnd-title"), 0, FOwner.Name);
    FDefaultAppTableName = Node->ReadUniStr(QStringLiteral("default-app-table-name"), 0, FOwner.Name);
    FCfgDbName = Node->ReadUniStr(QStringLiteral("cfg-db-name"), 0, QString());
    // All kinds are emptied, not just the listed ones, so no database of the former record
    // survives.
    FDbProxyMapping = {};
    if (IXmlNodePtr proxy = Node->Find(QStringLiteral("db-proxy-mapping")))
        for (TLayerType t : cProxyKinds)
            FDbProxyMapping[t] = proxy->ReadUniStr(LayerTypeCodes[t], 0, QString());
    FAppModulesProxy = {};
    if (IXmlNodePtr modules = Node->Find(QStringLiteral("app-modules-proxy")))
        for (const auto& m : cModuleKeys)
            FAppModulesProxy[m.Module] = modules->ReadUniStr(QLatin1String(m.Key), 0, QString());
    // Read with a decimal dot as SaveToXml writes it; a missing or unreadable text gives 0.
    FEnrollDate = StrToFloatDefDot(Node->ReadUniStr(QStringLiteral("enroll-date"), 0, QString()), 0);
}
