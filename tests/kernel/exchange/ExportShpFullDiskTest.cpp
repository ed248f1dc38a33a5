// The shapefile export on a disk without room: files of the process may not
// grow past a size (EFBIG, as a full disk's ENOSPC), struck when the files
// are created, in the middle of the run and when they are closed (the
// table's last records and the index go out then). The run says that it
// failed and which file, never that it was done, and leaves no file that
// passes for a whole export: new files all go, files it appended to are as
// they were. With room again the same export is whole.
#include "ExportShpFixture.h"

#include "kernel/base/Format.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <ostream>

#include <unistd.h>

namespace exportshpfulldisktest {

using namespace exportshptest;
using karbo::test::FileBytes;
using karbo::test::TFileSizeLimit;

namespace {

constexpr int cPoints = 500;

// Where the disk runs out, by the sizes of a whole export of the points.
enum class TStrike { Creation, Middle, Close };

struct TFullCase
{
    const char* Name;
    TStrike Strike;
    // A whole export of the points is there before (the run appends to it).
    bool Earlier;
    bool Clear;
};
void PrintTo(const TFullCase& c, std::ostream* os) { *os << c.Name; }

const TFullCase FullCases[] = {
    {"NewFilesAtTheirCreation", TStrike::Creation, false, false},
    {"NewFilesInTheMiddle", TStrike::Middle, false, false},
    {"NewFilesAtTheClose", TStrike::Close, false, false},
    {"AppendedInTheMiddle", TStrike::Middle, true, false},
    {"AppendedAtTheClose", TStrike::Close, true, false},
    {"EmptiedInTheMiddle", TStrike::Middle, true, true},
};

class FullDisk : public ExportShpFixture, public testing::WithParamInterface<TFullCase>
{
public:
    // The files of the output folder with their bytes.
    QMap<QString, QByteArray> Contents() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : OutFiles())
            out[name] = FileBytes(OutFile(name));
        return out;
    }
};

} // namespace

TEST_P(FullDisk, SaysWhichFileFailedAndLeavesNoHalfExport)
{
    const TFullCase& c = GetParam();
    QList<IGrfObjectPtr> points;
    for (int i = 0; i < cPoints; ++i)
        points << PointObj(1, i + 1, M(i % 50, i / 50));
    Source(points);

    // A whole export tells the sizes: the table is longer than the geometry
    // and held in memory whole until its close.
    ASSERT_TRUE(Controller(u("probe.shp"))->PerformProcessing());
    const qint64 shp = QFileInfo(OutFile(u("probe_point.shp"))).size();
    const qint64 dbf = QFileInfo(OutFile(u("probe_point.dbf"))).size();
    ASSERT_LT(shp, dbf);
    ASSERT_LT(dbf, 65536);
    for (const QString& name : OutFiles())
        ASSERT_TRUE(QFile::remove(OutFile(name)));
    // An earlier export of a few points, which the run appends to (or
    // empties): smaller than the limit, so that its old bytes can be
    // written back under it.
    qint64 earlier = 0;
    if (c.Earlier) {
        QList<IGrfObjectPtr> few;
        for (int i = 0; i < 10; ++i)
            few << PointObj(1, 9000 + i, M(i, 100));
        Source(few, u("Few"));
        auto first = std::make_shared<TExportShpController>(Db, u("Few"), QString());
        first->SetDestFileName(OutFile(u("roads.shp")));
        ASSERT_TRUE(first->PerformProcessing());
        if (!c.Clear)
            earlier = QFileInfo(OutFile(u("roads_point.dbf"))).size();
    }
    qint64 limit = 50;
    if (c.Strike == TStrike::Middle)
        limit = earlier + shp / 2;
    else if (c.Strike == TStrike::Close)
        limit = earlier + (shp + dbf) / 2;
    const QMap<QString, QByteArray> before = Contents();
    Shown.clear();

    // The source is open before the disk runs out: the store is larger than
    // the limit.
    const auto controller = Controller(u("roads.shp"), false, c.Clear);
    bool done = true;
    {
        TFileSizeLimit full{rlim_t(limit)};
        ASSERT_TRUE(full.Set());
        done = controller->PerformProcessing();
    }
    EXPECT_FALSE(done);
    EXPECT_TRUE(ShownOf(dtINF).isEmpty()) << ShownOf(dtINF).join(u(" | ")).toStdString();
    const QStringList errors = ShownOf(dtERR);
    ASSERT_EQ(errors.size(), 1) << errors.join(u(" | ")).toStdString();
    EXPECT_TRUE(errors[0].startsWith(u("<B>Export se nezdařil, soubor se nepodařilo zapsat!</B><BR>Soubor: <I>") +
                                     Out.path() + u("/roads_point.")))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(u("disk je plný"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith(u("Nic z exportu nezůstalo zapsáno."))) << errors[0].toStdString();
    // New and emptied files all went; appended ones are as they were.
    if (c.Clear || !c.Earlier) {
        EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(u(" ")).toStdString();
    } else {
        EXPECT_TRUE(Contents() == before) << OutFiles().join(u(" ")).toStdString();
    }

    // With room again the export is whole.
    Shown.clear();
    ASSERT_TRUE(Controller(u("roads.shp"), false, c.Clear)->PerformProcessing());
    const int expected = c.Earlier && !c.Clear ? cPoints + 10 : cPoints;
    EXPECT_EQ(ShpCount(OutFile(u("roads_point.shp"))), expected);
    EXPECT_EQ(DbfCount(OutFile(u("roads_point.dbf"))), expected);
    EXPECT_EQ(ShownOf(dtINF), QStringList{u("Export úspěšně dokončen.")});
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk, testing::ValuesIn(FullCases),
                         [](const testing::TestParamInfo<TFullCase>& I) { return std::string(I.param.Name); });

class ExportShpToAFolder : public ExportShpFixture
{
};

// A folder that takes no writes: the export says so and writes nothing.
TEST_F(ExportShpToAFolder, AFolderThatTakesNoWritesIsSaidAndNothingIsLeft)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    Source({PointObj(1, 1, M(0, 0))});
    ASSERT_TRUE(QFile::setPermissions(Out.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool done = Controller()->PerformProcessing();
    QFile::setPermissions(Out.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(done);
    const QStringList errors = ShownOf(dtERR);
    ASSERT_EQ(errors.size(), 1) << errors.join(u(" | ")).toStdString();
    EXPECT_TRUE(errors[0].contains(Out.path() + u("/roads_point.shp"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(u("do složky nelze zapisovat"))) << errors[0].toStdString();
    EXPECT_TRUE(ShownOf(dtINF).isEmpty());
    EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(u(" ")).toStdString();
}

} // namespace exportshpfulldisktest
