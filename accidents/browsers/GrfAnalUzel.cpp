/*
 * Sets up the shared analysis browser for network nodes, with Run driving the forms and one static
 * flag carrying the refresh between them.
 */
#include "accidents/browsers/GrfAnalUzel.h"

TfrmBrwAnalUzel::TfrmBrwAnalUzel(QWidget* Owner) : TGrfAnalBrw(FormKind(), RefreshFlag(), Owner)
{
    setObjectName(QStringLiteral("frmBrwAnalUzel"));
}

void TfrmBrwAnalUzel::Execute()
{
    Run([] { return std::make_unique<TfrmBrwAnalUzel>(); });
}

const TGrfAnalBrw::TKind& TfrmBrwAnalUzel::FormKind()
{
    // One placeholder in the accident caption: for Uzel tbxNehClick passes only Red2.
    static const TKind kind{TAnalNet::Uzel, QStringLiteral("Analýza dat nad uzly redukované sítě"), QStringLiteral("BrwAnalUzel"),
                            QStringLiteral("tbxUzelNeh"), QStringLiteral("Nehody uzlu: %d    "), QStringLiteral("BrwNehUzel")};
    return kind;
}

bool& TfrmBrwAnalUzel::RefreshFlag()
{
    static bool refresh = false;
    return refresh;
}
