/*
 * Shows the code list as a grid of painted tiles and returns the picked sign. Select opens the
 * table, Prepare restores the remembered filters and fills the grid, and from then on a changed
 * filter runs FillList, LayoutTiles and Relabel in that order. A tile is found by row * FColumns +
 * column in FSigns, so the list, the column count and FSelected must stay in step. FLastOznaceni
 * carries the selection by designation across refills, and FUpdating silences the handlers while
 * the code itself changes the controls. InstallSketchSign hooks the dialog into the creation of
 * sketch objects.
 */
#include "accidents/dialogs/VyberZnacekDlg.h"

#include "accidents/dialogs/SignStyle.h"
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/VclCanvas.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The level number is appended to these keys: for level 5 the designation filter is stored under
// "Filter\5", apart from that of level 3.
const QString cFilterKey = QStringLiteral("Filter\\");
const QString cVlozeneKey = QStringLiteral("VlozeneZnacky\\");
const QString cPopisKey = QStringLiteral("Popis\\");
const QString cOznaceniKey = QStringLiteral("Oznaceni\\");
// The scale of the canvas a tile's sample is drawn on.
constexpr double cTileScale = 100.0;

// Used for the tree's base colour and for the sample canvas alike, so that a tile blends into the
// space around it. Opaque white serves when there is no map.
uint32_t BackgroundColor()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    return paint ? paint->GetBackgroundColor() : 0xFFFFFFFF;
}

QString Grouped(int Value)
{
    return FloatToStrGrouped(0, false, Value);
}

} // namespace

QString SignCountText(int Listed, int Total)
{
    return QStringLiteral("Počet značek: ") + Grouped(Listed) + QStringLiteral(" / ") + Grouped(Total);
}

// Only builds and wires the controls. Until Prepare sets the table and the tile size, FillList and
// LayoutTiles return at once, so early signals do no harm.
TVyberZnacekDlg::TVyberZnacekDlg(uint16_t Level, bool AllLevels, bool DirectDraw, QWidget* Owner)
    : TxForm(Owner), FLevel(Level), FAllLevels(AllLevels), FDirectDraw(DirectDraw)
{
    setObjectName(QStringLiteral("TVyberZnacekDlg"));
    setWindowTitle(QStringLiteral("Výběr značek"));

    auto* head = new QWidget(this);
    auto* headLayout = new QHBoxLayout(head);
    auto addEdit = [&](const QString& Caption, const char* Name) {
        auto* label = new QLabel(Caption, head);
        auto* edit = new QLineEdit(head);
        edit->setObjectName(QLatin1String(Name));
        label->setBuddy(edit);
        headLayout->addWidget(label);
        headLayout->addWidget(edit);
        // textChanged also fires when code sets the text, which is why RestoreFields raises
        // FUpdating first.
        connect(edit, &QLineEdit::textChanged, this, [this] { FilterChanged(); });
        return edit;
    };
    FilterEdi = addEdit(QStringLiteral("Označení"), "FilterEdi");
    PopisEdi = addEdit(QStringLiteral("Popis"), "PopisEdi");
    VlozeneZnackyEdi = addEdit(QStringLiteral("Vložené zn."), "VlozeneZnackyEdi");

    Tree = new TcrTreeView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    TVTHeader& header = Tree->Header();
    TVTHeaderOptions headerOptions = header.Options();
    // The columns exist just to cut a row into tiles, so their header has nothing to show.
    headerOptions.Exclude(hoVisible);
    header.SetOptions(headerOptions);
    TStringTreeOptions& options = Tree->TreeOptions();
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    // A double click confirms the choice here, so it must not expand or collapse a node as well.
    misc.Exclude(toToggleOnDblClick);
    options.SetMiscOptions(misc);
    // Tiles, not a hierarchy: without the root's decoration the first
    // column's tile is as wide as the others.
    TVTPaintOptions paint = options.PaintOptions();
    paint.Exclude(toShowRoot);
    paint.Exclude(toShowButtons);
    paint.Exclude(toShowTreeLines);
    options.SetPaintOptions(paint);
    Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column) {
        // When the focus goes to no node at all, the selection stays as it was.
        if (Node)
            FocusChanged(Node->Index, Column);
    };
    Tree->OnAfterCellPaint = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                                    const QRect& Cell) {
        if (Node)
            DrawTile(Canvas, Node->Index, Column, Cell);
    };
    // The filter sits on the viewport because its width, without frame and scroll bar, decides how
    // many tiles fit in a row.
    Tree->viewport()->installEventFilter(this);
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] {
        // A disabled OK means no sign is selected, as after a click on the blank rest of the last
        // row; a double click there must not close the dialog.
        if (OKBtn->isEnabled())
            accept();
    });

    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    PopisLbl = new QLabel(QStringLiteral("Vyberte značku"), bottom);
    PopisLbl->setObjectName(QStringLiteral("PopisLbl"));
    CountLbl = new QLabel(QStringLiteral("Počet značek: 9999/9999"), bottom);
    CountLbl->setObjectName(QStringLiteral("CountLbl"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), bottom);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn = new QPushButton(QStringLiteral("OK"), bottom);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    UserDrawBtn = new QPushButton(QStringLiteral("Uživatelská kresba"), bottom);
    UserDrawBtn->setObjectName(QStringLiteral("UserDrawBtn"));
    UserDrawBtn->setToolTip(QStringLiteral("Uživatelská kresba dle přednastaveného druhu"));
    bottomLayout->addWidget(PopisLbl, 1);
    bottomLayout->addWidget(CountLbl);
    bottomLayout->addWidget(UserDrawBtn);
    bottomLayout->addWidget(OKBtn);
    bottomLayout->addWidget(CancelBtn);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The result differs from Accepted and Rejected, which lets Select tell this button from OK
    // and from cancelling.
    connect(UserDrawBtn, &QPushButton::clicked, this, [this] { done(cDirectDrawResult); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(Tree, 1);
    layout->addWidget(bottom);
    setTabOrder(FilterEdi, PopisEdi);
    setTabOrder(PopisEdi, VlozeneZnackyEdi);
    setTabOrder(VlozeneZnackyEdi, Tree);

    FormStorage.Section = objectName();
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        RestoreFields(Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) { SaveFields(Ini, Section); };
}

TVyberZnacekDlg::~TVyberZnacekDlg() = default;

int TVyberZnacekDlg::Select(uint16_t Level, TCisZnacekRec& Rec, bool OnlyActive, bool AllLevels, bool DirectDraw)
{
    QString database;
    TIdaError error;
    const IidaTablePtr table = CisZnacekOpen(database, error);
    if (!table) {
        MessageOpenError(QStringLiteral("číselník značek"), database, cCisZnacekTable, error);
        return vzCancel;
    }
    // Applied before Prepare, which counts and reads the records.
    if (OnlyActive)
        table->FilterApply(cCisZnacekActiveFilter, QStringLiteral("Active"));
    TVyberZnacekDlg dialog(Level, AllLevels, DirectDraw, DialogOwner());
    dialog.Prepare(table);
    const int result = TAplikRes::ExecDialog(dialog);
    int answer = vzCancel;
    if (result == QDialog::Accepted && dialog.FSelected >= 0) {
        Rec = dialog.FSigns[size_t(dialog.FSelected)];
        // The reread needs the table still open, hence the close comes after it. Rec is already
        // overwritten when the reread fails and the answer is vzCancel, so callers must go by the
        // answer and not by Rec.
        if (CisZnacekReread(table, Rec))
            answer = vzSelect;
    } else if (result == cDirectDrawResult)
        answer = vzDirectDraw;
    table->Close();
    return answer;
}

// The order matters: the level is set before the records are counted, and the count is taken
// before FillList passes on the typed filters, so the label compares the filtered list with the
// whole level. LayoutTiles then looks up the restored sign, and Relabel comes last because it
// overwrites FLastOznaceni with the outcome.
void TVyberZnacekDlg::Prepare(const IidaTablePtr& Table)
{
    FTable = Table;
    // The remembered filters and sign first, so that the list is filled once.
    FormStorage.Restore(*this);
    FColumns = 10;
    FTileWidth = 100;
    FTileHeight = 100;
    FLabelHeight = 16;
    CisZnacekSetLevel(FTable, FLevel, FAllLevels);
    FTotal = FTable->GetRecordCount();
    FillList();
    LayoutTiles();
    Relabel();
    FilterEdi->setFocus();
    UserDrawBtn->setVisible(FDirectDraw);
}

void TVyberZnacekDlg::FillList()
{
    if (!FTable)
        return;
    FSigns = CisZnacekRead(FTable, {FilterEdi->text(), PopisEdi->text(), VlozeneZnackyEdi->text()});
    // The old index means nothing in the new list. FLastOznaceni is kept on purpose, so that
    // LayoutTiles can find the sign again.
    FSelected = -1;
}

// Rebuilds columns and rows for the current width and reselects the sign named by FLastOznaceni.
// It leaves the labels alone, so after a refill Relabel must follow.
void TVyberZnacekDlg::LayoutTiles()
{
    if (FTileWidth == 0)
        return;
    const bool updating = FUpdating;
    // Focus changes caused by the rebuild would otherwise reach FocusChanged, whose Relabel could
    // clear FLastOznaceni before the search below uses it. The former value is put back at the
    // end, so nested use works.
    FUpdating = true;
    // At least one column, even in a viewport narrower than a tile; the divisions below depend on
    // it. A width of 530 gives 5 columns, and 12 signs then need (12 - 1) / 5 + 1 = 3 rows.
    FColumns = std::max(1, Tree->viewport()->width() / FTileWidth);
    const int rows = FSigns.empty() ? 0 : int(FSigns.size() - 1) / FColumns + 1;
    TVTHeader& header = Tree->Header();
    header.Columns().Clear();
    for (int c = 0; c < FColumns; ++c)
        header.Columns().Add()->SetWidth(FTileWidth);
    Tree->SetDefaultNodeHeight(FTileHeight + FLabelHeight);
    // Emptied first, so that the rows are new nodes and not those of the previous layout.
    Tree->SetRootNodeCount(0);
    Tree->SetRootNodeCount(rows);
    QPalette palette = Tree->palette();
    palette.setColor(QPalette::Base, QColor::fromRgba(BackgroundColor()));
    Tree->setPalette(palette);
    for (size_t i = 0; i < FSigns.size(); ++i)
        if (!FLastOznaceni.isEmpty() && FSigns[i].Oznaceni == FLastOznaceni) {
            PVirtualNode node = Tree->GetFirst();
            for (int r = int(i) / FColumns; node && r > 0; --r)
                node = Tree->GetNextSibling(node);
            if (node) {
                Tree->SetFocusedNode(node);
                Tree->SetFocusedColumn(int(i) % FColumns);
                Tree->SetSelected(node, true);
                Tree->SetTopNode(node);
            }
            FSelected = int(i);
            break;
        }
    FUpdating = updating;
}

// Brings labels, the OK button and FLastOznaceni into line with FSelected. A sign that a filter
// has removed from the list is thereby forgotten: widening the filter again does not reselect it.
void TVyberZnacekDlg::Relabel()
{
    if (FSelected < 0) {
        FLastOznaceni.clear();
        PopisLbl->setText(QStringLiteral("Vyberte značku"));
    } else {
        const TCisZnacekRec& s = FSigns[size_t(FSelected)];
        FLastOznaceni = s.Oznaceni;
        PopisLbl->setText(QStringLiteral("Výběr: ") + s.Oznaceni + QStringLiteral(": ") + s.Popis);
    }
    OKBtn->setEnabled(FSelected >= 0);
    CountLbl->setText(SignCountText(int(FSigns.size()), FTotal));
}

void TVyberZnacekDlg::FilterChanged()
{
    if (FUpdating)
        return;
    FillList();
    LayoutTiles();
    Relabel();
}

// Cells after the last sign count as no selection: with 12 signs in 5 columns, row 2, column 2
// gives index 12, one past the end. The column is tested separately because -1 in row 1 would give
// 4, the last tile of the row above.
void TVyberZnacekDlg::FocusChanged(int Row, int Column)
{
    if (FUpdating)
        return;
    const int index = Row * FColumns + Column;
    FSelected = Column >= 0 && index < int(FSigns.size()) ? index : -1;
    Relabel();
}

// Paints one cell from scratch, with a temporary object made for the sign's kind. Cells past the
// last sign stay blank, and when no object can be made the designation is still drawn.
void TVyberZnacekDlg::DrawTile(QPainter& Painter, int Row, int Column, const QRect& Cell)
{
    const int index = Row * FColumns + Column;
    if (Column < 0 || index >= int(FSigns.size()))
        return;
    const TCisZnacekRec& sign = FSigns[size_t(index)];
    const auto object = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(sign.Kind));
    // The strip of FLabelHeight at the bottom is left out of the picture and belongs to the
    // designation.
    const QRect tile(Cell.left(), Cell.top(), Cell.width(), std::max(0, Cell.height() - FLabelHeight));
    if (object && !tile.isEmpty()) {
        object->SetLayerType(ltGrf);
        if (const std::shared_ptr<ILayerGRF> layer = GrfLayer())
            object->SetTable(layer->WorkTable());
        StyleObjectBySign(*object, sign);
        // A canvas of its own over the tile, at 1:100 about (0, 0): the
        // sample fits itself into the canvas's view, which only a set
        // projection gives; the picture goes onto the cell when the canvas
        // is freed.
        const TMapCanvasVcl::Ptr canvas = TMapCanvasVcl::CreateFromCanvas(&Painter, tile, cTileScale, 0xFF);
        canvas->Clear(BackgroundColor());
        object->DrawSample(*canvas);
    }
    // The painter is the tree's and goes on to other cells, so the font and pen are put back
    // afterwards.
    Painter.save();
    QFont font = Painter.font();
    font.setPointSize(10);
    Painter.setFont(font);
    Painter.setPen(Qt::black);
    const int textWidth = Painter.fontMetrics().horizontalAdvance(sign.Oznaceni);
    // Centres the text under the tile: 40 pixels of text in a cell of 100 start 30 from the left.
    // Text wider than the tile starts at the left edge, which keeps its beginning visible.
    const int left = Cell.left() + std::max(0, (tile.width() - textWidth) / 2);
    Painter.drawText(QRect(left, Cell.top() + FTileHeight - 1, Cell.right() - left + 1, FLabelHeight),
                     Qt::AlignLeft | Qt::AlignTop, sign.Oznaceni);
    Painter.restore();
}

void TVyberZnacekDlg::RestoreFields(TCustomIniFile& Ini, const QString& Section)
{
    // Once a sign is selected, a further restore must not replace it or the filters typed.
    if (!FLastOznaceni.isEmpty())
        return;
    const bool updating = FUpdating;
    // Prepare has already set FTable, so without the flag each setText that changes an edit would
    // read the list again, and Relabel would clear the sign.
    FUpdating = true;
    const QString level = QString::number(FLevel);
    FilterEdi->setText(Ini.ReadString(Section, cFilterKey + level, QString()));
    VlozeneZnackyEdi->setText(Ini.ReadString(Section, cVlozeneKey + level, QString()));
    PopisEdi->setText(Ini.ReadString(Section, cPopisKey + level, QString()));
    FLastOznaceni = Ini.ReadString(Section, cOznaceniKey + level, QString());
    FUpdating = updating;
}

// With nothing selected FLastOznaceni is empty and is written as such, replacing the sign
// remembered before.
void TVyberZnacekDlg::SaveFields(TCustomIniFile& Ini, const QString& Section)
{
    const QString level = QString::number(FLevel);
    Ini.WriteString(Section, cFilterKey + level, FilterEdi->text());
    Ini.WriteString(Section, cVlozeneKey + level, VlozeneZnackyEdi->text());
    Ini.WriteString(Section, cPopisKey + level, PopisEdi->text());
    Ini.WriteString(Section, cOznaceniKey + level, FLastOznaceni);
}

bool TVyberZnacekDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    // Lays out anew only when the number of columns changes: going from 530 to 590 pixels keeps 5
    // columns and the nodes, 600 makes 6. Before Prepare there is no table and nothing to lay out.
    // The event is not consumed here but handed to the base class.
    if (Watched == Tree->viewport() && Event->type() == QEvent::Resize && FTable
        && std::max(1, Tree->viewport()->width() / std::max(1, FTileWidth)) != FColumns) {
        LayoutTiles();
    }
    return TxForm::eventFilter(Watched, Event);
}

// Sets the global hook that receives the object about to be sketched. It answers with the object
// to use, or null when none is to be made.
void InstallSketchSign()
{
    KarbolinexSketchSign = [](const std::shared_ptr<IGrfObject>& Obj, uint16_t Level, int32_t Active,
                              const std::function<std::shared_ptr<IGrfObject>(uint8_t Kind)>& Made)
        -> std::shared_ptr<IGrfObject> {
        // Any level other than 21 and 22 falls to 6, not just 27.
        const uint16_t signLevel = Level == 21 ? 5 : Level == 22 ? 3 : 6;
        TCisZnacekRec sign;
        // Offers the active signs of that one level, with the button for the user's own drawing.
        switch (TVyberZnacekDlg::Select(signLevel, sign, true, false, true)) {
        case vzSelect: {
            // The sign decides the kind: the object is made anew.
            const std::shared_ptr<IGrfObject> obj = Made(sign.Kind);
            if (!obj)
                return nullptr;
            obj->ClearDescription();
            StyleObjectBySign(*obj, sign);
            // State 0 follows the sign's style: it adds no outline or filling of its own, resets
            // the cross-out and sets the far expiry date.
            StyleObjectByState(*obj, 0, false);
            obj->SetAppData(QStringLiteral("Oznaceni"), sign.Oznaceni);
            // This is the level of the sketch object, such as 21, not the code list level 5 that
            // the sign was picked from.
            obj->SetAppData(QStringLiteral("Level"), QString::number(Level));
            obj->SetAppData(QStringLiteral("VlozeneZnacky"), sign.VlozeneZnacky);
            obj->SetLevel(Level);
            obj->SetSpecif(Active);
            obj->StylesClear();
            return obj;
        }
        case vzDirectDraw:
            // The object passed in is handed back with its kind and level untouched, just marked;
            // it must not be null on this path.
            Obj->SetAppData(QStringLiteral("UserDraw"), QStringLiteral("True"));
            return Obj;
        default:
            return nullptr;
        }
    };
}
