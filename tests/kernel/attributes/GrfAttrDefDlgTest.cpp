// The attributes of many definitions, as the definitions manager runs them
// by class name, over point definitions of a graphic file of a real store
// and the real graphic-file cache: a line width set in the frame goes into
// copies of the cache's definitions; a run stopped after two of five writes
// and announces those two only; a number the table lacks is skipped with a
// warning; a refused write leaves the cache's instance as it was.
#include "LevelsWorld.h"

#include "kernel/attributes/GrfAttrDefDlg.h"
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/forms/cfg/Progress.h"
#include "support/ProgressLines.h"
#include "support/StoreFile.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <gtest/gtest.h>

namespace grfattrdefdlgtest {

using namespace levelsworld;

const QString Table = QStringLiteral("Znacky");

// The progress runs' lines; an interrupt by the user after InterruptAfter
// steps (0: never).
class TStopping : public karbo::test::TProgressLines
{
public:
    class TStepDialog : public TDialog
    {
    public:
        TStepDialog(QStringList& Lines, TStopping& Owner) : TDialog(Lines), FOwner(Owner) {}
        void ProgressIncrement(int Step) override
        {
            FOwner.Steps += Step;
            if (FOwner.InterruptAfter > 0 && FOwner.Steps >= FOwner.InterruptAfter)
                ProgressInterrupt();
        }

    private:
        TStopping& FOwner;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TStepDialog>(Lines, *this); }
    int Steps = 0;
    int InterruptAfter = 0;
};

class DefinitionAttributes : public LevelsWorld
{
public:
    void SetUp() override
    {
        LevelsWorld::SetUp();
        if (HasFatalFailure())
            return;
        TfrmGrfAttrDef::Register();
        // The definitions' parts are the program's graphic objects.
        RegisterGrfObjectClasses();
        IGrfFilePtr file = OpenFile(Table);
        ASSERT_TRUE(file);
        for (int32_t n = 1; n <= 5; ++n)
            ASSERT_TRUE(file->ObjectWrite(defsamples::Point(n, u("Značka ") + QString::number(n)), false));
        file->Close();
        Progress = std::make_shared<TStopping>();
        FProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
        const auto previous = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this, previous](QDialog& D) {
            auto* dialog = dynamic_cast<TfrmGrfAttrDef*>(&D);
            if (!dialog)
                return previous(D);
            dialog->show();
            return OnAttr ? OnAttr(*dialog) : 0;
        };
    }
    void TearDown() override
    {
        FProgressScope.reset();
        RegisterClassCreator(u("TfrmGrfAttrDef"), nullptr);
        LevelsWorld::TearDown();
    }
    IObjDefPtr Cached(int32_t Number)
    {
        return std::dynamic_pointer_cast<IObjDef>(
            Cache->CreateDefinition(ltGrf, Db, Table, QString(), 134, 0, Number, false));
    }
    IObjDefPtr Stored(int32_t Number)
    {
        IGrfFilePtr file = OpenFile(Table);
        return file ? std::dynamic_pointer_cast<IObjDef>(file->ObjectRead(TGrfIdt::Make(134, 0, 0, Number))) : nullptr;
    }
    static QVariant Width(const IObjDefPtr& Def)
    {
        const IGrfObjectPtr line = Def ? Def->GetObjects(0) : nullptr;
        return line ? line->GetAttributeByKind(akLineWidth) : QVariant();
    }
    bool Run(const QList<int32_t>& Numbers)
    {
        QVariantList list;
        for (int32_t n : Numbers)
            list << n;
        QVariantMap params{{u("DatabaseName"), Db}, {u("TableName"), Table}, {u("DefNumbers"), list},
                           {u("DefKind"), 134}, {u("Password"), QString()}};
        return RunClassCreator(u("TfrmGrfAttrDef"), params, u("test"));
    }
    // The frame's line width set and "Provést" pressed; Look sees the
    // dialog first.
    void SetWidthAndPerform(const std::function<void(TfrmGrfAttrDef&)>& Look = {})
    {
        OnAttr = [Look](TfrmGrfAttrDef& D) {
            if (Look)
                Look(D);
            PVirtualNode node = D.GrfAttributesFrame->FindAttrNode(2, akLineWidth);
            EXPECT_TRUE(node);
            if (node)
                D.GrfAttributesFrame->StoreEditedValue(node, u("3 m"));
            D.sbtPerformClick();
            return 1;
        };
    }

    std::shared_ptr<TStopping> Progress;
    std::function<int(TfrmGrfAttrDef&)> OnAttr;

private:
    std::unique_ptr<TProgressPresenterScope> FProgressScope;
};

TEST_F(DefinitionAttributes, AStoppedRunWritesAndAnnouncesOnlyWhatItWrote)
{
    QList<IObjDefPtr> before;
    for (int32_t n = 1; n <= 5; ++n)
        before << Cached(n);
    const QVariant width = Width(before[0]);
    Progress->InterruptAfter = 2;
    SetWidthAndPerform();
    EXPECT_TRUE(Run({1, 2, 3, 4, 5}));
    for (int32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const IObjDefPtr now = Cached(n);
        // The cache's own instances were never changed in place.
        EXPECT_EQ(Width(before[n - 1]), width);
        if (n <= 2) {
            EXPECT_NE(Width(Stored(n)), width);
            EXPECT_NE(now, before[n - 1]);
            EXPECT_EQ(Width(now), Width(Stored(n)));
        } else {
            EXPECT_EQ(Width(Stored(n)), width);
            EXPECT_EQ(now, before[n - 1]);
        }
    }
}

TEST_F(DefinitionAttributes, ANumberTheTableLacksIsSkippedWithAWarning)
{
    SetWidthAndPerform();
    EXPECT_TRUE(Run({1, 9}));
    EXPECT_FALSE(Stored(9));
    ASSERT_EQ(Progress->Lines.size(), 1) << Progress->Lines.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(Progress->Lines[0].contains(u("přeskočeno"))) << Progress->Lines[0].toStdString();
    EXPECT_TRUE(Stored(1));
}

TEST_F(DefinitionAttributes, ARefusedWriteLeavesTheCachesInstance)
{
    const IObjDefPtr before = Cached(1);
    const QVariant width = Width(before);
    karbo::test::StoreFileExec(Dir.path(), u("CREATE TRIGGER refuse_update BEFORE UPDATE ON \"Znacky\" BEGIN "
                                             "SELECT RAISE(ABORT, 'refused'); END;"
                                             "CREATE TRIGGER refuse_delete BEFORE DELETE ON \"Znacky\" BEGIN "
                                             "SELECT RAISE(ABORT, 'refused'); END"));
    SetWidthAndPerform();
    Run({1});
    EXPECT_EQ(Cached(1), before);
    EXPECT_EQ(Width(before), width);
    EXPECT_EQ(Width(Stored(1)), width);
    ASSERT_FALSE(Progress->Lines.isEmpty());
    EXPECT_TRUE(Progress->Lines.join(QStringLiteral("|")).contains(u("Objekt se nepodařilo zapsat!"))) << Progress->Lines.join(QStringLiteral("|")).toStdString();
}

} // namespace grfattrdefdlgtest

namespace grfattrdefdlgtest {

// The one-definition form, as the definition editor runs it by class name
// with its definition in memory.
struct TOneDefCase
{
    const char* Name;
    QList<int> Chosen;
    bool Multi;
    // Whether each of the two lines gets the new width.
    bool Changed[2];
};

void PrintTo(const TOneDefCase& C, std::ostream* Os) { *Os << C.Name; }

class OneDefinition : public DefinitionAttributes, public ::testing::WithParamInterface<TOneDefCase>
{
};

TEST_P(OneDefinition, EditsTheChosenObjectsInMemoryOnly)
{
    const TOneDefCase& c = GetParam();
    const IObjDefPtr def = Stored(1);
    ASSERT_TRUE(def);
    // Two lines and a box; the lines are compared.
    ASSERT_EQ(def->GetObjectCount(), 3);
    const QVariant width = def->GetObjects(0)->GetAttributeByKind(akLineWidth);
    bool multi = !c.Multi;
    SetWidthAndPerform([&multi](TfrmGrfAttrDef& D) { multi = D.GrfAttributesFrame->MultiEditing(); });
    QVariantList chosen;
    for (int i : c.Chosen)
        chosen << i;
    QVariantMap params{{u("DatabaseName"), Db}, {u("TableName"), Table}, {u("Password"), QString()},
                       {u("SelectedObjs"), chosen}, {u("ObjDef"), QVariant::fromValue(def)}};
    EXPECT_TRUE(RunClassCreator(u("TfrmGrfAttrDef"), params, u("test")));
    EXPECT_EQ(multi, c.Multi);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QVariant now = def->GetObjects(i)->GetAttributeByKind(akLineWidth);
        if (c.Changed[i])
            EXPECT_NE(now, width);
        else
            EXPECT_EQ(now, width);
    }
    // The table is the editor's business on its OK.
    const IObjDefPtr stored = Stored(1);
    ASSERT_TRUE(stored);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(stored->GetObjects(i)->GetAttributeByKind(akLineWidth), width);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneDefinition,
                         ::testing::Values(TOneDefCase{"OneChosenSingly", {1}, false, {false, true}},
                                           TOneDefCase{"NoneChosenAllTogether", {}, true, {true, true}},
                                           TOneDefCase{"BothChosenTogether", {0, 1}, true, {true, true}}),
                         [](const ::testing::TestParamInfo<TOneDefCase>& I) { return std::string(I.param.Name); });

TEST(OneDefinitionParams, WithoutADefinitionNothingOpens)
{
    TfrmGrfAttrDef::Register();
    int shown = 0;
    const auto previous = TAplikRes::ExecDialog;
    TAplikRes::ExecDialog = [&shown](QDialog&) {
        ++shown;
        return 1;
    };
    QVariantMap params{{u("DatabaseName"), u("x")}, {u("TableName"), Table}, {u("ObjDef"), QVariant::fromValue(IObjDefPtr())}};
    EXPECT_FALSE(RunClassCreator(u("TfrmGrfAttrDef"), params, u("test")));
    EXPECT_EQ(shown, 0);
    TAplikRes::ExecDialog = previous;
    RegisterClassCreator(u("TfrmGrfAttrDef"), nullptr);
}

} // namespace grfattrdefdlgtest
