#pragma once
// The face of the photo-metadata reader that the program uses: a picture
// file's or stream's metadata as name=value lines (the tag captions and
// their values), the shooting time, the GPS position in WGS-84 degrees or
// as a map coordinate, and the comment.
#include "kernel/base/IStream.h"
#include "kernel/base/MapTypes.h"
#include "kernel/documents/metadata/ExifReader.h"

enum tWGSCoor { wcLatitude, wcLongitude };

class tImgMetaData : public TimgData
{
public:
    tImgMetaData() : TimgData(blBoth) {}

    // The process-wide GPS text format, which must be the same when a
    // picture is read and when its position is asked.
    static TGpsFormat GetGpsFormat() { return ::GpsFormat(); }
    static void SetGpsFormat(TGpsFormat Value) { ::SetGpsFormat(Value); }

    // The inherited read; the lines filled when it found EXIF data.
    bool ProcessFile(const QString& FileName) override;
    // True when EXIF data were read from the stream's content (its position
    // is kept); JPEG and TIFF only.
    bool ReadFromStream(TImagePictureType ImageType, const IStreamPtr& Stream);

    // The lines, the first one empty (the decoded text starts with a line break).
    int GetItemCount() const { return int(FValue.size()); }
    QString GetItemName(int Index) const;
    QString GetValueByIndex(int Index) const;
    QString GetValueByName(const QString& Name) const;

    QString GetCommnets() const { return GetCommentStr(); }
    bool GetExistMetaData() const { return ExifObj && HasMetaData() && ExifSegment >= 0; }
    bool ExistsWGSCoord() const;
    // Decimal degrees of the latitude or longitude split into whole degrees,
    // whole minutes and seconds; southern latitudes and western longitudes
    // are negative in each part. False without the value.
    bool GetWGS(tWGSCoor Coor, double& Deg, double& Min, double& Sec) const;
    // The position on the map; the empty coordinate where the conversion
    // does not reach (outside 40..60 north, 5..25 east) or without GPS data.
    TMapCoordF GetJTSK() const;
    TDateTime GetOrigDateTime() const;
    TDateTime GetImgDateTime() const;

private:
    void FillValues();
    // The signed decimal degrees of the coordinate; false without it.
    bool Degrees(tWGSCoor Coor, double& Value) const;

    QStringList FValue;
};
