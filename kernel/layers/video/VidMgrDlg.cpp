/*
 * Builds the dialog in code and runs it modally for a new or an existing video manager. Execute
 * hands ExecuteWith one step that fills the dialog through Setup and one that copies Name and Desc
 * back to the caller. OK closes the dialog only after CheckName agrees, so the copied name has
 * passed the checks that FNew asks for.
 */
#include "kernel/layers/video/VidMgrDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaIntf.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmVidMgr::TfrmVidMgr(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmVidMgr"));
    setWindowTitle(QStringLiteral("Správce videopasportu"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    lblName = new QLabel(QStringLiteral("Název správce:"), this);
    lblDesc = new QLabel(QStringLiteral("Popis:"), this);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(NameLength);
    edtDesc = new QLineEdit(this);
    edtDesc->setObjectName(QStringLiteral("edtDesc"));
    edtDesc->setMaxLength(DescLength);
    lblName->setBuddy(edtName);
    lblDesc->setBuddy(edtDesc);
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(edtName, 0, 1);
    grid->addWidget(lblDesc, 1, 0);
    grid->addWidget(edtDesc, 1, 1);
    edtName->setMinimumWidth(320);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Návrat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    setTabOrder(edtName, edtDesc);
    setTabOrder(edtDesc, btnOK);
    setTabOrder(btnOK, btnCancel);
    // The name is a table name kept in upper case, whatever is typed.
    connect(edtName, &QLineEdit::textEdited, this, [this](const QString& Text) {
        // textEdited reports typing only, not setText, so the replacement below does not call this
        // handler again.
        const QString upper = Text.toUpper();
        if (upper != Text) {
            // setText moves the cursor to the end. Typing "b" between "A" and "C" gives "AbC" with
            // the cursor at 2, and it must still be at 2 in "ABC".
            const int at = edtName->cursorPosition();
            edtName->setText(upper);
            edtName->setCursorPosition(at);
        }
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (CheckName())
            done(1);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    adjustSize();
    setFixedHeight(sizeHint().height());
    // Subtracting the centre of the dialog's own rectangle turns a centre into a top left corner:
    // a 400 by 120 dialog on a free area of 1920 by 1040 goes to (760, 460).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmVidMgr::~TfrmVidMgr() = default;

bool TfrmVidMgr::Execute(QString& aName, QString& aDesc, bool New)
{
    return ExecuteWith<TfrmVidMgr>([&](TfrmVidMgr& d) { d.Setup(aName, aDesc, New); },
                                   [&](TfrmVidMgr& d) {
                                       aName = d.Name();
                                       aDesc = d.Desc();
                                   });
}

bool TfrmVidMgr::DoExecute()
{
    BeforeExecute();
    // A section set beforehand is kept; otherwise the object name given in the constructor serves
    // as the section.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// Must run before the dialog is shown: FNew starts as false, and CheckName then accepts
// everything. The name is put in upper case here because setText does not trigger the typing
// handler. A read-only name also loses its focus policy, so Tab passes over it.
void TfrmVidMgr::Setup(const QString& aName, const QString& aDesc, bool New)
{
    FNew = New;
    edtName->setText(aName.toUpper());
    edtDesc->setText(aDesc);
    edtName->setReadOnly(!New);
    edtName->setFocusPolicy(New ? Qt::StrongFocus : Qt::NoFocus);
    (New ? edtName : edtDesc)->setFocus();
}

QString TfrmVidMgr::Name() const
{
    // CheckName tests this same trimmed text, so the name checked is the name returned.
    return edtName->text().trimmed();
}

QString TfrmVidMgr::Desc() const
{
    return edtDesc->text();
}

bool TfrmVidMgr::CheckName()
{
    if (!FNew)
        return true;
    const auto refuse = [this](const QString& Text) {
        MessageWarning(Text);
        edtName->setFocus();
        return false;
    };
    const QString name = Name();
    if (name.isEmpty())
        return refuse(QStringLiteral("Název správce není uveden !"));
    // A missing map, database manager or session ends in a null session, which is refused below
    // with the same message as an invalid name.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    if (!session || !session->ValidTableName(name))
        return refuse(QStringLiteral("Neplatný název souboru !"));
    const QString database = Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltVid) : QString();
    // ida needs no test of its own here, since a session can only have come from it.
    if (ida->TableExists(session->GetName(), database, name))
        return refuse(QStringLiteral("Správce zadaného jména již existuje !"));
    return true;
}
