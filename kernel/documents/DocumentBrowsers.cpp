#include "kernel/documents/DocumentBrowsers.h"

#include "kernel/forms/ClassCreators.h"

#include <QVariantList>
#include <QVariantMap>

const QString BrwDocumentLinkClass = QStringLiteral("TBrwDocumentLink");
const QString BrwDocumentSiteClass = QStringLiteral("TBrwDocumentSite");

bool ExecuteBrwDocumentLink(const TGrfIdt& Idt, const QString& DatabaseName, uint32_t SiteTypes,
                            TDocumentTypesMask DocTypes, int LayerType, bool Editable, const QString& Password,
                            const QString& TableName)
{
    QVariantMap params{
        {QStringLiteral("Idt"), QVariantList{uint32_t(Idt.Kind), uint32_t(Idt.Level), Idt.Specif, Idt.Number}},
        {QStringLiteral("DatabaseName"), DatabaseName},
        {QStringLiteral("SiteTypes"), SiteTypes},
        {QStringLiteral("DocTypes"), uint32_t(DocTypes)},
        {QStringLiteral("LayerType"), LayerType},
        {QStringLiteral("Editable"), Editable},
        {QStringLiteral("Password"), Password},
        {QStringLiteral("TableName"), TableName}};
    return RunClassCreator(BrwDocumentLinkClass, params, QStringLiteral("TBrwDocumentLink.Execute"));
}

bool ExecuteBrwDocumentSite(const QString& SessionName, const QString& DatabaseName, bool Editable,
                            const QString& Password, const QString& TableName)
{
    QVariantMap params{{QStringLiteral("SessionName"), SessionName},
                       {QStringLiteral("DatabaseName"), DatabaseName},
                       {QStringLiteral("Editable"), Editable},
                       {QStringLiteral("Password"), Password},
                       {QStringLiteral("TableName"), TableName}};
    return RunClassCreator(BrwDocumentSiteClass, params, QStringLiteral("TBrwDocumentSite.Execute"));
}
