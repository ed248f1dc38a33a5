// The list of the areas of influence, their identification frame and their
// commands, offscreen over the real tables: the buttons by mode and right,
// the questions before editing and deleting, the rows reread after a rename
// and a delete, the frame's fields and commands, and the commands' rights
// and states.
#include "SecEditWorld.h"
#include "../admin/LayerTestTools.h"

#include "kernel/base/MapMenuIntf.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/sectors/SecBrw.h"

#include <QAction>
#include <QLabel>

namespace secguitest {

using namespace sectest;
using layeradmintest::Focus;
using layeradmintest::RowNumber;
using layeradmintest::WhileModal;

// Adds two readers of the open list to the editing fixture. The tests below share one pattern: the
// function given to WhileModal is handed over first and runs while the dialog opened by the next
// call is up, so what it sees is carried out in locals and checked after that call returns.
class SecGui : public SecEditTest
{
protected:
    // Walks the browser's root children in their order, so the result is what the list holds at
    // that moment, not what the table holds. A delete that did not refresh the list would still
    // show its number here.
    QList<int> Rows(TSecBrw& f)
    {
        QList<int> numbers;
        for (const auto& node : f.IdaBrowser->RootNode()->Children)
            numbers << RowNumber(f, node.get());
        return numbers;
    }
    // The name is taken from the row's own loaded record through the data source, which is how a
    // rename without a reread would be noticed. A number that has no row gives an empty string.
    QString RowName(TSecBrw& f, int Number)
    {
        for (const auto& node : f.IdaBrowser->RootNode()->Children)
            if (RowNumber(f, node.get()) == Number)
                return f.IdaBrowser->DataSource()
                    ->GetTrueValue(f.IdaBrowser->Row(node.get())->Record.data(), "Name")
                    .toString();
        return QString();
    }
};

// ---- the list ----------------------------------------------------------------------------

TEST_F(SecGui, InTheSelectionModeTheButtonsAreHiddenEvenWhenEditingIsAllowed)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    bool hidden = false;
    QString caption;
    WhileModal<TSecBrw>([&](TSecBrw& f) {
        // Editing is allowed by hand, so the hidden buttons can only come from the selection mode
        // and not from a missing permission.
        f.FEdit = true;
        Focus(f, 2);
        f.UpdateControls();
        hidden = !f.EditBtn->isVisible() && !f.RenameBtn->isVisible() && !f.DeleteBtn->isVisible();
        caption = f.windowTitle();
        // Accepting with row 2 in focus is what makes Select return true and hand that number
        // back.
        f.OkBtn->click();
    });
    // Starts at 0, a number no sector has, so the 2 expected below must come from the chosen row.
    int32_t number = 0;
    EXPECT_TRUE(Sec()->Select(number));
    EXPECT_EQ(number, 2);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(caption, QStringLiteral("Oblasti vlivu"));
}

// Opens the list twice over the same data and user. Opened with false, the buttons are visible but
// disabled; opened by the layer they are visible and enabled. Visibility thus follows the mode,
// and the enabled state follows the permission to edit.
TEST_F(SecGui, TheButtonsNeedTheEditingRightAndARow)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    QList<bool> states;
    WhileModal<TSecBrw>([&](TSecBrw& f) {
        Focus(f, 1);
        f.UpdateControls();
        states << f.EditBtn->isVisible() << f.EditBtn->isEnabled() << f.DeleteBtn->isEnabled();
        f.reject();
    });
    // The argument forbids editing whatever the user's rights are, hence visible but disabled:
    // true, false, false.
    TSecBrw::Execute(false);
    EXPECT_EQ(states, (QList<bool>{true, false, false}));
    states.clear();
    WhileModal<TSecBrw>([&](TSecBrw& f) {
        Focus(f, 1);
        f.UpdateControls();
        states << f.EditBtn->isVisible() << f.EditBtn->isEnabled() << f.RenameBtn->isEnabled();
        f.reject();
    });
    // The layer's list allows editing with the right.
    Sec()->Brw();
    EXPECT_EQ(states, (QList<bool>{true, true, true}));
}

TEST_F(SecGui, AnsweringNoToTheEditQuestionKeepsTheListOpen)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    bool open = false;
    WhileModal<TSecBrw>([&](TSecBrw& f) {
        Focus(f, 3);
        // Set before the click, because the question is asked and answered inside EditBtnClick. It
        // goes back to yes before the form is closed.
        Answer = false;
        f.EditBtnClick();
        open = f.isVisible();
        Answer = true;
        f.reject();
    });
    TSecBrw::Execute(true);
    // One entry, so the question was put exactly once, with the number and the name of the focused
    // row.
    EXPECT_EQ(Shown, QStringList{"Editovat oblast č. 3 - Jih?"});
    EXPECT_TRUE(open);
    // A refused question must leave no editing mode behind.
    EXPECT_FALSE(Mode());
}

TEST_F(SecGui, AnsweringYesStartsTheEditAndClosesTheList)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    bool closed = false;
    // The function does not reject the form: starting the edit has to close it, which the flag
    // taken right after the click confirms.
    WhileModal<TSecBrw>([&](TSecBrw& f) {
        Focus(f, 3);
        f.EditBtnClick();
        closed = !f.isVisible();
    });
    TSecBrw::Execute(true);
    EXPECT_TRUE(closed);
    ASSERT_TRUE(Mode());
    EXPECT_EQ(Mode()->GetGrfObject()->GetNumber(), 3);
    // The started edit holds the lock of the object it works on, here number 3, the focused row.
    EXPECT_TRUE(LockedByUs(3));
}

TEST_F(SecGui, RenameAndDeleteRereadTheRows)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    QString renamed;
    QList<int> left;
    WhileModal<TSecBrw>([&](TSecBrw& f) {
        Focus(f, 2);
        // The answer is laid ready before the click, since the rename opens its dialog and waits
        // for the text within the call.
        AnswerDialogs({{QStringLiteral("Centrum")}});
        f.RenameBtnClick();
        renamed = RowName(f, 2);
        // The rename has reread the rows, so the focus is set anew before deleting; row 2 was the
        // focused one until now.
        Focus(f, 1);
        f.DeleteBtnClick();
        left = Rows(f);
        f.reject();
    });
    TSecBrw::Execute(true);
    EXPECT_EQ(renamed, QStringLiteral("Centrum"));
    // A single question for two commands: the rename asks for its text but puts no yes-or-no
    // question, so the delete's is the sole entry.
    EXPECT_EQ(Shown, QStringList{"Vymazat oblast č. 1 - Sever?"});
    EXPECT_EQ(left, (QList<int>{2, 3}));
    // The same outcome read from the table, so that a change made in the rows alone would not
    // pass.
    EXPECT_EQ(CodeListText(), (QStringList{"2=Centrum", "3=Jih"}));
}

// No table is written before the login, so the code list cannot be opened. No WhileModal is set up
// either, as neither call may get as far as showing a list. Both ways in, Execute and Select,
// report the error by themselves, which makes two messages.
TEST_F(SecGui, AnUnopenableCodeListShowsTheOpenErrorAndNoList)
{
    LogIn();
    ASSERT_TRUE(Sec());
    TSecBrw::Execute(true);
    TCodeFileRec rec;
    // A false result tells the caller that nothing was chosen and that the record was not filled
    // for use.
    EXPECT_FALSE(TSecBrw::Select(rec));
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Sector"))) << Shown[0].toStdString();
}

// ---- the identification frame -------------------------------------------------------------

// The dispatcher as far as the frame asks it.
class TFrameOmd : public IMapOMD
{
public:
    // Answers the frame's question whether identification is the first mode; for other modes
    // GetIsFirst says no whatever this holds.
    bool IdentFirst = true;
    // When set, ModesDeactivate answers that the running modes did not give way.
    bool Refuse = false;
    QList<TOperatingModeTypes> Deactivated;
    QList<TOperatingModeType> Activated;
    void RefreshCfg() override {}
    bool GetIsFirst(TOperatingModeType Mode) override { return Mode == omIdent && IdentFirst; }
    bool ModesDeactivate(const TOperatingModeTypes& Modes) override
    {
        // Recorded before the answer is given, so a refused request can be examined as well.
        Deactivated << Modes;
        return !Refuse;
    }
    // Notes the request and starts nothing. The caller therefore finds no mode running afterwards,
    // which the lock check of the edit test depends on.
    void ModeActivate(TOperatingModeType Mode, TDBAction) override { Activated << Mode; }
};

// One row of the table of cases. Commands is the expected visibility of both menu items, which
// need the right and identification as the first mode together; if either is missing, they are
// hidden.
struct FrameCase
{
    const char* Name;
    bool Right;
    bool IdentFirst;
    bool Commands;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is reported by its name
// instead of its raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SecFrame : public SecGui, public testing::WithParamInterface<FrameCase>
{
};

TEST_P(SecFrame, ShowsTheSectorAndItsCommandsByRightAndMode)
{
    const FrameCase& c = GetParam();
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // Taken away after the login and before Update, which is where the frame settles what it
    // shows.
    if (!c.Right)
        Rights().Granted.clear();
    const auto omd = std::make_shared<TFrameOmd>();
    omd->IdentFirst = c.IdentFirst;
    // The dispatcher has to be in place before Update, since the visibility of the commands rests
    // on its answer.
    Map->SetOMD(omd);
    TSecIdentFrame frame;
    // The frame gets its heading label from outside. With the frame as its Qt parent, the label is
    // freed together with it.
    frame.HeadPnl = new QLabel(&frame);
    frame.Update(std::dynamic_pointer_cast<IMapObject>(Sec()->GetObject(2)));
    EXPECT_EQ(frame.HeadPnl->text(), QStringLiteral("Oblast vlivu"));
    EXPECT_EQ(frame.edtName->text(), QStringLiteral("Střed"));
    EXPECT_EQ(frame.edtNumber->Value().toInt(), 2);
    // Sector 2 measures 2 000 × 2 000 m, that is 4 000 000 m².
    EXPECT_EQ(frame.edtSize->Value().toDouble(), 4000000.0);
    EXPECT_EQ(frame.lblUnits1->text(), QStringLiteral("[m  ]"));
    EXPECT_EQ(frame.edtNumber->toolTip(), QStringLiteral("Číslo obalsti"));
    EXPECT_EQ(frame.mniEdit->isVisible(), c.Commands);
    EXPECT_EQ(frame.mniRename->isVisible(), c.Commands);
    // The fixture's own dispatcher goes back, so the teardown does not meet the local one.
    Map->SetOMD(Omd);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecFrame,
                         testing::Values(FrameCase{"RightAndIdentification", true, true, true},
                                         FrameCase{"NoRight", false, true, false},
                                         FrameCase{"AnotherModeFirst", true, false, false}),
                         [](const testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.Name); });

TEST_F(SecGui, TheFramesEditAsksTheModesToGiveWayFirst)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    const auto omd = std::make_shared<TFrameOmd>();
    // The first click is refused, the second is let through; the difference between the two shows
    // that the activation waits for the answer.
    omd->Refuse = true;
    Map->SetOMD(omd);
    TSecIdentFrame frame;
    frame.Update(std::dynamic_pointer_cast<IMapObject>(Sec()->GetObject(2)));
    frame.mniEditClick();
    // The size is asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(omd->Deactivated.size(), 1);
    const TOperatingModeTypes& set = omd->Deactivated[0];
    for (TOperatingModeType m : {omGrfSelect, omZoom, omMoveView, omRotateView, omScaleView, omSkewView,
                                 omMeasureDistance, omIdent, omEquidistantLine, omFollowContour, omGeodetic,
                                 omGrfTran, omGrfAlign, omVideo, omStreetView})
        EXPECT_TRUE(set.Contains(m)) << int(m);
    // The mode about to be started is not among those asked to end.
    EXPECT_FALSE(set.Contains(omEditArea));
    // Refused: the edit does not start.
    EXPECT_TRUE(omd->Activated.isEmpty());
    omd->Refuse = false;
    frame.mniEditClick();
    EXPECT_EQ(omd->Activated, QList<TOperatingModeType>{omEditArea});
    Map->SetOMD(Omd);
    // The dispatcher started no mode: the lock went back.
    EXPECT_FALSE(LockedByUs(2));
}

TEST_F(SecGui, TheFramesRenameReadsTheNewNameBack)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    TSecIdentFrame frame;
    frame.Update(std::dynamic_pointer_cast<IMapObject>(Sec()->GetObject(2)));
    AnswerDialogs({{QStringLiteral("Centrum")}});
    frame.mniRenameClick();
    EXPECT_EQ(frame.edtName->text(), QStringLiteral("Centrum"));
    // The object held by the frame carries the new name too, not just the edit field, so whatever
    // reads the object next does not get "Střed".
    EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(frame.Obj)->GetAppData(QStringLiteral("Name")),
              QStringLiteral("Centrum"));
}

// ---- the commands -----------------------------------------------------------------------

TEST_F(SecGui, TheCommandsFollowTheirRightsAndLongProcesses)
{
    // The module is built without a login or a layer: its texts, rights and states are checked on
    // their own.
    TLayerSecActions module;
    EXPECT_EQ(module.A_RegBrw->text(), QStringLiteral("Seznam oblastí..."));
    EXPECT_EQ(module.A_RegBrw->toolTip(), QStringLiteral("Seznam oblastí vlivu"));
    EXPECT_EQ(module.A_RegAdd->text(), QStringLiteral("Nová oblast"));
    EXPECT_EQ(module.A_RegAdd->toolTip(), QStringLiteral("Přidat novou oblast vlivu"));
    // Serves here purely as a recorder. The module calls RegisterRight on it directly, so the
    // layer manager is not involved.
    const auto reg = std::make_shared<TSecRights>();
    module.RegisterRights(reg);
    QStringList lines;
    for (const auto& r : reg->Registered)
        if (r.Name.value(0) == QStringLiteral("Tools")) {
            // Commands default to administrators, while the rights per sector, tested with the
            // layer, default to ordinary users.
            EXPECT_EQ(r.Group, sgAdministrators);
            lines << r.Name.join(u'\\') + u'=' + r.Description.join(u'\\');
        }
    EXPECT_EQ(lines, (QStringList{"Tools\\Are\\Brw=Nástroje\\Oblasti vlivu\\Seznam",
                                  "Tools\\Are\\Edit=Nástroje\\Oblasti vlivu\\Editace"}));
    const auto rights = std::make_shared<TSecRights>();
    // Browsing alone: the list command appears and the one adding a sector stays hidden, so the
    // two rights are looked at separately.
    rights->Grant(secrights::Browse);
    module.RefreshRights(rights);
    EXPECT_TRUE(module.A_RegBrw->isVisible());
    EXPECT_FALSE(module.A_RegAdd->isVisible());
    module.UpdateActions();
    EXPECT_TRUE(module.A_RegBrw->isEnabled());
    EXPECT_FALSE(module.A_RegAdd->isEnabled());
    // Both rights are held from here on, so a disabled command below can be due to the running
    // process alone.
    rights->Grant(secrights::Edit);
    module.RefreshRights(rights);
    SetAppState(asProcess);
    module.UpdateActions();
    // Reset before the checks, so the state does not outlast the test. The commands keep what the
    // last UpdateActions gave them, which is why they still read as disabled.
    ResetAppState(asProcess);
    EXPECT_FALSE(module.A_RegBrw->isEnabled());
    EXPECT_FALSE(module.A_RegAdd->isEnabled());
    // The states are recomputed on this call; ending the process did not change them by itself.
    module.UpdateActions();
    EXPECT_TRUE(module.A_RegAdd->isEnabled());
    // The submenu's place among the tools menu's items.
    EXPECT_EQ(LayerMenuPositions[ltSec], 7);
}

} // namespace secguitest
