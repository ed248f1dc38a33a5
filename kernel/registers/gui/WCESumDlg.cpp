/*
 * Shows a read-only grid of layers with the price sum of each and a grand total below, and turns
 * the same figures into an HTML page for printing. Execute puts the caller's type text, sums and
 * total into the dialog's fields, and BeforeExecute then fills the grid, the total and the window
 * title from them. BuildReport reads those fields again, not the grid, and takes the window title
 * as its heading, so BeforeExecute has to run before it. Nothing is added up here: the grand total
 * is shown as the caller passed it.
 */
#include "kernel/registers/gui/WCESumDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Only "Courier New" asks for a fixed-pitch substitute, which keeps the digits of the price column
// in line; another family falls back to a sans serif face.
QFont CellFont(const char* Family, int Size)
{
    QFont f(QString::fromLatin1(Family), Size);
    // Where the family is missing the system's own face of that kind is used.
    f.setStyleHint(QString::fromLatin1(Family) == QLatin1String("Courier New") ? QFont::Monospace
                                                                                : QFont::SansSerif);
    return f;
}

} // namespace

TSumWCEHistoryDlg::TSumWCEHistoryDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SumWCEHistoryDlg"));
    // Kept apart from the window title so that BeforeExecute can build the title afresh: with
    // FstTyp "X" it becomes "Sumární výsledky (X)", and a second run does not append to the first.
    FCaption = QStringLiteral("Sumární výsledky");
    setWindowTitle(FCaption);
    auto* layout = new QVBoxLayout(this);
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(3);
    Grid->setHorizontalHeaderLabels(
        {QStringLiteral("Číslo"), QStringLiteral("Název vrstvy"), QStringLiteral("Celková cena [Kč]")});
    Grid->verticalHeader()->setVisible(false);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // One width per column; the loop's bound, the column count above and this array have to change
    // together.
    const int widths[] = {70, 126, 124};
    for (int i = 0; i < 3; ++i)
        Grid->setColumnWidth(i, widths[i]);
    Grid->horizontalHeader()->setFont(CellFont("MS Sans Serif", 8));
    Grid->setStyleSheet(QStringLiteral("QTableWidget { background: white; selection-background-color: aqua;"
                                       " selection-color: black; }"
                                       "QHeaderView::section { background: silver; color: navy; }"));
    Grid->setFont(CellFont("Courier New", 9));
    layout->addWidget(Grid);
    auto* total = new QHBoxLayout();
    total->addWidget(new QLabel(QStringLiteral("Celkem:"), this));
    lbCelkem = new QLabel(this);
    lbCelkem->setObjectName(QStringLiteral("lbCelkem"));
    lbCelkem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->addWidget(lbCelkem, 1);
    layout->addLayout(total);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnTisk = new QPushButton(QStringLiteral("Tisk"), this);
    btnTisk->setObjectName(QStringLiteral("btnTisk"));
    btnNavrat = new QPushButton(QStringLiteral("Návrat"), this);
    btnNavrat->setObjectName(QStringLiteral("btnNavrat"));
    buttons->addWidget(btnTisk);
    buttons->addWidget(btnNavrat);
    layout->addLayout(buttons);
    connect(btnTisk, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(btnNavrat, &QPushButton::clicked, this, [this] { reject(); });
}

TSumWCEHistoryDlg::~TSumWCEHistoryDlg() = default;

// The second callback is empty because the dialog changes nothing that the caller would need back.
void TSumWCEHistoryDlg::Execute(const QString& stTyp, const tSumLvWCE& SumWCE, double Celkem)
{
    ExecuteWith<TSumWCEHistoryDlg>(
        [&](TSumWCEHistoryDlg& D) {
            D.FstTyp = stTyp;
            D.FSumWCE = SumWCE;
            D.FCelkem = Celkem;
        },
        [](TSumWCEHistoryDlg&) {});
}

QString TSumWCEHistoryDlg::PriceText(double Value)
{
    return FloatToStrGrouped(2, true, Value);
}

// Without the layer service or its levels the name is empty, so the row still shows its number and
// its sum.
QString TSumWCEHistoryDlg::levelShortName(uint16_t Level) const
{
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const std::shared_ptr<IObjLevels> levels = grf ? grf->WorkLevelObj() : nullptr;
    return levels ? levels->GetLevelShortName(Level, QString(), false) : QString();
}

void TSumWCEHistoryDlg::BeforeExecute()
{
    TxForm::BeforeExecute();
    setWindowTitle(FCaption + QStringLiteral(" (") + FstTyp + u')');
    // The rows must exist before setItem puts cells into them; the grid owns the items and deletes
    // those it replaces.
    Grid->setRowCount(int(FSumWCE.size()));
    for (int row = 0; row < FSumWCE.size(); ++row) {
        const tSumWCE& s = FSumWCE[row];
        const QStringList texts{QString::number(s.Level), levelShortName(s.Level), PriceText(s.Price)};
        for (int col = 0; col < 3; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            if (col == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(row, col, item);
        }
    }
    lbCelkem->setText(PriceText(FCelkem) + QStringLiteral(" Kč"));
}

void TSumWCEHistoryDlg::BuildReport(THtmlReport& Report) const
{
    if (FSumWCE.isEmpty())
        return;
    const QString caption = windowTitle();
    Report.Add(QStringLiteral("<h1>") + caption + QStringLiteral("</h1>"));
    Report.Add(QStringLiteral("<div align=\"right\">") + DateToStr(Date()) + QStringLiteral("</div>"));
    Report.Add(QStringLiteral("<table  border=\"1\" cellpadding=\"0\" cellspacing=\"0\">"));
    Report.Add(QStringLiteral("<tr><th>Číslo vrstvy</th><th>Název vrstvy</th><th>Celková cena [Kč]</th></tr>"));
    // The name is escaped because it is free text: an ampersand or an angle bracket in it would
    // otherwise be read as HTML.
    for (const tSumWCE& s : FSumWCE)
        Report.Add(QStringLiteral("<tr><td align=\"right\">") + QString::number(s.Level) +
                   QStringLiteral("</td><td>") + levelShortName(s.Level).toHtmlEscaped() +
                   QStringLiteral("</td><td>") + PriceText(s.Price) + QStringLiteral("</td></tr>"));
    Report.Add(QStringLiteral("<tr><td colspan=\"2\">Celkový součet</td><td align=\"right\"><b>") +
               PriceText(FCelkem) + QStringLiteral("</b></td></tr>"));
    Report.Add(QStringLiteral("</table>"));
}

void TSumWCEHistoryDlg::PrintClick()
{
    if (FSumWCE.isEmpty())
        return;
    // Override cursors form a stack, so this call needs exactly one restore; that comes before
    // Show, so the page does not open under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    THtmlReport report(windowTitle());
    BuildReport(report);
    QApplication::restoreOverrideCursor();
    report.Show();
}
