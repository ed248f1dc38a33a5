/*
 * Lets the user tick filter conditions below the fields of a data source and turns them into a
 * filter text. The model FTree holds the fields and conditions; the tree's nodes only point into
 * it. A tick runs through TreeChecked, which asks for a value in AskValue or EditDateCondition,
 * stores it in the model and has the text in FilterEdi rebuilt. Text typed there by hand sets
 * FOriginal, and the next tick then asks before overwriting it. FLoading and FChecking keep box
 * changes made by the code from starting this path again. SetFields must run before
 * LoadTemplateData.
 */
#include "kernel/browsers/gui/FilterWizardDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/BrwCompanyFile.h"
#include "kernel/forms/InputEditDlg.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Marks the place of the value in a condition's text. The tree shows the value there, and the
// label of a prompt leaves the marker out.
const QString VDS = QStringLiteral("%VDS%");

bool IsChecked(TCheckState State) { return State == csCheckedNormal || State == csCheckedPressed; }

// The layer a picker needs, or null after the warning that it is missing.
template <class L>
std::shared_ptr<L> NeededLayer(TLayerType Type)
{
    // Each step may be missing: the map, its layer manager or the layer. A layer that does not
    // offer the interface L ends in the same warning. Callers answer null with false, which undoes
    // the tick.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    std::shared_ptr<L> layer = std::dynamic_pointer_cast<L>(layers ? layers->GetLayer(Type) : nullptr);
    if (!layer)
        MessageWarning(QStringLiteral("Mapová vrstva ") + LayerTypeCaptions[Type] + QStringLiteral(" není povolena!"));
    return layer;
}

// The application interface behind the GRF layer, or null when any link on the way to it is
// missing; callers must test it.
IGrfAppInterfacePtr App()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    return grf ? grf->GetApp() : nullptr;
}

// The preselection of a picker as numbers of type T (texts that are no
// numbers are left out).
template <class T>
QList<T> Numbers(const QStringList& Texts)
{
    // Blanks around a number are trimmed: the texts " 12 ", "x" and "7" give 12 and 7.
    QList<T> numbers;
    for (const QString& t : Texts) {
        bool ok = false;
        const qlonglong n = t.trimmed().toLongLong(&ok);
        if (ok)
            numbers << T(n);
    }
    return numbers;
}

// The names of picked items as the condition shows them: empty names left out.
template <class T, class NameOf>
QStringList Names(const QList<T>& Ids, NameOf&& Name)
{
    // The result can be shorter than Ids, so the two lists must not be paired by position.
    QStringList names;
    for (const T& id : Ids) {
        const QString n = Name(id);
        if (!n.isEmpty())
            names << n;
    }
    return names;
}

template <class T>
QList<int64_t> Wide(const QList<T>& Ids)
{
    // The pickers work with 16-bit and 32-bit ids, signed or unsigned, while EnterPicked gets one
    // 64-bit list; each of these types fits into it without a change of value.
    QList<int64_t> wide;
    for (const T& id : Ids)
        wide << int64_t(id);
    return wide;
}

} // namespace

TFilterWizardDlg::TFilterWizardDlg(QWidget* Owner) : TTemplateDlg(Owner)
{
    setObjectName(QStringLiteral("FilterWizardDlg"));
    // The section takes the object name, so the name has to be set first.
    FormStorage.Section = objectName();
    resize(640, 440);

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    FlatSplitter1 = new QSplitter(Qt::Horizontal, ClientArea());
    FlatSplitter1->setObjectName(QStringLiteral("FlatSplitter1"));
    layout->addWidget(FlatSplitter1);

    pnlConditions = new QFrame(FlatSplitter1);
    pnlConditions->setObjectName(QStringLiteral("pnlConditions"));
    auto* conditions = new QVBoxLayout(pnlConditions);
    conditions->setContentsMargins(0, 0, 0, 0);
    Tree = new TcrTreeView(pnlConditions);
    Tree->SetName(QStringLiteral("Tree"));
    conditions->addWidget(Tree);

    pnlSQLMem = new QFrame(FlatSplitter1);
    pnlSQLMem->setObjectName(QStringLiteral("pnlSQLMem"));
    auto* text = new QVBoxLayout(pnlSQLMem);
    text->setContentsMargins(0, 0, 0, 0);
    FilterEdi = new QPlainTextEdit(pnlSQLMem);
    FilterEdi->setObjectName(QStringLiteral("FilterEdi"));
    text->addWidget(FilterEdi);
    FlatSplitter1->setSizes({380, 260});

    // Conditions are ticked one by one: a box never passes its state to
    // the sub-codes below it, and a click never edits a text.
    TStringTreeOptions& options = Tree->TreeOptions();
    TVTAutoOptions autos = options.AutoOptions();
    autos.Exclude(toAutoTristateTracking);
    options.SetAutoOptions(autos);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toCheckSupport);
    misc.Exclude(toEditOnClick);
    options.SetMiscOptions(misc);
    TVTSelectionOptions selection = options.SelectionOptions();
    // Several conditions can be selected together; TreeKeyUp then switches them with one press of
    // the space key.
    selection.Include(toMultiSelect);
    options.SetSelectionOptions(selection);
    TVTStringOptions strings = options.StringOptions();
    // Static text is the second text beside a node's own; TreeGetText fills it with the type of a
    // field.
    strings.Include(toShowStaticText);
    options.SetStringOptions(strings);

    Tree->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { TreeChecked(Node); };
    Tree->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode Node1, PVirtualNode Node2, int,
                                  int& Result) { TreeCompareNodes(Node1, Node2, Result); };
    Tree->OnFreeNode = [this](TCustomVirtualStringTree*, PVirtualNode Node) { TreeFreeNode(Node); };
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int, TVSTTextType TextType,
                             QString& CellText) { TreeGetText(Node, TextType, CellText); };
    Tree->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int,
                               TVSTTextType TextType) { TreePaintText(Canvas, Node, TextType); };
    Tree->OnInitNode = [this](TCustomVirtualStringTree*, PVirtualNode, PVirtualNode Node,
                              TVirtualNodeInitStates& States) { TreeInitNode(Node, States); };
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] { Tree->Guarded([this] { TreeDblClick(); }); });
    // The filter brings the tree's key releases to eventFilter, which handles the space key for a
    // multiple selection.
    Tree->installEventFilter(this);
    // The signal also comes when the code itself sets the text, so whoever calls setPlainText must
    // set FOriginal afterwards.
    connect(FilterEdi, &QPlainTextEdit::textChanged, this, [this] { FilterEdiChange(); });
}

TFilterWizardDlg::~TFilterWizardDlg()
{
    // The tree's nodes point into the model and its hooks into the dialog:
    // both go before the model does.
    Tree->Clear();
    // The hooks go only after Clear, so TreeFreeNode still sees the nodes being freed. The tree is
    // a child widget and is destroyed after the members of this class, so a hook left in place
    // could reach members that no longer exist.
    Tree->OnChecked = nullptr;
    Tree->OnCompareNodes = nullptr;
    Tree->OnFreeNode = nullptr;
    Tree->OnGetText = nullptr;
    Tree->OnPaintText = nullptr;
    Tree->OnInitNode = nullptr;
    Tree->removeEventFilter(this);
}

bool TFilterWizardDlg::Execute(const QString& GroupeName, const TidaFields& Fields, const TWizardFields& Wizards,
                               TTemplateCfg& Filter)
{
    return TTemplateDlg::ExecuteWith<TFilterWizardDlg>(
        [&](TFilterWizardDlg& Dlg) { Dlg.SetFields(Fields, Wizards); }, tmFilter, GroupeName, Filter);
}

void TFilterWizardDlg::SetFields(const TidaFields& Fields, const TWizardFields& Wizards)
{
    // Both lists are indexed by the same FieldIndex of a condition, so they must describe the same
    // fields in the same order.
    FFields = Fields;
    FWizards = Wizards;
}

// --- the tree -------------------------------------------------------------------------

TFilterNode* TFilterWizardDlg::NodeData(PVirtualNode Node) const
{
    // A node stores a pointer to its model node, not a copy, so changes made through the result
    // are changes of the model. Null comes back for a node without data.
    TFilterNode* const* data = Tree->GetNodeData<TFilterNode*>(Node);
    return data ? *data : nullptr;
}

PVirtualNode TFilterWizardDlg::FindNode(const QString& FieldName, const QString& Key)
{
    // Kind 0 is a field and kind 1 a condition. An empty Key finds the field itself, any other key
    // the condition of that field; both names are compared without regard to case.
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n)) {
        const TFilterNode* d = NodeData(n);
        if (!d || d->Data.FieldName.compare(FieldName, Qt::CaseInsensitive) != 0)
            continue;
        if (Key.isEmpty() ? d->Data.Kind == 0 : d->Data.Kind == 1 && d->Data.Key.compare(Key, Qt::CaseInsensitive) == 0)
            return n;
    }
    return nullptr;
}

void TFilterWizardDlg::AddNodes(PVirtualNode Parent, TFilterNode& Node)
{
    // The node keeps the address of Node, so the model's nodes must stay where they are for as
    // long as the tree shows them.
    PVirtualNode added = Tree->AddChildren(Parent, {std::any(&Node)}).front();
    // Initialising at once gives a condition its check box through TreeInitNode before the tick
    // below is set.
    Tree->InitNode(added);
    // The restore ticks the stored conditions; FLoading keeps the value
    // entry out of it.
    if (Node.Data.Kind == 1 && Node.Data.Active)
        Tree->SetCheckState(added, csCheckedNormal);
    for (TFilterNode& child : Node.Children)
        AddNodes(added, child);
}

void TFilterWizardDlg::LoadTemplateData(const QString& Data)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Tree->BeginUpdate();
    // The guard runs on every way out, also when the build throws, so the tree does not stay
    // locked, the wait cursor does not stay on, and later ticks are not ignored because of
    // FLoading.
    const auto restore = qScopeGuard([this] {
        FLoading = false;
        Tree->EndUpdate();
        QApplication::restoreOverrideCursor();
    });
    // The old nodes point into the model that Build replaces, so they have to go first.
    Tree->Clear();
    FLoading = true;
    FTree.Build(FFields, FWizards, Data);
    for (TFilterNode& field : FTree.Nodes()) {
        AddNodes(nullptr, field);
        if (field.Expanded)
            Tree->SetExpanded(FindNode(field.Data.FieldName), true);
    }
    FLoading = false;
    // The stored text as it is: the tree does not rebuild it.
    FilterEdi->setPlainText(FTree.StoredText());
    // Set after setPlainText, whose change signal turns the flag on through FilterEdiChange. The
    // stored flag has to win, or a text that came from the ticks would count as typed by hand.
    FOriginal = FTree.StoredOriginal();
    Tree->SortTree(0, sdAscending);
}

void TFilterWizardDlg::GetTemplateData(QString& Data)
{
    // The text comes from the editor and not from the ticks, so changes typed by hand are stored
    // too, together with the flag that tells them apart.
    Data = FTree.GetTemplateData(FilterEdi->toPlainText(), FOriginal);
}

void TFilterWizardDlg::TreeInitNode(PVirtualNode Node, TVirtualNodeInitStates& InitialStates)
{
    const TFilterNode* d = NodeData(Node);
    if (!d)
        return;
    // Only conditions get a box. Any other node is announced as having children, so that it can be
    // opened.
    if (d->Data.Kind == 1)
        Node->CheckType = ctTriStateCheckBox;
    else
        InitialStates.Include(ivsHasChildren);
}

// Only the pointer is dropped; the model node it points to belongs to FTree.
void TFilterWizardDlg::TreeFreeNode(PVirtualNode Node) { Node->Data.reset(); }

void TFilterWizardDlg::TreeCompareNodes(PVirtualNode Node1, PVirtualNode Node2, int& Result)
{
    const TFilterNode* a = NodeData(Node1);
    const TFilterNode* b = NodeData(Node2);
    // Conditions keep the catalogue's order.
    Result = a && b && a->Data.Kind == 0 && b->Data.Kind == 0 ? TFilterTree::CompareFields(a->Data, b->Data) : 0;
}

void TFilterWizardDlg::TreeGetText(PVirtualNode Node, TVSTTextType TextType, QString& CellText)
{
    const TFilterNode* d = NodeData(Node);
    if (!d)
        return;
    if (TextType == ttStatic) {
        CellText.clear();
        if (d->Data.Kind != 0)
            return;
        // A field with a wizard type shows that type's caption, since it says more than the plain
        // data type, which serves only for fields left unchanged.
        const TWizardDataType wizard = FTree.WizardType(*d);
        CellText = QStringLiteral("- ") + (wizard != wtUnchanged ? WizardDataTypeCaptions[wizard]
                                                                 : FieldTypeCaptions[FTree.FieldType(*d)]);
        return;
    }
    CellText = d->Data.Text;
    if (d->Data.Kind == 1) {
        // Only the first marker is replaced: the text "od %VDS%" with the value 5 reads "od 5".
        // The model's text keeps its marker, so a later value can take the same place.
        const int at = CellText.indexOf(VDS);
        if (at >= 0)
            CellText.replace(at, VDS.size(), d->Data.Value);
    }
}

void TFilterWizardDlg::TreePaintText(QPainter& Canvas, PVirtualNode Node, TVSTTextType TextType)
{
    const TFilterNode* d = NodeData(Node);
    QFont font = Canvas.font();
    // A field is blue and bold while its Active flag is set; UpdateFieldActive brings the flag up
    // to date after each tick.
    if (d && d->Data.Kind == 0 && d->Data.Active) {
        Canvas.setPen(QColor(Qt::blue));
        font.setBold(true);
    }
    if (TextType == ttStatic)
        font.setItalic(true);
    Canvas.setFont(font);
}

void TFilterWizardDlg::UpdateFieldActive(PVirtualNode Node)
{
    // Conditions can be nested, so the parent of a condition may be another condition. The climb
    // ends at the nearest field; if there is none up to the root, the start node itself is
    // updated.
    PVirtualNode field = Node;
    while (field && field != Tree->RootNode()) {
        const TFilterNode* d = NodeData(field);
        if (d && d->Data.Kind == 0)
            break;
        field = field->Parent;
    }
    if (!field || field == Tree->RootNode())
        field = Node;
    if (TFilterNode* d = NodeData(field)) {
        TFilterTree::UpdateActive(*d);
        const QModelIndex i = Tree->IndexOf(field);
        Tree->update(i);
    }
}

void TFilterWizardDlg::SetCheckedQuietly(PVirtualNode Node, bool Checked)
{
    // The old value is put back and not simply false, because TreeChecked calls this while its own
    // FChecking is still set.
    const bool checking = FChecking;
    FChecking = true;
    Tree->SetCheckState(Node, Checked ? csCheckedNormal : csUncheckedNormal);
    FChecking = checking;
}

// --- the value entry --------------------------------------------------------------------

void TFilterWizardDlg::TreeChecked(PVirtualNode Node)
{
    // Ticks set during loading or by SetCheckedQuietly also arrive here and must not open a
    // prompt.
    if (FLoading || FChecking)
        return;
    TFilterNode* c = NodeData(Node);
    if (!c || c->Data.Kind != 1)
        return;
    FChecking = true;
    const auto done = qScopeGuard([this] { FChecking = false; });
    // The node's texts are the work copies: a cancel puts the old ones back.
    const TFilterNodeData before = c->Data;
    // The box has already changed when the tree reports it, so this is the new state, while
    // Data.Active still holds the old one until SetActive runs.
    const bool checked = IsChecked(Tree->CheckState(Node));
    bool ok = true;
    if (checked)
        ok = AskValue(*c);
    // Asked after the prompt, whatever it answered, and also when unticking.
    if (FOriginal && !MessageQuestion(QStringLiteral("Vepsané změny ve filtrovacím dotazu budou smazány.")))
        ok = false;
    // The model is changed first because the text is built from it. BuildFilterText also clears
    // FOriginal, so the question about typed changes is not repeated at the next tick.
    if (ok) {
        FTree.SetActive(*c, checked);
        BuildFilterText();
    } else {
        // AskValue may already have written a new value when the question was answered with no, so
        // these three are restored. Active needs no restoring, as SetActive was not reached.
        c->Data.Text = before.Text;
        c->Data.Value = before.Value;
        c->Data.Filter = before.Filter;
        // A cancelled first tick leaves nothing behind; a condition that
        // stays active keeps its box ticked.
        if (checked != before.Active)
            SetCheckedQuietly(Node, before.Active);
    }
    Tree->update(Tree->IndexOf(Node));
    // The parent is passed because the search for the field climbs upwards from there.
    UpdateFieldActive(Node->Parent);
}

bool TFilterWizardDlg::AskValue(TFilterNode& Condition)
{
    const TFilterNodeData& d = Condition.Data;
    // True means that the condition may become active, whether a value was entered or none is
    // needed; false means cancelled or not available. A condition without a field in both lists is
    // accepted without a prompt.
    const int index = d.FieldIndex;
    if (index < 0 || index >= FFields.size() || index >= FWizards.size())
        return true;
    const TWizardField& wizard = FWizards[index];
    const QString caption = FFields[index].Caption;
    QString label = d.Text;
    // The label is shown before there is a value, so the marker is cut out of it.
    if (const int at = label.indexOf(VDS); at >= 0)
        label.remove(at, VDS.size());
    const QString key = d.Key;

    auto integer = [&](int Width, int32_t Min, int32_t Max) {
        // The prompt starts with the value entered last, or with 0 if there is none. The model is
        // written only after the prompt was confirmed; the other entry helpers keep the same
        // order.
        int32_t v = StrToIntDefDec(d.Value, 0);
        if (!TInputEditDlg::Execute(caption, label, Width, v, Min, Max, 0, QString(), 0))
            return false;
        FTree.EnterInteger(Condition, v);
        return true;
    };
    auto integer64 = [&](int Width, int64_t Min, int64_t Max) {
        int64_t v = StrToInt64DefDec(d.Value, 0);
        if (!TInputEditDlg::Execute(caption, label, Width, v, Min, Max, 0, QString(), 0))
            return false;
        FTree.EnterInteger(Condition, v);
        return true;
    };
    auto number = [&](int Width, int Decimals, double Max) {
        double v = StrToFloatDefDot(d.Value, 0);
        // The range is symmetric, from -Max to Max, so one limit per type is enough.
        if (!TInputEditDlg::Execute(caption, label, Width, v, Decimals, -Max, Max, 0, QString(), 0))
            return false;
        FTree.EnterFloat(Condition, v);
        return true;
    };
    auto text = [&](int Width, int MaxLength) {
        QString v = d.Value;
        if (!TInputEditDlg::Execute(caption, label, Width, v, MaxLength, ipRequired))
            return false;
        FTree.EnterText(Condition, v);
        return true;
    };
    // The items chosen last time, as texts, so that a picker opens with them selected.
    const QStringList preselection = TFilterTree::Preselection(Condition, wizard.DataType);
    // After a picker over numbered items: the chosen ones and their names.
    auto picked = [&](const auto& Ids, bool Chosen, auto&& NameOf) {
        // A cancelled picker may have changed the list, but nothing of it reaches the model.
        if (!Chosen)
            return false;
        FTree.EnterPicked(Condition, Wide(Ids), Names(Ids, NameOf));
        return true;
    };
    // The largest finite values of single and double precision.
    constexpr double SingleMax = 3.4028234663852886e38;
    constexpr double DoubleMax = 1.7976931348623157e308;

    // These conditions test for a missing value and need none themselves. They are caught before
    // the switch, or a date prompt or the company picker would open for them.
    if (key == QStringLiteral("NullDate") || key == QStringLiteral("NullTime") ||
        key == QStringLiteral("NullDateTime") || (wizard.DataType == wtCompany && key == QStringLiteral("undefined"))) {
        FTree.EnterNothing(Condition);
        return true;
    }
    switch (wizard.DataType) {
    case wtUnchanged:
        // Without a wizard type the data type of the field decides. The bounds are those of that
        // type, so a number that its column cannot hold is refused at entry: 255 is the highest
        // for a byte, 127 for a signed 8-bit number.
        switch (FFields[index].DataType) {
        case idaByte:
            return integer(50, 0, 255);
        case idaWord16:
            return integer(50, 0, 65535);
        case idaWord32:
            // The whole unsigned range: the 64-bit entry holds it.
            return integer64(50, 0, 4294967295);
        case idaInt8:
            return integer(50, -128, 127);
        case idaInt16:
            return integer(50, -32768, 32767);
        case idaInt32:
            return integer(100, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        case idaInt64:
            return integer64(100, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        case idaSingle:
            return number(100, 6, SingleMax);
        case idaDouble:
        // An extended value is kept as a double here: it gets the double's range.
        case idaExtended:
            return number(100, 6, DoubleMax);
        // A character field takes a text of at most one character.
        case idaUniChar:
        case idaAnsiChar:
            return text(20, 1);
        case idaUniString:
        case idaAnsiString:
            return text(200, 0);
        case idaUniText:
        case idaAnsiText:
            // Existence asks nothing: only the conditions with a value do.
            return Condition.Template.contains(VDS) ? text(200, 0) : true;
        case idaDate:
        case idaTime:
        case idaDateTime:
            return EditDateCondition(caption, Condition);
        default:
            return true;
        }
    // From here on the wizard type decides and the data type of the field is not looked at.
    case wtCurrency:
        return number(120, 2, DoubleMax);
    case wtStreetName:
        return text(200, 0);
    case wtCreationTime:
    case wtUpdateTime:
        return EditDateCondition(caption, Condition);
    case wtCrossing1:
    case wtCrossing2:
    case wtJunction1:
    case wtJunction2:
        return integer(100, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    case wtGrfNumber:
        return integer(50, 0, std::numeric_limits<int32_t>::max());
    case wtGrfSpecif: {
        const IGrfAppInterfacePtr app = App();
        // Without the application the mode is 0, and the condition is accepted with no value. Mode
        // 1 asks for a plain number and mode 2 opens the application's own picker.
        const int mode = app ? app->GrfSpecifMode() : 0;
        if (mode == 1)
            return integer(50, 0, std::numeric_limits<int32_t>::max());
        if (mode != 2)
            return true;
        int32_t specif = StrToIntDefDec(d.Value, 0);
        // The application cannot be null here, because only an existing one can have answered with
        // mode 2.
        if (!app->SelectGrfSpecif(specif))
            return false;
        FTree.EnterSpecif(Condition, specif);
        return true;
    }
    case wtWard: {
        const auto dst = NeededLayer<ILayerDst>(ltDst);
        if (!dst)
            return false;
        // The list is both input and output: it goes in with the previous choice and comes back
        // with the new one. The other numbered pickers work in the same way, differing in the
        // layer and the width of the ids.
        QList<int16_t> wards = Numbers<int16_t>(preselection);
        const bool chosen = dst->MultiSelectWard(wards);
        return picked(wards, chosen, [&](int16_t n) { return dst->GetWardName(n, QString()); });
    }
    case wtDistrict: {
        const auto dst = NeededLayer<ILayerDst>(ltDst);
        if (!dst)
            return false;
        QList<uint32_t> ids = Numbers<uint32_t>(preselection);
        const bool chosen = dst->MultiSelect(ids);
        return picked(ids, chosen, [&](uint32_t n) { return dst->GetName(int32_t(n), QString()); });
    }
    case wtStreet:
    case wtStreetNumber: {
        const auto stn = NeededLayer<ILayerStn>(ltStn);
        if (!stn)
            return false;
        QList<int32_t> ids = Numbers<int32_t>(preselection);
        const bool chosen = stn->MultiSelectStreet(ids);
        return picked(ids, chosen, [&](int32_t n) { return stn->StreetName(n, QString()); });
    }
    case wtRoad: {
        const auto rdn = NeededLayer<ILayerRdn>(ltRdn);
        if (!rdn)
            return false;
        // Roads are identified by texts, so the list goes to the picker and the model as it is,
        // without Numbers or picked.
        QStringList roads = preselection;
        if (!rdn->MultiSelectRoad(roads))
            return false;
        FTree.EnterRoads(Condition, roads);
        return true;
    }
    case wtCadaster: {
        const auto cad = NeededLayer<ILayerCad>(ltCad);
        if (!cad)
            return false;
        QList<uint32_t> ids = Numbers<uint32_t>(preselection);
        const bool chosen = cad->MultiSelect(ids);
        return picked(ids, chosen, [&](uint32_t n) { return cad->GetName(int32_t(n), QString()); });
    }
    case wtSector: {
        const auto sec = NeededLayer<ILayerSec>(ltSec);
        if (!sec)
            return false;
        QList<uint32_t> ids = Numbers<uint32_t>(preselection);
        const bool chosen = sec->MultiSelect(ids);
        return picked(ids, chosen, [&](uint32_t n) { return sec->Name(int32_t(n), QString()); });
    }
    case wtLgtCodeFile: {
        const auto lgt = NeededLayer<ILayerLgt>(ltLgt);
        if (!lgt)
            return false;
        QList<int32_t> ids = Numbers<int32_t>(preselection);
        // The wizard's parameter names the code file; the same one must be used to read the texts
        // of the chosen codes.
        const bool chosen = lgt->MutliSelectCodeNumber(wizard.Params, ids);
        return picked(ids, chosen, [&](int32_t n) { return lgt->GetCodeText(wizard.Params, n); });
    }
    case wtRegion:
    case wtTownship:
    case wtVillage: {
        // The three kinds of area share one interface and differ only in the layer that is asked
        // for.
        const TLayerType type = wizard.DataType == wtRegion ? ltReg : wizard.DataType == wtTownship ? ltTws : ltVlg;
        const auto areas = NeededLayer<ILayerAreaNames>(type);
        if (!areas)
            return false;
        QList<uint32_t> ids = Numbers<uint32_t>(preselection);
        const bool chosen = areas->MultiSelect(ids);
        return picked(ids, chosen, [&](uint32_t n) { return areas->GetName(int32_t(n), QString()); });
    }
    case wtCreationUser:
    case wtUpdateUser:
    case wtUser: {
        TCardinalDynArray ids = Numbers<uint32_t>(preselection);
        // The administration manager only supplies the names. If it is missing, users can still be
        // picked and appear by number, so id 7 shows as "7".
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        const bool chosen = TbrwUsersInfo::MultiSelect(uikUser, ids);
        return picked(ids, chosen, [&](uint32_t n) { return admin ? admin->GetUserName(n) : QString::number(n); });
    }
    case wtCompany: {
        TCompanyRecs recs;
        // The records go in with the code book and id only. The names are read from the records
        // after the picker returns, and empty ones are left out as in Names.
        for (uint32_t id : Numbers<uint32_t>(preselection)) {
            TCompanyRec r;
            r.CodeBookName = wizard.Params;
            r.Id = id;
            recs << r;
        }
        if (!TBrwCompanyFile::MultiSelect(wizard.Params, recs, false))
            return false;
        QList<int64_t> ids;
        QStringList names;
        for (const TCompanyRec& r : recs) {
            ids << r.Id;
            if (!r.Name.isEmpty())
                names << r.Name;
        }
        FTree.EnterPicked(Condition, ids, names);
        return true;
    }
    case wtSpecial: {
        const IGrfAppInterfacePtr app = App();
        // The application changes this copy; the condition gets it only after the choice was
        // confirmed. Without an application the tick is refused with no message.
        QString value = d.Value;
        if (!app || !app->SelectSpecial(wizard.Name, wizard.Params, key, value))
            return false;
        FTree.EnterSpecial(Condition, value);
        return true;
    }
    case wtIskn: {
        const auto par = NeededLayer<ILayerPar>(ltPar);
        if (!par)
            return false;
        QVariant value;
        if (!par->SelectSpecial(wizard.Name, value))
            return false;
        // The description is asked for the new value, so it has to follow the choice.
        FTree.EnterParcels(Condition, value, par->SpecialDescription(wizard.Name, value));
        return true;
    }
    default:
        return true;
    }
}

bool TFilterWizardDlg::EditDateCondition(const QString& Caption, TFilterNode& Condition)
{
    const QString key = Condition.Data.Key;
    const QString value = Condition.Data.Value;
    // The key decides the wording: Before asks "do", the upper end, and any other key "od", the
    // lower one. The prefix goes in front of the label of whichever prompt follows.
    const bool before = key.startsWith(QStringLiteral("Before"));
    const QString from = before ? QStringLiteral("do ") : QStringLiteral("od ");
    if (key == QStringLiteral("NullDate") || key == QStringLiteral("NullTime") || key == QStringLiteral("NullDateTime")) {
        FTree.EnterNothing(Condition);
        return true;
    }
    // A whole number asked with that label, step and no bounds.
    auto whole = [&](const QString& Label, int32_t Increment) {
        int32_t n = StrToIntDefDec(value, 0);
        if (!TInputEditDlg::Execute(Caption, Label, 60, n, 0, 0, Increment, QString(), 0))
            return false;
        FTree.EnterInteger(Condition, n);
        return true;
    };
    if (key == QStringLiteral("AfterDate") || key == QStringLiteral("BeforeDate")) {
        // A stored value that is empty or cannot be read leaves the prompt at today's date; the
        // time and date-time prompts below fall back to the current time in the same way.
        TDateTime d = 0;
        if (!TryStrToDate(value, d))
            d = Date();
        if (!TInputEditDlg::ExecuteDate(Caption, from + QStringLiteral("dne"), d, 0))
            return false;
        FTree.EnterDate(Condition, d);
        return true;
    }
    if (key == QStringLiteral("AfterTime") || key == QStringLiteral("BeforeTime")) {
        TDateTime t = 0;
        if (!TryStrToTime(value, t))
            t = Time();
        if (!TInputEditDlg::ExecuteTime(Caption, from + QStringLiteral("hodiny"), t, 0))
            return false;
        FTree.EnterTime(Condition, t);
        return true;
    }
    if (key == QStringLiteral("AfterDateTime") || key == QStringLiteral("BeforeDateTime")) {
        TDateTime moment = 0;
        if (!TryStrToDateTime(value, moment))
            moment = Now();
        // The whole part of a TDateTime is the day and the fraction the time of day: 45000.75
        // splits into day 45000 and 0.75, which is 18:00.
        TDateTime day = std::trunc(moment);
        TDateTime time = moment - day;
        TInputEditDlg dlg;
        dlg.AddDate(from + QStringLiteral("dne"), day, 0);
        dlg.AddTime(QString(), time, 0);
        if (!dlg.Execute(Caption))
            return false;
        // Only the whole part of the day and the fraction of the time are joined, so neither field
        // can shift the other: day 45001 and time 0.25 give 45001.25, six in the morning.
        FTree.EnterDateTime(Condition, std::trunc(day) + (time - std::trunc(time)));
        return true;
    }
    // The keys with Current store an offset from the present moment instead of a fixed date. The
    // number may be negative; the prompts differ only in their unit and step.
    if (key == QStringLiteral("AfterCurrentDate") || key == QStringLiteral("BeforeCurrentDate"))
        return whole(from + QStringLiteral("dnes +/- dny"), 0);
    if (key == QStringLiteral("AfterCurrentTime") || key == QStringLiteral("BeforeCurrentTime"))
        return whole(from + QStringLiteral("teď +/- hodiny"), 0);
    if (key == QStringLiteral("AfterCurrentDay") || key == QStringLiteral("BeforeCurrentDay"))
        return whole(from + QStringLiteral("dnes +/- dny"), 1);
    if (key == QStringLiteral("AfterCurrentWorkDay") || key == QStringLiteral("BeforeCurrentWorkDay"))
        return whole(from + QStringLiteral("dnes +/- prac. dny"), 1);
    if (key == QStringLiteral("AfterCurrentDateTime") || key == QStringLiteral("BeforeCurrentDateTime")) {
        // Hours edited as whole days and the hours left, both with the sign.
        const int64_t h = StrToInt64DefDec(value, 0);
        // Division and remainder both round towards zero, so the two parts have the same sign: -50
        // hours give -2 days and -2 hours. The remainder therefore stays within the bounds -23 to
        // 23 of its field.
        int32_t days = int32_t(h / 24);
        int32_t hours = int32_t(h % 24);
        TInputEditDlg dlg;
        dlg.AddInteger(from + QStringLiteral("teď +/- "), 60, days, -1000, 1000, 1, QStringLiteral("dny"), 0);
        dlg.AddInteger(QString(), 60, hours, -23, 23, 1, QStringLiteral("hodiny"), 0);
        if (!dlg.Execute(Caption))
            return false;
        // The signs may differ after editing: 1 day and -2 hours give 22. Widening the days first
        // makes the product a 64-bit one.
        FTree.EnterInteger(Condition, int64_t(days) * 24 + hours);
        return true;
    }
    // An unknown key needs no value, so the tick is accepted.
    return true;
}

// --- the text ---------------------------------------------------------------------------

void TFilterWizardDlg::BuildFilterText()
{
    // Setting the text raises the change signal, which sets FOriginal; the flag is cleared only
    // afterwards, because this text comes from the ticks.
    FilterEdi->setPlainText(FTree.BuildFilterText());
    FOriginal = false;
    UpdateTemplateMenu();
}

void TFilterWizardDlg::FilterEdiChange()
{
    // Runs for each change of the text, typed or set by the code. BuildFilterText and
    // LoadTemplateData correct the flag after their own changes, so it stays set only for typing.
    FOriginal = true;
    UpdateTemplateMenu();
}

void TFilterWizardDlg::UpdateCaption()
{
    // A filter without a name is a new one; otherwise the title tells whether the edited filter is
    // shared or private.
    if (FTemplateName.isEmpty()) {
        setWindowTitle(QStringLiteral("Vytváření nového filtru"));
        return;
    }
    QString caption = QStringLiteral("Editace ");
    caption += FTemplateAccess == tacCommon ? QStringLiteral("společného ") : QStringLiteral("soukromého ");
    caption += QStringLiteral("filtru ");
    caption += FTemplateName;
    setWindowTitle(caption);
}

void TFilterWizardDlg::UpdateTemplateMenu()
{
    TTemplateDlg::UpdateTemplateMenu();
    // Comes after the inherited update, so this rule decides last: an empty filter text cannot be
    // confirmed.
    OKBtn->setEnabled(!FilterEdi->toPlainText().isEmpty());
}

// --- keyboard and mouse -------------------------------------------------------------------

void TFilterWizardDlg::TreeDblClick()
{
    PVirtualNode node = Tree->FocusedNode();
    const TFilterNode* d = NodeData(node);
    if (!d || d->Data.Kind != 1)
        return;
    // Ticking a box that is already ticked would change nothing, so TreeChecked is called directly
    // and asks for the value again. For an empty box, setting the state leads there through the
    // OnChecked hook.
    if (IsChecked(Tree->CheckState(node)))
        TreeChecked(node);
    else
        Tree->SetCheckState(node, csCheckedNormal);
}

void TFilterWizardDlg::TreeKeyUp(int Key)
{
    if (Key != Qt::Key_Space)
        return;
    PVirtualNode focused = Tree->FocusedNode();
    // The focused node is left out, and so are nodes without a box. Each of the others is switched
    // from its own state, so a mixed selection stays mixed, and each newly ticked condition asks
    // for its own value.
    for (PVirtualNode node : Tree->GetSortedSelection(true)) {
        if (node == focused || Tree->CheckType(node) == vt::ctNone)
            continue;
        Tree->SetCheckState(node, IsChecked(Tree->CheckState(node)) ? csUncheckedNormal : csCheckedNormal);
    }
}

bool TFilterWizardDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Tree && Event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // A key held down produces repeated release events; only the real release counts, or the
        // boxes would flip again and again.
        if (!key->isAutoRepeat())
            Tree->Guarded([&] { TreeKeyUp(key->key()); });
    }
    return TTemplateDlg::eventFilter(Watched, Event);
}
