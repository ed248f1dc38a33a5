// Dyn data of 100 000 graphic objects with a style, two labels and two items
// of application data: written with SaveToDataDyn and read with
// LoadFromDataDyn, against the same bytes written and read with QDataStream
// on a preallocated QByteArray in the same run. The counter "ratio" is our
// time over the baseline's.
#include "BenchSize.h"
#include "tests/kernel/objects/TestObjects.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

// Times saving and loading of the same objects in two benchmarks. MakePlain turns the objects into
// TPlain records, and BaselineWrite puts those out in the byte layout that SaveToDataDyn produces,
// which the save benchmark checks byte by byte; the load benchmark gives the saved bytes to
// BaselineRead and to LoadFromDataDyn. A change of the saved layout therefore has to be followed
// in TPlain, MakePlain, BaselineWrite and BaselineRead. Each iteration reports only the time of
// the objects' side; the baseline shows up in the counters.
const int Count = BenchSize(100000, 100);

using Clock = std::chrono::steady_clock;

std::vector<std::shared_ptr<TTestPoint>> MakeObjects()
{
    std::vector<std::shared_ptr<TTestPoint>> objs;
    objs.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        auto o = NewMapObject<TTestPoint>();
        o->SetStyle(2, QStringLiteral("Silnice"));
        o->SetLabelText(0, QStringLiteral("Praha %1").arg(i));
        o->SetLabelMove(0, TMapCoordF(-12.5, 3.25));
        o->SetLabelText(3, QStringLiteral("Úsek"));
        o->SetLabelRotation(3, 0.5f);
        o->SetAppData(QStringLiteral("Nehoda"), QString::number(i));
        o->SetAppData(QStringLiteral("Stav"), QStringLiteral("ověřeno"));
        // Runs from 1 to Count, so the last object carries Count, which the load benchmark checks.
        o->SetGid(i + 1);
        objs.push_back(o);
    }
    return objs;
}

// The fields of one object as the baseline keeps them.
struct TPlain
{
    int32_t StyleTheme = 0;
    QString Style;
    struct Label
    {
        int32_t Theme = 0;
        QString Text;
        uint32_t MoveY = 0, MoveX = 0;
        float Rotation = 0;
        uint8_t Show = 0;
    } Labels[2];
    QString AppData;
    int64_t Gid = 0;
};

std::vector<TPlain> MakePlain(const std::vector<std::shared_ptr<TTestPoint>>& objs)
{
    std::vector<TPlain> plain(objs.size());
    for (size_t i = 0; i < objs.size(); ++i) {
        TPlain& p = plain[i];
        p.StyleTheme = 2;
        p.Style = objs[i]->GetStyle(2);
        const TGrfLabels labels = objs[i]->GetLabels();
        for (int k = 0; k < 2; ++k) {
            p.Labels[k].Theme = labels[k].Theme;
            p.Labels[k].Text = labels[k].Text;
            // Fixed point in thousandths, shifted by a million so that negative moves fit an
            // unsigned field: -12.5 gives 999987500 and 3.25 gives 1000003250, both below the
            // 32-bit limit of 4294967295.
            p.Labels[k].MoveY = uint32_t((labels[k].Move.Y + 1000000.0) * 1000);
            p.Labels[k].MoveX = uint32_t((labels[k].Move.X + 1000000.0) * 1000);
            p.Labels[k].Rotation = labels[k].Rotation;
            p.Labels[k].Show = 1;
        }
        // All entries go into one string, each closed by CR LF, the last one too.
        for (int k = 0; k < objs[i]->GetAppDataCount(); ++k)
            p.AppData += objs[i]->GetAppDataFromIndex(k) + QStringLiteral("\r\n");
        p.Gid = objs[i]->GetGid();
    }
    return plain;
}

// The length is counted in UTF-16 units, then two raw bytes follow for each: Silnice takes 4 + 14
// = 18 bytes. The stream's own operator for QString is not used, because it stores the length in
// bytes.
void WriteText(QDataStream& ds, const QString& s)
{
    ds << qint32(s.size());
    ds.writeRawData(reinterpret_cast<const char*>(s.utf16()), int(s.size() * 2));
}

QString ReadText(QDataStream& ds)
{
    qint32 n = 0;
    ds >> n;
    QString s(n, Qt::Uninitialized);
    ds.readRawData(reinterpret_cast<char*>(s.data()), n * 2);
    return s;
}

void BaselineWrite(const std::vector<TPlain>& plain, QByteArray& buf)
{
    QDataStream ds(&buf, QIODevice::WriteOnly);
    ds.setByteOrder(QDataStream::LittleEndian);
    // Without this QDataStream would write the float Rotation as an 8-byte double and the layout
    // would no longer match.
    ds.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const TPlain& p : plain) {
        ds << quint8(239) << quint8(1) << qint32(1) << p.StyleTheme;
        WriteText(ds, p.Style);
        ds << quint8(244) << quint8(4) << qint32(2);
        for (const auto& l : p.Labels) {
            ds << l.Theme;
            WriteText(ds, l.Text);
            ds << l.MoveY << l.MoveX << l.Rotation << l.Show;
        }
        ds << quint8(245) << quint8(1);
        WriteText(ds, p.AppData);
        ds << quint8(247) << quint8(0) << qint64(p.Gid) << quint8(254);
    }
}

void BaselineRead(const QByteArray& buf, std::vector<TPlain>& plain)
{
    QDataStream ds(buf);
    ds.setByteOrder(QDataStream::LittleEndian);
    ds.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // Tag, version and count are read only to move on to the next field; the loop relies on plain
    // having one element for each stored object.
    quint8 tag, version;
    qint32 count;
    for (TPlain& p : plain) {
        ds >> tag >> version >> count >> p.StyleTheme;
        p.Style = ReadText(ds);
        ds >> tag >> version >> count;
        for (auto& l : p.Labels) {
            ds >> l.Theme;
            l.Text = ReadText(ds);
            ds >> l.MoveY >> l.MoveX >> l.Rotation >> l.Show;
        }
        ds >> tag >> version;
        p.AppData = ReadText(ds);
        // A local, because >> needs a reference to qint64 itself, and int64_t is a different type
        // on platforms where it is long.
        qint64 gid;
        ds >> tag >> version >> gid >> tag;
        p.Gid = gid;
    }
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_SaveToDataDynVsQDataStream(benchmark::State& st)
{
    const auto objs = MakeObjects();
    const auto plain = MakePlain(objs);
    // Both sides write into memory that is already there.
    auto probe = std::make_shared<TMemoryIStream>();
    for (const auto& o : objs)
        o->SaveToDataDyn(*probe);
    const qsizetype size = probe->Data().size();
    double ours = 0, base = 0;
    for (auto _ : st) {
        QByteArray buf;
        buf.reserve(size);
        auto t0 = Clock::now();
        BaselineWrite(plain, buf);
        auto t1 = Clock::now();
        // Made between the two timed spans, so that allocating and zeroing the memory is charged
        // to neither.
        TMemoryIStream stream{QByteArray(size, '\0')};
        auto t2 = Clock::now();
        for (const auto& o : objs)
            o->SaveToDataDyn(stream);
        auto t3 = Clock::now();
        if (buf != stream.Data())
            st.SkipWithError("the baseline wrote other bytes");
        base += Seconds(t0, t1);
        ours += Seconds(t2, t3);
        st.SetIterationTime(Seconds(t2, t3));
    }
    st.counters["ratio"] = ours / base;
    st.counters["baseline_ms"] = base * 1000 / double(st.iterations());
}
BENCHMARK(BM_SaveToDataDynVsQDataStream)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadFromDataDynVsQDataStream(benchmark::State& st)
{
    const auto objs = MakeObjects();
    std::vector<TPlain> plain(objs.size());
    auto stream = std::make_shared<TMemoryIStream>();
    for (const auto& o : objs)
        o->SaveToDataDyn(*stream);
    const QByteArray bytes = stream->Data();
    // Made once and loaded again in each iteration, so creating objects stays outside the timing.
    std::vector<std::shared_ptr<TTestPoint>> targets;
    targets.reserve(Count);
    for (int i = 0; i < Count; ++i)
        targets.push_back(NewMapObject<TTestPoint>());
    double ours = 0, base = 0;
    for (auto _ : st) {
        auto t0 = Clock::now();
        BaselineRead(bytes, plain);
        auto t1 = Clock::now();
        // The stream stands at its end after the saves and after each iteration, so it has to go
        // back to the start.
        stream->Seek(0, IStream::STREAM_SEEK_SET);
        for (const auto& o : targets)
            o->LoadFromDataDyn(*stream);
        auto t2 = Clock::now();
        // The last object gets the right Gid only if the reads before it used up exactly their own
        // bytes, so this also catches a reader that lost its place.
        if (targets.back()->GetGid() != Count || plain.back().Gid != Count)
            st.SkipWithError("read the wrong values");
        base += Seconds(t0, t1);
        ours += Seconds(t1, t2);
        st.SetIterationTime(Seconds(t1, t2));
    }
    st.counters["ratio"] = ours / base;
    st.counters["baseline_ms"] = base * 1000 / double(st.iterations());
}
BENCHMARK(BM_LoadFromDataDynVsQDataStream)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
