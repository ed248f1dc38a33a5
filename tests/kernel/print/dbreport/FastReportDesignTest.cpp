// The designer of database reports over the real template table: a new
// report starts from the column layout, is saved as a private and as a common
// template, and previews again with its captions' variables and functions
// evaluated.
#include "kernel/forms/InputEditDlg.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/FastReportDlg.h"

#include "DbReportWorld.h"
#include "../PrintTestSupport.h"
#include "../ReportSourceWorld.h"
#include "support/ScriptedMessages.h"
#include "support/TemplateWorld.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace fastreportdesigntest {

using namespace printtest;
using dbreportworld::BranchOf;

// The tests work the modal windows from within: a static OnShownForTest hook is set first, then
// Design or Preview is called, and the hook acts on the window and closes it so that the call can
// return. TNameAnswer does this for the name dialog that opens while the designer's hook is still
// running; it types the name, presses OK and removes its hook when it goes out of scope. Templates
// are kept in the fixture's World, the records come from Source, and TScriptedMessages supplies
// the answers to message boxes and collects their texts.
struct TNameAnswer
{
    explicit TNameAnswer(const QString& Name)
    {
        // The name is captured by value because the hook runs after the constructor has returned.
        // The first row of the dialog must be a line edit.
        TInputEditDlg::OnShownForTest = [Name](TInputEditDlg& d) {
            qobject_cast<QLineEdit*>(d.RowControl(0))->setText(Name);
            d.OkBtn()->click();
        };
    }
    ~TNameAnswer() { TInputEditDlg::OnShownForTest = nullptr; }
};

class FastReportDesignTest : public testing::Test
{
protected:
    // The hooks are static and outlive a test, while their lambdas refer to its local variables.
    // Clearing them here also covers a test that an ASSERT ended early.
    void TearDown() override
    {
        TfrmPrintWizard::OnShownForTest = nullptr;
        TFastReportViewer::OnShownForTest = nullptr;
        TInputEditDlg::OnShownForTest = nullptr;
    }
    karbo::test::TTemplateWorld World;
    TPinnedPrinter Printer;
    // The two records that the preview prints as its second and third row.
    TReportSource Source{{QStringLiteral("Nehoda 001"), QStringLiteral("Nehoda 002")}};
};

// Design runs the designer's hook, which edits the report and saves it twice under one name; the
// stored common copy is then previewed, so the expressions are evaluated from saved data and not
// from the report in memory.
TEST_F(FastReportDesignTest, ADesignedReportIsSavedPrivateAndCommonAndPreviewsWithItsExpressions)
{
    const QString group = QStringLiteral("Nehody");
    TfrReportArgs args;
    args.DataSource = Source.Table;
    args.AppVariables = {{QStringLiteral("Seznam"), QStringLiteral("Název seznamu"), QStringLiteral("Nehody 2026")}};
    TTemplateCfg t;
    t.Make(tacPrivate, QString(), QString());
    // An ASSERT inside the hook leaves only the hook, not the test. This flag, set at its end,
    // shows that it ran and came through.
    bool checked = false;
    TfrmPrintWizard::OnShownForTest = [&](TfrmPrintWizard& w) {
        ASSERT_NE(dynamic_cast<TfrmFastReport*>(&w), nullptr);
        TcrWizardReport* r = w.Report();
        ASSERT_NE(BranchOf(*r, rbtTitle), nullptr);
        ASSERT_NE(BranchOf(*r, rbtPageFooter), nullptr);
        TrCustomBranch* detail = BranchOf(*r, rbtDetail);
        ASSERT_NE(detail, nullptr);
        // A column report's branches stack and resize; none fills the sheet.
        EXPECT_TRUE(detail->Resizeable());
        EXPECT_LT(detail->MmData().Height, 50);
        // Entries have the form name=caption. A field differs in the two parts, while a variable
        // repeats its name.
        EXPECT_TRUE(w.FieldNames().contains(QStringLiteral("Nazev=Název")));
        EXPECT_TRUE(w.FieldNames().contains(QStringLiteral("Název seznamu=Název seznamu")));
        EXPECT_TRUE(w.FieldNames().contains(QStringLiteral("Jméno aktivního uživatele=Jméno aktivního uživatele")));
        auto* value = static_cast<TrDbData*>(detail->ComponentAdd(rctDbData));
        value->SetProperties(pkDbFieldName, QStringLiteral("Nazev"));
        value->SetProperties(pkWidth, 80);
        // Relies on the layout of a new report, whose title branch has a caption as its first
        // component.
        auto* title = static_cast<TrCaption*>(BranchOf(*r, rbtTitle)->Components().first());
        // Joins a variable of the list, the application's name in capitals and a function call.
        // With the values above it must print as "Nehody 2026 (", the application's name and ")
        // True", as 7 is odd.
        title->SetText(QStringLiteral("[Název seznamu] ([NÁZEV APLIKACE]) [Odd(7)]"));
        // Set by hand because the edits above go straight to the report's objects and not through
        // the designer's commands.
        r->SetChanged(true);
        {
            // The block keeps the answer alive just for this one trigger, so the hook is set while
            // the dialog is open and gone afterwards.
            TNameAnswer name(QStringLiteral("Seznam"));
            w.SaveTemplateAsPrivateMnu->trigger();
        }
        {
            TNameAnswer name(QStringLiteral("Seznam"));
            w.SaveTemplateAsCommonMnu->trigger();
        }
        checked = true;
        w.OKBtn->click();
    };
    TScriptedMessages answers;
    // Confirms up to three questions; how many are really asked is not checked.
    answers.Script = {'Y', 'Y', 'Y'};
    ASSERT_TRUE(TfrmFastReport::Design(group, t, args));
    ASSERT_TRUE(checked);
    EXPECT_EQ(t.Name, QStringLiteral("Seznam"));
    QString privateData, commonData;
    ASSERT_TRUE(World.Mgr->Read(tmFastReport, group, tacPrivate, QStringLiteral("Seznam"), privateData));
    ASSERT_TRUE(World.Mgr->Read(tmFastReport, group, tacCommon, QStringLiteral("Seznam"), commonData));
    EXPECT_TRUE(privateData.contains(QStringLiteral("report_file")));
    // Both copies come from the same report with no edit between the saves, so the access must not
    // change the stored text.
    EXPECT_EQ(commonData, privateData);

    TTemplateCfg common;
    // The entry joins the access and the name with a backslash, which is how the common copy is
    // told from the private one of the same name.
    ASSERT_TRUE(TfrmFastReport::ReadTemplateEntry(group, QStringLiteral("EditCommon\\Seznam"), common));
    std::vector<std::vector<QStringList>> pages;
    // The pages are copied out while the viewer is open, because its report is not reachable from
    // the test once Preview has returned.
    TFastReportViewer::OnShownForTest = [&pages](TFastReportViewer& v) {
        pages = v.Report()->TextPages();
        v.reject();
    };
    TfrmFastReport::Preview(group, common, args);
    ASSERT_EQ(pages.size(), 1u);
    // Guards the four rows read below: the title, two records and the page number from the footer.
    ASSERT_GE(pages[0].size(), 4u);
    EXPECT_EQ(pages[0][0], QStringList{QStringLiteral("Nehody 2026 (") + karbo::test::TTemplateWorld::AppName +
                                       QStringLiteral(") True")});
    EXPECT_EQ(pages[0][1], QStringList{QStringLiteral("Nehoda 001")});
    EXPECT_EQ(pages[0][2], QStringList{QStringLiteral("Nehoda 002")});
    EXPECT_EQ(pages[0][3], QStringList{QStringLiteral("1")});
}

TEST_F(FastReportDesignTest, AnUnreadableTemplateIsReportedAndNothingIsShown)
{
    TfrReportArgs args;
    args.DataSource = Source.Table;
    TTemplateCfg t;
    // Well-formed XML with a foreign root element, so it is the report's reader that has to refuse
    // it.
    t.Make(tacCommon, QStringLiteral("Rozbitá"), QStringLiteral("<jiny_koren/>"));
    int shown = 0;
    // Should not run at all. If the viewer did open, closing it lets the test fail on the count
    // instead of waiting for a user.
    TFastReportViewer::OnShownForTest = [&shown](TFastReportViewer& v) {
        ++shown;
        v.reject();
    };
    TScriptedMessages answers;
    TfrmFastReport::Preview(QStringLiteral("Nehody"), t, args);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(answers.Texts.size(), 1);
    // Only the heading of the message is compared, which leaves the detail after it free to
    // change.
    EXPECT_TRUE(answers.Texts.first().startsWith(QStringLiteral("<B>Neočekávaná chyba v modulu TfrmFastReport!</B>")))
        << answers.Texts.first().toStdString();
}

TEST_F(FastReportDesignTest, ANewReportStartsFromAStoredTemplateAsAPrivateUnnamedOne)
{
    const QString group = QStringLiteral("Nehody");
    TdbReport stored;
    stored.LoadFromXMLText(TdbReport::NewTemplateData());
    // A caption that a new report does not have, so finding it later proves that the stored
    // template was loaded.
    static_cast<TrCaption*>(BranchOf(stored, rbtTitle)->Components().first())->SetText(QStringLiteral("Vzorová"));
    QString data;
    stored.SaveToXMLText(data);
    ASSERT_TRUE(World.Mgr->Write(tmFastReport, group, tacCommon, QStringLiteral("Vzor"), data, false));
    TfrReportArgs args;
    args.DataSource = Source.Table;
    TTemplateCfg t;
    t.Make(tacPrivate, QString(), QString());
    QStringList offered;
    QString title;
    TfrmPrintWizard::OnShownForTest = [&](TfrmPrintWizard& w) {
        auto* form = dynamic_cast<TfrmFastReport*>(&w);
        ASSERT_NE(form, nullptr);
        // The signal is sent by hand so that the entries are filled in without opening the menu on
        // the screen.
        Q_EMIT form->NewFromTemplateMnu->aboutToShow();
        for (QAction* a : form->NewFromTemplateMnu->actions())
            offered << a->text();
        EXPECT_FALSE(form->NewFromEntry(QStringLiteral("EditCommon\\Žádná")));
        // The lower-case prefix is deliberate input here: the access part of an entry is matched
        // whatever its case.
        ASSERT_TRUE(form->NewFromEntry(QStringLiteral("editcommon\\Vzor")));
        title = static_cast<TrCaption*>(BranchOf(*w.Report(), rbtTitle)->Components().first())->Text();
        // The template serves only as a pattern. With no name and private access, a later save
        // cannot go to the common "Vzor" by itself.
        EXPECT_EQ(w.TemplateName(), QString());
        EXPECT_EQ(w.TemplateAccess(), tacPrivate);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Vytváření nové předlohy "));
        w.CancelBtn->click();
    };
    TScriptedMessages answers;
    // Declines to save, so that leaving the designer ends it and Design returns false.
    answers.Script = {'N', 'N'};
    EXPECT_FALSE(TfrmFastReport::Design(group, t, args));
    EXPECT_EQ(offered, QStringList{QStringLiteral("EditCommon\\Vzor")});
    EXPECT_EQ(title, QStringLiteral("Vzorová"));
}

// A stored template written otherwise than the designer writes it (here:
// without line breaks), opened and left with "Návrat" untouched.
TEST_F(FastReportDesignTest, LeavingAStoredTemplateUnchangedAsksNothing)
{
    const QString group = QStringLiteral("Nehody");
    QString data;
    {
        TdbReport stored;
        stored.LoadFromXMLText(TdbReport::NewTemplateData());
        stored.SaveToXMLText(data);
    }
    // Makes the stored text differ from what SaveToXMLText writes for the same report, so a plain
    // comparison of the two texts would report a change that nobody made.
    data.remove(u'\n');
    data.remove(u'\r');
    ASSERT_TRUE(World.Mgr->Write(tmFastReport, group, tacPrivate, QStringLiteral("Můj"), data, false));
    TfrReportArgs args;
    args.DataSource = Source.Table;
    TTemplateCfg t;
    t.Make(tacPrivate, QStringLiteral("Můj"), data);
    TfrmPrintWizard::OnShownForTest = [&](TfrmPrintWizard& w) { w.CancelBtn->click(); };
    TScriptedMessages answers;
    // Nothing should use these answers. They keep an unexpected question from blocking the run,
    // and the check of Texts then shows what was asked.
    answers.Script = {'N', 'N'};
    EXPECT_FALSE(TfrmFastReport::Design(group, t, args));
    EXPECT_TRUE(answers.Texts.isEmpty()) << answers.Texts.join(u'|').toStdString();
}

} // namespace fastreportdesigntest
