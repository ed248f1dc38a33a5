/*
 * Turns dated text lines into a two-level tree and the tree into an HTML report. Execute creates a
 * dialog as the holder of the tree and the settings, without showing it itself: it reads the last
 * shown date, lets FillTree filter and group the lines, opens the report if any remain, then
 * stores the date. FillTree must run before ReportLines, which reads only the tree. FLastShow is
 * both the input of the filter and, after FillTree, the new value to store.
 */
#include "kernel/app/NewsDlg.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/HtmlReport.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

const QString TNewsDlg::LastShowKey = QStringLiteral("LastShow");

namespace {

const QString cSection = QStringLiteral("NewsDlg");

struct TEntry
{
    TDateTime Date = 0;
    int Index = 0;
    QString Text;
};

// "d.m.yyyy=text"; false when the date cannot be read.
bool ParseEntry(const QString& Line, TEntry& Entry)
{
    // The first equals sign splits the line, so the text may contain more: "2.3.2026=a=b" gives
    // the text "a=b". A missing sign (-1) and an empty date (0) are both refused.
    const qsizetype eq = Line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QDate date = QDate::fromString(Line.left(eq).trimmed(), QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        return false;
    Entry.Date = QDateToDateTime(date);
    Entry.Text = Line.mid(eq + 1).trimmed();
    return true;
}

// Dates closer than a second are one date.
bool CloseDates(TDateTime A, TDateTime B)
{
    // A TDateTime counts days, so a second is 1/86400, about 0.0000116. A difference of 0.000005
    // (0.43 s) is one date, 0.00002 (1.7 s) is two.
    return std::abs(A - B) < 1.0 / SecsPerDay;
}

} // namespace

TNewsDlg::TNewsDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(cSection);
    setWindowTitle(QStringLiteral("Novinky"));
    Tree = new TcrTreeView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    // The static text of a node is the entry and its normal text the date, which is empty for the
    // second and later entries of a date.
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int, TVSTTextType TextType,
                             QString& CellText) {
        if (const auto* data = Tree->GetNodeData<TNewsNode>(Node))
            CellText = TextType == ttStatic ? data->Text : data->DateText;
    };
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    connect(sbtClose, &QPushButton::clicked, this, [this] { done(1); });
    ReportBtn = new QPushButton(QStringLiteral("Report"), this);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    connect(ReportBtn, &QPushButton::clicked, this, &TNewsDlg::ReportBtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ReportBtn);
    buttons->addStretch(1);
    buttons->addWidget(sbtClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Tree, 1);
    lay->addLayout(buttons);
}

const QStringList& TNewsDlg::KernelNews()
{
    // A line whose date does not parse, such as "31.2.2026=text", is dropped silently by FillTree.
    // A line added with a date not later than the one a user was last shown reaches that user only
    // through ShowAll.
    static const QStringList news = {
        QStringLiteral("12.1.2026=Mapové jádro na Linuxu s Qt 6: vlastní kreslení mapy, vrstvy a režimy"),
        QStringLiteral("12.1.2026=Vestavěný aplikační server nad databází SQLite"),
        QStringLiteral("2.3.2026=Přihlášení, práva uživatelů a skupin, šablony nastavení"),
        QStringLiteral("2.3.2026=Vlastní nástrojové panely a horké klávesy"),
        QStringLiteral("20.4.2026=Grafické soubory, definice stylů, hladiny a editor definic"),
        QStringLiteral("8.6.2026=Import a export výkresů DGN a souborů shapefile"),
        QStringLiteral("8.6.2026=Vyhledání souřadnice v S-JTSK a WGS 84"),
        QStringLiteral("14.9.2026=Archiv změn a zámky objektů"),
        QStringLiteral("14.9.2026=Tisk mapy, náhled tisku a tiskové šablony"),
        QStringLiteral("18.12.2026=Kontrola synchronizace při přihlášení"),
        QStringLiteral("18.12.2026=Dialog O aplikaci a seznam novinek"),
    };
    return news;
}

void TNewsDlg::Execute(bool ShowAll)
{
    TNewsDlg dlg;
    dlg.FShowAll = ShowAll;
    // Without the desktop storage the date is 0, so each entry dated after that counts as new, and
    // nothing is remembered afterwards.
    dlg.FLastShow = DesktopIniFile ? DesktopIniFile->ReadDate(cSection, LastShowKey, 0) : 0;
    // The report comes before the write below, so an exception from it leaves the stored date as
    // it was. When nothing is left to show, FLastShow is unchanged and the same date is written
    // back.
    if (dlg.FillTree())
        dlg.ReportBtnClick();
    if (DesktopIniFile)
        // Written in the form it is read back in: the desktop storage keeps
        // dates as dates, not as numbers.
        DesktopIniFile->WriteDate(cSection, LastShowKey, dlg.FLastShow);
}

// With 14.9.2026 as the last date and the kernel's entries alone, only the two of 18.12.2026 pass
// the filter: the first becomes a top node, the second its child, and FLastShow becomes
// 18.12.2026.
bool TNewsDlg::FillTree()
{
    const TScreenCursorScope hourGlass(crHourGlass);
    // A copy, so what the application does to the list does not reach the static one.
    QStringList lines = KernelNews();
    if (Map && Map->GetLayers())
        if (const auto grf = GrfLayer())
            if (const auto app = grf->GetApp())
                app->RegisterNews(lines);
    std::vector<TEntry> entries;
    for (const QString& line : lines) {
        TEntry e;
        if (!ParseEntry(line, e))
            continue;
        if (!FShowAll && !(e.Date > FLastShow && !CloseDates(e.Date, FLastShow)))
            continue;
        e.Index = int(entries.size());
        entries.push_back(std::move(e));
    }
    Tree->BeginUpdate();
    // Cleared before the check for no entries, so an empty result leaves no earlier nodes behind.
    // Both ways out must call EndUpdate.
    Tree->Clear();
    if (entries.empty()) {
        Tree->EndUpdate();
        return false;
    }
    // The grouping below compares an entry only with the current group, so equal dates must be
    // neighbours. The stable sort also keeps entries of one date in their listed order.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) {
        return !CloseDates(A.Date, B.Date) && A.Date < B.Date;
    });
    // Starting from the old date keeps the remembered one from going back when ShowAll lists only
    // older entries. FLastShow itself must stay unchanged until the loop ends, because isNew is
    // measured against it.
    TDateTime newest = FLastShow;
    PVirtualNode group = nullptr;
    TDateTime groupDate = 0;
    for (const TEntry& e : entries) {
        const bool isNew = e.Date > FLastShow && !CloseDates(e.Date, FLastShow);
        if (!group || !CloseDates(e.Date, groupDate)) {
            // A new date goes above the earlier ones: the newest comes first.
            PVirtualNode first = Tree->GetFirstChild(Tree->RootNode());
            group = first ? Tree->InsertNode(first, amInsertBefore) : Tree->AddChild(Tree->RootNode());
            group->Data = TNewsNode{isNew, DateToStr(e.Date), e.Text};
            groupDate = e.Date;
        } else {
            PVirtualNode child = Tree->AddChild(group);
            child->Data = TNewsNode{isNew, QString(), e.Text};
            Tree->SetExpanded(group, true);
        }
        newest = std::max(newest, e.Date);
    }
    Tree->EndUpdate();
    FLastShow = newest;
    return true;
}

QStringList TNewsDlg::ReportLines()
{
    QStringList out{QStringLiteral("<h1>Novinky</h1>"), QStringLiteral("<table>")};
    const auto bold = [](const QString& Text, bool On) {
        return On ? QStringLiteral("<b>") + Text + QStringLiteral("</b>") : Text;
    };
    for (PVirtualNode node = Tree->GetFirstChild(Tree->RootNode()); node; node = Tree->GetNextSibling(node)) {
        const auto* data = Tree->GetNodeData<TNewsNode>(node);
        if (!data)
            continue;
        // The date cell spans the row of its first entry and those of the children, which
        // therefore have just one cell: a date with two entries has one child and a rowspan of 2.
        const int children = Tree->ChildCount(node);
        // The text is escaped before the bold tags are put round it, so markup characters in an
        // entry show as text while the tags still work.
        out << QStringLiteral("<tr><td valign=\"top\" rowspan=\"%1\"><b>").arg(children + 1) +
                   data->DateText.toHtmlEscaped() + QStringLiteral("</b></td><td>") +
                   bold(data->Text.toHtmlEscaped(), data->New) + QStringLiteral("</td></tr>");
        for (PVirtualNode child = Tree->GetFirstChild(node); child; child = Tree->GetNextSibling(child))
            if (const auto* c = Tree->GetNodeData<TNewsNode>(child))
                out << QStringLiteral("<tr><td>") + bold(c->Text.toHtmlEscaped(), c->New) +
                           QStringLiteral("</td></tr>");
    }
    out << QStringLiteral("</table>");
    return out;
}

void TNewsDlg::ReportBtnClick()
{
    THtmlReport report(QStringLiteral("Novinky"));
    for (const QString& line : ReportLines())
        report.Add(line);
    report.Show();
}
