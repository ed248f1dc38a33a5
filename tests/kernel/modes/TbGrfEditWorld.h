/*
 * Edit-mode doubles and the fixture GrfEditBarWorld, which runs a TtbGrfEdit bar against them. The
 * fixture registers factories for the modes with the dispatcher first, then builds the main
 * window, the GUI registry, the kernel's commands and the bar. A test calls Start, which activates
 * a mode through the dispatcher and returns the double now running. Setters that log store the
 * value before adding a line to Log, and getters answer from public fields that a test may also
 * set directly. Log and RefuseEnd belong to the fixture and are reached through raw pointers, so
 * no mode may use them after it is gone.
 */
#pragma once
// The creation and editing tool bar in the application's GUI registry, over
// the world of the graphic-file layer's object creation (real layer with its
// configuration, real mode dispatcher; see LayerGrfCreateWorld.h). The edit
// modes are doubles of each kind's interface: they answer with the values
// the test gives them and record every call made on them ("SetMode 4",
// "SetRotation 0.7854"), so that a test sees what the bar asked of the mode.
#include "kernel/layers/grf/LayerGrfCreateWorld.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/modes/EditArcMode.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/modes/EditDimensionMode.h"
#include "kernel/modes/EditGroupMode.h"
#include "kernel/modes/EditLineMode.h"
#include "kernel/modes/EditTextMode.h"
#include "kernel/modes/TbGrfEdit.h"
#include "kernel/objects/ObjPoint.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>

namespace tbgrfeditworld {

using namespace grfcreate;

inline QString Num(double V)
{
    // Four fixed decimals make logged numbers comparable as text, whether they arrive as float or
    // double: 0.785398 becomes 0.7854 and 12.5 becomes 12.5000. Expected strings need the trailing
    // zeros, and smaller differences do not show.
    return QString::number(V, 'f', 4);
}

// What every double shares: the edit-mode side and the log.
class TBarModeBase : public TOperatingMode, public IOMEdit
{
public:
    // Log is not owned and must not be null, since Note writes through it unchecked. The doubles
    // inherit this constructor by using declarations, which gives them the (Mode, Action, Log)
    // signature that the fixture's factories pass to Create.
    TBarModeBase(TOperatingModeType Mode, TDBAction Action, QStringList* Log)
        : TOperatingMode(Mode, Action), FLog(Log)
    {
    }
    IGrfObjectPtr GetGrfObject() override { return Obj; }
    void SetGrfObject(const IGrfObjectPtr& Value) override { Obj = Value; }
    // The empty overrides from here to SelectAll leave no log entry, so Log cannot tell whether
    // the bar called them. SetGrfObject stores its object silently too.
    void SetCallBack(const TGrfEditCallBack&) override {}
    void SetAllowEditAttributes(bool) override {}
    void SetAllowEditParams(bool) override {}
    void SetAllowMoreElements(bool) override {}
    void SetAllowAcceptObject(bool) override {}
    void StartMemory() override {}
    void SelectAll() override {}
    bool GetAllowSplit() const override { return AllowSplit; }
    TShowSize GetShowSize() const override { return Show; }
    // The log holds the enum's number, not its name, so a reordered TShowSize would change the
    // strings that tests expect.
    void SetShowSize(TShowSize Value) override
    {
        Show = Value;
        Note(QStringLiteral("SetShowSize %1").arg(int(Value)));
    }

    // Tests write these fields directly, which bypasses the setters and therefore adds nothing to
    // the log.
    IGrfObjectPtr Obj;
    bool AllowSplit = false;
    TShowSize Show = ssNone;

protected:
    // Const is possible because only the list behind the pointer changes. Entries are appended, so
    // the log keeps the order of calls as well as their values.
    void Note(const QString& Text) const { *FLog << Text; }

private:
    QStringList* FLog;
};

// The element counts and construction values of lines and areas.
template <class Intf>
class TElementsDouble : public TBarModeBase, public Intf
{
public:
    using TBarModeBase::TBarModeBase;
    // No range check or unit conversion takes place, so the log shows the number just as the bar
    // passed it: SetCreateAngle(0.5) leaves Angle at 0.5 and adds "SetCreateAngle 0.5000".
    void SetCreateAngle(float V) override
    {
        Angle = V;
        Note(QStringLiteral("SetCreateAngle ") + Num(V));
    }
    float GetCreateAngle() const override { return Angle; }
    void SetCreateRadius(double V) override
    {
        Radius = V;
        Note(QStringLiteral("SetCreateRadius ") + Num(V));
    }
    double GetCreateRadius() const override { return Radius; }
    TDynCoordFArray GetFollowContour() override { return {}; }
    void SetFollowContour(const TDynCoordFArray&) override {}
    // The element commands only log. DeleteLastPoint does not lower All or Sel, so a test that
    // needs the counts after a command sets them itself.
    void DeleteLastPoint() override { Note(QStringLiteral("DeleteLastPoint")); }
    void SpinPoints() override { Note(QStringLiteral("SpinPoints")); }
    void CreateNewElement() override { Note(QStringLiteral("CreateNewElement")); }
    void SelectNextElement() override { Note(QStringLiteral("SelectNextElement")); }
    int SelectedPointsCount() const override { return 0; }
    int AllPointsCount() const override { return All; }
    int SelectElementPointsCount() const override { return Sel; }
    int ElementCount() const override { return Elements; }
    // The flag is logged as 1 or 0 and the limit through Num, so Reduce(true, 0.5) gives "Reduce 1
    // 0.5000".
    void Reduce(bool Construct, double Max) override
    {
        Note(QStringLiteral("Reduce %1 ").arg(Construct) + Num(Max));
    }

    float Angle = 0;
    double Radius = 0;
    // The counts are independent of one another; nothing keeps Sel within All, so the test has to
    // choose a consistent set.
    int All = 0;
    int Sel = 0;
    int Elements = 1;
};

class TLineDouble : public TElementsDouble<IOMEditLine>
{
public:
    using TElementsDouble::TElementsDouble;
    void SetMode(TEditLineMode V) override
    {
        Mode = V;
        Note(QStringLiteral("SetMode %1").arg(int(V)));
    }
    TEditLineMode GetMode() const override { return Mode; }
    void GoToFirstPoint() override { Note(QStringLiteral("GoToFirstPoint")); }
    void GoToLastPoint() override { Note(QStringLiteral("GoToLastPoint")); }
    void CombineElements() override { Note(QStringLiteral("CombineElements")); }
    // The three lengths differ so that a displayed number tells which getter it came from. They do
    // not depend on the working object.
    double LastLineLength() const override { return 3.25; }
    double SelectLineLength() const override { return 12.5; }
    double LineLength() const override { return 40.125; }
    void UpdateByStn() override { Note(QStringLiteral("UpdateByStn")); }
    TEditLineMode Mode = elmBasic;
};

class TAreaDouble : public TElementsDouble<IOMEditArea>
{
public:
    using TElementsDouble::TElementsDouble;
    void SetMode(TEditAreaMode V) override
    {
        Mode = V;
        Note(QStringLiteral("SetMode %1").arg(int(V)));
    }
    TEditAreaMode GetMode() const override { return Mode; }
    // As with the line's lengths, four different constants keep selected and whole, area and
    // length apart.
    double SelectAreaSize() const override { return 6.5; }
    double SelectAreaLength() const override { return 11; }
    double AreaLength() const override { return 20.5; }
    double AreaSize() const override { return 25; }
    void Union() override { Note(QStringLiteral("Union")); }
    void Difference() override { Note(QStringLiteral("Difference")); }
    TEditAreaMode Mode = eamBasic;
};

class TPointDouble : public TBarModeBase, public IOMEditPoint
{
public:
    using TBarModeBase::TBarModeBase;
    void SetMode(TEditPointMode V) override
    {
        Mode = V;
        Note(QStringLiteral("SetMode %1").arg(int(V)));
    }
    TEditPointMode GetMode() const override { return Mode; }
    float GetRotation() const override { return Rotation; }
    void SetRotation(float V) override
    {
        Rotation = V;
        Note(QStringLiteral("SetRotation ") + Num(V));
    }
    float GetXZoom() const override { return XZoom; }
    // XZoom and YZoom stay independent even while Lock is true: the double does not enforce the
    // aspect, so a log with both calls means the bar made both.
    void SetXZoom(float V) override
    {
        XZoom = V;
        Note(QStringLiteral("SetXZoom ") + Num(V));
    }
    float GetYZoom() const override { return YZoom; }
    void SetYZoom(float V) override
    {
        YZoom = V;
        Note(QStringLiteral("SetYZoom ") + Num(V));
    }
    float GetSkew() const override { return Skew; }
    void SetSkew(float V) override
    {
        Skew = V;
        Note(QStringLiteral("SetSkew ") + Num(V));
    }
    bool GetLockAspect() const override { return Lock; }
    void SetLockAspect(bool V) override
    {
        Lock = V;
        Note(QStringLiteral("SetLockAspect %1").arg(V));
    }
    bool GetAllowSizing() const override { return Sizing; }
    // Stored without a log entry, unlike the other setters of this double; a test checks Sizing
    // instead.
    void SetAllowSizing(bool V) override { Sizing = V; }
    void UpdateByStn() override { Note(QStringLiteral("UpdateByStn")); }
    TEditPointMode Mode = epmBasic;
    float Rotation = 0, XZoom = 1, YZoom = 1, Skew = 0;
    bool Lock = false;
    bool Sizing = true;
};

class TTextDouble : public TBarModeBase, public IOMEditText
{
public:
    using TBarModeBase::TBarModeBase;
    void SetMode(TEditTextMode V) override
    {
        Mode = V;
        Note(QStringLiteral("SetMode %1").arg(int(V)));
    }
    TEditTextMode GetMode() const override { return Mode; }
    void SetRotation(float V) override
    {
        Rotation = V;
        Note(QStringLiteral("SetRotation ") + Num(V));
    }
    // An empty text still leaves an entry, "SetText " with its trailing space.
    void SetText(const QString& V) override
    {
        Text = V;
        Note(QStringLiteral("SetText ") + V);
    }
    float GetRotation() const override { return Rotation; }
    QString GetText() const override { return Text; }
    float GetProportion() const override { return 1; }
    float GetSkew() const override { return 0; }
    // Proportion and skew are ignored and not logged; their getters keep answering 1 and 0
    // whatever the bar sets.
    void SetProportion(float) override {}
    void SetSkew(float) override {}
    TEditTextMode Mode = etmBasic;
    float Rotation = 0;
    QString Text;
};

// The shape values of arcs and ellipses.
template <class Intf, class M>
class TShapeDouble : public TBarModeBase, public Intf
{
public:
    using TBarModeBase::TBarModeBase;
    bool GetLockAxes() const override { return Locked; }
    void SetLockAxes(bool V) override
    {
        Locked = V;
        Note(QStringLiteral("SetLockAxes %1").arg(V));
    }
    double GetAxisB() const override { return B; }
    // The comma operator orders the two steps: the assignment is complete before Note runs.
    // SetAxisB(2.5) stores 2.5 and logs "SetAxisB 2.5000".
    void SetAxisB(double V) override { B = V, Note(QStringLiteral("SetAxisB ") + Num(V)); }
    double GetAxisA() const override { return A; }
    void SetAxisA(double V) override { A = V, Note(QStringLiteral("SetAxisA ") + Num(V)); }
    double GetRotation() const override { return Rotation; }
    void SetRotation(double V) override { Rotation = V, Note(QStringLiteral("SetRotation ") + Num(V)); }
    double GetStartAngle() const override { return Start; }
    void SetStartAngle(double V) override { Start = V, Note(QStringLiteral("SetStartAngle ") + Num(V)); }
    double GetEndAngle() const override { return End; }
    void SetEndAngle(double V) override { End = V, Note(QStringLiteral("SetEndAngle ") + Num(V)); }
    int32_t GetDensity() const override { return Density; }
    void SetDensity(int32_t V) override { Density = V, Note(QStringLiteral("SetDensity %1").arg(V)); }
    double LineLength() override { return Length; }
    double Focus() const override { return FocusValue; }
    void SetMode(M V) override { Mode = V, Note(QStringLiteral("SetMode %1").arg(int(V))); }
    M GetMode() const override { return Mode; }

    bool Locked = false;
    double B = 2, A = 3, Rotation = 0, Start = 0, End = 0;
    int32_t Density = 72;
    // Length and focus are plain inputs from the test, not computed from the axes or angles.
    double Length = 0, FocusValue = 0;
    // The template serves two enum types and cannot name an enumerator of either, so the mode
    // starts from the value 0.
    M Mode = M(0);
};

using TArcDouble = TShapeDouble<IOMEditArc, TEditArcMode>;

class TEllipseDouble : public TShapeDouble<IOMEditEllipse, TEditEllipseMode>
{
public:
    using TShapeDouble::TShapeDouble;
    double AreaSize() override { return Area; }
    // Not derived from the axes: with A = 3 and B = 2 the area still reads 0 until a test sets it.
    double Area = 0;
};

class TDimensionDouble : public TBarModeBase, public IOMEditDimension
{
public:
    using TBarModeBase::TBarModeBase;
    float GetLeaderDistance() const override { return Leader; }
    bool GetSkew() const override { return Skew; }
    QString GetText() const override { return Text; }
    TDimensionPlacement GetTextPlacement() const override { return Placement; }
    void SetLeaderDistance(float V) override { Leader = V, Note(QStringLiteral("SetLeaderDistance ") + Num(V)); }
    // Skew is a flag for dimensions, not an angle, so the entry reads "SetSkew 1" or "SetSkew 0"
    // rather than a number with decimals.
    void SetSkew(bool V) override { Skew = V, Note(QStringLiteral("SetSkew %1").arg(V)); }
    void SetText(const QString& V) override { Text = V, Note(QStringLiteral("SetText ") + V); }
    void SetTextPlacement(TDimensionPlacement V) override
    {
        Placement = V;
        Note(QStringLiteral("SetTextPlacement %1").arg(int(V)));
    }
    // Fixed at true, so these tests never meet a dimension that has no solution.
    bool Solution() const override { return true; }
    void SwapPoints() override { Note(QStringLiteral("SwapPoints")); }
    float Leader = 0;
    bool Skew = false;
    QString Text;
    TDimensionPlacement Placement = dpCenterUp;
};

class TPictureDouble : public TBarModeBase, public IOMEditPicture
{
public:
    using TBarModeBase::TBarModeBase;
    void SetMode(TEditPictureMode V) override { Mode = V, Note(QStringLiteral("SetMode %1").arg(int(V))); }
    TEditPictureMode GetMode() const override { return Mode; }
    void SetRotation(float V) override { Rotation = V, Note(QStringLiteral("SetRotation ") + Num(V)); }
    float GetRotation() const override { return Rotation; }
    QString GetSrcFileName() const override { return File; }
    float GetWidth() const override { return Width; }
    // Height does not follow, although Lock starts true: after SetWidth(20) the picture is 20 by 5
    // until SetHeight is called.
    void SetWidth(float V) override { Width = V, Note(QStringLiteral("SetWidth ") + Num(V)); }
    float GetHeight() const override { return Height; }
    void SetHeight(float V) override { Height = V, Note(QStringLiteral("SetHeight ") + Num(V)); }
    float GetSkew() const override { return Skew; }
    void SetSkew(float V) override { Skew = V, Note(QStringLiteral("SetSkew ") + Num(V)); }
    bool GetLockAspect() const override { return Lock; }
    void SetLockAspect(bool V) override { Lock = V, Note(QStringLiteral("SetLockAspect %1").arg(V)); }
    // Only the name is kept; no file is opened, so a test can pass a path that does not exist.
    void LoadPicture(const QString& V) override { File = V, Note(QStringLiteral("LoadPicture ") + V); }
    TEditPictureMode Mode = epimBasic;
    float Rotation = 0, Width = 10, Height = 5, Skew = 0;
    bool Lock = true;
    QString File;
};

class TGroupDouble : public TBarModeBase, public IOMEditGroup
{
public:
    using TBarModeBase::TBarModeBase;
    // The spelling is the interface's own; override ties it to that name, and the log entry
    // repeats it.
    void Creatiton() override { Note(QStringLiteral("Creatiton")); }
    void Editation() override { Note(QStringLiteral("Editation")); }
    void Transformation() override { Note(QStringLiteral("Transformation")); }
    void Duplicate() override { Note(QStringLiteral("Duplicate")); }
    void Convert() override { Note(QStringLiteral("Convert")); }
    void Clip() override { Note(QStringLiteral("Clip")); }
    void Attributes() override { Note(QStringLiteral("Attributes")); }
    void DoGroup() override { Note(QStringLiteral("DoGroup")); }
    void Ungroup() override { Note(QStringLiteral("Ungroup")); }
    bool CanUngroup() override { return false; }
    void BringToFront() override { Note(QStringLiteral("BringToFront")); }
    void BringToUp() override { Note(QStringLiteral("BringToUp")); }
    void BringToDown() override { Note(QStringLiteral("BringToDown")); }
    void BringToBottom() override { Note(QStringLiteral("BringToBottom")); }
    // Work alone drives the order commands. With the initial 2, top is allowed and up is not; with
    // 1 both are allowed; with 0 neither is. Down and bottom stay refused.
    bool CanBringToTop() override { return Work > 0; }
    bool CanBringToUp() override { return Work == 1; }
    bool CanBringToDown() override { return false; }
    bool CanBringToBottom() override { return false; }
    int WorkCount() override { return Work; }
    int ObjectCount() override { return 3; }
    int Work = 2;
};

// A point whose definition is the test's.
class TDefPoint : public TObjPoint
{
public:
    IObjPointDefPtr D;
    // The drawing configuration is ignored, so D is returned whatever it holds, including null
    // when the test has not set it.
    IObjPointDefPtr Def(const TGrfDrawCfg&) override { return D; }

protected:
    // Keeps the type when an instance is made from this one; the new object starts with an empty
    // D, not this object's definition.
    IMapObjectPtr NewInstance() const override { return NewMapObject<TDefPoint>(); }
};

// A mode that only runs (a view or working mode of another kind); it
// refuses to end while the world says so.
class TPlainMode : public TOperatingMode
{
public:
    TPlainMode(TOperatingModeType Mode, TDBAction Action, const bool* Refuse)
        : TOperatingMode(Mode, Action), FRefuse(Refuse)
    {
    }
    // Reads the flag at the moment of asking, so changing the fixture's RefuseEnd also affects
    // modes that are already running.
    bool CanFinish() override { return !*FRefuse; }

private:
    const bool* FRefuse;
};

// Fixture for tests of the bar. Derived tests set a double's fields, call Idle so that the bar
// reads them, trigger a control and compare Log.
class GrfEditBarWorld : public CreateWorld
{
public:
    void SetUp() override
    {
        // The base world supplies Omd, Map and Gui, which the following lines use, so it has to be
        // set up first.
        CreateWorld::SetUp();
        Register<TPointDouble>(omEditPoint);
        Register<TLineDouble>(omEditLine);
        Register<TAreaDouble>(omEditArea);
        Register<TTextDouble>(omEditText);
        Register<TArcDouble>(omEditArc);
        Register<TEllipseDouble>(omEditEllipse);
        Register<TDimensionDouble>(omEditDimension);
        Register<TPictureDouble>(omEditPicture);
        Register<TGroupDouble>(omEditGroup);
        for (TOperatingModeType m : {omZoom, omIdent, omGrfTran, omGrfSelect})
            Omd->RegisterMode(m, QStringLiteral("TPlainMode%1").arg(int(m)),
                              [this](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                                  // Passes the address of RefuseEnd, not its value, so a test can
                                  // switch refusal on and off later.
                                  return TOperatingMode::Create<TPlainMode>(M, A, &RefuseEnd);
                              });
        // The window comes first because the registry takes a raw pointer to it. Map gets the
        // registry before the commands and the bar are registered and activated.
        Main = std::make_unique<TMapMainForm>();
        AppGui = std::make_shared<TMapGUI>(Main.get());
        AppGui->SetMapWindows(Gui->Windows);
        Map->SetGUI(AppGui);
        Commands = AppGui->RegisterActionModule<TMapKernelActions>();
        Bar = AppGui->RegisterToolBar<TtbGrfEdit>();
        AppGui->LoadConfiguration(TMapCfgStorage::Create());
        AppGui->Activate();
        Idle();
    }
    void TearDown() override
    {
        // The application state is reached through free functions and would carry over into the
        // next test if one ended in the middle of a process.
        if (IsAppState(asProcess))
            ResetAppState(asProcess);
        // A static hook; a handler left behind could refer to locals of a test that has finished.
        TInputEditDlg::OnShownForTest = nullptr;
        CreateWorld::TearDown();
        // The registry goes before the window whose raw pointer it was given.
        AppGui.reset();
        Main.reset();
    }
    template <class T>
    void Register(TOperatingModeType Mode)
    {
        Omd->RegisterMode(Mode, QStringLiteral("TBarDouble%1").arg(int(Mode)),
                          [this](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                              // The double receives the fixture's own Log, so entries of different
                              // modes end up in one list in call order.
                              return TOperatingMode::Create<T>(M, A, &Log);
                          });
    }
    void Idle()
    {
        // Called by hand so that the bar takes over changed values at a known point in the test.
        AppGui->RefreshControls();
        AppGui->UpdateControls();
    }
    // Starts the double of the mode with a working object of Kind.
    template <class T>
    std::shared_ptr<T> Start(TOperatingModeType Mode, uint8_t Kind, IGrfObjectPtr Obj = nullptr)
    {
        Omd->ModeActivate(Mode, dbaCreate);
        // Null if the mode did not start or runs as another type; callers should assert on the
        // result before using it.
        auto mode = std::dynamic_pointer_cast<T>(Omd->GetRunningMode(Mode));
        if (!mode)
            return nullptr;
        // Kind matters only for this default object; with an Obj passed in, its own identifier
        // stands.
        if (!Obj) {
            Obj = NewMapObject<TTestObj<1>>();
            Obj->SetIdt(TGrfIdt::Make(Kind, 1, 0, 5));
        }
        mode->Obj = Obj;
        Idle();
        // Cleared last, so that calls made during activation and the first update do not mix with
        // those the test provokes.
        Log.clear();
        return mode;
    }
    // Every pair of enabled, visible registered actions that hold one key.
    QStringList SharedKeys() const
    {
        QHash<QKeySequence, QString> holders;
        QStringList shared;
        auto* actions = dynamic_cast<TMapActions*>(AppGui->GetActions());
        // A non-empty answer makes a test that expects no shared keys fail instead of passing with
        // nothing checked.
        if (!actions)
            return {QStringLiteral("no registry")};
        for (QAction* a : actions->InRegistrationOrder()) {
            // Disabled and hidden actions may share a key; the conflict arises when two are
            // active, since Qt then reports the shortcut as ambiguous and triggers neither.
            if (!a || !a->isEnabled() || !a->isVisible())
                continue;
            for (const QKeySequence& k : a->shortcuts()) {
                if (k.isEmpty())
                    continue;
                // The first holder stays in the table, so three actions A, B and C on one key give
                // "A, B" and "A, C", but not "B, C".
                if (holders.contains(k))
                    shared << k.toString() + QStringLiteral(": ") + holders.value(k) + QStringLiteral(", ") +
                                  a->objectName();
                else
                    holders.insert(k, a->objectName());
            }
        }
        return shared;
    }

    QStringList Log;
    bool RefuseEnd = false;
    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> AppGui;
    TMapKernelActions* Commands = nullptr;
    TtbGrfEdit* Bar = nullptr;
};

} // namespace tbgrfeditworld
