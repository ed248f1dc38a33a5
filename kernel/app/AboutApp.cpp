/*
 * Shows the application's about dialog: a few labels above a two-column tree of build, connection,
 * licence, layer, memory, screen and installation details. The constructor only builds the
 * widgets; FormShown fills them when the dialog appears. Nodes gathers the facts as a flat list in
 * display order, where a row of level 0 opens a group and the rows of level 1 after it belong to
 * that group, and FormShown turns the list into tree nodes. Most facts come from services reached
 * through the global Map, and a section whose service is absent is left out.
 */
#include "kernel/app/AboutApp.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Paths.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "platform/engine/EngineVersion.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <malloc.h>
#include <sys/sysinfo.h>

const QString TfrmAboutApp::HomePage = QStringLiteral("https://karbolinex.example.org");
// Kept as a replaceable function so that the way a link is opened can be swapped. It answers
// whether opening succeeded, and lblHomePageClick beeps when it did not.
std::function<bool(const QString& Url)> TfrmAboutApp::OpenUrl = [](const QString& Url) {
    return QDesktopServices::openUrl(QUrl(Url));
};

namespace {

// The versions of the application interface and of the graphic objects'
// stored form that this build speaks.
constexpr int cAppInterfaceMajor = 4, cAppInterfaceMinor = 9;
constexpr int cGrfObjectMajor = 1, cGrfObjectMinor = 4;

struct TModuleCaption
{
    TAppModule Module;
    // Holds UTF-8 bytes, so it has to be read with fromUtf8; a Latin-1 reading would spoil the
    // accented letters.
    const char* Caption;
};

const TModuleCaption cModules[] = {
    {amArchive, "Archiv"},        {amWCE, "Mobilní zařízení"},  {amPE, "Pasport"},
    {amREM, "Připomínky"},        {amStreetView, "Street View"}, {amCodebook, "Číselníky"},
    {amCompany, "Firmy"},         {amTD, "Technická data"},     {amTemplate, "Šablony"},
    {amPelmo, "Pelmo"},           {amCommonUserInfo, "Společné údaje uživatelů"},
};

QString Grouped(qint64 Value)
{
    // Thousands separated by blanks, as "# ### ### ###" writes them.
    QString digits = QString::number(Value);
    // Works from the right, so the positions still to come are not shifted by the blanks already
    // put in: 1234567 becomes "1234 567" at i = 4 and "1 234 567" at i = 1. Stopping above 0 keeps
    // 123 from getting a leading blank. Callers pass sizes, never negative numbers; a minus sign
    // would be counted as a digit.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

// Collects rows in the order they are to be shown; the order matters, because a row of level 1 has
// no other tie to its group than coming after it.
class TAboutTree
{
public:
    QList<TAboutNode> Nodes;
    void Add(int Level, const QString& Name, const QString& Value = QString())
    {
        Nodes << TAboutNode{Level, Name, Value};
    }
};

} // namespace

TfrmAboutApp::TfrmAboutApp(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmAboutApp"));
    setWindowTitle(QStringLiteral("O aplikaci"));
    setMinimumSize(500, 400);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    lblAppName = new QLabel(this);
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    lblAppName->setAlignment(Qt::AlignCenter);
    QFont big = lblAppName->font();
    // The font may be sized in pixels (no point size): double whichever it has.
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() * 2);
    else if (big.pixelSize() > 0)
        big.setPixelSize(big.pixelSize() * 2);
    big.setBold(true);
    lblAppName->setFont(big);
    const auto label = [this](const char* Name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(Name));
        return l;
    };
    lblCompanyName = label("lblCompanyName");
    lblFileDescription = label("lblFileDescription");
    lblVersion = label("lblVersion");
    lblLegalCopyright = label("lblLegalCopyright");
    lblHomePage = label("lblHomePage");
    lblHomePage->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the click is caught in eventFilter.
    lblHomePage->installEventFilter(this);
    Tree = new TcrTreeView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->Header().Columns().Add()->SetText(QStringLiteral("Název"));
    Tree->Header().Columns().Add()->SetText(QStringLiteral("Hodnota"));
    Tree->Header().Columns()[0]->SetWidth(220);
    // Relies on FormShown storing exactly this pair type in each node. Column 1 shows the value
    // and any other column the name; a node without such data leaves Text as it was.
    Tree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                         QString& Text) {
        if (const auto* d = Sender->GetNodeData<QPair<QString, QString>>(Node))
            Text = Column == 1 ? d->second : d->first;
    };
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    connect(sbtClose, &QPushButton::clicked, this, [this] { done(1); });

    auto* top = new QHBoxLayout;
    top->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* labels = new QVBoxLayout;
    for (QLabel* l : {lblAppName, lblCompanyName, lblFileDescription, lblVersion, lblLegalCopyright, lblHomePage})
        labels->addWidget(l);
    top->addLayout(labels, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(sbtClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(Tree, 1);
    lay->addLayout(bottom);
}

// The dialog lives on the stack for one showing only, so each call starts with new widgets and
// freshly gathered facts.
void TfrmAboutApp::Execute()
{
    TfrmAboutApp dlg;
    dlg.DoExecute();
}

// The name from the service wins; without Map, without the service or with an empty name, the
// program's file name without its last suffix is used.
QString TfrmAboutApp::AppNameText()
{
    if (Map && Map->GetAsc()) {
        const QString name = Map->GetAsc()->GetAppName();
        if (!name.isEmpty())
            return name;
    }
    return QFileInfo(GetExeFileName()).completeBaseName();
}

// The name ends at the first equals sign and the value starts after the last one, so "A=B=C" gives
// A and C, and "A=" gives an empty value. An item without the sign appears in both columns.
TAboutNode TfrmAboutApp::AppVarNode(const QString& Item)
{
    const qsizetype first = Item.indexOf(QLatin1Char('='));
    if (first < 0)
        return {1, Item, Item};
    return {1, Item.left(first), Item.mid(Item.lastIndexOf(QLatin1Char('=')) + 1)};
}

// Only the first screen carries the caption, so the others read as its continuation, though all
// are of level 0. A row looks like "Primární [1920 x 1080] 96 DPI"; no screens give no rows.
QList<TAboutNode> TfrmAboutApp::ScreenNodes(const QList<TAboutScreen>& Screens)
{
    QList<TAboutNode> out;
    for (const TAboutScreen& s : Screens)
        out << TAboutNode{0, out.isEmpty() ? QStringLiteral("Monitory") : QString(),
                          (s.Primary ? QStringLiteral("Primární") : QStringLiteral("Sekundární")) +
                              QStringLiteral(" [%1 x %2] %3 DPI").arg(s.Width).arg(s.Height).arg(s.Dpi)};
    return out;
}

QList<TAboutNode> TfrmAboutApp::Nodes()
{
    TAboutTree t;
    // Null both without Map and without the service; the sections that depend on it test this one
    // pointer.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    t.Add(0, QStringLiteral("Sestavení"), exe.exists() ? exe.lastModified().toString(QStringLiteral("dd.MM.yyyy"))
                                                         : QString());
    t.Add(1, QStringLiteral("Aplikační rozhraní"),
          QStringLiteral("ver. %1.%2").arg(cAppInterfaceMajor).arg(cAppInterfaceMinor));
    t.Add(1, QStringLiteral("Databázové rozhraní"),
          SqliteBackendVersion());
    t.Add(1, QStringLiteral("Grafický objekt"), QStringLiteral("ver. %1.%2").arg(cGrfObjectMajor).arg(cGrfObjectMinor));
    t.Add(1, QStringLiteral("Platforma"), QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture());
    t.Add(1, QStringLiteral("Varianta sest."), QStringLiteral("Finální"));

    if (asc) {
        // An empty address and the "<dll>" marker both mean the server runs inside the program, so
        // no address row is added for them.
        const bool embedded = asc->ServerAddress().isEmpty() || asc->ServerAddress() == QStringLiteral("<dll>");
        if (embedded) {
            t.Add(0, QStringLiteral("Připojení"), QStringLiteral("Nesíťová verze, VAD Avozod linkovaný v DLL"));
        } else {
            t.Add(0, QStringLiteral("Připojení"),
                  QStringLiteral("Síťová verze, připojeno ke vzdálenému VAD Avozodu"));
            t.Add(1, QStringLiteral("Adresa serveru"), asc->ServerAddress());
        }
        t.Add(1, QStringLiteral("Server"), asc->ServerName());
        t.Add(1, QStringLiteral("Verze"), asc->ServerVersionInfo());
        // The corners in the coordinate form the user chose, as the status bar shows positions.
        const TMapRectF r = asc->GetWorkingRect();
        const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
        // Without a configuration service the corners still need some form, and S-JTSK is the
        // fallback. The second corner gets a row with an empty name under the first.
        const TCoordFormat format = cfg ? cfg->GetCoordFormat() : cfJTSKmm;
        t.Add(0, QStringLiteral("Pracovní meze"), FormatCoord(r.P1, format, QStringLiteral("[%s, %s]")));
        t.Add(1, QString(), FormatCoord(r.P2, format, QStringLiteral("[%s, %s]")));
    }
    // The notices name what this build actually ships.
    t.Add(0, QStringLiteral("Licence třetích stran"),
          QStringLiteral("Qt 6 (LGPL 3), SQLite (volné dílo), libcurl (licence curl); ikony jsou vlastní kresbou "
                         "programu"));
    t.Add(1, QString(), QStringLiteral("https://www.qt.io/licensing/"));
    t.Add(0, QStringLiteral("Licence Google Maps API"),
          QStringLiteral("Použití služby Street View se řídí licenčními podmínkami poskytovatele služby"));
    const QString key = ReadApiKey(aksClient);
    if (!key.isEmpty())
        t.Add(0, QStringLiteral("API Key"), key.left(5) + QStringLiteral(" *********** ") + key.right(3));

    if (Map && Map->GetLayers()) {
        t.Add(0, QStringLiteral("Mapové vrstvy"));
        // Walks the layer types as integers, so the enumeration must stay without gaps from ltDig
        // to ltSap and LayerTypeCaptions must be indexed by the same numbers. A layer that is
        // absent is still listed, marked with "x " and without a value; the two blanks before the
        // others keep the captions in line.
        for (int l = ltDig; l <= ltSap; ++l) {
            const auto layer = Map->GetLayers()->GetLayer(TLayerType(l));
            if (layer)
                t.Add(1, QStringLiteral("  ") + LayerTypeCaptions[l], layer->DataFileInfo());
            else
                t.Add(1, QStringLiteral("x ") + LayerTypeCaptions[l]);
        }
    }
    t.Add(0, QStringLiteral("Aplikační moduly"));
    for (const TModuleCaption& m : cModules)
        t.Add(1, QStringLiteral("  ") + QString::fromUtf8(m.Caption));
    if (asc) {
        t.Add(0, QStringLiteral("Aplikační proměnné"));
        // Empty parts are skipped, so a closing semicolon does not produce a blank row.
        for (const QString& item : asc->AppVars().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            t.Nodes << AppVarNode(item);
    }
    t.Add(0, QStringLiteral("Operační systém"), QSysInfo::prettyProductName() + QLatin1Char(' ') +
                                                     QSysInfo::kernelVersion());
    struct sysinfo si{};
    if (sysinfo(&si) == 0) {
        // The kernel gives the sizes in multiples of mem_unit; a zero is taken as single bytes, so
        // the product does not vanish. The product is formed in 64 bits before the division:
        // 8589934592 bytes become 8388608 and print as "8 388 608 kB".
        const qint64 unit = si.mem_unit ? si.mem_unit : 1;
        t.Add(0, QStringLiteral("Fyzická pamět"),
              QStringLiteral("celková ") + Grouped(qint64(si.totalram) * unit / 1024) + QStringLiteral(" kB"));
        // Counts free memory and buffers but not the page cache, so the figure can be well below
        // what programs could still obtain.
        t.Add(1, QString(),
              QStringLiteral("volná ") + Grouped(qint64(si.freeram + si.bufferram) * unit / 1024) +
                  QStringLiteral(" kB"));
    }
    const struct mallinfo2 mi = mallinfo2();
    // Adds the bytes in use in the allocator's arenas to those in separately mapped blocks. This
    // covers what was allocated through malloc, not the whole size of the process. mallinfo2 has
    // fields of type size_t, so sums above 2 GB do not wrap.
    t.Add(0, QStringLiteral("Využití paměti"), Grouped(qint64(mi.uordblks + mi.hblkhd)) + QStringLiteral(" B"));
    QList<TAboutScreen> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens())
        screens << TAboutScreen{s == primary, s->size().width(), s->size().height(),
                                qRound(s->logicalDotsPerInch())};
    t.Nodes << ScreenNodes(screens);
    if (asc) {
        const QString installed = asc->UpdateVersion();
        const QStringList pairs = installed.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Only a list of pairs is an installation; a missing connection
        // answers a sentence.
        if (!pairs.isEmpty() && installed.contains(QLatin1Char('='))) {
            t.Add(0, QStringLiteral("Aktuální instalace"));
            for (const QString& p : pairs) {
                // In a list such as "A=1, B=2" the second part starts with a blank, which would
                // otherwise end up in the name.
                TAboutNode n = AppVarNode(p.trimmed());
                t.Nodes << n;
            }
        }
    }
    return t.Nodes;
}

void TfrmAboutApp::FormShown()
{
    QImage logo;
    if (LoadResourceBitmap(QStringLiteral("RIVODIDO"), logo))
        imgLogo->setPixmap(QPixmap::fromImage(logo));
    lblAppName->setText(AppNameText());
    lblCompanyName->setText(QCoreApplication::organizationName());
    lblFileDescription->setText(QStringLiteral("Geografický informační systém dopravních nehod"));
    lblVersion->setText(QStringLiteral("verze ") + QCoreApplication::applicationVersion());
    lblLegalCopyright->setText(QStringLiteral("© ") + QCoreApplication::organizationName());
    lblHomePage->setText(HomePage);
    Tree->BeginUpdate();
    // Showing the form again would otherwise append a second copy of all rows.
    Tree->Clear();
    // parents[level] is the node under which a row of that level hangs. "Sestavení" at level 0
    // goes under the root and becomes parents[1], so the level 1 rows after it land beneath it
    // until the next level 0 row takes its place. The third slot only gives the level + 1 store of
    // a level 1 row somewhere to go.
    PVirtualNode parents[3] = {Tree->RootNode(), nullptr, nullptr};
    for (const TAboutNode& n : Nodes()) {
        // Keeps the index within parents for any level a row may carry; deeper rows are shown at
        // level 1.
        const int level = std::clamp(n.Level, 0, 1);
        PVirtualNode parent = parents[level] ? parents[level] : Tree->RootNode();
        PVirtualNode node = Tree->AddChild(parent);
        // The type has to match the one OnGetText asks for, or the row stays without text.
        node->Data = QPair<QString, QString>(n.Name, n.Value);
        parents[level + 1] = node;
        if (level == 0)
            Tree->SetExpanded(node, true);
    }
    Tree->EndUpdate();
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Opens the address the label shows, which FormShown sets from HomePage. An empty OpenUrl counts
// as a failure like a false answer, and the beep is left out when there is no sound service.
void TfrmAboutApp::lblHomePageClick()
{
    if (OpenUrl && OpenUrl(lblHomePage->text()))
        return;
    if (Map && Map->GetSound())
        Map->GetSound()->Beep(btError);
}

// Reacts to the release of any mouse button over the label and consumes that event; everything
// else goes on to the base form, whose own filtering would stop working without that call.
bool TfrmAboutApp::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == lblHomePage && Event->type() == QEvent::MouseButtonRelease) {
        lblHomePageClick();
        return true;
    }
    return TxForm::eventFilter(Watched, Event);
}
