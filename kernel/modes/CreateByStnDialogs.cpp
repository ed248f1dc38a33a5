/*
 * Runs two dialogs for objects created along a street section: one divides the section's line
 * among the units it crosses and returns the ticked pieces, the other lists objects for deletion
 * and returns those left ticked. Each works on copies of the caller's data and draws the current
 * choice in the map through the running creation mode. In the first, FPieces holds the state and
 * the three trees are rebuilt from it; row numbers are translated back to pieces and elements
 * through FLeftRows and FRightRows. Flags silence the models' signals while the code itself
 * changes them.
 */
#include "kernel/modes/CreateByStnDialogs.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/FloatPicture.h"
#include "kernel/base/Format.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The literals hold Czech letters in UTF-8; fromLatin1 would break them, and is used only for
// plain object names.
QString u(const char* Text) { return QString::fromUtf8(Text); }

ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }

// Null when the map, its layers or the street layer is missing, so callers test the result.
std::shared_ptr<ILayerStn> Stn()
{
    const ILayerMgrPtr layers = Layers();
    return layers ? layers->GetStn() : nullptr;
}

// Lengths in all trees.
QString LengthText(double Value) { return FormatFloat(QStringLiteral("0.##"), Value); }

// The template of the running creation mode shows Lines, and the active
// window repaints its modes; without the mode the map is left alone.
void ShowInMap(const TLines& Lines)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // The mode may be absent or its object may not be a line; either way the casts leave line null
    // and nothing is drawn.
    const auto mode = std::dynamic_pointer_cast<IOmCreateByStn>(omd ? omd->GetRunningMode(omCreateByStn) : nullptr);
    const auto line = mode ? std::dynamic_pointer_cast<IObjLine>(mode->GetGrfObject()) : nullptr;
    if (!line)
        return;
    line->SetElements(Lines);
    // A line was found, so Map is known to be set here.
    const IMapGUIPtr gui = Map->GetGUI();
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    if (const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr)
        window->RedrawModes();
}

// The texts that differ between the kinds of division, in UTF-8 for u().
struct TSeparationTexts
{
    const char* Caption;
    const char* FirstColumn;
    const char* Left;
    const char* Right;
    // The genitive plural which the warning about too many ticked pieces inserts twice.
    const char* Word;
    // The warning shown when OK finds no piece ticked.
    const char* None;
};

// The rows stand in the order of TSeparationType, whose value is the index. A value above stSector
// falls back to the first row, so a new kind needs both a row and a new upper bound.
const TSeparationTexts& TextsOf(TSeparationType Type)
{
    static const TSeparationTexts texts[] = {
        {"frmSeparationCBR", "Zasažené objekty", "Elementy vybraného objektu", "Elementy ostatních objektů", "objektů",
         "Není vybrán žádný objekt pro uložení objektů."},
        {"Rozdělení úseku podle městských částí", "Zasažené městské části", "Elementy vybrané městské části",
         "Elementy ostatních městských částí", "městských částí",
         "Není vybrána žádná městská část pro uložení objektů."},
        {"Rozdělení úseku podle katastrů", "Zasažené katastry", "Elementy vybraného katastru",
         "Elementy ostatních katastrů", "katastrů", "Není vybrán žádný katastr pro uložení objektů."},
        {"Rozdělení úseku podle oblastí vlivu", "Zasažené oblasti vlivu", "Elementy vybrané oblasti vlivu",
         "Elementy ostatních oblastí vlivu", "oblastí vlivu", "Není vybrána žádná oblast vlivu pro uložení objektů."},
    };
    return texts[Type <= stSector ? Type : 0];
}

// Model is an output: it receives the new model, which belongs to the tree and is deleted with it.
QTreeView* NewTree(QWidget* Owner, const char* Name, const QStringList& Columns, const QList<int>& Widths,
                   QStandardItemModel*& Model, bool Multi)
{
    auto* tree = new QTreeView(Owner);
    tree->setObjectName(QString::fromLatin1(Name));
    Model = new QStandardItemModel(0, int(Columns.size()), tree);
    Model->setHorizontalHeaderLabels(Columns);
    tree->setModel(Model);
    tree->setRootIsDecorated(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(Multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Widths come after setModel, because until then the header has no sections to resize.
    for (int i = 0; i < Widths.size(); ++i)
        tree->setColumnWidth(i, Widths[i]);
    return tree;
}

// The "OK" and "Návrat" buttons at the bottom right of both dialogs.
void AddButtons(QWidget* Owner, QVBoxLayout* Layout, QPushButton*& Ok, QPushButton*& Cancel)
{
    // The clicks are connected by the callers, since one dialog checks the ticks before accepting
    // and the other accepts at once.
    auto* bottom = new QHBoxLayout();
    Ok = new QPushButton(u("OK"), Owner);
    Ok->setObjectName(QStringLiteral("btnOK"));
    Cancel = new QPushButton(u("Návrat"), Owner);
    Cancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addStretch();
    bottom->addWidget(Ok);
    bottom->addWidget(Cancel);
    Layout->addLayout(bottom);
}

QLineEdit* NewField(QWidget* Owner, const char* Name)
{
    auto* edit = new QLineEdit(Owner);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setReadOnly(true);
    return edit;
}

QList<int> SelectedRows(QTreeView* Tree)
{
    QList<int> rows;
    for (const QModelIndex& i : Tree->selectionModel()->selectedRows())
        rows << i.row();
    // The selection model gives no promise about the order of its rows; sorting makes the callers
    // work in the order of the list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A header whose first section carries a check box.
class TCheckedHeader : public QHeaderView
{
public:
    explicit TCheckedHeader(QWidget* Owner) : QHeaderView(Qt::Horizontal, Owner) {}
    // Only what is drawn. The header does not change it on a click; the dialog sets it and
    // repaints the viewport.
    bool Checked = true;
    // Called for a left press on the box; it may stay empty.
    std::function<void()> OnClick;

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int Section) const override
    {
        // The base class may leave its own pen, font or clipping in the painter, so the state is
        // put back before the box is drawn.
        Painter->save();
        QHeaderView::paintSection(Painter, Rect, Section);
        Painter->restore();
        if (Section != 0)
            return;
        QStyleOptionButton box;
        box.rect = BoxRect(Rect);
        box.state = QStyle::State_Enabled | (Checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawControl(QStyle::CE_CheckBox, &box, Painter);
    }
    // A press on the box ends here, so it does not also count as a press on the section; any other
    // press goes to the base class.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && logicalIndexAt(e->pos()) == 0 &&
            BoxRect(QRect(sectionViewportPosition(0), 0, sectionSize(0), height())).contains(e->pos())) {
            if (OnClick)
                OnClick();
            return;
        }
        QHeaderView::mousePressEvent(e);
    }

private:
    // Used for both painting and hit testing, so that the box is hit where it is seen. The square
    // of 13 pixels is centred in height: a section 25 high puts it 6 below the top.
    static QRect BoxRect(const QRect& Section)
    {
        return QRect(Section.left() + 3, Section.top() + (Section.height() - 13) / 2, 13, 13);
    }
};

} // namespace

QString SeparationCaption(TSeparationType Type) { return u(TextsOf(Type).Caption); }

// ---- TfrmSeparationCBR -------------------------------------------------------------------------

TfrmSeparationCBR::TfrmSeparationCBR()
{
    // Builds the form without data. Captions that depend on the kind of division are left to Fill,
    // because Execute sets FSeparationType only after construction.
    setObjectName(QStringLiteral("frmSeparationCBR"));
    resize(533, 359);
    setMinimumWidth(364);
    auto* main = new QVBoxLayout(this);
    auto* top = new QGridLayout();
    edtStreetLapName = NewField(this, "edtStreetLapName");
    edtStreetLap1 = NewField(this, "edtStreetLap1");
    edtStreetLap2 = NewField(this, "edtStreetLap2");
    edtStreetLapLength = NewField(this, "edtStreetLapLength");
    edtStreetName = NewField(this, "edtStreetName");
    edtStreet = NewField(this, "edtStreet");
    top->addWidget(new QLabel(u("Úsek"), this), 0, 0);
    top->addWidget(edtStreetLapName, 0, 1);
    top->addWidget(edtStreetLap1, 0, 2);
    top->addWidget(edtStreetLap2, 0, 3);
    top->addWidget(new QLabel(u("Délka úseku"), this), 1, 0);
    top->addWidget(edtStreetLapLength, 1, 1);
    top->addWidget(new QLabel(u("[m]"), this), 1, 2);
    top->addWidget(new QLabel(u("Ulice"), this), 2, 0);
    top->addWidget(edtStreetName, 2, 1);
    top->addWidget(edtStreet, 2, 2);
    main->addLayout(top);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    trvSeparationCBR = NewTree(Splitter, "trvSeparationCBR", {QString(), u("Délka [m]"), u("Původní délka [m]")},
                               {260, 110, 151}, FPieceModel, false);
    trvSeparationCBR->setMinimumHeight(100);
    // Clicks only reach HeaderClick, which sorts FPieces. The tree's own sorting stays off, as the
    // model's rows must stand in the order of FPieces.
    trvSeparationCBR->header()->setSectionsClickable(true);
    trvSeparationCBR->header()->setSortIndicatorShown(true);
    Splitter->addWidget(trvSeparationCBR);
    auto* lower = new QWidget(Splitter);
    lower->setMinimumHeight(100);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout();
    lblSelectedElements = new QLabel(lower);
    lblSelectedElements->setObjectName(QStringLiteral("lblSelectedElements"));
    trvSelectedElements = NewTree(lower, "trvSelectedElements", {u("Číslo"), u("Délka [m]"), u("Původní umístění")},
                                  {34, 57, 151}, FLeftModel, true);
    left->addWidget(lblSelectedElements);
    left->addWidget(trvSelectedElements);
    auto* buttons = new QVBoxLayout();
    sbtAddElement = new QToolButton(lower);
    sbtAddElement->setObjectName(QStringLiteral("sbtAddElement"));
    sbtAddElement->setText(QStringLiteral("<"));
    sbtRemoveElement = new QToolButton(lower);
    sbtRemoveElement->setObjectName(QStringLiteral("sbtRemoveElement"));
    sbtRemoveElement->setText(QStringLiteral(">"));
    buttons->addStretch();
    buttons->addWidget(sbtAddElement);
    buttons->addWidget(sbtRemoveElement);
    buttons->addStretch();
    auto* right = new QVBoxLayout();
    lblOtherElements = new QLabel(lower);
    lblOtherElements->setObjectName(QStringLiteral("lblOtherElements"));
    trvOtherElements =
        NewTree(lower, "trvOtherElements", {u("Číslo"), u("Délka [m]"), u("Umístění"), u("Původní umístění")},
                {34, 57, 55, 96}, FRightModel, true);
    right->addWidget(lblOtherElements);
    right->addWidget(trvOtherElements);
    lowerLayout->addLayout(left);
    lowerLayout->addLayout(buttons);
    lowerLayout->addLayout(right);
    Splitter->addWidget(lower);
    main->addWidget(Splitter, 1);

    AddButtons(this, main, btnOK, btnCancel);

    // OK passes through the check of the ticks and may leave the dialog open.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbtAddElement, &QToolButton::clicked, this, [this] { sbtAddElementClick(); });
    connect(sbtRemoveElement, &QToolButton::clicked, this, [this] { sbtRemoveElementClick(); });
    connect(trvSeparationCBR->header(), &QHeaderView::sectionClicked, this,
            [this](int Column) { HeaderClick(Column); });
    // The signal also comes when the code sets the current row, which FRebuilding tells apart from
    // the user's move.
    connect(trvSeparationCBR->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (!FRebuilding && Current.isValid())
                    FocusPiece(Current.row());
            });
    // Needed beside currentRowChanged, which stays silent when the row clicked is already the
    // current one.
    connect(trvSeparationCBR, &QTreeView::clicked, this, [this](const QModelIndex& Index) {
        // A click on the focused row shows the whole piece again.
        if (!FRebuilding && Index.isValid() && Index.row() == FFocused)
            FocusPiece(Index.row());
    });
    // Carries the user's tick from the model into FPieces. Only column 0 has boxes.
    connect(FPieceModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem* Item) {
        if (FRebuilding || Item->column() != 0 || Item->row() >= FPieces.size())
            return;
        FPieces[Item->row()].Checked = Item->checkState() == Qt::Checked;
    });
    connect(trvSelectedElements->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& Selected) {
                if (FRebuilding)
                    return;
                // Passes one newly selected row, or -1 when the change only took rows out of the
                // selection.
                ShowSelection(true, Selected.indexes().isEmpty() ? -1 : Selected.indexes().first().row());
                UpdateButtons();
            });
    connect(trvOtherElements->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (FRebuilding)
            return;
        ShowSelection(false, -1);
        UpdateButtons();
    });

    // The trees' column layouts and the lower panel's height stay with the
    // placement.
    FormStorage.Section = QStringLiteral("TfrmSeparationCBR");
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        for (QTreeView* tree : {trvSeparationCBR, trvSelectedElements, trvOtherElements}) {
            // The header state is binary and is kept as base64 text under the tree's object name,
            // so renaming a tree loses its saved layout.
            const QByteArray state =
                QByteArray::fromBase64(Ini.ReadString(Section, tree->objectName(), QString()).toLatin1());
            // Nothing is stored on the first run; the widths given to NewTree then stay.
            if (!state.isEmpty())
                tree->header()->restoreState(state);
        }
        const QByteArray split =
            QByteArray::fromBase64(Ini.ReadString(Section, QStringLiteral("Splitter"), {}).toLatin1());
        if (!split.isEmpty())
            Splitter->restoreState(split);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        for (QTreeView* tree : {trvSeparationCBR, trvSelectedElements, trvOtherElements})
            Ini.WriteString(Section, tree->objectName(), QString::fromLatin1(tree->header()->saveState().toBase64()));
        Ini.WriteString(Section, QStringLiteral("Splitter"), QString::fromLatin1(Splitter->saveState().toBase64()));
    };
}

// Pieces is input and output: the dialog gets a copy, and the second callback writes back what
// ExecuteResult has left in FIntersections.
bool TfrmSeparationCBR::Execute(TSeparationType SeparationType, const TStreetLapInfo& LapInfo, TIntersections& Pieces)
{
    return ExecuteWith<TfrmSeparationCBR>(
        [&](TfrmSeparationCBR& F) {
            F.FSeparationType = SeparationType;
            F.FLapInfo = LapInfo;
            F.FIntersections = Pieces;
        },
        [&](TfrmSeparationCBR& F) { Pieces = F.FIntersections; });
}

// Gives an empty text for a kind without a layer of its own and when the layer is missing. Sort,
// the list of pieces and both element lists take their names from here.
QString TfrmSeparationCBR::UnitName(int32_t Number) const
{
    const ILayerMgrPtr layers = Layers();
    if (!layers)
        return QString();
    switch (FSeparationType) {
    case stDistrict:
        if (const auto dst = layers->GetDst())
            return dst->GetName(Number, QString());
        break;
    case stCadaster:
        if (const auto cad = layers->GetCad())
            return cad->GetName(Number, QString());
        break;
    case stSector:
        if (const auto sec = layers->GetSec())
            return sec->Name(Number, QString());
        break;
    default: break;
    }
    return QString();
}

// The sum over the elements as they are now, 0 for a piece without any. InitialLength is not
// touched by it.
double TfrmSeparationCBR::LengthOf(const TSeparationPiece& Piece)
{
    double length = 0;
    for (const TSeparationElement& e : Piece.Elements)
        length += PolylineLength(e.Line);
    return length;
}

// Filling happens once; another showing would otherwise undo the elements moved so far.
void TfrmSeparationCBR::FormShown()
{
    if (!FFilled)
        Fill();
}

// Turns the intersections into pieces, sorts them, shows them and focuses the first.
void TfrmSeparationCBR::Fill()
{
    FFilled = true;
    const TSeparationTexts& texts = TextsOf(FSeparationType);
    setWindowTitle(u(texts.Caption));
    FPieceModel->setHorizontalHeaderItem(0, new QStandardItem(u(texts.FirstColumn)));
    lblSelectedElements->setText(u(texts.Left));
    lblOtherElements->setText(u(texts.Right));
    edtStreetLap1->setText(QString::number(FLapInfo.StreetLap.Crossing1));
    edtStreetLap2->setText(QString::number(FLapInfo.StreetLap.Crossing2));
    edtStreet->setText(QString::number(FLapInfo.StreetNumber));
    // Without the street layer the names and the length stay empty, while the numbers above are
    // shown.
    if (const std::shared_ptr<ILayerStn> stn = Stn()) {
        QString name;
        stn->StreetLapName(FLapInfo.StreetLap, false, name);
        edtStreetLapName->setText(name);
        TStreetLapRec rec;
        if (stn->StreetLapRec(FLapInfo.StreetLap, rec))
            edtStreetLapLength->setText(FormatFloat(QStringLiteral("0.00"), rec.Length));
        edtStreetName->setText(stn->StreetName(FLapInfo.StreetNumber, QString()));
    }
    const IGrfAppInterfacePtr app = GrfLayer() ? GrfLayer()->GetApp() : nullptr;
    // How many pieces may be ticked; 1 when no application is attached. btnOKClick asks for the
    // same limit.
    const int allowed = app ? app->GetObjectCountForCBS() : 1;
    FPieces.clear();
    for (const TIntersection& i : FIntersections) {
        TSeparationPiece piece;
        piece.Number = i.Number;
        // Both lengths start from the given size; Length is computed from the lines only after
        // elements are moved.
        piece.InitialLength = piece.Length = i.Size;
        // Each element remembers the number of the piece it came from, which is how it can be sent
        // back later.
        for (const TDynCoordFArray& line : i.Lines)
            piece.Elements << TSeparationElement{line, i.Number};
        piece.HasBox = !piece.Elements.isEmpty();
        // Everything is ticked only when it fits the limit. With a limit of 1, a single piece
        // starts ticked, while three pieces all start unticked and the user has to choose.
        piece.Checked = piece.HasBox && FIntersections.size() <= allowed;
        FPieces << piece;
    }
    // Sorting comes first, because the rows are created in the order of FPieces.
    Sort();
    RebuildPieces();
    if (!FPieces.isEmpty()) {
        // The signal is silenced so that the piece is focused once, by the call below.
        FRebuilding = true;
        trvSeparationCBR->setCurrentIndex(FPieceModel->index(0, 0));
        FRebuilding = false;
        FocusPiece(0);
    }
}

void TfrmSeparationCBR::Sort()
{
    // Sorting changes the indices, so the focused piece is remembered by its number and looked up
    // again afterwards.
    const int focusedNumber = FFocused >= 0 && FFocused < FPieces.size() ? FPieces[FFocused].Number : 0;
    const bool hadFocus = FFocused >= 0;
    // Stable, so pieces with equal keys keep the order they had. Column 0 compares names by Czech
    // rules, column 1 the present length, any other column the initial one.
    std::stable_sort(FPieces.begin(), FPieces.end(), [this](const TSeparationPiece& a, const TSeparationPiece& b) {
        int c = 0;
        if (FSortColumn == 0)
            c = CzechCompare(UnitName(a.Number), UnitName(b.Number), Qt::CaseInsensitive);
        else {
            const double x = FSortColumn == 1 ? a.Length : a.InitialLength;
            const double y = FSortColumn == 1 ? b.Length : b.InitialLength;
            c = x < y ? -1 : (x > y ? 1 : 0);
        }
        // Equal pieces must give false in both directions, as the sort requires a strict order;
        // negating the ascending result for the descending one would break that.
        return FAscending ? c < 0 : c > 0;
    });
    if (hadFocus)
        FFocused = PieceOfNumber(focusedNumber);
    // Only moves the arrow. It raises no sectionClicked, so it does not lead back to HeaderClick.
    trvSeparationCBR->header()->setSortIndicator(FSortColumn, FAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// The first piece with that number, or -1.
int TfrmSeparationCBR::PieceOfNumber(int32_t Number) const
{
    for (int i = 0; i < FPieces.size(); ++i)
        if (FPieces[i].Number == Number)
            return i;
    return -1;
}

// Recreates the rows so that row i is FPieces[i], then puts the current row back, which is lost
// when the rows are removed. The focus itself does not change.
void TfrmSeparationCBR::RebuildPieces()
{
    FRebuilding = true;
    // Removes the rows but keeps the header labels, which clear() would drop too.
    FPieceModel->setRowCount(0);
    for (const TSeparationPiece& p : FPieces) {
        auto* name = new QStandardItem(UnitName(p.Number));
        name->setData(p.Number, Qt::UserRole);
        // A piece without elements gets no box and so cannot be ticked.
        if (p.HasBox) {
            name->setCheckable(true);
            name->setCheckState(p.Checked ? Qt::Checked : Qt::Unchecked);
        }
        FPieceModel->appendRow(
            {name, new QStandardItem(LengthText(p.Length)), new QStandardItem(LengthText(p.InitialLength))});
    }
    if (FFocused >= 0 && FFocused < FPieces.size())
        trvSeparationCBR->setCurrentIndex(FPieceModel->index(FFocused, 0));
    FRebuilding = false;
}

// Lists the elements of the focused piece on the left and all others on the right. FLeftRows and
// FRightRows keep the piece and element index of each row and hold only until FPieces changes.
// With pieces of 2, 1 and 3 elements and piece 1 focused, the left list maps to (1,0) and the
// right one to (0,0), (0,1), (2,0), (2,1), (2,2).
void TfrmSeparationCBR::RebuildElements()
{
    FRebuilding = true;
    FLeftRows.clear();
    FRightRows.clear();
    FLeftModel->setRowCount(0);
    FRightModel->setRowCount(0);
    for (int p = 0; p < FPieces.size(); ++p)
        for (int e = 0; e < FPieces[p].Elements.size(); ++e) {
            const TSeparationElement& el = FPieces[p].Elements[e];
            // The number shown is the element's index in its piece, from 0, so it can change when
            // elements are moved.
            QList<QStandardItem*> row{new QStandardItem(QString::number(e)),
                                      new QStandardItem(LengthText(PolylineLength(el.Line)))};
            if (p == FFocused) {
                row << new QStandardItem(UnitName(el.Owner));
                FLeftModel->appendRow(row);
                FLeftRows << qMakePair(p, e);
            } else {
                // The right list has one column more: where the element is now, and then where it
                // came from.
                row << new QStandardItem(UnitName(FPieces[p].Number)) << new QStandardItem(UnitName(el.Owner));
                FRightModel->appendRow(row);
                FRightRows << qMakePair(p, e);
            }
        }
    // The whole piece starts selected. This happens before the flag is cleared, so the map is not
    // drawn again for it.
    trvSelectedElements->selectAll();
    FRebuilding = false;
}

// Makes the piece in Row the focused one and brings the map, the element lists and the buttons
// into line with it. A row out of range changes nothing.
void TfrmSeparationCBR::FocusPiece(int Row)
{
    if (Row < 0 || Row >= FPieces.size())
        return;
    FFocused = Row;
    // After a click the row is already current. When the code asks for the focus it has to be set,
    // silently, or the signal would call this method again.
    if (trvSeparationCBR->currentIndex().row() != Row) {
        FRebuilding = true;
        trvSeparationCBR->setCurrentIndex(FPieceModel->index(Row, 0));
        FRebuilding = false;
    }
    TLines lines;
    for (const TSeparationElement& e : FPieces[Row].Elements)
        lines << e.Line;
    ShowInMap(lines);
    RebuildElements();
    // Comes last, because it reads the selection and the row lists just rebuilt.
    UpdateButtons();
}

// Does nothing for a row out of range or for a piece without a box.
void TfrmSeparationCBR::SetPieceChecked(int Row, bool Checked)
{
    if (Row < 0 || Row >= FPieces.size() || !FPieces[Row].HasBox)
        return;
    FPieceModel->item(Row, 0)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
    FPieces[Row].Checked = Checked;
}

// Draws the selected elements of one list. Changed is a row of the left list to be drawn first if
// the selection does not contain it; -1 adds none.
void TfrmSeparationCBR::ShowSelection(bool Left, int Changed)
{
    TLines lines;
    const QList<QPair<int, int>>& rows = Left ? FLeftRows : FRightRows;
    const QList<int> selected = SelectedRows(Left ? trvSelectedElements : trvOtherElements);
    QList<int> shown = selected;
    if (Left && Changed >= 0 && !shown.contains(Changed))
        shown.prepend(Changed);
    // The row lists turn a tree row into its piece and element; a row beyond them is skipped.
    for (const int r : shown)
        if (r < rows.size())
            lines << FPieces[rows[r].first].Elements[rows[r].second].Line;
    ShowInMap(lines);
}

// Elements can be added whenever the right list has a selection. They can be removed only if each
// selected one came from another piece: if piece 5 holds elements from 5 and 7, selecting both
// disables the button, selecting only the one from 7 enables it.
void TfrmSeparationCBR::UpdateButtons()
{
    sbtAddElement->setEnabled(!SelectedRows(trvOtherElements).isEmpty());
    const QList<int> left = SelectedRows(trvSelectedElements);
    bool removable = !left.isEmpty() && FFocused >= 0;
    // The range is tested first, which also guards the access by FFocused: without a focus the
    // left list has no entries.
    for (const int r : left)
        if (r >= FLeftRows.size() ||
            FPieces[FLeftRows[r].first].Elements[FLeftRows[r].second].Owner == FPieces[FFocused].Number)
            removable = false;
    sbtRemoveElement->setEnabled(removable);
}

// Moves the elements given as pairs of piece and element index, either to the piece Target or,
// with ToOwner, each to the piece it came from; Target is then ignored. All are taken out before
// any is put in, so the pairs must describe FPieces as it is at the call.
void TfrmSeparationCBR::Move(const QList<QPair<int, int>>& Rows, int Target, bool ToOwner)
{
    // Elements are taken from the highest index down, so that the indices
    // of the others in the same piece still hold.
    QList<QPair<int, int>> sorted = Rows;
    // Pieces ascending, elements descending: (0,1), (0,3), (2,0) become (0,3), (0,1), (2,0).
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    QList<QPair<int, TSeparationElement>> moved;
    for (const auto& [p, e] : sorted) {
        // Prepending turns the descending order round again. The example gives (2,0), (0,1),
        // (0,3), and the stable sort by piece below makes it (0,1), (0,3), (2,0).
        moved.prepend({p, FPieces[p].Elements[e]});
        FPieces[p].Elements.removeAt(e);
    }
    // Appended in the lists' order.
    std::stable_sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [from, element] : moved) {
        const int to = ToOwner ? PieceOfNumber(element.Owner) : Target;
        // No piece bears the owner's number: the element returns to the end of the piece it was
        // taken from, so that it is not lost.
        if (to < 0) {
            FPieces[from].Elements << element;
            continue;
        }
        FPieces[to].Elements << element;
        // A piece that was empty gets its box back, but unticked; the user has to tick it.
        if (!FPieces[to].HasBox)
            FPieces[to].HasBox = true;
    }
    for (TSeparationPiece& piece : FPieces) {
        piece.Length = LengthOf(piece);
        // An emptied piece loses its box and its tick, so it is neither counted by OK nor
        // returned.
        if (piece.Elements.isEmpty()) {
            piece.HasBox = false;
            piece.Checked = false;
        }
    }
    // The pieces are not sorted again, even when sorted by length, so FFocused still names the
    // same piece. FocusPiece then refreshes the map, the element lists and the buttons.
    RebuildPieces();
    FocusPiece(FFocused);
}

void TfrmSeparationCBR::sbtAddElementClick()
{
    // The rows are turned into pairs before Move, which rebuilds the row lists.
    QList<QPair<int, int>> rows;
    for (const int r : SelectedRows(trvOtherElements))
        rows << FRightRows[r];
    if (!rows.isEmpty() && FFocused >= 0)
        Move(rows, FFocused, false);
}

void TfrmSeparationCBR::sbtRemoveElementClick()
{
    // Checked here too, because Move would take an element that belongs to the focused piece and
    // merely put it at that piece's end.
    if (!sbtRemoveElement->isEnabled())
        return;
    QList<QPair<int, int>> rows;
    for (const int r : SelectedRows(trvSelectedElements))
        rows << FLeftRows[r];
    if (!rows.isEmpty())
        Move(rows, -1, true);
}

// The same column reverses the direction; another column keeps it, so going from lengths in
// descending order to names gives names in descending order too.
void TfrmSeparationCBR::HeaderClick(int Column)
{
    if (Column == FSortColumn)
        FAscending = !FAscending;
    else
        FSortColumn = Column;
    Sort();
    RebuildPieces();
    // The row lists hold indices of pieces, which the sorting has just changed, so they must be
    // rebuilt even though the focused piece is the same.
    RebuildElements();
    UpdateButtons();
}

// Accepts only when at least one piece and no more than the limit are ticked; otherwise it warns
// and the dialog stays open for a correction.
void TfrmSeparationCBR::btnOKClick()
{
    int ticked = 0;
    // The same condition as in ExecuteResult, so the number checked is the number returned.
    for (const TSeparationPiece& p : FPieces)
        ticked += p.HasBox && p.Checked ? 1 : 0;
    const TSeparationTexts& texts = TextsOf(FSeparationType);
    const IGrfAppInterfacePtr app = GrfLayer() ? GrfLayer()->GetApp() : nullptr;
    const int allowed = app ? app->GetObjectCountForCBS() : 1;
    if (ticked == 0) {
        MessageWarning(u(texts.None));
        return;
    }
    if (ticked > allowed) {
        MessageWarningFmt(u("Byl překročen maximální povolený počet %s pro uložení objektů.<BR>Maximální počet %s: %d"),
                          {u(texts.Word), u(texts.Word), allowed});
        return;
    }
    accept();
}

// Rebuilds FIntersections from the ticked pieces, in the order in which they are sorted on the
// screen, with their present lengths and elements. When the base class refuses the result, the
// list stays as it came.
bool TfrmSeparationCBR::ExecuteResult(int ModalResult)
{
    if (!TxForm::ExecuteResult(ModalResult))
        return false;
    FIntersections.clear();
    for (const TSeparationPiece& p : FPieces) {
        if (!p.HasBox || !p.Checked)
            continue;
        TIntersection i;
        i.Number = p.Number;
        i.Size = p.Length;
        for (const TSeparationElement& e : p.Elements)
            i.Lines << e.Line;
        FIntersections << i;
    }
    return true;
}

// ---- TfrmSelectDeletingCBS ---------------------------------------------------------------------

TfrmSelectDeletingCBS::TfrmSelectDeletingCBS()
{
    // Builds the list without rows; BeforeExecute fills it once Execute has set the data.
    setObjectName(QStringLiteral("frmSelectDeletingCBS"));
    setWindowTitle(u("Výběr objektů pro smazání"));
    resize(384, 211);
    setMinimumSize(182, 117);
    auto* main = new QVBoxLayout(this);
    trvDeleting = new QTreeView(this);
    trvDeleting->setObjectName(QStringLiteral("trvDeleting"));
    auto* header = new TCheckedHeader(trvDeleting);
    header->setSectionsClickable(true);
    header->OnClick = [this] { HeaderBoxClick(); };
    trvDeleting->setHeader(header);
    FModel = new QStandardItemModel(0, 1, trvDeleting);
    // The leading spaces make room for the box drawn at the left edge of the section.
    FModel->setHorizontalHeaderLabels({QStringLiteral("    ") + u("Název objektu")});
    trvDeleting->setModel(FModel);
    trvDeleting->setRootIsDecorated(false);
    trvDeleting->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(trvDeleting, 1);
    AddButtons(this, main, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Raised for each row whose box changes, including changes made by the code, which FUpdating
    // silences.
    connect(FModel, &QStandardItemModel::itemChanged, this, [this] {
        if (!FUpdating)
            RowChanged();
    });
    FormStorage.Section = QStringLiteral("TfrmSelectDeletingCBS");
}

// Lines belongs to Idts by position: row r of the list stands for the identifier r and the line r.
bool TfrmSelectDeletingCBS::Execute(TGrfIdts& Idts, const TDeletingLines& Lines)
{
    return ExecuteWith<TfrmSelectDeletingCBS>(
        [&](TfrmSelectDeletingCBS& F) {
            F.FIdts = Idts;
            F.FDeletingLines = Lines;
        },
        [&](TfrmSelectDeletingCBS& F) { Idts = F.FIdts; });
}

// Fills the list with every object ticked and shows all their lines in the map.
void TfrmSelectDeletingCBS::BeforeExecute()
{
    TxForm::BeforeExecute();
    const ILayerGRFPtr grf = GrfLayer();
    FUpdating = true;
    FModel->setRowCount(0);
    for (const TGrfIdt& idt : FIdts) {
        // Without the graphics layer there are no names, and the identifier is shown as text
        // instead.
        auto* item = new QStandardItem(grf ? grf->ObjectName(grf->WorkTableName(), idt) : GrfIdtToStr(idt));
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
        FModel->appendRow(item);
    }
    FUpdating = false;
    FHeaderChecked = true;
    if (auto* header = dynamic_cast<TCheckedHeader*>(trvDeleting->header()))
        header->Checked = true;
    ShowTicked();
}

// A row that does not exist counts as unticked.
bool TfrmSelectDeletingCBS::RowChecked(int Row) const
{
    const QStandardItem* item = FModel->item(Row, 0);
    return item && item->checkState() == Qt::Checked;
}

// A real change raises itemChanged, so outside a bulk update the header and the map follow by
// themselves.
void TfrmSelectDeletingCBS::SetRowChecked(int Row, bool Checked)
{
    if (QStandardItem* item = FModel->item(Row, 0))
        item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

// The header's box follows only a uniform list. With three rows all ticked, unticking one leaves
// it ticked and unticking the last clears it; ticking one again then leaves it clear until all
// three are ticked.
void TfrmSelectDeletingCBS::RowChanged()
{
    int ticked = 0;
    for (int r = 0; r < FModel->rowCount(); ++r)
        ticked += RowChecked(r) ? 1 : 0;
    if (ticked == FModel->rowCount())
        FHeaderChecked = true;
    else if (ticked == 0)
        FHeaderChecked = false;
    if (auto* header = dynamic_cast<TCheckedHeader*>(trvDeleting->header())) {
        header->Checked = FHeaderChecked;
        // Setting the field does not repaint the header, so it is asked for here.
        header->viewport()->update();
    }
    ShowTicked();
}

// Flips the header's own state and gives it to all rows; in a mixed list the outcome depends on
// that state, not on the number of ticks.
void TfrmSelectDeletingCBS::HeaderBoxClick()
{
    FHeaderChecked = !FHeaderChecked;
    // Without the flag RowChanged would run, and redraw the map, for each row changed.
    FUpdating = true;
    for (int r = 0; r < FModel->rowCount(); ++r)
        SetRowChecked(r, FHeaderChecked);
    FUpdating = false;
    if (auto* header = dynamic_cast<TCheckedHeader*>(trvDeleting->header())) {
        header->Checked = FHeaderChecked;
        header->viewport()->update();
    }
    ShowTicked();
}

// Draws the lines of the ticked rows; rows beyond the list of lines have nothing to draw.
void TfrmSelectDeletingCBS::ShowTicked()
{
    TLines lines;
    for (int r = 0; r < FModel->rowCount() && r < FDeletingLines.size(); ++r)
        if (RowChecked(r))
            lines << FDeletingLines[r];
    ShowInMap(lines);
}

// Reduces FIdts to the ticked rows. OK with every row unticked is accepted and gives an empty
// list.
bool TfrmSelectDeletingCBS::ExecuteResult(int ModalResult)
{
    if (!TxForm::ExecuteResult(ModalResult))
        return false;
    TGrfIdts kept;
    for (int r = 0; r < FModel->rowCount() && r < FIdts.size(); ++r)
        if (RowChecked(r))
            kept << FIdts[r];
    // Replaced only after the loop, as the row numbers refer to the full list.
    FIdts = kept;
    return true;
}
