/*
 * Turns the general export dialog into one for shapefiles, by adding options to its destination
 * page and showing the destination as a mask with a star. Options travel from the controller into
 * the widgets in LoadOptions and back in SaveOptions; the star belongs to the edit alone and is
 * taken out before the name reaches the controller. Changes of the name and toggles of the
 * connected check boxes meet in UpdateDestination, which renews the mask, the sample names and the
 * state of the box for emptying the destination.
 */
#include "kernel/exchange/shp/ExportToShpDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/grffiles/SelectFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

const QString TfrmExportToShp::Caption = QStringLiteral("Export do souboru formátu shapefile");
const QString TfrmExportToShp::MsgNoShapes = QStringLiteral("Zvolené objekty nelze exportovat do souboru shapefile!");
const QString TfrmExportToShp::SampleTitle = QStringLiteral("Ukázka cílových souborů");

namespace {

// Both the object name of the dialog and the key of its registration, so Register and Unregister
// have to share it.
const QString ClassName = QStringLiteral("TfrmExportToShp");

// The graphic object kinds that have a shape: point, line, area, ellipse,
// dimension, group and arc.
constexpr uint8_t ShapeKinds[] = {1, 2, 3, 5, 6, 8, 9};

// The name without its extension.
QString withoutExtension(const QString& FileName)
{
    // QFileInfo looks for the suffix in the last part of the path only, so a dot in a folder name
    // is not cut: "maps.v2/roads" stays whole, while "maps.v2/roads.old.shp" loses just ".shp".
    // The extra 1 is the dot itself.
    const QString suffix = QFileInfo(FileName).suffix();
    return suffix.isEmpty() ? FileName : FileName.left(FileName.size() - suffix.size() - 1);
}

// The sample levels of each kind in the memo.
struct TSample
{
    TShpFileType Type;
    QList<int> Levels;
};
// No sample uses level 0, since the controller adds no level number to the file names of that
// level.
const TSample Samples[] = {
    {sftPoint, {1, 12, 5}},
    {sftPolygon, {1, 2}},
    {sftPolyline, {2, 31, 8}},
};

} // namespace

TfrmExportToShp::TfrmExportToShp(QWidget* Owner) : TfrmExport(Owner)
{
    setObjectName(ClassName);
    setWindowTitle(Caption);
    sttDestFile->setText(QStringLiteral("Volba prefixu cílového souboru"));
    svdDestFile->SetFilter(QStringLiteral("AutoCAD shapefile (*.shp)|*.shp|All files (*.*)|*.*"));
    svdDestFile->SetDefaultExt(QStringLiteral("shp"));

    QWidget* page = crPage2->widget();
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    chbExportByLevels = new TcrCheckBox(QStringLiteral("Exportovat po vrstvách"), page);
    chbExportByLevels->setObjectName(QStringLiteral("chbExportByLevels"));
    sttCoordType = new QLabel(QStringLiteral("Formát výstupních souřadnic : "), page);
    sttCoordType->setObjectName(QStringLiteral("sttCoordType"));
    cbxCoordType = new TcrComboBox(page);
    cbxCoordType->setObjectName(QStringLiteral("cbxCoordType"));
    // The order matters: LoadOptions and SaveOptions take index 1 for ctWGS.
    cbxCoordType->addItems({QStringLiteral("JTSK"), QStringLiteral("WGS84")});
    chbIgnoreCrossingArea = new TcrCheckBox(QStringLiteral("Ignorovat křížení ploch"), page);
    chbIgnoreCrossingArea->setObjectName(QStringLiteral("chbIgnoreCrossingArea"));
    chbIgnoreCrossingArea->setToolTip(
        QStringLiteral("Při zapnutí této volby jsou do exportu zahrnuty\r\ni plošné objekty obsahující křížení plochy"));
    sttCodePage = new QLabel(QStringLiteral("Kódování češtiny :"), page);
    sttCodePage->setObjectName(QStringLiteral("sttCodePage"));
    cbxCodePage = new TcrComboBox(page);
    cbxCodePage->setObjectName(QStringLiteral("cbxCodePage"));
    cbxCodePage->addItems({QStringLiteral("LATIN2 "), QStringLiteral("ASCII")});
    mmoSample = new TcrMemo(page);
    mmoSample->setObjectName(QStringLiteral("mmoSample"));
    mmoSample->SetReadOnly(true);
    // Before the stretch that closes the base page.
    int at = layout ? layout->count() - 1 : 0;
    // Counting up after each insertion keeps the widgets in the order of this list.
    for (QWidget* w : std::initializer_list<QWidget*>{chbExportByLevels, sttCoordType, cbxCoordType,
                                                      chbIgnoreCrossingArea, sttCodePage, cbxCodePage, mmoSample})
        if (layout)
            layout->insertWidget(at++, w);

    // Connected after the widgets are made, because the slot reads chbExportByLevels and fills
    // mmoSample.
    connect(cbeDestFileName, &QLineEdit::textChanged, this, [this] { UpdateDestination(); });
    connect(chbClearDestFile, &QCheckBox::toggled, this, [this] { UpdateDestination(); });
    connect(chbExportByLevels, &QCheckBox::toggled, this, [this] { UpdateDestination(); });
}

TfrmExportToShp::~TfrmExportToShp() = default;

void TfrmExportToShp::Register()
{
    RegisterExportDialog<TfrmExportToShp>(ClassName, QStringLiteral("Tools\\Grf\\ActiveFile\\Export\\Shp"));
}

void TfrmExportToShp::Unregister() { RegisterExchangeDialog(ClassName, nullptr); }

// Stars go first, so that a mask passed in again yields itself: "roads.shp" and "roads*.shp" both
// become "roads*.shp". UpdateDestination relies on this to see that the text needs no change.
QString TfrmExportToShp::DestMask(const QString& FileName)
{
    QString name = FileName;
    name.remove(QLatin1Char('*'));
    return withoutExtension(name) + QStringLiteral("*.shp");
}

// Shows file names without their folder. The title is followed by three lines, one for each kind,
// or by eight when exporting by levels (3 + 2 + 3 from Samples).
QStringList TfrmExportToShp::SampleLines(const QString& FileName, bool ByLevels)
{
    QString name = FileName;
    name.remove(QLatin1Char('*'));
    const QString base = QFileInfo(withoutExtension(name)).fileName();
    QStringList lines{SampleTitle};
    for (const TSample& s : Samples) {
        const QString stem = base + ShpFileTypeSuffix(s.Type);
        if (!ByLevels) {
            lines << stem + QStringLiteral(".shp");
            continue;
        }
        for (int level : s.Levels)
            lines << stem + QLatin1Char('_') + QString::number(level) + QStringLiteral(".shp");
    }
    return lines;
}

// The shapefile interface derives virtually from the general one, so only a dynamic cast can go
// down to it. The result is null while there is no controller, which callers have to check.
IExportShpControllerPtr TfrmExportToShp::ShpController() const
{
    return std::dynamic_pointer_cast<IExportShpController>(Controller());
}

IExportControllerPtr TfrmExportToShp::CreateController(const QString& aDatabaseName, const QString& aTableName,
                                                       const QString& aPassword)
{
    return std::make_shared<TExportShpController>(aDatabaseName, aTableName, aPassword);
}

void TfrmExportToShp::showEvent(QShowEvent* e)
{
    // The code page comes from the configuration only.
    cbxCodePage->setCurrentIndex(-1);
    // Neither LoadOptions nor SaveOptions touches the code page, so the controller keeps the one
    // it has.
    cbxCodePage->setEnabled(false);
    TfrmExport::showEvent(e);
}

// With a selection in use, the kinds recorded in it decide and the source file is not asked;
// otherwise the source is queried kind by kind until one is found. A missing controller, selection
// or source counts as no shapes.
bool TfrmExportToShp::HasShapes() const
{
    const IExportControllerPtr c = Controller();
    if (!c)
        return false;
    if (c->GetSelectFileUse()) {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
        const ISelectFilePtr selection = grf ? grf->SelectFile() : nullptr;
        if (!selection)
            return false;
        const TDroKinds kinds = selection->GetIncludedKinds();
        for (uint8_t k : ShapeKinds)
            if (kinds.Contains(k))
                return true;
        return false;
    }
    const IGrfFilePtr source = c->GetSourceFile();
    if (!source)
        return false;
    for (uint8_t k : ShapeKinds)
        if (source->ObjectExists(k, 0, 0, 0))
            return true;
    return false;
}

bool TfrmExportToShp::LoadOptions(int PageIndex, bool& SkipPage)
{
    if (PageIndex != pgcProcessingOptions->IndexOfPage(crPage2))
        return TfrmExport::LoadOptions(PageIndex, SkipPage);
    // Checked before the base class loads the page, so the user gets the warning instead of
    // options that could export nothing.
    if (!HasShapes()) {
        MessageWarning(MsgNoShapes);
        return false;
    }
    if (!TfrmExport::LoadOptions(PageIndex, SkipPage))
        return false;
    if (const IExportShpControllerPtr c = ShpController()) {
        chbExportByLevels->setChecked(c->GetExportByLevels());
        chbIgnoreCrossingArea->setChecked(c->GetIgnoreCrossingArea());
        cbxCoordType->setCurrentIndex(c->GetCoordType() == ctWGS ? 1 : 0);
    }
    // Called outright because setChecked emits toggled only when the state changes; with unchanged
    // boxes the samples would not be renewed.
    UpdateDestination();
    return true;
}

bool TfrmExportToShp::SaveOptions(int PageIndex, bool GoForward)
{
    if (!TfrmExport::SaveOptions(PageIndex, GoForward))
        return false;
    if (PageIndex != pgcProcessingOptions->IndexOfPage(crPage2))
        return true;
    if (const IExportShpControllerPtr c = ShpController()) {
        // Set after the base class has saved, so the name without the star is the one that stays:
        // "roads*.shp" in the edit reaches the controller as "roads.shp".
        QString name = cbeDestFileName->text();
        name.remove(QLatin1Char('*'));
        c->SetDestFileName(name);
        c->SetExportByLevels(chbExportByLevels->isChecked());
        c->SetIgnoreCrossingArea(chbIgnoreCrossingArea->isChecked());
        c->SetCoordType(cbxCoordType->currentIndex() == 1 ? ctWGS : ctJTSK);
    }
    return true;
}

void TfrmExportToShp::UpdateDestination()
{
    if (FUpdating)
        return;
    // The setText below emits textChanged, which is connected to this very method; the flag makes
    // that nested call return at once.
    FUpdating = true;
    const QString text = cbeDestFileName->text();
    if (!text.isEmpty()) {
        const QString mask = DestMask(text);
        if (mask != text) {
            // Typing goes on where it was, in front of the mask's tail.
            const int cursor = cbeDestFileName->cursorPosition();
            // setText moves the cursor to the end, so its position is read beforehand. Typing "r"
            // into an empty edit gives "r*.shp" with the cursor still at 1; the minimum matters
            // when removed stars make the mask shorter than the old position.
            cbeDestFileName->setText(mask);
            cbeDestFileName->setCursorPosition(std::min<int>(cursor, int(mask.size())));
        }
    }
    const QString name = cbeDestFileName->text().remove(QLatin1Char('*'));
    mmoSample->setPlainText(SampleLines(name, chbExportByLevels->isChecked()).join(QLatin1Char('\n')));
    // Something to empty: a file of the export's names beside the destination.
    bool existing = false;
    if (!name.isEmpty()) {
        const QFileInfo base(withoutExtension(name));
        const QString prefix = base.fileName() + QLatin1Char('_');
        const QStringList files =
            QDir(base.path()).entryList({base.fileName() + QStringLiteral("*.shp")}, QDir::Files);
        // The pattern alone would also accept "roads2.shp" for the base "roads"; requiring
        // "roads_" leaves such neighbours out.
        existing = std::any_of(files.begin(), files.end(), [&](const QString& f) { return f.startsWith(prefix); });
    }
    chbClearDestFile->setEnabled(existing);
    FUpdating = false;
}
