// The browser form's reports offscreen over a real table of the embedded
// engine and the real template manager: the report menu and the runs handed
// to a recording report service, the HTML list of the grid and the exports
// of the grid chosen through the shared save dialog.
#include "kernel/browsers/gui/BrowserDlg.h"

#include "BrowserFormProbe.h"
#include "BrowserFormSupport.h"
#include "BrowserTemplatesWorld.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Xml.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/ida/gui/CountingSource.h"
#include "support/HtmlPages.h"
#include "support/RecordingReport.h"
#include "support/ShownMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

namespace browserreportstest {

namespace {

using karbo::test::Column;
using karbo::test::MenuItem;
using karbo::test::MenuTexts;
using karbo::test::TRecordingReportScope;

// The tests store their templates under this group and open the form with it, which is how the
// form's menus come to offer what a test has written.
const QString Group = QStringLiteral("Lide");
// Decodes UTF-8 bytes. The case tables keep their Czech text as plain char pointers, so it has to
// pass through here before it is compared with a QString.
QString u(const char* s) { return QString::fromUtf8(s); }

// A form whose extra filter text and report hooks the test sets.
class TReportForm : public TBrowserDlg
{
public:
    // Handed back unchanged as the form's extra condition. Empty stands for no extra condition, as
    // the "Neither" heading case expects.
    QString Extra;
    bool Allow = true;
    // Log of the hook calls in the order they came, with the record count the source gave at that
    // moment, such as "before 8". A null source is logged as -1.
    QStringList Hooks;
    QString GetExtraFilterText() override { return Extra; }
    // Logs the call before answering, so a report refused through Allow still leaves one entry.
    bool BeforeReport(const IidaDataSourcePtr& Source) override
    {
        Hooks << QStringLiteral("before %1").arg(Source ? Source->GetRecordCount() : -1);
        return Allow;
    }
    void AfterReport(const IidaDataSourcePtr& Source) override
    {
        Hooks << QStringLiteral("after %1").arg(Source ? Source->GetRecordCount() : -1);
    }
};

class BrowserReportsTest : public BrowserTemplatesTest
{
protected:
    // Opens the form over the fixture's table and puts it in the given sort index; an empty Index
    // keeps the one the form opened with. The ASSERTs return from this helper, not from the test
    // that called it.
    void Open(TBrowserDlg& Form, const QString& Index = QStringLiteral("ById"))
    {
        Form.Show(T, PeopleWizards(), Group, QString(), QStringLiteral("Lidé"));
        ASSERT_TRUE(Form.isVisible());
        if (!Index.isEmpty())
            Form.IdaBrowser->ChangeIndex(Index);
        ASSERT_TRUE(Form.IdaBrowser->IsSelected());
    }
    // Writes a report template straight into the store, past the form. An open form's menu shows
    // it once mniFastReportPopup has built the menu again.
    void StoreReport(TTemplateAccess Access, const QString& Name, const QString& Data)
    {
        ASSERT_TRUE(World->Templates()->Write(tmFastReport, Group, Access, Name, Data, false));
    }
};

TEST_F(BrowserReportsTest, TheMenuListsFactoryCommonAndPrivateTemplatesThenTheDesignerAndTheSwitch)
{
    TRecordingReportScope reports;
    // The factory template is registered with the manager instead of being written to the store.
    // This test lists it and does not trigger it, so its content is not needed here.
    World->Templates()->RegisterTemplate(tmFastReport, Group, QStringLiteral("Tovární"), QStringLiteral("NoSuchRes"),
                                         false);
    StoreReport(tacCommon, QStringLiteral("Společná"), QStringLiteral("<c/>"));
    StoreReport(tacPrivate, QStringLiteral("Moje"), QStringLiteral("<p/>"));
    TReportForm form;
    Open(form);
    EXPECT_TRUE(form.mniFastReportAction->isVisible());
    EXPECT_TRUE(form.mniFastReportAction->isEnabled());
    // The popup handler is called directly, because it is what fills the menu; without it there
    // would be no items to look up.
    form.mniFastReportPopup();
    EXPECT_EQ(MenuTexts(form.mniFastReport),
              (QStringList{u("Tovární"), u("-"), u("Společná"), u("-"), u("Moje"), u("-"),
                           u("Editor tiskových sestav ..."), u("-"), u("Pouze vybraný záznam")}));
    // An item's data tells where its template comes from: 2 for factory, 1 for common, 0 for
    // private. The menu lists the groups in that same order.
    EXPECT_EQ(MenuItem(form.mniFastReport, u("Tovární"))->data().toInt(), 2);
    EXPECT_EQ(MenuItem(form.mniFastReport, u("Společná"))->data().toInt(), 1);
    EXPECT_EQ(MenuItem(form.mniFastReport, u("Moje"))->data().toInt(), 0);
    EXPECT_EQ(MenuItem(form.mniFastReport, u("Společná"))->property("ImageIndex").toInt(), 127);
    EXPECT_EQ(MenuItem(form.mniFastReport, u("Moje"))->property("ImageIndex").toInt(), 126);
    EXPECT_EQ(MenuItem(form.mniFastReport, u("Editor tiskových sestav ..."))->property("ImageIndex").toInt(), 133);

    // Without the designer's right the designer item goes; the rest stays.
    World->Deny(QStringLiteral("Brw\\FastReportEdit"));
    // The menu has to be built again for the denied right to show. The separators around the
    // missing designer item stay, which gives two dashes in a row.
    form.mniFastReportPopup();
    EXPECT_EQ(MenuTexts(form.mniFastReport),
              (QStringList{u("Tovární"), u("-"), u("Společná"), u("-"), u("Moje"), u("-"), u("-"),
                           u("Pouze vybraný záznam")}));
    form.Hide();
}

TEST_F(BrowserReportsTest, WithoutAReportServiceOnlyTheSwitchIsThereAndTheMenuIsHidden)
{
    // No recording scope is made in this test, so no report service is installed. The stored
    // template must stay out of the menu even though it exists.
    StoreReport(tacPrivate, QStringLiteral("Moje"), QStringLiteral("<p/>"));
    TReportForm form;
    Open(form);
    EXPECT_FALSE(form.mniFastReportAction->isVisible());
    // Built although its action is hidden: the menu must still hold the switch for the current
    // record and nothing else.
    form.mniFastReportPopup();
    EXPECT_EQ(MenuTexts(form.mniFastReport), QStringList{u("Pouze vybraný záznam")});
    form.Hide();
}

TEST_F(BrowserReportsTest, ATemplateRunsOverTheGridAtItsRecordWithTheListVariables)
{
    TRecordingReportScope reports;
    StoreReport(tacCommon, QStringLiteral("Seznam"), QStringLiteral("<report a=\"1\"/>"));
    ASSERT_TRUE(World->Templates()->Write(tmFilter, Group, tacPrivate, QStringLiteral("Sudí"),
                                          FilterDocument(QStringLiteral("Kind = 1"), QStringLiteral("Druh je 1")),
                                          false));
    TReportForm form;
    form.Extra = QStringLiteral("Aktivní");
    // The index matters for the last variable: "ByName" has to come out as its caption "Podle
    // jména".
    Open(form, QStringLiteral("ByName"));
    TTemplateCfg filter;
    filter.Make(tacPrivate, QStringLiteral("Sudí"), FilterDocument(QStringLiteral("Kind = 1"), QStringLiteral("Druh je 1")));
    // The filter is applied from a configuration built in memory with the same name and text as
    // the stored one. Its name "Sudí" is what the filter variable has to show.
    form.ApplyFilterTemplate(filter);
    form.mniFastReportPopup();
    // The first trigger turns the switch on and runs nothing, as the single run counted below
    // shows. The menu is then built again before the template is chosen.
    MenuItem(form.mniFastReport, u("Pouze vybraný záznam"))->trigger();
    ASSERT_TRUE(form.CurrentRecordOnly());
    form.mniFastReportPopup();
    MenuItem(form.mniFastReport, u("Seznam"))->trigger();

    // Must be an ASSERT, since the reference taken next would point outside an empty list.
    ASSERT_EQ(reports.Report->Runs.size(), 1);
    const karbo::test::TReportRun& run = reports.Report->Runs[0];
    EXPECT_FALSE(run.Design);
    EXPECT_EQ(run.Group, Group);
    EXPECT_EQ(run.Template.Name, QStringLiteral("Seznam"));
    EXPECT_EQ(run.Template.Access, tacCommon);
    EXPECT_EQ(run.Template.Data, QStringLiteral("<report a=\"1\"/>"));
    EXPECT_TRUE(run.Args.CurrentRecord);
    // The report gets the grid's own source object and not another one over the same table, so it
    // runs with the grid's filter and record.
    EXPECT_EQ(run.Args.DataSource, form.IdaBrowser->DataSource());
    EXPECT_EQ(run.Args.ExportType, fretPDF);
    EXPECT_TRUE(run.Args.OtherDataSources.isEmpty());
    EXPECT_TRUE(run.Args.AppFunctions.isEmpty());
    // The three are the filter, the name and the sorting of the list.
    EXPECT_EQ(run.Args.AppVariables.size(), 3);
    for (const TfrAppVariable& v : run.Args.AppVariables)
        EXPECT_EQ(v.Category, QStringLiteral("Seznam"));
    // The extra condition joins the filter's name with a trailing blank.
    EXPECT_EQ(reports.Report->Variable(u("Filtr seznamu")).toString(), u("(Sudí) a (Aktivní) "));
    // The list's name is the caption that Open passed to Show.
    EXPECT_EQ(reports.Report->Variable(u("Název seznamu")).toString(), u("Lidé"));
    EXPECT_EQ(reports.Report->Variable(u("Třídění seznamu")).toString(), u("Podle jména"));
    // The hooks run around the report with the grid's source.
    EXPECT_EQ(form.Hooks.size(), 2);
    // Only the start of each entry is compared, to fix the order of the hooks. The counts after it
    // are checked in the test that runs without a grid.
    EXPECT_TRUE(form.Hooks.value(0).startsWith(u("before")));
    EXPECT_TRUE(form.Hooks.value(1).startsWith(u("after")));
    form.Hide();
}

TEST_F(BrowserReportsTest, ATemplateThatCannotBeReadIsReportedAndNothingRuns)
{
    TRecordingReportScope reports;
    StoreReport(tacPrivate, QStringLiteral("Zmizí"), QStringLiteral("<p/>"));
    TReportForm form;
    Open(form);
    form.mniFastReportPopup();
    // The item is taken while the template still exists. The menu is not built again after the
    // deletion, so the item outlives its template and triggering it has to fail on reading.
    QAction* item = MenuItem(form.mniFastReport, u("Zmizí"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(World->Templates()->Delete(tmFastReport, Group, tacPrivate, QStringLiteral("Zmizí")));
    // Must be in place before the trigger, so that the message lands in Texts.
    TShownMessages shown;
    item->trigger();
    EXPECT_EQ(shown.Texts,
              QStringList{u("Chyba při čtení záznamu šablony Zmizí<br>šablona tohoto jména v tabulce šablon není")});
    EXPECT_TRUE(reports.Report->Runs.isEmpty());
    // Reading the template comes before BeforeReport: when it fails, neither hook is called.
    EXPECT_TRUE(form.Hooks.isEmpty());
    form.Hide();
}

// A refusal from the hook is not an error: no run, no message, and only the "before" entry in the
// log, so AfterReport is not called either.
TEST_F(BrowserReportsTest, BeforeReportAnsweringFalseSkipsSilently)
{
    TRecordingReportScope reports;
    StoreReport(tacPrivate, QStringLiteral("Moje"), QStringLiteral("<p/>"));
    TReportForm form;
    form.Allow = false;
    Open(form);
    form.mniFastReportPopup();
    TShownMessages shown;
    MenuItem(form.mniFastReport, u("Moje"))->trigger();
    EXPECT_TRUE(reports.Report->Runs.isEmpty());
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_EQ(form.Hooks.size(), 1);
    form.Hide();
}

TEST_F(BrowserReportsTest, WithoutAnActiveIndexTheSortingIsUnassigned)
{
    TRecordingReportScope reports;
    TReportForm form;
    Open(form);
    TfrAppVariables variables;
    // The index is cleared on the source itself, after Open has chosen "ById", to get a grid with
    // no sorting at all.
    form.IdaBrowser->DataSource()->SetActiveIndex(QString());
    form.GetReportVariables(form.IdaBrowser->DataSource(), variables);
    // Guards the indexing below. The order is fixed too: the filter is at 0 and the sorting at 2.
    ASSERT_EQ(variables.size(), 3);
    EXPECT_EQ(variables[2].Name, u("Třídění seznamu"));
    // The sorting must be an invalid QVariant, which is different from an empty text.
    EXPECT_FALSE(variables[2].Value.isValid());
    // No filter and no extra text: the filter's (empty) reading.
    EXPECT_EQ(variables[0].Value.toString(), QString());
    form.Hide();
}

TEST_F(BrowserReportsTest, TheDesignerStartsOnAnEmptyPrivateTemplate)
{
    TRecordingReportScope reports;
    // Makes the recording service answer the designer call as accepted, with the template set on
    // the next line as the one that was stored.
    reports.Report->DesignAnswer = true;
    reports.Report->Designed.Make(tacCommon, QStringLiteral("Nová"), QStringLiteral("<n/>"));
    StoreReport(tacCommon, QStringLiteral("Stará"), QStringLiteral("<s/>"));
    TReportForm form;
    Open(form);
    form.mniFastReportPopup();
    // An ordinary run comes first so that the form already has a last report. The designer must
    // start from an empty template all the same and not from "Stará".
    MenuItem(form.mniFastReport, u("Stará"))->trigger();
    MenuItem(form.mniFastReport, u("Editor tiskových sestav ..."))->trigger();
    ASSERT_EQ(reports.Report->Runs.size(), 2);
    // Runs[0] is the ordinary run of "Stará"; the designer call is the second entry.
    EXPECT_TRUE(reports.Report->Runs[1].Design);
    EXPECT_EQ(reports.Report->Runs[1].Template, TTemplateCfg());
    // What the designer stored becomes the form's last report.
    EXPECT_EQ(form.FastReportTemplate().Name, QStringLiteral("Nová"));
    form.Hide();
}

TEST_F(BrowserReportsTest, AReportWithoutAGridRunsOverTheGivenSourceAsASelection)
{
    TRecordingReportScope reports;
    TTemplateCfg tpl;
    tpl.Make(tacPrivate, QStringLiteral("Výpis"), QStringLiteral("<x/>"));
    // Descriptions that do not fit the source are not looked at.
    TBrowserDlg::Report(T, {Column("Jiná")}, Group, QStringLiteral("Vybraní"), tpl);
    // The static call needs no form. It takes the table, the group, the caption and the template
    // directly.
    ASSERT_EQ(reports.Report->Runs.size(), 1);
    const karbo::test::TReportRun& run = reports.Report->Runs[0];
    EXPECT_EQ(run.Group, Group);
    EXPECT_EQ(run.Template, tpl);
    EXPECT_FALSE(run.Args.CurrentRecord);
    EXPECT_EQ(run.MainRecords, 8);
    // With no grid there is no filter to describe, so the variable carries the fixed word for a
    // selection. CurrentRecord is off and all eight records of the table are run.
    EXPECT_EQ(reports.Report->Variable(u("Filtr seznamu")).toString(), u("Výběr"));
    EXPECT_EQ(reports.Report->Variable(u("Název seznamu")).toString(), u("Vybraní"));

    TReportForm form;
    // The member variant runs on a form that was never shown, and it does call the hooks. The
    // table is unfiltered, so both entries can be compared whole, count included.
    form.InternalReport(T, {}, Group, QStringLiteral("Vybraní"), tpl);
    EXPECT_EQ(form.Hooks, (QStringList{u("before 8"), u("after 8")}));
}

// The list of the grid: the heading, numbered rows and the filter heading.
class BrowserListTest : public BrowserReportsTest
{
protected:
    // Gives the first page shown since the last clear, or an empty string when there is none, so a
    // test can call it without checking the size first.
    QString Page() const { return Shown.Pages.value(0); }
    karbo::test::THtmlPagesScope Shown;
};

TEST_F(BrowserListTest, TheListHasTheSetupNameNumberedRowsAndEveryRecord)
{
    TReportForm form;
    Open(form);
    TTemplateCfg setup;
    // A setup with a name and no data: the layout stays at its defaults and the name alone reaches
    // the heading, as "Lidé - Úzké".
    setup.Make(tacPrivate, QStringLiteral("Úzké"), QString());
    form.ApplySetupTemplate(setup);
    form.DoListMnu->trigger();
    ASSERT_EQ(Shown.Pages.size(), 1);
    const QString page = Page();
    EXPECT_TRUE(page.contains(u("<h1>Lidé - Úzké</h1>"))) << page.toStdString();
    // toHtmlEscaped leaves an apostrophe as it is, so it is replaced by hand: O'Neil would be
    // looked for as O&#39;Neil. The unescaped name is accepted as well.
    for (const QString& name : BrowserTemplatesWorld::Names())
        EXPECT_TRUE(page.contains(name.toHtmlEscaped().replace(u("'"), u("&#39;"))) || page.contains(name))
            << name.toStdString();
    // Numbered rows: the eighth row's number cell is there.
    EXPECT_TRUE(page.contains(u(">8<"))) << page.toStdString();
    EXPECT_FALSE(page.contains(u("<h2>Filtr")));

    // Page reads the first entry, so the first list has to be dropped before the second one is
    // made.
    Shown.Pages.clear();
    form.ListNumberedMnu->setChecked(false);
    form.DoListMnu->trigger();
    ASSERT_EQ(Shown.Pages.size(), 1);
    // Looks for the heading cell of the number column. A bare digit would be a poor sign here, as
    // the data can hold digits too.
    EXPECT_FALSE(Page().contains(u(">Č.<"))) << Page().toStdString();
    form.Hide();
}

// A list larger than the report window can lay out is refused before a
// record is read, with what it holds and what would fit; one that fills the
// limit is listed. The source answers the count of an office's store.
class TClaimedCount : public TCountingSource
{
public:
    TClaimedCount(IidaDataSourcePtr Source, int Claimed) : TCountingSource(std::move(Source)), FClaimed(Claimed) {}
    int GetRecordCount() override
    {
        // Called for its counting only; its result is dropped and the claimed count is returned
        // instead.
        TCountingSource::GetRecordCount();
        return FClaimed;
    }

private:
    int FClaimed;
};

// One list size relative to the limit. Past is added to the largest count that still fits, so 0
// fills the limit and 1 is the first size refused.
struct TListSizeCase
{
    const char* Name;
    // Records past those that fill the limit with the grid's columns.
    int Past;
    bool Refused;
};
// googletest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const TListSizeCase& C, std::ostream* Os) { *Os << C.Name; }

class ListSizeCases : public BrowserListTest, public testing::WithParamInterface<TListSizeCase>
{
};

TEST_P(ListSizeCases, AListTooLargeToLayOutIsRefusedBeforeAnythingIsRead)
{
    const TListSizeCase& c = GetParam();
    const int columns = int(PeopleWizards().size());
    // The limit is in cells, so the division gives the most whole records that fit. If it were 100
    // cells with 8 columns, 12 records (96 cells) would fit and 13 (104) would not.
    const int records = int(TBrowserDlg::MaxListCells / columns) + c.Past;
    // Only the count is claimed. The records behind it are still those of the fixture's table, so
    // the accepted case can look for the known names.
    auto source = std::make_shared<TClaimedCount>(T, records);
    TReportForm form;
    form.Show(source, PeopleWizards(), Group, QString(), QStringLiteral("Lidé"));
    ASSERT_TRUE(form.isVisible());
    ASSERT_TRUE(form.IdaBrowser->IsSelected());
    // The limit above was worked out from the descriptions. It holds for the list only if the grid
    // has that same number of columns.
    ASSERT_EQ(form.IdaBrowser->ReportGrid()->Columns().size(), columns);
    // Opening the form may already have read records; the counters start from zero here so that
    // only the list's own calls are seen.
    source->Reset();
    TShownMessages shown;
    form.DoListMnu->trigger();
    if (c.Refused) {
        EXPECT_TRUE(Shown.Pages.isEmpty());
        EXPECT_EQ(source->Calls_("RecordRead"), 0);
        ASSERT_EQ(shown.Texts.size(), 1);
        EXPECT_TRUE(shown.Texts[0].startsWith(u("Seznam má %1 záznamů po %2 sloupcích").arg(records).arg(columns)))
            << shown.Texts[0].toStdString();
        // Taking Past away again gives the largest count that fits, and the message must name that
        // number.
        EXPECT_TRUE(shown.Texts[0].contains(u("nejvýše %1 záznamů").arg(records - c.Past)))
            << shown.Texts[0].toStdString();
        EXPECT_TRUE(shown.Texts[0].contains(u("Seznam zůstal, jak byl."))) << shown.Texts[0].toStdString();
    } else {
        EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
        ASSERT_EQ(Shown.Pages.size(), 1);
        for (const QString& name : BrowserTemplatesWorld::Names())
            EXPECT_TRUE(Page().contains(name.toHtmlEscaped().replace(u("'"), u("&#39;"))) || Page().contains(name))
                << name.toStdString();
    }
    form.Hide();
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ListSizeCases,
                         testing::Values(TListSizeCase{"FillingTheLimit", 0, false},
                                         TListSizeCase{"OneRecordPast", 1, true},
                                         TListSizeCase{"AnOfficesStore", 200000, true}),
                         [](const testing::TestParamInfo<TListSizeCase>& I) { return std::string(I.param.Name); });

struct THeadingCase
{
    const char* Name;
    bool Filter;
    const char* Extra;
    const char* Heading;
};
void PrintTo(const THeadingCase& C, std::ostream* Os) { *Os << C.Name; }

class FilterHeadingCases : public BrowserReportsTest, public testing::WithParamInterface<THeadingCase>
{
};

TEST_P(FilterHeadingCases, TheHeadingJoinsTheFilterAndTheExtraCondition)
{
    const THeadingCase& c = GetParam();
    TReportForm form;
    form.Extra = u(c.Extra);
    Open(form);
    if (c.Filter) {
        TTemplateCfg filter;
        // The filter has no name here, so the heading falls back on its description "Druh je 1".
        filter.Make(tacPrivate, QString(), FilterDocument(QStringLiteral("Kind = 1"), QStringLiteral("Druh je 1")));
        form.ApplyFilterTemplate(filter);
    }
    EXPECT_EQ(form.FilterHeading(), u(c.Heading));
    form.Hide();
}

// Brackets and the joining "a" appear only when both parts are there. One part alone stands bare,
// and with neither the whole heading is empty, not an empty h2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterHeadingCases,
    testing::Values(THeadingCase{"FilterAndExtra", true, "Aktivní", "<h2>Filtr: (Druh je 1) a (Aktivní)</h2>"},
                    THeadingCase{"FilterOnly", true, "", "<h2>Filtr: Druh je 1</h2>"},
                    THeadingCase{"ExtraOnly", false, "Aktivní", "<h2>Filtr: Aktivní</h2>"},
                    THeadingCase{"Neither", false, "", ""}));

// The exports: the shared save dialog answered with a file of the folder.
class BrowserExportMenuTest : public BrowserReportsTest
{
protected:
    // Replaces the shared hook that runs dialogs, so no dialog waits for a user. The base fixture
    // is set up first and torn down last.
    void SetUp() override
    {
        BrowserReportsTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        FPrevious = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this](QDialog& d) {
            // The cast is unchecked, so a test of this fixture may let only the file dialog reach
            // the hook.
            auto& dialog = static_cast<TFileDialog&>(d);
            // Noted before the answer is looked at, so a test can read the offered filter from a
            // cancelled dialog too.
            Filters << dialog.Filter();
            if (Answer.isEmpty())
                return int(QDialog::Rejected);
            dialog.selectFile(Dir.filePath(Answer));
            return int(QDialog::Accepted);
        };
    }
    // The hook is static and the lambda holds this fixture's pointer, so it must be put back
    // before the fixture is gone.
    void TearDown() override
    {
        TAplikRes::ExecDialog = FPrevious;
        BrowserReportsTest::TearDown();
    }
    QTemporaryDir Dir;
    TAplikRes Res;
    // The file name chosen in the dialog, inside Dir. Left empty, the dialog is cancelled.
    QString Answer;
    QStringList Filters;

private:
    std::function<int(QDialog&)> FPrevious;
};

TEST_F(BrowserExportMenuTest, AnUpperCaseCsvExtensionWritesEveryRecordInWindows1250)
{
    TReportForm form;
    Open(form);
    // The upper-case extension must still select the CSV writer, so its comparison ignores case.
    Answer = QStringLiteral("lide.CSV");
    ASSERT_TRUE(form.mniExports->isVisible());
    form.mniExports->trigger();
    ASSERT_EQ(Filters.size(), 1);
    EXPECT_EQ(Filters[0], u("Comma-separated values (*.csv)|*.csv|dBase (*.dbf)|*.dbf|All files (*.*)|*.*"));
    QFile f(Dir.filePath(Answer));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    // The header, eight records and the empty rest after the last CR LF.
    EXPECT_EQ(lines.size(), 10);
    EXPECT_TRUE(bytes.contains(StrToAnsiBytes(u("Kabát"))));
    EXPECT_TRUE(bytes.contains(StrToAnsiBytes(u("Zdeněk"))));
    // Shows that the bytes are really single-byte text: the "á" of "Kabát" is one byte in
    // Windows-1250 and two in UTF-8, so the two forms cannot be taken for each other.
    EXPECT_FALSE(bytes.contains(u("Kabát").toUtf8()));
    form.Hide();
}

TEST_F(BrowserExportMenuTest, AnotherExtensionIsRefusedAndNothingIsWritten)
{
    TReportForm form;
    Open(form);
    Answer = QStringLiteral("lide.txt");
    TShownMessages shown;
    // The dialog itself accepts the name; the extension is turned down afterwards, before a file
    // is created.
    form.mniExports->trigger();
    EXPECT_EQ(shown.Texts, QStringList{u("Nepodporovaný typ souboru (.txt)!")});
    EXPECT_FALSE(QFile::exists(Dir.filePath(Answer)));
    form.Hide();
}

TEST_F(BrowserExportMenuTest, ABrowserWithMultiValueCodesExportsFromItsDropDownButton)
{
    TWizardFields wizards = PeopleWizards();
    // One field of the multi-value code type is enough to swap the plain export item for the one
    // with a drop-down menu.
    wizards[2].DataType = wtCodeSet;
    TReportForm form;
    form.Show(T, wizards, Group, QString(), QStringLiteral("Lidé"));
    ASSERT_TRUE(form.IdaBrowser->IsSelected());
    EXPECT_FALSE(form.mniExports->isVisible());
    ASSERT_TRUE(form.mniExports1->menuAction()->isVisible());
    // The toolbar makes the button for the menu's action itself, so it can be reached only through
    // widgetForAction.
    auto* button = qobject_cast<QToolButton*>(form.Toolbar->widgetForAction(form.mniExports1->menuAction()));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(MenuTexts(form.mniExports1), QStringList{u("Vícenásobný číselník exportovat po položkách")});
    // In MenuButtonPopup mode a click on the button's body is the export and the arrow opens the
    // menu. Answer is empty, so the dialog is cancelled, but its filter has been noted.
    button->click();
    EXPECT_EQ(Filters.size(), 1);
    form.Hide();
}

struct TRightsCase
{
    const char* Name;
    const char* Denied; // rights the user lacks, separated by "|"
    const char* Filter; // empty: no export item at all
};
void PrintTo(const TRightsCase& C, std::ostream* Os) { *Os << C.Name; }

class ExportRightsCases : public BrowserExportMenuTest, public testing::WithParamInterface<TRightsCase>
{
};

TEST_P(ExportRightsCases, TheFileFilterFollowsTheExportRights)
{
    const TRightsCase& c = GetParam();
    // Skipping empty parts makes "" mean that no right is denied; otherwise the "Both" case would
    // deny a right with an empty name.
    for (const QString& right : u(c.Denied).split(u'|', Qt::SkipEmptyParts))
        World->Deny(right);
    TReportForm form;
    Open(form);
    EXPECT_FALSE(form.mniExports1->menuAction()->isVisible());
    // Tests the first character, so an empty string is the case without an export item, and there
    // is nothing to trigger.
    if (!*c.Filter) {
        EXPECT_FALSE(form.mniExports->isVisible());
        form.Hide();
        return;
    }
    ASSERT_TRUE(form.mniExports->isVisible());
    // Answer is still empty: this first trigger only collects the filter and writes nothing.
    form.mniExports->trigger();
    EXPECT_EQ(Filters.value(0), u(c.Filter));
    // A name of the other type typed under "All files" is not written
    // without its right.
    const bool csvDenied = u(c.Denied).contains(u("Csv"));
    const bool dbfDenied = u(c.Denied).contains(u("dBase"));
    if (csvDenied || dbfDenied) {
        // At most one type is denied here, since the case with both denied has already returned.
        // The file is given the denied type's extension.
        Answer = csvDenied ? u("lide.csv") : u("lide.dbf");
        TShownMessages shown;
        form.mniExports->trigger();
        EXPECT_FALSE(QFile::exists(Dir.filePath(Answer)));
        EXPECT_EQ(shown.Texts, QStringList{u("Nepodporovaný typ souboru (%1)!").arg(csvDenied ? u(".csv") : u(".dbf"))});
    }
    form.Hide();
}

// Each denied right removes its own entry and leaves "All files", until with both denied the item
// itself disappears.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRightsCases,
    testing::Values(
        TRightsCase{"Both", "", "Comma-separated values (*.csv)|*.csv|dBase (*.dbf)|*.dbf|All files (*.*)|*.*"},
        TRightsCase{"CsvOnly", "Brw\\Export\\dBase", "Comma-separated values (*.csv)|*.csv|All files (*.*)|*.*"},
        TRightsCase{"DbfOnly", "Brw\\Export\\Csv", "dBase (*.dbf)|*.dbf|All files (*.*)|*.*"},
        TRightsCase{"None", "Brw\\Export\\Csv|Brw\\Export\\dBase", ""}));

} // namespace

} // namespace browserreportstest
