/*
 * Edits the parameters of a point object definition: a named parameter on the left is linked to
 * the attributes checked on the right, across the definition's objects. FillTrees copies the
 * definition into the nodes of both trees, and all editing then changes only the parameter nodes.
 * The focused parameter decides what the attribute tree shows: ParamTreeChange derives the check
 * marks and disabled nodes from it, and AttribTreeChecked carries a user's check back into it.
 * OkBtnClick alone writes to the definition, so leaving by Cancel changes nothing.
 */
#include "kernel/definitions/editor/DefParamsDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/ReadOnlyList.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/objects/GrfObject.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace {

// The text goes in as an argument, not as the format, so a percent sign in it is not taken for a
// format code.
void Warning(const QString& Text) { MessageWarningFmt(QStringLiteral("%s"), {Text}); }

void SetupList(TcrTreeView& Tree, const QStringList& Columns)
{
    MakeReadOnlyList(Tree);
    TVTHeader& header = Tree.Header();
    for (const QString& c : Columns) {
        TVirtualTreeColumn* column = header.Columns().Add();
        column->SetText(c);
        column->SetWidth(150);
    }
}

// The text of a value type: the caption of an attribute of that type.
QString TypeCaption(TGrfAttrType Type, const TPointParamDef& Links)
{
    if (Type == atNone)
        return QString();
    // The first link whose attribute has the type supplies the caption, so the text shown can
    // depend on the order in which attributes were checked. A parameter without links shows no
    // type.
    for (const TPointParamTarget& t : Links)
        if (GrfAttrDef(t.AttrKind).AttrType == Type)
            return GrfAttrDef(t.AttrKind).Caption;
    return QString();
}

} // namespace

TDefParamsDlg::TDefParamsDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("DefParamsDlg"));
    setWindowTitle(QStringLiteral("Parametry definice bodového objektu"));
    FormStorage.Section = objectName();

    ParamTree = new TcrTreeView(this);
    ParamTree->SetName(QStringLiteral("ParamTree"));
    SetupList(*ParamTree, {QStringLiteral("Parametr"), QStringLiteral("Typ")});
    ParamTree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                  QString& Text) {
        if (const TParamNode* p = Param(Node))
            Text = Column == 0 ? p->Name : TypeCaption(p->ParamType, p->Links);
    };
    // A move to another parameter opens the branches that hold its links; the other callers of
    // ParamTreeChange pass false and leave the tree's expansion as the user had it.
    ParamTree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        ParamTreeChange(true);
        UpdateButtons();
    };

    AttribTree = new TcrTreeView(this);
    AttribTree->SetName(QStringLiteral("AttribTree"));
    SetupList(*AttribTree, {QStringLiteral("Atribut")});
    TVTPaintOptions paint = AttribTree->TreeOptions().PaintOptions();
    paint.Include(toShowTreeLines);
    paint.Include(toShowButtons);
    paint.Include(toShowRoot);
    AttribTree->TreeOptions().SetPaintOptions(paint);
    AttribTree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int, TVSTTextType, QString& Text) {
        const TAttribNode* a = Attrib(Node);
        if (!a)
            return;
        // Object indexes count from 0, the captions from 1: index 0 shows as "1. " and the name of
        // the object's kind. An empty slot shows its number alone.
        if (a->NodeKind == nkObject) {
            const IGrfObjectPtr obj = FDef ? FDef->GetObjects(a->ObjectIndex) : nullptr;
            Text = QString::number(a->ObjectIndex + 1) + QStringLiteral(". ") +
                   (obj ? GrfKindNames[obj->GetIdt().Kind] : QString());
        } else if (a->NodeKind == nkGroup) {
            Text = GrfAttrGroupCaption(a->Group);
        } else {
            Text = GrfAttrDef(a->AttrKind).Caption;
        }
    };
    AttribTree->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { AttribTreeChecked(Node); };

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(ParamTree);
    Splitter->addWidget(AttribTree);
    // The attribute tree takes the extra width when the window grows.
    Splitter->setStretchFactor(1, 1);

    const auto button = [this](const char* Name, const QString& Caption, const QString& Hint) {
        auto* b = new QPushButton(Caption, this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setToolTip(Hint);
        // Qt makes push buttons in a dialog auto-default; without this, Enter could press one of
        // them, the delete button included.
        b->setAutoDefault(false);
        return b;
    };
    InsertBtn = button("InsertBtn", QStringLiteral("Přidat"), QStringLiteral("Přidat nový parametr"));
    EditBtn = button("EditBtn", QStringLiteral("Přejmenovat"), QStringLiteral("Přejmenovat parametr"));
    DeleteBtn = button("DeleteBtn", QStringLiteral("Odebrat"), QStringLiteral("Odebrat parametr"));
    OkBtn = button("OkBtn", QStringLiteral("Ok"), QString());
    CancelBtn = button("CancelBtn", QStringLiteral("Návrat"), QString());
    connect(InsertBtn, &QPushButton::clicked, this, [this] { InsertBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    // The definition is written before the dialog is accepted, so a caller that sees the accepted
    // result finds it already updated.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        OkBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(InsertBtn);
    buttons->addWidget(EditBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(Splitter, 1);
    main->addLayout(buttons);
    resize(520, 380);
}

TDefParamsDlg::~TDefParamsDlg() = default;

bool TDefParamsDlg::Execute(const IObjPointDefPtr& Def)
{
    if (!Def)
        return false;
    // The definition is set before the dialog is shown, since the first showEvent fills the trees
    // from it. The second callback has nothing to do, as OkBtnClick writes the result itself.
    return ExecuteWith<TDefParamsDlg>([&](TDefParamsDlg& D) { D.SetDef(Def); }, [](TDefParamsDlg&) {});
}

bool TDefParamsDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TDefParamsDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // A later show must not fill the trees again: FillTrees clears them and reads the definition,
    // which would drop edits not yet confirmed.
    if (FShownOnce)
        return;
    FShownOnce = true;
    FillTrees();
}

TDefParamsDlg::TParamNode* TDefParamsDlg::Param(TVirtualNode* Node) const
{
    return ParamTree->GetNodeData<TParamNode>(Node);
}

TDefParamsDlg::TAttribNode* TDefParamsDlg::Attrib(TVirtualNode* Node) const
{
    return AttribTree->GetNodeData<TAttribNode>(Node);
}

bool TDefParamsDlg::ValidName(const QString& Name)
{
    // "=" and ";" are refused separately, before the XML test.
    if (Name.isEmpty() || Name.contains(u'=') || Name.contains(u';'))
        return false;
    // An element of that name must read back as itself.
    QXmlStreamReader xml(QStringLiteral("<") + Name + QStringLiteral("/>"));
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    // The comparison with the whole name catches text that parses but means something else: "a "
    // reads back as "a", and "a><b" starts with a correct element "a". The loop above also ends on
    // an error, because atEnd() is then true.
    return !xml.hasError() && xml.isStartElement() && xml.name() == Name;
}

// Builds the attribute tree as object, then group, then attribute; an attribute without a group
// hangs directly under its object. Both trees are cleared first, so unconfirmed edits are lost.
void TDefParamsDlg::FillTrees()
{
    ParamTree->Clear();
    AttribTree->Clear();
    if (!FDef)
        return;
    for (int i = 0, n = FDef->DefParamCount(); i < n; ++i) {
        const QString name = FDef->GetParameterName(i);
        PVirtualNode node = ParamTree->AddChild(ParamTree->RootNode());
        // The node holds its own name, type and links; later edits change this copy and not the
        // definition.
        node->Data = TParamNode{name, FDef->GetParameterType(name), FDef->GetParameter(name)};
    }
    for (int i = 0, n = FDef->GetObjectCount(); i < n; ++i) {
        const IGrfObjectPtr obj = FDef->GetObjects(i);
        PVirtualNode objectNode = AttribTree->AddChild(AttribTree->RootNode());
        // The node is made even for an empty slot, so the numbers shown keep matching the object
        // indexes stored in the links.
        objectNode->Data = TAttribNode{nkObject, i, agNone, akNone};
        if (!obj)
            continue;
        const TGrfAttrKinds kinds = obj->GetAttrKinds();
        for (int k = 0; k < GrfAttrKindCount; ++k) {
            const auto kind = TGrfAttrKind(k);
            // Styles and the two custom groups below are never offered as link targets. A link to
            // one that the definition already has stays in the parameter's links but has no node
            // here.
            if (!kinds.Contains(kind) || kind == akStyle)
                continue;
            const TGrfAttrGroup group = GrfAttrDef(kind).AttrGroup;
            if (group == agLineCustom || group == agFillingCustom)
                continue;
            PVirtualNode parent = objectNode;
            // A group node is made when its first attribute turns up and found again for the next
            // ones: two attributes of one group and one without a group give the object two
            // children, the group and the single attribute.
            if (group != agNone) {
                parent = nullptr;
                for (const auto& c : objectNode->Children)
                    if (const TAttribNode* a = Attrib(c.get()); a && a->NodeKind == nkGroup && a->Group == group)
                        parent = c.get();
                if (!parent) {
                    parent = AttribTree->AddChild(objectNode);
                    parent->Data = TAttribNode{nkGroup, i, group, akNone};
                }
            }
            PVirtualNode attr = AttribTree->AddChild(parent);
            attr->Data = TAttribNode{nkAttribute, i, group, kind};
            AttribTree->SetCheckType(attr, ctCheckBox);
        }
    }
    if (PVirtualNode first = ParamTree->GetFirstNoInit()) {
        ParamTree->SetFocusedNode(first);
        ParamTree->SetSelected(first, true);
    }
    // Called explicitly so that the attribute tree is also set when there is no parameter to
    // focus; all its nodes are then disabled.
    ParamTreeChange(false);
    UpdateButtons();
}

void TDefParamsDlg::UpdateButtons()
{
    const bool focused = Param(ParamTree->FocusedNode()) != nullptr;
    EditBtn->setEnabled(focused);
    DeleteBtn->setEnabled(focused);
    InsertBtn->setEnabled(true);
}

// Rebuilds the state of the attribute tree from the focused parameter. It must run after any
// change of focus, type or links, because the check marks are only a view of Links.
void TDefParamsDlg::ParamTreeChange(bool Expand)
{
    const TParamNode* p = Param(ParamTree->FocusedNode());
    // Setting the check marks here is no user's check.
    const auto checked = AttribTree->OnChecked;
    // With the handler in place, a mark set below could reach AttribTreeChecked, which would
    // append the link again and call back into this method. The guard puts the handler back on
    // every way out.
    AttribTree->OnChecked = nullptr;
    const auto restore = qScopeGuard([&] { AttribTree->OnChecked = checked; });
    for (PVirtualNode n = AttribTree->GetFirstNoInit(); n; n = AttribTree->GetNextNoInit(n)) {
        n->Disabled = !p;
        const TAttribNode* a = Attrib(n);
        if (!p || !a || a->NodeKind != nkAttribute)
            continue;
        AttribTree->SetCheckState(n, csUncheckedNormal);
        // A parameter has one value type, so attributes of other types cannot be checked. While
        // the type is atNone every attribute is open.
        if (p->ParamType != atNone && GrfAttrDef(a->AttrKind).AttrType != p->ParamType)
            n->Disabled = true;
        // Both the object and the attribute kind must match: a link to an attribute of the first
        // object does not mark the same attribute of the second.
        if (p->Links.contains(TPointParamTarget{a->ObjectIndex, a->AttrKind})) {
            AttribTree->SetCheckState(n, csCheckedNormal);
            if (Expand)
                for (PVirtualNode up = n->Parent; up && up != AttribTree->RootNode(); up = up->Parent)
                    AttribTree->SetExpanded(up, true);
        }
    }
    AttribTree->viewport()->update();
    ParamTree->viewport()->update();
}

void TDefParamsDlg::AttribTreeChecked(TVirtualNode* Node)
{
    TParamNode* p = Param(ParamTree->FocusedNode());
    const TAttribNode* a = Attrib(Node);
    if (!p || !a || a->NodeKind != nkAttribute)
        return;
    const TPointParamTarget target{a->ObjectIndex, a->AttrKind};
    if (AttribTree->CheckState(Node) == csCheckedNormal) {
        // The first check gives the parameter its type. Later checks come from attributes of the
        // same type, as ParamTreeChange has disabled the others.
        p->ParamType = GrfAttrDef(a->AttrKind).AttrType;
        p->Links.append(target);
    } else {
        p->Links.removeAll(target);
        // Removing the last link frees the type again. With two links, removing one keeps the
        // type; removing the second opens the whole tree for a new choice.
        if (p->Links.isEmpty())
            p->ParamType = atNone;
    }
    // The type may have changed, so the disabled nodes have to be worked out anew.
    ParamTreeChange(false);
}

// Asks for a name and accepts it only if it is unique among the parameters and valid for
// ValidName. Cancelling and a refused name both give false, and Name may then already hold the
// typed text, so callers pass a copy. Skip is the node being renamed, or null for a new parameter.
bool TDefParamsDlg::AskName(QString& Name, TVirtualNode* Skip)
{
    if (!TInputEditDlg::Execute(QStringLiteral("Upravit parametr"), QStringLiteral("Jméno"), 150, Name, 0,
                                ipRequired))
        return false;
    // Names are compared without regard to case, so "Width" and "width" collide. Leaving out Skip
    // lets a parameter keep its name or change only its case.
    for (PVirtualNode n = ParamTree->GetFirstNoInit(); n; n = ParamTree->GetNextNoInit(n))
        if (const TParamNode* p = Param(n); p && n != Skip && AnsiSameText(p->Name, Name)) {
            Warning(QStringLiteral("Jméno parametru se nesmí opakovat!"));
            return false;
        }
    if (!ValidName(Name)) {
        Warning(QStringLiteral("Jméno parametru musí být platný název bez znaků \"=\" a \";\"!"));
        return false;
    }
    return true;
}

void TDefParamsDlg::InsertBtnClick()
{
    QString name;
    if (!AskName(name, nullptr))
        return;
    PVirtualNode node = ParamTree->AddChild(ParamTree->RootNode());
    // A new parameter has no type and no links, which leaves every attribute open for its first
    // check.
    node->Data = TParamNode{name, atNone, {}};
    ParamTree->ClearSelection();
    ParamTree->SetFocusedNode(node);
    ParamTree->SetSelected(node, true);
    ParamTreeChange(false);
    UpdateButtons();
}

void TDefParamsDlg::EditBtnClick()
{
    PVirtualNode node = ParamTree->FocusedNode();
    TParamNode* p = Param(node);
    if (!p)
        return;
    // The dialog works on a copy, so the node keeps its old name when the new one is refused. The
    // links stay with the node and are not affected by a rename.
    QString name = p->Name;
    if (!AskName(name, node))
        return;
    p->Name = name;
    ParamTree->viewport()->update();
}

void TDefParamsDlg::DeleteBtnClick()
{
    PVirtualNode node = ParamTree->FocusedNode();
    const TParamNode* p = Param(node);
    if (!p)
        return;
    QString question = QStringLiteral("Odebrat parametr ");
    question += p->Name;
    question += QStringLiteral("?");
    if (!MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    // The neighbour is chosen while the node still exists: the next one, or the previous one when
    // the last is deleted. Neither is found for the only parameter, and the calls below then
    // disable the attributes and the edit buttons.
    PVirtualNode next = ParamTree->GetNextSibling(node);
    if (!next)
        next = ParamTree->GetPreviousSibling(node);
    // The node's data go with it, so p must not be used from here on.
    ParamTree->DeleteNode(node);
    if (next) {
        ParamTree->SetFocusedNode(next);
        ParamTree->SetSelected(next, true);
    }
    ParamTreeChange(false);
    UpdateButtons();
}

void TDefParamsDlg::OkBtnClick()
{
    if (!FDef)
        return;
    // Clearing first removes parameters that were deleted or renamed in the dialog; setting alone
    // would leave them under their old names. The parameters are then written in tree order, and
    // only name and links are passed, not the type kept in the node.
    FDef->ParametersClear();
    for (PVirtualNode n = ParamTree->GetFirstNoInit(); n; n = ParamTree->GetNextNoInit(n))
        if (const TParamNode* p = Param(n))
            FDef->SetParameter(p->Name, p->Links);
}
