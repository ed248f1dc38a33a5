/*
 * Lets the user edit, in a table, the rules for creating objects along a guiding line: each rule
 * is a column, with its settings in the fixed top rows and the stations along the line below them.
 * All data sits in the dialog's one Rules object, which the model and the delegate only refer to.
 * Cell edits reach it through the model's setData, while menu actions, keys and mouse clicks
 * change it directly and must then call Changed, which resets the model and restores the current
 * cell. Execute hands in the line and returns the document built from the rules, and an OK is
 * first checked by FormCloseQuery.
 */
#include "kernel/layers/grf/AutoCreateDlg.h"

#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfAppLevel.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// When set, it is called from FormShow through a zero timer with the dialog as its argument.
std::function<void(TAutoCreateDlg&)> TAutoCreateDlg::OnShownForTest;

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

// The position of a caption is its row number, and the model, the delegate and CellAction all rely
// on this order. There must be a caption for each fixed row, because data() indexes the list by
// row.
const QStringList RowCaptions{QString::fromUtf8("Vrstva"), QString::fromUtf8("Druh"), QString::fromUtf8("Umístění"),
                              QString::fromUtf8("Odstup"), QString::fromUtf8("Šířka")};

// An index of 0 or less, or a missing image list, gives an empty icon, so callers may pass the "no
// mark" values straight in.
QIcon Image(int Index)
{
    const TBtnImageList* images = SharedButtonImages();
    return images && Index > 0 ? images->GetIcon(Index) : QIcon();
}

// The work file's levels and the application's permissions for the
// automatic creation.
TAutoCreateLevels WorkLevels()
{
    // Each callback asks for the layer again instead of keeping a pointer, so its answer follows
    // the work file in use at the time of the call.
    TAutoCreateLevels levels;
    levels.Permitted = [] {
        QList<uint16_t> out;
        const ILayerGRFPtr grf = GrfLayer();
        const IObjLevelsPtr objs = grf ? grf->WorkLevelObj() : nullptr;
        const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
        // Without a level object the list is empty; without an application, on the other hand, no
        // level is filtered out.
        if (!objs)
            return out;
        const QString table = grf->WorkTableName();
        for (int i = 0; i < objs->LevelCount(); ++i) {
            const uint16_t level = objs->GetLevelRec(i).Number;
            QString log;
            // A level is offered only when the application permits it for automatic creation and
            // also allows that action on it in the work table.
            if (app && (!app->GetActionLevelPermited(dbaAutoCreate, level) ||
                        !app->FileAccessAction(table, level, dbaAutoCreate, log)))
                continue;
            out << level;
        }
        return out;
    };
    levels.ShortName = [](uint16_t Level) {
        const ILayerGRFPtr grf = GrfLayer();
        const IObjLevelsPtr objs = grf ? grf->WorkLevelObj() : nullptr;
        // A level that does not exist in the work file gives an empty name.
        return objs && objs->GetLevelExists(Level) ? objs->GetLevelShortName(Level, QString(), false) : QString();
    };
    levels.AllowsKind = [](uint16_t Level, uint8_t Kind) {
        const ILayerGRFPtr grf = GrfLayer();
        const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
        // With no application there is nothing to restrict the kinds, so each one is allowed.
        return !app || app->GetLevel(Level).Kinds.Contains(Kind);
    };
    return levels;
}

// Combo and number editors of the fixed rows, and the two mark images of
// the station rows.
class TAutoCreateDelegate : public QStyledItemDelegate
{
public:
    TAutoCreateDelegate(TAutoCreateDlg& Dlg) : QStyledItemDelegate(&Dlg), FDlg(Dlg) {}

    // Column 0 holds the captions, so rule 0 stands in column 1. Rows 0 to 2 choose from a list
    // and the rest are numbers; station rows do not get here because flags() leaves them not
    // editable.
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const override
    {
        const int rule = Index.column() - 1, row = Index.row();
        if (row <= 2) {
            auto* combo = new QComboBox(Parent);
            if (row == 0)
                combo->addItems(FDlg.Rules.LevelItems());
            else if (row == 1)
                combo->addItems(FDlg.Rules.KindItems(rule));
            else
                combo->addItems(TAutoCreateRules::PlacementNames());
            return combo;
        }
        auto* spin = new QDoubleSpinBox(Parent);
        spin->setDecimals(3);
        // The spin box rounds and clamps what it is given: 1.23456 opens as 1.235 and 1500 as
        // 1000, and that is the value written back on commit.
        spin->setRange(0, 1000);
        return spin;
    }
    // Reads the rule directly, because the model's data() returns nothing for the edit role.
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        const TAutoCreateRule& r = FDlg.Rules.FRule[Index.column() - 1];
        if (auto* combo = qobject_cast<QComboBox*>(Editor)) {
            const QString current = Index.row() == 0   ? FDlg.Rules.LevelText(r.Level)
                                    : Index.row() == 1 ? TAutoCreateRules::KindName(r.Kind)
                                                       : TAutoCreateRules::PlacementNames()[r.Placement];
            // findText gives -1 when the current text is not among the items offered; the first
            // item is then selected instead.
            combo->setCurrentIndex(std::max(0, int(combo->findText(current))));
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(Editor)) {
            spin->setValue(Index.row() == 3 ? r.Distance : r.Width);
        }
    }
    // A list hands over its text, not its position; the model's setData turns the text back into a
    // value.
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(Editor))
            Model->setData(Index, combo->currentText(), Qt::EditRole);
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(Editor))
            Model->setData(Index, spin->value(), Qt::EditRole);
    }
    // The base class draws the cell and its selection first, then the marks go on top. Caption
    // cells and fixed rows have none.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::paint(Painter, Option, Index);
        if (Index.column() == 0 || Index.row() < TAutoCreateModel::FixedRows)
            return;
        const auto [start, stop] =
            FDlg.Model->MarkImages(Index.column() - 1, Index.row() - TAutoCreateModel::FixedRows);
        // The start mark covers 2 to 18 pixels from the left edge of the cell and the stop mark 20
        // to 36. The click test in eventFilter uses the same numbers, so both places have to
        // change together.
        const int size = 16;
        const QRect r = Option.rect;
        if (start > 0)
            Image(start).paint(Painter, QRect(r.left() + 2, r.top() + (r.height() - size) / 2, size, size));
        if (stop > 0)
            Image(stop).paint(Painter, QRect(r.left() + 4 + size, r.top() + (r.height() - size) / 2, size, size));
    }

private:
    TAutoCreateDlg& FDlg;
};

} // namespace

// ---- the model ----------------------------------------------------------------------------------

TAutoCreateModel::TAutoCreateModel(TAutoCreateRules& Rules, QObject* Parent) : QAbstractTableModel(Parent), FRules(Rules)
{
}

// The table is flat, so a valid parent has no rows. Three stations give FixedRows plus 3.
int TAutoCreateModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : FixedRows + int(FRules.FStat.size());
}

// One column of captions and one for each rule, so the last rule stands in the column equal to the
// number of rules.
int TAutoCreateModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : 1 + int(FRules.FRule.size());
}

// Gives the start and stop image of one station cell; 0 or less means no image, and {-1, -1} is an
// index out of range. Rules of kind 1 have a single mark at each station. For the others the last
// station has no start and the first no stop: of three stations, the first shows a start, the
// middle one both and the last a stop. The lower number of each pair of images is the sign that is
// set.
QPair<int, int> TAutoCreateModel::MarkImages(int Rule, int Stat) const
{
    if (Rule < 0 || Rule >= FRules.FRule.size() || Stat < 0 || Stat >= FRules.FStat.size())
        return {-1, -1};
    const bool point = FRules.FRule[Rule].Kind == 1;
    const int last = int(FRules.FStat.size()) - 1;
    int start = -1, stop = -1;
    if (point)
        start = FRules.HasSign(Rule, Stat, stStart) ? 349 : 350;
    else {
        start = Stat == last ? 0 : FRules.HasSign(Rule, Stat, stStart) ? 347 : 348;
        if (Stat > 0)
            stop = FRules.HasSign(Rule, Stat, stStop) ? 345 : 346;
    }
    return {start, stop};
}

// Column 0 gives the captions and station values in bold, the other columns the settings of their
// rule. Station cells return no display text, since the delegate paints their marks.
QVariant TAutoCreateModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid())
        return {};
    const int row = Index.row(), col = Index.column();
    if (col == 0) {
        if (Role == Qt::DisplayRole)
            return row < FixedRows ? RowCaptions[row] : FloatToStr(FRules.FStat[row - FixedRows]);
        if (Role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const TAutoCreateRule& r = FRules.FRule[col - 1];
    if (Role == Qt::DisplayRole && row < FixedRows) {
        switch (row) {
        case 0:
            return FRules.LevelText(r.Level);
        case 1:
            return TAutoCreateRules::KindName(r.Kind);
        case 2:
            return TAutoCreateRules::PlacementNames()[r.Placement];
        case 3:
            return FloatToStr(r.Distance);
        default:
            return FloatToStr(r.Width);
        }
    }
    if (Role == Qt::DecorationRole) {
        // Kinds 1 to 3 use images 165 to 167; another kind shows its text without an icon.
        if (row == 1 && r.Kind >= 1 && r.Kind <= 3)
            return Image(164 + r.Kind);
        if (row == 2)
            return Image(341 + r.Placement);
    }
    // Offers the same pair of images the delegate paints, so the state of the marks can be read
    // from the model.
    if (Role == Qt::UserRole && row >= FixedRows) {
        const auto [start, stop] = MarkImages(col - 1, row - FixedRows);
        return QVariantList{start, stop};
    }
    return {};
}

// Rules are numbered from 1, as "1.", "2."; the caption column has an empty header.
QVariant TAutoCreateModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    return Section == 0 ? QString() : QString::number(Section) + QLatin1Char('.');
}

// Station cells can be selected but not edited: their marks are switched through the dialog's
// CellAction.
Qt::ItemFlags TAutoCreateModel::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Index.column() > 0 && Index.row() < FixedRows)
        f |= Qt::ItemIsEditable;
    return f;
}

// Refuses the caption column and the station rows. Rows 0 to 2 take the text chosen in the list,
// the remaining ones a number.
bool TAutoCreateModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (Role != Qt::EditRole || Index.column() < 1 || Index.row() >= FixedRows)
        return false;
    const int rule = Index.column() - 1;
    switch (Index.row()) {
    case 0:
        FRules.SetLevelText(rule, Value.toString());
        break;
    case 1:
        FRules.SetKindText(rule, Value.toString());
        break;
    case 2:
        FRules.SetPlacementText(rule, Value.toString());
        break;
    case 3:
        FRules.FRule[rule].Distance = Value.toDouble();
        break;
    default:
        FRules.FRule[rule].Width = Value.toDouble();
        break;
    }
    // The whole table is announced as changed, not just the edited cell.
    Changed();
    return true;
}

// Needed whenever rules or stations were added or removed, because the number of rows or columns
// is then different. A reset also makes the view forget its current cell, which the dialog has to
// restore.
void TAutoCreateModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// Announces new contents without a reset, so the view keeps its current cell. It fits only when
// the numbers of rows and columns are unchanged.
void TAutoCreateModel::Changed()
{
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---- the dialog -------------------------------------------------------------------------------------

TAutoCreateDlg::TAutoCreateDlg(QWidget* Owner) : TTemplateDlg(Owner), Rules(WorkLevels())
{
    setObjectName(QStringLiteral("AutoCreateDlg"));
    setWindowTitle(u("Automatická tvorba"));
    resize(640, 420);
    // The model works on the dialog's own Rules by reference, so the dialog can change them
    // directly and then tell the model.
    Model = new TAutoCreateModel(Rules, this);
    Tree = new QTableView(ClientArea());
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setModel(Model);
    Tree->setItemDelegate(new TAutoCreateDelegate(*this));
    // The view opens no editor by itself; CellAction calls edit() for the cells that need one.
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->setSelectionBehavior(QAbstractItemView::SelectItems);
    Tree->verticalHeader()->hide();
    Tree->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Both need the filter: key presses arrive at the table, mouse presses at its viewport.
    Tree->installEventFilter(this);
    Tree->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Tree);
    // The selection model comes into being with setModel, so this connection has to follow it.
    // Which actions are enabled depends on the current cell, hence the update on each move.
    connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateTemplateMenu(); });
    // A double click acts like Space without Shift; CellAction ignores it in the caption column.
    connect(Tree, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& I) { CellAction(I.row(), I.column(), false); });

    A_RuleInsert = NewAction("A_RuleInsert", u("Vložit předpis"),
                             u("Vytvořit předpis pro generování  objektů podle řídící čáry"),
                             &TAutoCreateDlg::A_RuleInsertExecute);
    A_RuleAdd = NewAction("A_RuleAdd", u("Přidat předpis"),
                          u("Vytvořit předpis pro generování  objektů podle řídící čáry o přidat jej na konec seznamu"),
                          &TAutoCreateDlg::A_RuleAddExecute);
    A_RuleDelete = NewAction("A_RuleDelete", u("Odebrat předpis"),
                             u("Odebrat předpis pro generování objektů podle zadané linie"),
                             &TAutoCreateDlg::A_RuleDeleteExecute);
    A_RuleClear = NewAction("A_RuleClear", u("Vymazat všechny předpisy"), u("Odebrat všechny předpisy"),
                            &TAutoCreateDlg::A_RuleClearExecute);
    A_SignSelectRule = NewAction("A_SignSelectRule", u("Označit všechny staničení"),
                                 u("Označit všechny staničení v předpisu"), nullptr);
    // Actions created with a null method are connected here. Like the others, they change the
    // rules first and call Changed afterwards.
    connect(A_SignSelectRule, &QAction::triggered, this, [this] {
        Rules.SignSelectRule(FocusedRule(), true);
        Changed();
    });
    A_SignDeselectRule = NewAction("A_SignDeselectRule", u("Odznačit všechny staničení"),
                                   u("Odebrat všechny vybraná staničení v přčedpisu"), nullptr);
    connect(A_SignDeselectRule, &QAction::triggered, this, [this] {
        Rules.SignSelectRule(FocusedRule(), false);
        Changed();
    });
    A_StanDim = NewAction("A_StanDim", u("Korekce staničení .."), QString(), &TAutoCreateDlg::A_StanDimExecute);
    A_StanInsert =
        NewAction("A_StanInsert", u("Přidat staničení .."), QString(), &TAutoCreateDlg::A_StanInsertExecute);
    A_StanInsert->setShortcut(QKeySequence(Qt::Key_Insert));
    A_StanInsertLine = NewAction("A_StanInsertLine", u("Přidat staničení zlomů čáry"), QString(), nullptr);
    connect(A_StanInsertLine, &QAction::triggered, this, [this] {
        Rules.StanInsertLine();
        Changed();
    });
    A_StanDelete =
        NewAction("A_StanDelete", u("Odebrat staničení"), QString(), &TAutoCreateDlg::A_StanDeleteExecute);
    A_StanDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    A_StanDeleteEmpty = NewAction("A_StanDeleteEmpty", u("Odebrat všechna nepoužitá staničení"), QString(), nullptr);
    connect(A_StanDeleteEmpty, &QAction::triggered, this, [this] {
        Rules.StanDeleteEmpty();
        Changed();
    });
    A_StanClear = NewAction("A_StanClear", u("Odebrat všechna staničení"), QString(), nullptr);
    connect(A_StanClear, &QAction::triggered, this, [this] {
        Rules.StanClear();
        Changed();
    });
    RulesMnu = MainMnu->addMenu(u("Předpisy"));
    RulesMnu->addActions({A_RuleInsert, A_RuleAdd, A_RuleDelete, A_RuleClear});
    RulesMnu->addSeparator();
    RulesMnu->addActions({A_SignSelectRule, A_SignDeselectRule});
    StationsMnu = MainMnu->addMenu(u("Staničení"));
    StationsMnu->addAction(A_StanDim);
    StationsMnu->addSeparator();
    StationsMnu->addActions({A_StanInsert, A_StanInsertLine, A_StanDelete, A_StanClear});
}

// Run may be null, and the caller then connects the action itself. The action is also added to the
// dialog, so its shortcut works wherever the focus is inside it, even when no menu holds the
// action. An empty hint leaves the status tip empty but uses the caption as the tool tip.
QAction* TAutoCreateDlg::NewAction(const char* Name, const QString& Caption, const QString& Hint,
                                   void (TAutoCreateDlg::*Run)())
{
    auto* a = new QAction(Caption, this);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint.isEmpty() ? Caption : Hint);
    a->setStatusTip(Hint);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    if (Run)
        connect(a, &QAction::triggered, this, [this, Run] { (this->*Run)(); });
    return a;
}

// Shows the dialog for one line and returns the resulting document. Rules is the output here; it
// is cleared first, so after a cancel the caller holds null and not an older document.
bool TAutoCreateDlg::Execute(const TDynCoordFArray& Line, IXmlDocumentPtr& Rules)
{
    Rules.reset();
    const ICfgMgrPtr cfgMgr = Map ? Map->GetCfg() : nullptr;
    const IMapCfgStoragePtr cfg = cfgMgr ? cfgMgr->GetDyn() : nullptr;
    const QString section = QStringLiteral("TAutoCreateDlg");
    // Without a configuration the dialog starts from a default template and nothing is stored
    // afterwards.
    TTemplateCfg tpl = cfg ? TTemplateDlg::LoadCfg(cfg, section, tmAutoCreate, QStringLiteral("AutoCreate"))
                           : TTemplateCfg();
    IXmlDocumentPtr built;
    // One callback puts the line into the dialog's rules, the other takes the document built from
    // them while the dialog still exists. Both capture locals by reference, so they must run
    // within this call.
    const bool ok = TTemplateDlg::ExecuteWith<TAutoCreateDlg>(
        [&Line](TAutoCreateDlg& D) { D.Rules.FLine = Line; }, [&built](TAutoCreateDlg& D) { built = D.Rules.BuildRules(); },
        tmAutoCreate, QStringLiteral("AutoCreate"), tpl);
    if (!ok)
        return false;
    // Reached only after OK, so a cancelled dialog leaves the stored settings as they were.
    if (cfg)
        TTemplateDlg::SaveCfg(cfg, section, tpl);
    Rules = built;
    return true;
}

// Replaces all rules from the template text. The new set may have other numbers of rows and
// columns, so the model is reset and the widths are set again before a cell is focused.
void TAutoCreateDlg::LoadTemplateData(const QString& Data)
{
    Rules.DataToForm(Data);
    Model->Reset();
    for (int c = 0; c < Model->columnCount(); ++c)
        Tree->setColumnWidth(c, c == 0 ? 80 : 100);
    // Starts at the first station of the first rule, or in the caption column when there is no
    // rule.
    Focus(TAutoCreateModel::FixedRows, Rules.FRule.isEmpty() ? 0 : 1);
    UpdateTemplateMenu();
}

void TAutoCreateDlg::GetTemplateData(QString& Data)
{
    Data = Rules.FormToData();
}

void TAutoCreateDlg::UpdateCaption()
{
    if (FTemplateName.isEmpty())
        setWindowTitle(u("Automatická tvorba - nové předpisy"));
    else
        setWindowTitle(u("Automatická tvorba - ") + (FTemplateAccess == tacCommon ? u("společná") : u("soukromá")) +
                       u(" šablona předpisů ") + FTemplateName);
}

// The index of the rule in the current column, or -1 when there is no current cell or it lies
// among the captions. Column 3 gives rule 2.
int TAutoCreateDlg::FocusedRule() const
{
    const QModelIndex i = Tree->currentIndex();
    return i.isValid() && i.column() >= 1 ? i.column() - 1 : -1;
}

int TAutoCreateDlg::FocusedRow() const
{
    const QModelIndex i = Tree->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// A position outside the table gives an invalid index and the current cell stays where it is.
void TAutoCreateDlg::Focus(int Row, int Column)
{
    const QModelIndex i = Model->index(Row, Column);
    if (i.isValid())
        Tree->setCurrentIndex(i);
}

void TAutoCreateDlg::UpdateTemplateMenu()
{
    TTemplateDlg::UpdateTemplateMenu();
    // The connection to currentChanged is made before the actions are created, so a call may come
    // too early for them.
    if (!A_RuleInsert)
        return;
    const bool rule = FocusedRule() >= 0, any = !Rules.FRule.isEmpty();
    // stat is negative on the fixed rows and when no cell is current, which the range test for
    // deleting relies on.
    const int row = FocusedRow(), stat = row - TAutoCreateModel::FixedRows;
    OKBtn->setEnabled(any);
    for (QAction* a : {A_RuleInsert, A_RuleDelete, A_SignSelectRule, A_SignDeselectRule})
        a->setEnabled(rule);
    A_RuleAdd->setEnabled(true);
    A_StanInsert->setEnabled(true);
    A_RuleClear->setEnabled(any);
    // A line of two points has no bends between its ends, so there is nothing to insert.
    A_StanInsertLine->setEnabled(Rules.FLine.size() > 2);
    // The first and last station cannot be deleted: of four stations, only those at index 1 and 2
    // enable the action.
    A_StanDelete->setEnabled(stat > 0 && stat < Rules.FStat.size() - 1);
    A_StanDeleteEmpty->setEnabled(Rules.FStat.size() > 2);
    // With two stations only the ends are left, so there is nothing to remove.
    A_StanClear->setEnabled(Rules.FStat.size() > 2);
    A_StanDim->setEnabled(true);
}

// To be called after each direct change of Rules. The current cell is noted before the reset,
// which clears it in the view; the index copy still holds its row and column afterwards. The
// position is limited to the new size: with three rules and column 3 current, deleting a rule
// moves the focus to column 2.
void TAutoCreateDlg::Changed()
{
    const QModelIndex current = Tree->currentIndex();
    Model->Reset();
    for (int c = 0; c < Model->columnCount(); ++c)
        Tree->setColumnWidth(c, c == 0 ? 80 : 100);
    if (current.isValid())
        Focus(std::min(current.row(), Model->rowCount() - 1), std::min(current.column(), Model->columnCount() - 1));
    UpdateTemplateMenu();
}

// The common entry for Space, double clicks and clicks on marks. The first fixed rows step to the
// next value, the number rows open an editor, and station rows pass to the rules with Stop
// choosing the stop mark instead of the start.
void TAutoCreateDlg::CellAction(int Row, int Column, bool Stop)
{
    if (Column < 1 || Row < 0)
        return;
    const int rule = Column - 1;
    if (Row <= 2)
        Rules.NextItem(rule, Row);
    else if (Row < TAutoCreateModel::FixedRows) {
        // Returns without Changed: the edit is only beginning and will commit through setData,
        // while a reset now would close the editor.
        Tree->edit(Model->index(Row, Column));
        return;
    } else
        Rules.CellAction(rule, Row - TAutoCreateModel::FixedRows, Stop);
    Changed();
}

// Lists the enabled actions in groups, with a null pointer standing for a separator. A separator
// is added only between groups that have something to show: with no rules, two stations and a
// straight line of two points, the list is A_RuleAdd, null, A_StanInsert.
QList<QAction*> TAutoCreateDlg::PopupItems() const
{
    QList<QAction*> items;
    const QList<QList<QAction*>> groups{{A_RuleInsert, A_RuleAdd, A_RuleDelete, A_RuleClear},
                                        {A_SignSelectRule, A_SignDeselectRule},
                                        {A_StanInsert, A_StanInsertLine, A_StanDelete, A_StanDeleteEmpty, A_StanClear}};
    for (const QList<QAction*>& g : groups) {
        QList<QAction*> enabled;
        for (QAction* a : g)
            if (a->isEnabled())
                enabled << a;
        if (enabled.isEmpty())
            continue;
        if (!items.isEmpty())
            items << nullptr;
        items << enabled;
    }
    return items;
}

bool TAutoCreateDlg::eventFilter(QObject* Watched, QEvent* e)
{
    if (Watched == Tree && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Space acts on the start mark and Shift with Space on the stop mark. With no current cell
        // both numbers are -1, which CellAction refuses. The event is consumed, so the view does
        // not use the key for its selection.
        if (k->key() == Qt::Key_Space) {
            CellAction(FocusedRow(), Tree->currentIndex().column(), k->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    if (Watched == Tree->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex i = Tree->indexAt(m->position().toPoint());
        // Only left clicks on station cells of a rule are handled here; others go on to the view.
        if (m->button() == Qt::LeftButton && i.isValid() && i.column() > 0 && i.row() >= TAutoCreateModel::FixedRows) {
            const QRect r = Tree->visualRect(i);
            const int x = int(m->position().x()) - r.left();
            // The press is consumed below, so the view would not move to the cell by itself. It
            // has to happen before CellAction, because Changed restores whichever cell is current.
            Tree->setCurrentIndex(i);
            // Hits the marks as paint places them: x of 10 is the start mark and 25 the stop mark,
            // while 18, 19 or anything from 36 on only moves the focus.
            if (x >= 2 && x < 18)
                CellAction(i.row(), i.column(), false);
            else if (x >= 20 && x < 36)
                CellAction(i.row(), i.column(), true);
            return true;
        }
    }
    if (Watched == Tree && e->type() == QEvent::ContextMenu) {
        QMenu menu(this);
        // Null entries from PopupItems become separators. The casts give both branches the same
        // type, as the two calls return different ones.
        for (QAction* a : PopupItems())
            a ? (void)menu.addAction(a) : (void)menu.addSeparator();
        menu.exec(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    return TTemplateDlg::eventFilter(Watched, e);
}

void TAutoCreateDlg::FormShow()
{
    TTemplateDlg::FormShow();
    Tree->setFocus();
    // Once the dialog's own event loop runs, so that the answer can close it.
    if (OnShownForTest)
        QTimer::singleShot(0, this, [this] {
            // Tested again because the hook may have been cleared before the timer fires. The
            // timer is bound to the dialog, so it does not fire once the dialog is destroyed.
            if (OnShownForTest)
                OnShownForTest(*this);
        });
}

// Only an OK is checked; a cancel goes straight to the base class. If the rules give a reason for
// refusal, it is shown, the offending cell is focused when one is named, and false is returned.
bool TAutoCreateDlg::FormCloseQuery(int& r)
{
    if (r == QDialog::Accepted) {
        int row = 0, column = 0;
        const QString refusal = Rules.OkRefusal(row, column);
        if (!refusal.isEmpty()) {
            // The text is passed as an argument of "%s", so a percent sign in it is not read as a
            // format.
            MessageWarningFmt(QStringLiteral("%s"), {TVarRec(refusal)});
            if (row >= 0)
                Focus(row, column);
            return false;
        }
    }
    return TTemplateDlg::FormCloseQuery(r);
}

// ---- actions --------------------------------------------------------------------------------------

void TAutoCreateDlg::A_RuleInsertExecute()
{
    const int rule = FocusedRule();
    // The action is disabled without a focused rule; the test also covers a direct call.
    if (rule < 0)
        return;
    Rules.RuleInsert(rule);
    Changed();
}

void TAutoCreateDlg::A_RuleAddExecute()
{
    Rules.RuleAdd();
    Changed();
    // Changed has kept the old cell, so the focus is moved to the level row of the new rule. Its
    // column equals the new number of rules, for example 3 after adding a third.
    Focus(0, int(Rules.FRule.size()));
    UpdateTemplateMenu();
}

void TAutoCreateDlg::A_RuleDeleteExecute()
{
    const int rule = FocusedRule();
    if (rule < 0)
        return;
    Rules.RuleDelete(rule);
    // When the last column disappears, Changed moves the focus one column to the left.
    Changed();
}

void TAutoCreateDlg::A_RuleClearExecute()
{
    Rules.RuleClear();
    Changed();
}

void TAutoCreateDlg::A_StanDimExecute()
{
    // The dialog works on copies, so cancelling it leaves the stationing untouched.
    double start = Rules.FStatStart, stop = Rules.FStatStop;
    TInputEditDlg dlg(this);
    dlg.AddFloat(u("Výchozí"), 100, start, 2, 0, 100000, 1, u("m"), {});
    dlg.AddFloat(u("Koncové"), 100, stop, 2, 0, 100000, 1, u("m"), {});
    if (!dlg.Execute(u("Korekce staničení")))
        return;
    QString warning;
    // The question whether to recalculate the stations is passed as a callback, which leaves it to
    // StanDim to decide if and when the user is asked.
    const bool ok = Rules.StanDim(start, stop, [] {
        return ShowOptionalQuestion(QString::fromUtf8(TAutoCreateRules::RescaleQuestionId),
                                    u("Požadujete provést přepočet jednotlivých staničení\rdle hodnoty koncového staničení ?"),
                                    false);
    }, warning);
    if (!ok)
        MessageWarningFmt(QStringLiteral("%s"), {TVarRec(warning)});
    // The table is refreshed after a refusal as well.
    Changed();
}

void TAutoCreateDlg::A_StanInsertExecute()
{
    // Both values start at 0 and reach the rules only when the input is confirmed; StanInsert can
    // still refuse them with a warning.
    double stat = 0, repeat = 0;
    TInputEditDlg dlg(this);
    dlg.AddFloat(u("Staničení"), 100, stat, 2, 0, Rules.FStatStop, 1, u("m"), {});
    dlg.AddFloat(u("Opakovat"), 100, repeat, 2, 0, 1000, 1, u("m"), {});
    if (!dlg.Execute(u("Přidat nové staničení")))
        return;
    QString warning;
    if (!Rules.StanInsert(stat, repeat, warning))
        MessageWarningFmt(QStringLiteral("%s"), {TVarRec(warning)});
    Changed();
}

void TAutoCreateDlg::A_StanDeleteExecute()
{
    // On a fixed row this would be negative, but the action is then disabled, and with it its
    // Delete shortcut.
    const int stat = FocusedRow() - TAutoCreateModel::FixedRows;
    Rules.DeleteStation(stat);
    Changed();
}
