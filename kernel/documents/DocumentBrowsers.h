#pragma once
// The browsers of the documents subsystem, reached by class name so that
// the callers work before the subsystem is there: without it they log
// their one information line and do nothing.
//
// TBrwDocumentLink gets the parameters "Idt" (kind, level, specif and
// number), "DatabaseName", "SiteTypes", "DocTypes", "LayerType", "Editable",
// "Password" and "TableName"; TBrwDocumentSite "SessionName",
// "DatabaseName", "Editable", "Password" and "TableName". Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/grffiles/DocumentLinkFile.h"

#include <QString>
#include <cstdint>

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
