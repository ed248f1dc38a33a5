#pragma once
// The metadata of a photo: the segments of a JPEG file up to its image data
// (JFIF header, EXIF, IPTC, comment), and the tags of the EXIF data of a
// JPEG, TIFF or NEF file with their values written for people. The EXIF
// library finds the directories and hands over each tag's raw bytes; the
// texts, captions and summaries are this unit's. Nothing raises: every
// failure leaves its text in ErrStr ("<none>" after a good read).
#include "kernel/base/DateTime.h"
#include "kernel/base/PictureTypes.h"
#include "kernel/documents/metadata/ExifTags.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class TimgData;
class TIPTCdata;

// The byte order of the data being read and the values in it.
class tEndInd
{
public:
    // True for big-endian ("MM") data.
    bool MotorolaOrder = false;
    // The unsigned value of Bytes bytes (1, 2 or 4) at Offset of Data in
    // this order; 0 past the end.
    uint32_t CvtUnsigned(const QByteArray& Data, qsizetype Offset, int Bytes) const;
    // The 4 bytes of Value in this order.
    QByteArray Put32s(uint32_t Value) const;
};

// What the walk produces: decoded values and their text, the tag list, or both.
constexpr int blValues = 2;
constexpr int blList = 4;
constexpr int blBoth = 255;

class TImageInfo : public tEndInd
{
public:
    TImageInfo(TimgData* Parent, int BuildList);

    // --- the tag list
    int TagCount() const { return int(FITagArray.size()); }
    // Index of the first entry named so (without regard to case), -1 for none.
    virtual int LookupTag(const QString& Name) const;
    virtual QString LookupTagVal(const QString& Name) const;
    // The entry's value as an integer; -1 when there is no such entry.
    int LookupTagInt(const QString& Name) const;
    int LookupTagByDesc(const QString& Desc) const;
    TTagEntry GetTagByName(const QString& Name) const;
    TTagEntry GetTagByDesc(const QString& Desc) const;
    void SetTagByName(const QString& Name, const TTagEntry& Entry);
    TTagEntry GetTagElement(int Index) const;
    void SetTagElement(int Index, const TTagEntry& Entry);
    // Index of the main table's row of that name, -1 for none.
    static int LookupTagDefn(const QString& Name);
    void ResetIterator() { FIterator = 0; }
    // The next entry with that TID; false (Entry emptied) at the end.
    bool IterateFoundTags(uint32_t TID, TTagEntry& Entry);
    // The number of the named entry's raw value (0 without it), and rounded.
    double GetRawFloat(const QString& Name) const;
    int GetRawInt(const QString& Name) const;

    // --- values
    // The text of one value as the table row says (code list, format).
    QString FormatNumber(const QByteArray& Raw, int Format, const QString& Code, const QString& FormatS) const;
    // The number of the first component: integers, rationals, floats.
    double GetNumber(const QByteArray& Raw, int Format) const;

    // --- dates
    // "yyyy:mm:dd hh:nn:ss" by character positions; 0 for anything else.
    static TDateTime ExifDateToDateTime(const QString& Text);
    // DateTime, else DateTimeOriginal, else DateTimeDigitized; 0 without.
    TDateTime GetImgDateTime() const;

    // --- summaries
    QString toString() const;
    QString toLongString() const;
    QStringList EXIFArrayToXML() const;

    // Adds the 35 mm equivalent of the focal length when the list lacks it
    // and the sensor's size is known.
    void Calc35Equiv();

    // --- edits of the EXIF segment, through the EXIF library, each value
    // written in its tag's own type and size; the list is read again after.
    // The new width and height into the width and height tags, when both
    // were above 0 and either differs.
    bool AdjExifSize(int NewHeight, int NewWidth);
    // The named entry's value when its type has 2 or 4 bytes a component.
    bool WriteThruInt(const QString& Name, uint32_t Value);
    // The named entry's stored bytes (S of them, S >= 2) become the first
    // S - 1 bytes of Value (zeros past its end) and a zero byte: the value
    // never grows.
    bool WriteThruString(const QString& Name, const QByteArray& Value);
    bool SetExifComment(const QString& Text);
    // The three dates that are present, as "yyyy:mm:dd hh:nn:ss".
    bool OverwriteDateTime(TDateTime Value);
    bool AdjDateTime(int Days, int Hours, int Mins, int Secs);
    bool removeThumbnail();

    // One tag read from a directory: Kind 1 main, EXIF or interoperability,
    // 2 GPS. Decodes it, keeps what the fields need and lists it.
    void AddTag(int Kind, uint16_t Tag, uint16_t Format, uint32_t Count, const QByteArray& Raw);

    TimgData* parent = nullptr;
    int BuildList = blBoth;
    QList<TTagEntry> FITagArray;
    QString exifVersion;
    QString CameraMake;
    QString CameraModel;
    QString DateTime;
    int Height = 0;
    int Width = 0;
    int FlashUsed = 0;
    QByteArray MakerNote;
    bool TiffFmt = false;
    QString Comments;
    QString TraceStr;
    QString msTraceStr;
    bool msAvailable = false;
    QString msName;
    // The texts of the three dates as read ("" when absent).
    QString DateTimeText, DateTimeOriginalText, DateTimeDigitizedText;
    // The thumbnail's JPEG bytes as the EXIF data hold them.
    QByteArray Thumbnail;

private:
    int FIterator = 0;
};

// One segment of a JPEG file: its bytes from the two length bytes on.
struct tSection
{
    QByteArray data;
    uint8_t dtype = 0;
    int size = 0;
    int base = 0;
};

class TimgData : public tEndInd
{
public:
    explicit TimgData(int BuildList = blBoth);
    virtual ~TimgData();

    // Reads the file by its extension (.jpg .jpeg .jpe; .tif .tiff .nef).
    virtual bool ProcessFile(const QString& FileName);
    // The same readers on a picture's bytes (JPEG or TIFF).
    bool ProcessBytes(TImagePictureType ImageType, const QByteArray& Data);
    bool ReadJpegSections(QIODevice& Stream);
    bool ReadTiffSections(const QByteArray& Data);
    void reset();

    bool HasMetaData() const { return HasEXIF() || HasComment() || HasIPTC(); }
    bool HasEXIF() const { return ExifSegment >= 0 && ExifObj; }
    bool HasIPTC() const { return IPTCSegment >= 0; }
    bool HasComment() const { return CommentSegment >= 0; }
    bool HasThumbnail() const { return HasEXIF() && !ExifObj->Thumbnail.isEmpty(); }
    QString GetCommentStr() const;

    void SetFileInfo(const QString& FileName);
    // The thumbnail's JPEG bytes (from its start of image to its end); empty
    // without one.
    QByteArray ExtractThumbnailBuffer() const;
    QImage ExtractThumbnailJpeg() const;
    // The metadata as XML lines; none when the file is not found.
    QStringList MetaDataToXML() const;
    QString toString() const { return ExifObj ? ExifObj->toString() : QString(); }
    QString toLongString() const;
    bool ReadExifInfo(const QString& FileName) { return ProcessFile(FileName) && HasMetaData(); }

    // --- writing
    // The start of a JPEG file: start of image, the EXIF segment (else the
    // JFIF header, else a default 300 dpi JFIF header), IPTC and comment.
    QByteArray SaveExif() const;
    // Encoded (a JPEG) behind these metadata, without the encoder's own
    // leading JFIF header, EXIF, IPTC and comment segments (each only in
    // that order); the EXIF width and height made the image's own when
    // AdjustSize. Empty when Encoded is no JPEG.
    QByteArray JpegWithMetadata(const QByteArray& Encoded, bool AdjustSize);
    // Image encoded as JPEG with these metadata into FileName, which is
    // replaced only when everything was written.
    bool WriteEXIFJpeg(const QImage& Image, const QString& FileName, bool AdjustSize);
    // With the metadata of SourceName (FileName's own when empty); without
    // metadata the image is saved as it is.
    bool WriteEXIFJpeg(const QImage& Image, const QString& FileName, const QString& SourceName, bool AdjustSize);
    // The file's picture written again with its metadata, sizes adjusted.
    bool WriteEXIFJpeg(const QString& FileName);
    // The APP13 or comment segment set to Payload, in a new slot when none.
    void MakeIPTCSegment(const QByteArray& Payload);
    void MakeCommentSegment(const QString& Text);
    // The comment segment from its second byte on.
    QByteArray GetCommentSegment() const;

    // Decodes the EXIF segment, lets Edit change it and writes it back in
    // place, then reads it again; false when any step fails (nothing then
    // changes).
    bool EditExif(const std::function<bool(void* ExifData, int ByteOrder)>& Edit);

    QList<tSection> sections;
    int ExifSegment = -1;
    int IPTCSegment = -1;
    int CommentSegment = -1;
    int HeaderSegment = -1;
    bool TiffFmt = false;
    int BuildList = blBoth;
    QString Filename;
    TDateTime FileDateTime = 0;
    qint64 FileSize = 0;
    QString ErrStr;
    std::unique_ptr<TImageInfo> ExifObj;
    // Made for the first APP13 segment, parsed only on request.
    std::unique_ptr<TIPTCdata> IptcObj;

    // An empty IPTC segment and datasets object.
    void CreateIPTCObj();
    // The IPTC segment's datasets parsed (an empty object made without
    // one); true when there are any.
    bool FillInIptc();
    // The file read and its IPTC datasets as lines; none without them.
    QStringList ReadIPTCStrings(const QString& FileName);

protected:
    // Checks the APP1 segment's header and decodes its EXIF data.
    void ProcessEXIF(const QByteArray& Segment);
    // Decodes TIFF-structured data (from its byte-order mark on).
    void DecodeTiff(const QByteArray& Tiff);
    bool ReadTiffBlock(const QByteArray& Data);
    // Read's result; any exception in it is "Illegal Exif construction",
    // and a read that found metadata without an error is "<none>".
    bool Guarded(const std::function<bool()>& Read);
};

// Registers the writer behind the picture class's metadata seam, so that a
// resized JPEG keeps its source's metadata with its new width and height.
void RegisterPhotoMetadataWriter();
