// The group edit mode's selected members in the object-attributes dialog
// with the real attribute frame: one member edited alone, several together,
// "Provést" one undo step, "Návrat" and a failed write leaving every member
// as it was.
#include "EditGroupWorld.h"

#include "kernel/base/Messages.h"
#include "kernel/base/Variants.h"
#include "kernel/controls/Resources.h"
#include "kernel/modes/ObjAttributesDlg.h"

#include <QCoreApplication>
#include <QPushButton>

#include <ostream>

namespace editgroupattributestest {

using namespace editgroupworld;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A line whose attribute writes fail while Fail is set.
class TFailingLine : public TObjLine
{
public:
    // Static, so the flag acts on every instance of the class, whichever object the mode writes
    // to. It also outlives a test, which is why TearDown clears it.
    static inline bool Fail = false;
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override
    {
        // Throws before the base class is reached, so the failing line itself keeps its old value.
        if (Fail)
            throw EMsg(u("Atribut nelze zapsat"));
        TObjLine::SetAttributeByKind(Kind, Value);
    }

protected:
    // Returns the failing type instead of TObjLine, so an instance made through here keeps the
    // throwing setter.
    IMapObjectPtr NewInstance() const override { return NewMapObject<TFailingLine>(); }
};

// What the dialog showed and how the test answered it.
struct TShown
{
    // Stays false unless the attributes dialog itself came up. The tests check it first, because
    // the other fields mean nothing without it.
    bool Opened = false;
    QString Title;
    TDroKinds Kinds;
    bool Multi = false;
    int Objects = 0;
};

struct TAttrCase
{
    const char* Name;
    std::vector<int> Selected;
    bool Multi;
};

void PrintTo(const TAttrCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

QString Width(const IGrfObjectPtr& Obj)
{
    return VarToStr(Obj->GetAttributeByKind(akLineWidth));
}

} // namespace

class GroupAttributes : public GroupMode
{
public:
    void TearDown() override
    {
        // The handler holds a reference to a TShown local to the test, which is gone by now, so it
        // must not stay installed.
        TAplikRes::ExecDialog = nullptr;
        TFailingLine::Fail = false;
        GroupMode::TearDown();
    }
    // Answers the dialog: the line width changed to Value and "Provést"
    // clicked, or "Návrat" when Perform is off; a second answer after a
    // failed "Provést" is "Návrat".
    void Answer(TShown& Shown, const QString& Value, bool Perform = true)
    {
        // The handler runs only later, inside Attributes(), when Answer has returned. Value and
        // Perform are therefore copied, while Shown is a reference that the caller must keep alive
        // until then.
        TAplikRes::ExecDialog = [&Shown, Value, Perform](QDialog& D) {
            auto* dlg = dynamic_cast<TObjAttributesDlg*>(&D);
            // Any other dialog is rejected and leaves Shown untouched, so the test then fails on
            // Opened.
            if (!dlg)
                return int(QDialog::Rejected);
            // This handler answers in place of a modal run, so it shows the dialog itself. The
            // isVisible check below also depends on it.
            dlg->show();
            QCoreApplication::processEvents();
            TGrfAttributesFrame& f = *dlg->GrfAttributesFrame;
            // What the dialog shows is read before any button is clicked, since a click may close
            // it.
            Shown.Opened = true;
            Shown.Title = dlg->windowTitle();
            Shown.Kinds = f.EditKinds();
            Shown.Multi = f.MultiEditing();
            Shown.Objects = int(dlg->Objects().size());
            f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), Value);
            if (Perform)
                dlg->sbtPerform->click();
            // Covers both ways to "Návrat": with Perform off nothing has closed the dialog yet,
            // and after a failed "Provést" it is still open.
            if (dlg->isVisible())
                dlg->sbtCancel->click();
            return dlg->result();
        };
    }
    QStringList Widths(const std::shared_ptr<TOmEditGroup>& Mode) const
    {
        QStringList widths;
        for (const IGrfObjectPtr& m : Mode->GroupObject()->GetObjects())
            widths << Width(m);
        return widths;
    }
};

class GroupAttributesSet : public GroupAttributes, public testing::WithParamInterface<TAttrCase>
{
};

TEST_P(GroupAttributesSet, PerformWritesTheSelectedMembersInOneStep)
{
    const TAttrCase& c = GetParam();
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    const QStringList before = Widths(mode);
    // The positions are passed unsorted in SeveralTogether, {4, 0, 2}, and the selection must come
    // back in that same order after the write.
    mode->SetSelection(c.Selected);
    TShown shown;
    Answer(shown, u("4 px"));
    mode->Attributes();
    ASSERT_TRUE(shown.Opened);
    EXPECT_EQ(shown.Title, u("Nastavení grafických atributů"));
    EXPECT_EQ(shown.Kinds, TDroKinds{2});
    EXPECT_EQ(shown.Multi, c.Multi);
    EXPECT_EQ(shown.Objects, int(c.Selected.size()));
    const QStringList after = Widths(mode);
    // For {4, 0, 2} the members at 0, 2 and 4 must read "4 px", while those at 1 and 3 keep the
    // width they had before.
    for (int i = 0; i < 5; ++i) {
        const bool selected = std::find(c.Selected.begin(), c.Selected.end(), i) != c.Selected.end();
        EXPECT_EQ(after[i], selected ? u("4 px") : before[i]) << "member at " << i;
    }
    EXPECT_EQ(Order(mode->GroupObject()), u("1 2 3 4 5"));
    EXPECT_EQ(mode->Selection(), c.Selected);
    EXPECT_EQ(mode->UndoCaption(), u("nastavení atributů"));
    // A single undo must restore all widths, which would fail if each member had recorded a step
    // of its own.
    mode->Undo();
    EXPECT_EQ(Widths(mode), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupAttributesSet,
                         testing::Values(TAttrCase{"OneAlone", {3}, false},
                                         TAttrCase{"SeveralTogether", {4, 0, 2}, true}),
                         [](const testing::TestParamInfo<TAttrCase>& I) { return std::string(I.param.Name); });

TEST_F(GroupAttributes, CancelChangesNothing)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    const QStringList before = Widths(mode);
    mode->SetSelection({1, 2});
    TShown shown;
    // The new width is still entered in the frame before "Návrat", so the test shows that an
    // edited value alone reaches no member.
    Answer(shown, u("4 px"), false);
    mode->Attributes();
    ASSERT_TRUE(shown.Opened);
    EXPECT_EQ(Widths(mode), before);
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(GroupAttributes, AFailedWriteLeavesEveryMemberAsItWas)
{
    auto failing = NewMapObject<TFailingLine>();
    failing->SetIdt(TGrfIdt::Make(2, 1, 0, 6));
    failing->SetLayerType(ltGrf);
    failing->SetElements({TDynCoordFArray{{1030, 2000}, {1030, 2040}}});
    auto group = FiveLines();
    // Appended to the five lines, the failing one lands at position 5, the last index selected
    // below.
    group->ObjectAdd(failing);
    auto mode = StartGroup(group);
    ASSERT_TRUE(mode);
    const QStringList before = Widths(mode);
    // The failing member comes after two that would be written first.
    mode->SetSelection({0, 1, 5});
    // Switched on only once the group and the mode are set up, so that the exception can come from
    // nothing but the dialog's write.
    TFailingLine::Fail = true;
    TScriptedMessages messages;
    TShown shown;
    Answer(shown, u("4 px"));
    mode->Attributes();
    ASSERT_TRUE(shown.Opened);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.first().contains(u("Atribut nelze zapsat"))) << messages.Texts.first().toStdString();
    // Members 0 and 1 would show "4 px" here if the writes made before the exception were not
    // taken back.
    EXPECT_EQ(Widths(mode), before);
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(GroupAttributes, NothingSelectedOpensNoDialog)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    TShown shown;
    // The answer is prepared although no dialog should come, so that Opened would turn true if one
    // did.
    Answer(shown, u("4 px"));
    mode->Attributes();
    EXPECT_FALSE(shown.Opened);
    EXPECT_FALSE(mode->CanUndo());
}

} // namespace editgroupattributestest
