/*
 * Builds the tool bar that edits a running equidistant-line mode and forwards its buttons to the
 * application's commands. The mode owns the values: a confirmed entry goes from its control
 * through the matching change handler and Write into the mode, and UpdateControls then reads
 * everything back into the bar. FUpdating breaks the loop this would otherwise make, because
 * filling a control can fire its change signal. Activate binds the commands after construction, so
 * the button handlers look them up at click time. Without a running mode the controls fall back to
 * position 0, distance 0, width 0 and one copy.
 */
#include "kernel/modes/TbEquidistantLine.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfAppLevel.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/ToolBarCommits.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/modes/OmEquidistantLine.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <cmath>

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

// Null before the map exists, so callers test the result before using it.
IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// Whether the level of the working set's first object may hold areas; a
// level the application does not describe may.
bool FirstLevelAllowsAreas()
{
    // The checks fail open: a missing layer, a missing application, a negative level index and a
    // level without a record all answer true. A negative index is caught before GetLevelRec sees
    // it.
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    if (!app)
        return true;
    const int index = app->GetLevelIndex(grf->WorkFirstIdt().Level);
    TGrfAppLevelRec rec;
    if (index < 0 || !app->GetLevelRec(index, rec))
        return true;
    return rec.Kinds.Contains(3);
}

} // namespace

TTbEquidistantLine::TTbEquidistantLine(QWidget* Owner) : TMapToolBar(Owner)
{
    mniEquidistantLine = NewItem(this, "mniEquidistantLine", u("Ekvidistanta"), u("Ekvidistanta"), Image);
    ClearBtn = NewItem(this, "ClearBtn", u("Vymazat"), u("Vymazat posuny"), 39);
    AcceptBtn = NewItem(this, "AcceptBtn", u("Ok"), u("Vytvořit ekvidistantu"), 1);
    CancelBtn = NewItem(this, "CancelBtn", u("Cancel"), u("Zrušit tvorbu ekvidistanty"), -1);
    // Until the kernel's commands are bound the accept button only accepts.
    const std::array<QAction*, 4> items = {mniEquidistantLine, ClearBtn, AcceptBtn, CancelBtn};
    // The position in items is also the index into FBound, and 2 stands for AcceptBtn in the
    // fallback; reorder one and the others must follow. FBound is read when the click arrives, so
    // the connections made here pick up commands that Activate binds later.
    for (size_t k = 0; k < items.size(); ++k)
        connect(items[k], &QAction::triggered, this, [this, k] {
            if (FBound[k])
                FBound[k]->trigger();
            else if (k == 2)
                actEndEquidistantLineExecute();
        });

    QToolBar* bar = ToolBar();
    bar->addAction(mniEquidistantLine);
    bar->addSeparator();
    lbiPosition = AddLabel("lbiPosition", u("Pozice"));
    cbiPosition = new QComboBox(bar);
    cbiPosition->setObjectName(QStringLiteral("cbiPosition"));
    cbiPosition->addItems(EquidistantPositionCaptions());
    bar->addWidget(cbiPosition);
    // Connected only after addItems: putting the first entries into an empty combo box selects
    // index 0 and emits currentIndexChanged, which would otherwise call the handler while the rest
    // of the bar is still null.
    connect(cbiPosition, &QComboBox::currentIndexChanged, this, [this](int Index) { cbiPositionChange(Index); });
    bar->addSeparator();
    lbiDistance = AddLabel("lbiDistance", u("Odstup"));
    seiDistance = AddEdit("seiDistance", u("Odstup"), false, 1000, &TTbEquidistantLine::seiDistanceValueChange);
    bar->addSeparator();
    lbiDistanceUnit = AddLabel("lbiDistanceUnit", u("[m]"));
    bar->addSeparator();
    lbiWidth = AddLabel("lbiWidth", u("Šířka"));
    seiWidth = AddEdit("seiWidth", u("Šířka"), false, 1000, &TTbEquidistantLine::seiWidthValueChange);
    bar->addSeparator();
    lbiWidthUnit = AddLabel("lbiWidthUnit", u("[m]"));
    bar->addSeparator();
    lbiNumberOfCopies = AddLabel("lbiNumberOfCopies", u("Počet kopií"));
    mniNumberOfCopies = AddEdit("mniNumberOfCopies", u("Počet kopií"), true, 10,
                                &TTbEquidistantLine::mniNumberOfCopiesValueChange);
    // AddEdit gives each editor a minimum and a value of 0, which makes no sense for copies, so
    // both are raised to 1 here.
    mniNumberOfCopies->SetMinValue(1);
    mniNumberOfCopies->SetValue(1);
    bar->addSeparator();
    bar->addAction(ClearBtn);
    bar->addSeparator();
    bar->addAction(AcceptBtn);
    bar->addAction(CancelBtn);
}

QLabel* TTbEquidistantLine::AddLabel(const char* Name, const QString& Caption)
{
    auto* label = new QLabel(Caption, ToolBar());
    label->setObjectName(QString::fromLatin1(Name));
    ToolBar()->addWidget(label);
    return label;
}

// Integer chooses between whole numbers and two decimals. Handler is a member function pointer, so
// one routine serves all three editors; it runs through the commit registered in FCommits, the
// same table eventFilter consults.
TcrSpinEdit* TTbEquidistantLine::AddEdit(const char* Name, const QString& Hint, bool Integer, double Max,
                                         void (TTbEquidistantLine::*Handler)(double))
{
    auto* edit = new TcrSpinEdit(ToolBar());
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setToolTip(Hint);
    edit->SetNumberType(Integer ? ntInteger : ntFloat);
    if (!Integer)
        edit->SetDecimal(2);
    edit->SetIncrement(1);
    edit->SetAllowUserInput(true);
    edit->SetMinValue(0.0);
    edit->SetMaxValue(Max);
    edit->setFixedWidth(80);
    edit->SetValue(0.0);
    ToolBar()->addWidget(edit);
    CommitWhenConfirmed(this, edit, [this, Handler](double Value) { (this->*Handler)(Value); }, FCommits);
    return edit;
}

// Enter gets its chance to commit the watched editor, but the event is not swallowed here: the
// base class still sees it and decides the result.
bool TTbEquidistantLine::eventFilter(QObject* Watched, QEvent* e)
{
    CommitOnEnter(FCommits, Watched, e);
    return TMapToolBar::eventFilter(Watched, e);
}

// The base call comes first, so the dock, image and visibility values assigned after it are the
// ones that stand.
void TTbEquidistantLine::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(u("Tvorba ekvidistanty"));
    SetCurrentDock(1);
    FDockPos = 0;
    FDockRow = 2;
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omEquidistantLine};
}

// Fills FBound in the order the constructor's click handler expects: start, clear, accept, cancel.
// The entries are QPointers, so a command destroyed later reads as null instead of dangling.
void TTbEquidistantLine::Activate()
{
    TMapToolBar::Activate();
    FBound[0] = BindAppAction(mniEquidistantLine, QStringLiteral("A_Equidistant"), u("Ekvidistanta"),
                              u("Ekvidistanta"));
    if (FBound[0]) {
        mniEquidistantLine->setText(FBound[0]->text());
        mniEquidistantLine->setToolTip(FBound[0]->toolTip());
        mniEquidistantLine->setStatusTip(FBound[0]->statusTip());
    }
    FBound[1] = BindAppAction(ClearBtn, QStringLiteral("A_ClearMode"), u("Vymazat"), u("Vymazat posuny"));
    FBound[2] = BindAppAction(AcceptBtn, QStringLiteral("A_AcceptMode"), u("Ok"), u("Vytvořit ekvidistantu"));
    FBound[3] = BindAppAction(CancelBtn, QStringLiteral("A_CancelMode"), u("Cancel"),
                              u("Zrušit tvorbu ekvidistanty"));
}

// Resets the controls to the values UpdateControls shows without a mode. There is no focus test
// here, so even a field being edited is overwritten. FUpdating keeps these resets from being
// written into the mode.
void TTbEquidistantLine::ActivateDependentMode()
{
    FUpdating = true;
    cbiPosition->setCurrentIndex(0);
    seiDistance->SetValue(0.0);
    seiWidth->SetValue(0.0);
    mniNumberOfCopies->SetValue(1);
    FUpdating = false;
}

// Finds the mode even when another one is on top of it. The result carries no ownership, so it is
// fetched anew for each use and not stored.
IOmEquidistantLine* TTbEquidistantLine::Running()
{
    const IMapOMDPtr omd = Omd();
    const IOperatingModePtr mode = omd ? omd->GetRunningMode(omEquidistantLine) : nullptr;
    return dynamic_cast<IOmEquidistantLine*>(mode.get());
}

void TTbEquidistantLine::UpdateControls()
{
    TMapToolBar::UpdateControls();
    FUpdating = true;
    IOmEquidistantLine* mode = Running();
    // The mode's position is used directly as the combo index, so EquidistantPositionCaptions must
    // list its texts in the order of the TEquidistantPosition values.
    cbiPosition->setCurrentIndex(mode ? int(mode->GetPosition()) : 0);
    const std::array<std::pair<TcrSpinEdit*, double>, 3> values = {
        std::pair{seiDistance, mode ? mode->GetDistance() : 0.0}, std::pair{seiWidth, mode ? mode->GetWidth() : 0.0},
        std::pair{mniNumberOfCopies, mode ? double(mode->GetNumberOfCopies()) : 1.0}};
    for (const auto& [edit, value] : values)
        if (!edit->hasFocus()) {
            edit->SetValue(value);
            edit->setProperty(ShownProperty, edit->AsDouble());
        }
    FUpdating = false;

    const IMapOMDPtr omd = Omd();
    const bool active = omd && omd->ActiveMode() == omEquidistantLine;
    const std::array<QAction*, 3> buttons = {ClearBtn, AcceptBtn, CancelBtn};
    // FBound[0] belongs to the start command, so the buttons are shifted by one: AcceptBtn is
    // buttons[1] and looks at FBound[2].
    for (size_t k = 0; k < buttons.size(); ++k)
        buttons[k]->setEnabled(active && FBound[k + 1] && FBound[k + 1]->isEnabled());
    mniEquidistantLine->setEnabled(!FBound[0] || FBound[0]->isEnabled());
    const bool e = active && !IsAppState(asProcess);
    // A centred line has no side to be offset or copied to, so distance and copies open only for
    // the other positions. Width does not depend on the position; it needs a level that allows
    // areas and no omEditLine running. Testing e first also protects the omd access there, since e
    // is true only with a non-null omd.
    const bool side = e && mode && mode->GetPosition() != epCenter;
    cbiPosition->setEnabled(e);
    seiDistance->setEnabled(side);
    mniNumberOfCopies->setEnabled(side);
    seiWidth->setEnabled(e && !omd->RunningModes().Contains(omEditLine) && FirstLevelAllowsAreas());
}

// The parameter hides the method's name, so the inner call runs the passed function and does not
// recurse. The refresh follows even when no mode runs, which returns the controls to their
// defaults.
void TTbEquidistantLine::Write(const std::function<void(IOmEquidistantLine&)>& Write)
{
    if (FUpdating)
        return;
    if (IOmEquidistantLine* mode = Running())
        Write(*mode);
    UpdateControls();
}

void TTbEquidistantLine::cbiPositionChange(int Index)
{
    // QComboBox reports -1 when nothing is selected; the range test stops such an index before it
    // is cast to the enum.
    if (Index < epCenter || Index > epLeftAndRight)
        return;
    Write([Index](IOmEquidistantLine& M) { M.SetPosition(TEquidistantPosition(Index)); });
}

void TTbEquidistantLine::seiDistanceValueChange(double Value)
{
    Write([Value](IOmEquidistantLine& M) { M.SetDistance(Value); });
}

void TTbEquidistantLine::seiWidthValueChange(double Value)
{
    Write([Value](IOmEquidistantLine& M) { M.SetWidth(Value); });
}

void TTbEquidistantLine::mniNumberOfCopiesValueChange(double Value)
{
    // Truncated and clamped before narrowing to a byte: 2.9 gives 2, 0.4 gives 1 and 37 gives 10.
    Write([Value](IOmEquidistantLine& M) { M.SetNumberOfCopies(uint8_t(std::clamp(std::trunc(Value), 1.0, 10.0))); });
}

void TTbEquidistantLine::actEndEquidistantLineExecute()
{
    // Looks at the active mode and not at Running(), so an equidistant mode lying beneath another
    // one is not accepted.
    const IMapOMDPtr omd = Omd();
    const IOperatingModePtr mode = omd ? omd->RunningActiveMode() : nullptr;
    if (mode && mode->GetModeType() == omEquidistantLine)
        mode->Accept();
}

void RegisterEquidistantLineToolBarClass()
{
    RegisterClassCreator(QStringLiteral("TTbEquidistantLine"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // Creating the class twice is harmless: a bar that is already registered is kept and the
        // call still reports success. Only a missing GUI reports failure.
        if (!gui->FindToolBar(TTbEquidistantLine::staticMetaObject))
            gui->RegisterToolBar<TTbEquidistantLine>();
        return true;
    });
}
