/*
 * Shows a list of found companies and hands back the one the user picks. Execute passes the
 * subjects into the form and copies the chosen one out; in between, DoExecute fills the tree, runs
 * the dialog and turns its result into a yes or no. Each tree row carries its own subject, from
 * which the cell text, the sort order and the final choice are read. The tree's focused row is the
 * selection, and it also decides whether OK can be pressed.
 */
#include "kernel/browsers/gui/FrmAres.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/SortableList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct TColumnDef
{
    const char* Caption;
    int Width; // 0: the tree's default
    bool Visible;
    bool Sortable;
};

// The position in this table becomes the column index, so the order must match the col constants
// used by CellText and the compare handler.
const TColumnDef cColumns[] = {
    {"Obchodní název", 200, true, true}, {"IČ", 80, true, true},          {"Adresa", 300, true, false},
    {"Okres", 0, false, false},          {"Právní forma", 100, false, false}, {"Firma v Insolvenci", 100, false, false},
};

} // namespace

TfrmAres::TfrmAres(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmAres"));
    setWindowTitle(QStringLiteral("Firmy vyhledané systémem ARES"));
    resize(640, 400);
    // Takes the object name as its section, so the name has to be set first, and both before
    // MakeSortableList receives the storage.
    FormStorage.Section = objectName();

    tvAres = new TcrTreeView(this);
    tvAres->SetName(QStringLiteral("tvAres"));
    HeaderMenu = new TcrTVHeaderPopupMenu(this);
    HeaderMenu->setObjectName(QStringLiteral("HeaderMenu"));
    MakeSortableList(*tvAres, *HeaderMenu, FormStorage);

    TStringTreeOptions& options = tvAres->TreeOptions();
    // A plain list: no lines, no buttons, whole rows selected.
    TVTPaintOptions paint = options.PaintOptions();
    paint.Exclude(toShowRoot);
    paint.Exclude(toShowTreeLines);
    paint.Exclude(toShowButtons);
    options.SetPaintOptions(paint);
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    options.SetMiscOptions(misc);

    TVTHeader& header = tvAres->Header();
    for (const TColumnDef& def : cColumns) {
        header.Columns().Add();
        TcrTreeViewColumn* column = tvAres->Column(header.Columns().Count() - 1);
        column->SetText(QString::fromUtf8(def.Caption));
        if (def.Width > 0)
            column->SetWidth(def.Width);
        // Hidden columns are still added, so the indexes of the others do not shift.
        if (!def.Visible)
            column->SetOptions(column->Options() - coVisible);
        column->SetSortable(def.Sortable);
    }
    header.SetSortColumn(colName);

    tvAres->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                               QString& CellText) {
        if (const auto* data = Sender->GetNodeData<tSubData>(Node))
            CellText = this->CellText(*data, Column);
    };
    // Orders rows by name or IČ only, the two columns marked sortable in the table; for any other
    // column the rows count as equal. IČ is compared as text, so "10" would come before "9".
    tvAres->OnCompareNodes = [](TCustomVirtualStringTree* Sender, PVirtualNode Node1, PVirtualNode Node2, int Column,
                                int& Result) {
        const auto* a = Sender->GetNodeData<tSubData>(Node1);
        const auto* b = Sender->GetNodeData<tSubData>(Node2);
        Result = 0;
        if (!a || !b)
            return;
        if (Column == colName)
            Result = AnsiCompareText(a->ObchodniNazev, b->ObchodniNazev);
        else if (Column == colICO)
            Result = AnsiCompareText(a->ICO, b->ICO);
    };
    // Keeps OK in step with the focus; the button starts disabled because no row is focused yet.
    tvAres->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode Node, int) {
        btnOK->setEnabled(Node != nullptr);
    };

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Návrat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnClose = new QPushButton(QStringLiteral("Zavřít"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setVisible(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tvAres, 1);
    main->addLayout(buttons);
}

TfrmAres::~TfrmAres() = default;

bool TfrmAres::Execute(const TAresSubjects& aSubjects, tSubData& aSubject)
{
    // The first lambda hands the list to the form, the second takes the chosen subject from it.
    return ExecuteWith<TfrmAres>([&aSubjects](TfrmAres& Form) { Form.FSubjects = aSubjects; },
                                 [&aSubject](TfrmAres& Form) { aSubject = Form.FSubject; });
}

bool TfrmAres::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// Appends one row per subject without clearing the tree, so a second run on the same form would
// double the list.
void TfrmAres::BeforeExecute()
{
    TxForm::BeforeExecute();
    tvAres->BeginUpdate();
    // The node data must be a tSubData, the type every GetNodeData call here asks for.
    for (const tSubData& subject : FSubjects)
        tvAres->AddChild(tvAres->RootNode())->Data = subject;
    tvAres->EndUpdate();
    // Sorts once after the fill, by the header's current column, which the constructor set to the
    // name.
    tvAres->SortTree(tvAres->Header().SortColumn(), tvAres->Header().SortDirection());
}

// Succeeds only when the base class accepts the modal result and a row is focused; otherwise
// FSubject stays untouched.
bool TfrmAres::ExecuteResult(int ModalResult)
{
    if (!TxForm::ExecuteResult(ModalResult))
        return false;
    const tSubData* data = tvAres->GetNodeData<tSubData>(tvAres->FocusedNode());
    if (!data)
        return false;
    FSubject = *data;
    return true;
}

QString TfrmAres::CellText(const tSubData& Data, int Column) const
{
    switch (Column) {
    case colName:
        return Data.ObchodniNazev;
    case colICO:
        return Data.ICO;
    case colAdresa:
        return Data.Adresa();
    case colOkres:
        return Data.Okres;
    case colPravniForma:
        // The legal form is held as a code and shown as its description.
        return tSubData::PopisPravniFormy(Data.PravniForma);
    case colInsolvence:
        return BoolToAnoNe(Data.Insolvence);
    default:
        return {};
    }
}
