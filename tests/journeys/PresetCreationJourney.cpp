// A user prepares a creation mode of his own and starts it from the preset
// creation tool bar: his own graphic file made active, "Nástroje → Aktivní
// soubor → Aktivní druh → Bod" makes points the kind to create, "Nastavení
// → Nastavení přednastavené tvorby..." opens the template editor, a mode is
// inserted and captioned and the editor confirmed; the tool bar, shown
// through "Nastavení → Zobrazit nástroje", offers the mode, and its button
// starts the point creation, which a second click ends.
#include "journeys/Journey.h"

#include "kernel/attributes/PresetCreateDlg.h"
#include "kernel/attributes/TbPresetCreate.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <QLabel>
#include <QPointer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace presetcreationjourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

// Filled by the script and checked by the test after the run. Kind, ButtonEnabled and Started
// begin with values the test does not accept, so a step that was never reached shows as a failed
// expectation.
struct TSeen
{
    int Kind = -1;
    QString Status;
    QStringList BarItems;
    bool ButtonEnabled = false;
    TOperatingModeType Started = omNone;
    TOperatingModeType AfterSecondClick = omNone;
};

// Null while there is no graphic layer or when its configuration is not an ILayerGrfCfg, so the
// waits test the pointer before reading the kind.
std::shared_ptr<ILayerGrfCfg> LayerCfg()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
}

// Gives omNone while there is no map or no mode manager, so a wait can call it at any moment.
TOperatingModeType ActiveMode()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->ActiveMode() : omNone;
}

// Finds the bar by its meta-object, not its caption; null until the GUI and the bar exist.
TTbPresetCreate* PresetBar()
{
    TMapGUI* gui = MapGUI();
    return gui ? qobject_cast<TTbPresetCreate*>(gui->FindToolBar(TTbPresetCreate::staticMetaObject)) : nullptr;
}

// Searches the bar's present top items and returns the first with exactly this text, or null when
// the bar or the item is missing.
QAction* BarMode(const QString& Caption)
{
    if (TTbPresetCreate* bar = PresetBar())
        for (QAction* a : bar->TopItems())
            if (a->text() == Caption)
                return a;
    return nullptr;
}

// J and S are references held across every suspension, so both must outlive the script; the test
// keeps them as locals until Run returns.
TScript PresetCreation(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto created = CreateGraphicFile(J, QStringLiteral("PRESET"));
    co_await created;

    // A new file may already draw points: the menu then offers its kind
    // greyed, as already active, and a person leaves it be.
    if (const auto cfg = LayerCfg(); !cfg || cfg->GetActiveKind() != 1)
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Aktivní druh"),
                      QStringLiteral("Bod")});
    // Passes at once if points were already active. The configuration is fetched anew on each
    // check, so no pointer to it is held while waiting.
    auto kindSet = J.UntilTrue(QStringLiteral("points to be the active kind"), [] {
        const auto cfg = LayerCfg();
        return cfg && cfg->GetActiveKind() == 1;
    });
    co_await kindSet;
    S.Kind = LayerCfg()->GetActiveKind();

    J.ChooseMenu({QStringLiteral("Nastavení"), QStringLiteral("Nastavení přednastavené tvorby...")});
    auto shown = J.Window(QStringLiteral("Editace přednastavené tvorby"));
    QWidget* window = co_await shown;
    // The pointer turns null if the editor is deleted, and is null if the window has another type;
    // the conditions below therefore test it first.
    QPointer<TfrmPresetCreate> editor(qobject_cast<TfrmPresetCreate*>(window));
    J.Click(window, QStringLiteral("mniAddBtn"));
    // Exactly one mode is expected, so the editor has to open empty: with one mode already there,
    // the insertion would make two and this would not hold.
    auto inserted = J.UntilTrue(QStringLiteral("a mode in the tree"),
                                [editor] { return editor && editor->ModeCount() == 1; });
    co_await inserted;
    J.Type(window, QStringLiteral("edtCaption"), QStringLiteral("Hlavni silnice"));
    auto captioned = J.UntilTrue(QStringLiteral("the mode captioned"), [editor] {
        return editor && !editor->Items().isEmpty() && editor->Items().first()->Caption == QStringLiteral("Hlavni silnice");
    });
    co_await captioned;
    // Read before the confirmation, while the editor is still open.
    if (editor)
        S.Status = editor->stbPresetCreate->text();
    J.Click(window, QStringLiteral("OKBtn"));
    auto closed = J.Gone(QStringLiteral("Editace přednastavené tvorby"));
    co_await closed;

    J.ChooseMenu({QStringLiteral("Nastavení"), QStringLiteral("Zobrazit nástroje"), QStringLiteral("Přednastavená tvorba")});
    auto barShown = J.UntilTrue(QStringLiteral("the preset creation tool bar with the mode"), [] {
        TTbPresetCreate* bar = PresetBar();
        return bar && bar->ToolBar()->isVisible() && BarMode(QStringLiteral("Hlavni silnice"));
    });
    co_await barShown;
    // A separator is recorded as "|", so the order and grouping of the items can be compared as
    // one list.
    for (QAction* a : PresetBar()->TopItems())
        S.BarItems << (a->isSeparator() ? QStringLiteral("|") : a->text());
    QAction* mode = BarMode(QStringLiteral("Hlavni silnice"));
    S.ButtonEnabled = mode && mode->isEnabled();
    // With a disabled button nothing is clicked, and Started stays omNone.
    if (S.ButtonEnabled) {
        J.Click(PresetBar()->ToolBar()->widgetForAction(mode));
        auto started = J.UntilTrue(QStringLiteral("the point creation"), [] { return ActiveMode() == omEditPoint; });
        co_await started;
        S.Started = ActiveMode();
        // Looked up again, so the second click does not rely on the action found before the mode
        // started.
        mode = BarMode(QStringLiteral("Hlavni silnice"));
        J.Click(PresetBar()->ToolBar()->widgetForAction(mode));
        // Any mode other than point creation counts as the end, omNone included.
        auto ended = J.UntilTrue(QStringLiteral("the creation ended"), [] { return ActiveMode() != omEditPoint; });
        co_await ended;
        S.AfterSecondClick = ActiveMode();
    }
    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(PresetCreationJourney, AUserPreparesAPointModeAndStartsItFromTheToolBar)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return PresetCreation(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.Kind, 1);
    EXPECT_EQ(seen.Status, QStringLiteral("Počet režimů tvorby: 1"));
    EXPECT_EQ(seen.BarItems, (QStringList{QStringLiteral("Hlavni silnice"), QStringLiteral("|"),
                                          QStringLiteral("Bez názvu")}));
    EXPECT_TRUE(seen.ButtonEnabled);
    EXPECT_EQ(seen.Started, omEditPoint);
    EXPECT_NE(seen.AfterSecondClick, omEditPoint);
}

} // namespace presetcreationjourney
