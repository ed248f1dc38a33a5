/*
 * Shows the registered rights as a tree of sections and rights and keeps, in each node, which of
 * the loaded users and groups hold it. Activate loads the identifier lists and builds the tree;
 * Update loads the lists and right sets again and refreshes the existing nodes. Validities are
 * stored by position, parallel to the node's own copy of the identifier lists, so a node must get
 * its lists before anything is added to it. In the editing modes a change of a check box goes
 * through Checked into the validities, while SaveToObject reads the boxes themselves.
 */
#include "kernel/users/gui/RightsFrame.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersFile.h"

#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Fits a validity list to a new number of identifiers by cutting or padding at the end. Entries
// belong to positions, not identifiers: with users {3, 5} and {rvFull, rvNone}, a new list {5}
// leaves {rvFull}, which now speaks for user 5. Whoever changes the identifiers has to set the
// validities again.
void Resize(TRightValidities& V, qsizetype Size)
{
    while (V.size() > Size)
        V.removeLast();
    while (V.size() < Size)
        V.append(rvNone);
}

// The i-th identifier of Ids whose validity is rvFull; 0 when there is none.
uint32_t NthFull(const QList<uint32_t>& Ids, const TRightValidities& V, int I)
{
    for (qsizetype k = 0; k < Ids.size() && k < V.size(); ++k)
        if (V.at(k) == rvFull && I-- == 0)
            return Ids.at(k);
    return 0;
}

// Entries with rvPart are not counted, which matches NthFull: the indexes from 0 to this count
// less one are those that find an identifier.
int CountFull(const TRightValidities& V) { return int(V.count(rvFull)); }

// Writes at the first position of Id. An identifier missing from the list changes nothing, so
// callers can pass identifiers without checking them first.
void Set(const QList<uint32_t>& Ids, TRightValidities& V, uint32_t Id, TRightValidity Value)
{
    if (const qsizetype k = Ids.indexOf(Id); k >= 0 && k < V.size())
        V[k] = Value;
}

bool Full(const QList<uint32_t>& Ids, const TRightValidities& V, uint32_t Id)
{
    const qsizetype k = Ids.indexOf(Id);
    return k >= 0 && k < V.size() && V.at(k) == rvFull;
}

// Answers both "at least one" and "all" with one loop that stops at the first deciding identifier.
// With AtLeastOne false and {1, 2} of which only 1 exists, 1 decides nothing, 2 gives false ==
// false and the result is false. With AtLeastOne true the same list returns true at 1.
bool AllOrAny(const QList<uint32_t>& Check, bool AtLeastOne, const std::function<bool(uint32_t)>& Exists)
{
    // An empty list is never satisfied, not even in the "all" case, where the loop alone would
    // give true.
    if (Check.isEmpty())
        return false;
    for (uint32_t id : Check)
        if (Exists(id) == AtLeastOne)
            return AtLeastOne;
    return !AtLeastOne;
}

// A section's validity at each position from its children's.
void Aggregate(TRightValidities& Section, const QList<const TRightValidities*>& Children)
{
    // A section without children keeps the validities it has.
    if (Children.isEmpty())
        return;
    // The first child sets both the values and the length; the others are then compared with it
    // position by position.
    Section = *Children.first();
    for (qsizetype c = 1; c < Children.size(); ++c)
        for (qsizetype i = 0; i < Section.size() && i < Children.at(c)->size(); ++i) {
            // Equal values stay as they are and a difference becomes rvPart, which no later child
            // can take back. Children with rvFull, rvNone, rvFull at one position give rvFull,
            // then rvPart, and the last one leaves rvPart.
            const TRightValidity child = Children.at(c)->at(i);
            if ((child == rvNone && Section.at(i) == rvFull) || child == rvPart ||
                (child == rvFull && Section.at(i) == rvNone))
                Section[i] = rvPart;
        }
}

const QString cFrameClass = QStringLiteral("TRightsFrame");

} // namespace

// --- TRightsNodeData -----------------------------------------------------------

void TRightsNodeData::SetCurrentUsers(const QList<uint32_t>& Value)
{
    FCurrentUsers = Value;
    Resize(UsersValidities, Value.size());
}

void TRightsNodeData::SetCurrentGroups(const QList<uint32_t>& Value)
{
    FCurrentGroups = Value;
    Resize(GroupsValidities, Value.size());
}

uint32_t TRightsNodeData::Users(int I) const { return NthFull(FCurrentUsers, UsersValidities, I); }
uint32_t TRightsNodeData::Groups(int I) const { return NthFull(FCurrentGroups, GroupsValidities, I); }
int TRightsNodeData::UserCount() const { return CountFull(UsersValidities); }
int TRightsNodeData::GroupCount() const { return CountFull(GroupsValidities); }
void TRightsNodeData::UserAdd(uint32_t UserID) { Set(FCurrentUsers, UsersValidities, UserID, rvFull); }
void TRightsNodeData::UserDelete(uint32_t UserID) { Set(FCurrentUsers, UsersValidities, UserID, rvNone); }
// Only rvFull counts as existing, so on a section a user who holds just some of the rights below
// is reported as not existing.
bool TRightsNodeData::UserExists(uint32_t UserID) const { return Full(FCurrentUsers, UsersValidities, UserID); }
void TRightsNodeData::GroupAdd(uint32_t GroupID) { Set(FCurrentGroups, GroupsValidities, GroupID, rvFull); }
void TRightsNodeData::GroupDelete(uint32_t GroupID) { Set(FCurrentGroups, GroupsValidities, GroupID, rvNone); }
bool TRightsNodeData::GroupExists(uint32_t GroupID) const { return Full(FCurrentGroups, GroupsValidities, GroupID); }

void TRightsNodeData::UsersAdd(const QList<uint32_t>& IDs)
{
    for (uint32_t id : IDs)
        UserAdd(id);
}

void TRightsNodeData::UsersDelete(const QList<uint32_t>& IDs)
{
    for (uint32_t id : IDs)
        UserDelete(id);
}

bool TRightsNodeData::UsersExists(const QList<uint32_t>& IDs, bool AtLeastOne) const
{
    return AllOrAny(IDs, AtLeastOne, [this](uint32_t Id) { return UserExists(Id); });
}

void TRightsNodeData::UsersClear() { UsersValidities.fill(rvNone); }

void TRightsNodeData::GroupsAdd(const QList<uint32_t>& IDs)
{
    for (uint32_t id : IDs)
        GroupAdd(id);
}

void TRightsNodeData::GroupsDelete(const QList<uint32_t>& IDs)
{
    for (uint32_t id : IDs)
        GroupDelete(id);
}

bool TRightsNodeData::GroupsExists(const QList<uint32_t>& IDs, bool AtLeastOne) const
{
    return AllOrAny(IDs, AtLeastOne, [this](uint32_t Id) { return GroupExists(Id); });
}

void TRightsNodeData::GroupsClear() { GroupsValidities.fill(rvNone); }

void TRightsNodeData::Add(const QList<uint32_t>& Users, const QList<uint32_t>& Groups)
{
    UsersAdd(Users);
    GroupsAdd(Groups);
}

void TRightsNodeData::Delete(const QList<uint32_t>& Users, const QList<uint32_t>& Groups)
{
    UsersDelete(Users);
    GroupsDelete(Groups);
}

// Both lists have to be held in full, and an empty one fails its half: asking for users alone with
// an empty group list gives false.
bool TRightsNodeData::Exists(const QList<uint32_t>& Users, const QList<uint32_t>& Groups) const
{
    return UsersExists(Users, false) && GroupsExists(Groups, false);
}

void TRightsNodeData::Clear()
{
    UsersClear();
    GroupsClear();
}

void TRightsNodeData::Update()
{
    // A right has no children to sum up, so for it only the step to the parent below does
    // anything.
    if (Level == rlSection && Owner) {
        QList<const TRightValidities*> users, groups;
        for (const auto& child : Owner->Children)
            if (const auto* d = std::any_cast<TRightsNodeDataPtr>(&child->Data); d && *d) {
                // Pointers to the children's lists are enough, as Aggregate reads them at once and
                // writes only to this section.
                users << &(*d)->UsersValidities;
                groups << &(*d)->GroupsValidities;
            }
        Aggregate(UsersValidities, users);
        Aggregate(GroupsValidities, groups);
    }
    // Upwards to the first level under the tree's own invisible root.
    TVirtualNode* parent = Owner ? Owner->Parent : nullptr;
    // The invisible root has no parent, which ends the recursion. Since each section is worked out
    // before its parent is called, a change of one right reaches the top level through current
    // values.
    if (parent && parent->Parent)
        if (const auto* d = std::any_cast<TRightsNodeDataPtr>(&parent->Data); d && *d)
            (*d)->Update();
}

// Users come before groups, each in the order of its list. A right reports rvFull for whatever is
// not rvNone, while a section passes on its rvPart, so the receiver can tell partial holding from
// full.
TJustificationArray TRightsNodeData::Justifications() const
{
    TJustificationArray out;
    const auto add = [&](const QList<uint32_t>& Ids, const TRightValidities& V, TRightKind Kind) {
        for (qsizetype i = 0; i < Ids.size() && i < V.size(); ++i)
            if (V.at(i) != rvNone)
                out << TJustificationRec{Ids.at(i), Kind, Level == rlRight ? rvFull : V.at(i)};
    };
    add(FCurrentUsers, UsersValidities, rkUser);
    add(FCurrentGroups, GroupsValidities, rkGroup);
    return out;
}

// --- TRightsFrame -----------------------------------------------------------------

TRightsFrame::TRightsFrame(QWidget* Owner) : TxFrame(Owner)
{
    // Only a manager of the TSysAdminMgr class gives the sources. With another one, or none, the
    // pointers stay null: BuildTree then makes just the top section, and LoadRights raises a
    // message once it needs a list.
    if (const auto admin = std::dynamic_pointer_cast<TSysAdminMgr>(Map ? Map->GetSysAdmin() : nullptr)) {
        // A borrowed pointer, unlike the two files, which the frame holds through shared pointers:
        // the rights manager has to outlive its use here.
        FRights = dynamic_cast<TRightsMgr*>(admin->Rights().get());
        FUsersFile = admin->UsersFile();
        FGroupsFile = admin->GroupsFile();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    trvRights = new TcrTreeView(this);
    trvRights->setObjectName(QStringLiteral("trvRights"));
    // The option sets are taken as local copies, so a change takes effect only when the set is
    // handed back. The same goes for the three sets below.
    TVTHeaderOptions header = trvRights->Header().Options();
    header.Exclude(hoVisible);
    trvRights->Header().SetOptions(header);
    // No column of its own: the rights' names are whole, across the pane.
    trvRights->SetFitsMainColumn(true);
    TStringTreeOptions& options = trvRights->TreeOptions();
    TVTAutoOptions autoOptions = options.AutoOptions();
    autoOptions.Include(toAutoDropExpand);
    // Makes the tree keep the boxes of parents and children in step. Checked relies on it: it
    // reads the state of every right below a section and does not set it.
    autoOptions.Include(toAutoTristateTracking);
    options.SetAutoOptions(autoOptions);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toCheckSupport);
    misc.Include(toToggleOnDblClick);
    options.SetMiscOptions(misc);
    TVTPaintOptions paint = options.PaintOptions();
    paint.Include(toShowButtons);
    paint.Include(toShowRoot);
    paint.Include(toShowTreeLines);
    options.SetPaintOptions(paint);
    trvRights->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int, TVSTTextType, QString& Text) {
        if (const TRightsNodeData* d = Data(Node))
            Text = d->PartRightDesc;
    };
    trvRights->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& Name) {
        if (const TRightsNodeData* d = Data(Node))
            Name = d->PartRightAction;
    };
    // Used by SortTree at the end of BuildTree. The order follows the visible description without
    // regard to case, not the action name.
    trvRights->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int, int& Result) {
        const TRightsNodeData* a = Data(A);
        const TRightsNodeData* b = Data(B);
        if (a && b)
            Result = AnsiCompareText(a->PartRightDesc, b->PartRightDesc);
    };
    trvRights->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { Checked(Node); };
    layout->addWidget(trvRights);
}

TRightsFrame::~TRightsFrame() = default;

// Gives a plain pointer to data owned by the node, so it must not be kept across a rebuild of the
// tree. A null node, or one carrying no such data, like the tree's own root, gives null.
TRightsNodeData* TRightsFrame::Data(TVirtualNode* Node) const
{
    const auto* d = Node ? std::any_cast<TRightsNodeDataPtr>(&Node->Data) : nullptr;
    return d ? d->get() : nullptr;
}

// Walks the whole tree, closed branches included, so the width does not depend on what is open.
// For example, with an indentation of 20 and a check box of 13 + 6, a text of 100 pixels one level
// below the top section needs 20 * 2 + 19 + 100 + 8 = 167. The frame and the vertical scroll bar
// are added once at the end.
int TRightsFrame::WantedWidth() const
{
    const QFontMetrics fm(trvRights->font());
    // Nodes get no check box in rwmAll, so no room is counted for one.
    const int check = FWorkingMode == rwmAll
                          ? 0
                          : trvRights->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, trvRights) + 6;
    int widest = 0;
    std::function<void(TVirtualNode*, int)> walk = [&](TVirtualNode* Node, int Level) {
        for (const auto& c : Node->Children) {
            if (const TRightsNodeData* d = Data(c.get()))
                widest = std::max(widest, trvRights->indentation() * (Level + 1) + check +
                                              fm.horizontalAdvance(d->PartRightDesc) + 8);
            walk(c.get(), Level + 1);
        }
    };
    walk(trvRights->RootNode(), 0);
    const int frame = trvRights->width() - trvRights->viewport()->width();
    return widest + std::max(0, frame) + trvRights->verticalScrollBar()->sizeHint().width();
}

// Gives the first visible-level node, the section that BuildTree puts above all rights, not the
// invisible root of the tree.
TVirtualNode* TRightsFrame::Root() const { return trvRights->GetFirstNoInit(); }

// Before Activate the value is only stored, because there are no nodes to refresh yet; afterwards
// it takes effect at once. SetID works the same way.
void TRightsFrame::SetWorkingMode(TRightWorkingMode Value)
{
    FWorkingMode = Value;
    if (FActivated)
        Update();
}

void TRightsFrame::SetID(uint32_t Value)
{
    FID = Value;
    // Kept apart from the value, so that an identifier set to 0 can be told from one that was not
    // set.
    FIDDefined = true;
    if (FActivated)
        Update();
}

void TRightsFrame::LoadRights()
{
    // Work is done on copies, so a message raised halfway leaves the previous lists in place.
    QList<uint32_t> users = FCurrentUsers, groups = FCurrentGroups;
    const auto allGroups = [this](QList<uint32_t>& Out) {
        if (!FGroupsFile || !FGroupsFile->GetGroups(Out))
            RaiseMsg(QStringLiteral("Nepodařilo se načíst seznam skupin uživatelů."));
    };
    // Only writes to the log; the loading goes on with the FID it has.
    const auto undefined = [this](const char* Mode) {
        if (!FIDDefined)
            WriteLogLineFmt(mtErr, QStringLiteral("Metod: %s.LoadRights, Msg: Undefine ID - RightWorkingMode: %s"),
                            {cFrameClass, QString::fromLatin1(Mode)});
    };
    switch (FWorkingMode) {
    case rwmAll:
        if (!FUsersFile || !FUsersFile->GetUsers(users))
            RaiseMsg(QStringLiteral("Nepodařilo se načíst seznam uživatelů."));
        allGroups(groups);
        break;
    case rwmUser:
        undefined("rwmUser");
        users = {FID};
        // An edited user also needs every group, because the nodes record which groups hold each
        // right. Editing a group reads no list at all.
        allGroups(groups);
        break;
    case rwmGroup:
        undefined("rwmGroup");
        groups = {FID};
        break;
    }
    // Only a whole success changes the lists.
    FCurrentUsers = users;
    FCurrentGroups = groups;
}

void TRightsFrame::ReadRightsObjects()
{
    // Collected in local arrays so that a failure with the groups does not leave new user sets
    // beside old group sets.
    TRightsArray users, groups;
    const auto read = [this](const QList<uint32_t>& Ids, TRightKind Kind, TRightsArray& Out, const QString& What) {
        // Nothing to read is no failure; the array just stays empty. This is why the callers test
        // for an empty array before taking its first set.
        if (Ids.isEmpty())
            return;
        if (!FRights || !FRights->ObjectsRead(Ids, Kind, Out)) {
            const IRightsFilePtr file = FRights ? FRights->RightsFile() : nullptr;
            RaiseMsgFmt(QStringLiteral("<B>Objekt se nepodařilo přečíst!</B><BR>Objekt: <I>%s</I><BR>Databáze: "
                                       "<I>%s</I><BR>Soubor: <I>%s</I>"),
                        {What, file ? file->GetDatabaseName() : QString(), file ? file->GetTableName() : QString()});
        }
    };
    read(FCurrentUsers, rkUser, users, QStringLiteral("Práva uživatele"));
    read(FCurrentGroups, rkGroup, groups, QStringLiteral("Práva skupiny uživatelů"));
    FUsersRights = users;
    FGroupsRights = groups;
}

// Creates a node and fills its data before touching its check box, because the handler for the box
// looks the data up from the node. The identifier lists go in before the first GroupAdd, which
// would otherwise ignore every group.
TVirtualNode* TRightsFrame::AddNode(TVirtualNode* Parent, TRightLevel Level, int Index, const QString& FullName,
                                    const QString& Name, const QString& Desc)
{
    TVirtualNode* node = trvRights->AddChild(Parent);
    auto data = std::make_shared<TRightsNodeData>(node);
    data->Level = Level;
    data->Index = Index;
    data->RightAction = FullName;
    data->PartRightAction = Name;
    data->PartRightDesc = Desc;
    data->SetCurrentUsers(FCurrentUsers);
    data->SetCurrentGroups(FCurrentGroups);
    node->Data = data;
    if (FWorkingMode == rwmAll)
        return node;
    trvRights->SetCheckType(node, ctTriStateCheckBox);
    // A section's box gets no state here: it follows from the rights added under it.
    if (Level != rlRight)
        return node;
    // For a user the groups that hold the right are recorded as well, while the box shows only the
    // user's own set. LoadRights put just FID in the user list, so the first set is that of the
    // edited user; for a group the same holds of the group sets.
    if (FWorkingMode == rwmUser) {
        for (const IRightsObjectPtr& set : FGroupsRights)
            if (set && set->GetRightIdx(Index))
                data->GroupAdd(set->GetID());
        SetTwoStep(node, !FUsersRights.isEmpty() && FUsersRights.first() && FUsersRights.first()->GetRightIdx(Index));
    } else {
        SetTwoStep(node,
                   !FGroupsRights.isEmpty() && FGroupsRights.first() && FGroupsRights.first()->GetRightIdx(Index));
    }
    return node;
}

void TRightsFrame::SetTwoStep(TVirtualNode* Node, bool On)
{
    // The opposite state first, so that the parents' tri-state is worked
    // out again whatever the node held before.
    trvRights->SetCheckState(Node, On ? csUncheckedNormal : csCheckedNormal);
    trvRights->SetCheckState(Node, On ? csCheckedNormal : csUncheckedNormal);
}

// Turns box states into validities of the edited user or group. Sections store nothing of their
// own here; the walk passes through them to the rights below.
void TRightsFrame::Checked(TVirtualNode* Node)
{
    if (FWorkingMode == rwmAll)
        return;
    // A section's box passes its state down: every right under it follows.
    std::function<void(TVirtualNode*)> follow = [&](TVirtualNode* N) {
        if (TRightsNodeData* d = Data(N); d && d->Level == rlRight) {
            // The pressed state is a ticked box with the mouse button still down, so it counts as
            // ticked, here and in SaveToObject.
            const bool on = N->CheckState == csCheckedNormal || N->CheckState == csCheckedPressed;
            if (FWorkingMode == rwmUser)
                on ? d->UserAdd(FID) : d->UserDelete(FID);
            else
                on ? d->GroupAdd(FID) : d->GroupDelete(FID);
        }
        for (const auto& c : N->Children)
            follow(c.get());
    };
    follow(Node);
}

// Builds sections from names split at the backslash. "Settings\Cfg\Edit" described as "A\B\C"
// gives section "Settings" (A), in it section "Cfg" (B) with the path "Settings\Cfg", and in that
// the right "Edit" (C), which keeps the full name as its RightAction.
void TRightsFrame::BuildTree()
{
    trvRights->Clear();
    TVirtualNode* root = AddNode(trvRights->RootNode(), rlSection, 0, QString(), QString(),
                                 QStringLiteral("Všechna práva"));
    const TRegRightsObject* reg = FRights ? &FRights->Registry() : nullptr;
    for (int i = 0, n = reg ? reg->GetCount() : 0; i < n; ++i) {
        QString name = reg->GetActionIdx(i);
        QString desc = reg->GetDescsIdx(i);
        TVirtualNode* current = root;
        QString path;
        while (name.contains(u'\\')) {
            const QString part = name.section(u'\\', 0, 0);
            const QString partDesc = desc.section(u'\\', 0, 0);
            // The name decides the depth. When the description has fewer parts, its last part goes
            // to one section and the nodes below it get an empty text.
            name = name.section(u'\\', 1);
            desc = desc.contains(u'\\') ? desc.section(u'\\', 1) : QString();
            path += (path.isEmpty() ? QString() : QStringLiteral("\\")) + part;
            // Only the most recently added child is compared, so rights share a section when they
            // follow each other in the registry. Case is ignored in the comparison.
            TVirtualNode* last = current->Children.empty() ? nullptr : current->Children.back().get();
            const TRightsNodeData* lastData = Data(last);
            if (lastData && lastData->PartRightAction.compare(part, Qt::CaseInsensitive) == 0)
                current = last;
            else
                current = AddNode(current, rlSection, i, path, part, partDesc);
        }
        AddNode(current, rlRight, i, path.isEmpty() ? name : path + u'\\' + name, name, desc);
    }
    // Sorted only now, since the search above depends on the last child being the last one added.
    trvRights->SortTree(0, sdAscending);
}

// In rwmAll the right sets are not read and the new nodes start with rvNone throughout; Update is
// what fills them.
bool TRightsFrame::Activate()
{
    const TScreenCursorScope hourglass(crHourGlass);
    trvRights->BeginUpdate();
    // The guards run on an exception too, so a failed load does not leave the tree locked against
    // repainting.
    const auto end = qScopeGuard([this] { trvRights->EndUpdate(); });
    FBuilding = true;
    const auto built = qScopeGuard([this] { FBuilding = false; });
    // The order matters: the sets are read for the identifiers loaded here, and AddNode copies
    // both into the nodes.
    LoadRights();
    if (FWorkingMode != rwmAll)
        ReadRightsObjects();
    BuildTree();
    // Reached only when nothing was raised, so after a failed first attempt the setters still just
    // store their values.
    FActivated = true;
    return true;
}

// Keeps the nodes and changes only what they hold; a change of the registry itself needs Activate.
void TRightsFrame::Update()
{
    const TScreenCursorScope hourglass(crHourGlass);
    trvRights->BeginUpdate();
    const auto end = qScopeGuard([this] { trvRights->EndUpdate(); });
    // In every mode: the edited user or group may be another now.
    LoadRights();
    ReadRightsObjects();
    RefreshTree();
}

// Pass 1 goes over the rights. In rwmAll pass 0 then sums up the sections, which it can do only
// after every right has its new validities.
void TRightsFrame::RefreshTree()
{
    std::function<void(TVirtualNode*, int)> visit = [&](TVirtualNode* N, int Pass) {
        RefreshNode(N, Pass);
        for (const auto& c : N->Children)
            visit(c.get(), Pass);
    };
    // Sections aggregate bottom-up: their children are refreshed first.
    std::function<void(TVirtualNode*)> sections = [&](TVirtualNode* N) {
        for (const auto& c : N->Children)
            sections(c.get());
        RefreshNode(N, 0);
    };
    for (const auto& top : trvRights->RootNode()->Children)
        visit(top.get(), 1);
    if (FWorkingMode == rwmAll)
        for (const auto& top : trvRights->RootNode()->Children)
            sections(top.get());
}

void TRightsFrame::RefreshNode(TVirtualNode* Node, int Pass)
{
    TRightsNodeData* d = Data(Node);
    if (!d)
        return;
    // Done before anything is added, as the add methods skip identifiers missing from the node's
    // lists.
    d->SetCurrentUsers(FCurrentUsers);
    d->SetCurrentGroups(FCurrentGroups);
    const auto groups = [&] {
        // Cleared first, because the sets only add: a group that lost the right would otherwise
        // keep its old rvFull.
        d->GroupsClear();
        for (const IRightsObjectPtr& set : FGroupsRights)
            if (set && set->GetRightIdx(d->Index))
                d->GroupAdd(set->GetID());
    };
    if (Pass == 1 && d->Level == rlRight) {
        if (FWorkingMode == rwmAll) {
            d->UsersClear();
            for (const IRightsObjectPtr& set : FUsersRights)
                if (set && set->GetRightIdx(d->Index))
                    d->UserAdd(set->GetID());
            groups();
        } else if (FWorkingMode == rwmUser) {
            groups();
            const bool held = !FUsersRights.isEmpty() && FUsersRights.first() &&
                              FUsersRights.first()->GetRightIdx(d->Index);
            SetTwoStep(Node, held);
        } else {
            const bool held = !FGroupsRights.isEmpty() && FGroupsRights.first() &&
                              FGroupsRights.first()->GetRightIdx(d->Index);
            SetTwoStep(Node, held);
        }
    } else if (Pass == 0 && d->Level == rlSection && FWorkingMode == rwmAll) {
        QList<const TRightValidities*> users, groupsV;
        for (const auto& c : Node->Children)
            if (const TRightsNodeData* cd = Data(c.get())) {
                users << &cd->UsersValidities;
                groupsV << &cd->GroupsValidities;
            }
        // The sums are written straight from the children, without the node's own Update, which
        // would climb to the top again from every section.
        Aggregate(d->UsersValidities, users);
        Aggregate(d->GroupsValidities, groupsV);
    }
}

bool TRightsFrame::SaveToObject(IRightsObjectPtr& Obj)
{
    if (FWorkingMode == rwmAll) {
        // The caller's pointer is emptied so that an older set cannot be taken for the result.
        Obj.reset();
        WriteLogLineFmt(mtErr,
                        QStringLiteral("Metod: %s.SaveToObject, Msg: Cannot call metod on this mode - RightWorkingMode: rwmAll"),
                        {cFrameClass});
        return false;
    }
    auto set = TRightsObject::Create();
    set->SetID(FID);
    set->SetKind(FWorkingMode == rwmUser ? rkUser : rkGroup);
    set->BeginWrite();
    std::function<void(TVirtualNode*)> visit = [&](TVirtualNode* N) {
        // Every right is written with its state, unticked ones as well, under its full name and
        // not its registry index. The set is only handed to the caller; nothing is stored here.
        if (const TRightsNodeData* d = Data(N); d && d->Level == rlRight)
            set->Add(d->RightAction, N->CheckState == csCheckedNormal || N->CheckState == csCheckedPressed);
        for (const auto& c : N->Children)
            visit(c.get());
    };
    for (const auto& top : trvRights->RootNode()->Children)
        visit(top.get());
    set->EndWrite(false);
    Obj = set;
    return true;
}

void TRightsFrame::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without an ini object the call does nothing and the tree keeps its layout.
    if (Cfg && Cfg->GetIniFileObject())
        trvRights->LoadBodyLayout(Cfg->GetIniFileObject(), Section + u'\\' + cFrameClass, false);
}

void TRightsFrame::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (Cfg && Cfg->GetIniFileObject())
        trvRights->SaveBodyLayout(Cfg->GetIniFileObject(), Section + u'\\' + cFrameClass, false);
}
