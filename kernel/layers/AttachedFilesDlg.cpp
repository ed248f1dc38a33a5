// The table of attached files. Every fill opens each file once to show
// whether it opens; a file that does not open keeps its row with the error.
// Texts from the database or the user are escaped before they join a
// message (the messages are mark-up).
#include "kernel/layers/AttachedFilesDlg.h"
#include "kernel/base/services/CfgMgr.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/cfgdlg/CfgReg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/OpenTableDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

std::function<void(const QStringList&)> TAttachedFilesDlg::ReportShown;
std::function<bool(const TRegisterFrames&, const IMapCfgStoragePtr&)> TAttachedFilesDlg::EditSettings;

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
constexpr int ImgPassword = 68;

QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

} // namespace

// The constructor builds only an empty table. The rows need NewNode, FileRec and ReadNode, which
// are pure virtual and belong to the layer's dialog, so FillTree must not be called from here.
TAttachedFilesDlg::TAttachedFilesDlg(const TLook& Look, QWidget* Owner) : TFilesTableForm(Owner), FLook(Look)
{
    setObjectName(Look.ObjectName);
    setWindowTitle(Look.Title);
    setMinimumSize(400, 250);
    resize(Look.Width, Look.Height);

    A_Refresh = AddTableAction("A_Refresh", QStringLiteral("Přenačíst"),
                               QStringLiteral("Vybudovat tabulku podle přítomných grafických souborů"),
                               [this] { A_RefreshExecute(); });
    AddFileActions(QStringLiteral("Konfiguravat soubor"));
    // The action pointers are copied into the list here, so A_Refresh and the file actions have to
    // be set up before this call.
    BuildTable({Look.MenuBarName, QStringLiteral("Hlavní nabídka"), {A_Refresh, A_Insert, A_Remove, A_Report, A_Cfg},
                Look.Columns, Look.Widths});
    if (const TBtnImageList* images = SharedButtonImages())
        Tree->headerItem()->setIcon(colPassword, images->GetIcon(ImgPassword));
}

TAttachedFilesDlg::~TAttachedFilesDlg() = default;

bool TAttachedFilesDlg::DoExecute()
{
    // The redraw and the notice do not depend on ok. The handlers write use flags, passwords and
    // detached files to the layer's list at once, so a false result does not mean that nothing
    // changed.
    const bool ok = TxForm::DoExecute();
    RedrawMapWindows();
    // What the table changed is the user's configuration.
    ConfigurationChanged();
    return ok;
}

bool TAttachedFilesDlg::ConfirmDetach(const QString&)
{
    return true;
}

bool TAttachedFilesDlg::ChooseTableOf(TidaFileType Type, QString& Table, QString& Password)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    QString database = Database();
    TidaFileTypes types;
    types.Include(Type);
    // The test of ida comes first because the default session is asked from it. The picker works
    // on the local copy of the database name, so the layer's own name is untouched by it.
    return ida && TOpenTableDlg::Execute(ida->GetDefaultSession(), database, Table, Password, true, types, true, false);
}

QTreeWidgetItem* TAttachedFilesDlg::FindNode(const QString& TableName) const
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (SameText(FileRec(Tree->topLevelItem(i))->TableName, TableName))
            return Tree->topLevelItem(i);
    return nullptr;
}

QStringList TAttachedFilesDlg::SelectedNames() const
{
    QStringList out;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->isSelected())
            out << FileRec(Tree->topLevelItem(i))->TableName;
    return out;
}

QTreeWidgetItem* TAttachedFilesDlg::AddNode(const QString& TableName, bool Use)
{
    QTreeWidgetItem* item = NewNode();
    FileRec(item)->TableName = TableName;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(colFile, Use ? Qt::Checked : Qt::Unchecked);
    Tree->addTopLevelItem(item);
    return item;
}

void TAttachedFilesDlg::FillTree()
{
    // The guard must stay a named variable: it lasts to the end of the function, so clearing,
    // check states and the restored focus all fall within the filling.
    const auto done = BeginFilling();
    Tree->clear();
    for (int i = 0; i < FileCount(); ++i) {
        // Rows are added in list order while i still means the position in the layer's list. After
        // the sort that link is gone, which is why the other methods look a file up by its table
        // name.
        QTreeWidgetItem* item = AddNode(FileTableAt(i), FileUse(i));
        ReadNode(*FileRec(item), FilePasswordAt(i), false);
        ShowNode(item);
    }
    Tree->sortItems(colFile, Qt::AscendingOrder);
    // Clearing destroyed the old items, so the focus is kept as a table name and looked up again.
    // When that table is no longer listed, no row is selected here.
    if (QTreeWidgetItem* focused = FindNode(FFocusedTable)) {
        Tree->setCurrentItem(focused);
        focused->setSelected(true);
    }
    Tree->setFocus();
}

void TAttachedFilesDlg::FocusChanged(QTreeWidgetItem* Item)
{
    // Rows move and vanish while the table is being filled or changed. Without this test a passing
    // focus could overwrite FFocusedTable or ask for a password in the middle of that work.
    if (FFilling)
        return;
    if (TFileRec* r = FileRec(Item)) {
        FFocusedTable = r->TableName;
        // Only a refused password opens the question; a row with another error just takes the
        // focus. Cancelling keeps the stored password.
        if (r->Error.Number == idaTblInvalidPassword) {
            QString password;
            TInputEditDlg dlg;
            dlg.AddString(QStringLiteral("Heslo"), 100, password, 0, FLook.PasswordRequired ? ipRequired : 0,
                          QLatin1Char('*'));
            const int index = FileIndex(r->TableName);
            if (dlg.Execute(QStringLiteral("Zadejte heslo k souboru ") + r->TableName) && index >= 0) {
                SetFilePassword(index, password);
                // FillTree destroys every row, so Item and r must not be used after this call. The
                // full refill opens the files again, this one with its new password.
                FillTree();
            }
        }
    }
    UpdateControls();
}

void TAttachedFilesDlg::CheckChanged(QTreeWidgetItem* Item)
{
    const TFileRec* r = FileRec(Item);
    // Check states set by the program arrive with FFilling on and are skipped, so only the user's
    // own click is written to the list.
    if (FFilling || !r || !HasFiles())
        return;
    const int index = FileIndex(r->TableName);
    if (index >= 0)
        SetFileUse(index, Item->checkState(colFile) == Qt::Checked);
}

void TAttachedFilesDlg::VisibilityOfSelected(int How)
{
    if (!HasFiles())
        return;
    // The loop stores each flag itself. FFilling makes CheckChanged ignore the setCheckState
    // below, which would otherwise store the same flag again.
    FFilling = true;
    const auto done = qScopeGuard([this] { FFilling = false; });
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        const int index = FileIndex(FileRec(item)->TableName);
        if (!item->isSelected() || index < 0)
            continue;
        // A negative How flips each row by itself, 0 switches off and a positive one switches on.
        // With rows on, off and How -1 the result is off, on.
        const bool use = How < 0 ? !FileUse(index) : How > 0;
        SetFileUse(index, use);
        item->setCheckState(colFile, use ? Qt::Checked : Qt::Unchecked);
    }
}

// Rebuilds the list in three steps: drop the rows marked as unknown, attach the tables not yet
// listed, then read every row anew. Existing files keep their use flag and password.
void TAttachedFilesDlg::A_RefreshExecute()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!HasFiles() || !ida)
        return;
    FFilling = true;
    const auto filled = qScopeGuard([this] {
        FFilling = false;
        UpdateControls();
    });
    // Rows of tables that are gone leave the list.
    for (int i = Tree->topLevelItemCount() - 1; i >= 0; --i)
        if (FileRec(Tree->topLevelItem(i))->Error.Number == idaTblUnknown) {
            // The decision rests on the error the row already holds; no file is opened in this
            // loop. It runs backwards because taking a row shifts the later ones: after row 3
            // goes, the old row 4 stands at 3 and has been dealt with.
            FileDelete(FileRec(Tree->topLevelItem(i))->TableName);
            delete Tree->takeTopLevelItem(i);
        }
    const QString database = Database();
    QStringList tables;
    ida->TableList(ida->GetDefaultSession(), database, tables);
    {
        ProgressInit(pmProgress, int(tables.size()), QStringLiteral("Přenačítám soubory"), AbortQuestion);
        TProgressDoneGuard done;
        for (const QString& table : std::as_const(tables)) {
            // Interrupting ends only the search for new tables. Those attached so far stay, and
            // the rows are still read and sorted below.
            if (ProgressInterrupted())
                break;
            // The guard counts the table on every way out of this pass, also through continue, so
            // the progress can reach tables.size().
            const auto next = qScopeGuard([] { ProgressIncrement(1); });
            // Both tests come before TestOpen, so a table already attached or not acceptable is
            // not opened.
            if (FileExists(table) || !AcceptsTable(table))
                continue;
            TIdaError error;
            TestOpen(table, error);
            if (error.Number == idaTblTestTypeFailed)
                continue;
            // Here the password would be stored as empty and the file would be refused again, so
            // the table is only reported. Any other error except a wrong type still gives a row,
            // which carries the error.
            if (error.Number == idaTblInvalidPassword) {
                ProgressWarning(Html(table) + QStringLiteral(" - neznámé heslo (připojte ručně)"));
                continue;
            }
            // Found tables are attached switched off, while A_InsertExecute attaches the chosen
            // one switched on.
            FileAdd(false, table, QString());
            TFileRec* r = FileRec(AddNode(table, false));
            r->New = true;
            r->Error = error;
        }
    }
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        TFileRec& r = *FileRec(item);
        ReadNode(r, FilePassword(r.TableName), true);
        ShowNode(item);
    }
    // Sorting moves rows, so it waits until the loop by position is over and ShowNode has set the
    // texts.
    Tree->sortItems(colFile, Qt::AscendingOrder);
}

void TAttachedFilesDlg::A_InsertExecute()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!HasFiles() || !ida)
        return;
    QString table, password;
    if (!ChooseFile(table, password))
        return;
    if (FileExists(table)) {
        const QString text = QStringLiteral("Soubor ") + Html(table) + QStringLiteral(" je již připojen!");
        // The text goes in as an argument of %s, so a percent sign in a table name is not taken
        // for a format.
        MessageWarningFmt(QStringLiteral("%s"), {text});
        return;
    }
    FileAdd(true, table, password);
    FillTree();
    UpdateControls();
}

void TAttachedFilesDlg::A_RemoveExecute()
{
    if (!HasFiles())
        return;
    // Taking out the current row can move the focus to a neighbour. With FFilling on, FocusChanged
    // ignores that and does not ask for the neighbour's password halfway through.
    FFilling = true;
    const auto filled = qScopeGuard([this] { FFilling = false; });
    for (int i = Tree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        if (!item->isSelected())
            continue;
        // A copy, because the record holding the name goes away with the row. A refused detach
        // skips this row only and the loop goes on.
        const QString name = FileRec(item)->TableName;
        if (!ConfirmDetach(name))
            continue;
        FileDelete(name);
        delete Tree->takeTopLevelItem(i);
    }
    // Cleared by hand because the guard acts only after UpdateControls, which should see the
    // finished state.
    FFilling = false;
    UpdateControls();
}

void TAttachedFilesDlg::A_ReportExecute()
{
    ReportTree(
        *Tree, FLook.ReportTitle, [this](int Column) { return Tree->headerItem()->text(Column); },
        [this](QTreeWidgetItem* Item, int Column) {
            // A stored password prints as one star whatever its length, so neither its text nor
            // its size reaches the report.
            if (Column == colPassword && !FilePassword(FileRec(Item)->TableName).isEmpty())
                return QStringLiteral("*");
            return Item->text(Column);
        },
        ReportShown);
}

void TAttachedFilesDlg::EditFileSettings(
    const QString& TableName, const std::function<void(const IMapCfgStoragePtr&, const QString&)>& Save,
    const std::function<void(const ICfgRegPtr&, const QString&, const QString&)>& Register,
    const std::function<void(const IMapCfgStoragePtr&, const QString&)>& Load)
{
    const QString& section = FLook.FileSection;
    const std::shared_ptr<TMapCfgStorage> storage = TMapCfgStorage::Create();
    // Save fills the scratch store before the dialog opens, so the pages start from the file's
    // present settings. The dialog edits only that store; unless the user confirms, Load is not
    // called and the file's configuration stays as it was.
    Save(storage, section);
    const ICfgRegPtr reg = TCfgReg::Create(storage);
    Register(reg, section, QStringLiteral("Soubor ") + TableName);
    const bool confirmed = EditSettings ? EditSettings(reg->GetRegFrames(), storage)
                                        : TUniCfgDlg::Execute(QStringLiteral("Nastavení souboru"),
                                                              reg->GetRegFrames(), storage);
    if (confirmed)
        Load(storage, section);
}

QString TAttachedFilesDlg::FocusedName() const
{
    // In Qt the current item need not be selected, for instance after a Ctrl+click that deselects
    // it. Such a row is passed over for the first selected one.
    if (QTreeWidgetItem* item = Tree->currentItem(); item && item->isSelected())
        return FileRec(item)->TableName;
    const QStringList selected = SelectedNames();
    return selected.isEmpty() ? QString() : selected.first();
}

void TAttachedFilesDlg::RenewSystemInfo(const std::function<std::shared_ptr<IGrfFile>(const QString& Name)>& Cache)
{
    const QString name = FocusedName();
    QTreeWidgetItem* item = FindNode(name);
    if (name.isEmpty() || !HasFiles() || !item)
        return;
    const QString database = Database();
    const QString password = FilePassword(name);
    TIdaError error;
    // When the file does not open, the method leaves the row and the cached copy as they were.
    const IGrfFilePtr file = TGrfFile::Open(database, name, password, false, error);
    if (!file) {
        MessageOpenError(QStringLiteral("Grafického souboru"), database, name, error);
        return;
    }
    file->CalcSystemInfo();
    // Closed before ReadNode opens the same file again for the row.
    file->Close();
    ReadNode(*FileRec(item), password, false);
    ShowNode(item);
    // This comes last because the open copy loads what CalcSystemInfo has just produced. Cache may
    // return null, but must itself be callable: an empty std::function throws.
    if (const IGrfFilePtr cache = Cache(name))
        cache->LoadSystemInfo();
    UpdateControls();
}
