/*
 * Lets the user sort a data source's fields into three lists: those still free, those to group by
 * and those to sum. LoadTemplateData fills the lists from an XML recipe, the buttons and double
 * clicks change them, and GetTemplateData writes the grouping and summing lists back. The trees
 * hold no data of their own: their text callbacks read FDb, FAgr and FSum by row index, so a
 * change in the number or order of items is followed by refill. Items refer to fields by position,
 * so SetFields has to come before a recipe is loaded. FormCloseQuery checks the grouping list
 * before an accepted dialog may close.
 */
#include "kernel/browsers/gui/AnalyseWizardDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/TreeRows.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/InputEditDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <array>

namespace {

// Tells the text callback and cellText which list a tree shows, and so which columns it has. It
// travels as an int, the type cellText takes.
enum TListKind { lkDb, lkAgr, lkSum };

// Indexed by the number of the TSort value, so the order here has to follow that enum: unsorted,
// forward, backward.
const std::array<QString, 3> cSortNames = {QStringLiteral("netřídit"), QStringLiteral("vzestupně"),
                                           QStringLiteral("sestupně")};
// Indexed by the number of the TAgregationType value. SumCellDoubleClick steps through the values
// modulo 7, so a new way of summing needs a name here and a new modulus there.
const std::array<QString, 7> cAgregationNames = {
    QStringLiteral("výčet"), QStringLiteral("součet"), QStringLiteral("četnost"),  QStringLiteral("min"),
    QStringLiteral("max"),   QStringLiteral("průměr"), QStringLiteral("interval")};

// Asked with the way from the field's description, not the one chosen in the item. Both cellText
// and AgrCellDoubleClick ask it, so an interval can be edited just where one is shown.
bool intervalAllowed(TAgregationType Way)
{
    return Way == agSum || Way == agMin || Way == agMax || Way == agInterval;
}

// The cycle of the double click: unsorted, forward, backward and unsorted again, so three clicks
// bring a field back to where it was.
TSort nextSort(TSort Sort) { return Sort == sUnsorted ? sForward : (Sort == sForward ? sBackward : sUnsorted); }

QPushButton* button(QWidget* Parent, const QString& Name, const QString& Text, const QString& Hint)
{
    auto* b = new QPushButton(Text, Parent);
    b->setObjectName(Name);
    b->setToolTip(Hint);
    return b;
}

} // namespace

TAnalyseWizardDlg::TAnalyseWizardDlg(QWidget* Owner) : TTemplateDlg(Owner)
{
    setObjectName(QStringLiteral("AnalyseWizardDlg"));
    resize(760, 480);
    auto* grid = new QGridLayout(ClientArea());
    grid->setContentsMargins(4, 4, 4, 4);

    // Builds one list with its columns. The order of Columns matters: cellText and the double
    // click handlers tell the cells apart by column number.
    const auto makeTree = [this](const QString& Name, const QStringList& Columns, const QString& Hint) {
        auto* tree = new TcrTreeView(ClientArea());
        tree->SetName(Name);
        tree->setObjectName(Name);
        tree->setToolTip(Hint);
        tree->setRootIsDecorated(false);
        for (const QString& c : Columns)
            tree->Header().Columns().Add()->SetText(c);
        TStringTreeOptions& options = tree->TreeOptions();
        // This is a copy of the set, so the two options take effect only when it is handed back
        // below.
        TVTSelectionOptions selection = options.SelectionOptions();
        // Several rows can be selected at once; moveBetween and moveWithin take the whole
        // selection as one block.
        selection.Include(toMultiSelect);
        selection.Include(toFullRowSelect);
        options.SetSelectionOptions(selection);
        tree->setDragDropMode(QAbstractItemView::NoDragDrop);
        return tree;
    };
    DbTree = makeTree(QStringLiteral("DbTree"), {QStringLiteral("Položky databáze")},
                      QStringLiteral("Všechny položky databáze, které přicházejí v úvahu pro analýzu"));
    AgrTree = makeTree(QStringLiteral("AgrTree"),
                       {QStringLiteral("Třídit"), QStringLiteral("Mezisoučet"), QStringLiteral("Agregační položky"),
                        QStringLiteral("Interval")},
                       QStringLiteral("Položky podle kterých bude provedena agregace. \r\nV levé části sestavy "
                                      "podle uvedeného pořadí budou vypsány všechny existující kombinace těchto "
                                      "položek."));
    SumTree = makeTree(QStringLiteral("SumTree"),
                       {QStringLiteral("Třídit"), QStringLiteral("Sumační položky"), QStringLiteral("Způsob sumace")},
                       QStringLiteral("Položky, které se budou sčítat.\r\nV pravé části sestavy se pro každou "
                                      "unikátní kombinaci agregačních položek provede součet všech záznamů.\r\nU "
                                      "položek typu datum a čas bude vyhodnocen interval, a u číselníkových položek "
                                      "četnost výskytu."));
    // The free fields span both rows on the left; the grouping list stands beside them above the
    // summing list, each with its buttons in the middle column.
    grid->addWidget(DbTree, 0, 0, 2, 1);

    // The pointers come in by reference, so one call fills the six button members of a list. The
    // prefix keeps the object names of the two sets apart, as in "AgrAddBtn" and "SumAddBtn".
    const auto buttons = [this](const QString& Prefix, QPushButton*& Add, QPushButton*& Del, QPushButton*& Top,
                                QPushButton*& Up, QPushButton*& Down, QPushButton*& Bottom) {
        auto* column = new QVBoxLayout();
        Add = button(ClientArea(), Prefix + QStringLiteral("AddBtn"), QStringLiteral(">"), QStringLiteral("Přidat"));
        Del = button(ClientArea(), Prefix + QStringLiteral("DeleteBtn"), QStringLiteral("<"),
                     QStringLiteral("Odebrat"));
        Top = button(ClientArea(), Prefix + QStringLiteral("TopBtn"), QStringLiteral("⇈"), QStringLiteral("Na začátek"));
        Up = button(ClientArea(), Prefix + QStringLiteral("UpBtn"), QStringLiteral("↑"), QStringLiteral("Nahoru"));
        Down = button(ClientArea(), Prefix + QStringLiteral("DownBtn"), QStringLiteral("↓"), QStringLiteral("Dolů"));
        Bottom = button(ClientArea(), Prefix + QStringLiteral("BottomBtn"), QStringLiteral("⇊"),
                        QStringLiteral("Na konec"));
        for (QPushButton* b : {Add, Del, Top, Up, Down, Bottom})
            column->addWidget(b);
        column->addStretch(1);
        return column;
    };
    grid->addLayout(buttons(QStringLiteral("Agr"), AgrAddBtn, AgrDeleteBtn, AgrTopBtn, AgrUpBtn, AgrDownBtn,
                            AgrBottomBtn),
                    0, 1);
    grid->addWidget(AgrTree, 0, 2);
    grid->addLayout(buttons(QStringLiteral("Sum"), SumAddBtn, SumDeleteBtn, SumTopBtn, SumUpBtn, SumDownBtn,
                            SumBottomBtn),
                    1, 1);
    grid->addWidget(SumTree, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 2);

    const auto texts = [this](TcrTreeView* Tree, int Kind) {
        // Kind is captured by value because the callback outlives this call. The list itself is
        // chosen on each call, so the tree shows its present content.
        Tree->OnGetText = [this, Kind](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                       QString& Text) {
            const TAnalyseItems& items = Kind == lkDb ? FDb : (Kind == lkAgr ? FAgr : FSum);
            // A node may ask for its text while the tree still has more rows than the list; such a
            // row leaves Text as it came.
            if (Node && Node->Index >= 0 && Node->Index < items.size())
                Text = cellText(items[Node->Index], Kind, Column);
        };
        Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { updateButtons(); };
        // The selection can change while the focus stays on its row, so both signals lead to
        // updateButtons, which counts selected rows.
        connect(Tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
    };
    texts(DbTree, lkDb);
    texts(AgrTree, lkAgr);
    texts(SumTree, lkSum);
    connect(AgrTree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& I) {
        AgrTree->Guarded([&] { AgrCellDoubleClick(I.row(), I.column()); });
    });
    connect(SumTree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& I) {
        SumTree->Guarded([&] { SumCellDoubleClick(I.row(), I.column()); });
    });
    connect(AgrAddBtn, &QPushButton::clicked, this, [this] { AgrAddBtnClick(); });
    connect(AgrDeleteBtn, &QPushButton::clicked, this, [this] { AgrDeleteBtnClick(); });
    connect(SumAddBtn, &QPushButton::clicked, this, [this] { SumAddBtnClick(); });
    connect(SumDeleteBtn, &QPushButton::clicked, this, [this] { SumDeleteBtnClick(); });
    connect(AgrTopBtn, &QPushButton::clicked, this, [this] { MoveAgr(mtTop); });
    connect(AgrUpBtn, &QPushButton::clicked, this, [this] { MoveAgr(mtUp); });
    connect(AgrDownBtn, &QPushButton::clicked, this, [this] { MoveAgr(mtDown); });
    connect(AgrBottomBtn, &QPushButton::clicked, this, [this] { MoveAgr(mtBottom); });
    connect(SumTopBtn, &QPushButton::clicked, this, [this] { MoveSum(mtTop); });
    connect(SumUpBtn, &QPushButton::clicked, this, [this] { MoveSum(mtUp); });
    connect(SumDownBtn, &QPushButton::clicked, this, [this] { MoveSum(mtDown); });
    connect(SumBottomBtn, &QPushButton::clicked, this, [this] { MoveSum(mtBottom); });
}

TAnalyseWizardDlg::~TAnalyseWizardDlg()
{
    // The trees are child widgets and are deleted by the base class after the lists of this class
    // are gone. Their callbacks capture this form, so they are taken off while the form is still
    // whole.
    for (TcrTreeView* tree : {DbTree, AgrTree, SumTree}) {
        tree->OnGetText = nullptr;
        tree->OnFocusChanged = nullptr;
    }
}

// The fields go in through the callback, because LoadTemplateData can match the elements of a
// recipe only against fields that are already set.
bool TAnalyseWizardDlg::Execute(const QString& GroupeName, const TidaFields& Fields, const TWizardFields& Wizards,
                                TTemplateCfg& Analyse)
{
    return TTemplateDlg::ExecuteWith<TAnalyseWizardDlg>(
        [&](TAnalyseWizardDlg& Dlg) { Dlg.SetFields(Fields, Wizards); }, tmAnalyse, GroupeName, Analyse);
}

// Position i of both lists has to mean the same field. Items loaded earlier keep their old
// positions, so a recipe has to be loaded again after this call.
void TAnalyseWizardDlg::SetFields(const TidaFields& Fields, const TWizardFields& Wizards)
{
    FFields = Fields;
    FWizards = Wizards;
}

// A field takes part when its description doesn't hide it for good and its type is a truth value,
// a number, a date or time, or a text. Types not named here are refused, so a new one stays out
// until it is added.
bool TAnalyseWizardDlg::Eligible(const TidaField& Field, const TWizardField& Wizard)
{
    if (Wizard.Visible == wvNever)
        return false;
    switch (Field.DataType) {
    case idaBoolean: case idaByte: case idaWord16: case idaWord32: case idaInt8: case idaInt16: case idaInt32:
    case idaInt64: case idaSingle: case idaDouble: case idaExtended: case idaDate: case idaTime: case idaDateTime:
    case idaUniString: case idaAnsiString:
        return true;
    default:
        return false;
    }
}

QString TAnalyseWizardDlg::cellText(const TAnalyseItem& Item, int Kind, int Column) const
{
    const int f = Item.FieldIndex;
    // A field without a caption is shown by its name; a position outside the fields gives an empty
    // text.
    const QString caption = f >= 0 && f < FFields.size()
                                ? (FFields[f].Caption.isEmpty() ? FFields[f].Name : FFields[f].Caption)
                                : QString();
    // Without a description the way falls back to agList, which intervalAllowed refuses, so the
    // interval cell stays blank.
    const TAgregationType described = f >= 0 && f < FWizards.size() ? FWizards[f].Agregation : agList;
    if (Kind == lkDb)
        return caption;
    // Both lists on the right have the sorting in column 0, so it is answered before they part.
    if (Column == 0)
        return cSortNames[size_t(Item.Sort)];
    if (Kind == lkAgr) {
        switch (Column) {
        case 1: return Item.Sum ? QStringLiteral("Ano") : QStringLiteral("Ne");
        case 2: return caption;
        case 3: return intervalAllowed(described) ? FloatToStrGrouped(3, false, Item.Interval) : QString();
        default: return QString();
        }
    }
    return Column == 1 ? caption : (Column == 2 ? cAgregationNames[size_t(Item.Agregation)] : QString());
}

// Called after the lists have changed, since the row counts are taken from them. Callers that want
// rows selected do so afterwards, by the new indices.
void TAnalyseWizardDlg::refill()
{
    TreeResetRows(DbTree, int(FDb.size()));
    TreeResetRows(AgrTree, int(FAgr.size()));
    TreeResetRows(SumTree, int(FSum.size()));
    updateButtons();
}

// Rebuilds all three lists from the recipe. The grouping and summing lists keep the order of its
// elements; the free list gets the remaining eligible fields in the order of the data source.
void TAnalyseWizardDlg::LoadTemplateData(const QString& Data)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor is restored on every way out, also when reading the XML throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    IXmlDocumentPtr doc = Data.isEmpty() ? nullptr : TXmlDocument::CreateFromXml(Data);
    // Empty data, or data without a root element, gives an empty recipe: nothing is grouped or
    // summed, and every eligible field is free.
    if (!doc || !doc->DocumentElement())
        doc = TXmlDocument::Create(QStringLiteral("Analyse"));
    const IXmlNodePtr root = doc->DocumentElement();
    // Reads one list of the recipe. A recipe without that element gives an empty list, because the
    // loop condition tests the node as well.
    const auto readList = [this, &root](const QString& Name, bool Grouping) {
        TAnalyseItems items;
        const IXmlNodePtr list = root->Find(Name);
        for (int i = 0; list && i < list->ChildCount(); ++i) {
            const IXmlNodePtr e = list->GetChildNodes(i);
            int field = -1;
            // Elements are matched by name without regard to case, so a recipe survives a change
            // in the order of the fields.
            for (int f = 0; f < FFields.size(); ++f)
                if (FFields[f].Name.compare(e->Name(), Qt::CaseInsensitive) == 0) {
                    field = f;
                    break;
                }
            // An element naming no field, or a field that takes no part, is left out.
            if (field < 0 || field >= FWizards.size() || !Eligible(FFields[field], FWizards[field]))
                continue;
            TAnalyseItem item;
            item.FieldIndex = field;
            const int sort = ReadIntAttribute(e, QStringLiteral("Sort"), 0);
            // A number other than 1 or 2 reads as unsorted, so a strange value in a recipe can't
            // become a TSort that cSortNames has no name for.
            item.Sort = sort == 1 ? sForward : (sort == 2 ? sBackward : sUnsorted);
            item.Sum = ReadBoolAttribute(e, QStringLiteral("Sum"));
            // Intervals belong to grouping alone; a summed field gets 0, whatever its element
            // says.
            item.Interval = Grouping ? ReadInterval(e) : 0;
            const int way = ReadIntAttribute(e, QStringLiteral("Agregation"), int(FWizards[field].Agregation));
            // A missing attribute or a number outside the enum falls back to the field's own way.
            // For instance, 9 is beyond agInterval, so the description decides.
            item.Agregation = way >= agList && way <= agInterval ? TAgregationType(way) : FWizards[field].Agregation;
            items << item;
        }
        return items;
    };
    FAgr = readList(QStringLiteral("Agregate"), true);
    FSum = readList(QStringLiteral("Sum"), false);
    FDb.clear();
    // The free fields are worked out last, from what the two lists left over. A field without a
    // description is passed over.
    for (int f = 0; f < FFields.size() && f < FWizards.size(); ++f) {
        if (!Eligible(FFields[f], FWizards[f]))
            continue;
        const auto listed = [f](const TAnalyseItems& Items) {
            return std::any_of(Items.begin(), Items.end(), [f](const TAnalyseItem& I) { return I.FieldIndex == f; });
        };
        if (listed(FAgr) || listed(FSum))
            continue;
        TAnalyseItem item;
        item.FieldIndex = f;
        item.Agregation = FWizards[f].Agregation;
        FDb << item;
    }
    refill();
}

// The free fields aren't written; LoadTemplateData derives them again. The order of the elements
// is the order of the rows, so it carries the order of grouping.
void TAnalyseWizardDlg::GetTemplateData(QString& Data)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("Analyse"));
    const auto writeList = [this, &doc](const QString& Name, const TAnalyseItems& Items) {
        const IXmlNodePtr list = doc->DocumentElement()->WriteUniStr(Name, QString());
        for (const TAnalyseItem& item : Items) {
            // The index needs no check here: LoadTemplateData makes items only for positions it
            // has found in FFields, and the moves copy them unchanged.
            const IXmlNodePtr e = list->WriteUniStr(FFields[item.FieldIndex].Name, QString());
            e->WriteAttribute(QStringLiteral("Sort"), int(item.Sort));
            e->WriteAttribute(QStringLiteral("Sum"), item.Sum);
            // Written with "." so that the recipe reads the same everywhere.
            e->WriteAttribute(QStringLiteral("Interval"), QString::number(item.Interval, 'g', 15));
            e->WriteAttribute(QStringLiteral("Agregation"), int(item.Agregation));
        }
    };
    writeList(QStringLiteral("Agregate"), FAgr);
    writeList(QStringLiteral("Sum"), FSum);
    Data = doc->Text();
}

void TAnalyseWizardDlg::UpdateCaption()
{
    if (FTemplateName.isEmpty())
        setWindowTitle(QStringLiteral("Analýza databázových položek - nové nastavení"));
    else
        setWindowTitle(QStringLiteral("Analýza databázových položek - ") +
                       (FTemplateAccess == tacCommon ? QStringLiteral("společné ") : QStringLiteral("soukromé ")) +
                       QStringLiteral("nastavení ") + FTemplateName);
}

// The base class sets up its menu first; the buttons follow, because the lists may have changed
// along with the template.
void TAnalyseWizardDlg::UpdateTemplateMenu()
{
    TTemplateDlg::UpdateTemplateMenu();
    updateButtons();
}

void TAnalyseWizardDlg::updateButtons()
{
    // Until the constructor has made the buttons there is nothing to enable.
    if (!AgrAddBtn)
        return;
    const bool db = DbTree->SelectedCount() > 0;
    AgrAddBtn->setEnabled(db);
    SumAddBtn->setEnabled(db);
    const bool agr = AgrTree->SelectedCount() > 0;
    for (QPushButton* b : {AgrDeleteBtn, AgrTopBtn, AgrUpBtn, AgrDownBtn, AgrBottomBtn})
        b->setEnabled(agr);
    const bool sum = SumTree->SelectedCount() > 0;
    for (QPushButton* b : {SumDeleteBtn, SumTopBtn, SumUpBtn, SumDownBtn, SumBottomBtn})
        b->setEnabled(sum);
    // A recipe that neither groups nor sums can't be confirmed.
    if (OKBtn)
        OKBtn->setEnabled(FAgr.size() + FSum.size() > 0);
}

QList<int> TAnalyseWizardDlg::SelectedRows(TcrTreeView* Tree) { return TreeSelectedRows(Tree); }

void TAnalyseWizardDlg::SelectRows(TcrTreeView* Tree, const QList<int>& Rows) { TreeSelectRows(Tree, Rows); }

// Takes the selected rows out of one list and appends them to the other in their order. Items move
// whole, so sorting, subtotal flag and interval are still there when a field is taken out and put
// back.
void TAnalyseWizardDlg::moveBetween(TcrTreeView* FromTree, TAnalyseItems& From, TcrTreeView* ToTree,
                                    TAnalyseItems& To)
{
    const QList<int> rows = SelectedRows(FromTree);
    if (rows.isEmpty())
        return;
    QList<int> added;
    for (int r : rows) {
        added << int(To.size());
        To << From[r];
    }
    // Removed from the last to the first, so that the indices still to come stay valid.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        From.removeAt(rows[i]);
    // The trees need their new row counts before rows can be selected by the new indices.
    refill();
    SelectRows(ToTree, added);
    // The source stands on the row that followed the first one taken, or its last.
    if (!From.isEmpty())
        SelectRows(FromTree, {std::min(rows.first(), int(From.size()) - 1)});
    updateButtons();
}

void TAnalyseWizardDlg::AgrAddBtnClick() { moveBetween(DbTree, FDb, AgrTree, FAgr); }
void TAnalyseWizardDlg::AgrDeleteBtnClick() { moveBetween(AgrTree, FAgr, DbTree, FDb); }
void TAnalyseWizardDlg::SumAddBtnClick() { moveBetween(DbTree, FDb, SumTree, FSum); }
void TAnalyseWizardDlg::SumDeleteBtnClick() { moveBetween(SumTree, FSum, DbTree, FDb); }

// Moves the selected rows as one block; rows with gaps between them are closed up. With A B C D E
// and B and D selected, Down leaves A C E, lands at min(3, 1 + 1) = 2 and gives A C B D E.
void TAnalyseWizardDlg::moveWithin(TcrTreeView* Tree, TAnalyseItems& Items, TMoveTo To)
{
    const QList<int> rows = SelectedRows(Tree);
    if (rows.isEmpty())
        return;
    TAnalyseItems moved;
    for (int r : rows)
        moved << Items[r];
    // Where the block lands, counted among the rows that stay.
    int target = 0;
    // The largest place the block can land on, since that many rows stay behind.
    const int rest = int(Items.size() - rows.size());
    switch (To) {
    case mtTop: target = 0; break;
    case mtBottom: target = rest; break;
    // The number of staying rows before the first selected one equals its index, so one less or
    // one more moves the block past a single staying row, within 0 and rest.
    case mtUp: target = std::max(0, rows.first() - 1); break;
    case mtDown: target = std::min(rest, rows.first() + 1); break;
    }
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        Items.removeAt(rows[i]);
    QList<int> landed;
    for (qsizetype i = 0; i < moved.size(); ++i) {
        Items.insert(target + i, moved[i]);
        landed << int(target + i);
    }
    refill();
    SelectRows(Tree, landed);
    updateButtons();
}

void TAnalyseWizardDlg::MoveAgr(TMoveTo To) { moveWithin(AgrTree, FAgr, To); }
void TAnalyseWizardDlg::MoveSum(TMoveTo To) { moveWithin(SumTree, FSum, To); }

// Column 2, the field's name, does nothing. The changes touch values of one row and not the number
// of rows, so a repaint is enough.
void TAnalyseWizardDlg::AgrCellDoubleClick(int Row, int Column)
{
    if (Row < 0 || Row >= FAgr.size())
        return;
    TAnalyseItem& item = FAgr[Row];
    switch (Column) {
    case 0: item.Sort = nextSort(item.Sort); break;
    case 1: item.Sum = !item.Sum; break;
    case 3: {
        const int f = item.FieldIndex;
        if (f < 0 || f >= FWizards.size() || !intervalAllowed(FWizards[f].Agregation))
            return;
        // A copy is edited, so a cancelled dialog leaves the interval as it was.
        double value = item.Interval;
        if (!TInputEditDlg::Execute(QStringLiteral("Interval"), QStringLiteral("Interval"), 12, value, 2, 0, 1000000,
                                    1, QString(), {}))
            return;
        item.Interval = value;
        break;
    }
    default: return;
    }
    AgrTree->viewport()->update();
}

void TAnalyseWizardDlg::SumCellDoubleClick(int Row, int Column)
{
    if (Row < 0 || Row >= FSum.size())
        return;
    TAnalyseItem& item = FSum[Row];
    if (Column == 0)
        item.Sort = nextSort(item.Sort);
    else if (Column == 2)
        item.Agregation = TAgregationType((int(item.Agregation) + 1) % 7);
    else
        return;
    SumTree->viewport()->update();
}

// Holds back an accepted dialog while the grouping list breaks a rule, with the row in question
// selected. Cancelling, or a recipe without grouping fields, goes straight on to the base class.
bool TAnalyseWizardDlg::FormCloseQuery(int& r)
{
    if (r == QDialog::Accepted && !FAgr.isEmpty()) {
        // The last grouping field is summed by the total row anyway.
        if (FAgr.constLast().Sum) {
            if (!MessageQuestion(QStringLiteral("Poslední agregační položka je sumovaná automaticky!<br>Odebrat "
                                                "příznak?"))) {
                // The user wants to keep the flag, so the dialog stays open on that row.
                SelectRows(AgrTree, {int(FAgr.size()) - 1});
                return false;
            }
            FAgr.last().Sum = false;
            AgrTree->viewport()->update();
        }
        // A subtotal closes a group, which needs its own field and all the fields before it
        // sorted. With fields that are sorted, unsorted, sorted with a subtotal, and a last one,
        // the loop stops at index 2: the unsorted field at index 1 has already cleared allSorted.
        bool allSorted = true;
        for (qsizetype i = 0; i < FAgr.size(); ++i) {
            allSorted = allSorted && FAgr[i].Sort != sUnsorted;
            if (FAgr[i].Sum && !allSorted) {
                MessageWarning(QStringLiteral("Všechny položky s mezisoučtem musejí být setříděné!"));
                SelectRows(AgrTree, {int(i)});
                return false;
            }
        }
    }
    return TTemplateDlg::FormCloseQuery(r);
}
