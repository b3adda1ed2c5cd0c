#pragma once

#include "AppData.h"

#include <random>

// The business state the benchmarks measure: a UK studio with 50 clients and
// `count` issued invoices, each with four lines and a PDF of about 40 KB, half
// of them paid, with their audit events.
namespace tavix::BenchmarkData {

AppData buildState(int count, std::mt19937 &random);

// A line of a design-and-development invoice.
InvoiceLine benchmarkLine(int index);

} // namespace tavix::BenchmarkData
