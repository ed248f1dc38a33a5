#include "kernel/layers/streets/gui/StnRecordDlg.h"

#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TStnRecordForm::TStnRecordForm(QWidget* Owner) : TxForm(Owner)
{
    PageControl = new TcrPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
}

bool TStnRecordForm::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TStnRecordForm::showEvent(QShowEvent* e)
{
    // Filled when the program shows the dialog, not when a window system
    // shows it again after minimising.
    if (!e->spontaneous())
        FormShow();
    TxForm::showEvent(e);
}

void TStnRecordForm::LayOut(const std::function<QList<QWidget*>()>& Extra, int Width, int Height)
{
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    if (Extra)
        for (QWidget* w : Extra())
            buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addLayout(buttons);
    resize(Width, Height);
}
