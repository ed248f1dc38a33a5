// The settings-template dialog offscreen over the real template manager: the
// common table in the template module's database and the private one in the
// configuration database of the embedded engine, reached through the
// thread's registry as the program reaches them, with a small dialog whose
// data is the text of one line edit.
#include "kernel/forms/TemplateDlg.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "support/ScriptedMessages.h"
#include "support/TemplateWorld.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>


#include <gtest/gtest.h>

namespace templatedlgtest {

namespace {

const QString TplDb = karbo::test::TTemplateWorld::TplDb;
// The single group shared by Run, Stored and the direct manager calls, so whatever a test writes
// is what the dialog looks up.
const QString Group = QStringLiteral("Nehody");

// The dialog under test: its data is the text of one line.
class TLineTemplateDlg : public TTemplateDlg
{
public:
    explicit TLineTemplateDlg(QWidget* Owner = nullptr) : TTemplateDlg(Owner)
    {
        Edit = new QLineEdit(ClientArea());
        auto* layout = new QVBoxLayout(ClientArea());
        layout->addWidget(Edit);
    }
    void LoadTemplateData(const QString& Data) override
    {
        // Empty data stands for a new template and shows "výchozí". Tests lean on this twice: as
        // the text expected in a fresh dialog, and as the text to put back when a dialog should
        // close as unchanged.
        Edit->setText(Data.isEmpty() ? QStringLiteral("výchozí") : Data);
    }
    void GetTemplateData(QString& Data) override { Data = Edit->text(); }
    // Closes without the questions of a close.
    void ForceClose() { TxForm::done(QDialog::Rejected); }
    QLineEdit* Edit;
};

using TAnswers = TScriptedMessages;

// Gives each test a fresh template world and drives a modal dialog from inside its own event loop.
// The order in a test is fixed: script the answers and the name, queue the steps with WhileOpen,
// then block in Run, and check the results after Run returns.
class TemplateDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World = std::make_unique<karbo::test::TTemplateWorld>();
        Mgr = World->Mgr;
        Asc = World->Asc;
        SysAdmin = World->SysAdmin;
        // ExecDialog is global to the program, so the value found here is kept for TearDown; a
        // test that replaces it would otherwise affect the tests that run after it.
        PreviousExec = TAplikRes::ExecDialog;
    }

    // Puts the global hooks back first, because a hook left behind may hold references to locals
    // of the finished test. The fixture's shared pointers are dropped before World, so none of
    // them keeps a part of the world alive past its destruction.
    void TearDown() override
    {
        TAplikRes::ExecDialog = PreviousExec;
        TInputEditDlg::OnShownForTest = nullptr;
        Mgr.reset();
        Asc.reset();
        SysAdmin.reset();
        World.reset();
    }

    // Runs Body with the dialog once it is up (closing it when Body left it open).
    static void WhileOpen(const std::function<void(TLineTemplateDlg&)>& Body)
    {
        // The zero timer only queues the steps; they run when Run enters the dialog's event loop,
        // so WhileOpen has to come before Run. Body is copied into the timer, but what it captures
        // by reference must live until Run returns, which holds for locals of the test.
        QTimer::singleShot(0, [Body] {
            auto* d = dynamic_cast<TLineTemplateDlg*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no template dialog";
                return;
            }
            Body(*d);
            // A Body that leaves the dialog open gets an ordinary reject, which asks about unsaved
            // changes just as Cancel does. With changed text this takes an answer from the script
            // and adds a text to the recorded messages, so tests that count messages restore the
            // text first.
            if (d->isVisible())
                d->reject();
            // A close that a question kept open ends here.
            if (d->isVisible())
                d->ForceClose();
        });
    }
    // Blocks until the dialog closes. Template goes in as the starting point and comes back with
    // the result, so a test can pass the same variable to a second Run and continue from there.
    // True means accepted by OK or saved on the way out; false means closed without saving.
    bool Run(TTemplateMode Mode, TTemplateCfg& Template)
    {
        return TTemplateDlg::Execute<TLineTemplateDlg>(Mode, Group, Template);
    }
    // The next input dialog (the name of a template) is answered with Name,
    // and Default ticked when asked.
    static void NameIt(const QString& Name, bool Default = false)
    {
        // The lambda copies Name and Default because it runs long after NameIt has returned, when
        // the input dialog is shown. It must be installed before the step that asks for a name;
        // clicking OK inside the hook is what ends that dialog.
        TInputEditDlg::OnShownForTest = [Name, Default](TInputEditDlg& d) {
            qobject_cast<QLineEdit*>(d.RowControl(0))->setText(Name);
            // The second row, with the check box, is not present in every input dialog, hence the
            // test of RowCount before the row is touched.
            if (Default && d.RowCount() > 1)
                qobject_cast<QCheckBox*>(d.RowControl(1))->setChecked(true);
            d.OkBtn()->click();
        };
    }
    QString Stored(TTemplateMode Mode, TTemplateAccess Access, const QString& Name)
    {
        QString data;
        if (!Mgr->Read(Mode, Group, Access, Name, data))
            return QStringLiteral("<none>");
        return data;
    }
    // Separators are left out, so a test compares just the template names, in menu order.
    static QStringList Names(QMenu* Menu)
    {
        QStringList names;
        for (QAction* a : Menu->actions())
            if (!a->isSeparator())
                names << a->text();
        return names;
    }
    static QAction* Item(QMenu* Menu, const QString& Text)
    {
        for (QAction* a : Menu->actions())
            if (a->text() == Text)
                return a;
        // ADD_FAILURE is used because the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        ADD_FAILURE() << "no item " << Text.toStdString();
        return nullptr;
    }

    std::unique_ptr<karbo::test::TTemplateWorld> World;
    // Setting Writable to false makes the template table count as not writable at the moment;
    // Asked records what the code under test wanted to know.
    std::shared_ptr<karbo::test::TSyncAsc> Asc;
    // Granted->Deny takes away one named right, which is separate from the momentary state that
    // Asc simulates.
    std::shared_ptr<karbo::test::TDenyingSysAdmin> SysAdmin;
    std::shared_ptr<TTemplate> Mgr;
    std::function<int(QDialog&)> PreviousExec;
};

// In these three modes a template is used as a setting and not edited in place: the named common
// one serves as a starting text, and OK hands back an unnamed private result.
TEST_F(TemplateDlgTest, AFilterOpenedWithANamedCommonTemplateStartsNewAndOkWritesNothing)
{
    ASSERT_TRUE(Mgr->Write(tmFilter, Group, tacCommon, QStringLiteral("Praha"), QStringLiteral("obec = 1"), false));
    for (TTemplateMode mode : {tmFilter, tmBrowserSetup, tmAnalyse}) {
        TTemplateCfg t;
        // Only tmFilter has a stored "Praha". In the other two modes the expected text can come
        // from nowhere but the data carried in t.
        t.Make(tacCommon, QStringLiteral("Praha"), QStringLiteral("obec = 1"));
        QString caption;
        WhileOpen([&](TLineTemplateDlg& d) {
            caption = d.windowTitle();
            EXPECT_EQ(d.Edit->text(), QStringLiteral("obec = 1"));
            d.Edit->setText(QStringLiteral("obec = 2"));
            d.OKBtn->click();
        });
        EXPECT_TRUE(Run(mode, t));
        EXPECT_EQ(caption, QStringLiteral("Vytváření nové šablony ") + TemplateModeGenitives[mode]);
        // The edit to "obec = 2" comes back in t with the name dropped, while the private count
        // below stays 0 and the stored common template keeps "obec = 1".
        EXPECT_EQ(t, (TTemplateCfg{tacPrivate, QString(), QStringLiteral("obec = 2")}));
        EXPECT_EQ(Mgr->Count(mode, Group, tacPrivate), 0);
    }
    EXPECT_EQ(Stored(tmFilter, tacCommon, QStringLiteral("Praha")), QStringLiteral("obec = 1"));
}

TEST_F(TemplateDlgTest, CancelAfterAChangeAsksAndYesSavesUnderANewName)
{
    TAnswers answers;
    answers.Script = {'Y'};
    TTemplateCfg t;
    QString caption;
    // Yes alone is not enough here: the template has no name yet, so saving goes on to ask for
    // one, and this hook supplies "Dotaz A".
    NameIt(QStringLiteral("Dotaz A"));
    WhileOpen([&](TLineTemplateDlg& d) {
        caption = d.windowTitle();
        EXPECT_EQ(d.Edit->text(), QStringLiteral("výchozí"));
        d.Edit->setText(QStringLiteral("SELECT 1"));
        d.CancelBtn->click();
    });
    // Cancel was clicked, yet the result is true, because the answer Yes saved the data and the
    // caller gets the saved template in t.
    EXPECT_TRUE(Run(tmSqlQuery, t));
    EXPECT_EQ(caption, QStringLiteral("Vytváření nové šablony SQL dotazu"));
    EXPECT_EQ(answers.Texts, QStringList{QStringLiteral("Chcete uložit změny?")});
    EXPECT_EQ(t, (TTemplateCfg{tacPrivate, QStringLiteral("Dotaz A"), QStringLiteral("SELECT 1")}));
    EXPECT_EQ(Stored(tmSqlQuery, tacPrivate, QStringLiteral("Dotaz A")), QStringLiteral("SELECT 1"));

    // Unchanged, Cancel asks nothing; No closes without saving; Cancel stays open.
    answers.Texts.clear();
    WhileOpen([&](TLineTemplateDlg& d) { d.CancelBtn->click(); });
    // t now names "Dotaz A" from the first run, so the dialog opens as an edit of that template.
    EXPECT_FALSE(Run(tmSqlQuery, t));
    EXPECT_TRUE(answers.Texts.isEmpty());
    // Answers are used in order: the first click on Cancel gets 'C' and the dialog stays, the
    // second gets 'N' and it closes. The visibility is sampled between the two clicks, since
    // afterwards it would be false in either case.
    answers.Script = {'C', 'N'};
    bool stayed = false;
    WhileOpen([&](TLineTemplateDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Editace soukromé šablony SQL dotazu Dotaz A"));
        d.Edit->setText(QStringLiteral("SELECT 2"));
        d.CancelBtn->click();
        stayed = d.isVisible();
        d.CancelBtn->click();
    });
    EXPECT_FALSE(Run(tmSqlQuery, t));
    EXPECT_TRUE(stayed);
    // For a named template the question carries its access and name, unlike the plain question
    // asked for the unnamed one above.
    EXPECT_EQ(answers.Texts, (QStringList(2, QStringLiteral("Chcete uložit změny soukromé šablony Dotaz A?"))));
    EXPECT_EQ(Stored(tmSqlQuery, tacPrivate, QStringLiteral("Dotaz A")), QStringLiteral("SELECT 1"));
}

TEST_F(TemplateDlgTest, SavingOverAnExistingNameAsksAndNoChangesNothing)
{
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacPrivate, QStringLiteral("X"), QStringLiteral("old"), false));
    TAnswers answers;
    TTemplateCfg t;
    WhileOpen([&](TLineTemplateDlg& d) {
        d.Edit->setText(QStringLiteral("new"));
        answers.Script = {'N'};
        // The name is entered first and the overwrite question follows, so both the hook and the
        // script must be ready before the menu call.
        NameIt(QStringLiteral("X"));
        d.SaveTemplateAsPrivateMnuClick();
        EXPECT_EQ(answers.Texts.value(0), QStringLiteral("Soukromá šablona s tímto jménem již existuje!<br>Přepsat?"));
        // After No the dialog must not have taken over the name "X": it is still a new, modified
        // template.
        EXPECT_EQ(d.TemplateName(), QString());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vytváření nové šablony SQL dotazu"));
        EXPECT_TRUE(d.TemplateModified());
        // Yes overwrites and the dialog takes the name.
        answers.Script = {'Y'};
        NameIt(QStringLiteral("X"));
        d.SaveTemplateAsPrivateMnuClick();
        EXPECT_EQ(d.TemplateName(), QStringLiteral("X"));
        EXPECT_FALSE(d.TemplateModified());
        d.OKBtn->click();
    });
    EXPECT_TRUE(Run(tmSqlQuery, t));
    EXPECT_EQ(Stored(tmSqlQuery, tacPrivate, QStringLiteral("X")), QStringLiteral("new"));
    // One template after two attempts to save as "X" shows that the overwrite replaced the record
    // and did not add a second one.
    EXPECT_EQ(Mgr->Count(tmSqlQuery, Group, tacPrivate), 1);
}

// The last argument of Write marks the default template. The dialog changes just the data here, so
// its own write has to carry the existing mark along.
TEST_F(TemplateDlgTest, SavingTheDefaultCommonTemplateKeepsItTheDefault)
{
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacCommon, QStringLiteral("Hlavní"), QStringLiteral("a"), true));
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacCommon, QStringLiteral("Vedlejší"), QStringLiteral("b"), false));
    TTemplateCfg t;
    t.Make(tacCommon, QStringLiteral("Hlavní"), QStringLiteral("a"));
    QString caption;
    WhileOpen([&](TLineTemplateDlg& d) {
        caption = d.windowTitle();
        d.Edit->setText(QStringLiteral("a2"));
        d.OKBtn->click(); // a named template is saved by OK
    });
    EXPECT_TRUE(Run(tmSqlQuery, t));
    EXPECT_EQ(caption, QStringLiteral("Editace společné šablony SQL dotazu Hlavní"));
    // Going from "a" to "a2" must not clear the mark; a save that passed plain false would lose
    // the default.
    EXPECT_EQ(Mgr->Default(tmSqlQuery, Group), QStringLiteral("Hlavní"));
    EXPECT_EQ(Stored(tmSqlQuery, tacCommon, QStringLiteral("Hlavní")), QStringLiteral("a2"));
    // Saving another common one leaves the default where it is.
    t.Make(tacCommon, QStringLiteral("Vedlejší"), QStringLiteral("b"));
    WhileOpen([&](TLineTemplateDlg& d) {
        d.Edit->setText(QStringLiteral("b2"));
        d.OKBtn->click();
    });
    EXPECT_TRUE(Run(tmSqlQuery, t));
    EXPECT_EQ(Mgr->Default(tmSqlQuery, Group), QStringLiteral("Hlavní"));
}

// The steps build on each other: the same section and manager are used throughout, and each stage
// adds a source that takes precedence over the one before.
TEST_F(TemplateDlgTest, LoadCfgFallsBackFromCommonToFactoryToAnEmptyPrivateTemplate)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    const QString section = QStringLiteral("Browser\\Nehody\\Filter");
    // Nothing anywhere: an empty private template.
    EXPECT_EQ(TTemplateDlg::LoadCfg(cfg, section, tmFilter, Group), TTemplateCfg());
    // A default factory template.
    Mgr->RegisterTemplate(tmFilter, Group, QStringLiteral("Z výroby"), QStringLiteral("NO_SUCH_RESOURCE"), true);
    // The resource name does not exist, so just the access and the name are compared, not the
    // data.
    TTemplateCfg t = TTemplateDlg::LoadCfg(cfg, section, tmFilter, Group);
    EXPECT_EQ(t.Access, tacFactory);
    EXPECT_EQ(t.Name, QStringLiteral("Z výroby"));
    // A default common template comes first, with its data from the store.
    ASSERT_TRUE(Mgr->Write(tmFilter, Group, tacCommon, QStringLiteral("Společný"), QStringLiteral("fresh"), true));
    EXPECT_EQ(TTemplateDlg::LoadCfg(cfg, section, tmFilter, Group),
              (TTemplateCfg{tacCommon, QStringLiteral("Společný"), QStringLiteral("fresh")}));
    // A stored common template is read again; a private one comes from the section.
    TTemplateDlg::SaveCfg(cfg, section, {tacCommon, QStringLiteral("Společný"), QStringLiteral("stale")});
    // The section holds "stale" and the store holds "fresh". For a common template the store wins,
    // so users see the current shared version and not their saved copy.
    EXPECT_EQ(TTemplateDlg::LoadCfg(cfg, section, tmFilter, Group).Data, QStringLiteral("fresh"));
    // Accented letters, quotes, a line break and a percent sign are the characters most easily
    // damaged on the way through a configuration value.
    const TTemplateCfg mine{tacPrivate, QStringLiteral("Můj"), QStringLiteral("Žluťoučký kůň \"úpěl\"\r\n%s")};
    TTemplateDlg::SaveCfg(cfg, section, mine);
    // The fallback 9 differs from the expected 0, so reading 0 proves that the key was written and
    // was not just missing.
    EXPECT_EQ(cfg->ReadByte(section, QStringLiteral("Access"), 9), 0);
    EXPECT_EQ(cfg->ReadString(section, QStringLiteral("Name"), QString()), QStringLiteral("Můj"));
    // The data is stored in an encoded form: the raw string differs from the original, and LoadCfg
    // must turn it back exactly. Code that reads this key directly does not get the template text.
    EXPECT_NE(cfg->ReadString(section, QStringLiteral("Data"), QString()), mine.Data);
    EXPECT_EQ(TTemplateDlg::LoadCfg(cfg, section, tmFilter, Group), mine);
    // A section that names no template (the user chose a new one) stays so.
    TTemplateDlg::SaveCfg(cfg, section, {tacPrivate, QString(), QStringLiteral("x")});
    // "Společný" is still the default common template here, so this shows that the fallback
    // applies to a section without a saved choice and not to one whose name is empty.
    EXPECT_EQ(TTemplateDlg::LoadCfg(cfg, section, tmFilter, Group), (TTemplateCfg{tacPrivate, QString(), "x"}));
}

// Two separate conditions govern common templates: the user's right and whether the table can be
// written now. The test switches them one at a time, refreshing or refilling the menus after each
// switch, as the program does when a menu is opened.
TEST_F(TemplateDlgTest, MenusFollowTheRightsAndTheSynchronisation)
{
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacCommon, QStringLiteral("Alfa"), QStringLiteral("a"), true));
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacCommon, QStringLiteral("Beta"), QStringLiteral("b"), false));
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacPrivate, QStringLiteral("Gama"), QStringLiteral("c"), false));
    TTemplateCfg t;
    WhileOpen([&](TLineTemplateDlg& d) {
        d.UpdateTemplateMenu();
        EXPECT_TRUE(d.SaveTemplateAsCommonMnu->isVisible());
        EXPECT_TRUE(d.SaveTemplateAsPrivateMnu->isVisible());
        EXPECT_TRUE(d.OpenTemplateMnu->menuAction()->isEnabled());
        EXPECT_FALSE(d.SaveTemplateMnu->isEnabled()); // nothing changed yet
        d.Edit->setText(QStringLiteral("změna"));
        d.UpdateTemplateMenu();
        EXPECT_TRUE(d.SaveTemplateMnu->isEnabled());

        d.OpenTemplateMnuPopup();
        EXPECT_EQ(Names(d.OpenTemplateMnu), (QStringList{"Alfa", "Beta", "Gama"}));
        // Bold marks the default template; "Alfa" was written with the default flag and "Beta"
        // without it.
        EXPECT_TRUE(Item(d.OpenTemplateMnu, "Alfa")->font().bold());
        EXPECT_FALSE(Item(d.OpenTemplateMnu, "Beta")->font().bold());
        // The image tells the access apart: the common "Alfa" carries 127 and the private "Gama"
        // 126.
        EXPECT_EQ(Item(d.OpenTemplateMnu, "Alfa")->property("ImageIndex").toInt(), 127);
        EXPECT_EQ(Item(d.OpenTemplateMnu, "Gama")->property("ImageIndex").toInt(), 126);
        EXPECT_TRUE(Item(d.OpenTemplateMnu, "Beta")->isEnabled());

        // The template table may not be written now: common items are off.
        Asc->Writable = false;
        d.UpdateTemplateMenu();
        EXPECT_FALSE(d.SaveTemplateAsCommonMnu->isVisible());
        // A table that is not writable leaves common names listed but disabled, while private ones
        // stay usable. A missing right, tested further down, removes the names altogether.
        d.DeleteTemplateMnuPopup();
        EXPECT_FALSE(Item(d.DeleteTemplateMnu, "Alfa")->isEnabled());
        EXPECT_TRUE(Item(d.DeleteTemplateMnu, "Gama")->isEnabled());
        EXPECT_TRUE(Asc->Asked.contains(TplDb + QStringLiteral("/Template-")));
        // "Načíst z" lists every access, without rights.
        d.LoadTemplateFromMnuPopup();
        // Loading copies data into the open template and writes nothing, so "Beta" is enabled
        // although Writable is still false.
        EXPECT_EQ(Names(d.LoadTemplateFromMnu), (QStringList{"Alfa", "Beta", "Gama"}));
        EXPECT_TRUE(Item(d.LoadTemplateFromMnu, "Beta")->isEnabled());

        // Without the common right the common names are not offered at all.
        SysAdmin->Granted->Deny(TTemplate::RightName(tmSqlQuery, tacCommon));
        // Writable is turned on again so that the hidden item below can be explained by the
        // missing right alone.
        Asc->Writable = true;
        d.UpdateTemplateMenu();
        EXPECT_FALSE(d.SaveTemplateAsCommonMnu->isVisible());
        // The submenu stays because saving as private is still allowed; it disappears when that
        // right goes too.
        EXPECT_TRUE(d.SaveTemplateAsMnu->menuAction()->isVisible());
        d.OpenTemplateMnuPopup();
        EXPECT_EQ(Names(d.OpenTemplateMnu), QStringList{"Gama"});
        // Without any right of the mode: no saving as and no deleting.
        SysAdmin->Granted->Deny(TTemplate::RightName(tmSqlQuery, tacPrivate));
        d.UpdateTemplateMenu();
        EXPECT_FALSE(d.SaveTemplateAsMnu->menuAction()->isVisible());
        EXPECT_FALSE(d.DeleteTemplateMnu->menuAction()->isVisible());
        EXPECT_FALSE(d.SaveTemplateMnu->isVisible());
        EXPECT_FALSE(d.OpenTemplateMnu->menuAction()->isEnabled());
        // Back to the starting text, so the reject made by WhileOpen finds no change to ask about;
        // this test scripts no answers.
        d.Edit->setText(QStringLiteral("výchozí"));
    });
    EXPECT_FALSE(Run(tmSqlQuery, t));
}

// Opening replaces the dialog's template, loading replaces only its data, and deleting can take
// the identity away. Each step starts from the state the previous one left.
TEST_F(TemplateDlgTest, OpeningLoadingAndDeletingTemplatesFromTheMenus)
{
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacCommon, QStringLiteral("Alfa"), QStringLiteral("a"), false));
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacPrivate, QStringLiteral("Gama"), QStringLiteral("c"), false));
    TAnswers answers;
    TTemplateCfg t;
    WhileOpen([&](TLineTemplateDlg& d) {
        d.OpenTemplateMnuPopup();
        Item(d.OpenTemplateMnu, "Gama")->trigger();
        EXPECT_EQ(d.Edit->text(), QStringLiteral("c"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Editace soukromé šablony SQL dotazu Gama"));
        EXPECT_FALSE(d.TemplateModified());
        // Loading keeps the identity and counts as a change.
        d.LoadTemplateFromMnuPopup();
        Item(d.LoadTemplateFromMnu, "Alfa")->trigger();
        EXPECT_EQ(d.Edit->text(), QStringLiteral("a"));
        EXPECT_EQ(d.TemplateName(), QStringLiteral("Gama"));
        EXPECT_TRUE(d.TemplateModified());
        // Deleting the dialog's own template makes it a new one.
        answers.Script = {'N', 'Y'};
        // The menu is filled once and the same item is triggered twice: No leaves the count at 1,
        // then Yes brings it to 0.
        d.DeleteTemplateMnuPopup();
        Item(d.DeleteTemplateMnu, "Gama")->trigger();
        EXPECT_EQ(Mgr->Count(tmSqlQuery, Group, tacPrivate), 1);
        Item(d.DeleteTemplateMnu, "Gama")->trigger();
        // Texts was not cleared since the start, so exactly two questions also shows that opening
        // from an unchanged dialog and loading asked nothing.
        EXPECT_EQ(answers.Texts, (QStringList(2, QStringLiteral("Smazat soukromou šablonu Gama?"))));
        EXPECT_EQ(Mgr->Count(tmSqlQuery, Group, tacPrivate), 0);
        EXPECT_EQ(d.TemplateName(), QString());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vytváření nové šablony SQL dotazu"));
        // Without the right the delete is refused.
        SysAdmin->Granted->Deny(TTemplate::RightName(tmSqlQuery, tacCommon));
        d.DeleteTemplateMnuPopup();
        // "Alfa" is the one template left and it is common, so without that right there is nothing
        // to offer.
        EXPECT_TRUE(Names(d.DeleteTemplateMnu).isEmpty());
        d.Edit->setText(QStringLiteral("výchozí"));
    });
    EXPECT_FALSE(Run(tmSqlQuery, t));
    EXPECT_EQ(Mgr->Count(tmSqlQuery, Group, tacCommon), 1);
}

// Three saves fail for different reasons: the access is fixed, the table is not writable, and the
// store rejects the name. After all of them the dialog must still be the modified private "Stará".
TEST_F(TemplateDlgTest, RefusedAndFailedWritesKeepTheDialogAsItWas)
{
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacPrivate, QStringLiteral("Stará"), QStringLiteral("s"), false));
    TAnswers answers;
    TTemplateCfg t;
    t.Make(tacPrivate, QStringLiteral("Stará"), QStringLiteral("s"));
    WhileOpen([&](TLineTemplateDlg& d) {
        d.Edit->setText(QStringLiteral("s2"));
        EXPECT_FALSE(d.SaveTemplate(tacFactory, QStringLiteral("Z výroby")));
        EXPECT_EQ(answers.Texts.value(0),
                  QStringLiteral("Tovární šablonu nelze změnit<br>Uložte jako veřejnou nebo soukromou šablonu"));
        Asc->Writable = false;
        // The percent sign in the name checks that it reaches the message unchanged and is not
        // taken as a format mark.
        EXPECT_FALSE(d.SaveTemplate(tacCommon, QStringLiteral("100% jistě")));
        EXPECT_EQ(answers.Texts.value(1), QStringLiteral("Nemáte právo zapisovat společnou šablonu 100% jistě"));
        Asc->Writable = true;
        // The store refuses a name of 65 characters.
        NameIt(QString(65, u'n'));
        // An empty name makes SaveTemplate ask for one, which is how the 65 characters from the
        // hook get to the store.
        EXPECT_FALSE(d.SaveTemplate(tacPrivate, QString()));
        EXPECT_TRUE(answers.Texts.contains(QStringLiteral("Chyba při zápisu záznamu šablony")));
        EXPECT_EQ(d.TemplateName(), QStringLiteral("Stará"));
        EXPECT_EQ(d.TemplateAccess(), tacPrivate);
        EXPECT_TRUE(d.TemplateModified());
        // The close still asks, and No leaves the stored template as it was.
        answers.Script = {'N'};
        // The refusals above are already recorded, so the list is emptied to compare the question
        // of the close alone.
        answers.Texts.clear();
        d.CancelBtn->click();
        EXPECT_EQ(answers.Texts, QStringList{QStringLiteral("Chcete uložit změny soukromé šablony Stará?")});
    });
    EXPECT_FALSE(Run(tmSqlQuery, t));
    EXPECT_EQ(Stored(tmSqlQuery, tacPrivate, QStringLiteral("Stará")), QStringLiteral("s"));
    EXPECT_EQ(Mgr->Count(tmSqlQuery, Group, tacPrivate), 1);
}

// Stored "praha" against edited "Praha": the comparison behind TemplateModified has to be case
// sensitive, otherwise Cancel would drop the edit without asking.
TEST_F(TemplateDlgTest, AChangeOfLetterCaseAloneIsAChange)
{
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacPrivate, QStringLiteral("Obec"), QStringLiteral("praha"), false));
    TAnswers answers;
    answers.Script = {'Y'};
    TTemplateCfg t;
    t.Make(tacPrivate, QStringLiteral("Obec"), QStringLiteral("praha"));
    WhileOpen([&](TLineTemplateDlg& d) {
        d.Edit->setText(QStringLiteral("Praha"));
        EXPECT_TRUE(d.TemplateModified());
        d.CancelBtn->click();
    });
    // The template already has a name, so Yes saves straight over it; no name hook is installed
    // here.
    EXPECT_TRUE(Run(tmSqlQuery, t));
    EXPECT_EQ(answers.Texts, QStringList{QStringLiteral("Chcete uložit změny soukromé šablony Obec?")});
    EXPECT_EQ(Stored(tmSqlQuery, tacPrivate, QStringLiteral("Obec")), QStringLiteral("Praha"));
    EXPECT_EQ(t.Data, QStringLiteral("Praha"));
}

TEST_F(TemplateDlgTest, ExportAndImportKeepCzechTextByteForByteAndRefuseBadFiles)
{
    karbo::test::TempDir dir;
    const QString text = QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy; \"obec\" = 'Příbram'");
    const QString exported = dir.path() + QStringLiteral("/filtr");
    QStringList offered;
    // Stands in for the modal run of the file dialog: it notes the offered name and filter before
    // choosing a path, then reports acceptance. The static_cast holds because the steps that run
    // under this hook open just file dialogs.
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto& f = static_cast<TFileDialog&>(d);
        offered << f.FileName() << f.Filter();
        f.selectFile(exported);
        return int(QDialog::Accepted);
    };
    TTemplateCfg t;
    WhileOpen([&](TLineTemplateDlg& d) {
        d.Edit->setText(text);
        d.ExportBtnClick();
        d.Edit->setText(QStringLiteral("výchozí"));
    });
    Run(tmFilter, t);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Filtry v seznamech.flt"), QStringLiteral("Filtry v seznamech|*.flt")}));
    // The path was selected without an extension, so finding the file under ".flt" shows that the
    // export adds it.
    QFile file(exported + QStringLiteral(".flt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_EQ(bytes, StrToAnsiBytes(text));
    EXPECT_TRUE(bytes.contains("\x8E\x6C\x75\x9D")); // "Žluť" in windows-1250, no terminator
    EXPECT_FALSE(bytes.endsWith('\0'));

    TAnswers answers;
    // Path is captured by value because the hook runs after importFrom has returned; offered may
    // be a reference, as it lives to the end of the test.
    const auto importFrom = [&](const QString& Path) {
        offered.clear();
        TAplikRes::ExecDialog = [&offered, Path](QDialog& d) {
            auto& f = static_cast<TFileDialog&>(d);
            offered << f.FileName() << f.Filter();
            f.selectFile(Path);
            return int(QDialog::Accepted);
        };
    };
    importFrom(file.fileName());
    WhileOpen([&](TLineTemplateDlg& d) {
        d.ImportBtnClick();
        EXPECT_EQ(d.Edit->text(), text);
        // Unlike loading from the menu, an import becomes the new unmodified state, so the close
        // that follows asks nothing.
        EXPECT_FALSE(d.TemplateModified());
    });
    Run(tmFilter, t);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("*.flt"), QStringLiteral("Filtry v seznamech (*.flt)|*.flt")}));

    QFile empty(dir.path() + QStringLiteral("/prázdný.flt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile huge(dir.path() + QStringLiteral("/velký.flt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // resize gives the file its length without writing content: 17 * 1024 * 1024 is 17,825,792
    // bytes, which is over the size the import accepts.
    ASSERT_TRUE(huge.resize(17 * 1024 * 1024));
    huge.close();
    for (const QString& path : {empty.fileName(), huge.fileName()}) {
        answers.Texts.clear();
        importFrom(path);
        WhileOpen([&](TLineTemplateDlg& d) {
            // A changed text is needed to make the import ask about saving first. After No the
            // read fails, and the text must still be there: it is replaced only once the file has
            // been read.
            d.Edit->setText(QStringLiteral("zůstane"));
            answers.Script = {'N'};
            d.ImportBtnClick();
            EXPECT_EQ(d.Edit->text(), QStringLiteral("zůstane"));
            d.Edit->setText(QStringLiteral("výchozí"));
        });
        Run(tmFilter, t);
        // Exactly two messages, the save question and then the file error; the text restored in
        // the body keeps the close from adding a third.
        EXPECT_EQ(answers.Texts.size(), 2) << answers.Texts.join(u'|').toStdString();
        EXPECT_EQ(answers.Texts.value(0), QStringLiteral("Chcete uložit změny?"));
        if (path == empty.fileName())
            EXPECT_EQ(answers.Texts.value(1), QStringLiteral("Chyba při čtení souboru!"));
        else
            EXPECT_TRUE(answers.Texts.value(1).contains(QStringLiteral("příliš velký")))
                << answers.Texts.value(1).toStdString();
    }
}

} // namespace

namespace {

// The counterpart of editing a common template in place: with the right denied, the dialog keeps
// the data "c" but drops name and access, and says so once.
TEST_F(TemplateDlgTest, ANamedTemplateWithoutTheWriteRightOpensAsANewOne)
{
    ASSERT_TRUE(Mgr->Write(tmSqlQuery, Group, tacCommon, QStringLiteral("Cizí"), QStringLiteral("c"), false));
    SysAdmin->Granted->Deny(TTemplate::RightName(tmSqlQuery, tacCommon));
    TAnswers answers;
    TTemplateCfg t;
    t.Make(tacCommon, QStringLiteral("Cizí"), QStringLiteral("c"));
    WhileOpen([&](TLineTemplateDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vytváření nové šablony SQL dotazu"));
        EXPECT_EQ(d.TemplateAccess(), tacPrivate);
        EXPECT_EQ(d.Edit->text(), QStringLiteral("c"));
        d.OKBtn->click();
    });
    EXPECT_TRUE(Run(tmSqlQuery, t));
    EXPECT_EQ(answers.Texts, QStringList{QStringLiteral("Není právo k zápisu šablony Cizí<br>Nastavení bude použito k "
                                                        "vytváření nové šablony!")});
    // OK on the now unnamed template hands the data back as private and asks for no name, so the
    // single recorded message is the warning from the opening.
    EXPECT_EQ(t, (TTemplateCfg{tacPrivate, QString(), QStringLiteral("c")}));
}

} // namespace

} // namespace templatedlgtest
