// The archives of the RZV import as they may arrive: cut at the end of each
// entry's data and at odd places, bytes flipped, an empty file, a folder or
// a file that is no archive under the name. Each is refused with a reason,
// or unpacks to exactly the files that were packed; never a crash, a read
// outside a buffer, an endless loop or a file with other bytes.
#include "accidents/data/RzvPackage.h"
#include "support/DamagedInput.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace rzvdamagedtest {

using karbo::test::TempDir;

namespace {

// Two entries as the packages hold them: a store file of a few pages and a
// small text.
QList<std::pair<QString, QByteArray>> packed()
{
    QByteArray store;
    for (int i = 0; i < 3000; ++i)
        store += QByteArray::number(i * 7919 % 1000) + ';';
    return {{QStringLiteral("IMPNEH.db"), store}, {QStringLiteral("popis.txt"), QByteArray("Nehody za duben\n")}};
}

const QByteArray& validArchive()
{
    static const QByteArray a = [] {
        const TempDir dir;
        QStringList files;
        for (const auto& [name, bytes] : packed()) {
            files << dir.file(name);
            karbo::test::WriteDamagedFile(files.last(), bytes);
        }
        QString error;
        const QString archive = dir.file(QStringLiteral("nehody.zip"));
        EXPECT_TRUE(RzvPack(archive, files, error)) << error.toStdString();
        return karbo::test::DamagedFileBytes(archive);
    }();
    return a;
}

enum class TKind { Bytes, Empty, Folder };

struct TDamage
{
    std::string Name;
    TKind Kind = TKind::Bytes;
    std::function<QByteArray(const QByteArray&)> Change;
};

void PrintTo(const TDamage& d, std::ostream* os) { *os << d.Name; }

std::vector<TDamage> damages()
{
    std::vector<TDamage> out;
    out.push_back({"Empty", TKind::Empty, nullptr});
    out.push_back({"IsAFolder", TKind::Folder, nullptr});
    out.push_back({"Text", TKind::Bytes, [](const QByteArray&) -> QByteArray { return "p1;p2a\nA1;1.1.2024\n"; }});
    const int size = int(validArchive().size());
    // The local headers, the data, the central directory, its end record.
    for (int n : {1, 4, 29, 30, 31, 100, size / 3, size / 2, size - 100, size - 46, size - 22, size - 21, size - 1})
        out.push_back({"CutTo" + std::to_string(n), TKind::Bytes,
                       [n](const QByteArray& B) -> QByteArray { return B.left(n); }});
    // The end record's entry counts and directory size and offset lying.
    for (int off : {8, 10, 12, 16})
        for (uint32_t v : {0u, 0xFFFFu, 0x7FFFFFFFu}) {
            out.push_back({"EndRecord" + std::to_string(off) + "Is" + std::to_string(v), TKind::Bytes,
                           [off, v](const QByteArray& B) -> QByteArray {
                               QByteArray b = B;
                               const int at = int(b.size()) - 22 + off;
                               const int width = off < 12 ? 2 : 4;
                               for (int k = 0; k < width; ++k)
                                   b[at + k] = char((v >> (8 * k)) & 0xFF);
                               return b;
                           }});
        }
    // The first entry's sizes in its local header lying.
    for (int off : {18, 22, 26, 28})
        out.push_back({"LocalHeader" + std::to_string(off) + "Huge", TKind::Bytes, [off](const QByteArray& B) -> QByteArray {
                           QByteArray b = B;
                           b[off] = b[off + 1] = char(0xFF);
                           return b;
                       }});
    for (int i = 0; i < 200; ++i)
        out.push_back({"Flips" + std::to_string(i), TKind::Bytes, [i](const QByteArray& B) -> QByteArray {
                           std::mt19937 gen(uint32_t(7000 + i));
                           QByteArray b = B;
                           const int flips = 1 + int(gen() % 6);
                           for (int k = 0; k < flips; ++k) {
                               const int at = int(gen() % uint32_t(b.size()));
                               b[at] = char(b[at] ^ char(1 + gen() % 255));
                           }
                           return b;
                       }});
    return out;
}

class RzvDamaged : public ::testing::TestWithParam<TDamage>
{
};

TEST(RzvDamagedFixture, TheValidArchiveUnpacksWhole)
{
    const TempDir dir;
    const QString archive = dir.file(QStringLiteral("nehody.zip"));
    karbo::test::WriteDamagedFile(archive, validArchive());
    const QString folder = dir.file(QStringLiteral("ven"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString error;
    ASSERT_TRUE(RzvUnpack(archive, folder, error)) << error.toStdString();
    for (const auto& [name, bytes] : packed())
        EXPECT_EQ(karbo::test::DamagedFileBytes(folder + u'/' + name), bytes);
}

TEST_P(RzvDamaged, IsRefusedWithAReasonOrUnpacksThePackedFiles)
{
    const TDamage& d = GetParam();
    const TempDir dir;
    const QString archive = dir.file(QStringLiteral("nehody.zip"));
    if (d.Kind == TKind::Folder) {
        ASSERT_TRUE(QDir().mkpath(archive));
    } else {
        karbo::test::WriteDamagedFile(archive, d.Kind == TKind::Empty ? QByteArray() : d.Change(validArchive()));
    }
    const QString folder = dir.file(QStringLiteral("ven"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const karbo::test::TCaseWatch watch(d.Name);
    QString error;
    const bool unpacked = RzvUnpack(archive, folder, error);
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (!unpacked) {
        EXPECT_FALSE(error.isEmpty());
        // A refused archive leaves nothing behind.
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
        return;
    }
    EXPECT_NE(d.Kind, TKind::Empty);
    EXPECT_NE(d.Kind, TKind::Folder);
    // What comes out is what went in, file by file, nothing else.
    QStringList names;
    for (const auto& [name, bytes] : packed()) {
        names << name;
        EXPECT_EQ(karbo::test::DamagedFileBytes(folder + u'/' + name), bytes) << name.toStdString();
    }
    for (const QString& f : left)
        EXPECT_TRUE(names.contains(f)) << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Forms, RzvDamaged, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<TDamage>& i) { return i.param.Name; });

} // namespace

} // namespace rzvdamagedtest
