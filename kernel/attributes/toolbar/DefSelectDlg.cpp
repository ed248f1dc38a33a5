/*
 * Lets the user pick one definition out of a definition file by its drawn sample. Select opens the
 * file and runs the dialog; on the first show FormShow reads the definitions into FDefs, sorted by
 * name. Filter fills FRecs with positions in FDefs, and the model, the painting and the result
 * reach a definition through FRecs. Filter, Layout and UpdateLabels must run in that order: Filter
 * finds FSelectIndex from FDefNumber, Layout moves the grid's current cell there, and UpdateLabels
 * writes FDefNumber back. FUpdate mutes the signal handlers while code, not the user, changes the
 * edit or the grid.
 */
#include "kernel/attributes/toolbar/DefSelectDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/display/VclCanvas.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "kernel/objects/ObjectFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

std::function<int(TDefSelectDlg&)> TDefSelectDlg::OnExecute;

namespace {

// The map's background colour as the grid paints it.
QColor MapBackground()
{
    // Without a map or its paint manager the tiles fall back to a light grey.
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    const uint32_t argb = paint ? paint->GetBackgroundColor() : 0xFFE8E8E8u;
    // The alpha bits are forced on, so 0x00102030 and 0xFF102030 both give the same opaque fill.
    return QColor::fromRgb(QRgb(argb | 0xFF000000u));
}

// Paints the whole cell without calling the base class, so the text the model returns for the
// display role is not drawn a second time over the tile. It borrows the dialog by reference and
// belongs to the tree.
class TTileDelegate : public QStyledItemDelegate
{
public:
    TTileDelegate(const TDefSelectDlg& Dlg, QObject* Parent) : QStyledItemDelegate(Parent), FDlg(Dlg) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        Painter->save();
        Painter->fillRect(Option.rect, MapBackground());
        // The tint goes down before the tile, so the sample and the name lie on top of it. It
        // follows the keyboard focus, not the selection: while the filter edit has the focus, the
        // chosen tile is not tinted.
        if (Option.state & QStyle::State_HasFocus)
            Painter->fillRect(Option.rect, Option.palette.color(QPalette::Highlight).lighter(160));
        FDlg.PaintTile(*Painter, Option.rect, Index.row(), Index.column());
        Painter->restore();
    }

private:
    const TDefSelectDlg& FDlg;
};

// The words are inflected to fit between "Výběr z" and "souboru" in the window caption.
QString KindName(uint8_t Kind)
{
    switch (Kind) {
    case 135: return QStringLiteral("uživatelských stylů čáry");
    case 136: return QStringLiteral("uživatelských stylů šrafy");
    default: return QStringLiteral("definic bodového objektu");
    }
}

} // namespace

// ---------------------------------------------------------------- model

int TDefSelectModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FRows; }

// As with the rows, a valid parent has no children: the table is flat.
int TDefSelectModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FCols; }

// Serves the tooltip and the cell's text; the tile itself is drawn by the delegate. Cells after
// the last definition answer an empty value, so they show no tooltip.
QVariant TDefSelectModel::data(const QModelIndex& Index, int Role) const
{
    if (Role != Qt::DisplayRole && Role != Qt::ToolTipRole)
        return {};
    const auto def = FDlg.TileDefinition(Index.row(), Index.column());
    return def ? QVariant(TDefSelectDlg::DefName(def)) : QVariant();
}

// Copies the grid's size from the dialog, so FColCount and FRecs must be up to date before the
// call. Between a Filter and the next Reset the row count is still the old one; TileDefinition
// checks its range for that reason too.
void TDefSelectModel::Reset()
{
    beginResetModel();
    FCols = std::max(FDlg.FColCount, 1);
    // Rounds up to whole rows: 23 definitions in 10 columns give 22 / 10 + 1 = 3 rows, 20 give 19
    // / 10 + 1 = 2. The empty list is a case of its own, because the formula would give it one row
    // at 10 columns.
    FRows = FDlg.FRecs.isEmpty() ? 0 : (int(FDlg.FRecs.size()) - 1) / FCols + 1;
    endResetModel();
}

// ---------------------------------------------------------------- dialog

TDefSelectModel::TDefSelectModel(TDefSelectDlg& Dlg) : QAbstractTableModel(&Dlg), FDlg(Dlg) {}

// Builds the widgets and the storage hooks; no definition is read until the dialog is shown. A
// DefNumber of 0 means no preselection.
TDefSelectDlg::TDefSelectDlg(QWidget* Owner, uint8_t DefKind, int32_t DefNumber)
    : TxForm(Owner), FDefKind(DefKind), FDefNumber(DefNumber)
{
    setObjectName(QStringLiteral("DefSelectDlg"));
    setWindowTitle(QStringLiteral("Výběr definic"));
    resize(1018, 620);
    setMinimumSize(500, 300);
    auto* layout = new QVBoxLayout(this);
    HeadPnl = new QWidget(this);
    HeadPnl->setObjectName(QStringLiteral("HeadPnl"));
    auto* head = new QHBoxLayout(HeadPnl);
    Label1 = new QLabel(QStringLiteral("Výběr"), HeadPnl);
    SelectEdi = new QLineEdit(HeadPnl);
    SelectEdi->setObjectName(QStringLiteral("SelectEdi"));
    head->addWidget(Label1);
    head->addWidget(SelectEdi, 1);
    layout->addWidget(HeadPnl);

    Tree = new QTableView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setShowGrid(true);
    Tree->setStyleSheet(QStringLiteral("QTableView { gridline-color: grey; }"));
    // Permanently shown, so the viewport's width, and with it the column count, does not depend on
    // how many rows the filter leaves.
    Tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->setSelectionBehavior(QAbstractItemView::SelectItems);
    Tree->horizontalHeader()->hide();
    Tree->verticalHeader()->hide();
    Tree->setFont(QFont(QStringLiteral("Verdana")));
    FModel = new TDefSelectModel(*this);
    Tree->setModel(FModel);
    Tree->setItemDelegate(new TTileDelegate(*this, Tree));
    layout->addWidget(Tree, 1);

    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* buttons = new QHBoxLayout(BtnPanel);
    CountLbl = new QLabel(QStringLiteral("Počet definic: 9999/9999"), BtnPanel);
    PopisLbl = new QLabel(QStringLiteral("Vyberte definici"), BtnPanel);
    OKBtn = new QPushButton(QStringLiteral("OK"), BtnPanel);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), BtnPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(CountLbl);
    buttons->addWidget(PopisLbl, 1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(BtnPanel);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SelectEdi, &QLineEdit::textChanged, this, [this] { SelectEdiChange(); });
    // Has to come after setModel, which creates the selection model connected here.
    connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { TreeFocusChanged(); });
    connect(Tree, &QTableView::doubleClicked, this, [this] { TreeDblClick(); });

    FormStorage.Section = QStringLiteral("TDefSelectDlg");
    // A number given by the caller wins over the stored one. The stored filter is then left out as
    // well, so it cannot hide the preselected definition.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        if (FDefNumber != 0)
            return;
        // Setting the text emits textChanged; unmuted, that would filter and relabel before the
        // definitions are read. FormShow does both later with the restored text.
        const QScopedValueRollback<bool> quiet(FUpdate, true);
        SelectEdi->setText(Ini.ReadString(Section, QStringLiteral("Select\\") + KindLetter(), QString()));
        FDefNumber = Ini.ReadInteger(Section, QStringLiteral("Number\\") + KindLetter(), 0);
    };
    // Stores FDefNumber as UpdateLabels left it: 0 when nothing is chosen, which comes back as no
    // selection.
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteString(Section, QStringLiteral("Select\\") + KindLetter(), SelectEdi->text());
        Ini.WriteInteger(Section, QStringLiteral("Number\\") + KindLetter(), FDefNumber);
    };
}

TDefSelectDlg::~TDefSelectDlg() = default;

// The letter ends the storage keys, as in "Number\L", so the kinds keep separate values. Changing
// a letter would leave the values stored under the old one unread.
QString TDefSelectDlg::KindLetter() const
{
    switch (FDefKind) {
    case 135: return QStringLiteral("L");
    case 136: return QStringLiteral("H");
    default: return QStringLiteral("P");
    }
}

// A null pointer or an object that is not a definition gives an empty name instead of failing.
// Sorting, filtering, tooltips, labels and tiles take the name from here.
QString TDefSelectDlg::DefName(const std::shared_ptr<IMapObject>& Def)
{
    const auto def = std::dynamic_pointer_cast<IObjDef>(Def);
    return def ? def->GetDefName() : QString();
}

// With the hook set, show() runs showEvent first, so the hook finds the grid filled. done() then
// closes the dialog with the hook's answer, and both ways end in ExecuteResult.
bool TDefSelectDlg::DoExecute()
{
    BeforeExecute();
    if (!OnExecute)
        return ExecuteResult(exec());
    show();
    const int result = OnExecute(*this);
    done(result);
    return ExecuteResult(result);
}

void TDefSelectDlg::showEvent(QShowEvent* e)
{
    // The stored filter comes back with the placement, before the grid.
    TxForm::showEvent(e);
    // The definitions are loaded on the first show; a later one keeps the list and the choice. The
    // flag also releases resizeEvent, which does no layout before this point.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

// Without an open file the list stays empty and the dialog still appears, with OK disabled.
void TDefSelectDlg::FormShow()
{
    // Built step by step: GCC misjudges one long builder expression here.
    QString caption = QStringLiteral("Výběr z ");
    caption += KindName(FDefKind);
    caption += QStringLiteral(" souboru ");
    caption += FFileName.TableName;
    setWindowTitle(caption);
    FColCount = 10;
    FTileWidth = 100;
    FTileHeight = 100;
    FLabelHeight = 16;
    FDefs.clear();
    // The two bounds differ in their last part alone, which spans the full 32-bit range, so the
    // whole kind is read.
    if (FFile)
        FFile->ReadObjects(pmNone, QString(), TGrfIdt::Make(FDefKind, 0, 0, INT32_MIN),
                           TGrfIdt::Make(FDefKind, 0, 0, INT32_MAX), QString(),
                           TMapReadProc([this](const IMapObjectPtr& Obj) {
                               // Nulls are dropped here because Filter and UpdateLabels call
                               // GetIdt on the entries without a check.
                               if (Obj)
                                   FDefs << Obj;
                           }));
    // The sort is stable: definitions with equal names stay in the order they were read.
    std::stable_sort(FDefs.begin(), FDefs.end(), [](const auto& A, const auto& B) {
        return AnsiCompareText(DefName(A), DefName(B)) < 0;
    });
    Filter();
    Layout();
    UpdateLabels();
    SelectEdi->setFocus();
}

// A text that hides the chosen definition also forgets it: Filter leaves FSelectIndex at -1 and
// UpdateLabels sets FDefNumber to 0, so clearing the text does not bring the choice back.
void TDefSelectDlg::SelectEdiChange()
{
    if (FUpdate)
        return;
    Filter();
    Layout();
    UpdateLabels();
}

void TDefSelectDlg::Filter()
{
    const QString text = SelectEdi->text();
    bool ok = false;
    // Text that is not a whole number, or too large for an int, leaves number at 0, which switches
    // the number test off. The typed "12" passes number 12 and names containing "12", but not
    // number 120 by its number. Blanks around the text are ignored for the number and count for
    // the name.
    const int n = text.trimmed().toInt(&ok);
    const int number = ok ? n : 0;
    const QString upper = text.toUpper();
    FRecs.clear();
    FSelectIndex = -1;
    for (int i = 0; i < FDefs.size(); ++i) {
        const bool pass = text.isEmpty() || (number != 0 && FDefs[i]->GetIdt().Number == number) ||
                          DefName(FDefs[i]).toUpper().contains(upper);
        if (!pass)
            continue;
        // Positions are added in the order of FDefs, so the filtered grid stays sorted by name.
        FRecs << i;
        // The index counts places in FRecs, not in FDefs: a definition at place 7 of FDefs that is
        // the third to pass gets 2. If several share the number, the last one is taken.
        if (FDefs[i]->GetIdt().Number == FDefNumber)
            FSelectIndex = int(FRecs.size()) - 1;
    }
}

void TDefSelectDlg::Layout() { LayoutForWidth(Tree->viewport()->width()); }

// Rebuilds the grid for a width and puts the current cell back on FSelectIndex. It changes neither
// FRecs nor the choice.
void TDefSelectDlg::LayoutForWidth(int ClientWidth)
{
    // Guards the division below.
    if (FTileWidth == 0)
        return;
    // Moving the current cell emits currentChanged, which TreeFocusChanged would otherwise take
    // for the user's own choice.
    const QScopedValueRollback<bool> quiet(FUpdate, true);
    // Set before Reset, which reads it. A width of 985 gives 9 columns of 100, and less than 100
    // still gives one.
    FColCount = std::max(ClientWidth / FTileWidth, 1);
    FModel->Reset();
    // New sections start at the header's default size, so the sizes are applied after each reset.
    for (int c = 0; c < FModel->columnCount(); ++c)
        Tree->setColumnWidth(c, FTileWidth);
    for (int r = 0; r < FModel->rowCount(); ++r)
        Tree->setRowHeight(r, FTileHeight + FLabelHeight);
    if (FSelectIndex >= 0) {
        // Place 23 in a grid of 10 columns is row 2, column 3.
        const QModelIndex index = FModel->index(FSelectIndex / FColCount, FSelectIndex % FColCount);
        Tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        Tree->scrollTo(index, QAbstractItemView::PositionAtTop);
    } else {
        // The current cell and the selection are separate states in Qt, so both are cleared.
        Tree->selectionModel()->clearCurrentIndex();
        Tree->clearSelection();
    }
}

// Brings FDefNumber, the labels and the OK button in line with FSelectIndex. OK is enabled just
// while a definition is chosen, and TreeDblClick relies on that. The count reads "passed by the
// filter / all".
void TDefSelectDlg::UpdateLabels()
{
    const auto def = FSelectIndex >= 0 && FSelectIndex < FRecs.size() ? FDefs[FRecs[FSelectIndex]] : nullptr;
    if (!def) {
        FDefNumber = 0;
        PopisLbl->setText(QStringLiteral("vyberte definici"));
    } else {
        FDefNumber = def->GetIdt().Number;
        PopisLbl->setText(QStringLiteral("vybráno: ") + QString::number(FDefNumber) + QStringLiteral(": ") + DefName(def));
    }
    OKBtn->setEnabled(bool(def));
    CountLbl->setText(QStringLiteral("Počet definic: ") + FloatToStrGrouped(0, false, double(FRecs.size())) +
                      QStringLiteral(" / ") + FloatToStrGrouped(0, false, double(FDefs.size())));
}

void TDefSelectDlg::TreeFocusChanged()
{
    if (FUpdate)
        return;
    FSelectIndex = -1;
    PopisLbl->clear();
    const QModelIndex current = Tree->currentIndex();
    if (current.isValid()) {
        // The reverse of the split in LayoutForWidth. Blank cells in the last row can be made
        // current too: with 23 definitions in 10 columns, row 2, column 5 gives 25, which is
        // turned into no choice.
        const int index = current.column() + current.row() * FColCount;
        FSelectIndex = index < FRecs.size() ? index : -1;
    }
    UpdateLabels();
}

// The first press has already made the cell current, so the state of OK belongs to the clicked
// tile; a double click on a blank cell does nothing.
void TDefSelectDlg::TreeDblClick()
{
    if (OKBtn->isEnabled())
        accept();
}

// The choice survives a changed column count because it is kept as a place in FRecs, not as a
// cell.
void TDefSelectDlg::resizeEvent(QResizeEvent* e)
{
    TxForm::resizeEvent(e);
    if (FShown)
        Layout();
}

std::shared_ptr<IMapObject> TDefSelectDlg::TileDefinition(int Row, int Col) const
{
    const int index = Col + Row * FColCount;
    // The column is checked by itself, since column 10 of row 0 in a grid of 10 would otherwise
    // answer the first tile of row 1.
    return Col >= 0 && Col < FColCount && index >= 0 && index < FRecs.size() ? FDefs[FRecs[index]] : nullptr;
}

// Makes a temporary map object of the matching class, points it at the definition by number and
// lets it draw its own sample. If no such object can be made, the name alone is painted.
void TDefSelectDlg::PaintTile(QPainter& Painter, const QRect& Cell, int Row, int Col) const
{
    const auto def = TileDefinition(Row, Col);
    if (!def)
        return;
    // From the kind of the definition to the kind of the object that uses it: 135 to 2, 136 to 3,
    // the rest to 1.
    const uint8_t objKind = FDefKind == 135 ? 2 : FDefKind == 136 ? 3 : 1;
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(objKind));
    if (obj) {
        obj->SetLayerType(ltGrf);
        // Gives the empty links below their meaning, so the table must be set on each sample
        // object.
        obj->SetTable(FFileName);
        const int32_t number = def->GetIdt().Number;
        // An empty link is the object's own table: the definition file.
        switch (objKind) {
        case 1:
            obj->SetAttributeByKind(akPointDefLink, QString());
            obj->SetAttributeByKind(akPointDefNumber, number);
            obj->SetAttributeByKind(akPointZoomWidth, 1.0);
            obj->SetAttributeByKind(akPointZoomHeight, 1.0);
            break;
        case 2:
            obj->SetAttributeByKind(akLineMode, 2);
            obj->SetAttributeByKind(akLineCustomDefLink, QString());
            obj->SetAttributeByKind(akLineCustomDefNumber, number);
            obj->SetAttributeByKind(akLineCustomZoomWidth, 1.0);
            obj->SetAttributeByKind(akLineCustomZoomLength, 1.0);
            obj->SetAttributeByKind(akLineCustomLayout, 2);
            break;
        default:
            obj->SetAttributeByKind(akLineMode, 0);
            obj->SetAttributeByKind(akFillingMode, 2);
            obj->SetAttributeByKind(akFillingCustomDefLink, QString());
            obj->SetAttributeByKind(akFillingCustomDefNumber, number);
            obj->SetAttributeByKind(akFillingCustomZoomWidth, 1.0);
            obj->SetAttributeByKind(akFillingCustomZoomHeight, 1.0);
            break;
        }
        const QRect sample(Cell.left(), Cell.top(), Cell.width(), Cell.height() - FLabelHeight);
        Painter.save();
        Painter.setBrush(MapBackground());
        {
            // The inner block ends the canvas before the painter it draws through is restored.
            const TMapCanvasVcl::Ptr canvas = TMapCanvasVcl::CreateFromCanvas(&Painter, sample, 100.0, 255);
            obj->DrawSample(*canvas);
        }
        Painter.restore();
    }
    QFont font = Painter.font();
    font.setPointSize(10);
    Painter.setFont(font);
    Painter.setPen(Qt::black);
    const QString name = DefName(def);
    const int width = Painter.fontMetrics().horizontalAdvance(name);
    // Centres the name: 60 pixels in a tile of 100 start at 20. A name wider than the tile starts
    // at the left edge, so its beginning stays visible. drawText takes the baseline, hence the
    // added ascent.
    Painter.drawText(QPoint(Cell.left() + std::max(0, (FTileWidth - width) / 2),
                            Cell.top() + FTileHeight - 1 + Painter.fontMetrics().ascent()),
                     name);
}

bool TDefSelectDlg::Select(const TIdaFullName& File, uint8_t DefKind, QString& Name, int32_t& Number)
{
    Name.clear();
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(File.DatabaseName, File.TableName, File.Password, false, error);
    if (!file) {
        MessageOpenTableError(File.DatabaseName, File.TableName, error);
        return false;
    }
    // The incoming Number is the preselection; with 0 the dialog falls back to the choice stored
    // for the kind.
    TDefSelectDlg dlg(DialogOwner(), DefKind, Number);
    dlg.FFile = file;
    dlg.FFileName = File;
    if (!dlg.DoExecute())
        return false;
    // Checked again because OnExecute can answer OK with nothing chosen; that counts as a cancel
    // and leaves Number as it was.
    const auto def = dlg.FSelectIndex >= 0 && dlg.FSelectIndex < dlg.FRecs.size() ? dlg.FDefs[dlg.FRecs[dlg.FSelectIndex]]
                                                                                   : nullptr;
    if (!def)
        return false;
    Number = def->GetIdt().Number;
    Name = DefName(def);
    return true;
}

void RegisterDefSelectDlgClass()
{
    RegisterClassCreator(QStringLiteral("TDefSelectDlg"), [](QVariantMap& Params) {
        const TIdaFullName file = TIdaFullName::Make(Params.value(QStringLiteral("DatabaseName")).toString(),
                                                     Params.value(QStringLiteral("TableName")).toString(),
                                                     Params.value(QStringLiteral("Password")).toString());
        QString name;
        // A missing DefNumber becomes 0, which opens the dialog with the stored choice.
        int32_t number = Params.value(QStringLiteral("DefNumber")).toInt();
        const bool ok = TDefSelectDlg::Select(file, uint8_t(Params.value(QStringLiteral("DefKind")).toInt()), name, number);
        if (ok) {
            Params[QStringLiteral("DefNumber")] = number;
            Params[QStringLiteral("DefName")] = name;
        }
        return ok;
    });
}
