// The basic selection in the running program: the program's entry in this
// process on a fresh data folder of the embedded server, logged in as the
// administrator, with the graphic-file layer and the selection's classes
// registered as the program registers them. Once the main window is up, the
// operating-modes menu starts with the graphic selection, the map rests in
// identification while no file is active, and the basic selection dialog,
// reached by its class name and from the selection menu, runs on a graphic
// file the user attached.
#include "kernel/app/DisplayPieces.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/attributes/GrfAttributesDlg.h"
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/attributes/SelectBasic.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/actions/LayerGrfActions.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include "StartupWorld.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace selectstartuptest {

using namespace attributes_startup;

namespace {

// What the running program showed while its main window was up.
struct TSeen
{
    TOperatingModeType RestingMode = omNone;
    QString FirstModeItem;
    QString FirstModeAction;
    bool ActiveFile = false;
    bool DialogRan = false;
    bool DialogAnswered = false;
    QString DialogTitle;
    QStringList LevelRows;
    QStringList UserRows;
    QStringList MessagesAtOk;
};

// The visible texts of a tree's nodes below its root, in tree order.
QStringList Rows(TcrTreeView* Tree)
{
    QStringList rows;
    for (PVirtualNode n = Tree->GetNext(Tree->GetFirst()); n; n = Tree->GetNext(n))
        if (const TSelectNode* node = TSelectBasicDlg::Node(Tree, n))
            rows << node->Text;
    return rows;
}

class SelectStartup : public StartupWorld
{
};

} // namespace

TEST_F(SelectStartup, TheModesMenuStartsWithTheSelectionAndTheBasicDialogRunsByItsClassName)
{
    TSeen seen;
    TProgramRun run;
    // The basic selection looked at, confirmed once and then left.
    run.Dialog = DialogAnswer<TSelectBasicDlg>([&](TSelectBasicDlg& dlg) {
        seen.DialogRan = true;
        seen.DialogTitle = dlg.windowTitle();
        seen.LevelRows = Rows(dlg.LevelTree);
        seen.UserRows = Rows(dlg.CreationUsersTree);
        const qsizetype before = Messages.size();
        dlg.OkBtn->click();
        seen.MessagesAtOk = Messages.mid(before);
        seen.DialogAnswered = !dlg.isVisible();
        dlg.CancelBtn->click();
        return dlg.result();
    });
    run.WhenUp = [&](TMapMainForm&) {
        if (IMapMainMenu* menu = MapMainMenu())
            if (const IMapMenuItemPtr modes = menu->GetItem(QStringLiteral("OperatingModesMnu")))
                if (const IMapMenuItemPtr first = modes->GetItem(0)) {
                    seen.FirstModeItem = first->TagName();
                    seen.FirstModeAction = first->Action() ? first->Action()->objectName() : QString();
                }
        const IMapOMDPtr omd = Map->GetOMD();
        seen.RestingMode = omd ? omd->ActiveMode() : omNone;
        // The user attaches a new graphic file, which becomes the active one.
        const ILayerGRFPtr grf = AttachNewFile();
        seen.ActiveFile = grf && grf->IsActiveFile();
        QVariantMap params;
        RunClassCreator(QStringLiteral("TSelectBasicDlg"), params, QStringLiteral("SelectStartup"));
    };
    EXPECT_EQ(Run(run), 0);

    ASSERT_TRUE(run.Up);
    EXPECT_EQ(seen.FirstModeItem, QStringLiteral("GrfSelectMode"));
    EXPECT_EQ(seen.FirstModeAction, QStringLiteral("A_GrfSelectMode"));
    // Without an active file the map rests in identification.
    EXPECT_EQ(seen.RestingMode, omIdent);
    EXPECT_TRUE(seen.ActiveFile) << Messages.join(u'|').toStdString();
    ASSERT_TRUE(seen.DialogRan) << Messages.join(u'|').toStdString();
    EXPECT_EQ(seen.DialogTitle, QStringLiteral("Základní výběr uživatelských objektů"));
    // The users come from the server's administration: the administrator.
    EXPECT_FALSE(seen.UserRows.isEmpty());
    // OK on the new file (no objects yet) runs the condition on the store
    // and finds nothing: the warning, and the dialog stays for another try.
    EXPECT_EQ(seen.MessagesAtOk, QStringList{QStringLiteral("Nenalezen žádný objekt!")});
    EXPECT_FALSE(seen.DialogAnswered);
}

TEST_F(SelectStartup, TheAttributeDialogRunsByItsClassNameOnTheActiveFile)
{
    bool ran = false, performed = false;
    QString title;
    TProgramRun run;
    run.Dialog = DialogAnswer<TfrmGrfAttributes>([&](TfrmGrfAttributes& dlg) {
        ran = true;
        title = dlg.windowTitle();
        dlg.sbtPerform->click();
        performed = dlg.result() == QDialog::Accepted;
        return dlg.result();
    });
    run.WhenUp = [&](TMapMainForm&) {
        const ILayerGRFPtr grf = AttachNewFile();
        if (grf && grf->IsActiveFile()) {
            QVariantMap params{{QStringLiteral("DatabaseName"), grf->ActiveDatabaseName()},
                               {QStringLiteral("TableName"), grf->ActiveTableName()},
                               {QStringLiteral("Password"), grf->ActivePassword()}};
            RunClassCreator(QStringLiteral("TfrmGrfAttributes"), params, QStringLiteral("SelectStartup"));
        }
    };
    EXPECT_EQ(Run(run), 0);
    ASSERT_TRUE(run.Up);
    ASSERT_TRUE(ran) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Nastavení grafických atributů - "))) << title.toStdString();
    // The new file holds no objects: the question counts none, and the run
    // over nothing still closes with OK.
    EXPECT_TRUE(Messages.contains(QStringLiteral("Chcete načíst atributy existujících objektů (0)?")))
        << Messages.join(u'|').toStdString();
    EXPECT_TRUE(performed);
}

// The item of the selection menu that holds the action named Name; null
// when the menu does not hold it.
IMapMenuItemPtr SelectMenuItemOf(const QString& Name)
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr select = menu ? menu->GetItem(QStringLiteral("SelectMnu")) : nullptr;
    for (int i = 0; select && i < select->ItemCount(); ++i)
        if (const IMapMenuItemPtr item = select->GetItem(i))
            if (item->Action() && item->Action()->objectName() == Name)
                return item;
    return nullptr;
}

TEST_F(SelectStartup, TheSelectionMenusBasicSelectionOpensTheDialogOnTheActiveFile)
{
    bool placed = false, enabled = false, ran = false;
    QString caption, title;
    TProgramRun run;
    run.Dialog = DialogAnswer<TSelectBasicDlg>([&](TSelectBasicDlg& dlg) {
        ran = true;
        title = dlg.windowTitle();
        dlg.CancelBtn->click();
        return dlg.result();
    });
    run.WhenUp = [&](TMapMainForm&) {
        const IMapMenuItemPtr item = SelectMenuItemOf(QStringLiteral("A_GrfSelectBasic"));
        placed = item != nullptr;
        QAction* action = item ? item->Action() : nullptr;
        if (action)
            caption = action->text();
        AttachNewFile();
        if (action) {
            // The idle update enables the selection once a file is active.
            MapGUI()->UpdateControls();
            enabled = action->isEnabled();
            // What a click on the menu item does.
            action->trigger();
        }
    };
    EXPECT_EQ(Run(run), 0);
    ASSERT_TRUE(run.Up);
    ASSERT_TRUE(placed);
    EXPECT_EQ(caption, QStringLiteral("Zakladní výběr ..."));
    EXPECT_TRUE(enabled) << Messages.join(u'|').toStdString();
    ASSERT_TRUE(ran) << Messages.join(u'|').toStdString();
    EXPECT_EQ(title, QStringLiteral("Základní výběr uživatelských objektů"));
}

} // namespace selectstartuptest
