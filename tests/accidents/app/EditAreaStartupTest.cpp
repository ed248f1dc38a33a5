// Area editing in the program as it starts: the graphic-file layer's
// activation makes the area mode known to the dispatcher by its class name;
// a stored area of the active graphic file is edited in the active map
// window, its steps are undone and redone through the dispatcher with their
// captions, and the accepted area is stored.
#include "accidents/support/AccidentProgram.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/objects/ObjArea.h"

namespace editareastartuptest {

namespace {

class AreaStartup : public karbo::test::AccidentProgram
{
};

QString cz(const char* Text)
{
    return QString::fromUtf8(Text);
}

TEST_F(AreaStartup, AnAreaIsEditedUndoneRedoneAndStored)
{
    const TLines start = {TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1040, 2040}, {1040, 2000}}};
    struct
    {
        bool Made = false;
        QString Undo, UndoAfter, RedoAfter;
        TLines Undone, Redone;
        bool Ended = false;
        TLines Stored;
        QStringList Messages;
    } seen;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        const uint16_t level = LevelHolding(3);
        ASSERT_NE(level, 0);
        const TGrfIdt idt = TGrfIdt::Make(3, level, 0, 1);
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(idt);
        area->SetElements(start);
        ASSERT_TRUE(file->ObjectInsert(area, false));
        const IMapOMDPtr omd = Map->GetOMD();
        const IMapWindowPtr win = Map->GetGUI()->GetMapWindows()->GetActiveWindow();
        ASSERT_TRUE(win);
        // A new installation shows the whole country: the window is brought
        // close to the object, as the user zooms in before dragging a point.
        if (const IMapProjectionPtr pr = win->GetProjection())
            pr->SetProjection(pr->ClientDpi(), TMapCoordF(1020, 2020), 100, 0);
        // Picked by the graphic selection, as the user picks it.
        const IOperatingModePtr running = EditPicked(idt);
        auto* mode = dynamic_cast<TOMEditArea*>(running.get());
        seen.Made = mode != nullptr;
        if (!mode)
            return;
        const auto rings = [mode] { return std::dynamic_pointer_cast<IObjArea>(mode->GetGrfObject())->GetElements(); };
        // A corner dragged: presses lie on the vertex exactly.
        mode->PointingDeviceDown(win, TMapCoordF(1000, 2000), false);
        mode->PointingDeviceMove(win, TMapCoordF(1004, 1999), false);
        mode->PointingDeviceUp(win, TMapCoordF(1004, 1999), false);
        seen.Undo = omd->UndoCaption();
        omd->Undo();
        seen.Undone = rings();
        seen.UndoAfter = omd->UndoCaption();
        seen.RedoAfter = omd->RedoCaption();
        omd->Redo();
        seen.Redone = rings();
        Messages.clear();
        omd->Accept();
        seen.Messages = Messages;
        seen.Ended = omd->RunningActiveMode() != running;
        if (const auto stored = std::dynamic_pointer_cast<IObjArea>(file->ObjectRead(idt)))
            seen.Stored = stored->GetElements();
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ExitCode, 0);
    ASSERT_TRUE(seen.Made) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.Undo, cz("v prvku č. 1 posunout bod č. 1"));
    EXPECT_EQ(seen.Undone, start);
    EXPECT_TRUE(seen.UndoAfter.isEmpty()) << seen.UndoAfter.toStdString();
    EXPECT_EQ(seen.RedoAfter, seen.Undo);
    const TLines expected = {TDynCoordFArray{{1004, 1999}, {1000, 2040}, {1040, 2040}, {1040, 2000}}};
    EXPECT_EQ(seen.Redone, expected);
    EXPECT_TRUE(seen.Ended);
    EXPECT_TRUE(seen.Messages.isEmpty()) << seen.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.Stored, expected);
}

} // namespace

} // namespace editareastartuptest
