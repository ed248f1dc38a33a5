/*
 * Adds one property-record event of a fixed type to the history of each selected object that
 * admits it, with common values from the upper fields and individual ones from a grid. Execute
 * sets the type, BeforeExecute fills the fields and loads the selection into PESettings, and the
 * grid mirrors that list row by row. An edit travels from the cell editor through the key filter
 * and itemChanged to SetCellText, which updates the record and then rewrites the cells.
 * SpustitClick opens the history table and runs processRows over PESettings, not over the grid.
 * FFilling tells the program's own cell changes from the user's and has to be set while cells are
 * written.
 */
#include "kernel/registers/gui/SettingPEHistoryDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Rounding.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/PECodeFile.h"
#include "kernel/registers/PEHistoryFile.h"
#include "kernel/registers/PERoutines.h"
#include "kernel/registers/RegisterBatch.h"
#include "kernel/registers/gui/PECodeFileBrw.h"
#include "kernel/registers/gui/PEHistoryBrw.h"
#include "kernel/registers/gui/WCEDlgParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The column number is appended, so the first width is kept under SettingPEHistory\ColWidths0 in
// the section of the form.
const QString WidthsKey = QStringLiteral("SettingPEHistory\\ColWidths");
const QString EvidStred = QStringLiteral("EvidStred");

// The position here is the column number that writeRow, UpdateSums, CellEditable, SelectCell and
// SetCellText use as a bare figure, so inserting or moving a column means changing all of them.
// The texts are UTF-8 and have to be read with fromUtf8.
const char* const Headings[TSettingPEHistoryDlg::ColCount] = {"Id.objektu", "Inv.číslo", "Poř.cena",
                                                              "Cena +/-",   "Doba +/-",  "Popis",
                                                              "EU",         "Ost",       "Zůst.cena"};

// The right is named by the path Brw, PE and the operation. Without a rights manager everything is
// granted.
bool HasPERight(const char* Operation)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return !rights ||
           rights->HasRight(QStringList{QStringLiteral("Brw"), QStringLiteral("PE"), QString::fromLatin1(Operation)});
}

// Without the application interface no level is admitted, so a true result also proves that App is
// not null. IdCellClick relies on this.
bool LevelAdmits(const IGrfAppInterfacePtr& App, uint16_t Level)
{
    return App && App->GetLevel(Level).PermitActions.Contains(dbaShowPE);
}

void Warn(const QString& Text)
{
    // The text goes in as a value of the format, so a percent sign inside it is shown as it
    // stands.
    MessageWarningFmt(QStringLiteral("%s"), {Text});
}

// The editor of a grid cell: its keys pass the form's filter first.
class TCellDelegate : public QStyledItemDelegate
{
public:
    TCellDelegate(TSettingPEHistoryDlg* Form) : QStyledItemDelegate(Form), FForm(Form) {}
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        // The key filter is chosen by column before the editor can receive a key; otherwise the
        // first key could be judged by the rule of the cell left before.
        FForm->SelectCell(Index.row(), Index.column());
        if (editor) {
            // eventFilter recognises cell editors by this name alone, so the two places have to
            // change together.
            editor->setObjectName(QStringLiteral("CellEditor"));
            editor->installEventFilter(FForm);
        }
        return editor;
    }

private:
    TSettingPEHistoryDlg* FForm;
};

} // namespace

TSettingPEHistoryDlg::TSettingPEHistoryDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SettingPEHistoryDlg"));
    setWindowTitle(QStringLiteral("Dávkové nastavení majetkové evidence"));
    const auto tool = [this](const char* Name, const char* Hint, const char* Text) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(Name));
        b->setToolTip(QString::fromUtf8(Hint));
        b->setText(QString::fromUtf8(Text));
        return b;
    };
    // The nested layouts have no parent widget until they are added to this one, so the helpers
    // and the code below give each widget its parent explicitly.
    auto* layout = new QVBoxLayout(this);

    auto* common = new QGridLayout();
    const auto label = [&](const char* Caption, int Row, int Col, QWidget* Buddy) {
        auto* l = new QLabel(QString::fromUtf8(Caption), this);
        l->setBuddy(Buddy);
        common->addWidget(l, Row, Col);
    };
    dtDatum = new QDateEdit(this);
    dtDatum->setObjectName(QStringLiteral("dtDatum"));
    dtDatum->setCalendarPopup(true);
    dtDatum->setDate(DateTimeToQDate(Date()));
    label("Datum provedení : ", 0, 0, dtDatum);
    common->addWidget(dtDatum, 0, 1);
    lbType = new QListWidget(this);
    lbType->setObjectName(QStringLiteral("lbType"));
    lbType->setMaximumHeight(90);
    label("Typ události :", 1, 0, lbType);
    common->addWidget(lbType, 1, 1, 4, 1);
    edtIC = new QLineEdit(this);
    edtIC->setObjectName(QStringLiteral("edtIC"));
    label("IČ : ", 0, 2, edtIC);
    common->addWidget(edtIC, 0, 3);
    btnPickIC = tool("btnPickIC", "Výběr z číselníku", "...");
    common->addWidget(btnPickIC, 0, 4);
    edtNks = new QLineEdit(this);
    edtNks->setObjectName(QStringLiteral("edtNks"));
    label("Nákladové středisko : ", 1, 2, edtNks);
    common->addWidget(edtNks, 1, 3);
    btnPickNks = tool("btnPickNks", "Výběr z číselníku", "...");
    common->addWidget(btnPickNks, 1, 4);
    edtUcs = new QLineEdit(this);
    edtUcs->setObjectName(QStringLiteral("edtUcs"));
    label("Účetní středisko :", 2, 2, edtUcs);
    common->addWidget(edtUcs, 2, 3);
    spnRok = new QSpinBox(this);
    spnRok->setObjectName(QStringLiteral("spnRok"));
    // The upper bound also keeps the cast to uint16_t in processRow exact.
    spnRok->setRange(0, 9999);
    label("Rok : ", 3, 2, spnRok);
    common->addWidget(spnRok, 3, 3);
    btnStandard = tool("btnStandard", "Standardní ekonomické parametry", "Std");
    common->addWidget(btnStandard, 3, 4);
    edtTitleDeed = new QLineEdit(this);
    edtTitleDeed->setObjectName(QStringLiteral("edtTitleDeed"));
    // The limit also cuts a longer text set by the program, as PresetClick may do.
    edtTitleDeed->setMaxLength(50);
    label("Nabývací titul : ", 4, 2, edtTitleDeed);
    common->addWidget(edtTitleDeed, 4, 3);
    btnPreset = tool("btnPreset", "Přednastavené hodnoty instalace", "Předvolba");
    common->addWidget(btnPreset, 4, 4);
    layout->addLayout(common);

    gbObjects = new QGroupBox(QStringLiteral(" Vybrané objekty  "), this);
    gbObjects->setObjectName(QStringLiteral("gbObjects"));
    auto* objects = new QHBoxLayout(gbObjects);
    Grid = new QTableWidget(gbObjects);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(ColCount);
    Grid->horizontalHeader()->setVisible(false);
    // The identifier column may be narrowed down to 15 pixels.
    Grid->horizontalHeader()->setMinimumSectionSize(10);
    Grid->verticalHeader()->setVisible(false);
    Grid->setItemDelegate(new TCellDelegate(this));
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    for (int c = 0; c < ColCount; ++c)
        Grid->setColumnWidth(c, StandardWidths[size_t(c)]);
    objects->addWidget(Grid, 1);
    auto* side = new QVBoxLayout();
    btnSeznam = new QToolButton(gbObjects);
    btnSeznam->setObjectName(QStringLiteral("btnSeznam"));
    btnSeznam->setToolTip(QStringLiteral(
        "Zobrazení seznamu všech grafických objektů,\r\ns možností zobrazit jen vybrané objekty"));
    btnSeznam->setText(QStringLiteral("Seznam"));
    side->addWidget(btnSeznam);
    pnCount = new QLabel(gbObjects);
    pnCount->setObjectName(QStringLiteral("pnCount"));
    pnCount->setToolTip(QStringLiteral("Počet vybraných objektů"));
    pnCount->setFrameShape(QFrame::Panel);
    pnCount->setAlignment(Qt::AlignCenter);
    side->addWidget(pnCount);
    side->addStretch(1);
    objects->addLayout(side);
    layout->addWidget(gbObjects, 1);

    auto* buttons = new QHBoxLayout();
    btnStdWidths = tool("btnStdWidths", "Nastavení standardních šířek sloupců v seznamu objektů", "|<>|");
    btnWider = tool("btnWider", "Zvětšení šířky sloupce \"Id.objektu\" v seznamu vybraných objektů", ">");
    btnNarrower = tool("btnNarrower", "Zmenšení šířky sloupce \"Id.objektu\" v seznamu vybraných objektů", "<");
    buttons->addWidget(btnStdWidths);
    buttons->addWidget(btnNarrower);
    buttons->addWidget(btnWider);
    buttons->addStretch(1);
    btnSpustit = new QPushButton(QStringLiteral("Spustit"), this);
    btnSpustit->setObjectName(QStringLiteral("btnSpustit"));
    btnNavrat = new QPushButton(QStringLiteral("Návrat"), this);
    btnNavrat->setObjectName(QStringLiteral("btnNavrat"));
    buttons->addWidget(btnSpustit);
    buttons->addWidget(btnNavrat);
    layout->addLayout(buttons);

    connect(btnNavrat, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnSpustit, &QPushButton::clicked, this, [this] { SpustitClick(); });
    connect(btnSeznam, &QToolButton::clicked, this, [this] { SeznamClick(); });
    connect(btnStandard, &QToolButton::clicked, this, [this] { StandardClick(); });
    connect(btnPreset, &QToolButton::clicked, this, [this] { PresetClick(); });
    connect(btnStdWidths, &QToolButton::clicked, this, [this] { StandardWidthsClick(); });
    connect(btnWider, &QToolButton::clicked, this, [this] { WiderClick(); });
    connect(btnNarrower, &QToolButton::clicked, this, [this] { NarrowerClick(); });
    connect(btnPickIC, &QToolButton::clicked, this, [this] { PickClick(edtIC); });
    connect(btnPickNks, &QToolButton::clicked, this, [this] { PickClick(edtNks); });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int Row, int Col) { SelectCell(Row, Col); });
    connect(Grid, &QTableWidget::cellClicked, this, [this](int Row, int Col) {
        if (Col == 0)
            IdCellClick(Row);
    });
    // The signal comes for changes made by the program too. FFilling lets only the user's edits
    // through to SetCellText.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (!FFilling)
            SetCellText(Item->row(), Item->column(), Item->text());
    });

    // A width missing from the settings falls back to the current one, so the standard widths set
    // above stay in force on the first run.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        for (int c = 0; c < ColCount; ++c)
            Grid->setColumnWidth(c, Ini.ReadInteger(Section, WidthsKey + QString::number(c), Grid->columnWidth(c)));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        for (int c = 0; c < ColCount; ++c)
            Ini.WriteInteger(Section, WidthsKey + QString::number(c), Grid->columnWidth(c));
    };
}

TSettingPEHistoryDlg::~TSettingPEHistoryDlg() = default;

void TSettingPEHistoryDlg::Execute(uint8_t Type)
{
    // The dialog works on the selection of the graphic layer, so without a layer or with nothing
    // selected it is not created at all.
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf || grf->SelectCount() <= 0) {
        MessageWarning(QStringLiteral("Nebyl proveden výběr objektů !"));
        return;
    }
    // The type has to be in place before BeforeExecute runs, which uses it to mark the list row
    // and to decide whether inventory numbers are fetched.
    ExecuteWith<TSettingPEHistoryDlg>([Type](TSettingPEHistoryDlg& D) { D.FPEType = Type; },
                                      [](TSettingPEHistoryDlg&) {});
}

// Decides from the single key, without looking at the text already in the cell. With tkl_Int a
// minus passes and a decimal separator does not; with tkl_PositiveFloat it is the other way round.
// Something like 5-3 can still be typed, and pasted text is not examined here, so SetCellText has
// to parse the result anyway.
bool TSettingPEHistoryDlg::KeyAdmitted(tTypKlv Filter, int Key, const QString& Text)
{
    if (Filter == tkl_AlfaNum || Key == Qt::Key_Backspace || Key == Qt::Key_Escape)
        return true;
    // Keys without a character (the arrows, Enter, Tab) move or end the
    // edit; only what would be typed is filtered.
    if (Text.isEmpty() || !Text.at(0).isPrint())
        return true;
    const QChar c = Text.at(0);
    // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
    if (c.isDigit() && c.unicode() < 128)
        return true;
    const bool sign = c == u'+' || c == u'-';
    const bool separator = c == FormatSettings().DecimalSeparator;
    switch (Filter) {
    case tkl_Float:
        return sign || separator;
    case tkl_Int:
        return sign;
    case tkl_PositiveFloat:
        return separator;
    default:
        return true;
    }
}

QString TSettingPEHistoryDlg::NumberText(double Value)
{
    return FloatToStr(Value);
}

// Turns whatever the cell holds into a usable amount with two decimals. Empty or unreadable text,
// and a value that is not finite, gives 0, so the sums can never be spoiled by one cell.
double TSettingPEHistoryDlg::CellNumber(const QString& Text)
{
    double value = 0;
    if (!TryTextToFloat(QStringView(Text).trimmed(), value, FormatSettings().DecimalSeparator) ||
        !std::isfinite(value))
        return 0;
    // As the figure is typed: 12,345 is 12,35.
    return double(RoundHalfAwayFromZero(value * 100)) / 100;
}

bool TSettingPEHistoryDlg::DoExecute()
{
    BeforeExecute();
    // The hooks that keep the column widths are given this section, so it has to be named before
    // the dialog runs.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// The preset figures are cleared first because loading the objects writes them into row 0. The
// objects come last, since their loading depends on FPEType and ends by enabling the controls.
void TSettingPEHistoryDlg::BeforeExecute()
{
    VstPorizCena = 0;
    VstTransferEU = 0;
    VstTransferOther = 0;
    StandardClick();
    PEOpenCodeFiles(FPECodeFile, FTitleDeedFile);
    lbType->clear();
    for (const QString& caption : PETypeNames)
        lbType->addItem(caption);
    // The value of the type serves directly as the row, so PETypeNames has to keep the order of
    // the type values.
    lbType->setCurrentRow(FPEType);
    // The run's type is fixed: the list only shows it.
    lbType->setEnabled(false);
    FTypKlv = tkl_AlfaNum;
    NacteniDatProVybraneObjekty();
}

// With an empty list only the return button can be enabled, whatever Value says. False switches
// off the grid and the list button as well, so PESettings can be neither edited nor reloaded while
// processRows walks through it.
void TSettingPEHistoryDlg::setControlsEnabled(bool Value)
{
    const bool rows = !PESettings.isEmpty();
    gbObjects->setEnabled(Value && rows);
    btnSeznam->setEnabled(Value && rows);
    btnSpustit->setEnabled(Value && rows);
    btnNavrat->setEnabled(Value);
}

void TSettingPEHistoryDlg::showCount()
{
    // This is the size of the selection, not the number of grid rows: with 10 objects selected and
    // 2 of them on a level that is not admitted, the label shows 10 beside 8 rows.
    const ILayerGRFPtr grf = GrfLayer();
    pnCount->setText(QString::number(grf ? grf->SelectCount() : 0));
}

void TSettingPEHistoryDlg::setCell(int Row, int Col, const QString& Text)
{
    QTableWidgetItem* item = Grid->item(Row, Col);
    if (!item) {
        item = new QTableWidgetItem();
        Grid->setItem(Row, Col, item);
    }
    // The former value is put back rather than false, because this runs both inside a whole fill,
    // where the flag must stay set, and from SetCellText, where it was clear. Without the flag,
    // setText would raise itemChanged and lead back into SetCellText.
    const bool filling = FFilling;
    FFilling = true;
    item->setText(Text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editability is worked out anew at each write from the present size of PESettings, so the
    // list has to be complete before its rows are written.
    if (CellEditable(Row, Col))
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    // The columns from 2 on hold figures, except the description in column 5.
    if (Col >= 2 && Col != 5)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FFilling = filling;
}

// Index counts in PESettings, while the grid is shifted by FirstRow. Every other place that turns
// one into the other has to use the same shift.
void TSettingPEHistoryDlg::writeRow(int Index)
{
    const TPESettingRec& r = PESettings[Index];
    const int row = FirstRow + Index;
    setCell(row, 0, GrfIdtToStr(r.Idt));
    setCell(row, 1, r.Inv_cislo);
    setCell(row, 2, NumberText(r.Cena_poriz));
    setCell(row, 3, NumberText(r.ZmenaCeny));
    setCell(row, 4, QString::number(r.ZmenaDobyUziti));
    setCell(row, 5, r.Tech_nazev);
    setCell(row, 6, NumberText(r.TransferEU));
    setCell(row, 7, NumberText(r.TransferOther));
    setCell(row, 8, NumberText(r.Cena_zustat));
}

// Rebuilds the list and the grid from the current selection. Figures typed into the object rows
// are lost, while the preset ones survive because they are kept in members.
void TSettingPEHistoryDlg::NacteniDatProVybraneObjekty()
{
    PESettings.clear();
    const ILayerGRFPtr grf = GrfLayer();
    const std::shared_ptr<ISelectFile> selection = grf ? grf->SelectFile() : nullptr;
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    if (selection) {
        selection->ReadIdts(pmProgress, QStringLiteral("Načítání dat"), QString(), [&](const TGrfIdt& Idt, double) {
            // Objects on levels that do not permit showing the property records are left out
            // silently and get no row.
            if (!LevelAdmits(app, Idt.Level))
                return;
            TPESettingRec r;
            r.Idt = Idt;
            // The inventory number is asked for only with this type of event; with the others the
            // column stays empty. It is cut to 20 characters.
            if (FPEType == tpe_Prijem && app)
                r.Inv_cislo = app->GetInvCisForPE(Idt).left(20);
            PESettings.append(r);
        });
    }
    FFilling = true;
    Grid->clearContents();
    // Three rows are added to those of the objects: the presets in row 0, the headings in row 1
    // and the sums at the end. Four objects give 7 rows, with the sums in row 6.
    Grid->setRowCount(int(PESettings.size()) + 3);
    setCell(0, 3, NumberText(VstPorizCena));
    setCell(0, 6, NumberText(VstTransferEU));
    setCell(0, 7, NumberText(VstTransferOther));
    for (int c = 0; c < ColCount; ++c) {
        setCell(1, c, QString::fromUtf8(Headings[c]));
        // setCell aligns the figure columns to the right, so the centring has to follow it.
        if (QTableWidgetItem* item = Grid->item(1, c))
            item->setTextAlignment(Qt::AlignCenter);
    }
    for (int i = 0; i < PESettings.size(); ++i)
        writeRow(i);
    setCell(Grid->rowCount() - 1, 0, QStringLiteral("Suma"));
    FFilling = false;
    // The flag may be cleared before this, because setCell guards its own writes.
    UpdateSums();
    setControlsEnabled(true);
    if (!PESettings.isEmpty())
        showCount();
}

void TSettingPEHistoryDlg::UpdateSums()
{
    // Adds everything up from PESettings on each call instead of adjusting the old sums, so no
    // rounding differences pile up over many edits. The five places match the columns listed
    // below, in the same order.
    std::array<double, 5> sums{};
    for (const TPESettingRec& r : PESettings) {
        sums[0] += r.Cena_poriz;
        sums[1] += r.ZmenaCeny;
        sums[2] += r.TransferEU;
        sums[3] += r.TransferOther;
        sums[4] += r.Cena_zustat;
    }
    // The sums belong to the last row, so the row count has to be set before this runs.
    const int row = Grid->rowCount() - 1;
    const int columns[5] = {2, 3, 6, 7, 8};
    for (int i = 0; i < 5; ++i)
        setCell(row, columns[i], NumberText(sums[size_t(i)]));
}

bool TSettingPEHistoryDlg::CellEditable(int Row, int Col) const
{
    // Admits the object rows and the columns from the price change to the other transfer. Presets,
    // headings, sums, identifier, inventory number, purchase price and remaining price are
    // read-only.
    return Row >= FirstRow && Row < FirstRow + PESettings.size() && Col >= 3 && Col <= 7;
}

void TSettingPEHistoryDlg::SelectCell(int Row, int Col)
{
    (void)Row;
    // Only the column matters. A price change may be negative and have decimals, a change of
    // duration may only be a signed whole number, and transfers take no sign.
    switch (Col) {
    case 3:
        FTypKlv = tkl_Float;
        break;
    case 4:
        FTypKlv = tkl_Int;
        break;
    case 6:
    case 7:
        FTypKlv = tkl_PositiveFloat;
        break;
    default:
        FTypKlv = tkl_AlfaNum;
        break;
    }
}

// Takes an edit over into the record and writes back what was really understood, so that the cell
// never shows a text that differs from the stored value. The check at the start also protects the
// index into PESettings.
void TSettingPEHistoryDlg::SetCellText(int Row, int Col, const QString& Text)
{
    if (!CellEditable(Row, Col))
        return;
    TPESettingRec& r = PESettings[Row - FirstRow];
    switch (Col) {
    case 3:
        r.ZmenaCeny = CellNumber(Text);
        // The remaining price follows from the change at once: typing -250 puts it 250 below the
        // purchase price. Columns 3 and 8 and their sums are then rewritten together.
        r.Cena_zustat = r.Cena_poriz + r.ZmenaCeny;
        setCell(Row, 3, NumberText(r.ZmenaCeny));
        setCell(Row, 8, NumberText(r.Cena_zustat));
        UpdateSums();
        break;
    case 6:
    case 7: {
        const double value = CellNumber(Text);
        (Col == 6 ? r.TransferEU : r.TransferOther) = value;
        setCell(Row, Col, NumberText(value));
        UpdateSums();
        break;
    }
    case 4: {
        bool ok = false;
        const int value = Text.trimmed().toInt(&ok);
        // Text that is not a whole number counts as 0, for example 1,5. A negative value is kept
        // here and is limited only when the record is written.
        r.ZmenaDobyUziti = ok ? value : 0;
        setCell(Row, 4, QString::number(r.ZmenaDobyUziti));
        break;
    }
    case 5:
        r.Tech_nazev = Text.left(100);
        // The cell already shows the typed text, so it needs rewriting only when the text was cut
        // to 100 characters.
        if (Text.size() > 100)
            setCell(Row, 5, r.Tech_nazev);
        break;
    default:
        break;
    }
}

bool TSettingPEHistoryDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress && Watched->objectName() == QLatin1String("CellEditor")) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // Returning true swallows the key, so a refused character never reaches the editor.
        if (!KeyAdmitted(FTypKlv, key->key(), key->text()))
            return true;
    }
    return TxForm::eventFilter(Watched, Event);
}

void TSettingPEHistoryDlg::StandardClick()
{
    const TPEStandardParams p = PEStandardParams();
    edtIC->setText(p.IC);
    edtNks->setText(p.Nks);
    edtUcs->setText(p.Ucs);
    // The year comes from the current date, not from the standard parameters. Pressing the button
    // again overwrites what was typed into these four fields.
    spnRok->setValue(DateTimeToQDate(Now()).year());
}

void TSettingPEHistoryDlg::PresetClick()
{
    const TPEBatchPreset p = PEBatchPreset();
    VstPorizCena = p.PorizCena;
    VstTransferEU = p.TransferEU;
    VstTransferOther = p.TransferOther;
    setCell(0, 3, NumberText(VstPorizCena));
    setCell(0, 6, NumberText(VstTransferEU));
    setCell(0, 7, NumberText(VstTransferOther));
    edtTitleDeed->setText(p.TitleDeed);
}

void TSettingPEHistoryDlg::StandardWidthsClick()
{
    for (int c = 0; c < ColCount; ++c)
        Grid->setColumnWidth(c, StandardWidths[size_t(c)]);
}

void TSettingPEHistoryDlg::WiderClick()
{
    // The width is tested before the step, so 198 still grows to 203 and only then stops.
    if (Grid->columnWidth(0) < 200)
        Grid->setColumnWidth(0, Grid->columnWidth(0) + 5);
}

void TSettingPEHistoryDlg::NarrowerClick()
{
    if (Grid->columnWidth(0) > 15)
        Grid->setColumnWidth(0, Grid->columnWidth(0) - 5);
}

void TSettingPEHistoryDlg::PickClick(QLineEdit* Field)
{
    int32_t number = 0;
    QString content;
    // When nothing is picked, the field keeps its text. Otherwise only the first part of the
    // chosen entry is taken over.
    if (TBrwPECodeFile::Vyber(EvidStred, number, content))
        Field->setText(PECodePart(content, 0).trimmed());
}

void TSettingPEHistoryDlg::IdCellClick(int Row)
{
    if (Row < FirstRow || Row >= FirstRow + PESettings.size())
        return;
    const TGrfIdt idt = PESettings[Row - FirstRow].Idt;
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    // This also covers a missing layer, because the interface is then null and is never admitted.
    // Past this point grf can be used without a test.
    if (!LevelAdmits(app, idt.Level)) {
        Warn(QStringLiteral("Akce <b>") + DbActionCaption(dbaShowPE) + QStringLiteral("</b> není povolena pro vrstvu ") +
             QString::number(idt.Level) + u'!');
        return;
    }
    if (!HasPERight("View")) {
        Warn(QStringLiteral("Nemáte právo prohlížet historii majetkové evidence"));
        return;
    }
    TPEHistoryBrw::Execute(idt, grf->WorkTableName(), true, false, grf->WorkPassword());
}

void TSettingPEHistoryDlg::SeznamClick()
{
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf)
        return;
    const int before = grf->SelectCount();
    QVariantMap params{{QStringLiteral("Database"), grf->ActiveDatabaseName()},
                       {QStringLiteral("Table"), grf->ActiveTableName()},
                       {QStringLiteral("Password"), grf->ActivePassword()},
                       {QStringLiteral("Name"), QStringLiteral("GRF")},
                       {QStringLiteral("Caption"), QStringLiteral("Grafický soubor")}};
    // A pick in the object browser; what matters is the selection the user
    // leaves behind with its check boxes, not the row picked.
    RunClassCreator(QStringLiteral("TGrfBrw"), params, QStringLiteral("TSettingPEHistoryDlg"));
    // The label is refreshed before the question, so it shows the new selection even when the user
    // refuses the reload and the grid keeps its former rows.
    showCount();
    if (grf->SelectCount() == before)
        return;
    if (!MessageQuestion(QStringLiteral("Došlo ke změně ve výběru objektů!\rPřejete si přenačíst seznam "
                                        "objektů?\rJiž zadané údaje budou zapomenuty!")))
        return;
    NacteniDatProVybraneObjekty();
}

// Writes the event of one object. Whatever prevents it is reported as a progress warning that
// begins with the object's identifier, and the method just returns, so one refused object does not
// stop the batch.
void TSettingPEHistoryDlg::processRow(const TPESettingRec& Row, IPEHistoryFile& File)
{
    const QString name = GrfIdtToStr(Row.Idt);
    QString message;
    // Whether the event may be added depends on which of the two types tpe_Prijem and tpe_Vydej
    // the object's history already holds. It is asked from the file for each row, so events
    // written earlier in this run count too.
    if (!TPEHistoryBrw::NewEventAllowed(FPEType, File.ExistPEType(Row.Idt, tpe_Prijem),
                                        File.ExistPEType(Row.Idt, tpe_Vydej), message)) {
        ProgressWarning(name + QStringLiteral(": ") + message);
        return;
    }
    int32_t order = 0;
    QString error;
    if (!File.UniqueOrder(Row.Idt, order, error))
        ProgressWarning(name + QStringLiteral(": ") + error);
    // Zero means that no order was found. A failure that still yields an order is only reported,
    // and the record is written with it.
    if (order == 0) {
        ProgressWarning(name + QStringLiteral(": Nepodařilo se určit nové pořadí!"));
        return;
    }
    TPEHistoryRec rec;
    // Clears the record first, so that fields not set below hold defined values.
    File.RecordNull(rec);
    rec.Idt = Row.Idt;
    rec.Order = order;
    rec.PEType = FPEType;
    rec.FinishDate = QDateToDateTime(dtDatum->date());
    rec.IC = edtIC->text();
    rec.Nks = edtNks->text();
    rec.Ucs = edtUcs->text();
    rec.Rok = uint16_t(spnRok->value());
    rec.TitleDeed1 = edtTitleDeed->text();
    rec.Inv_cislo = Row.Inv_cislo;
    rec.Tech_nazev = Row.Tech_nazev;
    rec.Cena_poriz = Row.Cena_poriz;
    // The same formula as in SetCellText, applied to the row's own figures.
    rec.Cena_zustat = Row.Cena_poriz + Row.ZmenaCeny;
    // The column holds an unsigned count of years: a shortening below
    // nothing is kept as none rather than wrapping round.
    rec.Zb_Doba_Uziti = uint16_t(std::clamp(Row.ZmenaDobyUziti, 0, 65535));
    // The two transfer columns are stored as one amount: 100 from the EU and 50 from elsewhere
    // become 150.
    rec.CenaTransferu = Row.TransferEU + Row.TransferOther;
    wcedlg::StampConfirmed(rec.History);
    if (!File.AddRec(rec, false, true)) {
        ProgressWarning(name + QStringLiteral(": Záznam se nepodařilo zapsat!"));
        return;
    }
    // Reached only after a successful write, so the difference between FCount and FZapsano is the
    // number of objects that got no record.
    ++FZapsano;
}

int TSettingPEHistoryDlg::processRows(IPEHistoryFile& File)
{
    try {
        for (const TPESettingRec& row : PESettings) {
            // The interruption is checked between rows, so an object is never left half processed.
            // The check after the loop catches a request made during the last row, which then also
            // ends as aborted.
            if (ProgressInterrupted())
                return rboAborted;
            ++FCount;
            processRow(row, File);
            ProgressIncrement(1);
        }
        return ProgressInterrupted() ? rboAborted : rboCompleted;
    } catch (const std::exception&) {
        // Turns an exception into an outcome, so that the frame around the batch receives a result
        // instead of the exception.
        return rboFailed;
    }
}

void TSettingPEHistoryDlg::SpustitClick()
{
    setControlsEnabled(false);
    btnNavrat->setEnabled(false);
    // Guards run in reverse order of their creation: the progress is closed first, then the
    // history table is released, and the controls come back last. They also cover the early
    // returns, where only the guards already created take effect.
    const auto again = qScopeGuard([this] { setControlsEnabled(true); });
    const ILayerGRFPtr grf = GrfLayer();
    const std::shared_ptr<IGrfFile> work = grf ? grf->WorkFile(true) : nullptr;
    if (!work)
        return;
    TIdaError error;
    FDb = TPEHistoryFile::Open(PEHistoryBrowseOptions(), grf->WorkTableName(), error, grf->WorkPassword());
    if (!FDb) {
        MessageOpenError(QStringLiteral("databáze historie majetkové evidence"), grf->WorkDatabaseName(),
                         grf->WorkTableName() + PEHistorySuffix, error);
        return;
    }
    // The table is open only for the run. processRows works on *FDb, so the release has to wait
    // until RegisterBatchFrame has returned.
    const auto release = qScopeGuard([this] { FDb.reset(); });
    ProgressInit(pmProgress, int(PESettings.size()), QStringLiteral("Doplnění majetkové evidence"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    const auto done = qScopeGuard([] { ProgressDone(); });
    // The dialog stays open after a run, so without this reset a second run would continue the
    // totals of the first.
    FCount = 0;
    FZapsano = 0;
    FOutcome = RegisterBatchFrame({QStringLiteral("Doplnění PE do objektů selektivního souboru:"),
                                   QStringLiteral("dávkové doplnění majetkové evidence"),
                                   QStringLiteral("Celkově přidáno záznamů do majetkové evidence : ")},
                                  FDb->GetDatabaseName(), true, [this] { return processRows(*FDb); }, FCount,
                                  FZapsano, &RegisterBatchLine);
}
