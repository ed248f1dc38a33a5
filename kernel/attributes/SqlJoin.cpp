/*
 * Lets the user tie the fields of one table to fields of other tables or to constants, and turns
 * the ties into an SQL condition. FormShow reads the field lists into FLinkFields and one tree row
 * per field. Leaving a row's editor stores either an index into FLinkFields or a constant in the
 * row, not both. On OK, done ends an open edit and builds the condition, which Execute hands to
 * the caller. SqlJoinConstantCondition serves twice: it checks a constant when the editor is left
 * and writes it out when the condition is built.
 */
#include "kernel/attributes/SqlJoin.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/ida/IdaIntf.h"
#include "platform/engine/SqlLiterals.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int cDistinctTimeout = 60000;
// More distinct values than this are no list to choose from.
constexpr int cMaxDistinctValues = 20;

// Gives null when there is no map or no database manager, so callers test the result; they also
// close the table they get.
IidaTablePtr OpenTable(const QString& Database, const QString& Table, const QString& Password)
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->TableOpen(ida->GetDefaultSession(), Database, Table, Password) : nullptr;
}

bool ReadWhole(const QString& Text, qint64& Value)
{
    bool ok = false;
    Value = Text.trimmed().toLongLong(&ok);
    return ok;
}

// The C locale is tried first and the Czech one after it, so both 1.5 and 1,5 are read as one and
// a half.
bool ReadFloat(const QString& Text, double& Value)
{
    bool ok = false;
    const QString t = Text.trimmed();
    Value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        Value = QLocale(QLocale::Czech).toDouble(t, &ok);
    // A text such as "inf" or "nan" can parse successfully, yet it would give no usable number
    // literal.
    return ok && std::isfinite(Value);
}

bool ReadDateTime(const QString& Text, const QStringList& Formats, QDateTime& Value)
{
    for (const QString& f : Formats) {
        Value = QDateTime::fromString(Text.trimmed(), f);
        if (Value.isValid())
            return true;
    }
    return false;
}

const QStringList cDateFormats = {QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")};
const QStringList cTimeFormats = {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")};
// The formats are tried in this order and the first full match wins. The last two take a date
// without a time, which is read as midnight of that day.
const QStringList cDateTimeFormats = {QStringLiteral("d.M.yyyy H:mm:ss"), QStringLiteral("d.M.yyyy H:mm"),
                                      QStringLiteral("yyyy-MM-dd H:mm:ss"), QStringLiteral("yyyy-MM-ddTH:mm:ss"),
                                      QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")};

} // namespace

// Builds the comparison of one field with a typed constant, or returns false with Condition empty
// when the text does not fit the field's type. For a whole-number field Number with prefix a, the
// text " 12 " gives (a.Number = 12), with the field name quoted by SqlQuotedIdent, while "12x" is
// refused.
bool SqlJoinConstantCondition(TidaFieldType Type, const QString& Prefix, const QString& Field, const QString& Text,
                              QString& Condition)
{
    Condition.clear();
    const QString column = Prefix + QLatin1Char('.') + SqlQuotedIdent(Field);
    // Returns true so that it can follow a reader after &&: the condition is written only when the
    // text was read.
    const auto equal = [&](const QString& Literal) {
        Condition = QStringLiteral("(%1 = %2)").arg(column, Literal);
        return true;
    };
    switch (Type) {
    case idaAutoInc:
    case idaByte:
    case idaWord16:
    case idaWord32:
    case idaInt8:
    case idaInt16:
    case idaInt32:
    case idaInt64: {
        qint64 v = 0;
        return ReadWhole(Text, v) && equal(QString::number(v));
    }
    case idaBoolean: {
        const QString t = Text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("ano"))
            return equal(QStringLiteral("TRUE"));
        if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("ne"))
            return equal(QStringLiteral("FALSE"));
        return false;
    }
    case idaSingle:
    case idaDouble:
    case idaExtended: {
        double v = 0;
        // 17 significant digits bring any double back unchanged when read again; 0.1 is written as
        // 0.10000000000000001.
        return ReadFloat(Text, v) && equal(QString::number(v, 'g', 17));
    }
    case idaDate: {
        QDateTime d;
        return ReadDateTime(Text, cDateFormats, d) && equal(DateToSqlStr(QDateToDateTime(d.date())));
    }
    case idaTime: {
        QDateTime d;
        // Only the time part is used; the date that QDateTime fills in for a bare time is dropped.
        return ReadDateTime(Text, cTimeFormats, d) && equal(TimeToSqlStr(QTimeToDateTime(d.time())));
    }
    case idaDateTime: {
        QDateTime d;
        return ReadDateTime(Text, cDateTimeFormats, d) && equal(DateTimeToSqlStr(QDateTimeToDateTime(d)));
    }
    case idaUniChar:
    case idaAnsiChar: return equal(SqlQuotedStr(Text));
    case idaUniString:
    case idaAnsiString:
        // Strings are compared without regard to case, unlike the character types above, which use
        // plain equality. The text is not trimmed in either case.
        Condition = QStringLiteral("(%1 like %2 ignore case)").arg(column, SqlQuotedStr(Text));
        return true;
    // A field of any other type takes no constant, but it can still be linked, as links do not
    // pass through here.
    default: return false;
    }
}

TfrmSqlJoin::TfrmSqlJoin(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmSqlJoin"));
    setWindowTitle(QStringLiteral("Propojení tabulek"));
    FormStorage.Section = QStringLiteral("frmSqlJoin");
    auto* layout = new QVBoxLayout(this);
    trvSqlJoin = new TcrTreeView(this);
    trvSqlJoin->SetName(QStringLiteral("trvSqlJoin"));
    for (const QString& caption : {QStringLiteral("Položka"), QStringLiteral("Linkovací položka / Hodnota")}) {
        TVirtualTreeColumn* column = trvSqlJoin->Header().Columns().Add();
        column->SetText(caption);
        column->SetWidth(200);
    }
    trvSqlJoin->Header().SetOptions(trvSqlJoin->Header().Options() + hoVisible);
    TStringTreeOptions& options = trvSqlJoin->TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + toEditable);
    options.SetSelectionOptions(options.SelectionOptions() + toFullRowSelect + toExtendedFocus);
    layout->addWidget(trvSqlJoin, 1);
    ButtonPnl = new QFrame(this);
    auto* buttons = new QHBoxLayout(ButtonPnl);
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), ButtonPnl);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), ButtonPnl);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(ButtonPnl);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    trvSqlJoin->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                   QString& Text) { Text = CellText(Node, Column); };
    trvSqlJoin->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& Name) {
        if (const auto* d = trvSqlJoin->GetNodeData<TSqlJoinRowData>(Node))
            Name = d->FieldName;
    };
    trvSqlJoin->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                                     TVSTTextType) {
        const auto* d = trvSqlJoin->GetNodeData<TSqlJoinRowData>(Node);
        // Greys the placeholder that CellText shows for a row with neither link nor constant; the
        // row being edited is left out because its cell is blank.
        if (d && Column == 1 && d->LinkIndex < 0 && d->Value.isNull() && Node != FEditing)
            Canvas.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    };
    // The value column is edited wherever the focus goes.
    trvSqlJoin->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        // Deferred to the event loop, so the tree finishes its focus change before an editor is
        // opened or closed. EditFocused reads the focus when the timer fires, so after several
        // quick moves the last row counts. With this as context, a destroyed dialog gets no call.
        QTimer::singleShot(0, this, [this] { EditFocused(); });
    };
    trvSqlJoin->OnCreateEditor = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column,
                                        IVTEditLinkPtr& Link) {
        if (Column != 1)
            return;
        auto link = TcrVTEditorLink::Create(trvSqlJoin, etComboBox);
        link->SetPromptChangeValue(false);
        link->SetOnPrepareEditor([this](IcrVTEditorLink& L, TCustomVirtualStringTree*, PVirtualNode N, int) {
            // Marks the row under edit for CellText, OnPaintText and EditFocused; EditorLeft
            // clears the mark.
            FEditing = N;
            EditorPrepared(*static_cast<QComboBox*>(L.Editor()), N);
        });
        link->SetOnChangeEditedValue([this](IcrVTEditorLink& L, TCustomVirtualStringTree*, PVirtualNode N, int,
                                            const QVariant&) {
            if (auto* combo = static_cast<QComboBox*>(L.Editor()))
                EditorLeft(*combo, N);
        });
        (void)Node;
        Link = link;
    };
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvSqlJoin->LoadLayout(&Ini, Section, false);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvSqlJoin->SaveLayout(&Ini, Section, false);
    };
}

TfrmSqlJoin::~TfrmSqlJoin() = default;

bool TfrmSqlJoin::Execute(const TSqlJoinTable& JoinTable, const TSqlJoinTables& LinkTables, QString& SqlJoin)
{
    // Cleared first, and FSqlJoin is assigned only in done on OK, so a cancelled dialog leaves the
    // caller an empty string.
    SqlJoin.clear();
    return TxForm::ExecuteWith<TfrmSqlJoin>(
        [&](TfrmSqlJoin& f) {
            f.FJoinTable = JoinTable;
            f.FLinkTables = LinkTables;
            f.FormShow();
        },
        [&](TfrmSqlJoin& f) { SqlJoin = f.FSqlJoin; });
}

void TfrmSqlJoin::FormShow()
{
    // The rows keep positions in this list, so it must not change while they are in use. It is
    // rebuilt here together with the tree. A linked table that does not open is left out, and the
    // others still offer their fields.
    FLinkFields.clear();
    for (const TSqlJoinTable& t : std::as_const(FLinkTables)) {
        const IidaTablePtr table = OpenTable(t.DatabaseName, t.TableName, t.Password);
        if (!table)
            continue;
        for (const TidaField& f : table->GetFieldList())
            FLinkFields << TSqlJoinField{QString(), t.TableName, t.Prefix, f.Name, f.Caption};
        table->Close();
    }
    trvSqlJoin->Header().Columns()[0]->SetText(QStringLiteral("Položka (%1)").arg(FJoinTable.TableName));
    trvSqlJoin->Clear();
    const IidaTablePtr table = OpenTable(FJoinTable.DatabaseName, FJoinTable.TableName, FJoinTable.Password);
    if (!table)
        return;
    std::vector<std::any> rows;
    // Each row starts with LinkIndex -1 and a null Value, the state that means not tied and adds
    // nothing to the condition.
    for (const TidaField& f : table->GetFieldList())
        rows.emplace_back(TSqlJoinRowData{f.Name, f.DataType, -1, QVariant(), f.Caption.isEmpty() ? f.Name : f.Caption});
    table->Close();
    trvSqlJoin->AddChildren(nullptr, std::move(rows));
}

void TfrmSqlJoin::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (FShownOnce)
        return;
    FShownOnce = true;
    if (PVirtualNode first = trvSqlJoin->GetFirst()) {
        trvSqlJoin->SetFocusedNode(first);
        // The editor waits for the event loop because EditFocused does nothing until the dialog is
        // visible.
        QTimer::singleShot(0, this, [this] { EditFocused(); });
    }
}

void TfrmSqlJoin::EditFocused()
{
    PVirtualNode node = trvSqlJoin->FocusedNode();
    if (!node || !isVisible())
        return;
    if (trvSqlJoin->IsEditing()) {
        // The focused row is already open, so a repeated call must not end its edit and lose what
        // is being typed.
        if (FEditing == node)
            return;
        trvSqlJoin->EndEditNode();
    }
    trvSqlJoin->SetFocusedColumn(1);
    trvSqlJoin->EditNode(node, 1);
}

QStringList TfrmSqlJoin::DistinctValues(const TSqlJoinRowData& Row)
{
    QStringList values;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return values;
    const QString field = SqlQuotedIdent(Row.FieldName);
    const IidaQueryPtr q = ida->ExecQuery(
        ida->GetDefaultSession(), FJoinTable.DatabaseName, FJoinTable.Password,
        QStringLiteral("SELECT %1 FROM %2 GROUP BY %1").arg(field, SqlQuotedIdent(FJoinTable.TableName)),
        cDistinctTimeout);
    if (!q)
        return values;
    // The limit applies to the rows of the grouped query, before empty values are dropped: 20
    // values plus one null make 21 rows, and no value is offered. A failed read ends the loop but
    // keeps the values gathered so far.
    if (q->GetRecordCount() > 0 && q->GetRecordCount() <= cMaxDistinctValues) {
        std::vector<char> rec(size_t(q->GetRecordSize()), 0);
        for (bool ok = q->First(); ok; ok = q->Next()) {
            if (!q->RecordRead(rec.data(), false))
                break;
            const QString v = q->GetValue(rec.data(), 0).toString();
            if (!v.isEmpty())
                values << v;
        }
        q->RecordNull(rec.data());
    }
    q->Close();
    return values;
}

void TfrmSqlJoin::EditorPrepared(QComboBox& Combo, TVirtualNode* Node)
{
    Combo.setEditable(true);
    // The item data tells EditorLeft what was picked: a position in FLinkFields for a field, -1
    // for one of the table's own values.
    for (int i = 0; i < FLinkFields.size(); ++i)
        Combo.addItem(QStringLiteral("%1.%2").arg(FLinkFields[i].TableName, FLinkFields[i].FieldCaption), i);
    if (const auto* d = trvSqlJoin->GetNodeData<TSqlJoinRowData>(Node))
        for (const QString& v : DistinctValues(*d))
            Combo.addItem(v, -1);
}

void TfrmSqlJoin::EditorLeft(QComboBox& Combo, TVirtualNode* Node)
{
    FEditing = nullptr;
    auto* d = trvSqlJoin->GetNodeData<TSqlJoinRowData>(Node);
    if (!d)
        return;
    const int index = Combo.currentIndex();
    const QString text = Combo.currentText();
    // In an editable combo box the current index can stay on an item while the user types
    // something else, so the item counts only when its text still matches. After picking a linked
    // field and typing 12 over it, the index is still valid but the text differs, and 12 is
    // treated as a constant.
    if (index >= 0 && Combo.itemText(index) == text) {
        const int link = Combo.itemData(index).toInt();
        if (link >= 0) {
            d->LinkIndex = link;
            d->Value = QVariant();
            return;
        }
    }
    // Emptying the editor is how a row's link or constant is removed.
    if (text.isEmpty()) {
        d->LinkIndex = -1;
        d->Value = QVariant();
        return;
    }
    // A constant that is no value of the field's type is refused: the row
    // keeps what it had.
    QString condition;
    // Only the verdict matters here: the row stores the typed text, and BuildJoin makes the
    // condition from it again.
    if (!SqlJoinConstantCondition(d->DataType, FJoinTable.Prefix, d->FieldName, text, condition)) {
        QApplication::beep();
        return;
    }
    d->LinkIndex = -1;
    d->Value = text;
}

QString TfrmSqlJoin::CellText(TVirtualNode* Node, int Column)
{
    const auto* d = trvSqlJoin->GetNodeData<TSqlJoinRowData>(Node);
    if (!d)
        return QString();
    if (Column != 1)
        return d->Text;
    if (d->LinkIndex >= 0 && d->LinkIndex < FLinkFields.size())
        return QStringLiteral("%1.%2").arg(FLinkFields[d->LinkIndex].TableName, FLinkFields[d->LinkIndex].FieldCaption);
    if (!d->Value.isNull())
        return d->Value.toString();
    // Keeps the placeholder text out of the row being edited.
    if (Node == FEditing)
        return QString();
    return QStringLiteral("nepropojeno");
}

// Walks the siblings of the first node, which covers the tree because FormShow adds the rows at
// one level. The pointers lead into the tree's own data and end with its nodes.
QList<TSqlJoinRowData*> TfrmSqlJoin::Rows() const
{
    QList<TSqlJoinRowData*> rows;
    for (PVirtualNode n = trvSqlJoin->GetFirst(); n; n = trvSqlJoin->GetNextSibling(n))
        if (auto* d = trvSqlJoin->GetNodeData<TSqlJoinRowData>(n))
            rows << d;
    return rows;
}

// Joins the conditions of the tied rows with AND, in tree order. With prefixes a for the joined
// table and b for a linked one, Number linked to Id and a whole-number Type set to 3 give (b.Id =
// a.Number) AND (a.Type = 3), names quoted. With no row tied the result is empty.
QString TfrmSqlJoin::BuildJoin()
{
    QStringList conditions;
    for (const TSqlJoinRowData* d : Rows()) {
        if (d->LinkIndex >= 0 && d->LinkIndex < FLinkFields.size()) {
            const TSqlJoinField& l = FLinkFields[d->LinkIndex];
            conditions << QStringLiteral("(%1.%2 = %3.%4)")
                              .arg(l.Prefix, SqlQuotedIdent(l.FieldName), FJoinTable.Prefix,
                                   SqlQuotedIdent(d->FieldName));
        } else if (!d->Value.isNull()) {
            QString c;
            if (SqlJoinConstantCondition(d->DataType, FJoinTable.Prefix, d->FieldName, d->Value.toString(), c))
                conditions << c;
        }
    }
    return conditions.join(QStringLiteral(" AND "));
}

// QDialog's accept and reject both end here, so this is the one place that settles an open edit
// before closing.
void TfrmSqlJoin::done(int r)
{
    if (r == QDialog::Accepted) {
        // Ending the edit first lets EditorLeft store the open value in its row, so BuildJoin can
        // see it.
        if (trvSqlJoin->IsEditing())
            trvSqlJoin->EndEditNode();
        FSqlJoin = BuildJoin();
        // Returning without the base call keeps the dialog open, so OK cannot close it with an
        // empty condition.
        if (FSqlJoin.isEmpty()) {
            MessageWarningFmt(QStringLiteral("Nastavte prosím propojení tabulek."), {});
            return;
        }
    } else if (trvSqlJoin->IsEditing())
        trvSqlJoin->CancelEditNode();
    TxForm::done(r);
}
