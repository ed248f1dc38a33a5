/*
 * Turns the decoded EXIF text into name=value lines and answers questions about them. Both reads
 * clear the lines first and refill them from ExifObj->TraceStr when an EXIF segment was found.
 * Positions are parsed back from those lines with StrToDegrees, while the hemisphere and the two
 * times come from ExifObj itself.
 */
#include "kernel/documents/metadata/ImageMetadata.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/StreamAdapters.h"

#include <cmath>

bool tImgMetaData::ProcessFile(const QString& FileName)
{
    FValue.clear();
    const bool ok = TimgData::ProcessFile(FileName);
    if (ok && ExifSegment >= 0 && ExifObj)
        FillValues();
    return ok;
}

bool tImgMetaData::ReadFromStream(TImagePictureType ImageType, const IStreamPtr& Stream)
{
    FValue.clear();
    QByteArray data;
    if (Stream) {
        // The caller's position is noted first and set again after the content has been read from
        // byte 0. The adapter lives in its own block, so it is gone before the stream is moved
        // back.
        const int64_t position = Stream->Seek(0, IStream::STREAM_SEEK_CUR);
        {
            TIStreamAdapter device(Stream);
            device.open(QIODevice::ReadOnly);
            device.seek(0);
            data = device.readAll();
        }
        Stream->Seek(position, IStream::STREAM_SEEK_SET);
    }
    const bool ok = ProcessBytes(ImageType, data) && ExifSegment >= 0 && ExifObj;
    if (ok)
        FillValues();
    return ok;
}

void tImgMetaData::FillValues()
{
    for (const QString& line : ExifObj->TraceStr.split(QStringLiteral("\r\n"))) {
        // The first = divides name and value; later ones stay in the value. A line without = is
        // kept whole and acts as a name with an empty value.
        const qsizetype eq = line.indexOf(u'=');
        FValue << (eq < 0 ? line : line.left(eq).trimmed() + u'=' + line.mid(eq + 1).trimmed());
    }
}

QString tImgMetaData::GetItemName(int Index) const
{
    if (Index < 0 || Index >= FValue.size())
        return QString();
    const QString& line = FValue[Index];
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

QString tImgMetaData::GetValueByIndex(int Index) const
{
    if (Index < 0 || Index >= FValue.size())
        return QString();
    const QString& line = FValue[Index];
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QString tImgMetaData::GetValueByName(const QString& Name) const
{
    // The comparison is exact in case, and the first of several equal names wins.
    for (int i = 0; i < FValue.size(); ++i)
        if (GetItemName(i) == Name)
            return GetValueByIndex(i);
    return QString();
}

bool tImgMetaData::ExistsWGSCoord() const
{
    return !GetValueByName(QStringLiteral("GPSLongitude")).isEmpty() &&
           !GetValueByName(QStringLiteral("GPSLatitude")).isEmpty();
}

bool tImgMetaData::Degrees(tWGSCoor Coor, double& Value) const
{
    const bool latitude = Coor == wcLatitude;
    const QString text = GetValueByName(latitude ? QStringLiteral("GPSLatitude") : QStringLiteral("GPSLongitude"));
    if (text.isEmpty())
        return false;
    Value = StrToDegrees(text);
    // The reference tells the hemisphere: south and west are negative.
    const QString ref =
        ExifObj ? ExifObj->LookupTagVal(latitude ? QStringLiteral("GPSLatitudeRef") : QStringLiteral("GPSLongitudeRef"))
                : QString();
    if (ref.trimmed().startsWith(latitude ? u'S' : u'W', Qt::CaseInsensitive))
        Value = -Value;
    return true;
}

bool tImgMetaData::GetWGS(tWGSCoor Coor, double& Deg, double& Min, double& Sec) const
{
    Deg = Min = Sec = 0;
    double v = 0;
    if (!Degrees(Coor, v))
        return false;
    // The split works on the absolute value and the sign is put back at the end. -14.5625 gives
    // 14, then 33.75 minutes, so 33 and 45 seconds, and the result is -14, -33, -45.
    const double sign = v < 0 ? -1 : 1;
    const double a = std::fabs(v);
    Deg = std::trunc(a);
    const double minutes = (a - Deg) * 60;
    Min = std::trunc(minutes);
    Sec = (minutes - Min) * 60;
    Deg *= sign;
    Min *= sign;
    Sec *= sign;
    return true;
}

TMapCoordF tImgMetaData::GetJTSK() const
{
    double latitude = 0, longitude = 0;
    if (!Degrees(wcLatitude, latitude) || !Degrees(wcLongitude, longitude))
        return TMapCoordF();
    TMapCoordF p;
    return Wgs84ToJtsk(p, latitude, longitude) ? p : TMapCoordF();
}

TDateTime tImgMetaData::GetOrigDateTime() const
{
    // Without EXIF data the time is 0.
    return ExifObj ? TImageInfo::ExifDateToDateTime(ExifObj->DateTimeOriginalText) : 0;
}

TDateTime tImgMetaData::GetImgDateTime() const
{
    return ExifObj ? TImageInfo::ExifDateToDateTime(ExifObj->DateTimeText) : 0;
}
