// The XML exchange forms of records.
#include "kernel/ida/IdaTable.h"

IXmlDocumentPtr TidaDataSource::RecordToXML(const void*, bool, bool)
{
    throw EidaException(idaNotImplemented, 0, QStringLiteral("RecordToXML"));
}

QString TidaDataSource::RecordToXMLText(const void*, bool, bool)
{
    throw EidaException(idaNotImplemented, 0, QStringLiteral("RecordToXMLText"));
}

void TidaDataSource::RecordFromXML(void*, const IXmlDocumentPtr&)
{
    throw EidaException(idaNotImplemented, 0, QStringLiteral("RecordFromXML"));
}

QVariant TidaDataSource::GetXMLValue(const void*, int)
{
    throw EidaException(idaNotImplemented, 0, QStringLiteral("GetXMLValue"));
}

QVariant TidaDataSource::GetXMLValue(const void* Rec, const QString& Field)
{
    return GetXMLValue(Rec, FieldIndex(Field));
}

void TidaDataSource::SetXMLValue(void*, int, const QVariant&)
{
    throw EidaException(idaNotImplemented, 0, QStringLiteral("SetXMLValue"));
}

void TidaDataSource::SetXMLValue(void* Rec, const QString& Field, const QVariant& Value)
{
    SetXMLValue(Rec, FieldIndex(Field), Value);
}

IXmlDocumentPtr TidaQuery::XML(const QString&, bool, bool)
{
    throw EidaException(idaNotImplemented, 0, QStringLiteral("XML"));
}
