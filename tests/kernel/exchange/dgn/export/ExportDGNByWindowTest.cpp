// The window-ordered design-file export over the real graphic-file layer
// and its configuration: the levels shown in the active map window, and a
// run that ends the way it ended, an interruption included.
#include "kernel/layers/grf/LayerGrfDrawFixture.h"

#include "DgnExportDoubles.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/display/MapProjection.h"
#include "kernel/exchange/dgn/DgnTestFiles.h"
#include "kernel/exchange/dgn/export/ExportDGNController.h"
#include "kernel/forms/cfg/Progress.h"
#include "support/ProgressLines.h"
#include "support/ScriptedMessages.h"

#include <QMap>

namespace dgnexportbywindowtest {

using namespace grftest;
using namespace dgnexportdoubles;

namespace {

// Names both the graphic file the fixture makes and the source the controllers open, so the two
// must stay the same.
const QString Table = QStringLiteral("DGNW");

// Fixture of one attached graphic file with five lines and a controller set to export it in the
// order of the window. A test that hides a level does so in the file's configuration before it
// loads the levels.
class ExportDGNByWindow : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        QList<IGrfObjectPtr> objects;
        // Inside the rectangle the window-ordered run reads.
        for (int i = 1; i <= 5; ++i) {
            auto o = NewMapObject<TObjLine>();
            // Numbers 1 to 3 fall on level 1, numbers 4 and 5 on level 2, so with level 2 hidden
            // there is still a level to offer.
            o->SetIdt(TGrfIdt::Make(2, uint16_t(i <= 3 ? 1 : 2), 0, i));
            o->ElementAdd(TDynCoordFArray{TMapCoordF(743000 + i, 1043000), TMapCoordF(743000 + i, 1043010)});
            objects << o;
        }
        MakeFile(Table, objects);
        AttachAll({Table});
        Map->SetGUI(Gui);
        Lines = std::make_shared<karbo::test::TProgressLines>();
        FProgress = std::make_unique<TProgressPresenterScope>(Lines);
    }
    void TearDown() override
    {
        // The progress scope ends and the map lets go of Gui before the base class takes down the
        // world they were set up in.
        FProgress.reset();
        Map->SetGUI(nullptr);
        LayerGrfDraw::TearDown();
    }
    // T lets a test put in a derived controller, such as TStoppedController, under the same
    // settings. The levels are left unloaded, since a test may still change which of them are
    // shown.
    template <class T = TExportDGNController>
    std::shared_ptr<T> Controller()
    {
        auto c = std::make_shared<T>(Db, Table, QString());
        c->SetDestFileName(Out.file(QStringLiteral("win.dgn")));
        c->SetMakeDbLink(false);
        c->SetDrawByWindow(true);
        return c;
    }
    // Counts the elements of kind 4 in win.dgn. Each source object is a single two-point line that
    // comes out as one such element, so the count stands for the objects written.
    int Written()
    {
        int n = 0;
        for (const QByteArray& e : dgntestfiles::Elements(dgntestfiles::ReadAll(Out.file(QStringLiteral("win.dgn"))))) {
            const tElementHdr h = DecodeElementHdr(e.constData());
            n += h.Kind == 4 ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<TGui> Gui = std::make_shared<TGui>();
    std::shared_ptr<karbo::test::TProgressLines> Lines;
    karbo::test::TempDir Out;

private:
    std::unique_ptr<TProgressPresenterScope> FProgress;
};

TEST_F(ExportDGNByWindow, OnlyTheLevelsShownInTheActiveWindowAreOffered)
{
    // Hidden before the load, because the links are made from what is shown at that moment; the
    // two lines of level 2 then give no link.
    FileCfg(Table)->SetLevelCfg(2, 0, lcDraw, false);
    auto c = Controller();
    ASSERT_TRUE(c->LoadGrfLevels());
    const TLevelLinks links = c->GetLevelLinks();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].GrfLevel.Number, 1);
    EXPECT_EQ(links[0].GrfLevel.Name, QStringLiteral("Osy"));
}

TEST_F(ExportDGNByWindow, NoLevelShownWarnsAndRefuses)
{
    FileCfg(Table)->SetLevelCfg(1, 0, lcDraw, false);
    FileCfg(Table)->SetLevelCfg(2, 0, lcDraw, false);
    // Has to stand before the load, which is the call that gives the warning.
    TScriptedMessages messages;
    EXPECT_FALSE(Controller()->LoadGrfLevels());
    EXPECT_TRUE(messages.Texts.contains(TExportDGNController::MsgNoObjects));
}

TEST_F(ExportDGNByWindow, RunInTheWindowsOrderCompletesAndSaysSo)
{
    auto c = Controller();
    ASSERT_TRUE(c->LoadGrfLevels());
    TScriptedMessages messages;
    EXPECT_TRUE(c->PerformProcessing()) << messages.Texts.join(u'|').toStdString();
    EXPECT_TRUE(messages.Texts.contains(TExportController::MsgDone)) << messages.Texts.join(u'|').toStdString();
    // Three lines of level 1 and two of level 2, with both levels shown.
    EXPECT_EQ(Written(), 5);
}

TEST_F(ExportDGNByWindow, InterruptedRunInTheWindowsOrderSaysItWasInterrupted)
{
    auto c = Controller<TStoppedController>();
    // Stops the run after two of the five lines; those two must still be found in the file at the
    // end.
    c->Limit = 2;
    ASSERT_TRUE(c->LoadGrfLevels());
    TScriptedMessages messages;
    EXPECT_FALSE(c->PerformProcessing());
    EXPECT_TRUE(messages.Texts.contains(TExportController::MsgInterrupted)) << messages.Texts.join(u'|').toStdString();
    EXPECT_FALSE(messages.Texts.contains(TExportController::MsgDone));
    EXPECT_EQ(Written(), 2);
}

} // namespace

} // namespace dgnexportbywindowtest
