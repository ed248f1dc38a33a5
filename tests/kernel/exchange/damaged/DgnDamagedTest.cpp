// A design file from elsewhere, damaged: cut at each element's end and in
// its header, its counts and lengths (element words, vertex counts, a
// cell's or a complex element's total length and component count, a text's
// length) set to nothing, to minus one and to their largest, several random
// bytes changed at once, an empty file, a folder or an unreadable file
// under the name. Each read ends in the reader's error (with its reason) or
// in elements that are the valid drawing's; never a crash, a read outside a
// buffer, an endless loop or a gigantic allocation.
#include "../dgn/DgnFixtures.h"
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnLineElements.h"
#include "kernel/exchange/dgn/DgnReader.h"
#include "support/DamagedInput.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace dgndamagedtest {

using namespace dgnfixtures;

namespace {

enum class TKind { Bytes, Cut, Empty, Folder, NoRight };

struct TDamage
{
    std::string Name;
    TKind Kind = TKind::Bytes;
    std::function<QByteArray(const QByteArray&)> Change;
};

void PrintTo(const TDamage& d, std::ostream* os) { *os << d.Name; }

// Where each element of the drawing begins, up to the end of the design.
QList<int> elementStarts(const QByteArray& Data)
{
    QList<int> starts;
    int at = 0;
    for (const QByteArray& e : dgntestfiles::Elements(Data)) {
        starts << at;
        at += int(e.size());
    }
    return starts;
}

QByteArray wordAt(QByteArray B, int At, int W)
{
    if (At >= 0 && At + 2 <= B.size()) {
        B[At] = char(W & 0xFF);
        B[At + 1] = char((W >> 8) & 0xFF);
    }
    return B;
}

struct TSeen
{
    int Kind = -1;
    int Offset = -1;
    bool operator==(const TSeen&) const = default;
};

struct TRead
{
    TReadResult Result = lrOK;
    QString Log;
    QList<TSeen> Seen;
};

TRead readDgn(const QString& Path)
{
    TRead r;
    r.Result = tDgnReader::Execute(
        Path, rmReadOnly,
        [&](tDgnElement* E, float, bool&, tDgnSettings&) {
            if (E)
                r.Seen << TSeen{E->GetElementType(), int(E->ElementHdr().FileOffset)};
        },
        r.Log, true);
    return r;
}

const QByteArray& valid()
{
    static const QByteArray d = StandardDrawing().Data;
    return d;
}

std::vector<TDamage> damages()
{
    std::vector<TDamage> out;
    auto add = [&](std::string Name, TKind K, std::function<QByteArray(const QByteArray&)> F) {
        out.push_back({std::move(Name), K, std::move(F)});
    };
    add("Empty", TKind::Empty, nullptr);
    add("IsAFolder", TKind::Folder, nullptr);
    add("WithoutReadRight", TKind::NoRight, nullptr);
    const QList<int> starts = elementStarts(valid());
    for (int k = 0; k < starts.size(); ++k) {
        const int at = starts[k];
        const std::string n = "Element" + std::to_string(k + 1);
        // Cut at the element's start, inside its header and inside its body.
        for (int into : {0, 1, 3, 4, 27, 28, 29})
            add("CutAt" + n + "Plus" + std::to_string(into), TKind::Cut,
                [at, into](const QByteArray& B) -> QByteArray { return B.left(at + into); });
        for (int words : {0, 1, 0x7FFF, 0xFFFF})
            add(n + "Words" + std::to_string(words), TKind::Bytes,
                [at, words](const QByteArray& B) -> QByteArray { return wordAt(B, at + 2, words); });
        // The words behind the display header: vertex counts, a cell's or a
        // complex element's total length and its component count, a text's
        // length and font.
        for (int off : {36, 38, 40, 58})
            for (int v : {0, 0xFFFF, 0x7FFF})
                add(n + "Word" + std::to_string(off) + "Is" + std::to_string(v), TKind::Bytes,
                    [at, off, v](const QByteArray& B) -> QByteArray { return wordAt(B, at + off, v); });
    }
    // Several bytes changed at once, each variant from its own seed.
    for (int i = 0; i < 300; ++i)
        add("Flips" + std::to_string(i), TKind::Bytes, [i](const QByteArray& B) -> QByteArray {
            std::mt19937 gen(uint32_t(9000 + i));
            QByteArray b = B;
            const int flips = 2 + int(gen() % 10);
            const int seed = int(Seed().size());
            for (int k = 0; k < flips; ++k) {
                const int at = seed + int(gen() % uint32_t(b.size() - seed));
                b[at] = char(b[at] ^ char(1 + gen() % 255));
            }
            return b;
        });
    return out;
}

class DgnDamaged : public ::testing::TestWithParam<TDamage>
{
};

TEST(DgnDamagedFixture, TheValidDrawingReadsWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dobry.dgn"));
    ASSERT_TRUE(WriteFile(path, valid()));
    const TRead r = readDgn(path);
    EXPECT_EQ(r.Result, lrOK) << r.Log.toStdString();
    EXPECT_GE(r.Seen.size(), 9);
}

TEST_P(DgnDamaged, EndsWithTheReadersErrorOrTheValidElements)
{
    const TDamage& d = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spatny.dgn"));
    const QByteArray bytes = d.Kind == TKind::Empty ? QByteArray() : d.Change ? d.Change(valid()) : valid();
    if (d.Kind == TKind::Folder) {
        ASSERT_TRUE(QDir().mkpath(path));
    } else {
        ASSERT_TRUE(WriteFile(path, bytes));
    }
    if (d.Kind == TKind::NoRight) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    }
    QTemporaryDir validDir;
    const QString validPath = validDir.filePath(QStringLiteral("dobry.dgn"));
    ASSERT_TRUE(WriteFile(validPath, valid()));
    const TRead whole = readDgn(validPath);

    const karbo::test::TCaseWatch watch(d.Name);
    const TRead r = readDgn(path);
    const bool unreadable = d.Kind == TKind::Folder || (d.Kind == TKind::NoRight && !karbo::test::RootReadsAll());
    ASSERT_TRUE(r.Result == lrOK || r.Result == lrError) << int(r.Result);
    if (r.Result == lrError) {
        EXPECT_FALSE(r.Log.isEmpty());
    }
    if (unreadable || d.Kind == TKind::Empty) {
        EXPECT_EQ(r.Result, lrError);
    }
    // At most one element per element header's worth of bytes.
    EXPECT_LE(r.Seen.size(), bytes.size() / 4 + 1);
    if (d.Kind == TKind::Cut || (d.Kind == TKind::NoRight && !unreadable)) {
        // What a cut drawing gives is the valid drawing's, element by element.
        ASSERT_LE(r.Seen.size(), whole.Seen.size());
        EXPECT_EQ(r.Seen, whole.Seen.mid(0, r.Seen.size()));
        if (d.Kind == TKind::Cut) {
            EXPECT_EQ(r.Result, lrError) << "a drawing cut before its end of design reads as whole";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DgnDamaged, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<TDamage>& i) { return i.param.Name; });

// A complex element whose count or length claims more than its components:
// the elements after them are elements of their own, not parts of it, and
// the drawing reads as the valid one, each complex element with its parts.
struct TCountDamage
{
    std::string Name;
    // The element of the standard drawing, and the word of it set to Value.
    QString What;
    int Word = 0;
    int Value = 0;
};

void PrintTo(const TCountDamage& d, std::ostream* os) { *os << d.Name; }

class DgnDamagedCounts : public ::testing::TestWithParam<TCountDamage>
{
};

// Each element read as "kind@offset", a complex one with its parts' count.
QStringList readParts(const QString& Path, TReadResult& Result)
{
    QStringList seen;
    QString log;
    Result = tDgnReader::Execute(
        Path, rmReadOnly,
        [&](tDgnElement* E, float, bool&, tDgnSettings&) {
            if (!E)
                return;
            QString s = QString::number(E->GetElementType()) + u'@' + QString::number(E->ElementHdr().FileOffset);
            if (const auto* chain = dynamic_cast<tDgnComplexChains2d*>(E))
                s += u'/' + QString::number(chain->ElmLines().size());
            if (const auto* cell = dynamic_cast<tDgnComplexElement*>(E))
                s += u'/' + QString::number(cell->ComponentCount());
            seen << s;
        },
        log, true);
    return seen;
}

TEST_P(DgnDamagedCounts, TheElementsAfterTheComponentsStayTheirOwn)
{
    const TCountDamage& d = GetParam();
    const TDrawing drawing = StandardDrawing();
    const int at = drawing.offsetOf(d.What);
    ASSERT_GE(at, 0);
    QTemporaryDir dir;
    const QString validPath = dir.filePath(QStringLiteral("dobry.dgn"));
    const QString path = dir.filePath(QStringLiteral("spatny.dgn"));
    ASSERT_TRUE(WriteFile(validPath, drawing.Data));
    ASSERT_TRUE(WriteFile(path, wordAt(drawing.Data, at + d.Word, d.Value)));
    TReadResult validResult = lrError, result = lrError;
    const QStringList whole = readParts(validPath, validResult);
    ASSERT_EQ(validResult, lrOK);
    const karbo::test::TCaseWatch watch(d.Name);
    const QStringList seen = readParts(path, result);
    EXPECT_EQ(result, lrOK);
    EXPECT_EQ(seen, whole);
}

INSTANTIATE_TEST_SUITE_P(
    Complex, DgnDamagedCounts,
    ::testing::Values(TCountDamage{"ChainOfFiveComponentsOfThree", QStringLiteral("chain"), 38, 5},
                      TCountDamage{"ChainOfMostComponents", QStringLiteral("chain"), 38, 0x7FFF},
                      TCountDamage{"ComplexShapeOfFourComponentsOfTwo", QStringLiteral("complexshape"), 38, 4},
                      TCountDamage{"CellLongerThanItsComponents", QStringLiteral("cell"), 36, 0x7FFF},
                      TCountDamage{"CellOverTheNextElement", QStringLiteral("cell"), 36, 0x0200}),
    [](const ::testing::TestParamInfo<TCountDamage>& i) { return i.param.Name; });

} // namespace

} // namespace dgndamagedtest
