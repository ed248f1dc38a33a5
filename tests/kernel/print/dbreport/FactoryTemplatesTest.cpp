// The factory report templates that come with the program, each read through
// the template manager as a user's list report reads it, laid out over a
// real engine table with the columns of its list, exported to PDF and read
// back with pdftotext: the headings and the records are on the pages.
#include "kernel/base/DateTime.h"
#include "kernel/forms/templates/Template.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaSession.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/DbReportExport.h"

#include "support/PdfTools.h"
#include "support/TemplateWorld.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

namespace factorytemplatestest {

// Each TFactoryCase row drives one run of the parameterized test: its group and name pick the
// template, and its fields build the table of a TListTable and afterwards serve as the
// expectations for the text of the PDF. A field's caption is therefore both the column's caption
// in the table and a text that must turn up on the pages. The TListTable also lends its directory
// to PdfText for the exported file, so it has to live until the text is read back. A second test
// goes through the built-in templates on its own and fixes their number.
struct TListField
{
    // Used both to declare the column and to address it in SetValue, so the two cannot drift
    // apart.
    const char* Name;
    // Decides the sample value that the records get and which checks apply: pictures have no
    // caption check, dates get a format check.
    TidaFieldType Type;
    // Compared after runs of white space are collapsed to one blank, so a heading broken over two
    // lines still matches, but its words and accents must agree exactly.
    const char* Caption;
};

// A factory template and the columns of the list that its group's browser
// shows (the fields the browser's table declares, with their captions).
struct TFactoryCase
{
    // Also becomes part of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* Group;
    // Looked up exactly as written here, so it must keep the spelling under which the template is
    // registered, whatever that spelling is.
    const char* Name;
    std::vector<TListField> Fields;
    // The pages of 60 records: a list continues on further pages, a
    // picture template prints a page per record.
    int MinPages;
    // Compared with "width is greater than height" for equality, so a portrait template that turns
    // landscape fails just as the reverse does.
    bool Landscape = false;
};

// gtest finds this overload through the namespace of its argument and shows "group/name" in its
// messages instead of a dump of the struct's bytes.
void PrintTo(const TFactoryCase& C, std::ostream* Os)
{
    *Os << C.Group << "/" << QString::fromUtf8(C.Name).toStdString();
}

// Shared by two groups. It has to stand above Cases, which copies it while the globals of this
// file are initialized in their order.
const std::vector<TListField> DocumentFields = {
    {"DocId", idaInt32, "Dokument"},          {"Caption", idaUniString, "Popis"},
    {"SourceName", idaUniString, "Jméno souboru"}, {"AcquisitionDate", idaDateTime, "Datum zpracování"},
    {"Size", idaInt64, "Velikost [B]"},       {"ObjectCount", idaWord32, "Objekty"},
    {"Picture", idaPicture, "Obrázek"}};

// A page per document: what it is, its file and its picture.
const std::vector<TListField> PictureFields = {{"Caption", idaUniString, "Popis"},
                                               {"SourceName", idaUniString, "Jméno souboru"},
                                               {"AcquisitionDate", idaDateTime, "Datum zpracování"},
                                               {"Picture", idaPicture, "Obrázek"}};

// MinPages is a lower bound for 60 records: 2 only asks that the list runs past its first page, 10
// allows six records a page on average, and 60 asks for a page per record. The position of a row
// goes into its test's name, so a row inserted in the middle renames the tests after it. The rows
// match the 17 list templates counted in the last test.
const std::vector<TFactoryCase> Cases = {
    {"DocumentLink", "standardní výpis A4", DocumentFields, 2},
    {"DocumentLink", "obrázek A4 na výšku", PictureFields, 60},
    {"DocumentLink", "obrázek A4 na šířku", PictureFields, 60, true},
    {"DocumentSite", "standardní výpis A4", DocumentFields, 2},
    {"DocumentSite", "obrázek A4 na výšku", PictureFields, 60},
    {"DocumentSite", "obrázek A4 na šířku", PictureFields, 60, true},
    {"Street", "starndardní výpis A4",
     {{"StreetNumber", idaInt32, "Číslo ulice"}, {"Name", idaUniString, "Název ulice"},
      {"RiseDate", idaDate, "Datum vzniku ulice"}, {"LapLengthInv", idaDouble, "Inventární délka ulice"},
      {"LapLengthTotal", idaDouble, "Celková délka ulice"}, {"LapLengthMap", idaDouble, "Mapová délka ulice"}},
     2},
    {"StreetLap", "starndardní výpis A4",
     {{"Number", idaInt32, "Číslo objektu"}, {"StreetLapName", idaUniString, "Název úseku"},
      {"Crossing1", idaInt32, "Křižovatka I"}, {"Crossing2", idaInt32, "Křižovatka II"},
      {"Category", idaUniString, "Kategorie komunikace"}, {"MapLength", idaSingle, "Mapová délka"}},
     2},
    {"StreetLap", "dlaždicový výpis A4",
     {{"Number", idaInt32, "Číslo objektu"}, {"StreetLapName", idaUniString, "Název úseku"},
      {"StreetNumber", idaInt32, "Ulice"}, {"Crossing1", idaInt32, "Křižovatka I"},
      {"Crossing2", idaInt32, "Křižovatka II"}, {"Category", idaUniString, "Kategorie komunikace"},
      {"CommunicationClass", idaByte, "Třída komunikace"}, {"StreetLapState", idaByte, "Stav úseku"},
      {"MapLength", idaSingle, "Mapová délka"}},
     10},
    {"Crossing", "starndardní výpis A4",
     {{"CrossingNumber", idaInt32, "Číslo křižovatky"}, {"Name", idaUniString, "Název křižovatky"},
      {"MainStreetNumber", idaInt32, "Hlavní ulice"}, {"SecondStreetNumber", idaInt32, "Vedlejší ulice"},
      {"CrossingType", idaByte, "Typ křižovatky"}, {"Streets", idaUniString, "Ramena"}},
     2},
    {"Sec", "starndardní výpis A4",
     {{"CodeName", idaUniString, "Název číselníku"}, {"Number", idaInt32, "Číslo"},
      {"Name", idaUniString, "Název"}, {"Area", idaInt32, "Výměra [m2]"}},
     2},
    {"Grf", "standardní výpis",
     {{"Kind", idaByte, "Druh"}, {"Level", idaWord16, "Vrstva"}, {"Specif", idaInt32, "Specifikace"},
      {"Number", idaInt32, "Číslo objektu"}},
     2},
    {"CodeBook", "standardní výpis A4",
     {{"Code", idaInt64, "Kód"}, {"Text", idaUniString, "Text"}, {"ParentCode", idaInt64, "Předek"},
      {"Active", idaBoolean, "Aktivní"}, {"Fixed", idaBoolean, "Fixní"}},
     2},
    {"CodeBook", "výpis s obrázky A4",
     {{"Code", idaInt64, "Kód"}, {"Text", idaUniString, "Text"}, {"Picture", idaPicture, "Obrázek"}}, 5},
    {"ArchiveAct", "standardní výpis A4",
     {{"GroupId", idaInt32, "Číslo akce"}, {"GroupName", idaUniString, "Název operace"},
      {"ObjectName", idaUniString, "Název objektu"}, {"User", idaWord32, "Uživatel"},
      {"UpdateTime", idaDateTime, "Datum a čas provedení"}, {"GrfCount", idaInt32, "Objektů změněno"},
      {"DbCount", idaInt32, "Záznamů změneno"}},
     2},
    {"ArchiveDb", "výpis akce A4 na výšku",
     {{"GroupId", idaInt32, "Číslo skupiny"}, {"Act_GroupName", idaUniString, "Název operace"},
      {"Act_User", idaUniString, "Uživatel"}, {"Act_UpdateTime", idaDateTime, "Datum a čas provedení"},
      {"Id", idaInt32, "Pořadí"}, {"TableName", idaUniString, "Tabulka"}, {"ObjectName", idaUniString, "Jméno objektu"},
      {"Kind", idaByte, "Druh objektu"}, {"Level", idaWord16, "Vrstva objektu"}, {"Number", idaInt32, "Číslo objektu"},
      {"State", idaByte, "Stav záznamu"}},
     2},
    {"ArchiveDb", "standardní výpis A4 na šířku",
     {{"GroupId", idaInt32, "Číslo skupiny"}, {"Act_GroupName", idaUniString, "Název operace"},
      {"Act_User", idaUniString, "Uživatel"}, {"Act_UpdateTime", idaDateTime, "Datum a čas provedení"},
      {"Id", idaInt32, "Pořadí"}, {"TableName", idaUniString, "Tabulka"}, {"ObjectName", idaUniString, "Jméno objektu"},
      {"Kind", idaByte, "Druh objektu"}, {"Level", idaWord16, "Vrstva objektu"}, {"Number", idaInt32, "Číslo objektu"},
      {"State", idaByte, "Stav záznamu"}},
     2, true},
};

// A table of the embedded engine with the list's columns and 60 records:
// numbers 1001…, texts "Záznam 1"…, one group per ten records.
struct TListTable
{
    // Declared first and so destroyed last: the manager and the table, whose files lie in it, are
    // gone by then.
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Mgr = std::make_shared<TidaManager>();
    // Stays null when the table cannot be opened. The constructor then returns without records,
    // and the test checks the pointer before going on.
    IidaTablePtr Table;

    // gtest's fatal assertions cannot be used in a constructor, so failures are recorded with
    // EXPECT and it is left to the caller to stop.
    explicit TListTable(const std::vector<TListField>& Fields)
    {
        // Comes before the session is added and opened, because the session's type needs its
        // driver. It runs again for every table built in the same process.
        TidaNexusSession::RegisterDriver();
        TidaSessionConfig cfg;
        cfg.Name = QStringLiteral("factory");
        cfg.DBType = stNexus4;
        cfg.ConnType = ctLocalServer;
        EXPECT_TRUE(Mgr->SessionAdd(cfg));
        EXPECT_TRUE(Mgr->SessionOpen(cfg.Name)->DatabaseCreate(QStringLiteral("data"), {Dir.path()}));
        TidaFields fields;
        // Added to every table besides the list's own columns. The index needs a column that is
        // present whatever the list declares, so no list may have a field called RecNo.
        fields.append(TidaField::Make("RecNo", "", idaInt32, 0, fmData, "Pořadí záznamu"));
        for (const TListField& f : Fields)
            fields.append(TidaField::Make(f.Name, "", f.Type, f.Type == idaUniString ? 60 : 0, fmData, f.Caption));
        Table = Mgr->TableOpen(cfg.Name, QStringLiteral("data"), QStringLiteral("List"), QString(), fields,
                               MakeIdaIndices({TidaIndex::Make("ByNo", "RecNo", "Podle pořadí", true, true, false, false)}),
                               TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        EXPECT_NE(Table, nullptr);
        if (!Table)
            return;
        // One buffer serves all the records. Its size is known only from the opened table, which
        // lays out the columns.
        std::vector<char> rec(size_t(Table->GetRecordSize()), 0);
        for (int i = 1; i <= 60; ++i) {
            // Clears what the previous round left in the shared buffer. Fields that get no value
            // below, the pictures, stay as this call leaves them.
            Table->RecordNull(rec.data());
            Table->SetValue(rec.data(), QStringLiteral("RecNo"), i);
            for (const TListField& f : Fields) {
                const QString name = QString::fromUtf8(f.Name);
                switch (f.Type) {
                case idaUniString: Table->SetValue(rec.data(), name, QStringLiteral("Záznam %1").arg(i)); break;
                // Alternates, so that both values occur in the list: record 1 is false, record 2
                // is true.
                case idaBoolean: Table->SetValue(rec.data(), name, i % 2 == 0); break;
                // No picture is stored, so the picture templates have to print their page for a
                // record without one.
                case idaPicture: break;
                case idaDate:
                // A date is set as a day number without a fraction: record 1 gets 45001 and record
                // 60 gets 45060. The test later looks for the first of them in its printed form.
                case idaDateTime: Table->SetValue(rec.data(), name, 45000.0 + i); break;
                // Kept to 0 to 6, since the values from 1001 up used for other numbers do not fit
                // in a byte.
                case idaByte: Table->SetValue(rec.data(), name, i % 7); break;
                // Other numeric columns run from 1001 to 1060. For GroupId the integer division
                // makes the steps: records 1 to 10 give 100, record 11 gives 101 and record 60
                // gives 105, six groups in all.
                default:
                    // The group of the archive's records: ten records an action.
                    Table->SetValue(rec.data(), name, name == u"GroupId" ? 100 + (i - 1) / 10 : 1000 + i);
                }
            }
            EXPECT_TRUE(Table->RecordAdd(rec.data()));
        }
    }
    ~TListTable()
    {
        // The table is released before its database is deleted, so that no handle of this object
        // is still open on it.
        Table.reset();
        if (IidaSessionPtr s = Mgr->SessionOpen(QStringLiteral("factory")))
            s->DatabaseDelete(QStringLiteral("data"));
    }
};

// The PDF written into Dir as pdftotext reads it, in the order the page
// draws its texts: a heading wrapped between its words inside its cell
// reads whole once the line breaks are blanks.
QString PdfText(const QByteArray& Pdf, const karbo::test::TempDir& Dir, int& Pages)
{
    // The name is fixed, so a directory holds one report at a time. When the file cannot be
    // written completely, the result is empty and Pages keeps the caller's value.
    const QString file = Dir.path() + QStringLiteral("/report.pdf");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(Pdf) != Pdf.size())
        return QString();
    // Flushes the buffered bytes to the disk; the external tools open the file by its name and
    // would otherwise see it incomplete.
    out.close();
    Pages = karbo::test::PdfPages(file);
    // The closing dash sends the text to standard output instead of to a file next to the PDF.
    return karbo::test::Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file, QStringLiteral("-")});
}

// Only ties the parameter type to the tests. The template world and the table are locals of the
// test body, so each case starts with new ones.
class FactoryTemplatesTest : public testing::TestWithParam<TFactoryCase>
{
};

// Goes the whole way for one case: find and read the template, fill a table, prepare the report,
// export it and search the text. Steps on which the rest depends are ASSERTs, while the checks of
// the content are EXPECTs, so one run reports every missing heading.
TEST_P(FactoryTemplatesTest, ReadsFromTheProgramAndPrintsItsListToPdf)
{
    const TFactoryCase& c = GetParam();
    karbo::test::TTemplateWorld world;
    const QString group = QString::fromUtf8(c.Group);
    const QString name = QString::fromUtf8(c.Name);
    QStringList offered;
    world.Mgr->ListNames(tmFastReport, group, tacFactory, offered);
    EXPECT_TRUE(offered.contains(name)) << offered.join(u',').toStdString();
    QString data;
    ASSERT_TRUE(world.Mgr->Read(tmFastReport, group, tacFactory, name, data))
        << world.Mgr->ReadFailure().toStdString();
    TListTable table(c.Fields);
    ASSERT_NE(table.Table, nullptr);
    TdbReport report;
    ASSERT_NO_THROW(report.LoadFromXMLText(data));
    // Each entry is a group, a name and a value. The names are those that templates write in
    // square brackets, and the values have to be there before Prepare lays out the report.
    report.Scope.AppVariables = {{QStringLiteral("Seznam"), QStringLiteral("Název seznamu"), QStringLiteral("Seznam pro zkoušku")},
                                 {QStringLiteral("Seznam"), QStringLiteral("Filtr seznamu"), QStringLiteral("Vše")},
                                 {QStringLiteral("Seznam"), QStringLiteral("Třídění seznamu"), QStringLiteral("Podle pořadí")}};
    // Answers with the same text whatever number the report asks for.
    report.Scope.FixedValue = [](int) { return QStringLiteral("Karbolinex"); };
    ASSERT_NO_THROW(report.Prepare(table.Table, false));
    EXPECT_EQ(report.RecordCount(), 60);
    EXPECT_GE(report.PageCount(), c.MinPages);
    EXPECT_EQ(report.TemplateWidth() > report.TemplateHeight(), c.Landscape);
    int pages = 0;
    // The page count is filled in by the same call, from the written file and not from the report,
    // which makes the comparison below an independent one.
    const QString text = PdfText(ExportDbReport(report, fretPDF), table.Dir, pages);
    // Has to stop the test: on an empty text the later checks that something is absent would pass
    // without proving anything.
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
    EXPECT_TRUE(text.contains(u"Seznam pro zkoušku"));
    // The total is known only once all the pages are laid out, so this shows that the footer got
    // the final number and not an interim one.
    EXPECT_TRUE(text.contains(QStringLiteral("Strana 1 z %1").arg(report.PageCount())));
    EXPECT_EQ(pages, report.PageCount());
    // The font's ligatures ("ﬁ") read as their letters.
    const QString words = text.normalized(QString::NormalizationForm_KC).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const TListField& f : c.Fields) {
        if (f.Type != idaPicture) {
            // Only the first 400 characters go into the message, enough to see the headings
            // without the whole report.
            EXPECT_TRUE(words.contains(QString::fromUtf8(f.Caption))) << f.Caption << " in: " << words.left(400).toStdString();
        }
    }
    // The first and the last record are printed.
    for (const TListField& f : c.Fields) {
        // All the text columns of a record hold the same value, so the first one is enough. A list
        // without a text column, such as Grf, passes through without this check.
        if (f.Type == idaUniString) {
            EXPECT_TRUE(text.contains(u"Záznam 1")) << f.Name;
            EXPECT_TRUE(text.contains(u"Záznam 60")) << f.Name;
            break;
        }
    }
    // A date prints as the date it is, never as its day number.
    for (const TListField& f : c.Fields)
        if (f.Type == idaDate || f.Type == idaDateTime) {
            // 45001 is the day of record 1, written by the program's own conversion, so the
            // expectation follows the format the program uses.
            EXPECT_TRUE(words.contains(DateToStr(45001.0))) << f.Name << " in: " << words.left(400).toStdString();
            // The other sample numbers end at 1060, so this number on a page could only come from
            // a date printed raw.
            EXPECT_FALSE(words.contains(u"45001")) << f.Name;
        }
    // An expression that could not be evaluated would still stand on the page in its brackets. A
    // template that does not use one of these passes as well.
    for (const char* expression : {"[Název seznamu]", "[Filtr seznamu]", "[Třídění seznamu]", "[Page#]",
                                   "[TotalPages#]", "[Date]", "[Time]", "[Název aplikace]"})
        EXPECT_FALSE(words.contains(QString::fromUtf8(expression))) << expression << " stayed unexpanded";
}

INSTANTIATE_TEST_SUITE_P(EveryFactoryTemplate, FactoryTemplatesTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TFactoryCase>& I) {
                             // The index keeps the names apart where a group has several
                             // templates, as in DocumentLink0 and DocumentLink1. The template's
                             // own name has blanks and accents, which gtest does not allow here.
                             return std::string(I.param.Group) + std::to_string(I.index);
                         });

// Reads each list template without laying it out, then registers one whose resource does not exist
// to see the reason that the manager gives.
TEST(FactoryTemplates, EveryBuiltInTemplateHasItsDataAndAMissingOneSaysWhy)
{
    karbo::test::TTemplateWorld world;
    int lists = 0;
    for (const TFactoryTemplate& f : TTemplate::BuiltInFactoryTemplates()) {
        // The print wizard's template travels with the print mode, not here.
        if (f.Mode != tmFastReport)
            continue;
        // Counted before the data is read, so a template with missing data still counts and fails
        // only its own check.
        ++lists;
        QString data;
        EXPECT_TRUE(world.Mgr->Read(f.Mode, f.GroupName, tacFactory, f.Name, data)) << f.ResName.toStdString();
        EXPECT_TRUE(data.contains(u"<report_file")) << f.ResName.toStdString();
    }
    // Raise this together with a new row in Cases when a list template is added; otherwise the new
    // template is read here but never printed.
    EXPECT_EQ(lists, 17);
    world.Mgr->RegisterTemplate(tmFastReport, QStringLiteral("Street"), QStringLiteral("ztracená"),
                                QStringLiteral("NO_SUCH_RESOURCE"), false);
    QString data;
    EXPECT_FALSE(world.Mgr->Read(tmFastReport, QStringLiteral("Street"), tacFactory, QStringLiteral("ztracená"), data));
    // The text is compared whole, with the name of the resource in it, since that name tells which
    // data is missing.
    EXPECT_EQ(world.Mgr->ReadFailure(), QStringLiteral("tovární šablona nemá v programu svá data (zdroj NO_SUCH_RESOURCE)"));
}

} // namespace factorytemplatestest
