// Picture editing in the program as it starts: the graphic-file layer's
// activation makes the picture mode known to the dispatcher by its class
// name, and its changes go through the undo memory of the edit commands.
#include "accidents/support/AccidentProgram.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapOperatingMode.h"

namespace editpicturestartuptest {

namespace {

class PictureStartup : public karbo::test::AccidentProgram
{
};

TEST_F(PictureStartup, ThePictureModeIsMadeByItsClassNameAndKeepsItsMemory)
{
    struct
    {
        bool Made = false;
        QString Undo, Redo;
        float SkewUndone = -1, SkewRedone = -1;
        bool Match = false;
    } seen;
    const bool up = Run([&](TMapMainForm&) {
        const IMapOMDPtr omd = Map->GetOMD();
        ASSERT_TRUE(omd);
        omd->ModeActivate(omEditPicture, dbaCreate);
        const IOperatingModePtr running = omd->RunningActiveMode();
        auto* picture = dynamic_cast<IOMEditPicture*>(running.get());
        seen.Made = picture != nullptr;
        if (!picture)
            return;
        picture->SetSkew(0.25f);
        seen.Undo = omd->UndoCaption();
        omd->Undo();
        seen.SkewUndone = picture->GetSkew();
        seen.Redo = omd->RedoCaption();
        omd->Redo();
        seen.SkewRedone = picture->GetSkew();
        picture->SetMode(epimMatch);
        seen.Match = picture->GetMode() == epimMatch;
        while (omd->CanUndo())
            omd->Undo();
        omd->ModeDeactivate(omEditPicture);
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ExitCode, 0);
    ASSERT_TRUE(seen.Made);
    const QString caption = QString::fromUtf8("zkosit na ") + FloatToStrGrouped(3, false, 25) + u'%';
    EXPECT_EQ(seen.Undo, caption);
    EXPECT_EQ(seen.Redo, caption);
    EXPECT_EQ(seen.SkewUndone, 0.f);
    EXPECT_EQ(seen.SkewRedone, 0.25f);
    EXPECT_TRUE(seen.Match);
}

} // namespace

} // namespace editpicturestartuptest
