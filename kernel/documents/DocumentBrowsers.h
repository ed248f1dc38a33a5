#pragma once
// The browsers of the documents subsystem, reached by class name so that
// the callers work before the subsystem is there: without it they log
// their one information line and do nothing.
//
// TBrwDocumentLink gets the parameters "Idt" (kind, level, specif and
// number), "DatabaseName", "SiteTypes", "DocTypes", "LayerType", "Editable",
// "Password" and "TableName", or for a set of objects "SelectFile" (the
// address of an ISelectFilePtr) in place of "Idt", "SiteTypes", "DocTypes"
// and "LayerType"; TBrwDocumentSite "SessionName", "DatabaseName",
// "Editable", "Password", "TableName" and, when the caller can answer for
// the objects, "Objects" (the address of a TDocumentSiteObjects). Main
// thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/grffiles/DocumentLinkFile.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IGrfObject;
class ISelectFile;

extern const QString BrwDocumentLinkClass; // "TBrwDocumentLink"
extern const QString BrwDocumentSiteClass; // "TBrwDocumentSite"

// The documents linked to the object in the link table TableName of the
// database; the browser's answer, false when there is none.
bool ExecuteBrwDocumentLink(const TGrfIdt& Idt, const QString& DatabaseName, uint32_t SiteTypes,
                            TDocumentTypesMask DocTypes, int LayerType, bool Editable, const QString& Password,
                            const QString& TableName);
// The documents of the store TableName of the database.
bool ExecuteBrwDocumentSite(const QString& SessionName, const QString& DatabaseName, bool Editable,
                            const QString& Password, const QString& TableName);

// The documents linked to the objects of the selection set, in the link
// table TableName of the database.
bool ExecuteBrwDocumentLinkSelected(const std::shared_ptr<ISelectFile>& SelectFile, const QString& DatabaseName,
                                    const QString& TableName, const QString& Password, bool Editable);
// What the site browser asks about the objects its documents are linked to:
// the object of an identifier (null when there is none) and whether it
// exists.
struct TDocumentSiteObjects
{
    std::function<std::shared_ptr<IGrfObject>(const TGrfIdt& Idt)> GetObject;
    std::function<bool(const TGrfIdt& Idt)> ExistObject;
};
bool ExecuteBrwDocumentSite(const QString& SessionName, const QString& DatabaseName, bool Editable,
                            const QString& Password, const QString& TableName, const TDocumentSiteObjects& Objects);
