/*
 * Puts the distance measuring mode behind a tool bar with a drop-down of results. Start, stop and
 * accept first clear away the modes that may cover the measuring mode and give up if one refuses
 * to stop. Clear, accept and cancel are items of the bar that forward to application commands once
 * Activate has bound them, and do the work themselves until then. The drop-down is refilled from
 * the running mode's points whenever it opens. UpdateControls derives check mark, image,
 * visibility and availability from the mode manager.
 */
#include "kernel/display/TbMeasureDistance.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/OmMeasureDistance.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace {

// The modes that may lie on top of the measuring mode and are stopped
// before it starts, stops or accepts.
const TOperatingModeTypes StopModes{omGrfSelect,  omZoom,          omMoveView,      omRotateView,
                                    omScaleView,  omSkewView,      omIdent,         omFollowContour,
                                    omIntersection, omInterpolation, omGeodetic,    omStreetView};

// Null without a Map; the users of this lookup treat that as no mode running.
IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

} // namespace

const QString TtbMeasureDistance::Category = QStringLiteral("Režimy\\Měření vzdálenosti");

TtbMeasureDistance::TtbMeasureDistance(QWidget* Owner) : TMapToolBar(Owner)
{
    A_MeasureDistance =
        NewItem(TBActions, "A_MeasureDistance", QStringLiteral("Měření"), QStringLiteral("Režim měření"), Image);
    A_MeasureDistance->setProperty("Category", Category);
    A_MeasureDistance->setProperty("GroupIndex", 1);
    A_MeasureDistance->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    A_MeasureDistance->setCheckable(true);
    // The check mark follows the mode, never the click.
    connect(A_MeasureDistance, &QAction::triggered, this, [this] {
        // Qt flips a checkable action's mark before this runs. If the mode refuses to start or
        // stop, the refresh that follows puts the mark back to the real state.
        A_MeasureDistanceExecute();
        UpdateControls();
    });

    A_MDDelete = NewItem(TBActions, "A_MDDelete", QStringLiteral("Vymazat bod"),
                           QStringLiteral("Vymazání posledního bodu měření"), 38);
    A_MDDelete->setProperty("Category", Category);
    A_MDDelete->setShortcut(QKeySequence(Qt::Key_Backspace));
    connect(A_MDDelete, &QAction::triggered, this, [this] { A_MDDeleteExecute(); });

    A_MDInfo = NewItem(TBActions, "A_MDInfo", QStringLiteral("Info"), QStringLiteral("Informace o měření"), 40);
    A_MDInfo->setProperty("Category", Category);
    connect(A_MDInfo, &QAction::triggered, this, [this] { A_MDInfoExecute(); });

    TBSubmenuItem1 = new QMenu(ToolBar());
    TBSubmenuItem1->setObjectName(QStringLiteral("TBSubmenuItem1"));
    // Created without text; A_MDInfoExecute fills and hides them at each opening. The object names
    // count from 1, so tbiV[0] is "tbiV1".
    for (size_t i = 0; i < tbiV.size(); ++i) {
        tbiV[i] = TBSubmenuItem1->addAction(QString());
        tbiV[i]->setObjectName(QStringLiteral("tbiV%1").arg(i + 1));
    }
    TBSubmenuItem1->addSeparator();
    ShowSize = TBSubmenuItem1->addMenu(QStringLiteral("Zobrazit rozměry"));
    ShowSize->setObjectName(QStringLiteral("ShowSize"));
    // An action group is exclusive by default, so checking one size in A_MDInfoExecute clears the
    // others.
    auto* sizes = new QActionGroup(ShowSize);
    const std::array<QString, 4> sizeCaptions = {QStringLiteral("nezobrazovat"), QStringLiteral("malé"),
                                                 QStringLiteral("střední"), QStringLiteral("velké")};
    // The index doubles as the TShowSize value, both here and when A_MDInfoExecute checks the
    // current size, so the captions have to stay in the enum's order.
    for (int i = 0; i < int(ShowSizeItems.size()); ++i) {
        QAction* a = ShowSize->addAction(sizeCaptions[size_t(i)]);
        a->setObjectName(QStringLiteral("ShowSize%1").arg(i));
        a->setProperty("Tag", i);
        a->setCheckable(true);
        sizes->addAction(a);
        connect(a, &QAction::triggered, this, [i] {
            // With no measuring mode running the choice is kept nowhere, and the next opening of
            // the menu checks the default size again.
            if (const std::shared_ptr<TOmMeasureDistance> mode = Running())
                mode->SetShowSize(TShowSize(i));
        });
        ShowSizeItems[size_t(i)] = a;
    }
    connect(TBSubmenuItem1, &QMenu::aboutToShow, this, [this] { A_MDInfoExecute(); });

    // Items, not registered actions: the application's commands take them
    // over when the bar activates.
    tbiDeleteAll = NewItem(this, "tbiDeleteAll", QStringLiteral("Vymazat vše"),
                             QStringLiteral("Vymazání celého měření"), 39);
    tbiDeleteAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    tbiAccept = NewItem(this, "tbiAccept", QStringLiteral("Přenos údajů"), QStringLiteral("Přenos naměřených údajů"), 1);
    // Hidden until UpdateControls finds a running measurement that may be accepted.
    tbiAccept->setVisible(false);
    tbiCancel = NewItem(this, "tbiCancel", QStringLiteral("Zrušit"), QStringLiteral("Zrušit měření"), -1);
    // Until an application command is bound, each item does the command's
    // work itself.
    connect(tbiDeleteAll, &QAction::triggered, this, [this] {
        // FBound holds guarded pointers, which turn null when the application's action is
        // destroyed; the item then falls back to its own work.
        if (FBound[0])
            FBound[0]->trigger();
        else if (const IMapOMDPtr omd = Omd())
            omd->Clear();
    });
    connect(tbiAccept, &QAction::triggered, this, [this] {
        if (FBound[1])
            FBound[1]->trigger();
        else
            A_AcceptExecute();
    });
    connect(tbiCancel, &QAction::triggered, this, [this] {
        if (FBound[2]) {
            FBound[2]->trigger();
            return;
        }
        const IMapOMDPtr omd = Omd();
        // Graphic selection is exempt: cancelling ends whichever other mode is active but leaves
        // selection running.
        if (omd && omd->ActiveMode() != omNone && omd->ActiveMode() != omGrfSelect)
            omd->ModeDeactivate(omd->ActiveMode());
    });

    ToolBar()->addAction(A_MeasureDistance);
    ToolBar()->addAction(A_MDDelete);
    ToolBar()->addAction(A_MDInfo);
    // The button exists only once the action has been added to the bar, hence the lookup here. The
    // arrow opens the menu, while a click on the face triggers A_MDInfo itself.
    if (auto* button = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(A_MDInfo))) {
        button->setMenu(TBSubmenuItem1);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    ToolBar()->addSeparator();
    ToolBar()->addAction(tbiDeleteAll);
    ToolBar()->addAction(tbiAccept);
    ToolBar()->addAction(tbiCancel);
}

void TtbMeasureDistance::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Měření vzdáleností"));
    FDockPos = 1;
    FDockRow = 2;
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omMeasureDistance};
}

void TtbMeasureDistance::Bind(QAction* Item, const QString& ActionName, const QString& Caption, const QString& Hint)
{
    // The index is the item's place in FBound: 0 clear, 1 accept, and 2 for whatever else is
    // passed, which is cancel. The handlers in the constructor and the items array in
    // UpdateControls rely on the same order.
    const size_t k = Item == tbiDeleteAll ? 0 : Item == tbiAccept ? 1 : 2;
    // From here on a click on the item triggers the bound command instead of the fallback, and
    // UpdateControls copies the command's enabled state.
    FBound[k] = BindAppAction(Item, ActionName, Caption, Hint);
}

void TtbMeasureDistance::Activate()
{
    TMapToolBar::Activate();
    // Added once the action modules have put their items in: the modes
    // menu starts with theirs.
    IMapMainMenu* menu = MapMainMenu();
    // The lookup by name keeps a second activation from adding the menu entry twice.
    if (const IMapMenuItemPtr modes = menu ? menu->GetItem(QStringLiteral("OperatingModesMnu")) : nullptr)
        if (!modes->GetItem(QStringLiteral("MeasureDistance")))
            modes->Add(mikItem, QStringLiteral("MeasureDistance"))->SetAction(A_MeasureDistance);
    Bind(tbiDeleteAll, QStringLiteral("A_ClearMode"), QStringLiteral("Vymazat vše"),
         QStringLiteral("Vymazání celého měření"));
    Bind(tbiAccept, QStringLiteral("A_AcceptMode"), QStringLiteral("Přenos údajů"),
         QStringLiteral("Přenos naměřených údajů"));
    Bind(tbiCancel, QStringLiteral("A_CancelMode"), QStringLiteral("Zrušit"), QStringLiteral("Zrušit měření"));
}

void TtbMeasureDistance::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    // Set after the base class has loaded, so these dock places stand whatever the load did to
    // them.
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
}

std::shared_ptr<TOmMeasureDistance> TtbMeasureDistance::Running()
{
    const IMapOMDPtr omd = Omd();
    // The cast gives null both when the mode does not run and when the running object is of
    // another type, so callers need just one test.
    return omd ? std::dynamic_pointer_cast<TOmMeasureDistance>(omd->GetRunningMode(omMeasureDistance)) : nullptr;
}

std::shared_ptr<TOmMeasureDistance> TtbMeasureDistance::OnTop()
{
    const IMapOMDPtr omd = Omd();
    return omd ? std::dynamic_pointer_cast<TOmMeasureDistance>(omd->RunningActiveMode()) : nullptr;
}

void TtbMeasureDistance::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Omd();
    const bool activeWindow = HasActiveMapWindow();
    const std::shared_ptr<TOmMeasureDistance> running = Running();
    // While a contour is being followed a measurement cannot be started, but one already running
    // can still be stopped.
    const bool following = omd && omd->GetIsRunning(omFollowContour);
    A_MeasureDistance->setVisible(true);
    A_MeasureDistance->setEnabled(activeWindow && !IsAppState(asProcess) && (!following || running));
    A_MeasureDistance->setChecked(running != nullptr);
    SetItemImage(A_MeasureDistance, running ? CheckedImage : Image);
    const std::shared_ptr<TOmMeasureDistance> top = OnTop();
    // Deleting and info need the measuring mode on top with at least one point. This is narrower
    // than Running, which also finds the mode under another one.
    const bool points = top && !top->GetPoints().isEmpty();
    A_MDDelete->setEnabled(points);
    A_MDInfo->setEnabled(points);
    const bool accepting = running && running->GetAllowAccept();
    tbiAccept->setVisible(accepting);
    tbiCancel->setVisible(accepting);
    // A bound item is as available as its command.
    const std::array<QAction*, 3> items = {tbiDeleteAll, tbiAccept, tbiCancel};
    // An item with no bound command is skipped and keeps the enabled state it has.
    for (size_t k = 0; k < items.size(); ++k)
        if (FBound[k])
            items[k]->setEnabled(FBound[k]->isEnabled());
}

void TtbMeasureDistance::A_MeasureDistanceExecute()
{
    const IMapOMDPtr omd = Omd();
    // If one of the covering modes refuses to stop, nothing is toggled. Once they are gone,
    // ActiveMode tells whether the click means stop or start.
    if (!omd || !omd->ModesDeactivate(StopModes))
        return;
    if (omd->ActiveMode() == omMeasureDistance)
        omd->ModeDeactivate(omMeasureDistance);
    else
        omd->ModeActivate(omMeasureDistance, dbaNone);
}

void TtbMeasureDistance::A_MDDeleteExecute()
{
    if (const std::shared_ptr<TOmMeasureDistance> mode = Running())
        mode->DeleteLastPoint();
}

void TtbMeasureDistance::A_AcceptExecute()
{
    const IMapOMDPtr omd = Omd();
    if (!omd || !omd->ModesDeactivate(StopModes))
        return;
    // Tested again after the covering modes have stopped, because the mode then active need not be
    // the measuring one.
    if (omd->ActiveMode() == omMeasureDistance)
        omd->Accept();
}

std::array<QString, 5> TtbMeasureDistance::InfoTexts(const TDynCoordFArray& Points)
{
    std::array<QString, 5> texts;
    const qsizetype n = Points.size();
    texts[0] = QStringLiteral("Počet bodů měření: ") + QString::number(n);
    const double length = PolylineLength(Points);
    // Two points enclose no area, and their last segment would merely repeat the whole length, so
    // these three lines start at three points.
    if (n > 2) {
        texts[1] = Format(QStringLiteral("Délka poslední úsečky: %0.3f m"),
                          {CoordDistance(Points[n - 2], Points[n - 1])});
        // fabs drops the sign GetAreaSize may give, so the text does not depend on the direction
        // in which the points were placed.
        texts[3] = Format(QStringLiteral("Velikost plochy: %0.3f m2"), {std::fabs(GetAreaSize(Points))});
        texts[4] = Format(QStringLiteral("Obvod plochy: %0.3f m"), {length + CoordDistance(Points[n - 1], Points[0])});
    }
    if (n > 1)
        texts[2] = Format(QStringLiteral("Délka celého měření: %0.3f m"), {length});
    return texts;
}

void TtbMeasureDistance::A_MDInfoExecute()
{
    const std::shared_ptr<TOmMeasureDistance> mode = Running();
    // Without a running mode the list is empty, which leaves one visible line, the count of 0.
    const TDynCoordFArray points = mode ? mode->GetPoints() : TDynCoordFArray();
    const std::array<QString, 5> texts = InfoTexts(points);
    for (size_t i = 0; i < tbiV.size(); ++i) {
        tbiV[i]->setText(texts[i]);
        // Lines that do not apply are hidden, so the menu shows no blank rows.
        tbiV[i]->setVisible(!texts[i].isEmpty());
    }
    const int size = mode ? int(mode->GetShowSize()) : int(ssMedium);
    // The clamp keeps the index inside the four items whatever number the mode returns.
    ShowSizeItems[size_t(std::clamp(size, 0, 3))]->setChecked(true);
}
