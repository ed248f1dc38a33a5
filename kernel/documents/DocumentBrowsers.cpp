/*
 * Packs the arguments of each call into a map of named values and passes it to RunClassCreator
 * with a browser's class name, so nothing here depends on the browser classes themselves. The
 * result of that call is returned unchanged. The keys and the value types are the whole contract
 * with the receiver, and the compiler can't check them: a key changed here must change there too.
 */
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
    // The identifier travels as a list read by position: kind, level, specif, number. Kind, level
    // and the document mask are cast to uint32_t so that the variants hold plain integers.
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

namespace {

// Builds the five values common to both site overloads, so that their keys can't drift apart.
QVariantMap SiteParams(const QString& SessionName, const QString& DatabaseName, bool Editable,
                       const QString& Password, const QString& TableName)
{
    return {{QStringLiteral("SessionName"), SessionName},
            {QStringLiteral("DatabaseName"), DatabaseName},
            {QStringLiteral("Editable"), Editable},
            {QStringLiteral("Password"), Password},
            {QStringLiteral("TableName"), TableName}};
}

} // namespace

bool ExecuteBrwDocumentSite(const QString& SessionName, const QString& DatabaseName, bool Editable,
                            const QString& Password, const QString& TableName)
{
    QVariantMap params = SiteParams(SessionName, DatabaseName, Editable, Password, TableName);
    return RunClassCreator(BrwDocumentSiteClass, params, QStringLiteral("TBrwDocumentSite.Execute"));
}

bool ExecuteBrwDocumentLinkSelected(const std::shared_ptr<ISelectFile>& SelectFile, const QString& DatabaseName,
                                    const QString& TableName, const QString& Password, bool Editable)
{
    // The variant holds the address of the caller's shared_ptr, not a copy, so it adds no
    // reference and is valid only while that pointer lives. A void* carries no type or constness:
    // the receiver must cast back to exactly std::shared_ptr<ISelectFile>*.
    QVariantMap params{
        {QStringLiteral("SelectFile"),
         QVariant::fromValue(static_cast<void*>(const_cast<std::shared_ptr<ISelectFile>*>(&SelectFile)))},
        {QStringLiteral("DatabaseName"), DatabaseName},
        {QStringLiteral("Editable"), Editable},
        {QStringLiteral("Password"), Password},
        {QStringLiteral("TableName"), TableName}};
    return RunClassCreator(BrwDocumentLinkClass, params, QStringLiteral("TBrwDocumentLink.ExecuteSelected"));
}

bool ExecuteBrwDocumentSite(const QString& SessionName, const QString& DatabaseName, bool Editable,
                            const QString& Password, const QString& TableName, const TDocumentSiteObjects& Objects)
{
    QVariantMap params = SiteParams(SessionName, DatabaseName, Editable, Password, TableName);
    // Only this key tells the call from the overload without objects, as the class and the last
    // string are the same. The address is borrowed from the caller, so the two functions must not
    // be used through it once Objects is gone.
    params.insert(QStringLiteral("Objects"),
                  QVariant::fromValue(static_cast<void*>(const_cast<TDocumentSiteObjects*>(&Objects))));
    return RunClassCreator(BrwDocumentSiteClass, params, QStringLiteral("TBrwDocumentSite.Execute"));
}
