// Point editing in the program as it starts: the graphic-file layer's
// activation makes the point mode known to the dispatcher by its class name,
// its changes go through the undo memory of the edit commands, and leaving
// with changes asks whether to save them.
#include "accidents/support/AccidentProgram.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapOperatingMode.h"

namespace editpointstartuptest {

namespace {

class PointStartup : public karbo::test::AccidentProgram
{
};

QString cz(const char* Text)
{
    return QString::fromUtf8(Text);
}

TEST_F(PointStartup, ThePointModeKeepsItsMemoryAndAsksBeforeLeaving)
{
    struct
    {
        bool Made = false;
        QString Undo, UndoAfter, RedoAfter;
        float XZoomRedone = 0;
        bool EndedWithChanges = false;
        QStringList Asked;
        bool EndedUndone = false;
        QStringList AskedUndone;
        bool Running = true;
        bool AgainRunning = true;
    } seen;
    const bool up = Run([&](TMapMainForm&) {
        const IMapOMDPtr omd = Map->GetOMD();
        ASSERT_TRUE(omd);
        omd->ModeActivate(omEditPoint, dbaCreate);
        const IOperatingModePtr running = omd->RunningActiveMode();
        auto* point = dynamic_cast<IOMEditPoint*>(running.get());
        seen.Made = point != nullptr;
        if (!point)
            return;
        point->SetSkew(0.25f);
        point->SetLockAspect(false);
        point->SetXZoom(2);
        seen.Undo = omd->UndoCaption();
        omd->Undo();
        seen.UndoAfter = omd->UndoCaption();
        seen.RedoAfter = omd->RedoCaption();
        omd->Redo();
        seen.XZoomRedone = point->GetXZoom();
        // With every change undone nothing is asked.
        while (omd->CanUndo())
            omd->Undo();
        Messages.clear();
        seen.EndedUndone = omd->ModeDeactivate(omEditPoint);
        seen.AskedUndone = Messages;
        seen.Running = omd->RunningActiveMode() == running;
        // A new run with one change asks; the program's presenter confirms
        // the three-way question without choosing Yes, which is No: the mode
        // ends and the change is dropped.
        omd->ModeActivate(omEditPoint, dbaCreate);
        const IOperatingModePtr again = omd->RunningActiveMode();
        auto* next = dynamic_cast<IOMEditPoint*>(again.get());
        if (!next)
            return;
        next->SetSkew(0.5f);
        Messages.clear();
        seen.EndedWithChanges = omd->ModeDeactivate(omEditPoint);
        seen.Asked = Messages;
        seen.AgainRunning = omd->RunningActiveMode() == again;
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ExitCode, 0);
    ASSERT_TRUE(seen.Made);
    EXPECT_EQ(seen.Undo, cz("zvětšit do výšky o ") + FloatToStrGrouped(1, false, 200) + u'%');
    EXPECT_EQ(seen.UndoAfter, cz("zkosení o ") + FloatToStrGrouped(1, false, 25) + u'%');
    EXPECT_EQ(seen.RedoAfter, seen.Undo);
    EXPECT_FLOAT_EQ(seen.XZoomRedone, 2.f);
    EXPECT_TRUE(seen.EndedUndone);
    EXPECT_TRUE(seen.AskedUndone.isEmpty()) << seen.AskedUndone.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(seen.Running);
    EXPECT_TRUE(seen.EndedWithChanges);
    ASSERT_EQ(seen.Asked.size(), 1) << seen.Asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.Asked[0].startsWith(cz("Chcete uložit změny v objektu "))) << seen.Asked[0].toStdString();
    EXPECT_TRUE(seen.Asked[0].endsWith(u'?'));
    EXPECT_FALSE(seen.AgainRunning);
}

} // namespace

} // namespace editpointstartuptest
