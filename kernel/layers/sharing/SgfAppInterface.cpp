#include "kernel/layers/sharing/SgfAppInterface.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/sharing/SgfDefinition.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"

namespace {

// Every document site kind: local, shared and the remote one.
constexpr uint32_t AllSiteTypes = 1 | 2 | 4;

bool run(const QString& ClassName, QVariantMap& Params)
{
    if (TSgfAppInterface::RunPiece)
        return TSgfAppInterface::RunPiece(ClassName, Params);
    return RunClassCreator(ClassName, Params, QStringLiteral("TSgfAppInterface"));
}

QVariantList idtParam(const TGrfIdt& Idt)
{
    return QVariantList{int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number};
}

} // namespace

bool TSgfAppInterface::CanDbShow(const QString&, const QString&, const QString& DatabaseName,
                                 const QString& TableName, const QString&, const TGrfIdt&)
{
    return !DatabaseName.isEmpty() && !TableName.isEmpty();
}

void TSgfAppInterface::DoDbShow(const QString& SharingName, const QString& MaskName,
                                const std::shared_ptr<IGrfObject>& Obj, const QString& Password,
                                const QString& TableName, const QString& DatabaseName)
{
    FSharingName = SharingName;
    FObject = Obj;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // A table text that is SQL runs in the viewer as one read-only
    // statement under the database layer's guard for user SQL.
    QVariantMap params{{QStringLiteral("Mode"), QStringLiteral("vmView")},
                       {QStringLiteral("MaskName"), MaskName},
                       {QStringLiteral("Session"), ida ? ida->GetDefaultSession() : QString()},
                       {QStringLiteral("Database"), DatabaseName},
                       {QStringLiteral("Table"), TableName},
                       {QStringLiteral("Password"), Password},
                       {QStringLiteral("Idt"), idtParam(Obj ? Obj->GetIdt() : TGrfIdt())}};
    run(MaskViewerClass, params);
}

void TSgfAppInterface::DocumentsShow(const QString& DatabaseName, const QString& TableName, uint32_t DocumentTypes,
                                     const TGrfIdt& Idt, const QString& Password)
{
    if (DatabaseName.isEmpty() || TableName.isEmpty()) {
        MessageWarning(NoDocumentsWarning);
        return;
    }
    QVariantMap params{{QStringLiteral("DatabaseName"), DatabaseName},
                       {QStringLiteral("TableName"), TableName},
                       {QStringLiteral("Password"), Password},
                       {QStringLiteral("Editable"), false},
                       {QStringLiteral("Idt"), idtParam(Idt)},
                       {QStringLiteral("LayerType"), int(ltSgf)},
                       {QStringLiteral("DocTypes"), DocumentTypes},
                       {QStringLiteral("SiteTypes"), AllSiteTypes}};
    run(BrwDocumentLinkClass, params);
}

void TSgfAppInterface::ShowDocumentsOfShown(const TGrfIdt& Idt)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto layer = layers ? std::dynamic_pointer_cast<ILayerSgf>(layers->GetLayer(ltSgf)) : nullptr;
    // The list may have been reloaded while the viewer was open: a sharing
    // no longer there has no documents to show.
    const int index = layer ? layer->GetInfoIndex(FSharingName) : -1;
    const IMapCfgStoragePtr def = index >= 0 ? layer->GetInfoCfg(index) : nullptr;
    if (!def || !FObject)
        return;
    const Sgf::TSgfTableRef docs = Sgf::DocumentsTable(*def, FObject->GetTable().TableName);
    DocumentsShow(docs.DatabaseName, docs.TableName, AllDocumentTypes, Idt, docs.Password);
}

QString TSgfAppInterface::ObjectName(const IMapObject& Obj)
{
    const QString sharing = Obj.GetSharingName();
    const QString idt = GrfIdtToStr(Obj.GetIdt());
    return sharing.isEmpty() ? idt : sharing + QStringLiteral(": ") + idt;
}

QStringList TSgfAppInterface::InfoLines(const QString& TableName, const std::shared_ptr<IGrfObject>& Obj)
{
    QStringList lines;
    if (!Obj)
        return lines;
    lines << QStringLiteral("<h1>Objekt ") + ObjectName(*Obj) + QStringLiteral("</h1>");
    lines << QStringLiteral("<p>Soubor: ") + TableName + QStringLiteral("</p>");
    QStringList info;
    Obj->Info(info, false);
    for (const QString& line : info)
        lines << (line.isEmpty() ? QStringLiteral("<p>&nbsp;</p>") : QStringLiteral("<p>") + line + QStringLiteral("</p>"));
    return lines;
}

void TSgfAppInterface::InfoObject(const QString& TableName, const std::shared_ptr<IGrfObject>& Obj)
{
    if (!Obj)
        return;
    THtmlReport report(QStringLiteral("Objekt ") + ObjectName(*Obj));
    for (const QString& line : InfoLines(TableName, Obj))
        report.Add(line);
    report.Show();
}
