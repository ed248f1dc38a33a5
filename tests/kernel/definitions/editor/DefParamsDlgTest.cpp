// The parameters dialog of a point definition, offscreen, over a sample
// definition of two lines and a box: parameters kept without links, a
// colour binding that greys the attributes of other types until it is
// undone, names refused when repeated (without regard to case), when they
// hold a blank, "=" or ";", and a cancelled dialog that leaves the
// definition as it was.
#include "kernel/definitions/DefsSamples.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/editor/DefParamsDlg.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace defparamsdlgtest {

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Stands in for the user: instead of running modally, the dialog is shown and handed to OnDialog,
// whose return value takes the place of the modal result, 1 for OK and 0 for cancel. A test
// therefore sets OnDialog before it calls Execute.
class DefParams : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Def = defsamples::Point(5, u("Kříž"));
        // Returning true answers questions with yes, so a deletion goes ahead; the text is kept
        // for the test to compare.
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Messages << Msg;
                return true;
            });
        // Both hooks are static and outlive the fixture, while the new ones capture this or a
        // test's name, so the old values are kept for TearDown.
        FOldExec = TAplikRes::ExecDialog;
        FOldShown = TInputEditDlg::OnShownForTest;
        TAplikRes::ExecDialog = [this](QDialog& D) {
            auto* dialog = dynamic_cast<TDefParamsDlg*>(&D);
            // Other dialogs go to the previous hook or, when there was none, run their own modal
            // loop.
            if (!dialog)
                return FOldExec ? FOldExec(D) : D.exec();
            dialog->show();
            return OnDialog ? OnDialog(*dialog) : 0;
        };
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FOldExec;
        TInputEditDlg::OnShownForTest = FOldShown;
        FPresenter.reset();
    }
    // Must be called before the click that asks for a name, since it only installs the answer.
    // Name is captured by value because the lambda runs after this method has returned. The answer
    // stays in force for later prompts until it is replaced.
    void AnswerName(const QString& Name)
    {
        TInputEditDlg::OnShownForTest = [Name](TInputEditDlg& d) {
            if (auto* e = qobject_cast<QLineEdit*>(d.RowControl(0)))
                e->setText(Name);
            QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        };
    }
    static QStringList Params(TDefParamsDlg& D)
    {
        QStringList out;
        for (PVirtualNode n = D.ParamTree->GetFirstNoInit(); n; n = D.ParamTree->GetNextNoInit(n))
            out << D.Param(n)->Name;
        return out;
    }
    // The attribute nodes as "object.caption" with "[x]" checked and "(-)" disabled.
    static PVirtualNode FirstAttribute(TDefParamsDlg& D, TGrfAttrType Type, bool Wanted)
    {
        // Comparing the type test with Wanted turns it round: with false the first attribute of
        // any other type is found. Nodes without data and nodes that are not attributes are passed
        // over.
        for (PVirtualNode n = D.AttribTree->GetFirstNoInit(); n; n = D.AttribTree->GetNextNoInit(n))
            if (const auto* a = D.Attrib(n); a && a->NodeKind == TDefParamsDlg::nkAttribute &&
                                             (GrfAttrDef(a->AttrKind).AttrType == Type) == Wanted)
                return n;
        return nullptr;
    }
    // Reads the definition and not the dialog's tree, so it shows what was really written back.
    QStringList StoredNames() const
    {
        QStringList out;
        for (int i = 0; i < Def->DefParamCount(); ++i)
            out << Def->GetParameterName(i);
        return out;
    }

    std::shared_ptr<tObjPointDef> Def;
    std::function<int(TDefParamsDlg&)> OnDialog;
    QStringList Messages;

private:
    std::unique_ptr<TMessagePresenterScope> FPresenter;
    std::function<int(QDialog&)> FOldExec;
    std::function<void(TInputEditDlg&)> FOldShown;
};

TEST_F(DefParams, AParameterWithoutLinksIsKept)
{
    OnDialog = [this](TDefParamsDlg& D) {
        AnswerName(u("barva"));
        D.InsertBtnClick();
        EXPECT_EQ(Params(D), QStringList{u("barva")});
        EXPECT_TRUE(D.EditBtn->isEnabled());
        D.OkBtnClick();
        return 1;
    };
    EXPECT_TRUE(TDefParamsDlg::Execute(Def));
    EXPECT_EQ(StoredNames(), QStringList{u("barva")});
    // The name is stored although its list of targets is empty.
    EXPECT_TRUE(Def->GetParameter(u("barva")).isEmpty());
}

TEST_F(DefParams, AColourBindingGreysOtherTypesUntilUnbound)
{
    OnDialog = [this](TDefParamsDlg& D) {
        AnswerName(u("barva"));
        D.InsertBtnClick();
        PVirtualNode colour = FirstAttribute(D, atColor, true);
        PVirtualNode other = FirstAttribute(D, atColor, false);
        EXPECT_TRUE(colour && other);
        // An ASSERT macro returns without a value and cannot stand in a lambda that returns int,
        // hence the check and the explicit return.
        if (!colour || !other)
            return 0;
        EXPECT_FALSE(other->Disabled);
        // The check box tells the dialog as a click does.
        D.AttribTree->SetCheckState(colour, csCheckedNormal);
        // Relies on the inserted parameter having the focus; the check box binds to the focused
        // one.
        EXPECT_EQ(D.Param(D.ParamTree->FocusedNode())->ParamType, atColor);
        EXPECT_TRUE(other->Disabled);
        EXPECT_FALSE(colour->Disabled);
        // Removing the only link takes the type back to atNone, which frees the other types again.
        D.AttribTree->SetCheckState(colour, csUncheckedNormal);
        EXPECT_EQ(D.Param(D.ParamTree->FocusedNode())->ParamType, atNone);
        EXPECT_FALSE(other->Disabled);
        D.AttribTree->SetCheckState(colour, csCheckedNormal);
        D.OkBtnClick();
        return 1;
    };
    EXPECT_TRUE(TDefParamsDlg::Execute(Def));
    EXPECT_EQ(Def->GetParameterType(u("barva")), atColor);
    EXPECT_EQ(Def->GetParameter(u("barva")).size(), 1);
}

// An empty Warning marks a name that must be accepted.
struct TNameCase
{
    const char* Name;
    QString Typed;
    QString Warning;
};

void PrintTo(const TNameCase& C, std::ostream* Os) { *Os << C.Name; }

// Has to stay above NameCases, which copies it during static initialisation in order of
// definition.
const QString BadName = u("Jméno parametru musí být platný název bez znaků \"=\" a \";\"!");
const TNameCase NameCases[] = {
    {"SameButCase", u("BARVA"), u("Jméno parametru se nesmí opakovat!")},
    {"Blank", u("moje barva"), BadName},
    {"Equals", u("a=b"), BadName},
    {"Semicolon", u("a;b"), BadName},
    {"NoXmlName", u("1barva"), BadName},
    {"Accepted", u("výplň"), QString()},
};

// DefParams already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DefParamNames : public DefParams, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(DefParamNames, AreRefusedWithTheirWarning)
{
    // This is the name that "BARVA" repeats, and the one that must remain alone after a refusal.
    Def->SetParameter(u("barva"), {TPointParamTarget{0, akLineColor}});
    OnDialog = [this](TDefParamsDlg& D) {
        AnswerName(GetParam().Typed);
        D.InsertBtnClick();
        if (GetParam().Warning.isEmpty())
            EXPECT_EQ(Params(D), (QStringList{u("barva"), GetParam().Typed}));
        else
            EXPECT_EQ(Params(D), QStringList{u("barva")});
        return 0;
    };
    TDefParamsDlg::Execute(Def);
    if (GetParam().Warning.isEmpty())
        EXPECT_TRUE(Messages.isEmpty());
    else
        EXPECT_EQ(Messages, QStringList{GetParam().Warning});
}

INSTANTIATE_TEST_SUITE_P(Cases, DefParamNames, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<TNameCase>& I) { return std::string(I.param.Name); });

TEST_F(DefParams, CancelLeavesTheParameters)
{
    Def->SetParameter(u("barva"), {TPointParamTarget{0, akLineColor}});
    Def->SetParameter(u("obrys"), {TPointParamTarget{1, akLineColor}});
    OnDialog = [this](TDefParamsDlg& D) {
        EXPECT_EQ(Params(D), (QStringList{u("barva"), u("obrys")}));
        // Deleting works on the focused parameter, so the first one is focused beforehand.
        D.ParamTree->SetFocusedNode(D.ParamTree->GetFirstNoInit());
        D.DeleteBtnClick();
        EXPECT_EQ(Params(D), QStringList{u("obrys")});
        return 0;
    };
    EXPECT_FALSE(TDefParamsDlg::Execute(Def));
    // The deletion reached only the dialog's own list; the definition still holds both names in
    // their order.
    EXPECT_EQ(StoredNames(), (QStringList{u("barva"), u("obrys")}));
    EXPECT_EQ(Messages, QStringList{u("Odebrat parametr barva?")});
}

} // namespace defparamsdlgtest
