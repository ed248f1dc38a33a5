#pragma once
// TOMEdit: the common base of the modes that create or edit one graphic
// object in a map window. It works on a private duplicate of the object (the
// caller's instance is handed back only through the finishing call), keeps
// the undo memory (each state an own duplicate of the object with the mode's
// parameters and the caption of the change that led to it), asks whether to
// save the changes when the mode ends, accepts the object through the
// application, paints the object being edited and the vertex markers, and
// keeps the size display setting shared by every edit mode.
//
// A concrete mode puts a new empty object of its kind into FObj in its
// DoOnCreate before calling this one's, answers IsActiveRect for whether its
// object has a placed geometry, and calls Memory after each completed
// change. Main thread only.
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <vector>

class IGrfAppInterface;
class IGrfObject;
class IMapObjects;
class TMapCfgStorage;
enum TBeepType : uint8_t;

// The section of the undo memory's parameter stores.
inline const QString EditMemorySection = QStringLiteral("params");
// The question asked before an edit mode with unsaved changes ends.
inline const QString EditSaveQuestion = QStringLiteral("Chcete uložit změny v objektu %1?");
// The warning when the user wants to save an object the mode cannot accept.
inline const QString EditIncompleteWarning = QStringLiteral("Objekt není úplný a nelze uložit");
// The colour of markers while the mode is not the active one.
constexpr uint32_t EditInactiveColor = 0x78808080;

// The caption of a graphic object kind by its number ("???" for unknown).
QString GrfKindCaption(uint8_t Kind);

// Registers the class creator ClassName: its call with the parameter "Mode"
// (the kind's number) registers ClassName with the dispatcher, made by
// Factory.
void RegisterEditModeClass(const QString& ClassName, const TOperatingModeClass& Factory);

class TOMEdit : public TOperatingMode, public IOMEdit
{
public:
    TOMEdit(TOperatingModeType ModeType, TDBAction Action);
    ~TOMEdit() override;

    // ---- IOMEdit -------------------------------------------------------------
    std::shared_ptr<IGrfObject> GetGrfObject() override { return FObj; }
    // Takes a duplicate of Value (labels off while editing), loads the
    // drawing configuration of its table and restarts the memory.
    void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) override;
    TGrfEditCallBack GetCallBack() const override { return FCallBack; }
    void SetCallBack(const TGrfEditCallBack& Value) override { FCallBack = Value; }
    bool GetAllowEditAttributes() const override { return FAllowEditAttributes; }
    void SetAllowEditAttributes(bool Value) override { FAllowEditAttributes = Value; }
    bool GetAllowEditParams() const override { return FAllowEditParams; }
    void SetAllowEditParams(bool Value) override { FAllowEditParams = Value; }
    bool GetAllowMoreElements() const override { return FAllowMoreElements; }
    void SetAllowMoreElements(bool Value) override { FAllowMoreElements = Value; }
    bool GetAllowAcceptObject() const override { return FAllowAcceptObject; }
    void SetAllowAcceptObject(bool Value) override { FAllowAcceptObject = Value; }
    bool GetAllowEmpty() const override { return FAllowEmpty; }
    void SetAllowEmpty(bool Value) override { FAllowEmpty = Value; }
    bool GetAllowSplit() const override { return FAllowSplit; }
    void SetAllowSplit(bool Value) override { FAllowSplit = Value; }
    TShowSize GetShowSize() const override { return FShowSize; }
    // Repaints the mode overlays and the tools when the value changes.
    void SetShowSize(TShowSize Value) override;
    TGrfDrawCfg GetDrawCfg() const { return FCfg; }
    void StartMemory() override;
    void Memory(const QString& Caption) override;
    void SelectAll() override {}

    // ---- the mode --------------------------------------------------------------
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    bool CanFinish() override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    TSnapTypes CanSnap() override;
    bool CanUndo() override;
    bool CanRedo() override;
    bool CanAccept() override;
    bool CanClear() override { return IsActiveRect(); }
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    void Accept() override;
    void Clear() override {}
    // The clipboard takes a duplicate of the working object.
    void CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    // CopySelect, then DeleteSelect.
    void CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    TLines SnapOutline() override;

    // Whether the object has been accepted.
    bool GetOk() const { return FOk; }
    int MemoryIndex() const { return FMemoryIndex; }
    int MemoryCount() const { return int(FMemory.size()); }

protected:
    void DoOnCreate() override;

    // The mode's own parameters kept with each memory state.
    virtual void SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section);
    virtual void LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section);

    // The marker of one vertex: a shadow in the background colour, then the
    // square in black when highlighted (grey otherwise, or while suspended).
    void PaintVertex(IMapCanvas& MC, const TMapCoordF& P, bool Highlight) const;
    // The graphic-attributes tool bar re-reads the working object.
    static void ReloadAttributes();

    // ---- what the concrete modes share ----------------------------------------------
    // A coordinate below 0.0001 from zero in both axes is unset.
    static bool Unset(const TMapCoordF& P);
    // The application of the graphic-file layer; null without the layer.
    static std::shared_ptr<IGrfAppInterface> App();
    static std::shared_ptr<IMapWindow> ActiveWindow();
    // The pointer tolerance of a window in map units: the dispatcher's
    // sensitivity in pixels times the size of one pixel.
    static double Tolerance(const std::shared_ptr<IMapWindow>& MapWin);
    static void Beep(TBeepType Type);
    // The user's angle format (degrees without a configuration).
    static TMapAngleFormat AngleFormat();
    // The main window's status line.
    static void StatusMessage(const QString& Text);
    // Whether the dispatcher trims drags to the angular and length steps
    // (on without a dispatcher).
    static bool TrimOn();
    // The shift flag of the dispatcher as the application's shift state.
    static TShiftState ShiftState(bool Shift);
    // The first object of the clipboard; null when there is none.
    static std::shared_ptr<IGrfObject> FirstOnClipBoard(const std::shared_ptr<IMapObjects>& ClipBoard);
    // Color while the mode is active, otherwise the translucent grey.
    uint32_t ActiveColor(uint32_t Color) const { return FActive ? Color : EditInactiveColor; }
    // Whether an edit mode is the dispatcher's active one: nothing is
    // accepted while a view mode runs on top.
    static bool EditModeOnTop();
    // An angle in the user's angle format, one decimal, with its unit.
    static QString AngleText(double Value);
    // StandIn takes the working object's place for one repaint of every map
    // window's mode layer (AllWindows) or of the active window's only; the
    // working object comes back also when painting throws.
    void PaintStandIn(const std::shared_ptr<IGrfObject>& StandIn, bool AllWindows);
    // Moves the memory index one step back (never below the first state),
    // so that the next Memory replaces the entry recorded last.
    void StepMemoryBack();

    bool FActive = false;
    std::shared_ptr<IGrfObject> FObj;
    TGrfEditCallBack FCallBack;
    bool FOk = false;
    TGrfDrawCfg FCfg;
    TShowSize FShowSize = ssNone;
    bool FOldLabelDraw = false;
    bool FAllowMoreElements = false;
    bool FAllowEditAttributes = false;
    bool FAllowEditParams = false;
    bool FAllowEmpty = false;
    bool FAllowAcceptObject = false;
    bool FAllowSplit = false;

private:
    struct TMemoryItem
    {
        std::shared_ptr<IGrfObject> Obj;
        QString Params;
        std::shared_ptr<TMapCfgStorage> Cfg;
        QString Caption;
    };
    TMemoryItem MemoryItem(const QString& Caption);
    // Takes the state of entry Index back into the mode.
    void Restore(int Index);
    void LoadDrawCfg();

    std::vector<TMemoryItem> FMemory;
    int FMemoryIndex = 0;
};

// Registers the mode class T by ClassName (see the overload above).
template <class T>
void RegisterEditModeClass(const QString& ClassName)
{
    RegisterEditModeClass(ClassName, [](TOperatingModeType Mode, TDBAction Action) -> TOperatingModePtr {
        return TOperatingMode::Create<T>(Mode, Action);
    });
}
