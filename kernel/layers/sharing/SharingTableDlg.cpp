/*
 * Runs the administration list of sharings over one locked table. Execute opens and locks the
 * table, BeforeExecute turns its rows into tree nodes, and the buttons work on those nodes, which
 * hold the name, the check mark and the definition. OkClick collects the nodes through Rows and
 * writes them back as a whole, so list edits stay in memory until then. Template masks are the
 * exception: they are deleted directly through the template manager. After a successful OK,
 * Execute sends out the update notices.
 */
#include "kernel/layers/sharing/SharingTableDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/sharing/LayerSgfIntf.h"
#include "kernel/layers/sharing/SgfDefinition.h"
#include "kernel/layers/sharing/SharingDlg.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {

// A sharing of the list: its name in the column, its definition beside it;
// sorted by name without regard to case.
class TSharingNode : public QTreeWidgetItem
{
public:
    // Must not be null, because DeleteClick dereferences it without a test; AddNode puts an empty
    // storage here when it is given none.
    IMapCfgStoragePtr Definition;
    // The tree keeps sorting switched on, so Qt uses this for added and renamed nodes alike. A
    // setText can therefore move a node to another row: keep the node pointer, not its index.
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        return AnsiCompareText(text(0), Other.text(0)) < 0;
    }
};

// Null without a map or without database tools. The pointer is borrowed and the caller must not
// delete it.
ITemplateMgr* templates()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetTemplate().get() : nullptr;
}

// FileName goes in as the proposed name and comes back as the chosen one; a cancelled dialog
// leaves it as it was.
bool chooseFile(bool Save, QString& FileName)
{
    if (TSharingTableDlg::ChooseFile)
        return TSharingTableDlg::ChooseFile(Save, FileName);
    // Saving asks before it overwrites and needs just an existing folder, while opening needs the
    // file itself to exist.
    TFileDialog dialog(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
                       Save ? TOpenOptions{ofOverwritePrompt, ofPathMustExist}
                            : TOpenOptions{ofPathMustExist, ofFileMustExist});
    dialog.SetFilter(Sgf::FileFilter);
    dialog.SetFileName(FileName);
    if (!dialog.Execute())
        return false;
    FileName = dialog.FileName();
    return true;
}

// Null without a map, without a layer manager, or when the ltSgf layer does not offer ILayerSgf;
// the cast passes a null layer through as null.
ILayerSgfPtr sgfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerSgf>(layers->GetLayer(ltSgf)) : nullptr;
}

} // namespace

TSharingTableDlg::TSharingTableDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SharingTableDlg"));
    setWindowTitle(QStringLiteral("Správa sdílených souborů"));
    resize(420, 360);
    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setColumnCount(1);
    Tree->setHeaderLabels({QStringLiteral("Název sdílení")});
    Tree->setRootIsDecorated(false);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->setSortingEnabled(true);
    Tree->sortByColumn(0, Qt::AscendingOrder);
    const auto button = [this](const char* Name, const QString& Caption, const QString& Hint) {
        auto* b = new QPushButton(Caption, this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setToolTip(Hint);
        // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter
        // pressed in the tree would click one of them.
        b->setAutoDefault(false);
        return b;
    };
    btnEdit = button("btnEdit", QStringLiteral("Editovat ..."), QStringLiteral("Úprava sdílení"));
    btnAdd = button("btnAdd", QStringLiteral("Přidat ..."), QStringLiteral("Přidání sdílení"));
    btnDelete = button("btnDelete", QStringLiteral("Smazat"), QStringLiteral("Odstranění sdílení"));
    btnImport = button("btnImport", QStringLiteral("Import ..."), QStringLiteral("Importovat sdílení ze souboru"));
    btnExport = button("btnExport", QStringLiteral("Export ..."), QStringLiteral("Exportovat sdílení do souboru"));
    btnOk = button("btnOk", QStringLiteral("OK"), QString());
    btnCancel = button("btnCancel", QStringLiteral("Návrat"), QString());
    auto* side = new QVBoxLayout();
    for (QPushButton* b : {btnEdit, btnAdd, btnDelete, btnImport, btnExport})
        side->addWidget(b);
    side->addStretch(1);
    side->addWidget(btnOk);
    side->addWidget(btnCancel);
    auto* main = new QHBoxLayout(this);
    main->addWidget(Tree, 1);
    main->addLayout(side);
    connect(btnEdit, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { EditClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportClick(); });
    // The dialog closes only after a successful write; on failure it stays open with the edits
    // still in the list.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (OkClick())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
}

TSharingTableDlg::~TSharingTableDlg() = default;

// The two guards run in reverse order of their creation, so the lock is released before the table
// is closed, on each way out. A table that cannot be locked is closed again straight away.
void TSharingTableDlg::Execute()
{
    const TSgfInfoFilePtr table = TSgfInfoFile::OpenOrReport(true);
    if (!table)
        return;
    const auto close = qScopeGuard([&table] { table->Close(); });
    if (!table->Lock()) {
        MessageWarning(LockedWarning);
        return;
    }
    const auto unlock = qScopeGuard([&table] { table->Unlock(); });
    bool ok = false;
    {
        // The inner block destroys the dialog, and with it its reference to the table, before the
        // notices go out and the guards run.
        TSharingTableDlg dialog(DialogOwner());
        dialog.FTable = table;
        ok = dialog.DoExecute();
    }
    if (!ok)
        return;
    // Without a map both notices are skipped; the message goes out through the messaging service,
    // while the local layer is called directly.
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        asc->PostMessage(0, mtUpdateSharing, QString());
    if (const ILayerSgfPtr layer = sgfLayer())
        layer->OnUpdateInfo(0, QString());
}

// RunModal bypasses the base class, so the tree has to be filled here before the replacement sees
// the dialog.
bool TSharingTableDlg::DoExecute()
{
    if (!RunModal)
        return TxForm::DoExecute();
    BeforeExecute();
    return RunModal(*this);
}

void TSharingTableDlg::BeforeExecute()
{
    // The list is rebuilt from the table on each run; without a table it stays empty and just
    // adding and importing are enabled.
    Tree->clear();
    TSgfInfoArray rows;
    if (FTable)
        FTable->ReadAll(rows);
    for (const TSgfInfo& row : rows)
        AddNode(row.SharingName, TSgfInfoFile::DefinitionOf(row), row.Use);
    // The first node is the first by name, not the first row read: rows "Voda" and "elektro" leave
    // "elektro" current.
    if (Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
    UpdateButtons();
}

// The tree takes ownership of the node. The check box carries the Use flag, and Rows reads it back
// from there.
QTreeWidgetItem* TSharingTableDlg::AddNode(const QString& Name, const IMapCfgStoragePtr& Definition, bool Use)
{
    auto* node = new TSharingNode();
    node->setText(0, Name);
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, Use ? Qt::Checked : Qt::Unchecked);
    node->Definition = Definition ? Definition : TMapCfgStorage::Create();
    Tree->addTopLevelItem(node);
    return node;
}

// The cast holds because AddNode is the one place that puts nodes into the tree, and it creates
// only TSharingNode. A null node gives a null definition.
IMapCfgStoragePtr TSharingTableDlg::DefinitionOf(QTreeWidgetItem* Node) const
{
    auto* node = static_cast<TSharingNode*>(Node);
    return node ? node->Definition : nullptr;
}

// During an edit the list also contains the name of the sharing being edited, since EditClick
// passes it unfiltered.
QStringList TSharingTableDlg::Names() const
{
    QStringList names;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        names << Tree->topLevelItem(i)->text(0);
    return names;
}

void TSharingTableDlg::UpdateButtons()
{
    // Goes by the current item and not by the selection, just as the click handlers do, so an
    // enabled button has a node to work on.
    const bool selected = Tree->currentItem() != nullptr;
    btnAdd->setEnabled(true);
    btnImport->setEnabled(true);
    btnEdit->setEnabled(selected);
    btnDelete->setEnabled(selected);
    btnExport->setEnabled(selected);
}

void TSharingTableDlg::EditClick()
{
    auto* node = static_cast<TSharingNode*>(Tree->currentItem());
    if (!node)
        return;
    QString title = node->text(0);
    // This copies the pointer, not the storage. Cancelling leaves the node intact only as long as
    // TSharingDlg::Execute builds a new storage and does not write into the one it was given.
    IMapCfgStoragePtr definition = node->Definition;
    if (TSharingDlg::Execute(title, definition, Names())) {
        node->setText(0, title);
        node->Definition = definition;
    }
}

void TSharingTableDlg::AddClick()
{
    QString title;
    IMapCfgStoragePtr definition = TMapCfgStorage::Create();
    if (!TSharingDlg::Execute(title, definition, Names()))
        return;
    // A new sharing starts checked, that is, in use.
    QTreeWidgetItem* node = AddNode(title, definition, true);
    Tree->setCurrentItem(node);
    node->setSelected(true);
}

void TSharingTableDlg::DeleteClick()
{
    auto* node = static_cast<TSharingNode*>(Tree->currentItem());
    if (!node)
        return;
    // The masks go at once, whatever the dialog ends with.
    if (ShowOptionalQuestion(DeleteMasksQuestionId, QStringLiteral("Chcete odstranit přidružené databázové masky?"),
                             false))
        if (ITemplateMgr* mgr = templates()) {
            // The masks are found through numbered keys: three bindings give MaskNameKey followed
            // by 0, 1 and 2.
            const int count = Sgf::EntryCount(*node->Definition, Sgf::DatSection, 1);
            for (int i = 0; i < count; ++i) {
                const QString mask =
                    node->Definition->ReadString(Sgf::DatSection, Sgf::MaskNameKey + QString::number(i), QString());
                // Bindings without a mask are skipped. When two bindings share a mask, the second
                // finds it already gone and raises no error. A failed delete is reported, but the
                // loop and the removal of the sharing go on.
                if (!mask.isEmpty() && mgr->Exists(tmDbMask, Sgf::MaskApplication, tacCommon, mask) &&
                    !mgr->Delete(tmDbMask, Sgf::MaskApplication, tacCommon, mask))
                    MessageError(QStringLiteral("Chyba při mazání záznamu šablony"));
            }
        }
    // Deleting the item also takes it out of the tree. The table row disappears only when OkClick
    // rewrites the table.
    delete node;
    UpdateButtons();
}

void TSharingTableDlg::ImportClick()
{
    QString fileName;
    if (!chooseFile(false, fileName))
        return;
    QString name = Sgf::ProposedName(fileName);
    if (AskImportName) {
        if (!AskImportName(name))
            return;
    } else {
        TInputEditDlg dialog(this);
        // The name is required and limited to what the table column can hold.
        dialog.AddString(QStringLiteral("Název sdílení"), 150, name, TSgfInfoFile::MaxNameLength, ipRequired);
        if (!dialog.Execute(QStringLiteral("Import definice sdílení")))
            return;
    }
    QStringList lines;
    try {
        // Reading can fail in two ways: a false result ends the import silently, an exception is
        // shown first. Neither changes the list.
        if (!LoadTextFileLines(fileName, lines))
            return;
    } catch (const Exception& e) {
        MessageError(e.Message());
        return;
    }
    const IMapCfgStoragePtr definition = Sgf::ImportLines(lines, templates(), Sgf::AskMaskOverwrite);
    QTreeWidgetItem* found = nullptr;
    // SameText ignores case, so importing "voda" meets an existing "Voda"; after consent the node
    // takes the new spelling and definition.
    for (int i = 0; i < Tree->topLevelItemCount() && !found; ++i)
        if (SameText(Tree->topLevelItem(i)->text(0), name))
            found = Tree->topLevelItem(i);
    if (!found) {
        // An added import starts in use, whereas an overwritten sharing keeps its check mark.
        found = AddNode(name, definition, true);
    } else {
        if (!MessageQuestion(QStringLiteral("Sdílení tohoto jména již existuje.<BR>Přepsat?")))
            return;
        found->setText(0, name);
        static_cast<TSharingNode*>(found)->Definition = definition;
    }
    Tree->setCurrentItem(found);
    found->setSelected(true);
    MessageInfo(QStringLiteral("Import definice sdílení úspěšně dokončen."));
}

void TSharingTableDlg::ExportClick()
{
    auto* node = static_cast<TSharingNode*>(Tree->currentItem());
    if (!node)
        return;
    QString fileName = node->text(0) + Sgf::FileExtension;
    if (!chooseFile(true, fileName))
        return;
    // Exports the definition as it stands in the list, including edits not yet confirmed by OK.
    Sgf::ExportToFile(node->Definition, fileName, templates());
}

TSgfInfoArray TSharingTableDlg::Rows() const
{
    TSgfInfoArray rows;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        auto* node = static_cast<TSharingNode*>(Tree->topLevelItem(i));
        // DefinitionStream is the counterpart of the DefinitionOf call in BeforeExecute; a change
        // to one needs the other.
        rows << TSgfInfo{node->text(0), node->checkState(0) == Qt::Checked,
                         TSgfInfoFile::DefinitionStream(node->Definition)};
    }
    return rows;
}

bool TSharingTableDlg::OkClick()
{
    // Without a table there is nothing to write to, so the dialog stays open with no message.
    if (!FTable)
        return false;
    // WriteAll receives the complete list, so a deleted sharing is dropped simply by being absent
    // from it.
    if (!FTable->WriteAll(Rows())) {
        MessageErrorFmt(QStringLiteral("Tabulku sdílených souborů nelze zapsat: %s<br>"
                                       "Uložená sdílení zůstala beze změny, úpravy zůstávají v seznamu."),
                        {FTable->WriteErrorText()});
        return false;
    }
    return true;
}
