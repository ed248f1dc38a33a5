#include "kernel/forms/UserLogin.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/UserSettings.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/HtmlText.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/BaseForm.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

#include <memory>

static void initLoginResources()
{
    Q_INIT_RESOURCE(UserLogin);
}

namespace {

const QString LoginNameKey = QStringLiteral("LoginName");

// The last login name remembered for the application whose settings group
// is Group; null when there is none. Earlier versions kept it in a file of
// its own named like the group: while the program's settings have none, that
// file's name is taken over, so that an update does not make the user type
// the name again. Reading creates nothing.
QVariant rememberedLoginName(const QString& Group)
{
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    const QString key = Group + u'/' + LoginNameKey;
    if (settings->contains(key))
        return settings->value(key);
    const std::unique_ptr<const QSettings> former = OpenFormerUserSettings(Group);
    return former->value(LoginNameKey);
}

// Rows of the dialog, in pixels of the design.
constexpr int BannerHeight = 40;
constexpr int LabelLeft = 12;
constexpr int EditLeft = 128;
constexpr int EditWidth = 193;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
// The buttons keep this distance from the bottom edge, with or without the
// new-password panel.
constexpr int ButtonBottomGap = 8;

// The banner across the top, drawn from the program's own picture.
QPixmap bannerPixmap()
{
    static const bool loaded = (initLoginResources(), true);
    (void)loaded;
    QFile file(QStringLiteral(":/forms/login_banner.svg"));
    QPixmap pixmap(TfrmAppLogin::ClientWidth, BannerHeight);
    pixmap.fill(QColor(0x1f, 0x3f, 0x6e));
    if (file.open(QIODevice::ReadOnly)) {
        QSvgRenderer svg(file.readAll());
        QPainter painter(&pixmap);
        svg.render(&painter, QRectF(pixmap.rect()));
    }
    return pixmap;
}

// "Georgia" where the machine has it, else the system's serif face.
QFont appNameFont()
{
    QFont font;
    if (QFontDatabase::families().contains(QStringLiteral("Georgia"))) {
        font.setFamily(QStringLiteral("Georgia"));
    } else {
        font.setFamily(QStringLiteral("serif"));
        font.setStyleHint(QFont::Serif);
    }
    font.setPointSize(20);
    font.setItalic(true);
    return font;
}

// The dialog's font: "Tahoma" 8 points (11 pixels at the design's 96 dpi).
QFont dialogFont()
{
    QFont font(InstalledFontFamily(QStringLiteral("Tahoma")));
    font.setPixelSize(11);
    return font;
}

QLabel* makeLabel(QWidget* Parent, const char* Name, const QString& Caption, int Top)
{
    auto* label = new QLabel(Caption, Parent);
    label->setObjectName(QLatin1String(Name));
    label->setGeometry(LabelLeft, Top, EditLeft - LabelLeft - 4, 17);
    return label;
}

TcrEdit* makeEdit(QWidget* Parent, const char* Name, int Top)
{
    auto* edit = new TcrEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->move(EditLeft, Top);
    edit->resize(EditWidth, edit->height());
    return edit;
}

// A password field: typed characters show as "×", and nothing of it can be
// copied, cut or dragged out (the password echo mode refuses all three, and
// undo keeps no history of it).
TcrEdit* makePasswordEdit(QWidget* Parent, const char* Name, int Top)
{
    TcrEdit* edit = makeEdit(Parent, Name, Top);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 215"));
    edit->setDragEnabled(false);
    return edit;
}

} // namespace

TfrmAppLogin::TfrmAppLogin(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("frmAppLogin"));
    // A dialog frame without border icons: the dialog ends through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Změna hesla uživatele"));
    setFont(dialogFont());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, ClientWidth, BannerHeight);
    Image1->setPixmap(bannerPixmap());

    lblAppName = new QLabel(this);
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    lblAppName->setGeometry(0, 0, ClientWidth, BannerHeight);
    lblAppName->setAlignment(Qt::AlignCenter);
    lblAppName->setTextFormat(Qt::PlainText);
    lblAppName->setFont(appNameFont());
    QPalette white = lblAppName->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblAppName->setPalette(white);

    StatusPnl = new QLabel(this);
    StatusPnl->setObjectName(QStringLiteral("StatusPnl"));
    StatusPnl->setGeometry(5, BannerHeight + 4, 323, 30);
    StatusPnl->setAlignment(Qt::AlignCenter);
    // The server's answer is shown as it came, never read as mark-up.
    StatusPnl->setTextFormat(Qt::PlainText);
    StatusPnl->setWordWrap(true);
    QFont bold = font();
    bold.setBold(true);
    StatusPnl->setFont(bold);

    lblLoginName = makeLabel(this, "lblLoginName", QStringLiteral("Přihlašovací jméno"), 83);
    edtLoginName = makeEdit(this, "edtLoginName", 80);
    edtLoginName->SetReadOnly(true);
    lblPassword = makeLabel(this, "lblPassword", QStringLiteral("Heslo"), 110);
    edtPassword = makePasswordEdit(this, "edtPassword", 107);

    pnlNewPassword = new QWidget(this);
    pnlNewPassword->setObjectName(QStringLiteral("pnlNewPassword"));
    pnlNewPassword->setGeometry(0, 134, ClientWidth, NewPasswordPanelHeight);
    lblNewPassword = makeLabel(pnlNewPassword, "lblNewPassword", QStringLiteral("Nové heslo"), 3);
    edtNewPassword = makePasswordEdit(pnlNewPassword, "edtNewPassword", 0);
    lblConfirmNewPassword = makeLabel(pnlNewPassword, "lblConfirmNewPassword", QStringLiteral("Potvrzení hesla"), 30);
    edtConfirmNewPassword = makePasswordEdit(pnlNewPassword, "edtConfirmNewPassword", 27);

    sbtOK = new QPushButton(QStringLiteral("OK"), this);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    sbtOK->setDefault(true);
    connect(sbtOK, &QPushButton::clicked, this, &QDialog::accept);
    sbtCancel = new QPushButton(QStringLiteral("Konec"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    sbtCancel->setToolTip(QStringLiteral("Program bude ukončen"));
    sbtCancel->setAutoDefault(false);
    connect(sbtCancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(edtLoginName, edtPassword);
    setTabOrder(edtPassword, edtNewPassword);
    setTabOrder(edtNewPassword, edtConfirmNewPassword);
    setTabOrder(edtConfirmNewPassword, sbtOK);
    setTabOrder(sbtOK, sbtCancel);

    SetClientHeight(FullClientHeight);
}

TfrmAppLogin::~TfrmAppLogin()
{
    ClearPasswords();
}

QColor TfrmAppLogin::StateColor(TMsgType StateType)
{
    switch (StateType) {
    case mtSec:
        return HtmlColorToColor(QStringLiteral("clRed"));
    case mtErr:
        return HtmlColorToColor(QStringLiteral("clMaroon"));
    case mtWrn:
        return HtmlColorToColor(QStringLiteral("clNavy"));
    case mtInf:
        return HtmlColorToColor(QStringLiteral("clBlack"));
    case mtDbg:
        return HtmlColorToColor(QStringLiteral("clGray"));
    }
    return HtmlColorToColor(QStringLiteral("clBlack"));
}

QString TfrmAppLogin::LoginAppName()
{
    if (Map) {
        if (const IAscPtr asc = Map->GetAsc()) {
            const QString name = asc->GetAppName();
            if (!name.isEmpty())
                return name;
        }
    }
    return GetExeFileName();
}

QString TfrmAppLogin::LoginSettingsName(const QString& AppName)
{
    // The name comes from the server; it names one settings file below the
    // organisation's folder and must not lead out of it.
    QString result = AppName;
    for (QChar& c : result) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            c = u'_';
    }
    return result.isEmpty() ? GetExeFileName() : result;
}

void TfrmAppLogin::SetClientHeight(int Height)
{
    setFixedSize(ClientWidth, Height);
    const int top = Height - ButtonBottomGap - ButtonHeight;
    sbtCancel->setGeometry(ClientWidth - 8 - ButtonWidth, top, ButtonWidth, ButtonHeight);
    sbtOK->setGeometry(sbtCancel->x() - 6 - ButtonWidth, top, ButtonWidth, ButtonHeight);
}

void TfrmAppLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TfrmAppLogin::FormShow()
{
    activateWindow();
    lblAppName->setText(LoginAppName());
    if (!edtLoginName->text().isEmpty())
        edtPassword->setFocus();
    else
        edtLoginName->setFocus();
    if (!FChangePassword) {
        setWindowTitle(QStringLiteral("Přihlášení uživatele"));
        edtLoginName->SetReadOnly(false);
        pnlNewPassword->hide();
        SetClientHeight(FullClientHeight - NewPasswordPanelHeight);
    }
    // After the step above, so that the lock keeps the name read-only.
    if (!FChangeLoginName) {
        // The logged-in user's own password change keeps its caption.
        if (!FOwnAccount)
            setWindowTitle(QStringLiteral("Odemknout program"));
        edtLoginName->SetReadOnly(true);
    }
}

bool TfrmAppLogin::FormCloseQuery()
{
    bool canClose = true;
    if (edtLoginName->text().isEmpty()) {
        MessageWarning(QStringLiteral("Přihlašovací jméno musí být vyplněno!<BR>Zadejte prosím údaje znovu."));
        edtLoginName->setFocus();
        canClose = false;
    }
    if (FChangePassword) {
        if (edtNewPassword->text() == edtPassword->text()) {
            MessageWarning(QStringLiteral("Původní a nové heslo se shodují!<BR>Zadejte prosím nové heslo znovu."));
            edtNewPassword->setText(QString());
            edtConfirmNewPassword->setText(QString());
            edtNewPassword->setFocus();
            canClose = false;
        }
        if (edtNewPassword->text() != edtConfirmNewPassword->text()) {
            MessageWarning(
                QStringLiteral("Nové heslo a jeho potvrzení se neshodují!<BR>Zadejte prosím potvrzení hesla znovu."));
            edtConfirmNewPassword->setText(QString());
            edtConfirmNewPassword->setFocus();
            canClose = false;
        }
        // Two emptied fields agree with each other; an empty new password
        // is still no password change.
        if (canClose && edtNewPassword->text().isEmpty()) {
            MessageWarning(QStringLiteral("Nové heslo musí být vyplněno!<BR>Zadejte prosím nové heslo znovu."));
            edtNewPassword->setFocus();
            canClose = false;
        }
    }
    return canClose;
}

void TfrmAppLogin::done(int r)
{
    if (r == QDialog::Accepted) {
        if (!FormCloseQuery())
            return;
        FEntries = TUserLoginRec();
        FEntries.LoginName = edtLoginName->text();
        FEntries.Password = edtPassword->text();
        if (FChangePassword)
            FEntries.NewPassword = edtNewPassword->text();
        FConfirmed = true;
    }
    ClearPasswords();
    QDialog::done(r);
}

void TfrmAppLogin::ClearPasswords()
{
    edtPassword->setText(QString());
    edtNewPassword->setText(QString());
    edtConfirmNewPassword->setText(QString());
}

bool TfrmAppLogin::Execute(TUserLoginRec& Rec, TMsgType StateType, const QString& StateMsg, bool ChangeLoginName,
                           bool ChangePassword, bool OwnAccount)
{
    try {
        std::unique_ptr<TfrmAppLogin> form(new TfrmAppLogin());
        QPalette pal = form->StatusPnl->palette();
        pal.setColor(QPalette::WindowText, StateColor(StateType));
        form->StatusPnl->setPalette(pal);
        form->StatusPnl->setText(StateMsg);
        form->FChangeLoginName = ChangeLoginName;
        form->FChangePassword = ChangePassword;
        form->FOwnAccount = OwnAccount && ChangePassword && !ChangeLoginName;

        const QString settingsGroup = LoginSettingsName(LoginAppName());
        QString loginName = Rec.LoginName;
        // The settings appear with the first OK.
        if (loginName.isEmpty())
            loginName = rememberedLoginName(settingsGroup).toString();
        form->edtLoginName->setText(loginName);
        form->CentreOnMainForm();

        const int result = TAplikRes::ExecDialog(*form);
        if (result != QDialog::Accepted || !form->FConfirmed)
            return false;
        // Let the dialog leave the screen before the caller goes on.
        QCoreApplication::processEvents();
        Rec = TUserLoginRec();
        OpenUserSettings()->setValue(settingsGroup + u'/' + LoginNameKey, form->FEntries.LoginName);
        Rec.LoginName = form->FEntries.LoginName;
        Rec.Password = form->FEntries.Password;
        if (ChangePassword)
            Rec.NewPassword = form->FEntries.NewPassword;
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, ClassNameOf(typeid(TfrmAppLogin)));
        return false;
    }
}

void TfrmAppLogin::CentreOnMainForm()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) {
            move(w->geometry().center() - rect().center());
            return;
        }
    }
}
