#include "kernel/ida/IdaDisplay.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GroupedNumbers.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/base/DateTime.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/ida/IdaRecord.h"

#include <cmath>

QString IdaValueToDisplay(TidaFieldType Type, const QVariant& Value)
{
    if (VarIsNull(Value))
        return QString();
    // A text that a value hook put into a column of another type is already
    // its display form ("neomezeně" for a date, "4.10" for a version).
    if (Value.typeId() == QMetaType::QString && !IdaIsTextType(Type))
        return Value.toString();
    switch (Type) {
    case idaBoolean: return Value.toBool() ? QStringLiteral("ano") : QStringLiteral("ne");
    case idaByte: case idaWord16: case idaWord32: case idaInt8: case idaInt16: case idaInt32:
    case idaInt64: case idaSingle: case idaDouble: case idaExtended: case idaAutoInc: {
        // A stored whole number below 10^9 is its grouped digits, which the
        // general float form reaches by way of a double.
        const int id = Value.typeId();
        if (id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong) {
            const qint64 n = Value.toLongLong();
            if (n > -1000000000 && n < 1000000000)
                return IntToStrGrouped(n);
        }
        bool ok = false;
        const double d = Value.toDouble(&ok);
        return ok ? FloatToStrGrouped(3, false, d) : Value.toString();
    }
    case idaDate: case idaTime: case idaDateTime: {
        const double d = Value.toDouble();
        QString text;
        if (Type == idaDate)
            text = DateToStr(d);
        else if (Type == idaTime)
            text = TimeToStr(d);
        else
            text = DateTimeToStr(d);
        return text == DateTimeToStr(0) || std::fabs(d) < 1.0 / 86400000 ? QString() : text;
    }
    case idaByteArray: return QStringLiteral("<pole>");
    case idaBlob: case idaPicture: {
        const IStreamPtr s = Value.value<IStreamPtr>();
        if (!s)
            return QString();
        const QString size = FloatToStrGrouped(3, false, double(GetIStreamSize(s)));
        return Format(Type == idaBlob ? QStringLiteral("<data %s B>") : QStringLiteral("<obr %s B>"),
                      {size});
    }
    case idaUniText: case idaAnsiText: {
        QString s = Value.toString();
        s.replace(QStringLiteral("\r\n"), QStringLiteral("¶"));
        return s;
    }
    default: return Value.toString();
    }
}
