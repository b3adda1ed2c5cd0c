// What the readers of foreign files hold stays a few times the input,
// whatever its shape: a flat document of tiny values once cost sixty times
// its text, a CSV file one string per character.
#include "AppData.h"
#include "CSV.h"
#include "Json.h"

#include "PeakMemory.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include <dlfcn.h>

using namespace tavix;
using namespace tavix::testing;

namespace {

constexpr qsizetype inputSize = 8 * 1024 * 1024;

// The default document with one more member of `member` text.
QByteArray documentWith(QByteArray member)
{
    QByteArray json = AppData().toJson();
    json.insert(1, member.append(','));
    return json;
}

QByteArray repeatedUpTo(QByteArray text, const QByteArray &unit, const QByteArray &end)
{
    text.reserve(inputSize + end.size() + unit.size());
    while (text.size() < inputSize)
        text += unit;
    return text + end;
}

} // namespace

// The figures below are skipped under any sanitizer, so underSanitizer() must
// know every one whose runtime is in the process (each found by a function
// only that runtime defines), and none in a plain build.
TEST(ReaderMemory, KnowsEverySanitizer)
{
    bool runtime = false;
    for (const char *symbol : {"__asan_init", "__tsan_init", "__msan_init", "__ubsan_handle_add_overflow"})
        runtime = runtime || dlsym(RTLD_DEFAULT, symbol) != nullptr;
    EXPECT_EQ(underSanitizer(), runtime);
}

TEST(ReaderMemory, StaysAFewTimesTheInput)
{
    if (underSanitizer())
        GTEST_SKIP() << "the sanitizer's own bookkeeping dwarfs the figures";

    const auto readDocument = [](QByteArray bytes) { AppData::fromJson(std::move(bytes)); };
    const auto importClients = [](QByteArray bytes) {
        const QString text = QString::fromUtf8(bytes);
        bytes = QByteArray();
        CSV::importClients(text);
    };
    const struct {
        const char *name;
        std::function<QByteArray()> input;
        std::function<void(QByteArray)> read;
        double limit; // times the input's size
    } cases[] = {
        {"document: flat array of numbers",
         [] { return documentWith(repeatedUpTo("\"x\":[0", ",0", "]")); }, readDocument, 6},
        {"document: flat array of empty arrays",
         [] { return documentWith(repeatedUpTo("\"x\":[[]", ",[]", "]")); }, readDocument, 6},
        // The text in UTF-16 is already twice the file, and the clients
        // returned hold it all once more.
        {"CSV: clients",
         [] {
             return repeatedUpTo("name,contact,email,phone,address,country,taxID,currency,paymentDays,notes\r\n",
                                 "\"Acme Sp. z o.o.\",\"Anna Kowalska\",\"biuro@acme.example\",\"+48 22 123 45 67\","
                                 "\"ul. Długa 5\r\n00-001 Warszawa\",\"PL\",\"PL5260001246\",\"PLN\",\"14\","
                                 "\"Stały klient, płatność przelewem\"\r\n",
                                 "");
         },
         importClients, 8},
        {"CSV: one quoted field",
         [] { return repeatedUpTo("name,notes\r\nAcme,\"", "x", "\"\r\n"); }, importClients, 6},
    };
    for (const auto &c : cases) {
        QByteArray input = c.input();
        const qsizetype size = input.size();
        const qint64 rise = peakRise([&] { c.read(std::move(input)); });
        if (rise < 0)
            GTEST_SKIP() << "no /proc/self/clear_refs to measure with";
        EXPECT_LT(double(rise), c.limit * double(size)) << c.name << ": " << rise / (1024 * 1024) << " MB";
    }
}

// The stored PDFs are most of a business document. Reading it keeps them in
// the text it read, so the state costs little beyond that text, and writing
// it back gives the same text.
TEST(ReaderMemory, StoredPdfsShareTheDocumentsText)
{
    if (underSanitizer())
        GTEST_SKIP() << "the sanitizer's own bookkeeping dwarfs the figures";

    AppData data;
    for (int i = 0; i < 16; ++i) {
        Invoice invoice;
        invoice.pdfData = QByteArray(512 * 1024 + i, char('a' + i));
        data.invoices.push_back(invoice);
    }
    QByteArray text = data.toJson();
    const QByteArray expected(text.constData(), text.size()); // not shared: the reader works in the text itself
    const qsizetype size = text.size();
    AppData read;
    const qint64 rise = peakRise([&] { read = AppData::fromJson(std::move(text)); });
    if (rise < 0)
        GTEST_SKIP() << "no /proc/self/clear_refs to measure with";
    EXPECT_LT(double(rise), 0.25 * double(size)) << rise / 1024 << " KB"; // the PDFs alone are 0.75 of it

    EXPECT_EQ(read, data);
    EXPECT_EQ(read.invoices[3].pdfData->size(), 512 * 1024 + 3);
    EXPECT_EQ(read.toJson(), expected);
}
