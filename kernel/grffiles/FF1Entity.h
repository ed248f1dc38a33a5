#pragma once
// The byte form of one entity of an older graphic file (FF1): its header,
// its body of points or other bytes, and the chain of fixed-size data rows
// that stores both. Row 0 holds the 52-byte header and up to 80 body bytes,
// every further row up to 132 body bytes. Points are kept in memory as two
// signed 32-bit centimetre values (X, Y); in the rows they may be packed
// into 4 or 6 bytes relative to the lower corner of the bounds.
//
// Stored rows are not trusted: every count and length is checked against
// the bytes present and the fixed limits before it is used, and a row chain
// that does not hold what its header announces fails to decode.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// The identifier: kind, level, a Specif code of at most five characters
// of the system's code page, number.
struct tIdHdr
{
    uint8_t Druh = 0;
    uint8_t Vrstva = 0;
    QString Specif;
    int32_t Cislo = 0;
    friend bool operator==(const tIdHdr&, const tIdHdr&) = default;
};

// The bounds in centimetres: upper corner ("konec") and lower corner
// ("počátek").
struct tXMezniBody
{
    int32_t Xk = 0;
    int32_t Yk = 0;
    int32_t Xp = 0;
    int32_t Yp = 0;
    friend bool operator==(const tXMezniBody&, const tXMezniBody&) = default;
};

struct tDispHdr
{
    uint8_t SpcTyp = 0;
    uint8_t Barva = 0;
    uint8_t Vzorek = 0;
    friend bool operator==(const tDispHdr&, const tDispHdr&) = default;
};

// One stored point, in centimetres; a marked point (both negative) starts a
// new part of a line.
struct SourType
{
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const SourType&, const SourType&) = default;
};

// One external link of an entity.
struct TExtDB
{
    uint16_t Tabl = 0;
    int32_t Link = 0;
    friend bool operator==(const TExtDB&, const TExtDB&) = default;
};

// The limits of the stored form.
inline constexpr int FF1HeaderSize = 52;
inline constexpr int FF1FirstRowBody = 80;
inline constexpr int FF1RowSize = 132;
inline constexpr int FF1MaxRows = 395;
inline constexpr int FF1MaxPoints = 6501;
inline constexpr int FF1ExtDBCount = 10;
inline constexpr int FF1ExtDBSize = 60;

// The bits of Status that the stored form itself uses.
enum TFF1StatusBit : int {
    ff1sbDescriptionData = 0,
    ff1sbEncodedSpecif = 1,
    ff1sbPoints4 = 3,
    ff1sbPoints6 = 4,
    ff1sbHasHoles = 8,
    ff1sbMinHeight = 12,
    ff1sbCellName = 13,
    ff1sbIsHole = 14,
    ff1sbExtDB = 15
};

// One entity in memory (the points always in their 8-byte form).
struct tObjectVarRec
{
    tIdHdr Id;
    tXMezniBody Meze;
    // The header's bytes 16 to 19 as one signed value.
    int32_t Del = 0;
    tDispHdr DispHdr;
    // The description: at most 15 bytes.
    QByteArray TextPopis;
    // The description's 16 stored bytes (its length byte first) when they
    // are data (Status bit 0): read from the rows, and written instead of
    // TextPopis when the entity holds them.
    QByteArray TextPopisData;
    uint32_t DTime = 0;
    uint8_t Stav = 0;
    uint16_t PocetBodu = 0;
    uint16_t Status = 0;
    uint8_t VerzeDat = 0;
    std::array<uint8_t, 3> SpecDisp{};
    // Points (8 bytes each) for the point kinds, else PocetBodu bytes.
    QByteArray BodyObj;
    std::array<TExtDB, FF1ExtDBCount> TablExtDB{};

    bool StatusBit(int Bit) const;
    void SetStatusBit(int Bit, bool Value);
    // The points of a point kind's body.
    QList<SourType> Points() const;
    void SetPoints(const QList<SourType>& Points);
};

// One data row: its place in the chain and its meaningful bytes (the
// column POCETPOPIS is their count).
struct TFF1Row
{
    uint16_t Poradi = 0;
    QByteArray Popis;
};

// The kind a member of a group or of a shared-group definition really is:
// a three-character description read as a decimal number, else the
// description's length.
uint8_t FF1MemberKind(const tObjectVarRec& Entity);
// Whether the entity's body is points: kinds 239, 249, 254 and 255, and the
// members (240, 241) of those kinds.
bool FF1IsPointKind(const tObjectVarRec& Entity);
// How many bytes the stored body holds: points × their stored size for a
// point kind, nothing for kind 253, else PocetBodu; without the link table.
int FF1BodyLength(const tObjectVarRec& Entity);

// The stored size of a point (4, 6 or 8 bytes) that the bounds allow for a
// body of BodyBytes bytes in the 8-byte form.
int FF1PointForm(const tXMezniBody& Meze, int BodyBytes);

// The rows of the entity, its points packed as the bounds allow (Status
// bits 3 and 4 set in the stored header only; the entity is left as it
// was) and VerzeDat 1, Stav 0. False (and no rows) when the entity holds
// more points than the form stores, its body is inconsistent with its
// header, or it needs more than 395 rows.
bool FF1EncodeRows(const tObjectVarRec& Entity, QList<TFF1Row>& Rows);
// The entity of Id from its rows in their order (Poradi 0, 1, ...): the
// header of row 0, the body joined, the points unpacked into the 8-byte
// form and the link table moved out of the body. False on any row that is
// missing, out of order, too short or too long for what the header
// announces.
bool FF1DecodeRows(const tIdHdr& Id, const QList<TFF1Row>& Rows, tObjectVarRec& Entity);
