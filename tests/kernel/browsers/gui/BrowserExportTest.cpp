// Records exported to CSV files and dBase tables: the files' exact bytes,
// and the tables read back through the dBase driver and with ogrinfo.
#include "kernel/browsers/gui/BrowserExport.h"

#include "BrowserFormSupport.h"
#include "BrowserWorld.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/ida/gui/CountingSource.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "support/ProgressLines.h"
#include "support/ShownMessages.h"
#include "support/TestSupport.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ostream>

namespace browserexporttest {

namespace {

// Literals in this file hold Czech text as UTF-8, so they go through fromUtf8. The code page of
// the output is applied later, in csv().
QString u(const char* s) { return QString::fromUtf8(s); }

QByteArray fileBytes(const QString& Path)
{
    QFile f(Path);
    // The marker keeps a file that cannot be opened apart from an empty one. Both would otherwise
    // read as empty bytes, and a test comparing two missing files would pass on nothing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The expected file: lines in windows-1250, each ended by CR LF.
QByteArray csv(const QStringList& Lines)
{
    // Starts empty, so an empty list gives no bytes at all. The last line gets its CR LF too,
    // which makes the comparison catch a missing final line end.
    QByteArray bytes;
    for (const QString& line : Lines)
        bytes += StrToAnsiBytes(line) + "\r\n";
    return bytes;
}

// A source that claims records of no size.
class TSizeless : public TCountingSource
{
public:
    using TCountingSource::TCountingSource;
    // The wrapped table keeps its records. Only the size reported here differs from it, so a test
    // can tell the effect of the size from that of an empty table.
    int GetRecordSize() const override { return 0; }
};

// A source whose record Id 7 has a count the file cannot hold.
class TBadSeventh : public TCountingSource
{
public:
    using TCountingSource::TCountingSource;
    // Overriding this overload hides the others of the same name in the base class, hence the
    // using declaration below it.
    QVariant GetTrueValue(const void* Rec, int Field) override
    {
        // The numbers are positions in ExportFields: 0 is Id and 5 is Count. Reordering that list
        // would spoil a different field without a compile error. The text returned has no numeric
        // value, so a numeric field cannot take it.
        if (Field == 5 && F->GetTrueValue(Rec, 0).toInt() == 7)
            return u("nečíslo");
        return F->GetTrueValue(Rec, Field);
    }
    using TCountingSource::GetTrueValue;
};

// The order is part of the tests: it fixes the cells of each CSV line and the field numbers used
// by TBadSeventh. DataSourceToCsv writes the field name as heading, while BrowserToCsv writes the
// Czech caption given last, so the two differ on purpose, as in Name and Jméno.
const TidaFields ExportFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
    TidaField::Make("Note", "", idaUniText, 0, fmData, "Poznámka"),
    TidaField::Make("Price", "", idaDouble, 0, fmData, "Cena"),
    TidaField::Make("Day", "", idaDate, 0, fmData, "Den"),
    TidaField::Make("Count", "", idaInt32, 0, fmData, "Počet"),
    TidaField::Make("Colours", "", idaInt64, 0, fmData, "Barvy"),
    TidaField::Make("Tags", "", idaUniString, 40, fmData, "Štítky"),
    TidaField::Make("NameLong", "", idaUniString, 10, fmData, "Jméno 2"),
});

// Shared ground for the export tests: a fresh table per test, helpers that fill it and show it in
// a browser, and a temporary folder for the output.
class BrowserExport : public testing::Test
{
protected:
    void SetUp() override
    {
        World = std::make_unique<BrowserWorld>();
        const IidaDatabasePtr db = World->Table()->GetDatabase();
        // The index on Id decides the order of the exported records. Tests expect ascending Id and
        // not the order of the Add calls.
        T = db->TableOpen(u("Export"), QString(), ExportFields,
                          MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)}),
                          TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(T) << db->GetLastErrorText().toStdString();
        // Needed before a session of type stDBF can be opened, which ReadBack does to check the
        // written tables.
        TidaDBFSession::RegisterDriver();
    }
    // Released in the reverse order of creation: the browser works on the table, and the table
    // comes from the database owned by World.
    void TearDown() override
    {
        Browser.reset();
        T.reset();
        World.reset();
    }
    // An invalid QVariant for Price, Day or Count leaves that field unset in the record. The tests
    // rely on this to see how a missing value is exported: 0 for the numbers, an empty cell for
    // the date.
    void Add(int Id, const QString& Name, const QString& Note, QVariant Price, QVariant Day, QVariant Count,
             qint64 Colours = 0, const QString& Tags = QString(), const QString& Long = QString())
    {
        TidaRecordBuffer rec(T);
        rec.Set("Id", Id);
        rec.Set("Name", Name);
        rec.Set("Note", Note);
        if (Price.isValid())
            rec.Set("Price", Price);
        if (Day.isValid())
            rec.Set("Day", Day);
        if (Count.isValid())
            rec.Set("Count", Count);
        rec.Set("Colours", Colours);
        rec.Set("Tags", Tags);
        rec.Set("NameLong", Long);
        // A failed assertion in a helper returns only from the helper. The calling test goes on
        // with the record missing and is still marked as failed.
        ASSERT_TRUE(T->RecordAdd(rec.Data())) << T->GetLastErrorText().toStdString();
    }
    void AddSample()
    {
        TDateTime day = 0;
        ASSERT_TRUE(TryStrToDate(u("1.2.2024"), day));
        // Record 1 gathers what a CSV cell must treat specially: quotes, the separator and a CR LF
        // inside a text. Colours is a bit mask where bit n stands for code n, so codes 1 and 3
        // give 2 + 8 = 10. Tags holds the same set as the text "1;3".
        Add(1, u("Řek \"A\";B"), u("první\r\ndruhý"), 2.5, day, 3, (1 << 1) | (1 << 3), u("1;3"));
        // Record 2 covers the other cases: a bare LF instead of CR LF, no price, date or count,
        // and the single code 2, whose mask is 4.
        Add(2, u("Dva\nřádky"), u("bez"), QVariant(), QVariant(), QVariant(), 1 << 2, u("2"));
    }
    // The browser over Source with these column descriptions, its columns in the default layout.
    TidaBrowser& Show(const IidaDataSourcePtr& Source, const TWizardFields& Wizards)
    {
        // Replaces the browser of an earlier call, so a reference returned before is dead after
        // the next Show in the same test.
        Browser = std::make_unique<TidaBrowser>();
        Browser->Activate(Source, Wizards, true);
        Browser->RestoreDefaultHeaderLayout();
        Browser->ChangeIndex(QString());
        return *Browser;
    }
    // The defaults describe a plain visible column, so a test spells out only what it changes.
    // Params names the code book for the code column types, or lists the items for wtItems.
    static TWizardField Col(const char* Name, TWizardDataType Type = wtUnchanged, const char* Params = "",
                            int Position = 0, TWizardVisible Visible = wvShow)
    {
        TWizardField w = karbo::test::Column(Name, Type);
        w.Params = u(Params);
        w.Position = Position;
        w.Visible = Visible;
        return w;
    }
    QString Path(const char* Name) const { return Dir.path() + u'/' + u(Name); }

    std::unique_ptr<BrowserWorld> World;
    IidaTablePtr T;
    std::unique_ptr<TidaBrowser> Browser;
    karbo::test::TempDir Dir;
};

TEST_F(BrowserExport, DataSourceToCsvWritesEveryFieldAsThePartsOfTheFormatSay)
{
    AddSample();
    karbo::test::TProgressLines lines;
    // The presenter lives on the stack, so the shared pointer gets a deleter that does nothing.
    // The scope is declared after it and therefore ends first, before the presenter is destroyed.
    TProgressPresenterScope scope(std::shared_ptr<TProgressPresenter>(&lines, [](TProgressPresenter*) {}));
    DataSourceToCsv(Path("all.csv"), T);
    const QByteArray bytes = fileBytes(Path("all.csv"));
    // Double quotes inside a text become two apostrophes, and both CR LF and a lone LF become one
    // pilcrow. A cell is quoted when it holds a separator, as "1;3" does, while the note with only
    // a pilcrow stays bare. The price 2.5 takes a decimal comma, and the empty NameLong leaves a
    // trailing semicolon.
    EXPECT_EQ(bytes, csv({u("Id;Name;Note;Price;Day;Count;Colours;Tags;NameLong"),
                          u("1;\"Řek ''A'';B\";první¶druhý;2,5;1.2.2024;3;10;\"1;3\";"),
                          u("2;Dva¶řádky;bez;0;;0;4;2;")}));
    // The pilcrow is the code page's own byte, and nothing precedes the header.
    EXPECT_TRUE(bytes.contains('\xB6'));
    EXPECT_TRUE(bytes.startsWith("Id;"));
    // The export has closed the progress it opened. A level left open would carry over into
    // whatever runs next.
    EXPECT_EQ(ProgressDepth(), 0);
}

TEST_F(BrowserExport, WholeNumbersAreBareDigitsThatASpreadsheetReadsAsNumbers)
{
    // Thousands and millions: the screen groups them, a CSV cell must not.
    Add(12345, u("Velké"), QString(), 1234567.5, QVariant(), 1234567, qint64(9876543210LL));
    Add(-40000, u("Záporné"), QString(), QVariant(), QVariant(), -2000000);
    DataSourceToCsv(Path("big.csv"), T);
    // The record added second comes first, because -40000 sorts before 12345 by Id. The value
    // 9876543210 does not fit 32 bits, so it also shows that the 64-bit field is not narrowed.
    EXPECT_EQ(fileBytes(Path("big.csv")), csv({u("Id;Name;Note;Price;Day;Count;Colours;Tags;NameLong"),
                                               u("-40000;Záporné;;0;;-2000000;0;;"),
                                               u("12345;Velké;;1234567,5;;1234567;9876543210;;")}));
}

TEST_F(BrowserExport, ASourceOfRecordSizeZeroGivesTheHeaderOnly)
{
    AddSample();
    // Two records are in the table, so the missing lines come from the size of 0 and not from a
    // lack of data.
    DataSourceToCsv(Path("none.csv"), std::make_shared<TSizeless>(T));
    EXPECT_EQ(fileBytes(Path("none.csv")), csv({u("Id;Name;Note;Price;Day;Count;Colours;Tags;NameLong")}));
}

TEST_F(BrowserExport, AnInterruptedExportKeepsTheWholeLinesWritten)
{
    for (int i = 1; i <= 5; ++i)
        Add(i, u("Osoba %1").arg(i), QString(), QVariant(), QVariant(), i);
    auto presenter = std::make_shared<karbo::test::TInterruptingLines>(2);
    TProgressPresenterScope scope(presenter);
    DataSourceToCsv(Path("part.csv"), T);
    EXPECT_EQ(fileBytes(Path("part.csv")), csv({u("Id;Name;Note;Price;Day;Count;Colours;Tags;NameLong"),
                                                u("1;Osoba 1;;0;;1;0;;"), u("2;Osoba 2;;0;;2;0;;")}));
}

TEST_F(BrowserExport, AFileThatCannotBeCreatedRaises)
{
    AddSample();
    // The parent folders do not exist and the export is expected not to create them. CSV errors
    // reach the caller as an exception, unlike those of BrowserToDbf, which go to the progress
    // presenter.
    EXPECT_THROW(DataSourceToCsv(Path("no/such/folder.csv"), T), Exception);
    // Progress must be unwound on the way out of the exception as well.
    EXPECT_EQ(ProgressDepth(), 0);
}

TEST_F(BrowserExport, BrowserToCsvTakesTheVisibleColumnsInDisplayOrderAndSplitsCodeSets)
{
    // Codes 1 to 3 match the bits and the text lists stored by AddSample, and each item becomes a
    // column of its own when code sets are split.
    World->AddCodeBook(u("Barvy"), {{1, u("Červená")}, {2, u("Zelená")}, {3, u("Modrá")}});
    AddSample();
    // Price hidden; Name shown first, Id second; the rest after them.
    TidaBrowser& b = Show(T, {Col("Id", wtUnchanged, "", 2), Col("Name", wtUnchanged, "", 1),
                              Col("Note", wtUnchanged, "", 0, wvHide), Col("Price", wtUnchanged, "", 0, wvNever),
                              Col("Day", wtUnchanged, "", 0, wvHide), Col("Count", wtUnchanged, "", 0, wvHide),
                              Col("Colours", wtCodeSet, "Barvy", 3), Col("Tags", wtCodeText, "Barvy", 4),
                              Col("NameLong", wtUnchanged, "", 0, wvHide)});
    // The same set is stored in two forms: Colours as a bit mask (wtCodeSet) and Tags as a
    // semicolon list (wtCodeText). Mask 10 and the text "1;3" must both give Ano;Ne;Ano, and mask
    // 4 and "2" must both give Ne;Ano;Ne. The item texts replace the column captions, so the three
    // headings appear twice.
    BrowserToCsv(Path("split.csv"), &b, true);
    EXPECT_EQ(fileBytes(Path("split.csv")),
              csv({u("Jméno;Číslo;Červená;Zelená;Modrá;Červená;Zelená;Modrá"),
                   u("\"Řek ''A'';B\";1;Ano;Ne;Ano;Ano;Ne;Ano"), u("Dva¶řádky;2;Ne;Ano;Ne;Ne;Ano;Ne")}));
    // Without splitting a code set is one column of its stored value.
    BrowserToCsv(Path("whole.csv"), &b, false);
    // The text "1;3" now sits in one cell and has to be quoted, because it contains the separator.
    // The mask 10 does not.
    EXPECT_EQ(fileBytes(Path("whole.csv")),
              csv({u("Jméno;Číslo;Barvy;Štítky"), u("\"Řek ''A'';B\";1;10;\"1;3\""), u("Dva¶řádky;2;4;2")}));
}

// --- dBase -------------------------------------------------------------------------------------

class BrowserDbf : public BrowserExport
{
protected:
    // The output read back through the dBase driver: one line per record,
    // "name=value" joined by "|", the field names first.
    QStringList ReadBack(const QString& Table)
    {
        QStringList rows;
        // A manager and session of its own open the file from disk, so the check does not lean on
        // any state the export may have kept.
        TidaManager ida;
        TidaSessionConfig cfg;
        cfg.Name = u("read");
        cfg.DBType = stDBF;
        cfg.ConnType = ctLocalServer;
        // Only the EXPECT form works here: a fatal assertion needs a function returning void.
        EXPECT_TRUE(ida.SessionAdd(cfg));
        const IidaTablePtr t = ida.TableOpen(u("read"), Dir.path(), Table, QString());
        if (!t) {
            // The failure is recorded and an empty list returned. Tests that index the rows assert
            // their number first, so they stop there and do not read past the end.
            ADD_FAILURE() << "no table " << Table.toStdString();
            return rows;
        }
        QStringList names;
        // Row 0 pairs each name with the number of its data type, so one comparison covers names,
        // types and field order.
        for (int i = 0; i < t->GetFieldCount(); ++i)
            names << t->GetFields(i).Name + u':' + QString::number(t->GetFields(i).DataType);
        rows << names.join(u'|');
        // One buffer of the record's size serves the whole loop. Its cells are turned into text
        // before RecordNull resets it for the next record.
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        for (bool more = t->First(); more; more = t->Next()) {
            t->RecordRead(rec.data(), false);
            QStringList cells;
            for (int i = 0; i < t->GetFieldCount(); ++i)
                cells << t->GetTrueValue(rec.data(), i).toString();
            // Cells follow the field order, so after a split at "|" cell i belongs to field i.
            // Test data must not contain that character.
            rows << cells.join(u'|');
            t->RecordNull(rec.data());
        }
        return rows;
    }
    // A second opinion from a reader that shares no code with the driver. An empty result means
    // that the tool was not found or printed nothing, and the caller turns that into a failure.
    static QString Ogrinfo(const QString& File)
    {
        const QString tool = QStandardPaths::findExecutable(u("ogrinfo"));
        if (tool.isEmpty())
            return QString();
        QProcess p;
        p.start(tool, {u("-ro"), u("-al"), u("-q"), File});
        // Waits at most a minute, so a hanging tool cannot block the run. What it printed by then
        // is what gets compared.
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(BrowserDbf, NamesTypesAndValuesOfTheTable)
{
    // The first and the last item agree in their first 8 plain letters.
    World->AddCodeBook(u("Barvy"), {{1, u("Červená tmavá")}, {2, u("Zelená")}, {3, u("Červená světlá")}});
    AddSample();
    // Note is hidden and must be absent from the table. Colours is split into three fields, so
    // cells 5 to 7 of each row are its items and Tags moves to cell 8.
    TidaBrowser& b = Show(T, {Col("Id"), Col("Name"), Col("Note", wtUnchanged, "", 0, wvHide),
                              Col("Price"), Col("Day"), Col("Count"), Col("Colours", wtCodeSet, "Barvy"),
                              Col("Tags", wtItems, "1=Jedna,2=Dvě"), Col("NameLong")});
    karbo::test::TProgressLines lines;
    TProgressPresenterScope scope(std::shared_ptr<TProgressPresenter>(&lines, [](TProgressPresenter*) {}));
    BrowserToDbf(Path("out.dbf"), &b, true);
    // A run without trouble reports nothing. Printing the lines on failure shows what the export
    // complained about.
    EXPECT_TRUE(lines.Lines.isEmpty()) << lines.Lines.join(u'\n').toStdString();
    const QStringList rows = ReadBack(u("out"));
    ASSERT_EQ(rows.size(), 3);
    // Split columns are Booleans with plain ASCII names of at most 8 characters.
    EXPECT_EQ(rows[0], QStringLiteral("Id:%1|Name:%2|Price:%3|Day:%4|Count:%5|Cervena1:%6|Zelena:%6|Cervena2:%6|Tags:%2|NameLong:%2")
                           .arg(idaInt32).arg(idaAnsiString).arg(idaDouble).arg(idaDate).arg(idaInt32).arg(idaBoolean));
    const QStringList first = rows[1].split(u'|'), second = rows[2].split(u'|');
    // The quotes come back unchanged. The replacement by apostrophes belongs to the CSV format
    // only.
    EXPECT_EQ(first[1], u("Řek \"A\";B"));
    // Mask 10 has bits 1 and 3 set, so the first and third items are true. Mask 4 of the second
    // record gives the opposite pattern.
    EXPECT_EQ(first.mid(5, 3), (QStringList{u("true"), u("false"), u("true")}));
    EXPECT_EQ(second.mid(5, 3), (QStringList{u("false"), u("true"), u("false")}));
    // Numbers never given are 0; a date never given stays empty.
    EXPECT_EQ(second[2], u("0"));
    EXPECT_EQ(second[4], u("0"));
    EXPECT_EQ(second[3], QString());
    // The date comes back as a day number: 1 February 2024 is day 45323 counted from 30 December
    // 1899.
    EXPECT_EQ(first[3], u("45323"));
    const QString listed = Ogrinfo(Path("out.dbf"));
    ASSERT_FALSE(listed.isEmpty()) << "ogrinfo of gdal-bin is needed";
    // The bracket after the name shows that the field name ends there and was not made longer.
    EXPECT_TRUE(listed.contains(u("Cervena1 ("))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u("Cervena2 ("))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u("Name (String) = Řek \"A\";B"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u("Price (Real) = 2.5"))) << listed.toStdString();
}

TEST_F(BrowserDbf, DecodedColumnsBecomeTextsOfTheirSizes)
{
    AddSample();
    // Each column type here replaces the stored value by a decoded text, so the width of the
    // output field follows from the type and not from the source field. Id, an integer, becomes a
    // text of 10.
    TidaBrowser& b = Show(T, {Col("Id", wtGrfKind), Col("Name", wtDistrict), Col("Note", wtUnchanged, "", 0, wvHide),
                              Col("Price", wtCadaster), Col("Day", wtUser), Col("Count", wtRdnRoadClass),
                              Col("Colours", wtCodeSet, "Barvy"), Col("Tags", wtSpecial),
                              Col("NameLong", wtStreet)});
    BrowserToDbf(Path("decoded.dbf"), &b, false);
    TidaManager ida;
    TidaSessionConfig cfg;
    cfg.Name = u("read");
    cfg.DBType = stDBF;
    cfg.ConnType = ctLocalServer;
    ASSERT_TRUE(ida.SessionAdd(cfg));
    const IidaTablePtr t = ida.TableOpen(u("read"), Dir.path(), u("decoded"), QString());
    ASSERT_TRUE(t);
    QStringList sizes;
    for (int i = 0; i < t->GetFieldCount(); ++i)
        sizes << QString::number(t->GetFields(i).DataSize);
    // The sizes stand in column order with the hidden Note left out: Id 10, Name 30, Price 50, Day
    // 80, Count 20, Colours and Tags 254 each, NameLong 64. 254 is the widest character field of a
    // classic dBase table.
    EXPECT_EQ(sizes, (QStringList{u("10"), u("30"), u("50"), u("80"), u("20"), u("254"), u("254"), u("64")}));
}

TEST_F(BrowserDbf, AnExistingFileIsReplacedOnlyByACompleteOne)
{
    AddSample();
    TidaBrowser& b = Show(T, {Col("Id"), Col("Name")});
    BrowserToDbf(Path("keep.dbf"), &b, false);
    const QByteArray before = fileBytes(Path("keep.dbf"));
    // The .cpg file beside the table names its code page. It has to survive a failed run together
    // with the table, or the old texts would be read in the wrong encoding.
    const QByteArray cpg = fileBytes(Path("keep.cpg"));
    ASSERT_FALSE(before.isEmpty());
    ASSERT_NE(cpg, QByteArray("<missing>"));
    // A second run that cannot create its table leaves the old one alone.
    Add(3, u("Třetí"), QString(), QVariant(), QVariant(), 1);
    // More columns and a third record make the new table differ from the old one, so a replacement
    // would show in the bytes. The earlier reference b must not be used from here on.
    TidaBrowser& broken = Show(T, {Col("Id"), Col("Name"), Col("Note"), Col("Price"), Col("Day"), Col("Count"),
                                   Col("Colours"), Col("Tags"), Col("NameLong")});
    karbo::test::TProgressLines lines;
    TProgressPresenterScope scope(std::shared_ptr<TProgressPresenter>(&lines, [](TProgressPresenter*) {}));
    // The export builds its table under this working name first. A folder already there makes
    // creating it fail, while keep.dbf itself stays writable.
    ASSERT_TRUE(QDir().mkpath(Path("keep~export.dbf")));
    // The failure does not come out as an exception. It is expected as exactly one message in the
    // presenter.
    BrowserToDbf(Path("keep.dbf"), &broken, false);
    ASSERT_EQ(lines.Lines.size(), 1);
    EXPECT_TRUE(lines.Lines[0].contains(u("Chyba otevření výstupní tabulky<BR>Popis chyby: "))) << lines.Lines[0].toStdString();
    EXPECT_EQ(fileBytes(Path("keep.dbf")), before);
    EXPECT_EQ(fileBytes(Path("keep.cpg")), cpg);
    // The obstacle has to go, or the next run would fail in the same way.
    QDir(Path("keep~export.dbf")).removeRecursively();
    // A complete run replaces it.
    BrowserToDbf(Path("keep.dbf"), &broken, false);
    // One row of names and three records, so the record added in between is there. The working
    // file must be gone as well.
    EXPECT_EQ(ReadBack(u("keep")).size(), 4);
    EXPECT_FALSE(QFile::exists(Path("keep~export.dbf")));
}

TEST_F(BrowserDbf, AFailedRecordIsReportedAndTheExportGoesOn)
{
    for (int i = 1; i <= 9; ++i)
        Add(i, u("Osoba %1").arg(i), QString(), QVariant(), QVariant(), i);
    // Count is among the columns because it is the field the wrapper spoils. Ids run from 1 to 9
    // in index order, so Id 7 is also the seventh record, the number the message gives.
    TidaBrowser& b = Show(std::make_shared<TBadSeventh>(T), {Col("Id"), Col("Name"), Col("Count")});
    karbo::test::TProgressLines lines;
    TProgressPresenterScope scope(std::shared_ptr<TProgressPresenter>(&lines, [](TProgressPresenter*) {}));
    BrowserToDbf(Path("bad.dbf"), &b, false);
    ASSERT_EQ(lines.Lines.size(), 1) << lines.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.Lines[0].contains(u("Záznam č. 7 se nepodařilo exportovat!<BR>Zpráva: "))) << lines.Lines[0].toStdString();
    const QStringList rows = ReadBack(u("bad"));
    // The row of names and eight records: record 7 is left out, while 8 and 9 after it are still
    // written.
    EXPECT_EQ(rows.size(), 1 + 8);
}

TEST_F(BrowserDbf, ATextLongerThanItsFieldIsCutAndCounted)
{
    // A district column is a text of 30 characters, whatever its source field holds.
    const QString longName = u("Městská část ") + QString(25, u'x');
    // The name has 13 + 25 = 38 characters. It fits the source field of 40, so the cut to 30 can
    // only happen in the export.
    Add(1, longName, QString(), QVariant(), QVariant(), 1);
    Add(2, u("Střed"), QString(), QVariant(), QVariant(), 1);
    TidaBrowser& b = Show(T, {Col("Id"), Col("Name", wtDistrict)});
    karbo::test::TProgressLines lines;
    TProgressPresenterScope scope(std::shared_ptr<TProgressPresenter>(&lines, [](TProgressPresenter*) {}));
    BrowserToDbf(Path("cut.dbf"), &b, false);
    ASSERT_EQ(lines.Lines.size(), 1) << lines.Lines.join(u'\n').toStdString();
    // The loss is told in one message that ends with the count. "Střed" fits its field and must
    // not be counted.
    EXPECT_TRUE(lines.Lines[0].endsWith(u("Počet textů zkrácených na šířku položky: 1"))) << lines.Lines[0].toStdString();
    const QStringList rows = ReadBack(u("cut"));
    ASSERT_EQ(rows.size(), 3);
    // The cut counts characters: the 13 of the accented beginning and 17 of the x's remain.
    EXPECT_EQ(rows[1].split(u'|')[1], longName.left(30));
    EXPECT_EQ(rows[2].split(u'|')[1], u("Střed"));
}

} // namespace

// ---- a full disk ----------------------------------------------------------------

// The disk has no room for the export's last byte (files may not grow past
// it), for a new file and for one over an older file of the name.
struct TFullCase
{
    const char* Name;
    bool Dbf;
    bool Older;
};
// GoogleTest finds this by the type's namespace and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const TFullCase& c, std::ostream* os) { *os << c.Name; }

class BrowserFullDisk : public BrowserExport, public testing::WithParamInterface<TFullCase>
{
};

TEST_P(BrowserFullDisk, SaysWhichFileFailedAndLeavesTheOlderFileAsItWas)
{
    const TFullCase& c = GetParam();
    for (int i = 1; i <= 300; ++i)
        Add(i, u("Osoba %1").arg(i), u("poznámka"), QVariant(), QVariant(), i);
    TidaBrowser& b = Show(T, {Col("Id"), Col("Name"), Col("Note"), Col("Count")});
    const QString file = Path(c.Dbf ? "vystup.dbf" : "vystup.csv");
    const auto run = [&] {
        if (c.Dbf)
            BrowserToDbf(file, &b, false);
        else
            BrowserToCsv(file, &b, false);
    };
    // The first run has no limit. It gives the full size from which the limit is derived, and its
    // files serve as the older ones where the case wants them.
    run();
    const qint64 whole = QFileInfo(file).size();
    // Guards the limit below: a tiny or empty file would make "one byte less" meaningless.
    ASSERT_GT(whole, 1000);
    QStringList older;
    for (const QString& f : QDir(Dir.path()).entryList(QDir::Files)) {
        // For a new file everything the first run wrote is removed, and the list stays empty.
        // Otherwise each file is kept as its name and content in hex, which includes files written
        // beside the table.
        if (!c.Older) {
            ASSERT_TRUE(QFile::remove(Dir.path() + u'/' + f));
        } else {
            older << f + u'=' + QString::fromLatin1(fileBytes(Dir.path() + u'/' + f).toHex());
        }
    }
    karbo::test::TProgressLines lines;
    TProgressPresenterScope scope(std::shared_ptr<TProgressPresenter>(&lines, [](TProgressPresenter*) {}));
    QString raised;
    {
        // One byte short, so the failure comes at the very end, where a missed check on the last
        // write or on closing would pass unnoticed. The block ends the limit before the results
        // are examined.
        karbo::test::TFileSizeLimit full{rlim_t(whole - 1)};
        ASSERT_TRUE(full.Set());
        try {
            run();
        } catch (const Exception& e) {
            // Only the CSV export is expected to raise. For dBase this stays empty and the text is
            // taken from the presenter instead.
            raised = e.Message();
        }
    }
    const QString said = c.Dbf ? lines.Lines.join(u'\n') : raised;
    EXPECT_TRUE(said.contains(file + u(" se nepodařilo zapsat: disk je plný"))) << said.toStdString();
    if (c.Dbf) {
        EXPECT_EQ(lines.Lines.size(), 1) << said.toStdString();
    }
    QStringList now;
    // Hidden files are listed too, so a leftover working file would show up as an extra entry. In
    // the cases without an older file the folder must be empty again.
    for (const QString& f : QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden))
        now << f + u'=' + QString::fromLatin1(fileBytes(Dir.path() + u'/' + f).toHex());
    EXPECT_EQ(now, older);
    // With room again the export is whole.
    run();
    // The failed run must leave nothing behind that hinders the next one, neither a file nor an
    // open state.
    EXPECT_EQ(QFileInfo(file).size(), whole);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BrowserFullDisk,
                         testing::Values(TFullCase{"CsvNew", false, false}, TFullCase{"CsvOverAnOlder", false, true},
                                         TFullCase{"DbfNew", true, false}, TFullCase{"DbfOverAnOlder", true, true}),
                         [](const testing::TestParamInfo<TFullCase>& I) { return std::string(I.param.Name); });

// ---- an interrupted export ------------------------------------------------------

// Each export interrupted after its second of five records keeps the two and
// says in its window that the file holds only those.
enum class TExportKind { SourceCsv, BrowserCsv, BrowserDbf };
struct TInterruptCase
{
    const char* Name;
    TExportKind Kind;
};
void PrintTo(const TInterruptCase& c, std::ostream* os) { *os << c.Name; }

class BrowserInterrupted : public BrowserExport, public testing::WithParamInterface<TInterruptCase>
{
};

TEST_P(BrowserInterrupted, KeepsTheRecordsWrittenAndSaysTheFileHoldsOnlyThem)
{
    const TInterruptCase& c = GetParam();
    for (int i = 1; i <= 5; ++i)
        Add(i, u("Osoba %1").arg(i), QString(), QVariant(), QVariant(), i);
    TidaBrowser& b = Show(T, {Col("Id"), Col("Name"), Col("Note", wtUnchanged, "", 0, wvHide),
                              Col("Price", wtUnchanged, "", 0, wvHide), Col("Day", wtUnchanged, "", 0, wvHide),
                              Col("Count"), Col("Colours", wtUnchanged, "", 0, wvHide),
                              Col("Tags", wtUnchanged, "", 0, wvHide), Col("NameLong", wtUnchanged, "", 0, wvHide)});
    const QString file = Path(c.Kind == TExportKind::BrowserDbf ? "cast.dbf" : "cast.csv");
    // One presenter plays both parts: it interrupts after two records and collects the message
    // checked below.
    auto presenter = std::make_shared<karbo::test::TInterruptingLines>(2);
    {
        TProgressPresenterScope scope(presenter);
        switch (c.Kind) {
        case TExportKind::SourceCsv: DataSourceToCsv(file, T); break;
        case TExportKind::BrowserCsv: BrowserToCsv(file, &b, false); break;
        case TExportKind::BrowserDbf: BrowserToDbf(file, &b, false); break;
        }
    }
    int records = 0;
    if (c.Kind == TExportKind::BrowserDbf) {
        // The count in the header and the records in the file agree: the
        // header's length, the records and the end mark, nothing more.
        const QByteArray bytes = fileBytes(file);
        // The header fields read next reach up to byte 11, so a shorter file has to stop the test
        // here.
        ASSERT_GE(bytes.size(), 12);
        // dBase stores these numbers with the low byte first. The record count takes four bytes
        // from offset 4, and the lower two are enough for a count this small.
        records = uchar(bytes[4]) | uchar(bytes[5]) << 8;
        const int headerLength = uchar(bytes[8]) | uchar(bytes[9]) << 8;
        const int recordLength = uchar(bytes[10]) | uchar(bytes[11]) << 8;
        // The sum fails if the header still counts all five records, or if part of a third record
        // follows the second.
        EXPECT_EQ(bytes.size(), headerLength + records * recordLength + 1);
        EXPECT_EQ(bytes.back(), '\x1a');
    } else {
        // Each line ends in CR LF, so their number less one for the header is the number of
        // records. The sample names hold no line breaks that could disturb the count.
        records = int(fileBytes(file).count("\r\n")) - 1;
    }
    EXPECT_EQ(records, 2);
    // The same single message is expected from all three exports, with the full path of the file
    // and both the written and the total number of records.
    ASSERT_EQ(presenter->Lines.size(), 1) << presenter->Lines.join(u'\n').toStdString();
    EXPECT_TRUE(presenter->Lines[0].endsWith(
        u("Export přerušen uživatelem: soubor %1 obsahuje jen prvních 2 z 5 záznamů.").arg(file)))
        << presenter->Lines[0].toStdString();
    EXPECT_EQ(ProgressDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserInterrupted,
                         testing::Values(TInterruptCase{"SourceCsv", TExportKind::SourceCsv},
                                         TInterruptCase{"BrowserCsv", TExportKind::BrowserCsv},
                                         TInterruptCase{"BrowserDbf", TExportKind::BrowserDbf}),
                         [](const testing::TestParamInfo<TInterruptCase>& I) { return std::string(I.param.Name); });

} // namespace browserexporttest
