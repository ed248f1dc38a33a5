/*
 * Lets the user look through the stored templates in the base dialog's grid and delete them.
 * Execute opens the table and hands it to InternalExecute; while the form runs, the grid's
 * callbacks supply the icon and refresh the memo. Icon, memo and deletion take their row from
 * rowOf, which reads the stored values, while StoredProcedure replaces mode and user by texts for
 * display. A deletion goes through the right check, the question and the delete itself, and then
 * rereads the grid, the memo and the buttons.
 */
#include "kernel/browsers/gui/TemplateBrw.h"

#include "kernel/base/Messages.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/forms/templates/TemplateFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The column of the template's name, which shows the access's image.
constexpr int cNameColumn = 3;

// One template of the table as the browser's row holds it.
struct TTemplateRow
{
    TTemplateMode Mode = tmFilter;
    QString Group;
    // 0 marks a common template; another number is the user who owns a private one.
    uint32_t User = 0;
    QString Name;
    QString Data;
};

// Returns false and leaves Row untouched when there is no data source or no record behind Node, so
// callers must test the result before they use Row.
bool rowOf(TidaBrowser* Browser, PVirtualNode Node, TTemplateRow& Row)
{
    void* rec = nullptr;
    const IidaDataSourcePtr source = Browser->DataSource();
    if (!source || !Browser->GetRecordPointer(Node, rec))
        return false;
    // The true values: the value hook turns mode and user into texts.
    const uint mode = source->GetTrueValue(rec, QStringLiteral("Mode")).toUInt();
    // A stored mode outside the known range becomes tmFilter, which keeps Row.Mode usable as an
    // index into TemplateModeCaptions.
    Row.Mode = mode < uint(TemplateModeCount) ? TTemplateMode(mode) : tmFilter;
    Row.Group = source->GetTrueValue(rec, QStringLiteral("GroupName")).toString();
    Row.User = source->GetTrueValue(rec, QStringLiteral("User")).toUInt();
    Row.Name = source->GetTrueValue(rec, QStringLiteral("TemplateName")).toString();
    Row.Data = source->GetTrueValue(rec, QStringLiteral("Data")).toString();
    return true;
}

} // namespace

TTemplateBrw::TTemplateBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("TemplateBrw"));
    setWindowTitle(QStringLiteral("Šablony"));
    DeleteBtn = new QAction(QStringLiteral("Zrušit"), this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setToolTip(QStringLiteral("Zrušit položku číselníku"));
    // With an empty toolbar first is null, and insertAction then simply appends the button;
    // otherwise it goes before the base dialog's actions.
    QAction* first = Toolbar->actions().isEmpty() ? nullptr : Toolbar->actions().constFirst();
    Toolbar->insertAction(first, DeleteBtn);
    auto* popup = new QMenu(this);
    DeleteMnu = popup->addAction(QStringLiteral("Zrušit položku"));
    DeleteMnu->setObjectName(QStringLiteral("DeleteMnu"));
    IdaBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the menu position in viewport coordinates, so it is the viewport that
    // maps it to the screen.
    connect(IdaBrowser, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& At) { popup->popup(IdaBrowser->viewport()->mapToGlobal(At)); });
    connect(DeleteBtn, &QAction::triggered, this, [this] { DeleteBtnClick(); });
    connect(DeleteMnu, &QAction::triggered, this, [this] { DeleteBtnClick(); });

    Template = new QPlainTextEdit(this);
    Template->setObjectName(QStringLiteral("Template"));
    Template->setReadOnly(true);
    Template->setMaximumHeight(120);
    // The memo goes right after the grid. If the base dialog's layout were not a vertical box, the
    // memo would stay outside the layout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout()))
        layout->insertWidget(layout->indexOf(IdaBrowser) + 1, Template);

    // The images of the two accesses, at their places in the shared list.
    QList<QIcon> images;
    // The grid finds an icon by its number in the shared list, so empty icons fill the places in
    // between: if the number for tacCommon were 5, the list would get 6 entries. The number for
    // tacPrivate must not be the larger one, or the assignment below would index past the end.
    for (int i = 0; i <= TemplateAccessImages[tacCommon]; ++i)
        images << QIcon();
    if (const TBtnImageList* list = AplikRes() ? &AplikRes()->ImagesGUI : nullptr; list && list->Loaded())
        for (TTemplateAccess access : {tacPrivate, tacCommon})
            images[TemplateAccessImages[access]] = list->GetIcon(TemplateAccessImages[access]);
    IdaBrowser->SetImages(images);
    // Returning early leaves ImageIndex as the tree passed it in. The cast to TidaBrowser holds
    // because this handler is installed on IdaBrowser alone.
    IdaBrowser->OnGetImageIndex = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind Kind,
                                     int Column, bool&, int& ImageIndex) {
        TTemplateRow row;
        if (Column != cNameColumn || (Kind != ikNormal && Kind != ikSelected) ||
            !rowOf(static_cast<TidaBrowser*>(Sender), Node, row))
            return;
        ImageIndex = TemplateAccessImages[row.User != 0 ? tacPrivate : tacCommon];
    };
    // The handler that is already set is kept and called first; assigning ours without it would
    // cut off whatever the base dialog does on a focus change.
    const auto baseFocus = IdaBrowser->OnFocusChanged;
    IdaBrowser->OnFocusChanged = [this, baseFocus](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column) {
        if (baseFocus)
            baseFocus(Sender, Node, Column);
        IdaBrowserChange();
    };
}

// An Exception thrown while the form is built, the table opened or the rows browsed ends in a
// dialog here and does not reach the caller.
void TTemplateBrw::Execute()
{
    try {
        TTemplateBrw form;
        QString database;
        TIdaError error;
        const IidaTablePtr table = BrowserOpenTemplateTable(database, error);
        if (!table) {
            MessageOpenTableError(database, TTemplateFile::CommonTableName, error);
            return;
        }
        form.InternalExecute(table, TTemplateFile::Wizards(), QStringLiteral("Template"), QString(),
                             QStringLiteral("Šablony"));
        table->Close();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TTemplateBrw"));
    }
}

// Changes only the value to be shown. A mode outside the known range stays visible as its number,
// and the user name is looked up only for a number other than 0.
void TTemplateBrw::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    TBrowserDlg::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (FieldName.compare(QStringLiteral("Mode"), Qt::CaseInsensitive) == 0) {
        const uint mode = Value.toUInt();
        if (mode < uint(TemplateModeCount))
            Value = TemplateModeCaptions[mode];
    } else if (FieldName.compare(QStringLiteral("User"), Qt::CaseInsensitive) == 0) {
        const uint32_t user = Value.toUInt();
        Value = user == 0 ? QStringLiteral("společná") : BrowserUserName(user);
    }
}

void TTemplateBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    DeleteBtn->setEnabled(IdaBrowser->IsSelected());
    DeleteMnu->setEnabled(DeleteBtn->isEnabled());
}

// Called from the focus handler and after a deletion. Without a readable focused row the memo is
// emptied, so it does not keep the text of a row that is gone.
void TTemplateBrw::IdaBrowserChange()
{
    TTemplateRow row;
    Template->setPlainText(rowOf(IdaBrowser, IdaBrowser->FocusedNode(), row) ? row.Data : QString());
}

void TTemplateBrw::DeleteBtnClick()
{
    TTemplateRow row;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source || !rowOf(IdaBrowser, IdaBrowser->FocusedNode(), row))
        return;
    const TTemplateAccess access = row.User != 0 ? tacPrivate : tacCommon;
    const ITemplateMgrPtr mgr = TemplateManager();
    // The right is tested before the question, so a user who may not delete is not asked first. A
    // missing template manager counts as a missing right.
    if (!mgr || !mgr->HasRight(row.Mode, access)) {
        const QString text = QStringLiteral("Nemáte právo odebrat ") + TemplateAccessAccusatives[access] +
                             QStringLiteral(" šablonu ") + row.Name;
        // The finished text travels as an argument of "%s", so a percent sign in a template name
        // is not read as a format.
        MessageWarningFmt(QStringLiteral("%s"), {text});
        return;
    }
    const QString question =
        QStringLiteral("Smazat ") + TemplateModeCaptions[row.Mode].toLower() + QLatin1Char(' ') + row.Name + u'?';
    if (!MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    // The record is copied before anything is deleted: the copy is what Seek looks for below, and
    // what the reread of the grid starts from afterwards.
    TidaRecordBuffer rec(source);
    IdaBrowser->GetSelected(rec.Data());
    bool deleted = false;
    if (row.User == 0) {
        deleted = mgr->Delete(row.Mode, row.Group, tacCommon, row.Name);
    } else {
        // A user's row of this table: the manager keeps the private
        // templates elsewhere, so the row shown is deleted itself.
        const auto table = std::dynamic_pointer_cast<IidaTable>(source);
        // The conditions run left to right, so RecordDelete is reached only after Seek has
        // positioned the table on the copied record. A data source that is not a table gives a
        // null pointer and counts as a failure.
        deleted = table && table->Seek(rec.Data(), true, 0, rdForward) && table->RecordDelete();
    }
    if (!deleted)
    {
        const QString text =
            QStringLiteral("Šablonu ") + row.Name + QStringLiteral(" nelze smazat: ") + source->GetLastErrorText();
        MessageErrorFmt(QStringLiteral("%s"), {text});
    }
    // Done after a failed deletion too, so that grid, memo and buttons again match what the table
    // holds.
    IdaBrowser->RereadFromRecord(rec.Data());
    IdaBrowserChange();
    UpdateControls();
}
