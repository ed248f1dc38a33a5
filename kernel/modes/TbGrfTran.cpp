/*
 * Builds and runs the bar for the graphic transformation mode: buttons that start, end and steer
 * the mode, and eight number edits that show and change its values. The flow is a circle:
 * UpdateControls reads the mode into the controls, a confirmed edit calls its ValueChange handler,
 * the handler converts the unit and passes a small function to Write, and Write applies it to the
 * mode and refreshes. The flag Updated breaks the circle while the bar itself fills the edits. The
 * mode is looked up anew for each action, so a call without a running mode changes nothing.
 * Lengths are in metres here and in the mode, while percent and degrees exist only in the edits.
 */
#include "kernel/modes/TbGrfTran.h"

#include "kernel/gui/MapGUI.h"
#include "kernel/gui/MainFrame.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/modes/EditToolBars.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <cmath>
#include <numbers>

namespace {

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

// Null in three cases: there is no graphic layer, it has no configuration, or the configuration
// does not offer ILayerGrfCfg. The cast of a null pointer gives null, so one test by the caller
// covers them.
std::shared_ptr<ILayerGrfCfg> LayerCfg()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? std::dynamic_pointer_cast<ILayerGrfCfg>(grf->Cfg()) : nullptr;
}

} // namespace

const QString TTBGrfTran::Category = QStringLiteral("Režimy\\Grafická transformace");

TTBGrfTran::TTBGrfTran(QWidget* Owner) : TMapToolBar(Owner)
{
    // Shared recipe for the mode's own actions: make the item, file it under Category and route
    // its click to a member function. The handler pointer is captured by value because the
    // connection outlives this call.
    const auto action = [this](const char* Name, const char* Caption, const char* Hint, int Image,
                               void (TTBGrfTran::*Handler)()) {
        QAction* a = NewItem(TBActions, Name, QString::fromUtf8(Caption), QString::fromUtf8(Hint), Image);
        a->setProperty("Category", Category);
        connect(a, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
        return a;
    };
    A_GrfTranMove = action("A_GrfTranMove", "Posun, rozměry", "Posun, natočení, natažení a zkosení (shift)", 57,
                           &TTBGrfTran::A_GrfTranMoveExecute);
    A_GrfTranMatch =
        action("A_GrfTranMatch", "Natočení, ", "Sesouhlasení pomocí 3 bodů", 58, &TTBGrfTran::A_GrfTranMatchExecute);
    A_GrfTranDrawObject = action("A_GrfTranDrawObject", "Kreslit objekt", "Kreslit editovaný / tvořený objekt", 17,
                                 &TTBGrfTran::A_GrfTranDrawObjectExecute);
    A_GrfTranLockAspect = action("A_GrfTranLockAspect", "Zámek rozměrů", "zachovat poměr stran", 279,
                                 &TTBGrfTran::A_GrfTranLockAspectExecute);
    A_GrfTranMirrorHorz = action("A_GrfTranMirrorHorz", "Převrátit vodorovně", "Převrátit podle vodorovné osy", 73,
                                 &TTBGrfTran::A_GrfTranMirrorHorzExecute);
    A_GrfTranMirrorVert = action("A_GrfTranMirrorVert", "Převrátit svisle", "Převrátit podle svislé osy", 74,
                                 &TTBGrfTran::A_GrfTranMirrorVertExecute);
    // Checkable because these two also show which way of working the mode is in. UpdateControls
    // sets the marks from the mode's own state.
    A_GrfTranMove->setCheckable(true);
    A_GrfTranMatch->setCheckable(true);

    DuplicateBtn = NewItem(this, "DuplicateBtn", QStringLiteral("Duplikace"),
                           QStringLiteral("Režim duplikování objektu"), 80);
    DuplicateBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(DuplicateBtn, &QAction::triggered, this, [this] { A_GrfDuplicateExecute(); });
    TranBtn = NewItem(this, "TranBtn", QStringLiteral("Transformace"),
                      QStringLiteral("Režim geometrické transformace grafických objektů"), Image);
    TranBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(TranBtn, &QAction::triggered, this, [this] { A_GrfTranExecute(); });
    ClearBtn = NewItem(this, "ClearBtn", QStringLiteral("Clear"), QStringLiteral("Vymazat všechny transformace"), 39);
    // Enter and Ctrl+Backspace reach the items through the bound commands,
    // whose keys they are: an item holding them too would leave them to
    // neither.
    AcceptBtn = NewItem(this, "AcceptBtn", QStringLiteral("Ok"),
                        QStringLiteral("Provede připravenou transformaci na grafických objektech"), 1);
    CancelBtn = NewItem(this, "CancelBtn", QStringLiteral("Cancel"), QString(), -1);
    // The kernel's commands do the work: accept the mode, end it, clear it.
    FCommands.Connect(this, ClearBtn, AcceptBtn, CancelBtn);

    // The order of the calls from here on is the order on the bar. The edits are created in
    // between the actions, as AddEdit appends its widgets straight away.
    QToolBar* bar = ToolBar();
    bar->addAction(DuplicateBtn);
    bar->addAction(TranBtn);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem2"));
    bar->addAction(A_GrfTranMove);
    bar->addAction(A_GrfTranMatch);
    bar->addAction(A_GrfTranMirrorHorz);
    bar->addAction(A_GrfTranMirrorVert);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem1"));
    // Y stands before X, the same order in which TMapCoordF takes them.
    MoveYEdi = AddEdit("MoveYEdi", QStringLiteral("Pozice Y"), "MoveYLbl", QStringLiteral("Pozice Y"),
                       QStringLiteral("m  "), "MoveYUni", 3, 5, &TTBGrfTran::MoveYEdiValueChange);
    MoveXEdi = AddEdit("MoveXEdi", QStringLiteral(" X"), "MoveXLbl", QStringLiteral("Pozice X"),
                       QStringLiteral("m  "), "MoveXUni", 3, 5, &TTBGrfTran::MoveXEdiValueChange);
    bar->addSeparator()->setObjectName(QStringLiteral("TBXSeparatorItem1"));
    // Width and the zoom after it show the same direction, once in metres and once in percent. In
    // this bar Y goes with the width and X with the height, so ZoomYEdi belongs to WidthEdi and
    // ZoomXEdi to HeightEdi.
    WidthEdi = AddEdit("WidthEdi", QString::fromUtf8("Šířka"), "ZoomYLbl", QString::fromUtf8("Šířka"),
                       QStringLiteral("m"), "TBXLabelItem1", 3, 1, &TTBGrfTran::WidthEdiValueChange);
    // No caption name means no label, so the percent edit stands right behind the metres it
    // belongs to.
    ZoomYEdi = AddEdit("ZoomYEdi", QString(), nullptr, QString::fromUtf8("Zvětšení do šířky"), QStringLiteral("%  "),
                       "ZoomYUni", 1, 10, &TTBGrfTran::ZoomYEdiValueChange);
    HeightEdi = AddEdit("HeightEdi", QString::fromUtf8("Výška"), "ZoomXLbl", QString::fromUtf8("Výška"),
                        QStringLiteral("m"), "TBXLabelItem2", 3, 1, &TTBGrfTran::HeightEdiValueChange);
    ZoomXEdi = AddEdit("ZoomXEdi", QString(), nullptr, QString::fromUtf8("Zvětšení do výšky"), QStringLiteral("%"),
                       "ZoomXUni", 1, 10, &TTBGrfTran::ZoomXEdiValueChange);
    bar->addAction(A_GrfTranLockAspect);
    bar->addSeparator()->setObjectName(QStringLiteral("TBXSeparatorItem2"));
    RotationEdi = AddEdit("RotationEdi", QString::fromUtf8(" Natočení"), "RotationLbl", QString::fromUtf8("Natočení"),
                          QString::fromUtf8("°  "), "RotationUni", 1, 5, &TTBGrfTran::RotationEdiValueChange);
    // The range goes well past one turn in both directions, so 450 or -720 can be typed. The angle
    // is not reduced here before it goes to the mode.
    RotationEdi->SetMinValue(-1000.0);
    RotationEdi->SetMaxValue(1000.0);
    bar->addSeparator()->setObjectName(QStringLiteral("TBXSeparatorItem3"));
    SkewEdi = AddEdit("SkewEdi", QString::fromUtf8("Zkosení"), "SkewLbl", QString::fromUtf8("Zkosení"),
                      QStringLiteral("%  "), "SkewUni", 1, 10, &TTBGrfTran::SkewEdiValueChange);
    bar->addSeparator()->setObjectName(QStringLiteral("TBXSeparatorItem4"));
    bar->addAction(A_GrfTranDrawObject);
    bar->addAction(ClearBtn);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem3"));
    bar->addAction(AcceptBtn);
    bar->addAction(CancelBtn);
}

// Appends caption, edit and unit to the end of the bar, in that order, and returns the edit. The
// Qt parent of all three is the tool bar, which deletes them. A null CaptionName leaves the
// caption out, and Caption is then ignored.
TcrSpinEdit* TTBGrfTran::AddEdit(const char* Name, const QString& Caption, const char* CaptionName,
                                 const QString& Hint, const QString& Unit, const char* UnitName, int Decimals,
                                 double Step, void (TTBGrfTran::*Handler)(double))
{
    QToolBar* bar = ToolBar();
    if (CaptionName) {
        auto* label = new QLabel(Caption, bar);
        label->setObjectName(QString::fromLatin1(CaptionName));
        bar->addWidget(label);
    }
    auto* edit = new TcrSpinEdit(bar);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setToolTip(Hint);
    edit->SetNumberType(ntFloat);
    // Its decimals, not every digit of the double: a width of 335.0749999
    // shows as "335,075" in a field of 100 pixels, not as its tail.
    edit->SetDisplayFormat(ffFixed);
    edit->SetDecimal(Decimals);
    edit->SetIncrement(Step);
    edit->SetAllowUserInput(true);
    edit->setFixedWidth(100);
    // The starting zero is set before the handler is attached below, so it cannot reach the mode
    // as if the user had typed it.
    edit->SetValue(0.0);
    bar->addWidget(edit);
    auto* unit = new QLabel(Unit, bar);
    unit->setObjectName(QString::fromLatin1(UnitName));
    bar->addWidget(unit);
    // From here a confirmed value goes to Handler. FCommits holds what Enter does for this edit,
    // which eventFilter uses.
    CommitWhenConfirmed(this, edit, [this, Handler](double Value) { (this->*Handler)(Value); }, FCommits);
    return edit;
}

bool TTBGrfTran::eventFilter(QObject* Watched, QEvent* e)
{
    // The commit comes first, then the base class decides alone whether the event is consumed.
    CommitOnEnter(FCommits, Watched, e);
    return TMapToolBar::eventFilter(Watched, e);
}

void TTBGrfTran::SetProperties()
{
    // The base class goes first, so that the values below replace whatever it sets.
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Grafická transformace"));
    SetCurrentDock(int(dkpBottom));
    FDockPos = 0;
    FDockRow = 2;
    ImageIndex = Image;
    DefaultVisible = false;
    // Ties the bar to the transformation mode. Together with DefaultVisible it is a bar for that
    // mode rather than one shown from the start.
    DependentModes = TOperatingModeTypes{omGrfTran};
    SetShrinkable(true);
}

void TTBGrfTran::Activate()
{
    TMapToolBar::Activate();
    // The mode buttons show the application's commands but keep their own
    // toggling clicks.
    for (const auto& [item, action] : {std::pair{DuplicateBtn, dbaDuplicate}, std::pair{TranBtn, dbaTran}})
        if (QAction* bound = AppAction(DbActionName(action))) {
            // Only the text and the icon are copied. If the application has no such action, the
            // item keeps the caption it got in the constructor.
            item->setText(bound->text());
            item->setIcon(bound->icon());
        }
    FCommands.Bind();
    // Set after Bind, so these hints are the ones that stay whatever Bind wrote before.
    SetItemHint(AcceptBtn, QStringLiteral("Provede připravenou transformaci na grafických objektech"));
    SetItemHint(CancelBtn, QStringLiteral("Zrušit režim transformací"));
    SetItemHint(ClearBtn, QStringLiteral("Vymazat všechny transformace"));
}

IOMGrfTran* TTBGrfTran::Running()
{
    // The cast gives null both when no such mode runs and when the mode does not offer IOMGrfTran.
    // The plain pointer owns nothing: use it at once and do not store it.
    return dynamic_cast<IOMGrfTran*>(RunningModeOf(omGrfTran).get());
}

void TTBGrfTran::UpdateControls()
{
    // Raised before anything is written and lowered by the destructor of reset, so it falls on
    // every way out of the method. If it stayed up, Write would ignore all further typing.
    Updated = true;
    struct TReset
    {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{Updated};
    TMapToolBar::UpdateControls();
    // Two separate questions: active means the mode is on top, mode means it runs at all. With
    // another mode above it the edits still show its values but are disabled.
    const bool active = ModeOnTop(omGrfTran);
    IOMGrfTran* mode = Running();
    FCommands.Enable(active);
    A_GrfTranMove->setEnabled(active);
    A_GrfTranMatch->setEnabled(active);
    A_GrfTranMove->setChecked(active && mode && mode->GetMode() == gtMove);
    A_GrfTranMatch->setChecked(active && mode && mode->GetMode() == gtMatch);
    // Ctrl+Space always goes to the other way of working.
    A_GrfTranMove->setShortcut(QKeySequence());
    // Both keys are cleared before one is given out, because Qt triggers neither of two enabled
    // actions that share a shortcut. With Move checked the key goes to Match; in every other case,
    // also with nothing checked, it goes to Move.
    A_GrfTranMatch->setShortcut(QKeySequence());
    (A_GrfTranMove->isChecked() ? A_GrfTranMatch : A_GrfTranMove)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
    A_GrfTranMirrorHorz->setEnabled(active);
    A_GrfTranMirrorVert->setEnabled(active);
    // Converts from the mode's units to those shown: a zoom of 1.5 becomes 150, a rotation of pi/2
    // becomes 90 and a skew of 0.25 becomes 25. Without a mode everything shows 0. The ValueChange
    // handlers do the reverse, so change both sides together.
    const std::array<std::pair<TcrSpinEdit*, double>, 8> values = {
        std::pair{MoveYEdi, mode ? mode->GetOrigin().Y : 0.0},
        std::pair{MoveXEdi, mode ? mode->GetOrigin().X : 0.0},
        std::pair{WidthEdi, mode ? mode->GetWidth() : 0.0},
        std::pair{ZoomYEdi, mode ? mode->GetZoomY() * 100 : 0.0},
        std::pair{HeightEdi, mode ? mode->GetHeight() : 0.0},
        std::pair{ZoomXEdi, mode ? mode->GetZoomX() * 100 : 0.0},
        std::pair{RotationEdi, mode ? mode->GetRotation() * 180 / std::numbers::pi : 0.0},
        std::pair{SkewEdi, mode ? mode->GetSkew() * 100 : 0.0}};
    for (const auto& [edit, value] : values) {
        edit->setEnabled(active);
        // The one being typed into keeps the user's text.
        if (!edit->hasFocus()) {
            edit->SetValue(value);
            // Stores the number as the edit gives it back after SetValue, not the one passed in.
            // An edit with the focus keeps its earlier mark together with its text.
            edit->setProperty(ShownProperty, edit->AsDouble());
        }
    }
    A_GrfTranLockAspect->setEnabled(active);
    // Without a mode there is no lock state to show, so the icon stays as it was.
    if (mode)
        SetItemImage(A_GrfTranLockAspect, mode->GetLockAspect() ? 279 : 280);
    A_GrfTranDrawObject->setEnabled(active);
    ShowDrawEditedObject(A_GrfTranDrawObject);
}

// ---- starting and stopping ------------------------------------------------------------------

void TTBGrfTran::ToggleMode(bool Duplicate)
{
    // Modes that cannot stay below a transformation are ended first, and if one refuses, nothing
    // else happens. Only then does ActiveMode tell whether the transformation itself is on top.
    const IMapOMDPtr omd = Omd();
    if (!omd || !omd->ModesDeactivate(TranBreakableModes()))
        return;
    // Duplicate is not looked at here: either button ends the mode, whichever of the two started
    // it.
    if (omd->ActiveMode() == omGrfTran) {
        omd->ModeDeactivate(omGrfTran);
        return;
    }
    // The layer offers its actions through a second interface, hence the cast. Without a layer, or
    // without that interface, the click does nothing.
    auto* layer = dynamic_cast<ILayerGRFActions*>(GrfLayer().get());
    if (!layer)
        return;
    if (Duplicate)
        layer->Duplicate();
    else
        layer->Transformation();
}

void TTBGrfTran::A_GrfTranExecute()
{
    ToggleMode(false);
}

void TTBGrfTran::A_GrfDuplicateExecute()
{
    ToggleMode(true);
}

// ---- actions ----------------------------------------------------------------------------------
// Their actions are disabled without a running mode; a call then (a key
// that slipped through, a test) does nothing.

void TTBGrfTran::A_GrfTranMoveExecute()
{
    if (IOMGrfTran* mode = Running())
        mode->SetMode(gtMove);
}

void TTBGrfTran::A_GrfTranMatchExecute()
{
    if (IOMGrfTran* mode = Running())
        mode->SetMode(gtMatch);
}

void TTBGrfTran::A_GrfTranLockAspectExecute()
{
    if (IOMGrfTran* mode = Running())
        mode->SetLockAspect(!mode->GetLockAspect());
}

void TTBGrfTran::A_GrfTranMirrorHorzExecute()
{
    if (IOMGrfTran* mode = Running())
        mode->MirrorHorz();
}

void TTBGrfTran::A_GrfTranMirrorVertExecute()
{
    if (IOMGrfTran* mode = Running())
        mode->MirrorVert();
}

void TTBGrfTran::A_GrfTranDrawObjectExecute()
{
    // Unlike its neighbours this action needs the layer's configuration and not a running mode.
    // The update afterwards shows the new drawing style on the button.
    if (!LayerCfg())
        return;
    NextDrawEditedObject();
    UpdateControls();
}

// ---- values -----------------------------------------------------------------------------------

void TTBGrfTran::Write(const std::function<void(IOMGrfTran&)>& Write)
{
    // UpdateControls sets values in the edits, and a handler that this wakes must not send them
    // back to the mode.
    if (Updated)
        return;
    IOMGrfTran* mode = Running();
    if (!mode)
        return;
    // Calls the function passed in: the parameter hides the method of the same name, so this is no
    // recursion.
    Write(*mode);
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
    // One change can move other values, so all edits are read back from the mode. The edit being
    // typed into keeps its text, as it has the focus.
    UpdateControls();
}

void TTBGrfTran::MoveYEdiValueChange(double Value)
{
    // The origin is set as a pair, so the half that was not typed comes from the other edit, as it
    // stands there, and not from the mode.
    const double x = MoveXEdi->AsDouble();
    Write([Value, x](IOMGrfTran& M) { M.SetOrigin(TMapCoordF(Value, x)); });
}

void TTBGrfTran::MoveXEdiValueChange(double Value)
{
    // The counterpart of MoveYEdiValueChange: Y comes from its edit, and the new X goes second
    // into the coordinate.
    const double y = MoveYEdi->AsDouble();
    Write([Value, y](IOMGrfTran& M) { M.SetOrigin(TMapCoordF(y, Value)); });
}

void TTBGrfTran::WidthEdiValueChange(double Value)
{
    // Keeps the size away from zero: 0, 0.004 and -0.004 all become 0.01, while -5 passes with its
    // sign.
    Write([Value](IOMGrfTran& M) { M.SetWidth(std::fabs(Value) < 0.01 ? 0.01 : Value); });
}

void TTBGrfTran::HeightEdiValueChange(double Value)
{
    // The same lower limit as for the width, one centimetre.
    Write([Value](IOMGrfTran& M) { M.SetHeight(std::fabs(Value) < 0.01 ? 0.01 : Value); });
}

void TTBGrfTran::ZoomYEdiValueChange(double Value)
{
    // Percent to factor: 150 becomes 1.5 and -50 becomes -0.5. Anything nearer to zero than 0.1
    // percent becomes 0.001, which is 0.1 percent, so the factor is never zero.
    Write([Value](IOMGrfTran& M) { M.SetZoomY(std::fabs(Value) < 0.1 ? 0.001 : Value / 100); });
}

void TTBGrfTran::ZoomXEdiValueChange(double Value)
{
    // Same conversion and limit as in ZoomYEdiValueChange, for the height.
    Write([Value](IOMGrfTran& M) { M.SetZoomX(std::fabs(Value) < 0.1 ? 0.001 : Value / 100); });
}

void TTBGrfTran::RotationEdiValueChange(double Value)
{
    // Degrees to radians: 90 becomes about 1.5708.
    Write([Value](IOMGrfTran& M) { M.SetRotation(Value * std::numbers::pi / 180); });
}

void TTBGrfTran::SkewEdiValueChange(double Value)
{
    // Percent to a ratio: 25 becomes 0.25. Zero is allowed here and means no skew.
    Write([Value](IOMGrfTran& M) { M.SetSkew(Value / 100); });
}

// ---- registration -----------------------------------------------------------------------------

void RegisterGrfTranToolBarClass()
{
    // One bar however often the layer activates.
    RegisterModeToolBarClass(QStringLiteral("TTBGrfTran"), TTBGrfTran::staticMetaObject,
                             [](TMapGUI& Gui) { Gui.RegisterToolBar<TTBGrfTran>(); });
}
