/*
 * Drives the follow-contour mode from a tool bar and keeps its two start actions, the main menu
 * and other tool buttons in step. A start action goes to Start, which activates, switches or ends
 * the mode and records the flavour in FGoFar; UpdateControls then derives check marks, images,
 * shortcuts and enabled states from that flag and the running mode. The branch actions call the
 * mode directly, while clearing goes through a bound application command. FGoFar outlives the mode
 * and is loaded and saved with the configuration.
 */
#include "kernel/modes/TbFollowContour.h"

#include "kernel/gui/MapGUI.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

// The name under which the flavour is stored. After a rename, values already saved are no longer
// found and LoadConfiguration falls back to true.
const QString TTbFollowContour::KeyGoFar = QStringLiteral("GoFar");

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// Start asks for these to be deactivated before it does anything else. They are absent from
// Excluding, so a running omZoom, for example, leaves the start actions enabled.
const TOperatingModeTypes StartStops{omZoom, omMoveView, omRotateView, omScaleView, omSkewView, omVideo};

// The modes under which following makes no sense.
const TOperatingModeTypes Excluding{
    omGrfSelect,  omIdent,       omEditPoint,   omEditText,    omEditArc,      omEditEllipse, omEditDimension,
    omEditPicture, omEditGroup,  omEquidistantLine, omIntersection, omInterpolation, omDropper, omGeodetic,
    omPrint,      omCutOut,      omGrfTran,     omGrfAlign,    omStnConnect,   omAdrConnect,  omRdnConnect,
    omLgtConnect, omGrfLabel,    omCreateByStn, omConnect,     omJumper,       omContent,     omMonitoring,
    omQxuLap,     omCollision,   omDbUpdate,    omCreateParcel};

} // namespace

TTbFollowContour::TTbFollowContour(QWidget* Owner) : TMapToolBar(Owner)
{
    A_FollowGoFar = NewItem(TBActions, "A_FollowGoFar", u("Následovat linii"),
                            u("Následovat linii co nejdál bez ptaní vždy směrem doleva"), GoFarImage);
    A_FollowSelect = NewItem(TBActions, "A_FollowSelect", u("Následovat linii"),
                             u("Následovat linii k nejbližší křižovatce a tam určit další směr"), SelectImage);
    A_FollowLeftSolution = NewItem(TBActions, "A_FollowLeftSolution", u("Vybrat linii s nižším úhlem"),
                                   u("Vybrat linii s nižším úhlem (ležící více vlevo)"), -1);
    A_FollowGo = NewItem(TBActions, "A_FollowGo", u("Následovat po vybrané linii"), u("Následovat vybranou linii"), -1);
    A_FollowRightSolution = NewItem(TBActions, "A_FollowRightSolution", u("Vybrat linii s vyšším úhlem"),
                                    u("Vybrat linii s vyšším úhlem (ležící více vpravo)"), -1);
    A_FollowDeleteLatsPoint =
        NewItem(TBActions, "A_FollowDeleteLatsPoint", u("Odebrat poslední linii"), u("Odebrat poslední linii"), -1);
    ClearBtn = NewItem(this, "ClearBtn", u("Celé znovu"), u("Odebrat celé řešení"), -1);
    for (QAction* a : {A_FollowGoFar, A_FollowSelect}) {
        a->setCheckable(true);
        a->setProperty("Category", u("Režimy\\Následování linie"));
    }
    // A checkable action has already flipped its own check mark when triggered arrives. Start may
    // refuse or end the mode, so UpdateControls must follow to set the mark from the real state.
    connect(A_FollowGoFar, &QAction::triggered, this, [this] {
        Start(true);
        UpdateControls();
    });
    connect(A_FollowSelect, &QAction::triggered, this, [this] {
        Start(false);
        UpdateControls();
    });
    // The mode is looked up at each click, and the local shared pointer keeps it alive until the
    // call returns. Without a running mode the click does nothing.
    connect(A_FollowLeftSolution, &QAction::triggered, this, [] {
        if (const auto m = Running())
            m->Left();
    });
    connect(A_FollowGo, &QAction::triggered, this, [] {
        if (const auto m = Running())
            m->Go();
    });
    connect(A_FollowRightSolution, &QAction::triggered, this, [] {
        if (const auto m = Running())
            m->Right();
    });
    connect(A_FollowDeleteLatsPoint, &QAction::triggered, this, [] {
        if (const auto m = Running())
            m->DeleteLastLine();
    });
    // FClear stays null until Activate binds it, and becomes null again if the command is
    // destroyed; the click is then ignored.
    connect(ClearBtn, &QAction::triggered, this, [this] {
        if (FClear)
            FClear->trigger();
    });
    QToolBar* bar = ToolBar();
    bar->addAction(A_FollowGoFar);
    bar->addAction(A_FollowSelect);
    bar->addSeparator();
    bar->addAction(A_FollowLeftSolution);
    bar->addAction(A_FollowGo);
    bar->addAction(A_FollowRightSolution);
    bar->addSeparator();
    bar->addAction(A_FollowDeleteLatsPoint);
    bar->addAction(ClearBtn);
}

void TTbFollowContour::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(u("Následování linie"));
    SetCurrentDock(1);
    FDockPos = 1;
    FDockRow = 0;
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omFollowContour};
}

// Each menu entry is added only when its name is absent, so a repeated activation makes no
// duplicates. The entry has to exist before BindRepeatedItems runs, because that method finds it
// by the same name.
void TTbFollowContour::Activate()
{
    TMapToolBar::Activate();
    if (IMapMainMenu* menu = MapMainMenu())
        if (const IMapMenuItemPtr modes = menu->GetItem(QStringLiteral("OperatingModesMnu"))) {
            if (!modes->GetItem(QStringLiteral("FollowContour")))
                modes->Add(mikItem, QStringLiteral("FollowContour"));
            if (!modes->GetItem(QStringLiteral("FollowContourDone")))
                modes->Add(mikSeparator, QStringLiteral("FollowContourDone"));
        }
    FClear = BindAppAction(ClearBtn, QStringLiteral("A_ClearMode"), u("Celé znovu"), u("Odebrat celé řešení"));
    BindRepeatedItems();
}

// Null without a map, without a running follow mode, or when the running object does not implement
// IOMFollowContour.
std::shared_ptr<IOMFollowContour> TTbFollowContour::Running()
{
    const IMapOMDPtr omd = Omd();
    return omd ? std::dynamic_pointer_cast<IOMFollowContour>(omd->GetRunningMode(omFollowContour)) : nullptr;
}

bool TTbFollowContour::Usable()
{
    const IMapOMDPtr omd = Omd();
    if (!HasActiveMapWindow() || IsAppState(asProcess))
        return false;
    // With no mode manager nothing can conflict, so only the window and process tests count.
    if (!omd)
        return true;
    const TOperatingModeTypes running = omd->RunningModes();
    // One excluded mode is enough to block the bar, even when it runs beneath others: with
    // omEditPoint running the answer is false whatever is on top.
    for (unsigned i = 0; i < OperatingModeTypeCount; ++i)
        if (running.Contains(TOperatingModeType(i)) && Excluding.Contains(TOperatingModeType(i)))
            return false;
    return true;
}

// Points the menu item and tool buttons elsewhere in the main window at the flavour chosen last,
// so that they repeat it. It is called on every refresh and therefore changes only what differs.
void TTbFollowContour::BindRepeatedItems()
{
    QAction* current = FGoFar ? A_FollowGoFar : A_FollowSelect;
    QAction* other = FGoFar ? A_FollowSelect : A_FollowGoFar;
    if (IMapMainMenu* menu = MapMainMenu())
        if (const IMapMenuItemPtr modes = menu->GetItem(QStringLiteral("OperatingModesMnu")))
            if (const IMapMenuItemPtr item = modes->GetItem(QStringLiteral("FollowContour")))
                if (item->Action() != current)
                    item->SetAction(current);
    if (QMainWindow* main = MainWindowOf(nullptr))
        for (QToolButton* button : main->findChildren<QToolButton*>())
            if (button->parentWidget() != ToolBar() && button->defaultAction() == other)
                button->setDefaultAction(current);
}

void TTbFollowContour::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Omd();
    const bool usable = Usable();
    const std::shared_ptr<IOMFollowContour> m = Running();
    const bool active = omd && omd->ActiveMode() == omFollowContour;
    for (QAction* a : {A_FollowGoFar, A_FollowSelect}) {
        a->setVisible(true);
        a->setEnabled(usable);
    }
    // Both marks are off without a mode, whatever FGoFar remembers; with one, exactly one is on.
    // setChecked does not emit triggered, so this cannot call Start again.
    A_FollowGoFar->setChecked(m && FGoFar);
    A_FollowSelect->setChecked(m && !FGoFar);
    SetItemImage(A_FollowGoFar, m && FGoFar ? GoFarCheckedImage : GoFarImage);
    SetItemImage(A_FollowSelect, m && !FGoFar ? SelectCheckedImage : SelectImage);
    QAction* current = FGoFar ? A_FollowGoFar : A_FollowSelect;
    QAction* other = FGoFar ? A_FollowSelect : A_FollowGoFar;
    // The two actions trade shortcuts when the flavour changes, so both are assigned each time;
    // leaving the old one in place would put Ctrl+F on both and make it ambiguous. Ctrl+Space
    // reaches the other flavour only while the mode runs and the bar is usable.
    current->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    other->setShortcut(usable && m ? QKeySequence(Qt::CTRL | Qt::Key_Space) : QKeySequence());
    const int count = m ? m->GetSolCount() : 0;
    const int index = m ? m->GetSolIndex() : 0;
    // With three candidates, index 0 allows only Right, index 1 both and index 2 only Left. A
    // single candidate disables both, yet can still be followed with Go.
    A_FollowLeftSolution->setEnabled(active && count > 0 && index > 0);
    A_FollowRightSolution->setEnabled(active && count > 0 && index < count - 1);
    A_FollowGo->setEnabled(active && count > 0);
    // Unlike the branch actions, this one needs only a running mode with at least one line, not
    // that the mode is on top.
    A_FollowDeleteLatsPoint->setEnabled(m && m->GetLineCount() > 0);
    ClearBtn->setEnabled(FClear && FClear->isEnabled());
    BindRepeatedItems();
}

// With FGoFar true and the mode on top, Start(true) ends it, while Start(false) keeps it running
// and passes the new flavour on. A follow mode beneath another goes through ModeActivate instead,
// so the same flavour does not end it. If the blocking modes refuse to stop, nothing changes,
// FGoFar included. Callers refresh the controls themselves.
void TTbFollowContour::Start(bool GoFar)
{
    const IMapOMDPtr omd = Omd();
    if (!omd || !omd->ModesDeactivate(StartStops))
        return;
    if (omd->ActiveMode() != omFollowContour)
        omd->ModeActivate(omFollowContour, dbaNone);
    else if (FGoFar == GoFar)
        omd->ModeDeactivate(omFollowContour);
    // Looked up again because the calls above may have started or ended the mode.
    if (const auto m = Running())
        m->SetGoFar(GoFar);
    FGoFar = GoFar;
}

// The base reads from Cfg, but the flavour comes from the dynamic storage under the same section
// name. A missing storage or value gives true.
void TTbFollowContour::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const IMapCfgStoragePtr dyn = cfg ? cfg->GetDyn() : nullptr;
    FGoFar = dyn ? dyn->ReadBoolean(Section, KeyGoFar, true) : true;
}

void TTbFollowContour::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    // Without dynamic storage the flavour is not saved, and the next load starts from the default.
    if (const IMapCfgStoragePtr dyn = cfg ? cfg->GetDyn() : nullptr)
        dyn->WriteBoolean(Section, KeyGoFar, FGoFar);
}

void RegisterFollowContourToolBarClass()
{
    RegisterClassCreator(QStringLiteral("TTbFollowContour"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        if (!gui->FindToolBar(TTbFollowContour::staticMetaObject))
            gui->RegisterToolBar<TTbFollowContour>();
        return true;
    });
}
