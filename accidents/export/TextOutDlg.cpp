/*
 * Lets the user edit an on/off switch and a file path, the path being shown as a separate name and
 * folder. Execute splits the path into the two fields, runs the dialog and joins them again after
 * OK. OKBtnClick stands between, keeping the dialog open while the input fails a check. Register
 * offers the same through a parameter map.
 */
#include "accidents/export/TextOutDlg.h"

#include "accidents/app/KarbolinexActions.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString TfrmTextOut::Caption = QStringLiteral("Nastavení textového výstupu MS");
const QString TfrmTextOut::MsgNoName = QStringLiteral("Nezadán název nebo umístění souboru !");
const QString TfrmTextOut::MsgBadName = QStringLiteral("Neplatný název souboru !");
const QString TfrmTextOut::MsgBadFolder = QStringLiteral("Neplatné umístění souboru !");
const QString TfrmTextOut::FolderDialogText = QStringLiteral("Umístění TXT souboru");

// One function shared by all instances of the dialog; replacing it changes the folder choice for
// each of them.
std::function<QString(QWidget*, const QString&, const QString&)> TfrmTextOut::SelectFolder =
    [](QWidget* Parent, const QString& Text, const QString& Current) {
        return QFileDialog::getExistingDirectory(Parent, Text, Current);
    };

TfrmTextOut::TfrmTextOut(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmTextOut"));
    setWindowTitle(Caption);
    auto* panel = new QGroupBox(QStringLiteral("Nastavení"), this);
    chbTxt = new TcrCheckBox(QStringLiteral("provádět textový výstup dat míst střetu"), panel);
    Label1 = new QLabel(QStringLiteral("Název souboru : "), panel);
    edtFln = new TcrEdit(panel);
    Label2 = new QLabel(QStringLiteral("Umístění souboru :"), panel);
    dreTxt = new TcrComboEdit(panel);
    // With typing off, the folder text comes from ChooseFolder or from the path given to Execute.
    dreTxt->SetAllowUserInput(false);
    dreTxt->OnButtonClick = [this](QObject*) { ChooseFolder(); };
    auto* grid = new QGridLayout(panel);
    grid->addWidget(chbTxt, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edtFln, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(dreTxt, 2, 1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    chbTxt->setFocus();
}

// "a:b.txt" is refused for its colon and a tab for its code 9, below 32. An empty name passes,
// which is why OKBtnClick tests for emptiness first.
bool TfrmTextOut::InvalidFileName(const QString& Name)
{
    static const QString invalid = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : Name)
        if (invalid.contains(c) || c.unicode() < 32)
            return true;
    return false;
}

QString TfrmTextOut::JoinFileName(const QString& Folder, const QString& Name)
{
    if (Folder.isEmpty())
        return QString();
    if (Folder.endsWith(QLatin1Char('/')))
        return Folder + Name;
    return Folder + QLatin1Char('/') + Name;
}

void TfrmTextOut::ChooseFolder()
{
    const QString chosen = SelectFolder(this, FolderDialogText, dreTxt->text());
    // An empty answer means the choice was cancelled, so the earlier folder stays.
    if (!chosen.isEmpty())
        dreTxt->setText(chosen);
}

void TfrmTextOut::OKBtnClick()
{
    // With the output switched off nothing is checked: the dialog closes even with an empty name
    // or folder.
    if (chbTxt->isChecked()) {
        if (edtFln->text().isEmpty() || dreTxt->text().isEmpty()) {
            MessageWarning(MsgNoName);
            return;
        }
        if (InvalidFileName(edtFln->text())) {
            MessageWarning(MsgBadName);
            return;
        }
        // The folder is tested again on OK because it may have come from a stored path or been
        // removed since it was chosen; isDir is false for a folder that doesn't exist.
        if (!QFileInfo(dreTxt->text()).isDir()) {
            MessageWarning(MsgBadFolder);
            return;
        }
    }
    accept();
}

bool TfrmTextOut::Execute(bool& TxtOutput, QString& TxtFileName)
{
    return ExecuteWith<TfrmTextOut>(
        [&](TfrmTextOut& d) {
            d.chbTxt->setChecked(TxtOutput);
            if (!TxtFileName.isEmpty()) {
                // "D:/data/ms.txt" becomes "ms.txt" and "D:/data". A bare "ms.txt" has the path
                // ".", so it comes back from JoinFileName as "./ms.txt".
                const QFileInfo info(TxtFileName);
                d.edtFln->setText(info.fileName());
                d.dreTxt->setText(info.path());
            }
        },
        [&](TfrmTextOut& d) {
            TxtOutput = d.chbTxt->isChecked();
            TxtFileName = JoinFileName(d.dreTxt->text(), d.edtFln->text());
        });
}

bool TfrmTextOut::DoExecute()
{
    BeforeExecute();
    // The section defaults to the object name set in the constructor, but one set beforehand is
    // kept.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TfrmTextOut::Register()
{
    RegisterClassCreator(QStringLiteral("TfrmTextOut"), [](QVariantMap& Params) {
        using namespace karbolinex_params;
        // A parameter missing from the map reads as false or as an empty name, so the caller may
        // leave either out. Both are written back only after OK; a cancelled dialog leaves the map
        // as it was.
        bool output = Params.value(TxtOutput).toBool();
        QString name = Params.value(TxtFileName).toString();
        if (!Execute(output, name))
            return false;
        Params.insert(TxtOutput, output);
        Params.insert(TxtFileName, name);
        return true;
    });
}
