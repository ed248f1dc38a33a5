/*
 * Lets the user pick a setice and type a sheet number, and turns the two into one sheet. Select
 * opens the table, runs the dialog over its data source and copies the result out. Inside the
 * dialog SheetOkBtnClick takes the name from the selected row, has FindSheet match it with the
 * number, and closes the dialog only when a sheet was found. The switch for local setices acts
 * through ApplyLocal, which puts a condition on the grid; its state and the number are read from
 * the user's configuration on show and written back on hide. A second small dialog shows a picture
 * of the sheet layout.
 */
#include "kernel/layers/mapsheets/MapSheetBrw.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/mapsheets/MSHFile.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace {

constexpr int cHelpImage = 40;
// Keys under BrowserName that FormShow reads and FormHide writes; changing one loses the value
// users have stored.
const QString cLocalKey = QStringLiteral("LocalEdi");
const QString cNumberKey = QStringLiteral("NumberEdi");
const QString cWholeSeticeId = QStringLiteral("Vyhledání mapových listů\\Vyhledání setice");

// Whole kilometres, halves to the even neighbour.
QString Km(double Metres)
{
    return QString::number(qint64(std::nearbyint(Metres / 1000)));
}

} // namespace

// Outside any namespace: the resource's routine is a global one.
static void InitMapSheetResources()
{
    Q_INIT_RESOURCE(mapsheets);
}

TMapSheetBrw::TMapSheetBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("MapSheetBrw"));
    setWindowTitle(QStringLiteral("Mapové listy"));
    resize(width(), 290);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("TopPanel"));
    top->setFixedHeight(32);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(4, 2, 4, 2);
    NumberLbl = new QLabel(QStringLiteral("Číslo listu"), top);
    auto* number = new TcrEdit(top);
    number->SetIndicateAsRequired(true);
    NumberEdi = number;
    NumberEdi->setObjectName(QStringLiteral("NumberEdi"));
    NumberEdi->setToolTip(QStringLiteral("Číslo mapového listu mapř: 7-3/2244"));
    NumberLbl->setBuddy(NumberEdi);
    LocalEdi = new QCheckBox(QStringLiteral("Jen místní setice"), top);
    LocalEdi->setObjectName(QStringLiteral("LocalEdi"));
    // The starting state, kept when the configuration holds no value: FormShow passes the current
    // state as the default.
    LocalEdi->setChecked(true);
    HelpBtn = new QToolButton(top);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setToolTip(QStringLiteral("Nápověda kladu mapových listů "));
    if (const TBtnImageList* images = SharedButtonImages())
        HelpBtn->setIcon(images->GetIcon(cHelpImage));
    else
        HelpBtn->setText(QStringLiteral("?"));
    row->addWidget(NumberLbl);
    row->addWidget(NumberEdi, 1);
    row->addWidget(LocalEdi);
    row->addWidget(HelpBtn);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, top);

    // The clicked signal comes from the user alone, not from setChecked, so FormShow has to call
    // ApplyLocal itself after restoring the switch.
    connect(LocalEdi, &QCheckBox::clicked, this, &TMapSheetBrw::LocalEdiClick);
    connect(HelpBtn, &QToolButton::clicked, this, &TMapSheetBrw::HelpBtnClick);
    // The choice is a sheet, not only the record: OK and a double click
    // look the number up first.
    disconnect(OkBtn, &QPushButton::clicked, this, &TMapSheetBrw::OkBtnClick);
    disconnect(IdaBrowser, &QAbstractItemView::doubleClicked, this, &TMapSheetBrw::OkBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TMapSheetBrw::SheetOkBtnClick);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, &TMapSheetBrw::SheetOkBtnClick);
}

bool TMapSheetBrw::Select(TMapSheetRec& Rec)
{
    // Reset first, so that a cancelled choice or a missing table leaves the caller with a default
    // record and not an old one.
    Rec = TMapSheetRec();
    TIdaError error;
    const IMSHFilePtr file = TMSHFile::Open(error);
    if (!file) {
        MessageWarningFmt(QStringLiteral("Soubor kladu mapových listů nenalezen!"), {});
        return false;
    }
    const IidaDataSourcePtr source = file->GetDataSource();
    // At least one byte, so that rec.data() points at real storage even for a record size of 0.
    std::vector<char> rec(size_t(std::max(source->GetRecordSize(), 1)), 0);
    // Declared after file, source and rec, so the dialog is destroyed before the things it works
    // on.
    TMapSheetBrw form;
    const bool chosen = form.InternalSelect(source, TMSHFile::Wizards(), BrowserName, QString(),
                                            QStringLiteral("Mapové listy"), rec.data());
    // The record is cleared through its source while both still exist, whether or not a sheet was
    // chosen. The result comes from FSheet, not from this buffer.
    source->RecordNull(rec.data());
    if (chosen)
        Rec = form.FSheet;
    return chosen;
}

// For an area from X = 1 050 000 to 1 060 000 m the limits are X>=1030 and X<=1060, so the setice
// at 1040, which reaches up to 1060, is kept.
QString TMapSheetBrw::LocalFilterText(const TMapRectF& WorkingRect)
{
    // A setice reaches into the area when its origin lies at most one
    // setice extent below the area's lower corner: 20 km along X, 25 km
    // along Y.
    return QStringLiteral("(X>=") + Km(WorkingRect.P1.X - SeticeSizeX) + QStringLiteral(")AND(X<=") +
           Km(WorkingRect.P2.X) + QStringLiteral(")AND(Y>=") + Km(WorkingRect.P1.Y - SeticeSizeY) +
           QStringLiteral(")AND(Y<=") + Km(WorkingRect.P2.Y) + QStringLiteral(")");
}

// Does not parse the number: it builds the name of every sheet of the setice with MapSheetName,
// from the coarsest scale down, and compares. At worst that is 34 101 names. Whatever MapSheetName
// writes is thus found again, and "7-3/2244" ends at 1:250 with sheet 112 * 160 + 51 = 17 971.
bool TMapSheetBrw::FindSheet(const QString& CentName, const QString& Number, TMapSheetRec& Rec)
{
    // With an empty number the outer trim drops the joining blank and leaves the bare setice name,
    // which matches the whole setice at ss50000.
    const QString wanted = QString(CentName + QLatin1Char(' ') + Number.trimmed()).trimmed();
    for (int s = ss50000; s <= ss250; ++s) {
        const auto scale = TMapSheetScale(s);
        const int32_t count = MapSheetDivision[scale] * MapSheetDivision[scale];
        for (int32_t j = 0; j < count; ++j)
            if (MapSheetName(CentName, scale, j).compare(wanted, Qt::CaseInsensitive) == 0) {
                Rec = TMapSheetRec{scale, CentName, j};
                return true;
            }
    }
    return false;
}

void TMapSheetBrw::ApplyLocal()
{
    // Stays empty when the switch is off or the working area cannot be asked for; an empty
    // condition takes the filter off.
    QString condition;
    if (LocalEdi->isChecked()) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        if (asc)
            condition = LocalFilterText(asc->GetWorkingRect());
    }
    IdaBrowser->FilterApply(LocalFilterName, condition);
}

void TMapSheetBrw::FormShow()
{
    // The stored switch must be restored before ApplyLocal, which reads it. Without a store the
    // controls keep their present values.
    if (const IMapCfgStoragePtr store = BrowserUserStore()) {
        LocalEdi->setChecked(store->ReadBoolean(BrowserName, cLocalKey, LocalEdi->isChecked()));
        NumberEdi->setText(store->ReadString(BrowserName, cNumberKey, NumberEdi->text()));
    }
    ApplyLocal();
    TBrowserDlg::FormShow();
}

void TMapSheetBrw::FormHide()
{
    TBrowserDlg::FormHide();
    // Written without looking at the dialog's result, so a cancelled search is remembered as well.
    if (const IMapCfgStoragePtr store = BrowserUserStore()) {
        store->WriteBoolean(BrowserName, cLocalKey, LocalEdi->isChecked());
        store->WriteString(BrowserName, cNumberKey, NumberEdi->text());
    }
}

void TMapSheetBrw::LocalEdiClick()
{
    ApplyLocal();
    UpdateControls();
    RestartRecordCounter();
}

void TMapSheetBrw::SheetOkBtnClick()
{
    // GetSelected also fills FRec with the selected row, which is read just below; without a
    // selection nothing happens.
    if (!FSelectMode || !FRec || !IdaBrowser->GetSelected(FRec))
        return;
    // Column 0 is the name, the first entry of TMSHFile::Fields().
    const QString name = IdaBrowser->DataSource()->GetValue(FRec, 0).toString();
    // An empty number means the whole setice, so it is confirmed first. On refusal the dialog
    // stays open with the cursor in the number field.
    if (NumberEdi->text().trimmed().isEmpty() &&
        !ShowOptionalQuestion(cWholeSeticeId,
                              QStringLiteral("Není zadáno číslo mapového listu. <br>Vyhledat celou setici?"), false)) {
        NumberEdi->setFocus();
        return;
    }
    TMapSheetRec found;
    // FSheet is set before accept(), because Select reads it once the dialog has closed.
    if (FindSheet(name, NumberEdi->text(), found)) {
        FSheet = found;
        accept();
        return;
    }
    // Without accept() the dialog stays open, and the user can correct the number.
    setResult(0);
    MessageInfo(QStringLiteral("Mapový list ") + QString(name + QLatin1Char(' ') + NumberEdi->text().trimmed()).trimmed() +
                QStringLiteral(" není správně zadán!"));
}

void TMapSheetBrw::HelpBtnClick()
{
    TMSHHelpDlg::Execute();
}

// ---------------------------------------------------------------- help

TMSHHelpDlg::TMSHHelpDlg(QWidget* Owner) : TxForm(Owner)
{
    // Has to run before the renderer below opens its ":/mapsheets" path, or the picture may not be
    // registered yet.
    InitMapSheetResources();
    setObjectName(QStringLiteral("MSHHelpDlg"));
    setWindowTitle(QStringLiteral("Klad mapových listů"));
    resize(500, 344);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    Picture = new QLabel(ScrollBox);
    Picture->setObjectName(QStringLiteral("Picture"));
    QImage image(488, 831, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The fill also leaves a plain white sheet when the
    // drawing cannot be loaded.
    image.fill(Qt::white);
    QSvgRenderer svg(QStringLiteral(":/mapsheets/SheetLayout.svg"));
    if (svg.isValid()) {
        QPainter painter(&image);
        svg.render(&painter);
    }
    Picture->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by default, so the label gets the full picture
    // size here and the area scrolls over it.
    Picture->resize(488, 831);
    ScrollBox->setWidget(Picture);
    layout->addWidget(ScrollBox);
}

void TMSHHelpDlg::Execute()
{
    TMSHHelpDlg dlg;
    TAplikRes::ExecDialog(dlg);
}

void TMSHHelpDlg::keyPressEvent(QKeyEvent* e)
{
    // Escape is used up here and does not reach TxForm; other keys do.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TxForm::keyPressEvent(e);
}
