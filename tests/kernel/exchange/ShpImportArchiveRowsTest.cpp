// The archive's rows of a shapefile import are stored data: the archive's
// browsers, its restore and the undo read them back, in installations that
// wrote them long ago. A small import of points, lines and areas with
// holes through the real archive of changes leaves, row for row, the
// columns and the bytes of the images it left when they were first kept.
#include "ShpImportWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/server/ArchiveMgr.h"
#include "support/StoreFile.h"

#include <QCryptographicHash>

namespace shpimportarchiverowstest {

using namespace shpimporttest;

struct TRowsCase
{
    const char* Name;
    int Type;
    uint16_t Level;
    QList<TShape> Shapes;
    // Per archived row: its columns and the SHA-1 of its new image's bytes.
    QStringList Rows;
    // The first row's new image whole, as the archive's browser shows it.
    const char* FirstImage;
};
void PrintTo(const TRowsCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportArchiveRows : public ShpImport, public testing::WithParamInterface<TRowsCase>
{
protected:
    void SetUp() override
    {
        ShpImport::SetUp();
        // The real archive, recording into the active file's database.
        Real = std::make_shared<TArchiveMgr>();
        Map->SetArchive(Real);
        Real->Activate();
    }
    void TearDown() override
    {
        Real->Deactivate();
        Map->SetArchive(Archive);
        ShpImport::TearDown();
    }
    std::shared_ptr<TArchiveMgr> Real;
};

// A line of N vertices that winds about the middle of the grid.
QList<TMapCoordF> Winding(int N, double Step)
{
    QList<TMapCoordF> points;
    for (int i = 0; i < N; ++i)
        points << At(i * Step + (i % 3) * 0.125, (i % 7) * Step * 0.5 - (i % 2) * 0.001);
    return points;
}

TEST_P(ShpImportArchiveRows, AreTheBytesTheyWereWhenFirstKept)
{
    // The images carry the objects' times as the wall time of the zone in use.
    TScopedTimeZone zone("UTC");
    const TRowsCase& c = GetParam();
    const QString file = Shp(u("zdroj"));
    WriteShp(file, c.Type, c.Shapes);
    Controller(file, c.Level)->Import();
    ASSERT_EQ(Imported().size(), c.Shapes.size()) << AllShown().toStdString();
    const QStringList stored = karbo::test::StoreFileRows(
        DatabaseDir(Db),
        u("SELECT \"GroupId\", \"Id\", \"TableName\", \"Kind\", \"Level\", \"Specif\", \"Number\", \"GrfObject\", "
          "\"State\", typeof(\"OldRec\"), length(\"OldRec\"), hex(\"NewRec\") FROM \"Archive_Db\" "
          "ORDER BY \"GroupId\", \"Id\""));
    QStringList rows;
    QString first;
    for (const QString& row : stored) {
        QStringList columns = row.split(u'|');
        ASSERT_EQ(columns.size(), 12) << row.toStdString();
        const QByteArray image = QByteArray::fromHex(columns.takeLast().toLatin1());
        if (first.isEmpty())
            first = QString::fromUtf8(image);
        columns << QString::number(image.size()) +
                       u' ' + QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha1).toHex());
        rows << columns.join(u'|');
    }
    EXPECT_EQ(rows, c.Rows);
    EXPECT_EQ(first, QString::fromUtf8(c.FirstImage));
}

const TShape ring{{0, 5},
                  {At(0, 0), At(100, 0), At(100, 100), At(0, 100), At(0, 0), At(20, 20), At(20, 80), At(80, 80),
                   At(80, 20), At(20, 20)}};

INSTANTIATE_TEST_SUITE_P(
    Imports, ShpImportArchiveRows,
    testing::Values(
        TRowsCase{"points", SHPT_POINT, 1,
                  {{{}, {At(0, 0)}}, {{}, {At(12.5, -3.25)}}, {{}, {At(1e5, 2e5)}}},
                  {"1|1|Aktivni|1|1|0|1|1|1|null||547 e2c42a29a3676755c789d25fe17525eef793c758",
                   "1|2|Aktivni|1|1|0|2|1|1|null||547 023a2a8d0e827214c7bc9111f6fb170db54e7411",
                   "1|3|Aktivni|1|1|0|3|1|1|null||547 34def53189b66a61708e83bb484e82871d5c12af"},
                  "<?xml version=\"1.0\"?><record><kind>1</kind><level>1</level><specif>0</specif><number>1</number><re"
                  "cty1>740000500</recty1><rectx1>1045000250</rectx1><recty2>740000500</recty2><rectx2>1045000250</rect"
                  "x2><creationtime>2026-03-14T09:26:53+00:00</creationtime><creationuser>5</creationuser><updatetime>2"
                  "026-03-14T09:26:53+00:00</updatetime><updateuser>5</updateuser><expiretime>2999-12-31T00:00:00+00:00"
                  "</expiretime><version>260</version><store1>0</store1><store2>0</store2><data code=\"3to4\">8Qf0ghssO"
                  "nBJPgAAAAAAAIA/AACAPwAAAAAAAAAA/g==</data></record>"},
        TRowsCase{"lines", SHPT_ARC, 2,
                  {{{0}, Winding(2, 1)}, {{0, 40}, Winding(120, 2.5)}, {{0}, Winding(300, 0.75)}},
                  {"1|1|Aktivni|2|2|0|1|1|1|null||539 c6639eccfda3ddb4ddc368fa21d9e85452af5813",
                   "1|2|Aktivni|2|2|0|2|1|1|null||1799 1b4297ca8b4c4656f9238c7344481994139a6fb9",
                   "1|3|Aktivni|2|2|0|3|1|1|null||3715 814570fe659c1836ab49aa769a042a1a800418ec"},
                  "<?xml version=\"1.0\"?><record><kind>2</kind><level>2</level><specif>0</specif><number>1</number><re"
                  "cty1>740000500</recty1><rectx1>1045000250</rectx1><recty2>740001625</recty2><rectx2>1045000749</rect"
                  "x2><creationtime>2026-03-14T09:26:53+00:00</creationtime><creationuser>5</creationuser><updatetime>2"
                  "026-03-14T09:26:53+00:00</updatetime><updateuser>5</updateuser><expiretime>2999-12-31T00:00:00+00:00"
                  "</expiretime><version>260</version><store1>0</store1><store2>0</store2><data code=\"3to4\">8QIBAAIA9"
                  "IIbLDpwST5ZhxssLXJJPgAA/g==</data></record>"},
        TRowsCase{"areasWithHoles", SHPT_POLYGON, 4,
                  {ring, {{0}, {At(0, 0), At(5, 0), At(5, 5), At(0, 0)}}},
                  {"1|1|Aktivni|3|4|0|1|1|1|null||623 fbcd0abaf25485be49bade9568979eb36c537c2f",
                   "1|2|Aktivni|3|4|0|2|1|1|null||555 c9ffe493173dc6ce13bd792ec04ac0eb0a3efa99"},
                  "<?xml version=\"1.0\"?><record><kind>3</kind><level>4</level><specif>0</specif><number>1</number><re"
                  "cty1>740000500</recty1><rectx1>1045000250</rectx1><recty2>740100500</recty2><rectx2>1045100250</rect"
                  "x2><creationtime>2026-03-14T09:26:53+00:00</creationtime><creationuser>5</creationuser><updatetime>2"
                  "026-03-14T09:26:53+00:00</updatetime><updateuser>5</updateuser><expiretime>2999-12-31T00:00:00+00:00"
                  "</expiretime><version>260</version><store1>0</store1><store2>0</store2><data code=\"3to4\">8QECAAUA9"
                  "IIbLDpwST6UCR0sOnBJPpQJHSza9ko+9IIbLNr2Sj70ghssOnBJPgUAFNEbLFq+ST4U0RssuqhKPnS7HCy6qEo+dLscLFq+ST4U0"
                  "RssWr5JPv4=</data></record>"}),
    [](const testing::TestParamInfo<TRowsCase>& i) { return std::string(i.param.Name); });

} // namespace shpimportarchiverowstest
