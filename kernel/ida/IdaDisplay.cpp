#include "kernel/ida/IdaDisplay.h"

#include "kernel/base/DateTime.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/ida/IdaRecord.h"

#include <cmath>

namespace {
// Three decimals at most, the Czech decimal comma, integer digits grouped by
// three with a blank.
QString FloatToStrGrouped(int Decimals, bool PadZeros, double Value)
{
    QString t = QString::number(Value, 'f', Decimals);
    const bool neg = t.startsWith(u'-');
    if (neg)
        t.remove(0, 1);
    QString intPart = t, frac;
    if (const int dot = t.indexOf(u'.'); dot >= 0) {
        intPart = t.left(dot);
        frac = t.mid(dot + 1);
    }
    if (!PadZeros)
        while (frac.endsWith(u'0'))
            frac.chop(1);
    for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
        intPart.insert(i, u' ');
    QString r = intPart;
    if (!frac.isEmpty())
        r += FormatSettings().DecimalSeparator + frac;
    if (neg && r != QStringLiteral("0"))
        r.prepend(u'-');
    return r;
}
} // namespace

QString IdaValueToDisplay(TidaFieldType Type, const QVariant& Value)
{
    if (VarIsNull(Value))
        return QString();
    switch (Type) {
    case idaBoolean: return Value.toBool() ? QStringLiteral("ano") : QStringLiteral("ne");
    case idaByte: case idaWord16: case idaWord32: case idaInt8: case idaInt16: case idaInt32:
    case idaInt64: case idaSingle: case idaDouble: case idaExtended: case idaAutoInc: {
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
        const QString size = FloatToStrGrouped(3, false, double(IdaStreamSize(s)));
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
