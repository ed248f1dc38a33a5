#pragma once
// Stored text forms and byte-text conversions that the XML model needs. Kept
// private to the model until the kernel's shared routines take their place.
#include <QByteArray>
#include <QString>

namespace karbo::xmlsupport {

void XmlLogError(const QString& Text);

QString EncodeStrToText(const QString& S);
QString DecodeTextToStr(const QString& Text);
QString EncodeUniStrToText(const QString& S);
QString DecodeTextToUniStr(const QString& Text);

QString FloatToStrDot(int Decimals, double Value);
double StrToFloatDefDot(const QString& Text, double Default);

QString DateTimeToIso(double Value);
QString DateToIso(double Value);
double IsoToDateTime(const QString& Text);
double IsoToDate(const QString& Text);

} // namespace karbo::xmlsupport
