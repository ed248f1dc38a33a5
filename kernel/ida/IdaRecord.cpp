/*
 * Stores typed field values in flat record memory and reads, clears and compares them there,
 * choosing the byte layout by the data type of a TidaField. Numbers lie in the record itself,
 * while texts and streams lie in one locked pool shared by the whole process, and the record holds
 * just a 32-bit handle that the IdaRefs functions turn back into content. Storing a text or stream
 * first releases the handle already at that place, so the place must hold zero or a handle of its
 * own beforehand. The functions over IidaStoredRow bypass record memory and take a value straight
 * from a row, with the narrowing and cutting that a record's field widths would cause.
 */
#include "kernel/ida/IdaRecord.h"

#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/IdaStoredRow.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <memory>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// ---- reference pool ----------------------------------------------------------
// Handles index slots of chunks that never move, so a lookup is one division
// and no allocation. Records are copied byte for byte, so a handle may be met
// again after its reference was released: each handle carries the generation
// of its slot (the top bits), and a slot whose generation no longer matches
// answers as empty. Freed slots are reused oldest first; a slot whose
// generation has run through all its values is retired for good, so that no
// stale handle ever names a new reference. Only when every slot number has
// been used does the pool take the retired slots back (generation 1 again).
namespace {
// One reference. NewString fills just Text and NewStream just Stream. Used is needed beside
// Generation because a released slot keeps its generation until Add takes it again: in between,
// Used alone makes the old handle read as empty.
struct Slot
{
    QString Text;
    IStreamPtr Stream;
    uint32_t NextFree = 0;  // slot number, 0 = none
    uint8_t Generation = 0; // 0 while never used
    bool Used = false;
};

// The pool's lock: held for a few instructions at a time, by every read and
// release of a record's text, so a lock that is taken and given back without
// a call into the system; a thread that finds it held yields.
class TSpinLock
{
public:
    // The outer exchange tries to take the lock; after a failure the inner loop only reads, so
    // waiting threads do not keep writing to the shared cache line. The acquire order here pairs
    // with the release order in unlock, so the next holder sees all slot changes of the one
    // before. The lock is not re-entrant: a thread that takes it twice waits for itself.
    void lock()
    {
        while (FHeld.exchange(true, std::memory_order_acquire))
            while (FHeld.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    void unlock() { FHeld.store(false, std::memory_order_release); }

private:
    std::atomic<bool> FHeld{false};
};

// The public methods take FMutex and the private ones expect it to be held already. A private
// helper must therefore not call a public method, and nothing run under the lock may come back
// into the pool.
class RefPool
{
public:
    // A handle keeps the generation in its top 8 bits and the slot number in the low 24: slot 5 in
    // its second use is 0x02000005. Slot numbers run from 1 to IndexMask, 16777215, which leaves 0
    // free to mean "no reference".
    static constexpr uint32_t ChunkSize = 4096;
    static constexpr int GenerationBits = 8;
    static constexpr int IndexBits = 32 - GenerationBits;
    static constexpr uint32_t IndexMask = (uint32_t(1) << IndexBits) - 1;
    static constexpr uint8_t LastGeneration = 0xFF;

    // Looks for a slot in a fixed order: the free queue, then the retired slots once the numbers
    // have run out, then a number not used before.
    uint32_t Add(const QString* text, const IStreamPtr* stream)
    {
        std::lock_guard lock(FMutex);
        uint32_t i = takeFree();
        if (!i) {
            if (FCount == IndexMask)
                reviveRetired();
            i = takeFree();
        }
        if (!i) {
            // Reached when both the free queue and the retired list are empty and no number is
            // left, so 16777215 references are alive at once.
            if (FCount == IndexMask)
                throw Exception(QStringLiteral("IdaRefs: no free reference"));
            // FCount is a multiple of 4096 exactly when the last chunk is full or none exists yet.
            // The chunk is added before FCount grows, so a failed allocation leaves the count
            // true.
            if (FCount % ChunkSize == 0)
                FChunks.push_back(std::make_unique<Slot[]>(ChunkSize));
            i = ++FCount;
        }
        Slot& s = slot(i);
        s.Used = true;
        // putFree appends a slot without touching its own link, so the 0 set here is what later
        // ends the queue at that slot.
        s.NextFree = 0;
        // Cannot wrap to 0, because Release never puts a slot of generation 255 back in the queue.
        // The first use gives 1, so a handle is never 0.
        ++s.Generation;
        if (text)
            s.Text = *text;
        if (stream)
            s.Stream = *stream;
        ++FLive;
        return (uint32_t(s.Generation) << IndexBits) | i;
    }
    QString Text(uint32_t h)
    {
        // The text is copied out under the lock, since another thread could release the slot right
        // after. The caller's copy shares the characters and stays valid even then.
        std::lock_guard lock(FMutex);
        const Slot* s = find(h);
        return s ? s->Text : QString();
    }
    IStreamPtr Stream(uint32_t h)
    {
        std::lock_guard lock(FMutex);
        const Slot* s = find(h);
        return s ? s->Stream : IStreamPtr();
    }
    void Release(uint32_t h)
    {
        // Declared outside the inner block so that they outlive the lock guard. The swaps also
        // leave the slot with empty contents for its next user.
        QString text;
        IStreamPtr stream;
        {
            std::lock_guard lock(FMutex);
            Slot* s = find(h);
            // A second release of the same handle ends here, so two byte copies of one record may
            // both be released: the first frees the reference, the second does nothing.
            if (!s)
                return;
            // The contents die outside the lock: a stream's destructor may be long.
            text.swap(s->Text);
            stream.swap(s->Stream);
            s->Used = false;
            const uint32_t i = h & IndexMask;
            // A slot serves 255 references, generations 1 to 255, and then waits in FRetired
            // instead of the queue.
            if (s->Generation == LastGeneration)
                FRetired.push_back(i);
            else
                putFree(i);
            --FLive;
        }
    }
    int Live()
    {
        std::lock_guard lock(FMutex);
        return FLive;
    }

private:
    // Gives the slot only if the number was handed out, the slot is in use and the generation
    // matches. If slot 5 was released and taken again, 0x01000005 finds nothing while 0x02000005
    // finds the new reference.
    Slot* find(uint32_t h)
    {
        const uint32_t i = h & IndexMask;
        if (i == 0 || i > FCount)
            return nullptr;
        Slot& s = slot(i);
        return s.Used && s.Generation == (h >> IndexBits) ? &s : nullptr;
    }
    // Slot numbers start at 1, hence the subtraction: slot 4096 is the last of chunk 0 and slot
    // 4097 the first of chunk 1. The number must lie between 1 and the slots allocated; nothing is
    // checked here.
    Slot& slot(uint32_t i) const { return FChunks[(i - 1) / ChunkSize][(i - 1) % ChunkSize]; }
    // The free slots form a queue, so a freed slot waits as long as it can.
    void putFree(uint32_t i)
    {
        if (FFreeTail)
            slot(FFreeTail).NextFree = i;
        else
            FFreeHead = i;
        FFreeTail = i;
    }
    uint32_t takeFree()
    {
        const uint32_t i = FFreeHead;
        if (i) {
            FFreeHead = slot(i).NextFree;
            // An emptied queue must forget its tail too. Otherwise the next putFree would link the
            // freed slot behind one now in use, and FFreeHead would stay 0.
            if (!FFreeHead)
                FFreeTail = 0;
        }
        return i;
    }
    // Generation 0 makes the next Add hand the slot out as generation 1. The slots are not in use
    // at this point, so no living handle changes its meaning.
    void reviveRetired()
    {
        for (uint32_t i : FRetired) {
            slot(i).Generation = 0;
            putFree(i);
        }
        FRetired.clear();
    }

    TSpinLock FMutex;
    // Growing this vector moves the chunk pointers but not the slots. Lookups still need the lock,
    // as the pointers themselves may be moving.
    std::vector<std::unique_ptr<Slot[]>> FChunks;
    std::vector<uint32_t> FRetired;
    // The highest slot number handed out so far. It never falls, and slots above it in the last
    // chunk are untouched.
    uint32_t FCount = 0;
    uint32_t FFreeHead = 0;
    uint32_t FFreeTail = 0;
    int FLive = 0;
};

// Built on first use, which the language makes safe between threads, so code that runs during
// static initialization can already store references.
RefPool& pool()
{
    static RefPool p;
    return p;
}

uint32_t readHandle(const void* place)
{
    uint32_t h;
    std::memcpy(&h, place, 4);
    return h;
}
void writeHandle(void* place, uint32_t h) { std::memcpy(place, &h, 4); }

// Fields are packed without padding, so a double may start at an odd address, for instance right
// after a byte field. Copying the bytes avoids the unaligned access that a pointer cast would
// make.
template <typename T>
T rd(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
template <typename T>
void wr(void* p, T v)
{
    std::memcpy(p, &v, sizeof(T));
}

template <typename T>
int cmp(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
// Values closer than tol count as equal; with 1e-6, 2.0 and 2.0000004 give 0. A difference of tol
// or more is ordered as usual.
int cmpTol(double a, double b, double tol)
{
    if (std::fabs(a - b) < tol)
        return 0;
    return a < b ? -1 : 1;
}
} // namespace

namespace IdaRefs {
// The empty text takes no slot and so needs no release. An empty and a null QString both become 0
// and both read back as a null QString.
uint32_t NewString(const QString& S) { return S.isEmpty() ? 0 : pool().Add(&S, nullptr); }
uint32_t NewStream(const IStreamPtr& S) { return S ? pool().Add(nullptr, &S) : 0; }
QString String(uint32_t Handle) { return Handle ? pool().Text(Handle) : QString(); }
IStreamPtr Stream(uint32_t Handle) { return Handle ? pool().Stream(Handle) : IStreamPtr(); }
void Release(uint32_t Handle)
{
    if (Handle)
        pool().Release(Handle);
}
int LiveCount() { return pool().Live(); }
} // namespace IdaRefs

// ---- 80-bit extended -----------------------------------------------------------
void DoubleToExtended(double Value, uint8_t* d)
{
    // An extended holds a 64-bit mantissa whose top bit is the written-out leading 1, then 15
    // exponent bits and the sign. A double's 52 fraction bits move up by 11 to sit under that
    // leading bit, and the exponent bias changes from 1023 to 16383, so 1.0 becomes mantissa 2^63
    // with exponent 16383.
    uint64_t bits;
    std::memcpy(&bits, &Value, 8);
    const uint16_t sign = uint16_t((bits >> 63) & 1);
    const int exp = int((bits >> 52) & 0x7FF);
    uint64_t frac = bits & ((uint64_t(1) << 52) - 1);
    uint16_t e16 = 0;
    uint64_t mant = 0;
    if (exp == 0 && frac == 0) {
        e16 = 0;
        mant = 0;
    } else if (exp == 0x7FF) {
        e16 = 0x7FFF;
        mant = (uint64_t(1) << 63) | (frac << 11);
    } else if (exp == 0) {
        // A subnormal double is a normal extended.
        int shift = 0;
        // Shifts until the leading 1 reaches bit 52, and the exponent falls by one for each step.
        // The smallest double, 2^-1074, has frac 1: 52 shifts give exponent 15361 - 52 = 15309.
        // The loop ends because frac is not 0 here; zero was handled above.
        while (!(frac & (uint64_t(1) << 52))) {
            frac <<= 1;
            ++shift;
        }
        e16 = uint16_t(1 - 1023 + 16383 - shift);
        mant = frac << 11;
    } else {
        e16 = uint16_t(exp - 1023 + 16383);
        mant = (uint64_t(1) << 63) | (frac << 11);
    }
    e16 |= uint16_t(sign << 15);
    wr(d, mant);
    wr(d + 8, e16);
}

double ExtendedToDouble(const uint8_t* s)
{
    const uint64_t mant = rd<uint64_t>(s);
    const uint16_t se = rd<uint16_t>(s + 8);
    const bool neg = se & 0x8000;
    const int e = se & 0x7FFF;
    double r;
    // The shift by one drops the written-out leading bit, so any fraction bit left means NaN and
    // none means infinity. Other values are the mantissa scaled by 2^(e - 16446); the mantissa is
    // rounded to a double's 53 bits first.
    if (e == 0 && mant == 0)
        r = 0;
    else if (e == 0x7FFF)
        r = (mant << 1) ? std::nan("") : INFINITY;
    else
        r = std::ldexp(double(mant), e - 16383 - 63);
    return neg ? -r : r;
}

// ---- sizes -----------------------------------------------------------------------
int IdaRecordSize(const TidaFields& Fields)
{
    int n = 0;
    for (const TidaField& f : Fields)
        n += IdaFieldSize(f);
    return n;
}

bool IdaIsBlobType(TidaFieldType t)
{
    // Includes the two long text types although they hold text handles, so this is a wider set
    // than IdaIsStreamType and must not be used to decide how a handle is read.
    return t == idaBlob || t == idaPicture || t == idaUniText || t == idaAnsiText;
}

TidaFieldsInfo IdaMakeFieldsInfo(const TidaFields& Fields)
{
    TidaFieldsInfo r;
    r.reserve(Fields.size());
    int offset = 0;
    for (int i = 0; i < Fields.size(); ++i) {
        TidaFieldInfo fi;
        fi.Def = Fields[i];
        fi.Index = fi.PhyIndex = fi.LogIndex = i;
        fi.LogSize = fi.PhySize = IdaFieldSize(Fields[i]);
        // A calculated field has size 0 and shares its offset with the field after it: Int32, a
        // calculated field, Int16 lie at 0, 4 and 4.
        fi.LogOffset = fi.PhyOffset = offset;
        fi.Ignore = Fields[i].Mode == fmCalculated;
        fi.XmlName = StrToXmlName(Fields[i].Name);
        offset += fi.LogSize;
        r.append(fi);
    }
    return r;
}

// ---- values ------------------------------------------------------------------------
QVariant GetIdaFieldValue(const TidaField& Field, const void* p)
{
    switch (Field.DataType) {
    case idaAutoInc: case idaWord32: return QVariant(rd<uint32_t>(p));
    case idaBoolean: return QVariant(rd<uint8_t>(p) != 0);
    case idaByte: return QVariant(uint(rd<uint8_t>(p)));
    case idaWord16: return QVariant(uint(rd<uint16_t>(p)));
    case idaInt8: return QVariant(int(rd<int8_t>(p)));
    case idaInt16: return QVariant(int(rd<int16_t>(p)));
    case idaInt32: return QVariant(rd<int32_t>(p));
    case idaInt64: return QVariant(qlonglong(rd<int64_t>(p)));
    case idaSingle: return QVariant(double(rd<float>(p)));
    case idaDouble: return QVariant(rd<double>(p));
    case idaExtended: return QVariant(ExtendedToDouble(static_cast<const uint8_t*>(p)));
    case idaDate: return QVariant(std::clamp(rd<double>(p), -657434.0, 2958465.99999));
    case idaTime: case idaDateTime: return QVariant(rd<double>(p));
    case idaByteArray:
        return QVariant(QByteArray(static_cast<const char*>(p), Field.DataSize));
    case idaBlob: case idaPicture: {
        IStreamPtr s = IdaRefs::Stream(readHandle(p));
        // No stream gives an invalid variant, whereas an empty text below gives a valid variant
        // holding a null QString.
        return s ? QVariant::fromValue(s) : QVariant();
    }
    case idaUniChar: case idaAnsiChar: {
        const char16_t c = rd<char16_t>(p);
        return QVariant(c ? QString(QChar(c)) : QString());
    }
    case idaUniString: case idaUniText: case idaAnsiString: case idaAnsiText:
        return QVariant(IdaRefs::String(readHandle(p)));
    default: return QVariant();
    }
}

// idaWord32, idaAutoInc and idaInt64 are refused because their values may not fit an int.
bool GetIdaFieldInt(const TidaField& Field, const void* p, int& Out)
{
    switch (Field.DataType) {
    case idaBoolean: Out = rd<uint8_t>(p) != 0 ? 1 : 0; return true;
    case idaByte: Out = rd<uint8_t>(p); return true;
    case idaWord16: Out = rd<uint16_t>(p); return true;
    case idaInt8: Out = rd<int8_t>(p); return true;
    case idaInt16: Out = rd<int16_t>(p); return true;
    case idaInt32: Out = rd<int32_t>(p); return true;
    default: return false;
    }
}

// idaDate is refused because GetIdaFieldValue clamps it, and idaExtended because its ten bytes
// need converting; both remain readable as variants.
bool GetIdaFieldFloat(const TidaField& Field, const void* p, double& Out)
{
    switch (Field.DataType) {
    case idaSingle: Out = double(rd<float>(p)); return true;
    case idaDouble: case idaTime: case idaDateTime: Out = rd<double>(p); return true;
    default: return false;
    }
}

double IdaVariantToDateTime(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = V.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        const double days = double(QDate(1899, 12, 30).daysTo(d));
        const double frac = t.msecsSinceStartOfDay() / 86400000.0;
        // Day 0 is 30 December 1899, and before it the time of day counts away from zero: 29
        // December 1899 at 06:00 is -1.25, not -0.75. CompareIdaFieldValues relies on this when it
        // takes the time out of a negative value.
        return days >= 0 ? days + frac : days - frac;
    }
    case QMetaType::QDate: return double(QDate(1899, 12, 30).daysTo(V.toDate()));
    case QMetaType::QTime: return V.toTime().msecsSinceStartOfDay() / 86400000.0;
    default: {
        // Numbers pass through as day counts, and so does text that reads as a number; anything
        // else raises.
        bool ok = false;
        const double d = V.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("Could not convert variant to a date"));
        return d;
    }
    }
}

namespace {
int64_t toInt64(const QVariant& v)
{
    // The integers a record is mostly written with are taken as they are,
    // without the general conversion.
    switch (v.typeId()) {
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::UInt: return *static_cast<const uint*>(v.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData());
    case QMetaType::ULongLong: return qlonglong(*static_cast<const qulonglong*>(v.constData()));
    default: break;
    }
    bool ok = false;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        return int64_t(std::nearbyint(d));
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    const qlonglong r = v.toLongLong(&ok);
    // Text such as "2.5" fails as an integer and gets a second try as a double, so it is rounded
    // like a real double, here to 2.
    if (!ok) {
        const double d = v.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (Integer)")
                                    .arg(QString::fromLatin1(v.typeName())));
        return int64_t(std::nearbyint(d));
    }
    return r;
}
double toDouble(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (Double)")
                                .arg(QString::fromLatin1(v.typeName())));
    return d;
}
} // namespace

void NullIdaDynField(const TidaField& Field, void* p)
{
    // Plain fields are left as they are, so this suits a record whose references must go while its
    // other bytes no longer matter or are still wanted.
    if (Field.Mode == fmCalculated || !IdaIsRefType(Field.DataType))
        return;
    IdaRefs::Release(readHandle(p));
    writeHandle(p, 0);
}

void NullIdaField(const TidaField& Field, void* p)
{
    // A calculated field owns no bytes. Its place is that of the next field, which would be
    // cleared in its stead.
    if (Field.Mode == fmCalculated)
        return;
    // The release must come before the bytes are zeroed, or the handle would be lost and its
    // reference would stay alive in the pool. Clearing a field twice is harmless, as handle 0 is
    // ignored.
    if (IdaIsRefType(Field.DataType))
        IdaRefs::Release(readHandle(p));
    std::memset(p, 0, IdaFieldSize(Field));
}

void SetIdaFieldValue(const TidaField& Field, void* p, const QVariant& Value)
{
    if (VarIsNull(Value)) {
        NullIdaField(Field, p);
        return;
    }
    switch (Field.DataType) {
    case idaAutoInc: wr<uint32_t>(p, 0); break; // the engine numbers it
    case idaBoolean:
        // Text goes through toBool, so "true" is accepted, where the integer conversion would
        // raise. Other values are rounded first, so 0.4 stores false.
        wr<uint8_t>(p, Value.typeId() == QMetaType::QString ? uint8_t(Value.toBool())
                                                             : uint8_t(toInt64(Value) != 0));
        break;
    // Signed and unsigned fields of one width share a case because the stored bits are the same.
    // Only the low bits are kept: 300 in a byte field becomes 44.
    case idaByte: case idaInt8: wr<uint8_t>(p, uint8_t(toInt64(Value))); break;
    case idaWord16: case idaInt16: wr<uint16_t>(p, uint16_t(toInt64(Value))); break;
    case idaWord32: case idaInt32: wr<uint32_t>(p, uint32_t(toInt64(Value))); break;
    case idaInt64: wr<int64_t>(p, toInt64(Value)); break;
    case idaSingle: wr<float>(p, float(toDouble(Value))); break;
    case idaDouble: wr<double>(p, toDouble(Value)); break;
    case idaExtended: DoubleToExtended(toDouble(Value), static_cast<uint8_t*>(p)); break;
    case idaDate: case idaTime: case idaDateTime: wr<double>(p, IdaVariantToDateTime(Value)); break;
    case idaByteArray: {
        const QByteArray b = Value.toByteArray();
        // Zeroing first pads a short value: two bytes in a field of four are followed by two
        // zeros. A longer value is cut at DataSize.
        std::memset(p, 0, Field.DataSize);
        std::memcpy(p, b.constData(), std::min<qsizetype>(b.size(), Field.DataSize));
        break;
    }
    case idaBlob: case idaPicture: {
        // Checked before the old handle is released, so a value of the wrong type raises and
        // leaves the field as it was.
        if (!Value.canConvert<IStreamPtr>() || Value.typeId() != QMetaType::fromType<IStreamPtr>().id())
            throw Exception(QStringLiteral("TidaTable.SetValue: value is not IStream for idaBlob"));
        const IStreamPtr s = Value.value<IStreamPtr>();
        IdaRefs::Release(readHandle(p));
        writeHandle(p, IdaRefs::NewStream(s));
        break;
    }
    case idaUniChar: case idaAnsiChar: {
        const QString s = Value.toString();
        wr<char16_t>(p, s.isEmpty() ? char16_t(0) : s.at(0).unicode());
        break;
    }
    case idaUniString: case idaAnsiString: {
        const QString s = Value.toString();
        IdaRefs::Release(readHandle(p));
        // DataSize limits the length in UTF-16 units: with a limit of 3, "abcd" is stored as
        // "abc". The long text types below have no limit.
        writeHandle(p, IdaRefs::NewString(s.size() > Field.DataSize ? s.left(Field.DataSize) : s));
        break;
    }
    case idaUniText: case idaAnsiText: {
        IdaRefs::Release(readHandle(p));
        writeHandle(p, IdaRefs::NewString(Value.toString()));
        break;
    }
    default: break;
    }
}

int CompareIdaFieldValues(const TidaField& Field, const void* a, const void* b, bool CaseSensitive)
{
    // Treated as equal, because the bytes at this place belong to the next field.
    if (Field.Mode == fmCalculated)
        return 0;
    switch (Field.DataType) {
    case idaAutoInc: case idaWord32: return cmp(rd<uint32_t>(a), rd<uint32_t>(b));
    case idaBoolean: case idaByte: return cmp(rd<uint8_t>(a), rd<uint8_t>(b));
    case idaWord16: return cmp(rd<uint16_t>(a), rd<uint16_t>(b));
    case idaInt8: return cmp(rd<int8_t>(a), rd<int8_t>(b));
    case idaInt16: return cmp(rd<int16_t>(a), rd<int16_t>(b));
    case idaInt32: return cmp(rd<int32_t>(a), rd<int32_t>(b));
    case idaInt64: return cmp(rd<int64_t>(a), rd<int64_t>(b));
    case idaSingle: return cmpTol(rd<float>(a), rd<float>(b), 1e-6);
    case idaDouble: return cmpTol(rd<double>(a), rd<double>(b), 1e-6);
    case idaExtended:
        return cmpTol(ExtendedToDouble(static_cast<const uint8_t*>(a)),
                      ExtendedToDouble(static_cast<const uint8_t*>(b)), 1e-6);
    case idaDate:
        // Only the whole day counts, so two dates that differ just in their time of day are equal.
        return cmpTol(std::trunc(rd<double>(a)), std::trunc(rd<double>(b)), 1.0 / 86400);
    case idaTime: {
        const double x = rd<double>(a), y = rd<double>(b);
        // The distance from the whole day is the time of day on both sides of day 0: -1.25 and
        // 3.25 both give 0.25, that is 06:00. Less than a second apart counts as equal.
        return cmpTol(std::fabs(x - std::trunc(x)), std::fabs(y - std::trunc(y)), 1.0 / 86400);
    }
    case idaDateTime: return cmpTol(rd<double>(a), rd<double>(b), 1.0 / 86400);
    case idaByteArray: {
        // memcmp promises only the sign of its result, so it is brought to -1, 0 or 1. Bytes
        // compare as unsigned values, over the full width with its zero padding.
        const int c = std::memcmp(a, b, Field.DataSize);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case idaBlob: case idaPicture:
        return IdaCompareStreams(IdaRefs::Stream(readHandle(a)), IdaRefs::Stream(readHandle(b)));
    case idaUniChar: case idaAnsiChar: {
        QString x(QChar(rd<char16_t>(a))), y(QChar(rd<char16_t>(b)));
        const int c = QString::compare(x, y, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case idaUniString: case idaUniText: case idaAnsiString: case idaAnsiText:
        return CzechCompare(IdaRefs::String(readHandle(a)), IdaRefs::String(readHandle(b)),
                            CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    default: return 0;
    }
}

// The first field that differs decides, so the order of Fields is the sort order. Both records
// must have exactly this layout, as the offsets are summed from the same list; an empty list gives
// 0.
int CompareIdaRecords(const TidaFields& Fields, const void* Rec1, const void* Rec2, bool CaseSensitive)
{
    int offset = 0;
    for (const TidaField& f : Fields) {
        const int c = CompareIdaFieldValues(f, static_cast<const char*>(Rec1) + offset,
                                            static_cast<const char*>(Rec2) + offset, CaseSensitive);
        if (c != 0)
            return c;
        offset += IdaFieldSize(f);
    }
    return 0;
}

// ---- stored rows -------------------------------------------------------------
bool IdaStoredFieldReadable(const TidaFieldInfo& Field)
{
    // The types refused below are extended floats, byte arrays, streams and the long texts; for
    // them IdaStoredFieldValue gives an invalid variant.
    if (Field.Ignore || Field.PhyIndex < 0)
        return false;
    switch (Field.Def.DataType) {
    case idaAutoInc: case idaBoolean: case idaByte: case idaWord16: case idaWord32: case idaInt8: case idaInt16:
    case idaInt32: case idaInt64: case idaSingle: case idaDouble: case idaDate: case idaTime: case idaDateTime:
    case idaUniChar: case idaAnsiChar: case idaUniString: case idaAnsiString:
        return true;
    default:
        return false;
    }
}

QVariant IdaStoredFieldValue(const TidaFieldInfo& Field, const IidaStoredRow& Row)
{
    // The invalid variant means that the value cannot be had from this row, for example when the
    // row has fewer columns than the field's index. An empty text gives a valid variant instead,
    // so the two can be told apart.
    if (!IdaStoredFieldReadable(Field) || Field.PhyIndex >= Row.FieldCount())
        return QVariant();
    const int i = Field.PhyIndex;
    // Each as the record read of the row stores it, then as GetIdaFieldValue
    // reads it back.
    switch (Field.Def.DataType) {
    case idaAutoInc: case idaInt32: return QVariant(int32_t(Row.Int(i)));
    case idaWord32: return QVariant(uint32_t(Row.Int(i)));
    case idaBoolean: return QVariant(Row.Int(i) != 0);
    // The casts narrow the 64-bit value as the record's field width would, so a stored 300 reads
    // as 44 here too.
    case idaByte: return QVariant(uint(uint8_t(Row.Int(i))));
    case idaWord16: return QVariant(uint(uint16_t(Row.Int(i))));
    case idaInt8: return QVariant(int(int8_t(Row.Int(i))));
    case idaInt16: return QVariant(int(int16_t(Row.Int(i))));
    case idaInt64: return QVariant(qlonglong(Row.Int(i)));
    case idaSingle: return QVariant(double(float(Row.Float(i))));
    case idaDouble: return QVariant(Row.Float(i));
    case idaDate:
        // A null date reads as day 0, the value that zeroed record bytes give, and not as a null
        // variant.
        return QVariant(std::clamp(Row.IsNull(i) ? 0.0 : double(Row.Int(i)), -657434.0, 2958465.99999));
    case idaTime:
        // Snaps to whole milliseconds of the day: 0.5000000001 is 43200000.00864 ms, which rounds
        // to 43200000 and gives 0.5.
        return QVariant(Row.IsNull(i) ? 0.0 : std::round(Row.Float(i) * 86400000.0) / 86400000.0);
    case idaDateTime: return QVariant(Row.IsNull(i) ? 0.0 : Row.Float(i));
    case idaUniChar: case idaAnsiChar: {
        QString s;
        if (Row.IsText(i)) {
            int size = 0;
            const char* p = Row.Bytes(i, size);
            s = QString::fromUtf8(p, size);
        }
        // Keeps the first UTF-16 unit. A leading zero character counts as empty, because 0 is how
        // a record marks an empty character field.
        return QVariant(s.isEmpty() || s.at(0).unicode() == 0 ? QString() : QString(s.at(0)));
    }
    case idaUniString: case idaAnsiString: {
        if (!Row.IsText(i))
            return QVariant(QString());
        int size = 0;
        const char* p = Row.Bytes(i, size);
        QString s = QString::fromUtf8(p, size);
        // Cuts after decoding, so the limit counts UTF-16 units and not stored bytes: a two-byte
        // UTF-8 letter uses up one. A DataSize of 0 sets no limit here.
        if (Field.Def.DataSize > 0 && s.size() > Field.Def.DataSize)
            s.truncate(Field.Def.DataSize);
        // The empty text is no reference: it reads back as the null text.
        return QVariant(s.isEmpty() ? QString() : s);
    }
    default: return QVariant();
    }
}

bool IdaStoredFieldInt(const TidaFieldInfo& Field, const IidaStoredRow& Row, int& Out)
{
    // Tests the field and the row before anything is read, so Out keeps its old value on every
    // false return.
    if (Field.Ignore || Field.PhyIndex < 0 || Field.PhyIndex >= Row.FieldCount())
        return false;
    const int i = Field.PhyIndex;
    switch (Field.Def.DataType) {
    case idaBoolean: Out = Row.Int(i) != 0 ? 1 : 0; return true;
    // Goes through the field's own width before widening to int, so the sign comes out right: a
    // stored 255 is 255 for idaByte and -1 for idaInt8.
    case idaByte: Out = uint8_t(Row.Int(i)); return true;
    case idaWord16: Out = uint16_t(Row.Int(i)); return true;
    case idaInt8: Out = int8_t(Row.Int(i)); return true;
    case idaInt16: Out = int16_t(Row.Int(i)); return true;
    case idaInt32: Out = int32_t(Row.Int(i)); return true;
    default: return false;
    }
}

bool IdaStoredFieldFloat(const TidaFieldInfo& Field, const IidaStoredRow& Row, double& Out)
{
    if (Field.Ignore || Field.PhyIndex < 0 || Field.PhyIndex >= Row.FieldCount())
        return false;
    const int i = Field.PhyIndex;
    switch (Field.Def.DataType) {
    case idaSingle: Out = double(float(Row.Float(i))); return true;
    case idaDouble: Out = Row.Float(i); return true;
    // Must round exactly as IdaStoredFieldValue does, or the same time would differ depending on
    // which of the two functions read it.
    case idaTime: Out = Row.IsNull(i) ? 0.0 : std::round(Row.Float(i) * 86400000.0) / 86400000.0; return true;
    case idaDateTime: Out = Row.IsNull(i) ? 0.0 : Row.Float(i); return true;
    default: return false;
    }
}
