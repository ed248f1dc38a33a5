/*
 * Lets the user edit a colour palette: a grid of cells shows the colours, and the form around it
 * changes, inserts, removes, renames and swaps them, or loads a whole palette. Execute runs the
 * full course of lock, open, dialog and save. Edits go to one palette object in memory, which the
 * grid reads through a plain pointer, and reach the layer's file only after the user confirms.
 * Commands that alter the number of colours or columns go through PaletteChanged, which refits the
 * grid and refreshes the controls. Pile layers keep the palette in the pile file, other layers as
 * an object of a graphic file.
 */
#include "kernel/layers/mapbase/ObjPaletteDlg.h"

#include "kernel/attributes/AttrDlgParts.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/gui/DefsDlg.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/mapbase/LayerDig.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <cmath>

// Hooks shared by all instances of the form. When set, the first receives the colour list instead
// of a report window, and the second answers in place of the colour dialog.
std::function<void(const QStringList&)> TfrmObjPalette::ReportShown;
std::function<bool(QColor&)> TfrmObjPalette::SelectColor;

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// The four places take, in this order, the sort of file, the database, the table and the error
// text.
const QString OpenErrorFmt = QStringLiteral(
    "<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");

// A graphic file holds its palette under this one identity, so the lock, the read and the written
// object must all use it.
TGrfIdt PaletteIdt()
{
    return TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0);
}

// Drops the alpha byte and pads to six digits, so 0xFF0000A0 gives "0000a0". The padding matters
// because ColorListBody also uses the text as an HTML colour.
QString HexOf(uint32_t Color)
{
    return QStringLiteral("%1").arg(Color & 0x00FFFFFFu, 6, 16, QLatin1Char('0')).toLower();
}

// The one place that decides which storage a layer uses. OpenPalette and SavePalette both ask it,
// so they always agree.
bool IsPileLayer(TLayerType Layer)
{
    return Layer == ltDig || Layer == ltDsp;
}

// Returns null on failure and leaves the cause in Error. CorrectColors opens the file the same way
// as OpenPalette does.
IGrfFilePtr OpenGrf(TLayerType Layer, const QString& Database, const QString& Table, const QString& Password,
                    TIdaError& Error)
{
    return Layer == ltGrf ? TGrfFile::Open(Database, Table, Password, false, Error)
                          : TGrfFile::PublicOpen(Layer, Database, Table, Password, Error);
}

} // namespace

// ---------------------------------------------------------------- the matrix

TObjPaletteMatrix::TObjPaletteMatrix(QWidget* Owner) : QWidget(Owner)
{
    setObjectName(QStringLiteral("ColorMatrix"));
    // Without tracking, move events come only while a button is held, and the cell under the
    // cursor could not be marked.
    setMouseTracking(true);
}

QSize TObjPaletteMatrix::ImageSize() const
{
    const int count = FPalette ? FPalette->GetColorCount() : 0;
    const int columns = FPalette ? std::max(1, FPalette->ColumnCount()) : 1;
    // Rounds up so that an incomplete last row gets its space: 20 colours in 8 columns give (20 +
    // 7) / 8 = 3 rows. Without a palette there are no rows and only the margins remain.
    const int rows = (count + columns - 1) / columns;
    return QSize(columns * CellSize + 2 * Margin, rows * CellSize + 2 * Margin);
}

// Turns a point into a colour index, or -1 when it lies on no colour. With 8 columns, the cell in
// row 2 and column 3, both counted from 0, is 8 * 2 + 3 = 19. In a palette of 20 colours the cell
// after it gives 20 and so -1.
int TObjPaletteMatrix::IndexAt(const QPoint& P) const
{
    if (!FPalette)
        return -1;
    const int columns = std::max(1, FPalette->ColumnCount());
    // A point right of the last column would otherwise be counted as a cell of the next row.
    // Points in the top and left margin are refused first, because the integer division would
    // round them into row or column 0. Points below the grid are caught by the index test.
    if (P.x() <= Margin || P.y() <= Margin || P.x() >= columns * CellSize + Margin)
        return -1;
    const int index = columns * ((P.y() - Margin) / CellSize) + (P.x() - Margin) / CellSize;
    return index < FPalette->GetColorCount() ? index : -1;
}

// Gives, for example, "5 - name $ff0000". An invalid index gives an empty text, which takes the
// hint away when the cursor leaves the cells.
QString TObjPaletteMatrix::HintOf(int Index) const
{
    if (!FPalette || Index < 0 || Index >= FPalette->GetColorCount())
        return QString();
    return QString::number(Index) + QStringLiteral(" - ") + FPalette->GetColorName(Index) + QStringLiteral(" $") +
           HexOf(FPalette->GetColor(Index));
}

void TObjPaletteMatrix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (!FPalette)
        return;
    const int columns = std::max(1, FPalette->ColumnCount());
    for (int i = 0; i < FPalette->GetColorCount(); ++i) {
        // Each cell is nested: the sunken frame of the selection on its edge, the raised frame of
        // the hovered cell one pixel further in, and the colour three pixels in. A cell can thus
        // show both marks at once.
        const QRect cell(Margin + (i % columns) * CellSize, Margin + (i / columns) * CellSize, CellSize, CellSize);
        if (i == SelectIndex)
            qDrawShadePanel(&p, cell, palette(), true, 1);
        if (i == HoverIndex)
            qDrawShadePanel(&p, cell.adjusted(1, 1, -1, -1), palette(), false, 1);
        const QRect inner = cell.adjusted(3, 3, -3, -3);
        p.setPen(Qt::gray);
        // The alpha byte is forced to full, so a swatch shows the plain colour whatever the
        // palette stores there.
        p.setBrush(QColor::fromRgb(FPalette->GetColor(i) | 0xFF000000u));
        // The pen draws one pixel beyond the given width and height, hence the rectangle is made
        // one pixel smaller.
        p.drawRect(inner.adjusted(0, 0, -1, -1));
    }
}

void TObjPaletteMatrix::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int index = IndexAt(e->position().toPoint());
    FDragging = false;
    // Only a press on the cell that is already selected can begin a drag, so a swap takes one
    // click to select and a second press to drag. This must be decided before OnSelect, which
    // changes SelectIndex and would make every press look like one on the selection.
    FDragFrom = index >= 0 && index == SelectIndex ? index : -1;
    if (index >= 0 && OnSelect)
        OnSelect(index);
}

void TObjPaletteMatrix::mouseMoveEvent(QMouseEvent* e)
{
    const int index = IndexAt(e->position().toPoint());
    // Moves within one cell change nothing, so the hint and the repaint are limited to a change of
    // cell.
    if (index != HoverIndex) {
        HoverIndex = index;
        setToolTip(HintOf(index));
        update();
    }
    if ((e->buttons() & Qt::LeftButton) && FDragFrom >= 0)
        FDragging = true;
}

void TObjPaletteMatrix::mouseReleaseEvent(QMouseEvent* e)
{
    // The drag state is taken over and cleared first, so neither an early return nor a callback
    // leaves a drag pending.
    const int from = FDragFrom;
    const bool dragged = FDragging;
    FDragFrom = -1;
    FDragging = false;
    if (e->button() != Qt::LeftButton || !dragged)
        return;
    const int to = IndexAt(e->position().toPoint());
    // Releasing outside the cells or back on the starting cell cancels the swap.
    if (to >= 0 && to != from && OnSwap)
        OnSwap(from, to);
}

// This override does not pass the event to the press handler, so the second press of a double
// click does not start a drag.
void TObjPaletteMatrix::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int index = IndexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && index >= 0 && OnDoubleClick)
        OnDoubleClick(index);
}

// ---------------------------------------------------------------- the editor

TfrmObjPalette::TfrmObjPalette(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmObjPalette"));
    setWindowTitle(QStringLiteral("Editor palety"));
    FormStorage.Section = QStringLiteral("frmObjPalette");
    // The palette object is made once and filled in place from then on. The matrix holds a raw
    // pointer to it, so replacing the object would leave that pointer dangling unless SetPalette
    // were called again.
    FObjPalette = std::make_shared<TObjPalette>();
    FObjPalette->SetIdt(PaletteIdt());
    FObjPalette->SetLayerType(ltGrf);

    Matrix = new TObjPaletteMatrix;
    Matrix->SetPalette(FObjPalette.get());
    // The matrix reports clicks but does not select by itself. The form checks the index, stores
    // it back in SelectIndex and refreshes its controls.
    Matrix->OnSelect = [this](int Index) { Select(Index); };
    Matrix->OnSwap = [this](int From, int To) { Swap(From, To); };
    Matrix->OnDoubleClick = [this](int Index) {
        Select(Index);
        ChangeColor();
    };
    Matrix->setContextMenuPolicy(Qt::CustomContextMenu);
    pgsColorMatrix = new QScrollArea(this);
    pgsColorMatrix->setObjectName(QStringLiteral("pgsColorMatrix"));
    // The scroll area becomes the owner of the matrix, which was therefore created without a
    // parent. Its size is set by PaletteChanged alone, as the area may not resize it.
    pgsColorMatrix->setWidget(Matrix);
    pgsColorMatrix->setWidgetResizable(false);
    pgsColorMatrix->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pgsColorMatrix->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Preview = new QFrame(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setFrameShape(QFrame::Box);
    Preview->setFixedSize(48, 48);
    Preview->setAutoFillBackground(true);
    Preview->setToolTip(QStringLiteral("Náhled"));
    IndexLbl = new QLabel(QStringLiteral("Index : "), this);
    IndexLbl->setObjectName(QStringLiteral("IndexLbl"));
    auto* values = new QGridLayout;
    // Makes one read-only field with its caption. Each logical column takes two columns of the
    // grid, so column 1 has its caption in grid column 2 and its field in 3.
    const auto edit = [&](QLineEdit*& Edit, const char* Name, const QString& Caption, const QString& Hint, int Row,
                          int Column) {
        Edit = new QLineEdit(this);
        Edit->setObjectName(QString::fromLatin1(Name));
        Edit->setReadOnly(true);
        Edit->setToolTip(Hint);
        Edit->setFixedWidth(40);
        values->addWidget(new QLabel(Caption, this), Row, Column * 2);
        values->addWidget(Edit, Row, Column * 2 + 1);
    };
    edit(edtR, "edtR", QStringLiteral("R :"), QStringLiteral("červená"), 0, 0);
    edit(edtG, "edtG", QStringLiteral("G :"), QStringLiteral("zelená"), 1, 0);
    edit(edtB, "edtB", QStringLiteral("B :"), QStringLiteral("modrá"), 2, 0);
    edit(edtH, "edtH", QStringLiteral("H :"), QStringLiteral("odstín"), 0, 1);
    edit(edtS, "edtS", QStringLiteral("S :"), QStringLiteral("sytost"), 1, 1);
    edit(edtL, "edtL", QStringLiteral("L :"), QStringLiteral("světlost"), 2, 1);

    ColumnsLbl = new QLabel(this);
    ColumnsLbl->setObjectName(QStringLiteral("ColumnsLbl"));
    btnLessColumns = new QToolButton(this);
    btnLessColumns->setObjectName(QStringLiteral("btnLessColumns"));
    btnLessColumns->setText(QStringLiteral("<"));
    btnLessColumns->setToolTip(QStringLiteral("Zmenšit počet sloupců"));
    btnMoreColumns = new QToolButton(this);
    btnMoreColumns->setObjectName(QStringLiteral("btnMoreColumns"));
    btnMoreColumns->setText(QStringLiteral(">"));
    btnMoreColumns->setToolTip(QStringLiteral("Zvětšit počet sloupců"));
    // The buttons need no limits of their own, because SetColumns refuses a count out of range and
    // UpdateControls disables a button at its limit.
    connect(btnLessColumns, &QToolButton::clicked, this, [this] { SetColumns(FObjPalette->ColumnCount() - 1); });
    connect(btnMoreColumns, &QToolButton::clicked, this, [this] { SetColumns(FObjPalette->ColumnCount() + 1); });

    ToolsBtn = new QPushButton(QStringLiteral("Nástroje"), this);
    ToolsBtn->setObjectName(QStringLiteral("ToolsBtn"));
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    ToolsMnu = new QMenu(this);
    ToolsMnu->setObjectName(QStringLiteral("ToolsMnu"));
    const auto action = [this](QMenu* Menu, const char* Name, const QString& Caption, const QKeySequence& Key,
                               const std::function<void()>& Run) {
        QAction* a = Menu->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setShortcut(Key);
        a->setShortcutContext(Qt::WindowShortcut);
        // The action belongs to the form as well as to the menu. The menu is only a popup, and
        // through it alone the shortcut would not work while the menu is closed.
        addAction(a);
        connect(a, &QAction::triggered, this, Run);
        return a;
    };
    actChange = action(ToolsMnu, "actChange", QStringLiteral("Změnit ..."), QKeySequence(Qt::Key_Return),
                       [this] { ChangeColor(); });
    actInsert = action(ToolsMnu, "actInsert", QStringLiteral("Vložit ..."), QKeySequence(Qt::Key_Insert),
                       [this] { InsertColor(); });
    actRemove = action(ToolsMnu, "actRemove", QStringLiteral("Odebrat"), QKeySequence(Qt::Key_Delete),
                       [this] { RemoveColor(); });
    actRename = action(ToolsMnu, "actRename", QStringLiteral("Přejmenovat ..."), QKeySequence(Qt::Key_F2),
                       [this] { RenameColor(); });
    QMenu* paletteMnu = ToolsMnu->addMenu(QStringLiteral("Paleta"));
    paletteMnu->setObjectName(QStringLiteral("PaletteMnu"));
    actStandard = action(paletteMnu, "actStandard", QStringLiteral("Nahrát standardní paletu"), {},
                         [this] { LoadStandard(); });
    actStandard16 = action(paletteMnu, "actStandard16", QStringLiteral("Nahrát paletu 16-ti barev"), {},
                           [this] { LoadStandard16(); });
    actSaveFile = action(paletteMnu, "actSaveFile", QStringLiteral("Uložit paletu do souboru ..."), {}, [this] {
        TAplikRes* res = AplikRes();
        // With no application resources there is no dialog to show, and the command does nothing.
        TFileDialog* dialog = res ? res->SaveDialog() : nullptr;
        if (!dialog)
            return;
        dialog->setWindowTitle(QStringLiteral("Uložení palety barev"));
        dialog->SetFilter(PaletteFileFilter);
        dialog->SetDefaultExt(QStringLiteral(".pal"));
        // The options are read, extended and set back, so the others stay as they were while
        // overwriting a file now has to be confirmed.
        TOpenOptions options = dialog->Options();
        options.Include(ofOverwritePrompt);
        dialog->SetOptions(options);
        dialog->SetFileName(QStringLiteral("Paleta.pal"));
        if (dialog->Execute())
            SavePaletteFile(dialog->FileName());
    });
    actLoadFile = action(paletteMnu, "actLoadFile", QStringLiteral("Načíst paletu ze souboru ..."), {}, [this] {
        TAplikRes* res = AplikRes();
        TFileDialog* dialog = res ? res->OpenDialog() : nullptr;
        if (!dialog)
            return;
        dialog->setWindowTitle(QStringLiteral("Načtení palety barev"));
        dialog->SetFilter(PaletteFileFilter);
        dialog->SetDefaultExt(QStringLiteral(".pal"));
        if (dialog->Execute())
            LoadPaletteFile(dialog->FileName());
    });
    actList = action(paletteMnu, "actList", QStringLiteral("Seznam barev"), {}, [this] { ColorList(); });
    connect(ToolsBtn, &QPushButton::clicked, this,
            [this] { ToolsMnu->popup(ToolsBtn->mapToGlobal(QPoint(0, ToolsBtn->height()))); });
    connect(Matrix, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { ToolsMnu->popup(Matrix->mapToGlobal(At)); });

    StatusCount = new QLabel(this);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    StatusColumns = new QLabel(this);
    StatusColumns->setObjectName(QStringLiteral("StatusColumns"));

    auto* columns = new QHBoxLayout;
    columns->addWidget(btnLessColumns);
    columns->addWidget(ColumnsLbl);
    columns->addWidget(btnMoreColumns);
    auto* side = new QVBoxLayout;
    side->addWidget(Preview);
    side->addWidget(IndexLbl);
    side->addLayout(values);
    side->addLayout(columns);
    side->addStretch(1);
    side->addWidget(ToolsBtn);
    side->addWidget(OkBtn);
    side->addWidget(CancelBtn);
    auto* body = new QHBoxLayout;
    body->addWidget(pgsColorMatrix, 1);
    body->addLayout(side);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusCount, 1);
    status->addWidget(StatusColumns, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addLayout(status);

    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Ini.WriteInteger(Sec, QStringLiteral("SelectIndex"), Matrix->SelectIndex);
        Ini.WriteInteger(Sec, QStringLiteral("pgsColorMatrix.Position"), pgsColorMatrix->verticalScrollBar()->value());
    };
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        // Going through Select checks the stored index against the present palette, which may have
        // fewer colours than at the time of saving. An index beyond it, or none stored, leaves
        // nothing selected.
        Select(Ini.ReadInteger(Sec, QStringLiteral("SelectIndex"), -1));
        pgsColorMatrix->verticalScrollBar()->setValue(
            Ini.ReadInteger(Sec, QStringLiteral("pgsColorMatrix.Position"), 0));
    };

    // The matrix learns about the cursor only from moves over itself, so on leaving the visible
    // area its last cell would stay marked. The timer looks every 200 ms whether the cursor is
    // still within the viewport and takes the mark away if not.
    HoverTimer.setInterval(200);
    connect(&HoverTimer, &QTimer::timeout, this, [this] {
        if (Matrix->HoverIndex < 0)
            return;
        QWidget* view = pgsColorMatrix->viewport();
        if (!view->rect().contains(view->mapFromGlobal(QCursor::pos()))) {
            Matrix->HoverIndex = -1;
            Matrix->update();
        }
    });
    HoverTimer.start();
    // This comes last because it reaches the matrix, the labels, the buttons and the actions,
    // which must all exist by then.
    PaletteChanged();
}

// The files opened by OpenPalette stay open for the whole life of the form, because SavePalette
// writes through them.
TfrmObjPalette::~TfrmObjPalette()
{
    if (FPileFile)
        FPileFile->Close();
    if (FGrfFile)
        FGrfFile->Close();
}

// ---------------------------------------------------------------- running

bool TfrmObjPalette::Execute(TLayerType LayerType, const QString& DatabaseName, const QString& Password,
                             const QString& TableName)
{
    try {
        // A local object and not a child left to its owner: the form and the files it holds go
        // away on every return.
        std::unique_ptr<TfrmObjPalette> form(new TfrmObjPalette(DialogOwner()));
        form->FLayerType = LayerType;
        const std::shared_ptr<ILockMgr> locks = attrdlg::Locks();
        // The lock is taken before the file is opened, so that nobody edits a palette another user
        // is changing. When it is refused, the manager's message is shown and nothing has to be
        // undone.
        if (locks && !locks->Acquire(DatabaseName, TableName, PaletteIdt(), QStringLiteral("editace"), false)) {
            MessageWarning(locks->LastMsg());
            return false;
        }
        // Created only once the lock is held, so a refused lock is not released. From here on
        // every return and every exception gives the lock back.
        const auto release = qScopeGuard([&] {
            if (locks && !locks->Release(DatabaseName, TableName, PaletteIdt()))
                MessageWarning(locks->LastMsg());
        });
        if (!form->OpenPalette(DatabaseName, Password, TableName))
            return false;
        if (!form->DoExecute())
            return false;
        // Reached only when the user confirmed. SavePalette reports a failed write itself, so the
        // result of Execute tells that the dialog was accepted and not that the write succeeded.
        form->SavePalette();
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmObjPalette"));
    } catch (const std::exception& e) {
        MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {QStringLiteral("TfrmObjPalette"), QString::fromLocal8Bit(e.what())});
    }
    return false;
}

// Opens the layer's storage and loads its palette into the form. False means that the editor must
// not be shown: either an error was already reported or the user declined to create a palette.
bool TfrmObjPalette::OpenPalette(const QString& DatabaseName, const QString& Password, const QString& TableName)
{
    FDatabaseName = DatabaseName;
    FPassword = Password;
    FTableName = TableName;
    // An empty old palette means that there was none before. SavePalette relies on this to decide
    // whether recolouring has any sense.
    FOldPalette.reset();
    TIdaError error;
    if (IsPileLayer(FLayerType)) {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        const IidaSessionPtr session = ida ? ida->GetSession(QStringLiteral("applic")) : nullptr;
        FPileFile = session ? TPileFile::Open(session, DatabaseName, TableName, Password, false, error) : nullptr;
        // The pile file can open even though its table does not exist, and that has to count as a
        // failure too. When the file gives no error of its own, "unknown table" is filled in so
        // that the message names a cause.
        if (FPileFile && !FPileFile->GetTableExists()) {
            error = FPileFile->GetOpenResult();
            if (error.Number == idaNone)
                error = TIdaError(idaTblUnknown);
            FPileFile->Close();
            FPileFile.reset();
        }
        if (!FPileFile) {
            MessageErrorFmt(OpenErrorFmt, {QStringLiteral("hromadný soubor"), DatabaseName, TableName,
                                           IdaErrorToStr(error).toHtmlEscaped()});
            return false;
        }
        FObjPalette->SetPalette(FPileFile->GetPalette());
        FOldPalette = std::make_shared<TObjPalette>();
        // A copy and not a shared pointer, as the edits change FObjPalette in place and would
        // alter the original along with it.
        FOldPalette->Assign(*FObjPalette);
    } else {
        FGrfFile = OpenGrf(FLayerType, DatabaseName, TableName, Password, error);
        if (!FGrfFile) {
            MessageErrorFmt(OpenErrorFmt, {QStringLiteral("grafický soubor"), DatabaseName, TableName,
                                           IdaErrorToStr(error).toHtmlEscaped()});
            return false;
        }
        // Null covers both a file without a palette and an object of another type. Both lead to
        // the question whether to create one.
        const auto stored = std::dynamic_pointer_cast<TObjPalette>(FGrfFile->ObjectRead(PaletteIdt()));
        if (stored) {
            FObjPalette->Assign(*stored);
            FOldPalette = std::make_shared<TObjPalette>();
        FOldPalette->Assign(*FObjPalette);
        } else {
            if (!MessageQuestionFmt(
                    QStringLiteral("Soubor neobsahuje paletu barev.<BR>Chcete paletu založit?<BR>Databáze: %s<BR>Soubor: %s"),
                    {DatabaseName, TableName}))
                return false;
            // A new palette starts from the default colours. FOldPalette stays empty here, since
            // the objects of the file have had no palette to look alike to.
            FObjPalette->LoadDefault();
        }
    }
    // Set again after the loading, so that the object SavePalette writes carries the palette's
    // identity whichever branch has filled it.
    FObjPalette->SetIdt(PaletteIdt());
    FObjPalette->SetLayerType(ltGrf);
    // The loaded palette may have another number of colours and columns than the one the form was
    // built with.
    PaletteChanged();
    return true;
}

void TfrmObjPalette::SavePalette()
{
    // Pile layers take the colours in one call and are done: the cache update and the offer to
    // recolour objects concern graphic files only.
    if (IsPileLayer(FLayerType)) {
        if (!FPileFile || !FPileFile->SetPalette(FObjPalette->GetPalette()))
            MessageError(QStringLiteral("Chyba při zapsání palety"));
        return;
    }
    if (!FGrfFile)
        return;
    // The variable lives to the end of the method, so the palette write and the recolouring that
    // may follow both fall within its lifetime.
    const TDefsArchiveAction step(QStringLiteral("změna palety barev"), FDatabaseName);
    if (!FGrfFile->ObjectWrite(FObjPalette, true)) {
        MessageErrorFmt(QStringLiteral("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>Databáze: "
                                       "<I>%s</I><BR>Soubor: <I>%s</I>"),
                        {QStringLiteral("Paleta barev"), FDatabaseName, FTableName});
        return;
    }
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    // Only the palette has changed so far, so only that definition is refreshed in the cache.
    if (cache)
        cache->UpdateDefinition(FDatabaseName, FTableName, TObjPalette::Kind, 0, 0);
    if (!FOldPalette)
        return;
    const QString question = QStringLiteral("Upravit barvy objektů (") +
                             FloatToStrGrouped(0, false, FGrfFile->GetDroCount()) + QStringLiteral(") a definic (") +
                             FloatToStrGrouped(0, false, FGrfFile->GetDefCount()) +
                             QStringLiteral(") tak,<br> aby vypadaly stejně jako podle původní palety?");
    // The finished question is passed as an argument and not as the format, so nothing in it is
    // read as a placeholder.
    if (!MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    CorrectColors();
    // The recolouring may have touched any number of objects and definitions, so the whole cache
    // is dropped. This is done whatever CorrectColors returns.
    if (cache)
        cache->Clear();
}

// Moves the colour indexes of the objects and definitions from the old palette to the new one, so
// that the drawing looks as before. It reads everything first and writes afterwards. False means
// that nothing was committed.
bool TfrmObjPalette::CorrectColors()
{
    TIdaError error;
    const IGrfFilePtr file = OpenGrf(FLayerType, FDatabaseName, FTableName, FPassword, error);
    if (!file) {
        MessageErrorFmt(OpenErrorFmt, {QStringLiteral("grafický soubor"), FDatabaseName, FTableName,
                                       IdaErrorToStr(error).toHtmlEscaped()});
        return false;
    }
    // The file is opened separately from FGrfFile, so it has to be closed here on every way out.
    const auto close = qScopeGuard([&] { file->Close(); });
    const auto table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    if (!table)
        return false;
    const TPalette oldPalette = FOldPalette ? FOldPalette->GetPalette() : TPalette();
    const TPalette newPalette = FObjPalette->GetPalette();
    ProgressInit(pmProgress, file->GetObjCount(), QStringLiteral("Korekce barev"), AbortQuestion);
    const auto done = qScopeGuard([] { ProgressDone(); });
    // The palette and the indexes of its objects are one whole: either every
    // object is corrected or none is.
    TWriteTransaction transaction(table);
    if (!transaction.Started()) {
        ProgressError(QStringLiteral("Korekci barev nelze zahájit: ") + table->GetLastErrorText());
        return false;
    }
    bool interrupted = false;
    // The changed copies wait here until the read is over, so the table is not written to while it
    // is being read. They are all in memory at once.
    QList<IMapObjectPtr> changed;
    file->ReadObjects(pmNone, QString(), TMapReadProc([&](const IMapObjectPtr& Obj) {
                          // The callback cannot stop the reader, so after an interruption it just
                          // passes over the remaining objects.
                          if (interrupted || !Obj)
                              return;
                          if (ProgressInterrupted()) {
                              interrupted = true;
                              return;
                          }
                          const uint8_t kind = Obj->GetKind();
                          IMapObjectPtr copy;
                          // Kinds 1 to 9 are recoloured as graphic objects and kinds 134 to 136 as
                          // definitions. Anything else gets no copy and only moves the progress
                          // on.
                          if (kind >= 1 && kind <= 9) {
                              copy = Obj->Duplicate();
                              if (const auto grf = std::dynamic_pointer_cast<IGrfObject>(copy))
                                  grf->ChangePalette(oldPalette, newPalette);
                          } else if (kind >= 134 && kind <= 136) {
                              copy = Obj->Duplicate();
                              if (const auto def = std::dynamic_pointer_cast<IObjDef>(copy))
                                  def->ChangePalette(oldPalette, newPalette);
                          }
                          // The change is made on a duplicate, so the original is there to compare
                          // with. Objects whose colours come out the same are not written at all.
                          if (copy && !copy->SameObject(*Obj))
                              changed << copy;
                          ProgressIncrement(1);
                      }));
    for (const IMapObjectPtr& obj : changed) {
        // This also catches an interruption from the read, in which case the loop ends before the
        // first write.
        if (interrupted || ProgressInterrupted()) {
            interrupted = true;
            break;
        }
        if (!file->ObjectReplace(obj, false))
            ProgressError(obj->GetObjectName() + QStringLiteral(": chyba při zápisu objektu"));
    }
    // Leaves before Commit, and the guards close the progress and the file.
    if (interrupted)
        return false;
    if (!transaction.Commit()) {
        ProgressError(QStringLiteral("Korekci barev nelze uložit: ") + table->GetLastErrorText());
        return false;
    }
    return true;
}

void TfrmObjPalette::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    PaletteChanged();
}

void TfrmObjPalette::done(int r)
{
    // Confirming and cancelling both come through here, so the timer stops with either.
    HoverTimer.stop();
    TxForm::done(r);
}

// ---------------------------------------------------------------- geometry and state

void TfrmObjPalette::PaletteChanged()
{
    // The old width has to be read before the new size is set, as the window is resized by the
    // difference.
    const int oldWidth = Matrix->width();
    const QSize size = Matrix->ImageSize();
    Matrix->setFixedSize(size);
    const int change = size.width() - oldWidth;
    // Before the window is shown the layout finds its size, and the old width is only the default
    // of a widget that was never laid out.
    if (change != 0 && isVisible()) {
        // The window grows or shrinks to the left: its right edge stays.
        QRect g = geometry();
        // Moving the left edge of the rectangle changes its width too: when the matrix gets 30
        // pixels wider, the window begins 30 pixels further left and the right edge holds.
        g.setLeft(g.left() - change);
        // The width was fixed by an earlier call. The limits must be lifted first, or setGeometry
        // would be held to the old width.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setGeometry(g);
        setFixedWidth(g.width());
    }
    // Room is kept for the vertical scroll bar plus 4 pixels, because the horizontal bar is
    // switched off and covered cells could not be scrolled into view.
    pgsColorMatrix->setMinimumWidth(size.width() + pgsColorMatrix->verticalScrollBar()->sizeHint().width() + 4);
    // The palette may have become shorter. The selection is dropped before UpdateControls, which
    // reads it.
    if (Matrix->SelectIndex >= FObjPalette->GetColorCount())
        Matrix->SelectIndex = -1;
    Matrix->update();
    UpdateControls();
}

// Derives the state of every control from the palette and the selection and changes neither, so it
// can be called after any step.
void TfrmObjPalette::UpdateControls()
{
    const int count = FObjPalette->GetColorCount();
    const int columns = FObjPalette->ColumnCount();
    const int sel = Matrix->SelectIndex;
    const bool selected = sel >= 0 && sel < count;
    StatusCount->setText(QStringLiteral(" Počet barev palety : ") + QString::number(count));
    StatusColumns->setText(QStringLiteral(" Počet sloupců : ") + QString::number(columns));
    ColumnsLbl->setText(QString::number(columns));
    // The two buttons follow the limits of SetColumns: with 16 colours the count can go from 1 to
    // 16.
    btnLessColumns->setEnabled(columns > 1);
    btnMoreColumns->setEnabled(columns < count);
    actChange->setEnabled(selected);
    actInsert->setEnabled(count < TObjPalette::MaxColors);
    actRemove->setEnabled(selected);
    actRename->setEnabled(selected);
    actSaveFile->setEnabled(count > 0);
    QPalette look = Preview->palette();
    if (selected) {
        const uint32_t color = FObjPalette->GetColor(sel);
        IndexLbl->setText(QStringLiteral("Index : ") + QString::number(sel));
        look.setColor(QPalette::Window, QColor::fromRgb(color | 0xFF000000u));
        Preview->setToolTip(FObjPalette->GetColorName(sel));
        edtR->setText(QString::number(ColorRed(color)));
        edtG->setText(QString::number(ColorGreen(color)));
        edtB->setText(QString::number(ColorBlue(color)));
        int h = 0, s = 0, l = 0;
        ColorToHSL(color, h, s, l);
        edtH->setText(QString::number(h));
        edtS->setText(QString::number(s));
        edtL->setText(QString::number(l));
    } else {
        IndexLbl->setText(QStringLiteral("Index : "));
        look.setColor(QPalette::Window, palette().color(QPalette::Button));
        Preview->setToolTip(QStringLiteral("Náhled"));
        // Without a selection the fields are emptied, since zeros would look like the values of
        // black.
        for (QLineEdit* e : {edtR, edtG, edtB, edtH, edtS, edtL})
            e->clear();
    }
    Preview->setPalette(look);
}

// Converts from Qt's ranges, hue 0 to 359 and the rest 0 to 255, to a scale of 240. Hue 120 gives
// 80 and the highest hue, 359, gives 239. A saturation of 128 gives 120 and 255 gives 240.
void TfrmObjPalette::ColorToHSL(uint32_t Color, int& H, int& S, int& L)
{
    const QColor c = QColor::fromRgb(ColorRed(Color), ColorGreen(Color), ColorBlue(Color));
    int h = 0, s = 0, l = 0;
    c.getHsl(&h, &s, &l);
    // Qt reports the hue of greys as -1, which is shown as 0.
    H = h < 0 ? 0 : int(std::lround(h * 240.0 / 360.0)) % 240;
    S = int(std::lround(s * 240.0 / 255.0));
    L = int(std::lround(l * 240.0 / 255.0));
}

// The checked way to set the selection: any index outside the palette, -1 included, means none.
// The matrix and the controls are refreshed together so that they cannot disagree.
void TfrmObjPalette::Select(int Index)
{
    Matrix->SelectIndex = Index >= 0 && Index < FObjPalette->GetColorCount() ? Index : -1;
    Matrix->update();
    UpdateControls();
}

void TfrmObjPalette::SelectNext()
{
    const int count = FObjPalette->GetColorCount();
    if (count == 0)
        return;
    // Starts at the first colour when nothing is selected and stays on the last one instead of
    // wrapping round.
    Select(Matrix->SelectIndex < 0 ? 0 : std::min(Matrix->SelectIndex + 1, count - 1));
}

void TfrmObjPalette::SetColumns(int Count)
{
    // More columns than colours would leave empty columns. An empty palette still allows one
    // column.
    if (Count < 1 || Count > std::max(1, FObjPalette->GetColorCount()))
        return;
    FObjPalette->SetColumnCount(Count);
    PaletteChanged();
}

void TfrmObjPalette::Swap(int From, int To)
{
    const int count = FObjPalette->GetColorCount();
    if (From < 0 || To < 0 || From >= count || To >= count || From == To)
        return;
    FObjPalette->ColorChange(From, To);
    // The selection moves along to the target cell, so the user can go on dragging from there.
    // Select also refreshes the matrix, and no refit is needed because the number of colours is
    // the same.
    Select(To);
}

void TfrmObjPalette::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Left) {
        SelectNext();
        return;
    }
    TxForm::keyPressEvent(e);
}

// ---------------------------------------------------------------- commands

bool TfrmObjPalette::AskColor(QColor& Color)
{
    if (SelectColor)
        return SelectColor(Color);
    TAplikRes* res = AplikRes();
    return res && res->SelectColor(Color, false);
}

void TfrmObjPalette::ChangeColor()
{
    const int sel = Matrix->SelectIndex;
    if (sel < 0 || sel >= FObjPalette->GetColorCount())
        return;
    QColor color = QColor::fromRgb(FObjPalette->GetColor(sel) | 0xFF000000u);
    if (!AskColor(color))
        return;
    // The colour is stored fully opaque, whatever alpha the dialog returned.
    FObjPalette->SetColor(sel, ColorWithAlpha(color.rgb(), 255));
    PaletteChanged();
}

void TfrmObjPalette::InsertColor()
{
    if (FObjPalette->GetColorCount() >= TObjPalette::MaxColors)
        return;
    QColor color = Qt::black;
    const int sel = Matrix->SelectIndex;
    // The selected colour serves as the starting point for the new one, and black when there is no
    // selection.
    if (sel >= 0)
        color = QColor::fromRgb(FObjPalette->GetColor(sel) | 0xFF000000u);
    if (!AskColor(color))
        return;
    const uint32_t value = ColorWithAlpha(color.rgb(), 255);
    // The new colour goes in at the selected place, or at the end when nothing is selected: in a
    // palette of 16 colours that is index 16.
    const int at = sel >= 0 && sel < FObjPalette->GetColorCount() ? sel : FObjPalette->GetColorCount();
    FObjPalette->ColorInsert(value, ColorToName(value), at);
    PaletteChanged();
    // Selecting must wait until the colour is in, because an appended colour has an index that was
    // out of range before.
    Select(at);
}

void TfrmObjPalette::RemoveColor()
{
    const int sel = Matrix->SelectIndex;
    if (sel < 0 || sel >= FObjPalette->GetColorCount())
        return;
    FObjPalette->ColorRemove(sel);
    const int count = FObjPalette->GetColorCount();
    // The selection stays at the same index, which now holds the following colour. After removing
    // the last of 16 colours, index 15 is beyond the 15 left and 14 is taken. When the only colour
    // goes, the result is -1, no selection.
    Matrix->SelectIndex = sel >= count ? count - 1 : sel;
    PaletteChanged();
}

void TfrmObjPalette::RenameColor()
{
    const int sel = Matrix->SelectIndex;
    if (sel < 0 || sel >= FObjPalette->GetColorCount())
        return;
    QString name = FObjPalette->GetColorName(sel);
    if (!TInputEditDlg::Execute(QStringLiteral("Přejmenování barvy palety"), QStringLiteral("Název"), 200, name, 0, 0))
        return;
    FObjPalette->SetColorName(sel, name);
    // The size of the palette is unchanged, so refreshing the controls is enough to show the new
    // name.
    UpdateControls();
}

void TfrmObjPalette::LoadStandard()
{
    FObjPalette->LoadDefault();
    // The new palette may be shorter than the old one, in which case this also drops a selection
    // that no longer fits.
    PaletteChanged();
    pgsColorMatrix->verticalScrollBar()->setValue(0);
}

void TfrmObjPalette::LoadStandard16()
{
    FObjPalette->LoadDefault16();
    PaletteChanged();
    pgsColorMatrix->verticalScrollBar()->setValue(0);
}

bool TfrmObjPalette::SavePaletteFile(const QString& FileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked in Qt, so each one set must be restored exactly once. The guard
    // does it on every return.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const auto store = TMapCfgStorage::Create();
    FObjPalette->SaveToStorage(PaletteSection, store.get());
    // The store writes through a file that replaces the old one only once
    // it is complete: a failed save leaves an older palette file as it was.
    bool saved = false;
    try {
        // A failure can come as false or as an exception. Both end in the same message and result.
        saved = store->SaveToFile(FileName);
    } catch (const Exception&) {
        saved = false;
    }
    if (!saved)
        MessageErrorFmt(QStringLiteral("Paletu barev se do souboru nepodařilo uložit!<BR>Soubor: %s"),
                        {FileName.toHtmlEscaped()});
    return saved;
}

bool TfrmObjPalette::LoadPaletteFile(const QString& FileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const auto store = TMapCfgStorage::Create();
    bool loaded = false;
    try {
        // The file is read into a separate store first, so a failed load leaves the edited palette
        // as it was.
        loaded = store->LoadFromFile(FileName);
    } catch (const Exception&) {
        loaded = false;
    }
    if (!loaded) {
        MessageErrorFmt(QStringLiteral("Paletu barev se ze souboru nepodařilo načíst!<BR>Soubor: %s"),
                        {FileName.toHtmlEscaped()});
        return false;
    }
    // Only now is the palette replaced. It is still the same object, so the matrix's pointer
    // holds.
    FObjPalette->LoadFromStorage(PaletteSection, store.get());
    PaletteChanged();
    return true;
}

// Builds the report as lines of HTML, apart from showing it, so that ColorList can hand the same
// lines to the hook or to the report window.
QStringList TfrmObjPalette::ColorListBody() const
{
    QStringList body;
    body << QStringLiteral("<h1>Seznam barev</h1>");
    body << QStringLiteral("<table border=\"1\" cellspacing=\"0\" align=\"center\">");
    body << QStringLiteral("<tr><th>Index</th><th>Název</th><th>Kód</th><th>Barva</th></tr>");
    for (int i = 0; i < FObjPalette->GetColorCount(); ++i) {
        // The same six digits serve as the printed code and as the background of the sample cell.
        // The names are escaped because the user can type anything into them.
        const QString hex = HexOf(FObjPalette->GetColor(i));
        body << QStringLiteral("<tr><td>") + QString::number(i) + QStringLiteral("</td><td>") +
                    FObjPalette->GetColorName(i).toHtmlEscaped() + QStringLiteral("</td><td>$") + hex +
                    QStringLiteral("</td><td style=\"background-color:#") + hex +
                    QStringLiteral("\">&nbsp;</td></tr>");
    }
    body << QStringLiteral("</table>");
    return body;
}

void TfrmObjPalette::ColorList()
{
    const QStringList body = ColorListBody();
    if (ReportShown) {
        ReportShown(body);
        return;
    }
    THtmlReport report(QStringLiteral("Seznam barev"));
    for (const QString& line : body)
        report.Add(line);
    report.Show();
}

// Makes the editor available by its class name, with parameters passed in a map. It has to be
// called before anyone asks for the form by that name.
void RegisterObjPaletteDlg()
{
    RegisterClassCreator(QStringLiteral("TfrmObjPalette"), [](QVariantMap& Params) {
        // Each layer's command opens the palette of its own kind: the active
        // file's (also from the attached files' menu), the styles table's, a
        // reference file's, the map base's and the DSPS pile's ("DSPS").
        const auto palette = [](TLayerType Kind, const QString& Table = QString()) {
            // Builds the parameters that belong to a command. The table is included only when the
            // command is tied to one. For the active file and the reference files it is left out
            // and has to come from the caller.
            QVariantMap fixed{{QStringLiteral("LayerType"), int(Kind)}};
            if (!Table.isEmpty())
                fixed.insert(QStringLiteral("TableName"), Table);
            return fixed;
        };
        // Each entry joins a command's path with the message shown on refusal and the parameters
        // fixed for that command. A new command for this editor needs its own entry here.
        if (!ClassEntryAllowed(QStringLiteral("TfrmObjPalette"), Params,
                               {{QStringLiteral("Tools\\Grf\\ActiveFile\\EditObjPalette"),
                                 QStringLiteral("Nemáte oprávnění k editaci palety aplikačního souboru"),
                                 palette(ltGrf)},
                                {QStringLiteral("Tools\\Grf\\Styles\\EditStyleObjPalette"),
                                 QStringLiteral("Nemáte oprávnění k editaci palety souboru stylů"),
                                 palette(ltGrf, QStringLiteral("Styles"))},
                                {QStringLiteral("Tools\\Ref\\EditObjPalette"),
                                 QStringLiteral("Nemáte oprávnění k editaci palety"), palette(ltRef)},
                                {QStringLiteral("Tools\\Dig\\Palette"),
                                 QStringLiteral("Nemáte oprávnění k editaci palety mapového podkladu"),
                                 palette(ltDig, TLayerDIG::PaletteTableName)},
                                {QStringLiteral("Tools\\Dsp\\Palette"),
                                 QStringLiteral("Nemáte oprávnění k editaci palety DSPS"),
                                 palette(ltDsp, QStringLiteral("DSPS"))}}))
            return false;
        // A missing layer type means a graphic file, and missing texts come through as empty
        // strings.
        return TfrmObjPalette::Execute(TLayerType(Params.value(QStringLiteral("LayerType"), int(ltGrf)).toInt()),
                                       Params.value(QStringLiteral("DatabaseName")).toString(),
                                       Params.value(QStringLiteral("Password")).toString(),
                                       Params.value(QStringLiteral("TableName")).toString());
    });
}

bool TfrmObjPalette::DoExecute()
{
    // The preparation has to precede the dialog, because ExecDialog returns only after the user
    // has closed it.
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}
