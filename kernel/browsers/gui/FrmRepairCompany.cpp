/*
 * Asks whether a company should be removed and lets the user pick another company whose identifier
 * goes back to the caller. Execute puts the company into FCompany, DoExecute prepares and runs the
 * modal dialog, and ExecuteResult turns the pressed button into the answer. FCompany serves both
 * as the company asked about and, after a selection, as the chosen one, so the identifier read at
 * the end depends on whether SelectCompanyClick succeeded. BeforeExecute has to run before the
 * dialog is displayed, because it fills the texts and starts the animation.
 */
#include "kernel/browsers/gui/FrmRepairCompany.h"

#include "kernel/controls/AniMessageDlg.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The question picture: a strip of square frames shown in turn.
constexpr int cFrameWidth = 32;
constexpr int cFrameInterval = 100;

TSelectCompanyProc& selectCompanyProc()
{
    // A function-local static is constructed on first use, so code that installs a selection
    // during static initialisation already finds it ready.
    static TSelectCompanyProc proc;
    return proc;
}

} // namespace

TSelectCompanyProc SetSelectCompany(TSelectCompanyProc Proc)
{
    return std::exchange(selectCompanyProc(), std::move(Proc));
}

TfrmRepairCompany::TfrmRepairCompany(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmRepairCompany"));
    setWindowTitle(QStringLiteral("Potvrzení"));
    FormStorage.Section = objectName();

    imgAnimation = new QLabel(this);
    imgAnimation->setObjectName(QStringLiteral("imgAnimation"));
    imgAnimation->setFixedSize(cFrameWidth, cFrameWidth);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    // Plain text keeps characters such as < or & in a company name from being read as markup.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    chbRepair = new TcrCheckBox(QStringLiteral("Existující odkazy zaměnit za firmu"), this);
    chbRepair->setObjectName(QStringLiteral("chbRepair"));
    chbRepair->setChecked(true);
    edCompany = new TcrEdit(this);
    edCompany->setObjectName(QStringLiteral("edCompany"));
    edCompany->SetReadOnly(true);
    btnCompany = new QToolButton(this);
    btnCompany->setObjectName(QStringLiteral("btnCompany"));
    btnCompany->setText(QStringLiteral("..."));
    btnYes = new QPushButton(QStringLiteral("Ano"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("Ne"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    // With this as the default button, Enter pressed in the check box answers No.
    btnNo->setDefault(true);

    connect(btnYes, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(btnNo, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(chbRepair, &QCheckBox::toggled, this, [this](bool On) {
        edCompany->setEnabled(On);
        btnCompany->setEnabled(On);
    });
    connect(btnCompany, &QToolButton::clicked, this, [this] { SelectCompanyClick(); });
    tmrAnimation.setInterval(cFrameInterval);
    connect(&tmrAnimation, &QTimer::timeout, this, [this] { nextFrame(); });

    auto* top = new QHBoxLayout;
    top->addWidget(imgAnimation, 0, Qt::AlignTop);
    top->addWidget(lblMessage, 1);
    auto* company = new QHBoxLayout;
    company->addWidget(edCompany, 1);
    company->addWidget(btnCompany);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addStretch(1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(chbRepair);
    main->addLayout(company);
    main->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

TfrmRepairCompany::~TfrmRepairCompany() = default;

bool TfrmRepairCompany::Execute(const TCompanyRec& aCompany, bool& aRepair, uint32_t& aNewId)
{
    // Cleared first, so the caller finds false and 0 unless the second lambda copies the results
    // out.
    aRepair = false;
    aNewId = 0;
    return ExecuteWith<TfrmRepairCompany>([&aCompany](TfrmRepairCompany& Form) { Form.FCompany = aCompany; },
                                          [&](TfrmRepairCompany& Form) {
                                              aRepair = Form.FRepair;
                                              aNewId = Form.FCompany.Id;
                                          });
}

bool TfrmRepairCompany::DoExecute()
{
    BeforeExecute();
    const int result = TAplikRes::ExecDialog(*this);
    tmrAnimation.stop();
    return ExecuteResult(result);
}

void TfrmRepairCompany::BeforeExecute()
{
    TxForm::BeforeExecute();
    QImage strip;
    FFrameCount = 0;
    FFrame = 0;
    // The frame count is rounded down: a strip 330 pixels wide gives 10 frames and the last 10
    // pixels are ignored. When loading fails the count stays 0 and the timer is not started.
    if (LoadResourceBitmap(QStringLiteral("ANIDLG_QST"), strip) && strip.width() >= cFrameWidth) {
        FAnimation = QPixmap::fromImage(strip);
        FFrameCount = strip.width() / cFrameWidth;
        imgAnimation->setPixmap(FAnimation.copy(0, 0, cFrameWidth, FAnimation.height()));
        tmrAnimation.start();
    }
    lblMessage->setText(QStringLiteral("Chcete odstranit firmu \"%1\"?").arg(FCompany.Name));
    edCompany->setText(FCompany.Name);
    // The toggled signal fires only on a change, so the initial state of the field and button is
    // set here.
    const bool on = chbRepair->isChecked();
    edCompany->setEnabled(on);
    btnCompany->setEnabled(on);
}

bool TfrmRepairCompany::ExecuteResult(int ModalResult)
{
    if (ModalResult != mrYes)
        return false;
    FRepair = chbRepair->isChecked();
    return true;
}

void TfrmRepairCompany::nextFrame()
{
    if (FFrameCount <= 0)
        return;
    // Wraps to the start: with 10 frames, 9 is followed by 0. Frame 3 is cut from x = 96.
    FFrame = (FFrame + 1) % FFrameCount;
    imgAnimation->setPixmap(FAnimation.copy(FFrame * cFrameWidth, 0, cFrameWidth, FAnimation.height()));
}

void TfrmRepairCompany::SelectCompanyClick()
{
    // Calling an empty std::function would throw, so without an installed selection the click does
    // nothing.
    if (!selectCompanyProc())
        return;
    // The selection works on a copy, so cancelling it leaves FCompany as it was.
    TCompanyRec rec = FCompany;
    if (!selectCompanyProc()(FCompany.CodeBookName, false, QString(), rec))
        return;
    FCompany = rec;
    // Only the field changes; the question above still names the company to be removed.
    edCompany->setText(FCompany.Name);
}
