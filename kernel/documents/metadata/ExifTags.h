#pragma once
// The tags of photo metadata as the program shows them: one entry per tag
// with its programmatic name, its Czech caption, the code list that names
// its values, the format of its number and the routine that writes special
// values (flash modes, GPS coordinates, shutter speeds). Two constant tables
// (the main, EXIF and interoperability tags; the GPS tags) give the rows; a
// picture's tags are copies of the rows carrying the decoded value.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

using StrFunct = QString (*)(const QString&);

struct TTagEntry
{
    // 0 for the standard tables' tags, 1 for maker-note tags.
    uint32_t TID = 0;
    // The value's TIFF field type (1 to 12); 0 in the table rows.
    uint16_t TType = 0;
    uint16_t ICode = 0;
    // 0 only in the row that stands for every unknown tag.
    uint16_t Tag = 0;
    QString Name;
    QString Desc;
    // Pairs "value:text" separated by commas, or empty.
    QString Code;
    // The value as shown.
    QString Data;
    QByteArray Raw;
    int PRaw = 0;
    int Size = 0;
    QString FormatS;
    StrFunct CallBack = nullptr;
};

// How GPS coordinates are written: decimal degrees, degrees and decimal
// minutes, or degrees, minutes and seconds. One setting for the process,
// gf_DMS at start.
enum TGpsFormat { gf_DD, gf_DM, gf_DMS };
TGpsFormat GpsFormat();
void SetGpsFormat(TGpsFormat Value);

// The 251 rows of the main table (the last one "Unknown", tag 0) and the 31
// GPS rows, captions completed from the names where none is given.
const QList<TTagEntry>& ExifTagTable();
const QList<TTagEntry>& GpsTagTable();

// A blank before each capital A-Z that does not follow a capital A-Z.
QString SplitCamelCase(const QString& Name);

// Bytes per component of TIFF field type Format (0 for unknown types).
int TiffFormatBytes(int Format);

// The text after ",Value:" in ",Code,", up to the next comma; empty when
// Value is not listed.
QString DecodeCode(const QString& Code, const QString& Value);
// "W n/d" as (W*d + n)/d; 0 for any text that is no fraction.
double ParseFraction(const QString& Text);

// The value routines of the table rows, on the value already written.
QString FormatGpsTime(const QString& Text);
QString FormatGpsAltitude(const QString& Text);
QString FormatGpsCoord(const QString& Text);
QString DecodeComponents(const QString& Text);
QString FormatShutterSpeed(const QString& Text);
QString FormatFlash(const QString& Text);
QString SkipCharCode(const QString& Text);
QString FormatXPText(const QString& Text);

// Index of the first entry whose Field equals Text without regard to case;
// -1 for none.
inline int IndexOf(const QList<TTagEntry>& List, QString TTagEntry::*Field, const QString& Text)
{
    for (int i = 0; i < List.size(); ++i)
        if ((List[i].*Field).compare(Text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
