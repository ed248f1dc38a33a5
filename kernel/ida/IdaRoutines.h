#pragma once
// The routine unit of the database layer: its exception, conversions between
// exceptions, error records and texts, table names, SQL literals, element and
// safe file names, and closing any holder of a table.
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/Records.h"
#include "kernel/ida/IdaTypes.h"
#include "platform/engine/SqlLiterals.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <type_traits>

// The layer's exception: carries the same TIdaError that operations keep as
// their last error. Its message is IdaErrorToStr of that error.
class EidaException : public Exception
{
public:
    EidaException(TidaErrorNumber Number, int32_t DbResult = 0, const QString& Info = QString())
        : Exception(IdaErrorToStr(TIdaError(Number, DbResult, Info))), Error(Number, DbResult, Info)
    {
    }
    explicit EidaException(const TIdaError& E) : EidaException(E.Number, E.DbResult, E.Info) {}
    QString ClassName() const override { return QStringLiteral("EidaException"); }

    TIdaError Error;
};

// Raises EidaException unless Number is idaNone.
void CheckIdaError(TidaErrorNumber Number, int32_t DbResult = 0, const QString& Info = QString());
void CheckIdaErrorRec(const TIdaError& Error);
// The error an exception carries: an EidaException its own, anything else idaError.
TIdaError ExceptionToIdaError(const std::exception& E);
// The same for the exception being handled now (call inside a catch block).
TIdaError CurrentExceptionToIdaError();

TIdaFullName MakeIdaFullName(const QString& DatabaseName, const QString& TableName,
                             const QString& Password);
// "Database->Table".
QString FormatIdaName(const QString& DatabaseName, const QString& TableName);
QString IdaFullNameToStr(const TIdaFullName& Name);
// Splits at the first "->"; the password stays empty.
TIdaFullName StrToIdaFullName(const QString& S);

// SQL literals (DateToSqlStr, TimeToSqlStr, DateTimeToSqlStr,
// StrArrayToSqlList) and the quoting of values and identifiers come from the
// engine layer's one place for SQL text.
// "Alias.Name, Alias.Name2" for the stored fields.
QString AliasedFieldList(const TidaFields& Fields, const QString& Alias);

// The element name of a field in the XML forms: Cislo_Nehody -> cislo-nehody.
QString StrToXmlName(const QString& Name);
// S with everything but a safe set of ASCII characters replaced (Czech and
// Slovak accented letters by their base letter, the rest by "x").
QString StrToSafeAscii(const QString& S);
// S without its first and last character when they are "<" and ">".
QString StripAngleBrackets(const QString& S);

class IXmlDocument;
class IXmlNode;
// The record form of an XML document "record" into Rec laid out by Fields.
void IdaRecordFromXML(const TidaFields& Fields, void* Rec, const std::shared_ptr<IXmlDocument>& Xml);
// The element of a record's XML form that gives Field its value: the one of
// its name, else of its first old name, that holds a value; null when none.
std::shared_ptr<IXmlNode> IdaXmlFieldNode(const std::shared_ptr<IXmlNode>& Record, const TidaField& Field);
// The comma text of name=value pairs that is stored with each table.
QString TableInfoToStr(const TidaTableInfo& Info);
// Empty or unreadable text gives the all-zero information.
TidaTableInfo StrToTableInfo(const QString& S);

// Content comparison of two streams: -1, 0, 1; the same reference is 0, no
// stream is less than any.
int IdaCompareStreams(const IStreamPtr& A, const IStreamPtr& B);

// Base of every object that holds a table or a query.
class TidaDataObject
{
public:
    virtual ~TidaDataObject() = default;
    virtual void Close() = 0;
};

// Closes the table or query behind Source (when it is a TidaDataObject) and
// empties the reference. Anything else is refused with a log line.
void CloseAndNilObject(const std::shared_ptr<void>& Holder, TidaDataObject* Object);
template <typename T>
void CloseAndNil(std::shared_ptr<T>& Source)
{
    if (!Source)
        return;
    TidaDataObject* object = nullptr;
    if constexpr (std::is_polymorphic_v<T>)
        object = dynamic_cast<TidaDataObject*>(Source.get());
    CloseAndNilObject(Source, object);
    Source.reset();
}
