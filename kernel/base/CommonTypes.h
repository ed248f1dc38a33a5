#pragma once
// Small enumerations, caption tables and records shared by almost every
// subsystem, and the conversions that move text through byte buffers.
#include "kernel/base/Set.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>

// Stored values of these enumerations are their ordinals: never reorder them.
enum TReadResult { lrOK, lrAbort, lrError };
enum TPlacement { plCenter, plLeft, plRight, plBoth };
enum TTrafficDirection { tdTwoWay, tdForward, tdBackward };
enum TSort { sUnsorted, sForward, sBackward };
enum TProgressMode { pmNone, pmCursor, pmProgress, pmLog };
// A preset answer to the question what to do with a record that already
// exists in the target: ask each time, or overwrite, skip or add all of them.
enum TTriStateCollision { gcsRequest, gcsOverwriteAll, gcsSkipAll, gcsInsertAll };
enum TTreeLevel { Group, Level };
enum TMatchMode { mmStartsWith, mmContains };
enum TModifyMode { dmNEW, dmEDIT, dmDELETE };
enum TMaskActionType {
    matShow,
    matEdit,
    matCreate,
    matDuplicate,
    matCarry,
    matReparation,
    matAutoCreate
};
enum TTextType { ttUnknown, ttHtml, ttPlain, ttXml };

// Caption tables, indexed by their enumeration.
extern const std::array<QString, 4> PlacementNames;
extern const std::array<QString, 3> TrafficDirectionNames;
extern const std::array<QString, 3> SortNames;
extern const std::array<QString, 3> ModifyModeNames;
extern const std::array<QString, 4> TextTypeExtensions;
extern const std::array<QString, 4> TextTypeNames;
extern const std::array<QString, 4> TextTypeMimeTypes;

// Texts of the Booleans, indexed by false (0) and true (1).
extern const std::array<QString, 2> BoolNamesCz;
extern const std::array<QString, 2> BoolNamesEn;
extern const std::array<QString, 2> BoolNamesNum;

// The stationing (positions along a road) of a street section; stored as
// 9 bytes: Swap (1 byte), Stat1 and Stat2 (32-bit floats, little endian).
struct TStationing
{
    bool Swap = false;
    float Stat1 = 0;
    float Stat2 = 0;

    static constexpr int StoredSize = 9;
    QByteArray ToBytes() const;
    // Raises EConvertError when fewer than StoredSize bytes are given.
    static TStationing FromBytes(QByteArrayView bytes);
    bool operator==(const TStationing&) const = default;
};

// A text of at most N characters for fixed-size records: longer text is cut
// on assignment. Its stored form is N + 1 bytes: the length, then the ANSI
// characters, then zeros.
template <int N>
class TShortString
{
    static_assert(N > 0 && N < 256, "a short string holds 1 to 255 characters");

public:
    TShortString() = default;
    TShortString(const QString& s) : FText(s.left(N)) {}
    TShortString& operator=(const QString& s)
    {
        FText = s.left(N);
        return *this;
    }
    operator const QString&() const { return FText; }
    const QString& Text() const { return FText; }
    bool operator==(const TShortString&) const = default;

    static constexpr int StoredSize = N + 1;
    QByteArray ToBytes() const;
    // Raises EConvertError when fewer than StoredSize bytes are given.
    static TShortString FromBytes(QByteArrayView bytes);

private:
    QString FText;
};

using String5 = TShortString<5>;
using String12 = TShortString<12>;
using String15 = TShortString<15>;
using String32 = TShortString<32>;

using TByteSet = TSet<uint8_t>;
using TVariantDynArray = QList<QVariant>;
using TAnsiStringDynArray = QList<QByteArray>;

// Called by the record reads of the table wrappers with one record buffer in
// the layout of the table (valid only during the call), or with a batch of them.
using TRecReadProc = std::function<void(void* Rec)>;
using TRecsReadProc = std::function<void(void* Recs, int Count)>;

// ---- byte-text conversions ----

// S in the system ANSI code page, without a terminator.
QByteArray StrToAnsiBytes(const QString& S);
// S as UTF-8, without a terminator.
QByteArray StrToUtf8Bytes(const QString& S);
// UTF-8 bytes as text (invalid sequences become U+FFFD).
QString Utf8BytesToStr(const QByteArray& Bytes);
// ANSI bytes as text, one character per byte. Every NUL byte but the last
// byte of the array is turned into a carriage return first, in Bytes itself,
// so that text with embedded NULs reads as lines.
QString AnsiBytesToStr(QByteArray& Bytes);

// ---- short string stored form ----
QByteArray ShortStringToBytes(const QString& text, int capacity);
QString ShortStringFromBytes(QByteArrayView bytes, int capacity);

template <int N>
QByteArray TShortString<N>::ToBytes() const
{
    return ShortStringToBytes(FText, N);
}

template <int N>
TShortString<N> TShortString<N>::FromBytes(QByteArrayView bytes)
{
    return TShortString<N>(ShortStringFromBytes(bytes, N));
}
