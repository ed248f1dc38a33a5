/*
 * Lists a browser's columns as rows and lets the user hide, rename, resize, align and reorder
 * them. The tree stores no data of its own: its callbacks ask FRows by row index, through CellText
 * and Coded. SetFields must come before LoadTemplateData, which joins fields, wizards and stored
 * XML into FRows; GetTemplateData turns the rows back into XML, with list order as position. Menu
 * actions change rows through forSelected, double clicks through CellDoubleClick and drags through
 * MoveSelected. A change of values needs a repaint, a change of row count or order needs refill.
 */
#include "kernel/browsers/gui/BrowserSetupWizardDlg.h"

#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/BrowserSetup.h"
#include "kernel/browsers/gui/TreeRows.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// Indexed by a row's Alignment, so the order must follow those codes: 2 gives "doprostřed".
const QString cAlignments[3] = {QStringLiteral("vlevo"), QStringLiteral("vpravo"), QStringLiteral("doprostřed")};
// The floor shared by the narrowing action and the width prompt.
constexpr int cMinWidth = 10;
constexpr int cWidthStep = 10;

} // namespace

TBrowserSetupWizardDlg::TBrowserSetupWizardDlg(QWidget* Owner) : TTemplateDlg(Owner)
{
    setObjectName(QStringLiteral("BrowserSetupWizardDlg"));
    resize(520, 420);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    Tree = new TcrTreeView(ClientArea());
    Tree->SetName(QStringLiteral("Tree"));
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setRootIsDecorated(false);
    layout->addWidget(Tree);
    // The order is a contract: CellText, the icon callback and CellDoubleClick all address these
    // columns by the numbers 0 to 4.
    const std::pair<QString, int> columns[] = {{QStringLiteral("Zobrazit"), 20}, {QStringLiteral("Název"), 202},
                                               {QStringLiteral("Šířka"), 60},    {QStringLiteral("Zarovnat"), 100},
                                               {QStringLiteral("Kódovat"), 25}};
    for (const auto& [text, width] : columns) {
        TVirtualTreeColumn* c = Tree->Header().Columns().Add();
        c->SetText(text);
        c->SetWidth(width);
    }
    TStringTreeOptions& options = Tree->TreeOptions();
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);

    // Texts are fetched at paint time, so after a change in FRows a viewport update is enough to
    // show it.
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
        if (Node)
            Text = CellText(Node->Index, Column);
    };
    Tree->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int Column, bool&,
                                   int& Image) {
        // Image is left untouched for rows out of range and for other image kinds, such as
        // overlays.
        if (!Node || Node->Index >= FRows.size() || (Kind != ikNormal && Kind != ikSelected))
            return;
        const TBrowserSetupRow& r = FRows[Node->Index];
        if (Column == 0)
            Image = r.Visible ? 15 : 19;
        else if (Column == 3)
            Image = r.Alignment == 1 ? 144 : (r.Alignment == 2 ? 143 : 142);
        else if (Column == 4 && Coded(Node->Index))
            Image = r.TrueValue ? 325 : 164;
    };
    Tree->SetImages(ImageListIcons(SharedButtonImages()));
    // Rows move by dragging them onto a row that is not among them.
    Tree->OnDragAllowed = [](TCustomVirtualStringTree*, PVirtualNode) { return true; };
    // A drop on empty space or on a selected row is refused here, and MoveSelected refuses a
    // selected target again for direct callers.
    Tree->OnDragOver = [this](TCustomVirtualStringTree*, QObject*, PVirtualNode Target, TDropMode) {
        return Target && !Tree->Selected(Target);
    };
    // Every mode other than dmBelow inserts before the target.
    Tree->OnDragDrop = [this](TCustomVirtualStringTree*, PVirtualNode Target, TDropMode Mode) {
        if (Target)
            MoveSelected(Target->Index, Mode == dmBelow);
    };
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& I) {
        Tree->Guarded([&] { CellDoubleClick(I.row(), I.column()); });
    });

    PopupMnu = new QMenu(this);
    PopupMnu->setObjectName(QStringLiteral("PopupMnu"));
    // Action is a reference to the dialog's member pointer, filled in here. The action goes into
    // the menu and also onto the dialog itself: with WidgetWithChildrenShortcut the key works
    // while focus is anywhere inside the dialog, even though the menu is closed.
    const auto item = [this](QAction*& Action, const char* Name, const QString& Text, const QKeySequence& Key,
                             const std::function<void()>& Do) {
        Action = PopupMnu->addAction(Text);
        Action->setObjectName(QString::fromLatin1(Name));
        Action->setShortcut(Key);
        Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(Action);
        connect(Action, &QAction::triggered, this, Do);
    };
    // With three rows the list becomes 0, 1, 2.
    item(SelectAllMnu, "SelectAllMnu", QStringLiteral("Vybrat vše"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] {
        QList<int> all(FRows.size());
        std::iota(all.begin(), all.end(), 0);
        SelectRows(all);
    });
    // Each row flips on its own, so a mixed selection swaps its states instead of becoming
    // uniform.
    item(VisibilityMnu, "VisibilityMnu", QStringLiteral("Změna viditelnosti"), QKeySequence(Qt::Key_Space),
         [this] { forSelected([](TBrowserSetupRow& R, int) { R.Visible = !R.Visible; }); });
    item(ShowMnu, "ShowMnu", QStringLiteral("Zobrazit"), QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { forSelected([](TBrowserSetupRow& R, int) { R.Visible = true; }); });
    item(HideMnu, "HideMnu", QStringLiteral("Skrýt"), QKeySequence(Qt::CTRL | Qt::Key_H),
         [this] { forSelected([](TBrowserSetupRow& R, int) { R.Visible = false; }); });
    // Works on the focused cell, not on the selection, and does what a double click there would
    // do; the prompt for a new name belongs to column 1. A negative focused column is taken as 0.
    item(EditMnu, "EditMnu", QStringLiteral("Přejmenovat"), QKeySequence(Qt::Key_F2), [this] {
        if (PVirtualNode n = Tree->FocusedNode())
            CellDoubleClick(n->Index, std::max(0, Tree->FocusedColumn()));
    });
    item(WideMnu, "WideMnu", QStringLiteral("Rozšířit"), QKeySequence(Qt::CTRL | Qt::Key_Right),
         [this] { forSelected([](TBrowserSetupRow& R, int) { R.Width += cWidthStep; }); });
    // A width of 15 becomes max(10, 5) = 10, and 10 stays 10.
    item(ThinMnu, "ThinMnu", QStringLiteral("Zúžit"), QKeySequence(Qt::CTRL | Qt::Key_Left), [this] {
        forSelected([](TBrowserSetupRow& R, int) { R.Width = std::max(cMinWidth, R.Width - cWidthStep); });
    });
    item(AplignLeftMnu, "AplignLeftMnu", QStringLiteral("Zarovnat doleva"), QKeySequence(Qt::CTRL | Qt::Key_L),
         [this] { forSelected([](TBrowserSetupRow& R, int) { R.Alignment = 0; }); });
    item(AlignCenterMnu, "AlignCenterMnu", QStringLiteral("Zarovant doprostřed"), QKeySequence(Qt::CTRL | Qt::Key_C),
         [this] { forSelected([](TBrowserSetupRow& R, int) { R.Alignment = 2; }); });
    item(AlignRightMnu, "AlignRightMnu", QStringLiteral("Zarovant doprava"), QKeySequence(Qt::CTRL | Qt::Key_R),
         [this] { forSelected([](TBrowserSetupRow& R, int) { R.Alignment = 1; }); });
    // The row number is needed because Coded looks the field up by row; rows without coding are
    // passed over in a mixed selection.
    item(CodedValueMnu, "CodedValueMnu", QStringLiteral("Kódovat podle číselníků"), QKeySequence(Qt::CTRL | Qt::Key_K),
         [this] {
             forSelected([this](TBrowserSetupRow& R, int Row) {
                 if (Coded(Row))
                     R.TrueValue = false;
             });
         });
    item(TrueValueMnu, "TrueValueMnu", QStringLiteral("Nekódované hodnoty"), QKeySequence(Qt::CTRL | Qt::Key_D),
         [this] {
             forSelected([this](TBrowserSetupRow& R, int Row) {
                 if (Coded(Row))
                     R.TrueValue = true;
             });
         });
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree is a scroll area, so the signal's position is in viewport coordinates and has to be
    // mapped from there.
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { PopupMnu->popup(Tree->viewport()->mapToGlobal(At)); });
}

TBrowserSetupWizardDlg::~TBrowserSetupWizardDlg()
{
    // The callbacks capture this and read FRows. Members are destroyed before the base class
    // destroys the child widgets, so the tree must lose its callbacks while FRows still exists.
    Tree->OnGetText = nullptr;
    Tree->OnGetImageIndex = nullptr;
    Tree->OnDragAllowed = nullptr;
    Tree->OnDragOver = nullptr;
    Tree->OnDragDrop = nullptr;
}

bool TBrowserSetupWizardDlg::Execute(const QString& GroupeName, const TidaFields& Fields,
                                     const TWizardFields& Wizards, TTemplateCfg& Setup)
{
    // The lambda hands the fields to the dialog, because LoadTemplateData can build no rows
    // without them.
    return TTemplateDlg::ExecuteWith<TBrowserSetupWizardDlg>(
        [&](TBrowserSetupWizardDlg& Dlg) { Dlg.SetFields(Fields, Wizards); }, tmBrowserSetup, GroupeName, Setup);
}

void TBrowserSetupWizardDlg::Install() { SetBrowserSetupWizard(&TBrowserSetupWizardDlg::Execute); }

void TBrowserSetupWizardDlg::SetFields(const TidaFields& Fields, const TWizardFields& Wizards)
{
    // FRows is not rebuilt here. Its Field values are positions in these lists, so new lists call
    // for a new LoadTemplateData.
    FFields = Fields;
    FWizards = Wizards;
}

bool TBrowserSetupWizardDlg::Coded(int Row) const
{
    if (Row < 0 || Row >= FRows.size())
        return false;
    // Field is checked against FWizards as well, so a row left at the default of -1 counts as not
    // coded.
    const int f = FRows[Row].Field;
    return f >= 0 && f < FWizards.size() && WizardKindCoded(FWizards[f].DataType);
}

QString TBrowserSetupWizardDlg::CellText(int Row, int Column) const
{
    if (Row < 0 || Row >= FRows.size())
        return QString();
    const TBrowserSetupRow& r = FRows[Row];
    switch (Column) {
    case 0: return r.Visible ? QStringLiteral("zobrazit") : QStringLiteral("skrýt");
    case 1: return r.Caption;
    case 2: return QString::number(r.Width);
    // Clamping keeps the index inside the array: an alignment of 5 would read as entry 2.
    case 3: return cAlignments[std::clamp(r.Alignment, 0, 2)];
    case 4: return Coded(Row) ? (r.TrueValue ? QStringLiteral("nekódovat") : QStringLiteral("kódovat")) : QString();
    default: return QString();
    }
}

// Passes just the row count, since the nodes carry none of the row data.
void TBrowserSetupWizardDlg::refill() { TreeResetRows(Tree, int(FRows.size())); }

void TBrowserSetupWizardDlg::LoadTemplateData(const QString& Data)
{
    // Empty data gives no document, and the test of root below covers that case together with a
    // missing root.
    IXmlDocumentPtr doc = Data.isEmpty() ? nullptr : TXmlDocument::CreateFromXml(Data);
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    if (!root || root->Name().compare(BrowserSetupRoot, Qt::CaseInsensitive) != 0) {
        // An empty template is a new setup; anything else is not one.
        if (!Data.trimmed().isEmpty())
            MessageWarning(QStringLiteral("Chybná struktura dat"));
        // A new or rejected template goes on through the same code as a stored one, with no
        // entries under its root.
        doc = TXmlDocument::Create(BrowserSetupRoot);
    }
    // Set after the warning, so the message box does not appear under a wait cursor; the guard
    // restores the cursor on an exception too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const IXmlNodePtr setup = doc->DocumentElement();
    // Fields and wizards are paired by index and the shorter list sets the limit: 7 fields with 5
    // wizards give 5 columns.
    const int count = int(std::min(FFields.size(), FWizards.size()));
    QList<std::pair<int, TBrowserSetupColumn>> columns;
    for (int f = 0; f < count; ++f)
        columns.append({f, ReadSetupColumn(setup->Find(FFields[f].Name), FFields[f], FWizards[f])});
    // Stability keeps columns of equal position in field order: positions 2, 1, 2 for fields 0, 1,
    // 2 come out as fields 1, 0, 2.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const auto& A, const auto& B) { return A.second.Position < B.second.Position; });
    FRows.clear();
    for (const auto& [f, c] : columns) {
        // Such fields get no row, so GetTemplateData does not write them either.
        if (FWizards[f].Visible == wvNever)
            continue;
        FRows.append({f, c.Visible, c.Caption, c.Width, c.Alignment, c.TrueValue});
    }
    refill();
}

void TBrowserSetupWizardDlg::GetTemplateData(QString& Data)
{
    // Entries are keyed by field name, the same key LoadTemplateData looks up, so a template does
    // not depend on the order of the fields.
    const IXmlDocumentPtr doc = TXmlDocument::Create(BrowserSetupRoot);
    for (int i = 0; i < FRows.size(); ++i) {
        const TBrowserSetupRow& r = FRows[i];
        TBrowserSetupColumn c;
        c.Visible = r.Visible;
        c.Caption = r.Caption;
        c.Width = r.Width;
        c.Alignment = r.Alignment;
        c.TrueValue = r.TrueValue;
        // Positions start at 1 and count hidden rows too, so a column keeps its place while it is
        // hidden.
        c.Position = i + 1;
        // Clipping stays the description's: the browser keeps it.
        WriteSetupColumn(doc->DocumentElement()->WriteUniStr(FFields[r.Field].Name, QString()), c, false);
    }
    Data = doc->Text();
}

void TBrowserSetupWizardDlg::UpdateCaption()
{
    if (FTemplateName.isEmpty())
        setWindowTitle(QStringLiteral("Tvorba nového nastavení seznamu"));
    else
        setWindowTitle(QStringLiteral("Editace %1nastavení seznamu %2")
                           .arg(FTemplateAccess == tacCommon ? QStringLiteral("společného ")
                                                             : QStringLiteral("soukromého "),
                                FTemplateName));
}

void TBrowserSetupWizardDlg::UpdateTemplateMenu()
{
    // The base goes first, so that its decision about the OK button is overridden here and the
    // button ends up enabled.
    TTemplateDlg::UpdateTemplateMenu();
    if (OKBtn)
        OKBtn->setEnabled(true);
}

void TBrowserSetupWizardDlg::FormShow()
{
    TTemplateDlg::FormShow();
    if (!FRows.isEmpty())
        SelectRows({0});
    Tree->setFocus();
    UpdateTemplateMenu();
}

QList<int> TBrowserSetupWizardDlg::SelectedRows() const { return TreeSelectedRows(Tree); }

void TBrowserSetupWizardDlg::SelectRows(const QList<int>& Rows) { TreeSelectRows(Tree, Rows); }

void TBrowserSetupWizardDlg::forSelected(const std::function<void(TBrowserSetupRow&, int Row)>& Change)
{
    // Indices go into FRows unchecked, which relies on the tree having as many rows as FRows.
    // Change may alter a row but must not add or remove any.
    for (int row : SelectedRows())
        Change(FRows[row], row);
    Tree->viewport()->update();
}

void TBrowserSetupWizardDlg::CellDoubleClick(int Row, int Column)
{
    if (Row < 0 || Row >= FRows.size())
        return;
    // The reference stays in use while a prompt is open, so nothing run from there may add or
    // remove rows.
    TBrowserSetupRow& r = FRows[Row];
    switch (Column) {
    case 0: r.Visible = !r.Visible; break;
    case 1: {
        // The prompt edits a copy, so a cancel leaves the row as it was.
        QString caption = r.Caption;
        if (!TInputEditDlg::Execute(QStringLiteral("Přejmenovat"), QStringLiteral("Název"), 30, caption, 255, 0))
            return;
        r.Caption = caption;
        break;
    }
    case 2: {
        int32_t width = r.Width;
        if (!TInputEditDlg::Execute(QStringLiteral("Šířka"), QStringLiteral("Šířka"), 8, width, cMinWidth, 10000,
                                    cWidthStep, QStringLiteral("px"), 0))
            return;
        // The floor is applied again to the result, whatever the prompt lets through.
        r.Width = std::max(cMinWidth, int(width));
        break;
    }
    // Cycles left, right, centre, left (0, 1, 2, 0); a value outside the codes goes to 0.
    case 3: r.Alignment = (r.Alignment == 0) ? 1 : (r.Alignment == 1 ? 2 : 0); break;
    case 4:
        if (!Coded(Row))
            return;
        r.TrueValue = !r.TrueValue;
        break;
    default: return;
    }
    Tree->viewport()->update();
}

void TBrowserSetupWizardDlg::MoveSelected(int Target, bool After)
{
    // Removal below runs from the back so that earlier indices stay valid, which requires these
    // indices in ascending order.
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty() || Target < 0 || Target >= FRows.size() || rows.contains(Target))
        return;
    QList<TBrowserSetupRow> moved;
    for (int r : rows)
        moved << FRows[r];
    // Kept by value because removals shift its index. The later search by equality finds the right
    // row, since each field has one row and Field is part of the comparison.
    const TBrowserSetupRow target = FRows[Target];
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        FRows.removeAt(rows[i]);
    // For rows A B C D E with A and C dropped after D, removal leaves B D E, D is found at 1 and
    // insertion starts at 2. The result is B D A C E, with 2 and 3 selected.
    qsizetype at = FRows.indexOf(target) + (After ? 1 : 0);
    QList<int> landed;
    for (const TBrowserSetupRow& r : moved) {
        landed << int(at);
        FRows.insert(at++, r);
    }
    refill();
    SelectRows(landed);
}
