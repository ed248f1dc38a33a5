/*
 * Shows holders of a right in a tree and lets the user pick some of them in a modal dialog. The
 * frame takes the users, groups and membership files from the map's administrator when it is
 * built. Each new array of justifications then rebuilds the tree, storing an entry in each node,
 * and the tree's callbacks read those entries for text, order, icon and colour. The dialog embeds
 * the frame, ties its OK button to the selection, and hands the chosen top-level entries back to
 * the caller.
 */
#include "kernel/users/gui/JustifFrame.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersFile.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

TJustifFrame::TJustifFrame(QWidget* Owner) : TxFrame(Owner)
{
    // Without a map, or with an administrator of another type, the cast gives null and the three
    // files stay null. FillTree then still lists each entry, but with an empty name and with no
    // members below groups.
    if (const auto admin = std::dynamic_pointer_cast<TSysAdminMgr>(Map ? Map->GetSysAdmin() : nullptr)) {
        FUsersFile = admin->UsersFile();
        FGroupsFile = admin->GroupsFile();
        FMembershipFile = admin->MembershipFile();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vstJustif = new TcrTreeView(this);
    vstJustif->setObjectName(QStringLiteral("vstJustif"));
    vstJustif->SetDefaultNodeHeight(19);
    // The option sets are edited in local copies, so each one has to be handed back by its setter
    // to take effect.
    TVTHeaderOptions headerOptions = vstJustif->Header().Options();
    headerOptions.Exclude(hoVisible);
    vstJustif->Header().SetOptions(headerOptions);
    TStringTreeOptions& options = vstJustif->TreeOptions();
    TVTAutoOptions autoOptions = options.AutoOptions();
    autoOptions.Include(toAutoScroll);
    options.SetAutoOptions(autoOptions);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toCheckSupport);
    misc.Include(toToggleOnDblClick);
    options.SetMiscOptions(misc);
    TVTPaintOptions paint = options.PaintOptions();
    paint.Include(toShowButtons);
    paint.Include(toUseBlendedSelection);
    options.SetPaintOptions(paint);
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toFullRowSelect);
    // Keeps a multiple selection on one level of the tree, so that groups and members are not
    // picked together.
    selection.Include(toLevelSelectConstraint);
    selection.Include(toMultiSelect);
    options.SetSelectionOptions(selection);
    vstJustif->SetImages(GuiImageIcons());
    vstJustif->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int, TVSTTextType, QString& Text) {
        if (const TEntry* e = Entry(Node))
            Text = e->Text;
    };
    vstJustif->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int, int& Result) {
        const TEntry* a = Entry(A);
        const TEntry* b = Entry(B);
        if (!a || !b)
            return;
        // Users before groups, each kind by name.
        Result = a->Kind != b->Kind ? (a->Kind == rkUser ? -1 : 1) : AnsiCompareText(a->Text, b->Text);
    };
    vstJustif->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int, bool&,
                                        int& ImageIndex) {
        // Only the state image is supplied; for other kinds ImageIndex keeps the value the tree
        // passed in.
        if (Kind != ikState)
            return;
        if (const TEntry* e = Entry(Node))
            ImageIndex = e->Kind == rkUser ? 126 : 127;
    };
    vstJustif->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int,
                                    TVSTTextType) { Canvas.setPen(TextColor(Node)); };
    layout->addWidget(vstJustif);
}

TJustifFrame::~TJustifFrame() = default;

const TJustifFrame::TEntry* TJustifFrame::Entry(TVirtualNode* Node) const
{
    return vstJustif->GetNodeData<TEntry>(Node);
}

// A selected row of the focused tree takes the highlight colour whatever its validity. Otherwise
// only rvFull gets the normal colour, and a node without an entry is drawn as disabled.
QColor TJustifFrame::TextColor(TVirtualNode* Node) const
{
    const QPalette& p = vstJustif->palette();
    if (vstJustif->hasFocus() && vstJustif->Selected(Node))
        return p.color(QPalette::HighlightedText);
    const TEntry* e = Entry(Node);
    return e && e->Validity == rvFull ? p.color(QPalette::WindowText) : p.color(QPalette::Disabled, QPalette::Text);
}

void TJustifFrame::SetJustifications(const TJustificationArray& Value)
{
    FJustifications = Value;
    FillTree();
}

void TJustifFrame::FillTree()
{
    vstJustif->BeginUpdate();
    vstJustif->Clear();
    bool groups = false;
    for (const TJustificationRec& j : FJustifications) {
        PVirtualNode node = vstJustif->AddChild(vstJustif->RootNode());
        if (j.Kind == rkUser) {
            // The name is looked up once and kept in the entry, so sorting and painting need no
            // file access. A later rename shows only after the next fill.
            node->Data = TEntry{j.ID, j.Kind, j.Validity, FUsersFile ? FUsersFile->GetUserFullName(j.ID) : QString()};
            continue;
        }
        groups = true;
        node->Data = TEntry{j.ID, j.Kind, j.Validity, FGroupsFile ? FGroupsFile->GetName(j.ID) : QString()};
        TCardinalDynArray members;
        // A group whose members cannot be read is shown without them.
        if (FMembershipFile && FMembershipFile->ReadUsers(j.ID, members))
            for (uint32_t member : members) {
                PVirtualNode child = vstJustif->AddChild(node);
                // Members carry rvNone, which makes TextColor draw them as disabled. Duplicates
                // are kept: a user listed directly who also belongs to two listed groups gets
                // three nodes.
                child->Data = TEntry{member, rkUser, rvNone,
                                     FUsersFile ? FUsersFile->GetUserFullName(member) : QString()};
            }
    }
    // Decided anew on every fill, because the next array may differ: users alone form a flat list,
    // while one group is enough to bring in the root and the tree lines.
    TStringTreeOptions& options = vstJustif->TreeOptions();
    TVTPaintOptions paint = options.PaintOptions();
    if (groups) {
        paint.Include(toShowRoot);
        paint.Include(toShowTreeLines);
        paint.Include(toShowButtons);
    } else {
        paint.Exclude(toShowRoot);
        paint.Exclude(toShowTreeLines);
    }
    options.SetPaintOptions(paint);
    // Sorting has to follow the filling, as the comparison reads Kind and Text from the entries.
    // User Novák, group Admin and user Adam come out as Adam, Novák, Admin.
    vstJustif->SortTree(0, sdAscending);
    vstJustif->EndUpdate();
}

TJustificationArray TJustifFrame::Selected() const
{
    TJustificationArray out;
    // The walk follows siblings from the first node and never descends, so a selected member adds
    // nothing to the result.
    for (PVirtualNode n = vstJustif->GetFirstNoInit(); n; n = vstJustif->GetNextSibling(n))
        if (vstJustif->Selected(n))
            if (const TEntry* e = Entry(n))
                out << TJustificationRec{e->ID, e->Kind, e->Validity};
    return out;
}

int TJustifFrame::SelectedCount() const { return int(Selected().size()); }

// --- TfrmJustif ------------------------------------------------------------------

TfrmJustif::TfrmJustif(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmJustif"));
    setWindowTitle(QStringLiteral("Vybrat oprávněné uživatele/skupiny"));
    // Uses the object name, which must therefore be set before this.
    FormStorage.Section = objectName();
    auto* layout = new QVBoxLayout(this);
    JustifFrame = TxFrame::Embed<TJustifFrame>(this, 0, 0);
    layout->addWidget(JustifFrame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    sbtOK = new QPushButton(QStringLiteral("OK"), this);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    sbtOK->setEnabled(false);
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    buttons->addWidget(sbtOK);
    buttons->addWidget(sbtCancel);
    layout->addLayout(buttons);
    connect(sbtOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(sbtCancel, &QPushButton::clicked, this, [this] { done(2); });
    // The connection belongs to this model object; giving the tree another selection model would
    // stop the updates of the OK button.
    if (QItemSelectionModel* model = JustifFrame->vstJustif->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
    connect(JustifFrame->vstJustif, &QAbstractItemView::doubleClicked, this, [this] {
        // Refreshed first so that the test below sees the current selection. A double click that
        // leaves only a member selected keeps OK disabled and the dialog open.
        UpdateButtons();
        if (sbtOK->isEnabled())
            sbtOK->click();
    });
    resize(293, 158 + 31);
    setMinimumSize(158, 178);
}

void TfrmJustif::UpdateButtons() { sbtOK->setEnabled(JustifFrame->SelectedCount() > 0); }

bool TfrmJustif::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

bool TfrmJustif::Execute(const TJustificationArray& Justifications, TJustificationArray& Selected)
{
    // Emptied before the candidates are handed over, so both parameters must not be the same
    // array.
    Selected.clear();
    return TxForm::ExecuteWith<TfrmJustif>([&](TfrmJustif& d) { d.JustifFrame->SetJustifications(Justifications); },
                                           [&](TfrmJustif& d) { Selected = d.JustifFrame->Selected(); });
}
