/*
 * Lets the user choose a new picture size and computes and applies such a size. The spin boxes
 * hold what is being typed, FWidth and FHeight the last accepted pair, and FUnitWidth and
 * FUnitHeight one pair for each unit. edtSave moves the typed values into the accepted ones,
 * UpdateControls goes the other way, and FUpdating keeps the signals of programmed changes from
 * being taken for the user's. Execute returns the accepted values; NewSize and Resize are static
 * and need no dialog.
 */
#include "kernel/documents/metadata/gui/FrmPictureResize.h"

#include "kernel/base/IniFile.h"
#include "kernel/base/PictureIntf.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// Builds the ini name of a unit's value: "Width" with unit 0 (pixels) gives "Width0", with unit 1
// (percent) "Width1".
QString Key(const char* Name, int Unit)
{
    return QString::fromLatin1(Name) + QString::number(Unit);
}

} // namespace

TfrmPictureResize::TfrmPictureResize()
{
    setObjectName(QStringLiteral("frmPictureResize"));
    setWindowTitle(u("Změna rozměru obrázku"));
    FormStorage.Section = QStringLiteral("frmPictureResize");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const auto spin = [this](const char* Name) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(Name));
        // The same range serves both units, so a linked value above 10000 is cut to 10000 by the
        // spin box.
        s->setRange(0, 10000);
        s->setSingleStep(1);
        return s;
    };
    edtWidth = spin("edtWidth");
    edtHeight = spin("edtHeight");
    lblWidthUnit = new QLabel(QStringLiteral("px"), this);
    lblWidthUnit->setObjectName(QStringLiteral("lblWidthUnit"));
    lblHeightUnit = new QLabel(QStringLiteral("px"), this);
    lblHeightUnit->setObjectName(QStringLiteral("lblHeightUnit"));
    sbtLock = new QToolButton(this);
    sbtLock->setObjectName(QStringLiteral("sbtLock"));
    sbtLock->setCheckable(true);
    sbtLock->setChecked(true);
    sbtLock->setText(QStringLiteral("🔒"));
    cmbUnit = new QComboBox(this);
    cmbUnit->setObjectName(QStringLiteral("cmbUnit"));
    cmbUnit->addItems({u("Pixely"), u("Procenta")});
    grid->addWidget(new QLabel(u("Šířka"), this), 0, 0);
    grid->addWidget(edtWidth, 0, 1);
    grid->addWidget(lblWidthUnit, 0, 2);
    grid->addWidget(sbtLock, 0, 3, 2, 1);
    grid->addWidget(new QLabel(u("Výška"), this), 1, 0);
    grid->addWidget(edtHeight, 1, 1);
    grid->addWidget(lblHeightUnit, 1, 2);
    grid->addWidget(new QLabel(u("Jednotky"), this), 2, 0);
    grid->addWidget(cmbUnit, 2, 1, 1, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(u("Návrat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Has to follow the filling of the layouts, since the size hint is computed from them.
    setFixedSize(sizeHint());

    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Accepts the values before closing, because Execute reads the fields and not the spin
        // boxes.
        edtSave();
        done(1);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(cmbUnit, &QComboBox::currentIndexChanged, this, [this] { cmbUnitChange(); });
    connect(edtWidth, &QSpinBox::valueChanged, this, [this] { edtWidthChange(); });
    connect(edtHeight, &QSpinBox::valueChanged, this, [this] { edtHeightChange(); });
    connect(edtWidth, &QSpinBox::editingFinished, this, [this] { edtSave(); });
    connect(edtHeight, &QSpinBox::editingFinished, this, [this] { edtSave(); });
    // A click on the lock accepts the current pair, which becomes the ratio for later linked
    // changes. setChecked in UpdateControls does not emit clicked, so it does not come here.
    connect(sbtLock, &QToolButton::clicked, this, [this] { edtSave(); });

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // Any stored number but 1 means pixels, which keeps FUnit a valid index into the
        // two-element arrays. It must be set before ReadUnit, which picks the pair by it.
        FUnit = Ini.ReadInteger(Section, QStringLiteral("Unit"), 0) == 1 ? pruPercent : pruPixel;
        FLock = Ini.ReadBool(Section, QStringLiteral("Lock"), true);
        ReadUnit(&Ini, Section);
        UpdateControls();
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteInteger(Section, QStringLiteral("Unit"), int(FUnit));
        Ini.WriteBool(Section, QStringLiteral("Lock"), FLock);
        // The other unit's last values stay beside the current ones.
        const int other = FUnit == pruPixel ? 1 : 0;
        Ini.WriteInteger(Section, Key("Width", other), FUnitWidth[other]);
        Ini.WriteInteger(Section, Key("Height", other), FUnitHeight[other]);
        WriteUnit(Ini, Section);
    };
    // Shows the default values until a stored placement is restored.
    UpdateControls();
}

TfrmPictureResize::~TfrmPictureResize() = default;

// With an ini it first loads the pairs of both units, falling back to 1024 x 768 pixels and 100 x
// 100 percent; without one it only takes the current unit's pair from memory, as a change of unit
// needs.
void TfrmPictureResize::ReadUnit(TCustomIniFile* Ini, const QString& Section)
{
    const int unit = int(FUnit);
    if (Ini) {
        for (int i = 0; i < 2; ++i) {
            FUnitWidth[i] = Ini->ReadInteger(Section, Key("Width", i), i == 0 ? 1024 : 100);
            FUnitHeight[i] = Ini->ReadInteger(Section, Key("Height", i), i == 0 ? 768 : 100);
        }
    }
    FWidth = FUnitWidth[unit];
    FHeight = FUnitHeight[unit];
}

void TfrmPictureResize::WriteUnit(TCustomIniFile& Ini, const QString& Section) const
{
    Ini.WriteInteger(Section, Key("Width", int(FUnit)), FWidth);
    Ini.WriteInteger(Section, Key("Height", int(FUnit)), FHeight);
}

void TfrmPictureResize::UpdateControls()
{
    // Each setter below may emit a change signal. Without the flag, setting the width would
    // recompute the height from the lock, and setting the unit would run cmbUnitChange in the
    // middle of the update.
    FUpdating = true;
    cmbUnit->setCurrentIndex(int(FUnit));
    sbtLock->setChecked(FLock);
    edtWidth->setValue(FWidth);
    edtHeight->setValue(FHeight);
    const QString unit = FUnit == pruPixel ? QStringLiteral("px") : QStringLiteral("%");
    lblWidthUnit->setText(unit);
    lblHeightUnit->setText(unit);
    FUpdating = false;
}

void TfrmPictureResize::cmbUnitChange()
{
    if (FUpdating)
        return;
    // The boxes still show the old unit's numbers here, so they are put away before FUnit changes.
    // With 800 x 600 pixels typed, a switch to percent shows 100 x 100 at first, and the switch
    // back brings 800 x 600 again.
    FUnitWidth[int(FUnit)] = edtWidth->value();
    FUnitHeight[int(FUnit)] = edtHeight->value();
    FUnit = cmbUnit->currentIndex() == 1 ? pruPercent : pruPixel;
    ReadUnit(nullptr, QString());
    UpdateControls();
}

// Keeps the other side in the ratio of the accepted pair, not of the numbers shown a moment ago.
// From 1024 x 768, typing 5, 51, 512 as the width gives heights 4, 38 and 384: each step starts
// from the same pair, so rounding does not add up.
void TfrmPictureResize::LinkedChange(QSpinBox* Changed, QSpinBox* Other, int Stored, int StoredOther)
{
    if (FUpdating)
        return;
    // With the focus in the changed box, leaving it emits editingFinished and so runs edtSave.
    Changed->setFocus();
    // A stored side of 0 gives no ratio and would be a divisor below.
    if (!sbtLock->isChecked() || Stored <= 0)
        return;
    // The other box's valueChanged would otherwise call back here and alter the box being typed
    // in.
    FUpdating = true;
    Other->setValue(int(std::lround(double(Changed->value()) * StoredOther / Stored)));
    FUpdating = false;
}

void TfrmPictureResize::edtWidthChange() { LinkedChange(edtWidth, edtHeight, FWidth, FHeight); }
void TfrmPictureResize::edtHeightChange() { LinkedChange(edtHeight, edtWidth, FHeight, FWidth); }

void TfrmPictureResize::edtSave()
{
    FWidth = edtWidth->value();
    FHeight = edtHeight->value();
    FUnitWidth[int(FUnit)] = FWidth;
    FUnitHeight[int(FUnit)] = FHeight;
    FLock = sbtLock->isChecked();
}

bool TfrmPictureResize::Execute(int& Width, int& Height, bool& KeepAspect, TPictureResizeUnits& Unit)
{
    return ExecuteWith<TfrmPictureResize>([](TfrmPictureResize&) {},
                                          [&](TfrmPictureResize& Form) {
                                              Width = Form.FWidth;
                                              Height = Form.FHeight;
                                              KeepAspect = Form.FLock;
                                              Unit = Form.FUnit;
                                          });
}

QSize TfrmPictureResize::NewSize(const QSize& Picture, int Width, int Height, bool KeepAspect,
                                 TPictureResizeUnits Unit)
{
    // Percent ignores KeepAspect: 50 percent of a width of 4001 is 2000.5, rounded to 2001.
    if (Unit == pruPercent)
        return QSize(int(std::lround(double(Width) * Picture.width() / 100)),
                     int(std::lround(double(Height) * Picture.height() / 100)));
    if (!KeepAspect)
        return QSize(Width, Height);
    const int longer = std::max(Picture.width(), Picture.height());
    if (longer <= 0)
        return QSize(0, 0);
    // Only the larger of the two numbers counts, whichever field it is in. For 1024 x 768 a 3000 x
    // 4000 portrait gets the zoom 1024 / 4000 = 0.256 and becomes 768 x 1024.
    const double zoom = double(std::max(Width, Height)) / longer;
    return QSize(int(std::lround(Picture.width() * zoom)), int(std::lround(Picture.height() * zoom)));
}

bool TfrmPictureResize::Resize(IGdiPicture& Picture, int Width, int Height, bool KeepAspect,
                               TPictureResizeUnits Unit, TJpegQuality JpegQuality)
{
    const QSize size = NewSize(QSize(Picture.Width(), Picture.Height()), Width, Height, KeepAspect, Unit);
    // Rounding can bring a thin side to nothing: 10000 x 3 zoomed to 1024 gives a height of 0.31,
    // rounded to 0, and is refused.
    if (size.width() < 1 || size.height() < 1)
        return false;
    Picture.Resize(size.width(), size.height(), Picture.ImageType(), JpegQuality);
    return true;
}
