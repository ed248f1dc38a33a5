/*
 * Starts, switches and ends the geodetic mode from four checkable actions and shows that mode's
 * state on the bar. A click changes the mode first and then runs UpdateControls, which reads
 * checks, images, labels and values back from it; confirmed edit values travel the other way
 * through FCommits to SetRA and SetRB. FMode is the bar's own memory of the construction chosen
 * last, and it outlives the mode. It selects the action repeated outside the bar and is what the
 * configuration methods load and save. Clear, accept and cancel stay disabled until Activate has
 * bound them.
 */
#include "kernel/display/TbGeodetic.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/forms/ToolBarCommits.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

const QString TtbGeodetic::KeyGeodeticMode = QStringLiteral("GeodeticMode");

namespace {

// For literals with Czech letters, which are UTF-8; fromLatin1 would garble them and is used here
// only for plain ASCII names and labels.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// View modes that must give way before a construction starts; see A_GeodeticExecute.
const TOperatingModeTypes ViewModes{omZoom, omMoveView, omRotateView, omScaleView, omSkewView};

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// Labels and tool tips of the two value edits for one construction. UpdateControls reads the
// labels with fromLatin1 and the hints with u(), so a label has to stay plain ASCII while a hint
// may hold accents.
struct TValueTexts
{
    const char* RA;
    const char* RAHint;
    const char* RB;
    const char* RBHint;
};

// By TGeodeticMode from gmCirclesIntersection.
const TValueTexts ValueTexts[4] = {
    {"Ra", "Poloměr první kružnice", "Rb", "Poloměr druhékružnice"},
    {"R", "Poloměr kružnice", "V", "Vzdálenost od přímky"},
    {"S", "Staničení na přímce", "V", "Vzdálenost od přímky"},
    {"V1", "Vzdálenost od první přímky", "V2", "Vzdálenost od druhé přímky"},
};

} // namespace

TtbGeodetic::TtbGeodetic(QWidget* Owner) : TMapToolBar(Owner)
{
    const char* names[] = {"A_Geodetic1", "A_Geodetic2", "A_Geodetic3", "A_Geodetic4"};
    const char* captions[] = {"Průnik dvou kružnic", "Průnik přímky a kružnice", "Trasování po přímce",
                              "Průnik dvou přímek"};
    const char* hints[] = {"Výpočet bodu průnikem dvou kružnic", "Výpočet bodu z průniku přímky a kružnice",
                           "Výpočet bodu trasováním po přímce",
                           "Výpočet bodu průnikem dvou rovnoběžek se zadanými přímkami"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = NewItem(TBActions, names[i], u(captions[i]), u(hints[i]), Images[size_t(i)]);
        a->setProperty("Category", u("Režimy\\Geodetické funkce"));
        a->setCheckable(true);
        // Qt has already toggled the check mark when triggered arrives. UpdateControls sets it
        // again from the mode, so a button whose construction did not start does not stay checked.
        // Index i, from 0, stands for construction i + 1.
        connect(a, &QAction::triggered, this, [this, i] {
            A_GeodeticExecute(i + 1);
            UpdateControls();
        });
        A_Geodetic[size_t(i)] = a;
    }
    A_GeodeticShow = NewItem(TBActions, "A_GeodeticShow", u("Zobrazit vzdálenosti"), u("Zobrazit vzdálenosti"), -1);
    A_GeodeticShow->setCheckable(true);
    connect(A_GeodeticShow, &QAction::triggered, this, [this] {
        A_GeodeticShowExecute();
        UpdateControls();
    });
    // Items, not registered actions: the application's commands take them
    // over when the bar activates.
    ClearBtn = NewItem(this, "ClearBtn", u("Celé znovu"), u("Odebrat celé řešení"), -1);
    AcceptBtn = NewItem(this, "AcceptBtn", u("Přijmout řešení"), u("Potvrzení výsledku"), -1);
    CancelBtn = NewItem(this, "CancelBtn", u("Zrušit"), u("Zrušit geodetické funkce"), -1);
    for (size_t k = 0; k < 3; ++k) {
        QAction* item = k == 0 ? ClearBtn : k == 1 ? AcceptBtn : CancelBtn;
        // FBound[k] is read at the click, not here, so a command bound later in Activate is
        // reached without a new connection. An empty slot makes the click do nothing.
        connect(item, &QAction::triggered, this, [this, k] {
            if (FBound[k])
                FBound[k]->trigger();
        });
    }

    QToolBar* bar = ToolBar();
    for (QAction* a : A_Geodetic)
        bar->addAction(a);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem2"));
    // Builds one label and spin edit pair. The actions returned by addWidget are kept because Qt
    // shows and hides a tool bar's widgets through them, not through the widgets themselves.
    const auto edit = [this, bar](const char* Name, const char* LabelName, QLabel*& Label, QAction*& LabelItem,
                                  QAction*& Item, void (TtbGeodetic::*Handler)(double)) {
        Label = new QLabel(bar);
        Label->setObjectName(QString::fromLatin1(LabelName));
        LabelItem = bar->addWidget(Label);
        auto* e = new TcrSpinEdit(bar);
        e->setObjectName(QString::fromLatin1(Name));
        e->SetNumberType(ntFloat);
        e->SetDecimal(3);
        e->SetIncrement(1);
        e->SetAllowUserInput(true);
        e->setFixedWidth(90);
        Item = bar->addWidget(e);
        // FCommits is filled here and used by eventFilter, which passes it to CommitOnEnter.
        CommitWhenConfirmed(this, e, [this, Handler](double Value) { (this->*Handler)(Value); }, FCommits);
        return e;
    };
    EdRA = edit("EdRA", "LblRA", LblRA, FLblRAItem, FEdRAItem, &TtbGeodetic::EdRAValueChange);
    EdRB = edit("EdRB", "LblRB", LblRB, FLblRBItem, FEdRBItem, &TtbGeodetic::EdRBValueChange);
    bar->addAction(A_GeodeticShow);
    bar->addAction(ClearBtn);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem1"));
    bar->addAction(AcceptBtn);
    bar->addAction(CancelBtn);
    // Both signals are needed: a horizontal bar can start to float without turning, and a docked
    // one can move to a side without floating in between.
    connect(bar, &QToolBar::topLevelChanged, this, [this] { DockChanged(); });
    connect(bar, &QToolBar::orientationChanged, this, [this] { DockChanged(); });
}

bool TtbGeodetic::eventFilter(QObject* Watched, QEvent* e)
{
    // The event still goes to the base, whose result alone decides whether it is consumed.
    CommitOnEnter(FCommits, Watched, e);
    return TMapToolBar::eventFilter(Watched, e);
}

void TtbGeodetic::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(u("Geodetické funkce"));
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    SetCurrentDock(1);
    FDockPos = 1;
    FDockRow = 2;
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omGeodetic};
    // The choice that holds until LoadConfiguration reads the stored one.
    FMode = gmCirclesIntersection;
    DockChanged();
}

void TtbGeodetic::DockChanged()
{
    // Told while the bar moves, before its dock is known: its orientation
    // already says whether it lies at a side.
    const bool shown = ToolBar()->isWindow() || ToolBar()->orientation() == Qt::Horizontal;
    for (QAction* item : {FEdRAItem, FEdRBItem, FLblRAItem, FLblRBItem})
        if (item)
            item->setVisible(shown);
}

bool TtbGeodetic::ValueEditsShown() const
{
    // Asks the actions, not the widgets, so the answer stays true while the bar as a whole is
    // hidden.
    return FEdRAItem && FEdRAItem->isVisible() && FEdRBItem && FEdRBItem->isVisible();
}

void TtbGeodetic::Bind(QAction* Item, const QString& ActionName, const QString& Caption, const QString& Hint)
{
    // The slots follow the order of the items array in UpdateControls; anything other than
    // ClearBtn and AcceptBtn lands in slot 2.
    const size_t k = Item == ClearBtn ? 0 : Item == AcceptBtn ? 1 : 2;
    FBound[k] = BindAppAction(Item, ActionName, Caption, Hint);
}

void TtbGeodetic::Activate()
{
    TMapToolBar::Activate();
    if (IMapMainMenu* menu = MapMainMenu())
        if (const IMapMenuItemPtr modes = menu->GetItem(QStringLiteral("OperatingModesMnu"))) {
            // Each entry is looked up before it is added, so activating the bar again makes no
            // duplicates.
            if (!modes->GetItem(QStringLiteral("Geodetic")))
                modes->Add(mikItem, QStringLiteral("Geodetic"));
            if (!modes->GetItem(QStringLiteral("GeodeticDone")))
                modes->Add(mikSeparator, QStringLiteral("GeodeticDone"));
        }
    Bind(ClearBtn, QStringLiteral("A_ClearMode"), u("Celé znovu"), u("Odebrat celé řešení"));
    Bind(AcceptBtn, QStringLiteral("A_AcceptMode"), u("Přijmout řešení"), u("Přijmout řešení a přenést výsledek"));
    Bind(CancelBtn, QStringLiteral("A_CancelMode"), u("Zrušit"), u("Zrušit geodetické funkce"));
    // Comes last because it looks up the "Geodetic" menu item, which may have been added just
    // above.
    BindRepeatedItems();
}

std::shared_ptr<IOMGeodetic> TtbGeodetic::Running()
{
    const IMapOMDPtr omd = Omd();
    return omd ? std::dynamic_pointer_cast<IOMGeodetic>(omd->GetRunningMode(omGeodetic)) : nullptr;
}

void TtbGeodetic::BindRepeatedItems()
{
    // Runs at every UpdateControls, so targets are compared first and only those that show another
    // action are changed.
    QAction* action = ModeAction();
    if (IMapMainMenu* menu = MapMainMenu())
        if (const IMapMenuItemPtr modes = menu->GetItem(QStringLiteral("OperatingModesMnu")))
            if (const IMapMenuItemPtr item = modes->GetItem(QStringLiteral("Geodetic")))
                if (item->Action() != action)
                    item->SetAction(action);
    // The main tool bar shows one of the four constructions: the last one.
    QMainWindow* main = MainWindowOf(nullptr);
    if (!main)
        return;
    // The search covers every tool button under the main window, including this bar's own. Those
    // are skipped, or all four would end up showing the same construction.
    for (QToolButton* button : main->findChildren<QToolButton*>()) {
        if (button->parentWidget() == ToolBar() || !button->defaultAction() || button->defaultAction() == action)
            continue;
        // Only a button that already shows one of the four is switched. With FMode at 3, a button
        // showing A_Geodetic1 changes to A_Geodetic3; buttons of other commands are left alone.
        if (std::find(A_Geodetic.begin(), A_Geodetic.end(), button->defaultAction()) != A_Geodetic.end())
            button->setDefaultAction(action);
    }
}

void TtbGeodetic::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Omd();
    const bool usable = HasActiveMapWindow() && !IsAppState(asProcess);
    // The mode may run beneath another one: g is then set while active is false, so its
    // construction stays checked but the values and commands are disabled.
    const bool active = omd && omd->ActiveMode() == omGeodetic;
    const std::shared_ptr<IOMGeodetic> g = Running();
    // When the geodetic mode is not running, a construction can be started only if the mode on top
    // accepts geodetic snapping.
    const IOperatingModePtr top = omd ? omd->GetRunningMode(omd->ActiveMode()) : nullptr;
    const bool takes = top && top->CanSnap().Contains(stGeodetic);
    const std::array<QAction*, 3> items = {ClearBtn, AcceptBtn, CancelBtn};
    // An unbound item is disabled as well, since its click would have nothing to trigger.
    for (size_t k = 0; k < items.size(); ++k)
        items[k]->setEnabled(active && FBound[k] && FBound[k]->isEnabled());
    for (int i = 0; i < 4; ++i) {
        QAction* a = A_Geodetic[size_t(i)];
        const bool checked = g && g->GetGeodeticMode() == TGeodeticMode(i + 1);
        a->setVisible(true);
        a->setEnabled(usable && (g || takes));
        a->setChecked(checked);
        SetItemImage(a, checked ? CheckedImages[size_t(i)] : Images[size_t(i)]);
    }
    A_GeodeticShow->setChecked(active && g && g->GetShowDistances());
    A_GeodeticShow->setEnabled(usable && active);
    const bool values = usable && active && g && g->GetGeodeticMode() != gmNone;
    EdRA->setEnabled(values);
    EdRB->setEnabled(values);
    // A_GeodeticExecute may have changed FMode just before; this carries the new choice to the
    // menu and the main tool bar.
    BindRepeatedItems();
    // gmNone has no row in ValueTexts, so this branch has to return before the table is indexed
    // below.
    if (!g || g->GetGeodeticMode() == gmNone) {
        LblRA->clear();
        LblRB->clear();
        for (TcrSpinEdit* e : {EdRA, EdRB}) {
            e->setToolTip(QString());
            if (!e->hasFocus()) {
                // An invalid QVariant means no value, unlike 0, which would look like a given one.
                // An edit with the focus is left as it is.
                e->SetValue(QVariant());
                e->setProperty(ShownProperty, QVariant());
            }
        }
        return;
    }
    // The table starts at 0 and the constructions at 1: construction 3 takes row 2, with the
    // labels S and V.
    const TValueTexts& t = ValueTexts[g->GetGeodeticMode() - 1];
    LblRA->setText(QString::fromLatin1(t.RA));
    LblRB->setText(QString::fromLatin1(t.RB));
    EdRA->setToolTip(u(t.RAHint));
    EdRB->setToolTip(u(t.RBHint));
    // An edit being typed into keeps what the user types.
    const auto show = [](TcrSpinEdit* Edit, bool Given, double Value) {
        if (Edit->hasFocus())
            return;
        if (Given)
            Edit->SetValue(Value);
        else
            Edit->SetValue(QVariant());
        // The value is read back from the edit, so the property records what the edit holds, not
        // what was passed in.
        Edit->setProperty(ShownProperty, Given ? QVariant(Edit->AsDouble()) : QVariant());
    };
    show(EdRA, g->GetIA(), g->GetRA());
    show(EdRB, g->GetIB(), g->GetRB());
}

void TtbGeodetic::A_GeodeticExecute(int N)
{
    const IMapOMDPtr omd = Omd();
    // ModesDeactivate is tested last, so a number out of range does not end a view mode. If the
    // view modes do not give way, nothing changes, FMode included.
    if (!omd || N < 1 || N > 4 || !omd->ModesDeactivate(ViewModes))
        return;
    if (omd->ActiveMode() != omGeodetic)
        omd->ModeActivate(omGeodetic, dbaNone);
    // Looked up after the activation, which may not have produced a running mode. With
    // construction 2 chosen, pressing 2 ends the mode and pressing 3 switches it to 3.
    if (const std::shared_ptr<IOMGeodetic> g = Running()) {
        if (g->GetGeodeticMode() == TGeodeticMode(N))
            omd->ModeDeactivate(omGeodetic);
        else
            g->SetGeodeticMode(TGeodeticMode(N));
    }
    // Remembered even when the press ended the mode, so the repeated action still offers this
    // construction.
    FMode = TGeodeticMode(N);
}

void TtbGeodetic::A_GeodeticShowExecute()
{
    // Flips the mode's own flag, not the action's check mark; the UpdateControls that follows the
    // click brings the two together.
    if (const std::shared_ptr<IOMGeodetic> g = Running())
        g->SetShowDistances(!g->GetShowDistances());
}

void TtbGeodetic::EdRAValueChange(double Value)
{
    // The bar keeps no copy: without a running mode the value is dropped, and the edit is later
    // refilled from the mode.
    if (const std::shared_ptr<IOMGeodetic> g = Running())
        g->SetRA(Value);
}

void TtbGeodetic::EdRBValueChange(double Value)
{
    if (const std::shared_ptr<IOMGeodetic> g = Running())
        g->SetRB(Value);
}

void TtbGeodetic::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const IMapCfgStoragePtr dyn = cfg ? cfg->GetDyn() : nullptr;
    // Without a Map, its configuration or the dynamic storage, the first construction is used. A
    // stored 3 is taken as it is, while a stored 7 becomes gmCirclesIntersection.
    const int mode = dyn ? dyn->ReadInteger(Section, KeyGeodeticMode, 1) : 1;
    FMode = mode >= 1 && mode <= 4 ? TGeodeticMode(mode) : gmCirclesIntersection;
    // The base may have placed the bar elsewhere, so the visibility of the edits is worked out
    // again.
    DockChanged();
}

void TtbGeodetic::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    // Writes the same number from 1 to 4 that LoadConfiguration checks for; without the dynamic
    // storage nothing is kept.
    if (const IMapCfgStoragePtr dyn = cfg ? cfg->GetDyn() : nullptr)
        dyn->WriteInteger(Section, KeyGeodeticMode, int(FMode));
}
