#include "kernel/forms/ToolHintsDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/ToolHintsMgr.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/EmptyRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

#include <utility>

namespace toolhintsdlgtest {

namespace {

QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

class TTipsTools : public IDbToolsMgr
{
public:
    explicit TTipsTools(IToolHintsMgrPtr Hints) : FHints(std::move(Hints)) {}
    std::shared_ptr<IToolHintsMgr> GetToolHints() override { return FHints; }

private:
    IToolHintsMgrPtr FHints;
};

class TTipsRegistry : public TEmptyRegistry
{
public:
    explicit TTipsRegistry(IDbToolsMgrPtr Tools) : FTools(std::move(Tools)) {}
    IDbToolsMgrPtr GetDbTools() const override { return FTools; }
    void SetDbTools(const IDbToolsMgrPtr& Value) override { FTools = Value; }
    void FreeInterfaces() override { FTools.reset(); }

private:
    IDbToolsMgrPtr FTools;
};

struct TShownReport
{
    QString Title;
    QStringList Lines;
    QStringList Attached;
};

class ToolHintsDlg : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSavedMap = Map;
        FSavedDesktop = DesktopIniFile;
        FSavedShow = THtmlReport::ShowWindow;
        Hints = std::make_shared<TToolHintsMgr>();
        Map = std::make_shared<TTipsRegistry>(std::make_shared<TTipsTools>(Hints));
        Desktop = TMapCfgStorage::Create();
        DesktopIniFile = Desktop->IniFileObject();
        THtmlReport::ShowWindow = [this](const QString& Title, const QString& FileName, const QStringList& Attached) {
            QFile page(FileName);
            const QString text = page.open(QIODevice::ReadOnly) ? AnsiDecode(page.readAll()) : QString();
            Reports.push_back({Title, text.split(QStringLiteral("\r\n")), Attached});
        };
    }
    void TearDown() override
    {
        THtmlReport::ShowWindow = FSavedShow;
        DesktopIniFile = FSavedDesktop;
        Map = FSavedMap;
    }

    // The tree as text: "Name(child,child)", in tree order.
    static QString Dump(TcrTreeView& Tree, PVirtualNode Parent = nullptr)
    {
        QStringList parts;
        for (PVirtualNode n = Tree.GetFirstChild(Parent ? Parent : Tree.RootNode()); n; n = Tree.GetNextSibling(n)) {
            const auto* d = Tree.GetNodeData<TToolHintNode>(n);
            const QString children = Dump(Tree, n);
            parts << d->Name + (children.isEmpty() ? QString() : QString(QLatin1Char('(') + children + QLatin1Char(')')));
        }
        return parts.join(QLatin1Char(','));
    }

    std::shared_ptr<TToolHintsMgr> Hints;
    std::shared_ptr<TMapCfgStorage> Desktop;
    std::vector<TShownReport> Reports;

private:
    IMapInterfacePtr FSavedMap;
    TCustomIniFile* FSavedDesktop = nullptr;
    decltype(THtmlReport::ShowWindow) FSavedShow;
};

TEST_F(ToolHintsDlg, GroupsDifferingInCaseMergeUnderTheSpellingReadLast)
{
    Hints->AddHint(u("Mapa\\Posun\\Táhněte myší."));
    Hints->AddHint(u("Samotný text"));
    Hints->AddHint(u("MAPA\\Zoom\\Kolečko myši."));
    Hints->AddHint(u("Tisk\\Okraje\\Nastavte okraje."));
    TToolHintsDlg form;
    form.FillTree();
    EXPECT_EQ(form.windowTitle(), u("Rady a tipy"));
    EXPECT_EQ(Dump(*form.Tree), u("MAPA(Posun,Zoom),Tisk(Okraje)"));
    PVirtualNode zoom = form.Tree->GetLastChild(form.Tree->GetFirstChild(form.Tree->RootNode()));
    EXPECT_EQ(form.Tree->GetNodeData<TToolHintNode>(zoom)->Text, u("Kolečko myši."));
    EXPECT_TRUE(form.Tree->GetNodeData<TToolHintNode>(form.Tree->GetFirstChild(form.Tree->RootNode()))->Text.isEmpty());
}

TEST_F(ToolHintsDlg, TreeIsSortedByNameInCzechOrderWithoutRegardToCase)
{
    for (const char* tip : {"Žádost\\t\\x", "chyby\\t\\x", "Cesta\\t\\x", "čára\\t\\x", "hlavní\\t\\x", "a\\t\\x"})
        Hints->AddHint(u(tip));
    TToolHintsDlg form;
    form.FillTree();
    EXPECT_EQ(Dump(*form.Tree), u("a(t),Cesta(t),čára(t),hlavní(t),chyby(t),Žádost(t)"));
}

TEST_F(ToolHintsDlg, WithoutTheManagerTheTreeStaysEmpty)
{
    Map = std::make_shared<TTipsRegistry>(nullptr);
    TToolHintsDlg form;
    form.FillTree();
    EXPECT_EQ(form.Tree->RootNodeCount(), 0);
    form.DrawFocusedTip();
    EXPECT_TRUE(form.TipImage().isNull());
}

TEST_F(ToolHintsDlg, FocusedTipIsDrawnIntoThePicture)
{
    Hints->AddHint(u("Mapa\\Posun\\<b>Táhněte</b> mapu myší se stisknutým tlačítkem."));
    TToolHintsDlg form;
    form.resize(640, 400);
    form.FillTree();
    form.show();
    PVirtualNode group = form.Tree->GetFirstChild(form.Tree->RootNode());
    form.Tree->SetFocusedNode(group);
    const QRgb face = TColorToQColor(clBtnFace).rgb();
    ASSERT_FALSE(form.TipImage().isNull());
    EXPECT_EQ(form.TipImage().size(), form.Image->size());
    // A group has no text: the face colour alone.
    bool onlyFace = true;
    for (int y = 0; y < form.TipImage().height(); ++y)
        for (int x = 0; x < form.TipImage().width(); ++x)
            onlyFace = onlyFace && form.TipImage().pixel(x, y) == face;
    EXPECT_TRUE(onlyFace);

    form.Tree->SetFocusedNode(form.Tree->GetFirstChild(group));
    int inked = 0;
    for (int y = 0; y < form.TipImage().height(); ++y)
        for (int x = 0; x < form.TipImage().width(); ++x)
            inked += form.TipImage().pixel(x, y) != face;
    EXPECT_GT(inked, 50);
    // Nothing left of the left margin.
    for (int y = 0; y < form.TipImage().height(); ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(form.TipImage().pixel(x, y), face) << x << "," << y;
    EXPECT_FALSE(form.Image->pixmap().isNull());
}

TEST_F(ToolHintsDlg, ReportListsGroupsAndTipsWithTheirIconsAttached)
{
    const TAplikRes res;
    Hints->AddHint(u("Mapa\\Posun\\Tlačítka <icon=5> a <ICON=7> posunou mapu."));
    Hints->AddHint(u("Mapa\\Zoom\\Kolečko myši."));
    Hints->AddHint(u("Tisk\\Okraje\\Znovu <icon=5>."));
    TToolHintsDlg form;
    form.FillTree();
    form.ReportBtnClick();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Title, u("Novinky"));
    const QStringList& lines = Reports[0].Lines;
    const qsizetype h1 = lines.indexOf(u("<h1>Rady a tipy</h1>"));
    ASSERT_GE(h1, 0);
    const QStringList expected{
        u("<h1>Rady a tipy</h1>"),
        u("<table>"),
        u("<tr><th align=\"left\" colspan=\"2\">Mapa</th></tr>"),
        u("<tr><td valign=\"top\" width=\"160\">Posun</td><td>Tlačítka <img "
          "src=\"Icon5.png\"> a <img "
          "src=\"Icon7.png\"> posunou mapu.</td></tr>"),
        u("<tr><td valign=\"top\" width=\"160\">Zoom</td><td>Kolečko "
          "myši.</td></tr>"),
        u("<tr><th align=\"left\" colspan=\"2\">Tisk</th></tr>"),
        u("<tr><td valign=\"top\" width=\"160\">Okraje</td><td>Znovu <img "
          "src=\"Icon5.png\">.</td></tr>"),
        u("</table>"),
    };
    EXPECT_EQ(lines.mid(h1, expected.size()), expected);
    QStringList attached = Reports[0].Attached;
    attached.sort();
    EXPECT_EQ(attached, QStringList({u("Icon5.png"), u("Icon7.png")}));
}

TEST_F(ToolHintsDlg, ExpandedAndFocusedTipComeBackInTheNextDialog)
{
    Hints->AddHint(u("Mapa\\Posun\\a"));
    Hints->AddHint(u("Tisk\\Okraje\\b"));
    {
        TToolHintsDlg form;
        form.BeforeExecute();
        PVirtualNode tisk = form.Tree->GetLastChild(form.Tree->RootNode());
        form.Tree->SetExpanded(tisk, true);
        form.Tree->SetFocusedNode(form.Tree->GetFirstChild(tisk));
        form.FormStorage.OnSavePlacement(*Desktop->IniFileObject(), form.FormStorage.Section);
    }
    TToolHintsDlg form;
    form.BeforeExecute();
    PVirtualNode tisk = form.Tree->GetLastChild(form.Tree->RootNode());
    EXPECT_TRUE(form.Tree->Expanded(tisk));
    EXPECT_FALSE(form.Tree->Expanded(form.Tree->GetFirstChild(form.Tree->RootNode())));
    EXPECT_EQ(form.Tree->FocusedNode(), form.Tree->GetFirstChild(tisk));
}

} // namespace

} // namespace toolhintsdlgtest
