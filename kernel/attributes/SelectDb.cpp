/*
 * Lists the databases of a session in a tree and returns the names picked there. Both static
 * entries hand two callbacks to ExecuteWith: one gives the form its session and calls Fill, the
 * other reads the answer from the tree. Each tree node carries a TSelectDbRow, which feeds the
 * cell text, the status bar and the result alike. The session must be set before Fill, since
 * without it the tree stays empty.
 */
#include "kernel/attributes/SelectDb.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/StatusBar.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The status panel's width in characters: one character per 7 pixels.
constexpr int cPixelsPerChar = 7;

// Looks for the first information line that begins with PATH= in any letter case and cuts off
// those five characters, so "Path=/data/a" gives "/data/a". Without such a line the path is empty.
QString PathOf(IidaSession& Session, const QString& Database)
{
    QStringList info;
    Session.DatabaseInfo(Database, info);
    for (const QString& line : std::as_const(info))
        if (line.startsWith(QLatin1String("PATH="), Qt::CaseInsensitive))
            return line.mid(5);
    return QString();
}

} // namespace

// With MaxChars 15, "/data/maps/city" becomes "/data/maps/city/" of 16 characters, which is too
// long; dropping "data" gives "/../maps/city/" of 14 characters, which is returned. A path that
// fits gets just the trailing delimiter, and an empty path stays empty.
QString ShortenedDbPath(const QString& Path, int MaxChars)
{
    QString path = Path;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    if (path.size() <= MaxChars)
        return path;
    // A path such as "C:/maps/city/" keeps "C:/" as its root; the root is never among the folders
    // that may be dropped.
    const QString root = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : path.left(3);
    QStringList folders = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString shortened = path;
    // The last folder is always kept, so with a long name the result can still exceed MaxChars.
    while (folders.size() > 1 && shortened.size() > MaxChars) {
        folders.removeFirst();
        shortened = root + QStringLiteral("../") + folders.join(QLatin1Char('/')) + QLatin1Char('/');
    }
    return shortened;
}

TfrmSelectDb::TfrmSelectDb(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmSelectDb"));
    setWindowTitle(QStringLiteral("Volba databáze"));
    FormStorage.Section = QStringLiteral("frmSelectDb");
    FormStorage.UseRegistry = FormPlacementInCfg;
    auto* layout = new QVBoxLayout(this);
    pnlTool = new QWidget(this);
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    auto* tools = new QHBoxLayout(pnlTool);
    sbtOK = new QToolButton(pnlTool);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    sbtOK->setText(QStringLiteral("OK"));
    sbtNavrat = new QToolButton(pnlTool);
    sbtNavrat->setObjectName(QStringLiteral("sbtNavrat"));
    sbtNavrat->setText(QStringLiteral("Návrat"));
    tools->addWidget(sbtOK);
    tools->addWidget(sbtNavrat);
    tools->addStretch(1);
    layout->addWidget(pnlTool);
    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    layout->addWidget(Tree, 1);
    stbStatus = new TcrStatusBar(this);
    stbStatus->Panels().Add()->SetWidth(300);
    stbStatus->Panels().Add()->SetWidth(120);
    layout->addWidget(stbStatus);
    // The tree asks for its texts when it needs them, so the name is taken from the node's row and
    // not stored a second time.
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int, TVSTTextType, QString& Text) {
        if (const auto* d = Tree->GetNodeData<TSelectDbRow>(Node))
            Text = d->Name;
    };
    Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateStatus(); };
    connect(sbtOK, &QToolButton::clicked, this, &TfrmSelectDb::sbtOKClick);
    connect(sbtNavrat, &QToolButton::clicked, this, &QDialog::reject);
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] { sbtOKClick(); });
}

TfrmSelectDb::~TfrmSelectDb() = default;

// Clears the tree first, so the form can be filled again without doubling rows. The paths are
// looked up here once and kept in the rows; moving the focus later needs no further query for
// them.
void TfrmSelectDb::Fill()
{
    Tree->Clear();
    if (!FSess)
        return;
    QStringList names;
    FSess->DatabaseList(names);
    std::vector<std::any> rows;
    for (const QString& n : std::as_const(names))
        rows.emplace_back(TSelectDbRow{n, PathOf(*FSess, n)});
    Tree->AddChildren(nullptr, std::move(rows));
    // The first database is focused and selected, so OK has a row to take without any click.
    if (PVirtualNode first = Tree->GetFirst()) {
        Tree->SetFocusedNode(first);
        Tree->SetSelected(first, true);
    }
    // The explicit call also covers an empty list, where no row gets the focus and both status
    // texts have to be cleared.
    UpdateStatus();
}

// The rows were all added without a parent, so walking the siblings of the first node visits them
// all in tree order.
QList<TSelectDbRow> TfrmSelectDb::RowsShown() const
{
    QList<TSelectDbRow> rows;
    for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNextSibling(n))
        if (const auto* d = Tree->GetNodeData<TSelectDbRow>(n))
            rows << *d;
    return rows;
}

// Without a focused row or a session both panels are emptied, so no text of an earlier row
// remains. Otherwise the database is opened to count its tables; if it can't be opened, the list
// stays empty and the count shows 0.
void TfrmSelectDb::UpdateStatus()
{
    const auto* d = Tree->GetNodeData<TSelectDbRow>(Tree->FocusedNode());
    if (!d || !FSess) {
        stbStatus->Panels().Items(0)->SetText(QString());
        stbStatus->Panels().Items(1)->SetText(QString());
        return;
    }
    const int width = stbStatus->Panels().Items(0)->Width();
    // At the panel's initial width of 300 pixels the path gets 300 / 7 = 42 characters.
    stbStatus->Panels().Items(0)->SetText(ShortenedDbPath(d->Path, width / cPixelsPerChar));
    QStringList tables;
    if (const IidaDatabasePtr db = FSess->DatabaseOpen(d->Name))
        db->TableList(tables);
    stbStatus->Panels().Items(1)->SetText(QStringLiteral(" Tabulek: ") + QString::number(tables.size()));
}

// The shortened path depends on the panel's width, so the status is worked out again after the
// base class has handled the new size.
void TfrmSelectDb::resizeEvent(QResizeEvent* e)
{
    TxForm::resizeEvent(e);
    Tree->viewport()->update();
    UpdateStatus();
}

void TfrmSelectDb::sbtOKClick()
{
    if (!Tree->FocusedNode()) {
        MessageInfo(QStringLiteral("Položka není vybrána !"));
        return;
    }
    accept();
}

bool TfrmSelectDb::Execute(const IidaSessionPtr& Session, QStringList& DatabaseNames)
{
    return TxForm::ExecuteWith<TfrmSelectDb>(
        [&](TfrmSelectDb& f) {
            f.FSess = Session;
            TStringTreeOptions& options = f.Tree->TreeOptions();
            // Multiple selection is added to the options for this entry alone; Selekce leaves them
            // as they are and reads the focused row.
            options.SetSelectionOptions(options.SelectionOptions() + toMultiSelect);
            f.Fill();
        },
        [&](TfrmSelectDb& f) {
            // The caller's list is cleared first, so it ends up with just the names selected in
            // this run.
            DatabaseNames.clear();
            for (PVirtualNode n : f.Tree->GetSortedSelection(true))
                if (const auto* d = f.Tree->GetNodeData<TSelectDbRow>(n))
                    DatabaseNames << d->Name;
        });
}

bool TfrmSelectDb::Selekce(const IidaSessionPtr& Session, QString& DatabaseName, const QString& Caption)
{
    return TxForm::ExecuteWith<TfrmSelectDb>(
        [&](TfrmSelectDb& f) {
            f.FSess = Session;
            if (!Caption.isEmpty())
                f.setWindowTitle(Caption);
            f.Fill();
        },
        [&](TfrmSelectDb& f) {
            // DatabaseName is written only when the focused row has data; otherwise the caller's
            // value remains.
            if (const auto* d = f.Tree->GetNodeData<TSelectDbRow>(f.Tree->FocusedNode()))
                DatabaseName = d->Name;
        });
}
