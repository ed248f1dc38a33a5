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
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/ValueState.h"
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

const QString TDbUpdateDlg::ClassName = QStringLiteral("TDbUpdateDlg");
const QString TDbUpdateDlg::UndoCaption = QStringLiteral("hromadná aktualizace záznamů interních databází");
const QString TDbUpdateDlg::LoadQuestionId = QStringLiteral("Editace interních databází\\Načtení položek");

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
constexpr int LabelWidth = 110;

std::shared_ptr<IObjLevels> FileLevels(const IGrfFilePtr& File)
{
    return File ? std::dynamic_pointer_cast<IObjLevels>(File->ObjectRead(TGrfIdt::Make(128, 0, 0, 0))) : nullptr;
}

bool Editable(const TGrfAppDatabaseRec& Rec, int Index)
{
    return Index < Rec.WizardDef.size() && Index < Rec.FieldDef.size() && !Rec.WizardDef[Index].ReadOnly &&
           Rec.FieldDef[Index].Mode == fmData;
}

// The longest prefix of Text not wider than Width, with "..." when cut.
QString FittedCaption(const QString& Text, const QFontMetrics& Metrics, int Width)
{
    QString shown = Text;
    while (!shown.isEmpty() && Metrics.horizontalAdvance(shown) > Width)
        shown.chop(1);
    return shown.size() < Text.size() ? shown + QStringLiteral("...") : shown;
}

template <size_t N>
QStringList NameList(const std::array<QString, N>& Names, int First = 0, int Count = int(N))
{
    QStringList out;
    for (int i = First; i < First + Count; ++i)
        out << Names[size_t(i)];
    return out;
}

// Kinds of editor, kept in the editor's "kind" property: the value is read
// back by it.
enum TEditorKind { ekNone, ekBool, ekNumber, ekDate, ekTime, ekDateTime, ekText, ekItemIndex, ekItemName };

const char* KindProperty = "DbUpdateKind";

double DateOf(const QVariant& Value)
{
    return std::floor(Value.toDouble());
}

} // namespace

TDbUpdateDlg::TDbUpdateDlg(QWidget* Owner) : TxForm(Owner ? Owner : QApplication::activeWindow())
{
    setObjectName(ClassName);
    setWindowTitle(QStringLiteral("Nastavení databázových položek"));
    resize(516, 408);
    FormStorage.Section = ClassName;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FlatSplitter2 = new QSplitter(Qt::Horizontal, this);
    FlatSplitter2->setObjectName(QStringLiteral("FlatSplitter2"));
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
        if (width >= 255) {
            const int total = FlatSplitter2->sizes().value(0) + FlatSplitter2->sizes().value(1);
            FlatSplitter2->setSizes({std::max(255, total - width), width});
        }
        const QStringList expanded = Ini.ReadString(Section, QStringLiteral("Tree.Focused"), QString()).split(u',');
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            if (!expanded.isEmpty() && expanded.first() == QString::number(FNodes[size_t(i)].Level))
                Tree->setCurrentItem(Tree->topLevelItem(i));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteBool(Section, QStringLiteral("OnlyNotNillChk.Checked"), OnlyNotNillChk->isChecked());
        Ini.WriteInteger(Section, QStringLiteral("Panel.Width"), Panel->width());
        const int current = Tree->indexOfTopLevelItem(Tree->currentItem());
        Ini.WriteString(Section, QStringLiteral("Tree.Focused"),
                        current >= 0 ? QString::number(FNodes[size_t(current)].Level) : QString());
    };
}

TDbUpdateDlg::~TDbUpdateDlg() = default;

QString TDbUpdateDlg::EditorName(const QString& Prefix, uint16_t Level, int Index)
{
    return Prefix + QLatin1Char('_') + QString::number(Level) + QLatin1Char('_') + QString::number(Index);
}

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
        if (!app->GetPrimaryDatabaseExists(level) || !app->FileAccessAction(table, level, dbaDbEdit, log))
            continue;
        TDbUpdateNodeData node;
        node.Level = level;
        node.LevelName = names ? names->GetLevelShortName(level, QString::number(level), false)
                               : QString::number(level);
        node.Database = app->PrimaryActiveDatabase(level, false, true);
        if (node.Database)
            ++FDbCount;
        node.DatabaseIndex = app->GetPrimaryDatabaseIndex(level);
        FNodes.push_back(node);
        Tree->addTopLevelItem(new QTreeWidgetItem(QStringList{NodeText(int(FNodes.size()) - 1)}));
    }
}

QString TDbUpdateDlg::NodeText(int Index) const
{
    const TDbUpdateNodeData& node = FNodes[size_t(Index)];
    QString text = QString::number(node.Level) + QLatin1Char(' ') + node.LevelName;
    if (node.RecordCount > 0)
        text += QStringLiteral(" (") + QString::number(node.RecordCount) + QLatin1Char(')');
    return text;
}

void TDbUpdateDlg::SelectNode(int Index)
{
    Tree->setCurrentItem(Tree->topLevelItem(Index));
}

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
            LNode = i;
            TDbUpdateNodeData& node = FNodes[size_t(i)];
            if (!node.Database)
                continue;
            const QString caption = QString::number(node.Level) + QLatin1Char(' ') + node.LevelName;
            const auto read = [this](void* Rec) { LoadRecord(Rec); };
            TReadResult result = lrOK;
            if (selected)
                result = node.Database->ReadRecordsSel(pmProgress, caption, selection, QString(), true, read);
            else
                result = node.Database->ReadRecords(pmProgress, caption, QString(), true, rdForward, read);
            Tree->topLevelItem(i)->setText(0, NodeText(i));
            // A level without a database counts no step: the bar has one per database.
            ProgressIncrement(1);
            if (result == lrAbort || ProgressInterrupted())
                break;
        }
    }
    LNode = -1;
    Tree->setUpdatesEnabled(true);
}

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
    const bool first = node.Differs.size() != count;
    if (first) {
        node.Differs = QList<bool>(count, false);
        node.Values = QList<QVariant>(count);
    }
    for (int i = 0; i < count; ++i) {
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
    if (ShowOptionalQuestion(LoadQuestionId, question, false))
        LoadNodes();
    if (!Tree->currentItem() && Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
    else
        TreeChange();
    Tree->setFocus();
    UpdateStartButton();
    FPanelW = Panel->width();
}

void TDbUpdateDlg::TreeChange()
{
    const int index = Tree->indexOfTopLevelItem(Tree->currentItem());
    if (index < 0)
        return;
    TDbUpdateNodeData& node = FNodes[size_t(index)];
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
    for (const TDbUpdateNodeData& node : FNodes)
        if (LevelChanged(node.Level)) {
            changed = true;
            break;
        }
    StartBtn->setEnabled(changed);
}

QWidget* TDbUpdateDlg::Component(const QString& Name) const
{
    return findChild<QWidget*>(Name);
}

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
    const QString name = QStringLiteral("VS") + Sender->objectName().mid(2);
    if (auto* box = dynamic_cast<TValueState*>(Component(name)))
        box->SetChanged(true);
    UpdateStartButton();
}

QScrollArea* TDbUpdateDlg::CreateLevelPage(uint16_t Level, int DatabaseIndex, const IDbFilePtr& Database,
                                           const QList<QVariant>& Values, const QList<bool>& Differs)
{
    if (!Database)
        return nullptr;
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IidaDataSourcePtr source = Database->GetDataSource();
    if (!app || !source)
        return nullptr;
    auto* page = new QScrollArea(Panel);
    page->setObjectName(QStringLiteral("Page_") + QString::number(Level));
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(false);
    page->hide();
    // Made inside the dialog, so that captions are measured in its font.
    auto* box = new QWidget(page);
    Panel->layout()->addWidget(page);

    const TGrfAppDatabaseRec def = app->GetDatabaseRec(DatabaseIndex);
    const bool read = !Values.isEmpty();
    int row = 0;
    for (int i = 0; i < def.WizardDef.size(); ++i) {
        const TWizardField& wizard = def.WizardDef[i];
        if (!Editable(def, i) || i >= source->GetFieldCount())
            continue;
        if (wizard.DataType == wtStreetName || wizard.DataType == wtCrossing2 || wizard.DataType == wtJunction2)
            continue;
        if (wizard.DataType == wtGrfSpecif && app->GrfSpecifMode() == gsmHide)
            continue;
        const TidaField field = source->GetFields(i);
        if (field.Mode == fmCalculated)
            MessageError(QStringLiteral("Položka ") + field.Name + QStringLiteral(" v databázi ") +
                         Database->GetTableName() + QStringLiteral(" je kalkulovaná a není zakázaná"));
        auto* state = new TValueState(box);
        state->setObjectName(EditorName(QStringLiteral("VS"), Level, i));
        state->setGeometry(8, 24 * row + 10, 16, 16);
        state->SetEquivalent(read && i < Differs.size() && !Differs[i]);
        state->SetChanged(false);
        state->OnClick = [this](QObject*) { UpdateStartButton(); };

        auto* label = new QLabel(box);
        const QString caption = field.Caption.isEmpty() ? field.Name : field.Caption;
        label->setText(FittedCaption(caption, label->fontMetrics(), LabelWidth));
        label->setToolTip(caption);
        label->move(28, 24 * row + 10);
        label->adjustSize();

        BuildEditor(page, box, Level, i, wizard, field, read && i < Values.size() ? Values[i] : QVariant(), read,
                    row);
        ++row;
    }
    auto* end = new QLabel(box);
    end->move(0, 24 * row);
    box->resize(std::max(Panel->width(), 150 + Panel->width() - 186 + 8), 24 * row + 24);
    page->setWidget(box);
    return page;
}

void TDbUpdateDlg::BuildEditor(QScrollArea*, QWidget* Box, uint16_t Level, int Index, const TWizardField& Wizard,
                               const TidaField& Field, const QVariant& Value, bool HasValue, int& Row)
{
    const int w = Panel->width() - 186;
    const int top = 24 * Row + 8;
    const QString name = EditorName(QStringLiteral("ED"), Level, Index);
    QWidget* editor = nullptr;
    const auto changed = [this](QObject* Sender) { EditorChanged(Sender); };

    const auto numeric = [&](int Width, int Decimals, const QVariant& Min, const QVariant& Max, TNumberType Type) {
        auto* e = new TcrNumericEdit(Box);
        e->SetNumberType(Type);
        e->SetDecimal(Decimals);
        e->SetMinValue(Min);
        e->SetMaxValue(Max);
        e->setGeometry(150, top, Width, 21);
        if (HasValue)
            e->SetValue(Value);
        else
            e->clear();
        e->setProperty(KindProperty, ekNumber);
        QObject::connect(e, &QLineEdit::textEdited, this, [e, changed] { changed(e); });
        editor = e;
    };
    const auto text = [&](int Width, int MaxLength) {
        auto* e = new TcrEdit(Box);
        e->setGeometry(150, top, Width, 21);
        if (MaxLength > 0)
            e->SetMaxLength(MaxLength);
        if (HasValue)
            e->setText(Value.toString());
        e->setProperty(KindProperty, ekText);
        QObject::connect(e, &QLineEdit::textEdited, this, [e, changed] { changed(e); });
        editor = e;
    };
    const auto dateTime = [&](bool WithTime, bool WithDate) {
        if (WithDate) {
            auto* d = new TcrDateEdit(Box);
            d->setGeometry(150, top, 120, 21);
            if (HasValue)
                d->SetDate(DateOf(Value));
            d->setProperty(KindProperty, WithTime ? ekDateTime : ekDate);
            QObject::connect(d, &QLineEdit::textChanged, this, [d, changed] { changed(d); });
            editor = d;
        }
        if (WithTime) {
            auto* t = new TcrTimeEdit(Box);
            t->setObjectName(WithDate ? EditorName(QStringLiteral("TI"), Level, Index) : name);
            t->setGeometry(150, WithDate ? 24 * (Row + 1) + 8 : top, 100, 21);
            if (HasValue)
                t->SetTime(Value.toDouble() - DateOf(Value));
            t->setProperty(KindProperty, ekTime);
            t->OnChange = [t, changed](QObject*) { changed(t); };
            QObject::connect(t, &QLineEdit::textEdited, this, [t, changed] { changed(t); });
            if (WithDate)
                ++Row;
            else
                editor = t;
        }
    };
    const auto items = [&](int Width, const QStringList& Names, TEditorKind Kind, const QStringList& Values) {
        auto* c = new QComboBox(Box);
        c->setGeometry(150, top, Width, 21);
        for (int k = 0; k < Names.size(); ++k)
            c->addItem(Names[k], Values.value(k));
        c->setCurrentIndex(-1);
        if (HasValue) {
            if (Kind == ekItemIndex)
                c->setCurrentIndex(Value.toInt() & 0xFF);
            else
                c->setCurrentIndex(c->findData(Value.toString()));
        }
        c->setProperty(KindProperty, Kind);
        QObject::connect(c, &QComboBox::activated, this, [c, changed] { changed(c); });
        editor = c;
    };

    switch (Wizard.DataType) {
    case wtUnchanged:
        switch (Field.DataType) {
        case idaBoolean: {
            auto* b = new QCheckBox(Box);
            b->setGeometry(150, top + 2, 20, 17);
            b->setChecked(HasValue && Value.toBool());
            b->setProperty(KindProperty, ekBool);
            QObject::connect(b, &QCheckBox::clicked, this, [b, changed] { changed(b); });
            editor = b;
            break;
        }
        case idaByte: numeric(30, 0, 0, 255, ntInteger); break;
        case idaWord16: numeric(50, 0, 0, 65535, ntInteger); break;
        case idaWord32: numeric(100, 0, qint64(0), qint64(4294967295LL), ntInt64); break;
        case idaInt8: numeric(30, 0, -128, 127, ntInteger); break;
        case idaInt16: numeric(50, 0, -32768, 32767, ntInteger); break;
        case idaInt32: numeric(100, 0, -2147483647 - 1, 2147483647, ntInteger); break;
        case idaInt64:
            numeric(100, 0, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), ntInt64);
            break;
        // Zero and negative values must be settable in bulk: the ranges are
        // symmetric around zero.
        case idaSingle: numeric(100, 3, -double(FLT_MAX), double(FLT_MAX), ntFloat); break;
        case idaDouble:
        case idaExtended: numeric(100, 3, -DBL_MAX, DBL_MAX, ntFloat); break;
        case idaDate: dateTime(false, true); break;
        case idaTime: dateTime(true, false); break;
        case idaDateTime: dateTime(true, true); break;
        case idaUniChar:
        case idaAnsiChar: text(20, 1); break;
        case idaUniString:
        case idaAnsiString: text(Field.DataSize > 9 ? 160 : 16 * Field.DataSize, Field.DataSize); break;
        case idaUniText:
        case idaAnsiText: text(w, 0); break;
        default: break;
        }
        break;
    case wtItems: {
        QStringList names, values, shown;
        for (const QString& pair : Wizard.Params.split(u',', Qt::SkipEmptyParts)) {
            const int eq = pair.indexOf(u'=');
            const QString n = eq < 0 ? pair : pair.left(eq);
            const QString v = eq < 0 ? QString() : pair.mid(eq + 1);
            bool digits = !n.isEmpty();
            for (const QChar ch : n)
                digits = digits && ch.isDigit();
            shown << (digits ? n + QStringLiteral(". ") + v : v);
            values << n;
        }
        items(w, shown, ekItemName, values);
        break;
    }
    case wtTrafficDirection: items(w, NameList(TrafficDirectionNames), ekItemIndex, {}); break;
    case wtStnFunctionalClass: items(w, NameList(FunctionalClassNames), ekItemIndex, {}); break;
    case wtStnCommunicationClass:
    case wtRdnRoadClass:
    case wtRdnJunctionCharacter: {
        const QStringList names = Wizard.DataType == wtStnCommunicationClass ? NameList(RoadClassNames)
                                  : Wizard.DataType == wtRdnRoadClass        ? NameList(RdnRoadClassNames)
                                                                             : NameList(JunctionCharacterNames);
        // The codes are the street network's: without its layer they are not offered.
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        const bool network = layers && layers->GetStn();
        items(w, names, ekItemIndex, {});
        auto* c = qobject_cast<QComboBox*>(editor);
        c->setEnabled(network);
        if (!network)
            c->setCurrentIndex(-1);
        break;
    }
    case wtGrfKind: {
        QStringList shown, values;
        for (int k = 1; k <= 9; ++k) {
            values << QString::number(k);
            shown << QString::number(k) + QStringLiteral(". ") + GrfKindNames[size_t(k)];
        }
        items(100, shown, ekItemName, values);
        if (auto* c = qobject_cast<QComboBox*>(editor); c && HasValue)
            c->setCurrentIndex(c->findData(QString::number(Value.toInt() & 0xFF)));
        break;
    }
    case wtGrfLevel: {
        QStringList shown, values;
        if (const std::shared_ptr<IObjLevels> levels = FileLevels(FGrfFile))
            for (const uint16_t l : levels->AllLevels()) {
                values << QString::number(l);
                shown << QString::number(l) + QStringLiteral(". ") + levels->GetLevelName(l);
            }
        items(160, shown, ekItemName, values);
        if (auto* c = qobject_cast<QComboBox*>(editor); c && HasValue)
            c->setCurrentIndex(c->findData(QString::number(Value.toInt() & 0xFFFF)));
        break;
    }
    case wtGrfNumber: numeric(100, 0, qint64(0), qint64(4294967295LL), ntInt64); break;
    case wtCreationTime:
    case wtUpdateTime: dateTime(true, true); break;
    default:
        // Pickers over other registers and layers are not offered here: the
        // row shows its state only and is never copied.
        break;
    }
    if (editor && editor->objectName().isEmpty())
        editor->setObjectName(name);
}

bool TDbUpdateDlg::RecordFromEditors(void* Rec, uint16_t Level, const IDbFilePtr& Database, int DatabaseIndex)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IidaDataSourcePtr source = Database ? Database->GetDataSource() : nullptr;
    if (!app || !source)
        return false;
    const TGrfAppDatabaseRec def = app->GetDatabaseRec(DatabaseIndex);
    bool result = false;
    for (int i = 0; i < def.WizardDef.size() && i < source->GetFieldCount(); ++i) {
        auto* box = dynamic_cast<TValueState*>(Component(EditorName(QStringLiteral("VS"), Level, i)));
        if (!box || !box->Changed())
            continue;
        QWidget* editor = Component(EditorName(QStringLiteral("ED"), Level, i));
        // A disabled editor offers no value to copy.
        if (!editor || !editor->isEnabled())
            continue;
        const TidaFieldType type = source->GetFields(i).DataType;
        if (OnlyNotNillChk->isChecked()) {
            const QVariant current = source->GetTrueValue(Rec, i);
            bool filled = false;
            if ((type >= idaByte && type <= idaExtended) || type == idaDate || type == idaTime ||
                type == idaDateTime)
                filled = current.toDouble() != 0;
            else if (type == idaUniChar || type == idaAnsiChar)
                filled = !current.toString().isEmpty() && current.toString() != QString(QChar(0));
            else if (type == idaUniString || type == idaAnsiString || type == idaUniText || type == idaAnsiText)
                filled = !current.toString().isEmpty();
            if (filled)
                continue;
        }
        QVariant value;
        switch (TEditorKind(editor->property(KindProperty).toInt())) {
        case ekBool: value = qobject_cast<QCheckBox*>(editor)->isChecked(); break;
        case ekNumber: {
            auto* e = static_cast<TcrNumericEdit*>(static_cast<TcrCustomEdit*>(qobject_cast<QLineEdit*>(editor)));
            value = e->Value();
            if (!value.isValid())
                value = 0;
            break;
        }
        case ekDate: value = static_cast<TcrDateEdit*>(qobject_cast<QLineEdit*>(editor))->Date(); break;
        case ekTime:
            value = static_cast<TcrCustomTimeEdit*>(qobject_cast<QLineEdit*>(editor))->Time();
            break;
        case ekDateTime: {
            double time = 0;
            if (auto* t = dynamic_cast<TcrCustomTimeEdit*>(Component(EditorName(QStringLiteral("TI"), Level, i))))
                time = t->Time();
            value = static_cast<TcrDateEdit*>(qobject_cast<QLineEdit*>(editor))->Date() + time;
            break;
        }
        case ekText: value = qobject_cast<QLineEdit*>(editor)->text(); break;
        case ekItemIndex: value = std::max(0, qobject_cast<QComboBox*>(editor)->currentIndex()); break;
        case ekItemName: value = qobject_cast<QComboBox*>(editor)->currentData().toString(); break;
        case ekNone: continue;
        }
        source->SetValue(Rec, i, value);
        result = true;
    }
    if (result) {
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        for (int i = 0; i < def.WizardDef.size() && i < source->GetFieldCount(); ++i) {
            if (def.WizardDef[i].DataType == wtUpdateUser && admin)
                source->SetValue(Rec, i, qint64(admin->ActiveUser()));
            else if (def.WizardDef[i].DataType == wtUpdateTime && asc)
                source->SetValue(Rec, i, asc->ServerTime());
        }
    }
    return result;
}

void RegisterDbUpdateDlg()
{
    RegisterClassCreator(TDbUpdateDlg::ClassName, [](QVariantMap&) { return TDbUpdateDlg::Execute<>(); });
}
