#pragma once
// All tips of the tool-hints manager ("Rady a tipy"): a tree of titles
// grouped by topic beside the focused tip drawn as formatted text, and the
// whole collection as an HTML report with the icons it refers to.
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"

#include <QImage>

class QLabel;
class QPushButton;
class QSplitter;

// A node of the tree: a group or title, and the tip's body (empty for a group).
struct TToolHintNode
{
    QString Name;
    QString Text;
};

class TToolHintsDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TToolHintsDlg(QWidget* Owner = nullptr);
    ~TToolHintsDlg() override;

    static void Execute();

    void BeforeExecute() override;

    // Builds the tree from the tips of the running program's manager.
    void FillTree();
    // Draws the focused tip into the picture; nothing without a focused node.
    void DrawFocusedTip();
    // The whole tree as the report "Novinky".
    void ReportBtnClick();

    // The picture last drawn.
    const QImage& TipImage() const { return FTipImage; }

    TcrTreeView* Tree = nullptr;
    QLabel* Image = nullptr;
    QSplitter* FlatSplitter1 = nullptr;
    QPushButton* sbtClose = nullptr;
    QPushButton* ReportBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    QString FFontName;
    int FFontSize = 0;
    QImage FTipImage;
};
