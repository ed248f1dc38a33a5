/*
 * Sets up the shared analysis browser for nodes of accidents outside the network, with its own
 * static refresh flag.
 */
#include "accidents/browsers/GrfAnalUzelMimo.h"

TfrmBrwAnalUzelMimo::TfrmBrwAnalUzelMimo(QWidget* Owner) : TGrfAnalBrw(FormKind(), RefreshFlag(), Owner)
{
    setObjectName(QStringLiteral("frmBrwAnalUzelMimo"));
}

void TfrmBrwAnalUzelMimo::Execute()
{
    Run([] { return std::make_unique<TfrmBrwAnalUzelMimo>(); });
}

const TGrfAnalBrw::TKind& TfrmBrwAnalUzelMimo::FormKind()
{
    // The accident browser has the same configuration name as in the Uzel form; the caption takes
    // Red1 here.
    static const TKind kind{TAnalNet::UzelOut, QStringLiteral("Nehody mimo sledovanou síť"), QStringLiteral("BrwAnalUzelOut"),
                            QStringLiteral("tbxUzelNeh"), QStringLiteral("Nehody uzlu: %d    "), QStringLiteral("BrwNehUzel")};
    return kind;
}

bool& TfrmBrwAnalUzelMimo::RefreshFlag()
{
    static bool refresh = false;
    return refresh;
}
