// A shapefile opened for reading only is read through shapelib's file hooks
// in blocks: every seek and read gives the bytes of the file at that place,
// within a block, across blocks, longer than a block, from the end and
// past it, as the file read directly gives them.
#include "kernel/exchange/shp/ShpLib.h"
#include "support/TestSupport.h"

#include <QFile>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace shplibreadtest {

namespace {

using karbo::test::TempDir;
using karbo::test::WriteFileBytes;

// A seek (Whence, Offset), then a read of Count bytes; Tell is where the
// hooks then stand.
struct TStep
{
    int Whence;
    qint64 Offset;
    qint64 Count;
};

struct TReadCase
{
    const char* Name;
    std::vector<TStep> Steps;
};

void PrintTo(const TReadCase& c, std::ostream* os)
{
    *os << c.Name;
}

constexpr qint64 FileSize = 300 * 1000 + 17;

QByteArray Pattern()
{
    QByteArray b(FileSize, '\0');
    for (qint64 i = 0; i < FileSize; ++i)
        b[i] = char((i * 7919 + i / 251) & 0xff);
    return b;
}

class ShpLibRead : public ::testing::TestWithParam<TReadCase>
{
};

TEST_P(ShpLibRead, GivesTheFilesBytesAtEveryPlace)
{
    const TempDir dir;
    const QString path = dir.file(QStringLiteral("bytes.shp"));
    const QByteArray bytes = Pattern();
    WriteFileBytes(path, bytes);
    const SAHooks& hooks = ShpLibHooks();
    const QByteArray name = QFile::encodeName(path);
    SAFile f = hooks.FOpen(name.constData(), "rb");
    ASSERT_TRUE(f);
    qint64 pos = 0;
    for (const TStep& s : GetParam().Steps) {
        const qint64 to = s.Whence == SEEK_SET ? s.Offset : s.Whence == SEEK_CUR ? pos + s.Offset : FileSize + s.Offset;
        ASSERT_EQ(hooks.FSeek(f, SAOffset(s.Offset), s.Whence), SAOffset(0)) << to;
        pos = to;
        ASSERT_EQ(qint64(hooks.FTell(f)), pos);
        std::vector<char> got(size_t(s.Count) + 1, '\x5a');
        const qint64 expected = std::max<qint64>(0, std::min(s.Count, FileSize - pos));
        // Whole items only: one item of Count bytes, or none past the end.
        const SAOffset items = hooks.FRead(got.data(), SAOffset(s.Count), 1, f);
        EXPECT_EQ(qint64(items), expected == s.Count ? 1 : 0) << pos;
        if (expected > 0) {
            EXPECT_EQ(QByteArray(got.data(), expected), bytes.mid(pos, expected)) << pos << " " << s.Count;
        }
        pos += expected;
        EXPECT_EQ(qint64(hooks.FTell(f)), pos);
    }
    EXPECT_EQ(hooks.FClose(f), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ShpLibRead,
    ::testing::Values(
        TReadCase{"RecordsInOrder", {{SEEK_SET, 0, 100}, {SEEK_SET, 100, 28}, {SEEK_SET, 128, 28}, {SEEK_CUR, 0, 8}}},
        TReadCase{"AcrossABlock", {{SEEK_SET, 65536 - 10, 20}, {SEEK_SET, 2 * 65536 - 3, 3}, {SEEK_CUR, 0, 5}}},
        TReadCase{"LongerThanABlock", {{SEEK_SET, 5, 70000}, {SEEK_CUR, 0, 200000}, {SEEK_SET, 6, 4}}},
        TReadCase{"BackAndForth", {{SEEK_SET, 200000, 50}, {SEEK_SET, 10, 50}, {SEEK_CUR, -30, 10}, {SEEK_SET, 199990, 30}}},
        TReadCase{"FromTheEndAndPastIt", {{SEEK_END, -40, 30}, {SEEK_CUR, 0, 30}, {SEEK_END, 100, 8}, {SEEK_SET, 0, 4}}},
        TReadCase{"AWholeFile", {{SEEK_SET, 0, FileSize}, {SEEK_SET, FileSize - 1, 1}}}),
    [](const ::testing::TestParamInfo<TReadCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace shplibreadtest
