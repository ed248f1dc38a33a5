/*
 * Sets up the shared analysis browser for network sections, with Run driving the forms and one
 * static flag carrying the refresh between them.
 */
#include "accidents/browsers/GrfAnalUsek.h"

TfrmBrwAnalUsek::TfrmBrwAnalUsek(QWidget* Owner) : TGrfAnalBrw(FormKind(), RefreshFlag(), Owner)
{
    setObjectName(QStringLiteral("frmBrwAnalUsek"));
}

void TfrmBrwAnalUsek::Execute()
{
    Run([] { return std::make_unique<TfrmBrwAnalUsek>(); });
}

const TGrfAnalBrw::TKind& TfrmBrwAnalUsek::FormKind()
{
    // Two placeholders in the accident caption, because tbxNehClick passes both numbers for Usek.
    static const TKind kind{TAnalNet::Usek, QStringLiteral("Analýza dat nad úseky redukované sítě"), QStringLiteral("BrwAnalUsek"),
                            QStringLiteral("tbxUsekNeh"), QStringLiteral("Nehody úseku: %d.%d    "), QStringLiteral("BrwNehUsek")};
    return kind;
}

bool& TfrmBrwAnalUsek::RefreshFlag()
{
    static bool refresh = false;
    return refresh;
}
