/*
 * Builds a frameless splash window from six labels and fills them each time it is shown. The show
 * event loads the logo, reads the version of the program's module, has a random tip drawn, and
 * then sizes and centres the window. A tip is painted into an image in two passes, first measuring
 * the body text and then drawing it, so the picture's height fits the text. The tips come from a
 * fixed table whose length is repeated as 54 in the code that picks and checks an index.
 */
#include "kernel/app/SplashApp.h"

#include "kernel/controls/HtmlText.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/SystemRoutines.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The colour behind the tip and the width of the tip picture.
const QColor cTipColor(236, 236, 232);
// The tip's label and image share this width, and text wraps 5 pixels before its right edge. The
// height is calculated for each tip.
constexpr int cTipWidth = 360;
// Lower bound for the picture's height, so that a very short tip still gets a proper panel.
constexpr int cTipMinHeight = 60;

} // namespace

// The resources of a static library are registered by a call at file scope.
static void initAppResources() { Q_INIT_RESOURCE(app); }

// Each entry holds one or two heading parts and the body, separated by a backslash. Bodies may
// contain markup such as <b>, <i> or <icon=28>; headings are drawn as plain text, which is why
// "Y<X" can stand there as it is. When adding or removing a tip, change the 54 here, in the
// header, in showEvent and in DrawTip together: a size larger than the list would leave null
// pointers at its end.
const char* const SplashTips[54] = {
    "Ovládání pohledu\\Kolečko myši\\Otáčením kolečka myši se pohled zvětšuje a zmenšuje kolem místa pod "
    "kurzorem; se stisknutým kolečkem se pohled posouvá.",
    "Ovládání pohledu\\Přenos výřezů\\Výřez jednoho mapového okna lze přenést do jiného okna, takže obě "
    "ukazují totéž místo.",
    "Ovládání pohledu\\Měřítko\\Měřítko pohledu lze zadat přímo číslem v panelu <b>Pohled</b>.",
    "Ovládání pohledu\\Paměť pohledů\\Pomocí tlačítek <icon=28> a <icon=29> se můžete vratit k jakémukoliv "
    "pohledu. Tlačítky se dají vyklopit všechny pohledy a lze libovolně vybírat podle náhledu, který se objeví, "
    "zdržíme-li se nad volbou déle.",
    "Ovládání pohledu\\Přesunout výřez\\Výřez se posouvá tažením myší v režimu posunu nebo šipkami na "
    "klávesnici.",
    "Ovládání pohledu\\Prostorový pohled\\Zkosením pohledu lze mapu sledovat jako z výšky pod úhlem.",
    "Ovládání pohledu\\Uložené pohledy\\Často používaný výřez si uložte pod jménem a vracejte se k němu "
    "jedním kliknutím.",
    "Ovládání pohledu\\Zvětšování\\Tažením obdélníku v režimu zvětšení se zobrazí právě vybraná oblast.",
    "Ovládání pohledu\\Poloha\\Souřadnice kurzoru ukazuje <i>stavový řádek</i>.",
    "Geodetické\\Meridiánová konvergence\\Sever mapy JTSK se od zeměpisného severu odchyluje o "
    "meridiánovou konvergenci.",
    "Geodetické\\Magnetická deklinace\\Magnetický sever se od zeměpisného liší o deklinaci, která se v čase "
    "mění.",
    "Geodetické\\Levotočivý systém\\Souřadnicový systém JTSK je <i>levotočivý</i>. Osa Y ukazuje doleva a "
    "osa X dolů",
    "Geodetické\\Y<X\\V systému JTSK je na území republiky souřadnice Y vždy menší než X.",
    "Geodetické\\Úhly\\Úhly lze zadávat a zobrazovat ve stupních i v grádech podle nastavení prostředí.",
    "Geodetické\\Přesnost\\Souřadnice se ukládají s přesností na milimetry.",
    "Geodetické\\Převody\\Souřadnice JTSK lze převést na WGS84 a zpět.",
    "Uliční síť\\Pasport komunikací\\Ke každému úseku ulice lze vést jeho stav a pasport.",
    "Uliční síť\\Nepojmenované ulice\\Úseky bez názvu ulice se hledají podle kódu úseku.",
    "Nastavení zobrazení\\Pořadí\\Pořadí vrstev určuje, co se kreslí navrchu.",
    "Nastavení zobrazení\\Hromadné nastavení\\Vlastnosti zobrazení lze nastavit více vrstvám najednou.",
    "Nastavení zobrazení\\Vynucené nastavení\\Vynucené nastavení má přednost před vlastnostmi jednotlivých "
    "objektů.",
    "Tvorba a editace\\Zpět\\Každý krok editace lze vrátit klávesami <b>Ctrl+Z</b>.",
    "Tvorba a editace\\Schránka\\Objekty lze kopírovat přes schránku i mezi dvěma spuštěnými programy.",
    "Tvorba a editace\\Průhlednost barev\\Plochy mohou mít poloprůhlednou výplň, takže podklad zůstane "
    "vidět.",
    "Tvorba a editace\\Plovoucí nabídka\\Pravé tlačítko myši nabídne příkazy k objektu pod kurzorem.",
    "Tvorba a editace\\Objekty lze seskupit do skupiny a s tou pak pracovat jako s jedním objektem.",
    "Tvorba a editace\\Vlastní značky, čáry a šrafy se kreslí v editoru definic.",
    "Tvorba a editace\\Opakované nastavení režimu tvorby si uložte jako šablonu.",
    "Dokumentace\\Formáty\\K objektům lze připojit fotografie i jiné dokumenty.",
    "Dokumentace\\Velikost obrázků\\Velké fotografie se při ukládání zmenšují podle nastavení kvality.",
    "Tisk\\Transparentní barvy\\Poloprůhledné barvy se tisknou tak, jak je vidíte na obrazovce.",
    "Nastavení\\Hromadné nastavení\\Nastavení lze upravit více uživatelům najednou.",
    "Nastavení\\Uložení\\Nastavení se ukládá při odhlášení a platí pro vás na každém počítači.",
    "Nastavení\\Nástrojové panely\\Panely nástrojů lze přetáhnout k libovolnému okraji okna.",
    "Nastavení\\Uložené pohledy\\Uložené pohledy si pamatují i viditelnost nástrojů.",
    "Výběr\\Do hloubky\\Opakovaným klepnutím na totéž místo se vybírají objekty ležící pod sebou.",
    "Výběr\\Kombinace\\Se stisknutou klávesou <b>Shift</b> se výběr rozšiřuje.",
    "Výběr\\Vyhledat\\Objekty lze vybrat i podle textu nebo hodnoty atributu.",
    "Seznamy\\Pozice\\Záznam seznamu lze ukázat v mapě.",
    "Seznamy\\Kódování číselníkových položek\\Položky číselníku se v seznamu zobrazují textem, ukládají "
    "kódem.",
    "Seznamy\\Grafický ořez\\Seznam lze omezit na objekty viditelné v mapovém okně.",
    "Seznamy\\Analýza položek\\Ke sloupci seznamu lze zobrazit četnost jeho hodnot.",
    "Obecné\\Stavový řádek\\Obsah stavového řádku se nastavuje v jeho místní nabídce.",
    "Obecné\\Křížový test\\Objekty lze vzájemně porovnat křížovým testem.",
    "Číselníky\\Třídění\\Položky číselníku lze řadit podle kódu nebo textu.",
    "Číselníky\\Pořadí\\Pořadí položek číselníku lze měnit přetažením.",
    "Číselníky\\Větvení\\Položky číselníku mohou mít podřízené položky.",
    "Hesla\\Nikomu neříkat\\Své heslo nikomu nesdělujte, ani správci.",
    "Hesla\\Nezapisovat\\Heslo si nezapisujte na papír u počítače.",
    "Hesla\\Originální\\Nepoužívejte stejné heslo jako v jiných systémech.",
    "Hesla\\Klávesnice\\Před zadáním hesla zkontrolujte rozložení klávesnice a <b>Caps Lock</b>.",
    "Hesla\\Čeština\\Písmena s diakritikou v hesle mohou na jiné klávesnici chybět.",
    "Hesla\\Bezpečnost\\Při odchodu od počítače program zamkněte.",
    "Hesla\\Nepřenášet\\Heslo neposílejte elektronickou poštou.",
};

// Creates and arranges the labels but leaves them empty; their contents are set in showEvent. The
// labels are children of the window, and Qt deletes them with it.
TfrmSplashApp::TfrmSplashApp(QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint), imgLogo(new QLabel(this)),
      lblCompanyName(new QLabel(this)), lblVersion(new QLabel(this)), lblCopyright(new QLabel(this)),
      lblAppName(new QLabel(this)), imgTip(new QLabel(this))
{
    setObjectName(QStringLiteral("frmSplashApp"));
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    lblCompanyName->setObjectName(QStringLiteral("lblCompanyName"));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    imgTip->setObjectName(QStringLiteral("imgTip"));
    QFont big = lblAppName->font();
    big.setPointSize(14);
    big.setBold(true);
    lblAppName->setFont(big);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // The order of this list is the order on the screen from top to bottom. A label that gets
    // hidden takes no space in the layout.
    for (QWidget* w : {static_cast<QWidget*>(imgLogo), static_cast<QWidget*>(lblAppName),
                       static_cast<QWidget*>(lblVersion), static_cast<QWidget*>(lblCompanyName),
                       static_cast<QWidget*>(lblCopyright), static_cast<QWidget*>(imgTip)})
        layout->addWidget(w);
    // A fixed width keeps the picture from being stretched or cut when another label is wider or
    // narrower.
    imgTip->setFixedWidth(cTipWidth);
}

TfrmSplashApp::~TfrmSplashApp() = default;

// Runs before the window appears, so the user sees it already filled and placed. Showing it again
// repeats everything, including the choice of a tip.
void TfrmSplashApp::showEvent(QShowEvent* Event)
{
    // The static variable makes the registration happen once, at the first show, and it has to
    // precede the loading of the logo.
    static const bool resources = (initAppResources(), true);
    (void)resources;
    QImage logo;
    // If the picture cannot be loaded, its label simply stays without one and the rest of the
    // window is still filled.
    if (LoadResourceBitmap(QStringLiteral("RIVODIDO"), logo))
        imgLogo->setPixmap(QPixmap::fromImage(logo));
    const TFileVersion v = ReadFileVersion(GetAppModuleName());
    lblCompanyName->setText(QStringLiteral("Xarn"));
    lblVersion->setText(QStringLiteral("verze %1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build));
    lblCopyright->setText(QStringLiteral("© Xarn"));
    lblAppName->setText(QStringLiteral("Karbolinex"));
    // Asks whether the label would be visible within this window, so a derived window that hides
    // it is spared the drawing. bounded(54) yields 0 to 53, the valid indexes of the table.
    if (imgTip->isVisibleTo(this))
        DrawTip(int(QRandomGenerator::global()->bounded(54)));
    // Must follow the texts and the tip, which determine the size, and precede the centring, which
    // uses it.
    adjustSize();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // Puts the window's centre on that of the usable screen area. With an area of 1920 x 1040 at
    // the origin and a window of 380 x 300, the centres are (959, 519) and (189, 149), so the
    // window moves to (770, 370).
    QWidget::showEvent(Event);
}

void TfrmSplashApp::DrawTip(int Index)
{
    // An index outside the table changes nothing, and a tip drawn earlier remains.
    if (Index < 0 || Index >= 54)
        return;
    QString heading, body;
    SplitTip(QString::fromUtf8(SplashTips[Index]), heading, body);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    // Measure first: the picture grows with the text.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Only the left edge matters here; the other three are set below, before the measuring.
    QRect r(10, 35, 0, 0);
    {
        QPainter p(&probe);
        p.setFont(font);
        r.setRight(cTipWidth - 5);
        // Practically unlimited height, over a million pixels, so that the measuring is not cut
        // off by the rectangle.
        r.setBottom(1 << 20);
        r.setTop(35 + p.fontMetrics().ascent());
        // Draws nothing but returns the extent of the text in r, whose bottom edge then decides
        // the height.
        DrawHTMLText(p, body, r, htMeasureOnly, 1.0, 0, 0);
    }
    // Leaves 10 pixels and the descent of the last line under the text. With a descent of 4, a
    // measured bottom of 120 gives 134, while 45 gives 59 and is raised to 60.
    const int height = std::max(cTipMinHeight, r.bottom() + 10 + QFontMetrics(font).descent());
    QImage img(cTipWidth, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(cTipColor);
    QPainter p(&img);
    p.setPen(Qt::gray);
    // A one pixel outline reaches one pixel beyond the given width and height, so 1 is subtracted
    // to keep the right and bottom lines inside the image.
    p.drawRect(0, 0, cTipWidth - 1, height - 1);
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    // drawText takes the baseline, so adding the ascent puts the top of the heading 5 pixels below
    // the edge.
    p.drawText(10, 5 + QFontMetrics(bold).ascent(), heading);
    p.setFont(font);
    // Left, right and top edges must equal those used for measuring, and the font must be the
    // regular one again. Otherwise the lines would break differently and the calculated height
    // would not fit.
    QRect d(10, 35 + QFontMetrics(font).ascent(), 0, 0);
    d.setRight(cTipWidth - 5);
    d.setBottom(height);
    DrawHTMLText(p, body, d, 0, 1.0, 0, 0);
    // Painting has to be finished before the image is converted to a pixmap.
    p.end();
    imgTip->setFixedHeight(height);
    imgTip->setPixmap(QPixmap::fromImage(img));
    // The label shows just pixels, so the texts are attached as dynamic properties from which they
    // can still be read.
    imgTip->setProperty("tipHeading", heading);
    imgTip->setProperty("tipBody", body);
}
