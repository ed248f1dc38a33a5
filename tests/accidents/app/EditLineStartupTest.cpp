// Line editing in the program as it starts: the graphic-file layer's
// activation makes the line mode known to the dispatcher by its class name;
// a stored line of the active graphic file is edited in the active map
// window, its steps are undone and redone through the dispatcher with their
// captions, and the accepted line is stored.
#include "accidents/support/AccidentProgram.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/EditLineMode.h"
#include "kernel/objects/ObjLine.h"

namespace editlinestartuptest {

namespace {

class LineStartup : public karbo::test::AccidentProgram
{
};

QString cz(const char* Text)
{
    return QString::fromUtf8(Text);
}

TEST_F(LineStartup, ALineIsEditedUndoneRedoneAndStored)
{
    const TLines start = {TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2080}}};
    struct
    {
        bool Made = false;
        QString Undo, UndoAfter, RedoAfter;
        TLines Redone;
        bool Ended = false;
        TLines Stored;
        QStringList Messages;
    } seen;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        const uint16_t level = LevelHolding(2);
        ASSERT_NE(level, 0);
        const TGrfIdt idt = TGrfIdt::Make(2, level, 0, 1);
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(idt);
        line->SetElements(start);
        ASSERT_TRUE(file->ObjectInsert(line, false));
        const IMapOMDPtr omd = Map->GetOMD();
        const IMapWindowPtr win = Map->GetGUI()->GetMapWindows()->GetActiveWindow();
        ASSERT_TRUE(win);
        // A new installation shows the whole country: the window is brought
        // close to the object, as the user zooms in before dragging a point.
        if (const IMapProjectionPtr pr = win->GetProjection())
            pr->SetProjection(pr->ClientDpi(), TMapCoordF(1020, 2020), 100, 0);
        // Picked by the graphic selection, as the user picks it.
        const IOperatingModePtr running = EditPicked(idt);
        auto* mode = dynamic_cast<TOMEditLine*>(running.get());
        seen.Made = mode != nullptr;
        if (!mode)
            return;
        // The window's own scale decides the tolerance: presses lie on the
        // vertices and segments exactly.
        mode->PointingDeviceDown(win, TMapCoordF(1000, 2000), false);
        mode->PointingDeviceMove(win, TMapCoordF(1004, 1999), false);
        mode->PointingDeviceUp(win, TMapCoordF(1004, 1999), false);
        mode->SetMode(elmCut);
        mode->PointingDeviceDown(win, TMapCoordF(1000, 2060), false);
        mode->PointingDeviceUp(win, TMapCoordF(1000, 2060), false);
        seen.Undo = omd->UndoCaption();
        omd->Undo();
        seen.UndoAfter = omd->UndoCaption();
        seen.RedoAfter = omd->RedoCaption();
        omd->Redo();
        seen.Redone = std::dynamic_pointer_cast<IObjLine>(mode->GetGrfObject())->GetElements();
        // The cut made two elements: the mode is told they may stay.
        mode->SetAllowMoreElements(true);
        Messages.clear();
        omd->Accept();
        seen.Messages = Messages;
        seen.Ended = omd->RunningActiveMode() != running;
        if (const auto stored = std::dynamic_pointer_cast<IObjLine>(file->ObjectRead(idt)))
            seen.Stored = stored->GetElements();
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ExitCode, 0);
    ASSERT_TRUE(seen.Made) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.Undo, cz("rozříznout prvek č. 1 v úsečce 2-3"));
    EXPECT_EQ(seen.UndoAfter, cz("v prvku č. 1 posunout bod č. 1"));
    EXPECT_EQ(seen.RedoAfter, seen.Undo);
    const TLines expected = {TDynCoordFArray{{1004, 1999}, {1000, 2040}, {1000, 2060}},
                             TDynCoordFArray{{1000, 2060}, {1000, 2080}}};
    EXPECT_EQ(seen.Redone, expected);
    EXPECT_TRUE(seen.Ended);
    EXPECT_TRUE(seen.Messages.isEmpty()) << seen.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.Stored, expected);
}

} // namespace

} // namespace editlinestartuptest
