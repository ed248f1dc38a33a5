/*
 * Checks that attribute tables opened through TShpDbFile hold what was written, leave foreign
 * ".dbf" files alone and decode their text by the right code page. The fixture builds a dBase
 * session over a temporary folder and installs it through the global Map; its Open helper then
 * finds tables by name in that folder. Most checks follow one path: open and fill a table in an
 * inner block, let the block's end release it, then examine the files by their bytes or through
 * GDAL. Looking at the files before that release could miss data not yet written out.
 */
#include "ShpGdal.h"
#include "kernel/display/MapInterface.h"
#include "kernel/exchange/shp/ShpDbFile.h"
#include "kernel/exchange/shp/ShpFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaSession.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <string>

#include <shapefil.h>

namespace shpdbfiletest {

using karbo::test::ExpectGdalReads;
using karbo::test::FileBytes;
using karbo::test::TempDir;
using karbo::test::WriteFileBytes;

namespace {

const QString Session = QStringLiteral("Shp");
const QString Db = QStringLiteral("Vystup");
const QString Czech = QStringLiteral("Příčná");
// "Příčná" in windows-1250, from the code page's published table.
const QByteArray CzechWin1250("P\xF8\xED\xE8n\xE1");

// Size stays 0 for types that need no width, such as the idaInt32 field below; text and double
// fields pass theirs.
TidaField field(const char* Name, TidaFieldType Type, uint16_t Size = 0)
{
    return TidaField::Make(QString::fromUtf8(Name), QString(), Type, Size, fmData, QString());
}

// A dBase session of the desktop engine's type over a temporary folder, in
// the registry's database manager; the registry and the driver registry
// are as they were afterwards.
class ShpDbFileWorld : public testing::Test
{
public:
    void SetUp() override
    {
        // The old factories and Map are saved before anything can fail: googletest runs TearDown
        // even after a fatal failure in SetUp, and it puts these values back.
        FOldDbf = TidaSession::RegisteredClass(stDBF);
        FOldBde = TidaSession::RegisteredClass(stBDE);
        FOldMap = Map;
        // Has to come after the factories are saved, since it changes the registrations, and
        // before the session is added, which needs a driver for its type.
        TidaDBFSession::RegisterDriver();
        Mgr = std::make_shared<TidaManager>();
        TidaSessionConfig cfg;
        cfg.Name = Session;
        cfg.DBType = stBDE;
        cfg.ConnType = ctLocalServer;
        ASSERT_TRUE(Mgr->SessionAdd(cfg));
        // The database is the temporary folder itself, so table "old" is the file old.dbf that
        // File("old.dbf") names.
        ASSERT_TRUE(Mgr->SessionOpen(Session)->DatabaseCreate(Db, {Dir.path()}));
        // TShpDbFile::Open receives just the names of session and database, so the manager is made
        // reachable through a fresh Map.
        Map = TMapInterface::Create();
        Map->SetIda(Mgr);
    }
    void TearDown() override
    {
        // The global Map goes back first, then the database is removed while the manager still
        // exists, and the driver factories are restored once the manager has been let go.
        Map = FOldMap;
        if (const IidaSessionPtr s = Mgr->SessionOpen(Session))
            s->DatabaseDelete(Db);
        Mgr.reset();
        TidaSession::Register(stDBF, FOldDbf);
        TidaSession::Register(stBDE, FOldBde);
    }

    // The expectations here are not fatal and a failed open returns null, so the callers assert
    // the pointer before they use it.
    IShpDbFilePtr Open(const QString& Table, const TidaFields& UserFields, tCodePageShp CodePage = tCodePageShp::cpLatin2)
    {
        TIdaError error;
        IShpDbFilePtr f = TShpDbFile::Open(Session, Db, Table, UserFields, true, true, error, CodePage);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        EXPECT_EQ(error.Number, idaNone);
        return f;
    }
    // Gives the names the table really has, which may differ from those asked for in Open.
    static QStringList FieldNames(const IShpDbFilePtr& F)
    {
        QStringList out;
        for (const TidaField& f : F->GetDataSource()->GetFieldList())
            out << f.Name;
        return out;
    }
    // The text field of each record, in file order.
    static QStringList Texts(const IShpDbFilePtr& F, const QString& Field)
    {
        QStringList out;
        const IidaDataSourcePtr ds = F->GetDataSource();
        TidaRecordBuffer rec(ds);
        // Stops at the end or at the first record that cannot be read, so a read failure shows up
        // as a list that is too short.
        for (bool more = ds->First(); more && ds->RecordRead(rec.Data(), true); more = ds->Next())
            out << rec.Get(Field).toString();
        return out;
    }
    QString File(const QString& Name) const { return Dir.file(Name); }

    TempDir Dir;
    std::shared_ptr<TidaManager> Mgr;

private:
    TidaSession::TFactory FOldDbf;
    TidaSession::TFactory FOldBde;
    IMapInterfacePtr FOldMap;
};

// A ".dbf" written by shapelib alone, as another program writes one: a text
// field "Name" holding Bytes, under the language byte.
void writeForeignDbf(const QString& Path, int LanguageByte, const QByteArray& Bytes)
{
    // Shapelib takes the header's language byte from a code page string of this form: 87 becomes
    // "LDID/87".
    const QByteArray ldid = "LDID/" + QByteArray::number(LanguageByte);
    DBFHandle h = DBFCreateEx(QFile::encodeName(Path).constData(), ldid.constData());
    ASSERT_TRUE(h);
    // The return value is the new field's index, 0 for the first one and -1 on failure. The width
    // of 20 bytes limits the text.
    ASSERT_EQ(DBFAddField(h, "Name", FTString, 20, 0), 0);
    // Writing to record 0 of an empty table appends that record. The text is passed as a C string,
    // so it ends at the first zero byte.
    ASSERT_TRUE(DBFWriteStringAttribute(h, 0, 0, Bytes.constData()));
    // The header, with its record count, is completed on closing; the file must not be read
    // before.
    DBFClose(h);
}

// Breaks a circle: the case's function takes the fixture, and the fixture derives from a template
// over the case.
class ShpDbFileCases;

struct TDbCase
{
    const char* name;
    // Receives the fixture as an argument, so it reaches public members only; that is why the
    // world keeps its helpers public.
    std::function<void(ShpDbFileCases& C)> run;
};
void PrintTo(const TDbCase& c, std::ostream* os) { *os << c.name; }

class ShpDbFileCases : public ShpDbFileWorld, public testing::WithParamInterface<TDbCase>
{
};

const TDbCase DbCases[] = {
    {"ExistingDbfKeptAsItIs",
     [](ShpDbFileCases& c) {
         // The table holds "Name" while the open below asks for "Ulice": an existing file keeps
         // its own fields and the requested ones are not added.
         writeForeignDbf(c.File(QStringLiteral("old.dbf")), 87, "Stara");
         const QByteArray before = FileBytes(c.File(QStringLiteral("old.dbf")));
         {
             const IShpDbFilePtr f = c.Open(QStringLiteral("old"), {field("Ulice", idaUniString, 30)});
             ASSERT_TRUE(f);
             EXPECT_EQ(ShpDbFileWorld::FieldNames(f), QStringList({QStringLiteral("Name")}));
             EXPECT_EQ(f->RecordCount(), 1);
         }
         // Compared after the block has released the table, so that a write done on closing would
         // be noticed too.
         EXPECT_EQ(FileBytes(c.File(QStringLiteral("old.dbf"))), before);
         ExpectGdalReads(c.File(QStringLiteral("old.dbf")), 1);
     }},
    {"AccentedTwinsGiveOneField",
     [](ShpDbFileCases& c) {
         {
             // Both names become "Delka" once the accent is dropped. The first definition wins, so
             // the field is a double and the integer one disappears.
             const IShpDbFilePtr f =
                 c.Open(QStringLiteral("twins"), {field("Délka", idaDouble, 14), field("Delka", idaInt32)});
             ASSERT_TRUE(f);
             EXPECT_EQ(ShpDbFileWorld::FieldNames(f),
                       QStringList({"Kind", "Level", "Specif", "Number", "Gid", "Delka"}));
             // Index 5 is the first place after the five fixed fields, Kind to Gid.
             EXPECT_EQ(f->GetDataSource()->GetFields(5).DataType, idaDouble);
         }
         const QString out = ExpectGdalReads(c.File(QStringLiteral("twins.dbf")), 0);
         EXPECT_TRUE(out.contains(QStringLiteral("Delka: Real"))) << out.toStdString();
         // The table has no records, so GDAL's output names a field just in the schema; a single
         // occurrence means a single field.
         EXPECT_EQ(out.count(QStringLiteral("Delka")), 1) << out.toStdString();
     }},
    {"CodePageFileReadFirst",
     [](ShpDbFileCases& c) {
         const QString dbf = c.File(QStringLiteral("cz.dbf"));
         // The bytes are windows-1250 but the language byte says otherwise, so the text can come
         // out right only if the code page file is preferred.
         writeForeignDbf(dbf, 31, CzechWin1250);
         WriteFileBytes(c.File(QStringLiteral("cz.cpg")), "CP1250");
         {
             const IShpDbFilePtr f = c.Open(QStringLiteral("cz"), {});
             ASSERT_TRUE(f);
             EXPECT_EQ(ShpDbFileWorld::Texts(f, QStringLiteral("Name")), QStringList({Czech}));
         }
         // Without it the language byte says CP852, as GDAL reads it too.
         QFile::remove(c.File(QStringLiteral("cz.cpg")));
         // GDAL's reading of the same bytes serves as the expected text, so the wrongly decoded
         // string needs no spelling out here.
         const QString gdal = ExpectGdalReads(dbf, 1);
         const qsizetype at = gdal.indexOf(QStringLiteral("Name (String) = "));
         ASSERT_GE(at, 0) << gdal.toStdString();
         // The searched label is 16 characters long; the value runs from there to the end of the
         // line.
         const QString byByte = gdal.mid(at + 16).section(u'\n', 0, 0);
         // If both readings gave the same text, the comparison below could not tell which code
         // page was used.
         EXPECT_NE(byByte, Czech);
         const IShpDbFilePtr f = c.Open(QStringLiteral("cz"), {});
         ASSERT_TRUE(f);
         EXPECT_EQ(ShpDbFileWorld::Texts(f, QStringLiteral("Name")), QStringList({byByte}));
     }},
};

TEST_P(ShpDbFileCases, Behaves) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Edges, ShpDbFileCases, testing::ValuesIn(DbCases),
                         [](const testing::TestParamInfo<TDbCase>& i) { return std::string(i.param.name); });

// ---- the tables the system writes, in both code pages ----

struct TCodePageCase
{
    const char* name;
    tCodePageShp codePage;
    // Expected at offset 29 of the written header.
    int languageByte;
};
void PrintTo(const TCodePageCase& c, std::ostream* os) { *os << c.name; }

class ShpDbFileWritten : public ShpDbFileWorld, public testing::WithParamInterface<TCodePageCase>
{
};

// Writes one record through the table, then checks three things from outside: the language byte,
// the code page file and the values GDAL reads. The text must survive under both language bytes.
TEST_P(ShpDbFileWritten, ReadsBackThroughGdal)
{
    {
        const IShpDbFilePtr f = Open(QStringLiteral("ulice"), {field("Ulice", idaUniString, 30)}, GetParam().codePage);
        ASSERT_TRUE(f);
        TidaRecordBuffer rec(f->GetDataSource());
        // Clears the buffer first, so that a field not set afterwards is null and not leftover
        // memory.
        f->RecordNull(rec.Data());
        rec.Set(QStringLiteral("Kind"), 2);
        rec.Set(QStringLiteral("Level"), 7);
        rec.Set(QStringLiteral("Specif"), 0);
        rec.Set(QStringLiteral("Number"), 1001);
        rec.Set(QStringLiteral("Gid"), 123.5);
        rec.Set(QStringLiteral("Ulice"), Czech);
        // The dBase driver keeps no index: no record is found, each is added.
        EXPECT_FALSE(f->RecordExist(rec.Data()));
        ASSERT_TRUE(f->RecordWrite(rec.Data()));
        EXPECT_EQ(f->RecordCount(), 1);
    }
    const QByteArray dbf = FileBytes(File(QStringLiteral("ulice.dbf")));
    // Guards the access to byte 29: a ".dbf" header starts with 32 fixed bytes, and field
    // descriptions follow.
    ASSERT_GT(dbf.size(), 32);
    // Plain char may be signed, so the cast keeps a byte of 128 or more from comparing as a
    // negative number.
    EXPECT_EQ(static_cast<unsigned char>(dbf.at(29)), GetParam().languageByte);
    // The same for both cases: the chosen code page changes the language byte, not the encoding of
    // the text.
    EXPECT_EQ(FileBytes(File(QStringLiteral("ulice.cpg"))), QByteArray("CP1250"));
    const QString out = ExpectGdalReads(File(QStringLiteral("ulice.dbf")), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("Ulice (String) = ") + Czech)) << out.toStdString();
    // GDAL may report the number as a 32-bit or a 64-bit integer; either is accepted as long as
    // the value is right.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Number \\(Integer(64)?\\) = 1001"))))
        << out.toStdString();
}

const TCodePageCase CodePageCases[] = {
    {"Latin2", tCodePageShp::cpLatin2, 31},
    {"Ascii", tCodePageShp::cpAscii, 87},
};

INSTANTIATE_TEST_SUITE_P(CodePages, ShpDbFileWritten, testing::ValuesIn(CodePageCases),
                         [](const testing::TestParamInfo<TCodePageCase>& i) { return std::string(i.param.name); });

// A point shapefile and its attribute table, as an export writes them:
// other programs read the pair as one layer.
TEST_F(ShpDbFileWorld, ShapefileWithItsTable)
{
    {
        TIdaError error;
        // No such file exists yet, so the option to create is needed.
        const IShpFilePtr shp = TShpFile::Open(File(QStringLiteral("body.shp")), {ooCanCreate}, ctJTSK, uomtMetre, error);
        ASSERT_TRUE(shp) << IdaErrorToStr(error).toStdString();
        // The base name must equal that of the shapefile, since readers find body.dbf by body.shp.
        const IShpDbFilePtr dbf = Open(QStringLiteral("body"), {field("Ulice", idaUniString, 30)});
        ASSERT_TRUE(dbf);
        const QStringList streets{Czech, QStringLiteral("Dlouhá")};
        for (int i = 0; i < streets.size(); ++i) {
            // A shape and its attributes are matched by position alone, so each pass adds one of
            // both. The second pass, i = 1, gives x = -740000.5 - 1 = -740001.5, the point looked
            // for at the end.
            ASSERT_TRUE(shp->ElementAdd(karbo::test::ShpTestPoint(-740000.5 - i, -1045000.25)));
            TidaRecordBuffer rec(dbf->GetDataSource());
            // Kind, Level, Specif and Gid are not set here and stay null in the record.
            dbf->RecordNull(rec.Data());
            rec.Set(QStringLiteral("Number"), 1001 + i);
            rec.Set(QStringLiteral("Ulice"), streets[i]);
            ASSERT_TRUE(dbf->RecordWrite(rec.Data()));
        }
    }
    const QString out = ExpectGdalReads(File(QStringLiteral("body.shp")), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("Ulice (String) = ") + Czech)) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Ulice (String) = Dlouhá"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("POINT (-740001.5 -1045000.25)"))) << out.toStdString();
}

// The failure has to be reported in both ways, a null result and an error number, and must leave
// no file behind in the folder.
TEST_F(ShpDbFileWorld, UnknownSessionGivesErrorAndNil)
{
    TIdaError error;
    EXPECT_FALSE(TShpDbFile::Open(QStringLiteral("nobody"), Db, QStringLiteral("x"), {}, true, true, error,
                                  tCodePageShp::cpLatin2));
    EXPECT_NE(error.Number, idaNone);
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("x.dbf"))));
}

} // namespace

} // namespace shpdbfiletest
