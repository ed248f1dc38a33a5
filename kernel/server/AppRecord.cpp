#include "kernel/server/AppRecord.h"
#include "kernel/base/CommonRoutines.h"

namespace {

// The layer kinds with a database of their own in the record.
constexpr TLayerType cProxyKinds[] = {ltDig, ltPar, ltAdr, ltStn, ltRdn, ltGrf, ltRef, ltRas, ltDst, ltCad, ltMsh,
                                      ltWtr, ltGrn, ltCnt, ltLgt, ltSec, ltVid, ltReg, ltTws, ltVlg, ltDsp};

// The modules with a database of their own in the record, by their key.
const struct
{
    TAppModule Module;
    const char* Key;
} cModuleKeys[] = {{amWCE, "WCE"},         {amPE, "PE"},       {amREM, "REM"},     {amStreetView, "StreetView"},
                   {amCodebook, "Codebook"}, {amCompany, "Company"}, {amTD, "TD"},     {amPelmo, "Pelmo"},
                   {amTemplate, "Template"}, {amCommonUserInfo, "CommonUserInfo"}};

} // namespace

QString TApplicationData::GetAppModuleProxy(TAppModule Module) const
{
    const QString db = ModuleProxy.value(Module);
    return db.isEmpty() ? GetDbProxy(ltGrf) : db;
}

QString TApplicationData::GetAppvar(const QString& Name) const
{
    for (const QString& line : AppVars) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).compare(Name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void TApplicationData::SaveToXml(const IXmlNodePtr& Node) const
{
    Node->WriteAttribute(QStringLiteral("version"), 2);
    Node->WriteInteger(QStringLiteral("app-owner"), AppOwner);
    Node->WriteUniStr(QStringLiteral("app-owner-name"), AppOwnerName);
    Node->WriteUniStr(QStringLiteral("app-title"), AppTitle);
    Node->WriteUniStr(QStringLiteral("wnd-title"), WndTitle);
    Node->WriteUniStr(QStringLiteral("default-app-table-name"), DefaultAppTableName);
    Node->WriteUniStr(QStringLiteral("cfg-db-name"), CfgDbName);
    IXmlNodePtr proxy = Node->GetNode(QStringLiteral("db-proxy-mapping"));
    for (TLayerType t : cProxyKinds)
        proxy->WriteUniStr(LayerTypeCodes[t], DbProxy[t]);
    IXmlNodePtr modules = Node->GetNode(QStringLiteral("app-modules-proxy"));
    for (const auto& m : cModuleKeys)
        modules->WriteUniStr(QLatin1String(m.Key), ModuleProxy.value(m.Module));
    IXmlNodePtr rect = Node->GetNode(QStringLiteral("working-rect"));
    rect->WriteFloat(QStringLiteral("x1"), WorkingRect.P1.X);
    rect->WriteFloat(QStringLiteral("y1"), WorkingRect.P1.Y);
    rect->WriteFloat(QStringLiteral("x2"), WorkingRect.P2.X);
    rect->WriteFloat(QStringLiteral("y2"), WorkingRect.P2.Y);
    rect->WriteFloat(QStringLiteral("angle"), WorkingRect.Angle);
    Node->WriteUniStr(QStringLiteral("app-vars"), AppVars.join(QLatin1Char(';')));
    // Three decimals of a day would move the enrolment by up to a minute, even past the present.
    Node->WriteUniStr(QStringLiteral("enroll-date"), FloatToStrDot(10, EnrollDate));
}

void TApplicationData::LoadFromXml(const IXmlNodePtr& Node)
{
    AppOwner = uint32_t(Node->ReadInteger(QStringLiteral("app-owner"), 0, 0));
    AppOwnerName = Node->ReadUniStr(QStringLiteral("app-owner-name"), 0, QString());
    AppTitle = Node->ReadUniStr(QStringLiteral("app-title"), 0, AppOwnerName);
    WndTitle = Node->ReadUniStr(QStringLiteral("wnd-title"), 0, AppOwnerName);
    DefaultAppTableName = Node->ReadUniStr(QStringLiteral("default-app-table-name"), 0, QString());
    CfgDbName = Node->ReadUniStr(QStringLiteral("cfg-db-name"), 0, QString());
    DbProxy = {};
    if (IXmlNodePtr proxy = Node->Find(QStringLiteral("db-proxy-mapping")))
        for (TLayerType t : cProxyKinds)
            DbProxy[t] = proxy->ReadUniStr(LayerTypeCodes[t], 0, QString());
    ModuleProxy.clear();
    if (IXmlNodePtr modules = Node->Find(QStringLiteral("app-modules-proxy")))
        for (const auto& m : cModuleKeys)
            if (const QString db = modules->ReadUniStr(QLatin1String(m.Key), 0, QString()); !db.isEmpty())
                ModuleProxy.insert(m.Module, db);
    WorkingRect = TMapRectF();
    if (IXmlNodePtr rect = Node->Find(QStringLiteral("working-rect"))) {
        WorkingRect.P1.X = rect->ReadFloat(QStringLiteral("x1"), 0, 0);
        WorkingRect.P1.Y = rect->ReadFloat(QStringLiteral("y1"), 0, 0);
        WorkingRect.P2.X = rect->ReadFloat(QStringLiteral("x2"), 0, 0);
        WorkingRect.P2.Y = rect->ReadFloat(QStringLiteral("y2"), 0, 0);
        WorkingRect.Angle = float(rect->ReadFloat(QStringLiteral("angle"), 0, 0));
    }
    const QString vars = Node->ReadUniStr(QStringLiteral("app-vars"), 0, QString());
    AppVars = vars.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    EnrollDate = Node->ReadFloat(QStringLiteral("enroll-date"), 0, 0);
}
