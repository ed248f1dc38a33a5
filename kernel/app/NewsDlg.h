#pragma once
// The program's dated news: the entries newer than those last shown come up
// once after each start of the user interface, and the menu command shows
// them all. They are shown as the report "Novinky", newest date first, the
// entries of one date in their listed order, the unseen ones in bold.
#include "kernel/base/DateTime.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"

class QPushButton;

// One entry in the tree: a date's first entry carries the date text.
struct TNewsNode
{
    bool New = false;
    QString DateText;
    QString Text;
};

class TNewsDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TNewsDlg(QWidget* Owner = nullptr);

    TcrTreeView* Tree = nullptr;
    QPushButton* sbtClose = nullptr;
    QPushButton* ReportBtn = nullptr;
    bool FShowAll = false;
    TDateTime FLastShow = 0;

    // Shows the news not shown yet (or all with ShowAll) and remembers the
    // newest date shown.
    static void Execute(bool ShowAll);

    // The kernel's own entries, "d.m.yyyy=text".
    static const QStringList& KernelNews();
    // Collects, filters, orders and groups the entries; false when none is
    // left to show.
    bool FillTree();
    // The tree as the report "Novinky".
    void ReportBtnClick();
    // The report's lines, as ReportBtnClick writes them.
    QStringList ReportLines();

    // Where the newest shown date is kept: the dialog's placement section.
    static const QString LastShowKey;
};
