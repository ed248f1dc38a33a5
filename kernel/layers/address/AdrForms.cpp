/*
 * Gives addresses their user interface: a read-only frame for the picked map object, a search
 * dialog and a table browser. RegisterAdrForms hooks the frame and the browser into the program;
 * until it runs, neither is reached that way. The frame and the dialog get their data from the
 * address layer, looked up through the global Map on each use, so a missing map or layer has to be
 * handled every time. The browser's find action runs the dialog and uses only the ID of the
 * address found to move its own grid.
 */
#include "kernel/layers/address/AdrForms.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/address/AdrFile.h"
#include "kernel/layers/address/LayerAdr.h"
#include "kernel/layers/streets/StreetFile.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>

namespace {

// Null when no map exists, so each caller tests the result before going on to a layer.
ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

std::shared_ptr<ILayerAdr> AdrLayer()
{
    return AdrLayerOf(Layers());
}

QString Grouped(double Value)
{
    return FloatToStrGrouped(0, false, Value);
}

void SetTextColor(QWidget* W, const QColor& Color)
{
    // Labels paint with the WindowText role and line edits with Text; setting both lets one helper
    // serve either kind of widget.
    QPalette p = W->palette();
    p.setColor(QPalette::WindowText, Color);
    p.setColor(QPalette::Text, Color);
    W->setPalette(p);
}

void SetBackground(QLineEdit* Edit, const QColor& Color)
{
    QPalette p = Edit->palette();
    // Base is the palette role behind the text of a line edit; the Window role would not change
    // the field's background.
    p.setColor(QPalette::Base, Color);
    Edit->setPalette(p);
}

// A Delphi colour value ($00BBGGRR) as a colour.
QColor DelphiColor(uint32_t Value)
{
    // Red sits in the lowest byte: 0xF0CAA6 gives red 0xA6, green 0xCA and blue 0xF0, that is
    // QColor(166, 202, 240).
    return QColor(int(Value & 0xFF), int((Value >> 8) & 0xFF), int((Value >> 16) & 0xFF));
}

// Backgrounds of the dialog's number fields: SkyBlue for the orientation number and its letter,
// LightRed for the descriptive number and its specification. The frame and the browser columns
// keep the same pairing with blue and red text.
const QColor SkyBlue = DelphiColor(0xF0CAA6); // clSkyBlue
const QColor LightRed = DelphiColor(8496885);

// Returns the name unchanged, so the object name itself is the storage key: edtOri is kept under
// "edtOri.Text". Renaming a widget therefore loses its saved text.
QString Stored(const QString& Name)
{
    return Name;
}

} // namespace

// ---------------------------------------------------------------- identification frame

TAdrIdentFrame::TAdrIdentFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    auto* grid = new QGridLayout();
    // Label is a reference to the pointer member, so the call itself fills lblID and the others;
    // Update later needs lblDescriptiveNumber to change its caption.
    const auto row = [&](QLabel*& Label, const char* LabelName, const QString& Caption, QWidget* Edit,
                         const char* EditName, int Row) {
        Label = new QLabel(Caption, this);
        Label->setObjectName(QString::fromLatin1(LabelName));
        Edit->setObjectName(QString::fromLatin1(EditName));
        Label->setBuddy(Edit);
        grid->addWidget(Label, Row, 0);
        grid->addWidget(Edit, Row, 1);
    };
    const auto edit = [this] {
        auto* e = new TcrEdit(this);
        e->setReadOnly(true);
        return e;
    };
    // The edits must exist before the row calls below, which take the pointers by value and name,
    // pair and place the widgets.
    edtID = new TcrNumericEdit(this);
    edtID->setReadOnly(true);
    edtCadName = edit();
    edtDescriptiveNumber = edit();
    edtStreetName = edit();
    edtOrientationNumber = edit();
    edtCoord = edit();
    row(lblID, "lblID", QStringLiteral("Číslo adresního bodu"), edtID, "edtID", 0);
    row(lblCadName, "lblCadName", QStringLiteral("Katastr"), edtCadName, "edtCadName", 1);
    row(lblDescriptiveNumber, "lblDescriptiveNumber", QStringLiteral("Číslo popisné"), edtDescriptiveNumber,
        "edtDescriptiveNumber", 2);
    row(lblStreetName, "lblStreetName", QStringLiteral("Ulice"), edtStreetName, "edtStreetName", 3);
    row(lblOrientationNumber, "lblOrientationNumber", QStringLiteral("Číslo orientační"), edtOrientationNumber,
        "edtOrientationNumber", 4);
    row(lblCoord, "lblCoord", QStringLiteral("Souřadnice"), edtCoord, "edtCoord", 5);
    SetTextColor(lblDescriptiveNumber, Qt::red);
    SetTextColor(edtDescriptiveNumber, Qt::red);
    SetTextColor(lblOrientationNumber, Qt::blue);
    SetTextColor(edtOrientationNumber, Qt::blue);
    // The base class owns the outer layout; index 1 puts the grid after that layout's first item.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertLayout(1, grid);
}

// Shows the address whose ID is the number of the map object. Without a layer or an object a
// default record is shown, so the fields do not keep the values of the address picked before.
void TAdrIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    HeadPnl->setText(LayerElementNames[ltAdr]);
    const std::shared_ptr<ILayerAdr> layer = AdrLayer();
    const TAddressRec rec = layer && MapObject ? layer->GetData(MapObject->GetNumber()) : TAddressRec();
    edtID->SetValue(rec.ID);
    edtCadName->setText(rec.CadName + QStringLiteral(" (") + Grouped(rec.CadNumber) + u')');
    // The caption follows the kind of number in the record; for a kind DNKindWord does not know,
    // only "Číslo " remains.
    lblDescriptiveNumber->setText(QStringLiteral("Číslo ") + DNKindWord(rec.Number.DNKind));
    edtDescriptiveNumber->setText(QString::number(rec.Number.DescriptiveNumber) + rec.Number.DNSpecs);
    edtStreetName->setText(rec.StreetName + QStringLiteral(" (") + Grouped(rec.StreetNumber) + u')');
    // A null QChar turned into a QString would be a string of one NUL character, not an empty one,
    // hence the test. Number 5 with letter a shows "5a", without a letter "5".
    edtOrientationNumber->setText(QString::number(rec.Number.OrientationNumber) +
                                  (rec.Number.ONSequence.isNull() ? QString() : QString(rec.Number.ONSequence)));
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    // Without a map or its configuration the coordinates are shown in the cfJTSKmm format.
    edtCoord->setText(
        FormatCoord(rec.Position(), cfg ? cfg->GetCoordFormat() : cfJTSKmm, QStringLiteral("[%s, %s]")));
}

// ---------------------------------------------------------------- find dialog

TfrmFindAdr::TfrmFindAdr(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmFindAdr"));
    setWindowTitle(QStringLiteral("Hledání adresy"));
    auto* grid = new QGridLayout(this);
    const auto label = [this, grid](const QString& Caption, QWidget* Buddy, int Row) {
        auto* l = new QLabel(Caption, this);
        l->setBuddy(Buddy);
        grid->addWidget(l, Row, 0);
    };
    // Builds one number field. Digits adds the digit validator and right alignment; it is off for
    // the letter and the specification, which take free text.
    const auto number = [this](const char* Name, int Length, const QColor& Color, bool Digits) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Name));
        e->setMaxLength(Length);
        if (Digits) {
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
            e->setAlignment(Qt::AlignRight);
        }
        SetBackground(e, Color);
        return e;
    };
    cmbCad = new TcrComboEdit(this);
    cmbCad->setObjectName(QStringLiteral("cmbCad"));
    cmbCad->SetAllowUserInput(true);
    cmbCad->OnButtonClick = [this](QObject*) { CadButtonClick(); };
    cmbUlice = new TcrComboEdit(this);
    cmbUlice->setObjectName(QStringLiteral("cmbUlice"));
    cmbUlice->SetAllowUserInput(true);
    cmbUlice->OnButtonClick = [this](QObject*) { StreetButtonClick(); };
    // Tag 0 means that nothing has been chosen from a list yet.
    SetTag(cmbCad, 0);
    SetTag(cmbUlice, 0);
    // Five digits are enough for a 16-bit number but also admit values up to 99999, so sbtOKClick
    // checks the range itself.
    edtOri = number("edtOri", 5, SkyBlue, true);
    edtPor = number("edtPor", 1, SkyBlue, false);
    edtPop = number("edtPop", 5, LightRed, true);
    edtSpc = number("edtSpc", 4, LightRed, false);
    ClearCadBtn = new QToolButton(this);
    ClearCadBtn->setObjectName(QStringLiteral("ClearCadBtn"));
    ClearCadBtn->setToolTip(QStringLiteral("Vyprázdnit údaje katastru a pop čísla"));
    ClearCadBtn->setText(QStringLiteral("×"));
    ClearStrBtn = new QToolButton(this);
    ClearStrBtn->setObjectName(QStringLiteral("ClearStrBtn"));
    ClearStrBtn->setToolTip(QStringLiteral("Vyprázdnit údaje ulice a orientačního čísla"));
    ClearStrBtn->setText(QStringLiteral("×"));
    connect(ClearCadBtn, &QToolButton::clicked, this, [this] { ClearCadBtnClick(); });
    connect(ClearStrBtn, &QToolButton::clicked, this, [this] { ClearStrBtnClick(); });

    label(QStringLiteral("Katastr"), cmbCad, 0);
    grid->addWidget(cmbCad, 0, 1, 1, 2);
    grid->addWidget(ClearCadBtn, 0, 3);
    label(QStringLiteral("Popisné číslo"), edtPop, 1);
    grid->addWidget(edtPop, 1, 1);
    grid->addWidget(edtSpc, 1, 2);
    label(QStringLiteral("Ulice"), cmbUlice, 2);
    grid->addWidget(cmbUlice, 2, 1, 1, 2);
    grid->addWidget(ClearStrBtn, 2, 3);
    label(QStringLiteral("Orientační číslo"), edtOri, 3);
    grid->addWidget(edtOri, 3, 1);
    grid->addWidget(edtPor, 3, 2);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 4, 0, 1, 4);
    connect(OkBtn, &QPushButton::clicked, this, [this] { sbtOKClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    setTabOrder(cmbUlice, edtOri);
    cmbUlice->setFocus();

    // The last texts and the chosen cadastre and street come back.
    FormStorage.Section = objectName();
    // Must read the same keys that OnSavePlacement writes. QLineEdit::setText bypasses the
    // validator, so a stored text need not be digits; the conversion in sbtOKClick copes with that
    // by giving 0.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(cmbCad), static_cast<QLineEdit*>(cmbUlice), edtOri, edtPop,
                             edtPor, edtSpc})
            e->setText(Ini.ReadString(Section, Stored(e->objectName()) + QStringLiteral(".Text"), QString()));
        SetTag(cmbCad, Ini.ReadInteger(Section, QStringLiteral("cmbCad.Tag"), 0));
        SetTag(cmbUlice, Ini.ReadInteger(Section, QStringLiteral("cmbUlice.Tag"), 0));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(cmbCad), static_cast<QLineEdit*>(cmbUlice), edtOri, edtPop,
                             edtPor, edtSpc})
            Ini.WriteString(Section, Stored(e->objectName()) + QStringLiteral(".Text"), e->text());
        Ini.WriteInteger(Section, QStringLiteral("cmbCad.Tag"), Tag(cmbCad));
        Ini.WriteInteger(Section, QStringLiteral("cmbUlice.Tag"), Tag(cmbUlice));
    };
}

// The number last chosen with the combo's button, kept as a dynamic property; 0 when it was never
// set. It only preselects the next choice: the search itself goes by the combo's text.
int TfrmFindAdr::Tag(const QWidget* Combo)
{
    return Combo ? Combo->property("Tag").toInt() : 0;
}

void TfrmFindAdr::SetTag(QWidget* Combo, int Value)
{
    if (Combo)
        Combo->setProperty("Tag", Value);
}

// Several addresses may match, but only the first is handed over. Rec is left alone when the
// result list is empty, and a record with ID 0 counts as nothing found.
bool TfrmFindAdr::Execute(TAddressRec& Rec)
{
    return ExecuteWith<TfrmFindAdr>([](TfrmFindAdr&) {},
                                    [&Rec](TfrmFindAdr& F) {
                                        if (!F.FAdr.isEmpty())
                                            Rec = F.FAdr.first();
                                    }) &&
           Rec.ID != 0;
}

void TfrmFindAdr::CadButtonClick()
{
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
    if (!cad) {
        MessageWarning(NoLayerCadText);
        return;
    }
    // The previous choice goes into Select, and the number held afterwards supplies both the text
    // and the new tag. A cancelled selection returns before either is touched, so the two stay in
    // step.
    int32_t number = Tag(cmbCad);
    if (!cad->Select(number))
        return;
    cmbCad->setText(cad->GetName(number, QString()));
    SetTag(cmbCad, number);
}

void TfrmFindAdr::StreetButtonClick()
{
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    if (!stn) {
        MessageWarning(NoLayerStreetText);
        return;
    }
    int32_t number = Tag(cmbUlice);
    if (!stn->SelectStreet(number))
        return;
    cmbUlice->setText(stn->StreetName(number, QString()));
    SetTag(cmbUlice, number);
}

// The name, its tag and both number fields are emptied together, so that no leftover number
// narrows the next search.
void TfrmFindAdr::ClearCadBtnClick()
{
    cmbCad->clear();
    SetTag(cmbCad, 0);
    edtPop->clear();
    edtSpc->clear();
}

void TfrmFindAdr::ClearStrBtnClick()
{
    cmbUlice->clear();
    SetTag(cmbUlice, 0);
    edtOri->clear();
    edtPor->clear();
}

// Needs at least one of the two numbers, since a name alone could match a whole street or
// cadastre. The dialog closes only when something was found; otherwise the entries stay for
// correction.
void TfrmFindAdr::sbtOKClick()
{
    if (edtOri->text().trimmed().isEmpty() && edtPop->text().trimmed().isEmpty()) {
        MessageWarning(NoNumberText);
        edtOri->setFocus();
        return;
    }
    const auto number = [](const QLineEdit* E) {
        bool ok = false;
        const uint v = E->text().trimmed().toUInt(&ok);
        // Find takes 0 as "any number", which is what an empty field gives. The range test comes
        // before the cast because the cast would wrap: 65537 would become 1.
        return ok && v <= 65535 ? uint16_t(v) : uint16_t(0);
    };
    // The earlier result is dropped first; with no address layer the list then stays empty and the
    // dialog beeps instead of accepting old addresses.
    FAdr.clear();
    if (const std::shared_ptr<ILayerAdr> layer = AdrLayer())
        layer->Find(cmbCad->text().trimmed(), number(edtPop), edtSpc->text().trimmed(), cmbUlice->text().trimmed(),
                    number(edtOri), edtPor->text().trimmed(), FAdr);
    if (FAdr.isEmpty()) {
        SystemBeep();
        return;
    }
    // More than one match only brings a message with the count; the dialog is still accepted and
    // Execute takes the first.
    if (FAdr.size() > 1)
        MessageWarningFmt(ManyText, {int(FAdr.size())});
    accept();
}

// ---------------------------------------------------------------- browser

const std::array<uint32_t, 15> TfrmBrAdr::ColumnColors = {
    0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
    0xFF000000u, 0xFF000000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu};

// Swaps red and blue and drops the alpha byte: 0xFFFF0000, opaque red, becomes 0x000000FF.
uint32_t TfrmBrAdr::CanvasColor(uint32_t Argb)
{
    const uint32_t r = (Argb >> 16) & 0xFF;
    const uint32_t g = (Argb >> 8) & 0xFF;
    const uint32_t b = Argb & 0xFF;
    return (b << 16) | (g << 8) | r;
}

// Text colour of a grid column: 0 to 9 black, 10 to 12 red, 13 and 14 blue. DelphiColor undoes the
// byte swap of CanvasColor, so 0xFFFF0000 ends as QColor(255, 0, 0). The range test also covers
// negative columns, which the cast to size_t would turn into huge indices.
QColor TfrmBrAdr::ColumnColor(int Column)
{
    if (Column < 0 || Column >= int(ColumnColors.size()))
        return QColor(Qt::black);
    // The canvas colour is $00BBGGRR.
    return DelphiColor(CanvasColor(ColumnColors[size_t(Column)]));
}

TfrmBrAdr::TfrmBrAdr(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrAdr"));
    FindBtn = new QAction(this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setText(QStringLiteral("Hledání adresy"));
    FindBtn->setToolTip(QStringLiteral("Hledání adresy"));
    FindBtn->setStatusTip(FindBtn->toolTip());
    connect(FindBtn, &QAction::triggered, this, [this] { FindBtnClick(); });
    if (Toolbar) {
        Toolbar->addSeparator();
        Toolbar->addAction(FindBtn);
    }
    // The handler captures nothing and uses only the static ColumnColor, so it does not depend on
    // this dialog's lifetime.
    if (IdaBrowser)
        IdaBrowser->OnPaintText = [](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode, int Column,
                                     TVSTTextType) { Canvas.setPen(ColumnColor(Column)); };
}

void TfrmBrAdr::FindBtnClick()
{
    TAddressRec rec;
    if (!TfrmFindAdr::Execute(rec) || !IdaBrowser)
        return;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    // A zeroed record with just the ID set serves as the key of the row to go to. The vector owns
    // the memory, so RecordNull has to run on it before the function ends.
    std::vector<char> record(size_t(source->GetRecordSize()), 0);
    source->SetValue(record.data(), QStringLiteral("ID"), rec.ID);
    IdaBrowser->RereadFromRecord(record.data());
    source->RecordNull(record.data());
}

// Runs the browser modally as a selection from Source, with Rec as the record passed through. An
// Exception is shown here and turned into false, so the caller sees it as no selection.
bool TfrmBrAdr::SelectAddress(const IidaDataSourcePtr& Source, void* Rec)
{
    try {
        TfrmBrAdr dialog;
        return dialog.InternalSelect(Source, AdrWizards(), BrowserName, QString(), Caption, Rec);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmBrAdr"));
        return false;
    }
}

void RegisterAdrForms()
{
    RegisterClassCreator(TAdrIdentFrame::ClassName, [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltAdr)).toInt());
        // The creator serves the address layer alone: a request for another layer type, or one
        // made without an identification window, is refused with false. A missing LayerType
        // parameter counts as ltAdr.
        if (!window || layer != ltAdr)
            return false;
        window->SetLayerFrame(ltAdr, IdentFrameClassOf<TAdrIdentFrame>());
        return true;
    });
    // Browse() yields a reference to the layer's stored function, so this assignment is what
    // connects the layer to the browser dialog.
    TLayerAdr::Browse() = &TfrmBrAdr::SelectAddress;
}
