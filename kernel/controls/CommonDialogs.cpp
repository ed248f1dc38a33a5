/*
 * Holds a file dialog to its options, offers the standard colours for picking and shows a secret
 * for copying. A run of the file dialog is a loop: the chosen path goes through Refusal, and a
 * refused one is explained and offered again until a file passes or the user cancels. The colour
 * dialog keeps one current colour, which swatch clicks and SetCurrentColor both write and
 * showCurrent paints in the preview. The secret notice is built by one function and run by
 * another, which also deletes it.
 */
#include "kernel/controls/CommonDialogs.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

// Walks the parts in pairs of text and masks. "Bitmaps (*.bmp)|*.bmp;*.dib|" splits into three
// parts, the last one empty, and gives the single entry "Bitmaps (*.bmp *.dib)".
QStringList FilterToNameFilters(const QString& Filter)
{
    QStringList result;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    // Both halves of a pair must exist, so the empty part after a closing bar and a text without
    // masks are dropped. An empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        const qsizetype paren = text.indexOf(QLatin1Char('('));
        // Masks named in the text are cut, because the real ones are appended below. A text that
        // begins with the bracket stays whole, since nothing would be left of it.
        if (paren > 0)
            text = text.left(paren).trimmed();
        QString masks = parts[i + 1].trimmed();
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << text + QStringLiteral(" (") + masks + QLatin1Char(')');
    }
    return result;
}

// --- TFileDialog ------------------------------------------------------------

TFileDialog::TFileDialog(AcceptMode Mode, TOpenOptions Options)
{
    setAcceptMode(Mode);
    setSizeGripEnabled(true);
    // Goes through the setter so that Qt's file mode and overwrite question match the options from
    // the start.
    SetOptions(Options);
}

// Only two options are handed on to Qt here. The folder and write checks are left to Refusal,
// which also tests again that the file exists.
void TFileDialog::SetOptions(TOpenOptions Value)
{
    FOptions = Value;
    setFileMode(Value.Contains(ofFileMustExist) ? ExistingFile : AnyFile);
    // Qt's option is the negative of ours, hence the inversion.
    setOption(DontConfirmOverwrite, !Value.Contains(ofOverwritePrompt));
}

void TFileDialog::SetFilter(const QString& Value)
{
    FFilter = Value;
    setNameFilters(FilterToNameFilters(Value));
}

// A selected filter that is not in the list gives -1 + 1 = 0; the second entry, at position 1,
// gives 2. Of two identical entries the first one's number comes back.
int TFileDialog::FilterIndex() const
{
    return FFilter.isEmpty() ? 0 : int(nameFilters().indexOf(selectedNameFilter())) + 1;
}

// A number outside the list leaves the selection as it is. Call it after SetFilter, which replaces
// the list that the number refers to.
void TFileDialog::SetFilterIndex(int Value)
{
    const QStringList filters = nameFilters();
    if (Value >= 1 && Value <= filters.size())
        selectNameFilter(filters.at(Value - 1));
}

void TFileDialog::SetFileName(const QString& Value)
{
    FFileName = Value;
    selectFile(Value);
}

// The checks go from the folder to the file to write access, and the first failure decides the
// text. With both existence options set, a file in a missing folder is reported by its folder.
QString TFileDialog::Refusal(const QString& File) const
{
    const QFileInfo info(File);
    const QString folder = info.absolutePath();
    if (FOptions.Contains(ofPathMustExist) && !QFileInfo(folder).isDir())
        return QStringLiteral("Složka %1 neexistuje.\nZkontrolujte, zda byla zadána správná cesta.").arg(folder);
    if (FOptions.Contains(ofFileMustExist) && !info.exists())
        return QStringLiteral("Soubor %1 nebyl nalezen.\nZkontrolujte, zda byl zadán správný název souboru.")
            .arg(info.absoluteFilePath());
    // An existing file must be writable itself; for a new one its folder must be. A missing folder
    // is no refusal under this option alone.
    if (FOptions.Contains(ofNoReadOnlyReturn)) {
        if (info.exists() && !info.isWritable())
            return QStringLiteral("Soubor %1 je určen jen pro čtení.\nZvolte jiný soubor.").arg(info.absoluteFilePath());
        if (!info.exists() && QFileInfo(folder).isDir() && !QFileInfo(folder).isWritable())
            return QStringLiteral("Do složky %1 nelze zapisovat.\nZvolte jinou složku.").arg(folder);
    }
    return QString();
}

void TFileDialog::SetDefaultExt(const QString& Value)
{
    // A mask taken as it is would be appended whole: "plan" saved as
    // "plan.*.dgn", a name with an asterisk in it.
    QString ext = Value;
    // Turns "*.bmp" into "bmp". The dot of ".bmp" can stay, because setDefaultSuffix drops a
    // leading dot itself.
    if (ext.startsWith(QLatin1String("*.")))
        ext.remove(0, 2);
    setDefaultSuffix(ext);
}

bool TFileDialog::Execute()
{
    for (;;) {
        if (TAplikRes::ExecDialog(*this) != QDialog::Accepted)
            return false;
        // value(0) gives an empty string for an empty list, and that ends the run like a cancel.
        const QString file = selectedFiles().value(0);
        if (file.isEmpty())
            return false;
        const QString refusal = Refusal(file);
        if (refusal.isEmpty()) {
            // Stored only once the file has passed, so a cancelled run leaves the earlier name in
            // place.
            FFileName = file;
            return true;
        }
        // The text carries a file name, which may hold a percent sign.
        MessageWarningFmt(QStringLiteral("%s"), {refusal});
        // The next round opens with the refused name filled in, ready to be corrected.
        selectFile(file);
    }
}

// --- TStandardColorDialog ---------------------------------------------------

namespace {

QIcon swatchIcon(const QColor& Colour, const QSize& Size)
{
    QPixmap pixmap(Size);
    pixmap.fill(Colour);
    QPainter p(&pixmap);
    p.setPen(QColor(Qt::darkGray));
    // A 1-pixel pen draws one pixel beyond the given width and height, so a 20 by 14 pixmap takes
    // a rectangle of 19 by 13.
    p.drawRect(0, 0, Size.width() - 1, Size.height() - 1);
    return QIcon(pixmap);
}

} // namespace

TStandardColorDialog::TStandardColorDialog(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Barva"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("&Základní barvy:"), this);
    layout->addWidget(caption);

    auto* grid = new QGridLayout();
    grid->setSpacing(3);
    FSwatches = new QButtonGroup(this);
    FSwatches->setExclusive(true);
    const QSize swatchSize(20, 14);
    for (int i = 0; i < SwatchCount; ++i) {
        const QColor colour = QColorDialog::standardColor(i);
        auto* swatch = new QToolButton(this);
        swatch->setCheckable(true);
        swatch->setIconSize(swatchSize);
        swatch->setIcon(swatchIcon(colour, swatchSize));
        swatch->setToolTip(colour.name());
        swatch->setAccessibleName(colour.name());
        // Qt's colour dialog fills its grid column by column.
        grid->addWidget(swatch, i % Rows, i / Rows);
        // The button's id is the index of its standard colour; the click handler, Swatch,
        // SelectedIndex and SetCurrentColor all rely on that.
        FSwatches->addButton(swatch, i);
    }
    caption->setBuddy(FSwatches->button(0));
    layout->addLayout(grid);
    // idClicked follows clicks but not setChecked, so SetCurrentColor can mark a swatch without
    // coming back through here.
    connect(FSwatches, &QButtonGroup::idClicked, this, [this](int Index) {
        FCurrent = QColorDialog::standardColor(Index);
        showCurrent();
    });

    auto* current = new QHBoxLayout();
    current->addWidget(new QLabel(QStringLiteral("Vybraná barva:"), this));
    FPreview = new QFrame(this);
    FPreview->setFrameShape(QFrame::Box);
    FPreview->setFixedSize(48, 22);
    // Needed for showCurrent: without it the frame would not be filled with the palette's Window
    // colour.
    FPreview->setAutoFillBackground(true);
    current->addWidget(FPreview);
    current->addStretch();
    layout->addLayout(current);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Has to come last, because it uses both the swatches and the preview.
    SetCurrentColor(Qt::black);
}

void TStandardColorDialog::SetCurrentColor(const QColor& Value)
{
    FCurrent = Value;
    int index = -1;
    // Stops at the first match, so the lowest index wins among equal colours. rgb() leaves out the
    // alpha value: a half transparent black marks the black swatch, while FCurrent keeps the
    // colour as given.
    for (int i = 0; i < SwatchCount && index < 0; ++i)
        if (QColorDialog::standardColor(i).rgb() == Value.rgb())
            index = i;
    if (index >= 0) {
        FSwatches->button(index)->setChecked(true);
    } else if (QAbstractButton* marked = FSwatches->checkedButton()) {
        // An exclusive group keeps one button checked; let go of it briefly.
        FSwatches->setExclusive(false);
        marked->setChecked(false);
        FSwatches->setExclusive(true);
    }
    showCurrent();
}

QAbstractButton* TStandardColorDialog::Swatch(int Index) const
{
    return FSwatches->button(Index);
}

int TStandardColorDialog::SelectedIndex() const
{
    return FSwatches->checkedId();
}

void TStandardColorDialog::showCurrent()
{
    QPalette palette = FPreview->palette();
    palette.setColor(QPalette::Window, FCurrent);
    FPreview->setPalette(palette);
}

// The caller owns the dialog, and all the widgets go with it as its children. A Parent, when
// given, also deletes a dialog that still exists when it goes.
QDialog* MakeSecretNotice(QWidget* Parent, const QString& Caption, const QString& Text, const QString& Secret)
{
    auto* dialog = new QDialog(Parent);
    dialog->setObjectName(QStringLiteral("dlgSecretNotice"));
    dialog->setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(Text, dialog);
    label->setObjectName(QStringLiteral("lblText"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(label);
    auto* secret = new QLineEdit(Secret, dialog);
    secret->setObjectName(QStringLiteral("edtSecret"));
    secret->setReadOnly(true);
    secret->selectAll();
    layout->addWidget(secret);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    // The action role neither accepts nor rejects, so the notice stays open after copying.
    QPushButton* copy = buttons->addButton(QStringLiteral("Kopírovat"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("btnCopy"));
    QObject::connect(copy, &QPushButton::clicked, dialog, [secret] {
        if (QClipboard* c = QGuiApplication::clipboard())
            c->setText(secret->text());
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // Together with selectAll this lets the user copy with the keyboard as soon as the notice
    // opens.
    secret->setFocus();
    return dialog;
}

void ShowSecretNotice(const QString& Caption, const QString& Text, const QString& Secret)
{
    // Without a parent nothing else would delete the dialog, and the field holding the secret goes
    // with it on return.
    std::unique_ptr<QDialog> dialog(MakeSecretNotice(nullptr, Caption, Text, Secret));
    dialog->exec();
}
