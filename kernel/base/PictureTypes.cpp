/*
 * Maps picture types to extensions, masks, dialog entries, MIME types and captions, and back from
 * extension or MIME type. The lookups by type index constant tables with the enum's value, and the
 * reverse lookups scan all types through those same functions, so both directions agree. The
 * filter builder joins the dialog entries into one text, which GetPictureFilterIndex reads back
 * pair by pair.
 */
#include "kernel/base/PictureTypes.h"
#include "kernel/base/PictureCaptions.h"

#include "kernel/base/Format.h"

namespace {

// Mask separates its patterns with ";". Entry is a description and a mask, each closed by "|", so
// entries can be joined without further separators.
struct TPictureTypeInfo
{
    const char* Ext;
    const char* Mask;
    const char* Entry;
    const char* Mime;
};

const TPictureTypeInfo& info(TImagePictureType Type)
{
    // Rows follow the enum's values, as do the captions below; a new type needs its place in both.
    // A missing last row would compile and leave null pointers.
    static const TPictureTypeInfo table[ImagePictureTypeCount] = {
        {".*", "*.*", "Unknown| *.*|", "image/unknown"},
        {".bmp", "*.bmp", "Bitmaps (*.bmp)|*.bmp|", "image/bmp"},
        {".png", "*.png", "Portable network graphic (*.png)|*.png|", "image/png"},
        {".gif", "*.gif", "Graphic interchange format (*.gif)|*.gif|", "image/gif"},
        {".jpg", "*.jpg;*.jpeg;*.jpe;*.jfif", "JPEG image file (*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jfif|",
         "image/jpeg"},
        {".tif", "*.tif;*.tiff", "Tagged image file format (*.tif;*.tiff)|*.tif;*.tiff|", "image/tiff"},
        {".wmf", "*.wmf", "Metafiles (*.wmf)|*.wmf|", "image/wmf"},
        {".emf", "*.emf", "Enhanced Metafiles (*.emf)|*.emf|", "image/emf"},
        {".exif", "*.exif", "Exif (*.exif)|*.exif|", "image/exif"},
        {".ico", "*.ico", "Icons (*.ico)|*.ico|", "image/icon"},
    };
    const int i = static_cast<int>(Type);
    // A value outside the enum's range gets the row of the unknown type.
    return table[i >= 0 && i < ImagePictureTypeCount ? i : 0];
}

} // namespace

QString ImagePictureExt(TImagePictureType Type) { return QString::fromLatin1(info(Type).Ext); }
QString ImagePictureMask(TImagePictureType Type) { return QString::fromLatin1(info(Type).Mask); }
QString ImagePictureDlgEntry(TImagePictureType Type) { return QString::fromLatin1(info(Type).Entry); }
QString ImagePictureMime(TImagePictureType Type) { return QString::fromLatin1(info(Type).Mime); }

QString ImagePictureCaption(TImagePictureType Type)
{
    // UTF-16 rather than the Latin-1 of the table above, which lacks letters such as "ř" and "š".
    static const char16_t* const captions[ImagePictureTypeCount] = {
        u"neznámý",     u"Rastrový obrázek", u"Png obrázek",      u"Gif obrázek",
        u"Jpeg obrázek", u"Tiff obrázek",    u"Windows metafile", u"Rozšířený windows metafile",
        u"Soubor formátu Exif", u"Ikona"};
    const int i = int(Type);
    return QString::fromUtf16(captions[i >= 0 && i < ImagePictureTypeCount ? i : 0]);
}

TImagePictureType GetImagePictureTypeByExt(const QString& Ext)
{
    for (int i = 0; i < ImagePictureTypeCount; ++i) {
        const auto t = static_cast<TImagePictureType>(i);
        // Ext needs its dot and is compared with one extension per type: ".JPG" is found, while
        // "jpg" and ".jpeg" give itUnknown.
        if (ImagePictureExt(t).compare(Ext, Qt::CaseInsensitive) == 0)
            return t;
    }
    return itUnknown;
}

QString GetImagePictureFilter(TImagePictureTypes Types, bool AllPictures, bool AllFiles)
{
    QString result;
    if (AllPictures) {
        QString masks;
        // Starts at itBmp because the unknown type's "*.*" would make the picture masks match
        // every file.
        for (int i = itBmp; i < ImagePictureTypeCount; ++i) {
            const auto t = static_cast<TImagePictureType>(i);
            if (!Types.Contains(t))
                continue;
            if (!masks.isEmpty())
                masks += QLatin1Char(';');
            masks += ImagePictureMask(t);
        }
        // For PNG and GIF this gives "Všechny obrázky (*.png;*.gif)|*.png;*.gif|".
        result += Format(QStringLiteral("Všechny obrázky (%s)|%s|"), {masks, masks});
    }
    for (int i = 0; i < ImagePictureTypeCount; ++i) {
        const auto t = static_cast<TImagePictureType>(i);
        if (Types.Contains(t))
            result += ImagePictureDlgEntry(t);
    }
    if (AllFiles)
        result += QStringLiteral("Všechny soubory (*.*)|*.*|");
    return result;
}

// Counts entries from 1. In "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|", ".ico" gives 2 and
// ".png" gives -1.
int GetPictureFilterIndex(const QString& Filter, const QString& Ext)
{
    int index = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype bar1 = Filter.indexOf(QLatin1Char('|'), start);
        if (bar1 < 0)
            return -1;
        const qsizetype bar2 = Filter.indexOf(QLatin1Char('|'), bar1 + 1);
        if (bar2 < 0)
            return -1;   // an entry without its closing bar is not examined
        ++index;
        // Searches description and mask together, with case significant; an empty Ext matches the
        // first entry.
        if (Filter.mid(start, bar2 - start).contains(Ext))
            return index;
        start = bar2 + 1;
    }
}

TImagePictureType GetImagePictureTypeByMime(const QString& Mime)
{
    for (int i = 0; i < ImagePictureTypeCount; ++i) {
        const auto t = static_cast<TImagePictureType>(i);
        // The comparison is exact, so "image/PNG" gives itUnknown.
        if (ImagePictureMime(t) == Mime)
            return t;
    }
    return itUnknown;
}

// Tells a listed type from an unlisted one where GetImagePictureTypeByMime cannot: "image/unknown"
// is in the table and gives true here, yet both it and an unlisted text yield itUnknown there.
bool IsImagePictureMime(const QString& Mime)
{
    for (int i = 0; i < ImagePictureTypeCount; ++i)
        if (ImagePictureMime(static_cast<TImagePictureType>(i)) == Mime)
            return true;
    return false;
}
