// The data block of a pile file: the elements of one tile and level, grouped
// into parts by kind and object level behind a part table. Coding sorts the
// elements, drops duplicate lines and joins the pieces of one object's line
// that tiling or the source cut apart; decoding checks every count and
// offset against the block before it trusts it.
#include "kernel/grffiles/PileFile.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/HeapSort.h"
#include "kernel/base/Log.h"
#include "kernel/base/Polyline.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/GrfRoutines.h"

#include <algorithm>
#include <cstring>

namespace {

// Version, part count.
constexpr int BlockHeadSize = 4;
// Kind, level, offset, count.
constexpr int HeadPartSize = 11;

int Sign(int64_t A, int64_t B)
{
    return A < B ? -1 : (A > B ? 1 : 0);
}

int CompareBytes(QByteArrayView A, QByteArrayView B)
{
    const int c = std::memcmp(A.constData(), B.constData(), size_t(std::min(A.size(), B.size())));
    return c != 0 ? (c < 0 ? -1 : 1) : Sign(A.size(), B.size());
}

// Thousandths compare exactly: equal within 0.0001 m is equal as stored.
int ComparePointsI(const TDynCoordIArray& A, const TDynCoordIArray& B)
{
    if (int c = Sign(A.size(), B.size()))
        return c;
    for (qsizetype i = 0; i < A.size(); ++i) {
        if (int c = Sign(A[i].Y, B[i].Y))
            return c;
        if (int c = Sign(A[i].X, B[i].X))
            return c;
    }
    return 0;
}

QByteArray TextFixedBytes(const IPileText& Text)
{
    const TPileTextDescription d = Text.GetDescription();
    TMemoryIStream s;
    TPileWriter w(s);
    w.CoordI(d.Origin);
    w.U16(d.Rotation);
    return s.Data();
}

// The geometry order of two elements of one kind.
int CompareGeometry(const IPileElement& A, const IPileElement& B)
{
    switch (A.GetKind() & 127) {
    case pkArea: {
        const auto* a = dynamic_cast<const TPileArea*>(&A);
        const auto* b = dynamic_cast<const TPileArea*>(&B);
        if (!a || !b)
            return 0;
        if (int c = Sign(a->Rings().size(), b->Rings().size()))
            return c;
        for (qsizetype i = 0; i < a->Rings().size(); ++i)
            if (int c = ComparePointsI(a->Rings()[i], b->Rings()[i]))
                return c;
        return 0;
    }
    case pkLine: {
        const auto* a = dynamic_cast<const TPileLine*>(&A);
        const auto* b = dynamic_cast<const TPileLine*>(&B);
        return a && b ? ComparePointsI(a->Points(), b->Points()) : 0;
    }
    case pkArc: {
        const auto* a = dynamic_cast<const IPileArc*>(&A);
        const auto* b = dynamic_cast<const IPileArc*>(&B);
        return a && b ? CompareBytes(PileRecordBytes(a->GetDescription()), PileRecordBytes(b->GetDescription())) : 0;
    }
    case pkText: {
        const auto* a = dynamic_cast<const IPileText*>(&A);
        const auto* b = dynamic_cast<const IPileText*>(&B);
        return a && b ? CompareBytes(TextFixedBytes(*a), TextFixedBytes(*b)) : 0;
    }
    default:
        return 0;
    }
}

const TPileLine* AsLine(const IPileElement& E)
{
    return (E.GetKind() & 127) == pkLine ? dynamic_cast<const TPileLine*>(&E) : nullptr;
}

// A stream into a few bytes of its own: what is coded only to be compared
// needs no heap.
class TFixedStream final : public IStream
{
public:
    std::array<char, 16> Bytes{};
    int64_t Size = 0;
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* Buffer, int64_t Count) override
    {
        const int64_t n = std::clamp<int64_t>(Count, 0, int64_t(Bytes.size()) - Size);
        std::memcpy(Bytes.data() + Size, Buffer, size_t(n));
        Size += n;
        return n;
    }
    int64_t Seek(int64_t, TStreamSeek) override { return Size; }
    void SetSize(int64_t) override {}
};
static_assert(TPileDrawDisplay::Size <= 16);

// The ends that a join pass compares: the first or last point of the
// earlier element against the first or last of the later one.
struct TJoinPass
{
    bool EarlierLast;
    bool LaterLast;
};
constexpr TJoinPass JoinPasses[4] = {{false, false}, {false, true}, {true, false}, {true, true}};

// What the sorts of a block compare, found once per element rather than
// once per comparison: the kind, the identifier and, of a line, the line
// and its display as stored.
struct TPackKey
{
    int Kind = 0;
    TGrfIdt Idt;
    const TPileLine* Line = nullptr;
    // The display as stored, coded into the key itself: a block sorts
    // thousands of lines.
    std::array<char, 16> Display{};
    int DisplaySize = 0;
    // The element's stored form as handed in; empty when not known or once
    // a join made the element anew.
    QByteArrayView Form;
};

TPackKey MakePackKey(const IPileElement& E)
{
    TPackKey k;
    k.Kind = E.GetKind() & 127;
    k.Idt = E.GetIdt();
    k.Line = AsLine(E);
    if (k.Line) {
        TFixedStream display;
        TPileWriter w(display);
        k.Line->GetDisplay().Write(w);
        k.Display = display.Bytes;
        k.DisplaySize = int(display.Size);
    }
    return k;
}

int CompareKindIdtKeys(const TPackKey& A, const TPackKey& B)
{
    if (int c = Sign(A.Kind, B.Kind))
        return c;
    return CompareGrfIdt(A.Idt, B.Idt);
}

// As CompareFull.
int CompareFullKeys(const TPackKey& A, const TPackKey& B, const IPileElement& EA, const IPileElement& EB)
{
    if (int c = CompareKindIdtKeys(A, B))
        return c;
    if (A.Line && B.Line)
        return ComparePointsI(A.Line->Points(), B.Line->Points());
    return CompareGeometry(EA, EB);
}

// As CompareJoin.
int CompareJoinKeys(const TPackKey& A, const TPackKey& B, const TJoinPass& Pass)
{
    if (int c = CompareKindIdtKeys(A, B))
        return c;
    if (!A.Line || !B.Line)
        return 0;
    if (int c = CompareBytes(QByteArrayView(A.Display.data(), A.DisplaySize),
                             QByteArrayView(B.Display.data(), B.DisplaySize)))
        return c;
    const TDynCoordIArray &a = A.Line->Points(), &b = B.Line->Points();
    if (a.isEmpty() || b.isEmpty())
        return Sign(a.size(), b.size());
    const TMapCoordI pa = Pass.EarlierLast ? a.last() : a.first();
    const TMapCoordI pb = Pass.LaterLast ? b.last() : b.first();
    if (int c = Sign(pa.Y, pb.Y))
        return c;
    return Sign(pa.X, pb.X);
}

// The elements with their keys, sorted and merged together.
struct TPackList
{
    TPileElements& Elements;
    std::vector<TPackKey> Keys;

    template <class Compare>
    void Sort(const Compare& Cmp)
    {
        if (Elements.size() < 2)
            return;
        HeapSortWith(
            int(Elements.size()),
            [&](int i, int j) {
                Elements.swapItemsAt(i, j);
                std::swap(Keys[size_t(i)], Keys[size_t(j)]);
            },
            [&](int i, int j) { return TValueRelationship(Cmp(size_t(i), size_t(j))); });
    }

    // Walks from the second-last element down: where Merge takes the later
    // element into the earlier one (which it may replace), the later one
    // goes and Count drops. The rest close up in place, in their order; a
    // pass that merges nothing (most) moves nothing.
    template <class Merge>
    void MergeDownwards(int64_t& Count, const Merge& M)
    {
        if (Elements.size() < 2)
            return;
        std::vector<bool> dropped;
        size_t later = size_t(Elements.size() - 1);
        for (qsizetype i = Elements.size() - 2; i >= 0; --i) {
            if (M(size_t(i), later)) {
                --Count;
                if (dropped.empty())
                    dropped.resize(size_t(Elements.size()), false);
                dropped[later] = true;
            }
            later = size_t(i);
        }
        if (dropped.empty())
            return;
        size_t kept = 0;
        for (size_t k = 0; k < dropped.size(); ++k) {
            if (dropped[k])
                continue;
            if (kept != k) {
                Elements[qsizetype(kept)] = std::move(Elements[qsizetype(k)]);
                Keys[kept] = std::move(Keys[k]);
            }
            ++kept;
        }
        Elements.resize(qsizetype(kept));
        Keys.resize(kept);
    }
};

[[noreturn]] void BadBlock(const QString& Why)
{
    throw Exception(QStringLiteral("Poškozený blok dat: ") + Why);
}

bool KindHasClass(uint8_t Kind)
{
    switch (Kind & 127) {
    case pkArea:
    case pkLine:
    case pkArc:
    case pkCircle:
    case pkText:
    case pkPoint:
        return true;
    default:
        return false;
    }
}

} // namespace

TPileKindArray MakePileKindArray(std::initializer_list<uint8_t> Kinds)
{
    return TPileKindArray(Kinds);
}

QByteArray TPileFile::PackBlock(TPileElements& Elements, int64_t& Count, const std::vector<QByteArrayView>* Forms)
{
    if (Forms && Forms->size() != size_t(Elements.size()))
        Forms = nullptr;
    TPackList list{Elements, {}};
    // A tile of one element (most tiles of a sparse drawing) has nothing to
    // sort, drop or join.
    if (Elements.size() > 1) {
        list.Keys.reserve(size_t(Elements.size()));
        for (qsizetype i = 0; i < Elements.size(); ++i) {
            list.Keys.push_back(MakePackKey(*Elements[i]));
            if (Forms)
                list.Keys.back().Form = (*Forms)[size_t(i)];
        }
    }
    list.Sort([&](size_t i, size_t j) {
        return CompareFullKeys(list.Keys[i], list.Keys[j], *Elements[qsizetype(i)], *Elements[qsizetype(j)]);
    });
    // Duplicate lines: whatever their display, one is enough.
    list.MergeDownwards(Count, [&](size_t Earlier, size_t Later) {
        return list.Keys[Earlier].Line &&
               CompareFullKeys(list.Keys[Earlier], list.Keys[Later], *Elements[qsizetype(Earlier)],
                               *Elements[qsizetype(Later)]) == 0;
    });
    for (int pass = 0; pass < 4; ++pass) {
        const TJoinPass& p = JoinPasses[pass];
        list.Sort([&](size_t i, size_t j) { return CompareJoinKeys(list.Keys[i], list.Keys[j], p); });
        list.MergeDownwards(Count, [&](size_t Earlier, size_t Later) {
            const TPileLine* a = list.Keys[Earlier].Line;
            const TPileLine* b = list.Keys[Later].Line;
            if (!a || !b || a->Points().isEmpty() || b->Points().isEmpty() ||
                CompareJoinKeys(list.Keys[Earlier], list.Keys[Later], p) != 0)
                return false;
            const TDynCoordFArray first = p.EarlierLast ? a->GetDescription() : ReverseCoords(a->GetDescription());
            const TDynCoordFArray second = p.LaterLast ? ReverseCoords(b->GetDescription()) : b->GetDescription();
            // The joined line is a new element: the ones handed in stay as
            // they were, for a caller that has to pack them again.
            IPileElementPtr joined = Elements[qsizetype(Earlier)]->Duplicate();
            std::dynamic_pointer_cast<IPileLine>(joined)->SetDescription(JoinCoords(first, second));
            Elements[qsizetype(Earlier)] = joined;
            list.Keys[Earlier].Line = AsLine(*joined);
            list.Keys[Earlier].Form = QByteArrayView();
            return true;
        });
    }
    if (Elements.size() == 1) {
        const QByteArrayView form = !list.Keys.empty() ? list.Keys.front().Form
                                    : Forms          ? Forms->front()
                                                     : QByteArrayView();
        if (!form.isEmpty())
            return OneElementBlock(Elements.first()->GetKind(), Elements.first()->GetLevel(), form.toByteArray(), 0);
        TMemoryIStream one;
        Elements.first()->WriteToData(one);
        return OneElementBlock(Elements.first()->GetKind(), Elements.first()->GetLevel(), one.Data(), 0);
    }
    {
        // By kind, then level, the order among equals kept; the keys (and
        // the stored forms in them) go along.
        std::vector<size_t> order(size_t(Elements.size()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t A, size_t B) {
            const IPileElement &a = *Elements[qsizetype(A)], &b = *Elements[qsizetype(B)];
            const int ka = a.GetKind() & 127;
            const int kb = b.GetKind() & 127;
            return ka != kb ? ka < kb : a.GetLevel() < b.GetLevel();
        });
        TPileElements sorted;
        sorted.reserve(Elements.size());
        std::vector<TPackKey> keys;
        keys.reserve(list.Keys.size());
        for (size_t i : order) {
            sorted.append(std::move(Elements[qsizetype(i)]));
            if (!list.Keys.empty())
                keys.push_back(std::move(list.Keys[i]));
        }
        Elements = std::move(sorted);
        list.Keys = std::move(keys);
    }
    TPileHeadTable parts;
    {
        // Counted first: a block of many levels would grow the table again
        // and again.
        qsizetype n = 0;
        for (qsizetype i = 0; i < Elements.size(); ++i)
            if (i == 0 || (Elements[i - 1]->GetKind() & 127) != (Elements[i]->GetKind() & 127) ||
                Elements[i - 1]->GetLevel() != Elements[i]->GetLevel())
                ++n;
        parts.reserve(n);
    }
    for (const IPileElementPtr& e : Elements) {
        if (parts.isEmpty() || (parts.last().Kind & 127) != (e->GetKind() & 127) || parts.last().Level != e->GetLevel())
            parts.append(TPileHeadPart{e->GetKind(), e->GetLevel(), 0, 0});
        ++parts.last().Count;
    }
    if (parts.size() > 65535)
        throw EPileWriteError(QStringLiteral("Blok dat nemůže mít %1 částí (nejvýše 65535)").arg(parts.size()));

    TMemoryIStream s;
    TPileWriter w(s);
    w.U16(BlockVersion);
    w.U16(uint16_t(parts.size()));
    const int64_t tableAt = s.Seek(0, IStream::STREAM_SEEK_CUR);
    const int64_t dataAt = tableAt + int64_t(parts.size()) * HeadPartSize;
    // Sized at once for the stored forms known: the block is not grown
    // piece by piece. The elements coded anew extend it as they come, so
    // that it ends where the last element ends.
    int64_t known = 0;
    for (const TPackKey& k : list.Keys)
        known += k.Form.size();
    s.SetSize(dataAt + known);
    s.Seek(dataAt, IStream::STREAM_SEEK_SET);
    qsizetype next = 0;
    for (TPileHeadPart& part : parts) {
        const int64_t at = s.Seek(0, IStream::STREAM_SEEK_CUR);
        if (at > INT32_MAX)
            throw EPileWriteError(QStringLiteral("Blok dat je větší než 2 GB"));
        part.OffSet = int32_t(at);
        for (int32_t i = 0; i < part.Count; ++i, ++next) {
            const QByteArrayView form = list.Keys.empty() ? QByteArrayView() : list.Keys[size_t(next)].Form;
            if (form.isEmpty())
                Elements[next]->WriteToData(s);
            else
                s.Write(form.data(), form.size());
        }
    }
    s.Seek(tableAt, IStream::STREAM_SEEK_SET);
    for (const TPileHeadPart& part : parts) {
        w.U8(part.Kind);
        w.U16(part.Level);
        w.I32(part.OffSet);
        w.I32(part.Count);
    }
    return s.Data();
}

QByteArray TPileFile::OneElementBlock(uint8_t Kind, uint16_t Level, const QByteArray& Element, qsizetype From)
{
    constexpr int32_t at = BlockHeadSize + HeadPartSize;
    TMemoryIStream s;
    s.SetSize(at + Element.size() - From);
    s.Seek(0, IStream::STREAM_SEEK_SET);
    TPileWriter w(s);
    w.U16(BlockVersion);
    w.U16(1);
    w.U8(Kind);
    w.U16(Level);
    w.I32(at);
    w.I32(1);
    w.Bytes(Element.constData() + From, Element.size() - From);
    return s.Data();
}

TPileHeadTable TPileFile::ReadHeadTable(const QByteArray& Block, uint16_t& Version)
{
    TMemoryIStream s(Block);
    TPileReader r(s);
    if (Block.size() < BlockHeadSize)
        BadBlock(QStringLiteral("chybí hlavička"));
    Version = r.U16();
    if (Version > BlockVersion)
        throw Exception(QStringLiteral("Neznámá verze dat"));
    const int count = r.U16();
    const int64_t dataAt = BlockHeadSize + int64_t(count) * HeadPartSize;
    if (dataAt > Block.size())
        BadBlock(QStringLiteral("tabulka částí přesahuje blok"));
    TPileHeadTable parts;
    parts.reserve(count);
    for (int i = 0; i < count; ++i) {
        TPileHeadPart p;
        p.Kind = r.U8();
        p.Level = r.U16();
        p.OffSet = r.I32();
        p.Count = r.I32();
        // Every stored element takes at least its end tag.
        if (p.OffSet < dataAt || p.OffSet > Block.size() || p.Count < 0 || p.Count > Block.size() - p.OffSet)
            BadBlock(QStringLiteral("část %1 (posun %2, počet %3) přesahuje blok o %4 bajtech")
                         .arg(i)
                         .arg(p.OffSet)
                         .arg(p.Count)
                         .arg(Block.size()));
        parts.append(p);
    }
    return parts;
}

void TPileFile::ReadBlock(const QByteArray& Block, const QList<uint16_t>* Levels, const TPileKindArray& Kinds,
                          const TPileBeforeLevelProc& BeforeLevelProc, const TPileElementProc& ElementProc,
                          const TPileAfterLevelProc& AfterLevelProc, const TPilePointDefs& PointDefs,
                          bool UseProgress)
{
    uint16_t version = 0;
    const TPileHeadTable parts = ReadHeadTable(Block, version);
    const auto interrupted = [UseProgress] { return UseProgress && ProgressInterrupted(); };
    std::array<IPileElementPtr, 128> elements;
    TMemoryIStream stream(Block);

    const auto readPart = [&](const TPileHeadPart& part) {
        const uint8_t kind = part.Kind & 127;
        if (!KindHasClass(kind)) {
            WriteLogLine(mtWrn, QStringLiteral("TPileFile.ReadBlock: část druhu %1 (hladina %2, %3 elementů) "
                                               "přeskočena, druh nemá třídu elementu")
                                    .arg(part.Kind)
                                    .arg(part.Level)
                                    .arg(part.Count));
            return;
        }
        IPileElementPtr& elm = elements[kind];
        if (!elm) {
            elm = PileElementCreate(kind);
            if (!elm)
                return;
            if (auto point = std::dynamic_pointer_cast<IPilePoint>(elm))
                point->SetPointDefs(PointDefs);
        }
        stream.Seek(part.OffSet, IStream::STREAM_SEEK_SET);
        for (int32_t i = 0; i < part.Count; ++i) {
            elm->Clear();
            elm->SetLevel(part.Level);
            if (!elm->ReadFromData(stream, version))
                BadBlock(QStringLiteral("element %1 části druhu %2 hladiny %3 nelze přečíst")
                             .arg(i)
                             .arg(part.Kind)
                             .arg(part.Level));
            if (ElementProc)
                ElementProc(elm);
            if (interrupted())
                return;
        }
    };
    // Before, the part; after, whether to stop.
    const auto visit = [&](const TPileHeadPart& part) {
        bool read = true;
        if (BeforeLevelProc)
            BeforeLevelProc(part.Level, part.Kind, read);
        if (read)
            readPart(part);
        bool stop = false;
        if (AfterLevelProc)
            AfterLevelProc(part.Level, part.Kind, stop);
        return stop;
    };

    if (Levels) {
        for (uint16_t level : *Levels) {
            for (uint8_t kind : Kinds) {
                const int at = SortedIndexOf(int(parts.size()), [&](int i) {
                    const int c = Sign(parts[i].Kind & 127, kind & 127);
                    return TValueRelationship(c != 0 ? c : Sign(parts[i].Level, level));
                });
                if (at < 0)
                    continue;
                if (visit(parts[at])) {
                    if (UseProgress)
                        ProgressBreak();
                    return;
                }
                if (interrupted())
                    return;
            }
        }
        return;
    }
    for (const TPileHeadPart& part : parts) {
        if (visit(part)) {
            if (UseProgress)
                ProgressInterrupt();
            return;
        }
        if (interrupted())
            return;
    }
}
