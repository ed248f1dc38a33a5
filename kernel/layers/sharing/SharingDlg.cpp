/*
 * Builds and runs the dialog that edits one sharing: its name, its graphic files, the database
 * tables bound to them and a fixed set of support tables. Load unpacks a definition into per-row
 * nodes and the Support array, the click handlers and in-place editors change those and repaint
 * the row, and OkClick packs them into a fresh definition. Row texts are output of the Paint
 * methods and not the data, apart from the documents table name, which OkClick reads from its
 * cell. The current graphic file is shared state: it supplies the default database and the level
 * names shown for the bindings.
 */
#include "kernel/layers/sharing/SharingDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/cfgdlg/CfgReg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/layers/sharing/SgfSupportTables.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Part of the key of a cached level definition, beside database and table. OpenFileOf creates the
// entry with it and FilePasswordClick deletes with it, so both must use the same value or the
// delete would ask for a different entry.
constexpr uint8_t LevelsKind = 128;
const QString FileCfgSection = QStringLiteral("GrfFile");
const QColor FailedColor(Qt::red);

// A row of GrfTree that carries its own data, so the node lives and dies with the row. FileNode
// casts to this type unchecked, hence nothing but a TGrfItem may be put into GrfTree; TDatItem and
// trvDat are tied in the same way.
class TGrfItem : public QTreeWidgetItem
{
public:
    TSgfGrfNode Node;
};

class TDatItem : public QTreeWidgetItem
{
public:
    TSgfDatNode Node;
};

// The enumerators serve as column indexes, so their order must match the header labels passed to
// page() in the constructor. A column inserted in one place only would put texts and editors under
// the wrong heading.
enum TGrfColumn { gcName, gcPassword, gcConnection };
enum TDatColumn { dcDatabase, dcTable, dcLevel, dcMask };
enum TSupportColumn { scKind, scDatabase, scTable, scPassword, scConnection };

// Deleting an item that is still in its tree makes the tree report the new
// selection and current item from inside the item's destructor, when our
// part of it (the node) is already gone; the handlers would read it. Taken
// out first, the items die without the tree noticing.
void deleteTopLevelItems(QTreeWidget* Tree, const QList<QTreeWidgetItem*>& Items)
{
    // Taking a row out can still fire the current-item handlers. Deletion starts only after the
    // loop, so every node those handlers read is still alive. An item that is no longer in the
    // tree gives -1 and is just deleted.
    for (QTreeWidgetItem* item : Items)
        if (const int i = Tree->indexOfTopLevelItem(item); i >= 0)
            Tree->takeTopLevelItem(i);
    qDeleteAll(Items);
}

QString session()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetDefaultSession() : QString();
}

// Returns a borrowed pointer, null without a map, database tools or template manager. The callers
// check it, use it at once and do not store it.
ITemplateMgr* templates()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetTemplate().get() : nullptr;
}

// The static ChooseTables hook, when set, answers in place of the table window. In the single form
// Tables is replaced by a list of one only after a confirmed choice, so a cancel leaves the
// caller's list as it was.
bool chooseTables(TidaFileType Kind, bool Several, QList<TIdaFullName>& Tables)
{
    if (TSharingDlg::ChooseTables)
        return TSharingDlg::ChooseTables(Kind, Several, Tables);
    // The tables are opened while listed: only those of the kind asked for
    // (graphic files, say) are offered.
    if (Several)
        return TOpenTableDlg::Execute(session(), QString(), Tables, false, TidaFileTypes{Kind}, true);
    TIdaFullName table;
    if (!TOpenTableDlg::Execute(session(), table, false, TidaFileTypes{Kind}, true, false))
        return false;
    Tables = {table};
    return true;
}

bool askPassword(QWidget* Owner, const QString& Caption, const QString& Field, QString& Password)
{
    if (TSharingDlg::AskPassword)
        return TSharingDlg::AskPassword(Caption, Password);
    TInputEditDlg dialog(Owner);
    dialog.AddString(Field, 150, Password, 64, 0, QLatin1Char('*'));
    return dialog.Execute(Caption);
}

QPushButton* button(QWidget* Parent, const char* Name, const QString& Caption, const QString& Hint = QString())
{
    auto* b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the name
    // field would then click one of them.
    b->setAutoDefault(false);
    return b;
}

QTreeWidget* tree(QWidget* Parent, const char* Name, const QStringList& Columns)
{
    auto* t = new QTreeWidget(Parent);
    t->setObjectName(QString::fromLatin1(Name));
    t->setColumnCount(int(Columns.size()));
    t->setHeaderLabels(Columns);
    t->setRootIsDecorated(false);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return t;
}

// The in-place editors of the bindings: drop-downs of the database, the
// level and the mask, a text field with an SQL button for the table.
class TDatDelegate : public QStyledItemDelegate
{
public:
    explicit TDatDelegate(TSharingDlg* Dialog) : QStyledItemDelegate(Dialog), FDialog(Dialog) {}

    // Fills each editor from the node and not from the cell text, since the cell may show a
    // substitute such as a level number with its name. A null result means that the cell cannot be
    // edited.
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override
    {
        QTreeWidgetItem* item = FDialog->trvDat->topLevelItem(Index.row());
        if (!item)
            return nullptr;
        const TSgfDatNode& node = FDialog->DatNode(item);
        switch (Index.column()) {
        case dcDatabase: {
            // Only a binding that names a database is edited here.
            if (node.DatabaseName.isEmpty())
                return nullptr;
            auto* combo = new QComboBox(Parent);
            combo->addItems(FDialog->DatabaseItems(node));
            // DatabaseItems lists the caption for the graphic file's database first and the named
            // database second. The name is not empty here, so index 1 exists and is the present
            // value; picking index 0 clears the name in setModelData.
            combo->setCurrentIndex(1);
            return combo;
        }
        case dcTable: {
            auto* edit = new QLineEdit(Parent);
            edit->setText(node.TableName);
            QAction* sql = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
            sql->setText(QStringLiteral("..."));
            sql->setToolTip(QStringLiteral("Nastavit SQL dotaz"));
            // The query goes back into the editor only when confirmed, and the node changes later,
            // when the editor commits. With edit as the context object the connection ends
            // together with the editor.
            QObject::connect(sql, &QAction::triggered, edit, [this, edit] {
                QString query = edit->text();
                if (FDialog->AskSqlQuery(query))
                    edit->setText(query);
            });
            return edit;
        }
        case dcLevel: {
            auto* combo = new QComboBox(Parent);
            combo->addItems(FDialog->LevelItems());
            // indexOf gives -1 for a level the focused file does not have, and max turns that into
            // row 0, the entry for no level. With the numbers {0, 3, 7} a stored 7 selects row 2.
            const int at = int(FDialog->LevelItemNumbers().indexOf(node.Level));
            combo->setCurrentIndex(std::max(0, at));
            return combo;
        }
        case dcMask: {
            auto* combo = new QComboBox(Parent);
            combo->addItems(FDialog->MaskItems());
            combo->setCurrentIndex(std::max(0, int(combo->findText(node.MaskName))));
            return combo;
        }
        default:
            return QStyledItemDelegate::createEditor(Parent, Option, Index);
        }
    }
    // Does nothing because createEditor has already filled the editor; the base version would load
    // the cell's text into it again.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    // Writes to the node and not to the model; PaintDat then derives the cell texts from the node.
    // The default would store the displayed text, for instance "3. name" where the node needs the
    // number 3.
    void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override
    {
        QTreeWidgetItem* item = FDialog->trvDat->topLevelItem(Index.row());
        if (!item)
            return;
        TSgfDatNode& node = FDialog->DatNode(item);
        if (auto* combo = qobject_cast<QComboBox*>(Editor)) {
            // Row 0 of each list is a caption for no choice and is stored as an empty name or
            // level 0, and so is -1, a combo with nothing selected. With the level numbers {0, 3,
            // 7}, row 2 stores 7.
            const int at = combo->currentIndex();
            if (Index.column() == dcDatabase)
                node.DatabaseName = at <= 0 ? QString() : combo->currentText();
            else if (Index.column() == dcLevel)
                node.Level = at >= 0 && at < FDialog->LevelItemNumbers().size() ? FDialog->LevelItemNumbers()[at] : 0;
            else if (Index.column() == dcMask)
                node.MaskName = at <= 0 ? QString() : combo->currentText();
        } else if (auto* edit = qobject_cast<QLineEdit*>(Editor)) {
            node.TableName = edit->text();
        }
        FDialog->PaintDat(item);
    }

private:
    TSharingDlg* FDialog;
};

// Builds one tab with the tree on the left and the buttons stacked on the right. Tree is an out
// parameter that sets a member of the dialog, so that member must not be used before its page()
// call.
QWidget* page(QTabWidget* Tabs, const QString& Caption, QTreeWidget*& Tree, const char* Name,
              const QStringList& Columns, const QList<QPushButton*>& Buttons)
{
    auto* w = new QWidget(Tabs);
    auto* layout = new QHBoxLayout(w);
    Tree = tree(w, Name, Columns);
    layout->addWidget(Tree, 1);
    auto* side = new QVBoxLayout();
    for (QPushButton* b : Buttons) {
        b->setParent(w);
        side->addWidget(b);
    }
    side->addStretch(1);
    layout->addLayout(side);
    Tabs->addTab(w, Caption);
    return w;
}

} // namespace

TSharingDlg::TSharingDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SharingDlg"));
    setWindowTitle(QStringLiteral("Nastavení sdílení"));
    resize(640, 420);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    btnGrfAdd = button(this, "btnGrfAdd", QStringLiteral("Přidat ..."));
    btnGrfPassword = button(this, "btnGrfPassword", QStringLiteral("Heslo sdílení"),
                            QStringLiteral("Nastavit heslo pro pasivní přístup k souboru"));
    btnGrfDelete = button(this, "btnGrfDelete", QStringLiteral("Smazat"));
    btnGrfConfigure = button(this, "btnGrfConfigure", QStringLiteral("Konfigurovat"));
    page(PageControl, QStringLiteral("Grafické soubory"), GrfTree, "GrfTree",
         {QStringLiteral("Název"), QStringLiteral("Heslo sdílení"), QStringLiteral("Připojení")},
         {btnGrfAdd, btnGrfPassword, btnGrfDelete, btnGrfConfigure});
    btnDatAdd = button(this, "btnDatAdd", QStringLiteral("Přidat ..."));
    btnDatDelete = button(this, "btnDatDelete", QStringLiteral("Smazat"));
    btnDatMask = button(this, "btnDatMask", QStringLiteral("Maska ..."));
    page(PageControl, QStringLiteral("Databázové soubory"), trvDat, "trvDat",
         {QStringLiteral("Databáze"), QStringLiteral("Soubor/SQL"), QStringLiteral("Vrstva"),
          QStringLiteral("Databázová maska")},
         {btnDatAdd, btnDatDelete, btnDatMask});
    trvDat->setItemDelegate(new TDatDelegate(this));
    trvDat->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    trvDat->headerItem()->setToolTip(dcTable, QStringLiteral("V SQL lze linkovat přes položky Idt uvozené do znaku %."));
    btnSupEdit = button(this, "btnSupEdit", QStringLiteral("Editovat ..."));
    btnSupDelete = button(this, "btnSupDelete", QStringLiteral("Smazat"));
    btnSupPassword = button(this, "btnSupPassword", QStringLiteral("Heslo sdílení "),
                            QStringLiteral("Nastavit heslo pro pasivní přístup k souboru"));
    page(PageControl, QStringLiteral("Podpůrné soubory"), SupportTree, "SupportTree",
         {QStringLiteral("Typ"), QStringLiteral("Databáze"), QStringLiteral("Soubor"), QStringLiteral("Heslo sdílení"),
          QStringLiteral("Připojení")},
         {btnSupEdit, btnSupDelete, btnSupPassword});

    btnOk = button(this, "btnOk", QStringLiteral("OK"));
    btnCancel = button(this, "btnCancel", QStringLiteral("Návrat"));
    auto* main = new QVBoxLayout(this);
    auto* name = new QFormLayout();
    name->addRow(QStringLiteral("Název"), edtName);
    main->addLayout(name);
    main->addWidget(PageControl, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    main->addLayout(buttons);

    connect(btnGrfAdd, &QPushButton::clicked, this, [this] { AddFilesClick(); });
    connect(btnGrfPassword, &QPushButton::clicked, this, [this] { FilePasswordClick(); });
    connect(btnGrfDelete, &QPushButton::clicked, this, [this] { DeleteFilesClick(); });
    connect(btnGrfConfigure, &QPushButton::clicked, this, [this] { ConfigureFileClick(); });
    // A double click does the same as the button and obeys the same enabled state, which
    // UpdateButtons maintains.
    connect(GrfTree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnGrfConfigure->isEnabled())
            ConfigureFileClick();
    });
    connect(btnDatAdd, &QPushButton::clicked, this, [this] { AddBindingsClick(); });
    connect(btnDatDelete, &QPushButton::clicked, this, [this] { DeleteBindingsClick(); });
    connect(btnDatMask, &QPushButton::clicked, this, [this] { MaskClick(); });
    connect(btnSupEdit, &QPushButton::clicked, this, [this] { EditSupportClick(); });
    connect(SupportTree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnSupEdit->isEnabled())
            EditSupportClick();
    });
    connect(btnSupDelete, &QPushButton::clicked, this, [this] { DeleteSupportClick(); });
    connect(btnSupPassword, &QPushButton::clicked, this, [this] { SupportPasswordClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (OkClick())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QTreeWidget* t : {GrfTree, trvDat, SupportTree})
        connect(t, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // Bindings without a database of their own show that of the current file, and level names come
    // from it too. Each change of the current file thus repaints all the bindings; their nodes
    // stay as they are.
    connect(GrfTree, &QTreeWidget::currentItemChanged, this, [this] {
        for (int i = 0; i < trvDat->topLevelItemCount(); ++i)
            PaintDat(trvDat->topLevelItem(i));
        UpdateButtons();
    });
    connect(trvDat, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
}

TSharingDlg::~TSharingDlg() = default;

// Title and Definition go in through Load and come back from the dialog's members. OkClick sets
// those members only after its checks pass, so a refused OK leaves the previous values in them.
bool TSharingDlg::Execute(QString& Title, IMapCfgStoragePtr& Definition, const QStringList& Names)
{
    return ExecuteWith<TSharingDlg>([&](TSharingDlg& D) { D.Load(Title, Definition, Names); },
                                    [&](TSharingDlg& D) {
                                        Title = D.Title;
                                        Definition = D.Definition;
                                    });
}

// The RunModal hook stands in for the modal loop. The base DoExecute is then not reached, so
// BeforeExecute is called here first.
bool TSharingDlg::DoExecute()
{
    if (!RunModal)
        return TxForm::DoExecute();
    BeforeExecute();
    return RunModal(*this);
}

TSgfGrfNode& TSharingDlg::FileNode(QTreeWidgetItem* Item) const
{
    return static_cast<TGrfItem*>(Item)->Node;
}

TSgfDatNode& TSharingDlg::DatNode(QTreeWidgetItem* Item) const
{
    return static_cast<TDatItem*>(Item)->Node;
}

// Goes by the current row, not by the selection. It returns null when there is none, and the
// callers then leave the file's part out.
TSgfGrfNode* TSharingDlg::FocusedFile() const
{
    QTreeWidgetItem* item = GrfTree->currentItem();
    return item ? &FileNode(item) : nullptr;
}

// Tests whether the file can be opened and fetches its levels. Earlier results are cleared first,
// so a failure after a password change does not leave old levels showing. An exception from the
// open becomes an error value, so the row can show it and the other files still load.
void TSharingDlg::OpenFileOf(TSgfGrfNode& Node)
{
    Node.OpenResult = TIdaError();
    Node.Levels.reset();
    IGrfFilePtr file;
    try {
        file = TGrfFile::PublicOpen(ltSgf, Node.File.DatabaseName, Node.File.TableName, Node.File.Password,
                                    Node.OpenResult);
    } catch (const std::exception& e) {
        Node.OpenResult = ExceptionToIdaError(e);
    }
    Node.Opened = file != nullptr;
    if (!file) {
        // An open that gave neither a file nor an error number is given one, so that OpenResult
        // does not say "no error" beside a failed file.
        if (Node.OpenResult.Number == idaNone)
            Node.OpenResult = TIdaError(idaNotImplemented);
        return;
    }
    // The file was opened only for the test and is closed at once; the levels come from the cache.
    // The cast gives null when the cache returns no level object, and LevelText then shows the
    // bare number.
    file->Close();
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (cache)
        Node.Levels = std::dynamic_pointer_cast<IObjLevels>(cache->CreateDefinition(
            ltSgf, Node.File.DatabaseName, Node.File.TableName, Node.File.Password, LevelsKind, 0, 0, false));
}

// Serves stored files, with Def and their index, and newly picked ones, with null and -1, for
// which no settings are loaded. A file that fails to open still gets its row, so the user can see
// the error, set a password or delete it.
QTreeWidgetItem* TSharingDlg::AddFileNode(const Sgf::TSgfTableRef& File, const IMapCfgStoragePtr& Def, int Index)
{
    auto* item = new TGrfItem();
    TSgfGrfNode& node = item->Node;
    node.File = File;
    OpenFileOf(node);
    const auto cfg = TGrfFileCfg::Create(ltSgf, File.DatabaseName, File.TableName, File.Password, QString(),
                                         QString(), QString());
    if (Def && Index >= 0)
        cfg->LoadConfiguration(Def, Sgf::FileSection + QString::number(Index));
    cfg->Update();
    node.Cfg = cfg;
    GrfTree->addTopLevelItem(item);
    PaintFile(item);
    return item;
}

QTreeWidgetItem* TSharingDlg::AddDatNode(const TSgfDatNode& Node)
{
    auto* item = new TDatItem();
    item->Node = Node;
    // A QTreeWidgetItem is not editable by default, and without this flag the tree would not open
    // the delegate's editors.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    trvDat->addTopLevelItem(item);
    PaintDat(item);
    return item;
}

void TSharingDlg::Load(const QString& aTitle, const IMapCfgStoragePtr& aDefinition, const QStringList& Names)
{
    Title = aTitle;
    // A null definition is replaced by an empty storage, so the reads below need no check and the
    // dialog starts without files or bindings.
    Definition = aDefinition ? aDefinition : TMapCfgStorage::Create();
    SharingNames = Names;
    PageControl->setCurrentIndex(0);
    edtName->setText(Title);
    GrfTree->clear();
    trvDat->clear();
    SupportTree->clear();
    const int files = Sgf::GraphicFileCount(*Definition);
    for (int i = 0; i < files; ++i)
        AddFileNode(Sgf::GraphicFile(*Definition, i), Definition, i);
    const int bindings = Sgf::EntryCount(*Definition, Sgf::DatSection, 0);
    for (int i = 0; i < bindings; ++i) {
        const QString n = QString::number(i);
        AddDatNode(TSgfDatNode{Definition->ReadString(Sgf::DatSection, Sgf::DatabaseKey + n, QString()),
                               Definition->ReadString(Sgf::DatSection, Sgf::TableKey + n, QString()),
                               Definition->ReadWord(Sgf::DatSection, Sgf::LevelKey + n, 0),
                               Definition->ReadString(Sgf::DatSection, Sgf::MaskNameKey + n, QString())});
    }
    // Rows are added in kind order, one for each kind even when empty, so a row's index in
    // SupportTree is its kind. PaintSupport and the support handlers index Support by it; sorting
    // or removing rows would break that.
    for (int k = 0; k < Sgf::SupportKindCount; ++k) {
        // The dialog works with the enciphered password of what it wrote.
        const QString& section = Sgf::SupportSections[size_t(k)];
        Sgf::TSgfTableRef t;
        t.DatabaseName = Definition->ReadString(section, Sgf::DatabaseKey, QString());
        t.TableName = Definition->ReadString(section, Sgf::TableKey, QString());
        // Deciphering takes the table name as an argument, so the name has to be read before the
        // password.
        t.Password = Sgf::DecipherPassword(t.TableName,
                                           Definition->ReadString(section, Sgf::StoredPasswordKey, QString()));
        Support[size_t(k)] = t;
        SupportResult[size_t(k)] = TIdaError();
        auto* item = new QTreeWidgetItem(SupportTree);
        item->setText(scKind, Sgf::SupportCaptions[size_t(k)]);
        PaintSupport(k);
    }
    // Setting the current file fires the handler that repaints the bindings, which were painted
    // above with no file to go by. A level shown as "3" can thus become "3. " and its name.
    if (GrfTree->topLevelItemCount() > 0)
        GrfTree->setCurrentItem(GrfTree->topLevelItem(0));
    UpdateButtons();
}

void TSharingDlg::PaintFile(QTreeWidgetItem* Item)
{
    const TSgfGrfNode& node = FileNode(Item);
    Item->setText(gcName, node.File.DatabaseName + QStringLiteral(" -> ") + node.File.TableName);
    Item->setText(gcPassword, node.File.Password.isEmpty() ? QString() : QStringLiteral("*"));
    Item->setText(gcConnection, IdaErrorToStr(node.OpenResult));
    Item->setForeground(gcConnection, node.Opened ? GrfTree->palette().text() : QBrush(FailedColor));
}

// An empty name is a real choice: the binding follows the current graphic file. The caption says
// so and, with a file in database A, adds " (A)". DatabaseItems uses the same text as its first
// entry.
QString TSharingDlg::DatabaseText(const QString& DatabaseName) const
{
    if (!DatabaseName.isEmpty())
        return DatabaseName;
    QString text = QStringLiteral("Databáze vybraného grafického souboru");
    if (const TSgfGrfNode* file = FocusedFile())
        text += QStringLiteral(" (") + file->File.DatabaseName + QLatin1Char(')');
    return text;
}

QString TSharingDlg::LevelText(uint16_t Level) const
{
    if (Level == 0)
        return QStringLiteral("nevybrána");
    QString text = QString::number(Level);
    if (const TSgfGrfNode* file = FocusedFile())
        if (file->Levels)
            text += QStringLiteral(". ") + file->Levels->GetLevelName(Level);
    return text;
}

QString TSharingDlg::MaskText(const QString& MaskName) const
{
    return MaskName.isEmpty() ? QStringLiteral("nevybrána") : MaskName;
}

void TSharingDlg::PaintDat(QTreeWidgetItem* Item)
{
    const TSgfDatNode& node = DatNode(Item);
    Item->setText(dcDatabase, DatabaseText(node.DatabaseName));
    Item->setText(dcTable, node.TableName);
    Item->setText(dcLevel, LevelText(node.Level));
    Item->setText(dcMask, MaskText(node.MaskName));
}

// Repaints one row from Support and SupportResult. It has to be called after either changes, since
// the cells do not follow the arrays by themselves.
void TSharingDlg::PaintSupport(int Kind)
{
    QTreeWidgetItem* item = SupportTree->topLevelItem(Kind);
    if (!item)
        return;
    const Sgf::TSgfTableRef& t = Support[size_t(Kind)];
    item->setText(scDatabase, t.DatabaseName);
    item->setText(scTable, t.TableName);
    item->setText(scPassword, t.Password.isEmpty() ? QString() : QStringLiteral("*"));
    const bool failed = SupportResult[size_t(Kind)].Number != idaNone;
    // Without a table there is nothing to connect to, so the status stays blank.
    item->setText(scConnection, t.TableName.isEmpty() ? QString() : IdaErrorToStr(SupportResult[size_t(Kind)]));
    item->setForeground(scConnection, failed ? QBrush(FailedColor) : SupportTree->palette().text());
    // Only the documents table may be typed in place (it may carry "*").
    Qt::ItemFlags flags = item->flags() & ~Qt::ItemIsEditable;
    if (Kind == Sgf::skDocuments)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
}

// A binding that names its database and has no '*' in its table name is enough by itself;
// otherwise one graphic file must be selected as well. With one binding selected, table "T1" in
// database "A" enables the button, while "T*" or an empty database also needs a file.
bool TSharingDlg::MaskEnabled() const
{
    const QList<QTreeWidgetItem*> selected = trvDat->selectedItems();
    QTreeWidgetItem* focused = trvDat->currentItem();
    if (!focused)
        return selected.size() == 1;
    if (selected.size() != 1)
        return false;
    const TSgfDatNode& node = DatNode(selected.first());
    if (node.DatabaseName.isEmpty() || node.TableName.contains(QLatin1Char('*')))
        return GrfTree->selectedItems().size() == 1;
    return true;
}

// Derives the button states from the present selections alone, so it can be called after any
// change. Configuring needs exactly one file that has opened, as ConfigureFileClick also demands.
void TSharingDlg::UpdateButtons()
{
    const QList<QTreeWidgetItem*> files = GrfTree->selectedItems();
    btnGrfAdd->setEnabled(true);
    btnGrfPassword->setEnabled(!files.isEmpty());
    btnGrfDelete->setEnabled(!files.isEmpty());
    btnGrfConfigure->setEnabled(files.size() == 1 && FileNode(files.first()).Opened);
    btnDatDelete->setEnabled(!trvDat->selectedItems().isEmpty());
    btnDatMask->setEnabled(MaskEnabled());
    const int support = int(SupportTree->selectedItems().size());
    btnSupEdit->setEnabled(support == 1);
    btnSupDelete->setEnabled(support > 0);
    btnSupPassword->setEnabled(support > 0);
}

// ---- the graphic files -----------------------------------------------------------------

void TSharingDlg::AddFilesClick()
{
    QList<TIdaFullName> tables;
    if (!chooseTables(ftGrf, true, tables))
        return;
    for (const TIdaFullName& t : tables)
        AddFileNode({t.DatabaseName, t.TableName, t.Password}, nullptr, -1);
    UpdateButtons();
}

void TSharingDlg::FilePasswordClick()
{
    const QList<QTreeWidgetItem*> files = GrfTree->selectedItems();
    if (files.isEmpty())
        return;
    QString password;
    if (!askPassword(this, QStringLiteral("Nastavit heslo sdílení"), QStringLiteral("Heslo"), password))
        return;
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    for (QTreeWidgetItem* item : files) {
        TSgfGrfNode& node = FileNode(item);
        node.File.Password = password;
        // The settings survive the new password: saved, the cached levels
        // dropped, loaded back.
        const auto scratch = TMapCfgStorage::Create();
        node.Cfg->SaveConfiguration(scratch, FileCfgSection);
        node.Cfg->SetPassword(password);
        if (cache)
            cache->DeleteDefinition(node.File.DatabaseName, node.File.TableName, LevelsKind, 0, 0);
        node.Cfg->LoadConfiguration(scratch, FileCfgSection);
        // Runs after the password is set and the cached definition dropped, so that the file is
        // tested and its levels are fetched with the new password.
        OpenFileOf(node);
        PaintFile(item);
    }
    UpdateButtons();
}

void TSharingDlg::DeleteFilesClick()
{
    const QList<QTreeWidgetItem*> files = GrfTree->selectedItems();
    if (files.isEmpty() || !MessageQuestion(QStringLiteral("Skutečně odstranit soubory ze sdílení?")))
        return;
    deleteTopLevelItems(GrfTree, files);
    UpdateButtons();
}

void TSharingDlg::ConfigureFileClick()
{
    const QList<QTreeWidgetItem*> files = GrfTree->selectedItems();
    if (files.size() != 1)
        return;
    TSgfGrfNode& node = FileNode(files.first());
    if (!node.Opened || !node.Cfg)
        return;
    const Sgf::TSgfTableRef& style = Support[Sgf::skStyle];
    // The style table may have been changed on the support page in the meantime, so it is handed
    // over just before the settings are shown.
    node.Cfg->SetStyle(MakeIdaFullName(style.DatabaseName, style.TableName, style.Password));
    const auto storage = TMapCfgStorage::Create();
    // The user edits a scratch copy, and only a confirmed dialog is loaded back into Cfg. The
    // sharing definition gets these settings no sooner than OkClick, which saves Cfg into it.
    node.Cfg->SaveConfiguration(storage, FileCfgSection);
    const ICfgRegPtr reg = TCfgReg::Create(storage);
    node.Cfg->RegisterConfiguration(reg, FileCfgSection, QStringLiteral("Soubor ") + node.File.TableName);
    const bool confirmed = EditFileSettings ? EditFileSettings(storage)
                                            : TUniCfgDlg::Execute(QStringLiteral("Nastavení souboru"),
                                                                  reg->GetRegFrames(), storage);
    if (confirmed)
        node.Cfg->LoadConfiguration(storage, FileCfgSection);
}

// ---- the bindings ----------------------------------------------------------------------

void TSharingDlg::AddBindingsClick()
{
    QList<TIdaFullName> tables;
    if (!chooseTables(ftAppDatabase, true, tables))
        return;
    for (const TIdaFullName& t : tables)
        AddDatNode(TSgfDatNode{t.DatabaseName, t.TableName, 0, QString()});
    UpdateButtons();
}

void TSharingDlg::DeleteBindingsClick()
{
    const QList<QTreeWidgetItem*> items = trvDat->selectedItems();
    if (items.isEmpty() || !MessageQuestion(QStringLiteral("Chcete odstranit vybrané databázové soubory?")))
        return;
    deleteTopLevelItems(trvDat, items);
    UpdateButtons();
}

// Runs the mask wizard for one binding and stores the resulting name in its node. The current row
// is used; a single selected row serves only when there is no current one.
void TSharingDlg::MaskClick()
{
    QTreeWidgetItem* item = trvDat->currentItem();
    if (!item && trvDat->selectedItems().size() == 1)
        item = trvDat->selectedItems().first();
    if (!item)
        return;
    TSgfDatNode& node = DatNode(item);
    Sgf::TSgfBinding binding{node.MaskName, node.DatabaseName, node.TableName};
    QString password;
    if (const TSgfGrfNode* file = FocusedFile()) {
        // The wizard gets a binding completed from the current graphic file, whose password goes
        // along. Only the local copy is completed; the node keeps its empty database or '*', so it
        // still follows the graphic file.
        binding = Sgf::CompleteBinding(binding, file->File.DatabaseName, file->File.TableName, false);
        password = file->File.Password;
    }
    // The sharing's own code book and company register stand while the
    // designer runs; the previous ones come back however it ends.
    const auto def = TMapCfgStorage::Create();
    for (int k = 0; k < Sgf::SupportKindCount; ++k)
        if (k == Sgf::skCodeBook || k == Sgf::skCompany)
            Sgf::WriteSupportTable(*def, Sgf::TSgfSupportKind(k), Support[size_t(k)]);
    // This must be a named variable: a temporary would be destroyed at the end of its statement,
    // and the previous tables would be back before the wizard starts.
    const Sgf::TSupportTablesScope support(def.get());
    QVariantMap params{{QStringLiteral("Group"), Sgf::MaskApplication},
                       {QStringLiteral("TemplateName"), node.MaskName},
                       {QStringLiteral("Session"), session()},
                       {QStringLiteral("Database"), binding.DatabaseName},
                       {QStringLiteral("Table"), binding.TableName},
                       {QStringLiteral("Password"), password}};
    const QString caller = QStringLiteral("TSharingDlg.MaskClick");
    const bool ok = RunPiece ? RunPiece(QStringLiteral("TfrmMaskWizard"), params)
                             : RunClassCreator(QStringLiteral("TfrmMaskWizard"), params, caller);
    if (ok) {
        node.MaskName = params.value(QStringLiteral("TemplateName")).toString();
    } else {
        // The wizard ended without a result, yet the mask it was opened for may not exist. The
        // name is kept only if the template manager confirms it; without a manager it is cleared.
        ITemplateMgr* mgr = templates();
        if (!mgr || !mgr->Exists(tmDbMask, Sgf::MaskApplication, tacCommon, node.MaskName))
            node.MaskName.clear();
    }
    PaintDat(item);
}

QStringList TSharingDlg::DatabaseItems(const TSgfDatNode& Node) const
{
    QStringList items{DatabaseText(QString())};
    if (!Node.DatabaseName.isEmpty())
        items << Node.DatabaseName;
    return items;
}

// Rows of this list and of LevelItems must match, because the editor shows the texts and stores by
// index. Levels 3 and 7 give {0, 3, 7} here and three texts there, the first meaning no level.
QList<uint16_t> TSharingDlg::LevelItemNumbers() const
{
    QList<uint16_t> numbers{0};
    if (const TSgfGrfNode* file = FocusedFile())
        if (file->Levels)
            for (int i = 0; i < file->Levels->LevelCount(); ++i)
                numbers << file->Levels->GetLevelRec(i).Number;
    return numbers;
}

QStringList TSharingDlg::LevelItems() const
{
    QStringList items;
    for (uint16_t n : LevelItemNumbers())
        items << LevelText(n);
    return items;
}

QStringList TSharingDlg::MaskItems() const
{
    QStringList names;
    if (ITemplateMgr* mgr = templates())
        mgr->ListNames(tmDbMask, Sgf::MaskApplication, tacCommon, names);
    // The caption goes in front after the listing, so that row 0 is not a mask name, which the
    // delegate relies on. Without a template manager it is the only entry.
    names.prepend(QStringLiteral("Nová maska"));
    return names;
}

bool TSharingDlg::AskSqlQuery(QString& Query)
{
    if (AskSql)
        return AskSql(Query);
    TInputEditDlg dialog(this);
    dialog.AddString(QStringLiteral("SQL"), 400, Query, 0, 0);
    return dialog.Execute(QStringLiteral("Nastavit SQL dotaz"));
}

// ---- the support tables ----------------------------------------------------------------

void TSharingDlg::EditSupportClick()
{
    const QList<QTreeWidgetItem*> items = SupportTree->selectedItems();
    if (items.size() != 1)
        return;
    const int kind = SupportTree->indexOfTopLevelItem(items.first());
    QList<TIdaFullName> tables;
    if (kind < 0 || !chooseTables(Sgf::SupportFileTypes[size_t(kind)], false, tables) || tables.isEmpty())
        return;
    // The choice replaces the whole entry, password included, and the connection result is reset
    // because it belonged to the previous table.
    Support[size_t(kind)] = {tables.first().DatabaseName, tables.first().TableName, tables.first().Password};
    SupportResult[size_t(kind)] = TIdaError();
    PaintSupport(kind);
}

// Support rows are fixed, so deleting empties the entry and keeps the row; removing it would shift
// the kinds of the rows below.
void TSharingDlg::DeleteSupportClick()
{
    for (QTreeWidgetItem* item : SupportTree->selectedItems()) {
        const int kind = SupportTree->indexOfTopLevelItem(item);
        if (kind < 0)
            continue;
        Support[size_t(kind)] = Sgf::TSgfTableRef();
        SupportResult[size_t(kind)] = TIdaError();
        PaintSupport(kind);
    }
}

void TSharingDlg::SupportPasswordClick()
{
    const QList<QTreeWidgetItem*> items = SupportTree->selectedItems();
    if (items.isEmpty())
        return;
    QString password;
    if (!askPassword(this, QStringLiteral("Sdílení"), QStringLiteral("Nastavit heslo"), password))
        return;
    for (QTreeWidgetItem* item : items) {
        const int kind = SupportTree->indexOfTopLevelItem(item);
        if (kind < 0)
            continue;
        // Unlike a graphic file, the table is not reopened here; the password is just kept for
        // OkClick to write.
        Support[size_t(kind)].Password = password;
        PaintSupport(kind);
    }
}

// ---- OK ------------------------------------------------------------------------------

bool TSharingDlg::OkClick()
{
    // The documents table typed in place.
    if (QTreeWidgetItem* docs = SupportTree->topLevelItem(Sgf::skDocuments))
        Support[Sgf::skDocuments].TableName = docs->text(scTable);
    const QString name = edtName->text();
    if (name.isEmpty()) {
        MessageWarning(NoNameWarning);
        edtName->setFocus();
        return false;
    }
    // An unchanged name skips the search, because SharingNames may hold this sharing's own name,
    // which would then count as a duplicate.
    if (name != Title)
        for (const QString& other : SharingNames)
            if (SameText(other, name)) {
                MessageWarning(DuplicateWarning);
                edtName->setFocus();
                return false;
            }
    Title = name;
    // Everything goes into a new storage, so rows deleted in the dialog leave no keys behind, and
    // Definition is replaced only when all is written. Rows are numbered afresh: after deleting
    // row 1 of rows 0 to 2, the old row 2 is saved as 1 and the count is 2.
    const auto def = TMapCfgStorage::Create();
    def->WriteInteger(Sgf::GrfSection, Sgf::CountKey, GrfTree->topLevelItemCount());
    for (int i = 0; i < GrfTree->topLevelItemCount(); ++i) {
        const TSgfGrfNode& node = FileNode(GrfTree->topLevelItem(i));
        Sgf::WriteGraphicFile(*def, i, node.File);
        // The settings go under the section with the row number, where AddFileNode looks for them
        // on the next Load.
        if (node.Cfg)
            node.Cfg->SaveConfiguration(def, Sgf::FileSection + QString::number(i));
    }
    def->WriteInteger(Sgf::DatSection, Sgf::CountKey, trvDat->topLevelItemCount());
    for (int i = 0; i < trvDat->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = trvDat->topLevelItem(i);
        const TSgfDatNode& node = DatNode(item);
        const QString n = QString::number(i);
        // Load reads the same keys with the same value types, so a change here needs its
        // counterpart there.
        def->WriteString(Sgf::DatSection, Sgf::DatabaseKey + n, node.DatabaseName);
        def->WriteString(Sgf::DatSection, Sgf::TableKey + n, node.TableName);
        def->WriteWord(Sgf::DatSection, Sgf::LevelKey + n, node.Level);
        def->WriteString(Sgf::DatSection, Sgf::MaskNameKey + n, node.MaskName);
    }
    for (int k = 0; k < Sgf::SupportKindCount; ++k)
        Sgf::WriteSupportTable(*def, Sgf::TSgfSupportKind(k), Support[size_t(k)]);
    Definition = def;
    return true;
}
