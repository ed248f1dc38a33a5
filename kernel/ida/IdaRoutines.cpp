/*
 * Turns error numbers into EidaException and caught exceptions back into TIdaError, so code that
 * throws and code that keeps a last error can meet. The rest are stateless text conversions for
 * table names, field lists, XML element names and safe ASCII, plus the closing step behind
 * CloseAndNil.
 */
#include "kernel/ida/IdaRoutines.h"

#include "kernel/base/Log.h"


void CheckIdaError(TidaErrorNumber Number, int32_t DbResult, const QString& Info)
{
    if (Number != idaNone)
        throw EidaException(Number, DbResult, Info);
}

void CheckIdaErrorRec(const TIdaError& Error) { CheckIdaError(Error.Number, Error.DbResult, Error.Info); }

TIdaError ExceptionToIdaError(const std::exception& E)
{
    if (auto* ida = dynamic_cast<const EidaException*>(&E))
        return ida->Error;
    return TIdaError(idaError);
}

TIdaError CurrentExceptionToIdaError()
{
    try {
        // Rethrows the exception being handled only to learn its type; with none being handled, a
        // bare throw calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        return ExceptionToIdaError(e);
    } catch (...) {
        return TIdaError(idaError);
    }
}

TIdaFullName MakeIdaFullName(const QString& DatabaseName, const QString& TableName,
                             const QString& Password)
{
    return TIdaFullName::Make(DatabaseName, TableName, Password);
}

QString FormatIdaName(const QString& DatabaseName, const QString& TableName)
{
    return DatabaseName + QStringLiteral("->") + TableName;
}

QString IdaFullNameToStr(const TIdaFullName& Name)
{
    return FormatIdaName(Name.DatabaseName, Name.TableName);
}

TIdaFullName StrToIdaFullName(const QString& S)
{
    // A->B->C gives database A and table B->C; text with no arrow is a table name with an empty
    // database.
    const int p = S.indexOf(QStringLiteral("->"));
    if (p < 0)
        return TIdaFullName::Make(QString(), S, QString());
    return TIdaFullName::Make(S.left(p), S.mid(p + 2), QString());
}

QString AliasedFieldList(const TidaFields& Fields, const QString& Alias)
{
    QStringList parts;
    for (const TidaField& f : Fields)
        if (f.Mode == fmData)
            parts.append(Alias + u'.' + f.Name);
    return parts.join(QStringLiteral(", "));
}

QString StrToXmlName(const QString& Name)
{
    QString r = Name.toLower();
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            continue;
        // An underscore becomes a hyphen, while other characters outside a-z and 0-9 become an
        // underscore: "a_b c" gives "a-b_c".
        if (u == u'_')
            c = u'-';
        else if (!(u >= u'a' && u <= u'z'))
            c = u'_';
    }
    return r;
}

QString StrToSafeAscii(const QString& S)
{
    // The two strings pair up by position, so a letter added to one needs its partner at the same
    // index in the other: "Řád/1" gives "Radx1".
    static const QString from = QStringLiteral("ÁÄÉĚÍÓÔÖÚÜŮÝČĎĹĽŇŔŘŠŤŽáäéěíóôöúüůýčďĺľňŕřšťž");
    static const QString to = QStringLiteral("AAEEIOOOUUUYCDLLNRRSTZaaeeiooouuuycdllnrrstz");
    static const QString keep = QStringLiteral(" @!#$%&()+-[]^_{}~");
    QString r;
    r.reserve(S.size());
    for (QChar c : S) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
            || keep.contains(c)) {
            r.append(c);
            continue;
        }
        const int i = from.indexOf(c);
        r.append(i >= 0 ? to.at(i) : QChar(u'x'));
    }
    return r;
}

QString StripAngleBrackets(const QString& S)
{
    if (S.size() >= 2 && S.startsWith(u'<') && S.endsWith(u'>'))
        return S.mid(1, S.size() - 2);
    return S;
}

// CloseAndNil drops its reference after this call either way, so a holder refused here is logged
// but not closed.
void CloseAndNilObject(const std::shared_ptr<void>&, TidaDataObject* Object)
{
    if (Object)
        Object->Close();
    else
        WriteLogLine(mtErr, QStringLiteral("CloseAndNil: Source není potomek TidaDataObject"));
}
