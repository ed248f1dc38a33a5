/*
 * Turns one entity into its chain of data rows and back, converting points between the 8-byte form
 * in memory and the packed forms on the way. FF1EncodeRows works on a copy: it chooses a point
 * form from the bounds, builds the body, then the header, and cuts both into rows. FF1DecodeRows
 * joins the rows, reads the header and takes the body apart by what the header says. The kind, the
 * description, Status and PocetBodu together decide how long a body is, so they must be set before
 * FF1BodyLength is asked. No state is kept between calls.
 */
#include "kernel/grffiles/FF1Entity.h"

#include "kernel/base/Radix50.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Little-endian. The shifts work on the unsigned value, so a negative one is cut into bytes the
// same way: -2 is stored as FE FF FF FF. B must already reach Pos + 4, because it is not grown
// here.
void putInt32(QByteArray& B, int Pos, int32_t V)
{
    const auto u = uint32_t(V);
    for (int i = 0; i < 4; ++i)
        B[Pos + i] = char((u >> (8 * i)) & 0xFF);
}

void putWord(QByteArray& B, int Pos, uint16_t V)
{
    B[Pos] = char(V & 0xFF);
    B[Pos + 1] = char(V >> 8);
}

// The cast to uint8_t comes first because a byte of 128 or more in a signed char would spread its
// sign over the higher bytes.
int32_t getInt32(const QByteArray& B, int Pos)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(uint8_t(B[Pos + i])) << (8 * i);
    return int32_t(u);
}

uint16_t getWord(const QByteArray& B, int Pos) { return uint16_t(uint8_t(B[Pos]) | (uint8_t(B[Pos + 1]) << 8)); }

// A 24-bit value: the top bit a sign flag, the other 23 bits the magnitude.
void put24(QByteArray& B, int Pos, uint32_t Magnitude, bool Sign)
{
    const uint32_t v = (Magnitude & 0x7FFFFF) | (Sign ? 0x800000u : 0u);
    for (int i = 0; i < 3; ++i)
        B[Pos + i] = char((v >> (8 * i)) & 0xFF);
}

// Sign and magnitude come back apart, so here a zero offset can still carry a mark, which the
// 4-byte form cannot do.
uint32_t get24(const QByteArray& B, int Pos, bool& Sign)
{
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i)
        v |= uint32_t(uint8_t(B[Pos + i])) << (8 * i);
    Sign = v & 0x800000u;
    return v & 0x7FFFFF;
}

// The word is split low byte first, the same order in which putWord stores Status.
bool statusBit(uint16_t Status, int Bit)
{
    const uint8_t bytes[2] = {uint8_t(Status & 0xFF), uint8_t(Status >> 8)};
    return GetBufferBit(bytes, 1, Bit);
}

uint16_t withStatusBit(uint16_t Status, int Bit, bool Value)
{
    uint8_t bytes[2] = {uint8_t(Status & 0xFF), uint8_t(Status >> 8)};
    SetBufferBit(bytes, 1, Bit, Value);
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

bool isPointKindByte(uint8_t Kind) { return Kind == 239 || Kind == 249 || Kind == 254 || Kind == 255; }

// Neither form bit means 8 bytes. Both bits at once contradict each other and give 0, which
// FF1BodyLength passes on as -1 and FF1DecodeRows rejects.
int pointSizeOf(uint16_t Status)
{
    const bool four = statusBit(Status, ff1sbPoints4), six = statusBit(Status, ff1sbPoints6);
    if (four && six)
        return 0;
    return four ? 4 : six ? 6 : 8;
}

// Six bytes an entry, Tabl before Link: entry 2 has its Tabl at byte 12 and its Link at byte 14.
QByteArray linksBytes(const std::array<TExtDB, FF1ExtDBCount>& Links)
{
    QByteArray out(FF1ExtDBSize, '\0');
    for (int i = 0; i < FF1ExtDBCount; ++i) {
        putWord(out, 6 * i, Links[size_t(i)].Tabl);
        putInt32(out, 6 * i + 2, Links[size_t(i)].Link);
    }
    return out;
}

// A point packed relative to the lower corner; false when it does not fit
// the form (then the caller keeps the 8-byte form).
bool packPoint(const SourType& P, const tXMezniBody& Meze, int Form, QByteArray& Out)
{
    // With the lower corner (1000, 2000) the marked point (-1500, -2600) has the offsets 500 and
    // 600 and is stored as -500, -600. Decoding adds the corner to the magnitudes and puts the
    // minus back on both.
    const bool marked = P.X < 0 || P.Y < 0;
    const int64_t ax = std::llabs(int64_t(P.X)), ay = std::llabs(int64_t(P.Y));
    // The unpacking adds the magnitudes to the lower corner: a point below
    // it would come back elsewhere.
    if (ax < Meze.Xp || ay < Meze.Yp)
        return false;
    const int64_t x = ax - Meze.Xp, y = ay - Meze.Yp;
    const int pos = int(Out.size());
    if (Form == 4) {
        // A marked point at the corner itself has no negative offset to
        // carry its mark.
        if (x > 32767 || y > 32767 || (marked && x == 0 && y == 0))
            return false;
        // Out grows after the checks have passed, so a refused point adds nothing to it.
        Out.resize(pos + 4);
        const auto sx = int16_t(marked ? -x : x), sy = int16_t(marked ? -y : y);
        putWord(Out, pos, uint16_t(sx));
        putWord(Out, pos + 2, uint16_t(sy));
        return true;
    }
    if (x > 8388607 || y > 8388607)
        return false;
    Out.resize(pos + 6);
    put24(Out, pos, uint32_t(x), marked);
    put24(Out, pos + 3, uint32_t(y), marked);
    return true;
}

} // namespace

bool tObjectVarRec::StatusBit(int Bit) const { return statusBit(Status, Bit); }

void tObjectVarRec::SetStatusBit(int Bit, bool Value) { Status = withStatusBit(Status, Bit, Value); }

QList<SourType> tObjectVarRec::Points() const
{
    QList<SourType> out;
    // The smaller of the announced count and the whole points present, so that a short body gives
    // fewer points instead of a read past its end.
    const int n = std::min<int>(PocetBodu, int(BodyObj.size() / 8));
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << SourType{getInt32(BodyObj, 8 * i), getInt32(BodyObj, 8 * i + 4)};
    return out;
}

void tObjectVarRec::SetPoints(const QList<SourType>& Points)
{
    // Points beyond FF1MaxPoints are dropped. PocetBodu is set from the same n as the body, which
    // keeps the two in step.
    const int n = std::min<int>(int(Points.size()), FF1MaxPoints);
    BodyObj = QByteArray(8 * n, '\0');
    for (int i = 0; i < n; ++i) {
        putInt32(BodyObj, 8 * i, Points[i].X);
        putInt32(BodyObj, 8 * i + 4, Points[i].Y);
    }
    PocetBodu = uint16_t(n);
}

// The text "249" gives 249 and "999" is capped to 255. For other text the stored length byte
// itself is the kind, so a length byte of 239 means kind 239 although no description is that long.
uint8_t FF1MemberKind(const tObjectVarRec& Entity)
{
    const QByteArray& t = Entity.TextPopis;
    if (t.size() == 3 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return uint8_t(std::min(255, t.toInt()));
    // The length byte as stored, also where it counts more than the 15
    // bytes a description holds.
    if (Entity.TextPopisData.size() == 16)
        return uint8_t(Entity.TextPopisData[0]);
    return uint8_t(std::min<qsizetype>(255, t.size()));
}

bool FF1IsPointKind(const tObjectVarRec& Entity)
{
    const uint8_t kind = Entity.Id.Druh;
    if (kind == 240 || kind == 241)
        return isPointKindByte(FF1MemberKind(Entity));
    return isPointKindByte(kind);
}

// A result of -1 says that Status names no valid point size. Callers must test for it before using
// the length.
int FF1BodyLength(const tObjectVarRec& Entity)
{
    if (FF1IsPointKind(Entity)) {
        const int size = pointSizeOf(Entity.Status);
        return size ? Entity.PocetBodu * size : -1;
    }
    return Entity.Id.Druh == 253 ? 0 : Entity.PocetBodu;
}

// Up to 10 points (80 bytes) fit into row 0 unpacked, so packing starts with the eleventh. The
// differences are taken in 64 bits because two 32-bit corners can lie further apart than 32 bits
// hold.
int FF1PointForm(const tXMezniBody& Meze, int BodyBytes)
{
    if (BodyBytes <= FF1FirstRowBody)
        return 8;
    const int64_t dx = std::llabs(int64_t(Meze.Xk) - Meze.Xp), dy = std::llabs(int64_t(Meze.Yk) - Meze.Yp);
    if (dx <= 32767 && dy <= 32767)
        return 4;
    if (dx <= 8388607 && dy <= 8388607)
        return 6;
    return 8;
}

bool FF1EncodeRows(const tObjectVarRec& Entity, QList<TFF1Row>& Rows)
{
    Rows.clear();
    // Status, VerzeDat and Stav are changed on this copy. Rows stays empty until the last check
    // has passed.
    tObjectVarRec e = Entity;
    e.VerzeDat = 1;
    e.Stav = 0;
    if (e.TextPopis.size() > 15 && !(e.StatusBit(ff1sbDescriptionData) && e.TextPopisData.size() == 16))
        return false;
    QByteArray body;
    if (FF1IsPointKind(e)) {
        if (e.PocetBodu > FF1MaxPoints || e.BodyObj.size() < qsizetype(e.PocetBodu) * 8)
            return false;
        const QList<SourType> points = e.Points();
        int form = FF1PointForm(e.Meze, int(points.size()) * 8);
        if (form != 8) {
            for (const SourType& p : points)
                if (!packPoint(p, e.Meze, form, body)) {
                    // A point outside the bounds keeps the lossless form.
                    form = 8;
                    break;
                }
        }
        // Assigned, not appended: body may already hold the packed points that came before the one
        // that did not fit.
        if (form == 8)
            body = e.BodyObj.left(qsizetype(points.size()) * 8);
        e.SetStatusBit(ff1sbPoints4, form == 4);
        e.SetStatusBit(ff1sbPoints6, form == 6);
    } else {
        const int length = FF1BodyLength(e);
        if (e.BodyObj.size() < length)
            return false;
        body = e.BodyObj.left(length);
    }
    // The body takes at least 52 bytes, and the links follow its real end, before the padding. A
    // 4-byte body with links gives 4 + 60 bytes, padded with 48 zeros to 112.
    const int stored = std::max<int>(int(body.size()), FF1HeaderSize);
    if (e.StatusBit(ff1sbExtDB))
        body += linksBytes(e.TablExtDB);
    const int b = stored + (e.StatusBit(ff1sbExtDB) ? FF1ExtDBSize : 0);
    body.append(QByteArray(b - body.size(), '\0'));
    // Rounded up: 80 bytes need 1 row, 81 need 2 and 212 still 2. The largest point body, 6501 × 8
    // = 52008 bytes, needs 395 rows with or without links, so the limit can refuse other bodies
    // but no points.
    const int n = b <= FF1FirstRowBody ? 1 : 1 + (b - FF1FirstRowBody + FF1RowSize - 1) / FF1RowSize;
    if (n > FF1MaxRows)
        return false;

    QByteArray header(FF1HeaderSize, '\0');
    putInt32(header, 0, e.Meze.Xk);
    putInt32(header, 4, e.Meze.Yk);
    putInt32(header, 8, e.Meze.Xp);
    putInt32(header, 12, e.Meze.Yp);
    putWord(header, 16, 0);
    // The row count is the upper half of the four bytes that decoding reads as Del: 2 rows come
    // back as 131072.
    putWord(header, 18, uint16_t(n));
    header[20] = char(e.DispHdr.SpcTyp);
    header[21] = char(e.DispHdr.Barva);
    header[22] = char(e.DispHdr.Vzorek);
    if (e.StatusBit(ff1sbDescriptionData) && e.TextPopisData.size() == 16) {
        for (int i = 0; i < 16; ++i)
            header[23 + i] = e.TextPopisData[i];
    } else {
        header[23] = char(e.TextPopis.size());
        for (int i = 0; i < e.TextPopis.size(); ++i)
            header[24 + i] = e.TextPopis[i];
    }
    putInt32(header, 39, int32_t(e.DTime));
    header[43] = char(e.Stav);
    putWord(header, 44, e.PocetBodu);
    putWord(header, 46, e.Status);
    header[48] = char(e.VerzeDat);
    for (int i = 0; i < 3; ++i)
        header[49 + i] = char(e.SpecDisp[size_t(i)]);

    const int first = std::min(b, FF1FirstRowBody);
    Rows << TFF1Row{0, header + body.left(first)};
    for (int pos = first, poradi = 1; pos < b; pos += FF1RowSize, ++poradi)
        Rows << TFF1Row{uint16_t(poradi), body.mid(pos, FF1RowSize)};
    return true;
}

// Entity is assigned at the very end, so a failed decode leaves the caller's entity as it was.
bool FF1DecodeRows(const tIdHdr& Id, const QList<TFF1Row>& Rows, tObjectVarRec& Entity)
{
    if (Rows.isEmpty() || Rows.size() > FF1MaxRows)
        return false;
    const QByteArray& row0 = Rows[0].Popis;
    if (row0.size() < FF1HeaderSize || row0.size() > FF1RowSize)
        return false;
    QByteArray body = row0.mid(FF1HeaderSize);
    for (int i = 0; i < Rows.size(); ++i) {
        if (Rows[i].Poradi != i || Rows[i].Popis.size() > FF1RowSize)
            return false;
        if (i > 0)
            body += Rows[i].Popis;
    }
    tObjectVarRec e;
    e.Id = Id;
    e.Meze = {getInt32(row0, 0), getInt32(row0, 4), getInt32(row0, 8), getInt32(row0, 12)};
    e.Del = getInt32(row0, 16);
    e.DispHdr = {uint8_t(row0[20]), uint8_t(row0[21]), uint8_t(row0[22])};
    e.Status = getWord(row0, 46);
    // Data bytes in the description have no length to check.
    const int textLength = uint8_t(row0[23]);
    if (textLength > 15 && !e.StatusBit(ff1sbDescriptionData))
        return false;
    e.TextPopis = row0.mid(24, std::min(textLength, 15));
    e.TextPopisData = row0.mid(23, 16);
    e.DTime = uint32_t(getInt32(row0, 39));
    e.Stav = uint8_t(row0[43]);
    e.PocetBodu = getWord(row0, 44);
    e.VerzeDat = uint8_t(row0[48]);
    for (int i = 0; i < 3; ++i)
        e.SpecDisp[size_t(i)] = uint8_t(row0[49 + i]);

    // The description, Status and PocetBodu have to be in e by now: for the kinds 240 and 241 the
    // description decides whether the body is points, and Status gives their size.
    const int length = FF1BodyLength(e);
    const bool links = e.StatusBit(ff1sbExtDB);
    if (length < 0 || body.size() < length + (links ? FF1ExtDBSize : 0))
        return false;
    if (FF1IsPointKind(e)) {
        if (e.PocetBodu > FF1MaxPoints)
            return false;
        const int size = pointSizeOf(e.Status);
        QList<SourType> points;
        points.reserve(e.PocetBodu);
        for (int i = 0; i < e.PocetBodu; ++i) {
            SourType p;
            if (size == 8) {
                p = {getInt32(body, 8 * i), getInt32(body, 8 * i + 4)};
            } else {
                bool marked = false;
                int64_t x = 0, y = 0;
                if (size == 4) {
                    const auto sx = int16_t(getWord(body, 4 * i)), sy = int16_t(getWord(body, 4 * i + 2));
                    // One negative offset is enough for a mark, since the other may be 0 and have
                    // no sign.
                    marked = sx < 0 || sy < 0;
                    x = std::abs(int(sx));
                    y = std::abs(int(sy));
                } else {
                    bool signX = false, signY = false;
                    x = get24(body, 6 * i, signX);
                    y = get24(body, 6 * i + 3, signY);
                    marked = signY;
                }
                x += e.Meze.Xp;
                y += e.Meze.Yp;
                if (x > INT32_MAX || y > INT32_MAX)
                    return false;
                p = {int32_t(marked ? -x : x), int32_t(marked ? -y : y)};
            }
            points << p;
        }
        e.SetPoints(points);
        // The body is in the 8-byte form now. With a form bit left set, FF1BodyLength would count
        // 4 or 6 bytes a point.
        e.SetStatusBit(ff1sbPoints4, false);
        e.SetStatusBit(ff1sbPoints6, false);
    } else {
        e.BodyObj = body.left(length);
    }
    if (links) {
        const QByteArray table = body.mid(length, FF1ExtDBSize);
        for (int i = 0; i < FF1ExtDBCount; ++i)
            e.TablExtDB[size_t(i)] = {getWord(table, 6 * i), getInt32(table, 6 * i + 2)};
    }
    // These kinds get an upper corner one centimetre beyond the lower one whatever the header
    // holds, stopped at INT32_MAX.
    if (e.Id.Druh == 247 || e.Id.Druh == 248 || e.Id.Druh == 253) {
        e.Meze.Xk = int32_t(std::min<int64_t>(int64_t(e.Meze.Xp) + 1, INT32_MAX));
        e.Meze.Yk = int32_t(std::min<int64_t>(int64_t(e.Meze.Yp) + 1, INT32_MAX));
    }
    Entity = e;
    return true;
}
