/*
 * Keeps one shared service pointer, empty until set; a copy handed out keeps its service alive
 * after replacement.
 */
#include "kernel/base/FastReportIntf.h"

namespace {
IFastReportPtr& registered()
{
    static IFastReportPtr service;
    return service;
}
} // namespace

IFastReportPtr FastReport() { return registered(); }

IFastReportPtr SetFastReport(IFastReportPtr Service)
{
    IFastReportPtr previous = std::move(registered());
    registered() = std::move(Service);
    return previous;
}
