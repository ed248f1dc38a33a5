// The group edit mode's pop-up menu: the group actions of the creation and
// editing tool bar that the GUI registry holds and that are enabled, with the
// separator between the sub-mode actions and the drawing-order actions.
#include "EditGroupWorld.h"

#include "kernel/base/services/MapGUI.h"

#include <QAction>
#include <QHash>
#include <QMenu>

#include <ostream>

namespace editgrouppopuptest {

using namespace editgroupworld;

namespace {

// Keys the actions by object name. Inserting a second action under the same name replaces the
// first, and looking up an unknown name yields a null pointer, which is how an unregistered action
// shows itself to the mode.
class TActions : public IMapActions
{
public:
    QHash<QString, QAction*> ByName;
    void RegisterAction(QAction* Action) override { ByName.insert(Action->objectName(), Action); }
    QAction* Find(const QString& Name) override { return ByName.value(Name); }
};

// Hands out the address of its own member, so the returned pointer is good only while this GUI
// object lives.
class TActionGui : public TKindGui
{
public:
    TActions Actions;
    IMapActions* GetActions() override { return &Actions; }
};

struct TPopupCase
{
    const char* Name;
    QStringList Registered;
    // Takes effect only for names that are also in Registered, since the test walks that list and
    // merely looks names up here.
    QStringList Disabled;
    // The menu's entries; "-" is the separator.
    QStringList Entries;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const TPopupCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

const QString Creation = QStringLiteral("A_GrfEditGroupCreation");
const QString Editation = QStringLiteral("A_GrfEditGroupEditation");
const QString Duplicate = QStringLiteral("A_GrfEditGroupDuplicate");
const QString Transformation = QStringLiteral("A_GrfEditGroupTransformation");
const QString Top = QStringLiteral("A_GrfEditGroupBringToTop");
const QString Up = QStringLiteral("A_GrfEditGroupBringToUp");
const QString Down = QStringLiteral("A_GrfEditGroupBringToDown");
const QString Bottom = QStringLiteral("A_GrfEditGroupBringToBottom");

} // namespace

class GroupPopup : public GroupMode, public testing::WithParamInterface<TPopupCase>
{
public:
    void SetUp() override
    {
        // The base fixture comes first, because the lines below read its Gui, Kinded and Map.
        GroupMode::SetUp();
        ActionGui = std::make_shared<TActionGui>();
        ActionGui->Windows = Gui->Windows;
        ActionGui->Kind = Kinded->Kind;
        Map->SetGUI(ActionGui);
    }
    void TearDown() override
    {
        // The map gets its former GUI back before the actions are deleted, so it no longer reaches
        // a registry full of dangling pointers.
        Map->SetGUI(Kinded);
        qDeleteAll(Owned);
        GroupMode::TearDown();
    }
    // The object name has to be set before RegisterAction, which reads it as the key. The action
    // has no parent, so Owned is what gets it deleted in TearDown.
    void Register(const QString& Name, bool Enabled)
    {
        auto* action = new QAction(Name);
        action->setObjectName(Name);
        action->setEnabled(Enabled);
        Owned << action;
        ActionGui->Actions.RegisterAction(action);
    }
    static QStringList Entries(const QMenu& Menu)
    {
        QStringList names;
        for (const QAction* a : Menu.actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return names;
    }

    std::shared_ptr<TActionGui> ActionGui;
    QList<QAction*> Owned;
};

TEST_P(GroupPopup, ListsTheExistingEnabledActions)
{
    const TPopupCase& c = GetParam();
    for (const QString& name : c.Registered)
        Register(name, !c.Disabled.contains(name));
    // An action of another bar is never offered.
    Register(QStringLiteral("A_GrfDelete"), true);
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->CanPopup());
    mode->Popup(Win(), O);
    ASSERT_TRUE(mode->PopupMenu());
    EXPECT_EQ(Entries(*mode->PopupMenu()), c.Entries);
    // A second pop-up starts afresh instead of adding to the first one.
    mode->Popup(Win(), O);
    // The eight actions and the separator of AllEnabled make nine entries; a menu that was not
    // emptied first would list eighteen here.
    EXPECT_EQ(Entries(*mode->PopupMenu()), c.Entries);
    // Closes the menu while its actions still exist; TearDown deletes them.
    mode->PopupMenu()->hide();
}

// The last case pins down that the separator does not depend on its neighbours: with nothing
// registered the menu still has that one entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupPopup,
    testing::Values(
        TPopupCase{"AllEnabled",
                   {Creation, Editation, Duplicate, Transformation, Top, Up, Down, Bottom},
                   {},
                   {Creation, Editation, Duplicate, Transformation, QStringLiteral("-"), Top, Up, Down, Bottom}},
        TPopupCase{"DisabledLeftOut",
                   {Creation, Editation, Duplicate, Transformation, Top, Up, Down, Bottom},
                   {Editation, Up, Bottom},
                   {Creation, Duplicate, Transformation, QStringLiteral("-"), Top, Down}},
        TPopupCase{"MissingLeftOut", {Transformation, Down}, {}, {Transformation, QStringLiteral("-"), Down}},
        TPopupCase{"OnlyTheSeparator", {}, {}, {QStringLiteral("-")}}),
    [](const testing::TestParamInfo<TPopupCase>& I) { return std::string(I.param.Name); });

} // namespace editgrouppopuptest
