/*
 * Reads a whole protocol table from an outside database into memory and lets the user browse it,
 * find a case or pick a row. BeforeExecute opens the connection, loads FFields and FRows and fills
 * the grid model from them; everything after that works on the rows in memory. The two Execute
 * overloads show the dialog, for choosing or for browsing only, while FldNames and ReadRecs use a
 * form that is never shown. Those two must call BeforeExecute and CloseTable themselves, since
 * they do not pass through DoExecute.
 */
#include "accidents/dialogs/BrwRzvDb.h"

#include "accidents/data/OutsideDb.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString cCaption = QStringLiteral("Seznam darad");
// The field the protocols are found by.
const QString cCaseField = QStringLiteral("CJ");

// Control characters 1 to 15 (tabs, line breaks) read as blanks.
QString Blanked(QString S)
{
    // Each character is replaced by one blank, so the length stays the same: a carriage return and
    // line feed become two blanks.
    for (QChar& c : S)
        if (c.unicode() >= 1 && c.unicode() <= 15)
            c = QLatin1Char(' ');
    return S;
}

QToolButton* NavButton(QWidget* Parent, const char* Name, QStyle::StandardPixmap Icon, const QString& Hint)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setIcon(Parent->style()->standardIcon(Icon));
    b->setToolTip(Hint);
    return b;
}

} // namespace

// Builds the widgets and connections only; the database is not touched until BeforeExecute, so
// callers can set FConn in between.
TbrwRZVDb::TbrwRZVDb(QWidget* Owner) : TxForm(Owner), FDb(std::make_unique<TOutsideDb>())
{
    setObjectName(QStringLiteral("brwRZVDb"));
    setWindowTitle(cCaption);
    auto* layout = new QVBoxLayout(this);

    FModel = new QStandardItemModel(this);
    dbgRZV = new QTableView(this);
    dbgRZV->setObjectName(QStringLiteral("dbgRZV"));
    dbgRZV->setModel(FModel);
    dbgRZV->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRZV->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgRZV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(dbgRZV, 1);

    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* buttons = new QHBoxLayout(BtnPanel);
    dbnRZV = new QWidget(BtnPanel);
    dbnRZV->setObjectName(QStringLiteral("dbnRZV"));
    auto* nav = new QHBoxLayout(dbnRZV);
    nav->setContentsMargins(0, 0, 0, 0);
    nbFirst = NavButton(dbnRZV, "nbFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("První záznam"));
    nbPrior = NavButton(dbnRZV, "nbPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("Předchozí záznam"));
    nbNext = NavButton(dbnRZV, "nbNext", QStyle::SP_MediaSeekForward, QStringLiteral("Další záznam"));
    nbLast = NavButton(dbnRZV, "nbLast", QStyle::SP_MediaSkipForward, QStringLiteral("Poslední záznam"));
    for (QToolButton* b : {nbFirst, nbPrior, nbNext, nbLast})
        nav->addWidget(b);
    btnFind = new QPushButton(BtnPanel);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnFind->setToolTip(QStringLiteral("Vyhledání nehody dle čísla jednacího"));
    OKBtn = new QPushButton(QStringLiteral("OK"), BtnPanel);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), BtnPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(dbnRZV);
    buttons->addWidget(btnFind);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(BtnPanel);

    // The buttons may ask for a row outside the table, since SetCurrentRow limits it: Next on the
    // last row stays there, and Last on an empty table does nothing.
    connect(nbFirst, &QToolButton::clicked, this, [this] { SetCurrentRow(0); });
    connect(nbPrior, &QToolButton::clicked, this, [this] { SetCurrentRow(std::max(0, CurrentRow() - 1)); });
    connect(nbNext, &QToolButton::clicked, this, [this] { SetCurrentRow(CurrentRow() + 1); });
    connect(nbLast, &QToolButton::clicked, this, [this] { SetCurrentRow(RecordCount() - 1); });
    connect(btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgRZV, &QTableView::doubleClicked, this, [this] {
        // A double click counts as OK only where OK itself could be pressed, so it does nothing in
        // the browsing dialog, which hides the button, or when there are no rows.
        if (!OKBtn->isHidden() && OKBtn->isEnabled())
            OKBtnClick();
    });
}

// Defined here, where TOutsideDb is a complete type, as std::unique_ptr needs for deleting it.
TbrwRZVDb::~TbrwRZVDb() = default;

bool TbrwRZVDb::Execute(const TConnectionRec& Conn, TProtocolData& Data)
{
    return ExecuteWith<TbrwRZVDb>(
        [&](TbrwRZVDb& F) {
            F.FConn = Conn;
            F.FDial = true;
            // The caller's data goes in first, so FDataNeh holds it until OKBtnClick replaces it
            // with the chosen row.
            F.FDataNeh = Data;
        },
        [&](TbrwRZVDb& F) { Data = F.FDataNeh; });
}

void TbrwRZVDb::Execute(const TConnectionRec& Conn)
{
    ExecuteWith<TbrwRZVDb>(
        [&](TbrwRZVDb& F) {
            F.FConn = Conn;
            F.FDial = true;
            // With OK hidden no row can be chosen, and nothing is handed back to the caller.
            F.OKBtn->hide();
        },
        [](TbrwRZVDb&) {});
}

void TbrwRZVDb::FldNames(const TConnectionRec& Conn, TProtocolFields& Names)
{
    Names.clear();
    // Without a protocol database set up there are no names to offer, and
    // nothing has failed.
    if (BuildConnectionString(Conn).trimmed().isEmpty())
        return;
    try {
        TbrwRZVDb form;
        form.FConn = Conn;
        form.BeforeExecute();
        // The number stored with each name is the column's position from 0, so columns "A" and "B"
        // give 0 and 1. A table that could not be opened leaves Names empty.
        if (form.FOpen)
            for (qsizetype i = 0; i < form.FFields.size(); ++i)
                Names.append({uint16_t(i), form.FFields[i]});
        form.CloseTable();
    } catch (const Exception&) {
        Names.clear();
    }
}

// Returns 0 when all rows were handed over, 1 when the callback or the user stopped the reading,
// and 2 when the table could not be opened or the callback threw an Exception.
int TbrwRZVDb::ReadRecs(const TConnectionRec& Conn, const tAdoCallBack& CallBack)
{
    TbrwRZVDb form;
    form.FConn = Conn;
    form.BeforeExecute();
    // Leaves before the progress is started, so there is none to end.
    if (!form.FOpen)
        return 2;
    int result = 0;
    {
        ProgressInit(pmProgress, form.RecordCount(), QStringLiteral("Export protokolů darad"),
                     QStringLiteral("Chcete skutečně přerušit průběh?"));
        // Goes out of scope at the end of this block, after a break as well, and so before the
        // table is closed.
        TProgressDoneGuard done;
        QString logText;
        for (int row = 0; row < form.RecordCount(); ++row) {
            bool abort = false;
            // A row the callback cannot take (a date that is no date) ends
            // the reading as a read error.
            try {
                if (CallBack)
                    CallBack(form.RowData(row), abort, logText);
            } catch (const Exception&) {
                result = 2;
                break;
            }
            // Checked before the log text, so a message from the row that aborts is not reported.
            if (abort || ProgressInterrupted()) {
                result = 1;
                break;
            }
            if (!logText.isEmpty())
                ProgressError(logText);
            ProgressIncrement(1);
        }
    }
    form.CloseTable();
    return result;
}

bool TbrwRZVDb::DoExecute()
{
    BeforeExecute();
    // Must be set before the dialog runs; a section chosen earlier is kept.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TbrwRZVDb::BeforeExecute()
{
    // Everything from an earlier run is dropped first, so a failed opening cannot show old rows.
    FOpen = false;
    FFields.clear();
    FRows.clear();
    FModel->clear();
    {
        TScreenCursorScope wait(crSQLWait);
        // ReadTable runs only if Open succeeded. The wait cursor ends with this block, before any
        // error message appears.
        FOpen = FDb->Open(BuildConnectionString(FConn), {FConn.Pass}) && FDb->ReadTable(FConn.Table, FFields, FRows);
    }
    if (!FOpen) {
        // Reading may have failed part way; clearing both lists keeps the rule that a form that is
        // not open has no rows.
        FFields.clear();
        FRows.clear();
        if (FDial)
            MessageErrorFmt(QStringLiteral("%s"), {FDb->LastError()});
    } else {
        // The stored rows are changed, not just the cells shown, so RowData and the search see the
        // same text as the user.
        for (QStringList& row : FRows)
            for (QString& v : row)
                v = Blanked(v);
        // The headings are set apart from the rows, so an empty table still shows its columns.
        FModel->setColumnCount(int(FFields.size()));
        FModel->setHorizontalHeaderLabels(FFields);
        for (const QStringList& row : FRows) {
            QList<QStandardItem*> items;
            for (const QString& v : row)
                items << new QStandardItem(v);
            FModel->appendRow(items);
        }
        SetCurrentRow(0);
    }
    if (FDial) {
        const bool any = !FRows.isEmpty();
        // An opened table without rows leaves nothing to choose or find, just like a failed
        // opening.
        OKBtn->setEnabled(any);
        btnFind->setEnabled(any);
        if (FOpen)
            setWindowTitle(cCaption + Format(QStringLiteral("  (počet darad: %d)"), {int(FRows.size())}));
    }
}

void TbrwRZVDb::CloseTable()
{
    FDb->Close();
}

bool TbrwRZVDb::ExecuteResult(int ModalResult)
{
    // Closed whether the user confirmed or cancelled; the chosen row is already in FDataNeh.
    CloseTable();
    return TxForm::ExecuteResult(ModalResult);
}

int TbrwRZVDb::CurrentRow() const
{
    const QModelIndex i = dbgRZV->currentIndex();
    // With no current cell the first row counts as current. An empty table gives -1, for which
    // RowData returns empty data.
    return i.isValid() ? i.row() : (FRows.isEmpty() ? -1 : 0);
}

void TbrwRZVDb::SetCurrentRow(int Row)
{
    // Must come before the clamp, whose upper limit would be -1 for an empty table, below its
    // lower limit.
    if (FRows.isEmpty())
        return;
    Row = std::clamp(Row, 0, int(FRows.size()) - 1);
    // Keeps the user's column; an invalid index reports column -1, which becomes 0.
    const int column = std::max(0, dbgRZV->currentIndex().column());
    dbgRZV->setCurrentIndex(FModel->index(Row, column));
    dbgRZV->selectRow(Row);
}

TProtocolData TbrwRZVDb::RowData(int Row) const
{
    TProtocolData data;
    if (Row < 0 || Row >= FRows.size())
        return data;
    const QStringList& row = FRows[Row];
    // Pairs each field name with its value. A row shorter than the field list is filled up with
    // empty strings: three fields and two values still give three pairs.
    for (qsizetype i = 0; i < FFields.size(); ++i)
        data.append({FFields[i], i < row.size() ? row[i] : QString()});
    return data;
}

void TbrwRZVDb::OKBtnClick()
{
    // The row is stored before accept, because Execute takes FDataNeh once the dialog has ended.
    FDataNeh = RowData(CurrentRow());
    accept();
}

void TbrwRZVDb::btnFindClick()
{
    // Offered as the start of the number; the user may complete or change it.
    QString value = QStringLiteral("WDLO-");
    if (!TInputEditDlg::Execute(QStringLiteral("Jednací číslo nehody"), QStringLiteral("Jednací číslo"), 150, value, 0,
                                ipRequired))
        return;
    qsizetype field = -1;
    // Stops at the first column whose name matches, ignoring case.
    for (qsizetype i = 0; i < FFields.size() && field < 0; ++i)
        if (AnsiSameText(FFields[i], cCaseField))
            field = i;
    if (field < 0) {
        MessageErrorFmt(QStringLiteral("Pole %s v tabulce protokolů není."), {cCaseField});
        return;
    }
    // Searches from the top each time, so the same text finds the same row again. It compares
    // beginnings: "WDLO-12" also finds "WDLO-123" if that row comes first. Rows too short to have
    // the field are passed over, and without a match the current row stays.
    for (qsizetype row = 0; row < FRows.size(); ++row)
        if (field < FRows[row].size() && FRows[row][field].startsWith(value, Qt::CaseInsensitive)) {
            SetCurrentRow(int(row));
            return;
        }
}
