/*
 * Extends the general import wizard with one page of choices for the police accident import and
 * carries them to the controller through IImportNehodyPol. The constructor builds every widget for
 * both variants, and FormShown then keeps or hides the detail-file panel and the format choice
 * according to the application variable. LoadOptions fills the page from the controller and
 * SaveOptions writes it back, while the choice between skipping and overwriting is kept in the
 * configuration storage. Changing the format rewrites the extensions of all the file names on the
 * page.
 */
#include "accidents/import/ImportNehodyPolDlg.h"

#include "accidents/data/AppVariants.h"
#include "accidents/import/ImportNehodyPol.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

const QString TImportNehodyPolDlg::Caption = QStringLiteral("Import ze souboru darad policejního prezidia");
const QString TImportNehodyPolDlg::CaptionZefu = QStringLiteral("Import ze souboru darad policie");
// The two radio buttons are stored under a key each, although they are one exclusive choice.
const QString TImportNehodyPolDlg::KeySkip = QStringLiteral("SkipBtn.Checked");
const QString TImportNehodyPolDlg::KeyOverride = QStringLiteral("OverrideBtn.Checked");

namespace {

const char* const tagProperty = "Tag";

// A null object and one without the property both give 0, which is also the tag of the XML button.
int tagOf(const QObject* O)
{
    return O ? O->property(tagProperty).toInt() : 0;
}

// The default Tag of -1 leaves the property unset, because 0 is a real tag. The widget is returned
// in its own type, so that creation, naming and assignment fit in one expression.
template <class T>
T* named(T* Widget, const char* Name, int Tag = -1)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    if (Tag >= 0)
        Widget->setProperty(tagProperty, Tag);
    return Widget;
}

} // namespace

TImportNehodyPolDlg::TImportNehodyPolDlg(QWidget* Owner) : TfrmImport(Owner)
{
    setWindowTitle(Caption);
    QWidget* page = crPage1->widget();
    // The base page must already hold a vertical box layout containing cbeSourceFileName: every
    // insertion below is placed by an index in that layout.
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());

    lblNeh = named(new QLabel(QStringLiteral("Soubor darad - základní :"), page), "lblNeh");
    layout->insertWidget(layout->indexOf(cbeSourceFileName), lblNeh);

    pnlZefu = named(new QFrame(page), "pnlZefu");
    {
        auto* grid = new QVBoxLayout(pnlZefu);
        grid->setContentsMargins(0, 0, 0, 0);
        // Edit is a reference to the member, so the member is set before the click handler is
        // made. The handler captures a copy of that pointer, which is why it has to come after the
        // assignment.
        const auto detail = [&](QLabel*& Label, const char* LabelName, const QString& Text, TcrComboEdit*& Edit,
                                const char* EditName, int Tag) {
            Label = named(new QLabel(Text, pnlZefu), LabelName);
            Edit = named(new TcrComboEdit(pnlZefu), EditName, Tag);
            Edit->SetAllowUserInput(true);
            Edit->OnButtonClick = [this, Edit](QObject*) { cbeChodciButtonClick(Edit); };
            grid->addWidget(Label);
            grid->addWidget(Edit);
        };
        detail(Label1, "Label1", QStringLiteral("Soubor darad - chodci :"), cbeChodci, "cbeChodci", 1);
        detail(Label2, "Label2", QStringLiteral("Soubor darad - vozidla :"), cbeVozidla, "cbeVozidla", 2);
        detail(Label3, "Label3", QStringLiteral("Soubor darad - následky ve vozidlech :"), cbeNasledky, "cbeNasledky",
               3);
    }
    layout->insertWidget(layout->indexOf(cbeSourceFileName) + 1, pnlZefu);

    auto* options = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    SkipBtn = named(new TcrRadioButton(QStringLiteral("Přeskočit dříve importované nehody"), page), "SkipBtn");
    OverrideBtn = named(new TcrRadioButton(QStringLiteral("Přepsat dříve importované nehody"), page), "OverrideBtn");
    chbClear = named(new TcrCheckBox(QStringLiteral("před importem vyprázdnit databázi darad"), page), "chbClear");
    chbUzemi = named(new TcrCheckBox(QStringLiteral("importovat nehody mimo zpracovávané území"), page), "chbUzemi");
    // All four radio buttons share the parent page. Without a group for each pair Qt would treat
    // them as one exclusive set, and picking a format would clear the choice between skipping and
    // overwriting.
    auto* group1 = new QButtonGroup(this);
    group1->addButton(SkipBtn);
    group1->addButton(OverrideBtn);
    SkipBtn->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(SkipBtn), static_cast<QWidget*>(OverrideBtn),
                       static_cast<QWidget*>(chbClear), static_cast<QWidget*>(chbUzemi)})
        left->addWidget(w);
    left->addStretch(1);

    bvlForm = named(new QFrame(page), "bvlForm");
    bvlForm->setFrameShape(QFrame::VLine);
    bvlForm->setFrameShadow(QFrame::Sunken);

    auto* right = new QVBoxLayout;
    lblForm = named(new QLabel(QStringLiteral("Formát vstupních dat:"), page), "lblForm");
    QFont underlined = lblForm->font();
    underlined.setUnderline(true);
    lblForm->setFont(underlined);
    rbtXml = named(new TcrRadioButton(QStringLiteral("XML"), page), "rbtXml", 0);
    rbtCsv = named(new TcrRadioButton(QStringLiteral("CSV"), page), "rbtCsv", 1);
    auto* group2 = new QButtonGroup(this);
    group2->addButton(rbtXml);
    group2->addButton(rbtCsv);
    rbtXml->setChecked(true);
    right->addWidget(lblForm);
    right->addWidget(rbtXml);
    right->addWidget(rbtCsv);
    right->addStretch(1);

    options->addLayout(left, 1);
    options->addWidget(bvlForm);
    options->addLayout(right);
    layout->insertLayout(layout->indexOf(pnlZefu) + 1, options);

    opdSourceFile->setWindowTitle(QStringLiteral("Soubor policie"));
    opdSourceFile->SetFilter(
        QStringLiteral("Soubor CSV (*.csv)|*.csv|Soubor XML (*.xml)|*.xml|Vše soubory (*.*)|*.*"));
    opdSourceFile->SetDefaultExt(QStringLiteral("CSV"));

    // The clicked signal comes from the user's click and not from setChecked, so a state set by
    // code reaches these handlers only where they are called directly, as FormShown does.
    connect(chbClear, &QCheckBox::clicked, this, [this] { chbClearClick(); });
    connect(rbtXml, &QRadioButton::clicked, this, [this] { rbtXmlClick(rbtXml); });
    connect(rbtCsv, &QRadioButton::clicked, this, [this] { rbtXmlClick(rbtCsv); });
}

TImportNehodyPolDlg::~TImportNehodyPolDlg() = default;

bool TImportNehodyPolDlg::Execute()
{
    return TfrmImport::Execute<TImportNehodyPolDlg>(ltGrf, QString(), QString());
}

void TImportNehodyPolDlg::Register()
{
    // Whoever runs the wizard by its name needs the right its command asks,
    // as the import's own entry does.
    RegisterClassCreator(QString::fromLatin1(ClassName), [](QVariantMap&) {
        if (!LoggedUserHasRight(TImportNehodyPol::RightName)) {
            MessageWarning(TImportNehodyPol::MsgNoRight);
            return false;
        }
        return Execute();
    });
}

TImportControllerClass TImportNehodyPolDlg::ControllerClass() const
{
    return ImportControllerClassOf<TImportNehodyPol>();
}

// True only when the last run refused its input before writing anything; without a controller of
// this kind the answer is false.
bool TImportNehodyPolDlg::ProcessAgain()
{
    const IImportNehodyPol* c = PolController();
    return c && c->InputRefused();
}

// Null when there is no controller yet or it lacks this interface, so each caller tests the
// result.
IImportNehodyPol* TImportNehodyPolDlg::PolController() const
{
    return dynamic_cast<IImportNehodyPol*>(FController.get());
}

bool TImportNehodyPolDlg::ZefuVariant()
{
    return AppVarIs(cAppVarZefu, QStringLiteral("true"));
}

void TImportNehodyPolDlg::FormShown()
{
    // The destination is the active graphic file: the wizard ends here.
    FKnownDestFileName = true;
    chbClearClick();
    if (ZefuVariant()) {
        setWindowTitle(CaptionZefu);
        // The closing colon is cut off and put back after the addition: "Soubor darad - základní
        // :" becomes "Soubor darad - základní (s obsahem souřadnic) :".
        lblNeh->setText(lblNeh->text().chopped(1) + QStringLiteral("(s obsahem souřadnic) :"));
        pnlZefu->show();
    } else {
        opdSourceFile->SetFilterIndex(1);
        opdSourceFile->SetDefaultExt(QStringLiteral("CSV"));
        // The options close up under the source file as the panel goes.
        for (QWidget* w : {static_cast<QWidget*>(pnlZefu), static_cast<QWidget*>(rbtCsv),
                           static_cast<QWidget*>(rbtXml), static_cast<QWidget*>(lblForm),
                           static_cast<QWidget*>(bvlForm)})
            w->hide();
        if (QLayout* l = crPage1->widget()->layout())
            l->activate();
    }
    // Brings the file names already filled in into line with the checked format, since no click
    // has done it.
    rbtXmlClick(rbtXml->isChecked() ? static_cast<QAbstractButton*>(rbtXml) : rbtCsv);
    UpdateButtons();
    TfrmImport::FormShown();
}

// The two buttons are only disabled and keep their checked state, so SaveOptions still passes a
// skip value when clearing is chosen.
void TImportNehodyPolDlg::chbClearClick()
{
    SkipBtn->setEnabled(!chbClear->isChecked());
    OverrideBtn->setEnabled(!chbClear->isChecked());
}

// The three detail fields share the source file's dialog, which starts from the name in the field;
// cancelling leaves the text as it was.
void TImportNehodyPolDlg::cbeChodciButtonClick(TcrComboEdit* Sender)
{
    if (!Sender)
        return;
    opdSourceFile->SetFileName(Sender->text());
    if (opdSourceFile->Execute())
        Sender->setText(opdSourceFile->FileName());
}

QString TImportNehodyPolDlg::FormatExtension(int Tag)
{
    return Tag == 0 ? QStringLiteral(".XML") : QStringLiteral(".CSV");
}

// The search runs backwards and stops at a separator, so a dot in a folder name is not taken for
// an extension: "data.v2/nehody" with ".XML" gives "data.v2/nehody.XML". The name "nehody.csv"
// gives "nehody.xml", "nehody.Csv" gives "nehody.XML".
QString TImportNehodyPolDlg::ChangeFileExt(const QString& Name, const QString& Extension)
{
    qsizetype dot = -1;
    for (qsizetype i = Name.size() - 1; i >= 0; --i) {
        const QChar c = Name[i];
        if (c == u'/' || c == u'\\' || c == u':')
            break;
        if (c == u'.') {
            dot = i;
            break;
        }
    }
    if (dot < 0)
        return Name + Extension;
    // The file system tells cases apart: a name is found only as it is
    // spelled. The same extension in another case is the file the user
    // named, and a lower-case extension gives way to a lower-case one, as
    // the files beside it are most likely spelled.
    const QString old = Name.mid(dot);
    if (old.compare(Extension, Qt::CaseInsensitive) == 0)
        return Name;
    // The second test demands at least one letter: a bare "." or ".123" equals its own lower case
    // too, and takes the extension as given.
    const bool lower = old == old.toLower() && old != old.toUpper();
    return Name.left(dot) + (lower ? Extension.toLower() : Extension);
}

// Empty fields stay empty rather than becoming a bare extension. The hidden detail fields are
// changed as well.
void TImportNehodyPolDlg::rbtXmlClick(QAbstractButton* Sender)
{
    const QString ext = FormatExtension(tagOf(Sender));
    for (TcrComboEdit* e : {cbeSourceFileName, cbeChodci, cbeVozidla, cbeNasledky})
        if (!e->text().isEmpty())
            e->setText(ChangeFileExt(e->text(), ext));
}

bool TImportNehodyPolDlg::LoadOptions(int PageIndex, bool& SkipPage)
{
    const bool result = TfrmImport::LoadOptions(PageIndex, SkipPage);
    if (!result)
        return result;
    IImportNehodyPol* c = PolController();
    if (c && PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
        cbeChodci->setText(c->GetChodciFile());
        cbeVozidla->setText(c->GetVozidlaFile());
        cbeNasledky->setText(c->GetNasledkyFile());
        chbUzemi->setChecked(c->GetUzemi());
        if (ZefuVariant()) {
            // In an exclusive group the checked button ignores setChecked(false). For ifCvs the
            // first line therefore changes nothing, and checking rbtCsv in the second releases
            // rbtXml.
            rbtXml->setChecked(c->GetImpFormat() == ifXml);
            rbtCsv->setChecked(c->GetImpFormat() == ifCvs);
        } else {
            rbtCsv->setChecked(true);
        }
    }
    return result;
}

// Nothing reaches the controller when the base form rejects the page. Otherwise all the options
// are written, whichever page is being left.
bool TImportNehodyPolDlg::SaveOptions(int PageIndex, bool GoForward)
{
    if (!TfrmImport::SaveOptions(PageIndex, GoForward))
        return false;
    if (IImportNehodyPol* c = PolController()) {
        c->SetSkip(SkipBtn->isChecked());
        c->SetClearDb(chbClear->isChecked());
        c->SetChodciFile(cbeChodci->text());
        c->SetVozidlaFile(cbeVozidla->text());
        c->SetNasledkyFile(cbeNasledky->text());
        c->SetUzemi(chbUzemi->isChecked());
        c->SetImpFormat(rbtXml->isChecked() ? ifXml : ifCvs);
    }
    return true;
}

void TImportNehodyPolDlg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TfrmImport::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // An absent key keeps the button's present state. With false and true stored, the first call
    // leaves a checked SkipBtn as it is and the second moves the choice to OverrideBtn.
    SkipBtn->setChecked(Cfg->ReadBoolean(Section, KeySkip, SkipBtn->isChecked()));
    OverrideBtn->setChecked(Cfg->ReadBoolean(Section, KeyOverride, OverrideBtn->isChecked()));
    // Emptying the database is chosen anew every time.
    chbClear->setChecked(false);
}

void TImportNehodyPolDlg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TfrmImport::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteBoolean(Section, KeySkip, SkipBtn->isChecked());
    Cfg->WriteBoolean(Section, KeyOverride, OverrideBtn->isChecked());
}
