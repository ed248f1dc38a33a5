/*
 * Shows one street section's height profile as a chart with nine read-only figures. Execute is the
 * way in: it rejects unusable sections, opens the profile table, reads the section's record and
 * points, copies them into a form on the stack and runs that form. The first show event then calls
 * FormShow, which sets the axes, series and fields from the copied data, so the data must be in
 * place before the dialog is shown. The constructor only builds widgets and connects buttons,
 * reading no profile data.
 */
#include "kernel/layers/streets/gui/StreetLapProfileDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Rounding.h"
#include "kernel/base/services/Asc.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/layers/streets/gui/ProfileChart.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Only the table name is fixed here. The database comes from Execute, and a null result is what
// Execute takes as a failed open.
std::function<IStnContourLineFilePtr(const QString&, TIdaError&)> TfrmStreetLapProfile::OpenTable =
    [](const QString& Database, TIdaError& Error) {
        return TStnContourLineFile::Open(Database, StnContourLineTableName, Error);
    };

namespace {

// The button gets Parent as its Qt parent, which deletes it, so callers keep plain pointers. The
// object name makes it findable through QObject::findChild.
QToolButton* toolButton(const QString& Name, const QString& Text, const QString& Hint, QWidget* Parent)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Text);
    b->setToolTip(Hint);
    return b;
}

} // namespace

TfrmStreetLapProfile::TfrmStreetLapProfile(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmStreetLapProfile"));
    chrUsek = new TProfileChart(this);
    chrUsek->setObjectName(QStringLiteral("chrUsek"));
    chrUsek->BottomAxis.Title = QStringLiteral("délka   [ m ]");
    chrUsek->LeftAxis.Title = QStringLiteral("nadmořská výška   [ m ]");
    chrUsek->SeriesTitle = QStringLiteral("profil");
    sbtKr1 = toolButton(QStringLiteral("sbtKr1"), QStringLiteral("I"), QStringLiteral("Zobrazit počáteční uzel"), this);
    sbtKr2 = toolButton(QStringLiteral("sbtKr2"), QStringLiteral("II"), QStringLiteral("Zobrazit koncový uzel"), this);
    sbtKonec = toolButton(QStringLiteral("sbtKonec"), QStringLiteral("Zavřít"), QStringLiteral("Zavřít"), this);
    sbtZoom = toolButton(QStringLiteral("sbtZoom"), QStringLiteral("+"), QStringLiteral("Zvětšení"), this);
    sbtUnZoom = toolButton(QStringLiteral("sbtUnZoom"), QStringLiteral("-"), QStringLiteral("Zmenšení"), this);
    sbtReset = toolButton(QStringLiteral("sbtReset"), QStringLiteral("1:1"), QStringLiteral("Zrušení zvětšení/zmenšení"),
                          this);

    auto* tools = new QHBoxLayout;
    tools->addWidget(sbtKonec);
    tools->addSpacing(12);
    tools->addWidget(sbtZoom);
    tools->addWidget(sbtUnZoom);
    tools->addWidget(sbtReset);
    tools->addStretch();
    tools->addWidget(sbtKr1);
    tools->addWidget(sbtKr2);

    auto* data = new QGridLayout;
    // Each row carries the address of the member pointer it fills, so the loop can create the edit
    // and store it in the right field. A new figure needs a row here, a member, and a SetValue
    // call in FormShow.
    struct TRow
    {
        TcrNumericEdit** Edit;
        const char* Name;
        const char* Label;
        const char* Unit;
        const char* Hint;
    };
    const TRow rows[] = {
        {&edtMaxV, "edtMaxV", "Maximální výška :", "[ m ]", ""},
        {&edtMinV, "edtMinV", "Minimální výška :", "[ m ]", ""},
        {&edtStoup, "edtStoup", "Maximální stoupání :", "[ ° ]", ""},
        {&edtKles, "edtKles", "Maximální klesání :", "[ ° ]", ""},
        {&edtSklon15, "edtSklon15", "Maximální sklon 15 m :", "[ % ]", "Klouzavý sklon počítaný po 15 m"},
        {&edtSklon, "edtSklon", "Maximální sklon :", "[ % ]", ""},
        {&edtRozdil, "edtRozdil", "Výškový rozdíl :", "[ m ]", ""},
        {&edtDelka, "edtDelka", "Délka úseku 2D :", "[ m ]", ""},
        {&edtDelka3D, "edtDelka3D", "Délka úseku 3D :", "[ m ]", ""},
    };
    int r = 0;
    for (const TRow& row : rows) {
        auto* edit = new TcrNumericEdit(this);
        edit->setObjectName(QString::fromLatin1(row.Name));
        edit->SetReadOnly(true);
        edit->SetDecimal(2);
        // Labels, units and hints go through fromUtf8 because they contain accented letters and
        // the degree sign, which fromLatin1 would garble. The object names are plain ASCII.
        auto* label = new QLabel(QString::fromUtf8(row.Label), this);
        label->setBuddy(edit);
        // An empty hint string ends at its first character, so such rows get no tooltip.
        if (*row.Hint) {
            label->setToolTip(QString::fromUtf8(row.Hint));
            edit->setToolTip(QString::fromUtf8(row.Hint));
        }
        data->addWidget(label, r, 0);
        data->addWidget(edit, r, 1);
        data->addWidget(new QLabel(QString::fromUtf8(row.Unit), this), r, 2);
        *row.Edit = edit;
        ++r;
    }
    // After the loop r is 9, one past the last used row 8. Giving that empty row the stretch keeps
    // the figures together at the top when the window grows.
    data->setRowStretch(r, 1);

    auto* body = new QHBoxLayout;
    // The chart has the only stretch factor in this row, so extra width goes to it and not to the
    // figures.
    body->addWidget(chrUsek, 1);
    body->addLayout(data);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(body, 1);

    connect(sbtKonec, &QToolButton::clicked, this, [this] { close(); });
    // Both zoom buttons enable the reset button, which FormShow and the reset itself disable. It
    // is thus available only after a zoom through these buttons.
    connect(sbtZoom, &QToolButton::clicked, this, [this] {
        chrUsek->ZoomPercent(120);
        sbtReset->setEnabled(true);
    });
    connect(sbtUnZoom, &QToolButton::clicked, this, [this] {
        chrUsek->ZoomPercent(80);
        sbtReset->setEnabled(true);
    });
    connect(sbtReset, &QToolButton::clicked, this, [this] {
        chrUsek->UndoZoom();
        sbtReset->setEnabled(false);
    });
    // Calling an empty std::function throws, so a caller that passes no callback gets buttons that
    // do nothing. The node number is read at the click from the loaded record.
    connect(sbtKr1, &QToolButton::clicked, this, [this] {
        if (FLocalizationCrossingForProfile)
            FLocalizationCrossingForProfile(FRec.StreetLap.Crossing1);
    });
    connect(sbtKr2, &QToolButton::clicked, this, [this] {
        if (FLocalizationCrossingForProfile)
            FLocalizationCrossingForProfile(FRec.StreetLap.Crossing2);
    });
}

// Qt can send show events again, for instance after the window was hidden. The flag keeps a later
// one from running FormShow, which would drop the user's zoom and raise the minimum size to the
// current one.
void TfrmStreetLapProfile::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmStreetLapProfile::FormShow()
{
    setWindowTitle(QStringLiteral("Podélný profil úseku :  %1 : %2")
                       .arg(FRec.StreetLap.Crossing1)
                       .arg(FRec.StreetLap.Crossing2));
    // The size at first show becomes the lower limit for resizing.
    setMinimumSize(size());
    chrUsek->BottomAxis.Minimum = 0;
    chrUsek->BottomAxis.Maximum = FDelkaUseku;
    chrUsek->LeftAxis.Minimum = 0;
    // A flat profile would give the height axis no range, so it gets 10 m either side: 250 gives
    // 240 to 260. Otherwise the margin is 1 m, so heights 231 to 258 give an axis from 230 to 259.
    if (FRec.MaxAltitude == FRec.MinAltitude) {
        chrUsek->LeftAxis.Minimum = double(FRec.MaxAltitude) - 10;
        chrUsek->LeftAxis.Maximum = double(FRec.MaxAltitude) + 10;
    } else {
        chrUsek->LeftAxis.Minimum = double(FRec.MinAltitude) - 1;
        chrUsek->LeftAxis.Maximum = double(FRec.MaxAltitude) + 1;
    }
    sbtReset->setEnabled(false);
    chrUsek->UndoZoom();
    // Points are appended below, so clearing first keeps a repeated FormShow from drawing the
    // profile twice.
    chrUsek->Points.clear();
    if (!FProfil.isEmpty()) {
        chrUsek->Points << QPointF(0, FProfil.first().Altitude);
        // The start point was just added at distance 0 with the first height, so points with shift
        // 0 are skipped to avoid doubling it.
        for (const tPointContourLineRec& p : FProfil)
            if (p.Shift != 0)
                chrUsek->Points << QPointF(p.Shift, p.Altitude);
        // The line reaches the section's end at the last height.
        if (RoundHalfAwayFromZero(chrUsek->BottomAxis.Maximum) != FProfil.last().Shift)
            chrUsek->Points << QPointF(chrUsek->BottomAxis.Maximum, FProfil.last().Altitude);
    }
    chrUsek->update();
    edtMaxV->SetValue(int(FRec.MaxAltitude));
    edtMinV->SetValue(int(FRec.MinAltitude));
    edtStoup->SetValue(int(FRec.MaxGradient));
    edtKles->SetValue(int(FRec.MaxDownGradien));
    edtSklon15->SetValue(int(FRec.Slope15));
    edtSklon->SetValue(double(FRec.Slope));
    // Both heights become int before the subtraction, so the difference is signed and matches the
    // two height fields: 258 and 231 give 27.
    edtRozdil->SetValue(int(FRec.MaxAltitude) - int(FRec.MinAltitude));
    edtDelka->SetValue(FDelkaUseku);
    edtDelka3D->SetValue(FRec.Length3D);
}

void TfrmStreetLapProfile::Execute(const TStreetLap& Lap, const QString& Database,
                                   const TLocalizationCrossingForProfile& LocalizationCrossing, double Length)
{
    // Writing the test as !(Length > 0) also turns away NaN, which Length <= 0 would let through
    // to the axis.
    if (Lap.Crossing1 == Lap.Crossing2 || Lap.Crossing1 == 0 || !(Length > 0))
        return;
    QString database = Database;
    if (database.isEmpty()) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        database = asc ? asc->GetDbProxy(ltStn) : QString();
    }
    TIdaError error;
    const IStnContourLineFilePtr file = OpenTable(database, error);
    if (!file) {
        MessageWarning(MsgOpenFailed);
        return;
    }
    // Asking for the row first separates a section without a profile, which is reported as
    // information, from a read that fails, which is an error.
    if (!file->ExistLap(Lap)) {
        MessageInfo(MsgNoData);
        return;
    }
    tStnContourLineRec rec;
    tPointContourLine profile;
    if (!file->ReadRec_Profile(Lap, rec, profile)) {
        MessageError(MsgReadFailed);
        return;
    }
    TfrmStreetLapProfile form;
    form.FDelkaUseku = Length;
    form.FRec = rec;
    form.FProfil = profile;
    form.FLocalizationCrossingForProfile = LocalizationCrossing;
    TAplikRes::ExecDialog(form);
}
