/*
 * Adapts the general export dialog to the slope export: it relabels the base's controls, counts
 * the sections on offer and ties the output kind to the destination's extension. InitOptions sets
 * the two counts that UpdateButtons later reads to enable the next button. The save dialog gives
 * the chosen name the extension of its filter, and SaveOptions checks the extension of whatever
 * name then stands in the edit.
 */
#include "accidents/export/ExportSlopeDlg.h"

#include "accidents/export/ExportSlopeController.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeDialogs.h"

#include <QFileInfo>
#include <QToolButton>

#include <limits>

const QString TfrmExportSlope::Caption = QStringLiteral("Export sítě QXU s daty sklonu");
const QString TfrmExportSlope::MsgBadExtension =
    QStringLiteral("Výstupní soubor nemá očekávanou příponu (*.DBF, *.CSV) !");

namespace {

const QString ClassName = QStringLiteral("TfrmExportSlope");

QString countSuffix(int Count) { return QStringLiteral(" (") + FloatToStrGrouped(0, false, Count) + QLatin1Char(')'); }

// The name with its extension replaced by Ext (".dbf").
QString withExtension(const QString& FileName, const QString& Ext)
{
    // The suffix is what follows the last dot, and the 1 taken off is that dot: "site.v2" has 7
    // characters and a suffix of 2, so left(4) gives "site" and then "site.csv".
    const QString suffix = QFileInfo(FileName).suffix();
    const QString base = suffix.isEmpty() ? FileName : FileName.left(FileName.size() - suffix.size() - 1);
    return base + Ext;
}

} // namespace

TfrmExportSlope::TfrmExportSlope(QWidget* Owner) : TfrmExport(Owner)
{
    setObjectName(ClassName);
    setWindowTitle(Caption);
    rbtSelectedObjects->setText(QStringLiteral("Vybrané úseky sítě QXU"));
    rbtAllObjects->setText(QStringLiteral("Všechny úseky sítě QXU"));
    chbClearDestFile->setVisible(false);
    svdDestFile->setWindowTitle(QStringLiteral("Výstupní soubor exportu"));
    // The order of the two filters matters: cbeDestFileNameButtonClick takes index 1 for dBase and
    // any other index for CSV.
    svdDestFile->SetFilter(QStringLiteral("Soubor DBF (*.dbf)|*.dbf|Soubor CSV (*.csv)|*.csv"));
    svdDestFile->SetOptions(TOpenOptions{ofOverwritePrompt, ofPathMustExist});
    cbeDestFileName->OnButtonClick = [this](QObject*) { cbeDestFileNameButtonClick(); };
}

void TfrmExportSlope::Register() { RegisterExportDialog<TfrmExportSlope>(ClassName); }

void TfrmExportSlope::Unregister() { RegisterExchangeDialog(ClassName, nullptr); }

IExportControllerPtr TfrmExportSlope::CreateController(const QString& aDatabaseName, const QString& aTableName,
                                                       const QString& aPassword)
{
    return std::make_shared<TExportSlopeController>(aDatabaseName, aTableName, aPassword);
}

void TfrmExportSlope::InitOptions()
{
    // Both captions are read before the base call, which may append its own count to the first;
    // the comparison below and the rebuilt captions need the texts as they were.
    const QString selectedText = rbtSelectedObjects->text();
    const QString allText = rbtAllObjects->text();
    TfrmExport::InitOptions();
    // The base counts the selection only when the source is the active
    // file, and then appends its count.
    const bool sourceIsActive = rbtSelectedObjects->text() != selectedText;
    FSelectedSectionCount = SelectedCount();
    rbtSelectedObjects->setText(sourceIsActive ? selectedText + countSuffix(FSelectedSectionCount) : selectedText);
    // Without a controller or a source file the count stays 0, so the next button then depends on
    // the selection alone. The two bounds differ in the last part only, 0 up to the largest
    // int32_t.
    FSectionCount = 0;
    if (Controller())
        if (const IGrfFilePtr source = Controller()->GetSourceFile())
            FSectionCount = source->Count(TGrfIdt::Make(2, 2, 0, 0),
                                          TGrfIdt::Make(2, 2, 0, std::numeric_limits<int32_t>::max()), QString());
    rbtAllObjects->setText(allText + countSuffix(FSectionCount));
}

void TfrmExportSlope::UpdateButtons()
{
    TfrmProcessing::UpdateButtons();
    // Set after the inherited call so that this rule decides last; one count other than zero is
    // enough.
    sbtNext->setEnabled(FSectionCount != 0 || FSelectedSectionCount != 0);
}

void TfrmExportSlope::cbeDestFileNameButtonClick()
{
    svdDestFile->SetFileName(cbeDestFileName->text());
    if (!svdDestFile->Execute())
        return;
    const QString name = svdDestFile->FileName();
    if (name.isEmpty())
        return;
    const bool dbf = svdDestFile->FilterIndex() == 1;
    cbeDestFileName->setText(withExtension(name, dbf ? QStringLiteral(".dbf") : QStringLiteral(".csv")));
}

bool TfrmExportSlope::SaveOptions(int PageIndex, bool GoForward)
{
    if (!TfrmExport::SaveOptions(PageIndex, GoForward))
        return false;
    // The extension is checked when leaving the destination page only, and in both directions, as
    // GoForward goes no further than the base.
    if (PageIndex != pgcProcessingOptions->IndexOfPage(crPage2))
        return true;
    // Case doesn't matter, so "OUT.DBF" passes. An empty name has an empty suffix and is refused,
    // as is "out.dbf.txt", whose suffix is "txt".
    const QString suffix = QFileInfo(cbeDestFileName->text()).suffix();
    if (suffix.compare(QLatin1StringView("dbf"), Qt::CaseInsensitive) != 0
        && suffix.compare(QLatin1StringView("csv"), Qt::CaseInsensitive) != 0) {
        MessageWarning(MsgBadExtension);
        cbeDestFileName->setFocus();
        return false;
    }
    return true;
}
