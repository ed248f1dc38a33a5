// The accident commands in the running program, per variant: the
// administrator logs in through the real start-up, the layer's file is
// attached, and the commands of the variant stand in the real main menu
// bar under the kernel's menus; the rights registry of the system
// administration on the embedded server holds exactly the variant's rights
// with their captions and default groups; a command whose right is taken
// away disappears; a command whose dialog nobody provides only logs.
#include "accidents/support/AccidentProgram.h"
#include "kernel/app/MapGUI.h"
#include "kernel/layers/grf/actions/LayerGrfActions.h"
#include "kernel/users/SysAdminMgr.h"

#include "KarbolinexActionsWorld.h"

#include <QMenu>
#include <QMenuBar>
#include <ostream>

namespace karbolinexactionsprogramtest {

using karbolinexactions_world::cAlwaysRights;
using karbolinexactions_world::cMergeRights;
using karbolinexactions_world::cRzvRights;
using karbolinexactions_world::cSlopeRights;
using karbolinexactions_world::u;

namespace {

struct TProgramCase
{
    const char* Name;
    QMap<QString, QString> Vars;
    // The menu paths (visible texts) of the commands that must be there,
    // and the commands that must be in no menu. The graphic-file layer
    // names the lists menu "Seznamy".
    QStringList Present;
    QStringList Absent;
    QStringList Rights;
};

void PrintTo(const TProgramCase& C, std::ostream* Os) { *Os << C.Name; }

const QStringList cAllRights = cAlwaysRights + cSlopeRights + cRzvRights + cMergeRights;

const TProgramCase ProgramCases[] = {
    {"None",
     {},
     {u("Seznamy/Úseky QXU ..."), u("Seznamy/Analýza dat/Uzly ..."),
      u("&Nástroje/Aktivní soubor/Importovat/ze souboru z oddělení dopravních darad ..."),
      u("&Nástroje/Spojit nehody do aktivního souboru ...")},
     {u("A_SetDb"), u("A_ExportVIRud"), u("A_BrwAnalNeh"), u("A_ImportZefu"), u("A_ExportSlope")},
     cAlwaysRights + cMergeRights},
    {"Rzv",
     {{u("rzv"), u("true")}},
     {u("N&astavení/Parametry programu/Přístup k databázi darad ..."),
      u("&Nástroje/Aktivní soubor/Exportovat/export míst střetu do centrální databáze ..."),
      u("&Nástroje/Aktivní soubor/Importovat/Import míst střetu z archivu ...")},
     {u("A_MergeAccident"), u("A_ImportIntenzit"), u("A_BrwPopNeh"), u("A_ImportZefu")},
     cAlwaysRights + cRzvRights},
    {"Zefu",
     {{u("zefu"), u("true")}},
     {u("Seznamy/Úseky redukované sítě ..."), u("Seznamy/Analýza dat/Nehody mimo sledovanou síť ..."),
      u("&Nástroje/Aktivní soubor/Importovat/ze souborů policie ...")},
     {u("A_MergeAccident"), u("A_ImportNehodyRzv"), u("A_SetDb"), u("A_ImportZefu")},
     cAlwaysRights},
    {"Slope",
     {{u("export"), u("slope")}},
     {u("&Nástroje/Aktivní soubor/Exportovat/export sítě QXU s daty sklonu ..."),
      u("&Nástroje/Vytvoření průsečíků s vrstevnicemi")},
     {u("A_SetDb"), u("A_ImportZefu")},
     cAlwaysRights + cSlopeRights + cMergeRights},
};

// Every action of the menu bar with the path of the menu texts above it.
void Walk(QMenu* Menu, const QString& Path, QMap<QString, QString>& ByName)
{
    Q_EMIT Menu->aboutToShow();
    for (QAction* a : Menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString path = Path + u("/") + a->text();
        if (a->menu())
            Walk(a->menu(), path, ByName);
        else if (!a->objectName().isEmpty())
            ByName[a->objectName()] = path;
    }
}

QMap<QString, QString> MenuBarActions(TMapMainForm& Main)
{
    QMap<QString, QString> byName;
    if (const auto* bar = Main.findChild<QMenuBar*>(u("MainMenuBar")))
        for (QAction* top : bar->actions())
            if (top->menu())
                Walk(top->menu(), top->text(), byName);
    return byName;
}

// The program as the executable makes it, with the graphic-file layer's
// commands, which make the kernel's active-file menus.
class KarbolinexActionsProgram : public karbo::test::AccidentProgram
{
protected:
    void SetUp() override
    {
        AccidentProgram::SetUp();
        RegisterLayerGrfActions();
    }
    void TearDown() override
    {
        RegisterClassCreator(TLayerGrfActions::ClassName, nullptr);
        AccidentProgram::TearDown();
    }
};

class KarbolinexActionsUser : public KarbolinexActionsProgram, public testing::WithParamInterface<TProgramCase>
{
};

TEST_P(KarbolinexActionsUser, TheVariantsCommandsAndRightsAreThereAfterLogin)
{
    const TProgramCase& c = GetParam();
    StoreVars(c.Vars);
    QMap<QString, QString> menu;
    QStringList rightsSeen;
    QStringList rightsMissing;
    QStringList rightsForeign;
    bool module = false;
    const bool up = Run([&](TMapMainForm& Main) {
        TMapGUI* gui = MapGUI();
        module = gui && gui->FindActionModule(TKarbolinexActions::ClassName);
        menu = MenuBarActions(Main);
        const auto admin = std::dynamic_pointer_cast<TSysAdminMgr>(Map->GetSysAdmin());
        ASSERT_TRUE(admin);
        const TRegRightsObject& registry = admin->RightsMgr()->Registry();
        for (const QString& row : c.Rights) {
            const QString name = row.section(u(";"), 0, 0);
            if (!registry.ExistAction(name)) {
                rightsMissing << name;
                continue;
            }
            rightsSeen << name + u(";") + QString::number(int(registry.GetGroup(name))) + u(";") +
                              registry.GetDesc(name);
        }
        for (const QString& row : cAllRights)
            if (!c.Rights.contains(row) && registry.ExistAction(row.section(u(";"), 0, 0)))
                rightsForeign << row;
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(module);
    for (const QString& path : c.Present)
        EXPECT_TRUE(menu.values().contains(path)) << path.toStdString() << "\n"
                                                  << QStringList(menu.values()).join(u("\n")).toStdString();
    for (const QString& name : c.Absent)
        EXPECT_FALSE(menu.contains(name)) << name.toStdString() << " at " << menu.value(name).toStdString();
    EXPECT_TRUE(rightsMissing.isEmpty()) << rightsMissing.join(u("|")).toStdString();
    EXPECT_EQ(rightsSeen, c.Rights);
    EXPECT_TRUE(rightsForeign.isEmpty()) << rightsForeign.join(u("|")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Karbolinex, KarbolinexActionsUser, testing::ValuesIn(ProgramCases),
                         [](const testing::TestParamInfo<TProgramCase>& Info) { return std::string(Info.param.Name); });

using KarbolinexActionsUserRights = KarbolinexActionsProgram;

TEST_F(KarbolinexActionsUserRights, ACommandWithoutItsRightIsHiddenAndOneWithoutItsDialogIsDisabled)
{
    bool visibleBefore = false;
    bool visibleAfter = true;
    bool browserVisible = false;
    QStringList infoLines;
    QStringList shownByMerge;
    bool mergeEnabled = true;
    QString mergeHint;
    const bool up = Run([&](TMapMainForm&) {
        TMapGUI* gui = MapGUI();
        ASSERT_TRUE(gui);
        auto* module = qobject_cast<TKarbolinexActions*>(gui->FindActionModule(TKarbolinexActions::ClassName));
        ASSERT_TRUE(module);
        visibleBefore = module->A_MergeAccident->isVisible();

        // The merge dialog is nobody's yet: the command is disabled with the
        // reason in its hint, and choosing it anyway does nothing.
        const qsizetype shown = Messages.size();
        {
            karbo::test::LogCapture log;
            gui->RefreshControls();
            gui->UpdateControls();
            mergeEnabled = module->A_MergeAccident->isEnabled();
            mergeHint = module->A_MergeAccident->toolTip();
            module->A_MergeAccident->trigger();
            infoLines = log.Lines(mtInf).filter(u("TfrmMergeAcc"));
        }
        shownByMerge = Messages.mid(shown);

        // The administrator's own set and groups lose the right.
        const auto admin = std::dynamic_pointer_cast<TSysAdminMgr>(Map->GetSysAdmin());
        ASSERT_TRUE(admin);
        const uint32_t user = admin->ActiveUser();
        TCardinalDynArray groups;
        ASSERT_TRUE(admin->MembershipFile() && admin->MembershipFile()->ReadGroups(user, groups));
        ASSERT_TRUE(admin->RightsMgr()->DeleteJustification(u("Tools\\MergeAccident"), {user}, groups));
        admin->RightsMgr()->Update(user);
        gui->RefreshRights();
        visibleAfter = module->A_MergeAccident->isVisible();
        browserVisible = module->A_BrwQxuLap->isVisible();
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(visibleBefore);
    EXPECT_FALSE(mergeEnabled);
    EXPECT_TRUE(mergeHint.contains(u("Tato funkce v programu zatím chybí (TfrmMergeAcc)"))) << mergeHint.toStdString();
    EXPECT_TRUE(infoLines.isEmpty()) << infoLines.join(u("|")).toStdString();
    EXPECT_TRUE(shownByMerge.isEmpty()) << shownByMerge.join(u("|")).toStdString();
    EXPECT_FALSE(visibleAfter);
    EXPECT_TRUE(browserVisible);
}

} // namespace

} // namespace karbolinexactionsprogramtest
