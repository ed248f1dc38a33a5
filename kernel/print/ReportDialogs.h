#pragma once
// The small dialogs of the print wizard: the properties of a report template
// (paper, orientation, margins, branches, version), the choice of a picture,
// the about box of the template editor and the field wizard of generated
// templates. Each is opened by its class function, which creates, shows and
// frees it. Main thread only.
#include "kernel/base/IStream.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/print/CustomReport.h"

#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TcrNumericEdit;
class TcrPageControl;
class TcrSpinEdit;

class TfrmReportTemplateProperties : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmReportTemplateProperties(QWidget* Owner = nullptr);

    // True with the dialog's properties in TemplateProperties when confirmed;
    // otherwise the caller's record is untouched.
    static bool Execute(TrTemplateProperties& TemplateProperties, const TrPrinterProperties& PrinterProperties);
    // Runs once the dialog is on screen (tests answer it here).
    static std::function<void(TfrmReportTemplateProperties&)> OnShownForTest;

    // The hint of a margin inside the printer's unprintable area.
    static QString OutsideHint() { return QStringLiteral("Okraj je nastaven mimo tisknutelnou oblast tiskárny"); }

    void SetProperties(const TrTemplateProperties& Template, const TrPrinterProperties& Printer);
    const TrTemplateProperties& Properties() const { return FTemplateProperties; }
    // Writes the controls into the dialog's properties (what OK does).
    void StoreControls();

    TcrPageControl* pgcProperties = nullptr;
    QComboBox* cbxPaperSize = nullptr;
    TcrNumericEdit* edtWidth = nullptr;
    TcrNumericEdit* edtHeight = nullptr;
    QRadioButton* rbPortrait = nullptr;
    QRadioButton* rbLandscape = nullptr;
    // Left, top, right, bottom.
    std::array<TcrSpinEdit*, 4> edtMargins{};
    QPushButton* btnPrinterMargins = nullptr;
    QCheckBox* chbFullPage = nullptr;
    // Title, page header, detail, page footer, summary.
    std::array<QCheckBox*, 5> chbBranches{};
    QLineEdit* edtVersion = nullptr;
    QLineEdit* edtDescription = nullptr;
    QPlainTextEdit* memCopyright = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormShown() override;

private:
    void PaperSizeChanged();
    void MarginChanged(int Index);
    void SetPrinterMargins();
    void BranchClicked(int Index);
    void ShowBranches();

    TrTemplateProperties FTemplateProperties;
    TrPrinterProperties FPrinterProperties;
    bool FBranchUpdate = false;
};

class TfrmOpenPicture : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmOpenPicture(QWidget* Owner = nullptr);

    // Shows the picture of Stream (none: empty); on OK Stream becomes a new
    // stream of the picture, or none when it is empty, and the answer is
    // true; on cancel Stream stays.
    static bool Execute(IStreamPtr& Stream);
    static std::function<void(TfrmOpenPicture&)> OnShownForTest;
    // Chooses the file of "Vložit obrázek"; empty when cancelled. Tests
    // replace it; by default the system's picture-open dialog.
    static std::function<QString(const QString& Filter)> ChooseFile;
    // The filter of the picture formats offered.
    static QString PictureFilter();

    const IGdiPicturePtr& Picture() const { return FPicture; }
    void SetPicture(const IStreamPtr& Stream);
    void InsertPicture();
    void ClearPicture();
    // The picture as a new stream; none when empty.
    IStreamPtr PictureStream() const;

    QLabel* lblEmpty = nullptr;
    QLabel* imgPicture = nullptr;
    QPushButton* btnInsert = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormShown() override;

private:
    void UpdateControls();
    IGdiPicturePtr FPicture;
};

class TfrmAboutPrintWizard : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmAboutPrintWizard(QWidget* Owner = nullptr);

    static void Execute(uint32_t ReportVersion, uint32_t TemplateVersion);
    static std::function<void(TfrmAboutPrintWizard&)> OnShownForTest;
    // A version as "major.minor" with one place ("1.0" for 1).
    static QString VersionText(uint32_t Version);

    void SetVersions(uint32_t ReportVersion, uint32_t TemplateVersion);

    QLabel* imgLogo = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblTemplateVersion = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblUrl = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void FormShown() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

class TfrmPrintFieldWizard : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmPrintFieldWizard(QWidget* Owner = nullptr);

    // Clears Fields; on OK gives every field of the data source and rttRow
    // when the radio button is checked, rttColumn otherwise.
    static bool Execute(const IidaDataSourcePtr& DataSource, TrTemplateType& TemplateType, TidaFields& Fields);
    static std::function<void(TfrmPrintFieldWizard&)> OnShownForTest;

    QRadioButton* rbRow = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormShown() override;
};
