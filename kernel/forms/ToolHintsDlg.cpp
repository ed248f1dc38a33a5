#include "kernel/forms/ToolHintsDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/ToolHintsIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/HtmlText.h"
#include "kernel/forms/HtmlReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString TipSeparator = QStringLiteral("\\");

IToolHintsMgrPtr toolHints()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetToolHints() : nullptr;
}

// The hourglass while the tree is built, the previous pointer afterwards.
class THourGlass
{
public:
    THourGlass() : FSaved(Screen::Cursor()) { Screen::SetCursor(crHourGlass); }
    ~THourGlass() { Screen::SetCursor(FSaved); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor FSaved;
};

} // namespace

TToolHintsDlg::TToolHintsDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("ToolHintsDlg"));
    setWindowTitle(QStringLiteral("Rady a tipy"));
    resize(640, 400);
    FormStorage.Section = objectName();

    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    TStringTreeOptions& options = Tree->TreeOptions();
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    options.SetMiscOptions(misc);
    Tree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType, QString& CellText) {
        if (const auto* data = Sender->GetNodeData<TToolHintNode>(Node))
            CellText = data->Name;
    };
    Tree->OnGetNodeName = [](TcrCustomTreeView* Sender, PVirtualNode Node, QString& NodeName) {
        if (const auto* data = Sender->GetNodeData<TToolHintNode>(Node))
            NodeName = data->Name;
    };
    // Groups stand out from the tips below them.
    Tree->OnPaintText = [](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node, int, TVSTTextType) {
        const auto* data = Sender->GetNodeData<TToolHintNode>(Node);
        if (data && data->Text.isEmpty()) {
            QFont font = Canvas.font();
            font.setBold(true);
            Canvas.setFont(font);
        }
    };
    Tree->OnCompareNodes = [](TCustomVirtualStringTree* Sender, PVirtualNode Node1, PVirtualNode Node2, int,
                              int& Result) {
        const auto* a = Sender->GetNodeData<TToolHintNode>(Node1);
        const auto* b = Sender->GetNodeData<TToolHintNode>(Node2);
        Result = a && b ? AnsiCompareText(a->Name, b->Name) : 0;
    };
    Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { DrawFocusedTip(); };

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setMinimumSize(1, 1);
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    FlatSplitter1 = new QSplitter(Qt::Horizontal, this);
    FlatSplitter1->setObjectName(QStringLiteral("FlatSplitter1"));
    FlatSplitter1->addWidget(Tree);
    FlatSplitter1->addWidget(Image);
    FlatSplitter1->setStretchFactor(1, 1);
    FlatSplitter1->setSizes({220, 420});
    connect(FlatSplitter1, &QSplitter::splitterMoved, this, [this] { DrawFocusedTip(); });

    ReportBtn = new QPushButton(QStringLiteral("Report"), this);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    connect(ReportBtn, &QPushButton::clicked, this, [this] { ReportBtnClick(); });
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    connect(sbtClose, &QPushButton::clicked, this, &QDialog::reject);

    FormStorage.OnSavePlacement = [this](TCustomIniFile&, const QString&) {
        if (DesktopIniFile)
            Tree->SaveBodyLayout(DesktopIniFile, FormStorage.Section, true);
    };

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ReportBtn);
    buttons->addStretch(1);
    buttons->addWidget(sbtClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(FlatSplitter1, 1);
    main->addLayout(buttons);
}

TToolHintsDlg::~TToolHintsDlg() = default;

void TToolHintsDlg::Execute()
{
    TxForm::Execute<TToolHintsDlg>();
}

void TToolHintsDlg::BeforeExecute()
{
    FillTree();
    if (DesktopIniFile)
        Tree->LoadBodyLayout(DesktopIniFile, FormStorage.Section, true);
    DrawFocusedTip();
    Tree->setFocus();
}

void TToolHintsDlg::FillTree()
{
    const THourGlass hourGlass;
    Tree->BeginUpdate();
    Tree->Clear();
    const IToolHintsMgrPtr hints = toolHints();
    if (hints) {
        FFontName = hints->GetFontName();
        FFontSize = hints->GetFontSize();
        for (int i = 0; i < hints->HintCount(); ++i) {
            QString text = hints->Hint(i);
            PVirtualNode parent = Tree->RootNode();
            while (TokenCount(text, TipSeparator) > 1) {
                const QString part = GetToken(text, 0, TipSeparator);
                // The last child of that name, so that a tip read later
                // joins the group its predecessors made.
                PVirtualNode node = nullptr;
                for (PVirtualNode child = Tree->GetLastChild(parent); child; child = Tree->GetPreviousSibling(child))
                    if (const auto* data = Tree->GetNodeData<TToolHintNode>(child);
                        data && AnsiSameText(data->Name, part)) {
                        node = child;
                        break;
                    }
                if (!node)
                    node = Tree->AddChildren(parent, {std::any(TToolHintNode{})}).front();
                auto* data = Tree->GetNodeData<TToolHintNode>(node);
                data->Name = part;
                text = DeleteToken(text, 0, TipSeparator);
                if (TokenCount(text, TipSeparator) == 1)
                    data->Text = text;
                parent = node;
            }
        }
    }
    Tree->SortTree(-1, sdAscending);
    Tree->EndUpdate();
}

void TToolHintsDlg::DrawFocusedTip()
{
    PVirtualNode node = Tree->FocusedNode();
    if (!node)
        return;
    const QSize size = Image->size();
    FTipImage = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter canvas(&FTipImage);
    canvas.fillRect(QRect(-1, -1, size.width() + 2, size.height() + 2), TColorToQColor(clBtnFace));
    const auto* data = Tree->GetNodeData<TToolHintNode>(node);
    if (data && !data->Text.isEmpty()) {
        QFont font(FFontName.isEmpty() ? canvas.font().family() : FFontName);
        if (FFontSize > 0)
            font.setPointSize(FFontSize);
        canvas.setFont(font);
        canvas.setBrush(Qt::NoBrush);
        QRect rect;
        rect.setLeft(10);
        rect.setTop(20);
        rect.setRight(size.width() - 5);
        rect.setBottom(0);
        DrawHTMLText(canvas, data->Text, rect, 0, 1, 0, 0);
    }
    canvas.end();
    Image->setPixmap(QPixmap::fromImage(FTipImage));
}

void TToolHintsDlg::resizeEvent(QResizeEvent* Event)
{
    TxForm::resizeEvent(Event);
    DrawFocusedTip();
}

void TToolHintsDlg::ReportBtnClick()
{
    THtmlReport report(QStringLiteral("Novinky"));
    report.Add(QStringLiteral("<h1>Rady a tipy</h1>"));
    report.Add(QStringLiteral("<table>"));
    QList<QPair<QString, int>> icons;
    for (PVirtualNode node = Tree->GetFirst(); node; node = Tree->GetNext(node)) {
        const auto* data = Tree->GetNodeData<TToolHintNode>(node);
        if (!data)
            continue;
        if (data->Text.isEmpty())
            report.Add(QStringLiteral("<tr><th align=\"left\" colspan=\"2\">") + data->Name +
                       QStringLiteral("</th></tr>"));
        else
            report.Add(QStringLiteral("<tr><td valign=\"top\" width=\"160\">") + data->Name +
                       QStringLiteral("</td><td>") + HtmlIconsToImages(data->Text, icons) +
                       QStringLiteral("</td></tr>"));
    }
    for (const auto& icon : icons)
        report.AddIcon(icon.first, icon.second);
    report.Add(QStringLiteral("</table>"));
    report.Show();
}
