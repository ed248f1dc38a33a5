#pragma once
// The definition editor's selection mode (omGrfSelect while the editor is
// open): the kernel's selection mode over the objects of the edited
// definition instead of a graphic file's. The selection is the editor's
// list of object indices; a click takes the topmost object under the
// pointer, clicking again at the same place (within 3 pixels) takes the
// next one down and then the topmost again; a drag of 3 pixels or more
// toggles every object it touches; Shift keeps what was selected. The
// kernel's edit commands (copy, cut, paste, delete, select all, invert,
// undo, redo) work on the definition and its undo memory. Main thread only.
#include "kernel/modes/OmGrfSelect.h"

class TObjDefDlg;

class TOMMyGrfSelect : public TOMGrfSelect
{
public:
    using TOMGrfSelect::TOMGrfSelect;

    // How far apart, in pixels, two clicks are at different places, and
    // how long a drag selects by rectangle.
    static constexpr double ClickPixels = 3;

    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override;
    bool CanDeleteSelect() override;
    bool CanCutSelect() override;
    bool CanCopySelect() override;
    bool CanPasteSelect() override;
    bool CanSelectAll() override;
    bool CanUnselectAll() override;
    bool CanInvertSelect() override;
    void DeleteSelect() override;
    void CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void SelectAll() override;
    void UnselectAll() override;
    void InvertSelect() override;
    bool CanUndo() override;
    void Undo() override;
    bool CanRedo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    // Names the selected objects, or tells what a click does.
    void UpdateHint(TWinID WinID) override;

    const TMapCoordF& MemoryCoord() const { return FMemoryCoord; }
    int MemoryIndex() const { return FMemoryIndex; }

private:
    static TObjDefDlg* Dlg();
    // The editor's selection redrawn, the tools told.
    static void SelectionDone();

    TMapCoordF FMemoryCoord;
    int FMemoryIndex = 0;
};

// Registers the class "TOMMyGrfSelect", which the definition editor runs
// with "Mode" for its own selection mode.
void RegisterMyGrfSelectModeClass();
