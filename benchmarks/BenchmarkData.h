#pragma once

// The business state the timing programs measure against: a set-up business
// with 50 clients and `count` issued invoices, each with four lines, a PDF of
// about 40 KB, half of them paid, with their audit events.

#include "AppData.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <random>
#include <vector>

namespace tavix::BenchmarkData {

double millisecondsOf(const std::function<void()> &work);
// The median of `runs` timings; `prepare` runs before each, untimed.
double medianMs(int runs, const std::function<void()> &work, const std::function<void()> &prepare = {});

// The sizes named on the command line (every argument after the program's
// name as a whole number), or `defaults` when none is named.
std::vector<int> sizesFrom(int argc, char **argv, std::vector<int> defaults);

// A figure of /proc/self/status in megabytes ("VmRSS", "VmHWM"). A child's
// VmHWM is its own, where getrusage's maxrss also counts the parent's size
// when it was started.
double statusMegabytes(const char *name);

// About 40 KB shaped like a one-page invoice PDF.
QByteArray realisticPdf(std::mt19937 &random, const QString &number);
Business benchmarkBusiness();
Client benchmarkClient(int index);
InvoiceLine benchmarkLine(int index);
AppData buildState(int count, std::mt19937 &random);

} // namespace tavix::BenchmarkData
