// The user's own tool bars and shortcuts: built from their templates in the
// desktop storage, kept there, and the bars' items, labels, settings button
// and behaviour while a long process runs.
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbCustom.h"

#include "GuiRegistryFixture.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/LogCapture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

// Three actions for the bars to refer to. Save has a status tip, a shortcut and a counter, Print
// has only a shortcut, and Edit is the command behind the settings button of a custom bar.
class TModuleEdit : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TModuleEdit(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(QStringLiteral("ModuleEdit"));
        // A shortcut here is one number, the modifier bits combined with the key code, and the
        // shortcut template stores it in the same form.
        Save = AddAction(QStringLiteral("A_Save"), QStringLiteral("Uložit"), scCtrl | 'S');
        Save->setStatusTip(QStringLiteral("Uloží změny"));
        Print = AddAction(QStringLiteral("A_Print"), QStringLiteral("Tisk"), scCtrl | 'P');
        // The settings button and its menu entry run the action with this name, so renaming it
        // would leave Edits at zero.
        Edit = AddAction(QStringLiteral("A_CustomToolBarsEdit"), QStringLiteral("Nastavení panelů"));
        connect(Save, &QAction::triggered, this, [this] { ++Saves; });
        connect(Edit, &QAction::triggered, this, [this] { ++Edits; });
    }
    QAction* Save;
    QAction* Print;
    QAction* Edit;
    int Saves = 0;
    int Edits = 0;
};

// A bar the program registers, before which the custom ones never come.
class TTbPlain : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbPlain(QWidget* Owner) : TMapToolBar(Owner) {}
};

// A document as the program keeps it in a template: the text of its UTF-8
// bytes, as the XML model saves it.
QString TextForm(const QString& Xml)
{
    QByteArray bytes = Xml.toUtf8();
    return AnsiBytesToStr(bytes);
}

// Covers the reading rules in one text. The names a_save and Toolbar differ in case from the usual
// spelling and still have to be recognised, A_Neni names no registered action, and obrazek and
// poznamka are elements the builder has to skip.
const QString cTwoBars = TextForm(QStringLiteral(
    "<CustomToolbars>"
    "<toolbar Caption=\"Moje\" Name=\"TB17\" ImageIndex=\"12\">"
    "<action Caption=\"Ulož\" Name=\"a_save\" ImageIndex=\"5\"/>"
    "<separator/>"
    "<submenu Caption=\"Tisky\" Hint=\"Tiskové akce\" ImageIndex=\"7\">"
    "<action Caption=\"Vytisknout\" Hint=\"Vytiskne mapu\" Name=\"A_Print\"/>"
    "<text Caption=\"uvnitř\"/>"
    "</submenu>"
    "<action Caption=\"Pryč\" Name=\"A_Neni\" ImageIndex=\"3\"/>"
    "<text Caption=\"Popiska\"/>"
    "<obrazek Caption=\"nic\"/>"
    "</toolbar>"
    "<poznamka/>"
    "<Toolbar Caption=\"Druhý\" Name=\"TB18\"/>"
    "</CustomToolbars>"));

// Keeps one registered bar beside the custom ones, to show that loading replaces only the latter,
// and an empty storage in place of the desktop.
class CustomToolBars : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        // The base has to run first because it provides Gui. The module is registered before a
        // test loads any bars, so that their items can find its actions.
        TGuiRegistryTest::SetUp();
        Module = Gui->RegisterActionModule<TModuleEdit>();
        Plain = Gui->RegisterToolBar<TTbPlain>();
        Desktop = TMapCfgStorage::Create();
    }
    // Only writes to the storage; the bars change at the next LoadConfiguration.
    void StoreBars(const QString& Data)
    {
        TTemplateCfg t;
        t.Make(tacPrivate, QStringLiteral("Moje panely"), Data);
        TTemplateDlg::SaveCfg(Desktop, QStringLiteral("CustomToolBars"), t);
    }
    // Keeps the registry's order. The pointers hold only until the next load, which replaces the
    // custom bars.
    QList<TTbCustom*> CustomBars() const
    {
        QList<TTbCustom*> result;
        for (TMapToolBar* bar : Gui->ToolBars())
            if (auto* c = qobject_cast<TTbCustom*>(bar))
                result << c;
        return result;
    }
    TModuleEdit* Module = nullptr;
    TTbPlain* Plain = nullptr;
    IMapCfgStoragePtr Desktop;
};

// Items() is flat and in document order, including what lies inside submenus: in cTwoBars action 0
// is Ulož, 1 is Vytisknout from the submenu and 2 is the missing one. Gives null when there are
// fewer items of the kind.
QAction* ItemOf(const TTbCustom& Bar, TTbCustom::TItemKind Kind, int Nth = 0)
{
    for (const TTbCustom::TItem& item : Bar.Items())
        if (item.Kind == Kind && Nth-- == 0)
            return item.Item;
    return nullptr;
}

} // namespace

TEST_F(CustomToolBars, EachToolbarElementOfTheStoredTextBecomesABarAfterTheRegisteredOnes)
{
    StoreBars(cTwoBars);
    // A bar's settings lie in a section ending in its name. Only TB18 gets one here, so TB17 shows
    // the default.
    Desktop->WriteBoolean(QStringLiteral("ToolBars\\Map\\TB18"), QStringLiteral("VisibleLabels"), true);
    Gui->LoadConfiguration(Desktop);
    EXPECT_EQ(Gui->CustomToolBarsTemplate.Name, QStringLiteral("Moje panely"));
    const QList<TMapToolBar*> bars = Gui->ToolBars();
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(bars[0], Plain);
    const QList<TTbCustom*> custom = CustomBars();
    ASSERT_EQ(custom.size(), 2);
    EXPECT_EQ(custom[0]->objectName(), QStringLiteral("TB17"));
    EXPECT_EQ(custom[0]->ToolBar()->windowTitle(), QStringLiteral("Moje"));
    EXPECT_EQ(custom[0]->ImageIndex, 12);
    EXPECT_EQ(custom[1]->objectName(), QStringLiteral("TB18"));
    EXPECT_EQ(custom[1]->ImageIndex, CustomToolBarImage);
    // Each bar reads its own section; new bars are shown.
    EXPECT_FALSE(custom[0]->VisibleLabelsBtn->isChecked());
    EXPECT_TRUE(custom[1]->VisibleLabelsBtn->isChecked());
    EXPECT_TRUE(custom[0]->ToolVisible());
    // The last one built wins the look-up by class.
    EXPECT_EQ(Gui->FindToolBar(TTbCustom::staticMetaObject), custom[1]);

    // Changed on one bar only, so that the saved storage holds a setting made by the user next to
    // one that was merely loaded.
    custom[0]->VisibleSettingsButton->setChecked(true);
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    Gui->SaveConfiguration(saved);
    EXPECT_TRUE(saved->ReadBoolean(QStringLiteral("ToolBars\\Map\\TB17"), QStringLiteral("VisibleSettings"), false));
    EXPECT_TRUE(saved->ReadBoolean(QStringLiteral("ToolBars\\Map\\TB18"), QStringLiteral("VisibleLabels"), false));
    const TTemplateCfg back = TTemplateDlg::LoadCfg(saved, QStringLiteral("CustomToolBars"), tmCustomToolbars, {});
    EXPECT_EQ(back.Name, QStringLiteral("Moje panely"));
    // The stored text comes back unchanged, unknown elements included: loading and saving does not
    // write the document anew from the bars.
    EXPECT_EQ(back.Data, cTwoBars);
}

// Loads twice from the same storage with different texts. The second has one bar, so a leftover of
// the first load would show in the count.
TEST_F(CustomToolBars, LoadingAgainReplacesTheCustomBarsAndKeepsTheRegisteredOnes)
{
    StoreBars(cTwoBars);
    Gui->LoadConfiguration(Desktop);
    QPointer<TTbCustom> old = CustomBars().first();
    StoreBars(QStringLiteral("<CustomToolbars><toolbar/></CustomToolbars>"));
    Gui->LoadConfiguration(Desktop);
    // Pending events run first, so that the check sees the state after any work left to the event
    // loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(old.isNull());
    const QList<TTbCustom*> custom = CustomBars();
    ASSERT_EQ(custom.size(), 1);
    // A bar without attributes takes the defaults.
    EXPECT_EQ(custom[0]->objectName(), QStringLiteral("TTbCustom"));
    EXPECT_EQ(custom[0]->ToolBar()->windowTitle(), QStringLiteral("Nový panel"));
    EXPECT_EQ(Gui->ToolBars().first(), Plain);
}

TEST_F(CustomToolBars, AnUnreadableTextLeavesNoCustomBarAndIsLogged)
{
    // The capture has to exist before the load, as the error is logged during it.
    karbo::test::LogCapture log;
    // The elements are not closed, so the text is not well-formed XML and none of it becomes a
    // bar, not even the readable start.
    StoreBars(QStringLiteral("<CustomToolbars><toolbar Name=\"TB1\">"));
    Gui->LoadConfiguration(Desktop);
    EXPECT_TRUE(CustomBars().isEmpty());
    const QStringList lines = log.Lines(mtErr);
    EXPECT_TRUE(lines.contains(QStringLiteral("Uživatelské nástrojové panely nelze načíst"))) << lines.join('\n').toStdString();
    // Nothing stored: no custom bar and nothing logged.
    Gui->LoadConfiguration(TMapCfgStorage::Create());
    EXPECT_TRUE(CustomBars().isEmpty());
    // Comparing with the earlier list shows that an empty storage added no line, although the
    // first error is still in the capture.
    EXPECT_EQ(log.Lines(mtErr), lines);
}

TEST_F(CustomToolBars, ItemsRunTheirActionsAndAMissingActionGivesADisabledButton)
{
    StoreBars(cTwoBars);
    Gui->LoadConfiguration(Desktop);
    TTbCustom* bar = CustomBars().first();
    // Save, Print, Missing; submenu; text inside, text on the bar; one
    // separator; the unknown element adds nothing.
    int counts[4] = {};
    for (const TTbCustom::TItem& item : bar->Items())
        ++counts[item.Kind];
    EXPECT_EQ(counts[TTbCustom::ikAction], 3);
    EXPECT_EQ(counts[TTbCustom::ikSubmenu], 1);
    EXPECT_EQ(counts[TTbCustom::ikSeparator], 1);
    EXPECT_EQ(counts[TTbCustom::ikText], 2);

    // The item is an action of its own with the caption from the template; triggering it and
    // enabling it are tied to the module's action.
    QAction* save = ItemOf(*bar, TTbCustom::ikAction, 0);
    EXPECT_EQ(save->text(), QStringLiteral("Ulož"));
    // Without a hint of its own the item takes the action's.
    EXPECT_EQ(save->statusTip(), QStringLiteral("Uloží změny"));
    EXPECT_EQ(save->property("ImageIndex").toInt(), 5);
    save->trigger();
    EXPECT_EQ(Module->Saves, 1);
    // The state is changed on the module's action and read on the item, in both directions,
    // without a refresh in between.
    Module->Save->setEnabled(false);
    EXPECT_FALSE(save->isEnabled());
    Module->Save->setEnabled(true);
    EXPECT_TRUE(save->isEnabled());

    QAction* print = ItemOf(*bar, TTbCustom::ikAction, 1);
    EXPECT_EQ(print->statusTip(), QStringLiteral("Vytiskne mapu"));
    QAction* sub = ItemOf(*bar, TTbCustom::ikSubmenu);
    ASSERT_NE(sub->menu(), nullptr);
    EXPECT_EQ(sub->text(), QStringLiteral("Tisky"));
    // The item lies in the submenu's menu although Items() lists it beside the others.
    EXPECT_TRUE(sub->menu()->actions().contains(print));

    QAction* missing = ItemOf(*bar, TTbCustom::ikAction, 2);
    // The template's caption Pryč and image 3 are both replaced, so the button itself tells the
    // user what is wrong, and it keeps its place on the bar.
    EXPECT_EQ(missing->text(), QStringLiteral("Akce nenalezena"));
    EXPECT_EQ(missing->property("ImageIndex").toInt(), MissingActionImage);
    EXPECT_FALSE(missing->isEnabled());
    EXPECT_TRUE(bar->ToolBar()->actions().contains(missing));

    // Label 0 is the one inside the submenu, so the one on the bar is number 1. A label is a
    // widget action, and its text is in the QLabel it carries.
    auto* text = qobject_cast<QWidgetAction*>(ItemOf(*bar, TTbCustom::ikText, 1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(text->defaultWidget())->text(), QStringLiteral("Popiska"));
    // The settings button closes the bar.
    EXPECT_EQ(bar->ToolBar()->actions().last(), bar->SettingsBtn);
}

TEST_F(CustomToolBars, LabelsAndTheSettingsButtonFollowTheirChecks)
{
    StoreBars(cTwoBars);
    Gui->LoadConfiguration(Desktop);
    Gui->Activate();
    TTbCustom* bar = CustomBars().first();
    // Brings the bar in line with its checks before the first look; both are off, so it shows
    // icons only and hides the settings button.
    bar->UpdateControls();
    EXPECT_EQ(bar->ToolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(bar->SettingsBtn->isVisible());
    bar->VisibleLabelsBtn->trigger();
    EXPECT_EQ(bar->ToolBar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    bar->VisibleSettingsButton->trigger();
    EXPECT_TRUE(bar->SettingsBtn->isVisible());
    // The button and the menu entry lead to the same command, so the counter reaches 2.
    bar->SettingsBtn->trigger();
    bar->SettingsMnu->trigger();
    EXPECT_EQ(Module->Edits, 2);
    bar->VisibleLabelsBtn->trigger();
    EXPECT_EQ(bar->ToolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// A custom bar stays enabled as a whole while its groups and labels are switched off one by one.
// The registered bar is the contrast: it is disabled entirely.
TEST_F(CustomToolBars, ABusyProgramDisablesGroupsAndLabelsButNotTheBar)
{
    StoreBars(cTwoBars);
    Gui->LoadConfiguration(Desktop);
    Gui->Activate();
    TTbCustom* bar = CustomBars().first();
    SetAppState(2);
    // The state alone is not enough: the refresh passes it on to the bars, and the events are run
    // before the controls are read.
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->ToolBar()->isEnabled());
    EXPECT_FALSE(Plain->ToolBar()->isEnabled());
    EXPECT_FALSE(ItemOf(*bar, TTbCustom::ikSubmenu)->isEnabled());
    EXPECT_FALSE(ItemOf(*bar, TTbCustom::ikText)->isEnabled());
    // Takes back the same state that was set, so that the second half sees the idle program again.
    ResetAppState(2);
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ItemOf(*bar, TTbCustom::ikSubmenu)->isEnabled());
    EXPECT_TRUE(ItemOf(*bar, TTbCustom::ikText, 1)->isEnabled());
}

TEST_F(CustomToolBars, TheStoredShortCutTemplateAppliesAtActivationAndIsKeptAgain)
{
    TTemplateCfg t;
    // Each element is named after an action, and its text is the shortcut number in decimal. The
    // lower-case a_print still has to find A_Print, and 0 takes its shortcut away.
    t.Make(tacPrivate, QStringLiteral("Moje klávesy"),
           TextForm(QStringLiteral("<ShortCuts><a_print>0</a_print><A_CustomToolBarsEdit>%1</A_CustomToolBarsEdit>"
                                   "</ShortCuts>")
                        .arg(scCtrl | scShift | 'T')));
    TTemplateDlg::SaveCfg(Desktop, QStringLiteral("ShortCuts"), t);
    Gui->LoadConfiguration(Desktop);
    Gui->Activate();
    // The removed default is 0, the new one set, the others as they were.
    EXPECT_TRUE(Module->Print->shortcut().isEmpty());
    EXPECT_EQ(Module->Edit->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    EXPECT_EQ(Module->Save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The default stays known after the template has removed it, so the registry must keep it
    // apart from the action's current shortcut.
    EXPECT_EQ(Gui->DefaultShortCut(QStringLiteral("A_Print")), TShortCut(scCtrl | 'P'));
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    Gui->SaveConfiguration(saved);
    // The whole template is compared, name and text, so saving must not rebuild it from the
    // actions' current shortcuts.
    EXPECT_EQ(TTemplateDlg::LoadCfg(saved, QStringLiteral("ShortCuts"), tmShortCuts, {}), t);
}

// Checks that both limits hold at once: the depth is used up by the nested groups and the number
// of items by the buttons that follow them.
TEST_F(CustomToolBars, AHostileTemplateIsBuiltWithinItsLimits)
{
    // A common template is anybody's text: submenus 100 deep, 10,000
    // buttons, an element nobody knows and numbers that are none.
    QString xml = QStringLiteral("<CustomToolbars><toolbar Name=\"TB5\" ImageIndex=\"x1\"><bogus/>");
    for (int i = 0; i < 100; ++i)
        xml += QStringLiteral("<submenu Caption=\"S\" ImageIndex=\"-x\">");
    for (int i = 0; i < 100; ++i)
        xml += QStringLiteral("</submenu>");
    // The buttons stand directly under the bar, after the nest is closed, so the depth limit does
    // not affect them.
    for (int i = 0; i < 10000; ++i)
        xml += QStringLiteral("<action Name=\"A_Print\" ImageIndex=\"zz\"/>");
    xml += QStringLiteral("</toolbar></CustomToolbars>");
    karbo::test::LogCapture log;
    StoreBars(xml);
    Gui->LoadConfiguration(Desktop);
    Gui->Activate();
    const QList<TTbCustom*> custom = CustomBars();
    ASSERT_EQ(custom.size(), 1);
    const QList<TTbCustom::TItem>& items = custom[0]->Items();
    // The count is exactly the limit: the bar is still built and filled up to it, not dropped as a
    // whole, and the groups count towards the same total.
    EXPECT_EQ(items.size(), TTbCustom::MaxItems);
    int submenus = 0;
    for (const TTbCustom::TItem& item : items) {
        if (item.Kind == TTbCustom::ikSubmenu)
            ++submenus;
        // A bad number is no image.
        EXPECT_FALSE(item.Item->property("ImageIndex").isValid());
        EXPECT_TRUE(item.Item->icon().isNull());
    }
    // The nest holds 100 groups, but only the outer MaxDepth of them become submenus.
    EXPECT_EQ(submenus, TTbCustom::MaxDepth);
    EXPECT_EQ(custom[0]->ImageIndex, CustomToolBarImage);
    const QStringList warnings = log.Lines(mtWrn);
    // Two lines for the whole template, not one for each of the thousands of elements left out, so
    // a large text cannot flood the log.
    EXPECT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
}

#include "CustomToolBarsTest.moc"
