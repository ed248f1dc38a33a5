/*
 * Shows the user groups in a record browser and offers actions to edit, add, remove, configure and
 * list them. Activate opens the groups table and hands its data source to the browser; until then
 * the source is tested for null, since several methods can run without it. The selected record's
 * identifier, with 0 for none, drives both the enabled actions and the work they do. Changes go
 * through the group dialog, after which the browser is reread around the affected record. Column
 * layout, active index and selected record are kept between sessions through the configuration
 * storage.
 */
#include "kernel/users/gui/GroupsAdminFrame.h"

#include "kernel/base/DynArrays.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/gui/GroupDlg.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Last part of the configuration section for this page: a Section of "Admin" gives
// "Admin\TGroupsAdminFrame". LoadConfiguration and SaveConfiguration must build the same path, and
// a changed name would leave stored layouts unread.
const QString cFrameClass = QStringLiteral("TGroupsAdminFrame");

// Describes the browser's fields in order. Activate uses the list twice: to open the browser and
// then to set visibility and width, matching on the field name. A width of 0 means the column
// keeps the width it has. GroupID is never shown, yet it is listed because SelectedGroup reads it
// from the record.
TWizardFields GroupsColumns()
{
    const auto w = [](const char* Name, TWizardVisible Visible, const char* LinkIndex, bool DefaultIndex,
                      int Width) {
        TWizardField f;
        f.Name = QLatin1String(Name);
        f.Visible = Visible;
        f.LinkIndex = QLatin1String(LinkIndex);
        f.DefaultIndex = DefaultIndex;
        f.Width = Width;
        return f;
    };
    return {w("GroupID", wvNever, "GroupId", false, 0),   w("Name", wvShow, "Name", true, 90),
            w("Description", wvShow, "", false, 360),     w("CreationDate", wvHide, "", false, 0),
            w("CreationUser", wvHide, "", false, 0),      w("LastUpdate", wvHide, "", false, 0),
            w("UpdateUser", wvHide, "", false, 0)};
}

// Null when there is no Map or when its administration object is of another type, so callers test
// the result before reaching for a file.
std::shared_ptr<TSysAdminMgr> Admin()
{
    return std::dynamic_pointer_cast<TSysAdminMgr>(Map ? Map->GetSysAdmin() : nullptr);
}

} // namespace

TGroupsAdminFrame::TGroupsAdminFrame(QWidget* Owner) : TAdminFrame(Owner)
{
    setObjectName(QStringLiteral("GroupsAdminFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    brwGroups = new TidaBrowser(this);
    brwGroups->setObjectName(QStringLiteral("brwGroups"));
    layout->addWidget(brwGroups, 1);
    tlbTools = new QToolBar(this);
    tlbTools->setObjectName(QStringLiteral("tlbTools"));
    tlbTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tlbTools);

    // The tag carries the dialog mode that actGroupExecute later casts back to TModifyMode.
    // Actions with their own handler get -1, which is not read.
    const auto action = [this](const char* Name, const QString& Caption, const QString& Hint, int Tag) {
        auto* a = new QAction(Caption, this);
        a->setObjectName(QLatin1String(Name));
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
        a->setData(Tag);
        // Short-cuts reach the frame only while its page is shown.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actEditGroup = action("actEditGroup", QStringLiteral("Upravit ..."), QStringLiteral("Úprava skupiny uživatelů"), dmEDIT);
    actAddGroup = action("actAddGroup", QStringLiteral("Přidat ..."), QStringLiteral("Přidání skupiny uživatelů"), dmNEW);
    actRemoveGroup = action("actRemoveGroup", QStringLiteral("Odebrat"), QStringLiteral("Odebrání skupiny uživatelů"),
                            dmDELETE);
    actConfigureGroup = action("actConfigureGroup", QStringLiteral("Nastavení ..."),
                               QStringLiteral("Konfigurace členů vybrané skupiny"), -1);
    actReportGroups = action("actReportGroups", QStringLiteral("Seznam skupin"), QStringLiteral("Seznam skupin"), -1);
    // These three share one handler and differ only in the stored mode; the other two are
    // connected to handlers of their own.
    for (QAction* a : {actEditGroup, actAddGroup, actRemoveGroup})
        connect(a, &QAction::triggered, this, [this, a] { actGroupExecute(a); });
    connect(actConfigureGroup, &QAction::triggered, this, [this] { actConfigureGroupExecute(); });
    connect(actReportGroups, &QAction::triggered, this, [this] { actReportGroupsExecute(); });

    pmnGroupsAdmin = new QMenu(this);
    pmnGroupsAdmin->setObjectName(QStringLiteral("pmnGroupsAdmin"));
    const QList<QAction*> items{actEditGroup, actAddGroup, actRemoveGroup, actConfigureGroup, actReportGroups};
    // The toolbar and the context menu are filled from the same list, so their order agrees. A
    // separator goes before each action except the first: five actions give four separators.
    for (QAction* a : items) {
        if (a != items.first()) {
            tlbTools->addSeparator();
            pmnGroupsAdmin->addSeparator();
        }
        tlbTools->addAction(a);
        pmnGroupsAdmin->addAction(a);
    }
    brwGroups->setContextMenuPolicy(Qt::CustomContextMenu);
    // The states are refreshed just before the menu opens, because membership may have changed
    // without a move of the focus in the browser.
    connect(brwGroups, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        UpdateActions();
        pmnGroupsAdmin->popup(brwGroups->mapToGlobal(At));
    });
    // Mouse events of a scrolling view arrive at its viewport, so the double click is caught there
    // and not on the browser itself.
    brwGroups->viewport()->installEventFilter(this);
    brwGroups->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateActions(); };
    UpdateActions();
}

TGroupsAdminFrame::~TGroupsAdminFrame() = default;

QString TGroupsAdminFrame::Caption() const { return QStringLiteral("Správa skupin uživatelů"); }

// Counts the records of the data source; without one, as before Activate, the count shown is 0.
QString TGroupsAdminFrame::StatusText() const
{
    const IidaDataSourcePtr source = brwGroups->DataSource();
    return QStringLiteral(" Počet skupin: ") + QString::number(source ? source->GetRecordCount() : 0);
}

// Returns false, leaving the browser without a new source, when the groups table can't be opened.
// The columns are adjusted after the browser's own activation because they exist only from then
// on.
bool TGroupsAdminFrame::Activate()
{
    FGroupsFile = TGroupsFile::Open(false);
    if (!FGroupsFile)
        return false;
    const TWizardFields columns = GroupsColumns();
    brwGroups->Activate(FGroupsFile->GetDataSource(), columns, true);
    // The browser makes a column per field; the column list says which of
    // them show and how wide.
    TVirtualTreeColumns& all = brwGroups->Header().Columns();
    // Field names are compared without regard to case. For example, Description is made visible at
    // 360, while CreationDate is hidden and, with its width of 0, not resized.
    for (int i = 0; i < all.Count(); ++i) {
        auto* column = static_cast<TcrTreeViewColumn*>(all.Items(i));
        for (const TWizardField& w : columns) {
            if (w.Name.compare(column->Name(), Qt::CaseInsensitive) != 0)
                continue;
            TVTColumnOptions options = column->Options();
            if (w.Visible == wvShow)
                options.Include(coVisible);
            else
                options.Exclude(coVisible);
            column->SetOptions(options);
            if (w.Width > 0)
                column->SetWidth(w.Width);
        }
    }
    UpdateActions();
    return true;
}

// Rereads the records first, so that the action states follow the selection as it stands after the
// reread.
void TGroupsAdminFrame::Update()
{
    brwGroups->RereadRecords();
    UpdateActions();
}

// The short-cuts are given to the actions while the page shows and taken away in DoOnHide, so
// plain keys such as Enter or Delete aren't held by a hidden page.
void TGroupsAdminFrame::DoOnShow()
{
    TAdminFrame::DoOnShow();
    InstallShortcuts(true);
}

void TGroupsAdminFrame::DoOnHide()
{
    InstallShortcuts(false);
    TAdminFrame::DoOnHide();
}

// Turning off assigns empty sequences, leaving the actions themselves usable. Edit takes two keys
// because Qt tells the main Enter key (Key_Return) from the keypad one (Key_Enter).
void TGroupsAdminFrame::InstallShortcuts(bool On)
{
    actEditGroup->setShortcuts(On ? QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}
                                  : QList<QKeySequence>{});
    actAddGroup->setShortcut(On ? QKeySequence(Qt::Key_Insert) : QKeySequence());
    actRemoveGroup->setShortcut(On ? QKeySequence(Qt::Key_Delete) : QKeySequence());
    actReportGroups->setShortcut(On ? QKeySequence(Qt::CTRL | Qt::Key_R) : QKeySequence());
}

bool TGroupsAdminFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // The states are refreshed first, so a double click with no group selected does nothing. The
    // event is consumed in both cases and doesn't reach the browser.
    if (Watched == brwGroups->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
        UpdateActions();
        if (actEditGroup->isEnabled())
            actEditGroup->trigger();
        return true;
    }
    return TAdminFrame::eventFilter(Watched, Event);
}

// Copies the selected record into a buffer and reads its GroupID. The result is 0 without a
// source, without a selection or when the record can't be fetched; callers treat 0 as no group.
uint32_t TGroupsAdminFrame::SelectedGroup() const
{
    const IidaDataSourcePtr source = brwGroups->DataSource();
    if (!source || !brwGroups->IsSelected())
        return 0;
    TidaRecordBuffer rec(source);
    if (!brwGroups->GetSelected(rec.Data()))
        return 0;
    return rec.Get(QStringLiteral("GroupID")).toUInt();
}

void TGroupsAdminFrame::UpdateActions()
{
    const uint32_t group = SelectedGroup();
    actEditGroup->setEnabled(group != 0);
    actRemoveGroup->setEnabled(group != 0);
    actReportGroups->setEnabled(group != 0);
    const auto admin = Admin();
    const IMembershipFilePtr membership = admin ? admin->MembershipFile() : nullptr;
    // Configuring acts on the members, so a selected group isn't enough: it must have at least
    // one, and the membership file must be available.
    actConfigureGroup->setEnabled(group != 0 && membership && membership->HasMembers(group));
    actAddGroup->setEnabled(true);
}

// Builds a search record with only the identifier and the name, the two fields GroupsColumns links
// to an index, and lets the browser reread from it.
void TGroupsAdminFrame::Reposition(uint32_t GroupID, const QString& Name)
{
    const IidaDataSourcePtr source = brwGroups->DataSource();
    if (!source)
        return;
    TidaRecordBuffer rec(source);
    rec.Set(QStringLiteral("GroupID"), GroupID);
    rec.Set(QStringLiteral("Name"), Name);
    brwGroups->RereadFromRecord(rec.Data());
}

void TGroupsAdminFrame::actGroupExecute(QAction* Action)
{
    const auto mode = TModifyMode(Action->data().toInt());
    TGroupRec selected;
    const uint32_t before = SelectedGroup();
    if (before == 0 && mode != dmNEW)
        return;
    // Read before the dialog runs, since after a removal there is no record left to supply the
    // values for Reposition.
    if (before != 0 && FGroupsFile)
        FGroupsFile->RecordRead(before, selected);
    // Passed in as the group to work on and, for dmNEW, overwritten with the new group's
    // identifier. A cancelled dialog returns false and leaves the page unmarked as changed.
    uint32_t id = before;
    if (!TfrmGroup::Execute(mode, id))
        return;
    SetChanged(true);
    // The dialog returns just the identifier of a new group, so the record is read back for its
    // name. If that fails the browser isn't repositioned, but the change stays marked.
    if (mode == dmNEW) {
        const auto admin = Admin();
        TGroupRec created;
        if (admin && admin->GroupsFile() && admin->GroupsFile()->RecordRead(id, created))
            Reposition(created.GroupID, created.Name);
    } else {
        // A removed record is gone: the browser stands at its neighbour.
        Reposition(selected.GroupID, selected.Name);
    }
    UpdateActions();
}

// Checks the selection and membership again instead of relying on the action's state, then opens
// the configuration editor for all the members read.
void TGroupsAdminFrame::actConfigureGroupExecute()
{
    const uint32_t group = SelectedGroup();
    const auto admin = Admin();
    const IMembershipFilePtr membership = admin ? admin->MembershipFile() : nullptr;
    TCardinalDynArray members;
    if (group == 0 || !membership || !membership->ReadUsers(group, members))
        return;
    if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
        cfg->EditCfg(members, QString());
}

void TGroupsAdminFrame::actReportGroupsExecute()
{
    const QString title = QStringLiteral("Seznam skupin uživatelů");
    THtmlReport report(title);
    report.Add(QStringLiteral("<h1>") + title + QStringLiteral("</h1>"));
    // The grid comes from the browser itself; without one the report still opens, with the heading
    // alone.
    if (std::unique_ptr<IHtmlReportGrid> grid = brwGroups->ReportGrid())
        report.AddBrowserTable(*grid, true);
    report.Show();
}

// The header layout is restored even without a data source; the index and the record need one, so
// they take effect only after Activate.
void TGroupsAdminFrame::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = Section + u'\\' + cFrameClass;
    if (TCustomIniFile* ini = Cfg->GetIniFileObject())
        brwGroups->LoadHeaderLayout(ini, section);
    const IidaDataSourcePtr source = brwGroups->DataSource();
    if (!source)
        return;
    // The index comes before the record, so the reread below runs in the restored order. A stored
    // name the table doesn't have is ignored and the current index stays.
    const QString index = Cfg->ReadString(section, QStringLiteral("ActiveIndex"), source->GetPrimaryIndexName());
    if (source->IndexIndex(index) >= 0)
        brwGroups->ChangeIndex(index);
    // An empty value means no record was selected.
    const IXmlDocumentPtr xml = Cfg->ReadString(section, QStringLiteral("RecordXml"), QString()).isEmpty()
                                    ? nullptr
                                    : Cfg->ReadXml(section, QStringLiteral("RecordXml"), QString());
    if (xml) {
        TidaRecordBuffer rec(source);
        source->RecordFromXML(rec.Data(), xml);
        brwGroups->RereadFromRecord(rec.Data());
    }
    UpdateActions();
}

void TGroupsAdminFrame::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = Section + u'\\' + cFrameClass;
    if (TCustomIniFile* ini = Cfg->GetIniFileObject())
        brwGroups->SaveHeaderLayout(ini, section);
    const IidaDataSourcePtr source = brwGroups->DataSource();
    if (!source)
        return;
    Cfg->WriteString(section, QStringLiteral("ActiveIndex"), source->GetActiveIndex());
    // With no selection an empty string overwrites the earlier value; otherwise the next load
    // would return to a record that was no longer selected.
    TidaRecordBuffer rec(source);
    if (brwGroups->IsSelected() && brwGroups->GetSelected(rec.Data()))
        Cfg->WriteXml(section, QStringLiteral("RecordXml"), source->RecordToXML(rec.Data(), false, false));
    else
        Cfg->WriteString(section, QStringLiteral("RecordXml"), QString());
}
