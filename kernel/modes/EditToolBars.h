#pragma once
// What the tool bars of the edit modes and of the transformation share: the
// modes ended before a transformation starts, the drawing of edited objects
// they cycle and show, and spin edits whose value counts once confirmed.
// Main thread only.
#include "kernel/base/OperatingModes.h"
#include "kernel/forms/ToolBarCommits.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class IOperatingMode;
class QAction;
class QMetaObject;
class QObject;
class TMapGUI;

// Whether the dispatcher's active mode is of that kind.
bool ModeOnTop(TOperatingModeType Mode);
// The running mode of that kind (on top or not); null without one.
std::shared_ptr<IOperatingMode> RunningModeOf(TOperatingModeType Mode);
// Item's tool tip and status tip.
void SetItemHint(QAction* Item, const QString& Hint);
// Registers, under ClassName, the creator of a mode's tool bar of Class:
// the bar is registered with the application's GUI registry once however
// often the layer activates (Register makes it); false without that
// registry.
void RegisterModeToolBarClass(const QString& ClassName, const QMetaObject& Class,
                              const std::function<void(TMapGUI&)>& Register);

// The items of a mode's tool bar that stand for the kernel's commands that
// clear, accept and cancel the running mode: a click runs the command, the
// item shows its image and is enabled with it while the bar's mode is on
// top.
class TModeCommandItems
{
public:
    enum TItem { Clear, Accept, Cancel };
    // Each item's click runs its command (a null item is left out).
    void Connect(QObject* Bar, QAction* ClearItem, QAction* AcceptItem, QAction* CancelItem);
    // Finds the commands ("A_ClearMode", "A_AcceptMode", "A_CancelMode");
    // each item takes its command's image.
    void Bind();
    // Each item enabled while Active and its command is.
    void Enable(bool Active);
    QAction* Command(TItem Item) const { return FBound[Item]; }

private:
    std::array<QAction*, 3> FItems{};
    std::array<QPointer<QAction>, 3> FBound;
};

// The modes that cannot go on below a transformation or a duplication.
TOperatingModeTypes TranBreakableModes();

// The graphic-file layer's drawing of edited objects set to the next one,
// then the mode overlays of every map window repainted; nothing without
// the layer.
void NextDrawEditedObject();
// Item shows the drawing of edited objects as it is set: its image and hint.
void ShowDrawEditedObject(QAction* Item);
