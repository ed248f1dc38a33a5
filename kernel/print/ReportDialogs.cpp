/*
 * Builds and runs the dialogs of the print template editor: template properties, picture choice,
 * about box and field wizard. The forms follow one pattern: the constructor builds the widgets in
 * code, and Execute passes ExecuteWith one function to load the caller's data into the form and
 * another to take the result out. FormShown then gives a test hook the shown form. The properties
 * form is the one with real state: it edits its own FTemplateProperties, where branch clicks are
 * written at once and the remaining controls only on OK. The picture form instead holds a picture
 * object that it replaces or clears and turns back into a stream at the end.
 */
#include "kernel/print/ReportDialogs.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PictureTypes.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaIntf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <cmath>

// Stands outside the unnamed namespace below because Q_INIT_RESOURCE declares an external function
// and does not work inside a namespace.
static void initPrintWizardResources()
{
    // Registers the compiled-in resources explicitly; if they are linked from a static library,
    // the linker may otherwise drop their initialiser and ":/print/..." paths would not be found.
    Q_INIT_RESOURCE(PrintWizard);
}

namespace {

// The rights notice of the template editor.
const QString cCopyright = QStringLiteral(
    "Editor tiskových šablon je součástí programu Karbolinex. Všechna práva vyhrazena; program i jeho šablony "
    "smí být užívány jen v souladu s licencí, se kterou byl program dodán.");

// A row of OK and cancel buttons at the bottom right.
QHBoxLayout* buttonRow(QPushButton*& Ok, QPushButton*& Cancel, QWidget* Parent, const QString& OkText,
                       const QString& CancelText)
{
    // The row has no parent yet; it gets one when the caller passes it to addLayout. The buttons
    // belong to Parent from the start.
    auto* row = new QHBoxLayout;
    row->addStretch();
    Ok = new QPushButton(OkText, Parent);
    Ok->setObjectName(QStringLiteral("btnOK"));
    // The default button answers the Enter key in the dialog.
    Ok->setDefault(true);
    row->addWidget(Ok);
    // Without a cancel text, Cancel is left as the caller passed it, so a caller that gives an
    // empty text must initialise the pointer itself.
    if (!CancelText.isEmpty()) {
        Cancel = new QPushButton(CancelText, Parent);
        Cancel->setObjectName(QStringLiteral("btnCancel"));
        row->addWidget(Cancel);
    }
    return row;
}

// Hundredths of a millimetre, rounded: margins and printer offsets are
// compared to two decimals.
long long hundredths(double Mm)
{
    // Rounding first makes values that look equal in the two-decimal fields compare as equal. An
    // offset of 4.2333 gives 423 and a typed 4.23 also gives 423, so the margin is not below it;
    // 4.22 gives 422 and is.
    return std::llround(Mm * 100);
}

} // namespace

// ---------------------------------------------------------------------------
// Template properties

std::function<void(TfrmReportTemplateProperties&)> TfrmReportTemplateProperties::OnShownForTest;

// Builds three tabs, the button row and the signal connections. No template is known yet, so the
// controls get their values in SetProperties.
TfrmReportTemplateProperties::TfrmReportTemplateProperties(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmReportTemplateProperties"));
    setWindowTitle(QStringLiteral("Vlastnosti tiskové šablony"));
    auto* layout = new QVBoxLayout(this);
    pgcProperties = new TcrPageControl(this);
    pgcProperties->setObjectName(QStringLiteral("pgcProperties"));
    layout->addWidget(pgcProperties);

    // Page "Stránka": paper, orientation, margins.
    TcrPage* page = AddScrollingPage(pgcProperties, "tshPage", QStringLiteral("Stránka"));
    auto* grid = new QGridLayout(page->widget());
    grid->addWidget(new QLabel(QStringLiteral("Velikost papíru"), page->widget()), 0, 0);
    cbxPaperSize = new QComboBox(page->widget());
    cbxPaperSize->setObjectName(QStringLiteral("cbxPaperSize"));
    QStringList papers;
    FillPaperSizes(papers);
    for (const QString& line : papers) {
        // Each line has the form code=caption. A line "9=A4" is cut at the first equals sign into
        // the item text "A4" and the item data 9; the code, not the list position, is what
        // SetProperties looks up and StoreControls saves.
        const int eq = line.indexOf(QLatin1Char('='));
        cbxPaperSize->addItem(line.mid(eq + 1), line.left(eq).toInt());
    }
    grid->addWidget(cbxPaperSize, 0, 1, 1, 3);
    // Captures page by reference, and page is set to the next tab further down, so the lambda must
    // be called only while page still means the paper tab.
    auto sizeEdit = [&](const char* Name, const QString& Caption, int Row) {
        auto* edit = new TcrNumericEdit(page->widget());
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetNumberType(ntInteger);
        edit->SetMinValue(0);
        grid->addWidget(new QLabel(Caption, page->widget()), Row, 0);
        grid->addWidget(edit, Row, 1);
        grid->addWidget(new QLabel(QStringLiteral("[mm]"), page->widget()), Row, 2);
        return edit;
    };
    edtWidth = sizeEdit("edtWidth", QStringLiteral("Šířka"), 1);
    edtHeight = sizeEdit("edtHeight", QStringLiteral("Výška"), 2);
    auto* orientation = new QGroupBox(QStringLiteral("Orientace"), page->widget());
    auto* orientationLayout = new QHBoxLayout(orientation);
    rbPortrait = new QRadioButton(QStringLiteral("Na výšku"), orientation);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbLandscape = new QRadioButton(QStringLiteral("Na šířku"), orientation);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    orientationLayout->addWidget(rbPortrait);
    orientationLayout->addWidget(rbLandscape);
    grid->addWidget(orientation, 3, 0, 1, 4);
    auto* margins = new QGroupBox(QStringLiteral("Okraje"), page->widget());
    auto* marginGrid = new QGridLayout(margins);
    // The order left, top, right, bottom is the index order of edtMargins. The arrays in
    // SetProperties, MarginChanged, SetPrinterMargins and StoreControls rely on it, so index 2 has
    // to stay the right margin in all of them.
    const QString captions[4] = {QStringLiteral("Vlevo"), QStringLiteral("Nahoře"), QStringLiteral("Vpravo"),
                                 QStringLiteral("Dole")};
    const char* names[4] = {"edtMarginLeft", "edtMarginTop", "edtMarginRight", "edtMarginBottom"};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new TcrSpinEdit(margins);
        edit->setObjectName(QString::fromLatin1(names[i]));
        edit->SetAllowUserInput(true);
        edit->SetDisplayFormat(ffFixed);
        edit->SetDecimal(2);
        edit->SetMinValue(0);
        edit->SetIncrement(1);
        // Stored before textChanged is connected, since MarginChanged finds the edit through this
        // array.
        edtMargins[size_t(i)] = edit;
        marginGrid->addWidget(new QLabel(captions[i], margins), i, 0);
        marginGrid->addWidget(edit, i, 1);
        marginGrid->addWidget(new QLabel(QStringLiteral("[mm]"), margins), i, 2);
        // textChanged fires for typing and for SetValue alike, so the warning colour follows each
        // change of the text and not only a finished entry.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this, i] { MarginChanged(i); });
    }
    btnPrinterMargins = new QPushButton(QStringLiteral("Nastavit okraje podle tiskárny"), margins);
    btnPrinterMargins->setObjectName(QStringLiteral("btnPrinterMargins"));
    marginGrid->addWidget(btnPrinterMargins, 4, 0, 1, 3);
    grid->addWidget(margins, 4, 0, 1, 4);
    chbFullPage = new QCheckBox(QStringLiteral("Celostránkový tisk"), page->widget());
    chbFullPage->setObjectName(QStringLiteral("chbFullPage"));
    // Only displays the template's type; the user cannot change it here, and StoreControls does
    // not read it.
    chbFullPage->setEnabled(false);
    grid->addWidget(chbFullPage, 5, 0, 1, 4);
    grid->setRowStretch(6, 1);

    // Page "Oddíly": the branches of column and row templates.
    page = AddScrollingPage(pgcProperties, "tshBranches", QStringLiteral("Oddíly"));
    auto* branchBox = new QGroupBox(QStringLiteral("Nastavení oddílů"), page->widget());
    auto* branchLayout = new QVBoxLayout(branchBox);
    const QString branchCaptions[5] = {QStringLiteral("Titulek"), QStringLiteral("Záhlaví"),
                                       QStringLiteral("Detail"), QStringLiteral("Zápatí"), QStringLiteral("Sumář")};
    // The index order must match the types arrays in BranchClicked and ShowBranches: index 2 is
    // chbDetail here and rbtDetail there.
    const char* branchNames[5] = {"chbTitle", "chbPageHeader", "chbDetail", "chbPageFooter", "chbSummary"};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(branchCaptions[i], branchBox);
        box->setObjectName(QString::fromLatin1(branchNames[i]));
        chbBranches[size_t(i)] = box;
        branchLayout->addWidget(box);
        // clicked comes from the user's action only; setChecked in ShowBranches does not emit it.
        QObject::connect(box, &QCheckBox::clicked, this, [this, i] { BranchClicked(i); });
    }
    auto* branchPage = new QVBoxLayout(page->widget());
    branchPage->addWidget(branchBox);
    branchPage->addStretch();

    // Page "Verze".
    page = AddScrollingPage(pgcProperties, "tshVersion", QStringLiteral("Verze"));
    auto* versionGrid = new QGridLayout(page->widget());
    versionGrid->addWidget(new QLabel(QStringLiteral("Verze šablony"), page->widget()), 0, 0);
    edtVersion = new QLineEdit(page->widget());
    edtVersion->setObjectName(QStringLiteral("edtVersion"));
    edtVersion->setReadOnly(true);
    versionGrid->addWidget(edtVersion, 0, 1);
    versionGrid->addWidget(new QLabel(QStringLiteral("Popis"), page->widget()), 1, 0);
    edtDescription = new QLineEdit(page->widget());
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setReadOnly(true);
    versionGrid->addWidget(edtDescription, 1, 1);
    versionGrid->addWidget(new QLabel(QStringLiteral("Autorská práva"), page->widget()), 2, 0);
    memCopyright = new QPlainTextEdit(cCopyright, page->widget());
    memCopyright->setObjectName(QStringLiteral("memCopyright"));
    memCopyright->setReadOnly(true);
    versionGrid->addWidget(memCopyright, 2, 1);

    pgcProperties->SetActivePageIndex(0);
    layout->addLayout(buttonRow(btnOK, btnCancel, this, QStringLiteral("OK"), QStringLiteral("Návrat")));
    // The controls are copied into FTemplateProperties before accept ends the dialog, because
    // Properties() is read afterwards. The cancel button skips this step.
    QObject::connect(btnOK, &QPushButton::clicked, this, [this] {
        StoreControls();
        accept();
    });
    QObject::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the list is filled and the size edits exist. Adding the first item to
    // an empty combo box already changes its current index, and PaperSizeChanged would then use
    // edtWidth before it was created.
    QObject::connect(cbxPaperSize, &QComboBox::currentIndexChanged, this, [this] { PaperSizeChanged(); });
    QObject::connect(btnPrinterMargins, &QPushButton::clicked, this, [this] { SetPrinterMargins(); });
}

// TemplateProperties is both input and output: the first function copies it into the form together
// with the printer data, the second overwrites it with the edited properties.
bool TfrmReportTemplateProperties::Execute(TrTemplateProperties& TemplateProperties,
                                           const TrPrinterProperties& PrinterProperties)
{
    return ExecuteWith<TfrmReportTemplateProperties>(
        [&](TfrmReportTemplateProperties& d) { d.SetProperties(TemplateProperties, PrinterProperties); },
        [&](TfrmReportTemplateProperties& d) { TemplateProperties = d.Properties(); });
}

void TfrmReportTemplateProperties::FormShown()
{
    // The hook is empty unless a test sets it, and calling an empty std::function throws, hence
    // the check.
    if (OnShownForTest)
        OnShownForTest(*this);
}

// Loads a template into the controls. The order matters: the printer data must be in place before
// the margins are checked, the size edits filled before PaperSizeChanged, and chbFullPage set
// before ShowBranches reads it.
void TfrmReportTemplateProperties::SetProperties(const TrTemplateProperties& Template,
                                                 const TrPrinterProperties& Printer)
{
    FTemplateProperties = Template;
    FPrinterProperties = Printer;
    int index = cbxPaperSize->findData(Template.PaperSize);
    // A paper code missing from the list is shown as the user size, with the template's own width
    // and height. Pressing OK then stores the code of the selected item, not the unknown one.
    if (index < 0)
        index = cbxPaperSize->findData(int(PaperUser));
    {
        // The signal is held back because PaperSizeChanged is called explicitly below, once the
        // size edits are filled. That call is needed anyway: selecting the index that is already
        // current emits no signal.
        const QSignalBlocker block(cbxPaperSize);
        cbxPaperSize->setCurrentIndex(index);
    }
    // These values last only for the user size, where PaperSizeChanged returns early. For a listed
    // paper it replaces them with the size from the table.
    edtWidth->SetValue(Template.Width);
    edtHeight->SetValue(Template.Height);
    PaperSizeChanged();
    // In an exclusive group Qt refuses to uncheck the checked button. With exclusivity off for a
    // moment, both buttons take exactly the template's state, and an Orientation other than 1 or 2
    // leaves both unchecked.
    rbPortrait->setAutoExclusive(false);
    rbLandscape->setAutoExclusive(false);
    rbPortrait->setChecked(Template.Orientation == 1);
    rbLandscape->setChecked(Template.Orientation == 2);
    rbPortrait->setAutoExclusive(true);
    rbLandscape->setAutoExclusive(true);
    const TMilimeters values[4] = {Template.Margins.Left, Template.Margins.Top, Template.Margins.Right,
                                   Template.Margins.Bottom};
    for (int i = 0; i < 4; ++i) {
        edtMargins[size_t(i)]->SetValue(double(values[i]));
        // Called directly as well, because SetValue emits no textChanged when the text stays the
        // same, while the printer offsets it is compared with may be new.
        MarginChanged(i);
    }
    chbFullPage->setChecked(Template.TemplateType == rttFullPage);
    ShowBranches();
    edtVersion->setText(TfrmAboutPrintWizard::VersionText(Template.Version));
    edtDescription->setText(Template.Description);
    pgcProperties->SetActivePageIndex(0);
}

// Makes the size editable for the user paper only; for other papers it locks the edits and fills
// in the size that belongs to the code.
void TfrmReportTemplateProperties::PaperSizeChanged()
{
    const int code = cbxPaperSize->currentData().toInt();
    const bool user = code == PaperUser;
    edtWidth->SetReadOnly(!user);
    edtHeight->SetReadOnly(!user);
    // Leaves the numbers as they are, so switching from a listed paper to the user size starts
    // from the dimensions of that paper.
    if (user)
        return;
    int w = 0, h = 0;
    // The size depends on the paper code alone; the orientation buttons do not swap width and
    // height.
    GetPaperSizeMm(code, w, h);
    edtWidth->SetValue(w);
    edtHeight->SetValue(h);
}

// Marks a margin smaller than the printer's offset on that side with red text and a tooltip. It is
// only a warning: the value is neither corrected nor kept from being stored.
void TfrmReportTemplateProperties::MarginChanged(int Index)
{
    TcrSpinEdit* edit = edtMargins[size_t(Index)];
    const QVariant value = edit->ParseText(edit->text());
    const TrMargins& o = FPrinterProperties.Offset;
    const double offsets[4] = {o.Left, o.Top, o.Right, o.Bottom};
    // Text that does not parse to a valid value counts as not outside, so a half-typed or emptied
    // field is not marked. A margin equal to the offset is accepted too.
    const bool outside = value.isValid() && hundredths(value.toDouble()) < hundredths(offsets[Index]);
    // The normal colour must be set back explicitly, or a corrected margin would stay red.
    edit->SetFontColor(outside ? QColor(Qt::red) : QApplication::palette(edit).color(QPalette::Text));
    edit->setToolTip(outside ? OutsideHint() : QString());
}

void TfrmReportTemplateProperties::SetPrinterMargins()
{
    const TrMargins& o = FPrinterProperties.Offset;
    const double offsets[4] = {o.Left, o.Top, o.Right, o.Bottom};
    // A changed text triggers MarginChanged through textChanged. The margins then equal the
    // offsets at two decimals, so the red marks go away.
    for (int i = 0; i < 4; ++i)
        edtMargins[size_t(i)]->SetValue(offsets[i]);
}

// Writes the clicked box straight into the branch set of FTemplateProperties, which is why
// StoreControls does not look at the boxes.
void TfrmReportTemplateProperties::BranchClicked(int Index)
{
    // ShowBranches sets the flag while it changes the boxes, so that displaying the set can never
    // alter it.
    if (FBranchUpdate)
        return;
    static const TrBranchType types[5] = {rbtTitle, rbtPageHeader, rbtDetail, rbtPageFooter, rbtSummary};
    if (chbBranches[size_t(Index)]->isChecked())
        FTemplateProperties.Branches.Include(types[Index]);
    else
        FTemplateProperties.Branches.Exclude(types[Index]);
}

// Shows the branch set in the boxes. A full-page template displays just Detail as checked and
// locks the boxes, whatever its set holds; the set itself is left untouched.
void TfrmReportTemplateProperties::ShowBranches()
{
    static const TrBranchType types[5] = {rbtTitle, rbtPageHeader, rbtDetail, rbtPageFooter, rbtSummary};
    FBranchUpdate = true;
    const bool fullPage = chbFullPage->isChecked();
    for (int i = 0; i < 5; ++i) {
        QCheckBox* box = chbBranches[size_t(i)];
        box->setEnabled(!fullPage);
        box->setChecked(fullPage ? types[i] == rbtDetail : FTemplateProperties.Branches.Contains(types[i]));
    }
    FBranchUpdate = false;
}

// Copies the controls into FTemplateProperties. Template type and version are left alone because
// they cannot be edited here, and the branches were already stored by BranchClicked.
void TfrmReportTemplateProperties::StoreControls()
{
    TrTemplateProperties& t = FTemplateProperties;
    t.PaperSize = cbxPaperSize->currentData().toInt();
    // The edits hold the size of a listed paper as well, so width and height are saved together
    // with the paper code and not only for the user size.
    t.Width = RoundEven(edtWidth->AsDouble());
    t.Height = RoundEven(edtHeight->AsDouble());
    // Anything but a checked portrait button is stored as 2, landscape.
    t.Orientation = rbPortrait->isChecked() ? 1 : 2;
    // Pointers in the index order of edtMargins, so the loop can write each edit to its own side.
    TMilimeters* margins[4] = {&t.Margins.Left, &t.Margins.Top, &t.Margins.Right, &t.Margins.Bottom};
    for (int i = 0; i < 4; ++i)
        *margins[i] = TMilimeters(edtMargins[size_t(i)]->AsDouble());
    t.Description = edtDescription->text();
}

// ---------------------------------------------------------------------------
// Picture

std::function<void(TfrmOpenPicture&)> TfrmOpenPicture::OnShownForTest;
// Asks for an existing file and returns its name, or an empty string when the user cancels. Being
// a replaceable function, it lets a test supply a name without opening a dialog.
std::function<QString(const QString&)> TfrmOpenPicture::ChooseFile = [](const QString& Filter) {
    TFileDialog dialog(QFileDialog::AcceptOpen, TOpenOptions{ofPathMustExist, ofFileMustExist});
    dialog.SetFilter(Filter);
    return dialog.Execute() ? dialog.FileName() : QString();
};

// The picture object is created before the body runs and starts without a picture loaded, so the
// closing UpdateControls already has something to ask and sets the initial state of label and
// buttons.
TfrmOpenPicture::TfrmOpenPicture(QWidget* Owner) : TxForm(Owner), FPicture(TGdiPicture::Create())
{
    setObjectName(QStringLiteral("frmOpenPicture"));
    setWindowTitle(QStringLiteral("Výběr obrázku"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setMinimumSize(240, 180);
    auto* frameLayout = new QVBoxLayout(frame);
    lblEmpty = new QLabel(QStringLiteral("<Prázdný>"), frame);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    imgPicture = new QLabel(frame);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(lblEmpty);
    frameLayout->addWidget(imgPicture, 1);
    layout->addWidget(frame, 1);
    auto* tools = new QHBoxLayout;
    btnInsert = new QPushButton(QStringLiteral("Vložit obrázek"), this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnClear = new QPushButton(QStringLiteral("Vymazat obrázek"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    tools->addWidget(btnInsert);
    tools->addWidget(btnClear);
    tools->addStretch();
    layout->addLayout(tools);
    layout->addLayout(buttonRow(btnOK, btnCancel, this, QStringLiteral("OK"), QStringLiteral("Návrat")));
    QObject::connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(btnInsert, &QPushButton::clicked, this, [this] { InsertPicture(); });
    QObject::connect(btnClear, &QPushButton::clicked, this, [this] { ClearPicture(); });
    UpdateControls();
}

// Stream is both input and output: null stands for no picture in both directions, so clearing the
// picture hands null back to the caller.
bool TfrmOpenPicture::Execute(IStreamPtr& Stream)
{
    return ExecuteWith<TfrmOpenPicture>([&](TfrmOpenPicture& d) { d.SetPicture(Stream); },
                                        [&](TfrmOpenPicture& d) { Stream = d.PictureStream(); });
}

QString TfrmOpenPicture::PictureFilter()
{
    return GetImagePictureFilter({itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf, itIcon}, true, true);
}

void TfrmOpenPicture::FormShown()
{
    if (OnShownForTest)
        OnShownForTest(*this);
}

void TfrmOpenPicture::SetPicture(const IStreamPtr& Stream)
{
    if (Stream) {
        // Reading starts at the current position, and a stream that was just written or read
        // stands at its end; without the rewind nothing would be left to load.
        Stream->Seek(0, IStream::STREAM_SEEK_SET);
        FPicture->LoadFromStream(Stream);
    } else {
        FPicture->Clear();
    }
    UpdateControls();
}

void TfrmOpenPicture::InsertPicture()
{
    // An empty ChooseFile behaves like a cancelled choice: the held picture stays and no message
    // appears.
    const QString file = ChooseFile ? ChooseFile(PictureFilter()) : QString();
    if (file.isEmpty())
        return;
    // Loaded beside the held picture: a file that is no picture of ours
    // keeps the old one and says why.
    const IGdiPicturePtr loaded = TGdiPicture::Create();
    loaded->LoadFromFile(file);
    if (loaded->IsEmpty()) {
        MessageError(QStringLiteral("Soubor \"%1\" nelze načíst jako obrázek.").arg(QFileInfo(file).fileName()));
        return;
    }
    // Only now is the old picture let go. The display has to be refreshed afterwards, since the
    // label shows a pixmap made from the previous object.
    FPicture = loaded;
    UpdateControls();
}

void TfrmOpenPicture::ClearPicture()
{
    FPicture->Clear();
    UpdateControls();
}

IStreamPtr TfrmOpenPicture::PictureStream() const
{
    // An empty picture gives null rather than an empty stream, matching the way SetPicture reads
    // null.
    if (!FPicture || FPicture->IsEmpty())
        return nullptr;
    return FPicture->SaveToStream();
}

// Brings label, preview and clear button in line with FPicture. It must run after every load,
// replacement or clearing, because the widgets do not watch the picture themselves.
void TfrmOpenPicture::UpdateControls()
{
    const bool empty = !FPicture || FPicture->IsEmpty();
    lblEmpty->setVisible(empty);
    btnInsert->setEnabled(true);
    btnClear->setEnabled(!empty);
    if (empty) {
        // Removes the pixmap of the previous picture, which would otherwise remain visible beside
        // the text for an empty one.
        imgPicture->clear();
        return;
    }
    QImage bitmap;
    FPicture->SaveToBitmap(bitmap);
    // The label shows a pixmap copied from the bitmap at its own size, without scaling it to the
    // frame.
    imgPicture->setPixmap(QPixmap::fromImage(bitmap));
}

// ---------------------------------------------------------------------------
// About box

std::function<void(TfrmAboutPrintWizard&)> TfrmAboutPrintWizard::OnShownForTest;

// Builds the logo and the column of texts. The two version labels stay blank until SetVersions
// fills them.
TfrmAboutPrintWizard::TfrmAboutPrintWizard(QWidget* Owner) : TxForm(Owner)
{
    // Must come before the logo is read from the resource path below.
    initPrintWizardResources();
    setObjectName(QStringLiteral("frmAboutPrintWizard"));
    setWindowTitle(QStringLiteral("O programu ..."));
    auto* layout = new QHBoxLayout(this);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    QSvgRenderer logo(QStringLiteral(":/print/RIVODIDO"));
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Filling it first gives the logo a transparent background
    // and leaves a blank 96 × 96 area if the SVG cannot be loaded.
    image.fill(Qt::transparent);
    if (logo.isValid()) {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter p(&image);
        logo.render(&p);
    }
    imgLogo->setPixmap(QPixmap::fromImage(image));
    layout->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    // Appends a wrapped label to the column, so the order of the calls is the order on screen. The
    // event filter installed here is what lets eventFilter see clicks on the text.
    auto label = [&](const char* Name, const QString& Text) {
        auto* l = new QLabel(Text, this);
        l->setObjectName(QString::fromLatin1(Name));
        l->setWordWrap(true);
        l->installEventFilter(this);
        texts->addWidget(l);
        return l;
    };
    lblTitle = label("lblTitle", QStringLiteral("Editor tiskových šablon"));
    QFont big = lblTitle->font();
    big.setBold(true);
    // Enlarges the title relative to the current font: 10 points become 13.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblTitle->setFont(big);
    lblVersion = label("lblVersion", QString());
    lblTemplateVersion = label("lblTemplateVersion", QString());
    // The company and, further down, the address text come from the application object when the
    // box is built, so they must be set at program start; unset ones give blank labels.
    lblCompany = label("lblCompany", QCoreApplication::organizationName());
    lblCopyright = label("lblCopyright", cCopyright);
    lblUrl = label("lblUrl", QCoreApplication::organizationDomain());
    // The empty cancel text makes buttonRow create a single button and leave this pointer null.
    QPushButton* none = nullptr;
    texts->addLayout(buttonRow(btnClose, none, this, QStringLiteral("Zavřít"), QString()));
    // Replaces the name btnOK that buttonRow gave the button.
    btnClose->setObjectName(QStringLiteral("btnClose"));
    layout->addLayout(texts, 1);
    QObject::connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAboutPrintWizard::Execute(uint32_t ReportVersion, uint32_t TemplateVersion)
{
    ExecuteWith<TfrmAboutPrintWizard>([&](TfrmAboutPrintWizard& d) { d.SetVersions(ReportVersion, TemplateVersion); },
                                      [](TfrmAboutPrintWizard&) {});
}

QString TfrmAboutPrintWizard::VersionText(uint32_t Version)
{
    // The version is one whole number with a fixed ".0" behind it: 3 becomes "3.0". The template
    // properties form uses the same text.
    return QString::number(Version) + QStringLiteral(".0");
}

void TfrmAboutPrintWizard::SetVersions(uint32_t ReportVersion, uint32_t TemplateVersion)
{
    lblVersion->setText(QStringLiteral("Verze ") + VersionText(ReportVersion));
    lblTemplateVersion->setText(QStringLiteral("Verze tiskové šablony ") + VersionText(TemplateVersion));
}

void TfrmAboutPrintWizard::FormShown()
{
    if (OnShownForTest)
        OnShownForTest(*this);
}

// Sees the events of the text labels before they do. The release of any mouse button over one
// closes the box, and returning true stops the event there; other events go on to the base class.
bool TfrmAboutPrintWizard::eventFilter(QObject* Watched, QEvent* Event)
{
    // A click on any of the texts closes the box.
    if (Event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(Watched) && Watched != imgLogo) {
        accept();
        return true;
    }
    return TxForm::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------
// Field wizard

std::function<void(TfrmPrintFieldWizard&)> TfrmPrintFieldWizard::OnShownForTest;

// The single choice is whether the fields are placed in rows; an unchecked button means columns,
// which is also the starting state.
TfrmPrintFieldWizard::TfrmPrintFieldWizard(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmPrintFieldWizard"));
    setWindowTitle(QStringLiteral("Průvodce položkami"));
    auto* layout = new QVBoxLayout(this);
    rbRow = new QRadioButton(QStringLiteral("Položky v řádcích"), this);
    rbRow->setObjectName(QStringLiteral("rbRow"));
    // With exclusivity off, a second click unchecks the button again, so the user can return to
    // columns.
    rbRow->setAutoExclusive(false);
    layout->addWidget(rbRow);
    layout->addLayout(buttonRow(btnOK, btnCancel, this, QStringLiteral("OK"), QStringLiteral("Návrat")));
    QObject::connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmPrintFieldWizard::Execute(const IidaDataSourcePtr& DataSource, TrTemplateType& TemplateType,
                                   TidaFields& Fields)
{
    // Emptied before the dialog opens, so the caller's previous list does not survive a run in
    // which the second function is not reached. TemplateType keeps its value in that case.
    Fields.clear();
    return ExecuteWith<TfrmPrintFieldWizard>([](TfrmPrintFieldWizard&) {},
                                             [&](TfrmPrintFieldWizard& d) {
                                                 // Without a data source the list stays empty, yet
                                                 // the template type is still returned. The field
                                                 // list is taken as a whole; the form offers no
                                                 // selection of fields.
                                                 if (DataSource)
                                                     Fields = DataSource->GetFieldList();
                                                 TemplateType = d.rbRow->isChecked() ? rttRow : rttColumn;
                                             });
}

void TfrmPrintFieldWizard::FormShown()
{
    if (OnShownForTest)
        OnShownForTest(*this);
}
