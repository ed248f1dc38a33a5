// The bulk update dialog: its levels, the common values of their records,
// the pages of field editors built when a level is first selected, and the
// layout kept between openings.
#include "kernel/tools/DbUpdateDlg.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/CrCodeSet.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/ValueState.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/ida/IdaDataSource.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>
#include <limits>

// This one text is the object name, the section of the stored layout and the key of the class
// creator; changing it loses saved layouts and breaks callers that use the key.
const QString TDbUpdateDlg::ClassName = QStringLiteral("TDbUpdateDlg");
const QString TDbUpdateDlg::UndoCaption = QStringLiteral("hromadná aktualizace záznamů interních databází");
const QString TDbUpdateDlg::LoadQuestionId = QStringLiteral("Editace interních databází\\Načtení položek");

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

} // namespace

// The level names are held by one object of the file, read under a fixed identifier. The result is
// null without a file or when that object is of another type, and callers then show the level's
// number.
std::shared_ptr<IObjLevels> TDbUpdateDlg::FileLevels(const IGrfFilePtr& File)
{
    return File ? std::dynamic_pointer_cast<IObjLevels>(File->ObjectRead(TGrfIdt::Make(128, 0, 0, 0))) : nullptr;
}

// The index is checked against both definition lists before either is read, so an index past a
// shorter list answers false.
bool TDbUpdateDlg::Editable(const TGrfAppDatabaseRec& Rec, int Index)
{
    return Index < Rec.WizardDef.size() && Index < Rec.FieldDef.size() && !Rec.WizardDef[Index].ReadOnly &&
           Rec.FieldDef[Index].Mode == fmData;
}

TDbUpdateDlg::TDbUpdateDlg(QWidget* Owner) : TxForm(Owner ? Owner : DialogOwner())
{
    setObjectName(ClassName);
    setWindowTitle(QStringLiteral("Nastavení databázových položek"));
    resize(516, 408);
    FormStorage.Section = ClassName;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FlatSplitter2 = new QSplitter(Qt::Horizontal, this);
    FlatSplitter2->setObjectName(QStringLiteral("FlatSplitter2"));
    // Neither side can be dragged shut, so the minimum width of 255 set on both sides holds.
    FlatSplitter2->setChildrenCollapsible(false);
    Tree = new QTreeWidget(FlatSplitter2);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setColumnCount(1);
    Tree->setHeaderLabels({QStringLiteral("Vrstvy")});
    Tree->setColumnWidth(0, 251);
    Tree->setRootIsDecorated(false);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setMinimumWidth(255);
    Panel = new QWidget(FlatSplitter2);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setMinimumWidth(255);
    new QVBoxLayout(Panel);
    Panel->layout()->setContentsMargins(0, 0, 0, 0);
    FlatSplitter2->addWidget(Tree);
    FlatSplitter2->addWidget(Panel);
    // The two widths add up to 516, the dialog's initial width.
    FlatSplitter2->setSizes({255, 261});
    // The panel takes what the dialog gains.
    FlatSplitter2->setStretchFactor(0, 0);
    FlatSplitter2->setStretchFactor(1, 1);
    outer->addWidget(FlatSplitter2, 1);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttons = new QHBoxLayout(pnlButtons);
    OnlyNotNillChk = new QCheckBox(QStringLiteral("Jen nevyplněné položky"), pnlButtons);
    OnlyNotNillChk->setObjectName(QStringLiteral("OnlyNotNillChk"));
    OnlyNotNillChk->setToolTip(QStringLiteral("Aktualizovat pouze nevyplněné položky"));
    StartBtn = new QPushButton(QStringLiteral("Provést"), pnlButtons);
    StartBtn->setObjectName(QStringLiteral("StartBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), pnlButtons);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OnlyNotNillChk);
    buttons->addStretch(1);
    buttons->addWidget(StartBtn);
    buttons->addWidget(CancelBtn);
    outer->addWidget(pnlButtons);

    // StartBtnClick runs to its end before the dialog closes, because it reads the editors.
    connect(StartBtn, &QPushButton::clicked, this, [this] {
        StartBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { TreeChange(); });
    connect(FlatSplitter2, &QSplitter::splitterMoved, this, [this] { FormResize(); });

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        OnlyNotNillChk->setChecked(Ini.ReadBool(Section, QStringLiteral("OnlyNotNillChk.Checked"), false));
        const int width = Ini.ReadInteger(Section, QStringLiteral("Panel.Width"), 0);
        // The default 0 stands for no stored width, and anything under the panel's minimum is
        // ignored. With 800 in total, a stored 300 gives 500 and 300; a stored 600 gives 255 and
        // 600, which the splitter scales to the space it has.
        if (width >= 255) {
            const int total = FlatSplitter2->sizes().value(0) + FlatSplitter2->sizes().value(1);
            FlatSplitter2->setSizes({std::max(255, total - width), width});
        }
        // The first number of the list is taken as the level to focus. An empty entry splits into
        // one empty text, which matches no level. The levels must be loaded by now, since tree
        // items and FNodes share their indexes.
        const QStringList expanded = Ini.ReadString(Section, QStringLiteral("Tree.Focused"), QString()).split(u',');
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            if (!expanded.isEmpty() && expanded.first() == QString::number(FNodes[size_t(i)].Level))
                Tree->setCurrentItem(Tree->topLevelItem(i));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteBool(Section, QStringLiteral("OnlyNotNillChk.Checked"), OnlyNotNillChk->isChecked());
        Ini.WriteInteger(Section, QStringLiteral("Panel.Width"), Panel->width());
        // The level's number is stored, not its position, because the next opening may list other
        // levels.
        const int current = Tree->indexOfTopLevelItem(Tree->currentItem());
        Ini.WriteString(Section, QStringLiteral("Tree.Focused"),
                        current >= 0 ? QString::number(FNodes[size_t(current)].Level) : QString());
    };
}

TDbUpdateDlg::~TDbUpdateDlg() = default;

// Builds the name that ties a control to its field, such as VS_12_3 for level 12 and field 3.
// EditorChanged swaps the first two characters, so a prefix must be two characters long.
QString TDbUpdateDlg::EditorName(const QString& Prefix, uint16_t Level, int Index)
{
    return Prefix + QLatin1Char('_') + QString::number(Level) + QLatin1Char('_') + QString::number(Index);
}

// Must succeed before the dialog is run: it takes the active file and fills the tree. A missing
// file fails silently, an empty level list with a warning.
bool TDbUpdateDlg::Prepare()
{
    const ILayerGRFPtr layer = GrfLayer();
    FGrfFile = layer ? layer->ActiveFile(true) : nullptr;
    if (!FGrfFile)
        return false;
    LoadLevels();
    if (Tree->topLevelItemCount() == 0) {
        MessageWarningFmt(QStringLiteral("Nemáte přístup k žádné vrstvě v interní databázi!"), {});
        return false;
    }
    return true;
}

bool TDbUpdateDlg::DoExecute()
{
    // A dialog that found nothing to show is not shown.
    if (!FGrfFile || Tree->topLevelItemCount() == 0)
        return false;
    return TxForm::DoExecute();
}

// Rebuilds tree and FNodes together, item i always belonging to node i. Counts, values and pages
// of earlier nodes are forgotten, so this belongs before the values are read.
void TDbUpdateDlg::LoadLevels()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    Tree->clear();
    FNodes.clear();
    FDbCount = 0;
    if (!app || !FGrfFile)
        return;
    QList<uint16_t> levels;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A non-empty selection decides the levels; otherwise the file's own list does.
        const ISelectFilePtr selection = layer->SelectFile();
        if (selection && selection->Count() > 0)
            levels = selection->GetIncludedLevels();
        else if (const IGrfSystemInfoPtr info = FGrfFile->GetSystemInfo())
            levels = info->GetIncludedLevels();
        QApplication::restoreOverrideCursor();
    }
    const std::shared_ptr<IObjLevels> names = FileLevels(FGrfFile);
    const QString table = FGrfFile->GetTableName();
    for (const uint16_t level : levels) {
        QString log;
        // A level is listed when it has a primary database and the user may edit it in this file.
        if (!app->GetPrimaryDatabaseExists(level) || !app->FileAccessAction(table, level, dbaDbEdit, log))
            continue;
        TDbUpdateNodeData node;
        node.Level = level;
        node.LevelName = names ? names->GetLevelShortName(level, QString::number(level), false)
                               : QString::number(level);
        // The database may come back null. The level is then still listed, but it is left out of
        // FDbCount and LoadNodes passes over it.
        node.Database = app->PrimaryActiveDatabase(level, false, true);
        if (node.Database)
            ++FDbCount;
        node.DatabaseIndex = app->GetPrimaryDatabaseIndex(level);
        FNodes.push_back(node);
        // The node goes in before its item because NodeText reads it from FNodes.
        Tree->addTopLevelItem(new QTreeWidgetItem(QStringList{NodeText(int(FNodes.size()) - 1)}));
    }
}

QString TDbUpdateDlg::NodeText(int Index) const
{
    const TDbUpdateNodeData& node = FNodes[size_t(Index)];
    QString text = QString::number(node.Level) + QLatin1Char(' ') + node.LevelName;
    // The count appears once records were read: "12 Name" becomes "12 Name (340)".
    if (node.RecordCount > 0)
        text += QStringLiteral(" (") + QString::number(node.RecordCount) + QLatin1Char(')');
    return text;
}

// Changing the current item raises the tree's signal, and TreeChange then shows the level's page.
void TDbUpdateDlg::SelectNode(int Index)
{
    Tree->setCurrentItem(Tree->topLevelItem(Index));
}

// Reads the records of each level to find the values they have in common. It must run before the
// pages are built, which start from these values, and once per LoadLevels, since RecordCount is
// added to and not reset here.
void TDbUpdateDlg::LoadNodes()
{
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr;
    const bool selected = selection && selection->Count() > 0;
    Tree->setUpdatesEnabled(false);
    ProgressInit(pmProgress, FDbCount, QStringLiteral("Načítání položek"), AbortQuestion);
    {
        const TProgressDoneGuard done;
        for (int i = 0; i < int(FNodes.size()); ++i) {
            // The reading callback gets just the record; LNode tells LoadRecord which node it
            // belongs to.
            LNode = i;
            TDbUpdateNodeData& node = FNodes[size_t(i)];
            if (!node.Database)
                continue;
            const QString caption = QString::number(node.Level) + QLatin1Char(' ') + node.LevelName;
            const auto read = [this](void* Rec) { LoadRecord(Rec); };
            TReadResult result = lrOK;
            // With a selection just the records of the selected objects are read, otherwise those
            // of the whole database.
            if (selected)
                result = node.Database->ReadRecordsSel(pmProgress, caption, selection, QString(), true, read);
            else
                result = node.Database->ReadRecords(pmProgress, caption, QString(), true, rdForward, read);
            Tree->topLevelItem(i)->setText(0, NodeText(i));
            // A level without a database counts no step: the bar has one per database.
            ProgressIncrement(1);
            // An interrupted run keeps what was read so far; the levels after it stay without
            // values.
            if (result == lrAbort || ProgressInterrupted())
                break;
        }
    }
    // From here on LoadRecord ignores calls, since no node is being read.
    LNode = -1;
    Tree->setUpdatesEnabled(true);
}

// Merges one record into the level's common values. For a field holding 5, 5, 7 the first record
// stores 5, the second changes nothing and the third sets Differs; later records skip the field.
// Values still holds 5 then, so Differs must be asked first.
void TDbUpdateDlg::LoadRecord(void* Rec)
{
    if (LNode < 0)
        return;
    TDbUpdateNodeData& node = FNodes[size_t(LNode)];
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IidaDataSourcePtr source = node.Database ? node.Database->GetDataSource() : nullptr;
    if (!app || !source)
        return;
    ++node.RecordCount;
    const TGrfAppDatabaseRec def = app->GetDatabaseRec(node.DatabaseIndex);
    const int count = source->GetFieldCount();
    // The flag list gets its full size with the first record, so a size other than the field count
    // marks that record.
    const bool first = node.Differs.size() != count;
    if (first) {
        node.Differs = QList<bool>(count, false);
        node.Values = QList<QVariant>(count);
    }
    for (int i = 0; i < count; ++i) {
        // Fields the user cannot edit are passed over and keep an invalid value with Differs
        // unset.
        if (node.Differs[i] || !Editable(def, i) || source->GetFields(i).Mode != fmData)
            continue;
        const QVariant value = source->GetTrueValue(Rec, i);
        if (first)
            node.Values[i] = value;
        else if (value != node.Values[i])
            node.Differs[i] = true;
    }
}

void TDbUpdateDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // Qt sends a show event each time the window appears, so the flag keeps the question and the
    // reading to the first one.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TDbUpdateDlg::FormShow()
{
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr;
    const bool selected = selection && selection->Count() > 0;
    const QString base = QStringLiteral("Nastavení databázových položek");
    setWindowTitle(base + QStringLiteral(" - ") +
                   (selected ? QStringLiteral("výběr") : (FGrfFile ? FGrfFile->GetTableName() : QString())));
    const QString question =
        selected ? QStringLiteral("Chcete načíst databázové položky vybraných objektů (") +
                       QString::number(selection->Count()) + QStringLiteral(")?")
                 : QStringLiteral("Chcete načíst databázové položky existujících objektů (") +
                       QString::number(FGrfFile ? FGrfFile->GetDroCount() : 0) + QStringLiteral(")?");
    // If the user declines, the pages are built without common values and no counts are shown.
    if (ShowOptionalQuestion(LoadQuestionId, question, false))
        LoadNodes();
    // Set after the reading, which lets TreeChange build pages; set sooner, a page could be built
    // from unread values.
    FReady = true;
    // Setting a current item raises the signal that calls TreeChange. When a level was already
    // restored as current no signal would come, so TreeChange is called directly.
    if (!Tree->currentItem() && Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
    else
        TreeChange();
    Tree->setFocus();
    UpdateStartButton();
    // A positive width switches FormResize on. It is taken last, so size changes during the
    // opening do not widen the editors.
    FPanelW = Panel->width();
}

void TDbUpdateDlg::TreeChange()
{
    const int index = Tree->indexOfTopLevelItem(Tree->currentItem());
    // The level focused at the last opening comes back before the values
    // are read: its page waits for them.
    if (index < 0 || !FReady)
        return;
    TDbUpdateNodeData& node = FNodes[size_t(index)];
    // A page is built when its level is first selected and kept afterwards, so edits survive
    // moving between levels.
    if (!node.Page)
        node.Page = CreateLevelPage(node.Level, node.DatabaseIndex, node.Database, node.Values, node.Differs);
    for (const TDbUpdateNodeData& other : FNodes)
        if (other.Page)
            other.Page->setVisible(&other == &node);
}

void TDbUpdateDlg::resizeEvent(QResizeEvent* e)
{
    TxForm::resizeEvent(e);
    FormResize();
}

// Widens the editors by what the panel gained since the last call. A panel going from 261 to 301
// turns an editor 150 wide into 190. The pages that are hidden are included, so they fit when
// shown again.
void TDbUpdateDlg::FormResize()
{
    if (FPanelW <= 0 || Panel->width() == FPanelW)
        return;
    const int delta = Panel->width() - FPanelW;
    FPanelW = Panel->width();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!w->objectName().startsWith(QStringLiteral("ED")))
            continue;
        // Numbers, dates and times keep their width.
        if (dynamic_cast<TcrCodeSet*>(w)) {
            w->resize(w->width() + delta, w->height());
            continue;
        }
        // This test must come before the next one, or a numeric, date or time editor that also
        // counts as one of the general editor types would be stretched.
        if (dynamic_cast<TcrNumericEdit*>(w) || dynamic_cast<TcrDateEdit*>(w) ||
            dynamic_cast<TcrCustomTimeEdit*>(w) || qobject_cast<QCheckBox*>(w))
            continue;
        if (qobject_cast<QComboBox*>(w) || dynamic_cast<TcrComboEdit*>(w) || dynamic_cast<TcrEdit*>(w))
            w->resize(w->width() + delta, w->height());
    }
}

void TDbUpdateDlg::UpdateStartButton()
{
    bool changed = false;
    // One changed level is enough. A level whose page was never built has no state boxes and
    // counts as unchanged.
    for (const TDbUpdateNodeData& node : FNodes)
        if (LevelChanged(node.Level)) {
            changed = true;
            break;
        }
    StartBtn->setEnabled(changed);
}

QWidget* TDbUpdateDlg::Component(const QString& Name) const
{
    // A run reads the same editors for every record: it finds them in the
    // index it made at its start instead of searching the dialog each time.
    if (!FRunComponents.isEmpty())
        return FRunComponents.value(Name);
    return findChild<QWidget*>(Name);
}

// A level is changed when the state box of at least one field says so. Fields without a box are
// passed over, because the cast of a null control gives null.
bool TDbUpdateDlg::LevelChanged(uint16_t Level)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!app)
        return false;
    const TGrfAppDatabaseRec def = app->GetDatabaseRec(app->GetPrimaryDatabaseIndex(Level));
    for (int i = 0; i < def.WizardDef.size(); ++i)
        if (auto* box = dynamic_cast<TValueState*>(Component(EditorName(QStringLiteral("VS"), Level, i))))
            if (box->Changed())
                return true;
    return false;
}

void TDbUpdateDlg::EditorChanged(QObject* Sender)
{
    if (!Sender)
        return;
    // The editor ED_12_3 leads to the state box VS_12_3: the first two characters are replaced and
    // the rest is kept.
    const QString name = QStringLiteral("VS") + Sender->objectName().mid(2);
    if (auto* box = dynamic_cast<TValueState*>(Component(name)))
        box->SetChanged(true);
    // Comes after the box is marked, since the button's state is worked out from the boxes.
    UpdateStartButton();
}

void RegisterDbUpdateDlg()
{
    // The creator takes no notice of the parameters it is given; the dialog finds its file and
    // levels itself.
    RegisterClassCreator(TDbUpdateDlg::ClassName, [](QVariantMap&) { return TDbUpdateDlg::Execute<>(); });
}
